// The command server's line-and-prompt round trip on loopback, and the line list reading the
// 1,000,000-line job.
#include "jobprograms.h"

#include <app/zelserver.h>
#include <nc/nclist.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

// One line and its prompt: the client writes, the shared event loop serves both ends.
bool roundTrip(QTcpSocket &client, QByteArray &received)
{
    client.write("\n");
    QElapsedTimer limit;
    limit.start();
    while (!received.endsWith("cmd>")) {
        if (limit.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        received += client.readAll();
    }
    received.clear();
    return true;
}

void BM_ServerRoundTrips(benchmark::State &state)
{
    ZelServer server(nullptr, 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    while (client.state() != QAbstractSocket::ConnectedState || !server.client)
        QCoreApplication::processEvents();
    QByteArray received;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            if (!roundTrip(client, received)) {
                state.SkipWithError("no prompt within 5 s");
                return;
            }
        }
    }
    state.counters["round trips/s"] =
        benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServerRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NCListReadMillionLines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("surface.nc");
    if (!writeSurfacingProgram(path, 1000000)) {
        state.SkipWithError("cannot write the program");
        return;
    }
    for (auto _ : state) {
        NCList list;
        list.read(path, false);
        benchmark::DoNotOptimize(list.lines.size());
    }
}
BENCHMARK(BM_NCListReadMillionLines)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
