#pragma once

#include <motion/zel_xhc_t.h>

// The wireless pendant's record with the given step multiplier for the time of a test.
struct WirelessPendantRecord {
    explicit WirelessPendantRecord(int multiplier)
    {
        record.multiplier = multiplier;
        previous = ::xhc;
        ::xhc = &record;
    }
    ~WirelessPendantRecord() { ::xhc = previous; }
    WirelessPendantRecord(const WirelessPendantRecord &) = delete;
    WirelessPendantRecord &operator=(const WirelessPendantRecord &) = delete;
    zel_xhc_t record;
    zel_xhc_t *previous = nullptr;
};
