// The surfacing program through the motion path, for /usr/bin/time -v:
//   motion_load [lines] [step|bolt|helix|arcs|helical-arcs|plasma] [paced|unpaced]
// Loads the generated program (1,000,000 lines by default; "bolt", "helix", "arcs",
// "helical-arcs" and "plasma" in place of the surfacing step give the bolt-circle, helix, arc
// chain, arc chain with helical steps and plasma nest programs) on the mill profile
// with all accelerations set, parses it, then runs the interpreter and the compiler on their
// threads. A drain thread plays a board that never holds the stream back: it reads each block's
// bytes as soon as it is appended and removes it. Prints the load time, the time from the start
// of the load to the last block compiled, nodes and blocks per second, the planned motion time
// compiled per wall-clock second, and, once the run is over, the planned motion time against
// the least time the program's feed moves could take without acceleration.
#include "motionbench.h"

#include <motion/ccompiler.h>
#include <motion/cprivod.h>
#include <motion/cprogramlist.h>
#include <motion/ctfifo.h>
#include <motion/s_cadrheader_t.h>
#include <motion/s_cavintx_t.h>
#include <motion/s_cavinty_t.h>
#include <motion/s_clinex_t.h>
#include <motion/work_mode_t.h>
#include <motion/zelinterpreter.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

// Steps of a line or arc block, from its bytes; 0 for the other kinds.
static qint64 blockSteps(const unsigned char *bytes)
{
    quint16 steps = 0;
    switch (bytes[2]) {
    case CadrLine:
    case CadrRasterLine:
        std::memcpy(&steps, bytes + offsetof(S_clinex_t, nstep), sizeof steps);
        break;
    case CadrArc:
        std::memcpy(&steps, bytes + offsetof(S_cavintx_t, nstep), sizeof steps);
        break;
    case CadrWideArc:
        std::memcpy(&steps, bytes + offsetof(S_cavinty_t, nstep), sizeof steps);
        break;
    default:
        break;
    }
    return steps;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QString kind = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("0.5");
    const bool holes = kind == QLatin1String("bolt") || kind == QLatin1String("helix");
    const bool helicalArcs = kind == QLatin1String("helical-arcs");
    const bool plasma = kind == QLatin1String("plasma");
    const bool arcs = kind == QLatin1String("arcs") || helicalArcs || plasma;
    const double step = holes || arcs ? 0.0 : kind.toDouble();
    const bool pacing = !(argc > 3 && std::strcmp(argv[3], "unpaced") == 0);
    MotionBench bench;
    CPrivod device;
    CCompiler compiler(&device);
    compiler.start();
    while (!compiler.isReady())
        QThread::yieldCurrentThread();

    std::atomic<bool> draining{true};
    std::atomic<qint64> steps{0};
    std::atomic<qint64> drained{0};
    std::unique_ptr<QThread> drain(QThread::create([&] {
        int seen = 0;
        for (;;) {
            // Once the compiler is done, one more pass takes what it appended last.
            const bool lastPass = !draining;
            const QList<int> numbers = ProgramList.numbers();
            if (numbers.isEmpty() || numbers.last() == seen) {
                if (lastPass)
                    return;
                // A short nap leaves the cores to the interpreter and the compiler.
                QThread::usleep(50);
                continue;
            }
            for (int number : numbers) {
                unsigned char *bytes = nullptr;
                if (number > seen && ProgramList.GetSendCadrBuffer(number, &bytes) && bytes) {
                    steps += blockSteps(bytes);
                    ++drained;
                }
            }
            seen = numbers.last();
            // The last block stays: the list always keeps the block the board is executing.
            ProgramList.RemoveTo(unsigned(seen));
            if (lastPass)
                return;
        }
    }));
    drain->start();

    QElapsedTimer clock;
    clock.start();
    const bool loaded = holes    ? bench.loadHoles(kind, lines)
                        : plasma ? bench.loadPlasma(lines)
                        : arcs   ? bench.loadArcChain(lines, helicalArcs)
                                 : bench.loadSurfacing(lines, step);
    if (!loaded) {
        std::fprintf(stderr, "cannot write the program\n");
        return 1;
    }
    const qint64 loadMs = clock.elapsed();
    ZelInterpreter interpreter;
    interpreter.pacing = pacing;
    interpreter.start();
    // The run control the interpreter hands to this thread is served while it runs; its end
    // record then closes the program on the compiler.
    while (!interpreter.wait(5))
        QCoreApplication::processEvents();
    while (!compiler.programEnded())
        QThread::usleep(100);
    const qint64 totalMs = clock.elapsed();
    draining = false;
    drain->wait();

    const double seconds = totalMs / 1000.0;
    const double compileSeconds = (totalMs - loadMs) / 1000.0;
    const qint64 blocks = ProgramList.nextNumber() - 1;
    const double planned = steps.load() * WorkMode.stepPeriod;
    if (holes || arcs)
        std::printf("%s, %s\n", qPrintable(kind), pacing ? "paced" : "unpaced");
    else
        std::printf("step %.3f, %s\n", step, pacing ? "paced" : "unpaced");
    std::printf("lines %d records %d nodes %d blocks %lld (read by the drain %lld)\n", lines,
                bench.records(), compiler.nodeCount(), static_cast<long long>(blocks),
                static_cast<long long>(drained.load()));
    std::printf("load+parse %lld ms, load to last block compiled %lld ms\n",
                static_cast<long long>(loadMs), static_cast<long long>(totalMs));
    std::printf("interpreter and compiler: %.0f nodes/s, %.0f blocks/s\n",
                compiler.nodeCount() / compileSeconds, blocks / compileSeconds);
    std::printf("planned motion %.1f s (lines and arcs): %.1f s per wall-clock second of "
                "interpreting and compiling, %.1f s per second from the start of the load\n",
                planned, planned / compileSeconds, planned / seconds);
    const double bound = bench.moveTimeBound();
    std::printf(
        "feed moves at their speed limits without acceleration %.1f s, planned / that %.4f\n",
        bound, bound > 0.0 ? planned / bound : 0.0);
    const double least = bench.moveTimeBound(true);
    std::printf("feed moves at their speed limits, arcs within sqrt(a R), without acceleration "
                "%.1f s, planned / that %.4f\n",
                least, least > 0.0 ? planned / least : 0.0);
    return interpreter.iResult.load() == 0 ? 0 : 2;
}
