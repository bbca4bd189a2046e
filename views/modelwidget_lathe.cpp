/*
 * Models a turned part as rings about the Z axis, each with two Z values and a radius at each of
 * them. While drawMove walks the records, AddRing and AddRingS collect the rings of lines and
 * arcs, and the Z positions where the part is cut off. After each render pass MakeLathe sorts the
 * rings, cuts them out of a stock cylinder, sorts the remaining pieces, closes the steps between
 * them with flat faces and builds one mesh per ring. The ring and mesh lists own what they point
 * to, so they are emptied through EnvelopeClear and LathePrgClear.
 */
#include <views/modelwidget.h>

#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <views/lathering.h>

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace
{

// Below this an end of a line move counts as on the axis.
constexpr double OnAxis = 0.001;
// A line move whose Z changes by no more than this faces the part and adds no ring.
constexpr double FacingZ = 0.001;
constexpr double BoreRadius = 1.5;
constexpr double ArcFlatZ = 1e-8;
constexpr double FaceGap = 1e-6;

// A NaN let through here would reach the comparison in EnvelopeSortPosition, where it breaks the
// strict order std::stable_sort relies on.
bool finite(const ZelXPoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

void ModelWidget::setModeLathe(bool on)
{
    // Setting the mode already in force keeps the rings and meshes; only a real change drops them.
    if (on != latheMode) {
        EnvelopeClear();
        LathePrgClear();
    }
    latheMode = on;
}

// Returns the number of rings added, 0 or 1. X is taken as a radius, and only Z is moved by the
// render offset.
int ModelWidget::AddRing(const QCmdRec *rec)
{
    if (!rec || !finite(rec->start) || !finite(rec->end) || !std::isfinite(renderOffset.z))
        return 0;
    const double zs = rec->start.z + renderOffset.z;
    const double ze = rec->end.z + renderOffset.z;
    double xs = rec->start.x;
    double xe = rec->end.x;
    // Past the axis: the part is cut off there.
    if (xe < 0) {
        cutOffZ.append(ze);
        return 0;
    }
    // Tested before the facing check, so a move along the axis becomes a bore of fixed radius
    // whatever its length in Z.
    if (xs < OnAxis && xe < OnAxis) {
        drillRings.append(new LatheRing(zs, ze, BoreRadius, BoreRadius));
        return 1;
    }
    if (xs < OnAxis)
        xs = 0;
    if (xe < OnAxis)
        xe = 0;
    if (std::fabs(ze - zs) <= FacingZ)
        return 0;
    stockRings.append(new LatheRing(zs, ze, xs, xe));
    return 1;
}

int ModelWidget::AddRingS(const QCmdRec *rec)
{
    if (!rec || !finite(rec->start) || !finite(rec->end) || !finite(rec->center) ||
        !std::isfinite(renderOffset.x) || !std::isfinite(renderOffset.z))
        return 0;
    // Compares only the end points, so an arc that returns to its starting Z, a full circle
    // included, adds no ring.
    if (std::fabs(rec->end.z - rec->start.z) <= ArcFlatZ)
        return 0;
    const ZelXPoint &s = rec->start, &c = rec->center;
    double theta0 = 0;
    if (rec->state.plane == 1)
        theta0 = CalcAngle(s.x - c.x, s.z - c.z);
    else if (rec->state.plane == 2)
        theta0 = CalcAngle(s.y - c.y, s.z - c.z);
    else
        theta0 = CalcAngle(s.x - c.x, s.y - c.y);
    const double sweep = rec->getDeltaAn();
    const double r = rec->getSRadius1();
    if (!std::isfinite(sweep) || !std::isfinite(r))
        return 0;
    // One ring per 4 degrees: a half turn gives 45. A sweep that rounds to 0 skips the loop, so
    // the division by n is never reached with zero.
    const int n = iround(std::fabs(sweep) * 90 / (2 * M_PI));
    const double cz = c.z + renderOffset.z, cx = c.x + renderOffset.x;
    for (int i = 1; i <= n; ++i) {
        // Both angles are computed from the index, not summed up, so each ring starts exactly
        // where the one before it ended.
        const double from = theta0 + (i - 1) * sweep / n;
        const double to = theta0 + i * sweep / n;
        stockRings.append(new LatheRing(cz + r * std::sin(from), cz + r * std::sin(to),
                                        cx + r * std::cos(from), cx + r * std::cos(to)));
    }
    return n;
}

void ModelWidget::MakeLathe()
{
    EnvelopeSortPosition();
    if (stockRings.isEmpty())
        return;
    EnvelopeCutNew();
    // Cutting replaces the list with the pieces of the stock, and EnvelopeAddV compares
    // neighbours, so the Z order has to be restored first.
    EnvelopeSortPosition();
    EnvelopeAddV();
    // The meshes are rebuilt from the complete lists on each pass; without this, those of the
    // previous pass would be drawn as well.
    LathePrgClear();
    for (const QList<LatheRing *> *rings : {&stockRings, &drillRings}) {
        for (const LatheRing *ring : *rings) {
            auto *mesh = new GLMesh;
            mesh->InitRing(ring, ringStep);
            mesh->shader = objectShader;
            // Each mesh points to the widget's own matrix, so it must not outlive the widget.
            mesh->matrix = &matrix;
            ringMeshes.append(mesh);
        }
    }
}

void ModelWidget::EnvelopeSortPosition()
{
    // Stable: rings that start at the same Z keep their order.
    std::stable_sort(stockRings.begin(), stockRings.end(),
                     [](const LatheRing *l, const LatheRing *r) { return l->z0 < r->z0; });
}

void ModelWidget::EnvelopeCutNew()
{
    if (stockRings.isEmpty())
        return;
    // The stock: the cylinder of the largest radius over the whole Z range of the rings.
    auto *stock = new LatheRing(*stockRings.first());
    for (LatheRing *ring : qAsConst(stockRings))
        stock->Expand(ring);
    // Parted off: the stock ends at the first cut-off position that lies inside it.
    for (double z : qAsConst(cutOffZ))
        if (stock->contains(z))
            stock->Cut(z);
    stock->init();

    QList<LatheRing *> pieces{stock};
    while (!stockRings.isEmpty()) {
        // The cutter leaves the list before it is deleted, so stockRings is empty when the pieces,
        // now owned by it, take its place.
        LatheRing *cutter = stockRings.takeFirst();
        cutter->CutList(&pieces);
        delete cutter;
    }
    stockRings = pieces;
}

void ModelWidget::EnvelopeAddV()
{
    // Where two neighbours meet in Z with different radii, a flat ring joins them: radius 20
    // ending at Z -10 and radius 15 starting there give a face from 20 to 15. The size is read
    // anew each round because the list grows, and the new face ends at the next ring's radius, so
    // no second one follows.
    for (int i = 1; i < stockRings.size(); ++i) {
        if (i > LatheRing::MaxPieces)
            return;
        const LatheRing *before = stockRings.at(i - 1), *after = stockRings.at(i);
        if (std::fabs(before->r1 - after->r0) > FaceGap &&
            std::fabs(before->z1 - after->z0) < FaceGap)
            stockRings.insert(i, new LatheRing(before->z1, after->z0, before->r1, after->r0));
    }
    // Closes the end of the part with a disc from the last radius down to the axis.
    if (!stockRings.isEmpty() && stockRings.last()->r1 > 0) {
        const LatheRing *last = stockRings.last();
        stockRings.append(new LatheRing(last->z1, last->z1, last->r1, 0));
    }
}

void ModelWidget::EnvelopeClear()
{
    qDeleteAll(stockRings);
    stockRings.clear();
    qDeleteAll(drillRings);
    drillRings.clear();
}

void ModelWidget::LathePrgClear()
{
    qDeleteAll(ringMeshes);
    ringMeshes.clear();
}
