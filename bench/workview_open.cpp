// A job opened as the operator opens it: the work screen's file dialog accepted (its accept
// slot, WorkView::openNCFile) on a shown work screen of 1280 x 1024 with the 2D view, the
// preview and the line list, on a core object of no profile. For /usr/bin/time -v, under
// xvfb-run -a (the preview draws with OpenGL):
//   workview_open [lines]     the surfacing program of jobprograms.cpp (1,000,000 lines)
//   workview_open essi        fuzz/corpus/job/essi-repeat-count.txt: 101 bytes, an ESSI body
//                             repeated two thousand million times, to its bound's error
// Prints the time from the accept to the first frame the 2D view and the preview paint once
// the job has records, to the job's end of parse, to the 2D view drawn whole and to the
// preview's render of the whole job, and the longest gap between the ticks of a 10 ms timer
// on the GUI thread (WORKVIEW_OPEN_TRACE set: every gap over 50 ms is told on stderr).
#include "jobprograms.h"

#include <app/workview.h>
#include <app/zelmain.h>
#include <cam/gui/fileopendialog.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <nc/zeljob.h>
#include <screen/zelscreenengine.h>
#include <views/guiturnbudget.h>
#include <views/modelwidget.h>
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
#include <ctime>
#include <cstring>
#include <functional>

namespace
{

// The calling thread's processor time in milliseconds.
qint64 threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The time of the first paint of a view that draws records of the job (-1: none yet): the
// view's own state tells, so that the measure neither waits for the job's mutex nor misses a
// paint while the job's thread holds it.
class FirstFrame : public QObject
{
public:
    FirstFrame(QWidget *widget, const QElapsedTimer &clock, std::function<bool()> drawsRecords)
        : m_clock(clock), m_drawsRecords(std::move(drawsRecords))
    {
        if (widget)
            widget->installEventFilter(this);
    }
    qint64 ms = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && ms < 0 && m_clock.isValid() && m_drawsRecords())
            ms = m_clock.elapsed();
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    std::function<bool()> m_drawsRecords;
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
    // As the application: the views' slices share each turn of the event loop (none with
    // WORKVIEW_OPEN_NO_BUDGET, to compare).
    if (!std::getenv("WORKVIEW_OPEN_NO_BUDGET"))
        GuiTurnBudget::install();
    int result = 0;
    {
        // Made and taken down in the order of the screen container: the job first, then the
        // core object, whose soft-limit checker reads the job on its own thread until the
        // core object is deleted.
        KJob = new ZelJob(nullptr, false);
        auto *cnc = new ZelCNC;
        zelcnc = cnc;
        cnc->xml_cfg.dnc_folder = dir.path();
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
            // The 2D view inside its ruler frame.
            auto *ncView = qobject_cast<NCView *>(page.ncViewWidget());
            auto *model = qobject_cast<ModelWidget *>(preview);
            FirstFrame viewFrame(ncView, clock,
                                 [ncView] { return ncView && ncView->convertedRecords() > 0; });
            // The preview's paint draws the vertices its render has made of the records.
            FirstFrame previewFrame(preview, clock, [model] {
                if (!model)
                    return false;
                QMutexLocker lock(&model->renderMutex);
                return !model->vertices.empty();
            });
            qint64 last = 0;
            qint64 longest = 0;
            // The GUI thread's own processor time between two ticks: a stall longer than it
            // was spent waiting or preempted by other threads (Xvfb's software OpenGL runs
            // its own threads on every processor).
            qint64 lastCpu = threadCpuMs();
            qint64 longestCpu = 0;
            qint64 longestStallCpu = 0;
            QTimer tick;
            tick.setInterval(10);
            const bool trace = std::getenv("WORKVIEW_OPEN_TRACE") != nullptr;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                const qint64 now = clock.elapsed();
                const qint64 cpu = threadCpuMs();
                if (now - last > longest) {
                    longest = now - last;
                    longestStallCpu = cpu - lastCpu;
                }
                longestCpu = std::max(longestCpu, cpu - lastCpu);
                // With the trace each stall over 50 ms is told with its place on the
                // monotonic clock, to be matched with a profiler's samples.
                if (trace && now - last > 50)
                    std::fprintf(stderr, "stall %lld ms (%lld ms on the processor) at %lld ms "
                                 "(monotonic %lld to %lld ms)\n",
                                 static_cast<long long>(now - last),
                                 static_cast<long long>(cpu - lastCpu),
                                 static_cast<long long>(last),
                                 static_cast<long long>(clock.msecsSinceReference() + last),
                                 static_cast<long long>(clock.msecsSinceReference() + now));
                last = now;
                lastCpu = cpu;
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
            qint64 rendered = -1;
            qint64 traced = 0;
            while (clock.elapsed() < 300000) {
                app.processEvents(QEventLoop::WaitForMoreEvents, 20);
                if (ready < 0 && KJob->jReady())
                    ready = clock.elapsed();
                if (drawn < 0 && ncView && ncView->programDrawn())
                    drawn = clock.elapsed();
                if (rendered < 0 && ready >= 0 && model && !model->isRendering())
                    rendered = clock.elapsed();
                // Both views drawn whole, or 30 s after the end of the parse.
                if (ready >= 0 && ((drawn >= 0 && rendered >= 0) || clock.elapsed() > ready + 30000) &&
                    clock.elapsed() > ready + 1000)
                    break;
                if (trace && clock.elapsed() / 5000 != traced) {
                    traced = clock.elapsed() / 5000;
                    std::fprintf(stderr, "%lld ms: ready %d, 2D view %d records, drawn %d, "
                                 "longest %lld\n",
                                 static_cast<long long>(clock.elapsed()), KJob->jReady(),
                                 ncView ? ncView->convertedRecords() : -1,
                                 ncView && ncView->programDrawn(),
                                 static_cast<long long>(longest));
                }
            }
            tick.stop();
            std::printf("(2D view %s, %d x %d)\n", view && view->isVisible() ? "shown" : "hidden",
                        view ? view->width() : 0, view ? view->height() : 0);
            std::printf("%s: %d records, fault %d; accept slot returned after %lld ms; first 2D "
                        "view frame %lld ms, first preview frame %lld ms; end of parse %lld ms; "
                        "2D view drawn whole %lld ms; preview rendered whole %lld ms; longest "
                        "GUI-thread stall %lld ms (%lld ms of it on the processor); most "
                        "processor time between two ticks %lld ms\n",
                        qPrintable(name), KJob->jobRecords->size(), KJob->parseError(),
                        static_cast<long long>(accepted), static_cast<long long>(viewFrame.ms),
                        static_cast<long long>(previewFrame.ms),
                        static_cast<long long>(ready), static_cast<long long>(drawn),
                        static_cast<long long>(rendered), static_cast<long long>(longest),
                        static_cast<long long>(longestStallCpu),
                        static_cast<long long>(longestCpu));
            result = ready >= 0 ? 0 : 2;
            screens.setWorkView(nullptr);
        }
        delete cnc;
        zelcnc = nullptr;
        KJob->jExit();
        delete KJob;
        KJob = nullptr;
    }
    NCViewBase::setFactory(nullptr);
    setZelGuiNeighbours({});
    return result;
}
