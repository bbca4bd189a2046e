#include <nc/applyzmap.h>

int applyZMap(QVector<QCmdRec *> *records, QString name)
{
    Q_UNUSED(records);
    Q_UNUSED(name);
    return 0;
}
