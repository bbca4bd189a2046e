// The link reader over real UDP on 127.0.0.1, against a board played by the test: frames found
// across and within datagrams, bad frames dropped, the loader answer, the board-only filter,
// the carrier events and the reopen.
#include "linkrig.h"

#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>

// The link's example frame: payload 0x04, sequence 0 (and 1).
static QByteArray example0()
{
    return bytes({0xBD, 0x82, 0x02, 0x04, 0x00, 0xA4, 0xA2});
}

static QByteArray example1()
{
    return bytes({0xBD, 0x82, 0x02, 0x04, 0x01, 0x85, 0xB2});
}

// The first `n` bytes of a dispatched packet.
static QByteArray head(const QByteArray &packet, int n)
{
    return packet.left(n);
}

class TstCReadMaster : public QObject
{
    Q_OBJECT

private slots:
    void twoFramesInOneDatagram();
    void frameSplitOverTwoDatagrams_data();
    void frameSplitOverTwoDatagrams();
    void strayHeaderTakenOver_data();
    void strayHeaderTakenOver();
    void badLengthAndCrcDropped_data();
    void badLengthAndCrcDropped();
    void pollsAreNotDispatched();
    void sequenceGaps_data();
    void sequenceGaps();
    void loaderAnswerNotParsed_data();
    void loaderAnswerNotParsed();
    void framesBeforeTheFirstWriteOnlyChecked();
    void foreignSenderDropped();
    void twoMastersBindConsecutivePorts();
    void reopenOfABoundLinkDoesNothing();
    void restartReportsTheDeviceUp();
    void silenceAndTheCarrier();
};

void TstCReadMaster::twoFramesInOneDatagram()
{
    LinkRig rig;
    rig.startReader();
    rig.poll();
    rig.boardSends(example0() + example1());
    QTRY_COMPARE(rig.device.packets.size(), 2);
    // Each packet: the address byte, the payload, the sequence, the CRC, two spare bytes.
    QCOMPARE(rig.device.packets[0].size(), 7);
    QCOMPARE(head(rig.device.packets[0], 5), bytes({0x82, 0x04, 0x00, 0xA4, 0xA2}));
    QCOMPARE(head(rig.device.packets[1], 5), bytes({0x82, 0x04, 0x01, 0x85, 0xB2}));
    QCOMPARE(int(rig.reader()->frameStatus), 1);
}

void TstCReadMaster::frameSplitOverTwoDatagrams_data()
{
    QTest::addColumn<int>("split");
    // Where the parser stands after the first part.
    QTest::addColumn<int>("state");
    QTest::newRow("after the header") << 1 << 2;
    QTest::newRow("after the address") << 2 << 3;
    QTest::newRow("after L") << 3 << 4;
    QTest::newRow("in the payload") << 4 << 4;
    QTest::newRow("after the sequence") << 5 << 5;
    QTest::newRow("between the CRC bytes") << 6 << 6;
}

void TstCReadMaster::frameSplitOverTwoDatagrams()
{
    QFETCH(int, split);
    QFETCH(int, state);
    LinkRig rig;
    rig.startReader();
    rig.poll();
    rig.boardSends(example0().left(split));
    QTRY_COMPARE(int(rig.reader()->parserState), state);
    QCOMPARE(rig.device.packets.size(), 0);
    rig.boardSends(example0().mid(split));
    QTRY_COMPARE(rig.device.packets.size(), 1);
    QCOMPARE(head(rig.device.packets[0], 5), bytes({0x82, 0x04, 0x00, 0xA4, 0xA2}));
}

void TstCReadMaster::strayHeaderTakenOver_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("one stray header") << bytes({0xB5});
    QTest::newRow("two stray headers") << bytes({0xB5, 0xB5});
    QTest::newRow("noise, then a stray header") << bytes({0x00, 0x41, 0xB7});
}

void TstCReadMaster::strayHeaderTakenOver()
{
    QFETCH(QByteArray, before);
    LinkRig rig;
    rig.startReader();
    rig.poll();
    rig.boardSends(before + example0());
    QTRY_COMPARE(rig.device.packets.size(), 1);
    QCOMPARE(head(rig.device.packets[0], 5), bytes({0x82, 0x04, 0x00, 0xA4, 0xA2}));
}

void TstCReadMaster::badLengthAndCrcDropped_data()
{
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("status");
    QTest::newRow("L 0") << bytes({0xBD, 0x82, 0x00}) << "serial_error_length (b=0) AnswerLength=3"
                         << 4;
    QTest::newRow("L 240") << bytes({0xBD, 0x82, 240})
                           << "serial_error_length (b=240) AnswerLength=3" << 4;
    QTest::newRow("L 241") << bytes({0xBD, 0x82, 241})
                           << "serial_error_length (b=241) AnswerLength=3" << 4;
    QTest::newRow("L 255") << bytes({0xBD, 0x82, 255})
                           << "serial_error_length (b=255) AnswerLength=3" << 4;
    QTest::newRow("CRC high byte wrong") << bytes({0xBD, 0x82, 0x02, 0x04, 0x00, 0xA4, 0xA3})
                                         << "serial_crc_error (in_crc=a3a4)  !=  (CRC16 a2a4)" << 5;
    QTest::newRow("payload changed")
        << bytes({0xBD, 0x82, 0x02, 0x05, 0x00, 0xA4, 0xA2}) << "serial_crc_error" << 5;
    QTest::newRow("sequence changed")
        << bytes({0xBD, 0x82, 0x02, 0x04, 0x01, 0xA4, 0xA2}) << "serial_crc_error" << 5;
}

void TstCReadMaster::badLengthAndCrcDropped()
{
    QFETCH(QByteArray, bad);
    QFETCH(QString, line);
    QFETCH(int, status);
    LogCapture log;
    LinkRig rig;
    rig.startReader();
    rig.poll();
    rig.boardSends(bad);
    QTRY_COMPARE(int(rig.reader()->frameStatus), status);
    QCOMPARE(log.count(line), 1);
    QCOMPARE(log.count(status == 4 ? "Length!" : "CRC!"), 1);
    QCOMPARE(rig.device.packets.size(), 0);
    QCOMPARE(int(rig.reader()->parserState), 1);

    // The parser hunts on: a good frame behind the bad one, in the same datagram, is taken.
    rig.boardSends(bad + example1());
    QTRY_COMPARE(rig.device.packets.size(), 1);
    QCOMPARE(head(rig.device.packets[0], 5), bytes({0x82, 0x04, 0x01, 0x85, 0xB2}));
}

void TstCReadMaster::pollsAreNotDispatched()
{
    LinkRig rig;
    rig.startReader();
    rig.poll();
    rig.boardSends(bytes({0xB3, 0x02}));
    QTRY_COMPARE(int(rig.reader()->frameStatus), 2);
    QCOMPARE(rig.device.packets.size(), 0);
    QCOMPARE(int(rig.reader()->carrierDown), 0x80);
}

void TstCReadMaster::sequenceGaps_data()
{
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("next");
    QTest::addColumn<bool>("gap");
    QTest::newRow("next number") << 5 << 6 << false;
    QTest::newRow("wrap 255 to 0") << 255 << 0 << false;
    QTest::newRow("0 after 5: the board restarted") << 5 << 0 << false;
    QTest::newRow("0 after 200") << 200 << 0 << false;
    QTest::newRow("0 after 0") << 0 << 0 << false;
    QTest::newRow("one lost") << 5 << 7 << true;
    QTest::newRow("back by one") << 5 << 4 << true;
}

void TstCReadMaster::sequenceGaps()
{
    QFETCH(int, previous);
    QFETCH(int, next);
    QFETCH(bool, gap);
    LogCapture log;
    LinkRig rig;
    rig.startReader();
    rig.poll();
    rig.boardSends(boardFrame(bytes({'6'}), previous));
    QTRY_COMPARE(rig.device.packets.size(), 1);
    const int before = log.count("??SEQ");
    rig.boardSends(boardFrame(bytes({'6'}), next));
    // A gap is reported, the frame taken all the same.
    QTRY_COMPARE(rig.device.packets.size(), 2);
    QCOMPARE(log.count("??SEQ") - before, gap ? 1 : 0);
    QCOMPARE(int(rig.reader()->expectedSeq), (next + 1) % 256);
}

void TstCReadMaster::loaderAnswerNotParsed_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("brokenAt");
    QTest::addColumn<bool>("loader");
    QTest::newRow("32 bytes: a loader answer") << 32 << -1 << true;
    QTest::newRow("31 bytes") << 31 << -1 << false;
    QTest::newRow("33 bytes") << 33 << -1 << false;
    QTest::newRow("byte 7 off the pattern") << 32 << 7 << false;
    QTest::newRow("byte 15 off the pattern") << 32 << 15 << false;
    QTest::newRow("byte 0 off the pattern") << 32 << 0 << false;
}

void TstCReadMaster::loaderAnswerNotParsed()
{
    QFETCH(int, length);
    QFETCH(int, brokenAt);
    QFETCH(bool, loader);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    LinkRig rig;
    rig.startReader();
    rig.poll();
    // 160, 165, ..., 235, then a whole good frame and zeros.
    QByteArray datagram;
    for (int k = 0; k < 16; ++k)
        datagram.append(char(160 + 5 * k));
    datagram += example0();
    datagram.append(QByteArray(length - datagram.size(), '\0'));
    if (brokenAt >= 0)
        datagram[brokenAt] = char(datagram[brokenAt] + 1);
    rig.boardSends(datagram);
    if (loader) {
        QTRY_COMPARE(core.loaderAnswers.size(), 1);
        QCOMPARE(core.loaderAnswers[0], datagram);
        QCOMPARE(int(rig.reader()->parserState), 1);
        QCOMPARE(int(rig.reader()->frameStatus), 0);
    } else {
        // Parsed: the pattern's bytes B4 B9 BE read as a header, its address and L = 190, which
        // takes the rest of the datagram as the body of a frame still to come.
        QTRY_COMPARE(int(rig.reader()->parserState), 4);
        QCOMPARE(rig.reader()->frameLength, 190);
        QCOMPARE(core.loaderAnswers.size(), 0);
    }
    QCOMPARE(rig.device.packets.size(), 0);
}

void TstCReadMaster::framesBeforeTheFirstWriteOnlyChecked()
{
    LinkRig rig;
    rig.startReader();
    QVERIFY(!rig.reader()->processing);
    rig.boardSends(example0());
    // Checked: a good frame, its sequence taken ...
    QTRY_COMPARE(int(rig.reader()->frameStatus), 1);
    QCOMPARE(int(rig.reader()->expectedSeq), 1);
    // ... but neither dispatched nor taken as the board's carrier.
    QCOMPARE(rig.device.packets.size(), 0);
    QCOMPARE(int(rig.reader()->carrierDown), 0x80);
    QVERIFY(rig.reader()->carrierTimer.isActive());
    QCOMPARE(rig.device.eventNames, QStringList());

    // The writer's first complete datagram, the poll, reaches the board.
    rig.poll();
    QVERIFY(rig.reader()->processing);
    QTRY_COMPARE(rig.board.datagrams().size(), 1);
    QCOMPARE(rig.board.datagrams()[0], bytes({0xBF, 0x22}));
    QCOMPARE(rig.board.senderPorts()[0], rig.localPort());
    rig.boardSends(example1());
    QTRY_COMPARE(rig.device.packets.size(), 1);
    // The first good frame while the carrier timer runs: restored.
    QCOMPARE(rig.device.eventNames, QStringList({"restored"}));
    QCOMPARE(int(rig.reader()->carrierDown), 0);
    QVERIFY(!rig.reader()->carrierTimer.isActive());
}

void TstCReadMaster::foreignSenderDropped()
{
    FakeBoard stranger(QHostAddress(QStringLiteral("127.0.0.2")));
    if (!stranger.isBound())
        QSKIP("127.0.0.2 cannot be bound here");
    LinkRig rig;
    rig.startReader();
    rig.poll();
    QVERIFY(stranger.sendTo(example0(), rig.localPort()));
    rig.boardSends(example1());
    // Both datagrams are queued at the reader once sent on the loopback.
    QTRY_VERIFY(!rig.reader()->dataReady() && !rig.device.packets.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(rig.device.packets.size(), 1);
    QCOMPARE(head(rig.device.packets[0], 5), bytes({0x82, 0x04, 0x01, 0x85, 0xB2}));
    // The stranger's frame was never parsed: the board's frame was the first one seen.
    QCOMPARE(int(rig.reader()->expectedSeq), 2);
}

void TstCReadMaster::twoMastersBindConsecutivePorts()
{
    std::unique_ptr<CCommon_Master> first, second;
    quint16 base = 0;
    QVERIFY(bindOnFreePort(
        [&](quint16 port) {
            base = port;
            CRUDP_Master::MasterPort = base;
            first = std::make_unique<CCommon_Master>(0);
            second = std::make_unique<CCommon_Master>(0);
            first->reader->StartProcess();
            second->reader->StartProcess();
            return first->reader->isOpen && second->reader->isOpen;
        },
        2, QHostAddress(QHostAddress::AnyIPv4)));
    QCOMPARE(first->reader->socket->localPort(), base);
    QCOMPARE(second->reader->socket->localPort(), quint16(base + 1));
    QCOMPARE(CRUDP_Master::MasterPort, quint16(base + 2));
    first->stop();
    second->stop();
}

void TstCReadMaster::reopenOfABoundLinkDoesNothing()
{
    LinkRig rig;
    QVERIFY(rig.openFromFreePorts(2, [&] { rig.startReader(); }));
    QUdpSocket *socket = rig.reader()->socket;
    rig.master.ReOpen();
    QCOMPARE(rig.reader()->socket, socket);
    QCOMPARE(rig.localPort(), rig.firstPort);
    QCOMPARE(CRUDP_Master::MasterPort, quint16(rig.firstPort + 1));

    // Unbound, it binds again on the next port.
    rig.reader()->Close();
    rig.master.ReOpen();
    QVERIFY(rig.reader()->isOpen);
    QCOMPARE(rig.localPort(), quint16(rig.firstPort + 1));
}

void TstCReadMaster::restartReportsTheDeviceUp()
{
    LinkRig rig;
    QVERIFY(rig.openFromFreePorts(2, [&] { rig.master.start(); }));
    // The writer's poll goes out at its start; the board answers.
    QTRY_COMPARE(rig.board.datagrams().size(), 1);
    QTRY_VERIFY(rig.reader()->processing);
    rig.boardSends(example0());
    QTRY_COMPARE(rig.device.eventNames, QStringList({"restored"}));

    // The link is lost and reopened: a new socket on the next port, the carrier down again,
    // nothing dispatched until the writer has written through the new socket.
    rig.reader()->Close();
    rig.master.ReOpen();
    const quint16 port = rig.localPort();
    QCOMPARE(port, quint16(rig.firstPort + 1));
    QCOMPARE(int(rig.reader()->carrierDown), 0x80);
    QVERIFY(!rig.reader()->processing);
    QVERIFY(!rig.reader()->carrierTimer.isActive());
    rig.boardSends(example1());
    QTRY_COMPARE(int(rig.reader()->expectedSeq), 2);
    QCOMPARE(rig.device.packets.size(), 1);

    rig.device.DirectCmd(4);
    QTRY_COMPARE(rig.board.datagrams().size(), 2);
    // Sent from the new port, with the restart flag; the writer's second frame.
    QCOMPARE(rig.board.senderPorts()[1], port);
    QCOMPARE(rig.board.datagrams()[1], boardFrame(bytes({0x04}), 0, 0xA2));
    QTRY_VERIFY(rig.reader()->processing);
    rig.boardSends(boardFrame(bytes({'6'}), 2));
    QTRY_COMPARE(rig.device.packets.size(), 2);
    QCOMPARE(rig.device.eventNames, QStringList({"restored", "up"}));
}

void TstCReadMaster::silenceAndTheCarrier()
{
    LinkRig rig;
    rig.master.start();
    const quint16 bound = rig.localPort();
    QVERIFY(bound != 0);
    QTRY_VERIFY(rig.reader()->processing);
    // The board stays silent: the device hears of it every 3000 ms, and the link is asked to
    // reopen, which leaves a bound link as it is.
    QTRY_VERIFY_WITH_TIMEOUT(rig.device.events("down") >= 2, 15000);
    const qint64 spacing = rig.device.eventTimes[1] - rig.device.eventTimes[0];
    // Qt's default timers may fire up to 5 % early.
    QVERIFY2(spacing >= 2850, qPrintable(QString::number(spacing)));
    QCOMPARE(rig.localPort(), bound);

    rig.boardSends(example0());
    QTRY_COMPARE(rig.device.events("restored"), 1);
    QVERIFY(!rig.reader()->carrierTimer.isActive());
    QCOMPARE(int(rig.reader()->carrierDown), 0);
    QCOMPARE(rig.device.packets.size(), 1);
}

ZEL_TEST(TstCReadMaster)
#include "tst_cread_master.moc"
