#pragma once

#include <nc/kpoint.h>

// The rotation record rotate2d works on: the centre, the sine and cosine of the angle
// (radians, counter-clockwise), and the point (x, y) rotated in place, in drawing units.
struct rotate_2d_t {
    KPoint center;
    double sin = 0.0;
    double cos = 1.0;
    double x = 0.0;
    double y = 0.0;
};
