#pragma once

#include <cavc/plinecoincidentintersect.h>
#include <cavc/plineintersect.h>
#include <cavc/polyline.h>
#include <cavc/staticspatialindex.h>
#include <cavc/vector.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

// The Boolean combination of two closed polylines of lines and bulge arcs: where the boundaries
// cross or run together the polylines are cut into open slices, the slices lying on the side
// the mode asks for are kept and stitched end to start into closed loops. Pure value functions:
// every working list belongs to the call, so calls on separate data may run on several threads.
namespace cavc
{

// The region the result bounds.
enum class PlineCombineMode : int {
    Union = 0,     // inside plineA or inside plineB
    Subtract = 1,  // inside plineA and not inside plineB
    Intersect = 2, // inside both
    Xor = 3,       // inside exactly one of them
};

// The boundary of the result: closed outlines, and closed holes that are cut out of them.
struct PlineCombineResult {
    std::vector<Polyline> outlines;
    std::vector<Polyline> holes;
};

// The stretches along which the two boundaries run together, each an open polyline traced along
// pline1 in its direction. Entry k of the three lists belongs to slice k: where it starts, where
// it ends (point with the segment of pline1 and of pline2 it lies on) and whether pline2 runs
// against pline1 there.
struct CoincidentSlicesResult {
    std::vector<Polyline> coincidentSlices;
    std::vector<PlineIntersect> sliceStartPoints;
    std::vector<PlineIntersect> sliceEndPoints;
    std::vector<bool> opposingDirection;
};

// plineA combined with plineB. Both must be closed, plineA with at least two vertexes and plineB
// with at least one, bulges within ±1. An open one is the caller's fault: it writes "combining
// only supports closed polylines" on the debug log and gives both lists empty, as does a mode
// other than the four. Results that equal an input are copies of it.
PlineCombineResult combinePolylines(const Polyline &plineA, const Polyline &plineB,
                                    PlineCombineMode combineMode);

// The overlaps of pline1 with pline2 (findIntersects) joined into coincident slices along
// pline1. Reorders coincidentIntersects in place and may swap the two points of an entry, so
// that point1 is the end nearer the start of pline1's segment.
CoincidentSlicesResult sortAndjoinCoincidentSlices(
    std::vector<PlineCoincidentIntersect> &coincidentIntersects, const Polyline &pline1,
    const Polyline &pline2);

namespace internal
{

// Where pline1 and pline2 meet: their crossings, their shared stretches and the orientations.
struct ProcessForCombineResult {
    std::vector<Polyline> coincidentSlices;
    std::vector<PlineIntersect> intersects;
    std::vector<PlineIntersect> sliceStartPoints;
    std::vector<PlineIntersect> sliceEndPoints;
    std::vector<bool> opposingDirection;
    bool pline1IsClockwise = false;
    bool pline2IsClockwise = false;
};

// A cut point on a segment; startsCoincidentSlice: along the polyline being cut a coincident
// slice begins here, so the stretch to the next cut point is that slice's and is not cut out.
struct SlicePoint {
    Vector2 pos;
    bool startsCoincidentSlice = false;
};

// The slices of one combine pass, in this order: the kept slices of plineA (below firstBSlice),
// those of plineB (up to firstACoincident), plineA's copy of the coincident slices (up to
// firstBCoincident) and plineB's copy (to the end).
struct CombineSliceSet {
    std::vector<Polyline> slices;
    std::uint64_t firstBSlice = 0;
    std::uint64_t firstACoincident = 0;
    std::uint64_t firstBCoincident = 0;
};

// The answer of a next-slice rule that makes no choice.
constexpr std::size_t NoNextSlice = std::numeric_limits<std::size_t>::max();

// Chooses the slice that continues the chain whose last slice is current, among the unvisited
// slices (and the chain's first one) that start at the chain's end, in query order; NoNextSlice
// when it makes no choice.
using NextSliceRule =
    std::function<std::size_t(std::size_t current, const std::vector<std::size_t> &hits)>;

// The first hit that is not a coincident slice; else the first hit when current is not one.
NextSliceRule firstFitRule(const CombineSliceSet &sliceSet);
// From a slice of one polyline (or its copy of the coincident slices) the first slice of the
// other, see the definition.
NextSliceRule alternatingRule(const CombineSliceSet &sliceSet);

// The crossings and coincident slices of pline1 (indexed by pline1SpatialIndex, from
// createApproxSpatialIndex) with pline2. An open polyline writes "combining only works with
// closed polylines" on the debug log and gives an empty result.
ProcessForCombineResult processForCombine(const Polyline &pline1, const Polyline &pline2,
                                          const StaticSpatialIndex &pline1SpatialIndex);

// Cuts pline (combineInfo's pline1, or pline2 when useSecondIndex) at its crossings and at the
// ends of the coincident slices, and appends to output, as open polylines, the slices outside the
// coincident ones whose test point (the middle of the slice's last segment) keepPredicate takes.
void sliceAtIntersects(const Polyline &pline, const ProcessForCombineResult &combineInfo,
                       bool useSecondIndex, const std::function<bool(Vector2)> &keepPredicate,
                       std::vector<Polyline> &output);

// The slices joined end to start (a slice's first vertex within joinTolerance of the chain's
// end in X and in Y) into closed polylines, the next slice chosen by nextSliceRule. Chains that
// do not come back to their first slice, or come back with two vertexes or fewer, are dropped.
std::vector<Polyline> stitchOrderedSlicesIntoClosedPolylines(const std::vector<Polyline> &slices,
                                                            const NextSliceRule &nextSliceRule,
                                                            double joinTolerance = 1e-4);

} // namespace internal

} // namespace cavc
