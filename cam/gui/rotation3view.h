#pragma once

#include <QWidget>

class KXmlItem;

// Rotation3View: the three-point rotation view of the work screen, made from an item. It is an
// empty page so far. GUI thread.
class Rotation3View : public QWidget
{
    Q_OBJECT

public:
    Rotation3View(QWidget *parent, KXmlItem *item);
};
