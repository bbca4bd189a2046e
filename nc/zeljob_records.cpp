#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/ckerf.h>
#include <nc/zeljob.h>
#include <nc/zelknife.h>

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>
#include <cmath>

namespace
{

constexpr int BlockTimeMs = 200;
constexpr int NsTimeMs = 99;
constexpr int LineLookAhead = 2000;

void copyOut(QCmdRec *out, const QCmdRec *record)
{
    if (!out)
        return;
    out->init();
    out->fillCmd(record);
}

// Rotary axes among the first eight from the angle unit of the settings to radians.
void degreesToRadians(ZelXPoint &point)
{
    const int unit = zelcnc ? zelcnc->defaultAngularUnit() : 0;
    double factor = 1.0;
    if (unit == 0)
        factor = M_PI / 180.0;
    else if (unit == 2)
        factor = M_PI / 200.0;
    else
        return;
    for (int axis = 0; axis < 8; ++axis)
        if (isRotaryAxis(axis))
            point.set(axis, point.get(axis) * factor);
}

constexpr double PickDistance = 20.0;
// How many records ahead the nearest-record search fetches.
constexpr int Prefetch = 8;

// Projection of (x, y) on the line through a and b when it lies in the box of a and b, else the
// nearer of a and b.
void nearestOnLine(double x, double y, const ZelXPoint &a, const ZelXPoint &b, double &nx,
                   double &ny)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 > 0.0) {
        const double t = ((x - a.x) * dx + (y - a.y) * dy) / length2;
        nx = a.x + t * dx;
        ny = a.y + t * dy;
        const double tol = 1e-6;
        if (nx >= qMin(a.x, b.x) - tol && nx <= qMax(a.x, b.x) + tol &&
            ny >= qMin(a.y, b.y) - tol && ny <= qMax(a.y, b.y) + tol)
            return;
    }
    const bool nearA = std::hypot(x - a.x, y - a.y) <= std::hypot(x - b.x, y - b.y);
    nx = nearA ? a.x : b.x;
    ny = nearA ? a.y : b.y;
}

// The point of the arc nearest to (x, y): where the line from the centre through the point
// meets the arc (the nearer of two), else the nearer end.
void nearestOnArc(double x, double y, const QCmdRec &r, double &nx, double &ny)
{
    const double radius = std::hypot(r.start.x - r.center.x, r.start.y - r.center.y);
    const double angle = std::atan2(y - r.center.y, x - r.center.x);
    bool found = false;
    double best = 0.0;
    for (const double a : {angle, angle + M_PI}) {
        if (!r.arcPasses(a))
            continue;
        const double px = r.center.x + radius * std::cos(a);
        const double py = r.center.y + radius * std::sin(a);
        const double d = std::hypot(x - px, y - py);
        if (!found || d < best) {
            found = true;
            best = d;
            nx = px;
            ny = py;
        }
    }
    if (found)
        return;
    const bool nearStart =
        std::hypot(x - r.start.x, y - r.start.y) <= std::hypot(x - r.end.x, y - r.end.y);
    nx = nearStart ? r.start.x : r.end.x;
    ny = nearStart ? r.start.y : r.end.y;
}

// XY distance from (x, y) to a line or an arc record; 1e20 for other records.
double distanceTo(double x, double y, const QCmdRec &r)
{
    const int code = r.code & 0xfff;
    if (code == QCmdRec::CodeLine) {
        double nx = 0.0, ny = 0.0;
        nearestOnLine(x, y, r.start, r.end, nx, ny);
        return std::hypot(x - nx, y - ny);
    }
    if (code == QCmdRec::CodeArc)
        return r.distance2arc(x, y);
    return 1e20;
}

} // namespace

bool ZelJob::findNewProgramPoint(QCmdRec &rec, ZelXPoint &point, int &number)
{
    number = 0;
    degreesToRadians(point);
    double best = 1e20;
    int bestNumber = -1;
    QCmdRec bestRecord;
    QCmdRec r;
    for (int i = 0;; ++i) {
        // getCmd parses on demand and runs the processors; the records after it that the
        // list already holds are measured in place under one hold of the lock, not copied
        // out one by one (an operator's click on a job of a million records).
        int n = -1;
        if (!getCmd(&r, i, n))
            break;
        double d = distanceTo(point.x, point.y, r);
        if (d < best) {
            best = d;
            bestNumber = n;
            bestRecord.fillCmd(&r);
        }
        QMutexLocker locker(&jobLock);
        const QVector<QCmdRec *> *source = sourceList();
        const int size = source->size();
        for (int k = n + 1; k < size; ++k) {
            // The records lie apart in memory: their points are fetched a few records ahead.
            if (k + Prefetch < size) {
                const QCmdRec *ahead = source->at(k + Prefetch);
                __builtin_prefetch(&ahead->code);
                __builtin_prefetch(&ahead->end);
            }
            const QCmdRec *held = source->at(k);
            d = distanceTo(point.x, point.y, *held);
            if (d < best) {
                best = d;
                bestNumber = k;
                bestRecord.fillCmd(held);
                bestRecord.setNumNC(k);
            }
        }
        i = qMax(i, source->size() - 1);
    }
    if (bestNumber < 0 || best > PickDistance)
        return false;
    double nx = point.x, ny = point.y;
    if ((bestRecord.code & 0xfff) == QCmdRec::CodeArc)
        nearestOnArc(point.x, point.y, bestRecord, nx, ny);
    else
        nearestOnLine(point.x, point.y, bestRecord.start, bestRecord.end, nx, ny);
    point.x = nx;
    point.y = ny;
    number = bestNumber;
    rec.init();
    rec.fillCmd(&bestRecord);
    return true;
}

void ZelJob::yieldLock()
{
    jobLock.unlock();
    jobLock.lock();
}

bool ZelJob::mayParse() const
{
    // Lines still being read are not parsed: the parse of the finished read starts afresh.
    return !loading && cprog == jobRecords && m_parseError.load() == 0 && !parsingElsewhere();
}

bool ZelJob::parsingElsewhere() const
{
    if (!m_threadParsing.load() && !m_parseRequested.load())
        return false;
    // Other threads (the interpreter during a run) parse on demand as ever, in turn with the
    // job's thread: a record they need next is never missing.
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool ZelJob::lastRecordRadius() const
{
    return !jobRecords->isEmpty() && jobRecords->last()->state.radiusComp;
}

bool ZelJob::lastRecordKnife() const
{
    return jobLines.size() < KnifeLineLimit && !jobRecords->isEmpty() &&
           jobRecords->last()->state.knifeMode;
}

bool ZelJob::ReaderBudget::spent(int reached)
{
    if (reached != linesReached) {
        linesReached = reached;
        clock.restart();
        return false;
    }
    return clock.elapsed() >= ms;
}

ZelJob::ReaderBudget *ZelJob::guiBudget(ReaderBudget &budget, qint64 ms, int linesReached)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    budget.ms = ms;
    budget.linesReached = linesReached;
    budget.clock.start();
    return &budget;
}

bool ZelJob::readBlockWithin(ReaderBudget *budget)
{
    m_readerBudget = budget;
    readFileBlock(blockSize);
    m_readerBudget = nullptr;
    return budget && budget->spent(m_linesReached);
}

bool ZelJob::parseToEnd(ReaderBudget *budget)
{
    while (parseProgress < 1.0 && mayParse())
        if (readBlockWithin(budget))
            return parseProgress >= 1.0;
    return true;
}

bool ZelJob::parseForRecord(int n, int blockLimitMs, bool resetRunClock)
{
    // The job's thread makes the records: a record it has not made yet is not there, and the
    // processors wait for its whole program.
    if (parsingElsewhere())
        return !(lastRecordRadius() || lastRecordKnife() || trcActive);
    ReaderBudget watch;
    ReaderBudget *budget = guiBudget(watch, blockLimitMs, m_linesReached);
    bool spent = false;
    while (mayParse()) {
        // The block's own time decides; a wait for the lock between blocks does not.
        QElapsedTimer clock;
        clock.start();
        spent = readBlockWithin(budget);
        const qint64 blockMs = clock.elapsed();
        yieldLock();
        if (resetRunClock && zelcnc)
            zelcnc->startTimeReset();
        if (lastRecordRadius() || lastRecordKnife() || trcActive) {
            // The processors need the whole program.
            if (parseProgress >= 1.0 || spent)
                break;
            continue;
        }
        if (jobRecords->size() > n)
            break;
        if (blockMs >= blockLimitMs || parseProgress >= 1.0 || spent)
            break;
    }
    if (resetRunClock && zelcnc)
        zelcnc->startTimeReset();
    if (jobRecords->isEmpty())
        return true;
    if (lastRecordKnife()) {
        if (spent && parseProgress < 1.0)
            return false;
        if (!knife->job)
            knife->makeKnifeStart(jobRecords, processedRecords, this);
        while (knife->makeKnifeBlock()) {
        }
    } else if (trcActive || lastRecordRadius()) {
        if (spent && parseProgress < 1.0)
            return false;
        if (!kerf->startedJob())
            kerf->makeStart(jobRecords, processedRecords, this);
        kerf->makeTRCBlock();
    }
    return true;
}

bool ZelJob::runProcessors(bool startKnifeWhenEmpty, int budgetMs)
{
    ReaderBudget watch;
    if (parsingElsewhere())
        return !(lastRecordRadius() || lastRecordKnife() || trcActive);
    if (lastRecordKnife()) {
        if (!parseToEnd(guiBudget(watch, budgetMs, m_linesReached)))
            return false;
        if (!knife->job || (startKnifeWhenEmpty && processedRecords->isEmpty()))
            knife->makeKnifeStart(jobRecords, processedRecords, this);
        while (knife->makeKnifeBlock()) {
        }
    } else if (trcActive || lastRecordRadius()) {
        if (!parseToEnd(guiBudget(watch, budgetMs, m_linesReached)))
            return false;
        if (!kerf->startedJob() || processedRecords->isEmpty())
            kerf->makeStart(jobRecords, processedRecords, this);
        kerf->makeTRCBlock();
    }
    return true;
}

bool ZelJob::prepareRead()
{
    if (jobLines.isEmpty() && jobRecords->isEmpty())
        return false;
    if (jobRecords->isEmpty() && processedRecords->isEmpty() && mayParse() && !isGProgram()) {
        qWarning() << "J//No-G-code:Read ESSI codes!";
        readESSI();
    }
    return true;
}

bool ZelJob::getCmd(QCmdRec *out, int n, int &number)
{
    if (n < 0)
        return false;
    ReadLock locker(this);
    return getCmd_NS(out, n, number);
}

bool ZelJob::getCmd_NS(QCmdRec *out, int n, int &number)
{
    if (n < 0)
        return false;
    if (!prepareRead())
        return false;
    if (n < jobRecords->size()) {
        if (!runProcessors(true, BlockTimeMs)) {
            number = -1;
            return false;
        }
    } else if (!parseForRecord(n, BlockTimeMs, false) || n >= sourceList()->size()) {
        number = -1;
        return false;
    }
    QVector<QCmdRec *> *source = sourceList();
    if (n >= source->size())
        return false;
    QCmdRec *record = source->at(n);
    record->setNumNC(n);
    number = n;
    copyOut(out, record);
    return true;
}

bool ZelJob::getACmd(QCmdRec *out, int n, int &number)
{
    ReadLock locker(this);
    return getACmd_NS(out, n, number);
}

bool ZelJob::getACmd_NS(QCmdRec *out, int n, int &number)
{
    if (n < 0) {
        qWarning() << ":getACmd:" << n << number << recordBase << "   COUNT=" << jobRecords->size();
        return false;
    }
    if (n >= jobRecords->size()) {
        QElapsedTimer clock;
        clock.start();
        while (mayParse()) {
            readFileBlock(blockSize);
            yieldLock();
            const QVector<QCmdRec *> *list =
                processedRecords->isEmpty() ? jobRecords : processedRecords;
            if (n < list->size() || clock.elapsed() > NsTimeMs || parseProgress >= 1.0)
                break;
        }
        if (n >= jobRecords->size()) {
            number = -1;
            return false;
        }
    }
    QCmdRec *record = jobRecords->at(n);
    record->setNumNC(n);
    number = n;
    copyOut(out, record);
    return true;
}

bool ZelJob::getCmdByLine(QCmdRec *out, int hint, int line, int &number, int direction)
{
    Q_UNUSED(hint);
    if (line < 0)
        return false;
    ReadLock locker(this);
    if (!prepareRead())
        return false;
    int e = line;
    if (parseProgress < 1.0 && !jobLines.isEmpty() && !parsingElsewhere())
        parseProgress = double(readIndex) / double(jobLines.size() + 1);
    const int limit = e > 3999 ? e / 20 : BlockTimeMs;
    if (e + LineLookAhead >= jobRecords->size() && parseProgress < 1.0) {
        if (!parseForRecord(e + LineLookAhead, limit, true) ||
            (e >= sourceList()->size() && parseProgress < 1.0)) {
            number = -1;
            return false;
        }
    } else if (!runProcessors(false, limit)) {
        number = -1;
        return false;
    }
    QVector<QCmdRec *> *source = sourceList();
    if (source->isEmpty()) {
        number = -1;
        return false;
    }
    e = qMin(e, source->size() - 1);
    int i = qMax(e, 0);
    auto numbered = [source](int k) {
        QCmdRec *record = source->at(k);
        if (record->numNC < 0)
            record->setNumNC(k);
        return record;
    };
    QCmdRec *answer = numbered(i);
    if (answer->srcLine != line) {
        bool forward = line > answer->srcLine;
        for (;;) {
            if (forward) {
                if (++i >= source->size()) {
                    answer = numbered(source->size() - 1);
                    break;
                }
                QCmdRec *r = numbered(i);
                if (r->srcLine >= line) {
                    if (r->srcLine > line && direction < 0) {
                        // The last record at or before the line lies behind this one.
                        forward = false;
                        continue;
                    }
                    answer = r;
                    break;
                }
            } else {
                // The first record is compared too: a positive direction still turns forward
                // from a first record that lies before the line.
                if (--i < 0) {
                    answer = numbered(0);
                    break;
                }
                QCmdRec *r = numbered(i);
                if (r->srcLine <= line) {
                    if (r->srcLine < line && direction > 0) {
                        forward = true;
                        continue;
                    }
                    answer = r;
                    break;
                }
            }
        }
    }
    number = answer->numNC;
    copyOut(out, answer);
    return true;
}

void ZelJob::setCmdByLine(int line)
{
    qDebug() << "ZelJob::setCmdbyLine:" << line << "parse_Progress():" << parseProgress.load();
    QCmdRec record;
    int number = -1;
    const bool found = getCmdByLine(&record, 0, line, number, 1);
    qDebug() << ">>ZelJob::setCmdbyLine:" << line << "parse_Progress():" << parseProgress.load()
             << "found=" << (found ? "true" : "false");
    if (found && record.srcLine == line && zelcnc)
        zelcnc->setNCLine(line, number, record.start);
}

int ZelJob::jCountList()
{
    ReadLock locker(this);
    return jobLines.size();
}

QString ZelJob::getLine(int i)
{
    ReadLock locker(this);
    if (i < 0 || i >= jobLines.size())
        return QString();
    return jobLines.text(i);
}

QString ZelJob::getLine_NS(int i)
{
    return jobLines.text(i);
}

bool ZelJob::isJListEmpty()
{
    if (!jobLock.tryLock())
        return true;
    // A job made of handed records (an imported list) has records but no lines.
    const bool empty = jobLines.isEmpty() && jobRecords->isEmpty();
    jobLock.unlock();
    return empty;
}

bool ZelJob::getList(QStringList *out, int start, int count)
{
    if (!jobLock.tryLock())
        return false;
    if (out) {
        const int end = qMin(jobLines.size(), start + count);
        for (int i = qMax(start, 0); i < end; ++i)
            out->append(jobLines.text(i));
    }
    jobLock.unlock();
    return true;
}

void ZelJob::setStartPosition(const ZelXPoint &p)
{
    ReadLock locker(this);
    CProgram::setStartPosition(p);
}

bool ZelJob::findStartProgramPoint(QCmdRec *rec, ZelXPoint &point)
{
    point.clear();
    double offset[3] = {0.0, 0.0, 0.0};
    if (zelcnc)
        for (int axis = 0; axis < 3; ++axis)
            offset[axis] = zelcnc->currentWorkOffset(axis);
    for (int i = 0;; ++i) {
        int number = -1;
        if (!getCmd(rec, i, number))
            return false;
        const int code = rec->code & 0xfff;
        if (code == QCmdRec::CodeLine || code == QCmdRec::CodeArc) {
            point = rec->start;
            return true;
        }
        if (code == QCmdRec::CodeRapid)
            break;
    }
    if (rec->state.absolute) {
        point = rec->end;
    } else {
        point = rec->center;
        for (int axis = 0; axis < 3; ++axis)
            point.set(axis, point.get(axis) + offset[axis]);
    }
    return true;
}

void ZelJob::fixStartPoint(ZelXPoint *point, bool &found)
{
    found = false;
    QCmdRec rec;
    for (int i = 0;; ++i) {
        int number = -1;
        if (!getCmd(&rec, i, number)) {
            qWarning() << "Not-Found>>ZelJob::fixStartPoint() n=" << i << "N=" << number;
            return;
        }
        const int code = rec.code & 0xfff;
        if (code != QCmdRec::CodeRapid && code != QCmdRec::CodeLine && code != QCmdRec::CodeArc)
            continue;
        if (code == QCmdRec::CodeArc || !rec.state.absolute)
            break;
        // The first move decides: an absolute one goes from wherever the machine stands, so
        // the job starts there. What follows it (an arc, an incremental move) starts where
        // the moves before it end, never where the machine stands before the run.
        // In the work coordinates the start is compared in (the machine coordinates differ
        // from them by the work offset).
        if (point && zelcnc)
            *point = zelcnc->workPosition();
        found = true;
        return;
    }
    if (point)
        *point = rec.start;
}

bool ZelJob::isFixedPoint(QCmdRec *rec)
{
    for (int k = rec->numNC;; ++k) {
        int number = -1;
        if (!getCmd(rec, k, number))
            return false;
        const int code = rec->code & 0xfff;
        if (code == QCmdRec::CodeLine || code == QCmdRec::CodeArc)
            return true;
        if (code == QCmdRec::CodeRapid)
            return rec->state.incremental == 1;
        if (code == QCmdRec::CodeTechnology) {
            const long v = std::lround(rec->techCode);
            if (v == 7 || v == 2020 || v == 2071 || v == 2092)
                return true;
        }
    }
}

bool ZelJob::findCurrentProgramPoint(QCmdRec *rec, ZelXPoint *point, int &number)
{
    if (point)
        point->clear();
    const int current = zelcnc ? zelcnc->currentNCRecord() : -1;
    const int line = zelcnc ? zelcnc->currentNCLine() : -1;
    if (current < 0) {
        if (!getCmd(rec, 0, number))
            return false;
        if (point)
            *point = rec->start;
        return true;
    }
    if (point && zelcnc) {
        *point = zelcnc->programStop();
        degreesToRadians(*point);
    }
    // The NC pointer names the record itself. A line run more than once (a subroutine body
    // called twice) makes several records, of which the search by line finds only one: it
    // serves when the pointer no longer names a record of that line.
    bool found = getCmd(rec, current, number) && rec->srcLine == line;
    if (!found)
        found = getCmdByLine(rec, current, line, number, 1);
    if (!found)
        qWarning() << "Current Point isn't found!!!" << current << number;
    if (!rec->state.inMacro)
        return found;
    // The run resumes at the first record of the macro's expansion, and `number` is that
    // record's number.
    QCmdRec answer(rec);
    int answerNumber = number;
    QCmdRec tmp;
    for (int k = answerNumber - 1;; --k) {
        int n = -1;
        if (!getCmd(&tmp, k, n))
            break;
        if (!tmp.state.inMacro || tmp.srcLine != rec->srcLine)
            break;
        answer.fillCmd(&tmp);
        answerNumber = n;
    }
    rec->fillCmd(&answer);
    number = answerNumber;
    return true;
}

bool ZelJob::resetFileState(QCmdRec *rec)
{
    {
        QMutexLocker locker(&jobLock);
        restartAfterRun_NS();
    }
    int number = -1;
    return getCmd(rec, 0, number);
}

bool ZelJob::resetFileState2(QCmdRec *rec)
{
    if (!jobLock.tryLock())
        return false;
    restartAfterRun_NS();
    jobLock.unlock();
    int number = -1;
    return getCmd(rec, 0, number);
}

void ZelJob::restartAfterRun_NS()
{
    // Records a run has not read since their parse began are what a new parse would make
    // again: a load's resets parse its job once. A parse that is still being read or made
    // is that parse.
    if (handedRecords() || !m_runSinceParse || loading || m_threadParsing || m_parseRequested)
        return;
    m_runSinceParse = false;
    restartParse_NS();
}

bool ZelJob::isJobAbsolute()
{
    QMutexLocker locker(&jobLock);
    for (const QCmdRec *record : qAsConst(*jobRecords))
        if (record->state.absolute)
            return true;
    return false;
}

void ZelJob::setNCCurrentPosition()
{
    if (zelcnc)
        m_machinePosition = zelcnc->machinePosition();
}

void ZelJob::lineStarted(int line)
{
    QMutexLocker locker(&jobLock);
    startedLine = line;
}
