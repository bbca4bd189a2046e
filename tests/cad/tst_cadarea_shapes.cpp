#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/cadspline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <support/cadview.h>
#include <support/recordingpaintdevice.h>
#include <support/zeltestregistry.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace cadview;

// The shape drawing tools of the drawing area, driven by pointer events and typed values:
// the rectangle from its two corners to its four one-segment polylines in one undo step, the
// polyline with its typed length, angle, extents and start, the spline, the circle with its
// typed radius and centre, the arc through three points or of a typed radius.
class TstCADAreaShapes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rectangleEndToEnd();
    void rectangleOfOnePoint();
    void rectangleTypedSize();
    void rectangleSignalCarriesLiveRecord();
    void polylineFinished_data();
    void polylineFinished();
    void polylineLengthAndAngle();
    void polylineAngleWithExtent_data();
    void polylineAngleWithExtent();
    void polylineTypedStart();
    void spline();
    void circleTypedRadius();
    void circleTypedCentre();
    void arcThroughThreePoints();
    void arcTypedRadius_data();
    void arcTypedRadius();
    void rubberBands();
    void leavingToolDropsShape();

private:
    QTemporaryDir m_profiles;
};

namespace
{

// The pixel of drawing point (x, y) in the view of cadview: (100 + 10 x, 200 - 10 y).
QPointF pixel(double x, double y)
{
    return QPointF(100 + 10 * x, 200 - 10 * y);
}

void clickAt(CADArea &area, double x, double y)
{
    move(area, pixel(x, y));
    press(area, pixel(x, y));
    release(area, pixel(x, y));
}

bool isLine(const KEntityPolyline *polyline, double x1, double y1, double x2, double y2)
{
    if (polyline->segments.size() != 1)
        return false;
    const KEntitySegment *s = polyline->segments.first();
    return s->type == KEntitySegment::Line && nearValue(s->start.x, x1) &&
           nearValue(s->start.y, y1) && nearValue(s->end.x, x2) && nearValue(s->end.y, y2);
}

} // namespace

void TstCADAreaShapes::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADAreaShapes::init()
{
    CADdata = cad_settings_t();
}

void TstCADAreaShapes::cleanup()
{
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
}

void TstCADAreaShapes::rectangleEndToEnd()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeRectangle();
    QCOMPARE(area.mode, 2);
    clickAt(area, 0, 0);
    move(area, pixel(7, 3));
    clickAt(area, 10, 5);
    // Counter-clockwise from the lower-left corner.
    QCOMPARE(area.polylines.size(), 4);
    QVERIFY(isLine(area.polylines.at(0), 0, 0, 10, 0));
    QVERIFY(isLine(area.polylines.at(1), 10, 0, 10, 5));
    QVERIFY(isLine(area.polylines.at(2), 10, 5, 0, 5));
    QVERIFY(isLine(area.polylines.at(3), 0, 5, 0, 0));
    for (const KEntityPolyline *polyline : qAsConst(area.polylines))
        QCOMPARE(polyline->name, QStringLiteral("cad"));
    QCOMPARE(CadUndoList.size(), 1);
    QCOMPARE(CadUndoList.last()->action, 11);
    QCOMPARE(CadUndoList.last()->addList, area.polylines);
    QVERIFY(area.backupIdleTimer.isActive());
    QVERIFY(area.backupMaxTimer.isActive());
    QCOMPARE(area.drawStep, 0);

    const QString name = m_profiles.filePath(QStringLiteral("rectangle.ucad"));
    QVERIFY(area.saveJsonProject(name));
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray parts =
        QJsonDocument::fromJson(file.readAll()).object().value("parts_list").toArray();
    QCOMPARE(parts.size(), 4);

    key(area, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
    QVERIFY(area.polylines.isEmpty());
}

void TstCADAreaShapes::rectangleOfOnePoint()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeRectangle();
    clickAt(area, 3, 2);
    clickAt(area, 3, 2);
    QCOMPARE(area.polylines.size(), 1);
    QVERIFY(isLine(area.polylines.first(), 3, 2, 3, 2));
    QCOMPARE(CadUndoList.size(), 1);
}

void TstCADAreaShapes::rectangleTypedSize()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeRectangle();
    // Typed before the first click: dropped.
    area.changeRectWidth(1);
    area.changeRectHeight(1);
    clickAt(area, 5, 5);
    area.changeRectWidth(4);
    area.changeRectHeight(3);
    // The second click down and to the left: the lower-left corner, the typed size.
    clickAt(area, 2, 1);
    QCOMPARE(area.polylines.size(), 4);
    QVERIFY(isLine(area.polylines.at(0), 2, 1, 6, 1));
    QVERIFY(isLine(area.polylines.at(1), 6, 1, 6, 4));
    QVERIFY(isLine(area.polylines.at(2), 6, 4, 2, 4));
    QVERIFY(isLine(area.polylines.at(3), 2, 4, 2, 1));
    // The next rectangle takes its size from the clicks again.
    clickAt(area, 0, 0);
    clickAt(area, 1, 2);
    QCOMPARE(area.polylines.size(), 8);
    QVERIFY(isLine(area.polylines.at(5), 1, 0, 1, 2));
}

void TstCADAreaShapes::rectangleSignalCarriesLiveRecord()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeRectangle();
    QVector<double> widths;
    connect(&area, &CADArea::signalRectChange, this, [&](draw_rectangle_t *rect) {
        QCOMPARE(rect, &area.currentRect);
        widths.append(rect->width);
    });
    clickAt(area, 1, 1);
    move(area, pixel(4, 2));
    area.changeRectWidth(7);
    // The first click's move and press, the move to (4, 2), the typed width.
    QCOMPARE(widths.mid(widths.size() - 2), QVector<double>({3, 7}));
}

void TstCADAreaShapes::polylineFinished_data()
{
    QTest::addColumn<int>("vertices");
    QTest::addColumn<int>("segments");
    QTest::newRow("no vertex") << 0 << 0;
    QTest::newRow("one vertex: a zero-length segment") << 1 << 1;
    QTest::newRow("three vertices") << 3 << 2;
}

void TstCADAreaShapes::polylineFinished()
{
    QFETCH(int, vertices);
    QFETCH(int, segments);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModePolyline();
    for (int i = 0; i < vertices; ++i)
        clickAt(area, i, 2 * i);
    move(area, pixel(9, 9));
    press(area, pixel(9, 9), Qt::RightButton);
    QCOMPARE(area.polylines.size(), segments);
    // One step even when nothing was added.
    QCOMPARE(CadUndoList.size(), 1);
    if (vertices == 1)
        QVERIFY(isLine(area.polylines.first(), 0, 0, 0, 0));
    if (vertices == 3)
        QVERIFY(isLine(area.polylines.last(), 1, 2, 2, 4));
    QVERIFY(area.currentPolyline.points.isEmpty());
    QCOMPARE(area.drawStep, 0);
}

void TstCADAreaShapes::polylineLengthAndAngle()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModePolyline();
    clickAt(area, 1, 1);
    // A length alone: the pointer's direction at that distance, still a rubber band.
    area.changePolylineLength(5);
    move(area, pixel(7, 9));
    QVERIFY(nearValue(area.cursor.x, 4) && nearValue(area.cursor.y, 5));
    QCOMPARE(area.currentPolyline.points.size(), 1);
    // Then an angle of 90 degrees: the vertex placed at once, 5 up.
    area.changePolylineAngle(90);
    QCOMPARE(area.currentPolyline.points.size(), 2);
    QVERIFY(nearValue(area.currentPolyline.points.last().x, 1) &&
            std::fabs(area.currentPolyline.points.last().y - 6) < 1e-9);
    // An angle of 0 alone constrains nothing.
    area.changePolylineAngle(0);
    move(area, pixel(3, 4));
    QVERIFY(nearValue(area.cursor.x, 3) && nearValue(area.cursor.y, 4));
    // 45 degrees alone: onto the diagonal through the start (1, 6); from (3, 7), 2 across and
    // 1 up, the smaller rise is kept: (2, 7).
    area.changePolylineAngle(45);
    move(area, pixel(3, 7));
    QVERIFY(nearValue(area.cursor.x, 2) && nearValue(area.cursor.y, 7));
    QCOMPARE(area.currentPolyline.points.size(), 2);
}

void TstCADAreaShapes::polylineAngleWithExtent_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("alongX");
    QTest::addColumn<double>("extent");
    QTest::addColumn<QPointF>("offset");
    // tan 30 = 0.57735: dX 10 gives (10, 5.7735), dY 5 gives (8.6603, 5).
    QTest::newRow("30 degrees, dX 10")
        << 30.0 << true << 10.0 << QPointF(10, 10 * std::tan(M_PI / 6));
    QTest::newRow("30 degrees, dY 5") << 30.0 << false << 5.0 << QPointF(5 / std::tan(M_PI / 6), 5);
    QTest::newRow("390 degrees is 30")
        << 390.0 << true << 10.0 << QPointF(10, 10 * std::tan(M_PI / 6));
    QTest::newRow("a negative extent, behind the start")
        << 30.0 << true << -10.0 << QPointF(-10, -10 * std::tan(M_PI / 6));
}

void TstCADAreaShapes::polylineAngleWithExtent()
{
    QFETCH(double, angle);
    QFETCH(bool, alongX);
    QFETCH(double, extent);
    QFETCH(QPointF, offset);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModePolyline();
    clickAt(area, 1, 2);
    if (alongX)
        area.changePolylineDx(extent);
    else
        area.changePolylineDy(extent);
    QCOMPARE(area.currentPolyline.points.size(), 1);
    area.changePolylineAngle(angle);
    QCOMPARE(area.currentPolyline.points.size(), 2);
    const KPoint v = area.currentPolyline.points.last();
    QVERIFY(std::fabs(v.x - (1 + offset.x())) < 1e-9 && std::fabs(v.y - (2 + offset.y())) < 1e-9);
}

void TstCADAreaShapes::polylineTypedStart()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModePolyline();
    area.changePolylineStartX(2.25);
    area.changePolylineStartY(-1.5);
    clickAt(area, 7, 7);
    QCOMPARE(area.currentPolyline.points.size(), 1);
    QCOMPARE(area.currentPolyline.points.first().x, 2.25);
    QCOMPARE(area.currentPolyline.points.first().y, -1.5);
    // After the first vertex the start is no longer typed.
    area.changePolylineStartX(9);
    QCOMPARE(area.currentPolyline.fix_start_x, false);
    // A value that is not a number changes nothing.
    area.changePolylineLength(std::nan(""));
    QVERIFY(!area.currentPolyline.fix_length);
}

void TstCADAreaShapes::spline()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeSpline();
    clickAt(area, 0, 0);
    clickAt(area, 4, 2);
    press(area, pixel(4, 2), Qt::RightButton);
    QVERIFY(area.polylines.isEmpty());
    QVERIFY(CadUndoList.isEmpty());

    clickAt(area, 0, 0);
    clickAt(area, 4, 2);
    clickAt(area, 8, 0);
    key(area, Qt::Key_Escape, QStringLiteral("\x1b"));
    QCOMPARE(area.polylines.size(), 2);
    CADSpline expected;
    expected.xs = {0, 4, 8};
    expected.ys = {0, 2, 0};
    expected.fillP12();
    QCOMPARE(expected.p1x.size(), 2);
    const QVector<KPoint> points{{0, 0}, {4, 2}, {8, 0}};
    for (int i = 0; i < 2; ++i) {
        const KEntitySegment *s = area.polylines.at(i)->segments.first();
        QCOMPARE(s->type, int(KEntitySegment::CubicBezier));
        QVERIFY(nearValue(s->start.x, points[i].x) && nearValue(s->start.y, points[i].y));
        QVERIFY(nearValue(s->end.x, points[i + 1].x) && nearValue(s->end.y, points[i + 1].y));
        QVERIFY(nearValue(s->center.x, expected.p1x[i]) && nearValue(s->center.y, expected.p1y[i]));
        QVERIFY(nearValue(s->knot2.x, expected.p2x[i]) && nearValue(s->knot2.y, expected.p2y[i]));
    }
    QCOMPARE(CadUndoList.size(), 1);
}

void TstCADAreaShapes::circleTypedRadius()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeCircle();
    QSignalSpy changed(&area, &CADArea::signalCircleChange);
    area.changeCircleRadius(2);
    // No centre placed: no signal for the typed radius.
    QCOMPARE(changed.count(), 0);
    clickAt(area, 1, 1);
    clickAt(area, 5, 3);
    QCOMPARE(area.polylines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const KEntitySegment *s = area.polylines.at(i)->segments.first();
        QCOMPARE(s->type, int(KEntitySegment::Circle));
        QCOMPARE(s->radius, 2.0);
    }
    QCOMPARE(area.polylines.at(1)->segments.first()->center.x, 5.0);
    QCOMPARE(CadUndoList.size(), 2);
    // Escape with no centre placed ends the typed radius.
    key(area, Qt::Key_Escape, QStringLiteral("\x1b"));
    QVERIFY(!area.currentCircle.fix_radius);
    clickAt(area, 0, 0);
    QCOMPARE(area.polylines.size(), 2);
    QCOMPARE(area.drawStep, 1);
    clickAt(area, 3, 4);
    QCOMPARE(area.polylines.last()->segments.first()->radius, 5.0);
}

void TstCADAreaShapes::circleTypedCentre()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeCircle();
    area.changeCircleCenterX(1);
    QCOMPARE(area.drawStep, 0);
    // The pointer's X is held to the typed one before the centre is placed.
    move(area, pixel(6, 6));
    QCOMPARE(area.cursor.x, 1.0);
    QSignalSpy changed(&area, &CADArea::signalCircleChange);
    area.changeCircleCenterY(2);
    QCOMPARE(area.drawStep, 1);
    QCOMPARE(changed.count(), 1);
    clickAt(area, 4, 6);
    QCOMPARE(area.polylines.size(), 1);
    const KEntitySegment *s = area.polylines.first()->segments.first();
    QCOMPARE(s->center.x, 1.0);
    QCOMPARE(s->center.y, 2.0);
    QVERIFY(nearValue(s->radius, 5));
}

void TstCADAreaShapes::arcThroughThreePoints()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeArc();
    // A radius typed before the first click is not used.
    area.changeArcRadius(100);
    clickAt(area, 0, 0);
    clickAt(area, 10, 0);
    clickAt(area, 5, 5);
    QCOMPARE(area.polylines.size(), 1);
    const KEntitySegment *s = area.polylines.first()->segments.first();
    QCOMPARE(s->type, int(KEntitySegment::Arc));
    QVERIFY(nearValue(s->center.x, 5) && nearValue(s->center.y, 0));
    QVERIFY(nearValue(s->start.x, 0) && nearValue(s->end.x, 10));
    // A half turn: bulge tan(pi / 4) = 1 in size.
    QVERIFY(std::fabs(std::fabs(s->bulge) - 1) < 1e-9);
    QCOMPARE(area.drawStep, 0);

    // Three points on a line: the chord only, nothing added.
    clickAt(area, 0, 1);
    clickAt(area, 10, 1);
    clickAt(area, 5, 1);
    QCOMPARE(area.polylines.size(), 1);
    QCOMPARE(area.drawStep, 0);
    QCOMPARE(CadUndoList.size(), 1);
}

void TstCADAreaShapes::arcTypedRadius_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QPointF>("centre");
    // Chord (0, 0)-(10, 0); radius 13 puts the centre 12 from its middle, on the side away
    // from the third point (5, 1), so that the arc passes over it.
    QTest::newRow("radius 13") << 13.0 << true << QPointF(5, -12);
    QTest::newRow("shorter than half the chord") << 2.0 << false << QPointF();
}

void TstCADAreaShapes::arcTypedRadius()
{
    QFETCH(double, radius);
    QFETCH(bool, added);
    QFETCH(QPointF, centre);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeArc();
    clickAt(area, 0, 0);
    area.changeArcRadius(radius);
    clickAt(area, 10, 0);
    clickAt(area, 5, 1);
    QCOMPARE(area.polylines.size(), added ? 1 : 0);
    if (added) {
        const KEntitySegment *s = area.polylines.first()->segments.first();
        QVERIFY(nearValue(s->center.x, centre.x()) && nearValue(s->center.y, centre.y()));
    }
    // Never a non-finite centre left in the record.
    QVERIFY(std::isfinite(area.currentArc.center.x) && std::isfinite(area.currentArc.center.y));
}

void TstCADAreaShapes::rubberBands()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    auto paint = [&area](void (CADArea::*band)(QPainter &)) {
        auto *device = new RecordingPaintDevice(Width, Height);
        QPainter painter(device);
        (area.*band)(painter);
        painter.end();
        return device;
    };
    const QColor black = [] {
        QColor c(Qt::black);
        c.setAlpha(250);
        return c;
    }();
    const QColor red = [] {
        QColor c(Qt::red);
        c.setAlpha(250);
        return c;
    }();

    // Rectangle from (0, 0) to the pointer at (10, 5): its closed outline, black dash-dot 2.
    area.changeModeRectangle();
    clickAt(area, 0, 0);
    move(area, pixel(10, 5));
    std::unique_ptr<RecordingPaintDevice> device(paint(&CADArea::drawRect));
    QCOMPARE(device->engine()->lines.size(), 4);
    QCOMPARE(device->engine()->lines.at(0).line, QLineF(100, 200, 200, 200));
    QCOMPARE(device->engine()->lines.at(2).line, QLineF(200, 150, 100, 150));
    QCOMPARE(device->engine()->lines.at(0).pen.color(), black);
    QCOMPARE(device->engine()->lines.at(0).pen.style(), Qt::DashDotLine);
    QCOMPARE(device->engine()->lines.at(0).pen.widthF(), 2.0);
    // A zero-size rubber band draws nothing.
    move(area, pixel(0, 0));
    device.reset(paint(&CADArea::drawRect));
    QVERIFY(device->engine()->lines.isEmpty() && device->engine()->rects.isEmpty());
    key(area, Qt::Key_Escape, QStringLiteral("\x1b"));
    // Before the first click: a 6 x 6 marker at the corner under the pointer.
    move(area, pixel(3, 2));
    device.reset(paint(&CADArea::drawRect));
    QCOMPARE(device->engine()->rects, QVector<QRectF>({QRectF(127, 177, 6, 6)}));

    // Polyline of two vertices and the segment to the pointer: markers, the red dash-dot
    // segment, then the solid path of width 3 through the vertices.
    area.changeModePolyline();
    clickAt(area, 0, 0);
    clickAt(area, 4, 0);
    move(area, pixel(4, 3));
    device.reset(paint(&CADArea::drawPolyline));
    QCOMPARE(device->engine()->lines.size(), 1);
    QCOMPARE(device->engine()->lines.first().line, QLineF(140, 200, 140, 170));
    QCOMPARE(device->engine()->lines.first().pen.color(), red);
    QCOMPARE(device->engine()->lines.first().pen.style(), Qt::DashDotLine);
    QCOMPARE(device->engine()->paths.size(), 1);
    QCOMPARE(device->engine()->paths.first().pen.widthF(), 3.0);
    QCOMPARE(device->engine()->paths.first().pen.style(), Qt::SolidLine);
    QCOMPARE(device->engine()->rects.size(), 2 + 2);

    // Circle about (0, 0) to the pointer at (2, 0): radius 20 pixels, two dash-dot halves of
    // 30 steps each.
    area.changeModeCircle();
    clickAt(area, 0, 0);
    move(area, pixel(2, 0));
    device.reset(paint(&CADArea::drawCircle));
    QCOMPARE(device->engine()->lines.size(), 60);
    QCOMPARE(device->engine()->lines.first().pen.color(), red);
    QCOMPARE(device->engine()->lines.first().pen.style(), Qt::DashDotLine);
    QCOMPARE(device->engine()->rects.size(), 2);

    // Arc after one click: the chord, in whole pixels.
    area.changeModeArc();
    clickAt(area, 0, 0);
    move(area, pixel(2.5, 1));
    device.reset(paint(&CADArea::drawArc));
    QCOMPARE(device->engine()->lines.size(), 1);
    QCOMPARE(device->engine()->lines.first().line, QLineF(100, 200, 125, 190));
}

void TstCADAreaShapes::leavingToolDropsShape()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModePolyline();
    clickAt(area, 1, 1);
    area.changeModeRectangle();
    QVERIFY(area.currentPolyline.points.isEmpty());
    area.changeModePolyline();
    clickAt(area, 2, 2);
    QCOMPARE(area.currentPolyline.points.size(), 1);
    QCOMPARE(area.currentPolyline.points.first().x, 2.0);

    area.changeModeCircle();
    area.changeCircleRadius(3);
    clickAt(area, 0, 0);
    QCOMPARE(area.polylines.size(), 1);
    area.changeModeSpline();
    QVERIFY(!area.currentCircle.fix_radius);
    clickAt(area, 0, 0);
    area.changeModeRectangle();
    QVERIFY(area.currentSpline.points.isEmpty());
    clickAt(area, 0, 0);
    area.changeModeArc();
    QCOMPARE(area.drawStep, 0);
    QVERIFY(area.polylines.size() == 1 && CadUndoList.size() == 1);
}

ZEL_TEST(TstCADAreaShapes)
#include "tst_cadarea_shapes.moc"
