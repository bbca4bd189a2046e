/*
 * Records what a core object under test does towards the outside. Core records leave through
 * passToCoordinator(), which decodes and keeps them, and overridden handlers leave a line of text
 * through call(). Both may run on other threads than the test's, so one mutex guards the two logs
 * and the count of calls made off the object's own thread. The readers copy a log under that
 * mutex, and deviceCommands(), writes(), mailbox() and reads() decode such a copy afresh each
 * time. The destructor has to end the core object's threads before the logs go.
 */
#pragma once

#include <support/corerecord.h>
#include <support/corethreads.h>

#include <machine/ksdisplayitembase.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <support/variablewrite.h>

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <cstring>
#include <memory>

// A device command (core record 0x6003): device, sub-address, command and payload.
struct DeviceCommand {
    int device = 0;
    int subAddress = 0;
    int command = 0;
    QByteArray payload;
};

// Low byte first: bytes D4 00 give 212. Without the quint8 casts a byte of 0x80 or more could be
// sign-extended and spoil the high half. The caller makes sure that `at + 1` lies inside the
// array.
inline quint16 word(const QByteArray &bytes, int at)
{
    return quint16(quint8(bytes.at(at)) | (quint8(bytes.at(at + 1)) << 8));
}

// A display poller bound to (device, variable) that keeps what the core object asks of it.
class FakePoller : public KSDisplayItemBase
{
public:
    FakePoller(int device, int variable, int value = 0)
        : m_device(device), m_variable(variable), m_value(value)
    {
    }
    int device() const override { return m_device; }
    int variable() const override { return m_variable; }
    int readWidth() const override { return 1; }
    int value() const override { return m_value; }
    // Counts each call, also one that brings the value already held, so a repeated update can be
    // told from none.
    void setValue(int value, bool) override
    {
        m_value = value;
        ++updates;
    }
    // Only notes the period asked for, in call order; nothing is polled.
    void updateOnce(int ms) override { refreshes << ms; }
    void checkAutoUpdate() override { ++checks; }

    int updates = 0;
    int checks = 0;
    QList<int> refreshes;

private:
    int m_device;
    int m_variable;
    int m_value;
};

// The core object with a recording coordinator: every core record that leaves it is kept and
// decoded, and the calls into the job control, servo, PLC and scan recording are kept as text
// ("directPLC M07 5"), with the thread they ran on.
class RecordingCore : public ZelCNC
{
public:
    ~RecordingCore() override
    {
        // Has to come first: a thread still running could enter an override that locks m_mutex or
        // appends to the lists, and these are destroyed right after this body.
        stopCoreThreads(*this);
        // The pollers belong to the test.
        displayPollers.clear();
    }

    // A copy made under the lock, so the decoding loops below run without holding up a thread that
    // adds records.
    QList<CoreRecord> records() const
    {
        QMutexLocker lock(&m_mutex);
        return m_records;
    }
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // Compares with the thread the object lives on, and is also true when nothing was recorded
    // yet.
    bool callsOnGuiThread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_callsOffGuiThread == 0;
    }
    // The count of off-thread calls stays, so callsOnGuiThread() speaks for the object's whole
    // life and not just for the time since the last clear().
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_records.clear();
        m_calls.clear();
    }

    QList<DeviceCommand> deviceCommands() const
    {
        QList<DeviceCommand> out;
        for (const CoreRecord &r : records()) {
            // The three header bytes are read next, so shorter data is passed over. Data 02 00 47
            // 02 01 D4 00 becomes device 2, sub-address 0, command 71 and payload 02 01 D4 00;
            // data of exactly three bytes gives an empty payload.
            if (r.type != RecordCore || r.code != C_device_cmd || r.data.size() < 3)
                continue;
            out << DeviceCommand{quint8(r.data.at(0)), quint8(r.data.at(1)), quint8(r.data.at(2)),
                                 r.data.mid(3)};
        }
        return out;
    }
    QList<VariableWrite> writes() const
    {
        QList<VariableWrite> out;
        for (const DeviceCommand &c : deviceCommands()) {
            if (c.command == DeviceWriteVariables)
                out << VariableWrite::decode(c.payload);
        }
        return out;
    }
    // Mailbox records (slave 2, first 212, mask 7) as (code, low, high).
    QList<QVector<quint16>> mailbox() const { return VariableWrite::mailbox(writes()); }
    // Read requests (device command 71) as slave, count, then the variable numbers.
    QList<QVector<int>> reads() const
    {
        QList<QVector<int>> out;
        for (const DeviceCommand &c : deviceCommands()) {
            if (c.command != DeviceReadVariables || c.payload.size() < 2)
                continue;
            QVector<int> r{quint8(c.payload.at(0)), quint8(c.payload.at(1))};
            // The numbers follow from the payload's length, not from its count byte, so a test can
            // compare the two. Payload 02 01 D4 00 gives 2, 1, 212; an odd last byte is left out.
            for (int at = 2; at + 1 < c.payload.size(); at += 2)
                r << word(c.payload, at);
            out << r;
        }
        return out;
    }

    // The overrides that only call call() replace the core object's own action: the text is logged
    // and nothing else happens. Tests compare these texts, so a changed word or argument order
    // changes what they must expect.
    void slotServoON() override { call("slotServoON"); }
    void slotServoOFF() override { call("slotServoOFF"); }
    void slotServoPidOFF() override { call("slotServoPidOFF"); }
    void setJogSize(double size) override { call(QStringLiteral("setJogSize %1").arg(size)); }
    void refreshJobNReset() override { call("refreshJobNReset"); }
    void playerNcReset() override { call("playerNcReset"); }
    void cmdPendantMove(unsigned char axis, double move, bool fast, bool force) override
    {
        // The unsigned char and the flags are promoted to int and come out as digits: axis 0, move
        // 1.5, fast and not forced reads "cmdPendantMove 0 1.5 1 0".
        call(QStringLiteral("cmdPendantMove %1 %2 %3 %4").arg(axis).arg(move).arg(fast).arg(force));
    }
    void sendG10L70P0(short axis, double offset) override
    {
        call(QStringLiteral("sendG10L70P0 %1 %2").arg(axis).arg(offset));
    }
    void sendG10L70Px(short axis, double offset) override
    {
        call(QStringLiteral("sendG10L70Px %1 %2").arg(axis).arg(offset));
    }
    void directPLC(const QString &name, int parameter, bool) override
    {
        call(QStringLiteral("directPLC %1 %2").arg(name).arg(parameter));
    }
    void directPLC(const QString &name, const QString &parameter, bool) override
    {
        // Both strings are put in at one pass, so a percent sign with a digit inside the name is
        // not taken for the second place.
        call(QStringLiteral("directPLC %1 %2").arg(name, parameter));
    }
    void parseD4data(int n, int value) override
    {
        call(QStringLiteral("parseD4data %1 %2").arg(n).arg(value));
    }
    void configureToolNumber() override { call("configureToolNumber"); }
    // The packet handlers, with the bytes they were given.
    void zelcncData(const unsigned char *, int length) override
    {
        call(QStringLiteral("zelcncData %1").arg(length));
    }
    void messageData(const unsigned char *message, int length) override
    {
        // Variable 1011 is read during the call, so the text shows what it held when the handler
        // was entered, whatever is written to it later. The message needs at least one byte.
        call(QStringLiteral("messageData %1 %2 G1011=%3")
                 .arg(message[0])
                 .arg(length)
                 .arg(getFVariable(1011)));
    }
    void encoderData(const unsigned char *, int length) override
    {
        call(QStringLiteral("encoderData %1").arg(length));
    }
    void encoderData2(const unsigned char *, int length) override
    {
        call(QStringLiteral("encoderData2 %1").arg(length));
    }
    void catDataMessage(const unsigned char *data, int length) override
    {
        call(QStringLiteral("catDataMessage %1 %2").arg(data[2]).arg(length));
    }
    void checkAlarmMessage(unsigned char code, unsigned value) override
    {
        call(QStringLiteral("checkAlarmMessage %1 %2").arg(code).arg(value));
    }
    void workOffsetData(const unsigned char *values, unsigned char n, int length) override
    {
        QStringList text{QStringLiteral("workOffsetData %1 %2").arg(n).arg(length)};
        // Two 32-bit values for each of the n entries, so `values` must hold 8 * n bytes; `length`
        // is only logged. On a little-endian host n = 1 with 0A 00 00 00 FF FF FF FF and length 8
        // gives "workOffsetData 1 8 10 -1".
        for (int i = 0; i < 2 * n; ++i) {
            qint32 v;
            // Copied byte by byte because the packet data need not be aligned for a qint32.
            std::memcpy(&v, values + 4 * i, 4);
            text << QString::number(v);
        }
        call(text.join(QLatin1Char(' ')));
    }
    void zelthcData(const unsigned char *data, int length) override
    {
        call(QStringLiteral("zelthcData %1 %2").arg(data[0]).arg(length));
    }
    void checkJogBorder() override { call("checkJogBorder"); }
    // The main loop's calls.
    void checkExpandIO() override { call("checkExpandIO"); }
    void checkXHC() override { call("checkXHC"); }
    void zelpanelTest() override { call("zelpanelTest"); }
    void testPressedHWKeysItems() override { call("testPressedHWKeysItems"); }
    void applyAction(const QString &action, int number, KXmlItem *item, bool flag) override
    {
        call(QStringLiteral("applyAction %1 %2").arg(action).arg(number));
        // The real action still runs, after the log entry, so the calls it causes are listed
        // behind it. call() has released the mutex by now; it is not recursive, and holding it
        // here would block an action that reaches another recorded override.
        ZelCNC::applyAction(action, number, item, flag);
    }
    void displayItemHandler() override { call("displayItemHandler"); }
    void checkSoftPLC() override { call("checkSoftPLC"); }
    void checkJoyJogEvents() override { call("checkJoyJogEvents"); }
    void checkADCItems() override { call("checkADCItems"); }
    void exhaustControlHandler() override { call("exhaustControlHandler"); }
    void checkServoPidError() override { call("checkServoPidError"); }
    void updateMarkerData(zelcnc_hw_t *, int device, MarkerDevice *) override
    {
        call(QStringLiteral("updateMarkerData %1").arg(device));
    }
    void checkMultidevMappedInputs(int unit, quint64 inputs, quint64 lastInputs) override
    {
        call(QStringLiteral("checkMultidevMappedInputs %1 %2 %3").arg(unit).arg(inputs).arg(
            lastInputs));
    }
    void updateMultidevProc(int unit, int process) override
    {
        call(QStringLiteral("updateMultidevProc %1 %2").arg(unit).arg(process));
    }
    // No file is opened: the test picks the outcome through loadSucceeds.
    bool loadFileNow(const QString &) override
    {
        call("loadFileNow");
        return loadSucceeds;
    }
    void resetProgramState2() override { call("resetProgramState2"); }
    // Logged and then carried out, so the core object's own error handling stays in play; the same
    // goes for clearSenError().
    void setSenError(unsigned code) override
    {
        call(QStringLiteral("setSenError %1").arg(code));
        ZelCNC::setSenError(code);
    }
    void clearSenError(unsigned code) override
    {
        call(QStringLiteral("clearSenError %1").arg(code));
        ZelCNC::clearSenError(code);
    }
    bool loadSucceeds = true;
    int setMotionOverspeed(double v) override
    {
        call(QStringLiteral("setMotionOverspeed %1").arg(v));
        return 0;
    }
    void setMotionOverspeedG0(double v) override
    {
        call(QStringLiteral("setMotionOverspeedG0 %1").arg(v));
    }

protected:
    // Takes over `cmd` and deletes it on return, so the record must come from new and the sender
    // must not touch it afterwards. What is kept is the decoded CoreRecord, made before the lock
    // is taken.
    void passToCoordinator(cmd2core_t *cmd) override
    {
        const std::unique_ptr<cmd2core_t> record(cmd);
        const CoreRecord r = CoreRecord::of(*record);
        QMutexLocker lock(&m_mutex);
        m_records << r;
        if (QThread::currentThread() != thread())
            ++m_callsOffGuiThread;
    }
    // Claims success without running anything; two lines G0 X1 and M5 are logged as "directRun G0
    // X1;M5".
    bool directRun(QStringList *lines) override
    {
        call(QStringLiteral("directRun ") + lines->join(QLatin1Char(';')));
        return true;
    }

private:
    void call(const QString &text)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << text;
        if (QThread::currentThread() != thread())
            ++m_callsOffGuiThread;
    }

    // Mutable so that the const readers can lock it.
    mutable QMutex m_mutex;
    QList<CoreRecord> m_records;
    QStringList m_calls;
    int m_callsOffGuiThread = 0;
};
