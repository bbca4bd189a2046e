#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cam/kprojectprocess.h>
#include <cam/kprojectrun.h>
#include <cam/kundorecord.h>

#include <QDebug>
#include <QThread>

namespace
{

// Every part of the list and of its parts' hole trees.
void collectParts(const QVector<KImportPart *> *parts, QSet<KImportPart *> &out)
{
    if (!parts)
        return;
    for (KImportPart *part : *parts) {
        if (!part)
            continue;
        out.insert(part);
        collectParts(part->children, out);
    }
}

} // namespace

KProjectRun::KProjectRun(const Setup &setup)
    : m_setup(setup), m_owner(setup.owner), m_hasOwner(setup.owner != nullptr)
{
    if (setup.boundsMin)
        m_min = *setup.boundsMin;
    if (setup.boundsMax)
        m_max = *setup.boundsMax;
}

KProjectRun::~KProjectRun()
{
    if (m_setup.ownsAddParts && m_setup.addParts) {
        qDeleteAll(*m_setup.addParts);
        delete m_setup.addParts;
    }
}

QString KProjectRun::busyText()
{
    return QStringLiteral("a project processing run");
}

KProjectRun *KProjectRun::start(const Setup &setup,
                                const std::function<void(KProjectProcess &)> &prepare)
{
    auto *run = new KProjectRun(setup);
    auto *thread = new QThread;
    auto *worker = new KProjectProcess;
    run->m_thread = thread;
    run->m_worker = worker;
    worker->processSetup(setup.scale, setup.projectParts, setup.addParts,
                         setup.boundsMin ? &run->m_min : nullptr,
                         setup.boundsMax ? &run->m_max : nullptr);
    worker->mode = setup.mode;
    worker->addedParts = setup.addedParts ? &run->m_added : nullptr;
    if (prepare)
        prepare(*worker);
    worker->moveToThread(thread);

    // Ahead of the thread's own deleteLater: the end is handled while the thread still exists.
    connect(thread, &QThread::finished, run, &KProjectRun::threadEnded);
    connect(thread, &QThread::started, worker, &KProjectProcess::process);
    connect(worker, &KProjectProcess::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Queued to the window thread; a report posted by the worker's thread comes before that
    // thread's finished(). Connected by name: a queued call then carries the method's number,
    // not a functor the worker's end would release while the window thread still reads it.
    connect(worker, SIGNAL(finished()), thread, SLOT(quit()));
    connect(worker, SIGNAL(partsUpdated()), run, SLOT(holdUpdated()));
    connect(worker, SIGNAL(partsDone()), run, SLOT(holdDone()));
    connect(worker, SIGNAL(progress(int)), run, SIGNAL(progress(int)));

    if (setup.mode == 10)
        collectParts(setup.projectParts, run->m_partsBefore);
    KCamProject::setBusy(busyText());
    kprojectprocess_id.fetch_add(1);
    thread->start(QThread::InheritPriority);
    return run;
}

void KProjectRun::holdUpdated()
{
    m_held << Updated;
}

void KProjectRun::holdDone()
{
    m_held << Done;
}

void KProjectRun::threadEnded()
{
    // Waiting for the thread orders everything the worker wrote before what follows.
    m_thread->wait();
    m_worker = nullptr;
    if (!m_hasOwner || m_owner) {
        if (m_setup.boundsMin)
            *m_setup.boundsMin = m_min;
        if (m_setup.boundsMax)
            *m_setup.boundsMax = m_max;
        if (m_setup.addedParts)
            *m_setup.addedParts += m_added;
    }
    if (m_setup.mode == 10) {
        QSet<KImportPart *> after;
        collectParts(m_setup.projectParts, after);
        if (after != m_partsBefore) {
            qDebug() << "The project's parts changed in the run: the undo steps are dropped";
            clearUndoLists();
        }
    }
    KCamProject::clearBusy();
    const QVector<Report> held = m_held;
    m_held.clear();
    for (Report report : held) {
        if (report == Updated)
            emit partsUpdated();
        else
            emit partsDone();
    }
    emit ended();
    deleteLater();
}
