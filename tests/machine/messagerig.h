/*
 * Feeds raw board messages into the core object's real parser and keeps what the parser then calls
 * as lines of text. A test builds the bytes with the helpers at the end, hands them in, and
 * compares the recorded steps in order. The recording overrides do not call the base class, so the
 * actions behind them do not run; the PLC permission and the work offsets are answered from fields
 * the test sets.
 */
#pragma once

#include <support/devicerig.h>

#include <support/bytes.h>

#include <QByteArray>
#include <QStringList>

// The core object with its board message handling in place and the calls into the job
// control, the PLC, the process control and the measuring kept as text ("playMacro M07").
class MessageCore : public RecordingCore
{
public:
    // Stops the threads while this class is still whole: once its destructor has ended, the step
    // list is gone and virtual calls no longer reach these overrides.
    ~MessageCore() override { stopCoreThreads(*this); }
    using ZelCNC::updateDisplay;

    void messageData(const unsigned char *message, int length) override
    {
        // Names ZelCNC explicitly, so an override in RecordingCore is passed over.
        ZelCNC::messageData(message, length);
    }
    // Hands the bytes to the message handler as the packet routing does.
    void message(const QByteArray &bytes)
    {
        messageData(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    }
    // Goes straight to the G10 parser, without the dispatch in messageData.
    void g10(const QByteArray &bytes)
    {
        parseG10LXXmsg(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    }
    void playMacro() override { steps << QStringLiteral("playMacro ") + requestedMacro; }
    void boardNeedsConfiguration() override { steps << "boardNeedsConfiguration"; }
    void romCrcReceived(quint16 crc) override { steps << QStringLiteral("romCrc %1").arg(crc); }
    void addTHCScopeData(const unsigned char *, int length) override
    {
        steps << QStringLiteral("addTHCScopeData %1").arg(length);
    }
    void addScopeData(const unsigned char *, int length) override
    {
        steps << QStringLiteral("addScopeData %1").arg(length);
    }
    void addScanData(int a, int b, int c) override
    {
        steps << QStringLiteral("addScanData %1 %2 %3").arg(a).arg(b).arg(c);
    }
    void addDeviceException(unsigned device, unsigned bits) override
    {
        steps << QStringLiteral("addDeviceException %1 %2").arg(device).arg(bits);
    }
    void cutprocessLaser2vars(laser_cutting_mode_t *mode) override
    {
        steps << QStringLiteral("cutprocessLaser2vars %1").arg(mode->cut.height);
    }
    void cutprocess2vars(int kind, CCutprocessData *process) override
    {
        // The second number is 1 when the core object's own cutProcess was passed, 0 for another.
        steps << QStringLiteral("cutprocess2vars %1 %2").arg(kind).arg(process == &cutProcess);
    }
    void serialKeyEvent(int pressed, int source, int key) override
    {
        steps << QStringLiteral("serialKeyEvent %1 %2 %3").arg(pressed).arg(source).arg(key);
    }
    bool isPLCRunningAllowed(bool, bool) override { return plcRunningAllowed; }
    void sendPlcMoveReply(unsigned char axis, unsigned char mask, int *values, int id) override
    {
        // The values are packed, one for each set mask bit from bit 0 up. Axis 1, mask 5, id 7 and
        // values 10, 20 give "sendPlcMoveReply 1 5 7 10 20".
        QString text = QStringLiteral("sendPlcMoveReply %1 %2 %3").arg(axis).arg(mask).arg(id);
        for (int i = 0; i < 8; ++i) {
            if (mask & (1 << i))
                text += QStringLiteral(" %1").arg(*values++);
        }
        steps << text;
    }
    void updateDisplay(const QString &name, double value) override
    {
        steps << QStringLiteral("updateDisplay %1 %2").arg(name).arg(value);
    }
    void stopProgram(int reason) override { steps << QStringLiteral("stopProgram %1").arg(reason); }
    double currentWorkOffset(int axis) override { return workOffsets.get(axis); }

    QStringList steps;
    bool plcRunningAllowed = true;
    ZelXPoint workOffsets;
};

// A G10 message: P, Q, an unread byte and the L code.
inline QByteArray g10Message(int p, int q, int l)
{
    // P and Q go low byte first: P = 1000 becomes 0xE8, 0x03.
    return bytes({'G', p & 0xff, p >> 8, q & 0xff, q >> 8, 0, l});
}

// 16-bit and 32-bit values as message bytes.
inline QByteArray le16Bytes(int v)
{
    return bytes({v & 0xff, (v >> 8) & 0xff});
}
inline QByteArray le32Bytes(qint32 v)
{
    // Unsigned, so the shift by 24 fills with zeros: -2 gives FE FF FF FF.
    const quint32 u = quint32(v);
    return bytes({int(u & 0xff), int((u >> 8) & 0xff), int((u >> 16) & 0xff), int(u >> 24)});
}
inline QByteArray be32Bytes(qint32 v)
{
    const quint32 u = quint32(v);
    return bytes({int(u >> 24), int((u >> 16) & 0xff), int((u >> 8) & 0xff), int(u & 0xff)});
}
inline QByteArray be16Bytes(int v)
{
    return bytes({(v >> 8) & 0xff, v & 0xff});
}
