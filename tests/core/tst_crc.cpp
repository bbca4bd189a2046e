/*
 * Checks the CRC-16 and CRC-32 functions against fixed values. Each _data slot fills a table of
 * inputs and expected sums, and Qt Test runs the slot of the same name once per row. Functions
 * that should agree, such as crc16 and a loop over crc16_byte, get the same row, so a change to
 * one of them shows.
 */
#include <core/crc.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstCrc : public QObject
{
    Q_OBJECT

private slots:
    void fastCrc16_data();
    void fastCrc16();
    void xmodemCrc16_data();
    void xmodemCrc16();
    void xmodemCrc16NoBytes();
    void crc32_data();
    void crc32();
    void crc32cContinues();
    void tableEntries();
};

// The pointer leads into the array's own buffer, so the array must outlive its use; a temporary
// lasts just to the end of the full expression.
static const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

void TstCrc::fastCrc16_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("crc");
    QTest::newRow("123456789 (not XMODEM's 0x31C3)") << QByteArray("123456789") << 0x79C8;
    QTest::newRow("abc") << QByteArray("abc") << 0xAFB5;
    QTest::newRow("no bytes") << QByteArray() << 0;
}

void TstCrc::fastCrc16()
{
    QFETCH(QByteArray, data);
    QFETCH(int, crc);
    QCOMPARE(int(Fast_CRC16(bytes(data), unsigned(data.size()))), crc);
}

// Sums are written as numbers, while the link sends the low byte first: 0xA2A4 travels as A4 A2.
// The single byte 0x01 yields the polynomial itself, 0x1021, because its one set bit is shifted
// out on the eighth step.
void TstCrc::xmodemCrc16_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("crc");
    QTest::newRow("123456789") << QByteArray("123456789") << 0x31C3;
    // Length byte, payload and sequence of the link's example frame BD 82 02 04 00 A4 A2.
    QTest::newRow("link frame 02 04 00") << QByteArray("\x02\x04\x00", 3) << 0xA2A4;
    QTest::newRow("link frame 02 04 01") << QByteArray("\x02\x04\x01", 3) << 0xB285;
    QTest::newRow("one byte 0x01") << QByteArray("\x01", 1) << 0x1021;
}

void TstCrc::xmodemCrc16()
{
    QFETCH(QByteArray, data);
    QFETCH(int, crc);
    QCOMPARE(int(crc16(bytes(data), data.size())), crc);
    // Byte by byte, as the link reader checks a frame while it arrives.
    unsigned short stepwise = 0;
    for (char c : data)
        stepwise = crc16_byte(stepwise, static_cast<unsigned char>(c));
    QCOMPARE(int(stepwise), crc);
}

void TstCrc::xmodemCrc16NoBytes()
{
    DebugCollector log;
    QCOMPARE(int(crc16(bytes(QByteArray("x")), 0)), 0);
    QVERIFY(DebugCollector::lines().contains("crc0"));
}

void TstCrc::crc32_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("crc");
    QTest::newRow("123456789") << QByteArray("123456789") << quint32(0xCBF43926u);
    QTest::newRow("a") << QByteArray("a") << quint32(0xE8B7BE43u);
    QTest::newRow("no bytes") << QByteArray() << quint32(0);
}

void TstCrc::crc32()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, crc);
    QCOMPARE(getCRC32(bytes(data), unsigned(data.size())), crc);
    QCOMPARE(getCRC32s(data.constData(), unsigned(data.size())), crc);
    QCOMPARE(crc32c(0, bytes(data), data.size()), crc);
}

void TstCrc::crc32cContinues()
{
    const QByteArray head("1234");
    const QByteArray tail("56789");
    const uint32_t partial = crc32c(0, bytes(head), head.size());
    // The earlier sum goes in as the seed. The total is the ordinary CRC-32 of 123456789; the
    // Castagnoli polynomial, often called CRC-32C, would give 0xE3069283.
    QCOMPARE(crc32c(partial, bytes(tail), tail.size()), 0xCBF43926u);
    QCOMPARE(crc32c(partial, bytes(tail), 0), partial);
}

void TstCrc::tableEntries()
{
    // Filled here, so the entries do not hinge on which tests ran before.
    generateCRC32tab();
    QCOMPARE(crc_tab[0], 0u);
    QCOMPARE(crc_tab[1], 0x77073096u);
    QCOMPARE(crc_tab[255], 0x2D02EF8Du);
}

ZEL_TEST(TstCrc)
#include "tst_crc.moc"
