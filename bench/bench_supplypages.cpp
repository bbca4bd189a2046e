// The power-supply diagnostics page (KTabHyperthermDiagnose) offscreen on the real link.
// `BM_DiagnoseTick`: one 800 ms poll of the shown page with 100 received frames waiting in the
// link's reply log (status, error codes, current, gas flows, control data, version, inlet
// gases, PS information): the six requests queued, the 100 lines moved to the page's reply log
// (which keeps up to 10,000 lines before the run clears it) and every label decoded. Goal: at
// most 2 ms a tick.
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <motion/cmd2core_t.h>
#include <process/gui/ktabhyperthermdiagnose.h>
#include <process/khyperthermcom.h>
#include <screen/slabel.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <benchmark/benchmark.h>
#include <memory>

namespace
{

class BenchCore : public ZelCNC
{
public:
    void send2Message(quint16, const QString &) override {}

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
};

QByteArray frame(const QByteArray &text)
{
    int sum = 0;
    for (char c : text)
        sum += uchar(c);
    return '>' + text + QByteArray::number(sum % 256 + 256, 16).toUpper().right(2) + '<';
}

// 100 frames of the supply's replies in chunks the link takes (under 256 bytes).
QList<QByteArray> hundredFrames()
{
    const QByteArray replies[] = {"0027",
                                  "13412 0 7",
                                  "028130",
                                  "09910 20 30 40 50 60",
                                  "100LVO230 CAT45 CBT44 CFL12 CTP31 TTP40 PWMA5 PWMB6",
                                  "001V1.2 A3",
                                  "0981 6",
                                  "079PC1 PP2 CS130 ER0 ST7 SC3 SP4 CG5 MG6",
                                  "072231",
                                  "09765"};
    QList<QByteArray> frames;
    for (int i = 0; i < 100; ++i)
        frames << frame(replies[i % 10]);
    return frames;
}

} // namespace

static void BM_DiagnoseTick(benchmark::State &state)
{
    ZelHelperFactories factories;
    factories.hyperthermCom = [](ZelCNC *c) -> KHyperthermComBase * {
        return new KHyperthermCom(c);
    };
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    auto core = std::make_unique<BenchCore>();
    setZelHelperFactories(previous);
    auto &link = *static_cast<KHyperthermCom *>(core->hyperthermCom());
    const QList<QByteArray> frames = hundredFrames();
    KTabHyperthermDiagnose page;
    page.resize(1100, 900);
    page.show();
    long ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (link.queuedCount() > 0)
            link.hprCheck();
        if (++ticks % 100 == 0)
            page.replyLog->clear();
        for (const QByteArray &f : frames) {
            QByteArray chunk = f;
            link.messageHandler(chunk.data());
        }
        state.ResumeTiming();
        page.refresh();
    }
    if (!link.replyLog().isEmpty() || page.stateCode->text() != QLatin1String("7"))
        state.SkipWithError("the poll did not take the replies");
}
BENCHMARK(BM_DiagnoseTick)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
