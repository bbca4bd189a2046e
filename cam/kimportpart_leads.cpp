/*
 * Gives the cut paths of a closed part their leads and answers distance and collision questions
 * about them. updatePartLead walks the part and its holes, makes a fresh lead for each path and
 * passes it through updateLead4Contour to an outside or an inside search. The outside search tries
 * again with a smaller radius until a place is found. Where none is found the lead shrinks to zero
 * size instead of being dropped, so that leads keeps one entry per path, contours first and
 * islands after them.
 */
#include <cam/kimportpart.h>

#include <cam/camcore.h>
#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/klead.h>
#include <core/zelcncbase.h>

#include <cavc/intersects.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace
{

// Every point inside (inside set) or outside the contour; `count` points on the arc `step`
// apart.
bool outlineOnSide(const lead_points_t *points, KContour *contour, int count, double step,
                   bool inside)
{
    // A lead of type 2 passes the inside test and the outside test alike, without a point being
    // made.
    if (points->type == 2)
        return true;
    cavc_point p[12];
    const int n = leadOutlinePoints(points, count, step, false, p);
    for (int i = 0; i < n; ++i) {
        if (contour->isInside(p[i].x, p[i].y) != inside)
            return false;
    }
    return true;
}

} // namespace

// Rebuilds the leads of this part, then those of its holes with the side inverted and this part as
// their parent. An open part loses its old leads and gets no new ones.
void KImportPart::updatePartLead(double size, bool external, bool force, KImportPart *parent)
{
    // Without force, a part whose leads are all locked is left alone, and the return comes before
    // the holes are visited. One unlocked lead is enough to have the whole set rebuilt.
    if (!force && !leads.isEmpty() &&
        std::all_of(leads.cbegin(), leads.cend(), [](const KLead *l) { return l->locked; }))
        return;
    qDeleteAll(leads);
    leads.clear();
    if (closed) {
        for (KContour *path : qAsConst(OutContours)) {
            auto *lead = new KLead(path, external);
            leads.append(lead);
            // Parts at depth 0 and 1 get a lead searched for; deeper ones get one of zero size,
            // which still holds the path's position in leads.
            if (external_count < 2)
                updateLead4Contour(path, lead, size, external, parent);
            else
                lead->makeZeroSize(path);
        }
        if (external) {
            for (KContour *path : qAsConst(OutIslands)) {
                auto *lead = new KLead(path, true);
                leads.append(lead);
                // The lead is created as external, yet placed with external false: an island takes
                // the inside search, which needs no parent.
                if (external_count < 2)
                    updateLead4Contour(path, lead, size, false, nullptr);
                else
                    lead->makeZeroSize(path);
            }
        }
    }
    if (children) {
        for (KImportPart *hole : qAsConst(*children))
            hole->updatePartLead(size, !external, force, this);
    }
}

void KImportPart::updateExtLead(double size, bool external, bool force)
{
    updatePartLead(size, external, force, nullptr);
}

// Chooses the search by side. A contour of fewer than two vertices, or a lead of type 2, gets no
// search and ends with zero size.
void KImportPart::updateLead4Contour(KContour *contour, KLead *lead, double size, bool external,
                                     KImportPart *parent)
{
    if (contour->vertices.size() > 1 && lead->type != 2) {
        lead->setPointer(0, contour);
        if (external)
            updateExtLead4Contour(contour, lead, size, parent);
        else
            contour->updateIntLead(lead, size, camCore().internalMode() != 0 ? children : nullptr);
        return;
    }
    lead->makeZeroSize(contour);
}

void KImportPart::updateExtLead4Contour(KContour *contour, KLead *lead, double size,
                                        KImportPart *parent)
{
    // A lead that arcs from the centre keeps its own radius; the requested size applies to the
    // others.
    if (!lead->arcFromCentre())
        lead->radius0 = size;
    double x = 0.0, y = 0.0, angle = 0.0;
    if (findPlaceOutContour(contour, lead, x, y, angle, parent)) {
        lead->finishLead(x, y, angle);
        return;
    }
    lead->makeZeroSize(contour);
    qDebug() << "#####ERROR:::findInPath";
}

// Looks for a place at full size first, then at shrinking sizes. On false the outputs x, y and
// angle are not to be used, and the caller reduces the lead to zero size.
bool KImportPart::findPlaceOutContour(KContour *contour, KLead *lead, double &x, double &y,
                                      double &angle, KImportPart *parent)
{
    lead->is_middle = false;
    // A path whose vertices all lie on one point counts as one vertex: it has no segment a
    // lead could be attached to.
    const QVector<cavc_vertex> &v = contour->vertices;
    if (std::all_of(v.cbegin(), v.cend(),
                    [&v](const cavc_vertex &w) { return isSameVertex(&w, &v.first(), 1e-6); }))
        return false;
    if (find1OutContour(0.0, contour, lead, x, y, angle, parent))
        return true;
    // Below depth 1 the full size is the one attempt made.
    if (external_count > 1) {
        lead->makeZeroSize(contour);
        return false;
    }
    // Each search halves the radius itself; the counter alone bounds the retries (17 from 4
    // down to 0.03).
    double counter = lead->arcFromCentre() ? lead->radiusc : lead->radius0;
    for (counter *= 0.75; counter > 0.03; counter *= 0.75) {
        // The search can be long, so an abort request is looked at before each retry; it ends as
        // if no place had been found.
        if (kproject_processing_abort_request.load(std::memory_order_acquire) != 0)
            return false;
        if (find1OutContour(0.0, contour, lead, x, y, angle, parent))
            return true;
    }
    return false;
}

bool KImportPart::leadInOPath(const lead_points_t *points)
{
    if (OutContours.isEmpty())
        return false;
    // Every point tested lies in the box of p0 and of the circle through p1 and p2 about
    // their midpoint: a path whose kept box misses it is passed over without a point made.
    double x0, y0, x1, y1;
    leadOutlineBox(points, x0, y0, x1, y1);
    cavc_point p[17];
    // -1 means the points are not made yet. They depend on the lead alone, so the first path whose
    // box is not missed makes them and the later ones reuse them.
    int n = -1;
    for (KContour *path : qAsConst(OutContours)) {
        if (path->boxMisses(x0, y0, x1, y1))
            continue;
        if (n < 0)
            n = leadOutlinePoints(points, 7, M_PI / 20, true, p);
        for (int i = 0; i < n; ++i) {
            // The kept box answers most points without the lock and the winding number.
            if (!path->outsideBox(p[i].x, p[i].y) && path->isInside(p[i].x, p[i].y))
                return true;
        }
    }
    return false;
}

// Finds the lead nearest to (x, y) in this part and its holes. The caller seeds best with the
// square of the reach, 25 for a reach of 5, and gets null if nothing lies nearer. index counts
// within the leads of the returned part, not of the part asked.
KImportPart *KImportPart::distance2lead(double x, double y, double &best, int &index)
{
    KImportPart *found = nullptr;
    if (children) {
        for (KImportPart *hole : qAsConst(*children)) {
            if (KImportPart *p = hole->distance2lead(x, y, best, index))
                found = p;
        }
    }
    const auto squared = [x, y](double px, double py) {
        return (px - x) * (px - x) + (py - y) * (py - y);
    };
    for (int i = 0; i < leads.size(); ++i) {
        const KLead *l = leads.at(i);
        const double d = std::min({squared(l->x0, l->y0), squared(l->x1, l->y1),
                                   squared(l->x2, l->y2), squared(l->x3, l->y3)});
        // The comparison is strict and the holes have been searched already, so on equal distances
        // a hole's lead wins over its parent's.
        if (d < best) {
            best = d;
            index = i;
            found = this;
        }
    }
    return found;
}

double KImportPart::leadToContour(const lead_points_t *points, KContour *contour)
{
    // Larger than any real distance, so a lead of type 2 cannot become the minimum in a
    // comparison.
    if (points->type == 2)
        return 1e21;
    double d = std::min(pointToContour(points->p0, contour), pointToContour(points->p1, contour));
    // p2 is measured for type 0 alone; other types are judged by p0 and p1.
    if (points->type == 0)
        d = std::min(d, pointToContour(points->p2, contour));
    return d;
}

double KImportPart::pointToContour(cavc_point point, KContour *contour)
{
    return contour->distance2point(point.x, point.y);
}

bool KImportPart::leadInContour(const lead_points_t *points, KContour *contour)
{
    return outlineOnSide(points, contour, 7, M_PI / 20, true);
}

bool KImportPart::leadOutOfContour(const lead_points_t *points, KContour *contour)
{
    // Nine arc points 18 degrees apart, against seven at 9 degrees in the inside test, so a wider
    // stretch of the arc has to be clear.
    return outlineOnSide(points, contour, 9, M_PI / 10, false);
}

// Counts the crossings of one segment with the part's cut paths and logs the count from two
// upwards; nothing is changed or returned.
void KImportPart::testBridge(const cavc_vertex *start, const cavc_vertex *end)
{
    const cavc::PlineVertex v1(start->x, start->y, start->bulge);
    const cavc::PlineVertex v2(end->x, end->y, end->bulge);
    int found = 0;
    for (KContour *path : qAsConst(OutContours)) {
        const QVector<cavc_vertex> &v = path->vertices;
        const int n = v.size();
        // Every segment of the loop, the closing one too; the repeated start gives a segment of no
        // length, which crosses nothing.
        for (int i = 0; n > 1 && i < n; ++i) {
            const cavc_vertex &w = v[(i + 1) % n];
            if (isSameVertex(&v[i], &w, 1e-9))
                continue;
            const cavc::PlineVertex u1(v[i].x, v[i].y, v[i].bulge);
            const cavc::PlineVertex u2(w.x, w.y, w.bulge);
            if (cavc::intrPlineSegs(v1, v2, u1, u2).intrType != cavc::SegPairIntrType::Disjoint)
                ++found;
        }
    }
    if (found > 1)
        qDebug() << "FOUND INTERSECT" << found;
}

void KImportPart::validateLeads() {}

void KImportPart::addTubeLead() {}
