#pragma once

#include <screen/splotwidget.h>

#include <QPoint>
#include <QPointF>

// SRampPlotView: one plot of the laser ramp editor, speed 0 to 100 across and value 5 to 105
// up. The owner gives it one graph; the plot marks the ramp points and follows the mouse: a
// press or drag with the left button moves the drag point and emits circleUpdated(), a move
// without a button moves the hover point and emits mouseUpdated(); the owner may put it into
// the highlight state with a ramp point as the hover point. The wheel is swallowed. GUI thread.
class SRampPlotView : public SPlotWidget
{
    Q_OBJECT

public:
    enum State { Idle = 0, Dragging = 1, Highlighted = 2 };
    // The circles around the drag point and the highlighted point, pixels.
    static constexpr int DragRadius = 7;
    static constexpr int HoverRadius = 9;
    static constexpr int PointRadius = 2;

    explicit SRampPlotView(QWidget *parent = nullptr);

    // The speed and value of a pixel by the current offsets and scales, each clamped to 0 to
    // 100.
    QPointF toPlot(const QPoint &pixel) const;
    // The pixel of a speed and value, unclamped.
    QPointF toPixel(const QPointF &point) const;
    void plot() override;

    int state = Idle;
    // The last mouse position, whole pixels.
    QPoint mousePosition;
    // Under the mouse during a press or drag.
    QPointF dragPoint;
    // Under the mouse without a button; the ramp point while highlighted.
    QPointF hoverPoint;

signals:
    void circleUpdated();
    void mouseUpdated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The label column's width from the first value-grid line and the speed axis after it.
    void layOutLabelColumn();
    void recordPosition(QMouseEvent *event);
};
