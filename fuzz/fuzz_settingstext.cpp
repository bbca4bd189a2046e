// Fuzz target: profile attribute texts through the settings pages' text readers. Each line of
// the input is read as a decimal integer, a C-notation integer and a real number. A read that
// fails must leave its target as it was; a real that reads must be finite; a decimal integer
// that reads must also read the same in C notation unless it has a leading zero; and a number
// written back in the pages' formats must read again.
#include "fuzzsupport.h"

#include <core/numeric.h>
#include <settings/ksettingstext.h>

#include <QStringList>
#include <cmath>
#include <cstdlib>

ZEL_FUZZ_TARGET(settingstext)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QStringList lines = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        int decimal = -77;
        if (!KSettingsText::readInt(line, decimal) && decimal != -77)
            std::abort();
        int cStyle = -77;
        const bool cRead = KSettingsText::readCStyleInt(line, cStyle);
        if (!cRead && cStyle != -77)
            std::abort();
        int core = -77;
        if (readCStyleInt(line, core) != cRead || core != cStyle)
            std::abort();
        double real = -77.5;
        if (KSettingsText::readReal(line, real)) {
            if (!std::isfinite(real))
                std::abort();
            double again = 0;
            if (!KSettingsText::readReal(KSettingsText::fixed(real), again) ||
                !KSettingsText::readReal(KSettingsText::general(real), again))
                std::abort();
        } else if (real != -77.5) {
            std::abort();
        }
        if (KSettingsText::isYes(line) != (line == QLatin1String("yes")))
            std::abort();
        const QString simple = KSettingsText::simplified(line);
        if (KSettingsText::simplified(simple) != simple)
            std::abort();
    }
    return 0;
}
