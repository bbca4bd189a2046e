#include <screen/splotwidget.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The plot widget: its grids, steps and labels for the ranges, and what it paints, probed
// pixel by pixel offscreen: the black ground, the white frame, and the strokes that mark
// values beyond the Y range.
class TstSPlotWidget : public QObject
{
    Q_OBJECT

private slots:
    void yGrid_data();
    void yGrid();
    void xGridOnlyWhenAsked();
    void groundAndFrame();
    void shortGraphsDrawNothing();
    void valuesBeyondTheRangeDrawStrokes_data();
    void valuesBeyondTheRangeDrawStrokes();
    void emptyOrInvertedRangeDrawsOnlyTheFrame();
};

namespace {

bool isGreen(const QColor &c)
{
    return c.green() > 100 && c.red() < 80 && c.blue() < 80;
}

bool anyGreen(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isGreen(image.pixelColor(x, y)))
                return true;
    return false;
}

} // namespace

void TstSPlotWidget::yGrid_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("stepIndex");
    QTest::addColumn<QList<double>>("grid");
    QTest::addColumn<QStringList>("labels");
    // The label of 0.05 shows the format of the chosen step.
    QTest::addColumn<QString>("smallLabel");

    QTest::newRow("-100..100") << -100.0 << 100.0 << 3 << QList<double>{100, 50, 0, -50}
                               << QStringList{"100", "50", "0", "-50"} << "0";
    // Twenty values 1000, 950 ... 50, thinned to every second from the second.
    QTest::newRow("0..1000") << 0.0 << 1000.0 << 3
                             << QList<double>{950, 850, 750, 650, 550, 450, 350, 250, 150, 50}
                             << QStringList{"950", "850", "750", "650", "550",
                                            "450", "350", "250", "150", "50"} << "0";
    QTest::newRow("-2..2") << -2.0 << 2.0 << 5
                           << QList<double>{2, 1.5, 1, 0.5, 0, -0.5, -1, -1.5}
                           << QStringList{"2", "2", "1", "1", "0", "-1", "-1", "-2"} << "0";
    // The first grid value is round(round(0.2 / 0.05) * 0.05) = 0, not above the minimum.
    QTest::newRow("0..0.2") << 0.0 << 0.2 << 6 << QList<double>{} << QStringList{}
                            << "0.050000";
    QTest::newRow("-0.2..0.2") << -0.2 << 0.2 << 6 << QList<double>{0, -0.05, -0.1, -0.15}
                               << QStringList{"0.000000", "-0.050000", "-0.100000", "-0.150000"}
                               << "0.050000";
    // Above 100000 the step is 50000 with the index left at 0.
    QTest::newRow("0..200000") << 0.0 << 200000.0 << 0
                               << QList<double>{200000, 150000, 100000, 50000}
                               << QStringList{"200000", "150000", "100000", "50000"} << "0";
    // More than 1000 grid values are not built.
    QTest::newRow("huge") << -1e12 << 1e12 << 0 << QList<double>{} << QStringList{} << "0";
    QTest::newRow("empty") << 5.0 << 5.0 << 0 << QList<double>{} << QStringList{} << "0";
    QTest::newRow("inverted") << 10.0 << -10.0 << 0 << QList<double>{} << QStringList{} << "0";
}

void TstSPlotWidget::yGrid()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, stepIndex);
    QFETCH(QList<double>, grid);
    QFETCH(QStringList, labels);
    QFETCH(QString, smallLabel);

    SPlotWidget plot;
    plot.resize(300, 200);
    plot.yRange = qMakePair(min, max);
    plot.updateRange();
    QCOMPARE(plot.stepIndex, stepIndex);
    QCOMPARE(plot.yGrid.size(), grid.size());
    QStringList texts;
    for (int i = 0; i < grid.size(); ++i) {
        QVERIFY2(std::fabs(plot.yGrid.at(i) - grid.at(i)) < 1e-9, qPrintable(QString::number(i)));
        texts << plot.gridLabel(plot.yGrid.at(i));
    }
    QCOMPARE(texts, labels);
    QCOMPARE(plot.gridLabel(0.05), smallLabel);
    if (max > min) {
        // Y min maps to row H - m, Y max to row m.
        QCOMPARE(plot.yOrigin - min * plot.yScale, 190.0);
        QVERIFY(std::fabs(plot.yOrigin - max * plot.yScale - 10.0) < 1e-9);
    }
}

void TstSPlotWidget::xGridOnlyWhenAsked()
{
    SPlotWidget plot;
    plot.resize(300, 200);
    plot.xRange = qMakePair(0.0, 1024.0);
    plot.updateRange();
    plot.show();
    QVERIFY(plot.xGrid.isEmpty());
    // The ticks cross the bottom frame line from row H - 3m/4 up to H - 5m/4.
    const auto whiteInTickRow = [&plot](const QImage &image) {
        for (int x = plot.labelWidth + 11; x < 290; ++x)
            if (image.pixelColor(x, 192) == QColor(Qt::white))
                return true;
        return false;
    };
    QVERIFY(!whiteInTickRow(plot.grab().toImage()));

    plot.showGridX();
    QCOMPARE(plot.xGrid, (QList<double>{1000, 500}));
    QCOMPARE(plot.stepIndex, 2);
    const QImage image = plot.grab().toImage();
    QVERIFY(whiteInTickRow(image));
    const int x = int(std::lround(1000 * plot.xScale + plot.xOrigin));
    QCOMPARE(image.pixelColor(x, 192), QColor(Qt::white));
}

void TstSPlotWidget::groundAndFrame()
{
    SPlotWidget plot;
    plot.resize(300, 200);
    plot.updateRange();
    plot.show();
    const QImage image = plot.grab().toImage();
    QCOMPARE(image.pixelColor(150, 30), QColor(Qt::black));
    QCOMPARE(image.pixelColor(295, 100), QColor(Qt::black));
    QCOMPARE(image.pixelColor(290, 120), QColor(Qt::white));
    QCOMPARE(image.pixelColor(200, 10), QColor(Qt::white));
    QCOMPARE(image.pixelColor(200, 190), QColor(Qt::white));
    QCOMPARE(image.pixelColor(plot.labelWidth + 10, 120), QColor(Qt::white));
    // The palette: black ground, blue foreground.
    QCOMPARE(plot.palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(plot.palette().color(QPalette::WindowText), QColor(Qt::blue));
}

void TstSPlotWidget::shortGraphsDrawNothing()
{
    QList<double> empty;
    QList<double> one{50};
    SPlotWidget plot;
    plot.resize(300, 200);
    plot.lineWidth = 3;
    plot.graphs << new SGraph{&empty, nullptr, Qt::green} << new SGraph{&one, nullptr, Qt::green};
    plot.updateRange();
    plot.show();
    QVERIFY(!anyGreen(plot.grab().toImage()));

    // The same plot draws a graph of two values.
    one << 50;
    QVERIFY(anyGreen(plot.grab().toImage()));
}

void TstSPlotWidget::valuesBeyondTheRangeDrawStrokes_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("toRow");

    // Points at X 0, 100 and 150 of a 300 x 200 plot of -100 .. 100: the top frame line is
    // row 10, the bottom one row 190, value 0 row 100. The last segment runs from X 100 to
    // X 150 between the two rows given.
    QTest::newRow("above the maximum") << QList<double>{0, 0, 200} << 16 << 7;
    QTest::newRow("at the maximum") << QList<double>{0, 0, 100} << 16 << 7;
    QTest::newRow("below the minimum") << QList<double>{0, 0, -200} << 193 << 184;
    QTest::newRow("at the minimum") << QList<double>{0, 0, -100} << 193 << 184;
    QTest::newRow("after the minimum") << QList<double>{0, -200, 0} << 193 << 184;
    QTest::newRow("inside") << QList<double>{0, 0, 50} << 100 << 55;
}

void TstSPlotWidget::valuesBeyondTheRangeDrawStrokes()
{
    QFETCH(QList<double>, values);
    QFETCH(int, fromRow);
    QFETCH(int, toRow);

    QList<double> xs{0, 100, 150};
    SPlotWidget plot;
    plot.resize(300, 200);
    plot.graphs << new SGraph{&values, &xs, Qt::green};
    plot.updateRange();
    plot.show();
    const QImage image = plot.grab().toImage();
    const int x0 = int(std::lround(100 * plot.xScale + plot.xOrigin));
    const int x1 = int(std::lround(150 * plot.xScale + plot.xOrigin));
    // Two columns inside the segment: the green there lies on the straight line between its
    // ends (antialiased: within a pixel and a half plus the rise over one column).
    const double tolerance = 1.5 + std::fabs(double(toRow - fromRow) / (x1 - x0));
    for (const int x : {x0 + 3, x1 - 3}) {
        const double expected = fromRow + double(toRow - fromRow) * (x - x0) / (x1 - x0);
        bool near = false;
        for (int y = 0; y < image.height(); ++y) {
            if (isGreen(image.pixelColor(x, y))) {
                QVERIFY2(std::fabs(y - expected) <= tolerance,
                         qPrintable(QStringLiteral("column %1 row %2, expected %3")
                                        .arg(x).arg(y).arg(expected)));
                near = true;
            }
        }
        QVERIFY2(near, qPrintable(QStringLiteral("no stroke in column %1").arg(x)));
    }
}

void TstSPlotWidget::emptyOrInvertedRangeDrawsOnlyTheFrame()
{
    QList<double> values{0, 50, -50, 20};
    for (const auto &range : {qMakePair(0.0, 0.0), qMakePair(50.0, -50.0)}) {
        SPlotWidget plot;
        plot.resize(300, 200);
        plot.yRange = range;
        plot.graphs << new SGraph{&values, nullptr, Qt::green};
        plot.updateRange();
        plot.show();
        const QImage image = plot.grab().toImage();
        QVERIFY(!anyGreen(image));
        QCOMPARE(image.pixelColor(150, 100), QColor(Qt::black));
        QCOMPARE(image.pixelColor(200, 10), QColor(Qt::white));
        QCOMPARE(image.pixelColor(200, 190), QColor(Qt::white));
    }
}

ZEL_TEST(TstSPlotWidget)
#include "tst_splotwidget.moc"
