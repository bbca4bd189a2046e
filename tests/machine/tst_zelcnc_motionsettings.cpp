/*
 * Runs the three profile readers, tabmotion_init, tabdrivescfg_init and tablimits_init, against
 * small XML profiles and checks what they leave behind. A typical test builds a fresh ReaderCore,
 * gives its fields marker values, passes items to loadItems, runs a reader and then compares
 * fields, G-variables, registry state or the setter calls recorded in calls. The markers go in
 * before the reader runs, because they tell a value that was written from one that was left alone.
 * AccelerationOverrideRatio lives outside the core object, so init() puts it back before each
 * test. Tests with a _data partner repeat for each of its rows.
 */
#include "readerrig.h"

#include <motion/speedlimits.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The motion, drives and limits readers and the setters they call.
class TstZelCNCMotionSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void motionWithoutItemsKeepsConstruction();
    void motorSmooth_data();
    void motorSmooth();
    void arcOverride_data();
    void arcOverride();
    void motionValues();
    void overspeeds();
    void rapidOverspeedFromItsVariable();
    void overspeedSetters();
    void axisMapping_data();
    void axisMapping();
    void extraAxes_data();
    void extraAxes();
    void extraAxisWithoutItem();
    void pulsesPerUnit();
    void pulsesPerUnitOfZero_data();
    void pulsesPerUnitOfZero();
    void unknownAxisCodeStoresNothing();
    void driveOptions();
    void axesConfigInTheDrivesItem();
    void axesConfigurationWritesSpeedsBack();
    void axesConfigurationAbsent();
    void motorMatrix_data();
    void motorMatrix();
    void backlash();
    void drivesKinematicsCodes();
    void limitLettersEndWithW();
    void disabledEndSwitchStaysCleared();
    void endSwitchInputs_data();
    void endSwitchInputs();
    void softLimitSetter();
    void toolLimits();

private:
    // Value that init() restores, and so the one arcOverride() expects when the profile has no
    // "motion-acc-override" item.
    double m_accelerationOverride = 1.0;
};

void TstZelCNCMotionSettings::init()
{
    AccelerationOverrideRatio = m_accelerationOverride;
}

// With an empty profile the reader treats its targets in two ways: the core's own settings fall
// back to fixed defaults, while G-variables, their steps and AccelerationOverrideRatio keep what
// they held.
void TstZelCNCMotionSettings::motionWithoutItemsKeepsConstruction()
{
    ReaderCore cnc;
    // Steps and variables are recorded first and compared with themselves later, so the test does
    // not depend on the numbers that construction gives them.
    const float steps[2] = {cnc.variableStep(7074), cnc.variableStep(7079)};
    const int variables[4] = {7072, 7079, 7530, 5711};
    double before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = cnc.getFVariable(variables[i]);
    cnc.motor_smooth = 3;
    // Differs from the 1.0 set by init(), so a reader that reset the ratio without an item would
    // be noticed.
    AccelerationOverrideRatio = 0.25;
    // A core object that has read no profile keeps arcs at their plane axes' acceleration.
    QCOMPARE(cnc.arcOverrideRatio(), 1.0);
    cnc.arc_override_ratio = 0.25;
    cnc.tabmotion_init();
    QCOMPARE(cnc.motor_smooth, 8);
    QCOMPARE(cnc.cutting_mode_2d, 0);
    QCOMPARE(cnc.xml_cfg.sync_g0_overspeed, 0);
    QCOMPARE(cnc.cv_tolerance, 0.01);
    // The angle is kept in radians: 10 * pi / 180 = 0.1745..., so the default is 10 degrees.
    QCOMPARE(double(cnc.exact_stop_angle), 0.17453292519943295);
    QCOMPARE(cnc.creep_speed_percentage, 100.0);
    QCOMPARE(cnc.creep_speed_time, 0.0);
    QCOMPARE(cnc.step_jog_count, 0);
    // Nothing of the profile read before stays: without the item the ratio is 1.
    QCOMPARE(double(cnc.arc_override_ratio), 1.0);
    QCOMPARE(cnc.tool_sensor_number, 128);
    QCOMPARE(cnc.tool_sensor_inversion, 0);
    QCOMPARE(cnc.arc_recovering_max_length, 0.0f);
    QCOMPARE(cnc.arc_recovering_tolerance, 0.0f);
    QCOMPARE(AccelerationOverrideRatio.load(), 0.25);
    QCOMPARE(cnc.variableStep(7074), steps[0]);
    QCOMPARE(cnc.variableStep(7079), steps[1]);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(cnc.getFVariable(variables[i]), before[i]);
    // Without overspeed items none of the overspeed setters may run; a call with a made-up default
    // would change a running override.
    QVERIFY(cnc.calls.isEmpty());
    // The PLC builder is switched on whatever the profile holds.
    QVERIFY(cnc.plcBuilder());
    QVERIFY(!cnc.registry().variablesChanged());
}

// The text is a list split at semicolons, and its first part that is not empty decides. "x;5"
// gives the default 8 and not 5: a part that does not convert ends the search instead of passing
// it on.
void TstZelCNCMotionSettings::motorSmooth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("smooth");
    QTest::newRow("first entry") << "12;3" << 12;
    QTest::newRow("empty parts skipped") << ";;7;2" << 7;
    QTest::newRow("empty") << "" << 8;
    QTest::newRow("not a number") << "x;5" << 8;
}

void TstZelCNCMotionSettings::motorSmooth()
{
    QFETCH(QString, text);
    ReaderCore cnc;
    // No row expects 1, so a reader that left the field alone would fail in every row.
    cnc.motor_smooth = 1;
    cnc.loadItems("<text-value name=\"cnc-motor-smooth\">" + text + "</text-value>");
    cnc.tabmotion_init();
    QTEST(cnc.motor_smooth, "smooth");
}

// The attribute is a divisor: 4 gives 1 / 4 = 0.25. The ratio has a floor of 0.05, so 25 gives
// 0.05 and not 0.04. Zero and negative numbers give 1, while text that does not convert, or an
// item without the attribute, counts as a divisor of 3.
void TstZelCNCMotionSettings::arcOverride_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<double>("ratio");
    // Null: no "motion-acc-override" item at all.
    QTest::newRow("item absent") << QString() << 1.0;
    QTest::newRow("4") << "arc-override=\"4\"" << 0.25;
    QTest::newRow("1") << "arc-override=\"1\"" << 1.0;
    QTest::newRow("20") << "arc-override=\"20\"" << 0.05;
    QTest::newRow("25") << "arc-override=\"25\"" << 0.05;
    QTest::newRow("0") << "arc-override=\"0\"" << 1.0;
    QTest::newRow("-3") << "arc-override=\"-3\"" << 1.0;
    QTest::newRow("abc") << "arc-override=\"abc\"" << 1.0 / 3.0;
    QTest::newRow("item without arc-override") << "" << 1.0 / 3.0;
}

void TstZelCNCMotionSettings::arcOverride()
{
    QFETCH(QString, attribute);
    QFETCH(double, ratio);
    ReaderCore cnc;
    // What an earlier profile left.
    cnc.arc_override_ratio = 0.5;
    // A null string means no item at all, an empty one an item without the attribute. The two lead
    // to different ratios, 1 and 1 / 3, so isEmpty() would not do here.
    if (!attribute.isNull())
        cnc.loadItems("<value name=\"motion-acc-override\" " + attribute + ">0.7</value>");
    cnc.tabmotion_init();
    QCOMPARE(double(cnc.arc_override_ratio), ratio);
    QCOMPARE(cnc.arcOverrideRatio(), ratio);
    // The item's own value, 0.7, goes to the shared ratio independently of the attribute, even
    // when that is "abc" or missing.
    QCOMPARE(AccelerationOverrideRatio.load(), attribute.isNull() ? m_accelerationOverride : 0.7);
}

// Whole-number settings are rounded with halves going away from zero: 1.5 becomes 2, 2.4 becomes
// 2, 2.5 becomes 3 and -2.5 becomes -3. Settings such as the creep time keep their fraction.
void TstZelCNCMotionSettings::motionValues()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-2d-cutting-mode\">1.5</value>"
                  "<value name=\"cnc-controller-sync-g0-overspeed\">1</value>"
                  "<value name=\"cnc-gvariable-7530\">2.4</value>"
                  "<value name=\"cnc-constant-velocity-tolerance\">0.05</value>"
                  "<value name=\"exact-angle-stop\">90</value>"
                  "<value name=\"motion-creep-speed-percentage\">40</value>"
                  "<value name=\"motion-creep-speed-time\">1.5</value>"
                  "<value name=\"motion-step-jog-count\">2.5</value>"
                  "<value name=\"cnc-tool-length-sensor-inversion\">1</value>"
                  "<value name=\"cnc-tool-length-sensor-number\">-2.5</value>"
                  "<value name=\"cnc-max-length-arc-recovering\" tolerance=\"x\">2.5</value>");
    // The attribute "x" does not convert, and the result must be 0 and not this earlier 9.
    cnc.arc_recovering_tolerance = 9;
    cnc.tabmotion_init();
    QCOMPARE(cnc.cutting_mode_2d, 2);
    QCOMPARE(cnc.xml_cfg.sync_g0_overspeed, 1);
    QCOMPARE(cnc.getFVariable(7530), 2.0);
    QCOMPARE(cnc.cv_tolerance, 0.05);
    QCOMPARE(cnc.getFVariable(5711), 0.05);
    QCOMPARE(double(cnc.exact_stop_angle), M_PI / 2);
    QCOMPARE(cnc.exactStopAngle(), M_PI / 2);
    QCOMPARE(cnc.creep_speed_percentage, 40.0);
    QCOMPARE(cnc.creep_speed_time, 1.5);
    QCOMPARE(cnc.step_jog_count, 3);
    QCOMPARE(cnc.tool_sensor_inversion, 1);
    QCOMPARE(cnc.tool_sensor_number, -3);
    QCOMPARE(cnc.arc_recovering_max_length, 2.5f);
    QCOMPARE(cnc.arc_recovering_tolerance, 0.0f);
    // Changes the loaded item in place and reads again, which shows that the reader takes the
    // item's current attributes on each run.
    cnc.getItem("cnc-max-length-arc-recovering")->setAttribute("tolerance", QString("0.25"));
    cnc.tabmotion_init();
    QCOMPARE(cnc.arc_recovering_tolerance, 0.25f);
}

// Each value is rounded before it reaches its setter: 119.6 gives 120, 50.4 gives 50 and 0.4 gives
// 0. When both rapid items are present, "motion-overspeed-g0" wins and the 150 of
// "cnc-gvariable-7079" is not used.
void TstZelCNCMotionSettings::overspeeds()
{
    ReaderCore cnc;
    const float g0Step = cnc.variableStep(7079);
    cnc.loadItems("<value name=\"motion-overspeed\">119.6</value>"
                  "<value name=\"jog-overspeed\" step=\"5\">50.4</value>"
                  "<value name=\"motion-overspeed-g0\" step=\"abc\">0.4</value>"
                  "<value name=\"cnc-gvariable-7079\">150</value>");
    cnc.tabmotion_init();
    // Comparing the whole list also fixes the order, feed, jog, rapid, and rules out further
    // recorded calls. The rapid setter is handed 0 although G-variable 7079 ends at 1.
    QCOMPARE(cnc.calls, (QStringList{"setMotionOverspeed 120", "setJogOverspeed 50",
                                     "setMotionOverspeedG0 0"}));
    // No board has reported yet: the feed ceiling is the rounded item value.
    QCOMPARE(cnc.getFVariable(7072), 120.0);
    QCOMPARE(cnc.getFVariable(7074), 50.0);
    QCOMPARE(cnc.variableStep(7074), 5.0f);
    // The rapid ceiling has a floor of 1; a step that does not convert is not taken.
    QCOMPARE(cnc.getFVariable(7079), 1.0);
    QCOMPARE(cnc.variableStep(7079), g0Step);
}

// Without "motion-overspeed-g0" the reader falls back to the item of G-variable 7079 for both the
// value and the step.
void TstZelCNCMotionSettings::rapidOverspeedFromItsVariable()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-gvariable-7079\" step=\"2.5\">150</value>");
    // Cleared after loading, so the 150 found below must come from tabmotion_init and not from the
    // load.
    cnc.setVariable(7079, 0);
    cnc.tabmotion_init();
    QCOMPARE(cnc.calls, QStringList{"setMotionOverspeedG0 150"});
    QCOMPARE(cnc.getFVariable(7079), 150.0);
    QCOMPARE(cnc.variableStep(7079), 2.5f);
    QVERIFY(!cnc.getItem("motion-overspeed-g0"));
}

// The setter returns 1 when it refuses and 0 when it stores. The live feed override is G-variable
// 9380, and the profile item is updated along with it.
void TstZelCNCMotionSettings::overspeedSetters()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"motion-overspeed\">100</value>");
    // Markers that no later call passes in, so a write to the wrong variable, or one made too
    // early, shows up.
    cnc.setVariable(7072, 7);
    cnc.setVariable(9380, 3);
    // Before the board reports its firmware nothing is stored.
    QCOMPARE(cnc.setMotionOverspeed(150), 1);
    QCOMPARE(cnc.getFVariable(9380), 3.0);
    QCOMPARE(cnc.getItem("motion-overspeed")->Value, 100.0);
    cnc.boardFirmwareVersion = 17.005;
    QCOMPARE(cnc.setMotionOverspeed(0.2), 0);
    // The variable has a floor of 0.5, but the item keeps the 0.2 that was asked for, so the two
    // can differ after a call.
    QCOMPARE(cnc.getFVariable(9380), 0.5);
    QCOMPARE(cnc.getItem("motion-overspeed")->Value, 0.2);
    cnc.setMotionOverspeed(150);
    QCOMPARE(cnc.getFVariable(9380), 150.0);
    // G-variable 7072 is the profile's value: the setter leaves it.
    QCOMPARE(cnc.getFVariable(7072), 7.0);
    // The rapid override follows the feed override when the two are synchronised.
    cnc.xml_cfg.sync_g0_overspeed = 1;
    // While synchronised the argument 40 is ignored and 7079 takes 150, the feed override set just
    // above.
    cnc.setMotionOverspeedG0(40);
    QCOMPARE(cnc.getFVariable(7079), 150.0);
    cnc.xml_cfg.sync_g0_overspeed = 0;
    cnc.setMotionOverspeedG0(40);
    QCOMPARE(cnc.getFVariable(7079), 40.0);
}

// Without an item all eight entries become their own index. With one, the first six are written
// and an absent attribute gives 0, as c does here; u and v are not read even when present, so
// entries 6 and 7 keep the marker. Names are accepted in upper and lower case.
void TstZelCNCMotionSettings::axisMapping_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QList<int>>("mapping");
    QTest::newRow("no item") << QString() << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("six attributes, 6 and 7 stay")
        << "<value name=\"cnc-controller-axes-mapping\" x=\"X1\" y=\"z1\" z=\"linear\" "
           "a=\"rotational\" b=\"c2\" u=\"a1\" v=\"a1\">0</value>"
        << QList<int>{0, 2, 9, 10, 8, 0, 11, 11};
}

void TstZelCNCMotionSettings::axisMapping()
{
    QFETCH(QString, items);
    QFETCH(QList<int>, mapping);
    ReaderCore cnc;
    // No attribute in the rows stands for 11, so an 11 in the result means the reader did not
    // touch that entry.
    for (auto &code : cnc.axis_mapping)
        code = 11;
    cnc.loadItems(items);
    cnc.tabdrivescfg_init();
    QList<int> codes;
    for (int i = 0; i < 8; ++i)
        codes << cnc.axis_mapping[i];
    QCOMPARE(codes, mapping);
    QCOMPARE(cnc.axisType(3), mapping.at(3));
}

// Pulses must be greater than 0.001 to be taken, otherwise they become 1. Speed and limit input
// keep their earlier value when the text does not convert, and "1.5" is no whole number. Enabling
// needs exactly "yes": "Yes" or a missing attribute disables the axis.
void TstZelCNCMotionSettings::extraAxes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<double>("pulses");
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("minus");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("0.001 is ignored")
        << "pulses-per-unit=\"0.001\" enabled=\"yes\"" << 1.0 << 99.0 << 9 << true;
    QTest::newRow("0.0011 is taken")
        << "pulses-per-unit=\"0.0011\" max-speed=\"600\" hlimit-minus=\"12\"" << 0.0011 << 600.0
        << 12 << false;
    QTest::newRow("not numbers") << "pulses-per-unit=\"many\" max-speed=\"fast\" "
                                    "hlimit-minus=\"1.5\" enabled=\"Yes\""
                                 << 1.0 << 99.0 << 9 << false;
}

void TstZelCNCMotionSettings::extraAxes()
{
    QFETCH(QString, attributes);
    ReaderCore cnc;
    // Markers for both outcomes: pulses 7 and position 55 must be replaced in each row, while
    // speed 99 and minus input 9 stay unless the row brings a valid number.
    cnc.axes_plus[1] = {7, 99, 1, 2, 9, 9, true, 55};
    cnc.loadItems("<value name=\"cnc-controller-axes-plus1-configuration\" backlash=\"0.2\" "
                  "acceleration=\"40\" hlimit-plus=\"3\" " +
                  attributes + ">0</value>");
    cnc.tabdrivescfg_init();
    const axis_plus_cfg_t &plus = cnc.axes_plus[1];
    QTEST(plus.plus_pulses_per_unit, "pulses");
    QTEST(plus.plus_max_speed, "speed");
    QTEST(plus.plus_hlimit_minus, "minus");
    QTEST(plus.plus_enabled, "enabled");
    QCOMPARE(plus.plus_backlash, 0.2);
    QCOMPARE(plus.plus_acceleration, 40.0);
    QCOMPARE(plus.plus_hlimit_plus, 3);
    QCOMPARE(plus.plus_position, 0.0);
}

// A missing item resets the pulses to 1, the position to 0 and the enabled flag, but leaves speed
// and limit input as they were. An axis dropped from the profile is thus switched off, not wiped.
void TstZelCNCMotionSettings::extraAxisWithoutItem()
{
    ReaderCore cnc;
    cnc.axes_plus[0] = {7, 99, 1, 2, 9, 8, true, 55};
    cnc.tabdrivescfg_init();
    const axis_plus_cfg_t &plus = cnc.axes_plus[0];
    QCOMPARE(plus.plus_pulses_per_unit, 1.0);
    QVERIFY(!plus.plus_enabled);
    QCOMPARE(plus.plus_position, 0.0);
    QCOMPARE(plus.plus_max_speed, 99.0);
    QCOMPARE(plus.plus_hlimit_minus, 8);
}

// Sources are tried from the most specific on. Motor 0 takes its pulses item, 800, over its step,
// which would give 1 / 0.5 = 2. Motor 1 has its own step: 1 / 0.005 = 200. Motor 2 uses the common
// linear step and its gear ratio: 1 / 0.01 / 4 = 25.
void TstZelCNCMotionSettings::pulsesPerUnit()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-pulses-per-unit-0\">800</value>"
                  "<value name=\"cnc-dimension-step-0\">0.5</value>"
                  "<value name=\"cnc-dimension-step-1\">0.005</value>"
                  "<value name=\"cnc-dimension-linear-step\">0.01</value>"
                  "<value name=\"cnc-dimension-e-gears-ratio-2\">4</value>"
                  "<value name=\"cnc-dimension-angular-step\">0.01</value>"
                  "<value name=\"cnc-dimension-e-gears-ratio-3\">2</value>"
                  "<value name=\"cnc-controller-axes-mapping\" a=\"a1\" b=\"linear\" "
                  "c=\"x1\">0</value>");
    cnc.tabdrivescfg_init();
    QCOMPARE(double(cnc.axisPulsesPerUnit[0]), 800.0);
    QCOMPARE(double(cnc.axisPulsesPerUnit[1]), 200.0);
    QCOMPARE(double(cnc.axisPulsesPerUnit[2]), 25.0);
    // Motor 3: 1 / 0.01 / 2 = 50, a rotary axis code: times 180 / pi; its G-variable 50.
    QCOMPARE(cnc.getFVariable(5533), 50.0);
    QCOMPARE(double(cnc.axisPulsesPerUnit[3]), 50 * 180 / M_PI);
    // Motors 4 and 5 take the common angular step, by their own axis codes.
    QCOMPARE(double(cnc.axisPulsesPerUnit[4]), 100.0);
    QCOMPARE(double(cnc.axisPulsesPerUnit[5]), 100.0);
    // The G-variables hold the number before the rotary factor, so motor 3 shows 50 here while
    // axisPulsesPerUnit[3] is about 2864.79.
    const double mirrored[6] = {800, 200, 25, 50, 100, 100};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(cnc.getFVariable(5530 + i), mirrored[i]);
}

// Each row makes motor 1 end up with zero or a division by zero. The second column tells the two
// apart: a pulses item of 0 is replaced silently, a zero divisor is logged. In the last row 1 /
// 0.01 = 100 is fine until the gear ratio divides it.
void TstZelCNCMotionSettings::pulsesPerUnitOfZero_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<bool>("logged");
    QTest::newRow("pulses item 0") << "<value name=\"cnc-pulses-per-unit-1\">0</value>" << false;
    QTest::newRow("step 0") << "<value name=\"cnc-dimension-step-1\">0</value>" << true;
    QTest::newRow("common step 0") << "<value name=\"cnc-dimension-linear-step\">0</value>" << true;
    QTest::newRow("gear ratio 0") << "<value name=\"cnc-dimension-linear-step\">0.01</value>"
                                     "<value name=\"cnc-dimension-e-gears-ratio-1\">0</value>"
                                  << true;
}

// A decision of this reader: a division by a setting of 0 gives 1 pulse per unit, as a result
// of 0 does, never an infinite one.
void TstZelCNCMotionSettings::pulsesPerUnitOfZero()
{
    QFETCH(QString, items);
    QFETCH(bool, logged);
    ReaderCore cnc;
    cnc.loadItems(items);
    // Created after the load, next to the call under test, so the message looked for belongs to
    // the reader.
    LogCapture log;
    cnc.tabdrivescfg_init();
    QCOMPARE(double(cnc.axisPulsesPerUnit[1]), 1.0);
    QCOMPARE(cnc.getFVariable(5531), 1.0);
    QCOMPARE(log.contains("pulses per unit of motor 1"), logged);
}

// setDimension looks at the motor's axis code before it stores. With code 11 it logs an error and
// leaves both the pulses and their G-variable unchanged.
void TstZelCNCMotionSettings::unknownAxisCodeStoresNothing()
{
    ReaderCore cnc;
    cnc.axisPulsesPerUnit[6] = 7;
    cnc.setVariable(5536, 7);
    cnc.axis_mapping[6] = 11;
    LogCapture log;
    cnc.setDimension(6, 500);
    QCOMPARE(double(cnc.axisPulsesPerUnit[6]), 7.0);
    QCOMPARE(cnc.getFVariable(5536), 7.0);
    QVERIFY(log.contains("(3)Error:Unknown AxisMapping:"));
    // A motor without any source keeps its pulses per unit and its G-variable.
    cnc.tabdrivescfg_init();
    // This time the code is not the reason: without a mapping item the reader has set entry 6 back
    // to 6. The 7 stays because no item offers a value, and no default of 1 is put in its place.
    QCOMPARE(double(cnc.axisPulsesPerUnit[6]), 7.0);
    QCOMPARE(cnc.getFVariable(5536), 7.0);
}

// Covers three states of one item: absent, valid and unusable. The first load expects -1 as the
// servo output, meaning none was read.
void TstZelCNCMotionSettings::driveOptions()
{
    ReaderCore cnc;
    cnc.tabdrivescfg_init();
    QCOMPARE(cnc.servo_on_output, -1);
    QVERIFY(!cnc.scan_rotational);
    QVERIFY(!cnc.calls.contains("setAxesConfig 0"));
    cnc.loadItems("<value name=\"cnc-drivers-cfg\" servo-on-out=\"5\" vsetup=\"3\" "
                  "scan-rotational=\"yes\">0</value>");
    cnc.tabdrivescfg_init();
    QCOMPARE(cnc.servo_on_output, 5);
    QCOMPARE(cnc.getAxesConfig(), 3);
    QVERIFY(cnc.scan_rotational);
    KXmlItem *drivers = cnc.getItem("cnc-drivers-cfg");
    drivers->setAttribute("servo-on-out", QString("none"));
    drivers->setAttribute("vsetup", QString("abc"));
    drivers->setAttribute("scan-rotational", QString("no"));
    cnc.tabdrivescfg_init();
    // Text that does not convert is handled differently by the two numbers: the servo output keeps
    // its earlier 5, while the axes configuration falls to 0.
    QCOMPARE(cnc.servo_on_output, 5);
    QCOMPARE(cnc.getAxesConfig(), 0);
    QVERIFY(!cnc.scan_rotational);
}

// setAxesConfig keeps the number in "vsetup" of "cnc-drivers-cfg", where the load reads it.
void TstZelCNCMotionSettings::axesConfigInTheDrivesItem()
{
    ReaderCore cnc;
    // Without the item the number is held by the core alone: no item is created and the registry
    // is not marked as changed.
    cnc.setAxesConfig(4);
    QCOMPARE(cnc.getAxesConfig(), 4);
    QVERIFY(!cnc.getItem("cnc-drivers-cfg"));
    QVERIFY(!cnc.registry().variablesChanged());

    cnc.loadItems("<value name=\"cnc-drivers-cfg\" vsetup=\"3\">0</value>");
    cnc.tabdrivescfg_init();
    QCOMPARE(cnc.getAxesConfig(), 3);
    QVERIFY(!cnc.registry().variablesChanged()); // read back as it stands
    cnc.setAxesConfig(7);
    QCOMPARE(cnc.getItem("cnc-drivers-cfg")->attribute("vsetup"), QString("7"));
    QVERIFY(cnc.registry().variablesChanged());
    // Zero is written as the text "0" and not by dropping the attribute, so the next load reads it
    // back as a stored value.
    cnc.setAxesConfig(0);
    cnc.tabdrivescfg_init();
    QCOMPARE(cnc.getAxesConfig(), 0);
    QCOMPARE(cnc.getItem("cnc-drivers-cfg")->attribute("vsetup"), QString("0"));
}

// The item has no speed attributes at first, so the reader takes the speeds from G-variables 7041
// to 7048, writes them into the item and marks the registry as changed.
void TstZelCNCMotionSettings::axesConfigurationWritesSpeedsBack()
{
    ReaderCore cnc;
    cnc.loadItems("<text-value name=\"cnc-controller-axes-configuration\">xz</text-value>");
    // A quarter is exact in binary, so the comparisons hold even if the speed is stored with less
    // precision than a double. Each axis gets its own number, which would reveal swapped indices.
    for (int j = 0; j < 8; ++j)
        cnc.setVariable(7041 + j, 1000 + j + 0.25);
    cnc.tabdrivescfg_init();
    // Each letter sets the bit of its index: x is bit 0 and z is bit 2, 1 + 4 = 5. Speeds are
    // still filled in for all eight axes, not just for these two.
    QCOMPARE(cnc.axes_configuration_mask, 5);
    QCOMPARE(cnc.configuredAxes() & 0xff, 5);
    const KXmlItem *item = cnc.getItem("cnc-controller-axes-configuration");
    // Here index 7 is v, whereas the limit items use w for it; the two letter tables must not be
    // merged.
    const QString letters = "xyzabcuv";
    for (int j = 0; j < 8; ++j) {
        QCOMPARE(double(cnc.axis_max_speed[j]), 1000 + j + 0.25);
        QCOMPARE(item->attribute(QString("max-speed-") + letters.at(j)),
                 QString("%1.250000").arg(1000 + j));
    }
    QVERIFY(item->attribute("max-speed-w").isEmpty());
    QVERIFY(cnc.registry().variablesChanged());

    // Read again, the written speeds are numbers: nothing is rewritten.
    cnc.registry().setVariablesChanged(false);
    // A different value in the variable shows which source wins on the second read: the speed
    // stays 1000.25, taken from the attribute.
    cnc.setVariable(7041, 5);
    cnc.tabdrivescfg_init();
    QCOMPARE(double(cnc.axis_max_speed[0]), 1000.25);
    QCOMPARE(cnc.axisMaxSpeed(0), 1000.25);
    QVERIFY(!cnc.registry().variablesChanged());
}

// Without the item all eight axes count as configured, mask 255, whatever the mask was before.
// Speeds still come from the G-variables, but there is nothing to write them to, so the registry
// stays unmarked.
void TstZelCNCMotionSettings::axesConfigurationAbsent()
{
    ReaderCore cnc;
    for (int j = 0; j < 8; ++j)
        cnc.setVariable(7041 + j, 10 * j);
    cnc.axes_configuration_mask = 3;
    cnc.tabdrivescfg_init();
    QCOMPARE(cnc.axes_configuration_mask, 255);
    for (int j = 0; j < 8; ++j)
        QCOMPARE(double(cnc.axis_max_speed[j]), 10.0 * j);
    QVERIFY(!cnc.registry().variablesChanged());
}

// A letter gives its base code, "X-Y" gives 12 and "X+Y" 13. A dash at the end adds 16: "Y-" is 1
// + 16 = 17 and "X+Y-" is 13 + 16 = 29. The dash inside "X-Y" does not count as one, and the digit
// in "Z2" is ignored. Lower case and unknown text give 0, the same code as "X", so the result
// cannot report an error.
void TstZelCNCMotionSettings::motorMatrix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("X-Y") << "X-Y" << 12;
    QTest::newRow("X+Y") << "X+Y" << 13;
    QTest::newRow("Y-") << "Y-" << 17;
    QTest::newRow("X+Y-") << "X+Y-" << 29;
    QTest::newRow("X") << "X" << 0;
    QTest::newRow("Z2") << "Z2" << 2;
    QTest::newRow("W") << "W" << 8;
    QTest::newRow("H") << "H" << 9;
    QTest::newRow("F") << "F" << 10;
    QTest::newRow("E-") << "E-" << 27;
    QTest::newRow("lower case") << "y" << 0;
    QTest::newRow("unknown") << "Q" << 0;
    QTest::newRow("a dash only") << "-" << 16;
}

// Checks the same text at three levels: the conversion itself, parseMotorMatrix, and the drives
// reader, which has to include the matrix.
void TstZelCNCMotionSettings::motorMatrix()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(ZelCNC::motorMatrixCode(text), code);
    ReaderCore cnc;
    cnc.motor_matrix[2] = 15;
    cnc.loadItems("<text-value name=\"cnc-matrix-motor-5\">" + text + "</text-value>");
    cnc.parseMotorMatrix();
    QCOMPARE(int(cnc.motor_matrix[5]), code);
    // Entries without an item stay.
    QCOMPARE(int(cnc.motor_matrix[2]), 15);
    QCOMPARE(int(cnc.motor_matrix[6]), 6);
    // No row expects 1, so the code found afterwards must have been written by tabdrivescfg_init.
    cnc.motor_matrix[5] = 1;
    cnc.tabdrivescfg_init();
    QCOMPARE(int(cnc.motor_matrix[5]), code);
}

// Negative, unreadable and absent attributes all give 0, so no backlash is left over from an
// earlier profile. Removing the whole item clears the table in the same way.
void TstZelCNCMotionSettings::backlash()
{
    ReaderCore cnc;
    cnc.backlash.fill(3);
    cnc.loadItems("<value name=\"cnc-back-lash-compensation\" a0=\"0.1\" a1=\"-1\" a2=\"x\" "
                  "a7=\"0.7\" a8=\"5\">0</value>");
    cnc.tabdrivescfg_init();
    QCOMPARE(cnc.backlash[0], 0.1);
    QCOMPARE(cnc.backlash[1], 0.0);
    QCOMPARE(cnc.backlash[2], 0.0);
    QCOMPARE(cnc.backlash[3], 0.0);
    QCOMPARE(cnc.backlash[7], 0.7);
    cnc.removeItem("cnc-back-lash-compensation");
    cnc.backlash.fill(3);
    cnc.tabdrivescfg_init();
    for (double b : cnc.backlash)
        QCOMPARE(b, 0.0);
}

// Items may name an axis by letter or by number: c reaches index 5, and 3 and 7 reach their own.
// Both "3" and "a" stand for index 3, which ends as 2, from 1.5 rounded, and not as 9. Entry 6 has
// no item and keeps its 4.
void TstZelCNCMotionSettings::drivesKinematicsCodes()
{
    ReaderCore cnc;
    cnc.axis_kinematics[6] = 4;
    cnc.loadItems("<value name=\"cnc-kinematics-c\">2</value>"
                  "<value name=\"cnc-kinematics-3\">1.5</value>"
                  "<value name=\"cnc-kinematics-a\">9</value>"
                  "<value name=\"cnc-kinematics-7\">3</value>");
    cnc.tabdrivescfg_init();
    QCOMPARE(int(cnc.axis_kinematics[3]), 2);
    QCOMPARE(int(cnc.axis_kinematics[4]), 0);
    QCOMPARE(int(cnc.axis_kinematics[5]), 2);
    QCOMPARE(int(cnc.axis_kinematics[6]), 4);
    QCOMPARE(int(cnc.axis_kinematics[7]), 3);
}

// Index 7 of the limit items is w; no item of v is read.
void TstZelCNCMotionSettings::limitLettersEndWithW()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"sensor-end-w-pos\" number=\"12\" inversion=\"yes\">0</value>"
                  "<value name=\"sensor-end-w-neg\" number=\"13\">0</value>"
                  "<value name=\"sensor-end-v-pos\" number=\"20\">0</value>"
                  "<value name=\"working-area-min-w\">-5</value>"
                  "<value name=\"working-area-max-v\">900</value>"
                  "<value name=\"working-area-max-x\">1200</value>");
    cnc.tablimits_init();
    // The first index is the side, 1 for positive and 0 for negative, and each axis has one bit.
    // Exactly bit 7 is set, so the v item with input 20 was not taken as an end switch.
    QCOMPARE(cnc.hard_limit_enabled[1], 1 << 7);
    QCOMPARE(cnc.hard_limit_enabled[0], 1 << 7);
    QCOMPARE(cnc.hard_limit_sensor[1][7], 12);
    QCOMPARE(cnc.hard_limit_inverted[1][7], 1);
    QCOMPARE(cnc.hard_limit_sensor[0][7], 13);
    QCOMPARE(cnc.hard_limit_inverted[0][7], 0);
    // The w item stands before the x item in the profile, yet x is set first: the reader follows
    // its own order and not that of the items.
    QCOMPARE(cnc.calls, (QStringList{"setSoftLimit 1 0 1200", "setSoftLimit 0 7 -5"}));
    // Minimum limits are at 5421 plus the axis index and maximum limits at 5431 plus the index:
    // 5421 + 7 = 5428 for w, 5431 + 0 for x.
    QCOMPARE(cnc.getFVariable(5428), -5.0);
    QCOMPARE(cnc.getFVariable(5431), 1200.0);
    // Read as an item while loading, "working-area-max-v" names v of the axis letters, the
    // limit table's index 7, as its maximum (bit 7 + 16).
    QCOMPARE(cnc.softLimitFlags(), (1 << 7) | (1 << 16) | (1 << 23));
    QVERIFY(!cnc.registry().variablesChanged());
}

// Bits and inputs are rebuilt on each read. Of the earlier 0xff just bit 1, for y, remains, and
// the disabled x gets -1 instead of its old input 40. Disabling needs exactly "no"; "No" leaves
// the switch enabled.
void TstZelCNCMotionSettings::disabledEndSwitchStaysCleared()
{
    ReaderCore cnc;
    cnc.hard_limit_enabled[1] = 0xff;
    cnc.hard_limit_sensor[1][0] = 40;
    cnc.loadItems("<value name=\"sensor-end-x-pos\" number=\"12\" enabled=\"no\">0</value>"
                  "<value name=\"sensor-end-y-pos\" number=\"14\" enabled=\"No\">0</value>");
    cnc.tablimits_init();
    QCOMPARE(cnc.hard_limit_enabled[1], 2);
    QCOMPARE(cnc.hard_limit_sensor[1][0], -1);
    QCOMPARE(cnc.hard_limit_sensor[1][1], 14);
}

// The input number is cut to 8 bits: 300 - 256 = 44. Unreadable or missing numbers give input 0,
// and the switch is enabled all the same.
void TstZelCNCMotionSettings::endSwitchInputs_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("input");
    QTest::newRow("decimal") << "33" << 33;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("absent") << QString() << 0;
    QTest::newRow("8 bits") << "300" << 44;
}

void TstZelCNCMotionSettings::endSwitchInputs()
{
    QFETCH(QString, number);
    QFETCH(int, input);
    ReaderCore cnc;
    // The null row leaves the attribute out entirely, which is a different case from an attribute
    // with unreadable text.
    const QString attribute = number.isNull() ? QString() : " number=\"" + number + "\"";
    cnc.loadItems("<value name=\"sensor-end-c-neg\"" + attribute + ">0</value>");
    cnc.tablimits_init();
    QCOMPARE(cnc.hard_limit_enabled[0], 1 << 5);
    QCOMPARE(cnc.hard_limit_sensor[0][5], input);
}

// The arguments are side, axis and value. Sides are 0 and 1 and axes run from 0 to 7; either one
// out of range is logged and changes no flag.
void TstZelCNCMotionSettings::softLimitSetter()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"working-area-max-w\">10</value>");
    LogCapture log;
    cnc.setSoftLimit(2, 0, 5);
    cnc.setSoftLimit(0, 8, 5);
    QCOMPARE(log.count("setWorkingCube(): illegal range/axis:"), 2);
    // Also shows that loading "working-area-max-w" sets no flag by itself, unlike the v item in
    // limitLettersEndWithW.
    QCOMPARE(cnc.softLimitFlags(), 0);
    cnc.setSoftLimit(1, 7, 25);
    // Maximum flags start at bit 16, so axis 7 gives bit 16 + 7 = 23. Its variable is 5431 + 7 =
    // 5438, and the existing item follows with the new value.
    QCOMPARE(cnc.softLimitFlags(), 1 << 23);
    QCOMPARE(cnc.getFVariable(5438), 25.0);
    QCOMPARE(cnc.getItem("working-area-max-w")->Value, 25.0);
    QVERIFY(cnc.registry().variablesChanged());
    // No item is made for a side the profile does not hold.
    cnc.setSoftLimit(0, 1, -3);
    QCOMPARE(cnc.getFVariable(5422), -3.0);
    QVERIFY(!cnc.getItem("working-area-min-y"));
}

// An entry counts when its numbers all convert. Item 6 fails on axis "z" and item 7 has no limit,
// so both are skipped without stopping the read. Item 127 is still read and 128 is not, which
// leaves tools 3 and 9 in item order.
void TstZelCNCMotionSettings::toolLimits()
{
    ReaderCore cnc;
    // An entry of an earlier profile; the reader must empty the list before filling it, or the
    // size would be 3.
    cnc.tool_limits.append({1, 1, 1, 1.0});
    cnc.loadItems("<value name=\"cnc-tools-limits-5\" tool=\"3\" axis=\"2\" max=\"1\" "
                  "limit=\"-12.5\">0</value>"
                  "<value name=\"cnc-tools-limits-6\" tool=\"4\" axis=\"z\" max=\"0\" "
                  "limit=\"1\">0</value>"
                  "<value name=\"cnc-tools-limits-7\" tool=\"4\" axis=\"1\" max=\"0\">0</value>"
                  "<value name=\"cnc-tools-limits-127\" tool=\"9\" axis=\"0\" max=\"0\" "
                  "limit=\"7\">0</value>"
                  "<value name=\"cnc-tools-limits-128\" tool=\"8\" axis=\"0\" max=\"0\" "
                  "limit=\"7\">0</value>");
    cnc.tablimits_init();
    QCOMPARE(cnc.tool_limits.size(), 2);
    QCOMPARE(cnc.tool_limits.at(0).limit_tool, 3);
    QCOMPARE(cnc.tool_limits.at(0).limit_axis, 2);
    QCOMPARE(cnc.tool_limits.at(0).limit_max, 1);
    QCOMPARE(cnc.tool_limits.at(0).limit_value, -12.5);
    QCOMPARE(cnc.tool_limits.at(1).limit_tool, 9);
}

// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header; without it the class's meta-object code would be missing at link time.
ZEL_TEST(TstZelCNCMotionSettings)
#include "tst_zelcnc_motionsettings.moc"
