#include "encoderrig.h"

#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <memory>
#include <support/packedfield.h>
#include <support/zeltestregistry.h>

namespace
{

QCmdRec *relativeRapidX(double dx)
{
    QCmdRec *r = makeRecord(QCmdRec::CodeRapid, ZelXPoint(), ZelXPoint(), 1, 0x1);
    r->state.absolute = 0;
    r->center = ZelXPoint(dx, 0, 0);
    return r;
}

QCmdRec *absoluteRapidX(double x)
{
    return makeRecord(QCmdRec::CodeRapid, ZelXPoint(), ZelXPoint(x, 0, 0), 1, 0x1);
}

// A move at a steady path speed (units per second) from `start` to `end`.
QCmdRec *moveAt(int code, const ZelXPoint &start, const ZelXPoint &end, quint16 mask, double speed)
{
    QCmdRec *r = makeRecord(code, start, end, 7, mask);
    r->startSpeeds[0] = r->endSpeeds[0] = speed;
    return r;
}

} // namespace

class TstZelInterpreterEncoder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void relativeRapidsCarryTheirSubStepRemainder();
    void theSixtyFourthRelativeRapidGoesAbsolute();
    void anAbsoluteRapidRestartsTheCountButKeepsTheRemainder();
    void afterM88TheForcedAbsoluteRapidWaits();
    void machineCoordinateRapidIsBracketedByWorkOffsetNodes();
    void rapidWithoutConfiguredAxisSendsNothing();

    void shortArcGoesOutAsALine();
    void arcCarriesItsCentreEntries();
    void wrappedRotaryAxisMovesTheShortWay();
    void flatCuttingLineSendsNoZ();
    void moveWithoutTimeGivesItsNodeNumberBack();
    void shortNodeBrakingTooHardIsLogged();
    void unknownRecordCodeSendsNothing();

    void unknownMCodeSendsNothing();
    void internalCode8FollowsThePlayMode_data();
    void internalCode8FollowsThePlayMode();
    void planeNodesFollowTheGCodeOption();

private:
    int m_records = 0;
};

void TstZelInterpreterEncoder::init()
{
    ToCompiler.clear();
    m_records = cmd2core_t::liveCount();
}

void TstZelInterpreterEncoder::cleanup()
{
    ToCompiler.clear();
    QCOMPARE(cmd2core_t::liveCount(), m_records);
}

void TstZelInterpreterEncoder::relativeRapidsCarryTheirSubStepRemainder()
{
    EncoderRig rig;
    // 0.0004 is 0.4 steps: nothing is sent and the whole of it is kept.
    QVector<QueuedNode> nodes = rig.encode(relativeRapidX(0.0004));
    QCOMPARE(nodes.size(), 1);
    cmdNodeComplex_t node = nodes[0].motion();
    // A node of n entries is queued as its first 356 + 8 n bytes.
    QCOMPARE(nodes[0].size(), 356 + 8);
    QCOMPARE(node.header.nodeCode, quint16(89));
    QCOMPARE(node.header.nodeFlags, 0u);
    QCOMPARE(node.header.entryMask, quint16(0x1));
    QCOMPARE(copyOf(node.point[0].target), 0.0);
    QVERIFY(std::fabs(rig.encoder().stepRemainder[0] - 0.0004) < 1e-12);
    // 0.0004 + 0.0004 = 0.8 steps: one step (0.001) goes out, -0.0002 stays.
    nodes = rig.encode(relativeRapidX(0.0004));
    node = nodes[0].motion();
    QCOMPARE(copyOf(node.point[0].target), 0.001);
    QVERIFY(std::fabs(rig.encoder().stepRemainder[0] + 0.0002) < 1e-12);
    QVERIFY(std::fabs(rig.encoder().corePoint.x - 0.0008) < 1e-12);
}

void TstZelInterpreterEncoder::theSixtyFourthRelativeRapidGoesAbsolute()
{
    EncoderRig rig;
    for (int i = 0; i < 63; ++i) {
        const QVector<QueuedNode> nodes = rig.encode(relativeRapidX(0.002));
        QCOMPARE(nodes[0].header().nodeFlags, 0u);
        QCOMPARE(copyOf(nodes[0].motion().point[0].target), 0.002);
    }
    QTest::ignoreMessage(QtWarningMsg, "FORCE-ABSOLUTE::cnode.Parameter|=0x1000;");
    QVector<QueuedNode> nodes = rig.encode(relativeRapidX(0.002));
    // 64 x 0.002: the position itself, flagged absolute.
    QCOMPARE(nodes[0].header().nodeFlags, 0x1000u);
    QVERIFY(std::fabs(nodes[0].motion().point[0].target - 0.128) < 1e-12);
    QCOMPARE(rig.encoder().relativeRapidCount, 0);
    // The count starts again.
    nodes = rig.encode(relativeRapidX(0.002));
    QCOMPARE(nodes[0].header().nodeFlags, 0u);
    QCOMPARE(rig.encoder().relativeRapidCount, 1);
}

void TstZelInterpreterEncoder::anAbsoluteRapidRestartsTheCountButKeepsTheRemainder()
{
    EncoderRig rig;
    for (int i = 0; i < 40; ++i)
        rig.encode(relativeRapidX(0.002));
    rig.encode(relativeRapidX(0.0004)); // 0.4 steps kept
    QVector<QueuedNode> nodes = rig.encode(absoluteRapidX(5.0));
    QCOMPARE(nodes[0].header().nodeFlags, 0x1000u);
    QCOMPARE(copyOf(nodes[0].motion().point[0].target), 5.0);
    QCOMPARE(rig.encoder().relativeRapidCount, 0);
    // The kept 0.4 steps and 0.4 more make a step.
    nodes = rig.encode(relativeRapidX(0.0004));
    QCOMPARE(copyOf(nodes[0].motion().point[0].target), 0.001);
    for (int i = 0; i < 62; ++i)
        QCOMPARE(rig.encode(relativeRapidX(0.002))[0].header().nodeFlags, 0u);
    QTest::ignoreMessage(QtWarningMsg, "FORCE-ABSOLUTE::cnode.Parameter|=0x1000;");
    QCOMPARE(rig.encode(relativeRapidX(0.002))[0].header().nodeFlags, 0x1000u);
}

void TstZelInterpreterEncoder::afterM88TheForcedAbsoluteRapidWaits()
{
    EncoderRig rig;
    QVector<QueuedNode> nodes = rig.encode(makeTechnology(2088, 3));
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes[0].size(), 54);
    QCOMPARE(nodes[0].tech().techCode, quint16(2088));
    QCOMPARE(nodes[0].tech().text(), QByteArray("M88"));
    QCOMPARE(rig.encoder().relativeRapidCount, -1000000);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(rig.encode(relativeRapidX(0.002))[0].header().nodeFlags, 0u);
    QCOMPARE(rig.encoder().relativeRapidCount, -1000000 + 100);
}

void TstZelInterpreterEncoder::machineCoordinateRapidIsBracketedByWorkOffsetNodes()
{
    EncoderRig rig;
    rig.core.variables[5220] = 2; // G55
    QCmdRec *rapid =
        withState(makeRecord(QCmdRec::CodeRapid, ZelXPoint(), ZelXPoint(30, 40, 0), 9, 0x3));
    rapid->state.machineCoords = 1;
    KPrgState *state = rapid->state.prgState.get();
    QCOMPARE(state->coordSystem, 2);
    state->workOffset[1] = ZelXPoint(100, 200, 0);
    const QVector<QueuedNode> nodes = rig.encode(rapid);
    QCOMPARE(nodes.size(), 3);
    QCOMPARE(nodes[0].size(), 103);
    QCOMPARE(nodes[0].header().nodeCode, quint16(201));
    QCOMPARE(nodes[0].gtech().techCode, quint16(53));
    QCOMPARE(nodes[0].gtech().dataLen, quint8(0));
    const cmdNodeComplex_t move = nodes[1].motion();
    QCOMPARE(move.header.nodeCode, quint16(89));
    QCOMPARE(move.header.nodeFlags, 0x1800u);
    QCOMPARE(move.header.entryMask, quint16(0x3));
    // The machine coordinates go out; the interpreter keeps the program's.
    QCOMPARE(copyOf(move.point[0].target), 30.0);
    QCOMPARE(copyOf(move.point[1].target), 40.0);
    QCOMPARE(rig.encoder().corePoint.x, -70.0);
    QCOMPARE(rig.encoder().corePoint.y, -160.0);
    QCOMPARE(nodes[2].header().nodeCode, quint16(201));
    QCOMPARE(nodes[2].gtech().techCode, quint16(55));
}

void TstZelInterpreterEncoder::rapidWithoutConfiguredAxisSendsNothing()
{
    EncoderRig rig;
    rig.core.axesMask = 0x4; // Z only
    QTest::ignoreMessage(QtWarningMsg, "MASK==0: G0 is not sent!!!!");
    QVERIFY(rig.encode(absoluteRapidX(5.0)).isEmpty());
}

void TstZelInterpreterEncoder::shortArcGoesOutAsALine()
{
    EncoderRig rig;
    // A quarter of radius 0.001 at 10/s: 0.00157 long, 0.157 ms.
    QCmdRec *arc =
        moveAt(QCmdRec::CodeArc, ZelXPoint(0.001, 0, 0), ZelXPoint(0, 0.001, 0), 0x3, 10.0);
    arc->center = ZelXPoint(0, 0, 0);
    arc->arcDir = 1;
    const QVector<QueuedNode> nodes = rig.encode(arc);
    QCOMPARE(nodes.size(), 1);
    const cmdNodeComplex_t node = nodes[0].motion();
    QCOMPARE(node.header.nodeCode, quint16(90));
    QCOMPARE(node.header.entryMask, quint16(0x3));
    QCOMPARE(nodes[0].size(), 356 + 2 * 8);
}

void TstZelInterpreterEncoder::arcCarriesItsCentreEntries()
{
    EncoderRig rig;
    rig.encoder().corePoint = ZelXPoint(10, 0, 0);
    // A quarter of radius 10 at 10/s: 5 pi long, pi / 2 s.
    QCmdRec *arc = moveAt(QCmdRec::CodeArc, ZelXPoint(10, 0, 0), ZelXPoint(0, 10, 0), 0, 10.0);
    arc->center = ZelXPoint(0, 0, 0);
    arc->arcDir = 1;
    const QVector<QueuedNode> nodes = rig.encode(arc);
    QCOMPARE(nodes.size(), 1);
    const cmdNodeComplex_t node = nodes[0].motion();
    QCOMPARE(node.header.nodeCode, quint16(91));
    QCOMPARE(node.header.nodeFlags, 1u);
    QCOMPARE(node.header.entryMask, quint16(0x703));
    QCOMPARE(nodes[0].size(), 356 + 5 * 8);
    QVERIFY(std::fabs(node.header.moveTime - M_PI / 2) < 1e-9);
    QCOMPARE(copyOf(node.point[0].target), 0.0);
    QCOMPARE(copyOf(node.point[1].target), 10.0);
    // Centre: the reached point less (end - centre), with zero speeds.
    for (int i = 2; i < 5; ++i) {
        QCOMPARE(copyOf(node.point[i].target), 0.0);
        QCOMPARE(copyOf(node.point[i].startSpeed), 0.0);
    }
}

void TstZelInterpreterEncoder::wrappedRotaryAxisMovesTheShortWay()
{
    EncoderRig rig;
    rig.core.axisTypes[3] = 6;
    rig.core.variables[5533] = 1;
    QCmdRec *line = moveAt(QCmdRec::CodeLine, ZelXPoint(), ZelXPoint(), 0x8, 1.0);
    line->end.a = 7.0;
    const QVector<QueuedNode> nodes = rig.encode(line);
    QCOMPARE(nodes.size(), 1);
    const cmdNodeComplex_t node = nodes[0].motion();
    QCOMPARE(node.header.entryMask, quint16(0x8));
    QVERIFY(std::fabs(node.point[0].target - (7.0 - 2 * M_PI)) < 1e-12);
}

void TstZelInterpreterEncoder::flatCuttingLineSendsNoZ()
{
    EncoderRig rig;
    rig.core.cutting2d = true;
    QCmdRec *line = moveAt(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 5), 0x5, 10.0);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^2D-CUT::: "));
    const QVector<QueuedNode> nodes = rig.encode(line);
    QCOMPARE(nodes.size(), 1);
    const cmdNodeComplex_t node = nodes[0].motion();
    QCOMPARE(node.header.entryMask, quint16(0x1));
    QCOMPARE(copyOf(node.point[0].target), 10.0);
    QCOMPARE(rig.encoder().corePoint.z, 0.0);
}

void TstZelInterpreterEncoder::moveWithoutTimeGivesItsNodeNumberBack()
{
    EncoderRig rig;
    int nodeNumber = 5;
    std::unique_ptr<QCmdRec> line(
        moveAt(QCmdRec::CodeLine, ZelXPoint(), ZelXPoint(1, 0, 0), 0x1, 0.0));
    rig.encoder().prepare4core(line.get(), nodeNumber);
    QCOMPARE(nodeNumber, 4);
    QVERIFY(takeNodes().isEmpty());
}

void TstZelInterpreterEncoder::shortNodeBrakingTooHardIsLogged()
{
    // 0.05 from 50 down to 24.1 takes 2 x 0.05 / 74.1 = 1.35 ms: a deceleration of 19,000
    // against an axis acceleration of 50. However short the node, the log says so.
    EncoderRig rig;
    rig.core.setAcceleration(0, 50);
    QCOMPARE(rig.encode(moveAt(QCmdRec::CodeLine, ZelXPoint(-20, 0, 0), ZelXPoint(0, 0, 0), 0x1,
                               50))
                 .size(),
             1);
    QCmdRec *line = moveAt(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(0.05, 0, 0), 0x1, 50);
    line->endSpeeds[0] = 24.1;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LN-DCC-ERROR:"));
    QCOMPARE(rig.encode(line).size(), 1);
}

void TstZelInterpreterEncoder::unknownRecordCodeSendsNothing()
{
    EncoderRig rig;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Transform2Core: Unknown code\\( 87 \\) in line:"));
    QVERIFY(
        rig.encode(makeRecord(QCmdRec::CodeSpline, ZelXPoint(), ZelXPoint(1, 1, 0), 3)).isEmpty());
}

void TstZelInterpreterEncoder::unknownMCodeSendsNothing()
{
    EncoderRig rig;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^prepare_4core\\(\\):: Unknown tech code= 2012 "));
    QVERIFY(rig.encode(makeTechnology(2012, 4)).isEmpty());
    // In a cutting list it is a named M code.
    rig.core.cuttingOn = {2012};
    const QVector<QueuedNode> nodes = rig.encode(makeTechnology(2012, 4));
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes[0].tech().text(), QByteArray("M12"));
}

void TstZelInterpreterEncoder::internalCode8FollowsThePlayMode_data()
{
    QTest::addColumn<bool>("simulation");
    QTest::addColumn<int>("playMode");
    QTest::addColumn<bool>("sent");
    QTest::newRow("play mode 0") << false << 0 << true;
    QTest::newRow("play mode 4") << false << 4 << true;
    QTest::newRow("play mode 1") << false << 1 << false;
    QTest::newRow("play mode 2 cuts nothing") << false << 2 << false;
    QTest::newRow("simulation") << true << 0 << false;
}

void TstZelInterpreterEncoder::internalCode8FollowsThePlayMode()
{
    QFETCH(bool, simulation);
    QFETCH(int, playMode);
    QFETCH(bool, sent);
    EncoderRig rig;
    rig.core.simulation = simulation;
    rig.core.player = playMode;
    QCmdRec *record = makeTechnology(8, 6);
    record->techValue = 2.6;
    const QVector<QueuedNode> nodes = rig.encode(record);
    QCOMPARE(nodes.size(), sent ? 1 : 0);
    if (sent) {
        const cmdNodeTech_t node = nodes[0].tech();
        QCOMPARE(nodes[0].size(), 54);
        QCOMPARE(node.header.nodeCode, quint16(200));
        QCOMPARE(node.header.nodeFlags, 3u);
        QCOMPARE(node.header.entryMask, quint16(0));
        QCOMPARE(node.techCode, quint16(8));
        QCOMPARE(node.text(), QByteArray("C08"));
    }
}

void TstZelInterpreterEncoder::planeNodesFollowTheGCodeOption()
{
    EncoderRig rig;
    QCmdRec *plane = makeTechnology(18, 2);
    plane->code = QCmdRec::CodeGCode;
    plane->techValue = 1.9;
    QVector<QueuedNode> nodes = rig.encode(new QCmdRec(plane));
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes[0].gtech().techCode, quint16(18));
    QCOMPARE(nodes[0].header().nodeFlags, 1u);
    rig.core.noPlaneNodes = true;
    QVERIFY(rig.encode(plane).isEmpty());
}

ZEL_TEST(TstZelInterpreterEncoder)
#include "tst_zelinterpreter_encoder.moc"
