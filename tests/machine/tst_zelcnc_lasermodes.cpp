/*
 * Exercises the laser-mode part of ZelCNC with Qt Test. Modes are made with getOrCreateLaserMode,
 * changed through the returned pointer, then loaded, saved or published, and the results are
 * checked in the struct, in the JSON and in the numbered variables. Tests that need a core build a
 * local one, so no mode or variable carries over from one test or data row to the next. A small
 * subclass records the order of variable writes where that order is part of the check. The last
 * test runs lookups, creation and loads on three threads at once.
 */
#include <support/devicerig.h>

#include <core/laser_cutting_mode_t.h>
#include <machine/zelcnc.h>

#include <QtTest>
#include <support/zeltestregistry.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <thread>

// The core object's laser modes: one store behind the parser's lookup and the interpreter's
// accessor, a mode's JSON object, and the G-variables the modes are published in.
class TstZelCNCLaserModes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these private slots in declaration order. A slot ending in _data is not a test
    // itself: it fills the rows for the slot of the same name without the suffix, so the two names
    // must change together.
    void lookupFindsWhatTheAccessorMade();
    void modesAreFoundByNumber();
    void dieBoardFocusWithoutFocusAxis();
    void defaults();
    void emptyObjectRefreshesTheSlot();
    void jsonReading_data();
    void jsonReading();
    void saveReadBackIntoAnotherMode();
    void modeSlot();
    void modeWithoutSlot_data();
    void modeWithoutSlot();
    void currentCutVariablesInOrder();
    void currentModeAndMaterial();
    void lookupsBesideLoads();
};

namespace {

// Keeps the G-variables written, in order.
class LaserCore : public RecordingCore
{
public:
    // Notes the number before passing the write on, so the list holds the order of the calls while
    // the value still reaches ZelCNC and can be read back with getFVariable.
    void setGVariable(int n, double value) override
    {
        written << n;
        ZelCNC::setGVariable(n, value);
    }
    // A plain list without a lock. The tests that use this class stay on one thread; the threaded
    // test uses RecordingCore instead.
    QList<int> written;
};

// Returns the value shown by the published item of a variable. A missing item gives -999, a value
// no test here expects, so it cannot pass for an item holding 0.
double gvariableItemValue(ZelCNC &cnc, int variable)
{
    KXmlItem *item = cnc.getItem(QStringLiteral("cnc-gvariable-%1").arg(variable));
    return item ? item->Value : -999.0;
}

QJsonObject object(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

void TstZelCNCLaserModes::lookupFindsWhatTheAccessorMade()
{
    ZelCNC cnc;
    // The lookup does not create: it returns null until the accessor has made the mode.
    QVERIFY(!cnc.getLaserMode(4));
    laser_cutting_mode_t *made = cnc.getOrCreateLaserMode(4);
    QVERIFY(made);
    QCOMPARE(made->pierce_type, 0);
    QCOMPARE(made->speed, 0.0);
    made->speed = 1200;
    // The lookup returns a pointer to const, and QCOMPARE wants the same type on both sides, hence
    // the cast. Equal addresses show that both calls reach one object, not a copy.
    QCOMPARE(cnc.getLaserMode(4), static_cast<const laser_cutting_mode_t *>(made));
    // Modes made later leave the earlier ones where they are.
    for (int n = 10; n < 200; ++n)
        cnc.getOrCreateLaserMode(n);
    // Callers may hold a mode pointer while other modes are added, so the store must not move its
    // elements. 190 modes are added above to force any growth.
    QCOMPARE(cnc.getOrCreateLaserMode(4), made);
    QCOMPARE(cnc.getLaserMode(4)->speed, 1200.0);
    QVERIFY(!cnc.getLaserMode(5));
}

void TstZelCNCLaserModes::modesAreFoundByNumber()
{
    // A job asking for mode 0 after mode 7 gets mode 0, not mode 7's values.
    RecordingCore cnc;
    laser_cutting_mode_t *seven = cnc.getOrCreateLaserMode(7);
    seven->speed = 700;
    laser_cutting_mode_t *zero = cnc.getOrCreateLaserMode(0);
    QVERIFY(zero != seven);
    QCOMPARE(zero->ModeId, 0);
    QCOMPARE(zero->speed, 0.0);
    QCOMPARE(seven->ModeId, 7);
    // Mode 20 asked again and again is one mode.
    for (int n = 0; n < 15; ++n)
        cnc.getOrCreateLaserMode(n);
    // 20 lies beyond the modes made so far, 0 to 14. Creating it must not fill the gap, which the
    // null lookup of 16 below checks.
    laser_cutting_mode_t *twenty = cnc.getOrCreateLaserMode(20);
    QCOMPARE(cnc.getOrCreateLaserMode(20), twenty);
    QCOMPARE(twenty->ModeId, 20);
    QVERIFY(!cnc.getLaserMode(16));
}

void TstZelCNCLaserModes::dieBoardFocusWithoutFocusAxis()
{
    RecordingCore cnc;
    cnc.laser_die_board = 1;
    laser_cutting_mode_t *five = cnc.getOrCreateLaserMode(5);
    five->cut.focus = 1.5;
    five->cut.end_focus = -2;
    five->pierce[0].focus = 3;
    five->pierce[1].focus = 4;
    // This call does the work: the accessor clears the focus values of an existing mode each time
    // it is asked for it, while laser_die_board is 1 and there is no focus axis. Cut focus, cut
    // end focus and the focus of pierce 0 go to 0; pierce 1 keeps its 4.
    QCOMPARE(cnc.getOrCreateLaserMode(5), five);
    QCOMPARE(five->cut.focus, 0.0);
    QCOMPARE(five->cut.end_focus, 0.0);
    QCOMPARE(five->pierce[0].focus, 0.0);
    QCOMPARE(five->pierce[1].focus, 4.0);
    // With a focus axis, or in the ordinary layout, the focus stays.
    cnc.setLaserFocusAxis(true);
    five->cut.focus = 1.5;
    cnc.getOrCreateLaserMode(5);
    QCOMPARE(five->cut.focus, 1.5);
    cnc.setLaserFocusAxis(false);
    cnc.laser_die_board = 0;
    cnc.getOrCreateLaserMode(5);
    QCOMPARE(five->cut.focus, 1.5);
}

void TstZelCNCLaserModes::defaults()
{
    // Built directly, not through the accessor, so these values come from the type alone.
    const laser_cutting_mode_t mode;
    QCOMPARE(mode.out_pin, 160);
    QVERIFY(mode.ramp_enabled);
    QCOMPARE(mode.ModeId, 0);
    QCOMPARE(mode.ramp_speed[3], 0);
    QCOMPARE(mode.pierce[3].time, 0.0);
    QCOMPARE(int(mode.cut.freq), 0);
}

void TstZelCNCLaserModes::emptyObjectRefreshesTheSlot()
{
    LaserCore cnc;
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(2);
    mode->ModeName = QStringLiteral("Steel 2");
    mode->speed = 42;
    // A key absent from the object leaves its field as it was, so an empty object changes nothing
    // in the mode. The load still publishes the mode's variables, so speed 42 appears in 12022,
    // which is 12020 plus mode number 2.
    cnc.jsonModeLoad(QJsonObject(), mode);
    QCOMPARE(mode->ModeName, QStringLiteral("Steel 2"));
    QCOMPARE(mode->speed, 42.0);
    QCOMPARE(mode->out_pin, 160);
    QVERIFY(mode->ramp_enabled);
    QCOMPARE(cnc.written, (QList<int>{12002, 12022, 12042, 12062, 12082, 12102, 12122, 12142}));
    QCOMPARE(cnc.getFVariable(12022), 42.0);
}

void TstZelCNCLaserModes::jsonReading_data()
{
    // Every result is compared as a double, so one column serves numbers, flags and names. Flags
    // become 1 or 0; for names, 1 means "Old" was kept and 2 means "New" was read.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");
    // The mode starts with cut power 7, on delay 5, ramp off, name "Old", gas 1.
    QTest::newRow("fraction reads 0") << QByteArray(R"({"cut_power": 50.5})") << "cut_power" << 0.0;
    // Two outcomes must be told apart: a value of another JSON type keeps the old 7, while a
    // number that is not a whole 32-bit value overwrites it with 0. So 50.5 gives 0, neither 50
    // nor 7.
    QTest::newRow("string kept") << QByteArray(R"({"cut_power": "50"})") << "cut_power" << 7.0;
    QTest::newRow("whole number") << QByteArray(R"({"cut_power": 50})") << "cut_power" << 50.0;
    QTest::newRow("beyond 32 bits reads 0")
        << QByteArray(R"({"cut_power": 4294967296})") << "cut_power" << 0.0;
    // Delays follow another rule than power: the fraction is dropped toward zero, so 12.9 gives 12
    // and -3.7 gives -3.
    QTest::newRow("delay truncated") << QByteArray(R"({"on_delay": 12.9})") << "on_delay" << 12.0;
    QTest::newRow("negative delay truncated")
        << QByteArray(R"({"on_delay": -3.7})") << "on_delay" << -3.0;
    QTest::newRow("huge delay reads 0") << QByteArray(R"({"on_delay": 1e300})") << "on_delay" << 0.0;
    QTest::newRow("ramp true") << QByteArray(R"({"ramp_enabled": true})") << "ramp" << 1.0;
    QTest::newRow("ramp 1") << QByteArray(R"({"ramp_enabled": 1})") << "ramp" << 1.0;
    QTest::newRow("ramp yes kept") << QByteArray(R"({"ramp_enabled": "yes"})") << "ramp" << 0.0;
    // The gas type is kept in a signed 8-bit field: 258 - 256 = 2, and 255 wraps to -1.
    QTest::newRow("gas low 8 bits") << QByteArray(R"({"cut_gas_type": 258})") << "gas" << 2.0;
    QTest::newRow("gas 255 is -1") << QByteArray(R"({"cut_gas_type": 255})") << "gas" << -1.0;
    // Power is kept in 16 bits: 70000 - 65536 = 4464.
    QTest::newRow("power low 16 bits")
        << QByteArray(R"({"pierce1_power": 70000})") << "pierce1_power" << 4464.0;
    QTest::newRow("name of another type kept") << QByteArray(R"({"ModeName": 5})") << "name" << 1.0;
    QTest::newRow("name") << QByteArray(R"({"ModeName": "New"})") << "name" << 2.0;
}

void TstZelCNCLaserModes::jsonReading()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(double, expected);
    RecordingCore cnc;
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(1);
    mode->cut.power = 7;
    mode->on_delay = 5;
    mode->ramp_enabled = false;
    mode->ModeName = QStringLiteral("Old");
    mode->cut.gas_type = 1;
    mode->pierce[1].power = 9;
    const QJsonObject read = QJsonDocument::fromJson(json).object();
    // Mistyped JSON parses to an empty object, which changes no field. Without this check the rows
    // that expect the old value would then pass for the wrong reason.
    QVERIFY(!read.isEmpty());
    cnc.jsonModeLoad(read, mode);
    double got = -1;
    if (field == "cut_power")
        got = mode->cut.power;
    else if (field == "on_delay")
        got = mode->on_delay;
    else if (field == "ramp")
        got = mode->ramp_enabled ? 1 : 0;
    else if (field == "gas")
        got = mode->cut.gas_type;
    else if (field == "pierce1_power")
        got = mode->pierce[1].power;
    else if (field == "name")
        got = mode->ModeName == "Old" ? 1 : mode->ModeName == "New" ? 2 : 0;
    QCOMPARE(got, expected);
    // Switching the ramp off: 0 and false.
    mode->ramp_enabled = true;
    cnc.jsonModeLoad(object(R"({"ramp_enabled": 0})"), mode);
    QVERIFY(!mode->ramp_enabled);
    mode->ramp_enabled = true;
    cnc.jsonModeLoad(object(R"({"ramp_enabled": false})"), mode);
    QVERIFY(!mode->ramp_enabled);
}

void TstZelCNCLaserModes::saveReadBackIntoAnotherMode()
{
    RecordingCore cnc;
    laser_cutting_mode_t *from = cnc.getOrCreateLaserMode(3);
    from->ModeName = QStringLiteral("Inox 3");
    from->speed = 1.25;
    from->speed_y = 2.5;
    from->cut_height_y = 0.75;
    from->on_delay = 11;
    from->off_delay = -12;
    // Values follow the member order: height, power, freq, duty, gas type, gas pressure, focus,
    // end focus, beam, time. The 9.0 and 8.0 are end focus and time, which the JSON does not carry
    // for the cut.
    from->cut = {1.5, 600, 5000, 80, 2, 12.5, -1.25, 9.0, 3.5, 8.0};
    for (int k = 1; k <= 3; ++k)
        from->pierce[k] = {double(k), qint16(100 * k), qint16(-10 * k), qint16(k), qint8(k - 1),
                           0.5 * k,   -0.25 * k,       0.125 * k,       k + 0.5,  0.1 * k};
    // Pierce 0 is not saved either; 77 is a marker that must not turn up in the target.
    from->pierce[0].time = 77;
    from->out_pin = 12;
    from->pierce_type = 2;
    from->ramp_enabled = false;
    for (int j = 0; j < 4; ++j) {
        from->ramp_power[j] = 10 + j;
        from->ramp_freq[j] = 20 + j;
        from->ramp_duty[j] = 30 + j;
        from->ramp_speed[j] = 40 + j;
    }
    QJsonObject json;
    json.insert(QStringLiteral("MaterialName"), QStringLiteral("Inox"));
    // Saving overwrites the keys it owns and leaves others alone, so this text must become 1.25
    // while MaterialName survives.
    json.insert(QStringLiteral("speed"), QStringLiteral("replaced"));
    cnc.jsonModeSave(json, from);
    // 64 keys come from the mode: 30 for pierces 1 to 3, 16 for the ramp, 8 for the cut and 10
    // single values. MaterialName makes 65.
    QCOMPARE(json.size(), 65);
    QCOMPARE(json.value("MaterialName").toString(), QStringLiteral("Inox"));
    QCOMPARE(json.value("speed").toDouble(), 1.25);
    QVERIFY(json.value("ramp_enabled").isBool());
    QCOMPARE(json.value("cut_freq").toInt(), 5000);
    QCOMPARE(json.value("pierce2_freq").toInt(), -20);
    QCOMPARE(json.value("ramp_speed3").toInt(), 43);

    laser_cutting_mode_t *to = cnc.getOrCreateLaserMode(4);
    // The target gets its own values in the fields the JSON lacks, so that "left alone" can be
    // told from both "copied" and "reset to 0".
    to->cut.end_focus = 6;
    to->cut.time = 7;
    to->pierce[0] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Through the text, as a file carries it.
    cnc.jsonModeLoad(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object(), to);
    QCOMPARE(to->ModeName, from->ModeName);
    // The number travels with the JSON: the mode fetched as 4 now says 3, though it is still the
    // object the accessor made for 4.
    QCOMPARE(to->ModeId, 3);
    QCOMPARE(to->speed, 1.25);
    QCOMPARE(to->speed_y, 2.5);
    QCOMPARE(to->cut_height_y, 0.75);
    QCOMPARE(to->on_delay, 11);
    QCOMPARE(to->off_delay, -12);
    QCOMPARE(to->cut.height, 1.5);
    QCOMPARE(int(to->cut.power), 600);
    QCOMPARE(int(to->cut.freq), 5000);
    QCOMPARE(int(to->cut.duty), 80);
    QCOMPARE(int(to->cut.gas_type), 2);
    QCOMPARE(to->cut.gas_pressure, 12.5);
    QCOMPARE(to->cut.focus, -1.25);
    QCOMPARE(to->cut.beam, 3.5);
    QCOMPARE(to->cut.end_focus, 6.0);
    QCOMPARE(to->cut.time, 7.0);
    for (int k = 1; k <= 3; ++k) {
        const laser_pierce_cfg &a = from->pierce[k];
        const laser_pierce_cfg &b = to->pierce[k];
        QCOMPARE(b.height, a.height);
        QCOMPARE(b.power, a.power);
        QCOMPARE(b.freq, a.freq);
        QCOMPARE(b.duty, a.duty);
        QCOMPARE(b.gas_type, a.gas_type);
        QCOMPARE(b.gas_pressure, a.gas_pressure);
        QCOMPARE(b.focus, a.focus);
        QCOMPARE(b.end_focus, a.end_focus);
        QCOMPARE(b.beam, a.beam);
        QCOMPARE(b.time, a.time);
    }
    QCOMPARE(to->pierce[0].time, 10.0);
    QCOMPARE(to->pierce[0].focus, 7.0);
    QCOMPARE(to->out_pin, 12);
    QCOMPARE(to->pierce_type, 2);
    QVERIFY(!to->ramp_enabled);
    for (int j = 0; j < 4; ++j) {
        QCOMPARE(to->ramp_power[j], 10 + j);
        QCOMPARE(to->ramp_freq[j], 20 + j);
        QCOMPARE(to->ramp_duty[j], 30 + j);
        QCOMPARE(to->ramp_speed[j], 40 + j);
    }
}

void TstZelCNCLaserModes::modeSlot()
{
    LaserCore cnc;
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(3);
    mode->cut.power = 60;
    mode->speed = 1500;
    mode->speed_y = 1400;
    mode->cut.height = 0.8;
    mode->cut_height_y = 0.9;
    mode->cut.freq = 5000;
    mode->cut.duty = 70;
    mode->pierce[3].time = 0.25;
    cnc.updateCutProcessLaserVars(mode);
    // A mode's slot is eight variables 20 apart, starting at 12000 plus its number. Mode 3 has its
    // power in 12003, speed in 12023 and, last, the time of pierce 3 in 12143.
    const QList<int> slot{12003, 12023, 12043, 12063, 12083, 12103, 12123, 12143};
    const QList<double> values{60, 1500, 1400, 0.8, 0.9, 5000, 70, 0.25};
    QCOMPARE(cnc.written, slot);
    // Each write must show in two places, the variable itself and its published item.
    for (int i = 0; i < slot.size(); ++i) {
        QCOMPARE(cnc.getFVariable(slot[i]), values[i]);
        QCOMPARE(gvariableItemValue(cnc, slot[i]), values[i]);
    }
}

void TstZelCNCLaserModes::modeWithoutSlot_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("negative") << -1;
    // The step of 20 leaves room for modes 0 to 19 only. Power of mode 20 would go to 12000 + 20 =
    // 12020, which is 12020 + 0, the speed of mode 0.
    QTest::newRow("20: its power would be mode 0's speed") << 20;
    QTest::newRow("far") << 500;
}

void TstZelCNCLaserModes::modeWithoutSlot()
{
    QFETCH(int, number);
    LaserCore cnc;
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(number);
    // Sets the number outright, so the check does not rest on what the accessor stores for a
    // number such as -1.
    mode->ModeId = number;
    mode->cut.power = 60;
    mode->speed = 33;
    cnc.updateCutProcessLaserVars(mode);
    QVERIFY(cnc.written.isEmpty());
    QCOMPARE(cnc.getFVariable(12020), 0.0);
    QVERIFY(!cnc.getItem(QStringLiteral("cnc-gvariable-12020")));
}

void TstZelCNCLaserModes::currentCutVariablesInOrder()
{
    LaserCore cnc;
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(6);
    mode->speed = 2000;
    mode->speed_y = 1800;
    mode->cut_height_y = 1.25;
    mode->cut.height = 1.5;
    mode->cut.power = 900;
    mode->cut.freq = 4000;
    mode->cut.duty = 55;
    cnc.cutprocessLaser2vars(mode);
    // Speed goes out twice, to 7605 and 8411, and power twice, to 8422 and then 8291. The
    // comparison fixes the sequence as well as the set of numbers.
    QCOMPARE(cnc.written, (QList<int>{7605, 8411, 8418, 8427, 8421, 8422, 8291, 8423, 8424}));
    const QList<int> kept{7605, 8411, 8418, 8427, 8421, 8422, 8423, 8424};
    const QList<double> values{2000, 2000, 1800, 1.25, 1.5, 900, 4000, 55};
    for (int i = 0; i < kept.size(); ++i) {
        QCOMPARE(cnc.getFVariable(kept[i]), values[i]);
        QCOMPARE(gvariableItemValue(cnc, kept[i]), values[i]);
    }
    // 8291 takes the power but has no published item, which is why it is missing from the list
    // checked above.
    QCOMPARE(cnc.getFVariable(8291), 900.0);
    QVERIFY(!cnc.getItem(QStringLiteral("cnc-gvariable-8291")));
}

void TstZelCNCLaserModes::currentModeAndMaterial()
{
    RecordingCore cnc;
    cnc.getOrCreateLaserMode(3)->ModeName = QStringLiteral("Three");
    cnc.getOrCreateLaserMode(5)->ModeName = QStringLiteral("Five");
    cnc.setVariable(8470, 3);
    // A different mode number in 8472 must not sway the choice: 8470 alone selects the current
    // mode here, so the name stays "Three".
    cnc.setVariable(8472, 5);
    QCOMPARE(cnc.getCurrentLaserMode(), cnc.getOrCreateLaserMode(3));
    QCOMPARE(cnc.getLaserModeName(), QStringLiteral("Three"));
    QCOMPARE(cnc.getSVariable(7682), QStringLiteral("Three"));
    // 8470 rounds half away from zero: 6.5 is mode 7, made when missing.
    cnc.setVariable(8470, 6.5);
    QCOMPARE(cnc.getCurrentLaserMode()->ModeId, 7);
    cnc.setSVariable(7681, QStringLiteral("Mild steel"));
    QCOMPARE(cnc.laserMaterialName(), QStringLiteral("Mild steel"));
    QCOMPARE(cnc.laserLoadCounter(), 0);
}

void TstZelCNCLaserModes::lookupsBesideLoads()
{
    RecordingCore cnc;
    std::atomic<bool> done{false};
    std::atomic<int> seen{0};
    // The parser looks modes up on its thread, the interpreter creates and reads them on its
    // own, while the GUI thread loads modes 0 to 19 from their JSON objects.
    std::thread parser([&] {
        // The body runs before the flag is tested, so the parser makes at least one pass even if
        // the loads finish before this thread gets going.
        do {
            for (int n = 0; n < 20; ++n)
                if (cnc.getLaserMode(n))
                    seen.fetch_add(1);
            cnc.getLaserModeName();
        } while (!done.load());
    });
    // Runs up to mode 39, past the 20 that are loaded, so the store also gains modes that only
    // this thread makes.
    std::thread interpreter([&] {
        for (int round = 0; round < 50; ++round)
            for (int n = 0; n < 40; ++n)
                cnc.getOrCreateLaserMode(n);
    });
    QJsonObject json;
    for (int round = 0; round < 20; ++round) {
        for (int n = 0; n < 20; ++n) {
            json.insert(QStringLiteral("speed"), 100.0 * n + round);
            json.insert(QStringLiteral("ModeName"), QStringLiteral("M%1").arg(n));
            cnc.jsonModeLoad(json, cnc.getOrCreateLaserMode(n));
        }
    }
    // The interpreter ends by itself, but the parser stops only on the flag, so done must be set
    // before joining it or the join would never return.
    interpreter.join();
    done.store(true);
    parser.join();
    QVERIFY(seen.load() > 0);
    // The last load of mode 19 is in round 19: 100 * 19 + 19 = 1919. The same speed must stand in
    // its variable, 12020 + 19 = 12039.
    QCOMPARE(cnc.getLaserMode(19)->speed, 1919.0);
    QCOMPARE(cnc.getFVariable(12039), 1919.0);
    QVERIFY(cnc.getLaserMode(39));
}

// The moc include that follows brings in the meta-object code for the test class. It is needed
// because a Q_OBJECT class is declared in a source file, not a header.
ZEL_TEST(TstZelCNCLaserModes)
#include "tst_zelcnc_lasermodes.moc"
