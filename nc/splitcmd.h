#pragma once

#include <QVector>

class QCmdRec;
class ZelXPoint;

// Cuts every line and arc of `records` in place into n = floor(its length / `length`) + 1
// pieces (the surface corrections move Z along short pieces); a record of n = 1 stays whole.
// A line's pieces are lines of equal length, all axes linear. An arc is cut at least once per
// quarter turn into arcs of its own circle (centre and direction kept; a spiral's radius runs
// linearly), the helix axis and the further axes linear; an arc of the invalid plane stays
// whole with a warning. The pieces are copies of the record inserted before it, the record
// itself the last piece; only the first keeps the on-the-fly code. Other records stay. The
// length is the core object's planning length (getCmdLength) when one exists.
void splitCmd(QVector<QCmdRec *> *records, double length);

// The point at `f` (0 to 1) of the way from a to b, all nine axes linear.
ZelXPoint linearPoint(const ZelXPoint &a, const ZelXPoint &b, double f);

// Length of a move over X, Y and Z.
double moveLengthXYZ(const QCmdRec *r);

// Appends `rec` to `out` cut into `pieces` equal line pieces: a line or rapid along its
// straight path, an arc along its curve in its plane (helix axis and further axes linear).
// The pieces are copies of `rec` with code line (an arc) or its own code; the centre of each
// holds its increments.
void appendPieces(const QCmdRec *rec, int pieces, QVector<QCmdRec *> *out);
