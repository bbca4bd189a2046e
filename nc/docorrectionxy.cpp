/*
 * Asks for the installed surface correction on each call and hands both lists straight to it,
 * keeping no pointer between calls.
 */
#include <nc/docorrectionxy.h>

#include <core/kmessage.h>
#include <nc/ksurfacecorrection.h>

void doCorrectionXY(QVector<QCmdRec *> *input, QVector<QCmdRec *> *output, const QString &jobName)
{
    if (const KSurfaceCorrection *correction = surfaceCorrection())
        correction->doCorrectionXY(input, output, jobName);
    else
        kmessage(QStringLiteral("Error: Empty Camera Data, cannot proceed"), 1);
}
