#pragma once

#include <screen/zelitemswidget.h>

// NarcutWidget: a page of a NarcutTab (or a panel of its own for an item of type "narcut"),
// a screen panel drawn like a KTabSheet but with rounded corners. The item is not owned. GUI
// thread.
class NarcutWidget : public ZelItemsWidget
{
    Q_OBJECT

public:
    NarcutWidget(QWidget *parent, KXmlItem *item);

    // The x position and width of the tab button above the page; -1: no gap.
    int gapPos = -1;
    int gapWidth = -1;

protected:
    void paintEvent(QPaintEvent *event) override;
};
