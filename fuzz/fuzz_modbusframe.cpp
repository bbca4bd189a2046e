// Fuzz target: bytes from the host Modbus port through the engine's readyRead() into the frame
// decoder. The first byte picks the framing: its value modulo 3 the engine as made, after
// setRTU(), after setASCII(); with bit 7 set, Modbus/TCP. Its bits 3 to 6 give the polled ticks
// (poll() and doClient()) run after each chunk, with two ring requests queued at the start when
// there are any. The rest is a run of chunks, each a control byte and up to 63 bytes: its low
// six bits give the chunk's length, bit 6 arms the decoder for a response before the chunk
// comes, bit 7 sends a request first (the next byte picks the builder), so the chunk is checked
// against it. A frame that comes while no response is awaited is answered as a request from
// another master. The frame and the accumulator never pass the frame's room, every frame handed
// over is within it, read results never pass the result buffer, a reply never passes a Modbus
// frame, the ring and the transmitter stay within their room and the last error is one the
// engine gives.
#include "fuzzsupport.h"

#include <devices/modbus/zelxmodbus.h>
#include <support/byteserialport.h>

#include <memory>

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
        return ZelXModbus::parseResponse();
    }
    void deliverRead(const uint16_t *values, int count, int base) override
    {
        (void)base;
        if (!values || count < 0 || count > ResultCapacity)
            zelFuzzFail("read results past the result buffer", QString::number(count));
    }

public:
    int parseRequest(const uint8_t *frame, int length) override
    {
        if (!frame || length <= 0 || length > FrameSize)
            zelFuzzFail("a request of no length or past the frame", QString::number(length));
        const int sent = ZelXModbus::parseRequest(frame, length);
        // A Modbus frame is 256 bytes at most, 260 with the Modbus/TCP header.
        if (sent < 0 || sent > 260)
            zelFuzzFail("a reply past a Modbus frame", QString::number(sent));
        return sent;
    }
    void useTcpFraming() { m_framing = 2; }
};

// Sends the request the byte picks, as the front end and the other callers build them.
void sendFuzzedRequest(ZelXModbus &bus, uint8_t pick)
{
    static const uint16_t words[2] = {4464, 42};
    const int address = 4096 + (pick >> 3);
    switch (pick & 7) {
    case 0: bus.readRegisters(1, address, 1 + (pick >> 5), 100); break;
    case 1: bus.readInputBits(1, address, 8, 100); break;
    case 2: bus.readBits(1, address, 16, 100); break;
    case 3: bus.writeBits(1, address, 8, 3); break;
    case 4: bus.writeRegisters(1, address, 1 + (pick >> 7), words); break;
    case 5: bus.writeRegister(1, address, 300); break;
    case 6: bus.readRegisters_(1, 23, address, 2); break;
    default: bus.writeSingle(1, 17, 0, 0); break;
    }
}

bool isEngineError(int code)
{
    return code == 0 || code == ZelXModbus::InvalidCrc || code == ZelXModbus::InvalidData ||
           code == ZelXModbus::ReadExceptionStatus ||
           code == ZelXModbus::InvalidExceptionCode ||
           (code >= ZelXModbus::ExceptionBase && code < ZelXModbus::ExceptionBase + 12);
}

} // namespace

ZEL_FUZZ_TARGET(modbusframe)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    auto device = std::make_unique<ByteSerialPort>();
    ByteSerialPort *port = device.get();
    CheckedModbus bus(std::move(device));
    QObject::connect(port, &ZelSerialPort::readyRead, [&bus] { bus.readyRead(); });
    port->open(QStringLiteral("/dev/ttyTEST0"), 19200);
    if (data[0] & 0x80)
        bus.useTcpFraming();
    else if (data[0] % 3 == 1)
        bus.setRTU();
    else if (data[0] % 3 == 2)
        bus.setASCII();
    const int ticks = (data[0] >> 3) & 0x0F;
    if (ticks > 0) {
        static const uint16_t queued[2] = {4464, 42};
        bus.askReadRegisters(1, 16, 2);
        bus.ask2WriteRegisters(1, 16, queued, 2);
    }
    size_t at = 1;
    while (at < size) {
        const uint8_t control = data[at++];
        if ((control & 0x80) && at < size)
            sendFuzzedRequest(bus, data[at++]);
        const size_t length = std::min<size_t>(control & 0x3F, size - at);
        if (control & 0x40)
            bus.receive_msg_req();
        port->feed(QByteArray(reinterpret_cast<const char *>(data + at), static_cast<int>(length)));
        at += length;
        for (int tick = 0; tick < ticks; ++tick) {
            bus.doClient();
            bus.poll();
            // Sixteen bytes, or six items of ASCII text (CR LF the widest), a tick.
            if (bus.takePolledOutput().size() > 16)
                zelFuzzFail("a polled tick past its items", QString());
            if (bus.ringReadIndex() < 0 || bus.ringReadIndex() >= ZelXModbus::RingSize)
                zelFuzzFail("the ring's read index left the ring",
                            QString::number(bus.ringReadIndex()));
            if (bus.retryCounter() < 1 || bus.retryCounter() > 4)
                zelFuzzFail("a retry counter outside 1 to 4", QString::number(bus.retryCounter()));
        }
        if (bus.frameLength() < 0 || bus.frameLength() > ZelXModbus::FrameSize)
            zelFuzzFail("the frame length left the frame", QString::number(bus.frameLength()));
        if (bus.accumulated() > ZelXModbus::FrameSize)
            zelFuzzFail("the accumulator grew past the frame", QString::number(bus.accumulated()));
        if (!isEngineError(bus.lastError()))
            zelFuzzFail("a last error the engine does not give", QString::number(bus.lastError()));
    }
    return 0;
}
