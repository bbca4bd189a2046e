/*
 * Implements one drawing segment, a line, an arc or a spline chosen by `action`, together with
 * helpers that compare segments and measure contours. Arc methods work from the start, end and
 * centre points: their angles give a signed sweep, positive when counter-clockwise, on which the
 * bulge, the point-on-arc test and the bounding box are built. Whatever reverses or mirrors a
 * segment must therefore also flip its arc direction, which turnArc does. The segment owns its
 * spline, so copies duplicate it and moves hand it over. Most comparisons use small fixed
 * tolerances in drawing units.
 */
#include <nc/kimport2d.h>

#include <core/geometry.h>
#include <core/planegeometry.h>
#include <nc/k3spline.h>
#include <nc/zelxnpoint.h>

#include <QDebug>
#include <QPointF>
#include <QRectF>

#include <cmath>

namespace
{

X3Point xyzOf(const ZelXNPoint *p)
{
    return p ? X3Point(p->x, p->y, p->z) : X3Point();
}

X3Point pointOf(const X3Point *p)
{
    return p ? *p : X3Point();
}

bool isArcAction(int action)
{
    return action == KImport2D::ArcClockwise || action == KImport2D::ArcCounterClockwise;
}

// Takes the cosine and sine ready-made so that a caller computes them once for several points.
// Both offsets are read before p is written, since each result needs the old x and y. Z stays: (1,
// 0) turned by 90 degrees about the origin becomes (0, 1).
void turnAbout(X3Point &p, double c, double s, double cx, double cy)
{
    const double x = p.x - cx;
    const double y = p.y - cy;
    p.x = cx + x * c - y * s;
    p.y = cy + x * s + y * c;
}

bool sameXyz(const X3Point &a, const X3Point &b, double tolerance)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

// Compares start with start and end with end, so the same segment run backwards gives a large sum.
double endSum(const KImport2D *a, const KImport2D *b)
{
    return std::fabs(a->start.x - b->start.x) + std::fabs(a->start.y - b->start.y) +
           std::fabs(a->end.x - b->end.x) + std::fabs(a->end.y - b->end.y);
}

// The angle brought into [0, 2 pi) and its quadrant 0 .. 3.
int quadrantOf(double angle)
{
    // fmod keeps the sign of its argument, so a negative angle needs one more turn added.
    double a = std::fmod(angle, 2 * M_PI);
    if (a < 0)
        a += 2 * M_PI;
    const int q = int(a * 2 / M_PI);
    // A tiny negative angle plus 2 pi can round to 2 pi itself and give 4; the remainder takes it
    // back to quadrant 0.
    return ((q % 4) + 4) % 4;
}

// Calls add(x, y) for the extreme points of the circle about (cx, cy) of radius r that the arc
// from angle a0 to a1 with the signed sweep S passes: E0 (top) at the end of quadrant 0, E1
// (left), E2 (bottom), E3 (right), walking from a0's quadrant to a1's in the arc's direction.
template <class Add>
void arcExtremes(double cx, double cy, double r, double a0, double a1, double sweep, Add add)
{
    // A NaN or infinite angle has no quadrant, and converting it to int would be undefined.
    if (!std::isfinite(a0) || !std::isfinite(a1) || !std::isfinite(sweep) || !std::isfinite(r))
        return;
    const int q0 = quadrantOf(a0);
    const int q1 = quadrantOf(a1);
    // With both ends in one quadrant the sweep is either below a quarter turn (1.57), passing no
    // extreme, or above three quarters (4.71), passing all four. The limit 2 separates the two
    // cases.
    if (q0 == q1 && std::fabs(sweep) < 2)
        return;
    const double ex[4] = {cx, cx - r, cx, cx + r};
    const double ey[4] = {cy + r, cy, cy - r, cy};
    int k = q0;
    if (sweep > 0) {
        // The quadrant is tested after the point is added, so equal quadrants go all the way
        // round. From 30 to 200 degrees, quadrants 0 to 2, this adds the top and then the left.
        for (;;) {
            add(ex[k], ey[k]);
            if ((k + 1) % 4 == q1)
                break;
            k = (k + 1) % 4;
        }
    } else {
        for (;;) {
            // Going clockwise, quadrant k is left through the extreme numbered one lower. From 30
            // down to 200 degrees this adds the right (3) and then the bottom (2).
            const int j = (k + 3) % 4;
            add(ex[j], ey[j]);
            k = j;
            if (j == q1)
                break;
        }
    }
}

// The arc of a polyline piece from (x1, y1) to (x2, y2) with bulge b: its sweep 4 atan(b),
// its radius |R| and centre. A bulge of 0 (or one that gives no finite radius) is straight:
// false.
bool bulgeArc(double x1, double y1, double x2, double y2, double b, double &theta, double &radius,
              double &cx, double &cy)
{
    // A bulge is the tangent of a quarter of the sweep, so 1 is a half circle. From (0, 0) to (2,
    // 0) with bulge 0.4142 the sweep is pi / 2, half the chord is 1, the radius 1.414 and the
    // centre (1, 1).
    theta = 4 * std::atan(b);
    const double c = vect_d(x1, y1, x2, y2) / 2;
    const double r = c / std::sin(theta / 2);
    if (!std::isfinite(r))
        return false;
    radius = std::fabs(r);
    // The centre is sought at right angles to the chord, on its left for a positive bulge and on
    // its right for a negative one.
    const double direction = CalcAngle(x2 - x1, y2 - y1) + (b > 0 ? M_PI / 2 : -M_PI / 2);
    // sqrt(|R^2 - c^2|), kept finite for the huge radii of bulges near 0.
    double toCentre = r == 0.0 ? 0.0 : std::fabs(r) * std::sqrt(std::fabs(1 - (c / r) * (c / r)));
    // Beyond a half circle the centre lies on the other side of the chord.
    if (std::fabs(theta) > M_PI)
        toCentre = -toCentre;
    cx = (x1 + x2) / 2 + toCentre * std::cos(direction);
    cy = (y1 + y2) / 2 + toCentre * std::sin(direction);
    return true;
}

} // namespace

void init_point(X3Point &out, const ZelXNPoint *p)
{
    out = xyzOf(p);
}

KImport2D::KImport2D(int action_) : action(action_) {}

KImport2D::KImport2D(int action_, const X3Point *start_, const X3Point *end_,
                     const X3Point *center_)
    : action(action_), start(pointOf(start_)), end(pointOf(end_)), center(pointOf(center_))
{
    if (isArcAction(action))
        radiiFromCenter();
}

// The line number is taken from the end point, -1 when there is none. Null points count as the
// origin.
KImport2D::KImport2D(int action_, const ZelXNPoint *start_, const ZelXNPoint *end_,
                     const ZelXNPoint *center_)
    : action(action_), numline(end_ ? end_->lineIndex : -1), start(xyzOf(start_)),
      end(xyzOf(end_)), center(xyzOf(center_))
{
    if (isArcAction(action))
        radiiFromCenter();
}

// Null leaves a default segment. Unlike the copy by reference, this one resets `mode` to 0 and
// works out the radii again when an arc has one below 1e-4.
KImport2D::KImport2D(const KImport2D *other)
{
    if (!other)
        return;
    *this = *other;
    mode = 0;
    if (isArcAction(action) && (rx < 1e-4 || ry < 1e-4))
        radiiFromCenter();
}

// The spline is duplicated because each segment deletes its own. A new field has to be listed
// here, in the move constructor and in the move assignment; the copy assignment is built from
// these.
KImport2D::KImport2D(const KImport2D &other)
    : action(other.action), numline(other.numline), start(other.start), end(other.end),
      center(other.center), spline(other.spline ? new K3Spline(other.spline) : nullptr),
      p1(other.p1), p2(other.p2), rx(other.rx), ry(other.ry), large_arc(other.large_arc),
      sweep(other.sweep), angle_rotate(other.angle_rotate), mode(other.mode)
{
}

KImport2D::KImport2D(KImport2D &&other) noexcept
    : action(other.action), numline(other.numline), start(other.start), end(other.end),
      center(other.center), spline(other.spline), p1(other.p1), p2(other.p2), rx(other.rx),
      ry(other.ry), large_arc(other.large_arc), sweep(other.sweep),
      angle_rotate(other.angle_rotate), mode(other.mode)
{
    // Ownership has passed to this object; leaving the pointer in `other` would delete the spline
    // twice.
    other.spline = nullptr;
}

KImport2D &KImport2D::operator=(const KImport2D &other)
{
    if (this != &other) {
        // The copy is finished before this object changes, so a failed allocation leaves it as it
        // was.
        KImport2D copy(other);
        *this = std::move(copy);
    }
    return *this;
}

KImport2D &KImport2D::operator=(KImport2D &&other) noexcept
{
    // Without this test a move onto itself would delete the spline it is meant to keep.
    if (this != &other) {
        delete spline;
        action = other.action;
        numline = other.numline;
        start = other.start;
        end = other.end;
        center = other.center;
        spline = other.spline;
        other.spline = nullptr;
        p1 = other.p1;
        p2 = other.p2;
        rx = other.rx;
        ry = other.ry;
        large_arc = other.large_arc;
        sweep = other.sweep;
        angle_rotate = other.angle_rotate;
        mode = other.mode;
    }
    return *this;
}

KImport2D::~KImport2D()
{
    delete spline;
}

// Measures from the start point alone, so start and centre must be set before the call; the end is
// not checked against the radius.
void KImport2D::radiiFromCenter()
{
    rx = ry = std::hypot(start.x - center.x, start.y - center.y);
}

void KImport2D::turnArc()
{
    if (action == ArcClockwise)
        action = ArcCounterClockwise;
    else if (action == ArcCounterClockwise)
        action = ArcClockwise;
}

// Sets kind and XY only: Z, centre, radii and a spline already owned stay as they are.
void KImport2D::initLine(double x1, double y1, double x2, double y2)
{
    action = Line;
    start.x = x1;
    start.y = y1;
    end.x = x2;
    end.y = y2;
}

void KImport2D::initBulge(double x1, double y1, double x2, double y2, double b)
{
    start.x = x1;
    start.y = y1;
    end.x = x2;
    end.y = y2;
    double theta = 0, radius = 0, cx = 0, cy = 0;
    // A straight piece must not stay an arc, as it has no centre; it becomes a line with zero
    // radii.
    if (!bulgeArc(x1, y1, x2, y2, b, theta, radius, cx, cy)) {
        qDebug() << "KImport2D::initBulge: bulge" << b << "is straight, a line from" << x1 << y1
                 << "to" << x2 << y2;
        action = Line;
        rx = ry = 0.0;
        return;
    }
    action = theta > 0 ? ArcCounterClockwise : ArcClockwise;
    rx = ry = radius;
    center.x = cx;
    center.y = cy;
}

// The ends are stored in the segment as well as in the spline, because tangents, bounds and
// comparisons read `start` and `end`. A spline already owned is filled anew instead of being
// replaced.
void KImport2D::initBezier3(const KPoint &q0, const KPoint &q1, const KPoint &q2,
                            const KPoint &q3)
{
    action = Spline;
    start.x = q0.x;
    start.y = q0.y;
    end.x = q3.x;
    end.y = q3.y;
    if (!spline)
        spline = new K3Spline;
    spline->initBezier3(q0, q1, q2, q3);
}

// Finds the two centres at distance h from the chord's midpoint and picks one by the flags. From
// (0, 0) to (6, 0) with radius 5, h is sqrt(25 - 9) = 4 and the centres are (3, -4) and (3, 4).
// With both flags 0 it takes (3, 4) and runs counter-clockwise, the short way. `rx` and `ry` are
// not set here.
bool KImport2D::fillArcCenter(double radius)
{
    const double d = std::hypot(end.x - start.x, end.y - start.y);
    const double mx = (start.x + end.x) / 2;
    const double my = (start.y + end.y) / 2;
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double h2 = radius * radius - (d / 2) * (d / 2);
    // h stays 0 when the radius is shorter than half the chord or the ends coincide, which puts
    // both centres on the midpoint.
    double h = 0.0;
    if (h2 > 0.0 && d > 0.0)
        h = std::sqrt(h2);
    else if (!(h2 == 0.0 && d > 0.0))
        qDebug() << "FILL_ARC--- radius" << radius << "does not reach across the chord" << d
                 << ": the centre is its midpoint";
    // The chord's direction, taken first so that a chord of almost no length cannot overflow.
    const double ux = d > 0.0 ? dx / d : 0.0;
    const double uy = d > 0.0 ? dy / d : 0.0;
    const double c1x = mx + uy * h, c1y = my - ux * h;
    const double c2x = mx - uy * h, c2y = my + ux * h;
    qDebug() << "FILL_ARC---" << radius << start.x << start.y << end.x << end.y << "h=" << h
             << "d=" << d << " C1" << c1x << c1y << "C2:" << c2x << c2y;
    // Equal flags choose the centre to the left of the direction from start to end, unequal flags
    // the one to the right.
    if (large_arc == sweep) {
        center.x = c2x;
        center.y = c2y;
    } else {
        center.x = c1x;
        center.y = c1y;
    }
    action = sweep != 0 ? ArcClockwise : ArcCounterClockwise;
    return true;
}

// For an arc this is the direction from the start to the centre turned by a quarter: at (1, 0)
// about the origin, clockwise, pi + pi / 2 points down. A spline gives the direction of its chord.
// The sum is not brought back into one turn, so compare results modulo 2 pi.
double KImport2D::getTangentAngle() const
{
    switch (action) {
    case Line:
    case Spline:
        return CalcAngle(end.x - start.x, end.y - start.y);
    case ArcClockwise:
        return CalcAngle(center.x - start.x, center.y - start.y) + M_PI / 2;
    case ArcCounterClockwise:
        return CalcAngle(center.x - start.x, center.y - start.y) - M_PI / 2;
    default:
        return 0.0;
    }
}

// Same rule as getTangentAngle, taken at the end point; lines and splines give the same angle at
// both ends.
double KImport2D::getTangentEndAngle() const
{
    switch (action) {
    case Line:
    case Spline:
        return CalcAngle(end.x - start.x, end.y - start.y);
    case ArcClockwise:
        return CalcAngle(center.x - end.x, center.y - end.y) + M_PI / 2;
    case ArcCounterClockwise:
        return CalcAngle(center.x - end.x, center.y - end.y) - M_PI / 2;
    default:
        return 0.0;
    }
}

double KImport2D::getArcDeltaAngle() const
{
    return CalcDelta(CalcAngle(start.x - center.x, start.y - center.y),
                     CalcAngle(end.x - center.x, end.y - center.y), direction(), false);
}

double KImport2D::getBulge() const
{
    if (!isArcAction(action))
        return 0.0;
    // A quarter circle gives tan(pi / 8) = 0.414. The limit keeps the value just below the 1 of a
    // half circle, and longer sweeps are held there too.
    const double b = std::tan(getArcDeltaAngle() / 4);
    return std::fmax(-0.999999, std::fmin(0.999999, b));
}

bool KImport2D::noMove() const
{
    // Only XY counts, so a pure Z move is no move, and neither is an arc whose ends coincide.
    // Kinds above the arcs are judged by whether they have a spline, not by their ends.
    if (action <= ArcCounterClockwise)
        return std::fabs(end.x - start.x) < 1e-4 && std::fabs(end.y - start.y) < 1e-4;
    return spline == nullptr;
}

// Decides by angle alone; the distance from the centre is not looked at, so the caller must know
// that the point lies on the circle. On a counter-clockwise arc from 0 to 90 degrees, a point at
// 45 splits the sweep into 45 and 45, while one at 180 needs 180 to reach and is rejected.
bool KImport2D::isPointOnArc(double x, double y) const
{
    const double a0 = CalcAngle(start.x - center.x, start.y - center.y);
    const double a1 = CalcAngle(end.x - center.x, end.y - center.y);
    const double ap = CalcAngle(x - center.x, y - center.y);
    const double s = getArcDeltaAngle();
    const int d = direction();
    const double alpha = CalcDelta(a0, ap, d, false);
    const double beta = CalcDelta(ap, a1, d, false);
    // A point at the angle of either end counts as on the arc; the strict product tests below
    // would reject it.
    if (std::fabs(alpha) < 1e-9 || std::fabs(beta) < 1e-9)
        return true;
    return s * alpha > 0 && alpha * beta > 0 && std::fabs(alpha) < std::fabs(s) &&
           std::fabs(beta) < std::fabs(s);
}

bool KImport2D::pointOnTheLine(double x, double y) const
{
    if (action == Line)
        return distance2segment(x, y, start.x, start.y, end.x, end.y) < 1e-4;
    if (isArcAction(action))
        return isPointOnArc(x, y);
    return false;
}

bool KImport2D::pointOnTheEnd(double x, double y) const
{
    return std::fabs(x - start.x) + std::fabs(y - start.y) < 1e-8 ||
           std::fabs(x - end.x) + std::fabs(y - end.y) < 1e-8;
}

double KImport2D::distance2point(double x, double y) const
{
    if (action == Line)
        return distance2segment(x, y, start.x, start.y, end.x, end.y);
    if (isArcAction(action))
        return distance2arc(x, y, start.x, start.y, end.x, end.y, center.x, center.y, rx,
                            direction());
    // Splines are not measured: the large value keeps them from winning a search for the nearest
    // segment.
    return 1e10;
}

// One-sided for lines: `other` may be a shorter piece of this one, but a longer `other` is no
// duplicate. `tolerance` applies to lines; splines use a fixed limit on the sum of their end
// differences.
bool KImport2D::isDuplicate(const KImport2D *other, double tolerance) const
{
    if (!other)
        return false;
    if (action == Line) {
        const double d1 =
            distance2segment(other->start.x, other->start.y, start.x, start.y, end.x, end.y);
        const double d2 =
            distance2segment(other->end.x, other->end.y, start.x, start.y, end.x, end.y);
        const bool duplicate = d1 < tolerance && d2 < tolerance;
        if (duplicate)
            qDebug() << "KImport2D::isDuplicate: a line within" << d1 << d2;
        return duplicate;
    }
    if (action == Spline && other->action == Spline)
        return endSum(this, other) < 1e-4;
    return false;
}

bool KImport2D::isPartInside(const KImport2D *other) const
{
    if (!other)
        return false;
    // Both ends within reach are enough, since a straight line between two points of a segment
    // stays on it.
    if (action == Line)
        return distance2segment(other->start.x, other->start.y, start.x, start.y, end.x, end.y) <
                   1e-4 &&
               distance2segment(other->end.x, other->end.y, start.x, start.y, end.x, end.y) < 1e-4;
    if (isArcAction(action))
        return isPointOnArc(other->start.x, other->start.y) &&
               isPointOnArc(other->end.x, other->end.y);
    if (action == Spline && other->action == Spline)
        return endSum(this, other) < 1e-4;
    return false;
}

// Ends are compared with Z. Lines match in either direction, arcs and splines only when run the
// same way. Splines are told apart by their control points; degree, knots and weights are not
// compared.
bool KImport2D::isEqual(const KImport2D *other) const
{
    if (!other || other->action != action)
        return false;
    if (sameXyz(start, other->start, 1e-4) && sameXyz(end, other->end, 1e-4)) {
        if (action == Line)
            return true;
        if (isArcAction(action))
            return sameXyz(center, other->center, 1e-4);
        if (action == Spline) {
            if (!spline || !other->spline)
                return false;
            const QVector<cavc_point> &a = spline->control_list;
            const QVector<cavc_point> &b = other->spline->control_list;
            if (a.size() != b.size())
                return false;
            for (int k = 0; k < a.size(); ++k) {
                if (std::fabs(a[k].x - b[k].x) >= 1e-6 || std::fabs(a[k].y - b[k].y) >= 1e-6)
                    return false;
            }
            return true;
        }
        return false;
    }
    if (sameXyz(start, other->end, 1e-4) && sameXyz(end, other->start, 1e-4))
        return action == Line;
    return false;
}

void KImport2D::updateRect(QRectF *r) const
{
    if (!r)
        return;
    // The rectangle's corners serve as the running minimum and maximum, so a default QRectF makes
    // the result include the origin.
    QPointF min = r->topLeft();
    QPointF max = r->bottomRight();
    updateBound(&min, &max);
    *r = QRectF(min, max);
}

void KImport2D::updateArcRect(QRectF *r) const
{
    if (!r)
        return;
    QPointF min = r->topLeft();
    QPointF max = r->bottomRight();
    updateArcRect(&min, &max);
    *r = QRectF(min, max);
}

// Takes in the two ends and, for an arc, the extremes it passes; a spline counts by its ends here.
// fmin and fmax ignore a NaN coordinate, so it cannot spoil a bound.
void KImport2D::updateBound(QPointF *min, QPointF *max) const
{
    if (!min || !max)
        return;
    for (const X3Point *p : {&start, &end}) {
        min->setX(std::fmin(min->x(), p->x));
        min->setY(std::fmin(min->y(), p->y));
        max->setX(std::fmax(max->x(), p->x));
        max->setY(std::fmax(max->y(), p->y));
    }
    if (isArcAction(action))
        updateArcRect(min, max);
}

// Adds the circle's extremes but not the arc's ends, and does not check the kind; updateBound does
// both. The radius is the mean of `rx` and `ry`.
void KImport2D::updateArcRect(QPointF *min, QPointF *max) const
{
    if (!min || !max)
        return;
    arcExtremes(center.x, center.y, (rx + ry) / 2,
                CalcAngle(start.x - center.x, start.y - center.y),
                CalcAngle(end.x - center.x, end.y - center.y), getArcDeltaAngle(),
                [&](double x, double y) {
                    min->setX(std::fmin(min->x(), x));
                    min->setY(std::fmin(min->y(), y));
                    max->setX(std::fmax(max->x(), x));
                    max->setY(std::fmax(max->y(), y));
                });
}

void KImport2D::translate(double dx, double dy)
{
    for (X3Point *p : {&start, &end, &center, &p1, &p2}) {
        p->x += dx;
        p->y += dy;
    }
    // The control points are in the same coordinates as the ends and have to move with them.
    if (action == Spline && spline)
        spline->shift(dx, dy);
}

void KImport2D::scale(double sx, double sy)
{
    for (X3Point *p : {&start, &end, &center, &p1, &p2}) {
        p->x *= sx;
        p->y *= sy;
    }
    // Radii are lengths: a mirroring factor turns the arc, not the sign of its radius.
    rx *= std::fabs(sx);
    ry *= std::fabs(sy);
    if (action == Spline && spline)
        spline->scale(sx, sy);
    // Mirroring one axis reverses the sense of turning; mirroring both is a half turn and keeps
    // it, hence the sign of the product.
    if (sx * sy < 0)
        turnArc();
}

void KImport2D::rotate(double angle)
{
    rotate(angle, 0.0, 0.0);
}

void KImport2D::rotate(double angle, double cx, double cy)
{
    // Written as a negated comparison so that a NaN angle is refused along with a tiny one.
    if (!(std::fabs(angle) > 1e-6))
        return;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (X3Point *p : {&start, &end, &center, &p1, &p2})
        turnAbout(*p, c, s, cx, cy);
}

// The order is turn about the origin, scale, then shift. (1, 0) turned by 90 degrees, scaled by 2
// and shifted by (10, 0) goes through (0, 1) to (10, 2).
void KImport2D::rotate_scale_shift(double dx, double dy, double sx, double sy, double angle)
{
    const bool turn = std::fabs(angle) > 1e-6;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (X3Point *p : {&start, &end, &center, &p1, &p2}) {
        if (turn)
            turnAbout(*p, c, s, 0.0, 0.0);
        p->x = p->x * sx + dx;
        p->y = p->y * sy + dy;
    }
    if (sx * sy < 0)
        turnArc();
}

// Negates x, which reflects in the Y axis; the reflection reverses an arc's direction.
void KImport2D::mirrorX()
{
    for (X3Point *p : {&start, &end, &center, &p1, &p2})
        p->x = -p->x;
    turnArc();
}

void KImport2D::mirrorY()
{
    for (X3Point *p : {&start, &end, &center, &p1, &p2})
        p->y = -p->y;
    turnArc();
}

// Running an arc backwards keeps its centre and radii but flips its direction. The spline is
// reversed too, so that its first control point still belongs to `start`.
void KImport2D::swap()
{
    std::swap(start, end);
    turnArc();
    if (action == Spline && spline)
        spline->swap();
}

void KImport2D::simplifyShort()
{
    // The test sees the chord and not the sweep, so an arc that returns almost to its start also
    // becomes a line.
    if (isArcAction(action) && std::fabs(end.y - start.y) + std::fabs(end.x - start.x) < 0.01)
        action = Line;
}

// Replaces the contents of `out` with at most one point and returns their number. The line is A x
// + B y = const, and e is the centre's signed distance from it times the length of ab. For centre
// (0, 0), radius 5, a (-10, 3) and b (10, 3): e = -60, H = 400, the foot is (0, 3), k = 0.2 and
// the crossings are (4, 3) and (-4, 3); the first is nearer b.
int KImport2D::intersectionArcLine(KPoint a, KPoint b, QVector<KPoint> *out) const
{
    if (!out)
        return 0;
    out->clear();
    const double r = std::hypot(start.x - center.x, start.y - center.y);
    const double A = a.y - b.y;
    const double B = b.x - a.x;
    const double e = A * center.x + B * center.y - A * a.x - B * a.y;
    const double H = A * A + B * B;
    if (!(H > 0.0)) // a and b one point: no line
        return 0;
    // Compares squared distances multiplied by H, which avoids a root and a division; beyond the
    // radius the line misses the circle.
    if (e * e > H * r * r + 1e-9)
        return 0;
    const double fx = -A * e / H;
    const double fy = -B * e / H;
    // The line only touches the circle, so the foot of the perpendicular is the single common
    // point.
    if (std::fabs(e * e - H * r * r) < 1e-9) {
        const KPoint p(center.x + fx, center.y + fy);
        if (p.x >= a.x - 1e-9 && p.x <= b.x + 1e-9 && p.y >= a.y - 1e-9 && p.y <= b.y + 1e-9)
            out->append(p);
        return out->size();
    }
    // Rounding can leave a slightly negative value here, which would make the root NaN.
    const double k = std::sqrt(std::fmax(0.0, (r * r - e * e / H) / H));
    const KPoint c1(center.x + fx + k * B, center.y + fy - k * A);
    const KPoint c2(center.x + fx - k * B, center.y + fy + k * A);
    const double d1 = std::hypot(c1.x - b.x, c1.y - b.y);
    const double d2 = std::hypot(c2.x - b.x, c2.y - b.y);
    const KPoint &p = d2 < d1 ? c2 : c1;
    if (isPointOnArc(p.x, p.y))
        out->append(p);
    return out->size();
}

void KImport2D::Print() const
{
    if (action < ArcClockwise)
        qDebug().noquote() << QString::asprintf("G%d X%f Y%f Z%f", action, end.x, end.y, end.z);
    else if (action == Spline)
        qDebug().noquote() << QString::asprintf(
            "(SPLINE IS NOT SUPPORTED YET TO PRINT G%d) G1 X%f Y%f Z%f)", action, end.x, end.y,
            end.z);
    else
        qDebug().noquote() << QString::asprintf("G%d X%f Y%f Z%f I%f J%f K%f", action, end.x,
                                                end.y, end.z, center.x, center.y, center.z);
}

void KImport2D::Debug() const
{
    qWarning() << "DXFMove:" << start.x << start.y << start.z << end.x << end.y << end.z
               << "Center:" << center.x << center.y << center.z << action;
}

// Returns 1 when line a lies on b, 2 when b lies on a, and 0 otherwise. With 0, a may have been
// shortened, so callers must read it again: a from 0 to 10 and b from 6 to 15 on one axis leave a
// from 0 to 6. b is not changed.
int checkOverlay(KImport2D *a, KImport2D *b)
{
    if (!a || !b)
        return 0;
    const bool aLine = a->action == KImport2D::Line;
    const bool bLine = b->action == KImport2D::Line;
    if (!aLine && !bLine)
        return checkArcsOverlay(a, b);
    if (aLine != bLine)
        return 0;
    auto onB = [b](const X3Point &p) {
        return distance2segment(p.x, p.y, b->start.x, b->start.y, b->end.x, b->end.y) < 0.001;
    };
    auto onA = [a](const X3Point &p) {
        return distance2segment(p.x, p.y, a->start.x, a->start.y, a->end.x, a->end.y) < 0.001;
    };
    const bool s = onB(a->start);
    const bool t = onB(a->end);
    if (s && t)
        return 1;
    const int c = s ? 1 : t ? 2 : 0;
    if (onA(b->start)) {
        if (onA(b->end))
            return 2;
        if (c == 1)
            a->start = b->start;
        else if (c == 2)
            a->end = b->start;
    } else if (onA(b->end)) {
        if (c == 1)
            a->start = b->end;
        else if (c == 2)
            a->end = b->end;
    }
    return 0;
}

int checkArcsOverlay(KImport2D *a, KImport2D *b)
{
    if (!a || !b)
        return 0;
    // Arcs can overlap only on one circle, so centre and radius must agree almost exactly before
    // angles mean anything.
    if (!sameXyz(a->center, b->center, 1e-9)) {
        qDebug() << "checkArcsOverlay() 00";
        return 0;
    }
    if (std::fabs(a->rx - b->rx) > 1e-9) {
        qDebug() << "checkArcsOverlay() 01" << a->rx << b->rx;
        return 0;
    }
    // Bit set where an end lies on the other arc: 1 and 2 a's start and end on b, 4 and 8 b's
    // start and end on a.
    const int code = (b->isPointOnArc(a->start.x, a->start.y) ? 1 : 0) |
                     (b->isPointOnArc(a->end.x, a->end.y) ? 2 : 0) |
                     (a->isPointOnArc(b->start.x, b->start.y) ? 4 : 0) |
                     (a->isPointOnArc(b->end.x, b->end.y) ? 8 : 0);
    // Two arcs that together close a circle have all their ends on each other, yet share nothing
    // but those ends; this keeps them from being reported as an overlay.
    const bool reversed = sameXyz(a->end, b->start, 1e-9) && sameXyz(b->end, a->start, 1e-9);
    // Tested before the opposite case, so two identical arcs give 1.
    if ((code & 3) == 3) {
        if (reversed)
            return 0;
        qDebug() << "checkArcsOverlay() 3";
        return 1;
    }
    if ((code & 12) == 12) {
        if (reversed)
            return 0;
        qDebug() << "checkArcsOverlay() 12";
        return 2;
    }
    qDebug() << "checkArcsOverlay() >>" << code;
    // One end of each inside the other: a gives up the part it shares with b, as a line does.
    switch (code) {
    case 5:
        a->start = b->start;
        break;
    // For example, a from 0 to 90 degrees and b from 45 to 180, both counter-clockwise: bits 2 and
    // 4 are set and a is cut to end at 45.
    case 6:
        a->end = b->start;
        break;
    case 9:
        a->start = b->end;
        break;
    case 10:
        a->end = b->end;
        break;
    default:
        break;
    }
    return 0;
}

// Measures to the segments' start points, not to their ends or the curves between them. Null
// entries are skipped, and a null or empty list gives 1e10.
double contour2point(const QVector<KImport2D *> *list, double x, double y)
{
    double best = 1e10;
    if (!list)
        return best;
    for (const KImport2D *segment : *list) {
        if (segment)
            best = std::fmin(best, vect_d(x, y, segment->start.x, segment->start.y));
    }
    return best;
}

// The bulge on `from` shapes the piece up to `to`; the one on `to` is not used. From (0, 0) to (2,
// 0) with bulge 1 the arc runs through (1, -1), so the box is (0, -1) to (2, 0). A null vertex
// gives two default points.
std::pair<ZelXPoint, ZelXPoint> CheckBulgeRect(const cavc_vertex *from, const cavc_vertex *to)
{
    if (!from || !to)
        return {};
    ZelXPoint min(from->x, from->y, 0.0);
    ZelXPoint max = min;
    auto grow = [&](double x, double y) {
        min.x = std::fmin(min.x, x);
        min.y = std::fmin(min.y, y);
        max.x = std::fmax(max.x, x);
        max.y = std::fmax(max.y, y);
    };
    grow(to->x, to->y);
    double theta = 0, radius = 0, cx = 0, cy = 0;
    if (bulgeArc(from->x, from->y, to->x, to->y, from->bulge, theta, radius, cx, cy))
        arcExtremes(cx, cy, radius, CalcAngle(from->x - cx, from->y - cy),
                    CalcAngle(to->x - cx, to->y - cy), theta, grow);
    return {min, max};
}
