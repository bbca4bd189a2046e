#pragma once

#include <QList>

#include <vector>

class KTriangle;
class ZelXPoint;
struct KPoint;

// Plane geometry of the height map and the flatbed correction: convex hull and its crossings
// with grid lines, triangle look-up, distance to a segment, extrapolation beyond the measured
// triangles. Free functions on values; none keeps state. Coordinates in job units.

// A line a*x + b*y + c = 0.
struct line_t {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

// A circle of radius r about (x, y).
struct circle_t {
    double r = 0.0;
    double x = 0.0;
    double y = 0.0;
};

// Foot (rx, ry) of the perpendicular from (px, py) onto the line through (x1, y1) and
// (x2, y2); a line with |x2 - x1| < 0.0001 counts as vertical and gives (x1, py).
void point2line(double x1, double y1, double x2, double y2, double px, double py, double &rx,
                double &ry);
// Distance from (px, py) to the segment A-B. A segment with |dx| < 0.001 gives the distance to
// its lower-x end (the end point, not the segment).
double distanceToLine(double px, double py, double ax, double ay, double bx, double by);

// The first triangle in list order containing (x, y), or null.
KTriangle *getTriangle(const QList<KTriangle *> &triangles, double x, double y);
// The triangle nearest to (x, y) (strictly nearer replaces), or null for an empty list.
KTriangle *getTriangle2(const QList<KTriangle *> &triangles, double x, double y);
// True when (x, y) lies in one of the triangles of a Delaunay list of float sextuples
// (x0, y0, x1, y1, x2, y2), evaluated in single precision.
bool insideHull(const std::vector<float> &triangleList, float x, float y);

// Convex hull, counter-clockwise from the lowest x (lowest y among equals), collinear points on
// an edge dropped. Three points or fewer come back unchanged.
std::vector<KPoint> convex_hull(std::vector<KPoint> points);
// The y values where the vertical line at x crosses the hull's edges, in edge order; a
// near-vertical edge (|dx| <= 0.001) gives both its end heights.
QList<double> hullIntersectY(const std::vector<KPoint> &hull, double x);
// The x values where the horizontal line at y crosses the hull's edges.
QList<double> hullIntersectX(const std::vector<KPoint> &hull, double y);

// Adds the height of the triangles at the point's x, y to its z: the plane of the containing
// triangle, else the edge extrapolation of the nearest one. Unchanged, with a debug line, when
// the plane is undefined or the list is empty.
void fixPoint(QList<KTriangle *> triangles, ZelXPoint *point);

// (A - O) x (B - O).
double cross(const KPoint &o, const KPoint &a, const KPoint &b);
// Euclidean distance between a and b.
double length(const KPoint &a, const KPoint &b);
// True when one of the chords p1-p2, p2-p3 runs along an axis, except a vertical first chord
// followed by a horizontal second.
bool isPerpendicular(const KPoint &p1, const KPoint &p2, const KPoint &p3);
// (1 - |u|^3)^3 inside |u| < 1, else 0.
double tricube(double u);
// Locally weighted straight-line fit (tricube weights of the plane distance over bandwidth):
// each point's y replaced by the fit at its x.
std::vector<KPoint> loessSmooth(const std::vector<KPoint> &points, double bandwidth);
// Appends the tangent line for centre difference c and radii r1, r2 (none when it does not
// exist).
void tangents(const KPoint &c, double r1, double r2, std::vector<line_t> &lines);
// Common tangents of two circles, up to four.
std::vector<line_t> tangents(const circle_t &a, const circle_t &b);
