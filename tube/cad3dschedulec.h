#pragma once

#include <screen/zelitemswidget.h>
#include <tube/cad3dschedulelabels.h>

#include <QStringList>

class KCutchartView;
class KSvgButton;
class QLabel;
class QListWidget;

// CAD3DScheduleC: the profile picker's channel panel. It lists the channel table
// (g_aisc_channels, list row i is table row i); a choice shows the depth and web thickness and
// the cut chart data of the web (`c_shape_cutchart_thickness`). Shown again it chooses the
// stored row (`c_shape_size_idx`). The select button hands it to the picker
// (CAD3DSchedule::selectedCBeam). Lists, labels and button are Qt children; the view is not
// owned. GUI thread.
class CAD3DScheduleC : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DScheduleC(QWidget *parent, KCutchartView *view);

    // The cut chart data of a web thickness (inches) shown.
    void calculateThickness(double thickness);
    // Depth and web thickness of the chosen row (row 0 chosen first when none is); 0 without
    // a row.
    double getSize();
    double getThickness() const;

    QListWidget *size_list = nullptr;
    QStringList size_names;
    QString cutchart_thickness;
    // The last web looked up, millimetres on a machine in inches.
    double cut_thickness = 0.0;
    // The row of the channel table chosen; -1 while none is.
    int chosen_row = -1;
    CAD3DScheduleLabels cut_labels;
    // The cut chart view the panel asks for cut values; may be null, not owned.
    KCutchartView *cutchartView = nullptr;
    QLabel *depth_label = nullptr;
    QLabel *web_label = nullptr;
    KSvgButton *select_button = nullptr;

public slots:
    // Table row `n` chosen; a row outside the table changes nothing.
    void channelChanged(int n);

protected:
    void showEvent(QShowEvent *event) override;
};
