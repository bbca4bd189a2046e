// The rulers and the split view on the offscreen platform, one core: the paint of a 1000-pixel
// ruler (rulers repaint on every zoom, scroll and pointer move) as a leader at its finest step
// and as a follower at that step over a visible length of 1e6, and the split of a row of ten
// panels.
#include <core/kxmlitem.h>
#include <screen/kruler.h>
#include <screen/splitview.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

void paintInto(KRuler &ruler, QImage &image)
{
    ruler.render(&image);
}

} // namespace

// A vertical leader 1000 pixels high at 8000 pixels a unit: 0.125 units shown, step 0.01
// (index 16), 13 ticks with their values.
static void BM_RulerPaintLeader(benchmark::State &state)
{
    KRuler ruler(nullptr, 1);
    ruler.resize(20, 1000);
    ruler.setScaleOffset(8000, 3.2);
    ruler.moveRef(-3.15);
    QImage image(ruler.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintInto(ruler, image);
    state.counters["index"] = ruler.stepIndex;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RulerPaintLeader)->Unit(benchmark::kMicrosecond);

// A horizontal follower 1000 pixels wide given index 16 at 0.001 pixels a unit: 1e6 units
// shown, ticks 1e-5 pixels apart drawn as their band.
static void BM_RulerPaintDenseFollower(benchmark::State &state)
{
    KRuler ruler(nullptr, 0);
    ruler.resize(1000, 20);
    ruler.setScaleOffsetSlave(0.001, 12345.6, 16);
    ruler.moveRef(100000);
    QImage image(ruler.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintInto(ruler, image);
    state.counters["length"] = ruler.length;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RulerPaintDenseFollower)->Unit(benchmark::kMicrosecond);

// A horizontal leader at a coarse step for comparison: 1000 pixels at scale 1, step 100 (as
// the follower of a 1000-pixel vertical leader), ten majors and thirty minors with values.
static void BM_RulerPaintCoarse(benchmark::State &state)
{
    KRuler ruler(nullptr, 0);
    ruler.resize(1000, 20);
    ruler.setScaleOffsetSlave(1, 37, 6);
    QImage image(ruler.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintInto(ruler, image);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RulerPaintCoarse)->Unit(benchmark::kMicrosecond);

// A shown split view 1200 pixels wide with ten child panels of weights 1 to 10 and base widths
// 800 and 801 in turn: one reSplitDelayed sizes, places and lays out every child anew.
static void BM_SplitViewReSplit(benchmark::State &state)
{
    QWidget window;
    window.resize(1300, 500);
    auto *split = new SplitView(&window, static_cast<KXmlItem *>(nullptr));
    split->baseWidth = 800;
    split->resize(1200, 400);
    std::vector<std::unique_ptr<KXmlItem>> items;
    for (int i = 0; i < 10; ++i) {
        items.push_back(std::make_unique<KXmlItem>());
        items.back()->Attributes.append(QStringLiteral("split"), QString::number(i + 1));
        items.back()->parseAttributes();
        split->putFlexWidget(new ZelItemsWidget(split, static_cast<KXmlItem *>(nullptr)),
                             items.back().get());
    }
    window.show();
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Two base widths in turn, so that every split gives the children new widths.
        step ^= 1;
        split->baseWidth = 800 + step;
        split->reSplitDelayed();
    }
    state.counters["children"] = split->widgets.size();
    state.counters["lastwidth"] = split->widgets.last()->width();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_SplitViewReSplit)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    RulerBgColor = QColor(0, 0, 80);
    RulerColor = QColor(255, 200, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
