#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <nc/cprogram.h>
#include <nc/kprgstate.h>
#include <nc/nclist.h>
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

ZEL_TEST(TstZelCNCMotion)
#include "tst_zelcnc_motion.moc"
