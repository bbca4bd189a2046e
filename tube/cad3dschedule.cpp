/*
 * Lets the user browse profiles, one panel per shape, and applies the size chosen there. A shape
 * button merely switches the visible panel. The selected...() slots do the applying: they take the
 * size from a panel or the settings, pass it to the property editor, look up a cutting chart for
 * the thickness, record the choice in the shared cad3d_settings and emit a size signal last.
 * profile_type holds the shape last selected, and showEvent() reopens the window on it.
 */
#include <tube/cad3dschedule.h>
#include <tube/tubeshared.h>

#include <core/tubesettings.h>
#include <core/zelcncbase.h>
#include <machine/ccutprocessdata.h>
#include <screen/kxbutton.h>
#include <tube/cad3dproperties.h>
#include <tube/cad3dscheduleangle.h>
#include <tube/cad3dschedulec.h>
#include <tube/cad3dscheduleh.h>
#include <tube/cad3dschedulerect.h>
#include <tube/cad3dscheduleround.h>
#include <tube/model/aiscangle_t.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/usecutchart.h>

#include <QDebug>

namespace
{

constexpr int ButtonSide = 32;
constexpr int ButtonY = 30;
constexpr int PanelWidth = 700;
constexpr int PanelHeight = 400;

} // namespace

CAD3DSchedule::CAD3DSchedule(QWidget *parent, Cad3DProperties *properties_,
                             KCutchartView *cutchart_)
    : ZelItemsWidget(parent, static_cast<KXmlItem *>(nullptr)), cutchart(cutchart_),
      properties(properties_)
{
    baseWidth = 750;
    baseHeight = 500;
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile-settings"));

    struct Button {
        KXButton **button;
        const char *image;
        int x;
        void (CAD3DSchedule::*slot)();
    };
    // Ties each button member to its picture, position and slot; the loop stores the new button
    // through the member's address. It has to run before the `placed` table is built, because that
    // table copies the button pointers.
    const Button buttons[] = {
        {&round_button, "ucad/cad3d/tube-round", 20, &CAD3DSchedule::tubeRoundPressed},
        {&rect_button, "ucad/cad3d/tube-rect", 60, &CAD3DSchedule::tubeRectPressed},
        {&oval_button, "ucad/cad3d/tube-oval", 100, &CAD3DSchedule::tubeOvalPressed},
        {&c_button, "ucad/cad3d/tube-c", 140, &CAD3DSchedule::tubeCPressed},
        {&angle_button, "ucad/cad3d/tube-angle", 180, &CAD3DSchedule::tubeAnglePressed},
        {&t_button, "ucad/cad3d/tube-t", 220, &CAD3DSchedule::tubeTPressed},
        {&i_button, "ucad/cad3d/tube-i", 260, &CAD3DSchedule::tubeIPressed}};
    for (const Button &b : buttons) {
        auto *button = new KXButton(this, nullptr);
        const QString image = QLatin1String(b.image);
        button->initXButton(ButtonSide, ButtonSide, image, image + QStringLiteral("-active"));
        putFlexWidget(button, b.x, ButtonY, ButtonSide, ButtonSide, false);
        // Bound to the press, so the panel changes before the mouse button is released.
        connect(button, &QAbstractButton::pressed, this, b.slot);
        *b.button = button;
    }

    h_panel = new CAD3DScheduleH(this, cutchart);
    t_panel = new ZelItemsWidget(this, QStringLiteral("CAD3DScheduleT"));
    c_panel = new CAD3DScheduleC(this, cutchart);
    angle_panel = new CAD3DScheduleAngle(this, cutchart);
    round_panel = new CAD3DScheduleRound(this, cutchart);
    rect_panel = new CAD3DScheduleRect(this, cutchart);
    oval_panel = new ZelItemsWidget(this, QStringLiteral("CAD3DScheduleOval"));
    t_panel->setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
    oval_panel->setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));

    // The panels nearly coincide, each shifted by 2 from the one before, so showPanel() has to
    // keep all but one hidden. The last one ends at 32 + 700 = 732 and 87 + 400 = 487, within the
    // base size of 750 by 500.
    const struct {
        ZelItemsWidget *panel;
        KXButton *owner;
        int x;
        int y;
    } placed[] = {{round_panel, round_button, 20, 75}, {rect_panel, rect_button, 22, 77},
                  {oval_panel, oval_button, 24, 79},   {c_panel, c_button, 26, 81},
                  {angle_panel, angle_button, 28, 83}, {t_panel, t_button, 30, 85},
                  {h_panel, i_button, 32, 87}};
    for (const auto &p : placed) {
        p.panel->indicatorButton = p.owner;
        p.panel->baseWidth = PanelWidth;
        p.panel->baseHeight = PanelHeight;
        putFlexWidget(p.panel, p.x, p.y, PanelWidth, PanelHeight, true);
    }
    // Makes the first show open on the shape saved in the settings.
    profile_type = cad3d_settings.shape_type;
}

int CAD3DSchedule::getRoundSchedule() const
{
    // A missing panel gives 0, the same answer as an id of 0.
    return round_panel ? round_panel->schedule_id : 0;
}

int CAD3DSchedule::getRoundNPS() const
{
    return round_panel ? round_panel->size_id : 0;
}

QString CAD3DSchedule::getRoundCutchartThickness() const
{
    return round_panel ? round_panel->cutchart_thickness : QString();
}

// Leaves at most one panel visible; a null argument hides them all. A new panel has to be added to
// this list, or it would stay on screen together with the others.
void CAD3DSchedule::showPanel(QWidget *panel)
{
    QWidget *const all[] = {h_panel,     t_panel,    c_panel,   angle_panel,
                            round_panel, rect_panel, oval_panel};
    for (QWidget *other : all)
        if (other && other != panel)
            other->hide();
    if (panel) {
        panel->show();
        panel->raise();
    }
}

// The panel base's show handling (which would show every placed widget) does not run: the
// profile type chooses the one panel.
void CAD3DSchedule::showEvent(QShowEvent *)
{
    // Hiding everything first means that an unknown profile type leaves no panel open, instead of
    // the one from the previous show.
    showPanel(nullptr);
    qDebug() << "CAD3DSchedule::showEvent()" << profile_type;
    switch (profile_type) {
    case 0:
        tubeRoundPressed();
        break;
    case 1:
        tubeRectPressed();
        break;
    case 2:
        tubeOvalPressed();
        break;
    case 3:
        tubeCPressed();
        break;
    case 4:
        tubeAnglePressed();
        break;
    case 5:
        tubeTPressed();
        break;
    case 6:
    // Types 6 and 7 share this panel; selectedHBeam() itself stores 6.
    case 7:
        tubeIPressed();
        break;
    default:
        qDebug() << "CAD3DSchedule::show_Event()::UNKNOWN_TYPE::" << profile_type;
        break;
    }
}

// Browsing does not touch profile_type, so a press without a selection is forgotten and the next
// show returns to the earlier shape. This slot and tubeRectPressed() set the round and rectangular
// buttons as a pair.
void CAD3DSchedule::tubeRoundPressed()
{
    showPanel(round_panel);
    round_button->setValue(1, true);
    rect_button->setValue(0, true);
}

void CAD3DSchedule::tubeRectPressed()
{
    showPanel(rect_panel);
    round_button->setValue(0, true);
    rect_button->setValue(1, true);
}

void CAD3DSchedule::tubeOvalPressed()
{
    showPanel(oval_panel);
}

void CAD3DSchedule::tubeCPressed()
{
    showPanel(c_panel);
}

void CAD3DSchedule::tubeAnglePressed()
{
    showPanel(angle_panel);
}

void CAD3DSchedule::tubeIPressed()
{
    showPanel(h_panel);
}

void CAD3DSchedule::tubeTPressed()
{
    showPanel(t_panel);
}

// Takes the last of the modes found for the thickness and returns how many there were; with 0
// found, useCutchart() is not called. The pointer handed over leads into a local vector, so it is
// valid only during that call.
int CAD3DSchedule::applyCutchart(const QString &thickness)
{
    const std::vector<CCutprocessData> modes = tubeCutModes(thickness);
    if (!modes.empty())
        useCutchart(&modes.back());
    return int(modes.size());
}

void CAD3DSchedule::selectedRoundPipe()
{
    profile_type = 0;
    cad3d_settings_t &settings = cad3d_settings;
    double diameter = round_panel ? round_panel->outside_diameter : 0.0;
    double wall = round_panel ? round_panel->wall : 0.0;
    // Sizes go on in display units: with an inch display, 50.8 mm becomes 2. Only the local copies
    // are converted, so the panel's figures stay in millimetres.
    if (zelcnc && zelcnc->inchDisplay()) {
        diameter /= MillimetresPerInch;
        wall /= MillimetresPerInch;
    }
    if (properties)
        properties->updateTubeRound(diameter, wall);
    const QString gauge = getRoundCutchartThickness();
    settings.chartthickness = gauge;
    // This log statement also does work: its applyCutchart() call puts the chart in use, so the
    // call has to stay even if the logging goes.
    qDebug() << "(*R)(Round)TempModes::" << applyCutchart(gauge);
    // A round tube has a single outer size, so both profile sizes carry the diameter.
    settings.profile_size_a = diameter;
    settings.profile_size_b = diameter;
    settings.shape_type = 0;
    emit updateSizeRound(diameter, wall);
}

// No tube chosen yet (fresh settings, no tube table): there is no size to apply, and a tube
// of no width, height or wall is not taken.
void CAD3DSchedule::selectedTube()
{
    // Set before the size check, so the window reopens on the rectangular panel even when no size
    // was taken, while settings.shape_type keeps the earlier profile.
    profile_type = 1;
    cad3d_settings_t &settings = cad3d_settings;
    const double width = settings.rect_shape_sizea;
    const double height = settings.rect_shape_sizeb;
    const double wall = settings.rect_shape_thickness;
    // The negated form also turns NaN away, since NaN fails each of the comparisons.
    if (!(width > 0.0 && height > 0.0 && wall > 0.0))
        return;
    settings.profile_size_a = width;
    settings.profile_size_b = height;
    if (properties)
        properties->updateTubeRect(width, height, wall);
    qDebug() << "SELECTED_RECT_TUBE==" << wall << width << height
             << settings.tube_shape_cutchart_thickness;
    applyCutchart(settings.tube_shape_cutchart_thickness);
    settings.shape_type = 1;
    emit updateSizeRect();
}

void CAD3DSchedule::selectedCBeam()
{
    profile_type = 3;
    const int row = c_panel ? c_panel->chosen_row : -1;
    // Stops on a missing panel, a negative row or a row beyond the table before any setting is
    // changed.
    if (row < 0 || row >= g_aisc_channels.size())
        return;
    cad3d_settings_t &settings = cad3d_settings;
    const AiscChannel_t &channel = g_aisc_channels.at(row);
    settings.c_shape_size_idx = row;
    settings.c_shape_size_web = channel.d;
    settings.c_shape_size_flange = channel.bf;
    settings.profile_size_a = channel.d;
    settings.profile_size_b = channel.bf;
    // The editor gets d as the width, bf as the height and tf as the thickness. The 3 is both the
    // C picture's position in the editor and the case for which showEvent() opens the C panel, so
    // these numbers have to stay in step.
    if (properties)
        properties->updateACHBeam(3, channel.d, channel.bf, channel.tf);
    settings.chartthickness = settings.c_shape_cutchart_thickness;
    applyCutchart(settings.c_shape_cutchart_thickness);
    settings.shape_type = 3;
    emit updateSizeACH(3, settings.c_shape_size_web, settings.c_shape_size_flange, channel.tf);
}

void CAD3DSchedule::selectedABeam()
{
    profile_type = 4;
    const int row = angle_panel ? angle_panel->getAngleIdx() : -1;
    if (row < 0 || row >= g_aisc_angles.size())
        return;
    cad3d_settings_t &settings = cad3d_settings;
    const AiscAngle_t &angle = g_aisc_angles.at(row);
    settings.a_shape_size_idx = row;
    settings.a_shape_leg_long = angle.leg_long;
    settings.a_shape_leg_short = angle.leg_short;
    settings.a_shape_thickness = angle.thickness;
    // The long leg takes the place of the width and the short leg that of the height, here as well
    // as in the editor and the signal: legs of 4 and 3 give profile sizes 4 and 3.
    settings.profile_size_a = angle.leg_long;
    settings.profile_size_b = angle.leg_short;
    if (properties)
        properties->updateACHBeam(4, angle.leg_long, angle.leg_short, angle.thickness);
    settings.chartthickness = settings.a_shape_cutchart_thickness;
    applyCutchart(settings.a_shape_cutchart_thickness);
    settings.shape_type = 4;
    // Emitted last, when the editor and the settings already describe the new angle and the chart
    // lookup is done.
    emit updateSizeACH(4, settings.a_shape_leg_long, settings.a_shape_leg_short, angle.thickness);
}

// With no W-shape row chosen (or an empty table) nothing is taken: there is no size to apply.
void CAD3DSchedule::selectedHBeam()
{
    profile_type = 6;
    const int row = h_panel ? h_panel->getHIdx() : -1;
    if (row < 0 || row >= g_aisc_w_shapes.size())
        return;
    cad3d_settings_t &settings = cad3d_settings;
    const AiscW_t &shape = g_aisc_w_shapes.at(row);
    settings.h_shape_size_idx = row;
    settings.h_shape_size_web = shape.d;
    settings.h_shape_size_flange = shape.bf;
    // Both thicknesses are kept in the settings, but the editor and the signal take a single one
    // and get tw, whereas selectedCBeam() hands on tf.
    settings.h_shape_web_thickness = shape.tw;
    settings.h_shape_flange_thickness = shape.tf;
    settings.profile_size_a = shape.d;
    settings.profile_size_b = shape.bf;
    if (properties)
        properties->updateACHBeam(6, shape.d, shape.bf, shape.tw);
    settings.chartthickness = settings.h_shape_cutchart_thickness;
    applyCutchart(settings.h_shape_cutchart_thickness);
    // The constructor reads this back as its starting profile_type, so a window built later opens
    // on the same panel.
    settings.shape_type = 6;
    emit updateSizeACH(6, settings.h_shape_size_web, settings.h_shape_size_flange, shape.tw);
}
