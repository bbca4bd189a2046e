#pragma once

#include <measure/capture/ccommon_cap.h>

#include <QObject>
#include <QThread>
#include <QTimer>

// CaptureThread: runs a capture worker on a thread "FFMpeg_capture" as its controller does,
// and times the worker's waits: each NeedTimeout(delay) wakes it after delay × `scale` ms
// (unless `hold` is set, when nothing wakes it). The worker's signals come back queued as this
// object's own, on the test's thread, for the test's spies. The thread joins on destruction.
class CaptureThread : public QObject
{
    Q_OBJECT

public:
    explicit CaptureThread(CCommon_Cap *worker, double scale = 0.01) : cap(worker), m_scale(scale)
    {
        thread.setObjectName(QStringLiteral("FFMpeg_capture"));
        cap->moveToThread(&thread);
        connect(&thread, &QThread::started, cap, &CCommon_Cap::run);
        // quit() on the capture thread itself: the destructor's join blocks this thread's loop.
        connect(cap, &CCommon_Cap::CaptureFinished, &thread, &QThread::quit,
                Qt::DirectConnection);
        connect(cap, &CCommon_Cap::NeedTimeout, this, &CaptureThread::timeout,
                Qt::QueuedConnection);
        connect(cap, &CCommon_Cap::Connected, this, &CaptureThread::connected,
                Qt::QueuedConnection);
        // The picture's address is the worker's alone: only its size comes over.
        connect(
            cap, &CCommon_Cap::NewCadr, this,
            [this](uchar *, int dx, int dy) {
                QMetaObject::invokeMethod(
                    this, [this, dx, dy] { emit picture(dx, dy); }, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
        connect(cap, &CCommon_Cap::ErrorRead, this, &CaptureThread::errorRead,
                Qt::QueuedConnection);
        connect(cap, &CCommon_Cap::CaptureFinished, this, &CaptureThread::finished,
                Qt::QueuedConnection);
    }
    ~CaptureThread() override
    {
        cap->Stop();
        thread.wait();
    }

    void start() { thread.start(); }
    bool join(unsigned long ms) { return thread.wait(ms); }
    bool hold = false;
    QThread thread;

signals:
    void needTimeout(int delay);
    void connected(int dx, int dy);
    void picture(int dx, int dy);
    void errorRead();
    void finished();

private:
    void timeout(int delay)
    {
        emit needTimeout(delay);
        if (hold)
            return;
        QTimer::singleShot(int(delay * m_scale), this, [this] {
            if (!hold)
                cap->DelayComplete();
        });
    }

    CCommon_Cap *cap;
    double m_scale;
};
