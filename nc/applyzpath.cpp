#include <nc/applyzpath.h>
#include <nc/ksurfacecorrection.h>
#include <nc/splitcmd.h>

int applyZPath(QVector<QCmdRec *> *records, QString name)
{
    if (const KSurfaceCorrection *correction = surfaceCorrection())
        return correction->applyZPath(records, name) ? 1 : 0;
    splitCmd(records, 1.0);
    return 0;
}
