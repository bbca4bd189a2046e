#pragma once

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <atomic>

struct QCmdRec;

// Frees the records of a job parse that has been dropped, on a thread of its own and a short
// while after they were handed over, so that a run started again from the first record does
// not wait for, nor share the processor with, a million records being freed while it gets
// going. The thread keeps normal priority: freeing takes the allocator's locks, and a thread
// that could be starved while holding one would stall the job's parse behind it. A caller
// hands whole lists over; when more records wait than the bound, the caller frees its lists
// itself, so that memory does not grow without end. The destructor frees what is left at
// once.
class ZelRecordReaper : public QThread
{
public:
    explicit ZelRecordReaper(qint64 bound = 2000000, int delayMs = 250);
    ~ZelRecordReaper() override;

    // Takes the lists (which are left empty); false when the bound was reached and the lists
    // were freed on the calling thread.
    bool retire(QVector<QVector<QCmdRec *>> &lists);
    // The records handed over and not freed yet.
    qint64 pendingRecords() const { return m_pending.load(); }

protected:
    void run() override;

private:
    struct Retired
    {
        QVector<QCmdRec *> records;
        QDeadlineTimer due;
    };

    const qint64 m_bound;
    const int m_delayMs;
    QMutex m_lock;
    QWaitCondition m_wake;
    QVector<Retired> m_lists; // under m_lock
    bool m_stop = false;      // under m_lock
    std::atomic<qint64> m_pending{0};
};
