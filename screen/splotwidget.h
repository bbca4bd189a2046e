#pragma once

#include <screen/nwidget.h>
#include <screen/sgraph.h>

#include <QList>
#include <QPair>

class QPainter;

// SPlotWidget: a small line chart. It draws its curves over a fixed X and Y range with a white
// frame, tick marks, value labels and dotted horizontal grid lines on black; values outside the
// Y range are clamped to the frame and marked by short slanted strokes. It has no interaction:
// the owner fills the curves, writes the ranges, calls updateRange and repaints. Owns its
// graphs (not their value lists). GUI thread.
class SPlotWidget : public NWidget
{
    Q_OBJECT

public:
    static constexpr int StepCount = 8;
    // Grids of more values than this are not built (a guard against a huge range).
    static constexpr int MaxGridValues = 1000;

    explicit SPlotWidget(QWidget *parent = nullptr);
    ~SPlotWidget() override;

    // Recomputes the scales and origins from the size, the margin and both ranges and rebuilds
    // the Y grid.
    void updateRange();
    // The same for the X axis: scales and origins, and the X grid.
    void showGridX();
    // Paints everything; paintEvent only calls it.
    virtual void plot();
    // A grid value's label: "%d" of the rounded value while the step entry at the step index
    // is 1 or more, else "%f".
    QString gridLabel(double value) const;

    // Pen width of the curves, pixels.
    int lineWidth = 1;
    // Data ranges (min, max); owners write them, then call updateRange.
    QPair<double, double> xRange{0.0, 300.0};
    QPair<double, double> yRange{-100.0, 100.0};
    // Pixels between the widget edge and the frame.
    int margin = 10;
    // Width of the sample label, measured on every paint.
    int labelWidth = 0;
    // Candidate grid steps, largest first, and the index chosen by the last grid computation.
    double steps[StepCount] = {100000, 10000, 1000, 100, 10, 1, 0.1, 0.01};
    int stepIndex = 0;
    // Drawn in list order.
    QList<SGraph *> graphs;
    // Pixels per data unit; the pixel column of X value 0 and the pixel row of Y value 0.
    double xScale = 1.0;
    double yScale = 1.0;
    double xOrigin = 0.0;
    double yOrigin = 0.0;
    // Values of the vertical ticks (showGridX) and of the horizontal ticks and grid lines
    // (updateRange).
    QList<double> xGrid;
    QList<double> yGrid;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void computeScales();
    // The grid values of one axis into `grid`, setting the step index.
    void buildGrid(double min, double max, QList<double> &grid);
    void drawGraph(QPainter &painter, const SGraph &graph);
};
