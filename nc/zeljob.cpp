#include <core/kmessage.h>
#include <core/qcmdrec.h>
#include <core/zelsleep.h>
#include <nc/ckerf.h>
#include <nc/zeljob.h>
#include <nc/zelknife.h>

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <algorithm>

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
    exitRequested = true;
    {
        QMutexLocker wait(&waitLock);
        wakeUp.wakeAll();
    }
    zel_sleep(20);
    if (!thread.isRunning())
        return false;
    qWarning() << "ZelJob:JThread is still Running" << this;
    thread.quit();
    return thread.wait();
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
            if (!jobLines.isEmpty() && !reloadRequested)
                parseListStart(jobRecords);
            retired.swap(retiredRecords);
            if (!jobLines.isEmpty() && !reloadRequested) {
                knife_trc_start();
                if (lastRecordKnife()) {
                    knifePass = true;
                    parseToEnd();
                    while (knife->makeKnifeBlock()) {
                    }
                }
            }
        }

        // The texts the parser raised for later are shown now that the pass is done: the
        // queue takes them on the GUI thread (the application object's).
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { moveDelayedMessages(); }, Qt::QueuedConnection);

        // No list holds the dropped records any more: they go without the lock, on the
        // reaper's thread once the new parse has got going.
        recordReaper.retire(retired);
        {
            // The waker takes `waitLock` too, so a request made between the test and the wait
            // is not lost.
            QMutexLocker wait(&waitLock);
            if (!reloadRequested && !loading && !m_parseRequested && !exitRequested) {
                jobReady = true;
                wakeUp.wait(&waitLock);
            }
        }
        if (exitRequested)
            return;
    }
}

void ZelJob::freeRetiredRecords()
{
    for (QVector<QCmdRec *> &records : retiredRecords)
        qDeleteAll(records);
    retiredRecords.clear();
}

void ZelJob::clearJob()
{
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

bool ZelJob::parseComplete() const
{
    return parseProgress >= 1.0 && m_parseError.load() == 0;
}
