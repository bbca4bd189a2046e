// The ROM image: whole images and header fields worked by hand from the layout and the
// checksum rules, the capacity limits, hard links, and saves that never leave a cut file.
#include <motion/romimage.h>
#include <plc/engine/cromfs.h>
#include <support/zeltestregistry.h>

#include <QSaveFile>
#include <QtTest>

static QByteArray romfsTestHex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The compiled "main() { x = 300; exit(99); };".
static const QByteArray romfsTestCode = romfsTestHex("07 2C 01 0B 20 06 63 00");

static QByteArray romfsTestRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// An image whose commit fails after the temporary file was written.
class RomfsTestFailingCommit : public CRomFS
{
public:
    using CRomFS::CRomFS;

protected:
    bool commitImage(QSaveFile &file) override
    {
        file.cancelWriting();
        return file.commit();
    }
};

class TestCRomFS : public QObject
{
    Q_OBJECT

private slots:
    void oneFile();
    void twoFiles();
    void emptyImage();
    void thirtyBytes();
    void names_data();
    void names();
    void capacity();
    void hardLinks();
    void checkSumm();
    void saveTwice();
    void failedCommitKeepsTheOldImage();
    void saveOntoADirectory();
    void openReaderKeepsTheOldImage();
};

void TestCRomFS::oneFile()
{
    QTemporaryDir dir;
    CRomFS rom(QStringLiteral("PLC_Volume"), 64);
    QCOMPARE(rom.length(), 32);
    QVERIFY(rom.Add(romfsTestCode, QStringLiteral("M03")));
    // Before the save the header points at the next header's place, 128, regular file.
    QCOMPARE(rom.image().mid(32, 4), romfsTestHex("00 00 00 82"));
    QCOMPARE(rom.length(), 128);
    QVERIFY(rom.Save(dir.filePath("eeprom.rom")));

    QByteArray expected("-rom1fs-");
    expected += romfsTestHex("00 00 01 00 F5 DE E5 FB");
    expected += QByteArray("PLC_Volume") + QByteArray(6, '\0');
    expected += romfsTestHex("00 00 00 02 00 00 00 00 00 00 00 08 74 62 97 0B");
    expected += QByteArray("M03") + QByteArray(13, '\0');
    expected += romfsTestCode;
    expected += QByteArray(256 - expected.size(), '\0');
    QCOMPARE(romfsTestRead(dir.filePath("eeprom.rom")).toHex(' '), expected.toHex(' '));
    QCOMPARE(rom.FindName(QStringLiteral("M03")), 32);
    QCOMPARE(rom.FindName(QStringLiteral("m03")), 0);
}

void TestCRomFS::twoFiles()
{
    QTemporaryDir dir;
    CRomFS rom(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(rom.Add(romfsTestCode, QStringLiteral("M03")));
    QVERIFY(rom.Add(romfsTestCode, QStringLiteral("SPINDLE")));
    QVERIFY(rom.Save(dir.filePath("eeprom.rom")));
    const QByteArray image = romfsTestRead(dir.filePath("eeprom.rom"));
    QCOMPARE(image.size(), 256);
    QCOMPARE(image.mid(8, 8), romfsTestHex("00 00 01 00 33 C4 83 77"));
    QCOMPARE(image.mid(32, 4), romfsTestHex("00 00 00 82"));
    QCOMPARE(image.mid(128, 16), romfsTestHex("00 00 00 02 00 00 00 00 00 00 00 08 BE CE F2 59"));
    QCOMPARE(image.mid(144, 16), QByteArray("SPINDLE") + QByteArray(9, '\0'));
    QCOMPARE(image.mid(160, 8), romfsTestCode);
    QCOMPARE(image.mid(168), QByteArray(256 - 168, '\0'));
    QCOMPARE(rom.FindName(QStringLiteral("SPINDLE")), 128);
    QCOMPARE(rom.FindName(QStringLiteral("M03")), 32);
    QCOMPARE(rom.FindName(QStringLiteral("M02")), 0);
}

void TestCRomFS::emptyImage()
{
    QTemporaryDir dir;
    CRomFS rom(QStringLiteral("PLC_Volume"), 64);
    QCOMPARE(rom.FindName(QString()), 0);
    QVERIFY(rom.Save(dir.filePath("eeprom.rom")));
    QByteArray expected("-rom1fs-");
    expected += romfsTestHex("00 00 01 00 D4 B0 21 13");
    expected += QByteArray("PLC_Volume") + QByteArray(6, '\0');
    expected += QByteArray(256 - expected.size(), '\0');
    QCOMPARE(romfsTestRead(dir.filePath("eeprom.rom")).toHex(' '), expected.toHex(' '));
}

// Header at 32, name at 48, data 64 to 93, zeros to 127; the next field 130, then 2.
void TestCRomFS::thirtyBytes()
{
    QByteArray data;
    for (int i = 1; i <= 30; ++i)
        data += char(i);
    CRomFS rom(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(rom.Add(data, QStringLiteral("M02")));
    QCOMPARE(rom.length(), 128);
    const QByteArray before = rom.image();
    QCOMPARE(before.mid(32, 12), romfsTestHex("00 00 00 82 00 00 00 00 00 00 00 1E"));
    QCOMPARE(before.mid(48, 16), QByteArray("M02") + QByteArray(13, '\0'));
    QCOMPARE(before.mid(64, 30), data);
    QCOMPARE(before.mid(94), QByteArray(34, '\0'));
    QTemporaryDir dir;
    QVERIFY(rom.Save(dir.filePath("eeprom.rom")));
    const QByteArray image = romfsTestRead(dir.filePath("eeprom.rom"));
    QCOMPARE(image.size(), 256);
    QCOMPARE(image.mid(8, 4), romfsTestHex("00 00 01 00"));
    QCOMPARE(image.mid(32, 4), romfsTestHex("00 00 00 02"));
}

// Names: Latin-1 bytes, a zero for a character above, at most 127, zero-padded to 16 with at
// least one zero; the file header follows the volume name directly.
void TestCRomFS::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("10 characters") << "PLC_Volume" << QByteArray("PLC_Volume") + QByteArray(6, 0);
    QTest::newRow("16 characters") << "ABCDEFGHIJKLMNOP"
                                   << QByteArray("ABCDEFGHIJKLMNOP") + QByteArray(16, 0);
    QTest::newRow("15 characters") << "ABCDEFGHIJKLMNO"
                                   << QByteArray("ABCDEFGHIJKLMNO") + QByteArray(1, 0);
    QTest::newRow("empty") << "" << QByteArray(16, 0);
    QTest::newRow("130 characters cut to 127")
        << QString(130, QLatin1Char('n')) << QByteArray(127, 'n') + QByteArray(1, 0);
    QTest::newRow("Latin-1 and above") << QString::fromUtf8("A\u00e9\u0100B")
                                       << QByteArray("A\xe9\0B", 4) + QByteArray(12, 0);
}

void TestCRomFS::names()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    CRomFS volume(name, 64);
    QCOMPARE(volume.length(), 16 + stored.size());
    QCOMPARE(volume.image().mid(16), stored);

    CRomFS file(QStringLiteral("PLC_Volume"), 16);
    QVERIFY(file.Add(QByteArray("data"), name));
    QCOMPARE(file.image().mid(48, stored.size()), stored);
    QCOMPARE(file.image().mid(48 + stored.size()), QByteArray("data") + QByteArray(12, 0));
}

// With the volume header at 32 bytes, 59951 data bytes pass the check and 59952 do not; the
// image that passes grows past the 60000-byte buffer for its name and paddings.
void TestCRomFS::capacity()
{
    QTemporaryDir dir;
    CRomFS big(QStringLiteral("PLC_Volume"), 64);
    QTest::ignoreMessage(QtDebugMsg, "File big too big");
    QVERIFY(!big.Add(QByteArray(59952, 'x'), QStringLiteral("big")));
    QCOMPARE(big.length(), 32);
    QCOMPARE(big.FindName(QStringLiteral("big")), 0);

    QVERIFY(big.Add(QByteArray(59951, 'x'), QStringLiteral("big")));
    // 32 + 16 + 16 + 59951, aligned to 64.
    QCOMPARE(big.length(), 60032);
    QVERIFY(big.Save(dir.filePath("eeprom.rom")));
    const QByteArray image = romfsTestRead(dir.filePath("eeprom.rom"));
    QCOMPARE(image.size(), 60160);
    QCOMPARE(image.mid(8, 4), romfsTestHex("00 00 EB 00"));
    QCOMPARE(image.mid(64, 59951), QByteArray(59951, 'x'));
    QCOMPARE(image.mid(64 + 59951), QByteArray(60160 - 64 - 59951, 0));

    // A second file no longer fits.
    QTest::ignoreMessage(QtDebugMsg, "File M03 too big");
    QVERIFY(!big.Add(romfsTestCode, QStringLiteral("M03")));

    // The largest image the builder makes, a 127-character name beside the data, is what the
    // flasher takes at most: 32 + 16 + 128 + 59951 aligned to 64 and padded to 256.
    CRomFS longest(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(longest.Add(QByteArray(59951, 'x'), QString(127, QLatin1Char('N'))));
    QVERIFY(longest.Save(dir.filePath("longest.rom")));
    QCOMPARE(romfsTestRead(dir.filePath("longest.rom")).size(), RomImage::MaxBytes);
}

void TestCRomFS::hardLinks()
{
    QTemporaryDir dir;
    CRomFS rom(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(rom.Add(romfsTestCode, QStringLiteral("M03")));
    QTest::ignoreMessage(QtDebugMsg, "File NOPE not found in rom");
    QVERIFY(!rom.AddHardLink(QStringLiteral("L2"), QStringLiteral("NOPE")));
    QCOMPARE(rom.length(), 128);
    QTest::ignoreMessage(QtDebugMsg, "hard link LINK -> M03 created");
    QVERIFY(rom.AddHardLink(QStringLiteral("LINK"), QStringLiteral("M03")));
    // Header at 128: next 192 with mode 0, the target's header, no data, the name's checksum.
    QCOMPARE(rom.image().mid(128, 16),
             romfsTestHex("00 00 00 C0 00 00 00 20 00 00 00 00 4C 49 4E 4B"));
    QCOMPARE(rom.FindName(QStringLiteral("LINK")), 128);
    QVERIFY(rom.Save(dir.filePath("eeprom.rom")));
    const QByteArray image = romfsTestRead(dir.filePath("eeprom.rom"));
    QCOMPARE(image.size(), 256);
    QCOMPARE(image.mid(32, 4), romfsTestHex("00 00 00 82"));
    QCOMPARE(image.mid(128, 4), romfsTestHex("00 00 00 02"));
    QCOMPARE(image.mid(144, 16), QByteArray("LINK") + QByteArray(12, 0));

    // No room left for the header of a link.
    CRomFS full(QStringLiteral("PLC_Volume"), 16);
    QVERIFY(full.Add(QByteArray(59951, 'x'), QStringLiteral("big")));
    QTest::ignoreMessage(QtDebugMsg, "no space fo hard link big");
    QVERIFY(!full.AddHardLink(QStringLiteral("again"), QStringLiteral("big")));
}

void TestCRomFS::checkSumm()
{
    const unsigned char bytes[] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 9};
    QCOMPARE(CRomFS::CheckSumm(bytes, 3), 0u);
    QCOMPARE(CRomFS::CheckSumm(bytes, 4), 1u);
    // Wraps, and the tail short of a word is left out.
    QCOMPARE(CRomFS::CheckSumm(bytes, 8), 0u);
    QCOMPARE(CRomFS::CheckSumm(bytes, 13), 2u);
}

void TestCRomFS::saveTwice()
{
    QTemporaryDir dir;
    CRomFS rom(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(rom.Add(romfsTestCode, QStringLiteral("M03")));
    QVERIFY(rom.Add(romfsTestCode, QStringLiteral("SPINDLE")));
    QVERIFY(rom.Save(dir.filePath("first.rom")));
    QVERIFY(rom.Save(dir.filePath("second.rom")));
    const QByteArray first = romfsTestRead(dir.filePath("first.rom"));
    QCOMPARE(first.left(8), QByteArray("-rom1fs-"));
    QCOMPARE(romfsTestRead(dir.filePath("second.rom")), first);
}

// A save whose commit fails reports it and leaves the image that was there, byte for byte.
void TestCRomFS::failedCommitKeepsTheOldImage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("eeprom.rom");
    CRomFS old(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(old.Add(romfsTestCode, QStringLiteral("M03")));
    QVERIFY(old.Save(path));
    const QByteArray before = romfsTestRead(path);

    RomfsTestFailingCommit next(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(next.Add(QByteArray(4000, 'y'), QStringLiteral("M04")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^CRomFS: cannot write "));
    QVERIFY(!next.Save(path));
    QCOMPARE(romfsTestRead(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"eeprom.rom"});
}

void TestCRomFS::saveOntoADirectory()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("eeprom.rom"));
    CRomFS rom(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(rom.Add(romfsTestCode, QStringLiteral("M03")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^CRomFS: cannot write "));
    QVERIFY(!rom.Save(dir.filePath("eeprom.rom")));
    QVERIFY(QFileInfo(dir.filePath("eeprom.rom")).isDir());
}

// A flash that opened the image before a save reads the image it opened to its end.
void TestCRomFS::openReaderKeepsTheOldImage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("eeprom.rom");
    CRomFS old(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(old.Add(romfsTestCode, QStringLiteral("M03")));
    QVERIFY(old.Save(path));
    const QByteArray before = romfsTestRead(path);

    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    const QByteArray head = reader.read(16);
    CRomFS next(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(next.Add(QByteArray(1000, 'z'), QStringLiteral("M05")));
    QVERIFY(next.Save(path));
    QCOMPARE(head + reader.readAll(), before);
    QCOMPARE(romfsTestRead(path).size(), 1280);
}

ZEL_TEST(TestCRomFS)
#include "tst_cromfs.moc"
