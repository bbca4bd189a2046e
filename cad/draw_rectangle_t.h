#pragma once

// The rectangle the rectangle tool is drawing, in drawing units: the two corners, the lower-
// left corner and the size of the result, and which values were typed in (fixed: no longer
// taken from the pointer). A plain record of the drawing area.
struct draw_rectangle_t {
    double first_x = 0.0;
    double first_y = 0.0;
    double second_x = 0.0;
    double second_y = 0.0;
    double start_x = 0.0;
    double start_y = 0.0;
    double width = 0.0;
    double height = 0.0;
    bool fix_width = false;
    bool fix_height = false;
    bool fix_start_x = false;
    bool fix_start_y = false;
};
