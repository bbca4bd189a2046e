#include "torchviewrig.h"

#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QFontMetrics>
#include <QtTest>

// The torch view on a real X server: the red 100 x 50 and blue 60 x 50 pictures in a 400 x 100
// view (s = 2, red drawn over x 40 to 240, blue over 240 to 360) on each background, with
// the captions in the text colour of that background, the first at the top over the red
// picture and the second at the bottom over the blue one.
class TstKTorchViewScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void picturesAndCaptions_data();
    void picturesAndCaptions();
    void wideCaptionStartsAtTheLeftEdge();
};

namespace {
QFont captionFont() { return QFont(QStringLiteral("Arial"), 12, 75, false); }
} // namespace

void TstKTorchViewScreenshot::picturesAndCaptions_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("white") << 0 << QColor(Qt::white) << QColor(0, 70, 0);
    QTest::newRow("black") << 1 << QColor(Qt::black) << QColor(200, 255, 200);
}

void TstKTorchViewScreenshot::picturesAndCaptions()
{
    QFETCH(int, setting);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    TorchViewRig rig;
    rig.setBackground(setting);
    rig.view->setFixedSize(400, 100);
    rig.twoPictures(QSize(400, 100));
    WindowShot shown(*rig.view);
    QVERIFY(shown.show());
    QTRY_COMPARE(shown.take().pixelColor(140, 50), QColor(Qt::red));
    const QImage &shot = shown.shot;
    QCOMPARE(shot.pixelColor(10, 50), background);
    QCOMPARE(shot.pixelColor(300, 50), QColor(Qt::blue));

    const QRect bounds = QFontMetrics(captionFont(), rig.view.get()).boundingRect("220180");
    const int th = bounds.height();
    QVERIFY(th > 0);
    const auto isText = [&](const QColor &c) { return near(c, text, 8); };
    // The first caption's rectangle: baseline at th, within x 40 to 240.
    QVERIFY(anyPixel(shot, QRect(40, 0, 200, th + 1), isText));
    // The second's: baseline at 95, within x 240 to 360.
    const QRect second(240, 95 - th, 120, th + 1);
    QVERIFY(anyPixel(shot, second, isText));
    // Neither caption elsewhere: none at the bottom over red, none at the top over blue.
    QVERIFY(!anyPixel(shot, QRect(40, 95 - th, 200, th + 1), isText));
    QVERIFY(!anyPixel(shot, QRect(240, 0, 120, th + 1), isText));
}

// A yellow 10 x 100 picture and a cyan 190 x 10 one in a 200 x 100 view: s = 1, the group
// 200 x 100 from x 0; the cyan one, scaled into the group's box, covers the top 11 rows right
// of x 10. The first caption, wider than its picture, would start at (10 - tw) / 2 < 0 and
// starts at 0 instead, so below the cyan rows its text reaches past where the unclamped one
// would end.
void TstKTorchViewScreenshot::wideCaptionStartsAtTheLeftEdge()
{
    TorchViewRig rig;
    rig.view->setFixedSize(200, 100);
    rig.core->cutchart_images = {{{"WWWWWW"}, "yellow-10x100.png"}, {{"1"}, "cyan-190x10.png"}};
    rig.view->Nozzle = QStringLiteral("WWWWWW");
    rig.view->Electrode = QStringLiteral("1");
    rig.view->refreshView();
    QCOMPARE(rig.view->totalWidth, 200);
    QCOMPARE(rig.view->maxHeight, 100);
    WindowShot shown(*rig.view);
    QVERIFY(shown.show());
    QTRY_COMPARE(shown.take().pixelColor(100, 5), QColor(Qt::cyan));
    const QImage &shot = shown.shot;
    QCOMPARE(shot.pixelColor(5, 50), QColor(Qt::yellow));
    QCOMPARE(shot.pixelColor(100, 50), QColor(Qt::white));

    const QRect bounds = QFontMetrics(captionFont(), rig.view.get()).boundingRect("WWWWWW");
    const int tw = bounds.width();
    const int th = bounds.height();
    QVERIFY(tw > 40 && th > 14);
    const int unclampedEnd = (10 - tw) / 2 + tw;
    const auto isText = [](const QColor &c) { return near(c, QColor(0, 70, 0), 8); };
    QVERIFY(anyPixel(shot, QRect(0, 12, 10, th - 11), isText));
    QVERIFY2(anyPixel(shot, QRect(unclampedEnd + 2, 12, tw - unclampedEnd - 2, th - 11), isText),
             qPrintable(QStringLiteral("tw %1 th %2").arg(tw).arg(th)));
}

ZEL_TEST(TstKTorchViewScreenshot)
#include "tst_ktorchview_screenshot.moc"
