/*
 * Looks up named settings in the core's two documents and turns their text or numbers into typed
 * values. The lookups go through item(), which adds a fallback name to setting(); the read
 * functions build on it and report whether an item was found. The static parsers return false on
 * bad text and the attribute readers turn that into a fallback value. Nothing is cached, so each
 * call sees the documents as they are then.
 */
#include <machine/zelsettingsreader.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <cmath>
#include <limits>

const QString ZelSettingsReader::MappingLetters = QStringLiteral("xyzabc");
const QString ZelSettingsReader::AxisLetters = QStringLiteral("xyzabcuvw");
// The last two letters stand in the other order than in AxisLetters: here w is index 7 and v is 8,
// so an index or mask made with one list does not fit the other.
const QString ZelSettingsReader::LimitLetters = QStringLiteral("xyzabcuwv");

KXmlItem *ZelSettingsReader::setting(const QString &name) const
{
    // The variables document first: what the operator changed wins over the builder's file.
    if (KXmlItem *found = m_core.getItem(name))
        return found;
    return m_core.getConfigItem(name);
}

KXmlItem *ZelSettingsReader::item(const QString &name, const QString &fallback) const
{
    if (KXmlItem *found = setting(name))
        return found;
    // The fallback name is tried only when neither document has the first name, so a first name in
    // the builder's file wins over a fallback name the operator changed.
    return fallback.isEmpty() ? nullptr : setting(fallback);
}

// Fills in the first placeholder only, trying %02d, then %d, then %c: index 5 becomes "05", "5" or
// the sixth letter. An index outside the letters removes the %c, and a format without a
// placeholder comes back unchanged.
QString ZelSettingsReader::indexed(const QString &format, int index, const QString &letters)
{
    QString out = format;
    int at = out.indexOf(QLatin1String("%02d"));
    if (at >= 0)
        return out.replace(at, 4, QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')));
    at = out.indexOf(QLatin1String("%d"));
    if (at >= 0)
        return out.replace(at, 2, QString::number(index));
    at = out.indexOf(QLatin1String("%c"));
    if (at >= 0) {
        const QString letter =
            (index >= 0 && index < letters.size()) ? QString(letters.at(index)) : QString();
        return out.replace(at, 2, letter);
    }
    return out;
}

int ZelSettingsReader::rounded(double value)
{
    return iround(value);
}

int ZelSettingsReader::truncated(double value)
{
    // NaN fails both comparisons below and would reach the int conversion, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    return int(value);
}

bool ZelSettingsReader::decimal(const QString &text, int &out)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    // toInt returns 0 on failure, so out is written only on success; callers rely on it keeping
    // their default.
    if (ok)
        out = n;
    return ok;
}

bool ZelSettingsReader::decimalPair(const QString &text, int &first, int &second)
{
    // "3;7" gives 3 and 7, while "3;" fails because its empty second part is no number. The locals
    // keep both outputs untouched when only one part parses.
    const QStringList parts = text.split(QLatin1Char(';'));
    int a = 0;
    int b = 0;
    if (parts.size() != 2 || !decimal(parts.at(0), a) || !decimal(parts.at(1), b))
        return false;
    first = a;
    second = b;
    return true;
}

bool ZelSettingsReader::cStyle(const QString &text, quint32 &out)
{
    bool ok = false;
    // Base 0 takes the base from the prefix: "0x10" is 16, "010" is 8 and "10" is 10.
    const uint n = text.toUInt(&ok, 0);
    if (ok)
        out = n;
    return ok;
}

bool ZelSettingsReader::autoBase(const QString &text, int &out)
{
    return readCStyleInt(text, out);
}

bool ZelSettingsReader::real(const QString &text, double &out)
{
    bool ok = false;
    const double x = text.toDouble(&ok);
    // "inf" and "nan" read as numbers; no setting takes them.
    if (!ok || !std::isfinite(x))
        return false;
    out = x;
    return true;
}

QStringList ZelSettingsReader::keepEmptyList(const QString &text)
{
    return text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

QStringList ZelSettingsReader::skipEmptyList(const QString &text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Bit i is set when letter i occurs anywhere in the text, in the same case: "xz" with "xyzabc"
// gives 1 + 4 = 5. Order and repeats in the text do not matter.
int ZelSettingsReader::axisLetters(const QString &text, const QString &letters)
{
    int mask = 0;
    // Stopping at 31 letters keeps the shift out of the sign bit.
    for (int i = 0; i < letters.size() && i < 31; ++i) {
        if (text.contains(letters.at(i)))
            mask |= 1 << i;
    }
    return mask;
}

int ZelSettingsReader::decimalAttribute(const KXmlItem *item, const char *attribute, int fallback)
{
    int n = fallback;
    // The result can be ignored because a failed parse leaves the fallback in n. The item must not
    // be null.
    decimal(item->attribute(QLatin1String(attribute)), n);
    return n;
}

int ZelSettingsReader::decimalAttributeIn(const KXmlItem *item, const char *attribute, int low,
                                          int high, int fallback)
{
    const int n = decimalAttribute(item, attribute, fallback);
    if (n >= low && n <= high)
        return n;
    qDebug() << "ZelSettingsReader:" << item->attribute(QStringLiteral("name")) << attribute
             << n << "is outside" << low << "to" << high << "; taken as" << fallback;
    // The fallback is returned without a range check of its own, so a caller may pass one outside
    // low to high as a marker.
    return fallback;
}

double ZelSettingsReader::realAttribute(const KXmlItem *item, const char *attribute,
                                        double fallback)
{
    double x = fallback;
    real(item->attribute(QLatin1String(attribute)), x);
    return x;
}

// Without an item the target keeps its value, so callers can set the default beforehand; the other
// read functions do the same.
bool ZelSettingsReader::readValue(const QString &name, double &target,
                                  const QString &fallback) const
{
    const KXmlItem *found = item(name, fallback);
    if (found)
        target = found->Value;
    return found != nullptr;
}

bool ZelSettingsReader::readFloat(const QString &name, float &target, const QString &fallback) const
{
    const KXmlItem *found = item(name, fallback);
    if (found)
        target = float(found->Value);
    return found != nullptr;
}

bool ZelSettingsReader::readRounded(const QString &name, int &target, const QString &fallback) const
{
    const KXmlItem *found = item(name, fallback);
    if (found)
        target = rounded(found->Value);
    return found != nullptr;
}

bool ZelSettingsReader::readFlag(const QString &name, bool &target, const QString &fallback) const
{
    const KXmlItem *found = item(name, fallback);
    if (found)
        target = flag(found->Value);
    return found != nullptr;
}
