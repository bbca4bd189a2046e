// The build table of the settings window: which pages and groups each timer step adds, where
// in the tree, and how each page is made and saved.
#include <settings/k2tabsettings.h>
#include <settings/ktreesettingsitem.h>

#include <screen/nwidget.h>
#include <screen/zelviewfactories.h>
#include <settings/k2tab2multidev.h>
#include <settings/k2tab2rimlaser.h>
#include <settings/k2tab3dprinter.h>
#include <settings/k2tab3dvisualisation.h>
#include <settings/k2tabaxisplus.h>
#include <settings/k2tabadcjog.h>
#include <settings/k2tabadcmapping.h>
#include <settings/k2tabdrivescfg.h>
#include <settings/k2tabatc.h>
#include <settings/k2tabcamera.h>
#include <settings/k2tabdebug.h>
#include <settings/k2tabecservo.h>
#include <settings/k2tabethercat.h>
#include <settings/k2tabexhaustcontrol.h>
#include <settings/k2tabgamepad.h>
#include <settings/k2tabgascutting.h>
#include <settings/k2tabgcodes.h>
#include <settings/k2tabgearcutting.h>
#include <settings/k2tabhardpendant.h>
#include <settings/k2tabhardwarecommon.h>
#include <settings/k2tabheightmap.h>
#include <settings/k2tabhardkeys.h>
#include <settings/k2tabhotkeys.h>
#include <settings/k2tabiomapping.h>
#include <settings/k2tablaser.h>
#include <settings/k2tabknife.h>
#include <settings/k2tablathe.h>
#include <settings/k2tablimits.h>
#include <settings/k2tabmotion.h>
#include <settings/k2tabmodbusservo.h>
#include <settings/k2tabmpginputs.h>
#include <settings/k2tabmultihead.h>
#include <settings/k2taboffsets.h>
#include <settings/k2tabparking.h>
#include <settings/k2tabpidanalogue.h>
#include <settings/k2tabpidpulsedir.h>
#include <settings/k2tabpopup.h>
#include <settings/k2tabqx15.h>
#include <settings/k2tabqx2qx4.h>
#include <settings/k2tabpids.h>
#include <settings/k2tabqx5.h>
#include <settings/k2tabplasma.h>
#include <settings/k2tabrtcp.h>
#include <settings/k2tabsawcutting.h>
#include <settings/k2tabsensors.h>
#include <settings/k2tabsensors2.h>
#include <settings/k2tabspindle.h>
#include <settings/k2tabstartstop.h>
#include <settings/k2tabthc.h>
#include <settings/k2tabtoollimits.h>
#include <settings/k2tabtools.h>
#include <settings/k2tabtubecutting.h>
#include <settings/k2tabxmodbus.h>
#include <settings/k2tabxsensors.h>
#include <settings/k2uisettings.h>
#include <settings/ktabconnection.h>
#include <settings/ktabkeypanel.h>

#include <QTimer>
#include <QTreeWidgetItem>
#include <QXmlStreamAttributes>

// One row of the build table: where the entry goes, how its page comes to be and how that page is
// saved. Rows of one step run in table order, and a row placed in a group uses whatever group an
// earlier row left current, so moving a row can move its entry in the tree. The helpers below and
// the "Visualisation Colors" row fill the fields by position, so a new or reordered field affects
// them all.
struct K2TabSettings::Step {
    // Where the entry goes: a new item at the top of the tree (which may become the current
    // group or the "PLC" group), a child of the current group (which may become the current
    // sub-group), of the current sub-group or of the "PLC" group.
    enum Place {
        // Leaves the current group alone: "Camera" (step 63) goes to the top, yet "Special
        // Purpose" (step 64) still becomes a child of "Technology".
        TopLevel,
        // Replaces the current group for the InGroup rows that follow. The current sub-group is
        // not reset, so a new group needs its own InGroupNewSubGroup row before an InSubGroup row
        // can land in it.
        TopLevelNewGroup,
        // Held apart from the current group, so that the units' pages, which initTabs adds long
        // after other groups have become current, still land under "PLC".
        TopLevelPlcGroup,
        InGroup,
        // The current group stays as it is, so later rows can choose either level: "Hypertherm
        // Communication" (step 51) lands beside "Plasma Cutting", "Hypertherm Diagnostics" (step
        // 52) inside it.
        InGroupNewSubGroup,
        InSubGroup,
        InPlcGroup
    };
    // How the page is made: none (a group), its constructor, the factory of its name, a
    // placeholder until its class is built, or the window's constructor made it.
    enum Make { Group, Constructor, Factory, Placeholder, MadeAtConstruction };

    // Matched against the step counter, so it must lie between 1 and LastStep to be reached at
    // all. Several rows may share a step; their pages are then made in the same tick.
    int step;
    Place place;
    // Serves twice: translated, it is the text in the tree; untranslated, it is the page's object
    // name and, for Factory rows, the key of its factory. Rewording it therefore also changes what
    // page and showPage find. For the homing rows it is only the first word of both.
    const char *title;
    Make make;
    // Copied to m_saveKinds under the page's address, where accept looks it up; a group row makes
    // no page, so its value is not read.
    SaveKind save;
    // Called for Constructor rows only, and must be set there; the other rows hold null.
    QWidget *(*construct)(QWidget *parent);
    // The homing pages' axis, 0 (X) to 7 (V); -1 for the others.
    int axis;
};

namespace
{

using Step = K2TabSettings::Step;

// C++ gives no pointer to a constructor, so this wraps one in a function of a fixed signature that
// the table can store. Each page class named in the table gets its own instance; the class must
// derive from QWidget and be constructible from a parent pointer.
template <class Page>
QWidget *construct(QWidget *parent)
{
    return new Page(parent);
}

// A row without a page, there to hold others. The save kind only fills the field.
constexpr Step group(int step, Step::Place place, const char *title)
{
    return {step, place, title, Step::Group, K2TabSettings::NoSave, nullptr, -1};
}

// The factory is looked up when the step runs, not when the table is set up, so it can be
// registered at any time before that step. Pages with buttons of their own for saving must pass
// None, or accept would store them as well.
constexpr Step named(int step, Step::Place place, const char *title,
                     K2TabSettings::SaveKind save = K2TabSettings::FactoryAccept)
{
    return {step, place, title, Step::Factory, save, nullptr, -1};
}

constexpr Step placeholder(int step, Step::Place place, const char *title,
                           K2TabSettings::SaveKind save)
{
    return {step, place, title, Step::Placeholder, save, nullptr, -1};
}

// The page class is given as construct<Class>, without a call: the row holds the function and the
// page is made only at its step.
constexpr Step made(int step, Step::Place place, const char *title, K2TabSettings::SaveKind save,
                    QWidget *(*make)(QWidget *))
{
    return {step, place, title, Step::Constructor, save, make, -1};
}

// Spreads the eight axis pages over steps 23 to 30, one per tick: axis 0 gives step 23, axis 7
// step 30, just before "Homing XY" at 31. Axis 0 shares step 23 with the "Macro Wizard" group,
// whose row has to come first so that the page finds its parent.
constexpr Step homing(int axis)
{
    return {23 + axis, Step::InGroup, "Homing", Step::Factory, K2TabSettings::OwnAccept,
            nullptr, axis};
}

// Short names that keep the table to a line or two per row. The choice between Top and TopGroup
// also decides where the following InGroup rows go.
constexpr auto Top = Step::TopLevel;
constexpr auto TopGroup = Step::TopLevelNewGroup;
constexpr auto TopPlc = Step::TopLevelPlcGroup;
constexpr auto InGroup = Step::InGroup;
constexpr auto NewSubGroup = Step::InGroupNewSubGroup;
constexpr auto InSubGroup = Step::InSubGroup;
constexpr auto InPlc = Step::InPlcGroup;
// These record how a page implements its saving; for the window, just None makes a difference.
constexpr auto Virtual = K2TabSettings::VirtualAccept;
constexpr auto Own = K2TabSettings::OwnAccept;
constexpr auto None = K2TabSettings::NoSave;

// The titles are the source texts of the translations (context K2TabSettings) and the names
// of the pages made by name. Steps 3, 10, 18, 91 and 92 add nothing; step 93 stops the timer.
// The pages of the PLC builder, the power-supply diagnostics, the firmware page and the units'
// PLC pages save through their own buttons: the window saves only the profile for them.
const Step Steps[] = {
    made(1, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Axes/Motors"), Own,
         construct<K2TabDrivesCfg>),
    made(1, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "AxisPlus (H-Height, F-Focus)"), Virtual,
         construct<K2TabAxisPlus>),
    group(2, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Inputs/Outputs/Sensors")),
    made(2, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Alarms"), Own, construct<K2TabSensors>),
    made(4, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "X-Alarms"), Own, construct<K2TabXSensors>),
    made(5, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Limits"), Own, construct<K2TabLimits>),
    made(6, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Triggers/Timers"), Own,
         construct<K2TabSensors2>),
    made(7, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "MPG through binary inputs"), Own,
         construct<K2TabMPGInputs>),
    made(8, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Jog through ADC inputs"), Own,
         construct<K2TabADCJog>),
    made(9, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "I/O Expand cards mapping"), Own,
         construct<K2TabIOMapping>),
    made(11, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "ADC Mapping"), Own,
         construct<K2TabADCMapping>),
    made(12, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Connections"), Own,
         construct<KTabConnection>),
    made(13, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "EtherCAT"), Virtual,
         construct<K2TabEtherCAT>),
    made(13, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "EtherCAT Servo Parameters"), Virtual,
         construct<K2TabECServo>),
    named(13, Top, QT_TRANSLATE_NOOP("K2TabSettings", "Network")),
    made(14, Top, QT_TRANSLATE_NOOP("K2TabSettings", "Motion"), Virtual, construct<K2TabMotion>),
    group(15, TopPlc, QT_TRANSLATE_NOOP("K2TabSettings", "PLC")),
    named(15, InPlc, QT_TRANSLATE_NOOP("K2TabSettings", "Hardware PLC"), None),
    named(16, InPlc, QT_TRANSLATE_NOOP("K2TabSettings", "Hardware PLC Templates"), None),
    named(17, InPlc, QT_TRANSLATE_NOOP("K2TabSettings", "Hardware PLC: XML configs"), None),
    named(19, InPlc, QT_TRANSLATE_NOOP("K2TabSettings", "Software PLC"), None),
    made(20, Top, QT_TRANSLATE_NOOP("K2TabSettings", "G-codes settings"), Own,
         construct<K2TabGCodes>),
    named(21, Top, QT_TRANSLATE_NOOP("K2TabSettings", "DXF import settings"), Own),
    named(22, Top, QT_TRANSLATE_NOOP("K2TabSettings", "Macro List"), Own),
    group(23, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Macro Wizard")),
    homing(0),
    homing(1),
    homing(2),
    homing(3),
    homing(4),
    homing(5),
    homing(6),
    homing(7),
    named(31, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Homing XY"), Virtual),
    named(32, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Gantry Alignment"), Virtual),
    named(33, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Back to Path"), Virtual),
    named(34, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Surface Measure"), Own),
    named(35, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Tool Length Measure"), Own),
    named(36, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Tool Change"), Virtual),
    group(37, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Probing Wizard")),
    named(37, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Probing Config"), Virtual),
    named(38, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Probing Macro Wizard"), Virtual),
    group(39, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Preferences")),
    named(39, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Common")),
    made(40, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Start/Stop"), Virtual,
         construct<K2TabStartStop>),
    named(41, Top, QT_TRANSLATE_NOOP("K2TabSettings", "Shape Library Settings")),
    named(42, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Screen")),
    named(43, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Colors")),
    {44, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Visualisation Colors"),
     Step::MadeAtConstruction, Virtual, nullptr, -1},
    made(45, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Popup Messages"), Own,
         construct<K2TabPopup>),
    made(46, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "3D Visualisation"), Own,
         construct<K2Tab3DVisualisation>),
    made(47, Top, QT_TRANSLATE_NOOP("K2TabSettings", "Work Offsets"), Virtual,
         construct<K2TabOffsets>),
    made(48, Top, QT_TRANSLATE_NOOP("K2TabSettings", "Parking Coordinates"), Virtual,
         construct<K2TabParking>),
    group(49, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Technology")),
    group(49, NewSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Plasma Cutting")),
    made(49, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Plasma Settings"), Own,
         construct<K2TabPlasma>),
    made(50, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Tube Cutting"), Own,
         construct<K2TabTubeCutting>),
    named(51, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Hypertherm Communication"), Virtual),
    named(52, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Hypertherm Diagnostics"), None),
    made(53, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Gas/Oxyfuel"), Own,
         construct<K2TabGasCutting>),
    named(54, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Cutcharts"), Own),
    made(55, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "THC"), Own, construct<K2TabTHC>),
    made(56, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Spindle"), Own,
         construct<K2TabSpindle>),
    made(57, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Tools"), Own, construct<K2TabTools>),
    made(57, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Machine Limits for Tools"), Own,
         construct<K2TabToolLimits>),
    made(58, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "ATC Pots"), Own, construct<K2TabATC>),
    made(59, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Lathe"), Own, construct<K2TabLathe>),
    made(60, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Multi Head"), Own,
         construct<K2TabMultiHead>),
    made(61, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Laser control"), Virtual,
         construct<K2TabLaser>),
    made(62, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Tangential Knife"), Own,
         construct<K2TabKnife>),
    made(63, Top, QT_TRANSLATE_NOOP("K2TabSettings", "Camera"), Own, construct<K2TabCamera>),
    group(64, NewSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Special Purpose")),
    named(64, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Flatbed Correction"), Own),
    made(65, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Height Map"), Own,
         construct<K2TabHeightMap>),
    made(66, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Gear Cutting"), Own,
         construct<K2TabGearCutting>),
    made(67, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "3D Printer"), Own,
         construct<K2Tab3DPrinter>),
    made(68, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Multi-Device"), Own,
         construct<K2Tab2Multidev>),
    made(69, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "RimLaser"), Virtual,
         construct<K2Tab2Rimlaser>),
    made(70, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Circular Saw"), Own,
         construct<K2TabSawCutting>),
    made(71, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "PWM PIDs"), Own,
         construct<K2TabPIDs>),
    made(72, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Modbus servo"), Own,
         construct<K2TabModbusServo>),
    made(73, InSubGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Exhaust/Extraction control"), Own,
         construct<K2TabExhaustControl>),
    made(74, Top, QT_TRANSLATE_NOOP("K2TabSettings", "5 axes RTCP"), Own, construct<K2TabRTCP>),
    group(75, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Panel/Pendant")),
    named(75, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Wireless Pendant/XHC"), Own),
    // The page hands the core object a copy of its key rows whenever it parses them (its load
    // here included), so the core object serves the panel's keys without pointing at it.
    made(76, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Operator Panel"), Own,
         construct<KTabKeyPanel>),
    made(77, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Gamepad"), Own,
         construct<K2TabGamepad>),
    made(78, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Hotkeys"), Own, construct<K2TabHotkeys>),
    made(79, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Hardkeys"), Own,
         construct<K2TabHardkeys>),
    made(79, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Hard Pendant"), Own,
         construct<K2TabHardPendant>),
    group(80, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Hardware")),
    made(80, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Common Hardware Settings"), Own,
         construct<K2TabHardwareCommon>),
    made(81, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Encoders"), Own, construct<K2TabQX5>),
    made(82, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Analogue Closed Loop"), Own,
         construct<K2TabPidAnalogue>),
    made(83, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Pulse-Dir Closed Loop"), Own,
         construct<K2TabPidPulseDir>),
    made(84, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "QX2/QX4"), Virtual,
         construct<K2TabQX2QX4>),
    made(85, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "QX15"), None, construct<K2TabQX15>),
    made(86, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Host Modbus"), Own,
         construct<K2TabXModbus>),
    group(87, TopGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Advanced")),
    named(88, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Profile")),
    made(89, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "Debug"), Own, construct<K2TabDebug>),
    made(90, InGroup, QT_TRANSLATE_NOOP("K2TabSettings", "UI Settings"), Own,
         construct<K2UISettings>),
};

} // namespace

// Runs one step per timer tick and returns to the event loop in between, which keeps the screen
// responsive while the pages are made. With 93 steps of 20 ms the build takes at least 1.86 s,
// longer when making a page takes more than one period.
void K2TabSettings::addTabs()
{
    // The slot is public, so it can also be called by hand; after the last step such a call
    // changes nothing.
    if (m_step >= LastStep)
        return;
    // Counted up before the scan, so the first tick runs step 1 and buildStep already gives the
    // new number while its pages are made.
    ++m_step;
    // Goes through the whole table instead of stopping at the first match, since a step can have
    // several rows: step 57 adds "Tools" and then "Machine Limits for Tools".
    for (const Step &entry : Steps)
        if (entry.step == m_step)
            addStepEntry(entry);
    // The 46 steps left after this one need 920 ms at full pace, so the units' pages normally come
    // after the whole build. Nothing depends on that: the "PLC" group they need exists since step
    // 15. With the window as context, the call is dropped if the window is gone by then.
    if (m_step == DevicePagesStep)
        QTimer::singleShot(DevicePagesDelayMs, this, &K2TabSettings::initTabs);
    // No row has this number; the step exists only to end the timer.
    if (m_step == LastStep)
        m_buildTimer->stop();
}

// Carries out one row: makes its page, if it has one, picks the parent from the groups set by
// earlier rows, adds the entry, and only then lets the row become a current group itself.
void K2TabSettings::addStepEntry(const Step &entry)
{
    // The homing titles are the translated "Homing" and the axis letter.
    QString title = tr(entry.title);
    // Takes just the letter from the page name: axis 3 has the name "Homing A", so the title is
    // the translated "Homing" followed by " A".
    if (entry.axis >= 0)
        title += QLatin1Char(' ') + homingPageName(entry.axis).right(1);
    QWidget *made = nullptr;
    // For a group row the pointer stays null, and the entry is added without a page.
    if (entry.make != Step::Group) {
        // Built from the untranslated texts, so that the factory and page find the page whatever
        // language the title is shown in.
        const QString name = entry.axis >= 0 ? homingPageName(entry.axis)
                                             : QString::fromLatin1(entry.title);
        made = makePage(entry, name, title);
        // makePage returns a page in every case, if need be a placeholder, so the key is not null.
        // It is the page's address, the same pointer that accept later gets from the stack.
        m_saveKinds.insert(made, entry.save);
    }
    // Null puts the entry at the top of the tree. The switch names every Place and has no default,
    // so that a compiler can warn when a new one is not handled.
    KTreeSettingsItem *parent = nullptr;
    switch (entry.place) {
    case Step::TopLevel:
    case Step::TopLevelNewGroup:
    case Step::TopLevelPlcGroup:
        break;
    case Step::InGroup:
    case Step::InGroupNewSubGroup:
        // Set from step 1 on, as the first row of the table, "Axes/Motors", is a TopGroup row; the
        // second row already relies on it.
        parent = m_group;
        break;
    case Step::InSubGroup:
        parent = m_subGroup;
        break;
    case Step::InPlcGroup:
        parent = m_plcGroup;
        break;
    }
    // Has to come before the group pointers change: a new sub-group is itself a child of the group
    // that is current now.
    KTreeSettingsItem *added = addPage(made, title, parent);
    // Groups stand open, those with a page of their own ("Axes/Motors", "Screen") too.
    if (entry.make == Step::Group || entry.place == Step::TopLevelNewGroup ||
        entry.place == Step::InGroupNewSubGroup)
        added->treeItem->setExpanded(true);
    // At most one pointer changes per row; the plain places leave all three as they were for the
    // next row and the next tick.
    if (entry.place == Step::TopLevelNewGroup)
        m_group = added;
    else if (entry.place == Step::TopLevelPlcGroup)
        m_plcGroup = added;
    else if (entry.place == Step::InGroupNewSubGroup)
        m_subGroup = added;
}

// Makes the page of one row and guarantees the caller two things: the result is not null, and its
// object name is the given name. The title is used only if a placeholder has to stand in.
QWidget *K2TabSettings::makePage(const Step &entry, const QString &name, const QString &title)
{
    QWidget *page = nullptr;
    switch (entry.make) {
    case Step::Constructor:
        // The window is the parent at first, so the page has an owner even before it is added to
        // the stack.
        page = entry.construct(this);
        break;
    case Step::Factory:
        page = makeNamedPage(name, title);
        break;
    case Step::MadeAtConstruction:
        // A guarded pointer: should the page have been deleted since the constructor made it, this
        // gives null and the placeholder below takes its place.
        page = m_visualisationColors;
        break;
    case Step::Placeholder:
    case Step::Group:
        break;
    }
    // Reached with null for a Placeholder row or a deleted "Visualisation Colors" page;
    // makeNamedPage has already put in its own placeholder.
    if (!page)
        page = makePlaceholder(name, title);
    // Set last, over any name the page gave itself in its constructor or factory, because page
    // compares exactly this name.
    page->setObjectName(name);
    return page;
}

// Asks the registered factory of that name for the page, with no attributes; only the units' PLC
// pages, made in initTabs, need one. Without a result from the factory a placeholder takes its
// place, so the tree shows the entry either way.
QWidget *K2TabSettings::makeNamedPage(const QString &name, const QString &title)
{
    QXmlStreamAttributes none;
    QWidget *made = ZelViewFactories::make(name, this, none, nullptr);
    return made ? made : makePlaceholder(name, title);
}

// Makes an empty page that keeps its entry in the tree and can be found and shown like the others.
// Being an NWidget, it also goes through accept in the usual way, so the profile is still flagged
// for writing while it is on view.
QWidget *K2TabSettings::makePlaceholder(const QString &name, const QString &title)
{
    auto *placeholder = new NWidget(this);
    placeholder->setObjectName(name);
    placeholder->setWindowTitle(title);
    return placeholder;
}
