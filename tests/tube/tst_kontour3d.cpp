// The 3D tube contour: its bevel from a value or a configuration, the rectangular tube's
// geometry, joining contours forwards and backwards, reversing, the extent and centroid, the
// comparison of two contours, its copies with and without their flat contour, and the full-turn
// direction.
#include <cam/kcontour.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/kontour3d.h>
#include <tube/model/part3d_print_data_t.h>

#include "tubesegment.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Line, clockwise arc about (1, 1, 0), line: (0, 0, 0) to (1, 0, 0) to (2, 1, 0) to (2, 2, 0).
// The arc's end point carries a tube rotation in a, so that swapping shows in every member.
QVector<KSegment3d> lineArcLine()
{
    ZelXPoint arcEnd(2.0, 1.0, 0.0);
    arcEnd.a = 0.25;
    KSegment3d arc = tubeSegment(ZelXPoint(1.0, 0.0, 0.0), arcEnd, 2);
    // The centre lies 1 away from both ends of the arc, and like the corner flag below it is read
    // back after the joins and the reversal.
    arc.center = ZelXPoint(1.0, 1.0, 0.0);
    arc.cornerFlag = 1;
    // The last line starts at arcEnd itself, so it carries the same rotation of 0.25 in a and the
    // three segments meet without a gap.
    return {tubeSegment(ZelXPoint(0.0, 0.0, 0.0), ZelXPoint(1.0, 0.0, 0.0)), arc,
            tubeSegment(arcEnd, ZelXPoint(2.0, 2.0, 0.0))};
}

// A closed square of side 2 at height z: (0,0) (2,0) (2,2) (0,2).
QVector<KSegment3d> square(double z)
{
    const ZelXPoint p0(0.0, 0.0, z), p1(2.0, 0.0, z), p2(2.0, 2.0, z), p3(0.0, 2.0, z);
    // Each segment starts at the end of the one before and the last returns to p0. This closes the
    // path only in its points: a contour given these segments keeps its closed flag as it was.
    return {tubeSegment(p0, p1), tubeSegment(p1, p2), tubeSegment(p2, p3), tubeSegment(p3, p0)};
}

// Compares only the ends, the centre, the type and the corner flag. A difference in another member
// of KSegment3d passes unnoticed, so a new member that joins must carry needs a line here.
bool sameSegment(const KSegment3d &a, const KSegment3d &b)
{
    return a.start == b.start && a.end == b.end && a.center == b.center && a.type == b.type
           && a.cornerFlag == b.cornerFlag;
}

bool sameSegments(const QVector<KSegment3d> &a, const QVector<KSegment3d> &b)
{
    // The sizes are compared first because the loop uses one index for both lists and at() may not
    // go past the end of the shorter one. Two empty lists count as the same.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!sameSegment(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

// Builds a closed flat contour of three vertices, which the caller takes over by moving the
// pointer into a Kontour3d.
std::unique_ptr<KContour> flatTriangle()
{
    auto flat = std::make_unique<KContour>(true);
    flat->appendVertex({0.0, 0.0, 0.0});
    // The third number is the bulge. It is not zero at this one vertex, so a copy that took only x
    // and y would be noticed.
    flat->appendVertex({3.0, 0.0, 0.5});
    flat->appendVertex({0.0, 4.0, 0.0});
    return flat;
}

} // namespace

// The class has no members and no init or cleanup slot, so each test builds its own contours. Qt
// Test runs a slot once for each row of the slot with the same name and the ending _data, and a
// column name there must match its QFETCH.
class TstKontour3d : public QObject
{
    Q_OBJECT

private slots:
    void newContourHoldsTheDefaults();
    void setBevelSwitchesAboveAHundredthDegree_data();
    void setBevelSwitchesAboveAHundredthDegree();
    void setConfigBevelsOnlyASingleTopWallWeldPreparation_data();
    void setConfigBevelsOnlyASingleTopWallWeldPreparation();
    void initTubeStoresTheRectangularTube();

    void appendAndPrependKeepOrTurnTheSegments();
    void appendOfItselfDoublesTheSegments();
    void reverseTwiceRestoresTheSegments();
    void reverseLogsAnArc();
    void emptyContoursJoinAndReverse();

    void xtremaTakeEndPointsOfOpenContoursOnly();
    void centroidIsTheMeanOfTheStartPoints();

    void compareContoursWithinTheTolerance_data();
    void compareContoursWithinTheTolerance();
    void compareContoursReversed();
    void compareContoursNeedsTheSameCountAndSurface();

    void copyFromASourceTakesItsShapeNotItsWork();
    void copiesOwnTheirOwnFlatContour();

    void calcAnglePlusIsWithinOneTurn_data();
    void calcAnglePlusIsWithinOneTurn();
};

void TstKontour3d::newContourHoldsTheDefaults()
{
    const Kontour3d k(-1);
    QCOMPARE(k.surface, -1);
    QCOMPARE(k.tubeShape, -1);
    QCOMPARE(k.reverseCount, 0);
    QVERIFY(!k.printData);
    QVERIFY(!k.flatContour);
    QVERIFY(!k.closed);
    QVERIFY(!k.bevel);
    QCOMPARE(k.bevelAngle, 0.0);
    QVERIFY(k.segments.isEmpty() && k.cutSegments.isEmpty() && k.outline.isEmpty());
    // The configuration has a preset angle of 37.5 while the contour's own bevel is off with angle
    // 0: the preset alone bevels nothing until setConfig or setBevel is called.
    QCOMPARE(k.config.bevelAngle, 37.5);
    QCOMPARE(k.centroid, ZelXPoint());
    QCOMPARE(k.lead.pointer, 0);

    const KLead3 lead;
    for (const ZelXPoint &p : lead.points)
        QCOMPARE(p, ZelXPoint());
}

void TstKontour3d::setBevelSwitchesAboveAHundredthDegree_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("on");
    QTest::addColumn<double>("stored");
    // The limit itself still counts as off, and an angle that is off is stored as 0.0 and not as
    // given.
    QTest::newRow("0.01 is off") << 0.01 << false << 0.0;
    QTest::newRow("0.011 is on") << 0.011 << true << 0.011;
    QTest::newRow("37.5 is on") << 37.5 << true << 37.5;
    QTest::newRow("0 is off") << 0.0 << false << 0.0;
    // The sign counts: -20 is not above 0.01, although its size is.
    QTest::newRow("-20 is off") << -20.0 << false << 0.0;
}

void TstKontour3d::setBevelSwitchesAboveAHundredthDegree()
{
    QFETCH(double, angle);
    QFETCH(bool, on);
    QFETCH(double, stored);
    Kontour3d k(0);
    // Starts from a bevel that is on, so the rows that end in off also show that the flag and the
    // old 45 degrees are cleared.
    k.setBevel(45.0);
    QCOMPARE(k.setBevel(angle), on);
    QCOMPARE(k.bevel, on);
    QCOMPARE(k.bevelAngle, stored);
}

void TstKontour3d::setConfigBevelsOnlyASingleTopWallWeldPreparation_data()
{
    QTest::addColumn<int>("weld");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("array");
    QTest::addColumn<bool>("on");
    // This is the one row that bevels. Each row below changes a single value of it, so a failing
    // row names the condition that broke.
    QTest::newRow("top wall, weld, 37.5") << 1 << 37.5 << 0 << 0 << true;
    QTest::newRow("through both walls") << 1 << 37.5 << 1 << 0 << false;
    QTest::newRow("to a depth") << 1 << 37.5 << 2 << 0 << false;
    QTest::newRow("an array") << 1 << 37.5 << 0 << 1 << false;
    QTest::newRow("no weld preparation") << 0 << 37.5 << 0 << 0 << false;
    QTest::newRow("angle 0.01") << 1 << 0.01 << 0 << 0 << false;
}

void TstKontour3d::setConfigBevelsOnlyASingleTopWallWeldPreparation()
{
    QFETCH(int, weld);
    QFETCH(double, angle);
    QFETCH(int, depth);
    QFETCH(int, array);
    QFETCH(bool, on);
    cutout_configuration_t cfg;
    cfg.weldPreparation = weld;
    cfg.bevelAngle = angle;
    cfg.depth = depth;
    cfg.array = array;
    cfg.positionX = 12.0;
    // The list is given elements so that the sharing check further down has real storage to
    // compare.
    cfg.cutouts.resize(2);

    Kontour3d k(0);
    // An earlier bevel of 10 degrees is in place, so the rows without a bevel must bring the angle
    // back to 0.0 and not leave it at 10.
    k.setBevel(10.0);
    QCOMPARE(k.setConfig(&cfg), on);
    QCOMPARE(k.bevel, on);
    QCOMPARE(k.bevelAngle, on ? angle : 0.0);
    // The configuration is taken over in every row, also where it leads to no bevel.
    QCOMPARE(k.config.positionX, 12.0);
    QCOMPARE(k.config.depth, depth);
    // QVector shares its data until one side writes. The contour's copy of the configuration
    // therefore still uses the caller's storage here.
    QVERIFY(k.config.cutouts.isSharedWith(cfg.cutouts));

    // No configuration: nothing changes.
    QCOMPARE(k.setConfig(nullptr), false);
    // In the first row the bevel is still on although the call has just returned false, so after a
    // null configuration the return value does not tell the state of the bevel.
    QCOMPARE(k.bevel, on);
    QCOMPARE(k.config.positionX, 12.0);
}

void TstKontour3d::initTubeStoresTheRectangularTube()
{
    Kontour3d k(0);
    // The order is width, height, cut height, corner radius. The four values differ, so two
    // swapped arguments would show.
    k.initTube(4.0, 2.0, 0.15, 0.25);
    QCOMPARE(k.tubeWidth, 4.0);
    QCOMPARE(k.tubeHeight, 2.0);
    QCOMPARE(k.cutHeight, 0.15);
    QCOMPARE(k.cornerRadius, 0.25);
    // The shape is not an argument: the call itself sets 1, where a new contour holds -1.
    QCOMPARE(k.tubeShape, 1);
}

void TstKontour3d::appendAndPrependKeepOrTurnTheSegments()
{
    const QVector<KSegment3d> parts = lineArcLine();
    // Ends at (0, 0, 0), where the parts begin. Joined backwards the parts begin at (2, 2, 0)
    // instead, and the join is made all the same: it does not ask that the ends meet.
    const KSegment3d head = tubeSegment(ZelXPoint(-1.0, 0.0, 0.0), ZelXPoint(0.0, 0.0, 0.0));
    Kontour3d other(0);
    other.segments = parts;

    Kontour3d forward(0);
    forward.segments = {head};
    forward.append(other, false);
    QVERIFY(sameSegments(forward.segments, {head, parts[0], parts[1], parts[2]}));

    // Backwards: r(s3), r(s2), r(s1), the clockwise arc now counter-clockwise about its centre.
    Kontour3d backward(0);
    backward.segments = {head};
    backward.append(other, true);
    QCOMPARE(backward.segments.size(), 4);
    QVERIFY(sameSegment(backward.segments[0], head));
    const KSegment3d &arc = backward.segments[2];
    QCOMPARE(arc.type, 3);
    QCOMPARE(arc.start, parts[1].end);
    QCOMPARE(arc.end, parts[1].start);
    // The rotation moves with its point: 0.25 belonged to the end of the arc and is now at its
    // start.
    QCOMPARE(arc.start.a, 0.25);
    QCOMPARE(arc.center, ZelXPoint(1.0, 1.0, 0.0));
    QCOMPARE(arc.cornerFlag, 1);
    QCOMPARE(backward.segments[1].start, ZelXPoint(2.0, 2.0, 0.0));
    QCOMPARE(backward.segments[1].type, 1);
    QCOMPARE(backward.segments[3].end, ZelXPoint(0.0, 0.0, 0.0));

    Kontour3d front(0);
    front.segments = {head};
    front.prepend(other, false);
    // The parts keep their order in front of the head. Putting them one by one at index 0 would
    // give parts 2, 1, 0.
    QVERIFY(sameSegments(front.segments, {parts[0], parts[1], parts[2], head}));

    Kontour3d frontBackward(0);
    frontBackward.segments = {head};
    frontBackward.prepend(other, true);
    QCOMPARE(frontBackward.segments.size(), 4);
    // Prepending backwards gives the same three turned segments as appending backwards, only
    // placed before the head instead of after it.
    QVERIFY(sameSegment(frontBackward.segments[0], backward.segments[1]));
    QVERIFY(sameSegment(frontBackward.segments[1], backward.segments[2]));
    QVERIFY(sameSegment(frontBackward.segments[2], backward.segments[3]));
    QVERIFY(sameSegment(frontBackward.segments[3], head));

    // The other contour is the caller's own and stays as it was; only segments change.
    QVERIFY(sameSegments(other.segments, parts));
    QCOMPARE(forward.reverseCount, 0);
    QVERIFY(forward.outline.isEmpty() && forward.cutSegments.isEmpty());
}

void TstKontour3d::appendOfItselfDoublesTheSegments()
{
    Kontour3d k(0);
    k.segments = square(0.0);
    // The argument is the contour that is being changed, so the list read is the list that grows.
    // The result must still be the four old segments followed by the same four, 8 in all.
    k.append(k, false);
    QCOMPARE(k.segments.size(), 8);
    QVERIFY(sameSegments(k.segments.mid(4), square(0.0)));
    k.segments = square(0.0);
    k.prepend(k, true);
    QCOMPARE(k.segments.size(), 8);
    // The square's last segment runs from (0, 2) to (0, 0). Turned round it comes first, from (0,
    // 0) to (0, 2).
    QCOMPARE(k.segments[0].start, ZelXPoint(0.0, 0.0, 0.0));
    QCOMPARE(k.segments[0].end, ZelXPoint(0.0, 2.0, 0.0));
}

void TstKontour3d::reverseTwiceRestoresTheSegments()
{
    Kontour3d k(1);
    k.segments = square(1.0);
    k.reverse();
    QCOMPARE(k.reverseCount, 1);
    // (0,0)->(0,2) first: the last segment backwards.
    QCOMPARE(k.segments[0].start, ZelXPoint(0.0, 0.0, 1.0));
    QCOMPARE(k.segments[0].end, ZelXPoint(0.0, 2.0, 1.0));
    QCOMPARE(k.segments[3].end, ZelXPoint(0.0, 0.0, 1.0));
    k.reverse();
    // The count goes up with each call. It does not fall back to 0 when the segments are in their
    // first order again.
    QCOMPARE(k.reverseCount, 2);
    QVERIFY(sameSegments(k.segments, square(1.0)));
}

// Unlike append and prepend with the turn flag, which make type 3 of the clockwise type 2,
// reverse() leaves the type of an arc alone and logs a line about it.
void TstKontour3d::reverseLogsAnArc()
{
    Kontour3d k(0);
    k.segments = lineArcLine();
    LogCapture capture;
    k.reverse();
    // One line for the one arc among the three segments; the two straight ones log nothing.
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY2(capture.lines().at(0).startsWith(QStringLiteral("ERROR::NON-LINE-SEGMENT")),
             qPrintable(capture.lines().at(0)));
    // Taken over with its type unchanged, the ends swapped.
    QCOMPARE(k.segments[1].type, 2);
    // The expected point comes from a fresh lineArcLine(), since the segments in k are already
    // turned.
    QCOMPARE(k.segments[1].start, lineArcLine()[1].end);
    QCOMPARE(k.segments[1].center, ZelXPoint(1.0, 1.0, 0.0));

    Kontour3d lines(0);
    lines.segments = square(0.0);
    LogCapture quiet;
    lines.reverse();
    QCOMPARE(quiet.lines(), QStringList());
}

void TstKontour3d::emptyContoursJoinAndReverse()
{
    Kontour3d k(0);
    const Kontour3d empty(0);
    k.append(empty, true);
    k.prepend(empty, false);
    k.reverse();
    QVERIFY(k.segments.isEmpty());
    // An empty contour counts its reversal too, while the append with the turn flag above added
    // nothing to the count.
    QCOMPARE(k.reverseCount, 1);

    k.updateCentroid();
    // With no points the extent stays inside out, each minimum at 1e20 above its maximum at -1e20.
    // Code that takes a width from it has to check for segments first, or it gets -2e20.
    for (double value : {k.minX, k.minY, k.minZ})
        QCOMPARE(value, 1e20);
    for (double value : {k.maxX, k.maxY, k.maxZ})
        QCOMPARE(value, -1e20);
    // The mean over no points is the default point, not the result of a division by zero.
    QCOMPARE(k.centroid, ZelXPoint());
}

void TstKontour3d::xtremaTakeEndPointsOfOpenContoursOnly()
{
    // An open path whose last end lies beyond every start point.
    Kontour3d open(0);
    open.segments = {tubeSegment(ZelXPoint(0.0, 0.0, 1.0), ZelXPoint(1.0, -1.0, 1.0)),
                     tubeSegment(ZelXPoint(1.0, -1.0, 1.0), ZelXPoint(5.0, 2.0, -3.0))};
    // The contour is open, so the last end (5, 2, -3) counts as well: it alone gives the maximum x
    // and y and the minimum z.
    open.updateXtrema();
    QCOMPARE(open.minX, 0.0);
    QCOMPARE(open.maxX, 5.0);
    QCOMPARE(open.minY, -1.0);
    QCOMPARE(open.maxY, 2.0);
    QCOMPARE(open.minZ, -3.0);
    QCOMPARE(open.maxZ, 1.0);

    // The flag decides, not the points: this path does not return to its start, yet once marked
    // closed only (0, 0, 1) and (1, -1, 1) count. The extent is worked out afresh, or the 5 from
    // the first run would remain.
    open.closed = true;
    open.updateXtrema();
    QCOMPARE(open.maxX, 1.0);
    QCOMPARE(open.maxY, 0.0);
    QCOMPARE(open.minZ, 1.0);
}

void TstKontour3d::centroidIsTheMeanOfTheStartPoints()
{
    Kontour3d k(0);
    k.closed = true;
    k.segments = square(3.0);
    // Only this start gets a rotation; the end of the segment before keeps its own. Over four
    // starts a gives 0.8 / 4 = 0.2 and w gives -4 / 4 = -1, while x gives (0 + 2 + 2 + 0) / 4 = 1.
    k.segments[1].start.a = 0.8;
    k.segments[2].start.w = -4.0;
    k.updateCentroid();
    QCOMPARE(k.centroid.x, 1.0);
    QCOMPARE(k.centroid.y, 1.0);
    QCOMPARE(k.centroid.z, 3.0);
    QCOMPARE(k.centroid.a, 0.2);
    QCOMPARE(k.centroid.w, -1.0);
    // updateXtrema() was not called here: updateCentroid() brings the extent up to date as well.
    QCOMPARE(k.maxX, 2.0);
    QCOMPARE(k.minZ, 3.0);
}

void TstKontour3d::compareContoursWithinTheTolerance_data()
{
    QTest::addColumn<int>("coordinate");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("equal");
    // The rows place the tolerance between 1e-5 and 2e-4 and leave the exact limit open.
    QTest::newRow("x of a start 1e-5 apart") << 0 << false << 1e-5 << true;
    QTest::newRow("z of an end 1e-5 apart") << 2 << true << 1e-5 << true;
    QTest::newRow("x of a start 2e-4 apart") << 0 << false << 2e-4 << false;
    QTest::newRow("y of an end 2e-4 apart") << 1 << true << 2e-4 << false;
    // A negative offset must fail as well, which a comparison without the absolute value would let
    // through.
    QTest::newRow("z of a start -2e-4 apart") << 2 << false << -2e-4 << false;
    // Coordinate 3 is the rotation a, which the comparison ignores even when it is a whole unit
    // apart.
    QTest::newRow("a rotation 1 apart") << 3 << false << 1.0 << true;
}

void TstKontour3d::compareContoursWithinTheTolerance()
{
    QFETCH(int, coordinate);
    QFETCH(bool, atEnd);
    QFETCH(double, offset);
    QFETCH(bool, equal);
    Kontour3d a(0);
    a.segments = square(1.0);
    Kontour3d b(0);
    b.segments = square(1.0);
    // A reference, so the set() below changes b itself. The neighbouring segment keeps its own
    // copy of the corner, so just one point of the contour differs.
    ZelXPoint &p = atEnd ? b.segments[2].end : b.segments[2].start;
    p.set(coordinate, p.get(coordinate) + offset);
    QCOMPARE(a.compareContours(b, false), equal);
    // The result must not depend on which of the two contours is asked.
    QCOMPARE(b.compareContours(a, false), equal);
}

void TstKontour3d::compareContoursReversed()
{
    Kontour3d k(0);
    k.segments = square(0.0);
    Kontour3d reversed(k);
    reversed.reverse();
    QVERIFY(k.compareContours(reversed, true));
    // Read forwards the first segments already differ: (0, 0) to (2, 0) against (0, 0) to (0, 2).
    QVERIFY(!k.compareContours(reversed, false));
    QVERIFY(k.compareContours(k, false));

    // Segments that are points compare equal both ways.
    Kontour3d dots(0);
    dots.segments = {tubeSegment(ZelXPoint(1.0, 1.0, 1.0), ZelXPoint(1.0, 1.0, 1.0)),
                     tubeSegment(ZelXPoint(1.0, 1.0, 1.0), ZelXPoint(1.0, 1.0, 1.0))};
    Kontour3d dotsReversed(dots);
    dotsReversed.reverse();
    QVERIFY(dots.compareContours(dotsReversed, false));
    QVERIFY(dots.compareContours(dotsReversed, true));
}

void TstKontour3d::compareContoursNeedsTheSameCountAndSurface()
{
    Kontour3d outer(0);
    outer.segments = square(0.0);
    Kontour3d inner(1);
    inner.segments = square(0.0);
    // The points are the same; the surface number alone makes the contours different.
    QVERIFY(!outer.compareContours(inner, false));
    Kontour3d shorter(0);
    shorter.segments = square(0.0).mid(0, 3);
    QVERIFY(!outer.compareContours(shorter, false));
    QVERIFY(!outer.compareContours(shorter, true));
    // Two contours without segments are equal as long as their surfaces match.
    QVERIFY(Kontour3d(2).compareContours(Kontour3d(2), true));
    QVERIFY(!Kontour3d(2).compareContours(Kontour3d(3), false));
}

void TstKontour3d::copyFromASourceTakesItsShapeNotItsWork()
{
    part3d_print_data_t record;
    Kontour3d source(1);
    // The contour only points at the record, a local of this test, and must not delete it.
    source.printData = &record;
    source.label = QStringLiteral("cutout 1");
    source.config.positionX = 6.0;
    // The three lists lie at heights 2, 5 and 2.5, so a copy that mixed them up would show.
    source.segments = square(2.0);
    source.cutSegments = square(5.0);
    source.outline = square(2.5);
    source.closed = true;
    // Called after the segments and the closed flag are set, because the centroid and the extent
    // compared below are worked out from them.
    source.updateCentroid();
    source.endShift = 0.3;
    source.edgeProbed = 1;
    source.unrollRadius = 1.9;
    source.initTube(4.0, 3.0, 0.1, 0.2);
    source.setBevel(22.5);
    source.reverseCount = 3;
    source.lead.pointer = 2;
    source.flatContour = flatTriangle();

    // This constructor takes a pointer and a flag for the flat contour. It leaves out the print
    // data, the cut segments and the lead, which the plain copy constructor does take over.
    const Kontour3d copy(&source, false);
    QCOMPARE(copy.surface, 1);
    QCOMPARE(copy.reverseCount, 3);
    QCOMPARE(copy.label, source.label);
    QCOMPARE(copy.config.positionX, 6.0);
    QCOMPARE(copy.centroid, source.centroid);
    QCOMPARE(copy.endShift, 0.3);
    QCOMPARE(copy.edgeProbed, 1);
    QCOMPARE(copy.tubeWidth, 4.0);
    QCOMPARE(copy.tubeHeight, 3.0);
    QCOMPARE(copy.cutHeight, 0.1);
    QCOMPARE(copy.cornerRadius, 0.2);
    QCOMPARE(copy.tubeShape, 1);
    QCOMPARE(copy.maxX, 2.0);
    QCOMPARE(copy.minZ, 2.0);
    QCOMPARE(copy.unrollRadius, 1.9);
    QVERIFY(sameSegments(copy.segments, source.segments));
    QVERIFY(sameSegments(copy.outline, source.outline));
    QVERIFY(copy.closed);
    QVERIFY(copy.bevel);
    QCOMPARE(copy.bevelAngle, 22.5);
    // What a writer did with the source does not come along.
    QVERIFY(!copy.printData);
    QVERIFY(copy.cutSegments.isEmpty());
    QCOMPARE(copy.lead.pointer, 0);
    QVERIFY(!copy.flatContour);

    const Kontour3d withFlat(&source, true);
    QVERIFY(withFlat.flatContour);
    // A second object with the same content, since each contour owns its flat contour through a
    // unique_ptr.
    QVERIFY(withFlat.flatContour.get() != source.flatContour.get());
    QCOMPARE(withFlat.flatContour->vertices.size(), 3);
    QCOMPARE(withFlat.flatContour->vertices.at(1).bulge, 0.5);
    QVERIFY(withFlat.flatContour->closed);

    // A source without a flat contour gives an empty open one.
    Kontour3d bare(0);
    const Kontour3d fromBare(&bare, true);
    QVERIFY(fromBare.flatContour);
    QVERIFY(fromBare.flatContour->vertices.isEmpty());
    QVERIFY(!fromBare.flatContour->closed);

    // No source: an empty contour on surface 0.
    const Kontour3d fromNothing(nullptr, true);
    // A null source is allowed. The flag asks for a flat contour, but none is made, unlike with a
    // bare source.
    QCOMPARE(fromNothing.surface, 0);
    QVERIFY(fromNothing.segments.isEmpty());
    QVERIFY(!fromNothing.flatContour);
}

void TstKontour3d::copiesOwnTheirOwnFlatContour()
{
    part3d_print_data_t record;
    auto source = std::make_unique<Kontour3d>(0);
    source->segments = square(0.0);
    source->cutSegments = square(1.0);
    source->printData = &record;
    source->lead.pointer = 2;
    source->flatContour = flatTriangle();

    // Copy construction: every field, a flat contour of its own. Both are destroyed here, each
    // with its own flat contour (the address sanitizer build sees a double free otherwise).
    auto copy = std::make_unique<Kontour3d>(*source);
    QVERIFY(copy->flatContour);
    QVERIFY(copy->flatContour.get() != source->flatContour.get());
    QCOMPARE(copy->flatContour->vertices.size(), 3);
    // Here the pointer is copied as it is, so both contours refer to the same record.
    QCOMPARE(copy->printData, &record);
    QCOMPARE(copy->lead.pointer, 2);
    QVERIFY(sameSegments(copy->cutSegments, square(1.0)));

    // Independent once either side changes.
    copy->segments[0].start.x = 9.0;
    copy->flatContour->vertices[0].x = 9.0;
    QCOMPARE(source->segments[0].start.x, 0.0);
    QCOMPARE(source->flatContour->vertices[0].x, 0.0);

    // Assignment: the old flat contour is replaced by a copy of the other's; none copies none.
    Kontour3d assigned(3);
    // Gives the target a flat contour of its own beforehand, so that the assignment has something
    // to replace.
    assigned.flatContour = std::make_unique<KContour>(false);
    assigned = *source;
    QVERIFY(assigned.flatContour.get() != source->flatContour.get());
    QCOMPARE(assigned.flatContour->vertices.size(), 3);
    QCOMPARE(assigned.surface, 0);
    const Kontour3d bare(4);
    assigned = bare;
    QVERIFY(!assigned.flatContour);
    QCOMPARE(assigned.surface, 4);
    // Taken from the changed copy, whose first vertex is at x = 9, so the check after the
    // self-assignment can recognise the content.
    assigned = *copy;
    const Kontour3d &self = assigned;
    // An assignment that dropped its own flat contour before reading the other's would lose the
    // vertices here.
    assigned = self;
    QCOMPARE(assigned.flatContour->vertices.at(0).x, 9.0);

    // Both go while assigned is still alive, which needs its own flat contour until the end of the
    // test.
    copy.reset();
    source.reset();
}

void TstKontour3d::calcAnglePlusIsWithinOneTurn_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("angle");
    QTest::newRow("+x") << 1.0 << 0.0 << 0.0;
    QTest::newRow("+y") << 0.0 << 1.0 << M_PI / 2;
    QTest::newRow("-x") << -1.0 << 0.0 << M_PI;
    // Angles below the x axis come out as positive: -y gives 3/2 pi where atan2 gives -1/2 pi.
    QTest::newRow("-y") << 0.0 << -1.0 << 3 * M_PI / 2;
    QTest::newRow("fourth quadrant") << 1.0 << -1.0 << 7 * M_PI / 4;
    QTest::newRow("third quadrant") << -1.0 << -1.0 << 5 * M_PI / 4;
    // With no direction at all the result is a quarter turn, not the 0 that atan2(0, 0) gives.
    QTest::newRow("origin") << 0.0 << 0.0 << M_PI / 2;
}

void TstKontour3d::calcAnglePlusIsWithinOneTurn()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, angle);
    ZEL_COMPARE_NEAR(CalcAnglePlus(dx, dy), angle);
}

ZEL_TEST(TstKontour3d)
#include "tst_kontour3d.moc"
