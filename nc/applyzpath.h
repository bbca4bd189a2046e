#pragma once

#include <QString>
#include <QVector>

class QCmdRec;
class ZelJob;
struct KSurfaceCorrectionInput;

// Cuts the lines and arcs of `records` in place into pieces of at most 1, then writes to `name`
// a copy with Z raised by the heights of `input` probed along the path and returns 1, by the
// installed surface correction (KSurfaceCorrection); 0 when no height point is probed, the
// input is cancelled or the write failed. Without a correction the records are cut and 0 is
// returned.
int applyZPath(QVector<QCmdRec *> *records, QString name, const KSurfaceCorrectionInput &input,
               ZelJob *job);
