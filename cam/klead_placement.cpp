/*
 * Finds a place on a path for an external lead and tests it against the sheet and the parts.
 * find1OutContour walks the segments, takes a contact point from KLead::fillLeadAngle and lets
 * testExtLead judge it with outlines from fillLead; a failed pass halves the lead radius where the
 * style allows it. remakeExtLead runs that search for a moved part and hands a success to
 * finishLead. Trials write to the lead's own segment, is_middle and radius, so a failed search
 * leaves it changed.
 */
#include <cam/klead.h>

#include <cam/camshared.h>
#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/camcore.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/zelcncbase.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace
{

// Whether `part` touches any of the outlines.
bool touchesAny(KImportPart *part, const lead_points_t *const *outlines, int count)
{
    for (int i = 0; i < count; ++i) {
        if (part->leadInOPath(outlines[i]))
            return true;
    }
    return false;
}

// Where the core object sets a nesting sheet (from the origin): whether the lead of radius r
// at (x, y) in the direction `angle`, its outline's points and the circle of its arcs, lies
// on it. Without a sheet every lead does.
bool onSheet(const lead_points_t &outline, double x, double y, double angle, double r)
{
    const double width = camCore().nestingSheetWidth();
    const double height = camCore().nestingSheetHeight();
    if (!(width > 0 && height > 0))
        return true;
    constexpr double Tolerance = 1e-6;
    auto inside = [&](double px, double py) {
        return px >= -Tolerance && py >= -Tolerance && px <= width + Tolerance &&
               py <= height + Tolerance;
    };
    if (!inside(outline.p0.x, outline.p0.y) || !inside(outline.p1.x, outline.p1.y) ||
        !inside(outline.p2.x, outline.p2.y))
        return false;
    if (outline.type == 2)
        return true;
    // The arcs turn about the centre r to the left of the contact point.
    const double cx = x - r * std::sin(angle);
    const double cy = y + r * std::cos(angle);
    // The sheet is an upright rectangle, so two opposite corners of the circle's bounding square
    // are enough: C = (10, 0), angle 0 and r = 2 test (8, 0) and (12, 4).
    return inside(cx - r, cy - r) && inside(cx + r, cy + r);
}

} // namespace

void fillLead(double x, double y, double angle, double r, lead_points_t *points, int type)
{
    points->angle = angle;
    points->type = type;
    if (type == 2) {
        points->p0 = points->p1 = points->p2 = cavc_point{x, y};
        return;
    }
    // These are the points of the line and arc in KLead::updateLead, so the two must change
    // together. (0, 0), angle 0 and r = 10 give p0 = (-10, 20), p1 = (-10, 10) and p2 = (10, 10),
    // or p2 = (0, 0) for type 1.
    points->p0 = along(x, y, 2.23606797749979 * r, angle + M_PI / 2 + 0.4636476090008061);
    points->p1 = along(x, y, 1.4142135623730951 * r, angle + 3 * M_PI / 4);
    points->p2 = type == 0 ? along(x, y, 1.4142135623730951 * r, angle + M_PI / 4)
                           : cavc_point{x, y};
}

void leadOutlineBox(const lead_points_t *points, double &x0, double &y0, double &x1, double &y1)
{
    const double mx = (points->p1.x + points->p2.x) / 2;
    const double my = (points->p1.y + points->p2.y) / 2;
    // p1 and p2 lie on the circle, so only p0 has to be added to its box. For type 1 the circle
    // reaches past both: C = (0, 0), angle 0 and r = 1 give the midpoint (-0.5, 0.5), rho 0.707
    // and a lowest y of -0.207.
    const double rho = std::hypot(points->p2.x - points->p1.x, points->p2.y - points->p1.y) / 2;
    x0 = std::min(points->p0.x, mx - rho);
    y0 = std::min(points->p0.y, my - rho);
    x1 = std::max(points->p0.x, mx + rho);
    y1 = std::max(points->p0.y, my + rho);
}

int leadOutlinePoints(const lead_points_t *points, int count, double step, bool bothWays,
                      cavc_point *out)
{
    int n = 0;
    out[n++] = points->p0;
    out[n++] = points->p1;
    // For type 1 p2 is the contact point, which lies on the lead's own path.
    if (points->type != 1)
        out[n++] = points->p2;
    const double mx = (points->p1.x + points->p2.x) / 2;
    const double my = (points->p1.y + points->p2.y) / 2;
    const double rho =
        std::hypot(points->p2.x - points->p1.x, points->p2.y - points->p1.y) / 2;
    const double b = CalcAngle(points->p1.x - mx, points->p1.y - my);
    for (int i = 1; i <= count; ++i) {
        // A rising angle goes from p1 towards the path: for type 0 with angle 0, C = (0, 0) and r
        // = 1, a step of pi/2 gives C itself, and the other way gives (0, 2).
        out[n++] = along(mx, my, rho, b + i * step);
        if (bothWays)
            out[n++] = along(mx, my, rho, b - i * step);
    }
    return n;
}

bool testExtLead(KLead *lead, const cavc_vertex *start, const cavc_vertex *end, bool middle,
                 double &x, double &y, KImportPart *parent)
{
    double direction = 0.0;
    if (std::fabs(start->bulge) < 0.0001) {
        x = middle ? (start->x + end->x) / 2 : start->x;
        y = middle ? (start->y + end->y) / 2 : start->y;
        direction = CalcAngle(end->x - start->x, end->y - start->y);
    } else {
        cavc_vertex a = *start;
        cavc_vertex b = *end;
        double radius = 0.0;
        const cavc_point centre = bulgeCenter(&a, &b, radius);
        const int turn = sign(start->bulge);
        const double a0 = CalcAngle(start->x - centre.x, start->y - centre.y);
        const double t =
            middle ? a0 + CalcDelta(a0, CalcAngle(end->x - centre.x, end->y - centre.y), turn,
                                    false) / 2
                   : a0;
        x = middle ? centre.x + radius * std::cos(t) : start->x;
        y = middle ? centre.y + radius * std::sin(t) : start->y;
        direction = t + turn * M_PI / 2;
    }
    const double rho = lead->arcFromCentre() ? lead->radiusc : lead->radius0;
    lead_points_t large, plain, small;
    fillLead(x, y, direction, 2 * rho, &large, lead->type);
    fillLead(x, y, direction, rho, &plain, lead->type);
    fillLead(x, y, direction, 0.7 * rho, &small, lead->type);
    const lead_points_t *const outlines[] = {&large, &plain, &small};
    // The sheet is asked with the lead's real size; the doubled outline is for the parts and may
    // hang over the edge.
    if (!onSheet(plain, x, y, direction, rho))
        return false;
    if (camCore().internalMode() != 0) {
        // Without a parent the sheet is the sole check in internal mode, so the second pass of
        // find1OutContour accepts the first segment whose lead fits on it.
        if (!parent)
            return true;
        if (parent->leadInOPath(&large))
            return false;
        if (parent->children) {
            for (KImportPart *hole : *parent->children) {
                if (touchesAny(hole, outlines, 3))
                    return false;
            }
        }
        return true;
    }
    if (KCamProject::Parts) {
        // The largest outline's box holds the other two: a part whose cut paths all miss it
        // is touched by none of them.
        double x0, y0, x1, y1;
        leadOutlineBox(&large, x0, y0, x1, y1);
        for (KImportPart *part : *KCamProject::Parts) {
            // A part without cut paths is never near, since any_of is false on an empty list.
            // `parent` gets no exception in this mode.
            const bool near = std::any_of(
                part->OutContours.cbegin(), part->OutContours.cend(),
                [&](const KContour *path) { return !path->boxMisses(x0, y0, x1, y1); });
            if (near && touchesAny(part, outlines, 3))
                return false;
        }
    }
    return true;
}

void (*LeadSearchTrialHook)(const KContour *path) = nullptr;

bool find1OutContour(double size, KContour *contour, KLead *lead, double &x, double &y,
                     double &angle, KImportPart *parent)
{
    Q_UNUSED(size);
    lead->is_middle = true;
    // A copy: the tests may rebuild the contour's engine polyline, which merges vertices.
    const QVector<cavc_vertex> vertices = contour->vertices;
    const int n = vertices.size();
    for (KImportPart *searched : {parent, static_cast<KImportPart *>(nullptr)}) {
        for (int i = 0; i + 1 < n; ++i) {
            if (LeadSearchTrialHook)
                LeadSearchTrialHook(contour);
            // An abort gives the same false as a search without a place, and leaves the radius as
            // the current pass had it.
            if (kproject_processing_abort_request.load(std::memory_order_acquire) != 0)
                return false;
            const cavc_vertex *start = &vertices[i];
            const cavc_vertex *end = &vertices[i + 1];
            double tx = 0.0, ty = 0.0, ta = 0.0;
            lead->fillLeadAngle(start, end, tx, ty, ta);
            if (testExtLead(lead, start, end, lead->is_middle, tx, ty, searched)) {
                lead->pointer = i + 1;
                // Asked again because testExtLead has overwritten tx and ty; the caller's x, y and
                // angle are thus written on success alone.
                lead->fillLeadAngle(start, end, x, y, angle);
                return true;
            }
        }
        // This runs after the second pass too: a radius of 8 is tried at 8, then at 4, and a
        // failed search returns with 2.
        if (lead->arcFromCentre())
            qDebug() << "Cannot adjust radius for Lead-From-Center";
        else
            lead->radius0 /= 2;
    }
    return false;
}

void remakeExtLead(KContour *contour, KLead *lead)
{
    if (!contour || !lead || contour->vertices.size() <= 1)
        return;
    double x = lead->x2;
    double y = lead->y2;
    double angle = lead->angle;
    if (find1OutContour(0.0, contour, lead, x, y, angle, nullptr)) {
        lead->finishLead(x, y, angle);
        return;
    }
    // The lead moved with its part and found no new place: where it now leaves the sheet it
    // shrinks to nothing, and the torch pierces on the path.
    lead_points_t kept;
    // The search writes none of these points, so they still describe the lead as it stood before,
    // with P3 in the place of p2.
    kept.p0 = {lead->x0, lead->y0};
    kept.p1 = {lead->x1, lead->y1};
    kept.p2 = {lead->x3, lead->y3};
    kept.type = lead->type;
    if (lead->radius0 > 0.001 && !onSheet(kept, lead->x2, lead->y2, lead->angle, lead->radius0)) {
        qDebug() << "remakeExtLead: no place for the lead on the sheet; it pierces on the path";
        lead->pointer = 0;
        lead->radiusc = 0;
        lead->radius0 = 0;
    }
}

bool isSameVertex(const cavc_vertex *first, const cavc_vertex *second, double tolerance)
{
    // Each axis is compared by itself and the bulge plays no part; a tolerance of 0 matches
    // nothing, not even equal points.
    return std::fabs(first->x - second->x) < tolerance &&
           std::fabs(first->y - second->y) < tolerance;
}
