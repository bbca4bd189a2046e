#pragma once

#include <nc/zeljob.h>

#include <QByteArray>
#include <QFile>
#include <QMutexLocker>
#include <QString>

// Files of the job tests: written and read whole; false or empty when that fails.
inline bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The name the job itself holds.
inline QString jobName(ZelJob &job)
{
    QMutexLocker lock(&job.jobLock);
    return job.fileName;
}
