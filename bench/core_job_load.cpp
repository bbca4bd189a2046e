// The core object's job load against the job's own, for /usr/bin/time -v and one core:
//   core_job_load [lines] [job|core|core-unchecked]
// "job" loads the generated surfacing program with ZelJob::loadFileNow, "core" with the core
// object's loadJobFile on a mill profile (the load prologue, the published names, the views
// and the soft-limit check); each then parses the program to its end, as the interpreter
// would, and prints the time from the call to the last record parsed (wall and the CPU time of
// the whole process). The core object's load reads a large job on the job's thread and is
// ready after the first block: the time to that is printed too. The job is the main job, as
// the program's screens hold it. "core-unchecked" is "core" with the soft-limit checker's pass
// over the records off ("cnc-check-soft-limits-4long" 0).
#include "corejobrun.h"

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const bool unchecked = argc > 2 && std::strcmp(argv[2], "core-unchecked") == 0;
    const bool core = unchecked || (argc > 2 && std::strcmp(argv[2], "core") == 0);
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
        if (unchecked)
            cnc.addItem(QStringLiteral("cnc-check-soft-limits-4long"), 0.0);
        const double cpu0 = processCpuMs();
        const double user0 = processUserMs();
        clock.start();
        cnc.loadJobFile(path, false, false, false);
        // The job's thread reads a large job: wait for it without taking its core.
        while (!job.jReady()) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
        const qint64 readyMs = clock.elapsed();
        const double readyCpu = processCpuMs() - cpu0;
        parseToTheEnd(job);
        const qint64 ms = clock.elapsed();
        const double cpu = processCpuMs() - cpu0;
        const double user = processUserMs() - user0;
        if (CSoftLimitsChecker *checker = cnc.softLimitsChecker()) {
            checker->Stop();
            checker->wait();
        }
        cnc.stopWriter();
        std::printf("core loadJobFile: lines %d records %d load and parse %lld ms, cpu %.0f ms "
                    "(user %.0f ms); ready %lld ms, cpu %.0f ms\n",
                    job.jobLines.size(), job.jobRecords->size(), static_cast<long long>(ms), cpu,
                    user, static_cast<long long>(readyMs), readyCpu);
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
