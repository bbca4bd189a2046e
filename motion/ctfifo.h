#pragma once

#include <QList>
#include <QMutex>
#include <QWaitCondition>
#include <atomic>

struct cmd2core_t;

// A thread-safe queue of cmd2core_t records, oldest first. A record appended belongs to the
// queue until it is taken; whoever takes it deletes it. `clear` and the destructor delete what
// is left.
//
// One consumer at a time may wait for records. A producer that wakes takes the wait mutex to do
// so, and the waiting consumer looks at the record count under that mutex before it sleeps, so
// an append between the consumer's empty test and its sleep is never missed; the wait's timeout
// still bounds the delay when a producer does not wake. The list mutex and the wait mutex are
// never held together.
class CTFifo
{
public:
    CTFifo();
    ~CTFifo();
    CTFifo(const CTFifo &) = delete;
    CTFifo &operator=(const CTFifo &) = delete;

    // Deletes every queued record; returns how many.
    int clear();
    // Appends `record` (taking it over) and, with `wake`, wakes the waiting consumer. Appends to
    // ToCompiler wake, appends to FromCore do not (its consumer polls). A null record is
    // ignored with a warning.
    void append(cmd2core_t *record, bool wake);
    bool isEmpty() const;
    int count() const;
    // Removes and returns the oldest record (the caller deletes it); null when empty.
    cmd2core_t *takeFirst();
    // Sleeps until a producer wakes the queue or `timeoutMs` pass; returns at once when records
    // are queued. True when records are queued on return.
    bool wait(unsigned long timeoutMs);

private:
    QMutex waitMutex;
    QWaitCondition waitCondition;
    QList<cmd2core_t *> list;
    mutable QMutex listMutex;
    // list.size(), written under listMutex and read by wait() under waitMutex alone.
    std::atomic<int> m_queued{0};
};

// The two queues of the motion core, built during static initialisation and cleared at exit.
// ToCompiler: from the interpreter thread and the coordinator (GUI thread) to the compiler
// thread. FromCore: from the coordinator, the streaming device and the block list to the core
// object's drain on the GUI thread.
extern CTFifo ToCompiler;
extern CTFifo FromCore;
