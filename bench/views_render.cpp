// The 2D work view at 1280 x 1024 on the 1,000,000-line surfacing program, for
// /usr/bin/time -v:
//   views_render [lines]
// "list": the parsed records handed to a shown view of 1 x 1 (converted, nothing to paint), then
// the view resized to 1280 x 1024: the first full render of all layers; then the scene moved
// (the work offset) and rendered again, three times. Peak resident size before and after the
// conversion, per record.
// "job": the program loaded by a job shared with its own thread (as the main job) and drawn by a
// shown view as it parses: the longest time the GUI thread went without turning its event loop
// while the records were converted, and the last step, which renders the whole program.
#include "viewrecords.h"

#include <views/ncview.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

void renderList(ViewRecords &source)
{
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.resize(1, 1);
    view.show();
    const long before = peakKilobytes();
    QElapsedTimer clock;
    clock.start();
    view.changeProgram(&source.records());
    const qint64 converted = clock.elapsed();
    const long after = peakKilobytes();
    clock.restart();
    view.resize(1280, 1024);
    const qint64 first = clock.elapsed();
    qint64 moved[3];
    for (int i = 0; i < 3; ++i) {
        clock.restart();
        view.setViewWorkOffset(5.0 * (i + 1), 5.0 * (i + 1));
        view.makeScene(false);
        moved[i] = clock.elapsed();
    }
    const int records = source.records().size();
    std::printf("list: %d records converted in %lld ms (%ld MB, %.1f bytes per record); first "
                "render of all layers at 1280 x 1024 %lld ms; after a move %lld, %lld, %lld ms\n",
                records, static_cast<long long>(converted), (after - before) / 1024,
                records > 0 ? (after - before) * 1024.0 / records : 0.0,
                static_cast<long long>(first), static_cast<long long>(moved[0]),
                static_cast<long long>(moved[1]), static_cast<long long>(moved[2]));
}

void renderJob(const QString &path)
{
    ZelJob job(nullptr, false);
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.resize(1280, 1024);
    view.show();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    qint64 finalStep = 0;
    int turns = 0;
    // A timer of 0 ms runs whenever the event loop turns: the gaps between its runs are the
    // GUI thread's steps.
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const qint64 gap = now - last;
        last = now;
        ++turns;
        if (view.programDrawn()) {
            finalStep = gap;
            beat.stop();
            QCoreApplication::quit();
            return;
        }
        longest = std::max(longest, gap);
    });
    job.loadFile(path, false);
    view.changeProgramL(&job);
    last = clock.elapsed();
    beat.start(0);
    QCoreApplication::exec();
    std::printf("job: drawn after %lld ms; longest GUI step while converting %lld ms over %d "
                "turns; the last step (the render of the whole program) %lld ms\n",
                static_cast<long long>(clock.elapsed()), static_cast<long long>(longest), turns,
                static_cast<long long>(finalStep));
    job.jExit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    {
        ViewRecords source(lines);
        renderList(source);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("surfacing.nc"));
    writeSurfacingProgram(path, lines);
    renderJob(path);
    return 0;
}
