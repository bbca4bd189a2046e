/*
 * Moves the cutting parameters between cad3d_settings and the page's displays, driven by two
 * tables joined by key: places lays the displays out, rows ties the editable ones to record
 * fields. refreshSettings writes the record out and remembers each text shown; settingsChanged
 * reads the texts back and takes only those that differ from the remembered ones. The buttons
 * bypass the tables and write their fields at once. Work that depends on the tube is asked for
 * through refreshTube.
 */
#include <tube/cad3dsettings.h>

#include <core/kxmlitem.h>
#include <core/tubesettings.h>
#include <screen/klabel.h>
#include <screen/kxbutton.h>
#include <tube/model/tubelogging.h>

#include <QAbstractButton>
#include <QFont>
#include <QLocale>

#include <cmath>

namespace
{

// The editable rows in the order an edit reads them back.
enum class Change { Store, Refresh, ExtraCut };

// One editable field. Its key must also stand in places, because the loops over rows use the
// display found by that key without a null test.
struct Row {
    const char *key;
    // A pointer to member lets one loop reach every field as s.*row.field, with no code per
    // parameter.
    double cad3d_settings_t::*field;
    // The value a text that is no number gives.
    double fallback;
    // Store only writes the value. Refresh writes it and asks for a tube refresh if it moved by
    // more than RefreshStep. ExtraCut writes a number only when it moved that far, and then asks
    // for the refresh too.
    Change change;
    // The minimum must not exceed the maximum, as qBound requires. The fallback passes through the
    // same bounds as a typed value.
    double minimum;
    double maximum;
};

// Infinite on the usual floating-point formats, so qBound between -NoLimit and NoLimit returns a
// finite value unchanged.
constexpr double NoLimit = HUGE_VAL;
// The smallest change that asks for a tube refresh.
constexpr double RefreshStep = 0.0001;

const Row rows[] = {
    {"cutspeed", &cad3d_settings_t::cutspeed, 0.0, Change::Store, -NoLimit, NoLimit},
    {"cutheight", &cad3d_settings_t::cutheight, 0.0, Change::Refresh, -NoLimit, NoLimit},
    {"kerfoffset", &cad3d_settings_t::kerfoffset, 0.0, Change::Refresh, -NoLimit, NoLimit},
    {"kerfoffset_out", &cad3d_settings_t::kerfoffset_out, 0.0005, Change::Refresh, 0.0004,
     NoLimit},
    {"pierce_height", &cad3d_settings_t::pierce_height, 0.0, Change::Store, -NoLimit, NoLimit},
    {"pierce_time", &cad3d_settings_t::pierce_time, 0.0, Change::Store, -NoLimit, NoLimit},
    {"lead_size", &cad3d_settings_t::lead_size, 0.4, Change::Refresh, -NoLimit, NoLimit},
    {"lift_height", &cad3d_settings_t::lift_height, 1.0, Change::Store, -NoLimit, NoLimit},
    {"corner_speed", &cad3d_settings_t::corner_speed, 400.0, Change::Store, -NoLimit, NoLimit},
    {"extra_cut", &cad3d_settings_t::extra_cut, 0.0, Change::ExtraCut, -NoLimit, NoLimit},
    {"extra_cut_creep_speed", &cad3d_settings_t::extra_cut_creep_speed, 30.0, Change::Store,
     10.0, 100.0},
    {"h_web_angle", &cad3d_settings_t::h_web_angle, 35.0, Change::Store, 35.0, 45.0},
    {"h_web_ramp_up", &cad3d_settings_t::h_web_ramp_up, 0.08, Change::Store, -NoLimit, NoLimit},
    {"probing_offset", &cad3d_settings_t::probing_offset, 0.0, Change::Store, -NoLimit, NoLimit},
};

// Every numeric display from the top, with its format.
struct Place {
    const char *key;
    // "bdisplay" makes the display editable and connects it to settingsChanged; "label" leaves it
    // for showing only.
    const char *type;
    const char *format;
    // Rows are 25 apart and displays 22 high, which leaves a gap of 3.
    int y;
};

const Place places[] = {
    {"chartthickness", "label", "%d", 50},       {"current", "label", "%d", 75},
    {"cutspeed", "bdisplay", "%d", 100},         {"cutheight", "bdisplay", "%d", 125},
    {"kerfoffset", "bdisplay", "%d", 150},       {"kerfoffset_out", "bdisplay", "%1.3f", 175},
    {"pierce_height", "bdisplay", "%d", 200},    {"pierce_time", "bdisplay", "%d", 225},
    {"lift_height", "bdisplay", "%d", 250},      {"lead_size", "bdisplay", "%d", 275},
    {"probing_offset", "bdisplay", "%d", 300},   {"extra_cut", "bdisplay", "%d", 325},
    {"extra_cut_creep_speed", "bdisplay", "%d", 350}, {"h_web_angle", "bdisplay", "%d", 375},
    {"h_web_ramp_up", "bdisplay", "%d", 400},    {"corner_speed", "bdisplay", "%d", 425},
};

constexpr int DisplayX = 180;

// 1 when the value is 2, else 0: the pipe-rotation and chuck buttons.
double secondSide(int value)
{
    return value == 2 ? 1.0 : 0.0;
}

} // namespace

CAD3DSettings::CAD3DSettings(QWidget *parent) : ZelItemsWidget(parent)
{
    baseWidth = 300;
    baseHeight = 728;
    setBgSkin(QStringLiteral("ucad/cad3d/skin-project-settings"));

    customModeButton = addButton(QStringLiteral("on-off/off1"), QStringLiteral("on-off/on1"), 25,
                                 40, 20, &CAD3DSettings::toggleCustomMode);
    for (const Place &place : places)
        addDisplay(QLatin1String(place.key), QLatin1String(place.type),
                   QLatin1String(place.format), place.y);
    pipeRotationButton = addButton(QStringLiteral("ucad/cad3d/pipe-rotation-x"),
                                   QStringLiteral("ucad/cad3d/pipe-rotation-y"), 585, 60, 21,
                                   &CAD3DSettings::slotPipeRotation);
    chuckPositionButton = addButton(QStringLiteral("ucad/cad3d/chuck-right"),
                                    QStringLiteral("ucad/cad3d/chuck-left"), 610, 60, 21,
                                    &CAD3DSettings::slotChuckPosition);
    axisBButton = addButton(QStringLiteral("ucad/cad3d/disabled"),
                            QStringLiteral("ucad/cad3d/enabled"), 635, 60, 21,
                            &CAD3DSettings::slotAxisB);
}

CAD3DSettings::~CAD3DSettings()
{
    // The displays go before the items they were made on.
    qDeleteAll(displays);
    displays.clear();
    qDeleteAll(m_items);
}

KXmlItem *CAD3DSettings::makeBItem(const QString &type, const QString &format)
{
    auto *item = new KXmlItem(KXmlItem::cfg_doublespinbox);
    item->setAttribute(QStringLiteral("type"), type);
    item->setAttribute(QStringLiteral("format"), format);
    item->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
    // The page owns the item from here on and frees it in the destructor, so a caller must not
    // delete it, and a display made on it must be gone by then.
    m_items.append(item);
    return item;
}

KLabel *CAD3DSettings::addDisplay(const QString &key, const QString &type, const QString &format,
                                  int y)
{
    auto *display = new KLabel(this, makeBItem(type, format));
    display->setType(type);
    display->parseFormat(format);
    QFont font = display->font();
    font.setFamily(QStringLiteral("Titillium Web"));
    font.setWeight(75);
    font.setPixelSize(16);
    display->setFont(font);
    display->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    display->setAutoFillBackground(true);
    display->setBCodeColor(QStringLiteral("##b-display"));
    const bool editable = type == QLatin1String("bdisplay");
    display->setFCodeColor(editable ? QStringLiteral("##f-display") : QStringLiteral("##f-label"));
    // Only editable displays report edits; the chart thickness and the current are written by
    // refreshSettings alone.
    if (editable)
        connect(display, &KLabel::dataChanged, this, &CAD3DSettings::settingsChanged);
    putFlexWidget(display, DisplayX, y, 100, 22, false);
    // Keys must be unique: a second display under the same key would replace the first in the map,
    // and the destructor would then free the first one's item before Qt deleted the display.
    displays.insert(key, display);
    return display;
}

KXButton *CAD3DSettings::addButton(const QString &off, const QString &on, int y, int width,
                                   int height, void (CAD3DSettings::*pressed)())
{
    auto *button = new KXButton(this, nullptr);
    button->initXButton(width, height, off, on);
    putFlexWidget(button, DisplayX, y, width, height, false);
    // The slot arrives as a member pointer, so all four buttons share this code and each slot must
    // take no arguments.
    connect(button, &QAbstractButton::pressed, this, pressed);
    return button;
}

void CAD3DSettings::showNumber(const QString &key, double value)
{
    // value() gives null for an unknown key, so the key must be one that places created.
    KLabel *display = displays.value(key);
    display->setValue(value);
    // The text is kept after the display has formatted it, not the number. A record value of 1.6
    // shown as 2 thus counts as unedited while the display still says 2, and the record keeps 1.6.
    m_shown.insert(key, display->text());
}

void CAD3DSettings::refreshSettings()
{
    cad3d_settings_t &s = cad3d_settings;
    // The clamp changes the record itself, not just the display: a stored angle of 50 becomes 45
    // as soon as the page is shown.
    s.h_web_angle = qBound(35.0, s.h_web_angle, 45.0);
    KLabel *chart = displays.value(QStringLiteral("chartthickness"));
    chart->setKText(s.chartthickness);
    m_shown.insert(QStringLiteral("chartthickness"), chart->text());
    showNumber(QStringLiteral("current"), s.current);
    for (const Row &row : rows)
        showNumber(QLatin1String(row.key), s.*row.field);
    pipeRotationButton->setValue(secondSide(s.tube_pipe_orientation), true);
    chuckPositionButton->setValue(secondSide(s.tube_chuck_position), true);
    axisBButton->setValue(s.AxisB, true);
    customModeButton->setValue(s.custom_mode, true);
}

void CAD3DSettings::settingsChanged()
{
    qCDebug(lcTube) << "CAD3DSettings::settingsChanged()"
                    << displays.value(QStringLiteral("cutspeed"))->text()
                    << displays.value(QStringLiteral("cutheight"))->text();
    cad3d_settings_t &s = cad3d_settings;
    bool refresh = false;
    // An edit in one display runs through all the rows, since the signal does not say which one
    // changed.
    for (const Row &row : rows) {
        const QString key = QLatin1String(row.key);
        KLabel *display = displays.value(key);
        const QString text = display->text();
        double &field = s.*row.field;
        // A display the operator did not edit keeps the record's value.
        if (m_shown.contains(key) && text == m_shown.value(key))
            continue;
        bool ok = false;
        // The C locale fixes the decimal point as a dot whatever the system's language. The finite
        // test below keeps infinity and NaN out of the record even where the parse succeeds.
        double value = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok || !std::isfinite(value)) {
            if (row.change == Change::ExtraCut) {
                // For extra_cut, text that is no number means 0; the row's fallback is not used
                // and no refresh is asked for.
                field = 0.0;
                continue;
            }
            value = row.fallback;
        }
        // A kerfoffset_out typed as 0.0001 is raised to 0.0004, and a creep speed of 5 to 10.
        const double bounded = qBound(row.minimum, value, row.maximum);
        // Must be worked out before field is assigned, because field refers to the record and
        // would then equal bounded. A move from 0.5 to 0.50005 is below the step and does not
        // count.
        const bool changed = std::fabs(bounded - field) > RefreshStep;
        if (row.change == Change::ExtraCut) {
            if (changed) {
                field = bounded;
                refresh = true;
            }
            continue;
        }
        if (row.change == Change::Refresh && changed)
            refresh = true;
        field = bounded;
        // Only the web angle is written back into its display at once, so 50 turns into 45 on
        // screen. Other clamped rows show the record's value at the next refreshSettings.
        if (bounded != value && key == QLatin1String("h_web_angle"))
            showNumber(key, bounded);
    }
    // Emitted once after the loop, so a listener finds all the rows stored and gets one signal
    // even if several values changed.
    if (refresh)
        emit refreshTube();
}

void CAD3DSettings::toggleCustomMode()
{
    // Any value other than 0 switches to 0. No tube refresh is asked for here, unlike the rotation
    // and chuck slots.
    cad3d_settings.custom_mode = cad3d_settings.custom_mode != 0 ? 0 : 1;
    customModeButton->setValue(cad3d_settings.custom_mode, true);
}

void CAD3DSettings::slotPipeRotation()
{
    int &value = cad3d_settings.tube_pipe_orientation;
    // Swaps 1 and 2; any other stored value, such as 0, becomes 1. The record is written before
    // the signal, so a listener reads the new orientation.
    value = value == 1 ? 2 : 1;
    pipeRotationButton->setValue(secondSide(value), true);
    emit refreshTube();
}

void CAD3DSettings::slotChuckPosition()
{
    int &value = cad3d_settings.tube_chuck_position;
    // Follows the same 1 and 2 swap as the pipe rotation, with secondSide turning 2 into the
    // button's value 1.
    value = value == 1 ? 2 : 1;
    chuckPositionButton->setValue(secondSide(value), true);
    emit refreshTube();
}

void CAD3DSettings::slotAxisB()
{
    cad3d_settings.AxisB = cad3d_settings.AxisB != 0 ? 0 : 1;
    axisBButton->setValue(cad3d_settings.AxisB, true);
}

void CAD3DSettings::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    // Reloading at each showing brings in changes made to the shared record while the page was
    // hidden, and renews the remembered texts that settingsChanged compares with.
    refreshSettings();
}
