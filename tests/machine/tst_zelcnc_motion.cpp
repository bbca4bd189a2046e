#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <nc/kprgstate.h>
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
    cnc.maxSpeeds[0] = 600;
    ZEL_COMPARE_NEAR(cnc.maxSpeed(0), 10.0);

    QCOMPARE(cnc.acceleration(2), 0.0);
    cnc.accelerations[0] = 500;
    cnc.accelerationFlags[0] = true;
    cnc.accelerations[2] = 200;
    QCOMPARE(cnc.acceleration(2), 500.0); // not set: axis 0's
    cnc.accelerationFlags[2] = true;
    QCOMPARE(cnc.acceleration(2), 200.0);

    cnc.axisChannelCode[3] = 10; // "rotational": turned the short way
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
    cnc.kinematicsKinds[4] = 2;
    QCOMPARE(cnc.kinematicsKind(4), 2);
    cnc.arcOverride = 0.5;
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
    KPrgState state;
    state.feedVariable = 7605;
    state.absoluteMask = 0x4;
    rec.state.prgState = &state;
    QCOMPARE(cnc.prgStateFeedVariable(&rec), 7605);
    QCOMPARE(cnc.prgStateMachineAxes(&rec), 0x4);

    // F from the process speed variable runs at the process speed G7605.
    rec.state.setFeedSpeed(600);
    cnc.setVariable(7605, 1200);
    ZEL_COMPARE_NEAR(cnc.getFeedSpeed(&rec, 0), 20.0);
}

ZEL_TEST(TstZelCNCMotion)
#include "tst_zelcnc_motion.moc"
