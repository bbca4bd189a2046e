#pragma once

#include <QString>
#include <QVector>

class QCmdRec;

// Writes to `name` a copy of `records` with Z raised by the probed height map, by the installed
// surface correction (KSurfaceCorrection), and returns 1; 0 when no height point is probed,
// the write failed or no correction is installed.
int applyZMap(QVector<QCmdRec *> *records, QString name);
