// Loads one generated program into a job and parses it to the end, for /usr/bin/time -v:
//   job_load surfacing|macro [lines]
#include "jobprograms.h"

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/zeljob.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool macro = argc > 1 && std::strcmp(argv[1], "macro") == 0;
    const int lines = argc > 2 ? std::atoi(argv[2]) : (macro ? 200000 : 1000000);
    zelcnc = benchCore();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.nc"));
    qint64 executed = 0;
    if (!(macro ? writeMacroProgram(path, lines, &executed) : writeSurfacingProgram(path, lines)))
        return 1;
    ZelJob job(nullptr, true);
    QElapsedTimer clock;
    clock.start();
    job.loadFileNow(path);
    {
        // The load parses only the first block of a job without records so far: parse it all.
        QMutexLocker locker(&job.jobLock);
        while (job.parseProgress < 1.0)
            job.readFileBlock(job.blockSize);
    }
    std::printf(
        "lines %d read to %d records %d sizeof(QCmdRec) %zu parse error %d load+parse %lld ms\n",
        job.jobLines.size(), job.readIndex, job.jobRecords->size(), sizeof(QCmdRec),
        job.parseError(), static_cast<long long>(clock.elapsed()));
    return 0;
}
