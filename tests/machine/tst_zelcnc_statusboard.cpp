// The board's status packets over the real link from the fake board: the record the core
// object keeps, its ADC mirrors, the cutting state and a message, and a packet cut short.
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

void TstZelCNCStatusBoard::shortStatusOverTheLink()
{
    BoardLinkRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    FakeBoard::Status s;
    s.inputs = 0x11;
    s.inputs_top = 0xA1A2A3A4u;
    s.adc[0] = 0x0200;
    s.adc[1] = 0x0301;
    s.adc[2] = 0x0402;
    // Packet bytes 0 to 40: from the letter, 40 bytes.
    rig.board.sendTruncated(s.packet(), 40);
    QTRY_COMPARE_WITH_TIMEOUT(rig.cnc.lastBoardStatus().inputs[0], 0x11u, LinkUpMs);
    const zelcnc_hw_t r = rig.cnc.lastBoardStatus();
    QCOMPARE(r.inputs_top, 0xA1A2A3A4u);
    QCOMPARE(r.adc[0], quint16(0x0200));
    QCOMPARE(r.adc[1], quint16(0x01));
    QCOMPARE(r.adc[2], quint16(0));
    QCOMPARE(rig.cnc.getFVariable(7197), 1.0);
}

ZEL_TEST(TstZelCNCStatusBoard)
#include "tst_zelcnc_statusboard.moc"
