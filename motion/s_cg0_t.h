#pragma once

#include <motion/s_cadrheader_t.h>

// Rapid block, type 28. The board runs it as an acceleration-limited move of the leading axis
// and moves the other axes in proportion.
#pragma pack(push, 1)
struct S_cg0_t {
    static constexpr int MaxAxes = 8;
    static constexpr int length(int axes) { return 18 + 4 * axes; }

    // Bits of `word`.
    static constexpr quint16 Variant = 0x07ff;       // the node's G0 parameter
    static constexpr quint16 MachineCoords = 0x0800; // targets in machine coordinates (G53)
    static constexpr quint16 Absolute = 0x1000;      // targets absolute (clear: displacements)

    S_cadrheader_t header;
    quint16 word;
    qint32 peakVelocity;    // of the leading axis, steps per step, 16 fraction bits
    qint32 acceleration;    // of the leading axis, steps per step per step, 24 fraction bits
    quint8 mask;            // axis mask
    qint32 target[MaxAxes]; // per set mask bit, in bit order: whole steps
};
#pragma pack(pop)

static_assert(sizeof(S_cg0_t) == S_cg0_t::length(S_cg0_t::MaxAxes), "50 bytes");
static_assert(sizeof(S_cg0_t) <= S_cadrheader_t::MaxLength, "a rapid fits the link");
static_assert(offsetof(S_cg0_t, word) == 7, "rapid layout");
static_assert(offsetof(S_cg0_t, peakVelocity) == 9, "rapid layout");
static_assert(offsetof(S_cg0_t, acceleration) == 13, "rapid layout");
static_assert(offsetof(S_cg0_t, mask) == 17, "rapid layout");
static_assert(offsetof(S_cg0_t, target) == 18, "rapid layout");
