/*
 * Converts an inch size by taking the whole part before the space and the fraction around the
 * slash, then adding the two.
 */
#include <tube/model/fraction2double.h>

#include <core/numeric.h>

#include <QDebug>
#include <QStringList>

namespace
{

double decimalOrZero(const QString &text, bool *ok)
{
    double value = 0.0;
    *ok = readFiniteNumber(text, value);
    return value;
}

} // namespace

double fraction2double(QString text)
{
    const QString original = text;
    // Inner runs of blanks shrink to one, so "1  3/4 " splits into exactly two pieces. Without
    // this the extra blank would add an empty third piece and the whole part would be lost.
    text = text.simplified();
    double whole = 0.0;
    const bool spaced = text.contains(QLatin1Char(' '));
    if (spaced) {
        const QStringList pieces = text.split(QLatin1Char(' '));
        if (pieces.size() == 2) {
            bool ok = false;
            whole = decimalOrZero(pieces.at(0), &ok);
            if (!ok)
                qDebug() << "ERROR::fraction2double()" << original;
            text = pieces.at(1);
        }
    }
    if (text.contains(QLatin1Char('/'))) {
        const QStringList pieces = text.split(QLatin1Char('/'));
        double fraction = 0.0;
        if (pieces.size() == 2) {
            bool ok = false;
            const int numerator = pieces.at(0).toInt(&ok, 10);
            if (!ok)
                qDebug() << "(2)ERROR::fraction2double()" << original;
            // An unreadable denominator comes back as 0 and so ends in the zero branch below:
            // "3/x" gives 0 and two debug lines.
            const int denominator = pieces.at(1).toInt(&ok, 10);
            if (!ok)
                qDebug() << "(2)ERROR::fraction2double()" << original;
            // A zero denominator would put an infinite or undefined size into the table.
            if (denominator == 0)
                qDebug() << "fraction2double()::ZERO_DENOMINATOR::" << original;
            else
                fraction = double(numerator) / double(denominator);
        }
        return whole + fraction;
    }
    // With a space but no slash only the whole part counts: "2 3" gives 2, and "1 2 3", which has
    // too many pieces, gives 0.
    if (spaced)
        return whole;
    bool ok = false;
    return decimalOrZero(text, &ok);
}
