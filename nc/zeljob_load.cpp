#include <core/kmessage.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/ckerf.h>
#include <nc/nclist.h>
#include <nc/zeljob.h>
#include <nc/zelknife.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextCodec>
#include <QTextStream>

namespace
{

constexpr int LineCountVariable = 6064;
constexpr int SoftLimitPassVariable = 7369;

void setCoreVariable(int n, double value)
{
    if (zelcnc)
        zelcnc->setGVariable(n, value);
}

// Leading and trailing white space removed, inner runs one blank, a leading ":" dropped.
QString storedLine(const QString &line)
{
    QString text = line.simplified();
    if (text.startsWith(QLatin1Char(':')))
        text.remove(0, 1);
    return text;
}

} // namespace

void ZelJob::loadFile(QString name, bool verbose)
{
    extentCount = 0;
    const QFileInfo info(name);
    const int machine = zelcnc ? zelcnc->machineType() : 0;
    if (info.exists() && info.size() > ThreadThreshold && (machine < 1 || machine > 4)) {
        QMutexLocker locker(&jobLock);
        if (verbose)
            qDebug() << "ZelJob:loadFile(QString name)" << name;
        fileName = name;
        loadProgress = 0.0;
        parseProgress = 0.0;
        m_requestGeneration = ++m_readGeneration;
        reloadRequested = true;
        loading = true;
        qDebug() << "ZelJob::loadFile(" << name << ", bool" << (verbose ? "true" : "false") << ")";
        if (thread.isRunning()) {
            QMutexLocker wait(&waitLock);
            wakeUp.wakeAll();
        } else {
            thread.start(QThread::InheritPriority);
        }
        jobReady = false;
        return;
    }
    loadFileNow(name);
}

void ZelJob::loadFile()
{
    readLines(m_readGeneration, false);
}

void ZelJob::readLines(int generation, bool clearFirst)
{
    QMutexLocker reader(&m_readerLock);
    if (m_readGeneration != generation)
        return; // a later load has taken over
    if (clearFirst) {
        QMutexLocker locker(&jobLock);
        jobLines.clear();
    }
    setCoreVariable(SoftLimitPassVariable, 0);
    extentCount = 0;
    // The request flag is cleared by whoever asked for the read (the thread's loop, the
    // synchronous loader) before the read begins: cleared here, it could swallow a new request
    // made in between.
    loadProgress = 0.0;
    parseProgress = 0.0;
    setCoreVariable(LineCountVariable, 0);

    // loadFile(name, verbose) may set a new name meanwhile: the reader keeps the one it began.
    QString name;
    {
        QMutexLocker locker(&jobLock);
        name = fileName;
    }
    const QFileInfo info(name);
    if (!info.exists() || info.isDir() || name.endsWith(QLatin1String(".dxf"))) {
        if (!secondary)
            kmessage(tr("Error Load NC: File Isn't Exists:") + name, 1);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    fileSize = info.size();
    if (fileSize >= MaxFileSize) {
        qDebug() << "Too big g-code file isn't supported";
        if (!secondary)
            kmessage(tr("NC-files bigger than 1G are not supported currently."), 1);
        return;
    }
    QFile source(name);
    if (!source.open(QIODevice::ReadOnly)) {
        if (!secondary)
            kmessage(tr("Error Load NC: Error Open File:") + name, 1);
        return;
    }
    QTextStream stream(&source);
    const QString encoding = zelcnc ? zelcnc->characterEncoding() : QString();
    if (fileSize < 0x100000 && !encoding.isEmpty() && encoding != QLatin1String("utf8")) {
        if (QTextCodec *codec = QTextCodec::codecForName(encoding.toLatin1()))
            stream.setCodec(codec);
    }

    jobLock.lock();
    int batch = 0;
    QString line;
    while (stream.readLineInto(&line)) {
        jobLines.append({storedLine(line), -1});
        if (++batch < LoadBatch)
            continue;
        batch = 0;
        loadProgress = 0.0;
        setCoreVariable(LineCountVariable, jobLines.size());
        jobLock.unlock();
        if (reloadRequested || m_readGeneration != generation || exitRequested)
            return;
        jobLock.lock();
    }
    const int count = jobLines.size();
    jobLock.unlock();
    source.close();
    loadProgress = 1.0;
    setCoreVariable(LineCountVariable, count);
    if (!secondary)
        kmessage(tr("Program file") + QStringLiteral(" \"") + name + QStringLiteral("\" ") +
                     tr("loaded") +
                     QString::asprintf(" (%4.2f sec, %d lines)", clock.elapsed() / 1000.0, count),
                 1);
}

void ZelJob::loadFileNow(QString name)
{
    extentCount = 0;
    ++m_readGeneration;
    QMutexLocker reader(&m_readerLock);
    bool newFile = false;
    {
        QMutexLocker locker(&jobLock);
        clearJob();
        if (name != fileName) {
            fileName = name;
            newFile = true;
        }
        loading = true;
        jobReady = false;
        reloadRequested = false;
        loadProgress = 0.0;
        parseProgress = 0.0;
        jobLines.clear();
    }
    loadFile();
    loading = false;
    {
        // Waits for the lock: a reader holding it does not make the job look empty.
        QMutexLocker locker(&jobLock);
        if (!jobLines.isEmpty()) {
            parseListStart(jobRecords);
            knife_trc_start();
            if (!jobRecords->isEmpty()) {
                parseToEnd();
                if (lastRecordKnife())
                    while (knife->makeKnifeBlock()) {
                    }
            }
        }
    }
    loading = false;
    jobReady = true;
    reloadRequested = false;
    // The core object's program state belongs to the main job: a secondary job's load must
    // not restart the main job's parse.
    if (newFile && !secondary && zelcnc)
        zelcnc->resetProgramState2();
}

void ZelJob::loadList(NCList *list, const QString &name)
{
    setCoreVariable(SoftLimitPassVariable, 0);
    ++m_readGeneration;
    QMutexLocker reader(&m_readerLock);
    int count = 0;
    {
        QMutexLocker locker(&jobLock);
        jobLines.clear();
        fileName = name;
        fileSize = 0;
        clearJob();
        trcActive = false;
        if (list) {
            for (int i = 0; i < list->count(); ++i) {
                const QString &text = list->text(i);
                jobLines.append({text, i});
                fileSize += text.size();
            }
        }
        count = jobLines.size();
    }
    if (!secondary)
        kmessage(tr("Program list") + QStringLiteral(" \"") + name + QStringLiteral("\" ") +
                     tr("loaded") + QString::asprintf(" (%d lines)", count),
                 1);
    changeProgramL();
}

void ZelJob::loadStringList(QStringList &lines)
{
    ++m_readGeneration;
    QMutexLocker reader(&m_readerLock);
    loadProgress = 0.0;
    parseProgress = 0.0;
    reloadRequested = false;
    fileSize = 0;
    {
        QMutexLocker locker(&jobLock);
        jobLines.clear();
        for (const QString &text : qAsConst(lines))
            jobLines.append({text, -1});
    }
    loadProgress = 1.0;
    changeProgramL();
}

void ZelJob::changeProgram(QVector<QCmdRec *> *source)
{
    QMutexLocker locker(&jobLock);
    clearForHandedRecords();
    if (source)
        copyList(source, jobRecords);
}

void ZelJob::changeProgramL()
{
    // Under the lock, unlike the loaders of earlier versions: readers on other threads must
    // not see the parser state half set up.
    QMutexLocker locker(&jobLock);
    clearJob();
    trcActive = false;
    parseListStart(jobRecords);
    knife_trc_start();
}

void ZelJob::reParseFile()
{
    QMutexLocker locker(&jobLock);
    if (!loading && handedRecords()) {
        jobReady = true;
        return;
    }
    clearJob();
    m_parseRequested = true;
    if (!thread.isRunning()) {
        thread.start(QThread::InheritPriority);
    } else {
        QMutexLocker wait(&waitLock);
        wakeUp.wakeAll();
    }
    jobReady = false;
    startedLine = 0;
    trcActive = false;
}
