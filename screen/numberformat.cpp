/*
 * Prints a double through a printf-style format given as text. The format is scanned first, and
 * the resulting kind decides whether snprintf receives an int or a double; a rejected format never
 * reaches snprintf. One formatNumber takes a kind found earlier with checkNumberFormat, the other
 * scans on each call.
 */
#include <screen/numberformat.h>

#include <core/numberformatscan.h>
#include <core/numeric.h>

#include <QByteArray>
#include <QDebug>

#include <cstdio>

// A screen's format holds at most one conversion.
static NumberFormatKind checkFormat(const QByteArray &text)
{
    // "%d/%f" has two conversions and is rejected, since only one value is passed.
    QVector<NumberConversion> conversions;
    if (!scanNumberFormat(text, conversions) || conversions.size() > 1)
        return NumberFormatKind::Rejected;
    if (conversions.isEmpty())
        return NumberFormatKind::Plain;
    return conversions.first() == NumberConversion::Integer ? NumberFormatKind::Integer
                                                            : NumberFormatKind::Double;
}

NumberFormatKind checkNumberFormat(const QString &format)
{
    return checkFormat(format.toUtf8());
}

// `kind` must come from this same format: an argument of the wrong type is undefined behaviour in
// snprintf. For Plain the value is a surplus argument, which snprintf ignores.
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
    // The returned length excludes the closing zero: 511 characters still fit the buffer, 512 take
    // the second pass with 513 bytes.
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
    // Six significant digits: 1234567 becomes "1.23457e+06".
    return QString::number(value, 'g', 6);
}

// The kind is not checked against the format again, so a caller that changes the format must renew
// the kind too.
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
