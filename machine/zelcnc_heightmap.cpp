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

namespace
{

const QString ZMapTail = QStringLiteral("__zmap__.nc");
const QString ZPathTail = QStringLiteral("__zpath__.nc");
const QString HeightsTail = QStringLiteral("__heights__.nc");
constexpr int SaveDelayMs = 1000;
constexpr int SoftLimitPassVariable = 7369;

} // namespace

bool ZelCNC::runSurfaceDriver(const QStringList &suffixes, const QString &tail, bool apply,
                              const std::function<bool(ZelJob &, const QString &)> &write)
{
    if (!isLoadAllowed() || m_workStatus != 0 || !KJob)
        return false;
    setGVariable(SoftLimitPassVariable, 0);
    m_startPosition = machinePosition();
    KJob->setStartPosition(m_startPosition);
    QString name = filenameOperate();
    for (const QString &suffix : suffixes)
        if (name.endsWith(suffix))
            name.remove(suffix);
    KJob->loadFileNow(name);
    const QString target = name + tail;
    const bool written = write(*KJob, target);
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
    runSurfaceDriver({ZMapTail, ZPathTail, HeightsTail}, ZMapTail, false,
                     [](ZelJob &job, const QString &file) { return job.generateZmap(file); });
}

void ZelCNC::generateZPath()
{
    runSurfaceDriver({ZMapTail, ZPathTail, HeightsTail}, ZPathTail, false,
                     [](ZelJob &job, const QString &file) { return job.generateZpath(file); });
}

void ZelCNC::applyZMap()
{
    runSurfaceDriver({HeightsTail, ZMapTail}, HeightsTail, true,
                     [](ZelJob &job, const QString &file) { return job.applyZmap(file) != 0; });
}

void ZelCNC::applyZPath()
{
    qDebug() << "void ZelCNC::applyZPath()";
    runSurfaceDriver({HeightsTail, ZMapTail, ZPathTail}, HeightsTail, true,
                     [](ZelJob &job, const QString &file) { return job.applyZpath(file) != 0; });
}
