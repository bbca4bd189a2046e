#pragma once

#include <tube/model/vec2uv.h>
#include <tube/model/vec3.h>

// TubeRect: the section of a rectangular tube's torch path, unrolled to tell the direction of
// a contour. u starts at the lower end of the +Y face (z = -(height/2 - radius)) and runs
// counter-clockwise (Y right, Z up) through the sections 0 (+Y face), 1, 2 (top face), 3, 4
// (-Y face), 5, 6 (bottom face) and 7; consecutive mapped points keep u continuous. A plain
// value.
class TubeRect
{
public:
    // A section of full `width` (Y) and `height` (Z) and corner `radius`. A radius of 0 or less
    // or beyond half the smaller side becomes that half / 1.00001, logged as
    // "Tube Corner Radius Reduced to ".
    TubeRect(double width, double height, double radius);

    // u of `p` (within half a perimeter of the previous mapped point's u) and v = p.x. Throws
    // std::runtime_error "Point not on tube surface within tolerance" for a point on no face
    // and in no corner quadrant within `tolerance`; the previous point is kept then.
    Vec2uv mapPoint(const Vec3 &p, double tolerance);

    double width = 0.0;
    double height = 0.0;
    double radius = 0.0;
    double lengths[8] = {};
    double starts[8] = {};
    double perimeter = 0.0;
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    double lastU = 0.0;
    // 0, 2, 4, 6 for a face, 9 for any corner; -1 before the first point.
    int lastSection = -1;
};
