// CAM project files: the page's open and save dialogs, and the project read from and written
// to a ".ucam" file on a worker thread while the project's busy gate is held.
#include <cam/kcamproject.h>
#include <cam/kcamprojectfile.h>
#include <cam/kimportpart.h>
#include <cam/kprojectprocess.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cadcam/camarea.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/kprojectsettings.h>
#include <cadcam/ucam.h>
#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <screen/kprogressbar.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QThread>

#include <memory>

void UCAM::saveProject() {}

void UCAM::loadProject(QString) {}

void UCAM::slotLoadJProject()
{
    openFileDialog(false);
}

void UCAM::slotSaveJProject()
{
    openFileDialog(true);
}

void UCAM::openFileDialog(bool save)
{
    if (fileDialog)
        return;
    fileDialog = new QFileDialog(this);
    fileDialog->setNameFilter(QStringLiteral("VEstrum CAM files (*.ucam)"));
    fileDialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const QString folder = KProjectAddContour::firstJobFolder();
    if (!folder.isEmpty())
        fileDialog->setDirectory(folder);
    if (save)
        connect(fileDialog, &QFileDialog::fileSelected, this, &UCAM::saveJProject);
    else
        connect(fileDialog, &QFileDialog::fileSelected, this, &UCAM::loadJProject);
    connect(fileDialog, &QFileDialog::rejected, this, &UCAM::fileDialogRejected);
    fileDialog->setModal(false);
    fileDialog->show();
}

void UCAM::fileDialogRejected()
{
    if (fileDialog)
        fileDialog->deleteLater();
    fileDialog = nullptr;
}

namespace
{
// What a project file worker gives back to the window thread.
struct FileWork {
    QString path;
    QString error;     // a file that could not be opened, read or written
    bool valid = false; // a read: the bytes were a project file
    KCamProjectFile file;
};
} // namespace

void UCAM::saveJProject(QString name)
{
    fileDialogRejected();
    if (!Parts || refusedWhileBusy("UCAM::saveJProject(QString)"))
        return;
    auto work = std::make_shared<FileWork>();
    work->path = KCamProjectFile::fileNameFor(name);
    const ZelCNCBase *core = zelcnc;
    const double leadSize = core ? core->importLeadSize() : 0.0;
    const double kerf = core ? core->importKerf() : 0.0;
    const bool rebuild = ProjectChanged.load();
    QVector<KImportPart *> *parts = Parts;
    // The canvas draws nothing of the project until it is handed the parts again.
    ++kprojectprocess_id;
    KCamProject::setBusy(QStringLiteral("UCAM::saveJProject(QString)"));
    showWaitBox();
    QThread *writer = QThread::create([work, parts, leadSize, kerf, rebuild] {
        std::function<void(QList<KSequencePart *> *)> remake;
        if (rebuild) {
            remake = [parts](QList<KSequencePart *> *) {
                makeSequence(parts);
                ProjectChanged.store(false);
            };
        }
        const QJsonObject object =
            KCamProjectFile::projectObject(leadSize, kerf, *parts, &SequenceList, remake);
        const QByteArray bytes = KCamProjectFile::toBytes(object, &work->error);
        if (!bytes.isEmpty())
            KCamProjectFile::writeFile(work->path, bytes, &work->error);
    });
    // A child of the page: the page deletes it, and its pending end, when it goes first.
    writer->setParent(this);
    fileThread = writer;
    QPointer<UCAM> page = this;
    connect(writer, &QThread::finished, writer, [writer, work, page] {
        writer->wait();
        writer->deleteLater();
        KCamProject::clearBusy();
        if (!page)
            return;
        page->fileThread = nullptr;
        page->hideWaitBox();
        page->handPartsToCanvas();
        if (!work->error.isEmpty()) {
            qDebug() << "Couldn't open save file:" << work->path;
            kmessage(QStringLiteral("Cannot save the CAM project %1: %2.").arg(work->path, work->error),
                     1);
        }
    });
    writer->start();
}

void UCAM::loadJProject(QString name)
{
    fileDialogRejected();
    {
        QFile probe(name);
        if (!probe.open(QIODevice::ReadOnly)) {
            qWarning() << "Couldn't open project file.";
            kmessage(QStringLiteral("Cannot open the CAM project %1: %2.").arg(name, probe.errorString()),
                     1);
            return;
        }
    }
    if (projectLoading) {
        qDebug() << "LoadCamProjectProcess==true ?? double click?";
        return;
    }
    if (refusedWhileBusy("UCAM::loadJProject(QString)"))
        return;
    ++kprojectprocess_id;
    showWaitBox();
    projectLoading = true;
    qDebug() << "11loadJCamProject()" << name;
    KCamProject::setBusy(QStringLiteral("UCAM::loadJProject(QString)"));
    auto work = std::make_shared<FileWork>();
    work->path = name;
    QPointer<KProgressBar> bar = waitBar;
    QThread *reader = QThread::create([work, bar] {
        QFile file(work->path);
        if (!file.open(QIODevice::ReadOnly)) {
            work->error = file.errorString();
            return;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            work->error = file.errorString();
            return;
        }
        QMetaObject::invokeMethod(
            bar.data(), [bar] {
                if (bar)
                    bar->setIntProgress(50);
            },
            Qt::QueuedConnection);
        work->valid = work->file.read(bytes);
    });
    reader->setParent(this);
    fileThread = reader;
    QPointer<UCAM> page = this;
    connect(reader, &QThread::finished, reader, [reader, work, page] {
        reader->wait();
        reader->deleteLater();
        KCamProject::clearBusy();
        if (!page)
            return;
        page->fileThread = nullptr;
        // A page that is being deleted takes nothing in.
        if (page->closing)
            return;
        page->loadedProject(work->file, work->path, work->valid, work->error);
    });
    reader->start();
}

void UCAM::finishFileThread()
{
    if (!fileThread)
        return;
    QThread *thread = fileThread;
    thread->wait();
    // The thread posted its end (a queued call on the thread object) before it finished.
    QCoreApplication::sendPostedEvents(thread, QEvent::MetaCall);
}

void UCAM::loadedProject(KCamProjectFile &file, const QString &path, bool valid,
                         const QString &error)
{
    if (!error.isEmpty() || !valid) {
        // The project, its sequence and the undo lists stay as they were.
        hideWaitBox();
        handPartsToCanvas();
        if (!error.isEmpty())
            kmessage(QStringLiteral("Cannot open the CAM project %1: %2.").arg(path, error), 1);
        else
            kmessage(QStringLiteral("%1 is not a CAM project file.").arg(path), 1);
        return;
    }
    // No selection entry outlives its part.
    camArea->clearHighlight();
    if (!Parts)
        Parts = new QVector<KImportPart *>;
    while (!Parts->isEmpty())
        delete Parts->takeFirst();
    if (copyParts)
        copyParts->clear();
    clearUndoLists();
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc)) {
        if (file.hasLeadSize)
            cnc->hpgl_lead_size = file.leadSize;
        if (file.hasKerf)
            cnc->hpgl_kerf = file.kerf;
    }
    if (projectSettings && projectSettings->isVisible())
        projectSettings->loadSettings();
    for (KImportPart *part : file.takeParts())
        Parts->append(part);
    clearSequence();
    SequenceList = file.takeSequence();
    KProjectProcess::updateBounds(Parts, &projectMin, &projectMax);
    resetSequenceNumber();
    // The re-process run remakes the cut paths and leads with the loaded kerf and lead size;
    // its end hides the wait box and clears projectLoading.
    applyProjectSettings();
    ProjectChanged.store(false);
}
