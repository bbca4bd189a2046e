// The link master: what Send queues and refuses, starting and stopping its reader and writer.
#include "linkrig.h"

#include <motion/cbfifo.h>
#include <motion/ccommon_master.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QtTest>
#include <climits>
#include <memory>

class TstCCommonMaster : public QObject
{
    Q_OBJECT

private slots:
    void sendQueuesTheFrame_data();
    void sendQueuesTheFrame();
    void sendRefusesCountsWithoutAFrame_data();
    void sendRefusesCountsWithoutAFrame();
    void invalidModeMakesNoLink();
    void startWithoutDeviceStartsNothing();
    void processingModeNotSupported();
    void startAndStop();
    void stopRightAfterStart();
};

void TstCCommonMaster::sendQueuesTheFrame_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("empty payload") << 2;
    QTest::newRow("one byte") << 3;
    QTest::newRow("238 bytes, the largest") << 240;
}

void TstCCommonMaster::sendQueuesTheFrame()
{
    QFETCH(int, count);
    CCommon_Master master(0);
    unsigned char buf[256];
    memset(buf, 0xEE, sizeof buf);
    buf[1] = static_cast<unsigned char>(count);
    for (int i = 2; i < count; ++i)
        buf[i] = static_cast<unsigned char>(i);

    QCOMPARE(master.Send(buf), count + 1);
    // The caller's count is back; byte 0 took the address.
    QCOMPARE(int(buf[1]), count);
    QCOMPARE(int(buf[0]), 0x82);
    QCOMPARE(master.writer->queue.count(), 1);
    std::unique_ptr<cmd_struct> e(master.writer->queue.takeFirst(INT_MAX));
    // The entry is the frame before its sequence byte: L + 2 bytes, L = count - 1.
    QCOMPARE(e->size, count + 1);
    QCOMPARE(int(e->frame[1]), 0x82);
    QCOMPARE(int(e->frame[2]), count - 1);
    for (int i = 2; i < count; ++i)
        QCOMPARE(int(e->frame[i + 1]), i);
}

void TstCCommonMaster::sendRefusesCountsWithoutAFrame_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("0") << 0;
    // L would be 0: the sequence byte would overwrite the length byte.
    QTest::newRow("1") << 1;
    // L 240 and above: no reader takes the frame.
    QTest::newRow("241") << 241;
    QTest::newRow("255") << 255;
}

void TstCCommonMaster::sendRefusesCountsWithoutAFrame()
{
    QFETCH(int, count);
    LogCapture log;
    CCommon_Master master(0);
    unsigned char buf[256] = {};
    buf[1] = static_cast<unsigned char>(count);
    QCOMPARE(master.Send(buf), 0);
    QVERIFY(master.writer->queue.isEmpty());
    QCOMPARE(int(buf[1]), count);
    QCOMPARE(log.count("invalid send length. Drop!"), 1);
    QCOMPARE(log.count("Debug buffer"), 1);
}

void TstCCommonMaster::invalidModeMakesNoLink()
{
    LogCapture log;
    CCommon_Master master(3);
    QCOMPARE(log.count("Invalid MasterMode"), 1);
    QVERIFY(!master.reader);
    QVERIFY(!master.writer);
    unsigned char buf[16] = {0, 3, 4};
    QCOMPARE(master.Send(buf), 0);
    master.start();
    QCOMPARE(log.count("WorkDevice not set! Master thread stopped"), 1);
    master.ReOpen();
    master.stop();
}

void TstCCommonMaster::startWithoutDeviceStartsNothing()
{
    LogCapture log;
    CCommon_Master master(5);
    master.start();
    QCOMPARE(log.count("WorkDevice not set! Master thread stopped"), 1);
    QVERIFY(!master.reader->socket);
    QVERIFY(!master.writer->isRunning());
}

void TstCCommonMaster::processingModeNotSupported()
{
    LogCapture log;
    CCommon_Master master(6);
    master.SetProcessingMode(1, 2);
    QCOMPARE(log.count("Processing mode change not supported"), 1);
}

void TstCCommonMaster::startAndStop()
{
    MessageCollector messages;
    LinkRig rig;
    QSignalSpy finished(rig.reader(), &CRead_Master::finished);
    QVERIFY(rig.openFromFreePorts(1, [&] { rig.master.start(); }));
    QCOMPARE(rig.localPort(), rig.firstPort);
    QCOMPARE(CRUDP_Master::MasterPort, quint16(rig.firstPort + 1));
    QVERIFY(messages.texts().contains("Ethernet/UDP interface opened. IP:127.0.0.1"));
    QTRY_VERIFY(rig.writer()->running);

    rig.master.stop();
    QVERIFY(rig.writer()->isFinished());
    // Left set: a link master's threads start once.
    QVERIFY(rig.writer()->running);
    QVERIFY(!rig.reader()->isOpen);
    QVERIFY(!rig.reader()->processing);
    QVERIFY(!rig.reader()->carrierTimer.isActive());
    QCOMPARE(finished.count(), 1);
}

void TstCCommonMaster::stopRightAfterStart()
{
    // A stop asked for while the writer thread is still starting ends it like any other: the
    // thread must not clear the request it was started with.
    LogCapture log;
    for (int i = 0; i < 5; ++i) {
        LinkRig rig;
        rig.master.start();
        rig.master.stop();
        QVERIFY(rig.writer()->isFinished());
    }
    QCOMPARE(log.count("? terminate wthread"), 0);
}

ZEL_TEST(TstCCommonMaster)
#include "tst_ccommon_master.moc"
