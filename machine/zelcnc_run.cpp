#include <machine/zelcnc.h>

#include <core/qcmdrec.h>
#include <motion/devdrive.h>
#include <motion/zelinterpreter.h>

#include <QDebug>

// The board state in which the interpreter may start: the board waits.
static const int BoardWaits = 3;
// The interpreter's start handshake: tries and timer interval (ms), with and without extra
// head-control boards.
static const int RunTries = 10;
static const int RunIntervalMs = 1;
static const int MultidevRunTries = 5;
static const int MultidevRunIntervalMs = 200;
// How long a stop waits for the interpreter thread (ms).
static const int StopWaitMs = 100;

bool ZelCNC::interpreterPaused() const
{
    return m_interpreter && m_interpreter->pauseFlag;
}

void ZelCNC::startInterpreter(int direction)
{
    if (!m_interpreter || m_interpreter->isRunning())
        return;
    m_interpreter->runDirection = direction;
    const int code = m_devDrive->code();
    if (code != BoardWaits)
        // The wait request (device command 64) goes out once the controller link exists.
        qDebug() << "(devdrive->code()!=CMD_WAIT)" << code;
    m_interpreter->runTries = multidevEnabled ? MultidevRunTries : RunTries;
    m_interpreter->runTimer.start(multidevEnabled ? MultidevRunIntervalMs : RunIntervalMs);
}

void ZelCNC::stopProgram(int reason)
{
    qDebug() << "ZelCNC::stopProgram" << reason;
    m_lastStopReason.store(reason);
    m_stopRequests.fetch_add(1);
    if (m_interpreter && m_interpreter->isRunning()) {
        m_interpreter->pauseFlag = false;
        m_interpreter->stopFlag = true;
        if (!m_interpreter->wait(StopWaitMs))
            qWarning() << "Interpreter thread was not terminated normally!";
    }
}

void ZelCNC::stopInterpreterThread()
{
    if (!m_interpreter)
        return;
    m_interpreter->runTimer.stop();
    m_interpreter->shortTimer.stop();
    m_interpreter->stepTimer.stop();
    m_interpreter->pauseFlag = false;
    m_interpreter->stopFlag = true;
    m_interpreter->wait();
}

void ZelCNC::quickStopProgram()
{
    qDebug() << "ZelCNC::quickStopProgram";
    ++m_quickStops;
}

void ZelCNC::stopControl()
{
    qDebug() << "ZelCNC::stopControl";
    ++m_stopControls;
}

void ZelCNC::startHandler()
{
    qDeleteAll(m_startHandlerRecords);
    m_startHandlerRecords.clear();
}

void ZelCNC::startTimeReset()
{
    m_devDrive->refreshStartTime();
}
