// The file browser of the job preparation tools on the offscreen platform, one core:
// loadTreeStart on a root of 10,000 job files and 100 folders of 100 files each, files listed
// (the open dialogs' form). Only the root's first level is read; the counter entries is the
// number of tree entries made, and folders_read the folders below the root that were listed
// (0 when the loading stays lazy).
// The job chooser's preview: updateView on a job of 300,000 bytes (12,000 lines, the largest
// it draws) until the toolpath view has drawn it and the listing holds its first lines; goal:
// at most 250 ms.
#include <cam/gui/dirviewdialog.h>
#include <cam/gui/fileopendialog.h>
#include <machine/zelcnc.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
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

// 12,000 moves padded with a comment to exactly 300,000 bytes.
QByteArray largestPreviewedJob()
{
    QByteArray job;
    for (int i = 0; i < 11999; ++i)
        job += QByteArray("G1 X") + QByteArray::number(i % 500) + " Y" +
               QByteArray::number((i * 7) % 300) + " F900\n";
    job += '(' + QByteArray(300000 - job.size() - 3, 'c') + ")\n";
    return job;
}

void BM_PreviewUpdate(benchmark::State &state)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("large.nc"));
    const QByteArray job = largestPreviewedJob();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(job) != job.size()) {
        state.SkipWithError("cannot write the job");
        return;
    }
    file.close();
    auto core = std::make_unique<ZelCNC>();
    core->xml_cfg.dnc_folder = home.path();
    core->xml_cfg.dnc_filter = QStringLiteral("*.nc");
    QWidget owner;
    owner.resize(1366, 730);
    owner.show();
    auto *dialog = new FileOpenDialog(path, &owner, true);
    dialog->show();
    NCView *view = dialog->previewView();
    NCListView *listing = dialog->lineListView();
    bool drawn = true;
    for (auto _ : state) {
        listing->clear();
        dialog->updateView();
        // The view's and the listing's timers run in the event loop; between its turns the
        // core is left to the loading thread.
        QElapsedTimer clock;
        clock.start();
        while (!(view->programDrawn() && listing->count() > 0) && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(1);
        }
        drawn = drawn && view->programDrawn() && listing->count() > 0;
    }
    if (!drawn)
        state.SkipWithError("the preview was not drawn");
    else if (dialog->chosenFile() != path)
        state.SkipWithError("the preview is not of the job");
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_PreviewUpdate)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
