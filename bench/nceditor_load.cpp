// The NC editor opening the surfacing program (1,000,000 lines by default) through its open
// flow, with its list widget and its 2D view, offscreen; for /usr/bin/time -v:
//   nceditor_load [lines]
// Prints the time of the open (the read, the list and the 2D view filled, row 0 selected) and
// the peak resident size before and after it.
#include "editorfiledialog.h"
#include "jobprograms.h"

#include <machine/zelcnc.h>
#include <nc/nclist.h>
#include <views/nceditor.h>
#include <views/nclistview.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

static long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toLocal8Bit());
    const QString name = dir.filePath(QStringLiteral("surfacing.nc"));
    if (!writeSurfacingProgram(name, lines)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        return 1;
    }
    auto cnc = std::make_unique<ZelCNC>();
    EditorFileDialog::install();
    EditorFileDialog::chosenFile = name;
    NCEditor editor;
    QXmlStreamAttributes none;
    editor.appendView(QStringLiteral("nclist"), none)->setGeometry(0, 0, 800, 600);
    editor.appendView(QStringLiteral("ncview"), none);
    editor.resize(800, 600);
    editor.show();
    editor.slotFileOpen();
    auto *dialog = qobject_cast<KWidget *>(editor.openDialog.data());
    const long before = peakKilobytes();

    QElapsedTimer clock;
    clock.start();
    dialog->accept();
    const qint64 ms = clock.elapsed();
    const long after = peakKilobytes();
    std::printf("lines %d rows %d opened in %lld ms; peak %ld MB before, %ld MB after (%ld MB "
                "for the open)\n",
                editor.lineList->count(), editor.listView->count(), static_cast<long long>(ms),
                before / 1024, after / 1024, (after - before) / 1024);
    return 0;
}
