#include <core/kmessage.h>
#include <core/qcmdrec.h>
#include <nc/ckerf.h>
#include <nc/zeljob.h>
#include <nc/zelknife.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>
#include <algorithm>
#include <chrono>

ZelJob *KJob = nullptr;

ZelJob::ZelJob(QObject *parent, bool secondary)
    : CProgram(parent), jobRecords(new QVector<QCmdRec *>),
      processedRecords(new QVector<QCmdRec *>), kerf(new CKerf(secondary)),
      knife(new ZelKnife(nullptr)), secondary(secondary)
{
    connect(&thread, &QThread::started, this, &ZelJob::run);
    moveToThread(&thread);
}

ZelJob::~ZelJob()
{
    // The job thread needs the lock to see the exit flag: stop it before taking the lock.
    if (thread.isRunning())
        jExit();
    QMutexLocker locker(&jobLock);
    freeRetiredRecords();
    qDeleteAll(*jobRecords);
    qDeleteAll(*processedRecords);
    delete jobRecords;
    delete processedRecords;
    delete kerf;
    delete knife;
    jobRecords = nullptr;
    processedRecords = nullptr;
    kerf = nullptr;
    knife = nullptr;
}

bool ZelJob::jExit()
{
    if (!thread.isRunning())
        return false;
    exitRequested = true;
    {
        QMutexLocker wait(&waitLock);
        wakeUp.wakeAll();
    }
    // run() returns at its next look at the flag; the event loop the thread enters after it
    // ends on the quit, also one asked before it began.
    thread.quit();
    const bool ended = thread.wait();
    // The job stays usable: a later load starts the thread again.
    exitRequested = false;
    return ended;
}

void ZelJob::run()
{
    for (;;) {
        knifePass = false;
        m_parseRequested = false;
        {
            QMutexLocker locker(&jobLock);
            jobReady = false;
            clearJob();
            if (exitRequested)
                return;
            trcActive = false;
        }
        bool reload = false;
        int generation = 0;
        {
            QMutexLocker locker(&jobLock);
            reload = reloadRequested;
            reloadRequested = false;
            generation = m_requestGeneration;
        }
        if (reload) {
            loadProgress = 0.0;
            // The lines are emptied by the reader, once it knows that no later load has taken
            // over: a synchronous load's lines are never mixed with a read of this thread.
            readLines(generation, true);
        }
        loading = false;

        QVector<QVector<QCmdRec *>> retired;
        {
            // Waits for the lock: a reader holding it does not make the job look empty.
            QMutexLocker locker(&jobLock);
            const bool parse = !jobLines.isEmpty() && !reloadRequested && !m_parseRequested;
            if (parse) {
                // From here the records are this thread's to make: readers take them as they
                // come and wait for the end of the parse for the rest.
                m_threadParsing = true;
                parseListStart(jobRecords);
            }
            retired.swap(retiredRecords);
            if (parse && m_threadParsing) {
                knife_trc_start();
                if (lastRecordKnife()) {
                    knifePass = true;
                    parseToEnd();
                    while (knife->makeKnifeBlock()) {
                    }
                }
            }
        }

        // No list holds the dropped records any more: they go without the lock, on the
        // reaper's thread once the new parse has got going.
        recordReaper.retire(retired);

        if (m_threadParsing) {
            QMutexLocker locker(&jobLock);
            if (parseInSlices()) {
                // The processors the last record asks for run over the whole program here,
                // not in the first reader that wants a record.
                runProcessors(false, 0);
                m_threadParsing = false;
            }
        }

        // The texts the parser raised for later are shown now that the pass is done: the
        // queue takes them on the GUI thread (the application object's).
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { moveDelayedMessages(); }, Qt::QueuedConnection);

        {
            // The waker takes `waitLock` too, so a request made between the test and the wait
            // is not lost.
            QMutexLocker wait(&waitLock);
            if (!reloadRequested && !loading && !m_parseRequested && !exitRequested) {
                if (m_passHook)
                    m_passHook(false);
                setReady();
                emit parseEnded();
                wakeUp.wait(&waitLock);
                if (m_passHook)
                    m_passHook(true);
            }
        }
        if (exitRequested)
            return;
    }
}

bool ZelJob::parseInSlices()
{
    QElapsedTimer slice;
    slice.start();
    const auto stopped = [this] {
        return !m_threadParsing || reloadRequested || m_parseRequested || exitRequested;
    };
    while (!stopped() && parseProgress < 1.0 && mayParse()) {
        readFileBlock(blockSize);
        if (parseProgress < 1.0 && parseSliceEnded(slice)) {
            handLockToReaders();
            slice.restart();
        }
    }
    return !stopped();
}

namespace
{

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool ZelJob::parseSliceEnded(const QElapsedTimer &slice) const
{
    const qint64 ns = slice.nsecsElapsed();
    return ns >= qint64(ParseSliceMs) * 1000000 ||
           (m_lockWaiters.load() > 0 && ns >= qint64(EarlyHandoverUs) * 1000);
}

void ZelJob::handLockToReaders()
{
    jobLock.unlock();
    // A reader woken by the unlock needs a moment to take the lock: relocked at once, this
    // thread would keep it. Readers that wait for it, or took it a moment ago and read on
    // record by record (the interpreter), keep their turn for a while.
    const qint64 start = steadyNs();
    for (;;) {
        QThread::usleep(LockHandoverUs);
        const qint64 now = steadyNs();
        if (now - start >= qint64(ReaderTurnUs) * 1000)
            break;
        const bool recent = now - m_lastReadNs.load() < qint64(ReaderIdleUs) * 1000;
        if (m_lockWaiters.load() == 0 && !recent)
            break;
    }
    jobLock.lock();
}

void ZelJob::lockForReading()
{
    ++m_lockWaiters;
    jobLock.lock();
    --m_lockWaiters;
    m_lastReadNs = steadyNs();
}

bool ZelJob::tryLockForReading(int timeoutMs)
{
    ++m_lockWaiters;
    const bool locked = jobLock.tryLock(timeoutMs);
    --m_lockWaiters;
    if (locked)
        m_lastReadNs = steadyNs();
    return locked;
}

void ZelJob::setReady()
{
    QMutexLocker locker(&m_readyLock);
    jobReady = true;
    m_readyChanged.wakeAll();
}

bool ZelJob::waitForParsed(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker locker(&m_readyLock);
    while (!jReady()) {
        // Held-ready tests and a job that was never loaded: the wait ends by its deadline.
        if (!m_readyChanged.wait(&m_readyLock, qMin<qint64>(deadline.remainingTime(), 50)) &&
            deadline.hasExpired())
            return jReady();
    }
    return true;
}

void ZelJob::freeRetiredRecords()
{
    for (QVector<QCmdRec *> &records : retiredRecords)
        qDeleteAll(records);
    retiredRecords.clear();
}

void ZelJob::clearJob()
{
    // Whoever empties the job ends a parse of the job's thread: it stops at its next slice.
    m_threadParsing = false;
    qDeleteAll(*jobRecords);
    jobRecords->clear();
    qDeleteAll(*processedRecords);
    processedRecords->clear();
    // The parser's reset also resets the reader's counters, the line loop and the work stack.
    // A parse started again by a reader (resetFileState) starts from here, under the same
    // knife rule as a load.
    initParser(true);
    dropKnifeSettingOfLargeJob();
    // Their output is gone: the next read starts the processors afresh from the first record.
    kerf->clearJob();
    knife->clearJob();
    rawLine.clear();
    recordBase = 0;
    startedLine = 0;
    trcActive = false;
    callFrames.clear();
    subListLoaded = false;
    subroutines.clear();
    fileIndex.clear();
    m_lineIndex.clear();
    m_nPrefixMax.clear();
    m_steps = 0;
    m_linesReached = 0;
    m_parseError = 0;
    m_parseErrorText.clear();
    // A parse started again by a reader counts its lines afresh.
    startLineCount(jobLines.size());
}

void ZelJob::clearForHandedRecords()
{
    clearJob();
    trcActive = false;
    clearLines();
}

void ZelJob::clearLines()
{
    jobLines.clear();
    m_programNumberLines.clear();
}

bool ZelJob::isProgramNumberLine(int i) const
{
    return !m_programNumberLines.isEmpty() &&
           std::binary_search(m_programNumberLines.cbegin(), m_programNumberLines.cend(), i);
}

QString ZelJob::parseErrorText()
{
    QMutexLocker locker(&jobLock);
    return m_parseErrorText;
}

bool ZelJob::parseComplete() const
{
    return parseProgress >= 1.0 && m_parseError.load() == 0;
}
