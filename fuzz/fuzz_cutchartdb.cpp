// Fuzz target: the cut chart database file. The input is the file's bytes; the store completes
// its schema on it. A file it refuses must stay byte for byte as it was.
#include "fuzzsupport.h"

#include <core/kmessage.h>
#include <machine/cutchartqueries.h>
#include <process/kcutcharts.h>

#include <QFile>

static constexpr size_t MaxInputBytes = 1 << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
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
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    const QByteArray input = zelFuzzBytes(data, size);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            zelFuzzFail("the input file cannot be written", path);
    }
    store->setDatabasePath(path);
    refused = false;
    store->initDB();
    if (kdb.isOpen())
        kdb.close();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        zelFuzzFail("the database file went", path);
    const QByteArray after = file.readAll();
    if (refused && after != input)
        zelFuzzFail("a refused file was changed");
    return 0;
}
