// The parallel offset of the polyline engine: the raw offset (every segment offset on its own,
// then trimmed or joined by arcs), its slicing at self-intersections and the test that keeps
// the loops lying far enough from the input.
#include "cavclogging.h"

#include <cavc/intersects.h>
#include <cavc/mathutils.h>
#include <cavc/plinesegment.h>
#include <cavc/polylinegeometry.h>
#include <cavc/polylineintersects.h>
#include <cavc/polylineoffset.h>

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

namespace cavc
{
namespace internal
{

using utils::geomPrecision;
using utils::realThreshold;

namespace
{

void addVertex(Polyline &result, Vector2 p, double bulge)
{
    addOrReplaceIfSamePos(result, PlineVertex(p, bulge), geomPrecision);
}

void addVertex(Polyline &result, const PlineVertex &v)
{
    addOrReplaceIfSamePos(result, v, geomPrecision);
}

// The end of s1 joined to the start of s2 by an arc about the input vertex between them.
void connectUsingArc(const PlineOffsetSegment &s1, const PlineOffsetSegment &s2, bool ccw,
                     Polyline &result, bool secondAsLine)
{
    const double bulge =
        bulgeForConnection(s1.origEndPos, s1.endVertex.pos(), s2.startVertex.pos(), ccw);
    addVertex(result, s1.endVertex.pos(), bulge);
    if (secondAsLine)
        addVertex(result, s2.startVertex.pos(), 0.0);
    else
        addVertex(result, s2.startVertex);
}

// The output's last vertex starts the arc that ends at s1.B: it is made to end at p instead.
void trimArcEndingAt(const PlineOffsetSegment &s1, Vector2 arcCenter, Vector2 p, Polyline &result)
{
    PlineVertex &q = result.lastVertex();
    if (q.bulgeIsZero() || coincident(q.pos(), s1.endVertex.pos(), realThreshold))
        return;
    const Vector2 c = arcRadiusAndCenter(q, s1.endVertex).center;
    const double theta = utils::deltaAngle(angle(c, q.pos()), angle(arcCenter, p));
    if ((theta > 0.0) == (q.bulge > 0.0))
        q.bulge = std::tan(theta / 4.0);
}

// Adds p as the new start of s2's arc about arcCenter.
void addTrimmedArcStart(const PlineOffsetSegment &s2, Vector2 arcCenter, Vector2 p,
                        Polyline &result)
{
    const double theta =
        utils::deltaAngle(angle(arcCenter, p), angle(arcCenter, s2.endVertex.pos()));
    if ((theta > 0.0) == (s2.startVertex.bulge > 0.0))
        addVertex(result, p, std::tan(theta / 4.0));
    else
        addVertex(result, p, s2.startVertex.bulge);
}

void joinSegments(const PlineOffsetSegment &s1, const PlineOffsetSegment &s2, bool ccw,
                  Polyline &result)
{
    const bool s1Line = s1.startVertex.bulgeIsZero();
    const bool s2Line = s2.startVertex.bulgeIsZero();
    if (s1Line && s2Line)
        lineToLineJoin(s1, s2, ccw, result);
    else if (s1Line)
        lineToArcJoin(s1, s2, ccw, result);
    else if (s2Line)
        arcToLineJoin(s1, s2, ccw, result);
    else
        arcToArcJoin(s1, s2, ccw, result);
}

} // namespace

// --- the raw offset ----------------------------------------------------------------------

double bulgeForConnection(Vector2 center, Vector2 start, Vector2 end, bool ccw)
{
    const double theta = utils::deltaAngle(angle(center, start), angle(center, end));
    const double bulge = std::tan(std::fabs(theta) / 4.0);
    return ccw ? bulge : -bulge;
}

std::vector<PlineOffsetSegment> createUntrimmedOffsetSegments(const Polyline &pline, double offset)
{
    std::vector<PlineOffsetSegment> result;
    const std::size_t n = pline.size();
    if (n < 2)
        return result;
    result.reserve(pline.isPolylineClosed() ? n : n - 1);
    const auto visit = [&](const PlineVertex &a, const PlineVertex &b) {
        // A segment of no length has no direction to offset along.
        if (coincident(a.pos(), b.pos(), realThreshold))
            return;
        PlineOffsetSegment seg;
        seg.origEndPos = b.pos();
        if (a.bulgeIsZero()) {
            const Vector2 n = offset * unitPerp(b.pos() - a.pos());
            seg.startVertex = PlineVertex(a.pos() + n, a.bulge);
            seg.endVertex = PlineVertex(b.pos() + n, b.bulge);
        } else {
            const ArcCircle arc = arcRadiusAndCenter(a, b);
            // Clockwise arcs grow, counter-clockwise ones shrink by a positive offset.
            const double k = a.bulge < 0.0 ? offset : -offset;
            Vector2 toStart = a.pos() - arc.center;
            normalize(toStart);
            Vector2 toEnd = b.pos() - arc.center;
            normalize(toEnd);
            seg.arcCollapsed = arc.radius + k < realThreshold;
            seg.startVertex = PlineVertex(a.pos() + k * toStart, seg.arcCollapsed ? 0.0 : a.bulge);
            seg.endVertex = PlineVertex(b.pos() + k * toEnd, b.bulge);
        }
        result.push_back(seg);
    };
    for (std::size_t i = 0; i + 1 < n; ++i)
        visit(pline[i], pline[i + 1]);
    if (pline.isPolylineClosed())
        visit(pline[n - 1], pline[0]);
    return result;
}

void lineToLineJoin(const PlineOffsetSegment &s1, const PlineOffsetSegment &s2, bool ccw,
                    Polyline &result)
{
    if (s1.arcCollapsed || s2.arcCollapsed) {
        connectUsingArc(s1, s2, ccw, result, true);
        return;
    }
    const LineLineIntrResult r = intrLineSeg2LineSeg2(s1.startVertex.pos(), s1.endVertex.pos(),
                                                      s2.startVertex.pos(), s2.endVertex.pos());
    switch (r.intrType) {
    case LineLineIntrType::Crossing:
        addVertex(result, r.point, 0.0);
        return;
    case LineLineIntrType::Overlap:
        addVertex(result, s1.endVertex.pos(), 0.0);
        return;
    case LineLineIntrType::ExtendedCrossing:
        // The lines would meet beyond s1's end, outside s2: around the corner.
        if (r.t0 > 1.0 && (r.t1 < 0.0 || r.t1 > 1.0)) {
            connectUsingArc(s1, s2, ccw, result, true);
            return;
        }
        break;
    case LineLineIntrType::Disjoint:
        break;
    }
    addVertex(result, s1.endVertex.pos(), 0.0);
    addVertex(result, s2.startVertex);
}

void lineToArcJoin(const PlineOffsetSegment &s1, const PlineOffsetSegment &s2, bool ccw,
                   Polyline &result)
{
    const ArcCircle arc = arcRadiusAndCenter(s2.startVertex, s2.endVertex);
    const Vector2 a = s1.startVertex.pos();
    const Vector2 b = s1.endVertex.pos();
    const LineCircleIntrResult r = intrLineSeg2Circle2(a, b, arc.radius, arc.center);
    const auto trim = [&](double t, Vector2 p) {
        const bool onSeg = t >= 0.0 && t <= 1.0;
        const bool onArc = pointWithinArcSweepAngle(arc.center, s2.startVertex.pos(),
                                                    s2.endVertex.pos(), s2.startVertex.bulge, p);
        if (onSeg && onArc) {
            addTrimmedArcStart(s2, arc.center, p, result);
        } else if ((t > 1.0 && !onArc) || s1.arcCollapsed) {
            connectUsingArc(s1, s2, ccw, result, false);
        } else {
            addVertex(result, b, 0.0);
            addVertex(result, s2.startVertex);
        }
    };
    if (r.numIntersects == 0) {
        connectUsingArc(s1, s2, ccw, result, false);
    } else if (r.numIntersects == 1) {
        trim(r.t0, pointFromParametric(a, b, r.t0));
    } else {
        const Vector2 p0 = pointFromParametric(a, b, r.t0);
        const Vector2 p1 = pointFromParametric(a, b, r.t1);
        if (distSquared(p0, s1.origEndPos) < distSquared(p1, s1.origEndPos))
            trim(r.t0, p0);
        else
            trim(r.t1, p1);
    }
}

void arcToLineJoin(const PlineOffsetSegment &s1, const PlineOffsetSegment &s2, bool ccw,
                   Polyline &result)
{
    const ArcCircle arc = arcRadiusAndCenter(s1.startVertex, s1.endVertex);
    const Vector2 a = s2.startVertex.pos();
    const Vector2 b = s2.endVertex.pos();
    const LineCircleIntrResult r = intrLineSeg2Circle2(a, b, arc.radius, arc.center);
    const auto trim = [&](double t, Vector2 p) {
        if (t >= 0.0 && t <= 1.0 &&
            pointWithinArcSweepAngle(arc.center, s1.startVertex.pos(), s1.endVertex.pos(),
                                     s1.startVertex.bulge, p)) {
            trimArcEndingAt(s1, arc.center, p, result);
            addVertex(result, p, 0.0);
        } else {
            connectUsingArc(s1, s2, ccw, result, false);
        }
    };
    if (r.numIntersects == 0) {
        connectUsingArc(s1, s2, ccw, result, false);
    } else if (r.numIntersects == 1) {
        trim(r.t0, pointFromParametric(a, b, r.t0));
    } else {
        const Vector2 reference = s2.arcCollapsed ? a : s1.origEndPos;
        const Vector2 p0 = pointFromParametric(a, b, r.t0);
        const Vector2 p1 = pointFromParametric(a, b, r.t1);
        if (distSquared(p0, reference) < distSquared(p1, reference))
            trim(r.t0, p0);
        else
            trim(r.t1, p1);
    }
}

void arcToArcJoin(const PlineOffsetSegment &s1, const PlineOffsetSegment &s2, bool ccw,
                  Polyline &result)
{
    const ArcCircle arc1 = arcRadiusAndCenter(s1.startVertex, s1.endVertex);
    const ArcCircle arc2 = arcRadiusAndCenter(s2.startVertex, s2.endVertex);
    const CircleCircleIntrResult r =
        intrCircle2Circle2(arc1.radius, arc1.center, arc2.radius, arc2.center);
    Vector2 p;
    switch (r.intrType) {
    case CircleCircleIntrType::Disjoint:
        connectUsingArc(s1, s2, ccw, result, false);
        return;
    case CircleCircleIntrType::SameCircle:
        addVertex(result, s2.startVertex);
        return;
    case CircleCircleIntrType::Tangent:
        p = r.point1;
        break;
    case CircleCircleIntrType::TwoPoints:
        p = distSquared(r.point1, s1.origEndPos) < distSquared(r.point2, s1.origEndPos) ? r.point1
                                                                                        : r.point2;
        break;
    }
    if (pointWithinArcSweepAngle(arc1.center, s1.startVertex.pos(), s1.endVertex.pos(),
                                 s1.startVertex.bulge, p) &&
        pointWithinArcSweepAngle(arc2.center, s2.startVertex.pos(), s2.endVertex.pos(),
                                 s2.startVertex.bulge, p)) {
        trimArcEndingAt(s1, arc1.center, p, result);
        addTrimmedArcStart(s2, arc2.center, p, result);
    } else {
        connectUsingArc(s1, s2, ccw, result, false);
    }
}

Polyline createRawOffsetPline(const Polyline &pline, double offset)
{
    Polyline result;
    if (pline.size() < 2)
        return result;
    const std::vector<PlineOffsetSegment> segs = createUntrimmedOffsetSegments(pline, offset);
    if (segs.empty() || (segs.size() == 1 && segs[0].arcCollapsed))
        return result;
    result.vertexes().reserve(pline.size());
    result.closed = pline.isPolylineClosed() ? 1 : 0;
    result.addVertex(segs[0].startVertex);
    const bool ccw = offset < 0.0;
    bool firstReplaced = false;
    for (std::size_t i = 1; i < segs.size(); ++i) {
        joinSegments(segs[i - 1], segs[i], ccw, result);
        if (i == 1)
            firstReplaced = result.size() == 1;
    }

    if (pline.isPolylineClosed() && result.size() > 1) {
        // The closing join, into a polyline of its own that starts with the result's last
        // vertex.
        Polyline closing;
        closing.addVertex(result.lastVertex());
        joinSegments(segs.back(), segs[0], ccw, closing);
        result.lastVertex() = closing[0];
        for (std::size_t i = 1; i < closing.size(); ++i)
            result.addVertex(closing[i]);
        result.vertexes().pop_back();

        // The first vertex moves to where the closing join ended.
        if (!firstReplaced) {
            const Vector2 p = closing.lastVertex().pos();
            PlineVertex &first = result[0];
            if (first.bulgeIsZero()) {
                first.x = p.x;
                first.y = p.y;
            } else if (result.size() > 1) {
                const Vector2 c = arcRadiusAndCenter(first, result[1]).center;
                const double theta = utils::deltaAngle(angle(c, p), angle(c, result[1].pos()));
                first.x = p.x;
                first.y = p.y;
                if (!((theta < 0.0 && first.bulge > 0.0) || (theta > 0.0 && first.bulge < 0.0)))
                    first.bulge = std::tan(theta / 4.0);
            }
        }
        if (result.size() > 1 && coincident(result[0].pos(), result[1].pos(), geomPrecision))
            result.vertexes().erase(result.vertexes().begin());
    } else {
        addVertex(result, segs.back().endVertex);
    }
    if (result.size() == 1)
        result.vertexes().clear();
    return result;
}

// --- slicing -----------------------------------------------------------------------------

namespace
{

std::vector<PlineIntersect> withSmallerIndexFirst(const std::vector<PlineIntersect> &intersects)
{
    std::vector<PlineIntersect> list = intersects;
    for (PlineIntersect &x : list)
        if (x.segIndex2 < x.segIndex1)
            std::swap(x.segIndex1, x.segIndex2);
    return list;
}

} // namespace

std::vector<PlineIntersect> orderedIntersects(const std::vector<PlineIntersect> &intersects,
                                              const Polyline &pline)
{
    std::vector<PlineIntersect> list = withSmallerIndexFirst(intersects);
    std::stable_sort(list.begin(), list.end(),
                     [&](const PlineIntersect &a, const PlineIntersect &b) {
                         if (a.segIndex1 != b.segIndex1)
                             return a.segIndex1 < b.segIndex1;
                         const Vector2 start = pline[a.segIndex1].pos();
                         return distSquared(a.point, start) < distSquared(b.point, start);
                     });
    return list;
}

std::vector<PlineIntersect> orderedIntersectsByPasses(const std::vector<PlineIntersect> &intersects,
                                                      const Polyline &pline)
{
    std::vector<PlineIntersect> list = withSmallerIndexFirst(intersects);
    const std::size_t n = list.size();
    for (std::size_t pass = 0; pass + 1 < n; ++pass)
        for (std::size_t i = 0; i + 1 < n - pass; ++i)
            if (list[i + 1].segIndex1 < list[i].segIndex1)
                std::swap(list[i], list[i + 1]);
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (list[i].segIndex1 != list[i + 1].segIndex1)
                continue;
            const Vector2 start = pline[list[i].segIndex1].pos();
            if (distSquared(list[i].point, start) > distSquared(list[i + 1].point, start)) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
        }
    }
    return list;
}

void next_si2(std::uint32_t cur, std::uint32_t &si, std::uint32_t &next,
              const std::vector<PlineIntersect> &list)
{
    ++si;
    while (si < list.size() && list[si].segIndex1 < cur)
        ++si;
    next = si < list.size() ? std::uint32_t(list[si].segIndex1) : NoNextIntersect;
}

void next_si(std::uint32_t cur, std::uint32_t &si, std::uint32_t &next,
             const std::vector<PlineIntersect> &list)
{
    ++si;
    while (si < list.size() && list[si].segIndex1 < cur)
        ++si;
    if (si < list.size())
        next = std::uint32_t(list[si].segIndex1);
    else if (!list.empty())
        next = std::uint32_t(list[0].segIndex1);
}

OpenPolylineSlice makeSlice(std::uint32_t a, std::uint32_t k,
                            const std::vector<PlineIntersect> &list, const Polyline &pline,
                            bool fromIntersect)
{
    OpenPolylineSlice slice;
    std::vector<PlineVertex> &out = slice.pline.vertexes();
    const std::uint32_t n = std::uint32_t(pline.size());
    if (n == 0 || k >= list.size())
        return slice;
    const auto split = [&](std::uint32_t i, Vector2 p) {
        return splitAtPoint(pline[i], pline[(i + 1) % n], p);
    };
    std::uint32_t si = k;
    std::uint32_t next = std::uint32_t(list[k].segIndex1);
    std::uint32_t e;
    bool cont;
    std::uint32_t endSeg;
    if (fromIntersect) {
        endSeg = std::uint32_t(list[k].segIndex2);
        out.push_back(split(a, list[k].point).tail);
        next_si2(a, si, next, list);
        cont = next == a;
        e = cont ? a : (a + 1) % n;
    } else {
        endSeg = NoEndSegment;
        out.push_back(pline[a]);
        cont = false;
        e = next == a ? a : (a + 1) % n;
    }
    const auto finish = [&]() {
        const std::uint32_t o = std::uint32_t(list[k].segIndex2);
        out.push_back(split(o, list[k].point).head);
    };
    for (;;) {
        if (e != next) {
            if (e >= endSeg) {
                finish();
                return slice;
            }
            out.push_back(pline[e]);
            e = (e + 1) % n;
            if (e == a)
                return slice;
            cont = false;
            continue;
        }
        if (fromIntersect && e >= endSeg) {
            finish();
            return slice;
        }
        // Up to the crossing on segment e, then across to the segment it crosses.
        const Vector2 q = list[si].point;
        if (cont)
            out.back() = splitAtPoint(out.back(), pline[(e + 1) % n], q).head;
        else
            out.push_back(split(e, q).head);
        const std::uint32_t e2 = std::uint32_t(list[si].segIndex2);
        out.push_back(split(e2, q).tail);
        next_si2(e2, si, next, list);
        // The walk goes on along e2 from q: crossings on e2 at or before q lie behind it (they
        // are ordered from the segment's start, and q may lie beyond the first of them).
        const Vector2 e2Start = pline[e2].pos();
        while (next == e2 && distSquared(list[si].point, e2Start) <= distSquared(q, e2Start))
            next_si2(e2, si, next, list);
        if (fromIntersect && e2 == endSeg && e2 != a) {
            // Across onto the segment the slice began by crossing: the last arc ends where the
            // slice starts, not at the segment's end.
            const Vector2 start = pline[e2].pos();
            if (distSquared(q, start) < distSquared(list[k].point, start))
                out.back() = splitAtPoint(out.back(), pline[(e2 + 1) % n], list[k].point).head;
            return slice;
        }
        if (e2 == a || (fromIntersect && e2 >= endSeg))
            return slice;
        if (next == e2) {
            e = e2;
            cont = true;
        } else {
            e = (e2 + 1) % n;
            if (e == a)
                return slice;
            cont = false;
        }
    }
}

double sliceSegmentDistance(const PlineVertex &v1, const PlineVertex &v2, Vector2 p)
{
    PlineVertex start = v1;
    if (std::fabs(start.bulge) < 1e-4)
        start.bulge = 0.0;
    return std::sqrt(distSquared(closestPointOnSeg(start, v2, p), p));
}

namespace
{

// The fraction of the offset a slice of `count` vertexes must keep from the input at least.
double sliceFactor(std::size_t count)
{
    if (count > 64)
        return 0.85;
    if (count >= 33)
        return 0.9;
    if (count >= 9)
        return 0.95;
    return 0.999;
}

// How much nearer than the offset a slice point may lie: 1e-4, or near 3·10^7 10^-11 of the
// coordinates, what the joins and crossings computed there keep of the digits.
double sliceTolerance(Vector2 p)
{
    return std::max(1e-4, 1e-11 * std::max(std::fabs(p.x), std::fabs(p.y)));
}

// The extent of a slice as a loop, arcs included: the larger side of its bounding box. Where
// its vertexes alone span a hundred times the largest slice tolerance of its points, that
// bound decides nothing and the span of the vertexes serves.
double sliceExtent(const Polyline &slice)
{
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    double far = 0.0;
    for (const PlineVertex &v : slice.vertexes()) {
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
        far = std::max({far, std::fabs(v.x), std::fabs(v.y)});
    }
    const double span = std::max(maxX - minX, maxY - minY);
    // Arcs reach at most as far as their vertexes again from them (|bulge| ≤ 1).
    if (1e-2 * span >= sliceTolerance(Vector2(far + span, 0.0)))
        return span;
    Polyline loop = slice;
    loop.closed = 1;
    const BoundingBox box = getExtents(loop);
    return std::max(box.maxX - box.minX, box.maxY - box.minY);
}

// How much nearer than the offset a point of a slice `extent` across may lie: the slice
// tolerance, but no more than a hundredth of the slice's own extent. Where three or more offset
// segments nearly meet, the raw offset winds round a sliver a few 1e-5 across whose points all
// lie up to a few tenths of its extent inside the offset; under the plain tolerance the whole
// sliver would pass and be kept as a loop of its own. The points of a true loop lie at the
// offset but for rounding, far less than a hundredth of any loop's extent.
double sliceTolerance(Vector2 p, double extent)
{
    return std::min(sliceTolerance(p), 1e-2 * extent);
}

} // namespace

bool check_slice(const OpenPolylineSlice &slice, const Polyline &pline, double offset,
                 const StaticSpatialIndex &spatialIndex, std::vector<std::size_t> &stack)
{
    const std::size_t count = slice.pline.size();
    if (count <= 2)
        return false;
    // Kept when no slice vertex lies nearer than the larger of 0.9 and the factor times the
    // offset (with the offset's sign: nothing is nearer than a threshold of 0 or less).
    const double threshold = std::max(0.9 * offset, sliceFactor(count) * offset);
    if (threshold <= 0.0 || pline.size() == 0)
        return true;
    const std::size_t n = pline.size();
    bool keep = true;
    for (const PlineVertex &v : slice.pline.vertexes()) {
        const Vector2 p = v.pos();
        spatialIndex.visitQuery(
            p.x - threshold, p.y - threshold, p.x + threshold, p.y + threshold,
            [&](std::size_t i) {
                keep = sliceSegmentDistance(pline[i], pline[(i + 1) % n], p) >= threshold;
                return keep;
            },
            stack);
        if (!keep)
            return false;
    }
    // The fractions let a loop come closer than the offset: across a neck of the input a
    // little narrower than two offsets, or with a segment between vertexes that pass. Every
    // vertex and segment midpoint must also lie the offset (less the slice tolerance) from the
    // input.
    const double extent = sliceExtent(slice.pline);
    for (std::size_t i = 0; i < count; ++i) {
        const PlineVertex &v = slice.pline[i];
        const Vector2 mid = segMidpoint(v, slice.pline[(i + 1) % count]);
        if (!pointValidForOffset(pline, offset, spatialIndex, v.pos(), stack,
                                 sliceTolerance(v.pos(), extent)) ||
            !pointValidForOffset(pline, offset, spatialIndex, mid, stack,
                                 sliceTolerance(mid, extent)))
            return false;
    }
    return true;
}

bool check_slice(const OpenPolylineSlice &slice, const Polyline &pline, double offset)
{
    if (slice.pline.size() <= 2)
        return false;
    if (pline.size() < 2)
        return check_slice_allPairs(slice, pline, offset);
    const StaticSpatialIndex index = createApproxSpatialIndex(pline);
    std::vector<std::size_t> stack;
    return check_slice(slice, pline, offset, index, stack);
}

bool check_slice_allPairs(const OpenPolylineSlice &slice, const Polyline &pline, double offset)
{
    const std::size_t count = slice.pline.size();
    if (count <= 2)
        return false;
    double minDist = 1e100;
    const double limit = 0.9 * offset;
    const std::size_t n = pline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PlineVertex &v1 = pline[i];
        const PlineVertex &v2 = pline[(i + 1) % n];
        for (const PlineVertex &v : slice.pline.vertexes()) {
            const double d = sliceSegmentDistance(v1, v2, v.pos());
            if (d < minDist) {
                if (d < limit)
                    return false;
                minDist = d;
            }
        }
    }
    if (!(sliceFactor(count) * offset <= minDist))
        return false;
    if (offset <= 0.0)
        return true;
    // Every vertex and segment midpoint the offset (less the slice tolerance) from every input
    // segment.
    const double extent = sliceExtent(slice.pline);
    for (std::size_t k = 0; k < count; ++k) {
        const PlineVertex &v = slice.pline[k];
        const Vector2 points[2] = {v.pos(), segMidpoint(v, slice.pline[(k + 1) % count])};
        for (const Vector2 &p : points) {
            const double r = offset - sliceTolerance(p, extent);
            if (r <= 0.0)
                continue;
            for (std::size_t i = 0; i < n; ++i) {
                const Vector2 c = closestPointOnSeg(pline[i], pline[(i + 1) % n], p);
                if (!(r * r < distSquared(c, p)))
                    return false;
            }
        }
    }
    return true;
}

bool pointValidForOffset(const Polyline &pline, double offset,
                         const StaticSpatialIndex &spatialIndex, Vector2 p,
                         std::vector<std::size_t> &stack, double tolerance)
{
    const double r = std::fabs(offset) - tolerance;
    const double r2 = r * r;
    const std::size_t n = pline.size();
    bool valid = true;
    spatialIndex.visitQuery(
        p.x - r, p.y - r, p.x + r, p.y + r,
        [&](std::size_t i) {
            const Vector2 c = closestPointOnSeg(pline[i], pline[(i + 1) % n], p);
            valid = r2 < distSquared(c, p);
            return valid;
        },
        stack);
    return valid;
}

std::vector<OpenPolylineSlice> slicesFromRawOffsetK(const Polyline &originalPline,
                                                    const Polyline &rawOffsetPline, double offset)
{
    std::vector<OpenPolylineSlice> result;
    if (rawOffsetPline.size() < 2 || originalPline.size() < 2)
        return result;
    const StaticSpatialIndex originalIndex = createApproxSpatialIndex(originalPline);
    const StaticSpatialIndex rawIndex = createApproxSpatialIndex(rawOffsetPline);
    std::vector<PlineIntersect> intersects;
    allSelfIntersects(rawOffsetPline, intersects, rawIndex);
    std::vector<std::size_t> stack;
    stack.reserve(8);

    if (intersects.empty()) {
        // One loop: kept when its first vertex lies far enough from the input.
        if (pointValidForOffset(originalPline, offset, originalIndex, rawOffsetPline[0].pos(),
                                stack, 1e-4)) {
            OpenPolylineSlice slice;
            slice.pline.vertexes() = rawOffsetPline.vertexes();
            result.push_back(std::move(slice));
        }
        return result;
    }

    const std::vector<PlineIntersect> list = orderedIntersects(intersects, rawOffsetPline);
    OpenPolylineSlice first = makeSlice(0, 0, list, rawOffsetPline, false);
    if (check_slice(first, originalPline, offset, originalIndex, stack))
        result.push_back(std::move(first));
    for (std::uint32_t i = 0; i < list.size(); ++i) {
        OpenPolylineSlice slice =
            makeSlice(std::uint32_t(list[i].segIndex1), i, list, rawOffsetPline, true);
        if (check_slice(slice, originalPline, offset, originalIndex, stack))
            result.push_back(std::move(slice));
    }
    return result;
}

std::vector<Polyline> stitchOffsetSlicesTogetherK(std::vector<OpenPolylineSlice> &slices)
{
    std::vector<Polyline> result;
    result.reserve(slices.size());
    for (const OpenPolylineSlice &slice : slices)
        result.push_back(slice.pline);
    return result;
}

Polyline removeIntersects(const Polyline &pline, const std::vector<PlineIntersect> &intersections)
{
    std::vector<OpenPolylineSlice> slices;
    slices.reserve(8);
    const std::vector<PlineIntersect> list = orderedIntersects(intersections, pline);
    if (list.empty() || pline.size() == 0) {
        Polyline whole = pline;
        whole.closed = 0;
        if (whole.size() > 0)
            whole.addVertex(whole[0].x, whole[0].y, 0.0);
        return whole;
    }
    OpenPolylineSlice first = makeSlice(0, 0, list, pline, false);
    if (check_slice(first, pline, 0.0))
        slices.push_back(std::move(first));
    for (std::uint32_t i = 0; i < list.size(); ++i) {
        OpenPolylineSlice slice = makeSlice(std::uint32_t(list[i].segIndex1), i, list, pline, true);
        if (check_slice(slice, pline, 0.0))
            slices.push_back(std::move(slice));
    }
    if (slices.size() <= 1)
        qCDebug(lcCavc) << "ERROR::THERE are intersections, but only 1 slice??";
    if (slices.empty())
        return Polyline(); // nothing of the outline is a loop
    std::size_t best = 0;
    for (std::size_t i = 1; i < slices.size(); ++i)
        if (slices[i].pline.size() > slices[best].pline.size())
            best = i;
    Polyline result;
    result.closed = slices[best].pline.closed;
    result.vertexes() = slices[best].pline.vertexes();
    return result;
}

void cleanDuplicatedVertices(Polyline &pline)
{
    std::vector<PlineVertex> &v = pline.vertexes();
    std::size_t i = 0;
    while (i < v.size()) {
        const std::size_t j = (i + 1) % v.size();
        if (j != 0 && std::fabs(v[i].x - v[j].x) < 1e-6 && std::fabs(v[i].y - v[j].y) < 1e-6)
            v.erase(v.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

int is_self_intersection(const std::vector<PlineIntersect> &list, std::size_t index, Vector2 &point,
                         int &count)
{
    count = 0;
    for (const PlineIntersect &x : list) {
        if (x.segIndex1 == index) {
            if (count == 0)
                point = x.point;
            ++count;
        }
        if (x.segIndex2 == index) {
            if (count == 0)
                point = x.point;
            ++count;
        }
    }
    return count;
}

bool self_intersection_n(const std::vector<PlineIntersect> &list, std::size_t index, Vector2 &point,
                         int n)
{
    int seen = 0;
    for (const PlineIntersect &x : list) {
        for (const std::size_t seg : {x.segIndex1, x.segIndex2}) {
            if (seg != index)
                continue;
            if (seen == n) {
                point = x.point;
                return true;
            }
            ++seen;
        }
    }
    return false;
}

void printPline(const Polyline &pline)
{
    qCDebug(lcCavc).noquote() << "PRINT==PLINE::" << pline.size()
                              << (pline.isPolylineClosed() ? "true" : "false");
    for (std::size_t i = 0; i < pline.size(); ++i)
        qCDebug(lcCavc).noquote() << "(" << i << ")  (" << pline[i].x << pline[i].y << "/"
                                  << pline[i].bulge << ")";
}

void printSlice(const OpenPolylineSlice &) {}

namespace
{

// A tangent join (a connection arc meeting the next segment) may be taken for a crossing where
// the computed touching point misses the shared vertex by more than the merge distance: a
// tangent crossing keeps about half the digits, and far from the origin fewer still (seeded
// inputs near 3·10^7 miss by up to 4·10^-7 of their size). The loop cut off there is a point, a
// pierce and no cut. A loop is one when it fits, arcs included, in a square of the merge
// distance grown to 10^-6 of the input's size and to 10^-11 of the coordinates (their rounding
// far from the origin): at the CAM scale a loop a few µm across on a part of metres.
bool isPointLoop(const Polyline &slice, double inputSize)
{
    if (slice.size() == 0)
        return true;
    const double coordinates = std::max(std::fabs(slice[0].x), std::fabs(slice[0].y));
    const double eps = std::max({geomPrecision, 1e-6 * inputSize, 1e-11 * coordinates});
    for (const PlineVertex &v : slice.vertexes())
        if (!coincident(v.pos(), slice[0].pos(), eps))
            return false;
    // The vertexes coincide; the arcs between them, the closing one included, may not.
    Polyline loop = slice;
    loop.closed = 1;
    const BoundingBox box = getExtents(loop);
    return box.maxX - box.minX <= eps && box.maxY - box.minY <= eps;
}

void dropPointLoops(std::vector<OpenPolylineSlice> &slices, const Polyline &input)
{
    if (slices.empty())
        return;
    const BoundingBox box = getExtents(input);
    const double inputSize = std::max(box.maxX - box.minX, box.maxY - box.minY);
    slices.erase(std::remove_if(slices.begin(), slices.end(),
                                [inputSize](const OpenPolylineSlice &s) {
                                    return isPointLoop(s.pline, inputSize);
                                }),
                 slices.end());
}

} // namespace

} // namespace internal

std::vector<Polyline> parallelOffset(const Polyline &pline, double offset)
{
    using namespace internal;
    if (pline.size() < 2)
        return {};
    const StaticSpatialIndex index = createApproxSpatialIndex(pline);
    std::vector<PlineIntersect> selfIntersects;
    allSelfIntersects(pline, selfIntersects, index);

    Polyline work;
    const Polyline *input = &pline;
    if (selfIntersects.empty()) {
        if (!pline.isPolylineClosed()) {
            qCDebug(lcCavc) << "parallelOffset: an open polyline is not offset";
            return {};
        }
    } else {
        work = removeIntersects(pline, selfIntersects);
        if (work.size() == 0) {
            qCDebug(lcCavc) << "parallelOffset: no loop of the self-crossing polyline is kept";
            return {};
        }
        cleanDuplicatedVertices(work);
        work.closed = 1;
        const PlineVertex &firstVertex = work[0];
        const PlineVertex &lastVertex = work.lastVertex();
        if (work.size() > 1 &&
            std::fabs(firstVertex.y - lastVertex.y) + std::fabs(firstVertex.x - lastVertex.x) <
                1e-5)
            work.vertexes().pop_back();
        input = &work;
    }
    Polyline raw = createRawOffsetPline(*input, offset);
    std::vector<OpenPolylineSlice> slices = slicesFromRawOffsetK(*input, raw, offset);
    dropPointLoops(slices, *input);
    if (slices.empty()) {
        invertDirection(raw);
        slices = slicesFromRawOffsetK(*input, raw, offset);
        dropPointLoops(slices, *input);
        // Loops cut from the reversed raw offset run the input's way round again.
        for (OpenPolylineSlice &slice : slices)
            invertDirection(slice.pline);
    }
    return stitchOffsetSlicesTogetherK(slices);
}

} // namespace cavc

// --- general offset slicing --------------------------------------------------------------

namespace cavc
{
namespace internal
{

namespace
{

// An internal check that failed: the state cannot arise within the callers' preconditions, so
// it is a fault of the engine. The caller ends its walk with nothing appended.
void offsetSlicingCheckFailed(const char *file, int line, const char *text)
{
    qCWarning(lcCavc).noquote() << QStringLiteral("%1:%2: %3")
                                       .arg(QString::fromUtf8(file))
                                       .arg(line)
                                       .arg(QString::fromUtf8(text));
}

constexpr const char *LoopCheckText = "Bug detected, should never loop this many times!";

// The tolerance of every point test: a point passes farther than |offset| − 1e-4 from the input.
constexpr double SlicePointTolerance = 1e-4;
// A closed walk slice of slicesFromRawOffset shorter than this is dropped.
constexpr double MinClosedWalkLength = 0.01;

// Cut points per raw offset segment.
using CutPoints = std::vector<Vector2>;

// The working data of one slicing call: the input's index for the point and crossing tests and
// the one query stack every spatial query of the call reuses.
class SliceTests
{
public:
    SliceTests(const Polyline &original, double offset)
        : m_original(original), m_offset(offset), m_index(createApproxSpatialIndex(original))
    {
        m_stack.reserve(8);
    }

    std::vector<std::size_t> &stack() { return m_stack; }

    // Farther than |offset| − 1e-4 from every input segment.
    bool pointValid(Vector2 q)
    {
        return pointValidForOffset(m_original, m_offset, m_index, q, m_stack, SlicePointTolerance);
    }

    // The segment a → b (shaped by a's bulge) touches or crosses an input segment.
    bool crossesInput(const PlineVertex &a, const PlineVertex &b)
    {
        const BoundingBox box = createFastApproxBoundingBox(a, b);
        const std::size_t n = m_original.size();
        bool crosses = false;
        m_index.visitQuery(
            box.minX, box.minY, box.maxX, box.maxY,
            [&](std::size_t i) {
                const PlineVertex &u1 = m_original[i];
                const PlineVertex &u2 = m_original[i + 1 == n ? 0 : i + 1];
                crosses = intrPlineSegs(a, b, u1, u2).intrType != SegPairIntrType::Disjoint;
                return !crosses;
            },
            m_stack);
        return crosses;
    }

private:
    const Polyline &m_original;
    double m_offset;
    StaticSpatialIndex m_index;
    std::vector<std::size_t> m_stack;
};

void addSliceVertex(Polyline &slice, const PlineVertex &v)
{
    addOrReplaceIfSamePos(slice, v, geomPrecision);
}

// Nearest to the segment's start vertex first; equal distances keep their order.
void sortCutPoints(CutPoints &points, Vector2 segmentStart)
{
    std::stable_sort(points.begin(), points.end(), [segmentStart](Vector2 a, Vector2 b) {
        return distSquared(a, segmentStart) < distSquared(b, segmentStart);
    });
}

OpenPolylineSlice makeOpenSlice(std::size_t startIndex)
{
    OpenPolylineSlice slice;
    slice.startIndex = startIndex;
    slice.pline.closed = 0;
    return slice;
}

// The slicing of one raw offset with its cut-point lookup (a hash map or an ordered map).
template <typename Lookup> class RawOffsetSlicer
{
public:
    RawOffsetSlicer(const Polyline &raw, const Lookup &lookup, SliceTests &tests,
                    std::vector<OpenPolylineSlice> &result)
        : m_raw(raw), m_lookup(lookup), m_tests(tests), m_result(result)
    {
    }

    std::size_t next(std::size_t i) const { return i + 1 == m_raw.size() ? 0 : i + 1; }

    // The pieces between consecutive cut points of segment k.
    void interiorPieces(std::size_t k, const CutPoints &points)
    {
        if (points.size() < 2)
            return;
        const PlineVertex &segEnd = m_raw[next(k)];
        PlineVertex cur = splitAtPoint(m_raw[k], segEnd, points[0]).tail;
        for (std::size_t j = 1; j < points.size(); ++j) {
            const SegSplit s = splitAtPoint(cur, segEnd, points[j]);
            cur = s.tail;
            if (coincident(s.head.pos(), s.tail.pos(), geomPrecision))
                continue;
            if (!m_tests.pointValid(s.head.pos()) || !m_tests.pointValid(s.tail.pos()) ||
                !m_tests.pointValid(segMidpoint(s.head, s.tail)) ||
                m_tests.crossesInput(s.head, s.tail))
                continue;
            OpenPolylineSlice slice = makeOpenSlice(k);
            slice.pline.addVertex(s.head);
            slice.pline.addVertex(s.tail);
            m_result.push_back(std::move(slice));
        }
    }

    // The slice from the farthest cut point of segment k along the raw offset to the next cut
    // point. openEnd: the raw offset of an open input, where a walk also ends at its last
    // vertex. dropShortClosed: a slice back at its start and shorter than 0.01 is dropped.
    void walk(std::size_t k, const CutPoints &points, bool openEnd, bool dropShortClosed)
    {
        const std::size_t n = m_raw.size();
        const Vector2 q = points.back();
        if (!m_tests.pointValid(q))
            return;
        OpenPolylineSlice slice = makeOpenSlice(k);
        slice.pline.addVertex(splitAtPoint(m_raw[k], m_raw[next(k)], q).tail);
        std::size_t i = next(k);
        for (std::size_t steps = 0;;) {
            const PlineVertex &v = m_raw[i];
            if (!m_tests.pointValid(v.pos()) || m_tests.crossesInput(slice.pline.lastVertex(), v))
                return;
            addSliceVertex(slice.pline, v);
            const auto found = m_lookup.find(i);
            if (found != m_lookup.end()) {
                const Vector2 p = found->second.front();
                if (!m_tests.pointValid(p))
                    return;
                const SegSplit s = splitAtPoint(slice.pline.lastVertex(), m_raw[next(i)], p);
                const PlineVertex e(p, 0.0);
                if (!m_tests.pointValid(segMidpoint(s.head, e)))
                    return;
                slice.pline.lastVertex() = s.head;
                addSliceVertex(slice.pline, e);
                if (slice.pline.size() < 2)
                    return;
                if (dropShortClosed &&
                    coincident(slice.pline[0].pos(), slice.pline.lastVertex().pos(),
                               realThreshold) &&
                    getPathLength(slice.pline) < MinClosedWalkLength)
                    return;
                m_result.push_back(std::move(slice));
                return;
            }
            if (openEnd && i == n - 1) {
                if (slice.pline.size() >= 2)
                    m_result.push_back(std::move(slice));
                return;
            }
            i = next(i);
            if (++steps > n) {
                offsetSlicingCheckFailed(__FILE__, __LINE__, LoopCheckText);
                return;
            }
        }
    }

    // The slice from the start of an open input's raw offset to its first cut point.
    void leadingSlice()
    {
        const std::size_t n = m_raw.size();
        OpenPolylineSlice slice = makeOpenSlice(0);
        for (std::size_t i = 0;; ++i) {
            // Every key is a segment index, below n − 1 for an open raw offset.
            if (i + 1 >= n) {
                offsetSlicingCheckFailed(__FILE__, __LINE__, LoopCheckText);
                return;
            }
            const auto found = m_lookup.find(i);
            if (found != m_lookup.end()) {
                const Vector2 p = found->second.front();
                if (!m_tests.pointValid(p))
                    return;
                const SegSplit s = splitAtPoint(m_raw[i], m_raw[i + 1], p);
                const PlineVertex e(p, 0.0);
                if (!m_tests.pointValid(segMidpoint(s.head, e)) || m_tests.crossesInput(s.head, e))
                    return;
                addSliceVertex(slice.pline, s.head);
                addSliceVertex(slice.pline, e);
                m_result.push_back(std::move(slice));
                return;
            }
            const PlineVertex &v = m_raw[i];
            if (!m_tests.pointValid(v.pos()))
                return;
            if (i > 0 && m_tests.crossesInput(slice.pline.lastVertex(), v))
                return;
            addSliceVertex(slice.pline, v);
        }
    }

private:
    const Polyline &m_raw;
    const Lookup &m_lookup;
    SliceTests &m_tests;
    std::vector<OpenPolylineSlice> &m_result;
};

// No cut point at all: the whole raw offset, run once around for a closed input, when its
// first vertex passes the point test.
void wholeRawOffsetSlice(const Polyline &raw, bool closedInput, SliceTests &tests,
                         std::vector<OpenPolylineSlice> &result)
{
    if (!tests.pointValid(raw[0].pos()))
        return;
    OpenPolylineSlice slice = makeOpenSlice(WholeRawOffsetSlice);
    slice.pline.vertexes() = raw.vertexes();
    if (closedInput)
        addSliceVertex(slice.pline, PlineVertex(raw[0].pos(), 0.0));
    result.push_back(std::move(slice));
}

// A chain back at its start becomes a closed polyline without the repeated vertex.
void closeIfEndsMeet(Polyline &chain, double eps)
{
    if (chain.size() >= 2 && coincident(chain[0].pos(), chain.lastVertex().pos(), eps)) {
        chain.vertexes().pop_back();
        chain.closed = 1;
    }
}

} // namespace

void offsetCircleIntersectsWithPline(const Polyline &pline, double offset, Vector2 circleCenter,
                                     const StaticSpatialIndex &plineIndex,
                                     std::vector<OffsetCircleHit> &output)
{
    std::vector<std::size_t> stack;
    stack.reserve(8);
    offsetCircleIntersectsWithPline(pline, offset, circleCenter, plineIndex, output, stack);
}

void offsetCircleIntersectsWithPline(const Polyline &pline, double offset, Vector2 circleCenter,
                                     const StaticSpatialIndex &plineIndex,
                                     std::vector<OffsetCircleHit> &output,
                                     std::vector<std::size_t> &stack)
{
    const double r = std::fabs(offset);
    const Vector2 c = circleCenter;
    std::vector<std::size_t> segments;
    plineIndex.query(c.x - r, c.y - r, c.x + r, c.y + r, segments, stack);
    for (const std::size_t i : segments) {
        // Read as open: a closed polyline's closing segment has no vertex i + 1.
        if (i + 1 >= pline.size())
            continue;
        const PlineVertex &a = pline[i];
        const PlineVertex &b = pline[i + 1];
        if (std::fabs(a.bulge) < geomPrecision) {
            const LineCircleIntrResult res = intrLineSeg2Circle2(a.pos(), b.pos(), r, c);
            if (res.numIntersects == 0)
                continue;
            if (res.numIntersects != 1 && res.numIntersects != 2) {
                offsetSlicingCheckFailed(__FILE__, __LINE__, "should be two intersects here");
                continue;
            }
            const auto take = [&](double t) {
                if (t >= 0.0 && t <= 1.0 && std::fabs(t) > geomPrecision)
                    output.emplace_back(i, pointFromParametric(a.pos(), b.pos(), t));
            };
            take(res.t0);
            if (res.numIntersects == 2)
                take(res.t1);
            continue;
        }
        const ArcCircle arc = arcRadiusAndCenter(a, b);
        const CircleCircleIntrResult res = intrCircle2Circle2(arc.radius, arc.center, r, c);
        const auto take = [&](Vector2 p) {
            if (!coincident(p, a.pos(), geomPrecision) &&
                pointWithinArcSweepAngle(arc.center, a.pos(), b.pos(), a.bulge, p))
                output.emplace_back(i, p);
        };
        switch (res.intrType) {
        case CircleCircleIntrType::Tangent:
            take(res.point1);
            break;
        case CircleCircleIntrType::TwoPoints:
            take(res.point1);
            take(res.point2);
            break;
        case CircleCircleIntrType::Disjoint:
        case CircleCircleIntrType::SameCircle:
            break;
        }
    }
}

std::vector<OpenPolylineSlice> slicesFromRawOffset(const Polyline &originalPline,
                                                   const Polyline &rawOffsetPline, double offset)
{
    std::vector<OpenPolylineSlice> result;
    if (!originalPline.isPolylineClosed()) {
        offsetSlicingCheckFailed(__FILE__, __LINE__,
                                 "use dual slice at intersects for open polylines");
        return result;
    }
    if (rawOffsetPline.size() < 2 || originalPline.size() < 2)
        return result;
    SliceTests tests(originalPline, offset);
    const StaticSpatialIndex rawIndex = createApproxSpatialIndex(rawOffsetPline);
    std::vector<PlineIntersect> selfIntersects;
    allSelfIntersects(rawOffsetPline, selfIntersects, rawIndex);
    if (selfIntersects.empty()) {
        wholeRawOffsetSlice(rawOffsetPline, true, tests, result);
        return result;
    }

    std::unordered_map<std::size_t, CutPoints> lookup;
    lookup.reserve(2 * selfIntersects.size());
    for (const PlineIntersect &x : selfIntersects) {
        lookup[x.segIndex1].push_back(x.point);
        lookup[x.segIndex2].push_back(x.point);
    }
    for (auto &entry : lookup)
        sortCutPoints(entry.second, rawOffsetPline[entry.first].pos());

    RawOffsetSlicer<std::unordered_map<std::size_t, CutPoints>> slicer(rawOffsetPline, lookup,
                                                                       tests, result);
    for (const auto &entry : lookup) {
        slicer.interiorPieces(entry.first, entry.second);
        slicer.walk(entry.first, entry.second, false, true);
    }
    return result;
}

std::vector<OpenPolylineSlice> dualSliceAtIntersectsForOffset(const Polyline &originalPline,
                                                              const Polyline &rawOffsetPline,
                                                              const Polyline &dualRawOffsetPline,
                                                              double offset)
{
    std::vector<OpenPolylineSlice> result;
    if (rawOffsetPline.size() < 2 || originalPline.size() < 2)
        return result;
    const bool closedInput = originalPline.isPolylineClosed();
    SliceTests tests(originalPline, offset);
    const StaticSpatialIndex rawIndex = createApproxSpatialIndex(rawOffsetPline);
    std::vector<PlineIntersect> selfIntersects;
    allSelfIntersects(rawOffsetPline, selfIntersects, rawIndex);
    PlineIntersectsResult dualIntersects;
    findIntersects(rawOffsetPline, dualRawOffsetPline, rawIndex, dualIntersects);

    std::map<std::size_t, CutPoints> lookup;
    if (!closedInput) {
        std::vector<OffsetCircleHit> hits;
        offsetCircleIntersectsWithPline(rawOffsetPline, offset, originalPline[0].pos(), rawIndex,
                                        hits, tests.stack());
        offsetCircleIntersectsWithPline(rawOffsetPline, offset, originalPline.lastVertex().pos(),
                                        rawIndex, hits, tests.stack());
        for (const OffsetCircleHit &hit : hits)
            lookup[hit.first].push_back(hit.second);
    }
    for (const PlineIntersect &x : selfIntersects) {
        lookup[x.segIndex1].push_back(x.point);
        lookup[x.segIndex2].push_back(x.point);
    }
    for (const PlineIntersect &x : dualIntersects.intersects)
        lookup[x.segIndex1].push_back(x.point);
    for (const PlineCoincidentIntersect &x : dualIntersects.coincidentIntersects) {
        lookup[x.segIndex1].push_back(x.point1);
        lookup[x.segIndex1].push_back(x.point2);
    }

    if (lookup.empty()) {
        wholeRawOffsetSlice(rawOffsetPline, closedInput, tests, result);
        return result;
    }
    for (auto &entry : lookup)
        sortCutPoints(entry.second, rawOffsetPline[entry.first].pos());

    RawOffsetSlicer<std::map<std::size_t, CutPoints>> slicer(rawOffsetPline, lookup, tests, result);
    if (!closedInput)
        slicer.leadingSlice();
    for (const auto &entry : lookup) {
        slicer.interiorPieces(entry.first, entry.second);
        slicer.walk(entry.first, entry.second, !closedInput, false);
    }
    return result;
}

std::vector<Polyline> stitchOffsetSlicesTogether(const std::vector<OpenPolylineSlice> &slices,
                                                 bool closedResult, std::size_t maxSegmentIndex,
                                                 double joinTolerance)
{
    std::vector<Polyline> result;
    const std::size_t m = slices.size();
    if (m == 0)
        return result;
    if (m == 1) {
        Polyline pline = slices[0].pline;
        if (closedResult)
            closeIfEndsMeet(pline, joinTolerance);
        result.push_back(std::move(pline));
        return result;
    }

    const double t = joinTolerance;
    StaticSpatialIndex index(m);
    std::vector<bool> visited(m, false);
    for (std::size_t i = 0; i < m; ++i) {
        const Polyline &pline = slices[i].pline;
        // A slice without vertexes starts and ends nowhere: never a chain, never joined.
        const Vector2 first = pline.size() > 0 ? pline[0].pos() : Vector2();
        visited[i] = pline.size() == 0;
        index.add(first.x - t, first.y - t, first.x + t, first.y + t);
    }
    index.finish();
    std::vector<std::size_t> stack;
    stack.reserve(8);
    std::vector<std::size_t> candidates;

    for (std::size_t i = 0; i < m; ++i) {
        if (visited[i])
            continue;
        visited[i] = true;
        const Vector2 start = slices[i].pline[0].pos();
        Polyline chain;
        std::size_t c = i;
        bool failed = false;
        for (std::size_t joins = 0;;) {
            const OpenPolylineSlice &slice = slices[c];
            for (const PlineVertex &v : slice.pline.vertexes())
                chain.addVertex(v);
            const std::size_t cur = slice.startIndex;
            const Vector2 end = slice.pline.lastVertex().pos();
            candidates.clear();
            index.query(end.x - t, end.y - t, end.x + t, end.y + t, candidates, stack);
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                            [&](std::size_t j) { return visited[j]; }),
                             candidates.end());
            if (candidates.empty())
                break;
            const auto dist = [&](std::size_t j) -> std::size_t {
                const std::size_t s = slices[j].startIndex;
                return s >= cur ? s - cur : maxSegmentIndex - cur + s;
            };
            const auto endsAtStart = [&](std::size_t j) {
                return coincident(slices[j].pline.lastVertex().pos(), start, geomPrecision);
            };
            std::stable_sort(candidates.begin(), candidates.end(),
                             [&](std::size_t a, std::size_t b) {
                                 const std::size_t da = dist(a);
                                 const std::size_t db = dist(b);
                                 if (da != db)
                                     return da < db;
                                 return !endsAtStart(a) && endsAtStart(b);
                             });
            if (++joins > m) {
                offsetSlicingCheckFailed(__FILE__, __LINE__, LoopCheckText);
                failed = true;
                break;
            }
            chain.vertexes().pop_back();
            c = candidates.front();
            visited[c] = true;
        }
        if (failed || chain.size() < 2)
            continue;
        if (closedResult)
            closeIfEndsMeet(chain, geomPrecision);
        result.push_back(std::move(chain));
    }
    return result;
}

} // namespace internal
} // namespace cavc
