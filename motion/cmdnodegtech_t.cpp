/*
 * Packs and unpacks the data bytes of G10 and G33 nodes and fills in the end-of-program node.
 * Values are stored without gaps, so the offset of a value depends on which lower bits nodeFlags
 * has, and changing the flags after writing moves the slots. The G10 and G33 axis readers check a
 * slot against dataLen, which the writers set, before they copy it.
 */
#include <motion/cmdnodegtech_t.h>

#include <QDebug>
#include <cstring>

static const int G33Header = 4;
static const int G33Group = 10;
static const int G33Axes = 3;

static int setBitsBelow(quint32 mask, int bit)
{
    return __builtin_popcount(mask & ((1u << bit) - 1u));
}

int cmdNodeGTech_t::checkedDataLen()
{
    if (dataLen > DataSize) {
        qWarning() << "garbage in the field size is limited to a 64";
        dataLen = DataSize;
    }
    return dataLen;
}

bool cmdNodeGTech_t::g10Value(int bit, qint32 *value) const
{
    const quint32 flags = header.nodeFlags & 0xffffu;
    if (bit < 0 || bit >= G10Values || !(flags & (1u << bit)))
        return false;
    // With flags 0x0105, bit 8 has two set bits below it, so its value starts at byte 8 and needs
    // a dataLen of at least 12.
    const int at = 4 * setBitsBelow(flags, bit);
    if (at + 4 > qMin(int(dataLen), DataSize))
        return false;
    std::memcpy(value, data + at, 4);
    return true;
}

// nodeFlags has to be complete before the first call. As dataLen covers every flagged value at
// once, each of them needs a call of its own.
bool cmdNodeGTech_t::setG10Value(int bit, qint32 value)
{
    const quint32 flags = header.nodeFlags & 0xffffu;
    if (bit < 0 || bit >= G10Values || !(flags & (1u << bit)))
        return false;
    std::memcpy(data + 4 * setBitsBelow(flags, bit), &value, 4);
    dataLen = quint8(4 * __builtin_popcount(flags));
    return true;
}

void cmdNodeGTech_t::setG33(quint8 channel, quint32 countsPerRev, quint32 axisMask,
                            const G33Axis axes[3])
{
    header.nodeFlags = axisMask & 7u;
    std::memset(data, 0, sizeof data);
    data[0] = channel;
    data[1] = quint8(countsPerRev);
    data[2] = quint8(countsPerRev >> 8);
    data[3] = quint8(countsPerRev >> 16);
    int at = G33Header;
    for (int axis = 0; axis < G33Axes; ++axis) {
        if (!(header.nodeFlags & (1u << axis)))
            continue;
        std::memcpy(data + at, &axes[axis].end, 4);
        const quint64 advance = quint64(axes[axis].advance);
        // Most significant byte first: an advance of 1.5 steps per count is 0x180000000 and is
        // stored as 00 01 80 00 00 00.
        for (int i = 0; i < 6; ++i)
            data[at + 4 + i] = quint8(advance >> (8 * (5 - i)));
        at += G33Group;
    }
    dataLen = quint8(at);
}

quint32 cmdNodeGTech_t::g33CountsPerRev() const
{
    return quint32(data[1]) | quint32(data[2]) << 8 | quint32(data[3]) << 16;
}

bool cmdNodeGTech_t::g33Axis(int axis, G33Axis *out) const
{
    const quint32 flags = header.nodeFlags & 7u;
    if (axis < 0 || axis >= G33Axes || !(flags & (1u << axis)))
        return false;
    const int at = G33Header + G33Group * setBitsBelow(flags, axis);
    if (at + G33Group > qMin(int(dataLen), DataSize))
        return false;
    std::memcpy(&out->end, data + at, 4);
    quint64 advance = 0;
    for (int i = 0; i < 6; ++i)
        advance = advance << 8 | data[at + 4 + i];
    // The low 48 bits of a signed number: bit 47 is its sign.
    out->advance = qint64(advance << 16) >> 16;
    return true;
}

// Leaves prgState, moveTime, entryMask and the data bytes as the caller had them.
void cmdNodeGTech_t::setEndOfProgram(qint32 numNC, qint32 nodeNumber)
{
    header.numNC = numNC;
    header.srcLine = -999;
    header.nodeNumber = nodeNumber;
    header.nodeCode = NodeGTech;
    header.nodeFlags = 0;
    techCode = EndOfProgram;
    dataLen = 0;
}
