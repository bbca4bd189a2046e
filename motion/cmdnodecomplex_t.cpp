/*
 * Looks up and inserts the entries of a motion node, whose place in the packed array follows from
 * the set bits of entryMask, so mask and array have to change together.
 */
#include <motion/cmdnodecomplex_t.h>

#include <cstring>

static bool validBit(int bit)
{
    return bit >= 0 && bit < cmdNodeComplex_t::MaxEntries;
}

static int bitsBelow(quint16 mask, int bit)
{
    return __builtin_popcount(unsigned(mask) & ((1u << bit) - 1u));
}

int cmdNodeComplex_t::entryIndex(int bit) const
{
    const quint16 mask = header.entryMask;
    if (!validBit(bit) || !(mask & (1u << bit)))
        return -1;
    return bitsBelow(mask, bit);
}

int cmdNodeComplex_t::entryCount() const
{
    return __builtin_popcount(unsigned(header.entryMask) & EntryBits);
}

const PLpointSingle_t *cmdNodeComplex_t::entry(int bit) const
{
    const int i = entryIndex(bit);
    return i < 0 ? nullptr : &point[i];
}

bool cmdNodeComplex_t::setEntry(int bit, const PLpointSingle_t &value)
{
    if (!validBit(bit))
        return false;
    const quint16 mask = header.entryMask & EntryBits;
    const int i = bitsBelow(mask, bit);
    if (!(mask & (1u << bit))) {
        const int after = __builtin_popcount(unsigned(mask)) - i;
        // The number of entries to move comes from the mask before the new bit is added: with bits
        // 0 and 8 set, adding bit 1 gives i = 1 and moves one entry.
        std::memmove(&point[i + 1], &point[i], sizeof(PLpointSingle_t) * size_t(after));
        header.entryMask = quint16(mask | (1u << bit));
    }
    point[i] = value;
    return true;
}
