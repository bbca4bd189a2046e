// The system's serial port behind the core object's port layer.
#include <machine/zelsystemserialport.h>

#include <QFile>
#include <QSerialPortInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Both connections go through m_port, a member, so they end with this object. Errors are passed on
// as failed() only while the port is open, for example when an adapter is unplugged in use.
ZelSystemSerialPort::ZelSystemSerialPort(QObject *parent) : ZelSerialPort(parent)
{
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // A read without data reports a timeout; an open that fails answers open() itself.
        if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || !m_port.isOpen())
            return;
        emit failed(m_port.errorString());
    });
    connect(&m_port, &QSerialPort::readyRead, this, &ZelSerialPort::readyRead);
}

QStringList ZelSystemSerialPort::availablePorts() const
{
    // These are full system locations such as "/dev/ttyUSB0", not short port names; present() and
    // description() compare with the same form.
    QStringList locations;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        locations << info.systemLocation();
    return locations;
}

bool ZelSystemSerialPort::present(const QString &location) const
{
    if (location.isEmpty())
        return false;
    if (availablePorts().contains(location))
        return true;
#ifdef Q_OS_UNIX
    // stat follows a link to the device it names.
    struct stat info;
    // The encoded name is kept in a variable because the pointer given to stat must stay valid
    // during the call.
    const QByteArray path = QFile::encodeName(location);
    return ::stat(path.constData(), &info) == 0 && S_ISCHR(info.st_mode);
#else
    return false;
#endif
}

QString ZelSystemSerialPort::description(const QString &location) const
{
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (info.systemLocation() == location)
            return info.description();
    }
    // A port that present() finds only through stat is not in the list and also ends here, with an
    // empty text.
    return QString();
}

bool ZelSystemSerialPort::open(const QString &location, int baudrate, int dataBits)
{
    // QSerialPort refuses to open twice, so an earlier connection is closed first. Settings made
    // while it is closed are applied by the open() below.
    if (m_port.isOpen())
        m_port.close();
    m_port.setPortName(location);
    // Only 7 selects seven bits; every other value, 5 for instance, gives eight.
    m_port.setDataBits(dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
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
    // The result counts bytes taken into the write buffer, not bytes already sent; -1 stands for a
    // closed port.
    return m_port.isOpen() ? m_port.write(bytes) : -1;
}

bool ZelSystemSerialPort::flush()
{
    return m_port.isOpen() && m_port.flush();
}
