#include <measure/engine/fillcorrectionzarray.h>
#include <nc/ktriangle.h>
#include <nc/x3point.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <limits>

// The flatbed correction table: its cell power from the extents and the steps per unit of X
// and Y (G-variables 5530 and 5531), and the heights of its nodes from measured points.
class TstFillCorrectionZArray : public QObject
{
    Q_OBJECT

private slots:
    void cellPower_data();
    void cellPower();
    void equalCornersGiveTheirHeight();
    void planeThroughThePoints();
    void noPointsGiveZeros();
    void badPointsAreRefused();
    void triPointTakesNearestHeight();
    void vectorFunctions();
};

namespace {

struct Table {
    double v[64][64];
    explicit Table(double fill = -7.0)
    {
        for (auto &row : v)
            std::fill(row, row + 64, fill);
    }
};

void setSteps(FakeCoreBase &core, double sX, double sY)
{
    core.setGVariable(5530, sX);
    core.setGVariable(5531, sY);
}

QList<X3Point> corners(double h)
{
    return {{0, 0, h}, {100, 0, h}, {100, 100, h}, {0, 100, h}};
}

} // namespace

void TstFillCorrectionZArray::cellPower_data()
{
    QTest::addColumn<double>("extentX");
    QTest::addColumn<double>("extentY");
    QTest::addColumn<double>("sX");
    QTest::addColumn<double>("sY");
    QTest::addColumn<int>("power");
    QTest::addColumn<bool>("filled");
    QTest::newRow("one step a cell") << 64.0 << 64.0 << 1.0 << 1.0 << 0 << false;
    QTest::newRow("cX 3125") << 1000.0 << 0.0 << 200.0 << 200.0 << 12 << true;
    QTest::newRow("cY decides") << 64.0 << 1000.0 << 1.0 << 200.0 << 12 << true;
    QTest::newRow("cX 2") << 128.0 << 64.0 << 1.0 << 1.0 << 1 << true;
    QTest::newRow("cX 3") << 192.0 << 10.0 << 1.0 << 1.0 << 2 << true;
    QTest::newRow("cX 300") << 19200.0 << 0.0 << 1.0 << 1.0 << 9 << true;
    QTest::newRow("cX 4, exactly a power") << 256.0 << 0.0 << 1.0 << 1.0 << 2 << true;
}

void TstFillCorrectionZArray::cellPower()
{
    QFETCH(double, extentX);
    QFETCH(double, extentY);
    QFETCH(double, sX);
    QFETCH(double, sY);
    QFETCH(int, power);
    QFETCH(bool, filled);
    FakeCoreBase core;
    setSteps(core, sX, sY);
    const QList<X3Point> points = corners(2.0);
    Table table;
    int p = -1;
    fillCorrectionZArray(core, &points, extentX, extentY, p, table.v);
    QCOMPARE(p, power);
    // Without a spacing the table is not written.
    QCOMPARE(table.v[0][0], filled ? 2.0 : -7.0);
}

void TstFillCorrectionZArray::equalCornersGiveTheirHeight()
{
    // Power 12 (S = 4096 steps): X nodes 20.48 apart at 200 steps, Y nodes 10.24 apart at 400.
    FakeCoreBase core;
    setSteps(core, 200, 400);
    const QList<X3Point> points = corners(1.5);
    Table table;
    int power = 0;
    fillCorrectionZArray(core, &points, 1000, 500, power, table.v);
    QCOMPARE(power, 12);
    // The widened bounds reach 200 on both axes: X index up to 9, Y index up to 19; element
    // [j][i] is X index j.
    for (int j = 0; j < 64; ++j) {
        for (int i = 0; i < 64; ++i) {
            const double expected = (j <= 9 && i <= 19) ? 1.5 : 0.0;
            QVERIFY2(table.v[j][i] == expected,
                     qPrintable(QString("[%1][%2] = %3").arg(j).arg(i).arg(table.v[j][i])));
        }
    }
}

void TstFillCorrectionZArray::planeThroughThePoints()
{
    // Heights on the plane z = 0.01 x + 0.02 y at the corners of a 200 square and its centre:
    // each node of the square gets the plane's height.
    FakeCoreBase core;
    setSteps(core, 200, 400);
    auto plane = [](double x, double y) { return 0.01 * x + 0.02 * y; };
    QList<X3Point> points;
    for (const auto &xy : {std::make_pair(0.0, 0.0), std::make_pair(200.0, 0.0),
                           std::make_pair(200.0, 200.0), std::make_pair(0.0, 200.0),
                           std::make_pair(100.0, 100.0)})
        points.append(X3Point(xy.first, xy.second, plane(xy.first, xy.second)));
    Table table;
    int power = 0;
    fillCorrectionZArray(core, &points, 1000, 500, power, table.v);
    for (int j = 0; j <= 9; ++j) {
        for (int i = 0; i <= 19; ++i) {
            const double expected = plane(j * 20.48, i * 10.24);
            QVERIFY2(std::fabs(table.v[j][i] - expected) < 1e-9,
                     qPrintable(QString("[%1][%2] = %3, not %4")
                                    .arg(j).arg(i).arg(table.v[j][i]).arg(expected)));
        }
    }
}

void TstFillCorrectionZArray::noPointsGiveZeros()
{
    FakeCoreBase core;
    setSteps(core, 200, 200);
    const QList<X3Point> none;
    Table table;
    int power = 0;
    fillCorrectionZArray(core, &none, 1000, 1000, power, table.v);
    QCOMPARE(power, 12);
    for (const auto &row : table.v) {
        for (double z : row)
            QCOMPARE(z, 0.0);
    }
    Table other;
    fillCorrectionZArray(core, nullptr, 1000, 1000, power, other.v);
    QCOMPARE(other.v[0][0], 0.0);
}

void TstFillCorrectionZArray::badPointsAreRefused()
{
    // A point that is not a number, or one far out of any bed, made the triangulation throw
    // through the caller; each is refused with a debug line and the rest still count.
    FakeCoreBase core;
    setSteps(core, 200, 400);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QList<X3Point> points = corners(1.5);
    points.insert(1, X3Point(nan, 5, 9));
    points.append(X3Point(1e12, 0, 9));
    points.append(X3Point(10, 10, nan));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^FLATBED-Z: point refused: nan 5 9"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^FLATBED-Z: point refused: 1e\\+12"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^FLATBED-Z: point refused: 10 10 nan"));
    Table table;
    int power = 0;
    fillCorrectionZArray(core, &points, 1000, 500, power, table.v);
    QCOMPARE(table.v[0][0], 1.5);
    QCOMPARE(table.v[9][19], 1.5);
    QCOMPARE(table.v[10][0], 0.0);
    for (const auto &row : table.v) {
        for (double z : row)
            QVERIFY(std::isfinite(z));
    }
}

void TstFillCorrectionZArray::triPointTakesNearestHeight()
{
    const QList<X3Point> points{{0, 0, 1}, {10, 0, 2}, {10.0005, 0, 3}, {20, 0, 2}};
    KTriangle t;
    // Within 0.001: that point's own XY and height, the first of two close ones.
    fillTriPoint(1, 10.0004, 0, &points, &t);
    QCOMPARE(t.x0, 10.0);
    QCOMPARE(t.z0, 2.0);
    // Otherwise the given XY with the nearest height; the earlier of two equally near wins.
    fillTriPoint(2, 15, 0, &points, &t);
    QCOMPARE(t.x1, 15.0);
    QCOMPARE(t.z1, 3.0);
    fillTriPoint(3, 5, 100, &points, &t);
    QCOMPARE(t.y2, 100.0);
    QCOMPARE(t.z2, 1.0);
    // No points: untouched.
    const QList<X3Point> none;
    fillTriPoint(3, 7, 7, &none, &t);
    QCOMPARE(t.x2, 5.0);
}

void TstFillCorrectionZArray::vectorFunctions()
{
    X3Point r;
    VectorProduct(r, X3Point(1, 0, 0), X3Point(0, 1, 0));
    QCOMPARE(r.z, 1.0);
    VectorProduct(r, X3Point(1, 2, 3), X3Point(4, 5, 6));
    QCOMPARE(r.x, -3.0);
    QCOMPARE(r.y, 6.0);
    QCOMPARE(r.z, -3.0);
    QCOMPARE(DotProduct(X3Point(1, 2, 3), X3Point(4, 5, 6)), 32.0);
    X3Point v(3, 0, 4);
    Normalize(v);
    QCOMPARE(v.x, 0.6);
    QCOMPARE(v.z, 0.8);
    double z = 0;
    QVERIFY(getCorrectionZ(X3Point(0, 0, 1), X3Point(10, 0, 21), X3Point(0, 10, 31),
                           X3Point(2, 3, 0), z));
    QVERIFY(std::fabs(z - 14.0) < 1e-9);
    z = 5;
    QVERIFY(!getCorrectionZ(X3Point(0, 0, 1), X3Point(1, 1, 2), X3Point(2, 2, 3),
                            X3Point(2, 3, 0), z));
    QCOMPARE(z, 5.0);
}

ZEL_TEST(TstFillCorrectionZArray)
#include "tst_fillcorrectionzarray.moc"
