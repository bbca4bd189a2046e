// Accepting the CAM page: the plasma job of the project written on a worker thread behind the
// wait box while the project's busy gate is held, then made the machine's current job.
#include <cam/camsequence.h>
#include <cam/kcamproject.h>
#include <cam/ksequencepart.h>
#include <cam/plasmajob.h>
#include <cadcam/ucam.h>
#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <screen/kprogressbar.h>

#include <QDebug>
#include <QPointer>
#include <QThread>

#include <memory>

void UCAM::accept()
{
    qDebug() << "UCAM::accept()";
    saveSettings();
    if (refusedWhileBusy("UCAM::accept()"))
        return;
    if (ProjectChanged.load())
        generateSequenceList(&SequenceList);
    // A project that would cut nothing (no part, or none on the sheet) writes and loads no job:
    // the current job stays, and the page stays with the word why.
    const QString refused = PlasmaJob::refusal(SequenceList, Parts);
    if (!refused.isEmpty()) {
        kmessage(refused, 1);
        return;
    }
    auto job = std::make_shared<PlasmaJob>(plasmaJob());
    QPointer<KProgressBar> bar = waitBar;
    job->progress = [bar](int written, int count) {
        if (count <= 0)
            return;
        const int percent = int(qint64(written) * 100 / count);
        QMetaObject::invokeMethod(
            bar.data(), [bar, percent] {
                if (bar)
                    bar->setIntProgress(percent);
            },
            Qt::QueuedConnection);
    };
    auto path = std::make_shared<QString>();
    QVector<KImportPart *> *parts = Parts;
    KCamProject::setBusy(QStringLiteral("UCAM::accept()"));
    showWaitBox();
    QThread *writer = QThread::create([job, path, parts] {
        *path = job->write(SequenceList, parts);
    });
    acceptThread = writer;
    QPointer<UCAM> page = this;
    connect(writer, &QThread::finished, writer, [writer, job, path, page] {
        // `finished` comes just before the thread's end: the thread goes only after it.
        writer->wait();
        writer->deleteLater();
        KCamProject::clearBusy();
        if (!page)
            return;
        page->acceptThread = nullptr;
        page->jobName = job->name;
        page->sequenceMin = job->sequenceMin;
        page->sequenceMax = job->sequenceMax;
        page->hideWaitBox();
        page->writtenJob(*path);
    });
    writer->start();
}

void UCAM::writtenJob(const QString &path)
{
    if (path.isEmpty()) {
        // The write said why; the page stays so that the word is seen where the user is.
        qDebug() << "UCAM::accept(): no job written, the current job stays";
        return;
    }
    if (ZelCNC *cnc = dynamic_cast<ZelCNC *>(zelcnc)) {
        cnc->loadJobFile(path, true, false, false);
        cnc->resetProgramState(false);
        cnc->fitToView();
    }
    hide();
    if (QWidget *screen = parentWidget())
        screen->hide();
}
