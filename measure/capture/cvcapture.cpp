/*
 * Runs one camera's capture and marker matching on two worker threads and brings pictures back to
 * the GUI thread. start() makes and wires the workers. A new frame raises NewCadr on the capture
 * thread, which queues one takePicture() call; that fetches the latest frame and passes it through
 * CadrRead() to the view copy and the matcher. An atomic flag keeps a slow GUI thread from
 * collecting a backlog of such calls. Stopping asks both workers to end and then joins their
 * threads before the workers are deleted.
 */
#include <measure/capture/cffmpeg_cap.h>
#include <measure/capture/cprocessing.h>
#include <measure/capture/cvcapture.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>

#include <QColor>
#include <QDebug>

QList<CVCapture *> cvcapture;

namespace cvcapturehelpers
{

// How long the destructor waits for a thread before it says so.
constexpr unsigned long JoinWarnMs = 500;

// The profile item of the camera, when a core object with one exists.
KXmlItem *cameraItem()
{
    return zelcnc ? zelcnc->getItem(QStringLiteral("cnc-camera-interface")) : nullptr;
}

} // namespace cvcapturehelpers

CVCapture::CVCapture(QObject *) : QObject(nullptr)
{
    // A blue 50 × 50 placeholder, shown as the template until savePattern() cuts a real one.
    templateImage = QImage(50, 50, QImage::Format_RGB888);
    templateImage.fill(Qt::blue);
    timeoutTimer.setSingleShot(false);
    ClearFrame();
}

CVCapture::~CVCapture()
{
    // The order matters: the threads use the workers until wait() returns, and Qt aborts the
    // program when a running QThread is destroyed. So both threads are joined before the workers
    // and the member threads go.
    timeoutTimer.stop();
    stopThreads();
    delete capture;
    delete matcher;
}

void CVCapture::stopThreads()
{
    // Both workers are told to stop before either thread is waited for, so they wind down at the
    // same time.
    if (capture)
        capture->Stop();
    if (matcher)
        matcher->Stop();
    // Capture first. A thread is joined, never terminated: a stop breaks off a stalled read.
    for (QThread *thread : {&captureThread, &processingThread}) {
        if (!thread->wait(cvcapturehelpers::JoinWarnMs)) {
            qWarning() << "CVCapture: waiting for the thread" << thread->objectName();
            thread->wait();
        }
    }
}

CCommon_Cap *CVCapture::createCapture()
{
    return new CFFMpeg_Cap;
}

CProcessing *CVCapture::createMatcher()
{
    return new CProcessing;
}

bool CVCapture::isRunning() const
{
    return captureThread.isRunning() || processingThread.isRunning();
}

void CVCapture::start()
{
    if (isRunning())
        return;
    if (channel == -1) {
        qWarning() << "camera not set";
        return;
    }
    // Workers of an earlier run have finished: new ones take their place.
    delete capture;
    capture = nullptr;
    delete matcher;
    matcher = nullptr;
    // A flag left set would keep the NewCadr handler from queueing a picture until a takePicture()
    // call cleared it.
    pictureQueued.store(false);

    capture = createCapture();
    // The address and colour order are set while the worker still belongs to this thread and its
    // run() has not started.
    capture->initChannel(url);
    capture->SwapRGB(true);

    captureThread.setObjectName(QStringLiteral("FFMpeg_capture"));
    capture->moveToThread(&captureThread);
    connect(&captureThread, &QThread::started, capture, &CCommon_Cap::run);
    // The quit must run directly on the capture thread. Queued, it would need this thread's event
    // loop, which stands still while stopThreads() waits, and the join would never end.
    connect(capture, &CCommon_Cap::CaptureFinished, &captureThread, &QThread::quit,
            Qt::DirectConnection);
    connect(capture, &CCommon_Cap::ErrorRead, this, &CVCapture::ClearFrame, Qt::QueuedConnection);
    connect(capture, &CCommon_Cap::Connected, this, &CVCapture::Connected);
    // The worker's buffer is its own: the picture is taken as its copy on this thread, and
    // pictures that come before that are not queued again.
    connect(
        capture, &CCommon_Cap::NewCadr, this,
        [this](uchar *, int, int) {
            if (!pictureQueued.exchange(true))
                QMetaObject::invokeMethod(this, &CVCapture::takePicture, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // Queued because a QTimer may only be started from the thread it lives in.
    connect(capture, &CCommon_Cap::NeedTimeout, this, &CVCapture::StartTimeout,
            Qt::QueuedConnection);
    // DelayComplete runs on this thread at each timeout and does not depend on the worker's event
    // loop, which cannot turn while run() holds the thread.
    connect(&timeoutTimer, &QTimer::timeout, capture, &CCommon_Cap::DelayComplete,
            Qt::DirectConnection);

    processingThread.setObjectName(QStringLiteral("Processing"));
    matcher = createMatcher();
    matcher->moveToThread(&processingThread);
    connect(&processingThread, &QThread::started, matcher, &CProcessing::run);
    connect(matcher, &CProcessing::ProcessingFinished, &processingThread, &QThread::quit,
            Qt::DirectConnection);
    connect(matcher, &CProcessing::DataReady, this, [] {
        if (zelcnc)
            zelcnc->cameraMatchDataReady();
    });

    processingThread.start(QThread::InheritPriority);
    captureThread.start(QThread::InheritPriority);
}

void CVCapture::StartTimeout(int delay)
{
    timeoutTimer.start(delay);
}

void CVCapture::takePicture()
{
    // Cleared before the frame is fetched, so a picture that arrives during the copy queues
    // another call instead of being missed.
    pictureQueued.store(false);
    if (!capture)
        return;
    int dx = 0;
    int dy = 0;
    QByteArray picture = capture->latestFrame(&dx, &dy);
    // The byte count must match the size exactly, as CadrRead() trusts it: 640 × 480 needs 921600
    // bytes. The product is taken in qsizetype so that large sides do not overflow int.
    if (dx <= 0 || dy <= 0 || picture.size() != qsizetype(dx) * dy * 3)
        return;
    CadrRead(reinterpret_cast<uchar *>(picture.data()), dx, dy);
}

void CVCapture::CadrRead(uchar *data, int dx, int dy)
{
    if (!data || dx <= 0 || dy <= 0 || dx > CFFMpeg_Cap::MaxSide || dy > CFFMpeg_Cap::MaxSide)
        return;
    frameWidth = dx;
    frameHeight = dy;
    roiWidth = dx;
    roiHeight = dy;
    if (zelcnc)
        zelcnc->setCameraFrameSize(dx, dy);
    // This QImage constructor only wraps the caller's buffer; copy() gives the frame its own
    // pixels, which outlive the call.
    frame = QImage(data, dx, dy, dx * 3, QImage::Format_RGB888).copy();
    if (matcher)
        matcher->ProcessCadr(data, dx, dy);
}

void CVCapture::Connected(int dx, int dy)
{
    frameWidth = dx;
    frameHeight = dy;
    connected = true;
    // The whole picture is taken when no region was set or the picture is smaller than the region
    // on either side. A wanted 640 × 480 stays on a 1920 × 1080 stream but becomes 320 × 240 on a
    // 320 × 240 one.
    if ((roiWidth == -1 && roiHeight == -1) || dx < roiWidth || dy < roiHeight) {
        roiWidth = dx;
        roiHeight = dy;
    }
    if (matcher)
        matcher->setRoiSize(roiWidth, roiHeight);
}

void CVCapture::setROI(int width, int height)
{
    roiWidth = width;
    roiHeight = height;
    TrySetRect();
}

void CVCapture::TrySetRect()
{
    if (roiWidth == -1 && roiHeight == -1) {
        if (!connected)
            return;
        roiWidth = frameWidth;
        roiHeight = frameHeight;
    } else if (!connected) {
        qWarning() << "TrySetRect: Video stream is not open, remember only ROI settings";
        return;
    } else if (roiWidth > frameWidth || roiHeight > frameHeight) {
        roiWidth = frameWidth;
        roiHeight = frameHeight;
    }
    if (matcher)
        matcher->setRoiSize(roiWidth, roiHeight);
}

void CVCapture::setDotSize(int value)
{
    dotSize = value;
    if (KXmlItem *item = cvcapturehelpers::cameraItem())
        item->setAttribute(QStringLiteral("dot-size"), value);
    if (zelcnc)
        zelcnc->setCameraDotSize(value);
}

void CVCapture::savePattern()
{
    if (!matcher)
        return;
    if (KXmlItem *item = cvcapturehelpers::cameraItem())
        item->setAttribute(QStringLiteral("dot-size"), dotSize);
    if (zelcnc)
        zelcnc->setCameraDotSize(dotSize);
    // Without a core object, or with a factor that is not positive, 1.0 is used, which also rules
    // out a division by zero below.
    const double stretch = zelcnc ? zelcnc->cameraSensorCorrection() : 1.0;
    const double correction = stretch > 0 ? stretch : 1.0;
    // The display stretches pictures vertically: in sensor pixels the pattern is shorter.
    const int halfHeight = iround(dotSize / correction);
    matcher->savePattern(dotSize, halfHeight);
    // With dotSize 50 and correction 1.25 the half height is 40, so a 100 × 80 cut is taken around
    // the centre. QImage::copy() fills parts outside the picture with zero pixels.
    templateImage = frame.copy(frameWidth / 2 - dotSize, frameHeight / 2 - halfHeight, 2 * dotSize,
                               2 * halfHeight);
}

void CVCapture::ClearFrame()
{
    frame = QImage(EmptyFrameSide, EmptyFrameSide, QImage::Format_RGB888);
    frame.fill(QColor(255, 0, 0));
}

double CVCapture::GetVideoProp(int property)
{
    if (capture && connected)
        return capture->get(property);
    return 0.0;
}

void CVCapture::SetVideoProp(int property, double value)
{
    if (capture && connected) {
        if (!capture->set(property, iround(value)))
            qWarning() << "error set Param" << property << value;
        return;
    }
    // Pairs are appended, not replaced: setting one property twice keeps both entries in order.
    videoParams.append({property, value});
}
