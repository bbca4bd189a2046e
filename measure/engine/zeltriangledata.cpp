#include <measure/engine/zeltriangledata.h>

#include <measure/engine/zelcorrectiondata.h>
#include <nc/ktriangle.h>

namespace
{

// The triangle of the corners' program positions as the height map's triangle, whose inside
// and distance tests are the same.
KTriangle programTriangle(const ZelTriangleData &t)
{
    KTriangle k;
    k.x0 = t.vertexA->x;
    k.y0 = t.vertexA->y;
    k.x1 = t.vertexB->x;
    k.y1 = t.vertexB->y;
    k.x2 = t.vertexC->x;
    k.y2 = t.vertexC->y;
    return k;
}

} // namespace

bool ZelTriangleData::inside(double x, double y) const
{
    return programTriangle(*this).inside(x, y);
}

double ZelTriangleData::distanceTo(double x, double y) const
{
    return programTriangle(*this).distanceTo(x, y);
}

void ZelTriangleData::map(double &x, double &y) const
{
    const double nx = transform[0][0] * x + transform[0][1] * y + transform[0][2];
    const double ny = transform[1][0] * x + transform[1][1] * y + transform[1][2];
    x = nx;
    y = ny;
}
