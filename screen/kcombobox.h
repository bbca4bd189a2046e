#pragma once

#include <screen/kombobox.h>

class KXmlItem;

// KComboBox: the combo box of a screen item. It takes its entries from the item's `list`
// ("a;b;c", empty parts dropped) or, for the item "cnc-plasma-cutchart-material-thickness",
// the thickness texts of the cut charts' thickness table; otherwise its owner fills it. It
// passes a choice on to what the item names: a text action of the core object (every "%v" of
// the item's `action` replaced by the value) or, for an item named "display-" + a setting, that
// setting of the core object. The item is not owned. GUI thread.
class KComboBox : public KomboBox
{
    Q_OBJECT

public:
    KComboBox(QWidget *parent, KXmlItem *item);

    // Passes the choice (the current index or text) or `value` on as the item says; nothing
    // without an item.
    void updateItem(QString value);

    KXmlItem *item = nullptr;

signals:
    void dataChanged(QString line);

public slots:
    // Selects the entry whose index is `value` rounded (halves away from zero).
    void setValue(double value);

protected:
    // Nothing: the combo box's own first-show size adjustment does not run.
    void showEvent(QShowEvent *event) override;
};
