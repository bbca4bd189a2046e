#pragma once

#include <QString>
#include <QVector>

#include <atomic>

class KImportPart;

// KCamProject: what the CAM engine knows of the project the CAM screen keeps. The screen owns
// the parts; the engine reads the list (the external lead search tests trial leads against
// every part of it) and the processing worker's flags.
class KCamProject
{
public:
    // The project's part list: null until the first part is added, then kept (possibly empty).
    static QVector<KImportPart *> *Parts;
    // Appends a part to the list, making the list first when there is none. The list does not
    // own the part.
    static void append(KImportPart *part);
    // Takes the part out of the list, or out of the hole tree of the first part that holds it,
    // without destroying it; false (nothing changed) when it is nowhere or there is no list.
    static bool removePart(KImportPart *part);
    // Whether the part is in the list or in the hole tree of one of its parts.
    static bool contains(const KImportPart *part);
    // Whether the part is in `parts` or in the hole tree of one of them (false for null).
    static bool inTree(const QVector<KImportPart *> *parts, const KImportPart *part);
    // Set when the project changed since it was last saved or loaded (every undo record made
    // sets it); written by the processing worker too, hence atomic.
    static std::atomic<bool> Changed;

    // The parts the CAD page hands to the CAM page, and to the tube CAD screen; owned by the
    // CAD page, null until it makes them.
    static QVector<KImportPart *> *CadParts;
    static QVector<KImportPart *> *Cad3dParts;

    // The busy gate of the project, on the window thread only: set while something works on
    // the project's parts away from the window thread or in steps the screens must not cut
    // into (a processing run from its thread's start to its thread's end, a nesting run, the
    // job write, a project load or save). While it is set the screens neither read nor change
    // the parts; `busyWith` says what holds the gate.
    static bool projectBusy();
    static QString busyWith();
    // Sets the gate for `what` (not empty); clears it.
    static void setBusy(const QString &what);
    static void clearBusy();

private:
    static QString s_busyWith;
};

// The project processing worker's state, shared across threads: non-zero while a worker runs;
// non-zero when the screen asks the running worker to stop (read with acquire order, so what
// was written before the request is seen); the number of the current worker run.
extern std::atomic<int> kproject_processing;
extern std::atomic<int> kproject_processing_abort_request;
extern std::atomic<int> kprojectprocess_id;
