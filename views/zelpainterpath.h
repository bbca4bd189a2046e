#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

// ZelPainterPath: a painter path of many moves of one colour code (a tool number, or a laser
// mode number on a laser cutting table), in program units. The trace paths also keep the
// program line of each path element. Owned by the view's path list that holds it. GUI thread.
class ZelPainterPath : public QPainterPath
{
public:
    // A path that starts with a move to `p`.
    ZelPainterPath(const QPointF &p, int colorCode);
    // The same; `elementLines` = [line], the line of the starting move.
    ZelPainterPath(const QPointF &p, int colorCode, int line);

    // Pads `elementLines` with its last entry (0 when empty) up to the element count, then adds
    // a line to (x, y) with program line `line`: entry i is then the line of element i.
    void line2(double x, double y, int line);

    int colorCode = 0;
    QList<int> elementLines;
    // A piece of a path too long for one drawing call (the 2D view goes on in a new path at
    // PieceElements): never filled, as the whole path would not be.
    bool piece = false;
    static constexpr int PieceElements = 65536;
};
