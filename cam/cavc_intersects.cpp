// Intersections of the polyline engine: line segments, circles and polyline segments; the
// spatial index over a polyline's segments; self-intersections, crossings between polylines
// and the closest point.
#include <cavc/closestpoint.h>
#include <cavc/intersects.h>
#include <cavc/mathutils.h>
#include <cavc/plinesegment.h>
#include <cavc/polylineintersects.h>
#include <cavc/staticspatialindex.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace cavc
{

using utils::realThreshold;

namespace
{

// A parameter on [0, 1] widened by the threshold at both ends.
bool paramOnSegment(double t)
{
    return t + realThreshold >= 0.0 && t <= 1.0 + realThreshold;
}

// A point of the collinear segment a → b's extent, measured along Y for a vertical segment.
bool withinExtent(Vector2 point, Vector2 a, Vector2 b)
{
    const bool vertical = std::fabs(a.x - b.x) < realThreshold;
    const double c = vertical ? point.y : point.x;
    const double lo = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
    const double hi = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
    return c + realThreshold > lo && c < hi + realThreshold;
}

SegPairIntrResult onePoint(Vector2 p)
{
    return {SegPairIntrType::OnePoint, p, Vector2()};
}

SegPairIntrResult twoPoints(SegPairIntrType kind, Vector2 p1, Vector2 p2)
{
    return {kind, p1, p2};
}

// A line segment against an arc segment: the line's points on the arc's circle that lie on the
// line segment and within the arc's sweep.
SegPairIntrResult intrLineArc(const PlineVertex &lineStart, const PlineVertex &lineEnd,
                              const PlineVertex &arcStart, const PlineVertex &arcEnd)
{
    const ArcCircle arc = arcRadiusAndCenter(arcStart, arcEnd);
    const LineCircleIntrResult r =
        intrLineSeg2Circle2(lineStart.pos(), lineEnd.pos(), arc.radius, arc.center);
    const auto counts = [&](double t, Vector2 &point) {
        if (!paramOnSegment(t))
            return false;
        point = pointFromParametric(lineStart.pos(), lineEnd.pos(), t);
        return pointWithinArcSweepAngle(arc.center, arcStart.pos(), arcEnd.pos(), arcStart.bulge,
                                        point);
    };
    Vector2 p0;
    Vector2 p1;
    if (r.numIntersects == 0)
        return {};
    if (r.numIntersects == 1)
        return counts(r.t0, p0) ? onePoint(p0) : SegPairIntrResult();
    const bool first = counts(r.t0, p0);
    const bool second = counts(r.t1, p1);
    if (first && second)
        return twoPoints(SegPairIntrType::TwoPoints, p0, p1);
    if (first)
        return onePoint(p0);
    if (second)
        return onePoint(p1);
    return {};
}

// Two arcs on the same circle: touching at their ends, overlapping or apart.
SegPairIntrResult intrArcsOnOneCircle(const PlineVertex &v1, const PlineVertex &v2,
                                      const PlineVertex &u1, const PlineVertex &u2, Vector2 center1,
                                      Vector2 center2)
{
    const double a1 = utils::normalizeRadians(angle(center1, v1.pos()));
    const double s1 = 4.0 * std::atan(v1.bulge);
    // The second arc taken in the first one's direction.
    const bool sameDirection = (v1.bulge < 0.0) == (u1.bulge < 0.0);
    const PlineVertex &start2 = sameDirection ? u1 : u2;
    const PlineVertex &end2 = sameDirection ? u2 : u1;
    const double a2 = utils::normalizeRadians(angle(center2, start2.pos()));
    const double s2 = 4.0 * std::atan(sameDirection ? u1.bulge : -u1.bulge);

    if (std::fabs(utils::deltaAngle(a1, a2 + s2)) < realThreshold)
        return onePoint(v1.pos());
    if (std::fabs(utils::deltaAngle(a2, a1 + s1)) < realThreshold)
        return onePoint(start2.pos());

    const bool startIn = utils::angleIsWithinSweep(a1, s1, a2, realThreshold);
    const bool endIn = utils::angleIsWithinSweep(a1, s1, a2 + s2, realThreshold);
    const SegPairIntrType overlap = SegPairIntrType::ArcsOverlap;
    if (startIn && endIn)
        return twoPoints(overlap, start2.pos(), end2.pos());
    if (startIn)
        return twoPoints(overlap, start2.pos(), v2.pos());
    if (endIn)
        return twoPoints(overlap, v1.pos(), end2.pos());
    if (utils::angleIsWithinSweep(a2, s2, a1, realThreshold))
        return twoPoints(overlap, v1.pos(), v2.pos());
    return {};
}

SegPairIntrResult intrArcArc(const PlineVertex &v1, const PlineVertex &v2, const PlineVertex &u1,
                             const PlineVertex &u2)
{
    const ArcCircle arc1 = arcRadiusAndCenter(v1, v2);
    const ArcCircle arc2 = arcRadiusAndCenter(u1, u2);
    const CircleCircleIntrResult r =
        intrCircle2Circle2(arc1.radius, arc1.center, arc2.radius, arc2.center);
    const auto onBoth = [&](Vector2 p) {
        return pointWithinArcSweepAngle(arc1.center, v1.pos(), v2.pos(), v1.bulge, p) &&
               pointWithinArcSweepAngle(arc2.center, u1.pos(), u2.pos(), u1.bulge, p);
    };
    switch (r.intrType) {
    case CircleCircleIntrType::Disjoint:
        return {};
    case CircleCircleIntrType::Tangent:
        return onBoth(r.point1) ? onePoint(r.point1) : SegPairIntrResult();
    case CircleCircleIntrType::TwoPoints: {
        const bool first = onBoth(r.point1);
        const bool second = onBoth(r.point2);
        if (first && second)
            return twoPoints(SegPairIntrType::TwoPoints, r.point1, r.point2);
        if (first)
            return onePoint(r.point1);
        if (second)
            return onePoint(r.point2);
        return {};
    }
    case CircleCircleIntrType::SameCircle:
        break;
    }
    return intrArcsOnOneCircle(v1, v2, u1, u2, arc1.center, arc2.center);
}

} // namespace

LineLineIntrResult intrLineSeg2LineSeg2(Vector2 p0, Vector2 p1, Vector2 q0, Vector2 q1)
{
    LineLineIntrResult result;
    const Vector2 v = p1 - p0;
    const Vector2 u = q1 - q0;
    const Vector2 w = p0 - q0;
    const double d = perpDot(v, u);
    if (std::fabs(d) > realThreshold) {
        result.t0 = perpDot(u, w) / d;
        result.t1 = perpDot(v, w) / d;
        result.point = q0 + result.t1 * u;
        result.intrType = paramOnSegment(result.t0) && paramOnSegment(result.t1)
                              ? LineLineIntrType::Crossing
                              : LineLineIntrType::ExtendedCrossing;
        return result;
    }
    if (std::fabs(perpDot(u, w)) > realThreshold || std::fabs(perpDot(v, w)) > realThreshold)
        return result; // parallel, apart

    // Collinear. A segment whose ends agree within the threshold is a point.
    const bool vIsPoint = coincident(p0, p1, realThreshold);
    const bool uIsPoint = coincident(q0, q1, realThreshold);
    if (vIsPoint || uIsPoint) {
        bool meet = false;
        if (vIsPoint && uIsPoint) {
            meet = coincident(p0, q0, realThreshold);
            result.point = p0;
        } else if (uIsPoint) {
            meet = withinExtent(q0, p0, p1);
            result.point = q0;
        } else {
            meet = withinExtent(p0, q0, q1);
            result.point = p0;
        }
        result.intrType = meet ? LineLineIntrType::Crossing : LineLineIntrType::Disjoint;
        return result;
    }

    // Both proper: the first segment's ends as parameters along the second.
    double s0;
    double s1;
    if (std::fabs(u.x) < realThreshold) {
        s0 = (p0.y - q0.y) / u.y;
        s1 = (p1.y - q0.y) / u.y;
    } else {
        s0 = (p0.x - q0.x) / u.x;
        s1 = (p1.x - q0.x) / u.x;
    }
    double t0 = std::min(s0, s1);
    double t1 = std::max(s0, s1);
    if (t0 > 1.0 + realThreshold || t1 + realThreshold < 0.0)
        return result;
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, 1.0);
    result.t0 = t0;
    result.t1 = t1;
    if (std::fabs(t1 - t0) < realThreshold) {
        result.intrType = LineLineIntrType::Crossing;
        result.point = q0 + t0 * u;
    } else {
        result.intrType = LineLineIntrType::Overlap;
    }
    return result;
}

LineCircleIntrResult intrLineSeg2Circle2(Vector2 p0, Vector2 p1, double radius, Vector2 center)
{
    LineCircleIntrResult result;
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const double a = dx * dx + dy * dy;
    const double ex = p0.x - center.x;
    const double ey = p0.y - center.y;
    if (a < realThreshold) {
        // The segment is a point: on the circle or not.
        if (std::fabs(ex * ex + ey * ey - radius * radius) < realThreshold) {
            result.numIntersects = 1;
            result.t0 = 0.0;
        }
        return result;
    }
    // c = |p0 − centre|² − r², from the differences: written out as p0.x² − 2·centre.x·p0.x +
    // centre.x² + … its terms near 3·10^7 are 10^15 and cancel to an error of about 0.1, which
    // moves the crossing of a nearly tangent line by a sizeable part of a unit.
    const double b = 2.0 * (ex * dx + ey * dy);
    const double c = ex * ex + ey * ey - radius * radius;
    const double discriminant = b * b - 4.0 * a * c;
    // The discriminant is 4·a·(r² − h²), h the distance of the centre from the line: a length to
    // the fourth, so a fixed threshold means another tangent at every scale. Against a small
    // segment and circle 1e-8 took a line that crosses the circle, two points a few thousandths
    // of the radius apart, for a tangent (its one point then outside the arc it cuts); against a
    // large arc it moved a crossing by up to 10^-4 of the segment, and 10^4 times larger no
    // tangent was left at all. A tangent is a discriminant lost in the rounding of its terms.
    if (std::fabs(discriminant) < 1e-14 * (b * b + std::fabs(4.0 * a * c))) {
        result.numIntersects = 1;
        result.t0 = -b / (2.0 * a);
    } else if (discriminant > 0.0) {
        result.numIntersects = 2;
        const auto roots = utils::quadraticSolutions(a, b, c, discriminant);
        result.t0 = roots.first;
        result.t1 = roots.second;
    }
    return result;
}

CircleCircleIntrResult intrCircle2Circle2(double radius1, Vector2 center1, double radius2,
                                          Vector2 center2)
{
    CircleCircleIntrResult result;
    const Vector2 e = center2 - center1;
    const double d = length(e);
    if (d < realThreshold) {
        if (std::fabs(radius1 - radius2) < realThreshold)
            result.intrType = CircleCircleIntrType::SameCircle;
        return result;
    }
    if (d > radius1 + radius2 + realThreshold || std::fabs(radius1 - radius2) > d + realThreshold)
        return result;
    // m is the foot of the common chord on the line of centres, h² the square of its half
    // length. Both are measured from the smaller circle: from the larger one h² = r² − a² is a
    // difference of two squares of the large radius, which a nearly straight arc makes huge and
    // which then loses every digit h has.
    double h2;
    Vector2 m;
    if (radius1 <= radius2) {
        const double a = (radius1 * radius1 + (d - radius2) * (d + radius2)) / (2.0 * d);
        m = center1 + (a / d) * e;
        h2 = radius1 * radius1 - a * a;
    } else {
        const double a = (radius2 * radius2 + (d - radius1) * (d + radius1)) / (2.0 * d);
        m = center2 - (a / d) * e;
        h2 = radius2 * radius2 - a * a;
    }
    if (h2 < 0.0) {
        result.intrType = CircleCircleIntrType::Tangent;
        result.point1 = m;
        return result;
    }
    const double k = std::sqrt(h2) / d;
    result.point1 = {m.x + k * e.y, m.y - k * e.x};
    result.point2 = {m.x - k * e.y, m.y + k * e.x};
    result.intrType = coincident(result.point1, result.point2, realThreshold)
                          ? CircleCircleIntrType::Tangent
                          : CircleCircleIntrType::TwoPoints;
    return result;
}

SegPairIntrResult intrPlineSegs(const PlineVertex &v1, const PlineVertex &v2, const PlineVertex &u1,
                                const PlineVertex &u2)
{
    const bool vIsLine = v1.bulgeIsZero();
    const bool uIsLine = u1.bulgeIsZero();
    if (vIsLine && uIsLine) {
        const LineLineIntrResult r = intrLineSeg2LineSeg2(v1.pos(), v2.pos(), u1.pos(), u2.pos());
        switch (r.intrType) {
        case LineLineIntrType::Crossing:
            return onePoint(r.point);
        case LineLineIntrType::Overlap:
            return twoPoints(SegPairIntrType::LinesOverlap,
                             pointFromParametric(u1.pos(), u2.pos(), r.t0),
                             pointFromParametric(u1.pos(), u2.pos(), r.t1));
        case LineLineIntrType::Disjoint:
        case LineLineIntrType::ExtendedCrossing:
            break;
        }
        return {};
    }
    if (vIsLine)
        return intrLineArc(v1, v2, u1, u2);
    if (uIsLine)
        return intrLineArc(u1, u2, v1, v2);
    return intrArcArc(v1, v2, u1, u2);
}

// --- the spatial index --------------------------------------------------------------------

StaticSpatialIndex::StaticSpatialIndex(std::size_t numItems) : m_numItems(numItems)
{
    // Level 0 holds the items; each level above ceil(count / 16) nodes, up to the one root.
    std::size_t count = numItems;
    std::size_t total = count;
    m_levelBounds.push_back(4 * total);
    do {
        count = (count + nodeSize - 1) / nodeSize;
        total += count;
        m_levelBounds.push_back(4 * total);
    } while (count > 1);
    m_levelCount = m_levelBounds.size();
    m_numNodes = total;
    m_boxes.reset(new double[4 * m_numNodes]);
    m_indices.reset(new std::size_t[m_numNodes]);
}

void StaticSpatialIndex::add(double minX, double minY, double maxX, double maxY)
{
    // Boxes beyond the count the index was made for have no room.
    if (m_pos >= 4 * m_numItems)
        return;
    const std::size_t index = m_pos >> 2;
    m_indices[index] = index;
    m_boxes[m_pos++] = minX;
    m_boxes[m_pos++] = minY;
    m_boxes[m_pos++] = maxX;
    m_boxes[m_pos++] = maxY;
    m_minX = std::min(m_minX, minX);
    m_minY = std::min(m_minY, minY);
    m_maxX = std::max(m_maxX, maxX);
    m_maxY = std::max(m_maxY, maxY);
}

void StaticSpatialIndex::finish()
{
    if (m_pos != 4 * m_numItems)
        return; // not filled, or finished already
    double *boxes = m_boxes.get();
    if (m_numItems > nodeSize) {
        // Hilbert values of the box centres on a 65536 × 65536 grid over the extent; an axis
        // without extent puts every item in cell 0.
        const double width = m_maxX - m_minX;
        const double height = m_maxY - m_minY;
        std::unique_ptr<std::uint32_t[]> values(new std::uint32_t[m_numItems]);
        for (std::size_t i = 0; i < m_numItems; ++i) {
            const double *box = boxes + 4 * i;
            const std::uint32_t x =
                width > 0.0 ? std::uint32_t(
                                  std::floor(65535.0 * ((box[0] + box[2]) / 2.0 - m_minX) / width))
                            : 0u;
            const std::uint32_t y =
                height > 0.0 ? std::uint32_t(std::floor(
                                   65535.0 * ((box[1] + box[3]) / 2.0 - m_minY) / height))
                             : 0u;
            values[i] = hilbertXYToIndex(x, y);
        }
        sort(values.get(), boxes, m_indices.get(), 0, m_numItems - 1);
    }
    // The nodes, level by level: one per run of up to 16 boxes of the level below.
    std::size_t pos = 0;
    for (std::size_t level = 0; level + 1 < m_levelCount; ++level) {
        const std::size_t end = m_levelBounds[level];
        while (pos < end) {
            const std::size_t firstChild = pos;
            double nodeMinX = std::numeric_limits<double>::infinity();
            double nodeMinY = std::numeric_limits<double>::infinity();
            double nodeMaxX = -std::numeric_limits<double>::infinity();
            double nodeMaxY = -std::numeric_limits<double>::infinity();
            for (std::size_t child = 0; child < nodeSize && pos < end; ++child, pos += 4) {
                nodeMinX = std::min(nodeMinX, boxes[pos]);
                nodeMinY = std::min(nodeMinY, boxes[pos + 1]);
                nodeMaxX = std::max(nodeMaxX, boxes[pos + 2]);
                nodeMaxY = std::max(nodeMaxY, boxes[pos + 3]);
            }
            m_indices[m_pos >> 2] = firstChild;
            boxes[m_pos++] = nodeMinX;
            boxes[m_pos++] = nodeMinY;
            boxes[m_pos++] = nodeMaxX;
            boxes[m_pos++] = nodeMaxY;
        }
    }
}

void StaticSpatialIndex::query(double minX, double minY, double maxX, double maxY,
                               std::vector<std::size_t> &results) const
{
    visitQuery(minX, minY, maxX, maxY, [&](std::size_t index) {
        results.push_back(index);
        return true;
    });
}

void StaticSpatialIndex::query(double minX, double minY, double maxX, double maxY,
                               std::vector<std::size_t> &results,
                               std::vector<std::size_t> &stack) const
{
    visitQuery(
        minX, minY, maxX, maxY,
        [&](std::size_t index) {
            results.push_back(index);
            return true;
        },
        stack);
}

namespace
{

// The Hilbert walk as a machine: before each level (from the top bit down) the cell's quadrant
// is seen through a state, a swap of x and y and a complement of both, two flags that commute.
// Each level maps the state it is entered in to the state of the next one; writing those maps
// for all 16 levels at once as bit masks (bit i = level i), four doubling steps compose every
// level's map with those of all the levels above it, and the state entering each level falls
// out without walking the levels one by one.
struct HilbertStateMaps {
    // For the entering state k = 2·swap + complement: the leaving swap and complement flags.
    std::uint32_t swap[4];
    std::uint32_t complement[4];
};

constexpr std::uint32_t HilbertLanes = 0xFFFFu;

inline std::uint32_t hilbertSelect(std::uint32_t s, std::uint32_t c, const std::uint32_t *v)
{
    return (~s & ~c & v[0]) | (~s & c & v[1]) | (s & ~c & v[2]) | (s & c & v[3]);
}

// Each level's map composed with the map of the level `shift` above it (applied first); above
// the top the map is the identity.
inline void hilbertComposeAbove(HilbertStateMaps &maps, unsigned shift)
{
    const std::uint32_t filled = HilbertLanes & ~(HilbertLanes >> shift);
    // The identity leaves swap set in states 2 and 3 and complement set in states 1 and 3.
    const std::uint32_t identitySwap[4] = {0, 0, filled, filled};
    const std::uint32_t identityComplement[4] = {0, filled, 0, filled};
    HilbertStateMaps composed;
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t s = (maps.swap[k] >> shift) | identitySwap[k];
        const std::uint32_t c = (maps.complement[k] >> shift) | identityComplement[k];
        composed.swap[k] = hilbertSelect(s, c, maps.swap) & HilbertLanes;
        composed.complement[k] = hilbertSelect(s, c, maps.complement) & HilbertLanes;
    }
    maps = composed;
}

// Spreads the 16 low bits of v to the even bits of the result.
inline std::uint32_t hilbertSpread(std::uint32_t v)
{
    v = (v | (v << 8)) & 0x00FF00FFu;
    v = (v | (v << 4)) & 0x0F0F0F0Fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

} // namespace

std::uint32_t StaticSpatialIndex::hilbertXYToIndex(std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t a = x & HilbertLanes;
    const std::uint32_t b = y & HilbertLanes;
    // At one level with the cell bits (a, b) seen through the state as (a', b'), the quadrant
    // digit is (a', a' ^ b'); a' = 0 and b' = 0 swaps the state, a' = 1 and b' = 0 also
    // complements it. Written out for the four entering states:
    HilbertStateMaps maps;
    maps.swap[0] = ~b;
    maps.complement[0] = a & ~b;
    maps.swap[1] = b;
    maps.complement[1] = a | ~b;
    maps.swap[2] = a;
    maps.complement[2] = ~a & b;
    maps.swap[3] = ~a;
    maps.complement[3] = ~a | b;
    for (int k = 0; k < 4; ++k) {
        maps.swap[k] &= HilbertLanes;
        maps.complement[k] &= HilbertLanes;
    }
    hilbertComposeAbove(maps, 1);
    hilbertComposeAbove(maps, 2);
    hilbertComposeAbove(maps, 4);
    hilbertComposeAbove(maps, 8);
    // The state entering each level: all the levels above applied to the plain state.
    const std::uint32_t s = maps.swap[0] >> 1;
    const std::uint32_t c = maps.complement[0] >> 1;
    const std::uint32_t aSeen = (((s & b) | (~s & a)) ^ c) & HilbertLanes;
    const std::uint32_t bSeen = (((s & a) | (~s & b)) ^ c) & HilbertLanes;
    return (hilbertSpread(aSeen) << 1) | hilbertSpread(aSeen ^ bSeen);
}

void StaticSpatialIndex::sort(std::uint32_t *values, double *boxes, std::size_t *indices,
                              std::size_t left, std::size_t right)
{
    // Hoare's partition about the middle value; the smaller side recursively and the larger one
    // in this call, so that the depth stays logarithmic.
    while (left / nodeSize < right / nodeSize) {
        const std::uint32_t pivot = values[(left + right) / 2];
        std::size_t i = left - 1; // wraps to its successor below
        std::size_t j = right + 1;
        for (;;) {
            do
                ++i;
            while (values[i] < pivot);
            do
                --j;
            while (values[j] > pivot);
            if (i >= j)
                break;
            std::swap(values[i], values[j]);
            std::swap_ranges(boxes + 4 * i, boxes + 4 * i + 4, boxes + 4 * j);
            std::swap(indices[i], indices[j]);
        }
        if (j - left < right - j) {
            sort(values, boxes, indices, left, j);
            left = j + 1;
        } else {
            sort(values, boxes, indices, j + 1, right);
            right = j;
        }
    }
}

BoundingBox createFastApproxBoundingBox(const PlineVertex &v1, const PlineVertex &v2)
{
    if (v1.bulgeIsZero())
        return {std::min(v1.x, v2.x), std::min(v1.y, v2.y), std::max(v1.x, v2.x),
                std::max(v1.y, v2.y)};
    // The chord moved by the sagitta towards the side the arc bulges to.
    const double dx = v2.x - v1.x;
    const double dy = v2.y - v1.y;
    const double shiftX = dy * v1.bulge / 2.0;
    const double shiftY = -dx * v1.bulge / 2.0;
    const double x[4] = {v1.x, v2.x, v1.x + shiftX, v2.x + shiftX};
    const double y[4] = {v1.y, v2.y, v1.y + shiftY, v2.y + shiftY};
    return {*std::min_element(x, x + 4), *std::min_element(y, y + 4), *std::max_element(x, x + 4),
            *std::max_element(y, y + 4)};
}

StaticSpatialIndex createApproxSpatialIndex(const Polyline &pline)
{
    const std::size_t n = pline.size();
    StaticSpatialIndex index(pline.isPolylineClosed() ? n : n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const BoundingBox box = createFastApproxBoundingBox(pline[i], pline[i + 1]);
        index.add(box.minX, box.minY, box.maxX, box.maxY);
    }
    if (pline.isPolylineClosed()) {
        const BoundingBox box = createFastApproxBoundingBox(pline.lastVertex(), pline[0]);
        index.add(box.minX, box.minY, box.maxX, box.maxY);
    }
    index.finish();
    return index;
}

// --- self-intersections, crossings and the closest point -----------------------------------

namespace
{

using IndexPairSet =
    std::unordered_set<std::pair<std::size_t, std::size_t>, internal::IndexPairHash>;

} // namespace

void localSelfIntersects(const Polyline &pline, std::vector<PlineIntersect> &intersects)
{
    const std::size_t n = pline.size();
    if (n < 2)
        return;
    if (n == 2) {
        // The closing segment runs back over the first one.
        if (pline.isPolylineClosed() && utils::fuzzyEqual(pline[0].bulge, -pline[1].bulge)) {
            intersects.emplace_back(0, 1, pline[1].pos());
            intersects.emplace_back(1, 0, pline[0].pos());
        }
        return;
    }
    const auto visitTriple = [&](std::size_t a, std::size_t b, std::size_t c) {
        const PlineVertex &va = pline[a];
        const PlineVertex &vb = pline[b];
        const PlineVertex &vc = pline[c];
        if (coincident(va.pos(), vb.pos(), utils::geomPrecision)) {
            intersects.emplace_back(a, b, va.pos());
            return;
        }
        // The shared vertex b is where the two segments meet anyway.
        const auto atB = [&](Vector2 p) { return coincident(p, vb.pos(), utils::geomPrecision); };
        const SegPairIntrResult r = intrPlineSegs(va, vb, vb, vc);
        switch (r.intrType) {
        case SegPairIntrType::OnePoint:
            if (!atB(r.point1))
                intersects.emplace_back(a, b, r.point1);
            break;
        case SegPairIntrType::TwoPoints:
            if (!atB(r.point1))
                intersects.emplace_back(a, b, r.point1);
            if (!atB(r.point2))
                intersects.emplace_back(a, b, r.point2);
            break;
        case SegPairIntrType::LinesOverlap:
        case SegPairIntrType::ArcsOverlap:
            intersects.emplace_back(a, b, r.point1);
            break;
        case SegPairIntrType::Disjoint:
        case SegPairIntrType::Tangent:
            break;
        }
    };
    for (std::size_t i = 2; i < n; ++i)
        visitTriple(i - 2, i - 1, i);
    if (pline.isPolylineClosed()) {
        visitTriple(n - 2, n - 1, 0);
        visitTriple(n - 1, 0, 1);
    }
}

void globalSelfIntersects(const Polyline &pline, std::vector<PlineIntersect> &intersects,
                          const StaticSpatialIndex &spatialIndex)
{
    const std::size_t n = pline.size();
    if (n < 3 || !spatialIndex.isFinished())
        return;
    IndexPairSet visited;
    visited.reserve(n);
    std::vector<std::size_t> stack;
    stack.reserve(8);
    const double *boxes = spatialIndex.boxes();
    const std::size_t *indices = spatialIndex.indices();
    constexpr double grow = utils::realThreshold;
    for (std::size_t item = 0; item < spatialIndex.numItems(); ++item) {
        const std::size_t i = indices[item];
        const std::size_t j = pline.nextWrappingIndex(i);
        const PlineVertex &vi = pline[i];
        const PlineVertex &vj = pline[j];
        const double *box = boxes + 4 * item;
        spatialIndex.visitQuery(
            box[0] - grow, box[1] - grow, box[2] + grow, box[3] + grow,
            [&](std::size_t h) {
                const std::size_t k = pline.nextWrappingIndex(h);
                // The segment itself and its neighbours are localSelfIntersects' business.
                if (h == i || h == j || k == i || k == j)
                    return true;
                // A pair found from the other side is done.
                if (visited.count({h, i}) != 0)
                    return true;
                visited.insert({i, h});
                const PlineVertex &vh = pline[h];
                // A crossing at a segment's start belongs to the previous segment's end.
                const auto keep = [&](Vector2 p) {
                    if (!coincident(p, vi.pos(), utils::realThreshold) &&
                        !coincident(p, vh.pos(), utils::realThreshold))
                        intersects.emplace_back(i, h, p);
                };
                const SegPairIntrResult r = intrPlineSegs(vi, vj, vh, pline[k]);
                switch (r.intrType) {
                case SegPairIntrType::OnePoint:
                    keep(r.point1);
                    break;
                case SegPairIntrType::TwoPoints:
                case SegPairIntrType::LinesOverlap:
                case SegPairIntrType::ArcsOverlap:
                    keep(r.point1);
                    keep(r.point2);
                    break;
                case SegPairIntrType::Disjoint:
                case SegPairIntrType::Tangent:
                    break;
                }
                return true;
            },
            stack);
    }
}

void allSelfIntersects(const Polyline &pline, std::vector<PlineIntersect> &intersects,
                       const StaticSpatialIndex &spatialIndex)
{
    localSelfIntersects(pline, intersects);
    globalSelfIntersects(pline, intersects, spatialIndex);
}

void findIntersects(const Polyline &pline1, const Polyline &pline2,
                    const StaticSpatialIndex &pline1SpatialIndex, PlineIntersectsResult &result)
{
    const std::size_t n1 = pline1.size();
    const std::size_t n2 = pline2.size();
    if (n2 < 2 || n1 < 2 || !pline1SpatialIndex.isFinished())
        return;
    IndexPairSet possibleDuplicates;
    std::vector<std::size_t> hits;
    std::vector<std::size_t> stack;
    const auto before = [](std::size_t i, std::size_t n) { return i == 0 ? n - 1 : i - 1; };
    constexpr double eps = utils::realThreshold;

    const auto visitSegment2 = [&](std::size_t s2, std::size_t e2) {
        const PlineVertex &u1 = pline2[s2];
        const PlineVertex &u2 = pline2[e2];
        const BoundingBox box = createFastApproxBoundingBox(u1, u2);
        constexpr double grow = utils::geomPrecision;
        hits.clear();
        pline1SpatialIndex.query(box.minX - grow, box.minY - grow, box.maxX + grow, box.maxY + grow,
                                 hits, stack);
        for (const std::size_t s1 : hits) {
            const PlineVertex &v1 = pline1[s1];
            const PlineVertex &v2 = pline1[pline1.nextWrappingIndex(s1)];
            const auto keep = [&](Vector2 p) {
                if (!coincident(p, v1.pos(), eps) && !coincident(p, u1.pos(), eps))
                    result.intersects.emplace_back(s1, s2, p);
            };
            const SegPairIntrResult r = intrPlineSegs(v1, v2, u1, u2);
            switch (r.intrType) {
            case SegPairIntrType::OnePoint:
                keep(r.point1);
                break;
            case SegPairIntrType::TwoPoints:
                keep(r.point1);
                keep(r.point2);
                break;
            case SegPairIntrType::LinesOverlap:
            case SegPairIntrType::ArcsOverlap:
                result.coincidentIntersects.emplace_back(s1, s2, r.point1, r.point2);
                // An end of the overlap at a segment's start is also the previous segment's
                // end, where it may be found as a crossing.
                if (coincident(r.point1, v1.pos(), eps) || coincident(r.point2, v1.pos(), eps))
                    possibleDuplicates.insert({before(s1, n1), s2});
                if (coincident(r.point1, u1.pos(), eps) || coincident(r.point2, u1.pos(), eps))
                    possibleDuplicates.insert({s1, before(s2, n2)});
                break;
            case SegPairIntrType::Disjoint:
            case SegPairIntrType::Tangent:
                break;
            }
        }
    };
    if (pline2.isPolylineClosed())
        visitSegment2(n2 - 1, 0);
    for (std::size_t s2 = 0; s2 + 1 < n2; ++s2)
        visitSegment2(s2, s2 + 1);

    if (possibleDuplicates.empty())
        return;
    // A crossing at the end of an overlap's segment is that overlap's end.
    auto &intersects = result.intersects;
    intersects.erase(
        std::remove_if(intersects.begin(), intersects.end(),
                       [&](const PlineIntersect &x) {
                           if (possibleDuplicates.count({x.segIndex1, x.segIndex2}) == 0)
                               return false;
                           const Vector2 end1 = pline1[pline1.nextWrappingIndex(x.segIndex1)].pos();
                           const Vector2 end2 = pline2[pline2.nextWrappingIndex(x.segIndex2)].pos();
                           return coincident(x.point, end1, eps) || coincident(x.point, end2, eps);
                       }),
        intersects.end());
}

bool ClosestPoint::visitor(std::size_t i, std::size_t j, const Polyline &pline, Vector2 q)
{
    const Vector2 p = closestPointOnSeg(pline[i], pline[j], q);
    const double d = distSquared(p, q);
    if (d < distance) {
        index = i;
        point = p;
        distance = d;
    }
    return true;
}

void ClosestPoint::compute(const Polyline &pline, Vector2 q)
{
    const std::size_t n = pline.size();
    index = 0;
    if (n == 0) {
        // No point to be near: nothing is.
        point = q;
        distance = std::numeric_limits<double>::infinity();
        return;
    }
    if (n == 1) {
        point = pline[0].pos();
        distance = std::sqrt(distSquared(point, q));
        return;
    }
    distance = std::numeric_limits<double>::infinity(); // squared during the search
    if (pline.isPolylineClosed())
        visitor(n - 1, 0, pline, q);
    for (std::size_t i = 0; i + 1 < n; ++i)
        visitor(i, i + 1, pline, q);
    // At the segment's end vertex the point belongs to the segment that starts there; an open
    // polyline has none after its last vertex.
    if (coincident(point, pline[pline.nextWrappingIndex(index)].pos(), utils::realThreshold))
        index = pline.nextWrappingIndex(index);
    if (!pline.isPolylineClosed() && index == n - 1)
        index = n - 2;
    distance = std::sqrt(distance);
}

} // namespace cavc
