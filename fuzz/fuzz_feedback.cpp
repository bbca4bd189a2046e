// Fuzz target: the board's status and acknowledge packets through the position feedback, the
// way the core object hands them on. The input's first byte sets the machine up (bit 0 a lathe
// in diameter mode, bit 1 a board above firmware 17, bit 2 the configuration push running,
// bits 3-5 the run state, bits 6-7 the run kind); then follows a run of packets, each a length
// byte n and n bytes (n = 0: the rest of the input) counted as the core object counts them,
// with the frame's five trailing bytes. Each packet lies in a buffer of exactly its size, so
// that a read past it is a sanitizer report. A packet the decoder refuses must leave every
// G-variable as it was.
#include "fuzzsupport.h"

#include <motion/boardpacket.h>
#include <motion/devdrive.h>
#include <support/fakecorebase.h>

#include <cstring>
#include <vector>

ZEL_FUZZ_TARGET(feedback)(const uint8_t *data, size_t size)
{
    // A few dozen packets reach every branch of the decoder.
    constexpr size_t MaxInputBytes = 4096;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    FakeCoreBase core;
    core.setMetricModes();
    for (int axis = 0; axis < 9; ++axis)
        core.variables[5530 + axis] = 1000;
    const unsigned setUp = data[0];
    core.machine = (setUp & 1) ? 1 : 0;
    core.xDiameter = (setUp & 1) != 0;
    core.firmware = (setUp & 2) ? 18 : 17;
    core.configPush = (setUp & 4) != 0;
    core.runState = (setUp >> 3) & 7;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    drive.runKind = (setUp >> 6) & 3;

    size_t pos = 1;
    while (pos < size) {
        std::vector<unsigned char> packet = zelFuzzNextChunk(data, size, pos);
        const size_t n = packet.size();
        const unsigned char *p = packet.empty() ? nullptr : packet.data();
        const int count = int(n);
        const QVector<double> before = core.variables;
        board_status_t status;
        board_ack_t ack;
        bool accepted;
        if (n > 1 && packet[1] == 'C') {
            accepted = BoardPacket::readAcknowledge(p, count, ack);
            drive.cmdData(p, count);
        } else {
            accepted = BoardPacket::readStatus(p, count, status);
            drive.positionData(p, count);
        }
        if (!accepted && core.variables != before)
            zelFuzzFail("a refused packet changed the G-variables");
        if (core.configPush)
            for (int axis = 0; axis < 16; ++axis)
                if (drive.machineSteps[axis] != 0)
                    zelFuzzFail("steps written during the configuration push");
    }
    return 0;
}
