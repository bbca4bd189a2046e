// The screen panels that poll or lay out pages of their own, on the offscreen platform, one
// core: a refresh tick of a shown 10 x 8 G-variables view whose values have not changed (it
// ticks every 200 ms), and the resize of a shown ten-page tab widget, which places every page
// below its tab row.
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/gvarsview.h>
#include <screen/ktabwidget.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimerEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

KXmlItem screenItem(const QStringList &attributes)
{
    KXmlItem item;
    item.Tag = QStringLiteral("value");
    for (const QString &pair : attributes) {
        const int equals = pair.indexOf(QLatin1Char('='));
        item.Attributes.append(pair.left(equals), pair.mid(equals + 1));
    }
    item.parseAttributes();
    return item;
}

} // namespace

static void BM_GVarsViewTickUnchanged(benchmark::State &state)
{
    KXmlItem item = screenItem({"name=bench-vars", "rows=10", "cols=8"});
    GVarsView view(nullptr, &item);
    view.resize(850, 500);
    view.show();
    QCoreApplication::processEvents();
    QTimerEvent tick(view.timerId);
    for (auto _ : state)
        QCoreApplication::sendEvent(&view, &tick);
    state.counters["variables"] = view.rows * view.cols;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_GVarsViewTickUnchanged)->Unit(benchmark::kMicrosecond);

static void BM_TabWidgetResize(benchmark::State &state)
{
    KXmlItem item =
        screenItem({"name=bench-tabs", "tabs=A;B;C;D;E;F;G;H;I;J", "theight=30", "twidth=60"});
    KTabWidget tabs(nullptr, &item);
    tabs.resize(800, 600);
    tabs.show();
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Two sizes in turn, so that every resize is a change.
        step ^= 1;
        tabs.resize(800 + step, 600 + step);
    }
    state.counters["pages"] = int(tabs.pages.size());
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_TabWidgetResize)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    auto cnc = std::make_unique<ZelCNC>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    cnc.reset();
    return 0;
}
