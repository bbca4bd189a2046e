// A compiled program streamed by the device over the real link to the controller simulator on
// 127.0.0.1, until the simulator has run it to its end.
#include "compilerig.h"
#include "programlistrig.h"
#include "simulatorrig.h"
#include "streamingrig.h"

#include <motion/ccompiler.h>

#include <motion/clinex.h>
#include <motion/cmdnodetech_t.h>
#include <motion/ctechrec.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <thread>

// What the core object would read from FromCore, taken as it comes.
struct CoreTraffic {
    QList<QByteArray> progress;
    QList<char> packetTypes;
    int others = 0;

    void drain()
    {
        while (cmd2core_t *r = FromCore.takeFirst()) {
            if (r->num == C_progress)
                progress << QByteArray(reinterpret_cast<const char *>(r->data), 12);
            else if (r->num == C_board_packet && r->data[0] > 2)
                packetTypes << char(r->data[2]);
            else
                ++others;
            delete r;
        }
    }
    int packets(char type) const { return packetTypes.count(type); }
};

// The host's side: a link master in mode 0 aimed at the simulator's port of 127.0.0.1, the
// streaming device on it and the coordinator stand-in, started at once on a port the system
// picks; the writer thread is stopped and the coordinator uninstalled however the test ends.
struct HostLink {
    explicit HostLink(quint16 simulatorPort)
    {
        CRUDP_Master::MasterPort = 0;
        Moving = &moving;
        work_mode_t mode = WorkMode;
        work_mode_t::setText(mode.ipAddress, QStringLiteral("127.0.0.1"));
        mode.udpPort = simulatorPort;
        master.SetDevice(&device);
        master.SetConfig(&mode);
        master.start();
    }
    ~HostLink()
    {
        master.stop();
        Moving = nullptr;
    }

    CCommon_Master master{0};
    CPrivod device{&master};
    RecordingMoving moving;
};

class TstCPrivodStreaming : public QObject
{
    Q_OBJECT

private slots:
    void programRunsToItsEnd();
    void compilerThreadFeedsTheStream();
};

void TstCPrivodStreaming::programRunsToItsEnd()
{
    StreamingRig::Scope scope;
    BlockRig blocks;
    WorkMode.endOfProgramCmd = 1;

    ScopedSimulatorPort simulatorPort(0);
    CPrivodSimulator sim(0);
    QVERIFY(sim.isBound());
    HostLink link(sim.localPort());
    CPrivod &device = link.device;
    const RecordingMoving &moving = link.moving;

    // As the interpreter waits for the board's state 3: the first status sets the device's
    // previous numbers to (0, 0), so the (0, 0) acknowledge of the clear command is a repeat.
    CoreTraffic core;
    QTRY_VERIFY((core.drain(), core.packets('6') > 0));
    QCOMPARE(device.prevReadCmd, 0);
    QCOMPARE(device.prevWorkCmd, 0);

    // 80 lines along X and Y of 0.125 units on each at one unit a second: 128 steps each in 129
    // steps of 2^-10 s, 10 + 2 x 11 = 32 bytes, 30 of payload, each, 2400 in all, more than the
    // window of 2048 takes at once.
    const int lines = 80;
    for (int i = 0; i < lines; ++i) {
        cmdNodeComplex_t node = motionNode(NodeLine, 0x03, 0.125);
        node.header.numNC = i + 1;
        node.header.srcLine = 100 + i;
        auto *line = new CLineX(&node);
        const CFC start = point({0.125 * i, 0.125 * i}, {1.0, 1.0});
        const CFC end = point({0.125 * (i + 1), 0.125 * (i + 1)}, {1.0, 1.0});
        line->initPrivodRec(&start, nullptr, &end);
        QCOMPARE(line->nstep, 129);
        QCOMPARE(line->Compile(), 0);
        QCOMPARE(int(line->GetBuffer()[1]), 32);
        ProgramList.append(line);
    }
    // Then M3 (block 81), an on-the-fly block (type 102, block 82) and M30 (block 83), with
    // numNC 81 to 83 and lines 180 to 182.
    const auto technology = [](int numNC, quint16 nodeCode, int code, int type) {
        cmdNodeTech_t node{};
        node.header.numNC = numNC;
        node.header.srcLine = 99 + numNC;
        node.header.nodeCode = nodeCode;
        node.techCode = quint16(code);
        ProgramList.append(new CTechRec(reinterpret_cast<cmdNodeComplex_t *>(&node), type));
    };
    technology(lines + 1, NodeTech, 2003, 116);
    technology(lines + 2, NodeFlyTech, 2071, 102);
    technology(lines + 3, NodeTech, 2030, 116);
    const int blockCount = lines + 3;

    // The compiler has the end record: it starts the stream from its own thread.
    std::thread compiler([&device] { device.GoProgram(); });
    compiler.join();

    // The simulator runs the program to M30, which ends it and clears its list.
    QTRY_VERIFY_WITH_TIMEOUT((core.drain(), device.lastSent == blockCount &&
                                                sim.mode == CPrivodSimulator::ModeStopped &&
                                                sim.program.isEmpty()),
                             60000);
    core.drain();
    // Every block reached the board and was confirmed; nothing was aborted or stopped.
    QCOMPARE(device.resendQueue.count(), 0);
    QCOMPARE(device.privodState, int(CPrivod::StateAllSent));
    QVERIFY(ToCompiler.isEmpty());
    QCOMPARE(moving.events, QStringList({"ControllerStarted"}));
    QVERIFY(core.packets('C') >= blockCount);
    // The simulator runs 1024 steps a tick from the start on: after tick t it executes block
    // 1024 t / 129 + 1, so its status reports blocks 8 (numNC 8, line 107), 16, ..., 40 after
    // 5 ticks (5120 / 129 = 39.7) and 80 after 10 (10240 / 129 = 79.4). The eleventh ends
    // line 80 and runs into M3, which ends its tick: block 82 is next. The twelfth consumes
    // the on-the-fly block: block 83 is next. The thirteenth runs M30, which ends the
    // program: no block, read number 0.
    QVERIFY(core.progress.contains(progress(8, 107, false)));
    QVERIFY(core.progress.contains(progress(40, 139, false)));
    QVERIFY(core.progress.contains(progress(80, 179, false)));
    QVERIFY(core.progress.contains(progress(82, 181, false)));
    QVERIFY(core.progress.contains(progress(83, 182, false)));
    QCOMPARE(core.progress.last(), progress(-1, -1, true));
    // The machine went all the way: 80 x 128 steps on both axes.
    unsigned position[CPrivodCore::Axes];
    sim.model->GetAllCoord(position);
    for (int axis = 0; axis < 2; ++axis)
        QVERIFY2(qAbs(qint32(position[axis]) - 80 * 128) <= 1,
                 qPrintable(QString::number(position[axis])));
}

void TstCPrivodStreaming::compilerThreadFeedsTheStream()
{
    StreamingRig::Scope scope;
    BlockRig blocks;
    FakeCoreBase core;
    core.setMetricModes();
    ScopedCoreObject coreScope(&core);

    ScopedSimulatorPort simulatorPort(0);
    CPrivodSimulator sim(0);
    QVERIFY(sim.isBound());
    HostLink link(sim.localPort());
    CPrivod &device = link.device;

    CoreTraffic traffic;
    QTRY_VERIFY((traffic.drain(), traffic.packets('6') > 0));

    CCompiler compiler(&device);
    compiler.start();
    QTRY_VERIFY(compiler.isReady());
    // The interpreter's nodes of a job: 40 lines along X of 200 steps each at one unit a
    // second, then M30. The 11th block starts the stream while the compiler goes on.
    ToCompiler.append(cmd2core_t::create(RecordCompiler, C_program_start, 4), true);
    const int lines = 40;
    for (int i = 0; i < lines; ++i) {
        cmdNodeComplex_t node = lineNode(i * 200 / 1024.0, 200);
        node.header.numNC = i + 1;
        node.header.srcLine = 10 + i;
        ToCompiler.append(cmd2core_t::newMotionNode(node), true);
    }
    cmdNodeTech_t end{};
    end.header.nodeCode = NodeTech;
    end.header.numNC = lines + 1;
    end.header.srcLine = 10 + lines;
    end.techCode = 2030;
    end.setText("M30");
    ToCompiler.append(cmd2core_t::newRawNode(&end, sizeof end), true);
    ToCompiler.append(cmd2core_t::create(RecordCompiler, C_program_end, 4), true);

    // Every block goes to the simulator, which runs the program to M30 and ends it.
    QTRY_VERIFY_WITH_TIMEOUT((traffic.drain(), device.lastSent == lines + 1 &&
                                                   sim.mode == CPrivodSimulator::ModeStopped &&
                                                   sim.program.isEmpty()),
                             60000);
    traffic.drain();
    QVERIFY(compiler.programEnded());
    QCOMPARE(device.goProgramCalls(), 1);
    QCOMPARE(device.resendQueue.count(), 0);
    QCOMPARE(criticalCompilerStop(), 0);
    // Nothing stopped the stream. (The whole program fits the window, so every acknowledge
    // comes before the board begins: the coordinator hears no start, as in any short run.)
    QVERIFY2(link.moving.events.filter(QStringLiteral("Stop")).isEmpty() &&
                 link.moving.events.filter(QStringLiteral("Off")).isEmpty(),
             qPrintable(link.moving.events.join(QLatin1Char(' '))));
    // 1024 steps a tick: after tick t the board executes block 1024 t / 200 + 1, so it reports
    // block 6 (line 15) after the first tick and block 36 (line 45) after the seventh; the
    // eighth runs past the last line into M30, which ends the program.
    QVERIFY(traffic.progress.contains(progress(6, 15, false)));
    QVERIFY(traffic.progress.contains(progress(36, 45, false)));
    QCOMPARE(traffic.progress.last(), progress(-1, -1, true));
    unsigned position[CPrivodCore::Axes];
    sim.model->GetAllCoord(position);
    QVERIFY2(qAbs(qint32(position[0]) - lines * 200) <= 1,
             qPrintable(QString::number(position[0])));

    ToCompiler.append(cmd2core_t::create(C_stop), true);
    QVERIFY(compiler.wait(20000));
}

ZEL_TEST(TstCPrivodStreaming)
#include "tst_cprivod_streaming.moc"
