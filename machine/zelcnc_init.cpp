#include <machine/zelcnc.h>
#include <machine/cplccompilerbase.h>
#include <machine/kcutchartsbase.h>
#include <machine/kflatbedcorrectionbase.h>
#include <machine/khyperthermcombase.h>
#include <machine/kplcbuilderbase.h>
#include <machine/ktoolmanagerbase.h>
#include <core/zelcameradatabase.h>
#include <machine/zelmeasurementbase.h>
#include <machine/zelmodbusbase.h>
#include <machine/zelreportbase.h>
#include <machine/zelxhcbase.h>
#include <motion/markerdevice.h>

#include <core/debuglog.h>
#include <core/kdiskmanager.h>
#include <core/kglobal.h>
#include <core/version.h>
#include <machine/dialogdispatcher.h>
#include <machine/xstandalone.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelsystemserialport.h>
#include <machine/zelviewsbase.h>
#include <motion/criticalcompilerstop.h>
#include <motion/csoftlimitschecker.h>
#include <motion/devdrive.h>
#include <motion/speedlimits.h>
#include <motion/zelinterpreter.h>
#include <nc/macrolist.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QGuiApplication>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <ctime>

// The construction of the core object: its helpers, timers and defaults, in the order the
// rest of the program relies on.

#ifndef ZEL_DEFAULT_PASSWORD
#error "ZEL_DEFAULT_PASSWORD comes from the build settings"
#endif
#ifndef ZEL_DEFAULT_BOARD_ADDRESS
#error "ZEL_DEFAULT_BOARD_ADDRESS comes from the build settings"
#endif

// How long the constructor waits for the writer's loop to start (ms).
static const int WriterStartWaitMs = 5000;
static const int NoTrafficMs = 3000;
static const int WatchdogMs = 1666;
static const int EncoderChannels = 16;
static const int ControllerListenPort = 4220;

static const char *const SensorItemNames[] = {
    "sensor-emergency-stop",     "sensor-tip-shock",          "sensor-tip-shock2",
    "sensor-servo-not-ready-x",  "sensor-servo-not-ready-x2", "sensor-servo-not-ready-y",
    "sensor-servo-not-ready-y2", "sensor-servo-not-ready-z",  "sensor-servo-not-ready-a",
    "sensor-servo-not-ready-b",  "sensor-servo-not-ready-c",  "sensor-air-pressure",
    "sensor-gas-pressure",       "sensor-oxygene-pressure",   "sensor-coolant",
    "sensor-safety-switch",      "sensor-motor-short-circuit", "sensor-spindle-not-ready",
    "sensor-servo-alarm",
};

// A helper of a later folder through its installed factory; none without one.
template <typename T>
static std::unique_ptr<T> makeHelper(const ZelHelperFactories::Factory<T> &factory, ZelCNC *core)
{
    return std::unique_ptr<T>(factory ? factory(core) : nullptr);
}

// The laser control settings as the profile load gives every attribute it does not find
// (tablaser_init), so a profile without the laser control item, such as the factory one, runs
// and shows them, and the laser page's save keeps them, rather than output 0, the channels PWM1
// and DAC0 and a focus speed of 0.
static void startLaserControlSettings(ZelCNC &cnc)
{
    cnc.laser_out_on = 31;
    cnc.laser_out_beam = 30;
    cnc.laser_out_gas1 = 29;
    cnc.laser_out_gas2 = 29;
    cnc.laser_out_air = 23;
    cnc.laser_out_o2 = 23;
    cnc.laser_out_n2 = 23;
    cnc.laser_pwm_channel = 4;
    cnc.laser_dac_channel = 8;
    cnc.xml_cfg.laser_focus_speed = 1000;
    cnc.xml_cfg.laser_atime = 0.02;
    cnc.laser_probing_speed = 500;
    cnc.laser_hc_kp_plus = 60;
    cnc.laser_hc_kp_minus = 60;
    cnc.laser_hc_ki_plus = 30;
    cnc.laser_hc_ki_minus = 30;
    cnc.laser_hc_speed = 2000;
    cnc.laser_hc_acceleration = 2000;
}

ZelCNC::ZelCNC(CNCView *view)
    : QObject(nullptr), m_registry(this), configItems(m_registry.configItems),
      plcMessageItems(m_registry.plcMessageItems), includeList(m_registry.includeList),
      pendingWorkCoordinates(m_registry.pendingWorkCoordinates)
{
    // The configuration writer reaches this object through `zelcnc` at every write; helpers
    // get `this` and never read it.
    zelcnc = this;
    const ZelHelperFactories &factories = zelHelperFactories();

    std::srand(unsigned(std::time(nullptr)));
    initLaserCutchart();
    startLaserControlSettings(*this);
    // A stop the compiler raised for an earlier core object is not this one's.
    clearCriticalCompilerStop();

    for (const char *name : SensorItemNames)
        sensorItemNames << QLatin1String(name);
    for (int n = 0; n < ToolTableSize; ++n)
        m_toolTable[size_t(n)].potIndex = n - 1;

    servoEnableClock.start();
    IsDebug.store(true);
    connect(&m_hwItemsTimer, &QTimer::timeout, this, &ZelCNC::updateHWItems);
    // Runs once at the first pass of the event loop, before any board status arrived.
    m_hwItemsTimer.start(0);
    connect(&m_hKeysItemsTimer, &QTimer::timeout, this, &ZelCNC::updateHKeysItems);
    m_hKeysItemsTimer.stop();

    AccelerationOverrideRatio.store(1.0);
    setVariable(9790, 0);
    setVariable(9791, 0);
    m_waterJetTimer.stop();
    m_waterJetTimer.setInterval(WaterJetRampMs);
    connect(&m_waterJetTimer, &QTimer::timeout, this, &ZelCNC::checkWaterJetSlowMode);

    m_flatbedCorrection = makeHelper(factories.flatbedCorrection, this);
    m_standAlone.reset(new XStandAlone(this));
    setZelpanelPort(std::make_unique<ZelSystemSerialPort>());
    for (int i = 0; i < EncoderChannels; ++i)
        setEncErrPosition(i, 0);
    for (auto &value : m_variables)
        value.store(0, std::memory_order_relaxed);
    for (auto &mark : m_storeMarks)
        mark.store(false);
    m_variableSteps.fill(1.0f);
    setVariable(9795, 0);
    setVariable(9374, 30);
    setVariable(7594, 1000);
    setVariable(7595, 1000);
    for (int n = 8650; n <= 8658; ++n)
        setVariable(n, 10);

    m_hcontrolVrefTimer.stop();
    connect(&m_hcontrolVrefTimer, &QTimer::timeout, this, &ZelCNC::updateHcontrolVref);
    std::fill(std::begin(PopupMBox), std::end(PopupMBox), nullptr);
    m_toolManager = makeHelper(factories.toolManager, this);
    connect(&m_xPendantMoveTimer, &QTimer::timeout, this, &ZelCNC::testXPendantMove);
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                &ZelCNC::applicationStateChanged);
    m_configureStageTimer.reset(new QTimer);
    connect(m_configureStageTimer.get(), &QTimer::timeout, this, &ZelCNC::doConfigureStage);
    pendantLastEvent = QDateTime::currentDateTime();

    m_workOffsetViewTimer.stop();
    connect(&m_workOffsetViewTimer, &QTimer::timeout, this, &ZelCNC::workOffsetUpdateView);
    initHotkeySlotList();
    defaultJobType = QStringLiteral("dnc");
    jobOpenFilter = QStringLiteral("*.nc;*.dnc;*.iso");
    connect(&m_multidevPidTimer, &QTimer::timeout, this, &ZelCNC::updateMultidevPidTask);
    connect(m_registry.plcPushTimer(), &QTimer::timeout, this, &ZelCNC::sendPLCFunctions__);
    m_units.clear();

    m_cameraData = makeHelper(factories.cameraData, this);
    if (m_cameraData && m_cameraData->matchTimer())
        connect(m_cameraData->matchTimer(), &QTimer::timeout, this,
                &ZelCNC::cameraVideoMatchTimeout);
    m_measurement = makeHelper(factories.measurement, this);
    controllerAddress = QStringLiteral(ZEL_DEFAULT_BOARD_ADDRESS);
    serverListenPort = -1;
    controllerListenPort = ControllerListenPort;
    controllerProtocol = 0;
    textCodec = QStringLiteral("utf8");
    speed_masks = {{7030, 0}, {7040, 0}, {7050, 0}};

    qDebug().noquote() << "zelCNC control software" << getVersion();
    ButtonSkinBase = QStringLiteral("rect");
    HMITheme.clear();
    is_xml_editable = false;
    EditXmlPopup = nullptr;
    PendantWidget = nullptr;
    res_debug = 1;
    SoftwareFileSize = 0;
    GrabImageCounter = 0;

    setFactoryPassword(QStringLiteral(ZEL_DEFAULT_PASSWORD));

    m_softLimitsTimer.stop();
    connect(&m_softLimitsTimer, &QTimer::timeout, this, &ZelCNC::configureSoftLimits);
    m_limitsControlTimer.setSingleShot(true);
    connect(&m_limitsControlTimer, &QTimer::timeout, this, &ZelCNC::turnOnLimitsControl);
    zelServer = nullptr;
    for (int k = 0; k < int(pid_channels.size()); ++k) {
        pid_channel_cfg &channel = pid_channels[size_t(k)];
        channel = pid_channel_cfg();
        channel.pid_channel = k;
        channel.pid_id = k;
        channel.k0 = 450;
        channel.k_task = 200;
        channel.kp = 40;
        channel.ki = 50;
        channel.kh = 60;
        channel.ctl_min = 100;
        channel.ctl_max = 3100;
        channel.range1_min = -3000;
        channel.range1_max = 3000;
        channel.sens_k1024 = 1024;
        channel.range2_min = -1;
        channel.range2_max = 10000;
    }
    unitText = QStringLiteral("mm");

    setCurrentNC(0);
    setConstructionVariables();
    connect(&m_configureTimer, &QTimer::timeout, this, &ZelCNC::configure);
    connect(&m_configure1Timer, &QTimer::timeout, this, qOverload<>(&ZelCNC::configure1));
    connect(&m_dncLineTimer, &QTimer::timeout, this, &ZelCNC::dncLineChanged);
    m_dncLineUpdateTimer.setSingleShot(true);
    connect(&m_dncLineUpdateTimer, &QTimer::timeout, this, &ZelCNC::dncLineUpdate);
    m_resetAndPlayTimer.setSingleShot(true);
    connect(&m_resetAndPlayTimer, &QTimer::timeout, this, &ZelCNC::playerPlay);
    m_romFlashTimer.setSingleShot(true);
    connect(&m_romFlashTimer, &QTimer::timeout, this, &ZelCNC::handlerRomFS);
    m_romFlashEndTimer.setSingleShot(true);
    connect(&m_romFlashEndTimer, &QTimer::timeout, this, &ZelCNC::handlerRomFS_End);
    m_plcPauseTimer.setSingleShot(true);
    connect(&m_plcPauseTimer, &QTimer::timeout, this, &ZelCNC::activateMessageBox);
    m_cornerTieResetTimer.setSingleShot(true);
    connect(&m_cornerTieResetTimer, &QTimer::timeout, this, [this] { resetProgramState(false); });
    m_configureTimer.stop();
    m_configure1Timer.stop();
    m_dncLineTimer.stop();

    initGstate();

    // The writer's loop drops the requests made before it starts: a save asked for right after
    // the core object is made must not be lost.
    m_diskManager.reset(new KDiskManager);
    QElapsedTimer started;
    started.start();
    while (!m_diskManager->isServing() && started.elapsed() < WriterStartWaitMs)
        QThread::msleep(1);
    m_cutcharts = makeHelper(factories.cutcharts, this);
    m_hyperthermCom = makeHelper(factories.hyperthermCom, this);
    m_plcCompiler = makeHelper(factories.plcCompiler, this);
    PLC_Compiler = m_plcCompiler.get();
    m_plcBuilderHelper = makeHelper(factories.plcBuilder, this);
    PLCBuilder = m_plcBuilderHelper.get();
    clearHardLimits();
    m_devDrive.reset(new DevDrive);
    devdrive = m_devDrive.get();
    m_dialogDispatcher = new DialogDispatcher(this);

    m_joggingTimer.stop();
    connect(&m_joggingTimer, &QTimer::timeout, this, qOverload<>(&ZelCNC::sendJogging));
    m_report = makeHelper(factories.report, this);
    m_interpreter.reset(new ZelInterpreter);
    m_translator.reset(new QTranslator);
    setWorkStatus(0);
    initThcCfg();
    // The cutting lists of a profile without their items: the fixed codes alone.
    createCuttingOnMList(QString());
    createCuttingOffMList(QString());
    m_view = view;
    m_jobFlip.clear();
    initJobLoadTimers();
    initMdiTimers();

    // No document has a file until the profile is loaded: a save before that writes nothing
    // (and never lands in the working directory).
    for (KXmlConfig *doc : {m_registry.variablesDocument(), m_registry.toolsDocument(),
                            m_registry.plcDocument(), m_registry.screenDocument()})
        doc->FileName.clear();
    connect(&m_variablesSaveTimer, &QTimer::timeout, this, [this] { saveXmlVConfigDelayed(); });
    connect(&m_positionSaveTimer, &QTimer::timeout, this, [this] { saveXmlPConfigDelayed(); });
    connect(&m_progressSaveTimer, &QTimer::timeout, this, [this] { saveXml2ConfigDelayed(); });
    connect(m_registry.toolsSaveTimer(), &QTimer::timeout, this, &ZelCNC::saveXmlTConfig);
    connect(&m_noTrafficTimer, &QTimer::timeout, this, &ZelCNC::noTraffic);
    m_noTrafficTimer.start(NoTrafficMs);

    // Reads the profile's macro files; a missing folder leaves the list empty.
    m_macroList.reset(new MacroList(nullptr));
    m_softLimitsChecker.reset(new CSoftLimitsChecker(nullptr));

    m_timer128 = startTimer(128);
    m_fifoTimer = startTimer(50);
    m_timer1111 = startTimer(1111);
    m_timer200 = startTimer(200);
    m_timer622 = startTimer(622);
    m_timer300 = startTimer(300);
    pendantClock.start();

    m_modbus = makeHelper(factories.modbus, this);
    appendGLInfo();
    connect(&m_laserPresetTimer, &QTimer::timeout, this, &ZelCNC::laserPresetSave);

    loadSTEPChuck(QStringLiteral("chuck.step"));
}

void ZelCNC::setConstructionVariables()
{
    setVariable(6063, 0);
    setVariable(4001, 0);
    setVariable(4007, 40);
    setVariable(4002, 17);
    setVariable(4006, 21);
    setVariable(4003, 90);
    setVariable(4008, 43);
    setVariable(7221, 1);
    for (int n : {7222, 7223, 7224})
        setVariable(n, 0);
    for (int n : {7574, 7579, 7584, 7589})
        setVariable(n, 1);
    resetHomeFlags();
    setVariable(5400, 0);
    setVariable(5220, 1);
    for (int n : {7074, 7072, 7079, 7073})
        setVariable(n, 100);
    setVariable(7070, 1);
    setVariable(5522, 10);
    setVariable(5711, 0.01);
    // Feed, rapid and jog speed sets: linear axes, then rotary axes.
    for (int base : {7030, 7040, 7050}) {
        const double linear = base == 7030 ? 1000 : 3000;
        for (int i = 0; i < 3; ++i) {
            setVariable(base + i, linear);
            setVariable(base + 3 + i, 360);
        }
    }
    setVariable(9371, 5);
}

int ZelCNC::coarseTimerId(int period) const
{
    switch (period) {
    case 50:
        return m_fifoTimer;
    case 128:
        return m_timer128;
    case 200:
        return m_timer200;
    case 300:
        return m_timer300;
    case 622:
        return m_timer622;
    case 1111:
        return m_timer1111;
    case 1666:
        return m_watchdogTimer;
    default:
        return -1;
    }
}

void ZelCNC::initTimers()
{
    if (kglobal.linkMode == 6 && m_watchdogTimer < 0)
        m_watchdogTimer = startTimer(WatchdogMs);
}

void ZelCNC::handlerControlStart()
{
    modeCuttingAccept();
    if (m_xhc)
        return;
    m_xhc = makeHelper(zelHelperFactories().xhc, this);
    if (m_xhc)
        m_xhc->start();
}

void ZelCNC::resetHomeFlags()
{
    for (int n = 7391; n <= 7399; ++n)
        setVariable(n, 1);
}

void ZelCNC::clearHardLimits()
{
    for (int side = 0; side < 2; ++side) {
        hard_limit_enabled[side] = 0;
        for (int axis = 0; axis < 8; ++axis) {
            hard_limit_sensor[side][axis] = -1;
            hard_limit_inverted[side][axis] = 0;
        }
    }
}

void ZelCNC::setEncErrPosition(int n, int value)
{
    if (n < 0 || n >= EncoderChannels)
        return;
    setVariable(9016 + n, value);
    error_positions[n] = value;
}

double ZelCNC::encErrPositionX(int n) const
{
    return (n >= 0 && n < EncoderChannels) ? error_positions[n] : 0.0;
}

void ZelCNC::loadSTEPChuck(const QString &name)
{
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->loadSTEPChuck(name);
}

// The member timers' slots until their work is built: each stops its timer.

void ZelCNC::laserPresetSave()
{
    m_laserPresetTimer.stop();
}

void ZelCNC::cameraVideoMatchTimeout()
{
    if (m_measurement) {
        m_measurement->cameraVideoMatchTimeout();
        return;
    }
    if (m_cameraData && m_cameraData->matchTimer())
        m_cameraData->matchTimer()->stop();
}
