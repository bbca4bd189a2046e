// The height map's drivers: the probing jobs and the corrected copies of the loaded job,
// written under names derived from the job's and loaded as the job.
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>
#include <motion/csoftlimitschecker.h>
#include <nc/kheightmap.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QTimer>

namespace
{

const QString ZMapTail = QStringLiteral("__zmap__.nc");
const QString ZPathTail = QStringLiteral("__zpath__.nc");
const QString HeightsTail = QStringLiteral("__heights__.nc");
constexpr int SaveDelayMs = 1000;
constexpr int ProbingStartMs = 300;
constexpr int CorrectedStartMs = 500;
constexpr int Armed = 10;
constexpr int SoftLimitPassVariable = 7369;

// The drivers: the suffixes taken off the job's name (in this order), the suffix of the file
// written, whether it is a correction, and the job's writer.
struct SurfaceDriver {
    QStringList suffixes;
    QString tail;
    bool apply;
    bool (*write)(ZelJob &, const QString &);
};

const SurfaceDriver Drivers[] = {
    {{ZMapTail, ZPathTail, HeightsTail},
     ZMapTail,
     false,
     [](ZelJob &job, const QString &file) { return job.generateZmap(file); }},
    {{ZMapTail, ZPathTail, HeightsTail},
     ZPathTail,
     false,
     [](ZelJob &job, const QString &file) { return job.generateZpath(file); }},
    {{HeightsTail, ZMapTail},
     HeightsTail,
     true,
     [](ZelJob &job, const QString &file) { return job.applyZmap(file) != 0; }},
    {{HeightsTail, ZMapTail, ZPathTail},
     HeightsTail,
     true,
     [](ZelJob &job, const QString &file) { return job.applyZpath(file) != 0; }},
};

} // namespace

bool ZelCNC::runSurfaceDriver(int driver)
{
    const SurfaceDriver &d = Drivers[driver];
    const bool apply = d.apply;
    if (!isLoadAllowed() || m_workStatus != 0 || !KJob)
        return false;
    setGVariable(SoftLimitPassVariable, 0);
    m_startPosition = position();
    KJob->setStartPosition(m_startPosition);
    QString name = filenameOperate();
    for (const QString &suffix : d.suffixes)
        if (name.endsWith(suffix))
            name.remove(suffix);
    KJob->loadFileNow(name);
    const QString target = name + d.tail;
    const bool written = d.write(*KJob, target);
    if (!written) {
        // The base job is what the job holds now: it is the job, and nothing else is loaded.
        if (!apply || !m_heightMap.points.isEmpty())
            kmessage(tr("No file %1 written: nothing loaded.").arg(target), 1);
        else
            qDebug() << "ZelCNC: no height points probed; the job stays" << name;
    }
    const QString loaded = written ? target : name;
    setFilenameOperate(loaded);
    if (written)
        KJob->loadFile(loaded, false);
    if (ZelViewsBase *v = zelGuiNeighbours().views)
        v->changeProgramL(KJob, false);
    saveXmlVConfigDelayed(SaveDelayMs);
    if (m_softLimitsChecker)
        m_softLimitsChecker->test(1);
    return written;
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
    if (!runSurfaceDriver(PathCorrection)) {
        kmessage(tr("The Z path correction wrote no job: nothing is started."), 1);
        return;
    }
    resetProgramState(false);
    QTimer::singleShot(CorrectedStartMs, this, &ZelCNC::playerPlay);
}
