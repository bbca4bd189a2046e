#pragma once

// rtcp_debug_t: one RTCP trace the board reported: the tool point x, y, z (machine units) and
// the head angles a, b (degrees).
struct rtcp_debug_t {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double a = 0.0;
    double b = 0.0;
};
