#include <core/kdiskmanager.h>

#include <core/zelcncbase.h>

#include <QElapsedTimer>
#include <QtDebug>

// The loop wakes at least this often, and a burst of writes counts as settled once more than
// this has passed since the start of its last write (ms).
static const int SettleMs = 3000;
// How long the destructor waits for a running pass before it gives up on the thread (ms).
static const unsigned long StopWaitMs = 10000;

KDiskManager::KDiskManager() : QObject(nullptr)
{
    connect(&m_thread, &QThread::started, this, &KDiskManager::run);
    moveToThread(&m_thread);
    m_thread.setObjectName("DiskManager");
    m_thread.start();
}

KDiskManager::~KDiskManager()
{
    if (m_thread.isRunning()) {
        // Killing the thread could cut a document write short or leave a lock held, so the
        // loop is asked to stop and its pass is let finish.
        qWarning("? terminate DiskManagerThread");
        stop();
        if (!m_thread.wait(StopWaitMs)) {
            qWarning("KDiskManager: the writer thread did not stop within %lu ms, terminating it",
                     StopWaitMs);
            m_thread.terminate();
            m_thread.wait();
        }
    }
}

void KDiskManager::request(std::atomic<bool> &flag)
{
    flag = true;
    m_wake.wakeAll();
}

void KDiskManager::setWritePXml()
{
    request(m_writeP);
}

void KDiskManager::setWriteXmlXConfig()
{
    request(m_writeX);
}

void KDiskManager::setWriteXmlFConfig()
{
    request(m_writeF);
}

void KDiskManager::setWriteXmlTConfig()
{
    request(m_writeT);
}

void KDiskManager::setWriteXmlSConfig()
{
    request(m_writeS);
}

void KDiskManager::setWriteXmlLConfig()
{
    request(m_writeL);
}

void KDiskManager::stop()
{
    request(m_exitFlag);
    m_thread.quit();
}

void KDiskManager::holdWrites()
{
    m_mutex.lock();
}

void KDiskManager::releaseWrites()
{
    m_mutex.unlock();
}

void KDiskManager::run()
{
    // A T request made before the loop started still counts. The exit flag is left as the
    // constructor cleared it, so a stop() that came before the loop started is not lost.
    m_writeP = false;
    m_writeX = false;
    m_writeF = false;
    m_writeS = false;
    m_writeL = false;
    m_writeCount = 0;
    m_serving = true;
    QElapsedTimer lastWrite; // monotonic: a change of the wall clock does not settle a burst

    for (;;) {
        m_mutex.lock();
        if (m_exitFlag)
            break;
        writePass(lastWrite);
        if (m_exitFlag)
            break;
        // Measured finer than milliseconds: the wait times out after SettleMs, which in whole
        // milliseconds often reads as exactly SettleMs and would put the settling off by a
        // whole further wait.
        if (m_writeCount != 0 && lastWrite.isValid() &&
            lastWrite.nsecsElapsed() > qint64(SettleMs) * 1000000) {
            if (ZelCNCBase *core = zelcnc)
                core->incConfigSaveCounter();
            m_writeCount = 0;
            lastWrite.restart();
        }
        m_wake.wait(&m_mutex, SettleMs);
        m_mutex.unlock();
    }
    m_mutex.unlock();
    qDebug("KDiskManager::run() ExitFlag");
}

void KDiskManager::writePass(QElapsedTimer &lastWrite)
{
    serve(m_writeP, lastWrite, [](ZelCNCBase *core) { core->saveXmlPConfig_thread(); });
    serve(m_writeX, lastWrite,
          [this](ZelCNCBase *core) { core->saveXmlXConfig_thread(reservedCopy); });
    serve(m_writeF, lastWrite, [](ZelCNCBase *core) { core->saveXmlFConfig_thread(); });
    serve(m_writeT, lastWrite, [](ZelCNCBase *core) { core->saveXmlTConfig_thread(); });
    serve(m_writeS, lastWrite, [](ZelCNCBase *core) { core->saveXmlSConfig_thread(); });
    serve(m_writeL, lastWrite, [](ZelCNCBase *core) { core->saveXmlLConfig_thread(); });
}

void KDiskManager::serve(std::atomic<bool> &flag, QElapsedTimer &lastWrite,
                         const std::function<void(ZelCNCBase *)> &write)
{
    // The flag is cleared before the write, so a request made during the write is served again.
    if (!flag.exchange(false))
        return;
    lastWrite.restart();
    if (ZelCNCBase *core = zelcnc)
        write(core);
    // Counted also without a core object: the request is consumed either way.
    ++m_writeCount;
}
