/*
 * Finds a stored pattern in the middle part of camera pictures. ProcessCadr() crops and greys a
 * picture and wakes run(), which calls matchNow(); that takes a snapshot of picture and pattern,
 * lets findPattern() search without holding wakeMutex, and disarms on success. wakeMutex guards
 * the picture, the pattern and the flags, while resultMutex guards only the published result, so
 * reading a result does not wait for a picture being converted.
 */
#include <measure/capture/cprocessing.h>

#include <QDebug>
#include <QMutexLocker>
#include <algorithm>
#include <opencv2/imgproc.hpp>

CProcessing::CProcessing() = default;

CProcessing::~CProcessing()
{
    if (!stopRequested.load())
        Stop();
}

// Takes effect with the next picture; the region already taken keeps its size.
void CProcessing::setRoiSize(int width, int height)
{
    QMutexLocker lock(&wakeMutex);
    roiWidth = width;
    roiHeight = height;
}

void CProcessing::ProcessCadr(uchar *data, int dx, int dy)
{
    if (!data || dx <= 0 || dy <= 0)
        return;
    QMutexLocker lock(&wakeMutex);
    // The matcher reads frameImage while busy: the picture is shown but not matched.
    if (busy)
        return;
    const int wantW = roiWidth < 1 ? dx : roiWidth;
    const int wantH = roiHeight < 1 ? dy : roiHeight;
    // Centres the wanted region and clips it to the picture. For 640 × 480 and a wanted 256 × 256
    // the corner is (192, 112); a wanted width of 800 starts at 0 and is cut to 640.
    const QRect taken =
        QRect(std::max(0, (dx - wantW) / 2), std::max(0, (dy - wantH) / 2), wantW, wantH)
            .intersected(QRect(0, 0, dx, dy));
    if (taken.isEmpty())
        return;
    try {
        // This matrix only wraps the caller's bytes; the grey conversion makes the lasting copy,
        // so data need not outlive the call.
        const cv::Mat picture(dy, dx, CV_8UC3, data, size_t(dx) * 3);
        cv::Mat grey;
        cv::cvtColor(picture(cv::Rect(taken.x(), taken.y(), taken.width(), taken.height())), grey,
                     cv::COLOR_RGB2GRAY);
        // A new matrix each time: a copy the matcher still holds stays whole.
        frameImage = grey;
    } catch (const cv::Exception &e) {
        qWarning() << "CProcessing: picture not taken:" << e.what();
        return;
    }
    // Set only after the conversion succeeded, so that roi and frameImage describe the same
    // picture.
    roi = taken;
    framePending = true;
    wake.wakeAll();
}

void CProcessing::storePattern(const cv::Mat &grey, int halfW, int halfH)
{
    // Under wakeMutex: the pattern is whole before the matcher sees `armed`.
    templateImage = grey;
    halfWidth = halfW;
    halfHeight = halfH;
    armed = true;
    ++patternsStored;
}

void CProcessing::savePattern(int halfW, int halfH)
{
    QMutexLocker lock(&wakeMutex);
    halfWidth = halfW;
    halfHeight = halfH;
    const int w = frameImage.cols;
    const int h = frameImage.rows;
    const int x = std::max(0, w / 2 - halfW);
    const int y = std::max(0, h / 2 - halfH);
    // The pattern must be smaller than the region on both sides. In a region 256 wide, halfW 20
    // cuts columns 108 to 147, while halfW 128 gives 0 + 256 >= 256 and is refused. Without a
    // picture w and h are 0, which is refused too.
    if (halfW < 1 || halfH < 1 || x + 2 * halfW >= w || y + 2 * halfH >= h)
        return;
    storePattern(frameImage(cv::Rect(x, y, 2 * halfW, 2 * halfH)).clone(), halfW, halfH);
}

void CProcessing::savePattern(QImage image)
{
    if (image.isNull())
        return;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return;
    cv::Mat grey;
    try {
        // QImage pads its rows to multiples of 4 bytes, so the true row length is passed: 10
        // pixels take 30 bytes but 32 in memory.
        const cv::Mat picture(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.bits()),
                              size_t(rgb.bytesPerLine()));
        cv::cvtColor(picture, grey, cv::COLOR_RGB2GRAY);
    } catch (const cv::Exception &e) {
        qWarning() << "CProcessing: pattern not taken:" << e.what();
        return;
    }
    QMutexLocker lock(&wakeMutex);
    // Halves are rounded down, 41 giving 20. The size is not compared with the region here;
    // findPattern() turns down a pattern that is too large.
    storePattern(grey, rgb.width() / 2, rgb.height() / 2);
}

void CProcessing::GetMarkerPosition(MarkerPos *out) const
{
    if (!out)
        return;
    QMutexLocker lock(&resultMutex);
    *out = result;
}

QRect CProcessing::region() const
{
    QMutexLocker lock(&wakeMutex);
    return roi;
}

QImage CProcessing::frameRegion() const
{
    QMutexLocker lock(&wakeMutex);
    if (frameImage.empty())
        return {};
    QImage copy(frameImage.cols, frameImage.rows, QImage::Format_Grayscale8);
    // Copied row by row because the rows of the two images may be padded differently.
    for (int row = 0; row < frameImage.rows; ++row)
        std::copy_n(frameImage.ptr<uchar>(row), frameImage.cols, copy.scanLine(row));
    return copy;
}

QSize CProcessing::templateSize() const
{
    QMutexLocker lock(&wakeMutex);
    return {templateImage.cols, templateImage.rows};
}

bool CProcessing::isArmed() const
{
    QMutexLocker lock(&wakeMutex);
    return armed;
}

bool CProcessing::findPattern(const cv::Mat &frame, const cv::Mat &pattern, int halfW, int halfH)
{
    // The score map has one entry for each place the pattern can take: a 256 wide region and a 40
    // wide pattern give 217 columns.
    const int resultW = frame.cols - pattern.cols + 1;
    const int resultH = frame.rows - pattern.rows + 1;
    if (pattern.empty() || frame.empty() || resultW <= 0 || resultH <= 0)
        return false;
    double minScore = 1.0;
    double maxScore = 0.0;
    cv::Point corner;
    try {
        // The score map is reused while the sizes stay.
        resultImage.create(resultH, resultW, CV_32FC1);
        cv::matchTemplate(frame, pattern, resultImage, cv::TM_SQDIFF_NORMED);
        // With squared differences the lowest score is the best match, so corner receives the
        // place of the minimum. No threshold applies: the best place is published with its score,
        // however poor.
        cv::minMaxLoc(resultImage, &minScore, &maxScore, &corner);
    } catch (const cv::Exception &e) {
        qWarning() << "CProcessing: match failed:" << e.what();
        return false;
    }
    QMutexLocker lock(&resultMutex);
    ++result.count;
    // The match gives the pattern's top-left corner; adding the half size moves it to the centre,
    // so corner x 108 with halfW 20 becomes 128, counted from the region's left edge.
    result.x = halfW + corner.x;
    result.y = halfH + corner.y;
    result.size = ResultSize;
    result.minScore = minScore;
    result.maxScore = maxScore;
    result.time = QTime::currentTime();
    return true;
}

bool CProcessing::matchNow()
{
    QMutexLocker lock(&wakeMutex);
    if (!armed || busy)
        return false;
    busy = true;
    // Shared copies: a pattern or picture stored meanwhile replaces the members, not these.
    const cv::Mat frame = frameImage;
    const cv::Mat pattern = templateImage;
    const int halfW = halfWidth;
    const int halfH = halfHeight;
    const quint64 stored = patternsStored;
    // The search runs unlocked, so ProcessCadr() and savePattern() do not wait for it; busy keeps
    // a second match out meanwhile.
    lock.unlock();
    const bool found = findPattern(frame, pattern, halfW, halfH);
    lock.relock();
    busy = false;
    // A pattern that does not fit stays armed for the next picture; one stored during the
    // match waits for its own.
    if (found && stored == patternsStored)
        armed = false;
    return found;
}

void CProcessing::run()
{
    // The stop and the pattern a caller stored before the thread got going stay in force.
    QMutexLocker lock(&wakeMutex);
    for (;;) {
        while (!framePending && !stopRequested.load())
            wake.wait(&wakeMutex);
        // A stop goes before a waiting picture, which is then left unmatched.
        if (stopRequested.load())
            break;
        framePending = false;
        // Unlocked because matchNow() takes this non-recursive mutex itself, and so may a slot
        // connected directly to DataReady.
        lock.unlock();
        if (matchNow())
            emit DataReady();
        lock.relock();
    }
    lock.unlock();
    qWarning() << "Exit Processing thread!";
    emit ProcessingFinished();
}

void CProcessing::Stop()
{
    // Taking the lock keeps the wake from falling between the test in run() and its wait. A match
    // already running is finished first.
    QMutexLocker lock(&wakeMutex);
    stopRequested.store(true);
    wake.wakeAll();
}
