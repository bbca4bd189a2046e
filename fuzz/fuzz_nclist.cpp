// Fuzz target: program text as the line list reads it from a file and as the command server
// cleans one received line. Every line comes back numbered in order, simplified and without
// a NUL; a save unchanged writes the file's own bytes, and a second read gives the same lines.
#include "fuzzsupport.h"

#include <nc/nclist.h>
#include <support/testfiles.h>

ZEL_FUZZ_TARGET(nclist)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 256 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray bytes = zelFuzzBytes(data, size);

    const QString cleaned = NCList::cleanLine(bytes);
    if (cleaned != cleaned.simplified() || cleaned.contains(QChar(0)))
        zelFuzzFail("a cleaned line kept white space or a NUL", QString());

    const QString path = zelFuzzFolder() + QStringLiteral("/list.nc");
    if (!writeTestFile(path, bytes))
        zelFuzzFail("cannot write the list file", path);
    NCList list;
    if (!list.read(path, false) || list.loaded != 1)
        zelFuzzFail("cannot read the list file", path);
    for (int i = 0; i < list.lines.size(); ++i) {
        const nc_line_t &line = list.lines.at(i);
        if (line.index != i)
            zelFuzzFail("a line out of order", path);
        if (line.text != line.text.simplified() || line.text.contains(QChar(0)))
            zelFuzzFail("a line kept white space or a NUL", path);
    }
    const QString copy = zelFuzzFolder() + QStringLiteral("/copy.nc");
    if (list.save(copy) != list.lines.size())
        zelFuzzFail("the save wrote another number of lines", copy);
    if (readTestFile(copy) != bytes)
        zelFuzzFail("a list saved unchanged is not the file it was read from", copy);
    NCList again;
    if (!again.read(copy, false) || again.lines.size() != list.lines.size())
        zelFuzzFail("the saved list reads back with another number of lines", copy);
    for (int i = 0; i < list.lines.size(); ++i) {
        if (again.lines.at(i).text != list.lines.at(i).text)
            zelFuzzFail("a saved line reads back changed", copy);
    }
    return 0;
}
