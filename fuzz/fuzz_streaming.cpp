// Fuzz target: the board's packets through the streaming device, as the link reader hands them
// on. The input's first byte sets the device up: bits 0-5 the number of blocks in the block
// list (0 to 63, each a 40-byte line block of 100 steps), bit 6 the program started
// (GoProgram), bit 7 the run state 3 in which sequence errors are ignored. Then follows a run of
// packets, each a length byte n and n bytes (n = 0: the rest of the input, at most the largest
// frame) counted as the link reader counts them, with the frame's five trailing bytes. Each packet
// lies in a buffer of exactly its size, so that a read past it is a sanitizer report. The device
// must stay in one of its states, and every packet reaches the core object as one record.
#include "fuzzsupport.h"

#include <motion/cmd2core_t.h>
#include <motion/cprivod.h>
#include <motion/cprivodrec.h>
#include <motion/cprogramlist.h>
#include <motion/ctfifo.h>
#include <motion/linkframe.h>
#include <support/fakecorebase.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

// A block of fixed bytes: count 40, a line's type, the number written on append.
class FuzzBlock : public CPrivodRec
{
public:
    FuzzBlock()
    {
        std::memset(m_bytes, 0x11, sizeof m_bytes);
        m_bytes[0] = 0;
        m_bytes[1] = 40;
        m_bytes[2] = 18;
        DriveCmd = 18;
        nstep = 100;
    }
    unsigned char *GetBuffer() override { return m_bytes; }

private:
    unsigned char m_bytes[64];
};

void clearQueues()
{
    ProgramList.clearAll(false);
    ProgramList.compiling = false;
    ProgramList.holdBack = 0;
    FromCore.clear();
    ToCompiler.clear();
    sendn = 0;
}

} // namespace

ZEL_FUZZ_TARGET(streaming)(const uint8_t *data, size_t size)
{
    // Enough packets to walk the device through its states and the resends.
    constexpr size_t MaxInputBytes = 4096;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    FakeCoreBase core;
    core.runState = (data[0] & 0x80) ? 3 : 2;
    ScopedCoreObject scope(&core);
    clearQueues();
    {
        CPrivod device;
        FromCore.clear();
        for (int i = 0; i < (data[0] & 0x3f); ++i)
            ProgramList.append(new FuzzBlock);
        if (data[0] & 0x40)
            device.GoProgram();

        size_t pos = 1;
        while (pos < size) {
            std::vector<unsigned char> packet =
                zelFuzzNextChunk(data, size, pos, size_t(LinkMaxFrame));
            if (packet.empty())
                continue;
            FromCore.clear();
            device.Dispatcher(packet.data(), unsigned(packet.size()));
            if (device.privodState < CPrivod::StateIdle ||
                device.privodState > CPrivod::StateAllSent)
                zelFuzzFail("the device left its states", QString::number(device.privodState));
            int boardRecords = 0;
            while (cmd2core_t *r = FromCore.takeFirst()) {
                if (r->num == C_board_packet)
                    ++boardRecords;
                delete r;
            }
            if (boardRecords != 1)
                zelFuzzFail("a packet did not reach the core object as one record",
                            QString::number(boardRecords));
        }
    }
    clearQueues();
    return 0;
}
