#pragma once

#include <QString>

// The wireless pendant's display record. The position feedback fills it after every position
// update while a pendant driver has pointed `xhc` at its record; GUI thread.
struct zel_xhc_t {
    // Work X, Y, Z, A; machine X, Y, Z, A; feed override; path speed; G-variable 7073;
    // spindle speed.
    double display[12] = {};
    // The step multiplier (1, 10, 100 or 1000), the pendant model (the USB product
    // identifier; 0xEB91 the PHB04B) and the display page (0 the driver's main page).
    qint32 multiplier = 1;
    int model = 0;
    int page = 0;
};

// The four lines for the pendant's display and the four last sent.
extern QString XHCLines[4];
extern QString XHCLinesPrev[4];

// The record of the connected pendant, or null while none is connected.
extern zel_xhc_t *xhc;
