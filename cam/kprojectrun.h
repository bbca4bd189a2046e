#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QVector>

#include <functional>

class KImportPart;
class KProjectProcess;
class QThread;

// KProjectRun: one run of the project processing worker, started as the CAM page starts it: a
// QThread and a KProjectProcess without parent, processSetup with the mode and the output list,
// the worker moved to the thread, started() to process(), the worker's finished() to the
// thread's quit() and its own deleteLater(), the thread's finished() to its deleteLater(), the
// thread started with inherited priority.
//
// The run holds the project's busy gate (KCamProject::setBusy) from before its thread starts
// until that thread has ended, and raises kprojectprocess_id on the window thread before the
// start, so that no canvas draws the parts while the worker edits them. The worker's reports
// partsUpdated() and partsDone() are held and given again, in the order they came, once the
// thread has ended and the gate is clear; progress() is passed on as it comes (a number only).
// Then ended(), and the run object deletes itself. An input list the run owns is freed, with
// its parts, after the replays. The worker writes the bounds and the added parts into the run's
// own copies; they reach the caller's at the thread's end, before the reports, unless the
// owner named in the setup is gone by then (a page closed during a run). A re-processing run
// that leaves the project with other parts than it found (parts joined into others or dropped,
// counted with their holes) empties UndoList and RedoList at its end, so that no record names
// a part that is gone; one that only remade paths and leads keeps them. Window thread only.
class KProjectRun : public QObject
{
    Q_OBJECT

public:
    struct Setup {
        double scale = 1.0;
        QVector<KImportPart *> *projectParts = nullptr; // the project's list (UCAM::Parts)
        QVector<KImportPart *> *addParts = nullptr;     // the parts to add, read by the worker
        QPointF *boundsMin = nullptr;                   // the project's box, read and updated
        QPointF *boundsMax = nullptr;
        int mode = 0;                                   // 0 add, 10 re-process
        QVector<KImportPart *> *addedParts = nullptr;   // receives the parts the run adds
        bool ownsAddParts = false; // the run frees addParts and its parts at its end
        // The owner of the bounds and of the added-parts list: the worker works on the run's
        // own copies, which go back to them at the thread's end while the owner still lives.
        QObject *owner = nullptr;
    };

    // Starts a run. `prepare` sees the worker after its setup, before it moves to its thread
    // (test hooks). The gate must be clear: a caller checks KCamProject::projectBusy() first.
    static KProjectRun *start(const Setup &setup,
                              const std::function<void(KProjectProcess &)> &prepare = {});

    // The worker of the run; it deletes itself when done: valid only until the thread ends.
    KProjectProcess *worker() const { return m_worker; }

    // What the busy gate names while a run holds it.
    static QString busyText();

signals:
    void progress(int percent);
    void partsUpdated();
    void partsDone();
    // The thread has ended, the gate is clear and the held reports have been given.
    void ended();

private slots:
    void holdUpdated();
    void holdDone();

private:
    explicit KProjectRun(const Setup &setup);
    ~KProjectRun() override;

    void threadEnded();

    enum Report { Updated, Done };
    Setup m_setup;
    QPointer<QObject> m_owner;
    bool m_hasOwner = false;
    QPointF m_min;
    QPointF m_max;
    QVector<KImportPart *> m_added;
    KProjectProcess *m_worker = nullptr;
    QThread *m_thread = nullptr;
    QVector<Report> m_held;
    // A re-processing run's project parts, holes among them, at its start.
    QSet<KImportPart *> m_partsBefore;
};
