#include "lpcfixture.h"

#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpcout.h>
#include <support/ispchippeer.h>
#include <support/zeltestregistry.h>

#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

namespace {

// Receives that wait out a short answer (a missing second word, a short version) take a
// hundredth of their time-out.
constexpr int DownloadShortTimeouts = 100;

constexpr quint32 DownloadLpc1768 = 0x26013F37u;
constexpr quint32 DownloadLpc810 = 0x8100u;
constexpr quint32 DownloadLpc4357 = 0xA001C830u;
// The RAM write buffers: 0x10000200 (LPC17xx, LPC43xx) and 0x10000270 (LPC8xx).
const QByteArray DownloadBuffer17xx = "268435968";
const QByteArray DownloadBuffer8xx = "268436080";

QStringList downloadTakeLog()
{
    QMutexLocker lock(&LPCmutex);
    QStringList texts = LPCout;
    LPCout.clear();
    return texts;
}

// Bytes of a fixed seed, as a linker's output looks to the transfer: no run of 0xFF.
QByteArray downloadImage(int length, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = char(random.bounded(0, 255));
    return bytes;
}

// 16 sectors of 4 KiB and 14 of 32 KiB from 0, 64 KiB of RAM at 0x10000000.
void downloadLpc1768Chip(IspChipPeer &peer)
{
    peer.setPartId(DownloadLpc1768);
    QVector<quint32> sectors(16, 4096);
    sectors += QVector<quint32>(14, 32768);
    peer.setMemory(0, sectors, 0x10000000u, 64 * 1024);
}

// 4 sectors of 1 KiB, 1 KiB of RAM at 0x10000000, data in binary.
void downloadLpc810Chip(IspChipPeer &peer)
{
    peer.setPartId(DownloadLpc810);
    peer.setMemory(0, QVector<quint32>(4, 1024), 0x10000000u, 1024);
    peer.setBinaryTransfer(true);
}

quint32 downloadWord(const QByteArray &bytes, int at)
{
    quint32 word = 0;
    for (int i = 3; i >= 0; --i)
        word = word << 8 | quint8(bytes.at(at + i));
    return word;
}

// The flash holds the image from flash offset 0 with only one word of the vector table changed
// (at checksumAt: 0x1C, or 0x14 on the LPC2xxx), and that word makes the first eight words sum
// to 0.
void downloadCheckFlash(const QByteArray &flash, const QByteArray &image, int checksumAt = 0x1C)
{
    quint32 sum = 0;
    for (int at = 0; at < 32; at += 4)
        sum += downloadWord(flash, at);
    QCOMPARE(sum, 0u);
    QCOMPARE(flash.left(checksumAt), image.left(checksumAt));
    QCOMPARE(flash.mid(checksumAt + 4, image.size() - checksumAt - 4), image.mid(checksumAt + 4));
}

QList<QByteArray> downloadCommandsOf(const IspChipPeer &peer, char letter)
{
    QList<QByteArray> out;
    for (const QByteArray &command : peer.commands()) {
        if (command.size() > 0 && command.at(0) == letter &&
            (command.size() == 1 || command.at(1) == ' '))
            out += command;
    }
    return out;
}

QStringList downloadSectors(const QStringList &log)
{
    return log.filter(QRegularExpression(QStringLiteral("^Sector \\d+;$")));
}

// A flasher on an in-memory chip peer, with an image of the test's.
struct DownloadRig {
    IspChipPeer peer;
    KLPC flasher{DownloadShortTimeouts};

    DownloadRig()
    {
        flasher.setLink(peer.memoryLink());
        downloadTakeLog();
    }

    void setImage(const QByteArray &bytes, quint32 base)
    {
        LpcContext &context = flasher.lpcContext();
        context.image = bytes;
        context.imageLength = quint32(bytes.size());
        context.imageBase = base;
    }
};

} // namespace

class TstKLPCDownload : public QObject
{
    Q_OBJECT

private slots:
    void lpc1768OnPty();
    void sectorOrder_data();
    void sectorOrder();
    void tooLargeErasesNothing();
    void lpc4357_data();
    void lpc4357();
    void lpc810Binary();
    void lpc2148ChecksumAt0x14();
    void ramImageTouchesNoFlash_data();
    void ramImageTouchesNoFlash();
    void refusal_data();
    void refusal();
    void identification_data();
    void identification();
    void bootVersion_data();
    void bootVersion();
    void synchronisesAtOnce_data();
    void synchronisesAtOnce();
    void returnCodeTexts_data();
    void returnCodeTexts();
};

void TstKLPCDownload::lpc1768OnPty()
{
    IspChipPeer peer;
    QVERIFY(peer.openPty());
    downloadLpc1768Chip(peer);
    // 100 KiB with sector 5 (20 to 24 KiB) left erased.
    QByteArray image = downloadImage(100 * 1024, 1768);
    image.replace(5 * 4096, 4096, QByteArray(4096, char(0xFF)));
    KLPC flasher(10);
    QList<int> results;
    QObject receiver;
    QObject::connect(&flasher, &KLPC::lpcDownloadFinished, &receiver,
                     [&](int result) { results.append(result); });
    flasher.setPortLocation(peer.ptyPath());
    downloadTakeLog();
    QByteArray text = scrambledForTest(hexImage(image, 0));
    QCOMPARE(flasher.burn(&text, nullptr), 1);
    QVERIFY(QTest::qWaitFor([&] { return !results.isEmpty(); }, 120000));
    QCOMPARE(results, QList<int>{0});

    const QStringList log = downloadTakeLog();
    QCOMPARE(log.mid(1, 8), (QStringList{"Synchronizing...", "*", "OK\n", "ISP Ver(2.1.0)",
                                         " Read chip ID:", "LPC1768  ", "OK\n", "Sector 1;"}));
    QStringList sectors;
    for (int sector = 1; sector <= 17; ++sector)
        sectors += QStringLiteral("Sector %1;").arg(sector);
    sectors += QStringLiteral("Sector 0;");
    QCOMPARE(downloadSectors(log), sectors);

    QCOMPARE(peer.commands().mid(0, 4), (QList<QByteArray>{"Synchronized", "U 23130", "K", "J"}));
    QCOMPARE(downloadCommandsOf(peer, 'E'), QList<QByteArray>{"E 0 29"});
    // Flash addresses without an offset: sector 1 at 4096, sector 16 at 64 KiB, sector 0 last,
    // compared from byte 64. Sector 5 gets no data.
    const QList<QByteArray> copies = downloadCommandsOf(peer, 'C');
    QCOMPARE(copies.first(), "C 4096 " + DownloadBuffer17xx + " 4096");
    QVERIFY(copies.contains("C 65536 " + DownloadBuffer17xx + " 4096"));
    QVERIFY(!copies.contains("C 20480 " + DownloadBuffer17xx + " 4096"));
    QCOMPARE(copies.last(), "C 0 " + DownloadBuffer17xx + " 4096");
    // 4 KiB sectors 1-4 and 6-15, eight blocks of sector 16, sector 17 and sector 0.
    QCOMPARE(copies.size(), 14 + 8 + 1 + 1);
    QCOMPARE(downloadCommandsOf(peer, 'M').last(), "M 64 268436032 4032");
    QCOMPARE(downloadCommandsOf(peer, 'W').first(), "W " + DownloadBuffer17xx + " 4140");
    QVERIFY(downloadCommandsOf(peer, 'S').isEmpty());

    const QByteArray flash = peer.flash();
    downloadCheckFlash(flash, image);
    QCOMPARE(flash.mid(image.size()), QByteArray(flash.size() - image.size(), char(0xFF)));
}

void TstKLPCDownload::sectorOrder_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("sectors");
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QList<QByteArray>>("copies");
    QTest::addColumn<QList<QByteArray>>("compares");

    // 300 bytes: two groups of four lines (360 bytes), a copy of 512 compared from byte 64.
    QTest::newRow("300 bytes") << 300 << QStringList{"Sector 0;"}
                               << QList<QByteArray>{"W " + DownloadBuffer17xx + " 360"}
                               << QList<QByteArray>{"C 0 " + DownloadBuffer17xx + " 512"}
                               << QList<QByteArray>{"M 64 268436032 448"};
    // 2 KiB inside a 4 KiB sector 0: 2160 bytes written, a copy of 4096.
    QTest::newRow("2 KiB") << 2048 << QStringList{"Sector 0;"}
                           << QList<QByteArray>{"W " + DownloadBuffer17xx + " 2160"}
                           << QList<QByteArray>{"C 0 " + DownloadBuffer17xx + " 4096"}
                           << QList<QByteArray>{"M 64 268436032 4032"};
    // 6000 bytes: sector 1 holds 1904 of them (1980 written, a copy of 4096), sector 0 last.
    QTest::newRow("6000 bytes") << 6000 << QStringList{"Sector 1;", "Sector 0;"}
                                << QList<QByteArray>{"W " + DownloadBuffer17xx + " 1980",
                                                     "W " + DownloadBuffer17xx + " 4140"}
                                << QList<QByteArray>{"C 4096 " + DownloadBuffer17xx + " 4096",
                                                     "C 0 " + DownloadBuffer17xx + " 4096"}
                                << QList<QByteArray>{"M 4096 " + DownloadBuffer17xx + " 4096",
                                                     "M 64 268436032 4032"};
}

void TstKLPCDownload::sectorOrder()
{
    QFETCH(int, length);
    DownloadRig rig;
    downloadLpc1768Chip(rig.peer);
    const QByteArray image = downloadImage(length, quint32(length));
    rig.setImage(image, 0);
    QCOMPARE(rig.flasher.download(), 0);
    QTEST(downloadSectors(downloadTakeLog()), "sectors");
    QTEST(downloadCommandsOf(rig.peer, 'W'), "writes");
    QTEST(downloadCommandsOf(rig.peer, 'C'), "copies");
    QTEST(downloadCommandsOf(rig.peer, 'M'), "compares");
    downloadCheckFlash(rig.peer.flash(), image);
}

void TstKLPCDownload::tooLargeErasesNothing()
{
    // One byte more than the 512 KiB of an LPC1768: refused before the board's firmware is
    // erased.
    DownloadRig rig;
    downloadLpc1768Chip(rig.peer);
    rig.setImage(downloadImage(512 * 1024 + 1, 7), 0);
    QCOMPARE(rig.flasher.download(), 0x1009);
    QCOMPARE(rig.peer.commands(), (QList<QByteArray>{"Synchronized", "U 23130", "K", "J"}));
    QVERIFY(downloadSectors(downloadTakeLog()).isEmpty());
    QCOMPARE(rig.peer.flash(), QByteArray(512 * 1024, '\0'));
}

void TstKLPCDownload::lpc4357_data()
{
    QTest::addColumn<quint32>("imageBase");
    QTest::newRow("linked at the flash") << 0x1A000000u;
    QTest::newRow("linked at 0") << 0u;
}

void TstKLPCDownload::lpc4357()
{
    QFETCH(quint32, imageBase);
    DownloadRig rig;
    lpc4357Chip(rig.peer);
    rig.peer.setPartId(DownloadLpc4357, 0xEF60000u);
    // 20 KiB: sectors 1 (8 to 16 KiB) and 2 (4 KiB of it), then sector 0.
    const QByteArray image = downloadImage(20 * 1024, 4357);
    rig.setImage(image, imageBase);
    QCOMPARE(rig.flasher.download(), 0);
    const QStringList log = downloadTakeLog();
    QVERIFY(log.contains(QStringLiteral("LPC4357  ")));
    QCOMPARE(downloadSectors(log), (QStringList{"Sector 1;", "Sector 2;", "Sector 0;"}));
    const QList<QByteArray> commands = rig.peer.commands();
    QCOMPARE(commands.mid(4, 4), (QList<QByteArray>{"P 0 14 0", "E 0 14 0", "P 1 1 0",
                                                    "W " + DownloadBuffer17xx + " 4140"}));
    // 0x1A002000 and 0x1A004000, then 0x1A000000 and its byte 64.
    QCOMPARE(downloadCommandsOf(rig.peer, 'C'),
             (QList<QByteArray>{"C 436215808 268435968 4096", "C 436219904 268435968 4096",
                                "C 436224000 268435968 4096", "C 436207616 268435968 4096",
                                "C 436211712 268435968 4096"}));
    QCOMPARE(downloadCommandsOf(rig.peer, 'M').at(3), QByteArray("M 436207680 268436032 4032"));
    QCOMPARE(commands.last(), QByteArray("S 0"));
    downloadCheckFlash(rig.peer.flash(), image);
}

void TstKLPCDownload::lpc810Binary()
{
    DownloadRig rig;
    downloadLpc810Chip(rig.peer);
    // 3000 bytes: sector 1 in four blocks, sector 2 in 256, 256, 256 and 184, sector 0 last.
    const QByteArray image = downloadImage(3000, 810);
    rig.setImage(image, 0);
    QCOMPARE(rig.flasher.download(), 0);
    QCOMPARE(downloadSectors(downloadTakeLog()),
             (QStringList{"Sector 1;", "Sector 2;", "Sector 0;"}));
    const QList<QByteArray> writes = downloadCommandsOf(rig.peer, 'W');
    QCOMPARE(writes.size(), 12);
    QCOMPARE(writes.count("W " + DownloadBuffer8xx + " 256"), 11);
    QCOMPARE(writes.at(7), "W " + DownloadBuffer8xx + " 184");
    const QList<QByteArray> copies = downloadCommandsOf(rig.peer, 'C');
    QCOMPARE(copies.first(), "C 1024 " + DownloadBuffer8xx + " 256");
    QCOMPARE(copies.at(7), "C 2816 " + DownloadBuffer8xx + " 256");
    QCOMPARE(copies.at(8), "C 0 " + DownloadBuffer8xx + " 256");
    QCOMPARE(downloadCommandsOf(rig.peer, 'M').at(8), QByteArray("M 64 268436144 192"));
    downloadCheckFlash(rig.peer.flash(), image);
}

void TstKLPCDownload::lpc2148ChecksumAt0x14()
{
    // 8 sectors of 4 KiB, 14 of 32 KiB and 5 of 4 KiB; 40 KiB of RAM at 0x40000000, the write
    // buffer at 0x40000200 (1073742336).
    DownloadRig rig;
    rig.peer.setPartId(0x402FF25u);
    QVector<quint32> sectors(8, 4096);
    sectors += QVector<quint32>(14, 32768);
    sectors += QVector<quint32>(5, 4096);
    rig.peer.setMemory(0, sectors, 0x40000000u, 40 * 1024);
    const QByteArray image = downloadImage(2048, 2148);
    rig.setImage(image, 0);
    QCOMPARE(rig.flasher.download(), 0);
    QVERIFY(downloadTakeLog().contains(QStringLiteral("LPC2148  ")));
    QCOMPARE(rig.peer.commands().mid(4),
             (QList<QByteArray>{"P 0 26", "E 0 26", "P 0 0", "W 1073742336 2160", "P 0 0",
                                "C 0 1073742336 4096", "M 64 1073742400 4032"}));
    downloadCheckFlash(rig.peer.flash(), image, 0x14);
}

void TstKLPCDownload::ramImageTouchesNoFlash_data()
{
    QTest::addColumn<quint32>("partId");
    QTest::newRow("LPC1768") << DownloadLpc1768;
    // No boot bank command either: no bank was written.
    QTest::newRow("LPC4357") << DownloadLpc4357;
}

void TstKLPCDownload::ramImageTouchesNoFlash()
{
    // An image linked at the RAM start: written to the RAM only, its first 512 bytes belonging
    // below the write buffer.
    QFETCH(quint32, partId);
    DownloadRig rig;
    if (partId == DownloadLpc4357)
        lpc4357Chip(rig.peer);
    else
        downloadLpc1768Chip(rig.peer);
    const QByteArray image = downloadImage(2048, 1000);
    rig.setImage(image, 0x10000000u);
    QCOMPARE(rig.flasher.download(), 0);
    QCOMPARE(rig.peer.commands().mid(4), (QList<QByteArray>{"W " + DownloadBuffer17xx + " 2160"}));
    QCOMPARE(downloadSectors(downloadTakeLog()), QStringList{"Sector 0;"});
    QCOMPARE(rig.peer.flash(), QByteArray(512 * 1024, '\0'));
    QCOMPARE(rig.peer.ram().mid(512, 2048 - 512), image.mid(512));
}

void TstKLPCDownload::refusal_data()
{
    QTest::addColumn<quint32>("partId");
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("logged");

    // 12 KiB on an LPC1768: the erase's prepare, then sectors 1, 2 and 0 with one block each.
    QTest::newRow("unlock") << DownloadLpc1768 << 'U' << 1 << 0x1109 << QString();
    QTest::newRow("prepare for the erase") << DownloadLpc1768 << 'P' << 1 << 0x1209 << QString();
    QTest::newRow("erase") << DownloadLpc1768 << 'E' << 1 << 0x1309 << QString();
    QTest::newRow("prepare of a sector")
        << DownloadLpc1768 << 'P' << 2 << 0x1209
        << QStringLiteral("\nWrong answer on Prepare-Command (1) (Sector 1)\n");
    QTest::newRow("write") << DownloadLpc1768 << 'W' << 1 << 0x1409
                           << QStringLiteral("Wrong answer on Write-Command\n");
    QTest::newRow("prepare before the copy") << DownloadLpc1768 << 'P' << 3 << 0x1509 << QString();
    QTest::newRow("copy") << DownloadLpc1768 << 'C' << 1 << 0x1609
                          << QStringLiteral("Wrong answer on Copy-Command\n");
    QTest::newRow("compare in sector 1") << DownloadLpc1768 << 'M' << 1 << 0x1609
                                         << QStringLiteral("Wrong answer on Compare-Command\n");
    QTest::newRow("compare at the flash start")
        << DownloadLpc1768 << 'M' << 3 << 0x1609
        << QStringLiteral("Wrong answer on Compare-Command\n");
    QTest::newRow("boot bank") << DownloadLpc4357 << 'S' << 1 << 0x1809 << QString();
}

void TstKLPCDownload::refusal()
{
    QFETCH(quint32, partId);
    QFETCH(char, letter);
    QFETCH(int, occurrence);
    QFETCH(QString, logged);
    DownloadRig rig;
    if (partId == DownloadLpc4357)
        lpc4357Chip(rig.peer);
    else
        downloadLpc1768Chip(rig.peer);
    rig.peer.refuse(letter, 9, occurrence);
    rig.setImage(downloadImage(12 * 1024, 12), 0);
    QTEST(rig.flasher.download(), "result");
    // Nothing runs after the refused command.
    QCOMPARE(rig.peer.commands().last().at(0), letter);
    QCOMPARE(downloadCommandsOf(rig.peer, letter).size(), occurrence);
    if (!logged.isEmpty())
        QVERIFY2(downloadTakeLog().contains(logged), qPrintable(logged));
}

void TstKLPCDownload::identification_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("lastLog");

    QTest::newRow("no K echo") << QByteArray("K\r\n") << QByteArray("0\r\n1\r\n2\r\n") << 0x1004
                               << QStringLiteral("No answer on Boot Code Version\n");
    QTest::newRow("no J echo") << QByteArray("J\r\n") << QByteArray("0\r\n637615927\r\n") << 0x1005
                               << QStringLiteral(" Read chip ID:");
    // 0xA001C830 needs its second word.
    QTest::newRow("second word missing")
        << QByteArray("J\r\n") << QByteArray("J\r\n0\r\n2684471344\r\n") << 0x1005
        << QStringLiteral(" Read chip ID:");
    QTest::newRow("second word matches no row")
        << QByteArray("J\r\n") << QByteArray("J\r\n0\r\n2684471344\r\n7\r\n") << -1
        << QStringLiteral("Internal error: wrong chip variant 0 (detected device 0)\n");
    QTest::newRow("unknown number")
        << QByteArray("J\r\n") << QByteArray("J\r\n0\r\n74565\r\n") << -1
        << QStringLiteral("Internal error: wrong chip variant 0 (detected device 0)\n");
    QTest::newRow("refused J") << QByteArray("J\r\n") << QByteArray("J\r\n1\r\n637615927\r\n") << -1
                               << QStringLiteral(
                                      "Internal error: wrong chip variant 0 (detected device 0)\n");
}

void TstKLPCDownload::identification()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, answer);
    QFETCH(QString, lastLog);
    DownloadRig rig;
    lpc4357Chip(rig.peer);
    rig.peer.script(line, answer);
    rig.setImage(downloadImage(4096, 3), 0);
    QTEST(rig.flasher.download(), "result");
    QCOMPARE(downloadTakeLog().last(), lastLog);
    // Nothing was prepared, erased or written.
    QCOMPARE(rig.peer.commands().last(), line.trimmed());
    QCOMPARE(rig.peer.flash().count('\0'), rig.peer.flash().size());
}

void TstKLPCDownload::bootVersion_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("logged");

    QTest::newRow("three numbers") << QByteArray("K\r\n0\r\n1 2 3\r\n")
                                   << QStringList{"OK\n", "ISP Ver(3.2.1)", " Read chip ID:"};
    QTest::newRow("two lines") << QByteArray("K\r\n0\r\n4\r\n13\r\n")
                               << QStringList{"OK\n", "ISP Ver(13.4.0)", " Read chip ID:"};
    QTest::newRow("one number") << QByteArray("K\r\n0\r\n4\r\n")
                                << QStringList{"OK\n", " Read chip ID:"};
    QTest::newRow("refused") << QByteArray("K\r\n1\r\n4\r\n13\r\n")
                             << QStringList{"OK\n", " Read chip ID:"};
}

void TstKLPCDownload::bootVersion()
{
    QFETCH(QByteArray, answer);
    DownloadRig rig;
    downloadLpc1768Chip(rig.peer);
    rig.peer.script("K\r\n", answer);
    rig.setImage(downloadImage(1024, 4), 0);
    QCOMPARE(rig.flasher.download(), 0);
    const QStringList log = downloadTakeLog();
    QTEST(QStringList(log.mid(2, log.indexOf(QStringLiteral(" Read chip ID:")) - 1)), "logged");
}

void TstKLPCDownload::synchronisesAtOnce_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("plain") << QByteArray("Synchronized\r\n");
    QTest::newRow("after the echoed question mark") << QByteArray("?Synchronized\r\n");
    QTest::newRow("after NUL and question marks") << QByteArray("\0??Synchronized\r\n", 17);
}

void TstKLPCDownload::synchronisesAtOnce()
{
    QFETCH(QByteArray, answer);
    DownloadRig rig;
    downloadLpc1768Chip(rig.peer);
    rig.peer.setSynchronizedAnswer(answer);
    rig.setImage(downloadImage(1024, 5), 0);
    QCOMPARE(rig.flasher.download(), 0);
    QCOMPARE(downloadTakeLog().mid(0, 3), (QStringList{"Synchronizing...", "*", "OK\n"}));
}

namespace {
QStringList *downloadDebugSink = nullptr;
}

void TstKLPCDownload::returnCodeTexts_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("debug");

    QTest::newRow("0") << QByteArray("U 23130\n0\n") << 0 << QStringList()
                       << QStringList{"CMD_SUCCESS"};
    QTest::newRow("3 to the log")
        << QByteArray("C 0 1 512\n3\n") << 3
        << QStringList{"Destination address is not on a correct boundary.\n"} << QStringList();
    QTest::newRow("7 in two parts")
        << QByteArray("P 3 1\n7\n") << 7 << QStringList()
        << QStringList{
               QStringLiteral("INVALID_SECTOR: Sector number is invalid or end sector number is") +
               QLatin1Char(' ') + QString(16, QLatin1Char(' ')) +
               QStringLiteral("greater than start sector number.")};
    QTest::newRow("14 in two parts")
        << QByteArray("C 1 2 512\n14\n") << 14 << QStringList()
        << QStringList{
               QStringLiteral("ADDR_NOT_MAPPED: Address is not mapped in the memory map.") +
               QLatin1Char(' ') + QString(17, QLatin1Char(' ')) +
               QStringLiteral("Count value is taken in to consideration where applicable.")};
    QTest::newRow("4 in two parts")
        << QByteArray("C 1 2 512\n4\n") << 4 << QStringList()
        << QStringList{QStringLiteral(
                           "SRC_ADDR_NOT_MAPPED: Source address is not mapped in the memory map.") +
                       QLatin1Char(' ') + QString(21, QLatin1Char(' ')) +
                       QStringLiteral("Count value is taken into consideration where applicable.")};
    QTest::newRow("19") << QByteArray("U 23130\n19\n") << 19 << QStringList()
                        << QStringList{"CODE READ PROTECTION ENABLED"};
    QTest::newRow("20 unknown") << QByteArray("E 0 1\n20\n") << 20 << QStringList()
                                << QStringList{"unknown error: 20"};
    QTest::newRow("255 silent") << QByteArray("E 0 1\n255\n") << 255 << QStringList()
                                << QStringList();
    QTest::newRow("no number") << QByteArray("W 1 2\nRESEND\n") << -1 << QStringList()
                               << QStringList{"ErrorString: RESEND\n"};
    QTest::newRow("no line end") << QByteArray("9") << -1 << QStringList() << QStringList();
}

void TstKLPCDownload::returnCodeTexts()
{
    QFETCH(QByteArray, answer);
    QStringList seen;
    downloadDebugSink = &seen;
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (qstrcmp(context.category, "zel.devices.lpc") == 0)
                downloadDebugSink->append(text);
        });
    KLPC flasher;
    downloadTakeLog();
    const int code = flasher.GetAndReportErrorNumber(answer.constData());
    qInstallMessageHandler(previous);
    QTEST(code, "code");
    QTEST(downloadTakeLog(), "log");
    QTEST(seen, "debug");
}

ZEL_TEST(TstKLPCDownload)
#include "tst_klpc_download.moc"
