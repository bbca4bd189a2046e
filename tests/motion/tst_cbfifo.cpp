// The byte queue between a device and the link writer: what an entry holds, its limits.
#include <motion/cbfifo.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <climits>
#include <memory>

class TstCBFifo : public QObject
{
    Q_OBJECT

private slots:
    void sendMasterLayout();
    void sendMasterShortFrameTag();
    void sendMasterOddSizesLoggedAndQueued_data();
    void sendMasterOddSizesLoggedAndQueued();
    void sendXLayout();
    void sendXBeyondTheEntryRefused_data();
    void sendXBeyondTheEntryRefused();
    void takeFirstOnlyWhatFits();
    void clearDeletesAll();
};

void TstCBFifo::sendMasterLayout()
{
    CBFifo fifo;
    // A frame of CCommon_Master::Send: address, L, payload (block code 'A', block number
    // 0x04030201 little-endian), the free byte.
    const unsigned char buf[8] = {0x82, 0x06, 'A', 0x01, 0x02, 0x03, 0x04, 0xEE};
    fifo.SendMaster(buf, 8);
    QCOMPARE(fifo.count(), 1);
    std::unique_ptr<cmd_struct> e(fifo.takeFirst(INT_MAX));
    QVERIFY(e);
    QCOMPARE(e->size, 8);
    QCOMPARE(e->tag, 0x04030201);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(e->frame + 1), 8),
             QByteArray(reinterpret_cast<const char *>(buf), 8));
    QVERIFY(fifo.isEmpty());
}

void TstCBFifo::sendMasterShortFrameTag()
{
    CBFifo fifo;
    // A one-byte command: payload byte 1 on is not part of the entry and counts as 0, however
    // the caller's buffer goes on.
    const unsigned char buf[8] = {0x82, 0x02, 0x04, 0x77, 0x66, 0x55, 0x44, 0x33};
    fifo.SendMaster(buf, 4);
    std::unique_ptr<cmd_struct> e(fifo.takeFirst(INT_MAX));
    QCOMPARE(e->tag, 0x77);
}

void TstCBFifo::sendMasterOddSizesLoggedAndQueued_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("line");
    QTest::newRow("0") << 0 << "Send 0 m";
    QTest::newRow("252") << 252 << "(1)LNG > 251";
    QTest::newRow("255") << 255 << "(1)LNG > 251";
}

void TstCBFifo::sendMasterOddSizesLoggedAndQueued()
{
    QFETCH(int, size);
    QFETCH(QString, line);
    LogCapture log;
    CBFifo fifo;
    unsigned char buf[256] = {};
    fifo.SendMaster(buf, static_cast<unsigned char>(size));
    QCOMPARE(log.count(line), 1);
    QCOMPARE(fifo.count(), 1);
}

void TstCBFifo::sendXLayout()
{
    CBFifo fifo;
    const unsigned char block[5] = {0, 5, 'A', 9, 9};
    fifo.SendX(block, 5, 1234);
    std::unique_ptr<cmd_struct> e(fifo.takeFirst(INT_MAX));
    QCOMPARE(e->size, 5);
    QCOMPARE(e->tag, 1234);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(e->frame), 5),
             QByteArray(reinterpret_cast<const char *>(block), 5));
}

void TstCBFifo::sendXBeyondTheEntryRefused_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("queued");
    QTest::addColumn<QString>("line");
    QTest::newRow("0, logged") << 0 << 1 << "Send 0 ?";
    QTest::newRow("252, logged") << 252 << 1 << "(2)LNG > 251";
    QTest::newRow("2048, the whole entry") << 2048 << 1 << "(2)LNG > 251";
    QTest::newRow("2049, beyond the entry") << 2049 << 0 << "does not fit an entry";
    QTest::newRow("negative") << -1 << 0 << "does not fit an entry";
}

void TstCBFifo::sendXBeyondTheEntryRefused()
{
    QFETCH(int, length);
    QFETCH(int, queued);
    QFETCH(QString, line);
    LogCapture log;
    CBFifo fifo;
    QByteArray source(4096, 'x');
    fifo.SendX(reinterpret_cast<const unsigned char *>(source.constData()), length, 7);
    QCOMPARE(fifo.count(), queued);
    QCOMPARE(log.count(line), 1);
}

void TstCBFifo::takeFirstOnlyWhatFits()
{
    CBFifo fifo;
    unsigned char buf[256] = {};
    fifo.SendMaster(buf, 100);
    fifo.SendMaster(buf, 10);
    QVERIFY(!fifo.takeFirst(99));
    QCOMPARE(fifo.count(), 2);
    std::unique_ptr<cmd_struct> e(fifo.takeFirst(100));
    QCOMPARE(e->size, 100);
    e.reset(fifo.takeFirst(100));
    QCOMPARE(e->size, 10);
    QVERIFY(!fifo.takeFirst(INT_MAX));
}

void TstCBFifo::clearDeletesAll()
{
    CBFifo fifo;
    unsigned char buf[16] = {};
    for (int i = 0; i < 5; ++i)
        fifo.SendMaster(buf, 4);
    fifo.clear();
    QVERIFY(fifo.isEmpty());
    // The sanitizer build sees any entry clear left behind.
}

ZEL_TEST(TstCBFifo)
#include "tst_cbfifo.moc"
