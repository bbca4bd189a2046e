#pragma once

#include <QComboBox>

class KXmlItem;

// KComboBox: a combo box over the choice list of a configuration item; the current choice is
// the item's value, and a choice the operator makes is set on the item through the core
// object. The item is not owned. Owned by its parent widget. GUI thread only.
class KComboBox : public QComboBox
{
    Q_OBJECT

public:
    KComboBox(QWidget *parent, KXmlItem *item);

    KXmlItem *item = nullptr;

private:
    void choose(int index);
};
