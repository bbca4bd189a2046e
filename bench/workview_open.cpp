// A job opened as the operator opens it: the work screen's file dialog accepted (its accept
// slot, WorkView::openNCFile) on a shown work screen of 1280 x 1024 with the 2D view, the
// preview and the line list, on a core object of no profile. For /usr/bin/time -v, under
// xvfb-run -a (the preview draws with OpenGL):
//   workview_open [lines]     the surfacing program of jobprograms.cpp (1,000,000 lines)
//   workview_open essi        fuzz/corpus/job/essi-repeat-count.txt: 101 bytes, an ESSI body
//                             repeated two thousand million times, to its bound's error
// Prints the time from the accept to the first frame the 2D view and the preview paint once
// the job has records, to the job's end of parse and to the 2D view drawn whole, and the
// longest gap between the ticks of a 10 ms timer on the GUI thread.
#include "jobprograms.h"

#include <app/workview.h>
#include <app/zelmain.h>
#include <cam/gui/fileopendialog.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <nc/zeljob.h>
#include <screen/zelscreenengine.h>
#include <views/ncview.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// The time of the first paint of a widget once the job holds records (-1: none yet).
class FirstFrame : public QObject
{
public:
    FirstFrame(QWidget *widget, const QElapsedTimer &clock) : m_clock(clock)
    {
        if (widget)
            widget->installEventFilter(this);
    }
    qint64 ms = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && ms < 0 && m_clock.isValid() && KJob &&
            KJob->tryLockForReading(0)) {
            const bool records = !KJob->jobRecords->isEmpty();
            KJob->jobLock.unlock();
            if (records)
                ms = m_clock.elapsed();
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

const char EssiRepeat[] = "; subroutine 1001 repeated two thousand million times\n"
                          "1001+\n7\n+100+0\n8\n1001-\n1001+2000000000+0+100\n0\n";

} // namespace

int main(int argc, char **argv)
{
    const bool essi = argc > 1 && std::strcmp(argv[1], "essi") == 0;
    const int lines = !essi && argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    registerResources();
    QTemporaryDir dir;
    const QString name = essi ? QStringLiteral("essi-repeat-count.iso")
                              : QStringLiteral("surfacing.nc");
    const QString path = QDir(dir.path()).filePath(name);
    if (essi) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(EssiRepeat) != 101)
            return 1;
    } else if (!writeSurfacingProgram(path, lines)) {
        return 1;
    }

    ZelScreenEngine screens;
    setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
    NCView::registerFactory();
    int result = 0;
    {
        ZelCNC cnc;
        zelcnc = &cnc;
        cnc.xml_cfg.dnc_folder = dir.path();
        KJob = new ZelJob(nullptr, false);
        {
            WorkView page;
            page.resize(1280, 1024);
            QWidget *view = page.appendNCView(&page, nullptr);
            QWidget *preview = page.appendGLView(&page, nullptr);
            page.appendNCList(&page);
            // The two views side by side over the page, as a work layout places them.
            if (view)
                view->setGeometry(0, 0, 640, 1024);
            if (preview)
                preview->setGeometry(640, 0, 640, 1024);
            screens.setWorkView(&page);
            page.show();
            // The window shown and painted first.
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 1000)
                app.processEvents(QEventLoop::AllEvents, 50);

            QElapsedTimer clock;
            FirstFrame viewFrame(view, clock);
            FirstFrame previewFrame(preview, clock);
            qint64 last = 0;
            qint64 longest = 0;
            QTimer tick;
            tick.setInterval(10);
            QObject::connect(&tick, &QTimer::timeout, [&] {
                const qint64 now = clock.elapsed();
                longest = std::max(longest, now - last);
                last = now;
            });
            page.fileDialog = new FileOpenDialog(path, &page, true);
            if (!page.fileDialog->chooseFile(name)) {
                std::printf("the dialog does not list %s\n", qPrintable(name));
                return 1;
            }
            clock.start();
            tick.start();
            page.openNCFile();
            const qint64 accepted = clock.elapsed();
            qint64 ready = -1;
            qint64 drawn = -1;
            auto *ncView = qobject_cast<NCView *>(view);
            qint64 traced = 0;
            while (clock.elapsed() < 300000) {
                app.processEvents(QEventLoop::WaitForMoreEvents, 20);
                if (ready < 0 && KJob->jReady())
                    ready = clock.elapsed();
                if (drawn < 0 && ncView && ncView->programDrawn())
                    drawn = clock.elapsed();
                // Drawn whole, or 3 s after the end of the parse.
                if (ready >= 0 && (drawn >= 0 || clock.elapsed() > ready + 3000) &&
                    clock.elapsed() > ready + 1000)
                    break;
                if (std::getenv("WORKVIEW_OPEN_TRACE") && clock.elapsed() / 5000 != traced) {
                    traced = clock.elapsed() / 5000;
                    std::fprintf(stderr, "%lld ms: ready %d, drawn %d, longest %lld\n",
                                 static_cast<long long>(clock.elapsed()), KJob->jReady(),
                                 ncView && ncView->programDrawn(),
                                 static_cast<long long>(longest));
                }
            }
            tick.stop();
            std::printf("(2D view %s, %d x %d)\n", view && view->isVisible() ? "shown" : "hidden",
                        view ? view->width() : 0, view ? view->height() : 0);
            std::printf("%s: %d records, fault %d; accept slot returned after %lld ms; first 2D "
                        "view frame %lld ms, first preview frame %lld ms; end of parse %lld ms; "
                        "2D view drawn whole %lld ms; longest GUI-thread stall %lld ms\n",
                        qPrintable(name), KJob->jobRecords->size(), KJob->parseError(),
                        static_cast<long long>(accepted), static_cast<long long>(viewFrame.ms),
                        static_cast<long long>(previewFrame.ms),
                        static_cast<long long>(ready), static_cast<long long>(drawn),
                        static_cast<long long>(longest));
            result = ready >= 0 ? 0 : 2;
            screens.setWorkView(nullptr);
        }
        KJob->jExit();
        delete KJob;
        KJob = nullptr;
        zelcnc = nullptr;
    }
    NCViewBase::setFactory(nullptr);
    setZelGuiNeighbours({});
    return result;
}
