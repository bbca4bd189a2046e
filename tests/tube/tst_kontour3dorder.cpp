// Closing a tube contour, choosing the segment it starts at (with the straight lead-in of a
// rectangular end) and giving it its direction on round and rectangular tubes.
#include <core/planegeometry.h>
#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/kontour3d.h>

#include "tubesegment.h"

#include <QtTest>

#include <cmath>

namespace {

// Joined lines through the points, closed back to the first.
QVector<KSegment3d> orderLoop(const QVector<ZelXPoint> &points)
{
    QVector<KSegment3d> list;
    for (int i = 0; i < points.size(); ++i)
        list.append(tubeSegment(points.at(i), points.at((i + 1) % points.size())));
    return list;
}

bool sameOrderEnds(const QVector<KSegment3d> &a, const QVector<KSegment3d> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!(a.at(i).start == b.at(i).start) || !(a.at(i).end == b.at(i).end))
            return false;
    }
    return true;
}

// The list last first with every segment turned.
QVector<KSegment3d> turnedOrder(const QVector<KSegment3d> &list)
{
    QVector<KSegment3d> out;
    for (int i = list.size() - 1; i >= 0; --i)
        out.append(tubeSegment(list.at(i).end, list.at(i).start, list.at(i).type));
    return out;
}

// A rectangular tube 100 x 50 with corner radius 5 and the torch 2 above it: the torch path
// has half sides 52 and 27 and corner radius 7.
void orderRectTube(Kontour3d &k)
{
    k.initTube(100.0, 50.0, 2.0, 5.0);
}

// Round the torch section through the middles of its faces: +Y, top, -Y, bottom, at the
// given X; counter-clockwise in the cross-section.
QVector<KSegment3d> aroundTheTorchSection(double x0, double x1, double x2, double x3)
{
    return orderLoop({ZelXPoint(x0, 52.0, 0.0), ZelXPoint(x1, 0.0, 27.0), ZelXPoint(x2, -52.0, 0.0),
                 ZelXPoint(x3, 0.0, -27.0)});
}

} // namespace

class TstKontour3dOrder : public QObject
{
    Q_OBJECT

private slots:
    void closeLoopsBridgeAGapAboveFiveHundredths_data();
    void closeLoopsBridgeAGapAboveFiveHundredths();
    void startChoiceTakesTheRightmostOrLeftmostSegment_data();
    void startChoiceTakesTheRightmostOrLeftmostSegment();
    void startChoiceLeavesOpenContours();
    void rectangularStartPlacesTheStraightLead();
    void checkRoundCCWIsTheSameAcrossTheSeam_data();
    void checkRoundCCWIsTheSameAcrossTheSeam();
    void checkRectEndCCWTurnsTheEndBySide_data();
    void checkRectEndCCWTurnsTheEndBySide();
    void checkRectCCWTurnsAClockwiseCutoutOnce();
    void checkRectCCWLeavesAnOutlineItCannotPlace();
};

void TstKontour3dOrder::closeLoopsBridgeAGapAboveFiveHundredths_data()
{
    QTest::addColumn<bool>("outline");
    QTest::addColumn<double>("gap");
    QTest::addColumn<bool>("bridged");
    QTest::newRow("outline 0.04") << true << 0.04 << false;
    QTest::newRow("outline 0.06") << true << 0.06 << true;
    QTest::newRow("segments 0.04") << false << 0.04 << false;
    QTest::newRow("segments 0.06") << false << 0.06 << true;
    QTest::newRow("segments exactly closed") << false << 0.0 << false;
}

void TstKontour3dOrder::closeLoopsBridgeAGapAboveFiveHundredths()
{
    QFETCH(bool, outline);
    QFETCH(double, gap);
    QFETCH(bool, bridged);
    // A long first segment, then back to a point `gap` beside the first start (in z).
    QVector<KSegment3d> list = orderLoop({ZelXPoint(0.0, 0.0, 0.0), ZelXPoint(500.0, 0.0, 0.0),
                                     ZelXPoint(500.0, 10.0, 0.0)});
    list.last().end = ZelXPoint(0.0, 0.0, gap);
    list.first().cornerFlag = 1;
    list.first().center = ZelXPoint(1.0, 2.0, 3.0);
    list.first().start.a = 0.3;
    Kontour3d k(0);
    (outline ? k.outline : k.segments) = list;
    if (outline)
        k.closeLoop();
    else
        k.closeLoop2();
    const QVector<KSegment3d> &after = outline ? k.outline : k.segments;
    QCOMPARE(after.size(), list.size() + (bridged ? 1 : 0));
    QVERIFY(sameOrderEnds(after.mid(0, list.size()), list));
    if (bridged) {
        const KSegment3d &closing = after.last();
        QCOMPARE(closing.start, list.last().end);
        QCOMPARE(closing.end, list.first().start);
        QCOMPARE(closing.end.a, 0.3);
        QCOMPARE(closing.cornerFlag, 1);
        QCOMPARE(closing.center, ZelXPoint(1.0, 2.0, 3.0));
        QCOMPARE(closing.type, 1);
    }
    // The other list is not touched.
    QVERIFY((outline ? k.segments : k.outline).isEmpty());
    Kontour3d empty(0);
    empty.closeLoop();
    empty.closeLoop2();
    QVERIFY(empty.outline.isEmpty() && empty.segments.isEmpty());
}

void TstKontour3dOrder::startChoiceTakesTheRightmostOrLeftmostSegment_data()
{
    QTest::addColumn<bool>("rightFirst");
    QTest::addColumn<bool>("rectangular");
    QTest::addColumn<QVector<double>>("spans"); // per segment: x from, x to, y from, y to
    QTest::addColumn<int>("first");
    // Mid X 1, 5, 5.0005, 3.
    const QVector<double> secondLonger = {0, 2, 0, 0, 4, 6, 0, 3, 4.0005, 6.0005, 0, 1, 2, 4, 0, 0};
    const QVector<double> thirdLonger = {0, 2, 0, 0, 4, 6, 0, 1, 4.0005, 6.0005, 0, 3, 2, 4, 0, 0};
    // Equal lengths: the one nearer the centroid (y 2.5) wins.
    const QVector<double> thirdNearer = {0, 2, 0, 0, 4, 6, 10, 10, 4.0005, 6.0005, 0, 0, 2, 4, 0, 0};
    const QVector<double> secondNearer = {0, 2, 0, 0, 4, 6, 0, 0, 4.0005, 6.0005, 10, 10, 2, 4, 0, 0};
    QTest::newRow("right, second longer") << true << false << secondLonger << 1;
    QTest::newRow("right, third longer") << true << false << thirdLonger << 2;
    QTest::newRow("right, third nearer") << true << false << thirdNearer << 2;
    QTest::newRow("right, second nearer") << true << false << secondNearer << 1;
    QTest::newRow("rect right, third longer") << true << true << thirdLonger << 2;
    QTest::newRow("rect right, third nearer") << true << true << thirdNearer << 2;
    QTest::newRow("left") << false << false << secondLonger << 0;
    QTest::newRow("rect left") << false << true << thirdLonger << 0;
    // The first segment spans X 0 to 10 (mid 5); another has mid 3.
    QTest::newRow("left, wide first")
        << false << false << QVector<double>{0, 10, 0, 0, 10, 8, 0, 0, 8, 6, 0, 0, 2, 4, 0, 0}
        << 3;
}

void TstKontour3dOrder::startChoiceTakesTheRightmostOrLeftmostSegment()
{
    QFETCH(bool, rightFirst);
    QFETCH(bool, rectangular);
    QFETCH(QVector<double>, spans);
    QFETCH(int, first);
    QVector<KSegment3d> list;
    for (int i = 0; i + 3 < spans.size(); i += 4)
        list.append(tubeSegment(ZelXPoint(spans[i], spans[i + 2], 0.0),
                         ZelXPoint(spans[i + 1], spans[i + 3], 0.0)));
    Kontour3d k(0);
    orderRectTube(k);
    k.closed = true;
    (rectangular ? k.outline : k.segments) = list;
    if (rectangular)
        rightFirst ? k.sortRectRightFirst() : k.sortRectLeftFirst();
    else
        rightFirst ? k.sortRightFirst() : k.sortLeftFirst();
    const QVector<KSegment3d> &after = rectangular ? k.outline : k.segments;
    // Turned with the cyclic order kept, then closed from the last end to the new first start.
    QCOMPARE(after.size(), list.size() + 1);
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(after.at(i).start, list.at((first + i) % list.size()).start);
        QCOMPARE(after.at(i).end, list.at((first + i) % list.size()).end);
    }
    QCOMPARE(after.last().end, list.at(first).start);
}

void TstKontour3dOrder::startChoiceLeavesOpenContours()
{
    const QVector<KSegment3d> list = {tubeSegment(ZelXPoint(0, 0, 0), ZelXPoint(1, 0, 0)),
                                      tubeSegment(ZelXPoint(5, 0, 0), ZelXPoint(6, 0, 0))};
    Kontour3d k(0);
    orderRectTube(k);
    k.segments = list;
    k.outline = list;
    k.lead.x0 = 17.0;
    LogCapture capture;
    k.sortRightFirst();
    k.sortLeftFirst();
    k.sortRectRightFirst();
    k.sortRectLeftFirst();
    QVERIFY(sameOrderEnds(k.segments, list));
    QVERIFY(sameOrderEnds(k.outline, list));
    QCOMPARE(k.lead.x0, 17.0);
    QVERIFY(!k.lead.locked);
    QVERIFY(capture.contains(QStringLiteral("Kontour3d::sortRectRightFirst() false")));
    // A closed contour without segments is no trouble either.
    Kontour3d empty(0);
    empty.closed = true;
    empty.sortRightFirst();
    empty.sortLeftFirst();
    empty.sortRectRightFirst();
    empty.sortRectLeftFirst();
    QVERIFY(empty.outline.isEmpty() && empty.segments.isEmpty());
}

void TstKontour3dOrder::rectangularStartPlacesTheStraightLead()
{
    const double leadSize = cad3d_settings.lead_size;
    cad3d_settings.lead_size = 1.5;
    const double q = 3.5 * M_PI; // a quarter of the torch path's corner, radius 7
    // Mid X 1.5, 2.5, 2, 1: right first starts at the top face's point, left first at the
    // bottom's.
    Kontour3d right(0);
    orderRectTube(right);
    right.closed = true;
    right.outline = aroundTheTorchSection(1.0, 2.0, 3.0, 1.0);
    right.lead.is_middle = true;
    LogCapture capture;
    right.sortRectRightFirst();
    QVERIFY(capture.contains(QStringLiteral("Kontour3d::sortRectRightFirst() true")));
    QCOMPARE(right.outline.first().start, ZelXPoint(2.0, 0.0, 27.0));
    QCOMPARE(right.outline.size(), 4);
    ZEL_COMPARE_NEAR(right.lead.x2, 2.0);
    ZEL_COMPARE_NEAR(right.lead.y2, -(20.0 + q + 45.0));
    ZEL_COMPARE_NEAR(right.lead.x0, 0.5);
    ZEL_COMPARE_NEAR(right.lead.y0, right.lead.y2);
    QVERIFY(right.lead.locked);
    QVERIFY(!right.lead.is_middle);

    Kontour3d left(0);
    orderRectTube(left);
    left.closed = true;
    left.outline = aroundTheTorchSection(1.0, 2.0, 3.0, 1.0);
    left.lead.is_middle = true;
    left.sortRectLeftFirst();
    QCOMPARE(left.outline.first().start, ZelXPoint(1.0, 0.0, -27.0));
    ZEL_COMPARE_NEAR(left.lead.x2, 1.0);
    ZEL_COMPARE_NEAR(left.lead.y2, -(60.0 + 135.0 + 3.0 * q));
    ZEL_COMPARE_NEAR(left.lead.x0, 2.5);
    ZEL_COMPARE_NEAR(left.lead.y0, left.lead.y2);
    QVERIFY(!left.lead.locked);
    QVERIFY(!left.lead.is_middle);
    cad3d_settings.lead_size = leadSize;
}

void TstKontour3dOrder::checkRoundCCWIsTheSameAcrossTheSeam_data()
{
    QTest::addColumn<double>("middle");
    QTest::addColumn<bool>("clockwise");
    for (double middle : {0.0, M_PI, -M_PI, 2.0}) {
        for (bool clockwise : {true, false}) {
            QTest::addRow("theta %g %s", middle, clockwise ? "clockwise" : "counter-clockwise")
                << middle << clockwise;
        }
    }
}

void TstKontour3dOrder::checkRoundCCWIsTheSameAcrossTheSeam()
{
    QFETCH(double, middle);
    QFETCH(bool, clockwise);
    // A patch of the flat plane X 0..2, theta middle +- 0.2, on a tube of radius 10; theta runs
    // from +Y toward -Z.
    const auto at = [](double x, double theta) {
        return ZelXPoint(x, 10.0 * std::cos(theta), -10.0 * std::sin(theta));
    };
    const double lo = middle - 0.2;
    const double hi = middle + 0.2;
    QVector<ZelXPoint> points = {at(0, lo), at(0, hi), at(2, hi), at(2, lo)};
    if (!clockwise)
        std::reverse(points.begin(), points.end());
    Kontour3d k(0);
    k.closed = true;
    k.segments = orderLoop(points);
    const QVector<KSegment3d> before = k.segments;
    k.checkRoundCCW();
    QCOMPARE(k.reverseCount, clockwise ? 1 : 0);
    QVERIFY(sameOrderEnds(k.segments, clockwise ? turnedOrder(before) : before));
    k.checkRoundCCW();
    QCOMPARE(k.reverseCount, clockwise ? 1 : 0);
    // Open contours keep their direction.
    Kontour3d open(0);
    open.segments = before;
    open.checkRoundCCW();
    QCOMPARE(open.reverseCount, 0);
}

void TstKontour3dOrder::checkRectEndCCWTurnsTheEndBySide_data()
{
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("turns");
    QTest::newRow("clockwise, right end") << true << 0 << true;
    QTest::newRow("clockwise, left end") << true << 1 << false;
    QTest::newRow("counter-clockwise, right end") << false << 0 << false;
    QTest::newRow("counter-clockwise, left end") << false << 1 << true;
}

void TstKontour3dOrder::checkRectEndCCWTurnsTheEndBySide()
{
    QFETCH(bool, clockwise);
    QFETCH(int, side);
    QFETCH(bool, turns);
    Kontour3d k(0);
    orderRectTube(k);
    k.outline = aroundTheTorchSection(0.0, 0.5, 0.0, -0.5);
    if (clockwise)
        k.outline = turnedOrder(k.outline);
    k.outline.first().cornerFlag = 1;
    const QVector<KSegment3d> before = k.outline;
    k.checkRectEndCCW(side);
    QVERIFY(sameOrderEnds(k.outline, turns ? turnedOrder(before) : before));
    QCOMPARE(k.outline.at(turns ? k.outline.size() - 1 : 0).cornerFlag, 1);
    QCOMPARE(k.reverseCount, 0);
    QVERIFY(k.segments.isEmpty());
    // Flat in the cross-section: no area, no turn.
    Kontour3d flat(0);
    flat.outline = {tubeSegment(ZelXPoint(0, 52, 0), ZelXPoint(3, 52, 0)),
                    tubeSegment(ZelXPoint(3, 52, 0), ZelXPoint(0, 52, 0))};
    const QVector<KSegment3d> flatBefore = flat.outline;
    flat.checkRectEndCCW(side);
    QVERIFY(sameOrderEnds(flat.outline, flatBefore));
    Kontour3d empty(0);
    empty.checkRectEndCCW(side);
    QVERIFY(empty.outline.isEmpty());
}

void TstKontour3dOrder::checkRectCCWTurnsAClockwiseCutoutOnce()
{
    // On the torch path over the top face (z 27): flat Y grows with y there, so X 10..20,
    // y -5..5 taken up the left side first is clockwise in the flat plane.
    const QVector<KSegment3d> clockwise
        = orderLoop({ZelXPoint(10, -5, 27), ZelXPoint(10, 5, 27), ZelXPoint(20, 5, 27),
                ZelXPoint(20, -5, 27)});
    Kontour3d k(0);
    orderRectTube(k);
    k.outline = clockwise;
    LogCapture capture;
    k.checkRectCCW();
    QVERIFY(sameOrderEnds(k.outline, turnedOrder(clockwise)));
    k.checkRectCCW();
    QVERIFY(sameOrderEnds(k.outline, turnedOrder(clockwise)));
    QCOMPARE(k.reverseCount, 0);
    QVERIFY(!capture.contains(QStringLiteral("ERROR")));

    // Round the corner from the top onto the +Y face and back: u runs continuously across it.
    const double corner = 45.0 + 7.0 * M_SQRT1_2;
    const double cornerZ = 20.0 + 7.0 * M_SQRT1_2;
    const QVector<KSegment3d> overTheCorner
        = orderLoop({ZelXPoint(0, 40, 27), ZelXPoint(0, corner, cornerZ), ZelXPoint(0, 52, 10),
                ZelXPoint(5, 52, 10), ZelXPoint(5, corner, cornerZ), ZelXPoint(5, 40, 27)});
    // y grows, then z falls: s falls, flat Y grows, at X 0; back at X 5. Clockwise.
    Kontour3d c(0);
    orderRectTube(c);
    c.outline = overTheCorner;
    c.outline[1].type = 3;
    c.checkRectCCW();
    QVERIFY(sameOrderEnds(c.outline, turnedOrder(overTheCorner)));
    QVERIFY(capture.contains(QStringLiteral("ERROR::NON-LINE-SEGMENT")));
    QCOMPARE(c.outline.at(c.outline.size() - 2).type, 3);
}

void TstKontour3dOrder::checkRectCCWLeavesAnOutlineItCannotPlace()
{
    // The third point lies inside the tube.
    const QVector<KSegment3d> list
        = orderLoop({ZelXPoint(10, -5, 27), ZelXPoint(10, 5, 27), ZelXPoint(15, 0, 0),
                ZelXPoint(20, -5, 27)});
    Kontour3d k(0);
    orderRectTube(k);
    k.outline = list;
    LogCapture capture;
    k.checkRectCCW();
    QVERIFY(sameOrderEnds(k.outline, list));
    QVERIFY(capture.contains(QStringLiteral("Point not on tube surface within tolerance")));
    QVERIFY(capture.contains(QStringLiteral("(15.000000, 0.000000, 0.000000)")));
    // Without a rectangular tube the section's radius is reduced to a point and still nothing
    // breaks.
    Kontour3d bare(0);
    bare.outline = list;
    bare.checkRectCCW();
    QVERIFY(capture.contains(QStringLiteral("Tube Corner Radius Reduced to ")));
    Kontour3d empty(0);
    empty.checkRectCCW();
    QVERIFY(empty.outline.isEmpty());
}

ZEL_TEST(TstKontour3dOrder)
#include "tst_kontour3dorder.moc"
