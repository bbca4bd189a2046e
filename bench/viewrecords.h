#pragma once

#include "jobprograms.h"

#include <core/zelcncbase.h>
#include <nc/zeljob.h>

#include <QMutexLocker>
#include <QTemporaryDir>
#include <memory>
#include <sys/resource.h>

// The process's peak resident size so far (kilobytes).
inline long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The records of the surfacing program of `lines` lines, parsed to the end by a job of its own
// (lines and arcs: G1 rows with a G2 or G3 half turn at each row's end).
struct ViewRecords {
    explicit ViewRecords(int lines)
    {
        zelcnc = benchCore();
        const QString path = dir.filePath(QStringLiteral("surfacing.nc"));
        writeSurfacingProgram(path, lines);
        job = std::make_unique<ZelJob>(nullptr, true);
        job->loadFileNow(path);
        QMutexLocker locker(&job->jobLock);
        while (job->parseProgress < 1.0)
            job->readFileBlock(job->blockSize);
    }
    QVector<QCmdRec *> &records() { return *job->jobRecords; }

    QTemporaryDir dir;
    std::unique_ptr<ZelJob> job;
};
