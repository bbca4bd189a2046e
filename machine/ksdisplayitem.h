#pragma once

#include <machine/ksdisplayitembase.h>

class KDisplayBase;
class ZelCNC;

// KSDisplayItem: keeps one display fed with one variable of a controller device, read over the
// link on a period. The core object owns it and lists it in `displayPollers`; its tick lowers
// the countdown (`autoUpdateRemaining`) of every periodic poller and lets four check in turn.
// GUI thread.
class KSDisplayItem : public KSDisplayItemBase
{
public:
    // `autoUpdatePeriod` and `autoUpdateRemaining` both start at `period` (ms, 0: none).
    KSDisplayItem(KDisplayBase *display, int device, int address, int period, ZelCNC *core);

    int device() const override { return m_device; }
    int variable() const override { return m_address; }
    int readWidth() const override { return width; }
    int value() const override { return lastValue; }
    // Counts the delivery, keeps the value and shows it.
    void setValue(int value, bool forced) override;
    // One read `ms` from now; a poller without a period returns to none after it.
    void updateOnce(int ms) override;
    // At the end of the countdown: asks the core object for the variable when the device is a
    // controller device (up to 9999) and the display is on screen. A display never delivered
    // is asked again every 1000 ms.
    void checkAutoUpdate() override;

    // Nothing delivered yet.
    static constexpr int NoValue = -999999999;
    KDisplayBase *display;
    // 1: a 16-bit variable; any other: a 32-bit one.
    int width = 1;
    int lastValue = NoValue;
    int received = 0;
    // The next read is a single one, after which the period returns to 0.
    bool once = false;

private:
    int m_device;
    int m_address;
    ZelCNC *m_core;
};
