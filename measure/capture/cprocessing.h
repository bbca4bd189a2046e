#pragma once

#include <measure/capture/markerpos.h>

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QWaitCondition>
#include <atomic>
#include <cstdint>
#include <opencv2/core/mat.hpp>

// CProcessing: the marker matcher of one camera. The controller (CVCapture) hands it a grey copy
// of the region of interest of every picture (ProcessCadr) and stores marker patterns
// (savePattern). Each stored pattern arms it for exactly one match: on the next picture run()
// searches the pattern with normalised squared-difference template matching, publishes the best
// place as a MarkerPos and emits DataReady. Pictures that come while it matches are skipped.
// run() is the loop of the thread "Processing"; everything else is called on the controller's
// (GUI) thread, GetMarkerPosition and Stop on any thread.
class CProcessing : public QObject
{
    Q_OBJECT

public:
    // The `size` of every published result.
    static constexpr int32_t ResultSize = 20;

    CProcessing();
    ~CProcessing() override;

    // A pattern of 2·halfW × 2·halfH cut from the centre of the last region taken; nothing when
    // it does not fit inside that region (or no picture was taken yet).
    void savePattern(int halfW, int halfH);
    // A pattern from a picture (the stored marker pattern file); a null picture stores nothing.
    void savePattern(QImage image);
    // The last published result, copied under its lock.
    void GetMarkerPosition(MarkerPos *out) const;
    // The region size the controller wants, in pixels; below 1 means the whole picture.
    void setRoiSize(int width, int height);

    // The region of interest taken from the last picture.
    QRect region() const;
    // A grey copy of the region taken from the last picture; null before the first.
    QImage frameRegion() const;
    // The size of the stored pattern; empty when none is stored.
    QSize templateSize() const;
    // A pattern waits for its match.
    bool isArmed() const;
    // Matches the armed pattern against the region last taken, as the loop does for each
    // picture, on the calling thread; true when it published a result. False when nothing is
    // armed, a match is running, or the pattern does not fit inside the region.
    bool matchNow();

public slots:
    // A picture of dy rows of dx packed RGB pixels; skipped while a match runs.
    void ProcessCadr(uchar *data, int dx, int dy);
    void run();
    void Stop();

signals:
    void DataReady();
    void ProcessingFinished();

protected:
    // Searches `pattern` in `frame` and publishes the result; false when the pattern does not
    // fit inside the frame. Matcher thread.
    virtual bool findPattern(const cv::Mat &frame, const cv::Mat &pattern, int halfW, int halfH);

private:
    void storePattern(const cv::Mat &grey, int halfW, int halfH);

    std::atomic<bool> stopRequested{false};
    mutable QMutex wakeMutex;
    QWaitCondition wake;
    cv::Mat resultImage; // only inside a match (busy)
    cv::Mat templateImage;
    cv::Mat frameImage;
    bool armed = false;
    MarkerPos result;
    mutable QMutex resultMutex;
    bool busy = false;
    QRect roi{0, 0, 1, 1};
    int32_t halfWidth = 0;
    int32_t halfHeight = 0;
    int32_t roiWidth = -1;
    int32_t roiHeight = -1;
    // Under wakeMutex: a picture came since the matcher last looked; the patterns stored so far
    // (a pattern stored while a match runs stays armed after it).
    bool framePending = false;
    quint64 patternsStored = 0;
};
