#pragma once

#include <QtGlobal>

// Show2DCmd: one move of a program as the 2D toolpath view keeps it in its display lists: start,
// end and centre in program units, the program line, the kind of move and the tool that colours
// it. A plain record owned by the view list that holds it. GUI thread.
class Show2DCmd
{
public:
    // Sets `tool` only: the first entry of the core object's tool table, or the current tool
    // (G-variable 5400) when the table is empty; 0 without a core object. The converters fill
    // the rest.
    Show2DCmd();
    // A copy of every field of `other`.
    explicit Show2DCmd(const Show2DCmd *other);

    // Directions of the start and end point seen from the centre (radians) and the start radius.
    double getStartAn() const;
    double getEndAn() const;
    double getSRadius1() const;

    double x0 = 0, y0 = 0;
    double x1 = 0, y1 = 0;
    double cx = 0, cy = 0;
    qint32 line = 0;
    // 89 rapid, 90 straight feed, 91 arc, 200 and 201 technology records, 97 comment; readers
    // use the low 12 bits.
    qint16 code = 0;
    // Arcs: +1 counter-clockwise, -1 clockwise; other kinds: the rounded technology code.
    qint16 dir = 0;
    qint16 tool = 0;
    // The technology value, set only when `dir` is 2195.
    qint16 value = 0;
};
