#pragma once

#include <QString>
#include <QStringList>

class KXmlItem;
class KomboBox;
class QCheckBox;
class QLineEdit;
class QSpinBox;

// MacroPageFields: how the macro wizard pages move their controls to and from the attributes
// of their settings items, and the fall-back of a number field at generation. GUI thread.
class MacroPageFields
{
public:
    // "yes" for a checked box, else "no".
    static QString yesNo(const QCheckBox *box);
    // "closed" when the sensor type list shows index 1 (normally closed), else "opened".
    static QString openedClosed(const KomboBox *type);
    // An input number in C notation ("0x" hexadecimal, a leading "0" octal); the spin box keeps
    // its value when the text is not an integer.
    static void loadInput(QSpinBox *box, const QString &text);
    // A number field as stored, only when the stored text reads as a number.
    static void loadNumber(QLineEdit *field, const QString &text);
    // The field's number; a field that holds none shows `shown` and `fallback` is returned.
    static double numberOr(QLineEdit *field, double fallback, const QString &shown);
    // The same, the field showing the fallback with up to 6 significant digits.
    static double numberOr(QLineEdit *field, double fallback);
    // Sets the attribute `name` to the field's text when it reads as a number; else the item
    // keeps what it has.
    static void storeNumber(KXmlItem *item, const char *name, const QLineEdit *field);
    // The texts of the list's entries, in order.
    static QStringList entries(const KomboBox *list);
    // The lines that set #5521 and #5525 (limit switches and soft limits ignored) to `on`.
    static QStringList ignoreLimitsLines(int on);
    // The lines joined into a macro text, each ended by CR LF.
    static QString crLfText(const QStringList &lines);
};
