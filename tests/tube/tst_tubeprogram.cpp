// The tube program writer and the round-tube contour programs: the order of the ends and
// cutouts by the chuck's side, the offset along the stock, the cutting order from a cutout's
// lead, the end and cutout bevels with their tilt smoothing, the cutouts cut with the tube held
// still, and whole jobs of fixture trees (tests/tube/data) written after one tube update and the
// lead pass, compared line by line and parsed back by the program parser.

#include "support/tubejob.h"
#include "support/tubejobparse.h"
#include "support/tubeupdate.h"
#include "tubesegment.h"

#include <core/qcmdrec.h>
#include <core/tubesettings.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/tubemodel3d.h>

#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace programtests
{

QString programData(const char *name)
{
    // The macro is joined to the slash by literal concatenation at compile time, so it has to
    // expand to a plain string literal. The fixture name is read as Latin-1.
    return QStringLiteral(ZEL_TEST_DATA "/") + QLatin1String(name);
}

// A round tube D 4, wall 0.12, cut height 0.06, lift 0.5, cut feed 100, no leads of its own.
part3d_print_data_t programRecord()
{
    // Fields not set below keep the defaults of the record. The figures reappear in the expected
    // lines: radius 2 plus cut height 0.06 gives Z2.06 while cutting, radius 2 plus lift 0.5 gives
    // Z2.5 on the approach.
    part3d_print_data_t d;
    d.diameter = 4.0;
    d.diagonal = 4.0;
    d.thickness = 0.12;
    d.cutHeight = 0.06;
    d.cutHeight2 = 0.06;
    d.liftHeight = 0.5;
    d.cutSpeed = 100.0;
    return d;
}

// A round tube part from X 0 to 20 with the record above and no contours.
void programPart(KPart3d &p)
{
    // With minX 0 and length 20, placing the part at 0 with chuck 1 or at -20 with chuck 2 gives
    // an offset of 0, so tests that do so can expect the contour's own X values in the program.
    p.minX = 0.0;
    p.maxX = 20.0;
    p.printData = programRecord();
}

// Five segments on radius 2 through the vertices at X 1 to 5, each a little further round
// from the top, the last back to the first; unrolled on radius 2.
Kontour3d programPentagon()
{
    // The X of a vertex is its index plus 1, so the list of X words in a program shows directly in
    // which order the vertices were reached.
    QVector<ZelXPoint> points;
    for (int i = 0; i < 5; ++i)
        points.append(tubeOnSkin(i + 1.0, M_PI / 2.0 + 0.1 * i, 2.0));
    Kontour3d contour = tubeClosedChain(0, points);
    contour.unrollRadius = 2.0;
    return contour;
}

// The square 0.4 wide round (5, 2, 0) on the +Y side, its lead from (5, 0) to (5.2, 0) in flat
// coordinates, which roll onto the +Y side.
Kontour3d programSquare(int surface)
{
    // The corner order fixes the expected programs: with lead pointer 0 the cut starts at the
    // first corner and ends in turn at X 4.8, 4.8, 5.2 and 5.2. A corner at z 0.2 lies atan(0.2 /
    // 2) = 5.7106 degrees before the side, at 84.2894 from the top.
    const QVector<ZelXPoint> corners = {ZelXPoint(5.2, 2, 0.2), ZelXPoint(4.8, 2, 0.2),
                                        ZelXPoint(4.8, 2, -0.2), ZelXPoint(5.2, 2, -0.2)};
    Kontour3d contour = tubeClosedChain(surface, corners);
    contour.unrollRadius = 2.0;
    contour.centroid = ZelXPoint(5, 2, 0);
    contour.lead.x0 = 5.0;
    contour.lead.y0 = 0.0;
    contour.lead.x2 = 5.2;
    contour.lead.y2 = 0.0;
    contour.lead.pointer = 0;
    contour.lead.is_middle = false;
    return contour;
}

// A straight end at X x: 8 lines round the tube of radius 2.
Kontour3d programRing(double x)
{
    // The points stand 45 degrees apart. The chain closes back to the first one, which gives eight
    // lines and so eight cuts for an end.
    QVector<ZelXPoint> points;
    for (int i = 0; i < 8; ++i)
        points.append(tubeOnSkin(x, 2.0 * M_PI * i / 8, 2.0));
    Kontour3d contour = tubeClosedChain(0, points);
    contour.unrollRadius = 2.0;
    return contour;
}

// The same point of the cross-section, wherever along the tube.
bool programOnSection(const ZelXPoint &a, const ZelXPoint &b)
{
    // X is left out on purpose, because the end bevel shifts the whole contour along the tube
    // while the point stays where it was round the section.
    return std::fabs(a.y - b.y) < 1e-12 && std::fabs(a.z - b.z) < 1e-12;
}

// The value of the word `letter` of a program line, comments left out; NaN without one.
double programWord(const QString &line, QChar letter)
{
    // Comments go first, since a letter inside the brackets could otherwise be taken for the word.
    // In "(ROUND==MOVE)G90 G0 X5 Y0" the search then sees only the codes after the bracket.
    QString text = line;
    text.remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")));
    // The letter is put into the pattern as it is, so it must not be a character with a meaning in
    // regular expressions. The first match counts, and a number with an exponent is read only up
    // to the exponent.
    const QRegularExpression word(QStringLiteral("%1\\s*(-?[0-9]+(?:\\.[0-9]+)?)").arg(letter));
    const QRegularExpressionMatch m = word.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

// The prefix decides which moves are counted. "G1 X" picks the contour's own cuts and passes over
// the lead "(in)G90 G1 X", the closing move "G90 G1 X" of an end and the still lead "(NR) G1 X".
QStringList programLinesStarting(const QStringList &lines, const QString &prefix)
{
    QStringList found;
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            found << line;
    return found;
}

// The X words of `lines` in order.
QVector<double> programXs(const QStringList &lines)
{
    QVector<double> xs;
    for (const QString &line : lines)
        xs << programWord(line, QLatin1Char('X'));
    return xs;
}

bool programNear(const QVector<double> &actual, const QVector<double> &expected, double tol)
{
    // The lengths must agree first, so a missing or surplus cut fails here and the loop can index
    // both lists.
    if (actual.size() != expected.size())
        return false;
    // The test is written as a negated "within tolerance" because a comparison with NaN is false.
    // A line without the wanted word therefore fails, where a plain "greater than" would let it
    // pass.
    for (int i = 0; i < actual.size(); ++i)
        if (!(std::fabs(actual.at(i) - expected.at(i)) <= tol))
            return false;
    return true;
}

// The nearest of `places` to x.
double programNearest(double x, const QVector<double> &places)
{
    // The list must not be empty. Of two places equally far from x the earlier one wins, as only a
    // strictly smaller distance replaces it.
    double best = places.first();
    for (double p : places)
        if (std::fabs(p - x) < std::fabs(best - x))
            best = p;
    return best;
}

} // namespace programtests

using namespace programtests;

// QtTest runs init and cleanup round every test function and every data row, so each row gets a
// new model and core and its own copy of the global settings' defaults. A test sets what it needs
// before it calls the writer. The first tests build their contours by hand; the later ones load a
// fixture tree into the model.
class TstTubeProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offsetByChuck_data();
    void offsetByChuck();
    void unknownKindsWriteNothing_data();
    void unknownKindsWriteNothing();
    void cutOrderFromLead_data();
    void cutOrderFromLead();
    void badPointerLeavesOnlyThatCutoutOut();
    void endBevel_data();
    void endBevel();
    void endsWithoutWeldPreparation();
    void endContourAxes_data();
    void endContourAxes();
    void tiltSmoothing_data();
    void tiltSmoothing();
    void cutoutBevelTilts();
    void stillCutout_data();
    void stillCutout();
    void cutoutsByChuckSide_data();
    void cutoutsByChuckSide();
    void threeHolesInOrder_data();
    void threeHolesInOrder();
    void writtenTwiceAlike();
    void jobParsesBack_data();
    void jobParsesBack();

private:
    // The pointer from the model is dereferenced without a check. The tests that use this load a
    // fixture into the model first and stop if the load fails.
    KPart3d &part() { return *model->getTubePart(); }
    TubeModel3D *model = nullptr;
    FakeCoreBase *core = nullptr;
    ScopedCoreObject *scope = nullptr;
};

// The tube code reads its settings from globals, so they are set back here to values that do not
// depend on the test that ran before.
void TstTubeProgram::init()
{
    TubeShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
    // Orientation 1 puts the tube along X, and chuck 1 has the left end written first. Tests of
    // the other cases overwrite these two after init.
    cad3d_settings.tube_pipe_orientation = 1;
    cad3d_settings.tube_chuck_position = 1;
    cad3d_settings.cutheight = 0.06;
    CutoutsData.clear();
    LeftEndData = cutout_configuration_t{};
    RightEndData = cutout_configuration_t{};
    // The order matters: the scope is built on the core, and the model is made while both exist.
    core = new FakeCoreBase;
    scope = new ScopedCoreObject(core);
    model = new TubeModel3D;
}

// QtTest calls this after a failed row too. The objects go in the reverse order of init, so the
// core outlives the scope built on it and both outlive the model. The globals are cleared as well,
// which leaves nothing for other test classes run in the same process.
void TstTubeProgram::cleanup()
{
    delete model;
    model = nullptr;
    delete scope;
    scope = nullptr;
    delete core;
    core = nullptr;
    CutoutsData.clear();
    TubeShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
}

// The part runs from 0.5 to 20.5. Chuck 1 gives x - minX, so 30 becomes 29.5. Chuck 2 adds the
// part's length of 20 to x and takes off minX, but counted from the far end: -20.5 + 20 = -0.5 and
// 0 + 20 = 20.
void TstTubeProgram::offsetByChuck_data()
{
    QTest::addColumn<int>("chuck");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("offset");
    QTest::newRow("chuck 1 at 0") << 1 << 0.0 << -0.5;
    QTest::newRow("chuck 2 at -maxX") << 2 << -20.5 << -0.5;
    QTest::newRow("chuck 2 at 0") << 2 << 0.0 << 20.0;
    QTest::newRow("chuck 1 at 30") << 1 << 30.0 << 29.5;
    // Any offset already in the record stays when the chuck is neither 1 nor 2; 7 is what the test
    // puts there.
    QTest::newRow("chuck 3 keeps it") << 3 << 0.0 << 7.0;
}

void TstTubeProgram::offsetByChuck()
{
    QFETCH(int, chuck);
    QFETCH(double, x);
    QFETCH(double, offset);
    cad3d_settings.tube_chuck_position = chuck;
    KPart3d p;
    p.minX = 0.5;
    p.maxX = 20.5;
    // The offset and the tube type start with values no expected result of chuck 1 or 2 shares, so
    // a writer that left them alone would show. The type has to be overwritten for chuck 3 too,
    // although the offset is kept there.
    p.printData.xOffset = 7.0;
    p.printData.tubeType = 5;
    QStringList lines;
    double a = 0.0, b = 0.0;
    p.generateGCode(lines, a, b, x);
    QCOMPARE(p.printData.xOffset, offset);
    QCOMPARE(p.printData.tubeType, 0);
    // Empty contours write nothing.
    QVERIFY(lines.isEmpty());
}

void TstTubeProgram::unknownKindsWriteNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("oval") << 2;
    QTest::newRow("T") << 5;
    QTest::newRow("above H beam") << 7;
    QTest::newRow("negative") << -1;
}

// The part gets two ends and a cutout, so an empty program can only come from the kind of tube and
// not from a lack of contours.
void TstTubeProgram::unknownKindsWriteNothing()
{
    QFETCH(int, kind);
    KPart3d p;
    programPart(p);
    p.tubeType = kind;
    p.leftEndOuter = programRing(0.0);
    p.rightEndOuter = programRing(20.0);
    p.cutoutContours = {programSquare(0)};
    LogCapture log;
    QStringList lines;
    double a = 0.0, b = 0.0;
    p.generateGCode(lines, a, b, 0.0);
    QVERIFY(lines.isEmpty());
    QCOMPARE(log.count(QStringLiteral("GENERATE_TUBE_PLASMA::UNKNOWN_TUBE %1").arg(kind)), 1);

    // The same part as a round tube writes both ends and the cutout.
    p.tubeType = 0;
    // The list is still empty here, so the count below belongs to this call alone: one M74 closes
    // each of the two ends and the cutout.
    p.generateGCode(lines, a, b, 0.0);
    QCOMPARE(lines.count(QStringLiteral("M74\r\n")), 3);
}

// The last column holds the X at which each cut ends, in cutting order. Five segments give five
// cuts; a lead that meets the contour inside a segment splits that segment and gives a sixth.
void TstTubeProgram::cutOrderFromLead_data()
{
    QTest::addColumn<int>("pointer");
    QTest::addColumn<bool>("middle");
    QTest::addColumn<bool>("still");
    QTest::addColumn<QVector<double>>("ends");
    // Segment i runs from the vertex at X i + 1 to the next one.
    QTest::newRow("at vertex 2") << 2 << false << false << QVector<double>{4, 5, 1, 2, 3};
    // The contact at X 3.5 lies between vertices 3 and 4. The first cut takes the rest of segment
    // 2 to X 4, the round goes on to X 3, and the last cut closes at 3.5.
    QTest::newRow("inside segment 2") << 2 << true << false << QVector<double>{4, 5, 1, 2, 3, 3.5};
    QTest::newRow("at vertex 0") << 0 << false << false << QVector<double>{2, 3, 4, 5, 1};
    // Segment 4 is the one that runs back from X 5 to X 1, so a contact at 4.5 makes X 1 the first
    // end and 4.5 the last.
    QTest::newRow("still, inside segment 4")
        << 4 << true << true << QVector<double>{1, 2, 3, 4, 5, 4.5};
    // The valid pointers are 0 to 4. An empty list marks the rows in which the whole cutout must
    // be refused.
    QTest::newRow("pointer = count") << 5 << false << false << QVector<double>{};
    QTest::newRow("still, pointer = count") << 5 << true << true << QVector<double>{};
    QTest::newRow("negative pointer") << -1 << false << false << QVector<double>{};
}

void TstTubeProgram::cutOrderFromLead()
{
    QFETCH(int, pointer);
    QFETCH(bool, middle);
    QFETCH(bool, still);
    QFETCH(QVector<double>, ends);
    Kontour3d contour = programPentagon();
    contour.lead.pointer = pointer;
    contour.lead.is_middle = middle;
    // The contact point is taken from the last expected X, because the cut has to close where the
    // lead met the contour. Flat y 0 rolls onto the +Y side, which is why the closing line has
    // A90.
    contour.lead.x2 = ends.isEmpty() ? 0.0 : ends.last();
    contour.lead.y2 = 0.0;
    part3d_print_data_t d = programRecord();
    QStringList lines;
    double a = 0.0;
    LogCapture log;
    MessageCollector messages;
    if (still)
        contour.printRoundNRCutoutForPlasma(lines, &d, a);
    else
        contour.printRoundCutoutForPlasma(lines, &d, a);

    if (ends.isEmpty()) {
        // Nothing of the cutout, lead and cutting codes included; the log and the operator say
        // which.
        QVERIFY(lines.isEmpty());
        // The turning and the still writer report a bad pointer with the same text, so one pattern
        // serves both.
        QCOMPARE(log.count(QStringLiteral(
                     "ERROR===printRoundCutoutForPlasma===wrong lead pointer %1 >= 5")
                                .arg(pointer)),
                 1);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().level, 1);
        // The operator finds the cutout by its place along the tube: the vertices run from X 1 to
        // 5, and their middle is 3.
        QVERIFY2(messages.texts().first().contains(QStringLiteral("cutout at X 3")),
                 qPrintable(messages.texts().first()));
        return;
    }
    QVERIFY(messages.messages().isEmpty());
    QCOMPARE(lines.last(), QStringLiteral("M74\r\n"));
    const QStringList cuts = programLinesStarting(lines, QStringLiteral("G1 X"));
    QVERIFY2(programNear(programXs(cuts), ends, 1e-9), qPrintable(cuts.join(QString())));
    // The contour keeps the cuts in the order in which they were written, one entry for each "G1
    // X" line, with the split segment counted twice.
    QCOMPARE(contour.cutSegments.size(), ends.size());
    if (middle && !still) {
        // The cut closes at the contact point, rolled onto the +Y side at tilt 0.
        QCOMPARE(cuts.last(), QStringLiteral("G1 X%1 Y0 Z2.06 A90 B0 F100\r\n").arg(ends.last()));
        // The first stored cut starts exactly where the last one closes, so the cutout has neither
        // a gap nor an overlap at the contact point.
        QCOMPARE(contour.cutSegments.first().start.x, ends.last());
        QCOMPARE(contour.cutSegments.first().type, 0);
    }
}

// The bad cutout comes first in the cutting order, so the good one behind it shows that the error
// ends that contour and not the program.
void TstTubeProgram::badPointerLeavesOnlyThatCutoutOut()
{
    KPart3d p;
    programPart(p);
    Kontour3d bad = programPentagon();
    bad.lead.pointer = 5;
    Kontour3d good = programPentagon();
    good.lead.pointer = 1;
    // Chuck 1 writes the last cutout first.
    p.cutoutContours = {good, bad};
    MessageCollector messages;
    QStringList lines;
    double a = 0.0, b = 0.0;
    p.generateGCode(lines, a, b, 0.0);
    QCOMPARE(messages.messages().size(), 1);
    // Five cuts and one M74 make up the good cutout. A lead or a code left over from the refused
    // one would raise the count.
    QCOMPARE(lines.size(), 6);
    // Pointer 1 starts the cut at the vertex at X 2, so the first end is X 3 and the last is X 2
    // again.
    QVERIFY(programNear(programXs(programLinesStarting(lines, QStringLiteral("G1 X"))),
                        {3, 4, 5, 1, 2}, 1e-9));
}

void TstTubeProgram::endBevel_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("v");
    QTest::newRow("left") << 1 << 37.5 << 0.10957705722156971 << 0.6544984694978736;
    QTest::newRow("right") << 0 << 37.5 << -0.10957705722156971 << -0.6544984694978736;
    QTest::newRow("bevel off") << 1 << 0.0 << 0.0 << 0.0;
}

void TstTubeProgram::endBevel()
{
    QFETCH(int, side);
    QFETCH(double, angle);
    QFETCH(double, dx);
    QFETCH(double, v);
    Kontour3d end = programRing(side == 1 ? 0.0 : 20.0);
    // The copy is taken before the bevel is applied, because addEndRoundBevelAngle changes the
    // segments in place.
    const Kontour3d before = end;
    end.setBevel(angle);
    part3d_print_data_t d = programRecord();
    end.addEndRoundBevelAngle(&d, side);
    // The rotation does not jump anywhere round a straight end, so smoothing has no corner to work
    // on and adds no segment.
    QCOMPARE(end.segments.size(), before.segments.size());
    for (int i = 0; i < end.segments.size(); ++i) {
        const KSegment3d &s = end.segments.at(i);
        QVERIFY(std::fabs(s.start.x - before.segments.at(i).start.x - dx) < 1e-12);
        QVERIFY(std::fabs(s.end.x - before.segments.at(i).end.x - dx) < 1e-12);
        QVERIFY(std::fabs(s.start.v - v) < 1e-15 && std::fabs(s.end.v - v) < 1e-15);
    }
}

// The bevel used for an end comes from the weld preparation of the part. The value set on the
// contour beforehand must have no effect while the preparation is off.
void TstTubeProgram::endsWithoutWeldPreparation()
{
    // Both ends bevelled before; without weld preparation they are cut straight.
    KPart3d p;
    programPart(p);
    p.leftEndOuter = programRing(0.0);
    p.rightEndOuter = programRing(20.0);
    p.leftEndOuter.setBevel(30.0);
    p.rightEndOuter.setBevel(30.0);
    QStringList lines;
    double a = 0.0, b = 0.0;
    p.generateGCode(lines, a, b, 0.0);
    QStringList cuts = programLinesStarting(lines, QStringLiteral("G1 X"));
    // Eight cuts for each end. With chuck 1 the left end is written first, so indices 0 to 7 are
    // at X 0 and the rest at X 20.
    QCOMPARE(cuts.size(), 16);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(programWord(cuts.at(i), QLatin1Char('X')), i < 8 ? 0.0 : 20.0);
        QCOMPARE(programWord(cuts.at(i), QLatin1Char('B')), 0.0);
    }
    // The part's own contours keep what they had.
    QVERIFY(p.leftEndOuter.bevel);

    // Weld preparation 37.5 on the left: shifted right by 0.1096 and tilted; the right end at
    // 30: shifted left by 0.18 sin 30 = 0.09 and tilted back.
    p.leftWeldPreparation = 1;
    p.leftBevelAngle = 37.5;
    p.rightWeldPreparation = 1;
    p.rightBevelAngle = 30.0;
    // The second program starts from an empty list, so that the count of 16 and the indices below
    // apply to it alone.
    lines.clear();
    p.generateGCode(lines, a, b, 0.0);
    cuts = programLinesStarting(lines, QStringLiteral("G1 X"));
    QCOMPARE(cuts.size(), 16);
    for (int i = 0; i < 16; ++i) {
        // The X words carry four decimals, so the shift of 0.10958 reads 0.1096, and the right end
        // stands at 20 - 0.09 = 19.91.
        QCOMPARE(programWord(cuts.at(i), QLatin1Char('X')), i < 8 ? 0.1096 : 19.91);
        QCOMPARE(programWord(cuts.at(i), QLatin1Char('B')), i < 8 ? 37.5 : -30.0);
    }
    // The shift must not stay in the part's contour. If it did, each further writing would move
    // the end once more.
    QCOMPARE(p.leftEndOuter.segments.first().start.x, 0.0);
}

// The mitre list gives a shift of 0 at the top and 0.12 at the bottom. At A 90, halfway between,
// it is 0.06, and the tilt follows from shift over wall: 0.06 / 0.12 gives 26.5651 degrees, 0.12 /
// 0.12 gives 45. The closing move returns to A 90 but keeps the tilt of the last cut.
void TstTubeProgram::endContourAxes_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("axisB");
    QTest::addColumn<QStringList>("expected");
    // The mitre tilt at A 90 is atan(0.06 / 0.12), at A 180 atan(1).
    QTest::newRow("along X, mitre") << 1 << 1
                                    << QStringList{"G1 X0 Y0 Z2.06 A90 B26.5651 F100",
                                                   "G1 X0 Y0 Z2.06 A180 B45 F100",
                                                   "G90 G1 X0.1Y0Z2.06A90B45", "M74"};
    // With the tube along Y the X and Y words change places, and so do A and B: the rotation is
    // now in B and the tilt in A.
    QTest::newRow("along Y, mitre") << 2 << 1
                                    << QStringList{"G1 Y0 X0 Z2.06 A26.5651 B90 F100",
                                                   "G1 Y0 X0 Z2.06 A45 B180 F100",
                                                   "G90 G1 Y0.1X0Z2.06A45B90", "M74"};
    QTest::newRow("along X, no tilting torch") << 1 << 0
                                               << QStringList{"G1 X0 Y0 Z2.06 A90 B0 F100",
                                                              "G1 X0 Y0 Z2.06 A180 B0 F100",
                                                              "G90 G1 X0.1Y0Z2.06A90B0", "M74"};
    // For an orientation other than 1 or 2 the moves come out as empty lines, yet their number and
    // the closing M74 stay the same.
    QTest::newRow("no axis words") << 3 << 1 << QStringList{"", "", "", "M74"};
}

void TstTubeProgram::endContourAxes()
{
    QFETCH(int, orientation);
    QFETCH(int, axisB);
    QFETCH(QStringList, expected);
    cad3d_settings.tube_pipe_orientation = orientation;
    cad3d_settings.AxisB = axisB;
    // From the top over the +Y side to the bottom; the lead meets the contour on the +Y side.
    Kontour3d end(0);
    const ZelXPoint top(0, 0, 2), side(0, 2, 0), bottom(0, 0, -2);
    end.segments = {tubeSegment(top, side), tubeSegment(side, bottom)};
    end.unrollRadius = 2.0;
    // A contact inside a segment makes the writer add the closing move back to the lead's end at X
    // 0.1; it is the third expected line.
    end.lead.is_middle = true;
    end.lead.x2 = 0.1;
    end.lead.y2 = 0.0;
    mitter_incline_t m0, m1;
    m1.angle = M_PI;
    m1.deltaX = 0.12;
    end.mitterList = {m0, m1};
    part3d_print_data_t d = programRecord();
    QStringList lines;
    double a = 0.0;
    end.printRoundContourForPlasma(lines, &d, a);
    QCOMPARE(tubeJobLines(lines.join(QString())), expected);
    // The rotation handed back is that of the closing move, 90 degrees, and not the 180 at which
    // the last segment ended. The next contour goes on from it.
    QCOMPARE(a, M_PI / 2.0);
}

// The rows take a change of rotation on either side of the limit, 0.1745 rad for 10 degrees and
// 0.0524 rad for 3. They show that the limit lies between the two, not where it is.
void TstTubeProgram::tiltSmoothing_data()
{
    QTest::addColumn<double>("change");
    QTest::addColumn<bool>("inserted");
    QTest::newRow("10 degrees") << 0.1745 << true;
    QTest::newRow("3 degrees") << 0.0524 << false;
    QTest::newRow("none") << 0.0 << false;
}

void TstTubeProgram::tiltSmoothing()
{
    QFETCH(double, change);
    QFETCH(bool, inserted);
    Kontour3d end(0);
    const ZelXPoint p0(0, 0, 2), p1(0, 2, 0), p2(0, 0, -2), p3(0, -2, 0);
    end.segments = {tubeSegment(p0, p1), tubeSegment(p1, p2), tubeSegment(p2, p3)};
    // The tube rotation changes by `change` from the second segment on.
    for (int i = 1; i < 3; ++i)
        end.segments[i].start.u = end.segments[i].end.u = change;
    // The bevel has to be set before the call below, which reads it to work out the shift and the
    // tilt.
    end.setBevel(37.5);
    part3d_print_data_t d = programRecord();
    end.addEndRoundBevelAngle(&d, 1);

    // Only the corner between the first and the second segment has a jump in rotation. The second
    // and third share one value, so at most one segment is added.
    QCOMPARE(end.segments.size(), inserted ? 4 : 3);
    // Index 1 is the added segment if there is one, else the original second segment.
    const KSegment3d &second = end.segments.at(1);
    if (inserted) {
        // No length: the torch turns at the corner to the new rotation.
        QVERIFY(tubeSamePoint(second.start, second.end));
        QVERIFY(programOnSection(second.end, p1));
        QCOMPARE(second.start.u, 0.0);
        QCOMPARE(second.end.u, change);
        QCOMPARE(end.segments.at(2).start.u, change);
    } else {
        // Below the limit no segment is added. The start of the second segment takes over the
        // rotation at which the first one ended, 0, and the change is spread over its length.
        QVERIFY(programOnSection(second.end, p2));
        QCOMPARE(second.start.u, 0.0);
        QCOMPARE(second.end.u, change);
    }
    // The added segment carries the bevel tilt as well; without it the torch would stand upright
    // for a moment at the corner.
    for (const KSegment3d &s : qAsConst(end.segments))
        QCOMPARE(s.start.v, 0.6544984694978736);
}

void TstTubeProgram::cutoutBevelTilts()
{
    // A square cutout on top of the tube, the cut running along +X, then across: the bevel
    // goes into the rotation while the cut runs along the tube and into the tilt across it.
    const double R = 2.06;
    Kontour3d cutout(0);
    const ZelXPoint a(4, 0, 2), b(6, 0, 2);
    const ZelXPoint c(6, 2 * std::sin(0.2), 2 * std::cos(0.2));
    cutout.segments = {tubeSegment(a, b), tubeSegment(b, c)};
    cutout.setBevel(30.0);
    part3d_print_data_t d = programRecord();
    cutout.addRoundBevelAngle(&d);

    // The expected angles are written as atan of this tangent, which for a bevel of 30 degrees
    // gives 0.5236 rad.
    const double t = std::tan(30.0 * M_PI / 180.0);
    // First segment along +X: direction 0, u = -atan(tan 30), v = 0.
    QCOMPARE(cutout.segments.size(), 3);
    // Two cuts and one turn between them make three segments: the cut along the tube, the turn,
    // the cut across.
    const KSegment3d &along = cutout.segments.at(0);
    QVERIFY(std::fabs(along.end.u + std::atan(t)) < 1e-12);
    QVERIFY(std::fabs(along.end.v) < 1e-12);
    QCOMPARE(along.end.c, 0.0);
    // Across the tube toward +Y: c = R sin(0.2 - 0) grows, the direction is -pi/2: u = 0,
    // v = atan(tan 30). The change of 60 degrees is turned on a segment of no length first.
    const KSegment3d &turn = cutout.segments.at(1);
    QVERIFY(tubeSamePoint(turn.start, turn.end));
    const KSegment3d &across = cutout.segments.at(2);
    // The sideways offset at the end is 2.06 * sin 0.2 = 0.4093, while the whole rotation of the
    // cut is taken back to 0.
    QVERIFY(std::fabs(across.end.c - R * std::sin(0.2)) < 1e-12);
    QVERIFY(std::fabs(across.end.u) < 1e-12);
    QVERIFY(std::fabs(across.end.v - std::atan(t)) < 1e-12);
    // The turn starts from the rotation of the cut before it and ends with the tilt of the cut
    // after it, so no axis jumps at either joint.
    QCOMPARE(turn.start.u, along.end.u);
    QCOMPARE(turn.end.v, across.start.v);
}

// The tube stays at 90 degrees, with the +Y side on top, and the torch makes the outline in X and
// Y. In that position a corner at z 0.2 lies at Y -0.2, so the first cut, from (5.2, 0.2) to (4.8,
// 0.2) in x and z, ends at X4.8 Y-0.2.
void TstTubeProgram::stillCutout_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("along X") << 1
                             << QStringList{"(NON-ROTATING) G0 X5 Y0 Z2.5 A90 B0 F100",
                                            "(ROUND==SETZ)G92 Z2.06",
                                            "M71",
                                            "(NR) G1 X5.2 Y0 Z2.06 A90 B0",
                                            "G1 X4.8 Y-0.2 Z2.06 A90 B0 F100",
                                            "G1 X4.8 Y0.2 Z2.06 A90 B0 F100",
                                            "G1 X5.2 Y0.2 Z2.06 A90 B0 F100",
                                            "G1 X5.2 Y-0.2 Z2.06 A90 B0 F100",
                                            "M74",
                                            "G10 L2 P#5220 Z#190 (Restore Z Work Zero)"};
    QTest::newRow("along Y") << 2
                             << QStringList{"(NON-ROTATING) G0 X0 Y5 Z2.5 A0 B90 F100",
                                            "(ROUND==SETZ)G92 Z2.06",
                                            "M71",
                                            "(NR) G1 X0 Y5.2 Z2.06 B90 A0",
                                            "G1 X-0.2 Y4.8 Z2.06 A0 B90 F100",
                                            "G1 X0.2 Y4.8 Z2.06 A0 B90 F100",
                                            "G1 X0.2 Y5.2 Z2.06 A0 B90 F100",
                                            "G1 X-0.2 Y5.2 Z2.06 A0 B90 F100",
                                            "M74",
                                            "G10 L2 P#5220 Z#190 (Restore Z Work Zero)"};
    // Without a known orientation the axis words are missing, but the feed of the moves and the
    // codes for the Z zero and the torch are written all the same.
    QTest::newRow("no axis words") << 3
                                   << QStringList{" F100", "(ROUND==SETZ)G92 Z2.06", "M71", "",
                                                  " F100", " F100", " F100", " F100", "M74",
                                            "G10 L2 P#5220 Z#190 (Restore Z Work Zero)"};
}

void TstTubeProgram::stillCutout()
{
    QFETCH(int, orientation);
    QFETCH(QStringList, expected);
    cad3d_settings.tube_pipe_orientation = orientation;
    // The outline is cut with the tube held still only for chuck 2. For chuck 1 the same contour
    // is written with the tube turning, as cutoutsByChuckSide checks.
    cad3d_settings.tube_chuck_position = 2;
    KPart3d p;
    programPart(p);
    Kontour3d still = programSquare(0);
    still.config.motionStrategy = 1;
    p.cutoutContours = {still};
    QStringList lines;
    double a = 0.0, b = 0.0;
    // Chuck 2 adds the length of 20 to the place, so -20 leaves the cutout at its own X of 5.
    p.generateGCode(lines, a, b, -20.0);
    QCOMPARE(tubeJobLines(lines.join(QString())), expected);
    QCOMPARE(a, M_PI / 2.0);
}

// With chuck 2 a still cutout is written from the outer skin and its inner-skin contour is
// dropped, while a turning one has to lie on the skin its base names. The last row combines chuck
// 1 with values that differ from those, and the contour is still written, turning. An empty string
// stands for no output.
void TstTubeProgram::cutoutsByChuckSide_data()
{
    QTest::addColumn<int>("chuck");
    QTest::addColumn<int>("motion");
    QTest::addColumn<int>("surface");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("written");
    QTest::newRow("chuck 2, still, outer skin") << 2 << 1 << 0 << 1 << "still";
    QTest::newRow("chuck 2, still, inner skin") << 2 << 1 << 1 << 1 << "";
    QTest::newRow("chuck 2, turning, base 2") << 2 << 0 << 0 << 2 << "";
    QTest::newRow("chuck 2, turning, inner base inner") << 2 << 0 << 1 << 1 << "turning";
    QTest::newRow("chuck 1, still, inner skin, base 2") << 1 << 1 << 1 << 2 << "turning";
}

void TstTubeProgram::cutoutsByChuckSide()
{
    QFETCH(int, chuck);
    QFETCH(int, motion);
    QFETCH(int, surface);
    QFETCH(int, base);
    QFETCH(QString, written);
    cad3d_settings.tube_chuck_position = chuck;
    KPart3d p;
    programPart(p);
    Kontour3d cutout = programSquare(surface);
    cutout.config.motionStrategy = motion;
    cutout.config.contourBase = base;
    p.cutoutContours = {cutout};
    QStringList lines;
    double a = 0.0, b = 0.0;
    // The two placements cancel the different offsets of the chucks, so one expected text serves
    // both turning rows.
    p.generateGCode(lines, a, b, chuck == 2 ? -20.0 : 0.0);
    const QString text = lines.join(QString());
    if (written.isEmpty())
        QVERIFY2(lines.isEmpty(), qPrintable(text));
    else if (written == QLatin1String("still"))
        QVERIFY(text.startsWith(QStringLiteral("(NON-ROTATING) G0")));
    else
        QCOMPARE(text, QStringLiteral("G1 X4.8 Y0 Z2.06 A84.2894 B0 F100\r\n"
                                      "G1 X4.8 Y0 Z2.06 A95.7106 B0 F100\r\n"
                                      "G1 X5.2 Y0 Z2.06 A95.7106 B0 F100\r\n"
                                      "G1 X5.2 Y0 Z2.06 A84.2894 B0 F100\r\n"
                                      "M74\r\n"));
}

// The places are the nominal X of the left end, the three holes and the right end. Chuck 2 works
// through the same list backwards, ends included.
void TstTubeProgram::threeHolesInOrder_data()
{
    QTest::addColumn<int>("chuck");
    QTest::addColumn<QVector<double>>("order");
    QTest::newRow("chuck 1") << 1 << QVector<double>{0, 2, 5, 8, 20};
    QTest::newRow("chuck 2") << 2 << QVector<double>{20, 8, 5, 2, 0};
}

void TstTubeProgram::threeHolesInOrder()
{
    QFETCH(int, chuck);
    QFETCH(QVector<double>, order);
    cad3d_settings.tube_chuck_position = chuck;
    // These settings must be in place before the update and the lead pass. Several return in the
    // job multiplied by 1000: pierce height 0.15 as Q150, pierce time 0.5 as Q500, the cut height
    // of 0.06 from init as Q60.
    cad3d_settings.lead_size = 0.2;
    cad3d_settings.lift_height = 0.5;
    cad3d_settings.cutspeed = 100.0;
    cad3d_settings.pierce_height = 0.15;
    cad3d_settings.pierce_time = 0.5;
    // The update has to come first, as round4leads places the leads on the contours it produced.
    QVERIFY(tubeUpdateFromFile(*model, programData("round-three-holes.pipe3d")));
    part().round4leads();
    QCOMPARE(part().cutoutContours.size(), 3);
    const QStringList lines = tubeJobLines(tubeJobText(part()));
    // Both chuck sides place the part at X - minX.
    QCOMPARE(part().printData.xOffset, -part().minX);

    // The header is compared as a whole and in order. The diameter of 4 appears once as 4.000 and
    // then multiplied by 1000 for the sizes; the lift height is radius 2 plus 0.5.
    const QStringList header = {"(Tube-test)",
                                "G90 G91.1 G40 G17",
                                "G21",
                                "G10L80 P7449 Q100 (Set Tube Type)",
                                "G10L80 P7450 Q4.000 (Set Tube Diameter)",
                                "G10L80 P7453 Q0 (Y-Tube Disable)",
                                "G10L80 P8080 Q4000 (Diameter)",
                                "G10L80 P8081 Q4000 (Profile SizeA)",
                                "G10L80 P8082 Q4000 (Profile SizeB)",
                                "G10L80 P8083 Q4000 (Profile Diagonal AB)",
                                "G10L80 P8086 Q60 (Set PLC Cut Height)",
                                "G10L80 P8087 Q150 (Set PLC Pierce Height)",
                                "(Lift)G90 G0 Z2.5 B0",
                                "M212 (  )",
                                "#190=#[5203+20*#5220] (Keep Z Work Zero)"};
    QCOMPARE(lines.mid(0, header.size()), header);
    const QStringList footer = {"G10 L2 P#5220 Z#190 (Restore Z Work Zero)", "M30(End Program)"};
    QCOMPARE(lines.mid(lines.size() - footer.size()), footer);

    // Five contours, each opened with the height references and the approach over its pierce
    // point, cut, and closed with the cutting-off, the lift and the Z zero given back.
    const QStringList moves = programLinesStarting(lines, QStringLiteral("(ROUND==MOVE)"));
    // Two ends and three holes give five approach moves, so the walk below can take one entry of
    // the order for each contour.
    QCOMPARE(moves.size(), 5);
    QVector<double> found;
    // A pierce point stands off the nominal place by the lead, so its X is assigned to the nearest
    // place before the orders are compared.
    for (const QString &move : moves)
        found << programNearest(programWord(move, QLatin1Char('X')), order);
    QCOMPARE(found, order);

    const Kontour3d *left = part().leftEnd();
    const Kontour3d *right = part().rightEnd();
    QVector<int> cutCounts;
    for (const Kontour3d *c : {left, right})
        cutCounts << c->segments.size();
    int contour = 0;
    // From here the index walks through the job contour by contour. Each round must consume
    // exactly the lines of one contour, or the fixed offsets of the next round would hit the wrong
    // lines.
    int i = header.size();
    while (i < lines.size() - footer.size()) {
        // The top of the material is given as the radius multiplied by 1000, 2000 for a tube of
        // diameter 4.
        QCOMPARE(lines.mid(i, 5), (QStringList{"G10L80 P8085 Q2000 (Z TOP MATERIAL)",
                                               "G10L80 P8086 Q60 (CUT HEIGHT)",
                                               "G10L80 P8087 Q150 (PIERCE HEIGHT)",
                                               "G10L80 P8088 Q500 (PIERCE TIME)",
                                               "G10L80 P8089 Q0 (EDGE)"}));
        QVERIFY(lines.at(i + 5).startsWith(QStringLiteral("(ROUND==MOVE)G90 G0 X")));
        QCOMPARE(lines.at(i + 6), QStringLiteral("(ROUND==SETZ)G92 Z2.06"));
        QCOMPARE(lines.at(i + 7), QStringLiteral("M71"));
        QVERIFY(lines.at(i + 8).startsWith(QStringLiteral("(in)G90 G1 X")));
        i += 9;
        int cuts = 0;
        // No bevel: every cut on top of the tube at the torch radius, tilt 0, at the cut feed.
        const QRegularExpression cut(
            QStringLiteral("^G1 X-?[0-9.]+ Y0 Z2\\.06 A-?[0-9.]+ B0 F100$"));
        // The loop needs no bound of its own: neither the codes that close a contour nor the
        // footer begin with "G1 X".
        while (lines.at(i).startsWith(QStringLiteral("G1 X"))) {
            QVERIFY2(cut.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
            ++cuts;
            ++i;
        }
        const double at = order.at(contour);
        // The exact comparison works because the places are the literals of the data rows and not
        // calculated values.
        if (at == 0.0 || at == 20.0) {
            QCOMPARE(cuts, (at == 0.0 ? left : right)->segments.size());
            // For an end the closing move to the contact point starts with "G90", so the loop
            // above did not count it and it has to be stepped over here.
            if ((at == 0.0 ? left : right)->lead.is_middle)
                QVERIFY(lines.at(i++).startsWith(QStringLiteral("G90 G1 X")));
        } else {
            const Kontour3d *hole = nullptr;
            // The holes stand 3 apart, so a window of 0.5 round the nominal place can match just
            // one of them.
            for (const Kontour3d &c : part().cutoutContours)
                if (std::fabs(c.centroid.x - at) < 0.5)
                    hole = &c;
            QVERIFY(hole);
            // A hole closes with an ordinary "G1 X" cut, unlike an end. A contact inside a segment
            // therefore adds one to the count.
            QCOMPARE(cuts, hole->segments.size() + (hole->lead.is_middle ? 1 : 0));
        }
        // The contour's G92 moved the Z zero onto the tube: the next contour starts from the
        // operator's again.
        QCOMPARE(lines.mid(i, 4),
                 (QStringList{"M74", "(ROUND==Lift)G90 G0 Z2.5 B0", QString(),
                              "G10 L2 P#5220 Z#190 (Restore Z Work Zero)"}));
        i += 4;
        ++contour;
    }
    QCOMPARE(contour, 5);
}

// Bevels on both ends make this test sharp: their shift along the tube would add up from one
// writing to the next if the writer worked on the part's own contours.
void TstTubeProgram::writtenTwiceAlike()
{
    cad3d_settings.lead_size = 0.2;
    cad3d_settings.cutspeed = 100.0;
    QVERIFY(tubeUpdateFromFile(*model, programData("round-three-holes.pipe3d")));
    part().round4leads();
    part().leftWeldPreparation = 1;
    part().leftBevelAngle = 37.5;
    part().rightWeldPreparation = 1;
    part().rightBevelAngle = 30.0;
    const double leftX = part().leftEnd()->segments.first().start.x;
    const QString first = tubeJobText(part());
    QCOMPARE(tubeJobText(part()), first);
    QCOMPARE(part().leftEnd()->segments.first().start.x, leftX);

    // Two placements of the part along the stock: the same lines, X 30 further.
    tubeCopyPrintData(part());
    QStringList here, there;
    double a = 0.0, b = 0.0;
    part().generateGCode(here, a, b, 0.0);
    // The two angles are passed by reference and come back with the position reached. They are set
    // to 0 again so that both placements start alike.
    a = 0.0;
    b = 0.0;
    part().generateGCode(there, a, b, 30.0);
    const QStringList near = tubeJobLines(here.join(QString()));
    const QStringList far = tubeJobLines(there.join(QString()));
    QCOMPARE(far.size(), near.size());
    const QRegularExpression xWord(QStringLiteral("X(-?[0-9]+(?:\\.[0-9]+)?)"));
    for (int i = 0; i < near.size(); ++i) {
        QString n = near.at(i), f = far.at(i);
        const QRegularExpressionMatch mn = xWord.match(n), mf = xWord.match(f);
        // A line must have an X word in both programs or in neither, so a move cannot be hidden by
        // comparing only those that have one.
        QCOMPARE(mf.hasMatch(), mn.hasMatch());
        if (mn.hasMatch()) {
            // Each X is rounded to four decimals, so either may be off by 0.00005 and their
            // difference by 0.0001. The tolerance leaves a little room above that.
            QVERIFY2(std::fabs(mf.captured(1).toDouble() - mn.captured(1).toDouble() - 30.0) <
                         1.5e-4,
                     qPrintable(n + QLatin1String(" / ") + f));
            // With the X word cut out of both lines, everything else, rotation and tilt included,
            // has to agree character for character.
            n.remove(mn.capturedStart(), mn.capturedLength());
            f.remove(mf.capturedStart(), mf.capturedLength());
        }
        QCOMPARE(f, n);
    }
}

// Each tree is run from both chuck sides, as the side changes the order of the contours and
// whether a cutout is cut with the tube still.
void TstTubeProgram::jobParsesBack_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("chuck");
    QTest::newRow("three holes, chuck 1") << "round-three-holes.pipe3d" << 1;
    QTest::newRow("three holes, chuck 2") << "round-three-holes.pipe3d" << 2;
    QTest::newRow("weld and still, chuck 1") << "round-weld-motion.pipe3d" << 1;
    QTest::newRow("weld and still, chuck 2") << "round-weld-motion.pipe3d" << 2;
}

void TstTubeProgram::jobParsesBack()
{
    QFETCH(QString, tree);
    QFETCH(int, chuck);
    cad3d_settings.tube_chuck_position = chuck;
    cad3d_settings.cutheight = 0.1;
    cad3d_settings.lead_size = 0.2;
    cad3d_settings.lift_height = 0.5;
    cad3d_settings.cutspeed = 100.0;
    // The pointer from qPrintable belongs to a temporary that lives until the end of this
    // statement, which is long enough because programData copies the name into its result.
    QVERIFY(tubeUpdateFromFile(*model, programData(qPrintable(tree))));
    part().round4leads();
    part().leftWeldPreparation = 1;
    part().leftBevelAngle = 37.5;
    const QString text = tubeJobText(part());
    // A failed calculation would be printed as the text nan or inf. The search covers the whole
    // job, comments included.
    QVERIFY(!text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    QVERIFY(!text.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    // Only the weld tree matches. It holds one cutout for a still tube: chuck 2 writes it that way
    // once, chuck 1 not at all.
    if (tree.contains(QStringLiteral("still")) || tree.contains(QStringLiteral("motion")))
        QCOMPARE(text.count(QStringLiteral("(NON-ROTATING) G0")), chuck == 2 ? 1 : 0);

    const QStringList lines = tubeJobLines(text);
    const TubeJobParse parse = tubeParseJob(*core, lines);
    QCOMPARE(parse.result, 0);
    QCOMPARE(parse.errors, 0);
    // The lower limit guards against a parser that reports no error because it has read next to
    // nothing.
    QVERIFY(parse.moves > 100);
    // The rotary axis never turns the long way.
    QVERIFY2(parse.largestTurn <= M_PI + 1e-9, qPrintable(QString::number(parse.largestTurn)));
}

// The class has Q_OBJECT and is defined in a source file, so its moc output must be included at
// the end, after the class is complete.
ZEL_TEST(TstTubeProgram)
#include "tst_tubeprogram.moc"
