/*
 * Keeps the shared undo and redo histories and logs what a step changed. A record files itself on
 * construction: a new step goes to the end of the undo list and discards the steps waiting to be
 * redone.
 */
#include <cad/kcadundorecord.h>

#include <cad/cadlogging.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>

QList<KCadUndoRecord *> CadUndoList;
QList<KCadUndoRecord *> CadRedoList;

void clearUndoRecords(QList<KCadUndoRecord *> &list)
{
    // Each pointer leaves the list before its record is deleted, so the list never holds a dead
    // one.
    while (!list.isEmpty())
        delete list.takeLast();
}

KCadUndoRecord::KCadUndoRecord(int action, bool detached) : action(action)
{
    // A detached record enters neither list, so its creator must file or free it.
    if (detached)
        return;
    CadUndoList.append(this);
    clearUndoRecords(CadRedoList);
}

KCadUndoRecord::~KCadUndoRecord() = default;

namespace
{

// Reads through the stored pointers, so the listed polylines and segments must still exist.
void printList(const char *header, const QList<KEntityPolyline *> &list)
{
    qCDebug(lcCad) << header << list.size();
    for (int i = 0; i < list.size(); ++i) {
        const KEntityPolyline *polyline = list.at(i);
        for (int j = 0; j < polyline->segments.size(); ++j) {
            const KEntitySegment *segment = polyline->segments.at(j);
            qCDebug(lcCad).nospace()
                << i << " " << j << " " << static_cast<const void *>(polyline) << " "
                << static_cast<const void *>(segment) << " SEG::(" << segment->start.x << ", "
                << segment->start.y << ") (" << segment->end.x << ", " << segment->end.y << ")";
        }
    }
}

} // namespace

void KCadUndoRecord::print() const
{
    printList("KCadUndoRecord::print()::ADD::", addList);
    printList("KCadUndoRecord::print()::DEL::", delList);
}
