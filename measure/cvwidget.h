#pragma once

#include <QWidget>
#include <QXmlStreamAttributes>

// CVWidget: the vision panel of the work screen, made from layout attributes. It is an empty page
// so far. GUI thread.
class CVWidget : public QWidget
{
    Q_OBJECT

public:
    CVWidget(QWidget *parent, QXmlStreamAttributes &attributes);
};
