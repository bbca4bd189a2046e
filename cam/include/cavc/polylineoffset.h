#pragma once

#include <cavc/openpolylineslice.h>
#include <cavc/plineintersect.h>
#include <cavc/plineoffsetsegment.h>
#include <cavc/polyline.h>
#include <cavc/staticspatialindex.h>
#include <cavc/vector.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace cavc
{

// The loops at the signed distance offset from pline: a positive distance lies to the left of
// the direction of travel, so it shrinks a counter-clockwise loop and grows a clockwise one.
// Every result is a loop with its closed flag clear and its first vertex not repeated. An
// input that crosses itself is first reduced to its largest loop. Empty when nothing valid
// remains, for fewer than two vertexes, and for an open input that does not cross itself.
std::vector<Polyline> parallelOffset(const Polyline &pline, double offset);

namespace internal
{

// --- the raw offset ----------------------------------------------------------------------

// One offset segment per segment of pline (the closing one last); segments whose ends
// coincide within 1e-8 have no direction and are left out.
std::vector<PlineOffsetSegment> createUntrimmedOffsetSegments(const Polyline &pline, double offset);

// The bulge of the arc about center from start to end: counter-clockwise when ccw.
double bulgeForConnection(Vector2 center, Vector2 start, Vector2 end, bool ccw);

// The joins of two consecutive offset segments, appended to result (which may also change the
// bulge of result's last vertex). ccw: the offset is negative.
void lineToLineJoin(const PlineOffsetSegment &s1, const PlineOffsetSegment &s2, bool ccw,
                    Polyline &result);
void lineToArcJoin(const PlineOffsetSegment &s1, const PlineOffsetSegment &s2, bool ccw,
                   Polyline &result);
void arcToLineJoin(const PlineOffsetSegment &s1, const PlineOffsetSegment &s2, bool ccw,
                   Polyline &result);
void arcToArcJoin(const PlineOffsetSegment &s1, const PlineOffsetSegment &s2, bool ccw,
                  Polyline &result);

// The offset segments trimmed and joined into one polyline, which may cross itself.
Polyline createRawOffsetPline(const Polyline &pline, double offset);

// --- slicing -----------------------------------------------------------------------------

// Marker of the slice walk: no further intersection follows.
constexpr std::uint32_t NoNextIntersect = 10000000;
// The end segment of a walk that does not start at an intersection.
constexpr std::uint32_t NoEndSegment = 100000000;

// The intersections with segIndex1 ≤ segIndex2, ordered by segIndex1 and along each segment
// from its start (a stable sort by segIndex1 and the squared distance from the start vertex).
std::vector<PlineIntersect> orderedIntersects(const std::vector<PlineIntersect> &intersects,
                                              const Polyline &pline);
// The same order reached by bubble passes, adjacent swaps only: the reference the sort keeps to.
std::vector<PlineIntersect> orderedIntersectsByPasses(const std::vector<PlineIntersect> &intersects,
                                                      const Polyline &pline);

// Moves si past the entries before segment cur and sets next to the segment the entry at si
// starts on, NoNextIntersect when none is left.
void next_si2(std::uint32_t cur, std::uint32_t &si, std::uint32_t &next,
              const std::vector<PlineIntersect> &list);
// An earlier form: falls back to the first entry's segment when none is left. Not used.
void next_si(std::uint32_t cur, std::uint32_t &si, std::uint32_t &next,
             const std::vector<PlineIntersect> &list);

// The loop of pline's vertex ring from vertex a (fromIntersect false) or from intersection k on
// segment a (fromIntersect true), cut off at every intersection it meets.
OpenPolylineSlice makeSlice(std::uint32_t a, std::uint32_t k,
                            const std::vector<PlineIntersect> &list, const Polyline &pline,
                            bool fromIntersect);

// The distance from p to segment v1 → v2, a line while |bulge| < 1e-4.
double sliceSegmentDistance(const PlineVertex &v1, const PlineVertex &v2, Vector2 p);

// Whether a slice is kept: more than two vertexes, none nearer to pline than
// max(0.9, factor) × offset, the factor 0.999, 0.95, 0.9 or 0.85 as the slice has up to 8, 32,
// 64 or more vertexes, and every vertex and segment midpoint at least the offset less 1e-4
// (less 10^-11 of the coordinates far from the origin, but never more than a hundredth of the
// slice's extent) from pline. spatialIndex is pline's; stack is reused between calls.
bool check_slice(const OpenPolylineSlice &slice, const Polyline &pline, double offset,
                 const StaticSpatialIndex &spatialIndex, std::vector<std::size_t> &stack);
// The same, building pline's index itself.
bool check_slice(const OpenPolylineSlice &slice, const Polyline &pline, double offset);
// The same decision by comparing every slice vertex with every segment of pline.
bool check_slice_allPairs(const OpenPolylineSlice &slice, const Polyline &pline, double offset);

// Whether every segment of pline near p lies strictly farther than |offset| − tolerance.
bool pointValidForOffset(const Polyline &pline, double offset,
                         const StaticSpatialIndex &spatialIndex, Vector2 p,
                         std::vector<std::size_t> &stack, double tolerance);

// The kept loops of a raw offset of the closed originalPline.
std::vector<OpenPolylineSlice> slicesFromRawOffsetK(const Polyline &originalPline,
                                                    const Polyline &rawOffsetPline, double offset);

// One polyline per slice, in order.
std::vector<Polyline> stitchOffsetSlicesTogetherK(std::vector<OpenPolylineSlice> &slices);

// The largest loop of a polyline that crosses itself at intersections.
Polyline removeIntersects(const Polyline &pline, const std::vector<PlineIntersect> &intersections);

// Removes each vertex within 1e-6 of the next (the last one is not compared with vertex 0).
void cleanDuplicatedVertices(Polyline &pline);

// The number of entries on segment index (either segment), the point of the first in point.
int is_self_intersection(const std::vector<PlineIntersect> &list, std::size_t index, Vector2 &point,
                         int &count);
// The point of the n-th entry on segment index; false when there are fewer.
bool self_intersection_n(const std::vector<PlineIntersect> &list, std::size_t index, Vector2 &point,
                         int n);

// Debug lines: the polyline's vertexes ("PRINT==PLINE::"); a slice writes nothing.
void printPline(const Polyline &pline);
void printSlice(const OpenPolylineSlice &slice);

// --- general offset slicing --------------------------------------------------------------
// A second pipeline beside parallelOffset: raw offset, then slicesFromRawOffset (closed input)
// or dualSliceAtIntersectsForOffset (closed or open input), then stitchOffsetSlicesTogether.
// The slicing cuts the raw offset at cut points collected per raw offset segment and tests
// every cut point, vertex, partial segment midpoint and full segment against the input while a
// slice grows: a point passes when every input segment lies farther than |offset| − 1e-4, a
// segment when it meets no input segment. An internal check that fails writes its text, file
// and line to the debug log and the walk ends with nothing appended.

// The startIndex of the slice that is the whole raw offset.
constexpr std::size_t WholeRawOffsetSlice = std::numeric_limits<std::size_t>::max();

// A point where a raw offset segment meets an end circle: the segment's index and the point.
using OffsetCircleHit = std::pair<std::size_t, Vector2>;

// Appends to output where the segments of pline meet the circle of radius |offset| about
// circleCenter, segment by segment in the order plineIndex's query gives them. pline is read
// as open: segment i ends at vertex i + 1, a closed polyline's closing segment is not read. A
// point at a segment's start vertex is left to the segment before, where it is the end.
void offsetCircleIntersectsWithPline(const Polyline &pline, double offset, Vector2 circleCenter,
                                     const StaticSpatialIndex &plineIndex,
                                     std::vector<OffsetCircleHit> &output);
// The same with the caller's query stack.
void offsetCircleIntersectsWithPline(const Polyline &pline, double offset, Vector2 circleCenter,
                                     const StaticSpatialIndex &plineIndex,
                                     std::vector<OffsetCircleHit> &output,
                                     std::vector<std::size_t> &stack);

// The slices of the raw offset of the closed originalPline, cut at the raw offset's
// self-intersections; without any, the whole raw offset run once around (vertex 0 repeated
// with bulge 0 at the end, startIndex WholeRawOffsetSlice). A closed walk slice shorter than
// 0.01 is dropped. An open originalPline is a caller's fault: a debug line, no slice.
std::vector<OpenPolylineSlice> slicesFromRawOffset(const Polyline &originalPline,
                                                   const Polyline &rawOffsetPline, double offset);

// The slices of the raw offset of originalPline (closed or open), cut also where it meets
// dualRawOffsetPline and, for an open input, the circles of radius |offset| about the input's
// two end points. An open input's slices begin with the one from the raw offset's start
// (startIndex 0), and a walk ends at the raw offset's last vertex.
std::vector<OpenPolylineSlice> dualSliceAtIntersectsForOffset(const Polyline &originalPline,
                                                              const Polyline &rawOffsetPline,
                                                              const Polyline &dualRawOffsetPline,
                                                              double offset);

// Joins slices end to start where the next slice's first vertex lies within 2·joinTolerance of
// the end in x and in y, the nearest following startIndex first (counted round past
// maxSegmentIndex), of equal ones a slice whose end does not come back to the chain's start.
// With closedResult a chain whose ends meet within 1e-5 (a lone slice: within joinTolerance)
// becomes a closed polyline without the repeated vertex. Chains of fewer than two vertexes are
// dropped (of two or more slices).
std::vector<Polyline> stitchOffsetSlicesTogether(const std::vector<OpenPolylineSlice> &slices,
                                                 bool closedResult, std::size_t maxSegmentIndex,
                                                 double joinTolerance);

} // namespace internal
} // namespace cavc
