// The tube model object's end cuts and cutouts: the gate that leaves an end straight, the flat
// cuts of round and rectangular tubes, the saddle with its raised connection diameter, the
// holes and rectangles with their heights, arrays and turns, the drawn lines, the custom
// cutouts and their centred copies, the tools shown through the display sink, and a failing
// cut that keeps the solid from before it.

#include <cam/kimportpart.h>
#include <core/tubesettings.h>
#include <nc/kimport2d.h>
#include "shapemeasure.h"

#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/cad3d_properties_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/tubedisplaysink.h>
#include <tube/solid/tubemodel3d.h>

#include <BRepBndLib.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace tubecuts {

struct Shown {
    TopoDS_Shape shape;
    TubeDisplayStyle style;
};

// Keeps what the tube model shows.
class ShownShapes : public TubeDisplaySink
{
public:
    void displayShape(const TopoDS_Shape &shape, const TubeDisplayStyle &style) override
    {
        shown.append({shape, style});
    }
    QVector<Shown> shown;
};

#define VERIFY_POINT(solid, x, y, z, in)                                                          \
    QVERIFY2(tubeshapes::inside(solid, x, y, z) == (in),                                            \
             qPrintable(QStringLiteral("(%1, %2, %3) should be %4")                                \
                            .arg(x)                                                                \
                            .arg(y)                                                                \
                            .arg(z)                                                                \
                            .arg((in) ? "in" : "out")))

KImport2D *drawnLine(double x1, double y1, double x2, double y2)
{
    auto *segment = new KImport2D;
    segment->initLine(x1, y1, x2, y2);
    return segment;
}

// The tube part holds its drawn outlines shared; the helpers below hand out plain parts.
using Drawn = QSharedPointer<KImportPart>;

// A drawn part of lines through `points`, closed back to the first when asked.

KImportPart *drawnPolygon(std::initializer_list<QPointF> points, bool closed)
{
    auto *part = new KImportPart(0, QStringLiteral("0"));
    const QVector<QPointF> p(points);
    for (int i = 1; i < p.size(); ++i)
        part->appendCmd(drawnLine(p[i - 1].x(), p[i - 1].y(), p[i].x(), p[i].y()));
    if (closed)
        part->appendCmd(drawnLine(p.last().x(), p.last().y(), p.first().x(), p.first().y()));
    return part;
}

// A drawn circle of two counter-clockwise half arcs about (cx, cy).
KImportPart *drawnCircle(double cx, double cy, double r)
{
    auto *part = new KImportPart(0, QStringLiteral("0"));
    const X3Point centre(cx, cy, 0.0);
    const X3Point east(cx + r, cy, 0.0);
    const X3Point west(cx - r, cy, 0.0);
    part->appendCmd(new KImport2D(KImport2D::ArcCounterClockwise, &east, &west, &centre));
    part->appendCmd(new KImport2D(KImport2D::ArcCounterClockwise, &west, &east, &centre));
    return part;
}

} // namespace tubecuts

using namespace tubecuts;
using namespace tubeshapes;

class TstTubeModel3DCuts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void straightEnds_data();
    void straightEnds();
    void roundFlatCut_data();
    void roundFlatCut();
    void rectangularFlatCut_data();
    void rectangularFlatCut();
    void saddle();
    void saddleToolShown_data();
    void saddleToolShown();
    void unhandledKinds_data();
    void unhandledKinds();
    void roundHoles_data();
    void roundHoles();
    void holeHeight_data();
    void holeHeight();
    void arrays_data();
    void arrays();
    void rectangles();
    void lines_data();
    void lines();
    void lineOnOtherKinds();
    void customCutouts();
    void fillCentresAllParts();
    void bulgeTangent();
    void failedCutKeepsSolid_data();
    void failedCutKeepsSolid();
    void emptySolidStaysEmpty();
    void degenerateToolsAreSkipped();
    void wildSizesAreSkipped();

private:
    KPart3d &part() { return *model->getTubePart(); }
    void roundTube(double diameter, double thickness, double length);
    void rectangularTube(double width, double height, double length);
    cutout_configuration_t &hole(double x, double diameter);

    ShownShapes sink;
    TubeModel3D *model = nullptr;
};

void TstTubeModel3DCuts::init()
{
    TubeShape = TopoDS_Shape();
    cad3d_settings = cad3d_settings_t{};
    CutoutsData.clear();
    sink.shown.clear();
    model = new TubeModel3D(&sink);
}

void TstTubeModel3DCuts::cleanup()
{
    delete model;
    model = nullptr;
    for (const cutout_configuration_t &cfg : qAsConst(CutoutsData))
        qDeleteAll(cfg.customParts);
    CutoutsData.clear();
    TubeShape = TopoDS_Shape();
    cad3d_settings = cad3d_settings_t{};
}

void TstTubeModel3DCuts::roundTube(double diameter, double thickness, double length)
{
    part().tubeType = 0;
    part().diameter = diameter;
    part().thickness = thickness;
    part().length = length;
}

void TstTubeModel3DCuts::rectangularTube(double width, double height, double length)
{
    part().tubeType = 1;
    part().width = width;
    part().height = height;
    part().thickness = 0.2;
    part().cornerRadius = 0.2;
    part().length = length;
}

cutout_configuration_t &TstTubeModel3DCuts::hole(double x, double diameter)
{
    cutout_configuration_t cfg;
    cfg.type = 0;
    cfg.positionX = x;
    cfg.diameter = diameter;
    CutoutsData.append(cfg);
    return CutoutsData.last();
}

void TstTubeModel3DCuts::straightEnds_data()
{
    QTest::addColumn<int>("cutType");
    QTest::addColumn<double>("angle");

    QTest::newRow("flat at 90") << 0 << 90.0;
    QTest::newRow("flat at 0.5") << 0 << 0.5;
    QTest::newRow("flat at 179.5") << 0 << 179.5;
    QTest::newRow("saddle at 0.5") << 1 << 0.5;
    QTest::newRow("V at 179.5") << 2 << 179.5;
    QTest::newRow("saddle at NaN") << 1 << std::numeric_limits<double>::quiet_NaN();
}

void TstTubeModel3DCuts::straightEnds()
{
    QFETCH(int, cutType);
    QFETCH(double, angle);
    roundTube(4.0, 0.2, 20.0);
    part().leftCutType = part().rightCutType = cutType;
    part().leftConnectionAngle = part().rightConnectionAngle = angle;
    model->showCutouts = true;
    model->createTubeShape();
    QCOMPARE(model->booleanCuts, 0);
    QVERIFY(sink.shown.isEmpty());
    ZEL_COMPARE_NEAR_TOL(volume(TubeShape), 15.2 * M_PI, 1e-6);
    // The saddle's diameter is only raised when a saddle is cut.
    QCOMPARE(part().leftConnectionDiameter, 0.0);
}

void TstTubeModel3DCuts::roundFlatCut_data()
{
    QTest::addColumn<double>("beta");
    // The unit vector across the tube along which the end keeps its full length.
    QTest::addColumn<double>("uy");
    QTest::addColumn<double>("uz");

    QTest::newRow("beta 0: long at +Y") << 0.0 << 1.0 << 0.0;
    QTest::newRow("beta 90: long at +Z") << 90.0 << 0.0 << 1.0;
}

void TstTubeModel3DCuts::roundFlatCut()
{
    QFETCH(double, beta);
    QFETCH(double, uy);
    QFETCH(double, uz);
    // D 2, alpha 45: offs = 2, the cut plane runs from the end at +R u to 2 in at -R u.
    roundTube(2.0, 0.2, 20.0);
    part().leftConnectionAngle = part().rightConnectionAngle = 45.0;
    part().leftRotationAngle = part().rightRotationAngle = beta;
    model->showCutouts = true;
    model->createTubeShape();
    QCOMPARE(model->booleanCuts, 2);
    // Flat tools are never shown.
    QVERIFY(sink.shown.isEmpty());
    const Extent e = extent(TubeShape);
    ZEL_COMPARE_NEAR_TOL(e.xmin, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.xmax, 20.0, 1e-6);
    // In the wall (radius 0.9) on the long side and on the short side: the plane lies at
    // 1 - s from the left end and 1 + s from the right, s the point's place along u.
    VERIFY_POINT(TubeShape, 0.15, 0.9 * uy, 0.9 * uz, true);
    VERIFY_POINT(TubeShape, 0.05, 0.9 * uy, 0.9 * uz, false);
    VERIFY_POINT(TubeShape, 1.85, -0.9 * uy, -0.9 * uz, false);
    VERIFY_POINT(TubeShape, 1.95, -0.9 * uy, -0.9 * uz, true);
    VERIFY_POINT(TubeShape, 19.85, 0.9 * uy, 0.9 * uz, true);
    VERIFY_POINT(TubeShape, 19.95, 0.9 * uy, 0.9 * uz, false);
    VERIFY_POINT(TubeShape, 18.15, -0.9 * uy, -0.9 * uz, false);
    VERIFY_POINT(TubeShape, 18.05, -0.9 * uy, -0.9 * uz, true);
    // Halfway across the plane is 1 in.
    VERIFY_POINT(TubeShape, 0.95, 0.9 * uz, 0.9 * uy, false);
    VERIFY_POINT(TubeShape, 1.05, 0.9 * uz, 0.9 * uy, true);
}

void TstTubeModel3DCuts::rectangularFlatCut_data()
{
    QTest::addColumn<double>("beta");
    // (x from the end, y, z) kept at the left end, the same points cut off; the right end's
    // points are these mirrored through the tube's middle in X and Y.
    QTest::addColumn<QVector<double>>("kept");
    QTest::addColumn<QVector<double>>("cut");

    // beta 0: the bottom edge stays at the end, the top edge is cut back by H = 2; inside
    // the walls (0.1 in from the outer faces) the plane lies 0.1 and 1.9 in.
    QTest::newRow("beta 0") << 0.0 << QVector<double>{0.15, 0.0, -0.9, 1.95, 0.0, 0.9}
                            << QVector<double>{1.85, 0.0, 0.9, 0.05, 0.0, -0.9};
    // beta 90: the left end is long at +Y, cut back by 3.9 at y = -1.9; the right end
    // mirrored, long at -Y.
    QTest::newRow("beta 90") << 90.0 << QVector<double>{0.15, 1.9, 0.0, 4.0, -1.9, 0.0}
                             << QVector<double>{3.8, -1.9, 0.0, 0.05, 1.9, 0.0};
}

void TstTubeModel3DCuts::rectangularFlatCut()
{
    QFETCH(double, beta);
    QFETCH(QVector<double>, kept);
    QFETCH(QVector<double>, cut);
    rectangularTube(4.0, 2.0, 20.0);
    part().leftConnectionAngle = part().rightConnectionAngle = 45.0;
    part().leftRotationAngle = part().rightRotationAngle = beta;
    model->createTubeShape();
    QCOMPARE(model->booleanCuts, 2);
    for (int i = 0; i < kept.size(); i += 3) {
        VERIFY_POINT(TubeShape, kept[i], kept[i + 1], kept[i + 2], true);
        VERIFY_POINT(TubeShape, 20.0 - kept[i], -kept[i + 1], kept[i + 2], true);
    }
    for (int i = 0; i < cut.size(); i += 3) {
        VERIFY_POINT(TubeShape, cut[i], cut[i + 1], cut[i + 2], false);
        VERIFY_POINT(TubeShape, 20.0 - cut[i], -cut[i + 1], cut[i + 2], false);
    }
    const Extent e = extent(TubeShape);
    ZEL_COMPARE_NEAR_TOL(e.xmin, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.xmax, 20.0, 1e-6);
}

void TstTubeModel3DCuts::saddle()
{
    // C 1 on D 2 is raised to 2.001; alpha 90, beta 0: a vertical cylinder of radius 1.0005
    // about each end point. Cut type 2 cuts the same way.
    roundTube(2.0, 0.2, 20.0);
    part().leftCutType = 1;
    part().rightCutType = 2;
    part().leftConnectionDiameter = part().rightConnectionDiameter = 1.0;
    model->createTubeShape();
    QCOMPARE(part().leftConnectionDiameter, 2.001);
    QCOMPARE(part().rightConnectionDiameter, 2.001);
    QCOMPARE(model->booleanCuts, 2);
    // At the axis (the top wall above it) the end moves in by 1.0005.
    VERIFY_POINT(TubeShape, 0.99, 0.0, 0.9, false);
    VERIFY_POINT(TubeShape, 1.01, 0.0, 0.9, true);
    VERIFY_POINT(TubeShape, 0.99, 0.0, -0.9, false);
    VERIFY_POINT(TubeShape, 19.01, 0.0, 0.9, false);
    VERIFY_POINT(TubeShape, 18.99, 0.0, 0.9, true);
    // At the side wall (y 0.9) by sqrt(1.0005^2 - 0.81) = 0.436.
    VERIFY_POINT(TubeShape, 0.42, 0.9, 0.0, false);
    VERIFY_POINT(TubeShape, 0.45, 0.9, 0.0, true);
    // A connection diameter above the lower bound stays.
    part().leftConnectionDiameter = 3.0;
    model->createTubeShape();
    QCOMPARE(part().leftConnectionDiameter, 3.0);
}

void TstTubeModel3DCuts::saddleToolShown_data()
{
    QTest::addColumn<bool>("showCutouts");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("beta");
    QTest::addColumn<int>("shown");
    // The right end's tool box (its left one, about the origin, shown first).
    QTest::addColumn<QVector<double>>("rightBox");

    // The tool: radius 1.0005, length 2 max(2.001, 2) = 4.002 about the end point.
    QTest::newRow("shown, along X")
        << true << 1 << 0.0 << 2
        << QVector<double>{18.9995, -1.0005, -2.001, 21.0005, 1.0005, 2.001};
    QTest::newRow("shown, along Y: turned about Z")
        << true << 2 << 0.0 << 2
        << QVector<double>{-1.0005, 18.9995, -2.001, 1.0005, 21.0005, 2.001};
    QTest::newRow("shown, beta 90: the axis along Y")
        << true << 1 << 90.0 << 2
        << QVector<double>{18.9995, -2.001, -1.0005, 21.0005, 2.001, 1.0005};
    QTest::newRow("other orientation: not shown") << true << 3 << 0.0 << 0 << QVector<double>{};
    QTest::newRow("switch off: not shown") << false << 1 << 0.0 << 0 << QVector<double>{};
}

void TstTubeModel3DCuts::saddleToolShown()
{
    QFETCH(bool, showCutouts);
    QFETCH(int, orientation);
    QFETCH(double, beta);
    QFETCH(int, shown);
    QFETCH(QVector<double>, rightBox);
    roundTube(2.0, 0.2, 20.0);
    part().leftCutType = part().rightCutType = 1;
    part().leftRotationAngle = part().rightRotationAngle = beta;
    cad3d_settings.tube_pipe_orientation = orientation;
    model->showCutouts = showCutouts;
    model->createTubeShape();
    // Cut whether shown or not.
    QCOMPARE(model->booleanCuts, 2);
    VERIFY_POINT(TubeShape, 0.99, 0.0, 0.9, beta != 0.0);
    QCOMPARE(sink.shown.size(), shown);
    if (!shown)
        return;
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(int(sink.shown[i].style.colour), i == 0 ? 4 : 508);
        QCOMPARE(int(sink.shown[i].style.material), 8);
        QCOMPARE(sink.shown[i].style.transparency, 0.9);
    }
    const Extent e = extent(sink.shown[1].shape);
    const double actual[] = {e.xmin, e.ymin, e.zmin, e.xmax, e.ymax, e.zmax};
    for (int i = 0; i < 6; ++i)
        ZEL_COMPARE_NEAR_TOL(actual[i], rightBox[i], 1e-6);
}

void TstTubeModel3DCuts::unhandledKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cutType");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("oval saddle, left")
        << 2 << 1 << true << QStringLiteral("Widget3D::cutEnd1()::UNKNOWN_PIPE:: 2");
    QTest::newRow("oval saddle, right")
        << 2 << 1 << false << QStringLiteral("cut_End2::UNKNOWN_PIPE:: 2");
    QTest::newRow("oval flat, left") << 2 << 0 << true << QStringLiteral("(UNKNOWN_PIPE) 2");
    QTest::newRow("T flat, left") << 5 << 0 << true << QStringLiteral("(UNKNOWN_PIPE) 5");
}

void TstTubeModel3DCuts::unhandledKinds()
{
    QFETCH(int, kind);
    QFETCH(int, cutType);
    QFETCH(bool, left);
    QFETCH(QString, logLine);
    part().tubeType = kind;
    part().width = 4.0;
    part().height = 3.0;
    part().thickness = 0.5;
    part().cornerRadius = 0.5;
    part().length = 10.0;
    (left ? part().leftCutType : part().rightCutType) = cutType;
    (left ? part().leftConnectionAngle : part().rightConnectionAngle) = 45.0;
    LogCapture capture;
    model->showCutouts = true;
    model->createTubeShape();
    QVERIFY2(capture.contains(logLine), qPrintable(capture.lines().join('\n')));
    QCOMPARE(model->booleanCuts, 0);
    QVERIFY(sink.shown.isEmpty());
    const Extent e = extent(TubeShape);
    ZEL_COMPARE_NEAR_TOL(e.xmin, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.xmax, 10.0, 1e-6);

    // The right end cuts the flat ends of both kinds.
    if (cutType == 0) {
        part().rightConnectionAngle = 45.0;
        model->createTubeShape();
        QCOMPARE(model->booleanCuts, 1);
    }
}

void TstTubeModel3DCuts::roundHoles_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<double>("positionAngle");
    // The tool's span in Z (before the turn about the axis).
    QTest::addColumn<double>("zmin");
    QTest::addColumn<double>("zmax");
    // Points of the wall where the hole turns it: the near wall and the opposite one.
    QTest::addColumn<double>("wy");
    QTest::addColumn<double>("wz");
    QTest::addColumn<bool>("oppositeCut");

    // D 4: h = 0.8 x 4 = 3.2.
    QTest::newRow("top wall") << 0 << 0.0 << 0.0 << 3.2 << 0.0 << 1.9 << false;
    QTest::newRow("through") << 1 << 0.0 << -3.2 << 3.2 << 0.0 << 1.9 << true;
    // 90 turns the top to -Y.
    QTest::newRow("top wall at 90") << 0 << 90.0 << 0.0 << 3.2 << -1.9 << 0.0 << false;
}

void TstTubeModel3DCuts::roundHoles()
{
    QFETCH(int, depth);
    QFETCH(double, positionAngle);
    QFETCH(double, zmin);
    QFETCH(double, zmax);
    QFETCH(double, wy);
    QFETCH(double, wz);
    QFETCH(bool, oppositeCut);
    roundTube(4.0, 0.2, 20.0);
    cutout_configuration_t &cfg = hole(10.0, 1.0);
    cfg.depth = depth;
    cfg.positionAngle = positionAngle;
    model->showCutouts = true;
    model->createTubeShape();
    QCOMPARE(model->booleanCuts, 1);
    QCOMPARE(sink.shown.size(), 1);
    QCOMPARE(int(sink.shown[0].style.colour), 502);
    QCOMPARE(int(sink.shown[0].style.material), 8);
    QCOMPARE(sink.shown[0].style.transparency, 0.9);
    if (positionAngle == 0.0) {
        const Extent e = extent(sink.shown[0].shape);
        ZEL_COMPARE_NEAR_TOL(e.zmin, zmin, 1e-6);
        ZEL_COMPARE_NEAR_TOL(e.zmax, zmax, 1e-6);
        ZEL_COMPARE_NEAR_TOL(e.xmin, 9.5, 1e-6);
        ZEL_COMPARE_NEAR_TOL(e.xmax, 10.5, 1e-6);
    }
    VERIFY_POINT(TubeShape, 10.0, wy, wz, false);
    VERIFY_POINT(TubeShape, 10.0, -wy, -wz, !oppositeCut);
    VERIFY_POINT(TubeShape, 10.6, wy, wz, true);
    VERIFY_POINT(TubeShape, 10.0, wz, wy, true);
}

void TstTubeModel3DCuts::holeHeight_data()
{
    QTest::addColumn<double>("connectionAngle");
    QTest::addColumn<double>("height");

    QTest::newRow("90") << 90.0 << 3.2;
    QTest::newRow("93: within 5 of 90") << 93.0 << 3.2;
    QTest::newRow("120: 3.2 / cos 30") << 120.0 << 3.2 / std::cos(M_PI / 6.0);
    QTest::newRow("60: 3.2 / cos 30") << 60.0 << 3.2 / std::cos(M_PI / 6.0);
    QTest::newRow("175: held to 2.4 S") << 175.0 << 9.6;
}

void TstTubeModel3DCuts::holeHeight()
{
    QFETCH(double, connectionAngle);
    QFETCH(double, height);
    roundTube(4.0, 0.2, 20.0);
    hole(10.0, 1.0).connectionAngle = connectionAngle;
    model->showCutouts = true;
    model->createTubeShape();
    QCOMPARE(sink.shown.size(), 1);
    // The cylinder's length from its volume: pi 0.5^2 h.
    ZEL_COMPARE_NEAR_TOL(volume(sink.shown[0].shape) / (M_PI * 0.25), height, 1e-6);
    // Above 90 the tool leans towards +X: its top lies beyond the foot.
    if (connectionAngle > 95.0) {
        const Extent e = extent(sink.shown[0].shape);
        QVERIFY(e.xmax > 10.5 + 0.1);
        QVERIFY(e.xmin > 9.5 - 1e-6);
    }
}

void TstTubeModel3DCuts::arrays_data()
{
    QTest::addColumn<int>("array");
    QTest::addColumn<int>("number");
    QTest::addColumn<QVector<double>>("holes");

    QTest::newRow("array of 3, offset 2") << 1 << 3 << QVector<double>{5.0, 7.0, 9.0};
    QTest::newRow("array of 1") << 1 << 1 << QVector<double>{5.0};
    QTest::newRow("array of 0") << 1 << 0 << QVector<double>{5.0};
    QTest::newRow("no array") << 0 << 3 << QVector<double>{5.0};
}

void TstTubeModel3DCuts::arrays()
{
    QFETCH(int, array);
    QFETCH(int, number);
    QFETCH(QVector<double>, holes);
    roundTube(4.0, 0.2, 20.0);
    cutout_configuration_t &cfg = hole(5.0, 1.0);
    cfg.array = array;
    cfg.arrayNumber = number;
    cfg.offsetX = 2.0;
    model->createTubeShape();
    QCOMPARE(model->booleanCuts, holes.size());
    for (double x : holes) {
        VERIFY_POINT(TubeShape, x, 0.0, 1.9, false);
        VERIFY_POINT(TubeShape, x + 1.0, 0.0, 1.9, true);
    }
    VERIFY_POINT(TubeShape, holes.last() + 2.0, 0.0, 1.9, true);
}

void TstTubeModel3DCuts::rectangles()
{
    roundTube(4.0, 0.2, 20.0);
    model->showCutouts = true;
    // A rectangle 2 along X by 1 across, turned a quarter turn about its vertical.
    cutout_configuration_t rectangle;
    rectangle.type = 1;
    rectangle.positionX = 5.0;
    rectangle.width = 2.0;
    rectangle.height = 1.0;
    rectangle.rotationAngle = 90.0;
    CutoutsData.append(rectangle);
    // A rounded rectangle 1 x 0.5 asking for r 0.4: r becomes (0.5 - 0.001) / 2 = 0.2495.
    cutout_configuration_t rounded;
    rounded.type = 2;
    rounded.positionX = 10.0;
    rounded.width = 1.0;
    rounded.height = 0.5;
    rounded.cornerRadius = 0.4;
    CutoutsData.append(rounded);
    model->createTubeShape();
    QCOMPARE(model->booleanCuts, 2);
    QCOMPARE(sink.shown.size(), 2);

    const Extent turned = extent(sink.shown[0].shape);
    ZEL_COMPARE_NEAR_TOL(turned.xmin, 4.5, 1e-6);
    ZEL_COMPARE_NEAR_TOL(turned.xmax, 5.5, 1e-6);
    ZEL_COMPARE_NEAR_TOL(turned.ymin, -1.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(turned.ymax, 1.0, 1e-6);
    VERIFY_POINT(TubeShape, 5.0, 0.9, 1.7, false);
    VERIFY_POINT(TubeShape, 5.7, 0.0, 1.9, true);

    const TopoDS_Shape &tool = sink.shown[1].shape;
    QVERIFY(hasVertex(tool, 10.0 - 0.5 + 0.2495, 0.25, 0.0));
    QVERIFY(hasVertex(tool, 10.0 + 0.5, 0.25 - 0.2495, 3.2));
    // The rounded outline's area: 1 x 0.5 less the four corners (4 - pi) r^2.
    ZEL_COMPARE_NEAR_TOL(volume(tool), 3.2 * (0.5 - (4.0 - M_PI) * 0.2495 * 0.2495), 1e-5);
}

void TstTubeModel3DCuts::lines_data()
{
    QTest::addColumn<double>("rotationAngle");
    QTest::addColumn<double>("lengthX");
    QTest::addColumn<int>("segments");
    // The line's last point: r0 = 4 / 2 + 0.001.
    QTest::addColumn<QVector<double>>("end");

    QTest::newRow("straight") << 0.0 << 2.0 << 1 << QVector<double>{7.0, 0.0, 2.001};
    QTest::newRow("turn 0.5: one segment")
        << 0.5 << 2.0 << 1
        << QVector<double>{7.0, 2.001 * std::sin(0.5 * M_PI / 180.0),
                           2.001 * std::cos(0.5 * M_PI / 180.0)};
    QTest::newRow("turn 90: 90 segments to +Y") << 90.0 << 2.0 << 90 << QVector<double>{7.0, 2.001, 0.0};
    QTest::newRow("zero length: nothing") << 0.0 << 0.0 << 0 << QVector<double>{};
}

void TstTubeModel3DCuts::lines()
{
    QFETCH(double, rotationAngle);
    QFETCH(double, lengthX);
    QFETCH(int, segments);
    QFETCH(QVector<double>, end);
    roundTube(4.0, 0.2, 20.0);
    cutout_configuration_t line;
    line.type = 3;
    line.positionX = 5.0;
    line.rotationAngle = rotationAngle;
    line.lengthX = lengthX;
    CutoutsData.append(line);
    MessageCollector messages;
    model->createTubeShape();
    // Drawn, never cut.
    QCOMPARE(model->booleanCuts, 0);
    ZEL_COMPARE_NEAR_TOL(volume(TubeShape), 15.2 * M_PI, 1e-6);
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(sink.shown.size(), segments ? 1 : 0);
    if (!segments)
        return;
    const Shown &drawn = sink.shown[0];
    QCOMPARE(drawn.style.colour, Quantity_NOC_BLACK);
    QCOMPARE(drawn.style.displayMode, 1);
    QCOMPARE(drawn.style.lineWidth, 6.0);
    QCOMPARE(count(drawn.shape, TopAbs_EDGE), segments);
    QVERIFY(hasVertex(drawn.shape, 5.0, 0.0, 2.001));
    QVERIFY(hasVertex(drawn.shape, end[0], end[1], end[2]));
}

void TstTubeModel3DCuts::lineOnOtherKinds()
{
    cutout_configuration_t line;
    line.type = 3;
    line.lengthX = 2.0;
    CutoutsData.append(line);
    // A rectangular tube: nothing and no message.
    rectangularTube(4.0, 2.0, 10.0);
    LogCapture capture;
    model->createTubeShape();
    QVERIFY(sink.shown.isEmpty());
    QVERIFY(!capture.contains(QStringLiteral("ADD_CUTOUT")));
    // A channel (a solid of its table's row, 6 x 2): logged, nothing drawn.
    const QVector<AiscChannel_t> savedChannels = g_aisc_channels;
    AiscChannel_t channel;
    channel.name = QStringLiteral("test C");
    channel.d = 6.0;
    channel.bf = 2.0;
    channel.tw = 0.3;
    channel.tf = 0.4;
    channel.x = 0.3;
    g_aisc_channels = {channel};
    cad3d_settings.c_shape_size_idx = 0;
    part().tubeType = 3;
    part().width = 6.0;
    part().height = 2.0;
    model->createTubeShape();
    g_aisc_channels = savedChannels;
    QVERIFY(!TubeShape.IsNull());
    QVERIFY(capture.contains(QStringLiteral("ADD_CUTOUT:: UNKNOWN TUBE TYPE:: 3")));
    QVERIFY(sink.shown.isEmpty());
}

void TstTubeModel3DCuts::customCutouts()
{
    roundTube(4.0, 0.2, 20.0);
    model->showCutouts = true;
    cad3d_properties_t node;
    // Two closed squares of side 1 with their common centre at (2, 0.5), an open outline, a
    // part of one segment and one whose segments are all shorter than 0.01.
    node.custom_cutouts = {Drawn(drawnPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true)),
                           Drawn(drawnPolygon({{3, 0}, {4, 0}, {4, 1}, {3, 1}}, true)),
                           Drawn(drawnPolygon({{1.5, 0.2}, {2.5, 0.2}, {2.5, 0.8}}, false)),
                           Drawn(drawnPolygon({{1.5, 0.5}, {2.5, 0.5}}, false)),
                           Drawn(drawnPolygon({{2, 0}, {2.005, 0}, {2.005, 0.005}}, true))};
    cutout_configuration_t custom;
    custom.type = 4;
    custom.positionX = 10.0;
    custom.depth = 1;
    CutoutsData.append(custom);
    model->fillCustomCutout(&CutoutsData.last(), &node);
    QCOMPARE(CutoutsData.last().customParts.size(), 5);
    LogCapture capture;
    model->createTubeShape();
    QCOMPARE(capture.count(QStringLiteral("ERROR::CUTOUT_FACE_NOT_VALID;")), 1);
    QCOMPARE(model->booleanCuts, 2);
    QCOMPARE(sink.shown.size(), 2);
    for (const Shown &tool : qAsConst(sink.shown)) {
        QCOMPARE(int(tool.style.colour), 491);
        QCOMPARE(tool.style.transparency, 0.7);
        // Up from the plane through the axis, twice h for a through cut.
        ZEL_COMPARE_NEAR_TOL(extent(tool.shape).zmin, 0.0, 1e-6);
        ZEL_COMPARE_NEAR_TOL(extent(tool.shape).zmax, 6.4, 1e-6);
    }
    // The squares at x 10 - 2 .. 10 - 1 and 10 + 1 .. 10 + 2 across y -0.5 .. 0.5, the
    // upper wall only.
    VERIFY_POINT(TubeShape, 8.5, 0.0, 1.9, false);
    VERIFY_POINT(TubeShape, 11.5, 0.0, 1.9, false);
    VERIFY_POINT(TubeShape, 10.0, 0.0, 1.9, true);
    VERIFY_POINT(TubeShape, 8.5, 0.0, -1.9, true);

    // A drawn circle of radius 0.5 turned and placed at x 15 on the -Y side.
    node.custom_cutouts = {Drawn(drawnCircle(7.0, 3.0, 0.5))};
    CutoutsData.last().positionX = 15.0;
    CutoutsData.last().positionAngle = 90.0;
    CutoutsData.last().depth = 0;
    model->fillCustomCutout(&CutoutsData.last(), &node);
    sink.shown.clear();
    model->createTubeShape();
    QCOMPARE(sink.shown.size(), 1);
    const Extent circle = extent(sink.shown[0].shape);
    ZEL_COMPARE_NEAR_TOL(circle.xmin, 14.5, 1e-6);
    ZEL_COMPARE_NEAR_TOL(circle.xmax, 15.5, 1e-6);
    VERIFY_POINT(TubeShape, 15.0, -1.9, 0.0, false);
    VERIFY_POINT(TubeShape, 15.45, -1.9, 0.0, false);
    VERIFY_POINT(TubeShape, 15.55, -1.9, 0.0, true);
    VERIFY_POINT(TubeShape, 15.0, 0.0, 1.9, true);
}

void TstTubeModel3DCuts::fillCentresAllParts()
{
    cad3d_properties_t node;
    node.custom_cutouts = {Drawn(drawnPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true)),
                           Drawn(drawnPolygon({{3, 2}, {4, 2}, {4, 3}}, false))};
    cutout_configuration_t cfg;
    model->fillCustomCutout(&cfg, &node);
    QCOMPARE(cfg.customParts.size(), 2);
    // One centre for both: the common box 0 .. 4 by 0 .. 3 centred at (2, 1.5).
    const KImport2D *first = cfg.customParts[0]->import_2d->first();
    QCOMPARE(first->start.x, -2.0);
    QCOMPARE(first->start.y, -1.5);
    const KImport2D *last = cfg.customParts[1]->import_2d->last();
    QCOMPARE(last->end.x, 2.0);
    QCOMPARE(last->end.y, 1.5);
    // Copies: the node's parts stay where they were drawn.
    QVERIFY(cfg.customParts[0] != node.custom_cutouts[0].data());
    QCOMPARE(node.custom_cutouts[0]->import_2d->first()->start.x, 0.0);

    // Filled again, the previous copies are deleted (the address sanitizer build sees a
    // leak otherwise) and the new ones centred alike.
    model->fillCustomCutout(&cfg, &node);
    QCOMPARE(cfg.customParts.size(), 2);
    QCOMPARE(cfg.customParts[0]->import_2d->first()->start.x, -2.0);
    // A node without parts, or none, leaves the list empty.
    cad3d_properties_t empty;
    model->fillCustomCutout(&cfg, &empty);
    QVERIFY(cfg.customParts.isEmpty());
    model->fillCustomCutout(&cfg, &node);
    model->fillCustomCutout(&cfg, nullptr);
    QVERIFY(cfg.customParts.isEmpty());

    // A parse drops the old records and their copies with them.
    cutout_configuration_t kept;
    model->fillCustomCutout(&kept, &node);
    CutoutsData.append(kept);
    cad3d_properties_t root;
    root.name = QStringLiteral("Main");
    model->parseTube(&root);
    QVERIFY(CutoutsData.isEmpty());
}

void TstTubeModel3DCuts::bulgeTangent()
{
    const gp_Pnt start(0.0, 0.0, 0.0);
    const gp_Pnt end(1.0, 1.0, 0.0);
    // tan(pi/8): a quarter-circle sweep, the tangent 45 degrees left of the chord (+Y).
    const gp_Vec left = bulgeToTangent(start, end, std::tan(M_PI / 8.0));
    ZEL_COMPARE_NEAR(left.Magnitude(), std::sqrt(2.0));
    ZEL_COMPARE_NEAR(left.X(), 0.0);
    ZEL_COMPARE_NEAR(left.Y(), std::sqrt(2.0));
    ZEL_COMPARE_NEAR(left.Z(), 0.0);
    // Negative: 45 degrees to the right (+X).
    const gp_Vec right = bulgeToTangent(start, end, -std::tan(M_PI / 8.0));
    ZEL_COMPARE_NEAR(right.X(), std::sqrt(2.0));
    ZEL_COMPARE_NEAR(right.Y(), 0.0);
    // Coincident points: no tangent, no division by zero.
    QCOMPARE(bulgeToTangent(start, start, 0.5).Magnitude(), 0.0);
}

void TstTubeModel3DCuts::failedCutKeepsSolid_data()
{
    QTest::addColumn<QString>("failing");
    // The cut that fails, counted from 1 among the cuts of that name.
    QTest::addColumn<int>("which");

    QTest::newRow("right end") << QStringLiteral("right end") << 1;
    QTest::newRow("second hole") << QStringLiteral("cutout") << 2;
}

void TstTubeModel3DCuts::failedCutKeepsSolid()
{
    QFETCH(QString, failing);
    QFETCH(int, which);
    roundTube(2.0, 0.2, 20.0);
    part().leftConnectionAngle = part().rightConnectionAngle = 45.0;
    cutout_configuration_t &cfg = hole(5.0, 0.5);
    cfg.array = 1;
    cfg.arrayNumber = 3;
    cfg.offsetX = 2.0;
    int seen = 0;
    model->cutFails = [&](const QString &cut) { return cut == failing && ++seen == which; };
    LogCapture capture;
    MessageCollector messages;
    model->createTubeShape();
    QCOMPARE(model->booleanCuts, 5);
    QVERIFY(capture.contains(QStringLiteral("Cut failed: ") + failing));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(messages.texts().first().contains(failing));
    // The other cuts are in the solid; the failed one is not, and nothing is half cut.
    const bool rightFails = failing == QLatin1String("right end");
    VERIFY_POINT(TubeShape, 1.85, -0.9, 0.0, false);
    VERIFY_POINT(TubeShape, 18.15, -0.9, 0.0, rightFails);
    VERIFY_POINT(TubeShape, 5.0, 0.0, 0.9, false);
    VERIFY_POINT(TubeShape, 7.0, 0.0, 0.9, !rightFails);
    VERIFY_POINT(TubeShape, 9.0, 0.0, 0.9, false);
    QCOMPARE(TubeShape.ShapeType() == TopAbs_COMPOUND || TubeShape.ShapeType() == TopAbs_SOLID,
             true);
}

void TstTubeModel3DCuts::emptySolidStaysEmpty()
{
    // No solid ever built (a round tube too thin to build): the tools are made, but the ends
    // and cutouts cut nothing and say nothing.
    roundTube(0.0005, 0.0001, 20.0);
    part().leftCutType = 1;
    part().rightConnectionAngle = 45.0;
    hole(5.0, 1.0);
    MessageCollector messages;
    model->createTubeShape();
    QVERIFY(TubeShape.IsNull());
    QCOMPARE(model->booleanCuts, 0);
    QVERIFY(messages.texts().isEmpty());
}

void TstTubeModel3DCuts::degenerateToolsAreSkipped()
{
    roundTube(4.0, 0.2, 20.0);
    hole(5.0, 0.0);
    cutout_configuration_t flat;
    flat.type = 1;
    flat.width = 0.0;
    flat.height = 1.0;
    CutoutsData.append(flat);
    flat.type = 2;
    flat.width = 1.0;
    flat.height = -0.5;
    CutoutsData.append(flat);
    flat.type = 7;
    CutoutsData.append(flat);
    LogCapture capture;
    MessageCollector messages;
    model->createTubeShape();
    QCOMPARE(model->booleanCuts, 0);
    ZEL_COMPARE_NEAR_TOL(volume(TubeShape), 15.2 * M_PI, 1e-6);
    QVERIFY(capture.contains(QStringLiteral("ERROR:UNKNOWN_CUTOUT: 7")));
    QVERIFY(!capture.contains(QStringLiteral("Error creating geometry")));
    QVERIFY(messages.texts().isEmpty());
}

void TstTubeModel3DCuts::wildSizesAreSkipped()
{
    // Sizes the modelling library would crash on (a tool some 1e15 long) cut nothing.
    roundTube(4.0, 0.2, 20.0);
    part().leftCutType = 1;
    part().leftConnectionDiameter = 1e15;
    part().rightRotationAngle = std::numeric_limits<double>::infinity();
    part().rightConnectionAngle = 45.0;
    hole(5.0, 1e300);
    cutout_configuration_t drawn;
    drawn.type = 4;
    drawn.positionX = 10.0;
    drawn.customParts = {drawnPolygon({{0, 0}, {1e20, 0}, {1e20, 1}, {0, 1}}, true)};
    CutoutsData.append(drawn);
    LogCapture capture;
    model->createTubeShape();
    QCOMPARE(model->booleanCuts, 0);
    ZEL_COMPARE_NEAR_TOL(volume(TubeShape), 15.2 * M_PI, 1e-6);
    QVERIFY(capture.contains(QStringLiteral("cutEnd1::SIZE_OUT_OF_RANGE")));
    QVERIFY(capture.contains(QStringLiteral("cutEnd2::SIZE_OUT_OF_RANGE")));
    QVERIFY(capture.contains(QStringLiteral("ADD_CUTOUT::SIZE_OUT_OF_RANGE")));
    QVERIFY(capture.contains(QStringLiteral("ERROR::CUTOUT_FACE_NOT_VALID;")));
    QVERIFY(!capture.contains(QStringLiteral("Error creating geometry")));
}

ZEL_TEST(TstTubeModel3DCuts)
#include "tst_tubemodel3d_cuts.moc"

#undef VERIFY_POINT
