#pragma once

#include <screen/zelitemswidget.h>

class KCutchartView;

// CAD3DScheduleRect: the profile picker's rectangular and square tube panel. So far it lists
// nothing; the tube chosen is the one of the tube CAD settings. GUI thread.
class CAD3DScheduleRect : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DScheduleRect(QWidget *parent, KCutchartView *view);

    // The cut chart view the panel asks for cut values; may be null, not owned.
    KCutchartView *cutchartView = nullptr;
    // The row of the tube table chosen; -1 while none is.
    int chosen_row = -1;
    int getTubeIdx() const { return chosen_row; }
};
