// Fuzz target: action texts of the profile's bindings and of the command server, one per line,
// through ZelCNC::parseHotkeyAction. A text the parser does not know leaves the number and the
// parameter as they were; a known one writes a number of the vocabulary's ranges or none, and a
// parameter only for the G-variable family; the caller's text never changes.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>

#include <QStringList>
#include <memory>

static constexpr size_t MaxInputBytes = 16384;

static constexpr int Untouched = -12345;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    const QString sentinel = QStringLiteral("\x01untouched");
    const QStringList texts = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    for (const QString &text : texts) {
        const QString copy = text;
        int number = Untouched;
        QString parameter = sentinel;
        const bool known = cnc->parseHotkeyAction(copy, number, parameter);
        if (copy != text)
            zelFuzzFail("the caller's text changed", text);
        if (!known) {
            if (number != Untouched || parameter != sentinel)
                zelFuzzFail("an unknown text wrote an output", text);
            continue;
        }
        if (number != Untouched && (number < 100 || number > 861))
            zelFuzzFail("a number outside the vocabulary", QString::number(number));
        const bool family = text.startsWith(QLatin1String("cnc-gvariable-"));
        if (family == (parameter == sentinel))
            zelFuzzFail("the parameter was written outside the G-variable family, or not in it",
                        text);
    }
    return 0;
}
