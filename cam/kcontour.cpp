/*
 * Holds a cutting path as vertices with bulges and answers area, length, inside and distance
 * questions through an engine polyline cached from them. The edits that move, turn or reverse the
 * whole path rebuild that cache themselves; appendVertex, appendContour, splitSegment and
 * testReverse leave it as it was, so remake_pline must follow them before anything is measured.
 * isInside and distance2point build a missing cache but do not notice an outdated one. A rebuild
 * may merge vertices, so indices taken before it can name other vertices afterwards. The arc
 * calculations share bulgeCenter, which may flatten the vertex it is given.
 */
#include <cam/kcontour.h>

#include <cam/camcore.h>

#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

// The old vertices last to first; the vertex that was at c carries the negated bulge of old
// vertex c - 1 (of the old last one for c = 0).
QVector<cavc_vertex> reversedVertices(const QVector<cavc_vertex> &source)
{
    const int n = source.size();
    QVector<cavc_vertex> result(n);
    for (int c = 0; c < n; ++c) {
        cavc_vertex v = source.at(c);
        // A bulge belongs to the piece leaving its vertex, so backwards it moves to the other end
        // of that piece. A, B, C with bulges 1, 2, 3 become C, B, A with bulges -2, -1, -3.
        v.bulge = -source.at(c == 0 ? n - 1 : c - 1).bulge;
        result[n - 1 - c] = v;
    }
    return result;
}

double arcAngle(const cavc_point &centre, const cavc_vertex &v)
{
    return CalcAngle(v.x - centre.x, v.y - centre.y);
}

} // namespace

KContour::KContour(bool closed) : closed(closed) {}

KContour::KContour(KContour *other)
{
    if (!other)
        return;
    // Another thread may be rebuilding `other` and merging its vertices, so the fields are read
    // under its lock. The box of extent() is not taken over: the copy has the empty default until
    // extent() runs on it.
    QMutexLocker otherLock(&other->lock);
    closed = other->closed;
    closestIndex = other->closestIndex;
    closestPoint = other->closestPoint;
    closestDistance = other->closestDistance;
    vertices = other->vertices;
}

KContour::~KContour() = default;

void KContour::appendVertex(cavc_vertex v)
{
    if (!vertices.isEmpty()) {
        cavc_vertex &end = vertices.last();
        if (std::fabs(v.x - end.x) + std::fabs(v.y - end.y) < 1e-6) {
            // The larger bulge wins so that an arc leaving the shared point is not lost to a
            // straight piece: (10, 0) with bulge 0 followed by (10, 0) with bulge 0.5 leaves one
            // vertex with bulge 0.5.
            if (std::fabs(v.bulge) > std::fabs(end.bulge)) {
                end.bulge = v.bulge;
                qDebug() << "(2)HOTFIX::REPLACE BULGE WHILE MERGE";
            }
            return;
        }
    }
    vertices.append(v);
}

cavc_vertex *KContour::at(int i)
{
    // The pointer leads into the vertex list itself; adding or removing vertices, a rebuild
    // included, can leave it dangling.
    return (i >= 0 && i < vertices.size()) ? &vertices[i] : nullptr;
}

cavc_vertex *KContour::at1(int i)
{
    // Only the result wraps, not the argument: with four vertices, at1(3) is vertex 0 and at1(4)
    // is null.
    return (i >= 0 && i < vertices.size()) ? &vertices[(i + 1) % vertices.size()] : nullptr;
}

cavc_vertex *KContour::first()
{
    return vertices.isEmpty() ? nullptr : &vertices.first();
}

cavc_vertex *KContour::last()
{
    return vertices.isEmpty() ? nullptr : &vertices.last();
}

QSizeF KContour::extent()
{
    // Starts inside out so that the first vertex sets all four sides. Bulges are not considered: a
    // half circle from (0, 0) to (10, 0) gets height 0, unlike the engine polyline's box.
    xmin = ymin = 1e12;
    xmax = ymax = -1e12;
    for (const cavc_vertex &v : qAsConst(vertices)) {
        xmin = std::min(xmin, v.x);
        ymin = std::min(ymin, v.y);
        xmax = std::max(xmax, v.x);
        ymax = std::max(ymax, v.y);
    }
    return QSizeF(xmax - xmin, ymax - ymin);
}

void KContour::remake_pline()
{
    QMutexLocker locker(&lock);
    remake_pline_locked();
}

void KContour::remake_pline_locked()
{
    pline.reset();
    const double tolerance = camCore().inchDisplay() != 0 ? 1e-5 : 0.001;
    // A vertex is never merged with itself: a single vertex stays a point polyline.
    int e = 0;
    // After a removal e stays, so the survivor is compared with its new neighbour and a run of
    // close vertices shrinks to one. For the last e, k is 0, which merges the closing pair too.
    // With (0, 0), (10, 0), (10, 0) and bulges 0, 0, 0.5, the middle vertex goes and the one with
    // bulge 0.5 stays.
    while (e < vertices.size() && vertices.size() > 1) {
        const int k = (e + 1) % vertices.size();
        const cavc_vertex &a = vertices.at(e);
        const cavc_vertex &b = vertices.at(k);
        if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < tolerance)
            vertices.remove(std::fabs(a.bulge) > std::fabs(b.bulge) ? k : e);
        else
            ++e;
    }
    if (vertices.isEmpty())
        return;
    // The final 1 closes the loop whatever `closed` says. The engine polyline is built from the
    // merged list, so its vertex indices match `vertices` until the next edit.
    pline.reset(cavc_pline_new(vertices.constData(), uint32_t(vertices.size()), 1));
    cavc_get_extents(pline.get(), &m_boxMinX, &m_boxMinY, &m_boxMaxX, &m_boxMaxY);
    // A margin far below any drawing tolerance keeps the rounding of the arcs' extremes from
    // rejecting a point the winding number would count.
    const double margin =
        1e-9 * (1.0 + std::max({std::fabs(m_boxMinX), std::fabs(m_boxMinY), std::fabs(m_boxMaxX),
                                std::fabs(m_boxMaxY)}));
    // For coordinates up to 1000 the box grows by about 0.000001 on each side.
    m_boxMinX -= margin;
    m_boxMinY -= margin;
    m_boxMaxX += margin;
    m_boxMaxY += margin;
}

double KContour::getContourArea() const
{
    // Measures the path as last rebuilt; vertices changed since then do not count until
    // remake_pline runs.
    return pline ? cavc_get_area(pline.get()) : 0.0;
}

double KContour::getContourLength() const
{
    return pline ? cavc_get_path_length(pline.get()) : 0.0;
}

bool KContour::isInside(double x, double y)
{
    QMutexLocker locker(&lock);
    // The lock is already held and is not recursive, so calling remake_pline here would deadlock.
    // The second test is still needed because a rebuild without vertices leaves no polyline.
    if (!pline)
        remake_pline_locked();
    if (!pline)
        return false;
    // A cheap rejection that spares the walk over all pieces for points far from the path.
    if (x < m_boxMinX || x > m_boxMaxX || y < m_boxMinY || y > m_boxMaxY)
        return false;
    return cavc_get_winding_number(pline.get(), cavc_point{x, y}) != 0;
}

bool KContour::outsideBox(double x, double y) const
{
    // False does not mean inside: the point may lie in the box but outside the loop, or no
    // polyline may be built.
    return pline && (x < m_boxMinX || x > m_boxMaxX || y < m_boxMinY || y > m_boxMaxY);
}

double KContour::distance2point(double x, double y)
{
    QMutexLocker locker(&lock);
    closestDistance = 1e20;
    if (!pline)
        remake_pline_locked();
    if (!pline)
        return closestDistance;
    uint32_t index = 0;
    cavc_get_closest_point(pline.get(), cavc_point{x, y}, &index, &closestPoint,
                           &closestDistance);
    // The index counts the vertices left after merging, so it may be used on `vertices` only until
    // they change again.
    closestIndex = int(index);
    return closestDistance;
}

void KContour::translate(double dx, double dy)
{
    {
        // The inner block ends the lock before remake_pline takes it again; holding it across that
        // call would deadlock.
        QMutexLocker locker(&lock);
        for (cavc_vertex &v : vertices) {
            v.x += dx;
            v.y += dy;
        }
    }
    remake_pline();
}

void KContour::rotate(double cx, double cy, double c, double s)
{
    {
        QMutexLocker locker(&lock);
        for (cavc_vertex &v : vertices) {
            // Both old coordinates are kept because v.x is overwritten before v.y is worked out.
            // The terms are the turn about the centre multiplied out: (2, 0) turned about (1, 0)
            // with c = 0 and s = 1 becomes (1, 1).
            const double x = v.x;
            const double y = v.y;
            v.x = c * x - s * y - (c - 1) * cx + s * cy;
            v.y = s * x + c * y - (c - 1) * cy - s * cx;
        }
    }
    remake_pline();
}

void KContour::reverse()
{
    {
        QMutexLocker locker(&lock);
        vertices = reversedVertices(vertices);
    }
    remake_pline();
}

void KContour::appendContour(KContour *other, bool reversed)
{
    if (!other)
        return;
    // A copy: other may be this contour.
    const QVector<cavc_vertex> source =
        reversed ? reversedVertices(other->vertices) : other->vertices;
    // Each vertex is compared with the growing list, so repeated points within the source collapse
    // as well as a shared joint.
    for (const cavc_vertex &v : source) {
        if (!vertices.isEmpty() && std::fabs(v.x - vertices.last().x) < 1e-6 &&
            std::fabs(v.y - vertices.last().y) < 1e-6)
            continue;
        vertices.append(v);
    }
}

void KContour::getTangent(unsigned i, double f, double *angle, cavc_point *point)
{
    const int n = vertices.size();
    // `angle` and `point` stay unwritten on this return, so the caller must give them values
    // beforehand. A negative index converted to unsigned is refused here too.
    if (i >= unsigned(n))
        return;
    // A reference, not a copy: bulgeCenter may set this bulge to 0, and the test after it must see
    // that.
    cavc_vertex &v = vertices[int(i)];
    cavc_vertex &w = vertices[(int(i) + 1) % n];
    double r = 0.0;
    const cavc_point centre =
        std::fabs(v.bulge) < 1e-6 ? cavc_point{0.0, 0.0} : bulgeCenter(&v, &w, r);
    // bulgeCenter makes a piece of two coincident vertices straight.
    if (std::fabs(v.bulge) < 1e-6) {
        *angle = CalcAngle(w.x - v.x, w.y - v.y);
        *point = cavc_point{v.x + f * (w.x - v.x), v.y + f * (w.y - v.y)};
        return;
    }
    const double a0 = arcAngle(centre, v);
    const double a1 = arcAngle(centre, w);
    double d = CalcDelta(a0, a1, +1, false);
    if (std::fabs(std::fabs(d) - M_PI) < 1e-9) {
        // A half circle: both ways about the centre are as long, the bulge says which it is.
        d = CalcDelta(a0, a1, sign(v.bulge), false);
    } else if (std::fabs(d) >= M_PI) {
        d = CalcDelta(a0, a1, -1, false);
    }
    // Travel runs at a right angle to the radius, turned by the bulge's sign. Halfway along a
    // counter-clockwise quarter circle starting at angle 0, the point lies at 45 degrees and the
    // direction is 135. The angle is not brought back into one turn.
    const double a = a0 + f * d;
    *point = cavc_point{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    *angle = a + sign(v.bulge) * M_PI / 2;
}

void KContour::splitSegment(int i, double f)
{
    const int n = vertices.size();
    if (i < 0 || i >= n)
        return;
    cavc_vertex &v = vertices[i];
    cavc_vertex &w = vertices[(i + 1) % n];
    cavc_vertex inserted{0.0, 0.0, 0.0};
    double r = 0.0;
    const cavc_point centre =
        std::fabs(v.bulge) < 0.001 ? cavc_point{0.0, 0.0} : bulgeCenter(&v, &w, r);
    // bulgeCenter makes a piece of two coincident vertices straight.
    if (std::fabs(v.bulge) < 0.001) {
        inserted = cavc_vertex{v.x + f * (w.x - v.x), v.y + f * (w.y - v.y), 0.0};
    } else {
        const double a0 = arcAngle(centre, v);
        // The sweep is taken before v.bulge is overwritten, since its direction comes from that
        // bulge.
        const double d = CalcDelta(a0, arcAngle(centre, w), sign(v.bulge), false);
        const double a = a0 + f * d;
        // Each half gets the bulge of its own share of the sweep. A quarter circle has bulge
        // tan(90/4 degrees), about 0.414; split at f = 0.5, both pieces get tan(45/4 degrees),
        // about 0.199.
        v.bulge = std::tan(f * d / 4);
        inserted =
            cavc_vertex{centre.x + r * std::cos(a), centre.y + r * std::sin(a),
                        std::tan((d - f * d) / 4)};
    }
    // Inserting may move the list in memory, so v and w must not be used after this. For the
    // closing piece the new vertex goes to the end of the list.
    vertices.insert(i + 1, inserted);
}

void KContour::testReverse()
{
    QMutexLocker locker(&lock);
    if (vertices.size() <= 2)
        return;
    int i = 0;
    while (i < vertices.size()) {
        const int n = vertices.size();
        if (std::fabs(vertices[i].bulge) < 0.005)
            vertices[i].bulge = 0.0;
        // d and g wrap past the end of the list. The removals below ask for rising indices, so
        // vertex 0 is never removed.
        const int d = (i + 1) % n;
        if (std::fabs(vertices[i].bulge) > 1e-4 || std::fabs(vertices[d].bulge) > 1e-4) {
            ++i;
            continue;
        }
        const int g = (d + 1) % n;
        const double dx1 = vertices[d].x - vertices[i].x;
        const double dy1 = vertices[d].y - vertices[i].y;
        const double dx2 = vertices[g].x - vertices[d].x;
        const double dy2 = vertices[g].y - vertices[d].y;
        double l = 0.0;
        double m = 0.0;
        if (std::fabs(dy1) < 1e-4) {
            if (std::fabs(dx1) < 1e-4) {
                if (d > i) {
                    qDebug() << "testReverse//REMOVE ZERO Vertex (1)";
                    // i is not advanced: its piece now ends at another vertex and has to be tested
                    // again.
                    vertices.remove(d);
                    continue;
                }
                // A zero piece across the wrap is kept; its slope would divide by nothing.
                ++i;
                continue;
            }
            if (std::fabs(dx2) < 1e-4) {
                ++i;
                continue;
            }
            l = dy1 / dx1;
            m = dy2 / dx2;
        } else {
            if (std::fabs(dy2) < 1e-4) {
                ++i;
                continue;
            }
            // Both slopes are X over Y here and Y over X in the branch above, so l and m are
            // comparable and neither divisor is near 0. (0, 0) to (1, 10) and back to (0.5, 5)
            // gives 0.1 for both.
            l = dx1 / dy1;
            m = dx2 / dy2;
        }
        if (std::fabs(l) >= 1e-6 && std::fabs(m) >= 1e-6 && i < d && d < g &&
            std::fabs(l - m) < 0.01 && (dx1 * dy2 < 0 || dy1 * dy2 < 0))
            vertices.remove(d);
        ++i;
    }
}

cavc_point KContour::getContourCenter()
{
    const int n = vertices.size();
    if (n == 0)
        return cavc_point{0.0, 0.0};
    auto meanOfVertices = [this, n] {
        cavc_point sum{0.0, 0.0};
        for (const cavc_vertex &v : qAsConst(vertices)) {
            sum.x += v.x;
            sum.y += v.y;
        }
        return cavc_point{sum.x / n, sum.y / n};
    };
    cavc_point sum{0.0, 0.0};
    int centres = 0;
    // The closing piece is left out, and one nearly straight piece is enough to fall back to the
    // mean of the vertices.
    for (int k = 0; k + 1 < n; ++k) {
        if (std::fabs(vertices[k].bulge) < 0.01)
            return meanOfVertices();
        double r = 0.0;
        const cavc_point c = bulgeCenter(&vertices[k], &vertices[k + 1], r);
        // Two coincident vertices come back from bulgeCenter with radius 100, so this test also
        // keeps their midpoint out of the average.
        if (r < 100) {
            sum.x += c.x;
            sum.y += c.y;
            ++centres;
        }
    }
    // One vertex, or only arcs of radius 100 or more: no centre to average.
    if (centres == 0)
        return meanOfVertices();
    return cavc_point{sum.x / centres, sum.y / centres};
}

bool KContour::isLeft(const cavc_vertex *a, const cavc_vertex *b, const cavc_vertex *c)
{
    // The sign of the cross product of a to b and a to c. A point on the line gives 0 and is not
    // left.
    return (b->x - a->x) * (c->y - a->y) - (c->x - a->x) * (b->y - a->y) > 0;
}

void KContour::checkLength() {}

cavc_point bulgeCenter(cavc_vertex *v, cavc_vertex *w, double &radius)
{
    if (std::fabs(w->y - v->y) + std::fabs(w->x - v->x) < 0.001) {
        qDebug() << "bulge Error!!!!, the same points (" << v->x << v->y << ")  (" << w->x
                 << w->y << ") b=" << v->bulge;
        v->bulge = 0.0;
        radius = 100;
        return cavc_point{(v->x + w->x) / 2, (v->y + w->y) / 2};
    }
    // Callers deal with straight pieces first: a bulge of 0 between distinct points would make the
    // sine 0 and the radius infinite.
    const double theta = 4 * std::atan(v->bulge);
    const double h = std::hypot(w->x - v->x, w->y - v->y) / 2;
    // r carries the bulge's sign, which puts the centre on the correct side. From (10, 0) to (0,
    // 10) with bulge 0.414, h is 7.07, r 10, alpha 45 degrees and the direction 135 + 45, giving
    // (0, 0); with bulge -0.414, r is -10 and the centre (10, 10).
    const double r = h / std::sin(theta / 2);
    // Rounding may carry h / r a hair past 1 for a half circle.
    const double alpha = std::acos(std::max(-1.0, std::min(1.0, h / r)));
    const double chord = CalcAngle(w->x - v->x, w->y - v->y);
    // Past a half circle the centre lies on the other side of the chord, so alpha is subtracted
    // instead.
    const double direction = std::fabs(theta) <= M_PI ? chord + alpha : chord - alpha;
    radius = std::fabs(r);
    return cavc_point{v->x + r * std::cos(direction), v->y + r * std::sin(direction)};
}
