#include <process/gui/srampplotview.h>

#include <core/numeric.h>

#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cmath>

namespace {

// Points of the plot are kept to this range on both axes.
constexpr double PointMin = 0.0;
constexpr double PointMax = 100.0;
// A dot of the value grid every this many speed units.
constexpr double GridDotStep = 10.0;

QFont plotFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    return font;
}

double clampPoint(double v)
{
    if (std::isnan(v))
        return PointMin;
    return qBound(PointMin, v, PointMax);
}

int pixel(double v)
{
    if (std::isnan(v))
        return 0;
    return iround(qBound(-1e7, v, 1e7));
}

} // namespace

SRampPlotView::SRampPlotView(QWidget *parent) : SPlotWidget(parent)
{
    xRange = qMakePair(0.0, 100.0);
    yRange = qMakePair(5.0, 105.0);
    setMouseTracking(true);
    updateRange();
    layOutLabelColumn();
}

void SRampPlotView::layOutLabelColumn()
{
    const QFontMetrics metrics(plotFont());
    const QString sample = yGrid.isEmpty() ? QStringLiteral("000")
                                           : QString::asprintf("%d", iround(yGrid.first()));
    labelWidth = metrics.boundingRect(sample).width();
    xOrigin = margin + labelWidth;
    xScale = (width() - 2 * margin - labelWidth) / (xRange.second - xRange.first);
}

void SRampPlotView::resizeEvent(QResizeEvent *event)
{
    SPlotWidget::resizeEvent(event);
    // The base puts the speed axis at the margin; the mouse is read against the axis as drawn.
    layOutLabelColumn();
}

QPointF SRampPlotView::toPlot(const QPoint &p) const
{
    const double speed = xScale != 0 ? (p.x() - xOrigin) / xScale : 0.0;
    const double value = yScale != 0 ? (yOrigin - p.y()) / yScale : 0.0;
    return QPointF(clampPoint(speed), clampPoint(value));
}

QPointF SRampPlotView::toPixel(const QPointF &point) const
{
    return QPointF(xOrigin + (point.x() - xRange.first) * xScale, yOrigin - point.y() * yScale);
}

void SRampPlotView::plot()
{
    if (!isVisible())
        return;
    QPainter painter(this);
    const QFont font = plotFont();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    layOutLabelColumn();

    const int w = width();
    const int h = height();
    const int m = margin;
    const int left = m + labelWidth;
    const int right = w - m;
    const int top = m;
    const int bottom = h - m;
    painter.fillRect(rect(), QColor(Qt::black));

    const QColor white(Qt::white);
    painter.setPen(QPen(white, 1));
    painter.drawLine(left, top, left, bottom);
    painter.drawLine(left, top, right, top);
    painter.drawLine(right, top, right, bottom);
    painter.drawLine(left, bottom, right, bottom);

    const int fontHeight = metrics.height();
    for (double v : qAsConst(yGrid)) {
        const int y = pixel(yOrigin - v * yScale);
        painter.drawLine(labelWidth + (3 * m) / 4, y, labelWidth + (5 * m) / 4, y);
        painter.drawLine(w - (5 * m) / 4, y, w - (3 * m) / 4, y);
        painter.drawText(QRect(5, y - fontHeight / 2, qMax(labelWidth, 1) + m, fontHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, gridLabel(v));
        for (double s = xRange.first; s <= xRange.second + 1e-9; s += GridDotStep)
            painter.drawPoint(pixel(xOrigin + (s - xRange.first) * xScale), y);
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const SGraph *graph : qAsConst(graphs)) {
        if (!graph || !graph->values || graph->values->isEmpty())
            continue;
        const QList<double> &values = *graph->values;
        painter.setPen(QPen(graph->colour, lineWidth));
        QVector<QPointF> points;
        for (int j = 0; j < values.size(); ++j) {
            const double x =
                graph->xValues && j < graph->xValues->size() ? graph->xValues->at(j) : j;
            const QPointF p = toPixel(QPointF(x, qBound(yRange.first, values.at(j), yRange.second)));
            points << QPointF(qBound(double(left), p.x(), double(right)),
                              qBound(double(top), p.y(), double(bottom)));
        }
        for (int j = 0; j + 1 < points.size(); ++j)
            painter.drawLine(points.at(j), points.at(j + 1));
        painter.setBrush(Qt::NoBrush);
        for (int j = 1; j + 1 < points.size(); ++j)
            painter.drawEllipse(points.at(j), PointRadius, PointRadius);
    }

    if (state == Dragging) {
        painter.setPen(QPen(white, 2));
        painter.drawEllipse(toPixel(dragPoint), DragRadius, DragRadius);
    } else if (state == Highlighted) {
        painter.setPen(QPen(white, 3));
        painter.drawEllipse(toPixel(hoverPoint), HoverRadius, HoverRadius);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.setPen(QPen(white, 1));
    for (double v : qAsConst(xGrid)) {
        const int x = pixel(xOrigin + (v - xRange.first) * xScale);
        painter.drawLine(x, h - (3 * m) / 4, x, h - (5 * m) / 4);
        painter.drawText(pixel(x - labelWidth / 2.0), h - fontHeight / 2, gridLabel(v));
    }
}

void SRampPlotView::recordPosition(QMouseEvent *event)
{
    mousePosition = QPoint(iround(event->localPos().x()), iround(event->localPos().y()));
}

void SRampPlotView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    state = Dragging;
    recordPosition(event);
    dragPoint = toPlot(mousePosition);
    emit circleUpdated();
    update();
}

void SRampPlotView::mouseMoveEvent(QMouseEvent *event)
{
    recordPosition(event);
    if (!(event->buttons() & Qt::LeftButton)) {
        hoverPoint = toPlot(mousePosition);
        emit mouseUpdated();
    } else if (state == Dragging) {
        dragPoint = toPlot(mousePosition);
        emit circleUpdated();
        update();
    }
}

void SRampPlotView::mouseReleaseEvent(QMouseEvent *)
{
    state = Idle;
    update();
}

void SRampPlotView::wheelEvent(QWheelEvent *event)
{
    // The plot neither scrolls nor zooms, and the panel behind it does not scroll either.
    event->accept();
}
