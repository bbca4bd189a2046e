// Operations of the 2D view whose work comes with the view's position, marker, highlight,
// trace, message and interaction code: each writes a debug line and changes nothing until then
// (the soft-limit bands draw nothing).
#include <views/ncview.h>

#include <views/zelpainterpath.h>

#include <QDebug>
#include <QMouseEvent>

#define ZEL_PENDING_VIEW(name) qDebug() << "NCView::" #name ": not available yet"

void NCView::fixFirstG0()
{
    ZEL_PENDING_VIEW(fixFirstG0);
}

void NCView::setScale(double, bool)
{
    ZEL_PENDING_VIEW(setScale);
}

void NCView::moveScene(double, double)
{
    ZEL_PENDING_VIEW(moveScene);
}

void NCView::moveMarker(int, const ZelXPoint &)
{
    ZEL_PENDING_VIEW(moveMarker);
}

void NCView::appendSmessage(int)
{
    ZEL_PENDING_VIEW(appendSmessage);
}

void NCView::appendSmessage(int, const QString &)
{
    ZEL_PENDING_VIEW(appendSmessage);
}

void NCView::removeSmessage(int)
{
    ZEL_PENDING_VIEW(removeSmessage);
}

void NCView::updateCutLineNumber(int, int)
{
    ZEL_PENDING_VIEW(updateCutLineNumber);
}

void NCView::loadPhantome(QVector<QCmdRec *> *)
{
    ZEL_PENDING_VIEW(loadPhantome);
}

void NCView::clearPhantome()
{
    ZEL_PENDING_VIEW(clearPhantome);
}

void NCView::resetTrace()
{
    if (!rendering)
        update();
    traceLine = traceIndexLine = traceDrawn = traceIndex = 0;
    traceProgram = nullptr;
    qDeleteAll(tracePaths);
    tracePaths.clear();
}

void NCView::mouseJogTimerEvent()
{
    mouseJogTimer.stop();
    ZEL_PENDING_VIEW(mouseJogTimerEvent);
}

void NCView::changeHighlight(QList<int>)
{
    ZEL_PENDING_VIEW(changeHighlight);
}

void NCView::changeHighlight(QVector<KImport2D *> *, QList<number_position_t> *)
{
    ZEL_PENDING_VIEW(changeHighlight);
}

void NCView::changeHighlight(int)
{
    ZEL_PENDING_VIEW(changeHighlight);
}

void NCView::findPierce(double, double)
{
    ZEL_PENDING_VIEW(findPierce);
}

void NCView::toggleRuler()
{
    ZEL_PENDING_VIEW(toggleRuler);
}

void NCView::updatePosition(ZelXPoint, uint32_t, int)
{
    ZEL_PENDING_VIEW(updatePosition);
}

void NCView::updatePositionX()
{
    positionTimer.stop();
    ZEL_PENDING_VIEW(updatePositionX);
}

// A highlight is drawn by the highlight code; an empty one draws nothing.
void NCView::updateHighlightScene(QList<Show2DCmd *> *records, NCViewLayer *layer)
{
    if (!records || records->isEmpty() || !layer || layer->image.isNull())
        return;
    ZEL_PENDING_VIEW(updateHighlightScene);
}

// Overlay messages are drawn by the message code; a layer without one holds an empty image.
void NCView::updateTextLayer(NCViewLayer *layer)
{
    if (!layer)
        return;
    if (layer->messages.isEmpty()) {
        layer->image = QImage();
        return;
    }
    ZEL_PENDING_VIEW(updateTextLayer);
}

// The soft-limit bands come with the limits display; nothing is drawn until then.
void NCView::showLimits(QPainter &) {}

void NCView::mousePressEvent(QMouseEvent *e)
{
    ZelItemsWidget::mousePressEvent(e);
}

void NCView::mouseReleaseEvent(QMouseEvent *e)
{
    ZelItemsWidget::mouseReleaseEvent(e);
}

void NCView::mouseMoveEvent(QMouseEvent *e)
{
    ZelItemsWidget::mouseMoveEvent(e);
}

void NCView::wheelEvent(QWheelEvent *e)
{
    ZelItemsWidget::wheelEvent(e);
}

void NCView::keyPressEvent(QKeyEvent *e)
{
    ZelItemsWidget::keyPressEvent(e);
}
