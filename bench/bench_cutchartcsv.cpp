// The CSV import of cut charts (`KCutcharts::importCSV`): a file of 5,000 lines, each a process
// of its own with 20 columns (identity, speeds, heights, consumables, gas flows), imported
// into a fresh file database in a temporary folder (the schema made before the clock starts),
// and imported again into the filled database, which updates the same processes.
#include "cutchartbench.h"
#include "quietbenchmarks.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

static const int Lines = 5000;

namespace {

struct CsvBench {
    QTemporaryDir dir;
    std::unique_ptr<KCutcharts> store = std::make_unique<KCutcharts>();
    QString database = dir.filePath("cutchart.sqlite");

    CsvBench()
    {
        QByteArray csv = "Vendor;Technology;Process;TorchType;Material;Thickness;ProcessCurrent;"
                         "PlasmaShieldGases;CutSpeed;Kerf;PierceTime;CutHeight;TransferHeight;"
                         "HC_ArcVoltage;Nozzle;Electrode;Shield;AGC_PlasmaPreflow;"
                         "AGC_PlasmaCutflow;CornerReduction\n";
        const char *materials[] = {"MS", "SS", "Al"};
        for (int i = 0; i < Lines; ++i)
            csv += QString::asprintf("Hyp;Plasma;Standard;HPR%d;%s;%d;%dA;O2/Air;%d;1.7;0.3;"
                                     "3.2;4.5;128;2206%02d;2206%02d;2205%02d;20;30;90\n",
                                     i % 20, materials[i % 3], i % 50 + 1, 30 + i, 2000 + i,
                                     i % 100, (i + 1) % 100, (i + 2) % 100)
                       .toUtf8();
        QFile file(dir.filePath("cc.csv"));
        file.open(QIODevice::WriteOnly);
        file.write(csv);
        store->uiConfig().csv_filename = file.fileName();
    }

    void freshDatabase() { freshCutchartDatabase(*store, database); }
};

CsvBench &csvBench()
{
    static CsvBench bench;
    return bench;
}

} // namespace

static void BM_CutchartCsvImportFresh(benchmark::State &state)
{
    CsvBench &bench = csvBench();
    for (auto _ : state) {
        state.PauseTiming();
        bench.freshDatabase();
        state.ResumeTiming();
        bench.store->importCSV();
    }
    if (!cutchartProcessCount(Lines))
        state.SkipWithError("not every line became a process");
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_CutchartCsvImportFresh)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CutchartCsvImportAgain(benchmark::State &state)
{
    CsvBench &bench = csvBench();
    bench.freshDatabase();
    bench.store->importCSV();
    for (auto _ : state)
        bench.store->importCSV();
    if (!cutchartProcessCount(Lines))
        state.SkipWithError("a second import added processes");
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_CutchartCsvImportAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv, [] { csvBench().store.reset(); });
}
