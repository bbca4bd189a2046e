// The link writer: the poll at its start, frames packed into datagrams of at most 400 bytes,
// three a turn, the restart flag, and datagrams written in part or not at all.
#include "linkrig.h"

#include <core/crc.h>
#include <motion/cwudp_master.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// A writer whose writes the test scripts: each write records the bytes offered and writes as
// many as the next scripted result says (all of them when the script is empty; a negative
// result is an error).
class ScriptedWriter : public CWrite_Master
{
public:
    ScriptedWriter() : reader(nullptr) { link = &reader; }

    int DataWrite() override
    {
        offered.append(QByteArray(reinterpret_cast<const char *>(datagram), datagramLength));
        const int result = results.isEmpty() ? datagramLength : results.takeFirst();
        if (result > 0)
            written += offered.last().left(result);
        return result;
    }

    CRead_Master reader;
    QList<int> results;
    QList<QByteArray> offered;
    // Everything that reached the wire, in order.
    QByteArray written;
};

// Queues an entry of `size` bytes (L = size - 2) through Send, its payload bytes numbered
// from `first`.
static void queueEntry(CCommon_Master &master, int size, int first = 0)
{
    unsigned char buf[256] = {};
    buf[1] = static_cast<unsigned char>(size - 1);
    for (int i = 2; i < size - 1; ++i)
        buf[i] = static_cast<unsigned char>(first + i);
    QCOMPARE(master.Send(buf), size);
}

static void queueEntry(CWrite_Master &writer, int size)
{
    unsigned char buf[256] = {};
    buf[0] = 0x82;
    buf[1] = static_cast<unsigned char>(size - 2);
    writer.queue.SendMaster(buf, static_cast<unsigned char>(size));
}

// Checks that `datagram` is `frames` frames of `frameSize` bytes with the given first sequence
// number, each with its header, address and CRC right.
static void checkFrames(const QByteArray &datagram, int frames, int frameSize, int firstSequence,
                        int address)
{
    QCOMPARE(datagram.size(), frames * frameSize);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(datagram.constData());
    for (int f = 0; f < frames; ++f, p += frameSize) {
        const int length = frameSize - 5;
        QCOMPARE(int(p[0]), 0xB0 | sindrome[size_t(address)]);
        QCOMPARE(int(p[1]), address);
        QCOMPARE(int(p[2]), length);
        QCOMPARE(int(p[length + 2]), (firstSequence + f) & 0xFF);
        const unsigned short crc = crc16(p + 2, length + 1);
        QCOMPARE(int(p[length + 3]), crc & 0xFF);
        QCOMPARE(int(p[length + 4]), crc >> 8);
    }
}

class TstCWriteMaster : public QObject
{
    Q_OBJECT

private slots:
    void pollAndFramesOfARunningWriter();
    void turnOfThreeDatagrams();
    void framesThatDoNotFitStartADatagram();
    void partialWriteCompletedNextTurn();
    void secondPartialWriteResumesWhereItStopped();
    void failedWriteGivenUp();
    void entriesWithoutAFrameDoNotStopTheQueue_data();
    void entriesWithoutAFrameDoNotStopTheQueue();
};

void TstCWriteMaster::pollAndFramesOfARunningWriter()
{
    LinkRig rig;
    rig.master.start();
    // The poll at the thread's start, to address 2 with the restart flag: the reader has not
    // heard the board.
    QTRY_COMPARE(rig.board.datagrams().size(), 1);
    QCOMPARE(rig.board.datagrams()[0], bytes({0xBF, 0x22}));
    QCOMPARE(rig.board.senderPorts()[0], rig.localPort());

    QCOMPARE(rig.device.DirectCmd(4), 4);
    QTRY_COMPARE(rig.board.datagrams().size(), 2);
    QCOMPARE(rig.board.datagrams()[1], bytes({0xB1, 0xA2, 0x02, 0x04, 0x00, 0xA4, 0xA2}));

    // The board is heard: the restart flag goes, the sequence goes on.
    rig.boardSends(bytes({0xBD, 0x82, 0x02, 0x04, 0x00, 0xA4, 0xA2}));
    QTRY_COMPARE(rig.device.packets.size(), 1);
    rig.device.DirectCmd(4);
    QTRY_COMPARE(rig.board.datagrams().size(), 3);
    QCOMPARE(rig.board.datagrams()[2], bytes({0xBD, 0x82, 0x02, 0x04, 0x01, 0x85, 0xB2}));
}

void TstCWriteMaster::turnOfThreeDatagrams()
{
    LinkRig rig;
    rig.startReader();
    // Ten entries of size 100 (L 98, frames of 103 bytes): three fit a datagram of 400.
    for (int i = 0; i < 10; ++i)
        queueEntry(rig.master, 100, i);
    QCOMPARE(rig.writer()->CheckAndWriteMessage(), 3 * 309);
    QCOMPARE(rig.writer()->queue.count(), 1);
    QVERIFY(rig.reader()->processing);
    QTRY_COMPARE(rig.board.datagrams().size(), 3);
    for (int d = 0; d < 3; ++d)
        checkFrames(rig.board.datagrams()[d], 3, 103, 3 * d, 0xA2);
    // The payload of the fourth entry (the second of the second datagram) as queued.
    QCOMPARE(int(rig.board.datagrams()[1][103 + 3]), 4 + 2);

    QCOMPARE(rig.writer()->CheckAndWriteMessage(), 103);
    QTRY_COMPARE(rig.board.datagrams().size(), 4);
    checkFrames(rig.board.datagrams()[3], 1, 103, 9, 0xA2);
    QVERIFY(rig.writer()->queue.isEmpty());
}

void TstCWriteMaster::framesThatDoNotFitStartADatagram()
{
    ScriptedWriter writer;
    // 197 + 3 = 200 and 198 + 3 = 201: the second does not fit behind the first.
    queueEntry(writer, 197);
    queueEntry(writer, 197);
    queueEntry(writer, 198);
    QCOMPARE(writer.CheckAndWriteMessage(), 400 + 201);
    QCOMPARE(writer.offered.size(), 2);
    checkFrames(writer.offered[0], 2, 200, 0, 0xA2);
    checkFrames(writer.offered[1], 1, 201, 2, 0xA2);
}

void TstCWriteMaster::partialWriteCompletedNextTurn()
{
    LogCapture log;
    ScriptedWriter writer;
    for (int i = 0; i < 4; ++i)
        queueEntry(writer, 100);
    writer.results = {100};
    // The first datagram went out in part: the turn ends there, nothing dispatches yet.
    QCOMPARE(writer.CheckAndWriteMessage(), 100);
    QCOMPARE(writer.offered.size(), 1);
    QVERIFY(!writer.writeComplete);
    QVERIFY(!writer.reader.processing);

    QCOMPARE(writer.CheckAndWriteMessage(), 209);
    QCOMPARE(log.count("resend part"), 1);
    QVERIFY(writer.writeComplete);
    QVERIFY(writer.reader.processing);
    QCOMPARE(writer.offered[1], writer.offered[0].mid(100));

    QCOMPARE(writer.CheckAndWriteMessage(), 103);
    checkFrames(writer.written, 4, 103, 0, 0xA2);
}

void TstCWriteMaster::secondPartialWriteResumesWhereItStopped()
{
    ScriptedWriter writer;
    for (int i = 0; i < 3; ++i)
        queueEntry(writer, 100);
    writer.results = {100, 50};
    QCOMPARE(writer.CheckAndWriteMessage(), 100);
    QCOMPARE(writer.CheckAndWriteMessage(), 50);
    QVERIFY(!writer.writeComplete);
    // The rest after the second part, not once more after the first.
    QCOMPARE(writer.CheckAndWriteMessage(), 159);
    QVERIFY(writer.writeComplete);
    checkFrames(writer.written, 3, 103, 0, 0xA2);
}

void TstCWriteMaster::failedWriteGivenUp()
{
    ScriptedWriter writer;
    for (int i = 0; i < 4; ++i)
        queueEntry(writer, 100);
    writer.results = {-1};
    QCOMPARE(writer.CheckAndWriteMessage(), -1);
    QVERIFY(!writer.writeComplete);
    // The next turn gives the datagram up and writes nothing; the one after goes on with the
    // queue.
    QCOMPARE(writer.CheckAndWriteMessage(), 0);
    QVERIFY(writer.writeComplete);
    QCOMPARE(writer.offered.size(), 1);
    QCOMPARE(writer.CheckAndWriteMessage(), 103);
    checkFrames(writer.offered[1], 1, 103, 3, 0xA2);
}

void TstCWriteMaster::entriesWithoutAFrameDoNotStopTheQueue_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("size 0") << 0;
    QTest::newRow("size 1") << 1;
    QTest::newRow("size 2") << 2;
}

void TstCWriteMaster::entriesWithoutAFrameDoNotStopTheQueue()
{
    QFETCH(int, size);
    LogCapture log;
    ScriptedWriter writer;
    // A datagram goes out first, so a turn that takes the bad entry for a partial write would
    // move the last datagram's bytes.
    queueEntry(writer, 100);
    QCOMPARE(writer.CheckAndWriteMessage(), 103);

    unsigned char buf[16] = {0x82, 0x02, 0x04};
    writer.queue.SendMaster(buf, static_cast<unsigned char>(size));
    QCOMPARE(writer.CheckAndWriteMessage(), 0);
    QCOMPARE(log.count("GetFirst//WrongLng"), 1);
    QCOMPARE(log.count("null message?"), 1);
    QVERIFY(writer.queue.isEmpty());

    queueEntry(writer, 100);
    QCOMPARE(writer.CheckAndWriteMessage(), 103);
    QCOMPARE(log.count("resend part"), 0);
    QCOMPARE(writer.offered.size(), 2);
    checkFrames(writer.offered[1], 1, 103, 1, 0xA2);

    // Behind a good entry it is dropped on the way.
    queueEntry(writer, 100);
    writer.queue.SendMaster(buf, static_cast<unsigned char>(size));
    queueEntry(writer, 100);
    QCOMPARE(writer.CheckAndWriteMessage(), 206);
    checkFrames(writer.offered[2], 2, 103, 2, 0xA2);
}

ZEL_TEST(TstCWriteMaster)
#include "tst_cwrite_master.moc"
