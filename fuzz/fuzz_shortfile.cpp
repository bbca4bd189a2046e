// Fuzz target: a short program file as a button's load action reads it. The bytes become a
// file that the line list reads (each line whole and simplified), and a parser of its own
// parses the list into records, macro language included, as the core object does before it
// writes the file out again.
#include "fuzzsupport.h"

#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <support/fakecorebase.h>
#include <support/testfiles.h>

#include <QDebug>

ZEL_FUZZ_TARGET(shortfile)(const uint8_t *data, size_t size)
{
    // Short files are a few lines; inputs beyond a few pages only cost time.
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString path = zelFuzzFolder() + QStringLiteral("/short.nc");
    if (!writeTestFile(path, zelFuzzBytes(data, size)))
        zelFuzzFail("cannot write the short file", path);

    FakeCoreBase core;
    core.setMetricModes();
    ScopedCoreObject scope(&core);
    NCList list;
    if (!list.read(path, false))
        zelFuzzFail("cannot read the short file", path);
    for (const nc_line_t &line : qAsConst(list.lines)) {
        if (line.text != line.text.simplified() || line.text.contains(QChar(0)))
            zelFuzzFail("a line kept its white space or a NUL", path);
    }
    CProgram parser(nullptr);
    parser.setParseBounds(100000, 200000);
    QVector<QCmdRec *> records;
    parser.parseList(&list, &records, false);
    qDebug().noquote() << "short file:" << list.count() << "lines," << records.size()
                       << "records";
    qDeleteAll(records);
    return 0;
}
