// The work screens' cut chart database chooser (`KCutchartsComboBox::fillDBNames`), offscreen,
// over a profile whose Cutcharts folder holds 500 databases and as many other files: the
// folder listed, the entries replaced and the one in use selected, as on every show.
#include "cutchartbench.h"

#include <core/kglobal.h>
#include <process/gui/kcutchartscombobox.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

void BM_CutchartsChooserFill(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QtMessageHandler previousHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const kglobal_t savedGlobal = kglobal;
    QTemporaryDir dir;
    kglobal.profilesRoot = dir.path();
    kglobal.currentProfile = QStringLiteral("P1");
    const QString folder = dir.filePath(QStringLiteral("P1/Cutcharts"));
    bool made = QDir().mkpath(folder);
    for (int i = 0; made && i < count; ++i)
        for (const char *ending : {".sqlite", ".txt"}) {
            QFile file(folder + QString::asprintf("/db%04d", i) + QLatin1String(ending));
            made = file.open(QIODevice::WriteOnly);
        }
    {
        auto core = cutchartsCore(dir.filePath(QStringLiteral("cc.sqlite")));
        core->cutcharts()->uiConfig().db_filename = QStringLiteral("Cutcharts/db0250.sqlite");
        KCutchartsComboBox box(nullptr, nullptr);
        box.fillDBNames();
        if (!made || box.count() != count || box.currentText() != QLatin1String("db0250.sqlite")) {
            state.SkipWithError("the chooser does not list the folder");
        } else {
            for (auto _ : state) {
                box.fillDBNames();
                benchmark::DoNotOptimize(box.count());
            }
        }
        state.counters["databases"] = count;
    }
    kglobal = savedGlobal;
    qInstallMessageHandler(previousHandler);
}
BENCHMARK(BM_CutchartsChooserFill)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
