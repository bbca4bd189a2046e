// The cut chart settings page (K2TabCutcharts) on the offscreen platform, over a database of
// 5,000 processes (4 vendors, 6 torch types, 10 processes, 3 technologies) in the profile's
// "Cutcharts" folder beside 20 other database files. `BM_CutchartsPageFirstShow`: a new page
// shown, its controls built, read from the items and its lists filled; `BM_CutchartsPageShowAgain`:
// the same page hidden and shown, its four selection lists and the file list filled again.
#include "cutchartbench.h"

#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/gui/k2tabcutcharts.h>

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

ZelCNC *g_cnc = nullptr;

KCutcharts *store()
{
    return static_cast<KCutcharts *>(g_cnc->cutcharts());
}

// The 5,000 processes written in one transaction; false when a statement failed.
bool fillDatabase()
{
    if (!kdb.open())
        return false;
    bool ok = kdb.transaction();
    {
        QSqlQuery query(kdb);
        ok = ok && query.prepare("INSERT INTO TableCutProcess (id, Vendor, TorchType, Process, "
                                 "Technology, Material, Thickness) VALUES (?, ?, ?, ?, ?, ?, ?);");
        for (int i = 1; ok && i <= 5000; ++i) {
            query.addBindValue(i);
            query.addBindValue(QStringLiteral("Vendor %1").arg(i % 4));
            query.addBindValue(QStringLiteral("Torch %1").arg(i % 6));
            query.addBindValue(QStringLiteral("Process %1").arg(i % 10));
            query.addBindValue(QStringLiteral("Technology %1").arg(i % 3));
            query.addBindValue(QStringLiteral("MS"));
            query.addBindValue(QString::number(i % 50 + 1));
            ok = query.exec();
        }
    }
    ok = kdb.commit() && ok;
    kdb.close();
    return ok;
}

} // namespace

static void BM_CutchartsPageFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        K2TabCutcharts page;
        page.resize(1000, 700);
        page.show();
        benchmark::DoNotOptimize(page.built);
        state.PauseTiming();
        page.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutchartsPageFirstShow)->Unit(benchmark::kMillisecond);

static void BM_CutchartsPageShowAgain(benchmark::State &state)
{
    K2TabCutcharts page;
    page.resize(1000, 700);
    page.show();
    for (auto _ : state) {
        state.PauseTiming();
        page.hide();
        state.ResumeTiming();
        page.show();
    }
}
BENCHMARK(BM_CutchartsPageShowAgain)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    kglobal.profilesRoot = home.filePath("profiles");
    kglobal.currentProfile = QStringLiteral("P1");
    const QString folder = home.filePath("profiles/P1/Cutcharts");
    QDir().mkpath(folder);
    for (int i = 0; i < 20; ++i) {
        QFile file(folder + QStringLiteral("/other%1.sqlite").arg(i));
        file.open(QIODevice::WriteOnly);
    }
    ZelHelperFactories factories;
    factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new KCutcharts; };
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    auto cnc = std::make_unique<ZelCNC>();
    setZelHelperFactories(previous);
    g_cnc = cnc.get();
    freshCutchartDatabase(*store(), folder + QStringLiteral("/cutchart.sqlite"));
    store()->uiConfig().db_filename = QStringLiteral("Cutcharts/cutchart.sqlite");
    if (!fillDatabase() || !cutchartProcessCount(5000))
        return 1;
    cnc->addItem(QStringLiteral("cnc-cutcharts-ui-cfg"), 0)
        ->setAttribute(QStringLiteral("db_filename"), QStringLiteral("Cutcharts/cutchart.sqlite"));
    cnc->addItem(QStringLiteral("cnc-cutcharts-cfg"), 0)
        ->setAttribute(QStringLiteral("vendor"), QStringLiteral("Vendor 2"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_cnc = nullptr;
    cnc.reset();
    return 0;
}
