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
#include <screen/kombobox.h>

#include <QApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{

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
        ok =
            ok && query.prepare(
                      "INSERT INTO TableCutProcess (id, Vendor, TorchType, Process, "
                      "Technology, MaterialType, MaterialThickness) VALUES (?, ?, ?, ?, ?, ?, ?);");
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
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
    }
    ok = kdb.commit() && ok;
    kdb.close();
    return ok;
}

// Whether the page's vendor list holds the four vendors with the configured one current.
bool vendorsFilled(const K2TabCutcharts &page)
{
    for (const KomboBox *box : page.findChildren<KomboBox *>())
        if (box->count() == 5 && box->currentText() == QLatin1String("Vendor 2"))
            return true;
    return false;
}

} // namespace

static void BM_CutchartsPageFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        K2TabCutcharts page;
        page.resize(1000, 700);
        page.show();
        state.PauseTiming();
        if (!vendorsFilled(page))
            state.SkipWithError("the vendor list was not filled");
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
    if (!vendorsFilled(page))
        state.SkipWithError("the vendor list was not filled");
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
    if (!fillDatabase() || !cutchartProcessCount(5000)) {
        std::fprintf(stderr, "the 5,000 processes were not written\n");
        return 1;
    }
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
