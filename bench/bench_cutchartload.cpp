// Loading a cut chart process on a database of 5,000 processes, each with a row in all seven
// process tables, on the core object of the factory profile "default" (copied from the sources
// into a temporary profiles folder and loaded as a start loads it), whose store the database
// is: the load by id into a record (`KCutcharts::loadCutchartProcess`: open, nine statements,
// close, the process current set), the G130 read on a connection of its own
// (`readCutchartProcess`: the connection made, opened read-only, removed), the full lookup
// (`getCutchartProcess`) and the apply of the current record (`loadCutchartProcess2`: the items,
// the controller variables, the publication as the cut process variables), two records'
// numbers taking turns.
#include "factoryprofile.h"
#include "processtablerows.h"
#include "quietbenchmarks.h"

#include <machine/ccutprocessdata.h>
#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/kcutcharts.h>

#include <QSqlQuery>
#include <QVariant>
#include <memory>

static const int Processes = 5000;

namespace
{

struct LoadBench {
    FactoryProfileCopy profile;
    std::unique_ptr<ZelCNC> core;
    KCutcharts *store = nullptr;
    bool ready = false;

    LoadBench()
    {
        if (!profile.copied())
            return;
        ZelHelperFactories factories;
        factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new KCutcharts; };
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        core = std::make_unique<ZelCNC>();
        setZelHelperFactories(previous);
        core->loadXMLs();
        store = static_cast<KCutcharts *>(core->cutcharts());
        const QString file = kglobal.profileFolder(kglobal.currentProfile) + "/bench.sqlite";
        store->setDatabasePath(file);
        store->initDB();
        ready = fill();
    }

    // Every table's row of each process, bound by position, in one transaction.
    bool fill()
    {
        if (!kdb.open() || !kdb.transaction())
            return false;
        bool ok = true;
        {
            QSqlQuery q(kdb);
            ok = q.prepare(QStringLiteral("INSERT INTO TableCutProcess VALUES(?,'Plasma',"
                                          "'Standard','Hyp','R1','HPR','Mild Steel','S235',130,"
                                          "'10.0','O2/Air')"));
            for (int id = 1; ok && id <= Processes; ++id) {
                q.addBindValue(id);
                ok = q.exec();
            }
        }
        ok = ok && insertProcessTableRows(Processes);
        ok = kdb.commit() && ok;
        kdb.close();
        return ok;
    }
};

LoadBench &loadBench()
{
    static LoadBench bench;
    return bench;
}

bool ready(benchmark::State &state)
{
    if (loadBench().ready)
        return true;
    state.SkipWithError("the factory profile or the database could not be made");
    return false;
}

} // namespace

static void BM_CutchartLoadById(benchmark::State &state)
{
    if (!ready(state))
        return;
    CCutprocessData record;
    int id = 1;
    for (auto _ : state) {
        loadBench().store->loadCutchartProcess(id, &record);
        id = id % Processes + 1;
    }
    if (record.cutSpeed != QLatin1String("2540"))
        state.SkipWithError("process not loaded");
}
BENCHMARK(BM_CutchartLoadById)->Unit(benchmark::kMillisecond);

static void BM_CutchartReadOnItsConnection(benchmark::State &state)
{
    if (!ready(state))
        return;
    CCutprocessData record;
    int id = 1;
    for (auto _ : state) {
        loadBench().store->readCutchartProcess(id, record);
        id = id % Processes + 1;
    }
    if (record.cutSpeed != QLatin1String("2540"))
        state.SkipWithError("process not read");
}
BENCHMARK(BM_CutchartReadOnItsConnection)->Unit(benchmark::kMillisecond);

static void BM_CutchartFullLookup(benchmark::State &state)
{
    if (!ready(state))
        return;
    CCutprocessData record;
    bool found = false;
    int id = 1;
    for (auto _ : state) {
        record.id = id;
        loadBench().store->getCutchartProcess(&record, &found);
        id = id % Processes + 1;
    }
    if (!found)
        state.SkipWithError("process not found");
}
BENCHMARK(BM_CutchartFullLookup)->Unit(benchmark::kMillisecond);

static void BM_CutchartApplyCurrent(benchmark::State &state)
{
    if (!ready(state))
        return;
    KCutcharts &store = *loadBench().store;
    store.loadCutchartProcess(2500, nullptr);
    // Two speeds, heights and voltages take turns, so that every call changes what it writes.
    CCutprocessData &current = store.currentRecord();
    const char *const speeds[] = {"2540", "2600"};
    const char *const heights[] = {"3.2", "3.4"};
    const char *const voltages[] = {"128", "131"};
    int k = 0;
    for (auto _ : state) {
        current.cutSpeed = QLatin1String(speeds[k]);
        current.cutHeight = QLatin1String(heights[k]);
        current.setArcVoltage = QLatin1String(voltages[k]);
        store.loadCutchartProcess2();
        k ^= 1;
    }
    benchmark::DoNotOptimize(loadBench().core->getFVariable(7605));
}
BENCHMARK(BM_CutchartApplyCurrent)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv, [] { loadBench().core.reset(); });
}
