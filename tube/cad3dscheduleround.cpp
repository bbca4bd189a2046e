/*
 * Drives the round pipe panel from two button groups whose ids index pipe_sizes and
 * pipe_schedules. A click sets the size code or the schedule number, and calculateThickness looks
 * the pair up in PipeSchedule, fills the labels and, on a machine in inches, writes
 * cad3d_settings. The size has to come first: it decides which schedule buttons are visible, and
 * slotSchedule does nothing without it. showEvent replays the stored pair through the same two
 * slots in that order.
 */
#include <tube/cad3dscheduleround.h>
#include <tube/tubeshared.h>

#include <core/tubesettings.h>
#include <core/zelcncbase.h>
#include <process/gui/kcutchartview.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <tube/cad3dschedule.h>
#include <tube/model/pipeschedule.h>
#include <tube/usecutchart.h>

#include <QDebug>
#include <QLabel>

namespace
{

constexpr int ButtonWidth = 60;
constexpr int ButtonHeight = 40;
constexpr int SizesPerRow = 11;

// The image names of the size buttons, in the order of pipe_sizes.
const char *const SizeImages[31] = {"1",  "1_1_4", "1_1_2", "2",  "2_1_2", "3",  "3_1_2", "4",
                                    "5",  "6",     "8",     "10", "12",    "14", "16",    "18",
                                    "20", "22",    "24",    "26", "28",    "30", "32",    "34",
                                    "36", "38",    "40",    "42", "44",    "46", "48"};

// Returns a pointer into the table itself, to the first row with the pair, or null when there is
// none; callers test for null before reading it.
const PipeScheduleRow *findRow(int schedule, int nps)
{
    for (int i = 0; i < PipeScheduleRows; ++i)
        if (PipeSchedule[i].schedule == schedule && PipeSchedule[i].nps == nps)
            return &PipeSchedule[i];
    return nullptr;
}

// The array length is deduced, so the search cannot run past either id table. A stored 0 is found
// at index 0, the id for none, while a value not in the table gives -1.
template <int N> int indexOf(const int (&table)[N], int value)
{
    for (int i = 0; i < N; ++i)
        if (table[i] == value)
            return i;
    return -1;
}

} // namespace

// The codes are labels, not measures: 114 is the button pictured 1_1_4, and it stands before 112.
// They can be compared for equality but not for size. Entry i + 1 must stay in step with
// SizeImages[i].
const int CAD3DScheduleRound::pipe_sizes[32] = {0,  1,  114, 112, 2,  212, 3,  312, 4,  5, 6,
                                                8,  10, 12,  14,  16, 18,  20, 22,  24, 26, 28,
                                                30, 32, 34,  36,  38, 40,  42, 44,  46, 48};
const int CAD3DScheduleRound::pipe_schedules[12] = {0, 5, 10, 20, 30, 40, 60, 80, 100, 120, 140, 160};

CAD3DScheduleRound::CAD3DScheduleRound(QWidget *parent, KCutchartView *view_)
    : ZelItemsWidget(parent, QStringLiteral("CAD3DScheduleRound")), view(view_)
{
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
    using Labels = CAD3DScheduleLabels;
    Labels::caption(this, QStringLiteral("NOMINAL PIPE SIZE:"), 20, 10, 250, 20);
    for (int i = 0; i < 31; ++i) {
        auto *button = new KXButton(this, nullptr);
        // The picture comes from SizeImages[i], but the click will look up pipe_sizes[i + 1], so a
        // shift in either table would put the wrong picture on a size.
        const QString image = QStringLiteral("ucad/cad3d/pipe/pipe-%1in").arg(QLatin1String(SizeImages[i]));
        button->initXButton(ButtonWidth, ButtonHeight, image, image + QStringLiteral("-active"));
        // Eleven buttons fill a row: button 12 lands in column 1 of row 1, at x 80 and y 70. The
        // 31 buttons take three rows and end at y 150, above the schedule caption.
        putFlexWidget(button, 20 + (i % SizesPerRow) * ButtonWidth, 30 + (i / SizesPerRow) * 40,
                      ButtonWidth, ButtonHeight, false);
        size_buttons[i] = button;
    }
    Labels::caption(this, QStringLiteral("SCHEDULE:"), 20, 180, 180, 20);
    for (int i = 0; i < 11; ++i) {
        auto *button = new KXButton(this, nullptr);
        // Entry 0 means none and has no button, so button 4 shows pipe_schedules[5], the picture
        // pipe-sch40.
        const QString image = QStringLiteral("ucad/cad3d/pipe/pipe-sch%1").arg(pipe_schedules[i + 1]);
        button->initXButton(ButtonWidth, ButtonHeight, image, image + QStringLiteral("-active"));
        putFlexWidget(button, 20 + i * ButtonWidth, 200, ButtonWidth, ButtonHeight, false);
        schedule_buttons[i] = button;
    }
    Labels::caption(this, QStringLiteral("OUTSIDE DIAMETER (in):"), 20, 270);
    diameter_label = Labels::value(this, 200, 270);
    Labels::caption(this, QStringLiteral("WALL THICKNESS (in):"), 350, 270);
    wall_label = Labels::value(this, 530, 270);
    cut_labels.build(this);

    select_button = Labels::selectButton(this);
    if (auto *picker = qobject_cast<CAD3DSchedule *>(parent))
        connect(select_button, &QAbstractButton::pressed, picker, &CAD3DSchedule::selectedRoundPipe);

    // Ids are given explicitly because the slots use them as table indexes; QButtonGroup would
    // otherwise assign negative ones.
    for (int i = 0; i < 11; ++i)
        schedule_group.addButton(schedule_buttons[i], i + 1);
    for (int i = 0; i < 31; ++i)
        size_group.addButton(size_buttons[i], i + 1);
    connect(&schedule_group, &QButtonGroup::idClicked, this, &CAD3DScheduleRound::slotSchedule);
    connect(&size_group, &QButtonGroup::idClicked, this, &CAD3DScheduleRound::slotSize);
}

bool CAD3DScheduleRound::isSchedule(int schedule_, int nps)
{
    return findRow(schedule_, nps) != nullptr;
}

// An id outside the table counts as none.
void CAD3DScheduleRound::slotSize(int n)
{
    size_id = n;
    nps_code = n >= 0 && n < 32 ? pipe_sizes[n] : 0;
    // Compared by code rather than by id, so with code 0 no button is lit: none of the entries 1
    // to 31 is 0.
    for (int i = 0; i < 31; ++i)
        size_buttons[i]->setValue(pipe_sizes[i + 1] == nps_code ? 1 : 0, true);
    for (int i = 0; i < 11; ++i)
        schedule_buttons[i]->setVisible(isSchedule(pipe_schedules[i + 1], nps_code));
    // The schedule chosen earlier is kept across a size change. If the new size lacks it, the
    // diameter and wall labels go blank, and a later size that has it shows its values at once.
    calculateThickness(schedule, nps_code);
}

void CAD3DScheduleRound::slotSchedule(int n)
{
    // Returns before schedule_id and schedule change, so a press without a size leaves no trace in
    // the panel's state.
    if (nps_code == 0) {
        qDebug() << "Select Pipe Size first.";
        return;
    }
    for (int i = 0; i < 11; ++i)
        schedule_buttons[i]->setValue(i + 1 == n ? 1 : 0, true);
    schedule_id = n;
    schedule = n >= 0 && n < 12 ? pipe_schedules[n] : 0;
    if (isSchedule(schedule, nps_code))
        calculateThickness(schedule, nps_code);
    else
        slotSize(0);
}

void CAD3DScheduleRound::calculateThickness(int schedule_, int nps)
{
    // On a miss only the two labels are emptied; outside_diameter, wall and the settings keep the
    // values of the last row found.
    const PipeScheduleRow *row = findRow(schedule_, nps);
    if (!row) {
        diameter_label->clear();
        wall_label->clear();
        return;
    }
    outside_diameter = row->outside_diameter;
    wall = row->wall;
    // The table is in millimetres and the labels in inches: 114.3 becomes 4.5 and 6.02 becomes
    // 0.237, at three significant digits.
    diameter_label->setText(QString::number(outside_diameter / MillimetresPerInch, 'g', 3));
    wall_label->setText(QString::number(wall / MillimetresPerInch, 'g', 3));
    // Without an inch display the method ends here, so the pair is shown but not written to the
    // settings that showEvent restores from.
    if (!zelcnc || !zelcnc->inchDisplay())
        return;
    cad3d_settings_t &settings = cad3d_settings;
    cutchart_thickness = getCutchartGauge(wall);
    settings.pipe_shape_cutchart_thickness = cutchart_thickness;
    double speed = 0.0;
    double height = 0.0;
    cut_labels.show(view, cutchart_thickness, 4, speed, height);
    // The current and the thickness are read back from the label texts, so these lines must follow
    // show. The thickness written above is thereby replaced by the text on the label.
    settings.tube_cutchart_current = cut_labels.current->text();
    settings.round_shape_sch = schedule_;
    settings.pipe_shape_cutchart_thickness = cut_labels.thickness->text();
    settings.round_shape_size = nps;
}

void CAD3DScheduleRound::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    // The size is replayed before the schedule because slotSchedule returns early while nps_code
    // is 0. A stored value not in its table skips that step.
    const int size = indexOf(pipe_sizes, cad3d_settings.round_shape_size);
    if (size >= 0)
        slotSize(size);
    const int sch = indexOf(pipe_schedules, cad3d_settings.round_shape_sch);
    if (sch >= 0)
        slotSchedule(sch);
}
