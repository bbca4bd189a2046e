#include <nc/generatezmap.h>

void generateZMap(QVector<QCmdRec *> *records, QString name)
{
    Q_UNUSED(records);
    Q_UNUSED(name);
}
