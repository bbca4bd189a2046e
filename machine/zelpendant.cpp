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
