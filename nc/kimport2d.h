#pragma once

#include <nc/x3point.h>

struct ZelXNPoint;

// One 2-D segment of an imported drawing, or of a path the line-to-arc recovery rebuilt:
// a rapid move, a line, an arc or a spline from `start` to `end`. Points in the units of the
// program they come from. A plain value, owned by the list that holds it.
class KImport2D
{
public:
    enum Type { Rapid = 0, Line = 1, ArcClockwise = 2, ArcCounterClockwise = 3, Spline = 4 };

    KImport2D() = default;
    // A segment from program points (x, y, z of each). The program line number is the end
    // point's; without a centre the centre is zero. Arcs take their radius from start and
    // centre (in x/y).
    KImport2D(int type, const ZelXNPoint *start, const ZelXNPoint *end, const ZelXNPoint *centre);

    int type = Rapid;
    int nLine = -1; // program line number
    X3Point start;
    X3Point end;
    X3Point centre;
    double radius = 0.0; // arcs only
};
