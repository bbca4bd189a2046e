// The OEM profile set of an OEM panel PC: the installer of the OEM's built-in profiles with the
// OEM defaults of the loaded profile, the remote-desktop tool's configuration files, and the
// VST101 pendant's key map.
#include <machine/zelcnc.h>

#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <core/zelendpoints.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QVector>

namespace
{

// The OEM's built-in bundle: one profile tree per bundle folder, the update, remote-desktop and
// cut-chart files at its root.
const QLatin1String OemBundleRoot(":/vestrum/");

// The files of each OEM profile, in the order they are copied. A bundle folder's file of the
// same relative path is copied over the profile's; "plc-config.xml" of "plc/hard" follows the
// rule of oemPlcConfigReplaced and is not in these lists.
const char *const OemVestrumRRoot[] = {
    "description",           "x.style",         "cnc-screen.xml",   "cnc-config.xml",
    "vst-about.xml",         "vst-bottab.xml",  "vst-centring.xml", "vst-diagnostics.xml",
    "vst-emergency.xml",     "vst-jog.xml",     "vst-menu.xml",     "vst-machine-setup.xml",
    "vst-mill.xml",          "vst-parking.xml", "vst-player-m.xml", "vst-user.xml",
    "vst-user-settings.xml", "vst-view.xml",    "vst-zoom.xml",
};
const char *const OemVestrumRMacros[] = {"M305"};
const char *const OemVestrumRSoft[] = {
    "CHARGE_PUMP.plc",
    "EME_HANDLER.plc",
    "HOMING_HANDLER.plc",
    "LEDS.plc",
    "MODBUS_TEST.plc",
    "OIL_CHANGE_COUNTER.plc",
    "OIL_CHANGE_TIMER.plc",
    "POPUP_HANDLER.plc",
    "__BV17.plc",
    "__EME_CLEAR.plc",
    "__HANDLER_EXIT.plc",
    "__HANDLER_GCODE_START.plc",
    "__HANDLER_GCODE_STOP.plc",
    "__HANDLER_INIT.plc",
    "__HANDLER_SERVO_OFF.plc",
    "__HANDLER_SERVO_ON.plc",
};

const char *const OemVestrumRoot[] = {
    "description",        "x.style",
    "cutcharts-data.xml", "cutcharts.xml",
    "cnc-screen.xml",     "cnc-config.xml",
    "vst-status.xml",     "vst-cutcharts.xml",
    "vst-user.xml",       "vst-diagnostics.xml",
    "vst-jog.xml",        "vst-menu.xml",
    "vst-help.xml",       "vst-machine-setup.xml",
    "vst-abcut.xml",      "vst-panel.xml",
    "vst-about.xml",      "vst-parking.xml",
    "vst-player.xml",     "vst-coordinates.xml",
    "vst-plasma.xml",     "user-speed-plasma.xml",
    "user-torch.xml",     "x-varsview.xml",
    "vst-ohmsensing.xml",
};
const char *const OemVestrumSoft[] = {
    "__HANDLER_INIT.plc",
    "__HANDLER_EXIT.plc",
    "__HANDLER_SERVO_ON.plc",
    "__HANDLER_GCODE_START.plc",
    "__HANDLER_GCODE_STOP.plc",
    "__KRN_SIZE.plc",
    "__SETZ0.plc",
    "__TOGGLE_SERVO.plc",
    "__TOGGLE_PLASMA.plc",
    "SPEED_1900.plc",
    "EXHAUST_CONTROL.plc",
};
const char *const OemVestrumHard[] = {
    "func_ihc_plus.h",  "func_plasma.h",    "func_homing.h", "pins.h",   "vars.h",
    "OFF.plc",          "M02.plc",          "M07.plc",       "M14.plc",  "M15.plc",
    "M45.plc",          "M46.plc",          "M71.plc",       "M72.plc",  "M73.plc",
    "M72.plc-f.closed", "M73.plc-f.closed", "M74.plc",       "M81.plc",  "M82.plc",
    "M89.plc",          "M133.plc",         "M143.plc",      "M162.plc", "M271.plc",
    "M272.plc",         "M307.plc",         "M309.plc",      "M320.plc", "M602.plc",
    "M931.plc",         "M932.plc",         "M935.plc",
};
const char *const OemVestrumMacros[] = {
    "M30", "M132", "M131", "M138", "M305", "M306", "M601", "M980", "M990", "M991",
};

const char *const OemVestrumLRoot[] = {
    "cnc-config.xml", "cnc-screen.xml",         "vst-help.xml",      "vst-abcut.xml",
    "vst-about.xml",  "vst-coordinates.xml",    "vst-cutcharts.xml", "vst-diagnostics.xml",
    "vst-jog.xml",    "vst-laser-settings.xml", "vst-laser.xml",     "vst-machine-setup.xml",
    "vst-menu.xml",   "vst-panel.xml",          "vst-parking.xml",   "vst-plasma.xml",
    "vst-player.xml", "vst-status.xml",         "vst-user.xml",      "x.style",
};
const char *const OemVestrumLSoft[] = {
    "EXHAUST_CONTROL.plc",
    "HOMING_HANDLER.plc",
    "PLASMA_SIMULATOR.plc",
    "SPEED_1900.plc",
    "__HANDLER_EXIT.plc",
    "__HANDLER_GCODE_START.plc",
    "__HANDLER_GCODE_STOP.plc",
    "__HANDLER_INIT.plc",
    "__HANDLER_SERVO_OFF.plc",
    "__HANDLER_SERVO_ON.plc",
    "__HOT_TEST.plc",
    "__KRN_SIZE.plc",
    "__SETZ0.plc",
    "__TOGGLE_SERVO.plc",
};
const char *const OemVestrumLHard[] = {
    "func_ihc_plus.h", "func_plasma.h", "func_homing.h", "pins.h",   "vars.h",   "M02.plc",
    "M07.plc",         "OFF.plc",       "M79.plc",       "M81.plc",  "M82.plc",  "M87.plc",
    "M89.plc",         "M133.plc",      "M143.plc",      "M162.plc", "M260.plc", "M261.plc",
    "M270.plc",        "M271.plc",      "M272.plc",      "M275.plc", "M307.plc", "M309.plc",
    "M320.plc",        "M352.plc",      "M353.plc",      "M602.plc", "M931.plc", "M932.plc",
    "M935.plc",
};
const char *const OemVestrumLMacros[] = {
    "M30", "M131", "M132", "M138", "M305", "M306", "M601", "M980", "M990", "M991",
};

// The update files, the remote-desktop files and the cut-chart databases, all at the bundle's
// root. The first three databases are the OEM's own torch family, one per torch size.
const char *const OemUpdateFiles[] = {
    "vestrum-update.sh",
    "vestrum-extpart.sh",
    "VESTRUM.tar.bz2",
    "ucad-imperial.tar.bz2",
};
const char *const OemRemoteDesktopFiles[] = {"rustdesk-id.sh", "RustDesk.toml", "RustDesk2.toml"};
const char *const OemRemoteDesktopConfigFiles[] = {
    ".config/vestrum/rustdesk/RustDesk.toml",
    ".config/vestrum/rustdesk/RustDesk2.toml",
};
const char *const OemCutchartFiles[] = {
    "Vestrum Torch 155mm.sqlite",         "Vestrum Torch 46mm.sqlite",
    "Vestrum Torch 75-105mm.sqlite",      "Powermax45 SYNC (in).sqlite",
    "Powermax65-85-105 SYNC (in).sqlite",
};

// One copy into a profile: the bundle folder it comes from and the path relative to both.
struct OemProfileCopy {
    QString bundleFolder;
    QString path;
};

template <size_t N> QStringList oemNames(const char *const (&names)[N])
{
    QStringList list;
    for (const char *name : names)
        list << QLatin1String(name);
    return list;
}

void appendOemCopies(QVector<OemProfileCopy> &copies, const QString &bundleFolder,
                     const QString &subFolder, const QStringList &names)
{
    for (const QString &name : names)
        copies.append(
            {bundleFolder, subFolder.isEmpty() ? name : subFolder + QLatin1Char('/') + name});
}

QStringList insertedAfter(QStringList names, const QString &after, const QString &name)
{
    names.insert(names.indexOf(after) + 1, name);
    return names;
}

// The loaded profile keeps its own PLC configuration: another profile's is replaced.
bool oemPlcConfigReplaced(const QString &profile)
{
    return kglobal.currentProfile != profile;
}

void appendOemPlcConfig(QVector<OemProfileCopy> &copies, const QString &bundleFolder,
                        const QString &profile)
{
    if (oemPlcConfigReplaced(profile))
        copies.append({bundleFolder, QStringLiteral("plc/hard/plc-config.xml")});
}

// Every file a run copies into the OEM profile `profile`, in order.
QVector<OemProfileCopy> oemProfileCopies(const QString &profile)
{
    const QString soft = QStringLiteral("plc/soft");
    const QString hard = QStringLiteral("plc/hard");
    const QString macros = QStringLiteral("macros");
    const QString vestrum = QStringLiteral("VESTRUM");
    QVector<OemProfileCopy> copies;
    if (profile == QLatin1String("VESTRUM-R")) {
        appendOemCopies(copies, profile, QString(), oemNames(OemVestrumRRoot));
        appendOemCopies(copies, profile, macros, oemNames(OemVestrumRMacros));
        appendOemCopies(copies, profile, soft, oemNames(OemVestrumRSoft));
    } else if (profile == vestrum) {
        appendOemCopies(copies, profile, QString(), oemNames(OemVestrumRoot));
        appendOemCopies(copies, profile, soft, oemNames(OemVestrumSoft));
        appendOemCopies(copies, profile, hard, oemNames(OemVestrumHard));
        appendOemPlcConfig(copies, profile, profile);
        appendOemCopies(copies, profile, macros, oemNames(OemVestrumMacros));
    } else if (profile == QLatin1String("VESTRUM-L") || profile == QLatin1String("VESTRUM-LV")) {
        QStringList root = oemNames(OemVestrumLRoot);
        if (profile == QLatin1String("VESTRUM-LV"))
            root = insertedAfter(root, QStringLiteral("vst-jog.xml"),
                                 QStringLiteral("vst-homing.xml"));
        appendOemCopies(copies, profile, QString(), root);
        appendOemCopies(copies, profile, soft, oemNames(OemVestrumLSoft));
        appendOemCopies(copies, profile, hard, oemNames(OemVestrumLHard));
        appendOemPlcConfig(copies, profile, profile);
        appendOemCopies(copies, profile, macros, oemNames(OemVestrumLMacros));
    } else if (profile == QLatin1String("TALVOR")) {
        // The VESTRUM profile with the TALVOR's own screen and PLC configuration and two more
        // hardware PLC procedures.
        const QString screen = QStringLiteral("cnc-screen.xml");
        appendOemCopies(copies, profile, QString(), {screen});
        QStringList root = oemNames(OemVestrumRoot);
        root.removeAll(QStringLiteral("vst-help.xml"));
        root.removeAll(screen);
        appendOemCopies(copies, vestrum, QString(), root);
        appendOemCopies(copies, vestrum, soft, oemNames(OemVestrumSoft));
        QStringList procedures = oemNames(OemVestrumHard);
        procedures =
            insertedAfter(procedures, QStringLiteral("M74.plc"), QStringLiteral("M79.plc"));
        procedures =
            insertedAfter(procedures, QStringLiteral("M82.plc"), QStringLiteral("M87.plc"));
        appendOemCopies(copies, vestrum, hard, procedures);
        appendOemPlcConfig(copies, profile, profile);
        appendOemCopies(copies, vestrum, macros, oemNames(OemVestrumMacros));
    }
    return copies;
}

// Makes a profile folder with the sub-folders every profile has. The results are not looked
// at: a folder that could not be made shows as the failed copies into it.
void makeOemProfileFolder(const QString &folder)
{
    QDir().mkdir(folder);
    for (const char *sub : {"plc", "plc/hard", "plc/soft", "macros"})
        QDir().mkdir(folder + QLatin1Char('/') + QLatin1String(sub));
}

// The OEM update folder in the home folder, made with its parents when the home folder has no
// entry of that name.
QString oemUpdateFolder()
{
    const QString home = QDir::homePath();
    const QString folder = home + QStringLiteral("/Vestrum-Update");
    if (!QDir(home).exists(QStringLiteral("Vestrum-Update"))) {
        const bool made = QDir().mkpath(folder);
        qDebug().noquote() << "(!dir.exists(Vestrum-Update))" << (made ? "true" : "false")
                           << QDir(home).absolutePath();
    }
    return folder;
}

void copyOemRootFiles(const QStringList &names, const QString &folder)
{
    for (const QString &name : names)
        copyFile(OemBundleRoot + name, folder + QLatin1Char('/') + name);
}

struct OemNewItem {
    const char *name;
    double value;
    const char *hint;
};

const OemNewItem OemHintedItems[] = {
    {"cnc-gvariable-8750", 0, "LEADS-TYPE"},
    {"cnc-gvariable-5821", 100, "Soft Limits X Override"},
    {"cnc-gvariable-5822", 100, "Soft Limits Y Override"},
};

const char *const OemMotorMatrix[] = {"H+", "X+", "Y+", "Y-", "H+", "H+"};

// The VST101 pendant's key codes and their actions, in the order they are written.
struct Vst101Key {
    int code;
    const char *slot;
    const char *parameter; // null: the key's "parameter" is left as it is
};

const Vst101Key Vst101Keys[] = {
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

} // namespace

void ZelCNC::updateVestrumProfile()
{
    // 1. and 2.
    qDebug().noquote() << "updateVestrumProfile()::" + kglobal.currentProfile;
    const QString updateFolder = oemUpdateFolder();

    // 3. The update files, the old ones taken away first.
    const QStringList updateFiles = oemNames(OemUpdateFiles);
    for (const QString &name : updateFiles)
        QFile::remove(updateFolder + QLatin1Char('/') + name);
    copyOemRootFiles(updateFiles, updateFolder);

    // 4. to 8. The profiles. A folder is made only once, and only then gets its
    // "cnc-variables.xml": later runs keep the machine's variables.
    const QString vestrumVariables =
        kglobal.profileFolder(QStringLiteral("VESTRUM")) + QStringLiteral("/cnc-variables.xml");
    for (const char *name : {"VESTRUM-R", "VESTRUM", "VESTRUM-L", "VESTRUM-LV", "TALVOR"}) {
        const QString profile = QLatin1String(name);
        const QString folder = kglobal.profileFolder(profile);
        const bool exists = QDir(folder).exists();
        if (profile == QLatin1String("VESTRUM-LV")) {
            const QString absolute = QDir(folder).absolutePath();
            qDebug().noquote() << "LV exists::????" << (exists ? "true" : "false") << folder
                               << absolute;
            if (!exists) {
                qDebug().noquote() << "LV not exists::" << folder << absolute;
                makeOemProfileFolder(folder);
                copyFile(OemBundleRoot + QStringLiteral("VESTRUM-LV/cnc-variables.xml"),
                         folder + QStringLiteral("/cnc-variables.xml"));
            }
        } else if (!exists && profile != QLatin1String("VESTRUM")) {
            makeOemProfileFolder(folder);
            copyFile(vestrumVariables, folder + QStringLiteral("/cnc-variables.xml"));
        }
        for (const OemProfileCopy &copy : oemProfileCopies(profile))
            copyFile(OemBundleRoot + copy.bundleFolder + QLatin1Char('/') + copy.path,
                     folder + QLatin1Char('/') + copy.path);
    }

    // 9. The cut charts, only into a folder that is there.
    const QString cutcharts = ZelEndpoints::instance().oemCutchartsFolder;
    if (QFileInfo(cutcharts).isDir())
        copyOemRootFiles(oemNames(OemCutchartFiles), cutcharts);

    // 10. The OEM defaults of the loaded profile.
    loadXmlPLC(kglobal.profileFolder(kglobal.currentProfile));
    fixLibraryUnit();
    {
        QMutexLocker lock(m_registry.documentLock());
        if (KXmlItem *function = getPFunc(QStringLiteral("C07"))) {
            // An alias list that runs the function for "M272" already covers "M72".
            const QString alias = function->attribute(QStringLiteral("alias"));
            QString extended = alias;
            if (!extended.contains(QLatin1String("M72")) &&
                !extended.contains(QLatin1String("M272")))
                extended += QStringLiteral(";M72");
            if (!extended.contains(QLatin1String("M07")))
                extended += QStringLiteral(";M07");
            if (extended != alias)
                function->setAttribute(QStringLiteral("alias"), extended);
        }
        const int liftLimit = display_dimension_linear ? 4000 : 200000;
        for (const char *pname : {"plc-var-lift2-height", "plc-var-lift-height"}) {
            if (KXmlItem *lift = getPItem(QLatin1String(pname))) {
                lift->setAttribute(QStringLiteral("max"), liftLimit);
                lift->Maximum = liftLimit;
            }
        }
    }
    setToolLength(1, QLatin1Char('x'), 0);
    setItem(QStringLiteral("tool-length-offset-1-x"), 0.0);
    setToolLength(1, QLatin1Char('y'), 0);
    setItem(QStringLiteral("tool-length-offset-1-y"), 0.0);
    addMissingOemVariable(QStringLiteral("cnc-gvariable-7988"), 0);
    addMissingOemVariable(QStringLiteral("cnc-gvariable-7989"), 10);
    // A profile without one of the two lists keeps going without it.
    setItem(QStringLiteral("cnc-interface-cutting-on-M-list"), QStringLiteral("M20;M71;M03;M45"));
    setItem(QStringLiteral("cnc-interface-cutting-off-M-list"), QStringLiteral("M21;M74;M05;M46"));
    setItem(QStringLiteral("cnc-widget-show-maximized"), 15.0);
    for (int motor = 0; motor < 6; ++motor)
        setItem(QStringLiteral("cnc-matrix-motor-%1").arg(motor),
                QLatin1String(OemMotorMatrix[motor]));
    for (const OemNewItem &row : OemHintedItems) {
        if (KXmlItem *item = addMissingOemVariable(QLatin1String(row.name), row.value)) {
            QMutexLocker lock(m_registry.documentLock());
            item->setAttribute(QStringLiteral("hint"), QLatin1String(row.hint));
        }
    }
    {
        QMutexLocker lock(m_registry.documentLock());
        if (KXmlItem *tabs = getItem(QStringLiteral("cnc-interface-ext-cfg"))) {
            tabs->setAttribute(QStringLiteral("tabsize-x"), 122);
            tabs->setAttribute(QStringLiteral("tabsize-y"), 66);
        }
    }
    for (int watch = 1; watch <= 4; ++watch)
        removeItem(QStringLiteral("event-manager-watching-%1").arg(watch));
    const double heightSpeed = kglobal.currentProfile == QLatin1String("TALVOR") ? 1500 : 60;
    if (getItem(QStringLiteral("cnc-height-control-speed"))) {
        setItem(QStringLiteral("cnc-height-control-speed"), heightSpeed);
        thc_speed = heightSpeed;
        setGVariable(9797, heightSpeed);
    }
    saveXml(false);
    buildHardPLCShadow();
}

KXmlItem *ZelCNC::addMissingOemVariable(const QString &name, double value)
{
    if (getItem(name))
        return nullptr;
    KXmlItem *item = addItem(name, value);
    // Every save stores the G-variable's value into its item: the variable takes the new
    // value as well, or the save that follows would write 0 over it.
    updateGVariableFromItem(name, value);
    return item;
}

void ZelCNC::rustdeskSetup()
{
    qDebug() << "rustdes==SETUP==";
    const QString updateFolder = oemUpdateFolder();
    const QString home = QDir::homePath();
    for (const char *config : OemRemoteDesktopConfigFiles)
        QFile::remove(home + QLatin1Char('/') + QLatin1String(config));
    copyOemRootFiles(oemNames(OemRemoteDesktopFiles), updateFolder);
}

void ZelCNC::loadVestrumVst101()
{
    for (const Vst101Key &key : Vst101Keys) {
        KXmlItem *item = addItem(QStringLiteral("xhc-pendant-key-%1").arg(key.code), 0);
        QMutexLocker lock(m_registry.documentLock());
        item->setAttribute(QStringLiteral("slot"), QLatin1String(key.slot));
        if (key.parameter)
            item->setAttribute(QStringLiteral("parameter"), QLatin1String(key.parameter));
    }
}
