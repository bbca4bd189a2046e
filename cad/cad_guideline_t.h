#pragma once

#include <cad/vec2.h>

// One guide line of the drawing area: the infinite line through `start` and `end` (drawing
// units). Two equal points give a line without a direction. Saved as {"start_x", "start_y",
// "end_x", "end_y"} in the project file's "xline_list".
struct cad_guideline_t {
    Vec2 start;
    Vec2 end;
};
