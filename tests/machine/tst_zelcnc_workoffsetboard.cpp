// The board's work-offset message over the real link from the fake board acts as the same
// message handed to the core object's intake directly.
#include "boardlinkrig.h"
#include <support/packetrig.h>

#include <support/workoffsetpacket.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// 100 steps per unit, a configured board, system 2 and tool 3 active.
static void prepare(ZelCNC &cnc)
{
    for (int axis = 0; axis < 8; ++axis)
        cnc.axisPulsesPerUnit[size_t(axis)] = 100.0;
    cnc.configuredAxesMask = 0xff;
    cnc.setNotConfigured(false);
    cnc.toolNumberSent = true;
    cnc.workOffsetsReceived = true;
    cnc.setGVariable(5220, 2);
    cnc.setGVariable(5400, 3);
}

// What the message leaves: the offsets of system 2, the active system and tool.
static QVector<double> outcome(ZelCNC &cnc)
{
    QVector<double> out;
    for (int i = 0; i < 8; ++i)
        out << cnc.getFVariable(5241 + i);
    out << cnc.getFVariable(5220) << cnc.getFVariable(5400);
    return out;
}

class TstZelCNCWorkOffsetBoard : public QObject
{
    Q_OBJECT

private slots:
    void messageOverTheLink();
};

void TstZelCNCWorkOffsetBoard::messageOverTheLink()
{
    const WorkOffsetPacket message{{1000, -2000, 50}, {}, true, 2, 5, -1};
    QVector<double> direct;
    {
        WatchingCore cnc;
        prepare(cnc);
        hand(cnc, frame('W', message.packet().mid(1)));
        direct = outcome(cnc);
        stopCoreThreads(cnc);
    }
    QCOMPARE(direct, (QVector<double>{10, -20, 0.5, 0, 0, 0, 0, 0, 2, 5}));

    BoardLinkRig<> rig;
    QVERIFY(rig.board.isBound());
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    prepare(rig.cnc);
    rig.board.sendPacket(message.packet());
    QTRY_COMPARE_WITH_TIMEOUT(rig.cnc.getFVariable(1007), 1.0, LinkUpMs);
    QCOMPARE(outcome(rig.cnc), direct);
}

ZEL_TEST(TstZelCNCWorkOffsetBoard)
#include "tst_zelcnc_workoffsetboard.moc"
