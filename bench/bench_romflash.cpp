// The block step of the PLC image's flash (`ZelCNC::burnRomFS`) on the GUI thread: a
// 60,000-byte "eeprom.rom" sent in blocks of 128 bytes (469 blocks and the end marker) over the
// real controller link to a board socket on 127.0.0.1 (a port the system picks). One iteration
// flashes the whole image; the CPU time is the GUI thread's, `per_block` its share of one
// block. The link's writer thread sends the frames beside it. The goal is at most 100 µs a block, so that the flash takes the timer's time: 4.7 s at
// 10 ms a block (firmware above 17.100), 23.5 s at 50 ms.
#include "quietbenchmarks.h"

#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <motion/cmoving.h>
#include <motion/crudp_master.h>
#include <motion/ctfifo.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <benchmark/benchmark.h>
#include <memory>

static const int ImageBytes = 60000;

static void BM_RomFlashBlockStep(benchmark::State &state)
{
    QTemporaryDir root;
    kglobal.profilesRoot = root.path();
    kglobal.currentProfile = QStringLiteral("flash");
    QDir().mkpath(root.filePath("flash/plc/hard"));
    {
        QFile image(root.filePath("flash/plc/hard/eeprom.rom"));
        image.open(QIODevice::WriteOnly);
        QByteArray bytes(ImageBytes, '\0');
        for (int i = 0; i < ImageBytes; ++i)
            bytes[i] = char((i * 31 + 7) & 0xFF);
        image.write(bytes);
    }
    // The board: a socket that takes every datagram.
    QUdpSocket board;
    board.bind(QHostAddress(QHostAddress::LocalHost), 0);
    qint64 received = 0;
    QObject::connect(&board, &QUdpSocket::readyRead, [&board, &received] {
        while (board.hasPendingDatagrams()) {
            board.receiveDatagram();
            ++received;
        }
    });

    CRUDP_Master::MasterPort = 0;
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->setPLCBuilder(true);
    cnc->setNotConfigured(false);
    cnc->controllerAddress = QStringLiteral("127.0.0.1");
    cnc->controllerPort = board.localPort();
    std::unique_ptr<CMoving> moving(new CMoving(CMoving::ModeUdp));
    Moving = moving.get();
    moving->CreateObjects();
    // The link starts once the core object has answered the coordinator's request.
    QElapsedTimer started;
    started.start();
    while (received == 0 && started.elapsed() < 10000) {
        cnc->checkFifo();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    int blocks = 0;
    for (auto _ : state) {
        while (cnc->burnRomFS() > 0)
            ++blocks;
        cnc->burnRomFS_End();
        state.PauseTiming();
        // The link writer empties its queue between the flashes.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        state.ResumeTiming();
    }
    state.counters["blocks"] = double(blocks) / double(state.iterations());
    // The CPU time of one block, in seconds.
    state.counters["per_block"] = benchmark::Counter(
        double(blocks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    moving.reset();
    Moving = nullptr;
    cnc.reset();
    FromCore.clear();
    ToCompiler.clear();
}
BENCHMARK(BM_RomFlashBlockStep)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
