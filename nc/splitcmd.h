#pragma once

#include <QVector>

class QCmdRec;

// Replaces every line and arc of `records` by floor(its length / `length`) + 1 equal line
// pieces, in place (the surface corrections move Z along short pieces). Other records stay.
void splitCmd(QVector<QCmdRec *> *records, double length);

// Length of a move over X, Y and Z.
double moveLengthXYZ(const QCmdRec *r);

// Appends `rec` to `out` cut into `pieces` equal line pieces: a line or rapid along its
// straight path, an arc along its curve in its plane (helix axis and further axes linear).
// The pieces are copies of `rec` with code line (an arc) or its own code; the centre of each
// holds its increments.
void appendPieces(const QCmdRec *rec, int pieces, QVector<QCmdRec *> *out);
