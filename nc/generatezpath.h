#pragma once

#include <QString>
#include <QVector>

class QCmdRec;

// Writes to `name` the probing program that follows the path of `records`. The probing program
// writer is not built yet: nothing is written.
void generateZPath(QVector<QCmdRec *> *records, QString name);
