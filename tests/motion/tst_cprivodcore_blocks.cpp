// The interpolator model running blocks: lines, arcs, rapids, G technology, the two-axis line,
// bevel and spline.
#include "blockrig.h"

#include <motion/cprivodcore.h>
#include <motion/s_bevel_t.h>
#include <motion/s_cavintx_t.h>
#include <motion/s_cavinty_t.h>
#include <motion/s_cg0_t.h>
#include <motion/s_cline_t.h>
#include <motion/s_clinex_t.h>
#include <motion/s_cspline_t.h>
#include <motion/s_tech_param_t.h>
#include <nc/kprgstate.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <initializer_list>

static const qint64 OneBlockStep = qint64(1) << 32; // one step in 32.32

static S_tech_param_t gtech(int code, quint32 mask, std::initializer_list<qint32> values)
{
    S_tech_param_t block{};
    block.header.type = CadrGTech;
    block.mask = mask;
    block.techCode = quint16(code);
    int at = 0;
    for (qint32 v : values) {
        std::memcpy(block.data + at, &v, 4);
        at += 4;
    }
    block.dataLength = quint8(at);
    block.header.length = quint8(S_tech_param_t::length(at));
    return block;
}

static S_cg0_t rapid(quint16 word, quint8 mask, std::initializer_list<qint32> targets)
{
    S_cg0_t block{};
    block.header.type = CadrRapid;
    block.word = word;
    block.mask = mask;
    int k = 0;
    for (qint32 t : targets)
        block.target[k++] = t;
    block.header.length = quint8(S_cg0_t::length(k));
    return block;
}

// A quarter circle of radius 1000 about the origin, counter-clockwise from angle 0 in 256 steps:
// 2^24 angle units / 256 = 65536 units per step, with 16 fraction bits the 40-bit value 2^32
// (upper 32 bits 2^24, low byte 0).
static S_cavintx_t quarterArc()
{
    S_cavintx_t block{};
    block.header.type = CadrArc;
    block.nstep = 256;
    block.radiusA = 1000;
    block.radiusB = 1000;
    block.angle = 0;
    block.angleVelocityHigh = 1 << 24;
    block.angleVelocityLow = 0;
    block.header.length = quint8(S_cavintx_t::length(0));
    return block;
}

class TstCPrivodCoreBlocks : public QObject
{
    Q_OBJECT

private slots:
    void relativeRapid();
    void absoluteRapid();
    void machineRapid();
    void homeRapids();
    void storedPoints();
    void invalidRapid();
    void g10L70SetsTheOffset_data();
    void g10L70SetsTheOffset();
    void g10L70SetsPositions();
    void g10L2SetsTheOffset_data();
    void g10L2SetsTheOffset();
    void g10ToolChange();
    void coordinateSetCodes_data();
    void coordinateSetCodes();
    void planes();
    void endAndUnknownCodes();
    void lineStopsTheOtherAxes();
    void updateLine();
    void quarterCircle();
    void helix();
    void arcMaskBeyondItsRecords();
    void updateArc();
    void wideArc();
    void twoAxisLineAndBevel();
    void splineShapes_data();
    void splineShapes();
    void splineDebugOutput();
};

void TstCPrivodCoreBlocks::relativeRapid()
{
    CPrivodCore model;
    // Half a step on X: X = 100.5.
    model.SetCoordByIndex(0, 100);
    S_clinex_t line{};
    line.mask = 0x01;
    line.nstep = 1;
    line.axis[0].setVelocity(OneBlockStep / 2);
    model.LineXInit(&line);
    model.LineXNStep(1);
    QCOMPARE(model.axis(0).position, 100 * OneBlockStep + OneBlockStep / 2);
    // +5 from the whole steps: (5 + 100) x 2^32, the fraction dropped.
    const S_cg0_t block = rapid(0, 0x01, {5});
    model.CmdG0(&block);
    QCOMPARE(model.axis(0).position, 105 * OneBlockStep);
    QVERIFY(!model.machineCoordinates());
}

void TstCPrivodCoreBlocks::absoluteRapid()
{
    ModelRig rig;
    FakeCoreBase &core = rig.core;
    core.variables[5221] = 2.0; // X of G54: 2000 steps
    core.variables[5220] = 1;
    core.variables[5400] = 1;
    core.toolX[1] = 0.01; // 10 steps
    CPrivodCore model;
    model.SetAllSystem();
    const S_cg0_t block = rapid(S_cg0_t::Absolute, 0x01, {500});
    model.CmdG0(&block);
    // 2000 + 500 + 10.
    QCOMPARE(model.axis(0).position, 2510 * OneBlockStep);
    CFC point;
    model.LoadCFCPoint(&point);
    QCOMPARE(point.point[0].position, 0.5);
}

void TstCPrivodCoreBlocks::machineRapid()
{
    CPrivodCore model;
    model.SetCoordByIndex(1, 50);
    const S_cg0_t block = rapid(S_cg0_t::MachineCoords | 53, 0x05, {300, -7});
    model.CmdG0(&block);
    QCOMPARE(model.axis(0).position, 300 * OneBlockStep);
    QCOMPARE(model.axis(1).position, 50 * OneBlockStep);
    QCOMPARE(model.axis(2).position, -7 * OneBlockStep);
    QVERIFY(model.machineCoordinates());
    const S_cg0_t back = rapid(S_cg0_t::Absolute | 389, 0x01, {1});
    model.CmdG0(&back);
    QVERIFY(!model.machineCoordinates());
    QCOMPARE(model.axis(0).position, 1 * OneBlockStep);
}

void TstCPrivodCoreBlocks::homeRapids()
{
    ModelRig rig;
    FakeCoreBase &core = rig.core;
    core.variables[5161] = 1.5;   // G28 X: 1500 steps
    core.variables[5162] = -0.25; // G28 Y: -250 steps
    core.variables[5183] = 0.75;  // G30 Z: 750 steps
    CPrivodCore model;
    // The targets are not read for G28 and G30.
    const S_cg0_t g28 = rapid(28, 0x03, {999, 999});
    model.CmdG0(&g28);
    QCOMPARE(model.axis(0).position, 1500 * OneBlockStep);
    QCOMPARE(model.axis(1).position, -250 * OneBlockStep);
    const S_cg0_t g30 = rapid(S_cg0_t::Absolute | 30, 0x04, {999});
    model.CmdG0(&g30);
    QCOMPARE(model.axis(2).position, 750 * OneBlockStep);
    QCOMPARE(model.axis(0).position, 1500 * OneBlockStep);
}

void TstCPrivodCoreBlocks::storedPoints()
{
    CPrivodCore model;
    model.SetCoordByIndex(0, 42);
    model.SetCoordByIndex(1, -3);
    for (int code : {281, 282, 283, 284, 301}) {
        const S_tech_param_t store = gtech(code, 0x03, {});
        QCOMPARE(model.CmdGTech(&store, nullptr), 0);
        model.SetCoordByIndex(0, model.axis(0).integerPosition() + 1);
    }
    // Points 1 to 5 hold X 42 to 46 and Y -3.
    for (int p = 0; p < CTMSCoordinate::StoredPoints; ++p) {
        QCOMPARE(model.axis(0).storedPoint[p], (42 + p) * OneBlockStep);
        QCOMPARE(model.axis(1).storedPoint[p], -3 * OneBlockStep);
    }
    QCOMPARE(model.axis(2).storedPoint[0], qint64(0));
    // 285, 286 and 287 go back to points 2, 3 and 4.
    const int expected[3] = {43, 44, 45};
    for (int k = 0; k < 3; ++k) {
        model.SetCoordByIndex(0, 0);
        const S_cg0_t back = rapid(quint16(285 + k), 0x01, {});
        model.CmdG0(&back);
        QCOMPARE(model.axis(0).position, expected[k] * OneBlockStep);
    }
}

void TstCPrivodCoreBlocks::invalidRapid()
{
    CPrivodCore model;
    model.SetCoordByIndex(0, 11);
    model.SetCoordByIndex(1, 12);
    LogCapture log;
    const S_cg0_t block = rapid(S_cg0_t::Absolute | 7, 0x03, {500, 600});
    model.CmdG0(&block);
    QVERIFY2(log.contains("G0 param invalid! param="), qPrintable(log.lines().join('\n')));
    QCOMPARE(model.axis(0).position, 11 * OneBlockStep);
    QCOMPARE(model.axis(1).position, 12 * OneBlockStep);
}

void TstCPrivodCoreBlocks::g10L70SetsTheOffset_data()
{
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("offset");

    // X at 300 steps with a tool offset of 10 steps. P 1, X 0: the current set (1) gets
    // 300 - 0 - 10 = 290.
    QTest::newRow("P1, X 0") << 1 << 1 << 290;
    // P 18 is set 2, X 100: 300 - 100 - 10 = 190.
    QTest::newRow("P18, X 100") << 18 << 2 << 190;
    // P 25 is set 9.
    QTest::newRow("P25, X 100") << 25 << 9 << 190;
    // P 5 would be set -11: nothing.
    QTest::newRow("P5") << 5 << -1 << 0;
}

void TstCPrivodCoreBlocks::g10L70SetsTheOffset()
{
    QFETCH(int, p);
    QFETCH(int, set);
    QFETCH(int, offset);

    ModelRig rig;
    FakeCoreBase &core = rig.core;
    core.toolX[1] = 0.01;
    CPrivodCore model;
    model.LoadToolOffset(1);
    model.SetCoordByIndex(0, 300);
    // Bits 0 (X), 8 (L) and 9 (P): the values X, L, P in bit order.
    const S_tech_param_t block = gtech(10, 0x301, {p == 1 ? 0 : 100, 70, p});
    QCOMPARE(model.CmdGTech(&block, nullptr), 0);
    for (int n = 1; n < CPrivodCore::Systems; ++n)
        QCOMPARE(model.coordSystem(n).Get(0), n == set ? offset : 0);
    QCOMPARE(model.axis(0).position, 300 * OneBlockStep);
}

void TstCPrivodCoreBlocks::g10L70SetsPositions()
{
    CPrivodCore model;
    // L 70 P 0: X := 7, Y := -8 steps.
    const S_tech_param_t block = gtech(10, 0x303, {7, -8, 70, 0});
    model.CmdGTech(&block, nullptr);
    QCOMPARE(model.axis(0).position, 7 * OneBlockStep);
    QCOMPARE(model.axis(1).position, -8 * OneBlockStep);
    // Without the P word there is no P 0: nothing moves.
    const S_tech_param_t noP = gtech(10, 0x101, {99, 70});
    model.CmdGTech(&noP, nullptr);
    QCOMPARE(model.axis(0).position, 7 * OneBlockStep);
    // Data shorter than the mask asks for: the missing values are no values.
    S_tech_param_t shortData = gtech(10, 0x303, {55, 66, 70, 0});
    shortData.dataLength = 8;
    model.CmdGTech(&shortData, nullptr);
    QCOMPARE(model.axis(0).position, 7 * OneBlockStep);
}

void TstCPrivodCoreBlocks::g10L2SetsTheOffset_data()
{
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QVector<qint32>>("data");
    QTest::addColumn<int>("set");
    QTest::addColumn<QVector<int>>("offsets");

    // The offsets page's record: all six axes X to C, L 2, P.
    QTest::newRow("page, G54 X 10 mm") << quint32(0x33F)
                                       << QVector<qint32>{10000, 0, 0, 0, 0, 0, 2, 1} << 1
                                       << QVector<int>{10000, 0, 0, 0, 0, 0};
    QTest::newRow("page, G56 X -250.5 Z -37.5")
        << quint32(0x33F) << QVector<qint32>{-250500, 0, -37500, 0, 0, 0, 2, 3} << 3
        << QVector<int>{-250500, 0, -37500, 0, 0, 0};
    // A program line names only some axes: the others keep 40, 50, 60.
    QTest::newRow("line G10 L2 P1 Z-20") << quint32(0x304) << QVector<qint32>{-20000, 2, 1} << 1
                                         << QVector<int>{40, 50, -20000, 0, 0, 0};
    // A system that does not exist changes none.
    QTest::newRow("P 0") << quint32(0x301) << QVector<qint32>{7000, 2, 0} << -1
                         << QVector<int>{};
    QTest::newRow("P 10") << quint32(0x301) << QVector<qint32>{7000, 2, 10} << -1
                          << QVector<int>{};
}

// G10 L2 writes the offsets of its system as they are given: the machine does not move, and the
// position the model reports in its active system moves by the change.
void TstCPrivodCoreBlocks::g10L2SetsTheOffset()
{
    QFETCH(quint32, mask);
    QFETCH(QVector<qint32>, data);
    QFETCH(int, set);
    QFETCH(QVector<int>, offsets);

    CPrivodCore model;
    const S_tech_param_t before = gtech(10, 0x307, {40, 50, 60, 2, 1});
    model.CmdGTech(&before, nullptr);
    model.SetCoordSystem(1);
    model.SetCoordByIndex(0, 300);
    model.SetCoordByIndex(2, -100);
    S_tech_param_t block = gtech(10, mask, {});
    block.dataLength = quint8(4 * data.size());
    std::memcpy(block.data, data.constData(), size_t(4 * data.size()));
    QCOMPARE(model.CmdGTech(&block, nullptr), 0);
    for (int n = 1; n < CPrivodCore::Systems; ++n) {
        for (int axis = 0; axis < 6; ++axis) {
            const int expected = n == set ? offsets[axis]
                                 : n == 1 ? (axis < 3 ? 40 + 10 * axis : 0)
                                          : 0;
            QCOMPARE(model.coordSystem(n).Get(quint8(axis)), expected);
        }
    }
    QCOMPARE(model.axis(0).position, 300 * OneBlockStep);
    QCOMPARE(model.axis(2).position, -100 * OneBlockStep);
    unsigned reported[CPrivodCore::Axes];
    model.GetAllCoord(reported);
    QCOMPARE(qint32(reported[0]), 300 - model.coordSystem(1).Get(0));
    QCOMPARE(qint32(reported[2]), -100 - model.coordSystem(1).Get(2));
}

void TstCPrivodCoreBlocks::g10ToolChange()
{
    ModelRig rig;
    FakeCoreBase &core = rig.core;
    core.toolX[0] = 0.001;
    core.toolX[2] = 0.005;
    core.toolZSteps[2] = 25;
    KSnapshotRef<KPrgState> state(new KPrgState);
    state->toolNumber = 2;
    CPrivodCore model;
    const S_tech_param_t l80 = gtech(10, 0x700, {80, 5400, 2});
    // Without a program state there is no tool to load.
    model.CmdGTech(&l80, nullptr);
    QCOMPARE(model.currentTool(), 0);
    model.CmdGTech(&l80, state);
    QCOMPARE(model.currentTool(), 2);
    // (0.001 + 0.005) x 1000 = 6.
    QCOMPARE(model.toolOffset(0), 6);
    QCOMPARE(model.toolOffset(2), 25);
    state->toolNumber = 0;
    const S_tech_param_t l81 = gtech(10, 0x300, {81, 5400});
    model.CmdGTech(&l81, state);
    QCOMPARE(model.currentTool(), 0);
    QCOMPARE(model.toolOffset(0), 1);
    QCOMPARE(model.toolOffset(2), 0);
}

void TstCPrivodCoreBlocks::coordinateSetCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("set");

    QTest::newRow("G54") << 54 << 1;
    QTest::newRow("G59") << 59 << 6;
    QTest::newRow("G59.1") << 591 << 7;
    QTest::newRow("G59.2") << 592 << 8;
    QTest::newRow("G59.3") << 593 << 9;
}

void TstCPrivodCoreBlocks::coordinateSetCodes()
{
    QFETCH(int, code);
    QFETCH(int, set);
    CPrivodCore model;
    model.SetCoordSystem(0);
    QVERIFY(model.machineCoordinates());
    const S_tech_param_t block = gtech(code, 0, {});
    QCOMPARE(model.CmdGTech(&block, nullptr), 0);
    QCOMPARE(model.currentSystem(), set);
    QCOMPARE(model.coordSystemNumber(), set);
    QVERIFY(!model.machineCoordinates());
}

void TstCPrivodCoreBlocks::planes()
{
    CPrivodCore model;
    const QVector<int> expected[3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
    for (int plane : {18, 19, 17}) {
        const S_tech_param_t block = gtech(plane, 0, {});
        model.CmdGTech(&block, nullptr);
        QCOMPARE(model.plane(), plane);
        QCOMPARE(arcIndexes(model), expected[plane - 17]);
    }
}

void TstCPrivodCoreBlocks::endAndUnknownCodes()
{
    CPrivodCore model;
    model.SetCoordByIndex(0, 5);
    const S_tech_param_t end = gtech(888, 0, {});
    QCOMPARE(model.CmdGTech(&end, nullptr), 1);
    LogCapture log;
    for (int code : {0, 53, 2071, 12345, 65535}) {
        const S_tech_param_t block = gtech(code, 0xff, {1, 2, 3, 4, 5, 6, 7, 8});
        QCOMPARE(model.CmdGTech(&block, nullptr), 0);
    }
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(model.axis(0).position, 5 * OneBlockStep);
    QCOMPARE(model.axis(0).storedPoint[0], qint64(0));
    QCOMPARE(model.currentSystem(), 1);
    QCOMPARE(model.plane(), 17);
}

void TstCPrivodCoreBlocks::lineStopsTheOtherAxes()
{
    CPrivodCore model;
    S_clinex_t both{};
    both.mask = 0x03;
    both.nstep = 2;
    both.header.number = 77;
    both.axis[0].setVelocity(OneBlockStep);
    both.axis[1].setVelocity(-2 * OneBlockStep);
    model.LineXInit(&both);
    QCOMPARE(model.nstep(), 2);
    QCOMPARE(model.blockNumber(), 77);
    QCOMPARE(model.linearMask(), quint8(0x03));
    model.LineXNStep(2);
    QCOMPARE(model.axis(0).position, 2 * OneBlockStep);
    QCOMPARE(model.axis(1).position, -4 * OneBlockStep);
    // Y alone: its record is the first; X stops.
    S_clinex_t y{};
    y.mask = 0x02;
    y.nstep = 1;
    y.axis[0].setVelocity(3 * OneBlockStep);
    model.LineXInit(&y);
    QCOMPARE(model.axis(0).velocity, qint64(0));
    model.LineXNStep(1);
    QCOMPARE(model.axis(0).position, 2 * OneBlockStep);
    QCOMPARE(model.axis(1).position, -1 * OneBlockStep);
}

void TstCPrivodCoreBlocks::updateLine()
{
    CPrivodCore model;
    S_clinex_t line{};
    line.mask = 0x04;
    line.nstep = 8;
    // Z: 1 step per step, plus half a step per step at every step.
    line.axis[0].setVelocity(OneBlockStep);
    line.axis[0].setIncrement(OneBlockStep / 2);
    model.LineXInit(&line);
    model.LineXNStep(4);
    model.UpdateLineX(&line);
    // 1 + 4 x 0.5 = 3 steps per step; the increment stays 0x00_8000_0000.
    QCOMPARE(rawBytes(line.axis[0].bdelta, 6), QByteArray("\x00\x03\x00\x00\x00\x00", 6));
    QCOMPARE(rawBytes(line.axis[0].adelta, 5), QByteArray("\x00\x80\x00\x00\x00", 5));
    // 4 x 1 + 0.5 x 10 = 9 steps.
    QCOMPARE(model.axis(2).position, 9 * OneBlockStep);
}

void TstCPrivodCoreBlocks::quarterCircle()
{
    CPrivodCore model;
    model.SetCoordByIndex(0, 1000);
    const S_cavintx_t block = quarterArc();
    model.AvintXInit(&block);
    QCOMPARE(model.nstep(), 256);
    model.AvintNStep(128);
    // Half way, at 2^23: 1000 x sin(45 degrees) = 1000 x entry 256 in 2^-32 steps on both axes.
    QCOMPARE(model.axis(0).position, qint64(3037000500000));
    QCOMPARE(model.axis(1).position, qint64(3037000500000));
    model.AvintNStep(128);
    // At 2^24: cosine 0, sine exactly 1000 x 2^32.
    QCOMPARE(model.axis(0).position, qint64(0));
    QCOMPARE(model.axis(1).position, 1000 * OneBlockStep);
    QCOMPARE(model.angleAccumulator().integerPosition(), qint64(1) << 24);

    // In the plane 18 the arc drives X and Z.
    CPrivodCore xz;
    xz.SetPlane(18);
    xz.SetCoordByIndex(0, 1000);
    xz.AvintXInit(&block);
    xz.AvintNStep(256);
    QCOMPARE(xz.axis(0).position, qint64(0));
    QCOMPARE(xz.axis(1).position, qint64(0));
    QCOMPARE(xz.axis(2).position, 1000 * OneBlockStep);
}

void TstCPrivodCoreBlocks::helix()
{
    CPrivodCore model;
    model.SetCoordByIndex(0, 1000);
    S_cavintx_t block = quarterArc();
    // Z rises one step per step.
    block.linearMask = 0x04;
    block.axis[0].setVelocity(OneBlockStep);
    model.AvintXInit(&block);
    model.AvintNStep(256);
    model.LineXNStep(256);
    QCOMPARE(model.axis(0).position, qint64(0));
    QCOMPARE(model.axis(1).position, 1000 * OneBlockStep);
    QCOMPARE(model.axis(2).position, 256 * OneBlockStep);
}

void TstCPrivodCoreBlocks::arcMaskBeyondItsRecords()
{
    // An arc has room for 6 linear records; a mask of 8 axes loads 6 and stops the rest rather
    // than reading past the block.
    struct {
        S_cavintx_t block;
        linear_t after[2];
    } guarded;
    guarded.block = quarterArc();
    guarded.block.linearMask = 0xff;
    for (linear_t &r : guarded.block.axis)
        r.setVelocity(OneBlockStep);
    for (linear_t &r : guarded.after)
        r.setVelocity(5 * OneBlockStep);
    CPrivodCore model;
    LogCapture log;
    model.AvintXInit(&guarded.block);
    QVERIFY(log.contains("no record for axis 6 in a block of 6"));
    QVERIFY(log.contains("no record for axis 7 in a block of 6"));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(model.axis(i).velocity, OneBlockStep);
    QCOMPARE(model.axis(6).velocity, qint64(0));
    QCOMPARE(model.axis(7).velocity, qint64(0));
    model.AvintNStep(1);
    model.LineXNStep(1);
    model.UpdateAvintX(&guarded.block);
    QCOMPARE(guarded.after[0].velocity(), 5 * OneBlockStep);
}

void TstCPrivodCoreBlocks::updateArc()
{
    CPrivodCore model;
    S_cavintx_t block = quarterArc();
    // Radius A grows one step per step (16.16: 65536); the angle accelerates by 1 in 2^-16
    // units per step per step.
    block.radiusAVelocity = 65536;
    block.angleAcceleration = 1;
    block.linearMask = 0x04;
    block.axis[0].setVelocity(OneBlockStep);
    model.AvintXInit(&block);
    model.AvintNStep(100);
    model.LineXNStep(100);
    model.UpdateAvintX(&block);
    QCOMPARE(block.radiusA, 1100);
    QCOMPARE(block.radiusAVelocity, 65536);
    QCOMPARE(block.radiusB, 1000);
    QCOMPARE(block.radiusBVelocity, 0);
    // Angle: 100 x 65536 + 5050 x 2^-16 = 6553600.08, whole units 6553600.
    QCOMPARE(block.angle, 6553600);
    // Angular velocity: 2^32 + 100 in 2^-16 units: upper 32 bits 2^24, low byte 100.
    QCOMPARE(block.angleVelocityHigh, 1 << 24);
    QCOMPARE(int(block.angleVelocityLow), 100);
    QCOMPARE(block.axis[0].velocity(), OneBlockStep);
}

void TstCPrivodCoreBlocks::wideArc()
{
    CPrivodCore model;
    model.SetCoordByIndex(0, 1000);
    S_cavinty_t block{};
    block.header.type = CadrWideArc;
    block.nstep = 256;
    block.radiusA = 1000;
    block.radiusB = 1000;
    // Only the low 16 bits of the radius accelerations count: 0 here.
    block.radiusAAcceleration = 0x00050000;
    // 65536 units per step with 24 fraction bits: 2^40 = 01 00 00 00 00 00.
    const quint8 velocity[6] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::memcpy(block.angleVelocity, velocity, 6);
    model.AvintYInit(&block);
    // Written back at once, the block is what it was.
    S_cavinty_t copy = block;
    model.UpdateAvintY(&copy);
    QCOMPARE(rawBytes(copy.angleVelocity, 6), rawBytes(velocity, 6));
    QCOMPARE(copy.radiusA, 1000);
    model.AvintNStep(256);
    QCOMPARE(model.axis(0).position, qint64(0));
    QCOMPARE(model.axis(1).position, 1000 * OneBlockStep);
    QCOMPARE(model.radiusA().integerPosition(), qint64(1000));

    // With an angular acceleration of 256 in 2^-24 units (00 00 00 00 01 00), 100 steps add
    // 100 x 256 = 0x6400 to the velocity bytes.
    CPrivodCore accelerating;
    const quint8 acceleration[6] = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
    std::memcpy(block.angleAcceleration, acceleration, 6);
    accelerating.AvintYInit(&block);
    accelerating.AvintNStep(100);
    accelerating.UpdateAvintY(&block);
    QCOMPARE(rawBytes(block.angleVelocity, 6), QByteArray("\x01\x00\x00\x00\x64\x00", 6));
}

void TstCPrivodCoreBlocks::twoAxisLineAndBevel()
{
    CPrivodCore model;
    S_cline_t line{};
    line.header.type = CadrLine2;
    line.nstep = 8;
    line.velocityX = 0x40000000; // 0.25 steps per step
    line.velocityY = INT32_MIN;  // -0.5
    line.accelerationY = 0;
    model.LineInit(&line);
    QCOMPARE(model.nstep(), 8);
    model.LineNStep(8);
    QCOMPARE(model.axis(0).position, 2 * OneBlockStep);
    QCOMPARE(model.axis(1).position, -4 * OneBlockStep);

    model.SetCoordByIndex(3, 3);
    model.SetCoordByIndex(5, -2);
    S_bevel_t bevel{};
    bevel.line.nstep = 4;
    bevel.line.velocityX = 0x40000000;
    bevel.bevel = 0xbeef;
    model.BevelInit(&bevel);
    QCOMPARE(model.nstep(), 4);
    QCOMPARE(model.bevelParameter(), 0xbeef);
    QCOMPARE(model.bevelStartA(), qint64(3) << 16);
    QCOMPARE(model.bevelStartC(), -(qint64(2) << 16));
    model.LineNStep(4);
    QCOMPARE(model.axis(0).position, 3 * OneBlockStep);
    QCOMPARE(model.axis(1).position, -4 * OneBlockStep);
}

void TstCPrivodCoreBlocks::splineShapes_data()
{
    QTest::addColumn<float>("shape");
    QTest::addColumn<int>("steps");
    QTest::addColumn<qint64>("x");

    // Control points 0, 100, 200, 300 on X: the Bezier point is 300 s. In 8 steps:
    // e = 1: s = t; after 2 steps t = 0.25, X = 75.
    QTest::newRow("e 1, 2 steps") << 1.0f << 2 << qint64(75);
    QTest::newRow("e 1, 6 steps") << 1.0f << 6 << qint64(225);
    // e = 0: s = t^2 = 1/16, X = 18.75, truncated 18.
    QTest::newRow("e 0, 2 steps") << 0.0f << 2 << qint64(18);
    // e = 0.5: s = 0.125 + 0.03125 = 0.15625, X = 46.875, truncated 46.
    QTest::newRow("e 0.5, 2 steps") << 0.5f << 2 << qint64(46);
    QTest::newRow("e 0, all steps") << 0.0f << 8 << qint64(300);
}

void TstCPrivodCoreBlocks::splineShapes()
{
    QFETCH(float, shape);
    QFETCH(int, steps);
    QFETCH(qint64, x);

    CPrivodCore model;
    model.SetCoordByIndex(1, 40);
    S_cspline_t block{};
    block.nstep = 8;
    const qint32 p1[3] = {100, 40, 0};
    const qint32 p2[3] = {200, 40, 0};
    const qint32 p3[3] = {300, 40, 0};
    std::memcpy(block.p1, p1, sizeof p1);
    std::memcpy(block.p2, p2, sizeof p2);
    std::memcpy(block.p3, p3, sizeof p3);
    block.shape = shape;
    model.SplineInit(&block, 0);
    model.SplineNStep(steps);
    QCOMPARE(model.axis(0).position, x * OneBlockStep);
    QCOMPARE(model.axis(1).position, 40 * OneBlockStep);
    QCOMPARE(model.axis(2).position, qint64(0));
}

void TstCPrivodCoreBlocks::splineDebugOutput()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    S_cspline_t block{};
    block.nstep = 8;
    block.flags = 0x03;
    block.p3[0] = 300;
    block.p2[0] = 200;
    block.p1[0] = 100;
    block.shape = 1.0f;
    {
        CPrivodCore model;
        model.setSplineDebug(true);
        model.SplineInit(&block, 0);
        // 75 steps in 2 steps: 37.5 per step; flag bit 0.
        model.SplineNStep(2);
    }
    {
        CPrivodCore quiet;
        quiet.SplineInit(&block, 0);
        quiet.SplineNStep(2);
        CPrivodCore model;
        model.setSplineDebug(true);
        model.SplineInit(&block, 0);
        model.SplineNStep(8);
    }
    QFile file(QStringLiteral("debugspline"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("37.500000 1\n37.500000 1\n"));
    file.close();

    // A folder in the file's place: the output is given up, the spline still runs.
    QVERIFY(file.remove());
    QVERIFY(QDir().mkdir(QStringLiteral("debugspline")));
    {
        LogCapture log;
        CPrivodCore model;
        model.setSplineDebug(true);
        model.SplineInit(&block, 0);
        model.SplineNStep(8);
        QCOMPARE(model.axis(0).position, 300 * OneBlockStep);
        QVERIFY(log.contains("debugspline:"));
    }
    QVERIFY(QDir::setCurrent(previous));
}

ZEL_TEST(TstCPrivodCoreBlocks)
#include "tst_cprivodcore_blocks.moc"
