/*
 * Parks a thread on a condition; a wake-up only restarts the wait.
 */
#include <machine/dialogdispatcher.h>

void DialogDispatcher::wakeUp()
{
    m_condition.wakeAll();
}

void DialogDispatcher::run()
{
    m_mutex.lock();
    for (;;)
        m_condition.wait(&m_mutex);
}
