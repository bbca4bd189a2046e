// Fuzz target: the board's 'M' messages through the core object's message handler, as the
// packet routing hands them on: the input is a run of messages, each a length byte m and m
// bytes from the sub-type letter on (m = 0: the rest of the input). Each message lies in a
// buffer of exactly its size, so that a read past it is a sanitizer report. A few values of
// the G10 list and axis scales are set first, so the G10 and position messages reach their
// stores. No G-variable may then hold a value that is not finite, and the traffic log keeps
// 64 lines at most.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>

#include <cmath>
#include <memory>
#include <vector>

// A few dozen messages reach every sub-type.
static constexpr size_t MaxInputBytes = 4096;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->clearG10L80Data();
    for (int i = 0; i < 8; ++i) {
        cnc->axisPulsesPerUnit[size_t(i)] = 100.0 * (i + 1);
        cnc->appendG10L80Data(i * 1.5);
    }
    size_t pos = 0;
    while (pos < size) {
        std::vector<unsigned char> message = zelFuzzNextChunk(data, size, pos);
        if (message.empty())
            continue;
        cnc->messageData(message.data(), int(message.size()));
    }
    for (int n = 0; n < 16000; ++n) {
        if (!std::isfinite(cnc->getFVariable(n)))
            zelFuzzFail("a G-variable holds a value that is not finite", QString::number(n));
    }
    if (cnc->trafficLog.size() > 64)
        zelFuzzFail("the traffic log holds more than 64 lines");
    return 0;
}
