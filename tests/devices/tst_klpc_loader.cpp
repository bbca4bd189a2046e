#include "lpcfixture.h"

#include <devices/lpc/lpccontext.h>
#include <support/zeltestregistry.h>

#include <QTest>

namespace {

using ByteChecks = QVector<QPair<quint32, int>>; // image offset, the byte it must hold

QByteArray eof()
{
    return hexRecord(1, 0, QByteArray());
}

QByteArray base(int high)
{
    return hexRecord(4, 0, hexBytes({high >> 8, high & 0xFF}));
}

} // namespace

class TstKLPCLoader : public QObject
{
    Q_OBJECT

private slots:
    void loads_data();
    void loads();
    void hexDigits_data();
    void hexDigits();
};

void TstKLPCLoader::loads_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("result");
    QTest::addColumn<quint32>("imageBase");
    QTest::addColumn<quint32>("imageLength");
    QTest::addColumn<quint32>("startAddress");
    QTest::addColumn<ByteChecks>("bytes");

    QTest::newRow("empty text") << QByteArray() << 0 << 0u << 0u << 0u << ByteChecks();
    // Written out by hand: 02+00+00+04+1A+00 = 0x20, checksum 0xE0; 04+00+00+00+DE+AD+BE+EF =
    // 0x33C, checksum 0xC4.
    QTest::newRow("base 0x1A00 then data at 0")
        << QByteArray(":020000041A00E0\r\n:04000000DEADBEEFC4\r\n:00000001FF\r\n") << 0
        << 0x1A000000u << 4u << 0u
        << ByteChecks{{0, 0xDE}, {1, 0xAD}, {3, 0xEF}};
    QTest::newRow("line feeds only")
        << QByteArray(":020000041A00E0\n:04000000DEADBEEFC4\n:00000001FF\n") << 0 << 0x1A000000u
        << 4u << 0u << ByteChecks{{0, 0xDE}, {3, 0xEF}};
    QTest::newRow("second base 0x1A01 moves the data up 64 KiB")
        << base(0x1A00) + hexRecord(0, 0, hexBytes({0xAA})) + base(0x1A01)
               + hexRecord(0, 0x0002, hexBytes({0xBB}))
               + eof()
        << 0 << 0x1A000000u << 0x10003u << 0u
        << ByteChecks{{0, 0xAA}, {1, 0xFF}, {0x10001, 0xFF}, {0x10002, 0xBB}};
    QTest::newRow("second base 0x1A3F is the window's last")
        << base(0x1A00) + hexRecord(0, 0, hexBytes({0xAA})) + base(0x1A3F)
               + hexRecord(0, 0xFFFE, hexBytes({0x01, 0x02}))
               + eof()
        << 0 << 0x1A000000u << 0x400000u << 0u
        << ByteChecks{{0, 0xAA}, {0x3FFFFE, 0x01}, {0x3FFFFF, 0x02}};
    QTest::newRow("second base 0x1A40 is outside")
        << base(0x1A00) + hexRecord(0, 0, hexBytes({0xAA})) + base(0x1A40)
               + hexRecord(0, 0, hexBytes({0xBB})) + eof()
        << 69 << 0x1A000000u << 1u << 0u << ByteChecks{{0, 0xAA}};
    QTest::newRow("second base 0x1B00 is outside")
        << base(0x1A00) + hexRecord(0, 0, hexBytes({0xAA})) + base(0x1B00) + eof() << 69
        << 0x1A000000u << 1u << 0u << ByteChecks{{0, 0xAA}};
    QTest::newRow("data running past the window's end")
        << base(0x1A00) + hexRecord(0, 0, hexBytes({0xAA})) + base(0x1A3F)
               + hexRecord(0, 0xFFFF, hexBytes({0x01, 0x02})) + eof()
        << 69 << 0x1A000000u << 1u << 0u << ByteChecks{{0, 0xAA}};
    QTest::newRow("segment record below the base")
        << base(0x1A00) + hexRecord(0, 0, hexBytes({0xAA})) + hexRecord(2, 0, hexBytes({0x12, 0x34}))
               + hexRecord(0, 0x0010, hexBytes({0xBB})) + eof()
        << 69 << 0x1A000000u << 1u << 0u << ByteChecks{{0, 0xAA}};
    QTest::newRow("segment 0x1234, data at 0x0010")
        << hexRecord(2, 0, hexBytes({0x12, 0x34})) + hexRecord(0, 0x0010, hexBytes({0x5A})) + eof()
        << 0 << 0u << 0x12351u << 0u << ByteChecks{{0x12350, 0x5A}, {0x1234F, 0xFF}, {0, 0xFF}};
    QTest::newRow("gap between two records reads 0xFF")
        << hexRecord(0, 0x0100, hexBytes({0x03, 0x04})) + hexRecord(0, 0x0000, hexBytes({0x01, 0x02}))
               + eof()
        << 0 << 0u << 0x102u << 0u
        << ByteChecks{{0, 0x01}, {1, 0x02}, {2, 0xFF}, {0xFF, 0xFF}, {0x100, 0x03}, {0x101, 0x04}};
    QTest::newRow("type 06") << hexRecord(0, 0, hexBytes({0x11})) + hexRecord(6, 0, QByteArray())
                                    + hexRecord(0, 1, hexBytes({0x22})) + eof()
                             << 55 << 0u << 1u << 0u << ByteChecks{{0, 0x11}, {1, 0xFF}};
    QTest::newRow("text after the end ignored")
        << hexRecord(0, 0, hexBytes({0x11})) + eof() + QByteArray(":zz\r\nnot a record\r\n:0400")
        << 0 << 0u << 1u << 0u << ByteChecks{{0, 0x11}};
    QTest::newRow("no end record") << hexRecord(0, 0, hexBytes({0x11, 0x22})) << 0 << 0u << 2u
                                   << 0u << ByteChecks{{1, 0x22}};
    QTest::newRow("start linear address only")
        << hexRecord(5, 0, hexBytes({0x1A, 0x00, 0x01, 0x91})) + eof() << 0 << 0u << 0u
        << 0x1A000191u << ByteChecks();
    QTest::newRow("start segment address CS 0x1000 IP 0x0100")
        << hexRecord(3, 0, hexBytes({0x10, 0x00, 0x01, 0x00})) + eof() << 0 << 0u << 0u
        << 0x10100u << ByteChecks();
    QTest::newRow("record not starting with a colon is read as one")
        << QByteArray(hexRecord(0, 0, hexBytes({0x42}))).replace(0, 1, "#") + eof() << 0 << 0u << 1u
        << 0u << ByteChecks{{0, 0x42}};
    QTest::newRow("wrong checksum") << hexRecord(0, 0, hexBytes({0x11}))
                                           + QByteArray(":04000000DEADBEEFC5\r\n") + eof()
                                    << 70 << 0u << 1u << 0u << ByteChecks{{0, 0x11}};
    QTest::newRow("record cut before its checksum")
        << hexRecord(0, 0, hexBytes({0x11})) + QByteArray(":04000000DEADBEEF\r\n") + eof() << 70
        << 0u << 1u << 0u << ByteChecks{{0, 0x11}};
    QTest::newRow("text ending inside a record")
        << hexRecord(0, 0, hexBytes({0x11})) + QByteArray(":04000000DEAD") << 70 << 0u << 1u << 0u
        << ByteChecks{{0, 0x11}};
    QTest::newRow("damaged digit in the data")
        << QByteArray(":04000000DEADBXEFC4\r\n") + eof() << 70 << 0u << 0u << 0u << ByteChecks();
}

void TstKLPCLoader::loads()
{
    QFETCH(QByteArray, plain);
    QFETCH(int, result);
    QFETCH(quint32, imageBase);
    QFETCH(quint32, imageLength);
    QFETCH(quint32, startAddress);
    QFETCH(ByteChecks, bytes);

    KLPC flasher;
    QByteArray text = scrambledForTest(plain);
    const QByteArray sent = text;
    QCOMPARE(flasher.loadHexFile(&text), result);
    QCOMPARE(text, sent);
    const LpcContext &context = flasher.lpcContext();
    QCOMPARE(context.imageBase, imageBase);
    QCOMPARE(context.imageLength, imageLength);
    QCOMPARE(context.startAddress, startAddress);
    QVERIFY(quint32(context.image.size()) >= context.imageLength);
    for (const auto &check : bytes) {
        QVERIFY2(check.first < quint32(context.image.size()), qPrintable(QString::number(check.first, 16)));
        QCOMPARE(int(quint8(context.image.at(int(check.first)))), check.second);
    }

    // A load starts afresh: the next text's image holds nothing of this one's.
    QByteArray next = scrambledForTest(hexRecord(0, 0x0004, hexBytes({0x77})) + eof());
    QCOMPARE(flasher.loadHexFile(&next), 0);
    QCOMPARE(context.imageBase, 0u);
    QCOMPARE(context.imageLength, 5u);
    QCOMPARE(context.startAddress, 0u);
    QCOMPARE(QByteArray(context.image.constData(), 5), hexBytes({0xFF, 0xFF, 0xFF, 0xFF, 0x77}));
}

void TstKLPCLoader::hexDigits_data()
{
    QTest::addColumn<char>("digit");
    QTest::addColumn<int>("value");
    QTest::newRow("0") << '0' << 0;
    QTest::newRow("9") << '9' << 9;
    QTest::newRow("A") << 'A' << 10;
    QTest::newRow("f") << 'f' << 15;
    QTest::newRow("G") << 'G' << 0;
    QTest::newRow("colon") << ':' << 0;
}

void TstKLPCLoader::hexDigits()
{
    QFETCH(char, digit);
    QFETCH(int, value);
    KLPC flasher;
    QCOMPARE(int(flasher.Ascii2Hex(digit)), value);
}

ZEL_TEST(TstKLPCLoader)
#include "tst_klpc_loader.moc"
