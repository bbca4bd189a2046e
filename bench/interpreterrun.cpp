/*
 * Measures the interpreter alone: the program is parsed first, then the interpreter runs on its
 * own thread while a consumer thread empties ToCompiler and tallies the nodes. The two clock
 * helpers let the consumer's CPU time be taken out of the process total.
 */
#include "interpreterrun.h"

#include "motionbench.h"

#include <core/debuglog.h>
#include <motion/cmd2core_t.h>
#include <motion/cmdnodeheader_t.h>
#include <motion/ctfifo.h>
#include <motion/zelinterpreter.h>

#include <QElapsedTimer>
#include <atomic>
#include <ctime>
#include <sys/resource.h>
#include <thread>

static double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

static double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}

InterpreterRunFigures runInterpreterOnSurfacing(int lines, double step, bool pacing)
{
    InterpreterRunFigures figures;
    // The debug log as the program runs it with debugging off.
    qInstallMessageHandler(NormDebugOutput5);
    MotionBench bench;
    if (!bench.loadSurfacing(lines, step))
        return figures;
    figures.records = bench.records();
    // Nodes left in the queue from before would otherwise be counted in this run.
    ToCompiler.clear();

    std::atomic<bool> done{false};
    double consumerCpu = 0.0;
    std::thread consumer([&] {
        for (;;) {
            cmd2core_t *r = ToCompiler.takeFirst();
            if (!r) {
                // An empty queue ends the loop only once the interpreter is done; until then it
                // just means the planner is behind.
                if (done.load())
                    break;
                std::this_thread::yield();
                continue;
            }
            if (r->num == C_node) {
                ++figures.nodes;
                const int code = r->nodeHeader.nodeCode;
                if (code == NodeLine || code == NodeArc || code == NodeRasterLine) {
                    ++figures.moveNodes;
                    figures.motionSeconds += r->nodeHeader.moveTime;
                }
            }
            // The consumer owns what it takes off the queue, so the header must be read before
            // this.
            delete r;
        }
        // The clock covers the calling thread only, so it has to be read here, before the thread
        // ends.
        consumerCpu = threadCpuSeconds();
    });

    {
        ZelInterpreter interpreter;
        interpreter.pacing = pacing;
        const double cpuBefore = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        interpreter.start();
        interpreter.wait();
        figures.wallSeconds = clock.nsecsElapsed() * 1e-9;
        done = true;
        // The join makes the consumer's plain, non-atomic figures and consumerCpu readable from
        // this thread.
        consumer.join();
        figures.plannerCpuSeconds = processCpuSeconds() - cpuBefore - consumerCpu;
        figures.finished = interpreter.isFinished();
    }
    ToCompiler.clear();
    return figures;
}
