// Fuzz target: board records (0x800B) through the core object's intake, as its drain hands
// them on: the input is a run of records, each a length byte m and m bytes of record data
// (m = 0: the rest of the input), the record's length being m + 4. Data byte 0 claims the
// packet's length, which may disagree with the record; each record lies in a buffer of exactly
// its size, so that a read past it is a sanitizer report. A record whose packet does not fit
// (a frame is at least address, letter and five trailing bytes) must leave the packet count as
// it was.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>

#include <memory>
#include <vector>

// The record's type and code in front of its data.
static constexpr int BoardRecordHeader = 4;

ZEL_FUZZ_TARGET(boardrecord)(const uint8_t *data, size_t size)
{
    // A few dozen records reach every branch of the intake.
    constexpr size_t MaxInputBytes = 4096;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    size_t pos = 0;
    while (pos < size) {
        std::vector<unsigned char> record = zelFuzzNextChunk(data, size, pos);
        const size_t m = record.size();
        const quint32 before = cnc->boardPacketCount();
        const int length = int(m) + BoardRecordHeader;
        cnc->unknownData(record.empty() ? nullptr : record.data(), length);
        const int n = m > 0 ? record[0] : 0;
        if (cnc->boardPacketCount() != before && (n < 7 || n + 5 > length))
            zelFuzzFail("a packet that does not fit its record was taken");
    }
    return 0;
}
