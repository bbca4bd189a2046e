// The core object's intake of motion-core records (`ZelCNC::checkFifo`): the 50 ms tick's
// worth of the board's ceiling, 750 records, drained in one call. The mix is 70 % position
// packets ('6', three axes, through the real position decoder), 20 % board status packets
// ('H') and 10 % progress records; each kind is measured alone as well.
#include "quietbenchmarks.h"

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>

// The link's frame budget (3 datagrams of 400 bytes per 4 ms) in the smallest packets, per
// 50 ms tick.
static const int RecordsPerTick = 750;

enum Kind { Position, Status, Progress };

static std::vector<unsigned char> positionPacket(int tick, int sequence)
{
    std::vector<unsigned char> p{0x82, '6', 100, 0};
    for (int i = 0; i < 8; ++i)
        p.push_back(0); // read and work numbers
    p.push_back(2);     // state: ready
    p.push_back(quint8(tick));
    p.push_back(0x07); // axes x, y, z
    for (int axis = 0; axis < 3; ++axis) {
        const qint32 steps = 1000 * tick + axis;
        for (int b = 0; b < 4; ++b)
            p.push_back(quint8(quint32(steps) >> (8 * b)));
    }
    p.push_back(quint8(sequence));
    p.insert(p.end(), 4, 0);
    return p;
}

static std::vector<unsigned char> statusPacket(int sequence)
{
    std::vector<unsigned char> p{0x82, 'H'};
    p.insert(p.end(), sizeof(zelcnc_hw_t), 0);
    p.push_back(quint8(sequence));
    p.insert(p.end(), 4, 0);
    return p;
}

static Kind kindOf(int i, bool mixed, Kind alone)
{
    if (!mixed)
        return alone;
    const int k = i % 10;
    return k < 7 ? Position : (k < 9 ? Status : Progress);
}

static void queueTick(int &sequence, bool mixed, Kind alone)
{
    for (int i = 0; i < RecordsPerTick; ++i) {
        ++sequence;
        cmd2core_t *r = nullptr;
        switch (kindOf(i, mixed, alone)) {
        case Position: {
            const std::vector<unsigned char> p = positionPacket(sequence, sequence);
            r = cmd2core_t::newBoardPacket(p.data(), int(p.size()));
            break;
        }
        case Status: {
            const std::vector<unsigned char> p = statusPacket(sequence);
            r = cmd2core_t::newBoardPacket(p.data(), int(p.size()));
            break;
        }
        case Progress:
            r = cmd2core_t::newProgress(sequence, sequence, false);
            break;
        }
        FromCore.append(r, false);
    }
}

static void runIntake(benchmark::State &state, bool mixed, Kind alone)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    zelcnc = cnc.get();
    cnc->setNotConfigured(false);
    int sequence = 0;
    for (auto _ : state) {
        state.PauseTiming();
        queueTick(sequence, mixed, alone);
        state.ResumeTiming();
        cnc->checkFifo();
    }
    state.SetItemsProcessed(state.iterations() * RecordsPerTick);
    zelcnc = nullptr;
}

static void BM_IntakeMix(benchmark::State &state)
{
    runIntake(state, true, Position);
}
static void BM_IntakePosition(benchmark::State &state)
{
    runIntake(state, false, Position);
}
static void BM_IntakeStatus(benchmark::State &state)
{
    runIntake(state, false, Status);
}
static void BM_IntakeProgress(benchmark::State &state)
{
    runIntake(state, false, Progress);
}
BENCHMARK(BM_IntakeMix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakePosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakeStatus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakeProgress)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
