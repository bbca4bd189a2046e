#include <core/kinematicsmodel.h>
#include <core/qcmdrec.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The per-record speed limits of program records: the speed distribution over the axes, the
// tube and rotary lengths, the arc limit and the distance of a point to an arc.
class TstQCmdRecSpeed : public QObject
{
    Q_OBJECT

private slots:
    void fillSpeed_x_data();
    void fillSpeed_x();
    void fill4RotationMove_data();
    void fill4RotationMove();
    void lineLengthTube_data();
    void lineLengthTube();
    void headLines();
    void tubeLines();
    void fiveAxisLines();
    void zeroMove();
    void checkArcSpeed_data();
    void checkArcSpeed();
    void distance2arc_data();
    void distance2arc();
};

namespace
{

using Values = QVector<double>;

ZelXPoint pointOf(const Values &v)
{
    ZelXPoint p;
    for (int i = 0; i < v.size(); ++i)
        p.set(i, v[i]);
    return p;
}

Values firstEight(const double *speeds)
{
    return Values(speeds, speeds + 8);
}

void compareSpeeds(const Values &actual, const Values &expected)
{
    QCOMPARE(actual.size(), 8);
    for (int i = 0; i < 8; ++i)
        ZEL_COMPARE_NEAR(actual[i], expected.value(i));
}

// A core object whose rotary axis A has its maximum speed given in radians per second
// (angular unit radians) and whose linear speeds are per second (G7003 = 1).
void perSecondCore(FakeCoreBase &core, int aType, double aMax)
{
    core.angularUnit = 1;
    core.variables[7003] = 1;
    core.axisTypes[3] = aType;
    core.maxSpeeds[3] = aMax;
}

} // namespace

void TstQCmdRecSpeed::fillSpeed_x_data()
{
    QTest::addColumn<int>("aType");
    QTest::addColumn<double>("aMax"); // rad/s
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("plane");
    QTest::addColumn<int>("arcDir");
    QTest::addColumn<Values>("start");
    QTest::addColumn<Values>("end");
    QTest::addColumn<int>("mask");
    QTest::addColumn<double>("vStart");
    QTest::addColumn<double>("vEnd");
    QTest::addColumn<Values>("expectedStart");
    QTest::addColumn<Values>("expectedEnd");
    QTest::addColumn<double>("expectedSpeed");
    QTest::addColumn<bool>("vWritten");

    const Values origin{0, 0, 0};
    QTest::newRow("X-only line") << 3 << 10.0 << 90 << 0 << 1 << origin << Values{10} << 0x1 << 5.0
                                 << 3.0 << Values{5} << Values{3} << 3.0 << true;
    QTest::newRow("X-only line backward")
        << 3 << 10.0 << 90 << 0 << 1 << origin << Values{-10} << 0x1 << 5.0 << 3.0 << Values{-5}
        << Values{-3} << 3.0 << true;
    // X 3, A 4 rad: L = 5, k = 0.6 and 0.8. A would turn at 8 rad/s against 0.5: the ratio 16
    // divides the end speed 10 to 0.625; the start speeds stay.
    QTest::newRow("A too fast") << 3 << 0.5 << 90 << 0 << 1 << origin << Values{3, 0, 0, 4} << 0x9
                                << 10.0 << 10.0 << Values{6, 0, 0, 8} << Values{0.375, 0, 0, 0.5}
                                << 0.625 << true;
    // A at 0.525 rad/s is 1.05 times its maximum: within the 10 % allowed.
    QTest::newRow("A within 10 %")
        << 3 << 0.5 << 90 << 0 << 1 << origin << Values{3, 0, 0, 4} << 0x9 << 10.0 << 0.65625
        << Values{6, 0, 0, 8} << Values{0.39375, 0, 0, 0.525} << 0.65625 << true;
    // A of type 8 turns 2 pi + 0.3 the short way: 0.3 rad over the X length 4.
    QTest::newRow("A turns the short way")
        << 8 << 100.0 << 90 << 0 << 1 << origin << Values{4, 0, 0, 2 * M_PI + 0.3} << 0x9 << 4.0
        << 4.0 << Values{4, 0, 0, 0.3} << Values{4, 0, 0, 0.3} << 4.0 << true;
    // A quarter arc of radius 10: both plane axes carry the tangential speed.
    QTest::newRow("XY arc") << 3 << 10.0 << 91 << 0 << 1 << Values{10, 0} << Values{0, 10} << 0x3
                            << 4.0 << 2.0 << Values{4, 4} << Values{2, 2} << 2.0 << false;
    QTest::newRow("XY arc clockwise")
        << 3 << 10.0 << 91 << 0 << -1 << Values{0, 10} << Values{10, 0} << 0x3 << 4.0 << 2.0
        << Values{-4, -4} << Values{-2, -2} << 2.0 << false;
    // Helix: L = sqrt((5 pi)^2 + 3^2) = 15.991876376061501; the plane share 5 pi / L, z 3 / L.
    QTest::newRow("XY helix") << 3 << 10.0 << 91 << 0 << 1 << Values{10, 0, 0} << Values{0, 10, 3}
                              << 0x7 << 4.0 << 2.0
                              << Values{3.928985667113453, 3.928985667113453, 0.7503809883099768}
                              << Values{1.9644928335567264, 1.9644928335567264, 0.3751904941549884}
                              << 2.0 << false;
    QTest::newRow("XZ arc") << 3 << 10.0 << 91 << 1 << 1 << Values{10, 0, 0} << Values{0, 0, 10}
                            << 0x5 << 4.0 << 2.0 << Values{4, 0, 4} << Values{2, 0, 2} << 2.0
                            << false;
    QTest::newRow("YZ arc") << 3 << 10.0 << 91 << 2 << 1 << Values{0, 10, 0} << Values{0, 0, 10}
                            << 0x6 << 4.0 << 2.0 << Values{0, 4, 4} << Values{0, 2, 2} << 2.0
                            << false;
    // Plane 3: logged, nothing distributed.
    QTest::newRow("arc in plane 3")
        << 3 << 10.0 << 91 << 3 << 1 << Values{0, 10, 0} << Values{0, 0, 10} << 0x6 << 4.0 << 2.0
        << Values{4} << Values{2} << 2.0 << false;
    QTest::newRow("line without travel")
        << 3 << 10.0 << 90 << 0 << 1 << Values{1, 1} << Values{1, 1} << 0x3 << 4.0 << 2.0
        << Values{} << Values{} << 4.0 << false;
    QTest::newRow("arc without length") << 3 << 10.0 << 91 << 0 << 1 << origin << origin << 0x3
                                        << 4.0 << 2.0 << Values{} << Values{} << 4.0 << false;
    QTest::newRow("rapid is left alone") << 3 << 10.0 << 89 << 0 << 1 << origin << Values{10} << 0x1
                                         << 4.0 << 2.0 << Values{4} << Values{2} << 4.0 << false;
}

void TstQCmdRecSpeed::fillSpeed_x()
{
    QFETCH(int, aType);
    QFETCH(double, aMax);
    QFETCH(int, code);
    QFETCH(int, plane);
    QFETCH(int, arcDir);
    QFETCH(Values, start);
    QFETCH(Values, end);
    QFETCH(int, mask);
    QFETCH(double, vStart);
    QFETCH(double, vEnd);
    QFETCH(Values, expectedStart);
    QFETCH(Values, expectedEnd);
    QFETCH(double, expectedSpeed);
    QFETCH(bool, vWritten);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    perSecondCore(core, aType, aMax);

    QCmdRec rec(code);
    rec.state.plane = quint8(plane);
    rec.arcDir = arcDir;
    rec.start = pointOf(start);
    rec.end = pointOf(end);
    rec.axisMask = quint16(mask);
    rec.startSpeeds[0] = vStart;
    rec.endSpeeds[0] = vEnd;
    double v[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
    double speed = vStart;
    LogCapture capture;
    rec.fillSpeed_x(v, speed);

    compareSpeeds(firstEight(rec.startSpeeds), expectedStart);
    compareSpeeds(firstEight(rec.endSpeeds), expectedEnd);
    ZEL_COMPARE_NEAR(speed, expectedSpeed);
    compareSpeeds(firstEight(v), vWritten ? expectedEnd : Values(8, -7));
    for (int i = 0; i < 8; ++i)
        QVERIFY(std::isfinite(rec.startSpeeds[i]) && std::isfinite(rec.endSpeeds[i]));
    QCOMPARE(capture.count("WARNING!!! FillSpeed_X: Speed limited by maxSpeed, ratio="),
             QTest::currentDataTag() == QByteArray("A too fast") ? 1 : 0);
    QCOMPARE(capture.count("other planes are not implemented yet."), plane == 3 ? 1 : 0);
}

void TstQCmdRecSpeed::fill4RotationMove_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("aType");
    QTest::addColumn<Values>("travel");
    QTest::addColumn<int>("mask");
    QTest::addColumn<double>("expected");

    // 6.4 rad on a type-8 axis: one whole turn removed, 6.4 - 2 pi.
    QTest::newRow("pure turn of a short-way axis")
        << 90 << 8 << Values{0, 0, 0, 6.4} << 0x8 << 0.11681469282041412;
    QTest::newRow("pure turn of an a1 axis") << 90 << 3 << Values{0, 0, 0, 6.4} << 0x8 << 6.4;
    // With linear travel the short-way axis does not count.
    QTest::newRow("short-way axis beside X") << 90 << 8 << Values{0.01, 0, 0, 6.4} << 0x9 << 0.01;
    QTest::newRow("axes outside the mask") << 90 << 3 << Values{3, 4, 0, 6.4} << 0x1 << 3.0;
    // An arc counts every axis but a helix axis outside its mask.
    QTest::newRow("arc without its helix") << 91 << 3 << Values{3, 4, 12} << 0x3 << 5.0;
    QTest::newRow("arc with its helix") << 91 << 3 << Values{3, 4, 12} << 0x7 << 13.0;
    QTest::newRow("other codes count every axis") << 200 << 3 << Values{3, 4, 12} << 0 << 13.0;
}

void TstQCmdRecSpeed::fill4RotationMove()
{
    QFETCH(int, code);
    QFETCH(int, aType);
    QFETCH(Values, travel);
    QFETCH(int, mask);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[3] = aType;
    QCmdRec rec(code);
    rec.end = pointOf(travel);
    rec.axisMask = quint16(mask);
    double len = -1;
    rec.fill4RotationMove(len);
    ZEL_COMPARE_NEAR(len, expected);
}

void TstQCmdRecSpeed::lineLengthTube_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("axis");
    QTest::addColumn<Values>("start");
    QTest::addColumn<Values>("end");
    QTest::addColumn<double>("expected");

    // Round tube of diameter 20: 0.4 rad at radius 10 is 4 beside X 3.
    QTest::newRow("round tube on A")
        << 100 << 1 << Values{0, 0, 0, 0} << Values{3, 0, 0, 0.4} << 5.0;
    QTest::newRow("round tube on B")
        << 100 << 2 << Values{0, 0, 0, 0, 0} << Values{0, 3, 0, 0, 0.4} << 5.0;
    QTest::newRow("round tube, other axis")
        << 100 << 3 << Values{0, 0, 0, 0} << Values{3, 0, 0, 0.4} << 0.0;
    QTest::newRow("profile turning A")
        << 101 << 1 << Values{0, 0, 0, 0} << Values{3, 0, 0, 0.5} << 0.5;
    QTest::newRow("profile on A, C turning")
        << 103 << 1 << Values{0, 0, 0, 0, 0, 0} << Values{3, 0, 4, 0, 0, 0.2} << 5.0;
    // On B below 0.01 the straight x-z length counts.
    QTest::newRow("profile on B, small turn")
        << 104 << 2 << Values{0, 0, 0, 0, 0} << Values{3, 7, 4, 0, 0.005} << 5.0;
    QTest::newRow("profile on B") << 104 << 2 << Values{0, 0, 0, 0, 0} << Values{3, 7, 4, 0, 0.5}
                                  << 0.5;
    // Mean distance hypot(3, 4) = 5 from the A axis, turned 1 rad.
    QTest::newRow("type 106 on A") << 106 << 1 << Values{0, 3, 4, 0} << Values{0, 3, 4, 1} << 5.0;
    QTest::newRow("type 106 on B")
        << 106 << 2 << Values{3, 0, 4, 0, 0} << Values{3, 0, 4, 0, 1} << 5.0;
    QTest::newRow("no rotary travel") << 102 << 1 << Values{0, 0, 0} << Values{3, 4, 12} << 13.0;
    QTest::newRow("unknown tube type")
        << 102 << 1 << Values{0, 0, 0, 0} << Values{3, 0, 0, 0.4} << 0.0;
}

void TstQCmdRecSpeed::lineLengthTube()
{
    QFETCH(int, type);
    QFETCH(int, axis);
    QFETCH(Values, start);
    QFETCH(Values, end);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.tube = type;
    core.tubeRotation = axis;
    core.variables[7450] = 20;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.start = pointOf(start);
    rec.end = pointOf(end);
    LogCapture capture;
    ZEL_COMPARE_NEAR(rec.getLineLengthTube(), expected);
    const bool unknown = QTest::currentDataTag() == QByteArray("unknown tube type");
    QCOMPARE(capture.lines(),
             unknown ? QStringList{"ERROR===UNKNOWN_TUBE_TYPE: 102"} : QStringList());
}

// Heads with two rotary axes (axes configuration 3): the tool-tip length of the kinematics
// model, every axis held to its maximum within 5 %.
void TstQCmdRecSpeed::headLines()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    perSecondCore(core, 3, 10.0);
    core.axesConfig = 3;
    core.maxSpeeds[0] = 2;
    double v[8];

    // X 3, Y 4 at 10: X would run 6 against 2; the end speed becomes 10 / 3.
    QCmdRec rec(QCmdRec::CodeLine);
    rec.end = ZelXPoint(3, 4, 0);
    rec.startSpeeds[0] = rec.endSpeeds[0] = 10;
    double speed = 10;
    rec.fillSpeed_x(v, speed);
    ZEL_COMPARE_NEAR(speed, 10.0 / 3);
    ZEL_COMPARE_NEAR(rec.startSpeeds[0], 6.0);
    ZEL_COMPARE_NEAR(rec.endSpeeds[0], 2.0);
    ZEL_COMPARE_NEAR(v[1], 8.0 / 3);

    // A tool-tip length between 1e-9 and 1e-8: no motion; the speeds are cleared and the
    // speed argument kept.
    rec.end = ZelXPoint(5e-9, 0, 0);
    rec.startSpeeds[1] = rec.endSpeeds[1] = 3;
    speed = 10;
    {
        LogCapture capture;
        rec.fillLineSpeed_x5(v, speed);
        QCOMPARE(capture.count("####Absolutely no motion !!!; the line should be removed!"), 1);
    }
    QCOMPARE(speed, 10.0);
    compareSpeeds(firstEight(rec.startSpeeds), Values());
    compareSpeeds(firstEight(rec.endSpeeds), Values());

    // No tool-tip length at all: a pure A turn of 0.2 rad at path speed 1 runs A at 1.
    rec.end = ZelXPoint();
    rec.end.a = 0.2;
    rec.startSpeeds[0] = 1;
    rec.endSpeeds[0] = 0.5;
    speed = 1;
    rec.fillSpeed_x(v, speed);
    ZEL_COMPARE_NEAR(rec.startSpeeds[3], 1.0);
    ZEL_COMPARE_NEAR(rec.endSpeeds[3], 0.5);
    ZEL_COMPARE_NEAR(v[3], 0.5);
    ZEL_COMPARE_NEAR(speed, 0.5);

    // A nearly pure rotary move is planned on its length over all axes.
    rec.lengthMode = 64;
    rec.end = ZelXPoint();
    rec.end.a = 0.5;
    rec.startSpeeds[0] = rec.endSpeeds[0] = 1;
    speed = 1;
    LogCapture capture;
    rec.fillSpeed_x(v, speed);
    QCOMPARE(capture.count("fillLineSpeed_x5()  ::  CurrentProfile-0x40,  change Length"), 1);
    ZEL_COMPARE_NEAR(rec.endSpeeds[3], 1.0);
}

// The five-axis linear metric: every axis in proportion to the axis that takes longest at its
// maximum speed (x at 50 units/s, a at 2 pi rad/s in the fake).
void TstQCmdRecSpeed::fiveAxisLines()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[3] = 3;
    QCmdRec rec(QCmdRec::CodeLine);
    // x 10 takes 0.2 s, a 1 rad 0.16 s: x leads; a runs at a tenth of its speed.
    rec.end = ZelXPoint(10, -5, 0);
    rec.end.a = 1;
    rec.endSpeeds[0] = 30;
    double v[8] = {};
    double speed = 20;
    rec.fillLineSpeed_L5(v, speed);
    QCOMPARE(speed, 30.0);
    compareSpeeds(firstEight(rec.startSpeeds), {20, -10, 0, 2});
    compareSpeeds(firstEight(rec.endSpeeds), {30, -15, 0, 3});
    compareSpeeds(firstEight(v), {30, -15, 0, 3});

    // A record that does not move (travel under 1e-6 on every axis): everything cleared.
    rec.end = ZelXPoint(5e-7, 0, 0);
    rec.endSpeeds[0] = 30;
    rec.startSpeeds[4] = 8;
    for (double &e : v)
        e = 9;
    speed = 20;
    rec.fillLineSpeed_L5(v, speed);
    QCOMPARE(speed, 0.0);
    compareSpeeds(firstEight(rec.startSpeeds), Values());
    compareSpeeds(firstEight(rec.endSpeeds), Values());
    compareSpeeds(firstEight(v), Values());
}

// Tube machines (axes configuration 2): the tube length; a tube length under 1e-8 clears the
// speeds after the speed argument took the end speed.
void TstQCmdRecSpeed::tubeLines()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    perSecondCore(core, 3, 10.0);
    core.axesConfig = 2;
    core.variables[7450] = 20;
    double v[8];
    // X 3 and A 0.4 rad on a tube of radius 10: 5 long, X 3/5 and A 0.4/5 of the path speed.
    QCmdRec rec(QCmdRec::CodeLine);
    rec.end = ZelXPoint(3, 0, 0);
    rec.end.a = 0.4;
    rec.startSpeeds[0] = 5;
    rec.endSpeeds[0] = 10;
    double speed = 5;
    rec.fillSpeed_x(v, speed);
    ZEL_COMPARE_NEAR(speed, 10.0);
    ZEL_COMPARE_NEAR(rec.startSpeeds[0], 3.0);
    ZEL_COMPARE_NEAR(rec.endSpeeds[3], 0.8);

    rec.end = ZelXPoint(5e-9, 0, 0);
    rec.startSpeeds[0] = 4;
    rec.endSpeeds[0] = 2;
    speed = 4;
    LogCapture capture;
    rec.fillSpeed_x(v, speed);
    QCOMPARE(capture.count("####Absolutely no motion !!!; the line should be removed!"), 1);
    QCOMPARE(speed, 2.0);
    ZEL_COMPARE_NEAR(v[0], 2.0);
    compareSpeeds(firstEight(rec.endSpeeds), Values());
}

// A move without path length runs at the speed of the axis that takes longest.
void TstQCmdRecSpeed::zeroMove()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    perSecondCore(core, 3, 1.0);
    core.axisTypes[4] = 4;
    core.maxSpeeds[4] = 0.1;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.endSpeeds[0] = 0.5;
    double v[8];
    double speed = 1;
    // A 0.2 rad at 1 rad/s takes 0.2 s, B 0.1 rad at 0.1 rad/s 1 s: B leads.
    ZelXPoint d;
    d.a = 0.2;
    d.b = 0.1;
    rec.fillZeroMove(v, speed, d);
    ZEL_COMPARE_NEAR(rec.startSpeeds[3], 2.0);
    ZEL_COMPARE_NEAR(rec.startSpeeds[4], 1.0);
    ZEL_COMPARE_NEAR(v[3], 1.0);
    ZEL_COMPARE_NEAR(speed, 0.5);

    // Nothing travels: everything 0.
    speed = 1;
    rec.fillZeroMove(v, speed, ZelXPoint(1e-7, 0, 0));
    QCOMPARE(speed, 0.0);
    compareSpeeds(firstEight(v), Values());
    compareSpeeds(firstEight(rec.startSpeeds), Values());
}

void TstQCmdRecSpeed::checkArcSpeed_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("sweepDegrees");
    QTest::addColumn<double>("pathSpeed");
    QTest::addColumn<double>("accelerationX");
    QTest::addColumn<double>("arcFactor");
    QTest::addColumn<double>("expectedSpeed");
    QTest::addColumn<double>("expectedAcc");

    // Radius 0.5, 4 degrees at 10: T = 2 x 0.5 x 0.0698 / 20 = 0.0035 s and under 5 degrees, so
    // no limit although the Y change (0.70 over 0.0035 s) far exceeds 1.
    QTest::newRow("small quick arc") << 0.5 << 4.0 << 10.0 << 1.0 << 1.0 << 7.5 << 3.0;
    // Radius 10, 90 degrees at 100: 100^2 / 10 = 1000 needed against 250. The need falls with
    // the square of the speed: half of 100, 50^2 / 10 = 250.
    QTest::newRow("quarter arc") << 10.0 << 90.0 << 100.0 << 250.0 << 1.0 << 50.0 << 1000.0;
    // 2000 against 250: 100 / sqrt(8), and 35.36^2 / 10 x 2 = 250.
    QTest::newRow("quarter arc, arc factor 2")
        << 10.0 << 90.0 << 100.0 << 250.0 << 2.0 << 100 / std::sqrt(8.0) << 2000.0;
    // Radius 0.5 at 50 against 50: 5000 needed, sqrt(50 x 0.5) = 5. At 5 itself 5^2 / 0.5 = 50
    // is just what the axes allow, so a higher feed does not make the arc slower.
    QTest::newRow("R0.5 at F3000") << 0.5 << 180.0 << 50.0 << 50.0 << 1.0 << 5.0 << 5000.0;
    QTest::newRow("R0.5 at F300") << 0.5 << 180.0 << 5.0 << 50.0 << 1.0 << 5.0 << 50.0;
    QTest::newRow("quarter arc, no acceleration set")
        << 10.0 << 90.0 << 100.0 << 0.0 << 1.0 << 100.0 << 1000.0;
    QTest::newRow("not moving") << 10.0 << 90.0 << 0.0 << 250.0 << 1.0 << 7.5 << 3.0;
}

void TstQCmdRecSpeed::checkArcSpeed()
{
    QFETCH(double, radius);
    QFETCH(double, sweepDegrees);
    QFETCH(double, pathSpeed);
    QFETCH(double, accelerationX);
    QFETCH(double, arcFactor);
    QFETCH(double, expectedSpeed);
    QFETCH(double, expectedAcc);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.setAcceleration(0, accelerationX);
    core.setAcceleration(1, accelerationX);
    core.arcOverride = arcFactor;
    const double sweep = sweepDegrees * M_PI / 180;
    QCmdRec rec(QCmdRec::CodeArc);
    rec.start = ZelXPoint(radius, 0, 0);
    rec.end = ZelXPoint(radius * std::cos(sweep), radius * std::sin(sweep), 0);
    rec.axisMask = 0x3;
    rec.startSpeeds[0] = rec.endSpeeds[0] = pathSpeed;
    for (int dir : {1, -1}) {
        double speed = 7.5;
        double acc = 3.0;
        rec.CheckArcSpeed(dir, speed, acc);
        ZEL_COMPARE_NEAR(speed, expectedSpeed);
        ZEL_COMPARE_NEAR(acc, expectedAcc);
    }
}

void TstQCmdRecSpeed::distance2arc_data()
{
    QTest::addColumn<int>("arcDir");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("expected");

    // The quarter of radius 10 about the origin from (10, 0) counter-clockwise to (0, 10).
    QTest::newRow("outside, on the ray") << 1 << 20.0 << 20.0 << 18.284271247461902;
    QTest::newRow("inside, on the ray") << 1 << 3.0 << 4.0 << 5.0;
    QTest::newRow("beyond the start") << 1 << 10.0 << -5.0 << 5.0;
    QTest::newRow("beyond the end") << 1 << -6.0 << 10.0 << 6.0;
    // Clockwise from (10, 0) to (0, 10) is the long way round, through (10, -5)'s direction.
    QTest::newRow("clockwise, on the ray") << -1 << 10.0 << -5.0 << 1.180339887498949;
    QTest::newRow("clockwise, beyond its end") << -1 << 3.0 << 4.0 << std::hypot(3.0, 6.0);
}

void TstQCmdRecSpeed::distance2arc()
{
    QFETCH(int, arcDir);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, expected);
    QCmdRec rec(QCmdRec::CodeArc);
    rec.start = ZelXPoint(10, 0, 0);
    rec.end = ZelXPoint(0, 10, 0);
    rec.arcDir = arcDir;
    ZEL_COMPARE_NEAR(rec.distance2arc(x, y), expected);

    // A closed arc passes every direction.
    rec.end = rec.start;
    ZEL_COMPARE_NEAR(rec.distance2arc(x, y), std::fabs(std::hypot(x, y) - 10));
}

ZEL_TEST(TstQCmdRecSpeed)
#include "tst_qcmdrec_speed.moc"
