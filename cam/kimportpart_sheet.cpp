// Whether a part's cuts lie on the sheet.
#include <cam/kimportpart.h>

#include <cam/kcontour.h>
#include <cam/klead.h>

#include <QRectF>

#include <cmath>

namespace
{

constexpr double Tolerance = 1e-6;
constexpr double HalfTurn = 3.14159265358979323846;

// The box of the points and arcs added.
class CutBox
{
public:
    void add(double x, double y)
    {
        m_x0 = std::min(m_x0, x);
        m_y0 = std::min(m_y0, y);
        m_x1 = std::max(m_x1, x);
        m_y1 = std::max(m_y1, y);
    }
    // The arc about (cx, cy) from a to b, counter-clockwise when ccw: its ends and the
    // quarter points of its circle that it passes.
    void addArc(double cx, double cy, double ax, double ay, double bx, double by, bool ccw)
    {
        add(ax, ay);
        add(bx, by);
        const double r = std::hypot(ax - cx, ay - cy);
        const double a0 = std::atan2(ay - cy, ax - cx);
        double sweep = std::atan2(by - cy, bx - cx) - a0;
        if (ccw && sweep <= 0)
            sweep += 2 * HalfTurn;
        if (!ccw && sweep >= 0)
            sweep -= 2 * HalfTurn;
        for (int k = 0; k < 4; ++k) {
            const double q = k * HalfTurn / 2;
            double at = q - a0;
            if (ccw) {
                while (at < 0)
                    at += 2 * HalfTurn;
                while (at >= 2 * HalfTurn)
                    at -= 2 * HalfTurn;
                if (at > sweep)
                    continue;
            } else {
                while (at > 0)
                    at -= 2 * HalfTurn;
                while (at <= -2 * HalfTurn)
                    at += 2 * HalfTurn;
                if (at < sweep)
                    continue;
            }
            add(cx + r * std::cos(q), cy + r * std::sin(q));
        }
    }
    void addCircle(double cx, double cy, double r)
    {
        add(cx - r, cy - r);
        add(cx + r, cy + r);
    }
    void addPath(const KContour *path)
    {
        const QVector<cavc_vertex> &v = path->vertices;
        const int n = v.size();
        for (int i = 0; i < n; ++i) {
            const cavc_vertex &a = v[i];
            add(a.x, a.y);
            const bool last = i + 1 == n;
            if (last && !path->closed)
                break;
            const cavc_vertex &b = v[last ? 0 : i + 1];
            if (std::fabs(a.bulge) < 1e-9)
                continue;
            // The centre lies left of the chord for a positive bulge, at (1 - b^2) / 4b
            // chords from its middle.
            const double mx = (a.x + b.x) / 2;
            const double my = (a.y + b.y) / 2;
            const double f = (1 - a.bulge * a.bulge) / (4 * a.bulge);
            addArc(mx - (b.y - a.y) * f, my + (b.x - a.x) * f, a.x, a.y, b.x, b.y, a.bulge > 0);
        }
    }
    // The pierce, the lead-in, the lead-out or overcut as the program writes them; a lead of
    // no size pierces on the path, which the path holds.
    void addLead(const KLead *lead)
    {
        if (lead->type == 2 || (lead->radius0 <= 0.001 && lead->radiusc <= 0.001))
            return;
        add(lead->x0, lead->y0);
        add(lead->x1, lead->y1);
        add(lead->x2, lead->y2);
        add(lead->x3, lead->y3);
        if (lead->style != 1 && lead->style != 2) {
            addCircle(lead->xc, lead->yc, lead->radiusc);
            return;
        }
        if (lead->style == 1)
            addArc(lead->xc, lead->yc, lead->x1, lead->y1, lead->x2, lead->y2, true);
        if (lead->overcut != 0 && lead->type != 2) {
            add(lead->overcut_end.x, lead->overcut_end.y);
            addArc(lead->exit_center.x, lead->exit_center.y, lead->overcut_end.x,
                   lead->overcut_end.y, lead->x3, lead->y3, true);
        } else if (lead->type == 0 && lead->style == 1) {
            addArc(lead->xc, lead->yc, lead->x2, lead->y2, lead->x3, lead->y3, true);
        }
    }
    bool within(const QRectF &r) const
    {
        if (m_x0 > m_x1)
            return true;
        return m_x0 >= r.left() - Tolerance && m_y0 >= r.top() - Tolerance &&
               m_x1 <= r.right() + Tolerance && m_y1 <= r.bottom() + Tolerance;
    }

private:
    double m_x0 = 1e300;
    double m_y0 = 1e300;
    double m_x1 = -1e300;
    double m_y1 = -1e300;
};

} // namespace

bool KImportPart::liesWithin(const QRectF &sheet) const
{
    CutBox box;
    for (const KContour *path : OutContours)
        box.addPath(path);
    for (const KContour *path : OutIslands)
        box.addPath(path);
    for (const KLead *lead : leads)
        box.addLead(lead);
    if (!box.within(sheet))
        return false;
    if (children)
        for (const KImportPart *hole : *children)
            if (!hole->liesWithin(sheet))
                return false;
    return true;
}
