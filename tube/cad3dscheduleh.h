#pragma once

#include <screen/zelitemswidget.h>

class KCutchartView;

// CAD3DScheduleH: the profile picker's wide-flange beam panel. So far it lists nothing; it holds
// the row of the W-shape table chosen, none at the start. GUI thread.
class CAD3DScheduleH : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DScheduleH(QWidget *parent, KCutchartView *view);

    // The cut chart view the panel asks for cut values; may be null, not owned.
    KCutchartView *cutchartView = nullptr;
    // The row of the W-shape table chosen; -1 while none is.
    int chosen_row = -1;
    int getHIdx() const { return chosen_row; }
};
