#include <measure/engine/kheadkinematics.h>

#include <core/crotation.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace
{

// Degrees per radian: the L5 metric counts rotary travel in degrees.
constexpr double DegreesPerRadian = 57.29577951308232;

// Axis mappings that turn about X, Y and Z with the tool tip ("A1", "B1", "C1").
constexpr int MappingA1 = 3;
constexpr int MappingB1 = 4;
constexpr int MappingC1 = 5;

double travel(const QCmdRec *rec, int axis)
{
    return rec->end.get(axis) - rec->start.get(axis);
}

// Cutting commands are ignored (G-variable 5528) on a cutting machine.
bool dryRunCutting(const ZelCNCBase &core)
{
    return core.simulationRun() && core.machineType() >= 2 && core.machineType() <= 4;
}

// The dry-run speed, unconverted: the "Fast Drawing" speed 7531 (the general rapid 7040 while
// 7531 holds none) when 7530 is on, else 7061 when it is at least 1, else 0.
double dryRunSpeed(ZelCNCBase &core)
{
    if (core.getFVariable(7530) != 0.0) {
        const double fast = core.getFVariable(7531);
        return fast < 0.001 ? core.getFVariable(7040) : fast;
    }
    return core.getIVariable(7061) >= 1 ? core.getFVariable(7061) : 0.0;
}

// Technology codes 9 and 2045 run at the record's own technology speed.
bool ownSpeed(const QCmdRec *rec)
{
    return rec->state.processCode == 9 || rec->state.processCode == 2045;
}

// Where no feed is programmed: the dry-run feed 7061, the technology speed or the axis's feed.
double unprogrammedFeed(ZelCNCBase &core, const QCmdRec *rec, int axis)
{
    if (core.simulationRun() && core.getFVariable(7061) > 0.001)
        return core.convertSpeed(0, core.getFVariable(7061));
    if (ownSpeed(rec))
        return rec->state.processSpeed;
    return core.feedSpeed(axis);
}

// The programmed feed of x (or x's maximum speed, `atMaximum`) when the record has one and it
// is above 0.001, else the core object's default feed for the record.
double programmedOrDefault(ZelCNCBase &core, QCmdRec *rec, bool atMaximum)
{
    if (rec->isFeedrateSet()) {
        const double s = atMaximum ? core.maxSpeed(0) : core.convertCmdSpeed(rec, 0, rec->state.feed);
        if (s > 0.001)
            return s;
    }
    return core.getFeedSpeed(rec, 0);
}

void fillAxisTravel(QCmdRec *rec, const double *d)
{
    for (int i = 0; i < 8; ++i)
        rec->axisTravel[i] = float(d[i]);
}

// d = the travel of axes x to v, without sign, also kept as the record's axis travel.
void absoluteTravel(QCmdRec *rec, double d[8])
{
    for (int i = 0; i < 8; ++i)
        d[i] = std::fabs(travel(rec, i));
    fillAxisTravel(rec, d);
}

// The mean distance of a record's start and end from the axis of a turning mapping, in the
// plane of the turn: the start by the record's configured rotary axes, the end as it stands.
double turnRadius(const QCmdRec *rec, int mapping)
{
    const ZelXPoint &e = rec->end;
    switch (mapping) {
    case MappingA1:
        return (rec->getLengthStartYZ() + std::sqrt(e.y * e.y + e.z * e.z)) * 0.5;
    case MappingB1:
        return (rec->getLengthStartXZ() + std::sqrt(e.x * e.x + e.z * e.z)) * 0.5;
    default:
        return (rec->getLengthStartXY() + std::sqrt(e.x * e.x + e.y * e.y)) * 0.5;
    }
}

} // namespace

double KHeadKinematics::getLineLengthXYZBC(QCmdRec *rec) const
{
    if (!rec)
        return 0.0;
    CRotation rotation;
    rotation.abc();
    double p0[3] = {rec->start.x, rec->start.y, rec->start.z};
    double p1[3] = {rec->end.x, rec->end.y, rec->end.z};
    rotation.Set(rec->start.a, rec->start.b, rec->start.c);
    rotation.Rotate(rec->start.x, rec->start.y, rec->start.z, p0[0], p0[1], p0[2]);
    rotation.Set(rec->end.a, rec->end.b, rec->end.c);
    rotation.Rotate(rec->end.x, rec->end.y, rec->end.z, p1[0], p1[1], p1[2]);
    const double dx = p1[0] - p0[0], dy = p1[1] - p0[1], dz = p1[2] - p0[2];
    const double tip = std::sqrt(dx * dx + dy * dy + dz * dz);
    double sum = 0.0;
    for (int i = 0; i < 8; ++i)
        sum += travel(rec, i) * travel(rec, i);
    const double plain = std::sqrt(sum);
    if (rec->rtcp > 0 || plain / 20.0 > tip) {
        rec->rtcp = 1;
        return plain;
    }
    return tip;
}

double KHeadKinematics::getLineLengthL5(QCmdRec *rec) const
{
    if (!rec)
        return 0.0;
    const double dx = travel(rec, 0), dy = travel(rec, 1), dz = travel(rec, 2);
    const double da = DegreesPerRadian * travel(rec, 3);
    const double db = DegreesPerRadian * travel(rec, 4);
    const double dc = DegreesPerRadian * travel(rec, 5);
    return std::sqrt(dx * dx + dy * dy + dz * dz + da * da + db * db + dc * dc);
}

double KHeadKinematics::getFeedSpeed_XYZ(ZelCNCBase &core, QCmdRec *rec, double &k) const
{
    if (!rec)
        return core.feedSpeed(0);
    double d[8];
    absoluteTravel(rec, d);

    double f = 0.0;
    bool limitOnly = false;
    if (dryRunCutting(core)) {
        f = core.convertSpeed(0, dryRunSpeed(core));
        limitOnly = f >= 1e-9;
    }
    if (!limitOnly) {
        if (core.prgStateFeedVariable(rec) == 7605) {
            f = core.convertSpeed(0, core.getFVariable(7605));
        } else if (rec->isFeedrateSet() && core.getFVariable(7696) == 0.0) {
            f = core.convertCmdSpeed(rec, 0, rec->state.feed);
        } else {
            f = core.getFeedSpeed(rec, 0);
            limitOnly = true;
        }
    }
    if (!limitOnly) {
        if (f < 0.001) {
            f = core.getFeedSpeed(rec, 0);
        } else if (rec->code == QCmdRec::CodeArc && core.getFVariable(9790) != 0.0) {
            // Arc slow-down: arcs below the slow diameter, or every arc with 7607 set.
            const double diameter = 2.0 * rec->getSRadius(1, nullptr);
            const bool small = core.getFVariable(9791) > diameter;
            if (core.getFVariable(7607) != 0.0 || small) {
                const double slow = core.getFVariable(7606) / 60.0;
                const int percent = core.getIVariable(7609);
                if (percent <= 0) {
                    f = slow;
                } else {
                    const double share = f * percent / 100.0;
                    f = core.getFVariable(7606) < 0.005 ? share : std::min(slow, share);
                }
            }
            qDebug() << "ARC==SPEED::" << f;
        }
    }

    // No axis beyond its maximum speed over the move's time at f.
    k = 1.0;
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(length > 0.0) || !(f > 0.0))
        return f;
    const double time = length / f;
    double factor = 0.0;
    for (int i = 0; i < 8; ++i) {
        const double max = core.maxSpeed(i);
        if (d[i] <= 1e-7 || !(max > 0.0) || !(d[i] / time > max))
            continue;
        factor = std::max(factor, d[i] / (max * time));
    }
    return factor > 1.0 ? f / factor : f;
}

double KHeadKinematics::getFeedSpeed_XYZBC(ZelCNCBase &core, QCmdRec *rec, double &k) const
{
    k = 1.0;
    if (!rec)
        return core.feedSpeed(0);
    double d[8];
    absoluteTravel(rec, d);
    // For the mark of a move that mostly turns the head.
    getLineLengthXYZBC(rec);
    if (dryRunCutting(core)) {
        const double s = core.convertSpeed(0, dryRunSpeed(core));
        if (s > 1e-9)
            return s;
        if (s == 1e-9)
            return core.getFeedSpeed(rec, 0);
    }
    return programmedOrDefault(core, rec, rec->rtcp > 0);
}

double KHeadKinematics::getFeedSpeed_L5(ZelCNCBase &core, QCmdRec *rec, double &k) const
{
    k = 1.0;
    if (!rec)
        return core.feedSpeed(0);
    return programmedOrDefault(core, rec, false);
}

double KHeadKinematics::getFeedSpeed_3DPlasma(ZelCNCBase &core, QCmdRec *rec, double &k) const
{
    k = 1.0;
    if (!rec)
        return core.feedSpeed(0);
    const double f0 = rec->isFeedrateSet() ? rec->state.feed : 0.0;

    // The travel of each axis, the constant-surface-speed turns added to the linear axes of
    // their plane at the mean radius.
    double a[8];
    int m = -1;
    double aMax = 0.0;
    for (int i = 0; i < 8; ++i) {
        a[i] = std::fabs(travel(rec, i));
        if (a[i] > aMax) {
            aMax = a[i];
            m = i;
        }
        const int mapping = core.axisType(i);
        if (mapping > 10) {
            qDebug() << "(*1)Unknown axes mapping";
            continue;
        }
        if (mapping < MappingA1 || mapping > MappingC1 || core.kinematicsKind(i) != 1)
            continue;
        const double w = turnRadius(rec, mapping);
        if (w <= 1e-9)
            continue;
        const double theta = rec->start.get(i);
        const int first = mapping == MappingA1 ? 1 : 0;
        const int second = mapping == MappingC1 ? 1 : 2;
        a[first] += a[i] * w * std::cos(theta);
        a[second] += a[i] * w * std::sin(theta);
    }
    fillAxisTravel(rec, a);

    // The tool tip's offset from the pivot at start and end: the linear axis that moves
    // furthest with it (v), and the still axis the tip moves most along (w).
    const double r = core.rtcpShoulderLength();
    const double a0 = rec->start.a, b0 = rec->start.b, a1 = rec->end.a, b1 = rec->end.b;
    const double p[3] = {std::sin(b0) * r, std::sin(a0) * std::cos(b0) * r,
                         (1.0 - std::cos(a0) * std::cos(b0)) * r};
    const double q[3] = {std::sin(b1) * r, std::sin(a1) * std::cos(b1) * r,
                         (1.0 - std::cos(a1) * std::cos(b1)) * r};
    int v = -1, w = -1;
    double bMax = 0.0, cMax = 0.0;
    for (int j = 0; j < 3; ++j) {
        const double dj = std::fabs(p[j] - q[j]);
        if (a[j] > 0.001) {
            if (dj + a[j] > bMax) {
                bMax = dj + a[j];
                v = j;
            }
        } else if (dj > cMax) {
            cMax = dj;
            w = j;
        }
    }

    // The other axes: the longest time at their feed or their maximum speed (u).
    int u = -1;
    double dMax = 0.0;
    for (int j = 3; j < 8; ++j) {
        if (a[j] <= 1e-9)
            continue;
        double s;
        if (f0 > 0.001)
            s = core.convertCmdSpeed(rec, j, f0);
        else if (ownSpeed(rec))
            s = rec->state.processSpeed;
        else if (core.simulationRun() && core.getFVariable(7061) > 0.001)
            s = core.convertSpeed(0, core.getFVariable(7061));
        else
            s = core.feedSpeed(j);
        const double candidates[2] = {s > 0.0 ? a[j] / s : 0.0, a[j] / core.maxSpeed(j)};
        for (double t : candidates) {
            if (t > dMax) {
                dMax = t;
                u = j;
            }
        }
    }

    if (v >= 0) {
        const int lead = m >= 0 ? m : v;
        const double leadFeed = f0 > 1e-6 ? core.convertCmdSpeed(rec, lead, f0) : core.feedSpeed(lead);
        const double time = leadFeed > 0.0 ? aMax / leadFeed : 0.0;
        double longest = std::max(dMax, bMax / core.maxSpeed(v));
        if (w >= 0)
            longest = std::max(longest, cMax / core.maxSpeed(w));
        const double f = std::min(1.0, longest > 1e-6 ? time / longest : 1.0);
        const double s = f0 > 1e-6 ? core.convertCmdSpeed(rec, v, f0) : unprogrammedFeed(core, rec, v);
        return std::min(f * core.maxSpeed(v), s);
    }
    if (w >= 0 && u >= 0 && cMax / core.maxSpeed(w) > 0.001) {
        const double f = std::min(1.0, dMax / (cMax / core.maxSpeed(w)));
        return f * (f0 > 0.001 ? core.convertCmdSpeed(rec, u, f0) : core.feedSpeed(0));
    }
    if (u >= 0)
        return f0 > 1e-6 ? core.convertCmdSpeed(rec, u, f0) : core.feedSpeed(u);
    return f0 > 1e-6 ? core.convertCmdSpeed(rec, 0, f0) : unprogrammedFeed(core, rec, 0);
}

double KHeadKinematics::lookAheadAngleL5(QCmdRec *rec, QCmdRec *next, int flags) const
{
    Q_UNUSED(flags);
    if (!rec || !next)
        return M_PI;
    double first[6], second[6];
    for (int i = 0; i < 6; ++i) {
        const double scale = i < 3 ? 1.0 : DegreesPerRadian;
        first[i] = scale * travel(rec, i);
        second[i] = scale * travel(next, i);
    }
    double dot = 0.0, n1 = 0.0, n2 = 0.0;
    for (int i = 0; i < 6; ++i) {
        dot += first[i] * second[i];
        n1 += first[i] * first[i];
        n2 += second[i] * second[i];
    }
    const double norms = std::sqrt(n1) * std::sqrt(n2);
    if (!(norms > 1e-12))
        return M_PI;
    const double cosine = dot / norms;
    if (std::isnan(cosine))
        return M_PI;
    // A straight continuation may round just outside -1..1.
    return std::acos(std::max(-1.0, std::min(1.0, cosine)));
}
