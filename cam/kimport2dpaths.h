#pragma once

#include <cam/clipperadapter.h>

class K3Spline;
class KContour;
class KImport2D;

// The CAM segment and spline on the CAM engine's own types: integer paths and contours.

// Appends the arc's points after its start to `path`, each (x * sx, y * sy) truncated toward
// zero: n - 1 points evenly along the sweep, n the sweep over the angle whose chord deviates
// `tolerance` from the arc, plus one, then the end. A radius of at most half the tolerance, a
// tolerance that gives no angle, or a segment that is not an arc: the end alone.
void arc2path(const KImport2D &segment, Path64 &path, double tolerance, double sx, double sy);
// The smallest distance from (x, y) to a point of the path; 1e10 for an empty one.
double path2point(const Path64 &path, double x, double y);
// Appends the spline's contour approximation (K3Spline::contourPoints) as straight vertices
// through appendVertex; logs when the contour then does not end at the end control point.
void splineToContour(const K3Spline &spline, KContour *contour, int perSpan);
// The smallest distance from (x, y) to a vertex of the contour; 1e10 for none.
double contour2point(KContour *contour, double x, double y);
