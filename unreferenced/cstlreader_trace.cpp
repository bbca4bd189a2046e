// The raster path of CSTLReader: the section of the mesh by one plane, turned into one pass.
#include <unreferenced/cstlreader.h>

#include <core/numeric.h>
#include <nc/kimport2d.h>
#include <unreferenced/cprgline.h>

#include <QDebug>

#include <cmath>

namespace
{

// Shorter segments (Manhattan) are left out, and shorter gaps need no bridge.
constexpr double StlShortestSegment = 0.01;
// Gaps wider than this are bridged down at the floor rather than straight across.
constexpr double StlWidestDirectGap = 1.0;

} // namespace

QVector<KImport2D *> *CSTLReader::GetTrace(double step, double floor, double a, double b, double c)
{
    // Turning comes first because the box, the levels and the floor height are all measured on the
    // turned facets.
    STLRotate(a, b, c);
    SetNewExtents();
    if (output) {
        qDeleteAll(*output);
        output->clear();
    } else {
        output = new QVector<KImport2D *>();
    }

    const int u = traceAxis;
    const int w = heightAxis;
    const double minimum = coordinate(boxMin, sliceAxis);
    const double width = coordinate(boxMax, sliceAxis) - minimum;
    // The step is met only roughly: a width of 10 at a step of 0.3 gives 33 passes, so the planes
    // stand 10/33, about 0.303, apart.
    const int passes = iround(width / step);
    floorHeight = coordinate(boxMin, w) + (coordinate(boxMax, w) - coordinate(boxMin, w)) * floor;
    coordinate(passStart, w) = floorHeight;
    coordinate(passEnd, w) = floorHeight;
    coordinate(passStart, u) = coordinate(boxMin, u);
    if (passes <= 0)
        return output;
    if (passes > MaxPasses) {
        qDebug() << "too many passes" << passes;
        return output;
    }
    qDeleteAll(traceList);
    traceList.clear();

    for (int i = 0; i < passes; ++i) {
        // Levels start on the box's lower side and stop one spacing short of the upper: width 10
        // in 5 passes gives 0, 2, 4, 6 and 8 above the minimum. At the first level no vertex
        // counts as below, so that pass runs along the floor.
        const double level = minimum + width * i / passes;
        coordinate(passStart, sliceAxis) = level;
        coordinate(passEnd, sliceAxis) = level;
        coordinate(passEnd, u) = (i % 2 == 0) ? coordinate(boxMax, u) : coordinate(boxMin, u);

        GenerateTrace(sliceAxis, level);
        CutTrace();
        // Correct, called by Envelope, takes the start to be the smaller end along the trace axis,
        // so this has to run before it. SortTrace may turn segments round again to suit the
        // direction of the pass.
        ForwardDirection();
        Envelope();
        CPrgItem::Current = passStart;
        SortTrace(1);
        CPrgItem::Current = passStart;
        AddStartEnd();

        // The next pass starts where this one ends, one level on, so even passes run to the box's
        // maximum and odd ones back. The last pass gets no step-over.
        if (i + 1 < passes) {
            passStart = passEnd;
            coordinate(passStart, sliceAxis) = minimum + width * (i + 1) / passes;
            AppendLine(passEnd, passStart, true);
        }
        while (!traceList.isEmpty()) {
            CPrgLine *segment = traceList.takeFirst();
            segment->PrintGCode(*output);
            delete segment;
        }
    }
    return output;
}

void CSTLReader::GenerateTrace(int axis, double level)
{
    for (const T_STLfaset &f : facets) {
        const int odd = CheckTriangle(f, axis, level);
        if (odd >= 0)
            GenerateLine(f, axis, level, odd);
    }
}

int CSTLReader::CheckTriangle(const T_STLfaset &f, int axis, double level)
{
    // Bit k says that vertex k is below the plane. Coordinates 0, 5, 5 at level 2 give mask 1,
    // vertex 0 alone below; 5, 0, 0 give 6, vertex 0 alone above. Masks 0 and 7 put the whole
    // facet on one side. An edge lying in the plane yields a segment only from a facet reaching
    // below it.
    int mask = 0;
    for (int k = 0; k < 3; ++k) {
        if (level > f.vertex[3 * k + axis])
            mask |= 1 << k;
    }
    switch (mask) {
    case 1:
    case 6:
        return 0;
    case 2:
    case 5:
        return 1;
    case 3:
    case 4:
        return 2;
    default:
        return -1;
    }
}

void CSTLReader::GenerateLine(const T_STLfaset &f, int axis, double level, int odd)
{
    const double *p = f.vertex + 3 * odd;
    const double *q = f.vertex + 3 * ((odd + 1) % 3);
    const double *r = f.vertex + 3 * ((odd + 2) % 3);
    // The odd vertex is on the other side from q and r, so neither divisor is zero as long as odd
    // comes from CheckTriangle for the same axis and level. With p at 0, q at 10 and the level at
    // 4, toQ is 0.4.
    const double toQ = (level - p[axis]) / (q[axis] - p[axis]);
    const double toR = (level - p[axis]) / (r[axis] - p[axis]);
    const X3Point onQ(p[0] + (q[0] - p[0]) * toQ, p[1] + (q[1] - p[1]) * toQ,
                      p[2] + (q[2] - p[2]) * toQ);
    const X3Point onR(p[0] + (r[0] - p[0]) * toR, p[1] + (r[1] - p[1]) * toR,
                      p[2] + (r[2] - p[2]) * toR);
    AppendLine(onQ, onR, true);
}

void CSTLReader::AppendLine(X3Point a, X3Point b, bool atEnd)
{
    if (CPrgItem::manhattan(a, b) <= StlShortestSegment)
        return;
    auto *line = new CPrgLine();
    line->start = a;
    line->end = b;
    if (atEnd)
        traceList.append(line);
    else
        traceList.prepend(line);
}

void CSTLReader::CutTrace()
{
    const int w = heightAxis;
    for (int i = 0; i < traceList.size();) {
        X3Point &s = traceList[i]->start;
        X3Point &e = traceList[i]->end;
        const bool startAbove = coordinate(s, w) > floorHeight;
        const bool endAbove = coordinate(e, w) > floorHeight;
        if (startAbove && !endAbove) {
            moveToFloor(e, s);
        } else if (!startAbove && endAbove) {
            moveToFloor(s, e);
        } else if (!startAbove && !endAbove) {
            delete traceList.takeAt(i);
            continue;
        }
        ++i;
    }
}

void CSTLReader::moveToFloor(X3Point &below, const X3Point &above) const
{
    const int u = traceAxis;
    const int w = heightAxis;
    // The position is worked out before the height is overwritten, since the slope needs the old
    // height. From 0 at height 10 to 10 at height 0, a floor of 4 gives 0 - 6/10 * (0 - 10) = 6.
    coordinate(below, u) =
        coordinate(above, u) - (coordinate(above, w) - floorHeight) /
                                   (coordinate(above, w) - coordinate(below, w)) *
                                   (coordinate(above, u) - coordinate(below, u));
    coordinate(below, w) = floorHeight;
}

void CSTLReader::ForwardDirection()
{
    for (CPrgLine *line : qAsConst(traceList)) {
        if (coordinate(line->start, traceAxis) > coordinate(line->end, traceAxis))
            line->ChangeDirection();
    }
}

// p is the segment that starts later, q the other. The result is 1 only after a deletion, when the
// caller's indices no longer fit; a trim changes the segment in place and returns 0.
int CSTLReader::Correct(int i, int j)
{
    const int u = traceAxis;
    const int w = heightAxis;
    const bool iLater = coordinate(traceList[i]->start, u) > coordinate(traceList[j]->start, u);
    const int pIndex = iLater ? i : j;
    CPrgLine *p = traceList[pIndex];
    CPrgLine *q = traceList[iLater ? j : i];
    const double sP = coordinate(p->start, u);
    const double eP = coordinate(p->end, u);
    const double sQ = coordinate(q->start, u);
    const double eQ = coordinate(q->end, u);
    const double sPw = coordinate(p->start, w);
    const double ePw = coordinate(p->end, w);
    const double sQw = coordinate(q->start, w);
    const double eQw = coordinate(q->end, w);

    if (sP >= eQ)
        return 0;
    if (eP <= eQ && eQw >= ePw) {
        delete traceList.takeAt(pIndex);
        return 1;
    }
    if (eQw > sPw) {
        // The start of p moves along p to where q ends. With p from 2 at height 0 to 10 at height
        // 8, and q ending at 4 at height 5, t is 0.25 and p now starts at 4, height 2.
        const double t = (eQ - sP) / (eP - sP);
        const double startHeight = sPw + t * (ePw - sPw);
        coordinate(p->start, w) = startHeight;
        coordinate(p->start, u) = eQ;
        if ((eP - eQ) + (ePw - startHeight) < StlShortestSegment) {
            delete traceList.takeAt(pIndex);
            return 1;
        }
        return 0;
    }
    if (sPw > eQw) {
        // Here q gives way and is cut where p starts: q from 0 to 10 at height 2, with p starting
        // at 6 at height 5, now ends at 6.
        const double t = (sP - sQ) / (eQ - sQ);
        const double endHeight = sQw + t * (eQw - sQw);
        coordinate(q->end, w) = endHeight;
        coordinate(q->end, u) = sP;
        if ((endHeight - sQw) + (sP - sQ) < StlShortestSegment) {
            delete traceList.takeAt(iLater ? j : i);
            return 1;
        }
        return 0;
    }
    return 0;
}

void CSTLReader::Envelope()
{
    // A deletion shifts the indices, so the scan begins again from the first pair; it ends because
    // each repeat has one segment fewer.
    bool deleted = true;
    while (deleted) {
        deleted = false;
        for (int i = 0; i < traceList.size() && !deleted; ++i) {
            for (int j = i + 1; j < traceList.size(); ++j) {
                if (Correct(i, j)) {
                    deleted = true;
                    break;
                }
            }
        }
    }
}

void CSTLReader::SortTrace(int joinGaps)
{
    while (!traceList.isEmpty()) {
        // The first segment is the candidate to begin with, so that one is taken even when
        // every distance is huge or not a number.
        int nearest = 0;
        double smallest = traceList.first()->GetMinDistance();
        for (int k = 1; k < traceList.size(); ++k) {
            const double distance = traceList[k]->GetMinDistance();
            if (distance < smallest) {
                smallest = distance;
                nearest = k;
            }
        }
        CPrgLine *line = traceList.takeAt(nearest);
        // Turned before its end is read, because the next search has to start from the end by
        // which the path leaves this segment.
        if (!line->forward)
            line->ChangeDirection();
        sortedList.append(line);
        CPrgItem::Current = line->end;
    }

    if (sortedList.isEmpty())
        return;
    X3Point previous = sortedList.first()->start;
    const int w = heightAxis;
    while (!sortedList.isEmpty()) {
        CPrgLine *line = sortedList.takeFirst();
        if (joinGaps) {
            const double gap = CPrgItem::manhattan(previous, line->start);
            if (gap > StlShortestSegment) {
                // A gap of 0.5 gets one straight segment, a gap of 3 goes down, across and up. A
                // leg without length, as when previous is already on the floor, is dropped by
                // AppendLine.
                if (gap > StlWidestDirectGap) {
                    X3Point down = previous;
                    coordinate(down, w) = floorHeight;
                    X3Point across = line->start;
                    coordinate(across, w) = floorHeight;
                    AppendLine(previous, down, true);
                    AppendLine(down, across, true);
                    AppendLine(across, line->start, true);
                } else {
                    AppendLine(previous, line->start, true);
                }
            }
        }
        traceList.append(line);
        previous = traceList.last()->end;
    }
}

void CSTLReader::AddStartEnd()
{
    if (traceList.isEmpty()) {
        AppendLine(passStart, passEnd, true);
        return;
    }
    const int w = heightAxis;
    const X3Point first = traceList.first()->start;
    const X3Point last = traceList.last()->end;
    X3Point firstDown = first;
    coordinate(firstDown, w) = floorHeight;
    X3Point lastDown = last;
    coordinate(lastDown, w) = floorHeight;
    // Prepending works backwards: the rise to the surface goes in first, then the floor run that
    // has to come before it.
    AppendLine(firstDown, first, false);
    AppendLine(passStart, firstDown, false);
    AppendLine(last, lastDown, true);
    AppendLine(lastDown, passEnd, true);
}

void CSTLReader::DeleteShortLines()
{
    for (int i = 0; i < traceList.size();) {
        CPrgLine *line = traceList[i];
        if (CPrgItem::manhattan(line->start, line->end) <= StlShortestSegment) {
            qDebug() << "delete null";
            delete traceList.takeAt(i);
        } else {
            ++i;
        }
    }
}
