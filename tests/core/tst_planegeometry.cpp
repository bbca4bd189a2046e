/*
 * Checks the angle, arc sweep and perpendicular foot functions of the plane geometry code against
 * tables of expected values. Qt Test runs each slot once for every row that its _data function
 * adds, so the column names and types there must match the QFETCH lines. Angles are in radians and
 * are compared without wrapping, so a result of -pi fails where pi is expected.
 */
#include <core/planegeometry.h>
#include <support/zeltestregistry.h>

#include <QPoint>
#include <QtTest>
#include <cmath>

class TstPlaneGeometry : public QObject
{
    Q_OBJECT

private slots:
    void angle_data();
    void angle();
    void delta_data();
    void delta();
    void deltaOfIntegerVectors();
    void perpendicularFoot_data();
    void perpendicularFoot();
};

static bool nearPlane(double a, double b)
{
    // The bound is tight enough to tell the special cases from a plain atan2: for (1e-10, 5) atan2
    // gives about pi/2 - 2e-11, twenty times too far off. A NaN compares false and so fails the
    // test.
    return std::fabs(a - b) < 1e-12;
}

void TstPlaneGeometry::angle_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("angle");
    QTest::newRow("null vector") << 0.0 << 0.0 << M_PI / 2;
    QTest::newRow("down") << 0.0 << -1.0 << -M_PI / 2;
    QTest::newRow("tiny x counts as zero") << 1e-10 << 5.0 << M_PI / 2;
    QTest::newRow("right") << 1.0 << 0.0 << 0.0;
    QTest::newRow("left") << -1.0 << 0.0 << M_PI;
    // atan2 would give about -pi here. The expected +pi means that so small a y must not flip the
    // sign.
    QTest::newRow("left, tiny negative y") << -1.0 << -1e-12 << M_PI;
    QTest::newRow("first quadrant") << 1.0 << 1.0 << M_PI / 4;
    QTest::newRow("second quadrant") << -1.0 << 1.0 << 3 * M_PI / 4;
    QTest::newRow("third quadrant") << -1.0 << -1.0 << -3 * M_PI / 4;
    QTest::newRow("fourth quadrant") << 1.0 << -1.0 << -M_PI / 4;
}

void TstPlaneGeometry::angle()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, angle);
    QVERIFY2(nearPlane(CalcAngle(dx, dy), angle),
             qPrintable(QString::number(CalcAngle(dx, dy), 'g', 17)));
}

void TstPlaneGeometry::delta_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("dir");
    QTest::addColumn<bool>("full");
    QTest::addColumn<double>("sweep");
    // Equal angles are a whole turn clockwise but no turn counter-clockwise, so the direction
    // alone decides between -2 pi and 0.
    QTest::newRow("equal, clockwise") << 1.0 << 1.0 << -1 << false << -2 * M_PI;
    QTest::newRow("equal, counter-clockwise") << 1.0 << 1.0 << 1 << false << 0.0;
    QTest::newRow("dir 0 is counter-clockwise") << 0.0 << M_PI / 2 << 0 << false << M_PI / 2;
    QTest::newRow("quarter clockwise the long way") << 0.0 << M_PI / 2 << -1 << false
                                                    << -3 * M_PI / 2;
    // The plain difference is -0.2; a counter-clockwise sweep is not negative, so a turn is added
    // to it.
    QTest::newRow("across zero, counter-clockwise") << 0.1 << -0.1 << 1 << false << 2 * M_PI - 0.2;
    QTest::newRow("across zero, clockwise") << 0.1 << -0.1 << -1 << false << -0.2;
    // With full set the two angles play no part: 0.3 to 2.0 still gives a whole turn, signed by
    // dir.
    QTest::newRow("full clockwise") << 0.3 << 2.0 << -1 << true << -2 * M_PI;
    QTest::newRow("full counter-clockwise") << 0.3 << 2.0 << 1 << true << 2 * M_PI;
}

void TstPlaneGeometry::delta()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, dir);
    QFETCH(bool, full);
    QFETCH(double, sweep);
    const double got = CalcDelta(start, end, dir, full);
    QVERIFY2(nearPlane(got, sweep), qPrintable(QString::number(got, 'g', 17)));
}

void TstPlaneGeometry::deltaOfIntegerVectors()
{
    QVERIFY(nearPlane(CalcDelta(QPoint(1, 0), QPoint(0, 1), 1), M_PI / 2));
    QVERIFY(nearPlane(CalcDelta(QPoint(1, 0), QPoint(0, 1), -1), -3 * M_PI / 2));
    QVERIFY(nearPlane(CalcDelta(QPoint(0, 2), QPoint(0, 2), -1), -2 * M_PI));
}

void TstPlaneGeometry::perpendicularFoot_data()
{
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("foot");
    QTest::newRow("onto the X axis") << QPointF(1, 1) << QPointF(0, 0) << QPointF(2, 0)
                                     << QPointF(1, 0);
    QTest::newRow("onto the diagonal") << QPointF(2, 0) << QPointF(0, 0) << QPointF(1, 1)
                                       << QPointF(1, 1);
    // The foot lies on the infinite line through a and b and is not clamped to the segment: here
    // it is five lengths of ab away from a.
    QTest::newRow("beyond the segment") << QPointF(5, 3) << QPointF(0, 0) << QPointF(1, 0)
                                        << QPointF(5, 0);
    QTest::newRow("behind the start") << QPointF(-2, -4) << QPointF(0, 1) << QPointF(0, 3)
                                      << QPointF(0, -4);
}

void TstPlaneGeometry::perpendicularFoot()
{
    QFETCH(QPointF, p);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, foot);
    // No row expects 99, so an output that is left unwritten fails.
    double fx = 99, fy = 99;
    const double r = perpendicular(fx, fy, p.x(), p.y(), a.x(), a.y(), b.x(), b.y());
    QVERIFY(std::fabs(fx - foot.x()) < 1e-9);
    QVERIFY(std::fabs(fy - foot.y()) < 1e-9);
    // The return value repeats the x of the foot.
    QCOMPARE(r, fx);
}

ZEL_TEST(TstPlaneGeometry)
#include "tst_planegeometry.moc"
