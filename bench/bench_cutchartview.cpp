// The cut chart view over 5,000 loaded records of one process and material, 20 thicknesses of
// the metric labels at 250 currents each: the deferred list refresh (`KCutchartView::updateJson`,
// run after every selector change: the thickness list, the currents, the modes of the chosen
// current and the preview) and a poll tick that finds the record count unchanged (once a second
// while the view is shown). Offscreen, the tube screen's own selectors. Then the database-mode
// lookup (`KCutchartView::updateRecord3`, run on every change of a database-mode selector) over
// a database of 5,000 processes, and taking a record from the machine's settings
// (`CCutprocessData::snapshot`).
#include "cutchartbench.h"

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/ccutprocessdata.h>
#include <machine/zelcnc.h>
#include <process/gui/kcutchartview.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimerEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

// The fixture indexes this list with i % 20 and steps the current with i / 20, so a change in its
// length has to be made in both places. The labels are compared as text elsewhere, so "10.0" is
// spelled as in the selection.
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
            // The remainder picks the thickness and the quotient the current, so no pair occurs
            // twice. Record 2007 gets index 7, "10.0", and current 30 + 100 = 130; the currents
            // run from 30 to 279.
            record->materialThickness = QLatin1String(Thicknesses[i % 20]);
            record->processCurrent = QString::number(30 + i / 20);
            record->cutSpeed = QString::number(1000 + i);
            cnc->appendUniqueCustomMode(record);
        }
        // Selects the values of record 2007, the only one with both 10.0 and 130. They are set
        // before the view is built and filled.
        cnc->setSVariable(7684, QStringLiteral("Plasma"));
        cnc->setSVariable(7681, QStringLiteral("Mild Steel"));
        cnc->setSVariable(7602, QStringLiteral("10.0"));
        cnc->setSVariable(7675, QStringLiteral("130"));
        view = std::make_unique<KCutchartView>(nullptr, nullptr);
        view->init300();
        view->fill();
    }
    // The core object is declared first, so the view is destroyed before it.
    std::unique_ptr<ZelCNC> cnc;
    std::unique_ptr<KCutchartView> view;
};

void BM_CutchartViewUpdateJson(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state)
        f.view->updateJson();
    // One mode is expected because a single record has the selected thickness and current.
    // Checking after the loop keeps the check out of the timing.
    if (f.view->modeList->count() != 1)
        state.SkipWithError("not one mode listed");
    state.counters["records"] = f.cnc->plasmaCutchartCount();
}
BENCHMARK(BM_CutchartViewUpdateJson)->Unit(benchmark::kMillisecond);

void BM_CutchartViewPollUnchanged(benchmark::State &state)
{
    Fixture f;
    f.view->show();
    // Carries the view's own timer id and is sent directly, so that no iteration waits for the
    // real timer. sendEvent does not take ownership, so one event on the stack serves every call.
    QTimerEvent tick(f.view->pollTimerId);
    // This untimed tick takes the record count; the timed ones then find it unchanged.
    QCoreApplication::sendEvent(f.view.get(), &tick);
    for (auto _ : state)
        QCoreApplication::sendEvent(f.view.get(), &tick);
    if (f.view->lastRecordCount != 5000)
        state.SkipWithError("the count was not taken");
}
BENCHMARK(BM_CutchartViewPollUnchanged)->Unit(benchmark::kMicrosecond);

// 5,000 processes of "Plasma": three materials, 50 thicknesses, currents 30 to 229.
bool fillProcesses()
{
    if (!kdb.open() || !kdb.transaction())
        return false;
    {
        // The inner block destroys both queries before the connection is committed and closed.
        QSqlQuery process(kdb);
        process.prepare("INSERT INTO TableCutProcess (id, Process, TorchType, MaterialType, "
                        "ProcessCurrent, MaterialThickness) VALUES (?, 'Plasma', 'HPR', ?, ?, ?);");
        QSqlQuery chart(kdb);
        chart.prepare("INSERT INTO CutCharts (id, CutSpeed, Kerf) VALUES (?, '2000', '2.1');");
        const char *const materials[] = {"Mild Steel", "Stainless Steel", "Aluminum"};
        for (int id = 1; id <= 5000; ++id) {
            process.addBindValue(id);
            process.addBindValue(QLatin1String(materials[id % 3]));
            // The current also fixes the thickness, because 200 is a multiple of 50: id 9 gets 39
            // and 10.0, and so does id 209. The material still varies between them, Mild Steel for
            // id 9 and Aluminum for id 209.
            process.addBindValue(30 + id % 200);
            process.addBindValue(QString::number(1 + id % 50) + QStringLiteral(".0"));
            chart.addBindValue(id);
            if (!process.exec() || !chart.exec())
                return false;
        }
    }
    const bool ok = kdb.commit();
    kdb.close();
    return ok;
}

void BM_CutchartViewUpdateRecord3(benchmark::State &state)
{
    // Log messages are dropped so that their output is not timed; the former handler is put back
    // at the end.
    const QtMessageHandler previousHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Declared before the core object, so the folder is removed only after the core is gone.
    QTemporaryDir dir;
    auto cnc = cutchartsCore(dir.filePath("view.sqlite"));
    if (!fillProcesses()) {
        state.SkipWithError("the database could not be filled");
        return;
    }
    cnc->loadPlasmaCutcharts();
    cnc->setSVariable(7684, QStringLiteral("Plasma"));
    cnc->setSVariable(7681, QStringLiteral("Mild Steel"));
    cnc->setSVariable(7602, QStringLiteral("10.0"));
    // With 10.0 the current has to be one that occurs beside it: 39 does, while 130 is stored only
    // with 1.0. Together with Mild Steel it matches ids 9, 609 and so on up to 4809, nine
    // processes.
    cnc->setSVariable(7675, QStringLiteral("39"));
    KCutchartView view(nullptr, nullptr);
    view.init300();
    view.fill();
    view.updateProcessList(QStringLiteral("Plasma"));
    for (auto _ : state)
        view.updateRecord3(0);
    // Reads the result from the core object instead of the view, so a lookup that publishes
    // nothing is noticed.
    if (iround(cnc->getFVariable(7700)) <= 0)
        state.SkipWithError("nothing previewed");
    state.counters["processes"] = cnc->plasmaCutchartCount();
    qInstallMessageHandler(previousHandler);
}
BENCHMARK(BM_CutchartViewUpdateRecord3)->Unit(benchmark::kMillisecond);

void BM_CutprocessSnapshot(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->addItem(QStringLiteral("cnc-gvariable-7605"), 2500);
    cnc->addItem(QStringLiteral("cnc-gvariable-7606"), 1800);
    cnc->addItem(QStringLiteral("tool-diameter-1"), 2);
    cnc->addItem(QStringLiteral("cnc-variable-0xa3"), 1639);
    // All four get the same 350, so the check of the cut height below cannot tell which of them
    // was read.
    for (const char *pname : {"plc-var-ihc-pierce-time", "plc-var-ihc-cutting-height",
                              "plc-var-ihc-ignition-height", "plc-var-ihc-pierce-height"})
        cnc->addPItem(QLatin1String(pname), 350);
    cnc->setSVariable(7684, QStringLiteral("Plasma"));
    cnc->setSVariable(7633, QStringLiteral("220180"));
    CCutprocessData record;
    for (auto _ : state) {
        // The same record is filled again in each iteration, so its construction is not timed.
        record.snapshot();
        benchmark::DoNotOptimize(record.cutSpeed);
    }
    // The fields are text, so the format counts too: 2500 must come out without decimals, and the
    // stored 350 as "3.5", a hundredth of it.
    if (record.cutSpeed != QLatin1String("2500") || record.cutHeight != QLatin1String("3.5"))
        state.SkipWithError("not the machine's values");
}
BENCHMARK(BM_CutprocessSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace
