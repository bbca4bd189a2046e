/*
 * Checks the plane and space geometry helpers against values worked out by hand. Each _data slot
 * fills a table, and QtTest runs the slot of the same name once for each row, which fetches its
 * columns by name and type. In measures the rows already hold the results; in the other tests the
 * slot makes the call. Floating results share one absolute tolerance, while rectangles and the
 * intersection's return code are compared exactly.
 */
#include <core/geometry.h>
#include <core/zelxpoint.h>
#include <support/zeltestregistry.h>

#include <QPoint>
#include <QRect>
#include <QtTest>
#include <cmath>

class TstGeometry : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds a table by the slot's name plus _data, so both slots of a pair must be renamed
    // together.
    void measures_data();
    void measures();
    void pointToSegment_data();
    void pointToSegment();
    void pointToSegment3D_data();
    void pointToSegment3D();
    void projection_data();
    void projection();
    void intersection_data();
    void intersection();
    void bevelCorner_data();
    void bevelCorner();
    void expandRectangle_data();
    void expandRectangle();
};

static const double GeometryTolerance = 1e-9;

// A NaN result fails too, because a comparison with NaN is false.
static bool nearGeometry(double a, double b)
{
    return std::fabs(a - b) < GeometryTolerance;
}

// The static buffer keeps the characters alive after the return, as QVERIFY2 needs a plain
// pointer. The next call overwrites them, so use one result before asking for another. 17
// significant digits are enough to tell any two doubles apart.
static const char *text(double v)
{
    static QByteArray buffer;
    buffer = QByteArray::number(v, 'g', 17);
    return buffer.constData();
}

// Each row holds the result of one call and the value worked out by hand.
void TstGeometry::measures_data()
{
    QTest::addColumn<double>("got");
    QTest::addColumn<double>("expected");
    // The sign must drop out: sqrt(1 + 4 + 4) = 3.
    QTest::newRow("Hypot3D 1 2 2") << Hypot3D(1, 2, -2) << 3.0;
    QTest::newRow("vect_length 3 4") << vect_length(-3, 4) << 5.0;
    QTest::newRow("vect_d (1,1)-(4,5)") << vect_d(1, 1, 4, 5) << 5.0;
    // 1 * 3 + 2 * (-4) = -5; this helper and dotProduct must agree on the same arguments.
    QTest::newRow("vect_scalar") << vect_scalar(1, 2, 3, -4) << -5.0;
    QTest::newRow("dotProduct") << dotProduct(1, 2, 3, -4) << -5.0;
    QTest::newRow("distanceSquared 3 4") << distanceSquared(3, -4) << 25.0;
    // The differences are 3, 4 and 0, so the result is 9 + 16 + 0 = 25 and not 5. Whoever compares
    // it with a length must square that length first.
    QTest::newRow("dist_p_p is squared") << dist_p_p(1, 2, 3, 4, 6, 3) << 25.0;
}

void TstGeometry::measures()
{
    QFETCH(double, got);
    QFETCH(double, expected);
    QVERIFY2(nearGeometry(got, expected), text(got));
}

void TstGeometry::pointToSegment_data()
{
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("distance");
    // The foot on the endless line would be (0, 0), at distance 3. It lies outside the segment, so
    // the end (1, 0) counts: sqrt(1 + 9).
    QTest::newRow("beside, nearer end")
        << QPointF(0, 3) << QPointF(1, 0) << QPointF(2, 0) << std::sqrt(10.0);
    QTest::newRow("above the middle") << QPointF(1.5, 3) << QPointF(1, 0) << QPointF(2, 0) << 3.0;
    QTest::newRow("reversed segment") << QPointF(1.5, -2) << QPointF(2, 0) << QPointF(1, 0) << 2.0;
    // The nearest point is the start (2, 0), giving sqrt(9 + 16) = 5; clamping must work whichever
    // way the segment runs.
    QTest::newRow("beyond the reversed start")
        << QPointF(5, 4) << QPointF(2, 0) << QPointF(1, 0) << 5.0;
    // The foot is (1, 1), one step away in both x and y.
    QTest::newRow("diagonal") << QPointF(0, 2) << QPointF(0, 0) << QPointF(2, 2) << std::sqrt(2.0);
    QTest::newRow("diagonal, past the end")
        << QPointF(5, 6) << QPointF(0, 0) << QPointF(2, 2) << 5.0;
    QTest::newRow("vertical, foot inside")
        << QPointF(3, 5) << QPointF(1, 0) << QPointF(1, 10) << 2.0;
    QTest::newRow("vertical, above the top")
        << QPointF(4, 14) << QPointF(1, 0) << QPointF(1, 10) << 5.0;
    // The ends differ by only 5e-7 in x, and the foot is taken as (1, 5), at distance exactly 3.
    // The true perpendicular would be about 2.5e-7 shorter, far more than the tolerance, so this
    // row fails if the near-vertical case is dropped.
    QTest::newRow("nearly vertical takes (x1, py)")
        << QPointF(4, 5) << QPointF(1, 0) << QPointF(1 + 5e-7, 10) << 3.0;
    QTest::newRow("on the end point") << QPointF(2, 0) << QPointF(1, 0) << QPointF(2, 0) << 0.0;
    // With equal ends there is no direction to project on; the result is the distance to that
    // point, sqrt(9 + 16) = 5.
    QTest::newRow("zero length") << QPointF(3, 4) << QPointF(0, 0) << QPointF(0, 0) << 5.0;
}

void TstGeometry::pointToSegment()
{
    QFETCH(QPointF, p);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, distance);
    const double got = distance2segment(p.x(), p.y(), a.x(), a.y(), b.x(), b.y());
    QVERIFY2(nearGeometry(got, distance), text(got));
}

void TstGeometry::pointToSegment3D_data()
{
    // Nine coordinates in the order P, A, B, each as x, y, z. Unlike dist_p_p, the function under
    // test returns a plain distance, not its square.
    QTest::addColumn<QVector<double>>("pab");
    QTest::addColumn<double>("distance");
    QTest::newRow("perpendicular") << QVector<double>{0, 0, 5, -1, 0, 0, 1, 0, 0} << 5.0;
    // B is nearest, with differences 3, 4 and 0.
    QTest::newRow("beyond B") << QVector<double>{4, 4, 0, 0, 0, 0, 1, 0, 0} << 5.0;
    QTest::newRow("behind A") << QVector<double>{-3, 0, 4, 0, 0, 0, 10, 0, 0} << 5.0;
    QTest::newRow("in the plane z = 0")
        << QVector<double>{0, 2, 0, 0, 0, 0, 2, 2, 0} << std::sqrt(2.0);
    QTest::newRow("zero length") << QVector<double>{1, 2, 2, 0, 0, 0, 0, 0, 0} << 3.0;
    // The segment runs along Z, so its x and y extents are both zero; the foot is (0, 0, 1).
    QTest::newRow("off the Z axis") << QVector<double>{1, 1, 1, 0, 0, 0, 0, 0, 2} << std::sqrt(2.0);
}

void TstGeometry::pointToSegment3D()
{
    QFETCH(QVector<double>, pab);
    QFETCH(double, distance);
    const double got =
        dist_p_s(pab[0], pab[1], pab[2], pab[3], pab[4], pab[5], pab[6], pab[7], pab[8]);
    QVERIFY2(nearGeometry(got, distance), text(got));
}

void TstGeometry::projection_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<QPointF>("foot");
    QTest::newRow("horizontal") << QPointF(0, 0) << QPointF(4, 0) << QPointF(1, 3) << QPointF(1, 0);
    // The line is endless here, unlike in the segment tests: the foot of (4, 2) on y = x is (3,
    // 3), well past (1, 1), and must not be clamped.
    QTest::newRow("beyond the points")
        << QPointF(0, 0) << QPointF(1, 1) << QPointF(4, 2) << QPointF(3, 3);
    // (4, -1) is at right angles to the direction (1, 4), since 4 * 1 - 1 * 4 = 0, so the foot is
    // the origin.
    QTest::newRow("reversed, steep")
        << QPointF(1, 4) << QPointF(0, 0) << QPointF(4, -1) << QPointF(0, 0);
    QTest::newRow("vertical") << QPointF(2, 0) << QPointF(2, 5) << QPointF(7, 9) << QPointF(2, 9);
    // Equal points give the same answer as a vertical line: x from the points, y from p. The foot
    // is thus (2, 6) and not the point (2, 3) itself.
    QTest::newRow("equal points") << QPointF(2, 3) << QPointF(2, 3) << QPointF(5, 6)
                                  << QPointF(2, 6);
}

void TstGeometry::projection()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, p);
    QFETCH(QPointF, foot);
    // No row expects 99, so an output the call fails to set is noticed.
    double fx = 99, fy = 99;
    projectionPointLine(a.x(), a.y(), b.x(), b.y(), p.x(), p.y(), fx, fy);
    QVERIFY2(nearGeometry(fx, foot.x()), text(fx));
    QVERIFY2(nearGeometry(fy, foot.y()), text(fy));
}

void TstGeometry::intersection_data()
{
    // Two points of the first line, then two of the second, each as x, y.
    QTest::addColumn<QVector<double>>("lines");
    QTest::addColumn<int>("result");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("log");
    // Outputs of the parallel cases must keep the values they had before the call.
    const QPointF untouched(123, 456);
    QTest::newRow("crossing diagonals")
        << QVector<double>{0, 0, 2, 2, 0, 2, 2, 0} << 1 << QPointF(1, 1) << QString();
    // The crossing (5, 0) lies on neither segment: the points only define endless lines.
    QTest::newRow("beyond the segments")
        << QVector<double>{0, 0, 1, 0, 5, 1, 5, 2} << 1 << QPointF(5, 0) << QString();
    QTest::newRow("y = 2x + 1 and y = 4 - x")
        << QVector<double>{0, 1, 1, 3, 0, 4, 4, 0} << 1 << QPointF(1, 3) << QString();
    QTest::newRow("parallel") << QVector<double>{0, 0, 1, 1, 0, 1, 1, 2} << 0 << untouched
                              << "No Intersection, lines are parallel: ( 0 0 , 1 1 ) ( 0 1 , 1 2 )";
    // Lines that coincide count as parallel: the result is 0, although they share every point.
    QTest::newRow("same line")
        << QVector<double>{0, 0, 1, 0, 2, 0, 3.5, 0} << 0 << untouched
        << "No Intersection, lines are parallel: ( 0 0 , 1 0 ) ( 2 0 , 3.5 0 )";
    QTest::newRow("first line a point")
        << QVector<double>{1, 1, 1, 1, 0, 0, 1, 0} << 0 << untouched
        << "No Intersection, lines are parallel: ( 1 1 , 1 1 ) ( 0 0 , 1 0 )";
}

void TstGeometry::intersection()
{
    QFETCH(QVector<double>, lines);
    QFETCH(int, result);
    QFETCH(QPointF, point);
    QFETCH(QString, log);
    // This must precede the call. The text has to match exactly, and QtTest fails the row if the
    // message never comes.
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
    // The same numbers as untouched in the table, so any write to the outputs in a parallel case
    // shows up below.
    double x = 123, y = 456;
    const int got = line2LineIntersection(lines[0], lines[1], lines[2], lines[3], lines[4],
                                          lines[5], lines[6], lines[7], x, y);
    QCOMPARE(got, result);
    QVERIFY2(nearGeometry(x, point.x()), text(x));
    QVERIFY2(nearGeometry(y, point.y()), text(y));
}

void TstGeometry::bevelCorner_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    // v = (-3/4, 1/4, sqrt(3)/4): a1 = acos(-3/sqrt(13)), a2 = acos(1/2).
    QTest::newRow("A 30, C 60") << M_PI / 6 << 0.0 << M_PI / 3 << std::acos(3 / std::sqrt(13.0))
                                << M_PI / 3;
    // v = (3/4, 1/4, -sqrt(3)/4): z below zero negates the second angle.
    QTest::newRow("A 30, C -60") << M_PI / 6 << 0.0 << -M_PI / 3 << std::acos(3 / std::sqrt(13.0))
                                 << -M_PI / 3;
    // v = (0, 0, 1).
    QTest::newRow("A 90, C 90") << M_PI / 2 << 0.0 << M_PI / 2 << M_PI / 2 << M_PI / 2;
    // Here v = (0, 0, -1): the first angle stays pi/2, and the negative z turns the second into
    // -pi/2.
    QTest::newRow("A 90, C -90") << M_PI / 2 << 0.0 << -M_PI / 2 << M_PI / 2 << -M_PI / 2;
    // v = (-sqrt(2)/2, sqrt(2)/2, 0): a1 = 3pi/4, returned as pi - a1.
    QTest::newRow("B 45, C 90") << 0.0 << M_PI / 4 << M_PI / 2 << M_PI / 4 << 0.0;
    // v = (-sin C, 0, 0): no Y-Z direction, whose angle counts as 0.
    QTest::newRow("only C, positive") << 0.0 << 0.0 << 0.5 << 0.0 << 0.0;
    // With C negative x is positive, so the angle is 0 at once; with C positive it is pi and folds
    // to pi - pi = 0.
    QTest::newRow("only C, negative") << 0.0 << 0.0 << -0.5 << 0.0 << 0.0;
    // v = 0: no direction at all.
    QTest::newRow("all angles 0") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
}

void TstGeometry::bevelCorner()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, first);
    QFETCH(double, second);
    // No second angle in the table is 99, so a path that forgets the output fails.
    double out = 99;
    const double got = getBevel4Corner(a, b, c, out);
    QVERIFY2(nearGeometry(got, first), text(got));
    QVERIFY2(nearGeometry(out, second), text(out));
}

void TstGeometry::expandRectangle_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("machinePoint");
    QTest::addColumn<QRect>("expected");
    // QRect built from two points includes both corners: this one is 10 by 10, with right and
    // bottom at 9. The expected rectangles are written as corners for the same reason.
    const QRect square(QPoint(0, 0), QPoint(9, 9));
    QTest::newRow("inside") << square << QPointF(5, 5) << false << square;
    QTest::newRow("right of it") << square << QPointF(15, 5) << false
                                 << QRect(QPoint(0, 0), QPoint(15, 9));
    QTest::newRow("left and above")
        << square << QPointF(-3, -4) << false << QRect(QPoint(-3, -4), QPoint(9, 9));
    QTest::newRow("below") << square << QPointF(2, 20) << false
                           << QRect(QPoint(0, 0), QPoint(9, 20));
    // 2.5 becomes 3 and moves the right edge; -2.5 becomes -3 and moves the top.
    QTest::newRow("machine point, halves away from zero")
        << QRect(QPoint(0, 0), QPoint(1, 1)) << QPointF(2.5, -2.5) << true
        << QRect(QPoint(0, -3), QPoint(3, 1));
    // -0.5 becomes -1 and moves the left edge, while 1.4 becomes 1, which is already inside.
    QTest::newRow("machine point, small values")
        << QRect(QPoint(0, 0), QPoint(1, 1)) << QPointF(-0.5, 1.4) << true
        << QRect(QPoint(-1, 0), QPoint(1, 1));
}

void TstGeometry::expandRectangle()
{
    QFETCH(QRect, rect);
    QFETCH(QPointF, point);
    QFETCH(bool, machinePoint);
    QFETCH(QRect, expected);
    // Chooses between the two overloads. The third coordinate, 7.0, must have no effect on the
    // rectangle, which is changed in place.
    if (machinePoint)
        expandRect(rect, ZelXPoint(point.x(), point.y(), 7.0));
    else
        expandRect(rect, point.toPoint());
    QCOMPARE(rect, expected);
}

ZEL_TEST(TstGeometry)
#include "tst_geometry.moc"
