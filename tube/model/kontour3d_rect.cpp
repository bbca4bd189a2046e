/*
 * Builds and reshapes the segment lists of rectangular tubes: it folds flat lines onto the
 * section, offsets them from the wall, unfolds them again, shifts them along X and splits long
 * lines. segments and outline work as a pair, each serving as source for the other depending on
 * the method. Unfolding matches them by index, so their order must agree by then.
 */
#include <tube/model/kontour3d.h>

#include <tube/model/rectsection.h>
#include <tube/model/tubelogging.h>

#include <cmath>

namespace {

// A point of the torch path at flat (x, Y): its place on the section and its tube rotation.
ZelXPoint foldedPoint(double x, double Y, double b, double c, double r)
{
    ZelXPoint p;
    p.x = x;
    p.a = foldRect(Y, b, c, r, p.y, p.z);
    return p;
}

void offsetPoint(ZelXPoint &p, double b, double c, double r, double offset)
{
    double y = 0.0;
    double z = 0.0;
    convert4rect(p.y, p.z, b, c, r, offset, y, z);
    p.y = y;
    p.z = z;
}

ZelXPoint interpolated(const ZelXPoint &p0, const ZelXPoint &p1, double t)
{
    ZelXPoint p;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        p.set(i, p0.get(i) + t * (p1.get(i) - p0.get(i)));
    return p;
}

} // namespace

void Kontour3d::fold2Rect(double x0, double Y0, double x1, double Y1, double b, double c,
                          double r)
{
    KSegment3d line;
    line.type = 1;
    double from = 0.0;
    double to = 0.0;
    const int first = getRectSection2(Y0, b, c, r, from, to);
    const int second = getRectSection2(Y1, b, c, r, from, to);
    if (first == second) {
        line.start = foldedPoint(x0, Y0, b, c, r);
        line.end = foldedPoint(x1, Y1, b, c, r);
        outline.append(line);
        return;
    }
    // Takes the shorter way round: with a perimeter of 200, going from 190 to 10 gives 20 and not
    // -180. Y then runs on to 210, past the perimeter.
    const double dY = wrapNear(Y1 - Y0, 0.0, rectPerimeter(b, c, r));
    // Place and rotation change along a corner, so one straight line would cut through it. Each
    // piece starts at the end of the one before, which leaves no gaps.
    const int pieces = 100;
    line.start = foldedPoint(x0, Y0, b, c, r);
    for (int i = 1; i <= pieces; ++i) {
        const double t = double(i) / pieces;
        line.end = foldedPoint(x0 + t * (x1 - x0), Y0 + t * dY, b, c, r);
        outline.append(line);
        line.start = line.end;
    }
}

void Kontour3d::makeRectContour(double b, double c, double r, double offset)
{
    outline.clear();
    qCDebug(lcTube).noquote() << "makeRectContour::" << segments.size();
    outline.reserve(segments.size());
    // A copy of each segment, so segments keeps the points before the offset.
    for (KSegment3d segment : qAsConst(segments)) {
        offsetPoint(segment.start, b, c, r, offset);
        offsetPoint(segment.end, b, c, r, offset);
        outline.append(segment);
    }
}

void Kontour3d::updateRectContour(double b, double c, double r, double offset)
{
    // Saved before outline is cleared, since it is the source of the loop. Repeated calls
    // therefore add their offsets up.
    segments = outline;
    outline.clear();
    qCDebug(lcTube).noquote() << "updateRectContour::" << segments.size();
    outline.reserve(segments.size());
    for (KSegment3d segment : qAsConst(segments)) {
        offsetPoint(segment.start, b, c, r, offset);
        // A tilted torch also moves along the tube as it backs off: with b at pi/4 and an offset
        // of 2, x grows by 2.
        segment.start.x += std::tan(segment.start.b) * offset;
        offsetPoint(segment.end, b, c, r, offset);
        segment.end.x += std::tan(segment.end.b) * offset;
        outline.append(segment);
    }
}

void Kontour3d::makeRectUnfoldContour(double b, double c, double r)
{
    int section = 1000;
    double last = 0.0;
    // section and last pass from point to point, so the calls must follow the path, start before
    // end.
    const auto unfold = [&](const ZelXPoint &from, ZelXPoint &to) {
        to.x = from.x;
        to.y = unfoldRect(from.y, from.z, b, c, r, section, last);
        to.z = 0.0;
        // From here on a holds the section number, not an angle.
        to.a = section;
    };
    for (int i = 0; i < outline.size() && i < segments.size(); ++i) {
        const KSegment3d &source = outline.at(i);
        KSegment3d &target = segments[i];
        unfold(source.start, target.start);
        unfold(source.end, target.end);
    }
}

void Kontour3d::updateEndKerf(double dx)
{
    endShift = dx;
    for (QVector<KSegment3d> *list : {&segments, &outline, &cutSegments}) {
        for (KSegment3d &segment : *list) {
            segment.start.x += dx;
            segment.end.x += dx;
            // Type 1, which fold2Rect() gives its straight lines, has no centre to shift.
            if (segment.type > 1)
                segment.center.x += dx;
        }
    }
}

void Kontour3d::splitTopLine(int index, double maxLength)
{
    if (index < 0 || index >= segments.size() || !(maxLength > 0.0))
        return;
    const KSegment3d original = segments.at(index);
    // Only the Y extent counts as length, so a line along X is never split.
    const double length = std::fabs(original.start.y - original.end.y);
    if (!(length > maxLength))
        return;
    // Yields count + 1 equal pieces, each shorter than maxLength: length 10 with maxLength 4 gives
    // 2, so three pieces of about 3.33. The value stays a double until the limit is checked, as
    // converting an oversized one to int is undefined.
    const double count = std::floor(length / maxLength);
    // A piece count no list could hold is a caller's slip, not a cut.
    if (count > 1e6) {
        qCDebug(lcTube).noquote() << "splitTopLine::TOO_MANY_PIECES::" << length << maxLength;
        return;
    }
    const int n = int(count);
    const auto at = [&](int j) {
        return interpolated(original.start, original.end, double(j) / (n + 1));
    };
    segments[index].end = at(1);
    QVector<KSegment3d> pieces;
    pieces.reserve(n);
    KSegment3d piece = original;
    for (int j = 1; j <= n; ++j) {
        piece.start = at(j);
        // The last piece takes the original end itself, so no rounding opens a gap to the next
        // segment.
        piece.end = j == n ? original.end : at(j + 1);
        pieces.append(piece);
    }
    segments.insert(index + 1, n, KSegment3d());
    std::copy(pieces.cbegin(), pieces.cend(), segments.begin() + index + 1);
}
