/*
 * Deletes retired record lists on a background thread. retire queues them with a due time and
 * wakes run, which waits for the first to fall due, takes it out and deletes it in chunks with the
 * lock released. m_pending counts records from hand-over to deletion and limits what retire will
 * queue.
 */
#include <nc/zelrecordreaper.h>

#include <core/qcmdrec.h>

#include <QMutexLocker>

#include <algorithm>

// Records freed between two looks at the stop flag.
static const int Chunk = 4096;

ZelRecordReaper::ZelRecordReaper(qint64 bound, int delayMs) : m_bound(bound), m_delayMs(delayMs)
{
    setObjectName(QStringLiteral("record reaper"));
}

ZelRecordReaper::~ZelRecordReaper()
{
    {
        QMutexLocker locker(&m_lock);
        m_stop = true;
        m_wake.wakeAll();
    }
    wait();
    // The thread stops between chunks and does not wait out the delay: the rest goes here.
    for (Retired &list : m_lists)
        qDeleteAll(list.records);
}

bool ZelRecordReaper::retire(QVector<QVector<QCmdRec *>> &lists)
{
    qint64 count = 0;
    for (const QVector<QCmdRec *> &list : qAsConst(lists))
        count += list.size();
    if (count == 0) {
        lists.clear();
        return true;
    }
    // With a bound of 2000000 and 1999000 waiting, a call with 2000 records deletes all of them
    // here and queues none.
    if (m_pending.load() + count > m_bound) {
        for (QVector<QCmdRec *> &list : lists)
            qDeleteAll(list);
        lists.clear();
        return false;
    }
    {
        QMutexLocker locker(&m_lock);
        m_pending += count;
        // The delay is the same for every call, so the queue stays ordered by due time and run
        // need only look at the first entry.
        const QDeadlineTimer due(m_delayMs);
        for (QVector<QCmdRec *> &list : lists) {
            if (!list.isEmpty())
                m_lists.append({std::move(list), due});
        }
        lists.clear();
        m_wake.wakeAll();
    }
    if (!isRunning())
        start();
    return true;
}

void ZelRecordReaper::run()
{
    QMutexLocker locker(&m_lock);
    for (;;) {
        while (!m_stop && (m_lists.isEmpty() || !m_lists.first().due.hasExpired())) {
            if (m_lists.isEmpty())
                m_wake.wait(&m_lock);
            else
                m_wake.wait(&m_lock, m_lists.first().due);
        }
        if (m_stop)
            return;
        QVector<QCmdRec *> list = std::move(m_lists.first().records);
        m_lists.removeFirst();
        locker.unlock();
        int freed = 0;
        while (freed < list.size()) {
            const int end = std::min(int(list.size()), freed + Chunk);
            for (int i = freed; i < end; ++i)
                delete list.at(i);
            m_pending -= end - freed;
            freed = end;
            // The stop flag is read under the lock after each chunk, so the destructor waits for
            // one chunk at most, not a whole list.
            locker.relock();
            if (m_stop) {
                // The rest goes back for the destructor.
                m_lists.prepend({list.mid(freed), QDeadlineTimer()});
                return;
            }
            locker.unlock();
        }
        locker.relock();
    }
}
