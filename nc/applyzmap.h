#pragma once

#include <QString>
#include <QVector>

class QCmdRec;

// Writes to `name` a copy of `records` with Z corrected by the measured height map and returns 1;
// 0 when no height points have been measured. No height map is measured until the probing tools
// exist, so it writes nothing and returns 0.
int applyZMap(QVector<QCmdRec *> *records, QString name);
