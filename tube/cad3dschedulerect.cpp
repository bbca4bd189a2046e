/*
 * Turns a row change in either list into one row of g_aisc_tubes: the two selected texts are
 * matched against the table, and takeRow shows the row found and copies it into cad3d_settings. A
 * size change refills the thickness list first, so the signals of one list can set off work on the
 * other. The settings carry the choice from one showing to the next. The constructor fills the
 * size list, so g_aisc_tubes must hold its rows by then unless fillSizeList is called again.
 */
#include <tube/cad3dschedulerect.h>

#include <core/tubesettings.h>
#include <screen/klistwidget.h>
#include <screen/ksvgbutton.h>
#include <tube/cad3dschedule.h>
#include <tube/model/aisctube_t.h>

#include <QDebug>
#include <QLabel>
#include <QListWidget>

namespace
{

// Size code (the two outer sizes' digits), wall code (thousandths of an inch), wall (inches).
struct PipeRect {
    int size;
    int thickness;
    double wall;
};

// The wall is the wall code divided by 1000, as in 188 and 0.188, so the two must be kept in step.
// The static_assert below fixes the row count and has to change with the table.
constexpr PipeRect PipesRect[] = {
    {11, 62, 0.062},  {11, 83, 0.083},  {11, 120, 0.12},  {12, 65, 0.065},  {12, 83, 0.083},
    {12, 120, 0.12},  {12, 188, 0.188}, {12, 250, 0.25},  {22, 65, 0.065},  {22, 83, 0.083},
    {22, 120, 0.12},  {22, 188, 0.188}, {22, 250, 0.25},  {24, 83, 0.083},  {24, 120, 0.12},
    {24, 188, 0.188}, {24, 250, 0.25},  {24, 313, 0.313}, {33, 83, 0.083},  {33, 120, 0.12},
    {33, 188, 0.188}, {33, 250, 0.25},  {33, 313, 0.313}, {44, 83, 0.083},  {44, 120, 0.12},
    {44, 188, 0.188}, {44, 250, 0.25},  {44, 375, 0.375}, {44, 500, 0.5},   {48, 120, 0.12},
    {48, 188, 0.188}, {48, 250, 0.25},  {48, 375, 0.375}, {48, 500, 0.5},   {48, 625, 0.625},
    {66, 120, 0.12},  {66, 188, 0.188}, {66, 250, 0.25},  {66, 375, 0.375}, {66, 500, 0.5},
    {88, 120, 0.12},  {88, 188, 0.188}, {88, 250, 0.25},  {88, 375, 0.375}, {88, 500, 0.5},
    {88, 625, 0.625}};
static_assert(sizeof(PipesRect) / sizeof(PipesRect[0]) == 46, "46 rows");

} // namespace

CAD3DScheduleRect::CAD3DScheduleRect(QWidget *parent, KCutchartView *view)
    : ZelItemsWidget(parent, QStringLiteral("CAD3DScheduleRect")), cutchartView(view)
{
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
    using Labels = CAD3DScheduleLabels;
    Labels::caption(this, QStringLiteral("TUBE SIZE:"), 20, 10);
    size_list = new KListWidget(this);
    QFont big = size_list->font();
    big.setFamily(QStringLiteral("Titillium Web"));
    big.setWeight(75);
    big.setPixelSize(32);
    size_list->setFont(big);
    putFlexWidget(size_list, 200, 10, 180, 230, false);
    Labels::caption(this, QStringLiteral("THICKNESS:"), 380, 10, 140, 20, true);
    thickness_list = new QListWidget(this);
    putFlexWidget(thickness_list, 530, 10, 150, 230, false);
    Labels::caption(this, QStringLiteral("WIDTH (in):"), 20, 270);
    width_label = Labels::value(this, 200, 270);
    Labels::caption(this, QStringLiteral("THICKNESS (in):"), 350, 270);
    wall_label = Labels::value(this, 530, 270);
    cut_labels.build(this);
    select_button = Labels::selectButton(this);
    // With a parent of another class the cast gives null and the button is left unconnected here.
    if (auto *picker = qobject_cast<CAD3DSchedule *>(parent))
        connect(select_button, &QAbstractButton::pressed, picker, &CAD3DSchedule::selectedTube);
    // Filled before the connects below, so that filling the list runs neither slot and writes no
    // settings.
    fillSizeList();
    connect(size_list, &QListWidget::currentRowChanged, this, &CAD3DScheduleRect::tubeSizeChanged);
    connect(thickness_list, &QListWidget::currentRowChanged, this,
            &CAD3DScheduleRect::tubeThicknessChanged);
}

void CAD3DScheduleRect::fillSizeList()
{
    size_names.clear();
    // Only neighbouring rows are compared, so the table must keep the rows of a size together:
    // nominals A, A, B give A, B, but A, B, A would list A twice.
    for (int i = 0; i < g_aisc_tubes.size(); ++i)
        if (i == 0 || g_aisc_tubes.at(i).nominal != g_aisc_tubes.at(i - 1).nominal)
            size_names << g_aisc_tubes.at(i).nominal;
    size_list->clear();
    size_list->addItems(size_names);
}

void CAD3DScheduleRect::fillThicknessList(QString size)
{
    thickness_names.clear();
    for (const AiscTube_t &tube : qAsConst(g_aisc_tubes))
        if (tube.nominal == size)
            thickness_names << tube.gauge;
    thickness_list->clear();
    thickness_list->addItems(thickness_names);
}

// An empty list has no row 0 to choose: nothing matches then.
int CAD3DScheduleRect::getTubeIdx()
{
    if (!thickness_list->currentItem()) {
        if (thickness_list->count() == 0)
            return -1;
        // Choosing a row emits currentRowChanged, so once the slots are connected
        // tubeThicknessChanged enters getTubeIdx again from here. That inner call finds a current
        // item and does not choose again, which ends the recursion.
        thickness_list->setCurrentRow(0);
    }
    const QString thickness = thickness_list->currentItem()->text();
    if (!size_list->currentItem()) {
        if (size_list->count() == 0)
            return -1;
        size_list->setCurrentRow(0);
    }
    const QString size = size_list->currentItem()->text();
    // Both texts must match exactly, and the first matching row wins. A miss returns -1 and leaves
    // chosen_row as it was.
    for (int i = 0; i < g_aisc_tubes.size(); ++i) {
        const AiscTube_t &tube = g_aisc_tubes.at(i);
        if (tube.nominal == size && tube.gauge == thickness) {
            chosen_row = i;
            return i;
        }
    }
    return -1;
}

bool CAD3DScheduleRect::isThickness(int thicknessCode, int sizeCode)
{
    // Both arguments are plain ints, so a swapped call still compiles: (120, 11) finds a row, (11,
    // 120) does not.
    for (const PipeRect &row : PipesRect)
        if (row.thickness == thicknessCode && row.size == sizeCode)
            return true;
    return false;
}

void CAD3DScheduleRect::calculateThickness(double thickness)
{
    cut_thickness = cut_labels.lookUp(cutchartView, thickness, 4, cutchart_thickness,
                                      cad3d_settings.tube_shape_cutchart_thickness, nullptr);
}

void CAD3DScheduleRect::tubeSizeChanged(int n)
{
    // QListWidget reports -1 when it loses its current row, which must not index size_names.
    if (n < 0 || n >= size_names.size())
        return;
    for (int i = 0; i < size_list->count(); ++i) {
        QListWidgetItem *item = size_list->item(i);
        QFont font = item->font();
        font.setPointSize(i == n ? 20 : 16);
        font.setWeight(i == n ? 75 : 50);
        item->setFont(font);
    }
    const QString size = size_names.at(n);
    // Copied before the list is refilled, because a row change in thickness_list reaches takeRow,
    // which overwrites this setting.
    const QString wanted = cad3d_settings.tube_shape_cutchart_thickness;
    fillThicknessList(size);
    if (thickness_list->count() > 0) {
        // A gauge the new size lacks gives -1 from indexOf and falls back to row 0 below.
        int row = wanted.isEmpty() ? 0 : thickness_names.indexOf(wanted);
        thickness_list->setCurrentRow(row < 0 ? 0 : row);
    }
    // getTubeIdx reads the size from the list's current item, not from n, so a direct caller must
    // select row n first, as showEvent does.
    takeRow(getTubeIdx());
}

void CAD3DScheduleRect::tubeThicknessChanged(int)
{
    takeRow(getTubeIdx());
}

void CAD3DScheduleRect::takeRow(int row)
{
    if (row < 0 || row >= g_aisc_tubes.size())
        return;
    chosen_row = row;
    const AiscTube_t &tube = g_aisc_tubes.at(row);
    // Three significant digits are for display only: a wall of 0.1875 shows as 0.188, while the
    // settings below get the full value.
    width_label->setText(QString::number(tube.width, 'g', 3));
    wall_label->setText(QString::number(tube.wall, 'g', 3));
    calculateThickness(tube.wall);
    cad3d_settings_t &settings = cad3d_settings;
    settings.rect_shape_thickness = tube.wall;
    settings.rect_shape_sizea = tube.width;
    settings.rect_shape_sizeb = tube.height;
    settings.rect_shape_size_idx = row;
    settings.profile_size_a = tube.width;
    settings.profile_size_b = tube.height;
    // Assigned after calculateThickness, which is handed the same setting, so the row's own gauge
    // is what remains for tubeSizeChanged to look up.
    settings.tube_shape_cutchart_thickness = tube.gauge;
}

void CAD3DScheduleRect::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    const int row = cad3d_settings.rect_shape_size_idx;
    if (row < 0 || row >= g_aisc_tubes.size()) {
        qDebug() << "TUBE==SHOW::" << row << "outside the tube table of" << g_aisc_tubes.size();
        return;
    }
    chosen_row = row;
    const AiscTube_t &tube = g_aisc_tubes.at(row);
    qDebug() << "TUBE==SHOW::" << row << tube.nominal << size_names.size() << "th" << tube.gauge
             << cad3d_settings.tube_shape_cutchart_thickness;
    if (size_names.isEmpty())
        return;
    // The stored row supplies only the size here; the wall comes back through the stored gauge in
    // tubeSizeChanged. A name not in the list counts as row 0.
    const int r = qMax(0, size_names.indexOf(tube.nominal));
    size_list->setCurrentRow(r);
    qDebug() << "TUBE==SHOW::NN" << r;
    // setCurrentRow emits nothing when the row is already current, so this call makes sure the
    // walls and labels are rebuilt at each showing.
    tubeSizeChanged(r);
}
