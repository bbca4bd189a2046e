#pragma once

#include <QWidget>

class KXmlItem;

// KToolsView: the tool table panel of the work screen and the panels, made from an item. It is an
// empty page so far. GUI thread.
class KToolsView : public QWidget
{
    Q_OBJECT

public:
    KToolsView(QWidget *parent, KXmlItem *item);
};
