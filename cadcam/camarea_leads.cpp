// The CAM canvas's lead editing in mode 3: the picked leads' length, type, style and overcut as
// the lead toolbar changes them, a lead re-aimed on its cut path, the lead dragged along its
// contour and lengthened or shortened by the wheel.
#include "camarea.h"

#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <core/cavc_point.h>

#include <QDebug>

#include <cmath>

namespace camarea_leads
{

// The first cut path of an entry when it has vertices; null otherwise.
KContour *leadPath(const KSelectedPart &entry)
{
    if (entry.SelectedContours.isEmpty())
        return nullptr;
    KContour *path = entry.SelectedContours.first();
    return path && !path->vertices.isEmpty() ? path : nullptr;
}

// Where a point lies between the two ends of a piece: its distance to the first end over the
// sum of its distances to both (0 when both ends lie on it).
double fractionBetween(const cavc_vertex &v, const cavc_vertex &w, double x, double y)
{
    const double s = std::hypot(v.x - x, v.y - y);
    const double t = std::hypot(w.x - x, w.y - y);
    return s + t > 0.0 ? s / (s + t) : 0.0;
}

} // namespace camarea_leads

bool CAMArea::editingLeads() const
{
    return selectionMode == CAM_SELECT_LEAD && partsPickable();
}

QVector<KLead *> CAMArea::getCurrentLead()
{
    QVector<KLead *> leads;
    if (!editingLeads())
        return leads;
    leads.reserve(selection.size());
    for (const KSelectedPart &entry : qAsConst(selection))
        leads << entry.lead;
    return leads;
}

double CAMArea::shownLeadLength(const KLead *lead)
{
    return lead->style == 3 ? lead->radiusc : lead->radius0;
}

bool CAMArea::stepLeadLengths(int step)
{
    bool any = false;
    for (const KSelectedPart &entry : qAsConst(selection)) {
        KLead *lead = entry.lead;
        if (!lead)
            continue;
        any = true;
        if (lead->style == 3) {
            if (step != 0)
                qDebug() << "Cannot adjust radius for Lead-From-Center";
        } else if (step < 0) {
            lead->radius0 *= 0.9;
        } else if (step > 0) {
            lead->radius0 *= 1.1;
        }
        lead->updateLead();
    }
    return any;
}

KLead *CAMArea::changeCurrentLead(int step)
{
    if (!editingLeads())
        return nullptr;
    if (stepLeadLengths(step))
        update();
    return selection.isEmpty() ? nullptr : selection.last().lead;
}

KLead *CAMArea::changeCurrentLeadType(int type)
{
    if (!editingLeads())
        return nullptr;
    for (const KSelectedPart &entry : qAsConst(selection)) {
        if (!entry.lead)
            continue;
        entry.lead->type = type;
        entry.lead->updateLead();
        update();
    }
    return selection.isEmpty() ? nullptr : selection.last().lead;
}

void CAMArea::reanchorLead(KContour *path, KLead *lead, int segment)
{
    const int n = path->vertices.size();
    if (n == 0)
        return;
    if (segment < 0 || segment >= n) {
        segment = 0;
        lead->x2 = path->vertices.first().x;
        lead->y2 = path->vertices.first().y;
    }
    const cavc_vertex &v = path->vertices.at(segment);
    const cavc_vertex &w = path->vertices.at((segment + 1) % n);
    double angle = lead->angle;
    cavc_point on{lead->x2, lead->y2};
    path->getTangent(unsigned(segment), camarea_leads::fractionBetween(v, w, lead->x2, lead->y2),
                     &angle, &on);
    lead->unlock();
    lead->updateLead(lead->x2, lead->y2, angle);
    lead->locked = true;
}

KLead *CAMArea::changeCurrentLeadStyle(int style)
{
    if (!editingLeads() || selection.isEmpty())
        return nullptr;
    for (const KSelectedPart &entry : qAsConst(selection)) {
        KLead *lead = entry.lead;
        if (!lead)
            continue;
        // From the centre only on a hole; an outer contour takes the line and arc.
        const int used = style == 3 && entry.part && entry.part->external_() ? 1 : style;
        lead->setLeadStyle(used);
        if (KContour *path = camarea_leads::leadPath(entry))
            reanchorLead(path, lead, path->closestIndex);
        lead->updateLead();
    }
    update();
    return selection.last().lead;
}

KLead *CAMArea::changeCurrentLeadOvercut(int on)
{
    if (!editingLeads() || selection.isEmpty())
        return nullptr;
    for (const KSelectedPart &entry : qAsConst(selection)) {
        KLead *lead = entry.lead;
        if (!lead)
            return nullptr;
        lead->overcut = on;
        KContour *path = camarea_leads::leadPath(entry);
        if (!path)
            continue;
        reanchorLead(path, lead, path->closestIndex);
        lead->updateLead();
    }
    update();
    return selection.last().lead;
}

void CAMArea::moveLead(double px, double py)
{
    if (selection.isEmpty() || !partsPickable())
        return;
    const KSelectedPart &entry = selection.first();
    KContour *path = camarea_leads::leadPath(entry);
    if (!path)
        return;
    const QPointF p = toDrawing(px, py);
    path->distance2point(p.x(), p.y());
    const int n = path->vertices.size();
    const int k = path->closestIndex;
    // No piece found near the mouse: the lead stays where it is.
    if (k < 0 || k >= n)
        return;
    const cavc_vertex v = path->vertices.at(k);
    const cavc_vertex w = path->vertices.at((k + 1) % n);
    const cavc_point q = path->closestPoint;
    double angle = 0.0;
    cavc_point t{q.x, q.y};
    path->getTangent(unsigned(k), camarea_leads::fractionBetween(v, w, q.x, q.y), &angle, &t);
    KLead *lead = entry.lead;
    if (!lead)
        return;
    lead->unlock();
    lead->is_middle = false;
    lead->seg_start = v;
    lead->seg_end = w;
    lead->updateLead(t.x, t.y, angle);
    lead->locked = true;
    double x = t.x;
    double y = t.y;
    if (!testExtLead(lead, &v, &w, false, x, y, nullptr))
        qDebug() << "CAMArea::moveLead: the lead does not fit at" << t.x << t.y;
}

bool CAMArea::wheelLeads(int notch)
{
    if (selectionMode != CAM_SELECT_LEAD || selection.isEmpty())
        return false;
    if (!partsPickable()) {
        qDebug() << "CAMArea::wheelEvent: no lead is changed while the project is busy";
        return true;
    }
    if (stepLeadLengths(notch < 0 ? -1 : 1)) {
        update();
        emit signalLeadUpdated();
    }
    return true;
}
