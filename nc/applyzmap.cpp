/*
 * Passes the records to the installed surface correction; a missing correction and a failed one
 * both give 0.
 */
#include <nc/applyzmap.h>
#include <nc/ksurfacecorrection.h>

int applyZMap(QVector<QCmdRec *> *records, QString name, const KSurfaceCorrectionInput &input,
              ZelJob *job)
{
    const KSurfaceCorrection *correction = surfaceCorrection();
    return correction && correction->applyZMap(records, name, input, job) ? 1 : 0;
}
