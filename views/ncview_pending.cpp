// Operations of the 2D view whose work comes with the view's loading, painting, position,
// marker and interaction code: each writes a debug line and changes nothing until then.
#include <views/ncview.h>

#include <QDebug>
#include <QMouseEvent>

#define ZEL_PENDING_VIEW(name) qDebug() << "NCView::" #name ": not available yet"

void NCView::changeProgram(QVector<QCmdRec *> *)
{
    ZEL_PENDING_VIEW(changeProgram);
}

void NCView::changeProgramFile(const QString &)
{
    ZEL_PENDING_VIEW(changeProgramFile);
}

void NCView::changeProgramL(ZelJob *)
{
    ZEL_PENDING_VIEW(changeProgramL);
}

void NCView::changeProgram(QVector<KImport2D *> *, bool, bool, double, double)
{
    ZEL_PENDING_VIEW(changeProgram);
}

void NCView::changeProgramFromList(NCList *)
{
    ZEL_PENDING_VIEW(changeProgramFromList);
}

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

void NCView::checkJobReady()
{
    jobReadyTimer.stop();
    ZEL_PENDING_VIEW(checkJobReady);
}

void NCView::makeShowListPlus()
{
    showListTimer.stop();
    ZEL_PENDING_VIEW(makeShowListPlus);
}

void NCView::makeShowListBPlus()
{
    ZEL_PENDING_VIEW(makeShowListBPlus);
}

void NCView::findPierce(double, double)
{
    ZEL_PENDING_VIEW(findPierce);
}

void NCView::showDimension()
{
    ZEL_PENDING_VIEW(showDimension);
}

void NCView::toggleWorkArea()
{
    ZEL_PENDING_VIEW(toggleWorkArea);
}

void NCView::toggleDimension()
{
    ZEL_PENDING_VIEW(toggleDimension);
}

void NCView::toggleRuler()
{
    ZEL_PENDING_VIEW(toggleRuler);
}

void NCView::fitToViewRefresh()
{
    ZEL_PENDING_VIEW(fitToViewRefresh);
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

void NCView::readingTimerHandler()
{
    readingTimer->stop();
    ZEL_PENDING_VIEW(readingTimerHandler);
}

void NCView::mouseMoveEvent(QMouseEvent *e)
{
    ZelItemsWidget::mouseMoveEvent(e);
}

void NCView::wheelEvent(QWheelEvent *e)
{
    ZelItemsWidget::wheelEvent(e);
}
