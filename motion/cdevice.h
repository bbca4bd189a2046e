#pragma once

#include <QObject>
#include <QTimer>
#include <QtGlobal>

class CCommon_Master;
struct cmd2core_t;

// CDevice: the base of every object that talks to a board through a link master: the motion
// board's streaming device and the drivers of external head-control boards derive from it.
// The link master's reader hands it the board's packets (Dispatcher) and the carrier events on
// the thread that owns the master (the GUI thread); the base behaviour only logs them. The
// send operations queue frames on the master's writer and may be called from any thread.
class CDevice : public QObject
{
    Q_OBJECT

public:
    // Room for the count byte, a payload of up to 238 bytes and the free byte after it.
    static constexpr int SendBufferSize = 256;

    explicit CDevice(CCommon_Master *master, QObject *parent = nullptr);
    ~CDevice() override;

    // One packet of the board: the frame's address byte, its payload, its sequence byte, its
    // two CRC bytes and two bytes without meaning, `count` (L + 5) bytes in all.
    virtual void Dispatcher(unsigned char *packet, unsigned int count);
    virtual double GetAddTime(double value);
    virtual void EventStartProgram();
    // The reader heard the board again after its carrier timer had been running.
    virtual void CarrierRestrored();
    // The reader heard the board after a restart of the reader, with its carrier timer idle.
    virtual void DeviceUpEvent();
    // The reader's carrier timer expired without a good frame (every 3000 ms).
    virtual void DeviceDownEventReal();

public slots:
    // `commandTimer` expired.
    virtual void ProcessTimeout();

public:
    // Queues the frame of `buf` on the link master (CCommon_Master::Send: buf[1] is the count,
    // payload length + 2; buf[2] on the payload; one free byte after it). Returns what Send
    // returns: the bytes queued, or 0 when the frame was refused.
    int SendUDP(unsigned char *buf);
    // The device command of core command 0x6003: data byte 2 the command code, bytes 3 to
    // length - 5 its arguments. A length that gives no frame is refused by Send. GUI thread
    // (it fills `sendBuffer`).
    int SendCmd2Device(const cmd2core_t *record);
    // A one-byte command alone, with one argument byte, or with a 16-bit little-endian
    // argument.
    int DirectCmd(unsigned char command);
    int DirectCmd2(unsigned char command, unsigned char value);
    int DirectCmdShort(unsigned char command, quint16 value);

    // Calls of the streaming device's send step since the board last caught up.
    int resendTicks = 0;
    QTimer commandTimer;
    CCommon_Master *master;
    unsigned char sendBuffer[SendBufferSize];
};
