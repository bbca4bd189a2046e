#pragma once

#include <nc/kpoint.h>

class KImport2D;

// KEntitySegment: a segment of the 2-D CAD editor, made from a CAM segment: a straight line,
// or an arc of the segment's centre, radius and bulge, direction -1 clockwise and +1 counter-
// clockwise. Splines and other kinds leave it empty.
class KEntitySegment
{
public:
    enum Kind { Empty, StraightLine, BulgeArc };

    // Start, end, centre and radius (rx) of `s`; kind 1 a line, 2 and 3 an arc. Kind 4 logs
    // that the spline belongs to its polyline, any other kind logs it as unknown; both stay
    // empty, as does a null segment.
    explicit KEntitySegment(const KImport2D *s);

    // Lines: the distance to the segment; arcs: to the arc (radially where the point's
    // direction from the centre lies within the sweep, else to the nearer end). An empty
    // segment is 1e10 away.
    double distance2point(double x, double y) const;

    Kind kind = Empty;
    KPoint start;
    KPoint end;
    KPoint center;
    double radius = 0.0;
    double bulge = 0.0;
    int direction = 0;
};
