/*
 * Stores any tool length unchanged; for the log line alone, magnitudes below 0.001 count as zero.
 */
#include <machine/ktool.h>

#include <core/zelcncbase.h>

#include <QDebug>
#include <cmath>

void KTool::setLength_(double value)
{
    if (std::fabs(value) < 0.001 && zelcnc && zelcnc->getIVariable(4008) == 49)
        qDebug() << "KTool::setLength_()" << value << 49 << "PotIndex=" << potIndex;
    length = value;
}
