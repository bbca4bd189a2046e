/*
 * Works out where a run of the job begins and queues what must happen before its first record, so
 * a stopped run can re-enter the toolpath part way. iStage1 chooses the start record and the
 * resume point, and findStartCmd tests that this point lies on the record. iStage2 then appends
 * prologue records to workList for spindle, tool and approach, and startStagesPassed clears the
 * one-time flags and trims the start record to the resume point. The steps depend on that order,
 * because they hand over startOverride, startState and aheadMachineCoords through members.
 * Negative results from the stages abort the start.
 */
#include <motion/zelinterpreter.h>

#include <core/geometry.h>
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/planeaxes.h>
#include <core/planegeometry.h>
#include <core/programgeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/devdrive.h>
#include <motion/motionshared.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>
#include <memory>

// The stop point of the last run, x..v (G-variables 5461..5468; rotary axes in the angle unit).
static const int StopPointVariable = 5461;
// G-variable 7453 set: a start stands Z at half of G-variable 7450 (when that is above 1).
static const int FixedStartZFlag = 7453;
static const int FixedStartZ = 7450;
// Base of a table indexed by the installed tool's number: tool 3 reads G-variable 4703.
static const int ToolZCorrectionVariable = 4700;
// Set: an edge start without a tool-on command switches the tool on (M71) at the resume point.
static const int EdgeToolOnVariable = 8201;
// M codes are held with 2000 added, as isProgramStop shows for M0 and M1, so M71 is 2071.
static const int ToolOnCode = 2071;
static const int EdgeStartVariable = 7520;
static const int CssModalCode = 96;
// Sent as a G-code record in place of a technology record when the active process code lies
// between 131 and 160.
static const int LaserModalCode = 131;
// Within this sum of the moved axes the resume point is the record's end: the run begins with
// the next record. Within the larger one an arc is finished as a line.
static const double DoneDistance = 0.001;
static const double ArcAsLineDistance = 0.005;
// 0.1 degree.
static const double ArcAngleTolerance = 0.0017453292519943296;
// An approach shorter than this is not made.
static const double ApproachDistance = 0.001;
// Below the soft-limit maximum of Z the lift goes to (inch and metric display).
static const double LiftBelowLimitInch = 0.02;
static const double LiftBelowLimit = 0.5;
// A machine position differing more than this in x, y, a and b is first turned in a and b on a
// bevel table.
static const double BevelTurnDistance = 0.5;

// Bit i of an axis mask stands for axis i of a point, which is why the loops test `1 << i`: Z is
// axis 2 and therefore 0x04.
static const int AxisX = 0x01;
static const int AxisY = 0x02;
static const int AxisZ = 0x04;
static const int AxisA = 0x08;
static const int AxisB = 0x10;

static bool isMotion(int code)
{
    return code == QCmdRec::CodeRapid || code == QCmdRec::CodeLine || code == QCmdRec::CodeArc;
}

// A stop record: M0 or M1.
static bool isProgramStop(const QCmdRec &record)
{
    const int tech = iround(record.techCode);
    return tech == 2000 || tech == 2001;
}

// Machine types 2, 3 and 4: cutting tables, bevel and 3D tables, lasers.
static bool isTable(int machine)
{
    return machine >= 2 && machine <= 4;
}

// X values that come from the controller as diameters are halved on such a lathe, because the
// points here are kept as radii.
static bool diameterLathe()
{
    return zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter();
}

// A record the start stages make: a copy of the start record with `code` and no job record
// behind it.
static QCmdRec *prologueRecord(const QCmdRec &start, int code)
{
    // The copy inherits the modal state, axis mask and end points, so callers set only what
    // differs. It is allocated with new, and the callers here hand it to workList.
    QCmdRec *record = new QCmdRec(&start);
    record->code = code;
    record->numNC = -1;
    record->srcLine = -1;
    return record;
}

static ZelXPoint workPosition()
{
    return devdrive ? devdrive->wposition2() : ZelXPoint();
}

// The record of source line `line`, searched from record `from` in run direction `dir`. The
// record at `from` itself serves when it belongs to the line or lies past it: stage 1 may have
// moved the start past a line the machine had finished, and the run then begins there.
static bool lineRecord(ZelJob *job, QCmdRec &record, int from, int line, int dir, int &at)
{
    if (from >= 0 && job->getCmd(&record, from, at) &&
        (record.srcLine == line || (record.srcLine - line) * dir > 0))
        return true;
    return job->getCmdByLine(&record, from, line, at, dir);
}

// The point lies within half the tolerance of the box of `s` and `e` in each of the first
// `axes` axes of `mask`.
static bool inBox(const ZelXPoint &p, const ZelXPoint &s, const ZelXPoint &e, int mask, int axes,
                  double tolerance)
{
    for (int i = 0; i < axes; ++i) {
        // Axes outside the mask are not tested, so an empty mask passes for any point.
        if (!(mask & (1 << i)))
            continue;
        // The ends may come in either order. A move from 0 to 10 with tolerance 0.08 accepts
        // values from -0.04 to 10.04.
        const double low = std::min(s.get(i), e.get(i)) - tolerance / 2;
        const double high = std::max(s.get(i), e.get(i)) + tolerance / 2;
        if (p.get(i) < low || p.get(i) > high)
            return false;
    }
    return true;
}

// The number of axes the tolerance and the box test count.
static int comparedAxes(int machine)
{
    // Types 2 and 4 are judged in x and y alone, a lathe in x, y and z, and the rest in the first
    // six axes.
    if (machine == 2 || machine == 4)
        return 2;
    return machine == 1 ? 3 : 6;
}

// On a lathe the correction digits are cut off by integer division: 1203 gives tool 12, and above
// 9999 four digits go, so 120003 also gives 12. Values up to 99, and tools on other machine types,
// are returned unchanged.
int ZelInterpreter::toolNumber(const QCmdRec &record)
{
    int tool = record.state.tool;
    if (zelcnc && zelcnc->machineType() == 1) {
        // T0101 is tool 1 with its correction 1.
        if (tool > 9999)
            tool /= 10000;
        else if (tool > 99)
            tool /= 100;
    }
    return tool;
}

// No record at the NC pointer: -2.
static int stopRecordMissing(int pointer, int index)
{
    qWarning().noquote() << QStringLiteral("InterProgram:Error:stopNC isn't found in list! (%1,%2)")
                                .arg(pointer)
                                .arg(index);
    return -2;
}

// Combines two motor steps of each compared axis as a root of squares, doubles it and adds a floor
// of 0.01. Two axes with 100 steps per unit give 0.01 + 2 * sqrt(0.02² + 0.02²), about 0.067.
// Without a controller only the floor remains.
double ZelInterpreter::resumeTolerance()
{
    const int machine = zelcnc ? zelcnc->machineType() : 0;
    double sum = 0.0;
    for (int i = 0; i < comparedAxes(machine); ++i) {
        // An axis without steps per unit has no step to resolve.
        const double k = zelcnc ? zelcnc->axisStepsPerUnit(i) : 0.0;
        if (k > 0.0)
            sum += (2.0 / k) * (2.0 / k);
    }
    return 0.01 + 2.0 * std::sqrt(sum);
}

// Returns 0 when the start may go on and a negative code when it must not. A result of 0 can still
// come with `found` false, which iStage2 then turns into an error, so callers must pass the flag
// on.
int ZelInterpreter::iStage1(QCmdRec &cmd, int &index, bool &found)
{
    // iStage2 reads this when it chooses the approach axes, so a value from an earlier start must
    // not survive.
    aheadMachineCoords = 0;
    found = false;
    ZelJob *job = KJob;
    const int pointer = zelcnc ? zelcnc->currentNCRecord() : -1;
    // No NC pointer means a start from the top: the first record is taken and no resume point is
    // worked out. Backwards there is nothing before the top, so `found` stays false.
    if (pointer < 0) {
        if (runDirection > 0 && job)
            found = job->getCmd(&cmd, 0, index);
        return 0;
    }
    if (!zelcnc || !job) {
        return stopRecordMissing(pointer, index);
    }
    const int machine = zelcnc->machineType();

    found = job->findCurrentProgramPoint(&cmd, nullptr, index);
    // Resuming on M0 or M1 would only stop again, so consecutive stop records are passed over in
    // the run direction. If the job ends while doing so, the start fails with -2.
    while (found && isProgramStop(cmd))
        found = job->getCmd(&cmd, index + runDirection, index);
    if (!found) {
        return stopRecordMissing(pointer, index);
    }

    std::unique_ptr<ZelXPoint> point(new ZelXPoint);
    // The saved stop point is used only when a run is resumed on something other than a rapid. At
    // record 0, or on a rapid, the machine's actual position counts instead.
    if (pointer > 0 && cmd.code != QCmdRec::CodeRapid) {
        // Where the last run stopped.
        const int unit = zelcnc->defaultAngularUnit();
        for (int i = 0; i < 8; ++i) {
            double value = zelcnc->getFVariable(StopPointVariable + i);
            if (ZelCNCBase::isRotaryAxisType(zelcnc->axisType(i))) {
                // Rotary axes are brought to radians: 90 in degrees (unit 0) and 100 in gradians
                // (unit 2) both become about 1.5708. Under other units the value is taken as it
                // is.
                if (unit == 0)
                    value *= M_PI / 180.0;
                else if (unit == 2)
                    value *= M_PI / 200.0;
            }
            point->set(i, value);
        }
        if (diameterLathe())
            point->x *= 0.5;
        // iStage2 builds an approach only while startState is 1.
        startState = 1;
    } else {
        *point = workPosition();
        // Keeps the plain work position, before axes of a machine-coordinate record are replaced
        // below.
        currentPoint = *point;
        // The end points of such a record are in machine coordinates, so the axes it names must be
        // compared with the machine position. The other axes stay in work coordinates.
        if (cmd.state.machineCoords && cmd.axisMask) {
            const ZelXPoint machinePoint = devdrive ? devdrive->machinePosition() : ZelXPoint();
            for (int i = 0; i < 8; ++i)
                if (cmd.axisMask & (1 << i))
                    point->set(i, machinePoint.get(i));
            if ((cmd.axisMask & AxisX) && diameterLathe())
                point->x *= 0.5;
        }
        startState = cmd.state.incremental;
    }
    // A variable value of 100 puts the start at Z 50. currentPoint follows only when it was set
    // from the work position above.
    if (zelcnc->getFVariable(FixedStartZFlag) != 0.0 && zelcnc->getFVariable(FixedStartZ) > 1.0) {
        point->z = 0.5 * zelcnc->getFVariable(FixedStartZ);
        if (!(pointer > 0 && cmd.code != QCmdRec::CodeRapid))
            currentPoint.z = point->z;
    }
    // Axes the machine does not have are held at 0, whatever the variables or the drive reported
    // for them.
    const int configured = zelcnc->configuredAxes();
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        if (!(configured & (1 << i)))
            point->set(i, 0.0);
    // Ownership moves to the member here; `point` is empty from now on and must not be used below.
    startOverride = std::move(point);

    // The plane of the start record.
    QCmdRec *plane = prologueRecord(cmd, QCmdRec::CodeGCode);
    // Queued first, so the plane is set before the records that follow. Plane 0 gives G17, 1 gives
    // G18 and 2 gives G19; the process code is cleared so that this record does not carry an
    // active tool.
    plane->state.processCode = 0;
    plane->techCode = plane->techValue = 17 + cmd.state.plane;
    workList.append(plane);

    const ZelXPoint &p = *startOverride;
    if (cmd.code == QCmdRec::CodeLine || cmd.code == QCmdRec::CodeArc) {
        // A backward run leaves the record at its start point, so that is the end to measure
        // against.
        const ZelXPoint &target = runDirection > 0 ? cmd.end : cmd.start;
        double sum = std::fabs(p.w - target.w);
        for (int i = 0; i < 8; ++i)
            if (cmd.axisMask & (1 << i))
                sum += std::fabs(p.get(i) - target.get(i));
        // With x at 10.0004 and a target of 10 the sum is 0.0004, so the record counts as done and
        // the next one is loaded. When there is no next record, the finished one stays the start
        // record.
        if (sum < DoneDistance) {
            QCmdRec next;
            int at = -1;
            if (job->getCmd(&next, index + runDirection, at)) {
                cmd.fillCmd(&next);
                index = at;
            }
        } else if (sum < ArcAsLineDistance && cmd.code == QCmdRec::CodeArc) {
            cmd.code = QCmdRec::CodeLine;
        }
    }

    if (!isMotion(cmd.code)) {
        // A technology or modal record: the state of the next motion decides how the start
        // point is found.
        if (startState != 0)
            cmd.start = cmd.end = p;
        QCmdRec ahead;
        int at = index;
        // Looks ahead in the run direction to the next motion; on a table the first record of
        // whatever kind ends the search. aheadMachineCoords keeps the setting of the last record
        // looked at.
        while (job->getCmd(&ahead, at + runDirection, at)) {
            aheadMachineCoords = ahead.state.machineCoords;
            if (ahead.code == QCmdRec::CodeLine || ahead.code == QCmdRec::CodeArc ||
                ahead.code == QCmdRec::CodeRapid || isTable(machine)) {
                startState = ahead.state.incremental;
                break;
            }
            if (startState == 1)
                cmd.start = cmd.end = p;
        }
    }

    // Only a resumed run has to prove that its point lies on the path.
    if (pointer > 0 && found) {
        if (startState == 1) {
            const ZelXPoint &from = runDirection < 1 ? cmd.end : cmd.start;
            // The stop values of these axes are replaced by those of the record's entry end, so
            // they cannot count as being off the path. Type 3 keeps its own B, because that axis
            // is part of its resume position.
            if (machine == 2 || machine == 4) {
                startOverride->z = from.z;
                startOverride->b = from.b;
                startOverride->c = from.c;
            } else if (machine == 3) {
                startOverride->z = from.z;
                startOverride->c = from.c;
            }
        }
        const int line = zelcnc->currentNCLine();
        if (findStartCmd(cmd, index, line)) {
            // A match on a stop record is no place to begin cutting from, so the search goes on
            // with the next line.
            if (!(cmd.code == QCmdRec::CodeTechnology && isProgramStop(cmd)))
                return 0;
            ++index;
            if (findStartCmd(cmd, index, line + 1))
                return 0;
        }
        // Types 2 and 4 are treated more leniently: off the path they continue with a message as
        // long as another record follows, while the other types abort here.
        if (machine != 2 && machine != 4) {
            kmessage(tr("Error: Current point not found on the toolpath! Running aborted (5)"), 1);
            return -5;
        }
        QCmdRec following;
        int at = -1;
        if (job->getCmd(&following, index + 1, at)) {
            kmessage(tr("Current point was found around the toolpath(*)"), 1);
            return 0;
        }
        kmessage(tr("Error: Current point not found on the toolpath! Running aborted(2)"), 1);
        return -3;
    }
    return 0;
}

// Tests whether the resume point lies on the record of `line`. cmd and index are written only on
// success. Accepting a rapid can also change startOverride and set startState, so a successful
// call has effects beyond its parameters.
bool ZelInterpreter::findStartCmd(QCmdRec &cmd, int &index, int line)
{
    ZelJob *job = KJob;
    if (!job || !zelcnc || !startOverride)
        return false;
    QCmdRec record;
    int at = -1;
    if (!lineRecord(job, record, index, line, runDirection, at))
        return false;
    // The start record itself is checked as stage 1 has left it: an arc the machine stopped
    // at the end of is finished as a line.
    if (at == index && cmd.numNC == at)
        record.fillCmd(&cmd);

    const int machine = zelcnc->machineType();
    const bool table = isTable(machine);
    const double tolerance = resumeTolerance();
    const int axes = comparedAxes(machine);
    int compared = zelcnc->backToPathAxes();
    // An edge start need not lie on the path in x and y, so those axes leave the comparison;
    // except on type 2, a and b leave it as well.
    if (zelcnc->edgeStart())
        compared &= machine == 2 ? ~(AxisX | AxisY) : ~(AxisX | AxisY | AxisA | AxisB);
    bool corrected = false;
    {
        // The flag is shared under jobLock. Copying it keeps the lock short and gives the whole
        // test one consistent value.
        QMutexLocker lock(&job->jobLock);
        corrected = job->visionCorrected;
    }
    ZelXPoint p = *startOverride;
    bool accepted = false;

    switch (record.code) {
    case QCmdRec::CodeLine: {
        // Copies, because the ends are changed for the test and the record itself must keep its
        // values.
        ZelXPoint s = record.start;
        ZelXPoint e = record.end;
        if (!record.state.absolute) {
            // A relative move runs from wherever the machine is.
            s = p;
            // For a relative move `center` holds the offsets: standing at x 5 with an offset of 3,
            // the line runs from 5 to 8. The point is then its own start.
            for (int i = 0; i < NUM_AXES_XPOINT; ++i)
                e.set(i, p.get(i) + record.center.get(i));
        }
        // Setting ignored axes to 0 in all three points removes them from both the distance and
        // the box.
        for (int i = 0; i < 8; ++i) {
            if (!(compared & (1 << i))) {
                p.set(i, 0.0);
                s.set(i, 0.0);
                e.set(i, 0.0);
            }
        }
        if (machine == 1) {
            qDebug().noquote() << "LATHE##G4042##" << record.state.latheComp
                               << record.state.latheCompPrev << s.out(3) << e.out(3);
            latheToolCorrection2(&record, s, e);
            qDebug().noquote() << ">>LATHE##G4042##" << s.out(3) << e.out(3);
        }
        // With visionCorrected set, the position is not checked. startStagesPassed clears the
        // flag, so this holds for one start only.
        if (corrected) {
            accepted = true;
            break;
        }
        // Tables measure in the XY plane alone, so a raised or lowered Z does not count as being
        // off the line.
        const double d = table ? dist_p_s(p.x, p.y, 0.0, s.x, s.y, 0.0, e.x, e.y, 0.0)
                               : dist_p_s(p.x, p.y, p.z, s.x, s.y, s.z, e.x, e.y, e.z);
        // Both tests are needed. On a line from (0,0) to (10,10) the point (10,0) lies in the box
        // but about 7.07 off the line, while the box also covers rotary axes that the distance
        // leaves out.
        accepted = inBox(p, s, e, compared, axes, tolerance) && d < tolerance;
        break;
    }
    case QCmdRec::CodeRapid: {
        ZelXPoint s = record.start;
        ZelXPoint e = record.end;
        // All three X values are doubled together, so they remain comparable; a radius error of
        // 0.01 then counts as 0.02 against the tolerance.
        if (diameterLathe()) {
            s.x *= 2.0;
            e.x *= 2.0;
            p.x *= 2.0;
        }
        if (corrected) {
            accepted = true;
            break;
        }
        const int gotoPath = zelcnc->getAxesGotoPath(&record);
        const bool machineCoords = record.state.machineCoords;
        bool near = true;
        // Axes that the approach will move are added to the box, except for a record in machine
        // coordinates, whose own axes alone are tested.
        int boxAxes = record.axisMask | (machineCoords ? 0 : gotoPath);
        if (table) {
            near = dist_p_s(p.x, p.y, 0.0, s.x, s.y, 0.0, e.x, e.y, 0.0) < tolerance;
        } else if (!machineCoords) {
            // The axes the rapid and the approach do not move must already be there.
            double sum = 0.0;
            for (int i = 0; i < 8; ++i) {
                const int bit = 1 << i;
                if ((compared & bit) && !(record.axisMask & bit) && !(gotoPath & bit))
                    sum += std::fabs(p.get(i) - e.get(i));
            }
            near = sum < tolerance;
        }
        accepted = near && inBox(p, s, e, boxAxes & compared, axes, tolerance);
        if (!accepted)
            break;
        if (gotoPath) {
            // The approach brings these axes to the rapid's end, so the resume point takes their
            // end values. This happens only after acceptance, so a rejected record leaves the
            // point untouched.
            for (int i = 0; i < NUM_AXES_XPOINT; ++i)
                if (gotoPath & (1 << i))
                    startOverride->set(i, record.end.get(i));
            if (!machineCoords) {
                const int machineAxes = zelcnc->prgStateMachineAxes(&record);
                if (machineAxes)
                    qDebug() << "WAS MACHINE MASK::::" << QString::number(machineAxes, 16)
                             << QString::number(gotoPath, 16)
                             << QString::number(record.axisMask, 16);
                // The rapid itself must now drive the approach axes too, apart from those that
                // prgStateMachineAxes reports.
                record.axisMask |= quint16(gotoPath & ~machineAxes);
            }
        }
        startState = 1;
        break;
    }
    case QCmdRec::CodeArc: {
        const PlaneAxes plane = planeAxes(record.state.plane);
        const double rs = record.getSRadius1();
        const double re = record.getERadius1();
        const double rp = record.getSRadius(0, &p);
        const int dir = record.arcDir * runDirection;
        // `full` is the sweep of the whole arc and `rest` the sweep from the resume point to its
        // end. A closed arc is flagged for `full`, since its start and end angles coincide.
        const double full =
            CalcDelta(record.getStartAn(), record.getEndAngle(1), dir,
                      record.completeCircle() || record.meetInPlane(record.start, record.end));
        const double rest =
            CalcDelta(record.getStartAngle(0, &p), record.getEndAngle(1), dir, false);
        const ZelXPoint &target = runDirection >= 1 ? record.end : record.start;
        const double offEnd = std::fabs(p.get(plane.first) - target.get(plane.first)) +
                              std::fabs(p.get(plane.second) - target.get(plane.second));
        // At the arc's end in its plane no sweep is left, so the record is finished as a line.
        if (offEnd < 1e-9) {
            accepted = true;
            record.code = QCmdRec::CodeLine;
        } else if (std::fabs(rest) <= 1e-5) {
            double offStart = 0.0;
            for (int i = 0; i < NUM_AXES_XPOINT; ++i)
                offStart += std::fabs(p.get(i) - record.start.get(i));
            accepted = offStart < 1e-6;
            if (accepted)
                record.code = QCmdRec::CodeLine;
        } else {
            // The remaining sweep must have the arc's sign and be no longer than the arc plus 0.1
            // degree: on a 90 degree arc, 30 left passes and 270 does not. The radius may lie
            // between the start and end radii, which can differ, widened by the tolerance.
            accepted = rest * full >= 0.0 &&
                       std::fabs(rest) <= ArcAngleTolerance + std::fabs(full) &&
                       std::min(rs, re) - tolerance < rp && rp < std::max(rs, re) + tolerance;
        }
        break;
    }
    default: {
        // A record without motion has no path to test, so the machine must stand at the resume
        // point in each compared axis. Writing the test as a negated `<` also rejects a NaN.
        const ZelXPoint w = workPosition();
        accepted = true;
        for (int i = 0; i < 8; ++i)
            if ((compared & (1 << i)) && !(std::fabs(w.get(i) - p.get(i)) < tolerance))
                accepted = false;
        break;
    }
    }
    if (!accepted)
        return false;
    index = at;
    cmd.fillCmd(&record);
    return true;
}

// Queues the prologue in the order it has to run: spindle limit, turning of a and b, tool on, then
// the approach. Returns -3 without a start record and -5 for a wrong tool.
int ZelInterpreter::iStage2(QCmdRec &cmd, int &index, bool &found)
{
    Q_UNUSED(index);
    if (!found) {
        qWarning() << "InterProgram():Error:Program is empty??? Cmd==0";
        return -3;
    }
    rapidEndDelta.clear();
    rapidEnd = cmd.start;
    if (!zelcnc)
        return 0;
    const int machine = zelcnc->machineType();
    const bool table = isTable(machine);
    const bool edge = zelcnc->edgeStart();
    const int pointer = zelcnc->currentNCRecord();
    const int processCode = cmd.state.processCode;
    // Where the run re-enters the toolpath; the record's start without a resume point.
    const ZelXPoint here = startOverride ? *startOverride : cmd.start;

    if (processCode != 0) {
        // The tool was on at the start record.
        if (machine == 1 && cmd.state.cssMode) {
            // The limit is queued ahead of the tool-on record, so it is already set when the
            // spindle starts under constant surface speed.
            QCmdRec *css = prologueRecord(cmd, QCmdRec::CodeGCode);
            css->techCode = CssModalCode;
            css->techValue = cmd.state.spindleLimit;
            css->start = css->end = here;
            qDebug() << ">>>SPINDLE/MaxSpeed" << cmd.state.spindleLimit;
            updateLastPoint(css);
            workList.append(css);
        }
        const int tool = toolNumber(cmd);
        if (tool != zelcnc->getIVariable(InstalledToolVariable)) {
            kmessage(tr("Error: Wrong Tool installed. Please change to #") + QString::number(tool),
                     1);
            // Tables go on after the message; other machines refuse to start with the wrong tool.
            if (!table)
                return -5;
        }
        // A start record that switches on this very process code needs no extra tool-on record,
        // unless this is an edge start.
        const bool startSwitchesOn =
            cmd.code == QCmdRec::CodeTechnology && iround(cmd.techCode) == processCode;
        if (!startSwitchesOn || edge) {
            if (machine == 3) {
                const ZelXPoint position = workPosition();
                const double turn = std::fabs(here.x - position.x) +
                                    std::fabs(here.y - position.y) +
                                    std::fabs(here.a - position.a) + std::fabs(here.b - position.b);
                // The differences are added up, so 0.3 in x and 0.3 in y pass the limit of 0.5
                // although neither does alone.
                if (turn > BevelTurnDistance) {
                    QCmdRec *rapid = prologueRecord(cmd, QCmdRec::CodeRapid);
                    rapid->state.processCode = 0;
                    rapid->axisMask = AxisA | AxisB;
                    rapid->start = rapid->end = here;
                    rapid->center = ZelXPoint();
                    rapid->center.a = -here.a;
                    rapid->center.b = -here.b;
                    workList.append(rapid);
                }
            }
            // Cutting tables switch the tool on after the approach (below).
            if (edge || (machine != 2 && machine != 4)) {
                QCmdRec *on = prologueRecord(cmd, QCmdRec::CodeTechnology);
                on->techCode = processCode;
                on->start = on->end = here;
                // Speeds up to 0.1 count as not programmed, and the controller's spindle setting
                // is used instead.
                if (cmd.state.spindleSpeed > 0.1) {
                    if (cmd.state.cssMode) {
                        qDebug() << "Cmd.state()->lathe_constant_surface" << cmd.state.spindleSpeed;
                        // Under G96 the programmed value is a surface speed, so the controller has
                        // to work out the spindle speed from it.
                        on->techValue = zelcnc->getG96SpindleSpeed(&cmd);
                    } else {
                        on->techValue = cmd.state.spindleSpeed;
                    }
                } else {
                    on->techValue = zelcnc->spindleSpeedSetting();
                }
                workList.append(on);
            }
        }
    } else if (edge && pointer > 0 && zelcnc->getFVariable(EdgeToolOnVariable) != 0.0) {
        QCmdRec *on = prologueRecord(cmd, QCmdRec::CodeTechnology);
        on->techCode = ToolOnCode;
        on->start = on->end = here;
        workList.append(on);
    }

    // A resumed run and a table get an approach whatever stage 1 derived from the modal state.
    if (pointer > 0 || table)
        startState = 1;
    if (!startOverride || startState != 1)
        return 0;

    // The approach from where the machine stands to the resume point.
    const ZelXPoint position = workPosition();
    // A reference, so the Z change made below reaches startOverride and, through
    // startStagesPassed, the start record.
    ZelXPoint &p = *startOverride;
    // The record's own axes always count. The axes that lead back to the path are added only if
    // neither this record nor the one seen ahead uses machine coordinates.
    int moved = cmd.axisMask;
    if (!cmd.state.machineCoords && !aheadMachineCoords)
        moved |= zelcnc->getAxesGotoPath(&cmd);
    // Begins as a copy of the target, so axes that do not move show no difference later.
    ZelXPoint from = p;
    double distance = 0.0;
    // A relative record on a lathe leaves the distance at 0 and so gets no approach.
    if (machine != 1 || cmd.state.absolute) {
        for (int i = 0; i < 8; ++i) {
            if (moved & (1 << i)) {
                from.set(i, position.get(i));
                distance += std::fabs(p.get(i) - position.get(i));
            }
        }
    }
    const bool dieBoard = dieBoardLaser();

    if (distance > ApproachDistance) {
        if (moved & ~AxisZ) {
            if (cmd.state.inMacro)
                return 0;
            // True only if an axis other than Z really has to travel; a difference in Z alone
            // needs no lift.
            bool across = false;
            for (int i = 0; i < 8; ++i)
                if (i != 2 && (moved & (1 << i)) && std::fabs(from.get(i) - p.get(i)) > 1e-6)
                    across = true;
            const int move = zelcnc->gotoPathMove();
            // Modes 1 and 2 split the approach into lift, travel and lower, so that the sideways
            // move is made at the top. Other modes go in one move.
            if (across && (move == 1 || move == 2)) {
                // A maximum of 100 gives a lift to 99.5 in metric display.
                const double top =
                    zelcnc->softLimitMax(2) -
                    (zelcnc->inchDisplay() != 0 ? LiftBelowLimitInch : LiftBelowLimit);
                QCmdRec *lift = prologueRecord(cmd, QCmdRec::CodeRapid);
                lift->techValue = 0;
                lift->start = lift->end = from;
                lift->end.z = top;
                lift->axisMask = AxisZ;
                // The height comes from the machine's soft limit, so the lift has to be read in
                // machine coordinates.
                lift->state.machineCoords = 1;
                if (machine == 4 || dieBoard)
                    lift->state.processCode = 0;
                updateLastPoint(lift);
                workList.append(lift);

                QCmdRec *travel = prologueRecord(cmd, QCmdRec::CodeRapid);
                travel->techValue = 0;
                travel->start = lift->end;
                travel->end = p;
                travel->end.z = top;
                // Z is left out of the mask, so the axis stays at the lifted height during the
                // travel.
                travel->axisMask = quint16(moved & ~AxisZ);
                updateLastPoint(travel);
                workList.append(travel);

                const double correction = zelcnc->getFVariable(
                    ToolZCorrectionVariable + zelcnc->getIVariable(InstalledToolVariable));
                if (std::fabs(correction) > 0.001) {
                    // With p.z 12, a correction of 2 and a record starting at Z 10, `u` is 10 and
                    // becomes the resume height. If that does not fit but the record is level, its
                    // own Z is used; otherwise p.z stays.
                    const double u = p.z - correction;
                    qDebug() << "GVAR_TOOL_1_Z_CORRECTION" << correction << p.z << u << cmd.start.z
                             << cmd.end.z;
                    if (std::fabs(u - cmd.start.z) <= 0.001)
                        p.z = u;
                    else if (std::fabs(cmd.start.z - cmd.end.z) <= 0.001)
                        p.z = cmd.start.z;
                }
                QCmdRec *lower = prologueRecord(cmd, QCmdRec::CodeRapid);
                lower->techValue = 0;
                lower->start = travel->end;
                lower->end = travel->end;
                lower->end.z = p.z;
                lower->axisMask = AxisZ;
                updateLastPoint(lower);
                workList.append(lower);
                return 0;
            }
        }
        if (cmd.state.inMacro)
            return 0;
        // Tables approach with a line record, other machines with a rapid.
        QCmdRec *approach = prologueRecord(cmd, table ? QCmdRec::CodeLine : QCmdRec::CodeRapid);
        approach->techValue = 0;
        approach->start = from;
        approach->end = p;
        // For a record in machine coordinates the mask copied from the start record stays in
        // force.
        if (!cmd.state.machineCoords)
            approach->axisMask = quint16(zelcnc->getAxesGotoPath(&cmd));
        // Clears the process code so that this approach does not carry an active tool; where
        // needed, the tool-on record comes after it.
        if (machine == 4 || ((machine == 2 || machine == 3) && dieBoard))
            approach->state.processCode = 0;
        updateLastPoint(approach);
        workList.append(approach);
        if (table && processCode) {
            QCmdRec *on = nullptr;
            // Process codes in this range are restored through the modal code 131; others, such as
            // 2071, go out as a technology record with their own code.
            if (processCode >= 131 && processCode <= 160) {
                qDebug() << "ADD::G131";
                on = prologueRecord(cmd, QCmdRec::CodeGCode);
                on->techCode = LaserModalCode;
            } else {
                on = prologueRecord(cmd, QCmdRec::CodeTechnology);
                on->techCode = processCode;
            }
            on->start = on->end = p;
            workList.append(on);
        }
        return 0;
    }
    // Already at the resume point, so no approach is made, but a cutting move on a table still
    // needs its tool switched on first.
    if (table && processCode && (cmd.code == QCmdRec::CodeLine || cmd.code == QCmdRec::CodeArc)) {
        QCmdRec *on = prologueRecord(cmd, QCmdRec::CodeTechnology);
        on->techCode = processCode;
        on->start = on->end = p;
        updateLastPoint(on);
        workList.append(on);
    }
    return 0;
}

// Must run after both stages, since it clears flags they read and uses the final resume point.
void ZelInterpreter::startStagesPassed(QCmdRec &start)
{
    // The next start is a normal one again.
    if (zelcnc) {
        zelcnc->setEdgeStart(false);
        const int machine = zelcnc->machineType();
        if (machine == 2 || machine == 3)
            zelcnc->setVariable(EdgeStartVariable, 0.0);
    }
    if (ZelJob *job = KJob) {
        // Taken for the same reason as in findStartCmd: the flag belongs to the job and is guarded
        // by jobLock.
        QMutexLocker lock(&job->jobLock);
        job->visionCorrected = false;
    }
    pass2Index = 0;
    corePoint = workPosition();
    creepActive = false;
    if (!startOverride)
        return;
    // Cuts the record down to the part still to be run: backwards its end moves to the resume
    // point, forwards its start.
    if (runDirection < 0)
        start.end = *startOverride;
    else
        start.start = *startOverride;
    if (start.code == QCmdRec::CodeRapid && !start.state.absolute) {
        // With its start moved, the rapid has to go to its stored end, not by an offset from the
        // resume point.
        qWarning() << ">>39<< fix to absolute=1";
        start.state.absolute = 1;
    }
}
