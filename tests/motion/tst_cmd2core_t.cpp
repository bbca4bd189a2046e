// The core record and what it carries: their layouts, the rows of the record table, and the program
// state a queued node keeps alive through a re-parse.
#include "../nc/programrig.h"

#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>
#include <nc/kprgstate.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <memory>

using RecordPtr = std::unique_ptr<cmd2core_t>;

// Builds core records through the factories of cmd2core_t and compares them with literal sizes,
// offsets and bytes, so a changed field width or packing shows up as a failing row. The later
// tests follow the program state behind a node's prgState pointer: the factories decide by node
// code whether a record takes a reference, and deleting the record gives it back. The last test
// puts this together with the parser, the ToCompiler queue and a consumer thread. Every test runs
// between init and cleanup, which compare the number of live records, so a record that is not
// deleted fails the test that made it.
class TstCmd2Core : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row as well as every plain test, so a leak
    // is pinned to a single row.
    void init();
    void cleanup();
    // Qt Test pairs a function with its table by the suffix _data; rename the two together, or the
    // test runs without its rows.
    void layout_data();
    void layout();
    void zeroFilled();
    void coreStateRecord();
    void boardPacketRecord_data();
    void boardPacketRecord();
    void packetThatTheLengthByteCannotGive_data();
    void packetThatTheLengthByteCannotGive();
    void progressAndVersionRecords();
    void motionNodeLength_data();
    void motionNodeLength();
    void rawNodeLengths_data();
    void rawNodeLengths();
    void rawNodeThatDoesNotFit_data();
    void rawNodeThatDoesNotFit();
    void valuesStayInsideTheData();
    void nodeRecordHoldsItsState();
    void flyNodeHoldsNoState();
    void handMadeNodeRecordHoldsNothing();
    void reparseWhileNodesAreQueued();

private:
    // Live records at the start of the current test. The tests compare with this rather than with
    // zero, so records held elsewhere do not matter.
    int m_live = 0;
};

void TstCmd2Core::init()
{
    // The queue is emptied before the count is taken; the other way round, records left by an
    // earlier test could go into the baseline.
    ToCompiler.clear();
    m_live = cmd2core_t::liveCount();
}

void TstCmd2Core::cleanup()
{
    // The RecordPtr locals are gone by now, also when a failed comparison left the test early, so
    // a difference here is a record nobody deleted.
    QCOMPARE(cmd2core_t::liveCount(), m_live);
}

void TstCmd2Core::layout_data()
{
    // Both columns are int, and sizeof and offsetof give size_t; the casts are needed because Qt
    // Test checks the type of each value against its column.
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
    QTest::newRow("size") << int(sizeof(cmd2core_t)) << 520;
    QTest::newRow("length") << int(offsetof(cmd2core_t, length)) << 0;
    QTest::newRow("type") << int(offsetof(cmd2core_t, type)) << 4;
    QTest::newRow("num") << int(offsetof(cmd2core_t, num)) << 6;
    QTest::newRow("data") << int(offsetof(cmd2core_t, data)) << 8;
    QTest::newRow("data size") << int(sizeof(cmd2core_t::data)) << 512;
    // The node and the link configuration start where data starts: they are views of the same 512
    // bytes, and writing one overwrites the others.
    QTest::newRow("node at data") << int(offsetof(cmd2core_t, nodeHeader)) << 8;
    QTest::newRow("link configuration at data") << int(offsetof(cmd2core_t, linkConfig)) << 8;
    // The node header and the motion node.
    QTest::newRow("header size") << int(sizeof(cmdNodeHeader_t)) << 36;
    QTest::newRow("header numNC") << int(offsetof(cmdNodeHeader_t, numNC)) << 0;
    QTest::newRow("header srcLine") << int(offsetof(cmdNodeHeader_t, srcLine)) << 4;
    QTest::newRow("header nodeNumber") << int(offsetof(cmdNodeHeader_t, nodeNumber)) << 8;
    QTest::newRow("header nodeCode") << int(offsetof(cmdNodeHeader_t, nodeCode)) << 12;
    QTest::newRow("header nodeFlags") << int(offsetof(cmdNodeHeader_t, nodeFlags)) << 14;
    // The field runs from 18 to 26, so it takes an 8-byte pointer and is not aligned to 8. A
    // 32-bit build or default struct packing would move everything behind it.
    QTest::newRow("header prgState") << int(offsetof(cmdNodeHeader_t, prgState)) << 18;
    QTest::newRow("header moveTime") << int(offsetof(cmdNodeHeader_t, moveTime)) << 26;
    QTest::newRow("header entryMask") << int(offsetof(cmdNodeHeader_t, entryMask)) << 34;
    QTest::newRow("entry size") << int(sizeof(PLpointSingle_t)) << 32;
    QTest::newRow("entry target") << int(offsetof(PLpointSingle_t, target)) << 0;
    QTest::newRow("entry startSpeed") << int(offsetof(PLpointSingle_t, startSpeed)) << 8;
    QTest::newRow("entry endSpeed") << int(offsetof(PLpointSingle_t, endSpeed)) << 16;
    QTest::newRow("entry accel") << int(offsetof(PLpointSingle_t, accel)) << 24;
    QTest::newRow("first entry") << int(offsetof(cmdNodeComplex_t, point)) << 36;
    // 36 bytes of header and 11 entries of 32 bytes: 36 + 352 = 388.
    QTest::newRow("motion node size") << int(sizeof(cmdNodeComplex_t)) << 388;
    // The technology nodes.
    QTest::newRow("technology node size") << int(sizeof(cmdNodeTech_t)) << 54;
    QTest::newRow("tech techCode") << int(offsetof(cmdNodeTech_t, techCode)) << 36;
    QTest::newRow("tech techText") << int(offsetof(cmdNodeTech_t, techText)) << 38;
    QTest::newRow("G node size") << int(sizeof(cmdNodeGTech_t)) << 103;
    QTest::newRow("G techCode") << int(offsetof(cmdNodeGTech_t, techCode)) << 36;
    QTest::newRow("G dataLen") << int(offsetof(cmdNodeGTech_t, dataLen)) << 38;
    // The data runs from 39 to the end of the node at 103, which leaves 64 bytes.
    QTest::newRow("G data") << int(offsetof(cmdNodeGTech_t, data)) << 39;
    // The link configuration.
    QTest::newRow("link size") << int(sizeof(work_mode_t)) << 208;
    QTest::newRow("link stepPeriod") << int(offsetof(work_mode_t, stepPeriod)) << 0;
    QTest::newRow("link stepsPerUnit") << int(offsetof(work_mode_t, stepsPerUnit)) << 8;
    QTest::newRow("link axisAccel") << int(offsetof(work_mode_t, axisAccel)) << 72;
    QTest::newRow("link axisCount") << int(offsetof(work_mode_t, axisCount)) << 136;
    QTest::newRow("link serialDevice") << int(offsetof(work_mode_t, serialDevice)) << 137;
    QTest::newRow("link ipAddress") << int(offsetof(work_mode_t, ipAddress)) << 169;
    QTest::newRow("link udpPort") << int(offsetof(work_mode_t, udpPort)) << 201;
    QTest::newRow("link bufferSize") << int(offsetof(work_mode_t, bufferSize)) << 203;
    QTest::newRow("link endOfProgramCmd") << int(offsetof(work_mode_t, endOfProgramCmd)) << 207;
}

void TstCmd2Core::layout()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

void TstCmd2Core::zeroFilled()
{
    RecordPtr r(cmd2core_t::create(C_abort));
    QCOMPARE(r->num, quint16(252));
    QCOMPARE(r->type, quint16(0));
    QCOMPARE(r->length, 0);
    // The comparison starts behind the 8 bytes of length, type and num and covers the whole data
    // area, not just the part a length would announce.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(r.get()) + 8, 512), QByteArray(512, '\0'));

    RecordPtr start(cmd2core_t::create(RecordCompiler, C_program_start, 4));
    QCOMPARE(start->type, quint16(0x9200));
    QCOMPARE(start->num, quint16(1));
    QCOMPARE(start->length, 4);
}

void TstCmd2Core::coreStateRecord()
{
    RecordPtr r(cmd2core_t::newCoreState(CoreLinkDown, 1));
    QCOMPARE(r->type, quint16(0x9300));
    QCOMPARE(r->num, quint16(2));
    // Type, code, two flag bytes and the state byte.
    QCOMPARE(r->length, 9);
    QCOMPARE(r->data[0], quint8(4));
    QCOMPARE(r->data[1], quint8(0));
    QCOMPARE(r->data[2], quint8(1));
}

void TstCmd2Core::boardPacketRecord_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("empty") << 0;
    QTest::newRow("status packet") << 37;
    // The packet's length is kept in one byte in front of it, so 255 is the largest that can be
    // given.
    QTest::newRow("longest") << 255;
}

void TstCmd2Core::boardPacketRecord()
{
    QFETCH(int, n);
    QByteArray packet(n, '\0');
    // Neighbouring bytes differ and, 7 being odd, no value repeats within 255 bytes, so a shifted
    // or shortened copy cannot pass.
    for (int i = 0; i < n; ++i)
        packet[i] = char(i * 7 + 1);
    RecordPtr r(
        cmd2core_t::newBoardPacket(reinterpret_cast<const quint8 *>(packet.constData()), n));
    QVERIFY(r);
    QCOMPARE(r->type, quint16(0x9400));
    QCOMPARE(r->num, quint16(0x800B));
    // Type and num count for 4 bytes, the length byte for 1 and the packet for n: 37 bytes give
    // 42, and 255 give 260.
    QCOMPARE(r->length, n + 5);
    QCOMPARE(int(r->data[0]), n);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(r->data) + 1, n), packet);
    // The byte after the packet is still zero, so the copy did not run one byte too far.
    QCOMPARE(r->data[n + 1], quint8(0));
}

void TstCmd2Core::packetThatTheLengthByteCannotGive_data()
{
    QTest::addColumn<int>("n");
    // Cut to a byte, -1 would read as 255 and 256 as 0; both have to be refused before that
    // happens.
    QTest::newRow("negative") << -1;
    QTest::newRow("256 bytes") << 256;
}

void TstCmd2Core::packetThatTheLengthByteCannotGive()
{
    QFETCH(int, n);
    LogCapture log;
    // Only the buffer's size is raised to zero; the factory still gets the negative n.
    const QByteArray packet(qMax(n, 0), 'x');
    QVERIFY(!cmd2core_t::newBoardPacket(reinterpret_cast<const quint8 *>(packet.constData()), n));
    QVERIFY(log.contains("does not fit the record"));
}

void TstCmd2Core::progressAndVersionRecords()
{
    RecordPtr p(cmd2core_t::newProgress(1234, -56, true));
    QCOMPARE(p->type, quint16(0x9400));
    QCOMPARE(p->num, quint16(50));
    // The length counts the 4 bytes of type and num and the 12 data bytes: two 32-bit numbers,
    // then the flag written as 01 00 00 00.
    QCOMPARE(p->length, 16);
    // 1234 = 0x04d2, -56 = 0xffffffc8, little-endian.
    const QByteArray expected("\xd2\x04\x00\x00\xc8\xff\xff\xff\x01\x00\x00\x00", 12);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(p->data), 12), expected);

    RecordPtr v(cmd2core_t::newCoreVersion(5.178));
    QCOMPARE(v->type, quint16(0x9300));
    QCOMPARE(v->num, quint16(18));
    QCOMPARE(v->length, 12);
    QCOMPARE(v->value<double>(0), 5.178);
}

void TstCmd2Core::motionNodeLength_data()
{
    QTest::addColumn<quint16>("mask");
    QTest::addColumn<int>("entries");
    QTest::newRow("no entry") << quint16(0) << 0;
    QTest::newRow("Z only") << quint16(0x004) << 1;
    // 0x703 sets bits 0, 1, 8, 9 and 10, hence five entries.
    QTest::newRow("XY arc") << quint16(0x703) << 5;
    QTest::newRow("eight axes") << quint16(0x0ff) << 8;
    QTest::newRow("eight axes and centres") << quint16(0x7ff) << 11;
}

void TstCmd2Core::motionNodeLength()
{
    QFETCH(quint16, mask);
    QFETCH(int, entries);
    cmdNodeComplex_t node{};
    node.header.nodeCode = NodeLine;
    // The mask is not written here: setEntry has to set the bit itself, and the comparison of
    // entryMask below depends on it.
    for (int bit = 0; bit < 11; ++bit)
        if (mask & (1u << bit))
            node.setEntry(bit, PLpointSingle_t{double(bit + 1), 2.0, 3.0, 0.0});
    RecordPtr r(cmd2core_t::newMotionNode(node));
    QCOMPARE(r->type, quint16(0x9200));
    QCOMPARE(r->num, quint16(16));
    // The queued length is not the number of bytes in use. With five entries it is 356 + 40 = 396,
    // while 36 + 5 x 32 = 196 bytes carry values; the record adds 4 and gives 400.
    QCOMPARE(node.queuedLength(), 356 + 8 * entries);
    QCOMPARE(r->length, 360 + 8 * entries);
    QCOMPARE(r->motionNode.header.entryMask, mask);
    // The meaningful bytes are the node's; the rest of the data stays zero.
    const int meaningful = 36 + 32 * entries;
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(r->data), meaningful),
             QByteArray(reinterpret_cast<const char *>(&node), meaningful));
    // Entries must lie packed behind the header whatever their bit: with Z only, an entry left in
    // slot 2 would start at 100, past the 68 meaningful bytes, and fail here. The check ends at
    // 504, the longest node a record accepts.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(r->data) + meaningful, 504 - meaningful),
             QByteArray(504 - meaningful, '\0'));
}

void TstCmd2Core::rawNodeLengths_data()
{
    QTest::addColumn<int>("nodeLength");
    QTest::addColumn<quint16>("nodeCode");
    QTest::newRow("M function") << 54 << quint16(NodeTech);
    QTest::newRow("on the fly") << 54 << quint16(NodeFlyTech);
    QTest::newRow("G technology") << 103 << quint16(NodeGTech);
    QTest::newRow("own wait") << 103 << quint16(NodeWait71);
}

void TstCmd2Core::rawNodeLengths()
{
    QFETCH(int, nodeLength);
    QFETCH(quint16, nodeCode);
    // The larger node serves as the buffer for every row: 54 or 103 bytes can be read from it, and
    // the header is the same in both kinds. Zero filling leaves prgState null, so no row refers to
    // a state.
    cmdNodeGTech_t node{};
    node.header.nodeCode = nodeCode;
    node.header.srcLine = 42;
    RecordPtr r(cmd2core_t::newRawNode(&node, nodeLength));
    QVERIFY(r);
    QCOMPARE(r->type, quint16(0x9200));
    QCOMPARE(r->num, quint16(16));
    QCOMPARE(r->length, nodeLength + 4);
    QCOMPARE(r->nodeHeader.nodeCode, nodeCode);
    QCOMPARE(r->nodeHeader.srcLine, 42);
}

void TstCmd2Core::rawNodeThatDoesNotFit_data()
{
    QTest::addColumn<int>("nodeLength");
    // One byte less than the 36-byte header; 505 in the next row is one more than the 504 bytes a
    // node may take.
    QTest::newRow("shorter than a header") << 35;
    QTest::newRow("into the last 8 bytes") << 505;
}

void TstCmd2Core::rawNodeThatDoesNotFit()
{
    QFETCH(int, nodeLength);
    LogCapture log;
    const QByteArray bytes(512, '\0');
    QVERIFY(!cmd2core_t::newRawNode(bytes.constData(), nodeLength));
    QVERIFY(log.contains("does not fit the record"));
}

void TstCmd2Core::valuesStayInsideTheData()
{
    RecordPtr r(cmd2core_t::create(RecordCore, 0, 4));
    // Four bytes at 508 end exactly at 512, the last place where a qint32 fits.
    r->setValue<qint32>(508, -1);
    QCOMPARE(r->value<qint32>(508), -1);
    // Past the end: nothing written, nothing read.
    r->setValue<qint32>(510, 7);
    QCOMPARE(r->value<qint32>(510), 0);
    QCOMPARE(r->value<double>(-1), 0.0);
    // These are the upper two bytes of the -1 written at 508. They show that a read may end at 512
    // and that the refused write of 7 changed nothing, since it would have left 7 here.
    QCOMPARE(r->value<qint16>(510), qint16(-1));
}

void TstCmd2Core::nodeRecordHoldsItsState()
{
    const int live = KSnapshot::liveCount();
    KSnapshotRef<KPrgState> state(new KPrgState);
    state->coordSystem = 3;
    cmdNodeComplex_t node{};
    node.header.nodeCode = NodeLine;
    // The header field is a bare pointer and does not count as a holder; the reference is taken
    // when newMotionNode builds the record.
    node.header.prgState = state;
    RecordPtr r(cmd2core_t::newMotionNode(node));
    // Dropping the test's own reference before counting is what makes the next comparison prove
    // that the record has one.
    state = nullptr;
    // The record is the last holder.
    QCOMPARE(KSnapshot::liveCount(), live + 1);
    QCOMPARE(r->nodeHeader.prgState->coordSystem, 3);
    r.reset();
    QCOMPARE(KSnapshot::liveCount(), live);
}

void TstCmd2Core::flyNodeHoldsNoState()
{
    const int live = KSnapshot::liveCount();
    cmdNodeTech_t node{};
    node.header.nodeCode = NodeFlyTech;
    // The writer leaves the field as it was: whatever it holds is not a state.
    quintptr garbage = 0x5a5a5a5a5a5a5a5a;
    // Copied as bytes because the value is no valid pointer and the field is not aligned.
    std::memcpy(&node.header.prgState, &garbage, sizeof garbage);
    RecordPtr r(cmd2core_t::newRawNode(&node, sizeof node));
    // The factory has to go by the node code and clear the field; taking a reference through this
    // value would access memory at a meaningless address, and so would releasing it on deletion.
    QVERIFY(!r->nodeHeader.prgState);
    r.reset();
    QCOMPARE(KSnapshot::liveCount(), live);
}

void TstCmd2Core::handMadeNodeRecordHoldsNothing()
{
    const int live = KSnapshot::liveCount();
    KSnapshotRef<KPrgState> state(new KPrgState);
    state->coordSystem = 4;
    // 360 is the record length of a motion node without entries. Coming from create and filled by
    // hand, the record has taken no reference, so its end must not release one: that would free
    // the state while the local reference still points at it.
    RecordPtr r(cmd2core_t::create(RecordCompiler, C_node, 360));
    r->nodeHeader.nodeCode = NodeLine;
    r->nodeHeader.prgState = state;
    r.reset();
    // The state's own holder is untouched by the record's end.
    QCOMPARE(KSnapshot::liveCount(), live + 1);
    QCOMPARE(state->coordSystem, 4);
}

// Nodes keep pointing at the work offsets of their records while the job is parsed again: the
// parse frees its own snapshots, the queued nodes keep theirs until the consumer deletes them.
void TstCmd2Core::reparseWhileNodesAreQueued()
{
    const int live = KSnapshot::liveCount();
    {
        ProgramRig rig;
        // Each G10 changes the X work offset of P1 between two moves, so the three moves at
        // records 0, 2 and 4 refer to different snapshots with offsets 0, 5 and 7.
        QCOMPARE(rig.run({"G1 X1 F100", "G10 L2 P1 X5", "G1 X2", "G10 L2 P1 X7", "G1 X3"}), 0);
        QCOMPARE(rig.codes(), QStringLiteral("90 201 90 201 90"));

        // Holds the consumer back until the second parse is over; otherwise it could empty the
        // queue first and the test would show nothing.
        QSemaphore go;
        // Written by the consumer thread and read here only after that thread has been waited for,
        // so it needs no lock.
        QVector<double> seen;
        std::unique_ptr<QThread> consumer(QThread::create([&] {
            go.acquire();
            for (;;) {
                cmd2core_t *r = ToCompiler.takeFirst();
                if (!r) {
                    ToCompiler.wait(200);
                    continue;
                }
                // Taken before the delete, as the record is gone when the loop decides whether to
                // end. The state is read before it too, because the record may be its last holder.
                const bool end = r->num == C_program_end;
                if (r->num == C_node)
                    seen << r->nodeHeader.prgState->workOffset[0].x;
                delete r;
                if (end)
                    return;
            }
        }));
        consumer->start();

        int held = 0;
        for (int i : {0, 2, 4}) {
            cmdNodeComplex_t node{};
            node.header.nodeCode = NodeLine;
            node.header.numNC = i;
            // Borrowed from the parser's record, which the second run deletes; the node record has
            // to be made and queued before that.
            node.header.prgState = rig.records[i]->state.prgState;
            node.setEntry(0, PLpointSingle_t{double(i), 0.0, 0.0, 0.0});
            ToCompiler.append(cmd2core_t::newMotionNode(node), true);
            ++held;
        }
        ToCompiler.append(cmd2core_t::create(RecordCompiler, C_program_end, 4), true);
        // Whatever fails below, the consumer is let go and ends on the program end.
        struct Finish {
            // Declared after the semaphore and the thread, so it is destroyed before them; a
            // QThread destroyed while running aborts the program. On the normal path this is a
            // second release, which does no harm as the consumer acquires only once.
            QSemaphore &go;
            QThread &thread;
            ~Finish()
            {
                go.release();
                thread.wait();
            }
        } finish{go, *consumer};

        // The re-parse deletes the records and clears the parser's snapshots.
        QCOMPARE(rig.run({"G1 X9 F100"}), 0);
        QCOMPARE(ToCompiler.count(), held + 1);
        // Counted after the re-parse and before the consumer starts, so it still includes the
        // snapshots that only queued nodes hold.
        const int queuedOnly = KSnapshot::liveCount();

        go.release();
        QVERIFY(consumer->wait(30000));
        QCOMPARE(seen, (QVector<double>{0.0, 5.0, 7.0}));
        // Three distinct snapshots were held by the nodes alone.
        QCOMPARE(KSnapshot::liveCount(), queuedOnly - 3);
    }
    // Outside the inner block, so the rig and its parser are already destroyed and their snapshots
    // must be gone as well.
    QCOMPARE(KSnapshot::liveCount(), live);
}

ZEL_TEST(TstCmd2Core)
#include "tst_cmd2core_t.moc"
