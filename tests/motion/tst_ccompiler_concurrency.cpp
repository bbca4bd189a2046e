// The compiler thread between a producer of programs on ToCompiler and a remover that sends and
// removes blocks the way the streaming side does, under the lock order PrivodLock, then the
// block list's mutex. Every program has to be compiled within the watchdog time and started
// exactly once. ZEL_COMPILER_STRESS_SCALE=n runs n times as many programs. And the link
// configuration changed by the GUI thread while a block compiles.
#include "compilerthreadrig.h"

#include <motion/cmdnodetech_t.h>
#include <motion/work_mode_t.h>
#include <support/zeltestregistry.h>

#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace
{

// Long programs pass the start rule early and fill the list past its pause mark while the
// remover lags; short ones start at their end record. Every tenth node is an M code with a
// lead time, so pre-off blocks go into the tail while the remover reads it.
struct ProgramShape {
    int lines;
    int steps;
};

ProgramShape shapeOf(int program)
{
    return program % 2 ? ProgramShape{3, 100} : ProgramShape{60, 12000};
}

int recordsOf(const ProgramShape &shape)
{
    return 2 + shape.lines + shape.lines / 10;
}

void produce(const ProgramShape &shape)
{
    ToCompiler.append(cmd2core_t::create(RecordCompiler, C_program_start, 4), true);
    for (int i = 0; i < shape.lines; ++i) {
        ToCompiler.append(
            cmd2core_t::newMotionNode(lineNode(double(i) * shape.steps / 1024.0, shape.steps)),
            true);
        if (i % 10 == 9) {
            cmdNodeTech_t tech{};
            tech.header.nodeCode = NodeTech;
            tech.techCode = 2008;
            ToCompiler.append(cmd2core_t::newRawNode(&tech, sizeof tech), true);
        }
    }
    ToCompiler.append(cmd2core_t::create(RecordCompiler, C_program_end, 4), true);
}

bool sameMode(const work_mode_t &a, const work_mode_t &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The core object as the compiler thread reaches it: it notes the link configuration in force
// when a block's compilation begins (the configured axes are asked first) and when it ends
// (the axes configuration is asked for the check on the model). The block numbered `hold`
// waits at its beginning until `gate` is released.
class ConfigWatchingCore : public FakeCoreBase
{
public:
    int configuredAxes() const override
    {
        m_atStart = WorkMode;
        if (++m_begun == hold) {
            held = true;
            gate.acquire();
        }
        return FakeCoreBase::configuredAxes();
    }
    int getAxesConfig() const override
    {
        const work_mode_t atEnd = WorkMode;
        if (!sameMode(m_atStart, atEnd))
            ++mixed;
        if (m_begun == hold)
            heldSawOne = sameMode(m_atStart, atEnd) ? 1 : 0;
        ++compiled;
        return FakeCoreBase::getAxesConfig();
    }

    int hold = 0;
    mutable QSemaphore gate;
    mutable std::atomic<bool> held{false};
    // Blocks whose beginning and end saw different configurations, blocks compiled.
    mutable std::atomic<int> mixed{0};
    mutable std::atomic<int> compiled{0};
    mutable std::atomic<int> heldSawOne{-1};

private:
    // Compiler thread only.
    mutable work_mode_t m_atStart{};
    mutable int m_begun = 0;
};

} // namespace

class TstCCompilerConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void programsUnderLoad();
    void linkConfigurationChangedWhileABlockCompiles();
};

void TstCCompilerConcurrency::programsUnderLoad()
{
    const int scale = qMax(1, qEnvironmentVariableIntValue("ZEL_COMPILER_STRESS_SCALE"));
    const int programs = 100 * scale;
    CompilerThreadRig rig;
    rig.core.cuttingOff = {2008};
    rig.core.cuttingOffTimes[2008] = 0.02;
    QVERIFY(rig.start());

    QSemaphore go;
    std::atomic<bool> producing{true};
    std::unique_ptr<QThread> producer(QThread::create([&] {
        for (int p = 0; p < programs; ++p) {
            go.acquire();
            if (!producing)
                return;
            produce(shapeOf(p));
        }
    }));
    std::atomic<bool> removing{true};
    std::atomic<int> blocksRead{0};
    std::unique_ptr<QThread> remover(QThread::create([&] {
        while (removing) {
            int last = 0;
            {
                // What the sending does: under PrivodLock, read the blocks and hand them on.
                QMutexLocker lock(&PrivodLock);
                const QList<int> numbers = ProgramList.numbers();
                for (int number : numbers) {
                    unsigned char *buffer = nullptr;
                    int numNC = 0;
                    int srcLine = 0;
                    if (ProgramList.GetSendCadrBuffer(number, &buffer) && buffer && buffer[1] > 0)
                        ++blocksRead;
                    ProgramList.FindMasterCadrInProgram(number, &numNC, &srcLine);
                    sendn = number;
                    last = number;
                }
            }
            // The board has executed all but the last block.
            if (last > 0)
                ProgramList.RemoveTo(unsigned(last));
            QThread::yieldCurrentThread();
        }
    }));
    producer->start();
    remover->start();

    int handled = 0;
    bool allEnded = true;
    for (int p = 0; p < programs && allEnded; ++p) {
        handled += recordsOf(shapeOf(p));
        go.release();
        allEnded = QTest::qWaitFor([&] { return rig.compiler.handledRecords() == handled; },
                                   CompilerThreadRig::WatchdogMs);
        if (allEnded && rig.device.goProgramCalls() != p + 1) {
            qWarning() << "program" << p << "started" << rig.device.goProgramCalls() << "times";
            allEnded = false;
        }
    }
    producing = false;
    go.release(programs);
    removing = false;
    QVERIFY(producer->wait(CompilerThreadRig::WatchdogMs));
    QVERIFY(remover->wait(CompilerThreadRig::WatchdogMs));
    QVERIFY2(allEnded, "a program did not end in time or was not started once");
    QCOMPARE(rig.device.goProgramCalls(), programs);
    QVERIFY(blocksRead > 0);
    QVERIFY(!ProgramList.compiling);
    QCOMPARE(criticalCompilerStop(), 0);
}

// Command 516 replaces the link configuration on the GUI thread while the compiler thread
// compiles a job. The compiler holds the third block at its beginning; the GUI thread changes
// the step period and the steps per unit meanwhile. Every block is compiled with one whole
// configuration: the change waits for the block, which ends as it began.
void TstCCompilerConcurrency::linkConfigurationChangedWhileABlockCompiles()
{
    ListRig list;
    ConfigWatchingCore core;
    core.setMetricModes();
    core.hold = 3;
    ScopedCoreObject scope(&core);
    CPrivod device;
    CCompiler compiler(&device);
    compiler.start();
    QVERIFY(QTest::qWaitFor([&] { return compiler.isReady(); }, CompilerThreadRig::WatchdogMs));

    const work_mode_t before = WorkMode;
    work_mode_t after = before;
    after.stepPeriod = before.stepPeriod / 2;
    for (double &k : after.stepsPerUnit)
        k = 2048.0;
    const int lines = 20;
    int pushed = 0;
    ToCompiler.append(cmd2core_t::create(RecordCompiler, C_program_start, 4), true);
    ++pushed;
    for (int i = 0; i < lines; ++i, ++pushed)
        ToCompiler.append(cmd2core_t::newMotionNode(lineNode(i * 0.5, 512)), true);
    ToCompiler.append(cmd2core_t::create(RecordCompiler, C_program_end, 4), true);
    ++pushed;
    QVERIFY(QTest::qWaitFor([&] { return core.held.load(); }, CompilerThreadRig::WatchdogMs));

    // The held block goes on once the change is in, or once it is plain that the change has
    // to wait: the compiler holds the configuration's lock while the block compiles.
    std::atomic<bool> changed{false};
    std::thread releaser([&] {
        while (!changed.load()) {
            if (!WorkModeLock.tryLock())
                break;
            WorkModeLock.unlock();
            QThread::yieldCurrentThread();
        }
        core.gate.release();
    });
    setWorkMode(after);
    changed = true;
    releaser.join();

    QVERIFY(QTest::qWaitFor([&] { return compiler.handledRecords() == pushed; },
                            CompilerThreadRig::WatchdogMs));
    QCOMPARE(core.compiled.load(), lines);
    QCOMPARE(core.heldSawOne.load(), 1);
    QCOMPARE(core.mixed.load(), 0);
    QVERIFY(sameMode(WorkMode, after));
    ToCompiler.append(cmd2core_t::create(C_stop), true);
    QVERIFY(compiler.wait(CompilerThreadRig::WatchdogMs));
}

ZEL_TEST(TstCCompilerConcurrency)
#include "tst_ccompiler_concurrency.moc"
