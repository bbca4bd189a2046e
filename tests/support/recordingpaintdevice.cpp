/*
 * Keeps what a QPainter sends to its engine instead of drawing it. The device hands its engine to
 * the painter and reports fixed metrics. State changes reach updateState() first, and each draw
 * call then stores its geometry with the pen and brush current at that moment. One call can feed
 * both a list of its own kind and the shared, ordered steps list. Records add up over successive
 * begin() and end() pairs.
 */
#include "recordingpaintdevice.h"

#include <QPolygonF>
#include <QTextItem>

RecordingPaintEngine::RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

bool RecordingPaintEngine::begin(QPaintDevice *)
{
    return true;
}

bool RecordingPaintEngine::end()
{
    return true;
}

void RecordingPaintEngine::updateState(const QPaintEngineState &state)
{
    // Only the parts flagged as dirty are taken over; an unflagged pen or brush keeps its last
    // value and goes on applying to later records.
    if (state.state() & QPaintEngine::DirtyPen)
        pen = state.pen();
    if (state.state() & QPaintEngine::DirtyBrush)
        brush = state.brush();
}

void RecordingPaintEngine::drawLines(const QLineF *given, int lineCount)
{
    for (int i = 0; i < lineCount; ++i) {
        lines.append({given[i], pen});
        // Normalizing keeps width and height from being negative whichever way the line runs:
        // (10,5) to (2,9) gives x 2, y 5, width 8, height 4.
        steps.append({Step::Line, pen, brush, QRectF(given[i].p1(), given[i].p2()).normalized()});
    }
}

void RecordingPaintEngine::drawLines(const QLine *given, int lineCount)
{
    QVector<QLineF> exact;
    for (int i = 0; i < lineCount; ++i)
        exact.append(QLineF(given[i]));
    drawLines(exact.constData(), exact.size());
}

void RecordingPaintEngine::drawPath(const QPainterPath &path)
{
    paths.append({path, pen});
    steps.append({Step::Path, pen, brush, path.boundingRect()});
}

void RecordingPaintEngine::drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode)
{
    // Polygons are kept only as a step with their bounding box; the points themselves are not
    // stored.
    steps.append({Step::Polygon, pen, brush,
                  QPolygonF(QVector<QPointF>(points, points + pointCount)).boundingRect()});
}

void RecordingPaintEngine::drawRects(const QRectF *given, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) {
        rects.append(given[i]);
        steps.append({Step::Rect, pen, brush, given[i]});
    }
}

void RecordingPaintEngine::drawRects(const QRect *given, int rectCount)
{
    QVector<QRectF> exact;
    for (int i = 0; i < rectCount; ++i)
        exact.append(QRectF(given[i]));
    drawRects(exact.constData(), exact.size());
}

void RecordingPaintEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    texts.append({p, textItem.text()});
    // A text step has an empty rectangle at the text position, so its bounds tell where the text
    // starts, not its extent.
    steps.append({Step::Text, pen, brush, QRectF(p, p)});
}

void RecordingPaintEngine::drawPixmap(const QRectF &, const QPixmap &, const QRectF &) {}

RecordingPaintDevice::RecordingPaintDevice(int width, int height)
    : m_engine(new RecordingPaintEngine), m_width(width), m_height(height)
{
}

RecordingPaintDevice::~RecordingPaintDevice()
{
    delete m_engine;
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmWidthMM:
        // 254/960 is 25.4 mm per inch over the 96 dpi reported below; multiplying first keeps the
        // integer division exact enough: 1280 pixels give 338 mm.
        return m_width * 254 / 960;
    case PdmHeightMM:
        return m_height * 254 / 960;
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}
