// Jogging on the controller simulator over UDP on 127.0.0.1: a held jog of X and its stop, a
// step move, and an exhaust section the board is told of as X enters it. The simulator reports
// the newest boards' firmware, so step moves are the wide command 44.
#include "jobrig.h"

#include <core/kxmlitem.h>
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
    void exhaustSectionSwitchesAsTheAxisEnters();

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

// A section of X from 12.5 to 100 mm on output 3, loaded as the profile load reads it: while X
// stands before the window (at 0 and at 5 mm) the board gets output 3 in the off mask; a move to
// 50 mm brings it into the on mask, once.
void TstZelCNCJogBoard::exhaustSectionSwitchesAsTheAxisEnters()
{
    JobCore &cnc = m_rig->cnc;
    cnc.addItem(QStringLiteral("cnc-exhaust-control-sections-counter"), 1.0)
        ->setAttribute(QStringLiteral("enabled"), QStringLiteral("yes"));
    KXmlItem *section = cnc.addItem(QStringLiteral("cnc-exhaust-control-section-00"), 0.0);
    section->setAttribute(QStringLiteral("axis"), QStringLiteral("0"));
    section->setAttribute(QStringLiteral("output"), QStringLiteral("3"));
    section->setAttribute(QStringLiteral("min"), QStringLiteral("12.5"));
    section->setAttribute(QStringLiteral("max"), QStringLiteral("100"));
    cnc.tabexhaustcontrol_init();
    CPrivodSimulator *board = m_rig->link->moving->simulator;
    const std::array<quint16, 3> offMask{{43, 8, 0}};
    const std::array<quint16, 3> onMask{{42, 8, 0}};
    QTRY_VERIFY_WITH_TIMEOUT(board->mailboxWrites.contains(offMask), 10000);
    QVERIFY(!board->mailboxWrites.contains(onMask));
    const double start = cnc.devDrive()->machinePosition().x;
    QVERIFY(start < 5.0);
    // At 5 mm X is still before the window's start of 12.5 (not 12).
    cnc.cmdPendantMove(1, 5.0 - start, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(cnc.devDrive()->machinePosition().x - 5.0) <= Tolerance, 20000);
    const int before = cnc.tick200Count + 7;
    QTRY_VERIFY_WITH_TIMEOUT(cnc.tick200Count >= before, 10000);
    QVERIFY(!board->mailboxWrites.contains(onMask));
    cnc.cmdPendantMove(1, 45.0, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(board->mailboxWrites.contains(onMask), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(cnc.devDrive()->machinePosition().x - 50.0) <= Tolerance, 20000);
    // Two more ticks of the handler at rest inside the window send nothing again.
    const int writes = board->mailboxWrites.size();
    const int ticks = cnc.tick200Count + 7;
    QTRY_VERIFY_WITH_TIMEOUT(cnc.tick200Count >= ticks, 10000);
    QCOMPARE(board->mailboxWrites.count(onMask), 1);
    QCOMPARE(board->mailboxWrites.size(), writes);
}

ZEL_TEST(TstZelCNCJogBoard)
#include "tst_zelcnc_jogboard.moc"
