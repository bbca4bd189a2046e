// The tube part's edge conversion: straight and sampled segments of round tubes and beams, the
// position angles and corner flags of rectangular tubes, the coplanarity of B-spline poles,
// the dropping of duplicate edges, the chaining of raw contours and the classification that
// orders the cutouts and gives them their direction.

#include "tubesegment.h"
#include <core/planegeometry.h>
#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/getbsplineplane.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <QtTest>

#include <cmath>

namespace tubeedgetests
{

TopoDS_Edge lineEdge(const gp_Pnt &a, const gp_Pnt &b)
{
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
}

// A whole circle about `centre` with its axis along `axis`.
TopoDS_Edge circleEdge(const gp_Pnt &centre, const gp_Dir &axis, double r)
{
    return BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(centre, axis), r)).Edge();
}

// The arc of radius r about the origin in the plane X = x, from the angle 0 (+Y) to `sweep`
// toward +Z.
TopoDS_Edge arcEdge(double x, double r, double sweep)
{
    const gp_Circ circle(gp_Ax2(gp_Pnt(x, 0.0, 0.0), gp_Dir(1.0, 0.0, 0.0), gp_Dir(0.0, 1.0, 0.0)),
                         r);
    return BRepBuilderAPI_MakeEdge(circle, 0.0, sweep).Edge();
}

// A degree-1 B-spline through `points`.
opencascade::handle<Geom_BSplineCurve> polyline(std::initializer_list<gp_Pnt> points)
{
    const int n = int(points.size());
    TColgp_Array1OfPnt poles(1, n);
    int i = 1;
    for (const gp_Pnt &p : points)
        poles.SetValue(i++, p);
    TColStd_Array1OfReal knots(1, n);
    TColStd_Array1OfInteger mults(1, n);
    for (int k = 1; k <= n; ++k) {
        knots.SetValue(k, k - 1);
        mults.SetValue(k, (k == 1 || k == n) ? 2 : 1);
    }
    return new Geom_BSplineCurve(poles, knots, mults, 1);
}

bool chained(const Kontour3d &contour)
{
    for (int i = 1; i < contour.segments.size(); ++i) {
        if (!tubeSamePoint(contour.segments.at(i - 1).end, contour.segments.at(i).start))
            return false;
    }
    return true;
}

// A closed square ring of side 0.2 about (x, 0, 2) in the plane X = x, on surface 0: from
// -Y -X toward +X first, or (backwards) toward +Y first.
Kontour3d ring(double x, bool backwards = false)
{
    Kontour3d contour(0);
    const ZelXPoint p0(x - 0.1, -0.1, 2.0), p1(x + 0.1, -0.1, 2.0), p2(x + 0.1, 0.1, 2.0),
        p3(x - 0.1, 0.1, 2.0);
    if (backwards)
        contour.segments = {tubeSegment(p0, p3), tubeSegment(p3, p2), tubeSegment(p2, p1),
                            tubeSegment(p1, p0)};
    else
        contour.segments = {tubeSegment(p0, p1), tubeSegment(p1, p2), tubeSegment(p2, p3),
                            tubeSegment(p3, p0)};
    contour.closed = true;
    return contour;
}

Kontour3d *ringAt(double x, bool backwards = false)
{
    return new Kontour3d(ring(x, backwards));
}

} // namespace tubeedgetests

using namespace tubeedgetests;

class TstKPart3dEdges : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundSampling_data();
    void roundSampling();
    void roundLine();
    void positionAngles_data();
    void positionAngles();
    void lineAcrossSidesIsLogged();
    void midAngle_data();
    void midAngle();
    void rectangularCurves_data();
    void rectangularCurves();
    void bsplinePlane();
    void duplicates_data();
    void duplicates();
    void otherKinds_data();
    void otherKinds();
    void edgeWithoutCurve();
    void chaining();
    void differentSurfacesStayApart();
    void cutoutOrder();
    void beamCollection_data();
    void beamCollection();
    void unknownKindIsLogged();

private:
    KPart3d part;
};

void TstKPart3dEdges::init()
{
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
    LeftEndData = cutout_configuration_t{};
    RightEndData = cutout_configuration_t{};
    part.rawContours.clear();
    part.cutoutContours.clear();
    part.clearParts();
    part.tubeType = 0;
    part.width = 4.0;
    part.height = 2.0;
    part.thickness = 0.2;
    part.cornerRadius = 0.4;
}

void TstKPart3dEdges::cleanup()
{
    part.clearParts();
}

void TstKPart3dEdges::roundSampling_data()
{
    QTest::addColumn<double>("radius");
    // 0: a whole circle; else the sweep of the arc.
    QTest::addColumn<double>("sweep");
    QTest::addColumn<int>("segments");

    // The whole circle of r 0.5 by its length pi: round(78.54) + 1.
    QTest::newRow("circle r 0.5") << 0.5 << 0.0 << 80;
    // Chord 0.02: round(0.5) + 1 = 2.
    QTest::newRow("chord 0.02") << 1.0 << 2.0 * std::asin(0.01) << 2;
    // Chord 0.1: round(2.5) + 1 = 4.
    QTest::newRow("chord 0.1") << 1.0 << 2.0 * std::asin(0.05) << 4;
    // Chord 10: 251, held to 100.
    QTest::newRow("chord 10") << 10.0 << M_PI / 3.0 << 100;
}

void TstKPart3dEdges::roundSampling()
{
    QFETCH(double, radius);
    QFETCH(double, sweep);
    QFETCH(int, segments);
    QVector<TopoDS_Edge> edges;
    if (sweep == 0.0)
        edges = {circleEdge(gp_Pnt(10.0, 0.0, 2.0), gp_Dir(0.0, 0.0, 1.0), radius)};
    else
        edges = {arcEdge(3.0, radius, sweep)};
    part.edges2contour(edges, 1);
    QVERIFY(edges.isEmpty());
    QCOMPARE(part.rawContours.size(), 1);
    const Kontour3d &contour = part.rawContours.first();
    QCOMPARE(contour.surface, 1);
    QCOMPARE(contour.segments.size(), segments);
    QVERIFY(chained(contour));
    const gp_Pnt centre = sweep == 0.0 ? gp_Pnt(10.0, 0.0, 2.0) : gp_Pnt(3.0, 0.0, 0.0);
    for (const KSegment3d &s : contour.segments) {
        QCOMPARE(s.type, 1);
        QCOMPARE(s.cornerFlag, 1);
        ZEL_COMPARE_NEAR(centre.Distance(gp_Pnt(s.end.x, s.end.y, s.end.z)), radius);
    }
    // Equal steps of the parameter: every sample on the curve a segment's sweep further.
    const KSegment3d &second = contour.segments.at(1);
    const double chord = gp_Pnt(second.start.x, second.start.y, second.start.z)
                             .Distance(gp_Pnt(second.end.x, second.end.y, second.end.z));
    const double step = (sweep == 0.0 ? 2.0 * M_PI : sweep) / segments;
    ZEL_COMPARE_NEAR(chord, 2.0 * radius * std::sin(step / 2.0));
    if (sweep == 0.0) {
        // The last segment closes onto the start.
        QCOMPARE(contour.segments.last().end, contour.segments.first().start);
    } else {
        ZEL_COMPARE_NEAR(contour.segments.last().end.y, radius * std::cos(sweep));
        ZEL_COMPARE_NEAR(contour.segments.last().end.z, radius * std::sin(sweep));
    }
}

void TstKPart3dEdges::roundLine()
{
    for (int kind : {0, 3, 4, 6}) {
        part.rawContours.clear();
        part.tubeType = kind;
        QVector<TopoDS_Edge> edges{lineEdge(gp_Pnt(0, -2, 1), gp_Pnt(0, 2, 1))};
        part.edges2contour(edges, 4);
        QCOMPARE(part.rawContours.size(), 1);
        const Kontour3d &contour = part.rawContours.first();
        QCOMPARE(contour.surface, 4);
        QCOMPARE(contour.segments.size(), 1);
        QCOMPARE(contour.segments.first().cornerFlag, 0);
        QCOMPARE(contour.segments.first().type, 1);
        QCOMPARE(contour.segments.first().start, ZelXPoint(0, -2, 1));
        QCOMPARE(contour.segments.first().end, ZelXPoint(0, 2, 1));
    }
}

void TstKPart3dEdges::positionAngles_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z0");
    QTest::addColumn<double>("z1");
    QTest::addColumn<double>("angle");

    // W 4, H 2, wall 0.2: the outer skin's sides at y +-2, z +-1, the inner's at +-1.8, +-0.8.
    QTest::newRow("top face") << 0 << 0.5 << 1.0 << 1.0 << 0.0;
    QTest::newRow("-Y side") << 0 << -2.0 << -0.3 << 0.3 << 3.0 * M_PI / 2.0;
    QTest::newRow("+Y side") << 0 << 2.0 << -0.3 << 0.3 << M_PI / 2.0;
    QTest::newRow("bottom face") << 0 << -0.5 << -1.0 << -1.0 << M_PI;
    // Within 1e-4 of y = W/2 is the +Y side even on the top face's height.
    QTest::newRow("+Y before top") << 0 << 2.0 - 0.00009 << 1.0 << 1.0 << M_PI / 2.0;
    QTest::newRow("inner top") << 1 << 0.5 << 0.8 << 0.8 << 0.0;
    QTest::newRow("inner -Y side") << 1 << -1.8 << -0.3 << 0.3 << 3.0 * M_PI / 2.0;
}

void TstKPart3dEdges::positionAngles()
{
    QFETCH(int, surface);
    QFETCH(double, y);
    QFETCH(double, z0);
    QFETCH(double, z1);
    QFETCH(double, angle);
    part.tubeType = 1;
    // Along the tube where the z is the same at both ends, across the side otherwise.
    const double x1 = z0 == z1 ? 3.0 : 1.0;
    QVector<TopoDS_Edge> edges{lineEdge(gp_Pnt(1.0, y, z0), gp_Pnt(x1, y, z1))};
    LogCapture log;
    part.edges2contour(edges, surface);
    QCOMPARE(part.rawContours.size(), 1);
    const KSegment3d &s = part.rawContours.first().segments.first();
    QCOMPARE(part.rawContours.first().segments.size(), 1);
    QCOMPARE(s.cornerFlag, 0);
    QCOMPARE(s.start.a, angle);
    QCOMPARE(s.end.a, angle);
    QVERIFY(!log.contains(QStringLiteral("Line on the flat side")));
}

void TstKPart3dEdges::lineAcrossSidesIsLogged()
{
    part.tubeType = 1;
    // From the top face straight to the +Y side: kept, with both angles, and logged.
    QVector<TopoDS_Edge> edges{lineEdge(gp_Pnt(1.0, 0.0, 1.0), gp_Pnt(1.0, 2.0, 0.0))};
    LogCapture log;
    part.edges2contour(edges, 0);
    QCOMPARE(part.rawContours.size(), 1);
    const KSegment3d &s = part.rawContours.first().segments.first();
    QCOMPARE(s.start.a, 0.0);
    QCOMPARE(s.end.a, M_PI / 2.0);
    QCOMPARE(log.count(QStringLiteral("Line on the flat side supposed to have the same "
                                      "start/end Angle: 0 90")),
             1);
}

void TstKPart3dEdges::midAngle_data()
{
    QTest::addColumn<int>("inner");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("angle");

    // Outer skin: corner centres (+-1.6, +-0.6), r 0.4. The point at 45 degrees of the
    // (+, +) arc: CalcAngle(dy, dz) = pi/4.
    const double d = 0.4 * std::sqrt(0.5);
    QTest::newRow("(+, +)") << 0 << 1.6 + d << 0.6 + d << M_PI / 4.0;
    // (-, +): pi/2 - CalcAngle(-d, d) = pi/2 - 3 pi/4.
    QTest::newRow("(-, +)") << 0 << -1.6 - d << 0.6 + d << -M_PI / 4.0;
    QTest::newRow("(-, -)") << 0 << -1.6 - d << -0.6 - d << -3.0 * M_PI / 4.0;
    QTest::newRow("(+, -)") << 0 << 1.6 + d << -0.6 - d << -M_PI / 4.0;
    // Inner skin: centres (+-1.6, +-0.6) too (1.8 - 0.2, 0.8 - 0.2), r 0.2.
    const double e = 0.2 * std::sqrt(0.5);
    QTest::newRow("inner (+, +)") << 1 << 1.6 + e << 0.6 + e << M_PI / 4.0;
}

void TstKPart3dEdges::midAngle()
{
    QFETCH(int, inner);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(double, angle);
    part.tubeType = 1;
    ZEL_COMPARE_NEAR(part.getMidAngle(y, z, inner), angle);
}

void TstKPart3dEdges::rectangularCurves_data()
{
    QTest::addColumn<int>("curve");
    QTest::addColumn<int>("flatFlag");
    QTest::addColumn<double>("a0");
    QTest::addColumn<double>("a1");

    // A whole circle in the top face (axis along Z): flat, angle 0 throughout.
    QTest::newRow("top hole") << 0 << 0 << 0.0 << 0.0;
    // The (+, +) corner arc, axis along X, from the +Y side (pi/2) onto the top (0).
    QTest::newRow("corner arc") << 1 << 1 << M_PI / 2.0 << 0.0;
    // A hole in the +Y side (axis along Y): flat.
    QTest::newRow("side hole") << 2 << 0 << M_PI / 2.0 << M_PI / 2.0;
    // A B-spline in the top face, and one leaving it.
    QTest::newRow("flat spline") << 3 << 0 << 0.0 << 0.0;
    QTest::newRow("bent spline") << 4 << 1 << 0.0 << 0.0;
}

void TstKPart3dEdges::rectangularCurves()
{
    QFETCH(int, curve);
    QFETCH(int, flatFlag);
    QFETCH(double, a0);
    QFETCH(double, a1);
    part.tubeType = 1;
    TopoDS_Edge edge;
    switch (curve) {
    case 0:
        edge = circleEdge(gp_Pnt(5.0, 0.0, 1.0), gp_Dir(0, 0, 1), 0.3);
        break;
    case 1: {
        const gp_Circ corner(gp_Ax2(gp_Pnt(3.0, 1.6, 0.6), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0)), 0.4);
        edge = BRepBuilderAPI_MakeEdge(corner, 0.0, M_PI / 2.0).Edge();
        break;
    }
    case 2:
        edge = circleEdge(gp_Pnt(5.0, 2.0, 0.0), gp_Dir(0, 1, 0), 0.3);
        break;
    case 3:
        edge = BRepBuilderAPI_MakeEdge(
                   polyline({gp_Pnt(1, 0, 1), gp_Pnt(2, 0.5, 1), gp_Pnt(3, -0.5, 1)}))
                   .Edge();
        break;
    default:
        edge = BRepBuilderAPI_MakeEdge(
                   polyline({gp_Pnt(1, 0, 1), gp_Pnt(2, 0.5, 0.9), gp_Pnt(3, -0.5, 1)}))
                   .Edge();
        break;
    }
    QVector<TopoDS_Edge> edges{edge};
    part.edges2contour(edges, 0);
    QCOMPARE(part.rawContours.size(), 1);
    const QVector<KSegment3d> &segments = part.rawContours.first().segments;
    // 99 samples and the closing segment.
    QCOMPARE(segments.size(), 100);
    QVERIFY(chained(part.rawContours.first()));
    for (int i = 0; i < 99; ++i)
        QCOMPARE(segments.at(i).cornerFlag, flatFlag);
    QCOMPARE(segments.last().cornerFlag, 1);
    // The angle runs linearly from a0 to a1 in hundredths.
    ZEL_COMPARE_NEAR(segments.first().start.a, a0);
    ZEL_COMPARE_NEAR(segments.at(50).start.a, a0 + (a1 - a0) / 2.0);
    ZEL_COMPARE_NEAR(segments.last().start.a, a0 + 0.99 * (a1 - a0));
    ZEL_COMPARE_NEAR(segments.last().end.a, a1);
    // Only the closing segment carries u and v: the bounded angles of its points' (x, y).
    QCOMPARE(segments.first().start.u, 0.0);
    const ZelXPoint &end = segments.last().end;
    const double theta = CalcAngle(end.x, end.y);
    ZEL_COMPARE_NEAR(end.u, std::atan(0.9999999999999999 * std::cos(theta)));
    ZEL_COMPARE_NEAR(end.v, std::atan(0.9999999999999999 * std::sin(theta)));
    if (curve == 0) {
        // The circle starts at (5.3, 0, 1): theta = atan2(0, 5.3) = 0, u just under pi/4.
        ZEL_COMPARE_NEAR(end.u, M_PI / 4.0);
        QCOMPARE(end.v, 0.0);
    }
}

void TstKPart3dEdges::bsplinePlane()
{
    gp_Pln plane;
    QVERIFY(GetBSplinePlane(polyline({gp_Pnt(1, 0, 1), gp_Pnt(1, 0, 1), gp_Pnt(2, 0.5, 1),
                                      gp_Pnt(2.5, 0.5, 1), gp_Pnt(3, -0.5, 1)}),
                            plane, 1e-7));
    ZEL_COMPARE_NEAR(std::fabs(plane.Axis().Direction().Z()), 1.0);
    ZEL_COMPARE_NEAR(plane.Distance(gp_Pnt(0, 0, 1)), 0.0);

    const gp_Pln untouched(gp_Pnt(0, 0, 7), gp_Dir(1, 0, 0));
    const auto refused = [&](const opencascade::handle<Geom_BSplineCurve> &curve) {
        gp_Pln p = untouched;
        const bool found = GetBSplinePlane(curve, p, 1e-7);
        return !found && p.Location().Z() == 7.0;
    };
    // Off the plane by 1e-6, collinear, null.
    QVERIFY(refused(polyline(
        {gp_Pnt(1, 0, 1), gp_Pnt(2, 0.5, 1), gp_Pnt(3, -0.5, 1), gp_Pnt(4, 0, 1.000001)})));
    QVERIFY(refused(polyline({gp_Pnt(1, 0, 1), gp_Pnt(2, 0, 1), gp_Pnt(3, 0, 1)})));
    QVERIFY(refused(polyline({gp_Pnt(1, 0, 1), gp_Pnt(1, 0, 1)})));
    QVERIFY(refused(opencascade::handle<Geom_BSplineCurve>()));
}

void TstKPart3dEdges::duplicates_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QString>("message");

    QTest::newRow("line reversed") << 0 << true << QStringLiteral("(*)START==END THE SAME");
    QTest::newRow("line twice") << 0 << false << QStringLiteral("START==END THE SAME");
    QTest::newRow("arc reversed") << 1 << true << QStringLiteral("(*)START==END THE SAME");
    QTest::newRow("rect line reversed") << 2 << true << QStringLiteral("(*)START==END THE SAME");
}

void TstKPart3dEdges::duplicates()
{
    QFETCH(int, kind);
    QFETCH(bool, reversed);
    QFETCH(QString, message);
    part.tubeType = kind == 2 ? 1 : 0;
    QVector<TopoDS_Edge> edges;
    if (kind == 1) {
        const TopoDS_Edge arc = arcEdge(2.0, 2.0, 1.0);
        const TopoDS_Edge back =
            BRepBuilderAPI_MakeEdge(
                GC_MakeArcOfCircle(gp_Pnt(2.0, 2.0 * std::cos(1.0), 2.0 * std::sin(1.0)),
                                   gp_Pnt(2.0, 2.0 * std::cos(0.5), 2.0 * std::sin(0.5)),
                                   gp_Pnt(2.0, 2.0, 0.0))
                    .Value())
                .Edge();
        edges = {arc, back};
    } else {
        const gp_Pnt a(1.0, 0.0, 1.0), b(3.0, 0.5, 1.0);
        edges = {lineEdge(a, b), reversed ? lineEdge(b, a) : lineEdge(a, b)};
    }
    LogCapture log;
    part.edges2contour(edges, 0);
    QCOMPARE(part.rawContours.size(), 1);
    QCOMPARE(log.count(message), 1);
    if (!reversed)
        QVERIFY(!log.contains(QStringLiteral("(*)")));
    // The same points on another surface are not a duplicate.
    QVector<TopoDS_Edge> other{lineEdge(gp_Pnt(1.0, 0.0, 1.0), gp_Pnt(3.0, 0.5, 1.0))};
    part.edges2contour(other, 1);
    QCOMPARE(part.rawContours.size(), 2);
}

void TstKPart3dEdges::otherKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lines");

    // A T profile consumes its edges quietly; an unknown kind logs each.
    QTest::newRow("T") << 5 << 0;
    QTest::newRow("oval") << 2 << 3;
    QTest::newRow("unknown 9") << 9 << 3;
}

void TstKPart3dEdges::otherKinds()
{
    QFETCH(int, kind);
    QFETCH(int, lines);
    part.tubeType = kind;
    QVector<TopoDS_Edge> edges{lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)),
                               circleEdge(gp_Pnt(5, 0, 2), gp_Dir(0, 0, 1), 0.5),
                               lineEdge(gp_Pnt(0, 1, 0), gp_Pnt(1, 1, 0))};
    LogCapture log;
    part.edges2contour(edges, 0);
    QVERIFY(edges.isEmpty());
    QVERIFY(part.rawContours.isEmpty());
    QCOMPARE(log.lines().size(), lines);
    QCOMPARE(log.count(QStringLiteral("edges_2contour::UNKNOWN_TYPE:: %1").arg(kind)), lines);
}

void TstKPart3dEdges::edgeWithoutCurve()
{
    // A degenerated edge of an imported solid: no 3D curve, no vertices.
    TopoDS_Edge bare;
    BRep_Builder().MakeEdge(bare);
    for (int kind : {0, 1}) {
        part.tubeType = kind;
        QVector<TopoDS_Edge> edges{lineEdge(gp_Pnt(0, 0, 1), gp_Pnt(1, 0, 1)), bare};
        LogCapture log;
        part.edges2contour(edges, 0);
        QVERIFY(edges.isEmpty());
        QCOMPARE(log.count(QStringLiteral("edges_2contour::EDGE_WITHOUT_CURVE:: 0")), 1);
        QCOMPARE(part.rawContours.size(), 1);
        part.rawContours.clear();
    }
}

void TstKPart3dEdges::chaining()
{
    // The square (0,0,0) (1,0,0) (1,1,0) (0,1,0) as four edges, scrambled in order and
    // direction; each edge of a round tube's conversion is one raw contour.
    const gp_Pnt a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    QVector<TopoDS_Edge> edges{lineEdge(c, b), lineEdge(a, d), lineEdge(c, d), lineEdge(a, b)};
    part.edges2contour(edges, 0);
    QCOMPARE(part.rawContours.size(), 4);
    part.cutoutContours.append(Kontour3d(0));
    part.parseRawContours();
    QVERIFY(part.cutoutContours.isEmpty());
    QCOMPARE(part.rawContours.size(), 1);
    const Kontour3d &square = part.rawContours.first();
    QCOMPARE(square.segments.size(), 4);
    QVERIFY(chained(square));
    QVERIFY(square.closed);
    QCOMPARE(square.segments.first().start, square.segments.last().end);
    QCOMPARE(square.minX, 0.0);
    QCOMPARE(square.maxX, 1.0);
    QCOMPARE(square.maxY, 1.0);
    // Every corner is visited once.
    QSet<QString> corners;
    for (const KSegment3d &s : square.segments)
        corners.insert(s.start.out(3));
    QCOMPARE(corners.size(), 4);
}

void TstKPart3dEdges::differentSurfacesStayApart()
{
    QVector<TopoDS_Edge> outer{lineEdge(gp_Pnt(0, 0, 2), gp_Pnt(1, 0, 2))};
    QVector<TopoDS_Edge> inner{lineEdge(gp_Pnt(1, 0, 2), gp_Pnt(0, 0, 2))};
    part.edges2contour(outer, 0);
    part.edges2contour(inner, 1);
    QCOMPARE(part.rawContours.size(), 2);
    part.parseRawContours();
    QCOMPARE(part.rawContours.size(), 2);
    QVERIFY(!part.rawContours.at(0).closed);
    QVERIFY(!part.rawContours.at(1).closed);
    // Nothing to chain: the cutouts stay.
    part.rawContours.clear();
    part.cutoutContours.append(Kontour3d(0));
    part.parseRawContours();
    QCOMPARE(part.cutoutContours.size(), 1);
}

void TstKPart3dEdges::cutoutOrder()
{
    part.tubeType = 0;
    part.rawContours.append(Kontour3d(0));
    for (double x : {2.0, 8.0, 5.0})
        part.faceCutouts[2].append(ringAt(x, x == 8.0));
    part.leftFaceEnds[2] = Kontour3d(1);
    part.leftFaceEnds[2].segments.append(tubeSegment(ZelXPoint(0, 0, 0), ZelXPoint(1, 0, 0)));
    part.processPart();
    QVERIFY(part.rawContours.isEmpty());
    QCOMPARE(part.cutoutContours.size(), 3);
    QCOMPARE(part.cutoutContours.at(0).centroid.x, 8.0);
    QCOMPARE(part.cutoutContours.at(1).centroid.x, 5.0);
    QCOMPARE(part.cutoutContours.at(2).centroid.x, 2.0);
    // Copies: the face cutouts stay with the part.
    QCOMPARE(part.faceCutouts[2].size(), 3);
    QVERIFY(part.leftFaceEnds[2].segments.isEmpty());
    QCOMPARE(part.leftFaceEnds[2].surface, 0);
    QCOMPARE(part.rightFaceEnds[2].surface, 0);
    // The direction test's sum of dx (theta0 + theta1), theta = -CalcAngle(y, z): the ring
    // toward +X first gives 0.2 (-2 (pi/2 + 0.05)) - 0.2 (-2 (pi/2 - 0.05)) = -0.04 and stays;
    // the one toward +Y first gives +0.04 and is turned.
    QCOMPARE(part.cutoutContours.at(0).reverseCount, 1);
    QCOMPARE(part.cutoutContours.at(1).reverseCount, 0);
    QCOMPARE(part.cutoutContours.at(2).reverseCount, 0);
    QCOMPARE(part.cutoutContours.at(0).segments.first().end.x, 8.1);
}

void TstKPart3dEdges::beamCollection_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<double>>("order");

    // One ring per face list at X 1 (list 0), 3 (list 1) and 2 (list 2).
    QTest::newRow("channel") << 3 << QVector<double>{3.0, 2.0, 1.0};
    QTest::newRow("H beam") << 6 << QVector<double>{3.0, 2.0, 1.0};
    QTest::newRow("angle") << 4 << QVector<double>{2.0, 1.0};
}

void TstKPart3dEdges::beamCollection()
{
    QFETCH(int, kind);
    QFETCH(QVector<double>, order);
    part.tubeType = kind;
    part.faceCutouts[0].append(ringAt(1.0));
    part.faceCutouts[1].append(ringAt(3.0));
    part.faceCutouts[2].append(ringAt(2.0));
    LogCapture log;
    part.processPart();
    QCOMPARE(part.cutoutContours.size(), order.size());
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(part.cutoutContours.at(i).centroid.x, order.at(i));
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(part.leftFaceEnds[k].surface, 2 + k);
        QCOMPARE(part.rightFaceEnds[k].surface, 2 + k);
    }
    QVERIFY(!log.contains(QStringLiteral("UNKNOWN")));
}

void TstKPart3dEdges::unknownKindIsLogged()
{
    part.tubeType = 5;
    part.rawContours.append(ring(4.0));
    LogCapture log;
    part.processPart();
    QVERIFY(log.contains(QStringLiteral("KPART3D::PROCESS_PART::Unknown_Profile:: 5")));
    QVERIFY(log.contains(QStringLiteral("KPart3d::checkCutoutCCW()::UNKNOWN_TUBE:: 5")));
    // What rawContours held goes on to the cutouts.
    QCOMPARE(part.cutoutContours.size(), 1);
    QCOMPARE(part.cutoutContours.first().centroid.x, 4.0);
}

ZEL_TEST(TstKPart3dEdges)
#include "tst_kpart3dedges.moc"
