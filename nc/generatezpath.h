#pragma once

#include <QString>
#include <QVector>

class QCmdRec;

// Writes to `name` the probing job that follows the path of `records`, by the installed surface
// correction (KSurfaceCorrection); true when it was written (a job without lines or arcs writes
// none). Without one nothing is written.
bool generateZPath(QVector<QCmdRec *> *records, QString name);
