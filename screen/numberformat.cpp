#include <screen/numberformat.h>

#include <core/numeric.h>

#include <QByteArray>
#include <QDebug>

#include <cstdio>

// Widths and precisions longer than this are no number format of a screen.
static const int MaxDigits = 2;

static bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

static int skipDigits(const QByteArray &text, int i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

static NumberFormatKind checkFormat(const QByteArray &text)
{
    NumberFormatKind kind = NumberFormatKind::Plain;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        if (text[i] != '%')
            continue;
        ++i;
        if (i < n && text[i] == '%')
            continue;
        while (i < n && (text[i] == '-' || text[i] == '+' || text[i] == ' ' || text[i] == '#' ||
                         text[i] == '0'))
            ++i;
        int end = skipDigits(text, i);
        if (end - i > MaxDigits)
            return NumberFormatKind::Rejected;
        i = end;
        if (i < n && text[i] == '.') {
            end = skipDigits(text, i + 1);
            if (end - i - 1 > MaxDigits)
                return NumberFormatKind::Rejected;
            i = end;
        }
        if (i >= n || kind != NumberFormatKind::Plain)
            return NumberFormatKind::Rejected;
        switch (text[i]) {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            kind = NumberFormatKind::Integer;
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
            kind = NumberFormatKind::Double;
            break;
        default:
            return NumberFormatKind::Rejected;
        }
    }
    return kind;
}

NumberFormatKind checkNumberFormat(const QString &format)
{
    return checkFormat(format.toUtf8());
}

static QString print(const QByteArray &format, NumberFormatKind kind, double value)
{
    char buffer[512];
    int length = 0;
    // The check above decided the one argument's type; the format is not a literal.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    if (kind == NumberFormatKind::Integer)
        length = std::snprintf(buffer, sizeof buffer, format.constData(), iround(value));
    else
        length = std::snprintf(buffer, sizeof buffer, format.constData(), value);
    if (length < 0)
        return QString();
    if (length < int(sizeof buffer))
        return QString::fromUtf8(buffer, length);
    QByteArray big(length + 1, '\0');
    if (kind == NumberFormatKind::Integer)
        std::snprintf(big.data(), big.size(), format.constData(), iround(value));
    else
        std::snprintf(big.data(), big.size(), format.constData(), value);
#pragma GCC diagnostic pop
    return QString::fromUtf8(big.constData(), length);
}

static QString rejected(const QString &format, double value)
{
    qDebug().noquote() << "Number format not applied:" << format;
    return QString::number(value, 'g', 6);
}

QString formatNumber(const QString &format, NumberFormatKind kind, double value)
{
    if (kind == NumberFormatKind::Rejected)
        return rejected(format, value);
    return print(format.toUtf8(), kind, value);
}

QString formatNumber(const QString &format, double value)
{
    const QByteArray text = format.toUtf8();
    const NumberFormatKind kind = checkFormat(text);
    if (kind == NumberFormatKind::Rejected)
        return rejected(format, value);
    return print(text, kind, value);
}
