#include <cad/cadpenraster.h>
#include <support/zeltestregistry.h>

#include <QPainter>
#include <QPainterPath>
#include <QtTest>
#include <cmath>
#include <random>

Q_DECLARE_METATYPE(QPainterPath)

// The drawing area's wide pen: which pixels it covers (worked by hand for straight lines, and
// against the raster painter's own stroke of the same path), clipping, and coordinates far
// outside the image.
class TstCADPenRaster : public QObject
{
    Q_OBJECT

private slots:
    void linesCoverWorkedPixels_data();
    void linesCoverWorkedPixels();
    void shapesMatchThePainter_data();
    void shapesMatchThePainter();
    void drawingDiffersOnlyOnTheEdge();
    void clippedStrokeEqualsWholeStroke();
    void farCoordinates();
};

namespace
{

constexpr QRgb Ink = 0xfa000000; // black at alpha 250, premultiplied
constexpr QRgb Paper = 0xff0000ff;

QImage blank(int width = 40, int height = 30, QRgb fill = 0)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

QImage rastered(const QPainterPath &path, int width = 40, int height = 30)
{
    QImage image = blank(width, height);
    CADPenRaster raster(&image, 3, Ink);
    raster.stroke(path);
    return image;
}

QImage painted(const QPainterPath &path, int width = 40, int height = 30)
{
    QImage image = blank(width, height);
    QPainter painter(&image);
    QPen pen(QColor(0, 0, 0, 250));
    pen.setWidthF(3);
    painter.strokePath(path, pen);
    return image;
}

QString picture(const QImage &image)
{
    QString text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            text += image.pixel(x, y) == Ink ? QLatin1Char('#') : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}

QPainterPath polyline(const QVector<QPointF> &points)
{
    QPainterPath path;
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

} // namespace

void TstCADPenRaster::linesCoverWorkedPixels_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QRect>("covered");

    // A pixel is covered where its centre lies in the pen's rectangle, its left and top edges
    // excluded. The line (5, 10)-(15, 10) with square caps of 1.5 spans x 3.5 to 16.5 and
    // y 8.5 to 11.5: centres 4.5 to 16.5 and 9.5 to 11.5, columns 4 to 16, rows 9 to 11.
    QTest::newRow("horizontal") << polyline({{5, 10}, {15, 10}}) << QRect(4, 9, 13, 3);
    // y 9 to 12: centres 9.5 to 11.5, rows 9 to 11.
    QTest::newRow("horizontal between rows")
        << polyline({{5, 10.5}, {15, 10.5}}) << QRect(4, 9, 13, 3);
    // x 18.5 to 21.5, y 0.5 to 26.5: columns 19 to 21, rows 1 to 26.
    QTest::newRow("vertical upward") << polyline({{20, 25}, {20, 2}}) << QRect(19, 1, 3, 26);
    // Two collinear pieces: one rectangle, no bevel.
    QTest::newRow("collinear pieces")
        << polyline({{5, 10}, {9, 10}, {15, 10}}) << QRect(4, 9, 13, 3);
    // No length: nothing, as the painter draws nothing.
    QTest::newRow("point") << polyline({{10, 10}, {10, 10}}) << QRect();
    QTest::newRow("move only") << polyline({{10, 10}}) << QRect();
}

void TstCADPenRaster::linesCoverWorkedPixels()
{
    QFETCH(QPainterPath, path);
    QFETCH(QRect, covered);
    QImage expected = blank();
    for (int y = covered.top(); y <= covered.bottom(); ++y)
        for (int x = covered.left(); x <= covered.right(); ++x)
            expected.setPixel(x, y, Ink);
    QCOMPARE(picture(rastered(path)), picture(expected));
    QCOMPARE(rastered(path), expected);
}

void TstCADPenRaster::shapesMatchThePainter_data()
{
    QTest::addColumn<QPainterPath>("path");

    QTest::newRow("horizontal") << polyline({{5, 10}, {15, 10}});
    QTest::newRow("steep") << polyline({{5.3, 5.2}, {14.7, 13.9}});
    QTest::newRow("shallow") << polyline({{5.3, 5.2}, {34.7, 9.6}});
    // Square caps at both ends of an open corner, a bevel on its outer side.
    QTest::newRow("corner") << polyline({{5, 5}, {25, 5}, {25, 25}});
    QTest::newRow("acute corner") << polyline({{5, 5}, {35, 12}, {5, 19.5}});
    // Ending where it starts: closed, joined with a bevel, no caps.
    QTest::newRow("closed triangle") << polyline({{5, 10}, {15, 5}, {15, 15}, {5, 10}});
    QTest::newRow("closed square") << polyline({{5, 5}, {25, 5}, {25, 25}, {5, 25}, {5, 5}});
    // Turning back on itself: the bevel has no width.
    QTest::newRow("reversal") << polyline({{5, 10}, {20, 10}, {10, 10}});
}

void TstCADPenRaster::shapesMatchThePainter()
{
    QFETCH(QPainterPath, path);
    QCOMPARE(picture(rastered(path)), picture(painted(path)));
}

void TstCADPenRaster::drawingDiffersOnlyOnTheEdge()
{
    // Lines, arcs in line steps as the drawing area makes them (some narrower than the pen)
    // and full circles, crossing each other: the pixels the painter fills otherwise are few
    // and, but for a very few where its outlines' windings meet, lie on its own stroke's
    // edge (it samples in fixed point, the pen in floating point).
    const int w = 300, h = 200;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> across(0, w), down(0, h), radius(0.5, 60),
        angle(0, 2 * M_PI);
    QPainterPath path;
    for (int i = 0; i < 400; ++i) {
        if (i % 2 == 0) {
            path.moveTo(across(random), down(random));
            path.lineTo(across(random), down(random));
            continue;
        }
        const double cx = across(random), cy = down(random);
        const double r = i % 10 == 1 ? 1.2 : radius(random);
        const double a0 = angle(random);
        const double sweep = i % 50 == 7 ? 2 * M_PI : angle(random);
        const int n = std::max(3, int(std::round(std::min(3 * r, 90.0) * sweep / (2 * M_PI))));
        path.moveTo(cx + r * std::cos(a0), cy - r * std::sin(a0));
        for (int k = 1; k <= n; ++k) {
            const double a = a0 + k * sweep / n;
            path.lineTo(cx + r * std::cos(a), cy - r * std::sin(a));
        }
    }
    const QImage mine = rastered(path, w, h);
    const QImage theirs = painted(path, w, h);
    int covered = 0, different = 0, inside = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = mine.pixel(x, y), q = theirs.pixel(x, y);
            QVERIFY(p == 0 || p == Ink);
            covered += q != 0;
            if (p == q)
                continue;
            ++different;
            bool onEdge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    onEdge |= theirs.valid(x + dx, y + dy) && theirs.pixel(x + dx, y + dy) != q;
            inside += !onEdge;
        }
    }
    QVERIFY2(covered > 40000, qPrintable(QString::number(covered)));
    QVERIFY2(different * 500 < covered, qPrintable(QString::number(different)));
    QVERIFY2(inside * 10000 < covered, qPrintable(QString::number(inside)));
}

void TstCADPenRaster::clippedStrokeEqualsWholeStroke()
{
    QPainterPath path = polyline({{2, 3}, {37, 11}, {20, 28}, {2, 3}});
    path.moveTo(0, 15);
    path.lineTo(40, 15);
    const QImage whole = rastered(path);
    const QRect clip(9, 6, 17, 13);
    QImage image = blank(40, 30, Paper);
    CADPenRaster raster(&image, 3, Ink);
    raster.setClip(clip);
    raster.stroke(path);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QRgb expected = clip.contains(x, y) ? (whole.pixel(x, y) ? Ink : Paper) : Paper;
            QCOMPARE(image.pixel(x, y), expected);
        }
    }
}

void TstCADPenRaster::farCoordinates()
{
    // A line reaching far beyond the image covers the image's rows 9 to 11 across.
    QImage expected = blank();
    for (int y = 9; y <= 11; ++y)
        for (int x = 0; x < 40; ++x)
            expected.setPixel(x, y, Ink);
    QCOMPARE(rastered(polyline({{-1e12, 10}, {1e12, 10}})), expected);
    // A clip outside the image writes nothing.
    QImage image = blank(40, 30, Paper);
    CADPenRaster outside(&image, 3, Ink);
    outside.setClip(QRect(50, 50, 10, 10));
    outside.stroke(polyline({{-1e12, 10}, {1e12, 10}}));
    QCOMPARE(image, blank(40, 30, Paper));
    // A steep line from far above to far below covers columns 19 to 21 on every row; one far
    // above the image, nothing.
    QImage column = blank();
    for (int y = 0; y < 30; ++y)
        for (int x = 19; x <= 21; ++x)
            column.setPixel(x, y, Ink);
    QPainterPath far = polyline({{20, -1e12}, {20, 1e12}});
    far.moveTo(-1e9, -1e9);
    far.lineTo(1e9, -1e9);
    QCOMPARE(rastered(far), column);
}

ZEL_TEST(TstCADPenRaster)
#include "tst_cadpenraster.moc"
