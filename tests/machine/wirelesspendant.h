#pragma once

#include <motion/zel_xhc_t.h>

// The wireless pendant's record with the given step multiplier for the time of a test.
struct WirelessPendantRecord {
    explicit WirelessPendantRecord(int multiplier) : previous(::xhc.step_mul.load())
    {
        record.step_mul.store(multiplier);
    }
    ~WirelessPendantRecord() { record.step_mul.store(previous); }
    WirelessPendantRecord(const WirelessPendantRecord &) = delete;
    WirelessPendantRecord &operator=(const WirelessPendantRecord &) = delete;
    zel_xhc_t &record = ::xhc;
    int previous = 1;
};
