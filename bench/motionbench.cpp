#include "motionbench.h"
#include "jobprograms.h"

#include <core/zelcncbase.h>
#include <motion/work_mode_t.h>

#include <QMutexLocker>

MotionBench::MotionBench()
{
    zelcnc = benchMotionCore();
    WorkMode.stepPeriod = StepPeriod;
    for (double &k : WorkMode.stepsPerUnit)
        k = 1000.0;
    m_previousDrive = devdrive;
    devdrive = &drive;
    m_previousJob = KJob;
    KJob = &job;
}

MotionBench::~MotionBench()
{
    KJob = m_previousJob;
    devdrive = m_previousDrive;
}

bool MotionBench::loadSurfacing(int lines, double step)
{
    const QString path = m_dir.filePath(QStringLiteral("surfacing.nc"));
    if (!writeSurfacingProgram(path, lines, step))
        return false;
    loadFile(path);
    return true;
}

bool MotionBench::loadHoles(const QString &kind, int lines)
{
    const QString path = m_dir.filePath(kind + QStringLiteral(".nc"));
    const bool written = kind == QLatin1String("bolt") ? writeBoltCircleProgram(path, lines)
                                                      : writeHelixProgram(path, lines);
    if (!written)
        return false;
    loadFile(path);
    return true;
}

void MotionBench::loadFile(const QString &path)
{
    job.loadFileNow(path);
    QMutexLocker locker(&job.jobLock);
    while (job.parseProgress < 1.0)
        job.readFileBlock(job.blockSize);
}
