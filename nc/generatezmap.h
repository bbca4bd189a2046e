#pragma once

#include <QString>
#include <QVector>

class QCmdRec;

// Writes to `name` the grid probing job over the area of `records` by the installed surface
// correction (KSurfaceCorrection); true when it was written. Without one nothing is written.
bool generateZMap(QVector<QCmdRec *> *records, QString name);
