#pragma once

#include <QMutex>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <atomic>

struct QCmdRec;

// Frees the records of a job parse that has been dropped, on a thread of idle priority, so
// that a run started again from the first record does not wait (nor share the processor) for
// a million records to be freed. A caller hands whole lists over; when more records wait than
// the bound, the caller frees its list itself, so that memory does not grow while the
// processor is busy. The destructor frees what is left.
class ZelRecordReaper : public QThread
{
public:
    explicit ZelRecordReaper(qint64 bound = 2000000);
    ~ZelRecordReaper() override;

    // Takes the lists (which are left empty); false when the bound was reached and the lists
    // were freed on the calling thread.
    bool retire(QVector<QVector<QCmdRec *>> &lists);
    // The records handed over and not freed yet.
    qint64 pendingRecords() const { return m_pending.load(); }

protected:
    void run() override;

private:
    const qint64 m_bound;
    QMutex m_lock;
    QWaitCondition m_wake;
    QVector<QVector<QCmdRec *>> m_lists; // under m_lock
    bool m_stop = false;                 // under m_lock
    std::atomic<qint64> m_pending{0};
};
