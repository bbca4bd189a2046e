#pragma once

#include <QWidget>

class KXmlItem;

// KCutchartView: the cut chart view of the work screen and the panels, made from an item. It is an
// empty page so far. GUI thread.
class KCutchartView : public QWidget
{
    Q_OBJECT

public:
    KCutchartView(QWidget *parent, KXmlItem *item);
};
