#include "profilerig.h"
#include "quietcutcharts.h"
#include "quietsupplylink.h"
#include "quiettoolmanager.h"

#include <core/debuglog.h>
#include <core/kglobal.h>
#include <core/version.h>
#include <machine/cplccompilerbase.h>
#include <machine/dialogdispatcher.h>
#include <machine/kflatbedcorrectionbase.h>
#include <machine/kplcbuilderbase.h>
#include <machine/ktoolmanagerbase.h>
#include <core/zelcameradatabase.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelmodbusbase.h>
#include <machine/zelreportbase.h>
#include <machine/zelxhcbase.h>
#include <motion/devdrive.h>
#include <nc/macrolist.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QCoreApplication>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>
#include <map>

// What the recording helpers saw: which were made in which order, with which core object, and
// which were deleted.
struct HelperRecord {
    QStringList made;
    QStringList deleted;
    QList<ZelCNC *> cores;
    bool zelcncReadDuringConstruction = false;
    QStringList xhcCalls;
};

static HelperRecord *s_record = nullptr;

class RecordedHelper
{
public:
    RecordedHelper(const char *name, ZelCNC *core) : m_name(name)
    {
        s_record->made << m_name;
        s_record->cores << core;
        // The helper must be handed the object; the global is not set for it to rely on.
        if (zelcnc != static_cast<ZelCNCBase *>(core))
            s_record->zelcncReadDuringConstruction = true;
    }
    virtual ~RecordedHelper()
    {
        if (s_record)
            s_record->deleted << m_name;
    }

private:
    QString m_name;
};

class FlatbedRecorder : public KFlatbedCorrectionBase, public RecordedHelper
{
public:
    explicit FlatbedRecorder(ZelCNC *core) : RecordedHelper("flatbed", core) {}
    flatbed_correction_cfg_t &config() override { return m_config; }
    void init() override {}

private:
    flatbed_correction_cfg_t m_config;
};

class ToolManagerRecorder : public QuietToolManager, public RecordedHelper
{
public:
    explicit ToolManagerRecorder(ZelCNC *core) : RecordedHelper("tools", core) {}
};

class CameraRecorder : public ZelCameraDataBase, public RecordedHelper
{
public:
    explicit CameraRecorder(ZelCNC *core) : RecordedHelper("camera", core)
    {
        m_timer.setInterval(2500);
    }
    QTimer *matchTimer() override { return &m_timer; }
    void clearData() override {}

private:
    QTimer m_timer;
};

class CutchartsRecorder : public QuietCutcharts, public RecordedHelper
{
public:
    explicit CutchartsRecorder(ZelCNC *core) : RecordedHelper("cutcharts", core) {}
};

class HyperthermRecorder : public QuietSupplyLink, public RecordedHelper
{
public:
    explicit HyperthermRecorder(ZelCNC *core) : RecordedHelper("hypertherm", core) {}
};

class CompilerRecorder : public CPLCCompilerBase, public RecordedHelper
{
public:
    explicit CompilerRecorder(ZelCNC *core) : RecordedHelper("compiler", core) {}
    int CompilePrg(const QStringList &) override { return -1; }
    QByteArray GetArray() const override { return {}; }
    int getErrors() const override { return 0; }
    void setFlagDisasm(bool) override {}
    void setFlagWriteInclude(bool) override {}
    void setFlagShowVarList(bool) override {}
    void setFlagShowFunctionList(bool) override {}
    void setFlagWriteByteCode(bool) override {}
    void setOutFile(const QString &) override {}
    QStringList messages() const override { return {}; }
    void ErrorSummaryJump() override {}
    int functionCounter() const override { return 0; }
    void resetFunctionCounter() override {}
};

class BuilderRecorder : public KPLCBuilderBase, public RecordedHelper
{
public:
    explicit BuilderRecorder(ZelCNC *core) : RecordedHelper("builder", core) {}
    bool buildHardPLCShadow() override { return false; }
    void updatePins() override {}
};

class ReportRecorder : public ZelReportBase, public RecordedHelper
{
public:
    explicit ReportRecorder(ZelCNC *core) : RecordedHelper("report", core) {}
    void cuttingEvent(int) override {}
};

class ModbusRecorder : public ZelModbusBase, public RecordedHelper
{
public:
    explicit ModbusRecorder(ZelCNC *core) : RecordedHelper("modbus", core) {}
    void openModbus() override {}
    void writeRegisters(int, int, int, const unsigned short *) override {}
    void writeBits(int, int, int, int) override {}
    void readInputBits(int, int, int, int) override {}
    void readRegisters(int, int, int, int) override {}
};

class XhcRecorder : public ZelXHCBase, public RecordedHelper
{
public:
    explicit XhcRecorder(ZelCNC *core) : RecordedHelper("xhc", core) {}
    void start() override { s_record->xhcCalls << "start"; }
    void stop() override { s_record->xhcCalls << "stop"; }
};

// Installs the recording factories while it lives.
class RecordingFactories
{
public:
    RecordingFactories()
    {
        s_record = &record;
        ZelHelperFactories f;
        f.flatbedCorrection = [](ZelCNC *c) { return new FlatbedRecorder(c); };
        f.toolManager = [](ZelCNC *c) { return new ToolManagerRecorder(c); };
        f.cameraData = [](ZelCNC *c) { return new CameraRecorder(c); };
        f.cutcharts = [](ZelCNC *c) { return new CutchartsRecorder(c); };
        f.hyperthermCom = [](ZelCNC *c) { return new HyperthermRecorder(c); };
        f.plcCompiler = [](ZelCNC *c) { return new CompilerRecorder(c); };
        f.plcBuilder = [](ZelCNC *c) { return new BuilderRecorder(c); };
        f.report = [](ZelCNC *c) { return new ReportRecorder(c); };
        f.modbus = [](ZelCNC *c) { return new ModbusRecorder(c); };
        f.xhc = [](ZelCNC *c) { return new XhcRecorder(c); };
        m_previous = setZelHelperFactories(f);
    }
    ~RecordingFactories()
    {
        setZelHelperFactories(m_previous);
        s_record = nullptr;
    }

    HelperRecord record;

private:
    ZelHelperFactories m_previous;
};

// The G-variables the constructor sets, from its table; every other number is 0.
static std::map<int, double> constructionVariables()
{
    std::map<int, double> v{{9374, 30}, {7594, 1000}, {7595, 1000}, {4007, 40}, {4002, 17},
                            {4006, 21}, {4003, 90},   {4008, 43},   {7221, 1},  {7574, 1},
                            {7579, 1},  {7584, 1},    {7589, 1},    {5220, 1},  {7074, 100},
                            {7072, 100}, {7079, 100}, {7073, 100},  {7070, 1},  {5522, 10},
                            {5711, 0.01}, {9371, 5}};
    for (int n = 8650; n <= 8658; ++n)
        v[n] = 10;
    for (int n = 7391; n <= 7399; ++n)
        v[n] = 1;
    for (int n : {7030, 7031, 7032})
        v[n] = 1000;
    for (int n : {7040, 7041, 7042, 7050, 7051, 7052})
        v[n] = 3000;
    for (int n : {7033, 7034, 7035, 7043, 7044, 7045, 7053, 7054, 7055})
        v[n] = 360;
    return v;
}

class TstZelCNCInit : public QObject
{
    Q_OBJECT

private slots:
    void builtAndDestroyedTwice();
    void registerFileDefaults();
    void helpersInOrderAndReplacedByTheNextBuild();
    void withoutFactoriesNoHelpers();
    void hardwareItemsRefreshOnceAtTheFirstPass();
    void mainLoopTimers();
    void watchdogOnlyInLinkMode6_data();
    void watchdogOnlyInLinkMode6();
    void memberDefaults();
    void pendantThreadStartsWithTheControl();
    void recordsOfAProfileWithoutTheItems();
    void constructionLog();
    void missingProfileFolder();
};

void TstZelCNCInit::builtAndDestroyedTwice()
{
    for (int round = 0; round < 2; ++round) {
        ZelCNC cnc;
        QVERIFY(cnc.notConfigured());
        QCOMPARE(cnc.thread(), QThread::currentThread());
        QVERIFY(!cnc.parent());
        QVERIFY(cnc.dialogDispatcher());
        QCOMPARE(cnc.dialogDispatcher()->parent(), &cnc);
        QVERIFY(!cnc.dialogDispatcher()->isRunning());
        QVERIFY(!cnc.view());
        QCOMPARE(cnc.getFVariable(7030), 1000.0);
        QCOMPARE(ZelCNC::ToolTableSize, 101);
        QCOMPARE(cnc.toolEntry(0)->potIndex, -1);
        QCOMPARE(cnc.toolEntry(100)->potIndex, 99);
        QVERIFY(!cnc.toolEntry(-1));
        QVERIFY(!cnc.toolEntry(101));
    }
    QVERIFY(!zelcnc);
    QVERIFY(!devdrive);
}

void TstZelCNCInit::registerFileDefaults()
{
    ZelCNC cnc;
    const std::map<int, double> expected = constructionVariables();
    for (int n = 0; n < 16000; ++n) {
        const auto it = expected.find(n);
        const double value = it == expected.end() ? 0.0 : it->second;
        if (cnc.getFVariable(n) != value)
            QFAIL(qPrintable(QString("G-variable %1 is %2, not %3")
                                 .arg(n)
                                 .arg(cnc.getFVariable(n))
                                 .arg(value)));
    }
    QCOMPARE(cnc.variableStep(0), 1.0f);
    QCOMPARE(cnc.variableStep(15999), 1.0f);
}

void TstZelCNCInit::helpersInOrderAndReplacedByTheNextBuild()
{
    RecordingFactories factories;
    HelperRecord &record = factories.record;
    const QStringList order{"flatbed",  "tools",    "camera", "cutcharts", "hypertherm",
                            "compiler", "builder",  "report", "modbus"};
    {
        ZelCNC cnc;
        QCOMPARE(record.made, order);
        QCOMPARE(record.cores.size(), order.size());
        for (ZelCNC *core : record.cores)
            QCOMPARE(core, &cnc);
        QVERIFY(PLC_Compiler);
        QVERIFY(PLCBuilder);
        QVERIFY(devdrive);
        QCOMPARE(devdrive, cnc.devDrive());
        QVERIFY(cnc.toolManager());
        QVERIFY(cnc.cutcharts());
        QVERIFY(cnc.hyperthermCom());
        QVERIFY(cnc.report());
        QVERIFY(cnc.modbus());
        QVERIFY(cnc.flatbedCorrection());
        QVERIFY(cnc.standAlone());
        QVERIFY(cnc.translator());
        // The camera's match timer ends in the core object's slot, which stops it.
        QTimer *match = cnc.cameraData()->matchTimer();
        match->start(0);
        QTRY_VERIFY(!match->isActive());
    }
    // Everything the first object made went with it.
    QCOMPARE(record.deleted.size(), order.size());
    QVERIFY(!PLC_Compiler);
    QVERIFY(!PLCBuilder);
    QVERIFY(!devdrive);
    record.made.clear();
    {
        ZelCNC second;
        QCOMPARE(record.made, order);
        QVERIFY(PLC_Compiler);
        QVERIFY(PLCBuilder);
        QCOMPARE(devdrive, second.devDrive());
        // New objects, not the first ones: the first are deleted and the count says so.
        QCOMPARE(record.deleted.count("compiler"), 1);
        QCOMPARE(record.deleted.count("builder"), 1);
        QCOMPARE(record.made.count("compiler"), 1);
    }
    QVERIFY(!record.zelcncReadDuringConstruction);
}

void TstZelCNCInit::withoutFactoriesNoHelpers()
{
    ZelCNC cnc;
    QVERIFY(!cnc.toolManager());
    QVERIFY(!cnc.cutcharts());
    QVERIFY(!cnc.cameraData());
    QVERIFY(!PLC_Compiler);
    QVERIFY(!PLCBuilder);
    QVERIFY(cnc.devDrive());
    cnc.handlerControlStart();
    QVERIFY(!cnc.xhc());
}

void TstZelCNCInit::hardwareItemsRefreshOnceAtTheFirstPass()
{
    ZelCNC cnc;
    QTimer *timer = cnc.hwItemsTimer();
    QSignalSpy ran(timer, &QTimer::timeout);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 0);
    QCOMPARE(ran.count(), 0);
    QTRY_COMPARE(ran.count(), 1);
    // Its slot stopped it: no second run.
    QVERIFY(!timer->isActive());
}

void TstZelCNCInit::mainLoopTimers()
{
    ZelCNC cnc;
    QList<int> ids;
    for (int period : {128, 50, 1111, 200, 622, 300}) {
        const int id = cnc.coarseTimerId(period);
        QVERIFY2(id > 0, qPrintable(QString::number(period)));
        ids << id;
    }
    QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), 6);
    QCOMPARE(cnc.coarseTimerId(1666), -1);
    QVERIFY(!cnc.configureStageTimer()->isActive());
    QVERIFY(!cnc.configureStageTimer()->parent());
}

void TstZelCNCInit::watchdogOnlyInLinkMode6_data()
{
    QTest::addColumn<int>("linkMode");
    QTest::addColumn<bool>("watchdog");
    QTest::newRow("none given") << -1 << false;
    QTest::newRow("simulator") << 0 << false;
    QTest::newRow("5") << 5 << false;
    QTest::newRow("6") << 6 << true;
}

void TstZelCNCInit::watchdogOnlyInLinkMode6()
{
    QFETCH(int, linkMode);
    QFETCH(bool, watchdog);
    const kglobal_t saved = kglobal;
    kglobal.linkMode = linkMode;
    ZelCNC cnc;
    cnc.initTimers();
    kglobal = saved;
    const int id = cnc.coarseTimerId(1666);
    QCOMPARE(id > 0, watchdog);
    if (watchdog)
        QVERIFY(!QList<int>({cnc.coarseTimerId(50), cnc.coarseTimerId(128)}).contains(id));
}

void TstZelCNCInit::memberDefaults()
{
    // Left behind by an earlier profile.
    HMITheme = QStringLiteral("dark/");
    res_debug = 0;
    is_xml_editable = true;
    ButtonSkinBase = QStringLiteral("round");
    ZelCNC cnc;
    QCOMPARE(cnc.sensorItemNames.size(), 19);
    QCOMPARE(cnc.sensorItemNames.first(), QString("sensor-emergency-stop"));
    QCOMPARE(cnc.sensorItemNames.at(3), QString("sensor-servo-not-ready-x"));
    QCOMPARE(cnc.sensorItemNames.last(), QString("sensor-servo-alarm"));
    QCOMPARE(cnc.linkAliveCount, 2);
    QCOMPARE(cnc.multidevAliveCount, 2);
    QCOMPARE(cnc.recoveryCount, 0);
    QCOMPARE(cnc.sensorErrorMask, quint64(0));
    for (int i = 0; i < 8; ++i) {
        const pid_channel_cfg &c = cnc.pid_channels[size_t(i)];
        QCOMPARE(c.pid_configured, 0);
        QCOMPARE(c.pid_channel, i);
        QCOMPARE(c.pid_id, i);
        QCOMPARE(QList<int>({c.k0, c.k_task, c.kp, c.ki, c.kd, c.kh, c.ctl_min, c.ctl_max}),
                 QList<int>({450, 200, 40, 50, 0, 60, 100, 3100}));
        QCOMPARE(QList<int>({c.range1_min, c.range1_max, c.sens_k0, c.sens_k1024, c.range2_min,
                             c.range2_max}),
                 QList<int>({-3000, 3000, 0, 1024, -1, 10000}));
        QVERIFY(c.tasks.isEmpty());
    }
    QCOMPARE(cnc.speed_masks.size(), 3);
    QCOMPARE(cnc.speed_masks[0].base, 7030);
    QCOMPARE(cnc.speed_masks[1].base, 7040);
    QCOMPARE(cnc.speed_masks[2].base, 7050);
    for (const xml_speed_mask_t &m : cnc.speed_masks)
        QCOMPARE(m.mask, 0);
    for (int side = 0; side < 2; ++side) {
        QCOMPARE(cnc.hard_limit_enabled[side], 0);
        for (int axis = 0; axis < 8; ++axis) {
            QCOMPARE(cnc.hard_limit_sensor[side][axis], -1);
            QCOMPARE(cnc.hard_limit_inverted[side][axis], 0);
        }
    }
    for (int n = 0; n < 16; ++n)
        QCOMPARE(cnc.encErrPositionX(n), 0.0);
    cnc.setEncErrPosition(3, 12);
    QCOMPARE(cnc.encErrPositionX(3), 12.0);
    QCOMPARE(cnc.getFVariable(9019), 12.0);
    cnc.setEncErrPosition(16, 5);
    QCOMPARE(cnc.encErrPositionX(16), 0.0);
    QCOMPARE(cnc.getFVariable(9032), 0.0);

    QCOMPARE(cnc.serverListenPort, -1);
    QCOMPARE(cnc.controllerListenPort, 4220);
    QCOMPARE(cnc.controllerProtocol, 0);
    QCOMPARE(cnc.textCodec, QString("utf8"));
    QVERIFY(!cnc.controllerAddress.isEmpty());
    QCOMPARE(cnc.defaultJobType, QString("dnc"));
    QCOMPARE(cnc.jobOpenFilter, QString("*.nc;*.dnc;*.iso"));
    QCOMPARE(cnc.unitText, QString("mm"));
    QCOMPARE(ButtonSkinBase, QString("rect"));
    QVERIFY(HMITheme.isEmpty());
    QCOMPARE(res_debug, 1);
    QVERIFY(!is_xml_editable);
    QVERIFY(!EditXmlPopup);
    QVERIFY(!PendantWidget);
    QCOMPARE(cnc.thc_height_range, 100.0);
    QVERIFY(!zelServer);
    for (QWidget *slot : PopupMBox)
        QVERIFY(!slot);
    QCOMPARE(cnc.pendants[0].axis_type, quint8(100));
    QCOMPARE(cnc.pendants[1].counter_range, 65536);
    QCOMPARE(cnc.pendants[1].step, -1.0);
}

void TstZelCNCInit::pendantThreadStartsWithTheControl()
{
    RecordingFactories factories;
    {
        ZelCNC cnc;
        QVERIFY(!cnc.xhc());
        QVERIFY(factories.record.xhcCalls.isEmpty());
        cnc.handlerControlStart();
        QVERIFY(cnc.xhc());
        QCOMPARE(factories.record.xhcCalls, QStringList{"start"});
        QCOMPARE(factories.record.made.count("xhc"), 1);
    }
    QCOMPARE(factories.record.xhcCalls, QStringList({"start", "stop"}));
    QCOMPARE(factories.record.deleted.count("xhc"), 1);
}

void TstZelCNCInit::recordsOfAProfileWithoutTheItems()
{
    ProfileRig rig;
    TestCore core;
    core.loadXMLs();
    QCOMPARE(int(core.xml_cfg.profile_type), 2);
    QCOMPARE(double(core.xml_cfg.g04_dwell_interval), 0.008);
    QCOMPARE(core.xml_cfg.dnc_folder, QString("dnc"));
    QCOMPARE(core.xml_cfg.dnc_filter, QString("*.nc;*.dnc;*.iso"));
    QCOMPARE(core.xml_cfg.screen_width, 1018);
    QCOMPARE(core.xml_cfg.screen_height, 592);
    QCOMPARE(core.camera_settings.dot_size, 64);
    QCOMPARE(core.camera_settings.gauss, 5);
    QCOMPARE(int(core.camera_settings.camera_tool), 99);
    QCOMPARE(core.camera_settings.pixel2len_x, 0.1);
    QCOMPARE(core.camera_settings.pixel2len_y, 0.1);
    QCOMPARE(core.camera_settings.sensor_correction, 1.0);
    QVERIFY(core.camera_settings.stream_flag);
    QCOMPARE(core.zelpanel_cfg.baudrate, 115200);
    QVERIFY(core.zelpanel_cfg.port && !core.zelpanel_cfg.port->isOpen());
    // The engines read the fields through the seam.
    const ZelCNCBase &seam = core;
    QCOMPARE(seam.machineType(), 2);
    QCOMPARE(seam.dwellInterval(), 0.008);
    QCOMPARE(seam.cameraToolNumber(), 99);
    core.xml_cfg.profile_type = 4;
    core.xml_cfg.g04_dwell_interval = 0.001;
    core.camera_settings.camera_tool = 7;
    QCOMPARE(seam.machineType(), 4);
    QCOMPARE(seam.dwellInterval(), 0.001);
    QCOMPARE(seam.cameraToolNumber(), 7);
}

void TstZelCNCInit::constructionLog()
{
    LogCapture log;
    {
        ZelCNC cnc;
    }
    QVERIFY(log.contains("zelCNC control software"));
    QVERIFY(log.contains(getVersion()));
    const QString password = QStringLiteral(ZEL_DEFAULT_PASSWORD);
    QVERIFY(!password.isEmpty());
    QCOMPARE(log.count(password), 0);
}

// A profile whose folder (and so its macros folder) does not exist: the object is made and
// says nothing to its caller.
void TstZelCNCInit::missingProfileFolder()
{
    const kglobal_t saved = kglobal;
    QTemporaryDir tmp;
    kglobal.profilesRoot = tmp.filePath("no/such/profiles");
    kglobal.currentProfile = QStringLiteral("missing");
    MessageCollector messages;
    {
        ZelCNC cnc;
        QVERIFY(cnc.macroList());
        QVERIFY(cnc.macroText('M', 3).isEmpty());
        QVERIFY(cnc.notConfigured());
    }
    kglobal = saved;
    QVERIFY(messages.texts().isEmpty());
}

ZEL_TEST(TstZelCNCInit)
#include "tst_zelcnc_init.moc"
