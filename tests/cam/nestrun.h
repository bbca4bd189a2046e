#pragma once

// The CAM screen's way of running a nesting, for the tests: one run at a time ("Nesting is
// running, exit" while one is active), none without parts; the run made from a copy of the
// settings, its progress kept, and on its finished() the sequence made again from the moved
// parts, the external leads placed again and the run released.
#include <cam/ksequencepart.h>
#include <cam/nest/knest.h>

#include <QDebug>
#include <QObject>
#include <QPointer>
#include <QSignalSpy>
#include <QVector>

class NestScreen : public QObject
{
    Q_OBJECT

public:
    // Starts a run; false when none was started.
    bool startNest(const knest_config_t &config, QVector<KImportPart *> *parts, unsigned seed)
    {
        if (m_run) {
            qDebug() << "Nesting is running, exit";
            return false;
        }
        if (!parts || parts->isEmpty())
            return false;
        m_parts = parts;
        m_run = new KNest(config, parts, seed);
        connect(m_run, &KNest::finished, this, &NestScreen::finishNest);
        connect(m_run, &KNest::updateNestProgress, this,
                [this](int percent) { progress.append(percent); });
        return true;
    }
    // Starts a run and waits for its end.
    bool nest(const knest_config_t &config, QVector<KImportPart *> *parts, unsigned seed)
    {
        QSignalSpy done(this, &NestScreen::nestFinished);
        return startNest(config, parts, seed) && done.wait(120000) &&
               QTest::qWaitFor([this] { return m_run.isNull(); }, 60000);
    }
    KNest *run() const { return m_run; }

    QVector<int> progress;
    int finishes = 0;

signals:
    void nestFinished();

private slots:
    void finishNest()
    {
        ++finishes;
        if (m_parts)
            makeSequence(m_parts);
        remakeExtLeads();
        m_run->deleteLater();
        emit nestFinished();
    }

private:
    QPointer<KNest> m_run;
    QVector<KImportPart *> *m_parts = nullptr;
};
