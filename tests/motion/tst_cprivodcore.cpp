// The interpolator model: the sine, loading from the G-variables, tool offsets, program-unit
// positions, the jog ramp of all axes.
#include "blockrig.h"

#include <motion/cfc.h>
#include <motion/cprivodcore.h>
#include <motion/s_clinex_t.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

static const qint64 OneStep = qint64(1) << 32; // one step in 32.32

class TstCPrivodCore : public QObject
{
    Q_OBJECT

private slots:
    void sineTable();
    void sine_data();
    void sine();
    void exactSine();
    void constructed();
    void setAllSystemPositions_data();
    void setAllSystemPositions();
    void setAllSystemState();
    void toolOffsets_data();
    void toolOffsets();
    void sameToolLoadsNothing();
    void programUnits();
    void allCoordinates();
    void coordinateSystems();
    void axisIndexAbove7();
    void jogAllAxes();
    void extendedSteps();
};

void TstCPrivodCore::sineTable()
{
    CPrivodCore model;
    QVERIFY(SinusTableInitialized.load());
    QCOMPARE(Sinus[0], 0u);
    // round(sin(pi / 1024) x 2^32) = round(13176773.96) and so on.
    QCOMPARE(Sinus[1], 13176774u);
    QCOMPARE(Sinus[256], 3037000500u); // 2^32 / sqrt(2) = 3037000499.976
    QCOMPARE(Sinus[511], 4294947083u); // cos(pi / 1024) x 2^32 = 4294947083.07
    QCOMPARE(Sinus[512], 0xFFFFFFFFu);
}

void TstCPrivodCore::sine_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<qint64>("expected");

    const qint64 full = 1000 * OneStep; // amplitude 1000 at a quarter turn
    QTest::newRow("0") << 0 << qint64(0);
    QTest::newRow("quarter") << (1 << 24) << full;
    QTest::newRow("half") << (1 << 25) << qint64(0);
    QTest::newRow("minus quarter") << -(1 << 24) << -full;
    QTest::newRow("three quarters") << 3 * (1 << 24) << -full;
    QTest::newRow("a turn and a quarter") << (1 << 26) + (1 << 24) << full;
    // Entry 256 exactly: 3037000500 x 1000.
    QTest::newRow("eighth") << (1 << 23) << qint64(3037000500000);
    QTest::newRow("minus eighth") << -(1 << 23) << -qint64(3037000500000);
    // Mirrored into the first quarter: 2^25 - 3 x 2^23 = 2^23.
    QTest::newRow("three eighths") << 3 * (1 << 23) << qint64(3037000500000);
    // 2^24 - 1: i = 511, f = (2^25 - 2) mod 2^16 = 65534; v = 4294947083 + 65534 x
    // (4294967295 - 4294947083) / 2^16 = 4294947083 + 20211 = 4294967294, times 1000: below
    // 1000 x 2^32 = 4294967296000.
    QTest::newRow("just below a quarter") << (1 << 24) - 1 << qint64(4294967294000);
    // |INT_MIN| is 2^31, a whole number of turns.
    QTest::newRow("INT_MIN") << INT_MIN << qint64(0);
}

void TstCPrivodCore::sine()
{
    QFETCH(int, angle);
    QFETCH(qint64, expected);
    CPrivodCore model;
    model.setAmplitude(1000);
    QCOMPARE(model.sin_(angle), expected);
}

void TstCPrivodCore::exactSine()
{
    CPrivodCore model;
    model.setAmplitude(1000);
    QCOMPARE(model.s_exact(1 << 23), qint64(3037000500000));
    QCOMPARE(model.s_exact(1 << 24), qint64(0xFFFFFFFF) * 1000);
    LogCapture log;
    QCOMPARE(model.s_exact((1 << 24) + 5), qint64(0xFFFFFFFF) * 1000);
    QVERIFY(log.contains("outside the first quarter"));
}

void TstCPrivodCore::constructed()
{
    CPrivodCore model;
    QCOMPARE(model.currentSystem(), 1);
    QCOMPARE(model.coordSystemNumber(), 1);
    QCOMPARE(model.plane(), 17);
    QCOMPARE(model.currentTool(), 0);
    QVERIFY(!model.machineCoordinates());
    QCOMPARE(arcIndexes(model), QVector<int>({0, 1, 2}));
    for (int i = 0; i < CPrivodCore::Axes; ++i)
        QCOMPARE(model.axis(i).position, qint64(0));
}

void TstCPrivodCore::setAllSystemPositions_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("axisType");
    QTest::addColumn<int>("angleUnit");
    QTest::addColumn<double>("firmware");
    QTest::addColumn<double>("variable");
    QTest::addColumn<qint64>("steps");

    // 1000 steps per unit (per radian on rotary axes). The variables are what the position
    // feedback writes: linear axes as they are, angular axes 0 to 5 in the angle unit (x 180 /
    // pi for degrees, x 200 / pi for grads), axes 6 and 7 unconverted above firmware 17.
    // 0.5005 rad is 500.5 steps, integer part 500.
    QTest::newRow("linear X") << 0 << 0 << 0 << 0.0 << 10.25 << qint64(10250);
    QTest::newRow("rotary A in degrees")
        << 3 << 3 << 0 << 0.0 << 0.5005 * 57.29577951308232 << qint64(500);
    QTest::newRow("rotary A in grads")
        << 3 << 3 << 2 << 0.0 << 0.5005 * 63.66197723675813 << qint64(500);
    QTest::newRow("rotary A in radians") << 3 << 3 << 1 << 0.0 << 0.5005 << qint64(500);
    QTest::newRow("linear A") << 3 << 0 << 0 << 0.0 << 12.5 << qint64(12500);
    // -0.2505 rad is -250.5 steps, integer part -250.
    QTest::newRow("rotary C in degrees")
        << 5 << 4 << 0 << 0.0 << -0.2505 * 57.29577951308232 << qint64(-250);
    QTest::newRow("linear U above firmware 17") << 6 << 0 << 0 << 18.0 << 12.5 << qint64(12500);
    QTest::newRow("V above firmware 17") << 7 << 0 << 0 << 17.5 << -3.25 << qint64(-3250);
    // At 17 and below axes 6 and 7 are the plus and focus axes: the model keeps its V.
    QTest::newRow("V at firmware 17") << 7 << 0 << 0 << 17.0 << -3.25 << qint64(777);
}

void TstCPrivodCore::setAllSystemPositions()
{
    QFETCH(int, axis);
    QFETCH(int, axisType);
    QFETCH(int, angleUnit);
    QFETCH(double, firmware);
    QFETCH(double, variable);
    QFETCH(qint64, steps);

    ModelRig rig;
    FakeCoreBase &core = rig.core;
    core.axisTypes[axis] = axisType;
    core.angularUnit = angleUnit;
    core.firmware = firmware;
    core.variables[5021 + axis] = variable;
    CPrivodCore model;
    model.SetCoordByIndex(axis, 777);
    model.SetAllSystem();
    QCOMPARE(model.axis(axis).integerPosition(), steps);
    QCOMPARE(model.axis(axis).position & 0xffffffff, qint64(0));
}

void TstCPrivodCore::setAllSystemState()
{
    ModelRig rig;
    FakeCoreBase &core = rig.core;
    core.variables[5201 + 20 * 2 + 1] = 1.5;   // Y of G55
    core.variables[5201 + 20 * 9 + 7] = -0.25; // V of G59.3
    core.variables[5220] = 2;
    core.variables[4002] = 256 + 18; // only the low byte counts
    core.variables[5400] = 3;
    core.toolX[3] = 0.002;
    core.toolZSteps[3] = 40;

    CPrivodCore model;
    S_clinex_t line{};
    line.mask = 0x01;
    line.nstep = 1;
    line.axis[0].setVelocity(OneStep);
    model.LineXInit(&line);
    model.SetAllSystem();
    QCOMPARE(model.coordSystem(2).Get(1), 1500);
    QCOMPARE(model.coordSystem(9).Get(7), -250);
    QCOMPARE(model.coordSystem(1).Get(1), 0);
    QCOMPARE(model.currentSystem(), 2);
    QCOMPARE(model.coordSystemNumber(), 2);
    QVERIFY(!model.machineCoordinates());
    QCOMPARE(model.plane(), 18);
    QCOMPARE(arcIndexes(model), QVector<int>({0, 2, 1}));
    QCOMPARE(model.currentTool(), 3);
    QCOMPARE(model.toolOffset(0), 2);
    QCOMPARE(model.toolOffset(2), 40);
    QCOMPARE(model.axis(0).velocity, qint64(0));

    // Set 0 is the machine frame: the offsets of set 2 stay in force.
    core.variables[5220] = 0;
    model.SetAllSystem();
    QVERIFY(model.machineCoordinates());
    QCOMPARE(model.coordSystemNumber(), 0);
    QCOMPARE(model.currentSystem(), 2);
    // A set number above 9 selects nothing.
    core.variables[5220] = 12;
    model.SetAllSystem();
    QCOMPARE(model.coordSystemNumber(), 0);
}

void TstCPrivodCore::toolOffsets_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QVector<int>>("offsets");

    // 1000 steps per unit on X and Y, 2000 per radian on C. Tool 0: X 0.001, Y -0.002, C 0.01;
    // tool 5: X 0.011, Y 0.003, C -0.0025; Z lengths in steps: tool 0 7, tool 5 55, tool 100
    // 99.
    // Tool 0 alone: X 1, Y -2, C 20, Z 7.
    QTest::newRow("tool 0") << 0 << QVector<int>({1, -2, 7, 0, 0, 20});
    // Tool 5 on tool 0's base: X 0.012 x 1000 = 12, Y 0.001 x 1000 = 1, C 0.0075 x 2000 = 15,
    // Z 55.
    QTest::newRow("tool 5") << 5 << QVector<int>({12, 1, 55, 0, 0, 15});
    // 100 and above have no table entry; Z still comes from the tool length.
    QTest::newRow("tool 100") << 100 << QVector<int>({0, 0, 99, 0, 0, 0});
}

void TstCPrivodCore::toolOffsets()
{
    QFETCH(int, tool);
    QFETCH(QVector<int>, offsets);

    ModelRig rig;
    FakeCoreBase &core = rig.core;
    WorkMode.stepsPerUnit[5] = 2000.0;
    core.toolX[0] = 0.001;
    core.toolY[0] = -0.002;
    core.toolC[0] = 0.01;
    core.toolX[5] = 0.011;
    core.toolY[5] = 0.003;
    core.toolC[5] = -0.0025;
    core.toolZSteps[0] = 7;
    core.toolZSteps[5] = 55;
    core.toolZSteps[100] = 99;
    CPrivodCore model;
    // A tool other than the one asked for first, so that tool 0 loads too.
    model.LoadToolOffset(1);
    model.LoadToolOffset(quint8(tool));
    QCOMPARE(model.currentTool(), tool);
    for (int i = 0; i < offsets.size(); ++i)
        QCOMPARE(model.toolOffset(i), offsets[i]);
}

void TstCPrivodCore::sameToolLoadsNothing()
{
    ModelRig rig;
    FakeCoreBase &core = rig.core;
    core.toolZSteps[4] = 10;
    CPrivodCore model;
    model.LoadToolOffset(4);
    core.toolZSteps[4] = 20;
    model.LoadToolOffset(4);
    QCOMPARE(model.toolOffset(2), 10);
    // Tool 0 is current after construction.
    core.toolZSteps[0] = 5;
    CPrivodCore fresh;
    fresh.LoadToolOffset(0);
    QCOMPARE(fresh.toolOffset(2), 0);
}

void TstCPrivodCore::programUnits()
{
    ModelRig rig;
    FakeCoreBase &core = rig.core;
    core.machine = 1;
    core.xDiameter = true;
    core.variables[5221] = 0.5; // X of G54: 500 steps
    core.variables[5220] = 1;
    core.variables[5400] = 2;
    core.toolX[2] = 0.1; // 100 steps
    CPrivodCore model;
    model.SetAllSystem();
    model.SetCoordByIndex(0, 2600);
    model.SetCoordByIndex(1, -1500);

    CFC point;
    for (PLpoint_t &p : point.point)
        p = {9.0, 7.0};
    // X: (2600 - 100 - 500) / 1000 = 2.0, halved on the lathe in diameter mode.
    model.LoadCFCPoint(&point);
    QCOMPARE(point.point[0].position, 1.0);
    QCOMPARE(point.point[1].position, -1.5);
    QCOMPARE(point.point[0].speed, 7.0);
    for (PLpoint_t &p : point.point)
        p = {9.0, 7.0};
    model.LoadMaskedCFCPoint(&point, 0x01);
    QCOMPARE(point.point[0].position, 2.0);
    QCOMPARE(point.point[1].position, 9.0);
    QCOMPARE(point.point[0].speed, 7.0);

    // Not a lathe: no factor.
    core.machine = 0;
    model.LoadCFCPoint(&point);
    QCOMPARE(point.point[0].position, 2.0);

    // No steps per unit yet: a position of 0, never a division by zero.
    WorkMode.stepsPerUnit[1] = 0.0;
    model.LoadCFCPoint(&point);
    QCOMPARE(point.point[1].position, 0.0);
}

void TstCPrivodCore::allCoordinates()
{
    ModelRig rig;
    FakeCoreBase &core = rig.core;
    core.variables[5201 + 20 * 3 + 2] = 0.25; // Z of G56: 250 steps
    core.variables[5220] = 3;
    core.variables[5400] = 1;
    core.toolZSteps[1] = 30;
    CPrivodCore model;
    model.SetAllSystem();
    model.SetCoordByIndex(2, 1000);
    model.SetCoordByIndex(3, -5);
    unsigned out[8];
    model.GetAllCoord(out);
    QCOMPARE(int(out[2]), 1000 - 30 - 250);
    QCOMPARE(int(out[3]), -5);
    QCOMPARE(int(out[0]), 0);
}

void TstCPrivodCore::coordinateSystems()
{
    CPrivodCore model;
    model.SetCoordSystem(0);
    QVERIFY(model.machineCoordinates());
    QCOMPARE(model.currentSystem(), 1);
    model.SetCoordSystem(9);
    QVERIFY(!model.machineCoordinates());
    QCOMPARE(model.currentSystem(), 9);
    model.SetCoordSystem(10);
    QCOMPARE(model.currentSystem(), 9);
    QCOMPARE(model.coordSystemNumber(), 9);
    LogCapture log;
    model.SetPlane(20);
    QCOMPARE(model.plane(), 17);
    QVERIFY(log.contains("no plane 20"));
    model.SetPlane(19);
    QCOMPARE(arcIndexes(model), QVector<int>({1, 2, 0}));
}

void TstCPrivodCore::axisIndexAbove7()
{
    CPrivodCore model;
    LogCapture log;
    model.SetCoordByIndex(8, 5);
    model.SetCoordByIndex(-1, 5);
    QVERIFY(log.contains("SetCoordByIndex: no axis 8"));
    QVERIFY(log.contains("SetCoordByIndex: no axis -1"));
    QCOMPARE(model.axis(8).position, qint64(0));
    QVERIFY(log.contains("CPrivodCore: no axis 8"));
    QCOMPARE(model.toolOffset(8), 0);
    for (int i = 0; i < CPrivodCore::Axes; ++i)
        QCOMPARE(model.axis(i).position, qint64(0));
}

void TstCPrivodCore::jogAllAxes()
{
    CPrivodCore model;
    unsigned steps[8] = {100, 100, 100, 100, 100, 100, 100, 100};
    int targets[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    QCOMPARE(model.Manual(4, steps, targets), 0);
    targets[4] = 1000;
    QCOMPARE(model.Manual(10, steps, targets), 1);
    QCOMPARE(model.axis(4).velocity, qint64(1000) * 256);
    // 100 + 200 + ... + 1000 = 5500 steps of 256.
    QCOMPARE(model.axis(4).position, qint64(5500) * 256);
    QCOMPARE(model.axis(3).position, qint64(0));
}

void TstCPrivodCore::extendedSteps()
{
    CPrivodCore model;
    const int accelerations[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    model.SetAccelerations(accelerations);
    model.ExtendedNStep(2);
    // Acceleration 256: velocities 256 and 512, position 768.
    QCOMPARE(model.axis(0).position, qint64(0));
    QCOMPARE(model.axis(1).position, qint64(0));
    for (int i = 2; i < CPrivodCore::Axes; ++i)
        QCOMPARE(model.axis(i).position, qint64(768));
    model.SetAcceleration(2, 3);
    QCOMPARE(model.axis(0).acceleration, qint64(512));
    QCOMPARE(model.axis(1).acceleration, qint64(768));
    model.SetAccelerationAC(-1, 4);
    QCOMPARE(model.axis(3).acceleration, qint64(-256));
    QCOMPARE(model.axis(5).acceleration, qint64(1024));
    model.Reset();
    for (int i = 0; i < CPrivodCore::Axes; ++i) {
        QCOMPARE(model.axis(i).acceleration, qint64(0));
        QCOMPARE(model.axis(i).velocity, qint64(0));
    }
    LogCapture log;
    model.DebugPosition();
    QVERIFY(log.contains("MachinePrivodPosition"));
    QVERIFY(log.contains("Coord[7]= 768"));
}

ZEL_TEST(TstCPrivodCore)
#include "tst_cprivodcore.moc"
