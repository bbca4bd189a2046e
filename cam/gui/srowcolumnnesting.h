#pragma once

#include <screen/zelitemswidget.h>

#include <QString>

class KXmlItem;

// SRowColumnNesting: the row-and-column nesting panel, made for a job file from an item. It
// lays out nothing so far; openFile keeps the file's name. GUI thread.
class SRowColumnNesting : public ZelItemsWidget
{
    Q_OBJECT

public:
    SRowColumnNesting(const QString &file, QWidget *parent, KXmlItem *item);

    void openFile(const QString &file);
    QString fileName;

signals:
    void acceptedFirst();
};
