// The height map's drivers: the probing jobs and the corrected copies of the loaded job,
// written under names derived from the job's and loaded as the job.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>
#include <motion/csoftlimitschecker.h>
#include <machine/zeldialogsbase.h>
#include <nc/kheightmap.h>
#include <nc/ksurfacecorrectioninput.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace
{

const QString ZMapTail = QStringLiteral("__zmap__.nc");
const QString ZPathTail = QStringLiteral("__zpath__.nc");
const QString HeightsTail = QStringLiteral("__heights__.nc");
constexpr int ProbingStartMs = 300;
constexpr int CorrectedStartMs = 500;
constexpr int Armed = 10;

// The drivers: the suffixes taken off the job's name (in this order), the suffix of the file
// written, whether it is a correction, and the job's writer (a correction reads the input
// taken for it).
struct SurfaceDriver {
    QStringList suffixes;
    QString tail;
    bool apply;
    bool (*write)(ZelJob &, const QString &, const KSurfaceCorrectionInput *);
};

const SurfaceDriver Drivers[] = {
    {{ZMapTail, ZPathTail, HeightsTail},
     ZMapTail,
     false,
     [](ZelJob &job, const QString &file, const KSurfaceCorrectionInput *) {
         return job.generateZmap(file);
     }},
    {{ZMapTail, ZPathTail, HeightsTail},
     ZPathTail,
     false,
     [](ZelJob &job, const QString &file, const KSurfaceCorrectionInput *) {
         return job.generateZpath(file);
     }},
    {{HeightsTail, ZMapTail},
     HeightsTail,
     true,
     [](ZelJob &job, const QString &file, const KSurfaceCorrectionInput *input) {
         return job.applyZmap(file, input) != 0;
     }},
    {{HeightsTail, ZMapTail, ZPathTail},
     HeightsTail,
     true,
     [](ZelJob &job, const QString &file, const KSurfaceCorrectionInput *input) {
         return job.applyZpath(file, input) != 0;
     }},
};

} // namespace

// A correction on its worker: what it reads and writes, and what the window thread learns.
struct ZelCNC::SurfaceApplyRun {
    int driver = 0;
    QString name;     // the base job
    QString target;   // the corrected copy's name
    QString part;     // what the worker writes, renamed to `target` once taken
    QString before;   // the job's name when it began
    std::function<void(bool)> done;
    // The heights and values the worker reads, taken when it began; its cancel flag is `cancel`.
    KSurfaceCorrectionInput input;
    std::atomic<bool> cancel{false};
    // 0 reading the base job, 1 writing the copy.
    std::atomic<int> stage{0};
    std::atomic<bool> written{false};
    // Steps the progress box while it is open; gone once the box is closed or cancelled.
    QTimer *box = nullptr;
    int steps = 0;
};

namespace
{

constexpr int BoxSteps = 10;
constexpr int BoxStepMs = 100;

} // namespace

bool ZelCNC::runSurfaceDriver(int driver, std::function<void(bool)> done)
{
    const SurfaceDriver &d = Drivers[driver];
    const bool apply = d.apply;
    if (m_surfaceApply) {
        kmessage(tr("The height map is still being applied: wait for its end."), 1);
        return false;
    }
    if (!isLoadAllowed() || m_workStatus != 0 || !KJob)
        return false;
    setGVariable(SoftLimitPassVariable, 0);
    m_startPosition = position();
    KJob->setStartPosition(m_startPosition);
    QString name = filenameOperate();
    for (const QString &suffix : d.suffixes)
        if (name.endsWith(suffix))
            name.remove(suffix);
    const QString target = name + d.tail;
    if (apply) {
        // A large job takes many seconds to read and correct: its own job object reads it on
        // a worker, so that the job the views and the run hold stays whole until the copy is
        // taken, and a cancel leaves everything as it was.
        auto run = std::make_shared<SurfaceApplyRun>();
        run->driver = driver;
        run->name = name;
        run->target = target;
        run->part = target + QStringLiteral(".part");
        run->before = filenameOperate();
        run->done = std::move(done);
        // The worker reads a copy of the probed points: the height map may be probed, read
        // or cleared on this thread meanwhile.
        run->input.take(*this);
        run->input.cancel = &run->cancel;
        const ZelXPoint start = m_startPosition;
        m_surfaceApplyRun = run;
        m_surfaceApply = QThread::create([run, start, write = d.write] {
            // A secondary job: its load must not reset the core object's program state from
            // this thread nor report as the job's.
            ZelJob job(nullptr, true);
            job.setStartPosition(start);
            job.loadFileNow(run->name);
            if (run->cancel)
                return;
            run->stage = 1;
            run->written = write(job, run->part, &run->input);
        });
        connect(m_surfaceApply, &QThread::finished, this, &ZelCNC::endSurfaceApply,
                Qt::QueuedConnection);
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
            const QPointer<ZelCNC> self(this);
            dialogs->openCancellableProgressBox(tr("Applying the height map..."), [self] {
                if (self)
                    self->cancelSurfaceApply();
            });
            run->box = new QTimer(this);
            connect(run->box, &QTimer::timeout, this, [run, dialogs] {
                const int reached = run->stage.load() ? BoxSteps / 2 : 0;
                for (; run->steps < reached; ++run->steps)
                    dialogs->incProgress();
            });
            run->box->start(BoxStepMs);
        }
        m_surfaceApply->start();
        return true;
    }
    KJob->loadFileNow(name);
    const bool written = d.write(*KJob, target, nullptr);
    if (!written)
        kmessage(tr("No file %1 written: nothing loaded.").arg(target), 1);
    const QString loaded = written ? target : name;
    setFilenameOperate(loaded);
    if (written)
        KJob->loadFile(loaded, false);
    if (ZelViewsBase *v = zelGuiNeighbours().views)
        v->changeProgramL(KJob, false);
    saveXmlVConfigDelayed(SaveDelayMs);
    if (m_softLimitsChecker)
        m_softLimitsChecker->test(1);
    if (done)
        done(written);
    return written;
}

void ZelCNC::endSurfaceApply()
{
    if (!m_surfaceApply)
        return;
    m_surfaceApply->wait();
    delete m_surfaceApply;
    m_surfaceApply = nullptr;
    const std::shared_ptr<SurfaceApplyRun> run = std::move(m_surfaceApplyRun);
    if (run->box) {
        delete run->box;
        run->box = nullptr;
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
            for (; run->steps < BoxSteps; ++run->steps)
                dialogs->incProgress();
            dialogs->closeProgressBox();
        }
    }
    // A job started or another one loaded meanwhile is the operator's: the copy is not
    // put in its place.
    const bool stale = m_workStatus != 0 || filenameOperate() != run->before;
    if (run->cancel || stale) {
        QFile::remove(run->part);
        if (stale && !run->cancel)
            kmessage(tr("The height map was not applied: the job changed meanwhile."), 1);
        if (run->done)
            run->done(false);
        return;
    }
    bool written = run->written;
    if (written) {
        QFile::remove(run->target);
        written = QFile::rename(run->part, run->target);
    } else {
        QFile::remove(run->part);
    }
    if (!written) {
        if (!run->input.heights.points.isEmpty())
            kmessage(tr("No file %1 written: nothing loaded.").arg(run->target), 1);
        else
            qDebug() << "ZelCNC: no height points probed; the job stays" << run->name;
    } else {
        kmessage(tr("The height map was applied: %1 is the job.").arg(run->target), 1);
    }
    // Not written, the base job is the job, as it always was after a refused correction.
    const QString loaded = written ? run->target : run->name;
    setFilenameOperate(loaded);
    loadIntoJob(loaded);
    if (ZelViewsBase *v = zelGuiNeighbours().views)
        v->changeProgramL(KJob, false);
    saveXmlVConfigDelayed(SaveDelayMs);
    if (m_softLimitsChecker)
        m_softLimitsChecker->test(1);
    if (run->done)
        run->done(written);
}

void ZelCNC::cancelSurfaceApply()
{
    const std::shared_ptr<SurfaceApplyRun> run = m_surfaceApplyRun;
    if (!run || run->cancel)
        return;
    run->cancel = true;
    // The box goes at once, the window is the operator's again; the worker stops at its next
    // record, and its end throws the copy away.
    if (run->box) {
        delete run->box;
        run->box = nullptr;
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
            dialogs->closeProgressBox();
    }
    kmessage(tr("The height map apply was cancelled: the job stays %1.").arg(filenameOperate()),
             1);
}

void ZelCNC::stopSurfaceApply()
{
    if (!m_surfaceApplyRun)
        return;
    m_surfaceApplyRun->done = nullptr;
    m_surfaceApplyRun->cancel = true;
    endSurfaceApply();
}

void ZelCNC::generateZMap()
{
    runSurfaceDriver(GridProbing);
}

void ZelCNC::generateZPath()
{
    runSurfaceDriver(PathProbing);
}

void ZelCNC::applyZMap()
{
    runSurfaceDriver(GridCorrection);
}

void ZelCNC::applyZPath()
{
    qDebug() << "void ZelCNC::applyZPath()";
    runSurfaceDriver(PathCorrection);
}

void ZelCNC::autoZPath()
{
    qDebug() << "=====autoZPath()";
    // Armed only for a probing job that runs: a refused start must not leave a later 9394 = 99
    // starting a job nobody asked for.
    m_zPathArmed = 0;
    if (!runSurfaceDriver(PathProbing)) {
        kmessage(tr("The automatic Z path correction did not start."), 1);
        return;
    }
    QTimer::singleShot(ProbingStartMs, this, [this] {
        m_zPathArmed = Armed;
        playerPlay();
    });
}

void ZelCNC::zPathHandler()
{
    qDebug() << "zPathHandler()" << m_zPathArmed;
    if (m_zPathArmed != Armed)
        return;
    m_zPathArmed = 0;
    qDebug() << "void ZelCNC::applyZPath()";
    const auto started = [this](bool written) {
        if (!written) {
            kmessage(tr("The Z path correction wrote no job: nothing is started."), 1);
            return;
        }
        resetProgramState(false);
        QTimer::singleShot(CorrectedStartMs, this, &ZelCNC::playerPlay);
    };
    if (!runSurfaceDriver(PathCorrection, started))
        started(false);
}
