#pragma once

#include <nc/kpoint.h>

// The arc through three points the arc tool is drawing, in drawing units: start and end (the
// first two clicks), the point it passes through (the pointer), the computed centre and
// radius (or the typed radius), its direction (+1 counter-clockwise, -1 clockwise) and the
// state of the clicks. A plain record of the drawing area.
struct draw_arc_t {
    KPoint start;
    KPoint end;
    KPoint through;
    KPoint center;
    double radius = 0.0;
    double direction = 1.0;
    bool fix_radius = false;
    bool start_set = false;
    bool end_set = false;
};
