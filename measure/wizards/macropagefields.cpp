/*
 * Converts between the controls of the wizard pages and the text kept in settings or put into
 * macros. The load and store functions skip text that does not parse, so the target keeps its
 * earlier value. numberOr() instead writes the substitute into the field.
 */
#include <measure/wizards/macropagefields.h>

#include <core/kxmlitem.h>
#include <measure/macrogen/macrotext.h>
#include <screen/kombobox.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

QString MacroPageFields::yesNo(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
}

QString MacroPageFields::openedClosed(const KomboBox *type)
{
    return type->currentIndex() == 1 ? QStringLiteral("closed") : QStringLiteral("opened");
}

void MacroPageFields::loadInput(QSpinBox *box, const QString &text)
{
    bool ok = false;
    // Base 0 lets the prefix decide: "0x1F" gives 31 and "010" gives 8, while "1.5" and empty text
    // fail.
    const int value = text.toInt(&ok, 0);
    if (ok)
        box->setValue(value);
}

void MacroPageFields::loadNumber(QLineEdit *field, const QString &text)
{
    if (MacroText::readsAsNumber(text))
        field->setText(text);
}

double MacroPageFields::numberOr(QLineEdit *field, double fallback, const QString &shown)
{
    double value = 0;
    if (MacroText::readsAsNumber(field->text(), &value))
        return value;
    // The field is changed so that it shows what is used; a caller passing its own `shown` must
    // keep it in step with `fallback`.
    field->setText(shown);
    return fallback;
}

double MacroPageFields::numberOr(QLineEdit *field, double fallback)
{
    return numberOr(field, fallback, MacroText::shortNumber(fallback));
}

void MacroPageFields::storeNumber(KXmlItem *item, const char *name, const QLineEdit *field)
{
    // The text is stored as typed, not reformatted.
    if (MacroText::readsAsNumber(field->text()))
        item->setAttribute(QLatin1String(name), field->text());
}

QStringList MacroPageFields::entries(const KomboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

QStringList MacroPageFields::ignoreLimitsLines(int on)
{
    return {QStringLiteral("G10 L80 P5521 Q%1").arg(on),
            QStringLiteral("G10 L80 P5525 Q%1").arg(on)};
}

QString MacroPageFields::crLfText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}
