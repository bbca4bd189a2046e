#include <nc/applyzpath.h>
#include <nc/splitcmd.h>

int applyZPath(QVector<QCmdRec *> *records, QString name)
{
    Q_UNUSED(name);
    splitCmd(records, 1.0);
    return 0;
}
