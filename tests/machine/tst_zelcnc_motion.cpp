#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <nc/cprogram.h>
#include <nc/kprgstate.h>
#include <nc/nclist.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The core object's motion settings reach the formulas of the seam, and a record's program
// state gives its feed variable and machine axes.
class TstZelCNCMotion : public QObject
{
    Q_OBJECT

private slots:
    void settingsReachTheFormulas();
    void programStateOfARecord();
    void rotaryWordsOfTheDrivesMapping();
    void dimensionTable();
    void interpolationTable_data();
    void interpolationTable();
    void rapidAccelerationEntry();
    void perRevolutionBySpindleSetting();
};

void TstZelCNCMotion::settingsReachTheFormulas()
{
    ZelCNC cnc;
    // The drives set-up's default mapping: a1 b1 c1 are rotary, w is linear.
    QCOMPARE(cnc.axisClass(0), ZelCNCBase::LinearAxis);
    QCOMPARE(cnc.axisClass(3), ZelCNCBase::RotaryAxis);
    QCOMPARE(cnc.axisClass(8), ZelCNCBase::LinearAxis);
    // 3000 mm/min maximum on x; 360 degrees per second on a.
    ZEL_COMPARE_NEAR(cnc.maxSpeed(0), 50.0);
    ZEL_COMPARE_NEAR(cnc.maxSpeed(3), 2 * M_PI);
    cnc.axis_max_speed[0] = 600;
    ZEL_COMPARE_NEAR(cnc.maxSpeed(0), 10.0);

    QCOMPARE(cnc.acceleration(2), 0.0);
    cnc.accelerations[0] = 500;
    cnc.accelerationFlags[0] = true;
    cnc.accelerations[2] = 200;
    QCOMPARE(cnc.acceleration(2), 500.0); // not set: axis 0's
    cnc.accelerationFlags[2] = true;
    QCOMPARE(cnc.acceleration(2), 200.0);

    cnc.axis_mapping[3] = 10; // "rotational": turned the short way
    cnc.setVariable(7003, 1);
    ZelXPoint delta;
    delta.a = 7;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.axisMask = 0x8;
    ZEL_COMPARE_NEAR(cnc.getLineLength(delta, &rec), 7 - 2 * M_PI);

    cnc.axesConfiguration = 2;
    QCOMPARE(cnc.getAxesConfig(), 2);
    cnc.tubeTypeCode = 102;
    QCOMPARE(cnc.tubeType(), 102);
    cnc.configuredAxesMask = 0x7;
    QCOMPARE(cnc.configuredAxes(), 0x7);
    cnc.axis_kinematics[4] = 2;
    QCOMPARE(cnc.kinematicsKind(4), 2);
    cnc.arc_override_ratio = 0.5;
    QCOMPARE(cnc.arcOverrideRatio(), 0.5);
    QCOMPARE(cnc.processingTime(), 0.000081);
    QCOMPARE(cnc.exactStopAngle(), 0.17453292519943295);
}

void TstZelCNCMotion::programStateOfARecord()
{
    ZelCNC cnc;
    QCmdRec rec(QCmdRec::CodeLine);
    QCOMPARE(cnc.prgStateFeedVariable(&rec), 0);
    QCOMPARE(cnc.prgStateMachineAxes(&rec), 0);
    QCOMPARE(cnc.prgStateFeedVariable(nullptr), 0);
    // Held by the record from here on, which frees it.
    KPrgState *state = new KPrgState;
    state->feedVariable = 7605;
    state->absoluteMask = 0x4;
    rec.state.prgState = state;
    QCOMPARE(cnc.prgStateFeedVariable(&rec), 7605);
    QCOMPARE(cnc.prgStateMachineAxes(&rec), 0x4);

    // F from the process speed variable runs at the process speed G7605.
    rec.state.setFeedSpeed(600);
    cnc.setVariable(7605, 1200);
    ZEL_COMPARE_NEAR(cnc.getFeedSpeed(&rec, 0), 20.0);
}

// The parser takes A, B and C as angles when the core object's drives set-up maps them to rotary
// axes (a1, b1, c1 by default): A90 is a quarter turn, not 90 mm.
void TstZelCNCMotion::rotaryWordsOfTheDrivesMapping()
{
    ZelCNC cnc;
    for (const auto &modal :
         {std::make_pair(4001, 1), std::make_pair(4002, 17), std::make_pair(4003, 90),
          std::make_pair(4006, 21), std::make_pair(5220, 1)})
        cnc.setVariable(modal.first, modal.second);
    QVERIFY(isRotaryAxis(3));
    ZEL_COMPARE_NEAR(cnc.convertAxis(3, 180), M_PI);
    cnc.axis_mapping[4] = 9; // B mapped as a linear axis
    QVERIFY(!isRotaryAxis(4));

    CProgram parser(nullptr);
    QVector<QCmdRec *> records;
    parser.cprog = &records;
    NCList list;
    const QStringList lines{"G1 X10 A90 B5 F100"};
    list.load(&lines);
    parser.loadSubList(&list);
    parser.MakeProgram(&list, true);
    QCmdRec *move = nullptr;
    for (QCmdRec *r : records)
        if (r->code == QCmdRec::CodeLine)
            move = r;
    QVERIFY(move);
    ZEL_COMPARE_NEAR(move->end.x, 10.0);
    ZEL_COMPARE_NEAR(move->end.a, M_PI / 2);
    ZEL_COMPARE_NEAR(move->end.b, 5.0);
    qDeleteAll(records);
}

// setDimension fills the one dimension table the motion reads: steps per radian on a rotary
// axis, steps per unit on a linear one; G-variable 5530 + axis keeps the value as given.
void TstZelCNCMotion::dimensionTable()
{
    ZelCNC cnc;
    cnc.setDimension(3, 1000);
    ZEL_COMPARE_NEAR(double(cnc.axisPulsesPerUnit[3]), 180000 / M_PI);
    ZEL_COMPARE_NEAR(cnc.axisDimension(3), 180000 / M_PI);
    QCOMPARE(cnc.getFVariable(5533), 1000.0);
    cnc.setDimension(1, 800);
    QCOMPARE(cnc.axisDimension(1), 800.0);
    QCOMPARE(cnc.getFVariable(5531), 800.0);

    // Unknown mapping: logged, nothing stored.
    cnc.axis_mapping[2] = 11;
    cnc.setDimension(2, 500);
    LogCapture capture;
    cnc.setDimension(2, 400);
    QCOMPARE(capture.lines(), QStringList{"(3)Error:Unknown AxisMapping: 2"});
    QCOMPARE(cnc.getFVariable(5532), 0.0);
    QCOMPARE(cnc.axisDimension(2), 0.0);
    // w is no motor channel: its G-variable, as given.
    cnc.setVariable(5538, 250);
    QCOMPARE(cnc.axisDimension(8), 250.0);
}

void TstZelCNCMotion::interpolationTable_data()
{
    QTest::addColumn<QVector<double>>("pairs"); // x, y, x, y, ...
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");

    const QVector<double> line{0, 0, 10, 100};
    QTest::newRow("between") << line << 5.0 << 50.0;
    QTest::newRow("on a pair") << line << 10.0 << 100.0;
    QTest::newRow("before the first: its y") << line << -1.0 << 0.0;
    QTest::newRow("beyond the last") << line << 11.0 << 0.0;
    QTest::newRow("empty table") << QVector<double>() << 5.0 << 0.0;
    // Two pairs at one x: the second's y, no division.
    QTest::newRow("step") << QVector<double>{0, 0, 5, 10, 5, 20} << 5.0 << 10.0;
    QTest::newRow("step within 1e-9")
        << QVector<double>{0, 0, 5, 10, 5 + 1e-10, 20} << 5.00000000005 << 20.0;
}

void TstZelCNCMotion::interpolationTable()
{
    QFETCH(QVector<double>, pairs);
    QFETCH(double, x);
    QFETCH(double, expected);
    QVector<point_2d_t> table;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        table.append(point_2d_t{pairs[i], pairs[i + 1]});
    ZEL_COMPARE_NEAR(ZelCNC::getInterpolation(&table, x), expected);
    QCOMPARE(ZelCNC::getInterpolation(nullptr, x), 0.0);
}

// The rapid acceleration of y is entry 19; no other entry, set flag or deceleration changes.
void TstZelCNCMotion::rapidAccelerationEntry()
{
    ZelCNC cnc;
    cnc.setRapidAcceleration(1, 400);
    for (int i = 0; i < 27; ++i)
        QCOMPARE(cnc.accelerationEntry(i), i == 19 ? 400.0 : 0.0);
    for (int i = 0; i < 9; ++i) {
        QVERIFY(!cnc.accelerationSet(i));
        QCOMPARE(double(cnc.emergency_deceleration[size_t(i)]), 0.0);
    }
    ZEL_COMPARE_NEAR(cnc.rapid_acceleration(1), 400.0);
    cnc.setRapidAcceleration(9, 1);
    QCOMPARE(cnc.accelerationEntry(19), 400.0);
}

// Feed per revolution in the unit per turn: back by the spindle setting S the readers store.
void TstZelCNCMotion::perRevolutionBySpindleSetting()
{
    ZelCNC cnc;
    cnc.spindle_default_speed[0] = 1000;
    cnc.setVariable(7003, 2);
    QCmdRec rec(QCmdRec::CodeLine);
    rec.state.feedPerRev = 1;
    ZEL_COMPARE_NEAR(cnc.convertSpeedBack(&rec, 0, 10), 10 * 60 / 1000.0);
}

ZEL_TEST(TstZelCNCMotion)
#include "tst_zelcnc_motion.moc"
