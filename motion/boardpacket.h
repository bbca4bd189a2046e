#pragma once

#include <QString>
#include <QtGlobal>

// The motion board's status ('6', '9'), acknowledge ('C') and alarm ('T') packets as the link
// reader hands them on: packet byte 0 is the frame's address byte, byte 1 the type letter,
// then the rest of the payload, the frame's sequence byte, its two CRC bytes and two bytes
// without meaning; `count` (the frame's L + 5, also data byte 0 of board record 0x800B) counts
// them all, so the packet's own bytes are the first count - 5. Integers are little-endian
// unless said otherwise.
//
// The controller simulator frames its status and acknowledge records without a sequence byte of
// their own: a record's last byte stands where the frame carries its sequence number. The
// status and acknowledge readers therefore take fields up to and including that byte (the first
// count - 4 bytes); the alarm reader takes the packet's own bytes only.

// A status packet.
struct board_status_t {
    char type;        // '6' basic or '9' extended
    quint16 fill;     // the board's buffer fill, bytes of blocks it holds
    qint32 readCmd;   // the last block the board has received
    qint32 workCmd;   // the block the board executes
    quint8 state;     // board state code (2 ready, 5 and 8 alarm)
    quint8 tick;      // tick counter, one count = 0.06325 s, wrapping at 256
    quint16 axes;     // axes with a step count: bits 0..7 from byte 14, bits 8..15 from a '9'
    qint32 steps[16]; // steps of each axis in `axes`, by axis number; 0 for the others
    quint32 stamp;    // '9' only: time stamp, one count = 10 microseconds (24 bits)
};

// An acknowledge packet.
struct board_ack_t {
    quint16 fill;
    qint32 readCmd;
    // Bytes 8-11, or the alternative number of bytes 12-15 when those are 0 and the marker
    // 0xA5 0x5A stands at bytes 16 and 17.
    qint32 workCmd;
};

// An alarm packet.
struct board_alarm_t {
    char letter; // 'N' block sequence error, 'S', 'C' unknown command code, others
    // The int32 of bytes 3-6, bytes the packet lacks counted as 0: for 'N' the block number,
    // for 'C' the unknown code in its low byte (byte 3).
    qint32 value;
};

// Readers of the three layouts. Each checks the type letter and that every field it reads
// lies inside the bytes it may take (above); on failure it returns false, says why in `error` and
// leaves `out` as it was.
class BoardPacket
{
public:
    enum : int {
        Trailer = 5,         // count - Trailer = the packet's own bytes
        SequenceTrailer = 4, // count - SequenceTrailer = those and the sequence byte's place
        TypeByte = 1,
        FillByte = 2,
        ReadCmdByte = 4,
        WorkCmdByte = 8,
        StateByte = 12,
        TickByte = 13,
        AxisMaskByte = 14,
        StepsByte = 15,
        AltWorkCmdByte = 12,
        MarkerByte = 16,
        AlarmLetterByte = 2,
        AlarmValueByte = 3,
    };
    static constexpr unsigned char Marker1 = 0xA5;
    static constexpr unsigned char Marker2 = 0x5A;

    static bool readStatus(const unsigned char *packet, int count, board_status_t &out,
                           QString *error = nullptr);
    static bool readAcknowledge(const unsigned char *packet, int count, board_ack_t &out,
                                QString *error = nullptr);
    static bool readAlarm(const unsigned char *packet, int count, board_alarm_t &out,
                          QString *error = nullptr);

    // The byte after a '9' packet's first group of step counts: where its time stamp begins.
    static int stampByte(quint8 firstMask);
};
