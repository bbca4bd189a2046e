#pragma once

#include <QListWidget>

class KXmlItem;

// KListBox: the list box of a screen item, styled by the interface style sheet (HMIStyle)
// applied when it is made. The item is not owned. GUI thread.
class KListBox : public QListWidget
{
    Q_OBJECT

public:
    KListBox(QWidget *parent, KXmlItem *item);

    KXmlItem *item = nullptr;
};
