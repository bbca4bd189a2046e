/*
 * Applies named configuration items with numeric values to the core and checks what each one
 * changes: members, G-variables, variables written to slave 5 and the calls that follow. A test
 * builds its own ThcCore, whose overrides note those calls as text in steps instead of carrying
 * them out, and whose apply() wraps name, value and attributes in an item for readCfgValue.
 * thcWrites() unpacks the recorded block writes into plain pairs for comparison. Steps and writes
 * add up over a core's life, so a test that applies several items has to clear steps or expect the
 * sum.
 */
#include <support/devicerig.h>

#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The numeric items of the torch height control and of the PLC's PID regulation, applied
// through readCfgValue: the height-control slave's variables, the torch jump, the low-speed
// event, the PID tasks and channels and their pressure ratios.
class TstZelCNCThcItems : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: one ending in _data is not run as a test but fills the
    // table for the slot without the suffix, which then runs once per row. The two names must
    // therefore change together.
    void torchJump_data();
    void torchJump();
    void boardVariables_data();
    void boardVariables();
    void keptSettings();
    void lowSpeedEvent();
    void lowSpeedPort();
    void pidTaskAppendsThenUpdates();
    void pidTaskNames_data();
    void pidTaskNames();
    void pidConfigFields_data();
    void pidConfigFields();
    void pidConfigFormat();
    void pressureRatio();
};

namespace
{

// The calls into the PLC and the cutting process control, as text.
class ThcCore : public RecordingCore
{
public:
    // The threads are stopped here because steps still exists and the overrides below are still in
    // force during this body; in the base destructor neither would hold.
    ~ThcCore() override { stopCoreThreads(*this); }
    // Kept in call order, so comparing the whole list also catches an extra, a missing or a
    // swapped call.
    QStringList steps;
    void dev_thcCfg() override { steps << "dev_thcCfg"; }
    void sendTHC_OnDelay(double delay) override { steps << QStringLiteral("delay %1").arg(delay); }
    void sendHControlConfig() override { steps << "sendHControlConfig"; }
    void sendPLCEvents(int mode) override { steps << QStringLiteral("events %1").arg(mode); }
    // The flag is formatted as a number, so a forced send reads "tasks 1".
    void sendPLCPidTasks(bool force) override { steps << QStringLiteral("tasks %1").arg(force); }
    // Extra attributes are given as "key=value" texts and follow the name. The item lives just for
    // this call, and the result is readCfgValue's own.
    bool apply(const QString &name, double value, const QStringList &attributes = {})
    {
        KXmlItem item;
        setItemAttributes(item, QStringList{QStringLiteral("name=") + name} + attributes);
        return readCfgValue(&item, value);
    }
    // The variables written to the height-control slave, as (variable, value).
    QList<QPair<int, int>> thcWrites() const
    {
        // Writes to other slaves and malformed ones are skipped, so an empty result means that no
        // well-formed write reached slave 5.
        QList<QPair<int, int>> out;
        for (const VariableWrite &w : writes()) {
            if (w.slave != 5 || !w.wellFormed)
                continue;
            // The values are packed: there is one per set mask bit, not one per variable, so k
            // advances on set bits alone. With first 16, mask 0b101 and values 7 and 9 the result
            // is (16, 7) and (18, 9).
            int k = 0;
            for (int bit = 0; bit < 32; ++bit) {
                if (w.mask & (1u << bit))
                    out << qMakePair(w.first + bit, int(w.values.value(k++)));
            }
        }
        return out;
    }
};

} // namespace

// A variable of -1 marks a row where no board write is expected; its line must then appear in the
// log. The other rows leave line empty, and it is not checked there.
void TstZelCNCThcItems::torchJump_data()
{
    QTest::addColumn<QString>("rest");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("range");
    QTest::addColumn<int>("variable");
    QTest::addColumn<int>("board");
    QTest::addColumn<QString>("line");
    // 4095 x 50 / 100 = 2047.5, rounded away from zero.
    QTest::newRow("height 50 of 100") << "height" << 50.0 << 100.0 << 25 << 2048 << "";
    // 4095 x 10 / 40 = 1023.75, rounded to 1024: the height is scaled by the range, not taken as a
    // percentage.
    QTest::newRow("height 10 of 40") << "height" << 10.0 << 40.0 << 25 << 1024 << "";
    // 120 of 100 would scale to 4914 and is held at 4095; the negative height in the next row is
    // held at 0.
    QTest::newRow("height above the range") << "height" << 120.0 << 100.0 << 25 << 4095 << "";
    QTest::newRow("negative height") << "height" << -5.0 << 100.0 << 25 << 0 << "";
    // With range 0 the scaling would divide by zero, so the height is reported instead of sent.
    QTest::newRow("height range 0") << "height" << 50.0 << 0.0 << -1 << -1
                                    << "ZelCNC: thc-jump-height not sent: height range 0";
    // 5 s are 5000 ms, beyond the board's 4095.
    QTest::newRow("duration 5 s") << "duration" << 5.0 << 100.0 << 26 << 4095 << "";
    QTest::newRow("duration 0.5 s") << "duration" << 0.5 << 100.0 << 26 << 500 << "";
    // The speed is a percentage of 4095: 2047.5, rounded up to 2048.
    QTest::newRow("speed 50 %") << "speed" << 50.0 << 100.0 << 27 << 2048 << "";
    // Sent in tenths: 12.34 x 10 = 123.4, rounded to 123.
    QTest::newRow("back 12.34") << "back" << 12.34 << 100.0 << 28 << 123 << "";
    // A rest that matches none of the four names sets no mask bit, and the write function rejects
    // the empty mask.
    QTest::newRow("unknown rest") << "colour" << 5.0 << 100.0 << -1 << -1
                                  << "Error: setZelSlaveVariables: mask==0 given.";
}

void TstZelCNCThcItems::torchJump()
{
    QFETCH(QString, rest);
    QFETCH(double, value);
    QFETCH(double, range);
    QFETCH(int, variable);
    QFETCH(int, board);
    QFETCH(QString, line);
    ThcCore cnc;
    // The default range is checked first, before the row's own range replaces it.
    QCOMPARE(cnc.thc_height_range, 100.0);
    cnc.thc_height_range = range;
    LogCapture log;
    // The item counts as handled even when nothing can be sent, as with range 0 or the unknown
    // rest.
    QVERIFY(cnc.apply("thc-jump-" + rest, value));
    if (variable < 0) {
        QVERIFY(cnc.thcWrites().isEmpty());
        QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join('|')));
    } else {
        QCOMPARE(cnc.thcWrites(), (QList<QPair<int, int>>{qMakePair(variable, board)}));
    }
    // The head board's height control is configured in every case.
    QCOMPARE(cnc.steps, QStringList{"dev_thcCfg"});
    // The members keep the value as configured, not the limited board value: a height of 120 stays
    // 120 although the board gets 4095.
    const QHash<QString, double> kept{{"height", cnc.thc_jump_height},
                                      {"duration", cnc.thc_jump_duration},
                                      {"speed", cnc.thc_jump_speed},
                                      {"back", cnc.thc_jump_back}};
    // The row "colour" has no member. Without this test the lookup would give 0 and the comparison
    // with 5 would fail.
    if (kept.contains(rest))
        QCOMPARE(kept.value(rest), value);
}

// Each row names the one board variable its item writes, the member that keeps the value and the
// calls expected afterwards.
void TstZelCNCThcItems::boardVariables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("variable");
    QTest::addColumn<int>("board");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QStringList>("steps");
    const QStringList config{"sendHControlConfig"};
    // 2.6 is rounded to 3 for the board and for the member alike.
    QTest::newRow("diagnostic") << "thc-diagnostic" << 2.6 << 24 << 3 << "thc_diagnostic"
                                << QStringList{};
    QTest::newRow("lift unit") << "thc-lift-unit-type" << 2.0 << 10 << 2 << "thc_lift_unit_type"
                               << QStringList{};
    // The two "up" gains also trigger sendHControlConfig; their "down" partners write the board
    // variable and nothing more.
    QTest::newRow("p up") << "thc-pid-proportional-pos" << 7.0 << 16 << 7 << "thc_p_pos" << config;
    QTest::newRow("p down") << "thc-pid-proportional-neg" << 8.0 << 17 << 8 << "thc_p_neg"
                            << QStringList{};
    QTest::newRow("i up") << "thc-pid-integral-pos" << 9.0 << 18 << 9 << "thc_i_pos" << config;
    QTest::newRow("i down") << "thc-pid-integral-neg" << 10.0 << 19 << 10 << "thc_i_neg"
                            << QStringList{};
    QTest::newRow("rise") << "thc-pid-max-speed-rise" << 300.0 << 22 << 300
                          << "thc_pid_max_speed_rise" << QStringList{};
    // The descent goes to the board negated: -120 in 16 bits.
    QTest::newRow("descent") << "thc-pid-max-speed-descent" << 120.0 << 23 << 0xFF88
                             << "thc_pid_max_speed_descent" << QStringList{};
}

void TstZelCNCThcItems::boardVariables()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(int, variable);
    QFETCH(int, board);
    QFETCH(QString, member);
    QFETCH(QStringList, steps);
    ThcCore cnc;
    QVERIFY(cnc.apply(name, value));
    // The whole list is compared, so a second variable written by the same item would fail the
    // row.
    QCOMPARE(cnc.thcWrites(), (QList<QPair<int, int>>{qMakePair(variable, board)}));
    QCOMPARE(cnc.steps, steps);
    const QHash<QString, int> members{{"thc_diagnostic", cnc.thc_diagnostic},
                                      {"thc_lift_unit_type", cnc.thc_lift_unit_type},
                                      {"thc_p_pos", cnc.thc_p_pos},
                                      {"thc_p_neg", cnc.thc_p_neg},
                                      {"thc_i_pos", cnc.thc_i_pos},
                                      {"thc_i_neg", cnc.thc_i_neg},
                                      {"thc_pid_max_speed_rise", cnc.thc_pid_max_speed_rise},
                                      {"thc_pid_max_speed_descent", cnc.thc_pid_max_speed_descent}};
    // The member keeps the sign of the configured value, so the descent stays 120 here though the
    // board got it negated. The fallback -1 equals no row's value, so a misspelt member name fails
    // instead of passing.
    QCOMPARE(members.value(member, -1), qRound(value));
}

// These items mostly just store their value. The one core serves them all, so the board check at
// the end covers every item applied here.
void TstZelCNCThcItems::keptSettings()
{
    ThcCore cnc;
    QVERIFY(cnc.apply("cnc-height-control-speed", 1200));
    QCOMPARE(cnc.thc_speed, 1200.0);
    QCOMPARE(cnc.getFVariable(9797), 1200.0);
    // Both names set the same member and the same G-variable 9797, so the later item replaces the
    // earlier value: 1200 becomes 900.
    QVERIFY(cnc.apply("thc-speed-max", 900));
    QCOMPARE(cnc.thc_speed, 900.0);
    QCOMPARE(cnc.getFVariable(9797), 900.0);
    QVERIFY(cnc.apply("thc-time-pre-off", 0.4));
    QCOMPARE(double(cnc.xml_cfg.thc_time_pre_off), 0.4);
    QVERIFY(cnc.apply("cutting-time-pre-off", 0.6));
    QCOMPARE(cnc.xml_cfg.cutting_time_pre_off, 0.6);
    // The member is a whole number: 1.2 becomes 1.
    QVERIFY(cnc.apply("cnc-height-control-jog-accepted", 1.2));
    QCOMPARE(cnc.thc_jog_accepted, 1);
    QVERIFY(cnc.apply("cnc-height-control-accel-ratio", 0.35));
    QCOMPARE(cnc.thc_accel_ratio, 0.35);
    QVERIFY(cnc.apply("thc-arc-voltage-ref", 125));
    QCOMPARE(cnc.getFVariable(7011), 125.0);
    QVERIFY(cnc.apply("thc-arc-voltage-Kv", 1.5));
    QCOMPARE(cnc.thc_arc_voltage_kv, 1.5);
    QVERIFY(cnc.apply("thc-jog-speed", 300));
    QCOMPARE(cnc.thc_jog_speed, 300.0);
    // Clears what the items above may have noted, so that the next comparison sees the delay call
    // alone. The recorded board writes are not cleared by this.
    cnc.steps.clear();
    QVERIFY(cnc.apply("thc-turn-on-delay", 0.75));
    QCOMPARE(cnc.steps, QStringList{"delay 0.75"});
    // Only the reference reached the board: 125 / 0.0732 = 1707.7 as variable 7.
    QCOMPARE(cnc.thcWrites(), (QList<QPair<int, int>>{qMakePair(7, 1708)}));
}

// Three item names lead to the same low-speed setting. The attributes enabled and port are
// optional: without them the event is enabled and the port stays as it was.
void TstZelCNCThcItems::lowSpeedEvent()
{
    ThcCore cnc;
    cnc.thc_low_speed_port = 4;
    // Unchanged by more than 0.5, the G-variable's own effect sends nothing: the one send
    // below is the item's.
    cnc.setVariable(9795, 40);
    QVERIFY(cnc.apply("thc-low-speed", 40.2));
    QVERIFY(cnc.thc_low_speed_enabled);
    QCOMPARE(cnc.thc_low_speed_percent, 40.2);
    QCOMPARE(cnc.thc_low_speed_port, 4);
    QCOMPARE(cnc.steps, QStringList{"events 0"});

    // The port is read with its base prefix, so 0x10 is 16, and the percentage also lands in
    // G-variable 9795.
    QVERIFY(cnc.apply("thc-hi-lo-speed-percentage", 60, {"enabled=no", "port=0x10"}));
    QVERIFY(!cnc.thc_low_speed_enabled);
    QCOMPARE(cnc.getFVariable(9795), 60.0);
    QCOMPARE(cnc.thc_low_speed_port, 16);

    // Any text but "no" enables it; a port that is not a number keeps the port.
    QVERIFY(cnc.apply("event-manager-lowspeed-percentage", 55, {"enabled=No", "port=five"}));
    QVERIFY(cnc.thc_low_speed_enabled);
    QCOMPARE(cnc.thc_low_speed_port, 16);
    QCOMPARE(cnc.thc_low_speed_percent, 55.0);
}

void TstZelCNCThcItems::lowSpeedPort()
{
    ThcCore cnc;
    QVERIFY(cnc.apply("thc-hi-lo-speed-port", 3));
    QCOMPARE(cnc.thc_low_speed_port, 3);
    // 6.5 is rounded up to port 7. Each of the two port names sends the events once.
    QVERIFY(cnc.apply("event-manager-lowspeed-port", 6.5));
    QCOMPARE(cnc.thc_low_speed_port, 7);
    QCOMPARE(cnc.steps, (QStringList{"events 0", "events 0"}));
}

// The name ends in channel, selector and task id. The id decides whether a task of that channel is
// updated or a new one is appended.
void TstZelCNCThcItems::pidTaskAppendsThenUpdates()
{
    ThcCore cnc;
    // Without a time the task takes 0.3 s: 0.3 x 417 = 125.1 ticks.
    QVERIFY(cnc.apply("autogas-pid-task-2-7-5", 1.5));
    // A reference to the live list, not a copy, so the checks after the second item see its
    // changes.
    const QList<autogas_pid_task_t> &tasks = cnc.pid_channels[2].tasks;
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.at(0).setValue, 1.5);
    QCOMPARE(tasks.at(0).riseTime, 125);
    QCOMPARE(int(tasks.at(0).selector), 7);
    QCOMPARE(int(tasks.at(0).channel), 2);
    QCOMPARE(tasks.at(0).id, 5);
    QVERIFY(cnc.pid_tasks_changed);
    // The new task waits for the next PLC configuration send.
    QCOMPARE(cnc.steps, QStringList{});

    // Reset so that the check after the update proves that the update sets the flag again by
    // itself.
    cnc.pid_tasks_changed = false;
    // Id 5 exists already, so value and rise time are replaced: 2 x 417 = 834 ticks. The selector
    // stays 7 although this name says 9, and the update is sent at once.
    QVERIFY(cnc.apply("autogas-pid-task-2-9-5", 2.5, {"time=2"}));
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.at(0).setValue, 2.5);
    QCOMPARE(tasks.at(0).riseTime, 834);
    QCOMPARE(int(tasks.at(0).selector), 7);
    QVERIFY(cnc.pid_tasks_changed);
    QCOMPARE(cnc.steps, QStringList{"tasks 1"});
}

// A channel of -1 marks a name that must be refused with the given log line; the task column is
// not used in those rows.
void TstZelCNCThcItems::pidTaskNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("line");
    QTest::newRow("two fields") << "autogas-pid-task-2-5" << -1 << 0
                                << "ERROR: wrong format for pid-task: \"autogas-pid-task-2-5\"";
    QTest::newRow("four fields")
        << "autogas-pid-task-2-1-5-1" << -1 << 0
        << "ERROR: wrong format for pid-task: \"autogas-pid-task-2-1-5-1\"";
    QTest::newRow("channel 8") << "autogas-pid-task-8-1-5" << -1 << 0
                               << "ERROR: wrong pid-id: \"autogas-pid-task-8-1-5\"";
    // The channel is taken modulo 256; a field that is not a number counts as 0.
    QTest::newRow("channel 258") << "autogas-pid-task-258-1-5" << 2 << 5 << "";
    QTest::newRow("channel not a number") << "autogas-pid-task-x-1-6" << 0 << 6 << "";
    QTest::newRow("empty task") << "autogas-pid-task-3-1-" << 3 << 0 << "";
}

void TstZelCNCThcItems::pidTaskNames()
{
    QFETCH(QString, name);
    QFETCH(int, channel);
    QFETCH(int, task);
    QFETCH(QString, line);
    ThcCore cnc;
    LogCapture log;
    // A refused name still returns true; the refusal shows in the log and in the unchanged task
    // lists.
    QVERIFY(cnc.apply(name, 1, {"time=bad"}));
    // Counting over all channels also catches a task that was filed under the wrong one.
    int total = 0;
    for (const pid_channel_cfg &cfg : cnc.pid_channels)
        total += cfg.tasks.size();
    if (channel < 0) {
        QCOMPARE(total, 0);
        QVERIFY(!cnc.pid_tasks_changed);
        QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join('|')));
        return;
    }
    QCOMPARE(total, 1);
    QCOMPARE(cnc.pid_channels[size_t(channel)].tasks.size(), 1);
    QCOMPARE(cnc.pid_channels[size_t(channel)].tasks.at(0).id, task);
    // A time that is not a number is 0.3 s.
    QCOMPARE(cnc.pid_channels[size_t(channel)].tasks.at(0).riseTime, 125);
}

void TstZelCNCThcItems::pidConfigFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("index");
    // The order must match that of pidFields(), because the row's index picks the element that is
    // expected to change.
    const char *fields[] = {"K0", "Ktask",  "Kp",     "Ki",     "Kd",
                            "Kh", "ctlMin", "ctlMax", "sensK0", "sensK1024"};
    for (int i = 0; i < 10; ++i)
        QTest::newRow(fields[i]) << QString(fields[i]) << i;
}

// The ten fields of a channel in the names' order.
static std::array<int, 10> pidFields(const pid_channel_cfg &c)
{
    return {
        {c.k0, c.k_task, c.kp, c.ki, c.kd, c.kh, c.ctl_min, c.ctl_max, c.sens_k0, c.sens_k1024}};
}

void TstZelCNCThcItems::pidConfigFields()
{
    QFETCH(QString, field);
    QFETCH(int, index);
    ThcCore cnc;
    cnc.pid_channels[3].pid_configured = 0;
    // The expectation starts from the channel's present values with one element replaced, so an
    // item that also touches another field fails.
    std::array<int, 10> expected = pidFields(cnc.pid_channels[3]);
    // 12.5 is rounded away from zero to 13.
    expected[size_t(index)] = 13;
    QVERIFY(cnc.apply("autogas-pid-config-3-" + field, 12.5));
    QCOMPARE(pidFields(cnc.pid_channels[3]), expected);
    QCOMPARE(cnc.pid_channels[3].pid_configured, 1);
}

void TstZelCNCThcItems::pidConfigFormat()
{
    ThcCore cnc;
    // Cleared in every channel, so that the loop at the end can show exactly which one was marked.
    for (pid_channel_cfg &cfg : cnc.pid_channels)
        cfg.pid_configured = 0;
    const std::array<int, 10> before3 = pidFields(cnc.pid_channels[3]);
    const std::array<int, 10> before4 = pidFields(cnc.pid_channels[4]);
    LogCapture log;
    // Three fields: nothing at all.
    QVERIFY(cnc.apply("autogas-pid-config-3-Kp-x", 5));
    QCOMPARE(pidFields(cnc.pid_channels[3]), before3);
    QCOMPARE(cnc.pid_channels[3].pid_configured, 0);
    // This has to be checked before the next item, since the same capture goes on to collect its
    // error line.
    QVERIFY(log.lines().isEmpty());
    // An unknown field still marks the channel configured; the case counts.
    QVERIFY(cnc.apply("autogas-pid-config-4-kp", 5));
    QCOMPARE(pidFields(cnc.pid_channels[4]), before4);
    QCOMPARE(cnc.pid_channels[4].pid_configured, 1);
    QVERIFY(log.lines().contains("ERROR: unknown PID-config data: \"autogas-pid-config-4-kp\""));
    // Channel 264 is channel 8 modulo 256: refused like 8.
    QVERIFY(cnc.apply("autogas-pid-config-264-Kp", 5));
    QVERIFY(log.lines().contains("ERROR: wrong pid-id: \"autogas-pid-config-264-Kp\""));
    // Channel 4 alone is marked: neither the name with too many fields nor the refused channel 264
    // left a trace.
    for (size_t c = 0; c < cnc.pid_channels.size(); ++c)
        QCOMPARE(cnc.pid_channels[c].pid_configured, c == 4 ? 1 : 0);
}

// Unlike the malformed PID names, a channel number out of range makes readCfgValue return false
// here.
void TstZelCNCThcItems::pressureRatio()
{
    ThcCore cnc;
    QCOMPARE(cnc.pressure_dimension_ratio[3], 1.0);
    QVERIFY(cnc.apply("autogas-pid-pressure-dimension-ratio-3", 2.5));
    QCOMPARE(cnc.pressure_dimension_ratio[3], 2.5);
    // Found anywhere in the name; a rest that is not a number is channel 0.
    QVERIFY(cnc.apply("head-autogas-pid-pressure-dimension-ratio-x", 0.5));
    QCOMPARE(cnc.pressure_dimension_ratio[0], 0.5);
    LogCapture log;
    QVERIFY(!cnc.apply("autogas-pid-pressure-dimension-ratio-8", 9));
    // The second hyphen belongs to the number, so the rest is read as -1, which is below the first
    // channel.
    QVERIFY(!cnc.apply("autogas-pid-pressure-dimension-ratio--1", 9));
    QVERIFY(log.lines().contains(
        "ERROR: wrong id num for : \"autogas-pid-pressure-dimension-ratio-8\""));
    // 9 is used for the refused items alone, so finding it in any channel would mean that one of
    // them was stored.
    for (double ratio : cnc.pressure_dimension_ratio)
        QVERIFY(ratio != 9.0);
}

ZEL_TEST(TstZelCNCThcItems)
#include "tst_zelcnc_thcitems.moc"
