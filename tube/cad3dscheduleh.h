#pragma once

#include <screen/zelitemswidget.h>
#include <tube/cad3dschedulelabels.h>

#include <QStringList>

class KCutchartView;
class KSvgButton;
class QLabel;
class QListWidget;

// CAD3DScheduleH: the profile picker's wide-flange (W) beam panel, shown by the picker's I
// key. It lists the W shapes of g_aisc_w_shapes less than 21 inches deep, in reverse table
// order; a choice shows the depth and web thickness and the cut chart data of the web
// (`h_shape_cutchart_thickness`). Shown again it chooses the stored row (`h_shape_size_idx`).
// The select button hands it to the picker (CAD3DSchedule::selectedHBeam). Lists, labels and
// button are Qt children; the view is not owned. GUI thread.
class CAD3DScheduleH : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DScheduleH(QWidget *parent, KCutchartView *view);

    // The first table row named as the chosen list row (row 0 chosen when none is), kept as
    // the chosen row; 0 when no row has the name, or the list is empty.
    int getHIdx();
    // The cut chart data of a web thickness (inches) shown.
    void calculateThickness(double thickness);

    QListWidget *size_list = nullptr;
    QStringList size_names;
    QString cutchart_thickness;
    // The row of the W-shape table chosen; -1 while none is.
    int chosen_row = -1;
    CAD3DScheduleLabels cut_labels;
    // The cut chart view the panel asks for cut values; may be null, not owned.
    KCutchartView *cutchartView = nullptr;
    QLabel *depth_label = nullptr;
    QLabel *web_label = nullptr;
    KSvgButton *select_button = nullptr;

public slots:
    // The row of getHIdx shown; a row outside the table (an empty one) changes nothing.
    void hbeamChanged(int n);

protected:
    void showEvent(QShowEvent *event) override;
};
