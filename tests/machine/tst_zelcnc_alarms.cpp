// The sensor errors and their reactions, the board's alarm packets, the motion blockings, the
// devices' exception counts and the input events the board watches.
#include "statusrig.h"

#include <motion/devdrive.h>
#include <support/bytes.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cstring>

// The six bytes of an event as sent.
static QByteArray eventBytes(const zelcnc_event_t &e)
{
    // The bytes are copied, so the result outlives the event. The comparison covers the struct's
    // whole memory, so the layout and order of its fields are tested along with their values.
    return QByteArray(reinterpret_cast<const char *>(&e), sizeof e);
}

// The list keeps the order of plc_events, so a comparison with it checks the number and order of
// the events as well as their contents.
static QList<QByteArray> eventList(const ZelCNC &cnc)
{
    QList<QByteArray> out;
    for (const zelcnc_event_t &e : cnc.plc_events)
        out << eventBytes(e);
    return out;
}

static QByteArray six(int a, int b, int c, int d, int e, int f)
{
    return bytes({a, b, c, d, e, f});
}

// A position packet without axes that reports the board state; each packet its own tick.
static QByteArray boardState(int state, int tick)
{
    // The state is a single byte after two zero bytes and two 32-bit zeros. The tick goes both
    // into the packet and to frame(), so callers pass a new one for each packet, as blockings()
    // does with 1, 2 and 3.
    return frame('6', QByteArray(2, 0) + le32(0) + le32(0) + char(state) + char(tick) + char(0),
                 tick);
}

// Each test builds its own StatusCore, so no raised error, variable or work status carries over to
// the next one. Qt Test pairs a slot ending in _data with the slot of the same name without it, so
// the two must be renamed together.
class TstZelCNCAlarms : public QObject
{
    Q_OBJECT

private slots:
    void raisedTwiceStopsOnce();
    void endSwitchWhileJogging_data();
    void endSwitchWhileJogging();
    void endSwitchWhileRunning_data();
    void endSwitchWhileRunning();
    void reactions_data();
    void reactions();
    void collisionWhileRunningAndJogging();
    void sensorHandlers();
    void clearing();
    void resetClearsEveryCode();
    void codesAbove62();
    void unitSensorBits_data();
    void unitSensorBits();
    void alarmPackets_data();
    void alarmPackets();
    void blockings();
    void deviceExceptions();
    void triggers();
    void emergencyStopSetting();
    void sensorsMaskAndEvent();
};

// The second raise finds the code's bit already in the mask and does nothing: one stop, one
// message and one entry in the alarm list.
void TstZelCNCAlarms::raisedTwiceStopsOnce()
{
    StatusNeighbours neighbours;
    MessageCollector collector;
    StatusCore cnc;
    // The reaction is chosen while the error is being raised, so the run must be set before
    // setSenError.
    cnc.setWorkStatus(2);
    cnc.setSenError(15);
    cnc.setSenError(15);
    QCOMPARE(cnc.madeOf("stopProgram"), QStringList{"stopProgram 15"});
    QCOMPARE(cnc.lastStopReason(), 15);
    QCOMPARE(collector.texts(),
             QStringList{"Error: Air pressure sensor deactivated. Program stopped!"});
    QCOMPARE(neighbours.events(), QStringList{"append 15"});
    // Each code has its variable at 9300 + code, here 9315. 9300 itself says that at least one
    // error is active.
    QCOMPARE(cnc.getFVariable(9315), 1.0);
    QCOMPARE(cnc.getFVariable(9300), 1.0);
    // The mask has 64 bits, so the one is widened before the shift; a plain int would not reach
    // the upper codes.
    QCOMPARE(cnc.sensorErrorMask, quint64(1) << 15);
}

// A switch stops the jogging only when its own axis moves towards it: the plus switch at a
// positive velocity, the minus switch at a negative one.
void TstZelCNCAlarms::endSwitchWhileJogging_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("velocity");
    QTest::addColumn<bool>("stops");
    QTest::newRow("X+ jogging negatively") << 0 << 0 << -100 << false;
    QTest::newRow("X+ jogging positively") << 0 << 0 << 100 << true;
    QTest::newRow("X- jogging negatively") << 1 << 0 << -100 << true;
    QTest::newRow("Y- jogging negatively") << 3 << 1 << -1 << true;
    // The sign cannot be taken from whether a code is even or odd: X+ is 0 and X- is 1, but C+ is
    // 29 and C- is 30.
    QTest::newRow("C+ jogging positively") << 29 << 5 << 1 << true;
    QTest::newRow("C- jogging positively") << 30 << 5 << 1 << false;
    // Code 2 looks at axis 1, which stands still here, so the moving X axis is left alone.
    QTest::newRow("Y+ while X jogs") << 2 << 0 << 100 << false;
}

void TstZelCNCAlarms::endSwitchWhileJogging()
{
    QFETCH(int, code);
    QFETCH(int, axis);
    QFETCH(int, velocity);
    QFETCH(bool, stops);
    MessageCollector collector;
    StatusCore cnc;
    cnc.jogVelocities[size_t(axis)] = velocity;
    cnc.setSenError(unsigned(code));
    if (stops) {
        // The whole list is compared, so this also proves that no program stop was made; the work
        // status was never set to running.
        QCOMPARE(cnc.made, QStringList{"sendAlarmStopJogging 1"});
        QCOMPARE(collector.texts(), QStringList{"End switch activated. Jogging stopped!"});
    } else {
        QVERIFY(cnc.made.isEmpty());
        QVERIFY(collector.texts().isEmpty());
    }
}

void TstZelCNCAlarms::endSwitchWhileRunning_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("ignored");
    QTest::addColumn<bool>("stops");
    // Variable 5521 at 1 suppresses the stop and its message, but the error itself is still
    // raised.
    QTest::newRow("X+ with hard limits ignored") << 0 << 1.0 << false;
    QTest::newRow("X+") << 0 << 0.0 << true;
    QTest::newRow("B-") << 28 << 0.0 << true;
}

void TstZelCNCAlarms::endSwitchWhileRunning()
{
    QFETCH(int, code);
    QFETCH(double, ignored);
    QFETCH(bool, stops);
    MessageCollector collector;
    LogCapture log;
    StatusCore cnc;
    cnc.setVariable(5521, ignored);
    cnc.setWorkStatus(2);
    cnc.setSenError(unsigned(code));
    // Checked for both outcomes: ignoring the hard limits must not hide the state of the switch.
    QVERIFY(cnc.sensorErrorRaised(unsigned(code)));
    if (stops) {
        // The end switches share stop reason 10, so only the log line tells which one it was, for
        // example "End-sensor-stopped 28" for B-.
        QCOMPARE(cnc.made, QStringList{"stopProgram 10"});
        QCOMPARE(collector.texts(), QStringList{"Error: End switch activated. Program stopped!"});
        QVERIFY(log.contains(QStringLiteral("End-sensor-stopped %1").arg(code)));
    } else {
        QVERIFY(cnc.made.isEmpty());
        QVERIFY(collector.texts().isEmpty());
    }
}

// In homingFlags bit 0 stands for 7391 and bit 8 for 7399. So 0x002 expects only 7392 at 1, 0x020
// only 7396, and 0x1ff all nine.
void TstZelCNCAlarms::reactions_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("running");
    // Two values choose the direction of Z: -2 jogs it at +50 (upwards) and 2 at -50 (downwards).
    // The other axes jog at +50.
    QTest::addColumn<int>("jogAxis"); // -1: none jogs
    QTest::addColumn<bool>("forcedHoming");
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("homingFlags"); // bit per flag 7391..7399 set to 1
    // The reason for the jogging stop is 6 plus the axis: 7 for Y (axis 1), 11 for C (axis 5)
    // further down. This jogging stop brings no message; the text comes with the program stop.
    QTest::newRow("servo Y not ready while Y jogs and running")
        << 9 << true << 1 << false << QStringList{"sendAlarmStopJogging 7", "stopProgram 8"}
        << QStringList{"Error: Servo driver not ready. Program stopped!"} << 0x002;
    // X2 belongs to X: it sets the flag of X, and a jogging Y goes on.
    QTest::newRow("servo X2 not ready while Y jogs")
        << 8 << false << 1 << false << QStringList{} << QStringList{} << 0x001;
    QTest::newRow("servo C not ready while C jogs")
        << 13 << false << 5 << false << QStringList{"sendAlarmStopJogging 11"} << QStringList{}
        << 0x020;
    // The order is part of the expectation: first the jogging stops, then the program, and the
    // forced homing is checked last.
    QTest::newRow("emergency stop while jogging and running, forced homing")
        << 17 << true << 4 << true
        << QStringList{"sendAlarmStopJogging 2", "stopProgram 8", "checkForcedHoming 1"}
        << QStringList{"Emergency Button pressed. Jogging stopped!",
                       "Emergency Button pressed. Program stopped!"}
        << 0x1ff;
    // Even with nothing moving, an emergency stop sets the homing flags of all nine axes.
    QTest::newRow("second emergency stop idle")
        << 18 << false << -1 << false << QStringList{} << QStringList{} << 0x1ff;
    // The jogging text has two blanks before "Alarm" and the program text one. The texts are
    // compared exactly, so a change of either must be made here too.
    QTest::newRow("servo alarm while jogging and running")
        << 31 << true << 0 << false << QStringList{"sendAlarmStopJogging 2", "stopProgram 8"}
        << QStringList{"Servo driver(s)  Alarm. Jogging stopped!",
                       "Servo driver(s) Alarm. Program stopped!"}
        << 0x1ff;
    // Collision codes 6 and 47 leave Z alone while it moves upwards and stop it on the way down.
    QTest::newRow("collision while Z jogs upwards")
        << 6 << false << -2 << false << QStringList{} << QStringList{} << 0;
    QTest::newRow("collision while Z jogs downwards")
        << 47 << false << 2 << false << QStringList{"sendAlarmStopJogging 3"}
        << QStringList{"Collision Alarm. Jogging stopped!"} << 0;
    QTest::newRow("short circuit") << 22 << false << -1 << false << QStringList{}
                                   << QStringList{"Step motor short circuit detected!"} << 0;
    QTest::newRow("Z+ stops the height control")
        << 4 << false << -1 << false << QStringList{"sendHControlStop"} << QStringList{} << 0;
    // The run goes on here: the only action is to stop the height control.
    QTest::newRow("following error of the extra axis stops the height control")
        << 35 << true << -1 << false << QStringList{"sendHControlStop"} << QStringList{} << 0;
    // The stop reason is not always the code: code 23 stops with 22, while coolant and safety
    // switch stop with their own codes 14 and 21.
    QTest::newRow("spindle driver while running")
        << 23 << true << -1 << false << QStringList{"stopProgram 22"}
        << QStringList{"Error: Spindle driver not ready. Program stopped!"} << 0;
    QTest::newRow("coolant while running")
        << 14 << true << -1 << false << QStringList{"stopProgram 14"}
        << QStringList{"Error: Coolant sensor deactivated. Program stopped!"} << 0;
    QTest::newRow("safety switch while running")
        << 21 << true << -1 << false << QStringList{"stopProgram 21"}
        << QStringList{"Error: Safety switch activated. Program stopped!"} << 0;
    QTest::newRow("safety switch idle")
        << 21 << false << -1 << false << QStringList{} << QStringList{} << 0;
    // Running and jogging at once, yet nothing is stopped. The row still has a check that counts,
    // as reactions() looks at 9320 for it.
    QTest::newRow("link lost only sets the state")
        << 20 << true << 0 << false << QStringList{} << QStringList{} << 0;
}

void TstZelCNCAlarms::reactions()
{
    QFETCH(int, code);
    QFETCH(bool, running);
    QFETCH(int, jogAxis);
    QFETCH(bool, forcedHoming);
    QFETCH(QStringList, made);
    QFETCH(QStringList, messages);
    QFETCH(int, homingFlags);
    MessageCollector collector;
    StatusCore cnc;
    // The flags start at 0, so a 1 found at the end was set by the reaction.
    for (int n = 7391; n <= 7399; ++n)
        cnc.setVariable(n, 0);
    cnc.xml_cfg.forced_homing_emergency = forcedHoming;
    if (jogAxis == -2)
        cnc.jogVelocities[2] = 50;
    else if (jogAxis == 2)
        cnc.jogVelocities[2] = -50;
    else if (jogAxis >= 0)
        cnc.jogVelocities[size_t(jogAxis)] = 50;
    // Status 1 is used here and 2 in the other tests; the reactions treat both as a run.
    if (running)
        cnc.setWorkStatus(1);
    cnc.setSenError(unsigned(code));
    QCOMPARE(cnc.made, made);
    QCOMPARE(collector.texts(), messages);
    for (int axis = 0; axis < 9; ++axis)
        QCOMPARE(cnc.getFVariable(7391 + axis), (homingFlags >> axis) & 1 ? 1.0 : 0.0);
    QCOMPARE(cnc.getFVariable(9300 + code), 1.0);
}

// A collision stops the run, then the jogging, then the run that still stops once more.
void TstZelCNCAlarms::collisionWhileRunningAndJogging()
{
    MessageCollector collector;
    StatusCore cnc;
    cnc.setWorkStatus(2);
    cnc.jogVelocities[0] = 10;
    cnc.setSenError(47);
    // The two program stops differ in their reason, 8 for the first and 9 for the second, which
    // shows that they come from separate checks.
    QCOMPARE(cnc.made, (QStringList{"stopProgram 8", "sendAlarmStopJogging 3", "stopProgram 9"}));
    QCOMPARE(collector.texts(),
             (QStringList{"Collision Alarm. Program stopped!", "Collision Alarm. Jogging stopped!",
                          "Error: Collision Alarm(2). Program stopped!"}));
    // Ignored hard limits ignore the collision sensor as well.
    StatusCore ignoring;
    ignoring.setVariable(5521, 1);
    ignoring.setWorkStatus(2);
    ignoring.jogVelocities[0] = 10;
    ignoring.setSenError(6);
    QVERIFY(ignoring.made.isEmpty());
}

void TstZelCNCAlarms::sensorHandlers()
{
    StatusCore cnc;
    // Handlers are stored by the position of their item name, so the index is looked up and does
    // not depend on the order of the names.
    cnc.sensor_handlers[cnc.sensorItemNames.indexOf("sensor-air-pressure")] = "air_low";
    cnc.sensor_handlers[cnc.sensorItemNames.indexOf("sensor-tip-shock")] = "shock";
    cnc.sensor_handlers[cnc.sensorItemNames.indexOf("sensor-tip-shock2")] = "shock2";
    // With hard limits ignored the collision still runs its handler; 5521 holds back only the
    // stops.
    cnc.setVariable(5521, 1);
    cnc.setSenError(15);
    // Code 47 starts the handler of sensor-tip-shock, not the one of sensor-tip-shock2, which is
    // filled in to tell the two apart.
    cnc.setSenError(47);
    // An empty name runs nothing; end switches have no handler.
    cnc.setSenError(19);
    cnc.setSenError(0);
    QCOMPARE(cnc.made, (QStringList{"startSoftPLC air_low", "startSoftPLC shock"}));
}

void TstZelCNCAlarms::clearing()
{
    StatusNeighbours neighbours;
    StatusCore cnc;
    cnc.setSenError(3);
    cnc.clearSenError(3);
    QCOMPARE(cnc.getFVariable(9303), 0.0);
    QCOMPARE(cnc.getFVariable(9300), 0.0);
    cnc.setSenError(3);
    cnc.setSenError(5);
    // 9300 stays at 1 because code 5 is still active; it falls to 0 only with the last error, as
    // in the first part.
    cnc.clearSenError(3);
    QCOMPARE(cnc.getFVariable(9303), 0.0);
    QCOMPARE(cnc.getFVariable(9305), 1.0);
    QCOMPARE(cnc.getFVariable(9300), 1.0);
    QCOMPARE(neighbours.events(),
             (QStringList{"append 3", "remove 3", "append 3", "append 5", "remove 3"}));
    // Cleared, a code raises again.
    cnc.setSenError(3);
    QCOMPARE(neighbours.events().last(), QString("append 3"));
}

void TstZelCNCAlarms::resetClearsEveryCode()
{
    StatusNeighbours neighbours;
    StatusCore cnc;
    cnc.setSenError(0);
    // 0 and 62 are the two ends of the range of codes that can be raised.
    cnc.setSenError(62);
    // Drops the two "append" entries, so that only the removals of the reset are compared.
    neighbours.clear();
    cnc.sensorsErrorsReset();
    QStringList removed;
    // The reset removes all 64 codes in rising order, whether raised or not, including 63, which
    // can never be raised.
    for (int code = 0; code <= 63; ++code)
        removed << QStringLiteral("remove %1").arg(code);
    QCOMPARE(neighbours.events(), removed);
    QCOMPARE(cnc.sensorErrorMask, quint64(0));
    QCOMPARE(cnc.getFVariable(9300), 0.0);
    QCOMPARE(cnc.getFVariable(9362), 0.0);
}

void TstZelCNCAlarms::codesAbove62()
{
    StatusNeighbours neighbours;
    StatusCore cnc;
    // An odd value that neither raising (1) nor clearing (0) would write, so any write to 9363
    // shows.
    cnc.setVariable(9363, 5);
    cnc.setSenError(63);
    cnc.setSenError(200);
    QCOMPARE(cnc.sensorErrorMask, quint64(0));
    QCOMPARE(cnc.getFVariable(9300), 0.0);
    QVERIFY(neighbours.events().isEmpty());
    // Clearing still takes them off the alarm list, and writes no variable.
    cnc.clearSenError(63);
    QCOMPARE(neighbours.events(), QStringList{"remove 63"});
    QCOMPARE(cnc.getFVariable(9363), 5.0);
}

// The board's bits follow an order of their own, so no offset leads to the code: bit 0 is code 17,
// bit 21 is code 0. The homing flags depend on the bit alone and are set on clearing as on
// raising.
void TstZelCNCAlarms::unitSensorBits_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("bit");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("homingFlags");
    QTest::newRow("bit 2 cleared still homes X")
        << false << 2 << QStringList{"clearSenError 7"} << 0x001;
    QTest::newRow("bit 0 raised homes all") << true << 0 << QStringList{"setSenError 17"} << 0x1ff;
    QTest::newRow("bit 5 homes Y") << true << 5 << QStringList{"setSenError 24"} << 0x002;
    QTest::newRow("bit 9 homes C") << false << 9 << QStringList{"clearSenError 13"} << 0x020;
    QTest::newRow("bit 21") << true << 21 << QStringList{"setSenError 0"} << 0;
    QTest::newRow("bit 29") << true << 29 << QStringList{"setSenError 27"} << 0;
    QTest::newRow("bit 38") << true << 38 << QStringList{"setSenError 31"} << 0x1ff;
    // Bits 10 and 37 have no code: neither a raise nor a clear may follow.
    QTest::newRow("bit 10 does nothing") << true << 10 << QStringList{} << 0;
    QTest::newRow("bit 37 does nothing") << true << 37 << QStringList{} << 0;
}

void TstZelCNCAlarms::unitSensorBits()
{
    QFETCH(bool, on);
    QFETCH(int, bit);
    QFETCH(QStringList, calls);
    QFETCH(int, homingFlags);
    StatusCore cnc;
    for (int n = 7391; n <= 7399; ++n)
        cnc.setVariable(n, 0);
    // Forgets what the preparation recorded, so calls() holds only what changeSenError does.
    cnc.clear();
    cnc.changeSenError(on, unsigned(bit));
    QCOMPARE(cnc.calls(), calls);
    for (int axis = 0; axis < 9; ++axis)
        QCOMPARE(cnc.getFVariable(7391 + axis), (homingFlags >> axis) & 1 ? 1.0 : 0.0);
}

// The codes are ASCII letters, 67 being 'C'. The status is 0 idle, 1 starting, 2 running and 3
// stopping.
void TstZelCNCAlarms::alarmPackets_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("logged");
    QTest::newRow("C while idle") << 67 << 0 << QStringList{} << QStringList{} << false;
    // The 5 in the text is the 32-bit value that alarmPackets() sends with the code.
    QTest::newRow("C while running")
        << 67 << 2 << QStringList{} << QStringList{"(5) Error: Unknown command code."} << false;
    QTest::newRow("B while running")
        << 66 << 2 << QStringList{"stopProgram 7"}
        << QStringList{"Command Buffer empty. Execution terminated."} << false;
    QTest::newRow("B while idle") << 66 << 0 << QStringList{} << QStringList{} << false;
    QTest::newRow("F while starting")
        << 70 << 1 << QStringList{"stopProgram 7"}
        << QStringList{"Command Buffer fault. Execution terminated."} << false;
    // This one is only logged, and only in a run: no stop and no message.
    QTest::newRow("N while running") << 78 << 2 << QStringList{} << QStringList{} << true;
    QTest::newRow("N while stopping") << 78 << 3 << QStringList{} << QStringList{} << false;
    QTest::newRow("S while running") << 83 << 2 << QStringList{} << QStringList{} << false;
}

void TstZelCNCAlarms::alarmPackets()
{
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QStringList, made);
    QFETCH(QStringList, messages);
    QFETCH(bool, logged);
    MessageCollector collector;
    LogCapture log;
    StatusCore cnc;
    cnc.setWorkStatus(status);
    // Through the router: 'T', the code, the 32-bit value.
    cnc.status(QByteArray("T") + char(code) + le32(5));
    QCOMPARE(cnc.made, made);
    QCOMPARE(collector.texts(), messages);
    QCOMPARE(log.contains("Received command number error. running further."), logged);
}

void TstZelCNCAlarms::blockings()
{
    MessageCollector collector;
    StatusCore cnc;
    // Jogging (board state 109) into a blocked direction stops the jogging, nothing else.
    hand(cnc, boardState(109, 1));
    // Makes sure the packet has arrived; otherwise the checks below would test another state.
    QCOMPARE(cnc.devDrive()->code(), 109);
    // Raised while still idle. Raised after setWorkStatus(2), the end switch would stop the run
    // itself and add a message that the comparison below does not expect.
    cnc.setSenError(2);
    cnc.setWorkStatus(2);
    cnc.jogVelocities[0] = -3;
    cnc.motionBlocked = true;
    cnc.made.clear();
    cnc.checkBlockings();
    QCOMPARE(cnc.made, (QStringList{"isMotionBlocked -3", "sendAlarmStopJogging 5"}));
    // Not blocked: a run on an end switch is stopped.
    cnc.motionBlocked = false;
    cnc.made.clear();
    cnc.checkBlockings();
    QCOMPARE(cnc.made, (QStringList{"isMotionBlocked -3", "stopProgram 13"}));
    // The collector was not cleared in between, so both passes together brought exactly one
    // message.
    QCOMPARE(collector.texts(), QStringList{"Motion blocked by Limit Switch."});
    // Idle in another state: nothing.
    cnc.setWorkStatus(0);
    hand(cnc, boardState(22, 2));
    QCOMPARE(cnc.devDrive()->code(), 22);
    cnc.made.clear();
    cnc.checkBlockings();
    QVERIFY(cnc.made.isEmpty());
    // The PLC's move (state 28) is stopped as a run is, unless hard limits are ignored.
    hand(cnc, boardState(28, 3));
    QCOMPARE(cnc.devDrive()->code(), 28);
    cnc.made.clear();
    cnc.checkBlockings();
    // The work status is still 0, so state 28 alone leads to the stop. isMotionBlocked is not
    // asked, as it was in state 109.
    QCOMPARE(cnc.made, QStringList{"stopProgram 13"});
    cnc.setVariable(5521, 1);
    cnc.made.clear();
    cnc.checkBlockings();
    QVERIFY(cnc.made.isEmpty());
    // No end switch active: nothing.
    cnc.setVariable(5521, 0);
    cnc.clearSenError(2);
    cnc.setSenError(6);
    cnc.made.clear();
    cnc.checkBlockings();
    QVERIFY(cnc.made.isEmpty());
}

void TstZelCNCAlarms::deviceExceptions()
{
    StatusCore cnc;
    device_var_array_t device;
    device.device = 7;
    cnc.deviceVariables << device;
    cnc.addDeviceException(7, 0x12);
    cnc.addDeviceException(7, 0x34);
    // Device 9 is not in the list: its exception is dropped and no entry is made for it.
    cnc.addDeviceException(9, 0x56);
    QCOMPARE(cnc.deviceVariables.size(), 1);
    QCOMPARE(cnc.deviceVariables[0].exceptions, 2u);
    QCOMPARE(cnc.deviceVariables[0].lastException, 0x34u);
}

void TstZelCNCAlarms::triggers()
{
    StatusCore cnc;
    zelcnc_event_t timer;
    timer.kind = 0;
    timer.number = 1;
    timer.timing = 500;
    cnc.plc_events << timer;
    // As sent, a trigger starts with 2, then comes the fourth argument, the first three and the
    // fifth: 1, 3, 2, 9, 16 becomes 2, 9, 1, 3, 2, 16.
    cnc.addTrigger(1, 3, 2, 9, 16);
    cnc.parseSensorEmergency(12, 1);
    // Slots above 3 become 0.
    cnc.addTrigger(4, 5, 6, 255, 7);
    QCOMPARE(eventList(cnc),
             (QList<QByteArray>{eventBytes(timer), six(2, 9, 1, 3, 2, 16), six(4, 255, 12, 1, 0, 0),
                                six(2, 255, 0, 5, 6, 7)}));
    // Both the last trigger and the emergency event have 255 as second byte, so only the first
    // byte tells them apart: 2 goes, 4 and the timer's 0 stay.
    cnc.clearTriggers();
    QCOMPARE(eventList(cnc), (QList<QByteArray>{eventBytes(timer), six(4, 255, 12, 1, 0, 0)}));
}

void TstZelCNCAlarms::emergencyStopSetting()
{
    MessageCollector collector;
    LogCapture log;
    StatusCore cnc;
    cnc.parseSensorEmergency(QStringLiteral("12;1"));
    QCOMPARE(eventList(cnc), QList<QByteArray>{six(4, 255, 12, 1, 0, 0)});
    // A new setting updates the one event.
    cnc.parseSensorEmergency(QStringLiteral("7;0"));
    QCOMPARE(eventList(cnc), QList<QByteArray>{six(4, 255, 7, 0, 0, 0)});
    QVERIFY(collector.texts().isEmpty());
    // Malformed settings leave the list as it is.
    for (const QString &bad : {QStringLiteral("12"), QStringLiteral("1;2;3"), QStringLiteral(""),
                               QStringLiteral("x;1")}) {
        // Cleared in each round, so every malformed text must bring exactly one message of its
        // own.
        collector.clear();
        cnc.parseSensorEmergency(bad);
        QCOMPARE(eventList(cnc), QList<QByteArray>{six(4, 255, 7, 0, 0, 0)});
        QCOMPARE(collector.texts(), QStringList{"Syntax Error: Emergency stop setup:" + bad});
        QVERIFY(log.contains("Syntax Error: Emergency stop setup:" + bad));
    }
    // A first number of -1 takes the event out of the list.
    cnc.parseSensorEmergency(QStringLiteral("-1;0"));
    QVERIFY(cnc.plc_events.isEmpty());
}

void TstZelCNCAlarms::sensorsMaskAndEvent()
{
    StatusCore cnc;
    // Start values opposite to what the reaction writes: 7390 goes to 0, and 7391 to 7399 go to 1.
    cnc.setVariable(7390, 1);
    for (int n = 7391; n <= 7399; ++n)
        cnc.setVariable(n, 0);
    // A running timer blocks the reaction, so it is stopped before the first call.
    cnc.configureTimer()->stop();
    // The reaction needs bit 2 (value 4) set in the first argument and clear in the second. Here
    // it is set in both, and in the next call it is missing from the first.
    cnc.setSensorsMask_and_Event(4, 4);
    cnc.setSensorsMask_and_Event(3, 0);
    QVERIFY(!cnc.configureTimer()->isActive());
    QCOMPARE(cnc.getFVariable(7390), 1.0);
    // 0xfb is 0xff without bit 2, so the condition holds although all other bits are set in both.
    cnc.setSensorsMask_and_Event(0xff, 0xfb);
    QVERIFY(cnc.configureTimer()->isActive());
    QCOMPARE(cnc.configureTimer()->interval(), 1000);
    QCOMPARE(cnc.getFVariable(7390), 0.0);
    for (int n = 7391; n <= 7399; ++n)
        QCOMPARE(cnc.getFVariable(n), 1.0);
    // While the timer runs nothing more happens.
    cnc.setVariable(7390, 1);
    // These arguments would meet the condition, so 7390 keeping its 1 is due to the running timer
    // alone.
    cnc.setSensorsMask_and_Event(4, 0);
    QCOMPARE(cnc.getFVariable(7390), 1.0);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here as well, after the class.
ZEL_TEST(TstZelCNCAlarms)
#include "tst_zelcnc_alarms.moc"
