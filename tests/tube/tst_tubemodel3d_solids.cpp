// The tube model object's solids: the section wires, the profile solids built from the tube
// part, their refusals and the rebuild that leaves no tube (and says why) on any failure, not
// the previous solid, and the shape transforms.

#include <core/tubesettings.h>
#include "shapemeasure.h"

#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/aiscangle_t.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/stepmodel.h>
#include <tube/solid/tubemodel3d.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Vec.hxx>

#include <QPointF>
#include <QVector>
#include <QtTest>

#include <cmath>
#include <limits>

// Lets a TopoDS_Wire be stored in a QVariant, which the "wire" column and its QFETCH need. The
// macro has to stand at global scope and before the first use of the type in a table.
Q_DECLARE_METATYPE(TopoDS_Wire)

namespace tubesolids {

// Compares all six bounds with an absolute tolerance, so it suits the small boxes used here, not
// sizes near 1e6. A NaN bound makes its comparison false, and the extents then count as different.
bool sameExtent(const tubeshapes::Extent &a, const tubeshapes::Extent &b)
{
    const double tolerance = 1e-9;
    return std::fabs(a.xmin - b.xmin) < tolerance && std::fabs(a.xmax - b.xmax) < tolerance &&
           std::fabs(a.ymin - b.ymin) < tolerance && std::fabs(a.ymax - b.ymax) < tolerance &&
           std::fabs(a.zmin - b.zmin) < tolerance && std::fabs(a.zmax - b.zmax) < tolerance;
}

// The expected numbers come as the low corner x, y, z and then the high corner x, y, z. The extent
// is taken once into a local, so an expensive or changing argument is evaluated a single time, and
// the do-while makes the macro one statement.
#define COMPARE_EXTENT(actual, x0, y0, z0, x1, y1, z1)                                           \
    do {                                                                                           \
        const tubeshapes::Extent zelExtent = (actual);                                             \
        ZEL_COMPARE_NEAR_TOL(zelExtent.xmin, x0, 1e-6);                                            \
        ZEL_COMPARE_NEAR_TOL(zelExtent.ymin, y0, 1e-6);                                            \
        ZEL_COMPARE_NEAR_TOL(zelExtent.zmin, z0, 1e-6);                                            \
        ZEL_COMPARE_NEAR_TOL(zelExtent.xmax, x1, 1e-6);                                            \
        ZEL_COMPARE_NEAR_TOL(zelExtent.ymax, y1, 1e-6);                                            \
        ZEL_COMPARE_NEAR_TOL(zelExtent.zmax, z1, 1e-6);                                            \
    } while (false)

// A solid of an earlier build, which a rebuild that builds nothing must not keep: a box far
// from any tube.
TopoDS_Shape previousSolid()
{
    // The box spans x -7 to -6, y -7 to -5 and z -7 to -4, while the tubes measured here begin at
    // x 0. A test that finds TubeShape null after starting from this box knows that the build
    // cleared it.
    return BRepPrimAPI_MakeBox(gp_Pnt(-7.0, -7.0, -7.0), 1.0, 2.0, 3.0).Shape();
}

AiscW_t hRow(double d, double bf, double tw, double tf, double k1)
{
    AiscW_t row;
    row.name = QStringLiteral("test W");
    row.d = d;
    row.bf = bf;
    row.tw = tw;
    row.tf = tf;
    row.k1 = k1;
    return row;
}

// The radius r is stored in thickness_decimal, which the field's name does not show. Keep the
// argument order in step with the row labels "a x b t r" of the wire table.
AiscAngle_t angleRow(double a, double b, double t, double r)
{
    AiscAngle_t row;
    row.name = QStringLiteral("test L");
    row.leg_long = a;
    row.leg_short = b;
    row.thickness = t;
    row.thickness_decimal = r;
    return row;
}

// The fillet radius r is stored in the field x. The other fields take the value of the argument
// with the same name.
AiscChannel_t channelRow(double d, double bf, double tw, double tf, double r)
{
    AiscChannel_t row;
    row.name = QStringLiteral("test C");
    row.d = d;
    row.bf = bf;
    row.tw = tw;
    row.tf = tf;
    row.x = r;
    return row;
}

} // namespace tubesolids

using namespace tubesolids;
using namespace tubeshapes;

// Qt runs a _data function once, then init(), the test and cleanup() for each of its rows. The
// tests work through globals: setPart() and the size tables are the input, createTubeShape()
// writes TubeShape, and the log, the operator's messages and noTubeReason() tell why there is no
// solid.
class TstTubeModel3DSolids : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sectionWires_data();
    void sectionWires();
    void roundTube();
    void rectangularTubes_data();
    void rectangularTubes();
    void refusedSizes_data();
    void refusedSizes();
    void tooSmallSizesBuildNothing_data();
    void tooSmallSizesBuildNothing();
    void beams();
    void beamWithoutRow_data();
    void beamWithoutRow();
    void unknownKindBuildsNoTube();
    void modellingFailureLeavesNoTube_data();
    void modellingFailureLeavesNoTube();
    void extremeSizesNeverCrash_data();
    void extremeSizesNeverCrash();
    void stepModeWithoutModelIsNoTube();
    void transformsLeaveArgument();

private:
    // Width, height and radius default to 0 because a round tube is described by diameter,
    // thickness and length alone.
    void setPart(int kind, double d, double t, double L, double w = 0.0, double h = 0.0,
                 double r = 0.0);
    // The columns of a row's part: kind, diameter, thickness, length, width, height, radius.
    static void addPartColumns();
    // Sets the part from the row, puts previousSolid() in TubeShape, which it returns, and
    // rebuilds.
    TopoDS_Shape rebuildRow();

    // Owned by the fixture: init() creates a new one for each test row and cleanup() deletes it.
    // It is null while a _data function runs, so those may call only the static members of
    // TubeModel3D.
    TubeModel3D *model = nullptr;
};

// Puts the globals that a build reads into a known state, so that no row depends on the one before
// it.
void TstTubeModel3DSolids::init()
{
    TubeShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
    CutoutsData.clear();
    // Each size table gets exactly one row. Index 0 is therefore the only valid choice, and index
    // 1 is already past the end, which beamWithoutRow() relies on. The values equal those of the
    // first H, angle and channel wires, so solids and wires share the same hand-worked numbers.
    g_aisc_w_shapes = {hRow(10.0, 8.0, 0.4, 0.5, 0.6)};
    g_aisc_angles = {angleRow(4.0, 3.0, 0.5, 0.5)};
    g_aisc_channels = {channelRow(6.0, 2.0, 0.3, 0.4, 0.3)};
    model = new TubeModel3D;
}

// Qt calls this after a failed check as well, so the model is freed and the size tables are
// emptied even when a test stops halfway.
void TstTubeModel3DSolids::cleanup()
{
    delete model;
    model = nullptr;
    TubeShape = TopoDS_Shape();
    cad3d_settings = cad3d_settings_t{};
    g_aisc_w_shapes.clear();
    g_aisc_angles.clear();
    g_aisc_channels.clear();
}

// The kinds used here are 0 round, 1 rectangular, 2 oval, 3 channel, 4 angle, 5 T and 6 H. This
// only fills in the part; nothing is built until createTubeShape() is called.
void TstTubeModel3DSolids::setPart(int kind, double d, double t, double L, double w, double h,
                                   double r)
{
    KPart3d &part = *model->getTubePart();
    part.tubeType = kind;
    part.diameter = d;
    part.thickness = t;
    part.length = L;
    part.width = w;
    part.height = h;
    part.cornerRadius = r;
}

// The order here is the order of the << values in every table that calls this, and the names must
// match the QFETCH lines in rebuildRow(). Qt also checks the type of each value, so a size has to
// be written 0.0 and not 0. A test's own columns are added after these seven.
void TstTubeModel3DSolids::addPartColumns()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("radius");
}

TopoDS_Shape TstTubeModel3DSolids::rebuildRow()
{
    // QFETCH reads the current data row, so it works in this helper as long as the running test's
    // table has called addPartColumns().
    QFETCH(int, kind);
    QFETCH(double, diameter);
    QFETCH(double, thickness);
    QFETCH(double, length);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, radius);
    setPart(kind, diameter, thickness, length, width, height, radius);
    const TopoDS_Shape previous = previousSolid();
    // Starting from a valid solid is what gives the later null check its meaning: had TubeShape
    // been null already, a build that returned early without touching it would pass too.
    TubeShape = previous;
    model->createTubeShape();
    return previous;
}

// The wires are built while the table is filled, before init() has run, which works because the
// make...Wire functions are static and get their sizes as arguments.
void TstTubeModel3DSolids::sectionWires_data()
{
    QTest::addColumn<TopoDS_Wire>("wire");
    // The table's vertices (y, z), worked out by hand from each section's sizes.
    QTest::addColumn<QVector<QPointF>>("vertices");
    // The section's area, 0 where it is not worked out, and its tolerance (the arcs through a
    // middle point of 0.297 are not exact quarter circles).
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("tolerance");

    // In each QPointF, x() holds the wire's Y and y() its Z. A quarter circle of radius r leaves
    // (1 - pi/4) r^2 of its square, about 0.077 for r 0.6; the four fillets add that much and the
    // four rounded tips take theirs away, which gives an area of about 11.90.
    QTest::newRow("H d 10 bf 8 tw 0.4 tf 0.5 k1 0.6")
        << TubeModel3D::makeHWire(hRow(10.0, 8.0, 0.4, 0.5, 0.6))
        << QVector<QPointF>({{-5, -4},     {-5, 4},      {-4.6, 4},    {-4.5, 3.9},  {-4.5, 0.8},
                      {-3.9, 0.2},  {3.9, 0.2},   {4.5, 0.8},   {4.5, 3.9},   {4.6, 4},
                      {5, 4},       {5, -4},      {4.6, -4},    {4.5, -3.9},  {4.5, -0.8},
                      {3.9, -0.2},  {-3.9, -0.2}, {-4.5, -0.8}, {-4.5, -3.9}, {-4.6, -4}})
        // Flanges 2 x 8 x 0.5, web 9 x 0.4, four fillets of 0.6 less four tips of 0.1.
        << 8.0 + 3.6 + 4 * (1 - M_PI / 4) * 0.36 - 4 * (1 - M_PI / 4) * 0.01 << 0.01;
    // The flange edge is split into a straight part f and a tip arc g. With tf 0.5 they are 0.4
    // and 0.1; with tf 0.06 there is no room for a tip of 0.1, and each gets half, 0.03. The area
    // is 0, so only the vertices are checked.
    QTest::newRow("H tf 0.06: g = f = 0.03")
        << TubeModel3D::makeHWire(hRow(10.0, 8.0, 0.4, 0.06, 0.6))
        << QVector<QPointF>({{-5, -4},      {-5, 4},       {-4.97, 4},     {-4.94, 3.97},
                      {-4.94, 0.8},  {-4.34, 0.2},  {4.34, 0.2},    {4.94, 0.8},
                      {4.94, 3.97},  {4.97, 4},     {5, 4},         {5, -4},
                      {4.97, -4},    {4.94, -3.97}, {4.94, -0.8},   {4.34, -0.2},
                      {-4.34, -0.2}, {-4.94, -0.8}, {-4.94, -3.97}, {-4.97, -4}})
        << 0.0 << 0.0;
    // f = 0: the flange's straight parts have no length and are left out.
    QTest::newRow("H tf 0.1: no straight flange part")
        << TubeModel3D::makeHWire(hRow(10.0, 8.0, 0.4, 0.1, 0.6))
        << QVector<QPointF>({{-5, -4},     {-5, 4},      {-4.9, 3.9},  {-4.9, 0.8},
                      {-4.3, 0.2},  {4.3, 0.2},   {4.9, 0.8},   {4.9, 3.9},
                      {5, 4},       {5, -4},      {4.9, -3.9},  {4.9, -0.8},
                      {4.3, -0.2},  {-4.3, -0.2}, {-4.9, -0.8}, {-4.9, -3.9}})
        << 0.0 << 0.0;
    // The heel is at (-2, 1.5), the long leg runs along Y at the top and the short one down Z. The
    // tips are rounded by 0.25, so the top leg ends at (2, 1.25) and its lower face starts at
    // (1.75, 1). The area comes to about 3.277.
    QTest::newRow("angle 4 x 3 t 0.5 r 0.5")
        << TubeModel3D::makeAngleWire(angleRow(4.0, 3.0, 0.5, 0.5))
        << QVector<QPointF>({{-2, -1.5},
                      {-2, 1.5},
                      {2, 1.5},
                      {2, 1.25},
                      {1.75, 1},
                      {-1, 1},
                      {-1.5, 0.5},
                      {-1.5, -1.25},
                      {-1.75, -1.5}})
        // Legs 4 x 0.5 and 2.5 x 0.5, the heel's fillet of 0.5 less two tips of 0.25.
        << 2.0 + 1.25 + (1 - M_PI / 4) * 0.25 - 2 * (1 - M_PI / 4) * 0.0625 << 0.01;
    // This profile has a corner at the origin and its web upright along Z; beams() checks that the
    // built solid is centred and has its web on top. The flange's inner face slopes: it is g = 0.3
    // thick at the tip and 2 tf - g = 0.5 at the fillet, which averages to tf.
    QTest::newRow("channel D 6 B 2 tw 0.3 tf 0.4 r 0.3: g = r")
        << TubeModel3D::makeChannelWire(channelRow(6.0, 2.0, 0.3, 0.4, 0.3))
        << QVector<QPointF>({{0, 0},
                      {0, 6},
                      {2, 6},
                      {1.7, 5.7},
                      {0.6, 5.5},
                      {0.3, 5.2},
                      {0.3, 0.8},
                      {0.6, 0.5},
                      {1.7, 0.3},
                      {2, 0}})
        << 0.0 << 0.0;
    // The tip arc may not use up the whole flange, so g is 0.9 x 0.2 = 0.18 here and not the
    // radius 0.3. The flange is then 0.18 thick at the tip and 0.4 - 0.18 = 0.22 at the fillet,
    // and the fillet ends 0.3 further on, at 5.48.
    QTest::newRow("channel tf 0.2: g = 0.9 tf")
        << TubeModel3D::makeChannelWire(channelRow(6.0, 2.0, 0.3, 0.2, 0.3))
        << QVector<QPointF>({{0, 0},
                      {0, 6},
                      {2, 6},
                      {1.82, 5.82},
                      {0.6, 5.78},
                      {0.3, 5.48},
                      {0.3, 0.52},
                      {0.6, 0.22},
                      {1.82, 0.18},
                      {2, 0}})
        << 0.0 << 0.0;
    // The area is 3.25, the number beams() multiplies by the length for the T's volume.
    QTest::newRow("T 4 x 3 t 0.5")
        << TubeModel3D::makeTWire(4.0, 3.0, 0.5)
        << QVector<QPointF>({{-2, 1.5},
                      {2, 1.5},
                      {2, 1},
                      {0.25, 1},
                      {0.25, -1.5},
                      {-0.25, -1.5},
                      {-0.25, 1},
                      {-2, 1}})
        << 4 * 0.5 + 2.5 * 0.5 << 1e-9;
    // The outer 4 x 3 less an opening 3 wide and 2.5 deep, which leaves 4.5. The opening faces +Z.
    QTest::newRow("U 4 x 3 t 0.5")
        << TubeModel3D::makeCWire(4.0, 3.0, 0.5)
        << QVector<QPointF>({{-2, -1.5},
                      {-2, 1.5},
                      {-1.5, 1.5},
                      {-1.5, -1},
                      {1.5, -1},
                      {1.5, 1.5},
                      {2, 1.5},
                      {2, -1.5}})
        << 12.0 - 3.0 * 2.5 << 1e-9;
    QTest::newRow("L 4 x 3 t 0.5")
        << TubeModel3D::makeLWire(4.0, 3.0, 0.5)
        << QVector<QPointF>({{-2, -1.5}, {-2, 1.5}, {-1.5, 1.5}, {-1.5, -1}, {2, -1}, {2, -1.5}})
        << 3 * 0.5 + 3.5 * 0.5 << 1e-9;
    // A negative radius is not an error for the wire function: it gives the four sharp corners and
    // no arcs. The tube build is stricter and refuses such a radius, as refusedSizes() checks.
    QTest::newRow("rounded rectangle r -1 is plain")
        << TubeModel3D::makeRoundedRectWire(4.0, 2.0, -1.0)
        << QVector<QPointF>({{-2, 1}, {2, 1}, {2, -1}, {-2, -1}}) << 8.0 << 1e-9;
    // Each corner becomes two vertices, where the arc meets the straight edges, so there are
    // eight. The four corners together lose (4 - pi) r^2, about 0.215.
    QTest::newRow("rounded rectangle r 0.5")
        << TubeModel3D::makeRoundedRectWire(4.0, 2.0, 0.5)
        << QVector<QPointF>({{-1.5, 1},
                      {1.5, 1},
                      {2, 0.5},
                      {2, -0.5},
                      {1.5, -1},
                      {-1.5, -1},
                      {-2, -0.5},
                      {-2, 0.5}})
        << 8.0 - (4 - M_PI) * 0.25 << 1e-5;
    // r 5 is held to 1: the short sides' straight edges vanish.
    QTest::newRow("rounded rectangle r 5 on 4 x 2 uses 1")
        << TubeModel3D::makeRoundedRectWire(4.0, 2.0, 5.0)
        << QVector<QPointF>({{-1, 1}, {1, 1}, {2, 0}, {1, -1}, {-1, -1}, {-2, 0}}) << 4.0 + M_PI
        << 1e-5;
}

void TstTubeModel3DSolids::sectionWires()
{
    QFETCH(TopoDS_Wire, wire);
    QFETCH(QVector<QPointF>, vertices);
    QFETCH(double, area);
    QFETCH(double, tolerance);

    QVERIFY(!wire.IsNull());
    QVERIFY(BRep_Tool::IsClosed(wire));
    // A closed chain: every vertex ends two edges.
    TopTools_IndexedDataMapOfShapeListOfShape edgesOfVertex;
    // The map holds a vertex shared by two edges once, with both edges in its list. Edges that
    // merely touch, each with an end vertex of its own, would give more keys than the table has
    // points and fail the count below.
    TopExp::MapShapesAndAncestors(wire, TopAbs_VERTEX, TopAbs_EDGE, edgesOfVertex);
    QCOMPARE(edgesOfVertex.Extent(), vertices.size());
    // The library's indexed maps count from 1, so the loop runs up to and including Extent().
    for (int i = 1; i <= edgesOfVertex.Extent(); ++i)
        QCOMPARE(edgesOfVertex.FindFromIndex(i).Extent(), 2);
    // The wire may start anywhere and run either way round, so each expected point is searched for
    // among all vertices. As the counts are equal and the points of a row differ, finding every
    // one also rules out extra vertices.
    for (const QPointF &expected : vertices) {
        bool found = false;
        for (int i = 1; i <= edgesOfVertex.Extent() && !found; ++i) {
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(edgesOfVertex.FindKey(i)));
            // X must be 0 because the sections lie in the YZ plane; the solids then run along X
            // from 0 to the length.
            found = std::fabs(p.X()) < 1e-12 && std::fabs(p.Y() - expected.x()) < 1e-9 &&
                    std::fabs(p.Z() - expected.y()) < 1e-9;
        }
        QVERIFY2(found, qPrintable(QStringLiteral("no vertex at (%1, %2)")
                                       .arg(expected.x())
                                       .arg(expected.y())));
    }
    if (area > 0.0) {
        const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire, Standard_False).Face();
        // The namespace is written out because the fetched local variable area hides the function
        // of that name.
        ZEL_COMPARE_NEAR_TOL(tubeshapes::area(face), area, tolerance);
    }
}

// Uses D 4 and t 0.2, which put the wall between the radii 1.8 and 2.
void TstTubeModel3DSolids::roundTube()
{
    setPart(0, 4.0, 0.2, 20.0);
    LogCapture capture;
    model->createTubeShape();
    QVERIFY(!TubeShape.IsNull());
    // pi (2^2 - 1.8^2) 20 = 15.2 pi.
    ZEL_COMPARE_NEAR_TOL(volume(TubeShape), 15.2 * M_PI, 1e-6);
    COMPARE_EXTENT(extent(TubeShape), 0.0, -2.0, -2.0, 20.0, 2.0, 2.0);
    // Radius 1.9 is the middle of the wall, tried at two places round the tube. Radius 1.75 lies
    // just inside the bore, so a wall that is a little too thick is noticed there as well as in
    // the volume.
    QVERIFY(inside(TubeShape, 10.0, 1.9, 0.0));
    QVERIFY(inside(TubeShape, 0.5, 0.0, -1.9));
    QVERIFY(!inside(TubeShape, 10.0, 0.0, 0.0));
    QVERIFY(!inside(TubeShape, 10.0, 1.75, 0.0));
    QVERIFY(capture.contains(QStringLiteral("create_TubeShape:: 0 STEP: false")));
}

void TstTubeModel3DSolids::rectangularTubes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("volume");
    // A point in the hole's corner: in the wall only when the hole's corner is round.
    QTest::addColumn<bool>("holeCornerInWall");

    // 4 x 2 r 1 t 0.5 L 10: the inner 3 x 1 takes r 0.5, both wires lose their short
    // straight edges.
    const double rounded = 10.0 * ((4.0 + M_PI) - (3.0 - (4.0 - M_PI) / 4.0));
    // The section's outside is a 2 x 2 square with two half circles, 4 + pi, and the hole is 3 -
    // (4 - pi) / 4, which makes 4.356 of wall and a volume of about 43.56. The oval row expects
    // the very same solid from the same sizes.
    QTest::newRow("rectangular r 1 t 0.5") << 1 << 0.5 << 1.0 << rounded << true;
    QTest::newRow("oval r 1 t 0.5") << 2 << 0.5 << 1.0 << rounded << true;
    // r = t: the hole is a sharp 3 x 1 rectangle.
    QTest::newRow("rectangular r = t = 0.5")
        << 1 << 0.5 << 0.5 << 10.0 * ((8.0 - (4.0 - M_PI) / 4.0) - 3.0) << false;
}

void TstTubeModel3DSolids::rectangularTubes()
{
    QFETCH(int, kind);
    QFETCH(double, thickness);
    QFETCH(double, radius);
    QFETCH(double, volume);
    QFETCH(bool, holeCornerInWall);
    setPart(kind, 4.0, thickness, 10.0, 4.0, 2.0, radius);
    LogCapture capture;
    MessageCollector messages;
    model->createTubeShape();
    QVERIFY(!capture.contains(QStringLiteral("Error creating geometry")));
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(!TubeShape.IsNull());
    // The result has to be a bare solid here, not a compound that holds one.
    QCOMPARE(TubeShape.ShapeType(), TopAbs_SOLID);
    // As in sectionWires(), the column's local variable hides the function, so the call is
    // qualified.
    ZEL_COMPARE_NEAR_TOL(tubeshapes::volume(TubeShape), volume, 1e-5);
    COMPARE_EXTENT(extent(TubeShape), 0.0, -2.0, -1.0, 10.0, 2.0, 1.0);
    QVERIFY(inside(TubeShape, 5.0, 0.0, 0.75));
    QVERIFY(inside(TubeShape, 5.0, -1.75, 0.0));
    QVERIFY(!inside(TubeShape, 5.0, 0.0, 0.0));
    // The hole's corner is at (1.5, 0.5). With an inner radius of 0.5 the arc's centre is (1, 0),
    // and the point (1.49, 0.49) is 0.69 away from it, beyond the arc and so in the wall. With a
    // sharp corner the same point is in the hole.
    QCOMPARE(inside(TubeShape, 5.0, 1.49, 0.49), holeCornerInWall);
}

// Both text columns are matched as parts of a longer text. The space after a number in "told"
// keeps "wall thickness 1 " from also matching 1.5 or 10.
void TstTubeModel3DSolids::refusedSizes_data()
{
    addPartColumns();
    QTest::addColumn<QString>("logLine");
    // What the operator's message says of the size.
    QTest::addColumn<QString>("told");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QString rectThickness = QStringLiteral("Rect_Tube::Invalid thickness (0 < TH < min(W,H)/2)");
    const QString rectRange = QStringLiteral("Rect_Tube::Corner radius must be in [0, min(w,h)/2]");
    const QString round = QStringLiteral("Round_Tube::Invalid thickness (0 < TH < D/2)");
    // The limit is min(4, 2) / 2 = 1 and is itself refused, since a wall of 1 would leave no hole.
    QTest::newRow("rectangular 4 x 2 t 1")
        << 1 << 0.0 << 1.0 << 10.0 << 4.0 << 2.0 << 1.0 << rectThickness
        << QStringLiteral("wall thickness 1 ");
    QTest::newRow("rectangular t 0")
        << 1 << 0.0 << 0.0 << 10.0 << 4.0 << 2.0 << 1.0 << rectThickness
        << QStringLiteral("wall thickness 0 ");
    // The log uses the same Rect_Tube line for both kinds, while the operator's message names the
    // oval tube.
    QTest::newRow("oval t -0.2") << 2 << 0.0 << -0.2 << 10.0 << 4.0 << 2.0 << 1.0
                                 << rectThickness << QStringLiteral("Oval tube: the wall thickness -0.2 ");
    // A radius below the wall is refused, but one equal to it is valid and gives a sharp hole, as
    // the r = t row of rectangularTubes() shows.
    QTest::newRow("rectangular r 0.1 t 0.2")
        << 1 << 0.0 << 0.2 << 10.0 << 4.0 << 2.0 << 0.1
        << QStringLiteral("Rect_Tube::Corner radius must be more than thickness")
        << QStringLiteral("corner radius 0.1 must be at least the wall thickness 0.2");
    // On 4 x 2 the largest radius is 1. makeRoundedRectWire() would hold 1.5 down to 1, so the
    // build has to refuse it before making the wire, or the operator would get another radius than
    // the one entered.
    QTest::newRow("rectangular r 1.5") << 1 << 0.0 << 0.2 << 10.0 << 4.0 << 2.0 << 1.5
                                       << rectRange << QStringLiteral("corner radius 1.5 ");
    QTest::newRow("rectangular r -0.5") << 1 << 0.0 << 0.2 << 10.0 << 4.0 << 2.0 << -0.5
                                        << rectRange << QStringLiteral("corner radius -0.5 ");
    QTest::newRow("round t 2 on D 4") << 0 << 4.0 << 2.0 << 20.0 << 0.0 << 0.0 << 0.0 << round
                                      << QStringLiteral("wall thickness 2 ");
    QTest::newRow("round t 3 on D 4") << 0 << 4.0 << 3.0 << 20.0 << 0.0 << 0.0 << 0.0 << round
                                      << QStringLiteral("wall thickness 3 ");
    QTest::newRow("round t 0") << 0 << 4.0 << 0.0 << 20.0 << 0.0 << 0.0 << 0.0 << round
                               << QStringLiteral("wall thickness 0 ");
    // The log line is the one used for the thickness, so only the "told" column shows that the
    // length was the cause. Unlike this, the rectangular tube of length 0.0009 in
    // tooSmallSizesBuildNothing() gives no message.
    QTest::newRow("round L 0.0005") << 0 << 4.0 << 0.2 << 0.0005 << 0.0 << 0.0 << 0.0 << round
                                    << QStringLiteral("length 0.0005 ");
    QTest::newRow("T 4 x 3 t 1.5")
        << 5 << 0.0 << 1.5 << 10.0 << 4.0 << 3.0 << 0.0
        << QStringLiteral("T-Beam::Invalid thickness (0 < TH < min(W,H)/2)")
        << QStringLiteral("thickness 1.5 ");
    // The modelling library crashes on a round tube 1e15 long.
    QTest::newRow("round L 1e15") << 0 << 4.0 << 0.2 << 1e15 << 0.0 << 0.0 << 0.0
                                  << QStringLiteral("Round_Tube::Size out of range (|size| <= 1e+06)")
                                  << QStringLiteral("Round tube: the size 1e+15 is not a number");
    QTest::newRow("round D 1e300") << 0 << 1e300 << 0.2 << 20.0 << 0.0 << 0.0 << 0.0
                                   << QStringLiteral("Round_Tube::Size out of range")
                                   << QStringLiteral("the size 1e+300 is not");
    // Comparisons with NaN are false, so a test such as "length < minimum" lets it through. The
    // range check is what has to stop it before it reaches the modelling library.
    QTest::newRow("round length NaN") << 0 << 4.0 << 0.2 << nan << 0.0 << 0.0 << 0.0
                                      << QStringLiteral("Round_Tube::Size out of range")
                                      << QStringLiteral("Round tube: the size nan is not");
    QTest::newRow("rectangular width infinite")
        << 1 << 0.0 << 0.2 << 10.0 << inf << 2.0 << 0.5
        << QStringLiteral("Rect_Tube::Size out of range")
        << QStringLiteral("Rectangular tube: the size inf is not");
    // This radius breaks two rules, and the expected log line shows which one is checked first:
    // the size range, ahead of the corner radius limits.
    QTest::newRow("rectangular radius -1e7")
        << 1 << 0.0 << 0.2 << 10.0 << 4.0 << 2.0 << -1e7
        << QStringLiteral("Rect_Tube::Size out of range") << QStringLiteral("the size -1e+07 is not");
    QTest::newRow("T thickness NaN") << 5 << 0.0 << nan << 10.0 << 4.0 << 3.0 << 0.0
                                     << QStringLiteral("T-Beam::Size out of range")
                                     << QStringLiteral("T beam: the size nan is not");
    QTest::newRow("T length 1e300") << 5 << 0.0 << 0.5 << 1e300 << 4.0 << 3.0 << 0.0
                                    << QStringLiteral("T-Beam::Size out of range")
                                    << QStringLiteral("the size 1e+300 is not");
}

void TstTubeModel3DSolids::refusedSizes()
{
    QFETCH(QString, logLine);
    QFETCH(QString, told);
    LogCapture capture;
    MessageCollector messages;
    rebuildRow();
    QVERIFY(TubeShape.IsNull());
    QVERIFY2(capture.contains(logLine), qPrintable(capture.lines().join('\n')));
    // That line marks a failure inside the modelling library. Its absence shows that the size was
    // refused before anything was modelled.
    QVERIFY(!capture.contains(QStringLiteral("Error creating geometry")));
    const QList<MessageCollector::Message> posted = messages.messages();
    // Exactly one message: a refusal reported by two checks, or told again on the way out, would
    // fail here.
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.first().level, 1);
    QVERIFY2(posted.first().text.contains(told), qPrintable(posted.first().text));
    QVERIFY(posted.first().text.endsWith(QStringLiteral("; there is no tube.")));
    // The job the tick refuses names the same refusal.
    QVERIFY2(model->noTubeReason().contains(told), qPrintable(model->noTubeReason()));
}

void TstTubeModel3DSolids::tooSmallSizesBuildNothing_data()
{
    addPartColumns();

    // 0.0009 is just under the 0.001 that extremeSizesNeverCrash() expects to be taken as a real
    // size. The wall of 0.2 is also far too thick for this diameter, yet no message is expected,
    // so the check for small sizes must come before the thickness check.
    QTest::newRow("round D 0.0009") << 0 << 0.0009 << 0.2 << 20.0 << 0.0 << 0.0 << 0.5;
    QTest::newRow("round D -4") << 0 << -4.0 << 0.2 << 20.0 << 0.0 << 0.0 << 0.5;
    QTest::newRow("rectangular w 0") << 1 << 0.0 << 0.2 << 10.0 << 0.0 << 2.0 << 0.5;
    QTest::newRow("oval h -2") << 2 << 0.0 << 0.2 << 10.0 << 4.0 << -2.0 << 0.5;
    QTest::newRow("rectangular L 0.0009") << 1 << 0.0 << 0.2 << 0.0009 << 4.0 << 2.0 << 0.5;
    QTest::newRow("T L 0") << 5 << 0.0 << 0.2 << 0.0 << 4.0 << 3.0 << 0.5;
    QTest::newRow("H L 0") << 6 << 0.0 << 0.2 << 0.0 << 4.0 << 3.0 << 0.5;
    QTest::newRow("angle L -1") << 4 << 0.0 << 0.2 << -1.0 << 4.0 << 3.0 << 0.5;
    QTest::newRow("channel L 0.0009") << 3 << 0.0 << 0.2 << 0.0009 << 6.0 << 2.0 << 0.5;
}

void TstTubeModel3DSolids::tooSmallSizesBuildNothing()
{
    // Choosing the valid row 0 leaves the length as the only cause for the H, angle and channel
    // rows; a beam with no row chosen would build nothing just as quietly.
    cad3d_settings.h_shape_size_idx = 0;
    cad3d_settings.a_shape_size_idx = 0;
    cad3d_settings.c_shape_size_idx = 0;
    LogCapture capture;
    MessageCollector messages;
    rebuildRow();
    QVERIFY(TubeShape.IsNull());
    // Only the build's own line: a size on its way to its value is not told, but the job
    // the tick refuses says why.
    QCOMPARE(capture.count(QStringLiteral("::")), 1);
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(model->noTubeReason().startsWith(QStringLiteral("the tube's sizes give no solid")));
}

// One model builds all four kinds in turn, so each step also checks that a build replaces the
// solid of the one before. The H, angle and channel take their section from row 0 of their tables,
// the T from the part itself.
void TstTubeModel3DSolids::beams()
{
    cad3d_settings.h_shape_size_idx = 0;
    cad3d_settings.a_shape_size_idx = 0;
    cad3d_settings.c_shape_size_idx = 0;
    MessageCollector messages;

    // H: flanges at y = +-5 across z +-4, the web between them.
    setPart(6, 0.0, 0.0, 12.0, 0.0, 0.0);
    model->createTubeShape();
    COMPARE_EXTENT(extent(TubeShape), 0.0, -5.0, -4.0, 12.0, 5.0, 4.0);
    // The area of the first H wire, about 11.90, times the length of 12 gives about 142.8.
    ZEL_COMPARE_NEAR_TOL(volume(TubeShape),
                         12.0 * (11.6 + 4 * (1 - M_PI / 4) * 0.36 - 4 * (1 - M_PI / 4) * 0.01),
                         0.01);
    QVERIFY(inside(TubeShape, 6.0, 0.0, 0.0));
    QVERIFY(inside(TubeShape, 6.0, 4.9, 3.9));
    QVERIFY(!inside(TubeShape, 6.0, 0.0, 2.0));
    // The fillet's arc has its centre at (3.9, 0.8). The point (4, 0.3) is about 0.51 from it,
    // less than the radius 0.6, and so in the open. A fillet curving the other way would cover
    // this point.
    QVERIFY(!inside(TubeShape, 6.0, 4.0, 0.3));

    // Angle: the heel at (-2, 1.5), one leg along Y on top, the other along Z on the left.
    setPart(4, 0.0, 0.0, 8.0, 0.0, 0.0);
    model->createTubeShape();
    COMPARE_EXTENT(extent(TubeShape), 0.0, -2.0, -1.5, 8.0, 2.0, 1.5);
    QVERIFY(inside(TubeShape, 4.0, -1.9, 1.4));
    QVERIFY(inside(TubeShape, 4.0, 1.5, 1.25));
    QVERIFY(inside(TubeShape, 4.0, -1.75, -1.0));
    // The point lies in the open corner between the legs, clear of the fillet that ends at (-1, 1)
    // and (-1.5, 0.5).
    QVERIFY(!inside(TubeShape, 4.0, 0.0, 0.0));

    // Channel D 6 B 2 on a part 6 wide and 2 high: centred, the web on top at Z 1, open
    // towards -Z, the flanges at Y +-3 reaching down to Z -1.
    setPart(3, 0.0, 0.0, 10.0, 6.0, 2.0);
    model->createTubeShape();
    COMPARE_EXTENT(extent(TubeShape), 0.0, -3.0, -1.0, 10.0, 3.0, 1.0);
    // The web is 0.3 thick and reaches from Z 0.7 to 1, so 0.85 is in it and 0.65 just below it.
    QVERIFY(inside(TubeShape, 5.0, 0.0, 0.85));
    QVERIFY(!inside(TubeShape, 5.0, 0.0, 0.65));
    QVERIFY(!inside(TubeShape, 5.0, 0.0, -0.9));
    QVERIFY(inside(TubeShape, 5.0, 2.9, -0.9));
    QVERIFY(inside(TubeShape, 5.0, -2.9, -0.9));

    // T 4 x 3 t 0.5: the flange on top across the width, the stem centred.
    setPart(5, 0.0, 0.5, 10.0, 4.0, 3.0);
    model->createTubeShape();
    COMPARE_EXTENT(extent(TubeShape), 0.0, -2.0, -1.5, 10.0, 2.0, 1.5);
    // The T has no arcs, so its volume of 32.5 can be held to a much tighter tolerance than the H.
    ZEL_COMPARE_NEAR_TOL(volume(TubeShape), 10.0 * 3.25, 1e-9);
    QVERIFY(inside(TubeShape, 5.0, 1.9, 1.4));
    QVERIFY(inside(TubeShape, 5.0, 0.0, -1.4));
    QVERIFY(!inside(TubeShape, 5.0, 1.0, 0.0));

    QVERIFY(messages.texts().isEmpty());
}

void TstTubeModel3DSolids::beamWithoutRow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    // The log line of a row past the table's end; empty where no row is chosen (silent).
    QTest::addColumn<QString>("logLine");

    // Any negative index means that no row is chosen; the channel uses -5 to show that -1 is not a
    // special value.
    QTest::newRow("H, no row") << 6 << -1 << QString();
    QTest::newRow("angle, no row") << 4 << -1 << QString();
    QTest::newRow("channel, no row") << 3 << -5 << QString();
    // The table has one row, so 1 is the first index past its end and catches a check that is off
    // by one.
    QTest::newRow("H, row past the end")
        << 6 << 1 << QStringLiteral("H-Beam::Size row 1 past the table's 1 rows");
    QTest::newRow("angle, row past the end")
        << 4 << 7 << QStringLiteral("A-Beam::Size row 7 past the table's 1 rows");
    QTest::newRow("channel, row past the end")
        << 3 << 1 << QStringLiteral("C-Beam::Size row 1 past the table's 1 rows");
}

void TstTubeModel3DSolids::beamWithoutRow()
{
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QString, logLine);
    setPart(kind, 0.0, 0.5, 10.0, 6.0, 2.0);
    // All three indices are set alike, and the kind of the part decides which of them the build
    // reads.
    cad3d_settings.h_shape_size_idx = row;
    cad3d_settings.a_shape_size_idx = row;
    cad3d_settings.c_shape_size_idx = row;
    // An earlier build's solid does not stay.
    TubeShape = previousSolid();
    LogCapture capture;
    MessageCollector messages;
    model->createTubeShape();
    QVERIFY(TubeShape.IsNull());
    QVERIFY(!model->noTubeReason().isEmpty());
    if (logLine.isEmpty()) {
        // The build's own opening line contains "::", and so does each refusal line checked in
        // these tests. A count of 1 therefore means that no refusal was logged.
        QCOMPARE(capture.count(QStringLiteral("::")), 1);
        QVERIFY(messages.texts().isEmpty());
    } else {
        QVERIFY2(capture.contains(logLine), qPrintable(capture.lines().join('\n')));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().level, 1);
        // The operator is told the index that was chosen, not just that the size is missing.
        QVERIFY(messages.texts().first().contains(QStringLiteral("row %1").arg(row)));
    }
}

void TstTubeModel3DSolids::unknownKindBuildsNoTube()
{
    // The sizes are those of a valid round tube, so the kind alone stops the build.
    setPart(9, 4.0, 0.2, 20.0);
    TubeShape = previousSolid();
    LogCapture capture;
    MessageCollector messages;
    model->createTubeShape();
    QVERIFY(capture.contains(QStringLiteral("create_TubeShape::UNKNOWN_TYPE_TUBE:: 9")));
    QVERIFY(TubeShape.IsNull());
    QVERIFY(!model->noTubeReason().isEmpty());
    // An unknown kind is logged and kept as the reason, but not sent to the operator.
    QVERIFY(messages.texts().isEmpty());

    // A known kind again builds its tube, and the reason goes.
    setPart(0, 4.0, 0.2, 20.0);
    model->createTubeShape();
    QVERIFY(TopExp_Explorer(TubeShape, TopAbs_SOLID).More());
    // A reason left over from the failed build would contradict the tube that now exists, so a
    // successful build has to clear it.
    QVERIFY(model->noTubeReason().isEmpty());
}

void TstTubeModel3DSolids::modellingFailureLeavesNoTube_data()
{
    QTest::addColumn<int>("kind");

    // A size row of zeros collapses every edge: the modelling library has no wire to give
    // and throws its own failure.
    QTest::newRow("H of zeros") << 6;
    QTest::newRow("angle of zeros") << 4;
    QTest::newRow("channel of zeros") << 3;
}

void TstTubeModel3DSolids::modellingFailureLeavesNoTube()
{
    QFETCH(int, kind);
    // Replaces the rows that init() set. Each table still has one row, so index 0 passes the row
    // check, and with a length of 10 the failure can only arise while the section is being
    // modelled.
    g_aisc_w_shapes = {hRow(0.0, 0.0, 0.0, 0.0, 0.0)};
    g_aisc_angles = {angleRow(0.0, 0.0, 0.0, 0.0)};
    g_aisc_channels = {channelRow(0.0, 0.0, 0.0, 0.0, 0.0)};
    cad3d_settings.h_shape_size_idx = 0;
    cad3d_settings.a_shape_size_idx = 0;
    cad3d_settings.c_shape_size_idx = 0;
    setPart(kind, 0.0, 0.0, 10.0, 6.0, 2.0);
    TubeShape = previousSolid();
    LogCapture capture;
    MessageCollector messages;
    model->createTubeShape();
    QVERIFY(TubeShape.IsNull());
    QVERIFY2(capture.contains(QStringLiteral("Error creating geometry: StdFail_NotDone")),
             qPrintable(capture.lines().join('\n')));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    // Only the start and the end of the text are fixed; whatever detail the library adds after the
    // exception's name is left open.
    QVERIFY(messages.texts().first().startsWith(
        QStringLiteral("The tube solid could not be built (StdFail_NotDone")));
    QVERIFY(messages.texts().first().endsWith(QStringLiteral("; there is no tube.")));
    QVERIFY(model->noTubeReason().startsWith(
        QStringLiteral("The tube solid could not be built (StdFail_NotDone")));
}

void TstTubeModel3DSolids::extremeSizesNeverCrash_data()
{
    addPartColumns();

    // The corner radius at the wall: never refused for its own sake.
    QTest::newRow("round at the largest size") << 0 << 1e6 << 1e5 << 1e6 << 0.0 << 0.0 << 0.0;
    // 1e6 is the limit of the size range and is still accepted, so these sizes do reach the
    // modelling library.
    QTest::newRow("round at the largest length") << 0 << 4.0 << 0.2 << 1e6 << 0.0 << 0.0 << 0.0;
    // A wall of 1e-12 is above 0 and passes the thickness check, but it is far below the library's
    // usual tolerance of 1e-7, where two surfaces count as the same.
    QTest::newRow("round wall 1e-12") << 0 << 4.0 << 1e-12 << 20.0 << 0.0 << 0.0 << 0.0;
    // A double can still tell 2 - 1e-12 from 2, so this wall is below the limit of D/2 and leaves
    // a bore too narrow for the library to resolve.
    QTest::newRow("round wall just below D/2")
        << 0 << 4.0 << 2.0 - 1e-12 << 20.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("round D 0.001 L 0.001") << 0 << 0.001 << 0.0004 << 0.001 << 0.0 << 0.0 << 0.0;
    QTest::newRow("rectangular at the largest size")
        << 1 << 0.0 << 0.2 << 1e6 << 1e6 << 1e6 << 0.2;
    QTest::newRow("rectangular wall 1e-12") << 1 << 0.0 << 1e-12 << 10.0 << 4.0 << 2.0 << 1e-12;
    QTest::newRow("rectangular wall just below h/2")
        << 1 << 0.0 << 1.0 - 1e-12 << 10.0 << 4.0 << 2.0 << 1.0 - 1e-12;
    QTest::newRow("T wall 1e-12") << 5 << 0.0 << 1e-12 << 10.0 << 4.0 << 3.0 << 0.0;
    // Half the width is 0.0015, so the wall of 0.001 is valid while the section is a billion times
    // longer than it is thick.
    QTest::newRow("T thin and long") << 5 << 0.0 << 0.001 << 1e6 << 0.003 << 1e6 << 0.0;
}

// The outcome of such sizes is up to the modelling library, so either result is accepted. What is
// checked is that the three signs agree: a null shape goes with one message and a reason, a solid
// with no reason.
void TstTubeModel3DSolids::extremeSizesNeverCrash()
{
    MessageCollector messages;
    rebuildRow();
    // Either a whole solid or no tube with the operator told.
    if (TubeShape.IsNull()) {
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY(!model->noTubeReason().isEmpty());
    } else {
        // Searches the shape for a solid at any depth, so a compound that holds one passes as
        // well.
        QVERIFY(TopExp_Explorer(TubeShape, TopAbs_SOLID).More());
        QVERIFY(model->noTubeReason().isEmpty());
    }
}

// STEP mode with no model read: no tube, not the solid of an earlier build.
void TstTubeModel3DSolids::stepModeWithoutModelIsNoTube()
{
    // The part is a valid round tube, so a build that ignored STEP mode would produce a solid and
    // fail the null check.
    setPart(0, 4.0, 0.2, 20.0);
    CutoutsData.append(cutout_configuration_t{});
    model->setSTEP(true);
    TubeShape = previousSolid();
    LogCapture capture;
    model->createTubeShape();
    QVERIFY(TubeShape.IsNull());
    QCOMPARE(model->noTubeReason(), QStringLiteral("no STEP model is read"));
    QVERIFY(capture.contains(QStringLiteral("create_TubeShape:: 0 STEP: true")));
    QVERIFY(capture.contains(QStringLiteral("alignStepShape::")));
    // Leaving STEP mode on the same model has to bring the profile tube back, with the 15.2 pi
    // volume of roundTube(): the failed build must leave nothing behind that blocks the next one.
    model->setSTEP(false);
    CutoutsData.clear();
    model->createTubeShape();
    ZEL_COMPARE_NEAR_TOL(volume(TubeShape), 15.2 * M_PI, 1e-6);
}

void TstTubeModel3DSolids::transformsLeaveArgument()
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1.0, 2.0, 3.0), 4.0, 5.0, 6.0).Shape();
    // A shape is a light handle, and copies of it share the same geometry. Being const does not
    // protect that geometry from a transform done in place, so the box is measured again after
    // each call.
    const Extent before = extent(box);
    COMPARE_EXTENT(before, 1.0, 2.0, 3.0, 5.0, 7.0, 9.0);

    // A quarter turn about Z: (x, y) becomes (-y, x).
    const TopoDS_Shape turned =
        TubeModel3D::rotateShape(box, gp_Ax1(gp::Origin(), gp::DZ()), M_PI / 2.0);
    // The box's y range 2 to 7 becomes x -7 to -2, and its x range 1 to 5 becomes y 1 to 5; z
    // stays as it was.
    COMPARE_EXTENT(extent(turned), -7.0, 1.0, 3.0, -2.0, 5.0, 9.0);
    QVERIFY(sameExtent(extent(box), before));

    const TopoDS_Shape moved = TubeModel3D::translateShape(box, gp_Vec(-1.0, 0.5, 10.0));
    COMPARE_EXTENT(extent(moved), 0.0, 2.5, 13.0, 4.0, 7.5, 19.0);
    QVERIFY(sameExtent(extent(box), before));

    // The scaling is about the origin and not the box's own centre, so the near corner moves from
    // (1, 2, 3) to (2, 4, 6). The volume grows by 2^3, from 120 to 960.
    const TopoDS_Shape scaled = TubeModel3D::scale0Shape(box, 2.0);
    COMPARE_EXTENT(extent(scaled), 2.0, 4.0, 6.0, 10.0, 14.0, 18.0);
    ZEL_COMPARE_NEAR_TOL(volume(scaled), 8.0 * 120.0, 1e-9);
    QVERIFY(sameExtent(extent(box), before));
    ZEL_COMPARE_NEAR_TOL(volume(box), 120.0, 1e-9);

    // A null shape comes back as a null shape without an exception, so a caller can pass on the
    // result of a build that gave nothing.
    QVERIFY(TubeModel3D::rotateShape(TopoDS_Shape(), gp_Ax1(gp::Origin(), gp::DX()), 1.0)
                .IsNull());
    QVERIFY(TubeModel3D::translateShape(TopoDS_Shape(), gp_Vec(1.0, 0.0, 0.0)).IsNull());
    QVERIFY(TubeModel3D::scale0Shape(TopoDS_Shape(), 2.0).IsNull());
    // A factor of 0 is different: it throws, so a caller that takes the factor from outside has to
    // check it or catch the exception.
    QVERIFY_EXCEPTION_THROWN(TubeModel3D::scale0Shape(box, 0.0), Standard_ConstructionError);
}

// The class has its Q_OBJECT in a .cpp file, so the generated moc code is included below, where
// the class is already defined.
ZEL_TEST(TstTubeModel3DSolids)
#include "tst_tubemodel3d_solids.moc"

#undef COMPARE_EXTENT
