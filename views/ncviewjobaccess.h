#pragma once

class ZelJob;

// NCViewJobAccess: how a 2D view reaches a job that another thread may be parsing: the job's
// mutex, only ever tried and for a bounded time, and the restart of a parse that makes no
// progress. The view never waits on a busy job: a failed try is retried on its next timer tick.
// The default forwards to the job; a test installs its own to hold the mutex or record the
// calls. GUI thread.
class NCViewJobAccess
{
public:
    virtual ~NCViewJobAccess() = default;

    // Tries the job's mutex for at most `timeoutMs` milliseconds; true when it is now held.
    virtual bool tryLock(ZelJob *job, int timeoutMs);
    // Releases the mutex a successful tryLock took.
    virtual void unlock(ZelJob *job);
    // Starts the job's parse again from its first line (ZelJob::reParseFile).
    virtual void reParseFile(ZelJob *job);

    // The access every view starts with.
    static NCViewJobAccess *standard();
};
