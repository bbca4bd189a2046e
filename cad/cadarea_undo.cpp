/*
 * Steps one drawing area back and forth through its edits and writes and reads the backup of its
 * drawing. The undo and redo lists can hold records of other areas too, so a step is carried out
 * only when the last record names this one. Undo and redo move polyline pointers between the
 * record, `polylines` and `entities`; no polyline is copied. Asking for a new record also starts
 * the two backup timers, which saveJBackup stops.
 */
#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <core/kglobal.h>

#include <QSet>

namespace
{

// Every occurrence of the listed polylines taken out of `drawing`, the rest kept in order.
void removeAll(QList<KEntityPolyline *> &drawing, const QList<KEntityPolyline *> &gone)
{
    if (gone.isEmpty())
        return;
    // With the set, one pass over the drawing is enough: the cost grows with the sum of the two
    // lengths, not their product.
    QSet<KEntityPolyline *> set;
    set.reserve(gone.size());
    for (KEntityPolyline *polyline : gone)
        set.insert(polyline);
    QList<KEntityPolyline *> kept;
    kept.reserve(drawing.size());
    for (KEntityPolyline *polyline : qAsConst(drawing)) {
        if (!set.contains(polyline))
            kept.append(polyline);
    }
    drawing.swap(kept);
}

} // namespace

// Returns null in preview mode, so a caller must test the result, as appendUndoADD does, before it
// fills the record's lists.
KCadUndoRecord *CADArea::addUndo(int action)
{
    if (previewMode)
        return nullptr;
    // The 15 s timer starts over with each step, the 60 s one keeps running from the first. With a
    // step every 10 s the short timer never expires, but the long one still does after a minute.
    backupIdleTimer.start(15000);
    if (!backupMaxTimer.isActive())
        backupMaxTimer.start(60000);
    auto *record = new KCadUndoRecord(action, false);
    record->area = this;
    return record;
}

void CADArea::appendUndoADD(KEntityPolyline *polyline, int action)
{
    if (KCadUndoRecord *record = addUndo(action))
        record->addList.append(polyline);
}

void CADArea::dropUndoRecords()
{
    for (QList<KCadUndoRecord *> *list : {&CadUndoList, &CadRedoList}) {
        // Going backwards, takeAt(i) shifts only entries that were already checked, so none is
        // skipped.
        for (int i = list->size() - 1; i >= 0; --i) {
            if (list->at(i)->area == this)
                delete list->takeAt(i);
        }
    }
}

void CADArea::doUndo()
{
    if (CadUndoList.isEmpty())
        return;
    if (CadUndoList.last()->area != this) {
        qCDebug(lcCad) << "CADArea::doUndo(): the last step belongs to another drawing area";
        return;
    }
    clearSelection();
    KCadUndoRecord *undo = CadUndoList.takeLast();
    auto *redo = new KCadUndoRecord(undo->action, true);
    redo->area = this;
    CadRedoList.append(redo);
    // takeLast reverses the order: a delList of A, B reaches `polylines` as B, A, at the end of
    // the drawing and not at the old places.
    while (!undo->delList.isEmpty()) {
        KEntityPolyline *polyline = undo->delList.takeLast();
        redo->delList.append(polyline);
        polylines.append(polyline);
    }
    while (!undo->addList.isEmpty()) {
        KEntityPolyline *polyline = undo->addList.takeLast();
        redo->addList.append(polyline);
        entities.adopt(polyline);
    }
    // Runs last, so a polyline named in both lists of the record ends up out of the drawing.
    removeAll(polylines, redo->addList);
    delete undo;
    update();
}

void CADArea::doRedo()
{
    qCDebug(lcCad) << "CADArea::doRedo()" << CadUndoList.size() << CadRedoList.size();
    if (CadRedoList.isEmpty())
        return;
    if (CadRedoList.last()->area != this) {
        qCDebug(lcCad) << "CADArea::doRedo(): the last undone step belongs to another drawing area";
        return;
    }
    KCadUndoRecord *redo = CadRedoList.takeLast();
    clearUndoRecords(CadUndoList);
    qCDebug(lcCad) << "REDO==ADD::";
    // doUndo stored these reversed, so taking them from the end brings back the order in which
    // they were first recorded.
    while (!redo->addList.isEmpty())
        polylines.append(redo->addList.takeLast());
    QList<KEntityPolyline *> gone;
    while (!redo->delList.isEmpty()) {
        KEntityPolyline *polyline = redo->delList.takeLast();
        entities.adopt(polyline);
        gone.append(polyline);
    }
    removeAll(polylines, gone);
    delete redo;
    update();
}

void CADArea::timerEvent(QTimerEvent *) {}

QString CADArea::backupFileName() const
{
    return kglobal.profileFolder(kglobal.currentProfile) + QStringLiteral("/ucad-backup.dat");
}

void CADArea::saveJBackup()
{
    backupIdleTimer.stop();
    backupMaxTimer.stop();
    // An empty drawing leaves an existing backup file as it is.
    if (polylines.isEmpty())
        return;
    // Without a profile there is no profile folder: the path would name the profiles root or
    // the file system's root.
    if (kglobal.profilesRoot.isEmpty() || kglobal.currentProfile.isEmpty()) {
        qCDebug(lcCad) << "CADArea::saveJBackup(): no active profile, no backup written";
        return;
    }
    saveJsonProject(backupFileName());
}

void CADArea::loadJBackup()
{
    const QString name = backupFileName();
    qCDebug(lcCad) << "load_JBackup()::" << name;
    loadJsonProject(name);
}
