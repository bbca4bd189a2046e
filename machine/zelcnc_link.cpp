#include <machine/zelcnc.h>

#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>
#include <motion/devdrive.h>
#include <motion/work_mode_t.h>

#include <QDebug>

// The time without a board packet after which the link counts as lost, ms.
static const int NoTrafficMs = 3000;
// The link configuration record: type, code and length 4 + 208.
static const int LinkConfigLength = 4 + int(sizeof(work_mode_t));
// Above this firmware the board takes a window of 32768 bytes.
static const double WideFirmware = 17.0;
static const quint32 WideBufferSize = 32768;
// The type and code of a record in front of its data.
static const int RecordHeader = 4;
// The bytes of a board record's data in front of the packet (its length), and after the
// packet's sequence byte (two CRC bytes and two spare ones).
static const int PacketLengthBytes = 1;
static const int TrailerAfterSequence = 4;
// The smallest packet that carries its type letter: address, letter.
static const int MinPacket = 2;
// G-variables that count the position and acknowledge packets.
static const int PositionPacketCounter = 1001;
static const int AcknowledgePacketCounter = 1006;

void ZelCNC::setCoreConfig()
{
    if (!Moving)
        return;
    cmd2core_t *record = cmd2core_t::create(RecordCore, C_link_config, LinkConfigLength);
    work_mode_t &mode = record->linkConfig;
    mode.stepPeriod = controllerProcessingTime * (overspeed2x() ? 2.0 : 1.0);
    for (int axis = 0; axis < 8; ++axis) {
        mode.stepsPerUnit[axis] = axisPulsesPerUnit[axis];
        mode.axisAccel[axis] = acceleration(axis);
    }
    mode.axisCount = 8;
    work_mode_t::setText(mode.serialDevice, QStringLiteral("/dev/ttyUSB0"));
    work_mode_t::setText(mode.ipAddress, controllerAddress);
    mode.udpPort = controllerPort;
    if (firmwareVersion() > WideFirmware)
        bufferSizeSetting = WideBufferSize;
    mode.bufferSize = bufferSizeSetting;
    mode.endOfProgramCmd = endOfProgramCommand ? 1 : 0;
    passToCoordinator(record);
}

void ZelCNC::restartNoTrafficTimer(int ms)
{
    m_noTrafficTimer.start(ms);
}

void ZelCNC::noTraffic()
{
    m_noTrafficTimer.start(NoTrafficMs);
    m_trafficLost = true;
    passToCoordinator(cmd2core_t::create(C_reopen));
}

void ZelCNC::unknownData(const quint8 *data, int length)
{
    // The record's length counts its type and code in front of the data.
    const int dataBytes = qMin(length - RecordHeader, int(cmd2core_t::DataSize));
    const int n = dataBytes >= PacketLengthBytes ? data[0] : 0;
    // The packet and its length byte lie within the record's data.
    if (n < MinPacket || n + PacketLengthBytes > dataBytes) {
        qDebug() << "ZelCNC::unknownData: packet of" << n << "bytes in a record of" << length
                 << "dropped";
        return;
    }
    ++m_boardPackets;
    m_trafficLost = false;
    restartNoTrafficTimer(NoTrafficMs);
    const unsigned char *packet = data + PacketLengthBytes;
    if (n > TrailerAfterSequence) {
        const int sequence = data[n - TrailerAfterSequence];
        if (m_lastSequence >= 0 && sequence != ((m_lastSequence + 1) & 0xff))
            ++m_sequenceGaps;
        m_lastSequence = sequence;
    }
    switch (packet[1]) {
    case '6':
    case '9':
        setVariable(PositionPacketCounter, getFVariable(PositionPacketCounter) + 1);
        m_devDrive->positionData(packet, n);
        break;
    case 'C':
        setVariable(AcknowledgePacketCounter, getFVariable(AcknowledgePacketCounter) + 1);
        m_devDrive->cmdData(packet, n);
        break;
    default:
        break;
    }
}
