/*
 * Checks how the axis words of a block become points, how radius arcs get their centres, how
 * circles, large arcs and rotary moves are cut into pieces, and how extents and file positions are
 * kept. A line takes one path: runLine fills parser.cmd, fillGAxes turns that into points, and
 * lineBlock builds the record and then moves the current point. The splitting tests build a record
 * by hand, append it and then hand it to checkCompleteCircle, which changes that record and adds
 * the further pieces to parser.cprog. Refusals arrive as int result codes, returned or thrown.
 * Records collected in a local vector are deleted by the test itself.
 */
#include "runline.h"
#include <core/kfliptransformation.h>
#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/kprgstate.h>
#include <support/coremetatypes.h>
#include <support/fakecorebase.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <memory>

namespace
{

// Height of an equilateral triangle with side 1. An arc of radius 10 over a chord of 10 has its
// centre 10 * 0.866 = 8.66 away from the chord.
constexpr double Sqrt3Half = 0.8660254037844386;

// The motion part of a block reduced to what the axis reader feeds: a line record from the
// current point to the target, appended, and the current point moved. -1 when the block went
// through, else the result code that stopped it.
int lineBlock(CProgram &parser)
{
    // fillGAxes reports a refused block by throwing an int. It fills locals, so a throw leaves the
    // loop of records and the current point as they were before the block.
    try {
        ZelXPoint programmed, target, written;
        unsigned short mask = 0;
        parser.fillGAxes(&parser.cmd, programmed, target, written, mask);
        auto record = std::make_unique<QCmdRec>(int(QCmdRec::CodeLine));
        // The start has to be taken before the current point moves to the target below, or the
        // line would have no length.
        record->start = parser.currentPoint;
        record->end = target;
        record->center = written;
        record->axisMask = mask;
        record->setState(&parser.cmdState);
        parser.currentPoint = target;
        parser.expand2DExtrema(target, parser.extentCount);
        // From here on the record belongs to the vector behind parser.cprog. Callers set that
        // vector first and delete its records at the end.
        parser.appendCProg(record.release());
        return -1;
    } catch (int code) {
        return code;
    }
}

bool near(const ZelXPoint &a, const ZelXPoint &b, double tolerance = 1e-9)
{
    // Compares all axes of the point, not just X, Y and Z, so a stray value in A or U fails too.
    // The tolerance is absolute, and a difference equal to it still passes.
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        if (std::fabs(a.get(i) - b.get(i)) > tolerance)
            return false;
    return true;
}

ZelXPoint point(double x, double y, double z, double a = 0.0)
{
    // The value for A is stored unconverted: radians for a rotary axis, millimetres for a linear
    // one.
    ZelXPoint p(x, y, z);
    p.a = a;
    return p;
}

// An arc record in `plane` with its centre, appended.
QCmdRec *geometryArc(int plane, int dir, const ZelXPoint &start, const ZelXPoint &end,
                     const ZelXPoint &centre)
{
    // The caller owns the new record: it either keeps it in a unique_ptr or passes it to
    // appendCProg itself, as nothing is appended here.
    QCmdRec *r = new QCmdRec(int(QCmdRec::CodeArc));
    // Plane 0 is XY, 1 is XZ and 2 is YZ.
    r->state.plane = quint8(plane);
    r->arcDir = dir;
    r->start = start;
    r->end = end;
    r->center = centre;
    // Bits 0 and 1 mark X and Y as written, whatever the plane is.
    r->axisMask = 0x3;
    return r;
}

// Flags that a data row can combine in one int. The values mean something to these tests only; the
// test bodies translate them into core and parser settings, whose own bits differ, such as 4 for
// mirrored Z in cmdState.mirror.
enum Setup {
    Incremental = 1 << 0,
    MirrorX = 1 << 1,
    SwapXY = 1 << 2,
    Polar = 1 << 3,
    Rotation = 1 << 4,
    MachineCoords = 1 << 5,
    LatheDiameter = 1 << 6,
    Multicam = 1 << 7,
    DirectRun = 1 << 8,
    InchProgram = 1 << 9,
    Printer3d = 1 << 10,
    Scaling = 1 << 11,
    RotaryA = 1 << 12,
    MirrorZ = 1 << 13,
    ArcMotion = 1 << 14,
};

} // namespace

// The axis reader, the arc centres and the record post-processing of the parser.
class TstCProgramGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot with the _data suffix first and then calls the slot of the same name
    // once for each row, so the two names must stay in step.
    void axisWords_data();
    void axisWords();
    void nonFiniteAxisWordStopsTheLine_data();
    void nonFiniteAxisWordStopsTheLine();
    void refusedBlockLeavesTheRotationInput();
    void radiusArc_data();
    void radiusArc();
    void radiusArcTooSmallIsRefused();
    void nonFiniteRadiusStopsTheLine();
    void fullCircleInThirds();
    void flatArcBecomesALine_data();
    void flatArcBecomesALine();
    void largeArcInPieces_data();
    void largeArcInPieces();
    void rotaryMoveInPieces_data();
    void rotaryMoveInPieces();
    void importedFullCircleInHalves();
    void technologyAndCommentRecords();
    void programExtents();
    void publishedExtents();
    void nothingWithoutOutputVector();
    void recordMakersAndListCopy();
    void filePositionOfTheCurrentLine();
};

void TstCProgramGeometry::axisWords_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("setup");
    // The programmed point is the result before scaling and the target the one after it. The mask
    // has one bit for each axis from X at 0x1; fillGAxes returns the last column.
    QTest::addColumn<ZelXPoint>("programmed");
    QTest::addColumn<ZelXPoint>("target");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("axisWords");
    QTest::addColumn<double>("returned");

    // Current point (10, 20, 5) in every row.
    const ZelXPoint at(10, 20, 5);
    QTest::newRow("absolute X30") << "X30" << 0 << point(30, 20, 5) << point(30, 20, 5) << 0x1
                                  << true << 0.0;
    // In incremental mode the programmed point holds just the written distance, with 0 for the
    // other axes, and the target adds the current point: 10 + 30 = 40.
    QTest::newRow("incremental X30")
        << "X30" << int(Incremental) << point(30, 0, 0) << point(40, 20, 5) << 0x1 << true << 0.0;
    // Mirroring acts on the X word before the swap: X10 becomes -10 and then lands on Y, hence
    // mask 0x2. X keeps the current 10.
    QTest::newRow("mirror and swap X10") << "X10" << (MirrorX | SwapXY) << point(10, -10, 5)
                                         << point(10, -10, 5) << 0x2 << true << 0.0;
    // The Y word moves to X but keeps its sign, since the mirror belongs to the X word and not to
    // the axis it ends up on.
    QTest::newRow("swap Y7") << "Y7" << (MirrorX | SwapXY) << point(7, 20, 5) << point(7, 20, 5)
                             << 0x1 << true << 0.0;
    // Both mirror and swap are set, yet X12 stays 12 and stays on X.
    QTest::newRow("machine coordinates are not mirrored")
        << "X12" << (MirrorX | SwapXY | MachineCoords) << point(12, 20, 5) << point(12, 20, 5)
        << 0x1 << true << 0.0;
    QTest::newRow("lathe diameter X50") << "X50" << int(LatheDiameter) << point(25, 20, 5)
                                        << point(25, 20, 5) << 0x1 << true << 0.0;
    QTest::newRow("inch program X1") << "X1" << int(InchProgram) << point(25.4, 20, 5)
                                     << point(25.4, 20, 5) << 0x1 << true << 0.0;
    // X is the radius and Y the angle in degrees, taken about the origin and not about the current
    // point: 10 at 90 degrees gives (0, 10). The mask names X, Y and Z although Z was not written.
    QTest::newRow("polar X10 Y90")
        << "X10Y90" << int(Polar) << point(0, 10, 5) << point(0, 10, 5) << 0x7 << true << 0.0;
    QTest::newRow("polar with Z") << "X10Y0Z-1" << int(Polar) << point(10, 0, -1)
                                  << point(10, 0, -1) << 0x7 << true << 0.0;
    // The offset from the centre is (20 - 10, 0) = (10, 0), turned by 90 degrees (0, 10), which
    // gives (10, 10). Z ends at 0 and not at the current 5.
    QTest::newRow("rotation 90 about (10, 0)")
        << "X20Y0" << int(Rotation) << point(10, 10, 0) << point(10, 10, 0) << 0x7 << true << 0.0;
    QTest::newRow("multicam Z") << "Z5" << int(Multicam) << point(10, 20, -5) << point(10, 20, -5)
                                << 0x4 << true << 0.0;
    // A direct run leaves the Z word as written, whereas the row before negates it.
    QTest::newRow("multicam in a direct run") << "Z5" << (Multicam | DirectRun) << point(10, 20, 5)
                                              << point(10, 20, 5) << 0x4 << true << 0.0;
    // The two sign changes cancel each other: 5 becomes -5 and then 5 again.
    QTest::newRow("multicam and mirror Z") << "Z5" << (Multicam | MirrorZ) << point(10, 20, 5)
                                           << point(10, 20, 5) << 0x4 << true << 0.0;
    // With G84 the R word ends up as the Z target and Z-9 is dropped; the G81 row below keeps Z-9
    // with the same words.
    QTest::newRow("tapping R replaces Z")
        << "G84Z-9R-3" << 0 << point(10, 20, -3) << point(10, 20, -3) << 0x4 << true << 0.0;
    QTest::newRow("drilling R is no Z")
        << "G81Z-9R-3" << 0 << point(10, 20, -9) << point(10, 20, -9) << 0x4 << true << 0.0;
    QTest::newRow("rotary A in degrees") << "A90" << int(RotaryA) << point(10, 20, 5, M_PI / 2)
                                         << point(10, 20, 5, M_PI / 2) << 0x8 << true << 0.0;
    // As a linear axis A follows the program unit, 2 * 25.4 = 50.8; as a rotary axis it is
    // converted from degrees to radians.
    QTest::newRow("linear A in program units") << "A2" << int(InchProgram) << point(10, 20, 5, 50.8)
                                               << point(10, 20, 5, 50.8) << 0x8 << true << 0.0;
    QTest::newRow("E as A when printing")
        << "E45" << (Printer3d | RotaryA) << point(10, 20, 5, M_PI / 4)
        << point(10, 20, 5, M_PI / 4) << 0x8 << true << 0.0;
    // Without the printer an E word is no axis word: the points stay at the current position, the
    // mask is empty and the flag is off.
    QTest::newRow("E ignored otherwise") << "E45" << int(RotaryA) << at << at << 0 << false << 0.0;
    ZelXPoint uv = at;
    uv.u = 1;
    uv.v = 2;
    // U is bit 6 and V bit 7, so 0x40 + 0x80 = 0xc0.
    QTest::newRow("U and V") << "U1V2" << 0 << uv << uv << 0xc0 << true << 0.0;
    // Scaling multiplies the axes that were not written too: Y goes from 20 to 40 and Z from 5 to
    // 10, while the mask names X alone. This is the one row with a return value other than 0.
    QTest::newRow("scaling by 2") << "X20" << int(Scaling) << point(20, 20, 5) << point(40, 40, 10)
                                  << 0x1 << true << 10.0;
    // A full circle is written without an end point. The block must still count as a move, so the
    // flag is on while the mask stays empty.
    QTest::newRow("full circle from I") << "I5" << int(ArcMotion) << at << at << 0 << true << 0.0;
    QTest::newRow("I without arc motion") << "I5" << 0 << at << at << 0 << false << 0.0;
}

void TstCProgramGeometry::axisWords()
{
    QFETCH(QString, line);
    QFETCH(int, setup);
    QFETCH(ZelXPoint, programmed);
    QFETCH(ZelXPoint, target);
    QFETCH(int, mask);
    QFETCH(bool, axisWords);
    QFETCH(double, returned);

    FakeCoreBase core;
    // Installed before the parser is built and initialised, so that both already find the settings
    // made here.
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    core.machine = (setup & LatheDiameter) ? 1 : 0;
    core.xDiameter = setup & LatheDiameter;
    core.multicam = (setup & Multicam) ? 1 : 0;
    core.directRun = setup & DirectRun;
    core.printer3d = setup & Printer3d;
    // Type 3 makes the fourth axis, A, a rotary one.
    core.axisTypes[3] = (setup & RotaryA) ? 3 : 0;

    CProgram parser(nullptr);
    parser.initParser(false);
    parser.currentPoint = ZelXPoint(10, 20, 5);
    parser.cmdState.absolute = (setup & Incremental) ? 0 : 1;
    // The parser's own bits: 1 mirrors X, 4 mirrors Z and 8 swaps X and Y.
    parser.cmdState.mirror = quint8(((setup & MirrorX) ? 1 : 0) | ((setup & MirrorZ) ? 4 : 0) |
                                    ((setup & SwapXY) ? 8 : 0));
    parser.cmdState.polar = (setup & Polar) ? 1 : 0;
    parser.cmdState.machineCoords = (setup & MachineCoords) ? 1 : 0;
    parser.cmdState.motion = (setup & ArcMotion) ? 3 : 2;
    if (setup & Rotation) {
        parser.cmdState.rotation = 1;
        parser.rotationCentre = ZelXPoint(10, 0, 0);
        parser.rotationAngle = M_PI / 2;
    }
    if (setup & InchProgram)
        parser.setLinearUnit(1);
    if (setup & Scaling) {
        parser.scaleOn = 1;
        parser.scale = 2.0;
    }

    // The result -1 means that the line went through. It has to run first, because fillGAxes reads
    // the words it leaves in parser.cmd.
    QCOMPARE(runLine(parser, line), -1);
    ZelXPoint p, t, w;
    unsigned short m = 0;
    const double result = parser.fillGAxes(&parser.cmd, p, t, w, m);
    QVERIFY2(near(p, programmed), qPrintable(p.out(9)));
    QVERIFY2(near(t, target), qPrintable(t.out(9)));
    QCOMPARE(w, p);
    QCOMPARE(int(m), mask);
    QCOMPARE(bool(parser.cmdState.axisWords), axisWords);
    QCOMPARE(result, returned);
    // fillGAxes computes the target but does not go there; moving the current point is left to the
    // caller, as in lineBlock.
    QCOMPARE(parser.currentPoint, ZelXPoint(10, 20, 5));
}

void TstCProgramGeometry::nonFiniteAxisWordStopsTheLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("setup");

    // #1 = 1e307: finite itself, beyond the double range once converted or scaled.
    QTest::newRow("inch program") << "G1X#1" << int(InchProgram);
    // 1.7e308 + 1e307 = 1.8e308 lies just above the largest double, about 1.797e308, though both
    // parts are finite. The inch row overflows by its factor instead: 25.4 * 1e307.
    QTest::newRow("incremental sum") << "G1X#1" << int(Incremental);
    QTest::newRow("scaling") << "G1Y#1" << int(Scaling);
    // The product inside the brackets is already beyond the range, so this line may be stopped
    // while its expression is worked out, before any axis is read.
    QTest::newRow("rotary axis in degrees") << "G1A[#1*#1]" << int(RotaryA);
}

void TstCProgramGeometry::nonFiniteAxisWordStopsTheLine()
{
    QFETCH(QString, line);
    QFETCH(int, setup);
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    core.axisTypes[3] = (setup & RotaryA) ? 3 : 0;
    CProgram parser(nullptr);
    parser.initParser(false);
    QVector<QCmdRec *> records;
    parser.cprog = &records;
    parser.variables[1] = 1e307;
    // X sits close to the largest double so that the incremental row overflows in the sum and not
    // in the word.
    parser.currentPoint = ZelXPoint(1.7e308, 1, 2);
    if (setup & InchProgram)
        parser.setLinearUnit(1);
    if (setup & Incremental)
        parser.cmdState.absolute = 0;
    if (setup & Scaling) {
        parser.scaleOn = 1;
        parser.scale = 1e300;
    }
    const ZelXPoint before = parser.currentPoint;

    const int macro = runLine(parser, line);
    // The axis reader runs only if the line itself went through. Either step may be the one that
    // refuses, and both must give the same code.
    const int result = macro == -1 ? lineBlock(parser) : macro;
    QCOMPARE(result, int(CProgram::ValueNotFinite));
    QVERIFY(records.isEmpty());
    // A refused block must leave no trace: no record, an unmoved current point and no axis word
    // flag.
    QCOMPARE(parser.currentPoint, before);
    QCOMPARE(int(parser.cmdState.axisWords), 0);
    QVERIFY(CProgram::resultText(result).startsWith(QLatin1String("Calculation without")));

    // The parse goes on from the same point.
    parser.scaleOn = 0;
    QCOMPARE(runLine(parser, QStringLiteral("G1Z3")), -1);
    QCOMPARE(lineBlock(parser), -1);
    QCOMPARE(records.size(), 1);
    // The next record starts where the last good block ended, which shows that the refused target
    // was not kept.
    QCOMPARE(records.first()->start, before);
    qDeleteAll(records);
}

void TstCProgramGeometry::refusedBlockLeavesTheRotationInput()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();

    // Reads the same two good blocks with or without a refused one between them and returns the
    // programmed point of the last. If the refused block changed the remembered input, the two
    // results would differ.
    auto rotated = [](CProgram &parser, bool refusedFirst) {
        parser.initParser(false);
        parser.cmdState.rotation = 1;
        parser.rotationCentre = ZelXPoint(0, 0, 0);
        parser.rotationAngle = M_PI / 2;
        parser.variables[1] = 1e307;
        parser.setLinearUnit(1);
        // In inches this is (101.6, 0) before the rotation, and that unrotated point is what a
        // later block without X falls back on.
        runLine(parser, QStringLiteral("X4Y0"));
        ZelXPoint p, t, w;
        unsigned short m = 0;
        parser.fillGAxes(&parser.cmd, p, t, w, m);
        if (refusedFirst) {
            // 1e307 * 25.4 overflows, so fillGAxes throws after the X word has been read.
            runLine(parser, QStringLiteral("X#1I#1"));
            try {
                parser.fillGAxes(&parser.cmd, p, t, w, m);
                // Reached only if the block was not refused. The point cannot match the expected
                // one, so the comparison at the end fails.
                return ZelXPoint(-1, -1, -1);
            } catch (int) {
            }
        }
        // Y alone: X comes from the last point before rotation.
        runLine(parser, QStringLiteral("Y1"));
        parser.fillGAxes(&parser.cmd, p, t, w, m);
        return p;
    };
    CProgram plain(nullptr);
    CProgram refused(nullptr);
    const ZelXPoint expected = rotated(plain, false);
    // Y1 is 25.4 and X is the remembered 101.6. Turning (101.6, 25.4) by 90 degrees gives (-25.4,
    // 101.6).
    QVERIFY(near(expected, ZelXPoint(-25.4, 101.6, 0)));
    // An exact comparison works here, since both parsers do the same arithmetic on the same input.
    QCOMPARE(rotated(refused, true), expected);
}

void TstCProgramGeometry::radiusArc_data()
{
    QTest::addColumn<int>("plane");
    QTest::addColumn<int>("dir");
    QTest::addColumn<ZelXPoint>("end");
    QTest::addColumn<double>("radius");
    QTest::addColumn<ZelXPoint>("centre");

    // From the origin; clockwise -1, counter-clockwise +1.
    const ZelXPoint ten(10, 0, 0);
    QTest::newRow("G2 R5 half circle") << 0 << -1 << ten << 5.0 << point(5, 0, 0);
    // Half the chord is 5, so a radius of 4.995 cannot span it. A shortfall this small is taken as
    // rounding: the radius becomes 5 and the centre is the middle of the chord.
    QTest::newRow("G2 R4.995 grows to 5") << 0 << -1 << ten << 4.995 << point(5, 0, 0);
    // The centre lies sqrt(10 * 10 - 5 * 5) = 8.66 from the chord. For a counter-clockwise arc
    // with a positive radius it lies to the left of the way from start to end, which gives the
    // shorter arc.
    QTest::newRow("G3 R10") << 0 << 1 << ten << 10.0 << point(5, 10 * Sqrt3Half, 0);
    // A negative radius asks for the longer arc, so the centre changes to the other side of the
    // chord. G2 has both sides the other way round.
    QTest::newRow("G3 R-10") << 0 << 1 << ten << -10.0 << point(5, -10 * Sqrt3Half, 0);
    QTest::newRow("G2 R10") << 0 << -1 << ten << 10.0 << point(5, -10 * Sqrt3Half, 0);
    QTest::newRow("G2 R-10") << 0 << -1 << ten << -10.0 << point(5, 10 * Sqrt3Half, 0);
    // Half the chord is 100.05, so the radius lacks 0.05, and it still grows instead of being
    // refused.
    QTest::newRow("large radius short by 0.05 grows")
        << 0 << -1 << point(200.1, 0, 0) << 100.0 << point(100.05, 0, 0);
    QTest::newRow("helix keeps the end height")
        << 0 << 1 << point(10, 0, -2) << 10.0 << point(5, 10 * Sqrt3Half, -2);
    // The start has Y 0 and the end Y 3; the centre takes the coordinate outside the plane from
    // the end.
    QTest::newRow("XZ plane") << 1 << 1 << point(10, 3, 0) << 10.0 << point(5, 3, 10 * Sqrt3Half);
    QTest::newRow("YZ plane") << 2 << 1 << point(4, 10, 0) << 10.0 << point(4, 5, 10 * Sqrt3Half);
}

void TstCProgramGeometry::radiusArc()
{
    QFETCH(int, plane);
    QFETCH(int, dir);
    QFETCH(ZelXPoint, end);
    QFETCH(double, radius);
    QFETCH(ZelXPoint, centre);
    CProgram parser(nullptr);
    std::unique_ptr<QCmdRec> r(geometryArc(plane, dir, ZelXPoint(), end, ZelXPoint()));
    // The last argument is the centre for a record that becomes a line. The odd value (9, 9, 9)
    // would give it away if an accepted arc used it.
    QCOMPARE(parser.fillCenterPointR(r.get(), radius, ZelXPoint(9, 9, 9)), 0);
    QVERIFY2(near(r->center, centre), qPrintable(r->center.out(3)));
    QCOMPARE(int(r->code), int(QCmdRec::CodeArc));
    // The centre lies at the radius from both ends.
    QVERIFY(std::fabs(r->getSRadius(1) - r->getERadius(1)) < 1e-9);
}

void TstCProgramGeometry::radiusArcTooSmallIsRefused()
{
    MessageCollector messages;
    CProgram parser(nullptr);
    parser.parseLine = 12;
    std::unique_ptr<QCmdRec> r(geometryArc(0, -1, ZelXPoint(), ZelXPoint(10, 0, 0), ZelXPoint()));
    // This is also a check: Qt Test fails the test if the announced debug message does not come.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^fillCenterPointR"));
    // Half the chord is 5 and the radius 4, so 1 is missing, too much for rounding. The record
    // becomes a line, its centre takes the last argument, and the message quotes the parse line
    // and the three numbers.
    QCOMPARE(parser.fillCenterPointR(r.get(), 4.0, ZelXPoint(10, 0, 0)), -1);
    QCOMPARE(int(r->code), int(QCmdRec::CodeLine));
    QCOMPARE(r->center, ZelXPoint(10, 0, 0));
    QCOMPARE(messages.texts(), QStringList() << "Error in R-based Arc(12): Too small radius "
                                                "(5.00000e+00>4.00000e+00)=1.00000e+00");
    QCOMPARE(messages.messages().first().level, 1);
}

void TstCProgramGeometry::nonFiniteRadiusStopsTheLine()
{
    CProgram parser(nullptr);
    std::unique_ptr<QCmdRec> r(
        geometryArc(0, -1, ZelXPoint(), ZelXPoint(10, 0, 0), ZelXPoint(1, 2, 3)));
    bool stopped = false;
    try {
        // The refusal has to come before the centre is written, as the comparison with (1, 2, 3)
        // below demands.
        parser.fillCenterPointR(r.get(), std::numeric_limits<double>::infinity(), ZelXPoint());
    } catch (int code) {
        stopped = code == CProgram::ValueNotFinite;
    }
    QVERIFY(stopped);
    QCOMPARE(r->center, ZelXPoint(1, 2, 3));
}

void TstCProgramGeometry::fullCircleInThirds()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    CProgram parser(nullptr);
    parser.initParser(false);
    QVector<QCmdRec *> records;
    parser.cprog = &records;
    parser.parseLine = 3;

    // G2 I5 from (0, 0, 0) down to Z -3: a full helix turn.
    QCmdRec *r = geometryArc(0, -1, ZelXPoint(), ZelXPoint(0, 0, -3), ZelXPoint(5, 0, 0));
    r->state.flyCode = 7;
    // The record has to be in the list before it is checked, because the split keeps it as the
    // first piece and the others must follow it.
    parser.appendCProg(r);
    parser.checkCompleteCircle(r, ZelXPoint(0, 0, -3));

    QCOMPARE(records.size(), 3);
    // The start lies at 180 degrees seen from the centre (5, 0). Clockwise by 120 degrees leads to
    // 60 degrees, so X is 5 + 2.5 and Y 5 * 0.866; a third of the descent gives Z -1.
    const ZelXPoint p1(7.5, 5 * Sqrt3Half, -1);
    const ZelXPoint p2(7.5, -5 * Sqrt3Half, -2);
    QVERIFY(near(records[0]->start, ZelXPoint()));
    QVERIFY2(near(records[0]->end, p1), qPrintable(records[0]->end.out(3)));
    QVERIFY(near(records[1]->start, p1));
    QVERIFY2(near(records[1]->end, p2), qPrintable(records[1]->end.out(3)));
    QVERIFY(near(records[2]->start, p2));
    QVERIFY(near(records[2]->end, ZelXPoint(0, 0, -3)));
    for (const QCmdRec *piece : records) {
        QCOMPARE(int(piece->code), int(QCmdRec::CodeArc));
        QCOMPARE(piece->center, ZelXPoint(5, 0, 0));
        // Clockwise arcs have a negative sweep, here a third of a turn for each piece.
        QVERIFY(std::fabs(piece->getDeltaAn() + 2 * M_PI / 3) < 1e-9);
        QCOMPARE(piece->srcLine, 3);
    }
    // Only the first piece keeps the on-the-fly code; copied to the others, it would take effect
    // three times.
    QCOMPARE(int(records[0]->state.flyCode), 7);
    QCOMPARE(int(records[1]->state.flyCode), 0);
    QCOMPARE(int(records[2]->state.flyCode), 0);
    // The extents come from the circle itself, 5 - 5 to 5 + 5 in X and -5 to 5 in Y, counted as
    // two points. The ends of the pieces reach no further than X 7.5.
    QCOMPARE(parser.extentCount, 2);
    QCOMPARE(parser.xMin, 0.0);
    QCOMPARE(parser.xMax, 10.0);
    QCOMPARE(parser.yMin, -5.0);
    QCOMPARE(parser.yMax, 5.0);
    qDeleteAll(records);
}

void TstCProgramGeometry::flatArcBecomesALine_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("line");

    QTest::newRow("height 0.001") << 0.001 << true;
    // This row and the next enclose the limit: an arc rising 0.0019 over its chord becomes a line,
    // one rising 0.0021 stays an arc.
    QTest::newRow("height 0.0019") << 0.0019 << true;
    QTest::newRow("height 0.0021") << 0.0021 << false;
    QTest::newRow("height 1") << 1.0 << false;
}

void TstCProgramGeometry::flatArcBecomesALine()
{
    QFETCH(double, height);
    QFETCH(bool, line);
    CProgram parser(nullptr);
    QVector<QCmdRec *> records;
    parser.cprog = &records;
    // Radius 100 about the origin, symmetric about the Y axis, clockwise over the top.
    const double half = std::acos(1.0 - height / 100.0);
    // The height over the chord is 100 * (1 - cos(half)), solved above for the half angle. Start
    // and end mirror each other at the Y axis.
    const ZelXPoint start(-100 * std::sin(half), 100 * std::cos(half), 0);
    const ZelXPoint end(100 * std::sin(half), 100 * std::cos(half), 0);
    QCmdRec *r = geometryArc(0, -1, start, end, ZelXPoint());
    parser.appendCProg(r);
    // The point (4, 5, 6) is the centre for the line case; an arc that stays an arc must keep its
    // own centre at the origin.
    parser.checkCompleteCircle(r, ZelXPoint(4, 5, 6));
    QCOMPARE(records.size(), 1);
    QCOMPARE(int(r->code), int(line ? QCmdRec::CodeLine : QCmdRec::CodeArc));
    QCOMPARE(r->center, line ? ZelXPoint(4, 5, 6) : ZelXPoint());
    qDeleteAll(records);
}

void TstCProgramGeometry::largeArcInPieces_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("pieces");

    // Radius 20000 over 0.02 rad: height (1 - cos 0.01) * 20000 = 0.99999...
    QTest::newRow("mill, tolerance 0.001") << 0 << 1001;
    // The count follows the height divided by the tolerance: 0.99999 / 0.001 is just below 1000
    // and gives 1001 pieces, 0.99999 / 0.01 is just below 100 and gives 101.
    QTest::newRow("cutting table, tolerance 0.01") << 2 << 101;
    QTest::newRow("bevel table, tolerance 0.01") << 3 << 101;
}

void TstCProgramGeometry::largeArcInPieces()
{
    QFETCH(int, machine);
    QFETCH(int, pieces);
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.machine = machine;
    CProgram parser(nullptr);
    QVector<QCmdRec *> records;
    parser.cprog = &records;
    const double r = 20000.0;
    const ZelXPoint centre(0, -r, 0);
    // With the centre at Y -20000 the arc passes over the origin, clockwise from left to right.
    const ZelXPoint start(-r * std::sin(0.01), -r + r * std::cos(0.01), 0);
    // The end lies 10 higher than the start, so the pieces have to share out a rise as well.
    const ZelXPoint end(r * std::sin(0.01), -r + r * std::cos(0.01), 10);
    QCmdRec *record = geometryArc(0, -1, start, end, centre);
    parser.appendCProg(record);
    parser.checkCompleteCircle(record, ZelXPoint(1, 2, 3));

    QCOMPARE(records.size(), pieces);
    QVERIFY(near(records.first()->start, start));
    QVERIFY(near(records.last()->end, end));
    for (int i = 0; i < records.size(); ++i) {
        const QCmdRec *piece = records.at(i);
        // Exact equality: neighbouring pieces must meet in the same point, not merely close to it.
        if (i > 0)
            QCOMPARE(piece->start, records.at(i - 1)->end);
        // Each chord is flat enough to be a line; its ends stay on the circle.
        QCOMPARE(int(piece->code), int(QCmdRec::CodeLine));
        QCOMPARE(piece->center, ZelXPoint(1, 2, 3));
        QVERIFY(std::fabs(std::hypot(piece->end.x, piece->end.y + r) - r) < 1e-6);
        // The height grows evenly: with 101 pieces the first ends at 10 / 101 and the last at 10.
        QVERIFY(std::fabs(piece->end.z - 10.0 * (i + 1) / pieces) < 1e-9);
    }
    qDeleteAll(records);
}

void TstCProgramGeometry::rotaryMoveInPieces_data()
{
    QTest::addColumn<int>("axesConfig");
    QTest::addColumn<bool>("incremental");
    QTest::addColumn<int>("pieces");

    // The rows cut the same move, X by 10 with A by 1 radian; the axes set-up decides how finely.
    // The last two show that the distance mode does not change the count.
    QTest::newRow("set-up 0") << 0 << false << 2;
    QTest::newRow("set-up 4") << 4 << false << 6;
    QTest::newRow("set-up 5") << 5 << false << 26;
    QTest::newRow("set-up 7, incremental") << 7 << true << 26;
}

void TstCProgramGeometry::rotaryMoveInPieces()
{
    QFETCH(int, axesConfig);
    QFETCH(bool, incremental);
    QFETCH(int, pieces);
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.axesConfig = axesConfig;
    core.axisTypes[3] = 3;
    CProgram parser(nullptr);
    QVector<QCmdRec *> records;
    parser.cprog = &records;
    QCmdRec *r = new QCmdRec(int(QCmdRec::CodeLine));
    r->state.absolute = incremental ? 0 : 1;
    r->start = point(0, 0, 0, 0);
    r->end = point(10, 0, 0, 1.0); // A turns by 1 radian
    r->center = ZelXPoint(10, 0, 0);
    // Bits 0 and 3: X and A are written.
    r->axisMask = 0x9;
    r->state.flyCode = 3;
    parser.appendCProg(r);
    // The centre of a line record carries the values as written, so it is passed as the
    // replacement centre too.
    parser.checkCompleteCircle(r, r->center);

    QCOMPARE(records.size(), pieces);
    QVERIFY(near(records.last()->end, point(10, 0, 0, 1.0)));
    for (int i = 0; i < pieces; ++i) {
        const QCmdRec *piece = records.at(i);
        QVERIFY(near(piece->end, point(10.0 * (i + 1) / pieces, 0, 0, 1.0 * (i + 1) / pieces)));
        // Written values are distances in incremental mode, so each of the 26 pieces carries 10 /
        // 26 in X and 1 / 26 in A; with the full values the move would be run 26 times over. In
        // absolute mode the written values stay as they are.
        if (incremental)
            QVERIFY(near(piece->center, point(10.0 / pieces, 0, 0, 1.0 / pieces)));
        else
            QCOMPARE(piece->center, ZelXPoint(10, 0, 0));
        QCOMPARE(int(piece->state.flyCode), i == 0 ? 3 : 0);
    }
    qDeleteAll(records);
}

void TstCProgramGeometry::importedFullCircleInHalves()
{
    CProgram parser(nullptr);
    QVector<QCmdRec *> list;
    std::unique_ptr<QCmdRec> r(
        geometryArc(0, 1, ZelXPoint(0, 0, 1), ZelXPoint(0, 0, 1), ZelXPoint(4, 0, 1)));
    // The record is cut back to the half from X 0 to X 8, the point opposite the start, and the
    // second half is added to the list. The first half is not put there, so the unique_ptr still
    // owns it.
    parser.checkDXFCompleteCircle(&list, r.get());
    QCOMPARE(r->end, ZelXPoint(8, 0, 1));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first()->start, ZelXPoint(8, 0, 1));
    QCOMPARE(list.first()->end, ZelXPoint(0, 0, 1));

    // Without a list the circle stays whole.
    std::unique_ptr<QCmdRec> other(geometryArc(0, 1, ZelXPoint(), ZelXPoint(), ZelXPoint(4, 0, 0)));
    parser.checkDXFCompleteCircle(nullptr, other.get());
    QCOMPARE(other->end, ZelXPoint());
    qDeleteAll(list);
}

void TstCProgramGeometry::technologyAndCommentRecords()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    CProgram parser(nullptr);
    parser.initParser(false);
    QVector<QCmdRec *> records;
    parser.cprog = &records;
    parser.parseLine = 5;
    // Variables 5241 to 5243 hold the G55 offset in X, Y and Z. The sets lie 20 apart, so G59.1,
    // five sets later, starts at 5241 + 100 = 5341.
    parser.variables[5241] = 100;
    parser.variables[5242] = 200;
    parser.variables[5243] = -30;
    parser.variables[5341] = 7; // G59.1 x
    parser.cmdState.tool = 4;
    ZelXPoint p(1, 2, 3);
    p.v = 8;
    p.w = 9;

    parser.appendCProg(201, 55, 0.5, p);
    // G59.1 is passed as 591, without its decimal point.
    parser.appendCProg(201, 591, 0, p);
    parser.appendCProg(200, 2003.4, 1200, p);
    parser.appendComment(QStringLiteral("(a comment)"));

    QCOMPARE(records.size(), 4);
    const QCmdRec *g55 = records[0];
    QCOMPARE(int(g55->code), 201);
    QCOMPARE(g55->techCode, 55.0);
    QCOMPARE(g55->techValue, 0.5);
    QCOMPARE(g55->start, p);
    QCOMPARE(g55->end, p);
    // A work offset record carries the offset itself in its centre, read from the variables when
    // the record is made.
    QCOMPARE(g55->center, ZelXPoint(100, 200, -30));
    QCOMPARE(g55->srcLine, 5);
    QCOMPARE(int(g55->state.tool), 4);
    QCOMPARE(records[1]->center, ZelXPoint(7, 0, 0));
    // The fraction of the code is dropped, 2003.4 to 2003, and a record of this kind leaves its
    // centre at zero.
    QCOMPARE(records[2]->techCode, 2003.0);
    QCOMPARE(records[2]->center, ZelXPoint());
    QCOMPARE(int(records[3]->code), 97);
    QCOMPARE(records[3]->srcLine, 5);
    // Appending a technology record also publishes its point in variables 5001 to 5008, from X to
    // V. W is not among them: 5009 stays 0 although p.w is 9.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(parser.variables[5001 + i], p.get(i));
    QCOMPARE(parser.variables[5009], 0.0);
    // Technology records do not widen the extents.
    QCOMPARE(parser.prgMin, ZelXPoint());
    QCOMPARE(parser.prgMax, ZelXPoint());
    qDeleteAll(records);
}

void TstCProgramGeometry::programExtents()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    CProgram parser(nullptr);
    parser.initParser(false);
    QVector<QCmdRec *> records;
    parser.cprog = &records;
    // The first move starts here, and its Z 4 is the highest of the program, so the extents must
    // include start points as well as ends.
    parser.currentPoint = ZelXPoint(2, 3, 4);

    for (const char *line : {"G0X10Y5", "G1X-3Y8Z-1", "G1U6"})
        QVERIFY(runLine(parser, QString::fromLatin1(line)) == -1 && lineBlock(parser) == -1);
    // A counter-clockwise half circle from (-3, 8) about (-3, 3) reaches y 3 + 5 on top and
    // x -8 on the left.
    QCmdRec *r =
        geometryArc(0, 1, ZelXPoint(-3, 8, -1), ZelXPoint(-3, -2, -1), ZelXPoint(-3, 3, -1));
    // Radius 5 about (-3, 3): the way from the top to the bottom leads over X -8, which neither
    // end point shows.
    parser.appendCProg(r);

    ZelXPoint min(-8, -2, -1);
    ZelXPoint max(10, 8, 4);
    max.u = 6;
    QVERIFY2(near(parser.prgMin, min), qPrintable(parser.prgMin.out(9)));
    QVERIFY2(near(parser.prgMax, max), qPrintable(parser.prgMax.out(9)));

    // The 2D extents hold the end points of the moves; the job publishes them when the parse
    // ends.
    QCOMPARE(parser.extentCount, 3);
    parser.fileName = QStringLiteral("/jobs/part.nc");
    parser.updatePrgRect();
    // The targets were (10, 5) and twice (-3, 8), so X runs from -3 to 10 and Y from 5 to 8.
    // Neither the start point (2, 3) nor the arc is included.
    QCOMPARE(core.variables[7430], -3.0);
    QCOMPARE(core.variables[7431], 10.0);
    QCOMPARE(core.variables[7432], 5.0);
    QCOMPARE(core.variables[7433], 8.0);

    // The first point sets them, later ones widen them; a direct-run parser only counts.
    int count = 0;
    // The count of 0 marks this as the first point, so it replaces the old extents; otherwise the
    // X maximum would still be 10.
    parser.expand2DExtrema(ZelXPoint(5, 6, 0), count);
    parser.expand2DExtrema(ZelXPoint(-1, 9, 0), count);
    QCOMPARE(count, 2);
    QCOMPARE(parser.xMin, -1.0);
    QCOMPARE(parser.xMax, 5.0);
    QCOMPARE(parser.yMin, 6.0);
    QCOMPARE(parser.yMax, 9.0);
    // The count goes on to 3 while the point (100, 100) leaves the extents alone.
    parser.noExtents = 1;
    parser.expand2DExtrema(ZelXPoint(100, 100, 0), count);
    QCOMPARE(count, 3);
    QCOMPARE(parser.xMax, 5.0);
    qDeleteAll(records);
}

void TstCProgramGeometry::publishedExtents()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    KFlipTransformation transform;
    core.transform = &transform;
    CProgram parser(nullptr);
    parser.xMin = 1;
    parser.xMax = 4;
    parser.yMin = 2;
    parser.yMax = 6;

    parser.updatePrgRect(); // no file: nothing
    QCOMPARE(core.variables[7431], 0.0);

    parser.fileName = QStringLiteral("/jobs/part.nc");
    parser.updatePrgRect();
    QCOMPARE(core.variables[7430], 1.0);
    QCOMPARE(core.variables[7431], 4.0);
    QCOMPARE(core.variables[7432], 2.0);
    QCOMPARE(core.variables[7433], 6.0);
    // The corners as x, y pairs, running round from (xMin, yMin) by way of (xMax, yMin).
    const double corners[8] = {1, 2, 4, 2, 4, 6, 1, 6};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(core.variables[8920 + i], corners[i]);
    // The values go straight into the variable array, so no setGVariable call may have been
    // recorded.
    QVERIFY(core.setGVariableCalls.isEmpty());

    // A job turned by 90 degrees publishes its turned corners: (x, y) becomes (-y, x).
    transform.setAnglePrg(60);
    // The two angles add up: 60 + 30 = 90 degrees.
    transform.setAngleSheet(30);
    parser.updatePrgRect();
    QVERIFY(parser.extentsRotated);
    QCOMPARE(parser.extentsAngle, 90.0);
    // The corners keep their order: (1, 2) becomes (-2, 1) and (4, 6) becomes (-6, 4).
    const double turned[8] = {-2, 1, -2, 4, -6, 4, -6, 1};
    for (int i = 0; i < 8; ++i)
        QVERIFY2(std::fabs(core.variables[8920 + i] - turned[i]) < 1e-9,
                 qPrintable(QString::number(i)));
    QVERIFY(std::fabs(core.variables[7431] - -6.0) < 1e-9);

    // The rotated copy of the job keeps the turned values.
    transform.clear();
    // With the transformation cleared a new calculation would give 4. The marker in the file name
    // prevents it, and the next file without the marker gets its own values again.
    parser.fileName = QStringLiteral("/jobs/part__rotated__.nc");
    parser.updatePrgRect();
    QVERIFY(std::fabs(core.variables[7431] - -6.0) < 1e-9);
    parser.fileName = QStringLiteral("/jobs/part.nc");
    parser.updatePrgRect();
    QCOMPARE(core.variables[7431], 4.0);
}

void TstCProgramGeometry::nothingWithoutOutputVector()
{
    CProgram parser(nullptr);
    std::unique_ptr<QCmdRec> r(geometryArc(0, -1, ZelXPoint(), ZelXPoint(), ZelXPoint(5, 0, 0)));
    // Without an output vector the record is not taken over, so the unique_ptr keeps ownership and
    // no line number is written to it.
    parser.appendCProg(r.get());
    parser.checkCompleteCircle(r.get(), ZelXPoint());
    QCOMPARE(r->end, ZelXPoint()); // not split: there is nowhere to put the pieces
    QCOMPARE(r->srcLine, -1);
    parser.appendCProg(201, 54, 0, ZelXPoint(1, 1, 1));
    parser.appendComment(QString());
    // The position variables are left alone too when there is nowhere to put the record.
    QCOMPARE(parser.variables[5001], 0.0);
}

void TstCProgramGeometry::recordMakersAndListCopy()
{
    std::unique_ptr<QCmdRec> line(CProgram::makeCmdLine(3, 4));
    QCOMPARE(int(line->code), 90);
    QCOMPARE(line->start, ZelXPoint());
    QCOMPARE(line->end, ZelXPoint(3, 4, 0));
    std::unique_ptr<QCmdRec> tech(CProgram::makeCmdTech(200, 2.5));
    QCOMPARE(int(tech->code), 200);
    QCOMPARE(tech->techValue, 2.5);

    QVector<QCmdRec *> source{CProgram::makeCmdLine(1, 1), CProgram::makeCmdLine(2, 2)};
    QVector<QCmdRec *> destination{CProgram::makeCmdTech(97, 0)};
    // The copy replaces the old content instead of adding to it: one record before, two after.
    CProgram::copyList(&source, &destination);
    QCOMPARE(destination.size(), 2);
    // The copies are records of their own, so deleting the records of one list leaves the other
    // usable.
    QVERIFY(destination[0] != source[0]);
    QCOMPARE(destination[1]->end, ZelXPoint(2, 2, 0));
    // A null source counts as an empty list and clears the destination; a null destination does
    // nothing, and the source stays intact for the clean-up below.
    CProgram::copyList(nullptr, &destination);
    QVERIFY(destination.isEmpty());
    CProgram::copyList(&source, nullptr);
    qDeleteAll(source);
}

void TstCProgramGeometry::filePositionOfTheCurrentLine()
{
    CProgram parser(nullptr);
    // With no list loaded findFilePos tries to load one first, which prints this message, and then
    // gives -1.
    QTest::ignoreMessage(QtDebugMsg, "void CProgram::loadSubList()");
    QCOMPARE(parser.findFilePos(), -1);

    parser.subListLoaded = true;
    // The second number of an entry is its N number and the third its position in the file.
    parser.fileIndex = {{0, 0, 0}, {1, 10, 12}, {2, 20, 30}, {3, 30, 41}};
    parser.sequential = 1;
    parser.lineIndex = 2;
    QCOMPARE(parser.findFilePos(), 30);
    // After a jump the line index holds an N number.
    parser.sequential = 0;
    parser.lineIndex = 15;
    // N15 does not exist, so the search takes the next higher number, N20, at position 30. N31
    // lies beyond the last entry and gives -1.
    QCOMPARE(parser.findFilePos(), 30);
    parser.lineIndex = 31;
    QCOMPARE(parser.findFilePos(), -1);
}

ZEL_TEST(TstCProgramGeometry)
#include "tst_cprogramgeometry.moc"
