#pragma once

#include <screen/zelitemswidget.h>

class KCutchartView;

// CAD3DScheduleAngle: the profile picker's angle panel. So far it lists nothing; it holds the row
// of the angle table chosen, none at the start. GUI thread.
class CAD3DScheduleAngle : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DScheduleAngle(QWidget *parent, KCutchartView *view);

    // The cut chart view the panel asks for cut values; may be null, not owned.
    KCutchartView *cutchartView = nullptr;
    // The row of the angle table chosen; -1 while none is.
    int chosen_row = -1;
    int getAngleIdx() const { return chosen_row; }
};
