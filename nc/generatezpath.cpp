#include <nc/generatezpath.h>

void generateZPath(QVector<QCmdRec *> *records, QString name)
{
    Q_UNUSED(records);
    Q_UNUSED(name);
}
