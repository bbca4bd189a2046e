// The 2D view's measuring ruler: the line from the measured start to its end with ticks at a
// step of the unit's step table, the tick values along it, and the X, Y, length and angle
// labels beside its end.
#include <views/ncview.h>

#include <core/planegeometry.h>
#include <core/zelcncbase.h>
#include <screen/kruler.h>

#include <QPainter>
#include <cmath>

namespace
{

// The longest measurement drawn, program units.
constexpr double MaxMeasure = 1e8;
// Pixels per ruler piece: the tick step is chosen so that a piece holds about one tick.
constexpr int PiecePixels = 30;
constexpr int TickPixels = 15;
// The last entry of the step table the walk may reach.
constexpr int LastStep = 16;
// Below this sum of |dx| and |dy| the labels show thousandths.
constexpr double SmallMeasure = 0.1;

QPoint truncated(const QPointF &p)
{
    return QPoint(int(p.x()), int(p.y()));
}

} // namespace

void NCView::paintRuler(QPainter &painter)
{
    if (measureState == 0)
        return;
    rulerTicks.clear();
    rulerLabels.clear();
    const QPointF s = pixelOf(measureStart);
    const QPointF e = pixelOf(measureEnd);
    painter.setPen(QPen(QColor(QStringLiteral("#FFFFFF")), 3, Qt::SolidLine));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    const double l = std::hypot(e.x() - s.x(), e.y() - s.y());
    const double a = CalcAngle(e.x() - s.x(), e.y() - s.y());
    const double k = l / scale;
    if (!(k >= 0 && k <= MaxMeasure))
        return;

    // The step: from the second entry of the table down to the first that gives at most one
    // tick per piece or at least eight ticks, or the last entry.
    const double pieces = std::floor(l / PiecePixels);
    double f = KRuler::stepAt(1);
    for (int i = 1; i <= LastStep; ++i) {
        f = KRuler::stepAt(i);
        if (k >= f * pieces || k / f >= 8)
            break;
    }
    const int count = int(std::floor(k / f)) + 1;
    const QPointF along(std::cos(a), std::sin(a));
    const double across = a - M_PI / 2;
    const QPointF tick = TickPixels * QPointF(std::cos(across), std::sin(across));
    rulerTicks.reserve(count + 1);
    for (int i = 0; i < count; ++i) {
        const QPointF p = s + i * f * scale * along;
        rulerTicks << QLine(truncated(p), truncated(p + tick));
    }
    painter.drawLines(rulerTicks);
    painter.drawLine(QLine(truncated(s), truncated(e)));

    // Labels beside the end: in thousandths below 0.1 units (mil in inches, µm in mm).
    const double dx = measureEnd.x() - measureStart.x();
    const double dy = measureEnd.y() - measureStart.y();
    const double degrees = -a * 180 / M_PI;
    const auto fixed = [](double v) { return QString::number(v, 'f', 4); };
    if (std::fabs(dx) + std::fabs(dy) < SmallMeasure) {
        const bool inch = zelcnc && zelcnc->inchDisplay() != 0;
        const QString unit = inch ? QStringLiteral(" mil") : QStringLiteral(" \u00b5m");
        rulerLabels << QStringLiteral("X: %1").arg(fixed(dx * 1000)) + unit
                    << QStringLiteral("Y: %2").arg(fixed(dy * 1000)) + unit
                    << QStringLiteral("Length: %1").arg(fixed(k * 1000)) + unit;
    } else {
        rulerLabels << QStringLiteral("X: %1").arg(fixed(dx))
                    << QStringLiteral("Y: %2").arg(fixed(dy))
                    << QStringLiteral("Length: %1").arg(fixed(k));
    }
    rulerLabels << QStringLiteral("Angle: %1").arg(degrees, 0, 'f', 1);
    QFont bold(QStringLiteral("Titillium Web"), 12, QFont::Bold);
    painter.setFont(bold);
    const int column = int(e.x() + 20);
    for (int row = 0; row < rulerLabels.size(); ++row)
        painter.drawText(column, int(e.y() + 20 * (row + 1)), rulerLabels.at(row));

    // The frame around the labels.
    const QPointF topLeft(e.x() + 15, e.y());
    const QPointF bottomRight(e.x() + 160, e.y() + 90);
    painter.drawLine(topLeft, QPointF(bottomRight.x(), topLeft.y()));
    painter.drawLine(QPointF(bottomRight.x(), topLeft.y()), bottomRight);
    painter.drawLine(bottomRight, QPointF(topLeft.x(), bottomRight.y()));
    painter.drawLine(QPointF(topLeft.x(), bottomRight.y()), topLeft);

    // The tick values along the ruler, upright to the reader.
    painter.setFont(QFont(QStringLiteral("Titillium Web"), 12, QFont::Normal));
    painter.save();
    painter.translate(s);
    painter.rotate((a > 0 ? a - M_PI / 2 : a + M_PI / 2) * 180 / M_PI);
    for (int i = 0; i < count; ++i) {
        const double v = i * f;
        const QString text = QString::number(v, 'f', v > 5 ? 3 : 4);
        if (a > 0)
            painter.drawText(20, int(v * scale + 5), text);
        else
            painter.drawText(-70, int(-v * scale + 6), text);
    }
    painter.restore();
}
