/*
 * Runs the settings window over a temporary profile and a core object that records write requests,
 * and checks how the window builds its tree, makes its pages and saves. Tests either call the
 * build steps themselves through driveSteps or leave them to the window's timer. Factories are
 * registered by name in a registry shared between tests, so a test registers before the steps run
 * and unregisters after its window is gone. Pages for extra units come by a separate path,
 * initTabs, and need addUnits first. Saving is judged by counting pages and by the core's list of
 * writes, in which S is a marker the tests request themselves.
 */
#include "settingspagerig.h"

#include <core/kdiskmanager.h>
#include <core/kglobal.h>
#include <machine/naction.h>
#include <motion/crudp_master.h>
#include <screen/nwidget.h>
#include <screen/swidget.h>
#include <screen/zelviewfactories.h>
#include <settings/k2tabadcjog.h>
#include <settings/k2tabadcmapping.h>
#include <settings/k2tabdrivescfg.h>
#include <settings/k2tabatc.h>
#include <settings/k2tabaxisplus.h>
#include <settings/k2tabgamepad.h>
#include <settings/k2tablathe.h>
#include <settings/k2tablimits.h>
#include <settings/k2tabmodbusservo.h>
#include <settings/k2tabmotion.h>
#include <settings/k2tabmpginputs.h>
#include <settings/k2taboffsets.h>
#include <settings/k2tabparking.h>
#include <settings/k2tabpidanalogue.h>
#include <settings/k2tabpidpulsedir.h>
#include <settings/k2tabpids.h>
#include <settings/k2tabqx5.h>
#include <settings/k2tabsensors.h>
#include <settings/k2tabsensors2.h>
#include <settings/k2tabspindle.h>
#include <settings/k2tabgascutting.h>
#include <settings/k2tabknife.h>
#include <settings/k2tabtubecutting.h>
#include <settings/k2tabstartstop.h>
#include <settings/k2tabgcodes.h>
#include <settings/k2tabhardpendant.h>
#include <settings/k2tabhardwarecommon.h>
#include <settings/k2tabethercat.h>
#include <settings/k2tabiomapping.h>
#include <settings/k2tablaser.h>
#include <settings/k2tabpopup.h>
#include <settings/k2tabqx15.h>
#include <settings/k2tabqx2qx4.h>
#include <settings/k2tabxmodbus.h>
#include <settings/k2tabxsensors.h>
#include <settings/k2tab3dprinter.h>
#include <settings/k2tab3dvisualisation.h>
#include <settings/k2tabcamera.h>
#include <settings/k2tabsawcutting.h>
#include <settings/k2tabvisualisationcolors.h>
#include <settings/k2tabsettings.h>
#include <settings/k2tabthc.h>
#include <settings/k2tabgearcutting.h>
#include <settings/k2tab2rimlaser.h>
#include <settings/k2tabexhaustcontrol.h>
#include <settings/k2tabheightmap.h>
#include <settings/k2tabmultihead.h>
#include <settings/k2tabrtcp.h>
#include <settings/k2tabtoollimits.h>
#include <settings/k2tabtools.h>
#include <settings/k2uisettings.h>
#include <settings/ktabconnection.h>
#include <settings/ktabkeypanel.h>
#include <settings/ktreesettingsitem.h>
#include <support/zeltestregistry.h>

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace
{

// A settings page that counts its accepts and notes how many documents the writer had been
// asked for when it was accepted.
class CountingPage : public SWidget
{
public:
    // The core pointer is borrowed and may be null; an accept then notes -1 in place of a count.
    CountingPage(QWidget *parent, WriteRecordingCore *core) : SWidget(parent), m_core(core) {}
    // Overrides the virtual accept of SWidget and stores nothing, so the writes a test sees are
    // the window's own.
    void accept() override
    {
        ++accepts;
        // Shows the order of a save: the count is taken while the page is being accepted, so
        // requests the window makes afterwards are not in it.
        writesBefore = m_core ? m_core->writes().size() : -1;
    }
    int accepts = 0;
    int writesBefore = -1;

private:
    WriteRecordingCore *m_core;
};

// A page of its own kind with a plain invokable accept.
class PlainPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    // Not virtual and unknown to SWidget. Being invokable, it can be called by name through the
    // meta-object by code that knows the page as a plain QWidget.
    Q_INVOKABLE void accept() { ++accepts; }
    int accepts = 0;
};

// The tree's titles, depth first, each indented by two blanks per level.
void addTreeTexts(QTreeWidgetItem *item, const QString &indent, QStringList &texts)
{
    // The item's own line goes in before those of its children, which is the order of FullTree.
    // Tube Cutting lies two levels down and so gets four blanks.
    texts << indent + item->text(0);
    for (int k = 0; k < item->childCount(); ++k)
        addTreeTexts(item->child(k), indent + QStringLiteral("  "), texts);
}

// The top level starts with an empty indent, so an unindented line in the result is a top-level
// entry.
QStringList treeTexts(QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        addTreeTexts(tree->topLevelItem(i), QString(), texts);
    return texts;
}

// Calls the steps directly, so a test need not wait for the timer. `last` must not exceed 93: the
// step count stops there, and a higher target would keep the loop running for ever. A window
// already at `last` is left as it is.
void driveSteps(K2TabSettings &settings, int last)
{
    while (settings.buildStep() < last)
        settings.addTabs();
}

// The settings window's tree after its last step, typed from the build table.
const QStringList FullTree{"Axes/Motors",
                           "  AxisPlus (H-Height, F-Focus)",
                           "Inputs/Outputs/Sensors",
                           "  Alarms",
                           "  X-Alarms",
                           "  Limits",
                           "  Triggers/Timers",
                           "  MPG through binary inputs",
                           "  Jog through ADC inputs",
                           "  I/O Expand cards mapping",
                           "  ADC Mapping",
                           "  Connections",
                           "EtherCAT",
                           "  EtherCAT Servo Parameters",
                           "Network",
                           "Motion",
                           "PLC",
                           "  Hardware PLC",
                           "  Hardware PLC Templates",
                           "  Hardware PLC: XML configs",
                           "  Software PLC",
                           "G-codes settings",
                           "DXF import settings",
                           "Macro List",
                           "Macro Wizard",
                           "  Homing X",
                           "  Homing Y",
                           "  Homing Z",
                           "  Homing A",
                           "  Homing B",
                           "  Homing C",
                           "  Homing U",
                           "  Homing V",
                           "  Homing XY",
                           "  Gantry Alignment",
                           "  Back to Path",
                           "  Surface Measure",
                           "  Tool Length Measure",
                           "  Tool Change",
                           "Probing Wizard",
                           "  Probing Config",
                           "  Probing Macro Wizard",
                           "Preferences",
                           "  Common",
                           "  Start/Stop",
                           "Shape Library Settings",
                           "Screen",
                           "  Colors",
                           "  Visualisation Colors",
                           "  Popup Messages",
                           "  3D Visualisation",
                           "Work Offsets",
                           "Parking Coordinates",
                           "Technology",
                           "  Plasma Cutting",
                           "    Plasma Settings",
                           "    Tube Cutting",
                           "    Hypertherm Diagnostics",
                           "  Hypertherm Communication",
                           "  Gas/Oxyfuel",
                           "  Cutcharts",
                           "  THC",
                           "  Spindle",
                           "  Tools",
                           "  Machine Limits for Tools",
                           "  ATC Pots",
                           "  Lathe",
                           "  Multi Head",
                           "  Laser control",
                           "  Tangential Knife",
                           "  Special Purpose",
                           "    Flatbed Correction",
                           "    Height Map",
                           "    Gear Cutting",
                           "    3D Printer",
                           "    Multi-Device",
                           "    RimLaser",
                           "    Circular Saw",
                           "    PWM PIDs",
                           "    Modbus servo",
                           "    Exhaust/Extraction control",
                           "Camera",
                           "5 axes RTCP",
                           "Panel/Pendant",
                           "  Wireless Pendant/XHC",
                           "  Operator Panel",
                           "  Gamepad",
                           "  Hotkeys",
                           "  Hardkeys",
                           "  Hard Pendant",
                           "Hardware",
                           "  Common Hardware Settings",
                           "  Encoders",
                           "  Analogue Closed Loop",
                           "  Pulse-Dir Closed Loop",
                           "  QX2/QX4",
                           "  QX15",
                           "  Host Modbus",
                           "Advanced",
                           "  Profile",
                           "  Debug",
                           "  UI Settings"};

// Titles of the entries without a page, in the order the steps add them. Plasma Cutting and
// Special Purpose are groups inside Technology. Axes/Motors, EtherCAT and Screen also have
// children but are pages themselves, so they are not listed.
const QStringList Groups{"Inputs/Outputs/Sensors", "PLC", "Macro Wizard", "Probing Wizard",
                         "Preferences", "Technology", "Plasma Cutting", "Special Purpose",
                         "Panel/Pendant", "Hardware", "Advanced"};

// A profile of its own in force (HOME there too) whose variables file holds `items`, loaded by
// a core object whose writer records what it is asked to write.
struct SettingsWindowRig {
    // Members are initialised in the order of their declaration: the temporary folder exists
    // before `scoped` takes its path, and the global settings are copied before the body changes
    // them.
    explicit SettingsWindowRig(const QByteArray &items = QByteArray())
        : scoped(home.path(), home.path()), saved(kglobal)
    {
        // The root and the profile name are set before profileFolder is asked, so that the folder
        // it gives belongs to this rig's profile.
        kglobal.profilesRoot = home.filePath(QStringLiteral("profiles"));
        kglobal.currentProfile = QStringLiteral("p");
        const QString folder = kglobal.profileFolder(kglobal.currentProfile);
        // Written before the core object loads the folder. With no items given the document is
        // still well formed, just empty.
        writeTestFile(folder + QStringLiteral("/cnc-variables.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        core = std::make_unique<WriteRecordingCore>();
        core->loadXmlVariables(folder);
    }
    ~SettingsWindowRig()
    {
        // The core object goes while the temporary profile is still in force; the old settings
        // come back after that. A test may already have reset it, which makes this a harmless
        // second reset.
        core.reset();
        kglobal = saved;
    }
    // Waits for the disk manager to take requests and returns false if it does not within
    // qWaitFor's default time. Tests that check the list of writes call this first.
    bool serving() { return QTest::qWaitFor([this] { return core->diskManager()->isServing(); }); }
    // Whether the writer was asked for nothing but a screen document requested now.
    bool nothingElseWritten()
    {
        // The marker request. Once S shows in the list, the comparison below fails if anything
        // else was recorded with it. S stays in the list, which is why later expected lists begin
        // with it.
        core->saveXmlSConfig();
        if (!QTest::qWaitFor([this] { return core->writes().contains(QStringLiteral("S")); }))
            return false;
        return core->writes() == QStringList{QStringLiteral("S")};
    }

    // Declared before `scoped`, so on destruction the folder outlives the object that was given
    // its path.
    QTemporaryDir home;
    ScopedHomeAndWorkingDir scoped;
    // A copy of the whole global settings, not a reference, so the changes made in the constructor
    // do not reach it.
    kglobal_t saved;
    std::unique_ptr<WriteRecordingCore> core;
};

// Three extra units on the local host with the ROMs a.rom, b.rom and c.rom (the last ROM names
// of `roms`), their links stopped, and their enable G-variables set to `enables`.
void addUnits(ZelCNC &cnc, const QStringList &roms, const QList<int> &enables)
{
    CRUDP_Master::MasterPort = 0;
    cnc.addItem("cnc-multidev-count", double(roms.size()));
    // Units count from 1 and the lists from 0: cnc-multidev-device-1 takes roms.at(0).
    for (int n = 1; n <= roms.size(); ++n) {
        KXmlItem *device = cnc.addItem(QString::asprintf("cnc-multidev-device-%d", n), QString());
        device->setAttribute("ip-address", "127.0.0.1");
        // An empty name is allowed here; the row "unit without ROM" relies on it.
        device->setAttribute("romfs", roms.at(n - 1));
        device->setAttribute("enabled", "no");
    }
    // Runs after the count and the device items are in place, since it takes no arguments and has
    // to find the units in the variables.
    cnc.initMultidev();
    // The variable for unit 1 lies one above MultidevEnableVariable, so {1, 0, 1} sets the first
    // three after it to 1, 0 and 1. A shorter list leaves the remaining units' variables alone.
    for (int i = 0; i < enables.size(); ++i)
        cnc.setVariable(ZelCNC::MultidevEnableVariable + 1 + i, enables.at(i));
}

// Registers a factory giving a bare QWidget for each name. With `made` given, each call appends
// its name, so the list shows which pages were made, how often and in what order. The list must
// outlive the registration, as the factories keep a pointer to it.
void registerPlainPages(const QStringList &names, QStringList *made = nullptr)
{
    for (const QString &name : names)
        ZelViewFactories::setFactory(
            name, [name, made](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
                if (made)
                    *made << name;
                return new QWidget(parent);
            });
}

// Needed at the end of a test because factories outlive the window: a later test would otherwise
// get these pages where it expects placeholders, or call a lambda whose captured locals no longer
// exist.
void unregister(const QStringList &names)
{
    for (const QString &name : names)
        ZelViewFactories::setFactory(name, nullptr);
}

} // namespace

// The settings window on a core object over a profile of its own: the build table a step at
// a time (places, titles, how each page is made), the extra units' PLC pages, the save of the
// page on view, and the end of the build with the window.
class TstK2TabSettings : public QObject
{
    Q_OBJECT

private slots:
    void buildGivesTheTable();
    void stepsAddTheirEntries_data();
    void stepsAddTheirEntries();
    void pagesAreMadeByTheirRows_data();
    void pagesAreMadeByTheirRows();
    void registeredPagesJoinTheirPlaces();
    void devicePagesFollowSoftwarePlc_data();
    void devicePagesFollowSoftwarePlc();
    void timerBuildsTheTreeAndTheDevicePages();
    void acceptSavesThePageOnView_data();
    void acceptSavesThePageOnView();
    void acceptReachesTheShownPage();
    void destroyingMidBuildEndsTheSteps();
};

void TstK2TabSettings::buildGivesTheTable()
{
    // Declared before the window, so that the window is destroyed first and has its core object to
    // the end. The other tests keep the same order.
    SettingsWindowRig rig;
    K2TabSettings settings;
    QVERIFY(settings.buildTimer()->isActive());
    // 93 steps of 20 ms come to 1860 ms for a build left to the timer.
    QCOMPARE(settings.buildTimer()->interval(), 20);
    QCOMPARE(settings.buildStep(), 0);
    QVERIFY(!settings.currentPage());
    // The visualisation colours page is made at once and enters the tree at step 44.
    auto *colours = settings.findChild<QWidget *>(QStringLiteral("Visualisation Colors"));
    // Found as a child object by its name, since page() does not know it before its step, as the
    // next check shows.
    QVERIFY(colours);
    QVERIFY(!settings.page(QStringLiteral("Visualisation Colors")));
    // A child widget outside any layout would otherwise appear on top of the window, so it has to
    // stay hidden until the stack takes it.
    QVERIFY(colours->isHidden());

    driveSteps(settings, 93);
    QVERIFY(!settings.buildTimer()->isActive());
    QCOMPARE(treeTexts(settings.tree()), FullTree);
    // The same pointer as before the build: the step puts the existing page on the stack and does
    // not make a second one.
    QCOMPARE(settings.page(QStringLiteral("Visualisation Colors")), colours);
    QCOMPARE(colours->parentWidget(), settings.pageStack());
    // 91 pages and 11 groups; every page on the stack, under its own title.
    int pages = 0;
    QStringList groups;
    // Entries come in the order the steps added them, so the collected groups can be compared as a
    // list and not just as a set.
    for (const KTreeSettingsItem *entry : settings.entries()) {
        if (!entry->page) {
            groups << entry->title;
            continue;
        }
        ++pages;
        QCOMPARE(entry->page->parentWidget(), settings.pageStack());
        QCOMPARE(entry->treeItem->text(0), entry->title);
    }
    QCOMPARE(pages, 91);
    // Equal to the number of pages counted, so groups put no widget on the stack.
    QCOMPARE(settings.pageStack()->count(), 91);
    QCOMPARE(groups, Groups);
    // Every item holding others stands open, a page with entries below it too.
    for (const KTreeSettingsItem *entry : settings.entries())
        if (entry->treeItem->childCount() > 0)
            QVERIFY2(entry->treeItem->isExpanded(), qPrintable(entry->title));
    // The first page stays on view until the operator chooses another.
    QCOMPARE(settings.currentPage(), settings.page(QStringLiteral("Axes/Motors")));
    // A further step adds nothing.
    settings.addTabs();
    // The count stays at 93 as well, which is the limit driveSteps has to respect.
    QCOMPARE(settings.buildStep(), 93);
    QCOMPARE(settings.pageStack()->count(), 91);
}

void TstK2TabSettings::stepsAddTheirEntries_data()
{
    // One row per chosen step with the titles it adds, in order. Some steps add nothing yet still
    // count, so a step number is not an index into the entries.
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("1") << 1 << QStringList{"Axes/Motors", "AxisPlus (H-Height, F-Focus)"};
    // A group is added by the step of its first page, just ahead of that page.
    QTest::newRow("2") << 2 << QStringList{"Inputs/Outputs/Sensors", "Alarms"};
    QTest::newRow("3 adds nothing") << 3 << QStringList{};
    QTest::newRow("10 adds nothing") << 10 << QStringList{};
    QTest::newRow("13") << 13 << QStringList{"EtherCAT", "EtherCAT Servo Parameters", "Network"};
    QTest::newRow("15") << 15 << QStringList{"PLC", "Hardware PLC"};
    QTest::newRow("18 adds nothing") << 18 << QStringList{};
    QTest::newRow("23") << 23 << QStringList{"Macro Wizard", "Homing X"};
    QTest::newRow("30") << 30 << QStringList{"Homing V"};
    QTest::newRow("44") << 44 << QStringList{"Visualisation Colors"};
    // Two nested groups and the first page below them come in one step: Technology, then Plasma
    // Cutting inside it, then Plasma Settings.
    QTest::newRow("49") << 49 << QStringList{"Technology", "Plasma Cutting", "Plasma Settings"};
    QTest::newRow("57") << 57 << QStringList{"Tools", "Machine Limits for Tools"};
    QTest::newRow("64") << 64 << QStringList{"Special Purpose", "Flatbed Correction"};
    QTest::newRow("79") << 79 << QStringList{"Hardkeys", "Hard Pendant"};
    QTest::newRow("90") << 90 << QStringList{"UI Settings"};
    // The last page comes at step 90; the steps up to 93 merely run out, and the timer stays
    // active during them.
    QTest::newRow("91 adds nothing") << 91 << QStringList{};
    QTest::newRow("93 adds nothing") << 93 << QStringList{};
}

void TstK2TabSettings::stepsAddTheirEntries()
{
    QFETCH(int, step);
    QFETCH(QStringList, added);
    SettingsWindowRig rig;
    K2TabSettings settings;
    // Stops one short, so that the single addTabs below is the step under test.
    driveSteps(settings, step - 1);
    const int before = settings.entries().size();
    settings.addTabs();
    QCOMPARE(settings.buildStep(), step);
    QStringList titles;
    // New entries are appended, so the part of the list behind the old size is what this step
    // added.
    for (const KTreeSettingsItem *entry : settings.entries().mid(before))
        titles << entry->title;
    QCOMPARE(titles, added);
    // The last step itself stops the timer; after step 92 it still runs.
    QCOMPARE(settings.buildTimer()->isActive(), step < 93);
}

void TstK2TabSettings::pagesAreMadeByTheirRows_data()
{
    // The title under which the window knows the page. The row's tag is a label for the test
    // output and may be shorter, as with "ADC jog".
    QTest::addColumn<QString>("name");
    // Taken from each class's staticMetaObject and not typed as text, so renaming a page class
    // cannot leave a stale name here.
    QTest::addColumn<QString>("className");
    // The enum travels as an int, a type QtTest can store and print without further registration.
    QTest::addColumn<int>("saveKind");
    // The pages of settings/ by their constructors.
    QTest::newRow("Limits") << "Limits" << K2TabLimits::staticMetaObject.className()
                            << int(K2TabSettings::OwnAccept);
    QTest::newRow("ADC jog") << "Jog through ADC inputs"
                             << K2TabADCJog::staticMetaObject.className()
                             << int(K2TabSettings::OwnAccept);
    QTest::newRow("Motion") << "Motion" << K2TabMotion::staticMetaObject.className()
                            << int(K2TabSettings::VirtualAccept);
    // The one page here that exists before its step; it has to answer like the others once the
    // build is over.
    QTest::newRow("Visualisation Colors")
        << "Visualisation Colors" << K2TabVisualisationColors::staticMetaObject.className()
        << int(K2TabSettings::VirtualAccept);
    QTest::newRow("Work Offsets") << "Work Offsets" << K2TabOffsets::staticMetaObject.className()
                                  << int(K2TabSettings::VirtualAccept);
    QTest::newRow("Parking") << "Parking Coordinates"
                             << K2TabParking::staticMetaObject.className()
                             << int(K2TabSettings::VirtualAccept);
    QTest::newRow("Tools") << "Tools" << K2TabTools::staticMetaObject.className()
                           << int(K2TabSettings::OwnAccept);
    QTest::newRow("ATC Pots") << "ATC Pots" << K2TabATC::staticMetaObject.className()
                              << int(K2TabSettings::OwnAccept);
    QTest::newRow("Operator Panel") << "Operator Panel"
                                    << KTabKeyPanel::staticMetaObject.className()
                                    << int(K2TabSettings::OwnAccept);
    QTest::newRow("Gamepad") << "Gamepad" << K2TabGamepad::staticMetaObject.className()
                             << int(K2TabSettings::OwnAccept);
    QTest::newRow("Alarms") << "Alarms" << K2TabSensors::staticMetaObject.className()
                            << int(K2TabSettings::OwnAccept);
    QTest::newRow("Triggers/Timers") << "Triggers/Timers"
                                     << K2TabSensors2::staticMetaObject.className()
                                     << int(K2TabSettings::OwnAccept);
    QTest::newRow("G-codes settings") << "G-codes settings"
                                      << K2TabGCodes::staticMetaObject.className()
                                      << int(K2TabSettings::OwnAccept);
    QTest::newRow("Start/Stop") << "Start/Stop" << K2TabStartStop::staticMetaObject.className()
                                << int(K2TabSettings::VirtualAccept);
    QTest::newRow("Common Hardware Settings")
        << "Common Hardware Settings" << K2TabHardwareCommon::staticMetaObject.className()
        << int(K2TabSettings::OwnAccept);
    QTest::newRow("X-Alarms") << "X-Alarms" << K2TabXSensors::staticMetaObject.className()
                              << int(K2TabSettings::OwnAccept);
    QTest::newRow("I/O Expand cards mapping")
        << "I/O Expand cards mapping" << K2TabIOMapping::staticMetaObject.className()
        << int(K2TabSettings::OwnAccept);
    // A page that also has an entry below it in the tree; it is shown and saved like one without.
    QTest::newRow("EtherCAT") << "EtherCAT" << K2TabEtherCAT::staticMetaObject.className()
                              << int(K2TabSettings::VirtualAccept);
    QTest::newRow("MPG through binary inputs")
        << "MPG through binary inputs" << K2TabMPGInputs::staticMetaObject.className()
        << int(K2TabSettings::OwnAccept);
    QTest::newRow("Hard Pendant") << "Hard Pendant"
                                  << K2TabHardPendant::staticMetaObject.className()
                                  << int(K2TabSettings::OwnAccept);
    QTest::newRow("Spindle") << "Spindle" << K2TabSpindle::staticMetaObject.className()
                             << int(K2TabSettings::OwnAccept);
    QTest::newRow("3D Printer") << "3D Printer" << K2Tab3DPrinter::staticMetaObject.className()
                                << int(K2TabSettings::OwnAccept);
    QTest::newRow("3D Visualisation")
        << "3D Visualisation" << K2Tab3DVisualisation::staticMetaObject.className()
        << int(K2TabSettings::OwnAccept);
    QTest::newRow("Camera") << "Camera" << K2TabCamera::staticMetaObject.className()
                            << int(K2TabSettings::OwnAccept);
    QTest::newRow("Circular Saw") << "Circular Saw"
                                  << K2TabSawCutting::staticMetaObject.className()
                                  << int(K2TabSettings::OwnAccept);
    QTest::newRow("THC") << "THC" << K2TabTHC::staticMetaObject.className()
                         << int(K2TabSettings::OwnAccept);
    // The save kind is given per page. Pages on the same branch differ: this one is VirtualAccept,
    // while Spindle and THC are OwnAccept.
    QTest::newRow("Laser control") << "Laser control" << K2TabLaser::staticMetaObject.className()
                                   << int(K2TabSettings::VirtualAccept);
    QTest::newRow("Connections") << "Connections" << KTabConnection::staticMetaObject.className()
                                 << int(K2TabSettings::OwnAccept);
    QTest::newRow("Popup Messages") << "Popup Messages"
                                    << K2TabPopup::staticMetaObject.className()
                                    << int(K2TabSettings::OwnAccept);
    QTest::newRow("QX2/QX4") << "QX2/QX4" << K2TabQX2QX4::staticMetaObject.className()
                             << int(K2TabSettings::VirtualAccept);
    // The firmware page saves nothing: its button does the work.
    QTest::newRow("QX15") << "QX15" << K2TabQX15::staticMetaObject.className()
                          << int(K2TabSettings::NoSave);
    // Unlike the firmware page before it in the tree, this one stores settings, so its kind is
    // OwnAccept.
    QTest::newRow("Host Modbus") << "Host Modbus" << K2TabXModbus::staticMetaObject.className()
                                 << int(K2TabSettings::OwnAccept);
    QTest::newRow("Gas/Oxyfuel") << "Gas/Oxyfuel" << K2TabGasCutting::staticMetaObject.className()
                                 << int(K2TabSettings::OwnAccept);
    QTest::newRow("Tangential Knife") << "Tangential Knife"
                                      << K2TabKnife::staticMetaObject.className()
                                      << int(K2TabSettings::OwnAccept);
    QTest::newRow("Tube Cutting") << "Tube Cutting"
                                  << K2TabTubeCutting::staticMetaObject.className()
                                  << int(K2TabSettings::OwnAccept);
    QTest::newRow("PWM PIDs") << "PWM PIDs" << K2TabPIDs::staticMetaObject.className()
                              << int(K2TabSettings::OwnAccept);
    QTest::newRow("Modbus servo") << "Modbus servo"
                                  << K2TabModbusServo::staticMetaObject.className()
                                  << int(K2TabSettings::OwnAccept);
    QTest::newRow("Multi Head") << "Multi Head" << K2TabMultiHead::staticMetaObject.className()
                                << int(K2TabSettings::OwnAccept);
    QTest::newRow("Gear Cutting") << "Gear Cutting"
                                  << K2TabGearCutting::staticMetaObject.className()
                                  << int(K2TabSettings::OwnAccept);
    QTest::newRow("Height Map") << "Height Map" << K2TabHeightMap::staticMetaObject.className()
                                << int(K2TabSettings::OwnAccept);
    // VirtualAccept, although its neighbours under Special Purpose listed here are OwnAccept.
    QTest::newRow("RimLaser") << "RimLaser" << K2Tab2Rimlaser::staticMetaObject.className()
                              << int(K2TabSettings::VirtualAccept);
    QTest::newRow("Exhaust/Extraction control")
        << "Exhaust/Extraction control" << K2TabExhaustControl::staticMetaObject.className()
        << int(K2TabSettings::OwnAccept);
    QTest::newRow("5 axes RTCP") << "5 axes RTCP" << K2TabRTCP::staticMetaObject.className()
                                 << int(K2TabSettings::OwnAccept);
    QTest::newRow("Machine Limits for Tools")
        << "Machine Limits for Tools" << K2TabToolLimits::staticMetaObject.className()
        << int(K2TabSettings::OwnAccept);
    QTest::newRow("Lathe") << "Lathe" << K2TabLathe::staticMetaObject.className()
                           << int(K2TabSettings::OwnAccept);
    QTest::newRow("ADC Mapping") << "ADC Mapping" << K2TabADCMapping::staticMetaObject.className()
                                 << int(K2TabSettings::OwnAccept);
    QTest::newRow("UI Settings") << "UI Settings" << K2UISettings::staticMetaObject.className()
                                 << int(K2TabSettings::OwnAccept);
    QTest::newRow("Analogue Closed Loop")
        << "Analogue Closed Loop" << K2TabPidAnalogue::staticMetaObject.className()
        << int(K2TabSettings::OwnAccept);
    QTest::newRow("Pulse-Dir Closed Loop")
        << "Pulse-Dir Closed Loop" << K2TabPidPulseDir::staticMetaObject.className()
        << int(K2TabSettings::OwnAccept);
    QTest::newRow("Axes/Motors") << "Axes/Motors" << K2TabDrivesCfg::staticMetaObject.className()
                                 << int(K2TabSettings::OwnAccept);
    // The name has to be the full title with the bracketed part, because that is what the tree and
    // page() use.
    QTest::newRow("AxisPlus") << "AxisPlus (H-Height, F-Focus)"
                              << K2TabAxisPlus::staticMetaObject.className()
                              << int(K2TabSettings::VirtualAccept);
    QTest::newRow("Encoders") << "Encoders" << K2TabQX5::staticMetaObject.className()
                              << int(K2TabSettings::OwnAccept);
    // Not built yet, or named with no factory registered: placeholders of the exact title.
    const char *placeholder = NWidget::staticMetaObject.className();
    // This row and the three below share one class but not one save kind, so the kind cannot be
    // worked out from the class of the page.
    QTest::newRow("Network") << "Network" << placeholder << int(K2TabSettings::FactoryAccept);
    QTest::newRow("Hardware PLC") << "Hardware PLC" << placeholder << int(K2TabSettings::NoSave);
    QTest::newRow("Homing U") << "Homing U" << placeholder << int(K2TabSettings::OwnAccept);
    QTest::newRow("Wireless Pendant/XHC")
        << "Wireless Pendant/XHC" << placeholder << int(K2TabSettings::OwnAccept);
}

void TstK2TabSettings::pagesAreMadeByTheirRows()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(int, saveKind);
    SettingsWindowRig rig;
    K2TabSettings settings;
    // Runs the complete build, so each row finds its page whichever step makes it.
    driveSteps(settings, 93);
    QWidget *page = settings.page(name);
    QVERIFY(page);
    // The meta-object gives the class of the actual object, so a page built as some other QWidget
    // would show up here.
    QCOMPARE(QString::fromLatin1(page->metaObject()->className()), className);
    QCOMPARE(int(settings.saveKind(page)), saveKind);
    // Placeholders share a class, so their window title is what tells one from another. Real pages
    // are not held to this.
    if (className == QLatin1String(NWidget::staticMetaObject.className()))
        QCOMPARE(page->windowTitle(), name);
    // The window is never shown here: choosing a page works while it is hidden.
    QVERIFY(settings.showPage(name));
    QCOMPARE(settings.currentPage(), page);
}

// The pages of the folders above and the general pages built apart come from the factories of
// their names, made once each at their step, with the window as parent.
void TstK2TabSettings::registeredPagesJoinTheirPlaces()
{
    SettingsWindowRig rig;
    QStringList made;
    // Deliberately not in the order of the tree, so the list of made pages below proves the order
    // of the steps and not that of registration.
    const QStringList names{"Network",          "Screen",         "Colors",
                            "Common",           "Shape Library Settings",
                            "Profile",          "Hardware PLC",   "Homing X",
                            "Homing V",         "Tool Change",    "Probing Config",
                            "Macro List",       "Flatbed Correction",
                            "Cutcharts",        "Hypertherm Communication",
                            "DXF import settings"};
    // The index follows the axis order X, Y, Z, A, B, C, U, V of the tree, so 0 is X and 7 is V.
    QCOMPARE(K2TabSettings::homingPageName(0), QStringLiteral("Homing X"));
    QCOMPARE(K2TabSettings::homingPageName(7), QStringLiteral("Homing V"));
    registerPlainPages(names, &made);
    {
        K2TabSettings settings;
        // Constructing the window calls none of these factories; they wait for their steps.
        QVERIFY(made.isEmpty());
        driveSteps(settings, 93);
        // Holds the 16 registered names once each, so a factory called twice or left out fails the
        // comparison.
        QCOMPARE(made, (QStringList{"Network", "Hardware PLC", "DXF import settings",
                                    "Macro List", "Homing X", "Homing V", "Tool Change",
                                    "Probing Config", "Common", "Shape Library Settings",
                                    "Screen", "Colors", "Hypertherm Communication",
                                    "Cutcharts", "Flatbed Correction", "Profile"}));
        // The same tree as with placeholders: titles and places come from the build table, not
        // from the widget a factory returns.
        QCOMPARE(treeTexts(settings.tree()), FullTree);
        for (const QString &name : names) {
            QWidget *page = settings.page(name);
            QVERIFY2(page, qPrintable(name));
            // A bare QWidget shows that the factory's product is on the stack and not a
            // placeholder.
            QCOMPARE(QString::fromLatin1(page->metaObject()->className()), QStringLiteral("QWidget"));
            QCOMPARE(page->parentWidget(), settings.pageStack());
        }
        QVERIFY(settings.showPage("Homing V"));
        QCOMPARE(settings.currentPage(), settings.page("Homing V"));
        // An unknown name changes nothing.
        QVERIFY(!settings.showPage("Homing Q"));
        // Looking up an unknown title gives null and makes no page.
        QVERIFY(!settings.page("Homing Q"));
        QCOMPARE(settings.currentPage(), settings.page("Homing V"));
    }
    // Runs after the inner block has destroyed the window, so no step can still ask for these
    // names.
    unregister(names);
}

void TstK2TabSettings::devicePagesFollowSoftwarePlc_data()
{
    QTest::addColumn<QStringList>("roms");
    // One number per unit, for its enable variable, in the order of the ROMs.
    QTest::addColumn<QList<int>>("enables");
    QTest::addColumn<QStringList>("pages");
    const QStringList roms{"a.rom", "b.rom", "c.rom"};
    // Unit 2 leaves no gap: the page of c.rom follows that of a.rom directly.
    QTest::newRow("second disabled") << roms << QList<int>{1, 0, 1}
                                     << QStringList{"Device PLC / a.rom", "Device PLC / c.rom"};
    QTest::newRow("all disabled") << roms << QList<int>{0, 0, 0} << QStringList{};
    // With a count of 0 the software PLC page is simply the last one in its group.
    QTest::newRow("no units") << QStringList{} << QList<int>{} << QStringList{};
    // A unit without a ROM is not configured, but its G-variable set by hand still gives a
    // page, of the title with nothing after the slash.
    QTest::newRow("unit without ROM") << QStringList{"a.rom", ""} << QList<int>{0, 1}
                                      << QStringList{"Device PLC / "};
}

void TstK2TabSettings::devicePagesFollowSoftwarePlc()
{
    QFETCH(QStringList, roms);
    QFETCH(QList<int>, enables);
    QFETCH(QStringList, pages);
    SettingsWindowRig rig;
    // Set up before initTabs runs below, which reads the units as they are at that moment.
    addUnits(*rig.core, roms, enables);
    QStringList romsAsked;
    ZelViewFactories::setFactory(
        K2TabSettings::DevicePlcPageName,
        [&romsAsked](QWidget *parent, QXmlStreamAttributes &attributes, KXmlItem *) {
            // Notes the ROM name handed over in the attributes, the means by which one factory can
            // serve pages for different units.
            romsAsked << attributes.value(K2TabSettings::RomfsAttribute).toString();
            return new QWidget(parent);
        });
    {
        K2TabSettings settings;
        // Step 47 is where the window itself schedules the unit pages.
        driveSteps(settings, 47);
        // Called directly in place of waiting for the delay, which keeps the test quick and its
        // result independent of timing.
        settings.initTabs();
        QStringList expected;
        for (const QString &page : pages)
            expected << page.mid(QStringLiteral("Device PLC / ").size());
        QCOMPARE(romsAsked, expected);
        // Position 5 follows Axes/Motors, Inputs/Outputs/Sensors, EtherCAT, Network and Motion.
        // The title check below catches a change in that order.
        QTreeWidgetItem *plc = settings.tree()->topLevelItem(5);
        QCOMPARE(plc->text(0), QStringLiteral("PLC"));
        QStringList children;
        for (int k = 0; k < plc->childCount(); ++k)
            children << plc->child(k)->text(0);
        // Unit pages are appended behind the four fixed ones, in the order of the units.
        QCOMPARE(children, QStringList({"Hardware PLC", "Hardware PLC Templates",
                                        "Hardware PLC: XML configs", "Software PLC"}) +
                               pages);
        QCOMPARE(settings.devicePlcPages().size(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            // The same widget is reached by its title and by its place in the list of unit pages.
            QCOMPARE(settings.page(pages.at(i)), settings.devicePlcPages().at(i));
            QCOMPARE(settings.saveKind(settings.devicePlcPages().at(i)), K2TabSettings::NoSave);
        }
    }
    // The factory holds a reference to the local romsAsked, so it has to go before this function
    // returns.
    ZelViewFactories::setFactory(K2TabSettings::DevicePlcPageName, nullptr);
    // Without a core object no unit pages.
    rig.core.reset();
    // Confirms that the global pointer no longer leads to a core object, which is the condition
    // the next window is built under.
    QVERIFY(!dynamic_cast<ZelCNC *>(zelcnc));
    K2TabSettings bare;
    // Has to cope with the missing core object and return without making pages.
    bare.initTabs();
    QVERIFY(bare.devicePlcPages().isEmpty());
}

// Left to its timer the window fills its tree within about two seconds and adds the units'
// pages a second after step 47.
void TstK2TabSettings::timerBuildsTheTreeAndTheDevicePages()
{
    SettingsWindowRig rig;
    // Unit 2 is switched off, so two pages are expected from three units.
    addUnits(*rig.core, {"a.rom", "b.rom", "c.rom"}, {1, 0, 1});
    K2TabSettings settings;
    // The limit is far above the 1860 ms the steps need, to allow for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!settings.buildTimer()->isActive(), 10000);
    QCOMPARE(settings.buildStep(), 93);
    // Waited for separately: step 47 falls at about 940 ms and the pages a second later, close to
    // the end of the build, so either may come first.
    QTRY_COMPARE_WITH_TIMEOUT(settings.devicePlcPages().size(), 2, 5000);
    QVERIFY(settings.page("Device PLC / a.rom"));
    QVERIFY(settings.page("Device PLC / c.rom"));
    QStringList tree = FullTree;
    // Both inserts go to the place right behind Software PLC, so c.rom is put in first and a.rom
    // then pushes it down, giving a before c.
    tree.insert(tree.indexOf("  Software PLC") + 1, "  Device PLC / c.rom");
    tree.insert(tree.indexOf("  Software PLC") + 1, "  Device PLC / a.rom");
    QCOMPARE(treeTexts(settings.tree()), tree);
}

void TstK2TabSettings::acceptSavesThePageOnView_data()
{
    QTest::addColumn<QString>("name");
    // How often the page itself is accepted. A 0 does not mean that nothing is saved: the profile
    // is written for these rows too.
    QTest::addColumn<int>("accepts");
    QTest::newRow("ordinary page") << "Network" << 1;
    QTest::newRow("Hardware PLC") << "Hardware PLC" << 0;
    QTest::newRow("templates") << "Hardware PLC Templates" << 0;
    QTest::newRow("XML configs") << "Hardware PLC: XML configs" << 0;
    QTest::newRow("Software PLC") << "Software PLC" << 0;
    QTest::newRow("Hypertherm Diagnostics") << "Hypertherm Diagnostics" << 0;
    // The title of a page made for a unit. Its factory is registered under DevicePlcPageName, not
    // under this title.
    QTest::newRow("unit page") << "Device PLC / a.rom" << 0;
}

// Hidden: nothing. Shown: the page on view stores itself, unless it saves through its own
// buttons, then the profile is written once with its reserve copy; a group chosen keeps the
// page on view.
void TstK2TabSettings::acceptSavesThePageOnView()
{
    QFETCH(QString, name);
    QFETCH(int, accepts);
    SettingsWindowRig rig;
    // Without a serving writer the marker and the profile requests checked below might not be
    // recorded in time.
    QVERIFY(rig.serving());
    addUnits(*rig.core, {"a.rom"}, {1});
    const QStringList names{"Network",
                            "Hardware PLC",
                            "Hardware PLC Templates",
                            "Hardware PLC: XML configs",
                            "Software PLC",
                            "Hypertherm Diagnostics",
                            K2TabSettings::DevicePlcPageName};
    WriteRecordingCore *core = rig.core.get();
    for (const QString &page : names)
        ZelViewFactories::setFactory(
            page, [core](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
                return new CountingPage(parent, core);
            });
    {
        K2TabSettings settings;
        driveSteps(settings, 93);
        settings.initTabs();
        // CountingPage has no Q_OBJECT macro, so its meta-object is that of SWidget and
        // qobject_cast cannot be used to find it.
        auto *page = dynamic_cast<CountingPage *>(settings.page(name));
        QVERIFY(page);
        QVERIFY(settings.showPage(name));
        // The window has not been shown yet, so this accept must neither reach the page nor ask
        // for a profile.
        settings.accept();
        QCOMPARE(page->accepts, 0);
        // Also puts the marker S into the list, on which the count of 1 and the final list below
        // depend.
        QVERIFY(rig.nothingElseWritten());

        settings.resize(900, 550);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        // A group item chosen keeps the page on view.
        settings.tree()->setCurrentItem(settings.tree()->topLevelItem(5));
        QCOMPARE(settings.currentPage(), static_cast<QWidget *>(page));
        settings.accept();
        // The hidden accept added nothing, so this count belongs to the one accept made while the
        // window is visible.
        QCOMPARE(page->accepts, accepts);
        if (accepts)
            QCOMPARE(page->writesBefore, 1);
        // The requests are recorded with some delay, hence the repeated comparison. The same list
        // is expected whether or not the page was accepted.
        QTRY_COMPARE(core->writes(), (QStringList{"S", "X reserve", "F"}));
    }
    unregister(names);
}

// The first page is on view until the operator chooses; accept reaches the page on view only,
// a page of another kind through its invokable accept; with no page yet nothing is written.
void TstK2TabSettings::acceptReachesTheShownPage()
{
    SettingsWindowRig rig;
    QVERIFY(rig.serving());
    // Set by the factories through captured references, so the test holds its pages without a
    // cast. Each is null until its step has run.
    CountingPage *counting = nullptr;
    PlainPage *plain = nullptr;
    WriteRecordingCore *core = rig.core.get();
    ZelViewFactories::setFactory("Homing X", [&counting, core](QWidget *parent,
                                                             QXmlStreamAttributes &, KXmlItem *) {
        return counting = new CountingPage(parent, core);
    });
    ZelViewFactories::setFactory("Homing Y",
                                 [&plain](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                     return plain = new PlainPage(parent);
                                 });
    {
        K2TabSettings settings;
        // The wait for the window runs the event loop, and an active build timer would add pages
        // during it, spoiling the case without a page.
        settings.buildTimer()->stop();
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        // No page yet: not even the profile is written.
        settings.accept();
        // Leaves the marker S as the first entry of the list compared further down.
        QVERIFY(rig.nothingElseWritten());
        driveSteps(settings, 1);
        QCOMPARE(settings.currentPage(), settings.page("Axes/Motors"));
        // Axes/Motors has no factory here, so this accept goes to the real page and then asks for
        // the profile.
        settings.accept();
        QTRY_COMPARE(core->writes(), (QStringList{"S", "X reserve", "F"}));
        // Step 23 makes Homing X and step 24 Homing Y, so this is the earliest point at which both
        // exist.
        driveSteps(settings, 24);
        QVERIFY(settings.showPage("Homing X"));
        settings.accept();
        // The accept given to Axes/Motors is not in this count, since that page was the one on
        // view then.
        QCOMPARE(counting->accepts, 1);
        QVERIFY(settings.showPage("Homing Y"));
        settings.accept();
        // PlainPage is no SWidget, so there was no virtual accept to call and the count proves the
        // invokable route.
        QCOMPARE(plain->accepts, 1);
        // Still 1: a page that has left the view is not accepted again.
        QCOMPARE(counting->accepts, 1);
    }
    unregister({"Homing X", "Homing Y"});
}

// Destroyed in the middle of its build the window makes no further page, its pending unit pages
// never come, and the key panel's keys keep working from the core object's own copy of them.
void TstK2TabSettings::destroyingMidBuildEndsTheSteps()
{
    // One serial key with code 74, loaded with the profile. It has a second action, so the check
    // at the end can tell which of the two was run.
    SettingsWindowRig rig(
        "<item name=\"cnc-serialkey-generated-001\" type=\"serialkey\" code=\"74\" "
        "action=\"jog-0-minus\" action2=\"jog-0-stop\" event=\"both\" shift=\"no\"/>");
    // Switched on before any key event, so that the action caused below is recorded.
    rig.core->recordActions = true;
    addUnits(*rig.core, {"a.rom"}, {1});
    QStringList made;
    registerPlainPages({"Profile", K2TabSettings::DevicePlcPageName}, &made);
    // Allocated on the heap so that the test can end its life in the middle of the build.
    auto *settings = new K2TabSettings;
    // Step 47 has scheduled the unit pages; the build timer still runs.
    driveSteps(*settings, 77);
    QVERIFY(settings->buildTimer()->isActive());
    // A QPointer turns null when its object is destroyed, so it can be tested after the window is
    // gone.
    QPointer<QWidget> keyPanel = settings->page(QStringLiteral("Operator Panel"));
    QVERIFY(keyPanel);
    delete settings;
    QVERIFY(!keyPanel);
    // Time is what this waits for: past the moment the unit pages and step 88 were due.
    bool due = false;
    // The unit pages were scheduled before this timer starts, so the same delay and 200 ms more is
    // past their time. Step 88 would have come 11 steps, about 220 ms, after step 77.
    QTimer::singleShot(K2TabSettings::DevicePagesDelayMs + 200, [&due] { due = true; });
    QTRY_VERIFY_WITH_TIMEOUT(due, 5000);
    // Neither the Profile factory nor that of the unit pages was called, so both timers ended with
    // the window.
    QVERIFY(made.isEmpty());
    // The core object holds the rows, not the page.
    rig.core->serialKeyEvent(1, 0, 74);
    // Exactly one action, the key's first; jog-0-stop, its second, is not run by this event.
    QCOMPARE(rig.core->actions, QStringList{QStringLiteral("%1  -").arg(NACTION_JOG_0_MINUS)});
    // The factories point to the local list of made pages, which ends with this function.
    unregister({"Profile", K2TabSettings::DevicePlcPageName});
}

ZEL_TEST(TstK2TabSettings)
#include "tst_k2tabsettings.moc"
