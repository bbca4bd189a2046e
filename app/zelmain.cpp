#include <app/cmdlineoptions.h>
#include <app/kapplication.h>
#include <app/profilechoosedialog.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>

#include <app/zelreport.h>
#include <app/zelserver.h>
#include <cam/gui/cimagetolaser.h>
#include <cam/gui/dirviewdialog.h>
#include <cam/gui/fileopendialog.h>
#include <cam/gui/k2tabdxfsettings.h>
#include <cam/gui/searchpositiondialog.h>
#include <core/debuglog.h>
#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <core/kinematicsmodel.h>
#include <core/kmessage.h>
#include <core/zelendpoints.h>
#include <core/profilesfolder.h>
#include <core/version.h>
#include <machine/interface_state_t.h>
#include <machine/ktoolmanager.h>
#include <machine/scopedatasink.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <measure/capture/cvcapture.h>
#include <measure/centringwizard.h>
#include <measure/cvconfig.h>
#include <measure/engine/kheadkinematics.h>
#include <measure/engine/zelcameradata.h>
#include <measure/engine/zelsurfacecorrection.h>
#include <devices/kmessageboxofflineupdate.h>
#include <devices/modbus/zelmodbus.h>
#include <devices/pendant/k2tabxhc.h>
#include <devices/pendant/kpendantwidget.h>
#include <devices/pendant/zelxhc.h>
#include <measure/kmapzdataview.h>
#include <measure/kzmapwidget.h>
#include <measure/wizards/forcedhomingdialog.h>
#include <measure/wizards/k2tabbacktopath.h>
#include <measure/wizards/k2tabflatbedcorrection.h>
#include <measure/wizards/k2tabgantryalignment.h>
#include <measure/wizards/k2tabhomingtab.h>
#include <measure/wizards/k2tabhomingxy.h>
#include <measure/wizards/k2tablistmacros.h>
#include <measure/wizards/k2tabsurfacemeasure.h>
#include <measure/wizards/k2tabtoolchange.h>
#include <measure/wizards/k2tabtoollengthmeasure.h>
#include <measure/wizards/kflatbedcorrection.h>
#include <measure/wizards/ktabprobing2.h>
#include <measure/wizards/ktabprobingcfg.h>
#include <measure/zelmeasurement.h>
#include <motion/cmoving.h>
#include <plc/gui/kimporthardplcwidget.h>
#include <plc/gui/ktabplcbuilder.h>
#include <plc/kplcbuilder.h>
#include <plc/softplcmachine.h>
#include <plc/zelplccompiler.h>
#include <process/gui/k2tabcutcharts.h>
#include <process/gui/kmateriallistview.h>
#include <process/gui/ktabhyperthermcom.h>
#include <process/gui/ktabhyperthermdiagnose.h>
#include <process/gui/ktorchview.h>
#include <process/gui/laserrampview.h>
#include <process/gui/lasersettingsview.h>
#include <process/kcutcharts.h>
#include <process/khyperthermcom.h>
#include <screen/builtinfonts.h>
#include <screen/dirviewdialogbase.h>
#include <screen/kprofiledialogbase.h>
#include <screen/zelscreenengine.h>
#include <screen/zelviewfactories.h>
#include <settings/k1settings.h>
#include <settings/k2settings.h>
#include <settings/k2tabadcjog.h>
#include <settings/k2tabatc.h>
#include <settings/k2tabgamepad.h>
#include <settings/k2tablibsettings.h>
#include <settings/k2tablimits.h>
#include <settings/k2tabpreferences.h>
#include <settings/k2tabscreen.h>
#include <settings/k2taboffsets.h>
#include <settings/k2tabparking.h>
#include <settings/k2tabcolors.h>
#include <settings/k2tablibsettings.h>
#include <settings/k2tabnetwork.h>
#include <settings/k2tabpreferences.h>
#include <settings/k2tabprofile.h>
#include <settings/k2tabscreen.h>
#include <settings/k2tabsettings.h>
#include <settings/kprofilearcload.h>
#include <settings/kprofilearcsave.h>
#include <settings/krestartbox.h>
#include <settings/ktabconfig.h>
#include <settings/ktoolsview.h>
#include <settings/qx5scope.h>
#include <settings/tool1view.h>
#include <settings/zelconnectionitem.h>
#include <tube/solid/steploader.h>
#include <views/guiturnbudget.h>
#include <views/ncview.h>

#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>
#include <memory>

const char ValueLetters[] = "GLPlpDi";
const char FlagLetters[] = "CvdsSeuf12tTU";

void clearStartGlobals()
{
    FilterMode = 0;
    TimeDebugMode = false;
    FileMode = 0;
    closeDebugFile();
    forced_lan_address.clear();
    forced_lan_interface.clear();
    forced_server_port.clear();
    kglobal.linkMode = -1;
    kglobal.currentProfile.clear();
    zelcnc = nullptr;
}

QStringList optionArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("-platform")) {
            // Its value is Qt's, not an option: left in, it would join a flag before it
            // ("-s -platform offscreen" reading as "-soffscreen").
            ++i;
            continue;
        }
        arguments << argument;
    }
    return arguments;
}

// A link letter: the link mode and the forced interface text it sets (none for S and u).
static void setLink(int mode, const char *interfaceText)
{
    kglobal.linkMode = mode;
    if (interfaceText)
        forced_lan_interface = QString::fromLatin1(interfaceText);
}

zel_start_options_t applyOptions()
{
    zel_start_options_t options;
    for (const cmd_line_option_t &option : qAsConst(CmdLineOptions)) {
        switch (option.letter) {
        case '1':
            FilterMode |= 1;
            break;
        case '2':
            FilterMode |= 2;
            break;
        case 'd':
            FilterMode |= 3;
            break;
        case 't':
            TimeDebugMode = true;
            break;
        case 'D':
            // An unopenable file leaves the log on standard error.
            if (!option.value.isEmpty())
                openDebugFile(QFile::encodeName(option.value).constData());
            break;
        case 'C':
            options.factoryDefaults = true;
            break;
        case 'f':
            FileMode = 1;
            break;
        case 'G':
            options.displayMode = option.value;
            break;
        case 'L':
            forced_lan_address = option.value;
            break;
        case 'P':
            forced_server_port = option.value;
            break;
        case 'p':
            options.profileGiven = true;
            options.profileName = option.value;
            break;
        case 'i':
            options.windowIcon = option.value;
            break;
        case 'S':
            setLink(5, nullptr);
            break;
        case 'T':
            setLink(3, "T");
            break;
        case 'U':
        case 'e':
            setLink(6, "U");
            break;
        case 's':
            setLink(0, "s");
            break;
        case 'u':
            setLink(2, nullptr);
            break;
        case 'v':
            printfVersion();
            std::fflush(stdout);
            options.versionPrinted = true;
            return options;
        default:
            break; // l: accepted and ignored
        }
    }
    return options;
}

void setDisplayMode(const QString &mode)
{
    gp.cursorMode = 1;
    gp.maximizedState = 0;
    gp.fullScreenState = 0;
    gp.showWindow = 1;
    gp.trayIcon = 0;
    if (mode == QLatin1String("Z")) {
        gp.showWindow = 0;
    } else if (mode == QLatin1String("T")) {
        gp.showWindow = 0;
        gp.trayIcon = 1;
    } else if (mode == QLatin1String("1")) {
        gp.trayIcon = 1;
    }
}

void checkProfilesFolder(bool factoryDefaults)
{
    // The factory profiles are compiled in: the first fill may need them before the bundles
    // are registered in their order (registering again changes nothing).
    Q_INIT_RESOURCE(profiles);
    testProfilesFolder(factoryDefaults);
}

QString chooseCurrentProfile(const zel_start_options_t &options)
{
    const QString stored = readCurrentProfileName();
    if (!stored.isEmpty() && stored != QLatin1String("common") &&
        QFileInfo(kglobal.profileFolder(stored)).isDir()) {
        kglobal.currentProfile = stored;
        if (!options.profileGiven)
            qDebug().noquote() << "Load current profile:" << stored;
    }
    if (!options.profileGiven)
        return QString();
    if (options.profileName.isEmpty() ||
        !QFileInfo(kglobal.profileFolder(options.profileName)).isDir()) {
        // Loaded anyway, it would give a blank screen and no word why.
        kglobal.currentProfile.clear();
        const QString notice = QObject::tr("Profile \"%1\" is not found.").arg(options.profileName);
        kmessage(notice, 1);
        return notice;
    }
    kglobal.currentProfile = options.profileName;
    return QString();
}

void registerResources()
{
    // The translations, the factory profiles, the button and icon pictures and the fonts.
    Q_INIT_RESOURCE(src);
    Q_INIT_RESOURCE(profiles);
    Q_INIT_RESOURCE(zelcnc);
    installBuiltInFonts();
}

bool askCurrentProfile(const QString &notice)
{
    for (;;) {
        QEventLoop loop;
        QPointer<ProfileChooseDialog> dialog = new ProfileChooseDialog(nullptr, &loop);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->showNotice(notice);
        dialog->show();
        const int closed = loop.exec();
        qDebug() << "QEventLoop eventLoop;  EXIT!!!";
        const QString chosen = dialog ? dialog->getSelected() : QString();
        delete dialog.data();
        EnumeratedColors.clear();
        if (closed != 0)
            return false;
        if (!chosen.isEmpty()) {
            kglobal.currentProfile = chosen;
            return true;
        }
    }
}

// The settings pages the settings window makes by name: those of the folders above settings/
// (the PLC, the macro wizards, the drawing import) and the preferences, network and screen
// pages; the two settings dialogs the screen engine runs; the profile page's editor and the
// restart and profile archive dialogs.
static void setSettingsPageFactories(bool installed)
{
    using Maker = QWidget *(*)(QWidget *);
    const std::pair<const char *, Maker> pages[] = {
        {K2TabSettings::HardPlcPageName,
         [](QWidget *parent) -> QWidget * {
             return new KTabPlcBuilder(parent, KTabPlcBuilder::HardPlc);
         }},
        {K2TabSettings::HardPlcTemplatesPageName,
         [](QWidget *parent) -> QWidget * {
             // The templates load into the hard-PLC page the same window made before.
             const QList<KTabPlcBuilder *> builders =
                 parent ? parent->findChildren<KTabPlcBuilder *>() : QList<KTabPlcBuilder *>();
             for (KTabPlcBuilder *builder : builders)
                 if (builder->kind() == KTabPlcBuilder::HardPlc)
                     return new KImportHardPLCWidget(parent, builder);
             return nullptr;
         }},
        {K2TabSettings::HardPlcXmlPageName,
         [](QWidget *parent) -> QWidget * {
             return new KTabPlcBuilder(parent, KTabPlcBuilder::HardXml);
         }},
        {K2TabSettings::SoftPlcPageName,
         [](QWidget *parent) -> QWidget * {
             return new KTabPlcBuilder(parent, KTabPlcBuilder::SoftPlc);
         }},
        {K2TabHomingXY::PageName,
         [](QWidget *parent) -> QWidget * { return new K2TabHomingXY(parent); }},
        {K2TabGantryAlignment::PageName,
         [](QWidget *parent) -> QWidget * { return new K2TabGantryAlignment(parent); }},
        {K2TabSettings::ShapeLibraryPageName,
         [](QWidget *parent) -> QWidget * { return new K2TabLibSettings(parent); }},
        {K2TabSettings::NetworkPageName,
         [](QWidget *parent) -> QWidget * { return new K2TabNetwork(parent); }},
        {K2TabSettings::ColorsPageName,
         [](QWidget *parent) -> QWidget * { return new K2TabColors(parent); }},
        {K2TabSettings::ScreenPageName,
         [](QWidget *parent) -> QWidget * { return new K2TabScreen(parent); }},
        {K2TabSettings::CommonPageName,
         [](QWidget *parent) -> QWidget * { return new K2TabPreferences(parent); }},
        {K2TabSettings::ProfilePageName,
         [](QWidget *parent) -> QWidget * { return new K2TabProfile(parent); }},
        {K2TabProfile::XmlEditorName,
         [](QWidget *parent) -> QWidget * {
             return new KTabPlcBuilder(parent, KTabPlcBuilder::ProfileXml);
         }},
        {KProfileDialogBase::RestartBoxName,
         [](QWidget *parent) -> QWidget * { return new KRestartBox(parent); }},
        {KProfileDialogBase::ArcSaveName,
         [](QWidget *parent) -> QWidget * { return new KProfileArcSave(parent); }},
        {KProfileDialogBase::ArcLoadName,
         [](QWidget *parent) -> QWidget * { return new KProfileArcLoad(parent); }},
        {K2TabSettings::ToolChangePageName,
         [](QWidget *parent) -> QWidget * { return new K2TabToolchange(parent); }},
        {K2TabToolLengthMeasure::PageName,
         [](QWidget *parent) -> QWidget * { return new K2TabToolLengthMeasure(parent); }},
        {K2TabSurfaceMeasure::PageName,
         [](QWidget *parent) -> QWidget * { return new K2TabSurfaceMeasure(parent); }},
        {K2TabXHC::PageName, [](QWidget *parent) -> QWidget * { return new K2TabXHC(parent); }},
        {K2TabBackToPath::PageName,
         [](QWidget *parent) -> QWidget * { return new K2TabBackToPath(parent); }},
        {KTabProbingCfg::PageName,
         [](QWidget *parent) -> QWidget * { return new KTabProbingCfg(parent); }},
        {K2TabListMacros::PageName,
         [](QWidget *parent) -> QWidget * { return new K2TabListMacros(parent); }},
        {K2TabFlatbedCorrection::PageName,
         [](QWidget *parent) -> QWidget * { return new K2TabFlatbedCorrection(parent); }},
        {KTabProbing2::PageName,
         [](QWidget *parent) -> QWidget * { return new KTabProbing2(parent); }},
        {ZelScreenEngine::AdvancedConfigDialogName,
         [](QWidget *parent) -> QWidget * { return new K2Settings(parent); }},
        {ZelScreenEngine::BasicConfigDialogName,
         [](QWidget *parent) -> QWidget * { return new K1Settings(parent); }},
        {K2TabSettings::DxfImportSettingsPageName,
         [](QWidget *parent) -> QWidget * { return new K2TabDXFSettings(parent); }},
        {KTabConfig::CameraPageName,
         [](QWidget *parent) -> QWidget * {
             return cvcapture.isEmpty() ? nullptr : new CVConfig(parent);
         }},
    };
    for (const auto &page : pages) {
        ZelViewFactories::Factory factory;
        if (installed) {
            const Maker make = page.second;
            factory = [make](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                return make(parent);
            };
        }
        ZelViewFactories::setFactory(QLatin1String(page.first), factory);
    }
    // The homing pages of the macro wizard tree, one per axis X to V.
    for (int axis = 0; axis < 8; ++axis) {
        ZelViewFactories::Factory factory;
        if (installed)
            factory = [axis](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
                return new K2TabHomingTab(parent, axis);
            };
        ZelViewFactories::setFactory(K2TabSettings::homingPageName(axis), factory);
    }
    // The PLC page of one extra unit, its source set the unit's ROM name.
    ZelViewFactories::Factory devicePlc;
    if (installed)
        devicePlc = [](QWidget *parent, QXmlStreamAttributes &attributes,
                       KXmlItem *) -> QWidget * {
            auto *page = new KTabPlcBuilder(parent, KTabPlcBuilder::DevicePlc);
            page->deviceName =
                attributes.value(QLatin1String(K2TabSettings::RomfsAttribute)).toString();
            return page;
        };
    ZelViewFactories::setFactory(QLatin1String(K2TabSettings::DevicePlcPageName), devicePlc);
}

void setPanelViewFactories(bool installed)
{
    ZelViewFactories::Factory tools;
    if (installed)
        tools = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *item) -> QWidget * {
            return new KToolsView(parent, item);
        };
    ZelViewFactories::setFactory(QStringLiteral("toolsview"), tools);
    ZelViewFactories::Factory toolCard;
    if (installed)
        toolCard = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *item) -> QWidget * {
            return new Tool1View(parent, item);
        };
    ZelViewFactories::setFactory(QStringLiteral("tool1view"), toolCard);
    ZelViewFactories::Factory torch;
    if (installed)
        torch = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *item) -> QWidget * {
            return new KTorchView(parent, item);
        };
    ZelViewFactories::setFactory(QStringLiteral("torchview"), torch);
    ZelViewFactories::Factory laserRamp;
    if (installed)
        laserRamp = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *item) -> QWidget * {
            return new LaserRampView(parent, item);
        };
    ZelViewFactories::setFactory(QStringLiteral("laserrampview"), laserRamp);
    ZelViewFactories::Factory cutchartsPage;
    if (installed)
        cutchartsPage = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
            return new K2TabCutcharts(parent);
        };
    ZelViewFactories::setFactory(QLatin1String(K2TabSettings::CutchartsPageName), cutchartsPage);
    ZelViewFactories::Factory supplyCom;
    ZelViewFactories::Factory supplyDiagnose;
    if (installed) {
        supplyCom = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
            return new KTabHyperthermCom(parent);
        };
        supplyDiagnose = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
            return new KTabHyperthermDiagnose(parent);
        };
    }
    ZelViewFactories::setFactory(QLatin1String(K2TabSettings::HyperthermComPageName), supplyCom);
    ZelViewFactories::setFactory(QLatin1String(K2TabSettings::HyperthermDiagnosePageName),
                                 supplyDiagnose);
    setSettingsPageFactories(installed);
    setScopeDataSink(installed ? &addScopeData : nullptr);
    ZelViewFactories::Factory materialList;
    if (installed)
        materialList = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *item) -> QWidget * {
            return new KMaterialListView(parent, item);
        };
    ZelViewFactories::setFactory(QStringLiteral("listmaterial"), materialList);
    // The picture sampler of raster laser jobs, read by the motion compiler, from start to exit.
    static CImageToLaser *imageToLaser = nullptr;
    if (installed && !imageToLaser) {
        imageToLaser = new CImageToLaser;
        ImageToLaser = imageToLaser;
    } else if (!installed && imageToLaser) {
        if (ImageToLaser == imageToLaser)
            ImageToLaser = nullptr;
        delete imageToLaser;
        imageToLaser = nullptr;
    }
    // The laser settings views' one save timer lives from start to exit, the views in between.
    if (installed) {
        if (!LaserSettingsView::saveTimer())
            LaserSettingsView::setSaveTimer(new QTimer);
    } else {
        delete LaserSettingsView::saveTimer();
        LaserSettingsView::setSaveTimer(nullptr);
    }
    ZelViewFactories::Factory laserSettings;
    if (installed)
        laserSettings = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *item) -> QWidget * {
            return new LaserSettingsView(parent, item);
        };
    ZelViewFactories::setFactory(QStringLiteral("lasersettingsview"), laserSettings);
    ZelViewFactories::Factory mapData;
    ZelViewFactories::Factory mapPanel;
    if (installed) {
        mapData = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *item) -> QWidget * {
            return new KMapZDataView(parent, item);
        };
        mapPanel = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *item) -> QWidget * {
            return new KZMapWidget(parent, item);
        };
    }
    ZelViewFactories::setFactory(QStringLiteral("mapz-data-view"), mapData);
    ZelViewFactories::setFactory(QStringLiteral("mapzview"), mapPanel);
    // The centring wizard of a panel layout, sized by the screen's button width.
    ZelViewFactories::Factory centring;
    if (installed)
        centring = [](QWidget *parent, QXmlStreamAttributes &attributes, KXmlItem *) -> QWidget * {
            const auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
            return new CentringWizard(parent, cnc ? cnc->button_size_x : 80, attributes);
        };
    ZelViewFactories::setFactory(QStringLiteral("centringview"), centring);
    // The popup the core object opens when the profile asks for homing before work.
    ZelViewFactories::Factory forcedHoming;
    if (installed)
        forcedHoming = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *item) -> QWidget * {
            return new ForcedHomingDialog(parent, item);
        };
    ZelViewFactories::setFactory(QLatin1String(ZelScreenEngine::ForcedHomingDialogName),
                                 forcedHoming);
    // The resume-position popup the screen engine keeps and shows for "search-nc-position".
    ZelViewFactories::Factory searchPosition;
    if (installed)
        searchPosition = [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
            return new SearchPositionDialog(parent);
        };
    ZelViewFactories::setFactory(QStringLiteral("SearchPositionDialog"), searchPosition);
    // The on-screen pendant popup the core object shows and hides.
    ZelViewFactories::setFactory(QLatin1String(ZelScreenEngine::PendantDialogName),
                                 installed ? ZelViewFactories::Factory(&KPendantWidget::makePopup)
                                           : ZelViewFactories::Factory());
    // The offline software update's notice, a box the operator can only close.
    ZelScreenEngine::OfflineUpdateBoxMaker offlineUpdateBox;
    if (installed)
        offlineUpdateBox = [](const QString &text) -> KMessageBox * {
            return new KMessageBoxOfflineUpdate(&text, 0);
        };
    ZelScreenEngine::setOfflineUpdateBoxMaker(offlineUpdateBox);
}

void registerFileDialogs()
{
    const auto flag = [](const QXmlStreamAttributes &attributes, const char *name) {
        return attributes.value(QLatin1String(name)) != QLatin1String("false");
    };
    ZelViewFactories::setFactory(
        QLatin1String(DirViewDialogBase::FileOpenDialogName),
        [flag](QWidget *parent, QXmlStreamAttributes &attributes, KXmlItem *) -> QWidget * {
            const QString start =
                attributes.value(QLatin1String(DirViewDialogBase::StartAttribute)).toString();
            return new FileOpenDialog(start, parent,
                                      flag(attributes, DirViewDialogBase::DialogAttribute));
        });
    ZelViewFactories::setFactory(
        QLatin1String(DirViewDialogBase::DirViewDialogName),
        [flag](QWidget *parent, QXmlStreamAttributes &attributes, KXmlItem *) -> QWidget * {
            const int mode =
                attributes.value(QLatin1String(DirViewDialogBase::ModeAttribute)).toInt();
            return new DirViewDialog(mode, parent,
                                     flag(attributes, DirViewDialogBase::FlagAttribute));
        });
}

void unregisterFileDialogs()
{
    ZelViewFactories::setFactory(QLatin1String(DirViewDialogBase::FileOpenDialogName), nullptr);
    ZelViewFactories::setFactory(QLatin1String(DirViewDialogBase::DirViewDialogName), nullptr);
}

int zelStart(const zel_start_options_t &options)
{
    // Operator messages go to the message queue and its views; those of the start and the
    // profile load wait for the log views of the screens.
    const KMessageSink previousSink = installKMessageQueue();
    keepEarlyMessageLines();
    // The screens that the core object reaches: their layouts, pages, popups and views.
    ZelScreenEngine screens;
    const ZelGuiNeighbours previous = setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
    // The soft-wired connections of the profile, the job statistics report and the PLC
    // compiler.
    ZelHelperFactories factories = zelHelperFactories();
    factories.connectionItem = [](ZelCNC *core, KXmlItem *item) -> ZelConnectionItemBase * {
        return new ZelConnectionItem(item, core);
    };
    factories.report = newZelReport;
    factories.plcCompiler = ZelPLCCompiler::make;
    // The PLC builder the core object owns: the headless build of the hard-PLC image.
    factories.plcBuilder = KPLCBuilder::make;
    // The cut chart store, with the database connection "db_cutcharts".
    factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new KCutcharts; };
    // The plasma power-supply link, sending through the core object's transport.
    factories.hyperthermCom = [](ZelCNC *core) -> KHyperthermComBase * {
        return new KHyperthermCom(core);
    };
    // The machine of each soft PLC program.
    factories.softPlcMachine = SoftPlcMachine::make;
    // The flatbed Z correction table, sent to the board at the end of each configuration push.
    factories.flatbedCorrection = [](ZelCNC *) -> KFlatbedCorrectionBase * {
        return new KFlatbedCorrection;
    };
    // The measuring entries of the core object: the aligner's cut generation and the camera flow.
    factories.measurement = [](ZelCNC *core) -> ZelMeasurementBase * {
        return ZelMeasurement::make(core);
    };
    // The tool changer's pots and tool life, counted on the core object's G-variables.
    factories.toolManager = [](ZelCNC *core) -> KToolManagerBase * {
        return new KToolManager(core);
    };
    // The camera data: the pending shot and the markers the XY correction reads.
    factories.cameraData = [](ZelCNC *) -> ZelCameraDataBase * { return new ZelCameraData; };
    // The USB wireless pendant's thread, on libusb, a child of the core object.
    factories.xhc = [](ZelCNC *core) -> ZelXHCBase * { return new ZelXHC(core); };
    // The host Modbus front end of the G-code requests, without a parent.
    factories.modbus = [](ZelCNC *) -> ZelModbusBase * { return new ZelModbus(nullptr); };
    const ZelHelperFactories previousFactories = setZelHelperFactories(factories);
    // The 2D toolpath view of the ruler frames and the panels' views.
    NCView::registerFactory();
    // The views' slices share each turn of the GUI thread's event loop.
    GuiTurnBudget::install();
    setPanelViewFactories(true);
    // The command server that each profile load starts.
    ZelServer::installFactory();
    // The chuck model of the tube views, read by each core object's construction.
    ZelScreenEngine::setSTEPChuckLoader(loadSTEPChuck);
    // The file dialogs that the lower folders open by name.
    registerFileDialogs();
    // The lengths and feeds of heads with rotary axes.
    static const KHeadKinematics headKinematics;
    setKinematicsModel(&headKinematics);
    // The probing jobs of the surface and the jobs that follow it.
    static const ZelSurfaceCorrection surface;
    setSurfaceCorrection(&surface);

    // The maker's endpoints as this installation sets them.
    ZelEndpoints::instance().readSettingsFile(ZelEndpoints::settingsFilePath());

    int result = 0;
    checkProfilesFolder(options.factoryDefaults);
    setDisplayMode(options.displayMode);
    const QString notice = chooseCurrentProfile(options);
    registerResources();
    const bool settled = !kglobal.currentProfile.isEmpty() || askCurrentProfile(notice);
    if (settled) {
        auto window = std::make_unique<ZelCNCApp>(options.windowIcon);
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            qDebug() << "System Tray is not available for this system!";
        window->show();
        window->init();
        result = QCoreApplication::exec();
        // Quitting leaves the core object alive; closing the window has saved it already.
        if (auto *core = dynamic_cast<ZelCNC *>(zelcnc))
            core->saveAll();
        window.reset();
    }
    NCViewBase::setFactory(nullptr);
    GuiTurnBudget::setEnabled(false);
    setPanelViewFactories(false);
    unregisterFileDialogs();
    setKinematicsModel(nullptr);
    setSurfaceCorrection(nullptr);
    ZelCNC::setServerFactory(nullptr);
    ZelScreenEngine::setSTEPChuckLoader(nullptr);
    setZelHelperFactories(previousFactories);
    setZelGuiNeighbours(previous);
    setKMessageSink(previousSink);
    takeEarlyMessageLines();
    return result;
}

int zelMain(int argc, char **argv)
{
    clearStartGlobals();
    parseOptions(optionArguments(argc, argv), QString::fromLatin1(ValueLetters),
                 QString::fromLatin1(FlagLetters));
    const zel_start_options_t options = applyOptions();
    if (options.versionPrinted) {
        closeDebugFile();
        return 0;
    }
    qInstallMessageHandler(NormDebugOutput5);

    int result = 0;
    {
        KApplication app(argc, argv);
        result = zelStart(options);
    }
    // Last: everything that could still write to the log is gone.
    closeDebugFile();
    return result;
}
