/*
 * Tests SImageTablo on PNG strips written to a temporary folder and loaded into layer 0 (base) or
 * layer 1 (overlay), comparing indexes, sizes and rendered pixels. The widget is not shown:
 * resizeNow delivers the resize event itself, and rendering goes onto magenta, so a magenta pixel
 * means that nothing was painted there. Frame colours differ by index, so one pixel tells which
 * frame was drawn. The order of load and setValue matters, because loading does not pick a frame
 * again for a value set earlier.
 */
#include "widgetfixtures.h"

#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <unreferenced/gui/simagetablo.h>

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The image-strip display offscreen, on strips of solid-coloured frames written by the test:
// the slicing, the frame a value picks, where it is drawn, the overlay, and strips that cannot
// be read.
class TstSImageTablo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void slicing_data();
    void slicing();
    void valuePicksTheFrame_data();
    void valuePicksTheFrame();
    void loadingTwiceAppendsTwice();
    void frameIsCentred_data();
    void frameIsCentred();
    void overlayFramesStandAlone();
    void unreadableStripsAddNothing_data();
    void unreadableStripsAddNothing();
    void valueBeforeTheFramesDrawsNothing();

private:
    // A display on a strip of five 40-pixel frames, resized to `size`.
    std::unique_ptr<SImageTablo> tabloOfFive(const QSize &size);

    std::unique_ptr<QTemporaryDir> m_folder;
};

// Qt Test calls this before every test function and every data row, so each row starts with an
// empty folder; the "missing" row relies on no strip.png being left from the row before. Assigning
// the new folder deletes the previous one with its files.
void TstSImageTablo::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// Returns null when the strip cannot be written, since QVERIFY only works in a function returning
// void; callers check the pointer first. The resize follows load, so the 40 x 40 minimum size
// already applies to it.
std::unique_ptr<SImageTablo> TstSImageTablo::tabloOfFive(const QSize &size)
{
    const QString file = m_folder->filePath(QStringLiteral("strip.png"));
    if (!writeFrameStrip(file, 5, 40, stripFrameColour))
        return nullptr;
    auto tablo = std::make_unique<SImageTablo>();
    tablo->load(file, 0);
    resizeNow(*tablo, size);
    return tablo;
}

void TstSImageTablo::slicing_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("frames");
    QTest::newRow("250 x 50") << 5 << 50 << 0 << 5;
    QTest::newRow("260 x 50: the remainder is dropped") << 5 << 50 << 10 << 5;
    QTest::newRow("one frame of 64") << 1 << 64 << 0 << 1;
    // An extra of -1 makes the strip 49 x 50, which holds no whole square; the minimum size is
    // still expected to be 50 x 50.
    QTest::newRow("narrower than high") << 1 << 50 << -1 << 0;
}

void TstSImageTablo::slicing()
{
    QFETCH(int, count);
    QFETCH(int, side);
    QFETCH(int, extra);
    QFETCH(int, frames);
    const QString file = m_folder->filePath(QStringLiteral("strip.png"));
    QVERIFY(writeFrameStrip(file, count, side, stripFrameColour, extra));
    SImageTablo tablo;
    tablo.load(file, 0);
    QCOMPARE(tablo.baseFrames().size(), frames);
    QVERIFY(tablo.overlayFrames().isEmpty());
    QCOMPARE(tablo.minimumSize(), QSize(side, side));
    for (int i = 0; i < frames; ++i) {
        const QImage &frame = tablo.baseFrames().at(i);
        QCOMPARE(frame.size(), QSize(side, side));
        QCOMPARE(frame.pixelColor(0, 0), stripFrameColour(i));
        QCOMPARE(frame.pixelColor(side - 1, side - 1), stripFrameColour(i));
    }
}

void TstSImageTablo::valuePicksTheFrame_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("frame");
    // Five frames: the integer part of 4 x value.
    QTest::newRow("0.5") << 0.5 << 2;
    // Limited first, then 4 x 1 = 4, the last frame; unlimited, 4 x 1.7 = 6.8 would point past the
    // five frames.
    QTest::newRow("1.7 is limited to 1") << 1.7 << 4;
    QTest::newRow("0.999") << 0.999 << 3;
    QTest::newRow("0.25") << 0.25 << 1;
    // 4 x 0.2499 = 0.9996 is cut to 0, not rounded to 1; likewise 0.999 gives 3.996 and frame 3.
    QTest::newRow("0.2499") << 0.2499 << 0;
    QTest::newRow("below 0") << -0.3 << 0;
}

void TstSImageTablo::valuePicksTheFrame()
{
    QFETCH(double, value);
    QFETCH(int, frame);
    auto tablo = tabloOfFive(QSize(60, 60));
    QVERIFY(tablo);
    // From another value first, so that the one under test is a change.
    tablo->setValue(0.6, 0);
    QCOMPARE(tablo->baseIndex(), 2);
    tablo->setValue(value, 0);
    QCOMPARE(tablo->baseIndex(), frame);
    QCOMPARE(renderOnMagenta(*tablo).pixelColor(30, 30), stripFrameColour(frame));
}

void TstSImageTablo::loadingTwiceAppendsTwice()
{
    const QString file = m_folder->filePath(QStringLiteral("strip.png"));
    QVERIFY(writeFrameStrip(file, 5, 40, stripFrameColour));
    SImageTablo tablo;
    tablo.load(file, 0);
    tablo.load(file, 0);
    QCOMPARE(tablo.baseFrames().size(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(tablo.baseFrames().at(i).pixelColor(20, 20), stripFrameColour(i % 5));
    // The value now spreads over the ten frames.
    resizeNow(tablo, QSize(40, 40));
    tablo.setValue(1.0, 0);
    // With ten frames the factor is 9: 1.0 gives index 9, which is frame 4 of the second copy, and
    // 0.5 gives 4.5, cut to 4.
    QCOMPARE(tablo.baseIndex(), 9);
    QCOMPARE(renderOnMagenta(tablo).pixelColor(20, 20), stripFrameColour(4));
    tablo.setValue(0.5, 0);
    QCOMPARE(tablo.baseIndex(), 4);
}

void TstSImageTablo::frameIsCentred_data()
{
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QPoint>("offset");
    // (101 - 40) / 2 = 30.5 is cut to 30, leaving 30 columns on the left and 31 on the right; (60
    // - 40) / 2 = 10.
    QTest::newRow("101 x 60") << QSize(101, 60) << QPoint(30, 10);
    QTest::newRow("the frame's own size") << QSize(40, 40) << QPoint(0, 0);
    QTest::newRow("200 x 41") << QSize(200, 41) << QPoint(80, 0);
}

void TstSImageTablo::frameIsCentred()
{
    QFETCH(QSize, widget);
    QFETCH(QPoint, offset);
    auto tablo = tabloOfFive(widget);
    QVERIFY(tablo);
    QCOMPARE(tablo->size(), widget);
    QCOMPARE(tablo->offset(), offset);
    const QImage shot = renderOnMagenta(*tablo);
    // No value has been set, and the base frame shown is then frame 0.
    const QColor first = stripFrameColour(0);
    QCOMPARE(shot.pixelColor(offset), first);
    QCOMPARE(shot.pixelColor(offset + QPoint(39, 39)), first);
    // The pixels just outside the frame are checked only where the widget has a margin; at 40 x 40
    // they would fall outside the image.
    if (offset.x() > 0)
        QCOMPARE(shot.pixelColor(offset + QPoint(-1, 0)), QColor(Qt::magenta));
    if (offset.x() + 40 < widget.width())
        QCOMPARE(shot.pixelColor(offset + QPoint(40, 39)), QColor(Qt::magenta));
    if (offset.y() + 40 < widget.height())
        QCOMPARE(shot.pixelColor(offset + QPoint(0, 40)), QColor(Qt::magenta));
}

void TstSImageTablo::overlayFramesStandAlone()
{
    const QString base = m_folder->filePath(QStringLiteral("base.png"));
    QVERIFY(writeFrameStrip(base, 5, 40, stripFrameColour));
    // Overlay frame i: a yellow 8 x 8 square at x = 8 i on transparent ground.
    QImage overlay(5 * 40, 40, QImage::Format_ARGB32);
    overlay.fill(Qt::transparent);
    for (int i = 0; i < 5; ++i)
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                overlay.setPixelColor(40 * i + 8 * i + x, y, Qt::yellow);
    const QString overlayFile = m_folder->filePath(QStringLiteral("overlay.png"));
    QVERIFY(overlay.save(overlayFile));

    SImageTablo tablo;
    tablo.load(base, 0);
    tablo.load(overlayFile, 1);
    QCOMPARE(tablo.overlayFrames().size(), 5);
    resizeNow(tablo, QSize(40, 40));
    // Each layer keeps its own index: 4 x 0.25 = 1 for the base, 4 x 0.5 = 2 for the overlay,
    // whose square covers x 16 to 23.
    tablo.setValue(0.25, 0);
    tablo.setValue(0.5, 1);
    QCOMPARE(tablo.overlayIndex(), 2);
    const QImage shot = renderOnMagenta(tablo);
    QCOMPARE(shot.pixelColor(20, 4), QColor(Qt::yellow));
    // Only its own square: where frames 0 and 1 had theirs the base frame shows.
    QCOMPARE(shot.pixelColor(4, 4), stripFrameColour(1));
    QCOMPARE(shot.pixelColor(12, 4), stripFrameColour(1));
    QCOMPARE(shot.pixelColor(20, 20), stripFrameColour(1));
}

void TstSImageTablo::unreadableStripsAddNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("logged");
    QTest::newRow("missing file") << "missing" << true;
    QTest::newRow("a folder in place of the file") << "folder" << true;
    QTest::newRow("text, not a picture") << "text" << true;
    QTest::newRow("an empty file") << "empty" << true;
    // A PNG cut in half adds no frames either, but SImageTablo's own error message is not expected
    // for it.
    QTest::newRow("a PNG cut short") << "cut" << false;
}

void TstSImageTablo::unreadableStripsAddNothing()
{
    QFETCH(QString, kind);
    QFETCH(bool, logged);
    const QString file = m_folder->filePath(QStringLiteral("strip.png"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else if (kind == QLatin1String("text")) {
        QVERIFY(writeTestFile(file, "G0 X10 Y10\nM30\n"));
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(writeTestFile(file, QByteArray()));
    } else if (kind == QLatin1String("cut")) {
        QVERIFY(writeFrameStrip(file, 5, 40, stripFrameColour));
        const QByteArray whole = readTestFile(file);
        QVERIFY(writeTestFile(file, whole.left(whole.size() / 2)));
    }
    // A good strip first: what was there stays, and nothing is added.
    const QString good = m_folder->filePath(QStringLiteral("good.png"));
    QVERIFY(writeFrameStrip(good, 3, 40, stripFrameColour));
    SImageTablo tablo;
    tablo.load(good, 1);
    // Capturing starts after the good strip is loaded, so the count covers just the two loads of
    // the bad one, one for each layer.
    LogCapture log;
    tablo.load(file, 0);
    tablo.load(file, 1);
    QCOMPARE(log.count(QStringLiteral("SImageTablo: load error:")), logged ? 2 : 0);
    if (logged)
        QVERIFY(log.contains(QStringLiteral("(%1)").arg(file)));
    QVERIFY(tablo.baseFrames().isEmpty());
    QCOMPARE(tablo.overlayFrames().size(), 3);
    resizeNow(tablo, QSize(60, 60));
    tablo.setValue(0.5, 0);
    tablo.setValue(0.5, 1);
    const QImage shot = renderOnMagenta(tablo);
    // The overlay holds three frames and has a value, yet the centre stays magenta: without a base
    // frame the overlay is not drawn.
    QCOMPARE(shot.pixelColor(30, 30), QColor(Qt::magenta));
}

// The index is worked out when a value is set, not when frames arrive. With no frames the factor
// is 0 - 1, so 1.0 gives -1, and that index stays after the five frames are loaded; the next
// setValue, 4 x 0.75 = 3, brings a frame up.
void TstSImageTablo::valueBeforeTheFramesDrawsNothing()
{
    SImageTablo tablo;
    // With no frame the index runs below 0.
    tablo.setValue(1.0, 0);
    const QString file = m_folder->filePath(QStringLiteral("strip.png"));
    QVERIFY(writeFrameStrip(file, 5, 40, stripFrameColour));
    tablo.load(file, 0);
    resizeNow(tablo, QSize(40, 40));
    QCOMPARE(renderOnMagenta(tablo).pixelColor(20, 20), QColor(Qt::magenta));
    tablo.setValue(0.75, 0);
    QCOMPARE(renderOnMagenta(tablo).pixelColor(20, 20), stripFrameColour(3));
}

ZEL_TEST(TstSImageTablo)
#include "tst_simagetablo.moc"
