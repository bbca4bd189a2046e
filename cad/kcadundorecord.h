#pragma once

#include <QList>
#include <QObject>

class CADArea;
class KEntityPolyline;

// KCadUndoRecord: one recorded editing step of a drawing area: the polylines the step put into
// the drawing (addList) and those it took out (delList), each in the step's order, and the
// step's action code (1 change, 8 deletion, 9 split, 10 split at intersections, 11 new
// geometry, 12 face). It lists polylines without owning them: its destructor frees none. A
// record belongs to the area that made it (`area`); that area takes its records off both lists
// when it goes. GUI thread only.
class KCadUndoRecord : public QObject
{
    Q_OBJECT

public:
    // Empty lists. Unless detached, the record is appended to CadUndoList and every record of
    // CadRedoList is destroyed, the last first.
    KCadUndoRecord(int action, bool detached);
    ~KCadUndoRecord() override;

    // The record's polylines and segments in the debug log.
    void print() const;

    QList<KEntityPolyline *> addList;
    QList<KEntityPolyline *> delList;
    int action = 0;
    CADArea *area = nullptr;
};

// The steps that can be undone (the last the most recent) and the undone steps that can be
// redone (the last the most recently undone); each list owns its records. Shared by every
// drawing area, without locks.
extern QList<KCadUndoRecord *> CadUndoList;
extern QList<KCadUndoRecord *> CadRedoList;

// Destroys every record of `list`, the last first.
void clearUndoRecords(QList<KCadUndoRecord *> &list);
