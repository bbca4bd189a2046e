/*
 * Looks the correction up per call and returns its answer, or false without one.
 */
#include <nc/generatezpath.h>
#include <nc/ksurfacecorrection.h>

bool generateZPath(QVector<QCmdRec *> *records, QString name)
{
    const KSurfaceCorrection *correction = surfaceCorrection();
    return correction && correction->generateZPath(records, name);
}
