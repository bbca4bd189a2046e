/*
 * Reads colours and border sizes once from the item, then paints either the valid background skin
 * or a border of four lines and four quarter arcs. The constructor settles the members that
 * paintEvent reads.
 */
#include <screen/kframewidget.h>

#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <screen/widgetattributes.h>

#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>

KFrameWidget::KFrameWidget(QWidget *parent, KXmlItem *item) : ZelItemsWidget(parent, item)
{
    if (item) {
        // An empty result means no usable colour: the fill stays off.
        const QString background = getCodeColor(item->attribute(QStringLiteral("bgColor")));
        if (!background.isEmpty()) {
            backgroundColour = QColor(background);
            fill = true;
        }
        const QString border = getCodeColor(item->attribute(QStringLiteral("border-color")));
        if (!border.isEmpty())
            borderColour = QColor(border);
        cornerRadius = intAttribute(item, "border-radius", 6);
        borderWidth = intAttribute(item, "border-width", 2);
    } else {
        backgroundColour = QColor(QStringLiteral("#ABCDEF"));
        borderColour = QColor(QStringLiteral("white"));
    }
    hide();
}

void KFrameWidget::paintEvent(QPaintEvent *event)
{
    const int W = width();
    const int H = height();
    if (bgRenderer && bgRenderer->isValid()) {
        QPainter painter(this);
        bgRenderer->render(&painter, QRectF(0, 0, W, H));
        event->accept();
        return;
    }
    // A border width of 0 ends painting here, so the fill is not drawn either.
    if (borderWidth < 1 || W < 1 || H < 1)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(QPen(borderColour, borderWidth));
    if (fill)
        painter.fillRect(0, 0, W, H, backgroundColour);
    const int r = cornerRadius;
    // The lines stop where the arcs begin: with W = 100 and r = 6 the top line runs from 7 to 93,
    // and the right arc's box spans 87 to 99.
    painter.drawLine(r + 1, 1, W - 1 - r, 1);
    painter.drawLine(r + 1, H - 1, W - 1 - r, H - 1);
    painter.drawLine(1, r + 1, 1, H - 1 - r);
    painter.drawLine(W - 1, r + 1, W - 1, H - 1 - r);
    // Angles are in sixteenths of a degree, so 1440 is a quarter turn.
    painter.drawArc(W - 1 - 2 * r, 1, 2 * r, 2 * r, 1, 1440);
    painter.drawArc(W - 1 - 2 * r, H - 1 - 2 * r, 2 * r, 2 * r, 0, -1440);
    painter.drawArc(1, 1, 2 * r, 2 * r, 1440, 1440);
    painter.drawArc(1, H - 1 - 2 * r, 2 * r, 2 * r, 2880, 1440);
    event->accept();
}
