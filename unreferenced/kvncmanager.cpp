#include <unreferenced/kvncmanager.h>

#include <QDebug>
#include <QMutexLocker>

// How long the destructor lets the loop leave by itself before the thread is forced to end.
static const unsigned long VncThreadExitWaitMs = 2000;

KVNCManager::KVNCManager()
{
    connect(&m_thread, &QThread::started, this, &KVNCManager::run);
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
}

KVNCManager::~KVNCManager()
{
    if (m_thread.isRunning()) {
        qWarning() << "? terminate VNCManagerThread";
        // Forcing the thread while it waits on the condition could end it with the mutex held,
        // and the mutex is destroyed right after: let the loop leave by its own exit first.
        requestExit();
        if (!m_thread.wait(VncThreadExitWaitMs)) {
            m_thread.terminate();
            m_thread.wait();
        }
    }
}

void KVNCManager::connectVNC()
{
    m_wake.wakeAll();
}

void KVNCManager::stop()
{
    requestExit();
}

void KVNCManager::requestExit()
{
    {
        QMutexLocker lock(&m_mutex);
        m_exitFlag = true;
        m_wake.wakeAll();
    }
    m_thread.quit();
}

void KVNCManager::run()
{
    qDebug() << "KVNCManager::run()";
    for (;;) {
        qDebug() << "KVNCManager::run() for+++";
        QMutexLocker lock(&m_mutex);
        if (m_exitFlag)
            break;
        // A woken connection has nothing to do yet but go round once more.
        m_wake.wait(&m_mutex);
    }
    qDebug() << "KVNCManager::run() ExitFlag";
}
