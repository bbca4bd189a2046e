// The spline tool's Bezier record BSpline: evaluation, bounds, transforms and the straight
// vertices it appends to a CAM contour.
#include <cad/bspline.h>
#include <cam/kcontour.h>
#include <support/zeltestregistry.h>

#include <QPointF>
#include <QtTest>
#include <cmath>

namespace
{

// The cubic over (0, 0), (0, 1), (1, 1), (1, 0): control polygon 3 long along the axes.
BSpline cubicArch()
{
    BSpline s;
    s.p0 = KPoint(0, 0);
    s.p1 = KPoint(0, 1);
    s.p2 = KPoint(1, 1);
    s.p3 = KPoint(1, 0);
    return s;
}

bool vertexAt(const cavc_vertex &v, double x, double y)
{
    return std::fabs(v.x - x) < 1e-12 && std::fabs(v.y - y) < 1e-12 && v.bulge == 0.0;
}

} // namespace

class TstBSpline : public QObject
{
    Q_OBJECT

private slots:
    void evaluate_data();
    void evaluate();
    void fillBounds();
    void transforms();
    void splineToContour_data();
    void splineToContour();
    void reversedContour();
};

void TstBSpline::evaluate_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("cubic, start") << 3 << 0.0 << 0.0 << 0.0;
    QTest::newRow("cubic, middle") << 3 << 0.5 << 0.5 << 0.75;
    QTest::newRow("cubic, a quarter") << 3 << 0.25 << 0.15625 << 0.5625;
    QTest::newRow("cubic, end") << 3 << 1.0 << 1.0 << 0.0;
    // The quadratic over p0, p1, p3 leaves p2 out.
    QTest::newRow("quadratic, middle") << 2 << 0.5 << 0.25 << 0.5;
    QTest::newRow("degree 0 is quadratic too") << 0 << 0.5 << 0.25 << 0.5;
}

void TstBSpline::evaluate()
{
    QFETCH(int, degree);
    QFETCH(double, t);
    QFETCH(double, x);
    QFETCH(double, y);
    BSpline s = cubicArch();
    s.degree = degree;
    const KPoint p = s.evaluate(t);
    QVERIFY2(std::fabs(p.x - x) < 1e-12 && std::fabs(p.y - y) < 1e-12, qPrintable(p.out()));
    QCOMPARE(s.point.x, p.x);
    QCOMPARE(s.point.y, p.y);
}

void TstBSpline::fillBounds()
{
    BSpline s = cubicArch();
    // t = 0 .. 5/6: X from 0 to x(5/6) = 0.9259..., Y up to 0.75; t = 1 is not among them.
    QPointF min(0.5, 0.5), max(0.5, 0.5);
    s.fillBounds(&min, &max);
    QCOMPARE(min.x(), 0.0);
    QCOMPARE(min.y(), 0.0);
    const double t = 5.0 / 6, u = 1 - t;
    QVERIFY(std::fabs(max.x() - (3 * u * t * t + t * t * t)) < 1e-12);
    QVERIFY(std::fabs(max.y() - 0.75) < 1e-12);
    QVERIFY(max.x() < 1.0);
    // The last point evaluated stays in `point`.
    QVERIFY(std::fabs(s.point.x - max.x()) < 1e-12);
    // A box already wider keeps its size.
    QPointF wideMin(-5, -5), wideMax(5, 5);
    s.fillBounds(&wideMin, &wideMax);
    QCOMPARE(wideMin, QPointF(-5, -5));
    QCOMPARE(wideMax, QPointF(5, 5));
}

void TstBSpline::transforms()
{
    BSpline s = cubicArch();
    s.translate(2, -1);
    QCOMPARE(s.p0.x, 2.0);
    QCOMPARE(s.p1.y, 0.0);
    QCOMPARE(s.p2.x, 3.0);
    QCOMPARE(s.p3.y, -1.0);
    s.scale(2, -3);
    QCOMPARE(s.p0.x, 4.0);
    QCOMPARE(s.p0.y, 3.0);
    QCOMPARE(s.p2.x, 6.0);
    QCOMPARE(s.p2.y, 0.0);
    QCOMPARE(s.p3.x, 6.0);
    QCOMPARE(s.p3.y, 3.0);
}

void TstBSpline::splineToContour_data()
{
    QTest::addColumn<int>("maxPoints");
    QTest::addColumn<int>("vertices");
    // The arch's control polygon is 3 along the axes: n = 31 unless maxPoints is lower.
    QTest::newRow("maxPoints 1: only the ends") << 1 << 2;
    QTest::newRow("maxPoints 2: the middle too") << 2 << 3;
    QTest::newRow("maxPoints 4") << 4 << 5;
    QTest::newRow("the polygon's own count") << 100 << 32;
    QTest::newRow("maxPoints 0: only the ends") << 0 << 2;
}

void TstBSpline::splineToContour()
{
    QFETCH(int, maxPoints);
    QFETCH(int, vertices);
    BSpline s = cubicArch();
    KContour contour(false);
    s.splineToContour(&contour, maxPoints);
    QCOMPARE(contour.vertices.size(), vertices);
    QVERIFY(vertexAt(contour.vertices.first(), 0, 0));
    QVERIFY(vertexAt(contour.vertices.last(), 1, 0));
    const int n = vertices - 1;
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        QVERIFY2(vertexAt(contour.vertices[i], 3 * u * t * t + t * t * t, 3 * u * u * t + 3 * u * t * t),
                 qPrintable(QString::number(i)));
    }
}

void TstBSpline::reversedContour()
{
    BSpline s = cubicArch();
    s.reversed = 1;
    // A quadratic over (0, 0), (0, 1), (1, 0) with p2 far away: p2 still counts in the length
    // (|1 - 5| + |5 - 0| + 0 + |0 - 5| + |5 - 1| + 1 = 19, n = 191), so maxPoints decides.
    s.degree = 2;
    s.p2 = KPoint(5, 5);
    KContour contour(false);
    s.splineToContour(&contour, 4);
    QCOMPARE(contour.vertices.size(), 5);
    QVERIFY(vertexAt(contour.vertices[0], 1, 0));
    // t = 3/4, 1/2, 1/4 of the quadratic, then p0.
    QVERIFY(vertexAt(contour.vertices[1], 0.5625, 0.375));
    QVERIFY(vertexAt(contour.vertices[2], 0.25, 0.5));
    QVERIFY(vertexAt(contour.vertices[3], 0.0625, 0.375));
    QVERIFY(vertexAt(contour.vertices[4], 0, 0));

    // Appended after what the contour holds; a first vertex repeating the last is merged.
    KContour joined(false);
    joined.appendVertex(cavc_vertex{1, 0, 0.0});
    s.splineToContour(&joined, 1);
    QCOMPARE(joined.vertices.size(), 2);
    QVERIFY(vertexAt(joined.vertices[1], 0, 0));
    s.splineToContour(nullptr, 4);
}

ZEL_TEST(TstBSpline)
#include "tst_bspline.moc"
