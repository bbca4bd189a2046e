#pragma once

// pendant_widget_cfg_t: the on-screen pendant's layout: increment and decrement keys, its size
// in pixels, the jog keys and axis selectors it shows (flags 0 or 1) and the jog steps it
// offers (bit i: step i, 0 to 3). The interface reader of the core object fills it; the
// pendant widget reads it when it is built. GUI thread.
struct pendant_widget_cfg_t {
    int inc_dec = 0;
    int size_x = 310;
    int size_y = 520;
    int jog_xyz = 0;
    int jog_a = 0;
    int jog_b = 0;
    int jog_c = 0;
    int axes_xyz = 0;
    int axes_a = 0;
    int axes_b = 0;
    int axes_c = 0;
    int step_mask = 0;
};

// The one layout of the on-screen pendant.
extern pendant_widget_cfg_t pendant_widget_cfg;
