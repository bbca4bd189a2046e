// The torch height control's configuration: the start values, the pushes to the height-control
// board, the controller and the switched-on external units, the kerf detection, the gain
// ratio, the stop on alarms and the divider update behind its confirmation box.
#include "quietcutcharts.h"
#include "quietdialogs.h"
#include "thcrig.h"

#include <core/kcalibrationhc.h>
#include <core/kxmlitem.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <functional>

namespace
{

QStringList thcStorePaths;

// Cutcharts helper for the divider tests. It differs from QuietCutcharts only in noting the
// database path it is given.
class ThcConfigCutcharts : public QuietCutcharts
{
public:
    // Records the path with a "path " prefix and does not call the base class, so the prefix tells
    // these entries from the "load" entry in the same list.
    void setDatabasePath(const QString &path) override { thcStorePaths << "path " + path; }
};

// The confirmation boxes of the screens: the last text, size and its accepted step, run only
// when the test says.
class ThcConfirmDialogs : public QuietDialogs
{
public:
    // One entry per question, the text followed by the style number, so a text asked with style 0
    // ends in " 0".
    QStringList asked;
    int width = 0;
    int height = 0;
    std::function<void()> accepted;
    // Keeps the step instead of running it, which lets a test change values between the question
    // and the answer. A second question replaces the stored step, while asked keeps both texts.
    void askConfirmation(const QString &text, int style, int w, int h,
                         std::function<void()> then) override
    {
        asked << QStringLiteral("%1 %2").arg(text).arg(style);
        width = w;
        height = h;
        accepted = std::move(then);
    }
};

// Builds a core whose cutcharts helper is the recording one. The caller owns the core; the trace
// it holds points to the file-wide list, which lives longer than any core.
std::unique_ptr<ThcConfigCore> thcCoreWithStore()
{
    // The factories are global, so the replacement is in place only while the core is constructed
    // and the previous set is put back at once. Otherwise cores built by later tests would get the
    // recording helper too.
    ZelHelperFactories factories;
    factories.cutcharts = [](ZelCNC *) { return new ThcConfigCutcharts; };
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    auto cnc = std::make_unique<ThcConfigCore>();
    setZelHelperFactories(previous);
    // Cleared after construction, so whatever the constructor may have recorded does not count in
    // the tests' exact list sizes.
    thcStorePaths.clear();
    cnc->trace = &thcStorePaths;
    return cnc;
}

} // namespace

// QtTest runs the private slots in the order of declaration and feeds a slot from the one of the
// same name with _data. Each test builds its own core, so the order of the slots does not matter
// for the core's state.
class TstZelCNCThc : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void disabledSendsOnlyTheFlag();
    void boardBlock_data();
    void boardBlock();
    void noBoardRegulation();
    void axisPlusSignsTheGains();
    void dieBoardReference();
    void enableFlag();
    void onDelay_data();
    void onDelay();
    void unitConfiguration();
    void gainRatio_data();
    void gainRatio();
    void deadZoneLimited();
    void dcControl_data();
    void dcControl();
    void channelsByFirmware_data();
    void channelsByFirmware();
    void controllerWords();
    void kerfDetection_data();
    void kerfDetection();
    void alarmStopsTheControl();
    void dividerUpdate();
    void dividerRefused_data();
    void dividerRefused();
    void dividerAskedFirst();
    void profileDividerRefused_data();
    void profileDividerRefused();
};

void TstZelCNCThc::startValues()
{
    ThcConfigCore cnc;
    QCOMPARE(cnc.thc_arc_voltage_kv, 0.0732);
    QCOMPARE(cnc.thc_on_delay, 2.0);
    QCOMPARE(cnc.thc_p_pos, 512);
    QCOMPARE(cnc.thc_p_neg, 512);
    QCOMPARE(cnc.thc_jump_back, 100.0);
    QCOMPARE(cnc.thc_jump_speed, 100.0);
    QCOMPARE(cnc.thc_low_speed_port, 63);
    QCOMPARE(cnc.thc_height_range, 100.0);
    for (int n : {7011, 7014, 7016, 7018})
        QCOMPARE(cnc.getFVariable(n), 0.0);
    // The references are cleared again by a new start.
    cnc.setVariable(7011, 120);
    // 7011 and 7018 are the first and last of the four variables checked above; both must fall
    // back to 0 in initThcCfg together with thc_current_ref.
    cnc.setVariable(7018, 95);
    cnc.thc_current_ref = 120;
    cnc.initThcCfg();
    QCOMPARE(cnc.getFVariable(7011), 0.0);
    QCOMPARE(cnc.getFVariable(7018), 0.0);
    QCOMPARE(cnc.thc_current_ref, 0.0);
}

// With the control not enabled, thcConfigure stops after the flag: variable 1 of the board, code
// 4240 of the controller and one word for unit 1 all carry 0, even though thc_control[0] selects
// the board.
void TstZelCNCThc::disabledSendsOnlyTheFlag()
{
    ThcConfigCore cnc;
    cnc.thc_control[0] = 1;
    cnc.thcConfigure();
    QCOMPARE(cnc.variables(5), (VarValues{{1, 0}}));
    QCOMPARE(cnc.variables(2), VarValues());
    QCOMPARE(cnc.extended(), (VarValues{{4240, 0}}));
    QCOMPARE(cnc.unitMailbox(0), QList<qint64>());
    QCOMPARE(cnc.unitMailbox(1), (QList<qint64>{96, unitWord(0, 1)}));
    QCOMPARE(cnc.getFVariable(5702), 0.0);
}

void TstZelCNCThc::boardBlock_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QVector<quint16>>("values");
    // Jog 50 % = round(2047.5); reference 120 / 0.0732 = 1639.3; on delay 0.5 s = 500 ms;
    // descent 800 goes as -800; jump height 150 of 100 and back 500 x 10 limited to 4095, jump
    // duration 500 ms, jump speed 50 % = 2048.
    const QVector<quint16> tail{500,           512, 300,  20,  10,   1000,
                                quint16(-800), 1,   4095, 500, 2048, 4095};
    // There is one value for each set mask bit, lowest bit first. 0x1FCF02FF has 20 bits set, 0 to
    // 7, 9, 16 to 19 and 22 to 28, matching 8 head values and 12 tail values; the tail starts at
    // variable 9, so its 512 and 300 belong to 16 and 17.
    QTest::newRow("status 0") << 0 << quint32(0x1FCF02FF)
                              << (QVector<quint16>{0, 1, 0, 0, 0, 2048, 0, 1639} + tail);
    // Either of status bits 3 and 4 takes variables 2, 3 and 4 out of the block: the low mask byte
    // goes from FF to E3 and the three zeros after the 1 disappear. The two rows below set the
    // bits one at a time.
    QTest::newRow("bits 3 and 4") << 0x0018 << quint32(0x1FCF02E3)
                                  << (QVector<quint16>{0, 1, 2048, 0, 1639} + tail);
    QTest::newRow("bit 3") << 0x0008 << quint32(0x1FCF02E3)
                           << (QVector<quint16>{0, 1, 2048, 0, 1639} + tail);
    QTest::newRow("bit 4") << 0x0010 << quint32(0x1FCF02E3)
                           << (QVector<quint16>{0, 1, 2048, 0, 1639} + tail);
    // 0xFFE7 has every bit but 3 and 4 set, so it shows that no other status bit shortens the
    // block.
    QTest::newRow("other bits") << 0xFFE7 << quint32(0x1FCF02FF)
                                << (QVector<quint16>{0, 1, 0, 0, 0, 2048, 0, 1639} + tail);
}

// Compares the whole block written to the board, mask and values together, since a wrong mask
// would shift the values onto other variables.
void TstZelCNCThc::boardBlock()
{
    QFETCH(int, status);
    QFETCH(quint32, mask);
    QFETCH(QVector<quint16>, values);
    ThcConfigCore cnc;
    // Needed before thcConfigure; without it only the flag would go out and there would be no
    // block to look at.
    cnc.enable(true);
    cnc.thc_control[0] = 1;
    cnc.thc_status_word = quint16(status);
    cnc.thc_jog_speed = 50;
    cnc.thc_current_ref = 120;
    cnc.thc_on_delay = 0.5;
    cnc.thc_p_neg = 300;
    cnc.thc_i_pos = 20;
    cnc.thc_i_neg = 10;
    cnc.thc_pid_max_speed_rise = 1000;
    cnc.thc_pid_max_speed_descent = 800;
    cnc.thc_diagnostic = 1;
    cnc.thc_jump_height = 150;
    cnc.thc_jump_duration = 0.5;
    cnc.thc_jump_speed = 50;
    cnc.thc_jump_back = 500;
    cnc.thcConfigure();
    QList<VariableWrite> blocks;
    for (const VariableWrite &w : cnc.writes()) {
        // Drops the writes that carry variable 1 alone or variable 9 alone, the flag and the on
        // delay. What remains for the board must be a single block, so a configuration split over
        // several writes fails the size check below.
        if (w.slave == 5 && w.mask != 1u << 1 && w.mask != 1u << 9)
            blocks << w;
    }
    QCOMPARE(blocks.size(), 1);
    QCOMPARE(blocks[0].first, 0);
    QCOMPARE(blocks[0].mask, mask);
    QCOMPARE(blocks[0].values, values);
    // The enable flag and the on delay come first, each alone.
    const VarValues board = cnc.variables(5);
    QCOMPARE(board.mid(0, 2), (VarValues{{1, 1}, {9, 500}}));
}

// With thc_control[0] at 0 the board still gets the flag and the delay, 1.5 s as 1500 ms, but no
// configuration block. The exact lists for the board and the controller prove that nothing else
// goes out.
void TstZelCNCThc::noBoardRegulation()
{
    ThcConfigCore cnc;
    cnc.enable(true);
    cnc.thc_control[0] = 0;
    cnc.thc_on_delay = 1.5;
    cnc.thcConfigure();
    QCOMPARE(cnc.variables(5), (VarValues{{1, 1}, {9, 1500}}));
    // 65537 is 0x10001, a 1 in both 16-bit halves; with the control off the same code carries a
    // plain 0.
    QCOMPARE(cnc.extended(), (VarValues{{4240, 65537}, {32, 1500}}));
    // The unit takes its configuration, twice: once with the delay, once on its own.
    const QList<qint64> units = cnc.unitMailbox(1);
    QCOMPARE(units.mid(0, 4), (QList<qint64>{96, unitWord(1, 1), 96, unitWord(1500, 9)}));
    QCOMPARE(units.count(unitWord(1500, 9)), 2);
    QCOMPARE(cnc.unitMailbox(0), QList<qint64>());
}

// With thc_axis_plus0 set, the board receives its gains negated, 512 as -512 and 7 as -7, while
// the controller receives the same gains unsigned. The test also fixes the order of the two
// transfers.
void TstZelCNCThc::axisPlusSignsTheGains()
{
    ThcConfigCore cnc;
    cnc.enable(true);
    cnc.thc_control[0] = 1;
    cnc.thc_axis_plus0 = 1;
    cnc.thc_channel[0] = 18;
    cnc.thc_i_pos = 7;
    cnc.thc_i_neg = 6;
    cnc.thc_speed = 300;
    cnc.thc_current_ref = 120;
    cnc.thcConfigure();
    const VarValues board = cnc.variables(5);
    QVERIFY(board.contains(qMakePair(16, -512)));
    QVERIFY(board.contains(qMakePair(17, -512)));
    QVERIFY(board.contains(qMakePair(18, -7)));
    QVERIFY(board.contains(qMakePair(19, -6)));
    // The controller's own height control goes out before the board's block, its gains
    // unsigned: P-, P+, I-, I+, the input (18 - 16), the reference, the speed.
    const QList<int> codes = cnc.extendedCodes();
    const int first = codes.indexOf(8033);
    QVERIFY(first > 0);
    // Eight codes are checked for their order but only seven for their values: 8032 must close the
    // group, and what it carries is left open here.
    QCOMPARE(codes.mid(first, 8), (QList<int>{8033, 8035, 8036, 8037, 8031, 8040, 8034, 8032}));
    QCOMPARE(
        cnc.extended().mid(first, 7),
        (VarValues{
            {8033, 512}, {8035, 512}, {8036, 6}, {8037, 7}, {8031, 2}, {8040, 1639}, {8034, 300}}));
    const QList<VariableWrite> writes = cnc.writes();
    // Finds the last extended write to the controller, recognised by first variable 212, and the
    // last board write whose mask reaches above bit 9. The flag and the delay alone stay below
    // that limit and are not taken for the block.
    int lastExtended = -1;
    int block = -1;
    for (int i = 0; i < writes.size(); ++i) {
        if (writes[i].slave == 5 && writes[i].mask > (1u << 9))
            block = i;
        if (writes[i].slave == 2 && writes[i].first == 212)
            lastExtended = i;
    }
    QVERIFY(lastExtended >= 0);
    // The block must follow the last extended write, not just the first, so nothing for the
    // controller may come after it. A missing block leaves -1 and fails here too.
    QVERIFY(block > lastExtended);
}

// On the die board the reference goes out with a divider of 1, so 7 is sent as 7 and not as 7 /
// 0.0732. thcConfigure also overwrites thc_arc_voltage_kv and clears variable 7012.
void TstZelCNCThc::dieBoardReference()
{
    ThcConfigCore cnc;
    cnc.enable(true);
    cnc.thc_control[0] = 1;
    cnc.thc_axis_plus0 = 1;
    cnc.laser_die_board = 1;
    cnc.laser_mode = 3;
    cnc.getOrCreateLaserMode(3)->cut.height = 1.5;
    cnc.thc_current_ref = 7;
    cnc.setVariable(7012, 5);
    // Without a calibration table the reference stays; the divider becomes 1.
    cnc.thcConfigure();
    QCOMPARE(cnc.extendedValue(8040), 7);
    QCOMPARE(cnc.thc_arc_voltage_kv, 1.0);
    QCOMPARE(cnc.getFVariable(7012), 0.0);

    // With one: the sensor value of the default die mode's cut height, 1000 + 1000 x 1.5 / 2.
    KCalibrationHC *table = cnc.createCalibrationHC();
    // Two points make a straight line from height 0 at 1000 to height 2 at 2000, so the cut height
    // of 1.5 lies between them and the expected value needs interpolation.
    calibration_hc_data_t low;
    low.z1 = 0;
    low.hc = 1000;
    calibration_hc_data_t high;
    high.z1 = 2;
    high.hc = 2000;
    table->setPoints({low, high});
    // The first call left the divider at 1. It is set back so that the final check proves the
    // second call changes it again, and clear() below drops the first call's writes.
    cnc.thc_arc_voltage_kv = 0.0732;
    cnc.clear();
    cnc.thcConfigure();
    QCOMPARE(cnc.extendedValue(8040), 1750);
    QCOMPARE(cnc.thc_current_ref, 1750.0);
    QCOMPARE(cnc.thc_arc_voltage_kv, 1.0);
}

void TstZelCNCThc::enableFlag()
{
    ThcConfigCore cnc;
    // Called through the KItemRegistryHost base. One call must set variable 5702 and send the flag
    // to the board, the controller and unit 1; unit 0 gets nothing.
    static_cast<KItemRegistryHost &>(cnc).setThcEnabled(1);
    QCOMPARE(cnc.getFVariable(5702), 1.0);
    QCOMPARE(cnc.variables(5), (VarValues{{1, 1}}));
    QCOMPARE(cnc.extended(), (VarValues{{4240, 65537}}));
    QCOMPARE(cnc.unitMailbox(1), (QList<qint64>{96, unitWord(1, 1)}));
    QCOMPARE(cnc.unitMailbox(0), QList<qint64>());
}

void TstZelCNCThc::onDelay_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<VarValues>("board");
    QTest::addColumn<VarValues>("extended");
    // Control 1 is the one kind here that also sends code 4243; the other two rows would fail if
    // it appeared, since the lists are compared whole.
    QTest::newRow("analogue") << 1 << VarValues{{9, 500}} << VarValues{{32, 500}, {4243, 500}};
    // 0.5 x 97 = 48.5, away from zero.
    QTest::newRow("pulse and direction") << 2 << VarValues{{9, 49}} << VarValues{{32, 49}};
    QTest::newRow("controller input") << 0 << VarValues{{9, 500}} << VarValues{{32, 500}};
}

// The scale of the delay for the board and the controller depends on thc_control[0]: milliseconds
// for 0 and 1, 97 counts per second for 2. The member keeps the seconds as given.
void TstZelCNCThc::onDelay()
{
    QFETCH(int, control);
    QFETCH(VarValues, board);
    QFETCH(VarValues, extended);
    ThcConfigCore cnc;
    cnc.thc_control[0] = control;
    cnc.sendTHC_OnDelay(0.5);
    QCOMPARE(cnc.thc_on_delay, 0.5);
    QCOMPARE(cnc.variables(5), board);
    QCOMPARE(cnc.extended(), extended);
    // The unit always counts milliseconds.
    QCOMPARE(cnc.unitMailbox(1).mid(0, 2), (QList<qint64>{96, unitWord(500, 9)}));
}

// Fixes the full sequence of words dev_thcCfg sends to unit 1. Each word is preceded by 96, and
// its arguments are the value and then the variable number.
void TstZelCNCThc::unitConfiguration()
{
    ThcConfigCore cnc;
    cnc.enable(true);
    cnc.thc_on_delay = 0.25;
    cnc.thc_current_ref = 119.6;
    // A negative gain goes to the unit with its sign, unlike the board write after a gain ratio
    // change, which is positive.
    cnc.thc_p_pos = -45;
    cnc.thc_i_neg = 3;
    cnc.thc_jump_height = 50;
    cnc.thc_jump_duration = 5;
    cnc.thc_channel[0] = 17;
    cnc.dev_thcCfg();
    // The reference goes without the divider; jump 50 of 100 = 2048, 5 s limited to 4095,
    // speed 100 % = 4095, back 100 x 10 = 1000; then the input 17 - 16.
    const QList<qint64> expected{
        96, unitWord(250, 9),   96, unitWord(120, 7),    96,   unitWord(0, 0),
        96, unitWord(1, 1),     96, unitWord(-45, 16),   96,   unitWord(512, 17),
        96, unitWord(0, 18),    96, unitWord(3, 19),     96,   unitWord(2048, 25),
        96, unitWord(4095, 26), 96, unitWord(4095, 27),  96,   unitWord(1000, 28),
        96, unitWord(4000, 22), 96, unitWord(-4000, 23), -162, 1};
    QCOMPARE(cnc.unitMailbox(1), expected);
    QCOMPARE(cnc.unitMailbox(0), QList<qint64>());
    // Pins the packing of the helper itself: the value times 256 plus the variable number, -4000 x
    // 256 + 23 = -1023977. Without this check, expected and sent words could both be wrong in the
    // same way.
    QCOMPARE(unitWord(-4000, 23), qint64(-1023977));
    // dev_thcCfg talks to the units only; nothing may reach the board or the controller.
    QVERIFY(cnc.writes().isEmpty());

    // Without a controller input no unit variable 162; the switch-on word.
    cnc.thc_channel[0] = 0;
    cnc.dev_thcCfg();
    QVERIFY(!cnc.unitMailbox(1).contains(-162));
    cnc.dev_thcON(1);
    // The list holds just this pair although dev_thcCfg sent many words before, so a read of the
    // mailbox sees only what came after the previous read.
    QCOMPARE(cnc.unitMailbox(1), (QList<qint64>{96, unitWord(1, 3)}));
}

void TstZelCNCThc::gainRatio_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("gain");
    // Up to 20 the gain equals the ratio, between 20 and 30 each further unit adds 5, above 30
    // each adds 10. So 25 gives 20 + 5 x 5 = 45 and 35 gives 70 + 5 x 10 = 120.
    QTest::newRow("5") << 5.0 << 5;
    QTest::newRow("19") << 19.0 << 19;
    QTest::newRow("20") << 20.0 << 20;
    QTest::newRow("25") << 25.0 << 45;
    // The ratio is rounded before the steps are applied: 29.4 becomes 29 and gives 20 + 9 x 5 =
    // 65, where the unrounded ratio would give 67.
    QTest::newRow("29.4") << 29.4 << 65;
    QTest::newRow("30") << 30.0 << 70;
    QTest::newRow("35") << 35.0 << 120;
    // Rounds to 0 and is refused like a negative ratio. A gain of 0 in this table marks a refused
    // row, not a gain that is sent.
    QTest::newRow("0.4") << 0.4 << 0;
    QTest::newRow("-3") << -3.0 << 0;
}

// Writing variable 9799 sets both proportional gains at once. They are stored negative in the
// items and the members; a refused ratio leaves items, members and devices untouched.
void TstZelCNCThc::gainRatio()
{
    QFETCH(double, ratio);
    QFETCH(int, gain);
    ThcConfigCore cnc;
    // The two gain items must exist beforehand, because the test reads the new gains back through
    // these pointers.
    KXmlItem *pos = cnc.addItem("thc-pid-proportional-pos", 512.0);
    KXmlItem *neg = cnc.addItem("thc-pid-proportional-neg", 512.0);
    cnc.setGVariable(9799, ratio);
    KXmlItem *item = cnc.getItem("cnc-gvariable-9799");
    if (gain == 0) {
        QVERIFY(!item);
        QCOMPARE(pos->Value, 512.0);
        QCOMPARE(cnc.thc_p_pos, 512);
        QVERIFY(cnc.writes().isEmpty());
        return;
    }
    QVERIFY(item);
    QCOMPARE(item->Value, double(qRound(ratio)));
    QCOMPARE(item->attribute("min"), QString("0"));
    QCOMPARE(item->attribute("max"), QString("60"));
    QCOMPARE(pos->Value, double(-gain));
    QCOMPARE(neg->Value, double(-gain));
    QCOMPARE(cnc.thc_p_pos, -gain);
    QCOMPARE(cnc.thc_p_neg, -gain);
    // The board takes the gain positive, then the controller configuration follows.
    const QList<VariableWrite> writes = cnc.writes();
    QVERIFY(!writes.isEmpty());
    QCOMPARE(writes[0].slave, 5);
    // Variables 16 and 17 must travel in one write, and it must be the first of all writes.
    QCOMPARE(writes[0].mask, (1u << 16) | (1u << 17));
    QCOMPARE(writes[0].values, (QVector<quint16>{quint16(gain), quint16(gain)}));
    QCOMPARE(cnc.variables(2).value(0), qMakePair(147, int(qint16(0x7777))));
}

// The limit of 20 is written back to the member as well as sent, so a later reader of
// thc_dead_zone sees 20 and not the 25 that was set. Values under the limit pass unchanged.
void TstZelCNCThc::deadZoneLimited()
{
    ThcConfigCore cnc;
    cnc.thc_dead_zone = 25;
    cnc.sendHControlConfig();
    QVERIFY(cnc.variables(2).contains(qMakePair(165, 20)));
    QCOMPARE(cnc.thc_dead_zone, 20);
    cnc.clear();
    cnc.thc_dead_zone = 7;
    cnc.sendHControlConfig();
    QVERIFY(cnc.variables(2).contains(qMakePair(165, 7)));
    QCOMPARE(cnc.thc_dead_zone, 7);
}

void TstZelCNCThc::dcControl_data()
{
    QTest::addColumn<int>("dc");
    QTest::addColumn<double>("limit");
    QTest::addColumn<VarValues>("sent");
    // A limit outside the range is replaced by 5000, not moved to the nearest bound. The upper
    // bound 20000 itself is still accepted, 20000.5 is not.
    QTest::newRow("below the range") << 1 << 50.0 << VarValues{{8970, 3}, {8119, 5000}, {8971, 9}};
    QTest::newRow("in the range") << 1 << 150.4 << VarValues{{8970, 3}, {8119, 150}, {8971, 9}};
    QTest::newRow("top of the range")
        << 1 << 20000.0 << VarValues{{8970, 3}, {8119, 20000}, {8971, 9}};
    QTest::newRow("above the range")
        << 1 << 20000.5 << VarValues{{8970, 3}, {8119, 5000}, {8971, 9}};
    // Without DC control code 8970 is sent as 0 despite the 2.6 set in the variable, and 8119 is
    // left out, so 8971 follows directly.
    QTest::newRow("no DC control") << 0 << 150.0 << VarValues{{8970, 0}, {8971, 9}};
}

void TstZelCNCThc::dcControl()
{
    QFETCH(int, dc);
    QFETCH(double, limit);
    QFETCH(VarValues, sent);
    ThcConfigCore cnc;
    cnc.thc_dc_control = dc;
    cnc.setVariable(8970, 2.6);
    cnc.setVariable(8119, limit);
    cnc.setVariable(8971, 8.5);
    cnc.sendHControlConfig();
    // Only the head of the list is compared, since sendHControlConfig sends further codes after
    // these. The fractions 2.6 and 8.5 arrive rounded, as 3 and 9.
    QCOMPARE(cnc.extended().mid(0, sent.size()), sent);
}

void TstZelCNCThc::channelsByFirmware_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<int>("machine");
    QTest::addColumn<bool>("channels");
    QTest::addColumn<int>("restart");
    // The limit is 15.04 inclusive. The -1 is never compared, because the test returns early for
    // rows without channels.
    QTest::newRow("15.03") << 15.03 << 2 << false << -1;
    QTest::newRow("15.04") << 15.04 << 2 << true << 500;
    // With machine type 4 the restart delay goes out as 0, although thc_restart_delay is 0.5 s as
    // in the row above.
    QTest::newRow("15.04 laser head") << 15.04 << 4 << true << 0;
}

void TstZelCNCThc::channelsByFirmware()
{
    QFETCH(double, firmware);
    QFETCH(int, machine);
    QFETCH(bool, channels);
    QFETCH(int, restart);
    ThcConfigCore cnc;
    cnc.boardFirmwareVersion = firmware;
    cnc.xml_cfg.profile_type = machine;
    cnc.thc_restart_delay = 0.5;
    cnc.thc_channel = {16, 0, 17, 0};
    cnc.setVariable(7574, 11);
    cnc.setVariable(7584, 13.6);
    // These three references belong to the channels after the first, whose reference comes from
    // thc_current_ref.
    cnc.thc_channel_refs = {100, 0, 73.2};
    cnc.thc_current_ref = 120;
    cnc.sendHControlConfig();
    // The codes that appear only with the newer firmware; most repeat in steps of 16 per channel,
    // such as 4258, 4274, 4290, 4306. Code 4259, the first channel's reference, is not among them
    // because both firmwares get it.
    const QList<int> perChannel{4256, 4272, 4288, 4304, 4258, 4274, 4290,
                                4306, 1104, 1105, 1106, 4275, 4291, 4307};
    const QList<int> codes = cnc.extendedCodes();
    for (int code : perChannel)
        QVERIFY2(codes.contains(code) == channels, qPrintable(QString::number(code)));
    QCOMPARE(cnc.extendedValue(4259), 1639);
    if (!channels)
        return;
    QCOMPARE(cnc.extendedValue(4256), 11);
    QCOMPARE(cnc.extendedValue(4288), 14);
    QCOMPARE(cnc.extendedValue(4258), 16);
    QCOMPARE(cnc.extendedValue(4290), 17);
    QCOMPARE(cnc.extendedValue(1106), restart);
    // 100 / 0.0732 = 1366.1, 0, 73.2 / 0.0732 = 1000.
    QCOMPARE(cnc.extendedValue(4275), 1366);
    QCOMPARE(cnc.extendedValue(4291), 0);
    QCOMPARE(cnc.extendedValue(4307), 1000);
}

// Checks the fixed-point words of the controller with sendHControlConfig, then that
// sendHControlSpeed sends a smaller set with a different rounding.
void TstZelCNCThc::controllerWords()
{
    ThcConfigCore cnc;
    // Z: 200 steps per unit, the speed in units per minute, a 100 us cycle.
    cnc.axisPulsesPerUnit[2] = 200;
    cnc.setVariable(7003, 0);
    cnc.interpolation_period = 0.0001;
    cnc.thc_speed = 600;
    cnc.thc_accel_ratio = 2.6;
    cnc.thc_i_pos = 3;
    // Z has no acceleration of its own: that of X.
    cnc.accelerations[0] = 500;
    cnc.sendHControlConfig();
    const VarValues vars = cnc.variables(2);
    // Joins three consecutive 16-bit variables into one number, lowest word first. The cast to
    // quint16 is needed because the values are held signed, and a word above 0x7FFF would
    // otherwise spread its sign over the upper bits.
    auto value48 = [&vars](int first) {
        qint64 v = 0;
        for (int k = 0; k < 3; ++k) {
            for (const auto &p : vars) {
                if (p.first == first + k)
                    v |= qint64(quint16(p.second)) << (16 * k);
            }
        }
        return v;
    };
    // 200 x 1 x 2^24 = 3355443200.
    QCOMPARE(value48(148), qint64(3355443200));
    // 10 units/s x 200 x 0.0001 x 2^24 = 3355443.2.
    QCOMPARE(value48(156), qint64(3355443));
    // 500 x 200 x 1e-8 x 2^32 = 4294967.296, in two words.
    QCOMPARE(value48(160) & 0xFFFFFFFF, qint64(4294967));
    // The full configuration rounds the ratio of 2.6 to 3, while the speed alone further down
    // sends 2.
    QVERIFY(vars.contains(qMakePair(184, 3)));
    // P+ and I+ as 32-bit words.
    QCOMPARE(vars.mid(vars.indexOf(qMakePair(152, 512)), 4),
             (VarValues{{152, 512}, {153, 0}, {154, 3}, {155, 0}}));

    // The speed alone: the ratio truncated, no ratio words.
    cnc.clear();
    cnc.sendHControlSpeed();
    const VarValues speed = cnc.variables(2);
    QVERIFY(speed.contains(qMakePair(184, 2)));
    // 3355443 is 0x333333, so its low word is 0x3333. The casts bring it to the signed form in
    // which the variables are listed.
    QVERIFY(speed.contains(qMakePair(156, int(qint16(3355443 & 0xFFFF)))));
    for (const auto &p : speed)
        QVERIFY(p.first != 148 && p.first != 152);
    QVERIFY(cnc.extended().isEmpty());
}

void TstZelCNCThc::kerfDetection_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("dieBoard");
    QTest::addColumn<double>("reference");
    QTest::addColumn<double>("difference");
    QTest::addColumn<int>("sentRef");
    QTest::addColumn<int>("sentDiff");
    QTest::addColumn<QString>("refText");
    QTest::addColumn<QString>("diffText");
    // 300 / 0.0732 = 4098.4; 123.456789 / 0.0732 = 1686.6.
    QTest::newRow("plasma") << 2 << 0 << 300.0 << 123.456789 << 4098 << 1687 << "300"
                            << "123.457";
    QTest::newRow("laser head") << 4 << 0 << 300.0 << 250.5 << 10000000 << 10000000 << "300"
                                << "250.5";
    QTest::newRow("die board") << 2 << 1 << 300.0 << 250.5 << 10000000 << 10000000 << "300"
                               << "250.5";
}

// Each G-variable must produce exactly one code, 7594 code 4253 and 7595 code 4255, and one
// attribute on the kerf item.
void TstZelCNCThc::kerfDetection()
{
    QFETCH(int, machine);
    QFETCH(int, dieBoard);
    QFETCH(double, reference);
    QFETCH(double, difference);
    QFETCH(int, sentRef);
    QFETCH(int, sentDiff);
    QFETCH(QString, refText);
    QFETCH(QString, diffText);
    ThcConfigCore cnc;
    KXmlItem *item = cnc.addItem("thc-kerf-detection", 0.0);
    cnc.xml_cfg.profile_type = machine;
    cnc.laser_die_board = dieBoard;
    cnc.setGVariable(7594, reference);
    cnc.setGVariable(7595, difference);
    QCOMPARE(cnc.extended(), (VarValues{{4253, sentRef}, {4255, sentDiff}}));
    QCOMPARE(item->attribute("ref"), refText);
    QCOMPARE(item->attribute("diff"), diffText);
}

// An alarm must clear variable 164 and send 0 to codes 4257, 4273, 4289 and 4305, the same step of
// 16 as the other channel codes, directly after one another.
void TstZelCNCThc::alarmStopsTheControl()
{
    ThcConfigCore cnc;
    cnc.setSenError(4);
    QVERIFY(cnc.variables(2).contains(qMakePair(164, 0)));
    const VarValues ext = cnc.extended();
    QCOMPARE(ext.mid(ext.indexOf(qMakePair(4257, 0)), 4),
             (VarValues{{4257, 0}, {4273, 0}, {4289, 0}, {4305, 0}}));
}

// Runs the accepted step directly, without the box. It covers the order of the update: the divider
// first, then the configuration computed with it, and the cutcharts path before the load.
void TstZelCNCThc::dividerUpdate()
{
    auto cnc = thcCoreWithStore();
    KXmlItem *config = cnc->addItem("cnc-height-control-config", QString());
    config->setAttribute("thc0", "0");
    // Starts at 1 so that the 0 expected below shows that the update itself switches the control
    // kind.
    cnc->thc_control[0] = 1;
    cnc->setVariable(8053, 0.05);
    cnc->setVariable(8052, 1);
    cnc->selected_cutcharts_db = "plasma.db";
    // Gives the configuration a value that depends on the divider: with the old one code 4253
    // would be 300 / 0.0732 = 4098 and not 6000.
    cnc->thc_kerf_ref = 300;
    cnc->doUpdateDivider();
    QCOMPARE(cnc->thc_arc_voltage_kv, 0.05);
    QCOMPARE(cnc->getItem("thc-arc-voltage-Kv")->Value, 0.05);
    QCOMPARE(cnc->getItem("cnc-gvariable-8053")->Value, 0.05);
    QCOMPARE(config->attribute("thc0"), QString("17"));
    QCOMPARE(cnc->thc_channel[0], 17);
    QCOMPARE(cnc->thc_control[0], 0);
    // The controller configuration with the new divider: 300 / 0.05.
    QCOMPARE(cnc->extendedValue(4253), 6000);
    KXmlItem *ui = cnc->getItem("cnc-cutcharts-ui-cfg");
    QVERIFY(ui);
    QCOMPARE(ui->Value, 0.0);
    QCOMPARE(ui->attribute("db_filename"), QString("Cutcharts/plasma.db"));
    QCOMPARE(cnc->cutcharts()->uiConfig().db_filename, QString("Cutcharts/plasma.db"));
    // The database is the file the item names, then the list is loaded from it.
    QCOMPARE(thcStorePaths.size(), 2);
    QVERIFY(thcStorePaths[0].startsWith("path /"));
    QVERIFY2(thcStorePaths[0].endsWith("/Cutcharts/plasma.db"), qPrintable(thcStorePaths[0]));
    QCOMPARE(thcStorePaths[1], QString("load"));

    // Input kind 0 gives 16; another kind leaves the channel; no name selected loads nothing.
    thcStorePaths.clear();
    cnc->selected_cutcharts_db.clear();
    cnc->setVariable(8052, 0);
    cnc->doUpdateDivider();
    QCOMPARE(config->attribute("thc0"), QString("16"));
    cnc->setVariable(8052, 5);
    cnc->doUpdateDivider();
    QCOMPARE(config->attribute("thc0"), QString("16"));
    QCOMPARE(cnc->thc_channel[0], 16);
    QVERIFY(thcStorePaths.isEmpty());
}

void TstZelCNCThc::dividerRefused_data()
{
    QTest::addColumn<double>("kv");
    QTest::newRow("0") << 0.0;
    QTest::newRow("negative") << -0.05;
}

// A divider of 0 or less must be refused before anything is touched, since voltages are divided by
// it. So the input kind, the items, the database and the devices stay as they were too, and a log
// line tells of the refusal.
void TstZelCNCThc::dividerRefused()
{
    QFETCH(double, kv);
    auto cnc = thcCoreWithStore();
    cnc->selected_cutcharts_db = "plasma.db";
    cnc->setVariable(8053, kv);
    cnc->setVariable(8052, 1);
    // Must exist before the call, or the refusal would not be captured.
    LogCapture log;
    cnc->doUpdateDivider();
    QCOMPARE(cnc->thc_arc_voltage_kv, 0.0732);
    QVERIFY(!cnc->getItem("thc-arc-voltage-Kv"));
    QVERIFY(!cnc->getItem("cnc-cutcharts-ui-cfg"));
    QCOMPARE(cnc->thc_channel[0], 0);
    QVERIFY(cnc->writes().isEmpty());
    QVERIFY(thcStorePaths.isEmpty());
    QVERIFY(log.lines().join('|').contains("refused"));
}

// Follows the whole path of the question: no dialogs, the question asked, variables changed while
// it is open, and then the acceptance.
void TstZelCNCThc::dividerAskedFirst()
{
    auto cnc = thcCoreWithStore();
    cnc->setVariable(8053, 0.05);
    cnc->setVariable(8052, 1);
    // Without screens nothing is asked and nothing changes.
    cnc->askUpdateDivider();
    QCOMPARE(cnc->thc_arc_voltage_kv, 0.0732);

    ThcConfirmDialogs dialogs;
    ZelGuiNeighbours neighbours;
    neighbours.dialogs = &dialogs;
    setZelGuiNeighbours(neighbours);
    cnc->askUpdateDivider();
    // The neighbours hold a plain pointer to the local dialogs object, so they are reset as soon
    // as the question is asked. The stored step runs later without them.
    setZelGuiNeighbours(ZelGuiNeighbours());
    QCOMPARE(dialogs.asked,
             QStringList{"Update the THC divider and cutcharts settings. Are you sure? 0"});
    QCOMPARE(dialogs.width, 600);
    QCOMPARE(dialogs.height, 150);
    // Writing the G-variables themselves changes nothing either.
    cnc->setGVariable(8053, 0.06);
    cnc->setGVariable(8052, 2);
    QCOMPARE(cnc->thc_arc_voltage_kv, 0.0732);
    QVERIFY(!cnc->getItem("thc-arc-voltage-Kv"));
    QVERIFY(cnc->writes().isEmpty());
    QVERIFY(dialogs.accepted);
    dialogs.accepted();
    // 0.06 and not 0.05: the accepted step takes the value that variable 8053 has when it runs,
    // not the one it had when the question was asked.
    QCOMPARE(cnc->thc_arc_voltage_kv, 0.06);
    // Input kind 2 is set by now, and it gives channel 17 just as kind 1 does.
    QCOMPARE(cnc->thc_channel[0], 17);
}

void TstZelCNCThc::profileDividerRefused_data()
{
    QTest::addColumn<double>("kv");
    QTest::addColumn<double>("taken");
    QTest::newRow("0") << 0.0 << 0.0732;
    QTest::newRow("negative") << -1.0 << 0.0732;
    QTest::newRow("0.05") << 0.05 << 0.05;
}

// The same rule on the two ways a profile brings in the divider: tabthc_init, reading the stored
// item, and applyItem for a single change. A value of 0 or less leaves the current divider in
// place on both.
void TstZelCNCThc::profileDividerRefused()
{
    QFETCH(double, kv);
    QFETCH(double, taken);
    ThcConfigCore cnc;
    cnc.addItem("thc-arc-voltage-Kv", kv);
    cnc.tabthc_init();
    QCOMPARE(cnc.thc_arc_voltage_kv, taken);
    // A single item change keeps the divider it has.
    KXmlItem item;
    item.setAttribute("name", "thc-arc-voltage-Kv");
    // Differs from the start value, so a refused item that fell back to 0.0732 instead of keeping
    // the current divider would be noticed.
    cnc.thc_arc_voltage_kv = 0.08;
    // applyItem must return true even when the value is refused; the name was recognised, and only
    // the divider stays unchanged.
    QVERIFY(cnc.applyItem(&item, kv));
    QCOMPARE(cnc.thc_arc_voltage_kv, kv > 0 ? kv : 0.08);
}

// The moc include after it is required because the class with Q_OBJECT is declared in a source
// file and not in a header.
ZEL_TEST(TstZelCNCThc)
#include "tst_zelcnc_thc.moc"
