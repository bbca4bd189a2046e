#pragma once

#include <QWidget>

class KXmlItem;

// KSawCutting: the saw-cutting view of the work screen, made from an item. It is an empty page so
// far. GUI thread.
class KSawCutting : public QWidget
{
    Q_OBJECT

public:
    KSawCutting(QWidget *parent, KXmlItem *item);
};
