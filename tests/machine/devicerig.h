/*
 * Lets tests watch what the core object sends to devices without a coordinator behind it. Records
 * that leave the core arrive in passToCoordinator, which decodes and keeps them; deviceCommands()
 * picks out the device commands, and writes(), mailbox() and reads() decode those further on each
 * call. Overridden operations run no real code and leave a line of text in calls() instead. Both
 * lists and the thread counter share one mutex, since the core may call from its worker threads.
 */
#pragma once

#include "corerecord.h"

#include <machine/ksdisplayitembase.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <support/variablewrite.h>

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <memory>

// A device command (core record 0x6003): device, sub-address, command and payload.
struct DeviceCommand {
    int device = 0;
    int subAddress = 0;
    int command = 0;
    QByteArray payload;
};

// Reads a little-endian word: bytes 34 12 give 0x1234. The casts to quint8 keep a byte of 0x80 or
// more from being sign-extended over the other half. `at + 1` must lie inside the array.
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
    // Counts every call, also one that brings the value already held, so a test can tell a
    // repeated update from none.
    void setValue(int value, bool) override
    {
        m_value = value;
        ++updates;
    }
    // Only notes the interval asked for; the value stays as it is until setValue.
    void updateOnce(int ms) override { refreshes << ms; }

    int updates = 0;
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
        // The pollers belong to the test.
        displayPollers.clear();
    }

    // Hands out a copy taken under the lock, so a test can walk it while other threads go on
    // adding records.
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
    // True while no record or recorded call has come from a thread other than the one this object
    // lives in. clear() leaves the counter alone, so the answer covers the object's whole life.
    bool callsOnGuiThread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_callsOffGuiThread == 0;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_records.clear();
        m_calls.clear();
    }

    // The first three data bytes are device, sub-address and command, the rest is payload. Shorter
    // records are skipped, as reading their header would run past the end.
    QList<DeviceCommand> deviceCommands() const
    {
        QList<DeviceCommand> out;
        for (const CoreRecord &r : records()) {
            if (r.type != RecordCore || r.code != C_device_cmd || r.data.size() < 3)
                continue;
            // quint8 keeps numbers from 128 up positive where char is signed.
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
            // The count is kept as sent and isn't compared with the numbers that follow, so a test
            // can check one against the other. A payload of 02 01 d4 00 gives {2, 1, 212}.
            QVector<int> r{quint8(c.payload.at(0)), quint8(c.payload.at(1))};
            // Testing `at + 1` leaves out an odd last byte, which word() couldn't read.
            for (int at = 2; at + 1 < c.payload.size(); at += 2)
                r << word(c.payload, at);
            out << r;
        }
        return out;
    }

    // None of these overrides calls ZelCNC, so the operation has no effect on the core's state
    // beyond its line in calls().
    void slotServoON() override { call("slotServoON"); }
    void slotServoOFF() override { call("slotServoOFF"); }
    void slotServoPidOFF() override { call("slotServoPidOFF"); }
    void setJogSize(double size) override { call(QStringLiteral("setJogSize %1").arg(size)); }
    void refreshJobNReset() override { call("refreshJobNReset"); }
    void playerNcReset() override { call("playerNcReset"); }
    void cmdPendantMove(unsigned char axis, double distance, bool relative, bool fast) override
    {
        call(QStringLiteral("cmdPendantMove %1 %2 %3 %4")
                 .arg(axis)
                 .arg(distance)
                 .arg(relative)
                 .arg(fast));
    }
    void sendG10L70P0(short axis, double offset) override
    {
        call(QStringLiteral("sendG10L70P0 %1 %2").arg(axis).arg(offset));
    }
    void sendG10L70Px(short axis, double offset) override
    {
        call(QStringLiteral("sendG10L70Px %1 %2").arg(axis).arg(offset));
    }
    // The unnamed flag isn't recorded, and a number gives the same text as the overload below
    // would for the string "5".
    void directPLC(const QString &name, int parameter, bool) override
    {
        call(QStringLiteral("directPLC %1 %2").arg(name).arg(parameter));
    }
    void directPLC(const QString &name, const QString &parameter, bool) override
    {
        // Both strings go in with one arg() call, so a "%2" inside the name is not taken for a
        // placeholder.
        call(QStringLiteral("directPLC %1 %2").arg(name, parameter));
    }
    void parseD4data(int n, int value) override
    {
        call(QStringLiteral("parseD4data %1 %2").arg(n).arg(value));
    }
    void configureToolNumber() override { call("configureToolNumber"); }

protected:
    // Takes ownership: the record is freed on return, so everything a test needs is copied into a
    // CoreRecord first. Decoding is done before the lock is taken, which keeps the locked part
    // short.
    void passToCoordinator(cmd2core_t *cmd) override
    {
        const std::unique_ptr<cmd2core_t> record(cmd);
        const CoreRecord r = CoreRecord::of(*record);
        QMutexLocker lock(&m_mutex);
        m_records << r;
        if (QThread::currentThread() != thread())
            ++m_callsOffGuiThread;
    }
    // Returns true so that the caller goes on as if the lines had been run.
    bool directRun(QStringList *lines) override
    {
        call(QStringLiteral("directRun ") + lines->join(QLatin1Char(';')));
        return true;
    }

private:
    // The mutex isn't recursive, so this must not be called with m_mutex already held.
    void call(const QString &text)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << text;
        if (QThread::currentThread() != thread())
            ++m_callsOffGuiThread;
    }

    // Mutable because the const readers lock it too.
    mutable QMutex m_mutex;
    QList<CoreRecord> m_records;
    QStringList m_calls;
    int m_callsOffGuiThread = 0;
};
