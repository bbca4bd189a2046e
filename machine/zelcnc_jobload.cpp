#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>
#include <motion/csoftlimitschecker.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <cmath>

namespace
{

// Angles (degrees) at or below this load the job as it is.
constexpr double RotationTolerance = 0.01;

constexpr int RefreshDelayMs = 500;
constexpr int ProgramStateDelayMs = 600;
constexpr int StopPositionDelayMs = 500;
constexpr int LastJobStopPositionMs = 200;
constexpr int LastJobRetryMs = 500;
constexpr int FitToViewMs = 300;
constexpr int LoadProgressMs = 100;
// The progress box takes one step per tenth of the load.
constexpr int ProgressSteps = 10;
// The cylinder the convert road wraps the job onto (radius in machine units).
constexpr double ConvertRadius = 300.0;

const QString ConvertedTail = QStringLiteral("__converted__.nc");
const QString TempTail = QStringLiteral(".temp");
const QString DefaultJobFilter = QStringLiteral("*.nc;*.dnc;*.iso");

} // namespace

void ZelCNC::initJobLoadTimers()
{
    const auto singleShot = [this](QTimer &timer, auto slot) {
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, slot);
    };
    // The G-variable 9391 arms it too: single-shot and connected here, it is not connected
    // twice.
    singleShot(m_refreshJobTimer, &ZelCNC::refreshJob);
    singleShot(m_resetProgramState2Timer, &ZelCNC::resetProgramState2);
    singleShot(m_refreshStopPositionTimer, &ZelCNC::refreshStopPosition);
    singleShot(m_loadJobLastTimer, &ZelCNC::loadJobLast);
    singleShot(m_fitToViewTimer, &ZelCNC::fitToView);
    connect(&m_loadProgressTimer, &QTimer::timeout, this, &ZelCNC::stepLoadProgress);
    connect(&m_jobWaitTimer, &QTimer::timeout, this, &ZelCNC::jobWaitTick);
}

void ZelCNC::setFilenameOperate(const QString &name)
{
    {
        QMutexLocker lock(&m_stateLock);
        m_filenameOperate = name;
    }
    setSVariable(8021, name);
    m_jobLookupHint = 0;
    const QFileInfo info(name);
    QString size = QStringLiteral("0 MB");
    if (!name.isEmpty() && info.exists()) {
        size = QString::asprintf("%1.2f MB", double(info.size()) / 1024.0 / 1024.0);
        m_jobFileTime = info.lastModified();
    }
    const QString folder = name.isEmpty() ? QString() : info.path();
    setSVariable(8020, info.fileName());
    setSVariable(8109, size);
    setSVariable(8108, folder);
    setSVariable(8107, info.fileName());
    m_accumulatedRunSeconds = 0;
}

QStringList ZelCNC::jobFolders() const
{
    QStringList folders =
        xml_cfg.dnc_folder.split(QLatin1Char(';'), Qt::SkipEmptyParts) + xml_cfg.network_folders;
    folders.removeAll(QString());
    return folders;
}

QStringList ZelCNC::jobFilters() const
{
    QStringList patterns;
    for (const QString &pattern : xml_cfg.dnc_filter.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!pattern.simplified().isEmpty())
            patterns << pattern.simplified();
    if (patterns.isEmpty())
        patterns = DefaultJobFilter.split(QLatin1Char(';'));
    return patterns;
}

bool ZelCNC::loadPrologue(bool fromMachinePosition)
{
    if (!isLoadAllowed())
        return false;
    // The G59 process variables are the program's: a new one numbers its own from 1.
    clearG59Vars();
    setGVariable(SoftLimitPassVariable, 0);
    // The job is parsed in its work coordinates: it starts where the machine stands in them,
    // not at the machine coordinates, which differ by the work offset.
    if (fromMachinePosition)
        m_startPosition = position();
    checkNetworkMirror();
    resetCurrentFeedrate();
    if (KJob)
        KJob->setStartPosition(m_startPosition);
    return true;
}

void ZelCNC::loadIntoJob(const QString &name)
{
    // Every file is read and parsed on the job's thread; the box follows the load of a large
    // one until the job is ready.
    if (ZelJob::isLargeFile(name) && !m_loadProgressOpen) {
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
            dialogs->openProgressBox(tr("Loading the job..."));
            m_loadProgressOpen = true;
            m_loadProgressSteps = 0;
        }
    }
    KJob->loadFile(name, false);
    // An open box (also the convert road's) closes once the job is ready.
    if (m_loadProgressOpen)
        m_loadProgressTimer.start(LoadProgressMs);
}

void ZelCNC::stepLoadProgress()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!m_loadProgressOpen || !dialogs) {
        m_loadProgressTimer.stop();
        m_loadProgressOpen = false;
        return;
    }
    const bool done = !KJob || KJob->jReady();
    const double progress = KJob ? KJob->loadProgress.load() : 1.0;
    const int steps = done ? ProgressSteps : int(progress * ProgressSteps);
    while (m_loadProgressSteps < steps) {
        dialogs->incProgress();
        ++m_loadProgressSteps;
    }
    if (!done)
        return;
    m_loadProgressTimer.stop();
    m_loadProgressOpen = false;
    dialogs->closeProgressBox();
}

void ZelCNC::loadJobFile(const QString &name, bool fromMachinePosition, bool convert,
                         bool keepPhantom)
{
    // A reload passes the job file name: the mirror copy the prologue may put in its place
    // is what it loads.
    const bool reload = name == filenameOperate();
    if (!loadPrologue(fromMachinePosition))
        return;
    const QString file = reload ? filenameOperate() : name;
    bool newFile = filenameOperate() != file;

    if (convert) {
        setFilenameOperate(file);
        nc_transform.clear();
        publishTransform();
        QString target = filenameOperate();
        ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
        if (dialogs && !m_loadProgressOpen) {
            dialogs->openProgressBox(tr("Converting the job..."));
            m_loadProgressOpen = true;
            m_loadProgressSteps = 0;
        }
        const auto step = [&] {
            if (m_loadProgressOpen && dialogs && m_loadProgressSteps < ProgressSteps) {
                dialogs->incProgress();
                ++m_loadProgressSteps;
            }
        };
        if (!target.endsWith(ConvertedTail) && KJob) {
            KJob->loadFileNow(file);
            step();
            QVector<QCmdRec *> list;
            KJob->convert(&list, 1, ConvertRadius);
            step();
            const QString converted = target + ConvertedTail;
            setFilenameOperate(converted);
            const bool written =
                generateGCodes_FromPrg(&list, converted, false, nullptr, true, KJob);
            qDeleteAll(list);
            step();
            newFile = true;
            if (!written) {
                // A copy left from an earlier run is not this job: the source stays loaded
                // under its own name, and the writer has said why.
                setFilenameOperate(file);
                target.clear();
            } else {
                target = converted;
            }
        }
        if (!target.isEmpty() && KJob)
            loadIntoJob(target);
        else if (m_loadProgressOpen)
            stepLoadProgress();
    } else {
        setFilenameOperate(file);
        const bool rotated = std::fabs(getFVariable(SheetAngle)) > RotationTolerance ||
                             std::fabs(getFVariable(ProgramAngle)) > RotationTolerance ||
                             iround(getFVariable(RotationPoint)) == 2;
        if (rotated && !file.endsWith(RotatedTail)) {
            nc_transform.setAngleSheet(getFVariable(SheetAngle));
            publishTransform();
            if (KJob)
                KJob->loadFileNow(file);
            generateFlip();
        } else {
            nc_transform.clear();
            publishTransform();
            if (KJob)
                loadIntoJob(file);
        }
    }

    if (ZelViewsBase *v = views()) {
        if (!keepPhantom)
            v->clearPhantome();
        v->changeProgramL(KJob, keepPhantom);
    }
    saveXmlVConfigDelayed(SaveDelayMs);
    if (m_softLimitsChecker)
        m_softLimitsChecker->test(1);
    if (name.isEmpty() && m_workStatus == 0)
        m_refreshJobTimer.start(RefreshDelayMs);
    if (newFile)
        m_resetProgramState2Timer.start(ProgramStateDelayMs);
}

bool ZelCNC::loadFileNow(const QString &name)
{
    const bool reload = name == filenameOperate();
    // What is loaded at once is a job written just now (the tube screen's, the camera's) or
    // a file changed on disk: a new job, which starts where the machine stands and from its
    // first record. Neither the start the previous job was parsed from nor the stop point of
    // its run is this job's, also under the same file name.
    if (!loadPrologue(true))
        return false;
    const QString file = reload ? filenameOperate() : name;
    setFilenameOperate(file);
    nc_transform.clear();
    publishTransform();
    bool sameName = false;
    if (KJob) {
        {
            QMutexLocker lock(&KJob->jobLock);
            sameName = KJob->fileName == file;
        }
        KJob->loadFileNow(file);
        // A new name has the job reset the program state itself.
        if (sameName)
            resetProgramState2();
    }
    if (ZelViewsBase *v = views())
        v->changeProgramL(KJob, false);
    saveXmlVConfigDelayed(SaveDelayMs);
    if (m_softLimitsChecker)
        m_softLimitsChecker->test(1);
    return true;
}

void ZelCNC::loadJobLast()
{
    if (m_notConfigured) {
        m_loadJobLastTimer.start(LastJobRetryMs);
        return;
    }
    resetCurrentFeedrate();
    const QString name = filenameOperate();
    if (!name.isEmpty() && QFileInfo::exists(name)) {
        // Neither the core object nor the job sees a new name: the stop point of the last
        // run stays. A job the operator opened before the timer ran is this job already, and
        // is not read and parsed again.
        bool loaded = false;
        if (KJob) {
            QMutexLocker lock(&KJob->jobLock);
            loaded = KJob->fileName == name;
            KJob->fileName = name;
        }
        if (!loaded)
            loadJobFile(name, false, false, false);
    } else {
        m_startPosition = position();
        if (KJob)
            KJob->setStartPosition(m_startPosition);
    }
    m_refreshStopPositionTimer.start(LastJobStopPositionMs);
    m_fitToViewTimer.start(FitToViewMs);
    emit showWork();
}

void ZelCNC::refreshJob()
{
    reloadJobFile(false);
}

void ZelCNC::refreshJobNReset()
{
    reloadJobFile(true);
}

void ZelCNC::reloadJobFile(bool reset)
{
    if (m_workStatus != 0)
        return;
    if (reset)
        kmessage(tr("Reload nc-file, NC-RESET."), 0);
    QStringList tails{QStringLiteral(".vision"), QStringLiteral("__pierce_array__.nc"),
                      QStringLiteral("__zpath__.nc"), QStringLiteral("__zmap__.nc"),
                      QStringLiteral("__heights__.nc")};
    if (xml_cfg.clear_rotation_on_refresh)
        tails << RotatedTail;
    QString name = filenameOperate();
    bool stripped = false;
    for (const QString &tail : qAsConst(tails)) {
        if (name.endsWith(tail)) {
            name.remove(tail);
            stripped = true;
        }
    }
    if (stripped)
        setFilenameOperate(name);
    if (!name.isEmpty() && QFileInfo::exists(name))
        loadJobFile(name, true, false, false);
    if (reset || stripped)
        resetProgramState(false);
    else
        m_refreshStopPositionTimer.start(StopPositionDelayMs);
}

void ZelCNC::closeFile()
{
    if (m_view)
        loadJobFile(QString(), true, false, false);
}

void ZelCNC::clearJobFile()
{
    if (!isLoadAllowed())
        return;
    setGVariable(SoftLimitPassVariable, 0);
    setFilenameOperate(QString());
    checkNetworkMirror();
    nc_transform.clear();
    publishTransform();
    m_startPosition = position();
    if (KJob) {
        KJob->setStartPosition(m_startPosition);
        // Records and lines both go, and a read of the job's thread under way stops.
        QStringList none;
        KJob->loadStringList(none);
    }
    if (ZelViewsBase *v = views())
        v->changeProgram(filenameOperate(), nullptr);
    saveXmlVConfigDelayed(SaveDelayMs);
    if (!m_notConfigured)
        m_fitToViewTimer.start(FitToViewMs);
}

void ZelCNC::updateJob()
{
    if (ZelViewsBase *v = views())
        v->changeProgram(filenameOperate(), nullptr);
}

void ZelCNC::loadJob(QVector<QCmdRec *> *records)
{
    resetCurrentFeedrate();
    setFilenameOperate(QStringLiteral("Imported-List"));
    nc_transform.clear();
    publishTransform();
    if (KJob)
        KJob->changeProgram(records);
    if (ZelViewsBase *v = views())
        v->changeProgram(filenameOperate(), records);
    // The checker reads the job's own copy: the caller's list may be gone before its pass
    // ends.
    if (m_softLimitsChecker && KJob)
        m_softLimitsChecker->test(1);
}

void ZelCNC::loadJobList(NCList *list, const QString &name)
{
    if (!isLoadAllowed())
        return;
    clearG59Vars();
    setFilenameOperate(QStringLiteral("text"));
    nc_transform.clear();
    publishTransform();
    resetCurrentFeedrate();
    setGVariable(SoftLimitPassVariable, 0);
    if (KJob)
        KJob->loadList(list, name);
    if (ZelViewsBase *v = views())
        v->changeProgramL(KJob, false);
    resetProgramState(false);
    if (m_softLimitsChecker)
        m_softLimitsChecker->test(1);
    // Fitted as a job opened through the file dialog is.
    m_fitToViewTimer.start(FitToViewMs);
}

void ZelCNC::loadJobShortFile(QString name)
{
    if (!isLoadAllowed())
        return;
    resetCurrentFeedrate();
    NCList list;
    list.read(name, false);
    CProgram parser(nullptr);
    for (int n = 0; n < GVariableCount; ++n)
        parser.setVariable(n, getFVariable(n));
    QVector<QCmdRec *> records;
    parser.parseList(&list, &records, false);
    const QString temp = name + TempTail;
    // Only a file written now is the job: a copy left from an earlier run is not.
    if (generateGCodes_FromPrg(&records, temp, false, nullptr, false, nullptr))
        loadJobFile(temp, true, false, false);
    qDeleteAll(records);
    resetProgramState(false);
}

bool ZelCNC::isMotionProgram(QVector<QCmdRec *> *records, bool &ignoreArea, bool &ignoreEndSwitch)
{
    if (!records)
        return false;
    for (const QCmdRec *rec : qAsConst(*records)) {
        const int code = rec->code;
        if (code == QCmdRec::CodeSpline || code == QCmdRec::CodeRapid ||
            code == QCmdRec::CodeLine || code == QCmdRec::CodeArc)
            return true;
        if (code == QCmdRec::CodeGCode && iround(rec->techCode) == 10 && rec->param1 == 80 &&
            rec->paramValue == 1.0) {
            if (rec->param2 == 5525)
                ignoreArea = true;
            else if (rec->param2 == 5521)
                ignoreEndSwitch = true;
        }
    }
    return false;
}

void ZelCNC::fitToView()
{
    if (ZelViewsBase *v = views())
        v->fitToView();
}
