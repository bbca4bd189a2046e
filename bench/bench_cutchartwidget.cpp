// The cut chart editor panel's process list rebuild (`KCutchartWidget::fillListFrame`),
// offscreen, over a database whose processes all have a CutCharts row, every check box set so
// that the list shows them all: the rows of the last fill deleted, the connection opened, the
// join read and nine widgets built a row, the connection closed. And its save
// (`KCutchartWidget::saveProcess`) of the machine values as the process of the selection over
// the same database: the process found by its identity and its rows updated in one
// transaction, then the saved values shown and the list of the selection rebuilt.
#include "cutchartbench.h"

#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/gui/kcutchartwidget.h>
#include <process/kcutcharts.h>
#include <screen/kombobox.h>

#include <QCoreApplication>
#include <QCheckBox>
#include <QLineEdit>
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

// The log silenced (the buttons' skins are not installed here: their warnings would be timed
// too), a core object whose database, in a temporary folder, holds `count` processes, and the
// panel on it, started; no panel when the database could not be filled.
struct EditorBench {
    explicit EditorBench(int count)
        : previousHandler(qInstallMessageHandler(
              [](QtMsgType, const QMessageLogContext &, const QString &) {})),
          core(cutchartsCore(dir.filePath("editor.sqlite")))
    {
        if (!fillProcesses(count))
            return;
        widget = std::make_unique<KCutchartWidget>();
        widget->initDelayed();
    }
    ~EditorBench()
    {
        widget.reset();
        qInstallMessageHandler(previousHandler);
    }

    QtMessageHandler previousHandler;
    QTemporaryDir dir;
    std::unique_ptr<ZelCNC> core;
    std::unique_ptr<KCutchartWidget> widget;
};

void BM_CutchartWidgetFillList(benchmark::State &state)
{
    const int count = int(state.range(0));
    EditorBench bench(count);
    if (!bench.widget) {
        state.SkipWithError("the database could not be filled");
        return;
    }
    KCutchartWidget &widget = *bench.widget;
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
}
BENCHMARK(BM_CutchartWidgetFillList)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CutchartWidgetSaveProcess(benchmark::State &state)
{
    const int count = int(state.range(0));
    EditorBench bench(count);
    if (!bench.widget) {
        state.SkipWithError("the database could not be filled");
        return;
    }
    KCutchartWidget &widget = *bench.widget;
    const QPair<int, const char *> selection[] = {{KCutchartWidget::TorchRow, "HPR"},
                                                  {KCutchartWidget::CurrentRow, "130"},
                                                  {KCutchartWidget::GasesRow, "O2/Air"},
                                                  {KCutchartWidget::ThicknessRow, "6.0"}};
    for (const auto &s : selection) {
        KomboBox *box = widget.selector(s.first);
        box->setCurrentIndex(box->findText(QLatin1String(s.second)));
    }
    for (int row = 0; row < KCutchartWidget::ValueRows; ++row)
        if (QLineEdit *edit = widget.machineValue(row))
            edit->setText(QString::number(row + 1.5));
    // The first save adds the process; the timed ones update it.
    widget.saveProcess();
    QCoreApplication::sendPostedEvents();
    if (!cutchartProcessCount(count + 1)) {
        state.SkipWithError("the save did not add the process");
        return;
    }
    for (auto _ : state) {
        widget.saveProcess();
        QCoreApplication::sendPostedEvents();
    }
    if (!cutchartProcessCount(count + 1))
        state.SkipWithError("a timed save added a process");
    state.counters["processes"] = count;
}
BENCHMARK(BM_CutchartWidgetSaveProcess)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
