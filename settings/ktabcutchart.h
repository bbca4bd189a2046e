#pragma once

#include <QWidget>

class KXmlItem;

// KTabCutchart: the cut chart page of the screen container (no item) and of the work screen and
// the panels (from an item). It is an empty page so far. GUI thread.
class KTabCutchart : public QWidget
{
    Q_OBJECT

public:
    explicit KTabCutchart(QWidget *parent = nullptr, KXmlItem *item = nullptr);
};
