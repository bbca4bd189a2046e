#pragma once

class QPoint;

// Plane geometry used for directions and arc sweeps everywhere. Angles in radians.

// Direction of the vector (dx, dy) in (-pi, pi]. Components below 1e-9 count as zero; the
// null vector gives +pi/2.
double CalcAngle(double dx, double dy);

// Signed angle swept from the start direction to the end direction: counter-clockwise
// (dir >= 0) in [0, 2pi), clockwise (dir < 0) in [-2pi, 0). Equal directions give 0
// counter-clockwise and -2pi clockwise; `full` gives dir * 2pi.
double CalcDelta(double start, double end, int dir, bool full);
// The same for the directions of two integer vectors, without the full-circle case.
double CalcDelta(const QPoint &start, const QPoint &end, int dir);

// Foot of the perpendicular from (px, py) onto the line through (x1, y1) and (x2, y2), into
// (fx, fy). Returns fx.
double perpendicular(double &fx, double &fy, double px, double py, double x1, double y1, double x2,
                     double y2);
