// The V-knife and Knife-L180 passes of the pen/layer table's program generator: a collected
// contour written as a whole, entered, plunged and left again only at its sharp corners.
#include <cam/gui/hpglpenswidget.h>

#include <core/numeric.h>
#include <core/planegeometry.h>
#include <machine/dxf_tech_data_t.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace knifepasses
{

double degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

// One segment in the sense a pass walks it: `type` 1 a line, 2 clockwise, 3 counter-clockwise
// (any other number kept as it is); s and e its start and end in walking order.
struct PassElement {
    // Also printed as the G number of an arc: 2 gives G2, 3 gives G3.
    int type = 1;
    X3Point s;
    X3Point e;
    X3Point centre;
    bool clockwise() const { return type == KImport2D::ArcClockwise; }
    // The direction at a point of the arc from the centre; lines their chord's.
    double directionAt(const X3Point &p) const
    {
        if (type == KImport2D::Line)
            return CalcAngle(e.x - s.x, e.y - s.y);
        const double a = CalcAngle(centre.x - p.x, centre.y - p.y);
        return clockwise() ? a + M_PI / 2 : a - M_PI / 2;
    }
    // The tangent vector at a point: a line's chord, the radius turned a quarter in the
    // arc's sense.
    void tangentAt(const X3Point &p, double &tx, double &ty) const
    {
        // The vector is not normalised; its length is the chord or the radius, and cornerAngle
        // divides it out. At (1, 0) around a centre at (0, 0) clockwise gives (0, -1),
        // counter-clockwise (0, 1).
        if (type == KImport2D::Line) {
            tx = e.x - s.x;
            ty = e.y - s.y;
            return;
        }
        const double rx = p.x - centre.x;
        const double ry = p.y - centre.y;
        tx = clockwise() ? ry : -ry;
        ty = clockwise() ? -rx : rx;
    }
};

// Copies the segments into walking order and leaves the originals alone, so a second pass can walk
// the same list the other way. Backwards means three changes together: last segment first, start
// and end exchanged, and the arc sense flipped. Element i then stands for segment size - 1 - i.
QVector<PassElement> walk(const QVector<KImport2D *> &segments, bool forward)
{
    QVector<PassElement> elements;
    elements.reserve(segments.size());
    for (int i = 0; i < segments.size(); ++i) {
        const KImport2D *seg = segments.at(forward ? i : segments.size() - 1 - i);
        PassElement el;
        el.type = seg->action;
        el.centre = seg->center;
        if (forward) {
            el.s = seg->start;
            el.e = seg->end;
        } else {
            el.s = seg->end;
            el.e = seg->start;
            if (el.type == KImport2D::ArcClockwise)
                el.type = KImport2D::ArcCounterClockwise;
            else if (el.type == KImport2D::ArcCounterClockwise)
                el.type = KImport2D::ArcClockwise;
        }
        elements << el;
    }
    return elements;
}

// The angle between the direction leaving `a` and the one entering `b`: 0 straight on, pi a
// reversal; 0 where a tangent has no length.
double cornerAngle(const PassElement &a, const PassElement &b)
{
    double ox = 0, oy = 0, ix = 0, iy = 0;
    a.tangentAt(a.e, ox, oy);
    b.tangentAt(b.s, ix, iy);
    const double norms = std::hypot(ox, oy) * std::hypot(ix, iy);
    // Written as a negation so that a NaN length ends here too.
    if (!(norms > 0))
        return 0;
    const double c = (ox * ix + oy * iy) / norms;
    // Rounding can push the cosine of two parallel tangents just past 1, where acos gives NaN and
    // the comparison with the lift angle would fail; hence the clamp.
    return std::acos(std::max(-1.0, std::min(1.0, c)));
}

// The corner angles before each element: pi before the first and after the last.
QVector<double> cornersBefore(const QVector<PassElement> &elements)
{
    // One entry more than there are elements: entry i lies before element i and entry i + 1 after
    // it. Three elements give pi, two real corners, pi. The pi at both ends forces an entry and an
    // exit for any lift angle below pi, also where a closed contour meets itself.
    QVector<double> corners(elements.size() + 1, M_PI);
    for (int i = 1; i < elements.size(); ++i)
        corners[i] = cornerAngle(elements.at(i - 1), elements.at(i));
    return corners;
}

// The lists own their segments. Taking each one out as it is deleted leaves an empty list, ready
// for the next contour, with no dangling pointers.
void freeSegments(QVector<KImport2D *> &segments)
{
    while (!segments.isEmpty())
        delete segments.takeFirst();
}

// Brings `theta` within half a turn of `passAngle`, which then becomes it.
double unwrapAgainst(double theta, double &passAngle)
{
    // With passAngle at 350 degrees, a theta of 10 becomes 370, so C goes on by 20 instead of
    // turning back by 340. passAngle is a member and carries the count of turns from one element
    // and one pass to the next.
    while (theta - passAngle > M_PI)
        theta -= 2 * M_PI;
    while (theta - passAngle < -M_PI)
        theta += 2 * M_PI;
    passAngle = theta;
    return theta;
}

} // namespace knifepasses

void HPGLPensWidget::makeFullPassK45(double scale)
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !cnc->dxf_knife45 || k45Segments.isEmpty())
        return;
    // Both passes read the same segments, the second in the opposite direction, so they are freed
    // only after the last one.
    makePassK45(&k45Segments, scale, false);
    if (k45DoublePass)
        makePassK45(&k45Segments, scale, true);
    knifepasses::freeSegments(k45Segments);
}

void HPGLPensWidget::makeFullPassK180(double scale)
{
    if (k180Segments.isEmpty())
        return;
    const ZelCNC *cnc = zelCore();
    const double lift = zelcnc ? zelcnc->getFVariable(8654) : 0;
    if (cnc) {
        // Depth and feeds come from the core's technology record, while the lift is a G-variable.
        // The collected segments are freed even when there is no core and nothing was written.
        const dxf_tech_data_t &d = cnc->dxf_tech_data;
        makePassK180(&k180Segments, scale, false, d.knife_feed, d.knife_height, lift,
                     iround(d.knife_feed_z));
    }
    knifepasses::freeSegments(k180Segments);
}

// Cuts the contour beside its line, shifted to the left of the walking direction. At a sharp
// corner the blade slides in along its own slant from entryOffset at the lift height to cutOffset
// at the cutting depth, and leaves by the same slope.
void HPGLPensWidget::makePassK45(QVector<KImport2D *> *segments, double scale, bool secondPass)
{
    ZelCNC *cnc = zelCore();
    if (!segments || segments->isEmpty() || !cnc)
        return;
    const dxf_tech_data_t &d = cnc->dxf_tech_data;
    const double offsetX = cnc->hpgl_offset_x;
    const double offsetY = cnc->hpgl_offset_y;
    const double liftAngle = cnc->knife_min_angle;
    const double liftZ = cnc->getFVariable(8653);
    // The height is measured from the lift down to the underside. Thickness 5 and lift 10 give t =
    // 15 and cutZ = -5; at 45 degrees bladeOffset is 15, and a width of 2 adds 1, so the entry
    // lies 16 beside the contour.
    const double t = d.knife45_thickness + liftZ;
    const double bladeOffset = std::tan(d.knife45_angle * M_PI / 180.0) * t;
    const double cutOffset = d.knife45_width / 2;
    const double entryOffset = bladeOffset + cutOffset;
    const double cutZ = liftZ - t;
    const double feed = d.knife45_feed;
    // Without k45Reverse the first pass runs forward and the second backward; with it the two are
    // exchanged.
    const bool forward = k45Reverse == secondPass;

    const QVector<knifepasses::PassElement> elements = knifepasses::walk(*segments, forward);
    const QVector<double> corners = knifepasses::cornersBefore(elements);
    auto mapX = [&](double x) { return (x - originX) * scale + offsetX; };
    auto mapY = [&](double y) { return (y - originY) * scale + offsetY; };
    for (int i = 0; i < elements.size(); ++i) {
        const knifepasses::PassElement &el = elements.at(i);
        qDebug() << "H0  H1=" << bladeOffset << cutOffset;
        // A segment's own tangent angle holds for its stored direction, so a backward walk takes
        // the angle from the turned element instead.
        const double a0 = knifepasses::unwrapAgainst(
            forward ? segments->at(i)->getTangentAngle() : el.directionAt(el.s), passAngle);
        const bool enter = corners.at(i) > liftAngle;
        const double sx = mapX(el.s.x), sy = mapY(el.s.y);
        if (enter)
            programLines << QString::asprintf(
                "G0 X%f Y%f Z%f C%f\r\n", sx + std::cos(a0 + M_PI / 2) * entryOffset,
                sy + std::sin(a0 + M_PI / 2) * entryOffset, liftZ, knifepasses::degrees(a0));
        double a1 = el.type == KImport2D::Line ? a0 : el.directionAt(el.e);
        const double nx = std::cos(a1 + M_PI / 2);
        const double ny = std::sin(a1 + M_PI / 2);
        if (enter)
            programLines << QString::asprintf("G1 X%f Y%f Z%f\r\n", sx + nx * cutOffset,
                                              sy + ny * cutOffset, cutZ);
        const double ex = mapX(el.e.x), ey = mapY(el.e.y);
        if (el.type == KImport2D::Line) {
            programLines << (feed == 0
                                 ? QString::asprintf("G1 X%f Y%f Z%f \r\n", ex + nx * cutOffset,
                                                     ey + ny * cutOffset, cutZ)
                                 : QString::asprintf("G1 X%f Y%f Z%f F%6.1f\r\n",
                                                     ex + nx * cutOffset, ey + ny * cutOffset, cutZ,
                                                     feed));
        } else {
            // Unwrapped only for the C word; whole turns make no difference to the sine and cosine
            // already taken from a1.
            a1 = knifepasses::unwrapAgainst(a1, passAngle);
            QString line =
                QString::asprintf("G%d X%f Y%f Z%f I%f J%f C%f", el.type, ex + nx * cutOffset,
                                  ey + ny * cutOffset, cutZ, (el.centre.x - el.s.x) * scale,
                                  (el.centre.y - el.s.y) * scale, knifepasses::degrees(a1));
            // A feed of 0 leaves F out, and the control goes on with the feed last programmed.
            if (feed != 0)
                line += QString::asprintf(" F%6.1f", feed);
            programLines << line + QStringLiteral("\r\n");
        }
        // The next element tests this same corner value for its entry, so an exit inside the
        // contour is always followed by a new entry.
        if (corners.at(i + 1) > liftAngle)
            programLines << QString::asprintf("G1 X%f Y%f Z%f\r\n", ex + nx * entryOffset,
                                              ey + ny * entryOffset, liftZ);
    }
}

// Follows the contour itself, without a sideways offset. `depth` is written as Z unchanged, so it
// must already carry its sign. The walking direction depends on k45Reverse here as well.
void HPGLPensWidget::makePassK180(QVector<KImport2D *> *segments, double scale, bool secondPass,
                                  double feed, double depth, double liftZ, int plungeFeed)
{
    ZelCNC *cnc = zelCore();
    if (!segments || segments->isEmpty() || !cnc)
        return;
    const double offsetX = cnc->hpgl_offset_x;
    const double offsetY = cnc->hpgl_offset_y;
    const double liftAngle = cnc->knife_min_angle;
    const bool forward = k45Reverse == secondPass;
    const QVector<knifepasses::PassElement> elements = knifepasses::walk(*segments, forward);
    const QVector<double> corners = knifepasses::cornersBefore(elements);
    for (int i = 0; i < elements.size(); ++i) {
        const knifepasses::PassElement &el = elements.at(i);
        const double a0 = knifepasses::unwrapAgainst(el.directionAt(el.s), passAngle);
        if (corners.at(i) > liftAngle) {
            // This travel has no Z word: the blade must already be up. Within the contour the lift
            // at the end of the element before sees to that, and the blade turns to its new C in
            // the air.
            programLines << QString::asprintf(
                "G0 X%6.3f Y%6.3f C%6.3f\r\n", (el.s.x - originX) * scale + offsetX,
                (el.s.y - originY) * scale + offsetY, knifepasses::degrees(a0));
            programLines << (plungeFeed > 0
                                 ? QString::asprintf("G1 Z%6.3f F%d\r\n", depth, plungeFeed)
                                 : QString::asprintf("G1 Z%6.3f\r\n", depth));
        }
        const double ex = (el.e.x - originX) * scale + offsetX;
        const double ey = (el.e.y - originY) * scale + offsetY;
        if (el.type == KImport2D::Line) {
            programLines << (feed == 0
                                 ? QString::asprintf("G1 X%8.3f Y%8.3f Z%8.3f \r\n", ex, ey, depth)
                                 : QString::asprintf("G1 X%8.3f Y%8.3f Z%8.3f F%5.1f\r\n", ex, ey,
                                                     depth, feed));
        } else {
            const double a1 = knifepasses::unwrapAgainst(el.directionAt(el.e), passAngle);
            QString line =
                QString::asprintf("G%d X%f Y%f Z%f I%f J%f C%f", el.type, ex, ey, depth,
                                  (el.centre.x - el.s.x) * scale, (el.centre.y - el.s.y) * scale,
                                  knifepasses::degrees(a1));
            if (!(feed < 1e-6))
                line += QString::asprintf(" F%5.1f", feed);
            programLines << line + QStringLiteral("\r\n");
        }
        // A plain vertical lift, written before the next entry travels and turns.
        if (corners.at(i + 1) > liftAngle)
            programLines << QString::asprintf("G0 Z%6.3f\r\n", liftZ);
    }
}
