/*
 * Feeds hand-built records to the interpreter's encoder and checks the nodes it queues, from
 * header fields and node size to the payload integers. Most tests call one encoder method directly
 * on an EncoderRig and then drain the queue with takeNodes(); one runs a whole job through an
 * InterpreterRig. Values are compared as scaled integers or, for doubles, looked up in the core by
 * the id the node carries. The queue and the live-object count are shared by the tests, so init()
 * and cleanup() run around each one.
 */
#include "encoderrig.h"

#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <support/zeltestregistry.h>

class TstZelInterpreterModalNodes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void movingRecordSendsNoModalNode();
    void unitsGoOutOnlyAsG20OrG21_data();
    void unitsGoOutOnlyAsG20OrG21();
    void toolLengthChangeSendsFourNodes();
    void firstRapidOfARunFromTheBeginningKeepsItsToolNodes();
    void endNode();
    void workOffsetNode();
    void unknownG10MaskBitRepeatsThePreviousValue();
    void firstLineTellsTheCoreObject();

private:
    // Live cmd2core_t objects at the start of the current test; cleanup() expects the same number
    // again, so objects alive before the test are not taken for a leak.
    int m_records = 0;
};

void TstZelInterpreterModalNodes::init()
{
    ToCompiler.clear();
    // Counted after the queue is emptied, in the same order as cleanup(), so both counts are taken
    // with nothing queued.
    m_records = cmd2core_t::liveCount();
}

void TstZelInterpreterModalNodes::cleanup()
{
    ToCompiler.clear();
    QCOMPARE(cmd2core_t::liveCount(), m_records);
}

void TstZelInterpreterModalNodes::movingRecordSendsNoModalNode()
{
    EncoderRig rig;
    std::unique_ptr<QCmdRec> moving(
        withState(makeRecord(QCmdRec::CodeLine, ZelXPoint(), ZelXPoint(1, 0, 0), 1, 0x1)));
    // Slot n of modal goes out as variable 4000 + n: slot 3 gives the P4003 checked below.
    moving->state.prgState->modal[3] = 91;
    // A nonzero start speed on one axis is enough to hold the change back, and the counter must
    // then stay where it was.
    moving->startSpeeds[0] = 5.0;
    int counter = 3;
    bool suppress = false;
    rig.encoder().testModal(moving.get(), counter, suppress);
    QVERIFY(takeNodes().isEmpty());
    QCOMPARE(counter, 3);
    // From rest the change goes out: G10 L80 P4003 with the value's id.
    moving->startSpeeds[0] = 0.0;
    // Same record, second call: the change held back above must still be pending, not recorded as
    // already sent.
    rig.encoder().testModal(moving.get(), counter, suppress);
    const QVector<QueuedNode> nodes = takeNodes();
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(counter, 4);
    QCOMPARE(nodes[0].size(), 103);
    const cmdNodeGTech_t node = nodes[0].gtech();
    QCOMPARE(node.header.nodeCode, quint16(201));
    QCOMPARE(node.header.nodeNumber, 3);
    // Bits 8, 9 and 10 stand for L, P and the value. Each adds one 4-byte integer, hence a dataLen
    // of 12.
    QCOMPARE(node.header.nodeFlags, 0x700u);
    QCOMPARE(node.techCode, quint16(10));
    QCOMPARE(node.dataLen, quint8(12));
    const QVector<qint32> data = nodes[0].ints();
    QCOMPARE(data[0], 80);
    QCOMPARE(data[1], 4003);
    QCOMPARE(rig.core.findG10L80Data(data[2]), 91.0);
    QVERIFY(!suppress);
}

void TstZelInterpreterModalNodes::unitsGoOutOnlyAsG20OrG21_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("sent");
    // All three values differ from the G21 in force, so a plain test for change would send each of
    // them; only the 20 may pass.
    QTest::newRow("G20") << 20.0 << true;
    QTest::newRow("70") << 70.0 << false;
    QTest::newRow("0") << 0.0 << false;
}

void TstZelInterpreterModalNodes::unitsGoOutOnlyAsG20OrG21()
{
    QFETCH(double, value);
    QFETCH(bool, sent);
    EncoderRig rig; // G21 in force
    std::unique_ptr<QCmdRec> record(withState(makeTechnology(2031, 1)));
    record->state.prgState->modal[6] = value;
    int counter = 0;
    bool suppress = false;
    rig.encoder().testModal(record.get(), counter, suppress);
    const QVector<QueuedNode> nodes = takeNodes();
    // QCOMPARE leaves the function on a mismatch, so nodes[0] below is not read from an empty
    // list.
    QCOMPARE(nodes.size(), sent ? 1 : 0);
    if (sent)
        QCOMPARE(nodes[0].ints()[1], 4006);
}

void TstZelInterpreterModalNodes::toolLengthChangeSendsFourNodes()
{
    EncoderRig rig;
    // Puts G43 in force before initModal(), so that the 49 in the record's state counts as a
    // change.
    rig.core.variables[4008] = 43;
    rig.encoder().initModal(nullptr);
    rig.core.toolX[7] = 1.5;
    rig.core.toolY[7] = -2.25;
    // Z is nonzero so that the 0 expected in the nodes shows the length being dropped, not a tool
    // entry that was empty anyway.
    rig.core.toolZ[7] = 30.0;
    // The G49 record itself: its program state already holds G49, so testModal sends the
    // tool-length nodes and the record does not send them a second time.
    QCmdRec *g49 = withState(makeTechnology(49, 12));
    g49->code = QCmdRec::CodeGCode;
    KPrgState *state = g49->state.prgState.get();
    state->modal[8] = 49;
    state->lengthCompCode = 49;
    state->toolNumber = 7;
    int counter = 10;
    g49->numNC = 3;
    rig.encoder().prepare4core(g49, counter);
    delete g49;
    // One number per node, 10 to 13. A fifth node from the G49 record itself would push the
    // counter to 15.
    QCOMPARE(counter, 14);
    QCOMPARE(rig.encoder().toolLengthMode, 49);
    const QVector<QueuedNode> nodes = takeNodes();
    QCOMPARE(nodes.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(nodes[i].size(), 103);
        QCOMPARE(nodes[i].header().nodeCode, quint16(201));
        QCOMPARE(nodes[i].header().nodeNumber, 10 + i);
    }
    // G43 with the tool's X and Y in steps and Z 0 under G49.
    QCOMPARE(nodes[0].gtech().techCode, quint16(43));
    QCOMPARE(nodes[0].header().nodeFlags, 7u);
    QCOMPARE(nodes[0].ints(), (QVector<qint32>{1500, -2250, 0}));
    // G10 L80 P4008 49.
    QCOMPARE(nodes[1].gtech().techCode, quint16(10));
    QCOMPARE(nodes[1].ints().mid(0, 2), (QVector<qint32>{80, 4008}));
    QCOMPARE(rig.core.findG10L80Data(nodes[1].ints()[2]), 49.0);
    // G10 L80 P5400: X, Y, Z 0, then L, P and the tool.
    QCOMPARE(nodes[2].gtech().techCode, quint16(10));
    // 0x007 for X, Y and Z plus 0x700 for L, P and the value: six bits, six integers, in ascending
    // bit order.
    QCOMPARE(nodes[2].header().nodeFlags, 0x707u);
    QCOMPARE(nodes[2].header().entryMask, quint16(0x707));
    QCOMPARE(nodes[2].ints(), (QVector<qint32>{1500, -2250, 0, 80, 5400, 7}));
    // The dwell.
    QCOMPARE(nodes[3].gtech().techCode, quint16(4));
    QCOMPARE(nodes[3].header().nodeFlags, 40u);
    QCOMPARE(nodes[3].gtech().dataLen, quint8(0));
}

void TstZelInterpreterModalNodes::firstRapidOfARunFromTheBeginningKeepsItsToolNodes()
{
    InterpreterRig rig;
    rig.core.variables[4008] = 43;
    rig.core.variables[5530] = 1000;
    QCmdRec *rapid =
        withState(makeRecord(QCmdRec::CodeRapid, ZelXPoint(), ZelXPoint(10, 0, 0), 1, 0x1));
    // The core holds 43 and the record 49, so the tool-length change falls on the very first move
    // of the run.
    rapid->state.prgState->modal[8] = 49;
    rapid->state.prgState->lengthCompCode = 49;
    rig.job.take({rapid});
    rig.interpreter->start();
    // The run ends asynchronously; QTRY_VERIFY keeps the event loop turning until it does, and
    // only then is the queue complete.
    QTRY_VERIFY(rig.interpreter->isFinished());
    const QVector<QueuedNode> nodes = takeNodes();
    // The four tool-length nodes, then the rapid; none of the first four is a move.
    int rapids = 0;
    int g43 = -1;
    for (int i = 0; i < nodes.size(); ++i) {
        const cmdNodeHeader_t header = nodes[i].header();
        if (header.nodeCode == 89)
            ++rapids;
        else
            QCOMPARE(header.nodeCode, quint16(201));
        if (header.nodeCode == 201 && nodes[i].gtech().techCode == 43 && g43 < 0)
            g43 = i;
    }
    QCOMPARE(rapids, 1);
    QVERIFY(g43 >= 0);
    QCOMPARE(nodes[g43].size(), 103);
    // The dwell is the fourth node of the group, three places after its G43.
    QCOMPARE(nodes[g43 + 3].gtech().techCode, quint16(4));
    QCOMPARE(nodes.last().header().nodeCode, quint16(89));
}

void TstZelInterpreterModalNodes::endNode()
{
    EncoderRig rig;
    ZelInterpreter &interpreter = rig.encoder();
    // A flushed work list: nothing to end.
    interpreter.sendM02(true);
    QVERIFY(takeNodes().isEmpty());
    // A list ending on M30 ends itself.
    interpreter.workList << makeTechnology(2030, 5);
    // With true, sendM02() looks at the work list first; with false, further down, the end node
    // goes out although the list still ends on M30.
    interpreter.sendM02(true);
    QVERIFY(takeNodes().isEmpty());
    interpreter.lastNumNC = 41;
    interpreter.nodeCount = 17;
    interpreter.sendM02(false);
    const QVector<QueuedNode> nodes = takeNodes();
    QCOMPARE(nodes.size(), 1);
    const cmdNodeGTech_t node = nodes[0].gtech();
    QCOMPARE(nodes[0].size(), 103);
    QCOMPARE(node.header.numNC, 41);
    QCOMPARE(node.header.srcLine, -999);
    QCOMPARE(node.header.nodeNumber, 17);
    QCOMPARE(node.header.nodeCode, quint16(201));
    QCOMPARE(node.header.nodeFlags, 0u);
    QVERIFY(node.header.prgState == nullptr);
    QCOMPARE(node.techCode, quint16(888));
    QCOMPARE(node.dataLen, quint8(0));
    interpreter.clearWorkList();
}

void TstZelInterpreterModalNodes::workOffsetNode()
{
    EncoderRig rig;
    rig.encoder().sendG10L2(3, ZelXPoint(1.5, -2.25, 0.0004));
    const QVector<QueuedNode> nodes = takeNodes();
    QCOMPARE(nodes.size(), 1);
    const cmdNodeGTech_t node = nodes[0].gtech();
    QCOMPARE(nodes[0].size(), 103);
    QCOMPARE(node.header.numNC, -1);
    QCOMPARE(node.header.srcLine, -1);
    QCOMPARE(node.header.nodeNumber, -1);
    QCOMPARE(node.header.nodeCode, quint16(201));
    // 0x3F covers the six axes and 0x300 covers L and P, giving the eight integers of the 32
    // bytes. Bit 16 adds no integer.
    QCOMPARE(node.header.nodeFlags, 0x1033Fu);
    QVERIFY(node.header.prgState == nullptr);
    QCOMPARE(node.techCode, quint16(10));
    QCOMPARE(node.dataLen, quint8(32));
    // 0.4 steps round to 0; A, B and C have no steps per unit here.
    QCOMPARE(nodes[0].ints(), (QVector<qint32>{1500, -2250, 0, 0, 0, 0, 2, 3}));
}

void TstZelInterpreterModalNodes::unknownG10MaskBitRepeatsThePreviousValue()
{
    EncoderRig rig;
    QCmdRec *g10 = withState(makeTechnology(10, 8));
    g10->code = QCmdRec::CodeGCode;
    // Bits 0, 8, 9 and 10 are X, L, P and the value; bit 12 is the one the encoder does not know.
    g10->axisMask = 0x1 | 0x100 | 0x200 | 0x400 | 0x1000;
    g10->param1 = 80;
    g10->param2 = 100;
    g10->paramValue = 2.5;
    g10->center = ZelXPoint(0.5, 0, 0);
    // Has to be set up before encode(); QtTest also fails the test if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^prepare_4core\\(\\): CGTech: unknown mask bit= 12 "));
    const QVector<QueuedNode> nodes = rig.encode(g10);
    QCOMPARE(nodes.size(), 1);
    const cmdNodeGTech_t node = nodes[0].gtech();
    QCOMPARE(node.header.nodeFlags, 0x1701u);
    QCOMPARE(node.dataLen, quint8(20));
    const QVector<qint32> data = nodes[0].ints();
    QCOMPARE(data.mid(0, 3), (QVector<qint32>{500, 80, 100}));
    QCOMPARE(rig.core.findG10L80Data(data[3]), 2.5);
    // The unknown bit stays in nodeFlags and still fills a place, so five set bits match five
    // integers, 20 bytes.
    QCOMPARE(data[4], data[3]);
}

void TstZelInterpreterModalNodes::firstLineTellsTheCoreObject()
{
    EncoderRig rig;
    rig.core.variables[5701] = 2;
    std::unique_ptr<QCmdRec> record(makeTechnology(2031, 6));
    record->numNC = 4;
    int counter = 9;
    rig.encoder().sendFirstLine(record.get(), counter);
    QCOMPARE(rig.core.laserCfgUpdates, 1);
    QCOMPARE(rig.core.cutLineNumbers, (QVector<QPair<int, int>>{{4, 6}}));
    const QVector<QueuedNode> nodes = takeNodes();
    QCOMPARE(nodes.size(), 1);
    const cmdNodeTech_t node = nodes[0].tech();
    QCOMPARE(nodes[0].size(), 54);
    QCOMPARE(node.header.nodeNumber, 0);
    QCOMPARE(node.header.nodeCode, quint16(200));
    QCOMPARE(node.techCode, quint16(777));
    QCOMPARE(node.text(), QByteArray("FLM"));
    // The first-line node carries number 0 and uses none from the sequence, so the counter is left
    // at 9.
    QCOMPARE(counter, 9);
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it for
// its meta-object code to be compiled.
ZEL_TEST(TstZelInterpreterModalNodes)
#include "tst_zelinterpreter_modalnodes.moc"
