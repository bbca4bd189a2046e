#pragma once

// The CAM screen's way of running the project processing worker, for the tests: one worker
// without parent on a QThread of its own, wired as the screen wires it (started to process,
// finished to quit and deleteLater, the thread's finished to its deleteLater, partsUpdated and
// partsDone to the view refresh). The view refresh reads every project part's leads, but
// returns at once while kproject_processing is set; finished() refreshes. The worker's signals
// are relayed on the window thread, where the tests' spies wait on them. The flag is read
// with the atomic's order, so what the worker wrote before clearing it is seen after.
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kprojectprocess.h>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVector>

#include <functional>

class ProjectView : public QObject
{
    Q_OBJECT

public:
    // Starts one worker on the project list; `prepare` sees it before it moves to its thread
    // (the mode, the hooks, the added-parts list).
    void start(double scale, QVector<KImportPart *> *parts, QVector<KImportPart *> *imported,
               QPointF *min, QPointF *max,
               const std::function<void(KProjectProcess &)> &prepare = {})
    {
        m_parts = parts;
        auto *thread = new QThread;
        auto *worker = new KProjectProcess;
        worker->processSetup(scale, parts, imported, min, max);
        if (prepare)
            prepare(*worker);
        worker->moveToThread(thread);
        // Ahead of the thread's own deleteLater: the thread's end is waited for while the
        // thread object still exists.
        m_ended = false;
        connect(thread, &QThread::finished, this, &ProjectView::threadEnded);
        connect(thread, &QThread::started, worker, &KProjectProcess::process);
        connect(worker, &KProjectProcess::finished, thread, &QThread::quit);
        connect(worker, &KProjectProcess::finished, worker, &QObject::deleteLater);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        connect(worker, &KProjectProcess::partsUpdated, this, &ProjectView::refresh);
        connect(worker, &KProjectProcess::partsDone, this, &ProjectView::refresh);
        connect(worker, &KProjectProcess::finished, this, &ProjectView::finishRun);
        connect(worker, &KProjectProcess::partsUpdated, this, &ProjectView::partsUpdated);
        connect(worker, &KProjectProcess::partsDone, this, &ProjectView::partsDone);
        connect(worker, &KProjectProcess::progress, this, &ProjectView::progress);
        m_thread = thread;
        thread->start(QThread::InheritPriority);
    }

    // Starts a worker and waits for its finished() and for its thread to be gone.
    bool run(double scale, QVector<KImportPart *> *parts, QVector<KImportPart *> *imported,
             QPointF *min, QPointF *max,
             const std::function<void(KProjectProcess &)> &prepare = {})
    {
        QSignalSpy done(this, &ProjectView::finished);
        start(scale, parts, imported, min, max, prepare);
        return done.wait(60000) && waitIdle();
    }

    // True once the last worker's thread has ended and been released.
    bool waitIdle()
    {
        return QTest::qWaitFor([this] { return m_ended && m_thread.isNull(); }, 60000);
    }

    // What the last refresh read: every lead's points summed, and the leads counted.
    double leadSum = 0.0;
    int leadCount = 0;
    int refreshes = 0;

public slots:
    void refresh()
    {
        if (kproject_processing.load() != 0)
            return;
        readLeads();
    }

signals:
    void finished();
    void partsUpdated();
    void partsDone();
    void progress(int percent);

private slots:
    // The thread said it finished: waiting for its end orders all it did before what follows.
    void threadEnded()
    {
        if (auto *thread = qobject_cast<QThread *>(sender()))
            thread->wait();
        m_ended = true;
    }
    // Every run has cleared kproject_processing when it says finished(): the refresh reads.
    void finishRun()
    {
        refresh();
        emit finished();
    }

private:
    void readLeads()
    {
        leadSum = 0.0;
        leadCount = 0;
        ++refreshes;
        if (!m_parts)
            return;
        for (KImportPart *part : qAsConst(*m_parts))
            readLeads(part);
    }
    void readLeads(KImportPart *part)
    {
        for (const KLead *lead : qAsConst(part->leads)) {
            leadSum += lead->x0 + lead->y0 + lead->x1 + lead->y1 + lead->x2 + lead->y2 +
                       lead->x3 + lead->y3 + lead->radius0;
            ++leadCount;
        }
        if (part->children) {
            for (KImportPart *hole : qAsConst(*part->children))
                readLeads(hole);
        }
    }

    QVector<KImportPart *> *m_parts = nullptr;
    QPointer<QThread> m_thread;
    bool m_ended = true;
};
