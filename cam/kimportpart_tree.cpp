// KImportPart: the hole tree, the orientation by depth, the geometric contour and the point
// and rectangle tests.
#include <cam/kimportpart.h>

#include <cam/camcore.h>
#include <cam/kcontour.h>
#include <cam/kimport2dpaths.h>
#include <core/planegeometry.h>
#include <core/zelcncbase.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <cmath>

// Takes the hole in as a child; printInnerList may later delete it. The depth has to be set before
// checkClockwise, which derives the wanted direction from it.
void KImportPart::appendPart(KImportPart *hole)
{
    if (!hole)
        return;
    if (!children)
        children = new QVector<KImportPart *>;
    hole->setExternalCount(external_count + 1);
    children->append(hole);
    hole->checkClockwise();
}

// The whole subtree moves with the part, because external_ decides the side by the parity of this
// number.
void KImportPart::setExternalCount(int depth)
{
    external_count = depth;
    if (children) {
        for (KImportPart *hole : *children)
            hole->setExternalCount(depth + 1);
    }
}

// Searches the tree and detaches p without deleting it, so the caller is left to dispose of it or
// place it elsewhere.
bool KImportPart::deletePart(KImportPart *p)
{
    if (!children)
        return false;
    for (int i = 0; i < children->size(); ++i) {
        KImportPart *hole = children->at(i);
        if (hole == p) {
            children->removeAt(i);
            return true;
        }
        if (hole->deletePart(p))
            return true;
    }
    return false;
}

// Turns a flat list of holes into a tree by comparing them in pairs. If B lies in A and C in B,
// both first move into A, and the nested call on A then moves C into B.
void KImportPart::checkHoles()
{
    if (!children || children->size() < 2)
        return;
    int i = 0;
    while (i < children->size() - 1) {
        KImportPart *c = children->at(i);
        bool restart = false;
        int j = i + 1;
        while (j < children->size()) {
            KImportPart *e = children->at(j);
            if (c->isPartInside(e)) {
                children->removeAt(j);
                c->appendPart(e);
                c->checkHoles();
                qDebug() << "p1->appendPart(p2);" << (c->children ? c->children->size() : 0);
                // The removal has shifted the next part to index j, so j stays.
                continue;
            }
            if (e->isPartInside(c)) {
                children->removeAt(i);
                e->appendPart(c);
                e->checkHoles();
                // Part c has left index i and another has taken its place, so the outer loop runs
                // again with the same i.
                restart = true;
                break;
            }
            ++j;
        }
        if (!restart)
            ++i;
    }
}

// Tests the start point of the other part alone, which decides the matter as long as outlines do
// not cross. An open part contains nothing.
bool KImportPart::isPartInside(KImportPart *other)
{
    if (!closed || !other)
        return false;
    const X3Point p = other->getStartPoint();
    // The kept box answers most of the nesting's many questions without the contour's lock.
    if (!ExtContours.isEmpty() && ExtContours.constFirst()->outsideBox(p.x, p.y))
        return false;
    return isInside(p.x, p.y);
}

// Deletes the direct holes whose size is below the merge tolerance; nothing is printed.
void KImportPart::printInnerList()
{
    if (!children)
        return;
    const double tol = mergeTolerance();
    // Runs backwards so that a removal does not shift the holes still to be visited.
    for (int i = children->size() - 1; i >= 0; --i) {
        KImportPart *hole = children->at(i);
        if (hole->refreshSize() < tol) {
            children->removeAt(i);
            delete hole;
        }
    }
}

// With variable 8751 at 0, depths 0, 2 and 4 are external and 1 and 3 are not; any other value
// swaps the two.
bool KImportPart::external_() const
{
    const int side = camCore().getIVariable(8751);
    const bool even = external_count % 2 == 0;
    return side == 0 ? even : !even;
}

// Finds the direction of the segment chain and reverses it where it does not suit the depth:
// external parts run clockwise, the others counter-clockwise. It also marks the chain closed when
// its ends meet within the merge tolerance.
void KImportPart::checkClockwise()
{
    clockwise = 0;
    if (import_2d->isEmpty())
        return;
    KImport2D *first = import_2d->first();
    KImport2D *last = import_2d->last();
    if (!closed) {
        const double dx = first->start.x - last->end.x;
        const double dy = first->start.y - last->end.y;
        const double dz = first->start.z - last->end.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < mergeTolerance())
            closed = true;
    }
    // Adds up twice the signed area, positive for clockwise with y upwards. The unit square (0,0),
    // (0,1), (1,1), (1,0) gives 0 + 2 + 0 + 0 = 2.
    double sum = 0.0;
    for (const KImport2D *s : *import_2d) {
        if (s->action == KImport2D::ArcClockwise || s->action == KImport2D::ArcCounterClockwise) {
            const double sweep = s->getArcDeltaAngle();
            const double r = (s->rx + s->ry) / 2.0;
            const double a0 = CalcAngle(s->start.x - s->center.x, s->start.y - s->center.y);
            double px = s->start.x;
            double py = s->start.y;
            // An arc counts as four chords. A full circle starts and ends at one point, so a
            // single chord would add 0; four chords give 4 in size for radius 1.
            for (int k = 1; k <= 4; ++k) {
                const double a = a0 + k * sweep / 4.0;
                const double qx = s->center.x + r * std::cos(a);
                const double qy = s->center.y + r * std::sin(a);
                sum += (qx - px) * (py + qy);
                px = qx;
                py = qy;
            }
        } else {
            sum += (s->end.x - s->start.x) * (s->start.y + s->end.y);
        }
    }
    clockwise = sum > 0 ? 1 : (sum < 0 ? -1 : 0);
    const bool external = external_();
    // A sum of 0 gives no direction, and the list stays as it is.
    if ((external && sum < 0) || (!external && sum > 0))
        reverseList();
    if (children) {
        for (KImportPart *hole : *children)
            hole->checkClockwise();
    }
}

// Appends one contour made from the segments, so callers clear the old ones first. A segment
// supplies its start and bulge, and its end comes from the next segment's start.
void KImportPart::updateExtContours()
{
    if (!import_2d)
        return;
    auto *contour = new KContour(closed);
    for (int i = 0; i < import_2d->size(); ++i) {
        const KImport2D *s = import_2d->at(i);
        if (s->noMove()) {
            qDebug() << "No-MOVE???" << s->start.x << s->start.y << s->end.x << s->end.y;
            continue;
        }
        const double length = std::fabs(s->end.x - s->start.x) + std::fabs(s->end.y - s->start.y);
        // Leaving out a tiny segment joins its neighbours directly. The first is exempt, so that
        // the chain keeps its starting vertex.
        if (i > 0 && length <= 0.0015)
            continue;
        if (s->action == KImport2D::Line) {
            contour->appendVertex({s->start.x, s->start.y, 0.0});
        } else if (s->action == KImport2D::Spline) {
            if (s->spline)
                splineToContour(*s->spline, contour, 64);
        } else {
            double bulge = s->getBulge();
            // Over a chord of 10, a bulge of 0.001 rises just 0.005, so the arc is taken as a
            // line.
            if (std::fabs(bulge) < 0.001)
                bulge = 0.0;
            if (i > 0 && length <= 0.01) {
                contour->appendVertex({s->start.x, s->start.y, 0.0});
                qDebug() << "updateExtContours::CHANGE2LINE::" << length << bulge;
            } else {
                contour->appendVertex({s->start.x, s->start.y, bulge});
            }
        }
    }
    // An open chain has no following segment to supply its final point, so that point is added
    // here.
    if (!closed && !import_2d->isEmpty()) {
        const KImport2D *last = import_2d->last();
        contour->appendVertex({last->end.x, last->end.y, last->getBulge()});
    }
    ExtContours.append(contour);
}

void KImportPart::updateContours()
{
    clearContours();
    checkClockwise();
    updateExtContours();
}

void KImportPart::updateContoursShort()
{
    updateContours();
    if (children) {
        for (KImportPart *hole : *children)
            hole->updateContoursShort();
    }
}

// Tests against the geometric contour, not the cut paths. If there is none yet it is built first,
// and that can reverse the segments of this part and its holes.
bool KImportPart::isInside(double x, double y)
{
    if (ExtContours.isEmpty())
        updateContours();
    // A chain that gives no vertex gives no contour to test against.
    if (ExtContours.isEmpty() || ExtContours.first()->vertices.isEmpty()) {
        qDebug() << "KImportPart::isInside() ANYWAY ExtContours IS-EMPTY!!";
        return false;
    }
    return ExtContours.first()->isInside(x, y);
}

bool KImportPart::isInsideO(double x, double y)
{
    for (KContour *c : OutContours) {
        if (c->isInside(x, y))
            return true;
    }
    return false;
}

// Measures to the cut paths, or to the geometry while there are none. The result is at most 1e20,
// the value returned when there is no contour at all.
double KImportPart::distance2point(cavc_point p)
{
    const QList<KContour *> &list = OutContours.isEmpty() ? ExtContours : OutContours;
    double best = 1e20;
    for (KContour *c : list)
        best = std::min(best, c->distance2point(p.x, p.y));
    return best;
}

// Compares vertices, with the edges of the rectangle included; x1 must not exceed x2, nor y1 y2. A
// part without cut paths is not inside, though the loop alone would find nothing against it.
bool KImportPart::insideOfRect(double x1, double y1, double x2, double y2)
{
    if (OutContours.isEmpty())
        return false;
    for (KContour *c : OutContours) {
        for (const cavc_vertex &v : c->vertices) {
            if (v.x < x1 || v.x > x2 || v.y < y1 || v.y > y2)
                return false;
        }
    }
    return true;
}

bool KImportPart::partlyInsideOfRect(double x1, double y1, double x2, double y2)
{
    qDebug() << "KImportPart::partlyInsideOfRect()" << x1 << y1 << x2 << y2;
    for (KContour *c : OutContours) {
        for (const cavc_vertex &v : c->vertices) {
            // One vertex in the rectangle is enough.
            if (v.x >= x1 && v.x <= x2 && v.y >= y1 && v.y <= y2)
                return true;
        }
    }
    return false;
}

// Even-odd test with a ray towards greater X. For the square from (0,0) to (10,10), the point
// (5,5) crosses the side at X = 10 but not the one at 0, so it is inside. An empty polygon
// contains nothing.
bool pointInPolygon(const Point64 &p, const Path64 &polygon)
{
    using Wide = __int128;
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point64 &a = polygon[i];
        const Point64 &b = polygon[j];
        // A vertex level with the point counts as above it, so a ray through a vertex is not
        // counted twice. Horizontal edges drop out here too, which keeps the divisor below from
        // being 0.
        if ((a.Y >= p.Y) == (b.Y >= p.Y))
            continue;
        // (x_j - x_i)(p.y - y_i) spans up to 128 bits for coordinates of a few metres.
        const Wide cross = (Wide(b.X) - Wide(a.X)) * (Wide(p.Y) - Wide(a.Y));
        const Wide x = Wide(a.X) + cross / (Wide(b.Y) - Wide(a.Y));
        if (x >= Wide(p.X))
            inside = !inside;
    }
    return inside;
}
