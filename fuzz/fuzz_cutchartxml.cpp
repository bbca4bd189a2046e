// Fuzz target: a cut chart XML file. The input is the file's bytes; the store imports it into a
// fresh database under a progress box. The import must leave the connection closed and the box
// closed once, after all its steps; every CutCharts, TableConsumables and plasma gas row it
// writes belongs to a process of TableCutProcess.
#include "cutchartimportfuzz.h"

ZEL_FUZZ_TARGET(cutchartxml)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 1 << 20;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    CutchartImportFuzz &fuzz = cutchartImportFuzz();
    const QByteArray input = zelFuzzBytes(data, size);
    fuzz.store->uiConfig().import_filename = prepareCutchartImport(input, "cc.xml");
    fuzz.store->importCutcharts();
    checkCutchartImportEnd();
    // Every token is at least one byte of the file.
    if (fuzz.dialogs->calls.size() - 1 > input.size())
        zelFuzzFail("more progress steps than bytes");
    for (const char *table :
         {"CutCharts", "TableConsumables", "PlasmaGasesManual", "PlasmaGasesAuto"}) {
        if (cutchartCount(QStringLiteral("SELECT count(*) FROM %1 WHERE id NOT IN "
                                         "(SELECT id FROM TableCutProcess);")
                              .arg(QLatin1String(table))) != 0)
            zelFuzzFail("a row without its process", table);
    }
    return 0;
}
