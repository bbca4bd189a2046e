#pragma once

#include <cam/kselectedpart.h>

#include <QList>
#include <QSet>
#include <QRectF>
#include <QVector>

class KImportPart;
class QPointF;

// KUndoRecord: one edit of the CAM project that can be taken back: what was done (`type`) with
// its numbers, and copies of the selection entries it touched (the part and lead pointers and
// the index as they were, the contour list as a list of its own). The record refers to the
// parts, it does not own them: the project's part list does; only a delete's record holds the
// parts it took out of the project (`ownsParts`) until the delete is taken back.
class KUndoRecord
{
public:
    // The kinds of edit, in `type`.
    enum Kind { Move = 1, Rotate = 2, MirrorX = 3, MirrorY = 4, Scale = 5, Copy = 6, Delete = 7 };

    // An empty record of type 0, all numbers 0; making it marks the project changed
    // (KCamProject::Changed).
    KUndoRecord();
    // Releases the record's own entries and their contour lists; with `ownsParts`, the parts
    // of the entries too, each once (a hole that stayed in another entry's part goes with it).
    ~KUndoRecord();
    KUndoRecord(const KUndoRecord &) = delete;
    KUndoRecord &operator=(const KUndoRecord &) = delete;

    // Appends an entry with the part and no contours (the processing worker's added parts).
    void appendPart(KImportPart *part);
    // Drops the entries naming one of `gone`; the record stays, possibly without entries.
    void forgetParts(const QSet<const KImportPart *> &gone);

    // Takes the edit back on its parts, in order: a move by (-x, -y), a turn by -angle about
    // (x, y), a mirror about the same line, a scale by 1 / factor about the left top corner of
    // the parts' box as they are now (nothing for a factor of no size), each remaking what the
    // edit remade (KPartTransform); a copy's parts taken out of the project (KCamProject::Parts,
    // the cutting sequence made anew) and destroyed, its entries then naming no part; a
    // delete's parts put back as top-level parts with their leads made anew (but those still in
    // the project, such as a hole selected with the part that held it). After a copy or a
    // delete the project's bounds are recomputed into boundsMin and boundsMax (when given).
    // Entries naming no part are passed over. A delete taken back owns its parts no more.
    // Window thread, while the project is not busy.
    void takeBack(QPointF *boundsMin, QPointF *boundsMax);

    int type = 0;
    double x = 0.0; // move: dx; rotate: the pivot; mirror X: the shift x; mirror Y: 0
    double y = 0.0; // move: dy; rotate: the pivot; mirror X: 0; mirror Y: the shift y
    double angle = 0.0;  // rotate: radians
    double factor = 0.0; // scale
    QRectF rect;         // scale: the selection's box before
    QVector<KSelectedPart> parts;
    // Set by the delete once its parts are out of the project: nobody else holds them then,
    // and a delete dropped from the lists untaken (a new project, a longer undo history
    // cleared) must not leave them behind on a controller that runs for days.
    bool ownsParts = false;
};

// The undo and redo steps of the CAM project, the latest last; the lists own their records
// and have no size limit. Edited by the window thread, and by the processing worker while it
// runs (the screens then leave them alone: the project is busy).
extern QList<KUndoRecord *> UndoList;
extern QList<KUndoRecord *> RedoList;

// The record makers of the CAM page's edits: each makes a record of its kind with the given
// numbers, appends it to UndoList, deletes every record of RedoList, writes its name and the
// new length of UndoList to the debug log, and copies the entries of `parts` into the record
// (none for a null vector). Each returns its record.
KUndoRecord *addUndoMove(QVector<KSelectedPart> *parts, double dx, double dy);
KUndoRecord *addUndoRotate(QVector<KSelectedPart> *parts, double angle, double x, double y);
KUndoRecord *addUndoMirrorX(QVector<KSelectedPart> *parts, double x, double y);
KUndoRecord *addUndoMirrorY(QVector<KSelectedPart> *parts, double x, double y);
KUndoRecord *addUndoScale(QVector<KSelectedPart> *parts, double factor, QRectF rect);
KUndoRecord *addUndoDelete(QVector<KSelectedPart> *parts);
KUndoRecord *addUndoCopy(QVector<KSelectedPart> *parts);

// Deletes every record of both lists, as a new or loaded project does.
void clearUndoLists();
// Drops from every record of both lists the entries naming one of `parts` (an edit that is
// about to free or reshape them); a record left without entries stays, as an empty move
// does.
void forgetUndoParts(const QVector<const KImportPart *> &parts);
