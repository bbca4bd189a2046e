/*
 * Walks a job's records on its own thread, following the tool point with work and tool offsets
 * added, to find the extents the program reaches and to estimate its run time. test and
 * testProgram start a pass, or stop the running one and retry by timer; run picks the kind of pass
 * by passMode. Records have to come in program order, because position, offsets and speed carry
 * over from one to the next. Results leave through numbered variables and through timeList, which
 * timeMutex guards and getTimeOf uses up. The pass polls stopRequested between records and while
 * it waits.
 */
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <core/zelcncbase.h>
#include <core/zelsleep.h>
#include <motion/csoftlimitschecker.h>
#include <motion/motionshared.h>
#include <motion/zelinterpreter.h>
#include <nc/zeljob.h>

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <algorithm>
#include <cmath>

static const int PollMs = 50;
static const int RestartMs = 200;
// A pass does not begin before the parser is this far, unless the job is parsed whole.
static const int SoftLimitsStartRecords = 8191;
// The pass stays this many records behind the parser.
static const int SoftLimitsParserLead = 1024;
// Seconds per corner of the direction-change check of the path tolerance.
static const double CornerTime = 0.042;

static void setVariable(int n, double value)
{
    if (zelcnc)
        zelcnc->setVariable(n, value);
}

// Records in the job's lists, or -1 while a reader holds the lock.
static int parsedCount(ZelJob *job)
{
    // The -1 lies below the thresholds of the waits that use it, so a busy lock reads as too few
    // records and the wait polls again.
    if (!job->jobLock.tryLock())
        return -1;
    const int count =
        job->processedRecords->isEmpty() ? job->jobRecords->size() : job->processedRecords->size();
    job->jobLock.unlock();
    return count;
}

// Length over the X, Y and Z axes of the record's mask.
static double lengthXYZ(const QCmdRec *rec)
{
    double sum = 0.0;
    for (int k = 0; k < 3; ++k)
        if (rec->axisMask & (1u << k)) {
            const double d = rec->end.get(k) - rec->start.get(k);
            sum += d * d;
        }
    return std::sqrt(sum);
}

static double arcLength(QCmdRec *rec)
{
    const double rS = rec->getSRadius1();
    const double rE = rec->getERadius1();
    // Mean radius times swept angle: a spiral from radius 10 to radius 20 over pi gives 15 * pi,
    // about 47.1.
    const double planar = std::fabs((rS + (rE - rS) / 2) * rec->getDeltaAn());
    // The helix axis is the one normal to the arc's plane.
    const int normal = rec->state.plane == 1 ? 1 : rec->state.plane == 2 ? 0 : 2;
    const double helix = std::fabs(rec->end.get(normal) - rec->start.get(normal));
    // Unrolled, a helix is the long side of a right triangle: 30 in the plane and 40 along the
    // axis give 50.
    if (helix > 0.000000001)
        return std::sqrt(planar * planar + helix * helix);
    return planar;
}

CSoftLimitsChecker::CSoftLimitsChecker(QObject *parent) : QThread(parent) {}

CSoftLimitsChecker::~CSoftLimitsChecker()
{
    stopRequested = true;
    // The thread works on ownRecords and timeList, so it has to end before they are emptied.
    wait();
    qDeleteAll(ownRecords);
    ownRecords.clear();
    QMutexLocker locker(&timeMutex);
    timeList.clear();
}

int CSoftLimitsChecker::test(int mode)
{
    checkDone = false;
    // The skip flag serves one request: it is cleared here and the next request runs normally.
    if (zelcnc && zelcnc->softLimitCheckSkip()) {
        zelcnc->setSoftLimitCheckSkip(false);
        return 0;
    }
    passMode = mode;
    // Tells a pass still running that a newer request waits, so it does not report itself done;
    // run clears the flag when the new pass begins. The result is 1 when a pass started at once, 0
    // when it was skipped or put off.
    requestPending = true;
    if (!isRunning()) {
        startPass();
        return 1;
    }
    stopRequested = true;
    scheduleRestart();
    return 0;
}

int CSoftLimitsChecker::testProgram(QVector<QCmdRec *> *records)
{
    checkDone = false;
    if (zelcnc && zelcnc->softLimitCheckSkip()) {
        zelcnc->setSoftLimitCheckSkip(false);
        return 0;
    }
    if (!isRunning()) {
        passMode = 2;
        givenRecords = records;
        requestPending = true;
        startPass();
        return 1;
    }
    // The list is handed over only once the running pass has let go of the previous one.
    passMode = 2;
    // Only the pointer is kept, so the list and its records must live until the pass is over. A
    // further request before the restart replaces it.
    m_pendingRecords = records;
    m_recordsPending = true;
    requestPending = true;
    stopRequested = true;
    scheduleRestart();
    return 0;
}

void CSoftLimitsChecker::scheduleRestart()
{
    // One retry chain at a time: a second one would stop the pass the first has just begun.
    if (m_restartScheduled)
        return;
    m_restartScheduled = true;
    // With this object as context, the callback is dropped if the checker is destroyed first.
    QTimer::singleShot(RestartMs, this, [this] {
        // Cleared before restart, which may need to schedule the next retry itself.
        m_restartScheduled = false;
        restart();
    });
}

void CSoftLimitsChecker::restart()
{
    if (isRunning()) {
        stopRequested = true;
        scheduleRestart();
        return;
    }
    // The thread is not running here, so givenRecords can change without a lock.
    if (m_recordsPending) {
        givenRecords = m_pendingRecords;
        m_pendingRecords = nullptr;
        m_recordsPending = false;
    }
    startPass();
}

void CSoftLimitsChecker::startPass()
{
    // The stop flag is cleared here, before the thread runs: a stop asked for between the
    // start and the pass's first step (the destructor's among them) then ends the pass.
    stopRequested = false;
    start(QThread::InheritPriority);
}

void CSoftLimitsChecker::Stop()
{
    stopRequested = true;
}

double CSoftLimitsChecker::prgProgress() const
{
    // The line count the pass read at its start: the job's own count takes the job's lock,
    // which a reader may hold for a whole parse, and the GUI thread must not wait for it.
    const int lines = lineCount.load();
    return lines > 0 ? double(progressCounter.load()) / lines : 0.0;
}

int CSoftLimitsChecker::getTimeOf(int currentLine, int elapsed)
{
    // When the pass holds the list, the elapsed time stands in for the mark, so the caller does
    // not wait.
    if (!timeMutex.tryLock())
        return std::max(0, iround((totalTime.load() - elapsed) * speedFactor.load()));
    if (timeList.isEmpty()) {
        timeMutex.unlock();
        return 0;
    }
    double f = 0.0;
    while (!timeList.isEmpty() && timeList.first().line < currentLine)
        f = timeList.takeFirst().time;
    if (!timeList.isEmpty()) {
        f = timeList.first().time;
        if (timeList.first().line == currentLine) {
            timeList.removeFirst();
            const int lines = lineCount.load();
            if (lines != 0 && lines < currentLine * 50 && f > 0.0) {
                const double factor = speedFactor.load();
                speedFactor = factor + (elapsed / f - factor) * 0.01;
            }
        }
    }
    timeMutex.unlock();
    return std::max(0, iround((totalTime.load() - f) * speedFactor.load()));
}

// True means the condition has ended and no stop was asked for; on false the caller has to leave
// the pass. The condition is evaluated on the calling thread, once per poll.
bool CSoftLimitsChecker::waitWhile(const std::function<bool()> &condition)
{
    while (condition()) {
        if (stopRequested)
            return false;
        zel_sleep(PollMs);
    }
    return !stopRequested;
}

void CSoftLimitsChecker::loadWorkOffset()
{
    // Only X, Y and Z are loaded; the other entries keep the zeros that run puts there.
    for (int k = 0; k < 3; ++k)
        workOffset[k] = zelcnc ? zelcnc->currentWorkOffset(k) : 0.0;
}

void CSoftLimitsChecker::loadToolOffset(int tool)
{
    toolOffset[0] = zelcnc ? zelcnc->toolLengthX0(tool) : 0.0;
    toolOffset[1] = zelcnc ? zelcnc->toolLengthY0(tool) : 0.0;
    toolOffset[2] = zelcnc ? zelcnc->toolLengthZ0(tool) : 0.0;
}

void CSoftLimitsChecker::updateTotalOffset()
{
    for (int k = 0; k < 9; ++k)
        totalOffset[k] = workOffset[k] + toolOffset[k];
}

void CSoftLimitsChecker::startCheckPoint()
{
    // The point that incremental moves are added to until a move places the axis.
    for (int k = 0; k < 8; ++k)
        checkPoint[k] = variable(5021 + k);
}

void CSoftLimitsChecker::run()
{
    stoppedDone = false;
    requestPending = false;
    checkDone = false;
    m_abandoned = false;
    // The progress of the last pass ends here, before the flag tells that a pass runs.
    progressCounter = 0;
    lineCount = 0;
    // Variable 5714 stays 0 during the pass and becomes 1 only when it ends without a stop, a
    // newer request or a change of job.
    setVariable(5714, 0);
    ZelJob *job = KJob;
    if (!zelcnc || !job) {
        givenRecords = nullptr;
        return;
    }
    if (waitWhile([job] { return !job->jReady() && parsedCount(job) <= SoftLimitsStartRecords; })) {
        std::fill(std::begin(workOffset), std::end(workOffset), 0.0);
        std::fill(std::begin(toolOffset), std::end(toolOffset), 0.0);
        toolOffset[0] = variable(5401);
        toolOffset[1] = variable(5402);
        // G49 cancels tool length compensation, so a 49 in variable 4008 leaves the Z offset at 0.
        toolOffset[2] = zelcnc->getIVariable(4008) == 49 ? 0.0 : variable(5403);
        loadWorkOffset();
        updateTotalOffset();
        switch (passMode.load()) {
        case 1:
            readAndCheck();
            break;
        case 2:
            fillProgramRect(givenRecords);
            break;
        case 0:
            fillProgramRect(&ownRecords);
            break;
        default:
            qDebug() << "CSoftLimitsChecker: unknown pass mode" << passMode.load();
            break;
        }
    }
    givenRecords = nullptr;
    // A stopped pass emits its signal and leaves checkDone false, so partial results are not taken
    // for a finished check.
    if (stopRequested) {
        emit SoftLimitsCheckerFinished();
        stoppedDone = true;
    } else if (!requestPending && !m_abandoned) {
        checkDone = true;
        setVariable(5714, 1);
    }
}

// Reads the job through a window of two records, because the time of a move depends on the corner
// to the next one. Extents are updated as a record is read; its time is added one step later, when
// its follower is known.
void CSoftLimitsChecker::readAndCheck()
{
    ZelJob *job = KJob;
    recordCounter = 0;
    speedFactor = 1.0;
    // The first time mark comes with the 51st timed move at the earliest.
    timeCountdown = 50;
    std::fill(std::begin(axisTouched), std::end(axisTouched), false);
    std::fill(std::begin(extentValid), std::end(extentValid), false);
    timedFrom = zelcnc->getIVariable(5480);
    if (!zelcnc->checkSoftLimits4long()) {
        setVariable(7369, 1.0);
        checkDone = true;
        return;
    }
    clearTimes();
    toolNumber = 0;
    skipExtents = false;
    lineCount = 0;
    qDeleteAll(ownRecords);
    ownRecords.clear();
    startCheckPoint();
    for (int k = 0; k < 8; ++k) {
        // Both sets start from the same values, the largest in 7400 to 7407 and the smallest in
        // 7420 to 7427, so updateProgramExtents only ever widens the range.
        setVariable(7400 + k, variable(5041 + k));
        setVariable(7420 + k, variable(5041 + k));
    }
    if (!waitWhile([job] { return !job->jReady() || zelcnc->isModelRendering(); }))
        return;

    m_firstDone = false;
    QCmdRec prev;
    QCmdRec cur;
    int at = -1;
    const bool any = job->getCmd(&prev, 0, at);
    if (any) {
        updateProgramRect(&prev, m_firstDone);
        progressCounter += 1;
        lineCount = job->jCountList();
        // Thins out the time marks of long programs: 25000 lines give a stride of 3, which is one
        // mark for every 4 timed moves.
        timeStride = lineCount / 10000 + 1;
        for (int i = 1;; ++i) {
            if (stopRequested)
                return;
            if (!zelcnc || KJob != job) {
                // Another job is the main job now: this pass has no results to give.
                m_abandoned = true;
                return;
            }
            // Record 100 is read once 1124 records are parsed, or at once when the job is ready.
            if (!waitWhile(
                    [job, i] { return !job->jReady() && parsedCount(job) <= i + SoftLimitsParserLead - 1; }))
                return;
            if (!waitWhile([] { return zelcnc->isModelRendering(); }))
                return;
            if (!job->getCmd(&cur, i, at))
                break;
            updateLineTime(&prev, &cur);
            updateProgramRect(&cur, m_firstDone);
            progressCounter += 1;
            // prev needs its own copy, because the next getCmd fills cur again.
            prev.init();
            prev.fillCmd(&cur);
        }
    }
    // The loop times a record only when its follower arrives, so the last one is still open here.
    if (any)
        updateLineTime(&prev, nullptr);
    for (int k = 0; k < 3; ++k) {
        setVariable(7330 + k, extentMin[k]);
        setVariable(7333 + k, extentMax[k]);
    }
    if (any) {
        // The closing mark holds the full total, so the time left at the last line comes out as 0.
        // It waits for the lock, unlike the marks in updateLineTime, because no later move could
        // add it.
        QMutexLocker locker(&timeMutex);
        timeList.append({totalTime.load(), prev.srcLine});
    }
    setVariable(7369, 1.0);
}

// Runs over a list already in memory, so it needs no waiting for the parser and can look one
// record ahead directly.
void CSoftLimitsChecker::fillProgramRect(QVector<QCmdRec *> *records)
{
    checkDone = false;
    loadWorkOffset();
    updateTotalOffset();
    startCheckPoint();
    toolNumber = 0;
    skipExtents = false;
    if (!records || records->isEmpty())
        return;
    clearTimes();
    m_firstDone = false;
    for (int j = 0; j < records->size() && !stopRequested; ++j) {
        QCmdRec *rec = records->at(j);
        updateProgramRect(rec, m_firstDone);
        updateLineTime(rec, j + 1 < records->size() ? records->at(j + 1) : nullptr);
    }
}

void CSoftLimitsChecker::clearTimes()
{
    {
        QMutexLocker locker(&timeMutex);
        timeList.clear();
    }
    totalTime = 0.0;
    // The estimate starts from standstill.
    lastSpeed = 0.0;
    progressCounter = 0;
}

void CSoftLimitsChecker::placeAxis(int axis, double value)
{
    checkPoint[axis] = value;
    // expandCheckRect leaves out axes that were not placed, so an axis the program does not move
    // gets no extents.
    axisTouched[axis] = true;
}

// Tracks end points as programmed, without offsets, while extentMin and extentMax include them.
void CSoftLimitsChecker::updateProgramExtents(const QCmdRec *rec)
{
    for (int k = 0; k < 8; ++k) {
        if (!(rec->axisMask & (1u << k)))
            continue;
        const double v = rec->end.get(k);
        if (v > variable(7400 + k))
            setVariable(7400 + k, v);
        if (v < variable(7420 + k))
            setVariable(7420 + k, v);
    }
}

void CSoftLimitsChecker::updateProgramRect(QCmdRec *rec, bool &firstDone)
{
    const bool machine = rec->state.machineCoords;
    const bool absolute = rec->state.absolute;
    switch (rec->code) {
    case QCmdRec::CodeRapid: {
        // While skipExtents is on, moves change neither the extents nor the tracked point, but
        // updateLineTime still times them.
        if (skipExtents)
            break;
        if (!firstDone) {
            for (int k = 0; k < 3; ++k)
                if (rec->axisMask & (1u << k))
                    placeAxis(k, rec->end.get(k) + (machine ? 0.0 : totalOffset[k]));
            expandCheckRect();
            firstDone = true;
        }
        double p[8];
        for (int k = 0; k < 8; ++k) {
            // With a total offset of 100, a programmed end of 20 lies at 120; in absolute machine
            // coordinates it stays 20. An incremental machine move adds its step, held in center,
            // to the tracked point.
            if (!machine) {
                p[k] = rec->end.get(k) + totalOffset[k];
            } else if (absolute) {
                p[k] = rec->end.get(k);
            } else {
                p[k] = checkPoint[k] + rec->center.get(k);
            }
        }
        if (machine && absolute)
            updateProgramExtents(rec);
        if (machine && !absolute)
            qDebug() << "Incremental programming in Machine coordinates is dangerous!";
        for (int k = 0; k < 8; ++k)
            if (rec->axisMask & (1u << k))
                placeAxis(k, p[k]);
        expandCheckRect();
        break;
    }
    case QCmdRec::CodeLine: {
        if (skipExtents)
            break;
        if (machine) {
            kmessage(
                QCoreApplication::translate("CSoftLimitsChecker",
                                            "Machine coordinates for G1 are not implemented yet"),
                1);
            // The record leaves the extents and the tracked point as they were.
            break;
        }
        updateProgramExtents(rec);
        // The first move places the axes it names; an incremental one is that move itself,
        // taken from the start point.
        for (int k = 0; k < 8; ++k) {
            if (!(rec->axisMask & (1u << k)))
                continue;
            placeAxis(k, absolute ? rec->end.get(k) + totalOffset[k]
                                  : checkPoint[k] + rec->center.get(k));
        }
        firstDone = true;
        expandCheckRect();
        break;
    }
    case QCmdRec::CodeArc: {
        if (skipExtents)
            break;
        if (!firstDone) {
            for (int k = 0; k < 8; ++k)
                if (rec->axisMask & (1u << k))
                    placeAxis(k, rec->end.get(k) + totalOffset[k]);
            expandCheckRect();
        }
        // An arc can bulge beyond both its end points, so placing the end is not enough. The
        // extents so far go in as the rectangle and come back with the arc taken into account.
        XRect rect;
        ZelXPoint offset;
        for (int k = 0; k < 8; ++k) {
            rect.min.set(k, extentMin[k]);
            rect.max.set(k, extentMax[k]);
            offset.set(k, totalOffset[k]);
        }
        rec->Check_Arc_Rect_Offset(rect, offset);
        for (int k = 0; k < 8; ++k) {
            // An axis without valid extents had no real limits to put into the rectangle, so
            // nothing is taken back for it.
            if (!extentValid[k])
                continue;
            extentMin[k] = rect.min.get(k);
            extentMax[k] = rect.max.get(k);
        }
        for (int k = 0; k < 8; ++k)
            if (rec->axisMask & (1u << k))
                placeAxis(k, rec->end.get(k) + totalOffset[k]);
        updateProgramExtents(rec);
        expandCheckRect();
        firstDone = true;
        break;
    }
    case QCmdRec::CodeGCode: {
        const int code = int(std::lround(rec->techCode));
        if (code < 10)
            break;
        // G54 to G59 and the codes 591 to 593 carry the new work offset in center; it counts from
        // the next move on.
        if ((code >= 54 && code <= 59) || (code >= 591 && code <= 593)) {
            for (int k = 0; k < 3; ++k)
                workOffset[k] = rec->center.get(k);
        } else if (rec->param1 == 80) {
            // With param1 80, 5400 loads the offsets of the tool given, 5409 only notes a tool
            // number and 5525 switches skipExtents. A later record with param1 81 and 5400 loads
            // the offsets of the noted tool.
            if (rec->param2 == 5400)
                loadToolOffset(int(std::lround(rec->paramValue)));
            else if (rec->param2 == 5409)
                toolNumber = int(std::lround(rec->paramValue));
            else if (rec->param2 == 5525)
                skipExtents = rec->paramValue > 0.5;
        } else if (rec->param1 == 81 && rec->param2 == 5400) {
            loadToolOffset(toolNumber);
        }
        updateTotalOffset();
        break;
    }
    default:
        break;
    }
}

void CSoftLimitsChecker::expandCheckRect()
{
    for (int k = 0; k < 8; ++k) {
        if (!axisTouched[k])
            continue;
        if (!extentValid[k]) {
            extentMin[k] = checkPoint[k];
            // The small width keeps the maximum above the minimum even when the axis has been at
            // one point only.
            extentMax[k] = checkPoint[k] + 0.000001;
            extentValid[k] = true;
        } else {
            extentMin[k] = std::min(extentMin[k], checkPoint[k]);
            extentMax[k] = std::max(extentMax[k], checkPoint[k]);
        }
    }
}

// Estimates a move's time from a speed profile: a ramp from the entry speed v0 to the travel speed
// v, a stretch at v, and a ramp to the exit speed vE. The exit speed is kept as the entry speed of
// the next move.
void CSoftLimitsChecker::updateLineTime(QCmdRec *rec, QCmdRec *next)
{
    recordCounter += 1;
    // The counter is already raised, so a timedFrom of 10 makes the 11th record the first one
    // timed.
    if (recordCounter <= timedFrom || !zelcnc)
        return;
    if (rec->code != QCmdRec::CodeRapid && rec->code != QCmdRec::CodeLine &&
        rec->code != QCmdRec::CodeArc)
        return;

    const double v0 = lastSpeed;
    double a = zelcnc->cmdAcceleration(rec);
    // The ramps divide by a, so a zero, negative or NaN acceleration is replaced.
    if (!(a > 0.0))
        a = UnlimitedAcceleration;
    const double angle = lookAheadAngle(rec, next, 1);

    double v = 0.0;
    if (rec->code == QCmdRec::CodeArc) {
        v = zelcnc->getFeedSpeed(rec, 0);
        rec->startSpeeds[0] = v;
        rec->endSpeeds[0] = v;
        // CheckArcSpeed gets a copy, so the ramps below keep the acceleration of the command.
        double arcAcceleration = a;
        rec->CheckArcSpeed(1, v, arcAcceleration);
    } else if (rec->code == QCmdRec::CodeLine) {
        double k = 1.0;
        v = zelcnc->getFeedSpeedNR(rec, k);
    } else {
        v = zelcnc->rapidSpeed(0);
    }

    double vE = v;
    // A corner sharper than the exact stop angle ends at rest; a gentler one may be slowed by the
    // path tolerance, and otherwise the move leaves at full speed.
    if (angle > zelcnc->exactStopAngle()) {
        vE = 0.0;
    } else if (next && rec->state.pathTolerance > 0.000001 && 1 - std::cos(angle) > 0.000001) {
        const double tolerance = rec->state.pathTolerance;
        const double t0 = ZelInterpreter::minAccelerationTime();
        // The root is the length of the difference of two unit directions: 0 straight on, 1.414 at
        // 90 degrees. Tolerance 0.1 and t0 0.1 then give a corner speed of about 2.83. The test on
        // the cosine above keeps the divisor away from 0.
        double vc = t0 > 0.0 ? 4 * tolerance / (std::sqrt(2 - 2 * std::cos(angle)) * t0) : v;
        const double recLength = zelcnc->getCmdLength(rec, 1);
        const double nextLength = zelcnc->getCmdLength(next, 1);
        const double shorter = std::min(recLength, nextLength);
        // A tolerance below the shorter length also proves that length positive, so both divisions
        // below have a divisor above 0.
        if (vc < v && vc > 0.001 && tolerance < shorter && nextLength > 0.0) {
            for (int k = 0; k < 8; ++k) {
                const double change = ((rec->end.get(k) - rec->start.get(k)) / shorter -
                                       (next->end.get(k) - next->start.get(k)) / nextLength) *
                                      vc / CornerTime;
                const double limit = zelcnc->acceleration(k);
                // Where the change comes out at twice the axis limit, vc is halved, and the axes
                // after it are checked with the reduced vc.
                if (std::fabs(change) > limit && limit > 0.0)
                    vc *= limit / std::fabs(change);
            }
        }
        vE = std::min(v, vc);
    }

    const double length = rec->code == QCmdRec::CodeArc ? arcLength(rec) : lengthXYZ(rec);

    double tUp = std::fabs(v - v0) / a;
    double lengthUp = (v0 + v) / 2 * tUp;
    // A ramp of 0.1 ms or less is dropped and the move runs at its entry speed. From standstill v
    // is kept, as a speed of 0 would leave the move without a time.
    if (tUp <= 0.0001) {
        tUp = lengthUp = 0.0;
        if (v0 > 0.001)
            v = v0;
    }
    double tDown = std::fabs(vE - v) / a;
    double lengthDown = (vE + v) / 2 * tDown;
    if (tDown <= 0.0001) {
        tDown = lengthDown = 0.0;
        vE = v;
    }

    double t = 0.0;
    if (length > lengthUp + lengthDown) {
        // From 0 to 100 and back to 0 at acceleration 500, each ramp takes 0.2 and covers 10. A
        // length of 50 leaves 30 at full speed, so t is 0.3 + 0.4 = 0.7.
        t = v > 0.0 ? (length - lengthUp - lengthDown) / v + tUp + tDown : 0.0;
    } else if (vE + v0 < 0.000001) {
        // Too short to reach v, from rest to rest: half the length speeds up and half slows down.
        // Length 5 at acceleration 500 takes 2 * 0.1 = 0.2.
        t = 2 * std::sqrt(length / a);
    } else {
        double u = 0.0, w = 0.0;
        // With speed left at either end, the two ramp times are solved for. If that fails, the
        // mean of the end speeds gives the time; the branch above rules out a sum near 0.
        if (solveTriangle(length, v0, vE, a, u, w))
            t = u + w;
        else
            t = 2 * length / (vE + v0);
    }

    totalTime = totalTime.load() + t;
    timeCountdown -= 1;
    // If getTimeOf holds the lock, the mark is not lost: the countdown stays below 0 and the next
    // timed move tries again.
    if (timeCountdown < 0 && timeMutex.tryLock()) {
        timeList.append({totalTime.load(), rec->srcLine});
        timeMutex.unlock();
        timeCountdown = timeStride;
    }
    // Records that are not moves return earlier, so the speed carries across them.
    lastSpeed = vE;
}
