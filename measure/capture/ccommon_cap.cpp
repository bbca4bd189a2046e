/*
 * Drives a capture as a cycle of attempts: run() pauses, opens, pauses again and hands over to
 * connectedPhase(), and the end of an attempt arrives as a thrown CVCapErr, after which release()
 * runs. Code 0 means a stop and leaves the loop; another code starts a new attempt. A pause lasts
 * until DelayComplete() or Stop() wakes sleep(). Two locks split the state: wakeMutex guards the
 * pauses, frameMutex the last picture and its size.
 */
#include <measure/capture/ccommon_cap.h>
#include <measure/capture/cvcaperr.h>

#include <QDebug>
#include <QMutexLocker>

CCommon_Cap::CCommon_Cap() = default;

CCommon_Cap::~CCommon_Cap()
{
    if (!stopRequested.load())
        Stop();
}

QByteArray CCommon_Cap::latestFrame(int *dx, int *dy) const
{
    QMutexLocker lock(&frameMutex);
    if (dx)
        *dx = frameDx;
    if (dy)
        *dy = frameDy;
    QByteArray copy = frame;
    copy.detach();
    return copy;
}

void CCommon_Cap::publishFrame(const uchar *data, int dx, int dy)
{
    // Rows are taken without padding, so a 640 × 480 picture needs 640 × 480 × 3 = 921600 readable
    // bytes at data.
    QMutexLocker lock(&frameMutex);
    // The copy is made under the lock: a reader never sees a picture half written.
    frame = QByteArray(reinterpret_cast<const char *>(data), qsizetype(dx) * dy * 3);
    frameDx = dx;
    frameDy = dy;
}

void CCommon_Cap::initChannel(int n) { qWarning() << "virtual USB initChannel" << n; }
void CCommon_Cap::initChannel(QString s) { qWarning() << "virtual IP initChannel" << s; }
void CCommon_Cap::SwapRGB(bool) { qWarning() << "virtual SwapRGB"; }

bool CCommon_Cap::set(int p, int v)
{
    qWarning() << "Set" << p << "=" << v << "not used for this config";
    return false;
}

double CCommon_Cap::get(int) { return 0.0; }

bool CCommon_Cap::open()
{
    qWarning() << "virtual open";
    return false;
}

bool CCommon_Cap::read()
{
    qWarning() << "virtual read";
    return false;
}

void CCommon_Cap::release() { qWarning() << "virtual release"; }

void CCommon_Cap::Stop()
{
    // The flag changes under wakeMutex, so it cannot slip in between the test in sleep() and its
    // wait, where the wake would be missed.
    QMutexLocker lock(&wakeMutex);
    stopRequested.store(true);
    wake.wakeAll();
}

void CCommon_Cap::DelayComplete()
{
    QMutexLocker lock(&wakeMutex);
    wakePending = true;
    wake.wakeAll();
}

void CCommon_Cap::sleep()
{
    QMutexLocker lock(&wakeMutex);
    // wait() may return without a wake, so the condition is tested again; wakes that pile up
    // before a pause end just one.
    while (!wakePending && !stopRequested.load())
        wake.wait(&wakeMutex);
    wakePending = false;
}

// Ends only by a throw, so run() never goes on to its open step after reading.
void CCommon_Cap::connectedPhase()
{
    if (frameWidth == 0 || frameHeight == 0) {
        qDebug() << "capture_dx/dy" << frameWidth << frameHeight;
        throw CVCapErr{EmptySize};
    }
    emit Connected(frameWidth, frameHeight);
    while (!stopRequested.load()) {
        if (!read()) {
            // A read that a stop request broke off is the normal end.
            if (stopRequested.load())
                break;
            throw CVCapErr{ReadFailed};
        }
    }
    throw CVCapErr{0};
}

void CCommon_Cap::run()
{
    qWarning() << "Capture start";
    for (;;) {
        // A stop requested while the previous attempt failed stays effective.
        streamOpen = false;
        // Alternates the passes: the first only pauses, the second opens, the third reads if
        // streamOpen was set. After a failed open the next try comes two pauses later, 1800 + 3200
        // = 5000 as requested through NeedTimeout.
        bool openNext = false;
        try {
            while (!stopRequested.load()) {
                if (streamOpen)
                    connectedPhase();
                if (openNext) {
                    open();
                    emit NeedTimeout(WaitAfterOpen);
                } else {
                    emit NeedTimeout(WaitBeforeOpen);
                }
                openNext = !openNext;
                sleep();
            }
            throw CVCapErr{0};
        } catch (const CVCapErr &err) {
            release();
            if (err.code == 0) {
                qWarning() << "Exit CVCap thread!";
                emit CaptureFinished();
                return;
            }
            qWarning() << "CVCap error:" << err.code;
            emit ErrorRead();
        }
    }
}
