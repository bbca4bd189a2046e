// The CAM page's undo and redo, and its keys.
#include <cam/kundorecord.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>

#include <QDebug>
#include <QKeyEvent>

// Reverts the newest record. The busy test comes first in the condition, so UndoList is not even
// read while the worker may be changing it.
void UCAM::doUndo()
{
    // The processing worker edits the lists while the project is busy.
    if (refusedWhileBusy("UCAM::doUndo()") || UndoList.isEmpty())
        return;
    // Makes openSequenceStrip build the sequence list again the next time the lead or sequence
    // strip opens.
    ProjectChanged.store(true);
    KUndoRecord *record = UndoList.takeLast();
    record->takeBack(&projectMin, &projectMax);
    // A copy's record too: its parts are gone, and nothing applies it again.
    RedoList.append(record);
    // Cleared after the record has been taken back, so no highlight remains on parts that have
    // just changed or gone.
    camArea->clearHighlight();
}

void UCAM::slotUndo()
{
    doUndo();
    ProjectChanged.store(true);
}

void UCAM::doRedo()
{
    if (refusedWhileBusy("UCAM::doRedo()"))
        return;
    qDebug() << "doRedo::UndoList" << RedoList.size();
    if (UndoList.isEmpty())
        return;
    ProjectChanged.store(true);
    KUndoRecord *record = UndoList.takeLast();
    record->takeBack(&projectMin, &projectMax);
    delete record;
    camArea->clearHighlight();
}

void UCAM::slotRedo()
{
    doRedo();
    ProjectChanged.store(true);
}

void UCAM::keyPressEvent(QKeyEvent *event)
{
    // An ignored key event passes on to the parent widget, so a hidden page does not swallow keys.
    if (!isVisible()) {
        event->ignore();
        return;
    }
    // Accepts every key while visible, including those the switch does not handle, so none of them
    // reach the parent.
    event->accept();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool selecting = camArea->selectionMode == CAMArea::CAM_SELECT_PART;
    switch (event->key()) {
    case Qt::Key_Z:
        if (ctrl)
            doUndo();
        break;
    case Qt::Key_S:
        if (ctrl)
            qDebug() << "UCAD===Ctrl+S==SAVE Project";
        break;
    // R and T turn the selected parts by the same step in opposite directions, and do nothing
    // without a selection in part mode.
    case Qt::Key_R:
        if (selecting && !camArea->selection.isEmpty())
            rotatePart(10);
        break;
    case Qt::Key_T:
        if (selecting && !camArea->selection.isEmpty())
            rotatePart(-10);
        break;
    case Qt::Key_Escape:
        camArea->clearHighlight();
        break;
    // Deleting takes two presses in part mode: the first sets deletePending and repaints, the
    // second deletes and clears it. A press in any other mode clears it, so an earlier first press
    // cannot count there.
    case Qt::Key_Delete:
        if (!selecting) {
            camArea->deletePending = 0;
        } else if (!camArea->deletePending) {
            camArea->deletePending = 1;
            camArea->update();
        } else {
            deleteSelectedParts();
            camArea->deletePending = 0;
        }
        break;
    default:
        break;
    }
}
