// The CAM page's edits of the selected parts: moving, rotating, mirroring, scaling, copying and
// deleting them, each with its undo record, and the two selection boxes they use.
#include <cam/kimportpart.h>
#include <cam/kparttransform.h>
#include <cam/kprojectrun.h>
#include <cam/kselectedpart.h>
#include <cam/kundorecord.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>

#include <QDebug>

#include <cmath>

namespace
{

// A scale factor of this size or less scales nothing: it would collapse the parts, and
// taking it back would divide by it.
constexpr double SmallestFactor = 1e-6;

} // namespace

void UCAM::translateSelectedParts(double dx, double dy)
{
    if (refusedWhileBusy("UCAM::translateSelectedParts(double dx, double dy)"))
        return;
    qDebug() << "KProject::translateSelectedParts(double dx, double dy)" << dx << dy;
    KPartTransform::translate(camArea->selection, dx, dy);
    camArea->updateHighlight();
    addUndoMove(&camArea->selection, dx, dy);
}

void UCAM::slotMoveUp()
{
    saveSettings();
    translateSelectedParts(0, moveLength);
}

void UCAM::slotMoveDown()
{
    saveSettings();
    translateSelectedParts(0, -moveLength);
}

void UCAM::slotMoveLeft()
{
    saveSettings();
    translateSelectedParts(-moveLength, 0);
}

void UCAM::slotMoveRight()
{
    saveSettings();
    translateSelectedParts(moveLength, 0);
}

void UCAM::rotatePart(double degrees)
{
    if (camArea->selection.isEmpty() || refusedWhileBusy("UCAM::rotatePart(double)"))
        return;
    const double angle = M_PI * degrees / 180.0;
    const QPointF centre = camArea->selectionCentre;
    KPartTransform::rotate(camArea->selection, angle, centre.x(), centre.y());
    addUndoRotate(&camArea->selection, angle, centre.x(), centre.y());
    camArea->updateHighlight();
}

void UCAM::slotRotateLeft()
{
    saveSettings();
    if (!camArea->selection.isEmpty())
        rotatePart(rotateAngle);
}

void UCAM::slotRotateRight()
{
    saveSettings();
    if (!camArea->selection.isEmpty())
        rotatePart(-rotateAngle);
}

void UCAM::slotMirrorX()
{
    if (camArea->selection.isEmpty() || refusedWhileBusy("UCAM::slotMirrorX()"))
        return;
    const QRectF box = getSelectedRect();
    const double shift = 2 * box.x() + box.width();
    KPartTransform::mirrorX(camArea->selection, shift);
    addUndoMirrorX(&camArea->selection, shift, 0);
    camArea->updateHighlight();
}

void UCAM::slotMirrorY()
{
    if (camArea->selection.isEmpty() || refusedWhileBusy("UCAM::slotMirrorY()"))
        return;
    const QRectF box = getSelectedRect();
    const double shift = 2 * box.y() + box.height();
    KPartTransform::mirrorY(camArea->selection, shift);
    addUndoMirrorY(&camArea->selection, 0, shift);
    camArea->updateHighlight();
}

void UCAM::scalePart(double factor)
{
    if (refusedWhileBusy("UCAM::scalePart(double)"))
        return;
    const bool number = readField(scaleDisplay, scaleFactor);
    if (!number || camArea->selection.isEmpty())
        return;
    if (!(std::abs(factor) > SmallestFactor)) {
        qDebug() << "UCAM::scalePart(double): no scale by" << factor;
        return;
    }
    const QRectF box = getSelectedRect();
    KPartTransform::scaleAbout(camArea->selection, factor, box);
    addUndoScale(&camArea->selection, factor, box);
    camArea->updateHighlight();
}

void UCAM::slotScale()
{
    saveSettings();
    scalePart(scaleFactor);
}

void UCAM::slotCopyPart()
{
    if (camArea->selection.isEmpty() || refusedWhileBusy("UCAM::slotCopyPart()"))
        return;
    auto *list = new QVector<KImportPart *>;
    for (const KSelectedPart &entry : qAsConst(camArea->selection))
        if (entry.part)
            list->append(entry.part);
    camArea->selection.clear();
    addToProject(list);
    // The worker reads the list on its own thread until its run has ended: freed then.
    if (projectRun)
        connect(projectRun, &KProjectRun::ended, projectRun, [list] { delete list; });
    else
        delete list;
}

void UCAM::deleteSelectedParts()
{
    if (camArea->selection.isEmpty() || refusedWhileBusy("UCAM::deleteSelectedParts()"))
        return;
    KUndoRecord *record = addUndoDelete(&camArea->selection);
    for (const KSelectedPart &entry : qAsConst(camArea->selection)) {
        if (!Parts)
            break;
        slotPartDelete(entry.part);
    }
    // Out of the project, the parts are the record's until the delete is taken back.
    record->ownsParts = Parts != nullptr;
    camArea->clearHighlight();
}

void UCAM::slotPartDelete(KImportPart *part)
{
    if (!Parts || refusedWhileBusy("UCAM::slotPartDelete(KImportPart*)"))
        return;
    if (!KCamProject::removePart(part))
        return;
    camArea->update();
    refreshSequenceList();
}

QRectF UCAM::getSelectedRect()
{
    return camArea->getSelectedRect();
}

QRectF UCAM::getPartsRect(QVector<KSelectedPart> *parts)
{
    return parts ? KPartTransform::boundingRect(*parts) : QRectF(0, 0, 0, 0);
}
