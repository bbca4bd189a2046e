// Fuzz target: a cut chart CSV file. The input is the file's bytes; the store imports it into
// a fresh database under a progress box. The import must leave the connection closed, step the
// box at most once a line and close it once, and add no more processes than the file has data
// lines; every process it adds keeps its row of CutCharts.
#include "fuzzsupport.h"

#include <machine/cutchartqueries.h>
#include <machine/zelguineighbours.h>
#include <process/kcutcharts.h>
#include <tests/machine/quietdialogs.h>

#include <QFile>
#include <QSqlQuery>

static constexpr size_t MaxInputBytes = 1 << 20;

static int countOf(const QString &select)
{
    int count = -1;
    if (!kdb.open())
        return count;
    {
        QSqlQuery query(kdb);
        if (query.exec(select) && query.next())
            count = query.value(0).toInt();
    }
    kdb.close();
    return count;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static KCutcharts *store = new KCutcharts;
    static ProgressDialogs *dialogs = [] {
        auto *recorder = new ProgressDialogs;
        ZelGuiNeighbours neighbours;
        neighbours.dialogs = recorder;
        setZelGuiNeighbours(neighbours);
        return recorder;
    }();
    const QString database = zelFuzzFolder() + QStringLiteral("/cutchart.sqlite");
    const QString csv = zelFuzzFolder() + QStringLiteral("/cc.csv");
    store->setDatabasePath(database);
    QFile::remove(database);
    store->initDB();
    if (kdb.isOpen())
        zelFuzzFail("initDB left the connection open");
    const QByteArray input = zelFuzzBytes(data, size);
    {
        QFile file(csv);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            zelFuzzFail("the input file cannot be written", csv);
    }
    store->uiConfig().csv_filename = csv;
    store->progressBox = true;
    dialogs->calls.clear();
    store->importCSV();
    if (kdb.isOpen())
        zelFuzzFail("the import left the connection open");
    if (store->progressBox || dialogs->calls.isEmpty() ||
        dialogs->calls.last() != QLatin1String("close") ||
        dialogs->calls.count(QStringLiteral("close")) != 1)
        zelFuzzFail("the progress box was not closed once", dialogs->calls.join(' '));
    // Data lines follow at least one title line.
    const int lines = input.count('\n') + 1;
    if (dialogs->calls.size() - 1 > lines - 1)
        zelFuzzFail("more progress steps than data lines");
    const int processes = countOf(QStringLiteral("SELECT count(*) FROM TableCutProcess;"));
    if (processes < 0 || processes > lines - 1)
        zelFuzzFail("more processes than data lines");
    if (countOf(QStringLiteral("SELECT count(*) FROM TableCutProcess WHERE id NOT IN "
                               "(SELECT id FROM CutCharts);")) != 0)
        zelFuzzFail("a process without its CutCharts row");
    return 0;
}
