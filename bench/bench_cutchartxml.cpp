// The XML import of cut charts (`KCutcharts::importCutcharts`): files of 500, 5,000 and 20,000
// records, each a process of its own (torch type, material, thickness and current vary) with
// its cut values, three consumables and both gas consoles, imported into a fresh file
// database in a temporary folder (the schema made before the clock starts), and imported again
// into the filled database, where every record updates its process. Each record looks its
// process up over TableCutProcess, which has no index on the lookup's columns: the time per
// record grows with the number of processes.
#include "cutchartbench.h"
#include "quietbenchmarks.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

namespace {

struct XmlBench {
    QTemporaryDir dir;
    std::unique_ptr<KCutcharts> store = std::make_unique<KCutcharts>();
    QString database = dir.filePath("cutchart.sqlite");
    QMap<int, QString> files;

    // The file of `records` records, written once.
    QString file(int records)
    {
        if (files.contains(records))
            return files.value(records);
        const char *types[] = {"Straight", "Bevel", "Marking"};
        const char *materials[] = {"MS", "SS", "Al"};
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Tabelle Vendor=\"Hyp\" Technology=\"Plasma\" FileRev=\"3\">\n";
        for (int i = 0; i < records; ++i)
            xml += QString::asprintf(
                       "  <Row Material=\"%s\" Thickness=\"%d\" Current=\"%d\" Type=\"%s\" "
                       "Plasma_Gas=\"O2\" Shield_Gas=\"Air\" CNC_Speed=\"%d\" "
                       "CNC_KerfWidth=\"1.7\" HC_PierceDelay=\"0.3\" HC_ControlDelay=\"0.2\" "
                       "HC_CutDistance=\"3.2\" HC_IgnitionDistance=\"4.5\" "
                       "HC_PierceHeightFactor=\"150\" HC_ArcVoltage=\"128\" "
                       "Nozzle=\"2206%02d\" Electrode=\"2206%02d\" Shield=\"2205%02d\" "
                       "AGC_PlasmaPreflow=\"20\" AGC_PlasmaCutflow=\"30\" "
                       "MGC_PreflowPlasma=\"1.2\" PS_CornerCurrentReduction=\"90\"/>\n",
                       materials[i % 3], i % 50 + 1, 30 + i / 150, types[(i / 50) % 3],
                       2000 + i, i % 100, (i + 1) % 100, (i + 2) % 100)
                       .toUtf8();
        xml += "</Tabelle>\n";
        const QString name = dir.filePath(QString::asprintf("cc%d.xml", records));
        QFile out(name);
        out.open(QIODevice::WriteOnly);
        out.write(xml);
        files.insert(records, name);
        return name;
    }

    void freshDatabase() { freshCutchartDatabase(*store, database); }
};

XmlBench &xmlBench()
{
    static XmlBench bench;
    return bench;
}

} // namespace

static void BM_CutchartXmlImportFresh(benchmark::State &state)
{
    XmlBench &bench = xmlBench();
    const int records = int(state.range(0));
    bench.store->uiConfig().import_filename = bench.file(records);
    for (auto _ : state) {
        state.PauseTiming();
        bench.freshDatabase();
        state.ResumeTiming();
        bench.store->importCutcharts();
    }
    if (!cutchartProcessCount(records))
        state.SkipWithError("not every record became a process");
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_CutchartXmlImportFresh)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

static void BM_CutchartXmlImportAgain(benchmark::State &state)
{
    XmlBench &bench = xmlBench();
    const int records = int(state.range(0));
    bench.store->uiConfig().import_filename = bench.file(records);
    bench.freshDatabase();
    bench.store->importCutcharts();
    for (auto _ : state)
        bench.store->importCutcharts();
    if (!cutchartProcessCount(records))
        state.SkipWithError("a second import added processes");
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_CutchartXmlImportAgain)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv, [] { xmlBench().store.reset(); });
}
