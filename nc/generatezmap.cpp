/*
 * Delegates to the installed correction; the null test comes first and yields false.
 */
#include <nc/generatezmap.h>
#include <nc/ksurfacecorrection.h>

bool generateZMap(QVector<QCmdRec *> *records, QString name)
{
    const KSurfaceCorrection *correction = surfaceCorrection();
    return correction && correction->generateZMap(records, name);
}
