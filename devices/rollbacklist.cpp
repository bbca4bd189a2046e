#include <devices/rollbacklist.h>

RollbackList::RollbackList(QWidget *parent, KXmlItem *) : QWidget(parent) {}
