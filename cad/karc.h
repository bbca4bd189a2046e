#pragma once

#include <nc/kpoint.h>

#include <QVector>

#include <cstdint>

// KArc: an arc of the CAD editor from its start, end, centre and direction (+1 counter-
// clockwise, -1 clockwise), with the angles derived once when it is made. Drawing units with Y
// up, radians counter-clockwise positive. A plain value, never changed after construction; the
// radius is the distance from start to centre (the end point is not checked against it).
struct KArc {
    // Copies the three points and the direction; startAngle and endAngle are the directions
    // of start and end from the centre (CalcAngle), sweep the CalcDelta between them in the
    // arc's sense: [0, 2 pi) counter-clockwise, [-2 pi, 0) clockwise.
    KArc(const KPoint *start, const KPoint *end, const KPoint *center, int direction);

    KPoint start;
    KPoint end;
    KPoint center;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double sweep = 0.0;
    double radius = 0.0;
    int32_t direction = 0;
};

// Whether the direction of (x, y) from the arc's centre lies within its sweep (the distance is
// not looked at). Within 1e-9 of the start or end direction counts as inside; a clockwise arc
// sweeps -2 pi from its start direction to itself, so its own end directions are outside.
bool isPointInsideArc(const KArc *arc, double x, double y);

// The point of the segment a-b nearest to p: the foot of the perpendicular where it lies within
// the segment's box widened by 1e-6, else the nearer end (b on a tie).
KPoint nearest2line(KPoint p, KPoint a, KPoint b);

// Clears `out`, then appends the crossing of the line through p1 and p2 with the arc's circle
// that lies nearer to p2, when it lies within the sweep (a touching point only within the box
// of p1 and p2). The count of points in `out`, 0 or 1. With p1 the centre and p2 a query point
// this is the query point's radial projection onto the arc.
int intersectionArcLine(const KArc *arc, const KPoint *p1, const KPoint *p2, QVector<KPoint> *out);

// The distance from (x, y) to the arc: radially where the ray from the centre through the
// point meets the arc, else to the nearer end. Every call writes a debug line.
double distance2arc(double x, double y, const KArc *arc);

// The point of the arc nearest to p: its radial projection where that lies on the arc, else
// the nearer end (the end on a tie).
KPoint nearest2arc(KPoint p, const KArc *arc);

// The centre of the circle through p1, p2 and p3 into `center`, and its radius (the distance
// to p1). Three points on a line give -1: a sloped line leaves `center` as it was (with a debug
// line), two vertical or two horizontal chords set it to ((x2 + x3) / 2, (y1 + y2) / 2).
double getArcCenterPoint(const KPoint *p1, const KPoint *p2, const KPoint *p3, KPoint *center);

// The centre of the arc of `radius` from `start` to `end` into `center`: left of the chord
// start -> end for direction +1, right of it for -1. A radius short of half the chord by less
// than 1e-4 (or 1e-5 of itself) is raised to it, which puts the centre on the midpoint; a
// shorter one leaves `center` as it was, with a debug line.
void getArcCenterPoint(KPoint start, KPoint end, KPoint *center, double radius, int direction);

// -1 when p lies left of the directed line a -> b, +1 when right. A point on the line counts as
// right of a line towards +X and left of one towards -X; a vertical line takes sign(p.x - a.x)
// (0 as +1), turned for a line downwards.
int getPointSide(const KPoint *p, const KPoint *a, const KPoint *b);
