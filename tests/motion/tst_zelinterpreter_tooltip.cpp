/*
 * Checks how the interpreter works out axis travel, tip speeds and the factors that scale a move.
 * Each test builds a fresh InterpreterRig, sets axis data on its core, fills one line record by
 * hand and calls one interpreter method, so no state carries over between rows. Expected values
 * are small numbers that can be worked out by hand. Results come back as return values, through a
 * reference argument, or as changes to the record and to lastEndSpeeds.
 */
#include "interpreterrig.h"

#include <QtTest>
#include <cmath>
#include <support/zeltestregistry.h>

class TstZelInterpreterTooltip : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: the function ending in _data runs first and the
    // test then runs once per row, so both must be renamed together.
    void moveK_data();
    void moveK();
    void tipSpeedWithoutTipKinematics();
    void checkLastSpeedsClears();
    void constantTipSpeed_data();
    void constantTipSpeed();
    void rtcpAcceleration_data();
    void rtcpAcceleration();
    void rtcpArmCountsIn_data();
    void rtcpArmCountsIn();
};

void TstZelInterpreterTooltip::moveK_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("inMask");
    QTest::addColumn<double>("expected");
    // From 0.1 to 6.2 is 6.1, more than half a turn, so the short way goes backwards: 6.1 - 6.283
    // = -0.183.
    QTest::newRow("type 8 the short way") << 8 << true << 6.1 - 2.0 * M_PI;
    QTest::newRow("type 10 the short way") << 10 << true << 6.1 - 2.0 * M_PI;
    QTest::newRow("type 3 as it stands") << 3 << true << 6.1;
    QTest::newRow("type 9 as it stands") << 9 << true << 6.1;
    QTest::newRow("type 11 has no travel") << 11 << true << 0.0;
    QTest::newRow("outside the mask") << 8 << false << 0.0;
}

void TstZelInterpreterTooltip::moveK()
{
    // The type given to QFETCH must be exactly that of the column, or the test aborts.
    QFETCH(int, type);
    QFETCH(bool, inMask);
    QFETCH(double, expected);
    InterpreterRig rig;
    rig.core.axisTypes[3] = type;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.start.set(3, 0.1);
    rec.end.set(3, 6.2);
    // Bit 3 stands for axis 3: 0x8 contains it, 0x7 covers axes 0 to 2 only.
    rec.axisMask = inMask ? 0x8 : 0x7;
    QVERIFY(std::fabs(rig.interpreter->getMoveK(&rec, 3) - expected) < 1e-12);
}

void TstZelInterpreterTooltip::tipSpeedWithoutTipKinematics()
{
    InterpreterRig rig;
    rig.core.axisTypes[3] = 3;
    rig.core.kinematics[3] = 0;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.start = ZelXPoint(0, 10, 10);
    const double start[8] = {3, 4, 0, 12, 0, 0, 0, 0};
    const double end[8] = {0, 0, 6, 0, 0, 0, 0, 8};
    std::copy(start, start + 8, rec.startSpeeds);
    std::copy(end, end + 8, rec.endSpeeds);
    // With kinematics 0 the speed is the root of the summed squares over the array: 9 + 16 + 144 =
    // 169 gives 13. The end speeds use indexes 2 and 7, so the last entry has to count too: 36 +
    // 64 = 100 gives 10.
    QCOMPARE(rig.interpreter->get6startSpeed(&rec), 13.0);
    QCOMPARE(rig.interpreter->get6endSpeed(&rec), 10.0);
}

void TstZelInterpreterTooltip::checkLastSpeedsClears()
{
    InterpreterRig rig;
    // Every slot starts non-zero, so one left uncleared shows up.
    for (int i = 0; i < 8; ++i)
        rig.interpreter->lastEndSpeeds[i] = i + 1;
    rig.interpreter->checkLastSpeeds();
    for (int i = 0; i < 8; ++i)
        QCOMPARE(rig.interpreter->lastEndSpeeds[i], 0.0);
}

void TstZelInterpreterTooltip::constantTipSpeed_data()
{
    QTest::addColumn<double>("startX");
    QTest::addColumn<double>("lastX");
    QTest::addColumn<double>("lastY");
    QTest::addColumn<int>("lastCode");
    QTest::addColumn<double>("k");
    // The factor k is the last end speed over the record's start speed, which is (3, 4), so 5.
    // Here it is 0 / 5.
    QTest::newRow("last end at rest scales to 0") << 3.0 << 0.0 << 0.0 << 90 << 0.0;
    // A zero start speed cannot be divided by, so the factor stays 1.
    QTest::newRow("no start speed stays") << 0.0 << 0.0 << 0.0 << 90 << 1.0;
    QTest::newRow("twice the start speed") << 3.0 << 6.0 << 8.0 << 90 << 2.0;
    // Only X counts after code 91: 6 / 5 = 1.2, where both axes would give 2.
    QTest::newRow("after an arc its Y is not counted") << 3.0 << 6.0 << 8.0 << 91 << 1.2;
    QTest::newRow("same speed stays") << 3.0 << 3.0 << 4.0 << 90 << 1.0;
}

void TstZelInterpreterTooltip::constantTipSpeed()
{
    QFETCH(double, startX);
    QFETCH(double, lastX);
    QFETCH(double, lastY);
    QFETCH(int, lastCode);
    QFETCH(double, k);
    InterpreterRig rig;
    ZelInterpreter &in = *rig.interpreter;
    in.lastEndSpeeds[0] = lastX;
    in.lastEndSpeeds[1] = lastY;
    in.lastNodeCode = lastCode;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.startSpeeds[0] = startX;
    rec.startSpeeds[1] = startX == 0.0 ? 0.0 : 4.0;
    rec.endSpeeds[0] = 6;
    rec.endSpeeds[1] = 8;
    // No row expects -1, so a call that leaves the speed unwritten fails even where 0 is expected.
    double speed = -1.0;
    in.fillSpeedCV_Kinematics(&rec, speed);
    // The end speed (6, 8) has length 10 before scaling, and the record's own speeds must be
    // scaled by the same factor.
    QVERIFY(std::fabs(speed - 10.0 * k) < 1e-12);
    QVERIFY(std::fabs(rec.startSpeeds[0] - startX * k) < 1e-12);
    QVERIFY(std::fabs(rec.endSpeeds[0] - 6.0 * k) < 1e-12);
    QVERIFY(std::fabs(rec.endSpeeds[1] - 8.0 * k) < 1e-12);
}

void TstZelInterpreterTooltip::rtcpAcceleration_data()
{
    QTest::addColumn<double>("vs");
    QTest::addColumn<double>("ve");
    QTest::addColumn<double>("acceleration");
    QTest::addColumn<double>("expected");
    QTest::newRow("zero speeds at both ends") << 0.0 << 0.0 << 2.0 << 1.0;
    // 10 units from 0 to 10 per second take 2 s: 5 per second squared is needed.
    QTest::newRow("over the axis' acceleration") << 0.0 << 10.0 << 2.0 << 0.4;
    QTest::newRow("within it") << 0.0 << 10.0 << 5.0 << 1.0;
    // The mean speed of 4 would give 2.5 s and a factor below 1, but the change of sign rules that
    // out.
    QTest::newRow("a turn within the move gives no time") << -2.0 << 10.0 << 2.0 << 1.0;
}

void TstZelInterpreterTooltip::rtcpAcceleration()
{
    QFETCH(double, vs);
    QFETCH(double, ve);
    QFETCH(double, acceleration);
    QFETCH(double, expected);
    InterpreterRig rig;
    for (int axis = 0; axis < 8; ++axis)
        rig.core.setAcceleration(axis, acceleration);
    QCmdRec rec(QCmdRec::CodeLine);
    rec.start = ZelXPoint(0, 0, 0);
    rec.end = ZelXPoint(10, 0, 0);
    rec.axisMask = 0x1;
    rec.startSpeeds[0] = vs;
    rec.endSpeeds[0] = ve;
    QVERIFY(std::fabs(rig.interpreter->fixRtcpAcceleration2(&rec) - expected) < 1e-12);
}

void TstZelInterpreterTooltip::rtcpArmCountsIn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("expected");
    // Y from 0 to 10 per second over 5 takes 1 s: 10 per second squared. A spherical head
    // turning A by pi/2 on an arm of 10 adds 10 to the 5 of Y: three times that, 30.
    QTest::newRow("spherical head") << 2 << 0.5;
    QTest::newRow("no arm") << 0 << 1.0;
}

void TstZelInterpreterTooltip::rtcpArmCountsIn()
{
    QFETCH(int, kind);
    QFETCH(double, expected);
    InterpreterRig rig;
    for (int axis = 0; axis < 8; ++axis)
        rig.core.setAcceleration(axis, 15);
    rig.core.kinematics[3] = kind;
    rig.core.shoulder = 10;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.start = ZelXPoint(0, 0, 0);
    rec.end = ZelXPoint(0, 5, 0);
    rec.end.set(3, M_PI / 2);
    // Bits 1 and 3: Y and the axis turned above.
    rec.axisMask = 0xA;
    rec.endSpeeds[1] = 10;
    QVERIFY(std::fabs(rig.interpreter->fixRtcpAcceleration2(&rec) - expected) < 1e-12);
}

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
ZEL_TEST(TstZelInterpreterTooltip)
#include "tst_zelinterpreter_tooltip.moc"
