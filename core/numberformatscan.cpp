/*
 * Walks a format once from left to right and checks each conversion in printf order: flags, width,
 * precision, type letter. For "%-8.3f%%" it appends one Double.
 */
#include <core/numberformatscan.h>

// Widths and precisions longer than this are no number format of a screen or a log.
static const int MaxFormatDigits = 2;

static bool isFormatDigit(char c)
{
    return c >= '0' && c <= '9';
}

static int skipFormatDigits(const QByteArray &text, int i)
{
    while (i < text.size() && isFormatDigit(text[i]))
        ++i;
    return i;
}

static bool isFormatFlag(char c)
{
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

bool scanNumberFormat(const QByteArray &text, QVector<NumberConversion> &conversions)
{
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        if (text[i] != '%')
            continue;
        ++i;
        if (i < n && text[i] == '%')
            continue;
        // Leading zeros are taken as flags and do not count towards the width's two digits.
        while (i < n && isFormatFlag(text[i]))
            ++i;
        int end = skipFormatDigits(text, i);
        if (end - i > MaxFormatDigits)
            return false;
        i = end;
        if (i < n && text[i] == '.') {
            end = skipFormatDigits(text, i + 1);
            if (end - i - 1 > MaxFormatDigits)
                return false;
            i = end;
        }
        // The text ended inside a conversion, as with a lone "%" at the end.
        if (i >= n)
            return false;
        switch (text[i]) {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            conversions.append(NumberConversion::Integer);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
            conversions.append(NumberConversion::Double);
            break;
        // This also refuses "*", which would consume an extra argument, and length letters such as
        // "l", which would change the argument's type.
        default:
            return false;
        }
    }
    return true;
}
