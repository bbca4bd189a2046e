// The file browser of the job preparation tools on the offscreen platform, one core:
// loadTreeStart on a root of 10,000 job files and 100 folders of 100 files each, files listed
// (the open dialogs' form). Only the root's first level is read; the counter entries is the
// number of tree entries made, and folders_read the folders below the root that were listed
// (0 when the loading stays lazy).
#include <cam/gui/dirviewdialog.h>
#include <machine/zelcnc.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

bool writeJob(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("G0 X1\n") == 6;
}

void BM_LoadTreeStart(benchmark::State &state)
{
    QTemporaryDir home;
    const QString root = home.filePath(QStringLiteral("jobs"));
    bool made = QDir().mkpath(root);
    for (int i = 0; made && i < 10000; ++i)
        made = writeJob(root + QStringLiteral("/job%1.nc").arg(i, 5, 10, QLatin1Char('0')));
    for (int f = 0; made && f < 100; ++f) {
        const QString folder = root + QStringLiteral("/folder%1").arg(f, 3, 10, QLatin1Char('0'));
        made = QDir().mkpath(folder);
        for (int i = 0; made && i < 100; ++i)
            made = writeJob(folder + QStringLiteral("/part%1.nc").arg(i));
    }
    if (!made) {
        state.SkipWithError("cannot write the job folders");
        return;
    }
    auto core = std::make_unique<ZelCNC>();
    core->xml_cfg.dnc_folder = root;
    core->xml_cfg.dnc_filter = QStringLiteral("*.nc");
    DirViewDialog browser(0, nullptr, true);
    browser.foldersOnly = 0;
    for (auto _ : state) {
        browser.loadTreeStart();
        benchmark::DoNotOptimize(browser.tree()->topLevelItemCount());
    }
    QTreeWidgetItem *top = browser.tree()->topLevelItem(0);
    int foldersRead = 0;
    for (int i = 0; top && i < top->childCount(); ++i)
        foldersRead += top->child(i)->childCount() > 0 ? 1 : 0;
    state.counters["entries"] = top ? top->childCount() : 0;
    state.counters["folders_read"] = foldersRead;
}
BENCHMARK(BM_LoadTreeStart)->Unit(benchmark::kMillisecond);

} // namespace
