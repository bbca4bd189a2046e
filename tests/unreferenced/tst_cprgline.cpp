/*
 * Tests the straight trace item CPrgLine and the answers of its base CPrgItem. Emission appends
 * import segments to a list, starting from the static point CPrgItem::Current and moving it along,
 * so the result depends on what was emitted before. The geometric tests call Prepare first where
 * they use the line equation A, B, C, which is derived from the two ends. Lengths and gaps in the
 * emission, nearest-end and shared-end tests are sums of the absolute coordinate differences, not
 * straight distances. The data functions hold the cases for the tests of the same name.
 */
#include "tracepoints.h"

#include <nc/kimport2d.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <unreferenced/cprgline.h>
#include <unreferenced/x3rect.h>

#include <QtTest>

#include <cmath>
#include <memory>

// The straight trace item: its emission into import segments from the shared current point,
// the nearer end, shared ends, the transforms and the XY geometry (crossing, signed distance,
// circle intersection), and what the base item answers.
class TstCPrgLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emission_data();
    void emission();
    void touchingChainEmitsStraightMovesOnly();
    void halfEmission_data();
    void halfEmission();
    void nearerEnd_data();
    void nearerEnd();
    void sharedEnds_data();
    void sharedEnds();
    void transformsLeaveTheEquationBehind();
    void isMove_data();
    void isMove();
    void crossing_data();
    void crossing();
    void circlePoints_data();
    void circlePoints();
    void distanceBoxAndDirection();
    void extentAreaAndAttachment();
    void cloneIsIndependent();
    void baseItemAnswersWithLogLines();
};

namespace
{

// The segments an emission appends, deleted with the list.
struct EmittedMoves {
    // The list owns its segments. Deleting them in the destructor also covers a test that returns
    // early on a failed check, and copying is barred because two copies would delete the same
    // segments twice.
    QVector<KImport2D *> list;
    EmittedMoves() = default;
    EmittedMoves(const EmittedMoves &) = delete;
    EmittedMoves &operator=(const EmittedMoves &) = delete;
    ~EmittedMoves() { qDeleteAll(list); }
};

// Sets the two ends and nothing else. A test that needs A, B and C has to call Prepare itself.
CPrgLine traceLine(const X3Point &from, const X3Point &to)
{
    CPrgLine line;
    line.start = from;
    line.end = to;
    return line;
}

} // namespace

// Qt Test calls this before every test function and every data row. Current is static and emission
// leaves it moved, so without the reset a row would start where the previous one stopped.
void TstCPrgLine::init()
{
    CPrgItem::Current = X3Point();
}

// In the expected segments kind 0 is the rapid and kind 1 the straight move; the after column is
// where Current must stand at the end. When nothing is emitted Current stays put, so short pieces
// add up until a move is long enough.
void TstCPrgLine::emission_data()
{
    QTest::addColumn<X3Point>("current");
    QTest::addColumn<X3Point>("from");
    QTest::addColumn<X3Point>("to");
    QTest::addColumn<TraceMoves>("expected");
    QTest::addColumn<X3Point>("after");

    const X3Point origin(0, 0, 0);
    const X3Point ten(10, 0, 0);
    QTest::newRow("from the current point")
        << origin << origin << ten << TraceMoves{{1, origin, ten}} << ten;
    QTest::newRow("a rapid to the start first")
        << X3Point(5, 5, 0) << origin << ten
        << TraceMoves{{0, X3Point(5, 5, 0), origin}, {1, origin, ten}} << ten;
    // 0.02 + 0.02 = 0.04 from the current point: absorbed into the next move.
    QTest::newRow("shorter than the tolerance")
        << origin << origin << X3Point(0.02, 0.02, 0) << TraceMoves{} << origin;
    // The start lies 0.03 + 0.01 away: no rapid, the straight move leaves from where the
    // current point stands.
    QTest::newRow("start within the tolerance")
        << X3Point(0.03, 0.01, 0) << origin << ten << TraceMoves{{1, X3Point(0.03, 0.01, 0), ten}}
        << ten;
    // The height counts as well: the rapid goes to the start in one segment that changes X, Y and
    // Z together.
    QTest::newRow("millimetre sizes, a height")
        << X3Point(0, 0, 25) << X3Point(12.5, -40, 3) << X3Point(112.5, -40, 3)
        << TraceMoves{{0, X3Point(0, 0, 25), X3Point(12.5, -40, 3)},
                      {1, X3Point(12.5, -40, 3), X3Point(112.5, -40, 3)}}
        << X3Point(112.5, -40, 3);
    // Emission keeps the direction of the item. Standing on its end does not reverse it; a rapid
    // goes back to the start first.
    QTest::newRow("standing on the end")
        << ten << origin << ten << TraceMoves{{0, ten, origin}, {1, origin, ten}} << ten;
}

void TstCPrgLine::emission()
{
    QFETCH(X3Point, current);
    QFETCH(X3Point, from);
    QFETCH(X3Point, to);
    QFETCH(TraceMoves, expected);
    QFETCH(X3Point, after);

    // Current must be set before the call, since it decides whether a rapid is needed.
    CPrgItem::Current = current;
    CPrgLine line = traceLine(from, to);
    EmittedMoves moves;
    line.PrintGCode(moves.list);
    compareTraceMoves(moves.list, expected);
    // A failed check inside compareTraceMoves returns from that helper alone, so Current is still
    // checked here.
    QVERIFY2(traceNear(CPrgItem::Current, after), qPrintable(tracePointText(CPrgItem::Current)));
}

void TstCPrgLine::touchingChainEmitsStraightMovesOnly()
{
    // Current stands on the first start, and the first line leaves it on the start of the second,
    // so neither needs a rapid.
    CPrgItem::Current = X3Point(20, 30, 2);
    CPrgLine first = traceLine(X3Point(20, 30, 2), X3Point(45, 30, 2));
    CPrgLine second = traceLine(X3Point(45, 30, 2), X3Point(45, 55.5, 1));
    EmittedMoves moves;
    first.PrintGCode(moves.list);
    second.PrintGCode(moves.list);
    compareTraceMoves(moves.list, TraceMoves{{1, X3Point(20, 30, 2), X3Point(45, 30, 2)},
                                             {1, X3Point(45, 30, 2), X3Point(45, 55.5, 1)}});
}

// The line of these rows runs from (0, 0, 0) to (10, 0, 0), so the halves meet at (5, 0, 0).
void TstCPrgLine::halfEmission_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<X3Point>("current");
    QTest::addColumn<TraceMoves>("expected");

    QTest::newRow("first half") << true << X3Point(0, 0, 0)
                                << TraceMoves{{1, X3Point(0, 0, 0), X3Point(5, 0, 0)}};
    QTest::newRow("second half from the midpoint")
        << false << X3Point(5, 0, 0) << TraceMoves{{1, X3Point(5, 0, 0), X3Point(10, 0, 0)}};
    // The second half begins at the midpoint. From the start of the line it takes a rapid of 5 to
    // get there, so two segments come out.
    QTest::newRow("second half from the start")
        << false << X3Point(0, 0, 0)
        << TraceMoves{{0, X3Point(0, 0, 0), X3Point(5, 0, 0)},
                      {1, X3Point(5, 0, 0), X3Point(10, 0, 0)}};
}

void TstCPrgLine::halfEmission()
{
    QFETCH(bool, first);
    QFETCH(X3Point, current);
    QFETCH(TraceMoves, expected);

    CPrgItem::Current = current;
    CPrgLine line = traceLine(X3Point(0, 0, 0), X3Point(10, 0, 0));
    EmittedMoves moves;
    line.PrintGCodeHalf(moves.list, first);
    compareTraceMoves(moves.list, expected);
    // The replaced point comes back.
    QVERIFY(traceNear(line.start, X3Point(0, 0, 0)));
    // Emitting a half must leave the item whole, or a later emission would give only part of it.
    QVERIFY(traceNear(line.end, X3Point(10, 0, 0)));
}

void TstCPrgLine::nearerEnd_data()
{
    QTest::addColumn<X3Point>("current");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("forward");

    QTest::newRow("near the end") << X3Point(9, 0, 0) << 1.0 << false;
    QTest::newRow("near the start") << X3Point(1, 0, 0) << 1.0 << true;
    // 5 + 3 either way: the end counts as nearer.
    QTest::newRow("a tie") << X3Point(5, 3, 0) << 8.0 << false;
    // |0.5| + |2.5| = 3.0, where the straight distance would be about 2.55. The height takes part.
    QTest::newRow("above the start") << X3Point(0, 0.5, 2.5) << 3.0 << true;
}

void TstCPrgLine::nearerEnd()
{
    QFETCH(X3Point, current);
    QFETCH(double, distance);
    QFETCH(bool, forward);

    CPrgItem::Current = current;
    CPrgLine line = traceLine(X3Point(0, 0, 0), X3Point(10, 0, 0));
    // Preset to the wrong direction, so the check below passes only if GetMinDistance writes the
    // flag. It does so as a side effect of returning the distance.
    line.forward = !forward;
    QCOMPARE(line.GetMinDistance(), distance);
    QCOMPARE(line.forward, forward);
}

// The flags are bits for the ends not shared: 1 for the start, 2 for the end, 3 for both. If this
// start lies on the other end, this item keeps 2 and the other keeps 1.
void TstCPrgLine::sharedEnds_data()
{
    QTest::addColumn<X3Point>("otherFrom");
    QTest::addColumn<X3Point>("otherTo");
    QTest::addColumn<int>("thisFlags");
    QTest::addColumn<int>("otherFlags");

    // This item runs from (10, 20, 1) to (40, 20, 1).
    QTest::newRow("start on start") << X3Point(10, 20, 1) << X3Point(10, 60, 1) << 2 << 2;
    QTest::newRow("start on end") << X3Point(10, 60, 1) << X3Point(10, 20, 1) << 2 << 1;
    QTest::newRow("end on start") << X3Point(40, 20, 1) << X3Point(40, 60, 1) << 1 << 2;
    QTest::newRow("end on end") << X3Point(40, 60, 1) << X3Point(40, 20, 1) << 1 << 1;
    // 0.02 + 0.02 off: on; 0.03 + 0.03 off: apart.
    QTest::newRow("within the tolerance")
        << X3Point(40.02, 20.02, 1) << X3Point(40, 60, 1) << 1 << 2;
    // The gap is 0.03 + 0.03 = 0.06, so both items keep both bits.
    QTest::newRow("beyond the tolerance")
        << X3Point(40.03, 20.03, 1) << X3Point(40, 60, 1) << 3 << 3;
    QTest::newRow("no end shared") << X3Point(0, 0, 0) << X3Point(5, 5, 0) << 3 << 3;
}

void TstCPrgLine::sharedEnds()
{
    QFETCH(X3Point, otherFrom);
    QFETCH(X3Point, otherTo);
    QFETCH(int, thisFlags);
    QFETCH(int, otherFlags);

    CPrgLine line = traceLine(X3Point(10, 20, 1), X3Point(40, 20, 1));
    CPrgLine other = traceLine(otherFrom, otherTo);
    // Both items must be set to 3 before the test, because TestUnic only takes bits away, and it
    // does so on both items at once.
    line.SetUnic();
    other.SetUnic();
    QCOMPARE(line.GetUnic(), 3);
    line.TestUnic(&other);
    QCOMPARE(line.GetUnic(), thisFlags);
    QCOMPARE(other.GetUnic(), otherFlags);
}

void TstCPrgLine::transformsLeaveTheEquationBehind()
{
    CPrgLine line = traceLine(X3Point(1, 0, 0), X3Point(2, 0, 0));
    // The equation is A x + B y + C = 0 with A = start.y - end.y and B = end.x - start.x. It is
    // worked out here and kept until the next call.
    line.Prepare();
    // A = 0 - 0, B = 2 - 1, C = -0 * 1 - 1 * 0.
    QCOMPARE(line.A, 0.0);
    QCOMPARE(line.B, 1.0);
    QCOMPARE(line.C, 0.0);

    // The angle is in radians and the turn is counterclockwise about the origin in XY: (1, 0) goes
    // to (0, 1).
    line.Rotate(M_PI / 2);
    QVERIFY2(traceNear(line.start, X3Point(0, 1, 0), 1e-12),
             qPrintable(tracePointText(line.start)));
    QVERIFY2(traceNear(line.end, X3Point(0, 2, 0), 1e-12), qPrintable(tracePointText(line.end)));
    line.Move(X3Point(12.5, -3, 4));
    QVERIFY(traceNear(line.start, X3Point(12.5, -2, 4), 1e-12));
    QVERIFY(traceNear(line.end, X3Point(12.5, -1, 4), 1e-12));
    // Scaling is about the origin, not the item, and includes Z: (12.5, -2, 4) becomes (25, -4,
    // 8).
    line.Scale(2);
    QVERIFY(traceNear(line.start, X3Point(25, -4, 8), 1e-12));
    QVERIFY(traceNear(line.end, X3Point(25, -2, 8), 1e-12));
    // Still the line y = 0.
    QCOMPARE(line.A, 0.0);
    QCOMPARE(line.B, 1.0);
    QCOMPARE(line.C, 0.0);

    // Rotate, Move and Scale change the points alone, so Prepare has to run again before A, B and
    // C describe the moved line.
    line.Prepare();
    // The line x = 25: A = -4 - -2 = -2, B = 0, C = 2 * 25 = 50.
    QVERIFY(std::fabs(line.A + 2) < 1e-12);
    QVERIFY(std::fabs(line.B) < 1e-12);
    QVERIFY(std::fabs(line.C - 50) < 1e-12);

    // Unlike the transforms, reversing the item also updates the equation: the ends swap and the
    // signs turn, A from -2 to 2 and C from 50 to -50.
    line.ChangeDirection();
    QVERIFY(traceNear(line.start, X3Point(25, -2, 8), 1e-12));
    QVERIFY(traceNear(line.end, X3Point(25, -4, 8), 1e-12));
    QVERIFY(std::fabs(line.A - 2) < 1e-12);
    QVERIFY(std::fabs(line.C + 50) < 1e-12);
}

// The three coordinate differences are added up: 3 * 0.004 = 0.012 counts as a move, 3 * 0.003 =
// 0.009 does not.
void TstCPrgLine::isMove_data()
{
    QTest::addColumn<double>("each");
    QTest::addColumn<bool>("moves");

    QTest::newRow("0.004 a side, 0.012") << 0.004 << true;
    QTest::newRow("0.003 a side, 0.009") << 0.003 << false;
    QTest::newRow("a millimetre") << 1.0 << true;
}

void TstCPrgLine::isMove()
{
    QFETCH(double, each);
    QFETCH(bool, moves);
    CPrgLine line = traceLine(X3Point(100, 50, 5), X3Point(100 + each, 50 + each, 5 + each));
    QCOMPARE(line.isMove(), moves);
}

void TstCPrgLine::crossing_data()
{
    QTest::addColumn<X3Point>("a1");
    QTest::addColumn<X3Point>("a2");
    QTest::addColumn<X3Point>("b1");
    QTest::addColumn<X3Point>("b2");
    QTest::addColumn<bool>("crosses");

    QTest::newRow("diagonals") << X3Point(0, 0, 0) << X3Point(10, 10, 0) << X3Point(0, 10, 0)
                               << X3Point(10, 0, 0) << true;
    QTest::newRow("parallel") << X3Point(0, 0, 0) << X3Point(10, 10, 0) << X3Point(0, 2, 0)
                              << X3Point(10, 12, 0) << false;
    // Lines with the same direction have no single crossing point, so even overlapping ones answer
    // false.
    QTest::newRow("collinear, overlapping")
        << X3Point(0, 0, 0) << X3Point(10, 0, 0) << X3Point(5, 0, 0) << X3Point(15, 0, 0) << false;
    // The ends belong to the segments, so touching at an end counts as crossing.
    QTest::newRow("meeting at an end") << X3Point(0, 0, 0) << X3Point(10, 10, 0)
                                       << X3Point(10, 10, 0) << X3Point(20, 0, 0) << true;
    // The lines meet at (5, 5), beyond the end of the first segment.
    QTest::newRow("short of the crossing")
        << X3Point(0, 0, 0) << X3Point(4, 4, 0) << X3Point(0, 10, 0) << X3Point(10, 0, 0) << false;
    // y = 20 across x = 37.5 between heights: Z takes no part.
    QTest::newRow("millimetre sizes") << X3Point(12.5, 20, 3) << X3Point(62.5, 20, -1)
                                      << X3Point(37.5, -10, 0) << X3Point(37.5, 45, 8) << true;
}

void TstCPrgLine::crossing()
{
    QFETCH(X3Point, a1);
    QFETCH(X3Point, a2);
    QFETCH(X3Point, b1);
    QFETCH(X3Point, b2);
    QFETCH(bool, crosses);

    CPrgLine a = traceLine(a1, a2);
    CPrgLine b = traceLine(b1, b2);
    // Both equations are set up before either item is asked, and the answer must be the same
    // whichever item asks.
    a.Prepare();
    b.Prepare();
    QCOMPARE(a.Crossing(&b), crosses);
    QCOMPARE(b.Crossing(&a), crosses);
}

// The points found take their Z from the centre, not from the line. Where there are two, the first
// lies further along the direction from start to end.
void TstCPrgLine::circlePoints_data()
{
    QTest::addColumn<X3Point>("from");
    QTest::addColumn<X3Point>("to");
    QTest::addColumn<double>("radius");
    QTest::addColumn<X3Point>("centre");
    QTest::addColumn<int>("count");
    QTest::addColumn<X3Point>("first");
    QTest::addColumn<X3Point>("second");

    const X3Point none;
    QTest::newRow("y = 0 through the centre")
        << X3Point(-10, 0, 0) << X3Point(10, 0, 0) << 5.0 << X3Point(0, 0, 2) << 2
        << X3Point(5, 0, 2) << X3Point(-5, 0, 2);
    QTest::newRow("y = 5 touches") << X3Point(-10, 5, 0) << X3Point(10, 5, 0) << 5.0
                                   << X3Point(0, 0, 2) << 1 << X3Point(0, 5, 2) << none;
    QTest::newRow("y = 6 misses") << X3Point(-10, 6, 0) << X3Point(10, 6, 0) << 5.0
                                  << X3Point(0, 0, 2) << 0 << none << none;
    // x = 37.5, 7.5 from the centre (30, 20): half-chord sqrt(12.5^2 - 7.5^2) = 10.
    QTest::newRow("off the origin")
        << X3Point(37.5, 0, 4) << X3Point(37.5, 50, 4) << 12.5 << X3Point(30, 20, -1.5) << 2
        << X3Point(37.5, 30, -1.5) << X3Point(37.5, 10, -1.5);
    // The line through the points goes on beyond them.
    QTest::newRow("beyond the segment")
        << X3Point(-10, 0, 0) << X3Point(-8, 0, 0) << 5.0 << X3Point(0, 0, 0) << 2
        << X3Point(5, 0, 0) << X3Point(-5, 0, 0);
    // Both ends share one XY spot, so the line has no direction there. The count is 0 although (3,
    // 4) lies on the circle, as 3^2 + 4^2 = 5^2.
    QTest::newRow("ends on one spot in XY")
        << X3Point(3, 4, 0) << X3Point(3, 4, 7) << 5.0 << X3Point(0, 0, 0) << 0 << none << none;
}

void TstCPrgLine::circlePoints()
{
    QFETCH(X3Point, from);
    QFETCH(X3Point, to);
    QFETCH(double, radius);
    QFETCH(X3Point, centre);
    QFETCH(int, count);
    QFETCH(X3Point, first);
    QFETCH(X3Point, second);

    CPrgLine line = traceLine(from, to);
    // Prepare is not called: the intersection has to work from the two ends alone.
    X3Point p1;
    X3Point p2;
    QCOMPARE(line.fillCrossPoints(radius, centre, p1, p2), count);
    // Only the points covered by the count are compared; the rest of the row is filler.
    if (count >= 1)
        QVERIFY2(traceNear(p1, first), qPrintable(tracePointText(p1)));
    if (count == 2)
        QVERIFY2(traceNear(p2, second), qPrintable(tracePointText(p2)));
}

void TstCPrgLine::distanceBoxAndDirection()
{
    // Upwards along x = 10: the left is towards smaller x.
    CPrgLine line = traceLine(X3Point(10, 10, 0), X3Point(10, 50, 0));
    line.Prepare();
    X3Point left(7, 20, 0);
    X3Point right(14.5, 80, 3);
    // Signed distance (A x + B y + C) / sqrt(A^2 + B^2), with A = -40, B = 0, C = 400: x = 7 gives
    // 120 / 40 = 3, and x = 14.5 gives -180 / 40 = -4.5. The second point lies beyond the segment
    // and at another height, and neither matters.
    QCOMPARE(line.GetDistance(&left), 3.0);
    QCOMPARE(line.GetDistance(&right), -4.5);

    // The closed box, both ways round.
    QVERIFY(line.ContainPointXY(10, 10));
    // The box of an upright line has no width, so x = 10 is inside only because the borders count.
    QVERIFY(line.ContainPointXY(10, 50));
    QVERIFY(!line.ContainPointXY(10, 50.001));
    QVERIFY(!line.ContainPoint(left));
    // Both coordinates fall from start to end, so the box must order them itself. The point at Z 9
    // is inside because Z is ignored.
    CPrgLine back = traceLine(X3Point(40, 30, 0), X3Point(20, 10, 0));
    X3Point inside(25, 12, 9);
    QVERIFY(back.ContainPoint(inside));
    QVERIFY(back.ContainPointXY(20, 30));
    QVERIFY(!back.ContainPointXY(19.999, 20));

    double angle = 0;
    X3Point out;
    bool middle = false;
    // The flag true asks for the start and false for the end. The angle is the direction of the
    // line in radians, upwards being a quarter turn.
    line.GetAddPoint(out, &angle, true, middle);
    QCOMPARE(angle, M_PI / 2);
    QVERIFY(traceNear(out, X3Point(10, 10, 0)));
    line.GetAddPoint(out, &angle, false, middle);
    QVERIFY(traceNear(out, X3Point(10, 50, 0)));
    // With middle set, the midpoint comes back in place of an end. The direction (-20, -20) gives
    // the angle -3 * pi / 4.
    middle = true;
    back.GetAddPoint(out, &angle, true, middle);
    QCOMPARE(angle, -3 * M_PI / 4);
    QVERIFY(traceNear(out, X3Point(30, 20, 0)));
}

void TstCPrgLine::extentAreaAndAttachment()
{
    CPrgLine line = traceLine(X3Point(12.5, -4, 1), X3Point(30, 8, 2));
    // The line reaches past all four sides, so each of them has to grow: 20 to 12.5, 25 to 30, 0
    // to -4 and 5 to 8.
    X3Rect rect{20, 25, 0, 5};
    line.CalcExtent(&rect);
    QCOMPARE(rect.minX, 12.5);
    QCOMPARE(rect.maxX, 30.0);
    QCOMPARE(rect.minY, -4.0);
    QCOMPARE(rect.maxY, 8.0);
    // An empty rectangle (minima above maxima) takes both points.
    X3Rect empty{1e31, -1e31, 1e31, -1e31};
    line.CalcExtent(&empty);
    QCOMPARE(empty.minX, 12.5);
    QCOMPARE(empty.maxX, 30.0);
    QCOMPARE(empty.minY, -4.0);
    QCOMPARE(empty.maxY, 8.0);

    // 12.5 * 8 - (-4) * 30.
    QCOMPARE(line.CalcS(), 220.0);

    CPrgLine next = traceLine(X3Point(30, 8, 2), X3Point(30, 20, 2));
    // The relation has a direction: an item is attached when its own start lies on the end of the
    // other one.
    QVERIFY(next.attachedTo(&line));
    QVERIFY(!line.attachedTo(&next));
    // A gap of 2e-6 is already too much here, far tighter than the 0.04 that still counts as
    // shared in TestUnic.
    next.start.x += 2e-6;
    QVERIFY(!next.attachedTo(&line));
}

void TstCPrgLine::cloneIsIndependent()
{
    CPrgLine line = traceLine(X3Point(1, 2, 3), X3Point(4, 6, 3));
    line.SetLayer(QStringLiteral("contour"));
    line.Prepare();
    line.forward = false;
    // The caller owns the clone, which comes back as a base pointer but must still be a CPrgLine.
    std::unique_ptr<CPrgItem> copy(line.clone());
    auto *copyLine = dynamic_cast<CPrgLine *>(copy.get());
    QVERIFY(copyLine);
    QCOMPARE(copyLine->layer, QStringLiteral("contour"));
    // A = 2 - 6 and B = 4 - 1 were worked out on the original; the clone has them without a
    // Prepare of its own.
    QCOMPARE(copyLine->A, -4.0);
    QCOMPARE(copyLine->B, 3.0);
    QCOMPARE(copyLine->forward, false);
    // Changing the clone must not reach the original, which keeps its start at x = 1.
    copyLine->start.x = 100;
    QCOMPARE(line.start.x, 1.0);
    QCOMPARE(copy->getType(), 0);

    LogCapture log;
    line.Debug();
    QVERIFY2(log.contains(QStringLiteral("CPrgLine (1,2,3) (4,6,3)")),
             qPrintable(log.lines().join('\n')));
}

void TstCPrgLine::baseItemAnswersWithLogLines()
{
    CPrgItem item;
    item.start = X3Point(1, 2, 3);
    item.end = X3Point(4, 5, 6);
    item.SetLayer(QStringLiteral("base"));
    // A base item answers 1 without any SetUnic call.
    QCOMPARE(item.GetUnic(), 1);

    // The capture has to exist before the calls, as their log lines are what is checked at the
    // end.
    LogCapture log;
    QVector<KImport2D *> list;
    item.PrintGCode(list);
    item.PrintGCodeHalf(list, true);
    item.Move(X3Point(7.5, 8.5, 1));
    item.Rotate(0.25);
    item.Scale(3);
    item.ChangeDirection();
    // The point and the angle start with values that GetAddPoint would not produce by chance, so
    // any write to them shows.
    X3Point out(9, 9, 9);
    double angle = 42;
    bool middle = false;
    item.GetAddPoint(out, &angle, true, middle);
    CPrgLine other;
    QVERIFY(!item.Crossing(&other));
    std::unique_ptr<CPrgItem> copy(item.clone());

    // Nothing moved, nothing emitted, nothing written.
    QVERIFY(list.isEmpty());
    QVERIFY(traceNear(item.start, X3Point(1, 2, 3)));
    QVERIFY(traceNear(item.end, X3Point(4, 5, 6)));
    QVERIFY(traceNear(out, X3Point(9, 9, 9)));
    QCOMPARE(angle, 42.0);
    QCOMPARE(copy->layer, QStringLiteral("base"));
    QVERIFY(traceNear(copy->end, X3Point(4, 5, 6)));
    // A clone of a base item stays a base item, with the layer and the ends carried over.
    QVERIFY(!dynamic_cast<CPrgLine *>(copy.get()));

    const QString text = log.lines().join('\n');
    // Each call above has to leave its name in the log, some with their arguments. Move is checked
    // for X and Y.
    for (const char *part : {"PrintGCode", "PrintGCodeHalf", "Move 7.5 8.5", "Rotate 0.25",
                             "Scale 3", "ChangeDirection", "GetAddPoint", "Crossing", "clone"})
        QVERIFY2(text.contains(QLatin1String(part)), part);
}

ZEL_TEST(TstCPrgLine)
#include "tst_cprgline.moc"
