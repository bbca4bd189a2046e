/*
 * Forwards the view's calls straight to the job, through one shared instance that holds no state
 * and that callers must not delete.
 */
#include <views/ncviewjobaccess.h>

#include <nc/zeljob.h>

bool NCViewJobAccess::tryLock(ZelJob *job, int timeoutMs)
{
    return job->tryLockForReading(timeoutMs);
}

void NCViewJobAccess::unlock(ZelJob *job)
{
    job->jobLock.unlock();
}

void NCViewJobAccess::reParseFile(ZelJob *job)
{
    job->reParseFile();
}

NCViewJobAccess *NCViewJobAccess::standard()
{
    static NCViewJobAccess access;
    return &access;
}
