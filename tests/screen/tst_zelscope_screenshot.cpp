#include "scopecore.h"

#include <core/kxmlitem.h>
#include <screen/splotwidget.h>
#include <screen/zelscope.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include "windowshot.h"

#include <QtTest>
#include <memory>

// A 600 x 300 board scope with three constant traces on a real X server, probed for the black
// ground, the white frame and the colour of each trace at its row.
class TstZelScopeScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void threeConstantTraces();
};

void TstZelScopeScreenshot::threeConstantTraces()
{
    ScopeCore cnc;
    KXmlItem item;
    setItemAttributes(item, {"name=scope", "source=cnc-gvariable-1;cnc-gvariable-2;cnc-gvariable-3",
                             "yrange=-100:100"});
    ZelScope scope(nullptr, item.Attributes);
    scope.setFixedSize(600, 300);
    // Rows of a 300 pixel plot of -100 .. 100 with a margin of 10: row 150 - 1.4 v.
    const double values[] = {30, -20, -70};
    const int rows[] = {108, 178, 248};
    for (int t = 0; t < 3; ++t) {
        for (double &value : scope.traces[t])
            value = values[t];
    }

    WindowShot shown(scope);
    QVERIFY(shown.show());
    QCOMPARE(scope.plotWidget()->geometry(), QRect(0, 0, 600, 300));
    QTRY_VERIFY(shown.take().pixelColor(590, 130) == QColor(Qt::white));
    const QImage &shot = shown.shot;
    shot.save("tst_screen_scope_gui-three-traces.png");

    QCOMPARE(shot.pixelColor(300, 130), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(595, 200), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(300, 10), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(300, 290), QColor(Qt::white));
    const auto white = [](const QColor &c) {
        return c.red() > 120 && c.green() > 120 && c.blue() > 120;
    };
    const auto cyan = [](const QColor &c) {
        return c.red() < 60 && c.green() > 120 && c.blue() > 120;
    };
    const auto yellow = [](const QColor &c) {
        return c.red() > 120 && c.green() > 120 && c.blue() < 60;
    };
    // An antialiased line of one pixel on a whole row may spread over its neighbour.
    for (const int x : {150, 300, 450}) {
        QVERIFY(anyPixel(shot, QRect(x, rows[0] - 1, 1, 3), white));
        QVERIFY(anyPixel(shot, QRect(x, rows[1] - 1, 1, 3), cyan));
        QVERIFY(anyPixel(shot, QRect(x, rows[2] - 1, 1, 3), yellow));
        QVERIFY(!anyPixel(shot, QRect(x, rows[0] + 5, 1, 60), cyan));
        QVERIFY(!anyPixel(shot, QRect(x, rows[0] + 5, 1, 60), yellow));
    }
}

ZEL_TEST(TstZelScopeScreenshot)
#include "tst_zelscope_screenshot.moc"
