#pragma once

#include <array>

// The frames of the controller link, inside UDP datagrams. A long frame is L + 5 bytes:
//   header, address, L, L - 1 payload bytes, sequence, CRC-16 low, CRC-16 high
// with the CRC-16/XMODEM of the length byte, the payload and the sequence byte (core/crc.h). A
// short frame (poll) is a header and an address byte with bit 7 clear. A header is 0xB0 or'ed
// with the syndrome of the address byte that follows it, so a reader hunting through a byte
// stream can tell a header from payload.
enum : int {
    LinkHeader = 0xB0,
    LinkLongFrame = 0x80,   // address bit 7
    LinkRestartFlag = 0x20, // address bit 5: the sender's reader has not heard its peer yet
    LinkAddressMask = 0x1F,
    LinkDeviceAddress = 2, // the one device address of this system's boards
    LinkMaxLength = 239,   // largest L a reader takes
    LinkMaxPayload = 238,
    // A queued entry is the frame up to the sequence byte (L + 2 bytes); framing adds the
    // sequence and the CRC.
    LinkMinEntry = 3,
    LinkFrameOverhead = 3,
    LinkMaxFrame = LinkMaxLength + 5,
};

// The syndrome of byte b: the exclusive-or of 7, 3, 9, 10, 11, 12, 13 and 14 for its set bits
// 0 to 7.
constexpr unsigned char linkSyndrome(unsigned char b)
{
    constexpr unsigned char perBit[8] = {7, 3, 9, 10, 11, 12, 13, 14};
    unsigned char s = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (b & (1 << bit))
            s ^= perBit[bit];
    }
    return s;
}

// Byte to syndrome, for all 256 bytes. Built at compile time: readers and writer threads only
// ever read it.
extern const std::array<unsigned char, 256> sindrome;

// Completes the frame of a queued entry whose `size` bytes (L + 2: a free header byte, the
// address, L and the payload) stand at p: the address byte gets bit 7, the restart flag when
// `restart` is set and keeps its device address; the header is written before it; the low 8
// bits of `sequence` follow the payload, the CRC follows them. Returns the frame's length,
// size + 3; p must have room for it. `size` is at least LinkMinEntry.
int completeLinkFrame(unsigned char *p, int size, bool restart, int sequence);
