/*
 * Turns yes/no options, integers and reals into text and back through QString and the numeric
 * helpers, holding no state.
 */
#include <settings/ksettingstext.h>

#include <core/numeric.h>

QString KSettingsText::yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

bool KSettingsText::isYes(const QString &text)
{
    return text == QLatin1String("yes");
}

QString KSettingsText::simplified(const QString &text)
{
    return text.simplified();
}

QString KSettingsText::general(double value)
{
    return QString::number(value, 'g', 6);
}

QString KSettingsText::fixed(double value)
{
    return QString::number(value, 'f', 6);
}

bool KSettingsText::readInt(const QString &text, int &value)
{
    return readDecimalInt(text, value);
}

bool KSettingsText::readReal(const QString &text, double &value)
{
    return readFiniteNumber(text, value);
}

bool KSettingsText::readCStyleInt(const QString &text, int &value)
{
    // The leading :: reaches the global function; without it the call would find this member and
    // recurse without end.
    return ::readCStyleInt(text, value);
}

int KSettingsText::boxedNumber(int loaded, int shown, int minimum, int maximum, bool edited)
{
    // Range 0 to 15, loaded -1, shown 0: unedited gives -1, edited gives 0.
    const bool outside = loaded < minimum || loaded > maximum;
    return outside && !edited ? loaded : shown;
}
