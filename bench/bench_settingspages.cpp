// The plasma page's gas console over a profile of 2,000 items, 20 of them gas PID task records
// of the main controller: one full record scan (3456 look-ups, stepped without the event loop,
// the rows made for the records found; goal under 50 ms), and an accept that saves the 20 rows
// and sweeps the names of removed rows (goal under 50 ms).
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <settings/k2tabplasma.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

constexpr int ProfileItems = 2000;
constexpr int Records = 20;

// The profile folder's variables file: the console item, the records (channels 0 to 4, address
// 3, modes 0 to 3) and items of other names up to `ProfileItems`.
bool writeProfile(const QTemporaryDir &folder)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                     "version=\"1.0\">\n<value name=\"cnc-autogas-cfg\" enabled=\"1\" "
                     "control=\"0\" var-address=\"3\">0</value>\n";
    for (int r = 0; r < Records; ++r)
        xml += QStringLiteral("<value name=\"autogas-pid-task-%1-3-%2\" gas=\"O2\" "
                              "channel=\"Plasma\" flow=\"Cutflow\" time=\"1.5\" min=\"0\" "
                              "max=\"20\" step=\"0.1\" comment=\"row %3\">%4</value>\n")
                   .arg(r % 5)
                   .arg(r / 5)
                   .arg(r)
                   .arg(2.5 + r)
                   .toUtf8();
    for (int i = Records + 1; i < ProfileItems; ++i)
        xml += QStringLiteral("<value name=\"bench-setting-%1\">%1</value>\n").arg(i).toUtf8();
    xml += "</zelcnc-variables>\n";
    QFile file(folder.filePath(QStringLiteral("cnc-variables.xml")));
    return file.open(QIODevice::WriteOnly) && file.write(xml) == xml.size();
}

// The page shown over the profile, its first scan run to its end.
struct ConsoleBench {
    ConsoleBench() : savedHome(qgetenv("HOME"))
    {
        // What the core object writes goes to a HOME of the benchmark's own.
        qputenv("HOME", home.path().toLocal8Bit());
        if (!writeProfile(folder))
            return;
        cnc = std::make_unique<ZelCNC>();
        cnc->loadXmlVariables(folder.path());
        parent = std::make_unique<QWidget>();
        parent->resize(1000, 700);
        page = new K2TabPlasma(parent.get());
        page->resize(1000, 700);
        parent->show();
        page->finishScan();
    }
    ~ConsoleBench()
    {
        parent.reset();
        if (cnc)
            cnc->stopHelperThreads();
        qputenv("HOME", savedHome);
    }
    bool ready(benchmark::State &state) const
    {
        if (page && page->records.size() == Records)
            return true;
        state.SkipWithError("the profile or its records did not load");
        return false;
    }
    const QByteArray savedHome;
    QTemporaryDir home;
    QTemporaryDir folder;
    std::unique_ptr<ZelCNC> cnc;
    std::unique_ptr<QWidget> parent;
    K2TabPlasma *page = nullptr;
};

} // namespace

static void BM_AutogasScan(benchmark::State &state)
{
    ConsoleBench bench;
    if (!bench.ready(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        // A new load: the old rows go, the new scan is queued and stepped below.
        bench.page->init();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        bench.page->finishScan();
    }
    state.counters["rows"] = double(bench.page->records.size());
}
BENCHMARK(BM_AutogasScan)->Unit(benchmark::kMillisecond);

static void BM_AutogasSaveAndSweep(benchmark::State &state)
{
    ConsoleBench bench;
    if (!bench.ready(state))
        return;
    for (auto _ : state)
        bench.page->accept();
    state.counters["rows"] = double(bench.page->records.size());
}
BENCHMARK(BM_AutogasSaveAndSweep)->Unit(benchmark::kMillisecond);
