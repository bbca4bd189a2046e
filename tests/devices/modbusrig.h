#pragma once

#include <devices/modbus/zelxmodbus.h>
#include <machine/xmodbus_cfg_t.h>
#include <support/byteserialport.h>

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>

// The engine with its two hand-overs recorded: each sound frame the response check or the
// request handler receives, with its length and bytes as the receive frame holds them then.
class RecordingModbus : public ZelXModbus
{
public:
    struct Frame {
        int length;
        QByteArray bytes;
    };

    explicit RecordingModbus(std::unique_ptr<ZelSerialPort> port) : ZelXModbus(std::move(port)) {}

    QList<Frame> responses;
    QList<Frame> requests;

    // The engine's framing as Modbus/TCP, which no switch of its own selects.
    void useTcpFraming() { m_framing = 2; }

protected:
    int parseResponse() override
    {
        responses.append({frameLength(), QByteArray(reinterpret_cast<const char *>(receiveFrame()),
                                                    frameLength())});
        return 0;
    }
    int parseRequest(const uint8_t *frame, int length) override
    {
        requests.append({length, QByteArray(reinterpret_cast<const char *>(frame), length)});
        return 0;
    }
};

// Sends a frame from the engine's transmit frame; what send_msg returned.
inline int sendThrough(ZelXModbus &bus, const QByteArray &frame)
{
    std::copy(frame.cbegin(), frame.cend(), bus.transmitFrame());
    return bus.send_msg(bus.transmitFrame(), frame.size());
}

// The settings record as a machine on the pseudo-terminal uses it; restored when the test ends.
class XModbusRecordScope
{
public:
    XModbusRecordScope() : m_saved(xmodbus) {}
    ~XModbusRecordScope() { xmodbus = m_saved; }
    XModbusRecordScope(const XModbusRecordScope &) = delete;
    XModbusRecordScope &operator=(const XModbusRecordScope &) = delete;

private:
    xmodbus_cfg_t m_saved;
};

// An engine on a byte port whose readyRead() reaches the engine as the front end connects it.
struct MemoryModbus {
    MemoryModbus()
    {
        auto device = std::make_unique<ByteSerialPort>();
        port = device.get();
        bus = std::make_unique<RecordingModbus>(std::move(device));
        QObject::connect(port, &ZelSerialPort::readyRead, [this] { bus->readyRead(); });
    }
    void open() { port->open(QStringLiteral("/dev/ttyTEST0"), 19200); }

    ByteSerialPort *port = nullptr;
    std::unique_ptr<RecordingModbus> bus;
};

