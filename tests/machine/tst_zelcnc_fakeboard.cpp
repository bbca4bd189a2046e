// The core object over the real link (coordinator in link mode 6, link master, writer thread)
// to the fake board on 127.0.0.1: what a device command puts on the wire, what the board's
// packets become in FromCore, and what bad frames and a silent board leave there.
#include "boardlinkrig.h"

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>
#include <motion/crudp_master.h>
#include <motion/ctfifo.h>
#include <motion/work_mode_t.h>
#include <support/boardframe.h>
#include <support/bytes.h>
#include <support/fakeboard.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>

// The board record of a packet sent in the frame numbered `sequence`: data byte 0 = L + 5, then
// the frame's address byte, the packet, the sequence and the CRC (two spare bytes follow).
static void checkBoardRecord(const CoreRecord &r, const QByteArray &packet, int sequence)
{
    const int l = packet.size() + 1;
    QCOMPARE(r.type, 0x9400);
    QCOMPARE(r.code, 0x800B);
    QCOMPARE(r.length, l + 5 + 5);
    QCOMPARE(int(quint8(r.data.at(0))), l + 5);
    const QByteArray frame = BoardFrame::longFrame(packet, sequence).encoded();
    QCOMPARE(r.data.mid(1, l + 3), frame.mid(1, 1) + frame.mid(3));
}

class TstZelCNCFakeBoard : public QObject
{
    Q_OBJECT

private slots:
    void mailboxRecordOnTheWire();
    void versionAndAlarmReachFromCore();
    void badFramesReachNothing();
    void shortPacketsReachFromCoreWhole_data();
    void shortPacketsReachFromCoreWhole();
    void silentBoardLeavesOnlyCoreStatus();
};

void TstZelCNCFakeBoard::mailboxRecordOnTheWire()
{
    BoardLinkRig rig;
    QVERIFY(rig.board.isBound());
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    rig.cnc.sendExtVariable(20, 70000);
    // One frame after the writer's poll; the board has not been heard, so both carry the
    // restart flag. 70000 = 0x11170: low word 4464, high word 1.
    QTRY_COMPARE(rig.board.frames().size(), 2);
    QCOMPARE(rig.board.frames(),
             (QList<BoardFrame>{
                 BoardFrame::poll(true),
                 BoardFrame::longFrame(bytes({0x76, 0x02, 0x0E, 0xD4, 0x07, 0x00, 0x00, 0x00, 0x14,
                                              0x00, 0x70, 0x11, 0x01, 0x00, 0x00}),
                                       0, true)}));
    QCOMPARE(rig.board.datagrams().size(), 2);
    QCOMPARE(rig.board.mailbox(), QList<QVector<quint16>>{QVector<quint16>({20, 4464, 1})});
}

void TstZelCNCFakeBoard::versionAndAlarmReachFromCore()
{
    BoardLinkRig rig;
    rig.board.answerVersion(17, 5, "000QX012ABCD");
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    // The firmware version request; the board answers it.
    unsigned char zero = 0;
    rig.cnc.send2device(2, 0, 86, &zero, 1);
    QTRY_COMPARE(rig.cnc.boardPackets().size(), 1);
    // The new identification sends both overrides again: the feed override of 100 as device
    // command 83 with 4095 (409500 / 100), the rapid override through mailbox code 160.
    QTRY_COMPARE(rig.board.commands().size(), 3);
    QCOMPARE(rig.board.commands().mid(0, 2),
             (QList<BoardCommand>{BoardCommand{86, bytes({0})}, BoardCommand{83, bytes({0xFF, 0x0F})}}));
    QCOMPARE(rig.board.mailbox(), QList<QVector<quint16>>{QVector<quint16>({160, 4095, 0})});
    const QByteArray alarm = bytes({'T', 'S', 0xE8, 0x03, 0x00, 0x00});
    rig.board.sendPacket(alarm);
    QTRY_COMPARE(rig.cnc.boardPackets().size(), 2);
    const QList<CoreRecord> packets = rig.cnc.boardPackets();
    // 'v', 0, 0, minor, major, the 12-character name: L = 18.
    checkBoardRecord(
        packets[0],
        bytes({'v', 0, 0, 5, 17, '0', '0', '0', 'Q', 'X', '0', '1', '2', 'A', 'B', 'C', 'D'}), 0);
    QCOMPARE(int(quint8(packets[0].data.at(0))), 23);
    checkBoardRecord(packets[1], alarm, 1);
    QCOMPARE(int(quint8(packets[1].data.at(0))), 12);
    // The core object's drain reads the version packet: firmware 17.005 and the board's name.
    QTRY_COMPARE(rig.cnc.boardName(), QStringLiteral("000QX012ABCD"));
    QVERIFY(qAbs(rig.cnc.firmwareVersion() - 17.005) < 1e-9);
}

void TstZelCNCFakeBoard::badFramesReachNothing()
{
    BoardLinkRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    LogCapture log;
    rig.board.sendBadCrc(bytes({'T', 'S', 1, 0, 0, 0}));
    rig.board.sendZeroLength();
    // A good frame behind them: once its record is in, theirs would be too.
    const QByteArray good = bytes({'T', 'S', 2, 0, 0, 0});
    rig.board.sendPacket(good);
    QTRY_COMPARE(rig.cnc.boardPackets().size(), 1);
    checkBoardRecord(rig.cnc.boardPackets()[0], good, 0);
    // Both reached the reader, which dropped them.
    QCOMPARE(log.count(QStringLiteral("serial_crc_error")), 1);
    QCOMPARE(log.count(QStringLiteral("serial_error_length (b=0)")), 1);
}

void TstZelCNCFakeBoard::shortPacketsReachFromCoreWhole_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<int>("length");
    // The letter alone, of every packet the core object reads.
    for (char letter : QByteArray("69CTHMEDcvY$W")) {
        QTest::addRow("'%c' alone", letter) << FakeBoard::packet(letter, {}) << 1;
    }
    QTest::newRow("'6' cut in its read number") << FakeBoard::positionPacket(0, 1, 1, 2, 0) << 5;
    QTest::newRow("'6' whose mask asks for more counts than it holds")
        << FakeBoard::positionPacket(0, 1, 1, 2, 0, 0x07, {1}) << 18;
    QTest::newRow("'H' without its message") << FakeBoard::Status{}.packet() << 57;
    QTest::newRow("'v' whose name has no end")
        << FakeBoard::versionPacket(17, 5, "000QX012ABCD") << 17;
}

// The link hands on what a good frame holds, however short: the core object's readers get it
// whole, and its drain takes it.
void TstZelCNCFakeBoard::shortPacketsReachFromCoreWhole()
{
    QFETCH(QByteArray, packet);
    QFETCH(int, length);
    BoardLinkRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    rig.board.sendTruncated(packet, length);
    QTRY_COMPARE(rig.cnc.boardPackets().size(), 1);
    checkBoardRecord(rig.cnc.boardPackets()[0], packet.left(length), 0);
    // The drain takes it; a packet too short for its reader changes nothing there.
    QTRY_VERIFY(FromCore.isEmpty());
}

// Every wait is on something that happened (a frame on the wire, a record in FromCore), never
// on a time passed: a loaded run only takes longer.
void TstZelCNCFakeBoard::silentBoardLeavesOnlyCoreStatus()
{
    BoardLinkRig rig;
    rig.board.setSilent(true);
    const QList<CoreRecord> &seen = rig.cnc.seen();
    // The coordinator's request that the core object answers with its link configuration:
    // the link starts after it, so whatever the link brings comes after it.
    const auto afterRequest = [&seen] {
        for (int i = 0; i < seen.size(); ++i) {
            if (seen[i].type == RecordCore && seen[i].code == C_core_ready)
                return i + 1;
        }
        return -1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(afterRequest() > 0, LinkUpMs);
    const int since = afterRequest();
    // The writer's poll reaches the board, then the configuration push that the coordinator
    // asked for asks for the board's version (and again every second while none comes).
    QTRY_VERIFY_WITH_TIMEOUT(!rig.board.commands().isEmpty(), LinkUpMs);
    QCOMPARE(rig.board.frames().first(), BoardFrame::poll(true));
    // The reader reports the board down after its 3000 ms carrier time: the coordinator posts
    // its status with the link-down flag.
    const auto downReported = [&seen, since] {
        for (int i = since; i < seen.size(); ++i) {
            if (seen[i].type == RecordCore && seen[i].code == C_core_state &&
                (quint8(seen[i].data.at(0)) & 4))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(downReported(), LinkUpMs);
    for (int i = since; i < seen.size(); ++i) {
        QCOMPARE(seen[i].type, int(RecordCore));
        QCOMPARE(seen[i].code, int(C_core_state));
    }
    QVERIFY(rig.cnc.boardPackets().isEmpty());
    for (const BoardCommand &command : rig.board.commands())
        QCOMPARE(command, (BoardCommand{86, QByteArray(1, '\0')}));
}

ZEL_TEST(TstZelCNCFakeBoard)
#include "tst_zelcnc_fakeboard.moc"
