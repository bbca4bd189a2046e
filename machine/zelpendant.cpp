#include <machine/zelpendant.h>

#include <core/numeric.h>

#include <QDebug>

void ZelPendant::updateMPG(unsigned count)
{
    qDebug() << "ZelPendant::updateMPG" << count;
    last_count = count;
}

void ZelPendant::updateMPG2(unsigned count)
{
    qDebug() << "ZelPendant::updateMPG2" << count;
    last_count = unsigned(iround(count * count_scale));
}

void ZelPendant::setAxisType(int code)
{
    axis_selector = quint8(code);
    if ((code >= 1 && code <= 9) || (code >= 32 && code <= 35) || code >= 100)
        axis = code;
}
