#pragma once

#include <tube/solid/tubedisplaystyle.h>

class TopoDS_Shape;

// TubeDisplaySink: where the tube model's shapes are drawn. The tube 3D view implements it;
// the tube model draws through it and works without one (engine tests). GUI thread.
class TubeDisplaySink
{
public:
    virtual ~TubeDisplaySink() = default;
    // Draws `shape` in `style`.
    virtual void displayShape(const TopoDS_Shape &shape, const TubeDisplayStyle &style) = 0;
    // Asks for a repaint once the cut lines were read back; the view schedules one.
    virtual void update() {}
};
