// Operations of the 2D view whose work comes with the view's loading, painting, position,
// marker and interaction code: each writes a debug line and changes nothing until then.
#include <views/ncview.h>

#include <QDebug>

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

void NCView::fitToViewRefresh()
{
    ZEL_PENDING_VIEW(fitToViewRefresh);
}

void NCView::readingTimerHandler()
{
    readingTimer->stop();
    ZEL_PENDING_VIEW(readingTimerHandler);
}
