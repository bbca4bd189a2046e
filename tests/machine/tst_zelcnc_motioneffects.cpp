// G-variable writes with an effect on motion: modal states, tools, work coordinates, limits,
// the job transform and its rotation point, speeds, program lines, jog and the hand wheel.
#include "messagerig.h"

#include <core/kxmlitem.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cstring>

namespace
{

// The motion core with the job control's calls kept and the run permission and the machine
// position set by the test.
class MotionCore : public MessageCore
{
public:
    // Runs while this object's members and overrides still exist; once the base destructors take
    // over, position is gone and virtual calls no longer reach this class.
    ~MotionCore() override { stopCoreThreads(*this); }
    // The overrides from here to syncEncPosition write their name and arguments to steps and do
    // none of the base's work. A test can therefore compare exactly what was triggered and in
    // which order, and an empty list shows that nothing was.
    void fillFlip() override { steps << "fillFlip"; }
    void generateFlip() override { steps << "generateFlip"; }
    void generateNoFlip() override { steps << "generateNoFlip"; }
    void updateXYTube(int mode) override { steps << QStringLiteral("updateXYTube %1").arg(mode); }
    void updateXYTube2(int mode) override
    {
        steps << QStringLiteral("updateXYTube2 %1").arg(mode);
    }
    void generateTeachList() override { steps << "generateTeachList"; }
    void axisPlusJog(int direction) override
    {
        steps << QStringLiteral("axisPlusJog %1").arg(direction);
    }
    void sendHardPendant() override { steps << "sendHardPendant"; }
    void sendHardPendantSpeed() override { steps << "sendHardPendantSpeed"; }
    void sendHardPendantOverspeed() override { steps << "sendHardPendantOverspeed"; }
    void setSoftLimit(quint8 side, quint8 axis, double value) override
    {
        // Side 0 is the lower limit and side 1 the upper, and the axis counts from 0 for x. The
        // value prints in Qt's short form, so 800.0 appears as "800" in the expected texts.
        steps << QStringLiteral("setSoftLimit %1 %2 %3").arg(side).arg(axis).arg(value);
    }
    void setDimension(int motor, double pulses) override
    {
        // Records the call only: axisPulsesPerUnit keeps its values, and a test that needs pulses
        // sets that table itself.
        steps << QStringLiteral("setDimension %1 %2").arg(motor).arg(pulses);
    }
    void sendHardLimits() override { steps << "sendHardLimits"; }
    void sendHardLimitsOff() override { steps << "sendHardLimitsOff"; }
    void syncEncPosition(int encoder, int position) override
    {
        steps << QStringLiteral("syncEncPosition %1 %2").arg(encoder).arg(position);
    }
    ZelXPoint machinePosition() const override { return position; }
    double firmwareVersion() const override { return firmware; }

    // What machinePosition() returns. A test sets it before a write that takes the current
    // position, such as 8199 or 8720.
    ZelXPoint position;
    // Selects the hand wheel record format: this default gives raw doubles, while 16.9 in
    // handWheelOldFirmware gives fixed-point words.
    double firmware = 17.005;
    bool runningAllowed = true;

protected:
    // Ignores its arguments, so runningAllowed alone decides whether a guarded write goes ahead.
    bool isRunningAllowed(int, bool, bool, bool) override { return runningAllowed; }
};

} // namespace

// Each test builds its own core, so no state passes from one to the next. The usual pattern is
// setVariable to put a start value in the store, setGVariable for the write under test, then a
// look at the store, at steps, and at the calls and records kept by the rig. Slots ending in _data
// feed the rows of the test with the same name, as Qt Test requires.
class TstZelCNCMotionEffects : public QObject
{
    Q_OBJECT

private slots:
    void modalStates_data();
    void modalStates();
    void toolLengths();
    void toolLengthOfAToolOutsideTheTable_data();
    void toolLengthOfAToolOutsideTheTable();
    void toolNumber();
    void toolCorrection();
    void toolWorkTime();
    void workCoordinates();
    void homePositions();
    void limits();
    void softLimitOverride();
    void rotationPoint();
    void sheetAngleCorrection_data();
    void sheetAngleCorrection();
    void sheetAngle();
    void programLines();
    void spindleRatio();
    void speeds();
    void jogAndTeach();
    void tubeModes();
    void handWheel();
    void handWheelOldFirmware();
};

void TstZelCNCMotionEffects::modalStates_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("stored");
    QTest::newRow("4003 92") << 4003 << 92.0 << 90.0;
    QTest::newRow("4003 91.4") << 4003 << 91.4 << 91.4;
    QTest::newRow("4001 85") << 4001 << 85.0 << 85.0;
    QTest::newRow("4001 4") << 4001 << 4.0 << 0.0;
    QTest::newRow("4002 20") << 4002 << 20.0 << 17.0;
    QTest::newRow("4002 18") << 4002 << 18.0 << 18.0;
    QTest::newRow("4007 43") << 4007 << 43.0 << 40.0;
    QTest::newRow("4008 49") << 4008 << 49.0 << 49.0;
    QTest::newRow("4008 44") << 4008 << 44.0 << 43.0;
    QTest::newRow("4006 21") << 4006 << 21.0 << 21.0;
}

void TstZelCNCMotionEffects::modalStates()
{
    QFETCH(int, number);
    QFETCH(double, x);
    QFETCH(double, stored);
    MotionCore cnc;
    // No row expects -7, so a write that stored nothing would fail instead of passing on a
    // leftover value.
    cnc.setVariable(number, -7);
    cnc.setGVariable(number, x);
    QCOMPARE(cnc.getFVariable(number), stored);
}

// The tool number in 5400 selects the table entry: 5401 goes to its xOffset and 5403 to its
// length, while 5402 reaches the store but leaves yOffset at 0.
void TstZelCNCMotionEffects::toolLengths()
{
    MotionCore cnc;
    cnc.setVariable(5400, 3);
    cnc.setGVariable(5401, 1.25);
    cnc.setGVariable(5403, -4.5);
    cnc.setGVariable(5402, 7);
    QCOMPARE(double(cnc.toolEntry(3)->xOffset), 1.25);
    QCOMPARE(double(cnc.toolEntry(3)->length), -4.5);
    QCOMPARE(double(cnc.toolEntry(3)->yOffset), 0.0);
    QCOMPARE(cnc.getFVariable(5402), 7.0);
    // Without a tool in the holder only the store happens, with the operator told.
    cnc.setVariable(5400, 0);
    MessageCollector messages;
    cnc.setGVariable(5401, 2);
    QCOMPARE(messages.texts(), QStringList{"No Tool in toolholder. Can't apply Tool length."});
    QCOMPARE(cnc.getFVariable(5401), 2.0);
    QCOMPARE(double(cnc.toolEntry(0)->xOffset), 0.0);
    messages.clear();
    // A length of 0 with no tool in the holder raises no message, unlike the 2 written above.
    cnc.setGVariable(5403, 0);
    QVERIFY(messages.texts().isEmpty());
}

// Numbers beyond both ends of the table. They are doubles because the tool number is read from the
// variable store, which can hold any such value.
void TstZelCNCMotionEffects::toolLengthOfAToolOutsideTheTable_data()
{
    QTest::addColumn<double>("tool");
    QTest::newRow("100") << 100.0;
    QTest::newRow("250") << 250.0;
    QTest::newRow("-1") << -1.0;
    QTest::newRow("-100") << -100.0;
}

void TstZelCNCMotionEffects::toolLengthOfAToolOutsideTheTable()
{
    QFETCH(double, tool);
    MotionCore cnc;
    cnc.setVariable(5400, tool);
    cnc.setGVariable(5401, 9);
    cnc.setGVariable(5403, 9);
    QCOMPARE(cnc.getFVariable(5401), 9.0);
    // Looks through the whole table, not one entry: a number clamped or wrapped into range would
    // leave the 9 in some other tool's entry.
    for (int t = 0; t < ZelCNC::ToolTableSize; ++t) {
        QCOMPARE(double(cnc.toolEntry(t)->xOffset), 0.0);
        QCOMPARE(double(cnc.toolEntry(t)->length), 0.0);
    }
}

void TstZelCNCMotionEffects::toolNumber()
{
    MotionCore cnc;
    cnc.setVariable(5400, 2);
    // 2.2 rounds to the tool already in the holder, so the store takes the new value but no tool
    // change is configured.
    cnc.setGVariable(5400, 2.2);
    QCOMPARE(cnc.getFVariable(5400), 2.2);
    QVERIFY(!cnc.calls().contains("configureToolNumber"));
    // A really different number keeps the old one in previousToolNumber and configures the tool
    // once.
    cnc.setGVariable(5400, 5);
    QCOMPARE(cnc.previousToolNumber, 2);
    QCOMPARE(cnc.calls().count("configureToolNumber"), 1);
    // 5409 and 5220 are rounded before they are stored, unlike 5400 above, which kept 2.2.
    cnc.setGVariable(5409, 6.6);
    QCOMPARE(cnc.getFVariable(5409), 7.0);
    cnc.setGVariable(5220, 2.4);
    QCOMPARE(cnc.getFVariable(5220), 2.0);
}

// Corrections for tool n lie at 4600 + n for x and 4700 + n for z. They are sent as pulses, and
// only for the tool in the holder; with tool 4 active, 4605 belongs to another tool and is just
// stored.
void TstZelCNCMotionEffects::toolCorrection()
{
    MotionCore cnc;
    cnc.axisPulsesPerUnit[0] = 100;
    cnc.axisPulsesPerUnit[2] = 400;
    cnc.setVariable(5400, 4);
    cnc.xml_cfg.profile_type = 2;
    cnc.setGVariable(4604, 0.5);
    cnc.setGVariable(4704, -0.25);
    cnc.setGVariable(4605, 1);
    // The pulse count is a signed 32-bit number sent low word first. On x, 0.5 * 100 = 50 gives
    // 50, 0; on z, -0.25 * 400 = -100 is 0xFFFFFF9C and gives 0xff9c, 0xffff.
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{{250, 50, 0}, {252, 0xff9c, 0xffff}}));
    QCOMPARE(cnc.getFVariable(4605), 1.0);
    cnc.clear();
    // With this profile type the same kind of write is stored but sends no record.
    cnc.xml_cfg.profile_type = 1;
    cnc.setGVariable(4604, 0.75);
    QVERIFY(cnc.records().isEmpty());
    QCOMPARE(cnc.getFVariable(4604), 0.75);
}

void TstZelCNCMotionEffects::toolWorkTime()
{
    MotionCore cnc;
    cnc.setVariable(5801, 4);
    // A work time can't be set from here: 1 is dropped and the 4 stays. The 0.2 below is taken as
    // a reset and stored as given.
    cnc.setGVariable(5801, 1);
    QCOMPARE(cnc.getFVariable(5801), 4.0);
    LogCapture log;
    cnc.setGVariable(5801, 0.2);
    QCOMPARE(cnc.getFVariable(5801), 0.2);
    QVERIFY(log.contains("ToolManager->clearCurrentToolWorkTime();"));
    cnc.setGVariable(5802, 0);
    QVERIFY(log.contains("ToolManager->clearSelectedToolWorkTime();"));
}

// The coordinate systems are 20 numbers apart and the axis is the offset within one: 5221 is x of
// the first, 5241 x of the second, and 5229 = 5221 + 8 is w. 5230 lies past w, so it is stored
// without creating an item with an empty axis name.
void TstZelCNCMotionEffects::workCoordinates()
{
    MotionCore cnc;
    cnc.setGVariable(5221, 12.5);
    cnc.setGVariable(5241, -3);
    cnc.setGVariable(5229, 1);
    cnc.setGVariable(5230, 4);
    QVERIFY(cnc.getItem("work-coordinates-1-x"));
    QCOMPARE(cnc.getItem("work-coordinates-1-x")->Value, 12.5);
    QCOMPARE(cnc.getItem("work-coordinates-2-x")->Value, -3.0);
    QVERIFY(cnc.getItem("work-coordinates-1-w"));
    QCOMPARE(cnc.getFVariable(5221), 12.5);
    QCOMPARE(cnc.getFVariable(5230), 4.0);
    QVERIFY(!cnc.getItem("work-coordinates-1-"));
    // The item follows every write; the store only a change.
    LogCapture log;
    cnc.setGVariable(5221, 12.5);
    QVERIFY(log.contains("SET  GVAR_OFFSET_G54_DATA"));
    QVERIFY(!log.contains("Unknown address"));
}

// The same axis offsets apply to three more blocks: 5162 is 5161 + 1, y of the g28 position; 5189
// is 5181 + 8, w of g30; 5213 is 5211 + 2, z of the g92 offset.
void TstZelCNCMotionEffects::homePositions()
{
    MotionCore cnc;
    cnc.setGVariable(5162, 5);
    cnc.setGVariable(5189, 6);
    cnc.setGVariable(5213, 7);
    QCOMPARE(cnc.getItem("g28-home-position-y")->Value, 5.0);
    QCOMPARE(cnc.getItem("g30-home-position-w")->Value, 6.0);
    QCOMPARE(cnc.getItem("g92-offset-z")->Value, 7.0);
    QCOMPARE(cnc.getFVariable(5213), 7.0);
    cnc.setGVariable(4800, 2);
    QCOMPARE(cnc.steps, QStringList{"stopProgram 40"});
    QCOMPARE(cnc.getFVariable(4800), 2.0);
}

// Lower limits start at 5421 and upper ones at 5431, so 5423 is the lower limit of z and 5432 the
// upper limit of y.
void TstZelCNCMotionEffects::limits()
{
    MotionCore cnc;
    cnc.setGVariable(5423, -10);
    cnc.setGVariable(5432, 300);
    QCOMPARE(cnc.getFVariable(5423), -10.0);
    QCOMPARE(cnc.steps, (QStringList{"setSoftLimit 0 2 -10", "setSoftLimit 1 1 300"}));
    cnc.steps.clear();
    cnc.setGVariable(5521, 1);
    QCOMPARE(cnc.steps, QStringList{"sendHardLimitsOff"});
    QCOMPARE(cnc.calls().filter("clearSenError").size(), 14);
    // Repeating the value triggers nothing; the list still holds the one entry from the first
    // write.
    cnc.setGVariable(5521, 1);
    QCOMPARE(cnc.steps.size(), 1);
    cnc.setGVariable(5521, 0);
    QCOMPARE(cnc.steps.last(), QStringLiteral("sendHardLimits"));
    // 0.7 rounds to 1, which is what is stored and what sets the flag; 0 takes the flag away
    // again.
    cnc.setGVariable(5528, 0.7);
    QCOMPARE(cnc.runFlags(), 2);
    QCOMPARE(cnc.getFVariable(5528), 1.0);
    cnc.setGVariable(5528, 0);
    QCOMPARE(cnc.runFlags(), 0);
    cnc.setGVariable(6083, 2.4);
    QCOMPARE(cnc.soft_limit_control, 2);
    QVERIFY(cnc.softLimitsTimer()->isActive());
    cnc.setGVariable(7005, 1.2);
    QVERIFY(cnc.knife_enabled);
    QCOMPARE(cnc.getFVariable(7005), 1.0);
}

void TstZelCNCMotionEffects::softLimitOverride()
{
    MotionCore cnc;
    // A non-zero override replaces both x limits, with 0 as the lower one and the written value as
    // the upper one.
    cnc.setGVariable(5821, 250);
    QCOMPARE(cnc.steps, (QStringList{"setSoftLimit 0 0 0", "setSoftLimit 1 0 250"}));
    QVERIFY(cnc.softLimitsTimer()->isActive());
    cnc.steps.clear();
    // Only the maximum is present, so the reset below has one limit to restore and one to leave
    // alone.
    cnc.addItem(QStringLiteral("working-area-max-x"), 800.0);
    LogCapture log;
    cnc.setGVariable(5821, 0);
    // The missing minimum item leaves that limit.
    QCOMPARE(cnc.steps, QStringList{"setSoftLimit 1 0 800"});
    // The -1 is what the log prints for the missing minimum; it is not sent as a limit.
    QVERIFY(log.contains("Reset SoftLimit OVERRIDE:: -1 800"));
    QCOMPARE(cnc.getFVariable(5821), 0.0);
}

void TstZelCNCMotionEffects::rotationPoint()
{
    MotionCore cnc;
    cnc.setNotConfigured(false);
    // A non-zero start angle, so the check below can show that a single point leaves the angle as
    // it was.
    cnc.nc_transform.setAngleSheet(3);
    cnc.position = ZelXPoint(10, 20, 0);
    cnc.setGVariable(8199, 2);
    QVERIFY(!cnc.nc_transform.sheetPoint1Set);
    QVERIFY(cnc.nc_transform.sheetPoint2Set);
    QCOMPARE(cnc.nc_transform.sheetX2, 10.0);
    // The point taken is also published in the store, x in 8212 and y in 8213.
    QCOMPARE(cnc.getFVariable(8212), 10.0);
    QCOMPARE(cnc.getFVariable(8213), 20.0);
    QCOMPARE(cnc.nc_transform.angleSheet, 3.0);
    QVERIFY(cnc.steps.isEmpty());
    QCOMPARE(cnc.getFVariable(8199), 2.0);
    // Two points: the direction from the first to the second, brought near an axis.
    cnc.position = ZelXPoint(0, 0, 0);
    // Taking the first point discards the second, so the points must be taken in the order 1, 2
    // for an angle to result.
    cnc.setGVariable(8199, 1);
    QVERIFY(cnc.nc_transform.sheetPoint1Set);
    QVERIFY(!cnc.nc_transform.sheetPoint2Set);
    cnc.position = ZelXPoint(-10, 1.7632698070846497, 0); // 170 degrees
    // From (0, 0) to (-10, 1.763) the direction is 170 degrees. Less a half turn that is -10,
    // which goes to both angleSheet and 8195 and regenerates the flipped program.
    cnc.setGVariable(8199, 2);
    QVERIFY(std::fabs(cnc.nc_transform.angleSheet + 10) < 1e-9);
    QVERIFY(std::fabs(cnc.getFVariable(8195) + 10) < 1e-9);
    QCOMPARE(cnc.steps, (QStringList{"fillFlip", "generateFlip"}));
    // Any other value starts again.
    cnc.steps.clear();
    cnc.setGVariable(8199, 0);
    QVERIFY(!cnc.nc_transform.sheetPoint1Set);
    QVERIFY(!cnc.nc_transform.sheetPoint2Set);
    QCOMPARE(cnc.steps, QStringList{"generateNoFlip"});
    // Refused by the run check: nothing at all.
    cnc.runningAllowed = false;
    cnc.steps.clear();
    cnc.setGVariable(8199, 1);
    QCOMPARE(cnc.getFVariable(8199), 0.0);
    QVERIFY(!cnc.nc_transform.sheetPoint1Set);
    QVERIFY(cnc.steps.isEmpty());
}

// Quarter turns are taken off until the angle is within 45 degrees of an axis: 170 - 180 = -10,
// 100 - 90 = 10, -100 + 90 = -10. 135 is equally far from 90 and 180, and its row fixes the result
// as 45, not -45; 45 itself stays.
void TstZelCNCMotionEffects::sheetAngleCorrection_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("corrected");
    QTest::newRow("170") << 170.0 << -10.0;
    QTest::newRow("100") << 100.0 << 10.0;
    QTest::newRow("30") << 30.0 << 30.0;
    QTest::newRow("-170") << -170.0 << 10.0;
    QTest::newRow("-100") << -100.0 << -10.0;
    QTest::newRow("135") << 135.0 << 45.0;
    QTest::newRow("45") << 45.0 << 45.0;
}

void TstZelCNCMotionEffects::sheetAngleCorrection()
{
    QFETCH(double, angle);
    QFETCH(double, corrected);
    QCOMPARE(ZelCNC::sheetAngleCorrected(angle), corrected);
}

void TstZelCNCMotionEffects::sheetAngle()
{
    MotionCore cnc;
    // The transform is applied only on a configured core; the end of this test shows the same kind
    // of writes stopping at the store.
    cnc.setNotConfigured(false);
    cnc.setVariable(8205, 1.5);
    // Writing the sheet angle also picks up the program angle already in 8205, so both reach
    // nc_transform together, and 8199 is set to 2.
    cnc.setGVariable(8195, 12);
    QCOMPARE(cnc.nc_transform.angleSheet, 12.0);
    QCOMPARE(cnc.nc_transform.anglePrg, 1.5);
    QCOMPARE(cnc.getFVariable(8199), 2.0);
    QCOMPARE(cnc.steps, (QStringList{"fillFlip", "generateFlip"}));
    cnc.steps.clear();
    // A difference of 0.0005 degrees counts as no change, which avoids regenerating the program
    // for nothing.
    cnc.setGVariable(8195, 12.0005);
    QVERIFY(cnc.steps.isEmpty());
    // Both angles must be 0 for the plain program to come back, so the 1.5 in 8205 is cleared
    // first.
    cnc.setVariable(8205, 0);
    cnc.setGVariable(8195, 0);
    QCOMPARE(cnc.steps, QStringList{"generateNoFlip"});
    cnc.steps.clear();
    // With both angles at 0, 8197 alone is enough to need the flipped program.
    cnc.setGVariable(8197, 1);
    QCOMPARE(cnc.steps, (QStringList{"fillFlip", "generateFlip"}));
    // Not configured: the store only.
    cnc.steps.clear();
    cnc.setNotConfigured(true);
    cnc.setGVariable(8205, 5);
    cnc.setGVariable(8196, 1);
    QVERIFY(cnc.steps.isEmpty());
    QCOMPARE(cnc.getFVariable(8205), 5.0);
}

// 6067 is the share of lines done, 6063 / 6064: 10 / 40 = 0.25, then 20 / 40 = 0.5. Writing either
// number updates it.
void TstZelCNCMotionEffects::programLines()
{
    MotionCore cnc;
    cnc.setVariable(6063, 10.0);
    cnc.setVariable(6064, 40);
    cnc.setVariable(6067, 0.25);
    // 10.2 rounds to the current line, so neither the line nor the share moves.
    cnc.setGVariable(6063, 10.2);
    QCOMPARE(cnc.getFVariable(6063), 10.0);
    QCOMPARE(cnc.getFVariable(6067), 0.25);
    cnc.setGVariable(6063, 20);
    QCOMPARE(cnc.getFVariable(6067), 0.5);
    cnc.setGVariable(6064, 0);
    QCOMPARE(cnc.getFVariable(6067), 0.0);
    // No line count: the share is not computed.
    LogCapture log;
    cnc.setGVariable(6063, 30);
    QCOMPARE(cnc.getFVariable(6063), 30.0);
    QCOMPARE(cnc.getFVariable(6067), 0.0);
    QVERIFY(log.contains("6067 not computed"));
}

void TstZelCNCMotionEffects::spindleRatio()
{
    MotionCore cnc;
    cnc.setVariable(5716, 2);
    // 5717 is derived and the written 3 is discarded: it becomes 1024 times 5716, here 2 * 1024 =
    // 2048. Writing 5716 recomputes it, 0.5 * 1024 = 512.
    cnc.setGVariable(5717, 3);
    QCOMPARE(cnc.getFVariable(5717), 2048.0);
    cnc.setGVariable(5716, 0.5);
    QCOMPARE(cnc.getFVariable(5717), 512.0);
}

void TstZelCNCMotionEffects::speeds()
{
    MotionCore cnc;
    cnc.addItem(QStringLiteral("motion-feedspeed-xy"), 100.0);
    cnc.addItem(QStringLiteral("cnc-gvariable-7030"), 100.0);
    // One write has to keep three places equal, the store and both settings items, and tells the
    // pendant once.
    cnc.setGVariable(7030, 1500);
    QCOMPARE(cnc.getFVariable(7030), 1500.0);
    QCOMPARE(cnc.getItem("motion-feedspeed-xy")->Value, 1500.0);
    QCOMPARE(cnc.getItem("cnc-gvariable-7030")->Value, 1500.0);
    QCOMPARE(cnc.steps, QStringList{"sendHardPendantSpeed"});
    cnc.steps.clear();
    // 7605 on its own stays in the store and leaves 7030 alone, whereas 7695 below carries its
    // value to 7605, 7030 and the feed speed item.
    cnc.setGVariable(7605, 4);
    QCOMPARE(cnc.getFVariable(7605), 4.0);
    QCOMPARE(cnc.getFVariable(7030), 1500.0);
    cnc.setGVariable(7695, 900);
    QCOMPARE(cnc.getFVariable(7605), 900.0);
    QCOMPARE(cnc.getFVariable(7695), 900.0);
    QCOMPARE(cnc.getFVariable(7030), 900.0);
    QCOMPARE(cnc.getItem("motion-feedspeed-xy")->Value, 900.0);
    cnc.setGVariable(7070, 0.4);
    QCOMPARE(cnc.jogStepFlag, 0);
    // The flag follows the rounded value: 0.4 gives 0 and leaves it clear, 2.6 gives 3 and sets it
    // to 1.
    cnc.setGVariable(7070, 2.6);
    QCOMPARE(cnc.jogStepFlag, 1);
    QCOMPARE(cnc.getFVariable(7070), 3.0);
    cnc.setGVariable(7073, 50);
    // An exact comparison, so it also shows that the writes to 7605, 7695 and 7070 since the last
    // clear triggered no step.
    QCOMPARE(cnc.steps, QStringList{"sendHardPendantOverspeed"});
    cnc.effectiveFeedOverride = 1.5;
    const double rapidCeiling = cnc.getFVariable(7079);
    // The rapid override is passed on first, then the feed override in effect is sent again. 7079
    // itself keeps its old value, because the write acts as a command and not as a store.
    cnc.setGVariable(7079, 2);
    QCOMPARE(cnc.calls().mid(cnc.calls().size() - 2),
             (QStringList{"setMotionOverspeedG0 2", "setMotionOverspeed 1.5"}));
    QCOMPARE(cnc.getFVariable(7079), rapidCeiling);
    cnc.setGVariable(7650, 3);
    cnc.setGVariable(7651, 40);
    QCOMPARE(cnc.creep_speed_time, 3.0);
    QCOMPARE(cnc.creep_speed_percentage, 40.0);
    QCOMPARE(cnc.getFVariable(7650), 3.0);
    QCOMPARE(cnc.getFVariable(7651), 40.0);
}

void TstZelCNCMotionEffects::jogAndTeach()
{
    MotionCore cnc;
    const double jogSize = cnc.getFVariable(5522);
    // The size goes to setJogSize, which this rig only records, so 5522 still reads as before.
    cnc.setGVariable(5522, 0.1);
    QCOMPARE(cnc.calls().last(), QStringLiteral("setJogSize 0.1"));
    QCOMPARE(cnc.getFVariable(5522), jogSize);
    // 8340 acts as a command: the direction is passed on and the variable reads 0 afterwards.
    cnc.setGVariable(8340, -1);
    QCOMPARE(cnc.steps.last(), QStringLiteral("axisPlusJog -1"));
    QCOMPARE(cnc.getFVariable(8340), 0.0);
    cnc.setGVariable(8355, 3);
    // 3.2 rounds to the 3 already set, so the pendant is told only once.
    cnc.setGVariable(8355, 3.2);
    QCOMPARE(cnc.steps.count("sendHardPendant"), 1);
    QSignalSpy ncMessages(&cnc, &ZelCNC::ncMessage);
    cnc.setGVariable(5527, 4.6);
    QCOMPARE(ncMessages.size(), 1);
    QCOMPARE(ncMessages.first().first().toInt(), 5);
    cnc.setGVariable(8522, 70000);
    // 70000 = 1 * 65536 + 4464, sent low word first after the variable number.
    QCOMPARE(cnc.mailbox().last(), (QVector<quint16>{8522, 4464, 1}));
    QCOMPARE(cnc.getFVariable(8522), 70000.0);

    cnc.position = ZelXPoint(1, 2, 3);
    // 8715 chooses where a taught point comes from. With 3 it is the machine position, so z is 3;
    // with 7 it is the variables from 8721 on, one per axis, so 8721 gives x = 4 and 8726 gives
    // axis 5 = 9. Writing 100 to 8720 adds the point.
    cnc.setVariable(8715, 3);
    cnc.setGVariable(8720, 100);
    cnc.setVariable(8715, 7);
    cnc.setVariable(8721, 4);
    cnc.setVariable(8726, 9);
    cnc.setGVariable(8720, 100);
    QCOMPARE(cnc.taughtPoints.size(), 2);
    QCOMPARE(cnc.taughtPoints[0].z, 3.0);
    QCOMPARE(cnc.taughtPoints[1].x, 4.0);
    QCOMPARE(cnc.taughtPoints[1].get(5), 9.0);
    QVERIFY(cnc.taughtPointsChanged);
    // Reset so that the check after 199, which empties the list, can't pass on the flag left by
    // the additions.
    cnc.taughtPointsChanged = false;
    cnc.setGVariable(8720, 199);
    QVERIFY(cnc.taughtPoints.isEmpty());
    QVERIFY(cnc.taughtPointsChanged);
    cnc.setGVariable(8720, 999);
    QCOMPARE(cnc.steps.last(), QStringLiteral("generateTeachList"));
    QCOMPARE(cnc.getFVariable(8720), 0.0);

    // Until the core is configured, an encoder write makes no such call; the 6 below is a new
    // value, so that write counts as a change.
    cnc.setGVariable(9203, 5);
    QVERIFY(!cnc.steps.contains("syncEncPosition 3 3"));
    cnc.setNotConfigured(false);
    cnc.setGVariable(9203, 6);
    QCOMPARE(cnc.steps.last(), QStringLiteral("syncEncPosition 3 3"));
    QCOMPARE(cnc.getFVariable(9203), 6.0);
}

void TstZelCNCMotionEffects::tubeModes()
{
    MotionCore cnc;
    // This value selects a tube mode in one go: it sets both the tube type and the tube axis, and
    // is stored as given.
    cnc.setGVariable(7448, 88888801);
    QCOMPARE(cnc.tubeType(), 100);
    QCOMPARE(cnc.tubeAxis(), 2);
    QCOMPARE(cnc.getFVariable(7448), 88888801.0);
    cnc.setGVariable(7453, 99);
    QCOMPARE(cnc.steps, QStringList{"updateXYTube 99"});
    // Updates the tube again with the 99 still held in 7453, not with its own value 1.
    cnc.setGVariable(7455, 1);
    QCOMPARE(cnc.steps.last(), QStringLiteral("updateXYTube 99"));
    cnc.steps.clear();
    cnc.addItem(QStringLiteral("cnc-pulses-per-unit-1"), 320.0);
    // Leaving the tube mode restores motor 1 from its configured pulses, 320. A second 0 is no
    // change and does nothing.
    cnc.setGVariable(7453, 0);
    QCOMPARE(cnc.steps, QStringList{"setDimension 1 320"});
    cnc.steps.clear();
    cnc.setGVariable(7453, 0);
    QVERIFY(cnc.steps.isEmpty());
}

// 9251 is sent as record 336. Record 338 carries the size of the ratio 9252 / 9251 without its
// sign: 3 / -1.5 gives 2.0, and after 9252 becomes 6 it is 4.0. A write to either variable
// therefore refreshes 338.
void TstZelCNCMotionEffects::handWheel()
{
    MotionCore cnc;
    cnc.setVariable(9252, 3.0);
    cnc.setGVariable(9251, -1.5);
    const QList<VariableWrite> writes = cnc.writes();
    QCOMPARE(writes.size(), 2);
    // Builds the expected record: the code, then the double's 64 bits as four 16-bit words, lowest
    // first. memcpy reads the bits without breaking the aliasing rules.
    const auto words = [](unsigned short code, double value) {
        quint64 bits;
        std::memcpy(&bits, &value, 8);
        return QVector<quint16>{code, quint16(bits), quint16(bits >> 16), quint16(bits >> 32),
                                quint16(bits >> 48)};
    };
    // 31 has its five low bits set, matching the five values of the record.
    QCOMPARE(writes[0].mask, quint32(31));
    QCOMPARE(writes[0].values, words(336, -1.5));
    QCOMPARE(writes[1].values, words(338, 2.0));
    cnc.clear();
    cnc.setGVariable(9252, 6);
    QCOMPARE(cnc.writes()[0].values, words(338, 4.0));
    // A first value of 0 gives no ratio.
    cnc.clear();
    LogCapture log;
    cnc.setGVariable(9251, 0);
    QCOMPARE(cnc.writes().size(), 1);
    cnc.clear();
    cnc.setGVariable(9252, 1);
    QVERIFY(cnc.writes().isEmpty());
    // One line for each refused ratio: from writing 9251 as 0, and from writing 9252 while 9251
    // was still 0.
    QCOMPARE(log.count("record 338 not sent"), 2);
    cnc.setGVariable(9250, 70000);
    QCOMPARE(cnc.mailbox().last(), (QVector<quint16>{337, 4464, 1}));
}

// Older firmware takes fixed-point numbers with 24 fractional bits. No ratio is formed: writing
// 9251 sends record 336 alone although 9252 already holds 3.
void TstZelCNCMotionEffects::handWheelOldFirmware()
{
    MotionCore cnc;
    cnc.firmware = 16.9;
    cnc.setVariable(9252, 3.0);
    cnc.setGVariable(9251, -1.5);
    // -1.5 x 2^24 = -25165824 = 0xFFFF FE80 0000 in 48 bits; the fourth word is 0.
    QCOMPARE(cnc.writes().size(), 1);
    QCOMPARE(cnc.writes()[0].values, (QVector<quint16>{336, 0x0000, 0xfe80, 0xffff, 0}));
    cnc.clear();
    cnc.setGVariable(9252, 0.5);
    // 338 carries 9252 itself here, not 0.5 / 1.5: 0.5 * 2^24 = 8388608 = 0x00800000, so the
    // second word is 0x0080.
    QCOMPARE(cnc.writes()[0].values, (QVector<quint16>{338, 0x0000, 0x0080, 0x0000, 0}));
}

ZEL_TEST(TstZelCNCMotionEffects)
#include "tst_zelcnc_motioneffects.moc"
