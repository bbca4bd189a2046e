/*
 * Parses a button's action text into a type, a target and a list of values, then carries the
 * action out on request. parseItem() runs once from the constructor, and checkAction() later
 * dispatches on the stored type. The switch actions derive the next list entry from the target's
 * present value, the toggles write 0 or 1, and the panel actions go to virtual hooks that do
 * nothing here.
 */
#include <screen/kbuttonhandler.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QStringList>
#include <cmath>

static KXmlItem *findItem(const QString &name)
{
    return zelcnc ? zelcnc->getItem(name) : nullptr;
}

// The G-variable number of a target in C notation; false when it is none.
static bool gvariableNumber(const QString &target, int &number)
{
    bool ok = false;
    // Base 0 accepts C prefixes: "7184" and "0x1C10" give the same number, while a leading 0 means
    // octal, so "010" is 8.
    number = target.toInt(&ok, 0);
    return ok && !target.isEmpty();
}

KButtonHandler::KButtonHandler(KXmlItem *item) : item(item)
{
    if (item)
        parseItem();
}

void KButtonHandler::toggleZelWidgetS(QString name)
{
    Q_UNUSED(name);
}

void KButtonHandler::showZelWidgetS(QString name)
{
    Q_UNUSED(name);
}

void KButtonHandler::hideZelWidgetS(QString name)
{
    Q_UNUSED(name);
}

void KButtonHandler::selfUpdate() {}

void KButtonHandler::parseItem()
{
    if (!item)
        return;
    // The type is set only when something follows the prefix; a bare prefix or an unmatched action
    // leaves action_none, which checkAction() reports as unknown. For example
    // "cnc-gvariable-switch-7184" with data "0;50;100" gives target "7184" and the values 0, 50
    // and 100.
    actionText = item->attribute("action");
    static const QString GvarSwitch = QStringLiteral("cnc-gvariable-switch-");
    static const QString GvarToggle = QStringLiteral("cnc-gvariable-toggle-");
    static const QString ItemSwitch = QStringLiteral("item-switch:");
    static const QString ItemToggle = QStringLiteral("toggle-item:");
    static const QString ZelWidget = QStringLiteral("zelwidget-");

    auto remainder = [this](const QString &prefix) { return actionText.mid(prefix.size()); };
    if (actionText.startsWith(GvarSwitch)) {
        const QString rest = remainder(GvarSwitch);
        if (!rest.isEmpty()) {
            target = rest;
            setSwitchData(item->attribute("data"));
            actionType = action_gvariable_switch;
        }
    } else if (actionText.startsWith(GvarToggle)) {
        const QString rest = remainder(GvarToggle);
        if (!rest.isEmpty()) {
            target = rest;
            setSwitchData(item->attribute("data"));
            actionType = action_gvariable_toggle;
        }
    } else if (actionText.startsWith(ItemSwitch)) {
        const QString rest = remainder(ItemSwitch);
        if (!rest.isEmpty()) {
            target = rest;
            setSwitchData(item->attribute("data"));
            actionType = action_item_switch;
            // The lookup happens at parse time, so an item created later is not picked up. A null
            // result makes the item handlers return without acting.
            targetItem = findItem(target);
        }
    } else if (actionText.startsWith(ItemToggle)) {
        const QString rest = remainder(ItemToggle);
        if (!rest.isEmpty()) {
            target = rest;
            actionType = action_item_toggle;
            targetItem = findItem(target);
        }
    } else if (actionText.startsWith(ZelWidget)) {
        QString rest = remainder(ZelWidget);
        if (!rest.isEmpty()) {
            // The verb is cut off to leave the panel name: "zelwidget-show:tools" gives target
            // "tools". An unrecognized verb stays in the target and sets no type.
            if (rest.startsWith("show:")) {
                rest.remove(0, 5);
                actionType = action_zelwidget_show;
            } else if (rest.startsWith("hide:")) {
                rest.remove(0, 5);
                actionType = action_zelwidget_hide;
                qDebug() << "action_type=action_zelwidget_hide;" << rest;
            } else if (rest.startsWith("toggle:")) {
                rest.remove(0, 7);
                actionType = action_zelwidget_toggle;
            }
            target = rest;
            targetItem = findItem(target);
        }
    }
}

void KButtonHandler::setSwitchData(QString text)
{
    switchData.clear();
    const QStringList parts = text.split(';');
    for (const QString &part : parts) {
        // Skipped parts leave no gap, so later values move up: "0;50;;x;100" gives three values,
        // with 100 at index 2.
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (ok)
            switchData.append(v);
    }
}

void KButtonHandler::checkAction()
{
    switch (actionType) {
    case action_gvariable_switch:
        gvarSwitchHandler__();
        break;
    case action_item_switch:
        itemSwitchHandler__();
        break;
    case action_item_toggle:
        itemToggleHandler__();
        break;
    case action_gvariable_toggle:
        gvarToggleHandler__();
        break;
    case action_zelwidget_show:
        showZelWidgetS(target);
        break;
    case action_zelwidget_hide:
        hideZelWidgetS(target);
        break;
    case action_zelwidget_toggle:
        toggleZelWidgetS(target);
        break;
    default:
        qWarning() << "KButtonHandler::checkAction()::UNKNOWN ACTION:" << actionType;
        break;
    }
}

int KButtonHandler::nextSwitchIndex(double v) const
{
    if (switchData.isEmpty())
        return -1;
    // Starting from the value found in the target keeps the cycle in step when something else
    // changed it. With 0, 50 and 100, a value of 50 gives index 2 and 100 wraps to 0. A value of
    // 30 matches nothing, so the step is taken from switchIndex. The first match wins when a value
    // is listed twice.
    int i = switchIndex;
    for (int k = 0; k < switchData.size(); ++k) {
        if (std::fabs(switchData[k] - v) < 0.000001) {
            i = k;
            break;
        }
    }
    // The list may have been replaced by a shorter one since the index was taken.
    ++i;
    if (i >= switchData.size() || i < 0)
        i = 0;
    return i;
}

void KButtonHandler::gvarSwitchHandler__()
{
    int number = 0;
    if (switchData.isEmpty() || !zelcnc || !gvariableNumber(target, number))
        return;
    // The list is known to be non-empty here, so the index cannot be -1 and is valid for
    // switchData.
    const int i = nextSwitchIndex(zelcnc->getFVariable(number));
    switchIndex = i;
    switchState = i;
    zelcnc->setGVariable(number, switchData[i]);
}

void KButtonHandler::itemSwitchHandler__()
{
    if (switchData.isEmpty() || !targetItem)
        return;
    // Item->Value is read directly, while the write goes through the core object. selfUpdate()
    // comes last, so that a redraw sees the new index and state.
    const int i = nextSwitchIndex(targetItem->Value);
    switchIndex = i;
    switchState = i;
    if (ZelCNC *core = zelCore())
        core->setItem(targetItem, switchData[i]);
    selfUpdate();
}

void KButtonHandler::gvarToggleHandler__()
{
    int number = 0;
    if (!zelcnc || !gvariableNumber(target, number))
        return;
    // The stored value: the integer read of a number that mirrors a board word (the ADC
    // channels 7196 to 7201 among them) would take the board's word instead.
    zelcnc->setGVariable(number, iround(zelcnc->getFVariable(number)) == 0 ? 1 : 0);
}

void KButtonHandler::itemToggleHandler__()
{
    qWarning() << "KButtonHandler::itemToggleHandler__()" << target;
    if (!targetItem)
        return;
    // Rounding decides what counts as off: 0.4 rounds to 0 and becomes 1, while 0.6 or 5 becomes
    // 0.
    const double next = iround(targetItem->Value) == 0 ? 1 : 0;
    if (ZelCNC *core = zelCore())
        core->setItem(targetItem, next);
    switchState = next;
}
