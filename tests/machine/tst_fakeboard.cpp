// The fake board of the link tests on its own: its frame codec on the link's example frames,
// the packets it lays out, and its script (peer, numbering, answers, silence, bad frames)
// against a host socket of the test.
#include <support/boardframe.h>
#include <support/bytes.h>
#include <support/fakeboard.h>
#include <support/variablewrite.h>
#include <support/zeltestregistry.h>

#include <QUdpSocket>
#include <QtTest>

// Builds what parse() is expected to return for bytes it cannot read: one Broken frame whose
// payload is the unread rest of the datagram, header and address included.
static BoardFrame broken(const QByteArray &rest)
{
    BoardFrame f;
    f.kind = BoardFrame::Broken;
    f.payload = rest;
    return f;
}

// The host's end of the link: a socket on 127.0.0.1 that keeps the frames it receives.
struct Host {
    // Port 0 lets the system pick a free port, which socket.localPort() then tells. The lambda
    // captures this without a context object; that holds because the socket is a member and its
    // connections end with it.
    Host()
    {
        bound = socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            // Qt does not signal readyRead again while datagrams are left unread, so the loop has
            // to empty the socket.
            while (socket.hasPendingDatagrams()) {
                QByteArray d(int(socket.pendingDatagramSize()), '\0');
                socket.readDatagram(d.data(), d.size());
                frames += BoardFrame::parse(d);
            }
        });
    }
    bool send(const BoardFrame &frame, quint16 port)
    {
        // True means that the whole datagram was handed to the local socket, not that the board
        // has read it. The tests wait for that with the QTRY_ macros, which run the event loop.
        const QByteArray d = frame.encoded();
        return socket.writeDatagram(d, QHostAddress::LocalHost, port) == d.size();
    }

    QUdpSocket socket;
    bool bound = false;
    QList<BoardFrame> frames;
};

// Variable write payloads of the main board (short form), as device command 118 carries them.
static QByteArray mailboxWrite(int code, int low, int high)
{
    // The 14 counts the bytes after 118, itself included, and the words go low byte first. With
    // code 20, low 4464 and high 1 the words are 20 0, 0x70 0x11, 1 0: 4464 is 0x1170, and the two
    // halves together make 65536 + 4464 = 70000.
    return bytes({118, 2, 14, 212, 7, 0, 0, 0, code & 0xFF, code >> 8, low & 0xFF, low >> 8,
                  high & 0xFF, high >> 8, 0});
}

// The functions down to statusFieldsByName() need no socket. Each later one makes its own
// FakeBoard and Host, so the board's frame numbers start at 0 there.
class TstFakeBoard : public QObject
{
    Q_OBJECT

private slots:
    void frameVectors_data();
    void frameVectors();
    void crcVectors_data();
    void crcVectors();
    void parseStopsAtBytesThatMakeNoFrame_data();
    void parseStopsAtBytesThatMakeNoFrame();
    void packetLayouts_data();
    void packetLayouts();
    void statusFieldsByName();
    void learnsItsPeerAndNumbersItsFrames();
    void logDecodesCommandsWritesAndMailbox();
    void scriptedAnswers();
    void silenceAndPeriodicPackets();
    void badFramesOnRequest();
};

void TstFakeBoard::frameVectors_data()
{
    // In the first row L is 2, for one payload byte and the sequence number, and the CRC 0xA2A4
    // follows low byte first. The restart flag adds 0x20 to the address, 0x82 to 0xA2, and the
    // header changes with it; the CRC stays the same, as it covers neither of them.
    QTest::addColumn<BoardFrame>("frame");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("payload 04, sequence 0") << BoardFrame::longFrame(bytes({0x04}), 0)
                                            << bytes({0xBD, 0x82, 0x02, 0x04, 0x00, 0xA4, 0xA2});
    QTest::newRow("payload 04, sequence 0, restart flag")
        << BoardFrame::longFrame(bytes({0x04}), 0, true)
        << bytes({0xB1, 0xA2, 0x02, 0x04, 0x00, 0xA4, 0xA2});
    QTest::newRow("poll: address 0x02") << BoardFrame::poll() << bytes({0xB3, 0x02});
    QTest::newRow("poll: address 0x22") << BoardFrame::poll(true) << bytes({0xBF, 0x22});
}

void TstFakeBoard::frameVectors()
{
    QFETCH(BoardFrame, frame);
    QFETCH(QByteArray, wire);
    QCOMPARE(frame.encoded(), wire);
    QCOMPARE(BoardFrame::parse(wire), QList<BoardFrame>{frame});
    // The header is 0xB0 or'ed with the syndrome of the address byte.
    QCOMPARE(int(quint8(wire.at(0))), 0xB0 | BoardFrame::syndrome(quint8(wire.at(1))));
}

void TstFakeBoard::crcVectors_data()
{
    // The input leaves out header and address. 0x31C3 for the digits 1 to 9 is the well-known
    // check value of the CRC with polynomial 0x1021 and start value 0; that start value is also
    // why empty input gives 0.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("crc");
    QTest::newRow("L, payload 04 and sequence 0 of the example")
        << bytes({0x02, 0x04, 0x00}) << 0xA2A4;
    QTest::newRow("check value") << QByteArray("123456789") << 0x31C3;
    QTest::newRow("nothing") << QByteArray() << 0;
}

void TstFakeBoard::crcVectors()
{
    QFETCH(QByteArray, input);
    QFETCH(int, crc);
    QCOMPARE(int(BoardFrame::crc16(input)), crc);
}

void TstFakeBoard::parseStopsAtBytesThatMakeNoFrame_data()
{
    // Once a frame fails, everything from its header on becomes the payload of one Broken frame,
    // while good frames ahead of it stay in the list.
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QList<BoardFrame>>("frames");
    const QByteArray good = bytes({0xBD, 0x82, 0x02, 0x04, 0x00, 0xA4, 0xA2});
    const BoardFrame goodFrame = BoardFrame::longFrame(bytes({0x04}), 0);
    QTest::newRow("two frames and a poll")
        << good + bytes({0xB3, 0x02}) + bytes({0xBD, 0x82, 0x02, 0x04, 0x01, 0x85, 0xB2})
        << QList<BoardFrame>{goodFrame, BoardFrame::poll(),
                             BoardFrame::longFrame(bytes({0x04}), 1)};
    QTest::newRow("wrong CRC") << bytes({0xBD, 0x82, 0x02, 0x04, 0x00, 0xA4, 0xA3})
                               << QList<BoardFrame>{
                                      broken(bytes({0xBD, 0x82, 0x02, 0x04, 0x00, 0xA4, 0xA3}))};
    QTest::newRow("L 0 behind a good frame")
        << good + bytes({0xBD, 0x82, 0x00})
        << QList<BoardFrame>{goodFrame, broken(bytes({0xBD, 0x82, 0x00}))};
    QTest::newRow("L 240") << bytes({0xBD, 0x82, 240})
                           << QList<BoardFrame>{broken(bytes({0xBD, 0x82, 240}))};
    QTest::newRow("cut short") << good.left(6) << QList<BoardFrame>{broken(good.left(6))};
    // 0xB3 is the header of address 0x02, while 0x82 goes with 0xBD, so the two bytes do not
    // match.
    QTest::newRow("header of another address")
        << bytes({0xB3, 0x82}) << QList<BoardFrame>{broken(bytes({0xB3, 0x82}))};
    QTest::newRow("a lone header") << bytes({0xBD}) << QList<BoardFrame>{broken(bytes({0xBD}))};
}

void TstFakeBoard::parseStopsAtBytesThatMakeNoFrame()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QList<BoardFrame>, frames);
    QCOMPARE(BoardFrame::parse(datagram), frames);
}

void TstFakeBoard::packetLayouts_data()
{
    // Numbers go low byte first. versionPacket() takes major before minor, but the packet holds
    // them the other way round: for (17, 5) the 5 lands at index 3 and the 17 at index 4. The name
    // of eight characters is filled up to twelve with zeros.
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QByteArray>("expected");
    // From the type letter on; packet byte k (counted from the address byte) is index k - 1.
    QTest::newRow("'v': minor at 4, major at 5, the name at 6 to 17")
        << FakeBoard::versionPacket(17, 5, "000QX012")
        << bytes({'v', 0, 0, 5, 17, '0', '0', '0', 'Q', 'X', '0', '1', '2', 0, 0, 0, 0});
    QTest::newRow("'v': a longer name is cut at 12")
        << FakeBoard::versionPacket(1, 2, "000QX006R04A-EXTRA")
        << bytes({'v', 0, 0, 2, 1, '0', '0', '0', 'Q', 'X', '0', '0', '6', 'R', '0', '4', 'A'});
    QTest::newRow("'M' 'R': the CRC at message bytes 1 and 2")
        << FakeBoard::romCrcPacket(0xA2A4) << bytes({'M', 'R', 0xA4, 0xA2});
    QTest::newRow("'T' 'N': the block number at 3 to 6")
        << FakeBoard::alarmPacket('N', 1000) << bytes({'T', 'N', 0xE8, 0x03, 0, 0});
    QTest::newRow("'Y': minor at 4, major at 5")
        << FakeBoard::resetPacket(17, 9) << bytes({'Y', 0, 0, 9, 17, 0});
    // The 32-bit values are signed, so -1 becomes four 0xFF bytes. The last byte is the axis mask,
    // here 0 with no values behind it.
    QTest::newRow("'6' without axes ends at byte 14")
        << FakeBoard::positionPacket(0x0102, 7, -1, 2, 200)
        << bytes({'6', 0x02, 0x01, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 200, 0});
    // Mask 0x05 has bits 0 and 2 set. The values follow in that order with no gap for axis 1: 1000
    // is 0x3E8, sent as E8 03 00 00, and -2 is FE FF FF FF.
    QTest::newRow("'6' with axes 0 and 2")
        << FakeBoard::positionPacket(0, 1, 1, 3, 0, 0x05, {1000, -2})
        << bytes({'6', 0, 0,    1,    0,    0, 0, 1,    0,    0,    0,
                  3,   0, 0x05, 0xE8, 0x03, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
    QTest::newRow("another letter with its body")
        << FakeBoard::packet('c', bytes({1, 2})) << bytes({'c', 1, 2});
}

void TstFakeBoard::packetLayouts()
{
    QFETCH(QByteArray, packet);
    QFETCH(QByteArray, expected);
    QCOMPARE(packet, expected);
}

void TstFakeBoard::statusFieldsByName()
{
    // The values differ from field to field and from element to element, so a swapped field, a
    // shifted offset or a reversed byte order shows in the comparisons below.
    FakeBoard::Status s;
    s.inputs = 0x0807060504030201ull;
    s.outputs = 0x1817161514131211ull;
    s.inputs_hi = 0x2827262524232221ull;
    s.inputs_top = 0x34333231u;
    for (int i = 0; i < 8; ++i) {
        s.pwm[i] = quint16(0x4000 + i);
        s.adc[i] = quint16(0x5000 + i);
    }
    s.dac[0] = 0x6000;
    s.dac[1] = 0x6001;
    s.plc_proc = 60;
    s.msg_code = 0x0457;
    for (int i = 0; i < 8; ++i)
        s.msg_param[i] = quint8(0x70 + i);
    s.inputs_ext = 0x8887868584838281ull;
    const QByteArray p = s.packet();
    // Packet bytes 1 to 95.
    QCOMPARE(p.size(), 95);
    // Reads a little-endian number at a packet byte counted from 1, so at(2, 8) starts at index 1.
    // The cast to quint8 comes first because char may be signed, and a byte such as 0x88 would
    // then set all the higher bits as well.
    const auto at = [&p](int packetByte, int width) {
        quint64 v = 0;
        for (int i = 0; i < width; ++i)
            v |= quint64(quint8(p.at(packetByte - 1 + i))) << (8 * i);
        return v;
    };
    QCOMPARE(char(p.at(0)), 'H');
    QCOMPARE(at(2, 8), 0x0807060504030201ull);
    QCOMPARE(at(10, 8), 0x1817161514131211ull);
    QCOMPARE(at(18, 8), 0x2827262524232221ull);
    QCOMPARE(at(26, 4), 0x34333231ull);
    // The pwm and adc arrays are split in the packet: pwm[0] to pwm[3] lie at 30 to 37 and the
    // rest at 72 to 79; adc[0] to adc[5] lie at 38 to 49 and the last two at 68 to 71.
    QCOMPARE(at(30, 2), 0x4000ull);
    QCOMPARE(at(36, 2), 0x4003ull);
    QCOMPARE(at(38, 2), 0x5000ull);
    QCOMPARE(at(48, 2), 0x5005ull);
    QCOMPARE(at(50, 2), 0x6000ull);
    QCOMPARE(at(52, 2), 0x6001ull);
    QCOMPARE(at(54, 2), 60ull);
    QCOMPARE(at(56, 2), 0ull);
    QCOMPARE(at(58, 2), 0x0457ull);
    QCOMPARE(at(60, 8), 0x7776757473727170ull);
    QCOMPARE(at(68, 2), 0x5006ull);
    QCOMPARE(at(70, 2), 0x5007ull);
    QCOMPARE(at(72, 2), 0x4004ull);
    QCOMPARE(at(78, 2), 0x4007ull);
    QCOMPARE(at(80, 8), 0x8887868584838281ull);
    QCOMPARE(at(88, 8), 0ull);
}

void TstFakeBoard::learnsItsPeerAndNumbersItsFrames()
{
    FakeBoard board;
    Host host;
    QVERIFY(board.isBound() && host.bound);
    QVERIFY(board.port() != 0);
    // Nobody to send to yet.
    QVERIFY(!board.hasPeer());
    // Without a peer the send is refused with false. The board takes its peer from a datagram it
    // receives, so the host has to speak first.
    QVERIFY(!board.sendDatagram(bytes({1})));
    QVERIFY(host.send(BoardFrame::poll(true), board.port()));
    QTRY_VERIFY(board.hasPeer());
    QCOMPARE(board.peerPort(), host.socket.localPort());
    QCOMPARE(board.frames(), QList<BoardFrame>{BoardFrame::poll(true)});
    QCOMPARE(board.datagrams(), QList<QByteArray>{bytes({0xBF, 0x22})});
    QCOMPARE(board.senderPorts(), QList<quint16>{host.socket.localPort()});

    board.sendPacket(bytes({'6'}));
    board.sendPacket(bytes({'C'}));
    // The flag acts on frames sent after it and does not restart the numbering: the 'H' frame
    // still gets number 2.
    board.setRestartFlag(true);
    board.sendPacket(bytes({'H'}));
    QTRY_COMPARE(host.frames.size(), 3);
    QCOMPARE(host.frames, (QList<BoardFrame>{BoardFrame::longFrame(bytes({'6'}), 0),
                                             BoardFrame::longFrame(bytes({'C'}), 1),
                                             BoardFrame::longFrame(bytes({'H'}), 2, true)}));
}

void TstFakeBoard::logDecodesCommandsWritesAndMailbox()
{
    FakeBoard board;
    Host host;
    QVERIFY(host.send(BoardFrame::poll(true), board.port()));
    QVERIFY(host.send(BoardFrame::longFrame(mailboxWrite(20, 4464, 1), 0, true), board.port()));
    // Long form: slave 40, first 1000, mask 1, one value.
    QVERIFY(host.send(
        BoardFrame::longFrame(bytes({118, 40, 11, 0xE8, 0x03, 1, 0, 0, 0, 0x34, 0x12, 0}), 1),
        board.port()));
    QVERIFY(host.send(BoardFrame::longFrame(bytes({0, 64, 0}), 2), board.port()));
    // The poll counts as a frame but brings no command, hence four frames here and three commands
    // below.
    QTRY_COMPARE(board.frames().size(), 4);
    QCOMPARE(board.frames()[1], BoardFrame::longFrame(mailboxWrite(20, 4464, 1), 0, true));
    QCOMPARE(board.commands(),
             (QList<BoardCommand>{{118, mailboxWrite(20, 4464, 1).mid(1)},
                                  {118, bytes({40, 11, 0xE8, 0x03, 1, 0, 0, 0, 0x34, 0x12, 0})},
                                  {0, bytes({64, 0})}}));
    const QList<VariableWrite> writes = board.writes();
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[1].slave, 40);
    QCOMPARE(writes[1].first, 1000);
    QCOMPARE(writes[1].mask, 1u);
    QCOMPARE(writes[1].values, QVector<quint16>{0x1234});
    QVERIFY(writes[0].wellFormed && writes[1].wellFormed);
    QCOMPARE(board.mailbox(), QList<QVector<quint16>>{QVector<quint16>({20, 4464, 1})});

    board.clearLog();
    QVERIFY(board.frames().isEmpty() && board.datagrams().isEmpty());
}

void TstFakeBoard::scriptedAnswers()
{
    FakeBoard board;
    Host host;
    board.answerVersion(17, 5, "000QX012");
    board.answerRomCrc(0xBEEF);
    QVERIFY(host.send(BoardFrame::poll(true), board.port()));
    QTRY_VERIFY(board.hasPeer());
    // Other commands and other mailbox codes get no answer; the requests each get theirs, in
    // turn.
    QVERIFY(host.send(BoardFrame::longFrame(bytes({0, 64, 0}), 0), board.port()));
    QVERIFY(host.send(BoardFrame::longFrame(mailboxWrite(21, 300, 0), 1), board.port()));
    QVERIFY(host.send(BoardFrame::longFrame(bytes({86, 0}), 2), board.port()));
    QVERIFY(host.send(BoardFrame::longFrame(mailboxWrite(20, 300, 0), 3), board.port()));
    // A wrong answer to command 0 or to code 21 would stand in the list ahead of an expected one.
    // The answers carry the board's own numbers 0 and 1, not 2 and 3 from the requests.
    QTRY_COMPARE(host.frames.size(), 2);
    QCOMPARE(host.frames, (QList<BoardFrame>{
                              BoardFrame::longFrame(FakeBoard::versionPacket(17, 5, "000QX012"), 0),
                              BoardFrame::longFrame(bytes({'M', 'R', 0xEF, 0xBE}), 1)}));
    QCOMPARE(board.mailbox(), (QList<QVector<quint16>>{QVector<quint16>({21, 300, 0}),
                                                       QVector<quint16>({20, 300, 0})}));
}

void TstFakeBoard::silenceAndPeriodicPackets()
{
    FakeBoard board;
    Host host;
    board.answerVersion(1, 0, "000QX010");
    QVERIFY(host.send(BoardFrame::poll(), board.port()));
    QTRY_VERIFY(board.hasPeer());
    const QByteArray alarm = FakeBoard::alarmPacket('S', 0);
    board.sendPeriodically(alarm, 10);
    // How many alarms go out depends on the timer, so the test waits for at least three and counts
    // them afterwards.
    QTRY_VERIFY(host.frames.size() >= 3);
    board.stopPeriodic();
    // What was sent before the stop is on its way on the loopback; it is in once the
    // requests of the host, sent after it, have been answered.
    board.setSilent(true);
    QVERIFY(host.send(BoardFrame::longFrame(bytes({86, 0}), 0), board.port()));
    // The request is logged although it gets no answer: silence stops the sending, not the
    // receiving.
    QTRY_COMPARE(board.commands().size(), 1);
    board.sendPacket(alarm);
    board.sendBadCrc(alarm);
    board.setSilent(false);
    QVERIFY(host.send(BoardFrame::longFrame(bytes({86, 0}), 1), board.port()));
    QTRY_VERIFY(!host.frames.isEmpty() && host.frames.last().payload.startsWith('v'));
    // The periodic packets numbered on; nothing went out while silent, and no number was
    // taken; the one answer that did go out is the last frame.
    const int periodic = host.frames.size() - 1;
    // With three alarms received, for example, they carry 0, 1 and 2, and the answer behind them
    // carries 3.
    for (int i = 0; i < periodic; ++i)
        QCOMPARE(host.frames[i], BoardFrame::longFrame(alarm, i));
    QCOMPARE(host.frames.last(),
             BoardFrame::longFrame(FakeBoard::versionPacket(1, 0, "000QX010"), periodic));
}

void TstFakeBoard::badFramesOnRequest()
{
    FakeBoard board;
    Host host;
    QVERIFY(host.send(BoardFrame::poll(), board.port()));
    QTRY_VERIFY(board.hasPeer());
    const QByteArray version = FakeBoard::versionPacket(17, 5, "000QX012");
    board.sendBadCrc(version);
    board.sendZeroLength();
    // Cuts the payload to 4 bytes but frames it properly, so it parses as a good frame around an
    // incomplete 'v' packet.
    board.sendTruncated(version, 4);
    QTRY_COMPARE(host.frames.size(), 3);
    // The bad CRC: the frame of sequence 0 with the CRC's high byte changed.
    QByteArray badCrc = BoardFrame::longFrame(version, 0).encoded();
    // The CRC ends the frame low byte first, so the last byte is its high one. One flipped bit is
    // enough to make the check fail.
    badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 0x01);
    QCOMPARE(host.frames[0], broken(badCrc));
    QCOMPARE(host.frames[1], broken(bytes({0xBD, 0x82, 0x00})));
    // A good frame, the first numbered one: the bad frames took no number.
    QCOMPARE(host.frames[2], BoardFrame::longFrame(bytes({'v', 0, 0, 5}), 0));
}

ZEL_TEST(TstFakeBoard)
#include "tst_fakeboard.moc"
