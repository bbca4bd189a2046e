#pragma once

#include <machine/xhc_data_t.h>

#include <QList>
#include <QMutex>
#include <QStringList>
#include <atomic>

// ZelXHCBase: the USB wireless pendant's thread as the core object drives it. The peripherals
// implement it; ZelCNC::handlerControlStart makes it through ZelHelperFactories, and the core
// object owns it and stops it through ZelCNC::stopPendantThread. GUI thread, but for the two
// readings below, which the pendant thread writes.
class ZelXHCBase
{
public:
    virtual ~ZelXHCBase() = default;

    // Starts the pendant thread at the caller's priority.
    virtual void start() = 0;
    // Sets the thread's stop flag and gives it 150 ms to end; a thread still running then is
    // terminated and waited for at most 50 ms more. A thread that loses its pendant queues a
    // key release (an event with key 0) before it goes.
    virtual void stop() = 0;

    // The pendant's axis selector switch as the pendant thread last read it (the codes of
    // xhc_data_t::axis), and the travel of one wheel count (units) that its step switch
    // selects.
    std::atomic<int> axisSelector{0};
    std::atomic<double> wheelStep{0.0};
};

// The wireless pendant's events, oldest first. The pendant thread appends under XHCMutex; the
// GUI thread takes the first under the same mutex (ZelCNC::checkXHC) and deletes it.
extern QList<xhc_data_t *> xhc_data;
extern QMutex XHCMutex;
// The pendant's file view: at most three display lines of the file browser around its current
// entry (marked ">" ... "<"). The browser replaces the list whole under XHCMutex on the GUI
// thread; the pendant thread copies it under the same mutex.
extern QStringList xhc_files;
