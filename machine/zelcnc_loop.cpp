// The main loop: the coarse timers' ticks, the device polling every tick but the 50 ms one
// serves, the external units' status queues, the queued actions, the display pollers, the
// link watchdog and the job file watch.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <machine/khyperthermcombase.h>
#include <motion/cmd2core_t.h>
#include <motion/criticalcompilerstop.h>
#include <motion/devdrive.h>
#include <motion/markerdevice.h>
#include <motion/zelinterpreter.h>

#include <QDebug>
#include <QFileInfo>
#include <QTimerEvent>
#include <memory>

// The stop reasons of a block the compiler could not build safely and of an interpreter error.
static const int CompilerStopReason = 23;
static const int InterpreterStopReason = 22;
static const qint64 ActionSpacingMs = 32;
static const int PollersPerTick = 4;
// What a display poller's remaining time loses on every tick, ms.
static const int PollerStepMs = 128;
static const int BoardSilentError = 20;
static const int UnitsSilentError = 32;
static const int RecoveryPackets = 30;
// Keep-alive of the board: the mailbox gets these three values.
static const unsigned short KeepAlive[3] = {222, 333, 444};
static const int InterpreterEmptyProgram = -3;
static const int InterpreterLineNotFound = -2;

void ZelCNC::timerEvent(QTimerEvent *event)
{
    // Taken and cleared at once: a code the compiler sets meanwhile waits for the next tick.
    if (const int code = takeCriticalCompilerStop()) {
        stopProgram(CompilerStopReason);
        kmessage(QString::asprintf("(%d)Critical compiler stop.", code), 1);
    }
    const int id = event->timerId();
    if (id == m_fifoTimer) {
        checkFifo();
        return;
    }
    checkExpandIO();
    checkXHC();
    zelpanelTest();
    testPressedHWKeysItems();
    drainMultidevQueues();
    runQueuedAction();
    pollDisplays();
    if (id == m_timer128) {
        // The link reader reads the datagrams waiting.
        passToCoordinator(cmd2core_t::create(C_poll));
        displayItemHandler();
        checkSoftPLC();
        if (plasma_control == PlasmaControlSerial && m_hyperthermCom)
            m_hyperthermCom->hprCheck();
    } else if (id == m_timer200) {
        ++tick200Count;
        ++m_loaderSilence;
        if (!m_notConfigured) {
            checkJoyJogEvents();
            checkADCItems();
        }
    } else if (id == m_timer622) {
        exhaustControlHandler();
    } else if (id == m_timer300) {
        checkServoPidError();
    } else if (m_watchdogTimer >= 0 && id == m_watchdogTimer) {
        linkWatchdog();
    } else if (id == m_timer1111) {
        checkJobFile();
    } else if (m_multidevTimer >= 0 && id == m_multidevTimer) {
        const unsigned short state = static_cast<unsigned short>(m_devDrive->code() & 0xffff);
        for (const std::unique_ptr<MarkerDevice> &unit : m_units)
            unit->sendMasterVar(0, state);
    }
}

void ZelCNC::runQueuedAction()
{
    if (queuedActions.isEmpty())
        return;
    if (m_lastActionMs >= 0 && actionClock() - m_lastActionMs <= ActionSpacingMs)
        return;
    const action_item_t action = queuedActions.takeFirst();
    applyAction(action.action, action.number, action.item, action.flag);
}

void ZelCNC::pollDisplays()
{
    if (displayPollers.isEmpty())
        return;
    for (KSDisplayItemBase *poller : displayPollers) {
        if (poller->autoUpdatePeriod != 0)
            poller->autoUpdateRemaining -= PollerStepMs;
    }
    for (int i = 0; i < PollersPerTick; ++i) {
        if (++displayPollerCursor >= displayPollers.size())
            displayPollerCursor = 0;
        displayPollers.at(displayPollerCursor)->checkAutoUpdate();
    }
}

void ZelCNC::linkWatchdog()
{
    unsigned short values[3] = {KeepAlive[0], KeepAlive[1], KeepAlive[2]};
    setZelSlaveVariables(MainBoardSlave, MailboxVariable, 7, values);
    const bool unitsRaised = sensorErrorRaised(UnitsSilentError);
    const bool unitsOn = multidev_config.multidev_enabled && multidev_config.unit_count != 0;
    if (unitsOn && --multidevAliveCount < 0) {
        if (!unitsRaised)
            setSenError(UnitsSilentError);
    } else if (unitsRaised) {
        clearSenError(UnitsSilentError);
    }
    if (--linkAliveCount >= 0) {
        if (sensorErrorRaised(BoardSilentError))
            clearSenError(BoardSilentError);
    } else if (!sensorErrorRaised(BoardSilentError)) {
        qDebug().noquote() << "(1)Not_Configured=true;";
        m_notConfigured = true;
        stopJoggingOnLinkLoss();
        setSenError(BoardSilentError);
        recoveryCount = RecoveryPackets;
    }
}

void ZelCNC::checkJobFile()
{
    if (gcodes_option.auto_reload && m_workStatus == RunStateIdle) {
        QString file;
        {
            QMutexLocker lock(&m_stateLock);
            file = m_filenameOperate;
        }
        const QFileInfo info(file);
        if (!file.isEmpty() && info.exists() && info.lastModified() != m_jobFileTime) {
            if (loadFileNow(file)) {
                kmessage(QStringLiteral("Gcode file was changed and will be reloaded."), 1);
                m_jobFileTime = info.lastModified();
            }
            resetProgramState2();
        }
    }
    if (m_workStatus == RunStateRunning && m_interpreter) {
        const int error = m_interpreter->iResult;
        if (error == InterpreterEmptyProgram) {
            kmessage(QStringLiteral("Interpreter Error: Program is Empty ???"), 1);
            stopProgram(InterpreterStopReason);
        } else if (error == InterpreterLineNotFound) {
            kmessage(QStringLiteral("Interpreter Error: Current line isn't found in NC program"),
                     1);
            stopProgram(InterpreterStopReason);
        }
    }
}

