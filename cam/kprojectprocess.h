#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

#include <functional>

class KImportPart;

// KProjectProcess: brings drawing parts into the CAM project, or the project's parts up to
// date, on a thread of its own. Mode 0 adds deep copies of the imported parts: scaled, joined,
// cleaned, nested into holes, oriented and ordered, placed to the right of the project with
// their bottoms aligned, recorded as one undo step (type 6), given kerf cut paths and leads,
// and the cutting sequence rebuilt. Mode 10 re-processes the project's parts in place after
// the kerf, lead or kerf side settings changed.
//
// The CAM screen makes one worker without parent and one QThread per run, calls processSetup
// (and sets mode 10 for re-processing), moves the worker to the thread and connects the
// thread's started to process(), finished() to the thread's quit and the worker's deleteLater,
// the thread's finished to its own deleteLater, and partsUpdated() and partsDone() to its view
// refresh. The worker edits the project's part list, SequenceList, UndoList and RedoList
// without locks: while kproject_processing is set the screens read none of them (partsDone()
// of the paths comes while the leads are still being built) and refresh on finished().
// An abort (kproject_processing_abort_request) ends the run with finished() alone.
class KProjectProcess : public QObject
{
    Q_OBJECT

public:
    // All pointers null, scale 0, mode 0.
    explicit KProjectProcess(QObject *parent = nullptr);

    // Stores the arguments and sets mode 0; the caller sets mode 10 afterwards to re-process.
    void processSetup(double scale, QVector<KImportPart *> *projectParts,
                      QVector<KImportPart *> *importedParts, QPointF *boundsMin,
                      QPointF *boundsMax);
    // Rebuilds the cut paths and leads of the project's parts; true when any part's paths
    // changed. Locked leads stay unless the kerf moved by more than 0.001 since the paths were
    // made.
    bool updateParts();
    // The bounds of all the parts (each part's fillBound from 1e20 and -1e20); a null or empty
    // list leaves the points unchanged.
    static void updateBounds(QVector<KImportPart *> *parts, QPointF *min, QPointF *max);

    double scale = 0.0;
    QVector<KImportPart *> *projectParts = nullptr;  // the CAM project's list; parts go in
    QVector<KImportPart *> *importedParts = nullptr; // copied, never changed
    QVector<KImportPart *> *addedParts = nullptr;    // when set, each added part goes here too
    QPointF *boundsMin = nullptr;                    // the project's box, read and updated
    QPointF *boundsMax = nullptr;
    int mode = 0; // 0 add the imported parts, 10 re-process the project's parts

    // A seam for the tests and benchmarks: when set, called on the worker's thread, in an
    // adding run, with the number of the step just done: 6 the copies made, 7 joined and
    // cleaned, 9 closed, nested, oriented and ordered, 14 the cut paths, 15 the leads of every
    // new part, 16 the sequence and its external leads.
    std::function<void(int step)> stepHook;

public slots:
    void process();

signals:
    void finished();
    void partsUpdated();
    void partsDone();
    void error(QString err); // never emitted
    // How far an adding run has come, 0 to 100, at each whole-percent change: the copies, the
    // cut paths and the leads each count one third, part by part. Never falls within a run.
    void progress(int percent);

private:
    void reprocess();
    void add();
    // Ends an aborted run: the flag cleared, the working list released (with its parts when
    // `ownsParts`, before they joined the project), finished() alone.
    void abortRun(QVector<KImportPart *> &work, bool ownsParts);
    void stepDone(int step);
    // Emits progress for `done` of `total` units of the phase (0 copies, 1 paths, 2 leads).
    void reportProgress(int phase, int done, int total);

    int m_percent = -1;
};
