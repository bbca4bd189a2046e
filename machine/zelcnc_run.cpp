#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/monotonicclock.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/textformat.h>
#include <machine/ccutprocessdata.h>
#include <machine/kcutchartsbase.h>
#include <machine/khyperthermcombase.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelreportbase.h>
#include <motion/csoftlimitschecker.h>
#include <motion/devdrive.h>
#include <motion/zelinterpreter.h>
#include <nc/zeljob.h>

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <cmath>

// The board state in which the interpreter may start: the board waits.
static const int BoardWaits = 3;
// The interpreter's start handshake: tries and timer interval (ms), with and without extra
// head-control boards.
static const int RunTries = 10;
static const int RunIntervalMs = 1;
static const int MultidevRunTries = 5;
static const int MultidevRunIntervalMs = 200;
// The stop reason of a start the board did not take.
static const int StartNotAcceptedReason = 29;
// How long a stop waits for the interpreter thread (ms).
static const int StopWaitMs = 100;
// A start asked for while the job is being parsed polls for its end at this period.
static const int StartWaitMs = 100;
// A stop this early in the core object's life sends nothing to the board (ms).
static const qint64 QuietStartMs = 200;
static const int LimitsControlDelayMs = 2000;
static const int RewindDelayMs = 500;
// A run longer than this reports its end and running time (s).
static const int ReportedRunSeconds = 10;

// Board control codes (device command 0).
static const unsigned char CodeProgramStop = 0x3B;
static const unsigned char CodeControlStop = 0x3D;
static const unsigned char CodeSlotStop = 0x3E;
static const unsigned char CodeWait = 0x40;
static const unsigned char CodeBeforeStart = 0x88;
static const unsigned char CodeStopWhileStopping = 0xAB;
// The board's pause: device command 47 with payload 0, 0. Sent again while the board holds the
// path, it lets the path go on.
static const unsigned char CommandPause = 47;

// The refusal to run away from the job's point, whole: the offset as the log has always shown
// it, then on each axis compared the job's point beside where the machine stands (work
// coordinates, both scaled by `k` into the program's unit), so that the operator sees which
// axis to bring back. Rotary axes in degrees.
static QString backToPathText(const QString &refusal, const ZelXPoint &offset,
                              const ZelXPoint &work, int axes, double k)
{
    static const char Letters[] = "XYZABCUV";
    QStringList compared;
    for (int axis = 0; axis < 8; ++axis) {
        if (!((axes >> axis) & 1))
            continue;
        const double shown = axis >= 3 && isRotaryAxis(axis) ? 180.0 / M_PI : 1.0;
        const double machine = work.get(axis) * k * shown;
        const double job = machine + offset.get(axis) * shown;
        compared << QStringLiteral("%1: job %2, machine %3, off by %4")
                        .arg(QLatin1Char(Letters[axis]))
                        .arg(job, 0, 'f', 3)
                        .arg(machine, 0, 'f', 3)
                        .arg(job - machine, 0, 'f', 3);
    }
    return refusal + QLatin1Char(':') + offset.out(6) + QLatin1Char('\n') +
           QCoreApplication::translate("ZelCNC", "The job goes on from its point; the machine "
                                                 "stands away from it (work coordinates):") +
           QLatin1Char('\n') + compared.join(QLatin1Char('\n'));
}

// A refusal the operator must read whole: the log line, and a box when the screens are up.
static void tellWhole(const QString &text)
{
    kmessage(text, 1);
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->showMessageBox(QStringLiteral("\n") + text, 1);
}

// Run flags.
static const int FlagsSimulateForward = 0x6;
static const int FlagsSimulateBackward = 0xA;

static const int GVarEdgeStart = 7520;
static const int GVarProcessType = 5701;
static const int GVarSingleStep = 5720;
static const int GVarPlayCounter = 8010;
static const int GVarStopCounter = 8011;
static const int GVarSimulationState = 8012;
static const int GVarLimitsIgnore = 5521;
static const int GVarAreaControlOff = 5525;
static const int GVarM30ScheduledRewind = 5526;
static const int GVarProgramRunning = 6065;
static const int GVarRunDirection = 8200;

static const char *const HandlerStart = "__HANDLER_GCODE_START";
static const char *const HandlerStop = "__HANDLER_GCODE_STOP";
// The process type whose start may end a preheat instead.
static const int ProcessPreheat = 2;
// The plasma power supply on the serial link.
// The stop reasons of the operator's stop, the emergency stop button and a simulation stop.
static const int ReasonOperatorStop = 5;
static const int ReasonEmergencyStop = 6;
static const int ReasonSimulationStop = 35;

// The entries of run control belong to the GUI thread: from elsewhere they post themselves
// there and return.
#define ZEL_ON_GUI_THREAD(call)                                                                    \
    if (offGuiThread(__FILE__, __LINE__, [this] { call; }))                                        \
    return

bool ZelCNC::offGuiThread(const char *file, int line, std::function<void()> call)
{
    if (QThread::currentThread() == thread())
        return false;
    qWarning().noquote() << QStringLiteral("%1:%2: run control called off the GUI thread")
                                .arg(QLatin1String(file))
                                .arg(line);
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

void ZelCNC::confirmThen(const QString &text, void (ZelCNC::*slot)(), int width, int height)
{
    // The confirmation box: cancel and OK.
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs)
        return;
    QPointer<ZelCNC> self(this);
    dialogs->askConfirmation(text, 0, width, height, [self, slot] {
        if (self)
            (self->*slot)();
    });
}

// The program end the job reaches from its record `record` without a move (M2 2002, M30
// 2030), else 0. `ranRecord`: the record has run, a move there counts not (the board reports
// the moves it runs, so that the pointer of a job run to its end may stand on its last move).
// A few records are looked at, no more.
static long programEndFrom(ZelJob *job, int record, bool ranRecord)
{
    static const int Lookahead = 64;
    if (!job || record < 0)
        return 0;
    for (int n = record; n < record + Lookahead; ++n) {
        QCmdRec rec;
        int number = 0;
        if (!job->getCmd(&rec, n, number))
            return 0;
        if (rec.code == QCmdRec::CodeTechnology) {
            const long code = std::lround(rec.techCode);
            if (code == 2002 || code == 2030)
                return code;
        }
        const bool move = rec.code == QCmdRec::CodeRapid || rec.code == QCmdRec::CodeLine ||
                          rec.code == QCmdRec::CodeArc || rec.code == QCmdRec::CodeSpline;
        if (move && (n > record || !ranRecord))
            return 0;
    }
    return 0;
}

void ZelCNC::playerPlay()
{
    ZEL_ON_GUI_THREAD(playerPlay());
    setGVariable(GVarPlayCounter, getFVariable(GVarPlayCounter) + 1);
    goProgram(getFVariable(GVarSingleStep) != 0.0 ? 5 : 0);
}

void ZelCNC::playerPlayBack()
{
    ZEL_ON_GUI_THREAD(playerPlayBack());
    goProgram(2);
}

void ZelCNC::playerStep()
{
    ZEL_ON_GUI_THREAD(playerStep());
    goProgram(5);
}

void ZelCNC::playerStepBack()
{
    ZEL_ON_GUI_THREAD(playerStepBack());
    goProgram(9);
}

void ZelCNC::playerBackToPath()
{
    ZEL_ON_GUI_THREAD(playerBackToPath());
    qDebug() << "playerBackToPath()";
    goProgram(3);
}

void ZelCNC::playerPlayEdge()
{
    ZEL_ON_GUI_THREAD(playerPlayEdge());
    setVariable(GVarEdgeStart, 1.0);
    m_edgeStart = true;
    goProgram(0);
}

void ZelCNC::playerSimulateForward()
{
    ZEL_ON_GUI_THREAD(playerSimulateForward());
    setGVariable(GVarPlayCounter, getFVariable(GVarPlayCounter) + 1);
    setGVariable(GVarSimulationState, 1);
    if (m_workStatus == 0)
        goProgram(7);
}

void ZelCNC::playerSimulateBackward()
{
    ZEL_ON_GUI_THREAD(playerSimulateBackward());
    setGVariable(GVarPlayCounter, getFVariable(GVarPlayCounter) + 1);
    setGVariable(GVarSimulationState, 2);
    goProgram(8);
}

void ZelCNC::playerSimulateStop()
{
    ZEL_ON_GUI_THREAD(playerSimulateStop());
    setGVariable(GVarSimulationState, getFVariable(GVarSimulationState) + 10);
    setGVariable(GVarSimulation, 0);
    stopControl();
    stopProgram(ReasonSimulationStop);
}

void ZelCNC::playerPause()
{
    ZEL_ON_GUI_THREAD(playerPause());
    if (m_workStatus != 2) {
        qDebug() << "pauseProgram:Unknown workStatus()" << m_workStatus.load();
        return;
    }
    qDebug() << ">>>Run->PAUSE(), status=" << m_workStatus.load();
    unsigned char payload[2] = {0, 0};
    send2device(MainBoard, 0, CommandPause, payload, 2);
}

void ZelCNC::playerStop()
{
    ZEL_ON_GUI_THREAD(playerStop());
    resetAndPlayFlag = false;
    setGVariable(GVarStopCounter, getFVariable(GVarStopCounter) + 1);
    stopProgram(ReasonOperatorStop);
}

void ZelCNC::playerAlarm()
{
    ZEL_ON_GUI_THREAD(playerAlarm());
    kmessage(tr("Emergency Stop pressed."), 1);
    stopProgram(ReasonEmergencyStop);
}

void ZelCNC::playerPlayConfirm()
{
    confirmThen(tr("Run the job. Are you sure?"), &ZelCNC::playerPlay);
}

void ZelCNC::playerBackToPathConfirm()
{
    confirmThen(tr("Move Back to Path. Are you sure?"), &ZelCNC::playerBackToPath);
}

void ZelCNC::playerNcResetConfirm()
{
    confirmThen(tr("NC Pointer Reset. Are you sure?"), &ZelCNC::playerNcReset);
}

void ZelCNC::playerNcTieConfirm()
{
    confirmThen(tr("Tie Program to Current Position. Are you sure?"), &ZelCNC::playerNcTie);
}

void ZelCNC::slotProgramStop()
{
    ZEL_ON_GUI_THREAD(slotProgramStop());
    qDebug() << "ZelCNC::slotProgramStop()";
    sendControlCode(m_workStatus == 3 ? CodeStopWhileStopping : CodeSlotStop);
    scheduleLimitsControl();
}

bool ZelCNC::interpreterPaused() const
{
    return m_interpreter && m_interpreter->pauseFlag;
}

void ZelCNC::goProgram(int mode)
{
    if (offGuiThread(__FILE__, __LINE__, [this, mode] { goProgram(mode); }))
        return;
    fillCuttingOffMList();
    if (mode == 3) {
        // Back to path is the profile's macro: without one nothing would move, silently.
        if (macroText('M', 990).isEmpty()) {
            kmessage(tr("Cannot move back to path: the macro M990 is missing."), 1);
            m_startAccepted = false;
            return;
        }
        QStringList lines{QStringLiteral("M990")};
        m_startAccepted = directRun(&lines);
        qDebug() << "::GO-PROGRAM::M990" << lines;
        return;
    }
    if (getIVariable(GVarProcessType) == ProcessPreheat && isProcPreheat()) {
        breakHeating();
        m_startAccepted = true;
        return;
    }
    // A job the board holds paused plays on: the board's pause command lets it go.
    if (mode == 0 && m_workStatus == 2 && getIVariable(GVarBoardState) == BoardPaused) {
        qDebug() << ">>>Run->PLAY() from PAUSE, status=" << m_workStatus.load();
        unsigned char payload[2] = {0, 0};
        send2device(MainBoard, 0, CommandPause, payload, 2);
        m_startAccepted = true;
        return;
    }
    // A start refused as busy leaves the start-accepted flag as it was.
    if (m_workStatus != 0) {
        kmessage(tr("Controller is busy. Start program is blocked."), 1);
        return;
    }
    if (!isRunningAllowed(mode, true, false, false)) {
        qDebug() << "!is_RunningAllowed" << getIVariable(GVarProcessType) << m_workStatus.load()
                 << 0;
        m_startAccepted = false;
        return;
    }
    // The fault check and the soft limits need the whole job: a start while the job's thread
    // still reads or parses it follows the end of the parse.
    if (KJob && KJob->parsePending()) {
        qDebug() << "ZelCNC::goProgram: the start waits for the end of the job's parse";
        // Not taken yet: the flag tells the outcome once the start is decided.
        m_startAccepted = false;
        whenJobReady(
            StartWaitMs, false, [this, mode] { runDeferredStart(mode); }, true);
        return;
    }
    // A job whose parse ended on a fault is incomplete: its records stop at the fault.
    if (KJob && KJob->parseError() != 0) {
        kmessage(tr("Cannot start. The job has an error in EIA codes:") + QLatin1Char(' ') +
                     KJob->parseErrorText(),
                 1);
        m_startAccepted = false;
        return;
    }
    if (!checkProgramSoftLimits(nullptr)) {
        refuseStart();
        return;
    }
    // A job that ended on M2 stays at its end (M30 rewinds it): a run from there would end at
    // once without a word.
    if ((mode == 0 || mode == 5) && programEndFrom(KJob, currentRecord(), false) == 2002) {
        kmessage(tr("Cannot run. The job has ended with M2: open it again to run it from its "
                    "start."),
                 1);
        m_startAccepted = false;
        return;
    }
    m_playerMode = mode;
    // The start point of a job just opened is searched after its parse (the end-of-parse
    // signal or a timer): a start that comes first searches it now, so that it is judged
    // against this job's point, not the one before.
    if (m_dncLineUpdateTimer.isActive() || m_parseEndedWait)
        dncLineUpdate();
    ZelXPoint offset;
    if (checkProgramPoint(offset, false)) {
        if (mode == 7 || mode == 8) {
            m_edgeStart = true;
        } else if (!m_edgeStart) {
            const bool programInches = getIVariable(GVarModalUnits) != 21;
            const bool machineInches = inchDisplay() != 0;
            const double k =
                machineInches == programInches ? 1.0 : machineInches ? 25.4 : 1.0 / 25.4;
            for (int axis = 0; axis < 9; ++axis)
                offset.set(axis, offset.get(axis) * k);
            tellWhole(backToPathText(QStringLiteral("(1)") +
                                         tr("Cannot run. Need to return to Toolpath"),
                                     offset, m_devDrive->workPosition(),
                                     backToPathAxes() & 0xff, k));
            refuseStart();
            return;
        }
    }

    beforeTheStart();
    setWorkStatus(1);
    m_startTime = m_endTime = QDateTime::currentDateTime();
    m_accumulatedRunSeconds += m_lastRunSeconds;
    ecat_scope_path.clear();
    m_devDrive->refreshStartTime();
    if (m_report)
        m_report->programStarted(filenameOperate());
    startSoftPLC(QLatin1String(HandlerStart), 0);

    switch (mode) {
    case 7:
        m_edgeStart = true;
        [[fallthrough]];
    case 0:
        prepareWorkProgram(1);
        if (m_softLimitsChecker)
            m_softLimitsChecker->test(1);
        break;
    case 8:
        m_edgeStart = true;
        [[fallthrough]];
    case 2:
        prepareWorkProgram(-1);
        break;
    case 5:
    case 9:
        if (m_interpreter)
            m_interpreter->InterStepProgram(mode == 5 ? 1 : -1);
        break;
    default:
        qDebug() << "goProgram:unknown PlayerMode=" << mode;
        kmessage(tr("Cannot start. Unknown Player mode."), 1);
        refuseStart();
        return;
    }
    m_startAccepted = true;
}

void ZelCNC::runDeferredStart(int mode)
{
    m_startDeferred = false;
    goProgram(mode);
    // Waiting again (the job was loaded anew meanwhile) decides later.
    if (!m_startDeferred)
        emit startDecided();
}

void ZelCNC::refuseDeferredStart(const QString &why)
{
    m_startDeferred = false;
    m_startAccepted = false;
    if (!why.isEmpty())
        kmessage(why, 1);
    emit startDecided();
}

void ZelCNC::refuseStart()
{
    setWorkStatus(0);
    m_startAccepted = false;
}

void ZelCNC::beforeTheStart()
{
    abortStream();
    sendControlCode(CodeBeforeStart);
}

void ZelCNC::prepareWorkProgram(int direction)
{
    ZelXPoint offset;
    if (checkProgramPoint(offset, false)) {
        if (m_playerMode == 7 || m_playerMode == 8)
            setGVariable(GVarSimulation, 0);
        tellWhole(backToPathText(QStringLiteral("(2)") +
                                     tr("Cannot run. Need to return to Toolpath"),
                                 offset, m_devDrive->workPosition(),
                                 backToPathAxes() & 0xff, 1.0));
        setWorkStatus(0);
        return;
    }
    if (plasma_control == PlasmaControlSerial && m_hyperthermCom && cutcharts())
        m_hyperthermCom->sendCutprocess(cutcharts()->currentRecord());
    startInterpreter(direction);
    setVariable(GVarRunDirection, direction);
}

void ZelCNC::startInterpreter(int direction)
{
    if (!m_interpreter || m_interpreter->isRunning())
        return;
    if (m_playerMode == 7) {
        setGVariable(GVarSimulation, 2);
        m_runFlags |= FlagsSimulateForward;
    } else if (m_playerMode == 8) {
        setGVariable(GVarSimulation, 3);
        m_runFlags |= FlagsSimulateBackward;
    }
    setGVariable(GVarProgramRunning, 1);
    kmessage(tr("Run NC-program.."), 0);
    m_interpreter->runDirection = direction;
    const int code = m_devDrive->code();
    if (code != BoardWaits) {
        qDebug() << "(devdrive->code()!=CMD_WAIT)" << code;
        sendControlCode(CodeWait);
    }
    m_noProgress = true;
    m_interpreter->runTries = multidevEnabled ? MultidevRunTries : RunTries;
    m_interpreter->runTimer.start(multidevEnabled ? MultidevRunIntervalMs : RunIntervalMs);
}

void ZelCNC::setWorkStatus(int status)
{
    if (offGuiThread(__FILE__, __LINE__, [this, status] { setWorkStatus(status); }))
        return;
    if (status < 0 || status > 4) {
        qWarning() << "ZelCNC::setWorkStatus: no such work status" << status;
        return;
    }
    const int before = m_workStatus.exchange(status);
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (status != 0) {
        if (dialogs && before == 0)
            dialogs->showRunWidgets(true);
        return;
    }
    abortStream();
    if (dialogs && before != 0)
        dialogs->showRunWidgets(false);
    // A homing run with the limits switched off ended, completed, failed or stopped: the
    // machine must not go on working without them.
    if (before != 0 && m_limitsIgnoredForHoming) {
        m_limitsIgnoredForHoming = false;
        restoreLimits();
    }
    // A program or a board message may switch the hard limits off; whoever reads the log of a
    // job sees whether they were off when it ended.
    if (before != 0)
        qDebug().noquote() << QStringLiteral("ZelCNC: the job has ended; the hard limits are %1")
                                  .arg(hardLimitsIgnored() ? QStringLiteral("off (G5521)")
                                                           : QStringLiteral("on"));
}

void ZelCNC::stopProgram(int reason)
{
    // The stop waits for the interpreter thread and reaches the timers and the board link:
    // it runs on the GUI thread, after what was asked there before it.
    if (offGuiThread(__FILE__, __LINE__, [this, reason] { stopProgram(reason); }))
        return;
    qDebug() << "ZelCNC::stopProgram" << reason;
    m_lastStopReason.store(reason);
    m_stopRequests.fetch_add(1);
    setVariable(GVarRunDirection, 0);
    setGVariable(GVarProgramRunning, 0);
    m_stopRequestTime = QDateTime::currentDateTime();
    if (m_interpreter) {
        m_interpreter->stepTimer.stop();
        // A start still waiting for the board's wait state must not begin after the stop.
        m_interpreter->runTimer.stop();
    }
    if (m_runFlags & FlagMoveProgramPoint) {
        m_runFlags &= ~FlagMoveProgramPoint;
        kmessage(tr("Exit from \"Move program point\" mode"), 0);
        return;
    }
    if (m_interpreter && m_interpreter->isRunning()) {
        m_interpreter->pauseFlag = false;
        m_interpreter->stopFlag = true;
        if (!m_interpreter->wait(StopWaitMs))
            qWarning() << "Interpreter thread was not terminated normally!";
    }
    switch (m_workStatus) {
    case 0:
        abortStream();
        break;
    case 1:
        setWorkStatus(0);
        break;
    case 2:
        setWorkStatus(3);
        break;
    default:
        break;
    }
    if (monotonicMs() - m_createdMs <= QuietStartMs)
        return;
    const int status = m_workStatus;
    if (status == 3 || status == 4) {
        sendControlCode(CodeStopWhileStopping);
    } else {
        qDebug() << "stopProgram(int stop_reason)" << reason << "0x3B";
        sendControlCode(CodeProgramStop);
    }
    scheduleLimitsControl();
}

void ZelCNC::scheduleLimitsControl()
{
    if (getIVariable(GVarLimitsIgnore) != 0 || getIVariable(GVarAreaControlOff) != 0)
        m_limitsControlTimer.start(LimitsControlDelayMs);
}

void ZelCNC::quickStopProgram()
{
    ZEL_ON_GUI_THREAD(quickStopProgram());
    qDebug() << "ZelCNC::quickStopProgram" << m_workStatus.load();
    if (m_workStatus == 1)
        setWorkStatus(0);
    else if (m_workStatus == 2)
        setWorkStatus(3);
}

void ZelCNC::startNotAccepted()
{
    // The board still reported another state (a jog ending, say) when the tries ran out.
    qWarning() << "ZelCNC::startNotAccepted: board state" << m_devDrive->code();
    kmessage(tr("Cannot start. The controller did not accept the start."), 1);
    if (m_playerMode == 7 || m_playerMode == 8)
        setGVariable(GVarSimulation, 0);
    m_startAccepted = false;
    // Clears the program-running variable, returns the work status to 0 and stops the board.
    stopProgram(StartNotAcceptedReason);
}

void ZelCNC::stopControl()
{
    ZEL_ON_GUI_THREAD(stopControl());
    sendControlCode(m_workStatus == 3 ? CodeStopWhileStopping : CodeControlStop);
}

void ZelCNC::saveCurrentPoint(int kind, bool hold)
{
    if (offGuiThread(__FILE__, __LINE__, [this, kind, hold] { saveCurrentPoint(kind, hold); }))
        return;
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (dialogs && dialogs->hasWorkScreen())
        dialogs->hideJobProgress();
    m_endTime = QDateTime::currentDateTime();
    const qint64 runSeconds = m_startTime.isValid() ? m_startTime.secsTo(m_endTime) : 0;
    if (!m_noProgress) {
        if (kind == 1) {
            programFinished();
            if (runSeconds > ReportedRunSeconds)
                kmessage(tr("Execution completed."), 0);
        } else if (kind == 2) {
            programStopped();
        }
    }
    saveXmlVConfigDelayed();
    saveXmlPConfigDelayed();
    if (runSeconds > ReportedRunSeconds && dialogs && dialogs->hasWorkScreen())
        kmessage(tr("Running time:") + QLatin1Char(' ') + fillTime(unsigned(runSeconds)), 0);
    if (m_report)
        m_report->programStopped();
    if (hold) {
        setWorkStatus(4);
        return;
    }
    setWorkStatus(0);
    // M30 is the end and the rewind: a job run to its M30 is at its start again, so that
    // Start runs it again.
    const bool endedOnM30 =
        kind == 1 && m_playerMode == 0 && programEndFrom(KJob, currentRecord(), true) == 2030;
    if (getIVariable(GVarM30ScheduledRewind) != 0 || endedOnM30) {
        setGVariable(GVarM30ScheduledRewind, 0);
        qDebug() << "(getIVariable(GVAR_M30_SCHEDULED_REWIND)!=0)" << endedOnM30;
        QTimer::singleShot(RewindDelayMs, this, [this] { resetProgramState(false); });
    }
}

void ZelCNC::storeStopPoint()
{
    setProgramStop(m_devDrive->workPosition(), float(currentRecord()));
}

void ZelCNC::programFinished()
{
    switch (m_playerMode) {
    case 3:
        return;
    case 5:
        m_currentLine.fetch_add(1);
        [[fallthrough]];
    case 9:
        storeStopPoint();
        break;
    case 7:
    case 8:
        setGVariable(GVarSimulation, 0);
        [[fallthrough]];
    case 0:
    case 2:
        storeStopPoint();
        startSoftPLC(QLatin1String(HandlerStop), 0);
        break;
    default:
        qDebug() << "ZelCNC::programFinished: Unknown PlayerMode(" << m_playerMode.load() << ")";
        break;
    }
    emit programStopChanged();
}

void ZelCNC::programStopped()
{
    startSoftPLC(QLatin1String(HandlerStop), 0);
    if (m_playerMode == 3)
        return;
    if (m_playerMode == 7 || m_playerMode == 8)
        setGVariable(GVarSimulation, 0);
    if (currentRecord() >= 0) {
        storeStopPoint();
        emit programStopChanged();
    }
}

int ZelCNC::jobStartTimeout() const
{
    bool ok = false;
    const double value = const_cast<KItemRegistry &>(m_registry)
                             .getItemValue(QStringLiteral("cnc-job-started-timeout"), ok);
    if (!ok)
        return 30;
    const int tenths = iround(value);
    if (tenths == 5)
        return 30;
    return tenths <= 14 ? 15 : tenths;
}

int ZelCNC::getInterpreterState() const
{
    return m_interpreter ? m_interpreter->getState() : 0;
}

void ZelCNC::sendControlCode(unsigned char code)
{
    unsigned char payload[2] = {code, 0};
    send2device(MainBoard, 0, 0, payload, 2);
}

void ZelCNC::startHandler()
{
    if (!m_startHandlerJob)
        m_startHandlerJob = std::make_unique<ZelJob>(nullptr, true);
    QStringList lines = start_handlers;
    m_startHandlerJob->parseStringList(lines);
    qDeleteAll(m_startHandlerRecords);
    m_startHandlerRecords.clear();
    copyParsedRecords(*m_startHandlerJob, m_startHandlerRecords);
}

qint64 ZelCNC::timeRunning() const
{
    return m_startTime.isValid() && m_endTime.isValid() ? m_startTime.secsTo(m_endTime) : 0;
}

void ZelCNC::initInterpreter()
{
    if (m_interpreter)
        m_interpreter->init();
}

void ZelCNC::startTimeReset()
{
    m_devDrive->refreshStartTime();
}

#undef ZEL_ON_GUI_THREAD
