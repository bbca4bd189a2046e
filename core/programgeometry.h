#pragma once

#include <QVector>

class QCmdRec;
class ZelXPoint;
struct XRect;

// Geometry of program records that reads the core object's offsets: the extents of a record
// list in work coordinates (the XY correction) and the lathe tool-nose correction (the
// interpreter's start-point search). No state; they read the core object on the caller's
// thread and change only their arguments. Without a core object every offset is 0.

// Extents of `list` in work coordinates into `rect`, starting from the active work offset in
// x, y and z and following every G54..G59 and G59.1..G59.3 record of the list. Rapids, lines
// and arcs (with their extreme points) widen the axes x to v; every axis is seeded from the
// first record's start point, the maximum 0.001 above it. -1 (and `rect` untouched) for a
// missing or empty list, otherwise 0.
int getProgramRect(XRect &rect, QVector<QCmdRec *> *list);

// Shifts the X of `start` and `end` by the X nose correction of the record's tool as the
// record's lathe compensation in force (`latheCompPrev`) and requested (`latheComp`) say, and
// adds the tool's Z correction to both Z. A cancelled compensation marks X as moved in the
// record's axis mask unless the record is in machine coordinates.
void latheToolCorrection2(QCmdRec *rec, ZelXPoint &start, ZelXPoint &end);
