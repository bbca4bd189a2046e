#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

// ZelSerialPort: the serial port as the core object uses it for the key panel and the plasma
// power supply's link and the Modbus engine for the host's Modbus port: the ports the system
// lists, opening one read-write with 8 (or 7) data bits, reading what arrived without waiting,
// writing and flushing, the bytes still to write, the error state, a signal when bytes arrived
// and one when the open port fails. The program uses ZelSystemSerialPort; a test hands in a
// byte device of its own. GUI thread.
class ZelSerialPort : public QObject
{
    Q_OBJECT

public:
    explicit ZelSerialPort(QObject *parent = nullptr) : QObject(parent) {}
    ~ZelSerialPort() override = default;

    // The system locations of the serial ports available now ("/dev/ttyUSB0", "COM3").
    virtual QStringList availablePorts() const = 0;
    // Whether a port can be tried at `location`: by default when the system lists it.
    virtual bool present(const QString &location) const
    {
        return availablePorts().contains(location);
    }
    // What the system says the port at `location` is ("USB-Serial Controller"); empty when it
    // says nothing.
    virtual QString description(const QString &location) const
    {
        Q_UNUSED(location);
        return QString();
    }
    // Opens the port at `location` read-write, `dataBits` (8, or 7) data bits, `baudrate` in
    // both directions. False when it does not open; error() and errorString() then say why.
    virtual bool open(const QString &location, int baudrate, int dataBits = 8) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString errorString() const = 0;
    // The last error of the port; NoError while none happened since it opened.
    virtual QSerialPort::SerialPortError error() const = 0;
    // Every byte received and not yet read; empty when none waits.
    virtual QByteArray readAll() = 0;
    // Queues the bytes for sending; the number taken, -1 on an error.
    virtual qint64 write(const QByteArray &bytes) = 0;
    // Writes as much of what is queued as the port takes now, without waiting; false when
    // nothing was written.
    virtual bool flush() = 0;
    // Bytes queued by write() and not yet taken by the port.
    virtual qint64 bytesToWrite() const = 0;

signals:
    // Bytes arrived: readAll() returns them.
    void readyRead();
    // The open port failed (the device went away, a read or write error): it receives and
    // sends nothing more until it is opened again.
    void failed(const QString &error);
};
