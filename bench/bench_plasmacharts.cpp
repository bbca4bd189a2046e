// The core object's plasma cut chart list over a database of 5,000 processes, each with its
// CutCharts, TableConsumables and TableCutProcess rows: the load (`loadPlasmaCutcharts`, one id
// query and three queries an id, no transaction) and each lookup over the 5,000 records, with
// selectors that make it walk the whole list (the matching records are the last ones); and a
// load that merges a custom cut chart file of 50,000 records.
#include "quietbenchmarks.h"

#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/kcutcharts.h>

#include <core/kglobal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

static const int Processes = 5000;

namespace
{

struct PlasmaChartsBench {
    QTemporaryDir dir;
    std::unique_ptr<ZelCNC> cnc;

    PlasmaChartsBench()
    {
        ZelHelperFactories factories;
        factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new KCutcharts; };
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        cnc = std::make_unique<ZelCNC>();
        setZelHelperFactories(previous);
        cnc->absoluteCutchartsPath(dir.filePath("cutchart.sqlite"));
        cnc->cutcharts()->initDB();
        kdb.open();
        kdb.transaction();
        QSqlQuery q(kdb);
        // Four processes, five materials, ten thicknesses and twenty currents; the last ten
        // records are the only ones of process "Last".
        static const char *const Materials[] = {"Mild Steel", "Stainless Steel", "Aluminum",
                                                "Copper", "Brass"};
        for (int id = 1; id <= Processes; ++id) {
            const char *process = id > Processes - 10 ? "Last" : (id % 2 ? "Standard" : "Fine");
            q.exec(QString::asprintf(
                "INSERT INTO TableCutProcess VALUES(%d,'Plasma','%s','Hyp','R1','HPR',"
                "'%s','',%d,'%d.0','O2/Air');",
                id, process, Materials[id % 5], 30 + id % 20 * 10, id % 10 + 1));
            q.exec(QString::asprintf("INSERT INTO CutCharts VALUES(%d,'2540','2000','1800','1.7',"
                                     "'0.3','0.1','0.2','50','3.2','4.5','1.6','128',130,'','',"
                                     "'100');",
                                     id));
            q.exec(QString::asprintf("INSERT INTO TableConsumables (id, Nozzle, Electrode) "
                                     "VALUES(%d,'220646','220669');",
                                     id));
        }
        q.finish();
        kdb.commit();
        kdb.close();
        cnc->loadPlasmaCutcharts();
    }
};

PlasmaChartsBench &bench()
{
    static PlasmaChartsBench instance;
    return instance;
}

void BM_LoadPlasmaCutcharts(benchmark::State &state)
{
    ZelCNC &cnc = *bench().cnc;
    for (auto _ : state)
        cnc.loadPlasmaCutcharts();
    benchmark::DoNotOptimize(cnc.getJsonPlasmaCutchartById(Processes));
    state.SetItemsProcessed(state.iterations() * Processes);
}
BENCHMARK(BM_LoadPlasmaCutcharts)->Unit(benchmark::kMillisecond);

void BM_GetJsonPlasmaCutchartById(benchmark::State &state)
{
    ZelCNC &cnc = *bench().cnc;
    for (auto _ : state)
        benchmark::DoNotOptimize(cnc.getJsonPlasmaCutchartById(Processes));
}
BENCHMARK(BM_GetJsonPlasmaCutchartById)->Unit(benchmark::kMicrosecond);

void BM_GetJsonPlasmaCutchart(benchmark::State &state)
{
    ZelCNC &cnc = *bench().cnc;
    for (auto _ : state) {
        int id = -1;
        benchmark::DoNotOptimize(cnc.getJsonPlasmaCutchart(id, "Last", "Mild Steel", "1.0", "30"));
    }
}
BENCHMARK(BM_GetJsonPlasmaCutchart)->Unit(benchmark::kMicrosecond);

void BM_GetJsonListThickness(benchmark::State &state)
{
    ZelCNC &cnc = *bench().cnc;
    for (auto _ : state)
        benchmark::DoNotOptimize(cnc.getJsonListThickness("Standard", "Aluminium"));
}
BENCHMARK(BM_GetJsonListThickness)->Unit(benchmark::kMicrosecond);

void BM_GetSelectedThicknessList(benchmark::State &state)
{
    ZelCNC &cnc = *bench().cnc;
    for (auto _ : state)
        benchmark::DoNotOptimize(cnc.getSelectedThicknessList("", ""));
}
BENCHMARK(BM_GetSelectedThicknessList)->Unit(benchmark::kMicrosecond);

void BM_GetJsonListCurrent(benchmark::State &state)
{
    ZelCNC &cnc = *bench().cnc;
    for (auto _ : state)
        benchmark::DoNotOptimize(cnc.getJsonListCurrent("", "Copper", ""));
}
BENCHMARK(BM_GetJsonListCurrent)->Unit(benchmark::kMicrosecond);

void BM_GetSelectedCutchartModes(benchmark::State &state)
{
    ZelCNC &cnc = *bench().cnc;
    const QStringList currents{"30", "130", "230"};
    for (auto _ : state)
        benchmark::DoNotOptimize(cnc.getSelectedCutchartModes("1.0", "", "SS", currents));
}
BENCHMARK(BM_GetSelectedCutchartModes)->Unit(benchmark::kMicrosecond);

// A custom cut chart file of 50,000 records, all of other modes, merged into the list of a
// core object without a database at every list load.
struct CustomChartsBench {
    static const int Records = 50000;
    QTemporaryDir dir;
    const kglobal_t saved = kglobal;
    std::unique_ptr<ZelCNC> cnc;

    CustomChartsBench()
    {
        kglobal.profilesRoot = dir.filePath("profiles");
        kglobal.currentProfile = QStringLiteral("bench");
        // A profile that has no folder is looked for among the built-in resources.
        QDir().mkpath(kglobal.profileFolder(kglobal.currentProfile));
        cnc = std::make_unique<ZelCNC>();
        QJsonArray modes;
        for (int i = 0; i < Records; ++i) {
            QJsonObject mode;
            mode.insert("Process", "Standard");
            mode.insert("MaterialName", "Mild Steel");
            mode.insert("MaterialThickness", QString::number(i / 100) + ".0");
            mode.insert("ProcessCurrent", QString::number(30 + i % 100));
            mode.insert("CutSpeed", QString::number(1000 + i % 2000));
            modes.append(mode);
        }
        const QString path = cnc->customCutchartsPath();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(QJsonObject{{"cutchart_modes", modes}}).toJson());
    }
    ~CustomChartsBench() { kglobal = saved; }
};

void BM_LoadCustomCharts(benchmark::State &state)
{
    static CustomChartsBench custom;
    for (auto _ : state)
        custom.cnc->loadPlasmaCutcharts();
    // The records listed: every one of the file's, so the merge did its work.
    state.counters["records"] = custom.cnc->plasmaCutchartCount();
    state.SetItemsProcessed(state.iterations() * CustomChartsBench::Records);
}
BENCHMARK(BM_LoadCustomCharts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv, [] { bench().cnc.reset(); });
}
