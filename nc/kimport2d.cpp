#include <nc/kimport2d.h>
#include <nc/zelxnpoint.h>

#include <cmath>

namespace
{

X3Point xyzOf(const ZelXNPoint *p)
{
    return p ? X3Point(p->x, p->y, p->z) : X3Point();
}

} // namespace

KImport2D::KImport2D(int type_, const ZelXNPoint *start_, const ZelXNPoint *end_,
                     const ZelXNPoint *centre_)
    : type(type_), nLine(end_ ? end_->lineIndex : -1), start(xyzOf(start_)), end(xyzOf(end_)),
      centre(xyzOf(centre_))
{
    if (type == ArcClockwise || type == ArcCounterClockwise)
        radius = std::hypot(start.x - centre.x, start.y - centre.y);
}
