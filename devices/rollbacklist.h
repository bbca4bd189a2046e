#pragma once

#include <QWidget>

class KXmlItem;

// RollbackList: the software rollback list of the work screen, made from an item. It is an empty
// page so far. GUI thread.
class RollbackList : public QWidget
{
    Q_OBJECT

public:
    RollbackList(QWidget *parent, KXmlItem *item);
};
