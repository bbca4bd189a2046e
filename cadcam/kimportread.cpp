/*
 * Runs an import on a worker thread while the window thread shows how far it has come. start()
 * takes the import guard, then makes the thread and a timer whose ticks let stepBox() turn two
 * polled values into box steps. threadEnded() and the destructor both finish through endRead(),
 * which acts once and gives the guard back last.
 */
#include <cam/cdr/kcdr.h>
#include <cam/dxf/kdxf.h>
#include <cam/importlayers.h>
#include <cam/khpgl.h>
#include <cadcam/kimportread.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QThread>
#include <QTimer>

#include <algorithm>

namespace
{

// The box's steps: half for the reader, half for what follows it.
constexpr int BoxSteps = 10;
constexpr int StageSteps = BoxSteps / 2;
constexpr int BoxStepMs = 100;

} // namespace

KImportRead::KImportRead(QObject *parent) : QObject(parent) {}

KImportRead *KImportRead::start(const QString &text, std::function<void(KImportRead &)> work,
                                QObject *parent)
{
    // The guard is taken before anything is made, so a refusal leaves nothing to undo.
    if (!beginImportRead())
        return nullptr;
    auto *read = new KImportRead(parent);
    read->m_thread = QThread::create([read, work = std::move(work)] { work(*read); });
    // The thread emits finished from its own side; queueing it runs threadEnded on the window
    // thread, where the box and the timer live.
    connect(read->m_thread, &QThread::finished, read, &KImportRead::threadEnded,
            Qt::QueuedConnection);
    read->m_timer = new QTimer(read);
    connect(read->m_timer, &QTimer::timeout, read, &KImportRead::stepBox);
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
        dialogs->openProgressBox(text);
        read->m_boxOpen = true;
    }
    read->m_timer->start(BoxStepMs);
    read->m_thread->start();
    return read;
}

KImportRead::~KImportRead()
{
    endRead();
}

void KImportRead::stepBox()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!m_boxOpen || !dialogs)
        return;
    const int permille = std::clamp(ImportProgress.load(), 0, 1000);
    // Stage 1 at 620 permille gives 5 + 620 * 5 / 1000 = 8 steps; the integer division rounds
    // down.
    const int reached =
        std::min(BoxSteps, std::clamp(stage.load(), 0, 1) * StageSteps + permille * StageSteps / 1000);
    while (m_steps < reached) {
        dialogs->incProgress();
        ++m_steps;
    }
}

void KImportRead::threadEnded()
{
    endRead();
    emit finished();
    deleteLater();
}

void KImportRead::endRead()
{
    // After a normal end the destructor comes here a second time, when the thread is already
    // deleted.
    if (m_ended)
        return;
    m_ended = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_timer->stop();
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (m_boxOpen && dialogs) {
        while (m_steps < BoxSteps) {
            dialogs->incProgress();
            ++m_steps;
        }
        dialogs->closeProgressBox();
    }
    m_boxOpen = false;
    endImportRead();
}

bool readDrawingWith(const QString &path, KHpgl *hpgl, KCdr *cdr, KDxf *dxf, QString *error)
{
    // With all three readers null the result is false and the error text is left as it was.
    bool read = false;
    if (hpgl) {
        read = hpgl->openHPGL(path);
        *error = hpgl->lastError();
    } else if (cdr) {
        read = cdr->openCDR(path) == 0;
        *error = cdr->lastError();
    } else if (dxf) {
        read = dxf->openDxf(path);
        *error = dxf->lastError();
    }
    return read;
}
