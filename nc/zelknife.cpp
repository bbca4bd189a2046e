#include <core/qcmdrec.h>
#include <nc/zelknife.h>

bool ZelKnife::makeKnifeStart(QVector<QCmdRec *> *input, QVector<QCmdRec *> *output, ZelJob *job)
{
    m_input = input;
    m_output = output;
    m_job = job;
    m_next = 0;
    if (m_output) {
        qDeleteAll(*m_output);
        m_output->clear();
    }
    return m_input && !m_input->isEmpty();
}

bool ZelKnife::makeKnifeBlock()
{
    if (!m_job || !m_input || !m_output)
        return false;
    const int end = qMin(m_input->size(), m_next + BlockRecords);
    for (; m_next < end; ++m_next)
        m_output->append(new QCmdRec(m_input->at(m_next)));
    return m_next < m_input->size();
}
