#pragma once

// int_x2_t: a pending repaint of the 2D view: the layer index and the start index.
struct int_x2_t {
    int layer = 0;
    int start = 0;
};
