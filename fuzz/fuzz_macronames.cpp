// Fuzz target: the macro wizard pages' stored texts. Any bytes, read as UTF-8, go in as the
// attribute "macros" of a settings item and as a header field. The names read back are never
// empty, hold no ";" and are upper case, with the default names among them; stored again and
// read back they come back unchanged. The header lines are never empty and hold no ";".
#include "fuzzsupport.h"

#include <measure/macrogen/macronamelist.h>
#include <measure/macrogen/macrotext.h>

ZEL_FUZZ_TARGET(macronames)(const uint8_t *data, size_t size)
{
    // A stored list holds a few dozen names; longer inputs only cost time.
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString text = QString::fromUtf8(zelFuzzBytes(data, size));
    const MacroNameList list({QStringLiteral("M131"), QStringLiteral("M6")},
                             MacroNameList::TypedNameKept);
    const QStringList names = list.names(text);
    for (const QString &name : names)
        if (name.isEmpty() || name.contains(QLatin1Char(';')) || name != name.toUpper())
            zelFuzzFail("a name read back that cannot be stored", name);
    if (!names.contains(QStringLiteral("M131")) || !names.contains(QStringLiteral("M6")))
        zelFuzzFail("a default name missing", names.join(QLatin1Char('|')));
    const QString stored = list.encode(names, names.value(0));
    if (list.names(stored) != names)
        zelFuzzFail("names that change on a round trip", stored);
    for (const QString &line : MacroText::splitLines(text))
        if (line.isEmpty() || line.contains(QLatin1Char(';')))
            zelFuzzFail("a header line that is empty or holds the separator", line);
    return 0;
}
