#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <atomic>
#include <cstdint>

class CCommon_Cap;
class CProcessing;
class CVCapture;

// The camera capture controllers of the profile, one per configured camera; empty while no
// camera is configured. GUI thread.
extern QList<CVCapture *> cvcapture;

// CVCapture: the capture controller of one camera. It owns the capture worker on the thread
// "FFMpeg_capture" and the marker matcher CProcessing on the thread "Processing", both made by
// start(). It keeps its own copy of the latest picture for the views (a red 1000 × 1000 picture
// while there is none), hands every picture to the matcher, which searches the centred region of
// interest, and cuts the marker pattern from the picture's centre. Lives on the GUI thread; its
// destructor stops and joins both threads.
class CVCapture : public QObject
{
    Q_OBJECT

public:
    // The size of the picture shown while there is none.
    static constexpr int EmptyFrameSide = 1000;

    // A camera property set while the stream was not open.
    struct VideoParam {
        int32_t property = 0;
        double value = 0;
    };

    // The parent is not used: the controller has none.
    explicit CVCapture(QObject *parent = nullptr);
    ~CVCapture() override;

    // Starts the matcher's thread, then the capture thread; nothing while one of them runs, and
    // only the warning "camera not set" while no camera is configured (channel -1).
    void start();
    // Either thread runs.
    bool isRunning() const;
    // The wanted region of interest in pixels; applied to the matcher once the stream is open,
    // never larger than the picture.
    void setROI(int width, int height);
    void TrySetRect();
    // The wanted region of interest; (-1, -1) while the whole picture is wanted.
    QSize wantedROI() const { return QSize(roiWidth, roiHeight); }
    // The colour copy of the last pattern cut, for display.
    QImage getTemplate() const { return templateImage; }
    // Camera properties of the worker once connected (the worker's own behaviour); before that
    // get answers 0.0 and set keeps the pair in videoParams.
    double GetVideoProp(int property);
    void SetVideoProp(int property, double value);
    const QVector<VideoParam> &videoParameters() const { return videoParams; }
    const QThread &workerThread() const { return captureThread; }
    const QThread &matcherThread() const { return processingThread; }

    // Created by start(), owned.
    CProcessing *matcher = nullptr;
    // Half width of the marker pattern in picture pixels.
    int32_t dotSize = 50;
    // The latest picture, RGB888.
    QImage frame;
    // The stream address handed to the worker.
    QString url;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    // Camera channel; -1: no camera is configured.
    int32_t channel = -1;
    // Set once the worker opened the stream; it stays set after a stream error.
    bool connected = false;

public slots:
    // A picture of dy rows of dx packed RGB pixels (lines of dx × 3 bytes), copied.
    void CadrRead(uchar *data, int dx, int dy);
    void Connected(int dx, int dy);
    void setDotSize(int value);
    // Cuts a new pattern from the centre of the latest picture and arms the matcher with it.
    void savePattern();
    void ClearFrame();
    void StartTimeout(int delay);

protected:
    // The workers start() makes: the FFmpeg capture worker and the matcher.
    virtual CCommon_Cap *createCapture();
    virtual CProcessing *createMatcher();

private:
    // The worker has a new picture: its copy is taken on this thread.
    void takePicture();
    void stopThreads();

    CCommon_Cap *capture = nullptr;
    QThread captureThread;
    QThread processingThread;
    QImage templateImage;
    QVector<VideoParam> videoParams;
    int32_t roiWidth = -1;
    int32_t roiHeight = -1;
    QTimer timeoutTimer;
    // A picture hand-over is queued and not yet taken: later pictures wait for it.
    std::atomic<bool> pictureQueued{false};
};
