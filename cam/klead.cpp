#include <cam/klead.h>

#include <cam/camcore.h>
#include <cam/kcontour.h>
#include <core/zelcncbase.h>

#include <cmath>

KLead::KLead()
{
    ZelCNCBase &core = camCore();
    type = core.getIVariable(8750);
    style = core.importLeadStyle();
    overcut = core.importOvercut();
    overcut_size = core.importOvercutSize();
}

void KLead::setPointer(int index, KContour *contour)
{
    pointer = index;
    if (!contour)
        return;
    const int count = contour->vertices.size();
    if (index < 0 || index >= count)
        return;
    seg_start = contour->vertices.at(index);
    seg_end = contour->vertices.at((index + 1) % count);
}

namespace
{

template <typename P> void shift(P &p, double dx, double dy)
{
    p.x += dx;
    p.y += dy;
}

void shift(double &x, double &y, double dx, double dy)
{
    x += dx;
    y += dy;
}

struct Turn {
    double c, s, cx, cy;
    void operator()(double &x, double &y) const
    {
        const double ox = x - cx;
        const double oy = y - cy;
        x = cx + c * ox - s * oy;
        y = cy + s * ox + c * oy;
    }
    template <typename P> void operator()(P &p) const { (*this)(p.x, p.y); }
};

} // namespace

void KLead::translate(double dx, double dy)
{
    shift(x0, y0, dx, dy);
    shift(x1, y1, dx, dy);
    shift(x2, y2, dx, dy);
    shift(x3, y3, dx, dy);
    shift(xc, yc, dx, dy);
    shift(overcut_end, dx, dy);
    shift(exit_center, dx, dy);
    shift(segment_center, dx, dy);
    shift(seg_start, dx, dy);
    shift(seg_end, dx, dy);
    shift(corner_lo, dx, dy);
    shift(corner_hi, dx, dy);
}

void KLead::rotate(double a, double cx, double cy)
{
    const Turn turn{std::cos(a), std::sin(a), cx, cy};
    turn(x0, y0);
    turn(x1, y1);
    turn(x2, y2);
    turn(x3, y3);
    turn(xc, yc);
    turn(overcut_end);
    turn(exit_center);
    turn(segment_center);
    turn(seg_start);
    turn(seg_end);
    turn(corner_lo);
    turn(corner_hi);
    angle += a;
    overcut_start_angle += a;
    overcut_end_angle += a;
}
