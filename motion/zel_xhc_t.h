#pragma once

// The wireless pendant's display record. The position feedback fills it after every position
// update while a pendant driver has pointed `xhc` at its record; GUI thread.
struct zel_xhc_t {
    // Work X, Y, Z, A; machine X, Y, Z, A; feed override; path speed; G-variable 7073;
    // spindle speed.
    double display[12] = {};
};

// The record of the connected pendant, or null while none is connected.
extern zel_xhc_t *xhc;
