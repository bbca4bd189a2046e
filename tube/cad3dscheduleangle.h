#pragma once

#include <screen/zelitemswidget.h>
#include <tube/cad3dschedulelabels.h>

#include <QStringList>
#include <QVector>

class KCutchartView;
class KSvgButton;
class QLabel;
class QListWidget;

// CAD3DScheduleAngle: the profile picker's angle panel. It lists the sizes of the angle table
// (g_aisc_angles: equal legs from 2"x2" up, then unequal legs) and the thicknesses of the
// chosen size, thinnest first; a size and thickness choose a table row, whose long leg and
// thickness are shown with the cut chart data of the thickness (`a_shape_cutchart_thickness`).
// Shown again it chooses the stored row and thickness (`a_shape_size_idx`,
// `a_shape_thickness`). The select button hands it to the picker
// (CAD3DSchedule::selectedABeam). Lists, labels and button are Qt children; the view is not
// owned. GUI thread.
class CAD3DScheduleAngle : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DScheduleAngle(QWidget *parent, KCutchartView *view);

    // The size names, each once: the unequal-leg rows' names, then the equal-leg rows', each
    // put in front, into the size list.
    void fillSizeList();
    // The thicknesses of the rows of `size`, thinnest first, into the thickness list.
    void fillThicknessList(QString size);
    // The table row of the chosen size (row 0 chosen when none is) and thickness, kept as the
    // chosen row; -1 when none matches.
    int getAngleIdx();
    // The cut chart data of a thickness (inches) shown.
    void calculateThickness(double thickness);

    // The cut chart view the panel asks for cut values; may be null, not owned.
    KCutchartView *cutchartView = nullptr;
    QVector<double> thickness_values;
    QListWidget *size_list = nullptr;
    QListWidget *thickness_list = nullptr;
    QString cutchart_thickness;
    QStringList size_names;
    // The last thickness looked up, millimetres on a machine in inches.
    double cut_thickness = 0.0;
    // The row of the angle table chosen; -1 while none is.
    int chosen_row = -1;
    CAD3DScheduleLabels cut_labels;
    QLabel *leg_label = nullptr;
    QLabel *thickness_label = nullptr;
    KSvgButton *select_button = nullptr;

public slots:
    // Size list row `n`: its thicknesses listed, none chosen yet.
    void angleSizeChanged(int n);
    void angleThicknessChanged(int k);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // `row` shown; nothing for -1.
    void showRow(int row);
};
