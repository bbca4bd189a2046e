#include <motion/zelinterpreter.h>

#include <core/kinematicsmodel.h>
#include <core/kmessage.h>
#include <core/planeaxes.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/cimagetolaserbase.h>
#include <motion/motionshared.h>
#include <motion/speedlimits.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <algorithm>
#include <cmath>

// Piece boundaries closer than this on every axis are one point.
static const double SamePieceTolerance = 0.0001;
static const int TechnologyTypeVariable = 5701;
static const int RasterTechnology = 5;
// Marks the fired part of a raster line for the node encoder.
static const int RasterLineMark = 20;
static bool samePiecePoint(const ZelXPoint &a, const ZelXPoint &b)
{
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        if (std::fabs(a.get(i) - b.get(i)) > SamePieceTolerance)
            return false;
    return true;
}

// An arc whose radius changes by more than its start radius cannot be split; the operator is
// told that the program ends.
static bool arcRadiiVary(double rS, double dR)
{
    if (std::fabs(dR) <= rS)
        return false;
    kmessage(QString::asprintf("Arc Error: Start and End radius vary (%f ? %f). Program Aborted",
                               rS, rS + std::fabs(dR)),
             1);
    return true;
}

bool solveTriangle(double length, double vStart, double vEnd, double a, double &u, double &w)
{
    const double disc =
        16 * vEnd * vEnd - 8 * a * ((vEnd * vEnd - vStart * vStart) / a - 2 * length);
    u = disc >= 0.0 ? (std::sqrt(disc) - 4 * vEnd) / (4 * a) : -1.0;
    w = (vEnd - vStart) / a + u;
    return disc >= 0.0 && u >= 0.000000001 && w >= 0.000000001;
}

// The ramp lengths of a solved triangle, with vFeed lowered to its peak, and its mode: a ramp
// too short or out of proportion to the other is dropped.
static int triangleMode(double vStart, double &vFeed, double vEnd, double a, double u, double w,
                        double &lengthUp, double &lengthDown)
{
    vFeed = std::min(vFeed, a * u + vEnd);
    lengthUp = (vStart + vFeed) * w / 2;
    lengthDown = (vEnd + vFeed) * u / 2;
    if (lengthUp < 0.000001)
        return 4;
    if (lengthDown < 0.000001)
        return 1;
    if (lengthUp / lengthDown < 0.02)
        return 4;
    if (lengthUp / lengthDown > 50)
        return 1;
    return 5;
}

void ZelInterpreter::clearWorkList()
{
    while (!workList.isEmpty())
        delete workList.takeFirst();
}

void ZelInterpreter::insertCmd(int &index, QCmdRec *piece)
{
    if (splitDirection > 0) {
        workList.insert(index, piece);
        ++index;
    } else {
        workList.insert(index + 1, piece);
    }
}

void ZelInterpreter::appendCmd(int &index, QCmdRec *piece)
{
    if (piece->state.flyCode)
        qDebug().noquote() << "FLY-APPEND" << piece->start.out(9);
    if (splitDirection > 0)
        ++index;
    workList.insert(index, piece);
}

QCmdRec *ZelInterpreter::appendFromCmd(int &index, QCmdRec *source, const ZelXPoint &from,
                                       const ZelXPoint &to, double v1, double v2)
{
    QCmdRec *piece = new QCmdRec(*source);
    if (splitDirection > 0)
        piece->state.flyCode = 0;
    piece->setMoving(splitDirection, from, to, v1, v2);
    appendCmd(index, piece);
    SplitLongCmd(index, piece);
    return piece;
}

QCmdRec *ZelInterpreter::appendFromCmd(int &index, QCmdRec *source, const ZelXPoint &from,
                                       const ZelXPoint &to, double a1, double b1, double c1,
                                       double a2, double b2, double c2)
{
    QCmdRec *piece = new QCmdRec(*source);
    piece->setABCMoving(splitDirection, from, to, a1, b1, c1, a2, b2, c2);
    piece->state.flyCode = 0;
    appendCmd(index, piece);
    SplitLongCmd(index, piece);
    return piece;
}

int ZelInterpreter::getNextCmd(int &index, QCmdRec *record)
{
    if (!record || !KJob)
        return 0;
    return KJob->getCmd(record, index + runDirection, index) ? 1 : 0;
}

// The raster form: run-up, fired part at constant speed, run-out to rest.
static int splitRaster(ZelInterpreter &in, int &index, QCmdRec *rec)
{
    double ratio = 1.0;
    const double v = zelcnc->getFeedSpeedNR(rec, ratio);
    const int dir = in.splitDirection;
    const ZelXPoint a = dir > 0 ? rec->start : rec->end;
    const ZelXPoint b = dir > 0 ? rec->end : rec->start;
    const double d = ImageToLaser->runUpDistance();
    ZelXPoint p2 = a, p3 = b;
    if (rec->axisMask == 2) {
        p2.y = a.y + d;
        p3.y = b.y - d;
    } else {
        p2.x = a.x + d;
        p3.x = b.x - d;
    }
    QCmdRec fired(*rec);
    rec->setMoving(dir, a, p2, in.lastSplitSpeed, v);
    if (dir > 0)
        in.SplitLongCmd(index, rec);
    fired.param2 = RasterLineMark;
    fired.techValue = in.rasterLineId++;
    in.appendFromCmd(index, &fired, p2, p3, v, v);
    in.appendFromCmd(index, rec, p3, b, v, 0.0);
    in.lastSplitSpeed = 0.0;
    return 7;
}

int ZelInterpreter::makeSplitMode(double length, double &v0, double &v1, double &v2, double a,
                                  double &lengthUp, double &lengthDown)
{
    qDebug() << "### (L=" << length << "v0" << v0 << "v1" << v1 << "v2" << v2 << ")";
    if (!(a > 0.0))
        a = UnlimitedAcceleration;
    v1 = std::max(v1, v0);
    v2 = std::min(v2, v1);
    const double timeUp = std::fabs(v1 - v0) / a;
    const double timeDown = std::fabs(v1 - v2) / a;
    lengthUp = (v0 + v1) / 2 * timeUp;
    lengthDown = (v1 + v2) / 2 * timeDown;
    qDebug() << " timeUp=" << timeUp << "  timeDown=" << timeDown << "L Up/Down" << lengthUp
             << lengthDown << "acc=" << a;
    int mode;
    if (length <= lengthUp + lengthDown) {
        double u = 0.0, w = 0.0;
        const bool solved = solveTriangle(length, v0, v2, a, u, w);
        qDebug() << "D,T1,T2::" << solved << w << u;
        if (!solved) {
            if (v2 <= v0) {
                const double need = length > 0.0 ? (v0 * v0 - v2 * v2) / (2 * length) : 0.0;
                qDebug() << "DOWN: a=" << a << need;
                mode = a < 0.98 * need ? 12 : 4;
            } else {
                mode = 1;
            }
        } else {
            mode = triangleMode(v0, v1, v2, a, u, w, lengthUp, lengthDown);
        }
    } else {
        const double shortest = shortMinimumTime();
        mode = 7;
        if (timeUp < shortest) {
            mode &= ~1;
            lengthUp = 0.0;
            v0 = v1;
        }
        if (timeDown < shortest) {
            mode &= ~4;
            lengthDown = 0.0;
            v2 = v1;
        }
        if ((mode == 3 || mode == 6) && length > 0.0 &&
            (length - lengthUp - lengthDown) / length < 0.001)
            mode = mode == 3 ? 1 : 4;
    }
    qDebug() << "AC-Mode::" << mode;
    return mode;
}

int ZelInterpreter::SplitLine(int &index)
{
    if (index < 0 || index >= workList.size())
        return 0;
    QCmdRec *rec = workList[index];
    if (rec->code != QCmdRec::CodeLine && rec->code != QCmdRec::CodeArc)
        return 0;
    const int dir = splitDirection;
    const bool arc = rec->code == QCmdRec::CodeArc;

    if (ImageToLaser && zelcnc->getIVariable(TechnologyTypeVariable) == RasterTechnology &&
        int(rec->axisMask) == ImageToLaser->scanAxisMask())
        return splitRaster(*this, index, rec);

    // Speeds in traversal terms.
    double vEnd = dir < 0 ? rec->startSpeeds[0] : rec->endSpeeds[0];
    double vStart = lastSplitSpeed;
    double ratio = 1.0;
    double vFeed;
    const double sweepAll = arc ? rec->getDeltaAn() : 0.0;
    if (arc && (1 - std::cos(sweepAll / 2)) * rec->getSRadius(runDirection) >= 0.0005) {
        vFeed = std::min(getRealArcSpeed(rec), zelcnc->getFeedSpeed(rec, 0));
        vEnd = std::min(vEnd, vFeed);
    } else {
        vFeed = zelcnc->getFeedSpeedNR(rec, ratio);
    }
    double a = zelcnc->cmdAcceleration(rec);
    if (ratio < 1.0)
        a *= ratio;
    if (!(a > 0.0))
        a = UnlimitedAcceleration;

    const ZelXPoint from = dir > 0 ? rec->start : rec->end;
    const ZelXPoint to = dir > 0 ? rec->end : rec->start;
    ZelXPoint s = from;
    ZelXPoint e = s;
    for (int i = 0; i < 8; ++i)
        if (rec->axisMask & (1u << i))
            e.set(i, to.get(i));
    double dx = 0.0;
    if (zelcnc->machineType() == LatheMachine)
        latheToolCorrection(rec, s, e, dx);
    ZelXPoint d;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        d.set(i, e.get(i) - s.get(i));

    const PlaneAxes ax = planeAxes(rec->state.plane);
    double length = 0.0;
    double sweep = 0.0, rS = 0.0, rE = 0.0, dR = 0.0, startAngle = 0.0;
    if (!arc) {
        ZelXPoint delta = d;
        const int config = zelcnc->getAxesConfig();
        if (config == 4) {
            length = zelcnc->getLineLengthXYZ(delta, rec);
            if (length < 0.000001)
                length = zelcnc->getLineLengthABC(d);
        } else if (config == 2) {
            length = rec->getLineLengthTube();
        } else if (config == 3 || (config >= 5 && config <= 9)) {
            length = rec->lengthMode == 64 ? rec->getL3() : getLineLengthXYZBC(rec);
        } else {
            length = zelcnc->getLineLengthXYZ(delta, rec);
            if (length < 0.00000001)
                length = zelcnc->getLineLengthABC(d);
        }
        if (!(length >= 0.00000001)) {
            qWarning().noquote() << "XYZ:Zero-Length:" << length << rec->code << rec->start.out(9)
                                 << rec->end.out(9);
            return 0;
        }
        const double t = std::max(std::fabs(length / vFeed), 0.000001);
        checkMaxSpeedP(d, t, vFeed);
        vEnd = std::min(vEnd, vFeed);
    } else {
        startAngle = rec->getStartAngle(1, &from);
        const double endAngle = rec->getStartAngle(1, &to);
        sweep = CalcDelta(startAngle, endAngle, rec->arcDir * dir, rec->meetInPlane(from, to));
        rS = rec->getSRadius(1, &from);
        rE = rec->getSRadius(1, &to);
        dR = rE - rS;
        const double dz = (rec->axisMask & (1u << ax.helix)) ? d.get(ax.helix) : 0.0;
        length = std::fabs((rS + dR / 2) * sweep);
        if (std::fabs(dz) > 0.000000001)
            length = std::hypot(length, dz);
        if (!(length >= 0.00000001)) {
            qWarning().noquote() << "XYZ:Zero-Length:" << length << rec->code << rec->start.out(9)
                                 << rec->end.out(9);
            return 0;
        }
    }

    fix4rotation(d, length, lastSplitSpeed, vFeed, vEnd, a, rec->axisMask);
    if (!(a > 0.0))
        a = UnlimitedAcceleration;
    if (arc && a < UnlimitedAcceleration) {
        const double r = std::min(std::fabs(rS), std::fabs(rE));
        const double arcFactor = std::max(1.0, zelcnc->arcOverrideRatio());
        const double slowest = std::min(vStart, vEnd);
        if (r > 0.0 && slowest < vFeed * (1 - 1e-9) && slowest >= vFeed * (1 - ArcFeedNoise)) {
            // The ends differ from the feed only as the radius at either end does: the arc
            // keeps its speed rather than ramping down to its share and back up to an end.
            vFeed = std::min(vFeed, std::max(vStart, vEnd));
        } else if (r > 0.0 && slowest < vFeed * (1 - 1e-9)) {
            const double changing = std::min(vFeed, std::sqrt(a * ArcRampShare * r / arcFactor));
            if (dir < 0 && vStart > changing * (1 + 1e-9) && vStart <= std::min(vEnd, vFeed)) {
                // Planned again backwards, the arc must end at the lower speed the record after
                // it now starts with, faster than an arc may run while its speed changes: it
                // runs at that speed throughout, and the records before it slow down to it.
                vFeed = vStart;
                vEnd = vStart;
            } else {
                a *= ArcRampShare;
                vFeed = changing;
                vEnd = std::min(vEnd, vFeed);
            }
        }
    }
    if (dir > 0 && vStart > vFeed * (1 + 1e-9)) {
        // The record runs slower than the speed carried into it: it starts at its own feed, and
        // the records before it slow down to it, rather than the speed jumping at the junction.
        vStart = vFeed;
        loweredStartSpeed = vFeed;
    }
    if (a >= UnlimitedAcceleration) {
        // No acceleration is configured for any axis of the move: its speed changes take no
        // time, so the whole record runs at its feed and the junctions stay as planned. Ramps
        // planned from the stand-in would fold a full stop into the cruise and spread it over
        // the record.
        if (arc && arcRadiiVary(rS, dR))
            return -7;
        if (arc)
            rec->center.x += dx;
        rec->setMoving(dir, s, e, vFeed, vFeed);
        SplitLongCmd(index, rec);
        lastSplitSpeed = vEnd;
        return 2;
    }

    const double minimum = minAccelerationTime();
    double lengthUp = 0.0, lengthDown = 0.0;
    double tUp = getAccelTime(rec, length, vStart, vFeed, a);
    if (tUp > 0.00001) {
        lengthUp = (vStart + vFeed) / 2 * std::max(minimum, tUp);
    } else if (vStart > 0.001) {
        vFeed = vStart;
    }
    double tDown = getAccelTime(rec, length, vFeed, vEnd, a);
    // A deceleration too short to make is left out, but the record still ends at the speed
    // planned for its end: the next record may have a lower feed. What little speed is left
    // goes over the cruise.
    if (tDown > 0.00001)
        lengthDown = (vFeed + vEnd) / 2 * tDown;
    else
        tDown = 0.0;

    int mode = 0;
    if (length - 0.001 <= lengthUp + lengthDown) {
        double u = 0.0, w = 0.0;
        if (!solveTriangle(length, vStart, vEnd, a, u, w)) {
            if (vStart < vEnd) {
                mode = length >= 0.000001 ? 1 : 0;
                lengthUp = length;
                lengthDown = 0.0;
            } else {
                const double full = (vStart * vStart - vEnd * vEnd) / (2 * length);
                double need = full;
                if (vStart - vEnd > 0.000001 && vFeed > 0.0)
                    need *= (vStart - vEnd) / vFeed;
                const double r = checkDownAcceleration(rec, vStart, vEnd);
                // The scaled need lets a slow piece brake harder than the acceleration
                // allows; beyond its 10 % allowance the records before it slow down instead.
                mode = (need > a || r > 1.1 || full > 1.1 * a) ? 12 : 4;
                lengthUp = 0.0;
                lengthDown = length;
            }
        } else {
            mode = triangleMode(vStart, vFeed, vEnd, a, u, w, lengthUp, lengthDown);
        }
    } else {
        if (lengthUp < 0.000000001) {
            vStart = vFeed;
            if (lengthDown < 0.000000001) {
                mode = 2;
                lengthDown = 0.0;
            } else {
                mode = 6;
            }
        } else if (lengthDown < 0.000000001) {
            mode = 3;
            lengthDown = 0.0;
        } else {
            mode = 7;
        }
        if ((mode == 6 || mode == 7) && tDown < shortMinimumTime()) {
            mode = mode == 7 ? 3 : 2;
            lengthDown = 0.0;
        }
        if ((mode == 3 || mode == 6) && (length - lengthUp - lengthDown) / length < 0.001)
            mode = mode == 3 ? 1 : 4;
    }
    if (mode == 0)
        return 0;

    ZelXPoint p1, p2;
    if (!arc) {
        for (int i = 0; i < NUM_AXES_XPOINT; ++i) {
            p1.set(i, s.get(i) + d.get(i) * lengthUp / length);
            p2.set(i, e.get(i) - d.get(i) * lengthDown / length);
        }
    } else {
        if (arcRadiiVary(rS, dR))
            return -7;
        const double f = lengthUp / length, g = lengthDown / length;
        p1 = e;
        p2 = e;
        if (rec->state.plane <= 2) {
            const ZelXPoint &c = rec->center;
            const double a1 = startAngle + sweep * f, r1 = rS + dR * f;
            const double a2 = startAngle + sweep - sweep * g, r2 = rE - dR * g;
            p1.set(ax.first, c.get(ax.first) + r1 * std::cos(a1));
            p1.set(ax.second, c.get(ax.second) + r1 * std::sin(a1));
            p2.set(ax.first, c.get(ax.first) + r2 * std::cos(a2));
            p2.set(ax.second, c.get(ax.second) + r2 * std::sin(a2));
            if (rec->state.plane <= 1) {
                p1.x += dx;
                p2.x += dx;
            }
        } else {
            qWarning() << "Error(666): Unknown plane!" << rec->state.plane;
        }
        for (int i = 0; i < 8; ++i) {
            if (rec->state.plane <= 2 && (i == ax.first || i == ax.second))
                continue;
            p1.set(i, s.get(i) + d.get(i) * f);
            p2.set(i, e.get(i) - d.get(i) * g);
        }
        rec->center.x += dx;
    }

    fixAcceleration4Split(rec, length, lengthUp, lengthDown, s, p1, p2, e, mode, vStart, vFeed,
                          vEnd);

    if (mode == 12 && dir < 0) {
        // Re-planned backwards, the record must end at the speed the record after it now starts
        // with, and it already starts at the speed planned for it: it rises from one to the
        // other, as the forward split found it could. Nothing before it changes.
        rec->setMoving(dir, s, e, vStart, vEnd);
        SplitLongCmd(index, rec);
        lastSplitSpeed = vEnd;
        return 4;
    }
    if (mode == 12) {
        const double v = std::min(vFeed, std::sqrt(vEnd * vEnd + 2 * a * length));
        rec->setMoving(dir, s, e, v, vEnd);
        SplitLongCmd(index, rec);
        lastSplitSpeed = v;
        return 12;
    }
    // A rising piece ends no faster than the junction planned at its end: the next record
    // may have a lower feed.
    const double reached = std::min({vFeed, std::sqrt(vStart * vStart + 2 * a * length), vEnd});
    if (2 * length / (vStart + vEnd) < OneRampTime) {
        const bool down = vStart > vEnd;
        const double last = down ? vEnd : reached;
        rec->setMoving(dir, s, e, vStart, last);
        SplitLongCmd(index, rec);
        lastSplitSpeed = last;
        return down ? 4 : 1;
    }

    int result = mode;
    double last = vEnd;
    switch (mode) {
    case 1:
        rec->setMoving(dir, s, e, vStart, reached);
        SplitLongCmd(index, rec);
        last = reached;
        break;
    case 2:
        rec->setMoving(dir, s, e, vStart, vEnd);
        SplitLongCmd(index, rec);
        break;
    case 3:
        if (samePiecePoint(p1, e)) {
            rec->setMoving(dir, s, e, vStart, vEnd);
            SplitLongCmd(index, rec);
            result = 1;
        } else {
            rec->setMoving(dir, s, p1, vStart, vFeed);
            SplitLongCmd(index, rec);
            appendFromCmd(index, rec, p1, e, vFeed, vEnd);
        }
        break;
    case 4:
        rec->setMoving(dir, s, e, vStart, vEnd);
        SplitLongCmd(index, rec);
        break;
    case 5:
        rec->setMoving(dir, s, p1, vStart, vFeed);
        SplitLongCmd(index, rec);
        appendFromCmd(index, rec, p1, e, vFeed, vEnd);
        break;
    case 6:
        rec->setMoving(dir, s, p2, vFeed, vFeed);
        SplitLongCmd(index, rec);
        appendFromCmd(index, rec, p2, e, vFeed, vEnd);
        break;
    case 7:
        rec->setMoving(dir, s, p1, vStart, vFeed);
        SplitLongCmd(index, rec);
        if (samePiecePoint(p1, p2)) {
            qDebug() << "Manhattan==CONST==" << rec->srcLine << "true"
                     << "REMOVE_CONST_";
            appendFromCmd(index, rec, p1, e, vFeed, vEnd);
            result = 5;
        } else {
            appendFromCmd(index, rec, p1, p2, vFeed, vFeed);
            appendFromCmd(index, rec, p2, e, vFeed, vEnd);
        }
        break;
    default:
        qWarning() << "return _Split_Fail_;" << mode;
        return 255;
    }
    lastSplitSpeed = last;
    return result;
}
