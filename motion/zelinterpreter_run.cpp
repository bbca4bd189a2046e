#include <motion/zelinterpreter.h>

#include <core/geometry.h>
#include <core/kmessage.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <core/zelsleep.h>
#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>
#include <motion/devdrive.h>
#include <motion/motionshared.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

// The job may start before it is parsed whole once it holds more records than this.
static const int RunStartRecords = 4096;
// While the job is being parsed the loop stays this many records behind the parser.
static const int RunParserLead = 1023;
// A start waits for the first block of the job in steps this short: the block takes some
// 15 ms to parse, and the start should follow it, not a poll period later.
static const int JobPollMs = 2;
static const int ParserPollMs = 20;
static const int PauseSleepMs = 20;
// Pacing: a 5 ms sleep after 2 ms of work, or while the compiler queue is long.
static const int PacingWorkMs = 2;
static const int PacingSleepMs = 5;
static const int LoopQueueLimit = 2000;
static const int SplitQueueLimit = 4096;
// The splitting loop encodes while it keeps this many records behind it and the compiler
// queue holds at most EncodeQueueLimit records.
static const int SplitWindow = 256;
static const int EncodeQueueLimit = 127;
// A long work list is split in passes.
static const int PassListLimit = 2048;
static const int RunClockRefreshMs = 5;
// Lines shorter than this are skipped by the record loop.
static const double ShortestLine = 0.0001001;
// Below this the look-ahead speed is a stop.
static const double StopSpeed = 1e-6;
static const double MoveEpsilon = 1e-9;
static const int SimulationEndVariable = 8012;
static const int SimulationVariable = 5528;
static const int SimulationEndCount = 10;
// Stop reason of the end of a simulation.
static const int SimulationStopReason = 37;
static const int Unlimited = 1000000000;
// Split result of an arc whose radius changes more than its start radius, and the stop
// reason it gives.
static const int ArcErrorMode = -7;
static const int ArcErrorStopReason = 7;

static bool isLineOrArc(int code)
{
    return code == QCmdRec::CodeLine || code == QCmdRec::CodeArc;
}

// Bits of the first eight axes whose end differs from their start.
static int movedAxesOf(const QCmdRec &record)
{
    int mask = 0;
    for (int axis = 0; axis < 8; ++axis)
        if (std::fabs(record.end.get(axis) - record.start.get(axis)) > MoveEpsilon)
            mask |= 1 << axis;
    return mask;
}

// Rotary axes (A 0x08, B 0x10, C 0x20) whose bit a move may not gain from its travel alone,
// by the kinematic set-up.
static int rotaryBitsToKeepOut(int axesConfig)
{
    switch (axesConfig) {
    case 0:
        return 0x38;
    case 1:
        return 0x18;
    case 2:
    case 4:
        return 0x20;
    case 3:
    case 8:
        return 0x30;
    case 9:
        return 0x28;
    default:
        return 0;
    }
}

static QString unknownCodeText(const char *prefix, const QCmdRec &record, const char *between,
                               const QString &name)
{
    return QLatin1String(prefix) + QString::number(record.code) + QLatin1String(between) + name;
}

int ZelInterpreter::availableRecords(ZelJob *job, bool withBase)
{
    if (!job->jobLock.tryLock())
        return -1;
    const QVector<QCmdRec *> *list =
        job->processedRecords->isEmpty() ? job->jobRecords : job->processedRecords;
    const int n = list->size() + (withBase ? job->recordBase : 0);
    job->jobLock.unlock();
    return n;
}

bool ZelInterpreter::waitForJob(ZelJob *job)
{
    for (;;) {
        if (stopFlag)
            return false;
        if (job->knifePass) {
            // A knife job runs only when it is parsed whole.
            double progress = 0.0;
            int records = -1;
            if (job->jobLock.tryLock()) {
                progress = job->parseProgress;
                records = job->processedRecords->size();
                job->jobLock.unlock();
            }
            const int pointer = zelcnc ? zelcnc->currentNCRecord() : -1;
            if (progress > 0.999 && job->jReady() && records > pointer)
                return true;
        } else if (job->jReady() || availableRecords(job, false) > RunStartRecords) {
            return true;
        }
        zel_sleep(JobPollMs);
        // The wait for the parse does not count against the board's start watchdog.
        if (devdrive)
            devdrive->refreshStartTime();
    }
}

void ZelInterpreter::run()
{
    // The flags were cleared by the start: a stop that came between the start and this line
    // ends the run.
    iResult = 0;
    if (devdrive)
        devdrive->refreshStartTime();
    ZelJob *job = KJob;
    if (job) {
        QMutexLocker lock(&job->jobLock);
        job->updateVariables();
    }
    if (job && zelcnc) {
        if (zelcnc->m6Option() == 0 && zelcnc->toolNumberCheckupOption() == 0 &&
            zelcnc->toolRadiusChanged()) {
            qDebug() << "Tool Changed, RESET-TRC";
            zelcnc->setToolRadiusChanged(false);
            job->reParseFile();
        } else if (zelcnc->currentNCRecord() == 0 && job->isJobAbsolute()) {
            job->reParseFile();
        }
    }
    // Without a job the start stages find no record and refuse the start.
    if (job && !waitForJob(job)) {
        stopFlag = false;
        pauseFlag = false;
        return;
    }
    // The run reads the records of this parse: a later reset of the program state parses
    // the job again.
    if (job)
        job->noteRunStarted();
    iResult = InterProgram();
    stopFlag = false;
    pauseFlag = false;
    const int result = iResult;
    if (result == 0)
        return;
    qDebug() << "IResult=" << result;
    const int line = zelcnc ? zelcnc->currentNCLine() : -1;
    if (line > 0) {
        kmessage(QStringLiteral("(A4)") +
                     tr("Current Line (%d) is not found in nc-code list.")
                         .replace(QLatin1String("%d"), QString::number(line + 1)),
                 1);
        kmessage(tr("Try to select previous line or run from the begin."), 1);
    }
    postRunControl([] {
        if (zelcnc)
            zelcnc->quickStopProgram();
    });
}

void ZelInterpreter::iBegin()
{
    knownAxes = lostAxes = 0;
    lastSplitSpeed = 0.0;
    relativeRapidCount = 0;
    movedAxes = 0;
    // Only the axes x to v are carried record by record: a configured w would stay pending
    // for the whole run and keep the last point from following the moves.
    pendingAxes = zelcnc ? zelcnc->configuredAxes() & 0xff : 0;
    lastNodeCode = 71;
    nodeCount = 0;
    startOverride.reset();
    startOverrideUsed = false;
    const ZelXPoint position = devdrive ? devdrive->wposition2() : ZelXPoint();
    lastPoint = position;
    currentPoint = position;
    corePoint = position;
    std::fill(std::begin(stepRemainder), std::end(stepRemainder), 0.0);
    std::fill(std::begin(speedMemory), std::end(speedMemory), 0.0);
    std::fill(std::begin(lastEndSpeeds), std::end(lastEndSpeeds), 0.0);
    clearWorkList();
    m_splitRefused = false;
    currentFeed = zelcnc ? zelcnc->feedSpeed(0) : 0.0;
}

int ZelInterpreter::InterProgram()
{
    ZelJob *job = KJob;
    if (devdrive)
        devdrive->runKind = RunKindJob;
    directRunMode = false;
    relativeRapidCount = 0;
    iResult = 0;
    m_simulationEnded = false;
    splitDirection = 1;
    creepTimeOverride = creepSpeedOverride = -1.0;

    iBegin();
    startState = 3;
    if (zelcnc)
        zelcnc->startHandler();
    sendProgramStart();

    double lookAheadSpeed = 0.0;
    if (QVector<QCmdRec *> *handler = zelcnc ? zelcnc->startHandlerRecords() : nullptr) {
        // Copies: the core object keeps its list as it parsed it.
        for (int i = 0; i < handler->size() && !stopFlag && !m_simulationEnded; ++i) {
            QCmdRec record(handler->at(i));
            std::unique_ptr<QCmdRec> following;
            if (i + 1 < handler->size())
                following.reset(new QCmdRec(handler->at(i + 1)));
            PerformSingleCmd(&record, following.get(), lookAheadSpeed);
        }
    }
    lookAheadSpeed = 0.0;
    if (stopFlag || m_simulationEnded)
        return 0;

    QCmdRec current;
    int startIndex = 0;
    bool keepRunning = false;
    int result = iStage1(current, startIndex, keepRunning);
    if (result != 0) {
        qWarning().noquote() << QStringLiteral("Inter_Program:  i_Stage1 result(%1)").arg(result);
        return result;
    }
    result = iStage2(current, startIndex, keepRunning);
    if (result != 0) {
        qWarning().noquote() << QStringLiteral("InterProgram:  iStage2 result(%1)").arg(result);
        return result;
    }

    startStagesPassed(current);
    if (zelcnc)
        zelcnc->setRunBegun(true);
    movedAxes = 0;

    if (zelcnc)
        zelcnc->startTimeReset();
    QCmdRec next;
    int index = -1;
    bool fetched = job && job->getCmd(&next, startIndex + runDirection, index);
    if (zelcnc)
        zelcnc->startTimeReset();

    const int keepOut = rotaryBitsToKeepOut(zelcnc ? zelcnc->getAxesConfig() : 0);
    while (!stopFlag && !m_simulationEnded) {
        pace(LoopQueueLimit);
        while (fetched && next.code == QCmdRec::CodeLine &&
               (zelcnc ? zelcnc->getCmdLength(&next, 1) : 0.0) < ShortestLine)
            fetched = job->getCmd(&next, index + runDirection, index);

        const int before = current.axisMask;
        if (isLineOrArc(current.code))
            current.axisMask |= quint16(movedAxesOf(current));
        if (isMove(current.code))
            current.axisMask &= quint16(~(keepOut & ~before));
        if (fetched && isLineOrArc(next.code))
            next.axisMask |= quint16(movedAxesOf(next));

        if (!fetched) {
            PerformSingleCmd(&current, nullptr, lookAheadSpeed);
            break;
        }
        PerformSingleCmd(&current, &next, lookAheadSpeed);
        current.init();
        current.fillCmd(&next);
        if (stopFlag || m_simulationEnded)
            break;

        while (!job->jReady() && !stopFlag) {
            const int available = availableRecords(job, true);
            if (available > index + RunParserLead)
                break;
            zel_sleep(ParserPollMs);
        }
        fetched = job->getCmd(&next, index + runDirection, index);
        if (devdrive && devdrive->runKind == RunKindJob &&
            devdrive->startElapsed() > RunClockRefreshMs)
            devdrive->refreshStartTime();
        if (!keepRunning)
            break;
    }
    if (stopFlag || m_simulationEnded)
        return 0;
    sendM02(true);
    sendProgramEnd();
    return 0;
}

void ZelInterpreter::PerformSingleCmd(QCmdRec *record, QCmdRec *next, double &lookAheadSpeed)
{
    if (!record)
        return;
    for (int axis = 0; axis < 8; ++axis) {
        const int bit = 1 << axis;
        if ((record->axisMask & bit) && (lostAxes & bit)) {
            if (record->state.absolute)
                record->start.set(axis, lastPoint.get(axis));
            lostAxes &= ~bit;
            knownAxes &= ~bit;
        }
    }

    const QVector<int> cuttingOn = zelcnc ? zelcnc->cuttingOnMList() : QVector<int>();
    switch (record->code) {
    case QCmdRec::CodeRapid:
    case QCmdRec::CodeLine:
    case QCmdRec::CodeArc:
        updateLastPoint(record);
        break;
    case QCmdRec::CodeTechnology: {
        const int tech = int(std::lround(record->techCode));
        if (tech == 198) {
            currentFeed = record->techValue;
        } else if (runDirection > 0 && creepSpeed() < 0.9 && creepTime() > 0.01) {
            if (tech == 7 || tech == 9 || tech == 53 || cuttingOn.contains(tech))
                creepActive = true;
        }
        updateLastPoint(record);
        break;
    }
    case QCmdRec::CodeGCode:
        fixLastPoint(record);
        break;
    case QCmdRec::CodeSpline:
    case QCmdRec::CodePassed:
        break;
    case QCmdRec::CodeComment:
        return;
    default:
        qWarning().noquote() << unknownCodeText("Inter_Program: Unknown code(", *record,
                                                ") in line ", text(record));
        return;
    }

    QCmdRec *copy = fillOutCmd(record, startOverride.get());
    if (startOverride) {
        startOverride.reset();
        startOverrideUsed = true;
    }

    switch (copy->code) {
    case QCmdRec::CodeLine:
    case QCmdRec::CodeArc:
    case QCmdRec::CodeSpline:
        fillCurrentSpeed(record, next, copy, lookAheadSpeed);
        if (creepActive && isLineOrArc(copy->code)) {
            const double straight =
                Hypot3D(copy->end.x - copy->start.x, copy->end.y - copy->start.y,
                        copy->end.z - copy->start.z);
            const double radius = zelcnc ? zelcnc->toolRadius0() : 0.0;
            performCreepStage(copy, lookAheadSpeed);
            if (straight > 1.05 * radius)
                creepActive = false;
        } else if (copy->code == QCmdRec::CodeSpline) {
            workList.append(copy);
        } else {
            double moved = 0.0;
            for (int axis = 0; axis < 8; ++axis)
                if (copy->axisMask & (1u << axis))
                    moved += std::fabs(copy->end.get(axis) - copy->start.get(axis));
            if (moved > MoveEpsilon || wholeTurn(copy)) {
                workList.append(copy);
            } else {
                qWarning().noquote()
                    << "ZERO happens!" << copy->code << QString::number(copy->axisMask, 16)
                    << copy->start.out(8) << copy->end.out(8);
                delete copy;
            }
        }
        break;
    case QCmdRec::CodeRapid:
    case QCmdRec::CodeGCode:
        lookAheadSpeed = 0.0;
        workList.append(copy);
        break;
    case QCmdRec::CodeTechnology: {
        workList.append(copy);
        const int c = int(std::lround(copy->techCode));
        static const int stops[] = {0, 7, 8, 9, 10, 17, 18, 19, 40, 63, 84, 198, 199, 2030};
        bool stop = (c >= 2002 && c <= 2009) ||
                    std::find(std::begin(stops), std::end(stops), c) != std::end(stops);
        // The cutting lists hold technology codes (2000 + the M number).
        if (c > 2000 && (cuttingOn.contains(c) || (zelcnc && zelcnc->offListContains(c))))
            stop = true;
        if (stop)
            lookAheadSpeed = 0.0;
        break;
    }
    default: {
        qWarning().noquote() << unknownCodeText("Interpreter:First Pass: Unknown code(", *copy,
                                                ") in line:", text(copy));
        lookAheadSpeed = 0.0;
        delete copy;
        pass2(pass2Index, workList.size());
        return;
    }
    }

    if (lookAheadSpeed < StopSpeed)
        pass2(pass2Index, -1);
    else if (workList.size() > PassListLimit)
        pass2(pass2Index, PassLimit);
}

void ZelInterpreter::pace(int queueLimit)
{
    if (!pacing)
        return;
    if (pacingClock.elapsed() > PacingWorkMs || ToCompiler.count() > queueLimit) {
        zel_sleep(PacingSleepMs);
        pacingClock.restart();
    }
}

void ZelInterpreter::encodeFirst()
{
    QCmdRec *record = workList.takeFirst();
    m_payloadRefused = false;
    prepare4core(record, nodeCount);
    ++nodeCount;
    delete record;
    if (m_payloadRefused)
        abortRun();
}

int ZelInterpreter::pass2(int &index, int limit)
{
    if (QThread::currentThread() == this) {
        while (pauseFlag) {
            if (stopFlag)
                return -1;
            zel_sleep(PauseSleepMs);
        }
    }
    index = 0;
    if (limit < 0)
        limit = Unlimited;
    brakeByListEnd(limit);
    while (index < qMin(limit, workList.size())) {
        if (stopFlag)
            return -1;
        pace(SplitQueueLimit);
        if (index >= 0 && index < workList.size()) {
            QCmdRec *record = workList[index];
            switch (record->code) {
            case QCmdRec::CodeRapid:
            case QCmdRec::CodeTechnology:
            case QCmdRec::CodeGCode:
                lastSplitSpeed = 0.0;
                break;
            case QCmdRec::CodeSpline:
                break;
            case 98:
                record->code = QCmdRec::CodeLine;
                Q_FALLTHROUGH();
            case QCmdRec::CodeLine:
            case QCmdRec::CodeArc:
                if (splitAt(index) == ArcErrorMode || m_splitRefused) {
                    abortRun();
                    return -1;
                }
                break;
            default:
                qWarning().noquote() << unknownCodeText("Interpreter:pass-2: Unknown code(",
                                                        *record, " in Line:", text(record));
            }
        }
        ++index;
        if (checkSimulationButton())
            return -1;
        while (index > SplitWindow && ToCompiler.count() <= EncodeQueueLimit) {
            encodeFirst();
            --index;
            if (m_payloadRefused)
                return -1;
        }
    }
    if (checkSimulationButton())
        return -1;
    // Records past the pass limit are not split yet: they stay for the next pass.
    while (index > 0 && !workList.isEmpty()) {
        encodeFirst();
        --index;
    }
    return m_payloadRefused ? -1 : 0;
}

void ZelInterpreter::brakeByListEnd(int count)
{
    if (!zelcnc)
        return;
    // From the end of the list backwards: each record may end no faster than the records after
    // it can brake from, with the last one ending at rest.
    double reach = 0.0;
    for (int i = workList.size() - 1; i >= 0; --i) {
        QCmdRec *rec = workList[i];
        if (rec->code == QCmdRec::CodeSpline) {
            // Splines are not split: they take the speed they were planned for.
            reach = std::numeric_limits<double>::infinity();
            continue;
        }
        if (rec->code != QCmdRec::CodeLine && rec->code != QCmdRec::CodeArc) {
            reach = 0.0;
            continue;
        }
        const double end = std::min(rec->endSpeeds[0], reach);
        if (i < count)
            rec->endSpeeds[0] = end;
        double ratio = 1.0;
        zelcnc->getFeedSpeedNR(rec, ratio);
        // An arc's acceleration is already within the axes it moves; it brakes with its share
        // beside the centripetal acceleration, as it is split.
        double a = zelcnc->cmdAcceleration(rec);
        if (ratio < 1.0)
            a *= ratio;
        const double length = std::fabs(zelcnc->getCmdLength(rec, 1));
        if (rec->code == QCmdRec::CodeArc) {
            a *= ArcRampShare;
        } else {
            // No axis of a line may brake harder than its own acceleration along the move.
            for (int axis = 0; axis < 8 && length > 0.0; ++axis) {
                const double d = std::fabs(rec->end.get(axis) - rec->start.get(axis));
                const double own = zelcnc->acceleration(axis);
                if ((rec->axisMask & (1u << axis)) && own > 0.0 && d > 1e-9)
                    a = std::min(a, own * length / d);
            }
        }
        if (!(a > 0.0)) {
            reach = std::numeric_limits<double>::infinity();
            continue;
        }
        reach = std::sqrt(end * end + 2 * a * length);
        if (rec->code == QCmdRec::CodeArc && reach > end) {
            // An arc that changes its speed does so within its ramp share, so it cannot be
            // entered faster than the centripetal share it keeps while ramping.
            const double r = std::min(std::fabs(rec->getSRadius(1, &rec->start)),
                                      std::fabs(rec->getSRadius(1, &rec->end)));
            const double arcFactor = std::max(1.0, zelcnc->arcOverrideRatio());
            if (r > 0.0)
                reach = std::min(reach, std::max(end, std::sqrt(a * r / arcFactor)));
        }
        if (i > 0) {
            // A record that brakes from its start (or nearly: within the shortest acceleration
            // time) brakes right after the junction before it, on the axes its corner jumps.
            QCmdRec *prev = workList[i - 1];
            const double planned = prev->endSpeeds[0];
            if ((prev->code == QCmdRec::CodeLine || prev->code == QCmdRec::CodeArc) &&
                planned > 0.0 && end < planned * (1 - 1e-9) &&
                reach < planned + a * minAccelerationTime()) {
                double corner = std::min(reach, planned);
                checkCornerSpeed(prev, rec, 0.0, corner, NextBrakes);
                reach = std::min(reach, corner);
            }
        }
    }
}

int ZelInterpreter::splitAt(int &index)
{
    // The record's pieces take its place: a long move cut into blocks puts them before the
    // record, which becomes its last part. The records before the move stay where they are.
    const int before = index - 1;
    loweredStartSpeed = -1.0;
    const int mode = SplitLine(index);
    const bool lowered = mode != 12 && loweredStartSpeed >= 0.0;
    if (mode != 12 && !lowered)
        return mode;
    // Too short to reach its end speed, or started lower than the speed carried into it: the
    // records before it are planned again from their ends.
    QCmdRec *reference = workList.value(index);
    const double carried = lastSplitSpeed;
    if (lowered)
        lastSplitSpeed = loweredStartSpeed;
    splitDirection = -1;
    for (int i = before; i >= 0; --i) {
        int cursor = i;
        const int back = SplitLine(cursor);
        if (back == 12 || back == 1)
            continue;
        // Planned again, a record may start lower than the one before it ends (a piece of an
        // arc can run slower than the whole arc): that one slows down too.
        if (i > 0 && lastSplitSpeed < workList[i - 1]->endSpeeds[0] - 1e-9)
            continue;
        break;
    }
    splitDirection = 1;
    index = findRef(reference);
    if (lowered)
        lastSplitSpeed = carried;
    else if (index >= 0 && index < workList.size())
        lastSplitSpeed = workList[index]->endSpeeds[0];
    return mode;
}

void ZelInterpreter::postStop(int reason)
{
    // Run control belongs to the GUI thread: stopProgram waits for this very thread, and the
    // board stop and the work status reach timers and widgets there.
    postRunControl([] {
        if (zelcnc)
            zelcnc->stopControl();
    });
    postRunControl([reason] {
        if (zelcnc)
            zelcnc->stopProgram(reason);
    });
}

void ZelInterpreter::abortRun()
{
    // The operator has the message of the move or payload that cannot be made; the run ends as
    // it says, without its end record.
    stopFlag = true;
    clearWorkList();
    postStop(ArcErrorStopReason);
}

bool ZelInterpreter::checkSimulationButton()
{
    if (!zelcnc)
        return false;
    const int mode = zelcnc->playerMode();
    if ((mode != 7 && mode != 8) ||
        zelcnc->getIVariable(SimulationEndVariable) < SimulationEndCount)
        return false;
    sendProgramEnd();
    clearWorkList();
    postStop(SimulationStopReason);
    zelcnc->setVariable(SimulationEndVariable, 0.0);
    postRunControl([] {
        if (zelcnc)
            zelcnc->setGVariable(SimulationVariable, 0.0);
    });
    m_simulationEnded = true;
    return true;
}
