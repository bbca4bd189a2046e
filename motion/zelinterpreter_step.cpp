#include <motion/zelinterpreter.h>

#include <core/kmessage.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/devdrive.h>
#include <motion/motionshared.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QMutexLocker>
#include <QVector>
#include <cmath>

// The board's wait request: device command 0 with data 64, 0 to the main board (unit 2).
static const unsigned char WaitRequest = 64;
// Step timer: interval (ms) and tries while the board still works off commands, and when it
// does not.
static const int BusyIntervalMs = 50;
static const int BusyTries = 10;
static const int IdleIntervalMs = 15;
static const int IdleTries = 20;
static const int RunKindStep = 1;
// A masked axis that is more than this many steps from the record's end still moves.
static const double StillMovingSteps = 10.0;
// The current record is finished from the resume point only when at least this much is left.
static const double ShortestRemainder = 0.0005;

// A record that makes a step: a move or a technology command.
static bool makesStep(int code)
{
    return isMove(code) || code == QCmdRec::CodeTechnology;
}

static void lineNotFound(const char *tag, int line)
{
    if (line <= 0)
        return;
    kmessage(QLatin1String(tag) +
                 ZelInterpreter::tr("Current Line (%d) is not found in nc-code list.")
                     .replace(QLatin1String("%d"), QString::number(line + 1)),
             1);
    kmessage(ZelInterpreter::tr("Try to select previous line or run from the begin."), 1);
}

int ZelInterpreter::InterStepProgram(int direction)
{
    // The step is built on the GUI thread while the interpreter thread is idle; waiting here
    // for a job run to end would freeze the screens for the length of the job.
    if (isRunning()) {
        qWarning() << "InterStepProgram: the interpreter runs a job, the step is refused";
        kmessage(tr("Single step is not possible while the program is running."), 1);
        return -1;
    }
    startOverride.reset();
    startOverrideUsed = false;
    startState = 3;
    runDirection = direction;
    if (zelcnc)
        zelcnc->setJobStarted(false);

    ZelJob *job = KJob;
    const int line = zelcnc ? zelcnc->currentNCLine() : -1;
    QCmdRec record;
    int at = -1;
    if (!job || !job->getCmdByLine(&record, 0, line, at, 1)) {
        lineNotFound("(A1)", line);
        return -1;
    }
    {
        QMutexLocker lock(&job->jobLock);
        job->updateVariables();
    }
    job->reParseFile();
    if (devdrive && (devdrive->workCmdNumber() != 0 || devdrive->readCmdNumber() != 0)) {
        unsigned char data[2] = {WaitRequest, 0};
        if (zelcnc)
            zelcnc->send2device(MainBoard, 0, 0, data, 2);
        stepTries = BusyTries;
        stepTimer.start(BusyIntervalMs);
    } else {
        stepTries = IdleTries;
        stepTimer.start(IdleIntervalMs);
    }
    return 0;
}

int ZelInterpreter::startInterpreterStep()
{
    directRunMode = false;
    if (devdrive)
        devdrive->runKind = RunKindStep;
    relativeRapidCount = 0;
    iResult = 0;
    m_simulationEnded = false;
    splitDirection = 1;
    // The start stages find the resume point again.
    iBegin();
    startState = 3;
    if (zelcnc)
        zelcnc->startHandler();
    sendProgramStart();

    ZelJob *job = KJob;
    QCmdRec current;
    int index = 0;
    bool found = false;
    int result = iStage1(current, index, found);
    if (result == 0)
        result = iStage2(current, index, found);
    if (result != 0) {
        iResult = result;
        return result;
    }

    startStagesPassed(current);
    if (zelcnc)
        zelcnc->setJobStarted(true);
    const int machine = zelcnc ? zelcnc->machineType() : 0;
    const ZelXPoint position = corePoint;
    if (!found || !job) {
        lineNotFound("(A5)", zelcnc ? zelcnc->currentNCLine() : -1);
        return -1;
    }
    current.numNC = index;
    int line = current.srcLine;

    // What is left of the current record.
    const ZelXPoint base =
        current.state.machineCoords && devdrive ? devdrive->machinePosition() : position;
    const ZelXPoint &target = runDirection < 0 ? current.start : current.end;
    ZelXPoint left;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        if (current.axisMask & (1u << i))
            left.set(i, base.get(i) - target.get(i));
    currentPoint = position;
    bool stillMoves = false;
    double leftSum = 0.0;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i) {
        leftSum += std::fabs(left.get(i));
        const double k = (zelcnc && i < 8) ? zelcnc->axisStepsPerUnit(i) : 0.0;
        if (k > 0.0 && std::fabs(left.get(i)) > StillMovingSteps / k)
            stillMoves = true;
    }

    auto take = [this](QCmdRec *record, const ZelXPoint *from) {
        QCmdRec *copy = fillOutCmd(record, from);
        for (int i = 0; i < NUM_AXES_XPOINT; ++i)
            copy->startSpeeds[i] = copy->endSpeeds[i] = 0.0;
        workList.append(copy);
    };
    bool moved = false;
    bool nextRecord = true;
    if (stillMoves && current.code != QCmdRec::CodeTechnology && leftSum >= ShortestRemainder) {
        // Stopped inside the move: the step finishes it from the resume point.
        take(&current, startOverride.get());
        moved = makesStep(current.code);
        nextRecord = false;
    } else if (stillMoves || !isMove(current.code)) {
        take(&current, &base);
    } else {
        qDebug() << "STEP:: NO MOVE, SKIP";
    }

    if (nextRecord) {
        QCmdRec next;
        int at = -1;
        if (!job->getCmd(&next, index + runDirection, at)) {
            qWarning() << "InterStepProgram: We are on start of the program. No backward running!";
            return -1;
        }
        index = at;
        if (zelcnc) {
            zelcnc->setNCLine(next.srcLine, next.numNC, next.start);
            zelcnc->dncLineChanged();
        }
        line = next.srcLine;
        take(&next, startOverride.get());
        moved = makesStep(next.code);
    }

    // The rest of the source line, and the following lines while none of the step moved.
    QCmdRec record;
    int cursor = index;
    while (job->getCmd(&record, cursor + runDirection, cursor)) {
        if (record.srcLine != line) {
            if (moved)
                break;
            line = record.srcLine;
        }
        take(&record, nullptr);
        moved = moved || makesStep(record.code);
    }

    corePoint = currentPoint = position;
    pass2Index = 0;
    lastSplitSpeed = 0.0;
    if (workList.isEmpty())
        return -6;

    const int installed = zelcnc ? zelcnc->getIVariable(InstalledToolVariable) : 0;
    QVector<int> tools;
    for (const QCmdRec *r : qAsConst(workList)) {
        const int tool = toolNumber(*r);
        if (!tools.contains(tool))
            tools.append(tool);
    }
    if (!workList.last()->state.inMacro && !tools.contains(installed)) {
        kmessage(tr("Error: Wrong Tool installed. Please change to #") +
                     QString::number(tools.first()),
                 1);
        if (machine < 2 || machine > 4)
            return -5;
    }

    m_splitRefused = false;
    for (int i = 0; i < workList.size(); ++i) {
        const int code = workList[i]->code;
        if (code == QCmdRec::CodeLine || code == QCmdRec::CodeArc)
            SplitLine(i);
        else if (code != QCmdRec::CodeSpline)
            lastSplitSpeed = 0.0;
    }
    // A move too long to cut into blocks sends nothing of the step.
    if (m_splitRefused) {
        clearWorkList();
        return -1;
    }

    const QCmdRec *last = workList.last();
    if (zelcnc) {
        zelcnc->setNCLine(last->srcLine, last->numNC, last->start);
        zelcnc->dncLineChanged();
    }
    sendProgramStart();
    nodeCount = 0;
    while (!workList.isEmpty()) {
        encodeFirst();
        // A payload that cannot be built has ended the step without its end record.
        if (m_payloadRefused)
            return -1;
    }
    sendProgramEnd();
    clearWorkList();
    return 0;
}
