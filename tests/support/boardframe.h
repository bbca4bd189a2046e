#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>

// One frame of the controller link as a board reads and writes it, with a codec of its own
// (the tests check the link's frames against it, so it shares no code with the link):
//   long frame: header, address (bit 7 set), L, L - 1 payload bytes, sequence, CRC low, CRC high
//   poll:       header, address (bit 7 clear)
// The header is 0xB0 or'ed with the syndrome of the address byte; the CRC is the CRC-16/XMODEM
// of L, the payload and the sequence byte; address bit 5 is the sender's link-restart flag and
// bits 0 to 4 its device address.
struct BoardFrame {
    enum Kind {
        Poll,
        Long,
        // Bytes of a datagram that make no frame: a header that does not match, an L out of
        // 1 to 239, a frame cut short or a wrong CRC. `payload` holds them, to the datagram's
        // end.
        Broken,
    };

    enum : int {
        HeaderBits = 0xB0,
        LongBit = 0x80,    // address bit 7
        RestartBit = 0x20, // address bit 5
        AddressBits = 0x1F,
        DeviceAddress = 2,
        MaxLength = 239, // the largest L
    };

    Kind kind = Long;
    bool restart = false;
    int address = DeviceAddress;
    int sequence = 0;   // long frames only
    QByteArray payload; // long frames: the command code or packet letter first

    static BoardFrame poll(bool restart = false);
    static BoardFrame longFrame(const QByteArray &payload, int sequence, bool restart = false);

    bool operator==(const BoardFrame &other) const;
    bool operator!=(const BoardFrame &other) const { return !(*this == other); }

    // The frame's bytes (a Broken frame gives its bytes as they are).
    QByteArray encoded() const;

    // The syndrome of b: the exclusive-or of 7, 3, 9, 10, 11, 12, 13 and 14 for its set bits
    // 0 to 7.
    static quint8 syndrome(quint8 b);
    // CRC-16, polynomial 0x1021, initial value 0, most significant bit first, no reflection,
    // no final exclusive-or.
    static quint16 crc16(const QByteArray &bytes);
    // The frames of one datagram, in order. A writer puts whole frames into its datagrams, so
    // bytes that make no frame end the list in one Broken entry.
    static QList<BoardFrame> parse(const QByteArray &datagram);
};

Q_DECLARE_METATYPE(BoardFrame)

// "poll restart", "long seq 0 restart: 76 02 0e", "broken: b5 00": for QCOMPARE's messages.
char *toString(const BoardFrame &frame);
