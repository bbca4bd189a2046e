#pragma once

#include <motion/s_cadrheader_t.h>

// Technology block, types 116 (M functions) and 102 (on-the-fly commands): 29 bytes.
#pragma pack(push, 1)
struct S_tech_t {
    static constexpr int TextSize = 16;
    static constexpr int Length = 29;

    S_cadrheader_t header;
    quint32 parameter; // the node's nodeFlags
    quint16 techCode;
    char text[TextSize]; // NUL-terminated command text
};
#pragma pack(pop)

static_assert(sizeof(S_tech_t) == S_tech_t::Length, "29 bytes");
static_assert(offsetof(S_tech_t, techCode) == 11, "technology layout");
static_assert(offsetof(S_tech_t, text) == 13, "technology layout");
