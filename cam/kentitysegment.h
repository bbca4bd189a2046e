#pragma once

#include <cam/kentity.h>
#include <nc/kpoint.h>

#include <QVector>

class KImport2D;
class QJsonArray;
class QJsonObject;
struct rotate_2d_t;

// KEntitySegment: the CAD editor's drawing record, one line (type 0), bulge arc (1), full
// circle (2), quadratic Bezier (3) or cubic Bezier (4), in drawing units with Y up; angles in
// radians, counter-clockwise positive. The CAM engine builds it from a CAM segment and borrows
// its distances; the editor's polyline owns the segments it lists (made with new). A plain
// record without a virtual table, used on one thread at a time.
//
// An arc is drawn and measured from start, end, center and the sign of direction (+1
// counter-clockwise, -1 clockwise); its radius is the distance from start to center. bulge,
// tan(sweep / 4), is a second description kept in step only by adjustArc, adjustBulge and
// fillBulge. For a line, center is its midpoint where adjustStart, adjustEnd or adjustBulge
// left it, and lineA, lineB and direction are the line's equation A x + B y + C = 0 (C in
// direction) after makeLine only. A Bezier's control points are center (next to start) and,
// for the cubic, knot2 (next to end). A circle's start mark is lineB = 1 with start and end on
// the circle.
class KEntitySegment : public KEntity
{
public:
    enum Type { Line = 0, Arc = 1, Circle = 2, QuadraticBezier = 3, CubicBezier = 4 };

    // A line from (0, 0) to (0, 0), every field 0.
    KEntitySegment() = default;
    // Every field of `other` but the weights (which stay 0); null gives the default segment.
    explicit KEntitySegment(const KEntitySegment *other);
    // Start, end and centre and the radius (rx) of a CAM segment: kind 1 a line, 2 a
    // clockwise and 3 a counter-clockwise arc with the segment's bulge. Kind 4 logs that the
    // spline belongs to its polyline, any other kind logs it as unknown; both, like a null
    // segment, keep type 0 with the fields copied so far.
    explicit KEntitySegment(const KImport2D *k);

    // Start (x1, y1) and end (x2, y2); nothing else changes.
    void setAB(double x1, double y1, double x2, double y2);

    // Queries; none changes the segment but getArcDeltaAngle().
    // |dx| + |dy| between start and end below 1e-4.
    bool isEmpty() const;
    // The straight distance from start to end, whatever the type.
    double length() const;
    // |dx| + |dy| from (x, y) to start, to end.
    double isStart(double x, double y) const;
    double isEnd(double x, double y) const;
    // (x, y) within |dx| + |dy| < 1e-8 of start or end.
    bool pointOnTheEnd(double x, double y) const;
    // (x, y) within the box of start and end widened by 1e-8 (bounds included).
    bool pointOnTheLine(double x, double y) const;
    // (x, y) strictly inside the box of start and end widened by 1e-9.
    bool isPointInsideLine(double x, double y) const;
    // The same test of p against the box of a and b.
    static bool isPointInsideLine(KPoint p, KPoint a, KPoint b);
    // Whether the direction of (x, y) from center lies within the arc's sweep (in the sense of
    // the integer part of direction); within 1e-9 degrees of either end direction counts. The
    // distance from the centre is not looked at.
    bool isPointInsideArc(double x, double y) const;
    // Circles: true. Arcs: the direction of p from center within the sweep from start (ends
    // included). Every other type: false.
    bool isPointOnArc(KPoint p) const;
    // CalcDelta of the start and end directions about center in the sense dir.
    double getArcDeltaAngle(int dir) const;
    // The sweep of the shorter arc from start to end about center, in [0, pi]; direction
    // becomes its sense (+1 or -1).
    double getArcDeltaAngle();
    // The distance from (x, y): lines to the segment, arcs by distance2arc, circles radially,
    // Beziers to their eight chords (type 5 as a quadratic). Any other type is 1e9 away, with
    // a log line.
    double distance2point(double x, double y) const;
    // Radially (| |q - center| - R |, R the radius of a circle or the distance from start to
    // center) where the ray from the centre through (x, y) meets the arc, else the distance to
    // the nearer end. A closed arc sweeps 0 counter-clockwise (so it is measured to its ends)
    // and -2 pi clockwise (measured radially).
    double distance2arc(double x, double y) const;
    // | |q - center| - radius |.
    double distance2circle(double x, double y) const;
    // The smallest distance to the chords between start, the curve at t = 1/8 .. 7/8 and end:
    // the cubic over start, center, knot2, end; the quadratic over start, center, end.
    double distance2bspline(double x, double y) const;
    double distance2bspline2(double x, double y) const;
    // Clears `out`, then appends the crossing nearer to p2 of the line through p1 and p2 with
    // the circle about center through start, when it lies within the arc's sweep; a touching
    // point only within the box of p1 and p2. The count of points in `out` (0 or 1).
    int intersectionArcLine(KPoint p1, KPoint p2, QVector<KPoint> *out) const;
    // Whether `other` is the same segment (found again after a copy): the same type, and
    // circles with the same centre and radius (within 1e-4), lines with the same ends either
    // way, arcs with the same ends and bulge or reversed with the opposite bulge (within
    // 1e-4); otherwise every point, bulge, line coefficient and direction within 1e-4.
    bool isEqual(const KEntitySegment &other) const;
    // Whether `other` duplicates this segment for the CAM screen's clean-up (not symmetric:
    // callers test both ways). Circles: the same circle. Lines: the other lies on this one.
    // Arcs: the same ends with the same bulge, or the reversed ends with the opposite bulge.
    // A Bezier never duplicates a line, arc or circle; two Beziers of one type duplicate when
    // their points match in order or fully reversed.
    bool isEqualX(const KEntitySegment &other) const;

    // Crossings with `other` into `out`, by the pair of types: lines, arcs and circles, in a
    // fixed order; any other pair (a Bezier on either side) logs and gives 0 with `out` as it
    // was. The line routines store each line's equation (as makeLine does).
    int intersection(KEntitySegment *other, QVector<KPoint> *out);
    // The crossing of this line and the line `other` within both (boxes widened by 1e-8):
    // appended, 1. Parallel lines or a crossing off either segment empty `out`: 0.
    int intersectionLines(KEntitySegment *other, QVector<KPoint> *out);
    // The crossings of `line` with `arc` on the arc's circle enlarged by 1e-9, first the one
    // further along the line, each within the line's open box and the arc's sweep; appended
    // to `out` (not cleared), whose size is returned. The segment called on plays no part.
    int intersectionLineArc(KEntitySegment *line, KEntitySegment *arc, QVector<KPoint> *out);
    // The same with a circle (its radius enlarged by 1e-9, a touching point within 5e-9, no
    // sweep test); 0 when the line misses it, 1 or 0 for a touching point.
    int intersectionLineCircle(KEntitySegment *line, KEntitySegment *circle,
                               QVector<KPoint> *out);
    // The crossings of two circles, two arcs (within both sweeps) or a circle and an arc
    // (within the arc's sweep, ends included): `out` cleared, first the point right of the
    // direction from the first centre to the second, then the left one unless it lies within
    // 1e-6 of it. The count.
    int intersectionCircles(KEntitySegment *other, QVector<KPoint> *out);
    int intersectionArcs(KEntitySegment *other, QVector<KPoint> *out);
    int intersectionCircleArc(KEntitySegment *circle, KEntitySegment *arc, QVector<KPoint> *out);

    // The integer part of direction, the sense the sweeps take; within the int range, NaN 0.
    int directionSense() const;

    // Changes.
    // lineA, lineB and direction the equation of the line through start and end.
    void makeLine();
    // Moves start, end, center and knot2.
    void translate(double dx, double dy);
    // Scales the four points by f about (cx, cy), and the radius.
    void scale(double cx, double cy, double f);
    // Rotates the four points about r's centre by r's angle; r's point is left at the rotated
    // knot2. Line coefficients stay as they were.
    void rotate(rotate_2d_t *r);
    // Rotates the four points counter-clockwise by `angle` about (cx, cy); a line gets its
    // equation anew.
    void rotate(double cx, double cy, double angle);
    // Move start, or end; a line keeps center at its midpoint, an arc gets center and
    // direction from its bulge.
    void adjustStart(double x, double y);
    void adjustEnd(double x, double y);
    // bulge = b: below 1e-6 in size a line (direction 0, center the midpoint), otherwise an
    // arc with center and direction from the bulge.
    void adjustBulge(double b);
    // direction the bulge's sign, center the centre of the bulge arc from start to end; the
    // radius stays.
    void adjustArc();
    // bulge, type and direction from start, end and center: the shorter arc as counter-
    // clockwise (bulge within 0.999999), a line for no sweep.
    void fillBulge();

    // Appends the segment's record of 13 keys to `list`.
    void jsonSave(QJsonArray &list) const;
    // Fills the segment from a record: each numeric key read, the rest left as it is; an
    // arc's bulge out of range, or missing, is computed from its points.
    // Why a record cannot stand for a segment, empty when it can: a key of the record that
    // holds no number or one beyond `limit` (the bulge only needs to be finite), a type that
    // is none of the drawn ones, or a point or radius its type is drawn from missing. A
    // record jsonSave wrote of a segment within the limit always passes.
    static QString recordFault(const QJsonObject &obj, double limit);
    void readFromJson(const QJsonObject &obj);

    KPoint start;
    KPoint end;
    KPoint center;
    KPoint knot2;
    double bulge = 0.0;
    double lineA = 0.0;
    double lineB = 0.0;
    double direction = 0.0;
    double radius = 0.0;
    // Rational weights of start, center, knot2 and end; read by nothing, not copied.
    double weights[4] = {0.0, 0.0, 0.0, 0.0};
    int type = Line;

private:
    // The crossing of intersectionArcLine into `point`, without a list: false for none.
    bool arcCrossing(const KPoint &p1, const KPoint &p2, KPoint &point) const;
};

// Replaces r's (x, y) by the point rotated about r's centre by r's angle.
void rotate2d(rotate_2d_t *r);

// The crossings of the circles about (x1, y1) of radius r1 and about (x2, y2) of radius r2:
// `out` cleared, first the point right of the direction from the first centre to the second,
// then the left one unless it lies within 1e-7 of it. The count.
int intersectionCircles(double x1, double y1, double r1, double x2, double y2, double r2,
                        QVector<KPoint> *out);
