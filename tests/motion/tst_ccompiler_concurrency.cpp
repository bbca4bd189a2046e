// The compiler thread between a producer of programs on ToCompiler and a remover that sends and
// removes blocks the way the streaming side does, under the lock order PrivodLock, then the
// block list's mutex. Every program has to be compiled within the watchdog time and started
// exactly once. ZEL_COMPILER_STRESS_SCALE=n runs n times as many programs.
#include "compilerthreadrig.h"

#include <motion/cmdnodetech_t.h>
#include <support/zeltestregistry.h>

#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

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

} // namespace

class TstCCompilerConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void programsUnderLoad();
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

ZEL_TEST(TstCCompilerConcurrency)
#include "tst_ccompiler_concurrency.moc"
