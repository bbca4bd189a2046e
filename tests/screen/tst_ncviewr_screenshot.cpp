#include "toolpathview.h"

#include <core/kxmlitem.h>
#include <screen/kframewidget.h>
#include <screen/kruler.h>
#include <screen/ncviewr.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include "windowshot.h"

#include <QtTest>

// A ruler view at a known scale and a frame panel on a white window under a real X server,
// probed for the rulers' colours, the white mouse mark and the frame's border colour.
class TstNCViewRScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void rulersAndFrame();
};

void TstNCViewRScreenshot::rulersAndFrame()
{
    const QColor ground(0, 0, 80);
    const QColor ticks(255, 200, 0);
    const QColor border(0, 200, 0);
    RulerBgColor = ground;
    RulerColor = ticks;
    ScopedToolpathViews views;

    QWidget window;
    makeWhiteWindow(window, QSize(760, 480));
    NCViewR framed(&window, QStringLiteral("nc-view"));
    framed.setGeometry(0, 0, 620, 420);
    KXmlItem item;
    setItemAttributes(item, {"border-color=#00c800"});
    item.parseAttributes();
    KFrameWidget frame(&window, &item);
    frame.setGeometry(640, 20, 100, 50);
    frame.show();

    WindowShot shown(window);
    QVERIFY(shown.show());
    QTRY_COMPARE(framed.verticalRuler->height(), 400);
    auto *view = qobject_cast<FakeToolpathView *>(framed.view);
    // 2 pixels a unit: ticks every 50 units, 100 pixels apart.
    emit view->scaleChanged(2);
    emit view->mouseChanged(40, 90);
    QTRY_VERIFY(shown.take().pixelColor(14, 300) == ticks);
    const QImage &shot = shown.shot;
    shot.save("tst_ncviewr_gui-rulers.png");

    // Vertical ruler: values grow upward from its bottom at row 400; the mark at 400 - 180.
    QCOMPARE(shot.pixelColor(12, 260), ground);
    QCOMPARE(shot.pixelColor(14, 100), ticks);
    QCOMPARE(shot.pixelColor(5, 220), QColor(Qt::white));
    // The frame line on the edge, antialiased.
    const QColor edge = shot.pixelColor(0, 150);
    QVERIFY2(qAbs(edge.red() - ticks.red()) < 8 && qAbs(edge.green() - ticks.green()) < 8 &&
                 edge.blue() < 8,
             qPrintable(edge.name()));
    // Horizontal ruler below the view from x 20: the tick of 50 at 120, the mark at 100.
    QCOMPARE(shot.pixelColor(120, 405), ticks);
    QCOMPARE(shot.pixelColor(150, 402), ground);
    QCOMPARE(shot.pixelColor(100, 410), QColor(Qt::white));
    // The square left of the horizontal ruler stays the window's.
    QCOMPARE(shot.pixelColor(10, 410), QColor(Qt::white));

    // The frame's border in its colour, the inside the window's.
    QCOMPARE(shot.pixelColor(690, 20), border);
    QCOMPARE(shot.pixelColor(690, 69), border);
    QCOMPARE(shot.pixelColor(640, 45), border);
    QCOMPARE(shot.pixelColor(690, 45), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(640, 20), QColor(Qt::white));

    RulerBgColor = QColor();
    RulerColor = QColor();
}

ZEL_TEST(TstNCViewRScreenshot)
#include "tst_ncviewr_screenshot.moc"
