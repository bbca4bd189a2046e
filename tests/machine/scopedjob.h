#pragma once

#include <nc/zeljob.h>

#include <QStringList>

// The main job (KJob) for a test's scope, as the screens hold it; the one before comes back
// at the end.
class ScopedJob
{
public:
    ScopedJob() : m_previous(KJob) { KJob = &job; }
    // The job parsed from `lines`.
    explicit ScopedJob(QStringList lines) : ScopedJob() { job.loadStringList(lines); }
    ~ScopedJob() { KJob = m_previous; }
    ScopedJob(const ScopedJob &) = delete;
    ScopedJob &operator=(const ScopedJob &) = delete;

    ZelJob job{nullptr, false};

private:
    ZelJob *m_previous;
};
