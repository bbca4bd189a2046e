// The PLC image flashed by hand against the recording coordinator: the blocks of the rebuild's
// loop and its single shots, the block size, the checksum inquiry and comparison, a missing
// image, and the three flash drivers kept apart (a flash stopped part-way, a second rebuild,
// the push taking a flash over, a rebuild while blocks go out, a failed build).
#include <support/packetrig.h>
#include "pushrig.h"
#include "romflashrig.h"

#include <motion/ctfifo.h>
#include <plc/engine/cromfs.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <sys/stat.h>

namespace
{

// 512 bytes that differ from block to block.
QByteArray flashPattern(int size = 512)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(char((i * 7 + i / 128 + 3) & 0xFF));
    return out;
}

// The case-one program's code (x = 300; exit(99)) in a disk image of the rebuild's kind.
const QByteArray FlashCaseOneCode = QByteArray::fromHex("072C010B20066300");

QByteArray romfsImage(const QStringList &names, const QByteArray &code)
{
    CRomFS image(QStringLiteral("PLC_Volume"), 64);
    for (const QString &name : names) {
        if (!image.Add(code, name))
            return {};
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("eeprom.rom");
    return image.Save(path) ? fileBytes(path) : QByteArray();
}

// The board's ROM CRC message ('M' 'R', low byte first) through the drain.
void boardAnswersRomCrc(ZelCNC &cnc, quint16 crc)
{
    QByteArray body;
    body.append('R');
    body.append(char(crc & 0xFF));
    body.append(char(crc >> 8));
    const QByteArray p = frame('M', body);
    FromCore.append(
        cmd2core_t::newBoardPacket(reinterpret_cast<const quint8 *>(p.constData()), p.size()),
        false);
    cnc.checkFifo();
}

// A configured board with firmware `firmware`, flashing always on a push.
void setUpFlash(PushCore &cnc, double firmware = 17.101)
{
    setUpPush(cnc, firmware, 0);
    cnc.setNotConfigured(false);
}

// The loop's single shots fired until it sent its end marker; the steps fired.
int runFlashLoop(PushCore &cnc)
{
    int steps = 0;
    while (fireTimer(cnc.romFlashTimer()))
        ++steps;
    if (fireTimer(cnc.romFlashEndTimer()))
        ++steps;
    return steps;
}

// The writes of a whole image of `image` from sector 8192 / `size` in blocks of `size`, then
// the end marker.
QList<RomWrite> wholeFlash(const QByteArray &image, int size)
{
    QList<RomWrite> out;
    for (int at = 0; at < image.size(); at += size) {
        QByteArray block = image.mid(at, size);
        block.append(QByteArray(size - block.size(), '\0'));
        out << RomWrite{8192 / size + at / size, size, block};
    }
    out << RomWrite{0xFFFF, 0, QByteArray()};
    return out;
}

bool sameWrites(const QList<RomWrite> &a, const QList<RomWrite> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].sector != b[i].sector || a[i].count != b[i].count || a[i].bytes != b[i].bytes)
            return false;
    }
    return true;
}

QString describe(const QList<RomWrite> &writes)
{
    QStringList out;
    for (const RomWrite &w : writes)
        out << QStringLiteral("%1/%2").arg(w.sector).arg(w.count);
    return out.join(' ');
}

void runPushToTheEnd(PushCore &cnc, quint16 crc)
{
    cnc.configure();
    cnc.doConfigureStage();
    if (cnc.configureStage() == 0)
        boardAnswersRomCrc(cnc, crc);
    while (cnc.configureStageTimer()->isActive())
        cnc.doConfigureStage();
}

const QString AlreadyRunning = QStringLiteral("PLC disk image reflashing already running");

} // namespace

class TstZelCNCRomFlash : public QObject
{
    Q_OBJECT

private slots:
    void loopSendsTheImage();
    void blockSize_data();
    void blockSize();
    void loopInterval_data();
    void loopInterval();
    void loopWaitsForTheBoard();
    void checksumOfTheImage_data();
    void checksumOfTheImage();
    void inquiryNamesTheImageSize();
    void missingImage();
    void imageTheFlashCannotTake_data();
    void imageTheFlashCannotTake();
    void imageAtTheFlashLimit();
    void stoppedFlashStartsAtBlockZero();
    void secondRebuildIsRefused();
    void pushTakesTheFlashOver();
    void rebuildWhileBlocksGoOut();
    void failedBuildFlashesNothing();
};

// Four blocks of 128 bytes at sectors 64 to 67, one per step, the box stepped before each and
// once more in the step that finds the end, then the end marker 50 ms later.
void TstZelCNCRomFlash::loopSendsTheImage()
{
    const QByteArray image = flashPattern();
    PushProfile profile(6, image);
    DialogsRecorder dialogs;
    PushCore cnc;
    FakePLCBuilder builder;
    setUpFlash(cnc);
    cnc.buildHardPLCShadow();
    QCOMPARE(builder.builds, 1);
    QCOMPARE(dialogs.calls.value(0),
             QStringLiteral("openProgress \nPLC disk image reflashing process...\n"));
    // The first step ran at once.
    QCOMPARE(romWrites(cnc.deviceCommands()).size(), 1);
    // Three more blocks, the step that finds the end, the end marker.
    QCOMPARE(runFlashLoop(cnc), 5);
    const QList<DeviceCommand> commands = cnc.deviceCommands();
    QCOMPARE(commands.size(), 5);
    QByteArray first;
    first.append(char(0x40)).append('\0').append(char(0x80)).append('\0');
    QCOMPARE(commands[0].payload, first + image.left(128));
    for (int k = 0; k < 4; ++k) {
        QByteArray header;
        header.append(char(0x40 + k)).append('\0').append(char(0x80)).append('\0');
        QCOMPARE(commands[k].command, 62);
        QCOMPARE(commands[k].payload, header + image.mid(128 * k, 128));
    }
    QCOMPARE(commands[4].command, 62);
    QCOMPARE(commands[4].payload, QByteArray::fromHex("FFFF0000"));
    QCOMPARE(dialogs.count("incProgress"), 5);
    QCOMPARE(dialogs.calls.last(), QStringLiteral("closeProgress"));
    QCOMPARE(dialogs.count("closeProgress"), 1);
    QCOMPARE(cnc.romFlashDriver(), ZelCNC::RomFlashDriver::None);
    // After a flash the size and checksum are those of the image's first 16,384 bytes.
    QCOMPARE(cnc.romImageSize(), 512);
    QCOMPARE(cnc.expectedRomCrc(), boardChecksum(image));
}

void TstZelCNCRomFlash::blockSize_data()
{
    QTest::addColumn<double>("item");
    QTest::addColumn<int>("size");
    QTest::newRow("none: 128") << -1.0 << 128;
    QTest::newRow("128") << 128.0 << 128;
    QTest::newRow("64") << 64.0 << 64;
    QTest::newRow("64.4 rounds to 64") << 64.4 << 64;
    QTest::newRow("32") << 32.0 << 32;
    QTest::newRow("100: 32") << 100.0 << 32;
    QTest::newRow("0: 32") << 0.0 << 32;
}

// The image begins at flash byte 8192 whatever the block size: sector 8192 / size.
void TstZelCNCRomFlash::blockSize()
{
    QFETCH(double, item);
    QFETCH(int, size);
    const QByteArray image = flashPattern();
    PushProfile profile(6, image);
    PushCore cnc;
    FakePLCBuilder builder;
    setUpFlash(cnc);
    if (item >= 0) {
        KXmlItem setting;
        setting.setAttribute(QStringLiteral("name"), QStringLiteral("cnc-spiflash-block-size"));
        QVERIFY(cnc.readCfgValue(&setting, item));
    }
    cnc.buildHardPLCShadow();
    runFlashLoop(cnc);
    const QList<RomWrite> writes = romWrites(cnc.deviceCommands());
    QVERIFY2(sameWrites(writes, wholeFlash(image, size)), qPrintable(describe(writes)));
    QCOMPARE(writes.first().sector, 8192 / size);
}

void TstZelCNCRomFlash::loopInterval_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<int>("interval");
    QTest::newRow("17.101") << 17.101 << 10;
    QTest::newRow("17.100") << 17.100 << 50;
    QTest::newRow("15.0") << 15.0 << 50;
}

void TstZelCNCRomFlash::loopInterval()
{
    QFETCH(double, firmware);
    QFETCH(int, interval);
    PushProfile profile(6, flashPattern());
    PushCore cnc;
    FakePLCBuilder builder;
    setUpFlash(cnc, firmware);
    cnc.buildHardPLCShadow();
    for (int block = 0; block < 4; ++block) {
        QVERIFY(cnc.romFlashTimer()->isActive());
        QVERIFY(cnc.romFlashTimer()->isSingleShot());
        QCOMPARE(cnc.romFlashTimer()->interval(), interval);
        QVERIFY(!cnc.romFlashEndTimer()->isActive());
        fireTimer(cnc.romFlashTimer());
    }
    QVERIFY(!cnc.romFlashTimer()->isActive());
    QVERIFY(cnc.romFlashEndTimer()->isSingleShot());
    QCOMPARE(cnc.romFlashEndTimer()->interval(), 50);
}

// While the board is not configured the loop sends nothing and comes back every second; once
// the push has ended it flashes from the first block.
void TstZelCNCRomFlash::loopWaitsForTheBoard()
{
    const QByteArray image = flashPattern();
    PushProfile profile(6, image);
    PushCore cnc;
    FakePLCBuilder builder;
    setUpPush(cnc, 17.101, 1);
    QVERIFY(cnc.notConfigured());
    cnc.buildHardPLCShadow();
    for (int step = 0; step < 3; ++step) {
        QVERIFY(cnc.romFlashTimer()->isActive());
        QCOMPARE(cnc.romFlashTimer()->interval(), 1000);
        QVERIFY(romWrites(cnc.deviceCommands()).isEmpty());
        fireTimer(cnc.romFlashTimer());
    }
    // The push finds the board's image equal and flashes nothing of it.
    runPushToTheEnd(cnc, boardChecksum(image));
    QVERIFY(!cnc.notConfigured());
    for (const RomWrite &w : romWrites(cnc.deviceCommands()))
        QVERIFY(w.isEnd() || w.sector == 32);
    cnc.clearTrace();
    QCOMPARE(cnc.romFlashTimer()->interval(), 1000);
    runFlashLoop(cnc);
    const QList<RomWrite> writes = romWrites(cnc.deviceCommands());
    QVERIFY2(sameWrites(writes, wholeFlash(image, 128)), qPrintable(describe(writes)));
}

void TstZelCNCRomFlash::checksumOfTheImage_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("stage");
    QTest::newRow("CRC-16/XMODEM") << 0x99D8 << 0x99D8 << 3;
    QTest::newRow("the boards' checksum") << 0x4F49 << 0x4F49 << 3;
    QTest::newRow("another image") << 0x1234 << 0x4F49 << 1;
    QTest::newRow("zero") << 0 << 0x4F49 << 1;
}

// The case-one image of 256 bytes: either form of its checksum skips the push's flashing.
void TstZelCNCRomFlash::checksumOfTheImage()
{
    QFETCH(int, reply);
    QFETCH(int, result);
    QFETCH(int, stage);
    const QByteArray image = romfsImage({QStringLiteral("M03")}, FlashCaseOneCode);
    QCOMPARE(image.size(), 256);
    QCOMPARE(BoardFrame::crc16(image), quint16(0x99D8));
    QCOMPARE(boardChecksum(image), quint16(0x4F49));
    PushProfile profile(6, image);
    PushCore cnc;
    setUpPush(cnc);
    QCOMPARE(int(cnc.crcRomFs(quint16(reply))), result);
    cnc.configure();
    cnc.doConfigureStage();
    boardAnswersRomCrc(cnc, quint16(reply));
    QCOMPARE(cnc.configureStage(), stage);
    cnc.clearTrace();
    while (cnc.configureStage() < 3)
        cnc.doConfigureStage();
    const QList<RomWrite> writes = romWrites(cnc.deviceCommands());
    if (stage == 3)
        QVERIFY(writes.isEmpty());
    else
        QVERIFY2(sameWrites(writes, wholeFlash(image, 128)), qPrintable(describe(writes)));
}

void TstZelCNCRomFlash::inquiryNamesTheImageSize()
{
    const QByteArray image = romfsImage({QStringLiteral("M03")}, FlashCaseOneCode);
    PushProfile profile(6, image);
    PushCore cnc;
    setUpPush(cnc);
    QVERIFY(cnc.askRomFsCRC());
    QCOMPARE(cnc.mailbox(), QList<QVector<quint16>>{QVector<quint16>({20, 256, 0})});
    QCOMPARE(cnc.writes().first().slave, 2);
    QCOMPARE(cnc.romImageSize(), 256);
    QCOMPARE(cnc.expectedRomCrc(), quint16(0x4F49));
}

// No image: the operator is told at level 1 and the end marker follows at once.
void TstZelCNCRomFlash::missingImage()
{
    PushProfile profile(6, QByteArray());
    MessageCollector messages;
    DialogsRecorder dialogs;
    PushCore cnc;
    FakePLCBuilder builder;
    setUpFlash(cnc);
    cnc.buildHardPLCShadow();
    QVERIFY(cnc.deviceCommands().isEmpty());
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Error:File does not exist: ") + profile.romPath()});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(!cnc.romFlashTimer()->isActive());
    QVERIFY(fireTimer(cnc.romFlashEndTimer()));
    const QList<RomWrite> writes = romWrites(cnc.deviceCommands());
    QCOMPARE(writes.size(), 1);
    QVERIFY(writes.first().isEnd());
    QCOMPARE(dialogs.calls.last(), QStringLiteral("closeProgress"));
}

void TstZelCNCRomFlash::imageTheFlashCannotTake_data()
{
    // The file in the image's place: its size (or -1 for a FIFO) and the message after which
    // ": " and the path follow.
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("error");
    // 9 MB would take 73,728 blocks: the 16-bit sector number would wrap to 0 after 65,472
    // and write again from flash address 0.
    QTest::newRow("9 MB") << 9 * 1024 * 1024
                          << "Error:PLC disk image larger than the board's flash (9437184 "
                             "bytes, at most 60160)";
    QTest::newRow("one block past the limit")
        << 60160 + 128
        << "Error:PLC disk image larger than the board's flash (60288 bytes, at most 60160)";
    QTest::newRow("a short last block")
        << 200 << "Error:PLC disk image not a whole number of 128-byte blocks (200 bytes)";
    QTest::newRow("a FIFO") << -1 << "Error opening File";
}

// Refused whole before the first block, at level 1: the loop goes straight to the end marker;
// neither the checksum inquiry nor the comparison reads it (a FIFO would block the GUI thread).
void TstZelCNCRomFlash::imageTheFlashCannotTake()
{
    QFETCH(int, size);
    QFETCH(QString, error);
    PushProfile profile(6, size >= 0 ? flashPattern(size) : QByteArray());
    if (size < 0)
        QCOMPARE(::mkfifo(QFile::encodeName(profile.romPath()).constData(), 0600), 0);
    MessageCollector messages;
    DialogsRecorder dialogs;
    PushCore cnc;
    FakePLCBuilder builder;
    setUpFlash(cnc);
    cnc.buildHardPLCShadow();
    QVERIFY(cnc.deviceCommands().isEmpty());
    const QString text = error + QStringLiteral(": ") + profile.romPath();
    QCOMPARE(messages.texts(), QStringList{text});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(!cnc.romFlashTimer()->isActive());
    QVERIFY(fireTimer(cnc.romFlashEndTimer()));
    const QList<RomWrite> writes = romWrites(cnc.deviceCommands());
    QCOMPARE(writes.size(), 1);
    QVERIFY(writes.first().isEnd());
    QCOMPARE(dialogs.calls.last(), QStringLiteral("closeProgress"));

    // The checksum paths read no image the flash cannot hold either; the short image is no
    // matter to them.
    if (size != 200) {
        messages.clear();
        QCOMPARE(cnc.askRomFsCRC(), 0);
        QVERIFY(cnc.mailbox().isEmpty());
        QCOMPARE(int(cnc.crcRomFs(0x1234)), 0);
        QCOMPARE(messages.texts(), (QStringList{text, text}));
    }
}

// An image of exactly the builder's largest size flashes whole: 470 blocks from sector 64.
void TstZelCNCRomFlash::imageAtTheFlashLimit()
{
    const QByteArray image = flashPattern(60160);
    PushProfile profile(6, image);
    MessageCollector messages;
    DialogsRecorder dialogs;
    PushCore cnc;
    FakePLCBuilder builder;
    setUpFlash(cnc);
    cnc.buildHardPLCShadow();
    runFlashLoop(cnc);
    const QList<RomWrite> writes = romWrites(cnc.deviceCommands());
    QVERIFY2(sameWrites(writes, wholeFlash(image, 128)), qPrintable(describe(writes)));
    QCOMPARE(writes.at(writes.size() - 2).sector, 64 + 469);
    QVERIFY(messages.texts().isEmpty());
}

// A push that stopped after two blocks leaves the image half-read; the next push sends block 0
// first.
void TstZelCNCRomFlash::stoppedFlashStartsAtBlockZero()
{
    const QByteArray image = flashPattern();
    PushProfile profile(6, image);
    PushCore cnc;
    setUpPush(cnc, 17.101, 0);
    cnc.configure();
    cnc.doConfigureStage();
    QCOMPARE(cnc.configureStage(), 1);
    cnc.doConfigureStage();
    cnc.doConfigureStage();
    QList<RomWrite> writes = romWrites(cnc.deviceCommands());
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[1].sector, 65);
    // The link comes back: a new push.
    cnc.clearTrace();
    cnc.configure();
    cnc.doConfigureStage();
    while (cnc.configureStage() < 3)
        cnc.doConfigureStage();
    writes = romWrites(cnc.deviceCommands());
    QVERIFY2(sameWrites(writes, wholeFlash(image, 128)), qPrintable(describe(writes)));
}

// A second rebuild while the first one's loop runs builds nothing and sends nothing.
void TstZelCNCRomFlash::secondRebuildIsRefused()
{
    const QByteArray image = flashPattern();
    PushProfile profile(6, image);
    MessageCollector messages;
    DialogsRecorder dialogs;
    PushCore cnc;
    FakePLCBuilder builder;
    setUpFlash(cnc);
    cnc.buildHardPLCShadow();
    cnc.buildHardPLCShadow();
    QCOMPARE(builder.builds, 1);
    QCOMPARE(messages.texts(), QStringList{AlreadyRunning});
    QCOMPARE(messages.messages().first().level, 1);
    runFlashLoop(cnc);
    // Waiting for the board counts as running too.
    cnc.clearTrace();
    cnc.setNotConfigured(true);
    cnc.buildHardPLCShadow();
    cnc.buildHardPLCShadow();
    QCOMPARE(builder.builds, 2);
    cnc.setNotConfigured(false);
    fireTimer(cnc.romFlashTimer());
    runFlashLoop(cnc);
    const QList<RomWrite> writes = romWrites(cnc.deviceCommands());
    QVERIFY2(sameWrites(writes, wholeFlash(image, 128)), qPrintable(describe(writes)));
    QCOMPARE(dialogs.count("openProgress"), 2);
    // The page's loop is refused while the rebuild's runs, and runs once it has ended.
    cnc.buildHardPLCShadow();
    QVERIFY(!cnc.beginRomFlash(ZelCNC::RomFlashDriver::Page));
    runFlashLoop(cnc);
    QVERIFY(cnc.beginRomFlash(ZelCNC::RomFlashDriver::Page));
    cnc.buildHardPLCShadow();
    QCOMPARE(builder.builds, 3);
    QCOMPARE(messages.texts().last(), AlreadyRunning);
}

// A board restart after the loop's first block: the push flashes the whole image from block 0
// with one end marker, and the loop ends at its next step with its box closed.
void TstZelCNCRomFlash::pushTakesTheFlashOver()
{
    const QByteArray image = flashPattern();
    PushProfile profile(6, image);
    MessageCollector messages;
    DialogsRecorder dialogs;
    PushCore cnc;
    FakePLCBuilder builder;
    setUpFlash(cnc);
    cnc.buildHardPLCShadow();
    QCOMPARE(romWrites(cnc.deviceCommands()).size(), 1);
    cnc.clearTrace();
    cnc.handlerRestart();
    QVERIFY(fireTimer(cnc.configureTimer()));
    while (cnc.configureStageTimer()->isActive())
        cnc.doConfigureStage();
    QList<RomWrite> writes = romWrites(cnc.deviceCommands());
    QVERIFY(writes.size() >= 5);
    QVERIFY2(sameWrites(writes.mid(0, 5), wholeFlash(image, 128)), qPrintable(describe(writes)));
    // Then only the work-offset block and its end markers.
    for (const RomWrite &w : writes.mid(5))
        QVERIFY(w.isEnd() || w.sector == 32);
    cnc.clearTrace();
    dialogs.calls.clear();
    const int before = messages.texts().size();
    QVERIFY(fireTimer(cnc.romFlashTimer()));
    QVERIFY(cnc.deviceCommands().isEmpty());
    QVERIFY(!cnc.romFlashTimer()->isActive());
    QVERIFY(!cnc.romFlashEndTimer()->isActive());
    // The push's own box took the popup over, so there is no box of the loop left to close.
    QCOMPARE(dialogs.count("closeProgress"), 0);
    QCOMPARE(messages.texts().mid(before),
             QStringList{QStringLiteral("PLC disk image reflashing stopped: the controller "
                                        "configuration flashes the image")});
    QCOMPARE(messages.messages().last().level, 1);
}

// A build-all saves a new image after the first block: the blocks still sent are the old
// image's, read through the open handle, and the file holds the whole new image.
void TstZelCNCRomFlash::rebuildWhileBlocksGoOut()
{
    const QByteArray old = romfsImage({"A", "B", "C", "D"}, FlashCaseOneCode);
    const QByteArray next = romfsImage({"W", "X", "Y", "Z"}, QByteArray::fromHex("072C0106630000"));
    QCOMPARE(old.size(), 512);
    QVERIFY(!next.isEmpty());
    QVERIFY(old != next);
    PushProfile profile(6, old);
    PushCore cnc;
    FakePLCBuilder builder;
    setUpFlash(cnc);
    cnc.buildHardPLCShadow();
    CRomFS rebuilt(QStringLiteral("PLC_Volume"), 64);
    for (const char *name : {"W", "X", "Y", "Z"})
        QVERIFY(rebuilt.Add(QByteArray::fromHex("072C0106630000"), QLatin1String(name)));
    QVERIFY(rebuilt.Save(profile.romPath()));
    runFlashLoop(cnc);
    const QList<RomWrite> writes = romWrites(cnc.deviceCommands());
    QVERIFY2(sameWrites(writes, wholeFlash(old, 128)), qPrintable(describe(writes)));
    QCOMPARE(fileBytes(profile.romPath()), next);
}

// A build that fails shows no box, sends no block and says so; the old image stays.
void TstZelCNCRomFlash::failedBuildFlashesNothing()
{
    const QByteArray image = flashPattern();
    PushProfile profile(6, image);
    MessageCollector messages;
    DialogsRecorder dialogs;
    PushCore cnc;
    FakePLCBuilder builder;
    builder.succeeds = false;
    setUpFlash(cnc);
    cnc.buildHardPLCShadow();
    QCOMPARE(builder.builds, 1);
    QVERIFY(dialogs.calls.isEmpty());
    QVERIFY(cnc.deviceCommands().isEmpty());
    QVERIFY(!cnc.romFlashTimer()->isActive());
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("PLC build failed: the PLC disk image was not flashed")});
    QCOMPARE(messages.messages().first().level, 1);
    QCOMPARE(fileBytes(profile.romPath()), image);
    // A later build that succeeds flashes.
    builder.succeeds = true;
    cnc.buildHardPLCShadow();
    runFlashLoop(cnc);
    QCOMPARE(romWrites(cnc.deviceCommands()).size(), 5);
}

ZEL_TEST(TstZelCNCRomFlash)
#include "tst_zelcnc_romflash.moc"
