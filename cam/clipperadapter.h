#pragma once

// The integer polygons of the CAM and of nesting over the polygon clipping library: 64-bit
// points (X, Y) and paths of them. The only header that includes the library.
#include <clipper.hpp>

using Point64 = ClipperLib::IntPoint;
using Path64 = ClipperLib::Path;
using Paths64 = ClipperLib::Paths;

// The operations of nesting on closed paths. A path is closed implicitly (its first point is
// not repeated). Every loop these give back runs as nesting keeps it, in a frame with y up: an
// outer loop counter-clockwise (a negative nesting area, Path64's positive library area) and a
// hole clockwise, whatever the library returned. Loops come depth first: an outer loop, then
// its holes, then the outer loops inside those. A call that the library refuses (a coordinate
// beyond its range of about +-4.6e18) fails and leaves an empty solution. Each call keeps its
// own engine, so threads may call them at once.

// The offset of the closed path by `delta` (positive grows it) with the square join: every
// corner is cut off at `delta` from the vertex, so the result contains the bevelled offset and
// keeps every point at least `delta` from the outline. False when the library refuses it.
bool clipperOffset(const Path64 &path, double delta, Paths64 &solution);
// The Minkowski sum of two closed paths: the parallelograms of every edge of `path` swept
// along every edge of `pattern`, united with the non-zero rule. False when the library refuses.
bool clipperMinkowskiSum(const Path64 &pattern, const Path64 &path, Paths64 &solution);
// The union of the closed paths with the non-zero rule.
bool clipperUnion(const Paths64 &subjects, Paths64 &solution);
// The closed `subjects` less the closed `clips`, both filled by the non-zero rule.
bool clipperDifference(const Paths64 &subjects, const Paths64 &clips, Paths64 &solution);

// The closed path with vertices removed within `epsilon` (in the path's units): a vertex is
// removed only while every vertex removed between its kept neighbours lies within `epsilon` of
// the edge that joins them, so every input vertex lies within `epsilon` of the result. The
// kept vertices keep their order and orientation. A result of fewer than three vertices would
// not be a polygon: the path then comes back unchanged.
Path64 SimplifyPath(const Path64 &path, double epsilon);
