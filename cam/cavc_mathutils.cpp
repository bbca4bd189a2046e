// The polyline engine's primitives: vectors, one segment's geometry and the measures of whole
// polylines.
#include "cavclogging.h"

#include <cavc/mathutils.h>
#include <cavc/plinesegment.h>
#include <cavc/polylinegeometry.h>
#include <cavc/vector.h>

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <limits>

// Computes the geometry that the combination code builds on. A bulge is the tangent of a quarter
// of the sweep, positive when counter-clockwise, and belongs to the segment that starts at its
// vertex. The segment functions treat a zero bulge as a straight line and take the circle of an
// arc from arcRadiusAndCenter, which divides by the bulge. The measures of whole polylines hand
// their segments to a callback through visitSegments and gather a local result there.
Q_LOGGING_CATEGORY(lcCavc, "zel.cavc", QtInfoMsg)

namespace cavc
{

using utils::geomPrecision;
using utils::realThreshold;

// Scales v in place and hands back its former length: (3, 4) becomes (0.6, 0.8) and gives 5. A
// vector below realThreshold in both X and Y is logged, yet still scaled unless its length is
// exactly 0.
double normalize(Vector2 &v)
{
    const double len = length(v);
    if (std::fabs(v.x) < realThreshold && std::fabs(v.y) < realThreshold) {
        qCDebug(lcCavc) << "NORMALIZE==ERROR" << realThreshold << v.x << v.y;
        // Dividing by a length of 0 would give NaN; the vector stays as it is.
        if (len == 0.0)
            return 0.0;
    }
    v.x /= len;
    v.y /= len;
    return len;
}

Vector2 unitPerp(Vector2 v)
{
    Vector2 result = perp(v);
    normalize(result);
    return result;
}

// Looks only at the direction from the centre, not at the distance of q. For a counter-clockwise
// arc q must lie left of the ray to the start and right of the ray to the end: with centre (0, 0),
// start (1, 0) and end (0, 1), q = (1, 1) passes both. Two half-planes can describe half a circle
// at most, so the bulge has to stay within -1 to 1.
bool pointWithinArcSweepAngle(Vector2 center, Vector2 arcStart, Vector2 arcEnd, double bulge,
                              Vector2 q)
{
    if (std::fabs(bulge) == 1.0)
        qCDebug(lcCavc) << "WRONG==BULGE::" << bulge << center.x << center.y;
    // The side tests weigh cross products, about r² times the angle from the sweep's ends: on an
    // arc of radius 2·10^-4 a threshold of 1e-8 would take in points 16° beyond them. Below a
    // radius of 1 the threshold is the same fraction of r².
    const double eps = realThreshold * std::min(1.0, distSquared(center, arcStart));
    if (bulge > 0.0)
        return isLeftOrCoincident(center, arcStart, q, eps) &&
               isRightOrCoincident(center, arcEnd, q, eps);
    return isRightOrCoincident(center, arcStart, q, eps) && isLeftOrCoincident(center, arcEnd, q, eps);
}

std::pair<double, double> utils::quadraticSolutions(double a, double b, double c,
                                                    double discriminant)
{
    const double s = std::sqrt(discriminant);
    // The sign is picked so that -b and the root add up instead of cancelling, which keeps the
    // digits when s is close to |b|. The other root follows from the product c / a: for a = 1, b =
    // -3, c = 2 and discriminant 1, root1 is 2 and root2 is 2 / (1 · 2) = 1. The discriminant must
    // not be negative.
    const double root1 = b < 0.0 ? (-b + s) / (2.0 * a) : (-b - s) / (2.0 * a);
    const double root2 = c / (a * root1);
    return {root1, root2};
}

// --- one segment -------------------------------------------------------------------------

ArcCircle arcRadiusAndCenter(const PlineVertex &v1, const PlineVertex &v2)
{
    const double dx = v2.x - v1.x;
    const double dy = v2.y - v1.y;
    const double chord = std::hypot(dx, dy);
    if (std::fabs(dx) < realThreshold && std::fabs(dy) < realThreshold) {
        // The chord's perpendicular is the zero vector: the caller's fault, told as such.
        qCDebug(lcCavc) << "NORMALIZE==ERROR" << realThreshold << dx << dy;
        // With no chord there is no direction to the centre, and the division by chord below would
        // fail.
        if (chord == 0.0)
            return {0.0, v1.pos()};
    }
    // The bulge must not be 0 here. From (1, 0) to (0, 1) with bulge 0.4142 the chord is 1.4142,
    // the radius 1, the sagitta 0.2929 and toCenter 0.5; n is (-1, -1), so the centre is (0.5,
    // 0.5) - (0.5, 0.5) = (0, 0). toCenter is divided by the chord because n is as long as the
    // chord.
    const double b = std::fabs(v1.bulge);
    const double radius = (b * b + 1.0) * chord / (4.0 * b);
    const double sagitta = b * chord / 2.0;
    const double toCenter = (radius - sagitta) / chord;
    const Vector2 mid = midpoint(v1.pos(), v2.pos());
    // Left of the chord for a counter-clockwise arc, right of it for a clockwise one.
    const Vector2 n = v1.bulge > 0.0 ? Vector2(-dy, dx) : Vector2(dy, -dx);
    return {radius, mid + toCenter * n};
}

Vector2 segMidpoint(const PlineVertex &v1, const PlineVertex &v2)
{
    if (v1.bulgeIsZero())
        return midpoint(v1.pos(), v2.pos());
    const ArcCircle arc = arcRadiusAndCenter(v1, v2);
    const double a1 = angle(arc.center, v1.pos());
    const double a2 = angle(arc.center, v2.pos());
    // Only the size of the sweep is taken from deltaAngle; the direction comes from the bulge's
    // sign. An arc from 0° to 90° gives half = 45° and its midpoint at 45°.
    const double half = std::fabs(utils::deltaAngle(a1, a2)) / 2.0;
    const double a = v1.bulge > 0.0 ? a1 + half : a1 - half;
    return pointOnCircle(arc.radius, arc.center, a);
}

double segLength(const PlineVertex &v1, const PlineVertex &v2)
{
    // This test comes before the arc branch, so a segment without extent counts as 0 whatever its
    // bulge.
    if (coincident(v1.pos(), v2.pos(), realThreshold))
        return 0.0;
    if (v1.bulgeIsZero())
        return std::sqrt(distSquared(v1.pos(), v2.pos()));
    const ArcCircle arc = arcRadiusAndCenter(v1, v2);
    const double a1 = angle(arc.center, v1.pos());
    const double a2 = angle(arc.center, v2.pos());
    return std::fabs(arc.radius * utils::deltaAngle(a1, a2));
}

Vector2 closestPointOnSeg(const PlineVertex &v1, const PlineVertex &v2, Vector2 q)
{
    if (v1.bulgeIsZero())
        return closestPointOnLineSeg(v1.pos(), v2.pos(), q);
    const ArcCircle arc = arcRadiusAndCenter(v1, v2);
    // All points of the arc are equally far from its centre, and toQ would have no direction to
    // normalize, so the start vertex stands for them.
    if (coincident(q, arc.center, realThreshold))
        return v1.pos();
    if (pointWithinArcSweepAngle(arc.center, v1.pos(), v2.pos(), v1.bulge, q)) {
        Vector2 toQ = q - arc.center;
        normalize(toQ);
        return arc.center + arc.radius * toQ;
    }
    // Outside the sweep the nearest point is one of the ends; at equal distances v2 wins.
    return distSquared(q, v2.pos()) <= distSquared(q, v1.pos()) ? v2.pos() : v1.pos();
}

// Takes q to lie on the segment and does not check it. The head runs from v1 to q, the tail from q
// to v2, and the tail's position is where the next cut can start.
SegSplit splitAtPoint(const PlineVertex &v1, const PlineVertex &v2, Vector2 q)
{
    if (v1.bulgeIsZero())
        return {v1, PlineVertex(q, 0.0)};
    // At the start the head shrinks to a point with bulge 0 and the tail keeps the whole arc. At
    // the end, below, it is the other way round. Both cases avoid a bulge computed from an angle
    // near 0.
    if (coincident(v1.pos(), v2.pos(), geomPrecision) || coincident(q, v1.pos(), geomPrecision))
        return {PlineVertex(q, 0.0), PlineVertex(q, v1.bulge)};
    if (coincident(q, v2.pos(), geomPrecision))
        return {v1, PlineVertex(v2.pos(), 0.0)};
    const ArcCircle arc = arcRadiusAndCenter(v1, v2);
    const double a1 = angle(arc.center, v1.pos());
    const double a2 = angle(arc.center, v2.pos());
    const double aq = angle(arc.center, q);
    // The signed angles carry the direction into both bulges. A 90° arc of bulge 0.4142 cut at 45°
    // gives tan(11.25°) = 0.1989 twice.
    return {PlineVertex(v1.pos(), std::tan(utils::deltaAngle(a1, aq) / 4.0)),
            PlineVertex(q, std::tan(utils::deltaAngle(aq, a2) / 4.0))};
}

// The vector points along the direction of travel but has no unit length: it is the chord for a
// line and the radius vector turned by 90° for an arc. With centre (0, 0) and q = (1, 0) a
// counter-clockwise arc gives (0, 1).
Vector2 segTangentVector(const PlineVertex &v1, const PlineVertex &v2, Vector2 q)
{
    if (v1.bulgeIsZero())
        return v2.pos() - v1.pos();
    const Vector2 c = arcRadiusAndCenter(v1, v2).center;
    if (v1.bulge > 0.0)
        return {-(q.y - c.y), q.x - c.x};
    return {q.y - c.y, -(q.x - c.x)};
}

// --- whole polylines ---------------------------------------------------------------------

namespace
{

// Calls visit(v1, v2) for every segment: closed, the closing segment first.
template <typename Visit> void visitSegments(const Polyline &pline, Visit &&visit)
{
    const std::size_t n = pline.size();
    if (n < 2)
        return;
    if (pline.isPolylineClosed())
        visit(pline[n - 1], pline[0]);
    for (std::size_t i = 1; i < n; ++i)
        visit(pline[i - 1], pline[i]);
}

void extendBox(BoundingBox &box, double x, double y)
{
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
}

} // namespace

// Signed: positive for a counter-clockwise loop, negative for a clockwise one, and callers read
// the direction from it. An open polyline gives 0.
double getArea(const Polyline &pline)
{
    if (!pline.isPolylineClosed() || pline.size() < 2)
        return 0.0;
    double doubleArea = 0.0;
    visitSegments(pline, [&](const PlineVertex &v1, const PlineVertex &v2) {
        doubleArea += v1.x * v2.y - v1.y * v2.x;
        if (v1.bulgeIsZero())
            return;
        // The circular segment between chord and arc, on the side the arc bulges to.
        const double b = std::fabs(v1.bulge);
        const double sweep = 4.0 * std::atan(b);
        const double chord = std::sqrt(distSquared(v1.pos(), v2.pos()));
        const double radius = (b * b + 1.0) * chord / (4.0 * b);
        const double sagitta = b * chord / 2.0;
        // Twice the sector minus twice the triangle under the chord, to match the doubled sum. Two
        // half circles over a chord of 2 have radius and sagitta 1, so each adds π, and the halved
        // sum is π, the unit circle's area.
        const double segment = sweep * radius * radius - (radius - sagitta) * chord;
        doubleArea += v1.bulge > 0.0 ? segment : -segment;
    });
    return doubleArea / 2.0;
}

double getPathLength(const Polyline &pline)
{
    double total = 0.0;
    visitSegments(
        pline, [&](const PlineVertex &v1, const PlineVertex &v2) { total += segLength(v1, v2); });
    return total;
}

BoundingBox getExtents(const Polyline &pline)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // An inverted box, which takes on the first point it is extended by.
    if (pline.size() == 0)
        return {inf, inf, -inf, -inf};
    BoundingBox box{pline[0].x, pline[0].y, pline[0].x, pline[0].y};
    if (pline.size() < 2)
        return box;
    visitSegments(pline, [&](const PlineVertex &v1, const PlineVertex &v2) {
        if (v1.bulgeIsZero()) {
            // The end vertex is left out because the next segment starts there; the last vertex of
            // an open polyline is added after the loop.
            extendBox(box, v1.x, v1.y);
            return;
        }
        const ArcCircle arc = arcRadiusAndCenter(v1, v2);
        const double a1 = angle(arc.center, v1.pos());
        const double sweep = utils::deltaAngle(a1, angle(arc.center, v2.pos()));
        const auto within = [&](double phi) {
            return utils::angleIsWithinSweep(a1, sweep, phi, realThreshold);
        };
        // An arc can reach beyond its ends only where it passes 90°, 180°, 270° or 360°. From 45°
        // to 135° on the unit circle the ends have Y = 0.707, but 90° lies within the sweep, so
        // the maximum is 1.
        const double arcMaxY =
            within(0.5 * utils::pi) ? arc.center.y + arc.radius : std::max(v1.y, v2.y);
        const double arcMinX = within(utils::pi) ? arc.center.x - arc.radius : std::min(v1.x, v2.x);
        const double arcMinY =
            within(1.5 * utils::pi) ? arc.center.y - arc.radius : std::min(v1.y, v2.y);
        const double arcMaxX =
            within(2.0 * utils::pi) ? arc.center.x + arc.radius : std::max(v1.x, v2.x);
        extendBox(box, arcMinX, arcMinY);
        extendBox(box, arcMaxX, arcMaxY);
    });
    if (!pline.isPolylineClosed())
        extendBox(box, pline.lastVertex().x, pline.lastVertex().y);
    return box;
}

// Counts crossings of the ray from q to the right: +1 for a segment going up with q on its left,
// -1 for one going down with q on its right or on it. The half-open Y range makes a vertex at the
// height of q count for one of two rising neighbours only, and a horizontal segment for nothing.
void lineVisitor(const PlineVertex &v1, const PlineVertex &v2, Vector2 q, int &count)
{
    const double k = leftValue(v1.pos(), v2.pos(), q);
    if (v1.y <= q.y) {
        if (q.y < v2.y && k > 0.0)
            ++count;
    } else if (v2.y <= q.y && k <= 0.0) {
        --count;
    }
}

bool distToArcCenterLessThanRadius(const PlineVertex &v1, const PlineVertex &v2, Vector2 q)
{
    const ArcCircle arc = arcRadiusAndCenter(v1, v2);
    return distSquared(arc.center, q) < arc.radius * arc.radius;
}

// The same ray count for an arc. The chord side k settles points beyond the chord, and the circle
// test settles those between chord and arc.
void arcVisitor(const PlineVertex &v1, const PlineVertex &v2, Vector2 q, int &count)
{
    const double k = leftValue(v1.pos(), v2.pos(), q);
    const bool inside = distToArcCenterLessThanRadius(v1, v2, q);
    if (v1.bulge > 0.0) {
        if (v1.y <= q.y && q.y < v2.y) {
            if (k > 0.0 || inside)
                ++count;
        } else if (v1.y <= q.y && v2.y <= q.y) {
            // Both ends lie at or below q, so only an arc that rises over q counts. From (1, 0) to
            // (-1, 0) with bulge 1, q = (0, 0.5) has k = -1 and is inside the circle: the ray
            // meets the rising half once, which gives +1.
            if (k <= 0.0 && v2.x < q.x && q.x < v1.x && inside)
                ++count;
        } else if (v2.y <= q.y && q.y < v1.y) {
            if (k <= 0.0 && !inside)
                --count;
        } else if (k <= 0.0 && v1.x < q.x && q.x < v2.x && inside) {
            ++count;
        }
    } else {
        // The clockwise cases mirror those above, with the chord sides and the order of the X
        // bounds exchanged.
        if (v1.y <= q.y && q.y < v2.y) {
            if (k >= 0.0 && !inside)
                ++count;
        } else if (v1.y <= q.y && v2.y <= q.y) {
            if (k >= 0.0 && v1.x < q.x && q.x < v2.x && inside)
                --count;
        } else if (v2.y <= q.y && q.y < v1.y) {
            if (k < 0.0 || inside)
                --count;
        } else if (k >= 0.0 && v2.x < q.x && q.x < v1.x && inside) {
            --count;
        }
    }
}

void visitor_windingnumber(const PlineVertex &v1, const PlineVertex &v2, Vector2 q, int &count)
{
    if (v1.bulgeIsZero())
        lineVisitor(v1, v2, q, count);
    else
        arcVisitor(v1, v2, q, count);
}

// A simple counter-clockwise loop gives 1 around an inner point and a clockwise one -1, so callers
// compare with 0. Open polylines enclose nothing and give 0.
int getWindingNumber(const Polyline &pline, Vector2 q)
{
    if (!pline.isPolylineClosed() || pline.size() < 2)
        return 0;
    int count = 0;
    visitSegments(pline, [&](const PlineVertex &v1, const PlineVertex &v2) {
        visitor_windingnumber(v1, v2, q, count);
    });
    return count;
}

void invertDirection(Polyline &pline)
{
    const std::size_t n = pline.size();
    if (n < 2)
        return;
    std::vector<PlineVertex> &vertexes = pline.vertexes();
    std::reverse(vertexes.begin(), vertexes.end());
    // After the reversal vertex i + 1 holds the bulge of the segment that now ends at vertex i.
    const double firstBulge = vertexes[0].bulge;
    // Running upwards reads each bulge before it is overwritten; only the first is lost and was
    // saved for the closing segment. A, B, C with bulges 0.5, 0, 1 become C, B, A with 0, -0.5,
    // -1.
    for (std::size_t i = 0; i + 1 < n; ++i)
        vertexes[i].bulge = -vertexes[i + 1].bulge;
    vertexes[n - 1].bulge = -firstBulge;
}

// Bulges describe angles and stay valid when X and Y are scaled alike. A negative factor is a half
// turn, so it keeps the direction too.
void scalePolyline(Polyline &pline, double factor)
{
    for (PlineVertex &v : pline.vertexes()) {
        v.x *= factor;
        v.y *= factor;
    }
}

void translatePolyline(Polyline &pline, Vector2 offset)
{
    for (PlineVertex &v : pline.vertexes()) {
        v.x += offset.x;
        v.y += offset.y;
    }
}

Polyline pruneSingularities(const Polyline &pline, double eps)
{
    Polyline result;
    result.closed = pline.closed;
    if (pline.size() == 0)
        return result;
    result.addVertex(pline[0]);
    for (std::size_t i = 1; i < pline.size(); ++i) {
        // The comparison is with the last vertex kept. A run of equal positions keeps the first
        // position and the last bulge, since that one describes the segment that leaves the place.
        if (coincident(result.lastVertex().pos(), pline[i].pos(), eps))
            result.lastVertex().bulge = pline[i].bulge;
        else
            result.addVertex(pline[i]);
    }
    // The closing segment would have no length, so the repeated end goes and vertex 0 keeps its
    // own bulge.
    if (result.isPolylineClosed() && result.size() > 1 &&
        coincident(result.lastVertex().pos(), result[0].pos(), eps))
        result.vertexes().pop_back();
    return result;
}

void internal::addOrReplaceIfSamePos(Polyline &pline, const PlineVertex &vertex, double eps)
{
    if (pline.size() == 0) {
        pline.addVertex(vertex);
        return;
    }
    if (coincident(pline.lastVertex().pos(), vertex.pos(), eps))
        pline.lastVertex().bulge = vertex.bulge;
    else
        pline.addVertex(vertex);
}

} // namespace cavc
