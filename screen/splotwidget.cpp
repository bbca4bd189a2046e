/*
 * Draws line curves with a frame, ticks and labels by mapping data values to pixels through a
 * scale and an origin for each axis. updateRange and showGridX compute these and pick the grid
 * values; plot then paints from them, with drawGraph handling each curve. The Y mapping comes from
 * the last computeScales, while plot works out the X mapping again on every paint, once it knows
 * the label width. A changed yRange therefore needs updateRange before the next paint.
 */
#include <screen/splotwidget.h>

#include <core/numeric.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <cmath>

// A tolerance for the rows that stand exactly on a frame line.
static constexpr double RowTolerance = 1e-6;
// Pixel coordinates are bounded before they are rounded: far outside the widget every value
// draws the same.
static constexpr double PixelBound = 1e7;

static int pixel(double value)
{
    // NaN has no integer value, and qBound compares, which NaN defeats, so it is handled first.
    if (std::isnan(value))
        return 0;
    return iround(qBound(-PixelBound, value, PixelBound));
}

static bool validRange(const QPair<double, double> &range)
{
    return std::isfinite(range.first) && std::isfinite(range.second) &&
           range.second > range.first;
}

SPlotWidget::SPlotWidget(QWidget *parent) : NWidget(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Window, QColor(QStringLiteral("black")));
    colours.setColor(QPalette::All, QPalette::WindowText, QColor(QStringLiteral("blue")));
    setPalette(colours);
}

SPlotWidget::~SPlotWidget()
{
    // Graphs must be allocated with new, and one deleted elsewhere must first leave the list, or
    // it would be deleted twice.
    qDeleteAll(graphs);
}

void SPlotWidget::computeScales()
{
    const int m = margin;
    // An empty or inverted range keeps the last scales; nothing is drawn against it.
    if (validRange(xRange))
        xScale = (width() - 2 * m) / (xRange.second - xRange.first);
    if (validRange(yRange))
        yScale = (height() - 2 * m) / (yRange.second - yRange.first);
    // Provisional X values: plot replaces the origin and the scale to make room for the labels.
    xOrigin = m;
    // Puts the range's minimum on the bottom frame line. With height 220, margin 10 and range -100
    // to 100, yScale is 1 and yOrigin 110, so 100 lands on row 10 and -100 on row 210.
    if (validRange(yRange))
        yOrigin = (height() - m) + yRange.first * yScale;
}

void SPlotWidget::buildGrid(double min, double max, QList<double> &grid)
{
    grid.clear();
    stepIndex = 0;
    if (!validRange(qMakePair(min, max)))
        return;
    const double r = max - min;
    double s = 50000;
    if (r <= 100000) {
        // Finds the first step below the range and uses half of it. With the default steps a range
        // of 200 stops at 100, so s is 50, and -100 to 100 gives 100, 50, 0 and -50; the minimum
        // itself is left out.
        int i = 1;
        while (i < StepCount - 1 && !(steps[i] < r))
            ++i;
        stepIndex = i;
        s = steps[i] / 2;
    }
    // A huge range builds no grid. std::round rounds halves away from zero, as iround does,
    // without the int range.
    if (r / s > MaxGridValues)
        return;
    const double t0 = std::round(std::round(max / s) * s);
    for (int k = 0;; ++k) {
        // Multiplying by k keeps rounding errors from adding up over the loop.
        const double value = t0 - k * s;
        if (!(value > min))
            break;
        grid.append(value);
    }
    // More than nine values are thinned to every second one, starting with the second: 0 to 80
    // gives 80, 75 down to 5, sixteen values, of which 75, 65 down to 5 remain.
    if (grid.size() > 9) {
        QList<double> thinned;
        for (int i = 1; i < grid.size(); i += 2)
            thinned.append(grid.at(i));
        grid = thinned;
    }
}

void SPlotWidget::updateRange()
{
    computeScales();
    buildGrid(yRange.first, yRange.second, yGrid);
}

void SPlotWidget::showGridX()
{
    computeScales();
    buildGrid(xRange.first, xRange.second, xGrid);
}

// stepIndex is shared by both axes, so the format follows the grid built last.
QString SPlotWidget::gridLabel(double value) const
{
    if (steps[qBound(0, stepIndex, StepCount - 1)] >= 1)
        return QString::asprintf("%d", iround(value));
    return QString::asprintf("%f", value);
}

// Needs a non-empty value list, which plot checks. The first value only sets the starting point,
// so a single value draws nothing.
void SPlotWidget::drawGraph(QPainter &painter, const SGraph &graph)
{
    const QList<double> &values = *graph.values;
    const int m = margin;
    const int h = height();
    // Rows grow downwards, so a value at the maximum has the smallest row. The tolerance keeps
    // floating-point error from deciding whether a value on the frame line counts as outside.
    const double top = m + RowTolerance;
    const double bottom = h - m - RowTolerance;
    double previousX = xOrigin;
    double previousY = yOrigin - values.at(0) * yScale;
    for (int j = 1; j < values.size(); ++j) {
        const double clamped = qBound(yRange.first, values.at(j), yRange.second);
        const double a = yOrigin - clamped * yScale;
        // Without an X list, or past its end, the index serves as the X value.
        const double x = graph.xValues && j < graph.xValues->size() ? graph.xValues->at(j) : j;
        const double b = xScale * x + xOrigin;
        if (a <= top)
            painter.drawLine(pixel(previousX), m + 6, pixel(b), m - 3);
        else if (previousY >= bottom || a >= bottom)
            painter.drawLine(pixel(previousX), h - m + 3, pixel(b), h - m - 6);
        else
            painter.drawLine(pixel(previousX), pixel(previousY), pixel(b), pixel(a));
        previousX = b;
        previousY = a;
    }
}

void SPlotWidget::plot()
{
    if (!isVisible())
        return;
    // A QPainter on a widget works only during its paint event, so call update() or repaint()
    // rather than plot directly.
    QPainter painter(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString sample = yGrid.isEmpty() ? QStringLiteral("000")
                                           : QString::asprintf("%d", iround(yGrid.first()));
    labelWidth = metrics.boundingRect(sample).width();

    const int w = width();
    const int h = height();
    const int m = margin;
    painter.fillRect(rect(), QColor(QStringLiteral("black")));

    const bool ranges = validRange(xRange) && validRange(yRange);
    if (ranges) {
        // With width 340, margin 10, label width 20 and X range 0 to 300, the scale is 1 and the
        // origin 30, so X value 300 lands on column 330, the right frame line.
        xOrigin = labelWidth + m;
        xScale = (w - 2 * m - labelWidth) / (xRange.second - xRange.first);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const SGraph *graph : qAsConst(graphs)) {
            if (!graph || !graph->values || graph->values->isEmpty())
                continue;
            painter.setPen(QPen(graph->colour, lineWidth));
            drawGraph(painter, *graph);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    // The frame comes after the curves and so covers them where they touch. It is drawn even
    // without valid ranges.
    const QColor white(QStringLiteral("white"));
    painter.setPen(QPen(white, 1));
    painter.drawLine(m + labelWidth, m, w - m, m);
    painter.drawLine(m + labelWidth, m, m + labelWidth, h - m);
    painter.drawLine(w - m, m, w - m, h - m);
    painter.drawLine(m + labelWidth, h - m, w - m, h - m);
    if (!ranges)
        return;

    const int fontHeight = metrics.height();
    for (double v : qAsConst(yGrid)) {
        const int y = pixel(yOrigin - v * yScale);
        painter.drawLine(labelWidth + (3 * m) / 4, y, labelWidth + (5 * m) / 4, y);
        painter.drawLine(w - (3 * m) / 4, y, w - (5 * m) / 4, y);
        painter.drawText(5, y + fontHeight / 2, gridLabel(v));
        for (int x = labelWidth + m; x < w - m; x += 20)
            painter.drawPoint(x, y);
    }
    for (double v : qAsConst(xGrid)) {
        const int x = pixel(v * xScale + xOrigin);
        painter.drawLine(x, h - (3 * m) / 4, x, h - (5 * m) / 4);
        painter.drawText(pixel(v * xScale + xOrigin - labelWidth / 2), h - fontHeight / 2,
                         gridLabel(v));
    }
}

void SPlotWidget::paintEvent(QPaintEvent *)
{
    plot();
}

void SPlotWidget::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // Grid values are in data units, so the X grid needs no rebuild here; its columns follow from
    // the scale set in plot.
    updateRange();
}
