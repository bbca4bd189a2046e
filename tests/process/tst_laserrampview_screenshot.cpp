#include "laserramprig.h"

#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QtTest>

// The ramp editor's power plot of the fixture mode (points (20, 30), (50, 60), (80, 90)) on a
// real X server, probed where the plot's own conversion puts its points: the black field, the
// white frame, the yellow segments through the points and no cyan anywhere in it.
class TstLaserRampViewScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void powerPlotOfTheMode();
};

void TstLaserRampViewScreenshot::powerPlotOfTheMode()
{
    // The duty plot elsewhere in the panel, so that the power plot is probed alone.
    LaserRampRig rig({"power=10;10;300;300", "duty=400;10;200;200"});
    rig.view->setFixedSize(rig.view->baseWidth, rig.view->baseHeight);
    WindowShot shown(*rig.view);
    QVERIFY(shown.show());
    const SRampPlotView &plot = *rig.view->powerPlot;
    QCOMPARE(plot.geometry(), QRect(10, 10, 300, 300));
    const QPoint at = plot.geometry().topLeft();
    const auto probe = [&](const QPointF &point) {
        return (plot.toPixel(point) + QPointF(at)).toPoint();
    };
    const auto yellow = [](const QColor &c) {
        return c.red() > 180 && c.green() > 180 && c.blue() < 80;
    };
    const auto cyan = [](const QColor &c) {
        return c.red() < 80 && c.green() > 150 && c.blue() > 150;
    };
    // The middle of the segment from point 0 to point 1.
    QTRY_VERIFY(yellow(shown.take().pixelColor(probe(QPointF(35, 45)))));
    const QImage &shot = shown.shot;
    shot.save("tst_process_laserramp_gui-power-plot.png");

    const int m = plot.margin;
    const int left = m + plot.labelWidth;
    // The frame: top and bottom rows, the right column and the left one after the labels.
    QCOMPARE(shot.pixelColor(at + QPoint((left + 300 - m) / 2, m)), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(at + QPoint((left + 300 - m) / 2, 300 - m)), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(at + QPoint(300 - m, 150)), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(at + QPoint(left, 150)), QColor(Qt::white));
    // The field: black away from the graph, between grid dots.
    QCOMPARE(shot.pixelColor(probe(QPointF(75, 30))), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(probe(QPointF(25, 97))), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(at + QPoint(2, 2)), QColor(Qt::black));
    // Yellow through the three points, along the segments and the flat ends.
    for (const QPointF &p : {QPointF(20, 30), QPointF(50, 60), QPointF(80, 90),
                             QPointF(65, 75), QPointF(10, 30), QPointF(90, 90)})
        QVERIFY2(yellow(shot.pixelColor(probe(p))),
                 qPrintable(QStringLiteral("%1 %2").arg(p.x()).arg(p.y())));
    // No yellow far from the graph.
    QVERIFY(!yellow(shot.pixelColor(probe(QPointF(20, 80)))));
    QVERIFY(!anyPixel(shot, plot.geometry(), cyan));
}

ZEL_TEST(TstLaserRampViewScreenshot)
#include "tst_laserrampview_screenshot.moc"
