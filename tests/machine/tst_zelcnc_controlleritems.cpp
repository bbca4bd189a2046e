/*
 * Hands single named items with a value to a core and compares what they leave behind: stored
 * numbers, writes to the board, log lines, limits and PID tasks. ControllerCore notes the
 * G-variable writes and bound variable updates and then passes them to RecordingCore, so a test
 * can check both the call and its effect. Slots with a _data partner run once for each row of it.
 * Each run builds a new core, so nothing carries over between rows. An item with a bad number or
 * format is still reported as handled, so those cases are judged by missing writes and by the log.
 */
#include <support/devicerig.h>
#include "unitsrig.h"

#include <motion/markerdevice.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The numeric items of the controller link, the variables bound to items, the external units
// with their PID tasks and the multi-axis head, applied through readCfgValue.
class TstZelCNCControllerItems : public QObject
{
    Q_OBJECT

private slots:
    void gvariableItems_data();
    void gvariableItems();
    void gvariableStep();
    void boardVariableWrites_data();
    void boardVariableWrites();
    void unitVariableWritesOnlyEnabledUnits();
    void boundVariables_data();
    void boundVariables();
    void limitedSettings_data();
    void limitedSettings();
    void shoulderLength();
    void headKinematics();
    void unitPidTasks();
    void unitPidTaskFormat();
    void qx5Resolutions();
};

namespace
{

// The board writes and the G-variable writes with their effect ("n=value"), and the bound
// variable updates ("slave/n=value").
class ControllerCore : public RecordingCore
{
public:
    // Stops the threads while the overrides and lists of this class still exist; by the time the
    // base destructor runs, they are gone.
    ~ControllerCore() override { stopCoreThreads(*this); }
    QStringList gvariables;
    QStringList bound;
    void setGVariable(int n, double value) override
    {
        // Noted before the base class acts on it, so the list holds the value as requested: 2.4 is
        // listed as "5220=2.4" although the variable ends up as 2.
        gvariables << QStringLiteral("%1=%2").arg(n).arg(value);
        RecordingCore::setGVariable(n, value);
    }
    void updateXmlCncVar(int slave, int number, int value) override
    {
        // The value is an int here, so the rounding has already been done by the caller: an item
        // value of 4.5 is listed as 5.
        bound << QStringLiteral("%1/%2=%3").arg(slave).arg(number).arg(value);
        RecordingCore::updateXmlCncVar(slave, number, value);
    }
    // Works on the caller's own item, so the test can afterwards read what was written into it,
    // such as KId and KIdParam.
    bool apply(KXmlItem &item, double value) { return readCfgValue(&item, value); }
    bool apply(const QString &name, double value, const QStringList &attributes = {})
    {
        // This item ends with the call; a test that checks the item itself uses the other
        // overload. The name goes in as the first "key=value" attribute, followed by the extra
        // ones.
        KXmlItem item;
        setItemAttributes(item, QStringList{QStringLiteral("name=") + name} + attributes);
        return readCfgValue(&item, value);
    }
};

} // namespace

void TstZelCNCControllerItems::gvariableItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("writes");
    // G-variable 5220 after the item (1 before it).
    QTest::addColumn<double>("system");
    QTest::newRow("cnc-gvariable-") << "cnc-gvariable-5220" << 2.0 << QStringList{"5220=2"} << 2.0;
    // 5220's effect rounds the coordinate system number: 2.4 is kept as 2.
    QTest::newRow("with the effect")
        << "cnc-gvariable-5220" << 2.4 << QStringList{"5220=2.4"} << 2.0;
    QTest::newRow("gvariable:") << "gvariable:5220" << 2.0 << QStringList{"5220=2"} << 2.0;
    QTest::newRow("no separator") << "cnc-gvariable5220" << 2.0 << QStringList{"5220=2"} << 2.0;
    // 15999 is the highest number accepted. The write is made, and 5220 keeps the 1 it was given
    // before the item.
    QTest::newRow("last number") << "gvariable-15999" << 2.0 << QStringList{"15999=2"} << 1.0;
    // Numbers below 1 or above 15999, and texts that are no number, make no write at all, so the
    // expected list is empty and 5220 stays at 1.
    QTest::newRow("number 0") << "cnc-gvariable-0" << 2.0 << QStringList{} << 1.0;
    QTest::newRow("number 16000") << "cnc-gvariable-16000" << 2.0 << QStringList{} << 1.0;
    QTest::newRow("not a number") << "cnc-gvariable-x" << 2.0 << QStringList{} << 1.0;
}

void TstZelCNCControllerItems::gvariableItems()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(QStringList, writes);
    QFETCH(double, system);
    ControllerCore cnc;
    cnc.setVariable(5220, 1);
    // Drops whatever the preparation may have listed, so the comparison sees the item's writes
    // alone.
    cnc.gvariables.clear();
    QVERIFY(cnc.apply(name, value));
    QCOMPARE(cnc.gvariables, writes);
    QCOMPARE(cnc.getFVariable(5220), system);
    // A text that fails to convert commonly yields 0, so a missing check would show up as a value
    // in variable 0.
    QCOMPARE(cnc.getFVariable(0), 0.0);
}

void TstZelCNCControllerItems::gvariableStep()
{
    ControllerCore cnc;
    QVERIFY(cnc.apply("cnc-gvariable-7000", 3, {"step=0.5"}));
    QCOMPARE(cnc.variableStep(7000), 0.5f);
    // An unreadable step leaves the earlier 0.5 in place, while the value of the same item is
    // still stored, as the 4 at the end shows.
    QVERIFY(cnc.apply("cnc-gvariable-7000", 4, {"step=fine"}));
    QCOMPARE(cnc.variableStep(7000), 0.5f);
    // Qt converts "nan" and "inf" to a double without an error, so a successful conversion is not
    // enough: a step has to be finite as well.
    QVERIFY(cnc.apply("cnc-gvariable-7000", 4, {"step=nan"}));
    QVERIFY(cnc.apply("cnc-gvariable-7000", 4, {"step=inf"}));
    QCOMPARE(cnc.variableStep(7000), 0.5f);
    QCOMPARE(cnc.getFVariable(7000), 4.0);
    // An item outside the numbers keeps every step.
    QVERIFY(cnc.apply("cnc-gvariable-16000", 4, {"step=0.25"}));
    // 15999 is the slot next to the rejected 16000. A number forced into the range instead of
    // refused would have left 0.25 here.
    QCOMPARE(cnc.variableStep(15999), 1.0f);
}

void TstZelCNCControllerItems::boardVariableWrites_data()
{
    // A slave of -1 marks a row where no write may happen and the log line is checked instead.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("slave");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("line");
    QTest::newRow("slave 5 variable 24") << "zeldev-var:5/24" << 5 << 24 << "";
    // The prefix selects the base, as in C: 0x5 is 5, and 030 is octal, 3 * 8 = 24.
    QTest::newRow("C-style numbers") << "zeldev-var:0x5/030" << 5 << 24 << "";
    QTest::newRow("three fields") << "zeldev-var:5/24/1" << -1 << -1
                                  << "zeldev-var:: Error:Wrong format: \"zeldev-var:5/24/1\"";
    QTest::newRow("one field") << "zeldev-var:5" << -1 << -1
                               << "zeldev-var:: Error:Wrong format: \"zeldev-var:5\"";
    // The "(*)" at the start tells a field that is no number from a wrong count of fields, which
    // is logged without it.
    QTest::newRow("not a number") << "zeldev-var:5/x" << -1 << -1
                                  << "(*)zeldev-var:: Error:Wrong format: \"zeldev-var:5/x\"";
}

void TstZelCNCControllerItems::boardVariableWrites()
{
    QFETCH(QString, name);
    QFETCH(int, slave);
    QFETCH(int, first);
    QFETCH(QString, line);
    ControllerCore cnc;
    LogCapture log;
    // The low 16 bits of the rounded value: 65536 + 300.
    QVERIFY(cnc.apply(name, 65835.6));
    // 65835.6 rounds to 65836, and 65836 - 65536 leaves 300. Truncating instead of rounding would
    // give 299.
    const QList<VariableWrite> writes = cnc.writes();
    if (slave < 0) {
        QVERIFY(writes.isEmpty());
        QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join('|')));
        return;
    }
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).slave, slave);
    QCOMPARE(writes.at(0).first, first);
    QCOMPARE(writes.at(0).mask, 1u);
    QCOMPARE(writes.at(0).values, QVector<quint16>{300});
}

void TstZelCNCControllerItems::unitVariableWritesOnlyEnabledUnits()
{
    ControllerCore cnc;
    addStoppedUnits(cnc, 3);
    QCOMPARE(cnc.multidevCount(), 3);
    // Plain stores: the enable rule would start the links.
    cnc.setVariable(7101, 1);
    // Variables 7101 to 7103 switch units 1 to 3. With the first and third on, the write below is
    // logged twice, once for each enabled unit.
    cnc.setVariable(7103, 1);
    LogCapture log;
    QVERIFY(cnc.apply("multidev-var:0x12/260", 7));
    // The log prints both numbers in hexadecimal: 0x12 appears as 12, and the decimal 260 as 104,
    // since 260 = 256 + 4. The value follows as 7.
    QCOMPARE(log.count("dev->setVariableX() 12 104 7"), 2);
    cnc.setVariable(7101, 0);
    cnc.setVariable(7103, 0);
    cnc.setVariable(7102, 1);
    QVERIFY(cnc.apply("multidev-var:3/4", 9));
    QCOMPARE(log.count("dev->setVariableX() 3 4 9"), 1);
    // The format errors use the board family's texts.
    QVERIFY(cnc.apply("multidev-var:3", 9));
    QVERIFY(log.contains("zeldev-var:: Error:Wrong format: \"multidev-var:3\""));
    QVERIFY(cnc.apply("multidev-var:3/y", 9));
    QVERIFY(log.contains("(*)zeldev-var:: Error:Wrong format: \"multidev-var:3/y\""));
    // The counts run over the whole test: two lines from the first write and one from the second.
    // The two malformed names added none.
    QCOMPARE(log.count("dev->setVariableX()"), 3);
}

void TstZelCNCControllerItems::boundVariables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("bound");
    QTest::addColumn<QString>("line");
    // Names without a device part go to slave 2. The numbers follow the C prefixes: 0x10 is 16,
    // and 010 further down is 8.
    QTest::newRow("set-variable") << "cnc-set-variable-0x10" << QStringList{"2/16=5"} << "";
    QTest::newRow("variable:") << "cnc-variable:17" << QStringList{"2/17=5"} << "";
    QTest::newRow("variable-") << "cnc-variable-010" << QStringList{"2/8=5"} << "";
    QTest::newRow("variable not a number")
        << "cnc-variable-x1" << QStringList{}
        << "Error: wrong format for:  \"cnc-variable-x1\" \"x1\"";
    QTest::newRow("device variable")
        << "cnc-set-device-variable-3/0x20" << QStringList{"3/32=5"} << "";
    QTest::newRow("device variable:") << "cnc-device-variable:4/9" << QStringList{"4/9=5"} << "";
    QTest::newRow("device not a number") << "cnc-device-variable:4/z" << QStringList{}
                                         << "Error: wrong format for:  \"cnc-device-variable:4/z\"";
    // Three parts give no update. The empty line means that the test does not look at the log for
    // this row.
    QTest::newRow("three parts") << "cnc-device-variable:1/2/3" << QStringList{} << "";
}

void TstZelCNCControllerItems::boundVariables()
{
    QFETCH(QString, name);
    QFETCH(QStringList, bound);
    QFETCH(QString, line);
    ControllerCore cnc;
    LogCapture log;
    // 4.5 has to reach the variables as 5, which tells rounding half up from cutting off the
    // fraction.
    QVERIFY(cnc.apply(name, 4.5));
    QCOMPARE(cnc.bound, bound);
    if (!line.isEmpty())
        QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join('|')));
}

void TstZelCNCControllerItems::limitedSettings_data()
{
    // Each row lists the three settings together, so it also checks that an item leaves the other
    // two at their starting values: 128, 2048 and 0. A flash size of 256 is not taken over but
    // ends as 32, while 64 and 128 are kept.
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("spiflash");
    QTest::addColumn<int>("fifo");
    QTest::addColumn<int>("units");
    // The block size of the PLC image is 128 until the item sets it.
    QTest::newRow("flash 256") << "cnc-spiflash-block-size" << 256.0 << 32 << 2048 << 0;
    QTest::newRow("flash 64") << "cnc-spiflash-block-size" << 64.0 << 64 << 2048 << 0;
    QTest::newRow("flash 128") << "cnc-spiflash-block-size" << 128.0 << 128 << 2048 << 0;
    // 4096 is not kept either and becomes 16384; 8192 and 32768 pass unchanged.
    QTest::newRow("fifo 4096") << "cnc-controller-cmd-fifo-size" << 4096.0 << 128 << 16384 << 0;
    QTest::newRow("fifo 8192") << "cnc-controller-cmd-fifo-size" << 8192.0 << 128 << 8192 << 0;
    QTest::newRow("fifo 32768") << "cnc-controller-cmd-fifo-size" << 32768.0 << 128 << 32768 << 0;
    QTest::newRow("count 2.5") << "cnc-multidev-count" << 2.5 << 128 << 2048 << 3;
    // This name starts with the whole of "cnc-multidev-count". A match by prefix would take it for
    // the count and set 3 units, so the count has to stay 0.
    QTest::newRow("other unit rest") << "cnc-multidev-counter" << 2.5 << 128 << 2048 << 0;
}

void TstZelCNCControllerItems::limitedSettings()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(int, spiflash);
    QFETCH(int, fifo);
    QFETCH(int, units);
    ControllerCore cnc;
    QVERIFY(cnc.apply(name, value));
    QCOMPARE(cnc.spiflash_block_size, spiflash);
    QCOMPARE(int(cnc.cmd_fifo_size), fifo);
    QCOMPARE(cnc.multidev_config.unit_count, units);
}

void TstZelCNCControllerItems::shoulderLength()
{
    ControllerCore cnc;
    // While the profile loads the board is not configured: nothing is sent.
    QVERIFY(cnc.notConfigured());
    QVERIFY(cnc.apply("cnc-rtcp-shoulder-length", 120.5));
    QVERIFY(cnc.rtcp_shoulder_set);
    // 120.5 and 80 are exact in binary even in single precision, so widening to double brings no
    // rounding difference into the comparison.
    QCOMPARE(double(cnc.rtcp_shoulder_length), 120.5);
    QCOMPARE(cnc.gvariables, QStringList{"7215=120.5"});
    QCOMPARE(cnc.getFVariable(7215), 120.5);
    QVERIFY(cnc.records().isEmpty());

    // Configured, the shoulder geometry goes out at once.
    cnc.setNotConfigured(false);
    // A second item name for the same length: it overwrites 120.5 in both the field and variable
    // 7215.
    QVERIFY(cnc.apply("cnc-head5x-length", 80));
    QCOMPARE(double(cnc.rtcp_shoulder_length), 80.0);
    QCOMPARE(cnc.getFVariable(7215), 80.0);
    QVERIFY(!cnc.writes().isEmpty());
}

void TstZelCNCControllerItems::headKinematics()
{
    ControllerCore cnc;
    QVERIFY(cnc.apply("cnc-rtcp-enabled", 1, {"debug=yes"}));
    QCOMPARE(cnc.rtcp_enabled, 1);
    QCOMPARE(cnc.rtcp_debug, 1);
    // 0.4 rounds to 0 and switches the function off. The debug attribute is compared with case, so
    // "Yes" counts as no and clears the flag set before.
    QVERIFY(cnc.apply("cnc-rtcp-enabled", 0.4, {"debug=Yes"}));
    QCOMPARE(cnc.rtcp_enabled, 0);
    QCOMPARE(cnc.rtcp_debug, 0);
    QVERIFY(cnc.apply("cnc-rtcp-kinematics", 3));
    QVERIFY(cnc.apply("cnc-rtcp-sign-mask", 5));
    // An unknown ending is accepted without an effect on the two settings compared below.
    QVERIFY(cnc.apply("cnc-rtcp-colour", 9));
    QCOMPARE(cnc.rtcp_kinematics, 3);
    QCOMPARE(cnc.rtcp_sign_mask, 5);

    // The ending picks the entry: the letters a and c mean 3 and 5, and a digit is the index
    // itself. The x is not accepted, so entry 0 stays 0.
    QVERIFY(cnc.apply("cnc-kinematics-a", 11));
    QVERIFY(cnc.apply("cnc-kinematics-4", 12));
    QVERIFY(cnc.apply("cnc-kinematics-c", 13));
    QVERIFY(cnc.apply("cnc-kinematics-x", 14));
    QCOMPARE(int(cnc.axis_kinematics[3]), 11);
    QCOMPARE(int(cnc.axis_kinematics[4]), 12);
    QCOMPARE(int(cnc.axis_kinematics[5]), 13);
    QCOMPARE(int(cnc.axis_kinematics[0]), 0);
}

void TstZelCNCControllerItems::unitPidTasks()
{
    ControllerCore cnc;
    KXmlItem first;
    setItemAttributes(first, {"name=multidev-pid-task-1-2-3-4"});
    // -1 means that the item is not bound yet; only then does applying it fill in KId and
    // KIdParam.
    QCOMPARE(first.KId, -1);
    QVERIFY(cnc.apply(first, 0.75));
    QCOMPARE(first.KId, ZelCNC::K_ID_MULTIDEV_PID_TASK);
    // The four numbers of the name are packed one per byte, the first one highest: 1-2-3-4 gives
    // 0x01020304.
    QCOMPARE(first.KIdParam, (1 << 24) | (2 << 16) | (3 << 8) | 4);
    // The timer runs from the first task on, with an interval of 200 ms.
    QVERIFY(cnc.multidevPidTimer()->isActive());
    QCOMPARE(cnc.multidevPidTimer()->interval(), 200);
    QCOMPARE(cnc.multidev_pid_tasks.size(), 1);
    const autogas_pid_task_t task = cnc.multidev_pid_tasks.at(0);
    // 30 is the rise time of a task whose item has no time attribute.
    QCOMPARE(task.riseTime, 30);
    QCOMPARE(task.setValue, 0.75);
    QCOMPARE(int(task.selector), 3);
    QCOMPARE(int(task.channel), 2);
    QCOMPARE(task.id, 4);
    QCOMPARE(task.device, 1);

    // The same unit, channel and task with another parameter: replaced, not appended.
    QVERIFY(cnc.apply("multidev-pid-task-1-2-9-4", 0.5, {"time=100"}));
    QCOMPARE(cnc.multidev_pid_tasks.size(), 1);
    QCOMPARE(int(cnc.multidev_pid_tasks.at(0).selector), 9);
    QCOMPARE(cnc.multidev_pid_tasks.at(0).setValue, 0.5);
    // The replaced task keeps its rise time of 30 although this item says time=100, which gives
    // 6200 when a new task is made, as below.
    QCOMPARE(cnc.multidev_pid_tasks.at(0).riseTime, 30);

    // A long time is limited to 62 s.
    KXmlItem slow;
    setItemAttributes(slow, {"name=multidev-pid-task-2-0-1-5", "time=100"});
    QVERIFY(cnc.apply(slow, 1));
    QCOMPARE(cnc.multidev_pid_tasks.size(), 2);
    // The rise time counts hundredths of a second: 100 s would be 10000, and the limit of 62 s
    // makes it 6200.
    QCOMPARE(cnc.multidev_pid_tasks.at(1).riseTime, 6200);
    QCOMPARE(slow.KIdParam, (2 << 24) | (0 << 16) | (1 << 8) | 5);

    // An item already bound keeps its kind and key.
    KXmlItem bound;
    setItemAttributes(bound, {"name=multidev-pid-task-2-1-1-6", "time=0.1"});
    // Set before the item is applied, so it is no longer -1 and counts as bound. The task itself
    // is still added as the third one.
    bound.KId = 7;
    bound.KIdParam = 99;
    QVERIFY(cnc.apply(bound, 1));
    QCOMPARE(bound.KId, 7);
    QCOMPARE(bound.KIdParam, 99);
    QCOMPARE(cnc.multidev_pid_tasks.size(), 3);
    // 0.1 s would be 10 hundredths, but the rise time does not go below 30.
    QCOMPARE(cnc.multidev_pid_tasks.at(2).riseTime, 30);
}

void TstZelCNCControllerItems::unitPidTaskFormat()
{
    ControllerCore cnc;
    LogCapture log;
    QVERIFY(cnc.apply("multidev-pid-task-1-2-3", 1));
    QVERIFY(log.lines().contains(
        "ERROR: wrong format for multidev-pid-task: \"multidev-pid-task-1-2-3\""));
    QVERIFY(cnc.apply("multidev-pid-task-x-2-3-4", 1));
    // Split at the dashes, "1-2--4" does have four parts, but the third is empty. The count alone
    // would let it through, so each part has to convert to a number.
    QVERIFY(cnc.apply("multidev-pid-task-1-2--4", 1));
    QVERIFY(cnc.multidev_pid_tasks.isEmpty());
    QVERIFY(!cnc.multidevPidTimer()->isActive());
}

void TstZelCNCControllerItems::qx5Resolutions()
{
    ControllerCore cnc;
    // 99 occurs nowhere in the item, so an entry that still holds it was skipped and not written.
    cnc.qx5_encoder_resolution.fill(99);
    QVERIFY(
        cnc.apply("cnc-qx5-encoders-config", 0, {"resolution=1;2;;4;5;6;7;8;9;10;11;12;13;14"}));
    // The empty third field leaves its entry alone and still uses up its place, so 4 lands in the
    // fourth. The array has 12 entries, so the 13 and 14 at the end are dropped.
    const std::array<int, 12> expected{{1, 2, 99, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    QCOMPARE(cnc.qx5_encoder_resolution, expected);
}

ZEL_TEST(TstZelCNCControllerItems)
#include "tst_zelcnc_controlleritems.moc"
