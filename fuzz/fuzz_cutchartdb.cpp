// Fuzz target: the cut chart database file. The input is the file's bytes; the store completes
// its schema on it, then its readers run on it: the selector lists, a process lookup, the
// loading of a record, the store's load by id (also on the parser's read-only connection) and
// its full lookup. A file the store refuses must stay byte for byte as it was, and a record
// loaded from a file keeps the id it was asked for.
#include "fuzzsupport.h"

#include <core/kmessage.h>
#include <machine/cutchartqueries.h>
#include <machine/ccutprocessdata.h>
#include <process/kcutcharts.h>

#include <QFile>

ZEL_FUZZ_TARGET(cutchartdb)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 1 << 20;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static KCutcharts *store = new KCutcharts;
    static bool refused = false;
    setKMessageSink([](const QString &text, int, bool) {
        if (text.startsWith(QLatin1String("Error Open Cutcharts database:")))
            refused = true;
    });
    const QString path = zelFuzzFolder() + QStringLiteral("/cutchart.sqlite");
    const QByteArray input = zelFuzzBytes(data, size);
    zelFuzzWriteDatabase(path, input);
    store->setDatabasePath(path);
    refused = false;
    store->initDB();
    if (kdb.isOpen())
        kdb.close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        zelFuzzFail("the database file went", path);
    const QByteArray after = file.readAll();
    file.close();
    if (refused && after != input)
        zelFuzzFail("a refused file was changed");

    store->getVendorList();
    store->getProcessList();
    store->getNozzleList();
    store->getTorchList();
    store->getTechnologyList();
    if (kdb.isOpen())
        zelFuzzFail("a list left the connection open");
    if (kdb.open()) {
        getCutchartProcessId(QStringLiteral("Plasma"), QStringLiteral("Standard"),
                             QStringLiteral("Hyp"), QString(), QStringLiteral("HPR"),
                             QStringLiteral("Mild Steel"), QStringLiteral("None"),
                             QStringLiteral("130"), QStringLiteral("10"), QStringLiteral("O2/Air"),
                             &kdb);
        for (int id : {1, 3}) {
            CCutprocessData record;
            record.loadRecord(id, &kdb);
            if (record.id != id || record.origin != QLatin1String("factory"))
                zelFuzzFail("a loaded record lost its id or origin");
        }
        kdb.close();
    }

    // The store's loading of a process: by id into the current record and into a given one,
    // on the parser's read-only connection, and the full lookup. Each closes what it opened,
    // and a load keeps the record's origin.
    for (int id : {1, 3, 5, 6, -1}) {
        store->loadCutchartProcess(id, nullptr);
        CCutprocessData record;
        store->loadCutchartProcess(id, &record);
        if (kdb.isOpen())
            zelFuzzFail("the load by id left the connection open");
        if (record.origin != QLatin1String("factory"))
            zelFuzzFail("the load by id changed the origin of a database record");
        CCutprocessData read;
        store->readCutchartProcess(id, read);
        if (read.origin != QLatin1String("factory"))
            zelFuzzFail("the parser's read changed the origin of a database record");
        bool found = true;
        record.id = id;
        store->getCutchartProcess(&record, &found);
        if (kdb.isOpen())
            zelFuzzFail("the full lookup left the connection open");
        double speed = 0;
        double kerf = 0;
        store->loadCutchartProcessX(id, speed, kerf);
    }
    return 0;
}
