// The board packets the motion core forwards: link statistics, routing by the packet letter,
// the version and reset packets, the slave data and the broadcasts to the external units.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelreportbase.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <motion/boardpacket.h>
#include <motion/cmd2core_t.h>
#include <motion/devdrive.h>
#include <motion/markerdevice.h>

#include <QDebug>
#include <cstring>

// The type and code of a record in front of its data.
// Data byte 0 is the frame length n; the packet follows it.
static const int FrameLengthBytes = 1;
// Bytes of a frame after its payload's end: the sequence byte, two check bytes, two spare.
// The smallest frame: address, letter and the trailer.
static const int MinFrame = 2 + FrameTrailer;
static const int PacketTickWrap = 100;
static const int LinkAliveTicks = 2;
// Counters of the packets by letter.
static const int PositionCounter = 1001;
static const int StatusCounter = 1002;
static const int EncoderCounter = 1003;
static const int Encoder2Counter = 1004;
static const int SlaveCounter = 1005;
static const int AcknowledgeCounter = 1006;
static const int WorkOffsetCounter = 1007;
static const int MessageCounter = 1008;
static const int AlarmCounter = 1009;
static const int VersionCounter = 1010;
// Counts the reset packets and takes the sub-type of every message packet.
static const int ResetCounter = 1011;
static const int MessageSubtype = 1011;
static const int FeedOverspeed = 7072;
static const int RapidOverspeed = 7079;
static const int BoardType = 9880;
static const int ThcSlaveNumber = 5;
// The board name of a version packet: packet bytes 6 to 17.
static const int BoardNameAt = 6;
static const int BoardNameSize = 12;
// The reply of a finished broadcast: mailbox code 512 + slot.
static const unsigned short BroadcastReply = 512;
static const int UnitEnableVariable = 7101;

struct BoardNamePrefix {
    const char *prefix;
    int type;
};

// The first prefix the name starts with gives the board type.
static const BoardNamePrefix BoardNames[] = {
    {"000QX006000", 1536},  {"000QX007R000", 1792}, {"000QX006R04A", 2048},
    {"000QX006RRB1", 2064}, {"000QX007R04", 2304},  {"000QX010", 4096},
    {"000QX012", 4608},
};
static const int UnknownBoardType = 6666;

static int boardType(const QString &name)
{
    for (const BoardNamePrefix &entry : BoardNames) {
        if (name.startsWith(QLatin1String(entry.prefix)))
            return entry.type;
    }
    return UnknownBoardType;
}

static double firmwareOf(const unsigned char *packet)
{
    return packet[5] + packet[4] / 1000.0;
}

// The packet bytes (from the address byte, before the sequence byte) that the handler of the
// packet reads; `payloadEnd` of them are there, at least the address and the letter.
static int bytesNeeded(const unsigned char *packet, int payloadEnd)
{
    switch (packet[1]) {
    case '$':
        if (payloadEnd < 4)
            return 4;
        // The height controller's data begin at packet byte 5.
        return packet[3] == ThcSlaveNumber ? 6 : 4;
    case 'W':
        // Packet byte 2 counts the axes of the values from byte 3 on.
        return payloadEnd < 3
                   ? 3
                   : 3 + ZelCNC::workOffsetMessageBytes(packet + 3, packet[2], payloadEnd - 3);
    case 'M':
        return 3;
    case 'T':
    case 'Y':
        return 7;
    case 'v':
        return BoardNameAt + BoardNameSize;
    default:
        return 2;
    }
}

void ZelCNC::unknownData(const quint8 *data, int length)
{
    const int dataBytes = qMin(length - RecordHeader, int(cmd2core_t::DataSize));
    const int n = (data && dataBytes >= FrameLengthBytes) ? data[0] : 0;
    // The frame and its length byte lie within the record's data.
    if (n < MinFrame || n + FrameLengthBytes > dataBytes) {
        qDebug() << "ZelCNC::unknownData: packet of" << n << "bytes in a record of" << length
                 << "dropped";
        return;
    }
    const unsigned char *packet = data + FrameLengthBytes;
    const int payloadEnd = n - FrameTrailer;
    int needed = packet[1] == 'H' ? statusPacketBytes() : bytesNeeded(packet, payloadEnd);
    // The position decoder's packets are checked by its own reader, before anything changes.
    QString error;
    const char letter = char(packet[1]);
    if (letter == '6' || letter == '9') {
        board_status_t status;
        if (!BoardPacket::readStatus(packet, n, status, &error))
            needed = n;
    } else if (letter == 'C') {
        board_ack_t ack;
        if (!BoardPacket::readAcknowledge(packet, n, ack, &error))
            needed = n;
    }
    if (payloadEnd < needed) {
        qDebug().noquote() << QStringLiteral("ZelCNC::unknownData: packet of %1 bytes dropped, "
                                             "'%2' needs %3")
                                  .arg(n)
                                  .arg(QChar(QLatin1Char(char(packet[1]))))
                                  .arg(needed + FrameTrailer)
                           << error;
        return;
    }
    m_packetTick = m_packetTick >= PacketTickWrap ? 0 : m_packetTick + 1;
    linkAliveCount = LinkAliveTicks;
    restartNoTrafficTimer(NoTrafficMs);
    m_trafficLost = false;
    const int sequence = packet[payloadEnd];
    if (m_lastSequence >= 0 && sequence != ((m_lastSequence + 1) & 0xff))
        ++linkCounters.ingoingLost;
    ++linkCounters.statusPackets;
    m_lastSequence = sequence;

    const auto count = [this](int counter) {
        setGVariable(counter, iround(getFVariable(counter)) + 1);
    };
    switch (packet[1]) {
    case '6':
    case '9':
        count(PositionCounter);
        if (skipNextPosition)
            skipNextPosition = false;
        else
            reportPosition(packet, n);
        checkJogBorder();
        // After a link loss, position packets bring the board back once no push runs.
        if (m_notConfigured && recoveryCount > 0 &&
            !(m_configureStageTimer && m_configureStageTimer->isActive()) &&
            --recoveryCount == 0) {
            setGVariable(BoardConfigured, 1);
            m_notConfigured = false;
        }
        break;
    case 'H':
        count(StatusCounter);
        zelcncData(packet, payloadEnd);
        break;
    case 'E':
        count(EncoderCounter);
        if (!m_notConfigured)
            encoderData(packet, payloadEnd);
        break;
    case 'D':
        count(Encoder2Counter);
        encoderData2(packet, payloadEnd);
        break;
    case '$':
        count(SlaveCounter);
        slaveData(packet, payloadEnd);
        break;
    case 'C':
        count(AcknowledgeCounter);
        m_devDrive->cmdData(packet, n);
        break;
    case 'W':
        count(WorkOffsetCounter);
        workOffsetData(packet + 3, packet[2], payloadEnd - 3);
        break;
    case 'M':
        count(MessageCounter);
        setGVariable(MessageSubtype, packet[2]);
        messageData(packet + 2, payloadEnd - 2);
        break;
    case 'T':
        count(AlarmCounter);
        qDebug() << "DBG_ALARM";
        checkAlarmMessage(packet[2], unsignedLe32(packet + 3));
        break;
    case 'v': {
        count(VersionCounter);
        boardFirmwareVersion = firmwareOf(packet);
        const char *name = reinterpret_cast<const char *>(packet + BoardNameAt);
        if (name[0] == '0' && name[1] == '0' && name[2] == '0') {
            const QString boardName =
                QString::fromLatin1(name, int(qstrnlen(name, BoardNameSize)));
            if (boardName != m_boardName) {
                m_boardName = boardName;
                // The override ceilings depend on the board.
                setMotionOverspeed(getFVariable(FeedOverspeed));
                setMotionOverspeedG0(getFVariable(RapidOverspeed));
                setGVariable(BoardType, boardType(boardName));
                qDebug() << "DBG_VERSION:: BoardName::" << boardName << getFVariable(BoardType);
            }
        } else {
            m_boardName.clear();
        }
        checkVersion();
        break;
    }
    case 'Y':
        count(ResetCounter);
        qDebug() << "ZELCNC:RESET" << int(packet[2]) << int(packet[3]) << int(packet[4])
                 << int(packet[5]) << int(packet[6]);
        boardFirmwareVersion = firmwareOf(packet);
        break;
    case 'c':
        // The record's length, never more than its data hold.
        catDataMessage(data, dataBytes + RecordHeader);
        break;
    default: {
        QDebug line = qDebug().noquote();
        line << QString(QChar(QLatin1Char(char(packet[1])))) + QStringLiteral(" :unknownData");
        for (int i = 0; i < 8 && i < dataBytes; ++i)
            line << int(data[i]);
        break;
    }
    }
}

void ZelCNC::reportPosition(const unsigned char *packet, int count)
{
    m_devDrive->positionData(packet, count);
    if (m_report) {
        const ZelXPoint position = m_devDrive->machinePosition();
        m_report->appendPoint(position.x, position.y);
    }
}

void ZelCNC::slaveData(const unsigned char *packet, int payloadEnd)
{
    const int slave = packet[3];
    if (slave == ThcSlaveNumber)
        zelthcData(packet + 5, payloadEnd - 5);
    else
        qDebug() << "zelcncSlaveData(): Unknown slave number:" << slave;
}

void ZelCNC::checkVersion()
{
    const double version = firmwareVersion();
    if (version < 1) {
        // The board has not told its version yet; its next version packet answers this.
        unsigned char zero = 0;
        send2device(MainBoardSlave, 0, DeviceVersionRequest, &zero, 1);
        return;
    }
    if (version_check_full_duplex <= 0)
        return;
    --version_check_full_duplex;
    QString warning = tr("Board firmware") + QStringLiteral(" \"") +
                      QString::number(version, 'g', 6) + QStringLiteral("\" ") +
                      tr("is not compatible with running version of zelCNC software.") +
                      QLatin1Char('\n');
    // In thousandths, as the board counts its minor number: 15.018 is the first version that
    // runs, 15.1 the last of the fifteens.
    const int thousandths = iround(version * 1000);
    const bool incompatible =
        thousandths < 15018 || (thousandths > 15100 && thousandths < 16000);
    if (!incompatible)
        return;
    qDebug() << "firmwareVersion()" << version;
    warning += tr("Please reflash the board or run Half Duplex version.\n(Run \"zelCNC-hd\" "
                  "instead of \"zelCNC\").");
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->askConfirmation(warning, 0, 600, 200, {});
}

void ZelCNC::handleBroadcastEvent(int mcode, int slot)
{
    multidev_config.broadcast_bits = 0;
    multidev_config.broadcast_code = slot;
    for (size_t i = 0; i < m_units.size() && i < 32; ++i) {
        if (getFVariable(UnitEnableVariable + int(i)) == 0.0)
            continue;
        m_units[i]->handleBroadcast(mcode);
        multidev_config.broadcast_bits |= int(1u << i);
    }
}

void ZelCNC::broadcastReady(int id)
{
    if (id < 0 || id >= 32)
        return;
    const int pending = multidev_config.broadcast_bits;
    multidev_config.broadcast_bits &= ~int(1u << id);
    // Only the last of the units that take part completes the broadcast.
    if (pending == 0 || multidev_config.broadcast_bits != 0)
        return;
    unsigned short values[3] = {
        static_cast<unsigned short>(BroadcastReply + multidev_config.broadcast_code), 0, 0};
    setZelSlaveVariables(MainBoardSlave, MailboxVariable, 7, values);
}
