/*
 * Paints the drawing aids and switches the modes of the ruler and the guide tool. drawGrid
 * recomputes scale from fitScale and zoom before any early return, and paintRuler divides by scale
 * to turn pixel lengths into drawing units. Both take step sizes from KRuler. Guides are held in
 * drawing coordinates, mapped to pixels and stretched over the area by lineAcross. The two toggles
 * share one helper but remember the interrupted mode separately.
 */
#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/zelcncbase.h>
#include <screen/kruler.h>

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QVector>
#include <cmath>

// The grid, the guide lines and the measuring ruler of the drawing area.

namespace
{

const QColor GuideColour(QStringLiteral("#0030A0"));

// The grid's phase: the offset brought into [0, s], a positive whole multiple of s giving s.
double phase(double offset, double s)
{
    // fmod keeps the sign of the offset: with s 10, an offset of -3 gives -3 and becomes 7, while
    // 20 gives 0 and is raised to 10 below.
    double o = std::fmod(offset, s);
    if (o < 0)
        o += s;
    if (o == 0 && offset > 0)
        o = s;
    return o;
}

// The infinite line through the screen points a and b across a width x height area, in
// whole pixels: vertical below one pixel of run, horizontal below one pixel of rise,
// otherwise from its crossing with the left edge (or the top) to the right edge.
QLineF lineAcross(const QPointF &a, const QPointF &b, double width, double height)
{
    const double dx = b.x() - a.x();
    if (std::fabs(dx) < 1)
        return QLineF(std::trunc(a.x()), 0, std::trunc(a.x()), height);
    const double dy = b.y() - a.y();
    // Past this test dy is at least one pixel, so the slope used as a divisor below is not zero.
    if (std::fabs(dy) < 1)
        return QLineF(0, std::trunc(a.y()), width, std::trunc(a.y()));
    const double m = dy / dx;
    const double c = a.y() - a.x() * m;
    // c is where the line meets the left edge. For a (100,50) and b (200,150), m is 1 and c is
    // -50, so the line starts at (50,0) on the top edge.
    const QPointF from = c > 0 ? QPointF(0, std::trunc(c)) : QPointF(std::trunc(-c / m), 0);
    return QLineF(from, QPointF(width, std::trunc(m * width + c)));
}

QPen guidePen(Qt::PenStyle style, double width)
{
    QPen pen(GuideColour);
    pen.setStyle(style);
    pen.setWidthF(width);
    return pen;
}

QFont rulerFont(int weight)
{
    QFont font(QStringLiteral("Titillium Web"));
    font.setPointSize(12);
    font.setWeight(weight);
    return font;
}

} // namespace

void CADArea::setGrid(double step)
{
    gridStep = step;
    update();
}

void CADArea::drawGrid(QPainter &painter)
{
    scale = fitScale * zoom;
    if (scale > 1e9 || scale < 1e-9 || !horizontalRuler)
        return;
    const int index = horizontalRuler->stepIndex;
    if (index < 0)
        return;
    const double r = KRuler::stepAt(index);
    double s = r;
    // A chosen step doubles until twenty of them reach the ruler's step, so lines stay on
    // multiples of it: with gridStep 1 and r 100 it goes 2, 4, 8. The lower bound also keeps a
    // zero step out of the loop, which would never end.
    if (gridStep >= 1e-9) {
        s = gridStep;
        while (20 * s < r)
            s *= 2;
    }
    // Below 2 pixels a grid is a grey wash of millions of points.
    if (s < 1e-6 || s * scale < 2)
        return;
    const int w = width();
    const int h = height();
    // Each phase is the first grid position in drawing units; dots and horizontal lines are
    // measured up from the bottom edge, hence h - y.
    const double ox = phase(viewOffset.x, s);
    const double oy = phase(viewOffset.y, s);

    QColor colour(QStringLiteral("#808080"));
    colour.setAlpha(150);
    QPen pen(colour);
    pen.setWidthF(1);
    painter.setPen(pen);
    QVector<QPoint> dots;
    bool corner = false;
    if (iround(oy * scale) <= h - 1) {
        for (int k = 0; !corner; ++k) {
            // Positions come from the index, not a running sum, so rounding does not build up; the
            // two pixel minimum makes each step advance.
            const int x = iround((k * s + ox) * scale);
            if (x >= w)
                break;
            for (int j = 0;; ++j) {
                const int y = iround((j * s + oy) * scale);
                if (y >= h)
                    break;
                // A first node on the corner ends the dot pass: no dots in this paint.
                if (k == 0 && j == 0 && x == 0 && y == 0) {
                    corner = true;
                    break;
                }
                dots.append(QPoint(x, h - y));
            }
        }
    }
    if (corner)
        dots.clear();
    painter.drawPoints(dots.constData(), dots.size());

    pen.setWidthF(0.2);
    painter.setPen(pen);
    for (int k = 0;; ++k) {
        const int x = iround((k * s + ox) * scale);
        if (k > 0 && x > w - 1)
            break;
        painter.drawLine(QLineF(x, 0, x, h - 1));
        if (x > w - 1)
            break;
    }
    for (int j = 0;; ++j) {
        const int y = iround((j * s + oy) * scale);
        if (j > 0 && y > h - 1)
            break;
        painter.drawLine(QLineF(0, h - y, w - 1, h - y));
        if (y > h - 1)
            break;
    }
}

void CADArea::paintXLine(QPainter &painter, cad_guideline_t line)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(guidePen(Qt::DashDotLine, 1));
    const QPointF a(pixelX(line.start.x), pixelY(line.start.y));
    const QPointF b(pixelX(line.end.x), pixelY(line.end.y));
    painter.drawLine(lineAcross(a, b, width(), height()));
    painter.restore();
}

// Shows the guide being placed: a square around xlineStart, and the line through xlineEnd once
// xlineStep is 1.
void CADArea::paintXLine(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QPointF a(pixelX(xlineStart.x), pixelY(xlineStart.y));
    painter.setPen(guidePen(Qt::SolidLine, 3));
    painter.drawRect(QRectF(a.x() - 3, a.y() - 3, 6, 6));
    painter.setPen(guidePen(Qt::DashDotLine, 1));
    if (xlineStep == 1) {
        const QPointF b(pixelX(xlineEnd.x), pixelY(xlineEnd.y));
        painter.drawLine(lineAcross(a, b, width(), height()));
    }
    painter.restore();
}

void CADArea::paintRuler(QPainter &painter)
{
    painter.save();
    painter.setPen(guidePen(Qt::SolidLine, 3));
    const QPointF S(pixelX(rulerStart.x), pixelY(rulerStart.y));
    if (!rulerAnchored) {
        const double sx = std::trunc(S.x()), sy = std::trunc(S.y());
        painter.drawLine(QLineF(sx, sy, sx + 30, sy));
        painter.drawLine(QLineF(sx, sy, sx, sy - 10));
        painter.drawLine(QLineF(sx + 30, sy, sx + 30, sy - 10));
        painter.restore();
        return;
    }
    const QPointF E(pixelX(rulerEnd.x), pixelY(rulerEnd.y));
    const double L = std::hypot(E.x() - S.x(), E.y() - S.y());
    const double alpha = CalcAngle(E.x() - S.x(), E.y() - S.y());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double A = L / scale;
    // Written as a negated range so that a NaN, as from 0 / 0, is rejected along with infinite
    // lengths.
    if (!(A >= 0 && A <= 1e8)) {
        painter.restore();
        return;
    }
    // The tick step: from the second entry down while the ticks would be more than 30 pixels
    // apart and fewer than 8.
    const double n = std::floor(L / 30);
    // With L 300 and scale 10, A is 30 and n is 10: a step of 5 gives 50 > 30 and B 6, so the
    // search goes on, while a step of 2 gives 20 and ends it. Below 30 pixels n is 0 and the
    // second entry stays.
    int index = 1;
    double C = KRuler::stepAt(index);
    double B = A / C;
    while (C * n > A && B < 8 && index != KRuler::LastStepIndex) {
        ++index;
        C = KRuler::stepAt(index);
        B = A / C;
    }
    // The extra one counts the tick at the start: B 6.4 gives 7 ticks, at 0 to 6 steps.
    const int count = int(B + 1);
    const double ca = std::cos(alpha), sa = std::sin(alpha);
    const double ct = std::cos(alpha - M_PI / 2), st = std::sin(alpha - M_PI / 2);
    for (int k = 0; k < count; ++k) {
        const double d = k * C * scale;
        const QPointF P(S.x() + d * ca, S.y() + d * sa);
        painter.drawLine(QLineF(std::trunc(P.x()), std::trunc(P.y()), std::trunc(P.x() + 15 * ct),
                                std::trunc(P.y() + 15 * st)));
    }
    painter.drawLine(QLineF(S, E));

    const double dx = rulerEnd.x - rulerStart.x;
    const double dy = rulerEnd.y - rulerStart.y;
    painter.setFont(rulerFont(75));
    const int tx = int(E.x() + 20);
    painter.drawText(tx, int(E.y() + 20), QStringLiteral("X: %1").arg(dx, 0, 'f', 4));
    painter.drawText(tx, int(E.y() + 40), QStringLiteral("Y: %1").arg(dy, 0, 'f', 4));
    painter.drawText(tx, int(E.y() + 60),
                     QStringLiteral("Length: %1").arg(std::sqrt(dx * dx + dy * dy), 0, 'f', 4));
    // alpha is measured on the screen, where y grows downward, so its sign is turned.
    painter.drawText(tx, int(E.y() + 80),
                     QStringLiteral("Angle: %1").arg(-180 * alpha / M_PI, 0, 'f', 1));
    painter.drawLine(QLineF(E.x() + 15, E.y(), E.x() + 15, E.y() + 90));
    painter.drawLine(QLineF(E.x() + 160, E.y(), E.x() + 160, E.y() + 90));
    painter.drawLine(QLineF(E.x() + 15, E.y(), E.x() + 160, E.y()));
    painter.drawLine(QLineF(E.x() + 15, E.y() + 90, E.x() + 160, E.y() + 90));

    painter.setFont(rulerFont(50));
    painter.translate(S);
    // After this turn the local y axis runs along the ruler, forward for a positive alpha and
    // backward otherwise, so the second label branch negates the distance. Both branches put
    // labels on the tick side.
    painter.rotate(alpha > 0 ? 180 * alpha / M_PI - 90 : 180 * alpha / M_PI + 90);
    for (int k = 0; k < count; ++k) {
        const double value = k * C;
        const QString label = QString::number(value, 'f', value > 5 ? 3 : 4);
        if (alpha > 0)
            painter.drawText(20, int(k * C * scale + 5), label);
        else
            painter.drawText(-70, int(-k * C * scale + 6), label);
    }
    painter.restore();
}

namespace
{

// A mode that interrupts another: on enters `code`, remembering the mode left unless already
// in it; off in `code` returns to the remembered mode (none: mode 0) and forgets it.
void toggleInterruptingMode(int &mode, int &previous, int code, int on)
{
    if (on) {
        // Switching on twice must not store code as its own previous mode, or switching off would
        // stay in it. From mode 3, ruler then guide tool remembers 3 and 15, and leaving them in
        // reverse order returns to 15, then 3.
        if (mode != code) {
            previous = mode;
            mode = code;
        }
    } else if (mode == code) {
        mode = previous < 0 ? 0 : previous;
        previous = -1;
    }
}

} // namespace

void CADArea::toggleRuler(int x)
{
    toggleInterruptingMode(mode, rulerPrevMode, 15, x);
    rulerAnchored = 0;
    update();
}

void CADArea::toggleXLine(int x)
{
    toggleInterruptingMode(mode, xlinePrevMode, 16, x);
    qCDebug(lcCad).nospace() << "CADArea::toggleXLine(" << x << ")";
    // Either way placement starts over, and paintXLine draws just the square until the step is 1
    // again.
    xlineStep = 0;
}
