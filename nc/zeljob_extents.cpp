/*
 * Walks a program's records in order to build the box of positions it reaches and to report the
 * first position outside the soft limits. getProgramRect() carries a running position and a shift
 * made of work offset and tool length; code records change these for the moves that follow, so the
 * order of the list matters. Each motion updates the position, marks its axes as seen and passes
 * the point to expandRect(). The seen flags, started flags and limits are members that
 * getProgramRect() sets up before the walk, and expandRect() relies on them.
 */
#include <core/kmessage.h>
#include <core/planeaxes.h>
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <core/zelcncbase.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <cmath>

namespace
{

constexpr int AxisCount = 6;
constexpr int SeenAxes = 8;

// Without a core object every variable reads as 0.0, so the walk then starts from zero position
// and zero tool lengths.
double coreVariable(int n)
{
    return zelcnc ? zelcnc->getFVariable(n) : 0.0;
}

// While record i is handled, record i + 8 is being fetched; this affects speed only, not the
// result.
constexpr int WalkPrefetch = 8;

// The cache lines that the walk reads of every move: the code, the end point's first axes, the
// modal state and the axis mask. The walk is bound by reading the records; what only some
// records need (the centre, the source line of a report) is left to be read when it is.
inline void prefetchWalkedFields(const QCmdRec *rec)
{
    __builtin_prefetch(&rec->code);
    __builtin_prefetch(&rec->end);
    __builtin_prefetch(&rec->state);
    __builtin_prefetch(&rec->axisMask);
}

ZelXPoint plus(const ZelXPoint &a, const ZelXPoint &b)
{
    ZelXPoint r;
    for (int k = 0; k < NUM_AXES_XPOINT; ++k)
        r.set(k, a.get(k) + b.get(k));
    return r;
}

// The source line is counted from 0 and shown from 1, so index 41 is printed as "(42)". The log
// copy is optional; the message to the user is sent either way.
void report(const QString &text, int sourceLine, bool toLog)
{
    const QString message = text + QString::asprintf(" (%d)", sourceLine + 1);
    if (toLog)
        qWarning().noquote() << message;
    kmessage(message, 1);
}

} // namespace

// Widens the rectangle by the point on the seen axes, then tests the limits. True comes back at
// most once per walk, for the first violation, so that one bad program does not flood the user
// with messages.
bool ZelJob::expandRect(XRect &rect, const ZelXPoint &point)
{
    for (int k = 0; k < SeenAxes; ++k) {
        if (!axisSeen[k])
            continue;
        const double v = point.get(k);
        // The first value of an axis overwrites what the caller's rectangle held, so old contents
        // do not leak into the result.
        if (rectStarted[k]) {
            rect.min.set(k, qMin(rect.min.get(k), v));
            rect.max.set(k, qMax(rect.max.get(k), v));
        } else {
            rectStarted[k] = true;
            rect.min.set(k, v);
            // The small margin keeps an axis with a single value from having zero width. A first
            // value of 10 gives 10 to 10.000001; a following 7 moves only the minimum.
            rect.max.set(k, v + 1e-6);
        }
    }
    // Later points still widen the rectangle above; just the limit test stops.
    if (limitReported)
        return false;
    for (int k = 0; k < AxisCount; ++k) {
        if (!axisSeen[k])
            continue;
        const double v = point.get(k);
        // The comparison is strict: a point exactly on a limit passes.
        if ((checkMax[k] && v > limitMax[k]) || (checkMin[k] && v < limitMin[k])) {
            limitReported = true;
            return true;
        }
    }
    return false;
}

// A null list selects the processed records, or the job's own records when there are none
// processed. An empty list returns false and leaves the rectangle untouched.
bool ZelJob::getProgramRect(XRect &rect, QVector<QCmdRec *> *list)
{
    if (!list)
        list = processedRecords->isEmpty() ? jobRecords : processedRecords;
    if (list->isEmpty())
        return false;

    const int control = zelcnc ? zelcnc->softLimitControlMask() : 0;
    const int limits = zelcnc ? zelcnc->softLimitMask() : 0;
    limitReported = false;
    for (int k = 0; k < AxisCount; ++k) {
        // An axis is tested only if its control bit is set and the limit itself is enabled: bit k
        // for the minimum, bit 16 + k for the maximum. Axis 2 thus needs bit 2 in the control
        // mask, and bit 2 or bit 18 in the limit mask.
        checkMax[k] = (control & (1 << k)) && (limits & (1 << (16 + k)));
        checkMin[k] = (control & (1 << k)) && (limits & (1 << k));
        // Both masks are zero without a core object, so a set flag also guarantees that the
        // pointer can be used here.
        limitMax[k] = checkMax[k] ? zelcnc->softLimitMax(k) : 0.0;
        limitMin[k] = checkMin[k] ? zelcnc->softLimitMin(k) : 0.0;
    }
    for (int k = 0; k < SeenAxes; ++k) {
        axisSeen[k] = false;
        rectStarted[k] = false;
    }

    double tool[3] = {coreVariable(5401), coreVariable(5402), coreVariable(5403)};
    if (zelcnc && zelcnc->getIVariable(4008) == 49)
        tool[2] = 0.0;
    double work[6] = {};
    if (zelcnc)
        for (int k = 0; k < 6; ++k)
            work[k] = zelcnc->currentWorkOffset(k);
    ZelXPoint shift;
    // Must run again after a change of work or tool for the change to reach later moves. The first
    // three axes add both parts (work 100 and tool 5 give 105); the next three take the work
    // offset alone.
    auto rebuildShift = [&]() {
        for (int k = 0; k < 3; ++k)
            shift.set(k, work[k] + tool[k]);
        for (int k = 3; k < 6; ++k)
            shift.set(k, work[k]);
    };
    rebuildShift();
    // The position starts from the core's variables 5021 to 5028. An axis the program never moves
    // keeps that value but stays out of the rectangle, because it is not marked as seen.
    ZelXPoint position;
    for (int k = 0; k < 8; ++k)
        position.set(k, coreVariable(5021 + k));

    // The programmed axes of a move take the target `base` (+ `add`) and count from now on.
    // Only those axes are read: the others of the record's points are not fetched.
    auto moveTo = [&](const QCmdRec *rec, const ZelXPoint &base, const ZelXPoint *add) {
        for (int k = 0; k < NUM_AXES_XPOINT; ++k) {
            if (!(rec->axisMask & (1u << k)))
                continue;
            if (k < SeenAxes)
                axisSeen[k] = true;
            // With a shift of 105, a programmed end of 20 becomes 125; with no addend the base is
            // taken as it stands.
            position.set(k, add ? base.get(k) + add->get(k) : base.get(k));
        }
    };
    bool skip = false;
    int rememberedTool = 0;
    bool found = false;
    const bool latheDiameter = zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter();

    const int count = list->size();
    for (int i = 0; i < count; ++i) {
        // The records lie apart in memory: the lines of the fields read here are fetched a few
        // records ahead.
        if (i + WalkPrefetch < count)
            prefetchWalkedFields(list->at(i + WalkPrefetch));
        const QCmdRec *rec = list->at(i);
        const bool machineCoords = rec->state.machineCoords;
        switch (rec->code) {
        case QCmdRec::CodeArc: {
            if (skip)
                break;
            // The arc's axes start from its start point, so that a rectangle the caller zeroed
            // does not take in the origin when the program begins with an arc.
            const PlaneAxes plane = planeAxes(rec->state.plane);
            // Both plane axes count even if the record's mask names only one, since an arc moves
            // in both.
            for (int k = 0; k < SeenAxes; ++k)
                if ((rec->axisMask & (1u << k)) || k == plane.first || k == plane.second)
                    axisSeen[k] = true;
            const ZelXPoint from = plus(rec->start, shift);
            if (expandRect(rect, from))
                report(tr("Error: Soft Limit control in line(G2/G3):"), rec->srcLine, false);
            rec->Check_Arc_Rect_Offset(rect, shift);
            // An arc can bulge past a limit between its end points: its own extremes are
            // positions the machine reaches, each coordinate of them on its own.
            XRect own{from, from};
            rec->Check_Arc_Rect_Offset(own, shift);
            if (expandRect(rect, own.min) || expandRect(rect, own.max))
                report(tr("Error: Soft Limit control in line(G2/G3):"), rec->srcLine, false);
            // Unlike moveTo(), this replaces the whole position, not just the programmed axes.
            position = plus(rec->end, shift);
            if (expandRect(rect, position))
                report(tr("Error: Soft Limit control in line(G2/G3):"), rec->srcLine, false);
            found = true;
            break;
        }
        case QCmdRec::CodeRapid: {
            if (skip)
                break;
            if (!found) {
                for (int k = 0; k < 3; ++k) {
                    if (!(rec->axisMask & (1u << k)))
                        continue;
                    position.set(k,
                                 machineCoords ? rec->end.get(k) : rec->end.get(k) + shift.get(k));
                    axisSeen[k] = true;
                }
                // The "(1)" marks a violation found while placing the first motion, "(2)" one
                // found by the step below that every rapid takes.
                if (expandRect(rect, position))
                    report(tr("(1)Error: Soft Limit control in line(G0):"), rec->srcLine, false);
            }
            if (!machineCoords) {
                if (!rec->state.absolute)
                    qDebug() << "program-incremental:" << position.out(3) << rec->center.out(3);
                moveTo(rec, rec->end, &shift);
            } else if (!rec->state.absolute) {
                qWarning() << "Incremental programming in Machine coordinates is dangerous!";
                // Here the record's center is used as the distance to travel, added to the running
                // position without the shift.
                moveTo(rec, position, &rec->center);
            } else {
                moveTo(rec, rec->end, nullptr);
            }
            if (expandRect(rect, position))
                report(tr("(2)Error: Soft Limit control in line(G0):"), rec->srcLine, false);
            found = true;
            break;
        }
        case QCmdRec::CodeLine: {
            if (skip)
                break;
            // Incremental mode is tested before machine coordinates further down, so an
            // incremental line adds its center to the position in either coordinate system.
            const bool absolute = rec->state.absolute;
            if (!found) {
                for (int k = 0; k < 3; ++k) {
                    if (!(rec->axisMask & (1u << k)))
                        continue;
                    if (!absolute)
                        position.set(k, position.get(k) + rec->end.get(k) - rec->start.get(k));
                    else
                        position.set(k, machineCoords ? rec->end.get(k)
                                                      : shift.get(k) + rec->end.get(k));
                    axisSeen[k] = true;
                }
                if (expandRect(rect, position))
                    report(tr("Error: Soft Limit control in line (G1):"), rec->srcLine, true);
            }
            // A line in machine coordinates goes to its end point as given.
            if (!absolute)
                moveTo(rec, position, &rec->center);
            else if (machineCoords)
                moveTo(rec, rec->end, nullptr);
            else
                moveTo(rec, rec->end, &shift);
            if (expandRect(rect, position))
                report(tr("Error: Soft Limit control in line (G1):"), rec->srcLine, true);
            found = true;
            break;
        }
        case QCmdRec::CodeGCode: {
            // The code is stored as a floating-point number; rounding avoids missing 54 when it is
            // held as 53.9999.
            const long v = std::lround(rec->techCode);
            if ((v >= 54 && v <= 59) || (v >= 591 && v <= 593)) {
                // The record's center carries the new offsets of the first three axes; the other
                // three keep theirs.
                for (int k = 0; k < 3; ++k)
                    work[k] = rec->center.get(k);
                rebuildShift();
            } else if (v < 0 || v > 9) {
                const int l = rec->param1;
                const int p = rec->param2;
                const double q = rec->paramValue;
                if (l == 80 && p == 5400) {
                    const int t = int(q);
                    tool[0] = zelcnc ? zelcnc->toolLengthX0(t) : 0.0;
                    tool[1] = zelcnc ? zelcnc->toolLengthY0(t) : 0.0;
                    tool[2] = zelcnc ? zelcnc->toolLengthZ0(t) : 0.0;
                    // On a lathe programmed in X diameters the X length is halved to a radius: 30
                    // becomes 15.
                    if (latheDiameter)
                        tool[0] /= 2.0;
                } else if (l == 80 && p == 5409) {
                    // Only noted here; the lengths of this tool are looked up when a record with
                    // 81 and 5400 arrives.
                    rememberedTool = int(q);
                } else if (l == 80 && p == 5525) {
                    // While this is set, motion records are passed over entirely: they change
                    // neither position nor rectangle. A later record with a value of 0.5 or less
                    // ends it.
                    skip = q > 0.5;
                } else if (l == 81 && p == 5400) {
                    tool[0] = zelcnc ? zelcnc->toolLengthX0(rememberedTool) : 0.0;
                    tool[1] = zelcnc ? zelcnc->toolLengthY0(rememberedTool) : 0.0;
                    tool[2] = zelcnc ? zelcnc->toolLengthZ0(rememberedTool) : 0.0;
                    rebuildShift();
                }
            }
            break;
        }
        default:
            break;
        }
    }
    // True once any motion was counted, whether or not a limit was exceeded. If it is false, the
    // rectangle is as the caller passed it.
    return found;
}
