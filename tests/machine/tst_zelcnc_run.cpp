// The core object and its interpreter: made and stopped with it, started on the board's wait
// state, stopped by stopProgram, and the end of a simulation handled on the GUI thread.
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>
#include <motion/devdrive.h>
#include <motion/zelinterpreter.h>
#include <nc/zeljob.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>

namespace
{

const int BoardWaits = 3;

QCmdRec *line(double x0, double x1, int srcLine)
{
    QCmdRec *r = new QCmdRec(QCmdRec::CodeLine);
    r->start = ZelXPoint(x0, 0, 0);
    r->end = ZelXPoint(x1, 0, 0);
    r->axisMask = 0x1;
    r->srcLine = srcLine;
    r->state.absolute = 1;
    return r;
}

QVector<int> queuedCodes()
{
    QVector<int> out;
    while (cmd2core_t *r = ToCompiler.takeFirst()) {
        out << (r->num == C_node ? int(r->nodeHeader.nodeCode) : int(r->num));
        delete r;
    }
    return out;
}

// The main job for a test's scope.
class ScopedJob
{
public:
    ScopedJob() : m_previous(KJob) { KJob = &job; }
    ~ScopedJob() { KJob = m_previous; }
    ScopedJob(const ScopedJob &) = delete;
    ScopedJob &operator=(const ScopedJob &) = delete;

    ZelJob job{nullptr, false};

private:
    ZelJob *m_previous;
};

} // namespace

class TstZelCNCRun : public QObject
{
    Q_OBJECT

private slots:
    void init() { ToCompiler.clear(); }
    void cleanup() { ToCompiler.clear(); }
    void constructorMakesInterpreterAndPositionFeedback();
    void startInterpreterArmsTheRunTimer_data();
    void startInterpreterArmsTheRunTimer();
    void stopProgramStopsAWaitingInterpreter();
    void destructorStopsARunningInterpreter();
    void simulationEndStopsOnTheGuiThread();
    void startTimeResetRestartsTheStartClock();
};

void TstZelCNCRun::constructorMakesInterpreterAndPositionFeedback()
{
    {
        ZelCNC cnc;
        QVERIFY(cnc.interpreter());
        QCOMPARE(devdrive, cnc.devDrive());
        QCOMPARE(devdrive->code(), 8);
        QVERIFY(cnc.toolRadiusChanged());
        QVERIFY(!cnc.interpreterPaused());
    }
    QCOMPARE(devdrive, nullptr);
}

void TstZelCNCRun::startInterpreterArmsTheRunTimer_data()
{
    QTest::addColumn<bool>("multidev");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("interval");
    QTest::newRow("main board only") << false << 10 << 1;
    QTest::newRow("extra head-control boards") << true << 5 << 200;
}

void TstZelCNCRun::startInterpreterArmsTheRunTimer()
{
    QFETCH(bool, multidev);
    QFETCH(int, tries);
    QFETCH(int, interval);
    ZelCNC cnc;
    cnc.multidevEnabled = multidev;
    LogCapture log;
    cnc.startInterpreter(-1);
    ZelInterpreter *interpreter = cnc.interpreter();
    QCOMPARE(interpreter->runDirection, -1);
    QCOMPARE(interpreter->runTries, tries);
    QVERIFY(interpreter->runTimer.isActive());
    QCOMPARE(interpreter->runTimer.interval(), interval);
    // The board does not wait yet: the wait request is noted.
    QVERIFY(log.contains(QStringLiteral("(devdrive->code()!=CMD_WAIT) 8")));
    interpreter->runTimer.stop();
}

void TstZelCNCRun::stopProgramStopsAWaitingInterpreter()
{
    ScopedJob scoped;
    ZelCNC cnc;
    // A job still being read: the interpreter waits for it.
    scoped.job.jobReady = false;
    cnc.setToolRadiusChanged(false);
    cnc.devDrive()->setBoardState(BoardWaits);
    cnc.startInterpreter(1);
    QTRY_VERIFY(cnc.interpreter()->isRunning());
    cnc.stopProgram(5);
    QTRY_VERIFY(cnc.interpreter()->isFinished());
    QCOMPARE(cnc.lastStopReason(), 5);
    QVERIFY(queuedCodes().isEmpty());
    QCOMPARE(cnc.quickStopRequests(), 0);
}

void TstZelCNCRun::destructorStopsARunningInterpreter()
{
    ScopedJob scoped;
    scoped.job.jobReady = false;
    auto cnc = std::make_unique<ZelCNC>();
    cnc->setToolRadiusChanged(false);
    cnc->devDrive()->setBoardState(BoardWaits);
    cnc->startInterpreter(1);
    QTRY_VERIFY(cnc->interpreter()->isRunning());
    cnc.reset();
    QCOMPARE(zelcnc, nullptr);
    QCOMPARE(devdrive, nullptr);
}

void TstZelCNCRun::simulationEndStopsOnTheGuiThread()
{
    ScopedJob scoped;
    QVector<QCmdRec *> records = {line(0, 10, 1), line(10, 20, 2)};
    scoped.job.changeProgram(&records);
    qDeleteAll(records);
    ZelCNC cnc;
    cnc.setPlayerMode(7);
    cnc.setVariable(8012, 10);
    cnc.setVariable(5528, 2);
    cnc.devDrive()->setBoardState(BoardWaits);
    LogCapture log;
    cnc.startInterpreter(1);
    QTRY_COMPARE(cnc.lastStopReason(), 37);
    QTRY_VERIFY(cnc.interpreter()->isFinished());
    QCOMPARE(cnc.stopControlRequests(), 1);
    QCOMPARE(cnc.getFVariable(8012), 0.0);
    QTRY_COMPARE(cnc.getFVariable(5528), 0.0);
    // The stop waited for a thread that was ending, not for itself.
    QVERIFY(!log.contains(QStringLiteral("Interpreter thread was not terminated normally!")));
    QVERIFY(!log.contains(QStringLiteral("wait on itself")));
    // The first run after start-up parsed the job again for the tool radius.
    QVERIFY(log.contains(QStringLiteral("Tool Changed, RESET-TRC")));
    QVERIFY(!cnc.toolRadiusChanged());
    QVERIFY(cnc.runBegun());
    QCOMPARE(queuedCodes(), (QVector<int>{1, 255}));
}

void TstZelCNCRun::startTimeResetRestartsTheStartClock()
{
    ZelCNC cnc;
    QTRY_VERIFY(cnc.devDrive()->startElapsed() >= 200);
    cnc.startTimeReset();
    QVERIFY(cnc.devDrive()->startElapsed() < 200);
}

ZEL_TEST(TstZelCNCRun)
#include "tst_zelcnc_run.moc"
