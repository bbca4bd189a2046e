#pragma once

#include <motion/linear_t.h>
#include <motion/s_cadrheader_t.h>

// Line block, types 18 and 20: one linear_t per set bit of the axis mask (bit k = axis k of X,
// Y, Z, A, B, C, U, V), in bit order. Room for all 8 axes; the length byte counts the records
// that are there.
#pragma pack(push, 1)
struct S_clinex_t {
    static constexpr int MaxAxes = 8;
    static constexpr int length(int axes) { return 10 + 11 * axes; }

    S_cadrheader_t header;
    quint16 nstep; // interpolation steps
    quint8 mask;   // axis mask
    linear_t axis[MaxAxes];
};
#pragma pack(pop)

static_assert(sizeof(S_clinex_t) == S_clinex_t::length(S_clinex_t::MaxAxes), "98 bytes");
static_assert(sizeof(S_clinex_t) <= S_cadrheader_t::MaxLength, "a line fits the link");
static_assert(offsetof(S_clinex_t, nstep) == 7, "line layout");
static_assert(offsetof(S_clinex_t, mask) == 9, "line layout");
static_assert(offsetof(S_clinex_t, axis) == 10, "line layout");
