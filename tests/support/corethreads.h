#pragma once

#include <machine/zelcnc.h>
#include <motion/csoftlimitschecker.h>
#include <nc/zeljob.h>

#include <QMutexLocker>

// For a test's own kind of core object: the threads that call the core object's virtual
// functions (the soft-limit checker's pass, the configuration writer, the main job's thread
// while it parses) end before the test's part of the object goes, so that none of them meets
// it half destroyed. Called first in the destructor of the most derived class, or of the rig
// that owns the object; the core object's own destructor then finds them stopped.
inline void stopCoreThreads(ZelCNC &cnc)
{
    if (CSoftLimitsChecker *checker = cnc.softLimitsChecker()) {
        checker->Stop();
        checker->wait();
    }
    cnc.stopWriter();
    // The main job's thread as the core object's destructor ends it.
    if (ZelJob *job = KJob) {
        job->exitRequested = true;
        {
            QMutexLocker lock(&job->waitLock);
            job->wakeUp.wakeAll();
        }
        job->thread.quit();
        job->thread.wait();
    }
}
