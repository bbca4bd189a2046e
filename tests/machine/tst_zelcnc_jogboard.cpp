// Jogging on the controller simulator over UDP on 127.0.0.1: a held jog of X and its stop,
// and a step move. The simulator reports the newest boards' firmware, so step moves are the wide
// command 44.
#include "jobrig.h"

#include <support/zeltestregistry.h>

// Within two steps of 1000 steps/mm.
static const double Tolerance = 0.002;

class TstZelCNCJogBoard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_rig.reset(); }
    void heldJogMovesAndStops();
    void stepMoveEndsOneStepFurther();

private:
    std::unique_ptr<JobRig> m_rig;
};

void TstZelCNCJogBoard::init()
{
    m_rig = std::make_unique<JobRig>();
    JobCore &cnc = m_rig->cnc;
    // Jog speed 1000 mm/min on every axis, jog acceleration that of the axes.
    cnc.setVariable(7050, 1000);
    for (int axis = 0; axis < 8; ++axis)
        cnc.setVariable(7051 + axis, 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->linkUp(), 20000);
}

void TstZelCNCJogBoard::heldJogMovesAndStops()
{
    JobCore &cnc = m_rig->cnc;
    const double start = cnc.devDrive()->machinePosition().x;
    cnc.setJogging(0, 32767);
    QTRY_VERIFY_WITH_TIMEOUT(cnc.devDrive()->machinePosition().x > start + 1.0, 20000);
    QVERIFY(cnc.joggingTimer()->isActive());
    cnc.keyJogStop();
    QVERIFY(!cnc.joggingTimer()->isActive());

    // At rest: the same position in five reports in a row.
    double last = cnc.devDrive()->machinePosition().x;
    int same = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const double x = cnc.devDrive()->machinePosition().x;
            same = x == last ? same + 1 : 0;
            last = x;
            return same >= 5;
        }(),
        20000);
    QVERIFY(last > start + 1.0);
}

void TstZelCNCJogBoard::stepMoveEndsOneStepFurther()
{
    JobCore &cnc = m_rig->cnc;
    const double start = cnc.devDrive()->machinePosition().x;
    cnc.cmdPendantMove(1, 0.5, false, false);
    QVERIFY(cnc.xPendantMoveTimer()->isActive());
    QTRY_VERIFY2_WITH_TIMEOUT(
        qAbs(cnc.devDrive()->machinePosition().x - (start + 0.5)) <= Tolerance,
        qPrintable(
            QStringLiteral("from %1 to %2").arg(start).arg(cnc.devDrive()->machinePosition().x)),
        20000);
}

ZEL_TEST(TstZelCNCJogBoard)
#include "tst_zelcnc_jogboard.moc"
