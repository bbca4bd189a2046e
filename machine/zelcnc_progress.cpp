#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelreportbase.h>
#include <machine/zelviewsbase.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

static const int GVarCurrentLine = 6063;
static const int GVarProgramTool = 5395;
static const int GVarMachineTool = 5400;
static const int GVarProgramFeed = 7440;
static const int ToolNumberAlarmReason = 55;
// The progress handler and the loaders wait for a busy or unparsed job by timer, never on
// its mutex.
static const int ProgressRetryMs = 50;
static const int LoadingRetryMs = 50;
static const int UpdateRetryMs = 200;
static const int StopPositionRetryMs = 200;
static const int PositionSaveDelayMs = 3000;

// The job holds a parsed record `record`, seen without waiting for its mutex: false while
// another thread holds it.
static bool jobHoldsRecord(ZelJob *job, int record)
{
    if (!job || record < 0 || !job->jobLock.tryLock())
        return false;
    const QVector<QCmdRec *> *first = job->jobRecords;
    const QVector<QCmdRec *> *second = job->processedRecords;
    const int count = job->recordBase + (second->isEmpty() ? first->size() : second->size());
    const bool parsed = !first->isEmpty() || !second->isEmpty();
    job->jobLock.unlock();
    return parsed && count > record;
}

void ZelCNC::dncLineChanged()
{
    if (m_exiting)
        return;
    m_dncLineTimer.stop();
    // A direct run's records are no lines of the job.
    if (m_playerMode == 3)
        return;
    // The run has shown progress: its end closes it.
    m_noProgress = false;
    ZelJob *job = KJob;
    const int current = m_currentLine.load();
    if (!jobHoldsRecord(job, current)) {
        m_dncLineTimer.start(ProgressRetryMs);
        return;
    }
    QCmdRec record;
    int number = -1;
    const bool found = job->getCmd(&record, current, number);
    if (found) {
        m_currentNCLine = record.srcLine;
        setGVariable(GVarProgramTool, record.state.tool);
        const bool motion = record.code == QCmdRec::CodeRapid || record.code == QCmdRec::CodeLine ||
                            record.code == QCmdRec::CodeArc;
        // Records of a tool macro run before the machine's tool number follows.
        if (!record.state.inMacro && gcodes_option.tool_number_checkup_ignore == 0 && motion) {
            const int machineTool = iround(getFVariable(GVarMachineTool));
            if (int(record.state.tool) != machineTool) {
                stopProgram(ToolNumberAlarmReason);
                kmessage(QString::asprintf(
                             qPrintable(tr("Tool Number Alarm (T%02d != T%02d). Program stopped.")),
                             int(record.state.tool), machineTool),
                         1);
            }
        }
    }
    job->lineStarted(current);
    const int line = m_currentNCLine.load();
    setGVariable(GVarCurrentLine, line);
    emit newNCline(line);
    if (!found) {
        m_dncLineTimer.start(ProgressRetryMs);
        return;
    }
    // A feed per revolution or a surface speed is no path feed, and a move in machine
    // coordinates runs no program feed.
    const bool cutting = record.code == QCmdRec::CodeLine || record.code == QCmdRec::CodeArc;
    if (cutting && record.isFeedrateSet() && !record.state.machineCoords &&
        !record.state.feedPerRev && !record.state.cssMode)
        setGVariable(GVarProgramFeed, record.state.feed);
    m_progressRecord = current;
}

void ZelCNC::dncLineUpdate()
{
    m_dncLineUpdateTimer.stop();
    ZelJob *job = KJob;
    if (!job)
        return;
    // The start point is searched in the whole job: the search follows the end of its parse
    // (the job's end-of-parse signal; the timer serves jobs made ready otherwise).
    if (!job->jReady()) {
        if (!m_parseEndedWait) {
            m_parseEndedWait = connect(job, &ZelJob::parseEnded, this, [this] {
                disconnect(m_parseEndedWait);
                m_parseEndedWait = QMetaObject::Connection();
                dncLineUpdate();
            });
        }
        m_dncLineUpdateTimer.start(UpdateRetryMs);
        return;
    }
    if (m_parseEndedWait) {
        disconnect(m_parseEndedWait);
        m_parseEndedWait = QMetaObject::Connection();
    }
    if (!job->tryLockForReading(0)) {
        m_dncLineUpdateTimer.start(UpdateRetryMs);
        return;
    }
    const bool empty =
        job->jobLines.isEmpty() && job->jobRecords->isEmpty() && job->processedRecords->isEmpty();
    job->jobLock.unlock();
    // A ready job without lines or records has no start point to search.
    if (empty)
        return;
    ZelXPoint start;
    bool firstRapidAdded = false;
    job->fixStartPoint(&start, firstRapidAdded);
    setProgramStop(start, float(currentRecord()));
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    ZelViewsBase *views = zelGuiNeighbours().views;
    if (dialogs && dialogs->hasWorkScreen() && views) {
        views->resetRunDisplay();
        if (firstRapidAdded)
            views->fixFirstRapid();
    }
    emit newNCline(currentNCLine());
    m_devDrive->refreshRequested = true;
    saveXml2ConfigDelayed(PositionSaveDelayMs);
}

void ZelCNC::resetProgramState(bool reload)
{
    if (reload && xml_cfg.reload_while_reset) {
        const QString file = filenameOperate();
        // The load asks the soft-limit checker to test the job again.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            loadJobFile(file, true, false, false);
    }
    resetProgramState2();
}

void ZelCNC::resetProgramState2()
{
    // The job's loader calls it at the end of a load.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { resetProgramState2(); }, Qt::QueuedConnection);
        return;
    }
    // The reset a load arms for 600 ms later must not meet a run started meanwhile: it would
    // move the pointer under the board's progress and empty the job the interpreter reads.
    if (m_workStatus != 0) {
        qDebug() << "ZelCNC::resetProgramState2: ignored at work status" << m_workStatus.load();
        return;
    }
    resetCurrentFeedrate();
    m_currentLine = 0;
    m_progressRecord = 0;
    m_currentNCLine = 0;
    setGVariable(GVarCurrentLine, 0);
    ZelJob *job = KJob;
    if (!job)
        return;
    QCmdRec record;
    job->resetFileState(&record);
    if (job->loading.load())
        m_dncLineUpdateTimer.start(LoadingRetryMs);
    else
        dncLineUpdate();
}

void ZelCNC::playerNcReset()
{
    if (m_workStatus != 0)
        return;
    kmessage(tr("Reset NC-pointer."), 0);
    resetProgramState(true);
}

void ZelCNC::refreshStopPosition()
{
    m_refreshStopPositionTimer.stop();
    ZelJob *job = KJob;
    if (!job)
        return;
    const int type = machineType();
    if (type < 2 || type > 4) {
        QCmdRec record;
        if (!job->resetFileState2(&record)) {
            m_refreshStopPositionTimer.start(StopPositionRetryMs);
            return;
        }
    }
    job->setNCCurrentPosition();
    if (currentNCLine() == 0) {
        if (job->loading.load())
            m_dncLineUpdateTimer.start(LoadingRetryMs);
        else
            dncLineUpdate();
    }
    ZelXPoint point;
    for (int axis = 0; axis < 8; ++axis)
        point.set(axis, getFVariable(GVarStopPoint + axis));
    dncLineChanged();
    setProgramStop2(point, float(currentRecord()));
}

void ZelCNC::refreshStartPoint()
{
    if (m_workStatus != 0)
        return;
    QStringList tails{QStringLiteral(".vision"), QStringLiteral("__pierce_array__.nc"),
                      QStringLiteral("__zpath__.nc"), QStringLiteral("__zmap__.nc"),
                      QStringLiteral("__heights__.nc")};
    if (xml_cfg.clear_rotation_on_refresh)
        tails << QStringLiteral("__rotated__.nc");
    const QString name = filenameOperate();
    for (const QString &tail : qAsConst(tails)) {
        if (name.endsWith(tail, Qt::CaseSensitive)) {
            resetProgramState(false);
            return;
        }
    }
}

void ZelCNC::updateCutLineNumber(int numNC, int srcLine)
{
    // The interpreter passes the first line of a run from its thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, numNC, srcLine] { updateCutLineNumber(numNC, srcLine); },
            Qt::QueuedConnection);
        return;
    }
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    ZelViewsBase *views = zelGuiNeighbours().views;
    if (!dialogs || !dialogs->hasWorkScreen() || !views)
        return;
    views->updateCutLineNumber(numNC, srcLine);
    if (m_report)
        m_report->updateCuttingTime();
}
