/*
 * Maps a choice in a filtered, reversed list back to its row in g_aisc_w_shapes by shape name. A
 * list change and the showing of the panel both lead to hbeamChanged, which gets the table row
 * from getHIdx, keeps it in chosen_row and fills the labels and cut chart data from it. The list
 * row handed to the slot is ignored, because it is no table index.
 */
#include <tube/cad3dscheduleh.h>

#include <core/tubesettings.h>
#include <screen/ksvgbutton.h>
#include <tube/cad3dschedule.h>
#include <tube/model/aiscw_t.h>

#include <QDebug>
#include <QLabel>
#include <QListWidget>

namespace
{

// Deeper shapes are not offered.
constexpr double DeepestBeam = 21.0;

} // namespace

CAD3DScheduleH::CAD3DScheduleH(QWidget *parent, KCutchartView *view)
    : ZelItemsWidget(parent, QStringLiteral("CAD3DScheduleH")), cutchartView(view)
{
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
    using Labels = CAD3DScheduleLabels;
    Labels::caption(this, QStringLiteral("W SIZE:"), 20, 10);
    size_list = new QListWidget(this);
    putFlexWidget(size_list, 200, 10, 200, 230, false);
    Labels::caption(this, QStringLiteral("DEPTH OF SECTION (in):"), 20, 270);
    depth_label = Labels::value(this, 200, 270);
    Labels::caption(this, QStringLiteral("WEB THICKNESS (in):"), 350, 270);
    web_label = Labels::value(this, 530, 270);
    cut_labels.build(this);
    select_button = Labels::selectButton(this);
    if (auto *picker = qobject_cast<CAD3DSchedule *>(parent))
        connect(select_button, &QAbstractButton::pressed, picker, &CAD3DSchedule::selectedHBeam);
    // Table depths of 24, 18 and 12 give a list of 12, then 18, so list row 0 is table row 2. A
    // depth of exactly 21 is left out as well.
    for (const AiscW_t &shape : qAsConst(g_aisc_w_shapes))
        if (shape.d < DeepestBeam)
            size_names.prepend(shape.name);
    size_list->addItems(size_names);
    connect(size_list, &QListWidget::currentRowChanged, this, &CAD3DScheduleH::hbeamChanged);
}

int CAD3DScheduleH::getHIdx()
{
    if (!size_list->currentItem()) {
        if (size_list->count() == 0)
            return 0;
        // Emits currentRowChanged, so hbeamChanged and a nested getHIdx run before this returns;
        // the nested call finds a current item and skips this branch.
        size_list->setCurrentRow(0);
    }
    const QString name = size_list->currentItem()->text();
    for (int i = 0; i < g_aisc_w_shapes.size(); ++i) {
        if (g_aisc_w_shapes.at(i).name == name) {
            chosen_row = i;
            return i;
        }
    }
    return 0;
}

void CAD3DScheduleH::calculateThickness(double thickness)
{
    cut_labels.lookUp(cutchartView, thickness, 3, cutchart_thickness,
                      cad3d_settings.h_shape_cutchart_thickness, "get_CutchartData()Thickness");
}

void CAD3DScheduleH::hbeamChanged(int)
{
    const int row = getHIdx();
    // getHIdx returns 0 even when the table is empty, so the upper bound is what keeps at() inside
    // the table.
    if (row < 0 || row >= g_aisc_w_shapes.size())
        return;
    chosen_row = row;
    const AiscW_t &shape = g_aisc_w_shapes.at(row);
    depth_label->setText(QString::number(shape.d, 'g', 4));
    web_label->setText(QString::number(shape.tw, 'g', 4));
    calculateThickness(shape.tw);
}

// A stored row outside the table (a settings file of other tables, or no table) chooses
// nothing.
void CAD3DScheduleH::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    const int row = cad3d_settings.h_shape_size_idx;
    if (row < 0 || row >= g_aisc_w_shapes.size() || size_names.isEmpty())
        return;
    chosen_row = row;
    const QString name = g_aisc_w_shapes.at(row).name;
    qDebug() << "H_SHAPE==SHOW::" << row << name;
    // A stored shape too deep for the list is not found and falls back to list row 0; hbeamChanged
    // then replaces chosen_row with that shape's table row.
    const int r = qMax(0, size_names.indexOf(name));
    size_list->setCurrentRow(r);
    hbeamChanged(r);
}
