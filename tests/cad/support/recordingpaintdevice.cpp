/*
 * Painting is kept as lists of lines, paths, rectangles and texts instead of pixels, so a test can
 * check what was drawn. The device owns the engine and reports a fixed size at 96 dpi; QPainter
 * feeds the engine state changes first, then figures.
 */
#include "recordingpaintdevice.h"

#include <QTextItem>

// Claiming every feature keeps QPainter from emulating them, so figures arrive in the painter's
// own coordinates, before its transformation.
RecordingPaintEngine::RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

bool RecordingPaintEngine::begin(QPaintDevice *)
{
    // False would make QPainter::begin fail.
    return true;
}

bool RecordingPaintEngine::end()
{
    return true;
}

void RecordingPaintEngine::updateState(const QPaintEngineState &state)
{
    // The pen is valid only when flagged as changed; otherwise the last one still holds.
    if (state.state() & QPaintEngine::DirtyPen)
        pen = state.pen();
}

void RecordingPaintEngine::drawLines(const QLineF *given, int lineCount)
{
    for (int i = 0; i < lineCount; ++i)
        lines.append({given[i], pen});
}

void RecordingPaintEngine::drawLines(const QLine *given, int lineCount)
{
    for (int i = 0; i < lineCount; ++i)
        lines.append({QLineF(given[i]), pen});
}

void RecordingPaintEngine::drawPath(const QPainterPath &path)
{
    paths.append({path, pen});
}

void RecordingPaintEngine::drawRects(const QRectF *given, int rectCount)
{
    for (int i = 0; i < rectCount; ++i)
        rects.append(given[i]);
}

void RecordingPaintEngine::drawRects(const QRect *given, int rectCount)
{
    for (int i = 0; i < rectCount; ++i)
        rects.append(QRectF(given[i]));
}

void RecordingPaintEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    texts.append({p, textItem.text()});
}

// Pure virtual in QPaintEngine, so it must exist; pixmaps leave no record.
void RecordingPaintEngine::drawPixmap(const QRectF &, const QPixmap &, const QRectF &) {}

RecordingPaintDevice::RecordingPaintDevice(int width, int height)
    : m_engine(new RecordingPaintEngine), m_width(width), m_height(height)
{
}

RecordingPaintDevice::~RecordingPaintDevice()
{
    // A painter must have ended before this.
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
        // 25.4 mm per 96 pixels in integers, multiplied first: 400 gives 105.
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
