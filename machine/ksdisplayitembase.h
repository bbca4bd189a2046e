#pragma once

// KSDisplayItemBase: a display poller as the core object sees it: a value display bound to one
// variable of one device (board or Modbus slave). The screen widgets implement it; the core
// object keeps the pollers of the open screens in `displayPollers` without owning them. GUI
// thread.
class KSDisplayItemBase
{
public:
    virtual ~KSDisplayItemBase() = default;

    // The device and the variable the display shows.
    virtual int device() const = 0;
    virtual int variable() const = 0;
    // 1: a 16-bit variable; any other: a 32-bit one (the variable and the next).
    virtual int readWidth() const = 0;
    // The value shown last.
    virtual int value() const = 0;
    // Takes a new value: stores it, counts the update and shows it.
    virtual void setValue(int value, bool force) = 0;
    // Asks for one refresh of the variable `ms` milliseconds from now.
    virtual void updateOnce(int ms) = 0;
    // Automatic refresh: the period (ms, 0 for none) and the time left until the next; the
    // main loop takes 128 ms off every tick and lets four pollers check in turn.
    int autoUpdatePeriod = 0;
    int autoUpdateRemaining = 0;
    virtual void checkAutoUpdate() {}
};
