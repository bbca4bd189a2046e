// The host Modbus front end: the queue of G-code requests, one on the line at a time, and the
// results stored into G-variables.
#include <devices/modbus/zelmodbus.h>

#include <core/kmessage.h>
#include <core/zelcncbase.h>
#include <devices/modbus/modbuslogging.h>
#include <devices/modbus/zelxmodbus.h>
#include <machine/xmodbus_cfg_t.h>
#include <machine/zelsystemserialport.h>

#include <QDebug>
#include <QTimer>

#include <algorithm>

// The timer of the front end constructed last, published so that the free function modbusReadReady
// can stop it. It does not own the timer and is null while there is none.
QTimer *ModbusTimeout = nullptr;

namespace
{

// Set to 1 when a request is queued and back to 0 when results arrive, the timeout fires or a
// request is dropped because Modbus is disabled.
const int BusyVariable = 5752;
// The G-variables a result may land in: those the setter stores; the numbers above act as
// commands to the machine.
const int FirstResultVariable = 1;
const int LastResultVariable = 15999;

void setModbusBusy(int value)
{
    if (zelcnc)
        zelcnc->setGVariable(BusyVariable, value);
}

// Stores values[i] into G-variable base + i when the whole range is one of results.
void storeModbusResults(const int *values, const uint16_t *words, int count, int base)
{
    // A base of 0 or less stores nothing and logs nothing.
    if (base <= 0 || count <= 0)
        return;
    // Subtracting from the limit avoids an int overflow in base + count. With count 4 the highest
    // base is 15996; 15997 is refused as a whole, so no partial range is stored.
    if (base < FirstResultVariable || base > LastResultVariable - (count - 1)) {
        qCDebug(lcModbus) << "Modbus: results for G-variables" << base << "to"
                          << qint64(base) + count - 1 << "refused: outside" << FirstResultVariable
                          << "to" << LastResultVariable;
        return;
    }
    // Words are taken as unsigned: 0xFFFF is stored as 65535, not -1.
    for (int i = 0; i < count && zelcnc; ++i)
        zelcnc->setGVariable(base + i, words ? double(words[i]) : double(values[i]));
}

} // namespace

// Results go in before the busy variable drops to 0, so whoever sees 0 finds them in place. Null
// values still end the wait. m_onTheLine is left alone here; readyRead releases the line.
void modbusReadReady(const uint16_t *values, int count, int base)
{
    if (values)
        storeModbusResults(nullptr, values, count, base);
    setModbusBusy(0);
    if (ModbusTimeout)
        ModbusTimeout->stop();
}

// Writes defaults into the shared xmodbus settings, so values set there before construction are
// lost.
ZelModbus::ZelModbus(QObject *parent) : QObject(parent)
{
    xmodbus.enabled = true;
    xmodbus.port = QStringLiteral("/dev/ttyUSB1");
    xmodbus.parity = 0;
    xmodbus.baud = 19200;
    xmodbus.bits = 8;
    xmodbus.stops = 1;
    xmodbus.timeout = 50;
    xmodbus.retries = 5;
    m_timeout = new QTimer;
    m_timeout->setInterval(TimeoutMs);
    ModbusTimeout = m_timeout;
    connect(m_timeout, &QTimer::timeout, this, &ZelModbus::timeoutReady);
    m_timeout->stop();
}

ZelModbus::~ZelModbus()
{
    // The engine closes the port, so the front end of the next profile can open it.
    m_engine.reset();
    // Cleared only if it still points to this timer, since a newer front end may have published
    // its own.
    if (ModbusTimeout == m_timeout)
        ModbusTimeout = nullptr;
    delete m_timeout;
}

std::unique_ptr<ZelSerialPort> ZelModbus::makePort()
{
    return std::make_unique<ZelSystemSerialPort>();
}

// The engine is created once and the signal connected only then, so repeated calls do not connect
// readyRead twice. A port already open is left as it is.
void ZelModbus::openModbus()
{
    if (!m_engine) {
        m_engine = std::make_unique<ZelXModbus>(makePort());
        if (ZelSerialPort *port = m_engine->port())
            connect(port, &ZelSerialPort::readyRead, this, &ZelModbus::readyRead);
        qCDebug(lcModbus) << "#######################modbus = new ZelXModbus();";
    }
    if (!m_engine->isOpen()) {
        m_engine->closePort();
        m_engine->openPort();
        qCDebug(lcModbus) << "ZelModbus::openModbus()" << xmodbus.port << xmodbus.parity
                          << xmodbus.baud << xmodbus.bits << xmodbus.stops << xmodbus.timeout
                          << xmodbus.retries;
    }
}

// The send is posted to the event loop, so the caller returns before anything goes out on the
// line.
void ZelModbus::queueRequest(const zelmodbus_data_t &record)
{
    setModbusBusy(1);
    m_queue.append(record);
    QTimer::singleShot(0, this, &ZelModbus::send);
}

// A request of `kind` with the common fields filled, the count within the record's room.
static zelmodbus_data_t modbusRequestRecord(int kind, int slave, int address, int count)
{
    zelmodbus_data_t record;
    record.kind = kind;
    record.slave = slave;
    record.address = address;
    record.count = std::min(count, ZelModbus::MaxCount);
    return record;
}

// The kind numbers must agree with the switch in send: 1 writes registers, 2 reads registers, 3
// reads input bits, 4 writes bits.
void ZelModbus::readRegisters(int slave, int address, int count, int variable)
{
    zelmodbus_data_t record = modbusRequestRecord(2, slave, address, count);
    record.variable = variable;
    queueRequest(record);
}

void ZelModbus::readInputBits(int slave, int address, int count, int variable)
{
    zelmodbus_data_t record = modbusRequestRecord(3, slave, address, count);
    record.variable = variable;
    queueRequest(record);
}

void ZelModbus::writeBits(int slave, int address, int count, int bits)
{
    zelmodbus_data_t record = modbusRequestRecord(4, slave, address, count);
    // Only the low 16 bits are kept: 0x12345 becomes 0x2345.
    record.data[0] = static_cast<uint16_t>(bits & 0xFFFF);
    queueRequest(record);
}

void ZelModbus::writeRegisters(int slave, int address, int count, const unsigned short *words)
{
    zelmodbus_data_t record = modbusRequestRecord(1, slave, address, count);
    // Bounded by the limited record.count, not by count, so the copy stays within the record. The
    // caller's array is no longer needed afterwards.
    for (int i = 0; words && i < record.count; ++i)
        record.data[i] = words[i];
    queueRequest(record);
}

// Calls made while a request is on the line do nothing; requestOver posts the next one.
void ZelModbus::send()
{
    if (m_onTheLine || m_queue.isEmpty())
        return;
    const zelmodbus_data_t record = m_queue.takeFirst();
    if (record.kind < 1 || record.kind > 4)
        return;
    if (!xmodbus.enabled) {
        // No port opens that the profile did not enable.
        kmessage(tr("Host Modbus is disabled: request not sent."), 1);
        setModbusBusy(0);
        // The queue goes on draining, with one message for each request dropped.
        if (!m_queue.isEmpty())
            QTimer::singleShot(0, this, &ZelModbus::send);
        return;
    }
    if (record.kind == 3)
        qCDebug(lcModbus) << "ModbusTimeout->start(); 2";
    else if (record.kind == 4)
        qCDebug(lcModbus) << "ModbusTimeout->start(); 4";
    // Flag and timer are set before the port is opened, so the timeout already runs if opening or
    // sending fails.
    m_onTheLine = true;
    m_timeout->start(TimeoutMs);
    openModbus();
    switch (record.kind) {
    case 1:
        m_engine->writeRegisters(record.slave, record.address, record.count, record.data);
        break;
    case 2:
        // Remembered because readReady receives only the values and their count.
        m_resultBase = record.variable;
        m_engine->readRegisters(record.slave, record.address, record.count, record.variable);
        break;
    case 3:
        m_resultBase = record.variable;
        m_engine->readInputBits(record.slave, record.address, record.count, record.variable);
        break;
    case 4:
        qCDebug(lcModbus) << "writeBits(xmodbus.server,addr,1,static_cast<int*>(data));"
                          << (m_engine->isOpen() ? "true" : "false");
        m_engine->writeBits(record.slave, record.address, record.count, record.data[0]);
        break;
    }
}

void ZelModbus::requestOver()
{
    m_onTheLine = false;
    if (!m_queue.isEmpty())
        QTimer::singleShot(0, this, &ZelModbus::send);
}

// The timer repeats by default, hence the explicit stop. The next request starts without waiting
// further for the old response.
void ZelModbus::timeoutReady()
{
    m_timeout->stop();
    setModbusBusy(0);
    if (m_onTheLine)
        requestOver();
}

void ZelModbus::readyRead()
{
    if (!m_engine)
        return;
    // The decoder stops awaiting a response once it has checked a frame, whatever came of it.
    const bool awaiting = m_engine->expectedType() == 1;
    m_engine->readyRead();
    // An incomplete frame leaves the type at 1, and the request keeps the line until more bytes or
    // the timeout come.
    if (m_onTheLine && awaiting && m_engine->expectedType() != 1)
        requestOver();
}

// Stores signed values at the base of the latest read; the busy variable and the timer are not
// touched here.
void ZelModbus::readReady(int *data, int count)
{
    for (int i = 0; data && i < count; ++i)
        qCDebug(lcModbus) << "Modbus: Received data:" << data[i] << " for " << m_resultBase + i;
    if (data)
        storeModbusResults(data, nullptr, count, m_resultBase);
}
