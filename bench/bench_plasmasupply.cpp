// The plasma power-supply link on the GUI thread. `BM_SupplyMessageHandler`: received chunks of
// 255 bytes (the largest the link takes) cut from a run of the replies the supply gives (status,
// error codes, current, gas flows, control data, version), frames split across chunks, through
// `KHyperthermCom::messageHandler`; the reply log runs full and drops its oldest lines as it
// does while no page takes them. Goal: at least 20 MB/s. `BM_SupplyHprCheck`: one 128 ms tick's
// `hprCheck` with an empty queue, sending from a queue, and waiting for a reply with the resend
// setting on, on a transport that only counts; and sending from a queue through the core
// object's own road to the controller (device command 118 built and handed over). Goal: at
// most 5 µs a call.
#include "quietbenchmarks.h"

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <process/khyperthermcom.h>

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

// The core object whose coordinator drops every record.
class BenchCore : public ZelCNC
{
protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
};

// The same whose power-supply transport only counts.
class CountingCore : public BenchCore
{
public:
    void send2Message(quint16, const QString &) override { ++sent; }
    long sent = 0;
};

QByteArray frame(const QByteArray &text)
{
    int sum = 0;
    for (char c : text)
        sum += uchar(c);
    return '>' + text + QByteArray::number(sum % 256 + 256, 16).toUpper().right(2) + '<';
}

// The replies cut into chunks of 255 bytes, each NUL-terminated.
std::vector<QByteArray> replyChunks()
{
    QByteArray run;
    const QByteArray replies[] = {"0027",        "13412 0 7",           "028130",
                                  "099 1 2 3 4 5 6", "100LVO230 CAT45 CBT44 CFL12", "001V1.2 A3",
                                  "0035",        "125 1234 5678",       "097 65"};
    while (run.size() < 1 << 16) {
        for (const QByteArray &reply : replies)
            run += frame(reply);
    }
    std::vector<QByteArray> chunks;
    for (int at = 0; at + 255 <= run.size(); at += 255)
        chunks.push_back(run.mid(at, 255));
    return chunks;
}

void BM_SupplyMessageHandler(benchmark::State &state)
{
    std::unique_ptr<CountingCore> cnc(new CountingCore);
    cnc->plasma_control = 3;
    KHyperthermCom link(cnc.get());
    std::vector<QByteArray> chunks = replyChunks();
    size_t k = 0;
    for (auto _ : state) {
        QByteArray &chunk = chunks[k];
        link.messageHandler(chunk.data());
        if (++k == chunks.size())
            k = 0;
    }
    benchmark::DoNotOptimize(link.statusCode());
    state.SetBytesProcessed(state.iterations() * 255);
}
BENCHMARK(BM_SupplyMessageHandler);

enum HprMode { Idle, Sending, Waiting, SendingToController };

void BM_SupplyHprCheck(benchmark::State &state)
{
    const auto mode = HprMode(state.range(0));
    std::unique_ptr<BenchCore> cnc(mode == SendingToController ? new BenchCore
                                                               : new CountingCore);
    cnc->plasma_control = 3;
    cnc->setVariable(7156, 130);
    KHyperthermCom link(cnc.get());
    link.setResendIfNoReply(mode == Waiting);
    // At most 16 waiting, as the pages queue them: no debug line for a long queue.
    const int batch = 16;
    auto refill = [&link] {
        for (int i = 0; i < batch / 4; ++i) {
            link.getStatusCode();
            link.setPlasmaAmps();
            link.getControlData();
            link.wake(1);
        }
    };
    if (mode == Idle) {
        link.hprCheck();
        link.hprCheck();
    } else {
        refill();
    }
    for (auto _ : state) {
        if (mode != Idle && link.queuedCount() == 0) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
        link.hprCheck();
    }
    benchmark::DoNotOptimize(link.ticksLeft());
    static const char *const Labels[] = {"empty queue", "sending", "waiting, repeats",
                                         "sending to the controller"};
    state.SetLabel(Labels[mode]);
}
BENCHMARK(BM_SupplyHprCheck)
    ->Arg(Idle)
    ->Arg(Sending)
    ->Arg(Waiting)
    ->Arg(SendingToController)
    ->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
