// The OEM profile set on a real core object: the installer of the OEM's built-in profiles and
// its defaults, the remote-desktop tool's configuration and the VST101 pendant's key map. HOME,
// the profiles folder, the cut-chart folder and the working directory are temporary folders;
// the bundle ":/vestrum/" is the test's, each file one line naming its own path.
#include "documentwritescore.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "romflashrig.h"
#include "scopedscreens.h"

#include <core/kglobal.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/zelendpoints.h>
#include <machine/k2libsettings_item_t.h>
#include <machine/zelcnc.h>
#include <support/corethreads.h>
#include <support/debugcollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamAttribute>
#include <QtTest>

namespace
{

// The progress boxes the core object opens, by their text.
class OemBoxDialogs : public QuietDialogs
{
public:
    // The text is recorded instead of shown, so a test can check both how many progress boxes a
    // run opened and their wording, in the order they came.
    void openProgressBox(const QString &text) override { boxes << text; }
    QStringList boxes;
};

using OemScreens = ScopedScreens<OemBoxDialogs, QuietViews>;

// The OEM profiles' files as the installer lists them: root, "plc/soft", "plc/hard" (without
// "plc-config.xml", which has its own rule) and "macros".
struct OemListedProfile {
    // Compared exactly with the profile name in oemExpectedFiles, so the spelling here and in
    // OemProfileNames has to agree.
    const char *name;
    // This list and the three below hold names separated by spaces, with paths relative to their
    // own folder; a file name containing a space could not be listed this way.
    const char *root;
    const char *soft;
    // An empty list, as VESTRUM-R has here, adds no expected files for that folder.
    const char *hard;
    const char *macros;
};

// The string pieces of one list are joined by the compiler, so each piece except the last has to
// end in a space. Without the one after "vst-menu.xml", the next name would merge into
// "vst-menu.xmlvst-machine-setup.xml" and two files would be expected under one wrong name. The
// order of names within a list does not matter, because oemExpectedFiles puts them into a sorted
// map.
const OemListedProfile OemListedProfiles[] = {
    {
        "VESTRUM-R",
        "description x.style cnc-screen.xml cnc-config.xml vst-about.xml vst-bottab.xml "
        "vst-centring.xml vst-diagnostics.xml vst-emergency.xml vst-jog.xml vst-menu.xml "
        "vst-machine-setup.xml vst-mill.xml vst-parking.xml vst-player-m.xml vst-user.xml "
        "vst-user-settings.xml vst-view.xml vst-zoom.xml",
        "CHARGE_PUMP.plc EME_HANDLER.plc HOMING_HANDLER.plc LEDS.plc MODBUS_TEST.plc "
        "OIL_CHANGE_COUNTER.plc OIL_CHANGE_TIMER.plc POPUP_HANDLER.plc __BV17.plc "
        "__EME_CLEAR.plc __HANDLER_EXIT.plc __HANDLER_GCODE_START.plc __HANDLER_GCODE_STOP.plc "
        "__HANDLER_INIT.plc __HANDLER_SERVO_OFF.plc __HANDLER_SERVO_ON.plc",
        "",
        "M305",
    },
    {
        "VESTRUM",
        "description x.style cutcharts-data.xml cutcharts.xml cnc-screen.xml cnc-config.xml "
        "vst-status.xml vst-cutcharts.xml vst-user.xml vst-diagnostics.xml vst-jog.xml "
        "vst-menu.xml vst-help.xml vst-machine-setup.xml vst-abcut.xml vst-panel.xml "
        "vst-about.xml vst-parking.xml vst-player.xml vst-coordinates.xml vst-plasma.xml "
        "user-speed-plasma.xml user-torch.xml x-varsview.xml vst-ohmsensing.xml",
        "__HANDLER_INIT.plc __HANDLER_EXIT.plc __HANDLER_SERVO_ON.plc __HANDLER_GCODE_START.plc "
        "__HANDLER_GCODE_STOP.plc __KRN_SIZE.plc __SETZ0.plc __TOGGLE_SERVO.plc "
        "__TOGGLE_PLASMA.plc SPEED_1900.plc EXHAUST_CONTROL.plc",
        "func_ihc_plus.h func_plasma.h func_homing.h pins.h vars.h OFF.plc M02.plc M07.plc "
        "M14.plc M15.plc M45.plc M46.plc M71.plc M72.plc M73.plc M72.plc-f.closed "
        "M73.plc-f.closed M74.plc M81.plc M82.plc M89.plc M133.plc M143.plc M162.plc M271.plc "
        "M272.plc M307.plc M309.plc M320.plc M602.plc M931.plc M932.plc M935.plc",
        "M30 M132 M131 M138 M305 M306 M601 M980 M990 M991",
    },
    {
        "VESTRUM-L",
        "cnc-config.xml cnc-screen.xml vst-help.xml vst-abcut.xml vst-about.xml "
        "vst-coordinates.xml vst-cutcharts.xml vst-diagnostics.xml vst-jog.xml "
        "vst-laser-settings.xml vst-laser.xml vst-machine-setup.xml vst-menu.xml vst-panel.xml "
        "vst-parking.xml vst-plasma.xml vst-player.xml vst-status.xml vst-user.xml x.style",
        "EXHAUST_CONTROL.plc HOMING_HANDLER.plc PLASMA_SIMULATOR.plc SPEED_1900.plc "
        "__HANDLER_EXIT.plc __HANDLER_GCODE_START.plc __HANDLER_GCODE_STOP.plc "
        "__HANDLER_INIT.plc __HANDLER_SERVO_OFF.plc __HANDLER_SERVO_ON.plc __HOT_TEST.plc "
        "__KRN_SIZE.plc __SETZ0.plc __TOGGLE_SERVO.plc",
        "func_ihc_plus.h func_plasma.h func_homing.h pins.h vars.h M02.plc M07.plc OFF.plc "
        "M79.plc M81.plc M82.plc M87.plc M89.plc M133.plc M143.plc M162.plc M260.plc M261.plc "
        "M270.plc M271.plc M272.plc M275.plc M307.plc M309.plc M320.plc M352.plc M353.plc "
        "M602.plc M931.plc M932.plc M935.plc",
        "M30 M131 M132 M138 M305 M306 M601 M980 M990 M991",
    },
    {
        "VESTRUM-LV",
        "cnc-config.xml cnc-screen.xml vst-help.xml vst-abcut.xml vst-about.xml "
        "vst-coordinates.xml vst-cutcharts.xml vst-diagnostics.xml vst-jog.xml vst-homing.xml "
        "vst-laser-settings.xml vst-laser.xml vst-machine-setup.xml vst-menu.xml vst-panel.xml "
        "vst-parking.xml vst-plasma.xml vst-player.xml vst-status.xml vst-user.xml x.style",
        "EXHAUST_CONTROL.plc HOMING_HANDLER.plc PLASMA_SIMULATOR.plc SPEED_1900.plc "
        "__HANDLER_EXIT.plc __HANDLER_GCODE_START.plc __HANDLER_GCODE_STOP.plc "
        "__HANDLER_INIT.plc __HANDLER_SERVO_OFF.plc __HANDLER_SERVO_ON.plc __HOT_TEST.plc "
        "__KRN_SIZE.plc __SETZ0.plc __TOGGLE_SERVO.plc",
        "func_ihc_plus.h func_plasma.h func_homing.h pins.h vars.h M02.plc M07.plc OFF.plc "
        "M79.plc M81.plc M82.plc M87.plc M89.plc M133.plc M143.plc M162.plc M260.plc M261.plc "
        "M270.plc M271.plc M272.plc M275.plc M307.plc M309.plc M320.plc M352.plc M353.plc "
        "M602.plc M931.plc M932.plc M935.plc",
        "M30 M131 M132 M138 M305 M306 M601 M980 M990 M991",
    },
    {
        "TALVOR",
        "cnc-screen.xml description x.style cutcharts-data.xml cutcharts.xml cnc-config.xml "
        "vst-status.xml vst-cutcharts.xml vst-user.xml vst-diagnostics.xml vst-jog.xml "
        "vst-menu.xml vst-machine-setup.xml vst-abcut.xml vst-panel.xml vst-about.xml "
        "vst-parking.xml vst-player.xml vst-coordinates.xml vst-plasma.xml "
        "user-speed-plasma.xml user-torch.xml x-varsview.xml vst-ohmsensing.xml",
        "__HANDLER_INIT.plc __HANDLER_EXIT.plc __HANDLER_SERVO_ON.plc __HANDLER_GCODE_START.plc "
        "__HANDLER_GCODE_STOP.plc __KRN_SIZE.plc __SETZ0.plc __TOGGLE_SERVO.plc "
        "__TOGGLE_PLASMA.plc SPEED_1900.plc EXHAUST_CONTROL.plc",
        "func_ihc_plus.h func_plasma.h func_homing.h pins.h vars.h OFF.plc M02.plc M07.plc "
        "M14.plc M15.plc M45.plc M46.plc M71.plc M72.plc M73.plc M72.plc-f.closed "
        "M73.plc-f.closed M74.plc M79.plc M81.plc M82.plc M87.plc M89.plc M133.plc M143.plc "
        "M162.plc M271.plc M272.plc M307.plc M309.plc M320.plc M602.plc M931.plc M932.plc "
        "M935.plc",
        "M30 M132 M131 M138 M305 M306 M601 M980 M990 M991",
    },
};

// The tests walk this list, while the expected files come from OemListedProfiles. A name without a
// row there would leave at most "plc/hard/plc-config.xml" to be expected.
const char *const OemProfileNames[] = {"VESTRUM-R", "VESTRUM", "VESTRUM-L", "VESTRUM-LV", "TALVOR"};
// Kept in the order listTree returns, capitals first, because firstRunMakesTheMissingProfiles
// compares the two lists without sorting.
const char *const OemUpdateFileNames[] = {"VESTRUM.tar.bz2", "ucad-imperial.tar.bz2",
                                          "vestrum-extpart.sh", "vestrum-update.sh"};

// The bundle folder a profile's file comes from: TALVOR is the VESTRUM profile with a screen
// and a PLC configuration of its own.
QString oemBundleFolderOf(const QString &profile, const QString &path)
{
    // Every other profile has a bundle folder of its own name.
    if (profile != QLatin1String("TALVOR"))
        return profile;
    // For TALVOR, "cnc-screen.xml" comes from "TALVOR/cnc-screen.xml", while "vst-jog.xml" comes
    // from "VESTRUM/vst-jog.xml". The path is relative to the profile folder, so the PLC
    // configuration has to be given with its "plc/hard/" part.
    return path == QLatin1String("cnc-screen.xml") ||
                   path == QLatin1String("plc/hard/plc-config.xml")
               ? profile
               : QStringLiteral("VESTRUM");
}

// Every file a run places in `profile` with the text its bundle file holds, the loaded
// profile's "plc-config.xml" left out.
QMap<QString, QByteArray> oemExpectedFiles(const QString &profile, const QString &loaded)
{
    // Filled in two passes: first the paths with empty contents, then the text for every path at
    // once. The map keeps its keys sorted and unique, so a name listed twice counts as one file.
    QMap<QString, QByteArray> files;
    for (const OemListedProfile &row : OemListedProfiles) {
        if (profile != QLatin1String(row.name))
            continue;
        // Pairs each list with the folder prefix its names get. Root files have an empty prefix,
        // so their keys are bare names.
        const QPair<const char *, const char *> groups[] = {{"", row.root},
                                                            {"plc/soft/", row.soft},
                                                            {"plc/hard/", row.hard},
                                                            {"macros/", row.macros}};
        for (const auto &group : groups) {
            // Skipping empty parts makes an empty list yield nothing; otherwise VESTRUM-R would
            // expect a nameless file "plc/hard/".
            for (const QString &name :
                 QString::fromLatin1(group.second).split(' ', Qt::SkipEmptyParts))
                files.insert(QLatin1String(group.first) + name, QByteArray());
        }
    }
    // The separate rule for this file: the loaded profile keeps its own, and VESTRUM-R gets none.
    // With VESTRUM loaded, it is therefore expected in VESTRUM-L, VESTRUM-LV and TALVOR only.
    if (profile != loaded && profile != QLatin1String("VESTRUM-R"))
        files.insert(QStringLiteral("plc/hard/plc-config.xml"), QByteArray());
    // The expected text is the bundle path that each test file holds, followed by a newline.
    // "macros/M305" of VESTRUM-R becomes "VESTRUM-R/macros/M305\n", and "plc/soft/__SETZ0.plc" of
    // TALVOR becomes "VESTRUM/plc/soft/__SETZ0.plc\n". A copy taken from the wrong bundle folder
    // thus shows up in the content.
    for (auto it = files.begin(); it != files.end(); ++it)
        it.value() =
            (oemBundleFolderOf(profile, it.key()) + QLatin1Char('/') + it.key()).toUtf8() + '\n';
    return files;
}

// The loaded profile's PLC configuration: the function C07 with the given alias (none when
// null) before its number, and the two lift heights with a millimetre maximum.
QByteArray oemPlcConfig(const char *alias)
{
    // The alias goes in before the number on purpose: c07Alias tells a rewritten alias from an
    // untouched one by its place among the attributes.
    QByteArray function = "<plc-function name=\"C07\"";
    // Null leaves the attribute out altogether, while an empty string would write alias="", which
    // is a different case.
    if (alias)
        function += QByteArray(" alias=\"") + alias + '"';
    function +=
        " number=\"7\"><value number=\"1\" pname=\"plc-c07-delay\">0.5</value></plc-function>";
    // The maximum of 50 on both heights differs from the values liftHeightsAndHeightSpeed expects,
    // 200000 and 4000, so a run that leaves them alone is noticed.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plc-configuration version=\"1.0\">\n" +
           function +
           "\n<value pname=\"plc-var-lift-height\" min=\"0\" max=\"50\" step=\"0.1\">8</value>\n"
           "<value pname=\"plc-var-lift2-height\" min=\"0\" max=\"50\" step=\"0.1\">12</value>\n"
           "</plc-configuration>\n";
}

// HOME (from the screens), the profiles folder, the OEM cut-chart folder and the working
// directory of one test, and the loaded profile's name; all put back afterwards.
struct OemFolders {
    // The old values are read in the initialiser list, before the body overwrites the globals.
    // This object has to outlive the core object that uses the folders, so the tests declare it
    // first.
    explicit OemFolders(const QString &loaded)
        : previousRoot(kglobal.profilesRoot), previousProfile(kglobal.currentProfile),
          previousDir(QDir::currentPath()),
          previousCutcharts(ZelEndpoints::instance().oemCutchartsFolder)
    {
        kglobal.profilesRoot = profiles.path();
        kglobal.currentProfile = loaded;
        // Only the path is set here. The folder itself does not exist until a test makes it, which
        // lets the tests cover a machine without one.
        ZelEndpoints::instance().oemCutchartsFolder = cutcharts();
        QDir::setCurrent(work.path());
    }
    ~OemFolders()
    {
        // This body runs before the members are destroyed, so the globals and the working
        // directory have already left the temporary folders when QTemporaryDir removes them.
        kglobal.profilesRoot = previousRoot;
        kglobal.currentProfile = previousProfile;
        ZelEndpoints::instance().oemCutchartsFolder = previousCutcharts;
        QDir::setCurrent(previousDir);
        // LibFolders is shared by all tests of the process. Its entries are deleted and the list
        // is then emptied, because the next test would otherwise find dangling pointers. The core
        // object, declared after this one in the tests, is already gone by then.
        qDeleteAll(LibFolders);
        LibFolders.clear();
    }
    QString profile(const QString &name, const QString &path = QString()) const
    {
        // Without a path this is the profile folder itself, with no trailing slash.
        return profiles.filePath(path.isEmpty() ? name : name + QLatin1Char('/') + path);
    }
    // One level below the temporary folder, since that folder itself exists from the start and
    // could not stand for a missing one.
    QString cutcharts() const { return other.filePath(QStringLiteral("Cutcharts")); }
    // A profile folder as a panel PC has it, with a "cnc-variables.xml" of its own and, when
    // given, its PLC configuration.
    bool makeProfile(const QString &name, const QByteArray &plcConfig = QByteArray()) const
    {
        // mkpath creates the parents too, so this also makes the profile folder. It succeeds on
        // folders that are already there, so a second call for the same profile is allowed.
        for (const char *sub : {"plc/hard", "plc/soft", "macros"})
            if (!QDir().mkpath(profile(name, QLatin1String(sub))))
                return false;
        // The text names its profile, for example "VESTRUM's own variables", so a test can see
        // from a copied file which folder it came from.
        if (!writeTestFile(profile(name, QStringLiteral("cnc-variables.xml")),
                           name.toUtf8() + "'s own variables\n"))
            return false;
        // An empty configuration counts as success and writes no file; an existing one stays as it
        // is.
        return plcConfig.isEmpty() ||
               writeTestFile(profile(name, QStringLiteral("plc/hard/plc-config.xml")), plcConfig);
    }

    // Each of the three folders is removed with its contents when this object is destroyed.
    QTemporaryDir profiles;
    QTemporaryDir work;
    QTemporaryDir other;
    QString previousRoot;
    QString previousProfile;
    QString previousDir;
    QString previousCutcharts;
};

// The items of a document as text, one line each: element, attributes in order, value, text.
QString oemDocumentText(KXmlConfig *document)
{
    // Lets two states of a whole document be compared with one QCOMPARE, which then catches a
    // change in any element, attribute, value or text, and in their order.
    QVector<KXmlItem *> items;
    // A missing document or root leaves the list empty, and the result is an empty string.
    if (document && document->Root)
        document->Root->buildList(&items);
    QStringList lines;
    for (const KXmlItem *item : qAsConst(items)) {
        QString line = item->Tag;
        // The two-argument form of arg substitutes both in one pass, so a percent sign in an
        // attribute's name is not taken for a placeholder.
        for (const QXmlStreamAttribute &attribute : item->Attributes)
            line += QStringLiteral(" %1=%2").arg(attribute.name(), attribute.value());
        lines << line + QStringLiteral(" = %1 '%2'").arg(item->Value).arg(item->TextValue);
    }
    return lines.join(QLatin1Char('\n'));
}

// The names keep the stored order, which c07Alias depends on. The key map test uses the list to
// tell a missing attribute from an empty one.
QStringList oemAttributeNames(const KXmlItem *item)
{
    QStringList names;
    for (const QXmlStreamAttribute &attribute : item->Attributes)
        names << attribute.name().toString();
    return names;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in "_data" first to
// fill the rows of its namesake. Tests share nothing through members: each builds its own
// temporary folders and core object on the stack. The declaration order inside a test matters,
// because objects go in reverse: the core object before the folders and screens it works with.
class TstZelCNCOem : public QObject
{
    Q_OBJECT

private slots:
    void firstRunMakesTheMissingProfiles();
    void secondRunKeepsTheVariables();
    void loadedProfileKeepsItsPlcConfig_data();
    void loadedProfileKeepsItsPlcConfig();
    void updateAndCutchartFolders_data();
    void updateAndCutchartFolders();
    void folderInPlaceOfAFileStopsNothing();
    void c07Alias_data();
    void c07Alias();
    void liftHeightsAndHeightSpeed_data();
    void liftHeightsAndHeightSpeed();
    void oemDefaults();
    void profileWithoutTheListedItems();
    void rustdeskSetup_data();
    void rustdeskSetup();
    void vst101KeyMap();
    void vst101KeepsWhatItDoesNotSet();
};

// Starts with VESTRUM as the only profile on disk, so the other four have to be created by the
// run. The checks go from the single profiles to the update folder, the cut charts and the PLC
// rebuild.
void TstZelCNCOem::firstRunMakesTheMissingProfiles()
{
    OemScreens screens;
    OemFolders folders(QStringLiteral("VESTRUM"));
    QVERIFY(folders.makeProfile(QStringLiteral("VESTRUM"), oemPlcConfig("M07")));
    // The databases are copied only into a folder that exists, as updateAndCutchartFolders shows,
    // so it is made before the run.
    QVERIFY(QDir().mkpath(folders.cutcharts()));
    ZelCNC cnc;
    FakePLCBuilder builder;
    cnc.updateVestrumProfile();

    for (const char *name : OemProfileNames) {
        const QString profile = QLatin1String(name);
        const QMap<QString, QByteArray> expected =
            oemExpectedFiles(profile, QStringLiteral("VESTRUM"));
        // The map leaves out VESTRUM's PLC configuration, because that profile is loaded; it is
        // checked separately below.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(readTestFile(folders.profile(profile, it.key())), it.value());
        // VESTRUM existed before the run and holds a PLC configuration that is not in the expected
        // map, so the exact tree below would not fit it.
        if (profile == QLatin1String("VESTRUM"))
            continue;
        // A made profile holds its four folders, its variables and the listed files, nothing else.
        QStringList tree{"cnc-variables.xml", "macros/", "plc/", "plc/hard/", "plc/soft/"};
        // The expected paths join the folder entries, which end in a slash. Sorting the mix gives
        // the order listTree uses, and the exact comparison then also catches surplus files.
        tree += expected.keys();
        tree.sort();
        QCOMPARE(listTree(folders.profile(profile)), tree);
        // The variables are in no profile list and have a rule of their own. VESTRUM-LV gets them
        // from the bundle, while the other made profiles get a copy of the file in the VESTRUM
        // folder, recognised by the text makeProfile wrote there.
        QCOMPARE(readTestFile(folders.profile(profile, QStringLiteral("cnc-variables.xml"))),
                 profile == QLatin1String("VESTRUM-LV")
                     ? QByteArray("VESTRUM-LV/cnc-variables.xml\n")
                     : QByteArray("VESTRUM's own variables\n"));
    }
    // The folder is made, as the tree above shows, but stays empty: VESTRUM-R has no hardware PLC
    // files listed and gets no "plc-config.xml" either.
    QCOMPARE(listTree(folders.profile(QStringLiteral("VESTRUM-R"), QStringLiteral("plc/hard"))),
             QStringList());
    // The loaded profile's own variables and PLC configuration stay.
    QCOMPARE(readTestFile(
                 folders.profile(QStringLiteral("VESTRUM"), QStringLiteral("cnc-variables.xml"))),
             QByteArray("VESTRUM's own variables\n"));
    // Only a marker is looked for, because the run edits this configuration and writes it back, so
    // the exact text is not fixed. The bundle's version holds just
    // "VESTRUM/plc/hard/plc-config.xml", which does not contain "plc-configuration", so an
    // overwritten file fails here.
    QCOMPARE(readTestFile(folders.profile(QStringLiteral("VESTRUM"),
                                          QStringLiteral("plc/hard/plc-config.xml")))
                 .contains("plc-configuration"),
             true);

    QStringList updates;
    for (const char *name : OemUpdateFileNames)
        updates << QLatin1String(name);
    // An exact list, so files left over or added in the update folder fail as well.
    QCOMPARE(listTree(screens.path(QStringLiteral("Vestrum-Update"))), updates);
    for (const QString &name : qAsConst(updates))
        QCOMPARE(readTestFile(screens.path(QStringLiteral("Vestrum-Update/") + name)),
                 name.toUtf8() + '\n');
    // In text order, as listTree returns them: "155mm" comes before "46mm" because the characters
    // are compared, not the numbers.
    const QStringList databases{"Powermax45 SYNC (in).sqlite", "Powermax65-85-105 SYNC (in).sqlite",
                                "Vestrum Torch 155mm.sqlite", "Vestrum Torch 46mm.sqlite",
                                "Vestrum Torch 75-105mm.sqlite"};
    QCOMPARE(listTree(folders.cutcharts()), databases);
    for (const QString &name : databases)
        QCOMPARE(readTestFile(folders.cutcharts() + QLatin1Char('/') + name), name.toUtf8() + '\n');
    // The hardware PLC is rebuilt and reflashed once.
    QCOMPARE(builder.builds, 1);
    // Comparing the whole list also proves that the run opened no other progress box.
    QCOMPARE(screens.dialogs.boxes, QStringList{"\nPLC disk image reflashing process...\n"});
}

// Separates what a repeated run may replace from what belongs to the machine: the listed files
// return to the bundle's text, and the variables stay as they were changed.
void TstZelCNCOem::secondRunKeepsTheVariables()
{
    OemScreens screens;
    OemFolders folders(QStringLiteral("VESTRUM"));
    QVERIFY(folders.makeProfile(QStringLiteral("VESTRUM"), oemPlcConfig("M07")));
    ZelCNC cnc;
    FakePLCBuilder builder;
    cnc.updateVestrumProfile();
    // The machine changes every profile's variables and files between the runs.
    for (const char *name : OemProfileNames) {
        const QString profile = QLatin1String(name);
        // The same text goes into every file, so after the second run it marks exactly those that
        // were left alone.
        QVERIFY(writeTestFile(folders.profile(profile, QStringLiteral("cnc-variables.xml")),
                              "changed on the machine\n"));
        // VESTRUM's PLC configuration is not in this map, so the loop below does not overwrite the
        // loaded configuration with text that is no XML.
        const QMap<QString, QByteArray> expected =
            oemExpectedFiles(profile, QStringLiteral("VESTRUM"));
        for (const QString &path : expected.keys())
            QVERIFY(writeTestFile(folders.profile(profile, path), "changed on the machine\n"));
    }
    // The same core object runs again, so anything it kept from the first run is in play too.
    cnc.updateVestrumProfile();
    for (const char *name : OemProfileNames) {
        const QString profile = QLatin1String(name);
        // This holds for VESTRUM-LV as well, whose variables came from the bundle in the first
        // run: once the file exists, it is not replaced.
        QCOMPARE(readTestFile(folders.profile(profile, QStringLiteral("cnc-variables.xml"))),
                 QByteArray("changed on the machine\n"));
        const QMap<QString, QByteArray> expected =
            oemExpectedFiles(profile, QStringLiteral("VESTRUM"));
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(readTestFile(folders.profile(profile, it.key())), it.value());
    }
}

void TstZelCNCOem::loadedProfileKeepsItsPlcConfig_data()
{
    // With "talvor" loaded, no profile in the list equals the loaded name, so TALVOR is treated
    // like any other and receives the bundle's configuration.
    QTest::addColumn<QString>("loaded");
    QTest::newRow("VESTRUM-L") << "VESTRUM-L";
    QTest::newRow("TALVOR") << "TALVOR";
    // Names are compared as they are written.
    QTest::newRow("talvor") << "talvor";
}

// Every profile already has a PLC configuration here, so this tests replacing the file, where the
// first-run test covers creating it.
void TstZelCNCOem::loadedProfileKeepsItsPlcConfig()
{
    QFETCH(QString, loaded);
    OemScreens screens;
    OemFolders folders(loaded);
    for (const char *name : OemProfileNames) {
        const QString profile = QLatin1String(name);
        // The loaded profile gets real XML that can be recognised afterwards; the rest get a text
        // that neither the bundle nor the core object writes.
        QVERIFY(folders.makeProfile(profile, profile == loaded
                                                 ? oemPlcConfig("M07")
                                                 : QByteArray("the old configuration\n")));
    }
    ZelCNC cnc;
    FakePLCBuilder builder;
    cnc.updateVestrumProfile();
    for (const char *name : OemProfileNames) {
        const QString profile = QLatin1String(name);
        const QByteArray config =
            readTestFile(folders.profile(profile, QStringLiteral("plc/hard/plc-config.xml")));
        // There are three outcomes. With VESTRUM-L loaded, VESTRUM-L keeps its XML, VESTRUM-R
        // still has the old text because that file is not installed for it, and VESTRUM,
        // VESTRUM-LV and TALVOR each hold the line from their own bundle folder.
        if (profile == loaded)
            QVERIFY2(config.contains("plc-configuration"), name);
        else if (profile == QLatin1String("VESTRUM-R"))
            QCOMPARE(config, QByteArray("the old configuration\n"));
        else
            QCOMPARE(config, oemBundleFolderOf(profile, "plc/hard/plc-config.xml").toUtf8() +
                                 "/plc/hard/plc-config.xml\n");
    }
}

void TstZelCNCOem::updateAndCutchartFolders_data()
{
    // The two folders follow different rules: a missing update folder is created, while a missing
    // cut-chart folder is left missing.
    QTest::addColumn<bool>("updatePresent");
    QTest::addColumn<bool>("cutchartsPresent");
    QTest::newRow("neither") << false << false;
    QTest::newRow("update folder there") << true << false;
    QTest::newRow("both there") << true << true;
}

void TstZelCNCOem::updateAndCutchartFolders()
{
    QFETCH(bool, updatePresent);
    QFETCH(bool, cutchartsPresent);
    OemScreens screens;
    OemFolders folders(QStringLiteral("VESTRUM"));
    QVERIFY(folders.makeProfile(QStringLiteral("VESTRUM"), oemPlcConfig("M07")));
    const QString update = screens.path(QStringLiteral("Vestrum-Update"));
    // The old script puts the update folder there before the run and also shows that an existing
    // file is overwritten.
    if (updatePresent)
        QVERIFY(writeTestFile(update + QStringLiteral("/vestrum-update.sh"), "the old script\n"));
    if (cutchartsPresent)
        QVERIFY(QDir().mkpath(folders.cutcharts()));
    ZelCNC cnc;
    FakePLCBuilder builder;
    // Created right before the run, so the lines it holds come from the run and not from the
    // preparation.
    DebugCollector log;
    cnc.updateVestrumProfile();
    // The message the run logs when it creates the folder: the condition, the result, and HOME as
    // the folder it was made in.
    const QString made = QStringLiteral("(!dir.exists(Vestrum-Update)) true ") + screens.dir.path();
    QCOMPARE(log.lines().contains(made), !updatePresent);
    // Filtering on the beginning also catches a message with another result or path, so a present
    // folder means no attempt at all, and a missing one exactly one.
    QCOMPARE(log.lines().filter(QStringLiteral("(!dir.exists(Vestrum-Update))")).size(),
             updatePresent ? 0 : 1);
    QCOMPARE(readTestFile(update + QStringLiteral("/vestrum-update.sh")),
             QByteArray("vestrum-update.sh\n"));
    QCOMPARE(QFileInfo::exists(folders.cutcharts()), cutchartsPresent);
    // Nothing is copied when the folder is missing. When it is there, it gets the five databases
    // that firstRunMakesTheMissingProfiles lists by name.
    QCOMPARE(listTree(folders.cutcharts()).size(), cutchartsPresent ? 5 : 0);
}

// A folder where a file goes makes that step fail into the log; every other step runs.
void TstZelCNCOem::folderInPlaceOfAFileStopsNothing()
{
    OemScreens screens;
    OemFolders folders(QStringLiteral("VESTRUM"));
    QVERIFY(folders.makeProfile(QStringLiteral("VESTRUM"), oemPlcConfig("M07")));
    const QString blocked = screens.path(QStringLiteral("Vestrum-Update/vestrum-update.sh"));
    // The script's own path becomes a folder, and the update folder above it is made on the way.
    // The inner folder keeps it from being empty, so it is not removed as a plain empty directory
    // would be.
    QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
    // The second obstacle sits in the loaded profile, so the update files and the profile files
    // each have one failing copy.
    QVERIFY(
        QDir().mkpath(folders.profile(QStringLiteral("VESTRUM"), QStringLiteral("vst-jog.xml"))));
    ZelCNC cnc;
    FakePLCBuilder builder;
    DebugCollector log;
    cnc.updateVestrumProfile();
    QVERIFY(QFileInfo(blocked).isDir());
    // The three colons are the message's own "source::" followed by the bundle path, which starts
    // with a colon. On failure, the whole log is printed.
    QVERIFY2(
        log.lines().contains(QStringLiteral("Error::copyFile:: Probably destination is wrong::") +
                             blocked + QStringLiteral(" source:::/vestrum/vestrum-update.sh true")),
        qPrintable(log.lines().join('\n')));
    // Another file of the same folder still arrives, so one failed copy does not give up on the
    // rest.
    QCOMPARE(readTestFile(screens.path(QStringLiteral("Vestrum-Update/vestrum-extpart.sh"))),
             QByteArray("vestrum-extpart.sh\n"));
    QVERIFY(QFileInfo(folders.profile(QStringLiteral("VESTRUM"), QStringLiteral("vst-jog.xml")))
                .isDir());
    // In the VESTRUM list this file comes right after the blocked one.
    QCOMPARE(
        readTestFile(folders.profile(QStringLiteral("VESTRUM"), QStringLiteral("vst-menu.xml"))),
        QByteArray("VESTRUM/vst-menu.xml\n"));
    // TALVOR's copy comes from the bundle and not from the VESTRUM profile on disk, so the
    // obstacle there does not affect it.
    QCOMPARE(readTestFile(folders.profile(QStringLiteral("TALVOR"), QStringLiteral("vst-jog.xml"))),
             QByteArray("VESTRUM/vst-jog.xml\n"));
    // The PLC is rebuilt in spite of the two failed copies.
    QCOMPARE(builder.builds, 1);
}

void TstZelCNCOem::c07Alias_data()
{
    // The expected aliases show the additions: M72 first, then M07, each with a semicolon in front
    // and only where missing. "M07" becomes "M07;M72". An absent alias becomes ";M72;M07", leading
    // semicolon included. "M272" is accepted in place of M72, although it does not contain that
    // text, so only M07 is added.
    QTest::addColumn<QByteArray>("alias");
    // Needed besides the alias because constData() of an empty QByteArray is not null; without
    // this flag, the "none" row would write an empty alias instead of leaving it out.
    QTest::addColumn<bool>("hasAlias");
    QTest::addColumn<QString>("expected");
    // False only where both codes are already there and the attribute is not stored again.
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("M07") << QByteArray("M07") << true << "M07;M72" << true;
    QTest::newRow("none") << QByteArray() << false << ";M72;M07" << true;
    QTest::newRow("M72;M07") << QByteArray("M72;M07") << true << "M72;M07" << false;
    QTest::newRow("M272 counts as M72") << QByteArray("M272") << true << "M272;M07" << true;
    QTest::newRow("lower case counts not")
        << QByteArray("m72;m07") << true << "m72;m07;M72;M07" << true;
}

void TstZelCNCOem::c07Alias()
{
    QFETCH(QByteArray, alias);
    QFETCH(bool, hasAlias);
    QFETCH(QString, expected);
    QFETCH(bool, rewritten);
    OemScreens screens;
    OemFolders folders(QStringLiteral("VESTRUM"));
    // The null pointer makes oemPlcConfig omit the attribute.
    QVERIFY(folders.makeProfile(QStringLiteral("VESTRUM"),
                                oemPlcConfig(hasAlias ? alias.constData() : nullptr)));
    ZelCNC cnc;
    FakePLCBuilder builder;
    cnc.updateVestrumProfile();
    KXmlItem *function = cnc.getPFunc(QStringLiteral("C07"));
    // Stops the test here if the function was not loaded, before the pointer is used below.
    QVERIFY(function);
    QCOMPARE(function->attribute(QStringLiteral("alias")), expected);
    // A stored alias goes to the end of the attributes; one left alone keeps its place.
    QStringList order{"name", "number", "alias"};
    // oemPlcConfig writes name, alias, number. A rewritten alias moves behind the number, so the
    // order shows whether the run stored it again even where the text alone would not.
    if (!rewritten)
        order = QStringList{"name", "alias", "number"};
    QCOMPARE(oemAttributeNames(function), order);
    // The PLC configuration is written back to the loaded profile's file.
    const QString file =
        folders.profile(QStringLiteral("VESTRUM"), QStringLiteral("plc/hard/plc-config.xml"));
    // The file is written some time after the run returns, so this polls until the alias appears
    // or the wait times out. In the row that rewrites nothing, the text is in the file from the
    // start and the check passes at once.
    QTRY_VERIFY(readTestFile(file).contains("alias=\"" + expected.toUtf8() + '"'));
}

// The three rows keep the two causes apart. The lift maximum follows the unit: 200000 in
// millimetres, 4000 in inches. The speed follows the loaded profile: the last two rows are both in
// inches, yet TALVOR gets 1500 and the other profile 60.
void TstZelCNCOem::liftHeightsAndHeightSpeed_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("inches");
    QTest::addColumn<int>("liftMax");
    QTest::addColumn<double>("speed");
    QTest::newRow("VESTRUM in millimetres") << "VESTRUM" << false << 200000 << 60.0;
    QTest::newRow("TALVOR in inches") << "TALVOR" << true << 4000 << 1500.0;
    QTest::newRow("a profile of the machine's own in inches")
        << "PLASMA-3015" << true << 4000 << 60.0;
}

void TstZelCNCOem::liftHeightsAndHeightSpeed()
{
    QFETCH(QString, loaded);
    QFETCH(bool, inches);
    QFETCH(int, liftMax);
    QFETCH(double, speed);
    OemScreens screens;
    OemFolders folders(loaded);
    // VESTRUM is present in each row, even when another profile is loaded. If it is the loaded
    // one, the next call goes to the same folder and adds the PLC configuration.
    QVERIFY(folders.makeProfile(QStringLiteral("VESTRUM")));
    QVERIFY(folders.makeProfile(loaded, oemPlcConfig("M07")));
    ZelCNC cnc;
    FakePLCBuilder builder;
    // The unit has to be set before the run, which picks the lift maximum by it.
    cnc.display_dimension_linear = inches ? 1 : 0;
    // The speed is changed only where the item exists, as profileWithoutTheListedItems shows. The
    // starting 250 equals none of the expected speeds, so an untouched item fails.
    cnc.addItem(QStringLiteral("cnc-height-control-speed"), 250.0);
    cnc.updateVestrumProfile();
    for (const char *pname : {"plc-var-lift-height", "plc-var-lift2-height"}) {
        KXmlItem *lift = cnc.getPItem(QLatin1String(pname));
        QVERIFY2(lift, pname);
        // The attribute text and the parsed Maximum are separate copies of one limit, so both are
        // checked; changing only one would leave the document and the running values apart.
        QCOMPARE(lift->attribute(QStringLiteral("max")), QString::number(liftMax));
        QCOMPARE(lift->Maximum, double(liftMax));
    }
    // The speed is kept in three places, the document item, thc_speed and variable 9797, and all
    // three have to agree after the run.
    QCOMPARE(cnc.getItemValue(QStringLiteral("cnc-height-control-speed")), speed);
    QCOMPARE(cnc.thc_speed, speed);
    QCOMPARE(cnc.getFVariable(9797), speed);
}

// The machine starts with values that differ from most of the defaults, so each check shows either
// that the run set an item or that it left the machine's own value alone.
void TstZelCNCOem::oemDefaults()
{
    OemScreens screens;
    OemFolders folders(QStringLiteral("VESTRUM"));
    QVERIFY(folders.makeProfile(QStringLiteral("VESTRUM"), oemPlcConfig("M07")));
    // This core counts the writes of the main and the PLC document, which the plain ZelCNC in the
    // other tests does not offer here.
    DocumentWritesCore cnc;
    FakePLCBuilder builder;
    // The offsets are set in the tool table and as document items, so that both start out with the
    // same non-zero values.
    cnc.setToolLength(1, QLatin1Char('x'), 12.5);
    cnc.setToolLength(1, QLatin1Char('y'), -3.25);
    cnc.addItem(QStringLiteral("tool-length-offset-1-x"), 12.5);
    cnc.addItem(QStringLiteral("tool-length-offset-1-y"), -3.25);
    // The G-variable items of a loaded profile hold their variables' values.
    cnc.setGVariable(7988, 3.0);
    // The item repeats the variable's value, here 3, because the run ends in a save and the check
    // below reads the item as that save left it.
    cnc.addItem(QStringLiteral("cnc-gvariable-7988"), 3.0);
    cnc.setGVariable(8750, 2.0);
    cnc.addItem(QStringLiteral("cnc-interface-cutting-on-M-list"), QStringLiteral("M03"));
    cnc.addItem(QStringLiteral("cnc-interface-cutting-off-M-list"), QStringLiteral("M05"));
    cnc.addItem(QStringLiteral("cnc-widget-show-maximized"), 1.0);
    // "Z-" is none of the values expected later, so each of the six motors has to be rewritten to
    // pass.
    for (int motor = 0; motor < 6; ++motor)
        cnc.addItem(QStringLiteral("cnc-matrix-motor-%1").arg(motor), QStringLiteral("Z-"));
    // The pointer is kept so the same item can be read after the run, which must neither recreate
    // it nor replace its hint.
    KXmlItem *leads = cnc.addItem(QStringLiteral("cnc-gvariable-8750"), 2.0);
    leads->setAttribute(QStringLiteral("hint"), QStringLiteral("the machine's own hint"));
    KXmlItem *tabs =
        cnc.addItem(QStringLiteral("cnc-interface-ext-cfg"), QString(), QStringLiteral("item"));
    // Only the x size is set beforehand: the run has to replace 90 with 122 and add the missing y
    // size of 66.
    tabs->setAttribute(QStringLiteral("tabsize-x"), 90);
    // Five are made although only the first four go; the fifth checks where the removal stops.
    for (int watch = 1; watch <= 5; ++watch)
        cnc.addItem(QStringLiteral("event-manager-watching-%1").arg(watch), 1.0);
    // Taken after all items are in place, so the counts afterwards are measured against the state
    // just before the run.
    const int mainWrites = cnc.mainWrites.load();
    const int plcWrites = cnc.plcWrites.load();
    cnc.updateVestrumProfile();

    // Both documents go to the writer; the board gets one new PLC image.
    QTRY_VERIFY(cnc.mainWrites.load() > mainWrites);
    // Writing happens apart from the call, hence the polling. The check asks for more writes than
    // before, not for an exact number, as several changes may lead to more than one.
    QTRY_VERIFY(cnc.plcWrites.load() > plcWrites);
    QCOMPARE(builder.builds, 1);
    QCOMPARE(screens.dialogs.boxes.size(), 1);

    QCOMPARE(cnc.getItemValue(QStringLiteral("tool-length-offset-1-x")), 0.0);
    QCOMPARE(cnc.getItemValue(QStringLiteral("tool-length-offset-1-y")), 0.0);
    // The G-variable items as the save wrote them: created ones keep their new values.
    QCOMPARE(cnc.getItemValue(QStringLiteral("cnc-gvariable-7988")), 3.0);
    // This item was not set up above, so the run creates it. Its element name, value and variable
    // are all checked, because a new item whose variable stayed at another value would be lost at
    // the next save.
    KXmlItem *dwell = cnc.getItem(QStringLiteral("cnc-gvariable-7989"));
    QVERIFY(dwell);
    QCOMPARE(dwell->Tag, QStringLiteral("value"));
    QCOMPARE(dwell->Value, 10.0);
    QCOMPARE(cnc.getFVariable(7989), 10.0);
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-interface-cutting-on-M-list"))->TextValue,
             QStringLiteral("M20;M71;M03;M45"));
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-interface-cutting-off-M-list"))->TextValue,
             QStringLiteral("M21;M74;M05;M46"));
    QCOMPARE(cnc.getItemValue(QStringLiteral("cnc-widget-show-maximized")), 15.0);
    // Indexed by motor number: motor 1 gets "X+", motors 2 and 3 get "Y+" and "Y-", and motors 0,
    // 4 and 5 get "H+".
    const QStringList matrix{"H+", "X+", "Y+", "Y-", "H+", "H+"};
    for (int motor = 0; motor < 6; ++motor)
        QCOMPARE(cnc.getItem(QStringLiteral("cnc-matrix-motor-%1").arg(motor))->TextValue,
                 matrix.at(motor));
    // An existing item keeps its value and hint. The default hint "LEADS-TYPE" is given only when
    // the item is created, as the next test shows.
    QCOMPARE(leads->Value, 2.0);
    QCOMPARE(leads->attribute(QStringLiteral("hint")), QStringLiteral("the machine's own hint"));
    // Neither item exists before the run, so the hint and the 100 come from the installer.
    const struct {
        const char *name;
        const char *hint;
    } created[] = {{"cnc-gvariable-5821", "Soft Limits X Override"},
                   {"cnc-gvariable-5822", "Soft Limits Y Override"}};
    for (const auto &row : created) {
        KXmlItem *item = cnc.getItem(QLatin1String(row.name));
        QVERIFY2(item, row.name);
        QCOMPARE(item->Value, 100.0);
        QCOMPARE(item->attribute(QStringLiteral("hint")), QLatin1String(row.hint));
    }
    // The variables have to carry the same 100 as the items created for them.
    QCOMPARE(cnc.getFVariable(5821), 100.0);
    QCOMPARE(cnc.getFVariable(5822), 100.0);
    // The attribute reads back as text, though 90 was set as a number.
    QCOMPARE(tabs->attribute(QStringLiteral("tabsize-x")), QStringLiteral("122"));
    QCOMPARE(tabs->attribute(QStringLiteral("tabsize-y")), QStringLiteral("66"));
    // The first four are removed altogether and not just set to zero.
    for (int watch = 1; watch <= 4; ++watch)
        QVERIFY(!cnc.getItem(QStringLiteral("event-manager-watching-%1").arg(watch)));
    QVERIFY(cnc.getItem(QStringLiteral("event-manager-watching-5")));
}

// A profile without the listed items: only the items the installer makes appear.
void TstZelCNCOem::profileWithoutTheListedItems()
{
    OemScreens screens;
    OemFolders folders(QStringLiteral("VESTRUM"));
    // A valid PLC configuration with nothing in it, so the function C07 and both lift heights are
    // missing while the document itself still loads.
    QVERIFY(folders.makeProfile(QStringLiteral("VESTRUM"),
                                "<plc-configuration version=\"1.0\">\n</plc-configuration>\n"));
    ZelCNC cnc;
    FakePLCBuilder builder;
    // Read before the run, because without a speed item the variable has to keep whatever value it
    // started with.
    const double heightSpeed = cnc.getFVariable(9797);
    cnc.updateVestrumProfile();
    QVERIFY(!cnc.getPFunc(QStringLiteral("C07")));
    // For these items the installer only changes what is there. A machine without them must not
    // find them added after an update.
    for (const char *name : {"cnc-interface-cutting-on-M-list", "cnc-interface-cutting-off-M-list",
                             "cnc-widget-show-maximized", "cnc-matrix-motor-0",
                             "cnc-interface-ext-cfg", "cnc-height-control-speed"})
        QVERIFY2(!cnc.getItem(QLatin1String(name)), name);
    QCOMPARE(cnc.getFVariable(9797), heightSpeed);
    // These five G-variable items are created when missing, unlike the ones above.
    for (const char *name : {"cnc-gvariable-7988", "cnc-gvariable-7989", "cnc-gvariable-8750",
                             "cnc-gvariable-5821", "cnc-gvariable-5822"})
        QVERIFY2(cnc.getItem(QLatin1String(name)), name);
    // The hint a new item gets; oemDefaults shows that an existing hint is kept.
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-gvariable-8750"))->attribute(QStringLiteral("hint")),
             QStringLiteral("LEADS-TYPE"));
    // The PLC is rebuilt even though the configuration had nothing to change.
    QCOMPARE(builder.builds, 1);
}

void TstZelCNCOem::rustdeskSetup_data()
{
    QTest::addColumn<bool>("configPresent");
    QTest::newRow("old configuration") << true;
    QTest::newRow("no configuration") << false;
}

// Profiles play no part in this, so the temporary HOME from the screens is enough and OemFolders
// is not used.
void TstZelCNCOem::rustdeskSetup()
{
    QFETCH(bool, configPresent);
    OemScreens screens;
    const QString config = screens.path(QStringLiteral(".config/vestrum/rustdesk"));
    QVERIFY(QDir().mkpath(config));
    // A file the setup does not manage; it has to remain when the configuration files beside it
    // are removed.
    QVERIFY(writeTestFile(config + QStringLiteral("/id.key"), "kept\n"));
    if (configPresent) {
        QVERIFY(writeTestFile(config + QStringLiteral("/RustDesk.toml"), "old\n"));
        QVERIFY(writeTestFile(config + QStringLiteral("/RustDesk2.toml"), "old\n"));
    }
    ZelCNC cnc;
    DebugCollector log;
    cnc.rustdeskSetup();
    // value(0) gives an empty string when nothing was logged, so an empty log fails the comparison
    // instead of reading past the end.
    QCOMPARE(log.lines().value(0), QStringLiteral("rustdes==SETUP=="));
    QVERIFY(log.lines().contains(QStringLiteral("(!dir.exists(Vestrum-Update)) true ") +
                                 screens.dir.path()));
    // Both old configuration files are gone from here. The row without them expects the same
    // result, so their absence is no error.
    QCOMPARE(listTree(config), QStringList{"id.key"});
    const QString update = screens.path(QStringLiteral("Vestrum-Update"));
    // In the order of listTree, because the list is compared directly as well as used to overwrite
    // the files.
    const QStringList placed{"RustDesk.toml", "RustDesk2.toml", "rustdesk-id.sh"};
    QCOMPARE(listTree(update), placed);
    // Used after both runs. A failed check in here leaves only the lambda; the test is marked as
    // failed but carries on.
    const auto checkPlaced = [&] {
        QCOMPARE(readTestFile(update + QStringLiteral("/rustdesk-id.sh")),
                 QByteArray("rustdesk-id.sh\n"));
        QCOMPARE(readTestFile(update + QStringLiteral("/RustDesk2.toml")),
                 QByteArray("RustDesk2.toml\n"));
        // This file is placed empty, unlike the other two, which hold their bundle text. QFileInfo
        // reports size 0 for a missing file too, so the isFile check that follows is what proves
        // it exists.
        QCOMPARE(QFileInfo(update + QStringLiteral("/RustDesk.toml")).size(), 0);
        QVERIFY(QFileInfo(update + QStringLiteral("/RustDesk.toml")).isFile());
    };
    checkPlaced();
    // A second run replaces all three; the update folder is there now.
    for (const QString &name : placed)
        QVERIFY(writeTestFile(update + QLatin1Char('/') + name, "changed\n"));
    // Drops the first run's lines; its message about making the folder would otherwise be found by
    // the check below.
    log.lines().clear();
    cnc.rustdeskSetup();
    checkPlaced();
    QVERIFY(log.lines().filter(QStringLiteral("(!dir.exists(Vestrum-Update))")).isEmpty());
    QCOMPARE(listTree(update), placed);
}

// Checks the complete map from an empty start, including that codes missing from the table, such
// as 6 and 7, get no item.
void TstZelCNCOem::vst101KeyMap()
{
    OemScreens screens;
    ZelCNC cnc;
    cnc.loadVestrumVst101();
    // The key map, key code, action and parameter (none when the key has none).
    const struct {
        // The rows have to stay in the order the items are written, because the names are compared
        // as a list.
        int code;
        const char *slot;
        // Null stands for no attribute at all. Every slot that ends in a colon has a parameter,
        // but so do "jog-override" and "parking-position-move-to".
        const char *parameter;
    } keys[] = {
        {1, "player-stop", nullptr},
        {2, "player-play", nullptr},
        {3, "jog-override", "5;10;30;100"},
        {4, "direct-run-confirm:", "Run Homing XYZ. Are you sure?$M138"},
        {5, "plc-run:", "M271/0"},
        {8, "player-nc-tie4", nullptr},
        {9, "direct-run:", "G90 G10 L81 P820 Q5041;G90 G10 L81 P821 Q5042"},
        {10, "parking-position-move-to", "1"},
        {11, "jog-2-plus", nullptr},
        {12, "player-simulate-backward", nullptr},
        {15, "jog-1-minus", nullptr},
        {16, "jog-0-plus-1-minus", nullptr},
        {22, "player-nc-reset", nullptr},
        {23, "player-back-to-path", nullptr},
        {26, "player-simulate-forward", nullptr},
        {27, "direct-run:", "M991"},
        {28, "player-nc-tie3", nullptr},
        {29, "plc-run:", "M272/0"},
        {30, "direct-run-confirm:", "Start AB-Cut. Are you sure?$M71;G90 G1 X#820 Y#821;M74;M2"},
        {31, "key-press-enter", nullptr},
        {32, "parking-position-move-to", "2"},
        {33, "player-nc-tie1", nullptr},
        {34, "jog-2-minus", nullptr},
        {35, "player-nc-tie2", nullptr},
        {36, "jog-0-minus-1-minus", nullptr},
        {37, "jog-0-minus-1-plus", nullptr},
        {38, "jog-0-minus", nullptr},
        {47, "jog-1-plus", nullptr},
        {48, "direct-run:", "M601"},
        {50, "jog-0-plus", nullptr},
        {51, "jog-0-plus-1-plus", nullptr},
    };
    // The names are gathered from the document itself and not looked up by code, so an item beyond
    // the table is found too.
    QStringList written;
    QVector<KXmlItem *> items;
    cnc.registry().variablesDocument()->Root->buildList(&items);
    for (const KXmlItem *item : qAsConst(items)) {
        const QString name = item->attribute(QStringLiteral("name"));
        if (name.startsWith(QLatin1String("xhc-pendant-key-")))
            written << name;
    }
    QStringList expected;
    for (const auto &key : keys)
        expected << QStringLiteral("xhc-pendant-key-%1").arg(key.code);
    // Stops the test if a key is missing, which is why the loop below can use the items without a
    // null check.
    QCOMPARE(written, expected);
    for (const auto &key : keys) {
        const KXmlItem *item = cnc.getItem(QStringLiteral("xhc-pendant-key-%1").arg(key.code));
        QCOMPARE(item->Tag, QStringLiteral("value"));
        QCOMPARE(item->Value, 0.0);
        QCOMPARE(item->attribute(QStringLiteral("slot")), QLatin1String(key.slot));
        // A null parameter compares as an empty string, and a missing attribute reads as one, so
        // this line alone cannot tell "missing" from "empty".
        QCOMPARE(item->attribute(QStringLiteral("parameter")), QLatin1String(key.parameter));
        // Makes that distinction: the attribute may be there only if the table gives a parameter.
        QCOMPARE(oemAttributeNames(item).contains(QStringLiteral("parameter")),
                 key.parameter != nullptr);
    }
}

// Covers a pendant configured before: a key of the map with a different assignment, one with an
// additional attribute, and one outside the map.
void TstZelCNCOem::vst101KeepsWhatItDoesNotSet()
{
    OemScreens screens;
    ZelCNC cnc;
    // The map gives key 1 a slot but no parameter. The run therefore resets the value from 7 to 0
    // and replaces the slot, while the old "S12000" stays.
    KXmlItem *stop = cnc.addItem(QStringLiteral("xhc-pendant-key-1"), 7.0);
    stop->setAttribute(QStringLiteral("slot"), QStringLiteral("spindle-on"));
    stop->setAttribute(QStringLiteral("parameter"), QStringLiteral("S12000"));
    KXmlItem *play = cnc.addItem(QStringLiteral("xhc-pendant-key-2"), 0.0);
    play->setAttribute(QStringLiteral("x"), QStringLiteral("kept"));
    // Key 6 is not in the map, so its value and slot have to come through unchanged.
    KXmlItem *six = cnc.addItem(QStringLiteral("xhc-pendant-key-6"), 4.0);
    six->setAttribute(QStringLiteral("slot"), QStringLiteral("jog-3-plus"));
    cnc.loadVestrumVst101();
    // The same pointer as before: the existing item is updated in place and not replaced by a new
    // one.
    QCOMPARE(cnc.getItem(QStringLiteral("xhc-pendant-key-1")), stop);
    QCOMPARE(stop->Value, 0.0);
    QCOMPARE(stop->attribute(QStringLiteral("slot")), QStringLiteral("player-stop"));
    QCOMPARE(stop->attribute(QStringLiteral("parameter")), QStringLiteral("S12000"));
    QCOMPARE(play->attribute(QStringLiteral("x")), QStringLiteral("kept"));
    QCOMPARE(play->attribute(QStringLiteral("slot")), QStringLiteral("player-play"));
    QCOMPARE(six->Value, 4.0);
    QCOMPARE(six->attribute(QStringLiteral("slot")), QStringLiteral("jog-3-plus"));
    // The whole document is taken as text, so a second load that adds, reorders or changes
    // anything shows up as a difference.
    const QString once = oemDocumentText(cnc.registry().variablesDocument());
    cnc.loadVestrumVst101();
    QCOMPARE(oemDocumentText(cnc.registry().variablesDocument()), once);
}

// The moc output is included after the class because a class with Q_OBJECT that is declared in a
// source file needs its generated code in the same translation unit.
ZEL_TEST(TstZelCNCOem)
#include "tst_zelcnc_oem.moc"
