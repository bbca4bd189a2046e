// The pocket and multi-pass contours of the pen/layer table's program generator: a collected
// contour cut once at the pocket's depth, or again and again one step deeper.
#include <cam/gui/hpglpenswidget.h>

#include <core/textformat.h>
#include <machine/dxf_tech_data_t.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <cmath>

namespace pocketpasses
{

// " F" and the feed for a feed above 0, else nothing; then the line's end.
QString feedEnd(double feed)
{
    // A line without F keeps the feed programmed before it.
    return (feed > 0 ? QStringLiteral(" F") + printCoordinate(feed) : QString()) +
           QStringLiteral("\r\n");
}

// The drawing-to-machine mapping of the passes.
struct PassMapping {
    // Filled by position in braces, so the order of the fields matters. With x = 30, origin 10,
    // scale 2 and offset 5 the machine position is 45.
    double scale;
    double originX;
    double originY;
    double offsetX;
    double offsetY;
    double x(const X3Point &p) const { return (p.x - originX) * scale + offsetX; }
    double y(const X3Point &p) const { return (p.y - originY) * scale + offsetY; }
};

// The cut of one segment to its end, its end into (px, py); nothing for other kinds.
QString cutTo(const KImport2D *s, const PassMapping &m, double &px, double &py)
{
    px = m.x(s->end);
    py = m.y(s->end);
    if (s->action == KImport2D::Line)
        return QString::asprintf("G1 X%f Y%f", px, py);
    if (s->action == KImport2D::ArcClockwise || s->action == KImport2D::ArcCounterClockwise)
        return QString::asprintf("G%d X%f Y%f I%f J%f", s->action, px, py,
                                 (s->center.x - s->start.x) * m.scale,
                                 (s->center.y - s->start.y) * m.scale);
    return QString();
}

void freeContour(QVector<KImport2D *> *segments)
{
    while (!segments->isEmpty())
        delete segments->takeFirst();
}

} // namespace pocketpasses

// Cuts the whole contour once at the pocket's depth and uses it up: the segments are deleted and
// the caller's list is left empty. An empty or null list writes nothing, not even the lift.
void HPGLPensWidget::make2ndPassPocket_dxf(QVector<KImport2D *> *segments, double scale,
                                           double originX, double originY, double offsetX,
                                           double offsetY)
{
    if (!segments || segments->isEmpty())
        return;
    qDebug() << "++make2ndPassPocket()" << segments->size() << programLines.size();
    const ZelCNC *cnc = zelCore();
    const double depth = cnc ? cnc->dxf_tech_data.pocket_cut_depth : 0;
    const QString end = pocketpasses::feedEnd(cnc ? cnc->dxf_tech_data.pocket_feed : 0);
    const double lift = zelcnc ? zelcnc->getFVariable(8663) : 0;
    const pocketpasses::PassMapping m{scale, originX, originY, offsetX, offsetY};
    // The depth is stored as a positive number; down is negative Z.
    const double z = -depth;
    double px = m.x(segments->first()->start);
    double py = m.y(segments->first()->start);
    // With the tool up, a rapid goes to the start and the plunge follows straight down. Otherwise
    // the tool is still in the material, and one feed move takes it to the start and to depth.
    if (std::fabs(currentZ - lift) < 1e-6) {
        programLines << QString::asprintf("G0 X%f Y%f\r\n", px, py);
        programLines << QString::asprintf("G1 Z%f", z) + end;
    } else {
        programLines << QString::asprintf("G1 X%f Y%f Z%f", px, py, z) + end;
    }
    for (const KImport2D *s : *segments) {
        const double sx = m.x(s->start);
        const double sy = m.y(s->start);
        // A gap between two segments is crossed by a feed move at full depth, without lifting, so
        // the material in between is cut as well.
        if (std::fabs(sx - px) > 1e-6 || std::fabs(sy - py) > 1e-6) {
            qDebug() << "POCKET-PASS!!!";
            programLines << QString::asprintf("G1 X%f Y%f Z%f", sx, sy, z) + end;
        }
        const QString cut = pocketpasses::cutTo(s, m, px, py);
        if (!cut.isEmpty())
            programLines << cut + end;
    }
    pocketpasses::freeContour(segments);
    // Recorded to match the lift written next, so that a following pocket starts with the rapid.
    currentZ = lift;
    programLines << QString::asprintf("G0 Z%f(Lift)\r\n", lift);
}

// Repeats the contour, each pass one step deeper, until the thickness is reached, then deletes the
// segments.
void HPGLPensWidget::make2ndPassM3C_dxf(QVector<KImport2D *> *segments, double scale,
                                        double originX, double originY, double offsetX,
                                        double offsetY)
{
    if (!segments || segments->isEmpty())
        return;
    const ZelCNC *cnc = zelCore();
    const double thickness = cnc ? cnc->dxf_tech_data.m3c_thickness : 0;
    double step = cnc ? cnc->dxf_tech_data.m3c_cut_depth : 1;
    // The technology settings keep the step at 1 below 1e-6; a record filled otherwise must
    // not step forever.
    if (!(step >= 1e-6))
        step = 1;
    const QString end = pocketpasses::feedEnd(cnc ? cnc->dxf_tech_data.m3c_feed : 0);
    const double lift = zelcnc ? zelcnc->getFVariable(8662) : 0;
    const pocketpasses::PassMapping m{scale, originX, originY, offsetX, offsetY};
    // A reference into the first segment, used in every pass; the contour may be freed only after
    // the loop.
    const X3Point &first = segments->first()->start;
    double px = m.x(first);
    double py = m.y(first);
    double z = 0;
    bool last = false;
    while (!last) {
        z -= step;
        // Thickness 5 with step 2 gives -2, -4 and then -5 in place of -6. The 1e-6 makes a pass
        // that lands on the thickness the last one: thickness 4 ends at -4 without a further pass
        // of no depth.
        if (z < -thickness + 1e-6) {
            z = -thickness;
            last = true;
        }
        const double sx = m.x(first);
        const double sy = m.y(first);
        // px and py hold where the last pass ended. A contour closed to within 0.01 goes deeper on
        // the spot; an open one lifts, returns to its start and plunges again. The first pass
        // begins with both points equal and so takes the direct move.
        if (std::fabs(sx - px) > 0.01 || std::fabs(sy - py) > 0.01) {
            programLines << QString::asprintf("G0 Z%f\r\n", lift);
            programLines << QString::asprintf("G0 X%f Y%f\r\n", sx, sy);
            programLines << QString::asprintf("G1 Z%f", z) + end;
        } else {
            programLines << QString::asprintf("G1 X%f Y%f Z%f", sx, sy, z) + end;
        }
        for (const KImport2D *s : *segments) {
            const QString cut = pocketpasses::cutTo(s, m, px, py);
            if (!cut.isEmpty())
                programLines << cut + end;
        }
    }
    pocketpasses::freeContour(segments);
}
