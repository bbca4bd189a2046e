/*
 * Keeps the cutting sequence in step with the imported parts and prepares both after nesting.
 * Paths are updated for all parts before the leads, then the parts are put in a short travel order
 * and the sequence is built from them. Separate helpers relink an existing sequence, measure the
 * box its leads and paths cover, and count leads that came out short. The part pointers are
 * borrowed throughout, while relinking deletes the sequence entries it replaces.
 */
#include <cam/camsequence.h>

#include <cam/camcore.h>
#include <cam/contourpasses.h>
#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kparttransform.h>
#include <cam/ksequencepart.h>
#include <core/zelcncbase.h>
#include <core/planegeometry.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace
{

// A bulge this small counts as a straight piece.
constexpr double FlatBulge = 0.001;
// Largest x beyond which the extents report a broken drawing.
constexpr double BrokenX = 1e30;

// Grows two corner points that belong to the caller, so they must outlive this object. The caller
// starts them inverted, min above max, so that the first included point sets both.
class Extents
{
public:
    Extents(QPointF *min, QPointF *max) : m_min(min), m_max(max) {}

    void include(double x, double y)
    {
        m_min->setX(std::min(m_min->x(), x));
        m_min->setY(std::min(m_min->y(), y));
        m_max->setX(std::max(m_max->x(), x));
        m_max->setY(std::max(m_max->y(), y));
    }
    // The arc about `centre` from `from` to `to`, counter-clockwise when `ccw`, as a G2 or G3
    // word with that centre cuts it: its ends and the points due east, north, west or south
    // that it passes.
    void includeArc(cavc_point centre, cavc_point from, cavc_point to, bool ccw)
    {
        include(from.x, from.y);
        include(to.x, to.y);
        // A vanishing radius or coinciding ends leave no usable sweep, so such an arc counts as
        // its two end points and not as a full circle.
        const double radius = std::hypot(from.x - centre.x, from.y - centre.y);
        if (radius < 1e-9 || std::fabs(to.x - from.x) + std::fabs(to.y - from.y) < 1e-9)
            return;
        KImport2D arc(ccw ? KImport2D::ArcCounterClockwise : KImport2D::ArcClockwise);
        arc.start = X3Point(from.x, from.y, 0);
        arc.end = X3Point(to.x, to.y, 0);
        arc.center = X3Point(centre.x, centre.y, 0);
        arc.rx = arc.ry = radius;
        arc.updateBound(m_min, m_max);
    }
    // The piece from a to b with a's bulge.
    void includePiece(const cavc_vertex &a, const cavc_vertex &b)
    {
        const std::pair<ZelXPoint, ZelXPoint> box = CheckBulgeRect(&a, &b);
        include(box.first.x, box.first.y);
        include(box.second.x, box.second.y);
    }
    bool broken() const { return m_max->x() > BrokenX; }

private:
    QPointF *m_min;
    QPointF *m_max;
};

// The lead's points and the arcs it cuts, as printLeadIn and printLeadOut write them.
void includeLead(Extents &extents, const KLead &lead)
{
    const cavc_point p0{lead.x0, lead.y0};
    const cavc_point p1{lead.x1, lead.y1};
    const cavc_point c{lead.x2, lead.y2};
    const cavc_point p3{lead.x3, lead.y3};
    const cavc_point xc{lead.xc, lead.yc};
    extents.include(p0.x, p0.y);
    // In style 3 the first arc starts at p0 itself, so p1 is not on the path and would widen the
    // box wrongly.
    if (lead.style != 3)
        extents.include(p1.x, p1.y);
    extents.include(p3.x, p3.y);
    switch (lead.style) {
    case 1:
        extents.includeArc(xc, p1, c, true);
        extents.includeArc(xc, c, p3, true);
        break;
    case 3:
        // The first arc turns about the lead's own centre; the second is a half circle on the line
        // from c to p3, hence its centre in the middle of the two.
        extents.includeArc(xc, p0, c, true);
        extents.includeArc({(c.x + p3.x) / 2, (c.y + p3.y) / 2}, c, p3, true);
        break;
    default:
        break;
    }
    if (lead.overcut == 0)
        return;
    const cavc_point e = lead.overcut_end;
    extents.include(e.x, e.y);
    if (std::fabs(lead.seg_start.bulge) < FlatBulge)
        return;
    // The overcut runs along the arc segment through its middle point M, as written.
    cavc_vertex start = lead.seg_start;
    cavc_vertex end = lead.seg_end;
    double r = 0.0;
    const cavc_point s = bulgeCenter(&start, &end, r);
    const double ac = CalcAngle(c.x - s.x, c.y - s.y);
    double d = CalcAngle(e.x - s.x, e.y - s.y) - ac;
    // Brings the turn from c to e into -pi .. pi, so that M lies on the short way round. Angles of
    // 3.0 and -3.0 differ by -6.0, which becomes about 0.28 and puts M near 3.14 instead of near
    // 0.
    while (d > M_PI)
        d -= 2 * M_PI;
    while (d < -M_PI)
        d += 2 * M_PI;
    const cavc_point m{s.x + r * std::cos(ac + d / 2), s.y + r * std::sin(ac + d / 2)};
    // A positive bulge means counter-clockwise. Both halves share the segment's centre and
    // direction and meet at M.
    const bool ccw = lead.seg_start.bulge > 0;
    extents.includeArc(s, c, m, ccw);
    extents.includeArc(s, m, e, ccw);
}

} // namespace

// Returns true when the list was thrown away and rebuilt, and false when each entry could be
// relinked to its part or there was no list. After true, pointers to the former entries are
// dangling.
bool relinkSequence(QList<KSequencePart *> *sequence, const QVector<KImportPart *> *parts)
{
    if (!sequence)
        return false;
    for (KSequencePart *entry : qAsConst(*sequence)) {
        if (entry->part && entry->part->updateSequencePart(entry) >= 0)
            continue;
        // One entry that cannot be relinked condemns the whole list, since its neighbours may
        // describe the old state too. Without parts the list is left empty. The return below must
        // stay inside the loop, which cannot go on over a cleared list.
        qDeleteAll(*sequence);
        sequence->clear();
        if (parts) {
            for (KImportPart *part : *parts)
                if (part)
                    part->addToSequenceList(sequence);
        }
        return true;
    }
    return false;
}

// Orders the parts greedily: starting from the origin, it repeatedly takes the nearest remaining
// centre and continues from there. The cost grows with the square of the number of parts. The list
// must not hold null entries.
void sortPartsSequence(QVector<KImportPart *> *parts)
{
    if (!parts || parts->isEmpty())
        return;
    for (KImportPart *part : qAsConst(*parts)) {
        QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
        part->fillBound(&lo, &hi);
        // The centre is the middle of the part's box. If fillBound adds nothing, the inverted
        // start values cancel out and the centre is 0, 0.
        part->center = (lo + hi) / 2;
    }
    QPointF anchor(0, 0);
    for (int j = 0; j < parts->size(); ++j) {
        int best = j;
        double shortest = 1e20;
        for (int i = j; i < parts->size(); ++i) {
            const QPointF c = parts->at(i)->center;
            // Travel in x counts four times travel in y, so the order prefers to finish a column
            // before moving sideways. From the origin, a centre at 10, 0 costs 40 and one at 0, 30
            // costs 30, so the second goes first.
            const double d = 4 * std::fabs(c.x() - anchor.x()) + std::fabs(c.y() - anchor.y());
            if (d < shortest) {
                shortest = d;
                best = i;
            }
        }
        KImportPart *chosen = parts->at(best);
        // Removing and inserting, unlike a swap, keeps the other parts in their relative order,
        // which decides ties because the earlier of two equal distances wins.
        parts->remove(best);
        parts->insert(j, chosen);
        anchor = chosen->center;
    }
}

void sequenceExtents(const QList<KSequencePart *> &sequence, QPointF *min, QPointF *max)
{
    if (!min || !max)
        return;
    *min = QPointF(1.234e20, 1.234e20);
    *max = QPointF(-1.234e20, -1.234e20);
    // When the sequence holds nothing to measure, the inverted corners are what the caller gets,
    // with min above max. Their size stays below BrokenX, so they are not reported as a broken
    // drawing.
    Extents extents(min, max);
    for (const KSequencePart *entry : sequence) {
        if (!entry)
            continue;
        if (entry->lead) {
            includeLead(extents, *entry->lead);
            if (extents.broken())
                qDebug() << "(0)DXF-ERROR!!!";
        }
        if (!entry->path)
            continue;
        const QVector<cavc_vertex> &v = entry->path->vertices;
        const int n = v.size();
        if (n <= 1)
            continue;
        // Every piece the job cuts: k to k + 1, and for a closed path the last vertex back to
        // the first (nothing when the path repeats its first vertex at the end).
        const int pieces = entry->path->closed ? n : n - 1;
        for (int k = 0; k < n; ++k) {
            // The modulo closes the path: for a closed path of 4 vertices, k = 3 pairs vertex 3
            // with vertex 0. Straight pieces need no box of their own, since their ends are
            // included as vertices.
            if (k < pieces && std::fabs(v[k].bulge) > FlatBulge)
                extents.includePiece(v[k], v[(k + 1) % n]);
            extents.include(v[k].x, v[k].y);
            if (extents.broken())
                qDebug() << "(1)DXF-ERROR!!!";
        }
    }
}

void printParts(QVector<KImportPart *> *parts)
{
    qDebug() << "PRINT==PARTS==" << (parts ? parts->size() : 0);
    if (!parts)
        return;
    for (int i = 0; i < parts->size(); ++i) {
        KImportPart *part = parts->at(i);
        if (!part)
            continue;
        const int segments = part->import_2d ? part->import_2d->size() : 0;
        // This changes the part and does not just print it: with one segment or none it counts as
        // open from here on.
        if (segments <= 1)
            part->closed = false;
        X3Point start, end;
        if (segments > 0) {
            start = part->import_2d->first()->start;
            end = part->import_2d->last()->end;
        }
        qDebug() << i << "PART" << segments << start.x << start.y << end.x << end.y
                 << (part->closed ? "true" : "false");
        for (const KContour *contour : qAsConst(part->ExtContours)) {
            QDebug line = qDebug();
            line << "VERTEX::";
            for (const cavc_vertex &v : contour->vertices)
                line << v.x << v.y << v.bulge;
        }
    }
}

// The result is nonzero when at least one part's updatePaths returned nonzero. Kerf side is read
// once, so all parts are treated alike. The leads wait for a second pass, after the paths of all
// parts are up to date. The list must not hold null entries.
int updatePartPaths(QVector<KImportPart *> *parts)
{
    if (!parts)
        return 0;
    ZelCNCBase &core = camCore();
    const bool external = KPartTransform::sideExternal();
    qDebug() << "UCAM::UPDATE_PARTS==PATHS";
    int changed = 0;
    for (KImportPart *part : qAsConst(*parts))
        changed |= part->updatePaths(core.importKerf(), external);
    qDebug() << "UCAM::UPDATE_PARTS==LEADS";
    for (KImportPart *part : qAsConst(*parts))
        part->updateExtLead(core.importLeadSize() / 2, external, false);
    qDebug() << "UCAM::UPDATE_PARTS==DONE";
    return changed;
}

static int shortLeadsOf(const KImportPart *part, double radius)
{
    int count = 0;
    for (const KLead *lead : part->leads) {
        // A lead of exactly half the radius is not short: for radius 6, 2.9 counts and 3 does not.
        // Type 2 leads and arcs from the centre are left out of the comparison.
        if (lead && lead->type != 2 && !lead->arcFromCentre() && lead->radius0 < 0.5 * radius)
            ++count;
    }
    // Holes are parts with leads of their own, so the count descends through all levels of
    // nesting.
    if (part->children)
        for (const KImportPart *hole : *part->children)
            if (hole)
                count += shortLeadsOf(hole, radius);
    return count;
}

int shortLeadCount(const QVector<KImportPart *> *parts, double radius)
{
    // A radius this close to zero means no lead worth measuring, so nothing is counted.
    if (!parts || radius <= 0.001)
        return 0;
    int count = 0;
    for (const KImportPart *part : *parts)
        if (part)
            count += shortLeadsOf(part, radius);
    return count;
}

QString shortLeadsMessage(int count, double leadSize)
{
    return QStringLiteral("%1 leads are shorter than half the lead length %2: their paths leave "
                          "no room for more")
        .arg(count)
        .arg(leadSize);
}

// The steps build on one another: paths and leads first, then the two sorts, and makeSequence once
// the order of the parts is final. Changed is cleared last, so whatever the earlier steps set in
// it is cleared as well.
void finishNesting(QVector<KImportPart *> *parts)
{
    if (!parts)
        return;
    updatePartPaths(parts);
    sortCuttingSequence(parts);
    if (!parts->isEmpty())
        sortPartsSequence(parts);
    makeSequence(parts);
    remakeExtLeads();
    KCamProject::Changed.store(false);
}
