#include <motion/zelinterpreter.h>

#include <core/crotation.h>
#include <core/kinematicsmodel.h>
#include <core/planeaxes.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/speedlimits.h>

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <limits>

// Records waiting in the work list beyond which the next junction stops, so that the list
// cannot grow without bound on a program without corners.
static const int WaitingLimit = 20000;
static const double OneDegree = 0.017453292519943295;
// Arcs sweeping less than this are straight for the corner angle.
static const double StraightArcSweep = 0.08726646259971647;
// Arcs whose sagitta stays within this run as lines through a corner.
static const double FlatArcSagitta = 0.01;
static const double NoFeed = 9.9e11;
// The variable feed and, while it holds none, whether the rapid speed stands in for it.
static const int VariableFeedVariable = 7061;
static const int VariableFeedRapidVariable = 7530;

static bool isLinear(int type)
{
    return (type >= 0 && type <= 2) || type == 9;
}

double ZelInterpreter::minAccelerationTime()
{
    if (!zelcnc)
        return 0.0;
    return shortMinimumTime() * std::pow(2.0, zelcnc->motorSmoothLevel());
}

double ZelInterpreter::shortMinimumTime()
{
    if (!zelcnc)
        return 0.0;
    return zelcnc->processingTime() * (zelcnc->overspeed2x() ? 2.0 : 1.0);
}

// Direction of a straight move over axes 0 to 7 (v) and its linear part (w), rotary motion
// turned into tool-tip travel where the kinematics asks for it.
static void fillVx(QCmdRec *rec, double *v, double *w, int dir)
{
    std::fill(v, v + 8, 0.0);
    std::fill(w, w + 3, 0.0);
    double linear = 0.0;
    for (int i = 0; i < 8; ++i) {
        if (rec->axisMask & (1u << i))
            v[i] = (rec->end.get(i) - rec->start.get(i)) * dir;
        if (i <= 2 && isLinear(zelcnc->axisType(i))) {
            w[i] = v[i];
            linear += std::fabs(v[i]);
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (std::fabs(v[i]) <= 1e-6)
            continue;
        const int type = zelcnc->axisType(i);
        if (type > 10) {
            qWarning() << "(**9)Unknown axes mapping";
            continue;
        }
        if (type < 3 || type > 5)
            continue;
        const int kind = zelcnc->kinematicsKind(i);
        if (kind == 1) {
            const double theta = (rec->start.get(i) + rec->end.get(i)) / 2;
            double m = 0.0;
            int p = 0, q = 0;
            if (type == 3) {
                m = (std::hypot(rec->end.y, rec->end.z) + rec->getLengthStartYZ()) / 2;
                p = 1, q = 2;
            } else if (type == 4) {
                m = (std::hypot(rec->end.x, rec->end.z) + rec->getLengthStartXZ()) / 2;
                p = 0, q = 2;
            } else {
                m = (std::hypot(rec->end.x, rec->end.y) + rec->getLengthStartXY()) / 2;
                p = 0, q = 1;
            }
            if (m > 1e-9) {
                const double turn = v[i];
                v[p] += m * std::cos(theta) * turn;
                v[q] += m * std::sin(theta) * turn;
                if (type == 3)
                    v[i] = 0.0;
            }
        } else if (kind == 0 && 8 * linear > 0.001) {
            v[i] = 0.0;
        }
    }
}

// Tangent of an arc at the junction point p in run direction dir; false for an unknown plane.
static bool arcTangent(QCmdRec *arc, const ZelXPoint &p, int dir, double *t)
{
    const ZelXPoint &c = arc->center;
    const int s = dir * arc->arcDir;
    const PlaneAxes ax = planeAxes(arc->state.plane);
    const double helix = (arc->axisMask & (1u << ax.helix))
                             ? dir * (arc->end.get(ax.helix) - arc->start.get(ax.helix))
                             : 0.0;
    switch (arc->state.plane) {
    case 0:
        t[0] = s < 1 ? -(c.y - p.y) : c.y - p.y;
        t[1] = s < 1 ? c.x - p.x : -(c.x - p.x);
        t[2] = helix;
        return true;
    case 1:
        t[0] = s < 1 ? -(c.z - p.z) : c.z - p.z;
        t[1] = helix;
        t[2] = s < 1 ? c.x - p.x : -(c.x - p.x);
        return true;
    case 2:
        t[0] = helix;
        t[1] = s < 1 ? -(c.z - p.z) : c.z - p.z;
        t[2] = s < 1 ? c.y - p.y : -(c.y - p.y);
        return true;
    default:
        qWarning() << "lookAheadAngle: Unknown plane:" << arc->state.plane;
        return false;
    }
}

static double cosine(const double *a, const double *b, int n)
{
    double dot = 0.0, na = 0.0, nb = 0.0;
    for (int i = 0; i < n; ++i) {
        dot += a[i] * b[i];
        na += a[i] * a[i];
        nb += b[i] * b[i];
    }
    if (na * nb <= 1e-12)
        return -1.0;
    return dot / std::sqrt(na * nb);
}

static double travelSum(QCmdRec *rec)
{
    double sum = 0.0;
    for (int i = 0; i < 8; ++i)
        if (rec->axisMask & (1u << i))
            sum += std::fabs(rec->end.get(i) - rec->start.get(i));
    return sum;
}

double lookAheadAngle5(QCmdRec *rec, QCmdRec *next, int dir)
{
    Q_UNUSED(dir);
    // The tool tip of each point, turned through the head's rotation at that point.
    CRotation rotation;
    rotation.abc();
    auto tip = [&rotation](const ZelXPoint &p, double *out) {
        rotation.Set(p.a, p.b, p.c);
        rotation.Rotate(p.x, p.y, p.z, out[0], out[1], out[2]);
    };
    double p0[3], p1[3], p2[3];
    tip(rec->start, p0);
    tip(rec->end, p1);
    tip(next->end, p2);

    double v1[8] = {0, 0, 0, 0, 0, 0, 0, 0}, v2[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    double plain1[8], plain2[8];
    for (int i = 0; i < 8; ++i) {
        plain1[i] = rec->end.get(i) - rec->start.get(i);
        plain2[i] = next->end.get(i) - next->start.get(i);
    }
    auto travel = [](QCmdRec *r, const double *from, const double *to, const double *plain,
                     double *v) {
        if (r->rtcp) {
            double sq = 0.0;
            for (int i = 0; i < 8; ++i) {
                v[i] = plain[i];
                sq += plain[i] * plain[i];
            }
            r->lengthTip = std::sqrt(sq);
            return;
        }
        for (int i = 0; i < 3; ++i)
            v[i] = to[i] - from[i];
        r->lengthTip = zelcnc->getCmdLength(r, 1);
    };
    travel(rec, p0, p1, plain1, v1);
    travel(next, p1, p2, plain2, v2);

    double u;
    double o = 0.0, n1 = 0.0, n2 = 0.0;
    for (int i = 0; i < 8; ++i) {
        o += v1[i] * v2[i];
        n1 += v1[i] * v1[i];
        n2 += v2[i] * v2[i];
    }
    const double n = std::sqrt(n1 * n2);
    if (std::fabs(o) > n || n < 1e-9) {
        // No usable tip travel: compare the straight directions of the two moves.
        double a[3], b[3], na = 0.0, nb = 0.0;
        for (int i = 0; i < 3; ++i) {
            a[i] = rec->end.get(i) - rec->start.get(i);
            b[i] = next->end.get(i) - rec->end.get(i);
            na += a[i] * a[i];
            nb += b[i] * b[i];
        }
        na = std::sqrt(na);
        nb = std::sqrt(nb);
        double diff = 0.0;
        for (int i = 0; i < 3; ++i)
            diff += std::fabs((na > 0.0 ? a[i] / na : 0.0) - (nb > 0.0 ? b[i] / nb : 0.0));
        return diff < 1e-6 ? 0.0 : M_PI;
    }
    u = std::acos(o / n);
    if (std::isnan(u))
        u = M_PI;

    double b = M_PI;
    double d1 = 0.0, d2 = 0.0, dot = 0.0;
    for (int i = 0; i < 8; ++i) {
        dot += plain1[i] * plain2[i];
        d1 += plain1[i] * plain1[i];
        d2 += plain2[i] * plain2[i];
    }
    const double norms = std::sqrt(d1) * std::sqrt(d2);
    if (norms > 1e-6) {
        const double x = dot / norms;
        b = x > 0.999999 ? 0.0 : (x < -0.999999 ? M_PI : std::acos(x));
    }

    rec->lengthXYZ = rec->getL3();
    next->lengthXYZ = next->getL3();
    const double l = rec->lengthXYZ + next->lengthXYZ;
    const double tipLength = rec->lengthTip + next->lengthTip;
    const double k = l + tipLength;
    if (!(k > 0.0))
        return u;
    const double t = tipLength / k;
    if (t > 0.4)
        return u;
    if (l / k > 0.9)
        return b;
    return t * u + (l / k) * b;
}

double lookAheadAngleTube(QCmdRec *rec, QCmdRec *next, int dir)
{
    return lookAheadAngle5(rec, next, dir);
}

double lookAheadAngle(QCmdRec *rec, QCmdRec *next, int dir)
{
    if (!next || next->code == QCmdRec::CodeRapid || rec->code == QCmdRec::CodeTechnology ||
        rec->code == QCmdRec::CodeGCode)
        return M_PI;
    if (next->code == QCmdRec::CodeSpline)
        return rec->code == QCmdRec::CodeSpline ? 0.0 : M_PI;

    const int config = zelcnc->getAxesConfig();
    if (config == 2)
        return lookAheadAngleTube(rec, next, dir);
    if ((config == 3 || (config >= 5 && config <= 9)) && rec->code == QCmdRec::CodeLine &&
        next->code == QCmdRec::CodeLine)
        return lookAheadAngle5(rec, next, dir);

    if (zelcnc->rotaryScanning()) {
        bool rotary = false;
        int linear = 0;
        for (int i = 0; i < 8; ++i) {
            const double a =
                (rec->axisMask & (1u << i)) ? std::fabs(rec->end.get(i) - rec->start.get(i)) : 0.0;
            const double b = (next->axisMask & (1u << i))
                                 ? std::fabs(next->end.get(i) - next->start.get(i))
                                 : 0.0;
            if (a + b <= 1e-6)
                continue;
            const int type = zelcnc->axisType(i);
            if (type == 3 || type == 4 || type == 5 || type == 10)
                rotary = true;
            if (i <= 2)
                ++linear;
        }
        if (rotary && linear <= 1)
            return OneDegree;
    }

    if (travelSum(rec) < 1e-6 || travelSum(next) < 1e-6)
        return M_PI;

    auto straight = [](QCmdRec *r, bool &ok) {
        ok = true;
        if (r->code == QCmdRec::CodeLine)
            return true;
        if (r->code == QCmdRec::CodeArc)
            return std::fabs(r->getDeltaAn()) < StraightArcSweep;
        ok = false;
        return false;
    };
    if (rec->code == QCmdRec::CodeRapid)
        return M_PI;
    bool recKnown = false, nextKnown = false;
    const bool recStraight = straight(rec, recKnown);
    const bool nextStraight = straight(next, nextKnown);
    if (!recKnown) {
        qWarning() << "lookAhead: unknown code:" << rec->code;
        return M_PI;
    }
    if (!nextKnown)
        return M_PI;

    double v1[8], w1[3], v2[8], w2[3];
    if (recStraight && nextStraight) {
        double u[8], v[8], diff = 0.0, nu = 0.0, nv = 0.0;
        for (int i = 0; i < 8; ++i) {
            u[i] = (rec->axisMask & (1u << i)) ? (rec->end.get(i) - rec->start.get(i)) * dir : 0.0;
            v[i] =
                (next->axisMask & (1u << i)) ? (next->end.get(i) - next->start.get(i)) * dir : 0.0;
            diff += std::fabs(u[i] - v[i]);
            nu += u[i] * u[i];
            nv += v[i] * v[i];
        }
        if (diff < 1e-6)
            return 0.0;
        nu = std::sqrt(nu);
        nv = std::sqrt(nv);
        double x = 0.0;
        for (int i = 0; i < 8; ++i) {
            const double a = u[i] / nu, b = v[i] / nv;
            if (std::fabs(a) >= 1e-6 || std::fabs(b) >= 1e-6)
                x = std::max(x, std::fabs(a - b) / (std::fabs(a) + std::fabs(b)));
        }
        if (x < 0.05)
            return x < 1e-6 ? 0.0 : OneDegree;
    }

    const ZelXPoint &recPoint = dir >= 1 ? rec->end : rec->start;
    const ZelXPoint &nextPoint = dir >= 1 ? next->start : next->end;
    auto direction = [&](QCmdRec *r, bool isStraight, const ZelXPoint &p, double *v, double *w) {
        if (isStraight) {
            fillVx(r, v, w, dir);
            return true;
        }
        std::fill(v, v + 8, 0.0);
        if (!arcTangent(r, p, dir, v))
            return false;
        std::copy(v, v + 3, w);
        return true;
    };
    if (!direction(rec, recStraight, recPoint, v1, w1) ||
        !direction(next, nextStraight, nextPoint, v2, w2))
        return M_PI;

    const double c = 0.999999;
    const double a = cosine(v1, v2, 8);
    const double o = cosine(v1, v2, 3);
    const double xw = cosine(w1, w2, 3);
    auto arc = [](double x) { return std::max(0.0, std::acos(std::max(-1.0, std::min(1.0, x)))); };
    if (a >= c)
        return (o > -c && o < c) ? arc(o) : 0.0;
    if (a > -c)
        return (o > -c && o < c) ? std::max(arc(a), arc(o)) : arc(a);
    if (o >= c)
        return 0.0;
    if (o > -c)
        return arc(o);
    if (xw >= c)
        return 0.0;
    if (xw > -c)
        return arc(xw);
    return M_PI;
}

double ZelInterpreter::getRealArcSpeed(QCmdRec *rec)
{
    double ratio = 1.0;
    double f = zelcnc->getFeedSpeedNR(rec, ratio);
    const double oldStart = rec->startSpeeds[0];
    const double oldEnd = rec->endSpeeds[0];
    const int dir = splitDirection;
    if (dir != 0)
        rec->startSpeeds[0] = f;
    rec->endSpeeds[0] = f;
    double speed = f;
    const double a0 = rec->planeAcceleration();
    double acc = a0;
    rec->CheckArcSpeed(dir, speed, acc);
    if (a0 > 0.0 && acc > a0)
        f = f / std::sqrt(acc / a0);
    rec->startSpeeds[0] = oldStart;
    rec->endSpeeds[0] = oldEnd;
    speed = std::min(speed, f);
    // Whatever the feed, no arc runs faster than its radius and the plane axes allow.
    const double limit = rec->arcSpeedLimit();
    return limit > 0.0 ? std::min(speed, limit) : speed;
}

// An arc whose sagitta stays within FlatArcSagitta.
static bool flatArc(QCmdRec *arc, int runDirection)
{
    const double sweep = arc->getDeltaAn();
    return std::fabs((1 - std::cos(sweep / 2)) * arc->getSRadius(runDirection)) <= FlatArcSagitta;
}

static void travelOf(QCmdRec *rec, ZelXPoint &d)
{
    d = ZelXPoint();
    for (int i = 0; i < 8; ++i)
        if (rec->axisMask & (1u << i))
            d.set(i, rec->end.get(i) - rec->start.get(i));
}

// Forward unit direction of an arc at the point p on it over axes 0 to 7: the tangent in its
// plane, the helix axis and any other axis in their share of the path length.
static bool arcDirection(QCmdRec *arc, const ZelXPoint &p, double *u)
{
    std::fill(u, u + 8, 0.0);
    double t[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    if (!arcTangent(arc, p, 1, t))
        return false;
    const double length = arc->getArcLength();
    if (!(length > 1e-9))
        return false;
    const PlaneAxes ax = planeAxes(arc->state.plane);
    const double norm = std::hypot(t[ax.first], t[ax.second]);
    if (!(norm > 1e-12))
        return false;
    const double inPlane = arc->planeShare();
    u[ax.first] = t[ax.first] / norm * inPlane;
    u[ax.second] = t[ax.second] / norm * inPlane;
    for (int i = 0; i < 8; ++i)
        if (i != ax.first && i != ax.second && (arc->axisMask & (1u << i)))
            u[i] = (arc->end.get(i) - arc->start.get(i)) / length;
    return true;
}

// Forward unit direction of a move at the point p on it over axes 0 to 7 (d: a line's travel),
// `length` its path length.
static bool moveDirection(QCmdRec *r, bool isArc, const ZelXPoint &p, double length, ZelXPoint &d,
                          double *u)
{
    if (isArc)
        return arcDirection(r, p, u);
    travelOf(r, d);
    for (int j = 0; j < 8; ++j)
        u[j] = d.get(j) / length;
    return true;
}

// The path length a junction's check counts for a move, 0 for anything but a line or an arc.
static double cornerLength(QCmdRec *r, bool isArc)
{
    if (isArc)
        return r->getArcLength();
    if (r->code != QCmdRec::CodeLine && r->code != QCmdRec::CodeArc)
        return 0.0;
    return r->lengthMode == 64 ? r->getL3() : getLineLengthXYZBC(r);
}

// The acceleration along its path with which a move ramps its speed, as the splitter will ramp
// it: an arc its ramp share of its own; an arc flat enough to run as its chord (isArc false)
// becomes a line before it is split and ramps as one, with the acceleration of the axis that
// leads its travel, not with its plane axes' (which may be far lower).
static double rampAcceleration(QCmdRec *r, bool isArc)
{
    if (isArc)
        return zelcnc->cmdAcceleration(r) * ZelInterpreter::ArcRampShare;
    if (r->code != QCmdRec::CodeArc)
        return zelcnc->cmdAcceleration(r);
    QCmdRec chord(r);
    chord.code = QCmdRec::CodeLine;
    return zelcnc->cmdAcceleration(&chord);
}

// The least acceleration along its path with which the splitter may ramp a move: for a line,
// or an arc run as its chord, rampAcceleration held so that no axis takes more than its own
// acceleration for its share of the travel, as the splitter holds it.
static double leastRampAcceleration(QCmdRec *r, bool isArc)
{
    double a = rampAcceleration(r, isArc);
    if (isArc || (r->code != QCmdRec::CodeLine && r->code != QCmdRec::CodeArc))
        return a;
    const double length = getLineLengthXYZBC(r);
    if (!(length > 0.0))
        return a;
    for (int i = 0; i < 8; ++i) {
        const double travel = std::fabs(r->end.get(i) - r->start.get(i));
        const double own = zelcnc->acceleration(i);
        if ((r->axisMask & (1u << i)) && travel > 1e-9 && own > 0.0)
            a = std::min(a, own * length / travel);
    }
    return a;
}

// The least share of an axis's acceleration that a junction's speed jump keeps beside the
// moves around it.
static const double JumpShareBesideRamps = 0.05;

// The share of the side a jump leans toward and of the side it leans from, as the axis feels
// them together with the whole jump.
static double leaning(double most, double least)
{
    return 0.75 * most + 0.25 * least;
}

// How an axis feels a junction. The motor smoothing averages its velocity over the smoothing
// time u, and the axis feels the result over some 10 ms (FeltTime; at most half of u): its
// acceleration there is the second difference of its position over two such windows. Around
// a junction at time 0 whose velocity jumps by J, the moves beside it accelerating the axis
// at B (before) and A (after) toward the jump, it feels
//   M(t) = B (1 - G(t)) + A G(t) + J g(t),
// g the response to a unit jump (a bump about 0 of width u + 2 W and height about 1 / u) and
// G its integral, which runs from 0 to 1. The sides are taken as steady over that time, the
// shortest acceleration time. Both come in closed form from the triangle of the two windows (W
// their width) swept over the box of the smoothing: triangleShare and triangleShareIntegral
// below are the triangle's distribution and its integral.
static const double FeltTime = 0.010;
static const int FeltSamples = 48;
// The share of an axis's acceleration that a jump may add to what the moves beside it take,
// where they take nearly all of it. As the axis feels a junction, a jump beside a side at the
// full acceleration adds to it however small it is: without such a share every junction
// beside a full ramp would all but stop. It is half the 5 % by which a block's whole number of
// steps may leave the axis over its acceleration, since the sides are steady only as far as
// the moves beside the junction are long.
static const double FeltJumpShareBesideRamps = 0.025;

static double triangleShare(double x, double w)
{
    if (x <= -w)
        return 0.0;
    if (x <= 0.0)
        return (x + w) * (x + w) / (2 * w * w);
    if (x <= w)
        return 1.0 - (w - x) * (w - x) / (2 * w * w);
    return 1.0;
}

static double triangleShareIntegral(double x, double w)
{
    if (x <= -w)
        return 0.0;
    if (x <= 0.0)
        return (x + w) * (x + w) * (x + w) / (6 * w * w);
    if (x <= w)
        return x + (w - x) * (w - x) * (w - x) / (6 * w * w);
    return x;
}

// g and G at FeltSamples + 1 times evenly over the span of the bump, for the smoothing time u;
// g[FeltSamples / 2] is its top, g(0).
static void feltShape(double u, double *g, double *G)
{
    const double h = u / 2;
    const double w = std::min(FeltTime, h);
    const double span = h + w;
    for (int i = 0; i <= FeltSamples; ++i) {
        const double t = -span + 2 * span * i / FeltSamples;
        g[i] = (triangleShare(t + h, w) - triangleShare(t - h, w)) / u;
        G[i] = (triangleShareIntegral(t + h, w) - triangleShareIntegral(t - h, w)) / u;
    }
}

// The most the axis feels of a junction: the largest M(t) above.
static double feltPeak(const double *g, const double *G, double before, double after, double jump)
{
    double peak = 0.0;
    for (int i = 0; i <= FeltSamples; ++i)
        peak = std::max(peak, before + (after - before) * G[i] + jump * g[i]);
    return peak;
}

// The centripetal acceleration over axes 0 to 7 that an arc near the point p on it asks of its
// plane axes at the path speed v, the largest along each axis (up) and against it (down) while
// the direction to the centre turns by up to `turn` either way from p; nothing for a line or an
// arc run as its chord.
static void centripetal(QCmdRec *rec, bool isArc, const ZelXPoint &p, double v, double turn,
                        double *up, double *down)
{
    std::fill(up, up + 8, 0.0);
    std::fill(down, down + 8, 0.0);
    if (!isArc)
        return;
    const PlaneAxes ax = planeAxes(rec->state.plane);
    const double da = rec->center.get(ax.first) - p.get(ax.first);
    const double db = rec->center.get(ax.second) - p.get(ax.second);
    const double r2 = da * da + db * db;
    if (!(r2 > 1e-18))
        return;
    const double w = v * rec->planeShare();
    const double m = w * w / std::sqrt(r2);
    const double toCentre = std::atan2(db, da);
    // The largest share of m toward the direction `to` within the turn.
    auto toward = [m, toCentre, turn](double to) {
        const double off = std::fabs(std::remainder(toCentre - to, 2 * M_PI));
        return std::max(0.0, m * std::cos(std::max(0.0, off - turn)));
    };
    up[ax.first] = toward(0.0);
    down[ax.first] = toward(M_PI);
    up[ax.second] = toward(M_PI / 2);
    down[ax.second] = toward(-M_PI / 2);
}

// The angle an arc's direction to its centre turns through while it runs `time` at the path
// speed v, within its sweep.
static double bendTurn(QCmdRec *rec, bool isArc, const ZelXPoint &p, double v, double time)
{
    if (!isArc)
        return 0.0;
    const PlaneAxes ax = planeAxes(rec->state.plane);
    const double r = std::hypot(rec->center.get(ax.first) - p.get(ax.first),
                                rec->center.get(ax.second) - p.get(ax.second));
    if (!(r > 1e-9))
        return 0.0;
    return std::min({v * rec->planeShare() * time / r, std::fabs(rec->getDeltaAn()), M_PI});
}

// Whether the junction of rec and next turns by no more than `stopAngle` in the plane of its
// moves, with only the axis normal to the plane (Z in G17) turning further: a helix stepping up
// and down along tangent arcs, a ramp starting or ending at a line. Each axis's speed jump there
// is limited within its acceleration by checkCornerSpeed as at any other junction, so such a
// junction need not stop. Lines and arcs of one plane on the three linear axes only, each at
// most 45 degrees steep to the plane; an arc run as its chord counts as a line.
static bool turnsOnlyOffThePlane(QCmdRec *rec, QCmdRec *next, int runDirection, double stopAngle)
{
    auto pathMove = [](QCmdRec *r) {
        return r->code == QCmdRec::CodeLine || r->code == QCmdRec::CodeArc;
    };
    if (!pathMove(rec) || !pathMove(next) || rec->rtcp || next->rtcp)
        return false;
    const int plane = rec->state.plane;
    if (plane < 0 || plane > 2 || next->state.plane != plane)
        return false;
    const int config = zelcnc->getAxesConfig();
    if (config == 2 || config == 3 || (config >= 5 && config <= 9) || zelcnc->rotaryScanning())
        return false;
    for (QCmdRec *r : {rec, next})
        for (int i = 0; i < 8; ++i) {
            if (!(r->axisMask & (1u << i)))
                continue;
            const bool moves = std::fabs(r->end.get(i) - r->start.get(i)) > 1e-9;
            if (moves && (i > 2 || !isLinear(zelcnc->axisType(i))))
                return false;
        }
    const bool recArc = rec->code == QCmdRec::CodeArc && !flatArc(rec, runDirection);
    const bool nextArc = next->code == QCmdRec::CodeArc && !flatArc(next, runDirection);
    const double l1 = cornerLength(rec, recArc);
    const double l2 = cornerLength(next, nextArc);
    if (l1 < 1e-6 || l2 < 1e-6)
        return false;
    const bool forward = runDirection >= 1;
    ZelXPoint d;
    double u1[8], u2[8];
    if (!moveDirection(rec, recArc, forward ? rec->end : rec->start, l1, d, u1) ||
        !moveDirection(next, nextArc, forward ? next->start : next->end, l2, d, u2))
        return false;
    const PlaneAxes ax = planeAxes(plane);
    const double a[2] = {u1[ax.first], u1[ax.second]};
    const double b[2] = {u2[ax.first], u2[ax.second]};
    // Both moves run mainly in the plane. A plunge along the normal has no direction there, and
    // a move steeper than 45 degrees to it turns a corner in space that the plane does not show.
    const double inPlane1 = std::hypot(a[0], a[1]), inPlane2 = std::hypot(b[0], b[1]);
    if (inPlane1 < 1e-6 || inPlane2 < 1e-6 || inPlane1 < std::fabs(u1[ax.helix]) ||
        inPlane2 < std::fabs(u2[ax.helix]))
        return false;
    const double c = cosine(a, b, 2);
    return std::acos(std::max(-1.0, std::min(1.0, c))) <= stopAngle;
}

bool ZelInterpreter::checkCornerSpeed(QCmdRec *rec, QCmdRec *next, double angle, double &speed,
                                      int sides)
{
    Q_UNUSED(angle);
    // Which side is an arc followed along its tangent; a flat arc runs as its chord.
    bool asLine = false;
    bool recArc = false;
    if (rec->code == QCmdRec::CodeArc) {
        if (flatArc(rec, runDirection))
            asLine = true;
        else
            recArc = true;
    } else if (rec->code != QCmdRec::CodeLine) {
        return false;
    }
    if (next->code != QCmdRec::CodeLine && next->code != QCmdRec::CodeArc)
        return false;
    const bool nextArc = next->code == QCmdRec::CodeArc && !flatArc(next, runDirection);
    if (nextArc)
        speed = std::min(speed, getRealArcSpeed(next));

    double ratio = 1.0;
    const double l1 = recArc ? rec->getArcLength()
                             : (rec->lengthMode == 64 ? rec->getL3() : getLineLengthXYZBC(rec));
    zelcnc->getFeedSpeedNR(rec, ratio);
    const double l2 = nextArc
                          ? next->getArcLength()
                          : (next->lengthMode == 64 ? next->lengthXYZ : getLineLengthXYZBC(next));
    zelcnc->getFeedSpeedNR(next, ratio);
    if (l1 < 1e-6 || l2 < 1e-6) {
        qDebug() << "((L1<1.e-6)||(L2<1.e-6))  ======  " << l1 << l2;
        return asLine;
    }

    // Directions at the junction, forward along the program: a run backwards turns both.
    const bool forward = runDirection >= 1;
    ZelXPoint dRec, dNext;
    double u1[8], u2[8];
    if (!moveDirection(rec, recArc, forward ? rec->end : rec->start, l1, dRec, u1) ||
        !moveDirection(next, nextArc, forward ? next->start : next->end, l2, dNext, u2))
        return asLine;

    double vRec = speed, vNext = speed;
    if (rec->rtcp) {
        vRec = zelcnc->max6Speed(rec, speed);
        speed = vRec;
    }
    if (next->rtcp)
        vNext = zelcnc->max6Speed(next, vNext);
    if (vRec <= 0.0 || vNext <= 0.0)
        return asLine;
    // An arc's axis speeds are already within their maxima at the arc's speed.
    const double vRecAsked = vRec, vNextAsked = vNext;
    if (!recArc)
        checkMaxSpeedP(dRec, l1 / vRec, vRec);
    if (!nextArc)
        checkMaxSpeedP(dNext, l2 / vNext, vNext);
    speed = std::min(vRec, vNext);
    // One path speed passes the junction: where the axis maxima of one side lower it, the
    // other side runs at the lowered speed too, not at its own maximum.
    const double lowered = std::min(vRec / vRecAsked, vNext / vNextAsked);
    vRec = vRecAsked * lowered;
    vNext = vNextAsked * lowered;

    // Each axis changes its speed across the junction within the shortest acceleration time,
    // over which the motor smoothing spreads the jump. Within that time the same axis also
    // feels the moves beside the junction: braking before it, speeding up after it, and the
    // centripetal acceleration of an arc on either side. The jump takes what they leave of the
    // axis's acceleration as the axis feels them together (feltPeak): while the smoothing
    // passes from one side to the other, each is felt only in part.
    const double t1 = l1 / vRec, t2 = l2 / vNext;
    const double u = std::min(minAccelerationTime(), (t1 + t2) / 2);
    const double a1 = rampAcceleration(rec, recArc);
    const double a2 = rampAcceleration(next, nextArc);
    // Over half the smoothing time either side of the junction an arc's direction to its
    // centre turns, and its centripetal acceleration with it: a small arc turns it toward an
    // axis that feels little of it at the junction itself.
    const ZelXPoint &recPoint = forward ? rec->end : rec->start;
    const ZelXPoint &nextPoint = forward ? next->start : next->end;
    double c1Up[8], c1Down[8], c2Up[8], c2Down[8];
    centripetal(rec, recArc, recPoint, vRec, bendTurn(rec, recArc, recPoint, vRec, u / 2), c1Up,
                c1Down);
    centripetal(next, nextArc, nextPoint, vNext, bendTurn(next, nextArc, nextPoint, vNext, u / 2),
                c2Up, c2Down);
    // An arc that ramps away from the junction (braking into it, speeding up out of it) is
    // faster within the smoothing time than at the junction, and its centripetal acceleration
    // grows with the square of its speed: its bend counts at the speed it has half that time
    // away, its ramp share over u / 2 above the junction's speed (as a share of that speed).
    const double awayBefore = (recArc && !(sides & RecSpeedsUp)) ? a1 * u / 2 / vRec : 0.0;
    const double awayAfter = (nextArc && !(sides & NextBrakes)) ? a2 * u / 2 / vNext : 0.0;
    double worst = 1.0;
    int worstAxis = -1;
    if (u > 0.0) {
        // The shape depends on the smoothing time only, which seldom changes: each
        // interpreter thread keeps the last one it worked out.
        thread_local double shapeTime = -1.0;
        thread_local double g[FeltSamples + 1], G[FeltSamples + 1];
        if (u != shapeTime) {
            feltShape(u, g, G);
            shapeTime = u;
        }
        for (int j = 0; j < 8; ++j) {
            const double a = zelcnc->acceleration(j);
            const double jump = u2[j] * vNext - u1[j] * vRec;
            if (a <= 0.0 || std::fabs(jump) < 1e-12)
                continue;
            const double side = jump > 0 ? 1.0 : -1.0;
            // Each side counts where it adds to the jump.
            const double before = (sides & RecSpeedsUp) ? a1 * u1[j] : -a1 * u1[j];
            const double after = (sides & NextBrakes) ? -a2 * u2[j] : a2 * u2[j];
            const double rampBefore = std::max(0.0, side * before);
            const double rampAfter = std::max(0.0, side * after);
            const double bendBefore = side > 0 ? c1Up[j] : c1Down[j];
            const double bendAfter = side > 0 ? c2Up[j] : c2Down[j];
            const double d = std::fabs(jump);
            // The largest k such that at the speed scaled by k (the jump k d, a side's bend k^2
            // times its own, at the speed k v plus what it ramps away by) the axis, as it feels
            // the junction, stays within its acceleration, or within FeltJumpShareBesideRamps
            // over it beside moves that take nearly all of it. No move ramps an axis faster than
            // the axis's own acceleration (the splitter holds every axis to it), so a side's ramp
            // counts no more than that.
            const double heldBefore = std::min(a, rampBefore), heldAfter = std::min(a, rampAfter);
            auto felt = [&, d](double k) {
                const double b = bendBefore * (k + awayBefore) * (k + awayBefore);
                const double f = bendAfter * (k + awayAfter) * (k + awayAfter);
                return feltPeak(g, G, heldBefore + b, heldAfter + f, k * d);
            };
            const double room =
                std::max(a, std::max(heldBefore, heldAfter) + FeltJumpShareBesideRamps * a);
            // The sides never add up to more than the larger of them, nor the jump to more
            // than at its top: most junctions pass on that alone.
            const double quick =
                std::max(heldBefore + bendBefore * (1 + awayBefore) * (1 + awayBefore),
                         heldAfter + bendAfter * (1 + awayAfter) * (1 + awayAfter)) +
                d * g[FeltSamples / 2];
            double k = 1.0;
            if (quick <= room) {
                // within its acceleration at the speed asked
            } else if (felt(0.0) > room) {
                k = 0.0;
            } else if (felt(1.0) > room) {
                double low = 0.0, high = 1.0;
                for (int i = 0; i < 30; ++i) {
                    const double mid = (low + high) / 2;
                    (felt(mid) <= room ? low : high) = mid;
                }
                k = low;
            }
            const double r = k > 0.0 ? 1.0 / k : std::numeric_limits<double>::infinity();
            if (r > worst) {
                worst = r;
                worstAxis = j;
            }
        }
    }
    if (worst > 1.0) {
        speed = speed / worst;
        const double floor = zelcnc->cornerSpeedFloor(worstAxis);
        if (floor > 0.001)
            speed = std::max(speed, floor);
    }
    return asLine;
}

void ZelInterpreter::checkShortMoveJumps(QCmdRec *rec, QCmdRec *next, QCmdRec *copy, double &speed)
{
    const double carried = copy->startSpeeds[0];
    if (runDirection < 1 || workList.isEmpty() || !(speed > 0.0) || !(carried > 0.0))
        return;
    QCmdRec *prev = workList.last();
    if (prev->code != QCmdRec::CodeLine && prev->code != QCmdRec::CodeArc)
        return;
    const bool prevArc = prev->code == QCmdRec::CodeArc && !flatArc(prev, runDirection);
    const bool recArc = rec->code == QCmdRec::CodeArc && !flatArc(rec, runDirection);
    const bool nextArc = next->code == QCmdRec::CodeArc && !flatArc(next, runDirection);
    const double lPrev = cornerLength(prev, prevArc);
    const double lRec = cornerLength(rec, recArc);
    const double lNext = cornerLength(next, nextArc);
    if (lPrev < 1e-6 || lRec < 1e-6 || lNext < 1e-6)
        return;
    // The jumps at both ends of rec lie within one smoothing time when rec is run in less.
    const double u = minAccelerationTime();
    if (!(u > 0.0) || lRec / std::max(carried, speed) >= u)
        return;
    ZelXPoint d;
    double p[8], r0[8], r1[8], n[8];
    if (!moveDirection(prev, prevArc, prev->end, lPrev, d, p) ||
        !moveDirection(rec, recArc, rec->start, lRec, d, r0) ||
        !moveDirection(rec, recArc, rec->end, lRec, d, r1) ||
        !moveDirection(next, nextArc, next->start, lNext, d, n))
        return;
    // Beside the two jumps, the move before brakes into rec and the move after speeds up.
    const double aPrev = rampAcceleration(prev, prevArc);
    const double aNext = rampAcceleration(next, nextArc);
    double in = carried;
    for (int j = 0; j < 8; ++j) {
        const double a = zelcnc->acceleration(j);
        const double first = r0[j] - p[j];  // the jump into rec per unit of the speed in
        const double second = n[j] - r1[j]; // the jump out of rec per unit of its speed
        // Jumps of opposite signs do not add up.
        if (a <= 0.0 || first * second <= 0.0)
            continue;
        // The two jumps take what the ramps beside leave of the axis's acceleration, as a
        // junction's jump does: the whole of them beside three quarters of one ramp and a
        // quarter of the other, half of them beside the whole of either; within 5 % over
        // that allowance, as a single jump.
        const double side = first > 0 ? 1.0 : -1.0;
        const double rampBefore = std::max(0.0, -side * aPrev * p[j]);
        const double rampAfter = std::max(0.0, side * aNext * n[j]);
        auto left = [a](double ramps) { return std::max(JumpShareBesideRamps * a, a - ramps); };
        const double room =
            1.05 * u *
            std::min({left(leaning(rampBefore, rampAfter)), left(leaning(rampAfter, rampBefore)),
                      2 * left(rampBefore), 2 * left(rampAfter)});
        const double jump = std::fabs(in * first);
        const double keep = jump < room ? (room - jump) / std::fabs(second) : 0.0;
        if (speed <= keep)
            continue;
        // Either the speed out keeps what the jump in leaves, or both speeds come down
        // together, whichever leaves the faster speed out.
        const double both = room / (std::fabs(first) + std::fabs(second));
        if (keep >= both) {
            speed = keep;
        } else {
            speed = std::min(speed, both);
            in = std::min(in, both);
        }
    }
    if (in < carried) {
        copy->startSpeeds[0] = in;
        prev->endSpeeds[0] = in;
    }
}

void ZelInterpreter::fillCurrentSpeed(QCmdRec *rec, QCmdRec *next, QCmdRec *copy, double &speed)
{
    const double angle = lookAheadAngle(rec, next, runDirection);
    copy->startSpeeds[0] = speed;

    if (rec->state.processCode == 9 || rec->state.processCode == 2045) {
        currentFeed = rec->state.processSpeed;
    } else {
        // Per second like every other speed here, for when the feed computation has none.
        if (rec->state.feed > 0.001)
            currentFeed = zelcnc->convertSpeed(0, rec->state.feed);
        if (zelcnc->variableFeed()) {
            const double variable = zelcnc->getFVariable(VariableFeedVariable);
            if (variable > 0.001)
                currentFeed = zelcnc->convertSpeed(0, variable);
            else if (zelcnc->getFVariable(VariableFeedRapidVariable) != 0.0)
                currentFeed = zelcnc->rapidSpeed(0);
            else
                currentFeed = variable;
        }
    }
    double ratio = 1.0;
    const double computed = zelcnc->getFeedSpeedNR(rec, ratio);
    if (computed < NoFeed)
        currentFeed = computed;

    // A junction sharper than the exact-stop angle in space stops, unless it turns that much
    // only off the plane of its moves: then it runs at the speed each axis's jump allows, and
    // stops only where that is no faster than the corner speed floor.
    const bool sharp = angle > zelcnc->exactStopAngle();
    const bool offThePlane =
        sharp && next && minAccelerationTime() > 0.0 &&
        turnsOnlyOffThePlane(rec, next, runDirection, zelcnc->exactStopAngle());
    const bool stop = !next || next->code == QCmdRec::CodeTechnology ||
                      next->code == QCmdRec::CodeGCode || workList.size() > WaitingLimit ||
                      (sharp && !offThePlane);
    bool asLine = false;
    if (stop) {
        speed = 0.0;
    } else {
        if (rec->isFeedrateSet()) {
            int dominant = 0;
            double xyz = 0.0;
            for (int i = 0; i < 3; ++i)
                xyz += std::fabs(rec->end.get(i) - rec->start.get(i));
            if (xyz <= 1e-9 && zelcnc->getAxesConfig() != 2) {
                double largest = 0.0;
                for (int i = 3; i < 8; ++i) {
                    const double t = std::fabs(rec->end.get(i) - rec->start.get(i));
                    if (t > largest) {
                        largest = t;
                        dominant = i;
                    }
                }
                if (largest <= 0.0 || zelcnc->kinematicsKind(dominant) != 0)
                    dominant = 0;
            }
            speed = zelcnc->getFeedSpeed(rec, dominant);
            if (rec->rtcp)
                speed = zelcnc->max6Speed(rec, speed);
            if (std::fabs(currentFeed) > 0.001)
                rec->state.feed = zelcnc->convertSpeedBack(rec, 0, currentFeed);
        } else {
            speed = currentFeed;
        }

        auto euclid = [](QCmdRec *r) {
            double s = 0.0;
            for (int i = 0; i < 8; ++i) {
                const double d = r->end.get(i) - r->start.get(i);
                s += d * d;
            }
            return std::sqrt(s);
        };
        const double l1 = zelcnc->getCmdLength(rec, splitDirection);
        const double l2 = zelcnc->getCmdLength(next, splitDirection);
        rec->lengthMode = copy->lengthMode = next->lengthMode = 1;
        if (l1 < 0.01 && euclid(rec) > 20 * l1)
            rec->lengthMode = copy->lengthMode = 64;
        if (l2 < 0.01 && euclid(next) > 20 * l2)
            next->lengthMode = 64;

        if (next->code == QCmdRec::CodeArc)
            speed = std::min(speed, getRealArcSpeed(next));
        if (std::fabs(speed) > 1e-6) {
            double c = std::min(speed, zelcnc->getFeedSpeedNR(next, ratio));
            // An arc before the junction runs no faster than its own limit, to which its end is
            // held below: its ramp into the junction and its bend are weighed at that speed, not
            // at one it never reaches.
            if (rec->code == QCmdRec::CodeArc && !flatArc(rec, runDirection))
                c = std::min(c, getRealArcSpeed(copy));
            const double carried = c;
            asLine = checkCornerSpeed(rec, next, angle, c);
            // A move too short to reach the junction's speed sooner than the shortest
            // acceleration time before it speeds up all the way into it; at the least
            // acceleration it may ramp with, as an axis holds it. So does a move run in less
            // than OneRampTime, which the splitter leaves as one even ramp from its start
            // speed to the junction's, however early it could have reached that.
            const double a = leastRampAcceleration(
                rec, rec->code == QCmdRec::CodeArc && !flatArc(rec, runDirection));
            const double start = copy->startSpeeds[0];
            const double length = std::fabs(zelcnc->getCmdLength(rec, 1));
            if (a > 0.0 && start < c &&
                (std::sqrt(start * start + 2 * a * length) < c + a * minAccelerationTime() ||
                 2 * length / (start + c) < OneRampTime)) {
                double up = carried;
                checkCornerSpeed(rec, next, angle, up, RecSpeedsUp);
                c = std::min(c, up);
            }
            if (asLine) {
                rec->code = QCmdRec::CodeLine;
                copy->code = QCmdRec::CodeLine;
            }
            checkShortMoveJumps(rec, next, copy, c);
            if (offThePlane) {
                double floor = 0.0;
                for (int axis = 0; axis < 3; ++axis)
                    floor = std::max(floor, zelcnc->cornerSpeedFloor(axis));
                if (c <= floor * (1 + 1e-9))
                    c = 0.0;
            }
            speed = std::min(speed, c);
        }
    }
    copy->endSpeeds[0] = speed;
    rec->endSpeeds[0] = speed;

    if (rec->code == QCmdRec::CodeArc && !asLine) {
        const double o = std::min(currentFeed, getRealArcSpeed(copy));
        if (copy->startSpeeds[0] > o) {
            copy->startSpeeds[0] = o;
            if (!workList.isEmpty())
                workList.last()->endSpeeds[0] = o;
        }
        if (speed > o) {
            speed = o;
            copy->endSpeeds[0] = o;
        }
    }
}

void ZelInterpreter::fixAcceleration4Split(QCmdRec *rec, double len, double lenUp, double lenDown,
                                           ZelXPoint &s, ZelXPoint &p1, ZelXPoint &p2, ZelXPoint &e,
                                           int &mode, double &vStart, double &vFeed, double &vEnd)
{
    Q_UNUSED(rec);
    Q_UNUSED(len);
    Q_UNUSED(lenDown);
    Q_UNUSED(p2);
    Q_UNUSED(e);
    if (mode == 4) {
        vEnd = std::min(vEnd, vStart);
        return;
    }
    double h = mode == 1 ? vEnd : vFeed;
    if (!(mode & 1) || lenUp <= 0.0 || vStart + vFeed <= 0.0)
        return;
    const double t = 2 * lenUp / (vStart + vFeed);
    if (t <= 0.0)
        return;
    double worst = 1.0;
    for (int i = 0; i < 8; ++i) {
        const double a = zelcnc->acceleration(i);
        double g = std::fabs((p1.get(i) - s.get(i)) / lenUp * (h - vStart) / t);
        if (a <= 0.0 || g <= a)
            continue;
        g = g / a;
        if (g > worst) {
            const double soft = getAccelerationOverride((vStart + h) / 2, std::fabs(h - vStart));
            if (soft < 1.0)
                g *= soft;
            worst = std::max(worst, g);
        }
    }
    if (worst > 1.05)
        h = (h - vStart) / worst + vStart;
    if (vEnd > h)
        vEnd = h;
}
