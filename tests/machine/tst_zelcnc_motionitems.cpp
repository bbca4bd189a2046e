/*
 * Feeds profile item names and values to a ZelCNC through readCfgValue and checks the variables,
 * fields, log lines and calls that follow. A subclass of the core records calls; some overrides
 * pass on to the base after recording and some stop there, which decides whether a test can also
 * check stored values. Table-driven tests take their rows from the slot of the same name ending in
 * _data, which Qt Test runs first. Every test builds its own core, so no core state passes between
 * tests, but inside a test the order of items matters because later checks build on earlier
 * values.
 */
#include <support/corethreads.h>

#include <machine/zelcnc.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <climits>
#include <cmath>

// The numeric items of motion, limits, positions, the interpreter, tools, spindle, sensors and
// the knife, applied through readCfgValue; the calls into the job and motion control recorded.
class TstZelCNCMotionItems : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these through the meta-object, so a test has to stay a private slot to be run.
    // A slot ending in _data is not a test itself; it only fills its partner's table.
    void linearSpeedResendsPlcEvents();
    void linearUnknownRestIsRefused();
    void accelerationAxes_data();
    void accelerationAxes();
    void setAccelerationFillsEmergencyDeceleration();
    void jogAndRapidAccelerations_data();
    void jogAndRapidAccelerations();
    void constantVelocityToleranceFloor();
    void axisScaling_data();
    void axisScaling();
    void angles();

    void jobStartedTimeout_data();
    void jobStartedTimeout();
    void softLimitControl();
    void softLimitSides();
    void currentState();
    void programStartPosition();
    void linearUnit_data();
    void linearUnit();
    void interpreterDefaults();
    void workCoordinatesWaitForConfiguration();
    void homePositions();

    void toolDiameters_data();
    void toolDiameters();
    void toolLengthNames_data();
    void toolLengthNames();
    void currentToolLengthReloads();
    void spindleSpeeds();
    void toolLengthSensorPosition_data();
    void toolLengthSensorPosition();
    void knife();
    void holderPositions_data();
    void holderPositions();
};

namespace
{

// Records each intercepted call with its arguments as they arrive, before the base can refuse
// them. An illegal axis therefore still appears in the lists, and an empty list proves that the
// item made no call at all.
class MotionItemsCore : public ZelCNC
{
public:
    // stopCoreThreads runs here while the lists still exist and virtual calls still reach the
    // overrides. In the base destructor neither would hold any more.
    ~MotionItemsCore() override { stopCoreThreads(*this); }
    // Axes only, in call order; the values go to the base and are read back through
    // accelerationEntry.
    QList<int> accelerationAxes;
    QList<QPair<int, double>> dimensions;
    // One entry per call as side, axis, value. Side 0 is the min item and side 1 the max item.
    QList<QList<double>> softLimits;
    QList<double> spindleSpeeds;
    int toolCorrections = 0;
    QList<int> reloadedTools;

    void setAcceleration(int axis, double value) override
    {
        accelerationAxes.append(axis);
        ZelCNC::setAcceleration(axis, value);
    }
    // Not passed on, so the base keeps its scaling and tests can only check the arguments.
    void setDimension(int motor, double pulses) override
    {
        dimensions.append(qMakePair(motor, pulses));
    }
    // The casts are required: a braced list of double rejects an unsigned char variable as a
    // narrowing conversion.
    void setSoftLimit(unsigned char side, unsigned char axis, double value) override
    {
        softLimits.append({double(side), double(axis), value});
        ZelCNC::setSoftLimit(side, axis, value);
    }
    void updateSpindle(double speed) override { spindleSpeeds.append(speed); }
    void updateToolCorrection() override { ++toolCorrections; }
    void reloadToolLength(int tool) override { reloadedTools.append(tool); }

    // Returns what readCfgValue returns, which tells whether the name was accepted, not whether a
    // value was stored: several tests get true with nothing written. The item dies with the call,
    // so tests that inspect attributes afterwards build their own KXmlItem.
    bool apply(const QString &name, double value, const QStringList &attributes = {})
    {
        KXmlItem item;
        setItemAttributes(item, QStringList{QStringLiteral("name=") + name} + attributes);
        return readCfgValue(&item, value);
    }
};

} // namespace

// 6.103: speeds, accelerations, scaling, tolerances.

void TstZelCNCMotionItems::linearSpeedResendsPlcEvents()
{
    MotionItemsCore cnc;
    // Read beforehand, so the check for untouched variables does not depend on what a new core
    // holds there.
    const double feedBase = cnc.getFVariable(7030);
    const double feedZ = cnc.getFVariable(7033);
    LogCapture log;
    QVERIFY(cnc.apply(QStringLiteral("motion-linear-speed-xy"), 1500));
    // The rest "-xy" names X and Y of the feed group's three linear axes.
    QCOMPARE(cnc.getFVariable(7031), 1500.0);
    // Each axis has its own variable after the base 7030: x is 7031, y 7032, z 7033.
    QCOMPARE(cnc.getFVariable(7032), 1500.0);
    QCOMPARE(cnc.getFVariable(7033), feedZ);
    QCOMPARE(cnc.getFVariable(7030), feedBase);
    QVERIFY(log.contains(QStringLiteral("(2)##########UPDATE: motion-feed-speed \"-xy\" 1500")));
    QVERIFY(log.contains(
        QStringLiteral("(7)##########UPDATE: motion-feed-speed SET_PLC_PROFILE")));

    // The feed family of eight axes with an empty rest writes the base and every axis.
    QVERIFY(cnc.apply(QStringLiteral("motion-feedspeed"), 900));
    // 7038 is the base 7030 plus 8, the last of the eight axes.
    QCOMPARE(cnc.getFVariable(7030), 900.0);
    QCOMPARE(cnc.getFVariable(7038), 900.0);
    // Axis z again sits at offset 3, here in the marking speeds: 7063 against 7033 for the feed.
    QVERIFY(cnc.apply(QStringLiteral("motion-linear-marking-speed-z"), 40));
    QCOMPARE(cnc.getFVariable(7063), 40.0);
}

void TstZelCNCMotionItems::linearUnknownRestIsRefused()
{
    MotionItemsCore cnc;
    LogCapture log;
    QVERIFY(!cnc.apply(QStringLiteral("motion-linear-colour"), 1));
    QVERIFY(log.contains(QStringLiteral("Error: Unknown Item: \"motion-linear-colour\"")));
    // The rest "-any" stands for the three linear axes: indices 0 to 2 take 70 and index 3 stays
    // 0.
    QVERIFY(cnc.apply(QStringLiteral("motion-linear-emergency-deceleration-any"), 70));
    QCOMPARE(cnc.emergency_deceleration[0], 70.0);
    QCOMPARE(cnc.emergency_deceleration[2], 70.0);
    QCOMPARE(cnc.emergency_deceleration[3], 0.0);
}

// The axes column is the exact sequence of expected setAcceleration calls. An empty line column
// means that the log is not checked.
void TstZelCNCMotionItems::accelerationAxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("axes");
    QTest::addColumn<QString>("line");
    QTest::newRow("linear, exact") << "motion-linear-acceleration" << QList<int>{0, 1, 2} << "";
    // The linear form takes no axis suffix. The item still counts as accepted, but it logs the
    // error and sets nothing.
    QTest::newRow("linear with a suffix")
        << "motion-linear-acceleration-x" << QList<int>{}
        << "Error: Wrong format for Acceleration: \"motion-linear-acceleration-x\"";
    QTest::newRow("all eight") << "motion-acceleration" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << "";
    QTest::newRow("xy") << "motion-acceleration-xy" << QList<int>{0, 1} << "";
    QTest::newRow("xyz") << "motion-acceleration-xyz" << QList<int>{0, 1, 2} << "";
    // Both z and 2 name axis 2, yet the expected list holds it once: naming an axis twice must not
    // call the setter twice.
    QTest::newRow("letter and digit of one axis")
        << "motion-acceleration-z2" << QList<int>{2} << "";
    QTest::newRow("a and b") << "motion-acceleration-ab" << QList<int>{3, 4} << "";
    // The axes run from 0 to 7, so w and 8 both fall past the end and are skipped without refusing
    // the item.
    QTest::newRow("w and 8 select nothing") << "motion-acceleration-w8" << QList<int>{} << "";
    QTest::newRow("upper case selects nothing") << "motion-acceleration-X" << QList<int>{} << "";
    QTest::newRow("angular") << "motion-angular-acceleration" << QList<int>{3, 4, 5, 6, 7} << "";
}

void TstZelCNCMotionItems::accelerationAxes()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, axes);
    QFETCH(QString, line);
    MotionItemsCore cnc;
    LogCapture log;
    QVERIFY(cnc.apply(name, 500));
    // Comparing whole lists also catches a wrong order, a repeated axis or an extra one.
    QCOMPARE(cnc.accelerationAxes, axes);
    for (int axis : axes)
        QCOMPARE(cnc.accelerationEntry(axis), 500.0);
    if (!line.isEmpty())
        QVERIFY2(log.contains(line), qPrintable(log.lines().join('|')));
}

// A first acceleration also serves as the emergency deceleration when none is set: axis 0 goes to
// 300, while the 42 given to axis 1 beforehand survives. Axis 2, never touched, must not report as
// set.
void TstZelCNCMotionItems::setAccelerationFillsEmergencyDeceleration()
{
    ZelCNC cnc;
    cnc.emergency_deceleration[1] = 42;
    cnc.setAcceleration(0, 300);
    cnc.setAcceleration(1, 300);
    QCOMPARE(cnc.accelerationEntry(0), 300.0);
    QVERIFY(cnc.accelerationSet(0));
    QCOMPARE(cnc.emergency_deceleration[0], 300.0);
    QCOMPARE(cnc.emergency_deceleration[1], 42.0);
    QVERIFY(!cnc.accelerationSet(2));
}

// Jog and rapid values share the acceleration table with the motion axes. Jog starts at index 9
// and rapid at 18, so z (axis 2) is 9 + 2 = 11 for jog and 18 + 2 = 20 for rapid.
void TstZelCNCMotionItems::jogAndRapidAccelerations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("indices");
    QTest::newRow("jog, eight axes")
        << "jog-acceleration" << QList<int>{9, 10, 11, 12, 13, 14, 15, 16};
    QTest::newRow("jog xy") << "jog-acceleration-xy" << QList<int>{9, 10};
    QTest::newRow("jog xyz") << "jog-acceleration-xyz" << QList<int>{9, 10, 11};
    QTest::newRow("jog z") << "jog-acceleration-z" << QList<int>{11};
    // Unlike motion-acceleration, the jog item does not take the letter a; it is accepted and
    // changes nothing.
    QTest::newRow("jog other suffix") << "jog-acceleration-a" << QList<int>{};
    QTest::newRow("rapid, eight axes")
        << "rapid-acceleration" << QList<int>{18, 19, 20, 21, 22, 23, 24, 25};
    QTest::newRow("rapid z") << "rapid-acceleration-z" << QList<int>{20};
}

void TstZelCNCMotionItems::jogAndRapidAccelerations()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, indices);
    MotionItemsCore cnc;
    QVERIFY(cnc.apply(name, 250));
    // All indices from 0 to 26 are checked, so a write that spills into a neighbouring block fails
    // too.
    for (int i = 0; i < 27; ++i)
        QCOMPARE(cnc.accelerationEntry(i), indices.contains(i) ? 250.0 : 0.0);
    // These items must not go through setAcceleration, which would also fill the emergency
    // deceleration.
    QVERIFY(cnc.accelerationAxes.isEmpty());
}

// A tolerance of 0 is raised to 0.001, and the field, variable 5711 and the getter must agree on
// the raised value. 0.05 lies above the floor and is kept.
void TstZelCNCMotionItems::constantVelocityToleranceFloor()
{
    ZelCNC cnc;
    KXmlItem item;
    setItemAttributes(item, {QStringLiteral("name=cnc-constant-velocity-tolerance")});
    QVERIFY(cnc.readCfgValue(&item, 0));
    QCOMPARE(cnc.cv_tolerance, 0.001);
    QCOMPARE(cnc.getFVariable(5711), 0.001);
    QCOMPARE(cnc.constantVelocityTolerance(), 0.001);
    QVERIFY(cnc.readCfgValue(&item, 0.05));
    QCOMPARE(cnc.constantVelocityTolerance(), 0.05);
}

// A step is the inverse of pulses per unit: 0.5 gives 1 / 0.5 = 2. A step of 0 has no inverse and
// counts as 1. Motor -1 marks rows where setDimension must not be called.
void TstZelCNCMotionItems::axisScaling_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("motor");
    QTest::addColumn<double>("pulses");
    QTest::newRow("step 0 counts as 1") << "cnc-dimension-step-2" << 0.0 << 2 << 1.0;
    QTest::newRow("step 0.5") << "cnc-dimension-step-2" << 0.5 << 2 << 2.0;
    QTest::newRow("pulses") << "cnc-pulses-per-unit-0" << 400.0 << 0 << 400.0;
    // The axis number is read with its prefix, so 0x3 is axis 3.
    QTest::newRow("pulses, hexadecimal axis") << "cnc-pulses-per-unit-0x3" << 80.0 << 3 << 80.0;
    QTest::newRow("pulses, axis 8") << "cnc-pulses-per-unit-8" << 80.0 << -1 << 0.0;
    QTest::newRow("step, no number") << "cnc-dimension-step-x" << 0.5 << -1 << 0.0;
}

void TstZelCNCMotionItems::axisScaling()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(int, motor);
    QFETCH(double, pulses);
    MotionItemsCore cnc;
    // True even for axis 8 or a missing number: a bad axis drops the value, not the item.
    QVERIFY(cnc.apply(name, value));
    if (motor < 0) {
        QVERIFY(cnc.dimensions.isEmpty());
    } else {
        QCOMPARE(cnc.dimensions.size(), 1);
        QCOMPARE(cnc.dimensions.first().first, motor);
        QCOMPARE(cnc.dimensions.first().second, pulses);
    }
}

void TstZelCNCMotionItems::angles()
{
    MotionItemsCore cnc;
    QVERIFY(cnc.apply(QStringLiteral("tool-radius-corner-round-angle"), 90));
    // 90 degrees becomes 3 * pi / 2 here, not pi / 2, so this limit is not a plain conversion to
    // radians as the exact stop angle below is.
    QCOMPARE(cnc.trcCornerRoundLimit(), 3 * M_PI / 2);
    QVERIFY(cnc.apply(QStringLiteral("exact-angle-stop"), 45));
    QCOMPARE(cnc.exactStopAngle(), M_PI / 4);
    // Negative lengths lose their sign and are not clamped to 0: -3 gives 3, and -2 below gives 2.
    QVERIFY(cnc.apply(QStringLiteral("cnc-max-length-arc-recovering"), -3));
    QCOMPARE(cnc.maxLengthArcRecovering(), 3.0f);
    QVERIFY(cnc.apply(QStringLiteral("cnc-max-length-nurbs-interpolation"), -2));
    QCOMPARE(cnc.nurbs_max_length, 2.0f);
}

// 6.104: limits, positions, transform, interpreter.

void TstZelCNCMotionItems::jobStartedTimeout_data()
{
    // 5 is a case of its own: the minimum of 15 alone would turn it into 15, not 30. 14.6 ends at
    // 15 by rounding and by the minimum alike.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("timeout");
    QTest::newRow("5 means 30") << 5.0 << 30;
    QTest::newRow("10 is raised to 15") << 10.0 << 15;
    QTest::newRow("14.6 rounds to 15") << 14.6 << 15;
    QTest::newRow("20 stays") << 20.0 << 20;
}

void TstZelCNCMotionItems::jobStartedTimeout()
{
    QFETCH(double, value);
    QFETCH(int, timeout);
    MotionItemsCore cnc;
    QVERIFY(cnc.apply(QStringLiteral("cnc-job-started-timeout"), value));
    QCOMPARE(cnc.job_started_timeout, timeout);
}

void TstZelCNCMotionItems::softLimitControl()
{
    MotionItemsCore cnc;
    // Seeded with 9 so that the 0 read back proves a write.
    cnc.setVariable(6083, 9);
    QVERIFY(cnc.apply(QStringLiteral("soft-limit-control"), 0));
    QVERIFY(!cnc.softLimitsTimer()->isActive());
    QCOMPARE(cnc.getFVariable(6083), 0.0);

    // A second name for the same setting. A value other than 0 starts the timer at 3000 ms and is
    // also kept as the mask.
    QVERIFY(cnc.apply(QStringLiteral("working-area-control"), 7));
    QVERIFY(cnc.softLimitsTimer()->isActive());
    QCOMPARE(cnc.softLimitsTimer()->interval(), 3000);
    QCOMPARE(cnc.soft_limit_control, 7);
    QCOMPARE(cnc.softLimitControlMask(), 7);
    QCOMPARE(cnc.getFVariable(6083), 7.0);
}

void TstZelCNCMotionItems::softLimitSides()
{
    MotionItemsCore cnc;
    QVERIFY(cnc.apply(QStringLiteral("working-area-max-z"), 120));
    // max is side 1 and z is axis 2. The value lands in 5433, and the mask gains bit 18, which is
    // 16 + 2.
    QCOMPARE(cnc.softLimits, (QList<QList<double>>{{1, 2, 120}}));
    QCOMPARE(cnc.getFVariable(5433), 120.0);
    QCOMPARE(cnc.softLimitMask(), 1 << 18);
    // Setting a limit leaves the timer at 1000 ms, against the 3000 ms of the control item.
    QCOMPARE(cnc.softLimitsTimer()->interval(), 1000);

    // w is axis 8 of the item's letters, which the setter refuses.
    cnc.softLimits.clear();
    LogCapture log;
    QVERIFY(cnc.apply(QStringLiteral("soft-limit-min-w"), -5));
    QCOMPARE(cnc.softLimits, (QList<QList<double>>{{0, 8, -5}}));
    QVERIFY(log.contains(QStringLiteral("setWorkingCube(): illegal range/axis:")));
    // The refused axis was recorded before the base saw it, but it must leave the mask as it was.
    QCOMPARE(cnc.softLimitMask(), 1 << 18);

    // The digit 3 names axis 3 and is passed on. The letter q names no axis, so only one call may
    // be recorded for the two items.
    cnc.softLimits.clear();
    QVERIFY(cnc.apply(QStringLiteral("soft-limit-min-3"), -1));
    QVERIFY(cnc.apply(QStringLiteral("soft-limit-min-q"), -1));
    QCOMPARE(cnc.softLimits, (QList<QList<double>>{{0, 3, -1}}));
}

void TstZelCNCMotionItems::currentState()
{
    MotionItemsCore cnc;
    // "abc" is not a number and counts as 0, so the value goes to the first stop position, 5461.
    // The number 3 gives 5461 + 3 = 5464.
    QVERIFY(cnc.apply(QStringLiteral("current-state-stop-position-abc"), 7.5));
    QCOMPARE(cnc.getFVariable(5461), 7.5);
    QVERIFY(cnc.apply(QStringLiteral("current-state-stop-position-3"), 2.5));
    QCOMPARE(cnc.getFVariable(5464), 2.5);
    // 264 is 8 as one byte: no stop position.
    QVERIFY(cnc.apply(QStringLiteral("current-state-stop-position-264"), 1.5));
    QCOMPARE(cnc.getFVariable(5469), 0.0);
    // The number is cut to one byte before the range check: 258 - 256 = 2, which is valid and
    // lands on 5461 + 2 = 5463.
    QVERIFY(cnc.apply(QStringLiteral("current-state-stop-position-258"), 1.5));
    QCOMPARE(cnc.getFVariable(5463), 1.5);

    LogCapture log;
    // The line number is rounded, not cut off: 41.6 becomes 42.
    QVERIFY(cnc.apply(QStringLiteral("current-state-line-number-stop"), 41.6));
    QCOMPARE(cnc.CurrentMCLine, 42);
    QVERIFY(log.contains(QStringLiteral("XXRD:current-state-line-number-stop: CurrentMCLine= 42")));
    QVERIFY(cnc.apply(QStringLiteral("current-state-line-number-2stop"), 7));
    QCOMPARE(cnc.line_number_2stop, 7);
    QVERIFY(cnc.apply(QStringLiteral("current-state-current-position-x"), 7));
}

void TstZelCNCMotionItems::programStartPosition()
{
    MotionItemsCore cnc;
    // Filled with 9 so that the zeros show a reset. The positions come from the attributes alone;
    // the item's own value 3 appears in neither result.
    cnc.program_start_position.fill(9);
    QVERIFY(cnc.apply(QStringLiteral("current-state-program-start-position"), 3));
    for (double v : cnc.program_start_position)
        QCOMPARE(v, 0.0);
    // Index 0 is x and index 7 is v. An attribute that is not a number, as y here, gives 0.
    QVERIFY(cnc.apply(QStringLiteral("current-state-program-start-position"), 3,
                      {QStringLiteral("x=1.5"), QStringLiteral("v=-2"), QStringLiteral("y=abc"),
                       QStringLiteral("w=4")}));
    QCOMPARE(cnc.program_start_position[0], 1.5);
    QCOMPARE(cnc.program_start_position[1], 0.0);
    QCOMPARE(cnc.program_start_position[7], -2.0);
}

// 0 and 1 store the number of the G code itself, 21 for millimetres and 20 for inches. 2 stores
// 0.1, so a reader of 4006 cannot take the value for a G code in every case.
void TstZelCNCMotionItems::linearUnit_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("stored");
    QTest::newRow("0 is G21") << 0.0 << 21.0;
    QTest::newRow("1 is G20") << 1.0 << 20.0;
    QTest::newRow("2 stores 0.1") << 2.0 << 0.1;
}

void TstZelCNCMotionItems::linearUnit()
{
    QFETCH(double, value);
    QFETCH(double, stored);
    MotionItemsCore cnc;
    LogCapture log;
    QVERIFY(cnc.apply(QStringLiteral("cnc-g-codes-interpreter-default-linear-unit"), value));
    QCOMPARE(cnc.getFVariable(4006), stored);
    QVERIFY(log.contains(QStringLiteral("20/21==default-linear-unit")));
}

void TstZelCNCMotionItems::interpreterDefaults()
{
    MotionItemsCore cnc;
    QVERIFY(cnc.apply(QStringLiteral("cnc-g-codes-interpreter-default-distance-mode"), 1));
    QCOMPARE(cnc.getFVariable(4003), 91.0);
    // The 91 from the step before makes this visible: 0.4 counts as 0 and switches the variable
    // back to 90, absolute distances.
    QVERIFY(cnc.apply(QStringLiteral("cnc-g-codes-interpreter-default-distance-mode"), 0.4));
    QCOMPARE(cnc.getFVariable(4003), 90.0);
    QVERIFY(cnc.apply(QStringLiteral("cnc-g-codes-interpreter-default-arc-mode"), 1));
    QCOMPARE(cnc.defaultArcMode(), 1);
    QVERIFY(cnc.apply(QStringLiteral("cnc-g-codes-interpreter-default-angular-unit"), 2));
    QCOMPARE(cnc.defaultAngularUnit(), 2);
    QVERIFY(cnc.apply(QStringLiteral("cnc-parser-multicam-convert"), 1));
    QCOMPARE(cnc.multicamConvert(), 1);
    // A negative clearance is clamped to 0, whereas the arc and nurbs lengths drop the sign.
    QVERIFY(cnc.apply(QStringLiteral("cnc-canned-cycle-clearance-distance"), -1));
    QCOMPARE(cnc.cannedCycleClearance(), 0.0);
    // flip-xy exchanges the two axes and must not be stored as a mirroring.
    QVERIFY(cnc.apply(QStringLiteral("nc-transform-flip-xy"), 1));
    QVERIFY(cnc.nc_transform.swapXY);
    QVERIFY(!cnc.nc_transform.mirrorX);
    QVERIFY(cnc.apply(QStringLiteral("nc-transform-angle"), 30));
    QCOMPARE(cnc.nc_transform.angle, 30.0);

    LogCapture log;
    // An unknown rest after the interpreter prefix makes readCfgValue return false, unlike a bad
    // axis letter in other items.
    QVERIFY(!cnc.apply(QStringLiteral("cnc-g-codes-interpreter-colour"), 1));
    QVERIFY(log.contains(
        QStringLiteral("Unknown / cnc-g-codes-interpreter-/ \"cnc-g-codes-interpreter-colour\"")));
}

void TstZelCNCMotionItems::workCoordinatesWaitForConfiguration()
{
    MotionItemsCore cnc;
    // A new core starts as not configured. In that state the item's name is queued and its
    // attributes stay as they are.
    QVERIFY(cnc.notConfigured());
    const QStringList attributes = {QStringLiteral("min=-10"), QStringLiteral("max=10"),
                                    QStringLiteral("step=0.1"), QStringLiteral("type=slider")};
    KXmlItem item;
    setItemAttributes(item,
                      QStringList{QStringLiteral("name=g54-work-coordinates-x")} + attributes);
    QVERIFY(cnc.readCfgValue(&item, 5));
    QCOMPARE(cnc.pendingWorkCoordinates, QStringList{QStringLiteral("g54-work-coordinates-x")});
    QCOMPARE(item.attribute(QStringLiteral("min")), QStringLiteral("-10"));
    QCOMPARE(item.attribute(QStringLiteral("step")), QStringLiteral("0.1"));
    QCOMPARE(item.attribute(QStringLiteral("type")), QStringLiteral("slider"));

    // The same item is read again on purpose, so the change to its attributes shows. Once
    // configured, the name is not queued a second time, min, max and step go empty, and the type
    // turns into numpad.
    cnc.setNotConfigured(false);
    QVERIFY(cnc.readCfgValue(&item, 5));
    QCOMPARE(cnc.pendingWorkCoordinates.size(), 1);
    QVERIFY(item.attribute(QStringLiteral("min")).isEmpty());
    QVERIFY(item.attribute(QStringLiteral("max")).isEmpty());
    QVERIFY(item.attribute(QStringLiteral("step")).isEmpty());
    QCOMPARE(item.attribute(QStringLiteral("type")), QStringLiteral("numpad"));
}

void TstZelCNCMotionItems::homePositions()
{
    MotionItemsCore cnc;
    KXmlItem item;
    setItemAttributes(item, {QStringLiteral("name=g28-home-position-w"), QStringLiteral("min=-1"),
                             QStringLiteral("max=1"), QStringLiteral("step=0.5"),
                             QStringLiteral("type=slider")});
    QVERIFY(cnc.readCfgValue(&item, 4));
    QVERIFY(item.attribute(QStringLiteral("min")).isEmpty());
    QVERIFY(item.attribute(QStringLiteral("max")).isEmpty());
    // The step survives here, whereas the work coordinates lose theirs.
    QCOMPARE(item.attribute(QStringLiteral("step")), QStringLiteral("0.5"));
    QCOMPARE(item.attribute(QStringLiteral("type")), QStringLiteral("numpad"));
    // w has no home variable, so the whole range up to 5169 stays 0 although the item's attributes
    // were rewritten.
    for (int n = 5161; n <= 5169; ++n)
        QCOMPARE(cnc.getFVariable(n), 0.0);

    QVERIFY(cnc.apply(QStringLiteral("g28-home-position-c"), 4));
    // c is axis 5, so 5161 + 5 = 5166. The g30 block starts at 5181, which puts y at 5182.
    QCOMPARE(cnc.getFVariable(5166), 4.0);
    QVERIFY(cnc.apply(QStringLiteral("g30-home-position-y"), 6));
    QCOMPARE(cnc.getFVariable(5182), 6.0);
    // The rest has to be a single letter. "yy" is accepted but ignored, so the 6 stays.
    QVERIFY(cnc.apply(QStringLiteral("g30-home-position-yy"), 8));
    QCOMPARE(cnc.getFVariable(5182), 6.0);

    LogCapture log;
    // Called directly, since axis 8 would land on 5161 + 8 = 5169, just past the eight axes.
    cnc.setG28HomePosition(8, 1);
    QVERIFY(log.contains(QStringLiteral("setG28HomePosition(): Illegal axis: 8")));
    QCOMPARE(cnc.getFVariable(5169), 0.0);

    QVERIFY(cnc.apply(QStringLiteral("home-after-position-b"), 12));
    // b is axis 4, so the block starts at 5451.
    QCOMPARE(cnc.getFVariable(5455), 12.0);
}

// 6.105: tools, spindle, sensors, knife.

void TstZelCNCMotionItems::toolDiameters_data()
{
    // Tool numbers follow the C prefixes: 0x7 is 7, and the leading zero makes 010 octal, so tool
    // 8. -1 marks names that must change no tool.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tool");
    QTest::newRow("tool 7") << "tool-diameter-7" << 7;
    QTest::newRow("hexadecimal tool number") << "tool-diameter-0x7" << 7;
    QTest::newRow("octal tool number") << "tool-diameter-010" << 8;
    QTest::newRow("tool 100") << "tool-diameter-100" << -1;
    QTest::newRow("no number") << "tool-diameter-q" << -1;
}

void TstZelCNCMotionItems::toolDiameters()
{
    QFETCH(QString, name);
    QFETCH(int, tool);
    MotionItemsCore cnc;
    QVERIFY(cnc.apply(name, 10));
    // Only a stored diameter marks the tools as changed; a refused number leaves the flag down.
    QCOMPARE(cnc.tools_changed, tool >= 0);
    // The item gives a diameter but the entry holds a radius, so 10 is stored as 5. Entry 100 is
    // read too and must stay 0.
    for (int n = 0; n <= 100; ++n)
        QCOMPARE(double(cnc.toolEntry(n)->radius), n == tool ? 5.0 : 0.0);
}

void TstZelCNCMotionItems::toolLengthNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    // The length items do not take the hexadecimal form that the diameter items accept, so the
    // same tool number is an error here.
    QTest::newRow("hexadecimal tool number")
        << "tool-length-offset-0x7-z"
        << "ZelCNC::readCfgValue(): Error in: tool-length-offset: toll number is unknown: "
           "\"tool-length-offset-0x7-z\"";
    QTest::newRow("no axis") << "tool-length-offset-7"
                             << "ZelCNC::readCfgValue(): Error in: tool-length-offset: "
                                "\"tool-length-offset-7\"";
    QTest::newRow("reference") << "tool-length-offset-reference-z"
                               << "";
}

void TstZelCNCMotionItems::toolLengthNames()
{
    QFETCH(QString, name);
    QFETCH(QString, line);
    MotionItemsCore cnc;
    // Capturing starts after the core is built, so lines logged during construction cannot upset
    // the check for an empty log.
    LogCapture log;
    QVERIFY(cnc.apply(name, 25));
    QCOMPARE(double(cnc.toolEntry(7)->length), 0.0);
    // An empty expectation is strict in this test: the reference item must log nothing at all.
    if (line.isEmpty())
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('|')));
    else
        QVERIFY2(log.contains(line), qPrintable(log.lines().join('|')));
}

void TstZelCNCMotionItems::currentToolLengthReloads()
{
    MotionItemsCore cnc;
    // Variable 5400 holds the current tool, which decides whether a changed length is followed by
    // a reload.
    cnc.setVariable(5400, 7);
    // While loading: stored, not reloaded.
    QVERIFY(cnc.apply(QStringLiteral("tool-length-offset-7-x"), 3));
    QCOMPARE(double(cnc.toolEntry(7)->xOffset), 3.0);
    QVERIFY(cnc.reloadedTools.isEmpty());

    cnc.setNotConfigured(false);
    LogCapture log;
    // Tool 8 is not the current one: its offset is stored, with no reload and no new correction.
    QVERIFY(cnc.apply(QStringLiteral("tool-length-offset-8-x"), 4));
    QCOMPARE(double(cnc.toolEntry(8)->xOffset), 4.0);
    QVERIFY(cnc.reloadedTools.isEmpty());
    QCOMPARE(cnc.toolCorrections, 0);
    QVERIFY(cnc.apply(QStringLiteral("tool-length-offsetplus-7-y"), 2));
    QCOMPARE(double(cnc.toolEntry(7)->yOffsetPlus), 2.0);
    QCOMPARE(cnc.reloadedTools, QList<int>{7});
    // The plus setter follows the current tool itself, and the item then once more.
    QCOMPARE(cnc.toolCorrections, 2);
    QVERIFY(log.contains(QStringLiteral("CurrentToolLength Changed")));
}

void TstZelCNCMotionItems::spindleSpeeds()
{
    MotionItemsCore cnc;
    // The maximum has to come first, because the default speed is limited by the maximum in force:
    // 30000 becomes 24000. At the other end -5 becomes 0.
    QVERIFY(cnc.apply(QStringLiteral("spindle-max-speed"), 24000));
    QVERIFY(cnc.apply(QStringLiteral("spindle-default-speed"), 30000));
    QCOMPARE(cnc.spindle_default_speed[0], 24000.0);
    QCOMPARE(cnc.spindle_default_speed[1], 24000.0);
    QVERIFY(cnc.apply(QStringLiteral("spindle-default-speed"), -5));
    QCOMPARE(cnc.spindle_default_speed[0], 0.0);
    // Only the two default speed items reach updateSpindle, each with the limited value; setting
    // the maximum sends nothing.
    QCOMPARE(cnc.spindleSpeeds, (QList<double>{24000, 0}));

    // A new maximum takes the item's default as it stands.
    cnc.addItem(QStringLiteral("spindle-default-speed"), 30000.0);
    QVERIFY(cnc.apply(QStringLiteral("spindle-max-speed"), 12000));
    QCOMPARE(double(cnc.spindle_max_speed), 12000.0);
    QCOMPARE(cnc.spindle_default_speed[0], 30000.0);
    QCOMPARE(cnc.spindle_default_speed[1], 30000.0);
    // Still the two calls from before: the new maximum changes the stored defaults without sending
    // a speed.
    QCOMPARE(cnc.spindleSpeeds.size(), 2);

    QVERIFY(
        cnc.apply(QStringLiteral("spindle-max-encoder"), 4095.9, {QStringLiteral("channel=3")}));
    // The encoder count is cut off, not rounded: 4095.9 gives 4095.
    QCOMPARE(int(cnc.spindle_max_encoder), 4095);
    QCOMPARE(cnc.spindle_encoder_channel, 3);
    // A channel that is not a number keeps the earlier channel 3, while the item itself is still
    // accepted.
    QVERIFY(cnc.apply(QStringLiteral("spindle-max-encoder"), 100, {QStringLiteral("channel=x")}));
    QCOMPARE(cnc.spindle_encoder_channel, 3);
    // A count beyond the int range (a profile's "1e12") takes the range's end.
    QVERIFY(cnc.apply(QStringLiteral("spindle-max-encoder"), 1e12));
    // The limit is needed because converting a double beyond the int range is undefined in C++.
    QCOMPARE(int(cnc.spindle_max_encoder), INT_MAX);
}

// Digits count from 0, so 1 means y and lands on 5472. The rests u and 8 share 5476 with c, while
// 9 and q write nothing, marked by 0.
void TstZelCNCMotionItems::toolLengthSensorPosition_data()
{
    QTest::addColumn<QString>("rest");
    QTest::addColumn<int>("variable");
    QTest::newRow("x") << "x" << 5471;
    QTest::newRow("1") << "1" << 5472;
    QTest::newRow("b") << "b" << 5475;
    QTest::newRow("c") << "c" << 5476;
    QTest::newRow("u like c") << "u" << 5476;
    QTest::newRow("8 like c") << "8" << 5476;
    QTest::newRow("9") << "9" << 0;
    QTest::newRow("q") << "q" << 0;
}

void TstZelCNCMotionItems::toolLengthSensorPosition()
{
    QFETCH(QString, rest);
    QFETCH(int, variable);
    MotionItemsCore cnc;
    QVERIFY(cnc.apply(QStringLiteral("cnc-tool-length-sensor-position-") + rest, 33));
    for (int n = 5471; n <= 5476; ++n)
        QCOMPARE(cnc.getFVariable(n), n == variable ? 33.0 : 0.0);
}

void TstZelCNCMotionItems::knife()
{
    MotionItemsCore cnc;
    // Both are switched on first so that switching off can be seen; 0.4 counts as off although it
    // is not 0.
    cnc.knife_enabled = true;
    cnc.setVariable(7005, 1);
    QVERIFY(cnc.apply(QStringLiteral("cnc-tangent-knife-enable"), 0.4));
    QVERIFY(!cnc.knife_enabled);
    QCOMPARE(cnc.getFVariable(7005), 0.0);
    QVERIFY(cnc.apply(QStringLiteral("cnc-tangent-knife-min-angle"), 90));
    QCOMPARE(cnc.knife_min_angle, M_PI / 2);

    MessageCollector messages;
    QVERIFY(!cnc.apply(QStringLiteral("cnc-tangent-knife-colour"), 1));
    QCOMPARE(messages.messages().size(), 1);
    // The message names only the rest after the knife prefix, "colour", not the whole item name.
    QCOMPARE(messages.messages().first().text,
             QStringLiteral("Error: Tangential Knife: Unknown Parameter:colour"));
    QCOMPARE(messages.messages().first().level, 1);
}

// Each holder has a block of ten variables from 6121 on: 6121 + (holder - 1) * 10 + axis. Holder 2
// with digit 5 gives 6121 + 10 + 5 = 6136, and holder 40 with c gives 6121 + 390 + 5 = 6516.
// Variable 0 marks rests that must write nothing.
void TstZelCNCMotionItems::holderPositions_data()
{
    QTest::addColumn<QString>("rest");
    QTest::addColumn<int>("variable");
    QTest::newRow("holder 1, x") << "1-x" << 6121;
    QTest::newRow("holder 2, digit 5") << "2-5" << 6136;
    QTest::newRow("holder 40, c: last of the block") << "40-c" << 6516;
    // Holder 89 would land on 7001 to 7006, the knife flag among them.
    QTest::newRow("holder 89 has no block") << "89-b" << 0;
    // By the same sum holder 41 would start at 6521, which is why that variable is among the
    // watched ones.
    QTest::newRow("holder 41 has no block") << "41-x" << 0;
    QTest::newRow("holder 0") << "0-x" << 0;
    QTest::newRow("three fields") << "1--x" << 0;
    QTest::newRow("axis u") << "1-u" << 0;
}

void TstZelCNCMotionItems::holderPositions()
{
    QFETCH(QString, rest);
    QFETCH(int, variable);
    MotionItemsCore cnc;
    // Holds the valid targets together with the places where refused holders would land, so a
    // stray write shows up in any row.
    const QList<int> watched = {6121, 6136, 6516, 6521, 7005, 7001, 7006};
    QVERIFY(cnc.apply(QStringLiteral("toolchanger-holder-position-") + rest, 77));
    for (int n : watched)
        QCOMPARE(cnc.getFVariable(n), n == variable ? 77.0 : 0.0);
    // Shares the toolchanger prefix but is no holder position, and goes to a variable of its own,
    // 5603.
    QVERIFY(cnc.apply(QStringLiteral("toolchanger-unload-offset-z"), 5));
    QCOMPARE(cnc.getFVariable(5603), 5.0);
}

// The .moc file has to be included below because the Q_OBJECT class is declared in this source
// file and not in a header.
ZEL_TEST(TstZelCNCMotionItems)

#include "tst_zelcnc_motionitems.moc"
