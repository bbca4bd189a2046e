#include <machine/zelpendant.h>

#include <QDebug>

void ZelPendant::updateMPG(unsigned count)
{
    qDebug() << "ZelPendant::updateMPG" << count;
}

void ZelPendant::updateMPG2(unsigned count)
{
    qDebug() << "ZelPendant::updateMPG2" << count;
}
