// The tool table panel's refresh tick (`KToolsView::tick`) on 100 tools with every column of the
// standard layout, offscreen: the GUI thread runs one every 250 ms while the panel is shown.
// Each tick finds one length moved (the current tool's, so the tick also writes its
// G-variables) and rewrites that one cell. The goal: a tick well under 2 ms.
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <settings/ktoolsview.h>

#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>

static void BM_ToolsViewTickOneChange(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    QStringList tools;
    for (int t = 0; t < 100; ++t)
        tools << QString::number(t);
    KXmlItem *list = cnc->addItem(QStringLiteral("cnc-tools-config"), QString());
    list->setAttribute(QStringLiteral("tools"), tools.join(QLatin1Char(';')));
    cnc->tabtools_init();
    for (int *column : {&cnc->tools_view_diameter, &cnc->tools_view_corrx, &cnc->tools_view_offsetx,
                        &cnc->tools_view_offsety, &cnc->tools_view_offsetc})
        *column = 1;
    for (int t = 0; t < 100; ++t)
        cnc->setToolLength(t, QLatin1Char('z'), 40.0 + 0.5 * t);
    cnc->setVariable(5400, 12);

    QWidget window;
    window.resize(1280, 1024);
    auto *view = new KToolsView(&window, QStringLiteral("tools"));
    view->resize(1280, 1024);
    window.show();
    view->tick();
    double length = 46.0;
    for (auto _ : state) {
        length += 0.01;
        cnc->setToolLength(12, QLatin1Char('z'), length);
        view->tick();
    }
    benchmark::DoNotOptimize(cnc->getFVariable(5403));
    delete view;
}
BENCHMARK(BM_ToolsViewTickOneChange)->Unit(benchmark::kMicrosecond);
