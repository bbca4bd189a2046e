#pragma once

#include <screen/zelitemswidget.h>

#include <QList>
#include <QPointer>

// SplitView: a panel that lays its children side by side across its whole height, sharing the
// panel's base width by the weights of their screen items ("split"; 0 or less: the fixed
// "basewidth", else the child's own width) and scaled to the panel's width. It splits again
// 100 ms after a child is shown or hidden and after a resize. The children are Qt children of
// the panel. GUI thread.
class SplitView : public ZelItemsWidget
{
    Q_OBJECT

public:
    SplitView(QWidget *parent, QXmlStreamAttributes &attributes);
    SplitView(QWidget *parent, KXmlItem *item);

    using ZelItemsWidget::putFlexWidget;
    // Registers a child with its weight and base width, hidden or shown by its "hidden";
    // false for a null widget.
    bool putFlexWidget(QWidget *widget, KXmlItem *item) override;

    // One entry per child, in the order they were added.
    QList<int> weights;
    QList<int> baseWidths;
    QList<QPointer<QWidget>> widgets;

public slots:
    // Schedules a split 100 ms later.
    void reSplit(bool visible);
    // Sizes and places the visible children.
    void reSplitDelayed();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
