#pragma once

#include <screen/zelitemswidget.h>

class KCutchartView;

// CAD3DScheduleC: the profile picker's channel panel. So far it lists nothing; it holds the row of
// the channel table chosen, none at the start. GUI thread.
class CAD3DScheduleC : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DScheduleC(QWidget *parent, KCutchartView *view);

    // The cut chart view the panel asks for cut values; may be null, not owned.
    KCutchartView *cutchartView = nullptr;
    // The row of the channel table chosen; -1 while none is.
    int chosen_row = -1;
};
