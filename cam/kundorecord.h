#pragma once

#include <QList>

class KImportPart;

// KUndoRecord: one undo step of the CAM project, the parts it concerns and what was done to
// them (`type`; 6 is "parts added", made by the project processing worker). The record refers
// to the parts, it does not own them: the project's part list does.
class KUndoRecord
{
public:
    // An empty record of type 0; making it marks the project changed (KCamProject::Changed).
    KUndoRecord();
    // Releases the record's own list only, never the parts it names.
    ~KUndoRecord() = default;
    KUndoRecord(const KUndoRecord &) = delete;
    KUndoRecord &operator=(const KUndoRecord &) = delete;

    // Appends a reference to the part, not a copy.
    void appendPart(KImportPart *part);

    int type = 0;
    QList<KImportPart *> parts;
};

// The undo and redo steps of the CAM project, the latest last; the lists own their records.
// Edited by the window thread, and by the processing worker while it runs (the screens then
// leave them alone).
extern QList<KUndoRecord *> UndoList;
extern QList<KUndoRecord *> RedoList;
