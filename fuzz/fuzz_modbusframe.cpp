// Fuzz target: bytes from the host Modbus port through the engine's readyRead() into the frame
// decoder. The first byte picks the framing (the engine as made, after setRTU(), after
// setASCII()); the rest is a run of chunks, each a control byte and up to 63 bytes: its low six
// bits give the chunk's length, bit 6 arms the decoder for a response before the chunk comes.
// The frame and the accumulator never pass the frame's room, every frame handed over is within
// it and the last error is only ever the checksum's.
#include "fuzzsupport.h"

#include <devices/modbus/zelxmodbus.h>
#include <support/byteserialport.h>

#include <memory>

static constexpr size_t MaxInputBytes = 16384;

namespace
{

class CheckedModbus : public ZelXModbus
{
public:
    explicit CheckedModbus(std::unique_ptr<ZelSerialPort> port) : ZelXModbus(std::move(port)) {}

protected:
    int parseResponse() override
    {
        if (frameLength() <= 0 || frameLength() > FrameSize)
            zelFuzzFail("a response of no length or past the frame", QString::number(frameLength()));
        return 0;
    }
    int parseRequest(const uint8_t *frame, int length) override
    {
        if (!frame || length <= 0 || length > FrameSize)
            zelFuzzFail("a request of no length or past the frame", QString::number(length));
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    auto device = std::make_unique<ByteSerialPort>();
    ByteSerialPort *port = device.get();
    CheckedModbus bus(std::move(device));
    QObject::connect(port, &ZelSerialPort::readyRead, [&bus] { bus.readyRead(); });
    if (data[0] % 3 == 1)
        bus.setRTU();
    else if (data[0] % 3 == 2)
        bus.setASCII();
    size_t at = 1;
    while (at < size) {
        const uint8_t control = data[at++];
        const size_t length = std::min<size_t>(control & 0x3F, size - at);
        if (control & 0x40)
            bus.receive_msg_req();
        port->feed(QByteArray(reinterpret_cast<const char *>(data + at), static_cast<int>(length)));
        at += length;
        if (bus.frameLength() < 0 || bus.frameLength() > ZelXModbus::FrameSize)
            zelFuzzFail("the frame length left the frame", QString::number(bus.frameLength()));
        if (bus.accumulated() > ZelXModbus::FrameSize)
            zelFuzzFail("the accumulator grew past the frame", QString::number(bus.accumulated()));
        if (bus.lastError() != 0 && bus.lastError() != ZelXModbus::InvalidCrc)
            zelFuzzFail("a last error the decoder does not set", QString::number(bus.lastError()));
    }
    return 0;
}
