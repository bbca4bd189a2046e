#pragma once

class QPoint;
class QRect;
class ZelXPoint;

// Plane and space measures shared by the interpreter, the CAD editor, the CAM part model, the
// importers, the position feedback and the toolpath view. Plain functions of doubles without
// state, reentrant. Lengths in whatever unit the caller's coordinates are in, angles in
// radians. `sqr` and `sqr2` are in core/numeric.h.

// Length of the 3-D vector (x, y, z).
double Hypot3D(double x, double y, double z);
// Length of the 2-D vector (x, y).
double vect_length(double x, double y);
// Distance between (x1, y1) and (x2, y2).
double vect_d(double x1, double y1, double x2, double y2);
// Dot product x1 * x2 + y1 * y2 of two 2-D vectors; both names are in use.
double vect_scalar(double x1, double y1, double x2, double y2);
double dotProduct(double x1, double y1, double x2, double y2);
// x^2 + y^2.
double distanceSquared(double x, double y);
// The SQUARED distance between (x1, y1, z1) and (x2, y2, z2): no square root is taken, so it
// serves comparisons without the cost of one.
double dist_p_p(double x1, double y1, double z1, double x2, double y2, double z2);
// Distance from the point P to the segment A-B in space; pass z = 0 for a plane test. A
// segment of zero length gives the distance to its point.
double dist_p_s(double px, double py, double pz, double ax, double ay, double az, double bx,
                double by, double bz);

// Distance from (px, py) to the segment (x1, y1)-(x2, y2): to the foot of the perpendicular
// when it lies on the segment (within 1e-6), else to the nearer end point.
double distance2segment(double px, double py, double x1, double y1, double x2, double y2);
// Distance from (px, py) to the arc about (cx, cy) of the given radius from (x1, y1) to
// (x2, y2), clockwise for dir < 0, counter-clockwise otherwise (the sweep as CalcDelta takes
// it): |distance to the centre - radius| where the ray from the centre through the point meets
// the arc, else the distance to the nearer end.
double distance2arc(double px, double py, double x1, double y1, double x2, double y2, double cx,
                    double cy, double radius, int dir);
// Foot (fx, fy) of the perpendicular from (px, py) onto the infinite line through (x1, y1) and
// (x2, y2). A line with |x2 - x1| < 1e-6 counts as vertical and gives (x1, py), also for two
// equal points.
void projectionPointLine(double x1, double y1, double x2, double y2, double px, double py,
                         double &fx, double &fy);
// Intersection (x, y) of the infinite lines P1P2 and P3P4: 1. Parallel lines (and a line of
// two equal points) give 0, a debug line with the points, and leave x and y untouched.
int line2LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4, double &x, double &y);

// The two bevel angles of a corner from the three rotation angles a, b and c (radians): the
// first is returned, the second written to `out`. Where a direction the angles are taken of
// has no length (for instance all three angles 0) its angle counts as 0 instead of NaN.
double getBevel4Corner(double a, double b, double c, double &out);

// Widens `rect` so that it holds the point (right edge, left edge, top, bottom in that order;
// top is the smaller y as everywhere in Qt).
void expandRect(QRect &rect, const QPoint &point);
// The same with the point's x and y, each rounded half away from zero.
void expandRect(QRect &rect, const ZelXPoint &point);
