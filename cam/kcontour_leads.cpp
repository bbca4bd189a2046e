#include <cam/kcontour.h>

#include <cam/kimportpart.h>
#include <cam/klead.h>

#include <QMutexLocker>

#include <cmath>

namespace
{

// The size below which internal placement gives up, and the shrink of each lap.
constexpr double SmallestSize = 0.005;
constexpr double LapShrink = 0.7;

bool freeOf(QVector<KImportPart *> *neighbours, const lead_points_t *wide,
            const lead_points_t *plain)
{
    if (!neighbours)
        return true;
    for (KImportPart *part : *neighbours) {
        if (part->leadInOPath(wide) || part->leadInOPath(plain))
            return false;
    }
    return true;
}

// The vertex count once the engine polyline is built: the build merges coincident vertices,
// and the tests of the search would otherwise build it, and shorten the list, mid-search.
int settledVertexCount(KContour *contour)
{
    if (!contour->pline)
        contour->remake_pline();
    return contour->vertices.size();
}

// Internal placement from the lead's pointer, shrinking s by 0.7 a lap: the part's own search
// (an arc from the centre at the pointer's vertex at once, the neighbours kept clear) or the
// tube's (no shortcut, no neighbours, is_middle set by the segment's length against s).
void placeInside(KContour *contour, KLead *lead, double size, QVector<KImportPart *> *neighbours,
                 bool tube)
{
    const int n = settledVertexCount(contour);
    const QVector<cavc_vertex> &v = contour->vertices;
    double s = n < 2 ? 0.0 : size;
    // Each lap shrinks s, so the search ends: 19 laps from 4 down to 0.005.
    while (s > SmallestSize) {
        if (lead->pointer < 0 || lead->pointer >= n - 1) {
            lead->setPointer(0, contour);
            s *= LapShrink;
            if (s <= SmallestSize)
                break;
        }
        const cavc_vertex *start = &v[lead->pointer];
        const cavc_vertex *end = &v[lead->pointer + 1];
        double x = 0.0, y = 0.0, angle = 0.0;
        if (!tube && lead->arcFromCentre()) {
            // At the pointer's vertex, with the circle's direction there for an overcut.
            lead->is_middle = false;
            lead->fillLeadAngle(start, end, x, y, angle);
            lead->angle = angle;
            lead->finishLead(x, y, angle);
            return;
        }
        const double length = lead->fillLeadAngle(start, end, x, y, angle);
        if (tube)
            lead->is_middle = length > s;
        lead_points_t outline;
        fillLead(x, y, angle, s, &outline, lead->type);
        bool accepted = contour->isLeadIn(&outline);
        lead->angle = angle;
        if (accepted)
            accepted = contour->distance2lead(&outline) > s * std::sqrt(5.0) / 3;
        if (accepted && neighbours && !neighbours->isEmpty()) {
            lead_points_t wide;
            fillLead(x, y, angle, 1.3 * s, &wide, lead->type);
            accepted = freeOf(neighbours, &wide, &outline);
        }
        if (accepted) {
            if (!lead->arcFromCentre())
                lead->radius0 = s;
            lead->finishLead(x, y, angle);
            return;
        }
        lead->setPointer(lead->pointer + 1, contour);
    }
    lead->makeZeroSize(contour);
}

} // namespace

void KContour::updateIntLead(KLead *lead, double size, QVector<KImportPart *> *neighbours)
{
    placeInside(this, lead, size, neighbours, false);
}

void KContour::updateTubeIntLead(KLead *lead, double size)
{
    placeInside(this, lead, size, nullptr, true);
}

void KContour::updateTubeEndLead(KLead *lead, double size, bool fromMinimum)
{
    const int n = vertices.size();
    if (n < 1)
        return;
    int k = 0;
    for (int i = 1; i < n; ++i) {
        const double d = vertices[i].x - vertices[k].x;
        if (fromMinimum ? d < -0.001 : d > 0.001)
            k = i;
    }
    lead->setPointer(k, this);
    double x = 0.0, y = 0.0, angle = 0.0;
    lead->fillLeadAngle(&vertices[k], &vertices[(k + 1) % n], x, y, angle);
    lead_points_t outline;
    fillLead(x, y, angle, size, &outline, lead->type);
    lead->angle = outline.angle;
    if (!lead->arcFromCentre())
        lead->radius0 = size;
    lead->finishLead(x, y, angle);
}

bool KContour::isLeadIn(const lead_points_t *points)
{
    if (points->type == 2)
        return true;
    cavc_point p[10];
    const int count = leadOutlinePoints(points, 7, M_PI / 20, false, p);
    QMutexLocker locker(&lock);
    if (!pline)
        remake_pline_locked();
    if (!pline)
        return false;
    for (int i = 0; i < count; ++i) {
        if (outsideBox(p[i].x, p[i].y) || cavc_get_winding_number(pline.get(), p[i]) == 0)
            return false;
    }
    return true;
}

double KContour::distance2tlead(const lead_points_t *points)
{
    return distance2point(points->p0.x, points->p0.y);
}

double KContour::distance2lead(const lead_points_t *points)
{
    if (points->type == 2)
        return 1e50;
    const double d0 = distance2point(points->p0.x, points->p0.y);
    if (points->type != 0)
        return d0;
    return std::min(d0, distance2point(points->p2.x, points->p2.y));
}
