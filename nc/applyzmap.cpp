#include <nc/applyzmap.h>
#include <nc/ksurfacecorrection.h>

int applyZMap(QVector<QCmdRec *> *records, QString name)
{
    const KSurfaceCorrection *correction = surfaceCorrection();
    return correction && correction->applyZMap(records, name) ? 1 : 0;
}
