// Fuzz target: a number format of a profile item. The input is the format text (UTF-8, at most
// 256 bytes); the format check decides whether it is applied and, when it is, a few numbers are
// printed through it. The check must agree with itself on every call, and a rejected format
// must give the general form of the number.
#include "fuzzsupport.h"

#include <screen/numberformat.h>

#include <cmath>
#include <limits>

ZEL_FUZZ_TARGET(format)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 256;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString format = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const NumberFormatKind kind = checkNumberFormat(format);
    if (checkNumberFormat(format) != kind)
        zelFuzzFail("the format check changed its mind", format);
    static const double Values[] = {0, -0.125, 1e300, std::numeric_limits<double>::quiet_NaN()};
    for (double v : Values) {
        const QString text = formatNumber(format, kind, v);
        if (kind == NumberFormatKind::Rejected && text != QString::number(v, 'g', 6))
            zelFuzzFail("a rejected format was not shown in the general form", format);
        if (formatNumber(format, v) != text)
            zelFuzzFail("the checked and the unchecked call differ", format);
    }
    return 0;
}
