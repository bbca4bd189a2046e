#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>

#include <QDebug>
#include <QMutexLocker>

CTFifo ToCompiler;
CTFifo FromCore;

CTFifo::CTFifo()
{
    clear();
}

CTFifo::~CTFifo()
{
    clear();
}

int CTFifo::clear()
{
    QMutexLocker lock(&listMutex);
    const int n = list.size();
    while (!list.isEmpty())
        delete list.takeFirst();
    m_queued.store(0);
    return n;
}

void CTFifo::append(cmd2core_t *record, bool wake)
{
    if (!record) {
        qWarning() << "CTFifo: no record to append";
        return;
    }
    {
        QMutexLocker lock(&listMutex);
        list.append(record);
        m_queued.store(list.size());
    }
    if (wake) {
        QMutexLocker lock(&waitMutex);
        waitCondition.wakeAll();
    }
}

bool CTFifo::isEmpty() const
{
    QMutexLocker lock(&listMutex);
    return list.isEmpty();
}

int CTFifo::count() const
{
    QMutexLocker lock(&listMutex);
    return list.size();
}

cmd2core_t *CTFifo::takeFirst()
{
    QMutexLocker lock(&listMutex);
    if (list.isEmpty())
        return nullptr;
    cmd2core_t *record = list.takeFirst();
    m_queued.store(list.size());
    return record;
}

bool CTFifo::wait(unsigned long timeoutMs)
{
    QMutexLocker lock(&waitMutex);
    if (m_queued.load() == 0)
        waitCondition.wait(&waitMutex, timeoutMs);
    return m_queued.load() > 0;
}
