/*
 * Cuts contours along the edge lines of a strip, drops the stretches between them and joins the
 * rest into parts. splitAlong handles one edge line per call and records where contours meet it.
 * closeStrip needs the points of both lines, because it tells a piece's role by comparing its ends
 * with them. rebuild comes last, on the pieces that remain.
 */
#include <cam/kbridgecut.h>

#include <cam/contourpasses.h>
#include <cam/kimportpart.h>
#include <cavc/intersects.h>
#include <core/planegeometry.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <cmath>

namespace
{

// A crossing of the segment with the edge line: its first point when the engine finds one
// intersection, two, or an overlap.
bool crossing(const KImport2D *segment, const cavc::PlineVertex &e1, const cavc::PlineVertex &e2,
              cavc_point &point, int &kind)
{
    // A vertex's bulge belongs to the segment leaving it, so it goes on v1 and the end vertex gets
    // 0.
    const cavc::PlineVertex v1(segment->start.x, segment->start.y, segment->getBulge());
    const cavc::PlineVertex v2(segment->end.x, segment->end.y, 0.0);
    const cavc::SegPairIntrResult result = cavc::intrPlineSegs(v1, v2, e1, e2);
    kind = static_cast<int>(result.intrType);
    if (kind <= static_cast<int>(cavc::SegPairIntrType::Tangent))
        return false;
    // Only point1 is used, so a segment met twice gives one cut per call; a second crossing beyond
    // it turns up when the tail is scanned.
    point.x = result.point1.x;
    point.y = result.point1.y;
    return true;
}

bool closeTo(const X3Point &a, const cavc_point &p, double tolerance)
{
    return std::fabs(a.x - p.x) < tolerance && std::fabs(a.y - p.y) < tolerance;
}

bool closeToAny(const X3Point &a, const QVector<cavc_point> &points)
{
    for (const cavc_point &p : points) {
        if (closeTo(a, p, 1e-4))
            return true;
    }
    return false;
}

// Z counts too, so a straight plunge at one XY position has size.
bool noSize(const KImport2D *s)
{
    return std::fabs(s->start.x - s->end.x) < 0.001 && std::fabs(s->start.y - s->end.y) < 0.001 &&
           std::fabs(s->start.z - s->end.z) < 0.001;
}

// Ends the part at segment i, which then ends at p, and gives the new open part of a copy of
// segment i from p on and the segments behind it. With `dropNoSize`, a copy of no size is left
// out and the first segment behind it starts at p instead; null when nothing is left for the
// new part.
KImportPart *cutAt(KImportPart *part, int i, const cavc_point &p, bool dropNoSize)
{
    QVector<KImport2D *> &chain = *part->import_2d;
    // The copy must be taken before the original's end moves, since it keeps the old end. It also
    // keeps the old start's Z, as only X and Y are set.
    auto *copy = new KImport2D(chain.at(i));
    copy->start.x = p.x;
    copy->start.y = p.y;
    chain[i]->end.x = p.x;
    chain[i]->end.y = p.y;
    // The segments behind the cut change owner: resize only drops their pointers here, and the
    // tail takes the same objects.
    const QVector<KImport2D *> behind = chain.mid(i + 1);
    chain.resize(i + 1);
    part->closed = false;
    // On a flat contour, a cut 0.0005 before the segment's end passes the 1e-4 check in splitAlong
    // but leaves a copy below 0.001. The next segment then starts at p, so no gap opens.
    if (dropNoSize && noSize(copy)) {
        delete copy;
        copy = nullptr;
        if (behind.isEmpty())
            return nullptr;
        behind.first()->start.x = p.x;
        behind.first()->start.y = p.y;
    }
    auto *tail = new KImportPart(0, part->layer);
    if (copy)
        tail->appendCmd(copy);
    for (KImport2D *segment : behind)
        tail->appendCmd(segment);
    tail->closed = false;
    return tail;
}

} // namespace

double KBridgeCut::usableWidth(double width)
{
    return width >= SmallestWidth ? width : FallbackWidth;
}

QPointF KBridgeCut::edgeShift(double x1, double y1, double x2, double y2, double width)
{
    const double a = CalcAngle(x2 - x1, y2 - y1);
    // For a line along +X and a width of 4, a is 0 and h is 2, so the shift is about (0, 2).
    const double h = 0.5 * width;
    return QPointF(std::cos(a + M_PI / 2) * h, std::sin(a + M_PI / 2) * h);
}

void KBridgeCut::splitAlong(QVector<KImportPart *> *project, QVector<KImportPart *> &pieces,
                            double x1, double y1, double x2, double y2, QVector<cavc_point> &points)
{
    const cavc::PlineVertex e1(x1, y1, 0.0);
    const cavc::PlineVertex e2(x2, y2, 0.0);
    cavc_point p{0.0, 0.0};
    int kind = 0;

    // Pass A: each part of the project cut at its first crossing at most.
    int i = 0;
    while (project && i < project->size()) {
        KImportPart *part = project->at(i);
        const QVector<KImport2D *> &chain = *part->import_2d;
        int found = -1;
        for (int s = 0; s < chain.size(); ++s) {
            if (crossing(chain.at(s), e1, e2, p, kind)) {
                found = s;
                break;
            }
        }
        if (found < 0) {
            ++i;
            continue;
        }
        qDebug() << "A-FOUND INTERSECT" << kind;
        // The holes are not tested in this pass; pass B cuts them as pieces of their own.
        if (part->children) {
            while (!part->children->isEmpty())
                pieces.append(part->children->takeFirst());
        }
        // With false a tail is made in every case, so it can be appended below without a null
        // check.
        KImportPart *tail = cutAt(part, found, p, false);
        points.append(p);
        qDebug() << "a-FOUND==point==fixed" << p.x << p.y;
        project->removeAt(i);
        pieces.append(part);
        pieces.append(tail);
    }

    // Pass B: every piece, the tails it makes included.
    for (int k = 0; k < pieces.size(); ++k) {
        KImportPart *piece = pieces.at(k);
        const QVector<KImport2D *> &chain = *piece->import_2d;
        for (int s = 0; s < chain.size(); ++s) {
            const KImport2D *segment = chain.at(s);
            if (!crossing(segment, e1, e2, p, kind))
                continue;
            // A crossing at a segment's end is recorded although nothing is cut there, because
            // closeStrip recognises pieces by these points.
            points.append(p);
            const double toStart =
                std::fabs(p.x - segment->start.x) + std::fabs(p.y - segment->start.y);
            const double toEnd = std::fabs(p.x - segment->end.x) + std::fabs(p.y - segment->end.y);
            // A tail starts exactly at p, so its first segment can cross the line at its own
            // start. Without this check it could be cut there again and again while the list keeps
            // growing.
            if (toStart < 1e-4 || toEnd < 1e-4)
                continue;
            if (KImportPart *tail = cutAt(piece, s, p, true))
                pieces.append(tail);
            // cutAt has shortened this chain; what lay behind the crossing is in the tail, which
            // the outer loop reaches later.
            break;
        }
    }
}

void KBridgeCut::removeDuplicatePoints(QVector<cavc_point> &points)
{
    for (int i = 0; i < points.size(); ++i) {
        // Counting down keeps removeAt from skipping a point. Of (5, 2), (8, 2), (5, 2) the last
        // is dropped and two remain.
        for (int j = points.size() - 1; j > i; --j) {
            if (std::fabs(points[i].x - points[j].x) + std::fabs(points[i].y - points[j].y) < 1e-6)
                points.removeAt(j);
        }
    }
}

QPointF KBridgeCut::pointHalfway(const KImportPart *piece)
{
    const QVector<KImport2D *> &chain = *piece->import_2d;
    if (chain.isEmpty())
        return QPointF(0, 0);
    const auto isArc = [](const KImport2D *s) {
        return s->action == KImport2D::ArcClockwise || s->action == KImport2D::ArcCounterClockwise;
    };
    const auto lengthOf = [&isArc](const KImport2D *s) {
        if (isArc(s))
            return std::hypot(s->start.x - s->center.x, s->start.y - s->center.y) *
                   std::fabs(s->getArcDeltaAngle());
        return std::hypot(s->end.x - s->start.x, s->end.y - s->start.y);
    };
    double total = 0.0;
    for (const KImport2D *s : chain)
        total += lengthOf(s);
    // With lines of length 4 and 6, rest starts at 5, the first line leaves 1, and the point lies
    // at f = 1/6 of the second. Segments without length are passed over, which also avoids
    // dividing by zero.
    double rest = 0.5 * total;
    for (const KImport2D *s : chain) {
        const double length = lengthOf(s);
        if (length < rest || length <= 0.0) {
            rest -= length;
            continue;
        }
        const double f = rest / length;
        if (isArc(s)) {
            const double r = std::hypot(s->start.x - s->center.x, s->start.y - s->center.y);
            // The length uses the absolute sweep; here the signed one is needed so that the point
            // follows the arc's own direction.
            const double a = std::atan2(s->start.y - s->center.y, s->start.x - s->center.x) +
                             f * s->getArcDeltaAngle();
            return QPointF(s->center.x + r * std::cos(a), s->center.y + r * std::sin(a));
        }
        return QPointF(s->start.x + f * (s->end.x - s->start.x),
                       s->start.y + f * (s->end.y - s->start.y));
    }
    return QPointF(chain.first()->start.x, chain.first()->start.y);
}

bool KBridgeCut::withinStrip(const QPointF &point, const QLineF &line, double width)
{
    const double a = CalcAngle(line.dx(), line.dy());
    const double ux = std::cos(a);
    const double uy = std::sin(a);
    const double px = point.x() - line.x1();
    const double py = point.y() - line.y1();
    // For a line from (0, 0) to (10, 0) and a width of 4, the point (5, 1.5) gives along 5 and
    // across 1.5 and is within; (5, 2.5) exceeds the half width of 2.
    const double along = px * ux + py * uy;
    const double across = -px * uy + py * ux;
    const double length = std::hypot(line.dx(), line.dy());
    constexpr double slack = 1e-9;
    return along >= -slack && along <= length + slack && std::fabs(across) <= 0.5 * width + slack;
}

void KBridgeCut::removeInnerStretches(QVector<KImportPart *> &pieces,
                                      const QVector<cavc_point> &left,
                                      const QVector<cavc_point> &right, const QLineF &line,
                                      double width)
{
    int k = 0;
    while (k < pieces.size()) {
        KImportPart *piece = pieces.at(k);
        const QVector<KImport2D *> &chain = *piece->import_2d;
        bool acrossStrip = false;
        bool oneEndOnly = false;
        if (!chain.isEmpty()) {
            const X3Point &start = chain.first()->start;
            const X3Point &end = chain.last()->end;
            for (const cavc_point &p : left) {
                if (closeTo(start, p, 1e-4)) {
                    if (closeToAny(end, right)) {
                        acrossStrip = true;
                        break;
                    }
                } else if (closeTo(end, p, 1e-4) && closeToAny(start, right)) {
                    qDebug() << "(2)A===B // REMOVE" << chain.size();
                    acrossStrip = true;
                    break;
                }
            }
            const bool startOnEdge = closeToAny(start, left) || closeToAny(start, right);
            const bool endOnEdge = closeToAny(end, left) || closeToAny(end, right);
            oneEndOnly = startOnEdge != endOnEdge;
        }
        // The ends alone do not decide: a closed contour crossed on one side falls into a short
        // stretch inside and a long rest outside, both running from edge to edge.
        const bool inner =
            (acrossStrip || oneEndOnly) && withinStrip(pointHalfway(piece), line, width);
        if (inner)
            delete pieces.takeAt(k);
        else
            ++k;
    }
}

void KBridgeCut::closeStrip(QVector<KImportPart *> &pieces, QVector<cavc_point> &left,
                            QVector<cavc_point> &right, const QLineF &line, double width)
{
    for (int k = pieces.size() - 1; k >= 0; --k) {
        if (pieces.at(k)->import_2d->isEmpty())
            delete pieces.takeAt(k);
    }
    // This has to precede the count of two below, as both passes of splitAlong can record the same
    // crossing.
    removeDuplicatePoints(left);
    removeDuplicatePoints(right);
    removeInnerStretches(pieces, left, right, line, width);
    if (pieces.isEmpty())
        return;
    // Two points can be joined in only one way. A crossed hole can raise the count to four, and
    // then no edge is added.
    if (left.size() == 2 && right.size() == 2) {
        const QString layer = pieces.first()->layer;
        for (const QVector<cavc_point> *edge : {&left, &right}) {
            // This name hides the QLineF parameter inside the loop.
            auto *line = new KImport2D(KImport2D::Line);
            line->initLine(edge->at(0).x, edge->at(0).y, edge->at(1).x, edge->at(1).y);
            auto *part = new KImportPart(0, layer);
            part->appendCmd(line);
            pieces.append(part);
        }
    }
    for (KImportPart *piece : qAsConst(pieces))
        piece->external_count = 0;
}

void KBridgeCut::rebuild(QVector<KImportPart *> &pieces)
{
    // The closed state is checked again after mergeToClose, which can join pieces that were still
    // open at the first check.
    checkContoursConnection2(&pieces);
    for (KImportPart *piece : qAsConst(pieces))
        piece->checkClosedPart();
    checkContoursDuplicated2(&pieces);
    mergeToClose(&pieces);
    for (KImportPart *piece : qAsConst(pieces))
        piece->checkClosedPart();
    qDebug() << "BEFORE sort_Contours::" << pieces.size();
    sortContours(&pieces);
    qDebug() << "AFTER sort_CONTOURS::" << pieces.size();
    fixContoursDirection(&pieces);
    sortCuttingSequence(&pieces);
}

QVector<const KImportPart *> KBridgeCut::partsOfTrees(const QVector<KImportPart *> &parts)
{
    // The list grows while it is walked, hence the index loop: an append may reallocate and
    // invalidate iterators. Parts A and B, where A has holes h1 and h2, give A, B, h1, h2.
    QVector<const KImportPart *> all(parts.cbegin(), parts.cend());
    for (int i = 0; i < all.size(); ++i) {
        if (const QVector<KImportPart *> *holes = all.at(i)->children) {
            for (const KImportPart *hole : *holes)
                all.append(hole);
        }
    }
    return all;
}
