#pragma once

#include <screen/zelitemswidget.h>

class CAD3DScheduleAngle;
class CAD3DScheduleC;
class CAD3DScheduleH;
class CAD3DScheduleRect;
class CAD3DScheduleRound;
class Cad3DProperties;
class KCutchartView;
class KXButton;

// CAD3DSchedule: the tube CAD screen's profile picker over its 3D view (design size 750 x 500):
// seven profile buttons (round, rectangular, oval, channel, angle, T, I) over seven stacked
// panels, one shown at a time; the oval and T panels are empty and the I button shows the
// H-beam panel. Showing the picker shows the panel of the profile chosen last (the settings'
// `shape_type`); a button only changes the panel shown. A panel's selection goes into the
// settings and, through the property editor, into the project, takes the last cut chart record
// of the profile's cut-chart thickness (useCutchart) and is announced by the profile's signal.
// Owns its buttons and panels; the tables, records and settings are the program's. GUI thread.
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

    KCutchartView *cutchart = nullptr;
    // The profile whose panel is shown when the picker is shown: 0 round, 1 rectangular, 2 oval,
    // 3 channel, 4 angle, 5 T, 6 and 7 I or H beam.
    int profile_type = 0;
    KXButton *round_button = nullptr;
    KXButton *rect_button = nullptr;
    KXButton *oval_button = nullptr;
    KXButton *c_button = nullptr;
    KXButton *angle_button = nullptr;
    KXButton *i_button = nullptr;
    KXButton *t_button = nullptr;
    CAD3DScheduleH *h_panel = nullptr;
    ZelItemsWidget *t_panel = nullptr;
    CAD3DScheduleC *c_panel = nullptr;
    CAD3DScheduleAngle *angle_panel = nullptr;
    CAD3DScheduleRound *round_panel = nullptr;
    CAD3DScheduleRect *rect_panel = nullptr;
    ZelItemsWidget *oval_panel = nullptr;
    // The screen's property editor; not owned.
    Cad3DProperties *properties = nullptr;

signals:
    void updateSizeRound(double diameter, double thickness);
    void updateSizeRect();
    void updateSizeACH(int type, double size1, double size2, double thick);

public slots:
    void tubeRoundPressed();
    void tubeRectPressed();
    void tubeOvalPressed();
    void tubeCPressed();
    void tubeAnglePressed();
    void tubeIPressed();
    void tubeTPressed();
    void selectedRoundPipe();
    void selectedTube();
    void selectedCBeam();
    void selectedABeam();
    void selectedHBeam();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // `panel` shown and the six others hidden (all seven for null).
    void showPanel(QWidget *panel);
    // The last cut chart record of `thickness` taken into the settings; the number of records.
    int applyCutchart(const QString &thickness);
};
