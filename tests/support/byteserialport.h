#pragma once

#include <machine/zelserialport.h>

#include <QByteArray>
#include <QMap>
#include <QStringList>

// A serial port of bytes for the tests: the locations it lists, what it receives (queued by
// the test with feed), what was written to it and the descriptions the test gives; open fails for a location it does not list
// or while `openError` is set, and fail() reports an error of the open port as a device that
// went away does.
class ByteSerialPort : public ZelSerialPort
{
public:
    explicit ByteSerialPort(QStringList locations = {QStringLiteral("/dev/ttyTEST0")})
        : m_locations(std::move(locations))
    {
    }

    QStringList availablePorts() const override { return m_locations; }
    QString description(const QString &location) const override
    {
        return descriptions.value(location);
    }
    bool open(const QString &location, int baudrate, int dataBits = 8) override
    {
        ++opens;
        if (!openError.isEmpty() || !m_locations.contains(location)) {
            m_error = openError.isEmpty() ? QStringLiteral("No such file or directory") : openError;
            m_errorCode = QSerialPort::DeviceNotFoundError;
            return false;
        }
        m_open = true;
        openedAt = location;
        openedBaudrate = baudrate;
        openedDataBits = dataBits;
        m_error.clear();
        m_errorCode = QSerialPort::NoError;
        return true;
    }
    void close() override
    {
        if (m_open)
            ++closes;
        m_open = false;
    }
    bool isOpen() const override { return m_open; }
    QString errorString() const override { return m_error; }
    QSerialPort::SerialPortError error() const override { return m_errorCode; }
    QByteArray readAll() override
    {
        QByteArray bytes;
        bytes.swap(received);
        return bytes;
    }
    qint64 write(const QByteArray &bytes) override
    {
        if (!m_open)
            return -1;
        written += bytes;
        return bytes.size();
    }
    bool flush() override
    {
        ++flushes;
        return m_open;
    }
    qint64 bytesToWrite() const override { return waiting; }

    // Queues the bytes and says so, as a port does when they arrive.
    void feed(const QByteArray &bytes)
    {
        received += bytes;
        emit readyRead();
    }
    void fail(const QString &error)
    {
        m_error = error;
        m_errorCode = QSerialPort::ResourceError;
        emit failed(error);
    }

    // What description() says of a location.
    QMap<QString, QString> descriptions;
    QByteArray received;
    QByteArray written;
    QString openError;
    QString openedAt;
    int openedBaudrate = 0;
    int openedDataBits = 0;
    int flushes = 0;
    // What bytesToWrite() says.
    qint64 waiting = 0;
    int opens = 0;
    int closes = 0;

private:
    QStringList m_locations;
    bool m_open = false;
    QString m_error;
    QSerialPort::SerialPortError m_errorCode = QSerialPort::NoError;
};
