// The command server's line-and-prompt round trip on loopback, the dispatch of its command
// words, 64 clients in turn sending queries, and the line list reading the 1,000,000-line job.
#include "jobprograms.h"
#include "quietbenchmarks.h"

#include <app/zelserver.h>
#include <core/kxmlitem.h>
#include <core/passworddigest.h>
#include <machine/zelcnc.h>
#include <nc/nclist.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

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

// One word through the command table and its handler, without a client (the replies go
// nowhere), on a logged-in loopback connection of a core object without a profile.
void BM_ServerDispatch(benchmark::State &state, const char *line)
{
    ZelCNC cnc;
    ZelServer server(&cnc, 0);
    server.loggedIn = true;
    server.peerLoopback = true;
    const QString text = QString::fromLatin1(line);
    for (auto _ : state) {
        server.lineText = text;
        server.CheckCmdMode();
    }
}
// The last row of the table, the last query before it, and a word of no row.
BENCHMARK_CAPTURE(BM_ServerDispatch, SetJogStop, "SetJog xstop");
BENCHMARK_CAPTURE(BM_ServerDispatch, PendantWidgetHidden, "PendantWidgetHidden");
BENCHMARK_CAPTURE(BM_ServerDispatch, Unknown, "getready");

// 64 clients connect one after the other; each sends 100 "GetMachinePosition" queries before
// logging in, each waiting for its prompt, and leaves; the next connects once the server has
// let the last one go. `refused` counts the queries not answered by their position line.
void BM_ServerClientsInTurn(benchmark::State &state)
{
    ZelCNC cnc;
    ZelServer server(&cnc, 0);
    qint64 refused = 0;
    qint64 queries = 0;
    for (auto _ : state) {
        for (int n = 0; n < 64; ++n) {
            QTcpSocket client;
            client.connectToHost(QHostAddress::LocalHost, server.serverPort());
            QElapsedTimer limit;
            limit.start();
            while ((client.state() != QAbstractSocket::ConnectedState || !server.client) &&
                   limit.elapsed() < 5000)
                QCoreApplication::processEvents();
            QByteArray received;
            for (int i = 0; i < 100; ++i) {
                client.write("GetMachinePosition\n");
                limit.restart();
                while (!received.endsWith("cmd>") && limit.elapsed() < 5000) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                    received += client.readAll();
                }
                ++queries;
                if (!received.startsWith("MachinePosition:") || !received.endsWith("\r\ncmd>"))
                    ++refused;
                received.clear();
            }
            client.disconnectFromHost();
            limit.restart();
            while (server.client && limit.elapsed() < 5000)
                QCoreApplication::processEvents();
        }
    }
    state.counters["queries/s"] = benchmark::Counter(double(queries), benchmark::Counter::kIsRate);
    state.counters["refused"] = double(refused);
}
BENCHMARK(BM_ServerClientsInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

// 20 clients in turn, each logging in with the right password and leaving: the login's digest
// runs off the GUI thread while a 5 ms timer on the GUI thread notes the longest gap between its
// ticks (`GUI stall ms`, of all iterations). Real time per login.
void BM_ServerLoginDigest(benchmark::State &state)
{
    ZelCNC cnc;
    KXmlItem *password =
        cnc.addItem(QStringLiteral("cnc-server-password"), PasswordDigest::make("s3cret"));
    if (!password) {
        state.SkipWithError("no password item");
        return;
    }
    ZelServer server(&cnc, 0);
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer gui;
    gui.setInterval(5);
    QObject::connect(&gui, &QTimer::timeout,
                     [&] { longestStall = qMax(longestStall, sinceTick.restart()); });
    qint64 logins = 0;
    for (auto _ : state) {
        for (int n = 0; n < 20; ++n) {
            QTcpSocket client;
            client.connectToHost(QHostAddress::LocalHost, server.serverPort());
            QElapsedTimer limit;
            limit.start();
            while ((client.state() != QAbstractSocket::ConnectedState || !server.client) &&
                   limit.elapsed() < 5000)
                QCoreApplication::processEvents();
            sinceTick.start();
            gui.start();
            client.write("Login s3cret\n");
            QByteArray received;
            limit.restart();
            while (!received.endsWith("cmd>") && limit.elapsed() < 10000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                received += client.readAll();
            }
            gui.stop();
            if (received != "cmd>" || !server.loggedIn) {
                state.SkipWithError("the login was not accepted");
                return;
            }
            ++logins;
            client.disconnectFromHost();
            limit.restart();
            while (server.client && limit.elapsed() < 5000)
                QCoreApplication::processEvents();
        }
    }
    state.counters["logins/s"] = benchmark::Counter(double(logins), benchmark::Counter::kIsRate);
    state.counters["s per login"] = benchmark::Counter(
        double(logins), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["GUI stall ms"] = double(longestStall);
}
BENCHMARK(BM_ServerLoginDigest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
    return runQuietBenchmarks(argc, argv);
}
