#pragma once

#include <QBrush>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QVector>

// A paint device that draws nothing and keeps what a painter gave its engine: every line
// with the pen it was drawn with, every path with its pen, every rectangle and every text
// item; and, in the order they came, every drawing step with its pen, brush and bounds. The
// painting primitives of the drawing area are judged on these records.
class RecordingPaintEngine : public QPaintEngine
{
public:
    struct Line {
        QLineF line;
        QPen pen;
    };
    struct Path {
        QPainterPath path;
        QPen pen;
    };
    struct Text {
        QPointF position;
        QString text;
    };
    // One drawing step: a line, a path, a polygon, a rectangle or a text item.
    struct Step {
        enum Kind { Line, Path, Polygon, Rect, Text };
        Kind kind;
        QPen pen;
        QBrush brush;
        QRectF bounds;
    };

    RecordingPaintEngine();

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    void drawLines(const QLineF *lines, int lineCount) override;
    void drawLines(const QLine *lines, int lineCount) override;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawRects(const QRectF *rects, int rectCount) override;
    void drawRects(const QRect *rects, int rectCount) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override;
    Type type() const override { return User; }

    QVector<Line> lines;
    QVector<Path> paths;
    QVector<QRectF> rects;
    QVector<Text> texts;
    QVector<Step> steps;
    QPen pen;
    QBrush brush;
};

class RecordingPaintDevice : public QPaintDevice
{
public:
    explicit RecordingPaintDevice(int width = 1280, int height = 800);
    ~RecordingPaintDevice() override;

    QPaintEngine *paintEngine() const override { return m_engine; }
    RecordingPaintEngine *engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    RecordingPaintEngine *m_engine;
    int m_width;
    int m_height;
};
