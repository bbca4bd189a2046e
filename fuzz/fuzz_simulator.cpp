// Fuzz target: what the host sends the controller simulator. Byte 0 picks the file mode (its
// value modulo 3); the rest is a run of datagrams, each a length byte n and n bytes (n = 0: the
// rest of the input), taken as from the loopback peer. After each datagram the simulator runs
// a tick on its model; a few more ticks follow the last. Every answer it queues must be a
// frame the host's link reader takes: a short answer or a record of at most 48 bytes (the
// longest status and its sequence byte) framed with its header and CRC. Program files go to
// the target's own folder.
#include "fuzzsupport.h"

#include <core/crc.h>
#include <motion/cprivodsimulator.h>
#include <motion/linkframe.h>
#include <support/fakecorebase.h>

#include <QDir>
#include <QHostAddress>
#include <QString>
#include <cstring>
#include <memory>

static constexpr int TicksAfterTheLast = 16;

static void checkAnswers(CPrivodSimulator &sim)
{
    while (cmd_struct *e = sim.answerQueue.takeFirst(cmd_struct::FrameSize)) {
        std::unique_ptr<cmd_struct> entry(e);
        const unsigned char *f = entry->frame;
        const int size = entry->size;
        if (size == 2) {
            if (f[0] != (LinkHeader | sindrome[f[1]]))
                zelFuzzFail("a short answer with a wrong header");
            continue;
        }
        const int n = size - 4;
        if (n < 2 || n > CPrivodSimulator::StatusLength + 1)
            zelFuzzFail("an answer record of", QString::number(n));
        if (f[0] != (LinkHeader | sindrome[f[1]]) || f[2] != n - 1)
            zelFuzzFail("an answer frame with a wrong header or length");
        if ((f[n + 2] | f[n + 3] << 8) != crc16(f + 2, n))
            zelFuzzFail("an answer frame that fails its CRC");
    }
}

static void checkState(const CPrivodSimulator &sim)
{
    if (sim.mode < CPrivodSimulator::ModeStopEmpty ||
        sim.mode > CPrivodSimulator::ModeStartAccepted)
        zelFuzzFail("mode", QString::number(sim.mode));
    const bool idle = sim.currentBlock == &sim.alarm_cwait;
    if (!idle && (sim.program.isEmpty() || sim.currentBlock != &sim.program.first()))
        zelFuzzFail("a current block outside the program list");
}

ZEL_FUZZ_TARGET(simulator)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static const bool inFolder = QDir::setCurrent(zelFuzzFolder());
    if (!inFolder)
        zelFuzzFail("cannot enter the fuzz folder");
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // Any free port: the target never sends, it only reads what the simulator queues.
    CPrivodSimulator::SimulatorPort = 0;
    CPrivodSimulator sim(data[0] % 3);
    const QHostAddress peer(QHostAddress::LocalHost);

    size_t pos = 1;
    while (pos < size) {
        const std::vector<unsigned char> datagram = zelFuzzNextChunk(data, size, pos);
        sim.ReceiveDatagram(datagram.data(), int(datagram.size()), peer, 0);
        checkAnswers(sim);
        checkState(sim);
        sim.PrivodStep();
        sim.FillCoord();
        checkAnswers(sim);
        checkState(sim);
    }
    for (int i = 0; i < TicksAfterTheLast; ++i) {
        sim.PrivodStep();
        checkAnswers(sim);
        checkState(sim);
    }
    return 0;
}
