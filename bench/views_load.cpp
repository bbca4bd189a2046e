// The records of the 1,000,000-line surfacing program converted by a work view into painter
// paths and display records, for /usr/bin/time -v:
//   views_load [lines]
// Prints the conversion time and the peak resident size before and after it.
#include "viewrecords.h"

#include <core/qcmdrec.h>
#include <views/ncview.h>
#include <views/show2dcmd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    ViewRecords source(lines);
    NCView view(nullptr, QStringLiteral("nc-view"));
    const long before = peakKilobytes();

    QElapsedTimer clock;
    clock.start();
    QList<Show2DCmd *> shown;
    shown.reserve(source.records().size());
    for (QCmdRec *rec : source.records()) {
        view.cmd2path(rec);
        shown << view.cmd2show(rec);
    }
    const qint64 ms = clock.elapsed();
    const long after = peakKilobytes();
    std::printf("lines %d records %d display records %d converted in %lld ms; peak %ld MB before, "
                "%ld MB after (%ld MB for the conversion)\n",
                lines, source.records().size(), shown.size(), static_cast<long long>(ms),
                before / 1024, after / 1024, (after - before) / 1024);
    qDeleteAll(shown);
    return 0;
}
