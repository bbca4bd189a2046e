#pragma once

#include <machine/xhc_data_t.h>

#include <QList>
#include <QMutex>
#include <QStringList>

// ZelXHCBase: the USB wireless pendant's thread as the core object drives it. The peripherals
// implement it; ZelCNC::handlerControlStart makes it through ZelHelperFactories, and the core
// object owns it and stops it through ZelCNC::stopPendantThread. GUI thread; what the pendant
// thread reads lives in the record `xhc` (motion/zel_xhc_t.h).
class ZelXHCBase
{
public:
    virtual ~ZelXHCBase() = default;

    // Starts the pendant thread at the caller's priority.
    virtual void start() = 0;
    // Sets the thread's stop flag and returns once the thread has ended: it ends within about
    // 150 ms from every state, since its waits are cut into short steps that check the flag. A
    // thread that loses its pendant queues a key release (an event with key 0) before it goes,
    // so that a held jog key does not keep jogging.
    virtual void stop() = 0;
};

// The wireless pendant's events, oldest first. The pendant thread appends under XHCMutex; the
// GUI thread takes the first under the same mutex (ZelCNC::checkXHC) and deletes it.
extern QList<xhc_data_t *> xhc_data;
extern QMutex XHCMutex;
// The pendant's file view: at most three display lines of the file browser around its current
// entry (marked ">" ... "<"). The browser replaces the list whole under XHCMutex on the GUI
// thread; the pendant thread copies it under the same mutex.
extern QStringList xhc_files;
