/*
 * Reworks command records before they become motion nodes: it copies them for running forwards or
 * backwards, shifts lathe X by the tool correction, holds speed and acceleration within axis
 * limits, and packs the data of a thread cut. The steps share interpreter state: runDirection
 * picks how a copy is built, currentPoint follows reversed relative moves from one record to the
 * next, and startOverrideUsed is consumed by the lathe correction. Most results come back through
 * reference arguments. Machine data is read from zelcnc, with a fallback wherever it may be null.
 */
#include <motion/zelinterpreter.h>

#include <core/geometry.h>
#include <core/numeric.h>
#include <core/planeaxes.h>
#include <core/programgeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/motionshared.h>

#include <QDebug>
#include <cmath>
#include <limits>

// A line or arc shorter than this becomes a dwell.
static const double NoTravel = 0.000001;
static const int DwellCode = 4;
static const double DwellSeconds = 0.1;
// Below this a displacement, a length or a speed ratio counts as none.
static const double CorrectionTiny = 0.000001;

static QString xyz(const ZelXPoint &p, int decimals)
{
    return QStringLiteral("(%1, %2, %3)")
        .arg(p.x, 0, 'f', decimals)
        .arg(p.y, 0, 'f', decimals)
        .arg(p.z, 0, 'f', decimals);
}

// Tells a full circle from an arc with no travel, since both end where they start. A plane above 2
// is refused before planeAxes is asked about it. Both plane axes must be in the mask and the
// radius must reach NoTravel.
bool ZelInterpreter::wholeTurn(const QCmdRec *record)
{
    if (!record || record->code != QCmdRec::CodeArc || record->state.plane > 2)
        return false;
    const PlaneAxes ax = planeAxes(record->state.plane);
    const unsigned both = (1u << ax.first) | (1u << ax.second);
    return (record->axisMask & both) == both && record->meetInPlane(record->start, record->end) &&
           record->getSRadius1() >= NoTravel;
}

// Returns a new record and leaves the one passed in unchanged. A null record still yields a new
// object, so the result is never null.
QCmdRec *ZelInterpreter::fillOutCmd(QCmdRec *record, const ZelXPoint *override)
{
    QCmdRec *copy = new QCmdRec(record);
    if (!record)
        return copy;
    // Done before any branch, because the relative branch below measures from currentPoint.
    if (override)
        currentPoint = *override;
    if (runDirection > 0) {
        if (override)
            copy->start = *override;
    } else if (record->state.absolute) {
        // Absolute ends need no running position: swapping them is enough to travel the same path
        // back, while the arc direction changes sign with runDirection.
        copy->start = record->end;
        copy->end = record->start;
        if (record->code == QCmdRec::CodeSpline) {
            // The two control points change places; the rest of the field is not used.
            for (int i = 0; i < 3; ++i) {
                copy->center.set(i, record->center.get(i + 3));
                copy->center.set(i + 3, record->center.get(i));
                copy->center.set(i + 6, 0.0);
            }
        }
        copy->arcDir = runDirection * record->arcDir;
    } else {
        // A relative record is laid out from currentPoint. Without an override, at X 10 an
        // increment of 4 gives delta -4, so the copy ends at X 6 and currentPoint becomes 6 for
        // the next reversed record.
        copy->start = currentPoint;
        if (record->code == QCmdRec::CodeArc) {
            copy->start = override ? *override : record->end;
            copy->end = record->start;
            currentPoint = record->start;
        } else {
            // The copy runs by `delta` from the current point: from the override back to the
            // record's start, or back by the record's increment (its centre field).
            for (int i = 0; i < NUM_AXES_XPOINT; ++i) {
                double delta = -record->center.get(i);
                double center = delta;
                if (override) {
                    const ZelXPoint &base = runDirection > 0 ? record->end : record->start;
                    delta = base.get(i) - override->get(i);
                    center = -delta;
                }
                copy->end.set(i, currentPoint.get(i) + delta);
                copy->center.set(i, center);
            }
            // The point follows the copy's end, as in the other branches.
            currentPoint = copy->end;
            qDebug().noquote() << "INTER--LINE:CP" << xyz(copy->center, 3);
        }
        copy->arcDir = runDirection * record->arcDir;
    }
    if (copy->code == QCmdRec::CodeLine || copy->code == QCmdRec::CodeArc) {
        // The sum of travel over all axes, not the true path length, so a move of a rotary axis
        // alone also counts. With 0.0000004 on X and 0.0000003 on Y the sum is 0.0000007, and the
        // line becomes a dwell.
        double travel = 0.0;
        for (int i = 0; i < NUM_AXES_XPOINT; ++i)
            travel += std::fabs(copy->end.get(i) - copy->start.get(i));
        // A whole turn goes around its circle, although it ends where it starts.
        if (travel < NoTravel && !wholeTurn(copy)) {
            // With this code prepare4core hands the record to encodeModal rather than encodeMove,
            // which drops a line that has no time.
            copy->code = QCmdRec::CodeGCode;
            copy->techCode = DwellCode;
            copy->techValue = DwellSeconds;
        }
    }
    return copy;
}

// Corrects start.x and end.x in place and returns dx, the X shift now in force. Each call clears
// startOverrideUsed, so an override holds for one record; a null record changes nothing else.
double ZelInterpreter::latheToolCorrection(QCmdRec *record, ZelXPoint &start, ZelXPoint &end,
                                           double &dx)
{
    if (!record) {
        startOverrideUsed = false;
        return dx;
    }
    // The shared correction moves X as the compensation codes say (and Z by the tool's Z
    // correction, which the interpreter does not take); only the X it gives is kept here.
    ZelXPoint s = start;
    ZelXPoint e = end;
    latheToolCorrection2(record, s, e);
    // An overridden start is already where the move must begin, so its X is left alone.
    if (!startOverrideUsed)
        start.x = s.x;
    end.x = e.x;

    // With d = 5, code 2 gives dx = 5 and code 1 gives -5. Code 3 takes its sign from the side in
    // force before, and keeps the old dx if there was none. Other codes set dx to 0, and X then
    // moves only if a side has to be taken back out.
    const double d = zelcnc ? zelcnc->toolCorrection(record->state.tool, 0) : 0.0;
    const int requested = record->state.latheComp;
    const int inForce = record->state.latheCompPrev;
    const bool sideInForce = inForce == 1 || inForce == 2;
    bool xMoves = false;
    if (requested == 1 || requested == 2) {
        dx = requested == 2 ? d : -d;
        xMoves = true;
    } else if (requested == 3) {
        if (sideInForce) {
            dx = inForce == 2 ? d : -d;
            xMoves = true;
        }
    } else {
        dx = 0.0;
        xMoves = sideInForce;
    }
    // A block that names only Z must still move X when the correction changes it, so X joins the
    // mask. Machine coordinates are exempt.
    if (xMoves && !record->state.machineCoords)
        record->axisMask |= 1u;
    startOverrideUsed = false;
    return dx;
}

// Adapts path length, speeds and acceleration so that no considered axis exceeds its own limits.
// Axes outside the mask, or moving no more than CorrectionTiny, are ignored, and so are limits of
// 0 or less.
void ZelInterpreter::fix4rotation(const ZelXPoint &D, double &L, double carried, double &vFeed,
                                  double &vEnd, double &a, int mask)
{
    auto considered = [&](int axis) {
        return (mask & (1 << axis)) && std::fabs(D.get(axis)) > CorrectionTiny;
    };
    auto maxSpeed = [](int axis) { return zelcnc ? zelcnc->maxSpeed(axis) : 0.0; };
    auto acceleration = [](int axis) { return zelcnc ? zelcnc->acceleration(axis) : 0.0; };

    // With no path length the feed has nothing to act on, so one axis takes its place. If A turns
    // 90 at 30 and B turns 40 at 10, they need 3 and 4, so B leads with L = 40 and vFeed = 10.
    if (L < CorrectionTiny) {
        qDebug().noquote() << "FIX4ROT::" << D.out(8) << "LEN=" << L << "v0-v1-v2" << carried
                           << vFeed << vEnd << "ACC=" << a;
        // The axis that needs longest at its own full speed leads the move.
        int lead = -1;
        double longest = 0.0;
        for (int axis = 0; axis < 8; ++axis) {
            if (!considered(axis) || maxSpeed(axis) <= 0.0)
                continue;
            const double t = std::fabs(D.get(axis)) / maxSpeed(axis);
            if (lead < 0 || t > longest) {
                lead = axis;
                longest = t;
            }
        }
        if (lead < 0 || longest < CorrectionTiny)
            return;
        const double v = maxSpeed(lead);
        // Keeps the ratio of end speed to feed, so it must run before vFeed is replaced: feed 20
        // and end speed 5 become 10 and 2.5.
        if (vFeed > 0.0)
            vEnd = vEnd * v / vFeed;
        vFeed = v;
        L = std::fabs(D.get(lead));
        a = acceleration(lead);
        qDebug() << "//Fixing speed & acceleration according Rotation:"
                 << "v__" << L << vFeed << vEnd << a;
        return;
    }

    // h is the time the slowest axis needs at full speed. For L = 10, vFeed = 5 and an axis
    // needing 3, the planned time of 2 is too short and vFeed drops to 10 / 3. A vEnd of 0 makes L
    // / vEnd infinite, so a stop stays a stop.
    double h = 0.0;
    for (int axis = 0; axis < 8; ++axis)
        if (considered(axis) && maxSpeed(axis) > 0.0)
            h = qMax(h, std::fabs(D.get(axis)) / maxSpeed(axis));
    if (h > 0.0) {
        if (h > L / vFeed)
            vFeed = L / h;
        if (h > L / vEnd)
            vEnd = L / h;
    }
    // Uses the feed already limited above. If an axis needs 0.5 to reach its share of the speed
    // but the path ramps up in 0.25, the ratio is 2 and the acceleration is halved.
    double o = 0.0;
    for (int axis = 0; axis < 8; ++axis)
        if (considered(axis) && acceleration(axis) > 0.0)
            o = qMax(o, std::fabs(D.get(axis)) * vFeed / L / acceleration(axis));
    if (a != 0.0 && vFeed / a > 0.0) {
        o /= vFeed / a;
        if (o > 1.0)
            a /= o;
    }
}

// K as the node carries it: truncated towards zero, 0 for what no integer can hold.
static qint64 fixedPoint(double k)
{
    // Tested before the cast, because converting a double outside the range of qint64 is
    // undefined.
    if (!std::isfinite(k) || std::fabs(k) >= 9.2e18)
        return 0;
    return qint64(k);
}

// Fills the payload with an end position and an advance per encoder count for each masked axis.
// The end point is read from the record's centre field, not from its end.
void ZelInterpreter::prepareG33(QCmdRec *record, cmdNodeGTech_t &payload)
{
    if (!record)
        return;
    // Only the first three axes can take part in a thread, and the record itself is narrowed to
    // them.
    record->axisMask &= 7u;
    const quint32 mask = record->axisMask;
    double delta[3];
    for (int axis = 0; axis < 3; ++axis)
        delta[axis] =
            (mask & (1u << axis)) ? record->center.get(axis) - record->start.get(axis) : 0.0;
    const double length = Hypot3D(delta[0], delta[1], delta[2]);
    const int counts = zelcnc ? zelcnc->spindleMaxEncoder() : 0;
    const int channel = zelcnc ? zelcnc->spindleEncoderChannel() : 0;
    if (counts <= 0 || length < CorrectionTiny)
        qWarning() << "G33 thread: no encoder counts per revolution (" << counts
                   << ") or no thread length (" << length << "): no axis advance";

    cmdNodeGTech_t::G33Axis axes[3] = {};
    double k = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(mask & (1u << axis)))
            continue;
        const double steps = zelcnc ? zelcnc->axisDimension(axis) : 1.0;
        axes[axis].end = iround(steps * record->center.get(axis));
        // An axis gets its share of the path per revolution, in steps per encoder count, scaled by
        // TwoTo32. For Z alone with delta -20, techValue 2, 1000 steps per unit and 4096 counts,
        // that is -20 * (2 / 20) * 1000 / 4096, about -0.488 before scaling.
        k = (counts > 0 && length >= CorrectionTiny)
                ? delta[axis] * (record->techValue / length) * steps / counts * TwoTo32
                : 0.0;
        axes[axis].advance = fixedPoint(k);
        qDebug() << "G33 thread: end(" << axis << axes[axis].end << axes[axis].advance
                 << "EndPoint=" << record->center.get(axis) << steps;
    }
    payload.setG33(quint8(channel), quint32(qMax(counts, 0)), mask, axes);
    // Serves the trace only: the end of the highest masked axis.
    qint32 last = 0;
    for (int axis = 2; axis >= 0; --axis)
        if (mask & (1u << axis)) {
            last = axes[axis].end;
            break;
        }
    qDebug() << "G33; size=" << payload.dataLen << k / 65536 << last
             << "  SpindleSpeed=" << record->state.spindleSpeed;
}
