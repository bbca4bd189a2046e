#pragma once

// The circle the circle tool is drawing, in drawing units, and which values are fixed (typed
// in, or the centre clicked). A plain record of the drawing area.
struct draw_circle_t {
    double center_x = 0.0;
    double center_y = 0.0;
    double radius = 0.0;
    bool fix_center_x = false;
    bool fix_center_y = false;
    bool fix_radius = false;
};
