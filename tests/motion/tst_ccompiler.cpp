// The compiler thread fed through ToCompiler: programs opened and closed by their records, the
// start of streaming, the tracked position of rapids and G technology, the model check, the
// power blocks of raster lines, lead times of technology blocks, and the end of a program that
// raised a critical compiler stop.
#include "compilerthreadrig.h"

#include <motion/cmdnodegtech_t.h>
#include <motion/cmdnodetech_t.h>
#include <motion/s_cg0_t.h>
#include <motion/s_clinex_t.h>
#include <motion/s_pwmdata_t.h>
#include <motion/s_tech_t.h>
#include <nc/kprgstate.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// `count` lines of `steps` steps each, one after the other along X from 0.
static void pushLines(CompilerThreadRig &rig, int count, int steps, int from = 0)
{
    for (int i = from; i < from + count; ++i)
        rig.push(lineNode(i * steps / 1024.0, steps));
}

static cmd2core_t *recordOf(quint16 code, quint16 type, qint32 length)
{
    cmd2core_t *record = cmd2core_t::create(code);
    record->type = type;
    record->length = length;
    return record;
}

// G10 L70 P0 X0: the program's X is 0 here, and the board's machine X is 0.
static cmdNodeGTech_t positionUpdateNode()
{
    cmdNodeGTech_t node{};
    node.header.nodeCode = NodeGTech;
    node.header.nodeFlags = 0x301; // X, L and P
    node.techCode = 10;
    node.setG10Value(0, 0);
    node.setG10Value(8, 70);
    node.setG10Value(9, 0);
    return node;
}

class TstCCompiler : public QObject
{
    Q_OBJECT

private slots:
    void shortProgramStartsAtEnd();
    void eleventhBlockStarts();
    void relativeRapid();
    void machineCoordsRapid();
    void positionUpdate();
    void machineCoordsTechnologyDropped();
    void waitBlock();
    void nodeWithoutProgram();
    void secondStartIgnored();
    void deviationCheck_data();
    void deviationCheck();
    void abortWhateverFields();
    void rasterPowerBlocks();
    void rasterLineWithoutPairs();
    void criticalStopEndsProgram();
    void leadTime();
    void invalidNodeCode();
    void unknownRecord();
    void quit();
    void withoutDevice();
};

void TstCCompiler::shortProgramStartsAtEnd()
{
    CompilerThreadRig rig;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    pushLines(rig, 5, 100);
    QVERIFY(rig.settle());
    QCOMPARE(ProgramList.count(), 5);
    QCOMPARE(ProgramList.bufferedSteps(), 500);
    QVERIFY(ProgramList.compiling);
    QCOMPARE(rig.device.goProgramCalls(), 0);
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.goProgramCalls(), 1);
    QVERIFY(rig.compiler.programEnded());
    QVERIFY(!ProgramList.compiling);
    QCOMPARE(rig.compiler.trackedPosition().point[0].position, 500 / 1024.0);
}

void TstCCompiler::eleventhBlockStarts()
{
    CompilerThreadRig rig;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    pushLines(rig, 10, 100);
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.goProgramCalls(), 0);
    pushLines(rig, 1, 100, 10);
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.goProgramCalls(), 1);
    pushLines(rig, 3, 100, 11);
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    QCOMPARE(rig.device.goProgramCalls(), 1);
    QCOMPARE(ProgramList.count(), 14);

    // The next program starts afresh: a list of its own, one start of its own.
    rig.push(C_program_start);
    pushLines(rig, 2, 100);
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    QCOMPARE(ProgramList.numbers(), (QList<int>{1, 2}));
    QCOMPARE(rig.device.goProgramCalls(), 2);
}

void TstCCompiler::relativeRapid()
{
    CompilerThreadRig rig;
    rig.core.variables[5021] = 5.0; // machine X
    QVERIFY(rig.start());
    rig.push(C_program_start);
    cmdNodeComplex_t rapid = motionNode(NodeRapid, 0, 0.0, 0);
    rapid.setEntry(0, PLpointSingle_t{10.0, 100.0, 100.0, 1000.0});
    rig.push(rapid);
    QVERIFY(rig.settle());
    QCOMPARE(rig.compiler.trackedPosition().point[0].position, 15.0);
    // The block carries the displacement: 10 units of 1024 steps.
    QCOMPARE(blockType(1), int(CadrRapid));
    const S_cg0_t bytes = blockBytes<S_cg0_t>(1);
    QCOMPARE(int(bytes.mask), 1);
    QCOMPARE(bytes.target[0], 10240);
    QCOMPARE(int(bytes.word & S_cg0_t::Absolute), 0);
}

void TstCCompiler::machineCoordsRapid()
{
    CompilerThreadRig rig;
    rig.core.toolX[3] = 5.0;
    rig.core.variables[5220] = 1;
    rig.core.variables[5221] = 20.0; // X offset of G54
    rig.core.variables[5400] = 3;
    KSnapshotRef<KPrgState> state(new KPrgState);
    state->coordSystem = 1;
    state->workOffset[0].x = 20.0;
    state->toolNumber = 3;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    cmdNodeComplex_t rapid = motionNode(NodeRapid, 0, 0.0, RapidMachineCoords | RapidAbsolute);
    rapid.header.prgState = state.get();
    rapid.setEntry(0, PLpointSingle_t{100.0, 100.0, 100.0, 1000.0});
    rig.push(rapid);
    QVERIFY(rig.settle());
    // Machine 100 is program 100 - 20 - 5.
    QCOMPARE(rig.compiler.trackedPosition().point[0].position, 75.0);
    QCOMPARE(blockBytes<S_cg0_t>(1).target[0], 102400);
}

void TstCCompiler::positionUpdate()
{
    CompilerThreadRig rig;
    rig.core.variables[5021] = 5.0;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    QVERIFY(rig.settle());
    QCOMPARE(rig.compiler.trackedPosition().point[0].position, 5.0);
    const cmdNodeGTech_t node = positionUpdateNode();
    LogCapture log;
    rig.pushRaw(&node, sizeof node);
    QVERIFY(rig.settle());
    QCOMPARE(rig.compiler.trackedPosition().point[0].position, 0.0);
    QCOMPARE(ProgramList.numbers(), QList<int>{1});
    QCOMPARE(blockType(1), int(CadrGTech));
    QCOMPARE(ProgramList.bufferedSteps(), 0);
    // The model moved its X to 0 as well.
    QVERIFY(!log.contains(">>END::DISPLACEMENT-ERROR-SIMULATOR-DIFF//"));
}

void TstCCompiler::machineCoordsTechnologyDropped()
{
    CompilerThreadRig rig;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    cmdNodeGTech_t node{};
    node.header.nodeCode = NodeGTech;
    node.techCode = 53;
    rig.pushRaw(&node, sizeof node);
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    QVERIFY(ProgramList.isEmpty());
    QCOMPARE(rig.device.goProgramCalls(), 0);
}

void TstCCompiler::waitBlock()
{
    CompilerThreadRig rig;
    rig.core.variables[5021] = 2.0;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    rig.push(motionNode(NodeWait63, 0, 0.0, 7));
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    // The header alone goes out; the model and the position stay.
    QCOMPARE(ProgramList.numbers(), QList<int>{1});
    QCOMPARE(blockType(1), int(CadrWait));
    QCOMPARE(int(blockBytes<S_cadrheader_t>(1).length), 7);
    QCOMPARE(ProgramList.bufferedSteps(), 0);
    QCOMPARE(rig.compiler.trackedPosition().point[0].position, 2.0);
    QCOMPARE(rig.device.goProgramCalls(), 1);
}

void TstCCompiler::nodeWithoutProgram()
{
    CompilerThreadRig rig;
    QVERIFY(rig.start());
    LogCapture log;
    pushLines(rig, 1, 100);
    QVERIFY(rig.settle());
    QVERIFY(ProgramList.isEmpty());
    // Once a program has ended, too.
    rig.push(C_program_start);
    rig.push(C_program_end);
    pushLines(rig, 1, 100);
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    QVERIFY(ProgramList.isEmpty());
    QCOMPARE(rig.compiler.nodeCount(), 0);
    QCOMPARE(log.lines(), QStringList());
    QCOMPARE(rig.device.goProgramCalls(), 0);
}

void TstCCompiler::secondStartIgnored()
{
    CompilerThreadRig rig;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    pushLines(rig, 1, 100);
    LogCapture log;
    rig.push(C_program_start);
    pushLines(rig, 1, 100, 1);
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    QCOMPARE(log.count("Already process program. ignore  C_program_start"), 1);
    // The program went on: both lines, numbered on.
    QCOMPARE(ProgramList.numbers(), (QList<int>{1, 2}));
    QCOMPARE(rig.compiler.nodeCount(), 2);
    QCOMPARE(rig.device.goProgramCalls(), 1);
}

void TstCCompiler::deviationCheck_data()
{
    QTest::addColumn<int>("axesConfig");
    QTest::addColumn<bool>("logged");
    // 0.05 against 0.03 for the plain machines, against 0.1 for the others.
    QTest::newRow("configuration 0") << 0 << true;
    QTest::newRow("configuration 9") << 9 << true;
    QTest::newRow("configuration 1") << 1 << false;
    QTest::newRow("configuration 4") << 4 << false;
}

void TstCCompiler::deviationCheck()
{
    QFETCH(int, axesConfig);
    QFETCH(bool, logged);
    CompilerThreadRig rig;
    WorkMode.stepsPerUnit[0] = 1000.0;
    rig.core.axesConfig = axesConfig;
    rig.core.variables[5220] = 1;
    rig.core.variables[5221] = 0.05; // G54 X offset: machine 0 is program -0.05
    QVERIFY(rig.start());
    rig.push(C_program_start);
    // G10 L70 sets the program's X to 0 and the model's machine X to 0, which is program
    // -0.05: the next line is compiled from its planned start, 0.05 away from the model, and
    // the model ends 0.05 short of the line's end.
    const cmdNodeGTech_t node = positionUpdateNode();
    rig.pushRaw(&node, sizeof node);
    QVERIFY(rig.settle());
    LogCapture log;
    rig.push(lineNode(0.0, 100));
    QVERIFY(rig.settle());
    QCOMPARE(log.contains(">>END::DISPLACEMENT-ERROR-SIMULATOR-DIFF//"), logged);
    // The block goes out all the same.
    QCOMPARE(ProgramList.count(), 2);
    QCOMPARE(blockType(2), int(CadrLine));
}

void TstCCompiler::abortWhateverFields()
{
    CompilerThreadRig rig;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    pushLines(rig, 2, 100);
    rig.push(recordOf(C_abort, 0xbeef, 77));
    QVERIFY(rig.settle());
    QVERIFY(!ProgramList.compiling);
    // Closed: later nodes and the end record do nothing.
    pushLines(rig, 1, 100, 2);
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    QCOMPARE(ProgramList.count(), 2);
    QCOMPARE(rig.device.goProgramCalls(), 0);
}

void TstCCompiler::rasterPowerBlocks()
{
    CompilerThreadRig rig;
    QVector<quint8> row;
    for (int i = 0; i < 300; ++i)
        row.append(quint8(i % 2 ? 200 : 10));
    FakeImageToLaser image(row); // 3000 steps over 300 pixels: 300 pairs of 10 steps
    ImageToLaser = &image;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    cmdNodeComplex_t raster = lineNode(0.0, 3000, NodeRasterLine);
    raster.header.nodeFlags = 4; // image row
    rig.push(raster);
    QVERIFY(rig.settle());
    QCOMPARE(image.lastRow, 4);
    QCOMPARE(ProgramList.numbers(), (QList<int>{1, 2, 3, 4, 5, 6}));
    const int pairs[3] = {116, 116, 68};
    for (int i = 0; i < 3; ++i) {
        const int power = 1 + 2 * i;
        QCOMPARE(blockType(power), int(CadrPowerData));
        const S_pwmdata_t data = blockBytes<S_pwmdata_t>(power);
        QCOMPARE(int(data.count), pairs[i]);
        QCOMPARE(int(data.header.length), 8 + 2 * pairs[i]);
        QCOMPARE(int(data.pair[0].duration), 10);
        // Each packet is followed by the line running as long as its pairs last.
        QCOMPARE(blockType(power + 1), int(CadrRasterLine));
        QCOMPARE(int(blockBytes<S_clinex_t>(power + 1).nstep), 10 * pairs[i]);
    }
    // The pairs go out in order: the second packet starts with pair 116, power 10.
    QCOMPARE(int(blockBytes<S_pwmdata_t>(3).pair[0].power), 10);
    QCOMPARE(int(blockBytes<S_pwmdata_t>(3).pair[1].power), 200);
    QVERIFY(image.dataLines().isEmpty());
}

void TstCCompiler::rasterLineWithoutPairs()
{
    CompilerThreadRig rig;
    FakeImageToLaser image({});
    ImageToLaser = &image;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    rig.push(lineNode(0.0, 3000, NodeRasterLine));
    pushLines(rig, 1, 100, 30);
    QVERIFY(rig.settle());
    // The line still moves the machine the way the model went.
    QCOMPARE(ProgramList.numbers(), (QList<int>{1, 2}));
    QCOMPARE(blockType(1), int(CadrRasterLine));
    QCOMPARE(int(blockBytes<S_clinex_t>(1).nstep), 3000);
    QCOMPARE(ProgramList.bufferedSteps(), 3100);
}

void TstCCompiler::criticalStopEndsProgram()
{
    CompilerThreadRig rig;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    pushLines(rig, 1, 100);
    // More steps than the block's 16-bit count holds: critical stop 5.
    rig.push(lineNode(100 / 1024.0, 70001));
    rig.push(lineNode(70101 / 1024.0, 100));
    QVERIFY(rig.settle());
    QCOMPARE(criticalCompilerStop(), int(StopTooManySteps));
    QCOMPARE(ProgramList.numbers(), QList<int>{1});
    QVERIFY(rig.compiler.stopLatched());
    // The core object takes the code; the rest of the program still stays out.
    QCOMPARE(takeCriticalCompilerStop(), int(StopTooManySteps));
    rig.push(lineNode(70201 / 1024.0, 100));
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    QCOMPARE(ProgramList.numbers(), QList<int>{1});
    QCOMPARE(rig.device.goProgramCalls(), 0);
    QVERIFY(!ProgramList.compiling);

    // The next program compiles again.
    rig.push(C_program_start);
    pushLines(rig, 2, 100);
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    QCOMPARE(ProgramList.numbers(), (QList<int>{1, 2}));
    QCOMPARE(rig.device.goProgramCalls(), 1);
    QVERIFY(!rig.compiler.stopLatched());
}

void TstCCompiler::leadTime()
{
    CompilerThreadRig rig;
    rig.core.cuttingOff = {2008};
    rig.core.cuttingOffTimes[2008] = 0.05; // 51.2 steps of 2^-10 s: 51
    QVERIFY(rig.start());
    rig.push(C_program_start);
    rig.push(lineNode(0.0, 1000));
    cmdNodeTech_t tech{};
    tech.header.nodeCode = NodeTech;
    tech.techCode = 2008;
    tech.setText("M8");
    rig.pushRaw(&tech, sizeof tech);
    QVERIFY(rig.settle());
    QCOMPARE(ProgramList.holdBack.load(), 51u);
    QCOMPARE(ProgramList.numbers(), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(int(blockBytes<S_clinex_t>(1).nstep), 949);
    QCOMPARE(blockType(2), int(CadrFlyTech));
    QCOMPARE(int(blockBytes<S_tech_t>(2).techCode), 2008);
    QCOMPARE(int(blockBytes<S_clinex_t>(3).nstep), 51);
    QCOMPARE(blockType(4), int(CadrTech));
    // A code without a lead time stays where it is.
    tech.techCode = 2009;
    rig.pushRaw(&tech, sizeof tech);
    rig.push(C_program_end);
    QVERIFY(rig.settle());
    QCOMPARE(ProgramList.count(), 5);
    QCOMPARE(blockType(5), int(CadrTech));

    // The next program has no lead of its own yet.
    rig.push(C_program_start);
    QVERIFY(rig.settle());
    QCOMPARE(ProgramList.holdBack.load(), 0u);
}

void TstCCompiler::invalidNodeCode()
{
    CompilerThreadRig rig;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    cmdNodeComplex_t node = motionNode(77, 0, 0.0);
    node.setEntry(0, PLpointSingle_t{3.0, 0.0, 0.0, 0.0});
    LogCapture log;
    rig.push(node);
    QVERIFY(rig.settle());
    QVERIFY(log.contains("NewLine 1 with Invalid Code 77"));
    QVERIFY(ProgramList.isEmpty());
    QCOMPARE(rig.compiler.trackedPosition().point[0].position, 3.0);
}

void TstCCompiler::unknownRecord()
{
    CompilerThreadRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.settle());
    const int live = cmd2core_t::liveCount();
    LogCapture log;
    rig.push(cmd2core_t::create(RecordCompiler, 99, 4));
    rig.push(C_core_state);
    QVERIFY(rig.settle());
    QVERIFY(log.contains("Compiler: unknown 99"));
    QVERIFY(log.contains("Compiler: unknown 2"));
    QCOMPARE(cmd2core_t::liveCount(), live);
}

void TstCCompiler::quit()
{
    CompilerThreadRig rig;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    QVERIFY(rig.settle());
    QVERIFY(CompilerPrivodCore);
    rig.push(cmd2core_t::create(C_stop));
    QVERIFY(rig.compiler.wait(CompilerThreadRig::WatchdogMs));
    QVERIFY(!CompilerPrivodCore);
    QVERIFY(!rig.compiler.isReady());
    // The streaming side holds nothing back for a compiler that is gone.
    QVERIFY(!ProgramList.compiling);
}

void TstCCompiler::withoutDevice()
{
    LogCapture log;
    CCompiler compiler(nullptr);
    compiler.start();
    QVERIFY(compiler.wait(CompilerThreadRig::WatchdogMs));
    QVERIFY(log.contains("WorkPrivod not set! CompilerThread stopped"));
    QVERIFY(!CompilerPrivodCore);
}

ZEL_TEST(TstCCompiler)
#include "tst_ccompiler.moc"
