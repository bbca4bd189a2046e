/*
 * Gathers arc and circle centres and a bounding box of line endpoints from the selection, or from
 * the highlighted segment when nothing is selected, then appends a vertical and a horizontal guide
 * to xlineList for each centre and for the middle of the box.
 */
#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cam/kentitysegment.h>

#include <QRectF>
#include <QVector>
#include <algorithm>

// Centre lines (key X): guide lines through the centres of the chosen arcs and circles and
// through the middle of the box around the chosen lines. Nothing is recorded for undo.

void CADArea::addCenterlines()
{
    qCDebug(lcCad) << "CADArea::addCenterlines()";
    QVector<KPoint> centres;
    bool haveBox = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    auto take = [&](const KEntitySegment *s) {
        if (s->type == KEntitySegment::Arc || s->type == KEntitySegment::Circle) {
            centres.append(s->center);
        } else if (s->type == KEntitySegment::Line) {
            for (const KPoint &p : {s->start, s->end}) {
                // Seeding from the first endpoint keeps the zero start values from stretching the
                // box to the origin.
                if (!haveBox) {
                    minX = maxX = p.x;
                    minY = maxY = p.y;
                    haveBox = true;
                }
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
    };
    if (selectedList.isEmpty()) {
        if (highlightedSegment)
            take(highlightedSegment);
    } else {
        for (const KEntitySegment *s : qAsConst(selectedList))
            take(s);
    }
    auto guide = [this](double x, double y, double dx, double dy) {
        xlineList.append(cad_guideline_t{Vec2{x, y}, Vec2{x + dx, y + dy}});
    };
    for (const KPoint &c : qAsConst(centres)) {
        guide(c.x, c.y, 0, 1);
        guide(c.x, c.y, 1, 0);
    }
    if (!centres.isEmpty())
        update();
    // A box flat in either direction gets no guides, so one horizontal line adds none. Lines
    // (0,0)-(10,0) and (10,0)-(10,4) get theirs through (5,2).
    if (haveBox && maxX - minX > 0.001 && maxY - minY > 0.001) {
        const double mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
        guide(mx, my, 1, 0);
        guide(mx, my, 0, 1);
        update();
    }
}
