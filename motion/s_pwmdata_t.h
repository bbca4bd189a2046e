#pragma once

#include <motion/s_cadrheader_t.h>

// Laser power data block, type 21: pairs of power value and duration in steps, one byte each.
// At most 116 pairs: 8 + 2 n must stay within the link's largest block (S_cadrheader_t::
// MaxLength); 118 pairs would make a 244-byte block that the link never delivers.
#pragma pack(push, 1)
struct S_pwmdata_t {
    static constexpr int MaxPairs = 116;
    static constexpr int length(int pairs) { return 8 + 2 * pairs; }

    struct Pair {
        quint8 power;
        quint8 duration; // steps
    };

    S_cadrheader_t header;
    quint8 count; // pairs that follow
    Pair pair[MaxPairs];
};
#pragma pack(pop)

static_assert(sizeof(S_pwmdata_t) == S_pwmdata_t::length(S_pwmdata_t::MaxPairs), "240 bytes");
static_assert(sizeof(S_pwmdata_t) <= S_cadrheader_t::MaxLength, "power data fits the link");
static_assert(S_pwmdata_t::length(S_pwmdata_t::MaxPairs + 1) > S_cadrheader_t::MaxLength,
              "the cap is the largest count that fits");
static_assert(offsetof(S_pwmdata_t, count) == 7, "power data layout");
static_assert(offsetof(S_pwmdata_t, pair) == 8, "power data layout");
