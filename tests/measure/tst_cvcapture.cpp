#include <core/kxmlitem.h>
#include <measure/capture/cprocessing.h>
#include <measure/capture/cvcapture.h>
#include <measure/support/pacedcap.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QMutex>
#include <QWaitCondition>
#include <QtTest>
#include <atomic>
#include <memory>

// The capture controller and its marker matcher on recorded pictures of a black 40 × 40 marker
// on white: the region of interest, the pattern cut from the picture's centre, the match on the
// next picture, pictures skipped while a match runs, and the two threads' start and stop.
class TstCVCapture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startWithoutCamera();
    void regionOfInterest_data();
    void regionOfInterest();
    void patternAndMatch_data();
    void patternAndMatch();
    void pictureDuringMatchIsShownNotMatched();
    void patternBeforeAnyPicture();
    void patternLargerThanRegion();
    void twoResults();
    void streamErrorShowsTheRedFrame();
    void stopJoinsBothThreads();
    void patternPicture();
    void videoProperties();
};

namespace cvcapturetest
{

// The core object as the controller sees it: the sensor correction it reads, what it writes.
class CameraCore : public FakeCoreBase
{
public:
    double cameraSensorCorrection() const override { return correction; }
    void setCameraDotSize(int pixels) override { dotSize = pixels; }
    void setCameraFrameSize(int width, int height) override { frameSize = QSize(width, height); }
    void cameraMatchDataReady() override { ++results; }

    double correction = 1.0;
    int dotSize = 0;
    QSize frameSize;
    int results = 0;
};

// A matcher whose match waits at a gate the test opens; counts its matches and names its thread.
class GatedMatcher : public CProcessing
{
public:
    void close()
    {
        QMutexLocker lock(&m_mutex);
        m_closed = true;
    }
    void open()
    {
        QMutexLocker lock(&m_mutex);
        m_closed = false;
        m_gate.wakeAll();
    }
    std::atomic<int> entered{0};
    std::atomic<int> found{0};
    QString thread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_thread;
    }

protected:
    bool findPattern(const cv::Mat &frame, const cv::Mat &pattern, int halfW, int halfH) override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_thread = QThread::currentThread()->objectName();
            ++entered;
            while (m_closed)
                m_gate.wait(&m_mutex);
        }
        const bool ok = CProcessing::findPattern(frame, pattern, halfW, halfH);
        found += ok ? 1 : 0;
        return ok;
    }

private:
    mutable QMutex m_mutex;
    QWaitCondition m_gate;
    bool m_closed = false;
    QString m_thread;
};

// Opens the gate when the test leaves, also on a failed check: the controller's join waits for
// the match held there.
struct GateOpener {
    GatedMatcher *matcher;
    ~GateOpener() { matcher->open(); }
};

// The controller with the recorded-picture worker and the gated matcher.
class TestCapture : public CVCapture
{
public:
    explicit TestCapture(QList<RecordedCap::Picture> pictures = {}) : m_pictures(pictures)
    {
        channel = 0;
        url = QStringLiteral("rtsp://127.0.0.1:554/camera");
    }
    PacedCap *worker = nullptr;
    GatedMatcher *gated = nullptr;

protected:
    CCommon_Cap *createCapture() override
    {
        worker = new PacedCap;
        worker->frames = m_pictures;
        return worker;
    }
    CProcessing *createMatcher() override { return gated = new GatedMatcher; }

private:
    QList<RecordedCap::Picture> m_pictures;
};

// A white picture of dx × dy with a black 40 × 40 square centred on `centre`.
RecordedCap::Picture marker(int dx, int dy, QPoint centre)
{
    QByteArray rgb(dx * dy * 3, char(255));
    for (int y = centre.y() - 20; y < centre.y() + 20; ++y)
        for (int x = centre.x() - 20; x < centre.x() + 20; ++x)
            if (x >= 0 && y >= 0 && x < dx && y < dy)
                for (int c = 0; c < 3; ++c)
                    rgb[(y * dx + x) * 3 + c] = 0;
    return {QSize(dx, dy), rgb};
}

RecordedCap::Picture centred()
{
    return marker(640, 480, QPoint(320, 240));
}

bool isBlack(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}
bool isWhite(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

MarkerPos resultOf(CVCapture &cap)
{
    MarkerPos pos;
    cap.matcher->GetMarkerPosition(&pos);
    return pos;
}

std::unique_ptr<CameraCore> s_core;
std::unique_ptr<ScopedCoreObject> s_scope;

} // namespace cvcapturetest

using namespace cvcapturetest;

void TstCVCapture::init()
{
    s_core = std::make_unique<CameraCore>();
    s_scope = std::make_unique<ScopedCoreObject>(s_core.get());
}

void TstCVCapture::cleanup()
{
    s_scope.reset();
    s_core.reset();
}

// Channel -1: the warning, no thread, no workers, and the red 1000 × 1000 picture.
void TstCVCapture::startWithoutCamera()
{
    LogCapture log;
    CVCapture cap;
    QCOMPARE(cap.channel, -1);
    cap.start();
    QCOMPARE(log.count(QStringLiteral("camera not set")), 1);
    QVERIFY(!cap.isRunning());
    QVERIFY(!cap.matcher);
    QCOMPARE(cap.frame.size(), QSize(1000, 1000));
    QCOMPARE(cap.frame.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(cap.frame.pixel(999, 999), qRgb(255, 0, 0));
    QCOMPARE(cap.getTemplate().size(), QSize(50, 50));
    QCOMPARE(cap.getTemplate().pixel(0, 0), qRgb(0, 0, 255));
}

void TstCVCapture::regionOfInterest_data()
{
    QTest::addColumn<QSize>("before");  // setROI before the stream opens (none when empty)
    QTest::addColumn<QSize>("after");   // setROI once it is open (none when empty)
    QTest::addColumn<QSize>("picture"); // the picture handed over after that
    QTest::addColumn<QRect>("region");
    QTest::newRow("wish before the stream")
        << QSize(200, 100) << QSize() << QSize(640, 480) << QRect(220, 190, 200, 100);
    QTest::newRow("no wish: the whole picture")
        << QSize() << QSize() << QSize(640, 480) << QRect(0, 0, 640, 480);
    QTest::newRow("wider than the picture")
        << QSize() << QSize(800, 100) << QSize(640, 480) << QRect(0, 0, 640, 480);
    QTest::newRow("taller than the picture")
        << QSize() << QSize(100, 481) << QSize(640, 480) << QRect(0, 0, 640, 480);
    QTest::newRow("odd sizes truncate")
        << QSize() << QSize(201, 101) << QSize(640, 480) << QRect(219, 189, 201, 101);
    QTest::newRow("picture smaller than the region")
        << QSize() << QSize(200, 100) << QSize(160, 80) << QRect(0, 0, 160, 80);
    QTest::newRow("picture narrower than the region")
        << QSize() << QSize(200, 100) << QSize(100, 480) << QRect(0, 190, 100, 100);
}

void TstCVCapture::regionOfInterest()
{
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    QFETCH(QSize, picture);
    QFETCH(QRect, region);
    LogCapture log;
    TestCapture cap({marker(picture.width(), picture.height(),
                            QPoint(picture.width() / 2, picture.height() / 2))});
    if (before.isValid()) {
        cap.setROI(before.width(), before.height());
        QCOMPARE(log.count(QStringLiteral(
                     "TrySetRect: Video stream is not open, remember only ROI settings")),
                 1);
    }
    cap.start();
    QVERIFY(cap.isRunning());
    QTRY_VERIFY(cap.connected);
    QCOMPARE(cap.frameWidth, 640);
    if (after.isValid())
        cap.setROI(after.width(), after.height());
    cap.worker->step();
    QTRY_COMPARE(cap.frameWidth, picture.width());
    QTRY_COMPARE(cap.matcher->region(), region);
    QCOMPARE(cap.matcher->frameRegion().size(), region.size());
    QCOMPARE(cap.frame.size(), picture);
    QCOMPARE(s_core->frameSize, picture);
}

void TstCVCapture::patternAndMatch_data()
{
    QTest::addColumn<int>("dotSize");
    QTest::addColumn<double>("correction");
    QTest::addColumn<QRect>("pattern"); // where the colour copy lies in the picture
    QTest::addColumn<QPoint>("next");   // the marker's centre in the next picture
    QTest::newRow("50, no correction")
        << 50 << 1.0 << QRect(270, 190, 100, 100) << QPoint(320, 240);
    QTest::newRow("64, 4:3 sensor")
        << 64 << 1.33333333 << QRect(256, 192, 128, 96) << QPoint(320, 240);
    QTest::newRow("camera moved") << 50 << 1.0 << QRect(270, 190, 100, 100) << QPoint(357, 213);
}

// The pattern is cut from the centre; the next picture gives the marker's centre, near 0 for the
// same picture.
void TstCVCapture::patternAndMatch()
{
    QFETCH(int, dotSize);
    QFETCH(double, correction);
    QFETCH(QRect, pattern);
    QFETCH(QPoint, next);
    s_core->correction = correction;
    KXmlItem item;
    s_core->items.insert(QStringLiteral("cnc-camera-interface"), &item);
    TestCapture cap({centred(), marker(640, 480, next)});
    cap.dotSize = dotSize;
    cap.start();
    cap.worker->step();
    QTRY_VERIFY(cap.frameWidth == 640 && !cap.matcher->frameRegion().isNull());
    cap.savePattern();
    QVERIFY(cap.matcher->isArmed());
    QCOMPARE(cap.matcher->templateSize(), pattern.size());
    QCOMPARE(item.attribute(QStringLiteral("dot-size")), QString::number(dotSize));
    QCOMPARE(s_core->dotSize, dotSize);
    const QImage copy = cap.getTemplate();
    QCOMPARE(copy.size(), pattern.size());
    // The marker's corner (300, 220) in the copy, the pixel before it white.
    const QPoint corner = QPoint(300, 220) - pattern.topLeft();
    QVERIFY(isBlack(copy, corner.x(), corner.y()));
    QVERIFY(isWhite(copy, corner.x() - 1, corner.y() - 1));
    QVERIFY(isBlack(copy, corner.x() + 39, corner.y() + 39));
    QVERIFY(isWhite(copy, corner.x() + 40, corner.y() + 40));
    QCOMPARE(resultOf(cap).count, 0u);

    cap.worker->step();
    QTRY_COMPARE(resultOf(cap).count, 1u);
    const MarkerPos pos = resultOf(cap);
    QCOMPARE(pos.x, next.x());
    QCOMPARE(pos.y, next.y());
    QCOMPARE(pos.size, 20);
    QVERIFY2(pos.minScore < 1e-4, qPrintable(QString::number(pos.minScore)));
    QVERIFY(pos.maxScore > pos.minScore);
    QVERIFY(pos.time.isValid());
    QVERIFY(!cap.matcher->isArmed());
    QTRY_COMPARE(s_core->results, 1);
}

// A picture that comes while the matcher works is shown but not matched, nor kept for later.
void TstCVCapture::pictureDuringMatchIsShownNotMatched()
{
    TestCapture cap({centred(), centred(), marker(640, 480, QPoint(400, 300))});
    cap.start();
    cap.worker->step();
    QTRY_VERIFY(!cap.matcher->frameRegion().isNull());
    cap.savePattern();
    cap.gated->close();
    const GateOpener opener{cap.gated};
    cap.worker->step();
    QTRY_COMPARE(cap.gated->entered.load(), 1);
    cap.worker->step();
    QTRY_VERIFY(isBlack(cap.frame, 400, 300));
    // The matcher's region is still the second picture's.
    QVERIFY(isWhite(cap.matcher->frameRegion(), 400, 300));
    QVERIFY(isBlack(cap.matcher->frameRegion(), 320, 240));
    cap.gated->open();
    QTRY_COMPARE(resultOf(cap).count, 1u);
    QCOMPARE(resultOf(cap).x, 320);
    QCOMPARE(resultOf(cap).y, 240);
    QVERIFY(isWhite(cap.matcher->frameRegion(), 400, 300));
    QCOMPARE(cap.gated->entered.load(), 1);
}

// No picture yet: no pattern, nothing armed, and a later picture gives no result.
void TstCVCapture::patternBeforeAnyPicture()
{
    TestCapture cap({centred()});
    cap.start();
    QTRY_VERIFY(cap.connected);
    cap.savePattern();
    QVERIFY(!cap.matcher->isArmed());
    QCOMPARE(cap.matcher->templateSize(), QSize(0, 0));
    cap.worker->step();
    QTRY_VERIFY(!cap.matcher->frameRegion().isNull());
    QVERIFY(!cap.matcher->isArmed());
    QCOMPARE(cap.gated->entered.load(), 0);
    // A null pattern picture arms nothing either.
    cap.matcher->savePattern(QImage());
    QVERIFY(!cap.matcher->isArmed());
}

// A pattern as tall as the region is not cut; a larger stored one stays armed, gives no result.
void TstCVCapture::patternLargerThanRegion()
{
    TestCapture cap({centred(), centred(), centred()});
    cap.setROI(200, 100);
    cap.start();
    cap.worker->step();
    QTRY_COMPARE(cap.matcher->region(), QRect(220, 190, 200, 100));
    cap.savePattern(); // 100 × 100 in a region 100 high
    QVERIFY(!cap.matcher->isArmed());
    QImage big(300, 300, QImage::Format_RGB888);
    big.fill(Qt::white);
    cap.matcher->savePattern(big);
    QVERIFY(cap.matcher->isArmed());
    QCOMPARE(cap.matcher->templateSize(), QSize(300, 300));
    cap.worker->step();
    QTRY_COMPARE(cap.gated->entered.load(), 1);
    cap.worker->step();
    QTRY_COMPARE(cap.gated->entered.load(), 2);
    QCOMPARE(cap.gated->found.load(), 0);
    QCOMPARE(resultOf(cap).count, 0u);
    QVERIFY(cap.matcher->isArmed());
}

// Two patterns, two pictures: the count grows by two and the time is the later match's.
void TstCVCapture::twoResults()
{
    TestCapture cap({centred(), centred(), marker(640, 480, QPoint(300, 250))});
    cap.start();
    cap.worker->step();
    QTRY_VERIFY(!cap.matcher->frameRegion().isNull());
    cap.savePattern();
    cap.worker->step();
    QTRY_COMPARE(resultOf(cap).count, 1u);
    const MarkerPos first = resultOf(cap);
    cap.savePattern();
    cap.worker->step();
    QTRY_COMPARE(resultOf(cap).count, 2u);
    const MarkerPos second = resultOf(cap);
    QCOMPARE(second.x, 300);
    QCOMPARE(second.y, 250);
    QVERIFY(first.time.isValid() && second.time.isValid());
    QVERIFY(first.time.msecsTo(second.time) >= 0);
    QTRY_COMPARE(s_core->results, 2);
}

// A broken stream: the red frame until the next picture; `connected` stays set.
void TstCVCapture::streamErrorShowsTheRedFrame()
{
    TestCapture cap({centred()});
    cap.start();
    cap.worker->step();
    QTRY_VERIFY(isBlack(cap.frame, 320, 240));
    cap.worker->step(); // past the last picture: the read fails
    QTRY_COMPARE(cap.frame.size(), QSize(1000, 1000));
    QCOMPARE(cap.frame.pixel(320, 240), qRgb(255, 0, 0));
    QVERIFY(cap.connected);
    QTRY_COMPARE(cap.worker->opens.load(), 2);
    cap.worker->step();
    QTRY_COMPARE(cap.frame.size(), QSize(640, 480));
}

// The threads run under their names; the destructor stops and joins both.
void TstCVCapture::stopJoinsBothThreads()
{
    LogCapture log;
    auto cap = std::make_unique<TestCapture>(QList<RecordedCap::Picture>{centred(), centred()});
    cap->start();
    cap->start(); // a second start while running does nothing
    cap->worker->step();
    QTRY_VERIFY(!cap->matcher->frameRegion().isNull());
    cap->savePattern();
    cap->worker->step();
    QTRY_COMPARE(resultOf(*cap).count, 1u);
    QCOMPARE(cap->worker->openThread(), QStringLiteral("FFMpeg_capture"));
    QCOMPARE(cap->gated->thread(), QStringLiteral("Processing"));
    QCOMPARE(cap->workerThread().objectName(), QStringLiteral("FFMpeg_capture"));
    QCOMPARE(cap->matcherThread().objectName(), QStringLiteral("Processing"));
    QCOMPARE(cap->worker->opens.load(), 1);
    cap.reset();
    QCOMPARE(log.count(QStringLiteral("Exit Processing thread!")), 1);
    QCOMPARE(log.count(QStringLiteral("Exit CVCap thread!")), 1);
}

// The stored pattern picture: its grey copy and half size; a match on it finds the marker.
void TstCVCapture::patternPicture()
{
    CProcessing matcher;
    QImage pattern(60, 60, QImage::Format_ARGB32);
    pattern.fill(Qt::white);
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; ++x)
            pattern.setPixel(x, y, qRgb(0, 0, 0));
    matcher.savePattern(pattern);
    QVERIFY(matcher.isArmed());
    QCOMPARE(matcher.templateSize(), QSize(60, 60));
    RecordedCap::Picture picture = marker(640, 480, QPoint(100, 400));
    matcher.setRoiSize(-1, -1);
    matcher.ProcessCadr(reinterpret_cast<uchar *>(picture.rgb.data()), 640, 480);
    QCOMPARE(matcher.region(), QRect(0, 0, 640, 480));
    QThread thread;
    thread.setObjectName(QStringLiteral("Processing"));
    matcher.moveToThread(&thread);
    connect(&thread, &QThread::started, &matcher, &CProcessing::run);
    connect(&matcher, &CProcessing::ProcessingFinished, &thread, &QThread::quit,
            Qt::DirectConnection);
    // The picture taken before the loop ran is matched as soon as it runs.
    thread.start();
    MarkerPos pos;
    QTRY_VERIFY((matcher.GetMarkerPosition(&pos), pos.count == 1));
    QCOMPARE(pos.x, 100);
    QCOMPARE(pos.y, 400);
    QVERIFY(pos.minScore < 1e-4);
    QVERIFY(!matcher.isArmed());
    matcher.Stop();
    QVERIFY(thread.wait(5000));
}

// Camera properties: kept while the stream is not open, the worker's own answer once it is.
void TstCVCapture::videoProperties()
{
    LogCapture log;
    TestCapture cap({centred()});
    cap.SetVideoProp(10, 2.5);
    QCOMPARE(cap.GetVideoProp(10), 0.0);
    QCOMPARE(cap.videoParameters().size(), 1);
    QCOMPARE(cap.videoParameters().at(0).property, 10);
    QCOMPARE(cap.videoParameters().at(0).value, 2.5);
    cap.start();
    QTRY_VERIFY(cap.connected);
    cap.SetVideoProp(10, 2.5);
    QCOMPARE(cap.videoParameters().size(), 1);
    QCOMPARE(log.count(QStringLiteral("Set 10 = 3 not used for this config")), 1);
    QCOMPARE(log.count(QStringLiteral("error set Param 10 2.5")), 1);
    QCOMPARE(cap.GetVideoProp(10), 0.0);
}

ZEL_TEST(TstCVCapture)
#include "tst_cvcapture.moc"
