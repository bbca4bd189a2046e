/*
 * Builds and reshapes a part's chain of segments: filling and copying it, removing duplicates,
 * turning splines into lines, closing its ends, measuring, transforming and logging it. Segments
 * given to appendCmd() or taken over by the copy pass through appendSplit(), which cuts wide arcs.
 * Contours and leads are derived from the chain, so a transform either moves them together with
 * the segments, as translatePart() and rotatePart() do, or unlocks the leads and leaves the
 * rebuilding to remake(). The transforms recurse into the holes with the same arguments, so a
 * whole tree moves as one.
 */
#include <cam/kimportpart.h>

#include <cam/camcore.h>
#include <cam/kcontour.h>
#include <cam/kimport2dpaths.h>
#include <cam/klead.h>
#include <cam/ksequencepart.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/zelcncbase.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>

#include <QDebug>
#include <QRectF>

#include <cmath>

bool KImportPart::LayerEnabled[8] = {true, true, true, true, true, true, true, true};
bool KImportPart::LayerTHC[8] = {true, true, true, true, true, true, true, true};
double KImportPart::LayerSlowDistance[8] = {4, 4, 0, 0, 0, 0, 0, 0};
double KImportPart::LayerSlowFeed[8] = {20, 20, 0, 0, 0, 0, 0, 0};
int KImportPart::LayerProcess[8] = {0, 0, 0, 0, 0, 0, 0, 0};
double KImportPart::LayerKerf[8] = {0, 0, 0, 0, 0, 0, 0, 0};
double KImportPart::LayerFeed[8] = {0, 0, 0, 0, 0, 0, 0, 0};

namespace
{

// Arcs sweeping more than this (120 degrees) are cut into pieces.
constexpr double MaxArcSweep = 2.0943951023931953;

bool isArc(const KImport2D *s)
{
    return s->action == KImport2D::ArcClockwise || s->action == KImport2D::ArcCounterClockwise;
}

void destroyContours(QList<KContour *> &list)
{
    qDeleteAll(list);
    list.clear();
}

} // namespace

// Asks the core on each call, so a changed tolerance counts from the next merge test on.
double mergeTolerance()
{
    return camCore().mergeTolerance();
}

KImportPart::KImportPart(int path_id_, QString layer_)
    : path_id(path_id_), layer(std::move(layer_)), import_2d(new QVector<KImport2D *>)
{
}

KImportPart::KImportPart(KImportPart *source) : import_2d(new QVector<KImport2D *>)
{
    if (!source)
        return;
    layer_id = source->layer_id;
    path_id = source->path_id;
    external_count = source->external_count;
    clockwise = source->clockwise;
    x3pmin = source->x3pmin;
    x3pmax = source->x3pmax;
    layer = source->layer;
    enabled = source->enabled;
    closed = source->closed;
    if (source->children) {
        children = new QVector<KImportPart *>;
        children->reserve(source->children->size());
        for (KImportPart *hole : *source->children)
            children->append(new KImportPart(hole));
    }
    // The segments go through appendSplit() and not appendCmd(), because the bounds were already
    // copied above. Each is cloned first, so splitting an arc here leaves the source's segment as
    // it was.
    if (source->import_2d) {
        import_2d->reserve(source->import_2d->size());
        for (const KImport2D *s : *source->import_2d) {
            if (s->noMove())
                continue;
            appendSplit(new KImport2D(s));
        }
    }
    for (const KLead *lead : source->leads) {
        leads.append(new KLead(*lead));
        qDebug() << "KImportPart(KImportPart*)::copy lead" << leads.size() - 1;
    }
}

KImportPart::~KImportPart()
{
    // Comes first, while the part and all it owns still exist; the segments, holes, contours and
    // leads are destroyed only afterwards.
    forgetSequencePart(this);
    if (import_2d) {
        qDeleteAll(*import_2d);
        delete import_2d;
    }
    if (children) {
        qDeleteAll(*children);
        delete children;
    }
    clearContours();
    qDeleteAll(leads);
}

void KImportPart::appendCmd(KImport2D *segment)
{
    if (!segment)
        return;
    // The bounds must grow before the split: appendSplit() moves the start of a long arc to its
    // last piece, so measuring afterwards would miss the rest of the sweep.
    segment->updateBound(&x3pmin, &x3pmax);
    appendSplit(segment);
}

void KImportPart::appendSplit(KImport2D *segment)
{
    if (!isArc(segment)) {
        import_2d->append(segment);
        return;
    }
    const double sweep = segment->getArcDeltaAngle();
    // Written as a negated comparison so that a sweep that is not a number also takes this branch;
    // the arc is then kept whole and never reaches the integer conversion below.
    if (!(std::fabs(sweep) > MaxArcSweep)) {
        import_2d->append(segment);
        return;
    }
    // The floor plus one keeps each piece below 120 degrees. A sweep of 180 degrees gives
    // floor(1.5) + 1 = 2 pieces of 90, and one of 270 gives floor(2.25) + 1 = 3 pieces of 90.
    const int n = int(std::floor(3.0 * std::fabs(sweep) / TwoPi)) + 1;
    // The step keeps the sign of the sweep, so the pieces run in the direction of the arc.
    const double step = sweep / n;
    const double r = (segment->rx + segment->ry) / 2.0;
    const X3Point c = segment->center;
    const double a0 = CalcAngle(segment->start.x - c.x, segment->start.y - c.y);
    X3Point from = segment->start;
    for (int k = 1; k < n; ++k) {
        // A piece is a copy of the whole arc with only its two ends changed, so action, centre and
        // radii carry over. It starts exactly where the one before ended, which keeps the chain
        // free of rounding gaps.
        auto *piece = new KImport2D(*segment);
        piece->start = from;
        piece->end.x = c.x + r * std::cos(a0 + k * step);
        piece->end.y = c.y + r * std::sin(a0 + k * step);
        import_2d->append(piece);
        from = piece->end;
    }
    // The caller's own segment becomes the last piece. Its end is never recomputed, so the chain
    // still ends on the exact point that was given.
    segment->start = from;
    import_2d->append(segment);
}

bool KImportPart::isContourEmpty()
{
    if (!import_2d)
        return true;
    // Runs from the back so that taking a segment out does not shift the ones still to be looked
    // at.
    for (int i = import_2d->size() - 1; i >= 0; --i) {
        if (import_2d->at(i)->noMove())
            delete import_2d->takeAt(i);
    }
    return import_2d->isEmpty() && !children;
}

void KImportPart::validateList()
{
    for (int i = 0; i < import_2d->size(); ++i) {
        // The inner loop runs from the back and stays above i, so a removal neither skips a
        // segment nor moves the one being compared. A chain A, B, A, B becomes A, B: the first of
        // each stays.
        for (int j = import_2d->size() - 1; j > i; --j) {
            if (import_2d->at(i)->isEqual(import_2d->at(j))) {
                delete import_2d->takeAt(j);
                closed = false;
            }
        }
    }
}

KImportPart *KImportPart::checkDuplicateSegments(KImport2D *segment, bool &found)
{
    int at = -1;
    for (int i = 0; i < import_2d->size(); ++i) {
        KImport2D *s = import_2d->at(i);
        if (s != segment && s->isEqual(segment)) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return nullptr;
    found = true;
    closed = false;
    // With the chain A B C D E and a match at C, C is destroyed, A B stay here and D E go to the
    // new part. The segment passed in is never the one destroyed, so the caller's pointer remains
    // valid.
    delete import_2d->takeAt(at);
    auto *rest = new KImportPart(0, layer);
    // The pointers are appended directly, so the arcs are not split again and the new part's
    // bounds keep their initial values until refreshSize() is called.
    for (int i = at; i < import_2d->size(); ++i)
        rest->import_2d->append(import_2d->at(i));
    // Only drops the pointers; the segments themselves now belong to the new part. Without this
    // both parts would destroy them.
    import_2d->resize(at);
    if (rest->import_2d->isEmpty()) {
        delete rest;
        return nullptr;
    }
    return rest;
}

void KImportPart::interpolateSplines()
{
    int i = 0;
    while (i < import_2d->size()) {
        KImport2D *s = import_2d->at(i);
        if (s->action != KImport2D::Spline) {
            ++i;
            continue;
        }
        // The spline leaves the chain but is destroyed only at the end of the loop body, since its
        // data and end points are still read. Its lines are inserted at the same position and i
        // moves past each, so the loop goes on with the next original segment.
        import_2d->removeAt(i);
        if (s->spline) {
            KContour samples(false);
            splineToContour(*s->spline, &samples, 64);
            const QVector<cavc_vertex> &v = samples.vertices;
            if (!v.isEmpty()) {
                const double dsx = s->start.x - v.first().x;
                const double dsy = s->start.y - v.first().y;
                const double dex = s->end.x - v.last().x;
                const double dey = s->end.y - v.last().y;
                // A mismatch is only logged. The lines follow the sampled vertices, not the
                // segment's stored start and end.
                if (std::fabs(dsx) + std::fabs(dsy) + std::fabs(dex) + std::fabs(dey) > 0.01)
                    qDebug() << "SPLINE-ERROR////DELTA-START==" << dsx << dsy
                             << "DELTA-END===" << dex << dey;
            }
            // A contour of m vertices gives m - 1 lines; with one vertex or none the spline
            // vanishes without a replacement.
            for (int k = 0; k + 1 < v.size(); ++k) {
                auto *line = new KImport2D(KImport2D::Line);
                line->initLine(v[k].x, v[k].y, v[k + 1].x, v[k + 1].y);
                import_2d->insert(i++, line);
            }
        }
        delete s;
    }
}

void KImportPart::reverseList()
{
    // Both steps are needed: reversing the order alone would leave each segment running the old
    // way. A-B, B-C becomes C-B, B-A. The holes and the leads are not touched.
    std::reverse(import_2d->begin(), import_2d->end());
    for (KImport2D *s : *import_2d)
        s->swap();
    for (QList<KContour *> *list : {&ExtContours, &OutContours, &OutIslands}) {
        for (KContour *c : *list)
            c->reverse();
    }
}

void KImportPart::copyPath(QVector<KImport2D *> *out)
{
    // The holes go first, so in the output the inner outlines come before the one around them.
    if (children) {
        for (KImportPart *hole : *children)
            hole->copyPath(out);
    }
    if (import_2d->isEmpty())
        return;
    const KImport2D *first = import_2d->first();
    if (first->action <= 0) {
        qDebug() << "KImportPart::copyPath()::first segment of type" << first->action;
    } else {
        // Built before the loop below, which destroys the first segment if it is a spline. As a
        // copy of that segment, the rapid keeps its other values.
        auto *rapid = new KImport2D(first);
        rapid->action = KImport2D::Rapid;
        rapid->start = X3Point(0, 0, 0);
        rapid->end = first->start;
        out->append(rapid);
    }
    for (KImport2D *s : *import_2d) {
        if (s->action == KImport2D::Spline) {
            if (s->spline)
                s->spline->splineToList(out, 32);
            delete s;
        } else {
            out->append(s);
        }
    }
    // The segments now belong to the receiver of the list, so the pointers are dropped without
    // destroying anything; otherwise the destructor would free them a second time.
    import_2d->clear();
}

X3Point KImportPart::getStartPoint() const
{
    if (!import_2d || import_2d->isEmpty())
        return X3Point();
    const KImport2D *first = import_2d->first();
    if (first->action == KImport2D::Spline) {
        if (!first->spline || first->spline->control_list.isEmpty())
            return X3Point();
        const cavc_point p = first->spline->control_list.first();
        return X3Point(p.x, p.y, 0);
    }
    return first->start;
}

int KImportPart::getCVertexCount() const
{
    return import_2d->isEmpty() ? 0 : import_2d->size() + 1;
}

namespace
{

double distance3(const X3Point &a, const X3Point &b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

} // namespace

void KImportPart::checkClosedPart()
{
    if (import_2d->size() < 2) {
        closed = false;
        return;
    }
    // Can only close the part: one already marked closed stays so even when its ends lie apart. Z
    // counts in this distance.
    if (!closed && distance3(import_2d->first()->start, import_2d->last()->end) < 1e-5)
        closed = true;
}

void KImportPart::checkClosedMerge()
{
    if (closed || import_2d->isEmpty())
        return;
    KImport2D *first = import_2d->first();
    KImport2D *last = import_2d->last();
    const double tol = mergeTolerance();
    const double d1 = first->distance2point(last->end.x, last->end.y);
    qDebug() << "(1)KImportPart::checkClosedMerge()::" << d1 << tol;
    // The end may meet the first segment anywhere along it. With a tolerance of 0.005, a first
    // line from (0, 0) to (10, 0) and a chain end at (2, 0.001), the distance is 0.001, so the
    // line now starts at (2, 0.001) and the stretch before it is cut off.
    if (d1 < tol) {
        first->start = last->end;
        closed = true;
        qDebug() << "(1)CLOSED-MERGE";
        return;
    }
    // Tried only when the first test failed, so at most one end point is moved.
    const double d2 = last->distance2point(first->start.x, first->start.y);
    qDebug() << "(2)KImportPart::checkClosedMerge()::" << d2 << tol;
    if (d2 < tol) {
        last->end = first->start;
        closed = true;
        qDebug() << "(2)CLOSED-MERGE";
    }
}

void KImportPart::simplifyContours(QList<KContour *> *contours)
{
    Q_UNUSED(contours);
}

void KImportPart::adjustClock() {}

double KImportPart::refreshSize()
{
    // The box starts inside out so that the first point sets both corners. If no segment
    // contributes, the size is -2e10 - 2e10 = -4e10, which the negative test below reports.
    x3pmin = QPointF(1e10, 1e10);
    x3pmax = QPointF(-1e10, -1e10);
    for (const KImport2D *s : *import_2d) {
        if (s->action >= KImport2D::Rapid && s->action <= KImport2D::ArcCounterClockwise) {
            s->updateBound(&x3pmin, &x3pmax);
        } else if (s->action == KImport2D::Spline && s->spline) {
            KContour samples(false);
            splineToContour(*s->spline, &samples, 64);
            for (const cavc_vertex &v : samples.vertices) {
                x3pmin = QPointF(std::min(x3pmin.x(), v.x), std::min(x3pmin.y(), v.y));
                x3pmax = QPointF(std::max(x3pmax.x(), v.x), std::max(x3pmax.y(), v.y));
            }
        }
    }
    const double size = (x3pmax.x() - x3pmin.x()) + (x3pmax.y() - x3pmin.y());
    if (size < 0) {
        qDebug() << "KImportPart::refreshSize()::NEGATIVE SIZE" << size << "segments"
                 << import_2d->size();
        for (const KImport2D *s : *import_2d)
            qDebug() << "    type" << s->action;
    }
    return size;
}

namespace
{

void grow(QPointF *min, QPointF *max, double x, double y)
{
    min->setX(std::min(min->x(), x));
    min->setY(std::min(min->y(), y));
    max->setX(std::max(max->x(), x));
    max->setY(std::max(max->y(), y));
}

} // namespace

void KImportPart::fillBound(QPointF *min, QPointF *max) const
{
    // The box is only grown, never reset, so one box can collect several parts. The range test
    // relies on the order of the action values.
    for (const KImport2D *s : *import_2d) {
        if (s->action >= KImport2D::Line && s->action <= KImport2D::ArcCounterClockwise)
            s->updateBound(min, max);
        else if (s->action == KImport2D::Spline && s->spline)
            s->spline->fillBounds(min, max);
    }
}

void KImportPart::fillBound_old(QPointF *min, QPointF *max) const
{
    bool first = true;
    for (const KImport2D *s : *import_2d) {
        if (s->action < KImport2D::Line || s->action > KImport2D::Spline)
            continue;
        // Only the first start is taken, because in a connected chain each later start is the end
        // before it.
        if (first) {
            grow(min, max, s->start.x, s->start.y);
            first = false;
        }
        grow(min, max, s->end.x, s->end.y);
        if (s->action == KImport2D::Spline && s->spline) {
            for (const cavc_point &p : s->spline->control_list)
                grow(min, max, p.x, p.y);
        }
    }
}

void KImportPart::updateSizeRect(QRectF *rect) const
{
    for (const KImport2D *s : *import_2d)
        s->updateRect(rect);
}

// The contours are shifted in place, so no rebuild is needed. The leads come last because
// translateLead() searches the cut path's vertices at their new position. The stored bounds are
// not moved along.
void KImportPart::translatePart(double dx, double dy)
{
    for (KImport2D *s : *import_2d)
        s->translate(dx, dy);
    for (QList<KContour *> *list : {&ExtContours, &OutContours, &OutIslands}) {
        for (KContour *c : *list)
            c->translate(dx, dy);
    }
    if (children) {
        for (KImportPart *hole : *children)
            hole->translatePart(dx, dy);
    }
    translateLead(dx, dy);
}

void KImportPart::translateLead(double dx, double dy)
{
    for (KLead *lead : leads) {
        lead->translate(dx, dy);
        if (OutContours.isEmpty())
            continue;
        KContour *path = OutContours.first();
        int nearest = -1;
        double best = 0.0;
        for (int i = 0; i < path->vertices.size(); ++i) {
            const double d =
                std::hypot(path->vertices[i].x - lead->x2, path->vertices[i].y - lead->y2);
            // The test for a negative index lets the first vertex win at any distance, so the
            // initial value of best does not matter. Of equally near vertices the lowest index
            // stays.
            if (nearest < 0 || d < best) {
                nearest = i;
                best = d;
            }
        }
        lead->setPointer(nearest, path);
    }
}

void KImportPart::rotatePart(double angle, double cx, double cy)
{
    for (KImport2D *s : *import_2d)
        s->rotate(angle, cx, cy);
    if (children) {
        for (KImportPart *hole : *children)
            hole->rotatePart(angle, cx, cy);
    }
    for (KLead *lead : leads)
        lead->rotate(angle, cx, cy);
    // Sine and cosine are computed once for all contours, which take them in place of the angle.
    // Holes, leads and contours turn about the same centre as the segments, so their relative
    // positions stay.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (QList<KContour *> *list : {&ExtContours, &OutContours, &OutIslands}) {
        for (KContour *contour : *list)
            contour->rotate(cx, cy, c, s);
    }
}

void KImportPart::rotate_scale_shift(double dx, double dy, double sx, double sy, double angle)
{
    for (KImport2D *s : *import_2d)
        s->rotate_scale_shift(dx, dy, sx, sy, angle);
    if (children) {
        for (KImportPart *hole : *children)
            hole->rotate_scale_shift(dx, dy, sx, sy, angle);
    }
    // The contours are not transformed here, so they fit the segments again only after a rebuild
    // such as remake(). Unlocked leads are placed anew by it; locked ones would be kept.
    for (KLead *lead : leads)
        lead->unlock();
}

void KImportPart::scale(double sx, double sy, bool rebuild)
{
    // Factors within 0.001 of 1 count as no change and keep the locks: 1.0005 does, 1.002 does
    // not. The unlocking has to precede remake(), which rebuilds the leads without force.
    if (std::fabs(sx - 1.0) > 0.001 || std::fabs(sy - 1.0) > 0.001) {
        for (KLead *lead : leads)
            lead->unlock();
    }
    for (KImport2D *s : *import_2d)
        s->scale(sx, sy);
    if (children) {
        for (KImportPart *hole : *children)
            hole->scale(sx, sy, rebuild);
    }
    // Runs after the holes are scaled, because the rebuild covers them too and must find the whole
    // tree at its new size.
    if (rebuild)
        remake();
}

void KImportPart::mirrorX()
{
    mirror(&KImport2D::mirrorX, &KImportPart::mirrorX);
}

void KImportPart::mirrorY()
{
    mirror(&KImport2D::mirrorY, &KImportPart::mirrorY);
}

// Carries both mirror directions: the first pointer is applied to the segments, the second is the
// public operation that each hole runs on itself, including its own rebuild. Unlike scale(), it
// unlocks the leads in every case.
void KImportPart::mirror(void (KImport2D::*segmentMirror)(), void (KImportPart::*holeMirror)())
{
    for (KLead *lead : leads)
        lead->unlock();
    for (KImport2D *s : *import_2d)
        (s->*segmentMirror)();
    if (children) {
        for (KImportPart *hole : *children)
            (hole->*holeMirror)();
    }
    remake();
}

void KImportPart::remake()
{
    const bool external = external_();
    // The paths come first because the leads are placed on them. Both calls get the same external
    // value, read once, so that the kerf side and the lead side agree.
    updatePaths(kerf, external);
    // Half the lead size, as every other caller passes it.
    updatePartLead(camCore().importLeadSize() / 2.0, external, false, nullptr);
}

void KImportPart::printDebug() const
{
    qDebug() << "KImportPart::printDebug()::" << import_2d->size();
    if (!import_2d->isEmpty()) {
        const X3Point a = import_2d->first()->start;
        const X3Point b = import_2d->last()->end;
        qDebug() << "ImportPart_from-to==" << a.x << a.y << b.x << b.y;
    }
}

void KImportPart::print()
{
    // Unlike printDebug(), this changes the part: a chain of fewer than two segments is marked
    // open before it is logged.
    if (import_2d->size() < 2)
        closed = false;
    X3Point a, b;
    if (!import_2d->isEmpty()) {
        a = import_2d->first()->start;
        b = import_2d->last()->end;
    }
    qDebug() << "PRINT=PART" << import_2d->size() << a.x << a.y << b.x << b.y
             << (closed ? "true" : "false");
    const auto listLine = [](const char *title, const QList<KContour *> &list) {
        if (list.isEmpty())
            return;
        KContour *c = list.first();
        if (c->vertices.isEmpty()) {
            qDebug() << title << list.size() << 0;
            return;
        }
        const cavc_vertex &f = c->vertices.first();
        const cavc_vertex &l = c->vertices.last();
        qDebug() << title << list.size() << f.x << f.y << l.x << l.y << c->vertices.size();
    };
    listLine("EXT-VERTEX::", ExtContours);
    listLine("OUT-VERTEX::", OutContours);
}

void KImportPart::clearContours()
{
    destroyContours(ExtContours);
    destroyContours(OutContours);
    destroyContours(OutIslands);
}

void debugPartsList(QVector<KImportPart *> *parts)
{
    if (!parts)
        return;
    for (int i = 0; i < parts->size(); ++i) {
        qDebug() << "debugPartsList()" << i;
        parts->at(i)->printDebug();
    }
}
