#pragma once

#include <QWidget>

class KXmlItem;

// FlipWidget: the rotate page of the screen container, and the flip view of the work screen made
// from an item. It is an empty page so far. GUI thread.
class FlipWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FlipWidget(QWidget *parent = nullptr);
    FlipWidget(QWidget *parent, KXmlItem *item);
};
