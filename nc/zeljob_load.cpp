#include <core/kmessage.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/ckerf.h>
#include <nc/nclist.h>
#include <nc/programtext.h>
#include <nc/zeljob.h>
#include <nc/zelknife.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextCodec>
#include <QThread>

#include <cstring>

namespace
{

constexpr int LineCountVariable = 6064;
constexpr int SoftLimitPassVariable = 7369;

void setCoreVariable(int n, double value)
{
    if (zelcnc)
        zelcnc->setGVariable(n, value);
}

// A ":" and digits alone: a program number in colon form, as "O1000" is.
template <typename Char> bool isColonProgramNumber(const Char *text, int size)
{
    if (size < 2 || text[0] != ':')
        return false;
    for (int i = 1; i < size; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Leading and trailing white space removed, inner runs one blank, a leading ":" dropped;
// `programNumber` tells whether the line was a program number in colon form.
QString storedLine(const QString &line, bool &programNumber)
{
    QString text = line.simplified();
    programNumber = isColonProgramNumber(text.utf16(), text.size());
    if (text.startsWith(QLatin1Char(':')))
        text.remove(0, 1);
    return text;
}

// storedLine() of an ASCII line, in place: the white space of QChar::isSpace() below 0x80 is
// \t \n \v \f \r and the blank. The start of the stored text moves past a dropped ":".
int storeAsciiLine(char *&data, int size, bool &programNumber)
{
    int out = 0;
    bool blank = false;
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            blank = out > 0;
            continue;
        }
        if (blank) {
            data[out++] = ' ';
            blank = false;
        }
        data[out++] = c;
    }
    programNumber = isColonProgramNumber(data, out);
    if (out > 0 && data[0] == ':') {
        ++data;
        --out;
    }
    return out;
}

} // namespace

bool ZelJob::isLargeFile(const QString &name)
{
    const QFileInfo info(name);
    return info.exists() && info.size() > ThreadThreshold;
}

QTextCodec *ZelJob::readerCodec(qint64 fileSize)
{
    const QString encoding = zelcnc ? zelcnc->characterEncoding() : QString();
    if (fileSize < 0x100000 && !encoding.isEmpty() && encoding != QLatin1String("utf8"))
        return QTextCodec::codecForName(encoding.toLatin1());
    return nullptr;
}

QTextCodec *ZelJob::lineCodec(qint64 fileSize, const QByteArray &head)
{
    if (head.startsWith("\xef\xbb\xbf"))
        return QTextCodec::codecForMib(106);
    QTextCodec *codec = readerCodec(fileSize);
    return codec ? codec : QTextCodec::codecForLocale();
}

void ZelJob::loadFile(QString name, bool verbose)
{
    // The extents counter belongs to the parse: the reader resets it when it begins.
    QMutexLocker locker(&jobLock);
    if (verbose)
        qDebug() << "ZelJob:loadFile(QString name)" << name;
    fileName = name;
    loadProgress = 0.0;
    parseProgress = 0.0;
    m_requestGeneration = ++m_readGeneration;
    reloadRequested = true;
    loading = true;
    jobReady = false;
    qDebug() << "ZelJob::loadFile(" << name << ", bool" << (verbose ? "true" : "false") << ")";
    if (thread.isRunning()) {
        // The thread may have found no request just before this one and be about to mark the
        // job ready under the wait lock: that ready must not stand for this load.
        QMutexLocker wait(&waitLock);
        jobReady = false;
        wakeUp.wakeAll();
    } else {
        thread.start(QThread::InheritPriority);
    }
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
    {
        // The extents counter belongs to the parse, which counts under the job's lock: a
        // reader's parse on demand may run on another thread meanwhile.
        QMutexLocker locker(&jobLock);
        if (clearFirst)
            clearLines();
        extentCount = 0;
    }
    setCoreVariable(SoftLimitPassVariable, 0);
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
    QTextCodec *codec = readerCodec(fileSize);
    // The file's encoding: a byte-order mark's, else the profile's encoding, else UTF-8 when
    // the whole file is valid UTF-8 and Latin-1 when it is not. Looked at before the lock is
    // taken: the views and the core object may read the job meanwhile.
    const QByteArray head = source.peek(4);
    ProgramText::Encoding encoding = ProgramText::Utf8;
    const int mark = ProgramText::markSize(head.constData(), head.size(), &encoding);
    if (mark == 0 && !codec) {
        ProgramText::Utf8Check check;
        QByteArray piece;
        while (!check.failed()) {
            if (reloadRequested || m_readGeneration != generation || exitRequested)
                return; // a later load or the job's end has taken over
            piece = source.read(1 << 20);
            if (piece.isEmpty())
                break;
            check.add(piece.constData(), piece.size());
        }
        encoding = check.valid() ? ProgramText::Utf8 : ProgramText::Latin1;
        source.seek(0);
    }
    source.skip(mark);

    jobLock.lock();
    const auto noteProgramNumber = [this](bool number) {
        if (number)
            m_programNumberLines.append(jobLines.size() - 1);
    };
    // Every LoadBatch lines the count is published and other threads get the lock; false when
    // the read is to stop (the lock is then released).
    int batch = 0;
    const auto lineStored = [&]() {
        if (++batch < LoadBatch)
            return true;
        batch = 0;
        loadProgress = 0.0;
        setCoreVariable(LineCountVariable, jobLines.size());
        jobLock.unlock();
        if (reloadRequested || m_readGeneration != generation || exitRequested)
            return false;
        // A reader woken by the unlock needs a moment to take the lock.
        QThread::usleep(LockHandoverUs);
        jobLock.lock();
        return true;
    };


    if (encoding == ProgramText::Utf16LE || encoding == ProgramText::Utf16BE ||
        (mark == 0 && codec)) {
        // Text read whole (a wide or a profile encoding) and split into lines.
        const QByteArray bytes = source.readAll();
        const QString text = codec && mark == 0
                                 ? codec->toUnicode(bytes)
                                 : ProgramText::decode(bytes.constData(), bytes.size(), encoding);
        int from = 0;
        while (from < text.size()) {
            int endSize = 0;
            int end = ProgramText::lineEnd(text.constData(), text.size(), from, &endSize, false);
            if (end < 0) {
                end = text.size();
                endSize = 0;
            }
            bool number = false;
            jobLines.append(storedLine(text.mid(from, end - from), number), -1);
            noteProgramNumber(number);
            if (!lineStored())
                return;
            from = end + endSize;
        }
    } else {
        // One line of bytes: pure ASCII is stored from the bytes, anything else decoded.
        const auto storeLine = [&](char *data, int size) {
            bool number = false;
            if (JobLines::isAsciiText(data, size)) {
                const int stored = storeAsciiLine(data, size, number);
                jobLines.appendAscii(data, stored, -1);
            } else {
                jobLines.append(storedLine(ProgramText::decode(data, size, encoding), number), -1);
            }
            noteProgramNumber(number);
            return lineStored();
        };
        constexpr int ReadSize = 1 << 20;
        QByteArray buffer;
        int start = 0; // of the line not yet stored
        for (;;) {
            // The bytes kept from the last read hold no line end (a CR at their end may be
            // the first half of CR LF): a long line is searched once.
            const int kept = buffer.size() - start;
            if (start > 0 && kept > 0)
                std::memmove(buffer.data(), buffer.constData() + start, size_t(kept));
            start = 0;
            int searched = kept > 0 && buffer.at(kept - 1) == '\r' ? kept - 1 : kept;
            buffer.resize(kept + ReadSize);
            const qint64 got = source.read(buffer.data() + kept, ReadSize);
            buffer.resize(kept + int(qMax<qint64>(got, 0)));
            const bool more = got > 0;
            char *const data = buffer.data();
            const int end = buffer.size();
            while (searched < end) {
                int endSize = 0;
                const int lineEnd = ProgramText::lineEnd(data, end, searched, &endSize, more);
                if (lineEnd < 0)
                    break;
                if (!storeLine(data + start, lineEnd - start))
                    return;
                start = lineEnd + endSize;
                searched = start;
            }
            if (!more)
                break;
        }
        if (start < buffer.size() && !storeLine(buffer.data() + start, buffer.size() - start))
            return;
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
    ++m_readGeneration;
    QMutexLocker reader(&m_readerLock);
    bool newFile = false;
    {
        QMutexLocker locker(&jobLock);
        // A parse of the job's thread stops at its next slice (clearJob ends it); until then
        // it counts extents under this lock.
        clearJob();
        extentCount = 0;
        if (name != fileName) {
            fileName = name;
            newFile = true;
        }
        loading = true;
        jobReady = false;
        reloadRequested = false;
        loadProgress = 0.0;
        parseProgress = 0.0;
        clearLines();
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
    reloadRequested = false;
    setReady();
    emit parseEnded();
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
        clearLines();
        fileName = name;
        fileSize = 0;
        clearJob();
        trcActive = false;
        if (list) {
            for (int i = 0; i < list->count(); ++i) {
                const QString &text = list->text(i);
                jobLines.append(text, i);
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
        clearLines();
        for (const QString &text : qAsConst(lines))
            jobLines.append(text, -1);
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
    // A synchronous load has ended: whoever waits for the job (the interpreter before a run)
    // may read it, and nothing more is being loaded.
    loadProgress = 1.0;
    setReady();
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
    // The rest is parsed on demand by the readers.
    setReady();
}

void ZelJob::reParseFile()
{
    QMutexLocker locker(&jobLock);
    if (!loading && handedRecords()) {
        setReady();
        return;
    }
    restartParse_NS();
}

void ZelJob::restartParse_NS()
{
    freeRetiredRecords(); // an earlier generation the thread has not got to yet
    retiredRecords.append(std::move(*jobRecords));
    retiredRecords.append(std::move(*processedRecords));
    jobRecords->clear();
    processedRecords->clear();
    // A parse under way stops at its next slice (clearJob ends it) and the thread begins
    // again.
    clearJob();
    m_parseRequested = true;
    jobReady = false;
    if (!thread.isRunning()) {
        thread.start(QThread::InheritPriority);
    } else {
        // As for a load: a ready marked by the pass before this request does not stand.
        QMutexLocker wait(&waitLock);
        jobReady = false;
        wakeUp.wakeAll();
    }
    startedLine = 0;
    trcActive = false;
}
