#include "canvasrig.h"

#include <cam/importlayers.h>
#include <screen/windowshot.h>
#include <support/recordingpaintdevice.h>
#include <support/zeltestregistry.h>

#include <QPainter>
#include <QPainterPath>
#include <QtTest>

namespace
{

// The canvas painted on a recording device of its size.
void recordCanvas(CAMArea &area, RecordingPaintDevice &device)
{
    QPainter painter(&device);
    area.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
}

QPointF lastPoint(const QPainterPath &path)
{
    const QPainterPath::Element e = path.elementAt(path.elementCount() - 1);
    return QPointF(e.x, e.y);
}

bool pixelNear(const QPointF &a, const QPointF &b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// The texts recorded, in order.
QStringList recordedTexts(const RecordingPaintDevice &device)
{
    QStringList texts;
    for (const RecordingPaintEngine::Text &t : device.engine()->texts)
        texts << t.text;
    return texts;
}

// Every coordinate the recording holds lies within +-limit.
bool recordedWithin(const RecordingPaintDevice &device, double limit)
{
    auto inside = [limit](const QPointF &p) {
        return std::abs(p.x()) <= limit && std::abs(p.y()) <= limit;
    };
    const RecordingPaintEngine *e = device.engine();
    for (const QRectF &r : e->rects)
        if (!inside(r.topLeft()) || !inside(r.bottomRight()))
            return false;
    for (const RecordingPaintEngine::Line &l : e->lines)
        if (!inside(l.line.p1()) || !inside(l.line.p2()))
            return false;
    for (const RecordingPaintEngine::Text &t : e->texts)
        if (!inside(t.position))
            return false;
    return true;
}

// The rectangles of the end marks (6 x 6 pixels) among those recorded.
QVector<QRectF> markRects(const RecordingPaintDevice &device)
{
    QVector<QRectF> marks;
    for (const QRectF &r : device.engine()->rects)
        if (r.width() == 6 && r.height() == 6)
            marks << r;
    return marks;
}

// An open part of one line on a layer, its cut path a copy of its contour.
KImportPart *openStroke(double x1, double y1, double x2, double y2, int layer)
{
    auto *part = new KImportPart(1, QStringLiteral("0"));
    part->appendCmd(lineOf(x1, y1, x2, y2));
    part->layer_id = layer;
    part->updatePathsPreview();
    return part;
}

KSequencePart *sequenceEntry(KImportPart *part, KLead *lead)
{
    auto *entry = new KSequencePart;
    entry->part = part;
    entry->path = part->OutContours.value(0);
    entry->lead = lead;
    SequenceList << entry;
    return entry;
}

} // namespace

// What the CAM canvas paints: the pixels of the grid, the axes, the sheet and the parts in their
// layer colours, the run counter's rule; leads and contours as paths; the end marks, the
// sequence overlay and the ruler on a recording paint device; items beyond the pixel range.
class TstCAMAreaPaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pixels();
    void layerColours_data();
    void layerColours();
    void scaleBeyondGrid();
    void pixelsBeyondRangeSkipped();
    void gridCellBelowPixel();
    void leadPath_data();
    void leadPath();
    void contourArcs_data();
    void contourArcs();
    void endMarks();
    void sequenceOverlay();
    void rulerTexts();
    void selectionOverlays();
    void badInput();

private:
    QScopedPointer<CanvasScope> m_scope;
};

void TstCAMAreaPaint::initTestCase()
{
    m_scope.reset(new CanvasScope);
}

void TstCAMAreaPaint::cleanupTestCase()
{
    m_scope.reset();
}

void TstCAMAreaPaint::init()
{
    m_scope->reset();
}

void TstCAMAreaPaint::pixels()
{
    CanvasParts parts;
    KImportPart *square = parts.add(canvasSquare(15, 15, 20, 2));
    square->leads << canvasLead({10, 25}, {15, 25}, {10, 20});
    TestCanvas canvas;
    canvas.area.showSheet = true;
    canvas.fit(&parts.list);
    const QImage shot = canvas.shot();
    // The origin cross, off the grid; a grid node; the sheet's right edge, red at alpha 150
    // over white; the square's top edge in the colour of layer 2; the background.
    QVERIFY(near(shot.pixelColor(21, 250), QColor("red"), 0));
    QVERIFY(near(shot.pixelColor(56, 204), QColor(170, 170, 170), 2));
    QVERIFY(near(shot.pixelColor(381, 100), QColor(255, 105, 105), 2));
    QVERIFY(near(shot.pixelColor(110, 114), QColor("#00c600"), 2));
    QVERIFY(near(shot.pixelColor(2, 2), QColor("white"), 0));
    // The square's left edge at x 74, its lead reaching out to the pierce point at x 56.
    QVERIFY(near(shot.pixelColor(74, 150), QColor("#00c600"), 2));
    QVERIFY(near(shot.pixelColor(65, 150), QColor("#00c600"), 2));
    // Between grid lines the canvas stays white.
    QVERIFY(near(shot.pixelColor(38, 222), QColor("white"), 0));

    canvas.area.previewMode = true;
    QVERIFY(near(canvas.shot().pixelColor(381, 100), QColor("white"), 0));
    canvas.area.previewMode = false;
    canvas.area.showSheet = false;
    QVERIFY(near(canvas.shot().pixelColor(381, 100), QColor("white"), 0));
}

void TstCAMAreaPaint::layerColours_data()
{
    QTest::addColumn<int>("layer");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("layer 0") << 0 << QColor("black");
    QTest::newRow("layer 1") << 1 << QColor("#B00000");
    QTest::newRow("layer 6") << 6 << QColor("#ffbb00");
    QTest::newRow("layer 7") << 7 << QColor("black");
    QTest::newRow("negative") << -1 << QColor("black");
}

void TstCAMAreaPaint::layerColours()
{
    QFETCH(int, layer);
    QFETCH(QColor, colour);
    CanvasParts parts;
    parts.add(canvasSquare(15, 15, 20, layer));
    TestCanvas canvas;
    canvas.fit(&parts.list);
    QVERIFY(near(canvas.shot().pixelColor(110, 114), colour, 2));
    QCOMPARE(QColor(LayerColours[2]), QColor("#00c600"));

    // A disabled layer is not drawn; layer 0 always is.
    if (layer >= 1 && layer < 8) {
        KImportPart::LayerEnabled[layer] = false;
        QVERIFY(near(canvas.shot().pixelColor(110, 114), QColor("white"), 0));
    }
}

void TstCAMAreaPaint::scaleBeyondGrid()
{
    CanvasParts parts;
    parts.add(canvasSquare(15, 15, 20, 2));
    TestCanvas canvas;
    canvas.area.showSheet = true;
    canvas.fit(&parts.list);
    // About the middle of the square's top edge at 2e9 pixels a millimetre.
    canvas.area.viewCentre = QPointF(25, 35);
    canvas.area.setScale(5e8, false);
    const QImage shot = canvas.shot();
    QVERIFY(canvas.area.scale > 1e9);
    QVERIFY(near(shot.pixelColor(200, 150), QColor("#00c600"), 2));
    auto notGreenOrWhite = [](const QColor &c) {
        return !near(c, QColor("white"), 0) && !near(c, QColor("#00c600"), 2);
    };
    QVERIFY(!anyPixel(shot, shot.rect(), notGreenOrWhite));
}

void TstCAMAreaPaint::pixelsBeyondRangeSkipped()
{
    // At 1e10 pixels a millimetre about (0, 0): the stroke's start mark, the first entry's
    // number and its own rapid sit on the canvas, the end mark (at 1e10 pixels), the second
    // entry's number and the rapid to it do not.
    CanvasParts parts;
    parts.add(openStroke(0, 0, 1, 0, 3));
    KImportPart *first = parts.add(canvasSquare(10, 10, 1, 0));
    KImportPart *second = parts.add(canvasSquare(5, 5, 1, 0));
    TestCanvas canvas;
    canvas.fit(&parts.list, QPointF(-1, -1), QPointF(1, 1));
    canvas.area.viewCentre = QPointF(0, 0);
    canvas.area.setScale(1e10 / canvas.area.fitScale, false);
    canvas.area.setSelectionMode(CAMArea::CAM_SELECT_SEQUENCE);
    canvas.area.sequenceNext = 2;
    // The first entry's lead pierces and leaves at (0, 0): its number and the start of the
    // rapid from it lie at the middle of the canvas.
    first->leads << canvasLead({0, 0}, {10, 10.5}, {0, 0});
    sequenceEntry(first, first->leads.first());
    sequenceEntry(second, nullptr);

    RecordingPaintDevice device(400, 300);
    recordCanvas(canvas.area, device);
    QVERIFY(canvas.area.scale > 9e9);
    QVERIFY(recordedWithin(device, 1e9));
    // The start mark is drawn, the end mark is not.
    QCOMPARE(markRects(device).size(), 1);
    QVERIFY(pixelNear(markRects(device).first().topLeft(), QPointF(197, 147), 1));
    QCOMPARE(recordedTexts(device), QStringList{"1"});
}

void TstCAMAreaPaint::gridCellBelowPixel()
{
    // At 2e-9 pixels a millimetre the 10 mm grid cell is 2e-8 pixels wide: the axes and the
    // cross are drawn, the dots and lines (some 1e10 of them) are not.
    TestCanvas canvas;
    canvas.fit(nullptr);
    canvas.area.setScale(5e-10, false);
    const QImage shot = canvas.shot();
    QVERIFY(canvas.area.scale >= 1e-9 && canvas.area.scale < 1e-8);
    auto grey = [](const QColor &c) {
        return c.red() == c.green() && c.green() == c.blue() && c.red() < 250;
    };
    QVERIFY(!anyPixel(shot, shot.rect(), grey));
    QVERIFY(anyPixel(shot, shot.rect(), [](const QColor &c) { return c == QColor("red"); }));
}

void TstCAMAreaPaint::leadPath_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("overcut");
    QTest::addColumn<QPointF>("pierce");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("elements");
    QTest::addColumn<QPointF>("end");
    // Diamond and move: 6 elements; then the line to the contact point and the lead-out.
    QTest::newRow("in and out") << 0 << 0 << QPointF(10, 25) << 2.5 << 8 << QPointF(10, 20);
    QTest::newRow("in only") << 1 << 0 << QPointF(10, 25) << 2.5 << 7 << QPointF(15, 25);
    QTest::newRow("overcut") << 0 << 1 << QPointF(10, 25) << 2.5 << 8 << QPointF(15, 30);
    QTest::newRow("no lead") << 2 << 0 << QPointF(10, 25) << 2.5 << 0 << QPointF();
    QTest::newRow("pierce sum below 0.01") << 0 << 0 << QPointF(-5, 5.005) << 2.5 << 0
                                           << QPointF();
    QTest::newRow("radius below 1e-4") << 0 << 0 << QPointF(10, 25) << 5e-5 << 0 << QPointF();
}

void TstCAMAreaPaint::leadPath()
{
    QFETCH(int, type);
    QFETCH(int, overcut);
    QFETCH(QPointF, pierce);
    QFETCH(double, radius);
    QFETCH(int, elements);
    QFETCH(QPointF, end);
    TestCanvas canvas;
    canvas.fit(nullptr);
    canvas.shot();
    std::unique_ptr<KLead> lead(canvasLead(pierce, {15, 25}, {10, 20}, type));
    lead->radius0 = radius;
    lead->overcut = overcut;
    lead->overcut_end = cavc_point{15, 30};
    QPainterPath path;
    canvas.area.paintLead(&path, lead.get());
    QCOMPARE(path.elementCount(), elements);
    if (elements == 0)
        return;
    const QPointF p = canvas.area.toPixel(pierce.x(), pierce.y());
    QVERIFY(pixelNear(QPointF(path.elementAt(0).x, path.elementAt(0).y), p - QPointF(2, 0)));
    QVERIFY(pixelNear(lastPoint(path), canvas.area.toPixel(end.x(), end.y())));
}

void TstCAMAreaPaint::contourArcs_data()
{
    QTest::addColumn<double>("bulge");
    QTest::addColumn<int>("inPlace");
    QTest::addColumn<int>("moved");
    QTest::newRow("0.005") << 0.005 << 2 << 41;
    QTest::newRow("0.0005") << 0.0005 << 2 << 2;
    QTest::newRow("0.5") << 0.5 << 41 << 41;
}

void TstCAMAreaPaint::contourArcs()
{
    QFETCH(double, bulge);
    QFETCH(int, inPlace);
    QFETCH(int, moved);
    TestCanvas canvas;
    canvas.fit(nullptr);
    canvas.shot();
    KContour contour(false);
    contour.vertices << cavc_vertex{0, 0, bulge} << cavc_vertex{10, 0, 0};
    QPainterPath path;
    canvas.area.paintCContour(&path, &contour);
    QCOMPARE(path.elementCount(), inPlace);
    QVERIFY(pixelNear(lastPoint(path), canvas.area.toPixel(10, 0), 1e-6));
    QPainterPath shifted;
    canvas.area.paintCContourMove(&shifted, &contour, 7, -3);
    QCOMPARE(shifted.elementCount(), moved);
    QVERIFY(pixelNear(lastPoint(shifted), canvas.area.toPixel(10, 0) + QPointF(7, -3), 1e-6));
    // A closed contour comes back to its first vertex.
    contour.closed = true;
    QPainterPath loop;
    canvas.area.paintCContour(&loop, &contour);
    QVERIFY(pixelNear(lastPoint(loop), canvas.area.toPixel(0, 0), 1e-6));
}

void TstCAMAreaPaint::endMarks()
{
    CanvasParts parts;
    parts.add(openStroke(10, 10, 40, 30, 3));
    parts.add(canvasSquare(60, 10, 20, 3));
    TestCanvas canvas;
    canvas.fit(&parts.list);
    canvas.shot();
    {
        RecordingPaintDevice device(400, 300);
        recordCanvas(canvas.area, device);
        const QVector<QRectF> rects = markRects(device);
        QCOMPARE(rects.size(), 2);
        const QPointF start = canvas.area.toPixel(10, 10);
        const QPointF end = canvas.area.toPixel(40, 30);
        // Whole pixels: (56, 204) less 3 and (164, 132) less 3, within the truncation.
        QVERIFY(pixelNear(start, QPointF(56, 204)) && pixelNear(end, QPointF(164, 132)));
        QVERIFY(pixelNear(rects.at(0).topLeft(), QPointF(53, 201), 1));
        QVERIFY(pixelNear(rects.at(1).topLeft(), QPointF(161, 129), 1));
        // The pens of the two rectangles, in the order drawn.
        QList<QColor> pens;
        for (const RecordingPaintEngine::Step &step : device.engine()->steps)
            if (step.kind == RecordingPaintEngine::Step::Rect && step.bounds.width() > 2)
                pens << step.pen.color();
        pens.removeFirst(); // the background
        QCOMPARE(pens, (QList<QColor>{QColor(LayerColours[3]), QColor("red")}));
    }
    canvas.area.previewMode = true;
    RecordingPaintDevice preview(400, 300);
    recordCanvas(canvas.area, preview);
    QCOMPARE(markRects(preview).size(), 0);
}

void TstCAMAreaPaint::sequenceOverlay()
{
    CanvasParts parts;
    KImportPart *a = parts.add(canvasSquare(15, 15, 20, 0));
    KImportPart *b = parts.add(canvasSquare(60, 10, 20, 0));
    KLead *leadA = canvasLead({10, 25}, {15, 25}, {12, 21});
    KLead *leadB = canvasLead({55, 20}, {60, 20}, {57, 16});
    a->leads << leadA;
    b->leads << leadB;
    sequenceEntry(a, leadA);
    sequenceEntry(b, leadB);
    TestCanvas canvas;
    canvas.fit(&parts.list);
    canvas.area.setSelectionMode(CAMArea::CAM_SELECT_SEQUENCE);
    const double s = 3.6;

    auto marks = [](const RecordingPaintDevice &device) {
        QVector<QRectF> found;
        for (const RecordingPaintEngine::Step &step : device.engine()->steps)
            if (step.kind == RecordingPaintEngine::Step::Polygon
                && step.brush.color() == QColor("#b0b0ff"))
                found << step.bounds;
        return found;
    };
    canvas.area.sequenceNext = 2;
    {
        RecordingPaintDevice device(400, 300);
        recordCanvas(canvas.area, device);
        QCOMPARE(marks(device).size(), 0);
    }
    canvas.area.sequenceNext = 0;
    RecordingPaintDevice device(400, 300);
    recordCanvas(canvas.area, device);
    const QVector<QRectF> found = marks(device);
    QCOMPARE(found.size(), 1);
    const double radius = std::max(15.0, 4 * s + 10); // r = max(|12 - 10|, |21 - 25|) = 4
    QVERIFY(pixelNear(found.first().center(), canvas.area.toPixel(10, 25), 1e-6));
    QVERIFY(std::abs(found.first().width() - 2 * radius) < 1e-6);

    // The numbers at the lower-left corner of pierce and exit point, whole pixels.
    QCOMPARE(recordedTexts(device), (QStringList{"1", "2"}));
    const QPointF one = canvas.area.toPixel(10, 21);
    const QPointF two = canvas.area.toPixel(55, 16);
    QCOMPARE(device.engine()->texts.at(0).position, QPointF(int(one.x()), int(one.y())));
    QCOMPARE(device.engine()->texts.at(1).position, QPointF(int(two.x()), int(two.y())));
    // The rapid from the first entry's exit to the second's pierce.
    QVector<QLineF> rapids;
    for (const RecordingPaintEngine::Line &l : device.engine()->lines)
        if (l.pen.color() == QColor("#00aa00"))
            rapids << l.line;
    QCOMPARE(rapids.size(), 1);
    const QPointF from = canvas.area.toPixel(12, 21);
    const QPointF to = canvas.area.toPixel(55, 20);
    QCOMPARE(rapids.first(), QLineF(int(from.x()), int(from.y()), int(to.x()), int(to.y())));
}

void TstCAMAreaPaint::rulerTexts()
{
    TestCanvas canvas;
    canvas.fit(nullptr);
    canvas.area.toggleRuler(1);
    canvas.area.rulerVisible = 1;
    canvas.area.rulerStart = canvas.area.rulerEnd = QPointF(10, 10);
    canvas.shot();
    {
        RecordingPaintDevice device(400, 300);
        QPainter painter(&device);
        canvas.area.paintRuler(&painter);
        painter.end();
        QCOMPARE(recordedTexts(device), (QStringList{"X: 0.0000", "Y: 0.0000", "Length: 0.0000",
                                                     "Angle: -90.0", "0.0000"}));
        // One tick, the line itself and the frame's four sides.
        QCOMPARE(device.engine()->lines.size(), 6);
        const QPointF e = canvas.area.toPixel(10, 10);
        QCOMPARE(device.engine()->texts.at(0).position, QPointF(int(e.x()) + 20, int(e.y()) + 20));
    }
    // A ruler of 40 mm across the canvas: its ticks with their values.
    canvas.area.rulerEnd = QPointF(50, 10);
    {
        RecordingPaintDevice device(400, 300);
        QPainter painter(&device);
        canvas.area.paintRuler(&painter);
        painter.end();
        const QStringList texts = recordedTexts(device);
        QCOMPARE(texts.mid(0, 4), (QStringList{"X: 40.0000", "Y: 0.0000", "Length: 40.0000",
                                               "Angle: 0.0"}));
        // 144 pixels: four tick spaces of 30; the 10 mm step, the first not above 40 / 4.
        QCOMPARE(texts.mid(4), (QStringList{"0.0000", "10.000", "20.000", "30.000", "40.000"}));
    }
    // Longer than 1e8 drawing units: nothing.
    canvas.fit(nullptr, QPointF(0, 0), QPointF(1e9, 1e9));
    canvas.area.rulerEnd = QPointF(2e8, 10);
    canvas.shot();
    RecordingPaintDevice device(400, 300);
    QPainter painter(&device);
    canvas.area.paintRuler(&painter);
    painter.end();
    QCOMPARE(device.engine()->texts.size(), 0);
    QCOMPARE(device.engine()->lines.size(), 0);
}

void TstCAMAreaPaint::selectionOverlays()
{
    CanvasParts parts;
    KImportPart *square = parts.add(canvasSquare(15, 15, 20, 2));
    square->leads << canvasLead({10, 25}, {15, 25}, {10, 20});
    TestCanvas canvas;
    canvas.fit(&parts.list);
    canvas.area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    canvas.area.appendSelectedParts(square, false);
    canvas.area.updateHighlight();
    canvas.area.highlighted << square;

    auto linesOf = [](const RecordingPaintDevice &device, const QColor &colour, double width,
                      Qt::PenStyle style) {
        QVector<QLineF> found;
        for (const RecordingPaintEngine::Line &l : device.engine()->lines)
            if (l.pen.color() == colour && l.pen.widthF() == width && l.pen.style() == style)
                found << l.line;
        return found;
    };
    auto pathPens = [](const RecordingPaintDevice &device) {
        QList<QPair<QColor, double>> pens;
        for (const RecordingPaintEngine::Path &p : device.engine()->paths)
            pens << qMakePair(p.pen.color(), p.pen.widthF());
        return pens;
    };
    {
        // The selection box (1 px dashed black: the cross and the four edges), the selected
        // contour in "#000090", its lead in red at 3 px, the hover highlight at 4 px.
        RecordingPaintDevice device(400, 300);
        recordCanvas(canvas.area, device);
        const QVector<QLineF> box = linesOf(device, QColor("black"), 1, Qt::DashLine);
        QCOMPARE(box.size(), 6);
        const QPointF c = canvas.area.toPixel(25, 25);
        QVERIFY(pixelNear(box.at(0).p1(), c - QPointF(0, 50)));
        QVERIFY(pixelNear(box.at(2).p1(), canvas.area.toPixel(15, 15)));
        const auto pens = pathPens(device);
        QVERIFY(pens.contains(qMakePair(QColor("#000090"), 2.0)));
        QVERIFY(pens.contains(qMakePair(QColor("red"), 3.0)));
        QVERIFY(pens.contains(qMakePair(QColor("#00c600"), 4.0)));
    }
    {
        // Resting on the handle: the cross at 4 px with an arrowhead at each tip.
        canvas.area.dragState = 3;
        RecordingPaintDevice device(400, 300);
        recordCanvas(canvas.area, device);
        QCOMPARE(linesOf(device, QColor("black"), 4, Qt::DashLine).size(), 10);
    }
    {
        // The rubber band from its two corners.
        canvas.area.dragState = 1;
        canvas.area.bandStart = QPoint(300, 200);
        canvas.area.bandEnd = QPoint(250, 220);
        RecordingPaintDevice device(400, 300);
        recordCanvas(canvas.area, device);
        bool band = false;
        for (const RecordingPaintEngine::Step &step : device.engine()->steps)
            band |= step.kind == RecordingPaintEngine::Step::Rect
                    && step.pen.color() == QColor("magenta") && step.bounds.left() == 250
                    && step.bounds.top() == 200;
        QVERIFY(band);
    }
    {
        // The bridge preview: two parallels 3 px either side and four end ticks.
        canvas.area.dragState = 100;
        canvas.area.bandStart = QPoint(100, 100);
        canvas.area.bandEnd = QPoint(200, 100);
        RecordingPaintDevice device(400, 300);
        recordCanvas(canvas.area, device);
        const QVector<QLineF> bridge = linesOf(device, QColor("blue"), 3, Qt::DashLine);
        QCOMPARE(bridge.size(), 6);
        QCOMPARE(bridge.first(), QLineF(100, 103, 200, 103));
        QCOMPARE(bridge.last(), QLineF(100, 97, 200, 97));
        QCOMPARE(bridge.at(1), QLineF(100, 103, 100, 109));
    }
}

void TstCAMAreaPaint::badInput()
{
    CanvasParts parts;
    parts.add(new KImportPart(1, QStringLiteral("0"))); // no segments
    KImportPart *single = parts.add(canvasSquare(15, 15, 20, 0));
    auto *dot = new KContour(true);
    dot->vertices << cavc_vertex{20, 20, 0.5};
    single->OutContours << dot; // a cut path of one vertex
    single->leads << new KLead;
    auto *pathless = new KSequencePart;
    SequenceList << pathless;
    sequenceEntry(single, nullptr);
    TestCanvas canvas;
    QVector<KImportPart *> none;
    canvas.fit(&none);
    canvas.shot();
    canvas.fit(&parts.list);
    for (int mode : {0, 2, 4, 8}) {
        canvas.area.setSelectionMode(mode);
        canvas.area.sequenceHover = 0;
        canvas.area.sequenceNext = 0;
        canvas.area.rulerVisible = 1;
        canvas.area.appendSelectedParts(parts.list.first(), true);
        canvas.area.updateHighlight();
        canvas.area.highlighted = parts.list;
        QVERIFY(near(canvas.shot().pixelColor(110, 114), QColor("black"), 2));
    }
}

ZEL_TEST(TstCAMAreaPaint)
#include "tst_camarea_paint.moc"
