/*
 * Records edits of the project as steps that can be reversed. The addUndo makers share one helper
 * that appends a record, drops the redo steps and copies the selection; takeBack later applies the
 * inverse edit to the copied entries. Records hold plain part pointers, so whoever frees a part
 * must first have it dropped through forgetUndoParts. Ownership turns on ownsParts: while it is
 * set, the record's destructor destroys the parts.
 */
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cam/kparttransform.h>
#include <cam/kprojectprocess.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>

#include <QDebug>
#include <QPointF>

#include <cmath>

QList<KUndoRecord *> UndoList;
QList<KUndoRecord *> RedoList;

namespace
{

// A scale factor of this size or less is no scale: taking it back would divide by it.
constexpr double SmallestFactor = 1e-6;

KUndoRecord *addUndo(int kind, QVector<KSelectedPart> *parts, const char *name)
{
    auto *record = new KUndoRecord;
    record->type = kind;
    UndoList.append(record);
    // A new edit ends the redo history. Each record leaves the list before it is deleted, so the
    // list never holds a dead pointer.
    while (!RedoList.isEmpty())
        delete RedoList.takeFirst();
    qDebug().noquote() << name << UndoList.size();
    if (parts)
        record->parts = *parts;
    return record;
}

} // namespace

KUndoRecord::KUndoRecord()
{
    KCamProject::Changed.store(true);
}

KUndoRecord::~KUndoRecord()
{
    if (!ownsParts)
        return;
    // The same part may stand in several entries; collecting it once keeps it from being deleted
    // twice.
    QVector<KImportPart *> owned;
    for (const KSelectedPart &entry : qAsConst(parts))
        if (entry.part && !owned.contains(entry.part))
            owned.append(entry.part);
    // A hole selected with the part that held it is still in that part's tree: it goes with it.
    QVector<KImportPart *> tops;
    // With part A and its hole H both selected, H is found among the children of A, so only A is
    // deleted here. Deleting H as well would destroy it twice.
    for (KImportPart *part : qAsConst(owned)) {
        bool held = false;
        for (const KImportPart *other : qAsConst(owned))
            held |= other != part && KCamProject::inTree(other->children, part);
        if (!held)
            tops.append(part);
    }
    qDeleteAll(tops);
}

void KUndoRecord::appendPart(KImportPart *part)
{
    KSelectedPart entry;
    entry.part = part;
    parts.append(entry);
}

void KUndoRecord::forgetParts(const QSet<const KImportPart *> &gone)
{
    // Runs from the end, so a removal does not shift the entries still to be looked at. A dropped
    // entry is also out of the destructor's reach: even with ownsParts set, its part is no longer
    // destroyed by this record.
    for (int i = parts.size() - 1; i >= 0; --i) {
        if (gone.contains(parts.at(i).part))
            parts.removeAt(i);
    }
}

void KUndoRecord::takeBack(QPointF *boundsMin, QPointF *boundsMax)
{
    switch (type) {
    case Move:
        KPartTransform::translate(parts, -x, -y);
        break;
    case Rotate:
        qDebug() << "UNDO==ROTATE" << angle << x << y << parts.size();
        KPartTransform::rotate(parts, -angle, x, y);
        break;
    case MirrorX:
        // A mirror is its own inverse, so the same call with the same shift undoes it; the other
        // recorded coordinate is not used.
        KPartTransform::mirrorX(parts, x);
        break;
    case MirrorY:
        KPartTransform::mirrorY(parts, y);
        break;
    case Scale:
        // A scale by 2 is taken back by 0.5. The test is on the size, so a negative factor is
        // inverted too, while 0 or 0.000001 leaves the parts alone.
        if (std::abs(factor) > SmallestFactor)
            KPartTransform::scaleAbout(parts, 1 / factor, KPartTransform::boundingRect(parts));
        break;
    case Copy: {
        // Out of the project and its sequence first, so that nothing refers to a part once it
        // is destroyed.
        bool found = false;
        if (KCamProject::Parts) {
            // The or-assignment does not short-circuit: removePart runs for each named part, even
            // after one was found.
            for (const KSelectedPart &entry : qAsConst(parts))
                if (entry.part)
                    found |= KCamProject::removePart(entry.part);
        }
        if (found)
            makeSequence(KCamProject::Parts);
        // The entries are cleared as their parts die, since the record itself lives on and must
        // not keep pointers to destroyed parts.
        for (KSelectedPart &entry : parts) {
            delete entry.part;
            entry.part = nullptr;
            entry.lead = nullptr;
            entry.SelectedContours.clear();
        }
        KProjectProcess::updateBounds(KCamProject::Parts, boundsMin, boundsMax);
        break;
    }
    case Delete:
        for (const KSelectedPart &entry : qAsConst(parts)) {
            // A hole selected with its part never left it: it comes back with the part.
            if (!entry.part || KCamProject::contains(entry.part))
                continue;
            KCamProject::append(entry.part);
            KPartTransform::remakeLeads(entry.part);
        }
        // The project holds the parts again; with the flag still set, deleting this record would
        // destroy them under the project.
        ownsParts = false;
        KProjectProcess::updateBounds(KCamProject::Parts, boundsMin, boundsMax);
        break;
    default:
        break;
    }
}

KUndoRecord *addUndoMove(QVector<KSelectedPart> *parts, double dx, double dy)
{
    KUndoRecord *record = addUndo(KUndoRecord::Move, parts,
                                  "addUndoMove(QVector<KSelectedPart> * parts, double dx, double dy)");
    record->x = dx;
    record->y = dy;
    return record;
}

KUndoRecord *addUndoRotate(QVector<KSelectedPart> *parts, double angle, double x, double y)
{
    KUndoRecord *record = addUndo(KUndoRecord::Rotate, parts, "addUndoRotate()");
    record->angle = angle;
    record->x = x;
    record->y = y;
    return record;
}

KUndoRecord *addUndoMirrorX(QVector<KSelectedPart> *parts, double x, double y)
{
    KUndoRecord *record = addUndo(KUndoRecord::MirrorX, parts, "addUndoMirrorX()");
    record->x = x;
    record->y = y;
    return record;
}

KUndoRecord *addUndoMirrorY(QVector<KSelectedPart> *parts, double x, double y)
{
    KUndoRecord *record = addUndo(KUndoRecord::MirrorY, parts, "addUndoMirrorY()");
    record->x = x;
    record->y = y;
    return record;
}

KUndoRecord *addUndoScale(QVector<KSelectedPart> *parts, double factor, QRectF rect)
{
    KUndoRecord *record = addUndo(KUndoRecord::Scale, parts, "addUndoScale()");
    record->factor = factor;
    record->rect = rect;
    return record;
}

KUndoRecord *addUndoDelete(QVector<KSelectedPart> *parts)
{
    // The record comes back with ownsParts false, so until the caller sets it, deleting the record
    // leaves the parts alone.
    return addUndo(KUndoRecord::Delete, parts, "addUndoDelete()");
}

KUndoRecord *addUndoCopy(QVector<KSelectedPart> *parts)
{
    return addUndo(KUndoRecord::Copy, parts, "addUndoCopy()");
}

void clearUndoLists()
{
    while (!UndoList.isEmpty())
        delete UndoList.takeFirst();
    while (!RedoList.isEmpty())
        delete RedoList.takeFirst();
}

void forgetUndoParts(const QVector<const KImportPart *> &parts)
{
    if (parts.isEmpty())
        return;
    // The set is built once and serves every record of both lists.
    const QSet<const KImportPart *> gone(parts.cbegin(), parts.cend());
    for (KUndoRecord *record : qAsConst(UndoList))
        record->forgetParts(gone);
    for (KUndoRecord *record : qAsConst(RedoList))
        record->forgetParts(gone);
}
