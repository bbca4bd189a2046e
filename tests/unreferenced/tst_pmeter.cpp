/*
 * Checks a round meter widget by loading picture strips from a temporary folder, setting values
 * and comparing both the reported numbers and the rendered pixels. Two numbers run through the
 * assertions: a frame index from 0 to 60 and a tick position from 0 to 120, each scaled by the
 * maximum in force when the value is set. The centre pixel is compared with stripFrameColour of
 * the expected frame, while points near the rim tell where the tick stands. Cases that need a
 * working meter share one helper; strips that must fail are prepared in the case itself.
 */
#include "widgetfixtures.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <unreferenced/gui/pmeter.h>

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The round meter offscreen, on strips of solid-coloured 40-pixel frames written by the test:
// the 61-frame check, the frame a value picks, the tick on the rim, and strips that fail.
class TstPMeter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void stripOf61FramesFixesTheSize();
    void wrongFrameCountDrawsNothing();
    void unreadableStripDrawsNothing_data();
    void unreadableStripDrawsNothing();
    void valuePicksTheFrame_data();
    void valuePicksTheFrame();
    void tickSweepsOverTheTop_data();
    void tickSweepsOverTheTop();
    void bothValuesAtOnce();
    void maximumAloneMovesNothing();

private:
    // A meter on a 61-frame strip of 40-pixel frames.
    std::unique_ptr<PMeter> meterOf61();

    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

// The meter fills its own background (the palette's window colour) before what it shows, so
// where it draws nothing a render shows that colour.
const QColor PMeterTick(Qt::red);

// The midpoints of the tick at 215, 90 and -35 degrees on a 40-pixel meter: centre 20, radii
// 12 and 19, so from (10, 27) to (4, 31), from (20, 8) to (20, 1), and from (30, 27) to
// (36, 31).
const QPoint PMeterTickAt215(7, 29);
const QPoint PMeterTickAt90(20, 4);
const QPoint PMeterTickAtMinus35(33, 29);

} // namespace

// Qt Test runs this before each test function and again for each data row, so a case starts with
// an empty folder. Assigning the new object destroys the previous QTemporaryDir, which removes its
// folder along with the strip; that lets the cases share the name meter.png.
void TstPMeter::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// A null result means the strip could not be written. QVERIFY returns without a value and so
// cannot stand in a function with a return type; callers have to check the pointer before using
// it.
std::unique_ptr<PMeter> TstPMeter::meterOf61()
{
    const QString file = m_folder->filePath(QStringLiteral("meter.png"));
    if (!writeFrameStrip(file, 61, 40, stripFrameColour))
        return nullptr;
    return std::make_unique<PMeter>(nullptr, file);
}

void TstPMeter::stripOf61FramesFixesTheSize()
{
    // The capture has to exist before the meter, because the constructor already loads the strip
    // and would log any complaint then.
    LogCapture log;
    auto meter = meterOf61();
    QVERIFY(meter);
    QCOMPARE(meter->frameCount(), 61);
    QCOMPARE(meter->frameSize(), 40);
    QCOMPARE(meter->size(), QSize(40, 40));
    QCOMPARE(meter->minimumSize(), QSize(40, 40));
    QCOMPARE(meter->maximumSize(), QSize(40, 40));
    QVERIFY(meter->autoFillBackground());
    QVERIFY(!log.contains(QStringLiteral("PMeter")));
    const QImage shot = renderOnMagenta(*meter);
    // A meter that was given no value shows frame 0. The centre and the top right corner both have
    // its colour, so the frame covers the whole square and not just a disc.
    QCOMPARE(shot.pixelColor(20, 20), stripFrameColour(0));
    QCOMPARE(shot.pixelColor(39, 0), stripFrameColour(0));
}

void TstPMeter::wrongFrameCountDrawsNothing()
{
    const QString file = m_folder->filePath(QStringLiteral("meter.png"));
    QVERIFY(writeFrameStrip(file, 60, 40, stripFrameColour));
    LogCapture log;
    PMeter meter(nullptr, file);
    QVERIFY(log.contains(QStringLiteral("PMeter:Image count is 60( supposed to be 61)")));
    QCOMPARE(meter.frameCount(), 60);
    // The frame size stays 0 although the frames in the strip are 40 pixels, so the case resizes
    // the meter itself to have the same points to probe.
    QCOMPARE(meter.frameSize(), 0);
    meter.resize(40, 40);
    meter.SetValues(0.5f, 0.5f);
    // The numbers follow the values even when nothing can be drawn: 0.5 x 60 = 30 and 0.5 x 120 =
    // 60.
    QCOMPARE(meter.frameIndex(), 30);
    QCOMPARE(meter.tickPosition(), 60);
    const QImage shot = renderOnMagenta(meter);
    const QColor ground = meter.palette().color(QPalette::Window);
    for (const QPoint &p : {QPoint(0, 0), QPoint(20, 20), PMeterTickAt90, QPoint(20, 1)})
        QCOMPARE(shot.pixelColor(p), ground);
    // An index at or past the frame count ends the call before the tick moves.
    meter.SetValues(1.0f, 1.0f);
    // The index is stored before it is checked against the count of 60, so it reads 60 while the
    // tick stays at 60 instead of going to 120.
    QCOMPARE(meter.frameIndex(), 60);
    QCOMPARE(meter.tickPosition(), 60);
}

void TstPMeter::unreadableStripDrawsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("a folder in place of the file") << "folder";
    QTest::newRow("text, not a picture") << "text";
}

void TstPMeter::unreadableStripDrawsNothing()
{
    QFETCH(QString, kind);
    const QString file = m_folder->filePath(QStringLiteral("meter.png"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else if (kind == QLatin1String("text")) {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture\n");
    }
    LogCapture log;
    PMeter meter(nullptr, file);
    QCOMPARE(log.count(QStringLiteral("PMeter: error:")), 1);
    QVERIFY(log.contains(QStringLiteral("(%1)").arg(file)));
    QCOMPARE(meter.frameCount(), 0);
    QCOMPARE(meter.frameSize(), 0);
    meter.resize(40, 40);
    // Set while no frame is loaded, the index is still remembered: once the good strip is loaded
    // below, the centre shows frame 30 without another call.
    meter.SetValue(0.5f);
    meter.SetValue2(0.5f);
    const QImage shot = renderOnMagenta(meter);
    const QColor ground = meter.palette().color(QPalette::Window);
    for (const QPoint &p : {QPoint(0, 0), QPoint(20, 20), PMeterTickAt90, PMeterTickAt215})
        QCOMPARE(shot.pixelColor(p), ground);

    // A good strip loaded afterwards brings the meter up.
    QDir().rmdir(file);
    // rmdir takes away only an empty folder and this call the text file, so depending on the row
    // one of them or neither has something to do; their results are not checked.
    QFile::remove(file);
    QVERIFY(writeFrameStrip(file, 61, 40, stripFrameColour));
    meter.load(file);
    QCOMPARE(meter.frameSize(), 40);
    QCOMPARE(renderOnMagenta(meter).pixelColor(20, 20), stripFrameColour(30));
}

void TstPMeter::valuePicksTheFrame_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("frame");
    QTest::newRow("0.5") << 0.5f << 30;
    QTest::newRow("3 is limited to the maximum") << 3.0f << 60;
    QTest::newRow("0.25") << 0.25f << 15;
    // 0.991 x 60 = 59.46, which gives frame 59.
    QTest::newRow("0.991 rounds down") << 0.991f << 59;
    QTest::newRow("0.1") << 0.1f << 6;
    QTest::newRow("0") << 0.0f << 0;
}

void TstPMeter::valuePicksTheFrame()
{
    QFETCH(float, value);
    QFETCH(int, frame);
    auto meter = meterOf61();
    QVERIFY(meter);
    // Moves the meter off frame 0 first. A fresh meter already shows frame 0, so without this the
    // row for value 0 would pass even if SetValue did nothing.
    meter->SetValue(0.7f);
    QCOMPARE(meter->frameIndex(), 42);
    meter->SetValue(value);
    QCOMPARE(meter->frameIndex(), frame);
    QCOMPARE(renderOnMagenta(*meter).pixelColor(20, 20), stripFrameColour(frame));
}

void TstPMeter::tickSweepsOverTheTop_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("tick");
    QTest::newRow("0 at 215 degrees") << 0.0f << 0 << PMeterTickAt215;
    QTest::newRow("1 at -35 degrees") << 1.0f << 120 << PMeterTickAtMinus35;
    QTest::newRow("0.5 straight up") << 0.5f << 60 << PMeterTickAt90;
    QTest::newRow("above the maximum at -35 degrees") << 2.5f << 120 << PMeterTickAtMinus35;
}

void TstPMeter::tickSweepsOverTheTop()
{
    QFETCH(float, value);
    QFETCH(int, position);
    QFETCH(QPoint, tick);
    auto meter = meterOf61();
    QVERIFY(meter);
    meter->SetValue2(0.25f);
    QCOMPARE(meter->tickPosition(), 30);
    meter->SetValue2(value);
    QCOMPARE(meter->tickPosition(), position);
    const QImage shot = renderOnMagenta(*meter);
    // Exactly one of the three spots may have the tick's colour, so a tick left behind at an
    // earlier place fails as well as a missing one.
    for (const QPoint &p : {PMeterTickAt215, PMeterTickAt90, PMeterTickAtMinus35})
        QCOMPARE(shot.pixelColor(p) == PMeterTick, p == tick);
    // The centre keeps the frame.
    QCOMPARE(shot.pixelColor(20, 20), stripFrameColour(0));
}

void TstPMeter::bothValuesAtOnce()
{
    auto meter = meterOf61();
    QVERIFY(meter);
    meter->SetValues(0.5f, 1.0f);
    QCOMPARE(meter->frameIndex(), 30);
    QCOMPARE(meter->tickPosition(), 120);
    // The same frame: the tick still moves.
    meter->SetValues(0.5f, 0.5f);
    QCOMPARE(meter->frameIndex(), 30);
    QCOMPARE(meter->tickPosition(), 60);
    const QImage shot = renderOnMagenta(*meter);
    QCOMPARE(shot.pixelColor(20, 20), stripFrameColour(30));
    QCOMPARE(shot.pixelColor(PMeterTickAt90), PMeterTick);
}

void TstPMeter::maximumAloneMovesNothing()
{
    auto meter = meterOf61();
    QVERIFY(meter);
    meter->SetValue(0.5f);
    meter->SetValue2(0.5f);
    meter->SetMaxValue(2.0f);
    QCOMPARE(meter->frameIndex(), 30);
    QCOMPARE(meter->tickPosition(), 60);
    QImage shot = renderOnMagenta(*meter);
    QCOMPARE(shot.pixelColor(20, 20), stripFrameColour(30));
    QCOMPARE(shot.pixelColor(PMeterTickAt90), PMeterTick);
    // The next set calls count against the new full scale of 2.
    meter->SetValue(0.5f);
    meter->SetValue2(0.5f);
    // 0.5 / 2 x 60 = 15 and 0.5 / 2 x 120 = 30.
    QCOMPARE(meter->frameIndex(), 15);
    QCOMPARE(meter->tickPosition(), 30);
    // Under a maximum of 1 this would be limited to frame 60; now 1.5 / 2 x 60 = 45.
    meter->SetValue(1.5f);
    QCOMPARE(meter->frameIndex(), 45);
}

ZEL_TEST(TstPMeter)
#include "tst_pmeter.moc"
