#pragma once

#include <motion/s_cline_t.h>

// Bevel block: the two-axis line of S_cline_t and a 16-bit bevel parameter.
#pragma pack(push, 1)
struct S_bevel_t {
    S_cline_t line;
    quint16 bevel;
};
#pragma pack(pop)

static_assert(sizeof(S_bevel_t) == 27, "27 bytes");
static_assert(offsetof(S_bevel_t, bevel) == 25, "bevel layout");
