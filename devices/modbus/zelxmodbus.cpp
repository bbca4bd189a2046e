// The engine's port, sending and framing switches.
#include <devices/modbus/zelxmodbus.h>

#include <machine/xmodbus_cfg_t.h>
#include <machine/zelserialport.h>

#include <devices/modbus/modbuslogging.h>

#include <QDebug>
#include <QMetaEnum>

namespace {

// A value the enum does not name has no key, and the result is then an empty string.
QString serialErrorName(QSerialPort::SerialPortError error)
{
    return QString::fromLatin1(
        QMetaEnum::fromType<QSerialPort::SerialPortError>().valueToKey(error));
}

} // namespace

ZelXModbus::ZelXModbus(std::unique_ptr<ZelSerialPort> port) : m_port(std::move(port)) {}

ZelXModbus::~ZelXModbus()
{
    // The port has to be closed while m_port still owns it; the members are destroyed only after
    // this body.
    closePort();
}

// The name must match an available port exactly once its white space is simplified. Without a
// match, or when opening fails, the port stays closed, so a caller has to ask isOpen().
void ZelXModbus::openPort()
{
    if (!m_port)
        return;
    closePort();
    const int dataBits = xmodbus.bits == 8 ? 8 : 7;
    const QString name = xmodbus.port.simplified();
    const QStringList ports = m_port->availablePorts();
    for (const QString &location : ports) {
        if (location != name)
            continue;
        // Parity, stop bits, time-out and retries are kept for the operator to see; the port
        // runs with none, one and the front end's own time-out.
        qCDebug(lcModbus).noquote() << "XModbus port" << location << "baud" << xmodbus.baud << "bits" << dataBits
                 << "parity" << xmodbus.parity << "stops" << xmodbus.stops << "timeout"
                 << xmodbus.timeout << "retries" << xmodbus.retries;
        if (!m_port->open(location, xmodbus.baud, dataBits))
            qCDebug(lcModbus).noquote() << "Error open XModbus:" << serialErrorName(m_port->error())
                     << m_port->errorString();
        return;
    }
}

void ZelXModbus::closePort()
{
    if (m_port && m_port->isOpen())
        m_port->close();
}

bool ZelXModbus::isOpen() const
{
    return m_port && m_port->isOpen();
}

// The frame is changed in place, so the buffer needs two spare bytes behind `length`. The result
// counts the checksum: a 6-byte RTU request returns 8. A write error is only logged, and the
// length is returned all the same.
int ZelXModbus::send_msg(uint8_t *frame, int length)
{
    if (!isOpen())
        return 0;
    // The checksum goes after the frame, within the transmit frame's room.
    if (!frame || length <= 0 || length > FrameSize - 2) {
        qCDebug(lcModbus) << "ZelXModbus::send_msg: no frame of length" << length << "is sent";
        return 0;
    }
    if (m_framing == 0) {
        // crc16 holds the byte sent first in its high half, hence high before low here;
        // check_integrity reads them back in the same order.
        const uint16_t crc = crc16(frame, length);
        frame[length++] = static_cast<uint8_t>(crc >> 8);
        frame[length++] = static_cast<uint8_t>(crc & 0xFF);
    } else if (m_framing == 1) {
        uint8_t sum = 0;
        for (int i = 0; i < length; ++i)
            sum = static_cast<uint8_t>(sum + frame[i]);
        // The negated sum makes all bytes, this one included, add up to 0 modulo 256: 01 03 00 00
        // 00 01 sums to 05, so FB is appended.
        frame[length++] = static_cast<uint8_t>(-sum);
        m_transmitDelay = 2;
    } else if (m_framing == 2 && length >= 6) {
        // The length field counts what follows the first six bytes, so a 12-byte request carries
        // 6. Nothing is appended in this framing.
        frame[4] = static_cast<uint8_t>((length - 6) >> 8);
        frame[5] = static_cast<uint8_t>((length - 6) & 0xFF);
    }
    m_transmitSize = length;
    const QByteArray bytes(reinterpret_cast<const char *>(frame), length);
    m_port->write(bytes);
    m_port->flush();
    const qint64 waiting = m_port->bytesToWrite();
    if (m_port->error() != QSerialPort::NoError || waiting > 30) {
        QString hex;
        for (int i = 0; i < length; ++i)
            hex += QString::asprintf("%02x ", frame[i]);
        qCDebug(lcModbus).noquote() << "###WRITE###" << hex << "length=" << length
                 << serialErrorName(m_port->error()) << waiting;
    }
    return length;
}

void ZelXModbus::setRTU()
{
    qCDebug(lcModbus) << "Modbus-RTU\r\n";
    m_framing = 0;
    m_headerLength = 1;
    m_checksumLength = 2;
}

// The decoder's current step and byte count stay as they were until receive_msg sets them from the
// new framing.
void ZelXModbus::setASCII()
{
    qCDebug(lcModbus) << "Modbus-ASCII\r\n";
    m_framing = 1;
    m_headerLength = 1;
    m_checksumLength = 1;
}

// Index 3 selects 9600, and an index outside 0 to 7 selects 115200. Only `ascii` equal to 1
// chooses ASCII; any other value chooses RTU. The port is not reopened.
int ZelXModbus::reinit(int baudIndex, int address, int ascii)
{
    if (!m_enabled)
        return 0;
    static const int rates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 76800};
    m_reinitAddress = address;
    const int rate = baudIndex >= 0 && baudIndex < 8 ? rates[baudIndex] : 115200;
    qCDebug(lcModbus) << "MODBUS->RE-INIT:" << address << rate;
    if (ascii == 1)
        setASCII();
    else
        setRTU();
    setBaud(rate);
    return 1;
}

void ZelXModbus::setBaud(int rate)
{
    // Kept only: the port runs at the rate the settings record opened it with.
    if (rate != m_baudRate)
        m_baudRate = rate;
}
