// Fuzz target: what a controller board sends over the link. The input is a run of datagrams,
// each a length byte n and n bytes (n = 0: the rest of the input), fed in turn to a link
// reader's frame parser, whose state carries over from one datagram to the next as on the
// wire. Every frame the reader dispatches must be a whole frame that passes its CRC, and goes
// through the status, acknowledge and alarm readers in a buffer of exactly its size, so that
// a read past the packet is a sanitizer report. The input itself is read as a packet as well.
#include "fuzzsupport.h"

#include <core/crc.h>
#include <motion/boardpacket.h>
#include <motion/cdevice.h>
#include <motion/cread_master.h>
#include <motion/linkframe.h>
#include <support/fakecorebase.h>

#include <QString>
#include <memory>
#include <vector>

// Runs the three readers over a packet held in a buffer of exactly `count` bytes.
static void readPacket(const unsigned char *packet, int count)
{
    std::vector<unsigned char> exact(packet, packet + count);
    const unsigned char *p = exact.empty() ? nullptr : exact.data();
    board_status_t status{};
    board_ack_t ack{};
    board_alarm_t alarm{};
    QString error;
    const bool statusRead = BoardPacket::readStatus(p, count, status, &error);
    if (!statusRead && error.isEmpty())
        zelFuzzFail("a status packet refused without a reason");
    if (statusRead && status.type != '6' && status.type != '9')
        zelFuzzFail("a status packet of another type");
    BoardPacket::readAcknowledge(p, count, ack, &error);
    BoardPacket::readAlarm(p, count, alarm, &error);
}

class FuzzDevice : public CDevice
{
public:
    FuzzDevice() : CDevice(nullptr) {}

    void Dispatcher(unsigned char *packet, unsigned int count) override
    {
        const int length = int(count) - BoardPacket::Trailer;
        if (length < 1 || length > LinkMaxLength)
            zelFuzzFail("dispatched a frame of L", QString::number(length));
        // The length byte lies under the address byte now; the CRC covers L, the payload and
        // the sequence byte.
        unsigned short crc = crc16_byte(0, static_cast<unsigned char>(length));
        for (int i = 1; i <= length; ++i)
            crc = crc16_byte(crc, packet[i]);
        const int received = packet[length + 1] | packet[length + 2] << 8;
        if (crc != received)
            zelFuzzFail("dispatched a frame that fails its CRC");
        readPacket(packet, int(count));
        ++frames;
    }
    void CarrierRestrored() override {}
    void DeviceUpEvent() override {}
    void DeviceDownEventReal() override {}

    int frames = 0;
};

ZEL_FUZZ_TARGET(link)(const uint8_t *data, size_t size)
{
    // Datagrams of a board are small; a few of the largest frames each reach every parser state.
    constexpr size_t MaxInputBytes = 16384;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    FuzzDevice device;
    auto reader = std::make_unique<CRead_Master>(nullptr);
    reader->device = &device;
    // As after the writer's first datagram: good frames are dispatched.
    reader->processing = true;

    size_t pos = 0;
    while (pos < size) {
        const std::vector<unsigned char> datagram = zelFuzzNextChunk(data, size, pos);
        zelFuzzCopy(reader->receiveBuffer, datagram);
        reader->CheckInput(int(datagram.size()));
        if (reader->parserState < 1 || reader->parserState > 6)
            zelFuzzFail("parser state", QString::number(reader->parserState));
        if (reader->framePos > LinkMaxFrame)
            zelFuzzFail("frame position", QString::number(reader->framePos));
    }
    for (const QByteArray &answer : core.loaderAnswers) {
        if (answer.size() != 32)
            zelFuzzFail("a loader answer not of 32 bytes");
    }
    readPacket(data, int(size));
    return 0;
}
