/*
 * Each test fills the variables and tool tables of its own FakeCoreBase and compares what the core
 * computes from them, so no state passes between tests or rows. The toolCorrection and toolOffset
 * rows hold only inputs and expected results; the stored values sit in the test functions, so the
 * two must change together. Axes count from 0 in the order x, y, z, a, b, c.
 */
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The work-offset, tool and soft-limit values the engines compute from the G-variables.
class TstZelCNCBase : public QObject
{
    Q_OBJECT

private slots:
    void currentWorkOffset();
    void toolCorrection_data();
    void toolCorrection();
    void toolOffset_data();
    void toolOffset();
    void softLimits();
};

void TstZelCNCBase::currentWorkOffset()
{
    FakeCoreBase core;
    core.axesMask = 0x7; // x, y, z
    // 5220 selects the system, and system n keeps axis i at 5221 + 20 * (n - 1) + i: for n = 2, x
    // is 5241 and z is 5243.
    core.variables[5220] = 2;
    core.variables[5241] = 11.5; // G55 x
    core.variables[5243] = -3.0; // G55 z
    core.variables[5244] = 7.0;  // G55 a, not configured
    QCOMPARE(core.currentWorkOffset(0), 11.5);
    QCOMPARE(core.currentWorkOffset(1), 0.0);
    QCOMPARE(core.currentWorkOffset(2), -3.0);
    // 5244 holds 7, but bit 3 is clear in the mask 0x7, so the axis reads 0.
    QCOMPARE(core.currentWorkOffset(3), 0.0);

    core.variables[5381] = 4.0; // G59.3 x
    // The last system: 5221 + 20 * 8 = 5381.
    core.variables[5220] = 9;
    QCOMPARE(core.currentWorkOffset(0), 4.0);

    // Only 1 to 9 select a system; these values lie just outside and below zero, and give an
    // offset of 0.
    for (double wrong : {0.0, 10.0, -1.0}) {
        core.variables[5220] = wrong;
        // Must be set before the call, once per pass; Qt Test fails the test if the expected
        // message never arrives.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^Error: Wrong Coordinate system number:"));
        QCOMPARE(core.currentWorkOffset(0), 0.0);
    }
}

void TstZelCNCBase::toolCorrection_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("expected");

    // G-variables: 4603 = 8 (tool 3 X), 4703 = -2 (tool 3 Z), 4699 = 1 (tool 99 X).
    QTest::newRow("mill X") << 0 << false << 3 << 0 << 8.0;
    QTest::newRow("mill Z") << 0 << false << 3 << 2 << -2.0;
    QTest::newRow("mill Y has none") << 0 << false << 3 << 1 << 0.0;
    QTest::newRow("mill tool 99") << 0 << false << 99 << 0 << 1.0;
    // X corrections start at 4600, so tool 100 would land on 4700, which holds 5; the 0 proves
    // that it is not read.
    QTest::newRow("mill tool 100 refused") << 0 << false << 100 << 0 << 0.0;
    QTest::newRow("mill tool 0") << 0 << false << 0 << 0 << 0.0;
    QTest::newRow("mill diameter setting ignored") << 0 << true << 3 << 0 << 8.0;
    // A lathe takes the last two digits as the tool: 303 % 100 = 3, so 4603 is read.
    QTest::newRow("lathe tool word 303") << 1 << false << 303 << 0 << 8.0;
    // With the diameter setting, a lathe's X value 8 becomes the radius 4; Z and mills are
    // unaffected.
    QTest::newRow("lathe diameter halves X") << 1 << true << 303 << 0 << 4.0;
    QTest::newRow("lathe diameter keeps Z") << 1 << true << 3 << 2 << -2.0;
    QTest::newRow("lathe tool 100 is tool 0") << 1 << false << 100 << 0 << 0.0;
}

void TstZelCNCBase::toolCorrection()
{
    QFETCH(int, machine);
    QFETCH(bool, diameter);
    QFETCH(int, tool);
    QFETCH(int, axis);
    QFETCH(double, expected);
    FakeCoreBase core;
    core.machine = machine;
    core.xDiameter = diameter;
    core.variables[4603] = 8.0;
    core.variables[4703] = -2.0;
    core.variables[4699] = 1.0;
    core.variables[4700] = 5.0; // would be tool 0 Z
    QCOMPARE(core.toolCorrection(tool, axis), expected);
}

void TstZelCNCBase::toolOffset_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lengthMode");
    QTest::addColumn<double>("expected");

    QTest::newRow("X") << 4 << 0 << 0 << 43 << 1.5;
    QTest::newRow("Y") << 4 << 1 << 0 << 43 << 2.5;
    QTest::newRow("Z length") << 4 << 2 << 0 << 43 << 30.0;
    QTest::newRow("Z length cancelled by G49") << 4 << 2 << 0 << 49 << 0.0;
    QTest::newRow("C") << 4 << 5 << 0 << 43 << 0.25;
    QTest::newRow("A has none") << 4 << 3 << 0 << 43 << 0.0;
    // A non-zero mode stands for the length mode in place of G-variable 4008; the offsets
    // of the other axes do not depend on it.
    QTest::newRow("X whatever the mode") << 4 << 0 << 43 << 49 << 1.5;
    QTest::newRow("Z length, mode 49") << 4 << 2 << 49 << 43 << 0.0;
    QTest::newRow("Z length, mode 43 while G49") << 4 << 2 << 43 << 49 << 30.0;
    QTest::newRow("tool 99") << 99 << 2 << 0 << 43 << 7.0;
    QTest::newRow("tool 100") << 100 << 0 << 0 << 43 << 0.0;
    QTest::newRow("negative tool") << -1 << 0 << 0 << 43 << 0.0;
}

void TstZelCNCBase::toolOffset()
{
    QFETCH(int, tool);
    QFETCH(int, axis);
    QFETCH(int, mode);
    QFETCH(int, lengthMode);
    QFETCH(double, expected);
    FakeCoreBase core;
    core.variables[4008] = lengthMode;
    core.toolX[4] = 1.5;
    core.toolY[4] = 2.5;
    core.toolZ[4] = 30.0;
    core.toolC[4] = 0.25;
    // Filled so that the expected 0 for tool 100 shows a refused number, not an empty entry; 99 is
    // the last tool accepted.
    core.toolX[100] = 9.0;
    core.toolZ[99] = 7.0;
    QCOMPARE(core.toolOffset(tool, axis, mode), expected);
}

void TstZelCNCBase::softLimits()
{
    FakeCoreBase core;
    // Makes axis 3 rotary, so its limits come back in radians: -90 gives -pi / 2 and 180 gives pi,
    // while x keeps its numbers. Minimums sit at 5421 + axis, maximums at 5431 + axis.
    core.axisTypes[3] = 3; // A rotary
    core.variables[5421] = -10.0;
    core.variables[5431] = 600.0;
    core.variables[5424] = -90.0;
    core.variables[5434] = 180.0;
    QCOMPARE(core.softLimitMin(0), -10.0);
    QCOMPARE(core.softLimitMax(0), 600.0);
    QCOMPARE(core.softLimitMin(3), -M_PI / 2);
    QCOMPARE(core.softLimitMax(3), M_PI);
}

ZEL_TEST(TstZelCNCBase)
#include "tst_zelcncbase.moc"
