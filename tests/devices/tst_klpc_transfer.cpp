#include <devices/lpc/klpc.h>
#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpcout.h>
#include <devices/lpc/lpctypes.h>
#include <support/ispchippeer.h>
#include <support/zeltestregistry.h>

#include <QMutexLocker>
#include <QTest>

#include <cstdio>

namespace {

// Short echoes wait out their time-out; a hundredth of it keeps them short.
constexpr int TransferShortTimeouts = 100;

constexpr quint32 TransferLpc1768 = 0x26013F37u;
constexpr quint32 TransferLpc2148 = 0x402FF25u;
constexpr quint32 TransferLpc810 = 0x8100u;
constexpr quint32 TransferLpc1343 = 0x3D00002Bu;

// Image byte i is i & 0xFF: sums of whole runs are easy to count by hand.
QByteArray transferCountingImage(int length)
{
    QByteArray image(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        image[i] = char(i & 0xFF);
    return image;
}

QByteArray transferUuLine(char character)
{
    return "M" + QByteArray(60, character) + "\r\n";
}

// A flasher talking to an in-memory chip peer, with a chip and an image of the test's.
struct TransferRig
{
    IspChipPeer peer;
    KLPC flasher{TransferShortTimeouts};

    TransferRig(quint32 partId, const QByteArray &image, quint32 imageBase,
                quint32 imageLength = 0)
    {
        flasher.setLink(peer.memoryLink());
        LpcContext &context = flasher.lpcContext();
        context.deviceIndex = lpcFindPart(partId, 0);
        context.image = image;
        context.imageLength = imageLength ? imageLength : quint32(image.size());
        context.imageBase = imageBase;
        peer.setBinaryTransfer(lpcChipType(context.deviceIndex).family == LpcFamily8xx);
        QMutexLocker lock(&LPCmutex);
        LPCout.clear();
    }

    // The write-to-RAM command the transfer follows, as the download sends it.
    bool writeCommand(quint32 count)
    {
        char command[64];
        std::snprintf(command, sizeof command, "W %u %u\r\n", flasher.returnValueLpcRamBase(),
                      count);
        char answer[128];
        return flasher.sendAndVerify(command, answer, sizeof answer) == 1;
    }

    // What the flasher sent after the write command, line by line.
    QList<QByteArray> sentLines() const
    {
        QByteArray sent = peer.received();
        sent = sent.mid(sent.indexOf('\n') + 1);
        QList<QByteArray> lines = sent.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (QByteArray &line : lines)
            line += '\n';
        return lines;
    }

    // The lines as a shape: M for a data line, c for a checksum line.
    QString shape() const
    {
        QString out;
        for (const QByteArray &line : sentLines())
            out += line.startsWith('M') ? QLatin1Char('M') : QLatin1Char('c');
        return out;
    }

    QStringList checksums() const
    {
        QStringList out;
        for (const QByteArray &line : sentLines()) {
            if (!line.startsWith('M'))
                out += QString::fromLatin1(line.trimmed());
        }
        return out;
    }

    QStringList log() const
    {
        QMutexLocker lock(&LPCmutex);
        return LPCout;
    }
};

} // namespace

class TstKLPCTransfer : public QObject
{
    Q_OBJECT

private slots:
    void uuLine_data();
    void uuLine();
    void uuGroups_data();
    void uuGroups();
    void refusedChecksum_data();
    void refusedChecksum();
    void checksumAcceptedOnResend_data();
    void checksumAcceptedOnResend();
    void wrongEcho();
    void imageBytesRead_data();
    void imageBytesRead();
    void binaryPieces_data();
    void binaryPieces();
    void binaryBadEcho_data();
    void binaryBadEcho();
    void ispResult_data();
    void ispResult();
};

void TstKLPCTransfer::uuLine_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<quint32>("from");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<unsigned>("sum");

    QTest::newRow("00 00 00 as grave accents")
        << QByteArray(45, '\0') << 0u << transferUuLine('`') << 0u;
    QTest::newRow("FF FF FF as underscores")
        << QByteArray(45, char(0xFF)) << 0u << transferUuLine('_') << 45u * 255u;
    // 0x43 0x61 0x74: 010000 110110 000101 110100 = 16 54 5 52.
    QTest::newRow("Cat") << QByteArray("Cat").repeated(15) << 0u
                         << "M" + QByteArray("0V%T").repeated(15) + "\r\n" << 15u * 280u;
    QTest::newRow("from an offset") << QByteArray(90, '\0') + QByteArray("Cat").repeated(15) << 90u
                                    << "M" + QByteArray("0V%T").repeated(15) + "\r\n" << 4200u;
    // Past the image's end the bytes read as erased flash: 280 + 42 x 255.
    QTest::newRow("past the end") << QByteArray("Cat") << 0u
                                  << "M0V%T" + QByteArray(56, '_') + "\r\n" << 10990u;
    QTest::newRow("wholly past the end") << QByteArray("Cat") << 3u << transferUuLine('_')
                                         << 45u * 255u;
}

void TstKLPCTransfer::uuLine()
{
    QFETCH(QByteArray, image);
    QFETCH(quint32, from);
    // The buffer ends with the image, so a read beyond it shows under the address sanitizer.
    char line[128];
    const unsigned sum = KLPC::uuEncodeLine(image, quint32(image.size()), from, line);
    QTEST(QByteArray(line), "line");
    QTEST(sum, "sum");
}

void TstKLPCTransfer::uuGroups_data()
{
    QTest::addColumn<quint32>("count");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QStringList>("checksums");

    // From sector 1 of an LPC1768 (image offset 4096, a multiple of 256): the bytes run 0, 1,
    // ... 255, 0, ... Over 180 bytes 0..179 = 16110; over 900 bytes 3 x 32640 + (0..131) =
    // 106566; the next 180 bytes are 132..255 and 0..55 = 23994 + 1540 = 25534.
    QTest::newRow("180: four lines, one exchange") << 180u << "MMMMc" << QStringList{"16110"};
    QTest::newRow("900: twenty lines, one exchange")
        << 900u << QString(20, QLatin1Char('M')) + "c" << QStringList{"106566"};
    QTest::newRow("1080: an exchange after 20 and after the last 4")
        << 1080u << QString(20, QLatin1Char('M')) + "cMMMMc" << QStringList{"106566", "25534"};
    // 4096 rounded up to whole groups: 4140 bytes, 92 lines, the last 12 in a shorter group.
    // Over bytes 900..1799: 7 x 32640 + (0..7) - 106566 = 121942; then 107622, 120950, 66106.
    QTest::newRow("4140: four groups of 20 and one of 12")
        << 4140u
        << QString(20, QLatin1Char('M')).append(QLatin1Char('c')).repeated(4)
               + QString(12, QLatin1Char('M')) + "c"
        << QStringList{"106566", "121942", "107622", "120950", "66106"};
}

void TstKLPCTransfer::uuGroups()
{
    QFETCH(quint32, count);
    const QByteArray image = transferCountingImage(100 * 1024);
    TransferRig rig(TransferLpc1768, image, 0);
    QVERIFY(rig.writeCommand(count));
    QCOMPARE(rig.flasher.transferToRam(4096, count), 0);
    QTEST(rig.shape(), "shape");
    QTEST(rig.checksums(), "checksums");
    // The peer accepted every checksum: it decoded exactly the bytes of the image.
    QCOMPARE(rig.peer.ramData(), image.mid(4096, int(count)));
    QVERIFY(rig.log().isEmpty());
}

void TstKLPCTransfer::refusedChecksum_data()
{
    QTest::addColumn<quint32>("count");
    QTest::addColumn<QString>("checksum");
    QTest::addColumn<int>("groupLines");
    QTest::addColumn<int>("result");

    QTest::newRow("a group of 20") << 900u << "106566" << 20 << KLPC::TransferGroupRefused;
    QTest::newRow("the last group of 4") << 180u << "16110" << 4 << KLPC::TransferLastGroupRefused;
}

void TstKLPCTransfer::refusedChecksum()
{
    QFETCH(quint32, count);
    QFETCH(QString, checksum);
    QFETCH(int, groupLines);
    const QByteArray image = transferCountingImage(64 * 1024);
    TransferRig rig(TransferLpc1768, image, 0);
    const QByteArray line = checksum.toLatin1() + "\r\n";
    rig.peer.script(line, line + "RESEND\r\n");
    QVERIFY(rig.writeCommand(count));
    QTEST(rig.flasher.transferToRam(4096, count), "result");

    // The group, then three times a refused checksum and the group once more.
    const QString group(groupLines, QLatin1Char('M'));
    QCOMPARE(rig.shape(), group + (QLatin1Char('c') + group).repeated(3));
    const QList<QByteArray> lines = rig.sentLines();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        for (int i = 0; i < groupLines; ++i)
            QCOMPARE(lines.at(attempt * (groupLines + 1) + i), lines.at(i));
    }
    QCOMPARE(rig.checksums(), (QStringList{checksum, checksum, checksum}));
    QVERIFY(rig.peer.ramData().isEmpty());
}

void TstKLPCTransfer::checksumAcceptedOnResend_data()
{
    QTest::addColumn<int>("refusals");

    QTest::newRow("refused once") << 1;
    QTest::newRow("refused twice") << 2;
}

void TstKLPCTransfer::checksumAcceptedOnResend()
{
    QFETCH(int, refusals);
    const QByteArray image = transferCountingImage(64 * 1024);
    TransferRig rig(TransferLpc1768, image, 0);
    rig.peer.refuseChecksums(refusals);
    QVERIFY(rig.writeCommand(1080));
    QCOMPARE(rig.flasher.transferToRam(4096, 1080), 0);
    // The first group goes out again after each refusal with the same checksum; the next
    // group starts its count and its sum afresh.
    const QString group(20, QLatin1Char('M'));
    QCOMPARE(rig.shape(), group + (QLatin1Char('c') + group).repeated(refusals) + "cMMMMc");
    QStringList sums;
    for (int i = 0; i <= refusals; ++i)
        sums << QStringLiteral("106566");
    sums << QStringLiteral("25534");
    QCOMPARE(rig.checksums(), sums);
    QCOMPARE(rig.peer.ramData(), image.mid(4096, 1080));
}

void TstKLPCTransfer::wrongEcho()
{
    TransferRig rig(TransferLpc1768, QByteArray(8192, '\0'), 0);
    rig.peer.script(transferUuLine('`'), "M" + QByteArray(59, '`') + "a\r\n");
    QVERIFY(rig.writeCommand(360));
    QCOMPARE(rig.flasher.transferToRam(4096, 360), KLPC::TransferBadEcho);
    QCOMPARE(rig.log(), QStringList{"Error on writing data (1)\n"});
    // The transfer stops at the line whose echo differed.
    QCOMPARE(rig.shape(), QStringLiteral("M"));
}

void TstKLPCTransfer::imageBytesRead_data()
{
    QTest::addColumn<quint32>("partId");
    QTest::addColumn<quint32>("imageBase");
    QTest::addColumn<int>("imageLength");
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<int>("from");      // first image byte the chip receives
    QTest::addColumn<int>("erasedTail"); // bytes past the image's end, received as 0xFF

    QTest::newRow("flash image reads at its offset")
        << TransferLpc1768 << 0u << 8192 << 4096u << 360u << 4096 << 0;
    QTest::newRow("LPC1768 RAM image reads 512 further on")
        << TransferLpc1768 << 0x10000000u << 2048 << 0u << 360u << 512 << 0;
    QTest::newRow("LPC2148 RAM image reads 512 further on")
        << TransferLpc2148 << 0x40000000u << 4096 << 720u << 360u << 1232 << 0;
    // The write buffer of this family lies 0x300 above the RAM start; the image is still read
    // 512 further on.
    QTest::newRow("LPC1343 RAM image reads 512 further on")
        << TransferLpc1343 << 0x10000000u << 2048 << 180u << 180u << 692 << 0;
    QTest::newRow("RAM image running past its end")
        << TransferLpc1768 << 0x10000000u << 700 << 0u << 360u << 512 << 172;
    QTest::newRow("flash image, last lines past its end")
        << TransferLpc1768 << 0u << 4196 << 4096u << 180u << 4096 << 80;
    QTest::newRow("an address above the chip's RAM is no RAM image")
        << TransferLpc1768 << 0x10400000u << 4096 << 0u << 180u << 0 << 0;
    QTest::newRow("binary transfer reads at its offset on a RAM image")
        << TransferLpc810 << 0x10000000u << 1024 << 256u << 300u << 256 << 0;
}

void TstKLPCTransfer::imageBytesRead()
{
    QFETCH(quint32, partId);
    QFETCH(quint32, imageBase);
    QFETCH(int, imageLength);
    QFETCH(quint32, offset);
    QFETCH(quint32, count);
    QFETCH(int, from);
    QFETCH(int, erasedTail);
    // The image's buffer ends where the image does.
    const QByteArray image = transferCountingImage(imageLength).replace(char(0xFF), char(0xFE));
    TransferRig rig(partId, image, imageBase);
    QVERIFY(rig.writeCommand(count));
    QCOMPARE(rig.flasher.transferToRam(offset, count), 0);
    const QByteArray expected =
        image.mid(from, int(count) - erasedTail) + QByteArray(erasedTail, char(0xFF));
    QCOMPARE(rig.peer.ramData().toHex(), expected.toHex());
}

void TstKLPCTransfer::binaryPieces_data()
{
    QTest::addColumn<quint32>("count");
    QTest::addColumn<QStringList>("traffic");

    QTest::newRow("700: 256, 256, 188")
        << 700u << QStringList{"w256", "r256", "w256", "r256", "w188", "r188"};
    QTest::newRow("256: one piece") << 256u << QStringList{"w256", "r256"};
    QTest::newRow("4: one word") << 4u << QStringList{"w4", "r4"};
}

void TstKLPCTransfer::binaryPieces()
{
    QFETCH(quint32, count);
    const QByteArray image = transferCountingImage(4096);
    TransferRig rig(TransferLpc810, image, 0);
    QVERIFY(rig.writeCommand(count));
    const int before = rig.peer.memoryLink()->traffic().size();
    QCOMPARE(rig.flasher.transferToRam(1024, count), 0);
    // Each piece is echoed and read back before the next goes out.
    QTEST(QStringList(rig.peer.memoryLink()->traffic().mid(before)), "traffic");
    QCOMPARE(rig.peer.ramData(), image.mid(1024, int(count)));
}

void TstKLPCTransfer::binaryBadEcho_data()
{
    QTest::addColumn<bool>("shortEcho");

    QTest::newRow("short echo") << true;
    QTest::newRow("a byte differs") << false;
}

void TstKLPCTransfer::binaryBadEcho()
{
    QFETCH(bool, shortEcho);
    const QByteArray image = transferCountingImage(4096);
    TransferRig rig(TransferLpc810, image, 0);
    int pieces = 0;
    rig.peer.setBinaryEcho([&pieces, shortEcho](const QByteArray &data) {
        if (++pieces < 2)
            return data;
        QByteArray echo = data;
        if (shortEcho)
            echo.chop(1);
        else
            echo[100] = char(echo.at(100) ^ 0x10);
        return echo;
    });
    QVERIFY(rig.writeCommand(700));
    QCOMPARE(rig.flasher.transferToRam(0, 700), KLPC::TransferBadEcho);
    // The third piece never goes out, and the operator's log gets nothing.
    QCOMPARE(rig.peer.ramData().size(), 512);
    QVERIFY(rig.log().isEmpty());
}

void TstKLPCTransfer::ispResult_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");

    QTest::newRow("unlock, success code") << 0x1100 << 0 << 0x1100;
    QTest::newRow("prepare, code 19") << 0x1200 << 19 << 0x1213;
    QTest::newRow("erase, no code read") << 0x1300 << 255 << 0x13FF;
    QTest::newRow("write, none found") << 0x1400 << -1 << 0x14FF;
    QTest::newRow("prepare again, 256 stays below the next base") << 0x1500 << 256 << 0x15FF;
    QTest::newRow("copy, a large number") << 0x1600 << 4096 << 0x16FF;
}

void TstKLPCTransfer::ispResult()
{
    QFETCH(int, base);
    QFETCH(int, code);
    QTEST(KLPC::ispResult(base, code), "result");
}

ZEL_TEST(TstKLPCTransfer)
#include "tst_klpc_transfer.moc"
