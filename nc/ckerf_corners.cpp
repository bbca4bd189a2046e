/*
 * Finds the point where the offset path of the current record meets that of the next. A join takes
 * the corner angle from rotorCurve and, depending on the pair, drops a very short next move, uses
 * the tangent joint, puts in a connecting record or intersects the two offset paths. Except where
 * the next move is dropped or turns straight back, curCmd gets a new end and equiPoint the start
 * for the next record. directEqui supplies the point when an intersection fails. Directions are
 * read before the end of curCmd moves, since they are computed from it.
 */
#include <core/geometry.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/ckerf.h>

#include <QtDebug>
#include <cmath>

// Corners of the compensation: where the current record C ends and what joins it to the next
// record N. The milling form works in x-y, the lathe form in x-z: `lathe` picks the second
// axis of the plane, and the lathe puts out its connecting records as lines.

namespace
{

// Corners sharper than this (157.5 degrees) may swallow a next record shorter than r/2.
constexpr double ArtefactAngle = 2.748893571891069;
// Offset directions further apart than this (0.98 pi) round the corner with two arcs.
constexpr double TwoArcTurn = 3.078760800517997;
// Used when there is no machine object: 5.236 is 300 degrees, a turn of 120 degrees away from the
// tool side.
constexpr double DefaultRoundLimit = 5.235987755982989;
constexpr double DefaultMinRoundLength = 0.3;

using PlanePoint = CKerf::PlanePoint;

} // namespace

static int secondAxis(bool lathe)
{
    return lathe ? 2 : 1;
}

static bool isLine(const QCmdRec *rec)
{
    return rec->code == QCmdRec::CodeRapid || rec->code == QCmdRec::CodeLine;
}

static bool isArc(const QCmdRec *rec)
{
    return rec->code == QCmdRec::CodeArc;
}

// Into (0, 2pi]; 0 becomes 2pi.
static double wrapTurn(double a)
{
    // A NaN or infinite angle is treated as pi, a straight corner, so no NaN goes into the
    // comparisons that follow.
    if (!std::isfinite(a))
        return M_PI;
    // fmod keeps the sign, so one added turn is enough: -pi/2 becomes 3pi/2.
    a = std::fmod(a, TwoPi);
    if (a <= 0)
        a += TwoPi;
    return a;
}

static void movePoint(ZelXPoint &p, double du, double dv, bool lathe)
{
    p.x += du;
    p.set(secondAxis(lathe), p.get(secondAxis(lathe)) + dv);
}

static double directionOf(const QCmdRec *rec, bool lathe)
{
    const int sec = secondAxis(lathe);
    return CalcAngle(rec->end.x - rec->start.x, rec->end.get(sec) - rec->start.get(sec));
}

static double roundLimit()
{
    return zelcnc ? zelcnc->trcCornerRoundLimit() : DefaultRoundLimit;
}

static double minRoundLength()
{
    return zelcnc ? qMax(0.0, zelcnc->trcMinRoundLength()) : DefaultMinRoundLength;
}

// The fillet rule: a corner angle of at least the round limit, and for two lines or two arcs
// a fillet not shorter than the minimum round length.
static bool filletDue(double rho, double r, bool checkLength)
{
    if (rho < roundLimit())
        return false;
    if (!checkLength)
        return true;
    // The measure is the turn beyond straight as a share of a full turn, times r. With rho = 5.5
    // and a minimum of 0.3, r = 5 gives 1.88 and the fillet stays, while r = 0.5 gives 0.19 and it
    // is skipped.
    const double d = (rho - M_PI) * r / TwoPi;
    return !(d > 0 && d < minRoundLength());
}

// Of two candidates the one nearer to `to`; the second on a tie.
static PlanePoint nearerOf(const PlanePoint &a, const PlanePoint &b, const PlanePoint &to)
{
    const double da = std::hypot(a.u - to.u, a.v - to.v);
    const double db = std::hypot(b.u - to.u, b.v - to.v);
    return da < db ? a : b;
}

static bool finitePoint(const PlanePoint &p)
{
    return std::isfinite(p.u) && std::isfinite(p.v);
}

// The crossings of the line v = k u + b with the circle of radius rr about the origin; false
// when they do not meet.
static bool lineCircle(double k, double b, double rr, PlanePoint &first, PlanePoint &second)
{
    // Putting the line into u*u + v*v = rr*rr gives p*u*u + q*u + b*b - rr*rr = 0. For k = 0, b =
    // 3 and rr = 5, delta is 64 and the crossings are (4,3) and (-4,3).
    const double p = k * k + 1;
    const double q = 2 * k * b;
    const double delta = q * q - 4 * p * (b * b - rr * rr);
    if (!(delta >= 0))
        return false;
    first.u = (std::sqrt(delta) - q) / (2 * p);
    second.u = (-std::sqrt(delta) - q) / (2 * p);
    first.v = k * first.u + b;
    second.v = k * second.u + b;
    return finitePoint(first) && finitePoint(second);
}

// The length of a move over its moving axes in the plane: the artefact rule's measure.
static double planeTravel(const QCmdRec *n, bool lathe)
{
    const int sec = secondAxis(lathe);
    const unsigned secBit = lathe ? 4 : 2;
    return std::hypot((n->axisMask & 1) ? n->end.x - n->start.x : 0.0,
                      (n->axisMask & secBit) ? n->end.get(sec) - n->start.get(sec) : 0.0);
}

// Where the line through `through` at direction `theta`, shifted sideways by `sr`, meets the
// circle of radius rr about the origin. A line parallel to the second axis is taken at u1 for
// the upper and at u2 for the lower crossing. False when they do not meet.
static bool offsetLineCircle(double theta, double sr, const PlanePoint &through, double rr,
                             double u1, double u2, PlanePoint &first, PlanePoint &second)
{
    // Close to the second axis the tangent grows without bound, so the slope form is given up
    // there in favour of fixed u values.
    if (std::fabs(std::cos(theta)) > 1e-6) {
        const double k = std::tan(theta);
        // A sideways shift of sr lifts the intercept by sr / cos(theta): with theta = 0, sr = 2
        // and the point (0,1), b is 3.
        const double b = sr / std::cos(theta) + through.v - through.u * k;
        return lineCircle(k, b, rr, first, second);
    }
    const double under1 = rr * rr - u1 * u1;
    const double under2 = rr * rr - u2 * u2;
    // A line that just touches the circle is refused as well, because the square root would rest
    // on rounding noise.
    if (!(under1 > 1e-6) || !(under2 > 1e-6))
        return false;
    first = {u1, std::sqrt(under1)};
    second = {u2, -std::sqrt(under2)};
    return true;
}

double CKerf::getEQ_Angle()
{
    return eqAngle(isLatheMachine());
}

double CKerf::eqAngle(bool lathe)
{
    const int sec = secondAxis(lathe);
    // Measured from origPoint, the programmed start; c->start may already be shifted and would
    // turn the direction.
    return CalcAngle(curCmd->end.x - origPoint.x, curCmd->end.get(sec) - origPoint.get(sec));
}

double CKerf::getRotorCurve()
{
    return rotorCurve(false);
}

double CKerf::getRotorCurve_lathe()
{
    return rotorCurve(true);
}

// The corner angle on the tool side, from C reversed to N: pi is straight on, less is an inside
// corner, more an outside one. C along +x and N along +y give pi/2 for side 1 and 3pi/2 for side
// -1.
double CKerf::rotorCurve(bool lathe)
{
    const QCmdRec *c = curCmd;
    const QCmdRec *n = nextCmd;
    double backward = 10 * M_PI;
    // For an arc the tangent lies a quarter turn from the radius, in the direction of arcDir, and
    // the minus sign turns it backwards. In milling outside plane 0 the chord seen in x-y stands
    // in for the tangent.
    if (isLine(c))
        backward = eqAngle(lathe) + M_PI;
    else if (isArc(c) && lathe)
        backward = c->getEndAngle_lathe(1) - c->arcDir * M_PI / 2;
    else if (isArc(c) && c->state.plane == 0)
        backward = c->getEndAngle(1) - c->arcDir * M_PI / 2;
    else if (isArc(c))
        backward = eqAngle(lathe) + M_PI;
    double forward = 20 * M_PI;
    if (isLine(n))
        forward = directionOf(n, lathe);
    else if (isArc(n) && lathe)
        forward = n->getStartAngle_lathe(1) + n->arcDir * M_PI / 2;
    else if (isArc(n) && n->state.plane == 0)
        forward = n->getStartAngle(1) + n->arcDir * M_PI / 2;
    else if (isArc(n))
        forward = CalcAngle(n->end.x - n->start.x, n->end.y - n->start.y);
    double rho = wrapTurn(backward - forward);
    if (side == -1)
        rho = wrapTurn(TwoPi - rho);
    return rho;
}

void CKerf::makeDirectEqui()
{
    if (isLatheMachine())
        makeDirectEqui_lathe();
    else
        directEqui(false);
}

void CKerf::makeDirectEqui_lathe()
{
    directEqui(true);
}

// The tangent joint, which shifts the corner point square to one record and needs no crossing, so
// it still gives an end where the intersections fail.
void CKerf::directEqui(bool lathe)
{
    const int sec = secondAxis(lathe);
    QCmdRec *c = curCmd;
    const QCmdRec *n = nextCmd;
    ZelXPoint q = n->start;
    if (isArc(n)) {
        // When N is an arc its own start angle fixes the point, so that N begins on its offset
        // circle; C is asked otherwise.
        const double phi = n->getStartAngle(1);
        const double rr = n->getSRadius(1) - n->arcDir * radius * side;
        q.x = n->center.x + rr * std::cos(phi);
        q.set(sec, n->center.get(sec) + rr * std::sin(phi));
    } else if (isArc(c)) {
        const double phi = c->getEndAngle(1);
        const double rr = c->getERadius(1) - c->arcDir * radius * side;
        q.x = c->center.x + rr * std::cos(phi);
        q.set(sec, c->center.get(sec) + rr * std::sin(phi));
    } else {
        const ZelXPoint &p = c->end;
        const double lengthC = Hypot3D(p.x - origPoint.x, p.y - origPoint.y, p.z - origPoint.z);
        const double lengthN =
            Hypot3D(n->end.x - n->start.x, n->end.y - n->start.y, n->end.z - n->start.z);
        // The longer line sets the direction, since a coordinate error bends a short line more. On
        // equal lengths it is N.
        const double theta = lengthC <= lengthN ? directionOf(n, lathe) : eqAngle(lathe);
        const double a = theta + side * M_PI / 2;
        q = p;
        movePoint(q, radius * std::cos(a), radius * std::sin(a), lathe);
    }
    // Has to come before c->end is replaced, or both differences would be 0.
    setMoveBits(c, q.x - c->end.x, q.get(sec) - c->end.get(sec), 1e-9, lathe);
    c->end = q;
    equiPoint = q;
}

QCmdRec *CKerf::makeFillet(const ZelXPoint &p)
{
    QCmdRec *fillet = new QCmdRec(QCmdRec::CodeArc);
    fillet->setState(&curCmd->state);
    fillet->srcLine = curCmd->srcLine;
    fillet->center = p;
    // With the tool on the left (side 1) an outside corner is rounded clockwise, on the right the
    // other way.
    fillet->arcDir = -side;
    fillet->start = p;
    fillet->end = p;
    return fillet;
}

void CKerf::putFillet(QCmdRec *fillet, bool lathe)
{
    // A lathe nose rounds nothing: its corners are chamfered.
    if (lathe)
        fillet->code = QCmdRec::CodeLine;
    append2prg(fillet);
}

void CKerf::point4L2L()
{
    joinL2L(false);
}

void CKerf::point4L2L_lathe()
{
    joinL2L(true);
}

void CKerf::joinL2L(bool lathe)
{
    const int sec = secondAxis(lathe);
    QCmdRec *c = curCmd;
    const QCmdRec *n = nextCmd;
    const ZelXPoint p = c->end;
    const double r = radius;
    const double sr = side * r;
    const double length = std::hypot(p.x - c->start.x, p.get(sec) - c->start.get(sec));
    // The tolerance is the angle under which 0.001 appears over the length of C: 1e-5 for a length
    // of 100. A zero length divides to infinity and gives pi/2.
    const double t = std::atan(0.001 / length);
    const double rho = rotorCurve(lathe);
    if (M_PI - t < rho && rho < M_PI + t) {
        directEqui(lathe);
        return;
    }
    if (rho < t) {
        // Turning straight back on the tool side: nothing to join.
        if (!lathe)
            equiPoint.z = c->end.z;
        return;
    }
    // Read now, while c->end is still the programmed corner.
    const double thetaC = eqAngle(lathe);
    const double thetaN = directionOf(n, lathe);
    if (filletDue(rho, r, true)) {
        QCmdRec *fillet = makeFillet(n->start);
        if (lathe)
            fillet->state.plane = 1;
        const double a1 = thetaC + side * M_PI / 2;
        const double du = r * std::cos(a1);
        const double dv = r * std::sin(a1);
        movePoint(c->end, du, dv, lathe);
        setMoveBits(fillet, du, dv, 1e-9, lathe);
        setMoveBits(c, du, dv, 1e-9, lathe);
        fillet->start = c->end;
        const double a2 = thetaN + side * M_PI / 2;
        QCmdRec *last = fillet;
        if (std::fabs(a2 - a1) > TwoArcTurn) {
            // Nearly a reversal: two arcs meeting straight ahead of C.
            fillet->end = p;
            movePoint(fillet->end, r * std::cos(thetaC), r * std::sin(thetaC), lathe);
            // The first half has to be put out before the second, since the list order is the
            // order of travel.
            putFillet(fillet, lathe);
            last = new QCmdRec(fillet);
            last->start = fillet->end;
            last->arcDir = -side;
        }
        last->end = p;
        movePoint(last->end, r * std::cos(a2), r * std::sin(a2), lathe);
        equiPoint = last->end;
        putFillet(last, lathe);
        return;
    }
    const double c1 = std::cos(thetaC + M_PI);
    const double s1 = std::sin(thetaC + M_PI);
    const double c2 = std::cos(thetaN);
    const double s2 = std::sin(thetaN);
    double du;
    double dv;
    // Relative to P, each offset line has the slope of its own line and the intercept sr / cos of
    // its direction; equating the two gives du. Slopes no more than 0.001 apart count as parallel,
    // and du stays 0.
    if (std::fabs(c1 * c2) > 1e-6) {
        const double k1 = s1 / c1;
        const double k2 = s2 / c2;
        const double b2 = sr / c2;
        du = std::fabs(k1 - k2) > 0.001 ? (b2 - sr / std::cos(thetaC)) / (k1 - k2) : 0.0;
        dv = k2 * du + b2;
    } else if (std::fabs(c1) < 1e-6) {
        // C runs along the second axis, so its direction and the side alone fix du; N's line then
        // yields dv unless it is parallel too.
        du = origPoint.get(sec) > p.get(sec) ? sr : -sr;
        dv = std::fabs(c2) < 1e-6 ? 0.0 : (s2 / c2) * du + sr / c2;
    } else {
        // N runs along the second axis. With C along +x, N along +y, side 1 and r = 2 this gives
        // du = -2 and dv = 2: a corner at (10,0) ends at (8,2).
        du = n->end.get(sec) - n->start.get(sec) >= 0 ? -sr : sr;
        dv = (s1 / c1) * du + sr / std::cos(thetaC);
    }
    if (!std::isfinite(du) || !std::isfinite(dv)) {
        directEqui(lathe);
        return;
    }
    movePoint(c->end, du, dv, lathe);
    setMoveBits(c, du, dv, 1e-9, lathe);
    equiPoint = c->end;
}

void CKerf::point4A2A()
{
    joinA2A(false);
}

void CKerf::point4A2A_lathe()
{
    joinA2A(true);
}

void CKerf::joinA2A(bool lathe)
{
    const int sec = secondAxis(lathe);
    QCmdRec *c = curCmd;
    const QCmdRec *n = nextCmd;
    const double r = radius;
    const double rho = rotorCurve(lathe);
    if (filletDue(rho, r, true)) {
        QCmdRec *fillet = makeFillet(n->start);
        const double phi1 = c->getEndAngle(1);
        // Arc offsets run along the radius: the factor is -r, towards the centre, when arcDir and
        // side agree.
        const double k1 = -r * c->arcDir * side;
        const double du = k1 * std::cos(phi1);
        const double dv = k1 * std::sin(phi1);
        movePoint(c->end, du, dv, lathe);
        setMoveBits(fillet, du, dv, 1e-9, lathe);
        setMoveBits(c, du, dv, 1e-9, lathe);
        fillet->start = c->end;
        const double phi2 = n->getStartAngle(1);
        const double k2 = -r * n->arcDir * side;
        fillet->end = n->start;
        movePoint(fillet->end, k2 * std::cos(phi2), k2 * std::sin(phi2), lathe);
        equiPoint = fillet->end;
        putFillet(fillet, lathe);
        return;
    }
    // The crossing of the two offset circles, relative to C's centre: the common chord is the
    // line u du + v dv = K.
    const ZelXPoint &c1 = c->center;
    const double du = n->center.x - c1.x;
    const double dv = n->center.get(sec) - c1.get(sec);
    const double r1 = c->getERadius(1) - c->arcDir * r * side;
    const double r2 = n->getSRadius(1) - n->arcDir * r * side;
    // Subtracting the two circle equations leaves this line. Centres 6 apart in u with r1 = r2 = 5
    // give k = 18, so u = 3 and v = 4 or -4.
    const double k = (r1 * r1 - r2 * r2 + du * du + dv * dv) / 2;
    // Solves along the axis whose centre difference is `along`; `other` the other difference.
    auto solve = [&](double along, double other, PlanePoint &first, PlanePoint &second) {
        // The unknown on the solving axis is replaced by a - m * w, which leaves a quadratic in w.
        const double m = other / along;
        const double a = k / along;
        const double p = m * m + 1;
        const double q = -2 * m * a;
        const double delta = q * q - 4 * p * (a * a - r1 * r1);
        if (!(delta >= 0))
            return false;
        PlanePoint *points[2] = {&first, &second};
        const double roots[2] = {(std::sqrt(delta) - q) / (2 * p),
                                 (-q - std::sqrt(delta)) / (2 * p)};
        for (int i = 0; i < 2; ++i) {
            const double w = roots[i];
            const double under = r1 * r1 - w * w;
            if (!(under > 1e-6))
                return false;
            double z = std::sqrt(under);
            // The square root loses the sign; the chord equation tells which of z and -z belongs
            // to w.
            if (std::fabs(-z * along + w * other - k) < std::fabs(z * along + w * other - k))
                z = -z;
            points[i]->u = z; // along the solving axis
            points[i]->v = w;
        }
        return true;
    };
    PlanePoint first;
    PlanePoint second;
    // Dividing by a centre difference near 0 is avoided by changing the axis; concentric circles
    // have no common chord and take the tangent joint.
    if (std::fabs(du) > 1e-6) {
        if (!solve(du, dv, first, second)) {
            directEqui(lathe);
            return;
        }
    } else if (std::fabs(dv) > 1e-6) {
        if (!solve(dv, du, first, second)) {
            directEqui(lathe);
            return;
        }
        std::swap(first.u, first.v);
        std::swap(second.u, second.v);
    } else {
        directEqui(lathe);
        return;
    }
    // Two circles can cross twice; C's programmed end picks the crossing that belongs to this
    // corner.
    const PlanePoint to{c->end.x - c1.x, c->end.get(sec) - c1.get(sec)};
    const PlanePoint at = nearerOf(first, second, to);
    if (!finitePoint(at)) {
        directEqui(lathe);
        return;
    }
    // The arc moves in the plane anyway: its bits stay as they are.
    c->end.x = c1.x + at.u;
    c->end.set(sec, c1.get(sec) + at.v);
    equiPoint = c->end;
}

void CKerf::point4A2L()
{
    joinA2L(false);
}

void CKerf::point4A2L_lathe()
{
    joinA2L(true);
}

void CKerf::joinA2L(bool lathe)
{
    const int sec = secondAxis(lathe);
    QCmdRec *c = curCmd;
    const QCmdRec *n = nextCmd;
    const double r = radius;
    const double sr = side * r;
    double r1 = c->getSRadius(1);
    if (lathe || c->state.plane == 0)
        r1 -= c->arcDir * r * side;
    const double rho = rotorCurve(lathe);
    if (rho > ArtefactAngle) {
        const double length = planeTravel(n, lathe);
        if (length < r / 2) {
            if (lathe) {
                qDebug() << "LATHE:ARC2LINE: Artefact ignored; len=" << length << "<(" << r
                         << "/2)";
            } else {
                qDebug() << "ARC2LINE: Artefact ignored; len=" << length << "<(" << r << "/2)"
                         << c->srcLine << c->start.out(3);
                equiPoint.z = c->end.z;
            }
            // placeNext reads this flag and drops N, so c->end is left alone here.
            artefact = true;
            return;
        }
    }
    // True when the bend, as a share of a full turn times r1, is under 0.02 r. With r1 = 50 and r
    // = 5 that means within 0.0126 rad of straight.
    if (std::fabs((M_PI - rho) * r1 / TwoPi) / (0.1 * r) < 0.2) {
        directEqui(lathe);
        return;
    }
    const double thetaN = directionOf(n, lathe);
    if (rho < roundLimit()) {
        const ZelXPoint &centre = c->center;
        const PlanePoint e{c->end.x - centre.x, c->end.get(sec) - centre.get(sec)};
        const PlanePoint nextEnd{n->end.x - centre.x, n->end.get(sec) - centre.get(sec)};
        const double rr = c->getERadius(1) - c->arcDir * r * side;
        // N runs towards +y (+z): the tool left of it lies at smaller x.
        const double shift = e.v < nextEnd.v ? -sr : sr;
        PlanePoint first;
        PlanePoint second;
        if (!offsetLineCircle(thetaN, sr, nextEnd, rr, nextEnd.u + shift, e.u + shift, first,
                              second)) {
            directEqui(lathe);
            return;
        }
        endAt(centre, nearerOf(first, second, e), lathe);
        return;
    }
    QCmdRec *fillet = makeFillet(n->start);
    const double phi1 = c->getEndAngle(1);
    const double k1 = -r * c->arcDir * side;
    const double du = k1 * std::cos(phi1);
    const double dv = k1 * std::sin(phi1);
    movePoint(c->end, du, dv, lathe);
    setMoveBits(c, du, dv, 1e-9, lathe);
    setMoveBits(fillet, du, dv, 1e-9, lathe);
    fillet->start = c->end;
    const double a2 = thetaN + side * M_PI / 2;
    const double ou = r * std::cos(a2);
    const double ov = r * std::sin(a2);
    fillet->end = n->start;
    movePoint(fillet->end, ou, ov, lathe);
    // N's offset can move an axis that C's own offset did not, so both records are marked for it
    // too.
    setMoveBits(c, ou, ov, 1e-9, lathe);
    setMoveBits(fillet, ou, ov, 1e-9, lathe);
    equiPoint = fillet->end;
    putFillet(fillet, lathe);
}

void CKerf::point4L2A()
{
    joinL2A(false);
}

void CKerf::point4L2A_lathe()
{
    joinL2A(true);
}

void CKerf::joinL2A(bool lathe)
{
    const int sec = secondAxis(lathe);
    QCmdRec *c = curCmd;
    const QCmdRec *n = nextCmd;
    const ZelXPoint p = c->end;
    const double r = radius;
    const double sr = side * r;
    double r2 = n->getSRadius(1) - n->arcDir * r * side;
    // The crossing below squares the radius, so a negative one would pass as a real circle.
    if (r2 < 0) {
        qDebug() << "TRC::Negative Radius!! Clear to Zero.";
        r2 = 0;
    }
    const double rho = rotorCurve(lathe);
    if (rho > ArtefactAngle) {
        const double length = planeTravel(n, lathe);
        if (length < r / 2) {
            artefact = true;
            if (lathe) {
                qDebug() << "LATHE:LINE2ARC: Artefact ignored; len=" << length << "<(" << r
                         << "/2)";
            } else {
                equiPoint.z = c->end.z;
                qDebug() << "LINE2ARC: Artefact ignored; len=" << length << "<(" << r << "/2)";
            }
            return;
        }
    }
    // The same test as for arc to line. A radius set to 0 makes the measure 0, so such a corner
    // gets the tangent joint.
    if (std::fabs((M_PI - rho) * r2 / TwoPi) / (0.1 * r) < 0.2) {
        directEqui(lathe);
        return;
    }
    const double thetaC = eqAngle(lathe);
    if (rho >= roundLimit()) {
        QCmdRec *fillet = makeFillet(n->start);
        const double a1 = thetaC + side * M_PI / 2;
        const double du = r * std::cos(a1);
        const double dv = r * std::sin(a1);
        movePoint(c->end, du, dv, lathe);
        setMoveBits(c, du, dv, 1e-10, lathe);
        setMoveBits(fillet, du, dv, 1e-10, lathe);
        fillet->start = c->end;
        const double phi2 = n->getStartAngle(1);
        const double k2 = -r * n->arcDir * side;
        const double mu = k2 * std::cos(phi2);
        const double mv = k2 * std::sin(phi2);
        fillet->end = n->start;
        movePoint(fillet->end, mu, mv, lathe);
        setMoveBits(c, mu, mv, 1e-10, lathe);
        setMoveBits(fillet, mu, mv, 1e-10, lathe);
        equiPoint = fillet->end;
        putFillet(fillet, lathe);
        return;
    }
    const ZelXPoint &centre = n->center;
    const PlanePoint sp{p.x - centre.x, p.get(sec) - centre.get(sec)};
    // C runs towards +y (+z): the tool left of it lies at smaller x.
    const double shift = p.get(sec) > origPoint.get(sec) ? -sr : sr;
    PlanePoint first;
    PlanePoint second;
    // The upper crossing is tried with the u of C's start and the lower with that of its end; for
    // a line along the second axis the two agree closely.
    if (!offsetLineCircle(thetaC, sr, sp, r2, origPoint.x - centre.x + shift, sp.u + shift, first,
                          second)) {
        directEqui(lathe);
        return;
    }
    endAt(centre, nearerOf(first, second, sp), lathe);
}

void CKerf::endAt(const ZelXPoint &centre, const PlanePoint &at, bool lathe)
{
    const int sec = secondAxis(lathe);
    QCmdRec *c = curCmd;
    const double mu = centre.x + at.u - c->end.x;
    const double mv = centre.get(sec) + at.v - c->end.get(sec);
    setMoveBits(c, mu, mv, 1e-9, lathe);
    movePoint(c->end, mu, mv, lathe);
    // placeNext starts N at this point, which keeps the output path without a gap.
    equiPoint = c->end;
}
