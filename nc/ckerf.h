#pragma once

#include <QVector>

class QCmdRec;
class ZelJob;

// Tool-radius (kerf) compensation processor of a job. Until the compensation itself is built it
// passes the records of its input through unchanged, one block per call, so that the job's
// readers already serve the processed list. A null job means the pass has not started.
class CKerf
{
public:
    explicit CKerf(bool secondary) : m_secondary(secondary) {}

    // Remembers the lists and the job and prepares a new pass.
    void makeStart(QVector<QCmdRec *> *input, QVector<QCmdRec *> *output, ZelJob *job);
    // Appends the next block of records to the output, reading the input through the job's
    // getACmd_NS with the job's lock held. False when the input is used up.
    bool makeTRCBlock();
    ZelJob *job() const { return m_job; }
    void clearJob() { m_job = nullptr; }

    static constexpr int BlockRecords = 1024;

private:
    bool m_secondary;
    QVector<QCmdRec *> *m_input = nullptr;
    QVector<QCmdRec *> *m_output = nullptr;
    ZelJob *m_job = nullptr;
    int m_next = 0;
};
