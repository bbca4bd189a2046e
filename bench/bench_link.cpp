// Frames over the controller link on the loopback address: a link master's writer sends
// 47-byte frames (a 3-axis line block: 41 payload bytes) to the reader of a second link master,
// which plays the board, parses them and hands them to a counting device.
//
// BM_LinkFramesUnpaced drives the writer's turns itself, without its thread and its pacing:
// the cost of building, checksumming, sending and parsing a frame, on one core.
// BM_LinkFramesPaced runs the writer thread as the program does (a turn of at most 3 datagrams
// every 4 ms), kept fed by a second thread: the rate it reaches against its ceiling.
#include <core/kmessage.h>
#include <motion/ccommon_master.h>
#include <motion/cdevice.h>
#include <motion/cread_master.h>
#include <motion/crudp_master.h>
#include <motion/cwrite_master.h>
#include <motion/work_mode_t.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUdpSocket>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <poll.h>
#include <thread>

// A frame of 47 bytes: L + 5 with L = 42, a payload of 41 bytes; 8 fill a datagram of 400.
static const int PayloadBytes = 41;
static const int FramesPerTurn = 24;

class CountingDevice : public CDevice
{
public:
    CountingDevice() : CDevice(nullptr) {}
    void Dispatcher(unsigned char *, unsigned int count) override
    {
        ++frames;
        bytes += count;
    }
    void CarrierRestrored() override {}
    void DeviceUpEvent() override {}
    void DeviceDownEventReal() override {}

    long frames = 0;
    long bytes = 0;
};

static void aim(CCommon_Master &master, quint16 port)
{
    work_mode_t mode{};
    mode.setDefaults();
    work_mode_t::setText(mode.ipAddress, QStringLiteral("127.0.0.1"));
    mode.udpPort = port;
    master.SetConfig(&mode);
}

static quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    return probe.localPort();
}

// The host's link master and the board's, each aimed at the other, both readers bound.
struct LinkPair {
    LinkPair() : host(0), board(0)
    {
        CRUDP_Master::MasterPort = freePort();
        host.SetDevice(&hostDevice);
        board.SetDevice(&boardDevice);
        host.reader->StartProcess();
        board.reader->StartProcess();
        aim(host, board.reader->socket->localPort());
        aim(board, host.reader->socket->localPort());
        // As after the board's writer has written: the board's reader dispatches.
        board.reader->processing = true;
    }

    void queueFrame()
    {
        unsigned char buf[64] = {};
        buf[1] = PayloadBytes + 2;
        buf[2] = 'A';
        host.Send(buf);
    }

    // Reads what has arrived at the board, waiting up to `ms` for the first datagram.
    void boardReads(int ms)
    {
        pollfd p{int(board.reader->socket->socketDescriptor()), POLLIN, 0};
        if (::poll(&p, 1, ms) > 0)
            board.reader->slotDataRead();
    }

    CountingDevice hostDevice;
    CountingDevice boardDevice;
    CCommon_Master host;
    CCommon_Master board;
};

static void BM_LinkFramesUnpaced(benchmark::State &state)
{
    LinkPair link;
    for (auto _ : state) {
        for (int i = 0; i < FramesPerTurn; ++i)
            link.queueFrame();
        const long before = link.boardDevice.frames;
        link.host.writer->CheckAndWriteMessage();
        while (link.boardDevice.frames < before + FramesPerTurn)
            link.boardReads(100);
    }
    state.SetItemsProcessed(int64_t(link.boardDevice.frames));
    state.counters["bytes/frame"] =
        double(link.boardDevice.bytes) / double(qMax(1L, link.boardDevice.frames));
}
BENCHMARK(BM_LinkFramesUnpaced);

static void BM_LinkFramesPaced(benchmark::State &state)
{
    LinkPair link;
    std::atomic<bool> feeding{true};
    link.host.start();
    std::thread feeder([&] {
        while (feeding) {
            if (link.host.writer->queue.count() < 2 * FramesPerTurn)
                link.queueFrame();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    long frames = 0;
    for (auto _ : state) {
        const long before = link.boardDevice.frames;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1000)
            link.boardReads(10);
        frames += link.boardDevice.frames - before;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    feeding = false;
    feeder.join();
    link.host.stop();
    state.SetItemsProcessed(int64_t(frames));
    state.counters["ceiling frames/s"] = 6000;
}
BENCHMARK(BM_LinkFramesPaced)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setKMessageSink([](const QString &, int, bool) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
