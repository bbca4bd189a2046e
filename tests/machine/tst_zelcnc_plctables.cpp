// The PLC tables of device command 120 (function table, PID tasks and configurations, events),
// the move reply of device command 34, the G289 reply and the running PLC procedure.
#include "plcrig.h"
#include "unitsrig.h"

#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <cmath>

namespace {

// The hard-PLC configuration `functions` (the root's children) read from a temporary profile.
void loadFunctions(ZelCNC &cnc, const QTemporaryDir &dir, const QByteArray &functions)
{
    // The folders must exist before the file can be written into them.
    QVERIFY(QDir(dir.path()).mkpath("plc/hard"));
    writeTestFile(dir.filePath("plc/hard/functions.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<plc-configuration version=\"1.0\">\n" +
                      functions + "</plc-configuration>\n");
    // The loader takes the profile's root with a trailing slash and finds plc/hard/functions.xml
    // below it by itself.
    cnc.loadXmlPLC(dir.path() + "/");
}

// A function record: kind 1, length, index, 0, the name field and the entries.
QByteArray functionRecord(int index, const QByteArray &name, const QByteArray &entries)
{
    // The 20 bytes are the four in front plus a name field of 16. With two entries of four bytes
    // each the length byte is 28, 0x1C.
    return bytesOf({1, 20 + entries.size(), index, 0}) + nameField(name) + entries;
}

// Opens each function table. The functions after it count from 0 again, so index 0 occurs twice in
// a table: here and in the first function.
const QByteArray Header = functionRecord(0, "---", QByteArray());

QByteArray le32(quint32 v)
{
    // The last shift needs no mask, since a quint32 has only eight bits left there. Negative
    // numbers are passed as their two's complement: quint32(-1100) is 0xFFFFFBB4 and gives B4 FB
    // FF FF.
    return bytesOf({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

// Axis X: 100 steps per unit, Z 200, A (rotary) 10; the board's period 0.5 ms; feeds in
// mm/min.
void moveSettings(PlcCore &cnc)
{
    // The expected bytes in the tests below are worked out from these numbers, so a change here
    // moves the threshold, the move replies and the G289 reply together. A's 10 steps count per
    // radian, not per degree: 90 degrees are 1.5708 radians and give 15.7 steps.
    cnc.axisPulsesPerUnit[0] = 100;
    cnc.axisPulsesPerUnit[1] = 50;
    cnc.axisPulsesPerUnit[2] = 200;
    cnc.axisPulsesPerUnit[3] = 10;
    cnc.axis_mapping[3] = 3;
    cnc.interpolation_period = 0.0005;
    cnc.setVariable(7003, 0);
}

} // namespace

// Each test builds its own core, sets the few inputs it needs, drops what the preparation sent,
// makes one kind of send and compares the recorded bytes with a record put together by hand. No
// state passes from one test to the next. The expected bytes are the board's wire format, so a
// mismatch means that the format or its rounding has changed.
class TstZelCNCPlcTables : public QObject
{
    Q_OBJECT

private slots:
    void functionWithAliases();
    void functionEntries_data();
    void functionEntries();
    void functionsToEnabledUnits();
    void oneUnitAlone();
    void requestsCoalesce();
    void eventsWithoutList();
    void eventsNineOfTen();
    void lowSpeedThreshold_data();
    void lowSpeedThreshold();
    void eventsFromAThread();
    void pidWithoutChannels();
    void pidTasks();
    void pidConfiguration();
    void moveReply_data();
    void moveReply();
    void moveReplyWithoutAxes();
    void moveXY();
    void g289Reply();
    void runningProcedure_data();
    void runningProcedure();
};

void TstZelCNCPlcTables::functionWithAliases()
{
    QTemporaryDir dir;
    PlcCore cnc;
    loadFunctions(cnc, dir,
                  "<plc-function name=\"C07\" alias=\"M71;M03;C08;M74;M05;M02;OFF;M15;M272\">\n"
                  "  <value number=\"3\" pname=\"plc-c07-3\" min=\"0\">2.5</value>\n"
                  "  <item><value number=\"4\">20000</value></item>\n"
                  "</plc-function>\n");
    // Forgets anything sent while loading, so that the table below is the whole record.
    cnc.clear();
    cnc.sendPLCFunctions__();
    // An entry is the number in one byte and the value in three, low byte first. 2.5 is rounded to
    // 3, and 20000 is 0x4E20, sent as 20 4E 00.
    const QByteArray entries = bytesOf({3, 3, 0, 0, 4, 0x20, 0x4E, 0});
    QList<QByteArray> expected{Header};
    int index = 0;
    // The name and each alias get a record of their own with the same entries, numbered in the
    // order in which the aliases are written.
    for (const char *name : {"C07", "M71", "M03", "C08", "M74", "M05", "M02", "OFF", "M15", "M272"})
        expected << functionRecord(index++, name, entries);
    QCOMPARE(cnc.payloads(120), expected);
    // Spelled out byte by byte, because the expected table is built with the same helpers
    // throughout and an error in them would otherwise go unseen.
    QCOMPARE(Header, bytesOf({1, 0x14, 0, 0, '-', '-', '-', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(expected[1].left(4), bytesOf({1, 0x1C, 0, 0}));
    // One command per record: the header, the name and nine aliases.
    QCOMPARE(cnc.deviceCommands().size(), 11);
    QCOMPARE(cnc.deviceCommands().first().device, 2);
}

void TstZelCNCPlcTables::functionEntries_data()
{
    QTest::addColumn<QByteArray>("functions");
    QTest::addColumn<QList<QByteArray>>("records");

    // Halves round away from zero, so -2.5 becomes -3, FD FF FF in 24 bits. The items beside the
    // function produce no record.
    QTest::newRow("negative half, PLC items beside")
        << QByteArray("<value pname=\"plc-var-a\">4</value><plc-function name=\"P\">"
                      "<value number=\"1\">-2.5</value></plc-function>"
                      "<text-value pname=\"plc-copy\">main</text-value>")
        << QList<QByteArray>{functionRecord(0, "P", bytesOf({1, 0xFD, 0xFF, 0xFF}))};
    // The number keeps its low 8 bits, 258 = 0x102 becoming 2, and the value its low 24, 16777217
    // = 2^24 + 1 becoming 1.
    QTest::newRow("cut to 24 bits")
        << QByteArray("<plc-function name=\"P\"><value number=\"258\">16777217</value></plc-function>")
        << QList<QByteArray>{functionRecord(0, "P", bytesOf({2, 1, 0, 0}))};
    // Values inside an item and directly under the function are taken in one pass, giving 9, 8, 7
    // as written and not sorted. The elements other and text add nothing.
    QTest::newRow("wrapper and direct value in document order")
        << QByteArray("<plc-function name=\"P\"><item><value number=\"9\">1</value></item>"
                      "<value number=\"8\">2</value><other>5</other>"
                      "<item><text>x</text><value number=\"7\">3</value></item></plc-function>")
        << QList<QByteArray>{functionRecord(0, "P", bytesOf({9, 1, 0, 0, 8, 2, 0, 0, 7, 3, 0, 0}))};
    // The empty part before the semicolon is not skipped: it takes index 1 with an empty name and
    // moves Q to index 2. A function without values still gets its record of 20 bytes.
    QTest::newRow("no values, empty alias parts")
        << QByteArray("<plc-function name=\"P\" alias=\";Q\"></plc-function>")
        << QList<QByteArray>{functionRecord(0, "P", QByteArray()),
                             functionRecord(1, "", QByteArray()),
                             functionRecord(2, "Q", QByteArray())};
    // The field has 16 bytes and the last stays zero, so 15 characters remain of a longer name.
    QTest::newRow("long name keeps fifteen characters")
        << QByteArray("<plc-function name=\"ABCDEFGHIJKLMNOPQR\"></plc-function><plc-function name=\"S\"></plc-function>")
        << QList<QByteArray>{functionRecord(0, "ABCDEFGHIJKLMNO", QByteArray()),
                             functionRecord(1, "S", QByteArray())};
    QByteArray many = "<plc-function name=\"P\">";
    QByteArray entries;
    // 27 entries fill a record to 20 + 27 x 4 = 128 bytes exactly; the 28th would make it 132 and
    // is left out. The values stay below 256 (28 x 3 = 84), so one byte holds each.
    for (int k = 1; k <= 28; ++k) {
        many += QByteArray("<value number=\"") + QByteArray::number(k) + "\">" +
                QByteArray::number(k * 3) + "</value>";
        if (k <= 27)
            entries += bytesOf({k, k * 3, 0, 0});
    }
    many += "</plc-function>";
    QTest::newRow("28 values send 27") << many
                                       << QList<QByteArray>{functionRecord(0, "P", entries)};
}

void TstZelCNCPlcTables::functionEntries()
{
    QFETCH(QByteArray, functions);
    QFETCH(QList<QByteArray>, records);
    QTemporaryDir dir;
    PlcCore cnc;
    loadFunctions(cnc, dir, functions);
    cnc.clear();
    cnc.sendPLCFunctions__();
    QCOMPARE(cnc.payloads(120), QList<QByteArray>{Header} + records);
    // 128 bytes is the limit for a whole record, name field included.
    for (const QByteArray &record : cnc.payloads(120))
        QVERIFY(record.size() <= 128);
}

void TstZelCNCPlcTables::functionsToEnabledUnits()
{
    QTemporaryDir dir;
    PlcCore cnc;
    addStoppedUnits(cnc, 3);
    loadFunctions(cnc, dir, "<plc-function name=\"C07\" alias=\"M03\"><value number=\"3\">1</value></plc-function>");
    // Throws away what the units were sent while loading, so the comparisons below see this send
    // only.
    for (int i = 0; i < 3; ++i)
        queuedUnitCommands(*cnc.multidev(i));
    // Variables 7101 to 7103 switch units 0 to 2 on and off. Unit 1 is off and must get nothing;
    // the main board gets the table in any case.
    cnc.setVariable(7101, 1);
    cnc.setVariable(7102, 0);
    cnc.setVariable(7103, 1);
    cnc.clear();
    cnc.sendPLCFunctions__();
    const QByteArray entries = bytesOf({3, 1, 0, 0});
    const QList<QByteArray> table{Header, functionRecord(0, "C07", entries),
                                  functionRecord(1, "M03", entries)};
    QCOMPARE(cnc.payloads(120), table);
    QList<QByteArray> unitTable;
    // A unit's queue holds the command byte 120 in front of each record, while payloads(120)
    // returns the records without it.
    for (const QByteArray &record : table)
        unitTable << QByteArray(1, char(120)) + record;
    QCOMPARE(queuedUnitCommands(*cnc.multidev(0)), unitTable);
    QCOMPARE(queuedUnitCommands(*cnc.multidev(1)), QList<QByteArray>());
    QCOMPARE(queuedUnitCommands(*cnc.multidev(2)), unitTable);
}

void TstZelCNCPlcTables::oneUnitAlone()
{
    QTemporaryDir dir;
    PlcCore cnc;
    addStoppedUnits(cnc, 2);
    loadFunctions(cnc, dir, "<plc-function name=\"C07\"><value number=\"3\">1</value></plc-function>");
    for (int i = 0; i < 2; ++i)
        queuedUnitCommands(*cnc.multidev(i));
    // Unit 1 is disabled and takes the table all the same; the timer is left alone.
    cnc.setVariable(7101, 1);
    cnc.setVariable(7102, 0);
    QTimer *timer = cnc.registry().plcPushTimer();
    // Running before the call, so that the last check can tell whether sending to one unit stops a
    // pending push for all.
    timer->start(50);
    cnc.clear();
    cnc.sendMultidevPLCFunctions(cnc.multidev(1));
    QCOMPARE(queuedUnitCommands(*cnc.multidev(1)),
             (QList<QByteArray>{QByteArray(1, char(120)) + Header,
                                QByteArray(1, char(120)) +
                                    functionRecord(0, "C07", bytesOf({3, 1, 0, 0}))}));
    QCOMPARE(queuedUnitCommands(*cnc.multidev(0)), QList<QByteArray>());
    QVERIFY(cnc.deviceCommands().isEmpty());
    // The event loop has not run since the start, so the timer cannot have expired: an inactive
    // timer would mean that the call stopped it.
    QVERIFY(timer->isActive());
}

void TstZelCNCPlcTables::requestsCoalesce()
{
    QTemporaryDir dir;
    PlcCore cnc;
    loadFunctions(cnc, dir, "<plc-function name=\"C07\"><value number=\"3\">1</value></plc-function>");
    QTimer *timer = cnc.registry().plcPushTimer();
    // A push left over from loading must not be counted among the ones requested below.
    timer->stop();
    cnc.clear();
    // Twenty requests in all, half of them through directPLC(). The qualified name calls the base
    // class's version even where the rig overrides it.
    for (int i = 0; i < 10; ++i) {
        cnc.sendPLCFunctions();
        cnc.ZelCNC::directPLC("M07", i, true);
    }
    // The requests only arm the timer, so nothing is sent until QTRY_COMPARE lets the event loop
    // run. The two records it waits for are a single table: the header and C07.
    QVERIFY(cnc.payloads(120).isEmpty());
    QTRY_COMPARE(cnc.payloads(120).size(), 2);
    // Nothing is left to send a second table.
    QVERIFY(!timer->isActive());
    QCOMPARE(cnc.payloads(120), (QList<QByteArray>{Header, functionRecord(0, "C07", bytesOf(
                                                                                      {3, 1, 0, 0}))}));
}

void TstZelCNCPlcTables::eventsWithoutList()
{
    PlcCore cnc;
    cnc.thc_low_speed_enabled = false;
    cnc.thc_low_speed_percent = 50;
    cnc.thc_low_speed_port = 0x105;
    LogCapture log;
    cnc.sendPLCEvents(1200);
    // With low speed off, the event is still sent, with a threshold of zero in spite of the 50
    // percent and the feed. The port keeps its low 8 bits, so 0x105 goes out as 5.
    QCOMPARE(cnc.payloads(120), QList<QByteArray>{bytesOf({4, 1, 1, 5, 0, 0, 0, 0})});
    QCOMPARE(log.lines().filter("(7)##########UPDATE: motion-feed-speed SET_PLC_PROFILE").size(),
             1);
}

void TstZelCNCPlcTables::eventsNineOfTen()
{
    PlcCore cnc;
    // The count byte covers the low-speed event too: nine events from the list and that one make
    // 10.
    QByteArray expected = bytesOf({4, 10});
    for (int i = 0; i < 10; ++i) {
        zelcnc_event_t event;
        event.kind = quint8(i % 5);
        event.number = quint8(0x40 + i);
        // Four different bytes show the order on the wire: for i = 3 the time is 0x04030203 and is
        // sent as 03 02 03 04.
        event.timing = 0x04030200u + quint32(i);
        cnc.plc_events.append(event);
        // The tenth event of the list is dropped to leave room for the low-speed event, which
        // comes last.
        if (i < 9)
            expected += bytesOf({i % 5, 0x40 + i, i, 2, 3, 4});
    }
    cnc.thc_low_speed_port = 2;
    cnc.sendPLCEvents(0);
    expected += bytesOf({1, 2, 0, 0, 0, 0});
    QCOMPARE(cnc.payloads(120), QList<QByteArray>{expected});
    // Two bytes in front and ten events of six bytes each.
    QCOMPARE(expected.size(), 62);
}

void TstZelCNCPlcTables::lowSpeedThreshold_data()
{
    QTest::addColumn<int>("feed");
    QTest::addColumn<int>("machine");
    QTest::addColumn<double>("percent");
    QTest::addColumn<bool>("overspeed");
    QTest::addColumn<double>("speed"); // v, units per second
    // X: 100 steps per unit, period 0.5 ms; G-variable 7605 = 3000 mm/min.
    // Feed 1200 mm/min at 50 %: 10 mm/s.
    QTest::newRow("programmed feed") << 1200 << 2 << 50.0 << false << 10.0;
    // The cut feed of the cutting table: 50 mm/s at 50 %.
    QTest::newRow("cutting table") << 0 << 2 << 50.0 << false << 25.0;
    // A feed of 0 makes the machine's own cut feed count, as in the row above: 3000 mm/min is 50
    // mm/s, and 20 percent of it is 10.
    QTest::newRow("laser table") << 0 << 4 << 20.0 << false << 10.0;
    // The speed is the same as in the first row; what doubles is the board's period, so the
    // threshold becomes four times as large.
    QTest::newRow("overspeed-2x") << 1200 << 2 << 50.0 << true << 10.0;
    // A percentage of 0 gives a threshold of 0, although low speed is on.
    QTest::newRow("percentage 0") << 1200 << 2 << 0.0 << false << 0.0;
}

void TstZelCNCPlcTables::lowSpeedThreshold()
{
    QFETCH(int, feed);
    QFETCH(int, machine);
    QFETCH(double, percent);
    QFETCH(bool, overspeed);
    QFETCH(double, speed);
    PlcCore cnc;
    moveSettings(cnc);
    cnc.xml_cfg.profile_type = machine;
    cnc.xml_cfg.overspeed_2x = overspeed;
    cnc.setVariable(7605, 3000);
    cnc.thc_low_speed_enabled = true;
    cnc.thc_low_speed_percent = percent;
    cnc.thc_low_speed_port = 7;
    cnc.sendPLCEvents(feed);
    // s = v x S x T x 256, the threshold s squared.
    const double period = overspeed ? 0.001 : 0.0005;
    // s is rounded to a whole number first and squared afterwards; squaring before rounding could
    // give a different threshold. For 10 mm/s it is 10 x 100 x 0.0005 x 256 = 128.
    const quint32 s = quint32(std::lround(speed * 100 * period * 256));
    QCOMPARE(cnc.payloads(120), QList<QByteArray>{bytesOf({4, 1, 1, 7}) + le32(s * s)});
    // By hand: 10 mm/s gives s = 128, 25 mm/s s = 320, doubled period s = 256.
    if (speed == 10.0 && !overspeed)
        QCOMPARE(s * s, 16384u);
    if (speed == 25.0)
        QCOMPARE(s * s, 102400u);
    if (overspeed)
        QCOMPARE(s * s, 65536u);
}

void TstZelCNCPlcTables::eventsFromAThread()
{
    PlcCore cnc;
    moveSettings(cnc);
    cnc.thc_low_speed_enabled = true;
    cnc.thc_low_speed_percent = 50;
    // Atomic because both threads use them: the test's thread sets stop and reads sent while the
    // sender does the reverse.
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    QThread *sender = QThread::create([&] {
        while (!stop.load()) {
            cnc.sendPLCEvents(1200);
            ++sent;
        }
    });
    sender->start();
    // The GUI thread rewrites the list and the low-speed settings meanwhile.
    for (int round = 0; round < 200; ++round) {
        // Two triggers and at most one sensor event are in the list at a time, which is where the
        // bound of three below comes from. The sender may meet the list at any point between these
        // calls.
        cnc.addTrigger(1, 5, 1, 3, 0);
        cnc.addTrigger(2, 6, 0, 4, 1);
        cnc.parseSensorEmergency(round % 3 == 0 ? -1 : 9, 1);
        cnc.clearTriggers();
        cnc.setGVariable(9795, round % 2 ? 50 : 40);
    }
    QTRY_VERIFY(sent.load() > 10);
    // The order matters: the loop ends only once stop is set, a QThread must not be deleted while
    // it runs, and the records are read when nobody appends to them any more.
    stop = true;
    sender->wait();
    delete sender;
    QVERIFY(!cnc.callsOnGuiThread());
    // Every record is whole: its count matches its length, the low-speed event last.
    const QList<QByteArray> records = cnc.payloads(120);
    QVERIFY(!records.isEmpty());
    for (const QByteArray &record : records) {
        QCOMPARE(record.at(0), char(4));
        // The count byte includes the low-speed event, so one less is the number of events from
        // the list.
        const int n = quint8(record.at(1)) - 1;
        QVERIFY(n >= 0 && n <= 3);
        // Two bytes in front, six per event of the list and six for the low-speed event: with n =
        // 3 the record has 26 bytes and the last event starts at byte 20.
        QCOMPARE(record.size(), 8 + 6 * n);
        QCOMPARE(record.at(2 + 6 * n), char(1));
    }
}

void TstZelCNCPlcTables::pidWithoutChannels()
{
    PlcCore cnc;
    cnc.sendPLCPidCfg();
    QVERIFY(cnc.payloads(120).isEmpty());
    // Even with no channel configured, variable 129 is written: it holds one bit per configured
    // channel, and the zero tells the board that there are none.
    const QList<VariableWrite> writes = cnc.writes();
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].slave, 2);
    QCOMPARE(writes[0].first, 129);
    QCOMPARE(writes[0].mask, 1u);
    QCOMPARE(writes[0].values, QVector<quint16>{0});
}

void TstZelCNCPlcTables::pidTasks()
{
    PlcCore cnc;
    autogas_pid_task_t first;
    first.setValue = 1.5;
    first.riseTime = 125;
    first.selector = 7;
    first.channel = 3;
    first.id = 0x101;
    // Copied from the first task, so the channel stays the same and only the fields set below
    // differ.
    autogas_pid_task_t second = first;
    second.setValue = -2.0;
    second.riseTime = 0x10005;
    // This selector does not show up in the record, which carries a single one, the first task's
    // 7.
    second.selector = 9;
    second.id = 2;
    cnc.pid_channels[3].tasks = {first, second};
    cnc.pressure_dimension_ratio[3] = 100;
    cnc.pid_tasks_changed = true;
    cnc.sendPLCPidTasks(false);
    // Key 1 (low 8 bits), 150, 125 ticks; key 2, -200, 5 ticks (low 16 bits).
    const QByteArray record = bytesOf({2, 3, 7, 2, 1, 0xFF, 0xFF, 0x96, 0, 0x7D, 0, 2, 0xFF, 0xFF,
                                       0x38, 0xFF, 5, 0});
    QCOMPARE(cnc.payloads(120), QList<QByteArray>{record});
    // Sending clears the flag, which is why the next unforced call sends nothing.
    QVERIFY(!cnc.pid_tasks_changed);
    // Unchanged and not forced: nothing; forced: again.
    cnc.sendPLCPidTasks(false);
    QCOMPARE(cnc.payloads(120).size(), 1);
    cnc.sendPLCPidTasks(true);
    QCOMPARE(cnc.payloads(120), (QList<QByteArray>{record, record}));
}

void TstZelCNCPlcTables::pidConfiguration()
{
    PlcCore cnc;
    pid_channel_cfg &cfg = cnc.pid_channels[2];
    cfg.pid_configured = 1;
    cfg.pid_channel = 2;
    cfg.pid_id = 9;
    cfg.k0 = 70000; // low 16 bits 0x1170
    cfg.k_task = 2;
    cfg.kp = 3;
    cfg.ki = 4;
    cfg.kd = 5;
    cfg.kh = 6;
    cfg.ctl_min = -100;
    cfg.ctl_max = 1000;
    cfg.range1_min = -3000;
    cfg.range1_max = 3000;
    cfg.sens_k0 = 11;
    cfg.sens_k1024 = 1024;
    cfg.range2_min = -1;
    cfg.range2_max = 10000;
    // A second channel with nothing else set, to show that each configured channel gets its own
    // record.
    cnc.pid_channels[5].pid_configured = 1;
    cnc.sendPLCPidCfg();
    // After the kind 3, the channel and the id come fourteen numbers of 16 bits, low byte first,
    // and a closing zero: 3 + 28 + 1 = 32 bytes. 70000 - 65536 = 4464 is 0x1170, and -3000 is
    // 0xF448.
    const QByteArray record = bytesOf({3,    2,    9,    0x70, 0x11, 2,    0,    3,    0,    4,   0,
                                       5,    0,    6,    0,    0x9C, 0xFF, 0xE8, 0x03, 0x48, 0xF4,
                                       0xB8, 0x0B, 11,   0,    0,    4,    0xFF, 0xFF, 0x10, 0x27,
                                       0});
    QCOMPARE(record.size(), 32);
    const QList<QByteArray> records = cnc.payloads(120);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0], record);
    QCOMPARE(records[1].at(0), char(3));
    const QList<VariableWrite> writes = cnc.writes();
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].first, 129);
    // The bits of the configured channels 2 and 5: 4 + 32 = 0x24.
    QCOMPARE(writes[0].values, QVector<quint16>{0x24});
}

void TstZelCNCPlcTables::moveReply_data()
{
    // A reply is 'k', a flag byte, the speed, the acceleration, the axis mask and one target per
    // axis in the mask. Flag bit 0 becomes 0x10 and bit 1 becomes 0x08, so 3 gives 0x18. The
    // targets are hundredths of a unit and are packed: the second one belongs to the second axis
    // set in the mask, not to axis 1. For Z, -550 is -5.5 units, and times 200 gives -1100 steps.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QVector<int>>("targets");
    QTest::addColumn<int>("feed");
    QTest::addColumn<QByteArray>("reply");
    // Rapid speed of X 2400 mm/min = 40 mm/s: 40 x 100 x 0.0005 x 65536 = 131072; X's
    // acceleration 500: 500 x 100 x 0.0005^2 x 2^24 = 209715.2.
    const QByteArray header = le32(131072) + le32(209715);
    QTest::newRow("X and Z at rapid speed")
        << 0x01 << 0x05 << QVector<int>{1234, -550} << 0
        << bytesOf({'k', 0x10}) + header + bytesOf({0x05}) + le32(1234) + le32(quint32(-1100));
    // Feed 600 mm/min = 10 mm/s: 32768.
    QTest::newRow("X at a feed, both flags")
        << 0x03 << 0x01 << QVector<int>{-1} << 600
        << bytesOf({'k', 0x18}) + le32(32768) + le32(209715) + bytesOf({0x01}) + le32(quint32(-1));
    // Z first: Z's own acceleration 1000 with 200 steps: 1000 x 200 x 0.0005^2 x 2^24 =
    // 838860.8; Z's rapid speed 1200 mm/min = 20 mm/s: 20 x 200 x 0.0005 x 65536 = 131072.
    // A rotary: 90 degrees x 10 x pi / 180 = 15.7.
    QTest::newRow("Z and rotary A")
        << 0x02 << 0x0C << QVector<int>{100, 9000} << 0
        << bytesOf({'k', 0x08}) + le32(131072) + le32(838861) + bytesOf({0x0C}) + le32(200) +
               le32(16);
}

void TstZelCNCPlcTables::moveReply()
{
    QFETCH(int, flags);
    QFETCH(int, mask);
    QFETCH(QVector<int>, targets);
    QFETCH(int, feed);
    QFETCH(QByteArray, reply);
    PlcCore cnc;
    moveSettings(cnc);
    // The rapid speeds of X and Z, used when the feed is 0. Speed and acceleration both come from
    // the lowest axis in the mask, so the row with Z and A takes Z's.
    cnc.setVariable(7041, 2400);
    cnc.setVariable(7043, 1200);
    cnc.accelerations[0] = 500;
    cnc.accelerationFlags[0] = true;
    cnc.accelerations[2] = 1000;
    cnc.accelerationFlags[2] = true;
    // The rows list only the targets they need; the rest is filled with zeros, so the call gets
    // eight values as in moveReplyWithoutAxes().
    targets.resize(8);
    cnc.sendPlcMoveReply(quint8(flags), quint8(mask), targets.data(), feed);
    QCOMPARE(cnc.payloads(34), QList<QByteArray>{reply});
}

void TstZelCNCPlcTables::moveReplyWithoutAxes()
{
    PlcCore cnc;
    LogCapture log;
    int targets[8] = {};
    // An empty mask leaves no axis to take a speed from, so nothing is sent and a line is logged.
    // The check below matches that line letter for letter and has to follow any change of its
    // wording.
    cnc.sendPlcMoveReply(1, 0, targets, 0);
    QVERIFY(cnc.records().isEmpty());
    QCOMPARE(log.lines().filter("::sendPlcMoveReply: mask us ZERO!").size(), 1);
}

void TstZelCNCPlcTables::moveXY()
{
    PlcCore cnc;
    moveSettings(cnc);
    // The call takes no feed, so X's rapid speed and acceleration fill the reply, with the same
    // numbers as in the first row of moveReply_data().
    cnc.setVariable(7041, 2400);
    cnc.accelerations[0] = 500;
    cnc.accelerationFlags[0] = true;
    // Whole units: X 12.345 x 100 = 1234.5, sent 1235; Y -2 x 50 = -100.
    cnc.sendPlcMoveXY(1, 12.345, -2);
    QCOMPARE(cnc.payloads(34), QList<QByteArray>{bytesOf({'k', 0x10}) + le32(131072) +
                                                 le32(209715) + bytesOf({3}) + le32(1235) +
                                                 le32(quint32(-100))});
}

void TstZelCNCPlcTables::g289Reply()
{
    PlcCore cnc;
    moveSettings(cnc);
    cnc.setVariable(5000, -12.5);
    cnc.setVariable(5001, 90);
    // The two arrays are paired by position: X with variable 5000 and A with 5001.
    unsigned char axes[] = {0, 3};
    int variables[] = {5000, 5001};
    cnc.sendG289reply(axes, variables, 2);
    // X: -12.5 x 100 = -1250 (0xFB1E, 0xFFFF); A: 90 degrees in radians x 10 = 15.7, 16.
    const QList<VariableWrite> writes = cnc.writes();
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].slave, 2);
    QCOMPARE(writes[0].first, 212);
    // Five variables in one write, 212 to 216: a leading value and two words per axis, low word
    // first. The 32-bit target -1250 is 0xFFFFFB1E, hence 0xFB1E before 0xFFFF.
    QCOMPARE(writes[0].mask, 31u);
    QCOMPARE(writes[0].values, (QVector<quint16>{300, 0xFB1E, 0xFFFF, 16, 0}));
}

void TstZelCNCPlcTables::runningProcedure_data()
{
    QTest::addColumn<int>("procedure");
    QTest::addColumn<double>("cutOn");
    QTest::addColumn<int>("expected");
    // A procedure reported by the board wins over variable 7007, which would give 60 here. Only
    // when the board reports 0 does the variable decide: 0.2 counts as cutting and 0.05 as idle.
    QTest::newRow("board's procedure") << 15 << 0.2 << 15;
    QTest::newRow("cutting") << 0 << 0.2 << 60;
    QTest::newRow("idle") << 0 << 0.05 << 0;
}

void TstZelCNCPlcTables::runningProcedure()
{
    QFETCH(int, procedure);
    QFETCH(double, cutOn);
    QFETCH(int, expected);
    PlcCore cnc;
    zelcnc_hw_t status{};
    status.plc_proc = quint16(procedure);
    // The status has to be stored first, since getPLCProc() takes no argument and answers from
    // what the core has kept.
    cnc.keepBoardStatus(status);
    cnc.setVariable(7007, cutOn);
    QCOMPARE(cnc.getPLCProc(), expected);
}

ZEL_TEST(TstZelCNCPlcTables)
#include "tst_zelcnc_plctables.moc"
