#include <core/kinematicsmodel.h>
#include <core/numeric.h>
#include <core/planeaxes.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace
{

// Every limit pass makes the largest ratio 1; a few passes end the loop even when a setting
// makes the ratios no number.
constexpr int MaxLimitPasses = 8;
// The shortest time an arc may take in the arc limit (seconds): a degenerate arc (no radius or
// no sweep) stands for a very short one instead of dividing by zero.
constexpr double MinArcTime = 1e-9;
constexpr double MinArcRadius = 1e-12;

int mapping(int axis)
{
    return zelcnc ? zelcnc->axisType(axis) : 0;
}

// a2, b2, c2 and "rotational": moved the short way.
bool shortWay(int type)
{
    return (type >= 6 && type <= 8) || type == 10;
}

int axesConfig()
{
    return zelcnc ? zelcnc->getAxesConfig() : 0;
}

// Heads with two rotary axes.
bool twoRotaryHead(int config)
{
    return config == 3 || (config >= 5 && config <= 9);
}

// Maximum speed of the axis; 0 (no limit known) without a core object.
double maxSpeedOf(int axis)
{
    return zelcnc ? zelcnc->maxSpeed(axis) : 0.0;
}

// |speed| over the axis' maximum speed; 0 when no maximum is known.
double overspeed(double speed, int axis)
{
    const double max = maxSpeedOf(axis);
    return max > 0.0 ? std::fabs(speed / max) : 0.0;
}

double accelerationOf(int axis)
{
    return zelcnc ? zelcnc->acceleration(axis) : 0.0;
}

void clearSpeeds(QCmdRec &rec)
{
    for (int i = 0; i < 8; ++i)
        rec.startSpeeds[i] = rec.endSpeeds[i] = 0.0;
}

ZelXPoint travelOf(const QCmdRec &rec)
{
    ZelXPoint d;
    for (int i = 0; i < 8; ++i)
        d.set(i, rec.end.get(i) - rec.start.get(i));
    return d;
}

// Distributes the path speeds over every axis of a head or tube line of length `length` and
// divides the end speed until no axis exceeds its maximum by more than 5 %.
void limitAllAxes(QCmdRec &rec, double length, double vStart, double &vEnd)
{
    for (int pass = 0; pass < MaxLimitPasses; ++pass) {
        double largest = 0.0;
        for (int i = 0; i < 8; ++i) {
            const double k = (rec.end.get(i) - rec.start.get(i)) / length;
            rec.startSpeeds[i] = vStart * k;
            rec.endSpeeds[i] = vEnd * k;
            const double r = overspeed(vEnd * k, i);
            if (r > 1.1)
                qDebug() << "(2)Ks/Ksx::" << rec.startSpeeds[i] << rec.endSpeeds[i]
                         << "v0/v1:" << vStart << vEnd << "K0=" << r;
            largest = std::max(largest, r);
        }
        if (!(largest > 1.05))
            return;
        vEnd /= largest;
    }
}

void copyEndSpeeds(const QCmdRec &rec, double *v)
{
    if (!v)
        return;
    for (int i = 0; i < 8; ++i)
        v[i] = rec.endSpeeds[i];
}

} // namespace

double getLineLengthMix(QCmdRec *rec)
{
    if (!rec)
        return 0.0;
    const int config = axesConfig();
    if (config == 2)
        return rec->getLineLengthTube();
    if (twoRotaryHead(config))
        return getLineLengthXYZBC(rec);
    return 0.0;
}

void QCmdRec::fillSpeed_x(double *v, double &speed)
{
    if (code == CodeArc) {
        fillArcSpeed_x(v, speed);
        return;
    }
    if (code != CodeLine)
        return;
    const int config = axesConfig();
    if (config == 2) {
        fillLineSpeedTube(v, speed);
        return;
    }
    if (twoRotaryHead(config)) {
        fillLineSpeed_x5(v, speed);
        return;
    }
    double length = 0.0;
    fill4RotationMove(length);
    if (length < 1e-8) {
        clearSpeeds(*this);
        return;
    }

    // Linear axes follow the path; rotary axes are checked against their maximum speed and
    // the end speed lowered until none is more than 10 % above it. The start speed was planned
    // with the record before and stays.
    const double vStart = speed;
    double vEnd = endSpeeds[0];
    for (int pass = 0; pass < MaxLimitPasses; ++pass) {
        double largest = 0.0;
        for (int i = 0; i < 8; ++i) {
            double d = end.get(i) - start.get(i);
            if (std::fabs(d) <= 1e-9) {
                startSpeeds[i] = endSpeeds[i] = 0.0;
                continue;
            }
            const int type = mapping(i);
            if (shortWay(type))
                d = std::remainder(d, TwoPi);
            const double k = d / length;
            startSpeeds[i] = vStart * k;
            endSpeeds[i] = vEnd * k;
            if (!ZelCNCBase::isRotaryAxisType(type))
                continue;
            const double r = overspeed(vEnd * k, i);
            if (r > 1.1)
                qDebug() << (shortWay(type) ? "(3)Ks/Ksx::" : "(1)Ks/Ksx::") << r;
            largest = std::max(largest, r);
        }
        if (!(largest > 1.1))
            break;
        qDebug() << "WARNING!!! FillSpeed_X: Speed limited by maxSpeed, ratio=" << largest << vEnd;
        vEnd /= largest;
    }
    copyEndSpeeds(*this, v);
    speed = vEnd;
}

void QCmdRec::fillArcSpeed_x(double *v, double &speed)
{
    Q_UNUSED(v);
    const double vStart = speed;
    const double vEnd = endSpeeds[0];
    if (state.plane == 3) {
        qDebug() << state.plane << "other planes are not implemented yet.";
        speed = vEnd;
        return;
    }
    const double delta = getDeltaAn();
    const double length = getArcLength();
    if (length < 1e-8) {
        clearSpeeds(*this);
        return;
    }
    const double rS = getSRadius1();
    const double rE = getERadius1();
    // The share of the path speed in the arc plane; the rest drives the helix axis.
    const double inPlane = std::fabs(((rE - rS) / 2 + rS) * delta) / length;
    const double s = sign(delta);
    const PlaneAxes ax = planeAxes(state.plane);
    for (int i = 0; i < 8; ++i) {
        if (i == ax.first || i == ax.second)
            continue;
        const double d = end.get(i) - start.get(i);
        startSpeeds[i] = d * vStart / length;
        endSpeeds[i] = d * vEnd / length;
    }
    // Both plane axes carry the signed tangential speed; the compiler turns it into the
    // components along the arc.
    startSpeeds[ax.first] = startSpeeds[ax.second] = s * vStart * inPlane;
    endSpeeds[ax.first] = endSpeeds[ax.second] = s * vEnd * inPlane;
    speed = vEnd;
}

void QCmdRec::fillLineSpeed_x5(double *v, double &speed)
{
    double length = getLineLengthXYZBC(this);
    if (lengthMode == 64) {
        const double straight = getL3();
        qDebug() << "fillLineSpeed_x5()  ::  CurrentProfile-0x40,  change Length" << length
                 << straight;
        length = straight;
    }
    const double vStart = speed;
    double vEnd = endSpeeds[0];
    if (length < 1e-9) {
        fillZeroMove(v, speed, travelOf(*this));
        return;
    }
    if (length < 1e-8) {
        qDebug() << "####Absolutely no motion !!!; the line should be removed!";
        clearSpeeds(*this);
        return;
    }
    limitAllAxes(*this, length, vStart, vEnd);
    copyEndSpeeds(*this, v);
    speed = vEnd;
}

// The speeds in proportion to the axis that takes longest: what a move without path length gets.
void QCmdRec::fillLineSpeed_L5(double *v, double &speed)
{
    fillZeroMove(v, speed, travelOf(*this));
}

void QCmdRec::fillLineSpeedTube(double *v, double &speed)
{
    const double length = getLineLengthTube();
    const double vStart = speed;
    double vEnd = endSpeeds[0];
    if (length < 1e-9) {
        fillZeroMove(v, speed, travelOf(*this));
        return;
    }
    limitAllAxes(*this, length, vStart, vEnd);
    copyEndSpeeds(*this, v);
    speed = vEnd;
    if (length < 1e-8) {
        qDebug() << "####Absolutely no motion !!!; the line should be removed!";
        clearSpeeds(*this);
    }
}

void QCmdRec::fillZeroMove(double *v, double &speed, const ZelXPoint &d)
{
    int dominant = -1;
    double longest = 0.0;
    for (int i = 0; i < 8; ++i) {
        const double travel = std::fabs(d.get(i));
        if (travel <= 1e-6)
            continue;
        const double max = maxSpeedOf(i);
        const double time = max > 0.0 ? travel / max : travel;
        if (dominant < 0 || time > longest) {
            longest = time;
            dominant = i;
        }
    }
    if (dominant < 0 || longest < 1e-6) {
        for (int i = 0; i < 8; ++i) {
            if (v)
                v[i] = 0.0;
            startSpeeds[i] = endSpeeds[i] = 0.0;
        }
        speed = 0.0;
        return;
    }
    const double u = std::fabs(d.get(dominant));
    const double vEnd = endSpeeds[0];
    for (int i = 0; i < 8; ++i) {
        const double k = d.get(i) / u;
        startSpeeds[i] = speed * k;
        endSpeeds[i] = vEnd * k;
    }
    copyEndSpeeds(*this, v);
    speed = vEnd;
}

double QCmdRec::getLineLengthTube() const
{
    const double dx = end.x - start.x, dy = end.y - start.y, dz = end.z - start.z;
    const double da = end.a - start.a, db = end.b - start.b, dc = end.c - start.c;
    if (std::fabs(da) + std::fabs(db) + std::fabs(dc) < 0.0001)
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    const int type = zelcnc ? zelcnc->tubeType() : 100;
    const int axis = zelcnc ? zelcnc->tubeAxis() : 1;
    switch (type) {
    case 100: {
        // A round tube: the turn is the arc on its surface.
        const double r = (zelcnc ? zelcnc->getFVariable(7450) : 0.0) / 2;
        if (axis == 1)
            return std::sqrt(dx * dx + (r * da) * (r * da) + dz * dz);
        if (axis == 2)
            return std::sqrt(dy * dy + (r * db) * (r * db) + dz * dz);
        return 0.0;
    }
    case 101:
    case 103:
    case 104:
        if (axis == 1)
            return std::fabs(da) > 0.0001 ? std::fabs(da) : std::sqrt(dz * dz + dx * dx);
        if (axis == 2)
            return std::fabs(db) > 0.01 ? std::fabs(db) : std::sqrt(dx * dx + dz * dz);
        return 0.0;
    case 106: {
        if (axis == 1) {
            const double m = std::hypot((start.y + end.y) / 2, (start.z + end.z) / 2);
            return std::sqrt((m * da) * (m * da) + dx * dx + dy * dy + dz * dz);
        }
        if (axis == 2) {
            const double m = std::hypot((start.x + end.x) / 2, (start.z + end.z) / 2);
            return std::sqrt(dx * dx + (m * db) * (m * db) + dy * dy + dz * dz);
        }
        return 0.0;
    }
    default:
        qDebug() << "ERROR===UNKNOWN_TUBE_TYPE:" << type;
        return 0.0;
    }
}

void QCmdRec::fill4RotationMove(double &len)
{
    len = getLineLengthMix(this);
    if (len > 1e-8)
        return;
    const int helix = planeAxes(state.plane).helix;
    double sum = 0.0;
    double linearSum = 0.0;
    for (int i = 0; i < 8; ++i) {
        const bool named = (axisMask & (1u << i)) != 0;
        bool counts = true;
        if (code == CodeRapid || code == CodeLine)
            counts = named;
        else if (code == CodeArc && i == helix)
            counts = named;
        if (!counts)
            continue;
        double d = end.get(i) - start.get(i);
        if (shortWay(mapping(i))) {
            // Whole turns are no motion; the turn counts only for a move of the rotary axes.
            d = std::fmod(d, TwoPi);
            if (linearSum > 1e-6)
                continue;
        }
        sum += d * d;
        if (i < 3)
            linearSum += d * d;
    }
    len = std::sqrt(len + sum);
}

void QCmdRec::CheckArcSpeed(int dir, double &speed, double &acc)
{
    double vF = startSpeeds[0], vS = endSpeeds[0];
    if (dir <= 0)
        std::swap(vF, vS);
    // Nothing moves: no speed to limit.
    if (std::fabs(vF + vS) < 1e-12)
        return;
    const double startAngle = getStartAngle(dir);
    const double endAngle = getEndAngle(dir);
    const double sweep = CalcDelta(startAngle, endAngle, dir * arcDir, meetInPlane(start, end));
    const double r = getSRadius(dir);
    const double dr = getERadius(dir) - r;
    const double time = std::max(MinArcTime, std::fabs(2 * (dr / 2 + r) * sweep / (vF + vS)));

    // The share of the path speed that the helix axis and the other axes of the record allow.
    const PlaneAxes ax = planeAxes(state.plane);
    double w = 1.0;
    auto limitBy = [&](int axis) {
        if (!(axisMask & (1u << axis)))
            return;
        const double max = maxSpeedOf(axis);
        const double travel = std::fabs(end.get(axis) - start.get(axis));
        if (max > 0.001 && travel > 0.0)
            w = std::min(w, max * time / travel);
    };
    limitBy(ax.helix);
    for (int i = 3; i < 8; ++i)
        limitBy(i);

    if (std::fabs(getDeltaAn()) < M_PI / 2) {
        if (state.plane == 3) {
            if (w > 0.6)
                return;
        } else {
            // The change of the velocity vector over a short arc, against the accelerations of
            // the two plane axes.
            const double thetaS = startAngle + M_PI;
            const double thetaE = endAngle + M_PI;
            const double dvx = std::fabs(std::cos(thetaE) * vS - std::cos(thetaS) * vF);
            const double dvy = std::fabs(std::sin(thetaE) * vS - std::sin(thetaS) * vF);
            const double needX = dvx / time;
            const double needY = dvy / time;
            const double a1 = accelerationOf(ax.first);
            const double a2 = accelerationOf(ax.second);
            const double fx = needX > a1 ? (vF / dvx) * (a1 / needX) : 1.0;
            const double fy = needY > a2 ? (vF / dvy) * (a2 / needY) : 1.0;
            const bool smallQuick = time < 0.005 && std::fabs(sweep) < 0.08726646259971647;
            if (w > 0.6 && (std::min(fx, fy) > 0.4 || smallQuick))
                return;
        }
    }

    const double tangential = (vS - vF) / time;
    double rStart = std::fabs(r) < 1e-6 ? 0.1 * dr : r;
    double rEnd = std::fabs(r + dr) < 1e-6 ? r + 0.9 * dr : r + dr;
    // A point arc stands for a very tight one.
    if (std::fabs(rStart) < MinArcRadius)
        rStart = MinArcRadius;
    if (std::fabs(rEnd) < MinArcRadius)
        rEnd = MinArcRadius;
    const double atStart = std::hypot(vF * vF / rStart, tangential);
    const double atEnd = std::hypot(vS * vS / rEnd, tangential);
    const double arcFactor = zelcnc ? zelcnc->arcOverrideRatio() : 1.0;
    const double need = std::max(atEnd, atStart) * arcFactor;
    acc = need;
    // The acceleration needed grows with the square of the speed, so the speed falls with the
    // root of the overrun. Without an acceleration set (0) only the axis speeds limit.
    const double a0 = planeAcceleration();
    const double ratio = (need > 0.0 && a0 > 0.0) ? std::min(std::sqrt(a0 / need), w) : w;
    const double vmax = std::max(std::fabs(vS), std::fabs(vF));
    speed = ratio < 1.0 ? ratio * vmax : vmax;
}

double QCmdRec::planeAcceleration() const
{
    if (state.plane < 0 || state.plane > 2)
        return accelerationOf(0);
    const PlaneAxes ax = planeAxes(state.plane);
    double a = 0.0;
    for (int axis : {ax.first, ax.second}) {
        const double own = accelerationOf(axis);
        if (own > 0.0 && (a <= 0.0 || own < a))
            a = own;
    }
    return a > 0.0 ? a : accelerationOf(0);
}

namespace
{

// The largest |sin| over the angles from `from` through `sweep` (radians, either sign).
double largestSine(double from, double sweep)
{
    if (std::fabs(sweep) >= M_PI)
        return 1.0;
    const double lo = std::min(from, from + sweep);
    const double hi = std::max(from, from + sweep);
    const double peak = M_PI / 2 + std::ceil((lo - M_PI / 2) / M_PI) * M_PI;
    if (peak <= hi)
        return 1.0;
    return std::max(std::fabs(std::sin(lo)), std::fabs(std::sin(hi)));
}

} // namespace

double QCmdRec::planeShare() const
{
    const double length = getArcLength();
    if (!(length > 1e-9))
        return 0.0;
    const double radius = (std::fabs(getSRadius1()) + std::fabs(getERadius1())) / 2;
    return std::min(1.0, radius * std::fabs(getDeltaAn()) / length);
}

double QCmdRec::arcSpeedLimit() const
{
    if (code != CodeArc || state.plane < 0 || state.plane > 2)
        return 0.0;
    const double length = getArcLength();
    const double sweep = getDeltaAn();
    const double rStart = std::fabs(getSRadius1());
    const double rEnd = std::fabs(getERadius1());
    if (!(length > 1e-9) || !std::isfinite(sweep))
        return 0.0;
    double limit = 0.0;
    auto lower = [&limit](double v) {
        if (v > 0.0 && std::isfinite(v) && (limit <= 0.0 || v < limit))
            limit = v;
    };
    const double arcFactor = zelcnc ? zelcnc->arcOverrideRatio() : 1.0;
    const double a = planeAcceleration();
    const double r = std::min(rStart, rEnd);
    const double inPlane = planeShare();
    if (a > 0.0 && r > MinArcRadius && arcFactor > 0.0 && inPlane > 0.0)
        lower(std::sqrt(a * r / arcFactor) / inPlane);
    // Along the arc the first plane axis moves with |sin| of the radius angle, the second
    // with |cos|.
    const PlaneAxes ax = planeAxes(state.plane);
    const double from = getStartAn();
    const double first = largestSine(from, sweep) * inPlane;
    const double second = largestSine(from + M_PI / 2, sweep) * inPlane;
    if (first > 1e-9)
        lower(maxSpeedOf(ax.first) / first);
    if (second > 1e-9)
        lower(maxSpeedOf(ax.second) / second);
    return limit;
}
