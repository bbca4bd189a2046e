// Link frames: the header syndromes, the frame a queued entry becomes, its length limits.
#include "linkrig.h"

#include <core/crc.h>
#include <motion/ccommon_master.h>
#include <motion/linkframe.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstLinkFrame : public QObject
{
    Q_OBJECT

private slots:
    void headerOfAddress_data();
    void headerOfAddress();
    void syndromePerBit_data();
    void syndromePerBit();
    void exampleFrame_data();
    void exampleFrame();
    void longestFrame();
    void sequenceLowByte();
};

void TstLinkFrame::headerOfAddress_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("header");
    QTest::newRow("long frame") << 0x82 << 0xBD;
    QTest::newRow("long frame, restart") << 0xA2 << 0xB1;
    QTest::newRow("poll") << 0x02 << 0xB3;
    QTest::newRow("poll, restart") << 0x22 << 0xBF;
}

void TstLinkFrame::headerOfAddress()
{
    QFETCH(int, address);
    QFETCH(int, header);
    const unsigned char a = static_cast<unsigned char>(address);
    QCOMPARE(0xB0 | sindrome[a], header);
    QCOMPARE(0xB0 | CCommon_Master::calc_sindrome(a), header);
}

void TstLinkFrame::syndromePerBit_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("syndrome");
    const int perBit[8] = {7, 3, 9, 10, 11, 12, 13, 14};
    for (int bit = 0; bit < 8; ++bit)
        QTest::addRow("bit %d", bit) << (1 << bit) << perBit[bit];
    QTest::newRow("none") << 0x00 << 0;
    // 7 ^ 3 ^ 9 ^ 10 ^ 11 ^ 12 ^ 13 ^ 14
    QTest::newRow("all") << 0xFF << 3;
    // 14 ^ 12 ^ 11 ^ 10 ^ 9 ^ 7: a header byte read as an address does not match its own
    // syndrome, which lets the reader take it for a new header.
    QTest::newRow("0xBD") << 0xBD << 13;
}

void TstLinkFrame::syndromePerBit()
{
    QFETCH(int, byte);
    QFETCH(int, syndrome);
    QCOMPARE(int(sindrome[size_t(byte)]), syndrome);
}

void TstLinkFrame::exampleFrame_data()
{
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("carrier up") << false << bytes({0xBD, 0x82, 0x02, 0x04, 0x00, 0xA4, 0xA2});
    QTest::newRow("restart flag") << true << bytes({0xB1, 0xA2, 0x02, 0x04, 0x00, 0xA4, 0xA2});
}

void TstLinkFrame::exampleFrame()
{
    QFETCH(bool, restart);
    QFETCH(QByteArray, frame);
    // The queued entry of the one-byte payload 0x04: free header byte, address, L = 2,
    // payload; size L + 2 = 4.
    unsigned char p[16] = {0, 0x82, 0x02, 0x04};
    QCOMPARE(completeLinkFrame(p, 4, restart, 0), 7);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(p), 7), frame);
}

void TstLinkFrame::longestFrame()
{
    // 238 payload bytes: L = 239, the entry 241 bytes, the frame 244.
    unsigned char p[300];
    memset(p, 0x5A, sizeof p);
    p[1] = 0x02;
    p[2] = 239;
    QCOMPARE(completeLinkFrame(p, 241, false, 17), 244);
    QCOMPARE(int(p[0]), 0xBD);
    QCOMPARE(int(p[1]), 0x82);
    QCOMPARE(int(p[241]), 17);
    const unsigned short crc = crc16(p + 2, 240);
    QCOMPARE(int(p[242]), crc & 0xFF);
    QCOMPARE(int(p[243]), crc >> 8);
    QCOMPARE(int(p[244]), 0x5A); // nothing written beyond the frame
}

void TstLinkFrame::sequenceLowByte()
{
    unsigned char p[16] = {0, 0x82, 0x02, 0x04};
    completeLinkFrame(p, 4, false, 256 + 1);
    // Sequence 1: the CRC of 02 04 01 is 0xB285.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(p), 7),
             bytes({0xBD, 0x82, 0x02, 0x04, 0x01, 0x85, 0xB2}));
}

ZEL_TEST(TstLinkFrame)
#include "tst_linkframe.moc"
