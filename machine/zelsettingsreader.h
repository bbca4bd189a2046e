#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class KXmlItem;
class ZelCNCBase;

// ZelSettingsReader: the reading rules that every group reader of the core object follows when
// it turns profile items into run-time settings. It finds items by name (with a fallback name
// and with indexed names), and converts values, texts and attributes: rounded, truncated,
// flags, decimal, C-style and real numbers, lists and axis letters.
//
// A reader makes one on the stack for the core object whose items it reads; the helper holds no
// state of its own. GUI thread, inside the profile load or a settings page.
class ZelSettingsReader
{
public:
    // The axis letters of the indexed families: the mapping attributes, the nine axes, and the
    // limit items (index 7 is w there).
    static const QString MappingLetters; // "xyzabc"
    static const QString AxisLetters;    // "xyzabcuvw"
    static const QString LimitLetters;   // "xyzabcuwv"

    explicit ZelSettingsReader(ZelCNCBase &core) : m_core(core) {}

    // The item `name`: the one the core object's documents hold (the variables document
    // first), else the one of the machine builder's "cnc-config.xml"; when neither has it and
    // `fallback` is not empty, the item `fallback` by the same rule. Null when none exists.
    KXmlItem *item(const QString &name, const QString &fallback = QString()) const;

    // An item or attribute name from a format with one placeholder: "%d" the index in decimal,
    // "%02d" with two digits, "%c" the letter of the index in `letters` (nothing for an index
    // outside them).
    static QString indexed(const QString &format, int index, const QString &letters = QString());

    // Conversions of an item's value.
    // Nearest integer, halves away from zero.
    static int rounded(double value);
    // Toward zero; values beyond the int range give its nearest end, NaN gives 0.
    static int truncated(double value);
    // The rounded value compared with 0 (true when not 0), or with 1 (true when 1).
    static bool flag(double value) { return rounded(value) != 0; }
    static bool flagOne(double value) { return rounded(value) == 1; }

    // Conversions of a text or attribute.
    // Equals "yes" exactly (an absent attribute reads as empty and gives false).
    static bool yesFlag(const QString &text) { return text == QLatin1String("yes"); }
    // Equals "1" exactly.
    static bool oneFlag(const QString &text) { return text == QLatin1String("1"); }
    // Base 10. False, with `out` untouched, when the text is not a number.
    static bool decimal(const QString &text, int &out);
    // Two decimal numbers separated by ";". False, with both untouched, unless the text has
    // exactly two parts and both are numbers.
    static bool decimalPair(const QString &text, int &first, int &second);
    // "0x" hexadecimal, a leading "0" octal, else decimal; 32-bit unsigned. False, with `out`
    // untouched, when the text is not such a number.
    static bool cStyle(const QString &text, quint32 &out);
    // The same prefixes, 32-bit signed. False, with `out` untouched, when the text is not such
    // a number.
    static bool autoBase(const QString &text, int &out);
    // A finite real number. False, with `out` untouched, otherwise.
    static bool real(const QString &text, double &out);
    // The parts of a ";"-separated list: the keep-empty form keeps empty parts, so that
    // position i is always entry i; the skip-empty form drops them.
    static QStringList keepEmptyList(const QString &text);
    static QStringList skipEmptyList(const QString &text);
    // Bit i set for each letter `letters[i]` that occurs anywhere in `text` (case-sensitive).
    static int axisLetters(const QString &text, const QString &letters);
    // An attribute of `item` in decimal or as a real number; `fallback` when it does not
    // convert.
    static int decimalAttribute(const KXmlItem *item, const char *attribute, int fallback);
    static double realAttribute(const KXmlItem *item, const char *attribute, double fallback);
    // As decimalAttribute, and a number outside `low` to `high` is taken as one that does not
    // convert (a debug line names it), so a profile never hands on a choice no control offers.
    static int decimalAttributeIn(const KXmlItem *item, const char *attribute, int low, int high,
                                  int fallback);

    // Reading one setting: when the item (or its fallback) exists, `target` takes its value in
    // the row's conversion and the result is true; else `target` keeps what it holds.
    bool readValue(const QString &name, double &target, const QString &fallback = QString()) const;
    bool readFloat(const QString &name, float &target, const QString &fallback = QString()) const;
    bool readRounded(const QString &name, int &target, const QString &fallback = QString()) const;
    bool readFlag(const QString &name, bool &target, const QString &fallback = QString()) const;

private:
    // One name by the rule of item().
    KXmlItem *setting(const QString &name) const;

    ZelCNCBase &m_core;
};
