#include <core/zelxpoint.h>
#include <nc/hull.h>
#include <nc/kpoint.h>
#include <nc/ktriangle.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

class TstHull : public QObject
{
    Q_OBJECT

private slots:
    void convexHull();
    void hullCrossings();
    void insideTriangle_data();
    void insideTriangle();
    void planeHeight();
    void edgeExtrapolation();
    void distanceToSegment_data();
    void distanceToSegment();
    void fixPointAddsHeight();
    void unusedHelpers();
};

static KTriangle triangle(double x0, double y0, double z0, double x1, double y1, double z1,
                          double x2, double y2, double z2)
{
    KTriangle t;
    t.x0 = x0; t.y0 = y0; t.z0 = z0;
    t.x1 = x1; t.y1 = y1; t.z1 = z1;
    t.x2 = x2; t.y2 = y2; t.z2 = z2;
    return t;
}

void TstHull::convexHull()
{
    // Three collinear points come back as given, unsorted.
    const std::vector<KPoint> three{{2, 2}, {0, 0}, {1, 1}};
    const std::vector<KPoint> h3 = convex_hull(three);
    QCOMPARE(int(h3.size()), 3);
    QCOMPARE(h3[0].x, 2.0);

    // Four or more collinear points: only the two extremes.
    const std::vector<KPoint> h4 = convex_hull({{1, 1}, {3, 3}, {0, 0}, {2, 2}});
    QCOMPARE(int(h4.size()), 2);
    QCOMPARE(h4[0].x, 0.0);
    QCOMPARE(h4[1].x, 3.0);

    // A square with an inner point and a point on an edge: four corners counter-clockwise from
    // the lowest x, lowest y.
    const std::vector<KPoint> sq =
        convex_hull({{10, 10}, {5, 5}, {0, 10}, {5, 0}, {10, 0}, {0, 0}});
    QCOMPARE(int(sq.size()), 4);
    const double expected[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(sq[i].x, expected[i][0]);
        QCOMPARE(sq[i].y, expected[i][1]);
    }
}

void TstHull::hullCrossings()
{
    // Triangle (0,0) (10,0) (5,10): at the apex's x both edges meeting there give its y.
    const std::vector<KPoint> tri{{0, 0}, {10, 0}, {5, 10}};
    QCOMPARE(hullIntersectY(tri, 5.0), QList<double>({0.0, 10.0, 10.0}));
    QCOMPARE(hullIntersectY(tri, 2.5), QList<double>({0.0, 5.0}));
    QVERIFY(hullIntersectY(tri, 11.0).isEmpty());

    // A square: the vertical edge at x = 10 gives both of its end heights, plus the two
    // horizontal edges meeting it.
    const std::vector<KPoint> sq{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    QCOMPARE(hullIntersectY(sq, 10.0), QList<double>({0.0, 0.0, 10.0, 10.0}));
    // Horizontal crossings: the horizontal edge at y = 0 gives both x values.
    QCOMPARE(hullIntersectX(sq, 0.0), QList<double>({0.0, 10.0, 10.0, 0.0}));
    QCOMPARE(hullIntersectX(sq, 4.0), QList<double>({10.0, 0.0}));
}

void TstHull::insideTriangle_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("inside");
    QTest::newRow("interior") << 2.0 << 2.0 << true;
    QTest::newRow("on an edge") << 5.0 << 0.0 << true;
    QTest::newRow("on the slanted edge") << 5.0 << 5.0 << true;
    QTest::newRow("at a corner") << 10.0 << 0.0 << true;
    QTest::newRow("outside") << 6.0 << 6.0 << false;
    QTest::newRow("below") << 5.0 << -0.001 << false;
}

void TstHull::insideTriangle()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, inside);
    // Both windings give the same answer.
    const KTriangle ccw = triangle(0, 0, 0, 10, 0, 0, 0, 10, 0);
    const KTriangle cw = triangle(0, 0, 0, 0, 10, 0, 10, 0, 0);
    QCOMPARE(ccw.inside(x, y), inside);
    QCOMPARE(cw.inside(x, y), inside);
    const std::vector<float> list{0, 0, 10, 0, 0, 10};
    QCOMPARE(insideHull(list, float(x), float(y)), inside);
    QVERIFY(!insideHull({}, float(x), float(y)));
}

void TstHull::planeHeight()
{
    // Plane z = 1 + 2x + 3y.
    const KTriangle t = triangle(0, 0, 1, 10, 0, 21, 0, 10, 31);
    double z = -1;
    QVERIFY(t.getCorrectionZ(2, 3, z));
    QVERIFY(std::fabs(z - (1 + 4 + 9)) < 1e-9);
    // Beyond the triangle the plane continues.
    QVERIFY(t.getCorrectionZ(20, 20, z));
    QVERIFY(std::fabs(z - (1 + 40 + 60)) < 1e-9);

    // Collinear vertices: false, z untouched.
    const KTriangle line = triangle(0, 0, 1, 5, 5, 2, 10, 10, 3);
    z = 42;
    QVERIFY(!line.getCorrectionZ(1, 2, z));
    QCOMPARE(z, 42.0);
}

void TstHull::edgeExtrapolation()
{
    // Nearest edge V0-V1 from (0,0,h 1) to (10,0,h 3): beyond its lower-x end the lower end's
    // height, whichever vertex comes first.
    const KTriangle lowFirst = triangle(0, 0, 1, 10, 0, 3, 5, 100, 50);
    const KTriangle highFirst = triangle(10, 0, 3, 0, 0, 1, 5, 100, 50);
    QCOMPARE(lowFirst.getCorrectionZ_Ext(-5, -1), 1.0);
    QCOMPARE(highFirst.getCorrectionZ_Ext(-5, -1), 1.0);
    // Beyond the upper end: its height.
    QCOMPARE(lowFirst.getCorrectionZ_Ext(15, -1), 3.0);
    QCOMPARE(highFirst.getCorrectionZ_Ext(15, -1), 3.0);
    // Below the middle: interpolated along the edge.
    QVERIFY(std::fabs(lowFirst.getCorrectionZ_Ext(2.5, -1) - 1.5) < 1e-9);
    QVERIFY(std::fabs(highFirst.getCorrectionZ_Ext(2.5, -1) - 1.5) < 1e-9);
}

void TstHull::distanceToSegment_data()
{
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("distance");
    QTest::newRow("beside the middle") << QPointF(5, 3) << QPointF(0, 0) << QPointF(10, 0) << 3.0;
    QTest::newRow("before the left end") << QPointF(-3, 4) << QPointF(10, 0) << QPointF(0, 0)
                                         << 5.0;
    QTest::newRow("beyond the right end") << QPointF(13, -4) << QPointF(0, 0) << QPointF(10, 0)
                                          << 5.0;
    // A vertical segment measures to its end L (A when the x are equal), even beside its middle.
    QTest::newRow("vertical, beside the middle") << QPointF(3, 2) << QPointF(0, 10)
                                                 << QPointF(0, 0) << std::sqrt(73.0);
    QTest::newRow("vertical, other order") << QPointF(3, 2) << QPointF(0, 0) << QPointF(0, 10)
                                           << std::sqrt(13.0);
}

void TstHull::distanceToSegment()
{
    QFETCH(QPointF, p);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, distance);
    const double d = distanceToLine(p.x(), p.y(), a.x(), a.y(), b.x(), b.y());
    QVERIFY2(std::fabs(d - distance) < 1e-9, qPrintable(QString::number(d)));
}

void TstHull::fixPointAddsHeight()
{
    KTriangle plane = triangle(0, 0, 1, 10, 0, 21, 0, 10, 31);
    KTriangle flat = triangle(20, 0, 0, 30, 0, 0, 25, 0, 0); // collinear: plane undefined
    ZelXPoint p(2, 3, 0.5);
    fixPoint({&plane}, &p);
    QVERIFY(std::fabs(p.z - 14.5) < 1e-9);

    // Undefined plane: unchanged, with a debug line.
    ZelXPoint q(25, 0, 0.5);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\\(1\\)APPLY-Z: Not Found:"));
    fixPoint({&flat}, &q);
    QCOMPARE(q.z, 0.5);

    // Outside every triangle: the nearest one's edge extrapolation.
    ZelXPoint r(-5, -1, 0.0);
    fixPoint({&plane}, &r);
    QCOMPARE(r.z, 1.0);

    // No triangles.
    ZelXPoint s(1, 1, 2.0);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^\\(2\\)APPLY-Z: Not Found:"));
    fixPoint({}, &s);
    QCOMPARE(s.z, 2.0);
}

void TstHull::unusedHelpers()
{
    QCOMPARE(length(KPoint(0, 0), KPoint(3, 4)), 5.0);
    QCOMPARE(cross(KPoint(0, 0), KPoint(1, 0), KPoint(0, 1)), 1.0);
    QVERIFY(isPerpendicular(KPoint(0, 0), KPoint(1, 0), KPoint(1, 1)));
    QVERIFY(!isPerpendicular(KPoint(0, 0), KPoint(0, 1), KPoint(1, 1)));
    QVERIFY(isPerpendicular(KPoint(0, 0), KPoint(0, 1), KPoint(1, 2)));
    QVERIFY(!isPerpendicular(KPoint(0, 0), KPoint(1, 1), KPoint(2, 2)));
    QCOMPARE(tricube(1.0), 0.0);
    QCOMPARE(tricube(0.0), 1.0);
    QCOMPARE(tricube(-0.5), std::pow(1 - 0.125, 3));

    // Points on a straight line stay on it.
    const std::vector<KPoint> line{{0, 1}, {1, 3}, {2, 5}, {3, 7}};
    const std::vector<KPoint> s = loessSmooth(line, 10.0);
    QCOMPARE(int(s.size()), 4);
    for (size_t i = 0; i < s.size(); ++i)
        QVERIFY(std::fabs(s[i].y - line[i].y) < 1e-9);
    QVERIFY(loessSmooth({}, 1.0).empty());

    // Two unit circles at (0,0) and (4,0): the outer tangents y = +-1 among four lines.
    circle_t a;
    a.r = 1;
    circle_t b;
    b.r = 1;
    b.x = 4;
    const std::vector<line_t> lines = tangents(a, b);
    QCOMPARE(int(lines.size()), 4);
    for (const line_t &l : lines) {
        // Each line touches both circles: |a*x + b*y + c| / |(a, b)| = r.
        const double n = std::hypot(l.a, l.b);
        QVERIFY(std::fabs(std::fabs(l.c) / n - 1.0) < 1e-9);
        QVERIFY(std::fabs(std::fabs(l.a * 4 + l.c) / n - 1.0) < 1e-9);
    }
}

ZEL_TEST(TstHull)
#include "tst_hull.moc"
