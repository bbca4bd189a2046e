#pragma once

#include <QtGlobal>

// The parser's 2-D display record of one move (CProgram::dxf2show, scaleXY and flip2D): start,
// end and centre in x/y (machine units), the record code (89 rapid, 90 line, 91 arc), the arc
// direction (-1 clockwise, +1 counter-clockwise) and the tool. A plain value, smaller than the
// 2D view's own record (Show2DCmd) and never mixed with it.
class Show2DMove
{
public:
    // Takes the tool from the core object: the first of its tool list, or the current tool
    // (G-variable 5400) when the list is empty; 0 without a core object. The other fields are
    // left for the caller to fill.
    Show2DMove();

    double startX;
    double startY;
    double endX;
    double endY;
    double centerX;
    double centerY;
    qint16 code;
    qint16 dir;
    qint16 tool;
};
