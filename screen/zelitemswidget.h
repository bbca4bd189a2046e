#pragma once

#include <screen/nwidget.h>

// ZelItemsWidget: a panel of the operator screens, filled from the items of a screen layout.
// Here only what the buttons on it call; the screen engine builds the panel itself. Owned by
// its parent widget. GUI thread.
class ZelItemsWidget : public NWidget
{
    Q_OBJECT

public:
    explicit ZelItemsWidget(QWidget *parent = nullptr);

    // Called on a press inside the panel; an auto-hiding panel hides itself here when due.
    // A plain panel does not hide.
    void testAutoHide();
};
