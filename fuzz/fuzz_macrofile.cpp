// Fuzz target: a macro file of the profile's "macros" folder, any bytes, read by the macro list.
// Every line read back is non-empty and holds no CR, LF or 0, and the lines are the file's lines
// (ended by CR LF, LF or CR), each up to its first 0 byte, one Latin-1 character a byte, the
// empty ones left out: no byte is lost or changed, whatever the line ends.
#include "fuzzsupport.h"

#include <core/kglobal.h>
#include <nc/macrolist.h>

#include <QDir>

ZEL_FUZZ_TARGET(macrofile)(const uint8_t *data, size_t size)
{
    // A macro holds a few hundred lines; longer inputs only cost time.
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    kglobal.profilesRoot = zelFuzzFolder() + QStringLiteral("/profiles");
    kglobal.currentProfile = QStringLiteral("p");
    const QString folder = MacroList::macroFolder();
    QDir().mkpath(folder);
    const QByteArray bytes = zelFuzzBytes(data, size);
    QFile file(folder + QStringLiteral("/M7"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        zelFuzzFail("the macro file cannot be written", file.fileName());
    file.close();
    const MacroList list(nullptr);
    const QStringList *lines = list.findMacro('M', 7);
    QStringList expected;
    QByteArray ends = bytes;
    for (const QByteArray &part : ends.replace('\r', '\n').split('\n')) {
        const QByteArray line = part.left(int(qstrnlen(part.constData(), uint(part.size()))));
        if (!line.isEmpty())
            expected << QString::fromLatin1(line.constData(), line.size());
    }
    if (!lines) {
        if (!expected.isEmpty())
            zelFuzzFail("a macro with text read as none", expected.join(QLatin1Char('|')));
        return 0;
    }
    for (const QString &line : *lines)
        if (line.isEmpty() || line.contains(QLatin1Char('\r')) ||
            line.contains(QLatin1Char('\n')) || line.contains(QChar(0)))
            zelFuzzFail("a line read back empty or holding a line end or a 0", line);
    if (*lines != expected)
        zelFuzzFail("bytes lost or changed", lines->join(QLatin1Char('|')));
    return 0;
}
