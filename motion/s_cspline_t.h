#pragma once

#include <motion/s_cadrheader_t.h>

// Spline block: a cubic Bezier from the model's current X, Y, Z through three control points
// (steps), run over `nstep` steps with the parameter shaped by `shape` (1 linear in time, 0
// quadratic).
#pragma pack(push, 1)
struct S_cspline_t {
    S_cadrheader_t header;
    qint32 nstep;
    quint8 flags; // bit 0 goes to the debug output
    qint32 p1[3];
    qint32 p2[3];
    qint32 p3[3];
    float shape;
};
#pragma pack(pop)

static_assert(sizeof(float) == 4, "the shaping coefficient is a 4-byte float");
static_assert(sizeof(S_cspline_t) == 52, "52 bytes");
static_assert(offsetof(S_cspline_t, flags) == 11, "spline layout");
static_assert(offsetof(S_cspline_t, p1) == 12, "spline layout");
static_assert(offsetof(S_cspline_t, p2) == 24, "spline layout");
static_assert(offsetof(S_cspline_t, p3) == 36, "spline layout");
static_assert(offsetof(S_cspline_t, shape) == 48, "spline layout");
