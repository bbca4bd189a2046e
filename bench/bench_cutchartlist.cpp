// The cut chart list page on the offscreen platform over a database of 5,000 processes, each
// with a row in all seven process tables, two materials and five thicknesses taking turns:
// one rebuild of the list (`KTabCutchart::showCutcharts`: the statement under the fixed
// settings, 5,000 rows made, the first row current, which shows it) and the panes and torch
// view of one process (`KTabCutchart::updateTorch`: its record read and the three panes
// filled), the processes taking turns.
#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/gui/ktabcutchart.h>
#include <process/kcutcharts.h>

#include "processtablerows.h"

#include <QApplication>
#include <QListWidget>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <memory>

static const int Processes = 5000;

namespace
{

struct ListBench {
    QTemporaryDir dir;
    std::unique_ptr<ZelCNC> core;
    std::unique_ptr<KTabCutchart> page;
    bool ready = false;

    ListBench()
    {
        ZelHelperFactories factories;
        factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new KCutcharts; };
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        core = std::make_unique<ZelCNC>();
        setZelHelperFactories(previous);
        KCutchartsBase *store = core->cutcharts();
        store->setDatabasePath(dir.filePath("bench.sqlite"));
        store->initDB();
        if (!fill())
            return;
        page = std::make_unique<KTabCutchart>();
        page->loadCutcharts();
        ready = page->cutchartList->count() == Processes;
    }

    bool fill()
    {
        if (!kdb.open() || !kdb.transaction())
            return false;
        bool ok = true;
        {
            QSqlQuery q(kdb);
            ok = q.prepare("INSERT INTO TableCutProcess VALUES(?,'Plasma','Standard','Hyp','R1',"
                           "'HPR',?,'S235',130,?,'O2/Air')");
            const char *const materials[] = {"Mild Steel", "Stainless Steel"};
            const char *const thicknesses[] = {"3.0", "6.0", "10.0", "12.0", "20.0"};
            for (int id = 1; ok && id <= Processes; ++id) {
                q.addBindValue(id);
                q.addBindValue(QLatin1String(materials[id % 2]));
                q.addBindValue(QLatin1String(thicknesses[id % 5]));
                ok = q.exec();
            }
        }
        ok = ok && insertProcessTableRows(Processes);
        ok = kdb.commit() && ok;
        kdb.close();
        return ok;
    }
};

ListBench *g_bench = nullptr;

bool ready(benchmark::State &state)
{
    if (g_bench && g_bench->ready)
        return true;
    state.SkipWithError("the database could not be made");
    return false;
}

} // namespace

static void BM_CutchartListRebuild(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        g_bench->page->showCutcharts();
    if (g_bench->page->cutchartList->count() != Processes)
        state.SkipWithError("list not rebuilt");
}
BENCHMARK(BM_CutchartListRebuild)->Unit(benchmark::kMillisecond);

static void BM_CutchartListShowProcess(benchmark::State &state)
{
    if (!ready(state))
        return;
    QListWidget *list = g_bench->page->cutchartList;
    int row = 0;
    for (auto _ : state) {
        g_bench->page->updateTorch(list->item(row)->text());
        row = (row + 1) % Processes;
    }
}
BENCHMARK(BM_CutchartListShowProcess)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    {
        ListBench bench;
        g_bench = &bench;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_bench = nullptr;
        bench.page.reset();
        bench.core.reset();
    }
    return 0;
}
