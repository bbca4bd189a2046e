#pragma once

#include <QtGlobal>
#include <cstddef>

// Block types: byte 2 of a controller block's bytes and the block's DriveCmd.
enum : quint8 {
    CadrLine2 = 1,       // two-axis line (S_cline_t), executed by the model and the simulator
    CadrWait = 3,        // CWaitRec, header only
    CadrLine = 18,       // CLineX (S_clinex_t)
    CadrArc = 19,        // CArcX (S_cavintx_t)
    CadrRasterLine = 20, // CLineX of a raster laser line (S_clinex_t)
    CadrPowerData = 21,  // CPWMData (S_pwmdata_t)
    CadrRapid = 28,      // CG0Rec (S_cg0_t)
    CadrWideArc = 55,    // CArcY (S_cavinty_t)
    CadrFlyTech = 102,   // CTechRec of an on-the-fly command (S_tech_t)
    CadrGTech = 103,     // CGTechRec (S_tech_param_t)
    CadrTech = 116       // CTechRec (S_tech_t)
};

// The first 7 bytes of every controller block, packed, little-endian. The block bytes go to the
// board unchanged: the link layer writes its frame command into byte 0 and sends `length` bytes.
#pragma pack(push, 1)
struct S_cadrheader_t {
    // The largest block the link can carry: the block's length byte is the count of its link
    // frame, and a frame counts at most 240 (a frame length of 239). A longer block never
    // reaches the board, is never acknowledged and is resent for ever, so every layout fits in
    // this (the G technology block's 4-byte envelope included).
    static constexpr int MaxLength = 240;

    quint8 link;   // reserved for the link layer's frame command
    quint8 length; // total length of the block in bytes, bytes 0 and 1 included
    quint8 type;   // block type above
    qint32 number; // block number, written when the block enters the block list
};
#pragma pack(pop)

static_assert(sizeof(S_cadrheader_t) == 7, "the block header is 7 bytes");
static_assert(offsetof(S_cadrheader_t, number) == 3, "block header layout");
