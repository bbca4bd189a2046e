#pragma once

#include "jobprograms.h"

#include <core/zelcncbase.h>

#include <QString>
#include <QTemporaryDir>
#include <ctime>
#include <sys/resource.h>

// Shared by the core object's job benchmarks (core_job_load, core_play).

// CPU time of the whole process (every thread), ms.
inline double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Its user share, ms: the rest is mostly the kernel clearing the new pages, which varies with
// the machine's load.
inline double processUserMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec * 1e3 + u.ru_utime.tv_usec / 1e3;
}

// The home folder pointed at `dir`, so that the core object's files go there, the benchmark
// core object installed until a core object of the program takes over, and the surfacing
// program of `lines` lines written in `dir`: its path, empty when it cannot be written.
inline QString prepareSurfacingJob(const QTemporaryDir &dir, int lines)
{
    qputenv("HOME", dir.path().toLocal8Bit());
    zelcnc = benchCore();
    const QString path = dir.filePath(QStringLiteral("program.nc"));
    return writeSurfacingProgram(path, lines) ? path : QString();
}
