/*
 * Fills a combo box from its item's list, or from the material thickness table, and passes a
 * choice on to the core object. updateItem() either runs the item's text action or stores the
 * choice in the setting that the item's name points to; an action attribute takes precedence over
 * the name.
 */
#include <screen/kcombobox.h>
#include <screen/screenshared.h>

#include <core/kxmlitem.h>
#include <core/material_thickness_array.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>

#include <QDebug>

static const QString CutchartPrefix = QStringLiteral("cnc-plasma-cutchart-");

KComboBox::KComboBox(QWidget *parent, KXmlItem *item_) : KomboBox(parent), item(item_)
{
    if (!item)
        return;
    const QString list = item->attribute(QStringLiteral("list"));
    const QString name = item->attribute(QStringLiteral("name"));
    if (!list.isEmpty()) {
        // Empty parts are dropped and take no index: "a;;b" puts b at index 1.
        addItems(list.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    } else if (name.startsWith(CutchartPrefix) &&
               name.midRef(CutchartPrefix.size()) == QLatin1String("material-thickness")) {
        for (const material_thickness_t &row : material_thickness_array)
            addItem(QString::fromLatin1(row.thickness));
    }
}

// The value is the index of the choice, rounded to a whole number: 1.6 selects index 2.
void KComboBox::setValue(double value)
{
    setCurrentIndex(iround(value));
}

void KComboBox::showEvent(QShowEvent *) {}

void KComboBox::updateItem(QString value)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!item || !cnc)
        return;
    const QString name = item->attribute(QStringLiteral("name"));
    QString action = item->attribute(QStringLiteral("action"));
    if (!action.isEmpty()) {
        // Every "%v" is replaced by the chosen value. An action without the placeholder is not
        // run, and the name is not tried either.
        if (action.contains(QLatin1String("%v"))) {
            action.replace(QLatin1String("%v"), value);
            if (!cnc->applyTextAction(action))
                qDebug() << "Action is not defined yet" << action;
        }
        return;
    }
    if (!name.startsWith(DisplayPrefix))
        return;
    QString target = name;
    target.remove(DisplayPrefix);
    KXmlItem *setting = cnc->getItem(target);
    if (!setting) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // For a setting that does not exist yet, only a G-variable name with a numeric value
        // creates one.
        if (target.startsWith(GVariablePrefix) && ok)
            cnc->addItem(target, number);
        return;
    }
    // The tag decides what is stored: the index for "value", the visible text for "text-value".
    // Both come from the box itself, not from the argument.
    if (setting->Tag == QLatin1String("value")) {
        setting->setValue(currentIndex());
        cnc->readCfgValue(setting, currentIndex());
    } else if (setting->Tag == QLatin1String("text-value")) {
        setting->TextValue = currentText();
        cnc->readCfgTextValue(setting, currentText());
    }
}
