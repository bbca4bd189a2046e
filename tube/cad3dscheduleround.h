#pragma once

#include <screen/zelitemswidget.h>
#include <tube/cad3dschedulelabels.h>

#include <QButtonGroup>

class KCutchartView;
class KSvgButton;
class KXButton;
class QLabel;

// CAD3DScheduleRound: the profile picker's round pipe panel. The operator picks a nominal pipe
// size (31 buttons) and a schedule (11 buttons, only those the size has shown); the pair is
// looked up in the pipe table (PipeSchedule) and its outside diameter and wall shown in
// inches. On a machine in inches the cut chart thickness nearest the wall, and the cut height,
// speed and current the cut chart view gives for it, are shown too and kept in the tube CAD
// settings (`round_shape_size`, `round_shape_sch`), which a panel shown again restores. The
// select button hands the choice to the picker (CAD3DSchedule::selectedRoundPipe). Owns its
// buttons and labels as Qt children; the view is not owned. GUI thread.
class CAD3DScheduleRound : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DScheduleRound(QWidget *parent, KCutchartView *view);

    // The row of `schedule` and the size code `nps` looked up: the diameter and wall shown,
    // and on a machine in inches the cut chart values shown and kept in the settings. No row
    // empties the diameter and wall labels.
    void calculateThickness(int schedule, int nps);
    // True when the pipe table has the pair.
    static bool isSchedule(int schedule, int nps);

    // Button ids to table values: id 0 is none.
    static const int pipe_sizes[32];
    static const int pipe_schedules[12];

    KSvgButton *select_button = nullptr;
    QButtonGroup schedule_group;
    QButtonGroup size_group;
    // The chosen size code and schedule number; 0 while none is chosen.
    int nps_code = 0;
    int schedule = 0;
    // The ids of the chosen size and schedule buttons.
    int size_id = 0;
    int schedule_id = 0;
    // The cut chart thickness name of the chosen wall.
    QString cutchart_thickness;
    // The cut chart view the panel asks for cut values; may be null, not owned.
    KCutchartView *view = nullptr;
    // Index i holds id i + 1.
    KXButton *schedule_buttons[11] = {};
    KXButton *size_buttons[31] = {};
    QLabel *diameter_label = nullptr;
    QLabel *wall_label = nullptr;
    CAD3DScheduleLabels cut_labels;
    // Of the chosen row, millimetres.
    double outside_diameter = 0.0;
    double wall = 0.0;

public slots:
    // Size button `n` chosen (0: none): the buttons of the schedules it has shown, the others
    // hidden, and the pair with the chosen schedule looked up.
    void slotSize(int n);
    // Schedule button `n` chosen: looked up with the chosen size; a schedule the size lacks
    // clears the size. Before any size only the debug line "Select Pipe Size first.".
    void slotSchedule(int n);

protected:
    // The last pair kept in the settings chosen again.
    void showEvent(QShowEvent *event) override;
};
