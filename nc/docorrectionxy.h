#pragma once

#include <QVector>

class QCmdRec;

// Appends to `output` a copy of every record of `input` with X and Y corrected by the camera
// calibration. Without camera data (always, until the camera calibration exists) it posts
// "Error: Empty Camera Data, cannot proceed" and appends nothing.
void doCorrectionXY(QVector<QCmdRec *> *input, QVector<QCmdRec *> *output);
