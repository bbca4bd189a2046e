#pragma once

#include <screen/zelitemswidget.h>
#include <tube/cad3dschedulelabels.h>

#include <QStringList>

class KCutchartView;
class KListWidget;
class KSvgButton;
class QLabel;
class QListWidget;

// CAD3DScheduleRect: the profile picker's rectangular and square tube panel. It lists the
// sizes of the tube table (g_aisc_tubes) and the walls of the chosen size; a choice shows the
// width and wall, the cut chart data of the wall, and goes into the tube CAD settings
// (`rect_shape_*`, `tube_shape_cutchart_thickness`: the row's own gauge), which a panel shown
// again restores. The select button hands it to the picker (CAD3DSchedule::selectedTube).
// Lists, labels and button are Qt children; the view is not owned. GUI thread.
class CAD3DScheduleRect : public ZelItemsWidget
{
    Q_OBJECT

public:
    CAD3DScheduleRect(QWidget *parent, KCutchartView *view);

    // The size names of the tube table, each once, in table order, into the size list.
    void fillSizeList();
    // The gauges of the tube rows of `size`, in table order, into the thickness list.
    void fillThicknessList(QString size);
    // The tube row of the chosen size and gauge (row 0 of a list chosen when it has none),
    // kept as the chosen row; -1 when none matches or a list is empty.
    int getTubeIdx();
    // True when the rectangular tube code table has the pair (codes in thousandths of an inch
    // and as the two sizes' digits).
    static bool isThickness(int thicknessCode, int sizeCode);
    // The cut chart data of a wall (inches) shown; kept in `tube_shape_cutchart_thickness`.
    void calculateThickness(double thickness);

    QStringList size_names;
    QStringList thickness_names;
    KListWidget *size_list = nullptr;
    QListWidget *thickness_list = nullptr;
    QString cutchart_thickness;
    // The last wall looked up, millimetres on a machine in inches.
    double cut_thickness = 0.0;
    // The row of the tube table chosen; -1 while none is.
    int chosen_row = -1;
    CAD3DScheduleLabels cut_labels;
    QLabel *width_label = nullptr;
    QLabel *wall_label = nullptr;
    // The cut chart view the panel asks for cut values; may be null, not owned.
    KCutchartView *cutchartView = nullptr;
    KSvgButton *select_button = nullptr;

public slots:
    // Size list row `n`: its walls listed, the gauge chosen before kept where the size has it
    // (else its first wall), and the row taken.
    void tubeSizeChanged(int n);
    void tubeThicknessChanged(int k);

protected:
    // The stored row chosen again; a row outside the table chooses nothing.
    void showEvent(QShowEvent *event) override;

private:
    // `row` shown and written to the settings; nothing for -1.
    void takeRow(int row);
};
