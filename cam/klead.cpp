/*
 * Derives the points of a lead from the contact point C, the path's direction there, the radius,
 * type, style and overcut settings. Circle recognition fills the corners that arcFromCentre reads,
 * fillLeadAngle picks C and the direction on a segment, and finishLead stores them and calls
 * updateLead, which computes the rest. Mirroring and scaling change the inputs and recompute,
 * while translate and rotate move the finished points. The segment must be stored before
 * updateLead runs, since the overcut is limited by its end.
 */
#include <cam/klead.h>

#include <cam/camcore.h>
#include <cam/camshared.h>
#include <cam/kcontour.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/zelcncbase.h>

#include <QDebug>

#include <cmath>

KLead::KLead()
{
    ZelCNCBase &core = camCore();
    type = core.getIVariable(8750);
    style = core.importLeadStyle();
    overcut = core.importOvercut();
    overcut_size = core.importOvercutSize();
}

KLead::KLead(KContour *contour, bool external) : KLead()
{
    // Set before the recognition, which switches only an internal lead to the arc from the centre.
    this->external = external;
    checkParentContour(contour);
}

void KLead::setPointer(int index, KContour *contour)
{
    pointer = index;
    if (!contour)
        return;
    const int count = contour->vertices.size();
    // This also catches an empty contour, so the remainder below is never taken by zero. With 4
    // vertices, index 3 gives the segment from vertex 3 to vertex 0.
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
        // Both offsets are taken before x is overwritten, because the new y needs the old x as
        // well.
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

namespace
{

constexpr double Sqrt5 = 2.23606797749979;
constexpr double Sqrt2 = 1.4142135623730951;
// The angle of (2, -1) against (0, 1): P0 of the line and arc style lies sqrt(5) r that way.
constexpr double P0Turn = 0.4636476090008061;

// Centre and radius of the arc from a to b with a's bulge, on copies (bulgeCenter straightens
// the bulge of a degenerate segment).
cavc_point arcCentre(cavc_vertex a, cavc_vertex b, double &radius)
{
    return bulgeCenter(&a, &b, radius);
}

} // namespace

void KLead::checkParentContour(KContour *contour)
{
    if (!contour)
        return;
    const QVector<cavc_vertex> &v = contour->vertices;
    const int n = v.size();
    if (n < 2)
        return;
    // The segments between listed vertices, and the closing segment unless the start is listed
    // again at the end.
    const bool repeated =
        std::fabs(v.first().x - v.last().x) + std::fabs(v.first().y - v.last().y) < 1e-6;
    const int segments = repeated ? n - 1 : n;
    cavc_point centre{0.0, 0.0};
    for (int i = 0; i < segments; ++i) {
        // One straight segment rules out a circle; on a new lead the corners then stay zero and
        // arcFromCentre stays false.
        if (std::fabs(v[i].bulge) < 0.0001)
            return;
        double radius = 0.0;
        const cavc_point c = arcCentre(v[i], v[(i + 1) % n], radius);
        if (i == 0)
            centre = c;
        else if (std::fabs(c.x - centre.x) + std::fabs(c.y - centre.y) > 0.0001)
            return;
    }
    const double r = std::hypot(v.last().x - centre.x, v.last().y - centre.y);
    radiusc = r;
    corner_lo = cavc_vertex{centre.x - r, centre.y - r, 0.0};
    corner_hi = cavc_vertex{centre.x + r, centre.y + r, 0.0};
    // An internal lead on a circle of radius 0.8 gets this style whatever was imported; at exactly
    // 1.0 the imported style stays.
    if (!external && r < 1.0) {
        style = 3;
        x0 = x1 = centre.x;
        y0 = y1 = centre.y;
        x2 = v.last().x;
        y2 = v.last().y;
    }
}

bool KLead::arcFromCentre() const
{
    return style != 1 && style != 2 && corner_hi.x > corner_lo.x;
}

double KLead::fillLeadAngle(const cavc_vertex *start, const cavc_vertex *end, double &x, double &y,
                            double &direction)
{
    seg_start = *start;
    seg_end = *end;
    if (std::fabs(start->bulge) < 0.0001) {
        const double length = std::hypot(end->x - start->x, end->y - start->y);
        // With a lead radius of 4 the limit is 1: a line of length 1.5 takes its middle, one of
        // length 1 its end.
        const double limit = (arcFromCentre() ? radiusc : radius0) / 4;
        if (length > limit) {
            x = (start->x + end->x) / 2;
            y = (start->y + end->y) / 2;
            is_middle = true;
        } else {
            x = end->x;
            y = end->y;
            is_middle = false;
        }
        direction = CalcAngle(end->x - start->x, end->y - start->y);
        return length;
    }
    double radius = 0.0;
    const cavc_point centre = arcCentre(*start, *end, radius);
    const double a0 = CalcAngle(start->x - centre.x, start->y - centre.y);
    const double a1 = CalcAngle(end->x - centre.x, end->y - centre.y);
    const int turn = sign(start->bulge);
    const double delta = CalcDelta(a0, a1, turn, false);
    // For an arc is_middle is read, not set, so it carries over from the caller or from the last
    // line handled.
    if (is_middle) {
        const double t = a0 + delta / 2;
        x = centre.x + radius * std::cos(t);
        y = centre.y + radius * std::sin(t);
        direction = t + turn * M_PI / 2;
    } else {
        x = start->x;
        y = start->y;
        direction = a0 + turn * M_PI / 2;
    }
    return std::fabs(radius * delta);
}

void KLead::finishLead(double x, double y, double direction)
{
    // Tested before the radius, so this kind of lead skips the collapse below even when radius0 is
    // 0.
    if (arcFromCentre()) {
        // The arc runs from the centre to where the lead was placed.
        x2 = x;
        y2 = y;
        updateLead();
        return;
    }
    spin = 1;
    if (radius0 <= 0.001) {
        radius0 = 0.0;
        pointer = 0;
        x0 = x1 = x2 = x3 = xc = x;
        y0 = y1 = y2 = y3 = yc = y;
        return;
    }
    angle = direction;
    x2 = x;
    y2 = y;
    updateLead();
}

void KLead::updateLead()
{
    const double r = radius0;
    const cavc_point f{std::cos(angle), std::sin(angle)};
    const cavc_point l{-f.y, f.x};
    if (overcut != 0) {
        // The size is a percentage of the diameter, hence the 50: size 100 with r = 3 asks for 6.
        // With the segment's end only 4 away from C it becomes 4, so the overcut does not run onto
        // the next segment.
        const double ov =
            std::min(std::hypot(x2 - seg_end.x, y2 - seg_end.y), overcut_size * r / 50);
        if (std::fabs(seg_start.bulge) <= 0.001) {
            overcut_end = cavc_point{x2 + ov * f.x, y2 + ov * f.y};
            exit_center = cavc_point{overcut_end.x + r * l.x, overcut_end.y + r * l.y};
            // sqrt(2) r at 45 degrees is r forward and r to the left, a quarter turn about
            // exit_center from where the overcut stops.
            const cavc_point p3 = along(overcut_end.x, overcut_end.y, 1.414213562 * r, angle + M_PI / 4);
            x3 = p3.x;
            y3 = p3.y;
            segment_radius = 0.0;
        } else {
            double radius = 0.0;
            segment_center = arcCentre(seg_start, seg_end, radius);
            segment_radius = radius;
            const int turn = sign(seg_start.bulge);
            // fillLeadAngle got the direction by adding this quarter turn to the radius angle, so
            // taking it off gives C's angle about the centre again. An overcut of 2 on a radius of
            // 10 then sweeps 0.2 radians along the travel.
            overcut_start_angle = angle - turn * M_PI / 2;
            overcut_end_angle = overcut_start_angle + turn * ov / radius;
            overcut_end = along(segment_center.x, segment_center.y, radius, overcut_end_angle);
            // The exit arc's centre lies left of the travel: towards the segment's centre on a
            // left-turning arc, away from it on a right-turning one. Adding pi flips the step of
            // -r, and a quarter turn on from t points forward in both cases.
            const double t = seg_start.bulge > 0 ? overcut_end_angle : overcut_end_angle + M_PI;
            exit_center = along(overcut_end.x, overcut_end.y, -r, t);
            const cavc_point p3 = along(exit_center.x, exit_center.y, r, t + spin * M_PI / 2);
            x3 = p3.x;
            y3 = p3.y;
        }
        xc = x2 + r * l.x;
        yc = y2 + r * l.y;
    }
    const bool noOvercut = overcut == 0;
    const auto lineAndArc = [&] {
        // With C = (10, 0), direction 0 and r = 2 this gives P0 = (8, 4), P1 = (8, 2) and Xc =
        // (10, 2): straight down to P1, then a quarter arc into the path.
        const cavc_point p0 = along(x2, y2, Sqrt5 * r, angle + M_PI / 2 + P0Turn);
        const cavc_point p1 = along(x2, y2, Sqrt2 * r, angle + 3 * M_PI / 4);
        x0 = p0.x;
        y0 = p0.y;
        x1 = p1.x;
        y1 = p1.y;
        xc = x2 + r * l.x;
        yc = y2 + r * l.y;
    };
    const auto line = [&] {
        // The line stands square to the path, 2r long on its left, and P1 falls on C because there
        // is no bend.
        const cavc_point p0 = along(x2, y2, 2 * r, angle + M_PI / 2);
        x0 = p0.x;
        y0 = p0.y;
        x1 = x2;
        y1 = y2;
    };
    const auto fromCentre = [&] {
        // The corners' midpoint is the circle's centre, and the way from there to C is the
        // diameter of the lead's arc. Centre (0, 0) and C = (0.8, 0) give Xc = (0.4, 0), and
        // radiusc goes from the circle's radius to 0.4.
        x0 = (corner_lo.x + corner_hi.x) / 2;
        y0 = (corner_lo.y + corner_hi.y) / 2;
        xc = (x0 + x2) / 2;
        yc = (y0 + y2) / 2;
        radiusc = std::hypot(xc - x0, yc - y0);
    };
    // A style other than 1 and 2 takes the line and arc unless it is an arc from the centre.
    const int shape = style == 2 ? 2 : arcFromCentre() ? 3 : 1;
    switch (type) {
    case 2:
        x0 = x1 = x3 = xc = x2;
        y0 = y1 = y3 = yc = y2;
        break;
    case 0:
        // With a lead-out, the arc from the centre needs a segment bulge of 0.001 or more; a
        // smaller or negative one takes the line and arc.
        if (shape == 1 || (shape == 3 && seg_start.bulge < 0.001)) {
            lineAndArc();
            if (noOvercut) {
                const cavc_point p3 = along(x2, y2, Sqrt2 * r, angle + M_PI / 4);
                x3 = p3.x;
                y3 = p3.y;
            }
        } else if (shape == 2) {
            line();
            if (noOvercut) {
                const cavc_point p3 = along(x2, y2, r, angle + M_PI / 4);
                x3 = p3.x;
                y3 = p3.y;
                xc = x2 + r * l.x;
                yc = y2 + r * l.y;
            }
        } else {
            fromCentre();
            radius2 = radiusc / 2;
            if (noOvercut) {
                x3 = xc;
                y3 = yc;
            }
        }
        break;
    case 1:
        if (shape == 1)
            lineAndArc();
        else if (shape == 2)
            line();
        else
            fromCentre();
        // Without a lead-out the cut ends on C; with an overcut P3 keeps the value set above.
        if (noOvercut) {
            x3 = x2;
            y3 = y2;
        }
        break;
    default:
        return;
    }
    spin = 1;
}

void KLead::updateLead(double x, double y, double direction)
{
    // Only the overloads with arguments look at the lock: updateLead() itself, and with it scale,
    // the mirrors and finishLead, recompute a locked lead too.
    if (locked) {
        qDebug() << "KLead::locked";
        return;
    }
    x2 = x;
    y2 = y;
    if (!arcFromCentre())
        angle = direction;
    updateLead();
}

void KLead::updateLead(double ax, double ay, double bx, double by, bool middle)
{
    if (locked) {
        qDebug() << "KLead::locked";
        return;
    }
    angle = CalcAngle(bx - ax, by - ay);
    if (!arcFromCentre()) {
        x2 = middle ? (ax + bx) / 2 : ax;
        y2 = middle ? (ay + by) / 2 : ay;
    }
    updateLead();
}

void KLead::makeZeroSize(KContour *path)
{
    pointer = 0;
    radiusc = 0.0;
    radius0 = 0.0;
    if (!path || path->vertices.isEmpty())
        return;
    setPointer(0, path);
    const cavc_vertex &first = path->vertices.first();
    cavc_point on{first.x, first.y};
    path->getTangent(0, 0.0, &angle, &on);
    x0 = x1 = x2 = x3 = xc = first.x;
    y0 = y1 = y2 = y3 = yc = first.y;
}

void KLead::setLeadStyle(int leadStyle)
{
    if (radius0 < 0.001) {
        qDebug() << "setLeadStyle(int l)::Radius0=0;";
        radius0 = camCore().importLeadSize();
    }
    style = leadStyle;
}

void KLead::scale(double sx, double sy)
{
    x2 *= sx;
    y2 *= sy;
    updateLead();
}

void KLead::mirrorX()
{
    x2 = -x2;
    angle = M_PI - angle;
    // Done before updateLead, which reads the segment's end for the overcut and the corners for
    // the circle's centre.
    mirrorCoordinates(&cavc_vertex::x);
    updateLead();
}

void KLead::mirrorY()
{
    y2 = -y2;
    angle = -angle;
    mirrorCoordinates(&cavc_vertex::y);
    updateLead();
}

void KLead::mirrorCoordinates(double cavc_vertex::*coordinate)
{
    const double a = seg_start.*coordinate;
    seg_start.*coordinate = -(seg_end.*coordinate);
    seg_end.*coordinate = -a;
    // Corners at 2 and 6 become -6 and -2. Negating x without the exchange would put lo above hi,
    // and arcFromCentre would report no circle.
    const double lo = corner_lo.*coordinate;
    corner_lo.*coordinate = -(corner_hi.*coordinate);
    corner_hi.*coordinate = -lo;
}

bool KLead::testDistance(const KLead *) const
{
    return false;
}
