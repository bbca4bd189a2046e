#include <core/qcmdrec.h>
#include <motion/speedlimits.h>
#include <support/fakecorebase.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The speed limits that the splitting of moves puts on a record: axis maximum speeds over a
// piece, the time of a speed change, the overrun of the axis accelerations and the softening of
// speed changes.
class TstSpeedLimits : public QObject
{
    Q_OBJECT

private slots:
    void init() { AccelerationOverrideRatio = 1.0; }
    void checkMaxSpeedP_data();
    void checkMaxSpeedP();
    void getAccelTime();
    void checkDownAcceleration_data();
    void checkDownAcceleration();
    void getAccelerationOverride_data();
    void getAccelerationOverride();
};

// Linear speeds per second (G7003 = 1): the maximum speeds are units per second.
static void perSecond(FakeCoreBase &core)
{
    core.variables[7003] = 1;
    core.maxSpeeds[0] = 10;
    core.maxSpeeds[1] = 5;
}

void TstSpeedLimits::checkMaxSpeedP_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("expected");

    // X 20 in 1 s is twice its maximum 10; Y 5 in 1 s is at its maximum 5: v / 2.
    QTest::newRow("X too fast") << 20.0 << 5.0 << 1.0 << 4.0;
    // Y 10 in 1 s against 5: v / 2.
    QTest::newRow("Y too fast") << 5.0 << 10.0 << 1.0 << 4.0;
    QTest::newRow("within the maxima") << 5.0 << 2.0 << 1.0 << 8.0;
    QTest::newRow("all travels under 0.001") << 0.0009 << -0.0009 << 1e-6 << 8.0;
    QTest::newRow("no time") << 20.0 << 5.0 << 0.0 << 8.0;
}

void TstSpeedLimits::checkMaxSpeedP()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, t);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    perSecond(core);
    double v = 8;
    ::checkMaxSpeedP(ZelXPoint(x, y, 0), t, v);
    ZEL_COMPARE_NEAR(v, expected);
}

void TstSpeedLimits::getAccelTime()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    perSecond(core);
    core.maxSpeeds[0] = 6;
    core.maxSpeeds[1] = 2;
    core.setAcceleration(0, 10);
    core.setAcceleration(1, 2);
    QCmdRec rec(QCmdRec::CodeLine);
    rec.end = ZelXPoint(3, 4, 0);
    rec.axisMask = 0x3;
    // L = 5: x takes 0.6 and y 0.8 of the path. From 10 to 0: the path 10 / 10 = 1 s, x
    // 6 / 10 = 0.6 s, y 8 / 2 = 4 s. Y would start at 8 against its maximum 2: vA / 4.
    double vA = 10, vB = 0, acc = 77;
    ZEL_COMPARE_NEAR(::getAccelTime(&rec, 0, vA, vB, acc), 4.0);
    ZEL_COMPARE_NEAR(vA, 2.5);
    QCOMPARE(vB, 0.0);
    QCOMPARE(acc, 77.0);

    // A longer length of the caller's counts: L = 10 halves the axis shares.
    vA = 10;
    vB = 0;
    ZEL_COMPARE_NEAR(::getAccelTime(&rec, 10, vA, vB, acc), 2.0);
    ZEL_COMPARE_NEAR(vA, 5.0);

    // No acceleration configured: no time from it, and no division.
    FakeCoreBase unset;
    ScopedCoreObject unsetScope(&unset);
    vA = 10;
    vB = 0;
    QCOMPARE(::getAccelTime(&rec, 0, vA, vB, acc), 0.0);
    QVERIFY(std::isfinite(vA));
}

void TstSpeedLimits::checkDownAcceleration_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("accelerationX");
    QTest::addColumn<double>("vA");
    QTest::addColumn<double>("vB");
    QTest::addColumn<double>("expected");

    // X 10 from 10 to 0: T = 2 x 10 / 10 = 2 s, a = -5; braking counts beyond twice the
    // acceleration.
    QTest::newRow("braking within twice the acceleration") << 90 << 5.0 << 10.0 << 0.0 << 1.0;
    QTest::newRow("braking overrun") << 90 << 2.0 << 10.0 << 0.0 << 2.5;
    // From 0 to 10: a = 5, counted beyond 1.2 times the acceleration.
    QTest::newRow("accelerating within 1.2 times") << 90 << 4.5 << 0.0 << 10.0 << 1.0;
    QTest::newRow("accelerating overrun") << 90 << 2.0 << 0.0 << 10.0 << 2.5;
    QTest::newRow("no acceleration configured") << 90 << 0.0 << 0.0 << 10.0 << 1.0;
    QTest::newRow("not moving") << 90 << 2.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("arc") << 91 << 2.0 << 10.0 << 0.0 << 1.0;
}

void TstSpeedLimits::checkDownAcceleration()
{
    QFETCH(int, code);
    QFETCH(double, accelerationX);
    QFETCH(double, vA);
    QFETCH(double, vB);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    perSecond(core);
    core.maxSpeeds[0] = 3000;
    core.setAcceleration(0, accelerationX);
    QCmdRec rec(code);
    rec.end = ZelXPoint(10, 0, 0);
    rec.axisMask = 0x1;
    ZEL_COMPARE_NEAR(::checkDownAcceleration(&rec, vA, vB), expected);
    QCOMPARE(rec.startSpeeds[0], 0.0); // the record itself is not touched
}

void TstSpeedLimits::getAccelerationOverride_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("dv");
    QTest::addColumn<double>("expected");

    // k = ((199 - 99) / 100)^2 = 1: D = (5 - 1) + 5 = 9.
    QTest::newRow("ratio 199") << 199.0 << 5.0 << 1.0 << 5.0 / 9;
    QTest::newRow("ratio 99") << 99.0 << 5.0 << 1.0 << 1.0;
    // k = 0.25: D = 4 x 0.25 + 5 = 6.
    QTest::newRow("ratio 149") << 149.0 << -5.0 << -1.0 << 5.0 / 6;
    QTest::newRow("a change as large as the speed") << 199.0 << 5.0 << 7.0 << 1.0;
    QTest::newRow("standing") << 199.0 << 0.0 << 1.0 << 1e-9;
}

void TstSpeedLimits::getAccelerationOverride()
{
    QFETCH(double, ratio);
    QFETCH(double, v);
    QFETCH(double, dv);
    QFETCH(double, expected);
    AccelerationOverrideRatio = ratio;
    QCOMPARE(::getAccelerationOverride(v, dv), expected);
}

ZEL_TEST(TstSpeedLimits)
#include "tst_speedlimits.moc"
