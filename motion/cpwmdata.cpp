#include <motion/cpwmdata.h>

#include <QDebug>

CPWMData::CPWMData(const CPrivodRec *line)
{
    DriveCmd = CadrPowerData;
    m_bytes.header.type = CadrPowerData;
    m_bytes.header.length = quint8(S_pwmdata_t::length(0));
    if (line)
        numNC = line->numNC;
}

void CPWMData::Debug() const
{
    qDebug() << "pwmdata: count" << int(m_bytes.count);
}

int CPWMData::SetData(QList<CDataLine> *list)
{
    m_bytes.header.type = CadrPowerData;
    int count = 0;
    int steps = 0;
    // More pairs than MaxPairs would make a block longer than a link frame carries; the board
    // would never acknowledge it and it would be resent for ever.
    while (list && !list->isEmpty() && count < S_pwmdata_t::MaxPairs) {
        const CDataLine item = list->takeFirst();
        m_bytes.pair[count].power = item.power;
        m_bytes.pair[count].duration = quint8(item.steps);
        steps += m_bytes.pair[count].duration;
        ++count;
    }
    m_bytes.count = quint8(count);
    m_bytes.header.length = quint8(S_pwmdata_t::length(count));
    return steps;
}
