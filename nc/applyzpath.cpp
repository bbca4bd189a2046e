/*
 * Passes the records to the installed correction, or without one cuts them in place and reports 0.
 */
#include <nc/applyzpath.h>
#include <nc/ksurfacecorrection.h>
#include <nc/splitcmd.h>

int applyZPath(QVector<QCmdRec *> *records, QString name, const KSurfaceCorrectionInput &input,
               ZelJob *job)
{
    if (const KSurfaceCorrection *correction = surfaceCorrection())
        return correction->applyZPath(records, name, input, job) ? 1 : 0;
    splitCmd(records, 1.0);
    return 0;
}
