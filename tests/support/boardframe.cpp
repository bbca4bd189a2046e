#include <support/boardframe.h>

#include <QString>

// A long frame's bytes besides the L that its length byte counts (the payload and the
// sequence): header, address and L in front, the two CRC bytes behind.
static const int BytesBesideL = 5;

BoardFrame BoardFrame::poll(bool restart)
{
    BoardFrame f;
    f.kind = Poll;
    f.restart = restart;
    return f;
}

BoardFrame BoardFrame::longFrame(const QByteArray &payload, int sequence, bool restart)
{
    BoardFrame f;
    f.kind = Long;
    f.restart = restart;
    f.sequence = sequence & 0xFF;
    f.payload = payload;
    return f;
}

bool BoardFrame::operator==(const BoardFrame &other) const
{
    if (kind != other.kind)
        return false;
    if (kind == Broken)
        return payload == other.payload;
    if (restart != other.restart || address != other.address)
        return false;
    return kind == Poll || (sequence == other.sequence && payload == other.payload);
}

quint8 BoardFrame::syndrome(quint8 b)
{
    static const quint8 perBit[8] = {7, 3, 9, 10, 11, 12, 13, 14};
    quint8 s = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (b & (1 << bit))
            s ^= perBit[bit];
    }
    return s;
}

quint16 BoardFrame::crc16(const QByteArray &bytes)
{
    quint16 crc = 0;
    for (char c : bytes) {
        crc ^= quint16(quint8(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QByteArray BoardFrame::encoded() const
{
    if (kind == Broken)
        return payload;
    quint8 a = quint8((address & AddressBits) | (restart ? RestartBit : 0));
    if (kind == Long)
        a |= LongBit;
    QByteArray out;
    out.append(char(HeaderBits | syndrome(a)));
    out.append(char(a));
    if (kind == Poll)
        return out;
    QByteArray checked;
    checked.append(char(payload.size() + 1));
    checked.append(payload);
    checked.append(char(sequence & 0xFF));
    const quint16 crc = crc16(checked);
    out.append(checked);
    out.append(char(crc & 0xFF));
    out.append(char(crc >> 8));
    return out;
}

QList<BoardFrame> BoardFrame::parse(const QByteArray &datagram)
{
    QList<BoardFrame> frames;
    const auto byte = [&datagram](int at) { return quint8(datagram.at(at)); };
    int at = 0;
    while (at < datagram.size()) {
        const auto broken = [&] {
            BoardFrame f;
            f.kind = Broken;
            f.payload = datagram.mid(at);
            frames << f;
        };
        if (at + 2 > datagram.size() || (byte(at) & 0xF0) != HeaderBits ||
            (byte(at) & 0x0F) != syndrome(byte(at + 1))) {
            broken();
            break;
        }
        const quint8 a = byte(at + 1);
        BoardFrame f;
        f.restart = a & RestartBit;
        f.address = a & AddressBits;
        if (!(a & LongBit)) {
            f.kind = Poll;
            frames << f;
            at += 2;
            continue;
        }
        const int length = at + 2 < datagram.size() ? byte(at + 2) : 0;
        if (length < 1 || length > MaxLength || at + length + BytesBesideL > datagram.size()) {
            broken();
            break;
        }
        const quint16 crc = quint16(byte(at + length + 3) | byte(at + length + 4) << 8);
        if (crc != crc16(datagram.mid(at + 2, length + 1))) {
            broken();
            break;
        }
        f.kind = Long;
        f.payload = datagram.mid(at + 3, length - 1);
        f.sequence = byte(at + length + 2);
        frames << f;
        at += length + BytesBesideL;
    }
    return frames;
}

char *toString(const BoardFrame &frame)
{
    const QString bytes = QString::fromLatin1(frame.payload.toHex(' '));
    QString text;
    switch (frame.kind) {
    case BoardFrame::Poll:
        text = QStringLiteral("poll");
        break;
    case BoardFrame::Long:
        text = QStringLiteral("long seq %1").arg(frame.sequence);
        break;
    case BoardFrame::Broken:
        return qstrdup(qPrintable(QStringLiteral("broken: ") + bytes));
    }
    if (frame.restart)
        text += QStringLiteral(" restart");
    if (frame.address != BoardFrame::DeviceAddress)
        text += QStringLiteral(" address %1").arg(frame.address);
    if (frame.kind == BoardFrame::Long)
        text += QStringLiteral(": ") + bytes;
    return qstrdup(qPrintable(text));
}
