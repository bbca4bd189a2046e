// The cut chart view over 5,000 loaded records of one process and material, 20 thicknesses
// of the metric labels at 250 currents each: the deferred list refresh
// (`KCutchartView::updateJson`, run after every selector change: the thickness list, the currents,
// the modes of the chosen current and the preview) and a poll tick that finds the record count
// unchanged (once a second while the view is shown). Offscreen, the tube screen's own selectors.
#include <machine/ccutprocessdata.h>
#include <machine/zelcnc.h>
#include <process/gui/kcutchartview.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QTimerEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

const char *const Thicknesses[] = {"1.0",  "2.0",  "3.0",  "4.0",  "5.0",  "6.0",  "8.0",
                                   "10.0", "12.0", "15.0", "20.0", "25.0", "30.0", "40.0",
                                   "50.0", "60.0", "65.0", "70.0", "75.0", "0.5"};

struct Fixture {
    Fixture() : cnc(new ZelCNC)
    {
        // 20 thicknesses x 250 currents.
        for (int i = 0; i < 5000; ++i) {
            auto *record = new CCutprocessData;
            record->origin = QStringLiteral("CUSTOM");
            record->process = QStringLiteral("Plasma");
            record->materialType = QStringLiteral("Mild Steel");
            record->materialThickness = QLatin1String(Thicknesses[i % 20]);
            record->processCurrent = QString::number(30 + i / 20);
            record->cutSpeed = QString::number(1000 + i);
            cnc->appendUniqueCustomMode(record);
        }
        cnc->setSVariable(7684, QStringLiteral("Plasma"));
        cnc->setSVariable(7681, QStringLiteral("Mild Steel"));
        cnc->setSVariable(7602, QStringLiteral("10.0"));
        cnc->setSVariable(7675, QStringLiteral("130"));
        view = std::make_unique<KCutchartView>(nullptr, nullptr);
        view->init300();
        view->fill();
    }
    std::unique_ptr<ZelCNC> cnc;
    std::unique_ptr<KCutchartView> view;
};

void BM_CutchartViewUpdateJson(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state)
        f.view->updateJson();
    if (f.view->modeList->count() != 1)
        state.SkipWithError("not one mode listed");
    state.counters["records"] = f.cnc->plasmaCutchartCount();
}
BENCHMARK(BM_CutchartViewUpdateJson)->Unit(benchmark::kMillisecond);

void BM_CutchartViewPollUnchanged(benchmark::State &state)
{
    Fixture f;
    f.view->show();
    QTimerEvent tick(f.view->pollTimerId);
    QCoreApplication::sendEvent(f.view.get(), &tick);
    for (auto _ : state)
        QCoreApplication::sendEvent(f.view.get(), &tick);
    if (f.view->lastRecordCount != 5000)
        state.SkipWithError("the count was not taken");
}
BENCHMARK(BM_CutchartViewPollUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
