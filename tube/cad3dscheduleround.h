#pragma once

#include <screen/zelitemswidget.h>

class KCutchartView;

// CAD3DScheduleRound: the profile picker's round pipe panel. So far it lists nothing; what it holds
// is the pipe chosen last, none at the start. GUI thread.
class CAD3DScheduleRound : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DScheduleRound(QWidget *parent, KCutchartView *view);

    // The cut chart view the panel asks for cut values; may be null, not owned.
    KCutchartView *cutchartView = nullptr;
    // The ids of the chosen nominal size and schedule buttons; 0 while none is chosen.
    int size_id = 0;
    int schedule_id = 0;
    // The cut-chart thickness name of the chosen wall.
    QString cutchart_thickness;
    // Of the chosen pipe, millimetres.
    double outside_diameter = 0.0;
    double wall = 0.0;
};
