// The operator's play on a loaded job, for one core:
//   core_play [lines]
// The generated surfacing program (1,000,000 lines by default) is loaded by the core object's
// loadJobFile on a mill profile and parsed to its end, the soft-limit checker's load pass
// ended, the work area on (wide limits on X, Y and Z) and the board in its wait state (set on
// DevDrive, no link). Prints the time from ZelCNC::playerPlay to the first command node on
// ToCompiler (wall and process CPU), the time playerPlay itself takes (the checks of
// goProgram over the whole job and the start of the interpreter's run timer), the interpreter
// thread's start, and the time of checkProgramSoftLimits and checkProgramPoint called alone
// in the same state before the play (median of 7 calls). The checker's test(1) of the play
// runs on while the interpreter starts, as it does in the program.
#include "corejobrun.h"

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <motion/csoftlimitschecker.h>
#include <motion/ctfifo.h>
#include <motion/devdrive.h>
#include <motion/zelinterpreter.h>
#include <nc/zeljob.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int BoardWaits = 3;

// Runs the event loop until `done` or `limitMs` pass; false on the limit.
bool runUntil(const std::function<bool()> &done, qint64 limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    return true;
}

double medianMs(const std::function<void()> &call)
{
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        call();
        ms.push_back(clock.nsecsElapsed() * 1e-6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The core object; its threads that call back into it end before it goes.
class PlayCNC : public ZelCNC
{
public:
    ~PlayCNC() override
    {
        if (CSoftLimitsChecker *checker = softLimitsChecker()) {
            checker->Stop();
            checker->wait();
        }
        stopWriter();
    }
};

// The play, on the loaded job, the board waiting: prints the figures; 1 when no command node
// came.
int playOnce(PlayCNC &cnc, ZelJob &job)
{
    CSoftLimitsChecker *checker = cnc.softLimitsChecker();
    cnc.devDrive()->setBoardState(BoardWaits);
    ToCompiler.clear();

    ZelXPoint offset;
    const double limitsMs = medianMs([&] { cnc.checkProgramSoftLimits(nullptr); });
    const double pointMs = medianMs([&] { cnc.checkProgramPoint(offset, false); });
    const bool limitsPass = cnc.checkProgramSoftLimits(nullptr);
    const int pointAnswer = cnc.checkProgramPoint(offset, false);

    const double cpu0 = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    cnc.playerPlay();
    const double playMs = clock.nsecsElapsed() * 1e-6;
    double startedMs = -1;
    bool node = false;
    const bool reached = runUntil(
        [&] {
            if (startedMs < 0 && cnc.interpreter()->isRunning())
                startedMs = clock.nsecsElapsed() * 1e-6;
            while (cmd2core_t *r = ToCompiler.takeFirst()) {
                node = node || r->num == C_node;
                delete r;
                if (node)
                    break;
            }
            return node;
        },
        60000);
    const double firstNodeMs = clock.nsecsElapsed() * 1e-6;
    const double cpu = processCpuMs() - cpu0;
    const bool checkerRunning = checker && checker->isRunning();
    if (!reached) {
        std::printf("no command node within 60 s (work status %d)\n", cnc.workStatus());
    } else {
        std::printf("core playerPlay: lines %d; first command node %.1f ms, cpu "
                    "%.1f ms; playerPlay returned after %.2f ms, interpreter running at "
                    "%.1f ms; checker still running: %s\n",
                    job.jobLines.size(), firstNodeMs, cpu, playMs, startedMs,
                    checkerRunning ? "yes" : "no");
        std::printf("alone: checkProgramSoftLimits %.3f ms (%s), checkProgramPoint %.3f ms "
                    "(%d)\n",
                    limitsMs, limitsPass ? "passes" : "refuses", pointMs, pointAnswer);
    }
    cnc.stopProgram(5);
    runUntil([&] { return cnc.interpreter()->isFinished(); }, 10000);
    ToCompiler.clear();
    if (reached) {
        // The interpreter's start parses the job again from its beginning (reParseFile),
        // freeing the records parsed before on its own thread: that part alone, on the
        // whole job parsed again.
        runUntil([&] { return job.jReady() && (!checker || !checker->isRunning()); }, 120000);
        {
            QMutexLocker locker(&job.jobLock);
            while (job.parseProgress < 1.0)
                job.readFileBlock(job.blockSize);
        }
        const int records = job.jobRecords->size();
        clock.restart();
        job.reParseFile();
        const double reparseMs = clock.nsecsElapsed() * 1e-6;
        std::printf("reParseFile of the %d parsed records: %.1f ms\n", records, reparseMs);
        runUntil([&] { return job.jReady(); }, 60000);
    }
    return reached ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    const QString path = prepareSurfacingJob(dir, lines);
    if (path.isEmpty())
        return 1;
    ZelCNCBase *base = zelcnc;
    ZelJob job(nullptr, false);
    KJob = &job;
    int failed = 0;
    {
        PlayCNC cnc;
        cnc.xml_cfg.profile_type = 0; // a mill
        cnc.configuredAxesMask = 0x7;
        cnc.setNotConfigured(false);
        for (int axis = 0; axis < 3; ++axis) {
            cnc.axisPulsesPerUnit[size_t(axis)] = 1000.0;
            cnc.setSoftLimit(0, static_cast<unsigned char>(axis), -1e6);
            cnc.setSoftLimit(1, static_cast<unsigned char>(axis), 1e6);
        }
        cnc.soft_limit_control = 0x7; // the work area of X, Y and Z
        cnc.loadJobFile(path, false, false, false);
        CSoftLimitsChecker *checker = cnc.softLimitsChecker();
        const bool loaded = runUntil([&] { return job.jReady(); }, 60000);
        if (loaded) {
            QMutexLocker locker(&job.jobLock);
            while (job.parseProgress < 1.0)
                job.readFileBlock(job.blockSize);
        }
        // The checker's pass of the load ends before the play.
        if (!loaded ||
            !runUntil([&] { return !checker || (checker->checkDone && !checker->isRunning()); },
                      120000)) {
            std::printf("the job did not load\n");
            failed = 1;
        }
        if (failed == 0)
            failed = playOnce(cnc, job);
    }
    job.jExit();
    zelcnc = base;
    KJob = nullptr;
    return failed;
}
