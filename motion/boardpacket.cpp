#include <motion/boardpacket.h>
#include <motion/motionshared.h>

#include <cstring>

static quint16 uint16At(const unsigned char *p)
{
    return quint16(p[0] | p[1] << 8);
}

static bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

static QString packetTooShort(char type, int length, int needed)
{
    return QStringLiteral("'%1' packet of %2 bytes: %3 needed")
        .arg(QChar(QLatin1Char(type)))
        .arg(length)
        .arg(needed);
}

// The bytes a reader may take (count less `trailer`), or -1 for a count that holds no packet
// byte.
static int packetBytes(const unsigned char *packet, int count, int trailer)
{
    return packet && count > BoardPacket::Trailer ? count - trailer : -1;
}

// The bytes a reader may take when the type letter is one of `types`; otherwise -1, and why in
// `error`. `kind` names the layout with its article ("a status").
static int typedPacket(const unsigned char *packet, int count, int trailer, const char *types,
                       const char *kind, QString *error)
{
    const int length = packetBytes(packet, count, trailer);
    if (length <= BoardPacket::TypeByte) {
        fail(error, QStringLiteral("no packet: count %1").arg(count));
        return -1;
    }
    const unsigned char type = packet[BoardPacket::TypeByte];
    if (type == 0 || !std::strchr(types, type)) {
        fail(error, QStringLiteral("not %1 packet: type 0x%2")
                        .arg(QLatin1String(kind))
                        .arg(type, 2, 16, QLatin1Char('0')));
        return -1;
    }
    return length;
}

static int countBytes(quint8 mask)
{
    return 4 * __builtin_popcount(mask);
}

// Reads the step counts of `mask` from `pos` on into steps[firstAxis + bit].
static int readSteps(const unsigned char *packet, int pos, quint8 mask, int firstAxis,
                     qint32 *steps)
{
    for (int bit = 0; bit < 8; ++bit) {
        if (mask & (1 << bit)) {
            steps[firstAxis + bit] = int32At(packet + pos);
            pos += 4;
        }
    }
    return pos;
}

int BoardPacket::stampByte(quint8 firstMask)
{
    return StepsByte + countBytes(firstMask);
}

bool BoardPacket::readStatus(const unsigned char *packet, int count, board_status_t &out,
                             QString *error)
{
    const int length = typedPacket(packet, count, SequenceTrailer, "69", "a status", error);
    if (length < 0)
        return false;
    const char type = char(packet[TypeByte]);
    if (length < StepsByte)
        return fail(error, packetTooShort(type, length, StepsByte));
    board_status_t s{};
    s.type = type;
    s.fill = uint16At(packet + FillByte);
    s.readCmd = int32At(packet + ReadCmdByte);
    s.workCmd = int32At(packet + WorkCmdByte);
    s.state = packet[StateByte];
    s.tick = packet[TickByte];
    const quint8 mask = packet[AxisMaskByte];
    int pos = stampByte(mask);
    if (length < pos)
        return fail(error, packetTooShort(type, length, pos));
    readSteps(packet, StepsByte, mask, 0, s.steps);
    s.axes = mask;
    if (type == '9') {
        // A 24-bit stamp, most significant byte first, then the mask of axes 8..15.
        if (length < pos + 4)
            return fail(error, packetTooShort(type, length, pos + 4));
        s.stamp = quint32(packet[pos]) << 16 | quint32(packet[pos + 1]) << 8 | packet[pos + 2];
        const quint8 mask2 = packet[pos + 3];
        pos += 4;
        if (length < pos + countBytes(mask2))
            return fail(error, packetTooShort(type, length, pos + countBytes(mask2)));
        readSteps(packet, pos, mask2, 8, s.steps);
        s.axes = quint16(s.axes | mask2 << 8);
    }
    out = s;
    return true;
}

bool BoardPacket::readAcknowledge(const unsigned char *packet, int count, board_ack_t &out,
                                  QString *error)
{
    const int length = typedPacket(packet, count, SequenceTrailer, "C", "an acknowledge", error);
    if (length < 0)
        return false;
    if (length < StateByte)
        return fail(error, packetTooShort('C', length, StateByte));
    board_ack_t a{};
    a.fill = uint16At(packet + FillByte);
    a.readCmd = int32At(packet + ReadCmdByte);
    a.workCmd = int32At(packet + WorkCmdByte);
    // The alternative number counts only with its marker; a short acknowledge has neither.
    if (a.workCmd == 0 && length >= MarkerByte + 2 && packet[MarkerByte] == Marker1 &&
        packet[MarkerByte + 1] == Marker2)
        a.workCmd = int32At(packet + AltWorkCmdByte);
    out = a;
    return true;
}

bool BoardPacket::readAlarm(const unsigned char *packet, int count, board_alarm_t &out,
                            QString *error)
{
    const int length = typedPacket(packet, count, Trailer, "T", "an alarm", error);
    if (length < 0)
        return false;
    if (length <= AlarmLetterByte)
        return fail(error, packetTooShort('T', length, AlarmLetterByte + 1));
    board_alarm_t a{};
    a.letter = char(packet[AlarmLetterByte]);
    // 'N' needs its block number whole, 'C' its code byte.
    const int needed = a.letter == 'N'   ? AlarmValueByte + 4
                       : a.letter == 'C' ? AlarmValueByte + 1
                                         : AlarmLetterByte + 1;
    if (length < needed)
        return fail(error, QStringLiteral("'T' '%1' packet of %2 bytes: %3 needed")
                               .arg(QChar(QLatin1Char(a.letter)))
                               .arg(length)
                               .arg(needed));
    unsigned char value[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && AlarmValueByte + i < length; ++i)
        value[i] = packet[AlarmValueByte + i];
    a.value = int32At(value);
    out = a;
    return true;
}
