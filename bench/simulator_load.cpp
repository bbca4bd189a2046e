// simulator_load [lines] [step]: the first `lines` lines of the surfacing program (3000 at
// 0.5 mm by default, about 60 s of motion) started through the core object (goProgram) and run
// to their end on the controller simulator over UDP on 127.0.0.1, once at each buffer window W
// (2048 and 32768 bytes). Prints, per window, the time from the start request to the first
// block handed to the link, and the simulator's consumption from that block to the end of the
// run: blocks per second and seconds of motion per second. The planned motion time of the
// program is the interpreter's, measured beforehand on its own (interpreterrun.cpp).
#include "interpreterrun.h"
#include "jobprograms.h"

#include <core/debuglog.h>
#include <machine/zelcnc.h>
#include <motion/ccompiler.h>
#include <motion/cmoving.h>
#include <motion/cprivod.h>
#include <motion/cprivodsimulator.h>
#include <motion/devdrive.h>
#include <motion/work_mode_t.h>
#include <nc/zeljob.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

// Runs the event loop until `done` or `limitMs` pass; false on the limit.
static bool runUntil(const std::function<bool()> &done, qint64 limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

// The mill of the motion benchmarks: 1000 steps per unit, every acceleration 1000 units/s^2,
// the board's step period.
static void setUpMill(ZelCNC &cnc)
{
    for (int axis = 0; axis < 8; ++axis) {
        cnc.axisPulsesPerUnit[axis] = 1000.0;
        cnc.setVariable(5530 + axis, 1000.0);
        cnc.axis_max_speed[axis] = 6000.0;
    }
    for (int entry = 0; entry < 27; ++entry)
        cnc.accelerations[entry] = 1000.0;
    for (int axis = 0; axis < 9; ++axis)
        cnc.accelerationFlags[axis] = true;
    cnc.setVariable(4001, 1);
    cnc.setVariable(4002, 17);
    cnc.setVariable(4003, 90);
    cnc.setVariable(4006, 21);
    cnc.setVariable(5220, 1);
    cnc.setVariable(7030, 1500);
    cnc.setVariable(7040, 6000);
    cnc.addItem(QStringLiteral("cnc-job-started-timeout"), 300.0);
}

struct WindowFigures {
    bool finished = false;
    double firstBlockMs = 0;
    double runSeconds = 0;
    int blocks = 0;
};

static WindowFigures runOnSimulator(const QString &path, quint32 window)
{
    WindowFigures figures;
    ZelJob job(nullptr, false);
    ZelJob *previousJob = KJob;
    KJob = &job;
    {
        ZelCNC cnc;
        setUpMill(cnc);
        cnc.cmd_fifo_size = window;
        CMoving moving(CMoving::ModeProcess);
        Moving = &moving;
        moving.CreateObjects();
        cnc.initTimers();
        job.loadFileNow(path);
        {
            QMutexLocker locker(&job.jobLock);
            while (job.parseProgress < 1.0)
                job.readFileBlock(job.blockSize);
        }
        if (runUntil([&] { return moving.threadsStarted() && cnc.devDrive()->code() == 3; },
                     20000)) {
            QElapsedTimer clock;
            clock.start();
            cnc.goProgram(0);
            if (runUntil([] { return sendn.load() >= 1; }, 20000)) {
                figures.firstBlockMs = clock.nsecsElapsed() * 1e-6;
                clock.restart();
                // The run ends when the board has reported the end of motion.
                bool running = false;
                figures.finished = runUntil(
                    [&] {
                        running = running || cnc.workStatus() == 2;
                        return running && cnc.workStatus() == 0;
                    },
                    600000);
                figures.runSeconds = clock.nsecsElapsed() * 1e-9;
                figures.blocks = moving.compilerThread->compiledCount();
            }
        }
        moving.Stop();
        Moving = nullptr;
    }
    KJob = previousJob;
    return figures;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 3000;
    const double step = argc > 2 ? QByteArray(argv[2]).toDouble() : 0.5;
    qInstallMessageHandler(NormDebugOutput5);

    const InterpreterRunFigures planned = runInterpreterOnSurfacing(lines, step, false);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("surfacing.nc"));
    if (!planned.finished || !writeSurfacingProgram(path, lines, step)) {
        std::fprintf(stderr, "cannot prepare the program\n");
        return 1;
    }
    std::printf("surfacing, %d lines at %.3f mm: %lld records, %lld move nodes, %.1f s of "
                "planned motion\n",
                lines, step, planned.records, planned.moveNodes, planned.motionSeconds);
    const work_mode_t saved = WorkMode;
    int failures = 0;
    for (quint32 window : {2048u, 32768u}) {
        const WindowFigures f = runOnSimulator(path, window);
        WorkMode = saved;
        if (!f.finished) {
            std::printf("W = %u: the run did not end\n", window);
            ++failures;
            continue;
        }
        std::printf("W = %5u: start request to first block %.1f ms; run %.1f s, %d blocks, "
                    "%.0f blocks/s, %.3f s of motion per s\n",
                    window, f.firstBlockMs, f.runSeconds, f.blocks, f.blocks / f.runSeconds,
                    planned.motionSeconds / f.runSeconds);
    }
    return failures;
}
