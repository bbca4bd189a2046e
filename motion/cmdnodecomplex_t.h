#pragma once

#include <motion/cmdnodeheader_t.h>
#include <motion/plpointsingle_t.h>

// A motion node (rapid, line, arc, raster line, and the wait codes without payload): the header
// and one PLpointSingle_t per set bit of entryMask, axis entries first, then the centre
// entries. Built in a value-initialised local buffer (`cmdNodeComplex_t node{};`) and queued
// with cmd2core_t::newMotionNode, which copies the 36 + 32 n meaningful bytes.
#pragma pack(push, 1)
struct cmdNodeComplex_t {
    static constexpr int MaxEntries = 11; // 8 axes and 3 centre coordinates

    cmdNodeHeader_t header;
    PLpointSingle_t point[MaxEntries];

    // The entry walk: the index of the entry of mask bit `bit` (0..10) is the number of set
    // bits below it; -1 when the bit is clear or out of range.
    int entryIndex(int bit) const;
    // Entries the mask gives (bits 11..15 are ignored).
    int entryCount() const;
    // The entry of `bit`, or null when the node has none: an axis without an entry keeps the
    // compiler's current position and speed, a missing centre coordinate is the start
    // position of that axis.
    const PLpointSingle_t *entry(int bit) const;
    // Sets the entry of `bit` (0..10), inserting it in bit order when the mask did not have it.
    // False for a bit out of range.
    bool setEntry(int bit, const PLpointSingle_t &value);

    // Bytes of the node that carry meaning: 36 + 32 n for n entries.
    int meaningfulBytes() const { return int(sizeof(cmdNodeHeader_t)) + 32 * entryCount(); }
    // The node's length on the queue, 356 + 8 n bytes of the record's data.
    int queuedLength() const { return 356 + 8 * entryCount(); }
};
#pragma pack(pop)

static_assert(sizeof(cmdNodeComplex_t) == 36 + 11 * 32, "cmdNodeComplex_t is 388 bytes");
static_assert(offsetof(cmdNodeComplex_t, point) == 36, "the entries follow the header");
