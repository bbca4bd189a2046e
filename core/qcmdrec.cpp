/*
 * Allocates, fills and copies motion records, and works out geometry from their start, center and
 * end points. An arc query turns a plane number (state.plane, or a fixed one for the lathe
 * variants) into two in-plane axes and a helix axis, then measures radii and angles around center
 * in that projection. Sweep, arc length and bounding box build on those angles, with meetInPlane
 * telling a full turn from a partial arc. Spline queries read the same three points as a cubic
 * curve instead. Results are computed afresh on each call, and only getL3 also stores its result
 * in the record.
 */
#include <core/planeaxes.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/recordpool.h>
#include <core/xrect.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <cmath>

namespace
{

// Distance in the projection onto the plane: the helix axis is left out, so a helix has the same
// radius at every height.
double planeDistance(const ZelXPoint &c, const ZelXPoint &p, const PlaneAxes &ax)
{
    return std::hypot(p.get(ax.first) - c.get(ax.first), p.get(ax.second) - c.get(ax.second));
}

double planeAngle(const ZelXPoint &c, const ZelXPoint &p, const PlaneAxes &ax)
{
    return CalcAngle(p.get(ax.first) - c.get(ax.first), p.get(ax.second) - c.get(ax.second));
}

void widen(XRect &r, const ZelXPoint &p, int axis)
{
    const double v = p.get(axis);
    // Two separate tests, not an else: a single point may have to move both bounds of an axis.
    if (v < r.min.get(axis))
        r.min.set(axis, v);
    if (v > r.max.get(axis))
        r.max.set(axis, v);
}

// Quadrant 0 to 3 of a direction.
int quadrant(double angle)
{
    double a = std::fmod(angle, 2 * M_PI);
    if (a < 0)
        a += 2 * M_PI;
    // -pi/4 becomes 7pi/4, which gives 3.5 and so quadrant 3. The % 4 matters for a tiny negative
    // angle: adding 2 pi can round to exactly 2 pi, which would otherwise give quadrant 4.
    return int(a * 2 / M_PI) % 4;
}

// Cubic Bezier curve with both inner control points packed into c: the first in x, y, z and the
// second in a, b, c. At t = 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8. Only x, y and z are
// computed.
ZelXPoint bezier(const ZelXPoint &p0, const ZelXPoint &c, const ZelXPoint &p3, double t)
{
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return ZelXPoint(b0 * p0.x + b1 * c.x + b2 * c.a + b3 * p3.x,
                     b0 * p0.y + b1 * c.y + b2 * c.b + b3 * p3.y,
                     b0 * p0.z + b1 * c.z + b2 * c.c + b3 * p3.z);
}

RecordPool &recordPool()
{
    // Never destroyed: records held by objects that outlive static destruction (the job of a
    // global) are still freed into it.
    static RecordPool *pool = new RecordPool(sizeof(QCmdRec));
    return *pool;
}

} // namespace

void *QCmdRec::operator new(std::size_t size)
{
    // The pool's blocks fit exactly one QCmdRec, so an object of another size, such as a larger
    // derived class, comes from the global heap. operator delete must make the same size test, or
    // a block would go back to an allocator that did not hand it out.
    if (size != sizeof(QCmdRec))
        return ::operator new(size);
    return recordPool().allocate();
}

void QCmdRec::operator delete(void *block, std::size_t size) noexcept
{
    if (size != sizeof(QCmdRec))
        ::operator delete(block);
    else
        recordPool().release(block);
}

QCmdRec::QCmdRec(int code_)
{
    init();
    if (code_ != 0)
        code = code_;
}

QCmdRec::QCmdRec(const QCmdRec *src)
{
    // init() has to come first: fillCmd does not cover every field, and with a null source it
    // copies nothing, which leaves a default record.
    init();
    fillCmd(src);
}

QCmdRec::QCmdRec(const QCmdRec *src, double angle, double scale) : QCmdRec(src)
{
    if (std::fabs(angle) < 1e-9 && std::fabs(scale - 1) < 1e-7)
        return;
    // Rotation about the origin in XY combined with the scale: a quarter turn with scale 2 takes
    // (1, 0) to (0, 2). Only center and end are transformed; start and the Z values stay as
    // copied.
    const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
    for (ZelXPoint *p : {&center, &end}) {
        // Both old values are saved first, because the new y still needs the x that the next
        // assignment overwrites.
        const double x = p->x, y = p->y;
        p->x = x * c - y * s;
        p->y = x * s + y * c;
    }
}

void QCmdRec::init()
{
    rtcp = 0;
    code = CodeNone;
    start.clear();
    center.clear();
    end.clear();
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        startSpeeds[i] = endSpeeds[i] = 0.0;
    numNC = srcLine = -1;
    arcDir = 1;
    techValue = techCode = paramValue = lengthXYZ = lengthTip = 0.0;
    param1 = param2 = 0;
    for (float &t : axisTravel)
        t = 0.0f;
    lengthMode = 0;
    axisMask = 0;
    state.prgState = nullptr;
    state.incremental = 3;
    state.rapidFeedSet = 1;
    state.reserved4b = 0;
    state.tool = 0;
    state.processCode = 0;
    state.feed = state.rapidFeed = state.spindleSpeed = 0.0;
}

// Copies the command, its points, speeds and state, but not lengthXYZ, lengthTip or axisTravel:
// those stay as they were in this record. A null source or the record itself changes nothing.
void QCmdRec::fillCmd(const QCmdRec *src)
{
    if (!src || src == this)
        return;
    rtcp = src->rtcp;
    code = src->code;
    numNC = src->numNC;
    srcLine = src->srcLine;
    arcDir = src->arcDir;
    techValue = src->techValue;
    techCode = src->techCode;
    param1 = src->param1;
    param2 = src->param2;
    paramValue = src->paramValue;
    start = src->start;
    center = src->center;
    end = src->end;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i) {
        startSpeeds[i] = src->startSpeeds[i];
        endSpeeds[i] = src->endSpeeds[i];
    }
    lengthMode = src->lengthMode;
    axisMask = src->axisMask;
    state.init(&src->state);
}

void QCmdRec::setMoving(int dir, const ZelXPoint &p1, const ZelXPoint &p2, double speed1,
                        double speed2)
{
    // Any dir that is not positive, 0 included, swaps the points together with their speeds, so
    // each speed stays with its point. Only speed slot 0 is written; the other slots keep their
    // values.
    const bool forward = dir > 0;
    start = forward ? p1 : p2;
    end = forward ? p2 : p1;
    startSpeeds[0] = forward ? speed1 : speed2;
    endSpeeds[0] = forward ? speed2 : speed1;
}

void QCmdRec::setABCMoving(int dir, const ZelXPoint &p1, const ZelXPoint &p2, double a1, double b1,
                           double c1, double a2, double b2, double c2)
{
    // Slots 0 to 2 are cleared so that speeds from an earlier setMoving do not remain beside the
    // rotary ones, which go into slots 3 to 5.
    for (int i = 0; i < 3; ++i)
        startSpeeds[i] = endSpeeds[i] = 0.0;
    const bool forward = dir > 0;
    start = forward ? p1 : p2;
    end = forward ? p2 : p1;
    const double first[3] = {a1, b1, c1};
    const double second[3] = {a2, b2, c2};
    for (int i = 0; i < 3; ++i) {
        startSpeeds[3 + i] = forward ? first[i] : second[i];
        endSpeeds[3 + i] = forward ? second[i] : first[i];
    }
}

void QCmdRec::setCenterPoint(double x, double y, double z)
{
    center = ZelXPoint(x, y, z);
}

// False, with the operation's log line, for the invalid plane 3.
bool QCmdRec::knownPlane(const char *operation) const
{
    if (state.plane != 3)
        return true;
    qDebug() << operation << state.plane;
    return false;
}

double QCmdRec::getSRadius1() const
{
    // Plane 3 is logged and gives 0.0, which a caller cannot tell from a start point lying on the
    // center.
    if (!knownPlane("QCmdRec::getSRadius0(): unknown plane:"))
        return 0.0;
    return planeDistance(center, start, planeAxes(state.plane));
}

double QCmdRec::getERadius1() const
{
    if (!knownPlane("QCmdRec::getSRadius0(): unknown plane:"))
        return 0.0;
    return planeDistance(center, end, planeAxes(state.plane));
}

double QCmdRec::getSRadius1Z(double &dz) const
{
    // Set before the plane check, so that the caller has a defined value on the early return as
    // well.
    dz = 0.0;
    if (!knownPlane("QCmdRec::getSRadius0(): unknown plane:"))
        return 0.0;
    const PlaneAxes ax = planeAxes(state.plane);
    dz = center.get(ax.helix) - start.get(ax.helix);
    return planeDistance(center, start, ax);
}

double QCmdRec::getSRadius(int which, const ZelXPoint *p) const
{
    // An explicit point takes precedence over which. Without one, a positive which measures to
    // start and any other value to end, as for an arc run backwards; getERadius chooses the
    // opposite way.
    const ZelXPoint &to = p ? *p : (which > 0 ? start : end);
    return planeDistance(center, to, planeAxes(state.plane));
}

double QCmdRec::getSRadiusZ(int which, double &dz, const ZelXPoint *p) const
{
    const PlaneAxes ax = planeAxes(state.plane);
    // Start minus end along the helix axis, whatever which and p select; getSRadius1Z instead
    // measures from start to center.
    dz = start.get(ax.helix) - end.get(ax.helix);
    return getSRadius(which, p);
}

double QCmdRec::getERadius(int which) const
{
    return planeDistance(center, which > 0 ? end : start, planeAxes(state.plane));
}

double QCmdRec::getStartAngle(int which, const ZelXPoint *p) const
{
    const ZelXPoint &to = p ? *p : (which > 0 ? start : end);
    return planeAngle(center, to, planeAxes(state.plane));
}

double QCmdRec::getEndAngle(int which) const
{
    return planeAngle(center, which > 0 ? end : start, planeAxes(state.plane));
}

double QCmdRec::getStartAn() const
{
    return planeAngle(center, start, planeAxes(state.plane));
}

double QCmdRec::getStartAngle_lathe(int which) const
{
    // Plane 1 is used whatever state.plane holds.
    return planeAngle(center, which > 0 ? start : end, planeAxes(1));
}

double QCmdRec::getEndAngle_lathe(int which) const
{
    return planeAngle(center, which > 0 ? end : start, planeAxes(1));
}

bool QCmdRec::meetInPlane(const ZelXPoint &from, const ZelXPoint &to) const
{
    // The helix axis is not compared: with Z as helix axis, an arc from (10, 0, 0) to (10, 0, -5)
    // meets itself and counts as a full turn.
    const PlaneAxes ax = planeAxes(state.plane);
    return std::fabs(from.get(ax.first) - to.get(ax.first)) +
               std::fabs(from.get(ax.second) - to.get(ax.second)) <
           1e-9;
}

double QCmdRec::getDeltaAn() const
{
    // Start and end angles are equal here, so they cannot tell a full turn from no movement. The
    // full turn is returned directly, signed by arcDir: -2 pi for arcDir -1.
    if (meetInPlane(start, end))
        return arcDir * 2 * M_PI;
    const PlaneAxes ax = planeAxes(state.plane);
    return CalcDelta(planeAngle(center, start, ax), planeAngle(center, end, ax), arcDir, false);
}

double QCmdRec::getArcLength() const
{
    if (!knownPlane("QCmdRec::getArcLength(): unknown plane:"))
        return 0.0;
    const PlaneAxes ax = planeAxes(state.plane);
    const double sweep = CalcDelta(planeAngle(center, start, ax), planeAngle(center, end, ax),
                                   arcDir, meetInPlane(start, end));
    // The mean of both radii allows for an arc whose radius changes on the way. Radius 10 over
    // half a turn gives 31.42; with a helix rise of 5 the result is about 31.81. Squaring removes
    // the sign of the sweep.
    const double l =
        (planeDistance(center, start, ax) + planeDistance(center, end, ax)) / 2 * sweep;
    const double dz = end.get(ax.helix) - start.get(ax.helix);
    return std::sqrt(l * l + dz * dz);
}

bool QCmdRec::completeCircle() const
{
    if (code != CodeArc)
        return false;
    if (!knownPlane("QCmdRec::completeCircle(): unknown plane:"))
        return false;
    const PlaneAxes ax = planeAxes(state.plane);
    // A sum of absolute differences, not a distance: 0.000006 in both axes makes 0.000012 and
    // misses the fallback tolerance of 0.00001. The sweep calculations do not use this tolerance
    // but the fixed 1e-9 of meetInPlane.
    const double d = std::fabs(start.get(ax.first) - end.get(ax.first)) +
                     std::fabs(start.get(ax.second) - end.get(ax.second));
    const double tolerance = zelcnc ? zelcnc->circleClosingTolerance() : 0.00001;
    return d < tolerance;
}

void QCmdRec::Check_Arc_Rect(XRect &r) const
{
    widenByArc(r, nullptr);
}

void QCmdRec::Check_Arc_Rect_Offset(XRect &r, const ZelXPoint &off) const
{
    widenByArc(r, &off);
}

// Without `off` the end points widen every axis but w and the quadrant points are the centre
// with one plane coordinate moved; with `off` only the axes of the mask take the shifted end
// points, and the quadrant points are `off` plus the centre's plane coordinates.
void QCmdRec::widenByArc(XRect &r, const ZelXPoint *off) const
{
    for (int axis = 0; axis < 8; ++axis) {
        if (off && !(axisMask & (1u << axis)))
            continue;
        const double shift = off ? off->get(axis) : 0.0;
        ZelXPoint s = start, e = end;
        s.set(axis, s.get(axis) + shift);
        e.set(axis, e.get(axis) + shift);
        widen(r, s, axis);
        widen(r, e, axis);
    }

    const PlaneAxes ax = planeAxes(state.plane);
    const double startAngle = planeAngle(center, start, ax);
    const double endAngle = planeAngle(center, end, ax);
    const double sweep = CalcDelta(startAngle, endAngle, arcDir, meetInPlane(start, end));
    const int qs = quadrant(startAngle);
    const int qe = quadrant(endAngle);
    // Inside one quadrant an arc sweeps at most pi/2 (about 1.57), or at least 3 pi/2 (about 4.71)
    // when it goes round the other way, so 2 separates the two. The short arc crosses no axis
    // direction, and its end points already bound it.
    if (qs == qe && std::fabs(sweep) < 2)
        return;

    const double radius = planeDistance(center, start, ax);
    // Adds the extreme point at the upper end of quadrant q: 0 stands for 90 degrees, 1 for 180, 2
    // for 270 and 3 for 360.
    auto addBoundary = [&](int q) {
        ZelXPoint p;
        if (off) {
            p = *off;
            p.set(ax.first, off->get(ax.first) + center.get(ax.first));
            p.set(ax.second, off->get(ax.second) + center.get(ax.second));
        } else {
            p = center;
        }
        switch (q) {
        case 0:
            p.set(ax.second, p.get(ax.second) + radius);
            break;
        case 1:
            p.set(ax.first, p.get(ax.first) - radius);
            break;
        case 2:
            p.set(ax.second, p.get(ax.second) - radius);
            break;
        default:
            p.set(ax.first, p.get(ax.first) + radius);
            break;
        }
        for (int axis = 0; axis < 8; ++axis)
            widen(r, p, axis);
    };

    int q = qs;
    // From 30 to 200 degrees (quadrants 0 to 2) this adds the points at 90 and 180. The test comes
    // last so that a full circle, where qs equals qe, still gets all four.
    if (sweep > 0) {
        do {
            addBoundary(q);
            q = (q + 1) % 4;
        } while (q != qe);
    } else {
        // Backwards, the boundary crossed is the lower end of the current quadrant, which is the
        // upper end of the one before, so q steps first: from 200 down to 30 degrees this adds
        // 180, then 90.
        do {
            q = (q + 3) % 4;
            addBoundary(q);
        } while (q != qe);
    }
}

double QCmdRec::getL3()
{
    double sq = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = end.get(axis) - start.get(axis);
        sq += d * d;
    }
    // Below about 0.032 of XYZ travel the move counts as one of the other axes, and axes 3 to 7
    // are added: 0.02 in X with 10 in axis 3 gives about 10.00002. Otherwise their travel is
    // ignored.
    if (sq < 0.001) {
        for (int axis = 3; axis < 8; ++axis) {
            const double d = end.get(axis) - start.get(axis);
            sq += d * d;
        }
    }
    lengthXYZ = std::sqrt(sq);
    return lengthXYZ;
}

double QCmdRec::getAngle1() const
{
    return CalcAngle(end.x - start.x, end.y - start.y);
}

namespace
{

// X, Y, Z, A and C of a point by the axis mapping types 0, 1, 2, 3 and 5 of the first eight
// axes; an axis that no mapping names reads 0.
struct RotaryCoords {
    double x = 0, y = 0, z = 0, a = 0, c = 0;
    double cA() const { return std::cos(a); }
    double sA() const { return std::sin(a); }
    double cC() const { return std::cos(c); }
    double sC() const { return std::sin(c); }
};

RotaryCoords rotaryCoords(const ZelXPoint &p)
{
    RotaryCoords r;
    bool seen[6] = {false, false, false, false, false, false};
    double *slot[6] = {&r.x, &r.y, &r.z, &r.a, nullptr, &r.c};
    for (int axis = 0; axis < 8 && zelcnc; ++axis) {
        const int type = zelcnc->axisType(axis);
        // The first axis of a type wins and later ones are ignored. Type 4 has a null slot and is
        // passed over. Without a core object the loop does not run and every coordinate stays 0.
        if (type < 0 || type > 5 || !slot[type] || seen[type])
            continue;
        seen[type] = true;
        *slot[type] = p.get(axis);
    }
    return r;
}

} // namespace

double QCmdRec::getLengthStartXY() const
{
    const RotaryCoords p = rotaryCoords(start);
    const double cA = p.cA(), sA = p.sA(), cC = p.cC(), sC = p.sC();
    // The start point turned about X by a, then about Z by c, and projected onto XY. With both
    // angles 0, x = 3 and y = 4 give 5. The XZ and YZ variants pair the same turned coordinates
    // differently.
    return std::hypot(p.y * sC * cA + p.x * cC + sC * p.z * sA,
                      cC * p.z * sA + cC * p.y * cA - p.x * sC);
}

double QCmdRec::getLengthStartXZ() const
{
    const RotaryCoords p = rotaryCoords(start);
    const double cA = p.cA(), sA = p.sA(), cC = p.cC(), sC = p.sC();
    return std::hypot(p.y * sC * cA + p.x * cC + sC * p.z * sA, cA * p.z - p.y * sA);
}

double QCmdRec::getLengthStartYZ() const
{
    const RotaryCoords p = rotaryCoords(start);
    const double cA = p.cA(), sA = p.sA(), cC = p.cC(), sC = p.sC();
    return std::hypot(p.y * cC * cA - p.x * sC + cC * p.z * sA, cA * p.z - p.y * sA);
}

double QCmdRec::SplineLength() const
{
    double length = 0.0;
    ZelXPoint previous = start;
    // Sums 100 chords, so the result is never longer than the true curve, apart from rounding. The
    // integer counter makes the last step land exactly on t = 1.
    for (int k = 1; k <= 100; ++k) {
        const ZelXPoint p = bezier(start, center, end, k / 100.0);
        length += std::sqrt((p.x - previous.x) * (p.x - previous.x) +
                            (p.y - previous.y) * (p.y - previous.y) +
                            (p.z - previous.z) * (p.z - previous.z));
        previous = p;
    }
    return length;
}

double QCmdRec::SplineSpeeds(double t, double &dx, double &dy, double &dz) const
{
    // Keeps t - 0.1 from going below 0, so every t under 0.1 gives the chord from 0 to 0.1. The
    // differences are not divided by that step of 0.1: they give a direction and a relative size,
    // not a derivative.
    if (t < 0.1)
        t = 0.1;
    const ZelXPoint a = bezier(start, center, end, t);
    const ZelXPoint b = bezier(start, center, end, t - 0.1);
    dx = a.x - b.x;
    dy = a.y - b.y;
    dz = a.z - b.z;
    return dz;
}
