// The exit save and the end of the core object: what saveAll sends and writes, the order in
// which the destructor takes the threads and helpers down, and the job thread it waits for.
#include <support/devicerig.h>
#include "profilerig.h"
#include "quietcutcharts.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedjob.h"

#include <core/debuglog.h>
#include <core/kdiskmanager.h>
#include <core/kdisplaybase.h>
#include <core/kglobal.h>
#include <core/zelcameradatabase.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelmodbusbase.h>
#include <machine/zelreportbase.h>
#include <machine/zelxhcbase.h>
#include <motion/ccommon_master.h>
#include <motion/cmoving.h>
#include <motion/cread_master.h>
#include <motion/csoftlimitschecker.h>
#include <motion/ctfifo.h>
#include <motion/cwrite_master.h>
#include <motion/devdrive.h>
#include <motion/markerdevice.h>
#include <nc/zeljob.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <memory>
#include <pthread.h>
#include <thread>

static EventLog *s_log = nullptr;
static void logStep(const QString &step)
{
    if (s_log)
        s_log->add(step);
}

class LoggedCamera : public ZelCameraDataBase
{
public:
    ~LoggedCamera() override { logStep("camera deleted"); }
    QTimer *matchTimer() override { return &m_timer; }
    void clearData() override
    {
        logStep(m_timer.isActive() ? "camera cleared, timer on" : "camera cleared");
    }

private:
    QTimer m_timer;
};

class LoggedModbus : public ZelModbusBase
{
public:
    ~LoggedModbus() override { logStep("modbus deleted"); }
    void openModbus() override {}
    void writeRegisters(int, int, int, const unsigned short *) override {}
    void writeBits(int, int, int, int) override {}
    void readInputBits(int, int, int, int) override {}
    void readRegisters(int, int, int, int) override {}
};

class LoggedReport : public ZelReportBase
{
public:
    ~LoggedReport() override { logStep("report deleted"); }
    void cuttingEvent(int) override {}
};

class LoggedCutcharts : public QuietCutcharts
{
public:
    ~LoggedCutcharts() override { logStep("cut charts deleted"); }
};

class LoggedPendant : public ZelXHCBase
{
public:
    ~LoggedPendant() override { logStep("pendant deleted"); }
    void start() override {}
    void stop() override { logStep("pendant stopped"); }
};

class LoggedViews : public QuietViews
{
public:
    void clearDisplayList() override { logStep("display list emptied"); }
    void deleteWorkView3d() override { logStep("3D view deleted"); }
};

class LoggedDialogs : public QuietDialogs
{
public:
    void deletePopupMessages() override { logStep("popups deleted"); }
    void deleteModalPopup(KWidget *popup) override
    {
        logStep(QStringLiteral("modal popup %1 deleted").arg(quintptr(popup)));
    }
    void clearPanelList() override { logStep("panel list emptied"); }
};

// A coordinator that was never linked: it takes every command and logs its end.
class LoggedMoving : public CMoving
{
public:
    LoggedMoving() : CMoving(CMoving::ModeUdp) {}
    ~LoggedMoving() override { logStep("coordinator deleted"); }
};

// The helpers and screen parts above installed while it lives; the log is the test's.
class LoggedSurroundings
{
public:
    explicit LoggedSurroundings(EventLog *log)
    {
        s_log = log;
        ZelHelperFactories f;
        f.cameraData = [](ZelCNC *) { return new LoggedCamera; };
        f.modbus = [](ZelCNC *) { return new LoggedModbus; };
        f.report = [](ZelCNC *) { return new LoggedReport; };
        f.cutcharts = [](ZelCNC *) { return new LoggedCutcharts; };
        f.xhc = [](ZelCNC *) { return new LoggedPendant; };
        m_factories = setZelHelperFactories(f);
        m_neighbours = setZelGuiNeighbours(ZelGuiNeighbours{nullptr, &m_dialogs, &m_views});
    }
    ~LoggedSurroundings()
    {
        setZelGuiNeighbours(m_neighbours);
        setZelHelperFactories(m_factories);
        s_log = nullptr;
    }

private:
    LoggedViews m_views;
    LoggedDialogs m_dialogs;
    ZelHelperFactories m_factories;
    ZelGuiNeighbours m_neighbours;
};

// The board's store request: variable 257, then 258, each 0 (first variable 255).
static bool isStoreWrite(const VariableWrite &w, unsigned mask)
{
    return w.slave == 2 && w.first == 255 && w.mask == mask && w.values == QVector<quint16>{0};
}

class TstZelCNCShutdown : public QObject
{
    Q_OBJECT

private slots:
    void saveAllTwice();
    void stepsInTheirOrder();
    void withoutTheirObjectsStepsDoNothing();
    void jobThreadEndsBeforeTheCoreObject();
    void exitLinesReachTheLog();
    void linkWriterThatNeverEndsIsLeft();
};

void TstZelCNCShutdown::saveAllTwice()
{
    ProfileRig rig;
    RecordingCore cnc;
    cnc.loadPositionData();
    cnc.devDrive()->machineSteps[2] = 33;
    cnc.focusOffset = 1.25;
    cnc.variablesSaveTimer()->start(5000);
    cnc.saveAll();
    QVERIFY(!cnc.variablesSaveTimer()->isActive());
    const QByteArray first = readTestFile(rig.path("cnc-position.dat"));
    QVERIFY(first.contains("\"z\": 33"));
    QVERIFY(first.contains("\"f\": 1.25"));
    cnc.saveAll();
    QCOMPARE(readTestFile(rig.path("cnc-position.dat")), first);
    const QList<VariableWrite> writes = cnc.writes();
    QCOMPARE(writes.size(), 4);
    for (int i = 0; i < 4; i += 2) {
        QVERIFY(isStoreWrite(writes[i], 4));
        QVERIFY(isStoreWrite(writes[i + 1], 8));
    }
}

// The destructor's steps, those that have their objects here, in the order they must come:
// the checker and the writer, which call into the object from their threads, end before
// anything else; the coordinator goes after the job thread has ended and before the units.
void TstZelCNCShutdown::stepsInTheirOrder()
{
    ProfileRig rig;
    EventLog log;
    LoggedSurroundings surroundings(&log);
    ScopedJob scoped;
    connect(
        &scoped.job.thread, &QThread::finished, &scoped.job, [] { logStep("job thread ended"); },
        Qt::DirectConnection);
    auto cnc = std::make_unique<ZelCNC>();
    cnc->loadPositionData();
    connect(cnc->softLimitsChecker(), &QObject::destroyed, [] { logStep("checker deleted"); });
    connect(cnc->diskManager(), &QObject::destroyed, [] { logStep("writer deleted"); });
    cnc->handlerControlStart();
    cnc->addItem("cnc-multidev-count", 1.0);
    cnc->initMultidev();
    connect(cnc->multidev(0), &QObject::destroyed, [] { logStep("unit deleted"); });
    cnc->modalPopups << reinterpret_cast<KWidget *>(quintptr(16))
                     << reinterpret_cast<KWidget *>(quintptr(32));
    cnc->addSoftPLCRecord(QByteArray(1, char(0)), QStringLiteral("LUBE"));
    cnc->cameraData()->matchTimer()->start(10000);
    // The job thread waits for work.
    scoped.job.reParseFile();
    QTRY_VERIFY(scoped.job.jobReady.load());
    Moving = new LoggedMoving;
    cnc.reset();
    QCOMPARE(
        log.events(),
        (QStringList{"checker deleted", "writer deleted", "display list emptied",
                     "camera cleared, timer on", "camera deleted",
                     "popups deleted", "modbus deleted", "job thread ended",
                     "modal popup 32 deleted", "modal popup 16 deleted", "panel list emptied",
                     "coordinator deleted", "unit deleted", "3D view deleted", "report deleted",
                     "pendant stopped", "pendant deleted", "cut charts deleted"}));
    QVERIFY(!Moving);
    QVERIFY(!zelcnc);
    QVERIFY(scoped.job.exitRequested.load());
    QVERIFY(scoped.job.thread.isFinished());
    QVERIFY(QFileInfo::exists(rig.path("cnc-position.dat")));
}

void TstZelCNCShutdown::withoutTheirObjectsStepsDoNothing()
{
    ProfileRig rig;
    QVERIFY(!Moving);
    QVERIFY(!KJob);
    LogCapture log;
    {
        ZelCNC cnc;
        QCOMPARE(cnc.multidevCount(), 0);
        QVERIFY(!cnc.xhc());
    }
    QVERIFY(!Moving);
    QVERIFY(!KJob);
    QVERIFY(!zelcnc);
    QVERIFY(!log.contains("did not end"));
    // The job thread never started: nothing waits for it.
    ScopedJob scoped;
    {
        ZelCNC cnc;
    }
    QVERIFY(scoped.job.exitRequested.load());
    QVERIFY(!scoped.job.thread.isRunning());
    QVERIFY(!log.contains("did not end"));
}

// The core object that the job thread reaches during a re-parse: the parse holds the thread
// inside the first block's size until the gate opens.
static QSemaphore *s_gate = nullptr;
static std::atomic<bool> s_entered{false};
static QThread *s_guiThread = nullptr;

class GatedCore : public ZelCNC
{
public:
    int firstBlockSize() const override
    {
        if (QThread::currentThread() != s_guiThread && s_gate) {
            s_entered = true;
            s_gate->tryAcquire(1, 20000);
        }
        return ZelCNC::firstBlockSize();
    }
};

// The gate of GatedCore while it lives, and the program of `lines` lines in the profile
// folder that the job re-parses.
class HeldJobParse
{
public:
    HeldJobParse(QSemaphore *gate, const ProfileRig &rig, int lines)
        : program(rig.path("job.nc"))
    {
        s_gate = gate;
        s_entered = false;
        s_guiThread = QThread::currentThread();
        QByteArray text;
        for (int i = 0; i < lines; ++i)
            text += "G1 X" + QByteArray::number(i) + " Y1 F1000\n";
        written = writeTestFile(program, text);
    }
    ~HeldJobParse() { s_gate = nullptr; }
    // The re-parse begins; true once the job thread waits at the gate.
    bool start(ZelJob &job)
    {
        job.loadFileNow(program);
        job.reParseFile();
        return QTest::qWaitFor([] { return s_entered.load(); });
    }

    const QString program;
    bool written = false;
};

// The job thread is in the middle of a re-parse, which reads the core object, when the core
// object goes: the destructor waits until the thread has ended.
void TstZelCNCShutdown::jobThreadEndsBeforeTheCoreObject()
{
    ProfileRig rig;
    QSemaphore gate;
    EventLog steps;
    ScopedJob scoped;
    HeldJobParse held(&gate, rig, 200);
    QVERIFY(held.written);
    auto cnc = std::make_unique<GatedCore>();
    QVERIFY(held.start(scoped.job));
    std::thread releaser([&gate, &steps, &scoped] {
        // Once the destructor has asked the job thread to end (the parts of the object the
        // thread reads are gone or going by then) ...
        while (!scoped.job.exitRequested.load())
            QThread::yieldCurrentThread();
        // ... it must still be waiting 200 ms later: the time is what is measured.
        QThread::msleep(200);
        steps.add("released");
        gate.release();
    });
    cnc.reset();
    steps.add(scoped.job.thread.isRunning() ? "destroyed, job thread running"
                                            : "destroyed, job thread ended");
    releaser.join();
    QCOMPARE(steps.events(), (QStringList{"released", "destroyed, job thread ended"}));
}

// The program's own log: its message handler writing debug lines and warnings to a file, as
// options -D and -d set it up. The previous handler and filter come back afterwards.
class ProductionLog
{
public:
    explicit ProductionLog(const QString &path)
        : m_filter(FilterMode), m_previous(qInstallMessageHandler(NormDebugOutput5))
    {
        FilterMode = 3;
        m_open = openDebugFile(QFile::encodeName(path).constData());
    }
    ~ProductionLog()
    {
        closeDebugFile();
        qInstallMessageHandler(m_previous);
        FilterMode = m_filter;
    }
    bool isOpen() const { return m_open; }

private:
    unsigned char m_filter;
    QtMessageHandler m_previous;
    bool m_open = false;
};

// The job thread is held inside a call into the core object beyond the destructor's wait for
// it. The destructor's line about it reaches the program's log; the thread is let go as the
// line is written, and the destructor goes on once it has ended.
void TstZelCNCShutdown::exitLinesReachTheLog()
{
    ProfileRig rig;
    QSemaphore gate;
    ScopedJob scoped;
    HeldJobParse held(&gate, rig, 2);
    QVERIFY(held.written);
    const QString logFile = rig.path("debug.log");
    {
        ProductionLog production(logFile);
        QVERIFY(production.isOpen());
        LogCapture capture;
        const QString line = QStringLiteral("the job thread did not end within");
        capture.onLine = [&](const QString &text) {
            if (QThread::currentThread() != s_guiThread || !text.contains(line))
                return;
            gate.release();
            scoped.job.thread.wait(20000);
        };
        auto cnc = std::make_unique<GatedCore>();
        QVERIFY(held.start(scoped.job));
        cnc.reset();
        QVERIFY(capture.contains(line));
    }
    QVERIFY(scoped.job.thread.isFinished());
    const QByteArray written = readTestFile(logFile);
    QVERIFY2(written.contains("ZelCNC: the job thread did not end within 5000 ms"),
             written.right(2000).constData());
}

// A link writer stuck in its loop: it neither sees its stop request nor can it be cancelled,
// until the test lets it go.
class StuckWriter : public CWrite_Master
{
public:
    void run() override
    {
        pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
        running = true;
        started.release();
        gate.acquire();
    }
    QSemaphore started;
    QSemaphore gate;
};

// The link writer does not end at exit: the destructor waits for it with its bound, logs it
// and goes on; the writer and the reader it writes through are left to it.
void TstZelCNCShutdown::linkWriterThatNeverEndsIsLeft()
{
    ProfileRig rig;
    const QString logFile = rig.path("debug.log");
    const QString line = QStringLiteral("the link writer did not end within 5000 ms");
    StuckWriter *stuck = new StuckWriter;
    CRead_Master *reader = nullptr;
    {
        ProductionLog production(logFile);
        LogCapture capture;
        auto cnc = std::make_unique<ZelCNC>();
        Moving = new CMoving(CMoving::ModeUdp);
        Moving->CreateObjects();
        // The link is not configured: the coordinator's requests are not answered.
        FromCore.clear();
        delete Moving->master->writer;
        Moving->master->writer = stuck;
        reader = Moving->master->reader;
        stuck->link = reader;
        stuck->start();
        QVERIFY(stuck->started.tryAcquire(1, 20000));
        cnc.reset();
        QVERIFY(!Moving);
        QVERIFY(capture.contains(line));
    }
    QVERIFY(stuck->isRunning());
    QVERIFY(readTestFile(logFile).contains(line.toUtf8()));
    stuck->gate.release();
    QVERIFY(stuck->wait(20000));
    delete stuck;
    delete reader;
    FromCore.clear();
    ToCompiler.clear();
}

ZEL_TEST(TstZelCNCShutdown)
#include "tst_zelcnc_shutdown.moc"
