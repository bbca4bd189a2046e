// Fuzz target: a cut chart CSV file. The input is the file's bytes; the store imports it into
// a fresh database under a progress box. The import must leave the connection closed, step the
// box at most once a line and close it once, and add no more processes than the file has data
// lines; every process it adds keeps its row of CutCharts.
#include "cutchartimportfuzz.h"

ZEL_FUZZ_TARGET(cutchartcsv)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 1 << 20;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    CutchartImportFuzz &fuzz = cutchartImportFuzz();
    const QByteArray input = zelFuzzBytes(data, size);
    fuzz.store->uiConfig().csv_filename = prepareCutchartImport(input, "cc.csv");
    fuzz.store->importCSV();
    checkCutchartImportEnd();
    // Data lines follow at least one title line.
    const int lines = input.count('\n') + 1;
    if (fuzz.dialogs->calls.size() - 1 > lines - 1)
        zelFuzzFail("more progress steps than data lines");
    const int processes = cutchartCount(QStringLiteral("SELECT count(*) FROM TableCutProcess;"));
    if (processes < 0 || processes > lines - 1)
        zelFuzzFail("more processes than data lines");
    if (cutchartCount(QStringLiteral("SELECT count(*) FROM TableCutProcess WHERE id NOT IN "
                                     "(SELECT id FROM CutCharts);")) != 0)
        zelFuzzFail("a process without its CutCharts row");
    return 0;
}
