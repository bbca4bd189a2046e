#include <cad/cadarea.h>
#include <machine/cad_settings_t.h>
#include <screen/kruler.h>
#include <support/cadsegments.h>
#include <support/logcapture.h>
#include <support/recordingpaintdevice.h>
#include <support/zeltestregistry.h>

#include <QPainter>
#include <QPainterPath>
#include <QtTest>
#include <cmath>
#include <memory>
#include <random>

using namespace cadsegments;

// The drawing area's painting: the layers of a repaint in order, the drawing as one black
// path (arcs, circles and Bezier curves in line steps, the selection and the highlighted
// segment left to their overlays, shrunken arcs and unknown types), and the primitives that
// draw on a painter (arcs and circles in separate lines, a Bezier with its control points).
class TstCADAreaPaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void circleSteps_data();
    void circleSteps();
    void arcSteps_data();
    void arcSteps();
    void hugeArc();
    void cubicBezierPieces();
    void quadraticTypes_data();
    void quadraticTypes();
    void shrunkenArcBecomesLine();
    void unknownTypeAddsNothing();
    void overlaysSkipped_data();
    void overlaysSkipped();
    void drawEntitiesStrokesOnePath();
    void drawCircleXLines();
    void drawBezierControls();
    void paintOrder_data();
    void paintOrder();
    void repaintFollowsChanges_data();
    void repaintFollowsChanges();
    void repaintedDrawingMatchesStroke_data();
    void repaintedDrawingMatchesStroke();
};

namespace
{

constexpr double H = 300;

// An area of 400 x 300 pixels with the given scale and no offset: drawing point (x, y) is
// pixel (x * scale, 300 - y * scale).
void prepare(CADArea &area, double scale)
{
    area.resize(400, int(H));
    area.scale = scale;
    area.viewOffset = KPoint(0, 0);
}

QPointF elementPoint(const QPainterPath &path, int i)
{
    const QPainterPath::Element e = path.elementAt(i);
    return QPointF(e.x, e.y);
}

bool allLinesAfterMove(const QPainterPath &path)
{
    if (path.elementCount() == 0 || !path.elementAt(0).isMoveTo())
        return false;
    for (int i = 1; i < path.elementCount(); ++i)
        if (!path.elementAt(i).isLineTo())
            return false;
    return true;
}

bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-9)
{
    return std::fabs(a.x() - b.x()) < tolerance && std::fabs(a.y() - b.y()) < tolerance;
}

// The layer of a repaint a drawing step belongs to, told by the pen and brush each layer
// takes: the background fill, the highlighted vertex "#ffaa00", the grid "#808080", the
// drawing black 3 pixels wide, the highlighted segment and the lengthen and offset previews
// "cyan" (solid, dashed, dotted), the selection "#ff0000" 2 pixels wide and its rubber band, a
// closed polygon in the same pen, the move and tangent preview "#0080ff", the guide lines
// "#0030A0" 1 pixel wide, the measuring ruler 3 pixels wide, the marker of a guide line being
// placed, the extent "#aaaaaa", the rectangle black and the other shape tools "red" dash-dotted,
// the text cross "blue". The point markers of the tools, squares in the pen the painter holds,
// belong to no layer of their own: none.
QString layerOf(const RecordingPaintEngine::Step &step, const QSizeF &size)
{
    using Step = RecordingPaintEngine::Step;
    const QString colour = step.pen.color().name();
    const Qt::PenStyle style = step.pen.style();
    const double width = step.pen.widthF();
    if (step.kind == Step::Rect) {
        if (step.brush.style() == Qt::SolidPattern && step.brush.color() == QColor(Qt::white) &&
            step.bounds == QRectF(QPointF(0, 0), size))
            return QStringLiteral("background");
        if (step.brush.style() == Qt::SolidPattern &&
            step.brush.color() == QColor(0xaa, 0xaa, 0xaa, 100))
            return QStringLiteral("selection extent");
        if (style != Qt::NoPen && colour == QLatin1String("#0030a0"))
            return QStringLiteral("guide line being placed");
        return QString();
    }
    if (colour == QLatin1String("#ffaa00"))
        return QStringLiteral("highlighted vertex");
    if (colour == QLatin1String("#808080"))
        return QStringLiteral("grid");
    if (colour == QLatin1String("#000000") && style == Qt::SolidLine && width == 3 &&
        step.kind == Step::Path)
        return QStringLiteral("drawing");
    if (colour == QLatin1String("#000000") && style == Qt::DashDotLine)
        return QStringLiteral("rectangle preview");
    if (colour == QLatin1String("#00ffff") && style == Qt::SolidLine)
        return QStringLiteral("highlighted segment");
    if (colour == QLatin1String("#00ffff") && style == Qt::DashLine)
        return QStringLiteral("lengthen preview");
    if (colour == QLatin1String("#00ffff") && style == Qt::DotLine)
        return QStringLiteral("offset preview");
    if (colour == QLatin1String("#ff0000") && style == Qt::DashDotLine)
        return QStringLiteral("shape preview");
    if (colour == QLatin1String("#ff0000") && width == 2)
        return step.kind == Step::Polygon ? QStringLiteral("rubber band")
                                          : QStringLiteral("selection");
    if (colour == QLatin1String("#0080ff"))
        return QStringLiteral("copy preview");
    if (colour == QLatin1String("#0030a0"))
        return width == 1 ? QStringLiteral("guide lines") : QStringLiteral("measuring ruler");
    if (colour == QLatin1String("#0000ff"))
        return QStringLiteral("text preview");
    return QStringLiteral("unknown: %1 %2 %3").arg(colour).arg(int(style)).arg(width);
}

} // namespace

void TstCADAreaPaint::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
}

void TstCADAreaPaint::init()
{
    CADdata = cad_settings_t();
}

void TstCADAreaPaint::circleSteps_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("lines");
    // 20 pixels: min(60, 90) / 2 = 30 a half; 50 pixels: 90 / 2 = 45 a half.
    QTest::newRow("radius 20 pixels") << 2.0 << 60;
    QTest::newRow("radius 50 pixels") << 5.0 << 90;
    // 0.5 pixel: 1.5 / 2 rounds to 1, raised to 3 a half.
    QTest::newRow("radius half a pixel") << 0.05 << 6;
}

void TstCADAreaPaint::circleSteps()
{
    QFETCH(double, scale);
    QFETCH(int, lines);
    CADArea area(nullptr);
    prepare(area, scale);
    KEntityPolyline *polyline = addPolyline(area, {circle(20, 15, 10)});
    QPainterPath path;
    area.polyline2path(polyline, path);
    QCOMPARE(path.elementCount(), 1 + lines);
    QVERIFY(allLinesAfterMove(path));
    const QPointF centre(20 * scale, H - 15 * scale);
    const QPointF left(10 * scale, H - 15 * scale);
    QVERIFY(near(elementPoint(path, 0), left));
    QVERIFY(near(elementPoint(path, lines), left, 1e-6));
    for (int i = 0; i <= lines; ++i) {
        const QPointF p = elementPoint(path, i);
        QVERIFY(std::fabs(std::hypot(p.x() - centre.x(), p.y() - centre.y()) - 10 * scale) < 1e-6);
    }
    // The lower half first (pixel Y grows downwards).
    QVERIFY(elementPoint(path, lines / 4).y() > centre.y());
    QVERIFY(elementPoint(path, 3 * lines / 4).y() < centre.y());
}

void TstCADAreaPaint::arcSteps_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("steps");
    // Start at angle 0, end at angle pi/2: a quarter counter-clockwise, three quarters
    // clockwise.
    QTest::newRow("quarter, 1 pixel") << 1.0 << 1 << 3;
    QTest::newRow("quarter, 11 pixels: 8.25") << 11.0 << 1 << 8;
    QTest::newRow("quarter, 11.5 pixels: 8.625 rounds up") << 11.5 << 1 << 9;
    QTest::newRow("three quarters clockwise, 10 pixels: 22.5") << 10.0 << -1 << 23;
    QTest::newRow("quarter, 200 pixels: 90 a turn") << 200.0 << 1 << 23;
}

void TstCADAreaPaint::arcSteps()
{
    QFETCH(double, radius);
    QFETCH(int, direction);
    QFETCH(int, steps);
    CADArea area(nullptr);
    prepare(area, 1);
    KPoint start(100 + radius, 100), end(100, 100 + radius), centre(100, 100);
    QPainterPath path;
    path.moveTo(100 + radius, H - 100);
    area.arc2path(&start, &end, &centre, direction, path);
    QCOMPARE(path.elementCount(), 1 + steps);
    QVERIFY(allLinesAfterMove(path));
    QVERIFY(near(elementPoint(path, steps), QPointF(100, H - 100 - radius), 1e-9));
    // Counter-clockwise the first step goes up on the screen, clockwise down.
    QVERIFY(direction > 0 ? elementPoint(path, 1).y() < H - 100 : elementPoint(path, 1).y() > H - 100);

    // The same arc in upward pixels on a painter: as many separate lines, joined end to end.
    RecordingPaintDevice device;
    QPainter painter(&device);
    area.drawArcX(painter, &start, &end, &centre, direction);
    painter.end();
    const auto &lines = device.engine()->lines;
    QCOMPARE(lines.size(), steps);
    QVERIFY(near(lines.first().line.p1(), QPointF(100 + radius, H - 100)));
    for (int i = 1; i < lines.size(); ++i)
        QVERIFY(near(lines.at(i).line.p1(), lines.at(i - 1).line.p2()));
    QVERIFY(near(lines.last().line.p2(), QPointF(100, H - 100 - radius), 1e-9));
}

void TstCADAreaPaint::hugeArc()
{
    CADArea area(nullptr);
    prepare(area, 1);
    KPoint start(200001, 0), end(1, 200000), centre(1, 0);
    QPainterPath path;
    path.moveTo(200001, H);
    area.arc2path(&start, &end, &centre, 1, path);
    QCOMPARE(path.elementCount(), 2);
    QVERIFY(near(elementPoint(path, 1), QPointF(1, H - 200000)));

    RecordingPaintDevice device;
    QPainter painter(&device);
    area.drawArcX(painter, &start, &end, &centre, 1);
    painter.end();
    QVERIFY(device.engine()->lines.isEmpty());
    // Nor on a painter that is not active.
    KPoint s(11, 0), e(1, 10), c(1, 0);
    QPainter idle;
    area.drawArcX(idle, &s, &e, &c, 1);
}

void TstCADAreaPaint::cubicBezierPieces()
{
    CADArea area(nullptr);
    prepare(area, 1);
    KEntityPolyline *polyline = addPolyline(
        area, {segment(KEntitySegment::CubicBezier, {0, 0}, {40, 0}, {10, 20}, {30, 20})});
    QPainterPath path;
    area.polyline2path(polyline, path);
    QCOMPARE(path.elementCount(), 31);
    QVERIFY(allLinesAfterMove(path));
    QCOMPARE(elementPoint(path, 0), QPointF(0, H));
    QCOMPARE(elementPoint(path, 30), QPointF(40, H));
    // t = 1/2: (3.75 + 11.25 + 5, 7.5 + 7.5) = (20, 15).
    QVERIFY(near(elementPoint(path, 15), QPointF(20, H - 15)));
    // t = 1/30: 3 (29/30)^2 (1/30) 10 + 3 (29/30) (1/30)^2 30 + (1/30)^3 40 across.
    const double t = 1.0 / 30, u = 1 - t;
    QVERIFY(near(elementPoint(path, 1), QPointF(3 * u * u * t * 10 + 3 * u * t * t * 30 + t * t * t * 40,
                                      H - (3 * u * u * t * 20 + 3 * u * t * t * 20))));
}

void TstCADAreaPaint::quadraticTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("quadratic Bezier") << 3;
    QTest::newRow("type 5") << 5;
}

void TstCADAreaPaint::quadraticTypes()
{
    QFETCH(int, type);
    CADArea area(nullptr);
    prepare(area, 1);
    KEntityPolyline *polyline = addPolyline(area, {segment(type, {0, 0}, {20, 0}, {10, 20})});
    QPainterPath path;
    area.polyline2path(polyline, path);
    QCOMPARE(path.elementCount(), 31);
    QVERIFY(allLinesAfterMove(path));
    // t = 1/2: 0.5 * 10 + 0.25 * 20 = 10 across, 0.5 * 20 = 10 up.
    QVERIFY(near(elementPoint(path, 15), QPointF(10, H - 10)));
    QCOMPARE(elementPoint(path, 30), QPointF(20, H));
}

void TstCADAreaPaint::shrunkenArcBecomesLine()
{
    LogCapture log;
    CADArea area(nullptr);
    prepare(area, 1);
    KEntitySegment *shrunk = arc({10, 0}, {20, 0}, {15, -1e6}, 1, 5e-7);
    KEntityPolyline *polyline = addPolyline(area, {line(0, 0, 10, 0), shrunk});
    QPainterPath path;
    area.polyline2path(polyline, path);
    QCOMPARE(path.elementCount(), 3);
    QVERIFY(allLinesAfterMove(path));
    QCOMPARE(elementPoint(path, 2), QPointF(20, H));
    QCOMPARE(shrunk->type, int(KEntitySegment::Line));
    QVERIFY(log.contains(QStringLiteral("CAD==ARC==BULGE")));

    // A real arc is stepped.
    KEntitySegment *round = arc({0, 0}, {20, 0}, {10, 0}, 1, 1);
    KEntityPolyline *second = addPolyline(area, {round});
    QPainterPath arcPath;
    area.polyline2path(second, arcPath);
    QVERIFY(arcPath.elementCount() > 3);
    QCOMPARE(round->type, int(KEntitySegment::Arc));
}

void TstCADAreaPaint::unknownTypeAddsNothing()
{
    LogCapture log;
    CADArea area(nullptr);
    prepare(area, 1);
    KEntityPolyline *polyline =
        addPolyline(area, {line(0, 0, 10, 0), segment(7, {10, 0}, {20, 5}),
                           segment(-1, {20, 5}, {25, 5}), line(20, 5, 30, 0)});
    QPainterPath path;
    area.polyline2path(polyline, path);
    // The line after them starts where the path stood: (10, 0).
    QCOMPARE(path.elementCount(), 3);
    QVERIFY(allLinesAfterMove(path));
    QCOMPARE(elementPoint(path, 1), QPointF(10, H));
    QCOMPARE(elementPoint(path, 2), QPointF(30, H));
    QVERIFY(log.contains(QStringLiteral("polyline2path::UNKNOWN SEGMENT TYPE:: 7")));
    QVERIFY(log.contains(QStringLiteral("polyline2path::UNKNOWN SEGMENT TYPE:: -1")));
}

void TstCADAreaPaint::overlaysSkipped_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("selectMiddle");
    QTest::addColumn<bool>("highlightLast");
    // Element kinds of the path: M a move, L a line.
    QTest::addColumn<QString>("elements");
    QTest::newRow("select mode: the selection skipped")
        << 1 << true << false << QStringLiteral("MLML");
    QTest::newRow("other mode: the selection drawn")
        << 3 << true << false << QStringLiteral("MLLL");
    QTest::newRow("highlighted skipped outside select mode")
        << 0 << false << true << QStringLiteral("MLLM");
    // Two moves in a row are one.
    QTest::newRow("both in select mode") << 1 << true << true << QStringLiteral("MLM");
}

void TstCADAreaPaint::overlaysSkipped()
{
    QFETCH(int, mode);
    QFETCH(bool, selectMiddle);
    QFETCH(bool, highlightLast);
    QFETCH(QString, elements);
    CADArea area(nullptr);
    prepare(area, 1);
    KEntitySegment *a = line(0, 0, 10, 0);
    KEntitySegment *b = line(10, 0, 10, 10);
    KEntitySegment *c = line(10, 10, 0, 10);
    KEntityPolyline *polyline = addPolyline(area, {a, b, c});
    area.mode = mode;
    if (selectMiddle)
        area.selectedList = {b};
    if (highlightLast)
        area.highlightedSegment = c;
    QPainterPath path;
    area.polyline2path(polyline, path);
    QString kinds;
    for (int i = 0; i < path.elementCount(); ++i)
        kinds += path.elementAt(i).isMoveTo() ? QLatin1Char('M') : QLatin1Char('L');
    QCOMPARE(kinds, elements);
    // The path ends where the last segment ends, drawn or not.
    QCOMPARE(elementPoint(path, path.elementCount() - 1), QPointF(0, H - 10));
    if (path.elementCount() == 4)
        QCOMPARE(elementPoint(path, 2), QPointF(10, H - 10));
}

void TstCADAreaPaint::drawEntitiesStrokesOnePath()
{
    CADArea area(nullptr);
    prepare(area, 1);
    addPolyline(area, {line(0, 0, 10, 0)});
    addPolyline(area, {});
    addPolyline(area, {line(20, 0, 30, 0), line(30, 0, 30, 10)});
    RecordingPaintDevice device;
    QPainter painter(&device);
    area.drawEntities(painter);
    painter.end();
    const auto &paths = device.engine()->paths;
    QCOMPARE(paths.size(), 1);
    QCOMPARE(paths.first().path.elementCount(), 5);
    QColor black(Qt::black);
    black.setAlpha(250);
    QCOMPARE(paths.first().pen.color(), black);
    QCOMPARE(paths.first().pen.widthF(), 3.0);
    QCOMPARE(paths.first().pen.style(), Qt::SolidLine);
}

void TstCADAreaPaint::drawCircleXLines()
{
    CADArea area(nullptr);
    prepare(area, 2);
    area.viewOffset = KPoint(5, -5);
    RecordingPaintDevice device;
    QPainter painter(&device);
    QPen pen(Qt::blue);
    painter.setPen(pen);
    area.drawCircleX(painter, KPoint(20, 15), 10);
    painter.end();
    const auto &lines = device.engine()->lines;
    QCOMPARE(lines.size(), 60);
    // Centre in widget pixels: ((20 + 5) * 2, 300 - (15 - 5) * 2) = (50, 280).
    const QPointF centre(50, 280);
    QVERIFY(near(lines.first().line.p1(), QPointF(30, 280)));
    QVERIFY(near(lines.last().line.p2(), QPointF(30, 280), 1e-6));
    for (const auto &l : lines) {
        QCOMPARE(l.pen.color(), QColor(Qt::blue));
        const QPointF p = l.line.p2();
        QVERIFY(std::fabs(std::hypot(p.x() - centre.x(), p.y() - centre.y()) - 20) < 1e-6);
    }
}

void TstCADAreaPaint::drawBezierControls()
{
    CADArea area(nullptr);
    prepare(area, 1);
    KEntitySegment *cubic =
        segment(KEntitySegment::CubicBezier, {0.5, 0}, {40, 0}, {10.7, 20}, {30, 20.2});
    addPolyline(area, {cubic});
    RecordingPaintDevice device;
    QPainter painter(&device);
    QPen pen(Qt::blue);
    pen.setWidthF(2);
    painter.setPen(pen);
    area.drawBezier(painter, cubic);
    QColor red(Qt::red);
    red.setAlpha(250);
    QCOMPARE(painter.pen().color(), red);
    QCOMPARE(painter.pen().widthF(), 3.0);
    painter.end();

    const RecordingPaintEngine *engine = device.engine();
    QCOMPARE(engine->paths.size(), 1);
    QCOMPARE(engine->paths.first().pen.color(), QColor(Qt::blue));
    QCOMPARE(engine->paths.first().path.elementCount(), 31);
    // The legs in whole pixels: start (0.5, 300) to (10.7, 280), (30, 279.8) to end (40, 300).
    QCOMPARE(engine->lines.size(), 2);
    QCOMPARE(engine->lines.at(0).line, QLineF(0, 300, 10, 280));
    QCOMPARE(engine->lines.at(1).line, QLineF(30, 279, 40, 300));
    QColor black(Qt::black);
    black.setAlpha(250);
    QCOMPARE(engine->lines.at(0).pen.color(), black);
    QCOMPARE(engine->lines.at(0).pen.widthF(), 1.0);
    QCOMPARE(engine->rects.size(), 2);
    QCOMPARE(engine->rects.at(0), QRectF(7.7, 277, 6, 6));
    QCOMPARE(engine->rects.at(1), QRectF(27, 276.8, 6, 6));

    // The quadratic shows its one control point, both legs towards it.
    KEntitySegment *quadratic = segment(KEntitySegment::QuadraticBezier, {0, 0}, {20, 0}, {10, 20});
    addPolyline(area, {quadratic});
    RecordingPaintDevice second;
    QPainter other(&second);
    area.drawBezier2(other, quadratic);
    QCOMPARE(other.pen().color(), red);
    other.end();
    QCOMPARE(second.engine()->lines.size(), 2);
    QCOMPARE(second.engine()->lines.at(0).line, QLineF(0, 300, 10, 280));
    QCOMPARE(second.engine()->lines.at(1).line, QLineF(20, 300, 10, 280));
    QCOMPARE(second.engine()->rects.size(), 1);
}

void TstCADAreaPaint::paintOrder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("selectStarted");
    QTest::addColumn<int>("selectMode");
    QTest::addColumn<QStringList>("layers");

    // Every layer has something to draw; each row lists the layers in the order a repaint
    // draws them. The selection and the move preview draw in select mode only, the chosen
    // circle of the tangent tool in tangent mode; the mode's own layer comes last.
    const QStringList under{"background", "highlighted vertex", "grid", "drawing",
                            "highlighted segment"};
    QTest::newRow("no mode") << 0 << 0 << 0 << under + QStringList{"guide lines"};
    QTest::newRow("select, extent")
        << 1 << 0 << 0
        << under + QStringList{"selection", "copy preview", "guide lines", "selection extent"};
    QTest::newRow("select, rubber band")
        << 1 << 1 << 0
        << under + QStringList{"selection", "copy preview", "guide lines", "rubber band"};
    QTest::newRow("select, lengthen preview under the selection")
        << 1 << 0 << 11
        << under + QStringList{"lengthen preview", "selection", "copy preview", "guide lines",
                               "selection extent"};
    QTest::newRow("rectangle") << 2 << 0 << 0
                               << under + QStringList{"guide lines", "rectangle preview"};
    QTest::newRow("polyline") << 3 << 0 << 0 << under + QStringList{"guide lines", "shape preview"};
    QTest::newRow("circle") << 4 << 0 << 0 << under + QStringList{"guide lines", "shape preview"};
    QTest::newRow("dot adds nothing") << 5 << 0 << 0 << under + QStringList{"guide lines"};
    QTest::newRow("arc") << 6 << 0 << 0 << under + QStringList{"guide lines", "shape preview"};
    QTest::newRow("tangent: the chosen circle")
        << 7 << 0 << 0 << under + QStringList{"copy preview", "guide lines"};
    QTest::newRow("text") << 12 << 0 << 0 << under + QStringList{"guide lines", "text preview"};
    QTest::newRow("spline") << 13 << 0 << 0 << under + QStringList{"guide lines", "shape preview"};
    QTest::newRow("ruler") << 15 << 0 << 0 << under + QStringList{"guide lines", "measuring ruler"};
    QTest::newRow("guide line") << 16 << 0 << 0
                                << under + QStringList{"guide lines", "guide line being placed"};
    QTest::newRow("lengthen preview")
        << 0 << 0 << 11 << under + QStringList{"lengthen preview", "guide lines"};
    QTest::newRow("offset preview")
        << 0 << 0 << 12 << under + QStringList{"offset preview", "guide lines"};
}

void TstCADAreaPaint::paintOrder()
{
    QFETCH(int, mode);
    QFETCH(int, selectStarted);
    QFETCH(int, selectMode);
    QFETCH(QStringList, layers);
    CADArea area(nullptr);
    area.resize(200, 100);
    area.mode = mode;
    area.selectStarted = selectStarted;
    CADdata.select_mode = selectMode;
    // A grid of 1 unit at 6 pixels a unit.
    KRuler ruler(nullptr, 0);
    ruler.stepIndex = 9;
    area.horizontalRuler = &ruler;
    area.gridStep = 1;
    area.fitScale = 2;
    area.zoom = 3;
    area.scale = 0;
    addPolyline(area, {line(1, 1, 10, 1)});
    KEntitySegment *highlighted = line(1, 3, 10, 3);
    addPolyline(area, {highlighted});
    area.highlightedSegment = highlighted;
    KEntitySegment *first = line(1, 5, 10, 5);
    KEntitySegment *second = line(1, 7, 10, 7);
    addPolyline(area, {first});
    addPolyline(area, {second});
    area.selectSegment(first);
    area.selectSegment(second);
    KEntitySegment *chosen = circle(25, 8, 2);
    addPolyline(area, {chosen});
    area.tangentSegment1 = chosen;
    area.vertexState = 1;
    area.vertexPoint = KPoint(20, 10);
    area.lengthenSegment = new KEntitySegment(highlighted);
    area.offsetSegments = {new KEntitySegment(highlighted)};
    area.moveStarted = 1;
    area.moveStart = KPoint(0, 0);
    area.moveCurrent = KPoint(2, 2);
    area.copyList = {new KEntitySegment(first)};
    area.ownedCopies = area.copyList;
    area.xlineList = {cad_guideline_t{{0, 0}, {1, 1}}, cad_guideline_t{{0, 1}, {1, 0}}};
    area.selectStart = KPoint(1, 1);
    area.selectEnd = KPoint(12, 9);
    area.drawStep = 1;
    area.currentRect.start_x = area.currentRect.start_y = 1;
    area.currentRect.width = 3;
    area.currentRect.height = 2;
    for (draw_polyline_t *record : {&area.currentPolyline, &area.currentSpline}) {
        record->points = {KPoint(1, 1)};
        record->start_x = record->start_y = 1;
        record->end_x = record->end_y = 4;
    }
    area.currentCircle.center_x = 10;
    area.currentCircle.center_y = 8;
    area.currentCircle.radius = 3;
    area.currentArc.start = KPoint(1, 1);
    area.currentArc.end = KPoint(4, 4);
    area.textPos = KPoint(10, 8);
    area.rulerStart = area.xlineStart = KPoint(10, 8);

    RecordingPaintDevice device(200, 100);
    QPainter painter(&device);
    area.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    painter.end();
    QCOMPARE(area.scale, 6.0);
    QStringList painted;
    for (const RecordingPaintEngine::Step &step : qAsConst(device.engine()->steps)) {
        const QString layer = layerOf(step, QSizeF(200, 100));
        if (!layer.isEmpty() && (painted.isEmpty() || painted.last() != layer))
            painted.append(layer);
    }
    QCOMPARE(painted, layers);
}

void TstCADAreaPaint::repaintFollowsChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QPoint>("drawn");
    QTest::addColumn<QPoint>("cleared");

    // The line (100, 100)-(200, 100) at scale 1 in a 400 x 300 area lies on pixel row 200;
    // the 3-pixel pen covers rows 198.5 to 201.5, so row 199 is black at alpha 250 on white.
    // Each change is made in place after a first repaint; the second repaint must show it.
    QTest::newRow("unchanged") << "none" << QPoint(150, 199) << QPoint(150, 149);
    // Both ends moved up 50 units: row 150, so row 149 is drawn and row 199 is white.
    QTest::newRow("segment moved") << "move" << QPoint(150, 149) << QPoint(150, 199);
    // Offset y 50: pixel row 300 - 150 = 150.
    QTest::newRow("view offset") << "offset" << QPoint(150, 149) << QPoint(150, 199);
    // Zoom 2: x from 200 to 400, row 300 - 200 = 100.
    QTest::newRow("zoom") << "zoom" << QPoint(300, 99) << QPoint(150, 199);
    // 100 pixels taller: row 400 - 100 = 300.
    QTest::newRow("taller") << "resize" << QPoint(150, 299) << QPoint(150, 199);
    // An arc about (150, 100) of radius 50 from (200, 100) counter-clockwise to (100, 100):
    // its top at (150, 150) is pixel row 150, the chord's row 200 is white in the middle.
    QTest::newRow("line became arc") << "arc" << QPoint(150, 149) << QPoint(150, 199);
    QTest::newRow("polyline removed") << "remove" << QPoint(-1, -1) << QPoint(150, 199);
}

void TstCADAreaPaint::repaintFollowsChanges()
{
    QFETCH(QString, change);
    QFETCH(QPoint, drawn);
    QFETCH(QPoint, cleared);
    CADArea area(nullptr);
    area.resize(400, int(H));
    area.fitScale = 1;
    area.zoom = 1;
    area.viewOffset = KPoint(0, 0);
    KEntitySegment *s = line(100, 100, 200, 100);
    addPolyline(area, {s});
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    area.render(&image);
    QCOMPARE(image.pixelColor(150, 199), QColor(5, 5, 5));
    if (change == QLatin1String("move")) {
        s->start.y = 150;
        s->end.y = 150;
    } else if (change == QLatin1String("offset")) {
        area.viewOffset = KPoint(0, 50);
    } else if (change == QLatin1String("zoom")) {
        area.zoom = 2;
    } else if (change == QLatin1String("resize")) {
        area.resize(400, 400);
    } else if (change == QLatin1String("arc")) {
        s->type = KEntitySegment::Arc;
        s->center = KPoint(150, 100);
        s->direction = 1;
        s->bulge = 1;
        s->start = KPoint(200, 100);
        s->end = KPoint(100, 100);
    }
    // A polyline taken out of the drawing is the caller's to free.
    std::unique_ptr<KEntityPolyline> removed;
    if (change == QLatin1String("remove")) {
        removed.reset(area.polylines.takeFirst());
        qDeleteAll(removed->segments);
    }
    image.fill(Qt::red);
    area.render(&image);
    if (drawn.x() >= 0)
        QCOMPARE(image.pixelColor(drawn), QColor(5, 5, 5));
    QCOMPARE(image.pixelColor(cleared), QColor(Qt::white));
}

void TstCADAreaPaint::repaintedDrawingMatchesStroke_data()
{
    QTest::addColumn<QString>("change");

    QTest::newRow("unchanged") << "none";
    QTest::newRow("segment highlighted") << "highlight";
    QTest::newRow("segment moved") << "move";
    QTest::newRow("arc shrunk under the pen") << "shrink";
    QTest::newRow("selection in select mode") << "select";
    QTest::newRow("many segments moved") << "move many";
    QTest::newRow("polyline removed") << "remove";
}

void TstCADAreaPaint::repaintedDrawingMatchesStroke()
{
    // Crossing lines and arcs, some arcs narrower than the pen: after a first repaint and a
    // change in place, the drawing painted on an image must give the pixels of the whole
    // drawing stroked again (crossings blended once).
    QFETCH(QString, change);
    CADArea area(nullptr);
    area.resize(300, 200);
    area.fitScale = 1;
    area.zoom = 1;
    area.viewOffset = KPoint(0, 0);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> across(0, 300), down(0, 200), radius(0.5, 60);
    for (int i = 0; i < 200; ++i) {
        const KPoint a(across(random), down(random));
        if (i % 2 == 0) {
            addPolyline(area, {line(a.x, a.y, across(random), down(random))});
        } else {
            const double r = i % 10 == 1 ? 1.2 : radius(random);
            addPolyline(area, {arc(KPoint(a.x + r, a.y), KPoint(a.x - r, a.y), a, 1, 1)});
        }
    }
    area.scale = 1;
    // The drawing on white through a raster painter.
    auto repaint = [&area] {
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        area.drawEntities(painter);
        return image;
    };
    // The view moved away and back: the whole drawing stroked again.
    auto restroke = [&area, &repaint] {
        area.viewOffset.x += 1;
        repaint();
        area.viewOffset.x -= 1;
        return repaint();
    };
    const QImage first = repaint();
    QVERIFY(first == restroke());
    auto shift = [](KEntitySegment *s, double dx, double dy) {
        for (KPoint *p : {&s->start, &s->end, &s->center}) {
            p->x += dx;
            p->y += dy;
        }
    };
    std::unique_ptr<KEntityPolyline> removed;
    if (change == QLatin1String("highlight")) {
        area.highlightedSegment = area.polylines[10]->segments.first();
    } else if (change == QLatin1String("move")) {
        shift(area.polylines[20]->segments.first(), 7.3, -4.1);
        shift(area.polylines[41]->segments.first(), -12.5, 3);
    } else if (change == QLatin1String("shrink")) {
        // The arc about its centre c from c + (r, 0) to c - (r, 0), now of radius 1.
        KEntitySegment *s = area.polylines[23]->segments.first();
        s->start = KPoint(s->center.x + 1, s->center.y);
        s->end = KPoint(s->center.x - 1, s->center.y);
    } else if (change == QLatin1String("select")) {
        area.mode = 1;
        area.selectedList = {area.polylines[4]->segments.first(),
                             area.polylines[5]->segments.first()};
    } else if (change == QLatin1String("move many")) {
        for (int i = 0; i < 100; ++i)
            shift(area.polylines[i]->segments.first(), 2.5, 1.5);
    } else if (change == QLatin1String("remove")) {
        removed.reset(area.polylines.takeAt(33));
        qDeleteAll(removed->segments);
    }
    const QImage changed = repaint();
    // Once more, nothing changed.
    QVERIFY(repaint() == changed);
    QVERIFY(restroke() == changed);
}

ZEL_TEST(TstCADAreaPaint)
#include "tst_cadarea_paint.moc"
