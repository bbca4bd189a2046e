#pragma once

#include <motion/s_cadrheader_t.h>

// Two-axis line, type 1: X and Y with raw 32-bit velocity and acceleration (2^-32 steps per
// step and per step per step).
#pragma pack(push, 1)
struct S_cline_t {
    S_cadrheader_t header;
    quint16 nstep;
    qint32 velocityX;
    qint32 accelerationX;
    qint32 velocityY;
    qint32 accelerationY;
};
#pragma pack(pop)

static_assert(sizeof(S_cline_t) == 25, "25 bytes");
static_assert(offsetof(S_cline_t, velocityX) == 9, "two-axis line layout");
static_assert(offsetof(S_cline_t, velocityY) == 17, "two-axis line layout");
