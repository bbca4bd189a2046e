// The boards' boot-loader flashing: a real core object on the fixture profile, the board's
// loader played by the fake board's loader peer on port 4242 of a loopback address of each
// case's own (the ports are fixed), announcements handed in as the link reader does.
#include "boardlinkrig.h"
#include "profilerig.h"

#include <core/crc.h>
#include <support/fakeboard.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>

#include <QtTest>

namespace
{
// Each case its own address: two cases must never share the fixed ports.
QHostAddress nextBootloaderTestAddress()
{
    // The counter is raised before use and shared by every rig of the process, so the first
    // address ends in 21 and none comes back. It must not pass 255, the end of the last octet.
    static int last = 20;
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(++last));
}

QByteArray bootloaderTestBytes(std::initializer_list<int> values)
{
    // Taking int values lets callers write bytes above 127 in braces, where a list of char would
    // reject them as narrowing.
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray bootloaderTestWord(quint32 v)
{
    // Numbers go high byte first: 0x12345678 becomes 12 34 56 78. The flash address in a sector
    // datagram runs the other way, low byte first.
    return bootloaderTestBytes({int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF),
                                int(v & 0xFF)});
}

// The loader's 32-byte datagram: the header 0xA0 + 5 * i, then code and body.
QByteArray loaderDatagram(quint8 code, const QByteArray &body)
{
    QByteArray d;
    // The sixteen header bytes run from 0xA0 in steps of 5 up to 0xEB, which puts the code at byte
    // 16.
    for (int k = 0; k < 16; ++k)
        d.append(char(0xA0 + 5 * k));
    d.append(char(code));
    d.append(body);
    // The body may be at most 15 bytes, since header and code take 17 of the 32. An announcement's
    // body has 14 and gets one zero.
    d.append(QByteArray(32 - d.size(), '\0'));
    return d;
}

QByteArray announcement(quint32 model, quint32 id1, quint32 id2, quint32 stamp)
{
    // The model lies in bytes 17 and 18, followed by the two identifiers and the stamp with four
    // bytes each, all high byte first.
    return loaderDatagram(0x33, bootloaderTestBytes({int(model >> 8), int(model & 0xFF)}) +
                                    bootloaderTestWord(id1) + bootloaderTestWord(id2) +
                                    bootloaderTestWord(stamp));
}

// A reply on the loader socket: 16 bytes nobody reads, code, status, detail.
QByteArray loaderReply(quint8 code, quint8 status, quint8 detail = 0, int size = 32)
{
    // The code lies at byte 16, the status at 17 and the detail at 18. A size of 18 therefore cuts
    // off just the detail, and a size of 2 leaves nothing but filler.
    QByteArray r(16, char(0x5A));
    r.append(char(code));
    r.append(char(status));
    r.append(char(detail));
    r.append(QByteArray(qMax(0, size - r.size()), '\0'));
    return r.left(size);
}

// The test image: byte i is i mod 251.
char imageByte(qint64 i)
{
    // 1024 is not a multiple of 251, so neighbouring sectors differ: sector 1 starts with 1024 mod
    // 251 = 20. A sector read from the wrong offset is noticed.
    return char(i % 251);
}

QByteArray withCrc(QByteArray bytes)
{
    // The checksum is taken before anything is appended and covers all the bytes passed in; it
    // follows them high byte first.
    const quint16 crc = BoardFrame::crc16(bytes);
    bytes.append(char(crc >> 8));
    bytes.append(char(crc & 0xFF));
    return bytes;
}

// A core object on the fixture profile whose controller is the case's address, and the
// board's loader listening there.
struct LoaderRig {
    ProfileRig profile;
    QHostAddress address = nextBootloaderTestAddress();
    FakeBoard board;
    std::unique_ptr<ZelCNC> cnc;
    LogCapture log;

    LoaderRig()
    {
        // The core is made in the constructor's body, when all members exist, so the log capture
        // already runs while the core starts up.
        cnc = std::make_unique<ZelCNC>();
        cnc->loadXMLs();
        // Set after the profile is loaded, so that the case's own address is the one in force when
        // the board starts to listen.
        cnc->controllerAddress = address.toString();
        board.listenAsLoader(address);
    }
    // Members are destroyed in reverse order, which would take the log capture away before the
    // core. The reset ends the core first, while the log, the board and the profile still exist.
    ~LoaderRig() { cnc.reset(); }

    void hand(QByteArray datagram)
    {
        // The handler takes a writable pointer and no length. The datagram is therefore a copy,
        // and callers must pass the full 32 bytes that loaderDatagram() builds.
        cnc->handlerZelLoader(reinterpret_cast<unsigned char *>(datagram.data()));
    }
    const QList<FakeBoard::LoaderDatagram> &received() const { return board.loaderDatagrams(); }
    bool waitFor(int count)
    {
        // The wait keeps the event loop running, which the sockets need, and gives up after ten
        // seconds. It is content with more datagrams than asked for, so exact counts are checked
        // separately.
        return QTest::qWaitFor([this, count] { return received().size() >= count; }, 10000);
    }
    // Whether an image is loaded: a sector request moves the number only then.
    bool imageLoaded()
    {
        // This check has a side effect: with an image loaded it sends a sector and moves the
        // number on. The cases call it where they expect no image.
        const qint32 before = cnc->loaderSector();
        cnc->sendKFirmwareSector();
        return cnc->loaderSector() != before;
    }
};

QByteArray expectedSector(int sector, qint64 imageSize)
{
    // Sector 200 lies at 0x1A010000 + 204800 = 0x1A042000. The datagram carries only the upper
    // three address bytes, low one first (20 04 1A), since the lowest is 0 for every multiple of
    // 1024.
    const quint32 address = 0x1A010000u + 1024u * quint32(sector);
    QByteArray d = bootloaderTestBytes(
        {0x99, sector & 0xFF, 0, int((address >> 8) & 0xFF), int((address >> 16) & 0xFF),
         int(address >> 24)});
    // A sector that reaches past the image's end changes its code from 0x99 to 0x98 and is filled
    // with zeros. Of 2500 bytes, sector 2 holds the last 452 and then 572 zeros.
    for (qint64 i = qint64(sector) * 1024; i < qint64(sector + 1) * 1024; ++i) {
        if (i >= imageSize) {
            d[0] = char(0x98);
            d.append('\0');
        } else {
            d.append(imageByte(i));
        }
    }
    return withCrc(d);
}
} // namespace

class TstZelCNCBootloader : public QObject
{
    Q_OBJECT

private slots:
    void crcAndShortDatagrams();
    void flashesTheWholeImage();
    void repliesOutsideTheRulesChangeNothing_data();
    void repliesOutsideTheRulesChangeNothing();
    void doneThroughTheLinkSendsNoReboot();
    void runningApplicationIsLetStart_data();
    void runningApplicationIsLetStart();
    void identifierZeroLeavesItsVariable();
    void boardKeptInItsLoaderIsFlashed();
    void requestsForModels_data();
    void requestsForModels();
    void noImageNoSectorAndNoStepBelowZero();
    void silentBoardIsSentIntoItsLoader();
    void boardWithoutItsImageStaysInItsApplication();
};

void TstZelCNCBootloader::crcAndShortDatagrams()
{
    // The checksum starts from 0. 0x31C3 is the well-known check value of CRC-16/XMODEM for the
    // digits 1 to 9.
    unsigned short crc = 0;
    for (char c : QByteArray("123456789"))
        crc = crc16_byte(crc, static_cast<unsigned char>(c));
    QCOMPARE(crc, quint16(0x31C3));

    LoaderRig rig;
    QVERIFY(rig.board.isBound());
    // A request after an announcement of model 0 flashes the QX7 image (model 0x700).
    rig.hand(announcement(0, 0, 0, 0xFFFFFFFF));
    // This request sends the first sector, which is datagram 0; the reboot and the model datagram
    // checked below are therefore numbers 1 and 2.
    rig.cnc->updateKFirmware();
    QCOMPARE(rig.cnc->uploader().R_BoardModel, 0x700u);
    QVERIFY(rig.waitFor(1));
    // The reboot datagram carries the model of the request before it, 0x700, while the model
    // datagram carries its own argument, 0x810. Both have the same form: 0x55, the model, eight
    // bytes and the checksum.
    rig.cnc->sendKFirmwareReboot(0);
    rig.cnc->sendKFirmwareModel(0x810);
    QVERIFY(rig.waitFor(3));
    const QByteArray zeros(8, '\0');
    QCOMPARE(rig.received()[1].bytes, bootloaderTestBytes({0x55, 0x07, 0x00}) + zeros +
                                          bootloaderTestBytes({0x84, 0x1C}));
    QCOMPARE(rig.received()[2].bytes, bootloaderTestBytes({0x55, 0x08, 0x10}) + zeros +
                                          bootloaderTestBytes({0x81, 0x53}));
    QVERIFY(rig.log.contains("sent::model 0x810"));
    // Everything comes from the loader socket: the controller address, port 4243.
    for (const FakeBoard::LoaderDatagram &d : rig.received()) {
        QCOMPARE(d.sender, rig.address);
        QCOMPARE(d.senderPort, quint16(4243));
    }
}

void TstZelCNCBootloader::flashesTheWholeImage()
{
    LoaderRig rig;
    rig.hand(announcement(0x700, 0x12345678, 0, 0xFFFFFFFF));
    QCOMPARE(rig.cnc->getFVariable(9880), 1792.0);
    QCOMPARE(rig.cnc->loaderSilence(), 0);
    rig.cnc->updateKFirmware();
    QVERIFY(rig.log.contains("UPDATE-FIRMWARE::"));
    // The size is exactly 200 * 1024, the edge case: sector 199 ends with the image and is not yet
    // marked as last, so a sector 200 without any image byte has to follow.
    const qint64 size = 204800;
    QVERIFY(rig.waitFor(1));
    const QByteArray first = rig.received()[0].bytes;
    QCOMPARE(first.size(), 1032);
    QCOMPARE(first.left(6), bootloaderTestBytes({0x99, 0x00, 0x00, 0x00, 0x01, 0x1A}));
    QCOMPARE(first, expectedSector(0, size));
    // Worked out by hand for this image (CRC-16/XMODEM over bytes 0 to 1029).
    QCOMPARE(first.right(2), bootloaderTestBytes({0xBE, 0xC6}));

    int count = 1; // datagrams received so far
    for (int sector = 1; sector <= 200; ++sector) {
        // Each accepted sector brings the next one.
        QVERIFY(rig.board.sendLoaderReply(loaderReply(0xA0, 0)));
        QVERIFY2(rig.waitFor(++count), qPrintable(QString::number(sector)));
        QCOMPARE(rig.received()[count - 1].bytes, expectedSector(sector, size));
        if (sector == 1)
            QCOMPARE(rig.received()[1].bytes.mid(3, 3), bootloaderTestBytes({0x04, 0x01, 0x1A}));
        // The resend adds a datagram without a new sector, so count runs one ahead from here on.
        // The next round expects sector 4, which shows that the repeat did not move the sequence.
        if (sector == 3) {
            // A resend request repeats the last sector byte for byte.
            QVERIFY(rig.board.sendLoaderReply(loaderReply(0xBB, 0)));
            QVERIFY(rig.waitFor(++count));
            QCOMPARE(rig.received()[count - 1].bytes, rig.received()[count - 2].bytes);
        }
        // The progress counts whole sectors sent: after sector 199 that is 200 * 1024 = 204800
        // bytes, or 100 percent.
        if (sector == 199)
            QCOMPARE(rig.cnc->getFVariable(9883), 100.0); // after sector 200
        else if (sector < 199)
            QVERIFY(rig.cnc->getFVariable(9883) < 100.0);
    }
    QCOMPARE(count, 202); // 201 sectors and the one sent again
    const QByteArray last = rig.received().last().bytes;
    QCOMPARE(last.left(6), bootloaderTestBytes({0x98, 200, 0x00, 0x20, 0x04, 0x1A}));
    QCOMPARE(last.mid(6, 1024), QByteArray(1024, '\0'));
    // By size, 201 sectors would be 100.5 percent; the fraction is dropped.
    QCOMPARE(rig.cnc->getFVariable(9883), 100.0); // after sector 201

    // The done reply on the loader socket sets the sector number back to 0 and brings one more
    // datagram, the 203rd, with the code 0x55.
    QVERIFY(rig.board.sendLoaderReply(loaderReply(0xA9, 0)));
    QVERIFY(rig.waitFor(203));
    QVERIFY(rig.log.contains("KFLASH DONE, REPLY OK"));
    QCOMPARE(rig.cnc->loaderSector(), 0);
    // The image's date and time: 2026-03-14 09:26:53.
    QCOMPARE(rig.received().last().bytes,
             withCrc(bootloaderTestBytes({0x55, 0x07, 0x00}) + bootloaderTestWord(20260314) +
                     bootloaderTestWord(92653)));
}

void TstZelCNCBootloader::repliesOutsideTheRulesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("fromController");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<int>("announcements");
    // A resend request steps the sector number back, a done reply sets it to 0: both at once,
    // so a reply taken when it should not be shows in the number.
    QTest::newRow("resend request cut short before its detail byte")
        << loaderReply(0xBB, 0, 0, 18) << true << "bytes ignored, too short" << 0;
    QTest::newRow("resend request of two bytes") << loaderReply(0xBB, 0, 0, 2) << true
                                                 << "bytes ignored, too short" << 0;
    // Any reply from the controller sets the announcement count to 0, even one whose content is
    // ignored. A datagram from elsewhere is dropped before that, so the count stays at 1.
    QTest::newRow("resend request from another address")
        << loaderReply(0xBB, 0) << false << "dropped, not the controller" << 1;
    QTest::newRow("done with a failure status")
        << loaderReply(0xA9, 3, 0x41) << true << "OTHER KLOADER MESSAGE 0xa9 0x3 0x41" << 0;
    QTest::newRow("unknown code") << loaderReply(0x77, 0) << true
                                  << "OTHER KLOADER MESSAGE 0x77 0x0 0x0" << 0;
}

void TstZelCNCBootloader::repliesOutsideTheRulesChangeNothing()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, fromController);
    QFETCH(QString, logged);
    QFETCH(int, announcements);
    LoaderRig rig;
    rig.hand(announcement(0x700, 0, 0, 0xFFFFFFFF));
    rig.cnc->updateKFirmware();
    QVERIFY(rig.waitFor(1));
    // Both numbers stand at 1 before the reply is sent, so a step back as well as a reset to 0
    // would be visible.
    QCOMPARE(rig.cnc->loaderSector(), 1);
    QCOMPARE(rig.cnc->loaderAnnouncements(), 1);
    if (fromController) {
        QVERIFY(rig.board.sendLoaderReply(reply));
    } else {
        QUdpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress(QHostAddress::LocalHost), 0));
        QCOMPARE(stranger.writeDatagram(reply, rig.address, 4243), qint64(reply.size()));
    }
    // The reply arrives through the event loop. Waiting for its log line makes sure it has been
    // handled before the unchanged numbers are checked.
    QTRY_VERIFY(rig.log.contains(logged));
    QCOMPARE(rig.cnc->loaderSector(), 1);
    QCOMPARE(rig.cnc->loaderAnnouncements(), announcements);
    QVERIFY(!rig.log.contains("sent::reboot"));
}

void TstZelCNCBootloader::doneThroughTheLinkSendsNoReboot()
{
    LoaderRig rig;
    rig.hand(announcement(0x810, 0, 0, 0xFFFFFFFF));
    rig.cnc->updateKFirmware();
    QVERIFY(rig.waitFor(1));
    // The rb1 image of 2,500 bytes: its third sector is its last.
    QCOMPARE(rig.received()[0].bytes, expectedSector(0, 2500));
    rig.hand(loaderDatagram(0xA0, bootloaderTestBytes({0})));
    QVERIFY(rig.log.contains("Resume KFLASH 1"));
    QVERIFY(rig.waitFor(2));
    rig.hand(loaderDatagram(0xA0, bootloaderTestBytes({0})));
    QVERIFY(rig.waitFor(3));
    QCOMPARE(rig.received()[2].bytes, expectedSector(2, 2500));
    QCOMPARE(rig.received()[2].bytes.at(0), char(0x98));
    // The last sector counts with its full 1024 bytes, so the progress can exceed 100: 307200 /
    // 2500 = 122.88, cut to 122.
    QCOMPARE(rig.cnc->getFVariable(9883), 122.0); // 3 * 102400 / 2500

    rig.hand(loaderDatagram(0xA9, bootloaderTestBytes({0})));
    QVERIFY(rig.log.contains("KFLASH DONE! REPLY OK"));
    QCOMPARE(rig.cnc->loaderSector(), 0);
    // The same done code makes the core send a reboot when it comes in on the loader socket;
    // through the link reader it only ends the flashing.
    QVERIFY(!rig.log.contains("sent::reboot"));
}

void TstZelCNCBootloader::runningApplicationIsLetStart_data()
{
    QTest::addColumn<quint32>("model");
    QTest::newRow("QX7") << 0x700u;
    QTest::newRow("RB1") << 0x810u;
}

void TstZelCNCBootloader::runningApplicationIsLetStart()
{
    QFETCH(quint32, model);
    LoaderRig rig;
    for (int k = 1; k <= 2; ++k) {
        // Both identifiers are non-zero, which makes the core start the application at each
        // announcement, so the second one must bring a second datagram.
        rig.hand(announcement(model, 305419896, 2882343476u, 0x20260101));
        QVERIFY(rig.waitFor(k));
        // Nothing was flashed yet: the model of the reboot datagram is still 0.
        QCOMPARE(rig.received()[k - 1].bytes,
                 withCrc(bootloaderTestBytes({0x55, 0, 0}) + QByteArray(8, '\0')));
        QCOMPARE(rig.log.count("In Bootloader, No reflash inquiry"), k);
    }
    QCOMPARE(rig.cnc->getFVariable(9880), double(model));
    QCOMPARE(rig.cnc->getFVariable(9881), 305419896.0);
    // The second identifier is above the signed 32-bit range and must be stored unsigned; as
    // signed it would read -1412623820.
    QCOMPARE(rig.cnc->getFVariable(9882), 2882343476.0);
    QCOMPARE(rig.cnc->loaderSector(), 0);
}

void TstZelCNCBootloader::identifierZeroLeavesItsVariable()
{
    LoaderRig rig;
    // 41 and 42 are markers: an identifier of 0 must leave the earlier value in place and not
    // write the 0.
    rig.cnc->setGVariable(9881, 41.0);
    rig.cnc->setGVariable(9882, 42.0);
    rig.hand(announcement(0x700, 0, 77, 0x20260101));
    QCOMPARE(rig.cnc->getFVariable(9881), 41.0);
    QCOMPARE(rig.cnc->getFVariable(9882), 77.0);
    rig.hand(announcement(0x700, 78, 0, 0x20260101));
    QCOMPARE(rig.cnc->getFVariable(9881), 78.0);
    QCOMPARE(rig.cnc->getFVariable(9882), 77.0);
    // Without both identifiers the board is only counted.
    QVERIFY(!rig.log.contains("No reflash inquiry"));
    QCOMPARE(rig.cnc->loaderAnnouncements(), 2);
}

void TstZelCNCBootloader::boardKeptInItsLoaderIsFlashed()
{
    LoaderRig rig;
    for (int k = 0; k < 300; ++k)
        rig.hand(announcement(0x700, 0, 0, 0xFFFFFFFF));
    // The 300 announcements are counted without any answer. Only the next one starts the flashing,
    // and it sets the count back to 0.
    QCOMPARE(rig.cnc->loaderAnnouncements(), 300);
    QVERIFY(!rig.log.contains("UPDATE-FIRMWARE::"));
    QVERIFY(!rig.log.contains("sent::"));
    QVERIFY(!rig.imageLoaded());
    rig.hand(announcement(0x700, 0, 0, 0xFFFFFFFF));
    QVERIFY(rig.log.contains("Flashing aborted, restart...."));
    QCOMPARE(rig.cnc->loaderAnnouncements(), 0);
    QVERIFY(rig.waitFor(1));
    QCOMPARE(rig.received()[0].bytes, expectedSector(0, 204800));
}

void TstZelCNCBootloader::requestsForModels_data()
{
    QTest::addColumn<quint32>("model");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("sent");
    QTest::newRow("no model") << 0xFFFFu << "(2)UNKNOWN FIRMWARE ID: 0xffff" << false;
    QTest::newRow("model 0 taken as QX7")
        << 0u << "(FUploader.R_BoardModel==0)///SET TO 0x700" << true;
    QTest::newRow("QX9 without its image")
        << 0x900u << "Cannot find firmware built-in: :/firmware/qx9.bin" << false;
}

void TstZelCNCBootloader::requestsForModels()
{
    QFETCH(quint32, model);
    QFETCH(QString, logged);
    QFETCH(bool, sent);
    LoaderRig rig;
    // The 5 is a marker for the row 0xFFFF, which must not write 9880. Model 0 does write its 0
    // there, although the image of 0x700 is flashed.
    rig.cnc->setGVariable(9880, 5.0);
    rig.hand(announcement(model, 0, 0, 0xFFFFFFFF));
    rig.cnc->updateKFirmware();
    QVERIFY2(rig.log.contains(logged), qPrintable(rig.log.lines().join('\n')));
    if (sent) {
        QVERIFY(rig.waitFor(1));
        QCOMPARE(rig.received()[0].bytes, expectedSector(0, 204800));
    } else {
        QVERIFY(!rig.imageLoaded());
        QVERIFY(rig.received().isEmpty());
    }
    // An announcement of no model writes no G-variable.
    QCOMPARE(rig.cnc->getFVariable(9880), model == 0xFFFF ? 5.0 : double(model));
}

void TstZelCNCBootloader::noImageNoSectorAndNoStepBelowZero()
{
    LoaderRig rig;
    // A resend first steps the sector number back. At 0 it has to stay there, and with no image
    // loaded nothing may be sent and no progress written.
    rig.cnc->reSendKFirmwareSector();
    QCOMPARE(rig.cnc->loaderSector(), 0);
    QTRY_VERIFY(rig.log.contains("no firmware image loaded"));
    QCOMPARE(rig.cnc->loaderSector(), 0);
    QCOMPARE(rig.cnc->getFVariable(9883), 0.0);
}

void TstZelCNCBootloader::silentBoardIsSentIntoItsLoader()
{
    BoardLinkRig<> link;
    LogCapture log;
    QVERIFY(link.board.listenAsLoader(QHostAddress::LocalHost));
    QTRY_VERIFY_WITH_TIMEOUT(link.linkUp(), LinkUpMs);
    // An announcement sets the silence count to 0. Once it has reached 3 the core takes the board
    // to be running its application, and a request has to send it into its loader first.
    QTRY_VERIFY(link.cnc.loaderSilence() >= 3);
    link.cnc.updateKFirmware();
    const QVector<quint16> enter{16777, quint16(quint32(ZEL_LOADER_GUARD) & 0xFFFF),
                                 quint16(quint32(ZEL_LOADER_GUARD) >> 16)};
    QTRY_COMPARE(link.board.mailbox().count(enter), 1);
    // The request is only remembered at this point: no sector goes out until the board announces
    // itself from its loader.
    QVERIFY(link.cnc.loaderReflashPending());
    QCOMPARE(link.cnc.loaderSector(), 0);
    QVERIFY(!log.contains("Cannot find firmware"));

    QByteArray next = announcement(0x700, 0, 0, 0xFFFFFFFF);
    link.cnc.handlerZelLoader(reinterpret_cast<unsigned char *>(next.data()));
    QVERIFY(log.contains("In Bootloader, reflash the firmware"));
    QVERIFY(!link.cnc.loaderReflashPending());
    QTRY_COMPARE(link.board.loaderDatagrams().size(), 1);
    QCOMPARE(link.board.loaderDatagrams()[0].bytes, expectedSector(0, 204800));
    // The announcement carries out the pending request by itself; the board must not be told to
    // enter its loader a second time.
    QCOMPARE(link.board.mailbox().count(enter), 1);
}

// A running board of a model whose image the program does not carry is not restarted into
// its loader (it would wait there with nothing to take); the operator reads why.
void TstZelCNCBootloader::boardWithoutItsImageStaysInItsApplication()
{
    BoardLinkRig<> link;
    LogCapture log;
    QVERIFY(link.board.listenAsLoader(QHostAddress::LocalHost));
    QTRY_VERIFY_WITH_TIMEOUT(link.linkUp(), LinkUpMs);
    QByteArray qx9 = announcement(0x900, 0, 0, 0xFFFFFFFF);
    link.cnc.handlerZelLoader(reinterpret_cast<unsigned char *>(qx9.data()));
    // The announcement tells the core the model but also ends the silence, so the count has to
    // build up again before the request.
    QTRY_VERIFY(link.cnc.loaderSilence() >= 3);
    MessageCollector messages;
    link.cnc.updateKFirmware();
    QCOMPARE(messages.texts(),
             QStringList{"The firmware update is not available: the board's firmware was not "
                         "changed."});
    QVERIFY(log.contains("Cannot find firmware built-in: :/firmware/qx9.bin"));
    QVERIFY(!link.cnc.loaderReflashPending());
    QCOMPARE(link.cnc.loaderSector(), 0);
    // The flashing of a model whose image is carried still goes through the loader.
    QByteArray qx7 = announcement(0x700, 0, 0, 0xFFFFFFFF);
    link.cnc.handlerZelLoader(reinterpret_cast<unsigned char *>(qx7.data()));
    QTRY_VERIFY(link.cnc.loaderSilence() >= 3);
    link.cnc.updateKFirmware();
    const QVector<quint16> enter{16777, quint16(quint32(ZEL_LOADER_GUARD) & 0xFFFF),
                                 quint16(quint32(ZEL_LOADER_GUARD) >> 16)};
    // The count covers the whole case, so a single message also proves that the earlier request
    // for the model 0x900 sent none.
    QTRY_COMPARE(link.board.mailbox().count(enter), 1);
}

ZEL_TEST(TstZelCNCBootloader)
#include "tst_zelcnc_bootloader.moc"
