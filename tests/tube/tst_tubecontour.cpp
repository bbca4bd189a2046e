// The contour display of the tube model (the cut lines on the material and the torch path
// with the leads, through a recording display sink), the chuck beside the stock, and our
// embedded STEP models read back from the resources.

#include "tubesegment.h"

#include <cam/kcontour.h>
#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/steploader.h>
#include <tube/solid/tubedisplaysink.h>
#include <tube/solid/tubemodel3d.h>

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <Interface_Static.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <QtTest>

#include <cmath>

namespace contourtests
{

// One recorded displayShape call, kept whole so that a test can check geometry and style together.
struct ShownShape {
    TopoDS_Shape shape;
    TubeDisplayStyle style;
};

// Stands in for the viewer and keeps the calls in the order they arrive. That order matters: where
// a round or rectangular tube shows two compounds, the tests read index 0 as the lines on the
// material and index 1 as the torch path. Each test declares the sink before the model that takes
// its address, so the sink outlives the model.
class ContourSink : public TubeDisplaySink
{
public:
    void displayShape(const TopoDS_Shape &shape, const TubeDisplayStyle &style) override
    {
        // A copied TopoDS_Shape shares the geometry by handle, so the record stays valid after a
        // temporary model is gone, as in offsetMovesBothCompounds.
        shown.append({shape, style});
    }
    void update() override { ++updates; }
    QVector<ShownShape> shown;
    int updates = 0;
};

struct ShapeBox {
    double x0, y0, z0, x1, y1, z1;
};

// Measures a shape by its extents. The shape must contain geometry: Get raises an exception on a
// void box, so callers check the number of shown shapes or IsNull first.
ShapeBox boxOf(const TopoDS_Shape &shape)
{
    Bnd_Box box;
    // Both flags are off, so the box comes from the exact geometry, neither from a triangulation
    // nor widened by the shape's tolerance. A widened box would not fit the 1e-6 and 1e-9
    // comparisons below.
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    ShapeBox b;
    box.Get(b.x0, b.y0, b.z0, b.x1, b.y1, b.z1);
    return b;
}

// Compares the six bounds one by one with an absolute, strict tolerance, so bounds of 0 work as
// well as large ones and a NaN fails.
bool nearBox(const ShapeBox &a, const ShapeBox &b, double tolerance = 1e-6)
{
    return std::fabs(a.x0 - b.x0) < tolerance && std::fabs(a.y0 - b.y0) < tolerance &&
           std::fabs(a.z0 - b.z0) < tolerance && std::fabs(a.x1 - b.x1) < tolerance &&
           std::fabs(a.y1 - b.y1) < tolerance && std::fabs(a.z1 - b.z1) < tolerance;
}

// Counts an edge once for each place it is used, so a solid box would give 24 and not 12. The
// compounds counted here are made of separate lines, where each segment counts once.
int edgeCount(const TopoDS_Shape &shape)
{
    int n = 0;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
        ++n;
    return n;
}

// A flat contour of the given vertices, closed.
std::unique_ptr<KContour> contourFlat(const QVector<cavc_vertex> &vertices)
{
    // Closed means that the last vertex joins the first, so four vertices give four segments.
    auto flat = std::make_unique<KContour>(true);
    for (const cavc_vertex &v : vertices)
        flat->appendVertex(v);
    return flat;
}

// A square of side 1 at (x, y) in flat coordinates.
std::unique_ptr<KContour> contourSquare(double x, double y)
{
    // The third value of a vertex is the bulge of the segment that starts there; 0 makes it a
    // straight line.
    return contourFlat({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}});
}

// A cutout with a square at flat (x, y). The base is 0 for external, 1 for internal and 2 for
// union, as the rows of roundCutoutByContourBase_data name them.
Kontour3d contourCutout(int surface, int base, double x, double y)
{
    Kontour3d contour(surface);
    contour.flatContour = contourSquare(x, y);
    // The flat y is an arc length on this radius: y = 1 lies at an angle of 1 / 2 = 0.5 radians.
    contour.unrollRadius = 2.0;
    contour.config.contourBase = base;
    return contour;
}

} // namespace contourtests

using namespace contourtests;

// The tests work through process-wide state: the settings, the end data and ChuckShape. init
// resets all of these but ChuckShape, so a test that needs a chuck, or needs none, has to set it
// itself.
class TstTubeContour : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void rollXYPoint_data();
    void rollXYPoint();
    void roundEndsAndCutouts();
    void oneVertexDrawsNothing();
    void roundCutoutByContourBase_data();
    void roundCutoutByContourBase();
    void beamCutoutOffTheFaces();
    void beamFaceMapping_data();
    void beamFaceMapping();
    void rectangularOutlines();
    void offsetMovesBothCompounds_data();
    void offsetMovesBothCompounds();
    void unknownKindDrawsOnlyLeads();

    void chuckNotShown();
    void chuckPlacement_data();
    void chuckPlacement();
    void chuckToTheStock_data();
    void chuckToTheStock();

    void embeddedModels_data();
    void embeddedModels();
    void modelsReadInInches();
    void missingModel();
    void badStepData_data();
    void badStepData();

private:
    // The chuck as it was before the first test, put back by cleanupTestCase because the tests
    // overwrite the global.
    TopoDS_Shape savedChuck;
};

void TstTubeContour::initTestCase()
{
    // Registers the resource collection explicitly, as one linked from a static library needs. The
    // embedded models are read through it.
    Q_INIT_RESOURCE(zelcnc);
    savedChuck = ChuckShape;
}

void TstTubeContour::init()
{
    // Qt Test calls init before every test function and again before each data row, so a cut
    // height or chuck position set by one row can't reach the next.
    cad3d_settings = cad3d_settings_t();
    StepCfg = step_cfg_t();
    LeftEndData = cutout_configuration_t();
    RightEndData = cutout_configuration_t();
}

void TstTubeContour::cleanupTestCase()
{
    ChuckShape = savedChuck;
}

// The expected points follow from the angle v / r, with y = r cos(v / r) and z = -r sin(v / r),
// while u passes through as X. For v = pi and r = 2 the angle is pi/2, which gives y = 0 and z =
// -2.
void TstTubeContour::rollXYPoint_data()
{
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::newRow("+Y side") << 3.0 << 0.0 << 2.0 << 2.0 << 0.0;
    // A quarter turn along the arc from +Y goes down to -Z.
    QTest::newRow("quarter turn") << 3.0 << M_PI << 2.0 << 0.0 << -2.0;
    QTest::newRow("against") << -1.0 << -M_PI << 2.0 << 0.0 << 2.0;
    // A different radius shows that v is a length and not an angle: 3 pi / 3 = pi, hence y = -3.
    QTest::newRow("half turn") << 0.5 << 3.0 * M_PI << 3.0 << -3.0 << 0.0;
}

void TstTubeContour::rollXYPoint()
{
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(double, r);
    QFETCH(double, y);
    QFETCH(double, z);
    const gp_Pnt p = rollXY(u, v, r);
    QCOMPARE(p.X(), u);
    // An absolute tolerance is needed here. The cosine of pi/2 comes out near 1e-16, and
    // QCOMPARE's relative comparison would not accept that as equal to 0.
    QVERIFY(std::fabs(p.Y() - y) < 1e-12);
    QVERIFY(std::fabs(p.Z() - z) < 1e-12);
}

// A round tube's end: each flat segment rolled onto the skin in the green compound, and lifted
// to the torch circle D/2 + c in the red one; width 3, the path shaded.
void TstTubeContour::roundEndsAndCutouts()
{
    // With the diameter of 4 this puts the torch circle at 4 / 2 + 0.1 = 2.1.
    cad3d_settings.cutheight = 0.1;
    ContourSink sink;
    TubeModel3D model(&sink);
    KPart3d part;
    part.tubeType = 0;
    part.diameter = 4.0;
    // Flat y runs from 0.5 to 1.5, which on radius 2 is 0.25 to 0.75 radians. Y falls over that
    // range, so the side at 0.5 gives the largest Y of both shapes.
    part.leftEndOuter.flatContour = contourSquare(0.0, 0.5);
    part.leftEndOuter.unrollRadius = 2.0;
    model.showContour(&part, 0.0);
    QCOMPARE(sink.shown.size(), 2);
    QCOMPARE(sink.updates, 1);
    const ShownShape &surface = sink.shown.at(0);
    const ShownShape &path = sink.shown.at(1);
    QCOMPARE(int(surface.style.colour), 230);
    QCOMPARE(int(path.style.colour), 407);
    QCOMPARE(surface.style.lineWidth, 3.0);
    QCOMPARE(path.style.lineWidth, 3.0);
    QCOMPARE(path.style.displayMode, 1);
    QCOMPARE(edgeCount(surface.shape), 4);
    QCOMPARE(edgeCount(path.shape), 4);
    // The surface lies on radius 2, the path on 2.1 (its corners; the chords lie inside).
    const ShapeBox s = boxOf(surface.shape);
    // The corner is at Y = 2 cos(0.25), about 1.938.
    const gp_Pnt corner = rollXY(0.0, 0.5, 2.0);
    QVERIFY(std::fabs(s.y1 - corner.Y()) < 1e-6);
    const ShapeBox p = boxOf(path.shape);
    // The path is lifted straight out at the same angle: 0.5 is still divided by the unroll radius
    // 2, not by 2.1. That gives about 2.035.
    QVERIFY(std::fabs(p.y1 - 2.1 * std::cos(0.25)) < 1e-6);
}

// A single vertex has no segment, so neither the end nor the cutout adds a line, and a compound
// without lines must not reach the sink.
void TstTubeContour::oneVertexDrawsNothing()
{
    ContourSink sink;
    TubeModel3D model(&sink);
    KPart3d part;
    part.tubeType = 0;
    part.leftEndOuter.flatContour = contourFlat({{1.0, 1.0, 0.0}});
    part.leftEndOuter.unrollRadius = 2.0;
    part.cutoutContours.append(contourCutout(0, 0, 4.0, 0.0));
    // Replaces only the square; the surface, radius and base from contourCutout stay, so the
    // cutout would otherwise be drawn as in the "outer, external" row.
    part.cutoutContours.first().flatContour = contourFlat({{4.0, 1.0, 0.0}});
    model.showContour(&part, 0.0);
    QVERIFY(sink.shown.isEmpty());
}

// In these rows a cutout is drawn when its surface and its base agree, 0 with 0 or 1 with 1. A
// union base is drawn on neither surface.
void TstTubeContour::roundCutoutByContourBase_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("outer, external") << 0 << 0 << true;
    QTest::newRow("inner, internal") << 1 << 1 << true;
    QTest::newRow("inner, external") << 1 << 0 << false;
    QTest::newRow("outer, union") << 0 << 2 << false;
    QTest::newRow("inner, union") << 1 << 2 << false;
}

void TstTubeContour::roundCutoutByContourBase()
{
    QFETCH(int, surface);
    QFETCH(int, base);
    QFETCH(bool, drawn);
    ContourSink sink;
    TubeModel3D model(&sink);
    KPart3d part;
    part.tubeType = 0;
    part.cutoutContours.append(contourCutout(surface, base, 4.0, 0.0));
    model.showContour(&part, 0.0);
    // The choice applies to both compounds at once: a skipped cutout leaves neither a material
    // line nor a torch path.
    QCOMPARE(sink.shown.size(), drawn ? 2 : 0);
}

// A channel's cutout on a tube skin: one message per vertex, no lines; its lead asks once more.
void TstTubeContour::beamCutoutOffTheFaces()
{
    ContourSink sink;
    TubeModel3D model(&sink);
    KPart3d part;
    part.tubeType = 3;
    // Surface 0 is not one of the faces 2, 3 and 4 that beamFaceMapping uses for this kind, so no
    // vertex can be placed.
    part.cutoutContours.append(contourCutout(0, 0, 4.0, 0.0));
    LogCapture log;
    model.showContour(&part, 0.0);
    QVERIFY(sink.shown.isEmpty());
    // Four vertices in the display, one for the lead edge.
    QCOMPARE(log.count(QStringLiteral("UNKNOWN_HBEAM_SURFACE==")), 4 + 1);
}

// The constant coordinate of each face is its distance from the axis plus the cut height: 8 / 2 +
// 0.1 = 4.1 at the sides and 6 / 2 + 0.1 = 3.1 on top. Flat x stays X, and flat y runs along the
// face.
void TstTubeContour::beamFaceMapping_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("surface");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("z0");
    QTest::addColumn<double>("z1");
    // W 8, H 6, half web 0.15, c 0.1; the square (2..3, 1..2) in flat coordinates.
    QTest::newRow("channel -Y") << 3 << 2 << -4.1 << -4.1 << 1.0 << 2.0;
    // On this side flat y runs downwards, so 1..2 becomes Z -2..-1, the reverse of the -Y side.
    QTest::newRow("channel +Y") << 3 << 3 << 4.1 << 4.1 << -2.0 << -1.0;
    QTest::newRow("channel top") << 3 << 4 << 1.0 << 2.0 << 3.1 << 3.1;
    QTest::newRow("angle top") << 4 << 4 << 1.0 << 2.0 << 3.1 << 3.1;
    // The web lies at the middle of the height, so half its thickness counts and not half of H:
    // 0.15 + 0.1 = 0.25.
    QTest::newRow("H beam web") << 6 << 4 << 1.0 << 2.0 << 0.25 << 0.25;
}

void TstTubeContour::beamFaceMapping()
{
    QFETCH(int, kind);
    QFETCH(int, surface);
    QFETCH(double, y0);
    QFETCH(double, y1);
    QFETCH(double, z0);
    QFETCH(double, z1);
    cad3d_settings.cutheight = 0.1;
    ContourSink sink;
    TubeModel3D model(&sink);
    KPart3d part;
    part.tubeType = kind;
    part.width = 8.0;
    part.height = 6.0;
    part.halfWebThickness = 0.15;
    Kontour3d cutout = contourCutout(surface, 0, 2.0, 1.0);
    part.cutoutContours.append(cutout);
    model.showContour(&part, 0.0);
    // A beam's cutout yields the torch path alone, so the single shape has the path's colour 407.
    QCOMPARE(sink.shown.size(), 1);
    QCOMPARE(int(sink.shown.first().style.colour), 407);
    QVERIFY(nearBox(boxOf(sink.shown.first().shape), {2.0, y0, z0, 3.0, y1, z1}));
}

// A rectangular tube: the end segments on the material, the end and cutout outlines on the
// torch path.
void TstTubeContour::rectangularOutlines()
{
    ContourSink sink;
    TubeModel3D model(&sink);
    KPart3d part;
    part.tubeType = 1;
    // The second segment starts and ends at the same point. It has no direction to make a line
    // from and must be skipped, which leaves one edge on the material.
    part.leftEndOuter.segments = {tubeSegment({0, 2, 0}, {0, 2, 2}), tubeSegment({0, 2, 2}, {0, 2, 2})};
    part.leftEndOuter.outline = {tubeSegment({0, 2.1, 0}, {0, 2.1, 2})};
    part.rightEndOuter.outline = {tubeSegment({20, 2.1, 0}, {20, 2.1, 2})};
    Kontour3d cutout(0);
    // The second segment is almost 20000 long and must be dropped; the first, of length 1, stays.
    cutout.outline = {tubeSegment({5, 0, 2.1}, {6, 0, 2.1}), tubeSegment({6, 0, 2.1}, {2e4, 0, 2.1})};
    part.cutoutContours.append(cutout);
    model.showContour(&part, 0.0);
    QCOMPARE(sink.shown.size(), 2);
    // The zero-length and the overlong segments are left out.
    QCOMPARE(edgeCount(sink.shown.at(0).shape), 1);
    // One edge each from the left outline, the right outline and the cutout.
    QCOMPARE(edgeCount(sink.shown.at(1).shape), 3);
}

void TstTubeContour::offsetMovesBothCompounds_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("moved");
    // The limit itself does not count as a move, in either direction; the shift starts just above
    // it, as the 0.0011 row shows.
    QTest::newRow("0.001 stays") << 0.001 << 0.0;
    QTest::newRow("-0.001 stays") << -0.001 << 0.0;
    QTest::newRow("0.0011 moves") << 0.0011 << 0.0011;
    QTest::newRow("25 moves") << 25.0 << 25.0;
}

void TstTubeContour::offsetMovesBothCompounds()
{
    QFETCH(double, offset);
    QFETCH(double, moved);
    KPart3d part;
    part.tubeType = 0;
    part.cutoutContours.append(contourCutout(0, 0, 4.0, 0.0));
    ContourSink still;
    // The same part shown at offset 0 is the reference, so the test needs no absolute coordinates
    // and checks only the shift along X.
    TubeModel3D(&still).showContour(&part, 0.0);
    ContourSink sink;
    TubeModel3D(&sink).showContour(&part, offset);
    QCOMPARE(sink.shown.size(), 2);
    for (int i = 0; i < 2; ++i) {
        ShapeBox expected = boxOf(still.shown.at(i).shape);
        expected.x0 += moved;
        expected.x1 += moved;
        // The tolerance is far below the 0.001 limit, so an ignored offset that was applied after
        // all would fail here.
        QVERIFY(nearBox(boxOf(sink.shown.at(i).shape), expected, 1e-9));
    }
}

// An oval has no contours of its own to draw: logged, and only its leads are shown.
void TstTubeContour::unknownKindDrawsOnlyLeads()
{
    ContourSink sink;
    TubeModel3D model(&sink);
    KPart3d part;
    // The end has the kind of contour that roundEndsAndCutouts draws for kind 0, so it is the kind
    // alone that keeps the sink empty.
    part.tubeType = 2;
    part.leftEndOuter.flatContour = contourSquare(0.0, 0.0);
    part.leftEndOuter.unrollRadius = 2.0;
    LogCapture log;
    model.showContour(&part, 0.0);
    QVERIFY(log.contains(QStringLiteral("DRAW==CONTOUR==UNKNOWN_TYPE")));
    QVERIFY(sink.shown.isEmpty());
}

void TstTubeContour::chuckNotShown()
{
    ContourSink sink;
    TubeModel3D model(&sink);
    ChuckShape = BRepPrimAPI_MakeBox(100, 50, 25).Shape();
    model.showCutouts = true;
    model.showChuck(0.0, 20.0);
    QVERIFY(sink.shown.isEmpty());
    // Each half has a single cause. First a chuck exists but showCutouts hides it; now the flag is
    // off and only the null shape is left as the reason.
    model.showCutouts = false;
    ChuckShape.Nullify();
    model.showChuck(0.0, 20.0);
    QVERIFY(sink.shown.isEmpty());
}

// Both the drawing scale and the distance from the stock grow with the section's larger side
// divided by 4. At 60 the factor is 15: 0.04 becomes 0.6 and the distance 10 becomes 150.
void TstTubeContour::chuckToTheStock_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("sectionY");
    QTest::addColumn<double>("sectionZ");
    QTest::addColumn<QVector<double>>("box");
    // The chuck the box (0, 0, 0)-(100, 50, 25), along X, the stock from 5 to 20: at a section
    // of 4 as it always was; at 60 fifteen times as large and 150 away, (0, 0, 0)-(60, 30, 15)
    // turned +pi/2 to X -30..0, Y 0..60, moved to 20 + 150; an 80 x 40 section twenty times,
    // (0, 0, 0)-(80, 40, 20) turned -pi/2 to X 0..40, Y -80..0, moved to 5 - 200.
    QTest::newRow("section 4") << 1 << 4.0 << 4.0 << QVector<double>{28, 0, 0, 30, 4, 1};
    QTest::newRow("60 mm round")
        << 1 << 60.0 << 60.0 << QVector<double>{140, 0, 0, 170, 60, 15};
    // The larger side, 80, sets the factor of 20; the 40 has no effect.
    QTest::newRow("80 x 40 mm, left")
        << 2 << 80.0 << 40.0 << QVector<double>{-195, -80, 0, -155, 0, 20};
}

void TstTubeContour::chuckToTheStock()
{
    QFETCH(int, side);
    QFETCH(double, sectionY);
    QFETCH(double, sectionZ);
    QFETCH(QVector<double>, box);
    cad3d_settings.tube_pipe_orientation = 1;
    cad3d_settings.tube_chuck_position = side;
    ChuckShape = BRepPrimAPI_MakeBox(100, 50, 25).Shape();
    // The stock is centred on the X axis and runs from 5 to 5 + 15 = 20, the same ends that
    // showChuck is given below.
    const TopoDS_Shape stock =
        BRepPrimAPI_MakeBox(gp_Pnt(5, -sectionY / 2, -sectionZ / 2), 15, sectionY, sectionZ)
            .Shape();
    const double across = TubeModel3D::acrossX(stock);
    QVERIFY2(std::fabs(across - std::max(sectionY, sectionZ)) < 1e-5,
             qPrintable(QString::number(across)));
    // A null shape has no extents, so the answer must be 0 and not an exception from a void box.
    QCOMPARE(TubeModel3D::acrossX(TopoDS_Shape()), 0.0);
    ContourSink sink;
    TubeModel3D model(&sink);
    // Without the third argument, as in chuckPlacement, the result is the same as for a section of
    // 4.
    model.showChuck(5.0, 20.0, across);
    QCOMPARE(sink.shown.size(), 1);
    // The stock's box carries the kernel's tolerance, a few 1e-7.
    QVERIFY(nearBox(boxOf(sink.shown.first().shape),
                    {box[0], box[1], box[2], box[3], box[4], box[5]}, 1e-5));
}

// The chuck is turned about Z to face the stock, then moved 10 beyond the end at its side. Along X
// on the right, the +pi/2 turn gives X -2..0 and Y 0..4, and moving by 20 + 10 gives X 28..30.
void TstTubeContour::chuckPlacement_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("side");
    QTest::addColumn<QVector<double>>("box");
    // The chuck a box (0, 0, 0)-(100, 50, 25), drawn at 0.04: (0, 0, 0)-(4, 2, 1); the stock
    // from 5 to 20.
    QTest::newRow("along X, right") << 1 << 1 << QVector<double>{28, 0, 0, 30, 4, 1};
    // Turned by -pi/2 to X 0..2 and Y -4..0, then moved to 5 - 10 = -5.
    QTest::newRow("along X, left") << 1 << 2 << QVector<double>{-5, -4, 0, -3, 0, 1};
    // A half turn gives X -4..0 and Y -2..0, and the move by 30 goes along Y.
    QTest::newRow("along Y, right") << 2 << 1 << QVector<double>{-4, 28, 0, 0, 30, 1};
    // This side needs no turn; only Y moves, from 0..2 to -5..-3.
    QTest::newRow("along Y, left") << 2 << 2 << QVector<double>{0, -5, 0, 4, -3, 1};
    // Without an orientation the chuck is still scaled and shown, but it stays at the origin
    // whatever the stock's ends are.
    QTest::newRow("not set") << 0 << 1 << QVector<double>{0, 0, 0, 4, 2, 1};
}

void TstTubeContour::chuckPlacement()
{
    QFETCH(int, orientation);
    QFETCH(int, side);
    QFETCH(QVector<double>, box);
    cad3d_settings.tube_pipe_orientation = orientation;
    cad3d_settings.tube_chuck_position = side;
    ChuckShape = BRepPrimAPI_MakeBox(100, 50, 25).Shape();
    ContourSink sink;
    TubeModel3D model(&sink);
    model.showChuck(5.0, 20.0);
    QCOMPARE(sink.shown.size(), 1);
    const ShownShape &chuck = sink.shown.first();
    QCOMPARE(int(chuck.style.colour), 301);
    QCOMPARE(int(chuck.style.material), 8);
    QCOMPARE(chuck.style.transparency, 0.0);
    QCOMPARE(chuck.style.displayMode, 1);
    QVERIFY(nearBox(boxOf(chuck.shape), {box[0], box[1], box[2], box[3], box[4], box[5]}));
}

void TstTubeContour::embeddedModels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("height");
    // Their extents along Z as our generator draws them, in inches.
    QTest::newRow("chuck") << "chuck.step" << 250.0;
    QTest::newRow("nozzle") << "nozzle.step" << 0.6;
    QTest::newRow("lower body") << "body1.step" << 2.4;
    QTest::newRow("upper body") << "body2.step" << 3.0;
}

void TstTubeContour::embeddedModels()
{
    QFETCH(QString, name);
    QFETCH(double, height);
    const TopoDS_Shape model = TubeModel3D::loadSTEPR(name);
    QVERIFY(!model.IsNull());
    const ShapeBox b = boxOf(model);
    QVERIFY2(std::fabs((b.z1 - b.z0) - height) < 1e-4, qPrintable(QString::number(b.z1 - b.z0)));
}

// Whatever unit another reader left the translator in, a model reads in inches.
void TstTubeContour::modelsReadInInches()
{
    // The unit is a process-wide setting of the translator, so another reader's choice would carry
    // over. Read in millimetres, the chuck's 250 would come out as 6350.
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    loadSTEPChuck(QStringLiteral("chuck.step"));
    QVERIFY(!ChuckShape.IsNull());
    const ShapeBox b = boxOf(ChuckShape);
    QVERIFY(std::fabs((b.x1 - b.x0) - 250.0) < 1e-4);
    QCOMPARE(QString::fromLatin1(Interface_Static::CVal("xstep.cascade.unit")),
             QStringLiteral("INCH"));
}

void TstTubeContour::missingModel()
{
    // Starts with a valid chuck, so the null shape below proves that a failed load clears the old
    // one instead of leaving it on display.
    ChuckShape = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    LogCapture log;
    loadSTEPChuck(QStringLiteral("none.step"));
    QVERIFY(ChuckShape.IsNull());
    QVERIFY(log.contains(QStringLiteral("STEP Model not found in reqsources:")));
    QVERIFY(TubeModel3D::loadSTEPR(QStringLiteral("none.step")).IsNull());
}

void TstTubeContour::badStepData_data()
{
    QTest::addColumn<QByteArray>("data");
    // Qt Test runs initTestCase before the data functions, so the resources are already registered
    // here.
    QFile nozzle(QStringLiteral(":/art/step/nozzle.step"));
    QVERIFY(nozzle.open(QIODevice::ReadOnly));
    const QByteArray whole = nozzle.readAll();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not STEP") << QByteArray("G0 X1 Y2\n");
    // Cut just before the data section: the start is genuine STEP, but there are no entities to
    // build a shape from.
    QTest::newRow("header only") << whole.left(whole.indexOf("DATA;"));
}

void TstTubeContour::badStepData()
{
    QFETCH(QByteArray, data);
    LogCapture log;
    // Whatever the stage at which reading fails, the caller gets a null shape and a log message.
    QVERIFY(readStepData(data).IsNull());
    QVERIFY(log.contains(QStringLiteral("STL read error::")));
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file; it
// has to come after the class.
ZEL_TEST(TstTubeContour)
#include "tst_tubecontour.moc"
