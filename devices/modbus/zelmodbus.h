#pragma once

#include <machine/zelmodbusbase.h>

#include <QList>
#include <QObject>

#include <cstdint>
#include <memory>

class QTimer;
class ZelSerialPort;
class ZelXModbus;

// One request a G-code program queued.
struct zelmodbus_data_t {
    // 1 write holding registers, 2 read holding registers, 3 read discrete inputs, 4 write
    // coils.
    int kind = 0;
    int slave = 0;
    // The first register, input or coil.
    int address = 0;
    // The first G-variable that receives a read's results.
    int variable = 0;
    // Registers, inputs or coils, at most 64.
    int count = 0;
    // Kind 1: the registers in order; kind 4: data[0] holds the coils, bit 0 the first one.
    uint16_t data[64] = {};
};

// The time-out of the request on the line (300 ms, repeating until stopped): made by the newest
// front end, which clears it when it goes.
extern QTimer *ModbusTimeout;

// Stores a read's results from G-variable `base` on and ends the busy state (G-variable 5752).
// A range of G-variables that leaves 1 to 15999 stores nothing.
void modbusReadReady(const uint16_t *values, int count, int base);

// ZelModbus: the host Modbus front end. G-code writes to the G-variables 5755, 5756, 5763 and
// 5764 queue requests here (through the core object's setter); they go out one at a time
// through the engine ZelXModbus on the serial port of the settings record `xmodbus`. A request
// leaves the line when the engine has checked a response to it or ModbusTimeout fired; only
// then does the next one go. While `xmodbus.enabled` is false no port is opened and each request
// is dropped with an operator message. Made by the core object through its helper factory and
// owned by it; it owns the engine (and so the port). GUI thread.
class ZelModbus : public QObject, public ZelModbusBase
{
    Q_OBJECT

public:
    static constexpr int TimeoutMs = 300;
    static constexpr int MaxCount = 64;

    // Sets the defaults of `xmodbus` and makes ModbusTimeout, stopped.
    explicit ZelModbus(QObject *parent = nullptr);
    ~ZelModbus() override;

    // Makes the engine when there is none and opens its port when it is closed.
    void openModbus() override;
    void readRegisters(int slave, int address, int count, int variable) override;
    void readInputBits(int slave, int address, int count, int variable) override;
    void writeBits(int slave, int address, int count, int bits) override;
    void writeRegisters(int slave, int address, int count, const unsigned short *words) override;

    ZelXModbus *engine() const { return m_engine.get(); }
    int queued() const { return m_queue.size(); }

public slots:
    // Stores `count` values from the result base on.
    void readReady(int *data, int count);
    // The port's data: into the engine's decoder.
    void readyRead();
    void timeoutReady();
    // Sends the oldest queued request unless one is still on the line.
    void send();

protected:
    // The serial port the engine runs on.
    virtual std::unique_ptr<ZelSerialPort> makePort();

private:
    void queueRequest(const zelmodbus_data_t &record);
    // The request on the line is over: the next one may go.
    void requestOver();

    std::unique_ptr<ZelXModbus> m_engine;
    QTimer *m_timeout = nullptr;
    QList<zelmodbus_data_t> m_queue;
    int m_resultBase = 0;
    bool m_onTheLine = false;
};
