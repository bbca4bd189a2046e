#pragma once

#include <QString>
#include <QVector>

class QCmdRec;

// Writes to `name` the height-map probing program over the XY hull of `records`. The probing
// program writer is not built yet: nothing is written.
void generateZMap(QVector<QCmdRec *> *records, QString name);
