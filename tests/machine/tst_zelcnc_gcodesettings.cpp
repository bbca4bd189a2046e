/*
 * Feeds small XML items to a ReaderCore, runs one of its three readers (tabgcodes_init,
 * tabpreferences_init or tabstartstop_init) and compares the settings left behind. Fields are
 * often seeded with values that differ from the expected ones, so that a setting the reader wrote
 * can be told from one it kept. A slot ending in _data supplies the rows for the slot of the same
 * name, which Qt Test then runs once per row. init() runs before each of these runs and resets the
 * global cad3d_settings, because the preferences reader writes there as well as into the core
 * object.
 */
#include "readerrig.h"

#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The readers of the G-code options, the preferences and the start and stop settings.
class TstZelCNCGcodeSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void optionsItemFillsTheRecord();
    void optionsItemWithoutAttributes();
    void missingOptionsItemSetsOnlyTheCircleDistance();
    void singleSCode_data();
    void singleSCode();
    void linearUnit_data();
    void linearUnit();
    void interpreterModes();
    void preferenceFlags_data();
    void preferenceFlags();
    void preferenceFolders();
    void commonCfg_data();
    void commonCfg();
    void tubeSettings_data();
    void tubeSettings();
    void pathAxes_data();
    void pathAxes();
    void stopTimesAndStart();
    void missingStartStopItemsKeepTheSettings();
};

void TstZelCNCGcodeSettings::init()
{
    // The record is global and would carry values from one test into the next. 7 and 8 are the
    // numbers the "absent" row of tubeSettings_data expects to find untouched, so they have to
    // change together with that row.
    cad3d_settings = cad3d_settings_t();
    cad3d_settings.tube_pipe_orientation = 7;
    cad3d_settings.tube_chuck_position = 8;
}

void TstZelCNCGcodeSettings::optionsItemFillsTheRecord()
{
    ReaderCore cnc;
    LogCapture log;
    // The numbers differ from the fallbacks seen in the next test, for example 12.5 against 19.95
    // and 0.002 against 0.00001, so a reader that ignored an attribute would fail here. One flag
    // is "no" so that both answers are read.
    cnc.loadItems("<value name=\"cnc-controller-g-codes-options\" camera-preprocessor=\"yes\""
                  " camera-preprocessor-z=\"12.5\" g76-fusion=\"yes\" auto-reload=\"yes\""
                  " g18-g19-ignore=\"yes\" g18-switch-g2-g3=\"yes\" g19-switch-g2-g3=\"no\""
                  " g23-circle-distance=\"0.002\" g4-p=\"3\" g76-thread-pitch=\"1.5\""
                  " g83-slow-down-length=\"0.7\" m50=\"2\" g59=\"4\" m6=\"1\""
                  " g96-cs-speed=\"0\" tool-number-checkup=\"2\">0</value>");
    cnc.tabgcodes_init();
    const gcodes_option_t &o = cnc.gcodes_option;
    QCOMPARE(int(o.camera_preprocessor), 1);
    QCOMPARE(double(o.camera_preprocessor_z), 12.5);
    QCOMPARE(int(o.g76_fusion), 1);
    QCOMPARE(o.auto_reload, 1);
    QVERIFY(o.g18_g19_ignore);
    QVERIFY(o.g18_switch_g2_g3);
    QVERIFY(!o.g19_switch_g2_g3);
    QCOMPARE(double(o.g23_circle_distance), 0.002);
    QCOMPARE(o.g4_p, 3.0);
    QCOMPARE(o.g76_thread_pitch, 1.5);
    QCOMPARE(double(o.g83_slow_down_length), 0.7);
    QCOMPARE(int(o.m50), 2);
    QCOMPARE(o.g59, 4);
    QCOMPARE(int(o.m6), 1);
    QCOMPARE(o.g96_cs_speed, 0);
    QCOMPARE(o.tool_number_checkup_ignore, 2);
    // The capture is created before the reader runs, so it holds this line. The text carries the
    // value as read, and the test for the missing item relies on the same field name being absent
    // from the log.
    QVERIFY(log.contains("gcodes_option.tool_number_checkup_ignore=value; 2"));

    // The NC parser reads the record through the core object.
    const ZelCNCBase &seam = cnc;
    QVERIFY(seam.cameraPreprocessor());
    QCOMPARE(seam.cameraPreprocessorZ(), 12.5);
    QVERIFY(seam.g76Fusion());
    QVERIFY(seam.g18SwitchG2G3());
    QVERIFY(!seam.g19SwitchG2G3());
    QCOMPARE(seam.circleClosingTolerance(), 0.002);
    QCOMPARE(seam.g83SlowDownLength(), 0.7);
    QCOMPARE(seam.m50Option(), 2);
    QCOMPARE(seam.m6Option(), 1);
}

// Flags and the real numbers with a default fall back; the numbers without one keep theirs.
void TstZelCNCGcodeSettings::optionsItemWithoutAttributes()
{
    ReaderCore cnc;
    gcodes_option_t &o = cnc.gcodes_option;
    // Each seed differs from the fallback of its field, so the checks below can tell a field that
    // was reset from one that was kept.
    o.g18_switch_g2_g3 = true;
    o.auto_reload = 1;
    o.g4_p = 6;
    o.g76_thread_pitch = 2;
    o.g83_slow_down_length = 3;
    o.m50 = 1;
    o.g59 = 5;
    o.m6 = 2;
    o.g96_cs_speed = 4;
    o.tool_number_checkup_ignore = 3;
    o.camera_preprocessor_z = 1;
    // Text that does not parse counts like an absent attribute. "x", "fine" and the fractional
    // "1.5" for the whole number m50 leave 6, 2 and 1 in place, whereas "high" gives
    // camera-preprocessor-z its fallback 19.95 instead of the seeded 1.
    cnc.loadItems("<value name=\"cnc-controller-g-codes-options\" g4-p=\"x\" m50=\"1.5\""
                  " g76-thread-pitch=\"fine\" camera-preprocessor-z=\"high\">0</value>");
    // The flag is already on in a fresh record, so the 0 after the reader has run is a change made
    // by the reader.
    QCOMPARE(int(o.camera_preprocessor), 1);
    cnc.tabgcodes_init();
    QCOMPARE(int(o.camera_preprocessor), 0);
    QCOMPARE(double(o.camera_preprocessor_z), 19.95);
    QCOMPARE(o.auto_reload, 0);
    QVERIFY(!o.g18_switch_g2_g3);
    QCOMPARE(double(o.g23_circle_distance), 0.00001);
    QCOMPARE(o.g4_p, 6.0);
    QCOMPARE(o.g76_thread_pitch, 2.0);
    QCOMPARE(double(o.g83_slow_down_length), 3.0);
    QCOMPARE(int(o.m50), 1);
    // g59, m6 and g96_cs_speed have no attribute at all and keep their seeds, but
    // tool_number_checkup_ignore goes back to 0 although it is a number too.
    QCOMPARE(o.g59, 5);
    QCOMPARE(int(o.m6), 2);
    QCOMPARE(o.g96_cs_speed, 4);
    QCOMPARE(o.tool_number_checkup_ignore, 0);
}

// Without the item the reader leaves even the flags alone, unlike the case of a present item
// without attributes, where they are cleared. Only g23_circle_distance still gets its fallback.
void TstZelCNCGcodeSettings::missingOptionsItemSetsOnlyTheCircleDistance()
{
    ReaderCore cnc;
    gcodes_option_t &o = cnc.gcodes_option;
    o.g18_switch_g2_g3 = true;
    o.auto_reload = 1;
    o.tool_number_checkup_ignore = 3;
    o.camera_preprocessor_z = 4;
    LogCapture log;
    cnc.tabgcodes_init();
    // Still on, as in a fresh record; a present item without the attribute would have turned it
    // off.
    QCOMPARE(int(o.camera_preprocessor), 1);
    QCOMPARE(double(o.camera_preprocessor_z), 4.0);
    QVERIFY(o.g18_switch_g2_g3);
    QCOMPARE(o.auto_reload, 1);
    QCOMPARE(o.tool_number_checkup_ignore, 3);
    QCOMPARE(double(o.g23_circle_distance), 0.00001);
    QVERIFY(!log.contains("tool_number_checkup_ignore"));
}

void TstZelCNCGcodeSettings::singleSCode_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<bool>("accepted");
    // A missing item means accepted, so only an explicit "no" among these rows turns the setting
    // off.
    QTest::newRow("missing") << "" << true;
    QTest::newRow("no") << "<text-value name=\"cnc-language-single-s-code-accepted\">no"
                           "</text-value>"
                        << false;
    QTest::newRow("yes") << "<text-value name=\"cnc-language-single-s-code-accepted\">yes"
                            "</text-value>"
                         << true;
}

void TstZelCNCGcodeSettings::singleSCode()
{
    QFETCH(QString, items);
    QFETCH(bool, accepted);
    ReaderCore cnc;
    cnc.loadItems(items);
    // Starting from the opposite of the expected answer makes every row prove a write, including
    // the "missing" one, where the reader has to set true by itself.
    cnc.single_s_code_accepted = !accepted;
    cnc.tabgcodes_init();
    QCOMPARE(cnc.single_s_code_accepted, accepted);
}

void TstZelCNCGcodeSettings::linearUnit_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("stored");
    QTest::newRow("1 is G20") << "1" << 20.0;
    // The value is not truncated, since 0.6 selects G20 just as 1 does.
    QTest::newRow("0.6 is G20") << "0.6" << 20.0;
    QTest::newRow("0 is G21") << "0" << 21.0;
    // 0.1 reaches the effect of 4006, which stores the item's truncated value instead.
    QTest::newRow("2 takes the unit item") << "2" << 20.0;
}

void TstZelCNCGcodeSettings::linearUnit()
{
    QFETCH(QString, value);
    QFETCH(double, stored);
    ReaderCore cnc;
    // The fraction in 20.9 makes truncation visible: the row with "2" expects 20, while rounding
    // would give 21. The other rows do not depend on this item's value, as the row for 0 shows by
    // expecting 21.
    cnc.loadItems("<value name=\"default-linear-unit\">20.9</value>"
                  "<value name=\"cnc-g-codes-interpreter-default-linear-unit\">" +
                  value + "</value>");
    cnc.setVariable(4006, 0);
    cnc.tabgcodes_init();
    QCOMPARE(cnc.getFVariable(4006), stored);
}

void TstZelCNCGcodeSettings::interpreterModes()
{
    ReaderCore cnc;
    // The fractions pin the rounding to the nearest whole number: 0.6 counts as 1 and gives 91,
    // 1.4 becomes 1 and 1.6 becomes 2.
    cnc.loadItems("<value name=\"cnc-g-codes-interpreter-default-distance-mode\">0.6</value>"
                  "<value name=\"cnc-g-codes-interpreter-default-arc-mode\">1.4</value>"
                  "<value name=\"cnc-g-codes-interpreter-default-angular-unit\">1.6</value>");
    // The seed 5 shows that the arc mode in force is overwritten along with the default.
    cnc.current_arc_mode = 5;
    cnc.tabgcodes_init();
    QCOMPARE(cnc.getFVariable(4003), 91.0);
    QCOMPARE(cnc.default_arc_mode, 1);
    QCOMPARE(cnc.current_arc_mode, 1);
    QCOMPARE(cnc.angularUnit, 2);

    ReaderCore empty;
    empty.default_arc_mode = 3;
    empty.angularUnit = 1;
    // 91 is not what an item of 0 would give, so finding it afterwards means the missing item
    // wrote nothing.
    empty.setVariable(4003, 91);
    empty.tabgcodes_init();
    QCOMPARE(empty.getFVariable(4003), 91.0);
    QCOMPARE(empty.default_arc_mode, 3);
    // The arc mode in force follows the default even without the item.
    QCOMPARE(empty.current_arc_mode, 3);
    QCOMPARE(empty.angularUnit, 1);

    // An item that rounds to 0 is a real choice of G90 and replaces the 91 set beforehand, in
    // contrast to the missing item above.
    ReaderCore zero;
    zero.loadItems("<value name=\"cnc-g-codes-interpreter-default-distance-mode\">0.4</value>");
    zero.setVariable(4003, 91);
    zero.tabgcodes_init();
    QCOMPARE(zero.getFVariable(4003), 90.0);
}

void TstZelCNCGcodeSettings::preferenceFlags_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("nonZero"); // servo fault blocks jogging, keyboard, step jogging
    QTest::addColumn<bool>("one");     // reload while reset, clear rotation
    // The value 2 separates the two groups of flags: one group is on for anything but 0, the other
    // only for exactly 1.
    QTest::newRow("2") << "2" << true << false;
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("0.6") << "0.6" << true << true;
    // Rounding comes before the test for zero, so 0.4 turns off even the flags that accept any
    // non-zero value.
    QTest::newRow("0.4") << "0.4" << false << false;
}

void TstZelCNCGcodeSettings::preferenceFlags()
{
    QFETCH(QString, value);
    QFETCH(bool, nonZero);
    QFETCH(bool, one);
    ReaderCore cnc;
    QString items;
    // All five flags get the same text, so one row checks both groups against each other in a
    // single run of the reader.
    for (const char *name :
         {"cnc-controller-servo-fault-block-all-jogging", "cnc-disable-keyboard",
          "cnc-stop-step-jogging-on-release-event", "cnc-controller-reload-while-reset",
          "cnc-controller-clear-rotation-on-refresh"})
        items += QStringLiteral("<value name=\"%1\">%2</value>").arg(name, value);
    cnc.loadItems(items + "<value name=\"cnc-controller-reset-tool-nr-when-power-on\">2.5</value>");
    cnc.tabpreferences_init();
    QCOMPARE(cnc.xml_cfg.servo_fault_block_all_jogging, nonZero);
    QCOMPARE(cnc.xml_cfg.disable_keyboard, nonZero);
    QCOMPARE(cnc.stop_step_jogging_on_release, nonZero);
    QCOMPARE(cnc.xml_cfg.reload_while_reset, one);
    QCOMPARE(cnc.xml_cfg.clear_rotation_on_refresh, one);
    // This setting is a number and not a flag; 2.5 is rounded up to 3.
    QCOMPARE(cnc.xml_cfg.reset_tool_nr_when_power_on, 3);

    // Missing, three of them clear and the others keep what they held.
    ReaderCore empty;
    empty.xml_cfg.servo_fault_block_all_jogging = true;
    empty.xml_cfg.reload_while_reset = true;
    empty.xml_cfg.clear_rotation_on_refresh = true;
    empty.xml_cfg.disable_keyboard = true;
    empty.stop_step_jogging_on_release = true;
    empty.xml_cfg.reset_tool_nr_when_power_on = 4;
    empty.tabpreferences_init();
    QVERIFY(!empty.xml_cfg.servo_fault_block_all_jogging);
    QVERIFY(!empty.xml_cfg.reload_while_reset);
    QVERIFY(!empty.xml_cfg.clear_rotation_on_refresh);
    QVERIFY(empty.xml_cfg.disable_keyboard);
    QVERIFY(empty.stop_step_jogging_on_release);
    QCOMPARE(empty.xml_cfg.reset_tool_nr_when_power_on, 4);
}

void TstZelCNCGcodeSettings::preferenceFolders()
{
    ReaderCore cnc;
    // The old entry must be gone afterwards, which shows that the list is replaced and not
    // appended to.
    cnc.xml_cfg.network_folders = QStringList{"old"};
    cnc.loadItems("<text-value name=\"character-encoding\">cp1250</text-value>"
                  "<text-value name=\"cnc-dnc-folder\" network=\"//a;;//b;\" lib-folder=\"lib\""
                  " network-mirror=\"//m\">jobs</text-value>"
                  "<value name=\"cnc-g04-dwell-interval\">0.25</value>");
    cnc.tabpreferences_init();
    QCOMPARE(cnc.textCodec, QString("cp1250"));
    QCOMPARE(cnc.xml_cfg.dnc_folder, QString("jobs"));
    // Splitting "//a;;//b;" at the semicolons gives four pieces, two of them empty. The empty ones
    // are dropped, so doubled or trailing separators add no folder.
    QCOMPARE(cnc.xml_cfg.network_folders, (QStringList{"//a", "//b"}));
    QCOMPARE(cnc.xml_cfg.lib_folder, QString("lib"));
    QCOMPARE(cnc.xml_cfg.network_mirror, QString("//m"));
    QCOMPARE(double(cnc.xml_cfg.g04_dwell_interval), 0.25);

    ReaderCore empty;
    empty.textCodec = "latin1";
    empty.tabpreferences_init();
    QCOMPARE(empty.textCodec, QString("latin1"));
    // Without items the encoding keeps its seed, while the folder is "dnc" and the dwell interval
    // 0.008. Neither of these two is seeded here, so the checks hold whether the value comes from
    // the reader or was there from the start.
    QCOMPARE(empty.xml_cfg.dnc_folder, QString("dnc"));
    QCOMPARE(double(empty.xml_cfg.g04_dwell_interval), 0.008);
}

void TstZelCNCGcodeSettings::commonCfg_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<bool>("ssd");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("interval");
    // The SSD flag starts false here, so that a missing item shows it kept.
    QTest::newRow("missing") << "" << false << 350 << 200;
    QTest::newRow("ssd yes") << "<value name=\"cnc-controller-common-cfg\" ssd=\"yes\""
                                " autorepeat-delay=\"500\" autorepeat-interval=\"40\">0</value>"
                             << true << 500 << 40;
    // The match for "yes" is case-sensitive, so "Yes" leaves the flag off. "abc" and "1.5" are not
    // whole numbers, and both autorepeat times fall back to 350 and 200.
    QTest::newRow("not numbers")
        << "<value name=\"cnc-controller-common-cfg\" ssd=\"Yes\" autorepeat-delay=\"abc\""
           " autorepeat-interval=\"1.5\">0</value>"
        << false << 350 << 200;
}

void TstZelCNCGcodeSettings::commonCfg()
{
    QFETCH(QString, items);
    QFETCH(bool, ssd);
    QFETCH(int, delay);
    QFETCH(int, interval);
    ReaderCore cnc;
    cnc.loadItems(items);
    cnc.ssdOptimization = false;
    // 1 and 2 are no row's result, so the 350 and 200 of the "missing" row are written by the
    // reader even when there is no item.
    cnc.autorepeat_delay = 1;
    cnc.autorepeat_interval = 2;
    cnc.tabpreferences_init();
    QCOMPARE(cnc.ssdOptimization, ssd);
    QCOMPARE(cnc.autorepeat_delay, delay);
    QCOMPARE(cnc.autorepeat_interval, interval);

    // A present item without the SSD attribute switches the postponed saves off.
    if (items.isEmpty()) {
        // This part runs for the "missing" row alone. The first pass shows that true survives a
        // missing item, which the false seed above could not show; the item loaded afterwards has
        // no ssd attribute and clears the flag.
        cnc.ssdOptimization = true;
        cnc.tabpreferences_init();
        QVERIFY(cnc.ssdOptimization);
        cnc.loadItems("<value name=\"cnc-controller-common-cfg\">0</value>");
        cnc.tabpreferences_init();
        QVERIFY(!cnc.ssdOptimization);
    }
}

void TstZelCNCGcodeSettings::tubeSettings_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("chuck");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("copied");
    // 7 and 8 come from init() and 55 from the test body; a missing item changes none of them.
    QTest::newRow("absent") << "" << 7 << 8 << 55 << false;
    // A present item always writes: each attribute it lacks gets its fallback, here 1, 1 and 100.
    QTest::newRow("no attributes")
        << "<value name=\"cnc-cad3d-cad-settings2\">0</value>" << 1 << 1 << 100 << true;
    QTest::newRow("given") << "<value name=\"cnc-cad3d-cad-settings2\" tube-pipe-orientation="
                              "\"2\" tube-chuck-position=\"0\" tube-type=\"101\">0</value>"
                           << 2 << 0 << 101 << true;
}

void TstZelCNCGcodeSettings::tubeSettings()
{
    QFETCH(QString, items);
    QFETCH(int, orientation);
    QFETCH(int, chuck);
    QFETCH(int, type);
    QFETCH(bool, copied);
    ReaderCore cnc;
    cnc.loadItems(items);
    cnc.tubeTypeCode = 55;
    // 3 and 4 differ from the 7 and 8 in cad3d_settings, so the "absent" row also shows that the
    // globals are not copied when the item is missing.
    cnc.tube_defaults = {{3, 4}};
    cnc.tabpreferences_init();
    QCOMPARE(cad3d_settings.tube_pipe_orientation, orientation);
    QCOMPARE(cad3d_settings.tube_chuck_position, chuck);
    QCOMPARE(int(cnc.tubeTypeCode), type);
    // With the item present, the orientation goes into element 0 and the chuck position into
    // element 1, so the defaults agree with cad3d_settings after the reader has run.
    QCOMPARE(cnc.tube_defaults[0], copied ? orientation : 3);
    QCOMPARE(cnc.tube_defaults[1], copied ? chuck : 4);
}

void TstZelCNCGcodeSettings::pathAxes_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("kind");
    // Each letter sets one bit: x is 1, z is 4 and a is 8, which makes 13.
    QTest::newRow("xza top") << "xza" << "top" << 13 << 1;
    // Letters are matched in lower case only, so "X" sets no bit and the mask becomes 0.
    QTest::newRow("upper case") << "X" << "lift" << 0 << 2;
    // u, v and w are 64, 128 and 256, together 448, and their order in the text does not matter.
    // "Top" with a capital is not "top" and gives kind 0.
    QTest::newRow("uvw other move") << "wvu" << "Top" << 448 << 0;
}

void TstZelCNCGcodeSettings::pathAxes()
{
    QFETCH(QString, letters);
    QFETCH(QString, move);
    QFETCH(int, mask);
    QFETCH(int, kind);
    ReaderCore cnc;
    cnc.loadItems("<text-value name=\"cnc-controller-back-to-path-axes\">" + letters +
                  "</text-value><text-value name=\"cnc-controller-goto-path-axes\" move=\"" +
                  move + "\">" + letters + "</text-value>");
    // All nine bits are set first, so the expected masks also prove that old bits are cleared. The
    // kind 5 is likewise no row's result.
    cnc.setBackToPathAxes(0x1ff);
    cnc.setGotoPath(0x1ff, 5);
    cnc.tabstartstop_init();
    QCOMPARE(cnc.backToPathAxes(), mask);
    QCOMPARE(cnc.gotoPathAxes(), mask);
    QCOMPARE(cnc.gotoPathMove(), kind);
}

void TstZelCNCGcodeSettings::stopTimesAndStart()
{
    ReaderCore cnc;
    // Three of these values are rounded to whole numbers: 0.2 becomes 0 and switches the check
    // off, 1.5 becomes 2 and 0.7 becomes 1. The two stop times keep their fractions.
    cnc.loadItems("<value name=\"cnc-soft-stop-time\">0.3</value>"
                  "<value name=\"cnc-limits-stop-time\">0.02</value>"
                  "<value name=\"cnc-check-soft-limits-4long\">0.2</value>"
                  "<value name=\"cnc-controller-after-stop-handler\">1.5</value>"
                  "<value name=\"cnc-controller-current-as-start\" reset-on-reset=\"yes\">"
                  "0.7</value>");
    cnc.tabstartstop_init();
    QCOMPARE(cnc.soft_stop_time, 0.3);
    QCOMPARE(cnc.limit_switch_stop_time, 0.02);
    QVERIFY(!cnc.check_soft_limits_4long);
    QCOMPARE(cnc.xml_cfg.after_stop_handler, 2);
    QCOMPARE(cnc.current_as_start, 1);
    QVERIFY(cnc.reset_on_reset);
}

// This reader has no fallbacks for the settings checked here: a missing item leaves the seeded
// value, whereas the other two readers reset some of theirs.
void TstZelCNCGcodeSettings::missingStartStopItemsKeepTheSettings()
{
    ReaderCore cnc;
    cnc.soft_stop_time = 0.5;
    cnc.limit_switch_stop_time = 0.05;
    cnc.check_soft_limits_4long = false;
    cnc.xml_cfg.after_stop_handler = 3;
    cnc.current_as_start = 2;
    cnc.reset_on_reset = true;
    // The two masks and the kind differ from each other, so a mix-up between the back-to-path and
    // goto-path settings would show.
    cnc.setBackToPathAxes(5);
    cnc.setGotoPath(6, 2);
    cnc.tabstartstop_init();
    QCOMPARE(cnc.soft_stop_time, 0.5);
    QCOMPARE(cnc.limit_switch_stop_time, 0.05);
    QVERIFY(!cnc.check_soft_limits_4long);
    QCOMPARE(cnc.xml_cfg.after_stop_handler, 3);
    QCOMPARE(cnc.current_as_start, 2);
    QVERIFY(cnc.reset_on_reset);
    QCOMPARE(cnc.backToPathAxes(), 5);
    QCOMPARE(cnc.gotoPathAxes(), 6);
    QCOMPARE(cnc.gotoPathMove(), 2);
}

ZEL_TEST(TstZelCNCGcodeSettings)
#include "tst_zelcnc_gcodesettings.moc"
