#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cam/kprojectprocess.h>
#include <cam/kprojectrun.h>

#include <QThread>

KProjectRun::KProjectRun(const Setup &setup) : m_setup(setup) {}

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
    worker->processSetup(setup.scale, setup.projectParts, setup.addParts, setup.boundsMin,
                         setup.boundsMax);
    worker->mode = setup.mode;
    worker->addedParts = setup.addedParts;
    if (prepare)
        prepare(*worker);
    worker->moveToThread(thread);

    // Ahead of the thread's own deleteLater: the end is handled while the thread still exists.
    connect(thread, &QThread::finished, run, &KProjectRun::threadEnded);
    connect(thread, &QThread::started, worker, &KProjectProcess::process);
    connect(worker, &KProjectProcess::finished, thread, &QThread::quit);
    connect(worker, &KProjectProcess::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Queued to the run on the window thread; a report posted by the worker's thread comes
    // before that thread's finished().
    connect(worker, &KProjectProcess::partsUpdated, run, [run] { run->m_held << Updated; });
    connect(worker, &KProjectProcess::partsDone, run, [run] { run->m_held << Done; });
    connect(worker, &KProjectProcess::progress, run, &KProjectRun::progress);

    KCamProject::setBusy(busyText());
    kprojectprocess_id.fetch_add(1);
    thread->start(QThread::InheritPriority);
    return run;
}

void KProjectRun::threadEnded()
{
    // Waiting for the thread orders everything the worker wrote before what follows.
    m_thread->wait();
    m_worker = nullptr;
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
