#pragma once

#include <QString>
#include <QVector>

class QCmdRec;
class ZelJob;
struct KSurfaceCorrectionInput;

// Writes to `name` a copy of `records` (of `job`) with Z raised by the height map of `input`, by
// the installed surface correction (KSurfaceCorrection), and returns 1; 0 when no height point
// is probed, the input is cancelled, the write failed or no correction is installed.
int applyZMap(QVector<QCmdRec *> *records, QString name, const KSurfaceCorrectionInput &input,
              ZelJob *job);
