// The compiler thread on a filled ToCompiler: the nodes of a surfacing program, made once by the
// interpreter, queued again for every iteration; the iteration ends when the compiler has
// handled the program's end record.
//
// BM_CompilerFilledQueue: items_per_second is blocks compiled (checked on the model and
// appended) per wall-clock second; cpu_ns_per_block the process CPU time per block, nearly all
// of it the compiler thread's (the benchmark thread sleeps while it waits). The planned motion
// time of the blocks per wall-clock second is `motion_s_per_s`.
#include "motionbench.h"

#include <motion/ccompiler.h>
#include <motion/cmd2core_t.h>
#include <motion/cprivod.h>
#include <motion/cprogramlist.h>
#include <motion/ctfifo.h>
#include <motion/zelinterpreter.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace
{

// The records of one program as the interpreter queued them: their meaningful bytes only, so
// that a copy holds no program state of its own (the job keeps the states alive).
struct QueuedProgram {
    std::vector<QByteArray> records;
    double plannedSeconds = 0.0;
};

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// The nodes of the surfacing program of `lines` lines with points `step` apart, made once.
QueuedProgram &surfacingNodes(MotionBench &bench, int lines, double step)
{
    static std::map<std::pair<int, double>, QueuedProgram> programs;
    QueuedProgram &program = programs[{lines, step}];
    if (!program.records.empty())
        return program;
    bench.loadSurfacing(lines, step);
    ToCompiler.clear();
    // The interpreter waits while the queue is long: the records are taken off as they come.
    std::atomic<bool> interpreting{true};
    std::unique_ptr<QThread> collector(QThread::create([&] {
        for (;;) {
            cmd2core_t *record = ToCompiler.takeFirst();
            if (!record) {
                if (!interpreting)
                    return;
                ToCompiler.wait(5);
                continue;
            }
            const int bytes = qBound(8, 4 + record->length, int(sizeof(cmd2core_t)) - 8);
            program.records.emplace_back(reinterpret_cast<const char *>(record), bytes);
            if (record->num == C_node &&
                (record->nodeHeader.nodeCode == NodeLine || record->nodeHeader.nodeCode == NodeArc))
                program.plannedSeconds += record->nodeHeader.moveTime;
            delete record;
        }
    }));
    collector->start();
    ZelInterpreter interpreter;
    interpreter.start();
    while (!interpreter.wait(5))
        QCoreApplication::processEvents();
    interpreting = false;
    collector->wait();
    return program;
}

void BM_CompilerFilledQueue(benchmark::State &state)
{
    int argc = 1;
    char name[] = "bench_compiler";
    char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    static MotionBench bench;
    // The second argument is the distance of the points in hundredths of a millimetre.
    const QueuedProgram &program =
        surfacingNodes(bench, int(state.range(0)), state.range(1) / 100.0);
    CPrivod device;
    CCompiler compiler(&device);
    compiler.start();
    while (!compiler.isReady())
        QThread::yieldCurrentThread();

    qint64 blocks = 0;
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        std::vector<cmd2core_t *> records;
        records.reserve(program.records.size());
        for (const QByteArray &bytes : program.records) {
            cmd2core_t *record = new cmd2core_t;
            std::memcpy(reinterpret_cast<char *>(record), bytes.constData(), size_t(bytes.size()));
            records.push_back(record);
        }
        FromCore.clear();
        const int target = compiler.handledRecords() + int(records.size());
        const double cpuStart = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        for (cmd2core_t *record : records)
            ToCompiler.append(record, true);
        while (compiler.handledRecords() != target)
            QThread::usleep(200);
        const double seconds = clock.nsecsElapsed() * 1e-9;
        cpu += processCpuSeconds() - cpuStart;
        wall += seconds;
        state.SetIterationTime(seconds);
        blocks += ProgramList.nextNumber() - 1;
    }
    state.SetItemsProcessed(blocks);
    state.counters["blocks"] = double(ProgramList.nextNumber() - 1);
    state.counters["cpu_ns_per_block"] = blocks ? cpu * 1e9 / double(blocks) : 0.0;
    state.counters["motion_s_per_s"] =
        wall > 0.0 ? program.plannedSeconds * double(state.iterations()) / wall : 0.0;
    ProgramList.clearAll(true);
    FromCore.clear();
}

} // namespace

BENCHMARK(BM_CompilerFilledQueue)
    ->Args({20000, 50})
    ->Args({20000, 5})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
