#include <screen/narcutwidget.h>

#include <screen/ktabsheet.h>

#include <QPainter>
#include <QSvgRenderer>

// The corners are quarter arcs in 12 x 12 squares; the straight lines stop this far short.
static constexpr int CornerInset = 6;
static constexpr int ArcSide = 12;

NarcutWidget::NarcutWidget(QWidget *parent, KXmlItem *item) : ZelItemsWidget(parent, item) {}

void NarcutWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (bgRenderer && bgRenderer->isValid()) {
        bgRenderer->render(&painter, QRectF(rect()));
        return;
    }
    const int w = width();
    const int h = height();
    if (w < 1 || h < 1)
        return;
    drawTabPageFrame(painter, w, h, gapPos, gapWidth, CornerInset);
    // Angles in sixteenths of a degree.
    painter.drawArc(QRect(w - 13, 1, ArcSide, ArcSide), 1, 1440);
    painter.drawArc(QRect(w - 13, h - 13, ArcSide, ArcSide), 0, -1440);
    painter.drawArc(QRect(1, 1, ArcSide, ArcSide), 1440, 1440);
    painter.drawArc(QRect(1, h - 13, ArcSide, ArcSide), 2880, 1440);
}
