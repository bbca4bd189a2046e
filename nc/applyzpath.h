#pragma once

#include <QString>
#include <QVector>

class QCmdRec;

// Cuts the lines and arcs of `records` in place into pieces of at most 1, then writes to `name` a
// copy with Z corrected by the heights measured along the path and returns 1; 0 when no surface
// path has been measured (always, until the probing tools exist).
int applyZPath(QVector<QCmdRec *> *records, QString name);
