/*
 * Splits, parses and formats the text of macro fields with Qt and readFiniteNumber().
 */
#include <measure/macrogen/macrotext.h>

#include <core/numeric.h>

QStringList MacroText::splitLines(const QString &field)
{
    return field.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool MacroText::readsAsNumber(const QString &text, double *value)
{
    // Parsed into a local, so a rejected text leaves the caller's value unchanged.
    double number = 0;
    if (!readFiniteNumber(text, number))
        return false;
    if (value)
        *value = number;
    return true;
}

QString MacroText::shortNumber(double value)
{
    return QString::number(value, 'g', 6);
}
