#pragma once

#include <QComboBox>

class KXmlItem;

// KCutchartsComboBox: the chooser of the cut chart database, made from an item. It lists nothing
// so far. GUI thread.
class KCutchartsComboBox : public QComboBox
{
    Q_OBJECT

public:
    KCutchartsComboBox(QWidget *parent, KXmlItem *item);
};
