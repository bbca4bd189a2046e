// How a program reaches the 2D view: a record list of the caller, a file parsed by the view's
// own job, a job that is still loading (polled, then converted in steps between timer ticks),
// imported contours and the editor's lines; and the work offset that places the program.
//
// A job that another thread may be parsing is read only under its mutex, and the mutex is only
// ever tried, through the view's job access, for at most 10 ms: a busy job is asked again on the
// next tick, so the GUI thread never waits on it.
#include <views/ncview.h>

#include <core/kmessage.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/ckerf.h>
#include <nc/nclist.h>
#include <nc/zeljob.h>
#include <screen/kvisualisationcolor.h>
#include <views/guiturnbudget.h>
#include <views/ncviewjobaccess.h>
#include <views/ncviewshared.h>
#include <views/show2dcmd.h>
#include <views/zelpainterpath.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace
{

constexpr int JobAttachedMs = 100;
constexpr int JobPollMs = 150;
constexpr int ConvertStartMs = 100;
constexpr int ConvertPollMs = 100;
constexpr int ConvertNoJobMs = 300;
constexpr int ConvertFinishMs = 5;
constexpr int SecondListMs = 200;
constexpr double Stalled = 0.0001;
// The GUI thread converts records for at most this long in one step (ms); the next step follows
// on the event loop's next turn.
constexpr qint64 ConvertStepMs = 10;
// Records the conversion copies out of the job per hold of its mutex.
constexpr int FetchBatch = 4096;
constexpr int ConvertCheck = 256;
// What is left of the own job's list once imports or the editor's program are drawn.
constexpr int KeptRecords = 2;

void keepLast(QVector<QCmdRec *> *list, int count)
{
    const int drop = list->size() - count;
    if (drop <= 0)
        return;
    for (int i = 0; i < drop; ++i)
        delete list->at(i);
    list->remove(0, drop);
}

} // namespace

void NCView::setJobAccess(NCViewJobAccess *access)
{
    jobAccess = access ? access : NCViewJobAccess::standard();
}

bool NCView::readsWithoutLock(ZelJob *job) const
{
    // The view's own job is read without its mutex while no thread of its own parses it (a
    // large file loads on the job's thread).
    return job->secondary && !job->thread.isRunning();
}

void NCView::takeOwnJob()
{
    ownJob->jExit();
    // The poll of that load and the conversion of its records end with it: they would take
    // the records written now for the file's.
    if (shownJob == ownJob)
        jobReadyTimer.stop();
    if (listJob == ownJob)
        showListTimer.stop();
}

int NCView::jobRecordCount(ZelJob *job, int timeoutMs)
{
    if (readsWithoutLock(job))
        return job->jobRecords->size();
    if (!jobAccess->tryLock(job, timeoutMs))
        return -1;
    const int count = job->recordBase + job->jobRecords->size();
    jobAccess->unlock(job);
    return count;
}

bool NCView::fetchRecord(ZelJob *job, int index, QCmdRec &rec, bool processed)
{
    if (!jobAccess->tryLock(job, JobTryLockMs))
        return false;
    int number = -1;
    const bool got =
        processed ? job->getCmd_NS(&rec, index, number) : job->getACmd_NS(&rec, index, number);
    jobAccess->unlock(job);
    return got;
}

int NCView::fetchRecords(ZelJob *job, int index)
{
    if (fetchBatch.empty())
        fetchBatch.resize(FetchBatch);
    if (!jobAccess->tryLock(job, JobTryLockMs))
        return 0;
    int got = 0;
    int number = -1;
    while (got < FetchBatch && job->getACmd_NS(&fetchBatch[size_t(got)], index + got, number))
        ++got;
    jobAccess->unlock(job);
    return got;
}

// Whether a job's lines may still give records (a busy mutex: they may).
static bool parseOpen(ZelJob *job, NCViewJobAccess *access, bool withoutLock)
{
    if (withoutLock)
        return job->moreToParse_NS();
    if (!access->tryLock(job, JobTryLockMs))
        return true;
    const bool open = job->moreToParse_NS();
    access->unlock(job);
    return open;
}

void NCView::bindProgramLayer(int index, QList<Show2DCmd *> *list)
{
    if (index < 0 || index >= layers.size())
        return;
    NCViewLayer &layer = layers[index];
    layer.type = NCViewLayer::Program;
    layer.valid = false;
    layer.displayList = list;
}

void NCView::deleteRecords(QList<Show2DCmd *> *list)
{
    if (!list)
        return;
    qDeleteAll(*list);
    list->clear();
}

void NCView::convertRecord(QCmdRec *rec)
{
    cmd2path(rec);
    // The first layer keeps the display records of the program too: the first rapid is
    // fixed on them and the pierce points are found in them.
    showList->append(cmd2show(rec));
}

void NCView::setProgramRectFromExtents()
{
    programRect = QRectF(extents[0], extents[1], extents[2] - extents[0], extents[3] - extents[1]);
}

void NCView::resetPrg()
{
    kerfApplied = false;
    if (!phantomShown)
        std::fill(std::begin(extents), std::end(extents), 0.0);
    // The own job's records go even when another job is shown; a load of its own thread that
    // holds the mutex empties them itself.
    if (readsWithoutLock(ownJob)) {
        ownJob->clearJob();
    } else if (jobAccess->tryLock(ownJob, JobTryLockMs)) {
        ownJob->clearJob();
        jobAccess->unlock(ownJob);
    }
    invalidateLayers();
    listSceneStart = 0;
    if (zelcnc)
        viewWorkOffset = QPointF(zelcnc->currentWorkOffset(0), zelcnc->currentWorkOffset(1));
    clearConversion();
    lastToolCode = 0;
    lengthLogProgram = nullptr;
    lengthLoggedIndex = -1;
}

void NCView::resetScene()
{
    resetTrace();
    listSceneStart = 0;
    for (NCViewLayer &layer : layers)
        layer.clearView();
    highlightDrawn = 0;
    const bool bound =
        !layers.isEmpty() && layers.first().displayList && !layers.first().displayList->isEmpty();
    if (!bound && !rendering)
        update();
}

void NCView::changeProgram(QVector<QCmdRec *> *records)
{
    // The poll of a file given before would paint its notice over this list.
    jobReadyTimer.stop();
    programSource = 3;
    programComplete = false;
    programName = QStringLiteral("imported-prglist");
    resetPrg();
    resetScene();
    // After the scene's reset, which forgets the trace's list.
    traceProgram = records;
    if (records)
        for (QCmdRec *rec : qAsConst(*records))
            convertRecord(rec);
    bindProgramLayer(0, showList);
    setProgramRectFromExtents();
    applyScale();
    renderScene();
    programComplete = true;
}

void NCView::changeProgramFile(const QString &name)
{
    qDebug() << "NCView::changeProgramFile()" << name;
    programSource = 1;
    fitPending = true;
    programName = name;
    jobAttached = 1;
    resetPrg();
    resetScene();
    renderClearScene();
    shownJob = ownJob;
    programComplete = false;
    // The view's own job reports nothing itself: a file that is not there is said here.
    const QFileInfo info(name);
    if (!name.isEmpty() && (!info.exists() || info.isDir()))
        kmessage(tr("Error Load NC: File Isn't Exists:") + name, 1);
    else if (!name.isEmpty() && !info.isReadable())
        kmessage(tr("Error Load NC: Error Open File:") + name, 1);
    ownJob->loadFile(name, false);
    jobReadyTimer.start(JobAttachedMs);
}

void NCView::changeProgramL(ZelJob *job)
{
    programSource = 2;
    programName.clear();
    jobAttached = 1;
    previousJob = shownJob;
    resetPrg();
    deleteRecords(showListB);
    deleteRecords(highlightList);
    resetScene();
    // The trace follows the processed records when the job has them.
    traceProgram = nullptr;
    if (job) {
        traceProgram = job->jobRecords;
        if (readsWithoutLock(job)) {
            if (!job->processedRecords->isEmpty())
                traceProgram = job->processedRecords;
        } else if (jobAccess->tryLock(job, JobTryLockMs)) {
            if (!job->processedRecords->isEmpty())
                traceProgram = job->processedRecords;
            jobAccess->unlock(job);
        }
    }
    programComplete = false;
    shownJob = job;
    jobReadyTimer.start(JobAttachedMs);
}

void NCView::changeProgram(QVector<KImport2D *> *dxf, bool keep, bool, double, double)
{
    qDebug() << "NCView::change_ProgramImport2D(QList<CDXFMove*>)" << (dxf ? dxf->size() : 0);
    // An empty import changes nothing of what is shown.
    if (!dxf || dxf->isEmpty())
        return;
    importList = dxf;
    takeOwnJob();
    if (!keep) {
        resetPrg();
        resetScene();
    }
    QVector<QCmdRec *> *list = ownJob->jobRecords;
    const int before = keep ? list->size() : 0;
    ownJob->read(dxf, list, keep);
    if (keep) {
        // Added to what is shown: the earlier contours' paths stay and only the new records
        // are converted.
        for (int i = before; i < list->size(); ++i)
            convertRecord(list->at(i));
        bindProgramLayer(0, showList);
    } else {
        updateShowList(list);
    }
    keepLast(list, KeptRecords);
    setProgramRectFromExtents();
    applyScale();
    renderScene();
}

void NCView::changeProgramFromList(NCList *list)
{
    programName = QStringLiteral("imported-nclist");
    programComplete = false;
    takeOwnJob();
    resetPrg();
    resetScene();
    deleteRecords(showListB);
    deleteRecords(highlightList);
    QVector<QCmdRec *> *first = ownJob->jobRecords;
    QVector<QCmdRec *> *second = ownJob->processedRecords;
    ownJob->parseList(list, first, false);
    if (first->isEmpty())
        return;
    updateShowList(first);
    // The compensation reads the job's records under the job's mutex, which only this view
    // uses while no thread of the job's own runs.
    if (layers.size() > 1 && first->last()->state.radiusComp &&
        jobAccess->tryLock(ownJob, JobTryLockMs)) {
        kerfApplied = true;
        kerf->makeStart(first, second, ownJob);
        kerf->makeTRCBlock();
        jobAccess->unlock(ownJob);
        updateShowListB(second);
        keepLast(second, KeptRecords);
    }
    setProgramRectFromExtents();
    applyScale();
    renderScene();
    programComplete = true;
}

void NCView::checkJobReady()
{
    if (!isVisible())
        return;
    jobReadyTimer.stop();
    ZelJob *job = shownJob;
    if (!job) {
        showNoPreview();
        return;
    }
    const bool withoutLock = readsWithoutLock(job);
    // A job that its thread is still loading or parsing is not empty yet; a ready one without
    // records whose lines can give no more is.
    const bool ready = job->jReady();
    const int count = jobRecordCount(job, JobTryLockMs);
    if (ready && count == 0 && !parseOpen(job, jobAccess, withoutLock)) {
        showNoPreview();
        return;
    }
    if (!ready && job->loadProgress < Complete) {
        jobReadyTimer.start(JobPollMs);
        return;
    }
    double progress = job->parseProgress;
    // The job's thread owes the first block: wait for it, and parse again when it has made no
    // progress since the last poll and nobody parses it. A parse that runs on the job's thread
    // is left to it: a loop that makes no records shows no progress, and a restart would count
    // its lines afresh, so that it never reached its line bound. Nor is a parse that ended on a
    // fault, which the thread has yet to mark ready: it would only end on the fault again and
    // tell it twice. A ready job parses the rest as its records are read.
    if (progress < Complete && !ready && count < job->blockSize) {
        if (lastParseProgress > 0 && std::fabs(lastParseProgress - progress) < Stalled &&
            !job->parsingOnThread() && job->parseError() == 0) {
            jobAccess->reParseFile(job);
            progress = job->parseProgress;
        }
        lastParseProgress = progress;
        jobReadyTimer.start(JobPollMs);
        return;
    }
    lastParseProgress = 0;
    if (!noSecondList && layers.size() > 1) {
        int second = 0;
        if (withoutLock) {
            second = job->processedRecords->size();
        } else if (jobAccess->tryLock(job, JobTryLockMs)) {
            second = job->processedRecords->size();
            jobAccess->unlock(job);
        } else {
            jobReadyTimer.start(JobPollMs);
            return;
        }
        if (second > 0)
            makeShowListB(job);
    }
    makeShowList(job);
}

void NCView::showNoPreview()
{
    highlightDrawn = 0;
    if (!layers.isEmpty()) {
        NCViewLayer &first = layers[0];
        if (!size().isEmpty() && first.image.size() != size())
            first.image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        first.image.fill(showWorkArea ? QColor(QStringLiteral("darkgray")) : QColor(VisColorBg));
        first.text.clear();
        if (!first.image.isNull()) {
            const QString text = tr("No preview");
            QPainter painter(&first.image);
            painter.setFont(font());
            painter.setPen(Qt::white);
            painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
            const int advance = QFontMetrics(font()).horizontalAdvance(text);
            painter.drawText(width() / 2 - advance / 2, height() / 2, text);
            first.text = text;
        }
    }
    for (NCViewLayer &layer : layers)
        layer.changed = true;
    update();
}

void NCView::clearConversion()
{
    // A render in slices of the paths deleted here ends with them.
    cancelSlicedRender();
    showListCount = 0;
    fetchedCount = 0;
    fetchedNext = 0;
    qDeleteAll(rapidPaths);
    rapidPaths.clear();
    qDeleteAll(feedPaths);
    feedPaths.clear();
    deleteRecords(showList);
}

void NCView::makeShowList(ZelJob *job)
{
    listJob = job;
    slowDrawing = false;
    clearConversion();
    if (!showListTimer.isActive())
        showListTimer.start(ConvertStartMs);
}

void NCView::makeShowListPlus()
{
    if (!isVisible()) {
        showListTimer.stop();
        return;
    }
    showListTimer.stop();
    if (!listJob) {
        showListTimer.start(ConvertNoJobMs);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const qint64 stepMs = GuiTurnBudget::sliceMs(ConvertStepMs);
    for (;;) {
        for (;;) {
            if (fetchedNext >= fetchedCount) {
                fetchedCount = fetchRecords(listJob, showListCount);
                fetchedNext = 0;
                if (fetchedCount <= 0) {
                    fetchedCount = 0;
                    break;
                }
            }
            // The step's time is looked at every ConvertCheck records, not once a batch.
            while (fetchedNext < fetchedCount) {
                convertRecord(&fetchBatch[size_t(fetchedNext++)]);
                ++showListCount;
                if (fetchedNext % ConvertCheck == 0 && clock.elapsed() >= stepMs)
                    break;
            }
            if (clock.elapsed() >= stepMs) {
                showListTimer.start(0);
                return;
            }
        }
        const bool withoutLock = readsWithoutLock(listJob);
        const bool open = parseOpen(listJob, jobAccess, withoutLock);
        if (showListCount < jobRecordCount(listJob, JobTryLockMs) || open) {
            if (fitPending && !renderingInSlices()) {
                // The view refits to what has arrived so far, once the last refit's render
                // has ended.
                setProgramRectFromExtents();
                bindProgramLayer(0, showList);
                fitToViewRefresh();
            }
            showListTimer.start(ConvertPollMs);
            return;
        }
        if (showListCount < jobRecordCount(listJob, JobTryLockMs))
            continue;
        if (!listJob->jReady()) {
            if (clock.elapsed() >= stepMs) {
                showListTimer.start(ConvertFinishMs);
                return;
            }
            continue;
        }
        bindProgramLayer(0, showList);
        setProgramRectFromExtents();
        applyScale();
        if (listJob->jReady() && !parseOpen(listJob, jobAccess, withoutLock)) {
            renderScene();
            programComplete = true;
            if (fitPending)
                fitToViewRefresh();
        } else if (!showListTimer.isActive()) {
            showListTimer.start(ConvertFinishMs);
        }
        return;
    }
}

void NCView::makeShowListB(ZelJob *job)
{
    deleteRecords(showListB);
    if (!job->jReady())
        return;
    showListBCount = 0;
    QTimer::singleShot(SecondListMs, this, &NCView::makeShowListBPlus);
    bindProgramLayer(1, showListB);
}

void NCView::makeShowListBPlus()
{
    if (!listJob)
        return;
    QElapsedTimer clock;
    clock.start();
    const qint64 stepMs = GuiTurnBudget::sliceMs(ConvertStepMs);
    QCmdRec rec;
    const auto fetch = [&] {
        while (fetchRecord(listJob, showListBCount, rec, true)) {
            showListB->append(cmd2show(&rec));
            ++showListBCount;
            if (clock.elapsed() >= stepMs)
                return false;
        }
        return true;
    };
    if (!fetch()) {
        QTimer::singleShot(0, this, &NCView::makeShowListBPlus);
        return;
    }
    int available = -1;
    if (jobAccess->tryLock(listJob, 0)) {
        available = listJob->processedRecords->isEmpty() ? listJob->jobRecords->size()
                                                         : listJob->processedRecords->size();
        jobAccess->unlock(listJob);
    }
    if (available < 0 || showListBCount < available || !listJob->jReady()) {
        QTimer::singleShot(SecondListMs, this, &NCView::makeShowListBPlus);
        return;
    }
    if (!fetch()) {
        QTimer::singleShot(0, this, &NCView::makeShowListBPlus);
        return;
    }
    setProgramRectFromExtents();
    applyScale();
    renderScene();
    if (listJob->jReady())
        programComplete = true;
    else if (!showListTimer.isActive())
        showListTimer.start(SecondListMs);
}

void NCView::updateShowList(QVector<QCmdRec *> *list)
{
    clearConversion();
    for (QCmdRec *rec : qAsConst(*list))
        convertRecord(rec);
    bindProgramLayer(0, showList);
}

void NCView::updateShowListB(QVector<QCmdRec *> *list)
{
    for (QCmdRec *rec : qAsConst(*list))
        showListB->append(cmd2show(rec));
    bindProgramLayer(1, showListB);
}

void NCView::readingTimerHandler()
{
    if (!isVisible())
        return;
    readingTimer->stop();
    QElapsedTimer clock;
    clock.start();
    if (ownJob->parseProgress == 1.0) {
        setProgramRectFromExtents();
        applyScale();
        renderScene();
        fitOnShow = true;
        resetScene();
        invalidateLayers();
        renderScene();
        programComplete = true;
        return;
    }
    updateShowList(ownJob->jobRecords);
    const QRectF grown = programRect.united(
        QRectF(extents[0], extents[1], extents[2] - extents[0], extents[3] - extents[1]));
    const int w = int(programRect.width());
    const int h = int(programRect.height());
    if (w > 0 && h > 0 && w >= grown.width() / 2 && h >= grown.height() / 2) {
        updateListScene();
        update();
    } else {
        setProgramRectFromExtents();
        applyScale();
        fitOnShow = true;
        resetScene();
        invalidateLayers();
        renderScene();
    }
    readingTimer->start(int(2 * clock.elapsed()));
}

void NCView::setViewWorkOffset(double x, double y)
{
    viewWorkOffset = QPointF(x, y);
    invalidateLayers();
    applyScale();
}
