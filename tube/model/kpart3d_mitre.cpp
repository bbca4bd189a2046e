#include <tube/model/kpart3d.h>

#include <core/planegeometry.h>
#include <core/tubesettings.h>
#include <tube/model/intersectplanes.h>
#include <tube/model/tubebubblesort.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>

#include <gp.hxx>
#include <gp_Ax3.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cfloat>
#include <cmath>
#include <limits>

namespace
{

// The position angle of the start points of a contour's segments (radians from +Z toward +Y,
// plus the point's u), as points with x and that angle in a.
QVector<ZelXPoint> mitreStartAngles(const QVector<KSegment3d> &segments)
{
    QVector<ZelXPoint> points;
    points.reserve(segments.size());
    for (const KSegment3d &segment : segments) {
        const ZelXPoint &s = segment.start;
        double theta = M_PI_2 - CalcAngle(s.y, s.z) + s.u;
        if (theta < 0.0)
            theta += 2.0 * M_PI;
        if (theta > 2.0 * M_PI)
            theta -= 2.0 * M_PI;
        ZelXPoint p;
        p.x = s.x;
        p.a = theta;
        points.append(p);
    }
    return points;
}

// The tilt across a wall of thickness t where the outer skin is cut at x and the inner at xi.
double rectMitreTilt(double t, double x, double xi)
{
    return M_PI_2 - std::atan2(t, x - xi);
}

} // namespace

void bubbleSortPointA(QVector<ZelXPoint> &points)
{
    tubeBubbleSort(points, [](const ZelXPoint &p) { return p.a; });
}

double getInnerX(QVector<ZelXPoint> &points, double angle)
{
    if (points.isEmpty())
        return 0.0;
    const int n = points.size();
    int k = 0;
    while (k < n && points.at(k).a < angle)
        ++k;
    // Past the last point the span runs from the last point across 0 to the first; both
    // spans take the mean where their ends share one angle, which a single point or two
    // points of one angle give and which would otherwise divide by zero.
    const ZelXPoint &next = points.at(k < n ? k : 0);
    const ZelXPoint &prev = points.at(k < n && k > 0 ? k - 1 : n - 1);
    const double de = tubeHalfTurn(next.a - prev.a);
    if (std::fabs(de) < 1e-5)
        return 0.5 * (next.x + prev.x);
    return prev.x + (next.x - prev.x) * tubeHalfTurn(angle - prev.a) / de;
}

void KPart3d::makeRoundMitterAngle()
{
    makeRoundEndMitter(rightEndInner, rightEndOuter, *rightEnd());
    makeRoundEndMitter(leftEndInner, leftEndOuter, *leftEnd());
}

void KPart3d::makeRoundEndMitter(const Kontour3d &inner, const Kontour3d &outer, Kontour3d &cut)
{
    QVector<ZelXPoint> innerPoints = mitreStartAngles(inner.segments);
    const QVector<ZelXPoint> outerPoints = mitreStartAngles(outer.segments);
    bubbleSortPointA(innerPoints);
    // An end whose inner contour was not taken has nothing to compare with: no tilt.
    if (innerPoints.isEmpty() && !outerPoints.isEmpty())
        qCDebug(lcTube) << "ERROR::makeRoundMitterAngle()::NO_INNER_CONTOUR::"
                        << outerPoints.size();
    for (const ZelXPoint &p : outerPoints) {
        mitter_incline_t entry;
        entry.innerX = innerPoints.isEmpty() ? p.x : getInnerX(innerPoints, p.a);
        entry.angle = tubeFullTurn(p.a);
        entry.outerX = p.x;
        entry.deltaX = entry.outerX - entry.innerX;
        cut.mitterList.append(entry);
    }
    cut.sortMitterList();
}

void KPart3d::makeRectLeftMitterAngle()
{
    makeRectMitterAngle(leftEndOuter, leftEndInner);
}

void KPart3d::makeRectRightMitterAngle()
{
    makeRectMitterAngle(rightEndOuter, rightEndInner);
}

void KPart3d::makeRectMitterAngle(Kontour3d &outer, Kontour3d &inner)
{
    const double t = effectiveThickness();
    const bool withInner = inner.outline.size() >= 2;
    for (KSegment3d &segment : outer.outline) {
        for (ZelXPoint *p : {&segment.start, &segment.end}) {
            double xi = 0.0;
            if (withInner)
                findYZPoint(&inner.outline, p->y, p->z, xi);
            p->b = rectMitreTilt(t, p->x, xi);
        }
    }
}

void KPart3d::findYZPoint(QVector<KSegment3d> *segments, double y, double z, double &x)
{
    if (!segments || segments->size() < 2)
        return;
    int best = 0;
    double bestSum = std::numeric_limits<double>::infinity();
    for (int i = 0; i < segments->size(); ++i) {
        const KSegment3d &s = segments->at(i);
        const double sum =
            std::hypot(y - s.start.y, z - s.start.z) + std::hypot(y - s.end.y, z - s.end.z);
        if (sum < bestSum) {
            bestSum = sum;
            best = i;
        }
    }
    const ZelXPoint &s = segments->at(best).start;
    const ZelXPoint &e = segments->at(best).end;
    // A straight piece on a flat side changes only one of Y and Z: the fraction comes from the
    // one that changes.
    const double still = 1e-9;
    const double dy = e.y - s.y;
    const double dz = e.z - s.z;
    const bool alongY = std::fabs(dy) > still;
    const bool alongZ = std::fabs(dz) > still;
    double fraction = 0.0;
    if (alongY && alongZ)
        fraction = ((y - s.y) / dy + (z - s.z) / dz) / 2.0;
    else if (alongY)
        fraction = (y - s.y) / dy;
    else if (alongZ)
        fraction = (z - s.z) / dz;
    x = s.x + (e.x - s.x) * fraction;
}

void KPart3d::makeChannelMitterAngle(KSegment3d &segment, int surface)
{
    const gp_Pnt start(segment.start.x, segment.start.y, segment.start.z);
    const gp_Vec along(start, gp_Pnt(segment.end.x, segment.end.y, segment.end.z));
    for (const channel_plane_t &cut : qAsConst(ChannelPlanes)) {
        if (along.Magnitude() < DBL_MIN)
            continue;
        const gp_Vec normal(cut.plane.Axis().Direction());
        if (std::fabs(along.Normalized().Dot(normal)) >= 0.003)
            continue;
        if (std::fabs(gp_Vec(cut.plane.Location(), start).Dot(normal)) >= cad3d_settings.cutheight)
            continue;

        gp_Pln face;
        if (surface == 2 || surface == 3)
            face = gp_Pln(gp_Ax3(gp::Origin(), gp::DZ(), gp::DY()));
        else if (surface == 4)
            face = gp_Pln(gp_Ax3(gp::Origin(), gp::DY(), gp::DX()));
        else
            qCDebug(lcTube) << "UNKNOWN PLANE for CHANNEL(345)" << surface;

        // Without a common line (the cut parallel to the face) the default line along Z
        // stays, which gives no tilt.
        gp_Lin line;
        intersectPlanes(cut.plane, face, line, 1e-7);
        const gp_Dir &d = line.Direction();
        double a = 0.0;
        bool known = true;
        if (surface == 3) {
            a = std::atan2(d.X(), d.Y());
        } else if (surface == 4) {
            a = std::atan2(-d.X(), -d.Z());
        } else if (surface == 2) {
            a = -std::atan2(d.X(), d.Y());
        } else {
            qCDebug(lcTube) << "UNKNOWN PLANE for CHANNEL(346)" << surface;
            known = false;
        }
        if (known) {
            if (a > M_PI_2)
                a -= M_PI;
            else if (a < -M_PI_2)
                a += M_PI;
        }
        segment.start.b = a;
        segment.end.b = a;
    }
}
