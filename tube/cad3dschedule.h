#pragma once

#include <screen/zelitemswidget.h>

class Cad3DProperties;
class KCutchartView;

// CAD3DSchedule: the tube CAD screen's profile picker over its 3D view (design size 750 x 500).
// So far an empty panel; its signals carry a chosen size to the screen. GUI thread.
class CAD3DSchedule : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DSchedule(QWidget *parent, Cad3DProperties *properties, KCutchartView *cutchart);

    // The round pipe panel's schedule and size ids and its cut-chart thickness; 0 and empty
    // without the panel.
    int getRoundSchedule() const;
    int getRoundNPS() const;
    QString getRoundCutchartThickness() const;

    Cad3DProperties *properties = nullptr;
    KCutchartView *cutchart = nullptr;

signals:
    void updateSizeRound(double diameter, double thickness);
    void updateSizeRect();
    void updateSizeACH(int type, double size1, double size2, double thick);
};
