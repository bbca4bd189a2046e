// The cut chart editor panel's process list rebuild (`KCutchartWidget::fillListFrame`),
// offscreen, over a database whose processes all have a CutCharts row, every check box set so
// that the list shows them all: the rows of the last fill deleted, the connection opened, the
// join read and nine widgets built a row, the connection closed.
#include "cutchartbench.h"

#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/gui/kcutchartwidget.h>
#include <process/kcutcharts.h>

#include <QCoreApplication>
#include <QCheckBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

bool fillProcesses(int count)
{
    if (!kdb.open() || !kdb.transaction())
        return false;
    {
        QSqlQuery process(kdb);
        process.prepare("INSERT INTO TableCutProcess (id, TorchType, MaterialType, "
                        "SpecificMaterial, ProcessCurrent, MaterialThickness, PlasmaShieldGases) "
                        "VALUES (?, 'HPR', 'Mild Steel', '', ?, ?, 'O2/Air');");
        QSqlQuery chart(kdb);
        chart.prepare("INSERT INTO CutCharts (id, CutSpeed, Kerf) VALUES (?, '2000', '2.1');");
        for (int id = 1; id <= count; ++id) {
            process.addBindValue(id);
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

void BM_CutchartWidgetFillList(benchmark::State &state)
{
    const int count = int(state.range(0));
    // The buttons' skins are not installed here: their warnings would be timed too.
    const QtMessageHandler previousHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir dir;
    auto core = cutchartsCore(dir.filePath("editor.sqlite"));
    if (!fillProcesses(count)) {
        state.SkipWithError("the database could not be filled");
        return;
    }

    KCutchartWidget widget;
    widget.initDelayed();
    for (int row = 0; row < KCutchartWidget::SelectionRows; ++row)
        widget.checkBox(row)->setChecked(true);
    QCoreApplication::sendPostedEvents();
    if (widget.listLines().size() != count) {
        state.SkipWithError("the list does not show every process");
        return;
    }
    for (auto _ : state) {
        widget.fillListFrame();
        // The event loop then deletes the rows of the previous fill and lays out the new ones.
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(widget.listLines().size());
    }
    state.counters["rows"] = count;
    qInstallMessageHandler(previousHandler);
}
BENCHMARK(BM_CutchartWidgetFillList)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
