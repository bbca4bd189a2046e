#pragma once

#include <machine/zelserialport.h>

#include <QSerialPort>

// ZelSystemSerialPort: ZelSerialPort on a serial port of the system (Qt SerialPort). The
// bytes arrive on the event loop and wait in the port's buffer until they are read. GUI
// thread.
class ZelSystemSerialPort : public ZelSerialPort
{
    Q_OBJECT

public:
    explicit ZelSystemSerialPort(QObject *parent = nullptr);

    QStringList availablePorts() const override;
    // Listed by the system, or a character device of that name: a USB adapter under a name of
    // its own (a udev link) or a pseudo-terminal is not always listed.
    bool present(const QString &location) const override;
    QString description(const QString &location) const override;
    bool open(const QString &location, int baudrate, int dataBits = 8) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    QString errorString() const override { return m_port.errorString(); }
    QSerialPort::SerialPortError error() const override { return m_port.error(); }
    QByteArray readAll() override;
    qint64 write(const QByteArray &bytes) override;
    bool flush() override;
    qint64 bytesToWrite() const override { return m_port.bytesToWrite(); }

private:
    QSerialPort m_port;
};
