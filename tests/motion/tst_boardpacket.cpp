// The board's status, acknowledge and alarm packets as a device receives them: the address
// byte, the payload, then the frame's sequence, CRC and two spare bytes (count = L + 5).
#include "linkrig.h"

#include <motion/boardpacket.h>
#include <motion/cbfifo.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// A packet as dispatched: address 0x82, the payload, five trailing bytes (sequence, CRC, two
// spare) of 0xEE, which no reader may take for packet bytes.
static QByteArray packet(const QByteArray &payload)
{
    return char(0x82) + payload + QByteArray(5, char(0xEE));
}

static const unsigned char *data(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

static QByteArray le32(qint32 v)
{
    return bytes(
        {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int((v >> 24) & 0xFF)});
}

// '6' or '9' payload up to its state, tick and first mask: fill 0x0102, read 0x11223344, work
// 0x55667788 (the bytes are not in order, so a misplaced field shows), state 2, tick 200.
static QByteArray statusHead(char type, int mask)
{
    return QByteArray(1, type) + bytes({0x02, 0x01}) + le32(0x11223344) + le32(0x55667788) +
           bytes({2, 200, mask});
}

class TstBoardPacket : public QObject
{
    Q_OBJECT

private slots:
    void basicStatusWithoutCounts();
    void basicStatusCounts();
    void extendedStatus();
    void statusTooShort_data();
    void statusTooShort();
    void acknowledgeWorkNumber_data();
    void acknowledgeWorkNumber();
    void alarms_data();
    void alarms();
    void wrongTypes();
    void simulatorAnswers();
};

void TstBoardPacket::basicStatusWithoutCounts()
{
    // Mask 0: the payload ends with the mask byte, 14 bytes, L = 15, the count 20.
    const QByteArray p = packet(statusHead('6', 0));
    QCOMPARE(p.size() - 5 - 1, 14);
    QCOMPARE(p.size(), 15 + 5);
    board_status_t s{};
    QString error;
    QVERIFY2(BoardPacket::readStatus(data(p), p.size(), s, &error), qPrintable(error));
    QCOMPARE(s.type, '6');
    QCOMPARE(s.fill, quint16(0x0102));
    QCOMPARE(s.readCmd, 0x11223344);
    QCOMPARE(s.workCmd, 0x55667788);
    QCOMPARE(s.state, quint8(2));
    QCOMPARE(s.tick, quint8(200));
    QCOMPARE(s.axes, quint16(0));
}

void TstBoardPacket::basicStatusCounts()
{
    const QByteArray p = packet(statusHead('6', 0x07) + le32(-5) + le32(1000000) + le32(7));
    // The counts stand at bytes 15, 19 and 23.
    QCOMPARE(p.mid(15, 4), le32(-5));
    QCOMPARE(p.mid(19, 4), le32(1000000));
    QCOMPARE(p.mid(23, 4), le32(7));
    board_status_t s{};
    QVERIFY(BoardPacket::readStatus(data(p), p.size(), s));
    QCOMPARE(s.axes, quint16(0x07));
    QCOMPARE(s.steps[0], -5);
    QCOMPARE(s.steps[1], 1000000);
    QCOMPARE(s.steps[2], 7);
    QCOMPARE(s.steps[3], 0);
}

void TstBoardPacket::extendedStatus()
{
    // First mask 0x01 (axis 0), the stamp 0x0A0B0C most significant byte first, second mask
    // 0x41 (axes 8 and 14).
    const QByteArray p = packet(statusHead('9', 0x01) + le32(42) + bytes({0x0A, 0x0B, 0x0C, 0x41}) +
                                le32(-1) + le32(123));
    QCOMPARE(BoardPacket::stampByte(0x01), 19);
    QCOMPARE(p.mid(19, 3), bytes({0x0A, 0x0B, 0x0C}));
    QCOMPARE(int(quint8(p[22])), 0x41);
    board_status_t s{};
    QVERIFY(BoardPacket::readStatus(data(p), p.size(), s));
    QCOMPARE(s.type, '9');
    QCOMPARE(s.stamp, quint32(0x0A0B0C));
    QCOMPARE(s.axes, quint16(0x4101));
    QCOMPARE(s.steps[0], 42);
    QCOMPARE(s.steps[8], -1);
    QCOMPARE(s.steps[14], 123);
    QCOMPARE(s.steps[9], 0);
}

void TstBoardPacket::statusTooShort_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("error");
    // The byte at the sequence number's place counts as a packet byte (the simulator's records
    // end there), so each length below is the address byte, the payload and that byte.
    QTest::newRow("'6' without its mask")
        << statusHead('6', 0).left(12) << "'6' packet of 14 bytes: 15 needed";
    QTest::newRow("'6' with one count of three")
        << statusHead('6', 0x07) + le32(1) << "'6' packet of 20 bytes: 27 needed";
    QTest::newRow("'9' without its stamp")
        << statusHead('9', 0) << "'9' packet of 16 bytes: 19 needed";
    QTest::newRow("'9' without its second counts")
        << statusHead('9', 0) + bytes({0, 0, 0, 0x03}) + le32(1)
        << "'9' packet of 24 bytes: 27 needed";
    QTest::newRow("type letter alone") << QByteArray("6") << "'6' packet of 3 bytes: 15 needed";
}

void TstBoardPacket::statusTooShort()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, error);
    const QByteArray p = packet(payload);
    board_status_t s{};
    s.readCmd = 99;
    QString why;
    QVERIFY(!BoardPacket::readStatus(data(p), p.size(), s, &why));
    QCOMPARE(why, error);
    QCOMPARE(s.readCmd, 99);
}

void TstBoardPacket::acknowledgeWorkNumber_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("work");
    const QByteArray head = QByteArray("C") + bytes({0x00, 0x08}) + le32(17);
    QTest::newRow("work 0, no marker: stays 0") << head + le32(0) + le32(555) + bytes({0, 0}) << 0;
    QTest::newRow("work 0 with the marker")
        << head + le32(0) + le32(555) + bytes({0xA5, 0x5A}) << 555;
    QTest::newRow("marker bytes swapped") << head + le32(0) + le32(555) + bytes({0x5A, 0xA5}) << 0;
    QTest::newRow("work set: the marker does not count")
        << head + le32(9) + le32(555) + bytes({0xA5, 0x5A}) << 9;
    QTest::newRow("short acknowledge") << head + le32(0) << 0;
}

void TstBoardPacket::acknowledgeWorkNumber()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, work);
    const QByteArray p = packet(payload);
    board_ack_t a{};
    QString error;
    QVERIFY2(BoardPacket::readAcknowledge(data(p), p.size(), a, &error), qPrintable(error));
    QCOMPARE(a.workCmd, work);
    QCOMPARE(a.readCmd, 17);
    QCOMPARE(a.fill, quint16(0x0800));
}

void TstBoardPacket::alarms_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("'N' at block 1000") << QByteArray("TN") + le32(1000) << true << 1000;
    QTest::newRow("'N' cut short") << QByteArray("TN") + bytes({0xE8, 0x03}) << false << 0;
    QTest::newRow("'C' code 0x77") << QByteArray("TC") + bytes({0x77}) << true << 0x77;
    QTest::newRow("'C' without its code") << QByteArray("TC") << false << 0;
    QTest::newRow("'S' alone") << QByteArray("TS") << true << 0;
    QTest::newRow("no letter") << QByteArray("T") << false << 0;
}

void TstBoardPacket::alarms()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const QByteArray p = packet(payload);
    board_alarm_t a{};
    QString error;
    QCOMPARE(BoardPacket::readAlarm(data(p), p.size(), a, &error), ok);
    if (ok) {
        QCOMPARE(a.letter, payload[1]);
        QCOMPARE(a.value, value);
    } else {
        QVERIFY(!error.isEmpty());
    }
}

void TstBoardPacket::wrongTypes()
{
    const QByteArray ack = packet(QByteArray("C") + QByteArray(17, '\0'));
    board_status_t s{};
    board_ack_t a{};
    board_alarm_t t{};
    QString error;
    QVERIFY(!BoardPacket::readStatus(data(ack), ack.size(), s, &error));
    QCOMPARE(error, QStringLiteral("not a status packet: type 0x43"));
    QVERIFY(!BoardPacket::readAlarm(data(ack), ack.size(), t, &error));
    const QByteArray status = packet(statusHead('6', 0));
    QVERIFY(!BoardPacket::readAcknowledge(data(status), status.size(), a, &error));
    // Counts that hold no packet byte at all.
    QVERIFY(!BoardPacket::readStatus(data(status), 5, s, &error));
    QVERIFY(!BoardPacket::readStatus(nullptr, 40, s, &error));
    QVERIFY(!BoardPacket::readAcknowledge(data(status), -1, a, &error));
}

// A record framed as the controller simulator frames its answers, then handed on as the link
// reader does: the address byte over the length byte, L + 5 bytes from there.
static QByteArray simulatorPacket(const QByteArray &record)
{
    CBFifo queue;
    queue.SendCRC(data(record), record.size());
    cmd_struct *e = queue.takeFirst(cmd_struct::FrameSize);
    QByteArray frame(reinterpret_cast<const char *>(e->frame), e->size);
    delete e;
    const int l = quint8(frame[2]);
    QByteArray p = frame.mid(2) + QByteArray(2, char(0xEE));
    p[0] = frame[1];
    return p.left(l + 5);
}

void TstBoardPacket::simulatorAnswers()
{
    // The simulator's 47-byte status (fill 300, read 7, work 5, state 3, tick 9, all eight
    // axes, the last at bytes 43-46) and its 12-byte acknowledge (fill 300, read 7, work 5):
    // L is the record's length less one, so each record's last byte stands at the sequence
    // number's place.
    QByteArray status = QByteArray(1, char(0x02)) + '6' + bytes({0x2C, 0x01}) + le32(7) + le32(5) +
                        bytes({3, 9, 0xFF});
    for (int axis = 0; axis < 8; ++axis)
        status += le32(axis == 7 ? -123456 : 1000 * axis);
    QCOMPARE(status.size(), 47);
    const QByteArray sp = simulatorPacket(status);
    QCOMPARE(sp.size(), 46 + 5);
    board_status_t s{};
    QString error;
    QVERIFY2(BoardPacket::readStatus(data(sp), sp.size(), s, &error), qPrintable(error));
    QCOMPARE(s.fill, quint16(300));
    QCOMPARE(s.readCmd, 7);
    QCOMPARE(s.workCmd, 5);
    QCOMPARE(s.state, quint8(3));
    QCOMPARE(s.axes, quint16(0xFF));
    QCOMPARE(s.steps[1], 1000);
    QCOMPARE(s.steps[7], -123456);

    const QByteArray ack =
        QByteArray(1, char(0x02)) + 'C' + bytes({0x2C, 0x01}) + le32(7) + le32(0x01020305);
    const QByteArray ap = simulatorPacket(ack);
    QCOMPARE(ap.size(), 11 + 5);
    board_ack_t a{};
    QVERIFY2(BoardPacket::readAcknowledge(data(ap), ap.size(), a, &error), qPrintable(error));
    QCOMPARE(a.fill, quint16(300));
    QCOMPARE(a.readCmd, 7);
    QCOMPARE(a.workCmd, 0x01020305);
}

ZEL_TEST(TstBoardPacket)
#include "tst_boardpacket.moc"
