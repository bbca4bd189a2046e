// The operator's jogging of the core object: key jogging with its speeds, the X and Y latches,
// the start and stop slots in continuous and step mode, the jog hot keys, the additional axis's
// slots, the release of held keys when the application loses activation and the head boards'
// height jog. Axes are linear at 1000 pulses per mm with a jog speed of 1000 mm/min, so that a
// speed v (mm/min) asks for the demand v / 1000 x 32767.
#include <support/devicerig.h>
#include "jogaxesrig.h"
#include <support/mailboxrecords.h>
#include "pendantrig.h"
#include "unitsrig.h"

#include <support/bytes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// The core object with a chosen PLC procedure, blocked directions, and the stops and height
// jogs recorded.
class KeysCore : public RecordingCore
{
public:
    // Starting state of the tests: override 7074 and Z percent 7024 at 100 leave a demand
    // unscaled, 5522 holds the continuous mark 88.88 with step mode off in 7070, and 4003 at 90 is
    // the distance mode that a step run has to restore.
    KeysCore()
    {
        setUpLinearJogAxes(*this);
        setVariable(7074, 100);
        setVariable(7024, 100);
        setVariable(5522, 88.88);
        setVariable(7070, 0);
        setVariable(4003, 90);
    }
    int getPLCProc() const override { return plcProc; }
    // directions must point to at least nine ints. A 0 in blocked leaves the axis free; any other
    // value refuses a move whose direction equals it. With blocked[0] = 1 an X+ press is refused
    // and an X- press goes.
    bool isMotionBlocked(int *directions) override
    {
        for (int n = 0; n < 9; ++n) {
            if (blocked[n] != 0 && directions[n] == blocked[n])
                return true;
        }
        return false;
    }
    // This and the height jog below record their argument without calling the base class, so a
    // test sees which request was made while nothing is carried out.
    void stopProgram(int reason) override { stops << reason; }
    void dev_thcJog(int speed) override { thcJogs << speed; }
    // Plain stores of step and mode that leave a running jog as it is. latches() depends on this
    // when it enters step mode with both axes latched.
    void stepMode(double step)
    {
        setVariable(5522, step);
        setVariable(7070, 1);
    }
    int plcProc = 0;
    int blocked[9] = {};
    QList<int> stops;
    QList<int> thcJogs;
};

// The jog velocity commands sent, by their axis masks.
QList<int> jogMasks(const RecordingCore &cnc)
{
    QList<int> out;
    for (const DeviceCommand &c : cnc.deviceCommands()) {
        // Command 109 carries its axis mask in the first payload byte, bit n for axis n: 1 is X, 2
        // is Y and 3 is both in one command.
        if (c.command == 109)
            out << quint8(c.payload.at(0));
    }
    return out;
}

// refusedStarts() presses every slot in this table, so a start slot left out here is not checked
// against the jog refusal. The names are looked up at run time and must match the declared slots
// exactly.
const char *const StartSlots[] = {
    "xminusJogStart",  "xplusJogStart",  "yminusJogStart",      "yplusJogStart",
    "xyminusJogStart", "xyplusJogStart", "xminusyplusJogStart", "xplusyminusJogStart",
    "zminusJogStart",  "zplusJogStart",  "aminusJogStart",      "aplusJogStart",
    "bminusJogStart",  "bplusJogStart",  "cminusJogStart",      "cplusJogStart",
    "uminusJogStart",  "uplusJogStart",  "vminusJogStart",      "vplusJogStart",
    "hplusJogStart",   "hminusJogStart", "fplusJogStart",       "fminusJogStart",
};

// invokeMethod returns false when the object has no slot of that name, and QVERIFY2 then reports
// the name. The macro returns from this helper only, so the calling test runs on after such a
// failure.
void invoke(ZelCNC &cnc, const char *slot)
{
    QVERIFY2(QMetaObject::invokeMethod(&cnc, slot), slot);
}

// The wireless pendant's numbered action 1: the X+ start slot, on release the X stop slot.
class PendantKeysCore : public KeysCore
{
public:
    // The qualified call runs ZelCNC's own handling, so that a queued pendant event really travels
    // on to applyNAction() below.
    void checkXHC() override { ZelCNC::checkXHC(); }
    void applyNAction(int number, bool released, const QString *, bool) override
    {
        if (number != 1)
            return;
        // The count shows a release that runs twice. The demand could not show it, since a second
        // stop leaves it at 0 as well.
        releases += released ? 1 : 0;
        invoke(*this, released ? "xJogStop" : "xplusJogStart");
    }
    int releases = 0;
};

} // namespace

class TstZelCNCJogKeys : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls the slot ending in _data first to fill the table, then runs the slot of the
    // same name once per row. The two names must change together.
    void keyJogDemand_data();
    void keyJogDemand();
    void keyJogRelease();
    void keyJogWithoutJogSpeed();
    void dcMotorZ();
    void stepStarts_data();
    void stepStarts();
    void continuousStarts();
    void refusedStarts();
    void latches();
    void stopSlots();
    void activationLoss();
    void hotKeys();
    void repeatJogHotKey();
    void additionalAxisSlots();
    void headBoardJog();
    void notReadyRunsNoStep();
    void pendantStopReleasesAHeldJog();
};

// override goes to G-variable 7074, plcSpeed to 7605, plcSpeed2 to 7695 and zPercent to 7024.
// zSource picks the Z speed under a PLC procedure: 0 the PLC speed, 1 the rapid speed, 2 the jog
// speed.
void TstZelCNCJogKeys::keyJogDemand_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("dir");
    QTest::addColumn<int>("plcProc");
    QTest::addColumn<double>("override");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<double>("plcSpeed");
    QTest::addColumn<double>("plcSpeed2");
    QTest::addColumn<int>("zSource");
    QTest::addColumn<double>("zPercent");
    QTest::addColumn<int>("demand");
    // Ctrl and Shift held on the work screen's keyboard rather than latched.
    QTest::addColumn<bool>("held");

    QTest::newRow("override 100") << 0 << 1 << 0 << 100.0 << false << false << 0.0 << 0.0 << 0
                                  << 100.0 << 32767 << false;
    // -16383.5 rounds away from zero.
    QTest::newRow("override 50") << 0 << -1 << 0 << 50.0 << false << false << 0.0 << 0.0 << 0
                                 << 100.0 << -16384 << false;
    // -1638350 / 100 truncates.
    QTest::newRow("ctrl 50") << 1 << -1 << 0 << 100.0 << true << false << 0.0 << 0.0 << 0 << 100.0
                             << -16383 << false;
    // 32767 x 150 / 100 = 49150.5 is cut to 49150, as in the Ctrl row; rounding would give 49151.
    QTest::newRow("shift 150") << 1 << 1 << 0 << 100.0 << false << true << 0.0 << 0.0 << 0 << 100.0
                               << 49150 << false;
    // G-variable 7605 wins over 7695, and Ctrl at 50 % does not scale the PLC speed: 250 / 1000 x
    // 32767 = 8191.75, which rounds to 8192.
    QTest::newRow("plc 60 G7605") << 0 << 1 << 60 << 100.0 << true << false << 250.0 << 750.0 << 0
                                  << 100.0 << 8192 << false;
    // With 7605 at 0 the speed comes from 7695: 750 / 1000 x 32767 = 24575.25, which rounds to
    // 24575 and takes the sign of the direction.
    QTest::newRow("plc 15 G7695") << 0 << -1 << 15 << 100.0 << false << false << 0.0 << 750.0 << 0
                                  << 100.0 << -24575 << false;
    // Feed 2000 mm/min.
    QTest::newRow("plc 60 feed") << 0 << 1 << 60 << 100.0 << false << false << 0.0 << 0.0 << 0
                                 << 100.0 << 65534 << false;
    // The Z percent scales the PLC speed: 50 % of 250 is 125 mm/min, and 0.125 x 32767 = 4095.875
    // rounds to 4096.
    QTest::newRow("plc 60 Z at 50 %")
        << 2 << 1 << 60 << 100.0 << false << false << 250.0 << 0.0 << 0 << 50.0 << 4096 << false;
    // The rapid speed 6000 mm/min, then 25 % of it.
    QTest::newRow("plc 60 Z rapid")
        << 2 << -1 << 60 << 100.0 << false << false << 250.0 << 0.0 << 1 << 25.0 << -49151 << false;
    // Source 2 passes over the 250 in 7605 and takes the jog speed of 1000 mm/min, hence the full
    // demand.
    QTest::newRow("plc 60 Z jog speed")
        << 2 << 1 << 60 << 100.0 << false << false << 250.0 << 0.0 << 2 << 100.0 << 32767 << false;
    // Procedure 51 does not switch to the PLC speeds: the 250 in 7605 is ignored and the demand is
    // that of the plain jog speed.
    QTest::newRow("plc 51 is none")
        << 0 << 1 << 51 << 100.0 << false << false << 250.0 << 0.0 << 0 << 100.0 << 32767 << false;
    QTest::newRow("ctrl held 50") << 1 << -1 << 0 << 100.0 << true << false << 0.0 << 0.0 << 0
                                  << 100.0 << -16383 << true;
    QTest::newRow("shift held 150")
        << 1 << 1 << 0 << 100.0 << false << true << 0.0 << 0.0 << 0 << 100.0 << 49150 << true;
}

void TstZelCNCJogKeys::keyJogDemand()
{
    QFETCH(int, axis);
    QFETCH(int, dir);
    QFETCH(int, plcProc);
    QFETCH(double, override);
    QFETCH(bool, ctrl);
    QFETCH(bool, shift);
    QFETCH(double, plcSpeed);
    QFETCH(double, plcSpeed2);
    QFETCH(int, zSource);
    QFETCH(double, zPercent);
    QFETCH(int, demand);
    QFETCH(bool, held);
    KeysCore cnc;
    cnc.plcProc = plcProc;
    cnc.setVariable(7074, override);
    cnc.setVariable(7605, plcSpeed);
    cnc.setVariable(7695, plcSpeed2);
    cnc.setVariable(7030, 2000);
    cnc.setVariable(7031, 0);
    cnc.setVariable(7024, zPercent);
    cnc.thc_z_jog_speed_source = zSource;
    (held ? cnc.ctrlKeyHeld : cnc.jogCtrlMode) = ctrl;
    // Both switches and their speeds are set on every row, so that the mode or held flag alone
    // decides whether a percentage applies. keyJogRelease() covers the modes without their
    // switches.
    cnc.ctrl_jog_enabled = true;
    cnc.ctrl_jog_speed = 50;
    (held ? cnc.shiftKeyHeld : cnc.jogShiftMode) = shift;
    cnc.shift_jog_enabled = true;
    cnc.shift_jog_speed = 150;
    cnc.keyJog(axis, dir);
    QCOMPARE(cnc.jogVelocities[size_t(axis)], demand);
    // Plus keys take the bits from 0 and minus keys the bits from 16, so the mask tells the
    // direction as well as the axis: Y- is 1 << 17.
    QCOMPARE(cnc.jogHeldKeys, dir > 0 ? 1u << axis : 1u << (axis + 16));
    QCOMPARE(jogMasks(cnc), QList<int>{1 << axis});
}

void TstZelCNCJogKeys::keyJogRelease()
{
    KeysCore cnc;
    // Ctrl or Shift mode without its switch enabled jogs at the override.
    cnc.jogCtrlMode = cnc.jogShiftMode = true;
    cnc.keyJog(1, 1);
    QCOMPARE(cnc.jogVelocities[1], 32767);
    // Pressing the opposite direction needs no release in between. The demand changes its sign,
    // and bit 17 replaces bit 1 instead of joining it, so that one release is enough to clear the
    // axis.
    cnc.keyJog(1, -1);
    QCOMPARE(cnc.jogVelocities[1], -32767);
    QCOMPARE(cnc.jogHeldKeys, 1u << 17);
    cnc.clear();
    cnc.keyJog(1, 0);
    QCOMPARE(cnc.jogVelocities[1], 0);
    QCOMPARE(cnc.jogHeldKeys, 0u);
    // The release still sends one command for Y, mask 1 << 1 = 2, because the device has to
    // receive the zero demand. With no axis left to jog, the timer stops too.
    QCOMPARE(jogMasks(cnc), QList<int>{2});
    QVERIFY(!cnc.joggingTimer()->isActive());

    cnc.clear();
    // There are eight demands, for axes 0 to 7, so 8 and -1 are the nearest indexes outside. Both
    // key jogs must refuse them before they touch a demand or a held bit.
    cnc.keyJog(8, 1);
    cnc.keyJog(-1, 1);
    cnc.keyJogLocked(8, 1, 500);
    cnc.keyJogLocked(-1, -1, 500);
    QVERIFY(cnc.records().isEmpty());
    QCOMPARE(cnc.jogHeldKeys, 0u);
}

// An axis without a jog speed gets no demand and one log line. The 250 in 7605 does not stand in
// for it: procedure 60 ends the same way as procedure 0, and so does the latched jog.
void TstZelCNCJogKeys::keyJogWithoutJogSpeed()
{
    KeysCore cnc;
    cnc.setVariable(7050, 0);
    cnc.setVariable(7051, 0.01);
    cnc.setVariable(7605, 250);
    for (int proc : {0, 60}) {
        cnc.plcProc = proc;
        // A new capture in each pass keeps the expected count at 1; a shared one would add up the
        // messages of both procedures.
        LogCapture log;
        cnc.keyJog(0, 1);
        QCOMPARE(cnc.jogVelocities[0], 0);
        QCOMPARE(log.count("no jog speed of axis 0"), 1);
    }
    LogCapture log;
    cnc.keyJogLocked(0, 1, 500);
    QCOMPARE(cnc.jogVelocities[0], 0);
    QCOMPARE(log.count("no jog speed of axis 0"), 1);
    QVERIFY(jogMasks(cnc).isEmpty());
}

// With profile type 2 and thc_dc_control set, Z is driven by a short record to 8972 instead of a
// jog velocity command. The value is a share of 4095, scaled by the Z percent and the override,
// both in percent, hence the division by 10000.
void TstZelCNCJogKeys::dcMotorZ()
{
    KeysCore cnc;
    cnc.xml_cfg.profile_type = 2;
    cnc.thc_dc_control = 1;
    cnc.setVariable(7024, 50);
    // 50 x 4095 x 100 / 10000 = 2047.5.
    cnc.keyJog(2, 1);
    // -2047.5 rounds away from zero to -2048, so up and down run at equal speed. The record holds
    // it as an unsigned 32-bit value, which is why the expectation casts it.
    cnc.keyJog(2, -1);
    cnc.keyJog(2, 0);
    QCOMPARE(mailboxRecords(cnc, 8972),
             (QList<QVector<quint16>>{shortRecord(8972, 2048), shortRecord(8972, quint32(-2048)),
                                      shortRecord(8972, 0)}));
    QCOMPARE(cnc.jogHeldKeys, 0u);
    QVERIFY(jogMasks(cnc).isEmpty());
    // The slots reach it through the key jog.
    cnc.clear();
    invoke(cnc, "zplusJogStart");
    invoke(cnc, "zJogStop");
    QCOMPARE(mailboxRecords(cnc, 8972),
             (QList<QVector<quint16>>{shortRecord(8972, 2048), shortRecord(8972, 0)}));
    // Other machines jog Z as any axis.
    cnc.clear();
    // thc_dc_control is still 1 here, so the flag alone does not divert Z. The 50 in 7024 no
    // longer scales the demand either, because no PLC procedure is active.
    cnc.xml_cfg.profile_type = 0;
    cnc.keyJog(2, 1);
    QVERIFY(mailboxRecords(cnc, 8972).isEmpty());
    QCOMPARE(cnc.jogVelocities[2], 32767);
}

// A step goes out either as a pendant move or as a direct run of G-code. In these rows X and Y
// change to the direct run between 200.5 and 201, Z stays with the pendant move even at 300, and
// the axes A to V use the direct run at any step.
void TstZelCNCJogKeys::stepStarts_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("distanceMode");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("X- 250") << QByteArray("xminusJogStart") << 250.0 << 90
                            << QStringList{"directRun G91G0X-250.0000;G90"};
    QTest::newRow("X+ 250") << QByteArray("xplusJogStart") << 250.0 << 90
                            << QStringList{"directRun G91G0X250.0000;G90"};
    // The arguments start with the axis, counted from 1, and the signed step. This is the largest
    // X step in the table that still goes as a pendant move.
    QTest::newRow("X- 200.5") << QByteArray("xminusJogStart") << 200.5 << 90
                              << QStringList{"cmdPendantMove 1 -200.5 0 0"};
    QTest::newRow("Y+ 201") << QByteArray("yplusJogStart") << 201.0 << 90
                            << QStringList{"directRun G91G0 Y201.0000;G90"};
    QTest::newRow("Y- 10") << QByteArray("yminusJogStart") << 10.0 << 90
                           << QStringList{"cmdPendantMove 2 -10 0 0"};
    QTest::newRow("Z- 300") << QByteArray("zminusJogStart") << 300.0 << 90
                            << QStringList{"cmdPendantMove 3 -300 0 0"};
    // The number is padded to eight characters with four decimals, so 1 has two blanks in front
    // and -1 has one. The comparison is exact, blanks included.
    QTest::newRow("A+ 1") << QByteArray("aplusJogStart") << 1.0 << 90
                          << QStringList{"directRun G91G0A  1.0000;G90"};
    // The distance mode is already 91, so the run has nothing to restore and the closing G90 is
    // left off.
    QTest::newRow("A- 1 in G91") << QByteArray("aminusJogStart") << 1.0 << 91
                                 << QStringList{"directRun G91G0A -1.0000"};
    QTest::newRow("B- 0.1") << QByteArray("bminusJogStart") << 0.1 << 90
                            << QStringList{"directRun G91G0B -0.1000;G90"};
    QTest::newRow("C+ 0.5") << QByteArray("cplusJogStart") << 0.5 << 90
                            << QStringList{"directRun G91G0 C  0.5000;G90"};
    QTest::newRow("U- 2") << QByteArray("uminusJogStart") << 2.0 << 90
                          << QStringList{"directRun G91G0U -2.0000;G90"};
    QTest::newRow("V+ 2") << QByteArray("vplusJogStart") << 2.0 << 90
                          << QStringList{"directRun G91G0 V  2.0000;G90"};
    // A long diagonal is one run with both axes in the same block, so they move together.
    QTest::newRow("X+Y- 250") << QByteArray("xplusyminusJogStart") << 250.0 << 90
                              << QStringList{"directRun G91G0X250.0000 Y-250.0000;G90"};
    // A short diagonal has no combined pendant move: it becomes two commands, X first and then Y.
    QTest::newRow("X-Y- 5") << QByteArray("xyminusJogStart") << 5.0 << 90
                            << QStringList{"cmdPendantMove 1 -5 0 0", "cmdPendantMove 2 -5 0 0"};
    QTest::newRow("X-Y+ 5") << QByteArray("xminusyplusJogStart") << 5.0 << 90
                            << QStringList{"cmdPendantMove 1 -5 0 0", "cmdPendantMove 2 5 0 0"};
}

void TstZelCNCJogKeys::stepStarts()
{
    QFETCH(QByteArray, slot);
    QFETCH(double, step);
    QFETCH(int, distanceMode);
    QFETCH(QStringList, calls);
    KeysCore cnc;
    cnc.stepMode(step);
    cnc.setVariable(4003, distanceMode);
    invoke(cnc, slot.constData());
    QCOMPARE(cnc.calls(), calls);
    // A step move ends by itself. It therefore sends no jog velocity and marks no key as held.
    QVERIFY(jogMasks(cnc).isEmpty());
    QCOMPARE(cnc.jogHeldKeys, 0u);
    // A run that changes no distance mode of the core object leaves its item alone.
    QCOMPARE(cnc.getFVariable(4003), double(distanceMode));
    QVERIFY(!cnc.getItem("cnc-g-codes-interpreter-default-distance-mode"));
}

void TstZelCNCJogKeys::continuousStarts()
{
    KeysCore cnc;
    // A diagonal start acts as two key jogs, so both axes get a demand and a held bit of their
    // own: bit 0 for X+ and bit 17 for Y-.
    invoke(cnc, "xplusyminusJogStart");
    QCOMPARE(cnc.jogVelocities[0], 32767);
    QCOMPARE(cnc.jogVelocities[1], -32767);
    QCOMPARE(cnc.jogHeldKeys, 1u | (1u << 17));
    invoke(cnc, "vminusJogStart");
    QCOMPARE(cnc.jogVelocities[7], -32767);
    // Continuous mode with a step set (G-variable 7070 = 0) does not step.
    cnc.setVariable(5522, 5);
    invoke(cnc, "cplusJogStart");
    QCOMPARE(cnc.jogVelocities[5], 32767);
    QVERIFY(cnc.calls().isEmpty());

    // Step mode entered from continuous mode keeps the continuous mark as its step: a press
    // jogs while held, it does not move the axis 88.88 units.
    KeysCore marked;
    marked.setJogModeUnlimited();
    marked.setJogModeStep();
    QCOMPARE(marked.getFVariable(5522), 88.88);
    invoke(marked, "yplusJogStart");
    QVERIFY(marked.calls().isEmpty());
    QCOMPARE(marked.jogVelocities[1], 32767);
}

// G-variable 7071 at 1 refuses every jog, so the first part presses each slot, both latches and
// all ten hot keys in continuous and in step mode and expects no trace. The second part blocks
// single directions.
void TstZelCNCJogKeys::refusedStarts()
{
    for (bool step : {false, true}) {
        KeysCore cnc;
        if (step)
            cnc.stepMode(250);
        cnc.xml_cfg.profile_type = 4; // the additional axis's slots as well
        cnc.setVariable(7071, 1);
        for (const char *slot : StartSlots)
            invoke(cnc, slot);
        cnc.xJogLockedStart(1);
        cnc.yJogLockedStart(-1);
        for (int key = 1; key <= 10; ++key)
            cnc.jogHotkey(key);
        QVERIFY(cnc.records().isEmpty());
        QVERIFY(cnc.calls().isEmpty());
        QVERIFY(!cnc.jogLatchX && !cnc.jogLatchY);
        // G-variable 8340 holds the direction of the additional axis, so 0 shows that its slots
        // were refused too; they set this variable and send no jog command.
        QCOMPARE(cnc.getFVariable(8340), 0.0);
    }

    // A blocked direction sends nothing; the other one goes.
    KeysCore cnc;
    cnc.blocked[0] = 1;
    cnc.blocked[1] = -1;
    invoke(cnc, "xplusJogStart");
    invoke(cnc, "xplusyminusJogStart");
    // X- is free, but Y- is blocked. A diagonal is refused as a whole, since moving X alone would
    // leave the requested path.
    invoke(cnc, "xyminusJogStart");
    cnc.xJogLockedStart(1);
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(!cnc.jogLatchX);
    cnc.stepMode(2);
    invoke(cnc, "xplusJogStart");
    invoke(cnc, "yminusJogStart");
    QVERIFY(cnc.calls().isEmpty());
    invoke(cnc, "xminusJogStart");
    QCOMPARE(cnc.calls(), QStringList{"cmdPendantMove 1 -2 0 0"});
}

void TstZelCNCJogKeys::latches()
{
    KeysCore cnc;
    cnc.setVariable(9660, 500);
    // Only the sign of the argument counts, so 0 names no direction and must not set the latch.
    cnc.yJogLockedStart(0);
    QVERIFY(!cnc.jogLatchY);
    QVERIFY(cnc.records().isEmpty());
    // Half the jog speed, in the requested sign: -16383.5.
    cnc.yJogLockedStart(-5);
    QVERIFY(cnc.jogLatchY);
    QCOMPARE(cnc.jogVelocities[1], -16384);
    QCOMPARE(cnc.jogHeldKeys, 1u << 17);
    cnc.xJogLockedStart(3);
    QCOMPARE(cnc.jogVelocities[0], 16384);
    QCOMPARE(cnc.jogHeldKeys, 1u | (1u << 17));
    // While latched, the axis's starts jog at the latch speed, also in step mode.
    cnc.stepMode(1);
    // Step mode is on, yet the latched axis makes no step move: the press turns it round at the
    // latch speed, 500 / 1000 x 32767 = 16383.5, rounded to 16384.
    invoke(cnc, "yplusJogStart");
    QCOMPARE(cnc.jogVelocities[1], 16384);
    QVERIFY(cnc.calls().isEmpty());

    cnc.clear();
    cnc.yJogLockedStop();
    QVERIFY(!cnc.jogLatchY);
    QCOMPARE(cnc.jogVelocities[1], 0);
    QCOMPARE(cnc.jogHeldKeys, 1u);
    // Mask 3 is bits 0 and 1: the zero for Y goes out in one command with X, which is still
    // latched. That is also why the timer must keep running until X stops.
    QCOMPARE(jogMasks(cnc), QList<int>{3});
    QVERIFY(cnc.joggingTimer()->isActive());
    cnc.xJogLockedStop();
    QVERIFY(!cnc.jogLatchX);
    QCOMPARE(cnc.jogHeldKeys, 0u);
    QVERIFY(!cnc.joggingTimer()->isActive());

    // Without a latch speed: G-variable 7605, then 7695, then the feed.
    cnc.setVariable(9660, 0);
    cnc.setVariable(7605, 250);
    cnc.xJogLockedStart(1);
    QCOMPARE(cnc.jogVelocities[0], 8192);
    cnc.setVariable(7605, 0);
    cnc.setVariable(7695, 750);
    // A latched axis can be reversed without its stop slot in between. 750 / 1000 x 32767 =
    // 24575.25 gives -24575.
    cnc.xJogLockedStart(-1);
    QCOMPARE(cnc.jogVelocities[0], -24575);
}

void TstZelCNCJogKeys::stopSlots()
{
    KeysCore cnc;
    invoke(cnc, "xplusJogStart");
    invoke(cnc, "yminusJogStart");
    invoke(cnc, "zplusJogStart");
    invoke(cnc, "bplusJogStart");
    // B is not part of the xyz stop slot and needs its own. Without this line its demand would
    // remain and the all-zero comparison below would fail.
    invoke(cnc, "bJogStop");
    QCOMPARE(cnc.jogVelocities[4], 0);
    invoke(cnc, "xyzJogStop");
    QCOMPARE(cnc.jogVelocities, (std::array<int, 8>{}));
    QCOMPARE(cnc.jogHeldKeys, 0u);
    QVERIFY(!cnc.joggingTimer()->isActive());
    QVERIFY(cnc.stops.isEmpty());

    // Step mode: a stop of the step move only when the release should stop it.
    cnc.stepMode(1);
    invoke(cnc, "xJogStop");
    invoke(cnc, "xyJogStop");
    invoke(cnc, "zJogStop");
    QVERIFY(cnc.stops.isEmpty());
    cnc.stop_step_jogging_on_release = true;
    invoke(cnc, "xJogStop");
    invoke(cnc, "xyJogStop");
    invoke(cnc, "zJogStop");
    invoke(cnc, "vJogStop");
    // One stop with reason 33 per slot, also for xy, which covers two axes. Continuous mode above
    // asks for none, as zero demands already end the jog.
    QCOMPARE(cnc.stops, (QList<int>{33, 33, 33, 33}));
}

void TstZelCNCJogKeys::activationLoss()
{
    KeysCore cnc;
    cnc.keyJog(1, 1);
    cnc.keyJog(2, -1);
    // Becoming active must not touch a held key. Every other state tried here releases it, because
    // the key's release may go to another application and the axis would run on.
    cnc.applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(cnc.jogVelocities[1], 32767);
    cnc.applicationStateChanged(Qt::ApplicationInactive);
    QCOMPARE(cnc.jogVelocities[1], 0);
    QCOMPARE(cnc.jogVelocities[2], 0);
    QCOMPARE(cnc.jogHeldKeys, 0u);
    QVERIFY(!cnc.joggingTimer()->isActive());

    // A latch lasts to its stop slot.
    cnc.setVariable(9660, 500);
    cnc.xJogLockedStart(1);
    cnc.keyJog(1, 1);
    cnc.keyJog(2, -1);
    cnc.applicationStateChanged(Qt::ApplicationHidden);
    QCOMPARE(cnc.jogVelocities[0], 16384);
    // Only the latch's bit for X+ is left; the bits of Y+ and Z- are gone.
    QCOMPARE(cnc.jogHeldKeys, 1u);
    QCOMPARE(cnc.jogVelocities[1], 0);
    QCOMPARE(cnc.jogVelocities[2], 0);
    QVERIFY(cnc.joggingTimer()->isActive());

    // The DC-motor Z of a cutting table stops as well.
    KeysCore table;
    table.xml_cfg.profile_type = 2;
    table.thc_dc_control = 1;
    table.keyJog(2, 1);
    table.clear();
    table.applicationStateChanged(Qt::ApplicationInactive);
    QCOMPARE(mailboxRecords(table, 8972), QList<QVector<quint16>>{shortRecord(8972, 0)});
    // The first loss cleared the held key, so a second one finds nothing to release and sends no
    // further zero record.
    table.clear();
    table.applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(table.records().isEmpty());
}

void TstZelCNCJogKeys::hotKeys()
{
    KeysCore cnc;
    // A mapped key holds a direction code, not an axis: 2 is X+ and 6 is Z+. Key 1, the left key,
    // therefore jogs X+, and key 6, page up, jogs Z+.
    cnc.jog_key_left = 2;
    cnc.jog_key_pgup = 6;
    cnc.jog_key_down = 12; // no direction of this table
    cnc.jog_key_up = 0;    // none
    cnc.stepMode(0.1);
    cnc.jogHotkey(6);
    QCOMPARE(cnc.calls(), QStringList{"cmdPendantMove 3 0.1 0 0"});
    cnc.jogHotStop(6);
    QVERIFY(cnc.stops.isEmpty());
    cnc.stop_step_jogging_on_release = true;
    cnc.jogHotStop(6);
    QCOMPARE(cnc.stops, QList<int>{33});

    // Keys 7..10 are direction codes A-, A+, B-, B+ themselves.
    cnc.clear();
    cnc.jogHotkey(8);
    cnc.jogHotkey(9);
    QCOMPARE(cnc.calls(),
             (QStringList{"directRun G91G0A  0.1000;G90", "directRun G91G0B -0.1000;G90"}));

    // Unknown keys and keys without a direction do nothing.
    cnc.clear();
    cnc.stops.clear();
    // 0, -1, 11 and 1000 are no keys; 3, 4 and 12 lead to no direction. The release must be silent
    // too, although stop_step_jogging_on_release is on at this point.
    for (int key : {0, -1, 3, 4, 11, 12, 1000}) {
        cnc.jogHotkey(key);
        cnc.jogHotStop(key);
    }
    QVERIFY(cnc.calls().isEmpty());
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(cnc.stops.isEmpty());

    // Continuous mode: the left key mapped to X+ jogs and its release stops.
    cnc.setVariable(7070, 0);
    cnc.jogHotkey(1);
    QCOMPARE(cnc.jogVelocities[0], 32767);
    cnc.jogHotStop(1);
    QCOMPARE(cnc.jogVelocities[0], 0);
    QCOMPARE(cnc.jogHeldKeys, 0u);
    cnc.jogHotkey(10);
    QCOMPARE(cnc.jogVelocities[4], 32767);
    cnc.jogHotStop(10);
    QCOMPARE(cnc.jogVelocities[4], 0);
}

void TstZelCNCJogKeys::repeatJogHotKey()
{
    KeysCore cnc;
    cnc.stepMode(0.1);
    // The demands are set by hand to stand for axes in motion. Only their sign matters for the
    // repeated step: 100 gives +0.1 on X and -5 gives -0.1 on Y.
    cnc.jogVelocities[0] = 100;
    cnc.jogVelocities[1] = -5;
    cnc.jogVelocities[5] = 7;
    cnc.jogVelocities[6] = 9; // U is not repeated
    cnc.repeatJogHotKey();
    QCOMPARE(cnc.calls(), (QStringList{"cmdPendantMove 1 0.1 0 0", "cmdPendantMove 2 -0.1 0 0",
                                       "directRun G91G0 C  0.1000;G90"}));
}

// With profile type 4 the Z slots drive the additional axis. Its direction goes to G-variable 8340
// and its speed to 8341, here 600 x 50 % = 300, and no jog velocity command is sent.
void TstZelCNCJogKeys::additionalAxisSlots()
{
    KeysCore cnc;
    cnc.xml_cfg.profile_type = 4;
    cnc.setVariable(7074, 50);
    cnc.setVariable(8060, 600);
    invoke(cnc, "zplusJogStart");
    QCOMPARE(cnc.getFVariable(8340), 1.0);
    QCOMPARE(cnc.getFVariable(8341), 300.0);
    QVERIFY(jogMasks(cnc).isEmpty());
    invoke(cnc, "zJogStop");
    QCOMPARE(cnc.getFVariable(8340), 0.0);
    QVERIFY(!cnc.joggingTimer()->isActive());

    // No speed of its own: the f slots take half the Z jog speed, 500 per minute; the h slots
    // stay.
    cnc.setVariable(8060, 0);
    invoke(cnc, "hminusJogStart");
    QCOMPARE(cnc.getFVariable(8340), 0.0);
    invoke(cnc, "fminusJogStart");
    QCOMPARE(cnc.getFVariable(8340), -1.0);
    QCOMPARE(cnc.getFVariable(8341), 500.0);
    // The f stop slot leaves the direction standing; the h stop slot is the one that clears it.
    invoke(cnc, "fJogStop");
    QCOMPARE(cnc.getFVariable(8340), -1.0);
    invoke(cnc, "hJogStop");
    QCOMPARE(cnc.getFVariable(8340), 0.0);

    cnc.clear();
    cnc.stepMode(0.25);
    // In step mode the additional axis goes by pendant moves under axis number 32, and the missing
    // speed in 8060 does not hold them back.
    invoke(cnc, "zminusJogStart");
    invoke(cnc, "hplusJogStart");
    QCOMPARE(cnc.calls(),
             (QStringList{"cmdPendantMove 32 -0.25 0 0", "cmdPendantMove 32 0.25 0 0"}));
}

void TstZelCNCJogKeys::headBoardJog()
{
    KeysCore cnc;
    addStoppedUnits(cnc, 3);
    QCOMPARE(cnc.multidevCount(), 3);
    // Reading a queue also empties it, so this drops what adding the units queued and leaves only
    // the jog for the checks below.
    for (int i = 0; i < 3; ++i)
        queuedUnitCommands(*cnc.multidev(i));
    // Plain stores: the enable rule would start the links.
    cnc.setVariable(7101, 1);
    // 7101 and 7103 enable the first and the third board; the second one stays off and must
    // receive nothing.
    cnc.setVariable(7103, 1);
    cnc.setVariable(7009, 12.5);

    cnc.multidevJogZ("up");
    const QByteArray jog = bytes({118, 5, 9, 3, 1, 0, 0, 0, 0, 0});
    QCOMPARE(queuedUnitCommands(*cnc.multidev(0)), QList<QByteArray>{jog});
    QCOMPARE(queuedUnitCommands(*cnc.multidev(1)), QList<QByteArray>());
    QCOMPARE(queuedUnitCommands(*cnc.multidev(2)), QList<QByteArray>{jog});
    cnc.multidevJogZ("down");
    cnc.multidevJogZ("Up");
    cnc.multidevJogZ(QString());
    // Each call reaches dev_thcJog once. 12.5 rounds to 13 and "down" negates it; the direction is
    // compared with its case, so "Up" gives 0 just as an empty text does.
    QCOMPARE(cnc.thcJogs, (QList<int>{13, -13, 0, 0}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(queuedUnitCommands(*cnc.multidev(i)), QList<QByteArray>());
}

void TstZelCNCJogKeys::notReadyRunsNoStep()
{
    KeysCore cnc;
    // At 300 the X step is long enough for a direct run, and A uses one at any step, so both
    // presses meet the notReady check of that path.
    cnc.stepMode(300);
    cnc.notReady = true;
    invoke(cnc, "xplusJogStart");
    invoke(cnc, "aplusJogStart");
    QVERIFY(cnc.calls().isEmpty());
    cnc.notReady = false;
    invoke(cnc, "aplusJogStart");
    // A single call shows that the presses refused before were dropped and not kept for later.
    QCOMPARE(cnc.calls(), QStringList{"directRun G91G0A300.0000;G90"});
}

void TstZelCNCJogKeys::pendantStopReleasesAHeldJog()
{
    // Declared before the core, so it is destroyed after it and outlives any pendant the core
    // still has.
    ScopedXhcFactory factory;
    PendantKeysCore cnc;
    cnc.handlerControlStart();
    // Key 9 is bound to action 1, which PendantKeysCore turns into the X+ start slot on a press
    // and the X stop slot on a release.
    bindPendantKey(cnc, 9, 1, QString(), QString());
    queuePendantEvent(9, 17, 0);
    cnc.checkXHC();
    QCOMPARE(cnc.jogVelocities[0], 32767);
    // The pendant goes while its key is held, with an event still queued: the event is
    // dropped and the key's release runs once.
    queuePendantEvent(9, 17, 0);
    cnc.stopPendantThread();
    QCOMPARE(factory.stops, 1);
    QVERIFY(!cnc.xhc());
    QCOMPARE(queuedPendantEvents(), 0);
    QCOMPARE(cnc.jogVelocities[0], 0);
    QCOMPARE(cnc.jogHeldKeys, 0u);
    QCOMPARE(cnc.releases, 1);
    // A second stop finds neither a pendant nor a held key, so the release must not run again.
    cnc.stopPendantThread();
    QCOMPARE(cnc.releases, 1);
}

ZEL_TEST(TstZelCNCJogKeys)
#include "tst_zelcnc_jogkeys.moc"
