#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <cstdint>

// CCommon_Cap: the camera-independent capture worker. run() is its thread loop: wait, open,
// wait, read until stopped, release; the waits are timed by whoever receives NeedTimeout and
// calls DelayComplete. The camera operations here are stubs that only log. Capture thread,
// except Stop, DelayComplete and latestFrame, which any thread may call.
class CCommon_Cap : public QObject
{
    Q_OBJECT

public:
    // Code of a failed read (0 is the stop, 3 the empty picture size).
    static constexpr int ReadFailed = 1;
    static constexpr int EmptySize = 3;
    static constexpr int WaitBeforeOpen = 3200;
    static constexpr int WaitAfterOpen = 1800;

    CCommon_Cap();
    ~CCommon_Cap() override;

    // A copy of the last picture handed over: packed 3 bytes a pixel, lines of dx × 3 bytes,
    // RGB (BGR after SwapRGB(false)); empty, with a size of 0 × 0, before the first one. Safe on
    // any thread.
    QByteArray latestFrame(int *dx = nullptr, int *dy = nullptr) const;

public slots:
    virtual void initChannel(int n);
    virtual void initChannel(QString s);
    virtual void SwapRGB(bool rgb);
    virtual bool set(int p, int v);
    virtual double get(int p);
    virtual bool open();
    virtual bool read();
    virtual void release();

    void run();
    void Stop();
    void DelayComplete();

signals:
    void Connected(int dx, int dy);
    // data is valid only until the worker's next picture: a receiver on another thread takes
    // latestFrame() instead.
    void NewCadr(uchar *data, int dx, int dy);
    void CaptureFinished();
    void ErrorRead();
    void NeedTimeout(int delay);

protected:
    bool isStopRequested() const { return stopRequested.load(); }
    // Keeps a copy of a packed 3-byte picture for latestFrame().
    void publishFrame(const uchar *data, int dx, int dy);

    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    std::atomic<bool> stopRequested{false};
    bool streamOpen = false;

private:
    void sleep();
    void connectedPhase();

    QWaitCondition wake;
    QMutex wakeMutex;
    bool wakePending = false; // a wake that came before the sleep is not lost
    mutable QMutex frameMutex;
    QByteArray frame;
    int frameDx = 0;
    int frameDy = 0;
};
