#pragma once

#include <motion/s_cadrheader_t.h>

// G technology block, type 103: the code, an axis or parameter mask and up to 64 data bytes as
// the node carries them.
#pragma pack(push, 1)
struct S_tech_param_t {
    static constexpr int DataSize = 64;
    static constexpr int length(int dataLength) { return 14 + dataLength; }

    S_cadrheader_t header;
    quint32 mask; // the node's nodeFlags
    quint16 techCode;
    quint8 dataLength; // at most 64
    quint8 data[DataSize];
};
#pragma pack(pop)

static_assert(sizeof(S_tech_param_t) == S_tech_param_t::length(S_tech_param_t::DataSize), "78");
static_assert(sizeof(S_tech_param_t) <= S_cadrheader_t::MaxLength, "fits the link");
static_assert(offsetof(S_tech_param_t, mask) == 7, "G technology layout");
static_assert(offsetof(S_tech_param_t, techCode) == 11, "G technology layout");
static_assert(offsetof(S_tech_param_t, dataLength) == 13, "G technology layout");
static_assert(offsetof(S_tech_param_t, data) == 14, "G technology layout");
