// The cut chart database with 10,000 processes, each with a row in all seven process tables:
// the schema check that every cut chart screen runs when it is shown (`KCutcharts::initDB` on
// an up-to-date file), the ten-key process lookup on an open connection, and the save of one
// process (`CCutprocessData::saveRecord`: open, one transaction, the lookup, seven updates,
// commit, close).
#include "quietbenchmarks.h"

#include <machine/ccutprocessdata.h>
#include <machine/cutchartqueries.h>
#include <process/kcutcharts.h>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

// Also the highest id, since the ids run from 1 without gaps.
static const int Processes = 10000;

namespace {

struct CutchartBenchDatabase {
    // Declared before the store and so destroyed after it: the folder with the database file goes
    // last.
    QTemporaryDir dir;
    std::unique_ptr<KCutcharts> store;

    CutchartBenchDatabase() : store(std::make_unique<KCutcharts>())
    {
        const QString file = dir.filePath("cutchart.sqlite");
        store->uiConfig().db_filename = file;
        store->setDatabasePath(file);
        store->initDB();
        kdb.open();
        // One transaction holds all 70,000 inserts, seven a process; without it SQLite would
        // commit each insert by itself.
        kdb.transaction();
        QSqlQuery q(kdb);
        for (int id = 1; id <= Processes; ++id) {
            // The id yields 20 torch types, 30 currents from 30 to 320 and 50 thicknesses from 1.0
            // to 50.0. Id 5017 becomes HPR17, 100 and 18.0. The pattern repeats after 300 ids, the
            // least common multiple of 20, 30 and 50, so ids 217, 517 and so on up to 9817 carry
            // the same identity.
            q.exec(QString::asprintf(
                "INSERT INTO TableCutProcess VALUES(%d,'Plasma','Standard','Hyp','R1','HPR%d',"
                "'Mild Steel','',%d,'%d.0','O2/Air');",
                id, id % 20, 30 + id % 30 * 10, id % 50 + 1));
            q.exec(QString::asprintf("INSERT INTO CutCharts VALUES(%d,'2540','2000','1800','1.7',"
                                     "'0.3','0.1','0.2','50','3.2','4.5','1.6','128',130,'','',"
                                     "'100');",
                                     id));
            // Columns not named here take their defaults; the inserts without a column list must
            // give a value for every column.
            q.exec(QString::asprintf("INSERT INTO TableConsumables (id, Nozzle, Electrode) "
                                     "VALUES(%d,'220646','220669');",
                                     id));
            q.exec(QString::asprintf("INSERT INTO PlasmaGasesAuto VALUES(%d,'20','21','22','23');",
                                     id));
            q.exec(QString::asprintf(
                "INSERT INTO PlasmaGasesManual VALUES(%d,'30','31','32','33');", id));
            q.exec(QString::asprintf("INSERT INTO OxyfuelGasesAuto (id, TimePreheat) "
                                     "VALUES(%d,'1.0');",
                                     id));
            q.exec(QString::asprintf("INSERT INTO OxyfuelGasesManual (id, TimePreheat) "
                                     "VALUES(%d,'2.0');",
                                     id));
        }
        // The query object outlives the commit and the close, so its statement is released first.
        q.finish();
        kdb.commit();
        kdb.close();
    }
};

CutchartBenchDatabase &cutchartBenchDatabase()
{
    // Built by the first call, which the benchmarks make before their loops so that the fill is
    // not timed.
    static CutchartBenchDatabase database;
    return database;
}

// Process 5017's identity.
CCutprocessData cutchartBenchRecord()
{
    CCutprocessData r;
    r.technology = "Plasma";
    r.process = "Standard";
    r.vendor = "Hyp";
    r.revision = "R1";
    r.torchType = "HPR17";
    r.materialType = "Mild Steel";
    // Must follow the formula of the insert: 5017 % 30 is 7, so the current is 30 + 7 * 10 = 100.
    r.processCurrent = QString::number(30 + 5017 % 30 * 10);
    r.materialThickness = QString::number(5017 % 50 + 1);
    r.plasmaShieldGases = "O2/Air";
    // The speed is not part of the lookup's key; it differs from the stored 2540.
    r.cutSpeed = "2600";
    r.nozzle = "220646";
    return r;
}

} // namespace

static void BM_CutchartInitDB(benchmark::State &state)
{
    KCutcharts &store = *cutchartBenchDatabase().store;
    for (auto _ : state)
        store.initDB();
}
BENCHMARK(BM_CutchartInitDB)->Unit(benchmark::kMillisecond);

static void BM_CutchartLookup(benchmark::State &state)
{
    cutchartBenchDatabase();
    const CCutprocessData r = cutchartBenchRecord();
    // Opened once, outside the loop, so that only the lookup is timed.
    kdb.open();
    for (auto _ : state) {
        const int id = getCutchartProcessId(r.technology, r.process, r.vendor, r.revision,
                                            r.torchType, r.materialType, "None", r.processCurrent,
                                            r.materialThickness, r.plasmaShieldGases, &kdb);
        // Accepts whichever id comes back, as 33 processes share this identity.
        if (id < 0)
            state.SkipWithError("process not found");
        benchmark::DoNotOptimize(id);
    }
    kdb.close();
}
BENCHMARK(BM_CutchartLookup)->Unit(benchmark::kMillisecond);

static void BM_CutchartSaveRecord(benchmark::State &state)
{
    cutchartBenchDatabase();
    CCutprocessData r = cutchartBenchRecord();
    for (auto _ : state)
        if (!r.saveRecord())
            state.SkipWithError("not saved");
}
BENCHMARK(BM_CutchartSaveRecord)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Destroys the store before the static's own destructor would, which runs only after main has
    // returned.
    return runQuietBenchmarks(argc, argv, [] { cutchartBenchDatabase().store.reset(); });
}
