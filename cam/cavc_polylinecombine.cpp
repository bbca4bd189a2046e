// The Boolean combination of two closed polylines: the crossings and shared stretches of the two
// boundaries, the slices cut at them, and the stitching of the kept slices into closed loops.
#include "cavclogging.h"

#include <cavc/mathutils.h>
#include <cavc/plinesegment.h>
#include <cavc/polylinecombine.h>
#include <cavc/polylinegeometry.h>
#include <cavc/polylineintersects.h>

#include <QDebug>
#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

namespace cavc
{

using utils::geomPrecision;

namespace
{

// Positions coincide within geomPrecision in X and in Y.
bool samePos(Vector2 a, Vector2 b)
{
    return coincident(a, b, geomPrecision);
}

void reportLoopBound()
{
    // Only logs; the callers then give up the slice or chain they were building.
    qCDebug(lcCavc) << "Bug detected, should never loop this many times!";
}

// The segment of pline before segment i.
std::size_t segmentBefore(const Polyline &pline, std::size_t i)
{
    return pline.prevWrappingIndex(i);
}

// Appends the stretch of overlap from point1 to point2 on pline1's segment segIndex1: point1
// with the bulge of the stretch, point2 with the bulge of the rest of the segment.
void addStretch(Polyline &slice, const PlineCoincidentIntersect &overlap, const Polyline &pline1)
{
    const PlineVertex &v1 = pline1[overlap.segIndex1];
    const PlineVertex &u1 = pline1[pline1.nextWrappingIndex(overlap.segIndex1)];
    // The second split starts from h, whose bulge already covers only point1 to u1. On a 90° arc
    // with the overlap from 30° to 60°, h gets tan(15°) = 0.268, and head and tail get tan(7.5°) =
    // 0.132 each.
    const PlineVertex h = splitAtPoint(v1, u1, overlap.point1).tail;
    const SegSplit s = splitAtPoint(h, u1, overlap.point2);
    slice.addVertex(s.head);
    slice.addVertex(s.tail);
}

// When the end lies on the start vertex of the pline2 segment, it is booked as the end of the
// segment before it. segIndex1 needs no such step, because point2 is the overlap point farther
// from that segment's start.
PlineIntersect sliceEndPoint(const PlineCoincidentIntersect &overlap, const Polyline &pline2)
{
    std::size_t seg2 = overlap.segIndex2;
    if (samePos(pline2[seg2].pos(), overlap.point2))
        seg2 = segmentBefore(pline2, seg2);
    return PlineIntersect(overlap.segIndex1, seg2, overlap.point2);
}

} // namespace

// Joins overlaps that follow each other into longer slices, all running in pline1's direction.
// Entry k of the four result vectors describes the same slice. The list passed in is reordered,
// and the points of its entries may be exchanged.
CoincidentSlicesResult sortAndjoinCoincidentSlices(
    std::vector<PlineCoincidentIntersect> &coincidentIntersects, const Polyline &pline1,
    const Polyline &pline2)
{
    CoincidentSlicesResult result;
    if (coincidentIntersects.empty())
        return result;

    for (PlineCoincidentIntersect &overlap : coincidentIntersects) {
        const Vector2 v = pline1[overlap.segIndex1].pos();
        // Puts the two points in pline1's order: from a start at (0, 0), the points (5, 0) and (2,
        // 0) are exchanged. The distance from the start also orders points on an arc of up to half
        // a circle, where the chord grows with the angle.
        if (distSquared(v, overlap.point1) > distSquared(v, overlap.point2))
            std::swap(overlap.point1, overlap.point2);
    }
    // The order in which the stretches follow each other along pline1.
    std::sort(coincidentIntersects.begin(), coincidentIntersects.end(),
              [&](const PlineCoincidentIntersect &a, const PlineCoincidentIntersect &b) {
                  if (a.segIndex1 != b.segIndex1)
                      return a.segIndex1 < b.segIndex1;
                  const Vector2 v = pline1[a.segIndex1].pos();
                  return distSquared(v, a.point1) < distSquared(v, b.point1);
              });

    Polyline slice;
    const auto startSlice = [&](const PlineCoincidentIntersect &overlap) {
        const PlineVertex &v1 = pline1[overlap.segIndex1];
        const PlineVertex &u1 = pline1[pline1.nextWrappingIndex(overlap.segIndex1)];
        const PlineVertex &v2 = pline2[overlap.segIndex2];
        const PlineVertex &u2 = pline2[pline2.nextWrappingIndex(overlap.segIndex2)];
        const Vector2 start = splitAtPoint(v1, u1, overlap.point1).tail.pos();
        // Both directions taken where the stretch starts: on two arcs of one circle the
        // tangents at the segments' own start vertexes may point apart although the arcs run
        // the same way round.
        const Vector2 t1 = segTangentVector(v1, u1, start);
        const Vector2 t2 = segTangentVector(v2, u2, start);
        // A dot product of exactly 0 counts as opposing.
        result.opposingDirection.push_back(!(dot(t1, t2) > 0.0));
        addStretch(slice, overlap, pline1);
        // A slice that starts on a vertex is booked at the end of the segment before it.
        // sliceAtIntersects then ends the incoming slice there and begins no new one on the shared
        // stretch.
        const std::size_t seg1 = samePos(v1.pos(), overlap.point1)
                                     ? segmentBefore(pline1, overlap.segIndex1)
                                     : overlap.segIndex1;
        const std::size_t seg2 =
            samePos(v2.pos(), start) ? segmentBefore(pline2, overlap.segIndex2) : overlap.segIndex2;
        result.sliceStartPoints.emplace_back(seg1, seg2, start);
    };
    const auto finishSlice = [&](const PlineCoincidentIntersect &last) {
        result.coincidentSlices.push_back(std::move(slice));
        // The moved-from polyline has no content to rely on, and startSlice appends to it, so it
        // is made new.
        slice = Polyline();
        result.sliceEndPoints.push_back(sliceEndPoint(last, pline2));
    };

    startSlice(coincidentIntersects[0]);
    for (std::size_t k = 1; k < coincidentIntersects.size(); ++k) {
        const PlineCoincidentIntersect &overlap = coincidentIntersects[k];
        // This overlap goes on where the running slice ends. The end vertex is dropped because
        // addStretch adds that place again with the bulge of the new stretch: (0, 0)-(4, 0)
        // followed by (4, 0)-(4, 3) gives three vertexes, not four. The start point and direction
        // flag of the first overlap stay in force.
        if (samePos(overlap.point1, slice.lastVertex().pos())) {
            slice.vertexes().pop_back();
            addStretch(slice, overlap, pline1);
            continue;
        }
        // The slice ended with the overlap before this one, so its end point comes from k - 1.
        finishSlice(coincidentIntersects[k - 1]);
        startSlice(overlap);
    }
    finishSlice(coincidentIntersects.back());

    // A shared stretch that passes pline1's vertex 0 was found as two: the last runs on into
    // the first.
    std::vector<Polyline> &slices = result.coincidentSlices;
    // A single slice is left alone even if it ends where it starts: that is how combinePolylines
    // recognises two equal boundaries.
    if (slices.size() > 1 && samePos(slices.back().lastVertex().pos(), slices.front()[0].pos())) {
        Polyline &last = slices.back();
        // The first slice brings this place again, with the bulge that leads onwards.
        last.vertexes().pop_back();
        const std::vector<PlineVertex> &first = slices.front().vertexes();
        last.vertexes().insert(last.vertexes().end(), first.begin(), first.end());
        // The joined slice ends where the first one ended. This copy has to come before the first
        // entries are erased, and all four vectors lose their first entry so that the indexes
        // still match.
        result.sliceEndPoints.back() = result.sliceEndPoints.front();
        slices.erase(slices.begin());
        result.sliceStartPoints.erase(result.sliceStartPoints.begin());
        result.sliceEndPoints.erase(result.sliceEndPoints.begin());
        result.opposingDirection.erase(result.opposingDirection.begin());
    }
    return result;
}

namespace internal
{

// Gathers what the slicing needs: directions, crossings and joined shared stretches. The index
// must be the one built from pline1. If either polyline is open, the result stays empty.
ProcessForCombineResult processForCombine(const Polyline &pline1, const Polyline &pline2,
                                          const StaticSpatialIndex &pline1SpatialIndex)
{
    ProcessForCombineResult result;
    if (!pline1.isPolylineClosed() || !pline2.isPolylineClosed()) {
        qCDebug(lcCavc) << "combining only works with closed polylines";
        return result;
    }
    PlineIntersectsResult found;
    findIntersects(pline1, pline2, pline1SpatialIndex, found);
    // The sign of the area tells the direction, and combinePolylines compares the two flags to
    // decide whether plineB's slices must be turned round.
    result.pline1IsClockwise = getArea(pline1) < 0.0;
    result.pline2IsClockwise = getArea(pline2) < 0.0;
    result.intersects = std::move(found.intersects);
    if (!found.coincidentIntersects.empty()) {
        CoincidentSlicesResult joined =
            sortAndjoinCoincidentSlices(found.coincidentIntersects, pline1, pline2);
        result.coincidentSlices = std::move(joined.coincidentSlices);
        result.sliceStartPoints = std::move(joined.sliceStartPoints);
        result.sliceEndPoints = std::move(joined.sliceEndPoints);
        result.opposingDirection = std::move(joined.opposingDirection);
    }
    return result;
}

// Appends to output the parts of pline between neighbouring cut points that pass keepPredicate and
// are not shared stretches. useSecondIndex must match the polyline: false for the first of the
// pair, true for the second. Without cut points nothing is appended.
void sliceAtIntersects(const Polyline &pline, const ProcessForCombineResult &combineInfo,
                       bool useSecondIndex, const std::function<bool(Vector2)> &keepPredicate,
                       std::vector<Polyline> &output)
{
    const auto segOf = [&](const PlineIntersect &p) {
        return useSecondIndex ? p.segIndex2 : p.segIndex1;
    };
    std::unordered_map<std::size_t, std::vector<SlicePoint>> cutPoints;
    cutPoints.reserve(combineInfo.intersects.size() + combineInfo.sliceStartPoints.size() +
                      combineInfo.sliceEndPoints.size());
    for (const PlineIntersect &crossing : combineInfo.intersects)
        cutPoints[segOf(crossing)].push_back({crossing.point, false});
    if (!useSecondIndex) {
        for (const PlineIntersect &start : combineInfo.sliceStartPoints)
            cutPoints[start.segIndex1].push_back({start.point, true});
        for (const PlineIntersect &end : combineInfo.sliceEndPoints)
            cutPoints[end.segIndex1].push_back({end.point, false});
    } else {
        // Along pline2 a slice it runs against begins at the slice's end point.
        for (std::size_t k = 0; k < combineInfo.sliceStartPoints.size(); ++k) {
            // The flag marks the place where the shared stretch begins in pline2's own direction.
            // With opposing true, the end point gets true and the start point false, so the walk
            // along pline2 leaves out the same stretch as the walk along pline1.
            const bool opposing = combineInfo.opposingDirection[k];
            const PlineIntersect &start = combineInfo.sliceStartPoints[k];
            const PlineIntersect &end = combineInfo.sliceEndPoints[k];
            cutPoints[start.segIndex2].push_back({start.point, !opposing});
            cutPoints[end.segIndex2].push_back({end.point, opposing});
        }
    }

    // Along each segment; of two cut points at one place the one that starts a coincident slice
    // comes last, so the stretch after that place is left to the slice.
    for (auto &entry : cutPoints) {
        // Distance from the segment's start gives the order along it. The later steps rely on
        // this: the first entry is where an incoming slice stops, the last is where an outgoing
        // one begins.
        const Vector2 v = pline[entry.first].pos();
        std::sort(entry.second.begin(), entry.second.end(),
                  [&](const SlicePoint &a, const SlicePoint &b) {
                      const double da = distSquared(v, a.pos);
                      const double db = distSquared(v, b.pos);
                      if (da != db)
                          return da < db;
                      return !a.startsCoincidentSlice && b.startsCoincidentSlice;
                  });
    }

    for (const auto &entry : cutPoints) {
        const std::size_t s = entry.first;
        const std::vector<SlicePoint> &points = entry.second;
        const PlineVertex &v = pline[s];
        const PlineVertex &u = pline[pline.nextWrappingIndex(s)];

        // The pieces between two cut points of this segment.
        const std::size_t n = points.size();
        // On a line from 0 to 10 with cuts at 3 and 7, the loop below makes the piece 3 to 7 and
        // the part after it makes the slice from 7 onwards. The stretch 0 to 3 is the end of a
        // slice that comes in from another cut segment or from this one, once round.
        PlineVertex t = splitAtPoint(v, u, points[0].pos).tail;
        for (std::size_t j = 1; j < n; ++j) {
            const SegSplit r = splitAtPoint(t, u, points[j].pos);
            // The rest moves on before either skip below, as the next piece starts at this cut
            // even when the current one is dropped.
            t = r.tail;
            if (points[j - 1].startsCoincidentSlice || samePos(r.head.pos(), r.tail.pos()))
                continue;
            // One point decides for the whole piece, since the other boundary meets it only at its
            // ends. The middle is used because the ends lie on that boundary.
            if (!keepPredicate(segMidpoint(r.head, r.tail)))
                continue;
            Polyline piece;
            piece.addVertex(r.head);
            piece.addVertex(r.tail);
            output.push_back(std::move(piece));
        }

        // The slice from the last cut point on, along the following segments to the next one.
        if (points[n - 1].startsCoincidentSlice)
            continue;
        Polyline slice;
        slice.addVertex(splitAtPoint(v, u, points[n - 1].pos).tail);
        // The walk goes round at the wrap. Segment s has cut points itself, so a polyline with a
        // single cut segment yields one slice that runs round and stops on s again.
        std::size_t i = pline.nextWrappingIndex(s);
        std::size_t steps = 0;
        bool bounded = true;
        std::unordered_map<std::size_t, std::vector<SlicePoint>>::const_iterator stop;
        for (;;) {
            if (++steps > pline.size()) {
                bounded = false;
                break;
            }
            // If the cut lay on the end of segment s, the slice's first vertex is already at this
            // place and only takes over the bulge, so no segment without length arises.
            addOrReplaceIfSamePos(slice, pline[i], geomPrecision);
            stop = cutPoints.find(i);
            if (stop != cutPoints.end())
                break;
            i = pline.nextWrappingIndex(i);
        }
        if (!bounded) {
            reportLoopBound();
            continue;
        }
        const SlicePoint &q = stop->second.front();
        // The last vertex still carries the bulge of its full segment; the head's bulge reaches
        // only to the cut. The end vertex then gets bulge 0, as nothing leaves it.
        const SegSplit r = splitAtPoint(slice.lastVertex(), pline[pline.nextWrappingIndex(i)], q.pos);
        slice.lastVertex() = r.head;
        addOrReplaceIfSamePos(slice, PlineVertex(q.pos, 0.0), geomPrecision);
        // A slice that shrank to one vertex has no segment to test. Otherwise the last segment
        // speaks for the whole slice, which stays on one side of the other boundary.
        if (slice.size() < 2 ||
            !keepPredicate(segMidpoint(slice[slice.size() - 2], slice.lastVertex())))
            continue;
        output.push_back(std::move(slice));
    }
}

namespace
{

// Half-open, so a range whose bounds are equal holds no slice.
bool inRange(std::size_t i, std::uint64_t from, std::uint64_t to)
{
    return i >= from && i < to;
}

// The first hit in [from, to), or NoNextSlice.
std::size_t firstHitIn(const std::vector<std::size_t> &hits, std::uint64_t from, std::uint64_t to)
{
    for (const std::size_t hit : hits)
        if (inRange(hit, from, to))
            return hit;
    return NoNextSlice;
}

} // namespace

// Prefers a slice of one boundary over a shared one and leaves a shared slice only for such a
// slice. With firstACoincident = 4, the hits {5, 2} give 2; the hits {5, 4} give 5 from slice 1
// but NoNextSlice from slice 4. The hits must not be empty. The bound is copied, so the rule does
// not depend on the set's lifetime.
NextSliceRule firstFitRule(const CombineSliceSet &sliceSet)
{
    const std::uint64_t firstACoincident = sliceSet.firstACoincident;
    return [firstACoincident](std::size_t current, const std::vector<std::size_t> &hits) {
        const std::size_t plain = firstHitIn(hits, 0, firstACoincident);
        if (plain != NoNextSlice)
            return plain;
        return current < firstACoincident ? hits.front() : NoNextSlice;
    };
}

// Changes boundary at each join where it can. The slices lie in four ranges: A, B, shared in A's
// direction, shared in B's direction. With firstB = 3 and firstACoincident = 5, the hits {1, 4}
// give 4 from slice 0 and 1 from slice 3.
NextSliceRule alternatingRule(const CombineSliceSet &sliceSet)
{
    const std::uint64_t firstB = sliceSet.firstBSlice;
    const std::uint64_t firstACoincident = sliceSet.firstACoincident;
    const std::uint64_t firstBCoincident = sliceSet.firstBCoincident;
    return [=](std::size_t current, const std::vector<std::size_t> &hits) {
        const std::size_t a = firstHitIn(hits, 0, firstB);
        const std::size_t b = firstHitIn(hits, firstB, firstACoincident);
        if (current < firstB)
            return b != NoNextSlice ? b : hits.front();
        if (current < firstACoincident)
            return a != NoNextSlice ? a : hits.front();
        // From a shared slice only a slice of A or B may follow; if neither is hit, the result is
        // NoNextSlice and the chain ends.
        if (current < firstBCoincident)
            return b != NoNextSlice ? b : a;
        return a != NoNextSlice ? a : b;
    };
}

// Joins slices end to start, without turning any round, so the caller must have given them
// matching directions. No slice may be empty. A chain that finds no way back to its first slice is
// dropped, and its slices stay used.
std::vector<Polyline> stitchOrderedSlicesIntoClosedPolylines(const std::vector<Polyline> &slices,
                                                            const NextSliceRule &nextSliceRule,
                                                            double joinTolerance)
{
    std::vector<Polyline> result;
    if (slices.empty())
        return result;

    StaticSpatialIndex index(slices.size());
    for (const Polyline &slice : slices) {
        const PlineVertex &first = slice[0];
        // Boxes are added in slice order, so a hit is the number of a slice. Only start vertexes
        // are entered. The query box is grown as well, so ends and starts up to twice
        // joinTolerance apart in X and in Y can meet.
        index.add(first.x - joinTolerance, first.y - joinTolerance, first.x + joinTolerance,
                  first.y + joinTolerance);
    }
    index.finish();

    std::vector<bool> visited(slices.size(), false);
    std::vector<std::size_t> hits;
    std::vector<std::size_t> stack;
    hits.reserve(8);
    stack.reserve(8);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        if (visited[i])
            continue;
        visited[i] = true;
        Polyline chain;
        chain.vertexes() = slices[i].vertexes();
        std::size_t current = i;
        std::size_t joins = 0;
        for (;;) {
            const PlineVertex &end = chain.lastVertex();
            hits.clear();
            index.query(end.x - joinTolerance, end.y - joinTolerance, end.x + joinTolerance,
                        end.y + joinTolerance, hits, stack);
            // Used slices are out, except slice i, which began this chain: a hit on it is what
            // closes the loop.
            hits.erase(std::remove_if(hits.begin(), hits.end(),
                                      [&](std::size_t hit) { return hit != i && visited[hit]; }),
                       hits.end());
            if (hits.empty())
                break;
            const std::size_t next = nextSliceRule(current, hits);
            if (next == NoNextSlice)
                break;
            if (next == i) {
                // The last vertex repeats the first and is dropped. At least two must remain,
                // enough for a loop of two arcs.
                if (chain.size() > 2) {
                    chain.vertexes().pop_back();
                    chain.closed = 1;
                    result.push_back(std::move(chain));
                }
                break;
            }
            if (++joins > slices.size()) {
                reportLoopBound();
                break;
            }
            // The next slice starts at this place with the bulge of its own first segment, so the
            // old end vertex has to give way.
            chain.vertexes().pop_back();
            const std::vector<PlineVertex> &more = slices[next].vertexes();
            chain.vertexes().insert(chain.vertexes().end(), more.begin(), more.end());
            visited[next] = true;
            current = next;
        }
    }
    return result;
}

} // namespace internal

namespace
{

using internal::CombineSliceSet;
using internal::ProcessForCombineResult;

// Comparing with 0 accepts loops of either direction.
bool inside(const Polyline &pline, Vector2 p)
{
    return getWindingNumber(pline, p) != 0;
}

// getWindingNumber of a closed polyline through the index of its segments: only a segment whose
// box meets the ray from the point to the right (boxes grown by geomPrecision) can cross it and
// change the count, the others add nothing. One test point then costs a query, not a walk over
// every segment, so that the tests of all slices stay near n log n.
class WindingNumberQuery
{
public:
    // Keeps a reference, so the polyline must outlive the query object and stay unchanged, or the
    // index no longer fits it. Below two vertexes no index is made, and inside() answers false.
    explicit WindingNumberQuery(const Polyline &pline) : m_pline(pline)
    {
        if (pline.size() > 1)
            m_index.reset(new StaticSpatialIndex(createApproxSpatialIndex(pline)));
        m_stack.reserve(32);
    }

    bool inside(Vector2 q)
    {
        if (!m_index || !m_pline.isPolylineClosed())
            return false;
        int count = 0;
        // The box has no right limit because the crossings counted are those of a ray to the
        // right. The callback returns true so that the visit goes on through all hits; a partial
        // count would be meaningless. The index number i is the segment from vertex i to the next.
        m_index->visitQuery(
            q.x - geomPrecision, q.y - geomPrecision, std::numeric_limits<double>::infinity(),
            q.y + geomPrecision,
            [&](std::size_t i) {
                visitor_windingnumber(m_pline[i], m_pline[m_pline.nextWrappingIndex(i)], q, count);
                return true;
            },
            m_stack);
        return count != 0;
    }

private:
    const Polyline &m_pline;
    std::unique_ptr<StaticSpatialIndex> m_index;
    std::vector<std::size_t> m_stack;
};

// One pass of slicing and stitching: the predicates keep plineA's slices inside plineB (or
// outside) and plineB's inside plineA (or outside); plineB's slices are turned round when
// reverseB, so that every loop's plineA pieces keep plineA's direction.
std::vector<Polyline> combinePass(const Polyline &plineA, const Polyline &plineB,
                                  const ProcessForCombineResult &info,
                                  WindingNumberQuery &insideA, WindingNumberQuery &insideB,
                                  bool keepAInsideB, bool keepBInsideA, bool reverseB,
                                  bool alternating)
{
    CombineSliceSet set;
    internal::sliceAtIntersects(
        plineA, info, false, [&](Vector2 p) { return insideB.inside(p) == keepAInsideB; },
        set.slices);
    // The bounds are taken between the appends, so this order is what gives the ranges their
    // meaning. With 2 slices of A, 3 of B and 1 shared, firstBSlice is 2, firstACoincident 5,
    // firstBCoincident 6 and the set holds 7.
    set.firstBSlice = set.slices.size();
    internal::sliceAtIntersects(
        plineB, info, true, [&](Vector2 p) { return insideA.inside(p) == keepBInsideA; },
        set.slices);
    set.firstACoincident = set.slices.size();
    set.slices.insert(set.slices.end(), info.coincidentSlices.begin(), info.coincidentSlices.end());
    set.firstBCoincident = set.slices.size();
    // The shared slices enter twice, once to be followed as part of A and once as part of B. The
    // second copies are turned into plineB's direction where the two boundaries run against each
    // other.
    set.slices.insert(set.slices.end(), info.coincidentSlices.begin(), info.coincidentSlices.end());
    for (std::size_t k = 0; k < info.opposingDirection.size(); ++k)
        if (info.opposingDirection[k])
            invertDirection(set.slices[set.firstBCoincident + k]);
    if (reverseB) {
        // Both ranges of B are turned, since a plain slice and a shared slice of B can only be
        // joined if they run the same way.
        for (std::size_t k = set.firstBSlice; k < set.firstACoincident; ++k)
            invertDirection(set.slices[k]);
        for (std::size_t k = set.firstBCoincident; k < set.slices.size(); ++k)
            invertDirection(set.slices[k]);
    }
    const internal::NextSliceRule rule =
        alternating ? internal::alternatingRule(set) : internal::firstFitRule(set);
    return internal::stitchOrderedSlicesIntoClosedPolylines(set.slices, rule);
}

void append(std::vector<Polyline> &to, std::vector<Polyline> &&from)
{
    for (Polyline &pline : from)
        to.push_back(std::move(pline));
}

} // namespace

// Settles the simple cases first: equal boundaries, then boundaries that do not touch. The rest
// goes through one or two passes that slice both boundaries, keep the parts the mode needs and
// stitch them into loops. Open polylines or a mode outside 0 to 3 give an empty result.
PlineCombineResult combinePolylines(const Polyline &plineA, const Polyline &plineB,
                                    PlineCombineMode combineMode)
{
    PlineCombineResult result;
    if (!plineA.isPolylineClosed() || !plineB.isPolylineClosed()) {
        qCDebug(lcCavc) << "combining only supports closed polylines";
        return result;
    }
    const int mode = int(combineMode);
    if (mode < 0 || mode > 3)
        return result;

    const StaticSpatialIndex index = createApproxSpatialIndex(plineA);
    const ProcessForCombineResult info = internal::processForCombine(plineA, plineB, index);

    // One shared slice that ends where it starts runs round the whole loop. Subtract and Xor then
    // leave nothing, so their result stays empty.
    if (info.sliceStartPoints.size() == 1 && info.sliceEndPoints.size() == 1 &&
        samePos(info.sliceStartPoints[0].point, info.sliceEndPoints[0].point)) {
        // The two boundaries are one and the same loop.
        if (combineMode == PlineCombineMode::Union || combineMode == PlineCombineMode::Intersect)
            result.outlines.push_back(plineA);
        return result;
    }

    if (info.coincidentSlices.empty() && info.intersects.empty()) {
        // The boundaries do not meet, so one vertex shows where the whole loop lies. With a small
        // B inside A, Union gives A, Intersect gives B, and Subtract and Xor give A with B as a
        // hole.
        const bool aInB = inside(plineB, plineA[0].pos());
        const bool bInA = !aInB && inside(plineA, plineB[0].pos());
        switch (combineMode) {
        case PlineCombineMode::Union:
            if (aInB) {
                result.outlines.push_back(plineB);
            } else {
                result.outlines.push_back(plineA);
                if (!bInA)
                    result.outlines.push_back(plineB);
            }
            break;
        case PlineCombineMode::Subtract:
            if (!aInB) {
                result.outlines.push_back(plineA);
                if (bInA)
                    result.holes.push_back(plineB);
            }
            break;
        case PlineCombineMode::Intersect:
            if (aInB)
                result.outlines.push_back(plineA);
            else if (bInA)
                result.outlines.push_back(plineB);
            break;
        case PlineCombineMode::Xor:
            if (aInB) {
                result.outlines.push_back(plineB);
                result.holes.push_back(plineA);
            } else {
                result.outlines.push_back(plineA);
                if (bInA)
                    result.holes.push_back(plineB);
                else
                    result.outlines.push_back(plineB);
            }
            break;
        }
        return result;
    }

    // Union and Intersect need both boundaries to run the same way, so B is turned when the
    // directions differ. Subtract and Xor follow B backwards along the cut, so B is turned when
    // they agree.
    const bool sameOrientation = info.pline1IsClockwise == info.pline2IsClockwise;
    WindingNumberQuery insideA(plineA);
    WindingNumberQuery insideB(plineB);
    // The two query objects are shared by all passes, so Xor with its two passes builds each index
    // only once.
    const auto pass = [&](bool keepAInsideB, bool keepBInsideA, bool reverseB, bool alternating) {
        return combinePass(plineA, plineB, info, insideA, insideB, keepAInsideB, keepBInsideA,
                           reverseB, alternating);
    };
    switch (combineMode) {
    case PlineCombineMode::Union: {
        // Keeps the parts of each boundary that lie outside the other.
        std::vector<Polyline> loops = pass(false, false, !sameOrientation, false);
        for (Polyline &loop : loops) {
            // Pieces of plineA keep their direction, so a loop that runs like plineA is an outer
            // boundary and one that runs the other way encloses a gap. With plineA
            // counter-clockwise, a loop of negative area goes to the holes.
            if ((getArea(loop) < 0.0) == info.pline1IsClockwise)
                result.outlines.push_back(std::move(loop));
            else
                result.holes.push_back(std::move(loop));
        }
        break;
    }
    case PlineCombineMode::Intersect:
        // Keeps the parts of each boundary that lie inside the other.
        result.outlines = pass(true, true, !sameOrientation, false);
        break;
    case PlineCombineMode::Subtract:
        // Keeps A outside B and B inside A; the alternating rule makes a loop change from one
        // boundary to the other where they meet.
        result.outlines = pass(false, true, sameOrientation, true);
        break;
    case PlineCombineMode::Xor:
        result.outlines = pass(false, true, sameOrientation, true);
        // The first pass gave A without B. This one keeps A inside B and B outside A, which is B
        // without A, and its loops join the same list of outlines.
        append(result.outlines, pass(true, false, sameOrientation, true));
        break;
    }
    return result;
}

} // namespace cavc
