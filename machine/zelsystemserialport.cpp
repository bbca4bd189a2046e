// The system's serial port behind the core object's port layer.
#include <machine/zelsystemserialport.h>

#include <QSerialPortInfo>

ZelSystemSerialPort::ZelSystemSerialPort(QObject *parent) : ZelSerialPort(parent)
{
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // A read without data reports a timeout; an open that fails answers open() itself.
        if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || !m_port.isOpen())
            return;
        emit failed(m_port.errorString());
    });
}

QStringList ZelSystemSerialPort::availablePorts() const
{
    QStringList locations;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        locations << info.systemLocation();
    return locations;
}

QString ZelSystemSerialPort::description(const QString &location) const
{
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (info.systemLocation() == location)
            return info.description();
    }
    return QString();
}

bool ZelSystemSerialPort::open(const QString &location, int baudrate)
{
    if (m_port.isOpen())
        m_port.close();
    m_port.setPortName(location);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setBaudRate(baudrate, QSerialPort::AllDirections);
    return m_port.open(QIODevice::ReadWrite);
}

void ZelSystemSerialPort::close()
{
    if (m_port.isOpen())
        m_port.close();
}

QByteArray ZelSystemSerialPort::readAll()
{
    if (!m_port.isOpen() || m_port.bytesAvailable() <= 0)
        return QByteArray();
    return m_port.readAll();
}

qint64 ZelSystemSerialPort::write(const QByteArray &bytes)
{
    return m_port.isOpen() ? m_port.write(bytes) : -1;
}
