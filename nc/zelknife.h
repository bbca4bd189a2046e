#pragma once

#include <QObject>
#include <QVector>

class QCmdRec;
class ZelJob;

// Tangential-knife processor of a job. Until the knife motion itself is built it passes the
// records of its input through unchanged, one block per call. A null job means the pass has not
// started.
class ZelKnife : public QObject
{
    Q_OBJECT

public:
    explicit ZelKnife(QObject *parent) : QObject(parent) {}

    // Remembers the lists and the job, empties the output (its records deleted); true when the
    // input holds records.
    bool makeKnifeStart(QVector<QCmdRec *> *input, QVector<QCmdRec *> *output, ZelJob *job);
    // Appends the next block of records to the output; false when the input is used up.
    bool makeKnifeBlock();
    ZelJob *job() const { return m_job; }
    void clearJob() { m_job = nullptr; }

    static constexpr int BlockRecords = 1024;

private:
    QVector<QCmdRec *> *m_input = nullptr;
    QVector<QCmdRec *> *m_output = nullptr;
    ZelJob *m_job = nullptr;
    int m_next = 0;
};
