#pragma once

#include <motion/cmdnodeheader_t.h>

// A modal or G technology node (code NodeGTech, and NodeWait71): 103 bytes, queued with
// cmd2core_t::newRawNode(&node, sizeof node). The data layout depends on techCode; the layouts
// the compiler and its model read are built and read here, other codes carry their writers'
// layouts, which the compiler copies into the block unchanged.
#pragma pack(push, 1)
struct cmdNodeGTech_t {
    static constexpr int DataSize = 64;
    static constexpr quint16 EndOfProgram = 888;
    static constexpr int G10Values = 16; // bits 0..15 of nodeFlags
    static constexpr int G10LNumberBit = 8;
    static constexpr int G10PNumberBit = 9;

    cmdNodeHeader_t header;
    quint16 techCode; // G number (10, 33, 43, 44, 49, 54..59), 888 for the end of the program
    quint8 dataLen;   // valid bytes of data, 0..64
    quint8 data[DataSize];

    // dataLen as a reader may use it: a value above 64 is logged as garbage, stored back as 64
    // and read as 64.
    int checkedDataLen();

    // G10: one int32 per set bit of the low 16 bits of nodeFlags, in bit order. Bits 0..7 the
    // axis values in steps, bit 8 the L number, bit 9 the P number, further bits the other
    // parameters.
    // Value of `bit`; false when nodeFlags lacks the bit or dataLen does not reach its slot.
    bool g10Value(int bit, qint32 *value) const;
    // Writes the value of `bit` (which must be set in nodeFlags) and sets dataLen to cover all
    // the values nodeFlags asks for. False for a bit that nodeFlags does not have.
    bool setG10Value(int bit, qint32 value);

    // G33, threading: data byte 0 the spindle encoder channel, bytes 1..3 the encoder counts
    // per revolution (24 bits, little-endian), then for each of X, Y, Z set in nodeFlags a
    // 10-byte group: the thread end of the axis in steps (int32, little-endian) and the axis
    // advance per encoder count in steps as a 32.32 fixed-point number, its low 48 bits most
    // significant byte first. dataLen = 4 + 10 per axis.
    struct G33Axis {
        qint32 end;     // steps
        qint64 advance; // steps per count times 2^32
    };
    // Writes the G33 data for the axes of `axisMask` (bits 0..2; nodeFlags becomes that mask),
    // taking axes[0..2] for X, Y, Z.
    void setG33(quint8 channel, quint32 countsPerRev, quint32 axisMask, const G33Axis axes[3]);
    quint8 g33Channel() const { return data[0]; }
    quint32 g33CountsPerRev() const;
    // The group of axis 0..2 (the advance sign-extended from 48 bits); false when nodeFlags
    // lacks the axis or dataLen does not reach its group.
    bool g33Axis(int axis, G33Axis *out) const;

    // The end-of-program node written after M02: techCode 888, dataLen 0, nodeFlags 0,
    // srcLine -999. numNC is the interpreter's last record number.
    void setEndOfProgram(qint32 numNC, qint32 nodeNumber);
};
#pragma pack(pop)

static_assert(sizeof(cmdNodeGTech_t) == 103, "cmdNodeGTech_t is 103 bytes");
static_assert(offsetof(cmdNodeGTech_t, techCode) == 36, "cmdNodeGTech_t layout");
static_assert(offsetof(cmdNodeGTech_t, dataLen) == 38, "cmdNodeGTech_t layout");
static_assert(offsetof(cmdNodeGTech_t, data) == 39, "cmdNodeGTech_t layout");
