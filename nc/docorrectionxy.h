#pragma once

#include <QString>
#include <QVector>

class QCmdRec;

// Appends to `output` a copy of every record of `input` with X and Y corrected by the camera's
// measured markers, through the installed surface correction (KSurfaceCorrection); `jobName`
// names the job in the operator's messages. Without an installed correction there are no
// camera data: it posts "Error: Empty Camera Data, cannot proceed" and appends nothing.
void doCorrectionXY(QVector<QCmdRec *> *input, QVector<QCmdRec *> *output,
                    const QString &jobName = QString());
