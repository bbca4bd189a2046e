// The core object and its interpreter: made and stopped with it, started on the board's wait
// state, stopped by stopProgram, and the end of a simulation handled on the GUI thread. Run
// control: the refusals and the order of a start, the work status of a stop, the board stops,
// the job-start timeout and the stop point a run leaves.
#include <support/corethreads.h>
#include "quietcutcharts.h"
#include "quietdialogs.h"
#include "quietsupplylink.h"
#include "scopedjob.h"

#include <core/qcmdrec.h>
#include <core/textformat.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelreportbase.h>
#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>
#include <motion/devdrive.h>
#include <motion/zelinterpreter.h>
#include <nc/zeljob.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QPointF>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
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

// The job's records become `records`, which are deleted.
void setRecords(ZelJob &job, QVector<QCmdRec *> records)
{
    job.changeProgram(&records);
    qDeleteAll(records);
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

// A core object that keeps the core commands it hands to the coordinator, in order with its
// work status changes: "abort" for the stream abort (0x6006), "0x88" for a main-board control
// code, "status 1" for a work status; any other record as its code and length.
class RecordingCNC : public ZelCNC
{
public:
    ~RecordingCNC() override { stopCoreThreads(*this); }

    QStringList events;
    // The records as they went out: length, type, code and the data bytes used.
    QList<QByteArray> raw;

    void setWorkStatus(int status) override
    {
        events << QStringLiteral("status %1").arg(status);
        ZelCNC::setWorkStatus(status);
    }
    void clearRecords()
    {
        events.clear();
        raw.clear();
    }
    bool directRun(QStringList *lines) override
    {
        events << QStringLiteral("directRun ") + lines->join(QLatin1Char(';'));
        return true;
    }
    // The profile's back-to-path macro, M990, unless a test takes it away.
    QStringList macroText(char letter, int number) const override
    {
        if (letter == 'M' && number == 990 && hasBackToPath)
            return QStringList{QStringLiteral("G0 X0")};
        return ZelCNC::macroText(letter, number);
    }
    bool hasBackToPath = true;

protected:
    void passToCoordinator(cmd2core_t *cmd) override
    {
        const std::unique_ptr<cmd2core_t> record(cmd);
        // The main loop's link poll is no part of run control.
        if (record->num == C_poll)
            return;
        raw << QByteArray(reinterpret_cast<const char *>(record.get()), record->length + 4);
        if (record->type == RecordCore && record->num == C_abort_stream && record->length == 6)
            events << QStringLiteral("abort");
        else if (record->type == RecordCore && record->num == C_device_cmd &&
                 record->length == 9 && record->data[0] == 2 && record->data[1] == 0 &&
                 record->data[2] == 0 && record->data[4] == 0)
            events << QString::asprintf("0x%02X", record->data[3]);
        else if (record->type == RecordCore && record->num == C_device_cmd && record->length == 9 &&
                 record->data[0] == 2 && record->data[2] == 47)
            events << QString::asprintf("pause %d %d", record->data[3], record->data[4]);
        else
            events << QString::asprintf("%04x/%d", record->num, record->length);
    }
};

// What the screens, the statistics report and the power supply were told, oldest first.
QStringList neighbourEvents;

class RunDialogs : public QuietDialogs
{
public:
    void askConfirmation(const QString &text, int, int, int,
                         std::function<void()> accepted) override
    {
        neighbourEvents << QStringLiteral("ask ") + text;
        lastAccepted = std::move(accepted);
    }
    void showRunWidgets(bool running) override
    {
        neighbourEvents << (running ? QStringLiteral("run widgets")
                                    : QStringLiteral("idle widgets"));
    }
    bool hasWorkScreen() const override { return workScreen; }
    void hideJobProgress() override { neighbourEvents << QStringLiteral("hide progress"); }

    bool workScreen = false;
    std::function<void()> lastAccepted;
};

class RunReport : public ZelReportBase
{
public:
    void cuttingEvent(int) override {}
    void programStarted(const QString &job) override
    {
        neighbourEvents << QStringLiteral("started ") + job;
    }
    void programStopped() override { neighbourEvents << QStringLiteral("report stopped"); }
};

class RunSupply : public QuietSupplyLink
{
public:
    void sendCutprocess(const CCutprocessData &record) override
    {
        neighbourEvents << QStringLiteral("cut process ") + record.plasmaShieldGases;
    }
};

// Installs the recording screens, report and power supply while it lives; made before the
// core object, which makes its report and power-supply link through the factories.
class RunNeighbours
{
public:
    RunNeighbours()
    {
        neighbourEvents.clear();
        ZelHelperFactories factories;
        factories.report = [](ZelCNC *) { return new RunReport; };
        factories.hyperthermCom = [](ZelCNC *) { return new RunSupply; };
        factories.cutcharts = [](ZelCNC *) { return new QuietCutcharts; };
        m_factories = setZelHelperFactories(factories);
        ZelGuiNeighbours neighbours;
        neighbours.dialogs = &dialogs;
        m_neighbours = setZelGuiNeighbours(neighbours);
    }
    ~RunNeighbours()
    {
        setZelGuiNeighbours(m_neighbours);
        setZelHelperFactories(m_factories);
    }
    RunDialogs dialogs;

private:
    ZelHelperFactories m_factories;
    ZelGuiNeighbours m_neighbours;
};

} // namespace

class TstZelCNCRun : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ToCompiler.clear();
        FromCore.clear();
    }
    void cleanup()
    {
        ToCompiler.clear();
        FromCore.clear();
    }
    void constructorMakesInterpreterAndPositionFeedback();
    void startInterpreterArmsTheRunTimer_data();
    void startInterpreterArmsTheRunTimer();
    void stopProgramStopsAWaitingInterpreter();
    void destructorStopsARunningInterpreter();
    void simulationEndStopsOnTheGuiThread();
    void startTimeResetRestartsTheStartClock();

    // Run control.
    void goProgramRefusesWhileBusy_data();
    void goProgramRefusesWhileBusy();
    void goProgramRefusesAJobWithAParseFault();
    void goProgramStartsInOrder_data();
    void goProgramStartsInOrder();
    void goProgramOnAWaitingBoardStartsTheInterpreter();
    void goProgramRefusesAnUnknownMode();
    void failedHandshakeReturnsToIdle();
    void coreCommandLayout();
    void stopProgramMovesTheWorkStatus_data();
    void stopProgramMovesTheWorkStatus();
    void stopInMoveProgramPointModeOnlyLeavesIt();
    void stopCancelsAStartWaitingForTheBoard();
    void stopFromAnotherThreadRunsOnTheGuiThread();
    void quickStopProgram_data();
    void quickStopProgram();
    void stopControlSendsTheBoardStop_data();
    void stopControlSendsTheBoardStop();
    void jobStartTimeout_data();
    void jobStartTimeout();
    void jobStartTimeoutStopsAStartTheBoardNeverTakes();
    void saveCurrentPointStoresTheStopPoint();
    void saveCurrentPointWithHoldWaitsForThePlc();
    void everyJobEndLogsTheHardLimits();
    void saveCurrentPointBeforeAnyProgressStoresNothing();
    void saveCurrentPointClearsTheScheduledRewind();
    void jobRunToItsEnd_data();
    void jobRunToItsEnd();

    // The operator's actions and the neighbours of a run.
    void playerPlayCountsAndSteps_data();
    void playerPlayCountsAndSteps();
    void backToPathRunsM990WhateverTheState();
    void backToPathWithoutItsMacroSaysSo();
    void playOnAPausedBoardLetsItGoOn_data();
    void playOnAPausedBoardLetsItGoOn();
    void playerPauseOnlyWhileRunning_data();
    void playerPauseOnlyWhileRunning();
    void playerSimulateStopStopsTwice();
    void stopArmsTheLimitsControl();
    void slotProgramStopSendsItsStop_data();
    void slotProgramStopSendsItsStop();
    void playerAlarmStops();
    void confirmationsRunTheirAction();
    void runWidgetsAreToldOncePerChange();
    void workStatusHoldsOnlyItsValues();
    void startTellsTheReportAndThePowerSupply();
    void runEndReportsLongRuns_data();
    void runEndReportsLongRuns();
    void rewindRunsOnceAfterTheEnd();
    void playerActionsFromAnotherThreadRunOnTheGuiThread();
    void startHandlerParsesItsLines();
    void startHandlerRecordsGoWithTheCoreObject();
    void firstProgressLineClearsTheNoProgressFlag();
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
    LogCapture log;
    cnc.startInterpreter(1);
    QTRY_VERIFY(cnc.interpreter()->isRunning());
    cnc.stopProgram(5);
    QTRY_VERIFY(cnc.interpreter()->isFinished());
    QCOMPARE(cnc.lastStopReason(), 5);
    QVERIFY(queuedCodes().isEmpty());
    QVERIFY(!log.contains(QStringLiteral("ZelCNC::quickStopProgram")));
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
    setRecords(scoped.job, {line(0, 10, 1), line(10, 20, 2)});
    RecordingCNC cnc;
    cnc.setPlayerMode(7);
    cnc.setVariable(8012, 10);
    cnc.setVariable(5528, 2);
    cnc.devDrive()->setBoardState(BoardWaits);
    LogCapture log;
    cnc.startInterpreter(1);
    QTRY_COMPARE(cnc.lastStopReason(), 37);
    QTRY_VERIFY(cnc.interpreter()->isFinished());
    // The board stop of the simulation end, the abort of the idle stop.
    QCOMPARE(cnc.events.count(QStringLiteral("0x3D")), 1);
    QCOMPARE(cnc.events.count(QStringLiteral("abort")), 1);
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

void TstZelCNCRun::goProgramRefusesWhileBusy_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("starting") << 1;
    QTest::newRow("running") << 2;
    QTest::newRow("stopping") << 3;
    QTest::newRow("waiting for the PLC") << 4;
}

void TstZelCNCRun::goProgramRefusesWhileBusy()
{
    QFETCH(int, status);
    ScopedJob scoped;
    RecordingCNC cnc;
    // An earlier start was accepted (a single step, handed on): the busy start leaves the
    // flag as it was.
    QStringList job = {"G90 G0 X10 Y10", "G1 X20", "M30"};
    scoped.job.loadStringList(job);
    cnc.goProgram(5);
    QVERIFY(cnc.startAccepted());
    QTRY_VERIFY(scoped.job.jReady());
    cnc.interpreter()->stepTimer.stop();
    cnc.setWorkStatus(status);
    cnc.clearRecords();
    MessageCollector messages;
    cnc.goProgram(0);
    QVERIFY(cnc.startAccepted());
    QCOMPARE(cnc.events, QStringList());
    QCOMPARE(cnc.workStatus(), status);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Controller is busy. Start program is blocked.")});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(!cnc.interpreter()->runTimer.isActive());
}

void TstZelCNCRun::goProgramRefusesAJobWithAParseFault()
{
    ScopedJob scoped;
    RecordingCNC cnc;
    QStringList good = {"G90 G0 X10 Y10", "G1 X20", "M30"};
    scoped.job.loadStringList(good);
    // A start that is handed on (a single step) is accepted.
    cnc.goProgram(5);
    QVERIFY(cnc.startAccepted());
    // The step parses the job afresh on the job's thread and waits for the board; the test
    // goes on once the parse is done, without the step.
    QTRY_VERIFY(scoped.job.jReady());
    cnc.interpreter()->stepTimer.stop();
    cnc.setWorkStatus(0);

    // G52 with axis words ends the parse on a fault.
    QStringList bad = {"G90 G0 X10 Y10", "G52 X100 Y50", "G0 X20", "M30"};
    scoped.job.loadStringList(bad);
    QCmdRec record;
    int number = 0;
    scoped.job.getCmd(&record, 3, number);
    QCOMPARE(scoped.job.parseError(), int(CProgram::UnknownGCode));
    cnc.clearRecords();
    MessageCollector messages;
    cnc.goProgram(0);
    QCOMPARE(cnc.events, QStringList());
    QCOMPARE(cnc.workStatus(), 0);
    QVERIFY(!cnc.startAccepted());
    QVERIFY(!cnc.interpreter()->runTimer.isActive());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(messages.texts().first().startsWith(QStringLiteral("Cannot start.")));
}

void TstZelCNCRun::goProgramStartsInOrder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("simulation");
    QTest::addColumn<int>("runFlags");
    QTest::addColumn<bool>("edgeStart");
    QTest::newRow("play") << 0 << 1 << 0.0 << 0 << false;
    QTest::newRow("play backward") << 2 << -1 << 0.0 << 0 << false;
    QTest::newRow("simulate forward") << 7 << 1 << 2.0 << 0x6 << true;
    QTest::newRow("simulate backward") << 8 << -1 << 3.0 << 0xA << true;
}

void TstZelCNCRun::goProgramStartsInOrder()
{
    QFETCH(int, mode);
    QFETCH(int, direction);
    QFETCH(double, simulation);
    QFETCH(int, runFlags);
    QFETCH(bool, edgeStart);
    ScopedJob scoped;
    QStringList program = {"G90 G0 X10 Y10", "G1 X20", "M30"};
    scoped.job.loadStringList(program);
    RecordingCNC cnc;
    MessageCollector messages;
    cnc.goProgram(mode);
    // The stream abort and 0x88 before the start, then status 1, then the wait request of
    // the interpreter's start: the board is not waiting (code 8).
    QCOMPARE(cnc.events, (QStringList{"abort", "0x88", "status 1", "0x40"}));
    QVERIFY(cnc.startAccepted());
    QCOMPARE(cnc.playerMode(), mode);
    QCOMPARE(cnc.getFVariable(8200), double(direction));
    QCOMPARE(cnc.getFVariable(6065), 1.0);
    QCOMPARE(cnc.getFVariable(5528), simulation);
    QCOMPARE(cnc.runFlags(), runFlags);
    // The feed computations see a simulation run.
    QCOMPARE(cnc.simulationRun(), (runFlags & 2) != 0);
    QCOMPARE(cnc.edgeStart(), edgeStart);
    QCOMPARE(cnc.interpreter()->runDirection, direction);
    QCOMPARE(cnc.interpreter()->runTries, 10);
    QVERIFY(cnc.interpreter()->runTimer.isActive());
    QCOMPARE(cnc.interpreter()->runTimer.interval(), 1);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Run NC-program..")});
    QCOMPARE(messages.messages().first().level, 0);
    cnc.stopProgram(5);
}

void TstZelCNCRun::goProgramOnAWaitingBoardStartsTheInterpreter()
{
    ScopedJob scoped;
    // A job still being read: the interpreter waits for it.
    scoped.job.jobReady = false;
    RecordingCNC cnc;
    cnc.setToolRadiusChanged(false);
    cnc.devDrive()->setBoardState(BoardWaits);
    cnc.goProgram(0);
    // No wait request: the board waits already.
    QCOMPARE(cnc.events, (QStringList{"abort", "0x88", "status 1"}));
    QTRY_VERIFY(cnc.interpreter()->isRunning());
    QCOMPARE(cnc.workStatus(), 1);
    cnc.stopProgram(5);
    QTRY_VERIFY(cnc.interpreter()->isFinished());
    QCOMPARE(cnc.workStatus(), 0);
}

void TstZelCNCRun::goProgramRefusesAnUnknownMode()
{
    RecordingCNC cnc;
    MessageCollector messages;
    cnc.goProgram(4);
    QCOMPARE(cnc.events, (QStringList{"abort", "0x88", "status 1", "status 0", "abort"}));
    QVERIFY(!cnc.startAccepted());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Cannot start. Unknown Player mode.")});
    QCOMPARE(messages.messages().first().level, 1);
}

void TstZelCNCRun::failedHandshakeReturnsToIdle()
{
    ScopedJob scoped;
    QStringList program = {"G90 G0 X10", "M30"};
    scoped.job.loadStringList(program);
    RecordingCNC cnc;
    LogCapture log;
    MessageCollector messages;
    cnc.goProgram(2);
    QVERIFY(cnc.startAccepted());
    QCOMPARE(cnc.getFVariable(6065), 1.0);
    cnc.clearRecords();
    messages.clear();
    // Ten tries at 1 ms without the board's wait state: the start is refused aloud and stopped
    // as a stop does it: back to idle, the stream aborted, the program no longer running, the
    // interpreter never started. (A stop this early in the core object's life sends no board
    // stop; a later one sends 0x3B.)
    QTRY_COMPARE(cnc.workStatus(), 0);
    QCOMPARE(cnc.events.mid(0, 2), (QStringList{"status 0", "abort"}));
    QVERIFY2(cnc.events.size() == 2 || cnc.events.mid(2) == QStringList{"0x3B"},
             qPrintable(cnc.events.join(QLatin1Char(' '))));
    QVERIFY(log.contains(QStringLiteral("(*1*)(--TryCountInterpreterStep<0)")));
    QVERIFY(!cnc.interpreter()->runTimer.isActive());
    QVERIFY(!cnc.interpreter()->isRunning());
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Cannot start. The controller did not accept the start.")});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(!cnc.startAccepted());
    QCOMPARE(cnc.getFVariable(6065), 0.0);
    QCOMPARE(cnc.getFVariable(8200), 0.0);
}

void TstZelCNCRun::coreCommandLayout()
{
    RecordingCNC cnc;
    cnc.beforeTheStart();
    QCOMPARE(cnc.raw.size(), 2);
    // Length 6, type 0x9300, code 0x6006, two zero data bytes.
    QCOMPARE(cnc.raw[0], QByteArray::fromHex("06000000" "0093" "0660" "0000"));
    // Length 9, type 0x9300, code 0x6003; main board 2, value 0, command 0, payload 0x88, 0.
    QCOMPARE(cnc.raw[1], QByteArray::fromHex("09000000" "0093" "0360" "020000" "8800"));
}

void TstZelCNCRun::stopProgramMovesTheWorkStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("boardStop");
    QTest::newRow("idle") << 0 << 0 << QStringList{"abort"} << "0x3B";
    QTest::newRow("starting") << 1 << 0 << QStringList{"status 0", "abort"} << "0x3B";
    QTest::newRow("running") << 2 << 3 << QStringList{"status 3"} << "0xAB";
    QTest::newRow("stopping") << 3 << 3 << QStringList() << "0xAB";
    QTest::newRow("waiting for the PLC") << 4 << 4 << QStringList() << "0xAB";
}

void TstZelCNCRun::stopProgramMovesTheWorkStatus()
{
    QFETCH(int, status);
    QFETCH(int, after);
    QFETCH(QStringList, changes);
    QFETCH(QString, boardStop);
    for (const bool early : {true, false}) {
        RecordingCNC cnc;
        // Early: a creation clock that has not yet run 200 ms, however slow the machine is.
        cnc.moveCreationClockBack(early ? -60000 : 201);
        cnc.setVariable(8200, 1);
        cnc.setVariable(6065, 1);
        cnc.setWorkStatus(status);
        cnc.clearRecords();
        cnc.stopProgram(5);
        QCOMPARE(cnc.workStatus(), after);
        QCOMPARE(cnc.events, early ? changes : changes + QStringList{boardStop});
        QCOMPARE(cnc.getFVariable(8200), 0.0);
        QCOMPARE(cnc.getFVariable(6065), 0.0);
        QCOMPARE(cnc.lastStopReason(), 5);
    }
}

void TstZelCNCRun::stopInMoveProgramPointModeOnlyLeavesIt()
{
    RecordingCNC cnc;
    cnc.moveCreationClockBack(1000);
    cnc.setWorkStatus(2);
    cnc.setRunFlags(0x3);
    cnc.clearRecords();
    MessageCollector messages;
    cnc.stopProgram(5);
    QCOMPARE(cnc.events, QStringList());
    QCOMPARE(cnc.workStatus(), 2);
    QCOMPARE(cnc.runFlags(), 0x2);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Exit from \"Move program point\" mode")});
    QCOMPARE(messages.messages().first().level, 0);
}

void TstZelCNCRun::stopCancelsAStartWaitingForTheBoard()
{
    ScopedJob scoped;
    scoped.job.jobReady = false;
    RecordingCNC cnc;
    // Extra head-control boards: five tries of 200 ms for the board's wait state.
    cnc.multidevEnabled = true;
    cnc.goProgram(2);
    QVERIFY(cnc.interpreter()->runTimer.isActive());
    cnc.stopProgram(5);
    QCOMPARE(cnc.workStatus(), 0);
    // The start timer is what starts the interpreter once the board waits: a board that
    // waits after the stop must not start the job the operator stopped.
    QVERIFY(!cnc.interpreter()->runTimer.isActive());
    QVERIFY(!cnc.interpreter()->isRunning());
}

void TstZelCNCRun::stopFromAnotherThreadRunsOnTheGuiThread()
{
    RecordingCNC cnc;
    cnc.moveCreationClockBack(1000);
    cnc.setWorkStatus(2);
    cnc.clearRecords();
    std::unique_ptr<QThread> job(QThread::create([&cnc] { cnc.stopProgram(50); }));
    job->start();
    QVERIFY(job->wait(5000));
    // Nothing happened on the job thread.
    QCOMPARE(cnc.stopRequests(), 0);
    QCOMPARE(cnc.workStatus(), 2);
    QTRY_COMPARE(cnc.lastStopReason(), 50);
    QCOMPARE(cnc.workStatus(), 3);
    QCOMPARE(cnc.events, (QStringList{"status 3", "0xAB"}));
}

void TstZelCNCRun::quickStopProgram_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("idle") << 0 << 0 << QStringList();
    QTest::newRow("starting") << 1 << 0 << QStringList{"status 0", "abort"};
    QTest::newRow("running") << 2 << 3 << QStringList{"status 3"};
    QTest::newRow("stopping") << 3 << 3 << QStringList();
    QTest::newRow("waiting for the PLC") << 4 << 4 << QStringList();
}

void TstZelCNCRun::quickStopProgram()
{
    QFETCH(int, status);
    QFETCH(int, after);
    QFETCH(QStringList, events);
    RecordingCNC cnc;
    cnc.moveCreationClockBack(1000);
    cnc.setWorkStatus(status);
    cnc.clearRecords();
    cnc.quickStopProgram();
    QCOMPARE(cnc.workStatus(), after);
    // No board stop.
    QCOMPARE(cnc.events, events);
}

void TstZelCNCRun::stopControlSendsTheBoardStop_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::newRow("idle") << 0 << "0x3D";
    QTest::newRow("starting") << 1 << "0x3D";
    QTest::newRow("running") << 2 << "0x3D";
    QTest::newRow("stopping") << 3 << "0xAB";
    QTest::newRow("waiting for the PLC") << 4 << "0x3D";
}

void TstZelCNCRun::stopControlSendsTheBoardStop()
{
    QFETCH(int, status);
    QFETCH(QString, code);
    RecordingCNC cnc;
    cnc.setWorkStatus(status);
    cnc.clearRecords();
    cnc.stopControl();
    QCOMPARE(cnc.events, QStringList{code});
    QCOMPARE(cnc.workStatus(), status);
}

void TstZelCNCRun::jobStartTimeout_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("tenths");
    QTest::newRow("no item") << false << 0.0 << 30;
    QTest::newRow("5 means 30") << true << 5.0 << 30;
    QTest::newRow("0 means 15") << true << 0.0 << 15;
    QTest::newRow("14 means 15") << true << 14.0 << 15;
    QTest::newRow("15") << true << 15.0 << 15;
    QTest::newRow("300") << true << 300.0 << 300;
}

void TstZelCNCRun::jobStartTimeout()
{
    QFETCH(bool, present);
    QFETCH(double, value);
    QFETCH(int, tenths);
    ZelCNC cnc;
    if (present)
        cnc.addItem(QStringLiteral("cnc-job-started-timeout"), value);
    QCOMPARE(cnc.jobStartTimeout(), tenths);
}

void TstZelCNCRun::jobStartTimeoutStopsAStartTheBoardNeverTakes()
{
    RecordingCNC cnc;
    cnc.moveCreationClockBack(1000);
    cnc.addItem(QStringLiteral("cnc-job-started-timeout"), 20.0);
    DevDrive *drive = cnc.devDrive();
    drive->runKind = 2;
    cnc.setWorkStatus(1);
    drive->refreshStartTime();
    cnc.clearRecords();
    // The board has read nothing: within 2 s the start goes on.
    drive->checkStopped(0, 0, 0);
    QCOMPARE(cnc.workStatus(), 1);
    QCOMPARE(cnc.events, QStringList());
    drive->moveStartClockBack(2001);
    drive->checkStopped(0, 0, 0);
    QCOMPARE(cnc.lastStopReason(), 27);
    QCOMPARE(cnc.workStatus(), 0);
    QCOMPARE(cnc.events, (QStringList{"status 0", "abort", "0x3B"}));
}

void TstZelCNCRun::saveCurrentPointStoresTheStopPoint()
{
    ScopedJob scoped;
    setRecords(scoped.job, {line(0, 10, 4), line(10, 20, 7)});
    RecordingCNC cnc;
    // B is not configured; u and v are mapped as a2 and b2.
    cnc.configuredAxesMask = 0x1ff & ~0x10;
    cnc.axis_mapping[6] = 6;
    cnc.axis_mapping[7] = 7;
    ZelXPoint work(20, 1.5, -2);
    work.a = M_PI / 2;
    work.b = 0.3;
    work.c = M_PI;
    work.u = M_PI / 4;
    work.v = -M_PI / 6;
    cnc.devDrive()->setWorkPosition(work);
    cnc.setCurrentNC(1);
    cnc.setWorkStatus(2);
    cnc.clearRecords();
    QSignalSpy changed(&cnc, &ZelCNC::programStopChanged);
    cnc.saveCurrentPoint(1, false);
    // Rotary axes (a, b, c, u, v by that mapping) in degrees.
    const double expected[8] = {20, 1.5, -2, 90, 0, 180, 45, -30};
    for (int axis = 0; axis < 8; ++axis)
        QCOMPARE(cnc.getFVariable(5461 + axis), expected[axis]);
    QCOMPARE(cnc.getFVariable(5460), 1.0);
    QCOMPARE(cnc.getFVariable(5480), 7.0);
    QVERIFY(changed.count() >= 1);
    QCOMPARE(cnc.workStatus(), 0);
    QCOMPARE(cnc.events, (QStringList{"status 0", "abort"}));
    const ZelXPoint stop = cnc.programStop();
    QCOMPARE(stop.x, 20.0);
    QCOMPARE(stop.a, 90.0);
    QCOMPARE(stop.c, 180.0);
    QCOMPARE(stop.u, 0.0);
    QCOMPARE(stop.v, 0.0);
    QCOMPARE(stop.w, 0.0);

    // A record the job does not hold: line -1.
    cnc.setCurrentNC(5);
    cnc.saveCurrentPoint(1, false);
    QCOMPARE(cnc.getFVariable(5460), 5.0);
    QCOMPARE(cnc.getFVariable(5480), -1.0);
}

void TstZelCNCRun::saveCurrentPointWithHoldWaitsForThePlc()
{
    ScopedJob scoped;
    setRecords(scoped.job, {line(0, 10, 4), line(10, 20, 7)});
    RecordingCNC cnc;
    cnc.devDrive()->setWorkPosition(ZelXPoint(12, 3, 0));
    cnc.setCurrentNC(1);
    cnc.setWorkStatus(3);
    cnc.clearRecords();
    cnc.saveCurrentPoint(2, true);
    QCOMPARE(cnc.workStatus(), 4);
    QCOMPARE(cnc.events, QStringList{"status 4"});
    QCOMPARE(cnc.getFVariable(5461), 12.0);
    QCOMPARE(cnc.getFVariable(5462), 3.0);
    QCOMPARE(cnc.getFVariable(5480), 7.0);
}

// A program or a board message may switch the hard limits off (G5521): the end of every job,
// the status back to 0 from any other, says in the debug log whether they were off.
void TstZelCNCRun::everyJobEndLogsTheHardLimits()
{
    const QString on = QStringLiteral("ZelCNC: the job has ended; the hard limits are on");
    const QString off = QStringLiteral("ZelCNC: the job has ended; the hard limits are off (G5521)");
    RecordingCNC cnc;
    LogCapture log;
    cnc.setWorkStatus(2);
    cnc.saveCurrentPoint(1, false);
    QCOMPARE(log.count(on), 1);
    QCOMPARE(log.count("the job has ended"), 1);

    // Switched off by the program: a start that goes back to idle is a job that ended too.
    cnc.setVariable(5521, 1);
    cnc.setWorkStatus(1);
    cnc.setWorkStatus(0);
    QCOMPARE(log.count(off), 1);

    // A stop that waits for the board's PLC procedure ends when the status is 0.
    cnc.setWorkStatus(3);
    cnc.saveCurrentPoint(2, true);
    QCOMPARE(cnc.workStatus(), 4);
    QCOMPARE(log.count(off), 1);
    cnc.setWorkStatus(0);
    QCOMPARE(log.count(off), 2);

    // Idle to idle is no job.
    cnc.setWorkStatus(0);
    cnc.stopProgram(1);
    QCOMPARE(log.count("the job has ended"), 3);
}

void TstZelCNCRun::saveCurrentPointBeforeAnyProgressStoresNothing()
{
    ScopedJob scoped;
    setRecords(scoped.job, {line(0, 10, 4), line(10, 20, 7)});
    RecordingCNC cnc;
    // A configured board: its progress records count.
    cnc.setNotConfigured(false);
    cnc.devDrive()->setWorkPosition(ZelXPoint(12, 3, 0));
    cnc.setVariable(5461, -99);
    cnc.startInterpreter(1);
    cnc.interpreter()->runTimer.stop();
    cnc.setWorkStatus(2);
    // No progress record of this run yet.
    cnc.saveCurrentPoint(1, false);
    QCOMPARE(cnc.getFVariable(5461), -99.0);
    QCOMPARE(cnc.workStatus(), 0);

    FromCore.append(cmd2core_t::newProgress(1, 7, false), false);
    cnc.checkFifo();
    cnc.setWorkStatus(2);
    cnc.saveCurrentPoint(1, false);
    QCOMPARE(cnc.getFVariable(5461), 12.0);
    QCOMPARE(cnc.getFVariable(5460), 1.0);
    QCOMPARE(cnc.getFVariable(5480), 7.0);
}

void TstZelCNCRun::saveCurrentPointClearsTheScheduledRewind()
{
    RecordingCNC cnc;
    cnc.setVariable(5526, 1);
    cnc.setWorkStatus(2);
    cnc.saveCurrentPoint(1, false);
    QCOMPARE(cnc.getFVariable(5526), 0.0);
    QCOMPARE(cnc.workStatus(), 0);
}

// The index of the job's record that ends the program with `code` (2002 M2, 2030 M30).
static int endRecord(ZelJob &job, long code)
{
    for (int n = 0; n < 16; ++n) {
        QCmdRec record;
        int number = 0;
        if (!job.getCmd(&record, n, number))
            break;
        if (record.code == QCmdRec::CodeTechnology && std::lround(record.techCode) == code)
            return n;
    }
    return -1;
}

void TstZelCNCRun::jobRunToItsEnd_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("pointerBefore");
    QTest::addColumn<bool>("rewound");
    // The pointer of a finished job on its last move (-1) or on the end itself (0).
    QTest::newRow("M30, pointer on the last move") << "M30" << -1 << true;
    QTest::newRow("M30, pointer on M30") << "M30" << 0 << true;
    QTest::newRow("M2, pointer on M2") << "M2" << 0 << false;
}

// A job run to its end: M30 is the end and the rewind, so the pointer is at the job's start
// half a second after the end and Start runs it again; after M2 the job stays at its end, and
// Start says why it does not run it (level 1) instead of ending at once without a word.
void TstZelCNCRun::jobRunToItsEnd()
{
    QFETCH(QString, end);
    QFETCH(int, pointerBefore);
    QFETCH(bool, rewound);
    ScopedJob scoped;
    RecordingCNC cnc;
    QStringList program = {"G90 G0 X10 Y10", "G1 X20", end};
    scoped.job.loadStringList(program);
    QTRY_VERIFY(scoped.job.jReady());
    const int last = endRecord(scoped.job, end == QLatin1String("M30") ? 2030 : 2002);
    QVERIFY(last > 0);
    cnc.setPlayerMode(0);
    cnc.setWorkStatus(2);
    cnc.setCurrentNC(last + pointerBefore);
    cnc.saveCurrentPoint(1, false);
    QCOMPARE(cnc.workStatus(), 0);
    if (rewound) {
        QTRY_COMPARE(cnc.currentRecord(), 0);
        return;
    }
    // Nothing rewinds it. Time itself is what this checks: the 500 ms rewind of a job ended by
    // M30 would have run by now.
    QTest::qWait(700);
    QCOMPARE(cnc.currentRecord(), last);
    cnc.clearRecords();
    MessageCollector messages;
    cnc.goProgram(0);
    QVERIFY(!cnc.startAccepted());
    QCOMPARE(cnc.workStatus(), 0);
    QVERIFY(!cnc.interpreter()->runTimer.isActive());
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Cannot run. The job has ended with M2: open it again to "
                                        "run it from its start.")});
    QCOMPARE(messages.messages().first().level, 1);
}

void TstZelCNCRun::playerPlayCountsAndSteps_data()
{
    QTest::addColumn<double>("singleStep");
    QTest::addColumn<int>("mode");
    QTest::newRow("play") << 0.0 << 0;
    QTest::newRow("single-step switch on") << 1.0 << 5;
}

void TstZelCNCRun::playerPlayCountsAndSteps()
{
    QFETCH(double, singleStep);
    QFETCH(int, mode);
    ScopedJob scoped;
    QStringList program = {"G90 G0 X10 Y10", "G1 X20", "M30"};
    scoped.job.loadStringList(program);
    RecordingCNC cnc;
    cnc.setVariable(8010, 4);
    cnc.setVariable(5720, singleStep);
    cnc.playerPlay();
    QCOMPARE(cnc.getFVariable(8010), 5.0);
    QVERIFY(cnc.startAccepted());
    QCOMPARE(cnc.playerMode(), mode);
    // A play arms the job's start; a step is built by the interpreter at once, forward.
    QCOMPARE(cnc.interpreter()->runTimer.isActive(), mode == 0);
    QCOMPARE(cnc.interpreter()->runDirection, 1);
    cnc.stopProgram(5);
}

void TstZelCNCRun::backToPathRunsM990WhateverTheState()
{
    RecordingCNC cnc;
    MessageCollector messages;
    cnc.setWorkStatus(2);
    cnc.clearRecords();
    cnc.playerBackToPath();
    QCOMPARE(cnc.events, QStringList{QStringLiteral("directRun M990")});
    QVERIFY(cnc.startAccepted());
    QCOMPARE(cnc.workStatus(), 2);
    QCOMPARE(messages.texts(), QStringList());
}

void TstZelCNCRun::backToPathWithoutItsMacroSaysSo()
{
    RecordingCNC cnc;
    cnc.hasBackToPath = false;
    MessageCollector messages;
    cnc.clearRecords();
    cnc.playerBackToPath();
    QCOMPARE(cnc.events, QStringList());
    QVERIFY(!cnc.startAccepted());
    QCOMPARE(cnc.workStatus(), 0);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Cannot move back to path: the macro M990 is missing.")});
    QCOMPARE(messages.messages().first().level, 1);
}

void TstZelCNCRun::playOnAPausedBoardLetsItGoOn_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("boardState");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("messages");
    const QStringList busy{QStringLiteral("Controller is busy. Start program is blocked.")};
    // Play on a held path sends the pause command once more, which lets the board go on.
    QTest::newRow("play, paused") << 0 << 22 << QStringList{"pause 0 0"} << QStringList();
    QTest::newRow("play, running") << 0 << 18 << QStringList() << busy;
    QTest::newRow("step, paused") << 5 << 22 << QStringList() << busy;
}

void TstZelCNCRun::playOnAPausedBoardLetsItGoOn()
{
    QFETCH(int, mode);
    QFETCH(int, boardState);
    QFETCH(QStringList, events);
    QFETCH(QStringList, messages);
    RecordingCNC cnc;
    cnc.setWorkStatus(2);
    cnc.setVariable(6060, boardState);
    cnc.clearRecords();
    MessageCollector collected;
    cnc.goProgram(mode);
    QCOMPARE(cnc.events, events);
    QCOMPARE(collected.texts(), messages);
    QCOMPARE(cnc.workStatus(), 2);
}

void TstZelCNCRun::playerPauseOnlyWhileRunning_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("logged");
    QTest::newRow("running") << 2 << QStringList{"pause 0 0"} << ">>>Run->PAUSE(), status= 2";
    QTest::newRow("idle") << 0 << QStringList() << "pauseProgram:Unknown workStatus()";
    QTest::newRow("stopping") << 3 << QStringList() << "pauseProgram:Unknown workStatus()";
}

void TstZelCNCRun::playerPauseOnlyWhileRunning()
{
    QFETCH(int, status);
    QFETCH(QStringList, events);
    QFETCH(QString, logged);
    RecordingCNC cnc;
    cnc.setWorkStatus(status);
    cnc.clearRecords();
    LogCapture log;
    cnc.playerPause();
    QCOMPARE(cnc.events, events);
    QVERIFY(log.contains(logged));
    QCOMPARE(cnc.workStatus(), status);
}

void TstZelCNCRun::playerSimulateStopStopsTwice()
{
    RecordingCNC cnc;
    cnc.moveCreationClockBack(1000);
    cnc.setWorkStatus(3);
    cnc.setVariable(8012, 1);
    cnc.setGVariable(5528, 2);
    cnc.clearRecords();
    cnc.playerSimulateStop();
    // Its own stop, then stopProgram's.
    QCOMPARE(cnc.events, (QStringList{"0xAB", "0xAB"}));
    QCOMPARE(cnc.getFVariable(8012), 11.0);
    QCOMPARE(cnc.getFVariable(5528), 0.0);
    QCOMPARE(cnc.simulationRun(), false);
    QCOMPARE(cnc.lastStopReason(), 35);

    // Idle: the control stop 0x3D first.
    cnc.setWorkStatus(0);
    cnc.clearRecords();
    cnc.playerSimulateStop();
    QCOMPARE(cnc.events, (QStringList{"0x3D", "abort", "0x3B"}));
    QCOMPARE(cnc.getFVariable(8012), 21.0);
}

void TstZelCNCRun::stopArmsTheLimitsControl()
{
    for (const bool early : {true, false}) {
        RecordingCNC cnc;
        cnc.moveCreationClockBack(early ? -60000 : 300);
        cnc.setVariable(5521, 1);
        cnc.setWorkStatus(2);
        cnc.stopProgram(5);
        QCOMPARE(cnc.workStatus(), 3);
        QCOMPARE(cnc.limitsControlTimer()->isActive(), !early);
        if (!early)
            QCOMPARE(cnc.limitsControlTimer()->interval(), 2000);
    }
}

void TstZelCNCRun::slotProgramStopSendsItsStop_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("variable");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("limits");
    QTest::newRow("stopping") << 3 << 0 << "0xAB" << false;
    QTest::newRow("running") << 2 << 0 << "0x3E" << false;
    QTest::newRow("working area off") << 0 << 5525 << "0x3E" << true;
    QTest::newRow("limits ignored") << 3 << 5521 << "0xAB" << true;
}

void TstZelCNCRun::slotProgramStopSendsItsStop()
{
    QFETCH(int, status);
    QFETCH(int, variable);
    QFETCH(QString, code);
    QFETCH(bool, limits);
    RecordingCNC cnc;
    if (variable != 0)
        cnc.setVariable(variable, 1);
    cnc.setWorkStatus(status);
    cnc.clearRecords();
    cnc.slotProgramStop();
    QCOMPARE(cnc.events, QStringList{code});
    QCOMPARE(cnc.workStatus(), status);
    QCOMPARE(cnc.limitsControlTimer()->isActive(), limits);
}

void TstZelCNCRun::playerAlarmStops()
{
    RecordingCNC cnc;
    cnc.setWorkStatus(2);
    MessageCollector messages;
    cnc.playerAlarm();
    QCOMPARE(cnc.lastStopReason(), 6);
    QCOMPARE(cnc.workStatus(), 3);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Emergency Stop pressed.")});
    QCOMPARE(messages.messages().first().level, 1);

    cnc.setVariable(8011, 2);
    cnc.playerStop();
    QCOMPARE(cnc.lastStopReason(), 5);
    QCOMPARE(cnc.getFVariable(8011), 3.0);
}

void TstZelCNCRun::confirmationsRunTheirAction()
{
    RunNeighbours neighbours;
    RecordingCNC cnc;
    cnc.setWorkStatus(2);
    neighbourEvents.clear();
    cnc.clearRecords();
    cnc.playerPlayConfirm();
    QCOMPARE(neighbourEvents, QStringList{QStringLiteral("ask Run the job. Are you sure?")});
    QCOMPARE(cnc.getFVariable(8010), 0.0);
    MessageCollector messages;
    neighbours.dialogs.lastAccepted();
    // playerPlay ran: counted, and refused as busy.
    QCOMPARE(cnc.getFVariable(8010), 1.0);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Controller is busy. Start program is blocked.")});

    neighbourEvents.clear();
    cnc.playerBackToPathConfirm();
    QCOMPARE(neighbourEvents, QStringList{QStringLiteral("ask Move Back to Path. Are you sure?")});
    QCOMPARE(cnc.events, QStringList());
    neighbours.dialogs.lastAccepted();
    QCOMPARE(cnc.events, QStringList{QStringLiteral("directRun M990")});

    neighbourEvents.clear();
    cnc.playerNcResetConfirm();
    cnc.playerNcTieConfirm();
    QCOMPARE(neighbourEvents, (QStringList{"ask NC Pointer Reset. Are you sure?",
                                           "ask Tie Program to Current Position. Are you sure?"}));
}

void TstZelCNCRun::runWidgetsAreToldOncePerChange()
{
    RunNeighbours neighbours;
    RecordingCNC cnc;
    neighbourEvents.clear();
    for (int status : {1, 2, 3, 3, 0, 0, 4, 0})
        cnc.setWorkStatus(status);
    QCOMPARE(neighbourEvents,
             (QStringList{"run widgets", "idle widgets", "run widgets", "idle widgets"}));
}

void TstZelCNCRun::workStatusHoldsOnlyItsValues()
{
    RecordingCNC cnc;
    cnc.setWorkStatus(2);
    cnc.clearRecords();
    LogCapture log;
    for (int status : {-1, 5, 99})
        cnc.setWorkStatus(status);
    QCOMPARE(cnc.workStatus(), 2);
    QCOMPARE(log.count(QStringLiteral("no such work status")), 3);
    // The refused values reached nothing else.
    QCOMPARE(cnc.events, (QStringList{"status -1", "status 5", "status 99"}));
}

void TstZelCNCRun::startTellsTheReportAndThePowerSupply()
{
    ScopedJob scoped;
    QStringList program = {"G90 G0 X10 Y10", "G1 X20", "M30"};
    scoped.job.loadStringList(program);
    RunNeighbours neighbours;
    RecordingCNC cnc;
    cnc.plasma_control = 3;
    cnc.ecat_scope_path << QPointF(1, 2) << QPointF(3, 4);
    cnc.setLastRunSeconds(7);
    // The store's current record goes to the power supply.
    cnc.cutcharts()->currentRecord().plasmaShieldGases = QStringLiteral("O2/Air");
    neighbourEvents.clear();
    cnc.goProgram(0);
    QVERIFY(cnc.startAccepted());
    QCOMPARE(neighbourEvents,
             (QStringList{"run widgets", QStringLiteral("started ") + cnc.filenameOperate(),
                          QStringLiteral("cut process O2/Air")}));
    QVERIFY(cnc.ecat_scope_path.isEmpty());
    QCOMPARE(cnc.accumulatedRunSeconds(), 7);
    cnc.stopProgram(5);

    // Another power-supply link: nothing sent to it.
    cnc.plasma_control = 1;
    neighbourEvents.clear();
    cnc.goProgram(0);
    QVERIFY(!neighbourEvents.join(QLatin1Char(' ')).contains(QStringLiteral("cut process")));
    cnc.stopProgram(5);
}

void TstZelCNCRun::runEndReportsLongRuns_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("workScreen");
    QTest::addColumn<bool>("reported");
    QTest::newRow("short, work screen") << 9 << true << false;
    QTest::newRow("ten seconds, work screen") << 10 << true << false;
    QTest::newRow("long, no work screen") << 11 << false << true;
    QTest::newRow("long, work screen") << 125 << true << true;
}

void TstZelCNCRun::runEndReportsLongRuns()
{
    QFETCH(int, seconds);
    QFETCH(bool, workScreen);
    QFETCH(bool, reported);
    RunNeighbours neighbours;
    neighbours.dialogs.workScreen = workScreen;
    RecordingCNC cnc;
    cnc.setPlayerMode(0);
    cnc.setWorkStatus(2);
    cnc.setStartTime(QDateTime::currentDateTime().addSecs(-seconds));
    neighbourEvents.clear();
    MessageCollector messages;
    cnc.saveCurrentPoint(1, false);
    QCOMPARE(cnc.workStatus(), 0);
    QCOMPARE(cnc.timeRunning(), qint64(seconds));
    QStringList expected;
    if (reported)
        expected << QStringLiteral("Execution completed.");
    if (reported && workScreen)
        expected << QStringLiteral("Running time: ") + fillTime(unsigned(seconds));
    QCOMPARE(messages.texts(), expected);
    for (const auto &message : messages.messages())
        QCOMPARE(message.level, 0);
    QStringList told;
    if (workScreen)
        told << QStringLiteral("hide progress");
    told << QStringLiteral("report stopped") << QStringLiteral("idle widgets");
    QCOMPARE(neighbourEvents, told);
}

void TstZelCNCRun::rewindRunsOnceAfterTheEnd()
{
    class RewindingCNC : public RecordingCNC
    {
    public:
        int resets = 0;

    private:
        void resetProgramState(bool) override { ++resets; }
    };
    RewindingCNC cnc;
    cnc.setVariable(5526, 1);
    cnc.setWorkStatus(2);
    cnc.saveCurrentPoint(1, false);
    // Later, not at the end itself.
    QCOMPARE(cnc.resets, 0);
    QTRY_COMPARE(cnc.resets, 1);
    QCOMPARE(cnc.getFVariable(5526), 0.0);
}

void TstZelCNCRun::playerActionsFromAnotherThreadRunOnTheGuiThread()
{
    RecordingCNC cnc;
    cnc.moveCreationClockBack(1000);
    cnc.setWorkStatus(2);
    cnc.clearRecords();
    LogCapture log;
    std::unique_ptr<QThread> job(QThread::create([&cnc] {
        cnc.playerPause();
        cnc.playerStop();
    }));
    job->start();
    QVERIFY(job->wait(5000));
    QCOMPARE(cnc.stopRequests(), 0);
    QCOMPARE(cnc.getFVariable(8011), 0.0);
    QCOMPARE(cnc.events, QStringList());
    QTRY_COMPARE(cnc.lastStopReason(), 5);
    // In the order they were asked.
    QCOMPARE(cnc.events, (QStringList{"pause 0 0", "status 3", "0xAB"}));
    QCOMPARE(cnc.getFVariable(8011), 1.0);
    QVERIFY(log.contains(QStringLiteral("zelcnc_run.cpp:")));
    QVERIFY(log.contains(QStringLiteral("run control called off the GUI thread")));
}

void TstZelCNCRun::startHandlerParsesItsLines()
{
    RecordingCNC cnc;
    cnc.start_handlers = QStringList{"G90 G0 X5 Y6", "G1 X8 F100"};
    cnc.startHandler();
    const QVector<QCmdRec *> records = *cnc.startHandlerRecords();
    const auto ends = [&records] {
        QList<double> out;
        for (const QCmdRec *r : records)
            if (r->code == QCmdRec::CodeRapid || r->code == QCmdRec::CodeLine)
                out << r->end.x;
        return out;
    };
    QCOMPARE(ends(), (QList<double>{5.0, 8.0}));
    const int size = records.size();
    // Parsed again: the records are replaced, not added.
    cnc.startHandler();
    QCOMPARE(cnc.startHandlerRecords()->size(), size);
    cnc.start_handlers.clear();
    cnc.startHandler();
    QVERIFY(cnc.startHandlerRecords()->isEmpty() ||
            std::none_of(cnc.startHandlerRecords()->begin(), cnc.startHandlerRecords()->end(),
                         [](const QCmdRec *r) { return r->code == QCmdRec::CodeLine; }));
}

void TstZelCNCRun::startHandlerRecordsGoWithTheCoreObject()
{
    // The core object ends while it holds the parsed records: they go back to their pool (the
    // optimised build aborts in free() when they go to the global heap instead).
    auto cnc = std::make_unique<RecordingCNC>();
    cnc->start_handlers = QStringList{"G90 G0 X5 Y6", "G1 X8 F100"};
    cnc->startHandler();
    QVERIFY(cnc->startHandlerRecords()->size() >= 2);
    cnc.reset();
}

void TstZelCNCRun::firstProgressLineClearsTheNoProgressFlag()
{
    RecordingCNC cnc;
    cnc.startInterpreter(1);
    cnc.interpreter()->runTimer.stop();
    QVERIFY(cnc.noProgress());
    // A direct run's progress is none of the job's.
    cnc.setPlayerMode(3);
    cnc.dncLineChanged();
    QVERIFY(cnc.noProgress());
    cnc.setPlayerMode(0);
    cnc.dncLineChanged();
    QVERIFY(!cnc.noProgress());
}

ZEL_TEST(TstZelCNCRun)
#include "tst_zelcnc_run.moc"
