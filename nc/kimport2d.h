#pragma once

#include <core/cavc_vertex.h>
#include <core/zelxpoint.h>
#include <nc/kpoint.h>
#include <nc/movemode_t.h>
#include <nc/x3point.h>

#include <QVector>

#include <utility>

class K3Spline;
class KImportPart;
class QPointF;
class QRectF;
struct ZelXNPoint;

// KImport2D: one segment of the CAM geometry and of imported drawings, or of a path the
// line-to-arc recovery rebuilt: a rapid move, a line, an arc either way or a spline from `start`
// to `end`, in drawing units with Y up. Only X and Y take part in the geometry; Z is carried,
// copied and compared. Angles are radians counter-clockwise from +X; an arc's sweep is negative
// clockwise (kind 2), positive counter-clockwise (kind 3).
//
// A plain class without virtual operations. The segment owns its spline: copies (the C++ copy
// and assignment copy every field, the pointer copy KImport2D(KImport2D*) every field but the
// mode) copy it deeply, the destructor deletes it. Used by one thread at a time.
class KImport2D
{
public:
    enum Type { Rapid = 0, Line = 1, ArcClockwise = 2, ArcCounterClockwise = 3, Spline = 4 };

    // Kind -1 (not yet given one), line -1, everything else 0, no spline.
    KImport2D() = default;
    // The given kind, line -1, everything else 0.
    explicit KImport2D(int action);
    // The three points copied (a null one stays 0); line -1. Arcs (kinds 2 and 3) take both
    // radii from the XY distance of start and centre.
    KImport2D(int action, const X3Point *start, const X3Point *end, const X3Point *center);
    // The same from program points (x, y, z of each); the line is the end point's (-1 without
    // one).
    KImport2D(int action, const ZelXNPoint *start, const ZelXNPoint *end, const ZelXNPoint *center);
    // A copy of every field of `other` but the mode (0); the spline copied. An arc with a radius
    // below 1e-4 takes both radii from the XY distance of start and centre. Null: as KImport2D().
    explicit KImport2D(const KImport2D *other);
    KImport2D(const KImport2D &other);
    KImport2D(KImport2D &&other) noexcept;
    KImport2D &operator=(const KImport2D &other);
    KImport2D &operator=(KImport2D &&other) noexcept;
    ~KImport2D();

    // Kind 1 from (x1, y1) to (x2, y2); nothing else changes.
    void initLine(double x1, double y1, double x2, double y2);
    // The arc from (x1, y1) to (x2, y2) with the polyline bulge b: counter-clockwise for a
    // positive sweep 4 atan(b), clockwise otherwise; radii and centre from the chord.
    void initBulge(double x1, double y1, double x2, double y2, double b);
    // Kind 4, start p0 and end p3, the spline (made when missing) the cubic Bezier of the four.
    void initBezier3(const KPoint &p0, const KPoint &p1, const KPoint &p2, const KPoint &p3);
    // Centre and direction of the arc of the given radius between start and end from the flags
    // large_arc and sweep (sweep 1: clockwise). A radius below half the chord puts the centre
    // at the chord's midpoint (a debug line). Radii unchanged; true.
    bool fillArcCenter(double radius);
    movemode_t getMode() const { return mode; }
    void setMode(const movemode_t &m) { mode = m; }

    // Direction of travel at start and at end: lines and splines the chord's, arcs the
    // tangent's; 0 for other kinds.
    double getTangentAngle() const;
    double getTangentEndAngle() const;
    // The signed sweep of an arc (CalcDelta of the start and end angles about the centre): a
    // clockwise arc whose ends coincide sweeps -2 pi, a counter-clockwise one 0.
    double getArcDeltaAngle() const;
    // tan(sweep / 4) of an arc within -0.999999 .. 0.999999; 0 for other kinds.
    double getBulge() const;
    // Kinds up to 3: start and end within 1e-4 in X and in Y. Splines: no spline object.
    bool noMove() const;
    // Whether the direction of (x, y) from the centre lies within the arc's sweep (an end
    // within 1e-9 included). The distance from the centre is not tested.
    bool isPointOnArc(double x, double y) const;
    // Lines: within 1e-4 of the segment; arcs: isPointOnArc; otherwise false.
    bool pointOnTheLine(double x, double y) const;
    // (x, y) within 1e-8 (|dx| + |dy|) of start or end.
    bool pointOnTheEnd(double x, double y) const;
    // Distance from (x, y): lines to the segment, arcs to the arc (radially where the point's
    // direction from the centre lies within the sweep, else to the nearer end); 1e10 for
    // other kinds.
    double distance2point(double x, double y) const;
    // Lines: both ends of `other` within `tolerance` of this one (a debug line). Two splines:
    // the ends within 1e-4 (|dx| + |dy| of both ends summed). Never for arcs.
    bool isDuplicate(const KImport2D *other, double tolerance) const;
    // Lines: both ends of `other` within 1e-4; arcs: both ends pass isPointOnArc; two splines
    // as isDuplicate.
    bool isPartInside(const KImport2D *other) const;
    // Same kind and the same ends (X, Y, Z within 1e-4): lines, arcs with the same centre,
    // splines with the same control points (X, Y within 1e-6). A line also equals its reverse.
    bool isEqual(const KImport2D *other) const;

    // Grow the rectangle (or the corners) by start, end and, for arcs, the extreme points of
    // the circle the arc passes.
    void updateRect(QRectF *r) const;
    void updateArcRect(QRectF *r) const;
    void updateBound(QPointF *min, QPointF *max) const;
    void updateArcRect(QPointF *min, QPointF *max) const;

    // Transforms of X and Y (Z stays) of start, end, center, p1 and p2. Translation and
    // scaling reach the spline; scaling scales the radii; a mirror, or a scale of factors of
    // different sign, turns an arc's direction. Rotations below 1e-6 in size do nothing.
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double angle);
    void rotate(double angle, double cx, double cy);
    // Rotation about the origin, then the scale, then the shift; radii stay.
    void rotate_scale_shift(double dx, double dy, double sx, double sy, double angle);
    void mirrorX();
    void mirrorY();
    // Start and end exchanged, an arc's direction turned, the spline run backwards.
    void swap();
    // An arc whose ends lie within 0.01 (|dx| + |dy|) becomes a line.
    void simplifyShort();

    // Clears `out` and appends the one crossing of the line through a and b with the arc (the
    // one nearer b); the count of points in `out`.
    int intersectionArcLine(KPoint a, KPoint b, QVector<KPoint> *out) const;

    // One debug line in G-code form; one warning line with the points and the kind.
    void Print() const;
    void Debug() const;

    int action = -1;
    int numline = -1; // program line
    X3Point start;
    X3Point end;
    X3Point center; // arcs: absolute
    K3Spline *spline = nullptr; // owned; kind 4
    X3Point p1; // inner Bezier control points as read
    X3Point p2;
    double rx = 0.0; // arc radius (an elliptical arc's X radius)
    double ry = 0.0;
    int large_arc = 0; // elliptical-arc flags as read
    int sweep = 0;
    double angle_rotate = 0.0;
    movemode_t mode = 0;

private:
    void turnArc();
    void radiiFromCenter();
    // The sweep direction the arc's angles are taken with: -1 clockwise, else +1.
    int direction() const { return action == ArcClockwise ? -1 : 1; }
};

// Copies x, y and z of a program point (a null one gives 0).
void init_point(X3Point &out, const ZelXNPoint *p);

// Two lines on one line, or two arcs on one circle (checkArcsOverlay): 1 when a lies on b, 2
// when b lies on a; a line a that overlaps b partly is cut back to b's end inside it and gives
// 0, as do segments that do not overlap. A line with an arc gives 0.
int checkOverlay(KImport2D *a, KImport2D *b);
int checkArcsOverlay(KImport2D *a, KImport2D *b);

// The smallest distance from (x, y) to a segment's start; 1e10 for no segments.
double contour2point(const QVector<KImport2D *> *list, double x, double y);

// The box of the polyline piece from `from` to `to` with from's bulge: first the minimum,
// second the maximum corner (X and Y; the other coordinates 0).
std::pair<ZelXPoint, ZelXPoint> CheckBulgeRect(const cavc_vertex *from, const cavc_vertex *to);
