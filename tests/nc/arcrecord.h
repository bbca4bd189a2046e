#pragma once

#include <core/qcmdrec.h>

// An absolute arc record from `from` to `to` about `centre` (dir 1 counter-clockwise, -1
// clockwise) in `plane` (0 XY, 1 XZ, 2 YZ), the two first axes in its mask.
inline QCmdRec *arcRecord(ZelXPoint from, ZelXPoint to, ZelXPoint centre, int dir, int plane = 0)
{
    QCmdRec *r = new QCmdRec(QCmdRec::CodeArc);
    r->start = from;
    r->end = to;
    r->center = centre;
    r->arcDir = dir;
    r->state.absolute = 1;
    r->state.plane = plane;
    r->axisMask = 0x3;
    return r;
}
