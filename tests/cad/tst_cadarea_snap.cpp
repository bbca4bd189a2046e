#include <cad/cadarea.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <machine/cad_settings_t.h>
#include <screen/kruler.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/fakecorebase.h>
#include <support/recordingpaintdevice.h>
#include <support/zeltestregistry.h>

#include <QPainter>
#include <QtTest>
#include <cmath>

using namespace cadsegments;
using namespace cadview;

// The drawing area's snapping (the conversion from pixels, the priorities of segment ends,
// guide-line crossings, guide lines and the grid, the modes that pick unsnapped), the
// guide-line geometry, and what the grid, the guide lines and the measuring ruler draw.
class TstCADAreaSnap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void conversion_data();
    void conversion();
    void snapPriorities_data();
    void snapPriorities();
    void modesThatDoNotSnap_data();
    void modesThatDoNotSnap();
    void circleOffersItsStartAndEnd();
    void tangentAskedFirstInPolylineMode_data();
    void tangentAskedFirstInPolylineMode();
    void guideLineGeometry();
    void gridNodesAndLines();
    void gridLeftOutBelowTwoPixels_data();
    void gridLeftOutBelowTwoPixels();
    void gridWithoutStepTakesRulerStep();
    void guideLineAcrossArea_data();
    void guideLineAcrossArea();
    void rulerBracketWhileFree();
    void rulerMeasures_data();
    void rulerMeasures();
};

namespace
{

enum GuideLines { Crossing, Parallel, CrossingNearSegmentEnd };

// The guide lines x = 2.03 and y = 3.02, crossing at (2.03, 3.02); the parallels y = 1 and
// y = 3.02; or x = 0.35 and y = 0.6, crossing at (0.35, 0.6).
QVector<cad_guideline_t> guideLines(int set)
{
    if (set == Parallel)
        return {cad_guideline_t{{-5, 1}, {5, 1}}, cad_guideline_t{{-5, 3.02}, {5, 3.02}}};
    if (set == CrossingNearSegmentEnd)
        return {cad_guideline_t{{0.35, -5}, {0.35, 5}}, cad_guideline_t{{-5, 0.6}, {5, 0.6}}};
    return {cad_guideline_t{{2.03, -5}, {2.03, 5}}, cad_guideline_t{{-5, 3.02}, {5, 3.02}}};
}

} // namespace

void TstCADAreaSnap::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
}

void TstCADAreaSnap::init()
{
    CADdata = cad_settings_t();
}

void TstCADAreaSnap::conversion_data()
{
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<QPointF>("point");
    QTest::newRow("origin") << QPointF(100, 200) << QPointF(0, 0);
    // 135 / 10 - 10, (300 - 180) / 10 - 10.
    QTest::newRow("right and up") << QPointF(135, 180) << QPointF(3.5, 2);
    QTest::newRow("corner") << QPointF(0, 300) << QPointF(-10, -10);
}

void TstCADAreaSnap::conversion()
{
    QFETCH(QPointF, pixel);
    QFETCH(QPointF, point);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    double x = pixel.x(), y = pixel.y();
    area.snapPosition(x, y);
    QVERIFY(nearValue(x, point.x()) && nearValue(y, point.y()));
    QVERIFY(nearValue(area.cursor.x, point.x()) && nearValue(area.cursor.y, point.y()));
    QCOMPARE(area.snapInput.x, pixel.x());
    QCOMPARE(area.snapInput.y, pixel.y());
}

void TstCADAreaSnap::snapPriorities_data()
{
    QTest::addColumn<int>("vertex");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("xline");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("step");
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<QPointF>("point");
    // The segment from (0.3, 0.6) to (-3.3, -2.2); (104, 194) is (0.4, 0.6), 0.1 from its start;
    // (105, 194) is (0.5, 0.6), 0.2 from it. Grid 0.125: 0.4 -> 0.375, 0.5 -> 0.5, 0.6 -> 0.625.
    QTest::newRow("segment end within a step beats the grid")
        << 1 << 1 << 0 << int(Crossing) << 0.125 << QPointF(104, 194) << QPointF(0.3, 0.6);
    QTest::newRow("beyond a step the grid")
        << 1 << 1 << 0 << int(Crossing) << 0.125 << QPointF(105, 194) << QPointF(0.5, 0.625);
    QTest::newRow("vertex snap off")
        << 0 << 1 << 0 << int(Crossing) << 0.125 << QPointF(104, 194) << QPointF(0.375, 0.625);
    QTest::newRow("no snap") << 0 << 0 << 0 << int(Crossing) << 0.125 << QPointF(104, 194)
                             << QPointF(0.4, 0.6);
    QTest::newRow("grid step 0 snaps nothing")
        << 0 << 1 << 0 << int(Crossing) << 0.0 << QPointF(104, 194) << QPointF(0.4, 0.6);
    // (121, 170) is (2.1, 3.0): 0.073 from the crossing; (121, 190) is (2.1, 1.0): 0.07 from
    // x = 2.03 only.
    QTest::newRow("crossing beats the guide line")
        << 1 << 1 << 1 << int(Crossing) << 0.125 << QPointF(121, 170) << QPointF(2.03, 3.02);
    QTest::newRow("guide line beats the grid")
        << 1 << 1 << 1 << int(Crossing) << 0.125 << QPointF(121, 190) << QPointF(2.03, 1.0);
    QTest::newRow("guide lines off")
        << 1 << 1 << 0 << int(Crossing) << 0.125 << QPointF(121, 170) << QPointF(2.125, 3.0);
    QTest::newRow("parallels: the nearer attracts")
        << 0 << 1 << 1 << int(Parallel) << 0.125 << QPointF(121, 170) << QPointF(2.1, 3.02);
    // The crossing (0.35, 0.6) is 0.05 from (0.4, 0.6), the segment end 0.1.
    QTest::newRow("segment end beats a nearer crossing")
        << 1 << 0 << 1 << int(CrossingNearSegmentEnd) << 0.125 << QPointF(104, 194)
        << QPointF(0.3, 0.6);
}

void TstCADAreaSnap::snapPriorities()
{
    QFETCH(int, vertex);
    QFETCH(int, grid);
    QFETCH(int, xline);
    QFETCH(int, lines);
    QFETCH(double, step);
    QFETCH(QPointF, pixel);
    QFETCH(QPointF, point);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    addPolyline(area, {line(0.3, 0.6, -3.3, -2.2)});
    area.xlineList = guideLines(lines);
    area.gridStep = step;
    CADdata.snap_vertex = vertex;
    CADdata.snap_grid = grid;
    CADdata.snap_xline = xline;
    double x = pixel.x(), y = pixel.y();
    area.snapPosition(x, y);
    QVERIFY2(nearValue(x, point.x()) && nearValue(y, point.y()),
             qPrintable(QStringLiteral("(%1, %2)").arg(x, 0, 'g', 12).arg(y, 0, 'g', 12)));
    QVERIFY(nearValue(area.cursor.x, point.x()) && nearValue(area.cursor.y, point.y()));
}

void TstCADAreaSnap::modesThatDoNotSnap_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("selectMode");
    QTest::addColumn<int>("movingVertex");
    QTest::addColumn<bool>("snaps");
    QTest::newRow("select, picking") << 1 << 1 << 0 << false;
    QTest::newRow("select, dragging a vertex") << 1 << 1 << 1 << true;
    QTest::newRow("select, another sub-mode") << 1 << 0 << 0 << true;
    QTest::newRow("tangent") << 7 << 0 << 0 << false;
    QTest::newRow("split") << 10 << 0 << 0 << false;
    QTest::newRow("cut") << 11 << 0 << 0 << false;
    QTest::newRow("preview") << 14 << 0 << 0 << false;
    QTest::newRow("none") << 0 << 0 << 0 << true;
    QTest::newRow("dot") << 5 << 0 << 0 << true;
    QTest::newRow("text") << 12 << 0 << 0 << true;
    QTest::newRow("ruler") << 15 << 0 << 0 << true;
    QTest::newRow("guide line") << 16 << 0 << 0 << true;
}

void TstCADAreaSnap::modesThatDoNotSnap()
{
    QFETCH(int, mode);
    QFETCH(int, selectMode);
    QFETCH(int, movingVertex);
    QFETCH(bool, snaps);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = mode;
    area.movingVertex = movingVertex;
    CADdata.select_mode = selectMode;
    CADdata.snap_grid = 1;
    area.cursor = KPoint(-99, -99);
    double x = 104, y = 194;
    area.snapPosition(x, y);
    if (snaps) {
        QVERIFY(nearValue(x, 0.375) && nearValue(y, 0.625));
        QVERIFY(nearValue(area.cursor.x, 0.375) && nearValue(area.cursor.y, 0.625));
    } else {
        QVERIFY(nearValue(x, 0.4) && nearValue(y, 0.6));
        QCOMPARE(area.cursor.x, -99.0);
        QCOMPARE(area.cursor.y, -99.0);
    }
}

void TstCADAreaSnap::circleOffersItsStartAndEnd()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    draw_circle_t circle;
    circle.center_x = 5;
    circle.center_y = 5;
    circle.radius = 2;
    auto *polyline = new KEntityPolyline(area.entityName);
    polyline->addCircle(&circle);
    area.polylines.append(polyline);
    CADdata.snap_vertex = 1;
    // (100, 199) is (0, 0.1): 0.1 from the circle's start and end at the origin.
    double x = 100, y = 199;
    area.snapPosition(x, y);
    QVERIFY(nearValue(x, 0) && nearValue(y, 0));
    // Its centre is no vertex: (151, 150) is (5.1, 5), left alone.
    x = 151;
    y = 150;
    area.snapPosition(x, y);
    QVERIFY(nearValue(x, 5.1) && nearValue(y, 5));
}

void TstCADAreaSnap::tangentAskedFirstInPolylineMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tangent");
    QTest::addColumn<int>("type");
    QTest::addColumn<QPointF>("penStart");
    QTest::addColumn<bool>("snapped");
    // The circle about (2.4, 0.5) of radius 2 touches the vertical through the pen start
    // (0.4, -4.5) at (0.4, 0.5); the pointer at (0.4, 0.6) is 0.0025 from the circle.
    const QPointF below(0.4, -4.5);
    QTest::newRow("polyline, tangent snap on")
        << 3 << 1 << int(KEntitySegment::Circle) << below << true;
    // An arc counts by its whole circle, its stored radius.
    QTest::newRow("polyline, tangent snap on, arc")
        << 3 << 1 << int(KEntitySegment::Arc) << below << true;
    QTest::newRow("polyline, tangent snap off")
        << 3 << 0 << int(KEntitySegment::Circle) << below << false;
    QTest::newRow("rectangle, tangent snap on")
        << 2 << 1 << int(KEntitySegment::Circle) << below << false;
    // The pen starts at the centre: no tangent.
    QTest::newRow("polyline, pen start inside")
        << 3 << 1 << int(KEntitySegment::Circle) << QPointF(2.4, 0.5) << false;
    // A line is no curve to touch.
    QTest::newRow("polyline, a line near") << 3 << 1 << int(KEntitySegment::Line) << below << false;
}

void TstCADAreaSnap::tangentAskedFirstInPolylineMode()
{
    QFETCH(int, mode);
    QFETCH(int, tangent);
    QFETCH(int, type);
    QFETCH(QPointF, penStart);
    QFETCH(bool, snapped);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    // Start and end marks away from the touch point, so that no vertex snap could explain it.
    KEntitySegment *curve = type == KEntitySegment::Line
                                ? line(0.41, -3, 0.41, 3)
                                : segment(type, {2.4, 2.5}, {4.4, 0.5}, {2.4, 0.5});
    curve->radius = 2;
    curve->direction = 1;
    addPolyline(area, {curve});
    area.mode = mode;
    area.currentPolyline.start_x = penStart.x();
    area.currentPolyline.start_y = penStart.y();
    CADdata.snap_tangent = tangent;
    CADdata.snap_grid = 1;
    area.cursor = KPoint(-99, -99);
    double x = 104, y = 194;
    area.snapPosition(x, y);
    if (snapped) {
        QVERIFY2(nearValue(x, 0.4) && nearValue(y, 0.5),
                 qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        QVERIFY(nearValue(area.cursor.x, 0.4) && nearValue(area.cursor.y, 0.5));
    } else {
        // No tangent: the grid still applies.
        QVERIFY(nearValue(x, 0.375) && nearValue(y, 0.625));
    }
}

void TstCADAreaSnap::guideLineGeometry()
{
    // Parallel lines: no crossing, `out` left alone.
    Vec2 out{7, 7};
    QVERIFY(!intersectSegments({0, 0}, {1, 0}, {0, 2}, {3, 2}, out));
    QCOMPARE(out.x, 7.0);
    QCOMPARE(out.y, 7.0);
    // The same line twice.
    QVERIFY(!intersectSegments({0, 0}, {1, 1}, {2, 2}, {3, 3}, out));
    // The lines are infinite: y = 0 and x = 5 cross at (5, 0), beyond both pairs of points
    // (d = 1, t = 5).
    QVERIFY(intersectSegments({0, 0}, {1, 0}, {5, 1}, {5, 2}, out));
    QVERIFY(nearValue(out.x, 5) && nearValue(out.y, 0));

    CADArea area(nullptr);
    // A line through two equal points is measured to their vertical x = 3.
    cad_guideline_t point{{3, 4}, {3, 4}};
    QVERIFY(nearValue(area.distance2line(point, 6, 10), 3));
    // The diagonal y = x, from (0, 2): sqrt 2.
    cad_guideline_t diagonal{{0, 0}, {1, 1}};
    QVERIFY(nearValue(area.distance2line(diagonal, 0, 2), std::sqrt(2.0)));

    area.xlineList = guideLines(true);
    Vec2 crossing{7, 7};
    QCOMPARE(area.distance2xlineIntersection(0, 0, crossing), 1e20);
    QCOMPARE(crossing.x, 7.0);
    // Of three lines the nearest crossing: x = 2.03 with y = 1 at (2.03, 1), 0.03 from (2, 1).
    area.xlineList.append(cad_guideline_t{{2.03, -5}, {2.03, 5}});
    QVERIFY(nearValue(area.distance2xlineIntersection(2, 1, crossing), 0.03));
    QVERIFY(nearValue(crossing.x, 2.03) && nearValue(crossing.y, 1));
}

namespace
{

int linesWithPen(const RecordingPaintEngine *engine, const QColor &colour, double width)
{
    int n = 0;
    for (const RecordingPaintEngine::Line &l : engine->lines)
        n += l.pen.color() == colour && l.pen.widthF() == width ? 1 : 0;
    return n;
}

bool hasDotAt(const RecordingPaintEngine *engine, QPointF centre)
{
    for (const QRectF &r : engine->rects)
        if (std::fabs(r.center().x() - centre.x()) < 1e-9 &&
            std::fabs(r.center().y() - centre.y()) < 1e-9)
            return true;
    return false;
}

QColor gridColour()
{
    QColor c(QStringLiteral("#808080"));
    c.setAlpha(150);
    return c;
}

// An unshown 400 x 300 area painted at 10 pixels a unit, offset (10, 10).
void paintedView(CADArea &area)
{
    area.resize(Width, Height);
    area.scale = 10;
    area.viewOffset = KPoint(10, 10);
}

// The same with its fit and zoom (which drawGrid takes the scale from), beside a ruler at
// `index`.
void prepareGrid(CADArea &area, KRuler &ruler, int index)
{
    paintedView(area);
    area.fitScale = 10;
    area.zoom = 1;
    ruler.stepIndex = index;
    area.horizontalRuler = &ruler;
}

} // namespace

void TstCADAreaSnap::gridNodesAndLines()
{
    CADArea area(nullptr);
    KRuler ruler(nullptr, 0);
    // Ruler step 10: 0.125 doubled while 20 s < 10 gives 0.5, 5 pixels. The offset 10 is a
    // whole number of spacings: the phase is 0.5, the first column at pixel 5.
    prepareGrid(area, ruler, 9);
    RecordingPaintDevice device(Width, Height);
    {
        QPainter painter(&device);
        area.drawGrid(painter);
    }
    const RecordingPaintEngine *engine = device.engine();
    // Columns 5, 10, ..., 395 (79) by rows 5, ..., 295 up from the bottom (59).
    QCOMPARE(engine->rects.size(), 79 * 59);
    QVERIFY(hasDotAt(engine, QPointF(5, 295)));
    // The drawing's origin is a node, the next one 5 pixels right and up.
    QVERIFY(hasDotAt(engine, QPointF(100, 200)));
    QVERIFY(hasDotAt(engine, QPointF(105, 195)));
    QVERIFY(!hasDotAt(engine, QPointF(102, 200)));
    QVERIFY(!hasDotAt(engine, QPointF(0, 300)));
    // The fine lines: 79 vertical from row 0 to 299, 59 horizontal from column 0 to 399.
    QCOMPARE(linesWithPen(engine, gridColour(), 0.2), 79 + 59);
    QCOMPARE(engine->lines.size(), 79 + 59);
    QCOMPARE(engine->lines.first().line, QLineF(5, 0, 5, 299));
    QCOMPARE(engine->lines.at(79).line, QLineF(0, 295, 399, 295));
    QCOMPARE(engine->lines.last().line, QLineF(0, 5, 399, 5));
}

void TstCADAreaSnap::gridLeftOutBelowTwoPixels_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("drawn");
    // Ruler step 10000: 0.125 doubled to 512 (20 x 512 >= 10000). At 2 / 512 pixels a unit
    // the spacing is 2 pixels, just drawn; a little less and a zoomed-out view would be
    // hundreds of thousands of points.
    QTest::newRow("spacing 2 pixels") << 2.0 / 512 << true;
    QTest::newRow("spacing 1.997 pixels") << 0.0039 << false;
    QTest::newRow("spacing 0.05 pixel") << 0.0001 << false;
}

void TstCADAreaSnap::gridLeftOutBelowTwoPixels()
{
    QFETCH(double, scale);
    QFETCH(bool, drawn);
    CADArea area(nullptr);
    KRuler ruler(nullptr, 0);
    prepareGrid(area, ruler, 0);
    area.fitScale = scale;
    area.viewOffset = KPoint(300, 300);
    RecordingPaintDevice device(Width, Height);
    {
        QPainter painter(&device);
        area.drawGrid(painter);
    }
    QCOMPARE(!device.engine()->lines.isEmpty(), drawn);
    QCOMPARE(!device.engine()->rects.isEmpty(), drawn);
}

void TstCADAreaSnap::gridWithoutStepTakesRulerStep()
{
    CADArea area(nullptr);
    KRuler ruler(nullptr, 0);
    prepareGrid(area, ruler, 9);
    area.gridStep = 0;
    RecordingPaintDevice device(Width, Height);
    {
        QPainter painter(&device);
        area.drawGrid(painter);
    }
    // Spacing 10, 100 pixels, phase 10: columns 100, 200, 300, rows 100 and 200 up.
    const RecordingPaintEngine *engine = device.engine();
    QCOMPARE(engine->rects.size(), 6);
    QVERIFY(hasDotAt(engine, QPointF(100, 200)));
    QVERIFY(hasDotAt(engine, QPointF(300, 100)));
    QCOMPARE(engine->lines.size(), 5);

    // Without a ruler beside it there is no step to follow: no grid.
    area.horizontalRuler = nullptr;
    RecordingPaintDevice bare(Width, Height);
    {
        QPainter painter(&bare);
        area.drawGrid(painter);
    }
    QVERIFY(bare.engine()->rects.isEmpty() && bare.engine()->lines.isEmpty());
}

void TstCADAreaSnap::guideLineAcrossArea_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QLineF>("drawn");
    // Drawing (x, y) is pixel (100 + 10 x, 200 - 10 y).
    QTest::newRow("vertical") << QPointF(2.04, -1) << QPointF(2.04, 7) << QLineF(120, 0, 120, 300);
    QTest::newRow("two equal points") << QPointF(3, 4) << QPointF(3, 4) << QLineF(130, 0, 130, 300);
    QTest::newRow("horizontal") << QPointF(-1, 2.55) << QPointF(5, 2.55)
                                << QLineF(0, 174, 400, 174);
    // (100, 200) to (110, 190): m = -1, c = 300.
    QTest::newRow("falling to the right")
        << QPointF(0, 0) << QPointF(1, 1) << QLineF(0, 300, 400, -100);
    // (100, 200) to (110, 230): m = 3, c = -100: from the top edge at x = 33.3.
    QTest::newRow("entering at the top")
        << QPointF(0, 0) << QPointF(1, -3) << QLineF(33, 0, 400, 1100);
}

void TstCADAreaSnap::guideLineAcrossArea()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QLineF, drawn);
    CADArea area(nullptr);
    paintedView(area);
    RecordingPaintDevice device(Width, Height);
    {
        QPainter painter(&device);
        area.paintXLine(painter, cad_guideline_t{{start.x(), start.y()}, {end.x(), end.y()}});
    }
    const RecordingPaintEngine *engine = device.engine();
    QCOMPARE(engine->lines.size(), 1);
    QCOMPARE(engine->lines.first().line, drawn);
    const QPen pen = engine->lines.first().pen;
    QCOMPARE(pen.style(), Qt::DashDotLine);
    QCOMPARE(pen.color(), QColor(QStringLiteral("#0030A0")));
    QCOMPARE(pen.widthF(), 1.0);
}

void TstCADAreaSnap::rulerBracketWhileFree()
{
    CADArea area(nullptr);
    paintedView(area);
    area.rulerStart = KPoint(0, 0);
    area.rulerEnd = KPoint(3, 4);
    RecordingPaintDevice device(Width, Height);
    {
        QPainter painter(&device);
        area.paintRuler(painter);
    }
    const RecordingPaintEngine *engine = device.engine();
    QCOMPARE(engine->lines.size(), 3);
    QCOMPARE(engine->lines.at(0).line, QLineF(100, 200, 130, 200));
    QCOMPARE(engine->lines.at(1).line, QLineF(100, 200, 100, 190));
    QCOMPARE(engine->lines.at(2).line, QLineF(130, 200, 130, 190));
    QCOMPARE(engine->lines.at(0).pen.widthF(), 3.0);
    QVERIFY(engine->texts.isEmpty());
}

void TstCADAreaSnap::rulerMeasures_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("angle");
    QTest::newRow("right and up") << QPointF(3, 4) << "Y: 4.0000"
                                  << "Angle: 53.1";
    QTest::newRow("right and down") << QPointF(3, -4) << "Y: -4.0000"
                                    << "Angle: -53.1";
}

void TstCADAreaSnap::rulerMeasures()
{
    QFETCH(QPointF, end);
    QFETCH(QString, y);
    QFETCH(QString, angle);
    CADArea area(nullptr);
    paintedView(area);
    area.rulerAnchored = 1;
    area.rulerStart = KPoint(0, 0);
    area.rulerEnd = KPoint(end.x(), end.y());
    RecordingPaintDevice device(Width, Height);
    {
        QPainter painter(&device);
        area.paintRuler(painter);
    }
    const RecordingPaintEngine *engine = device.engine();
    QStringList texts;
    for (const RecordingPaintEngine::Text &t : engine->texts)
        texts.append(t.text);
    // 50 pixels, 5 units: one tick per 30 pixels wanted, the step 5 is the first with 5 x 1
    // <= 5: ticks at 0 and 5.
    QCOMPARE(texts, QStringList({QStringLiteral("X: 3.0000"), y, QStringLiteral("Length: 5.0000"),
                                 angle, QStringLiteral("0.0000"), QStringLiteral("5.0000")}));
    // E = (130, 200 -+ 40): the box's frame from E + (15, 0) to E + (160, 90), after the two
    // ticks and the measured line.
    const QPointF E(130, 200 - 10 * end.y());
    QCOMPARE(engine->lines.size(), 2 + 1 + 4);
    QCOMPARE(engine->lines.at(2).line, QLineF(QPointF(100, 200), E));
    QCOMPARE(engine->lines.at(3).line, QLineF(E + QPointF(15, 0), E + QPointF(15, 90)));
    QCOMPARE(engine->lines.at(6).line, QLineF(E + QPointF(15, 90), E + QPointF(160, 90)));
}

ZEL_TEST(TstCADAreaSnap)
#include "tst_cadarea_snap.moc"
