#include <cam/kentitysegment.h>

#include <core/geometry.h>
#include <nc/kimport2d.h>

#include <QDebug>

KEntitySegment::KEntitySegment(const KImport2D *s)
{
    if (!s)
        return;
    start = KPoint(s->start.x, s->start.y);
    end = KPoint(s->end.x, s->end.y);
    center = KPoint(s->center.x, s->center.y);
    radius = s->rx;
    switch (s->action) {
    case KImport2D::Line:
        kind = StraightLine;
        break;
    case KImport2D::ArcClockwise:
    case KImport2D::ArcCounterClockwise:
        kind = BulgeArc;
        bulge = s->getBulge();
        direction = s->action == KImport2D::ArcClockwise ? -1 : 1;
        break;
    case KImport2D::Spline:
        qDebug() << "SPLINE supposed to be handled in parent constructor(EntityPolyline)";
        break;
    default:
        qDebug() << "KEntitySegment(KImport2D* k)::UNKNOWN ACTION::" << s->action;
        break;
    }
}

double KEntitySegment::distance2point(double x, double y) const
{
    switch (kind) {
    case StraightLine:
        return distance2segment(x, y, start.x, start.y, end.x, end.y);
    case BulgeArc:
        return distance2arc(x, y, start.x, start.y, end.x, end.y, center.x, center.y, radius,
                            direction);
    default:
        return 1e10;
    }
}
