#include <core/zelsleep.h>

#include <QMutex>
#include <QWaitCondition>

bool zel_sleep(unsigned long ms)
{
    QMutex mutex;
    QWaitCondition condition;
    mutex.lock();
    const bool woken = condition.wait(&mutex, ms);
    mutex.unlock();
    return woken;
}
