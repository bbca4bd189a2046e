// Run permissions and program checks of the core object: the start, player, PLC, load and jog
// checks on the raised alarm bits and the machine position, the job against the working area
// and the machine against the job's point, the working-area limits and their records to the
// board, limit control back on after a suspension, the operator's switch and the mirror copy
// of a network job.
#include <support/devicerig.h>
#include "quietdialogs.h"
#include "scopedjob.h"

#include <core/qcmdrec.h>
#include <machine/zelguineighbours.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace
{

// Builds the mask the checks read as raised alarm bits: {0, 17} gives 0x20001 and an empty list
// gives 0. Entries must lie in 0..63, since a wider shift is undefined.
quint64 bitsOf(const QList<int> &bits)
{
    quint64 mask = 0;
    // The one is widened to 64 bits before the shift because the tables use bits above 31, such as
    // 47 for the second collision input.
    for (int bit : bits)
        mask |= quint64(1) << bit;
    return mask;
}

// Sets the machine and the work position to the same point, so a test that places the machine this
// way has no offset between the two.
void placeMachine(ZelCNC &cnc, double x, double y = 0, double z = 0)
{
    const ZelXPoint p(x, y, z);
    cnc.devDrive()->setMachinePosition(p);
    cnc.devDrive()->setWorkPosition(p);
}

// A working-area record as written to board variables 130..132.
QVector<quint16> areaRecord(int axis, qint32 steps)
{
    // The signed step count is reinterpreted as 32 unsigned bits and sent low word first. For
    // -10000 the bits are 0xFFFFD8F0, so the values after the axis word are 0xD8F0 and 0xFFFF.
    const quint32 bits = quint32(steps);
    return {quint16(axis), quint16(bits & 0xFFFF), quint16(bits >> 16)};
}

// Picks the working-area records out of everything the core wrote and keeps their order, so a
// comparison with the result also proves which record went first.
QList<QVector<quint16>> areaRecords(const RecordingCore &cnc)
{
    QList<QVector<quint16>> out;
    for (const VariableWrite &w : cnc.writes()) {
        // Mask 7 stands for the three variables 130, 131 and 132 written together; a write of
        // fewer of them is not taken for a record.
        if (w.slave == 2 && w.first == 130 && w.mask == 7)
            out << w.values;
    }
    return out;
}

// Creates the missing parent folders and replaces an existing file, as WriteOnly truncates it. A
// failed open or a short write gives false, which callers turn into a test failure with QVERIFY.
bool writePermissionFile(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(name).path());
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The mirror check of `job` under the network folder `share`; the messages it posts.
QList<MessageCollector::Message> mirrored(RecordingCore &cnc, const QString &share,
                                          const QString &mirror, const QString &job)
{
    cnc.xml_cfg.network_folders = QStringList{share};
    cnc.xml_cfg.network_mirror = mirror;
    cnc.setFilenameOperate(job);
    // The collector starts after the job is set, so the returned list holds what the check itself
    // posted and nothing from the preparation.
    MessageCollector messages;
    cnc.checkNetworkMirror();
    return messages.messages();
}

// A file that cannot be opened reads as an empty array, the same as an empty file, so the tests
// compare with content that is not empty.
QByteArray readPermissionFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// QTest fills a table from each _data slot and calls the slot of the same name once per row. Every
// test builds its own RecordingCore, so variables, limits and alarm bits do not carry over from
// row to row.
class TstZelCNCPermissions : public QObject
{
    Q_OBJECT

private slots:
    void runningAllowed_data();
    void runningAllowed();
    void playerAllowed();
    void plcRunningAllowed_data();
    void plcRunningAllowed();
    void loadAllowedOnlyWhenIdle();
    void motionBlocked_data();
    void motionBlocked();
    void programSoftLimits_data();
    void programSoftLimits();
    void programPoint_data();
    void programPoint();
    void softLimitSetter();
    void softLimitRecords();
    void toolSoftLimitRecords();
    void limitsControlComesBack();
    void limitsIgnore();
    void toggleSoftLimits();
    void xitemFindsConfigurationItems();
    void networkMirrorCopiesTheJob();
    void networkMirrorFailedCopyKeepsTheNetworkFile();
    void networkMirrorStaysInItsFolder_data();
    void networkMirrorStaysInItsFolder();
    void networkMirrorShowsProgressForBigFiles();
};

// An empty message means that the start is allowed. Rows that raise two bits fix the order of the
// checks, because the one expected text tells which check answered first. The values of a row must
// follow the column order and match the column types, hence 0.0 rather than 0 for the doubles.
void TstZelCNCPermissions::runningAllowed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("checkHardware");
    QTest::addColumn<int>("runFlags");
    QTest::addColumn<QList<int>>("bits");
    QTest::addColumn<double>("g5521");
    QTest::addColumn<double>("g5525");
    QTest::addColumn<double>("g5528");
    QTest::addColumn<double>("machineX");
    QTest::addColumn<QString>("message");

    const QList<int> none;
    QTest::newRow("all clear") << 0 << true << 0 << none << 0.0 << 0.0 << 0.0 << 0.0 << "";
    // Run flag 1 refuses the start even though checkHardware is false, so this refusal does not
    // depend on the hardware checks.
    QTest::newRow("move program point first")
        << 0 << false << 1 << QList<int>{0} << 0.0 << 0.0 << 0.0 << 0.0
        << "Cannot run. There is \"Move program point\" mode.";
    // Without the hardware checks three raised bits are passed over, and so is X at 600, which is
    // 100 beyond the limit the test sets.
    QTest::newRow("hardware unchecked")
        << 0 << false << 0 << QList<int>{0, 17, 31} << 0.0 << 0.0 << 0.0 << 600.0 << "";
    QTest::newRow("end switch before emergency")
        << 0 << true << 0 << QList<int>{0, 17} << 0.0 << 0.0 << 0.0 << 0.0
        << "End switch activated. Can not start the program.";
    QTest::newRow("servo not ready") << 1 << true << 0 << QList<int>{9} << 0.0 << 0.0 << 0.0 << 0.0
                                     << "Servo System is not ready. Can not start the program.";
    QTest::newRow("servo alarm") << 1 << true << 0 << QList<int>{31} << 0.0 << 0.0 << 0.0 << 0.0
                                 << "Servo driver(s) Alarm. Can not start the program.";
    QTest::newRow("emergency") << 0 << true << 0 << QList<int>{17} << 0.0 << 0.0 << 0.0 << 0.0
                               << "Can not start the program. Emergency Button pressed.";
    // Neither mode 7 nor variable 5528 at 1 waives the emergency input, although each of them
    // waives other checks in the rows below.
    QTest::newRow("second emergency input")
        << 7 << true << 0 << QList<int>{18} << 0.0 << 0.0 << 1.0 << 0.0
        << "Can not start the program. Emergency Button pressed.";
    QTest::newRow("no air") << 0 << true << 0 << QList<int>{15} << 0.0 << 0.0 << 0.0 << 0.0
                            << "Running is blocked. No Air pressure.";
    // Variable 5528 at 1 waives four inputs at once: coolant (14), air (15), oxygen (16) and the
    // spindle driver (23).
    QTest::newRow("no air in simulation")
        << 0 << true << 0 << QList<int>{15, 16, 14, 23} << 0.0 << 0.0 << 1.0 << 0.0 << "";
    // Bits 15 and 23 are both raised and the spindle text is expected alone, so the spindle is
    // tested before the air.
    QTest::newRow("spindle before air") << 0 << true << 0 << QList<int>{15, 23} << 0.0 << 0.0 << 0.0
                                        << 0.0 << "Spindle driver not ready. Running is blocked.";
    QTest::newRow("no oxygen") << 0 << true << 0 << QList<int>{16} << 0.0 << 0.0 << 0.0 << 0.0
                               << "Running is blocked. No Oxygen pressure.";
    QTest::newRow("no coolant") << 0 << true << 0 << QList<int>{14} << 0.0 << 0.0 << 0.0 << 0.0
                                << "Running is blocked. No Coolant.";
    QTest::newRow("collision") << 0 << true << 0 << QList<int>{6} << 0.0 << 0.0 << 0.0 << 0.0
                               << "Running is blocked. Collision Alarm.";
    QTest::newRow("second collision") << 0 << true << 0 << QList<int>{47} << 0.0 << 0.0 << 0.0
                                      << 0.0 << "Running is blocked. Collision Alarm(2).";
    // Variable 5521 at 1 waives both collision inputs, 6 and 47, which refuse the start in the two
    // rows above.
    QTest::newRow("collision with limits ignored")
        << 0 << true << 0 << QList<int>{6, 47} << 1.0 << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("safety switch, the player's check first")
        << 0 << true << 0 << QList<int>{21} << 0.0 << 0.0 << 0.0 << 0.0
        << "Cannot run. Safety Switch activated.";
    // The same bit 21 as in the row above is still refused with 5528 at 1, but by a later check
    // with a text of its own.
    QTest::newRow("safety switch in simulation")
        << 0 << true << 0 << QList<int>{21} << 0.0 << 0.0 << 1.0 << 0.0
        << "Running is blocked. Safety switch pressed.";
    // Mode 3 together with 5528 at 1 lets bit 21 pass, where mode 0 in the row above is refused.
    QTest::newRow("safety switch in simulation, back to path")
        << 3 << true << 0 << QList<int>{21} << 0.0 << 0.0 << 1.0 << 0.0 << "";
    // Mode 7 passes with bit 21 raised and X at 600 while 5528 is 0; in mode 0 each of these two
    // conditions refuses the start.
    QTest::newRow("simulation mode skips the player")
        << 7 << true << 0 << QList<int>{21} << 0.0 << 0.0 << 0.0 << 600.0 << "";
    QTest::newRow("outside the working area")
        << 0 << true << 0 << none << 0.0 << 0.0 << 0.0 << 600.0
        << "Cannot run. Blocked by Working Area Control.";
    // The value 2 in variable 5525 suspends the area as well as 1 does elsewhere, so a test for
    // exactly 1 would break this row.
    QTest::newRow("working area suspended")
        << 0 << true << 0 << none << 0.0 << 2.0 << 0.0 << 600.0 << "";
    // X is 0.4 beyond the maximum of 500 and still passes.
    QTest::newRow("within the working area's gap")
        << 6 << true << 0 << none << 0.0 << 0.0 << 0.0 << 500.4 << "";
}

// Sets up one core from the row and expects the return value and the posted text to agree: allowed
// with no message, or refused with exactly one.
void TstZelCNCPermissions::runningAllowed()
{
    QFETCH(int, mode);
    QFETCH(bool, checkHardware);
    QFETCH(int, runFlags);
    QFETCH(QList<int>, bits);
    QFETCH(double, g5521);
    QFETCH(double, g5525);
    QFETCH(double, g5528);
    QFETCH(double, machineX);
    QFETCH(QString, message);
    RecordingCore cnc;
    cnc.setRunFlags(runFlags);
    cnc.sensorErrorMask = bitsOf(bits);
    cnc.setVariable(5521, g5521);
    cnc.setVariable(5525, g5525);
    cnc.setVariable(5528, g5528);
    cnc.soft_limit_control = 1;
    // The first argument chooses the side, 1 for the maximum and 0 for the minimum; the second is
    // the axis, 0 for X. X therefore ends at 500 in every row.
    cnc.setSoftLimit(1, 0, 500);
    placeMachine(cnc, machineX);
    MessageCollector messages;
    QCOMPARE(cnc.isRunningAllowed(mode, checkHardware, false, false), message.isEmpty());
    // The whole list is compared, so a second refusal posted after the first one fails the test
    // too.
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(messages.messages().first().level, 1);
}

// The first argument turns the limit checks on, the second waives the working area and the third
// waives the end switches. Each waiver is tried on a state that is refused without it.
void TstZelCNCPermissions::playerAllowed()
{
    RecordingCore cnc;
    MessageCollector messages;
    cnc.setWorkStatus(2);
    QVERIFY(!cnc.isPlayerAllowed(true, false, false));
    QCOMPARE(messages.texts(), QStringList{"Cannot run. NC-program is running already."});
    cnc.setWorkStatus(0);
    // Clears the refusal for the running program, so the next comparison sees the end switch text
    // alone.
    messages.clear();

    // The end switches of X and Y, and the working area, only with the limits checked.
    cnc.sensorErrorMask = bitsOf({2});
    QVERIFY(cnc.isPlayerAllowed(false, false, false));
    QVERIFY(cnc.isPlayerAllowed(true, false, true));
    QVERIFY(!cnc.isPlayerAllowed(true, false, false));
    QCOMPARE(messages.texts(), QStringList{"Cannot run. End switch activated."});
    cnc.sensorErrorMask = bitsOf({4});
    // Bit 4 passes with the very arguments that refused bit 2, so this check leaves that switch to
    // others.
    QVERIFY(cnc.isPlayerAllowed(true, false, false));

    cnc.sensorErrorMask = 0;
    cnc.soft_limit_control = 1;
    cnc.setSoftLimit(0, 1, -20);
    // Y is 0.6 below its minimum of -20. An overrun of that size is refused, while the tables show
    // 0.4 on X being accepted.
    placeMachine(cnc, 0, -20.6);
    QVERIFY(cnc.isPlayerAllowed(false, false, false));
    QVERIFY(cnc.isPlayerAllowed(true, true, false));
    messages.clear();
    QVERIFY(!cnc.isPlayerAllowed(true, false, false));
    QCOMPARE(messages.texts(), QStringList{"Cannot run. Blocked by Working Area Control."});
    // An axis outside the working-area axes is not compared.
    cnc.soft_limit_axes_mask = 0x5;
    // Mask 0x5 holds the bits of axes 0 and 2. Y is axis 1, so its position of -20.6 no longer
    // counts.
    QVERIFY(cnc.isPlayerAllowed(true, false, false));
}

void TstZelCNCPermissions::plcRunningAllowed_data()
{
    QTest::addColumn<QList<int>>("bits");
    QTest::addColumn<bool>("ignoreEndSwitch");
    QTest::addColumn<QString>("message");
    // Collision (6), safety switch (21) and air (15) stop a program start in the table above but
    // do not stop the PLC.
    QTest::newRow("clear") << QList<int>{6, 21, 15} << false << "";
    QTest::newRow("servo alarm") << QList<int>{31} << false
                                 << "Servo driver(s) Alarm. Running is blocked.";
    // Bits 5 and 31 are raised together and the end switch is the one reported, so it is tested
    // before the servo alarm.
    QTest::newRow("end switch") << QList<int>{5, 31} << false
                                << "End switch activated. Start program is blocked.";
    QTest::newRow("end switch ignored") << QList<int>{5} << true << "";
    // The driver bit 13 is reported ahead of the emergency bit 17, and ignoring the end switches
    // does not waive it.
    QTest::newRow("driver not ready")
        << QList<int>{13, 17} << true << "Servo System is not ready. Running is blocked.";
    QTest::newRow("emergency") << QList<int>{18} << false
                               << "Emergency Button pressed. Running is blocked.";
}

void TstZelCNCPermissions::plcRunningAllowed()
{
    QFETCH(QList<int>, bits);
    QFETCH(bool, ignoreEndSwitch);
    QFETCH(QString, message);
    RecordingCore cnc;
    cnc.sensorErrorMask = bitsOf(bits);
    MessageCollector messages;
    QCOMPARE(cnc.isPLCRunningAllowed(true, ignoreEndSwitch), message.isEmpty());
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

// A load is refused while the work status is 2. Unlike the other checks, this refusal goes to the
// log and posts no message to the operator.
void TstZelCNCPermissions::loadAllowedOnlyWhenIdle()
{
    RecordingCore cnc;
    QVERIFY(cnc.isLoadAllowed());
    cnc.setWorkStatus(2);
    MessageCollector messages;
    // The capture has to exist before the call, or the line that the refusal logs would be missed.
    LogCapture log;
    QVERIFY(!cnc.isLoadAllowed());
    QVERIFY(log.contains("goProgram blocked! Status= 2"));
    QVERIFY(messages.texts().isEmpty());
}

// The directions are six signs, one for each axis from X to C, where 0 means that the axis is not
// jogged. An empty message means that the motion is allowed.
void TstZelCNCPermissions::motionBlocked_data()
{
    QTest::addColumn<QList<int>>("bits");
    QTest::addColumn<QList<int>>("directions");
    QTest::addColumn<double>("g5521");
    QTest::addColumn<bool>("blockAll");
    QTest::addColumn<double>("machineX");
    QTest::addColumn<QString>("message");
    const QList<int> xMinus{-1, 0, 0, 0, 0, 0};
    const QList<int> xPlus{1, 0, 0, 0, 0, 0};
    const QList<int> zUp{0, 0, 1, 0, 0, 0};
    const QList<int> zDown{0, 0, -1, 0, 0, 0};
    const QList<int> cPlus{0, 0, 0, 0, 0, 1};
    QTest::newRow("X- switch, X- jog") << QList<int>{1} << xMinus << 0.0 << false << 0.0
                                       << "Motion blocked. \"X-\" End switch activated.";
    // An end switch blocks the direction that leads further onto it. The way back stays open, so
    // the machine can be jogged off the switch.
    QTest::newRow("X- switch, X+ jog") << QList<int>{1} << xPlus << 0.0 << false << 0.0 << "";
    QTest::newRow("C+ switch") << QList<int>{29} << cPlus << 0.0 << false << 0.0
                               << "Motion blocked. \"C+\" End switch activated.";
    QTest::newRow("switch with limits ignored")
        << QList<int>{1} << xMinus << 1.0 << false << 0.0 << "";
    // Z up is the one jog left open on a collision, because it lifts the tool away; Z down and C
    // are refused in the next two rows.
    QTest::newRow("collision, Z up") << QList<int>{6} << zUp << 0.0 << false << 0.0 << "";
    QTest::newRow("collision, Z down")
        << QList<int>{47} << zDown << 0.0 << false << 0.0 << "Collision Alarm. Jogging stopped!";
    QTest::newRow("collision, C") << QList<int>{6} << cPlus << 0.0 << false << 0.0
                                  << "Collision Alarm. Jogging stopped!";
    QTest::newRow("collision with limits ignored")
        << QList<int>{6} << xPlus << 1.0 << false << 0.0 << "";
    // With the block-all setting even Z up is refused on a collision, and the text differs from
    // the one for a single axis.
    QTest::newRow("collision blocks every jog")
        << QList<int>{6} << zUp << 0.0 << true << 0.0 << "Motion blocked.Collision Alarm.";
    // Bit 11 is not the X driver, which is bit 7, yet with the block-all setting it stops a jog of
    // X.
    QTest::newRow("a driver blocks every jog")
        << QList<int>{11} << xPlus << 0.0 << true << 0.0 << "Motion blocked.Driver not ready.";
    // All directions are 0 here, so the emergency input is reported even when no axis is asked to
    // move.
    QTest::newRow("emergency") << QList<int>{17} << QList<int>{0, 0, 0, 0, 0, 0} << 0.0 << false
                               << 0.0 << "Emergency button pressed. Motion blocked.";
    QTest::newRow("servo alarm") << QList<int>{31} << zUp << 0.0 << false << 0.0
                                 << "Motion blocked.Servo driver(s) Alarm.";
    QTest::newRow("C driver") << QList<int>{13} << cPlus << 0.0 << false << 0.0
                              << "Motion blocked.\"C\" Driver not ready.";
    // The same driver bit as in the row above leaves X free, because without the block-all setting
    // a driver fault holds its own axis.
    QTest::newRow("C driver, X jog") << QList<int>{13} << xPlus << 0.0 << false << 0.0 << "";
    QTest::newRow("X driver") << QList<int>{7} << xMinus << 0.0 << false << 0.0
                              << "Motion blocked. \"X\" Driver not ready.";
    QTest::newRow("spindle driver") << QList<int>{23} << zUp << 0.0 << false << 0.0
                                    << "Motion blocked. Spindle Driver not ready.";
    QTest::newRow("Y2 driver") << QList<int>{24} << QList<int>{0, -1, 0, 0, 0, 0} << 0.0 << false
                               << 0.0 << "Motion blocked. \"Y2\" Driver not ready.";
    QTest::newRow("outside the working area, moving on")
        << QList<int>{} << xPlus << 0.0 << false << 500.6
        << "Motion blocked by Working Area Control.";
    // From 500.6 the move towards X- is accepted, while X+ is refused in the row above. Otherwise
    // a machine outside the area could not be jogged back in.
    QTest::newRow("outside the working area, moving back")
        << QList<int>{} << xMinus << 0.0 << false << 500.6 << "";
    // An overrun of 0.4 does not block even the outward direction; 0.6 does.
    QTest::newRow("within the gap") << QList<int>{} << xPlus << 0.0 << false << 500.4 << "";
}

// The answer has the opposite sense to the permission checks: true means blocked, so it is
// expected exactly when the row has a message.
void TstZelCNCPermissions::motionBlocked()
{
    QFETCH(QList<int>, bits);
    QFETCH(QList<int>, directions);
    QFETCH(double, g5521);
    QFETCH(bool, blockAll);
    QFETCH(double, machineX);
    QFETCH(QString, message);
    RecordingCore cnc;
    cnc.sensorErrorMask = bitsOf(bits);
    cnc.setVariable(5521, g5521);
    cnc.xml_cfg.servo_fault_block_all_jogging = blockAll;
    cnc.soft_limit_control = 1;
    cnc.setSoftLimit(1, 0, 500);
    placeMachine(cnc, machineX);
    // The check takes a plain array of six ints, so each row must supply six directions; at()
    // asserts on a shorter list.
    int d[6];
    for (int k = 0; k < 6; ++k)
        d[k] = directions.at(k);
    MessageCollector messages;
    QCOMPARE(cnc.isMotionBlocked(d), !message.isEmpty());
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

// The limits are set in the test: X up to 500, Y from -20 to 300 and A up to 90. An empty message
// means that the job fits.
void TstZelCNCPermissions::programSoftLimits_data()
{
    QTest::addColumn<QStringList>("program");
    QTest::addColumn<int>("control");
    QTest::addColumn<double>("g5525");
    QTest::addColumn<QString>("message");
    // The texts are compared exactly, including number formats that differ by axis: two decimals
    // for X, three for the Y maximum and padded numbers for A.
    const QString outside = QStringLiteral("Cannot start. The Job going outside of working Area.");
    QTest::newRow("X over by 0.4")
        << QStringList{"G90 G1 X500.4 Y10 F1000", "M30"} << 1 << 0.0 << "";
    // The overrun of 0.6 is refused while 0.4 in the row above passes, so the tolerance of the
    // linear axes lies between them.
    QTest::newRow("X over by 0.6") << QStringList{"G90 G1 X500.6 Y10 F1000", "M30"} << 1 << 0.0
                                   << outside + " X:500.60>500.00";
    QTest::newRow("Y over its maximum") << QStringList{"G90 G1 X10 Y300.75 F1000", "M30"} << 1
                                        << 0.0 << outside + " Y:300.750>300.000";
    // X is over by 1 and Y is under by 1. One refusal is expected, and it names the Y minimum.
    QTest::newRow("X maximum and Y minimum: the Y minimum named")
        << QStringList{"G90 G1 X501 Y-21 F1000", "M30"} << 1 << 0.0
        << "Cannot start. Min NC position going outside working Area. Y:-21.00<-20.00";
    // The rotary axis has a wider tolerance: 0.9 beyond 90 passes and 1.5 beyond it, in the next
    // row, is refused.
    QTest::newRow("A over by less than a degree")
        << QStringList{"G90 G1 X10 A90.9 F1000", "M30"} << 1 << 0.0 << "";
    QTest::newRow("A over by more than a degree") << QStringList{"G90 G1 X10 A91.5 F1000", "M30"}
                                                  << 1 << 0.0 << outside + " A:  91.50>  90.00";
    QTest::newRow("working area suspended")
        << QStringList{"G90 G1 X600 Y-50 F1000", "M30"} << 1 << 1.0 << "";
    QTest::newRow("working area off")
        << QStringList{"G90 G1 X600 Y-50 F1000", "M30"} << 0 << 0.0 << "";
}

void TstZelCNCPermissions::programSoftLimits()
{
    QFETCH(QStringList, program);
    QFETCH(int, control);
    QFETCH(double, g5525);
    QFETCH(QString, message);
    RecordingCore cnc;
    // Mask 0xF takes in axes 0 to 3; bit 3 is A, whose limit of 90 is set below.
    cnc.soft_limit_axes_mask = 0xF;
    cnc.setSoftLimit(1, 0, 500);
    cnc.setSoftLimit(1, 1, 300);
    cnc.setSoftLimit(0, 1, -20);
    cnc.setSoftLimit(1, 3, 90);
    cnc.soft_limit_control = control;
    cnc.setVariable(5525, g5525);
    ScopedJob scoped(program);
    MessageCollector messages;
    QCOMPARE(cnc.checkProgramSoftLimits(nullptr), message.isEmpty());
    // The job's extents report the lines beyond a limit on their own; the check's refusal
    // is the one message that begins "Cannot start.".
    const QStringList refusals = messages.texts().filter(QRegularExpression("^Cannot start\\."));
    QCOMPARE(refusals, message.isEmpty() ? QStringList() : QStringList{message});
    // The refusal must also come last, after any lines reported for the job's extents.
    if (!message.isEmpty())
        QCOMPARE(messages.texts().last(), message);
}

// Answer 0 means that the machine counts as standing at the job's point, and 1 that it is off it.
// Type is the profile type, and dx, dy and dz move the work position away from the point.
void TstZelCNCPermissions::programPoint_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withXY");
    QTest::addColumn<bool>("edgeStart");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("dz");
    QTest::addColumn<int>("answer");
    // Steps of 0.001 on X, Y and Z: a tolerance of 2 x 0.003.
    QTest::newRow("at the point") << 2 << false << false << 0.0 << 0.0 << 0.0 << 0;
    QTest::newRow("one step off on two axes") << 2 << false << false << 0.001 << -0.001 << 0.0 << 0;
    // An offset of 0.01 exceeds the tolerance of 0.006, while the one step of 0.001 in the row
    // above stays within it.
    QTest::newRow("0.01 off") << 2 << false << false << 0.01 << 0.0 << 0.0 << 1;
    QTest::newRow("edge start drops X and Y") << 2 << false << true << 0.01 << 0.01 << 0.0 << 0;
    QTest::newRow("edge start keeps Z") << 2 << false << true << 0.0 << 0.0 << 0.01 << 1;
    // With profile type 0 and no fixed point, X and Y are left out unless the caller asks for
    // them. The next row sets withXY and the same 0.01 on X counts.
    QTest::newRow("mill, not a fixed point") << 0 << false << false << 0.01 << 0.01 << 0.0 << 0;
    QTest::newRow("mill, not a fixed point, with XY")
        << 0 << true << false << 0.01 << 0.0 << 0.0 << 1;
}

// Puts a stopped run at a known record, shifts the work position by the row's amounts and checks
// both the answer and the offset that leads back to the point.
void TstZelCNCPermissions::programPoint()
{
    QFETCH(int, type);
    QFETCH(bool, withXY);
    QFETCH(bool, edgeStart);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, dz);
    QFETCH(int, answer);
    RecordingCore cnc;
    cnc.xml_cfg.profile_type = type;
    // A thousand pulses per unit make one step 0.001, from which the tolerance in the table
    // follows.
    for (int axis = 0; axis < 3; ++axis)
        cnc.axisPulsesPerUnit[size_t(axis)] = 1000.0;
    cnc.setBackToPathAxes(0x7);
    cnc.setEdgeStart(edgeStart);
    // The run stopped at the second record, a rapid (not a fixed point), at X5 Y5 Z2.
    ScopedJob scoped({"G90 G0 X1 Y1", "G0 X5 Y5 Z2", "G1 X10 F500", "M30"});
    QCmdRec second;
    int number = 0;
    QVERIFY(scoped.job.getCmd(&second, 1, number));
    // Makes sure that index 1 really is the rapid move; with another record there, the rows about
    // a point that is not fixed would test something else.
    QCOMPARE(second.code, int(QCmdRec::CodeRapid));
    cnc.setNCLine(second.srcLine, 1, ZelXPoint());
    // Variables 5461 to 5463 hold the stop point on X, Y and Z, and here they match the target of
    // the second record.
    cnc.setVariable(5461, 5);
    cnc.setVariable(5462, 5);
    cnc.setVariable(5463, 2);
    const ZelXPoint work(5 + dx, 5 + dy, 2 + dz);
    cnc.devDrive()->setWorkPosition(work);

    ZelXPoint offset;
    QCOMPARE(cnc.checkProgramPoint(offset, withXY), answer);
    // The offset is the point minus the work position: with dx 0.01 it is 5 - 5.01 = -0.01, so the
    // sum is near zero. It is reported in full even on axes that the answer leaves out, as in the
    // edge start rows. The small margin absorbs floating-point rounding.
    QVERIFY(std::fabs(offset.x + dx) < 1e-9);
    QVERIFY(std::fabs(offset.y + dy) < 1e-9);
    QVERIFY(std::fabs(offset.z + dz) < 1e-9);
}

// One call of the setter has to update four places together: the flag, the screen item, the
// numbered variable and the stored maximum. An illegal call must change none of the values checked
// here.
void TstZelCNCPermissions::softLimitSetter()
{
    RecordingCore cnc;
    cnc.addItem(QStringLiteral("working-area-max-x"), 0.0);
    cnc.setSoftLimit(1, 0, 500);
    // The maximum of axis 0 is flagged at bit 16. The whole word is compared, so no other limit
    // may be marked as set.
    QCOMPARE(cnc.softLimitFlags(), 1 << 16);
    QCOMPARE(cnc.getItem(QStringLiteral("working-area-max-x"))->Value, 500.0);
    QCOMPARE(cnc.getFVariable(5431), 500.0);
    QCOMPARE(cnc.softLimitsMax().x, 500.0);

    LogCapture log;
    // Range 2 is neither minimum nor maximum, and axis 8 is not accepted either. Each call logs
    // one line, which makes the count 2.
    cnc.setSoftLimit(2, 0, 1);
    cnc.setSoftLimit(0, 8, 1);
    QCOMPARE(log.count("setWorkingCube(): illegal range/axis:"), 2);
    QCOMPARE(cnc.softLimitFlags(), 1 << 16);
    QCOMPARE(cnc.getFVariable(5431), 500.0);
    QCOMPARE(cnc.getFVariable(5421), 0.0);
}

// Follows the records of three situations: the plain working area, a limit of the current tool,
// and control that is off or suspended.
void TstZelCNCPermissions::softLimitRecords()
{
    RecordingCore cnc;
    cnc.axisPulsesPerUnit[0] = 1000.0;
    cnc.setSoftLimit(0, 0, -10);
    cnc.setSoftLimit(1, 0, 500);
    cnc.soft_limit_control = 1;
    // Sending the limits directly has to cancel a delayed sending that is still pending, so the
    // timer is started first and must be stopped afterwards.
    cnc.softLimitsTimer()->start(1000);
    cnc.configureSoftLimits();
    QVERIFY(!cnc.softLimitsTimer()->isActive());
    const QVector<quint16> clear{0xFFFF, 0xFFFF, 0xFFFF};
    // The clearing record goes first, so that old limits are gone before the new ones arrive. The
    // axis word of a maximum has 4096 added, and values are in steps: -10 x 1000 = -10000 and 500
    // x 1000 = 500000. Axes without a limit get no record.
    QCOMPARE(areaRecords(cnc),
             (QList<QVector<quint16>>{clear, areaRecord(0, -10000), areaRecord(4096, 500000)}));

    // The limit of the current tool replaces the working area's.
    cnc.clear();
    // The entries are tool, axis, side and value. Tool 3 is made current through variable 5400, so
    // its 400 replaces 500, the entry of tool 4 is ignored and the X minimum stays at -10.
    cnc.tool_limits.append({3, 0, 1, 400.0});
    cnc.tool_limits.append({4, 0, 1, 300.0});
    cnc.setVariable(5400, 3);
    cnc.configureSoftLimits();
    QCOMPARE(areaRecords(cnc),
             (QList<QVector<quint16>>{clear, areaRecord(0, -10000), areaRecord(4096, 400000)}));

    // Control off or suspended: the board's limits are only cleared.
    cnc.clear();
    cnc.soft_limit_control = 0;
    cnc.configureSoftLimits();
    cnc.soft_limit_control = 1;
    cnc.setVariable(5525, 1);
    cnc.configureSoftLimits();
    // Two calls, two clearing records: one with control off and one with control on but variable
    // 5525 set.
    QCOMPARE(areaRecords(cnc), (QList<QVector<quint16>>{clear, clear}));
}

void TstZelCNCPermissions::toolSoftLimitRecords()
{
    RecordingCore cnc;
    cnc.soft_limit_axes_mask = 0xF;
    for (int axis = 0; axis < 4; ++axis)
        cnc.axisPulsesPerUnit[size_t(axis)] = 100.0;
    cnc.setSoftLimit(0, 0, -10);
    cnc.setSoftLimit(1, 2, 50);
    cnc.setSoftLimit(1, 3, 90);
    cnc.tool_limits.append({3, 2, 0, -80.0});
    cnc.tool_limits.append({3, 2, 1, 20.0});
    cnc.setVariable(5400, 3);
    cnc.soft_limit_control = 1;
    // The tool's own value wins over the working area, here 20 over 50 on Z. Where the tool has no
    // entry, as for the X minimum, the working area's value is returned.
    QCOMPARE(cnc.toolSoftLimitMax(2), 20.0);
    QCOMPARE(cnc.toolSoftLimitMin(2), -80.0);
    QCOMPARE(cnc.toolSoftLimitMin(0), -10.0);
    // X, Y and Z only, no clearing record.
    cnc.configureToolSoftLimits();
    // At 100 pulses per unit, -10 becomes -1000 and 20 becomes 2000; 4098 is 4096 for a maximum
    // plus axis 2. No record carries the tool's Z minimum of -80, and the working area has no Z
    // minimum set here.
    QCOMPARE(areaRecords(cnc),
             (QList<QVector<quint16>>{areaRecord(0, -1000), areaRecord(4098, 2000)}));
}

// Takes the suspension through its stages: nothing to restore, a timed wait, a retry while a start
// would be refused, and the final return of control.
void TstZelCNCPermissions::limitsControlComesBack()
{
    RecordingCore cnc;
    QTimer *timer = cnc.limitsControlTimer();
    cnc.turnOnLimitsControl();
    QVERIFY(!timer->isActive());
    QVERIFY(cnc.calls().isEmpty());

    // Suspended for three more seconds.
    cnc.setVariable(5525, 5);
    cnc.turnOnLimitsControl();
    // Any suspension still in force is brought to 1, here from 5, and the single-shot timer then
    // ends it.
    QCOMPARE(cnc.getFVariable(5525), 1.0);
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 3000);

    // A start would be refused: again in a second.
    cnc.sensorErrorMask = bitsOf({3});
    MessageCollector messages;
    // Emits the timer's signal at once, so the test need not wait. This neither stops nor restarts
    // the timer; whatever changes comes from the connected handler.
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(messages.texts(), QStringList{"End switch activated. Can not start the program."});
    QVERIFY(timer->isActive());
    // The timer was already running, so the new interval of 1000 instead of 3000 is what proves
    // that it was started again.
    QCOMPARE(timer->interval(), 1000);
    QCOMPARE(cnc.getFVariable(5525), 1.0);

    cnc.sensorErrorMask = 0;
    cnc.setVariable(5521, 1);
    cnc.soft_limit_control = 1;
    cnc.axisPulsesPerUnit[0] = 10.0;
    cnc.setSoftLimit(1, 0, 500);
    // Stopped by hand because the emitted signal does not stop it; only then does an inactive
    // timer afterwards show that the handler asked for no further retry.
    timer->stop();
    cnc.clear();
    QMetaObject::invokeMethod(timer, "timeout");
    QVERIFY(!timer->isActive());
    QCOMPARE(cnc.getFVariable(5525), 0.0);
    QCOMPARE(cnc.getFVariable(5521), 0.0);
    QCOMPARE(areaRecords(cnc),
             (QList<QVector<quint16>>{{0xFFFF, 0xFFFF, 0xFFFF}, areaRecord(4096, 5000)}));
    // Both variables are also reset through a single directRun call, after the core's own values
    // have become 0.
    QCOMPARE(cnc.calls(), QStringList{"directRun G10L80 P5521 Q0;G10L80 P5525 Q0"});
}

// Ignoring sets both the variable that waives the switches (5521) and the one that suspends the
// working area (5525); restoring has to undo the two together.
void TstZelCNCPermissions::limitsIgnore()
{
    RecordingCore cnc;
    cnc.setLimitsIgnore();
    QCOMPARE(cnc.getFVariable(5521), 1.0);
    QCOMPARE(cnc.getFVariable(5525), 1.0);
    // Restored, both are 0 and the board gets the working area again.
    cnc.soft_limit_control = 1;
    cnc.axisPulsesPerUnit[0] = 10.0;
    cnc.setSoftLimit(1, 0, 500);
    // Drops what was recorded so far, so the records compared below come from restoreLimits alone.
    cnc.clear();
    cnc.restoreLimits();
    QCOMPARE(cnc.getFVariable(5521), 0.0);
    QCOMPARE(cnc.getFVariable(5525), 0.0);
    QCOMPARE(areaRecords(cnc),
             (QList<QVector<quint16>>{{0xFFFF, 0xFFFF, 0xFFFF}, areaRecord(4096, 5000)}));
}

// The switch keeps three copies in step: the field, the screen item and variable 6083. A new core
// starts with control off, so the first press turns it on.
void TstZelCNCPermissions::toggleSoftLimits()
{
    RecordingCore cnc;
    cnc.toggleButtonSoftLimits();
    QCOMPARE(cnc.soft_limit_control, 1);
    QCOMPARE(cnc.getItem(QStringLiteral("soft-limit-control"))->Value, 1.0);
    QCOMPARE(cnc.getFVariable(6083), 1.0);
    // The limits are not sent at once but after a second; configureSoftLimits stops this same
    // timer when it runs.
    QVERIFY(cnc.softLimitsTimer()->isActive());
    QCOMPARE(cnc.softLimitsTimer()->interval(), 1000);
    cnc.toggleButtonSoftLimits();
    QCOMPARE(cnc.soft_limit_control, 0);
    QCOMPARE(cnc.getItem(QStringLiteral("soft-limit-control"))->Value, 0.0);
    QCOMPARE(cnc.getFVariable(6083), 0.0);
}

void TstZelCNCPermissions::xitemFindsConfigurationItems()
{
    RecordingCore cnc;
    KXmlItem end;
    end.setAttribute(QStringLiteral("name"), QStringLiteral("sensor-end-x-pos"));
    cnc.configItems.append(end);
    KXmlItem *found = cnc.xitem(QStringLiteral("sensor-end-x-pos"));
    QVERIFY(found);
    QCOMPARE(found->attribute(QStringLiteral("name")), QStringLiteral("sensor-end-x-pos"));
    // A name that is not in the configuration gives null, so callers must test the pointer before
    // use.
    QCOMPARE(cnc.xitem(QStringLiteral("sensor-end-y-pos")), nullptr);
}

void TstZelCNCPermissions::networkMirrorCopiesTheJob()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString share = dir.filePath("share");
    const QString mirror = dir.filePath("mirror");
    const QString job = share + "/jobs/a.nc";
    QVERIFY(writePermissionFile(job, "G0 X1\r\n"));
    RecordingCore cnc;
    // The job lies under the second folder of the list, so the search must not end at the first.
    // The path below the matching folder, /jobs/a.nc, is kept under the mirror.
    cnc.xml_cfg.network_folders = QStringList{dir.filePath("other"), share};
    cnc.xml_cfg.network_mirror = mirror;

    // Not a network job: nothing happens.
    const QString local = dir.filePath("local.nc");
    cnc.setFilenameOperate(local);
    cnc.checkNetworkMirror();
    QCOMPARE(cnc.filenameOperate(), local);

    cnc.setFilenameOperate(job);
    cnc.checkNetworkMirror();
    QCOMPARE(cnc.filenameOperate(), mirror + "/jobs/a.nc");
    QCOMPARE(readPermissionFile(mirror + "/jobs/a.nc"), QByteArray("G0 X1\r\n"));

    // The next check copies from the network job again, over the old copy.
    QVERIFY(writePermissionFile(job, "G0 X2\r\n"));
    // The file in operation is now the copy, yet the new content arrives: the core remembers which
    // network job the copy came from.
    cnc.checkNetworkMirror();
    QCOMPARE(cnc.filenameOperate(), mirror + "/jobs/a.nc");
    QCOMPARE(readPermissionFile(mirror + "/jobs/a.nc"), QByteArray("G0 X2\r\n"));

    // A job loaded since is no mirror copy: it stays, and the network job is forgotten.
    QVERIFY(writePermissionFile(job, "G0 X3\r\n"));
    cnc.setFilenameOperate(local);
    cnc.checkNetworkMirror();
    QCOMPARE(cnc.filenameOperate(), local);
    // Choosing the copy by name does not bring the link back. The network job now holds X3, so the
    // copy still reading X2 proves that nothing was copied.
    cnc.setFilenameOperate(mirror + "/jobs/a.nc");
    cnc.checkNetworkMirror();
    QCOMPARE(cnc.filenameOperate(), mirror + "/jobs/a.nc");
    QCOMPARE(readPermissionFile(mirror + "/jobs/a.nc"), QByteArray("G0 X2\r\n"));
}

void TstZelCNCPermissions::networkMirrorFailedCopyKeepsTheNetworkFile()
{
    QTemporaryDir dir;
    const QString share = dir.filePath("share");
    const QString mirror = dir.filePath("mirror");
    const QString job = share + "/a.nc";
    QVERIFY(writePermissionFile(job, "G0 X1\r\n"));
    // A folder with the name of the copy stands in its place, so the file cannot be written there.
    QVERIFY(QDir().mkpath(mirror + "/a.nc"));
    RecordingCore cnc;
    const QList<MessageCollector::Message> messages = mirrored(cnc, share, mirror, job);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, "Cannot copy File:" + job + " to Folder:" + mirror);
    QCOMPARE(messages.first().level, 1);
    // After a failed copy the job in operation stays the network file, and the folder in the way
    // is not removed.
    QCOMPARE(cnc.filenameOperate(), job);
    QVERIFY(QFileInfo(mirror + "/a.nc").isDir());
}

// Each row gives a job name whose copy would land outside the mirror folder or on the folder
// itself. In the first, /a/.. cancels out and the second .. leads from m/mirror up to m.
void TstZelCNCPermissions::networkMirrorStaysInItsFolder_data()
{
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("outside");
    // The mirror folder is base/m/mirror; "outside" is relative to base.
    QTest::newRow("dot dot") << "/a/../../victim.nc"
                             << "m/victim.nc";
    // The name has no dots at all; it is the link inside the mirror that leads to the folder out.
    QTest::newRow("a link out") << "/link/victim.nc"
                                << "out/victim.nc";
    // Here the path cleans to the share itself, so the network file is written under the share's
    // own name, and the target is the mirror folder.
    QTest::newRow("the mirror folder itself") << "/."
                                              << "m/mirror";
}

void TstZelCNCPermissions::networkMirrorStaysInItsFolder()
{
    QFETCH(QString, rest);
    QFETCH(QString, outside);
    QTemporaryDir dir;
    const QString share = dir.filePath("share");
    const QString mirror = dir.filePath("m/mirror");
    QVERIFY(QDir().mkpath(mirror));
    QVERIFY(QDir().mkpath(dir.filePath("out")));
    QVERIFY(QFile::link(dir.filePath("out"), mirror + "/link"));
    const QString job = share + rest;
    // The source is written at the cleaned path, while the check gets the name as it stands, with
    // its dots.
    QVERIFY(writePermissionFile(QDir::cleanPath(job), "network"));
    const QString victim = dir.filePath(outside);
    // In the row where the target is the mirror folder there is no file to protect, so none is
    // written.
    if (!QFileInfo(victim).isDir())
        QVERIFY(writePermissionFile(victim, "keep"));
    RecordingCore cnc;
    const QList<MessageCollector::Message> messages = mirrored(cnc, share, mirror, job);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, "Cannot copy File:" + job + " to Folder:" + mirror);
    QCOMPARE(cnc.filenameOperate(), job);
    // The network file and the file outside have different contents, so reading "keep" shows that
    // the copy did not overwrite it.
    if (!QFileInfo(victim).isDir())
        QCOMPARE(readPermissionFile(victim), QByteArray("keep"));
    QVERIFY(QFileInfo(mirror).isDir());
}

void TstZelCNCPermissions::networkMirrorShowsProgressForBigFiles()
{
    QTemporaryDir dir;
    const QString share = dir.filePath("share");
    const QString mirror = dir.filePath("mirror");
    // Five MiB is expected to show progress, while the small file of exactly four MiB must not.
    const QByteArray big(5 * 1024 * 1024, 'G');
    QVERIFY(writePermissionFile(share + "/big.nc", big));
    QVERIFY(writePermissionFile(share + "/small.nc", QByteArray(4 * 1024 * 1024, 'G')));
    ProgressDialogs dialogs;
    ZelGuiNeighbours neighbours;
    neighbours.dialogs = &dialogs;
    // Puts the recording dialogs in place and keeps the previous set, which is given back after
    // the big copy while dialogs still exists.
    const ZelGuiNeighbours previous = setZelGuiNeighbours(neighbours);
    RecordingCore cnc;
    cnc.xml_cfg.network_folders = QStringList{share};
    cnc.xml_cfg.network_mirror = mirror;
    cnc.setFilenameOperate(share + "/small.nc");
    cnc.checkNetworkMirror();
    QCOMPARE(dialogs.calls, QStringList());
    cnc.setFilenameOperate(share + "/big.nc");
    cnc.checkNetworkMirror();
    setZelGuiNeighbours(previous);
    // One step is counted for each MiB of the five, between a single open and a single close.
    QCOMPARE(dialogs.calls, (QStringList{"open", "inc", "inc", "inc", "inc", "inc", "close"}));
    QCOMPARE(readPermissionFile(mirror + "/big.nc"), big);
    QCOMPARE(cnc.filenameOperate(), mirror + "/big.nc");
}

// Registers the class with the test program. The moc output is included after it because a
// Q_OBJECT class defined in a .cpp file must be complete before its generated code is compiled.
ZEL_TEST(TstZelCNCPermissions)
#include "tst_zelcnc_permissions.moc"
