#include <motion/zelinterpreter.h>

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>
#include <motion/devdrive.h>
#include <motion/motionshared.h>

#include <QDebug>
#include <QMetaObject>

// Start tries and timer intervals (ms).
static const int InitialTries = 8;
static const int ShortTries = 80;
static const int ShortIntervalMs = 5;
// Board states in which a start may go on: the board waits (BoardWaits), or runs a direct
// command (116).
static const int BoardDirectCommand = 116;

ZelInterpreter::ZelInterpreter(QObject *parent) : QThread(parent)
{
    stepTries = shortTries = runTries = InitialTries;
    connect(&shortTimer, &QTimer::timeout, this, &ZelInterpreter::startInterpreterShortDelayed);
    connect(&stepTimer, &QTimer::timeout, this, &ZelInterpreter::startInterpreterStepDelayed);
    connect(&runTimer, &QTimer::timeout, this, &ZelInterpreter::startInterpreterDelayed);
    pacingClock.start();
}

ZelInterpreter::~ZelInterpreter()
{
    // The core object stops the thread first; a thread still running here would be destroyed
    // under its own feet.
    if (isRunning()) {
        pauseFlag = false;
        stopFlag = true;
        wait();
    }
    clearWorkList();
    dropShortProgram();
}

void ZelInterpreter::init()
{
    splitDirection = 1;
}

void ZelInterpreter::ipause()
{
    pauseFlag = true;
}

int ZelInterpreter::getState()
{
    qWarning().noquote() << "worklist.count()=" << workList.size() << (pauseFlag ? "true" : "false")
                         << (stopFlag ? "true" : "false") << iResult.load();
    return 0;
}

void ZelInterpreter::postRunControl(std::function<void()> call)
{
    if (QThread::currentThread() == thread())
        call();
    else
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

static void queueRecord(quint16 code)
{
    ToCompiler.append(cmd2core_t::create(RecordCompiler, code, 4), true);
}

void ZelInterpreter::sendProgramStart()
{
    rasterLineId = 0;
    queueRecord(C_program_start);
}

void ZelInterpreter::sendProgramEnd()
{
    queueRecord(C_program_end);
}

// One timeout of a start timer without the board's wait state: true once the tries are used
// up, the timer then stopped.
static bool triesUsedUp(int &tries, QTimer &timer, const char *warning)
{
    if (--tries >= 0)
        return false;
    timer.stop();
    qWarning() << warning;
    return true;
}

void ZelInterpreter::startInterpreterDelayed()
{
    stepTimer.stop();
    shortTimer.stop();
    if (devdrive)
        devdrive->refreshStartTime();
    if (devdrive && devdrive->code() == BoardWaits) {
        runTimer.stop();
        // Cleared here, on the thread of the stops, and not by the thread itself: a stop
        // right after the start is not lost.
        stopFlag = false;
        pauseFlag = false;
        start(QThread::InheritPriority);
        return;
    }
    // A job start the board never took is a refused start, not a quiet return to idle.
    if (triesUsedUp(runTries, runTimer, "(*1*)(--TryCountInterpreterStep<0)") && zelcnc)
        zelcnc->startNotAccepted();
}

void ZelInterpreter::startInterpreterShortDelayed()
{
    stepTimer.stop();
    runTimer.stop();
    const int code = devdrive ? devdrive->code() : -1;
    if (code == BoardWaits || code == BoardDirectCommand) {
        shortTimer.stop();
        startInterpreterShort();
        return;
    }
    if (triesUsedUp(shortTries, shortTimer, "(*2*)(--TryCountInterpreterStep<0)") && zelcnc)
        zelcnc->setWorkStatus(0);
}

void ZelInterpreter::startInterpreterStepDelayed()
{
    runTimer.stop();
    shortTimer.stop();
    if (devdrive)
        devdrive->runKind = RunKindJob;
    if (devdrive && devdrive->code() == BoardWaits) {
        stepTimer.stop();
        startInterpreterStep();
        return;
    }
    if (triesUsedUp(stepTries, stepTimer, "(*0*)(--TryCountInterpreterStep<0)") && zelcnc)
        zelcnc->setWorkStatus(0);
}

void ZelInterpreter::dropShortProgram()
{
    if (!shortProgram)
        return;
    qDeleteAll(*shortProgram);
    delete shortProgram;
    shortProgram = nullptr;
}

int ZelInterpreter::InterShortProgram(QVector<QCmdRec *> *list, bool flag)
{
    relativeRapidCount = 0;
    directRunMode = flag;
    if (!list || list->isEmpty()) {
        qWarning() << "InterShortProgram_v2():Error:Program is empty!";
        delete list;
        return -4;
    }
    if (devdrive)
        devdrive->runKind = 1;
    // A list still waiting for the board is replaced, not leaked.
    dropShortProgram();
    shortProgram = list;
    pauseFlag = false;
    shortTries = ShortTries;
    shortTimer.start(ShortIntervalMs);
    return 0;
}

int ZelInterpreter::startInterpreterShort()
{
    if (!shortProgram)
        return 0;
    QVector<QCmdRec *> &list = *shortProgram;
    iResult = 0;
    splitDirection = runDirection = 1;
    m_simulationEnded = false;
    iBegin();
    rapidEndDelta.clear();
    rapidEnd = list.first()->start;
    if (zelcnc)
        zelcnc->setRunBegun(true);
    sendProgramStart();
    pass2Index = 0;
    double lookAheadSpeed = 0.0;
    creepActive = false;
    nodeCount = 0;

    const ZelXPoint position = devdrive ? devdrive->wposition2() : ZelXPoint();
    corePoint = position;
    startOverride.reset(new ZelXPoint(position));
    if (!list.first()->state.absolute)
        list.first()->start = corePoint;
    currentPoint = position;

    // The point P the relative records continue from.
    ZelXPoint p = corePoint;
    for (int i = 0; i < list.size() && !m_simulationEnded; ++i) {
        QCmdRec *record = list[i];
        const bool move = record->code == QCmdRec::CodeRapid || record->code == QCmdRec::CodeLine ||
                          record->code == QCmdRec::CodeArc;
        if (record->state.absolute) {
            if (move)
                for (int axis = 0; axis < 8; ++axis)
                    if (record->axisMask & (1u << axis))
                        p.set(axis, record->end.get(axis));
        } else {
            record->start = p;
            if (move)
                for (int axis = 0; axis < 8; ++axis)
                    if (record->axisMask & (1u << axis))
                        p.set(axis, p.get(axis) + record->center.get(axis));
            record->end = p;
        }
        PerformSingleCmd(record, i + 1 < list.size() ? list[i + 1] : nullptr, lookAheadSpeed);
    }
    // The simulation end has queued the program end already.
    if (!m_simulationEnded) {
        sendM02(false);
        sendProgramEnd();
    }
    dropShortProgram();
    return 0;
}
