#include <core/qcmdrec.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The unit model of the core object and the feeds, rapids, accelerations and lengths of
// records, computed on the seam from the settings and the G-variables.
class TstZelCNCBaseMotion : public QObject
{
    Q_OBJECT

private slots:
    void convertSpeed_data();
    void convertSpeed();
    void convertSpeedBack_data();
    void convertSpeedBack();
    void convertAcceleration();
    void rapidAndMaximumSpeeds();
    void feedSpeedBase();
    void accelerations();
    void cmdAcceleration_data();
    void cmdAcceleration();
    void getFeedSpeed_data();
    void getFeedSpeed();
    void feedSpeedNR();
    void fillRapidSpeed_data();
    void fillRapidSpeed();
    void getCmdLength_data();
    void getCmdLength();
    void lineLengths();
    void max6Speed();
    void axesGotoPath();
    void zeroSettingsGiveNumbers();
    void convertAxis_data();
    void convertAxis();
    void rapidSpeed4F_data();
    void rapidSpeed4F();
    void simulationSpeeds_data();
    void simulationSpeeds();
    void speed2drive_data();
    void speed2drive();
    void surfaceSpeedAxes_data();
    void surfaceSpeedAxes();
    void sphericalCorrectionFeed();
    void feedSpeedNRWithoutMotion();
    void sphericalRapidWithoutStepAxis();
    void resetCurrentFeedrate();
};

namespace
{

constexpr int XMask = 0x1, YMask = 0x2, ZMask = 0x4, AMask = 0x8;

QCmdRec line(int code, const ZelXPoint &from, const ZelXPoint &to, int mask)
{
    QCmdRec r(code);
    r.start = from;
    r.end = to;
    r.axisMask = quint16(mask);
    return r;
}

ZelXPoint point(double x, double y, double z = 0, double a = 0)
{
    ZelXPoint p(x, y, z);
    p.a = a;
    return p;
}

// A quarter arc of radius 10 about the origin in XY, counter-clockwise from (10, 0) to (0, 10).
QCmdRec quarterArc()
{
    QCmdRec r(QCmdRec::CodeArc);
    r.start = point(10, 0);
    r.end = point(0, 10);
    r.arcDir = 1;
    r.axisMask = XMask | YMask;
    return r;
}

} // namespace

void TstZelCNCBaseMotion::convertSpeed_data()
{
    QTest::addColumn<int>("kind");        // 0 convertSpeed, 1 convertCmdSpeed, 2 the same under G95
    QTest::addColumn<int>("feedUnit");    // G-variable 7003
    QTest::addColumn<int>("rpm");         // G-variable 7004
    QTest::addColumn<int>("mapping");     // of axis 3
    QTest::addColumn<int>("angularUnit"); // 0 degrees, 2 grads, other radians
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("log");

    QTest::newRow("per minute") << 0 << 0 << 0 << 3 << 0 << 0 << 600.0 << 10.0 << QString();
    QTest::newRow("per second") << 0 << 1 << 0 << 3 << 0 << 0 << 600.0 << 600.0 << QString();
    QTest::newRow("per turn") << 0 << 2 << 0 << 3 << 0 << 0 << 600.0 << 600.0 << QString();
    QTest::newRow("unsupported unit") << 0 << 3 << 0 << 3 << 0 << 0 << 600.0 << 600.0
                                      << QStringLiteral("Error: Feed Rate Unit not supported: 3");
    QTest::newRow("programmed per turn is per minute")
        << 1 << 2 << 0 << 3 << 0 << 0 << 600.0 << 10.0 << QString();
    QTest::newRow("programmed per second")
        << 1 << 1 << 0 << 3 << 0 << 0 << 600.0 << 600.0 << QString();
    QTest::newRow("programmed under G95")
        << 2 << 1 << 0 << 3 << 0 << 0 << 600.0 << 10.0 << QString();
    // 10 x pi / 180 x 6: one revolution per minute is six degrees per second.
    QTest::newRow("rotary degrees in rpm")
        << 0 << 0 << 1 << 3 << 0 << 3 << 10.0 << 1.0471975511965976 << QString();
    QTest::newRow("rotary degrees") << 0 << 0 << 0 << 3 << 0 << 3 << 180.0 << M_PI << QString();
    QTest::newRow("rotary grads") << 0 << 0 << 0 << 3 << 2 << 3 << 200.0 << M_PI << QString();
    QTest::newRow("rotary radians") << 0 << 0 << 0 << 3 << 1 << 3 << 2.5 << 2.5 << QString();
    QTest::newRow("programmed rotary")
        << 1 << 0 << 0 << 10 << 0 << 3 << 90.0 << M_PI / 2 << QString();
    QTest::newRow("w is linear") << 0 << 0 << 0 << 3 << 0 << 8 << 600.0 << 10.0 << QString();
    QTest::newRow("unknown mapping") << 0 << 0 << 0 << 11 << 0 << 3 << 600.0 << 600.0
                                     << QStringLiteral("(5)Error:Unnown AxisMapping:Axis: 3");
    QTest::newRow("programmed unknown mapping")
        << 1 << 0 << 0 << 11 << 0 << 3 << 600.0 << 600.0
        << QStringLiteral("Error:ConvertSpeed:Unnown Axis: 3");
}

void TstZelCNCBaseMotion::convertSpeed()
{
    QFETCH(int, kind);
    QFETCH(int, feedUnit);
    QFETCH(int, rpm);
    QFETCH(int, mapping);
    QFETCH(int, angularUnit);
    QFETCH(int, axis);
    QFETCH(double, v);
    QFETCH(double, expected);
    QFETCH(QString, log);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.variables[7003] = feedUnit;
    core.variables[7004] = rpm;
    core.axisTypes[3] = mapping;
    core.angularUnit = angularUnit;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.state.feedPerRev = kind == 2;
    LogCapture capture;
    const double result =
        kind == 0 ? core.convertSpeed(axis, v) : core.convertCmdSpeed(&rec, axis, v);
    ZEL_COMPARE_NEAR(result, expected);
    if (log.isEmpty())
        QVERIFY(capture.lines().isEmpty());
    else
        QCOMPARE(capture.lines(), QStringList{log});
}

void TstZelCNCBaseMotion::convertSpeedBack_data()
{
    QTest::addColumn<int>("feedUnit");
    QTest::addColumn<bool>("perRevolution");
    QTest::addColumn<bool>("css");
    QTest::addColumn<double>("spindleSetting");
    QTest::addColumn<double>("g96Max");
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("expected");

    QTest::newRow("per minute") << 0 << false << false << 3000.0 << 0.0 << 0 << 10.0 << 600.0;
    QTest::newRow("per second") << 1 << false << false << 3000.0 << 0.0 << 0 << 10.0 << 10.0;
    // 10 mm/s x 60 / 500 rpm.
    QTest::newRow("per turn") << 1 << true << false << 500.0 << 0.0 << 0 << 10.0 << 1.2;
    // The same in the unit per spindle turn: 10 mm/s x 60 / 1000 rpm.
    QTest::newRow("per turn in units per turn")
        << 2 << true << false << 1000.0 << 0.0 << 0 << 10.0 << 0.6;
    QTest::newRow("per turn without a spindle speed")
        << 1 << true << false << 0.0 << 0.0 << 0 << 10.0 << 10.0;
    // S 100 at X 10: n = 1000 x 100 / (2 pi x 10) x 2 = 3183 rpm, held to the G96 maximum 2000:
    // 1 x 60 / 2000.
    QTest::newRow("constant surface speed")
        << 1 << true << true << 0.0 << 2000.0 << 0 << 1.0 << 0.03;
    QTest::newRow("constant surface speed without a maximum")
        << 1 << true << true << 0.0 << 0.0 << 0 << 1.0 << 1.0;
    // 10 x pi / 180 x 6 rad/s back to 10 rpm.
    QTest::newRow("rotary in rpm")
        << 0 << false << false << 0.0 << 0.0 << 3 << 1.0471975511965976 << 10.0;
}

void TstZelCNCBaseMotion::convertSpeedBack()
{
    QFETCH(int, feedUnit);
    QFETCH(bool, perRevolution);
    QFETCH(bool, css);
    QFETCH(double, spindleSetting);
    QFETCH(double, g96Max);
    QFETCH(int, axis);
    QFETCH(double, v);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[3] = 3;
    core.variables[7003] = feedUnit;
    core.variables[7004] = axis == 3 ? 1 : 0;
    core.spindleSetting = spindleSetting;
    core.g96Max = g96Max;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.state.feedPerRev = perRevolution;
    rec.state.cssMode = css;
    rec.state.spindleSpeed = 100;
    rec.start.x = 10;
    LogCapture capture;
    ZEL_COMPARE_NEAR(core.convertSpeedBack(&rec, axis, v), expected);
    QCOMPARE(capture.count("Convert-back-setting::s="), css ? 1 : 0);
}

void TstZelCNCBaseMotion::convertAcceleration()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[3] = 3;
    core.axisTypes[4] = 12;
    QCOMPARE(core.convertAcceleration(0, 180.0), 180.0);
    ZEL_COMPARE_NEAR(core.convertAcceleration(3, 180.0), M_PI);
    core.displayAngular = 1;
    QCOMPARE(core.convertAcceleration(3, 180.0), 180.0);
    LogCapture capture;
    QCOMPARE(core.convertAcceleration(4, 180.0), 180.0);
    QCOMPARE(capture.lines(), QStringList{"Error:Unknown AxisMapping: 4"});
}

void TstZelCNCBaseMotion::rapidAndMaximumSpeeds()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[5] = 5; // c rotary, degrees
    core.variables[7040] = 3000;
    // y without its own rapid speed takes the general one: 3000 / 60.
    ZEL_COMPARE_NEAR(core.rapidSpeed(1), 50.0);
    core.variables[7042] = 1200;
    ZEL_COMPARE_NEAR(core.rapidSpeed(1), 20.0);
    // The axis maximum caps the rapid speed: 3000 for y.
    core.variables[7042] = 6000;
    ZEL_COMPARE_NEAR(core.rapidSpeed(1), 50.0);
    QCOMPARE(core.rawRapidSpeed(1), 3000.0);

    // c without its own rapid speed: the largest of the rotary rapids G7044..G7046 (degrees per
    // second), else the general one.
    core.variables[7044] = 90;
    core.variables[7045] = 180;
    ZEL_COMPARE_NEAR(core.rapidSpeed(5), M_PI);
    core.variables[7044] = core.variables[7045] = 0;
    ZEL_COMPARE_NEAR(core.rapidSpeed(5), 3000 * M_PI / 180);

    // u has no maximum (0): its maximum speed is its rapid speed, here the general 3000 / 60.
    core.variables[7047] = 600;
    ZEL_COMPARE_NEAR(core.maxSpeed(6), core.rapidSpeed(6));
    ZEL_COMPARE_NEAR(core.maxSpeed(6), 50.0);
    // x: 3000 mm/min; an index of 8 or more reads axis 0.
    ZEL_COMPARE_NEAR(core.maxSpeed(0), 50.0);
    ZEL_COMPARE_NEAR(core.maxSpeed(9), 50.0);

    // Nothing set: the floor of 0.001, the cycles' base 0.
    FakeCoreBase empty;
    QCOMPARE(empty.rapidSpeed(2), 0.001);
    QCOMPARE(empty.rawRapidSpeed(2), 0.001);
    QCOMPARE(empty.rapidSpeedBase(2), 0.0);

    // A record with its own rapid feed on an axis it names: min(maximum, own).
    core.variables[7041] = 1200;
    QCmdRec rapid = line(QCmdRec::CodeRapid, point(0, 0), point(10, 0), XMask);
    rapid.state.rapidFeedSet = 1;
    rapid.state.rapidFeed = 600;
    ZEL_COMPARE_NEAR(core.getRapidSpeed(&rapid, 0), 10.0);
    ZEL_COMPARE_NEAR(core.getRapidSpeed(&rapid, 1), 50.0);
    rapid.state.rapidFeed = 0.0005;
    ZEL_COMPARE_NEAR(core.getRapidSpeed(&rapid, 0), 20.0);
}

void TstZelCNCBaseMotion::feedSpeedBase()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.variables[7030] = 900;
    // Nothing of its own: the general feed 900 (15 mm/s).
    QCOMPARE(core.feedSpeedBase(2), 900.0);
    ZEL_COMPARE_NEAR(core.feedSpeed(2), 15.0);
    core.variables[7031] = 600;
    core.variables[7033] = 300;
    QCOMPARE(core.feedSpeedBase(0), 600.0);
    QCOMPARE(core.feedSpeedBase(1), 600.0); // every mapping but z1 takes the x feed
    QCOMPARE(core.feedSpeedBase(2), 300.0);
    ZEL_COMPARE_NEAR(core.feedSpeed(2), 5.0);
    // Outside 0..7: axis 0.
    QCOMPARE(core.feedSpeedBase(-1), 600.0);

    core.axisTypes[1] = 12;
    core.variables[7032] = 450;
    {
        LogCapture capture;
        QCOMPARE(core.feedSpeedBase(1), 450.0);
        QCOMPARE(capture.lines(), QStringList{"(*1)Unknown axes mapping"});
    }
    core.axisTypes[1] = 1;

    // Simulation runs: the fast-simulation speed, its fallbacks, or the simulation feed.
    core.simulation = true;
    core.variables[7061] = 60;
    QCOMPARE(core.feedSpeedBase(2), 60.0);
    core.variables[7530] = 1;
    core.variables[7531] = 5000;
    QCOMPARE(core.feedSpeedBase(2), 5000.0);
    core.variables[7531] = 0;
    core.variables[7043] = 2400;
    QCOMPARE(core.feedSpeedBase(2), 2400.0);
    QCOMPARE(core.feedSpeedBase(0), 0.0); // G7041 and G7040 are 0
    core.variables[7040] = 3000;
    QCOMPARE(core.feedSpeedBase(0), 3000.0);
}

void TstZelCNCBaseMotion::accelerations()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.setAcceleration(0, 100);
    core.setAcceleration(8, 40);
    core.accelerations[4] = 70; // no set flag
    QCOMPARE(core.acceleration(12), 40.0);
    QCOMPARE(core.acceleration(-3), 100.0);
    QCOMPARE(core.acceleration(4), 100.0);
    QCOMPARE(core.acceleration(8), core.acceleration(12));
    core.accelerationFlags[4] = true;
    core.axisTypes[4] = 4;
    ZEL_COMPARE_NEAR(core.acceleration(4), 70 * M_PI / 180);

    // Rapid accelerations: x, y and z their own entry, else the x rapid entry, else the x axis
    // entry; the other axes their axis acceleration.
    core.accelerations[19] = 300;
    QCOMPARE(core.rapid_acceleration(1), 300.0);
    QCOMPARE(core.rapid_acceleration(2), 100.0);
    core.accelerations[18] = 200;
    QCOMPARE(core.rapid_acceleration(2), 200.0);
    QCOMPARE(core.rapid_acceleration(-5), 200.0);
    QCOMPARE(core.rapid_acceleration(4), core.acceleration(4));
    QCOMPARE(core.rapid_acceleration(11), core.acceleration(8));
}

void TstZelCNCBaseMotion::cmdAcceleration_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("a");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("kindA");
    QTest::addColumn<double>("stepsX"); // G-variable 5530
    QTest::addColumn<double>("expected");

    // x 100 mm/s^2, a 90 deg/s^2 = pi / 2 rad/s^2.
    QTest::newRow("A only") << 90 << 0.0 << 1.0 << AMask << 0 << 100.0 << M_PI / 2;
    QTest::newRow("A only, constant surface speed")
        << 90 << 0.0 << 1.0 << AMask << 1 << 100.0 << 100.0;
    QTest::newRow("X leads") << 90 << 10.0 << 0.1 << (XMask | AMask) << 0 << 100.0 << 100.0;
    // T1 = 10 / 100 = 0.1, T2 = 2 / (pi / 2) = 4 / pi: 100 x sqrt(0.1 pi / 4).
    QTest::newRow("a slower rotary scales X")
        << 90 << 10.0 << 2.0 << (XMask | AMask) << 0 << 100.0 << 28.024956081989643;
    // 10 mm at 0.1 steps per mm is 1 step: the linear travel does not count.
    QTest::newRow("X below two steps")
        << 90 << 10.0 << 2.0 << (XMask | AMask) << 0 << 0.1 << M_PI / 2;
    QTest::newRow("axes outside the mask") << 90 << 10.0 << 2.0 << 0 << 0 << 100.0 << 100.0;
    QTest::newRow("not a line") << 89 << 0.0 << 1.0 << AMask << 0 << 100.0 << 100.0;
}

void TstZelCNCBaseMotion::cmdAcceleration()
{
    QFETCH(int, code);
    QFETCH(double, x);
    QFETCH(double, a);
    QFETCH(int, mask);
    QFETCH(int, kindA);
    QFETCH(double, stepsX);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[3] = 3;
    core.kinematics[3] = kindA;
    core.setAcceleration(0, 100);
    core.setAcceleration(3, 90);
    core.variables[5530] = stepsX;
    QCmdRec rec = line(code, point(0, 0), point(x, 0, 0, a), mask);
    ZEL_COMPARE_NEAR(core.cmdAcceleration(&rec), expected);
    QCOMPARE(core.cmdAcceleration(nullptr), 100.0);
}

void TstZelCNCBaseMotion::getFeedSpeed_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("feed"); // programmed F, 0 for none
    QTest::addColumn<int>("processCode");
    QTest::addColumn<int>("feedVariable");
    QTest::addColumn<int>("machine");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QVector<double>>("gvars"); // pairs of number and value
    QTest::addColumn<double>("expected");

    const QVector<double> none;
    // F 600 mm/min is 10 mm/s; the default feed G7031 300 is 5 mm/s.
    QTest::newRow("programmed") << 90 << 600.0 << 0 << 0 << 0 << 0.0 << none << 10.0;
    QTest::newRow("own process speed") << 90 << 600.0 << 9 << 0 << 0 << 0.0 << none << 12.5;
    QTest::newRow("own marking speed") << 90 << 0.0 << 2045 << 0 << 0 << 0.0 << none << 12.5;
    QTest::newRow("F from the process speed variable")
        << 90 << 600.0 << 0 << 7605 << 0 << 0.0 << QVector<double>{7605, 1200} << 20.0;
    QTest::newRow("process speed instead of F")
        << 90 << 600.0 << 0 << 0 << 0 << 0.0 << QVector<double>{7696, 1, 7605, 1200} << 20.0;
    QTest::newRow("process speed too small")
        << 90 << 600.0 << 0 << 0 << 0 << 0.0 << QVector<double>{7696, 1, 7605, 0.05} << 10.0;
    QTest::newRow("no F on a mill") << 90 << 0.0 << 0 << 0 << 0 << 0.0 << none << 5.0;
    QTest::newRow("no F on a cutting table")
        << 90 << 0.0 << 0 << 0 << 2 << 0.0 << QVector<double>{7605, 900} << 15.0;
    QTest::newRow("no F and no process speed") << 90 << 0.0 << 0 << 0 << 2 << 0.0 << none << 5.0;
    // Arc slow-down: G7606 120 mm/min is 2 mm/s.
    QTest::newRow("every arc slow") << 91 << 600.0 << 0 << 0 << 0 << 10.0
                                    << QVector<double>{9790, 1, 7607, 1, 7606, 120} << 2.0;
    QTest::newRow("slow arcs off")
        << 91 << 600.0 << 0 << 0 << 0 << 10.0 << QVector<double>{7607, 1, 7606, 120} << 10.0;
    QTest::newRow("arc at a percentage")
        << 91 << 600.0 << 0 << 0 << 0 << 10.0 << QVector<double>{9790, 1, 7607, 1, 7609, 50} << 5.0;
    QTest::newRow("arc at the smaller of percentage and slow speed")
        << 91 << 600.0 << 0 << 0 << 0 << 10.0
        << QVector<double>{9790, 1, 7607, 1, 7609, 50, 7606, 120} << 2.0;
    QTest::newRow("small arc") << 91 << 600.0 << 0 << 0 << 0 << 2.0
                               << QVector<double>{9790, 1, 9791, 5, 7606, 120} << 2.0;
    QTest::newRow("arc above the small diameter")
        << 91 << 600.0 << 0 << 0 << 0 << 5.0 << QVector<double>{9790, 1, 9791, 5, 7606, 120}
        << 10.0;
    // Diameter 4 below 10: slow 600 mm/min is 10 mm/s, a quarter of F 1200 (20 mm/s) is 5.
    QTest::newRow("small arc at the smaller percentage")
        << 91 << 1200.0 << 0 << 0 << 0 << 2.0
        << QVector<double>{9790, 1, 9791, 10, 7606, 600, 7609, 25} << 5.0;
    QTest::newRow("small arc without a percentage")
        << 91 << 1200.0 << 0 << 0 << 0 << 2.0 << QVector<double>{9790, 1, 9791, 10, 7606, 600}
        << 10.0;
    QTest::newRow("arc without F slows from 0")
        << 91 << 0.0 << 0 << 0 << 0 << 2.0 << QVector<double>{9790, 1, 9791, 5, 7609, 50} << 5.0;
    QTest::newRow("simulation feed")
        << 90 << 600.0 << 0 << 0 << 0 << 0.0 << QVector<double>{-1, 1, 7061, 60} << 1.0;
    QTest::newRow("simulation at the fast speed")
        << 90 << 600.0 << 0 << 0 << 0 << 0.0 << QVector<double>{-1, 1, 7530, 1, 7041, 1800} << 30.0;
    QTest::newRow("simulation of F")
        << 90 << 600.0 << 0 << 0 << 0 << 0.0 << QVector<double>{-1, 1} << 10.0;
    QTest::newRow("simulation of an inch program")
        << 90 << 600.0 << 0 << 0 << 0 << 0.0 << QVector<double>{-1, 1, -2, 1} << 254.0;
}

void TstZelCNCBaseMotion::getFeedSpeed()
{
    QFETCH(int, code);
    QFETCH(double, feed);
    QFETCH(int, processCode);
    QFETCH(int, feedVariable);
    QFETCH(int, machine);
    QFETCH(double, radius);
    QFETCH(QVector<double>, gvars);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.variables[7031] = 300;
    core.variables[7040] = 3000;
    core.machine = machine;
    core.feedVariable = feedVariable;
    QCmdRec rec(code);
    rec.start = point(radius, 0);
    rec.end = point(0, radius);
    rec.axisMask = XMask | YMask;
    rec.state.setFeedSpeed(feed);
    rec.state.processCode = quint16(processCode);
    rec.state.processSpeed = 12.5;
    // -1: a simulation run, -2: the record's units are inches.
    for (int i = 0; i + 1 < gvars.size(); i += 2) {
        if (gvars[i] == -1)
            core.simulation = true;
        else if (gvars[i] == -2)
            rec.state.units = 1;
        else
            core.variables[int(gvars[i])] = gvars[i + 1];
    }
    ZEL_COMPARE_NEAR(core.getFeedSpeed(&rec, 0), expected);
    ZEL_COMPARE_NEAR(core.getFeedSpeed(nullptr, 0), core.feedSpeed(0));
}

void TstZelCNCBaseMotion::feedSpeedNR()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[3] = 3;
    core.variables[7031] = 300;
    QCmdRec rec = line(90, point(0, 0), point(3, -4), XMask | YMask);
    rec.state.setFeedSpeed(600);

    // The default model of the plain machine: the travel of each axis, the dominant linear
    // axis' feed, no acceleration factor.
    double ratio = 0.5;
    ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&rec, ratio), 10.0);
    QCOMPARE(ratio, 1.0);
    QCOMPARE(rec.axisTravel[0], 3.0f);
    QCOMPARE(rec.axisTravel[1], 4.0f);
    QCOMPARE(rec.axisTravel[2], 0.0f);
    ZEL_COMPARE_NEAR(core.getFeedSpeedNR(nullptr, ratio), 5.0);

    // Constant surface speed: A turning 0.5 rad at the radius 10 about X moves the tool tip
    // 10 x 0.5 x cos 0 along y and 10 x 0.5 x sin 0 along z.
    core.kinematics[3] = 1;
    QCmdRec turn = line(90, point(0, 10, 0, 0), point(0, 10, 0, 0.5), AMask);
    turn.state.setFeedSpeed(600);
    ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&turn, ratio), 10.0);
    QCOMPARE(turn.axisTravel[1], 5.0f);
    QCOMPARE(turn.axisTravel[3], 0.5f);

    // Spherical correction with X 10 and A 0.5 rad at F 600 (x 10 mm/s, a 600 deg/s = 10 pi / 3
    // rad/s): the feed stays 10 (x maximum 50 mm/s), and the acceleration ratio is
    // (10 / 100) / ((10 pi / 3) / (pi / 2)) = 0.1 / (20 / 3) = 0.015.
    core.kinematics[3] = 2;
    core.setAcceleration(0, 100);
    core.setAcceleration(3, 90);
    QCmdRec head = line(90, point(0, 0), point(10, 0, 0, 0.5), XMask | AMask);
    head.state.setFeedSpeed(600);
    ratio = 1.0;
    ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&head, ratio), 10.0);
    ZEL_COMPARE_NEAR(ratio, 0.015);

    // Nothing moves.
    QCmdRec still = line(90, point(1, 1), point(1, 1), XMask);
    still.state.setFeedSpeed(600);
    LogCapture capture;
    ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&still, ratio), 10.0);
    QCOMPARE(capture.count("::getFeedSpeed: Error: No Motion !!??"), 1);
}

void TstZelCNCBaseMotion::fillRapidSpeed_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("rapidX"); // units per second (G7003 = 1)
    QTest::addColumn<double>("rapidY");
    QTest::addColumn<double>("expectedX");
    QTest::addColumn<double>("expectedY");

    // Y takes 80 / 20 = 4 s; X is slowed to 100 / 4.
    QTest::newRow("X waits for Y") << 100.0 << 80.0 << 100.0 << 20.0 << 25.0 << 20.0;
    // X takes the longest already: 2 s against 0.2 s.
    QTest::newRow("X leads") << 100.0 << 10.0 << 50.0 << 50.0 << 50.0 << 50.0;
    QTest::newRow("no travel") << 0.0 << 0.0 << 50.0 << 20.0 << 50.0 << 20.0;
}

void TstZelCNCBaseMotion::fillRapidSpeed()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, rapidX);
    QFETCH(double, rapidY);
    QFETCH(double, expectedX);
    QFETCH(double, expectedY);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.variables[7003] = 1;
    core.variables[7041] = rapidX;
    core.variables[7042] = rapidY;
    core.setAcceleration(0, 1000);
    QCmdRec rec = line(89, point(0, 0), point(x, y), XMask | YMask);
    ZelXPoint speeds;
    QCOMPARE(core.fillRapidSpeed(&rec, speeds), 1.0);
    ZEL_COMPARE_NEAR(speeds.x, expectedX);
    ZEL_COMPARE_NEAR(speeds.y, expectedY);
    ZelXPoint untouched(7, 7, 7);
    QCOMPARE(core.fillRapidSpeed(nullptr, untouched), 1.0);
    QCOMPARE(untouched, ZelXPoint(7, 7, 7));
}

void TstZelCNCBaseMotion::getCmdLength_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("dz");
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("expected");

    QTest::newRow("line (3, 4)") << 90 << 0.0 << 1 << 5.0;
    QTest::newRow("line backward") << 90 << 0.0 << -1 << 5.0;
    QTest::newRow("quarter arc") << 91 << 0.0 << 1 << 5 * M_PI;
    QTest::newRow("quarter arc backward") << 91 << 0.0 << -1 << 5 * M_PI;
    QTest::newRow("quarter helix") << 91 << 3.0 << 1 << std::hypot(5 * M_PI, 3.0);
    QTest::newRow("technology") << 200 << 0.0 << 1 << 0.0;
    QTest::newRow("rapid") << 89 << 0.0 << 1 << 0.0;
}

void TstZelCNCBaseMotion::getCmdLength()
{
    QFETCH(int, code);
    QFETCH(double, dz);
    QFETCH(int, direction);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    QCmdRec rec = code == 91 ? quarterArc() : line(code, point(0, 0), point(3, 4), XMask | YMask);
    rec.end.z = dz;
    rec.code = code;
    ZEL_COMPARE_NEAR(core.getCmdLength(&rec, direction), expected);
    QCOMPARE(core.getCmdLength(nullptr, 1), 0.0);
}

void TstZelCNCBaseMotion::lineLengths()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    QCmdRec rec = line(90, point(0, 0), point(0, 0), AMask);

    // A "rotational" axis turned 7 rad counts 7 - 2 pi and keeps the folded value.
    core.axisTypes[3] = 10;
    ZelXPoint delta = point(0, 0, 0, 7);
    ZEL_COMPARE_NEAR(core.getLineLength(delta, &rec), 0.7168146928204138);
    ZEL_COMPARE_NEAR(delta.a, 0.7168146928204138);

    // Axes the line does not name count 0.
    rec.axisMask = XMask;
    delta = point(3, 4);
    ZEL_COMPARE_NEAR(core.getLineLength(delta, &rec), 3.0);
    ZEL_COMPARE_NEAR(core.getLineLength(delta, nullptr), 5.0);

    // a1 moves no tool tip, unless it turns it at the mean radius (constant surface speed):
    // 0.5 rad at radius 10 about X is 5.
    core.axisTypes[3] = 3;
    rec = line(90, point(0, 10, 0, 0), point(0, 10, 0, 0.5), AMask | XMask);
    delta = point(3, 0, 0, 0.5);
    ZEL_COMPARE_NEAR(core.getLineLength(delta, &rec), 3.0);
    core.kinematics[3] = 1;
    delta = point(0, 0, 0, 0.5);
    ZEL_COMPARE_NEAR(core.getLineLength(delta, &rec), 5.0);
    ZEL_COMPARE_NEAR(core.getLineLengthXYZ(delta, &rec), 5.0);
    core.kinematics[3] = 0;

    // Below 1e-6 the rotary length stands in: here a1 of kind 0 is all the move.
    delta = point(0, 0, 0, 0.5);
    ZEL_COMPARE_NEAR(core.getLineLength(delta, &rec), 0.5);

    // The straight length: rotary axes count only while no linear axis moves.
    core.axisTypes[3] = 10;
    delta = point(3, 4, 0, 1);
    ZEL_COMPARE_NEAR(core.getLineLengthXYZ(delta, &rec), 5.0);
    delta = point(0, 0, 0, 1);
    ZEL_COMPARE_NEAR(core.getLineLengthXYZ(delta, &rec), 1.0);
    delta = point(0, 0, 0, 1e-7);
    QCOMPARE(core.getLineLengthXYZ(delta, &rec), 0.0);

    delta = ZelXPoint();
    delta.a = 3;
    delta.b = 4;
    ZEL_COMPARE_NEAR(core.getLineLengthABC(delta), 5.0);
    delta.x = 100; // linear axes are no part of it
    ZEL_COMPARE_NEAR(core.getLineLengthABC(delta), 5.0);
    delta.a = delta.b = 1e-7;
    QCOMPARE(core.getLineLengthABC(delta), 0.0);
}

void TstZelCNCBaseMotion::max6Speed()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[3] = 3;
    // Joint travel sqrt(9 + 16 + 144) = 13 over the tool-tip (x-y-z) length 5: 10 x 13 / 5,
    // below the x maximum 3000 / 60.
    QCmdRec rec = line(90, point(0, 0), point(3, 4, 0, 12), XMask | YMask | AMask);
    ZEL_COMPARE_NEAR(core.max6Speed(&rec, 10), 26.0);
    ZEL_COMPARE_NEAR(core.max6Speed(&rec, 30), 50.0);
    // No tool-tip travel: the x maximum.
    rec.end = point(0, 0, 0, 12);
    ZEL_COMPARE_NEAR(core.max6Speed(&rec, 10), 50.0);
}

void TstZelCNCBaseMotion::axesGotoPath()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.gotoPath = ZMask | YMask;
    QCmdRec rec = line(90, point(0, 0), point(1, 1), XMask | YMask);
    QCOMPARE(core.getAxesGotoPath(nullptr), ZMask | YMask);
    QCOMPARE(core.getAxesGotoPath(&rec), ZMask | YMask);
    core.machineAxes = ZMask;
    QCOMPARE(core.getAxesGotoPath(&rec), YMask);
    rec.state.machineCoords = 1;
    QCOMPARE(core.getAxesGotoPath(&rec), 0);
    // Edge start: x and y join, a and b too on a 3D cutting table.
    core.variables[7520] = 1;
    QCOMPARE(core.getAxesGotoPath(&rec), XMask | YMask | ZMask);
    core.machine = 3;
    QCOMPARE(core.getAxesGotoPath(&rec), 0x1f);
}

// A core object with no speed, acceleration or step setting at all still gives numbers for
// every kind of record: nothing divides by a zero setting.
void TstZelCNCBaseMotion::zeroSettingsGiveNumbers()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[3] = 3;
    core.axisTypes[4] = 7;
    for (double &max : core.maxSpeeds)
        max = 0.0;
    QVector<QCmdRec> records;
    records << line(89, point(0, 0), point(5, 5, 1, 2), 0x1f)
            << line(90, point(0, 0), point(5, 5, 1, 2), 0x1f)
            << line(90, point(1, 1), point(1, 1), 0x1f) << quarterArc();
    for (int kind : {0, 2}) {
        core.kinematics[3] = kind;
        for (int config : {0, 1, 2, 3, 4}) {
            core.axesConfig = config;
            for (QCmdRec &rec : records) {
                double ratio = 1.0;
                ZelXPoint speeds;
                ZelXPoint delta = rec.end;
                const double values[] = {core.getFeedSpeedNR(&rec, ratio),
                                         ratio,
                                         core.fillRapidSpeed(&rec, speeds),
                                         speeds.x,
                                         speeds.a,
                                         core.cmdAcceleration(&rec),
                                         core.getCmdLength(&rec, 1),
                                         core.getCmdLength(&rec, -1),
                                         core.getLineLength(delta, &rec),
                                         core.max6Speed(&rec, 10),
                                         core.getRapidSpeed(&rec, 3),
                                         core.maxSpeed(4)};
                for (double v : values)
                    QVERIFY2(
                        std::isfinite(v),
                        qPrintable(QStringLiteral("config %1 code %2").arg(config).arg(rec.code)));
            }
        }
    }
}

void TstZelCNCBaseMotion::convertAxis_data()
{
    QTest::addColumn<int>("mapping");     // of axis 3
    QTest::addColumn<int>("angularUnit"); // 0 degrees, 2 grads, other radians
    QTest::addColumn<double>("expected"); // of 90
    QTest::addColumn<QString>("log");

    QTest::newRow("degrees") << 3 << 0 << 1.5707963267948966 << QString();
    QTest::newRow("grads") << 3 << 2 << 1.413716694115407 << QString();
    QTest::newRow("radians") << 3 << 1 << 90.0 << QString();
    QTest::newRow("rotational in degrees") << 10 << 0 << 1.5707963267948966 << QString();
    QTest::newRow("linear") << 9 << 0 << 90.0 << QString();
    QTest::newRow("unknown mapping")
        << 11 << 0 << 90.0 << QStringLiteral("convertAxis:Error:Unnown AxisMapping:Axis: 3");
}

// A coordinate and a point in the angular unit of the settings to radians.
void TstZelCNCBaseMotion::convertAxis()
{
    QFETCH(int, mapping);
    QFETCH(int, angularUnit);
    QFETCH(double, expected);
    QFETCH(QString, log);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[3] = mapping;
    core.axisTypes[4] = 4; // b1: rotary
    core.angularUnit = angularUnit;
    LogCapture capture;
    ZEL_COMPARE_NEAR(core.convertAxis(3, 90), expected);
    ZEL_COMPARE_NEAR(core.convertAxis(0, 90), 90.0);
    if (log.isEmpty())
        QVERIFY(capture.lines().isEmpty());
    else
        QCOMPARE(capture.lines(), QStringList{log});

    // In place: the linear axes and w keep their values; an unknown mapping is not rotary.
    ZelXPoint p(90, 90, 90);
    p.a = p.b = p.w = 90;
    core.convertDegree2Radians(&p);
    ZEL_COMPARE_NEAR(p.a, mapping == 11 ? 90.0 : expected);
    ZEL_COMPARE_NEAR(p.b, core.convertAxis(4, 90));
    QCOMPARE(p.x, 90.0);
    QCOMPARE(p.z, 90.0);
    QCOMPARE(p.w, 90.0);
    core.convertDegree2Radians(nullptr);
}

void TstZelCNCBaseMotion::rapidSpeed4F_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QVector<double>>("gvars"); // pairs of number and value
    QTest::addColumn<double>("expected");

    // G7040 3000 unless a row sets it.
    QTest::newRow("own rapid") << 2 << QVector<double>{7043, 150} << 150.0;
    QTest::newRow("z takes the largest of z, a and b")
        << 2 << QVector<double>{7044, 200, 7045, 300, 7046, 999} << 300.0;
    QTest::newRow("c takes the largest of z, a and b")
        << 5 << QVector<double>{7043, 100, 7044, 200, 7046, 0} << 200.0;
    QTest::newRow("c rapid alone is not among them")
        << 2 << QVector<double>{7046, 999} << 3000.0;
    QTest::newRow("y takes the general rapid") << 1 << QVector<double>{7044, 500} << 3000.0;
    QTest::newRow("axis outside 0..7") << 9 << QVector<double>{7041, 100} << 3000.0;
    QTest::newRow("nothing set") << 2 << QVector<double>{7040, 0} << 0.001;
}

// The rapids of the generated macros stay in the profile unit (per minute here).
void TstZelCNCBaseMotion::rapidSpeed4F()
{
    QFETCH(int, axis);
    QFETCH(QVector<double>, gvars);
    QFETCH(double, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.variables[7040] = 3000;
    for (int i = 0; i + 1 < gvars.size(); i += 2)
        core.variables[int(gvars[i])] = gvars[i + 1];
    ZEL_COMPARE_NEAR(core.rapidSpeed4F(axis), expected);
}

void TstZelCNCBaseMotion::simulationSpeeds_data()
{
    QTest::addColumn<int>("runFlags");
    QTest::addColumn<double>("fastSwitch"); // G7530
    QTest::addColumn<double>("fastSpeed");  // G7531
    QTest::addColumn<double>("simFeed");    // G7061
    QTest::addColumn<double>("feed");       // feedSpeed(0), mm/s
    QTest::addColumn<double>("rawFeed");    // rawFeedSpeed(), mm/min
    QTest::addColumn<double>("recordFeed"); // getFeedSpeed of a line at F 600, mm/s

    // Default feed G7031 300, rapids G7040 3000 and G7041 1800 (30 mm/s).
    QTest::newRow("no simulation run") << 1 << 1.0 << 0.0 << 3000.0 << 5.0 << 300.0 << 10.0;
    QTest::newRow("fast without a speed: the rapids")
        << 2 << 1.0 << 0.0 << 0.0 << 30.0 << 3000.0 << 30.0;
    QTest::newRow("fast at its speed") << 2 << 1.0 << 900.0 << 0.0 << 15.0 << 900.0 << 30.0;
    QTest::newRow("simulation feed") << 2 << 0.0 << 0.0 << 3000.0 << 50.0 << 3000.0 << 50.0;
    QTest::newRow("simulation feed over the fast switch")
        << 2 << 1.0 << 900.0 << 3000.0 << 15.0 << 900.0 << 50.0;
    QTest::newRow("simulation of F") << 2 << 0.0 << 0.0 << 0.0 << 5.0 << 300.0 << 10.0;
}

// A simulation run (bit 1 of the run flags) replaces the feeds.
void TstZelCNCBaseMotion::simulationSpeeds()
{
    QFETCH(int, runFlags);
    QFETCH(double, fastSwitch);
    QFETCH(double, fastSpeed);
    QFETCH(double, simFeed);
    QFETCH(double, feed);
    QFETCH(double, rawFeed);
    QFETCH(double, recordFeed);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.feedFlags = runFlags;
    core.variables[7031] = 300;
    core.variables[7040] = 3000;
    core.variables[7041] = 1800;
    core.variables[7530] = fastSwitch;
    core.variables[7531] = fastSpeed;
    core.variables[7061] = simFeed;
    QCOMPARE(core.simulationRun(), (runFlags & 2) != 0);
    ZEL_COMPARE_NEAR(core.feedSpeed(0), feed);
    ZEL_COMPARE_NEAR(core.rawFeedSpeed(), rawFeed);
    QCmdRec rec = line(90, point(0, 0), point(10, 0), XMask);
    rec.state.setFeedSpeed(600);
    ZEL_COMPARE_NEAR(core.getFeedSpeed(&rec, 0), recordFeed);
    // An inch record runs 25.4 times as fast in a simulation only.
    rec.state.units = 1;
    ZEL_COMPARE_NEAR(core.getFeedSpeed(&rec, 0), recordFeed * (runFlags & 2 ? 25.4 : 1.0));
}

void TstZelCNCBaseMotion::speed2drive_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("acceleration"); // entry 0, set
    QTest::addColumn<bool>("overspeed2x");
    QTest::addColumn<int>("expected");

    // Rapid 3000 mm/min = 50 mm/s, cycle 0.0001 s: 0.5 x 50 / (1000 x 0.0001) = 250.
    QTest::newRow("half the rapid") << 0.5 << 1000.0 << false << 250;
    QTest::newRow("doubled cycle") << 0.5 << 1000.0 << true << 125;
    QTest::newRow("backward") << -0.5 << 1000.0 << false << -250;
    QTest::newRow("rounded half away from zero") << 0.0101 << 1000.0 << false << 5;
    QTest::newRow("tiny acceleration saturates") << 1.0 << 1e-9 << false << 32767;
    QTest::newRow("tiny acceleration backward") << -1.0 << 1e-9 << false << -32767;
    QTest::newRow("no acceleration") << 1.0 << 0.0 << false << 0;
}

void TstZelCNCBaseMotion::speed2drive()
{
    QFETCH(double, fraction);
    QFETCH(double, acceleration);
    QFETCH(bool, overspeed2x);
    QFETCH(int, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.variables[7041] = 3000;
    core.cycleTime = 0.0001;
    core.overspeed = overspeed2x;
    core.setAcceleration(0, acceleration);
    QCOMPARE(core.speed2drive(fraction, 0), expected);
}

void TstZelCNCBaseMotion::surfaceSpeedAxes_data()
{
    QTest::addColumn<int>("axis"); // mapped a1, b1 or c1 by its index
    QTest::addColumn<QVector<double>>("at"); // x, y, z
    QTest::addColumn<int>("first"); // the linear axes of the rotation's plane
    QTest::addColumn<int>("second");

    const QVector<double> y10{0, 10, 0}, x10{10, 0, 0};
    QTest::newRow("a1 about x") << 3 << y10 << 1 << 2;
    QTest::newRow("b1 about y") << 4 << x10 << 0 << 2;
    QTest::newRow("c1 about z") << 5 << x10 << 0 << 1;
}

// Axes configuration 1: a rotary axis of constant surface speed at 10 from its axis, turned
// 0.5 rad from 30 degrees, moves the tool tip 0.5 x 10 x cos 30 and 0.5 x 10 x sin 30 along the
// linear axes of its plane.
void TstZelCNCBaseMotion::surfaceSpeedAxes()
{
    QFETCH(int, axis);
    QFETCH(QVector<double>, at);
    QFETCH(int, first);
    QFETCH(int, second);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axesConfig = 1;
    for (int i = 3; i < 6; ++i)
        core.axisTypes[i] = i;
    core.kinematics[axis] = 1;
    const ZelXPoint from(at[0], at[1], at[2]);
    QCmdRec rec = line(90, from, from, 1 << axis);
    rec.start.set(axis, M_PI / 6);
    rec.end.set(axis, M_PI / 6 + 0.5);
    rec.state.setFeedSpeed(600);
    double ratio = 0.5;
    const double feed = core.getFeedSpeedNR(&rec, ratio);
    QCOMPARE(ratio, 1.0);
    QVERIFY(std::fabs(rec.axisTravel[first] - 4.330127018922194) < 1e-5);
    QVERIFY(std::fabs(rec.axisTravel[second] - 2.5) < 1e-5);
    QVERIFY(std::fabs(rec.axisTravel[axis] - 0.5) < 1e-6);
    // The dominant linear axis is the first one of the plane: F 600 is 10 mm/s.
    ZEL_COMPARE_NEAR(feed, 10.0);
}

// Spherical correction on b (axis configuration 1): X 10 while B turns from 0 to 0.1 rad with a
// shoulder of 100 moves the tool tip 100 x sin 0.1 further along x. At F 3000 (50 mm/s, the x
// maximum) the tip path 10 + 9.983 limits the feed to 50 x 10 / 19.983 and the ratio to
// 10 / 19.983.
void TstZelCNCBaseMotion::sphericalCorrectionFeed()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axesConfig = 1;
    core.axisTypes[4] = 4;
    core.kinematics[4] = 2;
    core.shoulder = 100;
    core.setAcceleration(0, 100);
    core.setAcceleration(4, 1e6); // b follows at once: the ratio is the path's
    QCmdRec rec = line(90, point(0, 0), point(10, 0), XMask | 0x10);
    rec.end.b = 0.1;
    rec.state.setFeedSpeed(3000);
    const double tip = 10 + 100 * std::sin(0.1);
    double ratio = 1.0;
    ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&rec, ratio), 50 * 10 / tip);
    ZEL_COMPARE_NEAR(ratio, 10 / tip);

    // Where b lags behind, the ratio is its acceleration's share and stays within 0..1.
    core.setAcceleration(4, 90);
    core.getFeedSpeedNR(&rec, ratio);
    QVERIFY2(ratio > 0.0 && ratio < 1.0, qPrintable(QString::number(ratio)));
}

// A record that moves nothing: without spherical correction it takes the feed of its largest
// axis silently; with it, the fall-back is logged.
void TstZelCNCBaseMotion::feedSpeedNRWithoutMotion()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axesConfig = 1;
    core.axisTypes[3] = 3;
    core.variables[7031] = 300;
    // Only a turns: no linear axis leads, so axis a's feed (F 600 as 600 deg/s) applies.
    QCmdRec turn = line(90, point(0, 0), point(0, 0, 0, 1), AMask);
    turn.state.setFeedSpeed(600);
    double ratio = 1.0;
    {
        LogCapture capture;
        ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&turn, ratio), core.getFeedSpeed(&turn, 3));
        ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&turn, ratio), 600 * M_PI / 180);
        QVERIFY(capture.lines().isEmpty());
    }
    QCmdRec still = line(90, point(1, 1), point(1, 1), XMask);
    {
        LogCapture capture;
        ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&still, ratio), core.getFeedSpeed(&still, 0));
        QVERIFY(capture.lines().isEmpty());
    }
    core.kinematics[3] = 2;
    LogCapture capture;
    // No F: the default feed 300 mm/min.
    ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&still, ratio), 5.0);
    QCOMPARE(capture.lines(), QStringList{"::getFeedSpeed: Error: No Motion !!??"});
}

// Spherical correction weighs the axis of the most steps; when no moving axis has steps, the
// rapids stay at the axes' own speeds.
void TstZelCNCBaseMotion::sphericalRapidWithoutStepAxis()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axisTypes[3] = 3;
    core.kinematics[3] = 2;
    core.shoulder = 100;
    core.variables[7003] = 1;
    core.variables[7041] = 100;
    core.variables[7042] = 20;
    core.setAcceleration(0, 1000);
    QCmdRec rec = line(89, point(0, 0), point(100, 80, 0, 0.5), XMask | YMask | AMask);
    ZelXPoint speeds;
    QCOMPARE(core.fillRapidSpeed(&rec, speeds), 1.0);
    ZEL_COMPARE_NEAR(speeds.x, 100.0);
    ZEL_COMPARE_NEAR(speeds.y, 20.0);
    ZEL_COMPARE_NEAR(speeds.a, core.rapidSpeed(3));
}

void TstZelCNCBaseMotion::resetCurrentFeedrate()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.setProgramFeedState(true);
    core.variables[7440] = 1200;
    core.resetCurrentFeedrate();
    QVERIFY(!core.programFeedState());
    QCOMPARE(core.getFVariable(7440), 0.0);
    // A plain store: no side effects of the variable.
    QVERIFY(core.setGVariableCalls.isEmpty());
}

ZEL_TEST(TstZelCNCBaseMotion)
#include "tst_zelcncbase_motion.moc"
