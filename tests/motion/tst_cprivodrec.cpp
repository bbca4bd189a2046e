// The block base class: the linear encoder's fixed point and range checks, block numbers,
// merging, and the byte layouts of the block kinds.
#include "blockrig.h"

#include <motion/cmdnodecomplex_t.h>
#include <motion/cprivodcore.h>
#include <motion/cprivodrec.h>
#include <motion/linear_t.h>
#include <motion/s_cavintx_t.h>
#include <motion/s_cavinty_t.h>
#include <motion/s_cg0_t.h>
#include <motion/s_clinex_t.h>
#include <motion/s_pwmdata_t.h>
#include <motion/s_tech_param_t.h>
#include <motion/s_tech_t.h>
#include <nc/kprgstate.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cstring>

// A line block as the line kind fills it: type, nstep, mask, the records, and the length byte
// from the encoder's unused room.
class LineBlock : public CPrivodRec
{
public:
    LineBlock() = default;
    explicit LineBlock(const cmdNodeComplex_t *node) : CPrivodRec(node) {}
    ~LineBlock() override { ++destroyed; }

    unsigned char *GetBuffer() override { return reinterpret_cast<unsigned char *>(&bytes); }
    int Compile() override
    {
        bytes.header.type = CadrLine;
        bytes.nstep = quint16(nstep);
        bytes.mask = quint8(entryMask);
        bytes.header.length = quint8(S_clinex_t::length(8) - FillLinear(8, bytes.axis));
        return 0;
    }

    S_clinex_t bytes{};
    static int destroyed;
};
int LineBlock::destroyed = 0;

// An arc block's further axes as the arc kind encodes them: at most 6 records from byte 43.
class ArcBlock : public CPrivodRec
{
public:
    ArcBlock() { DriveCmd = CadrArc; }
    unsigned char *GetBuffer() override { return reinterpret_cast<unsigned char *>(&bytes); }
    int encodeFurtherAxes(quint16 mask)
    {
        const quint16 full = entryMask;
        entryMask = mask;
        bytes.linearMask = quint8(mask);
        bytes.header.length = quint8(S_cavintx_t::length(6) - FillLinear(6, bytes.axis));
        entryMask = full;
        return bytes.header.length;
    }

    S_cavintx_t bytes{};
};

// One axis (X) moving `steps` steps in `nstep` steps from a start speed in units per second.
static void setLine(CPrivodRec &block, double steps, int nstep, double startSpeed = 0.0)
{
    block.entryMask = 0x01;
    block.nstep = nstep;
    block.startPoint.point[0] = {10.0, startSpeed};
    block.endPoint.point[0] = {10.0 + steps / 1024.0, 0.0};
}

class TstCPrivodRec : public QObject
{
    Q_OBJECT

private slots:
    void negativeStartVelocity();
    void oneAxisLine_data();
    void oneAxisLine();
    void lineLengths();
    void arcLengths();
    void moreAxesThanRoom();
    void powerDataFitsTheLink();
    void layoutsFitTheLink();
    void speedLimits_data();
    void speedLimits();
    void incrementBeyondItsField();
    void stepModes();
    void cadrNumber();
    void mergeBlocks();
    void fromNode();
    void baseVirtualsOnlyLog();
    void stepCount();
};

void TstCPrivodRec::negativeStartVelocity()
{
    BlockRig rig;
    LineBlock block;
    // 1024 steps per unit at 2^-10 s per step: -1.5 units/s is -1.5 steps per step, so
    // N = -1.5 x 2^32 = -0x1_8000_0000, whose low 48 bits are 2^48 - 0x1_8000_0000 =
    // 0xFFFE_8000_0000. Moving -1.5 steps in one step leaves P = (-1.5 - -1.5) x 2^32 = 0.
    setLine(block, -1.5, 1, -1.5);
    block.Compile();
    QCOMPARE(rawBytes(block.bytes.axis[0].bdelta, 6), QByteArray("\xff\xfe\x80\x00\x00\x00", 6));
    QCOMPARE(rawBytes(block.bytes.axis[0].adelta, 5), QByteArray(5, '\0'));
    QCOMPARE(block.bytes.axis[0].velocity(), -qint64(0x180000000));
    QCOMPARE(criticalCompilerStop(), 0);
}

void TstCPrivodRec::oneAxisLine_data()
{
    QTest::addColumn<double>("steps");
    QTest::addColumn<int>("nstep");
    QTest::addColumn<double>("startSpeed");
    QTest::addColumn<QByteArray>("n");
    QTest::addColumn<QByteArray>("p");

    const QByteArray rest(6, '\0');
    // nstep 1, T = 1: P = round((d x 2^32 - N) / 1) = d x 2^32.
    // +3: 3 x 2^32 = 0x03_0000_0000.
    QTest::newRow("+3 steps in 1")
        << 3.0 << 1 << 0.0 << rest << QByteArray("\x03\x00\x00\x00\x00", 5);
    // -2: -2 x 2^32, low 40 bits 2^40 - 0x02_0000_0000 = 0xFE_0000_0000.
    QTest::newRow("-2 steps in 1")
        << -2.0 << 1 << 0.0 << rest << QByteArray("\xfe\x00\x00\x00\x00", 5);
    // nstep 2, T = 2 x 3 / 2 = 3: P = 3 x 2^32 / 3 = 2^32; the axis moves P + 2P = 3 steps.
    QTest::newRow("+3 steps in 2")
        << 3.0 << 2 << 0.0 << rest << QByteArray("\x01\x00\x00\x00\x00", 5);
    // Start at 1 step per step (1 unit/s): N = 2^32; P = (5 - 2 x 1) x 2^32 / 3 = 2^32; the
    // axis moves (1 + 1) + (1 + 2) = 5 steps.
    QTest::newRow("+5 steps in 2 from 1")
        << 5.0 << 2 << 1.0 << QByteArray("\x00\x01\x00\x00\x00\x00", 6)
        << QByteArray("\x01\x00\x00\x00\x00", 5);
    // Start at 2 steps per step, stop in 4 steps: N = 2 x 2^32; T = 10;
    // P = (5 - 4 x 2) x 2^32 / 10 = -0.3 x 2^32 = -1288490188.8, rounded -1288490189 =
    // -0x4CCCCCCD, low 40 bits 0xFF_B333_3333.
    QTest::newRow("decelerating") << 5.0 << 4 << 2.0 << QByteArray("\x00\x02\x00\x00\x00\x00", 6)
                                  << QByteArray("\xff\xb3\x33\x33\x33", 5);
}

void TstCPrivodRec::oneAxisLine()
{
    QFETCH(double, steps);
    QFETCH(int, nstep);
    QFETCH(double, startSpeed);
    QFETCH(QByteArray, n);
    QFETCH(QByteArray, p);

    BlockRig rig;
    LineBlock block;
    setLine(block, steps, nstep, startSpeed);
    block.Compile();
    QCOMPARE(rawBytes(block.bytes.axis[0].bdelta, 6), n);
    QCOMPARE(rawBytes(block.bytes.axis[0].adelta, 5), p);
    QCOMPARE(block.axisSteps[0], steps);
    QCOMPARE(block.bytes.header.length, quint8(21));

    // The model runs the block to the displacement, to the rounding of P.
    CPrivodCore model;
    model.SetCoordByIndex(0, 100);
    model.LineXInit(&block.bytes);
    model.LineXNStep(model.nstep());
    const double reached = double(model.axis(0).position) / BlockRig::TwoPow32 - 100.0;
    QVERIFY2(qAbs(reached - steps) < 1e-8, qPrintable(QString::number(reached)));
}

void TstCPrivodRec::lineLengths()
{
    BlockRig rig;
    LineBlock block;
    block.nstep = 10;
    block.entryMask = 0x07;
    block.Compile();
    QCOMPARE(int(block.bytes.header.length), 43);
    block.entryMask = 0xff;
    block.Compile();
    QCOMPARE(int(block.bytes.header.length), 98);
    QCOMPARE(int(sizeof(S_clinex_t)), 98);
}

void TstCPrivodRec::arcLengths()
{
    BlockRig rig;
    ArcBlock block;
    block.nstep = 10;
    block.entryMask = 0x03;
    {
        LogCapture log;
        QCOMPARE(block.encodeFurtherAxes(0), 43);
        QVERIFY(log.contains("Linear Mask==0!!!"));
    }
    QCOMPARE(block.encodeFurtherAxes(0xfc), 109);
    QCOMPARE(block.entryMask, quint16(0x03));
    QCOMPARE(int(sizeof(S_cavintx_t)), 109);
}

void TstCPrivodRec::moreAxesThanRoom()
{
    // Eight axes offered to a block with room for six: the records stop at the room, nothing
    // is written past it.
    BlockRig rig;
    struct {
        linear_t records[6];
        quint8 after[22];
    } room;
    std::memset(&room, 0xaa, sizeof room);
    LineBlock block;
    block.nstep = 1;
    block.entryMask = 0xff;
    for (PLpoint_t &p : block.endPoint.point)
        p.position = 1.0 / 32.0;
    LogCapture log;
    QCOMPARE(block.FillLinear(6, room.records), 0);
    QVERIFY(log.contains("no room for axis 6"));
    QVERIFY(log.contains("no room for axis 7"));
    QCOMPARE(rawBytes(room.after, 22), QByteArray(22, '\xaa'));
    // 1/32 unit is 32 steps, all of it in the one step: P = 32 x 2^32 = 0x20_0000_0000.
    QCOMPARE(rawBytes(room.records[5].adelta, 5), QByteArray("\x20\x00\x00\x00\x00", 5));
}

void TstCPrivodRec::powerDataFitsTheLink()
{
    // 8 + 2 x 116 = 240, the largest block a link frame carries; 118 pairs would be 244.
    QCOMPARE(S_pwmdata_t::MaxPairs, 116);
    QCOMPARE(S_pwmdata_t::length(S_pwmdata_t::MaxPairs), 240);
    QCOMPARE(int(sizeof(S_pwmdata_t)), 240);
    QVERIFY(S_pwmdata_t::length(118) > S_cadrheader_t::MaxLength);
    S_pwmdata_t block{};
    block.header.type = CadrPowerData;
    block.header.length = quint8(S_pwmdata_t::length(116));
    block.count = 116;
    block.pair[115] = {0x7f, 0x05};
    const quint8 *bytes = reinterpret_cast<const quint8 *>(&block);
    QCOMPARE(int(bytes[1]), 240);
    QCOMPARE(int(bytes[7]), 116);
    QCOMPARE(int(bytes[238]), 0x7f);
    QCOMPARE(int(bytes[239]), 0x05);
}

void TstCPrivodRec::layoutsFitTheLink()
{
    QCOMPARE(int(sizeof(S_cadrheader_t)), 7);
    QCOMPARE(int(sizeof(S_cg0_t)), 18 + 4 * 8);
    QCOMPARE(int(sizeof(S_cavinty_t)), 50 + 11 * 6);
    QCOMPARE(int(sizeof(S_tech_t)), 29);
    QCOMPARE(int(sizeof(S_tech_param_t)), 14 + 64);
    for (int size : {int(sizeof(S_clinex_t)), int(sizeof(S_cavintx_t)), int(sizeof(S_cavinty_t)),
                     int(sizeof(S_cg0_t)), int(sizeof(S_tech_t)), int(sizeof(S_tech_param_t)) + 4,
                     int(sizeof(S_pwmdata_t))})
        QVERIFY(size <= S_cadrheader_t::MaxLength);
}

void TstCPrivodRec::speedLimits_data()
{
    QTest::addColumn<bool>("highSpeed");
    QTest::addColumn<double>("startSpeed");
    QTest::addColumn<double>("steps");
    QTest::addColumn<int>("nstep");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("line");

    // 300 units/s = 300 steps per step. Stopping in 10 steps: P = -30 x 2^32, so
    // d = 10 x 300 - 30 x 55 = 1350 steps and the end velocity is 300 - 10 x 30 = 0: only the
    // start is beyond the normal mode's 250.
    QTest::newRow("start 300, normal")
        << false << 300.0 << 1350.0 << 10 << 2 << "CriticalCompilerStop=2 (LINEAR); bdelta1= 300";
    QTest::newRow("start 300, high speed") << true << 300.0 << 1350.0 << 10 << 0 << QString();
    // From rest to 300 steps per step in 4 steps: P = 75 x 2^32, d = 75 x 4 x 5 / 2 = 750.
    QTest::newRow("end 300, normal")
        << false << 0.0 << 750.0 << 4 << 3 << "CriticalCompilerStop=3; (LINEAR) bdelta2= 300";
    QTest::newRow("end 300, high speed") << true << 0.0 << 750.0 << 4 << 0 << QString();
    // To 250 in 4 steps: P = 62.5 x 2^32, d = 625; 250 is still within the normal mode.
    QTest::newRow("end 250, normal") << false << 0.0 << 625.0 << 4 << 0 << QString();
    // 4091 is beyond the high-speed mode's 4090. Stopping in 64 steps (T = 2080):
    // P = -4091 / 64 x 2^32, d = 64 x 4091 - 4091 / 64 x 2080 = 128866.5.
    QTest::newRow("start 4091, high speed") << true << 4091.0 << 128866.5 << 64 << 2
                                            << "CriticalCompilerStop=2 (LINEAR); bdelta1= 4091";
}

void TstCPrivodRec::speedLimits()
{
    QFETCH(bool, highSpeed);
    QFETCH(double, startSpeed);
    QFETCH(double, steps);
    QFETCH(int, nstep);
    QFETCH(int, stop);
    QFETCH(QString, line);

    BlockRig rig;
    CPrivodRec::setStepMode(highSpeed);
    LineBlock block;
    setLine(block, steps, nstep, startSpeed);
    LogCapture log;
    block.Compile();
    QCOMPARE(criticalCompilerStop(), stop);
    if (!line.isEmpty())
        QVERIFY2(log.contains(line), qPrintable(log.lines().join('\n')));
    // The values are written all the same.
    QCOMPARE(block.bytes.axis[0].velocity(), qint64(startSpeed * BlockRig::TwoPow32));
}

void TstCPrivodRec::incrementBeyondItsField()
{
    // From rest to 200 steps per step in one step: P = 200 x 2^32, more than the 40-bit field
    // holds (under 2^39, 128 steps per step per step). Within the normal mode's 250, so only
    // the log tells.
    BlockRig rig;
    LineBlock block;
    setLine(block, 200.0, 1);
    LogCapture log;
    block.Compile();
    QCOMPARE(criticalCompilerStop(), 0);
    QVERIFY(log.contains("velocity increment 200 steps per step beyond the record"));
    setLine(block, 127.0, 1);
    LogCapture quiet;
    block.Compile();
    QVERIFY(!quiet.contains("beyond the record"));
}

void TstCPrivodRec::stepModes()
{
    CPrivodRec::setStepMode(true);
    QCOMPARE(CPrivodRec::MaxADelta.load(), 250u);
    QCOMPARE(CPrivodRec::MaxBDelta.load(), 4090u);
    CPrivodRec::setStepMode(false);
    QCOMPARE(CPrivodRec::MaxADelta.load(), 16u);
    QCOMPARE(CPrivodRec::MaxBDelta.load(), 250u);
}

void TstCPrivodRec::cadrNumber()
{
    LineBlock line;
    line.Compile();
    line.SetCadrNumber(0x01020304);
    QCOMPARE(line.blockNumber, 0x01020304);
    const quint8 *bytes = reinterpret_cast<const quint8 *>(&line.bytes);
    QCOMPARE(rawBytes(bytes + 3, 4), QByteArray("\x04\x03\x02\x01", 4));

    ArcBlock arc;
    arc.bytes.header.length = 42;
    arc.bytes.header.number = 7;
    {
        LogCapture log;
        arc.SetCadrNumber(9);
        QVERIFY(log.contains("invalid avint size 42 num= 7 9"));
    }
    QCOMPARE(arc.bytes.header.number, 9);
    arc.bytes.header.length = 43;
    {
        LogCapture log;
        arc.SetCadrNumber(10);
        QVERIFY(!log.contains("invalid avint size"));
    }

    CPrivodRec bare;
    LogCapture log;
    bare.SetCadrNumber(5);
    QCOMPARE(bare.blockNumber, 5);
}

void TstCPrivodRec::mergeBlocks()
{
    BlockRig rig;
    LineBlock::destroyed = 0;
    LineBlock first;
    first.moveTime = 0.01;
    first.startPoint.point[0].position = 1.0;
    first.endPoint.point[0].position = 2.0;
    LineBlock *next = new LineBlock;
    next->moveTime = 0.02;
    next->endPoint.point[0].position = 3.0;
    first.AddToTail(next);
    QCOMPARE(LineBlock::destroyed, 1);
    QCOMPARE(first.endPoint.point[0].position, 3.0);
    QCOMPARE(first.startPoint.point[0].position, 1.0);
    // 0.03 s at 1024 steps per second: 30.72, integer part 30, plus 1.
    QCOMPARE(first.moveTime, 0.03);
    QCOMPARE(first.nstep, 31);

    LineBlock *previous = new LineBlock;
    previous->moveTime = 0.5;
    previous->startPoint.point[0].position = -4.0;
    first.AddToHead(previous);
    QCOMPARE(LineBlock::destroyed, 2);
    QCOMPARE(first.startPoint.point[0].position, -4.0);
    QCOMPARE(first.endPoint.point[0].position, 3.0);
    // 0.53 s: 542.72 steps, 543 with the one added.
    QCOMPARE(first.nstep, 543);

    // Merging a block with itself or with nothing would delete a live block or nothing.
    LogCapture log;
    first.AddToTail(&first);
    first.AddToHead(nullptr);
    QCOMPARE(LineBlock::destroyed, 2);
    QCOMPARE(first.nstep, 543);
}

void TstCPrivodRec::fromNode()
{
    const int before = KSnapshot::liveCount();
    cmdNodeComplex_t node{};
    node.header.numNC = 12;
    node.header.srcLine = 34;
    node.header.nodeNumber = 56;
    node.header.nodeCode = NodeRapid;
    node.header.nodeFlags = RapidMachineCoords | 53;
    node.header.moveTime = 0.25;
    node.header.entryMask = 0x05;
    {
        KSnapshotRef<KPrgState> state(new KPrgState);
        node.header.prgState = state;
        LineBlock *block = new LineBlock(&node);
        QCOMPARE(block->numNC, 12);
        QCOMPARE(block->srcLine, 34);
        QCOMPARE(block->nodeNumber, 56);
        QCOMPARE(block->nodeCode, quint16(NodeRapid));
        QCOMPARE(block->entryMask, quint16(0x05));
        QCOMPARE(block->moveTime, 0.25);
        QVERIFY(block->machineCoords);
        QVERIFY(!block->endAbsolute);
        QCOMPARE(block->nstep, 0);
        QCOMPARE(block->prgState.get(), state.get());
        // The block keeps the state after every other holder has gone.
        state = nullptr;
        QCOMPARE(KSnapshot::liveCount(), before + 1);
        delete block;
    }
    QCOMPARE(KSnapshot::liveCount(), before);

    node.header.nodeFlags = 0;
    node.header.prgState = nullptr;
    LineBlock plain(&node);
    QVERIFY(!plain.machineCoords);
}

void TstCPrivodRec::baseVirtualsOnlyLog()
{
    CPrivodRec block;
    block.nstep = 7;
    LogCapture log;
    CFC actual;
    QCOMPARE(block.Compile(), 0);
    QCOMPARE(block.TryCompile(actual, true), 0);
    block.Debug();
    QCOMPARE(block.GetBuffer(), static_cast<unsigned char *>(nullptr));
    QCOMPARE(block.clone(), static_cast<CPrivodRec *>(nullptr));
    QVERIFY(log.contains("Pure virtual Compile!"));
    QVERIFY(log.contains("Pure virtual try Compile!"));
    QVERIFY(log.contains("Pure virtual Debug!"));
    CFC start;
    start.point[0].position = 1.0;
    block.axisSteps[2] = 5.0;
    block.initPrivodRec(&start, nullptr, &start);
    QCOMPARE(block.nstep, 0);
    QCOMPARE(block.axisSteps[2], 0.0);
    QCOMPARE(block.startPoint.point[0].position, 1.0);
    QCOMPARE(block.endPoint.point[0].position, 1.0);
}

void TstCPrivodRec::stepCount()
{
    BlockRig rig;
    QCOMPARE(CPrivodRec::stepCount(0.0), 1);
    // 1 s is 1024 steps, plus 1.
    QCOMPARE(CPrivodRec::stepCount(1.0), 1025);
    QCOMPARE(CPrivodRec::stepCount(1e30), INT_MAX);
    QCOMPARE(CPrivodRec::stepCount(std::nan("")), 1);
    WorkMode.stepPeriod = 0.0;
    LogCapture log;
    QCOMPARE(CPrivodRec::stepCount(1.0), 1);
    QVERIFY(log.contains("is not set"));
}

ZEL_TEST(TstCPrivodRec)
#include "tst_cprivodrec.moc"
