/*
 * Turns two linked list choices into one row of g_aisc_angles. Choosing a size refills the
 * thickness list, and getAngleIdx then searches the table for the size and thickness together. A
 * match is kept in chosen_row and passed to showRow, which fills the labels and starts the cut
 * chart lookup; a miss leaves the labels and chosen_row as they were. When the panel is shown, the
 * stored choice is replayed through the same slots, size before thickness, because the thickness
 * list depends on the size.
 */
#include <tube/cad3dscheduleangle.h>

#include <core/tubesettings.h>
#include <screen/ksvgbutton.h>
#include <tube/cad3dschedule.h>
#include <tube/model/aiscangle_t.h>

#include <QDebug>
#include <QLabel>
#include <QListWidget>

#include <cmath>

namespace
{

// In inches: 0.25 and 0.2505 count as the same thickness, 0.25 and 0.3125 do not.
constexpr double SameThickness = 0.001;
constexpr double StoredThickness = 0.000001;

} // namespace

CAD3DScheduleAngle::CAD3DScheduleAngle(QWidget *parent, KCutchartView *view)
    : ZelItemsWidget(parent, QStringLiteral("CAD3DScheduleA")), cutchartView(view)
{
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
    using Labels = CAD3DScheduleLabels;
    Labels::caption(this, QStringLiteral("ANGLE SIZE:"), 20, 10);
    size_list = new QListWidget(this);
    putFlexWidget(size_list, 200, 10, 180, 230, false);
    Labels::caption(this, QStringLiteral("THICKNESS:"), 380, 10, 140, 20, true);
    thickness_list = new QListWidget(this);
    putFlexWidget(thickness_list, 530, 10, 150, 230, false);
    Labels::caption(this, QStringLiteral("LONG LEG SIZE (in):"), 20, 270);
    leg_label = Labels::value(this, 200, 270);
    Labels::caption(this, QStringLiteral("THICKNESS (in):"), 350, 270);
    thickness_label = Labels::value(this, 530, 270);
    cut_labels.build(this);
    select_button = Labels::selectButton(this);
    if (auto *picker = qobject_cast<CAD3DSchedule *>(parent))
        connect(select_button, &QAbstractButton::pressed, picker, &CAD3DSchedule::selectedABeam);
    fillSizeList();
    connect(size_list, &QListWidget::currentRowChanged, this,
            &CAD3DScheduleAngle::angleSizeChanged);
    connect(thickness_list, &QListWidget::currentRowChanged, this,
            &CAD3DScheduleAngle::angleThicknessChanged);
}

void CAD3DScheduleAngle::fillSizeList()
{
    size_names.clear();
    QString last;
    // Rows are prepended, so the pass that runs last ends up in front. A name is compared only
    // with the last one taken, so a size is listed once as long as its rows follow one another
    // within a pass.
    for (int equal : {0, 1}) {
        for (const AiscAngle_t &angle : qAsConst(g_aisc_angles)) {
            if ((angle.equal_legs != 0) != (equal != 0) || angle.name == last)
                continue;
            size_names.prepend(angle.name);
            last = angle.name;
        }
    }
    size_list->clear();
    size_list->addItems(size_names);
}

void CAD3DScheduleAngle::fillThicknessList(QString size)
{
    thickness_values.clear();
    QStringList texts;
    for (const AiscAngle_t &angle : qAsConst(g_aisc_angles)) {
        if (angle.name != size)
            continue;
        // Values and texts are prepended in step, so list row k is thickness_values[k], which
        // getAngleIdx relies on. The text is rounded, 0.4375 to 0.438, and is not used for
        // matching.
        thickness_values.prepend(angle.thickness);
        texts.prepend(QString::number(angle.thickness, 'g', 3));
    }
    thickness_list->clear();
    thickness_list->addItems(texts);
}

int CAD3DScheduleAngle::getAngleIdx()
{
    // Read before a size is chosen below, since setCurrentRow(0) runs angleSizeChanged, which
    // refills this list. Without a current row t is -1.0, which matches no thickness, and the
    // search ends in -1.
    const int k = thickness_list->currentRow();
    const double t = k >= 0 && k < thickness_values.size() ? thickness_values.at(k) : -1.0;
    if (!size_list->currentItem()) {
        if (size_list->count() == 0)
            return -1;
        size_list->setCurrentRow(0);
    }
    const QString size = size_list->currentItem()->text();
    for (int i = 0; i < g_aisc_angles.size(); ++i) {
        const AiscAngle_t &angle = g_aisc_angles.at(i);
        if (angle.name == size && std::fabs(angle.thickness - t) < SameThickness) {
            chosen_row = i;
            return i;
        }
    }
    return -1;
}

void CAD3DScheduleAngle::calculateThickness(double thickness)
{
    qDebug() << "CAD3DScheduleAngle::get_Thickness()" << thickness;
    cut_thickness = cut_labels.lookUp(cutchartView, thickness, 4, cutchart_thickness,
                                      cad3d_settings.a_shape_cutchart_thickness,
                                      "(ANGLE)get_CutchartData()Thickness");
}

void CAD3DScheduleAngle::showRow(int row)
{
    if (row < 0 || row >= g_aisc_angles.size())
        return;
    const AiscAngle_t &angle = g_aisc_angles.at(row);
    leg_label->setText(QString::number(angle.leg_long, 'g', 3));
    thickness_label->setText(QString::number(angle.thickness, 'g', 3));
    calculateThickness(angle.thickness);
}

void CAD3DScheduleAngle::angleSizeChanged(int n)
{
    if (n < 0 || n >= size_names.size())
        return;
    fillThicknessList(size_names.at(n));
    showRow(getAngleIdx());
}

void CAD3DScheduleAngle::angleThicknessChanged(int)
{
    showRow(getAngleIdx());
}

// A stored row outside the table (a settings file of other tables) chooses nothing.
void CAD3DScheduleAngle::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    const int row = cad3d_settings.a_shape_size_idx;
    if (row < 0 || row >= g_aisc_angles.size() || size_names.isEmpty())
        return;
    // Stays in force when no thickness below matches: the refilled list has no current row, so the
    // search inside angleSizeChanged misses and leaves chosen_row alone.
    chosen_row = row;
    const int r = qMax(0, size_names.indexOf(g_aisc_angles.at(row).name));
    size_list->setCurrentRow(r);
    // Called directly because setCurrentRow emits nothing when r is already current;
    // thickness_values must belong to this size before the loop searches it.
    angleSizeChanged(r);
    for (int i = 0; i < thickness_values.size(); ++i) {
        if (std::fabs(thickness_values.at(i) - cad3d_settings.a_shape_thickness) < StoredThickness) {
            thickness_list->setCurrentRow(i);
            angleThicknessChanged(i);
            break;
        }
    }
}
