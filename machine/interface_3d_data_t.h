#pragma once

// interface_3d_data_t: the appearance of a program view: path tuning, extent and dimension
// display, and three RGBA colours (0 to 1 each).
struct interface_3d_data_t {
    float path_tuning = 0;
    int show_extent = 0;
    int show_dimension = 0;
    float dimension_color[4] = {};
    float current_pointer_color[4] = {};
    float program_pointer_color[4] = {};
};
