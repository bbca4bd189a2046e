#pragma once

#include <core/zelxpoint.h>

// The extents of a set of points (a whole program, an arc): the per-axis minimum followed by
// the per-axis maximum, in machine units and radians. A plain value.
struct XRect {
    ZelXPoint min;
    ZelXPoint max;
};
