#pragma once

#include <measure/support/recordedcap.h>

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

// PacedCap: the recorded-picture worker paced by its test: each read waits until the test
// allows one (step), then hands over the next recorded picture (a read past the last fails, as
// a broken stream does, and the next open starts the pictures over). The waits between open
// attempts pass at once. Records the name of the thread it opened on.
class PacedCap : public RecordedCap
{
    Q_OBJECT

public:
    PacedCap()
    {
        // The waits before and after an open pass at once (a wake before the sleep is kept).
        connect(
            this, &CCommon_Cap::NeedTimeout, this, [this] { DelayComplete(); },
            Qt::DirectConnection);
    }

    // Allows `n` more reads.
    void step(int n = 1)
    {
        QMutexLocker lock(&m_mutex);
        m_allowed += n;
        m_ready.wakeAll();
    }
    QString openThread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_openThread;
    }

    bool open() override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_openThread = QThread::currentThread()->objectName();
        }
        return RecordedCap::open();
    }

    bool read() override
    {
        {
            QMutexLocker lock(&m_mutex);
            // Stop() wakes the base's condition, not this one: the stop is looked at every 20 ms.
            while (m_allowed == 0 && !isStopRequested())
                m_ready.wait(&m_mutex, 20);
            if (m_allowed == 0)
                return false;
            --m_allowed;
        }
        return RecordedCap::read();
    }

private:
    mutable QMutex m_mutex;
    QWaitCondition m_ready;
    int m_allowed = 0;
    QString m_openThread;
};
