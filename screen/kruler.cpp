/*
 * Paints a ruler with labelled ticks and a white reference mark, using `scale` as pixels per unit
 * and `offset` as the position of zero in units. The setters store these values, derive the
 * visible length and request a repaint; paintEvent() works from the stored state alone. A vertical
 * ruler chooses its tick step from its length, while a horizontal one keeps the index last given
 * through the slave setters.
 */
#include <screen/kruler.h>

#include <core/zelcncbase.h>

#include <QFont>
#include <QPainter>
#include <QPen>
#include <cmath>

// Both tables run from coarse to fine, and leadingStepIndex() relies on that to find the largest
// step that fits.
const double KRuler::Ruler_Steps_MM[StepCount] = {
    10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1, 0.5, 0.1, 0.05, 0.01, 0, 0, 0};
const double KRuler::Ruler_Steps_IN[StepCount] = {
    10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1, 0.5, 0.25, 0.125, 0.0625, 0, 0, 0};

namespace
{

constexpr double MaxLength = 100000000.0;

int clampedIndex(int index)
{
    return index < 0 ? 0 : (index > KRuler::LastStepIndex ? KRuler::LastStepIndex : index);
}

} // namespace

KRuler::KRuler(QWidget *parent, int vertical) : QWidget(parent), vertical(vertical) {}

double KRuler::stepAt(int index)
{
    // Asked on each call, so a change of the display unit shows at the next repaint. Without a
    // core object the millimetre table applies.
    const bool inch = zelcnc && zelcnc->inchDisplay() != 0;
    const int i = clampedIndex(index);
    return inch ? Ruler_Steps_IN[i] : Ruler_Steps_MM[i];
}

int KRuler::leadingStepIndex(double length)
{
    for (int i = 0; i < LastStepIndex; ++i) {
        // Takes the largest step that fits at least four times. A length of 450 gives 2.25 for 200
        // and 4.5 for 100, so the step is 100, index 6.
        if (length / stepAt(i) >= 4)
            return i;
    }
    return LastStepIndex;
}

void KRuler::takeScale(double newScale)
{
    scale = newScale;
    // 800 px at 2 px per unit show 400 units. A scale of 0 yields no finite length, which
    // paintEvent() refuses to draw.
    length = (vertical ? height() : width()) / scale;
}

void KRuler::setScaleRuler(double newScale)
{
    // The length must be up to date before the step is chosen from it.
    takeScale(newScale);
    if (vertical)
        stepIndex = leadingStepIndex(length);
    update();
}

void KRuler::setScaleOffset(double newScale, double newOffset)
{
    offset = newOffset;
    setScaleRuler(newScale);
}

void KRuler::setScaleRulerSlave(double newScale, int index)
{
    takeScale(newScale);
    stepIndex = clampedIndex(index);
    update();
}

void KRuler::setScaleOffsetSlave(double newScale, double newOffset, int index)
{
    offset = newOffset;
    setScaleRulerSlave(newScale, index);
}

void KRuler::moveRef(double position)
{
    reference = position;
    update();
}

void KRuler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Before a scale is set there is no length to work out again.
    if (scale != 0)
        setScaleOffset(scale, offset);
}

void KRuler::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), RulerBgColor);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QPen pen(RulerColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    QFont font(QStringLiteral("Titillium Web"), 12, QFont::Normal);
    painter.setFont(font);

    // Along the ruler from its start, across it from its top (left) edge.
    const int L = vertical ? height() : width();
    const int T = vertical ? width() : height();
    if (vertical) {
        // Moves the origin to the bottom left and turns the axes, so x runs upwards and y to the
        // right. The code below then serves both directions.
        painter.translate(0, height());
        painter.rotate(-90);
    }
    painter.drawLine(0, 0, 0, T - 1);
    painter.drawLine(0, 0, L - 1, 0);
    painter.drawLine(1, T - 1, L - 1, T - 1);
    painter.drawLine(L - 1, 0, L - 1, T - 1);

    // Written as negated conditions so that NaN is rejected too; the frame is already drawn by
    // then.
    if (!(length >= 0 && length <= MaxLength) || !(scale > 0))
        return;

    const double s = stepAt(stepIndex);
    const double majorFrom = vertical ? T / 2 : 2;
    const double majorTo = vertical ? T - 2 : T / 2;
    const double minorFrom = vertical ? 3 * T / 4 : 2;
    const double minorTo = vertical ? T - 2 : T / 4;
    const double labelAcross = vertical ? T / 2 + 5 : T - 5;
    // Indexes 0 to 2 get nine minor ticks at tenths, 3 to 8 three at quarters, finer steps none. A
    // step of 100 has them at 25, 50 and 75.
    const int minorCount = stepIndex <= 2 ? 9 : (stepIndex <= 8 ? 3 : 0);
    const double minorStep = stepIndex <= 2 ? s / 10 : s / 4;

    // The first tick: k steps and the remainder u in (0, s] of a positive offset, [0, s) of
    // another one, as stepping the offset down by s while it is above s and up while it is
    // below 0 would give.
    double k = 0;
    if (offset > s)
        k = std::ceil(offset / s) - 1;
    else if (offset < 0)
        k = std::floor(offset / s);
    const double n = std::floor(length / s + 1);

    // From one pixel per step upwards, the loop in the other branch runs about L times at most.
    if (s * scale < 1) {
        // Ticks closer than a pixel: the band they fill, without values.
        const double first = ((-k - 1) * s + offset) * scale;
        const double last = ((n - k - 1) * s + offset) * scale;
        const double from = qMax(0.0, first);
        const double to = qMin(static_cast<double>(L), last);
        if (to > from)
            painter.fillRect(QRectF(from, majorFrom, to - from, majorTo - majorFrom), RulerColor);
    } else {
        for (double j = 0; j <= n; ++j) {
            const double i = j - k - 1;
            const double v = i * s;
            const double p = (v + offset) * scale;
            pen.setWidth(2);
            painter.setPen(pen);
            painter.drawLine(QPointF(p, majorFrom), QPointF(p, majorTo));
            painter.drawText(QPointF(std::floor(p) + 2, labelAcross), QString::number(v, 'g', 6));
            if (minorCount) {
                pen.setWidth(1);
                painter.setPen(pen);
                for (int m = 1; m <= minorCount; ++m) {
                    const double q = p + m * scale * minorStep;
                    painter.drawLine(QPointF(q, minorFrom), QPointF(q, minorTo));
                }
            }
        }
    }

    painter.setPen(QPen(QColor("white"), 4));
    // The reference counts from the ruler's zero: offset 250, reference 50 and scale 2 put the
    // mark at 600 px.
    const double mark = (offset + reference) * scale;
    painter.drawLine(QPointF(mark, 1), QPointF(mark, T - 1));
}
