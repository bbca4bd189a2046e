#include <core/qcmdrec.h>
#include <nc/ckerf.h>
#include <nc/zeljob.h>

void CKerf::makeStart(QVector<QCmdRec *> *input, QVector<QCmdRec *> *output, ZelJob *job)
{
    Q_UNUSED(m_secondary);
    m_input = input;
    m_output = output;
    m_job = job;
    m_next = 0;
}

bool CKerf::makeTRCBlock()
{
    if (!m_job || !m_output)
        return false;
    for (int i = 0; i < BlockRecords; ++i) {
        QCmdRec record;
        int number = -1;
        if (!m_job->getACmd_NS(&record, m_next, number))
            return false;
        m_output->append(new QCmdRec(&record));
        ++m_next;
    }
    return true;
}
