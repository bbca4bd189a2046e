#pragma once

// point_2d_t: one point of a table of two values.
struct point_2d_t {
    double x = 0;
    double y = 0;
};
