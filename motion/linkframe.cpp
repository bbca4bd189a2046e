#include <motion/linkframe.h>

#include <core/crc.h>

#include <array>
#include <cstddef>

static constexpr std::array<unsigned char, 256> syndromeTable()
{
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[std::size_t(b)] = linkSyndrome(static_cast<unsigned char>(b));
    return table;
}

// A constant expression, so the table is filled before any code of the program runs.
const std::array<unsigned char, 256> sindrome = syndromeTable();

int completeLinkFrame(unsigned char *p, int size, bool restart, int sequence)
{
    const unsigned char address = static_cast<unsigned char>(
        LinkLongFrame | (restart ? LinkRestartFlag : 0) | (p[1] & LinkAddressMask));
    p[1] = address;
    p[0] = static_cast<unsigned char>(LinkHeader | sindrome[address]);
    p[size] = static_cast<unsigned char>(sequence & 0xFF);
    const unsigned short crc = crc16(p + 2, size - 1);
    p[size + 1] = static_cast<unsigned char>(crc & 0xFF);
    p[size + 2] = static_cast<unsigned char>(crc >> 8);
    return size + LinkFrameOverhead;
}
