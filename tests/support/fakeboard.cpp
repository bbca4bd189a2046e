/*
 * Plays a controller board over UDP. read() logs each datagram with its sender and frames, makes
 * that sender the peer, and passes the payload of long frames to answer(). Answers, periodic
 * packets and a test's own packets go through sendPacket(), where nextFrame() numbers them and
 * sendDatagram() sends them to the peer, so nothing leaves that way before a first datagram has
 * come in. The static packet builders only compose payload bytes, and payloads(), commands(),
 * writes() and mailbox() are worked out from the logged frames on each call.
 */
#include <support/fakeboard.h>

#include <QString>
#include <QTimer>

// Offsets below count from the packet's address byte, as the packet layouts do; the payload
// of a frame starts at its letter, packet byte 1.
static const int LetterByte = 1;
// The 'H' packet: packet bytes 0 to 95.
static const int StatusPacketBytes = 96;

// Writes `width` bytes, lowest first. Packet byte 2 is payload index 1, so 0x1234 with width 2
// puts 0x34 at index 1 and 0x12 at index 2. The caller has already sized the payload.
static void put(QByteArray &payload, int packetByte, quint64 value, int width)
{
    for (int i = 0; i < width; ++i)
        payload[packetByte - LetterByte + i] = char((value >> (8 * i)) & 0xFF);
}

static void putWords(QByteArray &payload, int packetByte, const quint16 *words, int count)
{
    for (int i = 0; i < count; ++i)
        put(payload, packetByte + 2 * i, words[i], 2);
}

static QByteArray int32Bytes(qint32 v)
{
    // The cast to quint32 keeps the shifts defined for negative values: -2 becomes FE FF FF FF.
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

// Qt Test finds this overload when a comparison fails and frees the text with delete[], which is
// why it comes from qstrdup(). Command 86 with payload 01 0A prints as "86: 01 0a".
char *toString(const BoardCommand &command)
{
    return qstrdup(qPrintable(QStringLiteral("%1: %2")
                                  .arg(command.command)
                                  .arg(QString::fromLatin1(command.payload.toHex(' ')))));
}

QByteArray FakeBoard::Status::packet() const
{
    // One byte less than the packet, as the address byte belongs to the frame. Bytes not written
    // below stay zero, such as 56, 57 and 88 to 95.
    QByteArray p(StatusPacketBytes - LetterByte, '\0');
    p[0] = 'H';
    put(p, 2, inputs, 8);
    put(p, 10, outputs, 8);
    put(p, 18, inputs_hi, 8);
    put(p, 26, inputs_top, 4);
    putWords(p, 30, pwm, 4);
    putWords(p, 38, adc, 6);
    putWords(p, 50, dac, 2);
    put(p, 54, plc_proc, 2);
    put(p, 58, msg_code, 2);
    for (int i = 0; i < 8; ++i)
        put(p, 60 + i, msg_param[i], 1);
    // The analog inputs and the PWM values lie in two pieces each: adc 0 to 5 at bytes 38 to 49
    // and adc 6 and 7 at 68 to 71, pwm 0 to 3 at 30 to 37 and pwm 4 to 7 at 72 to 79.
    putWords(p, 68, adc + 6, 2);
    putWords(p, 72, pwm + 4, 4);
    put(p, 80, inputs_ext, 8);
    return p;
}

FakeBoard::FakeBoard(const QHostAddress &address, quint16 port)
{
    // A failed bind raises nothing here; a test learns of it from isBound().
    m_bound = m_socket.bind(address, port);
    connect(&m_socket, &QUdpSocket::readyRead, this, &FakeBoard::read);
}

// Defined here because the header only declares QTimer, and destroying the unique_ptr timers needs
// the full type.
FakeBoard::~FakeBoard() = default;

bool FakeBoard::listenAsLoader(const QHostAddress &address)
{
    m_loader = std::make_unique<QUdpSocket>();
    m_loaderAddress = address;
    if (!m_loader->bind(address, LoaderPort))
        return false;
    connect(m_loader.get(), &QUdpSocket::readyRead, this, [this] {
        // One readyRead may stand for several datagrams, so the queue is emptied each time.
        while (m_loader->hasPendingDatagrams()) {
            LoaderDatagram d;
            d.bytes.resize(int(m_loader->pendingDatagramSize()));
            const qint64 n =
                m_loader->readDatagram(d.bytes.data(), d.bytes.size(), &d.sender, &d.senderPort);
            if (n < 0)
                continue;
            d.bytes.resize(int(n));
            m_loaderDatagrams << d;
            emit loaderDatagramReceived();
        }
    });
    return true;
}

bool FakeBoard::sendLoaderReply(const QByteArray &reply)
{
    // False without a loader socket, or when less than the whole reply was accepted. The reply
    // goes to the address given to listenAsLoader(), not to the last sender.
    return m_loader &&
           m_loader->writeDatagram(reply, m_loaderAddress, LoaderHostPort) == reply.size();
}

QList<QByteArray> FakeBoard::payloads() const
{
    QList<QByteArray> out;
    for (const BoardFrame &f : m_frames) {
        if (f.kind == BoardFrame::Long)
            out << f.payload;
    }
    return out;
}

QList<BoardCommand> FakeBoard::commands() const
{
    QList<BoardCommand> out;
    for (const QByteArray &p : payloads()) {
        // The first byte is the command, so an empty payload has none and is left out. Payload 56
        // 01 gives command 86 with payload 01.
        if (!p.isEmpty())
            out << BoardCommand{quint8(p.at(0)), p.mid(1)};
    }
    return out;
}

QList<VariableWrite> FakeBoard::writes() const
{
    QList<VariableWrite> out;
    for (const BoardCommand &c : commands()) {
        if (c.command == VariableWrite::Command)
            out << VariableWrite::decode(c.payload);
    }
    return out;
}

QList<QVector<quint16>> FakeBoard::mailbox() const
{
    return VariableWrite::mailbox(writes());
}

// Only the log goes: the peer, the sequence number and the scripted answers stay, so the link
// carries on undisturbed.
void FakeBoard::clearLog()
{
    m_datagrams.clear();
    m_senderPorts.clear();
    m_frames.clear();
}

QByteArray FakeBoard::versionPacket(int major, int minor, const QByteArray &name)
{
    // Packet bytes 2 and 3 carry nothing the host reads.
    QByteArray p = packet('v', QByteArray(2, '\0'));
    // The minor number goes before the major one: version 3.7 is 'v', 0, 0, 7, 3, then the name
    // cut or zero-filled to 12 bytes.
    p.append(char(minor));
    p.append(char(major));
    p.append(name.left(NameLength).leftJustified(NameLength, '\0'));
    return p;
}

QByteArray FakeBoard::romCrcPacket(quint16 crc)
{
    // Low byte first: 0xBEEF gives 'M', 'R', EF, BE.
    QByteArray body;
    body.append(char(crc & 0xFF));
    body.append(char(crc >> 8));
    return messagePacket('R', body);
}

QByteArray FakeBoard::messagePacket(char subType, const QByteArray &body)
{
    return packet('M', QByteArray(1, subType) + body);
}

QByteArray FakeBoard::alarmPacket(char letter, qint32 value)
{
    return packet('T', QByteArray(1, letter) + int32Bytes(value));
}

QByteArray FakeBoard::resetPacket(int major, int minor)
{
    // Packet bytes 2 to 6; the version at 4 (minor) and 5 (major).
    QByteArray p = packet('Y', QByteArray(5, '\0'));
    // Index 3 is packet byte 4, since index 0 holds the letter.
    p[3] = char(minor);
    p[4] = char(major);
    return p;
}

QByteArray FakeBoard::positionPacket(int fill, qint32 readCmd, qint32 workCmd, int state, int tick,
                                     quint8 axisMask, const QVector<qint32> &steps)
{
    QByteArray body;
    body.append(char(fill & 0xFF));
    body.append(char((fill >> 8) & 0xFF));
    body += int32Bytes(readCmd);
    body += int32Bytes(workCmd);
    body.append(char(state));
    body.append(char(tick));
    body.append(char(axisMask));
    // The steps are written as given and not checked against the mask. With mask 0x05 and two
    // steps the payload has 1 + 13 + 8 = 22 bytes.
    for (qint32 s : steps)
        body += int32Bytes(s);
    return packet('6', body);
}

QByteArray FakeBoard::packet(char letter, const QByteArray &body)
{
    return QByteArray(1, letter) + body;
}

void FakeBoard::answerVersion(int major, int minor, const QByteArray &name)
{
    m_versionAnswer = versionPacket(major, minor, name);
}

void FakeBoard::answerRomCrc(quint16 crc)
{
    m_romCrcAnswer = crc;
}

void FakeBoard::sendPacket(const QByteArray &payload)
{
    // Checked before nextFrame(), so packets held back by silence use up no sequence numbers.
    if (!m_silent)
        sendDatagram(nextFrame(payload));
}

void FakeBoard::sendPeriodically(const QByteArray &payload, int ms)
{
    auto timer = std::make_unique<QTimer>();
    // The timer keeps its own copy of the payload, and each tick passes through sendPacket() to
    // get a new number. The first packet goes out after `ms`, not at once.
    connect(timer.get(), &QTimer::timeout, this, [this, payload] { sendPacket(payload); });
    timer->start(ms);
    m_periodic.push_back(std::move(timer));
}

void FakeBoard::stopPeriodic()
{
    // Destroying the timers stops them.
    m_periodic.clear();
}

void FakeBoard::sendBadCrc(const QByteArray &payload)
{
    QByteArray frame = BoardFrame::longFrame(payload, m_sequence, m_restart).encoded();
    // One flipped bit in the last byte makes it differ from the encoded one, whatever that was.
    // m_sequence is not advanced, so the next good frame carries the same number.
    frame[frame.size() - 1] = char(frame.at(frame.size() - 1) ^ 0x01);
    sendDatagram(frame);
}

void FakeBoard::sendZeroLength()
{
    // A long frame's header and address, then L = 0.
    const quint8 address = quint8(BoardFrame::LongBit | (m_restart ? BoardFrame::RestartBit : 0) |
                                  BoardFrame::DeviceAddress);
    QByteArray frame;
    // The header carries the right syndrome for this address byte, which leaves the zero length as
    // the odd part of the frame.
    frame.append(char(BoardFrame::HeaderBits | BoardFrame::syndrome(address)));
    frame.append(char(address));
    frame.append('\0');
    sendDatagram(frame);
}

void FakeBoard::sendTruncated(const QByteArray &payload, int length)
{
    // The frame is built around the shortened payload, so its length and check value match, and it
    // takes a sequence number like other packets.
    sendPacket(payload.left(length));
}

bool FakeBoard::sendDatagram(const QByteArray &datagram)
{
    if (!hasPeer() || m_silent)
        return false;
    return m_socket.writeDatagram(datagram, m_peer, m_peerPort) == datagram.size();
}

bool FakeBoard::sendTo(const QByteArray &datagram, quint16 port)
{
    return m_socket.writeDatagram(datagram, QHostAddress::LocalHost, port) == datagram.size();
}

void FakeBoard::read()
{
    while (m_socket.hasPendingDatagrams()) {
        QByteArray d(int(m_socket.pendingDatagramSize()), '\0');
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 n = m_socket.readDatagram(d.data(), d.size(), &from, &fromPort);
        if (n < 0)
            continue;
        d.resize(int(n));
        // Set before any answer, so a reply goes to the sender of the datagram being handled.
        m_peer = from;
        m_peerPort = fromPort;
        m_datagrams << d;
        m_senderPorts << fromPort;
        const QList<BoardFrame> frames = BoardFrame::parse(d);
        m_frames += frames;
        emit datagramReceived();
        for (const BoardFrame &f : frames) {
            if (f.kind != BoardFrame::Long || f.payload.isEmpty())
                continue;
            // Signalled before the answer, so a directly connected slot can still silence the
            // board or change the answer. The loop walks a local list, which a clearLog() in the
            // slot does not disturb.
            emit commandReceived(f.payload);
            answer(f.payload);
        }
    }
}

void FakeBoard::answer(const QByteArray &payload)
{
    const int command = quint8(payload.at(0));
    if (command == VersionRequest && m_versionAnswer) {
        sendPacket(*m_versionAnswer);
        return;
    }
    if (command != VariableWrite::Command || !m_romCrcAnswer)
        return;
    const QList<QVector<quint16>> records =
        VariableWrite::mailbox({VariableWrite::decode(payload.mid(1))});
    // Only the first mailbox record of the write is looked at, and a write that yields none gets
    // no answer.
    if (!records.isEmpty() && !records[0].isEmpty() && records[0][0] == RomCrcRequest)
        sendPacket(romCrcPacket(*m_romCrcAnswer));
}

QByteArray FakeBoard::nextFrame(const QByteArray &payload)
{
    const QByteArray frame = BoardFrame::longFrame(payload, m_sequence, m_restart).encoded();
    // Counted up after the frame is built, so the first frame is number 0; 255 is followed by 0.
    m_sequence = (m_sequence + 1) & 0xFF;
    return frame;
}
