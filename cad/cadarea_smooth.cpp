/*
 * Replaces a selected chain of segments by one smoothed contour. buttonSmooth drives it: code 100
 * orders the selection into smoothBackup, 1 and -1 change the step, and smoothSelectedContour then
 * sends the chain through makeContour and test12 into a preview that becomes the selection.
 * smoothBackup keeps the original segments between calls, so a new step starts from them and not
 * from an earlier preview. applySmooth has to come last, while the preview is still the selection.
 */
#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/cadsmooth.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/numeric.h>
#include <machine/cad_settings_t.h>

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <memory>

// Contour smoothing: the chain of the selection resampled into points about one smoothing length
// apart, the points taken as the control points of one Bezier curve, the curve shown as a
// polyline of short lines in place of the selection until Enter puts it into the drawing.

std::vector<KPoint> makeContour(QList<KEntitySegment *> chain, double step)
{
    std::vector<KPoint> points;
    if (chain.isEmpty())
        return points;
    // The list came by value, so taking segments out of it leaves the caller's chain whole.
    // `current` is the open end that the next segment has to meet.
    const KEntitySegment *first = chain.takeFirst();
    points.push_back(first->start);
    KPoint current = first->end;
    addSplitSegment(points, first->start, first->end, step);
    int index = 1;
    while (!chain.isEmpty()) {
        int found = -1;
        for (int i = 0; i < chain.size(); ++i) {
            const KEntitySegment *s = chain.at(i);
            if (s->start.isEqual(current)) {
                addSplitSegment(points, s->start, s->end, step);
                current = s->end;
                found = i;
                break;
            }
            if (s->end.isEqual(current)) {
                addSplitSegment(points, s->end, s->start, step);
                current = s->start;
                found = i;
                break;
            }
        }
        // A gap ends the walk: the points gathered so far are returned and the segments left over
        // add nothing.
        if (found < 0) {
            qCDebug(lcCad) << "Error:makeContour():Not_Closed" << index;
            return points;
        }
        chain.removeAt(found);
        ++index;
    }
    points.push_back(current);
    return points;
}

// Appends the points after `from`, which is in the list already, up to and including `to`. They
// lie on the straight line between the two, also for an arc or a Bezier.
void addSplitSegment(std::vector<KPoint> &points, KPoint from, KPoint to, double step)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < 1e-4)
        return;
    // n points between the ends make n + 1 equal spans, so the spacing only comes near the step: a
    // length of 10 with step 2 gives n = 5 and six spans of 1.67.
    const int n = iround(d / step);
    for (int i = 1; i <= n; ++i) {
        const double f = double(i) / double(n + 1);
        points.push_back(KPoint(from.x + dx * f, from.y + dy * f));
    }
    points.push_back(to);
}

// Evaluates the curve at as many parameters as there are points, 0 to n - 1. The two end points
// stay in place and the others are drawn towards the rest: (0,0), (1,2), (2,0) has the weights
// 0.25, 0.5, 0.25 in the middle and becomes (0,0), (1,1), (2,0).
std::vector<KPoint> test12(std::vector<KPoint> points)
{
    const int n = int(points.size());
    if (n <= 1)
        return points;
    std::vector<double> xs(n), ys(n), positions(n);
    for (int i = 0; i < n; ++i) {
        xs[i] = points[i].x;
        ys[i] = points[i].y;
        positions[i] = i;
    }
    const std::unique_ptr<double[]> sx(
        bernstein_poly_ab_approx(n - 1, 0, n - 1, xs.data(), n, positions.data()));
    const std::unique_ptr<double[]> sy(
        bernstein_poly_ab_approx(n - 1, 0, n - 1, ys.data(), n, positions.data()));
    std::vector<KPoint> result(n);
    for (int i = 0; i < n; ++i)
        result[i] = KPoint(sx[i], sy[i]);
    return result;
}

// Returns the n + 1 Bernstein polynomials of degree n at x, in an array the caller must delete[].
// From degree 1 on, a and b must differ.
double *bernstein_poly_ab(int n, double a, double b, double x)
{
    if (n < 0)
        return nullptr;
    auto *bern = new double[n + 1];
    if (n == 0) {
        bern[0] = 1.0;
        return bern;
    }
    const double w = b - a;
    bern[0] = (b - x) / w;
    bern[1] = (x - a) / w;
    // Each round raises the degree by one. j runs downwards so that bern[j - 1] still has its
    // lower-degree value when read. For a = 0, b = 2, x = 1, the pair 0.5, 0.5 becomes 0.25, 0.5,
    // 0.25.
    for (int i = 2; i <= n; ++i) {
        bern[i] = (x - a) * bern[i - 1] / w;
        for (int j = i - 1; j >= 1; --j)
            bern[j] = ((b - x) * bern[j] + (x - a) * bern[j - 1]) / w;
        bern[0] = (b - x) * bern[0] / w;
    }
    return bern;
}

// `values` must hold n + 1 entries. The basis is built anew for each position, and the caller owns
// the returned array.
double *bernstein_poly_ab_approx(int n, double a, double b, double *values, int count,
                                 double *positions)
{
    auto *result = new double[std::max(count, 0)];
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<double[]> basis(bernstein_poly_ab(n, a, b, positions[i]));
        double sum = 0.0;
        for (int k = 0; k <= n; ++k)
            sum += values[k] * basis[k];
        result[i] = sum;
    }
    return result;
}

namespace
{

// A copy of `s` running the other way: a line's or an arc's ends exchanged (the arc's bulge and
// direction negated), a Bezier's control points in reverse order.
KEntitySegment *turnedCopy(const KEntitySegment *s)
{
    auto *t = new KEntitySegment(s);
    std::swap(t->start, t->end);
    if (t->type == KEntitySegment::Arc) {
        t->bulge = -t->bulge;
        t->direction = -t->direction;
    } else if (t->type == KEntitySegment::CubicBezier) {
        std::swap(t->center, t->knot2);
        std::reverse(std::begin(t->weights), std::end(t->weights));
    } else if (t->type == KEntitySegment::QuadraticBezier) {
        std::swap(t->weights[0], t->weights[2]);
    }
    return t;
}

} // namespace

// Grows the chain at both ends from the first selected segment. A chain already held is kept,
// because by then the selection may be the preview.
void CADArea::updateSmoothBackup()
{
    if (!smoothBackup.isEmpty())
        return;
    QList<KEntitySegment *> rest = selectedList;
    if (rest.isEmpty())
        return;
    smoothReversed.clear();
    KEntitySegment *first = rest.takeFirst();
    smoothBackup.append(first);
    KPoint head = first->start;
    KPoint tail = first->end;
    int i = 0;
    while (i < rest.size()) {
        KEntitySegment *s = rest.at(i);
        bool matched = true;
        if (tail.isEqual(s->start)) {
            smoothBackup.append(s);
            tail = s->end;
        } else if (head.isEqual(s->end)) {
            smoothBackup.prepend(s);
            head = s->start;
        } else if (tail.isEqual(s->end)) {
            smoothReversed.append(s);
            smoothBackup.append(s);
            tail = s->start;
        } else if (head.isEqual(s->start)) {
            smoothReversed.append(s);
            smoothBackup.prepend(s);
            head = s->end;
        } else {
            matched = false;
        }
        if (matched) {
            rest.removeAt(i);
            // The chain has a new end, so segments passed over before may fit now. What still fits
            // nowhere after a full pass stays out of the chain.
            i = 0;
        } else {
            ++i;
        }
    }
    qCDebug(lcCad) << "End of list && not_found/// several contours" << i << "list:" << rest.size()
                   << smoothBackup.size();
    if (!rest.isEmpty())
        qCDebug(lcCad) << rest.first()->start.x << rest.first()->start.y << rest.first()->end.x
                       << rest.first()->end.y;
}

// The segments leave the selection first, as their pointers would dangle there. One that
// `entities` owns is released, so that it is not deleted twice.
void CADArea::freeSmoothPreview()
{
    for (std::unique_ptr<KEntitySegment> &s : smoothPreviewSegments) {
        selectedList.removeAll(s.get());
        if (entities.owns(s.get()))
            s.release();
    }
    smoothPreviewSegments.clear();
    smoothPreview.reset();
}

void CADArea::smoothSelectedContour()
{
    if (smoothBackup.isEmpty())
        return;
    // The resampling walks copies turned as the chain runs, so that an arc or a Bezier taken
    // against its sense keeps its shape in the drawing.
    std::vector<std::unique_ptr<KEntitySegment>> turned;
    QList<KEntitySegment *> chain;
    for (KEntitySegment *s : qAsConst(smoothBackup)) {
        if (smoothReversed.contains(s)) {
            turned.emplace_back(turnedCopy(s));
            chain.append(turned.back().get());
        } else {
            chain.append(s);
        }
    }
    const std::vector<KPoint> points = makeContour(chain, CADdata.smooth_segment);
    // The curve's degree is the number of points less one and its cost grows with the cube of
    // it on this thread: past the cap the operator lengthens the step instead.
    if (points.size() > size_t(smoothMaxPoints)) {
        qCDebug(lcCad) << "CADArea::smoothSelectedContour(): no preview," << points.size()
                       << "points above" << smoothMaxPoints << "at" << CADdata.smooth_segment;
        return;
    }
    const std::vector<KPoint> smoothed = test12(points);
    auto preview = std::make_unique<KEntityPolyline>(entityName);
    for (const KPoint &p : smoothed)
        preview->addPoint(p.x, p.y);
    freeSmoothPreview();
    smoothPreview = std::move(preview);
    // smoothPreviewSegments owns the lines from here on; the polyline and the selection hold plain
    // pointers to them.
    for (KEntitySegment *segment : qAsConst(smoothPreview->segments))
        smoothPreviewSegments.emplace_back(segment);
    selectedList = smoothPreview->segments;
    updateSegmentProperties();
}

void CADArea::buttonSmooth(int s)
{
    qCDebug(lcCad) << "CADArea::buttonSmooth(int s)" << s << smoothBackup.size()
                   << selectedList.size() << "smooth_len:" << CADdata.smooth_segment;
    switch (s) {
    case 0:
        selectedList = smoothBackup;
        update();
        return;
    case 1:
        // Halving needs a step above 0.015, so its result stays above 0.0075: 0.02 becomes 0.01,
        // and a further -1 returns at once. Below 0.008 the step goes up to 0.01 instead of
        // doubling.
        if (CADdata.smooth_segment < 0.008)
            CADdata.smooth_segment = 0.01;
        else
            CADdata.smooth_segment *= 2;
        break;
    case -1:
        if (CADdata.smooth_segment > 0.015)
            CADdata.smooth_segment /= 2;
        else
            return;
        break;
    case 100:
        updateSmoothBackup();
        break;
    default:
        break;
    }
    smoothSelectedContour();
    update();
    updateSegmentProperties();
}

void CADArea::applySmooth()
{
    qCDebug(lcCad) << "void CADArea::applySmooth()";
    // Only a shown preview is applied: the chain itself as the selection would be put into new
    // polylines and then taken out of them with the chain, leaving the drawing without it.
    if (!smoothPreview || smoothBackup.isEmpty() || selectedList.isEmpty() ||
        selectedList != smoothPreview->segments) {
        qCDebug(lcCad) << "CADArea::applySmooth(): no preview shown";
        return;
    }
    KCadUndoRecord *record = addUndo(11);
    while (!selectedList.isEmpty())
        addSegmentPolyline(selectedList.takeFirst(), record);
    // The drawing's polylines hold these lines now, so the unique_ptrs must let go of them before
    // the clear.
    for (std::unique_ptr<KEntitySegment> &segment : smoothPreviewSegments)
        segment.release();
    smoothPreviewSegments.clear();
    smoothPreview.reset();
    while (!smoothBackup.isEmpty()) {
        KEntitySegment *s = smoothBackup.takeFirst();
        for (KEntityPolyline *polyline : qAsConst(polylines)) {
            // Each segment taken out gets a polyline of its own, which `entities` takes over and
            // the undo record lists as deleted.
            while (polyline->segments.removeOne(s)) {
                auto *taken = new KEntityPolyline(entityName);
                taken->segments.append(s);
                entities.adopt(taken);
                if (record)
                    record->delList.append(taken);
            }
        }
    }
    smoothReversed.clear();
    // Runs from the back, since takeAt shifts the indexes behind the one removed.
    for (int i = polylines.size() - 1; i >= 0; --i) {
        if (polylines.at(i)->segments.isEmpty())
            entities.adopt(polylines.takeAt(i));
    }
}
