// The mitre tilts of a machine with a tilting torch: the mitre lists of round-tube ends and
// their lookup, the inner skin's X at a position angle, the tilts of a rectangular tube's outer
// end outline, the X of a contour at a section position, the tilts of channel and angle
// segments lying in a cut plane and the line common to two planes.
#include "tubesegment.h"
#include <core/planegeometry.h>
#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/intersectplanes.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>

#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <QPointF>
#include <QVector>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(gp_Pln)
Q_DECLARE_METATYPE(gp_Pnt)
Q_DECLARE_METATYPE(gp_Dir)
Q_DECLARE_METATYPE(KSegment3d)

namespace mitretests
{

// A closed polygon of n lines round the tube on radius r, point i at the position angle
// phase + i * 2 pi / n (y = r sin, z = r cos), at the X that xAt gives for (y, z); turned
// clockwise when `backwards`.
template <typename XAt>
QVector<KSegment3d> ring(int n, double r, double phase, XAt xAt, bool backwards = false)
{
    QVector<ZelXPoint> points;
    for (int i = 0; i < n; ++i) {
        const double theta = phase + (backwards ? -1.0 : 1.0) * i * 2.0 * M_PI / n;
        const double y = r * std::sin(theta);
        const double z = r * std::cos(theta);
        points.append(ZelXPoint(xAt(y, z), y, z));
    }
    QVector<KSegment3d> list;
    for (int i = 0; i < n; ++i)
        list.append(tubeSegment(points.at(i), points.at((i + 1) % n)));
    return list;
}

// A list of T from (angle, value) pairs: the pair's x goes to the member `angle`, its y to
// the member `value`.
template <typename T>
QVector<T> fromPairs(const QVector<QPointF> &pairs, double T::*angle, double T::*value)
{
    QVector<T> list;
    for (const QPointF &p : pairs) {
        T item;
        item.*angle = p.x();
        item.*value = p.y();
        list.append(item);
    }
    return list;
}

// A mitre list from (angle, deltaX) pairs.
QVector<mitter_incline_t> mitreList(const QVector<QPointF> &entries)
{
    return fromPairs(entries, &mitter_incline_t::angle, &mitter_incline_t::deltaX);
}

// Points of a list sorted by a, from (a, x) pairs.
QVector<ZelXPoint> anglePoints(const QVector<QPointF> &pairs)
{
    return fromPairs(pairs, &ZelXPoint::a, &ZelXPoint::x);
}

gp_Pln plane(double x, double y, double z, double nx, double ny, double nz)
{
    return gp_Pln(gp_Pnt(x, y, z), gp_Dir(nx, ny, nz));
}

channel_plane_t cutPlane(const gp_Pln &p)
{
    channel_plane_t c;
    c.plane = p;
    c.axisX = p.Location().X();
    return c;
}

bool finitePoint(const ZelXPoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(p.b);
}

} // namespace mitretests

using namespace mitretests;

class TstMitreAngles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundEndsOffsetAllRound_data();
    void roundEndsOffsetAllRound();
    void roundEndFollowsAnInclinedCut_data();
    void roundEndFollowsAnInclinedCut();
    void roundEndWithoutInnerContourHasNoTilt();
    void mitreLookup_data();
    void mitreLookup();
    void innerXAtAnAngle_data();
    void innerXAtAnAngle();
    void sortsKeepEqualAnglesInOrder();
    void rectEndTiltsFollowTheInnerOutline_data();
    void rectEndTiltsFollowTheInnerOutline();
    void rectEndWithAShortInnerOutlineTakesXZero();
    void yzPoint_data();
    void yzPoint();
    void channelSegmentTilt_data();
    void channelSegmentTilt();
    void planesIntersect_data();
    void planesIntersect();
};

void TstMitreAngles::init()
{
    cad3d_settings = cad3d_settings_t{};
    StepCfg = step_cfg_t{};
    LeftEndData = cutout_configuration_t{};
    RightEndData = cutout_configuration_t{};
    ChannelPlanes.clear();
}

void TstMitreAngles::cleanup()
{
    init();
}

void TstMitreAngles::roundEndsOffsetAllRound_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("tilt");
    // Wall 0.25: the tilt is atan(offset / 0.25), never past 45 degrees.
    QTest::newRow("square cut") << 0.0 << 0.0;
    QTest::newRow("an eighth further out") << 0.125 << std::atan(0.5);
    QTest::newRow("a wall further out") << 0.25 << M_PI / 4.0;
    QTest::newRow("two walls further out") << 0.5 << M_PI / 4.0;
}

void TstMitreAngles::roundEndsOffsetAllRound()
{
    QFETCH(double, offset);
    QFETCH(double, tilt);
    cad3d_settings.AxisB = 1;
    KPart3d part;
    part.printData.thickness = 0.25;
    const int n = 24;
    // The inner points lie half a step round from the outer ones, so each is interpolated.
    const double half = M_PI / n;
    part.rightEndInner.segments = ring(n, 0.75, half, [](double, double) { return 20.0; });
    part.rightEndOuter.segments =
        ring(n, 1.0, 0.0, [offset](double, double) { return 20.0 + offset; });
    part.leftEndInner.segments = ring(n, 0.75, half, [](double, double) { return 0.0; });
    part.leftEndOuter.segments = ring(n, 1.0, 0.0, [offset](double, double) { return -offset; });
    part.makeRoundMitterAngle();

    Kontour3d *right = part.rightEnd();
    Kontour3d *left = part.leftEnd();
    QCOMPARE(right, &part.rightEndOuter);
    right->printData = &part.printData;
    left->printData = &part.printData;
    QCOMPARE(right->mitterList.size(), n);
    QCOMPARE(left->mitterList.size(), n);
    for (int i = 0; i < n; ++i) {
        const mitter_incline_t &r = right->mitterList.at(i);
        const mitter_incline_t &l = left->mitterList.at(i);
        ZEL_COMPARE_NEAR(r.deltaX, offset);
        ZEL_COMPARE_NEAR(r.innerX, 20.0);
        ZEL_COMPARE_NEAR(r.outerX, 20.0 + offset);
        ZEL_COMPARE_NEAR(l.deltaX, -offset);
        QVERIFY(r.angle >= 0.0 && r.angle < 2.0 * M_PI);
        if (i > 0)
            QVERIFY(right->mitterList.at(i - 1).angle <= r.angle);
    }
    // Every angle, including past the last entry (logged) and outside one turn.
    for (double a : {0.0, 0.1, 1.0, M_PI, 4.0, 2.0 * M_PI - 0.01, -M_PI_2, 9.0}) {
        const double b = right->getMitterB(a);
        QVERIFY(std::isfinite(b));
        ZEL_COMPARE_NEAR(b, tilt);
        ZEL_COMPARE_NEAR(left->getMitterB(a), -tilt);
    }
}

void TstMitreAngles::roundEndFollowsAnInclinedCut_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<double>("phase");
    QTest::newRow("counter-clockwise from the top") << false << 0.0;
    QTest::newRow("clockwise from the bottom") << true << M_PI;
}

void TstMitreAngles::roundEndFollowsAnInclinedCut()
{
    QFETCH(bool, backwards);
    QFETCH(double, phase);
    cad3d_settings.AxisB = 1;
    KPart3d part;
    part.printData.thickness = 0.25;
    // The right end cut by the plane x = 20 + y / 2, turned about Z: the skins 0.25 apart
    // meet it 0.125 sin(angle) apart, a slope of sin(angle) / 2.
    const auto cut = [](double y, double) { return 20.0 + 0.5 * y; };
    part.rightEndInner.segments = ring(36, 0.75, phase, cut, backwards);
    part.rightEndOuter.segments = ring(36, 1.0, phase, cut, backwards);
    part.makeRoundMitterAngle();
    Kontour3d *right = part.rightEnd();
    right->printData = &part.printData;
    QCOMPARE(right->mitterList.size(), 36);
    QVERIFY(part.leftEnd()->mitterList.isEmpty());
    ZEL_COMPARE_NEAR(right->getMitterB(0.0), 0.0);
    ZEL_COMPARE_NEAR(right->getMitterB(M_PI_2), std::atan(0.5));
    ZEL_COMPARE_NEAR(right->getMitterB(M_PI), 0.0);
    ZEL_COMPARE_NEAR(right->getMitterB(3.0 * M_PI_2), -std::atan(0.5));
    ZEL_COMPARE_NEAR(right->getMitterB(-M_PI_2), -std::atan(0.5));
    ZEL_COMPARE_NEAR(right->getMitterB(M_PI / 6.0), std::atan(0.25));

    // A second program appends the same entries again; the lookup stays.
    part.makeRoundMitterAngle();
    QCOMPARE(right->mitterList.size(), 72);
    ZEL_COMPARE_NEAR(right->getMitterB(M_PI_2), std::atan(0.5));
    ZEL_COMPARE_NEAR(right->getMitterB(M_PI / 6.0), std::atan(0.25));
    ZEL_COMPARE_NEAR(right->getMitterB(3.0 * M_PI_2), -std::atan(0.5));
}

void TstMitreAngles::roundEndWithoutInnerContourHasNoTilt()
{
    cad3d_settings.AxisB = 1;
    KPart3d part;
    part.printData.thickness = 0.25;
    part.rightEndOuter.segments =
        ring(8, 1.0, 0.0, [](double y, double) { return 20.0 + 0.5 * y; });
    LogCapture log;
    part.makeRoundMitterAngle();
    QVERIFY(log.contains(QStringLiteral("NO_INNER_CONTOUR")));
    Kontour3d *right = part.rightEnd();
    right->printData = &part.printData;
    QCOMPARE(right->mitterList.size(), 8);
    for (const mitter_incline_t &m : qAsConst(right->mitterList)) {
        QCOMPARE(m.deltaX, 0.0);
        QCOMPARE(m.innerX, m.outerX);
    }
    QCOMPARE(right->getMitterB(M_PI_2), 0.0);
    // The left end has neither contour: no entries.
    QVERIFY(part.leftEnd()->mitterList.isEmpty());
    QCOMPARE(part.leftEnd()->getMitterB(1.0), 0.0);
}

void TstMitreAngles::mitreLookup_data()
{
    QTest::addColumn<QVector<QPointF>>("entries");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<QString>("logged");

    // Thickness 0.5; the slopes deltaX / 0.5 are 0.4, 0, 0.5 and 0.2.
    const QVector<QPointF> four{QPointF(0.1 * M_PI, 0.2), QPointF(M_PI, 0.0),
                                QPointF(1.5 * M_PI, 0.25), QPointF(1.8 * M_PI, 0.1)};
    QTest::newRow("at an entry") << four << 0.5 << 1.5 * M_PI << std::atan(0.5) << QString();
    QTest::newRow("-pi/2 is 3pi/2") << four << 0.5 << -0.5 * M_PI << std::atan(0.5) << QString();
    QTest::newRow("a turn on") << four << 0.5 << 3.5 * M_PI << std::atan(0.5) << QString();
    // Halfway between 0.1 pi and pi: deltaX 0.1.
    QTest::newRow("between") << four << 0.5 << 0.55 * M_PI << std::atan(0.2) << QString();
    // 5/6 of the way from 1.5 pi to 1.8 pi: 0.25 - 0.15 * 5/6 = 0.125.
    QTest::newRow("-pi/4 is 7pi/4") << four << 0.5 << -0.25 * M_PI << std::atan(0.25) << QString();
    // From 1.8 pi across 0 to 0.1 pi, two thirds of the way: 0.1 + 0.1 * 2/3.
    QTest::newRow("before the first, across 0")
        << four << 0.5 << 0.0 << std::atan(1.0 / 3.0) << QString();
    // Past 1.8 pi the last entry answers as it is: 0.1 / 0.5.
    QTest::newRow("past the last")
        << four << 0.5 << 1.9 * M_PI << std::atan(0.2) << QStringLiteral("ERROR::getMitterB(");
    // Two entries 5e-6 apart: the mean of their deltaX, 0.2, not 0.1 + 0.2 * 3/5.
    const QVector<QPointF> close{QPointF(1.0, 0.1), QPointF(1.0 + 5e-6, 0.3), QPointF(3.0, 0.0)};
    QTest::newRow("entries closer than 1e-5")
        << close << 1.0 << 1.0 + 3e-6 << std::atan(0.2) << QString();
    const QVector<QPointF> one{QPointF(2.0, 0.3)};
    QTest::newRow("one entry, before it") << one << 1.0 << 1.0 << std::atan(0.3) << QString();
    QTest::newRow("one entry, past it")
        << one << 1.0 << 2.5 << std::atan(0.3) << QStringLiteral("ERROR::getMitterB(");
    QTest::newRow("steep, limited") << one << 0.1 << 1.0 << M_PI / 4.0 << QString();
    QTest::newRow("steep the other way, limited")
        << QVector<QPointF>{QPointF(2.0, -3.0)} << 1.0 << 1.0 << -M_PI / 4.0 << QString();
    QTest::newRow("empty list") << QVector<QPointF>() << 0.5 << 1.0 << 0.0 << QString();
    QTest::newRow("empty list, no thickness")
        << QVector<QPointF>() << 0.0 << 1.0 << 0.0 << QString();
    // A print record not yet filled: no tilt instead of inf or NaN.
    QTest::newRow("no thickness") << four << 0.0 << 1.5 * M_PI << 0.0
                                  << QStringLiteral("ERROR::getMitterB()::THICKNESS:: 0");
    QTest::newRow("no thickness, no offset")
        << QVector<QPointF>{QPointF(2.0, 0.0)} << 0.0 << 1.0 << 0.0 << QStringLiteral("THICKNESS");
    QTest::newRow("negative thickness")
        << four << -0.5 << 1.5 * M_PI << 0.0 << QStringLiteral("THICKNESS:: -0.5");
    QTest::newRow("angle not a number")
        << four << 0.5 << std::nan("") << 0.0 << QStringLiteral("ERROR::getMitterB(");
    QTest::newRow("infinite angle")
        << four << 0.5 << HUGE_VAL << 0.0 << QStringLiteral("ERROR::getMitterB(");
}

void TstMitreAngles::mitreLookup()
{
    QFETCH(QVector<QPointF>, entries);
    QFETCH(double, thickness);
    QFETCH(double, angle);
    QFETCH(double, tilt);
    QFETCH(QString, logged);
    part3d_print_data_t print;
    print.thickness = thickness;
    Kontour3d k(0);
    k.printData = &print;
    k.mitterList = mitreList(entries);
    LogCapture log;
    const double b = k.getMitterB(angle);
    QVERIFY(std::isfinite(b));
    ZEL_COMPARE_NEAR(b, tilt);
    if (logged.isEmpty())
        QVERIFY2(!log.contains(QStringLiteral("ERROR::getMitterB")),
                 qPrintable(log.lines().join('|')));
    else
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join('|')));
}

void TstMitreAngles::innerXAtAnAngle_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("x");

    // (a, x) pairs sorted by a.
    const QVector<QPointF> four{QPointF(0.5, 10.0), QPointF(2.0, 13.0), QPointF(4.0, 11.0),
                                QPointF(6.0, 12.0)};
    QTest::newRow("at a point") << four << 2.0 << 13.0;
    QTest::newRow("between") << four << 3.0 << 12.0;
    QTest::newRow("at the first") << four << 0.5 << 10.0;
    // From the last point (6, 12) across 0 to the first (0.5, 10): a span of 0.5 + 2 pi - 6.
    const double span = 0.5 + 2.0 * M_PI - 6.0;
    QTest::newRow("before the first, across 0")
        << four << 0.2 << 12.0 - 2.0 * (0.2 + 2.0 * M_PI - 6.0) / span;
    QTest::newRow("past the last, across 0") << four << 6.2 << 12.0 - 2.0 * 0.2 / span;
    QTest::newRow("points closer than 1e-5")
        << QVector<QPointF>{QPointF(1.0, 10.0), QPointF(1.0 + 5e-6, 14.0), QPointF(4.0, 0.0)}
        << 1.0 + 3e-6 << 12.0;
    // Past the last of points sharing one angle: their mean, not 0 / 0.
    QTest::newRow("past two points of one angle")
        << QVector<QPointF>{QPointF(1.0, 10.0), QPointF(1.0, 14.0)} << 3.0 << 12.0;
    QTest::newRow("one point, past it") << QVector<QPointF>{QPointF(1.0, 7.0)} << 3.0 << 7.0;
    QTest::newRow("one point, before it") << QVector<QPointF>{QPointF(1.0, 7.0)} << 0.5 << 7.0;
    QTest::newRow("no points") << QVector<QPointF>() << 1.0 << 0.0;
}

void TstMitreAngles::innerXAtAnAngle()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(double, angle);
    QFETCH(double, x);
    QVector<ZelXPoint> list = anglePoints(points);
    const double result = getInnerX(list, angle);
    QVERIFY(std::isfinite(result));
    ZEL_COMPARE_NEAR(result, x);
}

void TstMitreAngles::sortsKeepEqualAnglesInOrder()
{
    // a 3, 1, 2, 1 with x 0 to 3 naming each: sorted 1 (x 1), 1 (x 3), 2, 3.
    QVector<ZelXPoint> points =
        anglePoints({QPointF(3.0, 0.0), QPointF(1.0, 1.0), QPointF(2.0, 2.0), QPointF(1.0, 3.0)});
    bubbleSortPointA(points);
    QCOMPARE(points.at(0).x, 1.0);
    QCOMPARE(points.at(1).x, 3.0);
    QCOMPARE(points.at(2).x, 2.0);
    QCOMPARE(points.at(3).x, 0.0);

    Kontour3d k(0);
    k.mitterList =
        mitreList({QPointF(3.0, 0.0), QPointF(1.0, 1.0), QPointF(2.0, 2.0), QPointF(1.0, 3.0)});
    k.sortMitterList();
    QCOMPARE(k.mitterList.at(0).deltaX, 1.0);
    QCOMPARE(k.mitterList.at(1).deltaX, 3.0);
    QCOMPARE(k.mitterList.at(2).deltaX, 2.0);
    QCOMPARE(k.mitterList.at(3).deltaX, 0.0);
    // A copy of the contour keeps its list.
    QCOMPARE(Kontour3d(k).mitterList.size(), 4);
}

void TstMitreAngles::rectEndTiltsFollowTheInnerOutline_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("right end") << true;
    QTest::newRow("left end") << false;
}

void TstMitreAngles::rectEndTiltsFollowTheInnerOutline()
{
    QFETCH(bool, right);
    KPart3d part;
    part.tubeType = 1;
    part.thickness = 0.1;
    // The inner outline (pushed out onto the outer skin) round the square of half side 1,
    // cut by x = 2 + z / 2: X 2.5 along the top, 1.5 along the bottom.
    const ZelXPoint c0(2.5, 1.0, 1.0), c1(2.5, -1.0, 1.0), c2(1.5, -1.0, -1.0), c3(1.5, 1.0, -1.0);
    const QVector<KSegment3d> inner{tubeSegment(c0, c1), tubeSegment(c1, c2), tubeSegment(c2, c3),
                                    tubeSegment(c3, c0)};
    // The outer outline through the middles of the sides, where the inner one has X 2 (+Y
    // side), 2.5 (top), 2 (-Y side) and 1.5 (bottom). Offsets over the wall of 0.1: 1, -sqrt 3,
    // 0, 1/sqrt 3, which are tilts of pi/4, -pi/3, 0 and pi/6.
    const double r3 = std::sqrt(3.0);
    const ZelXPoint m0(2.1, 1.0, 0.0), m1(2.5 - 0.1 * r3, 0.0, 1.0), m2(2.0, -1.0, 0.0),
        m3(1.5 + 0.1 / r3, 0.0, -1.0);
    const QVector<KSegment3d> outer{tubeSegment(m0, m1), tubeSegment(m1, m2), tubeSegment(m2, m3),
                                    tubeSegment(m3, m0)};
    const QVector<double> tilt{M_PI / 4.0, -M_PI / 3.0, 0.0, M_PI / 6.0};

    Kontour3d &o = right ? part.rightEndOuter : part.leftEndOuter;
    Kontour3d &i = right ? part.rightEndInner : part.leftEndInner;
    Kontour3d &other = right ? part.leftEndOuter : part.rightEndOuter;
    o.outline = outer;
    o.segments = outer;
    i.outline = inner;
    other.outline = outer;
    if (right)
        part.makeRectRightMitterAngle();
    else
        part.makeRectLeftMitterAngle();
    for (int k = 0; k < 4; ++k) {
        QVERIFY(finitePoint(o.outline.at(k).start) && finitePoint(o.outline.at(k).end));
        ZEL_COMPARE_NEAR(o.outline.at(k).start.b, tilt.at(k));
        ZEL_COMPARE_NEAR(o.outline.at(k).end.b, tilt.at((k + 1) % 4));
        // Only the outer outline is tilted.
        QCOMPARE(o.segments.at(k).start.b, 0.0);
        QCOMPARE(i.outline.at(k).start.b, 0.0);
        QCOMPARE(other.outline.at(k).start.b, 0.0);
    }
}

void TstMitreAngles::rectEndWithAShortInnerOutlineTakesXZero()
{
    KPart3d part;
    part.tubeType = 1;
    part.thickness = 0.1;
    part.leftEndOuter.outline = {tubeSegment(ZelXPoint(0.1, 1.0, 0.0), ZelXPoint(-0.1, 0.0, 1.0))};
    // One inner segment far along X: not used, the inner X is taken as 0.
    part.leftEndInner.outline = {tubeSegment(ZelXPoint(5.0, 1.0, 1.0), ZelXPoint(5.0, -1.0, 1.0))};
    part.makeRectLeftMitterAngle();
    ZEL_COMPARE_NEAR(part.leftEndOuter.outline.at(0).start.b, M_PI / 4.0);
    ZEL_COMPARE_NEAR(part.leftEndOuter.outline.at(0).end.b, -M_PI / 4.0);
}

void TstMitreAngles::yzPoint_data()
{
    QTest::addColumn<QVector<KSegment3d>>("segments");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("x");

    const KSegment3d far = tubeSegment(ZelXPoint(0.0, 10.0, 10.0), ZelXPoint(0.0, 12.0, 12.0));
    // Y a quarter and Z three quarters of the way: half of the X from 1 to 3.
    QTest::newRow("both change: the mean fraction")
        << QVector<KSegment3d>{far, tubeSegment(ZelXPoint(1.0, 0.0, 0.0), ZelXPoint(3.0, 2.0, 2.0))}
        << 0.5 << 1.5 << 2.0;
    QTest::newRow("a flat piece along Y")
        << QVector<KSegment3d>{tubeSegment(ZelXPoint(1.0, -1.0, 1.0), ZelXPoint(3.0, 1.0, 1.0)),
                               far}
        << 0.5 << 1.0 << 2.5;
    QTest::newRow("a flat piece along Z")
        << QVector<KSegment3d>{far,
                               tubeSegment(ZelXPoint(1.0, 1.0, -1.0), ZelXPoint(3.0, 1.0, 1.0))}
        << 1.0 << 0.0 << 2.0;
    QTest::newRow("a piece along X only: its start")
        << QVector<KSegment3d>{far, tubeSegment(ZelXPoint(4.0, 1.0, 1.0), ZelXPoint(6.0, 1.0, 1.0))}
        << 1.0 << 1.0 << 4.0;
    // (1, 0) is the end of the first and the start of the second: the first, its end's X.
    QTest::newRow("a tie: the first")
        << QVector<KSegment3d>{tubeSegment(ZelXPoint(1.0, 0.0, 0.0), ZelXPoint(2.0, 1.0, 0.0)),
                               tubeSegment(ZelXPoint(9.0, 1.0, 0.0), ZelXPoint(9.0, 2.0, 0.0))}
        << 1.0 << 0.0 << 2.0;
    QTest::newRow("the nearer of two")
        << QVector<KSegment3d>{tubeSegment(ZelXPoint(1.0, 0.0, 0.0), ZelXPoint(2.0, 1.0, 0.0)),
                               tubeSegment(ZelXPoint(9.0, 1.0, 0.0), ZelXPoint(5.0, 2.0, 0.0))}
        << 1.75 << 0.0 << 6.0;
    QTest::newRow("one segment leaves x")
        << QVector<KSegment3d>{tubeSegment(ZelXPoint(1.0, 0.0, 0.0), ZelXPoint(3.0, 2.0, 2.0))}
        << 1.0 << 1.0 << 7.5;
    QTest::newRow("none leaves x") << QVector<KSegment3d>() << 1.0 << 1.0 << 7.5;
}

void TstMitreAngles::yzPoint()
{
    QFETCH(QVector<KSegment3d>, segments);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(double, x);
    double result = 7.5;
    KPart3d::findYZPoint(&segments, y, z, result);
    QVERIFY(std::isfinite(result));
    ZEL_COMPARE_NEAR(result, x);
    double untouched = 7.5;
    KPart3d::findYZPoint(nullptr, y, z, untouched);
    QCOMPARE(untouched, 7.5);
}

void TstMitreAngles::channelSegmentTilt_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<KSegment3d>("segment");
    QTest::addColumn<QVector<gp_Pln>>("planes");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("logged");

    const double s = std::sqrt(0.5);
    // The top face's end segment along Y at X 10, 2 above the axis, and a cut plane through
    // it that holds Y and (1, 0, 1): it meets Y = 0 along (1, 0, 1) / sqrt 2.
    const KSegment3d top = tubeSegment(ZelXPoint(10.0, -1.0, 2.0), ZelXPoint(10.0, 1.0, 2.0));
    const gp_Pln mitre45 = plane(10.0, 0.0, 2.0, s, 0.0, -s);
    QTest::newRow("top face, 45 degrees")
        << 4 << top << QVector<gp_Pln>{mitre45} << M_PI / 4.0 << QString();
    QTest::newRow("top face, 45 degrees, normal turned")
        << 4 << top << QVector<gp_Pln>{plane(10.0, 0.0, 2.0, -s, 0.0, s)} << M_PI / 4.0
        << QString();
    // A plane holding Y and (1/2, 0, sqrt 3 / 2): 30 degrees; the later match wins.
    const double r3 = std::sqrt(3.0);
    const gp_Pln mitre30 = plane(10.0, 0.0, 2.0, r3 / 2.0, 0.0, -0.5);
    QTest::newRow("the last matching plane")
        << 4 << top << QVector<gp_Pln>{mitre45, mitre30} << M_PI / 6.0 << QString();
    // The +Y face's segment along Z at Y 1.5; the plane holds Z and (1/sqrt 3, 1, 0): it
    // meets Z = 0 along that direction or its reverse, 30 degrees off Y.
    const double k = 1.0 / r3;
    const double nk = 1.0 / std::sqrt(1.0 + k * k);
    const KSegment3d side3 = tubeSegment(ZelXPoint(10.0, 1.5, -1.0), ZelXPoint(10.0, 1.5, 1.0));
    QTest::newRow("+Y face, 30 degrees")
        << 3 << side3 << QVector<gp_Pln>{plane(10.0, 1.5, 0.0, nk, -k * nk, 0.0)} << M_PI / 6.0
        << QString();
    const KSegment3d side2 = tubeSegment(ZelXPoint(10.0, -1.5, -1.0), ZelXPoint(10.0, -1.5, 1.0));
    QTest::newRow("-Y face, 30 degrees the other way")
        << 2 << side2 << QVector<gp_Pln>{plane(10.0, -1.5, 0.0, nk, -k * nk, 0.0)} << -M_PI / 6.0
        << QString();
    // Segments the planes do not hold keep their b.
    QTest::newRow("across the plane")
        << 4 << tubeSegment(ZelXPoint(9.0, 0.0, 2.0), ZelXPoint(11.0, 0.0, 2.0))
        << QVector<gp_Pln>{mitre45} << 0.3 << QString();
    QTest::newRow("farther than the cut height")
        << 4 << top << QVector<gp_Pln>{plane(10.0 + 0.6 * s, 0.0, 2.0 - 0.6 * s, s, 0.0, -s)} << 0.3
        << QString();
    QTest::newRow("within the cut height")
        << 4 << top << QVector<gp_Pln>{plane(10.0 + 0.4 * s, 0.0, 2.0 - 0.4 * s, s, 0.0, -s)}
        << M_PI / 4.0 << QString();
    QTest::newRow("no length") << 4
                               << tubeSegment(ZelXPoint(10.0, 0.0, 2.0), ZelXPoint(10.0, 0.0, 2.0))
                               << QVector<gp_Pln>{mitre45} << 0.3 << QString();
    QTest::newRow("no cut planes") << 4 << top << QVector<gp_Pln>() << 0.3 << QString();
    // A plane holding the segment but parallel to the face plane: no common line, no tilt.
    QTest::newRow("parallel to the face plane")
        << 4 << tubeSegment(ZelXPoint(9.0, 0.0, 2.0), ZelXPoint(11.0, 0.0, 2.0))
        << QVector<gp_Pln>{plane(0.0, 0.0, 0.0, 0.0, 1.0, 0.0)} << 0.0 << QString();
    QTest::newRow("unknown surface") << 5 << top << QVector<gp_Pln>{mitre45} << 0.0
                                     << QStringLiteral("UNKNOWN PLANE for CHANNEL(345) 5");
}

void TstMitreAngles::channelSegmentTilt()
{
    QFETCH(int, surface);
    QFETCH(KSegment3d, segment);
    QFETCH(QVector<gp_Pln>, planes);
    QFETCH(double, b);
    QFETCH(QString, logged);
    cad3d_settings.AxisB = 1;
    cad3d_settings.cutheight = 0.5;
    for (const gp_Pln &p : qAsConst(planes))
        ChannelPlanes.append(cutPlane(p));
    segment.start.b = 0.3;
    segment.end.b = 0.3;
    KPart3d part;
    part.tubeType = 3;
    LogCapture log;
    part.makeChannelMitterAngle(segment, surface);
    QVERIFY(finitePoint(segment.start) && finitePoint(segment.end));
    ZEL_COMPARE_NEAR(segment.start.b, b);
    ZEL_COMPARE_NEAR(segment.end.b, b);
    if (logged.isEmpty()) {
        QVERIFY(!log.contains(QStringLiteral("UNKNOWN PLANE")));
    } else {
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join('|')));
        QVERIFY(log.contains(QStringLiteral("UNKNOWN PLANE for CHANNEL(346) 5")));
    }
}

void TstMitreAngles::planesIntersect_data()
{
    QTest::addColumn<gp_Pln>("p1");
    QTest::addColumn<gp_Pln>("p2");
    QTest::addColumn<bool>("meets");
    QTest::addColumn<gp_Pnt>("point");
    QTest::addColumn<gp_Dir>("direction");

    const double s = std::sqrt(0.5);
    // Z = 1 and Y = 2 (located away from the line): through (0, 2, 1), along Z x Y = -X.
    QTest::newRow("square") << plane(3.0, 4.0, 1.0, 0.0, 0.0, 1.0)
                            << plane(5.0, 2.0, 7.0, 0.0, 1.0, 0.0) << true << gp_Pnt(0.0, 2.0, 1.0)
                            << gp_Dir(-1.0, 0.0, 0.0);
    // x + z = 1 and z = 3: k = 1/sqrt 2, m = 1/2, through -2 sqrt 2 N + 5 M = (-2, 0, 3).
    QTest::newRow("oblique") << plane(1.0, 0.0, 0.0, s, 0.0, s)
                             << plane(0.0, 0.0, 3.0, 0.0, 0.0, 1.0) << true
                             << gp_Pnt(-2.0, 0.0, 3.0) << gp_Dir(0.0, -1.0, 0.0);
    QTest::newRow("parallel") << plane(0.0, 0.0, 0.0, 0.0, 0.0, 1.0)
                              << plane(0.0, 0.0, 5.0, 0.0, 0.0, 1.0) << false << gp_Pnt()
                              << gp_Dir();
    QTest::newRow("opposed") << plane(0.0, 0.0, 0.0, 0.0, 0.0, 1.0)
                             << plane(0.0, 0.0, 5.0, 0.0, 0.0, -1.0) << false << gp_Pnt()
                             << gp_Dir();
    QTest::newRow("parallel within the tolerance")
        << plane(0.0, 0.0, 0.0, 0.0, 0.0, 1.0) << plane(0.0, 0.0, 5.0, 1e-8, 0.0, 1.0) << false
        << gp_Pnt() << gp_Dir();
}

void TstMitreAngles::planesIntersect()
{
    QFETCH(gp_Pln, p1);
    QFETCH(gp_Pln, p2);
    QFETCH(bool, meets);
    QFETCH(gp_Pnt, point);
    QFETCH(gp_Dir, direction);
    const gp_Lin before(gp_Pnt(7.0, 8.0, 9.0), gp_Dir(0.0, 1.0, 0.0));
    gp_Lin line = before;
    QCOMPARE(intersectPlanes(p1, p2, line, 1e-7), meets);
    if (!meets) {
        QVERIFY(line.Location().IsEqual(before.Location(), 0.0));
        QVERIFY(line.Direction().IsEqual(before.Direction(), 0.0));
        return;
    }
    QVERIFY(line.Distance(point) < 1e-12);
    ZEL_COMPARE_NEAR(line.Direction().X(), direction.X());
    ZEL_COMPARE_NEAR(line.Direction().Y(), direction.Y());
    ZEL_COMPARE_NEAR(line.Direction().Z(), direction.Z());
    // The line lies in both planes.
    QVERIFY(p1.Distance(line.Location()) < 1e-12 && p2.Distance(line.Location()) < 1e-12);
}

ZEL_TEST(TstMitreAngles)
#include "tst_mitreangles.moc"
