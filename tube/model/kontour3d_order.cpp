/*
 * Decides where a closed cut starts and which way round it runs. The sort methods pick a start
 * segment, turn the list so that it leads and close any gap left between end and start; for
 * rectangular tubes they also place the lead at the new start. The direction checks add up a
 * signed area over the loop and reverse it when the sign is the unwanted one. Round contours live
 * in segments and rectangular ones in outline.
 */
#include <tube/model/kontour3d.h>

#include <core/planegeometry.h>
#include <core/tubesettings.h>
#include <tube/model/rectsection.h>
#include <tube/model/tuberect.h>
#include <tube/model/tubelogging.h>

#include <cmath>
#include <stdexcept>

namespace {

// Appends a copy of the first segment running from the last end back to the first start when
// the two lie more than 0.05 apart.
void closeList(QVector<KSegment3d> &list)
{
    if (list.isEmpty())
        return;
    const ZelXPoint &first = list.first().start;
    const ZelXPoint &last = list.last().end;
    const double gap = std::sqrt((last.x - first.x) * (last.x - first.x)
                                 + (last.y - first.y) * (last.y - first.y)
                                 + (last.z - first.z) * (last.z - first.z));
    if (gap > 0.05) {
        // closing holds its own copies of both points before the append, which may move the list's
        // storage and invalidate first and last. Once closed, the gap is zero, so a further call
        // adds nothing.
        KSegment3d closing = list.first();
        closing.start = last;
        closing.end = first;
        list.append(closing);
    }
}

double midX(const KSegment3d &segment)
{
    return (segment.start.x + segment.end.x) / 2.0;
}

double squaredLength(const KSegment3d &segment)
{
    const double dx = segment.end.x - segment.start.x;
    const double dy = segment.end.y - segment.start.y;
    const double dz = segment.end.z - segment.start.z;
    return dx * dx + dy * dy + dz * dz;
}

double centroidDistance(const KSegment3d &segment, const ZelXPoint &centroid)
{
    // The sum of the Y and Z distances is enough for ranking; X is left out, since it is compared
    // only between segments of nearly equal mid X.
    return std::fabs(centroid.y - (segment.start.y + segment.end.y) / 2.0)
           + std::fabs(centroid.z - (segment.start.z + segment.end.z) / 2.0);
}

// The segment a cut starts at: the largest (rightmost) or smallest mid X; within 0.001 of the
// same X the longer one and, right first at equal lengths, the one nearer the centroid.
int startIndex(const QVector<KSegment3d> &list, bool rightmost, const ZelXPoint &centroid)
{
    // The list must not be empty. With mid X 10, 20, 20 and squared lengths 4, 9, 25, rightmost
    // takes index 1 for its larger X and then index 2 for its length, so 2 is returned.
    int best = 0;
    double reference = midX(list.first());
    double bestLength = 0.0;
    for (int i = 0; i < list.size(); ++i) {
        const double m = midX(list.at(i));
        const double length = squaredLength(list.at(i));
        bool take = false;
        if (std::fabs(reference - m) < 0.001) {
            // The tolerance applies to squared lengths: 10 and 10.00004 differ by about 0.0008
            // when squared and count as equal.
            if (rightmost && std::fabs(bestLength - length) < 0.001)
                take = centroidDistance(list.at(i), centroid)
                       < centroidDistance(list.at(best), centroid);
            else
                take = length > bestLength;
        } else {
            take = rightmost ? m > reference : m < reference;
        }
        if (take) {
            best = i;
            reference = m;
            bestLength = length;
        }
    }
    return best;
}

// The list turned so that segment `first` leads, the cyclic order kept.
void rotateTo(QVector<KSegment3d> &list, int first)
{
    // Index 0 and indexes outside the list change nothing. For a, b, c, d and first 2 the result
    // is c, d, a, b.
    if (first <= 0 || first >= list.size())
        return;
    QVector<KSegment3d> turned;
    turned.reserve(list.size());
    turned.append(list.mid(first));
    turned.append(list.mid(0, first));
    list = turned;
}

} // namespace

void Kontour3d::closeLoop()
{
    closeList(outline);
}

void Kontour3d::closeLoop2()
{
    closeList(segments);
}

void Kontour3d::sortRightFirst()
{
    if (!closed || segments.isEmpty())
        return;
    updateCentroid();
    rotateTo(segments, startIndex(segments, true, centroid));
    closeLoop2();
}

void Kontour3d::sortLeftFirst()
{
    if (!closed || segments.isEmpty())
        return;
    // No updateCentroid() is needed here, as startIndex() reads the centroid only for the
    // rightmost choice.
    rotateTo(segments, startIndex(segments, false, centroid));
    closeLoop2();
}

void Kontour3d::sortRectRightFirst()
{
    qCDebug(lcTube).noquote() << "Kontour3d::sortRectRightFirst()" << (closed ? "true" : "false");
    if (!closed || outline.isEmpty())
        return;
    centroid = meanOfStarts(outline);
    rotateTo(outline, startIndex(outline, true, centroid));
    closeLoop();
    placeRectLead(-1.0);
    lead.locked = true;
}

void Kontour3d::sortRectLeftFirst()
{
    if (!closed || outline.isEmpty())
        return;
    rotateTo(outline, startIndex(outline, false, centroid));
    closeLoop();
    placeRectLead(1.0);
}

void Kontour3d::placeRectLead(double towardX)
{
    const ZelXPoint &start = outline.first().start;
    int section = 1000;
    double last = 0.0;
    const double Y = unfoldRect(start.y, start.z, tubeWidth / 2.0 + cutHeight,
                                tubeHeight / 2.0 + cutHeight, cornerRadius + cutHeight, section,
                                last);
    lead.is_middle = false;
    lead.x2 = start.x;
    lead.y2 = Y;
    // The lead runs along the tube at one flat Y, from the pierce point to the start of the first
    // segment. With start.x 500 and lead_size 5, towardX -1 pierces at 495 and +1 at 505.
    lead.x0 = start.x + towardX * cad3d_settings.lead_size;
    lead.y0 = Y;
}

void Kontour3d::checkRoundCCW()
{
    if (!closed || segments.isEmpty())
        return;
    const auto theta = [](const ZelXPoint &p) { return -CalcAngle(p.y, p.z); };
    double previous = theta(segments.first().start);
    double sum = 0.0;
    for (const KSegment3d &segment : qAsConst(segments)) {
        // Each angle is brought near the one before it, so a segment crossing the zero angle adds
        // its true small step and not almost a full turn.
        const double thetaStart = wrapNear(theta(segment.start), previous, 2.0 * M_PI);
        const double thetaEnd = wrapNear(theta(segment.end), thetaStart, 2.0 * M_PI);
        previous = thetaEnd;
        // Twice the signed area under the path in (x, theta). Going (0,0), (0,1), (1,1), (1,0) and
        // back gives 1 * 2 = 2, a clockwise loop, which is then reversed.
        sum += (segment.end.x - segment.start.x) * (thetaStart + thetaEnd);
    }
    if (sum > 0.0)
        reverse();
}

void Kontour3d::checkRectEndCCW(int side)
{
    turnEndLoop(outline, side);
}

void Kontour3d::turnEndLoop(QVector<KSegment3d> &list, int side)
{
    if (list.isEmpty())
        return;
    double sum = 0.0;
    ZelXPoint previous = list.first().start;
    for (const KSegment3d &segment : qAsConst(list)) {
        // Measured from the previous end and not from segment.start, so a small gap between two
        // segments still counts as part of the loop.
        sum += (segment.end.y - previous.y) * (previous.z + segment.end.z);
        previous = segment.end;
    }
    // Side 0 ends up counterclockwise with Y to the right and Z up, any other side clockwise. A
    // sum of exactly 0 leaves the list alone.
    if ((sum > 0.0 && side == 0) || (sum < 0.0 && side != 0))
        list = reversedList(list, false);
}

void Kontour3d::checkRectCCW()
{
    if (outline.isEmpty())
        return;
    // TubeRect gets whole sides, so cutHeight counts twice: width 60 and cutHeight 2 give 64,
    // where placeRectLead() passes the half side 32. The corner radius grows by it once in both.
    TubeRect section(tubeWidth + 2.0 * cutHeight, tubeHeight + 2.0 * cutHeight,
                     cornerRadius + cutHeight);
    const auto map = [&section](const ZelXPoint &p) {
        return section.mapPoint(Vec3{p.x, p.y, p.z}, 1e-9);
    };
    double total = 0.0;
    // Follows the point being mapped, so that the log line in the handler can name the one that
    // failed.
    const ZelXPoint *current = &outline.first().start;
    try {
        Vec2uv previous = map(*current);
        for (const KSegment3d &segment : qAsConst(outline)) {
            current = &segment.end;
            const Vec2uv next = map(*current);
            total += (next.u - previous.u) * (previous.v + next.v);
            previous = next;
        }
    } catch (const std::runtime_error &error) {
        // Left as it is: a half-turned outline would be worse than one in the wrong direction.
        qCDebug(lcTube).noquote() << "Kontour3d::checkRectCCW()" << error.what()
                                  << current->out(3);
        return;
    }
    if (total > 0.0)
        outline = reversedList(outline, true);
}
