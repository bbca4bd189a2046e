// Compiled into every executable of the thread sanitizer build (-DZEL_SANITIZE=thread) alone.
//
// The system's Qt library is built without the sanitizer, so the sanitizer sees neither the
// locking of a QMutex nor the hand-over of a QWaitCondition, a QSemaphore or the end of a
// QThread: everything our threads order with them would be reported as a race. The functions
// below stand in for Qt's own in our executables (the linker takes a definition of the
// executable before the library's), call Qt's through dlsym(RTLD_NEXT) and tell the sanitizer
// what the call did:
// - QMutex (and QRecursiveMutex) as a mutex of its own, so that it also checks the lock order
//   and unlocks by the wrong thread;
// - QWaitCondition::wait as the unlock and relock of its mutex;
// - QSemaphore::release before an acquire that takes it;
// - the end of a QThread's run before a wait(), isFinished() or isRunning() that sees it;
// - a call handed to another thread with QMetaObject::invokeMethod before it runs there.
// Calls Qt makes inside its own library are not seen; they do not touch our data.
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <QVariant>
#include <QWaitCondition>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

namespace
{

// Qt's own definition of the symbol `name`.
template <typename Function> Function qtFunction(const char *name)
{
    void *address = dlsym(RTLD_NEXT, name);
    if (!address) {
        std::fprintf(stderr, "tsanqtsync: %s not found in the Qt library\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(address);
}

#define ZEL_QT_FUNCTION(type, name)                                                            \
    static const auto real = qtFunction<type>(name)

// The sanitizer's key of a thread's end, released by the thread itself as its run ends.
void *threadEnd(const QThread *thread)
{
    return const_cast<QThread *>(thread);
}

// A recursive mutex is told as one that its holder may lock again.
unsigned mutexFlags(const QMutex *mutex)
{
    return mutex->isRecursive() ? __tsan_mutex_write_reentrant : 0;
}

void mutexUnlocked(QMutex *mutex)
{
    __tsan_mutex_pre_unlock(mutex, 0);
    __tsan_mutex_post_unlock(mutex, 0);
}

void mutexLocked(QMutex *mutex)
{
    __tsan_mutex_pre_lock(mutex, mutexFlags(mutex));
    __tsan_mutex_post_lock(mutex, mutexFlags(mutex), 0);
}

// The functor of an invokeMethod call, wrapped: made and released on the calling thread, acquired
// where it runs and where it goes, and released again where it ran.
class AnnotatedSlot : public QtPrivate::QSlotObjectBase
{
public:
    explicit AnnotatedSlot(QtPrivate::QSlotObjectBase *inner)
        : QSlotObjectBase(&AnnotatedSlot::impl), m_inner(inner)
    {
        __tsan_release(this);
    }

private:
    static void impl(int which, QSlotObjectBase *self, QObject *receiver, void **args, bool *ret)
    {
        auto *slot = static_cast<AnnotatedSlot *>(self);
        __tsan_acquire(slot);
        switch (which) {
        case Destroy:
            slot->m_inner->destroyIfLastRef();
            delete slot;
            break;
        case Call:
            slot->m_inner->call(receiver, args);
            break;
        case Compare:
            *ret = slot->m_inner->compare(args);
            break;
        default:
            break;
        }
        // What ran here comes before the release of the last reference, on whichever thread.
        if (which != Destroy)
            __tsan_release(slot);
    }

    QtPrivate::QSlotObjectBase *m_inner;
};

} // namespace

bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot,
                                   Qt::ConnectionType type, void *ret)
{
    ZEL_QT_FUNCTION(bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *),
                    "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2"
                    "Qt14ConnectionTypeEPv");
    return real(object, new AnnotatedSlot(slot), type, ret);
}

QMutex::~QMutex()
{
    ZEL_QT_FUNCTION(void (*)(QMutex *), "_ZN6QMutexD2Ev");
    __tsan_mutex_destroy(this, 0);
    real(this);
}

// Defined by its symbol: a C++ definition would destroy the QMutex it derives from a second
// time, after Qt's destructor has.
extern "C" void _ZN15QRecursiveMutexD1Ev(QRecursiveMutex *mutex)
{
    ZEL_QT_FUNCTION(void (*)(QRecursiveMutex *), "_ZN15QRecursiveMutexD1Ev");
    __tsan_mutex_destroy(mutex, 0);
    real(mutex);
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    ZEL_QT_FUNCTION(void (*)(QMutex *), "_ZN6QMutex4lockEv");
    const unsigned flags = mutexFlags(this);
    __tsan_mutex_pre_lock(this, flags);
    real(this);
    __tsan_mutex_post_lock(this, flags, 0);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    ZEL_QT_FUNCTION(bool (*)(QMutex *, int), "_ZN6QMutex7tryLockEi");
    const unsigned flags = mutexFlags(this) | __tsan_mutex_try_lock;
    __tsan_mutex_pre_lock(this, flags);
    const bool locked = real(this, timeout);
    __tsan_mutex_post_lock(this, locked ? flags : flags | __tsan_mutex_try_lock_failed, 0);
    return locked;
}

void QMutex::unlock() noexcept
{
    ZEL_QT_FUNCTION(void (*)(QMutex *), "_ZN6QMutex6unlockEv");
    __tsan_mutex_pre_unlock(this, 0);
    real(this);
    __tsan_mutex_post_unlock(this, 0);
}

bool QWaitCondition::wait(QMutex *lockedMutex, QDeadlineTimer deadline)
{
    ZEL_QT_FUNCTION(bool (*)(QWaitCondition *, QMutex *, QDeadlineTimer),
                    "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    mutexUnlocked(lockedMutex);
    const bool woken = real(this, lockedMutex, deadline);
    mutexLocked(lockedMutex);
    return woken;
}

bool QWaitCondition::wait(QMutex *lockedMutex, unsigned long time)
{
    ZEL_QT_FUNCTION(bool (*)(QWaitCondition *, QMutex *, unsigned long),
                    "_ZN14QWaitCondition4waitEP6QMutexm");
    mutexUnlocked(lockedMutex);
    const bool woken = real(this, lockedMutex, time);
    mutexLocked(lockedMutex);
    return woken;
}

void QSemaphore::acquire(int n)
{
    ZEL_QT_FUNCTION(void (*)(QSemaphore *, int), "_ZN10QSemaphore7acquireEi");
    real(this, n);
    __tsan_acquire(this);
}

bool QSemaphore::tryAcquire(int n)
{
    ZEL_QT_FUNCTION(bool (*)(QSemaphore *, int), "_ZN10QSemaphore10tryAcquireEi");
    const bool acquired = real(this, n);
    if (acquired)
        __tsan_acquire(this);
    return acquired;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    ZEL_QT_FUNCTION(bool (*)(QSemaphore *, int, int), "_ZN10QSemaphore10tryAcquireEii");
    const bool acquired = real(this, n, timeout);
    if (acquired)
        __tsan_acquire(this);
    return acquired;
}

void QSemaphore::release(int n)
{
    ZEL_QT_FUNCTION(void (*)(QSemaphore *, int), "_ZN10QSemaphore7releaseEi");
    __tsan_release(this);
    real(this, n);
}

void QThread::start(Priority priority)
{
    ZEL_QT_FUNCTION(void (*)(QThread *, Priority), "_ZN7QThread5startENS_8PriorityE");
    // `finished` is emitted on the thread after its run, before Qt marks it finished and wakes
    // the waiters.
    static const char *const Connected = "_zel_tsan_end";
    if (!property(Connected).toBool()) {
        setProperty(Connected, true);
        QObject::connect(this, &QThread::finished, [this] { __tsan_release(threadEnd(this)); });
    }
    // Qt tells a thread finished (and not running) as soon as its run has returned, before it
    // emits `finished`; a start() then waits for the rest of that finish before it runs the
    // thread again. The wait is made here, and the end acquired, so that the new run follows
    // the last one even when the caller saw the end before `finished`.
    static const auto finished =
        qtFunction<bool (*)(const QThread *)>("_ZNK7QThread10isFinishedEv");
    static const auto waitFor =
        qtFunction<bool (*)(QThread *, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    if (QThread::currentThread() != this && finished(this) &&
        waitFor(this, QDeadlineTimer(QDeadlineTimer::Forever)))
        __tsan_acquire(threadEnd(this));
    real(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    ZEL_QT_FUNCTION(bool (*)(QThread *, QDeadlineTimer), "_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(this, deadline);
    if (ended)
        __tsan_acquire(threadEnd(this));
    return ended;
}

bool QThread::wait(unsigned long time)
{
    ZEL_QT_FUNCTION(bool (*)(QThread *, unsigned long), "_ZN7QThread4waitEm");
    const bool ended = real(this, time);
    if (ended)
        __tsan_acquire(threadEnd(this));
    return ended;
}

bool QThread::isFinished() const
{
    ZEL_QT_FUNCTION(bool (*)(const QThread *), "_ZNK7QThread10isFinishedEv");
    const bool finished = real(this);
    if (finished)
        __tsan_acquire(threadEnd(this));
    return finished;
}

bool QThread::isRunning() const
{
    ZEL_QT_FUNCTION(bool (*)(const QThread *), "_ZNK7QThread9isRunningEv");
    const bool running = real(this);
    if (!running)
        __tsan_acquire(threadEnd(this));
    return running;
}
