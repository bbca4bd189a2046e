// Fuzz target: a cut chart XML file. The input is the file's bytes; the store imports it into a
// fresh database under a progress box. The import must leave the connection closed and the box
// closed once, after all its steps; every CutCharts, TableConsumables and plasma gas row it
// writes belongs to a process of TableCutProcess.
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
    const QString xml = zelFuzzFolder() + QStringLiteral("/cc.xml");
    store->setDatabasePath(database);
    QFile::remove(database);
    store->initDB();
    if (kdb.isOpen())
        zelFuzzFail("initDB left the connection open");
    const QByteArray input = zelFuzzBytes(data, size);
    {
        QFile file(xml);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            zelFuzzFail("the input file cannot be written", xml);
    }
    store->uiConfig().import_filename = xml;
    store->progressBox = true;
    dialogs->calls.clear();
    store->importCutcharts();
    if (kdb.isOpen())
        zelFuzzFail("the import left the connection open");
    if (store->progressBox || dialogs->calls.isEmpty() ||
        dialogs->calls.last() != QLatin1String("close") ||
        dialogs->calls.count(QStringLiteral("close")) != 1 ||
        dialogs->calls.count(QStringLiteral("open")) != 0)
        zelFuzzFail("the progress box was not closed once", dialogs->calls.join(' '));
    // Every token is at least one byte of the file.
    if (dialogs->calls.size() - 1 > input.size())
        zelFuzzFail("more progress steps than bytes");
    for (const char *table :
         {"CutCharts", "TableConsumables", "PlasmaGasesManual", "PlasmaGasesAuto"}) {
        if (countOf(QStringLiteral("SELECT count(*) FROM %1 WHERE id NOT IN "
                                   "(SELECT id FROM TableCutProcess);")
                        .arg(QLatin1String(table))) != 0)
            zelFuzzFail("a row without its process", table);
    }
    return 0;
}
