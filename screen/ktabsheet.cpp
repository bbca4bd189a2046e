/*
 * Paints one page of a tab widget: its SVG background when a valid renderer is set, otherwise a
 * white frame with a gap in the top line. The gap comes from gapPos and gapWidth, which are
 * written from outside, so a change shows at the next paint.
 */
#include <screen/ktabsheet.h>

#include <core/kxmlitem.h>

#include <QDebug>
#include <QPainter>
#include <QSvgRenderer>

KTabSheet::KTabSheet(QWidget *parent, KXmlItem *item) : ZelItemsWidget(parent, item)
{
    qDebug() << "KTabSheet::KTabSheet"
             << (item ? item->attribute(QStringLiteral("background")) : QString())
             << (item ? item->attribute(QStringLiteral("name")) : QString());
}

KTabSheet::~KTabSheet()
{
    delete m_ownItem;
}

void KTabSheet::adoptItem(KXmlItem *itemToKeep)
{
    // Adopting the item already held must not delete it.
    if (m_ownItem != itemToKeep)
        delete m_ownItem;
    m_ownItem = itemToKeep;
}

void drawTabPageFrame(QPainter &painter, int w, int h, int gapPos, int gapWidth, int inset)
{
    if (w < 1 || h < 1)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    if (gapPos >= 0 && gapWidth > 0) {
        // With gapPos 20, gapWidth 60, inset 0 and a width of 200, the top line runs from 0 to 21
        // and from 79 to 200.
        painter.drawLine(inset, 1, gapPos + 1, 1);
        painter.drawLine(gapPos + gapWidth - 1, 1, w - inset, 1);
    } else {
        painter.drawLine(inset, 1, w - inset, 1);
    }
    painter.drawLine(inset, h - 1, w - inset, h - 1);
    painter.drawLine(1, inset, 1, h - inset);
    painter.drawLine(w - 1, inset, w - 1, h - inset);
}

void KTabSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (bgRenderer && bgRenderer->isValid()) {
        bgRenderer->render(&painter, QRectF(rect()));
        return;
    }
    drawTabPageFrame(painter, width(), height(), gapPos, gapWidth, 0);
}
