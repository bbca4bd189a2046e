#include <core/kinematicsmodel.h>
#include <core/qcmdrec.h>
#include <measure/engine/kheadkinematics.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The head kinematics on a recording core object: tool-tip and L5 lengths, the feeds of lines
// and arcs on three-axis, two-rotary-axis and 3D plasma machines, and the L5 corner angle. The
// expected values are worked out by hand from the moves; the fake's maximum speeds are 3000 per
// minute (50 units/s) on x, y and z and 360 degrees per second (2 pi rad/s) on a, b and c.
class TstKHeadKinematics : public QObject
{
    Q_OBJECT

private slots:
    void lineLengthXYZBC_data();
    void lineLengthXYZBC();
    void lineLengthL5();
    void feedXYZ_data();
    void feedXYZ();
    void arcSlowDown_data();
    void arcSlowDown();
    void feedXYZBC_data();
    void feedXYZBC();
    void feed3DPlasma_data();
    void feed3DPlasma();
    void feedL5();
    void lookAheadAngleL5_data();
    void lookAheadAngleL5();
    void installedModelAnswersTheCore();
};

namespace
{

// A line from `from` to `to` (x y z a b c u v w); feed 0 for none.
QCmdRec line(const QVector<double> &from, const QVector<double> &to, double feed = 0)
{
    QCmdRec rec(QCmdRec::CodeLine);
    for (int i = 0; i < from.size(); ++i)
        rec.start.set(i, from[i]);
    for (int i = 0; i < to.size(); ++i)
        rec.end.set(i, to[i]);
    if (feed > 0)
        rec.state.setFeedSpeed(feed);
    return rec;
}

using Axes = QVector<double>;

} // namespace

void TstKHeadKinematics::lineLengthXYZBC_data()
{
    QTest::addColumn<int>("config");
    QTest::addColumn<Axes>("from");
    QTest::addColumn<Axes>("to");
    QTest::addColumn<int>("flagIn");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("flagOut");

    // Configuration 0 turns nothing: the x-y-z length while the eight-axis distance
    // (sqrt(26) here) is not over 20 times larger.
    QTest::newRow("0 xyz") << 0 << Axes{0, 0, 0} << Axes{3, 4, 0, 1} << 0 << 5.0 << 0;
    QTest::newRow("0 mostly turning") << 0 << Axes{0, 0, 0} << Axes{0.1, 0, 0, 3} << 0
                                      << std::sqrt(0.01 + 9.0) << 1;
    // A record marked once keeps the eight-axis distance.
    QTest::newRow("0 flagged") << 0 << Axes{0, 0, 0} << Axes{3, 4, 0, 1} << 1 << std::sqrt(26.0)
                               << 1;
    // A pure head turn with the tip on the rotation centre: the tip does not move.
    QTest::newRow("7 pure turn") << 7 << Axes{0, 0, 0, 0, 0} << Axes{0, 0, 0, 0, 1} << 0 << 1.0
                                 << 1;
    // The tip 10 above the pivot, B turned by 90 degrees: (0, 0, 10) goes to (10, 0, 0).
    QTest::newRow("7 tip swings") << 7 << Axes{0, 0, 10, 0, 0} << Axes{0, 0, 10, 0, M_PI / 2} << 0
                                  << std::sqrt(200.0) << 0;
    // w does not count in the eight-axis distance: nothing moves.
    QTest::newRow("w only") << 7 << Axes{} << Axes{0, 0, 0, 0, 0, 0, 0, 0, 100} << 0 << 0.0 << 0;
}

void TstKHeadKinematics::lineLengthXYZBC()
{
    QFETCH(int, config);
    QFETCH(Axes, from);
    QFETCH(Axes, to);
    QFETCH(int, flagIn);
    QFETCH(double, length);
    QFETCH(int, flagOut);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axesConfig = config;
    KHeadKinematics model;
    QCmdRec rec = line(from, to);
    rec.rtcp = flagIn;
    ZEL_COMPARE_NEAR(model.getLineLengthXYZBC(&rec), length);
    QCOMPARE(rec.rtcp, flagOut);
    QCOMPARE(model.getLineLengthXYZBC(nullptr), 0.0);
}

void TstKHeadKinematics::lineLengthL5()
{
    KHeadKinematics model;
    QCmdRec turn = line({0, 0, 0, 0.5}, {0, 0, 0, 1.5});
    QCOMPARE(model.getLineLengthL5(&turn), 57.29577951308232);
    // Linear and rotary travel together: 3, 4 and 12 degrees.
    QCmdRec both = line({0, 0, 0, 0, 0}, {3, 0, 0, 0, 12 * M_PI / 180}, 0);
    both.end.y = 4;
    ZEL_COMPARE_NEAR(model.getLineLengthL5(&both), 13.0);
    QCOMPARE(model.getLineLengthL5(nullptr), 0.0);
}

void TstKHeadKinematics::feedXYZ_data()
{
    QTest::addColumn<Axes>("to");
    QTest::addColumn<double>("feed");
    // 0 plain, 1 F[#7605], 2 dry run "Fast Drawing" off, 3 on, 4 G95 on a per-second profile
    QTest::addColumn<int>("setup");
    QTest::addColumn<double>("expected");

    // 100 units/s along X beyond x's 50.
    QTest::newRow("x over its maximum") << Axes{10} << 6000.0 << 0 << 50.0;
    QTest::newRow("x within") << Axes{10} << 1200.0 << 0 << 20.0;
    // u alone: no x-y-z length, the feed unchanged.
    QTest::newRow("u alone") << Axes{0, 0, 0, 0, 0, 0, 10} << 6000.0 << 0 << 100.0;
    // (3, 4) at 100: x would run 60, y (maximum 10 here) 80: y slows it by 8.
    QTest::newRow("y slows the line") << Axes{3, 4} << 6000.0 << 0 << 12.5;
    // No feed: the default feed 7031 (600 per minute).
    QTest::newRow("default feed") << Axes{10} << 0.0 << 0 << 10.0;
    // The F word named 7605 (1800 per minute).
    QTest::newRow("feed variable") << Axes{10} << 600.0 << 1 << 30.0;
    // Dry run on a cutting machine: 7061 (2400) over the programmed feed.
    QTest::newRow("dry run") << Axes{10} << 600.0 << 2 << 40.0;
    // "Fast Drawing": 7531 empty, the general rapid 7040 (4800), within x's maximum.
    QTest::newRow("fast drawing") << Axes{10} << 600.0 << 3 << 50.0;
    // A feed per revolution is kept per minute (F x rpm): 1200 per minute is 20 units/s.
    QTest::newRow("per revolution") << Axes{10} << 1200.0 << 4 << 20.0;
}

void TstKHeadKinematics::feedXYZ()
{
    QFETCH(Axes, to);
    QFETCH(double, feed);
    QFETCH(int, setup);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.maxSpeeds[1] = 600;
    core.variables[7031] = 600;
    core.variables[7605] = 1800;
    core.variables[7061] = 2400;
    core.variables[7040] = 4800;
    if (setup == 1)
        core.feedVariable = 7605;
    if (setup == 2 || setup == 3) {
        core.simulation = true;
        core.machine = 2;
        core.variables[7530] = setup == 3 ? 1 : 0;
    }
    if (setup == 4)
        core.variables[7003] = 1;
    KHeadKinematics model;
    QCmdRec rec = line({0, 0, 0}, to, feed);
    rec.state.feedPerRev = setup == 4;
    double k = 0;
    ZEL_COMPARE_NEAR(model.getFeedSpeed_XYZ(core, &rec, k), expected);
    QCOMPARE(k, 1.0);
    QCOMPARE(rec.axisTravel[0], float(to.value(0)));
    // No record: the default feed, k not written.
    k = 7;
    ZEL_COMPARE_NEAR(model.getFeedSpeed_XYZ(core, nullptr, k), core.feedSpeed(0));
    QCOMPARE(k, 7.0);
}

void TstKHeadKinematics::arcSlowDown_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("allArcs"); // G-variable 7607
    QTest::addColumn<int>("percent"); // 7609
    QTest::addColumn<double>("expected");

    // Slow diameter 10, slow speed 600 per minute (10/s), feed 100/s.
    QTest::newRow("radius 4 slowed") << 4.0 << 0 << 0 << 10.0;
    QTest::newRow("radius 6 not") << 6.0 << 0 << 0 << 100.0;
    QTest::newRow("radius 6, every arc") << 6.0 << 1 << 0 << 10.0;
    // 30 % of the feed is 30, above the slow speed: the smaller stands.
    QTest::newRow("radius 4, 30 %") << 4.0 << 0 << 30 << 10.0;
    QTest::newRow("radius 4, 5 %") << 4.0 << 0 << 5 << 5.0;
}

void TstKHeadKinematics::arcSlowDown()
{
    QFETCH(double, radius);
    QFETCH(int, allArcs);
    QFETCH(int, percent);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.maxSpeeds[0] = core.maxSpeeds[1] = 60000; // 1000 units/s: nothing limits
    core.variables[9790] = 1;
    core.variables[9791] = 10;
    core.variables[7606] = 600;
    core.variables[7607] = allArcs;
    core.variables[7609] = percent;
    KHeadKinematics model;
    // A quarter circle about the origin.
    QCmdRec arc = line({radius, 0, 0}, {0, radius, 0}, 6000);
    arc.code = QCmdRec::CodeArc;
    arc.arcDir = 1;
    LogCapture capture;
    double k = 0;
    ZEL_COMPARE_NEAR(model.getFeedSpeed_XYZ(core, &arc, k), expected);
    QCOMPARE(capture.count("ARC==SPEED::"), 1);
    // A line of the same ends is never slowed, and says nothing.
    arc.code = QCmdRec::CodeLine;
    ZEL_COMPARE_NEAR(model.getFeedSpeed_XYZ(core, &arc, k), 100.0);
    QCOMPARE(capture.count("ARC==SPEED::"), 1);
}

void TstKHeadKinematics::feedXYZBC_data()
{
    QTest::addColumn<Axes>("to");
    QTest::addColumn<double>("feed");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("machine"); // with the dry run on
    QTest::addColumn<double>("expected");

    QTest::newRow("programmed") << Axes{10} << 1200.0 << 0 << -1 << 20.0;
    // A marked record with a feed runs at x's maximum speed.
    QTest::newRow("flagged") << Axes{10} << 1200.0 << 1 << -1 << 50.0;
    // A pure head turn is marked by the call itself.
    QTest::newRow("head turn") << Axes{0, 0, 0, 0, 1} << 1200.0 << 0 << -1 << 50.0;
    QTest::newRow("no feed") << Axes{10} << 0.0 << 0 << -1 << 10.0;
    // The dry-run speed 7061 (2400) on a cutting machine, not elsewhere.
    QTest::newRow("dry run cutting") << Axes{10} << 1200.0 << 0 << 3 << 40.0;
    QTest::newRow("dry run mill") << Axes{10} << 1200.0 << 0 << 0 << 20.0;
}

void TstKHeadKinematics::feedXYZBC()
{
    QFETCH(Axes, to);
    QFETCH(double, feed);
    QFETCH(int, flag);
    QFETCH(int, machine);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axesConfig = 7;
    core.variables[7031] = 600;
    core.variables[7061] = 2400;
    if (machine >= 0) {
        core.simulation = true;
        core.machine = machine;
    }
    KHeadKinematics model;
    QCmdRec rec = line({0, 0, 0, 0, 0}, to, feed);
    rec.rtcp = flag;
    double k = 0;
    ZEL_COMPARE_NEAR(model.getFeedSpeed_XYZBC(core, &rec, k), expected);
    QCOMPARE(k, 1.0);
}

void TstKHeadKinematics::feed3DPlasma_data()
{
    QTest::addColumn<Axes>("to");
    QTest::addColumn<double>("feed");
    QTest::addColumn<double>("shoulder");
    QTest::addColumn<double>("expected");

    // X alone within its maximum: the feed.
    QTest::newRow("x") << Axes{10} << 1200.0 << 0.0 << 20.0;
    // A alone without a shoulder: A's own feed, 600 degrees a second in radians (the feed
    // converted for A, not left in program units).
    QTest::newRow("a alone, fed") << Axes{0, 0, 0, 1} << 600.0 << 0.0 << 600 * M_PI / 180;
    // Nothing moves: the feed converted for x.
    QTest::newRow("still") << Axes{} << 6000.0 << 0.0 << 100.0;
    // A tilted by 0.1 at shoulder 100 with nothing else moving: the tip runs 100 sin 0.1 along
    // y; A takes 0.1 / 2 pi s at its maximum, y 100 sin 0.1 / 50 s: the feed of A scaled by
    // their ratio.
    QTest::newRow("tilt at the shoulder")
        << Axes{0, 0, 0, 0.1} << 600.0 << 100.0
        << (0.1 / (2 * M_PI)) / (100 * std::sin(0.1) / 50) * (600 * M_PI / 180);
}

void TstKHeadKinematics::feed3DPlasma()
{
    QFETCH(Axes, to);
    QFETCH(double, feed);
    QFETCH(double, shoulder);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axesConfig = 4;
    core.shoulder = shoulder;
    core.axisTypes[3] = 3; // A1, about X
    core.axisTypes[4] = 4; // B1, about Y
    KHeadKinematics model;
    QCmdRec rec = line({0, 0, 0, 0, 0}, to, feed);
    double k = 0;
    ZEL_COMPARE_NEAR(model.getFeedSpeed_3DPlasma(core, &rec, k), expected);
    QCOMPARE(k, 1.0);
    k = 0;
    model.getFeedSpeed_3DPlasma(core, nullptr, k);
    QCOMPARE(k, 1.0);
}

void TstKHeadKinematics::feedL5()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.variables[7031] = 600;
    KHeadKinematics model;
    QCmdRec rec = line({0, 0, 0}, {10}, 1200);
    double k = 0;
    ZEL_COMPARE_NEAR(model.getFeedSpeed_L5(core, &rec, k), 20.0);
    QCOMPARE(k, 1.0);
    QCmdRec unfed = line({0, 0, 0}, {10});
    ZEL_COMPARE_NEAR(model.getFeedSpeed_L5(core, &unfed, k), 10.0);
    ZEL_COMPARE_NEAR(model.getFeedSpeed_L5(core, nullptr, k), 10.0);
}

void TstKHeadKinematics::lookAheadAngleL5_data()
{
    QTest::addColumn<Axes>("first");  // end of the first record, which starts at 0
    QTest::addColumn<Axes>("second"); // end of the second, which starts at the first's end
    QTest::addColumn<double>("angle");

    QTest::newRow("right angle") << Axes{1} << Axes{1, 1} << M_PI / 2;
    QTest::newRow("reversal") << Axes{1} << Axes{0} << M_PI;
    QTest::newRow("half right") << Axes{1} << Axes{2, 1} << M_PI / 4;
    // One degree of A weighs as one unit of x.
    QTest::newRow("x then a") << Axes{1} << Axes{1, 0, 0, M_PI / 180} << M_PI / 2;
    // A straight continuation whose cosine rounds to just above 1: straight, not a reversal.
    QTest::newRow("straight, rounded") << Axes{0.1, 0.1, 0.2}
                                       << Axes{0.1 + 0.1 * 5, 0.1 + 0.1 * 5, 0.2 + 0.2 * 5} << 0.0;
    QTest::newRow("no second move") << Axes{1} << Axes{1} << M_PI;
}

void TstKHeadKinematics::lookAheadAngleL5()
{
    QFETCH(Axes, first);
    QFETCH(Axes, second);
    QFETCH(double, angle);
    KHeadKinematics model;
    QCmdRec a = line({}, first);
    QCmdRec b(QCmdRec::CodeLine);
    b.start = a.end;
    for (int i = 0; i < second.size(); ++i)
        b.end.set(i, second[i]);
    const double got = model.lookAheadAngleL5(&a, &b, 1);
    QVERIFY2(std::fabs(got - angle) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
    QCOMPARE(model.lookAheadAngleL5(nullptr, &b, 1), M_PI);
    QCOMPARE(model.lookAheadAngleL5(&b, &a, 0) >= 0.0, true);
}

void TstKHeadKinematics::installedModelAnswersTheCore()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KHeadKinematics model;
    setKinematicsModel(&model);
    // The core object's dispatcher and length reach the installed model: a pure head turn
    // on configuration 7 is marked and runs at x's maximum.
    core.axesConfig = 7;
    QCmdRec rec = line({0, 0, 0, 0, 0}, {0, 0, 0, 0, 1}, 1200);
    double k = 0;
    const double feed = core.getFeedSpeedNR(&rec, k);
    const double length = getLineLengthXYZBC(&rec);
    setKinematicsModel(nullptr);
    ZEL_COMPARE_NEAR(feed, 50.0);
    QCOMPARE(rec.rtcp, 1);
    ZEL_COMPARE_NEAR(length, 1.0);
}

ZEL_TEST(TstKHeadKinematics)
#include "tst_kheadkinematics.moc"
