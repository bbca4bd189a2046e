// The pixmap cache of the skinned widgets on the offscreen platform, one core: a state repainted
// at an unchanged size (a copy of the composed pixmap), and the first composition at a new size
// (both SVG layers rendered).
#include <core/gui/czelcolorcode.h>
#include <screen/ksvgpixmapcache.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

// A button state as the skinned buttons load it: the "rect" skin with the "player-play" image.
static void loadState(KSvgPixmapCache &cache)
{
    cache.load(":/art/buttons-no-theme/player-play.svg", ":/art/buttons-skin/rect/normal.svg",
               KSvgPixmapCache::Normal);
}

static void BM_PixmapRepaintSameSize(benchmark::State &state)
{
    KSvgPixmapCache cache;
    loadState(cache);
    QImage target(100, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    const QRectF rect(0, 0, 100, 40);
    cache.render(&painter, rect);
    for (auto _ : state)
        cache.render(&painter, rect);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PixmapRepaintSameSize);

static void BM_PixmapFirstCompositionNewSize(benchmark::State &state)
{
    KSvgPixmapCache cache;
    loadState(cache);
    QImage target(101, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    bool wide = false;
    for (auto _ : state) {
        // Every repaint changes the width by one pixel, so every one composes.
        cache.render(&painter, QRectF(0, 0, wide ? 101 : 100, 40));
        wide = !wide;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PixmapFirstCompositionNewSize)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Q_INIT_RESOURCE(zelcnc);
    SVGColors = {{"#abcde0", "#d0d0d0"}, {"#abcdef", "#303030"}};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
