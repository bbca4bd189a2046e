#pragma once

#include <QString>
#include <QVector>

class KXmlItem;

// KButtonHandler: the button behaviour that needs no slot of the core object, read from the
// `action` and `data` attributes of a button's profile item: cycling a G-variable or an item
// through a list of values, toggling a G-variable or an item between 0 and 1, and showing,
// hiding or toggling a panel by name (through the hooks the widget implements). The skinned
// button and the value label derive from it; the widget is the Qt object. The action is parsed
// once, when the handler is made. Destroyed only through the derived widget, so its destructor
// is protected and not virtual. GUI thread only.
class KButtonHandler
{
public:
    enum ActionType {
        action_none = 0,
        action_gvariable_switch = 1,
        action_item_switch = 2,
        action_item_toggle = 3,
        action_gvariable_toggle = 4,
        action_zelwidget_show = 5,
        action_zelwidget_hide = 6,
        action_zelwidget_toggle = 7,
    };

    explicit KButtonHandler(KXmlItem *item);

    // Panel actions and the redraw after an item action; empty in the base.
    virtual void toggleZelWidgetS(QString name);
    virtual void showZelWidgetS(QString name);
    virtual void hideZelWidgetS(QString name);
    virtual void selfUpdate();

    // Reads `actionText`, `target`, `actionType`, the switch values and the target item from
    // the item's attributes.
    void parseItem();
    // Replaces the switch values with the numbers among the ";"-separated parts of `text`
    // (decimal, C locale); parts that are empty or no numbers are skipped.
    void setSwitchData(QString text);
    // Runs the action of `actionType`; an unknown type only writes a warning.
    void checkAction();

    // The four value behaviours.
    void gvarSwitchHandler__();
    void gvarToggleHandler__();
    void itemSwitchHandler__();
    void itemToggleHandler__();

    // What the action works on: a G-variable number, an item name or a panel name.
    QString target;
    int actionType = action_none;
    // The values a switch cycles through, in the order of the text.
    QVector<double> switchData;
    // The button's own item; not owned.
    KXmlItem *item = nullptr;
    // Index of the current switch value.
    int switchIndex = 0;
    // The state the button shows: the switch index, or the toggle value 0/1; the value a
    // button's set action writes.
    double switchState = 0;
    // The item's `action` attribute.
    QString actionText;
    // The item named by `target` (item and panel actions), looked up once; not owned.
    KXmlItem *targetItem = nullptr;

protected:
    ~KButtonHandler() = default;

private:
    // The index after the one whose value is within 1e-6 of `v` (after `switchIndex` when
    // none is), wrapping to the first; -1 when there are no values.
    int nextSwitchIndex(double v) const;
};
