#pragma once

// ZelXHCBase: the USB wireless pendant's thread as the core object drives it. The peripherals
// implement it; ZelCNC::handlerControlStart makes it through ZelHelperFactories, and the core
// object owns it. GUI thread.
class ZelXHCBase
{
public:
    virtual ~ZelXHCBase() = default;

    // Starts the pendant thread at the caller's priority.
    virtual void start() = 0;
    // Sets the thread's stop flag and gives it 150 ms to end; a thread still running then is
    // terminated and waited for at most 50 ms more.
    virtual void stop() = 0;
};
