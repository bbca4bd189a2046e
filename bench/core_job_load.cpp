// The core object's job load against the job's own, for /usr/bin/time -v and one core:
//   core_job_load [lines] [job|core|core-unchecked|flip]
// "job" loads the generated surfacing program with ZelJob::loadFileNow, "core" with the core
// object's loadJobFile on a mill profile (the load prologue, the published names, the views
// and the soft-limit check); each then parses the program to its end, as the interpreter
// would, and prints the time from the call to the last record parsed (wall and the CPU time of
// the whole process). The core object's load reads a large job on the job's thread and is
// ready after the first block: the time to that is printed too. The job is the main job, as
// the program's screens hold it. "core-unchecked" is "core" with the soft-limit checker's pass
// over the records off ("cnc-check-soft-limits-4long" 0). "flip" loads the job as "core" does,
// then times the core object's generateFlip with a sheet angle of 15 degrees up to the rotated
// copy's job ready, and its steps one by one: the transform of the records (parsing the job to
// its end), the write of the copy and the copy's load to the job ready; the soft-limit pass is
// off as in "core-unchecked".
#include "corejobrun.h"

#include <core/kfliptransformation.h>
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <motion/csoftlimitschecker.h>
#include <nc/zeljob.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstring>

namespace
{

void parseToTheEnd(ZelJob &job)
{
    // A load parses only the first block of a large job: the rest as the interpreter reads.
    QMutexLocker locker(&job.jobLock);
    while (job.parseProgress < 1.0)
        job.readFileBlock(job.blockSize);
}

void waitReady(ZelJob &job)
{
    // The job's thread reads a large job: wait for it without taking its core.
    while (!job.jReady()) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
}

// generateFlip of the loaded job to the copy's job ready, then its steps one by one.
void timeFlip(ZelCNC &cnc, ZelJob &job, const QString &path)
{
    QElapsedTimer clock;
    // The source loaded afresh (ready after its first block), as an operator's load leaves it.
    cnc.loadJobFile(path, false, false, false);
    waitReady(job);
    cnc.setVariable(8195, 15);
    const double cpu0 = processCpuMs();
    const double user0 = processUserMs();
    clock.start();
    cnc.generateFlip();
    waitReady(job);
    const qint64 flipMs = clock.elapsed();
    const double flipCpu = processCpuMs() - cpu0;
    const double flipUser = processUserMs() - user0;

    // The steps on the source again, as generateFlip takes them.
    cnc.setVariable(8195, 0);
    cnc.loadJobFile(path, false, false, false);
    waitReady(job);
    KFlipTransformation transform;
    transform.setAngleSheet(15);
    QVector<QCmdRec *> list;
    clock.restart();
    job.scaleXY(&list, &transform, true);
    const qint64 transformMs = clock.elapsed();
    clock.restart();
    const QString copy = path + QStringLiteral("__rotated__.nc");
    cnc.generateGCodes_FromPrg(&list, copy, false, nullptr, true, &job);
    const qint64 writeMs = clock.elapsed();
    const int records = list.size();
    qDeleteAll(list);
    clock.restart();
    cnc.loadJobFile(copy, true, false, false);
    waitReady(job);
    const qint64 reloadMs = clock.elapsed();
    std::printf("core generateFlip: records %d, to the copy's job ready %lld ms, cpu %.0f ms "
                "(user %.0f ms); steps: transform %lld ms, write %lld ms, reload to ready %lld "
                "ms\n",
                records, static_cast<long long>(flipMs), flipCpu, flipUser,
                static_cast<long long>(transformMs), static_cast<long long>(writeMs),
                static_cast<long long>(reloadMs));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const bool unchecked = argc > 2 && std::strcmp(argv[2], "core-unchecked") == 0;
    const bool flip = argc > 2 && std::strcmp(argv[2], "flip") == 0;
    const bool core = unchecked || flip || (argc > 2 && std::strcmp(argv[2], "core") == 0);
    QTemporaryDir dir;
    const QString path = prepareSurfacingJob(dir, lines);
    if (path.isEmpty())
        return 1;
    ZelCNCBase *base = zelcnc;
    ZelJob job(nullptr, false);
    KJob = &job;
    QElapsedTimer clock;
    if (core) {
        ZelCNC cnc;
        cnc.xml_cfg.profile_type = 0; // a mill
        cnc.configuredAxesMask = 0x7;
        cnc.setNotConfigured(false);
        if (unchecked || flip)
            cnc.addItem(QStringLiteral("cnc-check-soft-limits-4long"), 0.0);
        const double cpu0 = processCpuMs();
        const double user0 = processUserMs();
        clock.start();
        cnc.loadJobFile(path, false, false, false);
        waitReady(job);
        const qint64 readyMs = clock.elapsed();
        const double readyCpu = processCpuMs() - cpu0;
        parseToTheEnd(job);
        const qint64 ms = clock.elapsed();
        const double cpu = processCpuMs() - cpu0;
        const double user = processUserMs() - user0;
        std::printf("core loadJobFile: lines %d records %d load and parse %lld ms, cpu %.0f ms "
                    "(user %.0f ms); ready %lld ms, cpu %.0f ms\n",
                    job.jobLines.size(), job.jobRecords->size(), static_cast<long long>(ms), cpu,
                    user, static_cast<long long>(readyMs), readyCpu);
        if (flip)
            timeFlip(cnc, job, path);
        if (CSoftLimitsChecker *checker = cnc.softLimitsChecker()) {
            checker->Stop();
            checker->wait();
        }
        cnc.stopWriter();
        job.jExit();
        zelcnc = base;
        KJob = nullptr;
        return 0;
    }
    const double cpu0 = processCpuMs();
    const double user0 = processUserMs();
    clock.start();
    job.loadFileNow(path);
    parseToTheEnd(job);
    std::printf("job loadFileNow: lines %d records %d load and parse %lld ms, cpu %.0f ms "
                "(user %.0f ms)\n",
                job.jobLines.size(), job.jobRecords->size(),
                static_cast<long long>(clock.elapsed()), processCpuMs() - cpu0,
                processUserMs() - user0);
    job.jExit();
    KJob = nullptr;
    return 0;
}
