// The board's status packets over the real link from the fake board: the record the core
// object keeps, its ADC mirrors, the cutting state and a message, and a packet cut short,
// which is dropped.
#include "boardlinkrig.h"

#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QtTest>

class TstZelCNCStatusBoard : public QObject
{
    Q_OBJECT

private slots:
    void statusOverTheLink();
    void shortStatusOverTheLink();
};

void TstZelCNCStatusBoard::statusOverTheLink()
{
    BoardLinkRig rig;
    QVERIFY(rig.board.isBound());
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    QSignalSpy cutting(&rig.cnc, &ZelCNC::cuttingChanged);
    FakeBoard::Status s;
    s.inputs = 0x0000000300000005ull;
    s.outputs = 0x90;
    s.adc[0] = 1234;
    s.adc[7] = 77;
    s.plc_proc = 60;
    // G-variable 5000 = 0x03040201 from the bytes 4 to 7 of message 141.
    s.msg_code = 141;
    const quint8 params[8] = {0x88, 0x13, 0, 0, 0x01, 0x02, 0x03, 0x04};
    std::memcpy(s.msg_param, params, 8);
    rig.board.sendStatus(s);
    QTRY_COMPARE_WITH_TIMEOUT(rig.cnc.lastBoardStatus().inputs[0], 5u, LinkUpMs);
    const zelcnc_hw_t r = rig.cnc.lastBoardStatus();
    QCOMPARE(r.inputs[1], 3u);
    QCOMPARE(r.outputs[0], 0x90u);
    QCOMPARE(r.plc_proc, quint16(60));
    QCOMPARE(rig.cnc.getFVariable(7196), 1234.0);
    QCOMPARE(rig.cnc.getFVariable(7203), 77.0);
    QCOMPARE(rig.cnc.getFVariable(7007), 60.0);
    QCOMPARE(rig.cnc.getFVariable(5000), 50594305.0);
    QCOMPARE(cutting.size(), 1);
    QCOMPARE(cutting.at(0).at(0).toInt(), 1);
}

// The 'H' packets the core object's drain has taken.
static int statusPacketsTaken(const WatchingCore &cnc)
{
    int n = 0;
    for (const CoreRecord &r : cnc.boardPackets())
        n += (r.data.size() > 2 && r.data.at(2) == 'H') ? 1 : 0;
    return n;
}

// A status packet cut short over the link is dropped: the record and its counter keep what
// the last whole packet brought, and the next whole packet is taken as usual.
void TstZelCNCStatusBoard::shortStatusOverTheLink()
{
    BoardLinkRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    FakeBoard::Status s;
    s.inputs = 0x11;
    s.outputs = 0x90;
    s.adc[0] = 0x0200;
    rig.board.sendStatus(s);
    QTRY_COMPARE_WITH_TIMEOUT(statusPacketsTaken(rig.cnc), 1, LinkUpMs);
    QCOMPARE(rig.cnc.lastBoardStatus().inputs[0], 0x11u);

    FakeBoard::Status cut = s;
    cut.inputs = 0x22;
    cut.outputs = 0;
    cut.adc[0] = 0x0301;
    // Packet bytes 0 to 40: from the letter, 40 bytes.
    rig.board.sendTruncated(cut.packet(), 40);
    QTRY_COMPARE_WITH_TIMEOUT(statusPacketsTaken(rig.cnc), 2, LinkUpMs);
    const zelcnc_hw_t r = rig.cnc.lastBoardStatus();
    QCOMPARE(r.inputs[0], 0x11u);
    QCOMPARE(r.outputs[0], 0x90u);
    QCOMPARE(rig.cnc.getFVariable(7196), double(0x0200));
    QCOMPARE(rig.cnc.getFVariable(1002), 1.0);

    s.inputs = 0x33;
    rig.board.sendStatus(s);
    QTRY_COMPARE_WITH_TIMEOUT(statusPacketsTaken(rig.cnc), 3, LinkUpMs);
    QCOMPARE(rig.cnc.lastBoardStatus().inputs[0], 0x33u);
    QCOMPARE(rig.cnc.getFVariable(1002), 2.0);
}

ZEL_TEST(TstZelCNCStatusBoard)
#include "tst_zelcnc_statusboard.moc"
