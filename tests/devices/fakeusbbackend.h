#pragma once

#include <devices/pendant/usbbackend.h>

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>
#include <cstring>

// FakeUsbBackend: a scripted USB bus for the pendant thread. The test sets the devices each
// scan lists, the return codes and the reports; the fake runs completions inside handleEvents
// on the calling thread and records its calls ("list", "open 10CE:EB70", "submit", "cancel",
// "completion 3", "release", "close", "exit", "sleep <ms>" summed over consecutive waits) and
// every control transfer. The test thread reads while the pendant thread calls: all under one
// mutex.
class FakeUsbBackend : public UsbBackend
{
public:
    struct Control {
        int requestType = 0;
        int request = 0;
        int value = 0;
        int index = 0;
        QByteArray data;
    };

    // --- script (set before start, or under lock() while running)
    int initRc = 0;
    int listRc = 0; // a negative value fails every scan
    QList<QVector<DeviceIds>> scans; // one per scan; the last repeats
    bool openOk = true;
    int driverActive = 0;
    int claimRc = 0;
    int controlRc = 8; // the result of every control transfer
    QList<QByteArray> reports; // delivered one per handleEvents while a read is pending

    QMutex &mutex() { return m_mutex; }
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QList<Control> controls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_controls;
    }
    void feed(const QByteArray &report)
    {
        QMutexLocker lock(&m_mutex);
        reports << report;
        m_wake.wakeAll();
    }
    void setControlRc(int rc)
    {
        QMutexLocker lock(&m_mutex);
        controlRc = rc;
    }
    void setScans(const QList<QVector<DeviceIds>> &next)
    {
        QMutexLocker lock(&m_mutex);
        scans = next;
    }

    int init() override { return record(QStringLiteral("init"), initRc); }
    void exit() override { record(QStringLiteral("exit"), 0); }
    int deviceList(QVector<DeviceIds> &devices) override
    {
        QMutexLocker lock(&m_mutex);
        note(QStringLiteral("list"));
        if (listRc < 0)
            return listRc;
        devices = scans.isEmpty() ? QVector<DeviceIds>() : scans.first();
        if (scans.size() > 1)
            scans.removeFirst();
        return devices.size();
    }
    Handle open(quint16 vendor, quint16 product) override
    {
        QMutexLocker lock(&m_mutex);
        note(QString::asprintf("open %04X:%04X", vendor, product));
        return openOk ? &m_device : nullptr;
    }
    int kernelDriverActive(Handle, int) override { return driverActive; }
    int detachKernelDriver(Handle, int) override { return record(QStringLiteral("detach"), 0); }
    int claimInterface(Handle, int) override { return record(QStringLiteral("claim"), claimRc); }
    int releaseInterface(Handle, int) override { return record(QStringLiteral("release"), 0); }
    void close(Handle) override
    {
        QMutexLocker lock(&m_mutex);
        // Closing under a pending read is the fault the thread must not make.
        note(m_pending ? QStringLiteral("close while reading") : QStringLiteral("close"));
    }
    int submitBulkIn(Handle, quint8 endpoint, unsigned char *buffer, int length,
                     Completion done) override
    {
        QMutexLocker lock(&m_mutex);
        note(QString::asprintf("submit %02X %d", endpoint, length));
        if (m_pending)
            note(QStringLiteral("second read"));
        m_pending = true;
        m_cancelled = false;
        m_buffer = buffer;
        m_length = length;
        m_done = std::move(done);
        return 0;
    }
    int cancelTransfer(Handle) override
    {
        QMutexLocker lock(&m_mutex);
        note(QStringLiteral("cancel"));
        if (!m_pending)
            return -5;
        m_cancelled = true;
        return 0;
    }
    int handleEvents(int timeoutMs) override
    {
        Completion done;
        int status = Completed;
        int length = 0;
        {
            QMutexLocker lock(&m_mutex);
            if (m_pending && !m_cancelled && reports.isEmpty())
                m_wake.wait(&m_mutex, ulong(timeoutMs));
            if (!m_pending)
                return 0;
            if (m_cancelled) {
                status = Cancelled;
            } else if (!reports.isEmpty()) {
                const QByteArray report = reports.takeFirst();
                length = qMin(int(report.size()), m_length);
                std::memcpy(m_buffer, report.constData(), size_t(length));
            } else {
                return 0;
            }
            note(QStringLiteral("completion %1").arg(status));
            m_pending = false;
            done = std::move(m_done);
        }
        done(status, length);
        return 0;
    }
    int controlTransfer(Handle, quint8 requestType, quint8 request, quint16 value, quint16 index,
                        unsigned char *data, quint16 length, unsigned) override
    {
        QMutexLocker lock(&m_mutex);
        m_controls.append({requestType, request, value, index,
                           QByteArray(reinterpret_cast<const char *>(data), length)});
        return controlRc;
    }
    void sleep(int ms) override
    {
        {
            QMutexLocker lock(&m_mutex);
            if (!m_calls.isEmpty() && m_calls.last().startsWith(QLatin1String("sleep "))) {
                const int before = m_calls.last().mid(6).toInt();
                m_calls.last() = QStringLiteral("sleep %1").arg(before + ms);
            } else {
                m_calls << QStringLiteral("sleep %1").arg(ms);
            }
        }
        // A wait of the thread takes no time here: the call is recorded, and the tests wait on
        // what the thread does next, not on the clock.
        QThread::yieldCurrentThread();
    }

private:
    int record(const QString &call, int rc)
    {
        QMutexLocker lock(&m_mutex);
        note(call);
        return rc;
    }
    void note(const QString &call) { m_calls << call; }

    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    QStringList m_calls;
    QList<Control> m_controls;
    int m_device = 0;
    bool m_pending = false;
    bool m_cancelled = false;
    unsigned char *m_buffer = nullptr;
    int m_length = 0;
    Completion m_done;
};
