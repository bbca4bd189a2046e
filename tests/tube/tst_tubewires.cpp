// The cut-edge extraction of the tube model object: the free border edges of the sewn outer
// and inner skin of round and rectangular tube solids, the classification of beam faces and of
// an imported model's faces (held-back cylinders, measured radii and thickness), the cut planes
// of channels and angles, the end records after an extraction and the profiles it refuses.

#include "shapemeasure.h"
#include <core/tubesettings.h>

#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/removesameedges.h>
#include <tube/solid/tubemodel3d.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include <QtTest>

#include <cmath>

namespace tubewiretests
{

QVector<TopoDS_Edge> shellEdges(const TopoDS_Shape &shell)
{
    QVector<TopoDS_Edge> edges;
    for (TopExp_Explorer it(shell, TopAbs_EDGE); it.More(); it.Next())
        edges.append(TopoDS::Edge(it.Current()));
    return edges;
}

double edgeLength(const TopoDS_Edge &edge)
{
    return GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(edge));
}

// A straight edge along the tube axis: what a seam or a fold between two faces would be.
bool alongX(const TopoDS_Edge &edge)
{
    const BRepAdaptor_Curve curve(edge);
    if (curve.GetType() != GeomAbs_Line)
        return false;
    const gp_Dir d = curve.Line().Direction();
    return std::fabs(d.Y()) < 1e-9 && std::fabs(d.Z()) < 1e-9;
}

// A square patch of a plane through `p` with normal `n`.
TopoDS_Face planeFace(const gp_Pnt &p, const gp_Dir &n)
{
    return BRepBuilderAPI_MakeFace(gp_Pln(p, n), -0.5, 0.5, -0.5, 0.5).Face();
}

// Half a cylinder along X of radius r about (0, y0, z0) from X 0 to 20.
TopoDS_Face cylinderFace(double r, double y0 = 0.0, double z0 = 0.0, double u0 = 0.0)
{
    const gp_Cylinder cylinder(gp_Ax3(gp_Pnt(0.0, y0, z0), gp_Dir(1, 0, 0)), r);
    return BRepBuilderAPI_MakeFace(cylinder, u0, u0 + M_PI, 0.0, 20.0).Face();
}

TopoDS_Shape compound(const QVector<TopoDS_Face> &faces)
{
    BRep_Builder builder;
    TopoDS_Compound result;
    builder.MakeCompound(result);
    for (const TopoDS_Face &face : faces)
        builder.Add(result, face);
    return result;
}

int faces(const TopoDS_Shape &shape)
{
    return shape.IsNull() ? 0 : tubeshapes::count(shape, TopAbs_FACE);
}

} // namespace tubewiretests

using namespace tubewiretests;

class TstTubeWires : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void removeSameEdgesPairs();
    void roundTubeWithHole();
    void rectangularTube();
    void rectangularTubeEndsRoundTheSection_data();
    void rectangularTubeEndsRoundTheSection();
    void endRecords();
    void refusedProfiles_data();
    void refusedProfiles();
    void importedRound_data();
    void importedRound();
    void importedRectangular();
    void channelPlanes_data();
    void channelPlanes();
    void hBeamFaces();
    void emptySolid();
    void faceWithoutSurface();
    void wiresOfFaceLogsEdges();

private:
    KPart3d &part() { return *model->getTubePart(); }
    void roundTube();

    TubeModel3D *model = nullptr;
};

void TstTubeWires::init()
{
    TubeShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
    CutoutsData.clear();
    ChannelPlanes.clear();
    LeftEndData = cutout_configuration_t{};
    RightEndData = cutout_configuration_t{};
    model = new TubeModel3D;
}

void TstTubeWires::cleanup()
{
    delete model;
    model = nullptr;
    CutoutsData.clear();
    ChannelPlanes.clear();
    TubeShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
}

void TstTubeWires::roundTube()
{
    part().tubeType = 0;
    part().diameter = 4.0;
    part().thickness = 0.2;
    part().length = 20.0;
}

void TstTubeWires::removeSameEdgesPairs()
{
    const TopoDS_Edge a = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
    const TopoDS_Edge b = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 1, 0), gp_Pnt(1, 1, 0)).Edge();
    const TopoDS_Edge c = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 2, 0), gp_Pnt(1, 2, 0)).Edge();
    // A twice (once reversed) goes, B three times keeps one, C stays; the order is kept.
    QVector<TopoDS_Edge> edges{a, b, TopoDS::Edge(a.Reversed()), c, b, b};
    removeSameEdges(edges);
    QCOMPARE(edges.size(), 2);
    QVERIFY(edges.at(0).IsSame(c));
    QVERIFY(edges.at(1).IsSame(b));
    // The same edge moved elsewhere is another edge.
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, 1));
    QVector<TopoDS_Edge> moved{a, TopoDS::Edge(a.Moved(TopLoc_Location(shift)))};
    removeSameEdges(moved);
    QCOMPARE(moved.size(), 2);
}

void TstTubeWires::roundTubeWithHole()
{
    roundTube();
    cutout_configuration_t hole;
    hole.type = 0;
    hole.positionX = 10.0;
    hole.diameter = 1.0;
    CutoutsData = {hole};
    model->createTubeShape();
    QVERIFY(!TubeShape.IsNull());
    model->getWires();

    // The outer skin: the two end circles (2 pi 2 each) and the hole's outline on the
    // cylinder, about pi (1 + 0.0039) = 3.154, split by the seam that runs along +Z; the inner
    // skin: 2 pi 1.8 each and about 3.157.
    const double expected[2] = {28.286967, 7.2 * M_PI + 3.157};
    const double tolerance[2] = {1e-5, 1e-3};
    for (int surface : {0, 1}) {
        QVector<TopoDS_Edge> edges = shellEdges(model->surfaceShells[surface]);
        removeSameEdges(edges);
        QCOMPARE(edges.size(), 4);
        double length = 0.0;
        for (const TopoDS_Edge &edge : qAsConst(edges)) {
            QVERIFY(!alongX(edge));
            length += edgeLength(edge);
        }
        ZEL_COMPARE_NEAR_TOL(length, expected[surface], tolerance[surface]);
        part().edges2contour(edges, surface);
    }
    // Chained: both end circles and the hole on each skin, closed.
    part().parseRawContours();
    QCOMPARE(part().rawContours.size(), 6);
    int holes = 0;
    for (const Kontour3d &contour : qAsConst(part().rawContours)) {
        QVERIFY(contour.closed);
        if (contour.minX > 9.0 && contour.maxX < 11.0) {
            ++holes;
            ZEL_COMPARE_NEAR_TOL(contour.minX, 9.5, 1e-6);
            ZEL_COMPARE_NEAR_TOL(contour.maxZ, contour.surface == 0 ? 2.0 : 1.8, 1e-6);
        }
    }
    QCOMPARE(holes, 2);
}

void TstTubeWires::rectangularTube()
{
    part().tubeType = 1;
    part().width = 4.0;
    part().height = 2.0;
    part().thickness = 0.2;
    part().cornerRadius = 0.5;
    part().length = 20.0;
    cutout_configuration_t hole;
    hole.type = 0;
    hole.positionX = 10.0;
    hole.diameter = 1.0;
    CutoutsData = {hole};
    model->createTubeShape();
    model->getWires();
    for (int surface : {0, 1}) {
        QVector<TopoDS_Edge> edges = shellEdges(model->surfaceShells[surface]);
        removeSameEdges(edges);
        // No fold between a flat side and a corner is left; each end's outline, 4 sides and
        // 4 corners, and the hole.
        double ends = 0.0;
        double hole = 0.0;
        for (const TopoDS_Edge &edge : qAsConst(edges)) {
            QVERIFY(!alongX(edge));
            const BRepAdaptor_Curve curve(edge);
            const double x = curve.Value(curve.FirstParameter()).X();
            (std::fabs(x - 10.0) < 0.6 ? hole : ends) += edgeLength(edge);
        }
        // The outline of a w x h section with corner radius r: 2 (w + h) - 8 r + 2 pi r.
        const double w = surface == 0 ? 4.0 : 3.6;
        const double h = surface == 0 ? 2.0 : 1.6;
        const double r = surface == 0 ? 0.5 : 0.3;
        ZEL_COMPARE_NEAR_TOL(ends, 2.0 * (2.0 * (w + h) - 8.0 * r + 2.0 * M_PI * r), 1e-6);
        // The hole in the flat top is a circle.
        ZEL_COMPARE_NEAR_TOL(hole, M_PI, 1e-6);
        part().edges2contour(edges, surface);
    }
    part().parseRawContours();
    QCOMPARE(part().rawContours.size(), 6);
    int holes = 0;
    for (const Kontour3d &contour : qAsConst(part().rawContours)) {
        QVERIFY(contour.closed);
        if (contour.minX < 9.0 || contour.maxX > 11.0)
            continue;
        ++holes;
        // The top hole: flat, every segment on the top at angle 0, cornerFlag 1 only on the
        // closing segments of its edges.
        int flagged = 0;
        for (const KSegment3d &s : contour.segments) {
            QCOMPARE(s.start.a, 0.0);
            flagged += s.cornerFlag;
        }
        QVERIFY(flagged >= 1 && flagged <= 2);
        QCOMPARE(contour.segments.last().cornerFlag, 1);
    }
    QCOMPARE(holes, 2);
}

void TstTubeWires::rectangularTubeEndsRoundTheSection_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("wall");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("length");
    QTest::newRow("80 x 40 x 2 mm, corner radius 4") << 80.0 << 40.0 << 2.0 << 4.0 << 300.0;
    QTest::newRow("80 x 40 x 2 mm, corner radius 8") << 80.0 << 40.0 << 2.0 << 8.0 << 300.0;
    QTest::newRow("3 x 2 in") << 3.0 << 2.0 << 0.1 << 0.25 << 20.0;
}

// A rectangular tube cut at 45 degrees at both ends (no rotation): each end's cut lines run
// round the section on the cut plane, x = z + H/2 at the left end (the bottom edge at the end,
// the top set back by H) and x = L - H/2 - z at the right end, and nothing is cut along the
// folds between the flat sides and the corners.
void TstTubeWires::rectangularTubeEndsRoundTheSection()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, wall);
    QFETCH(double, radius);
    QFETCH(double, length);
    part().tubeType = 1;
    part().width = width;
    part().height = height;
    part().thickness = wall;
    part().cornerRadius = radius;
    part().length = length;
    part().leftConnectionAngle = part().rightConnectionAngle = 45.0;
    part().leftRotationAngle = part().rightRotationAngle = 0.0;
    model->createTubeShape();
    QVERIFY(!TubeShape.IsNull());
    model->getWires();
    // No contour along a fold: with no cutouts there is nothing but the ends to cut.
    QVERIFY(part().cutoutContours.isEmpty());
    QVERIFY(part().rawContours.isEmpty());
    const double tolerance = 1e-6 * width;
    struct End {
        const char *name;
        Kontour3d *contour;
        double inset; // 0 on the outer skin, the wall on the inner
        bool left;
    };
    const End ends[] = {{"left outer", &part().leftEndOuter, 0.0, true},
                        {"left inner", &part().leftEndInner, wall, true},
                        {"right outer", &part().rightEndOuter, 0.0, false},
                        {"right inner", &part().rightEndInner, wall, false}};
    for (const End &end : ends) {
        const Kontour3d &contour = *end.contour;
        QVERIFY2(contour.closed && !contour.segments.isEmpty(), end.name);
        double yMin = 1e9, yMax = -1e9, zMin = 1e9, zMax = -1e9, xMin = 1e9, xMax = -1e9;
        for (const KSegment3d &segment : contour.segments) {
            for (const ZelXPoint &p : {segment.start, segment.end}) {
                const double onPlane = end.left ? p.z + height / 2.0 : length - height / 2.0 - p.z;
                QVERIFY2(std::fabs(p.x - onPlane) < tolerance,
                         qPrintable(QStringLiteral("%1: x %2 at z %3").arg(end.name).arg(p.x).arg(p.z)));
                yMin = std::min(yMin, p.y);
                yMax = std::max(yMax, p.y);
                zMin = std::min(zMin, p.z);
                zMax = std::max(zMax, p.z);
                xMin = std::min(xMin, p.x);
                xMax = std::max(xMax, p.x);
            }
        }
        // Round the whole section of its skin.
        const double halfW = width / 2.0 - end.inset;
        const double halfH = height / 2.0 - end.inset;
        ZEL_COMPARE_NEAR_TOL(yMin, -halfW, tolerance);
        ZEL_COMPARE_NEAR_TOL(yMax, halfW, tolerance);
        ZEL_COMPARE_NEAR_TOL(zMin, -halfH, tolerance);
        ZEL_COMPARE_NEAR_TOL(zMax, halfH, tolerance);
        // The outer left end from the end (x 0, the bottom) to H (the top); the right end
        // from L - H to L.
        if (end.inset == 0.0) {
            ZEL_COMPARE_NEAR_TOL(xMin, end.left ? 0.0 : length - height, tolerance);
            ZEL_COMPARE_NEAR_TOL(xMax, end.left ? height : length, tolerance);
        }
    }
}

void TstTubeWires::endRecords()
{
    roundTube();
    part().leftBevelAngle = 30.0;
    part().leftWeldPreparation = 1;
    part().leftContourBase = 2;
    part().rightBevelAngle = 20.0;
    part().rightContourBase = 1;
    LeftEndData.depth = 1;
    LeftEndData.array = 1;
    LeftEndData.positionX = 4.0;
    LeftEndData.distanceFromCenter = 0.3;
    LeftEndData.cutouts.resize(3);
    RightEndData.cutouts.resize(2);
    RightEndData.distanceFromCenter = 0.5;
    part().leftEndOuter.segments.append(KSegment3d());
    part().leftEndOuter.closed = true;
    part().rightEndInner.endShift = 0.05;
    part().rawContours.append(Kontour3d(0));
    part().cutoutContours.append(Kontour3d(0));
    model->createTubeShape();
    model->getWires();

    QCOMPARE(LeftEndData.cutouts.size(), 1);
    QCOMPARE(LeftEndData.cutouts.first().firstDistance, 1e20);
    QCOMPARE(LeftEndData.cutouts.first().secondPartialDistance, 1e20);
    QVERIFY(!LeftEndData.cutouts.first().firstKontour);
    QVERIFY(!LeftEndData.cutouts.first().secondKontour);
    QCOMPARE(LeftEndData.positionX, 0.0);
    QCOMPARE(LeftEndData.distanceFromCenter, 0.0);
    QCOMPARE(LeftEndData.depth, 0);
    QCOMPARE(LeftEndData.array, 0);
    QCOMPARE(LeftEndData.bevelAngle, 30.0);
    QCOMPARE(LeftEndData.weldPreparation, 1);
    QCOMPARE(LeftEndData.contourBase, 2);
    QCOMPARE(RightEndData.cutouts.size(), 1);
    QCOMPARE(RightEndData.positionX, 20.0);
    QCOMPARE(RightEndData.distanceFromCenter, 0.0);
    QCOMPARE(RightEndData.bevelAngle, 20.0);
    QCOMPARE(RightEndData.weldPreparation, 0);
    QCOMPARE(RightEndData.contourBase, 1);
    // The end contours are made anew: the four chains of the straight tube, nothing of what
    // they held before.
    QVERIFY(part().leftEndOuter.closed);
    for (const KSegment3d &s : part().leftEndOuter.segments)
        QVERIFY(std::fabs(std::hypot(s.start.y, s.start.z) - 2.0) < 1e-6);
    QCOMPARE(part().rightEndInner.endShift, 0.0);
    QVERIFY(!part().rightEndInner.segments.isEmpty());
    QVERIFY(part().rawContours.isEmpty());
    QVERIFY(part().cutoutContours.isEmpty());
}

void TstTubeWires::refusedProfiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("oval") << 2;
    QTest::newRow("T") << 5;
    QTest::newRow("unknown 9") << 9;
}

void TstTubeWires::refusedProfiles()
{
    QFETCH(int, kind);
    roundTube();
    model->createTubeShape();
    part().tubeType = kind;
    part().length = 12.0;
    LogCapture log;
    model->getWires();
    QCOMPARE(log.count(QStringLiteral("ERROR::::getWires()::UNKNOWN_PROFILE:: %1").arg(kind)), 1);
    QCOMPARE(log.count(QStringLiteral("Widget3D::getWires()::UNKNOWN_TUBE:: %1").arg(kind)), 1);
    QVERIFY(part().rawContours.isEmpty());
    QVERIFY(part().cutoutContours.isEmpty());
    for (const TopoDS_Shape &shell : model->surfaceShells)
        QVERIFY(shell.IsNull());
    // The end records are still reset.
    QCOMPARE(RightEndData.positionX, 12.0);
    QCOMPARE(RightEndData.cutouts.size(), 1);
}

void TstTubeWires::importedRound_data()
{
    QTest::addColumn<QVector<double>>("radii");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");

    // The inner radius first: held back until the outer one comes, then on the inner skin.
    QTest::newRow("inner first") << QVector<double>{1.8, 1.8, 2.0, 2.0} << 4.0 << 0.2 << 2 << 2;
    // The outer radius first: the inner cylinders classified at once.
    QTest::newRow("outer first") << QVector<double>{2.0, 1.8, 1.8, 2.0} << 4.0 << 0.2 << 2 << 2;
    // One radius only: all held back and dropped.
    QTest::newRow("one radius") << QVector<double>{2.0, 2.0, 2.0} << 0.0 << 0.0 << 0 << 0;
    // A third radius is ignored.
    QTest::newRow("third radius") << QVector<double>{1.8, 2.0, 1.5} << 4.0 << 0.2 << 1 << 1;
}

void TstTubeWires::importedRound()
{
    QFETCH(QVector<double>, radii);
    QFETCH(double, diameter);
    QFETCH(double, thickness);
    QFETCH(int, outer);
    QFETCH(int, inner);
    part().tubeType = 0;
    part().length = 20.0;
    model->setSTEP(true);
    QVector<TopoDS_Face> list;
    double u = 0.0;
    for (double r : qAsConst(radii)) {
        list.append(cylinderFace(r, 0.0, 0.0, u));
        u += M_PI;
    }
    // Planes never join a round tube's skins.
    list.append(planeFace(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
    TubeShape = compound(list);
    model->getWires();
    ZEL_COMPARE_NEAR(StepCfg.Diameter, diameter);
    ZEL_COMPARE_NEAR(StepCfg.Thickness, thickness);
    QCOMPARE(StepCfg.Radius1, radii.first());
    QCOMPARE(faces(model->surfaceShells[0]), outer);
    QCOMPARE(faces(model->surfaceShells[1]), inner);
    QVERIFY(model->tempFaces.isEmpty());
    if (diameter == 0.0)
        QVERIFY(part().rawContours.isEmpty() && part().cutoutContours.isEmpty());
}

void TstTubeWires::importedRectangular()
{
    part().tubeType = 1;
    model->setSTEP(true);
    StepCfg.SizeA = 4.0;
    StepCfg.SizeB = 2.0;
    // The top and the +Y side and an end: no plane parallel to either at a wall's distance.
    TubeShape = compound({planeFace(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1)),
                          planeFace(gp_Pnt(0, 2, 0), gp_Dir(0, 1, 0)),
                          planeFace(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), cylinderFace(0.5, 1.5, 0.5),
                          cylinderFace(0.5, -1.5, 0.5, M_PI)});
    LogCapture log;
    model->getWires();
    QVERIFY(log.contains(QStringLiteral("find_THICKNESS:: 1e+20 1e+20")));
    QCOMPARE(StepCfg.Thickness, 1e20);
    // One corner radius only: held back and dropped; the flat sides reach the outer skin.
    QCOMPARE(StepCfg.CornerRadius, 0.0);
    QCOMPARE(faces(model->surfaceShells[0]), 2);
    QCOMPARE(faces(model->surfaceShells[1]), 0);

    // With inner planes: the wall is the nearest gap, 0.25 below the top; the corner radii
    // 0.5 and 0.25 give the outer corner radius.
    StepCfg.clearSizes();
    StepCfg.SizeA = 4.0;
    StepCfg.SizeB = 2.0;
    TubeShape = compound({planeFace(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1)),
                          planeFace(gp_Pnt(0, 0, 0.75), gp_Dir(0, 0, -1)),
                          planeFace(gp_Pnt(0, 0, -1), gp_Dir(0, 0, -1)),
                          planeFace(gp_Pnt(0, 2, 0), gp_Dir(0, 1, 0)),
                          planeFace(gp_Pnt(0, 1.7, 0), gp_Dir(0, 1, 0)),
                          cylinderFace(0.25, 1.5, 0.5), cylinderFace(0.5, 1.5, 0.5, M_PI)});
    model->getWires();
    ZEL_COMPARE_NEAR(StepCfg.Thickness, 0.25);
    QCOMPARE(StepCfg.CornerRadius, 0.5);
    QCOMPARE(StepCfg.Radius1, 0.25);
    QCOMPARE(StepCfg.Radius2, 0.5);
    // Outer: top, bottom, +Y side, the r 0.5 corner; inner: z 0.75 and the r 0.25 corner held
    // back first; the plane at y 1.7 is 0.3 in, not a wall's distance.
    QCOMPARE(faces(model->surfaceShells[0]), 4);
    QCOMPARE(faces(model->surfaceShells[1]), 2);
}

void TstTubeWires::channelPlanes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("minusY");
    QTest::addColumn<int>("plusY");
    QTest::addColumn<int>("top");

    // -Y and +Y outer faces, the top (twice: one faces down), an inner leg face.
    QTest::newRow("channel") << 3 << 1 << 1 << 2;
    QTest::newRow("angle") << 4 << 1 << 0 << 2;
}

void TstTubeWires::channelPlanes()
{
    QFETCH(int, kind);
    QFETCH(int, minusY);
    QFETCH(int, plusY);
    QFETCH(int, top);
    part().tubeType = kind;
    part().width = 4.0;
    part().height = 2.0;
    part().length = 20.0;
    const double s = std::sqrt(0.5);
    ChannelPlanes.append(channel_plane_t());
    TubeShape = compound(
        {planeFace(gp_Pnt(5, -2, 0), gp_Dir(0, -1, 0)), planeFace(gp_Pnt(5, 2, 0), gp_Dir(0, 1, 0)),
         planeFace(gp_Pnt(5, 1.8, 0), gp_Dir(0, 1, 0)), planeFace(gp_Pnt(5, 0, 1), gp_Dir(0, 0, 1)),
         planeFace(gp_Pnt(7, 0, 1), gp_Dir(0, 0, -1)),
         // Both ends, a mitre through (20, 0, 0) and a cutout wall at X 8.
         planeFace(gp_Pnt(0, 0, 0.5), gp_Dir(-1, 0, 0)),
         planeFace(gp_Pnt(20, 0, 0.5), gp_Dir(1, 0, 0)),
         planeFace(gp_Pnt(19.5, 0, 0.5), gp_Dir(s, 0, s)),
         planeFace(gp_Pnt(8, 1, 1), gp_Dir(1, 0, 0)),
         // Parallel to the axis, oblique across it: never recorded.
         planeFace(gp_Pnt(5, 1, 1), gp_Dir(0, s, s)), cylinderFace(0.3, 1.5, 0.5)});
    LogCapture log;
    model->getWires();
    QCOMPARE(faces(model->surfaceShells[2]), minusY);
    QCOMPARE(faces(model->surfaceShells[4]), top);
    if (kind == 3)
        QCOMPARE(faces(model->surfaceShells[3]), plusY);
    QVERIFY(!log.contains(QStringLiteral("not supported surface")));
    QCOMPARE(ChannelPlanes.size(), 4);
    const double axisX[4] = {0.0, 20.0, 20.0, 8.0};
    const double area[4] = {1.0, 1.0, 1.0, 1.0};
    for (int i = 0; i < 4; ++i) {
        ZEL_COMPARE_NEAR(ChannelPlanes.at(i).axisX, axisX[i]);
        ZEL_COMPARE_NEAR(ChannelPlanes.at(i).area, area[i]);
    }
    ZEL_COMPARE_NEAR(ChannelPlanes.at(3).centroid.Y(), 1.0);
    ZEL_COMPARE_NEAR(ChannelPlanes.at(3).centroid.Z(), 1.0);
    ZEL_COMPARE_NEAR(ChannelPlanes.at(2).plane.Axis().Direction().X(), s);

    // A round tube's extraction leaves the planes alone.
    part().tubeType = 0;
    model->getWires();
    QCOMPARE(ChannelPlanes.size(), 4);
}

void TstTubeWires::hBeamFaces()
{
    part().tubeType = 6;
    part().width = 4.0;
    part().height = 4.0;
    part().halfWebThickness = 0.2;
    part().filletRadius = 0.6;
    // Fillet axes at z = hw + rf = 0.8.
    TubeShape = compound({planeFace(gp_Pnt(5, -2, 0), gp_Dir(0, 1, 0)),
                          planeFace(gp_Pnt(5, 2, 0), gp_Dir(0, -1, 0)),
                          planeFace(gp_Pnt(5, 1, 0.2), gp_Dir(0, 0, 1)),
                          planeFace(gp_Pnt(5, 1, -0.2), gp_Dir(0, 0, -1)),
                          // The end face at X 0 contains (0, 0, hw): it joins the top.
                          planeFace(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)),
                          planeFace(gp_Pnt(20, 0, 0), gp_Dir(1, 0, 0)), cylinderFace(0.6, 1.0, 0.8),
                          cylinderFace(0.6, -1.0, 0.803, M_PI), cylinderFace(0.6, 1.0, 0.805),
                          cylinderFace(0.605, -1.0, 0.8), cylinderFace(0.6, 1.0, -0.8)});
    LogCapture log;
    model->getWires();
    QVERIFY(log.contains(QStringLiteral("Widget3D::getWiresH()")));
    QCOMPARE(faces(model->surfaceShells[2]), 1);
    QCOMPARE(faces(model->surfaceShells[3]), 1);
    // The web's top, the end face and the two upper fillets within 0.004.
    QCOMPARE(faces(model->surfaceShells[4]), 4);
    QVERIFY(ChannelPlanes.isEmpty());
}

void TstTubeWires::emptySolid()
{
    for (int kind : {0, 1, 3, 4, 6}) {
        part().tubeType = kind;
        TubeShape = TopoDS_Shape();
        model->getWires();
        QVERIFY(part().rawContours.isEmpty());
        QVERIFY(part().cutoutContours.isEmpty());
        // A solid of the wrong kind gives fewer contours, never a crash.
        roundTube();
        model->createTubeShape();
        part().tubeType = kind;
        model->getWires();
        // An H beam of web 0 takes the round tube's end face at X 0 for its web and cuts what
        // it finds there; the other kinds find no face of their own.
        if (kind != 6)
            QVERIFY(part().cutoutContours.isEmpty());
    }
}

void TstTubeWires::faceWithoutSurface()
{
    roundTube();
    TopoDS_Face bare;
    BRep_Builder().MakeFace(bare);
    TubeShape = compound({cylinderFace(2.0), bare});
    LogCapture log;
    model->getWires();
    // Logged and skipped; the cylinder of the outer radius still reaches the outer skin.
    QCOMPARE(log.count(QStringLiteral("faceOfRound()::not supported surface: 10")), 1);
    QCOMPARE(faces(model->surfaceShells[0]), 1);
    QCOMPARE(faces(model->surfaceShells[1]), 0);
    QVERIFY(model->tempFaces.isEmpty());
    // The end records are reset all the same.
    QCOMPARE(RightEndData.positionX, 20.0);
    QCOMPARE(RightEndData.cutouts.size(), 1);
}

void TstTubeWires::wiresOfFaceLogsEdges()
{
    // The unit square about (0, 0, 1) in the plane Z = 1: one wire of four edges.
    LogCapture log;
    model->wiresOfFace(planeFace(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1)));
    QCOMPARE(log.count(QStringLiteral("wire 0 edge")), 4);
    QCOMPARE(log.count(QStringLiteral("wire 1")), 0);
    QCOMPARE(log.count(QStringLiteral(" 1 -> ")), 4);
}

ZEL_TEST(TstTubeWires)
#include "tst_tubewires.moc"
