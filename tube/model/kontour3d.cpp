/*
 * Holds a contour in space as an ordered list of segments and joins, reverses, measures and
 * compares such lists; free functions bring angles into a wanted range. The bounds and the
 * centroid are stored values that append, prepend and reverse don't refresh, so updateCentroid has
 * to run after the segments change and before they are used. A cutout configuration is kept as a
 * copy, and the bevel is derived from it when it is set.
 */
#include <tube/model/kontour3d.h>

#include <cam/kcontour.h>
#include <core/planegeometry.h>
#include <tube/model/tubelogging.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Start and end exchange all nine members; the centre, type and corner flag stay.
void swapEnds(KSegment3d &segment)
{
    std::swap(segment.start, segment.end);
}

// A segment taken over backwards by append and prepend: its arc turns the other way too.
KSegment3d reversedSegment(KSegment3d segment)
{
    swapEnds(segment);
    if (segment.type == 2)
        segment.type = 3;
    else if (segment.type == 3)
        segment.type = 2;
    return segment;
}

void widen(const ZelXPoint &p, Kontour3d &k)
{
    k.minX = std::min(k.minX, p.x);
    k.maxX = std::max(k.maxX, p.x);
    k.minY = std::min(k.minY, p.y);
    k.maxY = std::max(k.maxY, p.y);
    k.minZ = std::min(k.minZ, p.z);
    k.maxZ = std::max(k.maxZ, p.z);
}

} // namespace

bool tubeSamePoint(const ZelXPoint &a, const ZelXPoint &b)
{
    // The tolerance applies to each axis, not to the distance. Sameness doesn't carry over: a may
    // match b and b match c while a and c differ.
    const double tolerance = 1e-4;
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

Kontour3d::Kontour3d(int surface) : surface(surface) {}

// A narrower copy than the copy constructor: printData, mitterList, cutSegments and lead are not
// taken over. A null source gives a contour of surface 0 with nothing copied.
Kontour3d::Kontour3d(Kontour3d *source, bool withFlat) : Kontour3d(0)
{
    if (!source)
        return;
    surface = source->surface;
    reverseCount = source->reverseCount;
    label = source->label;
    config = source->config;
    centroid = source->centroid;
    endShift = source->endShift;
    edgeProbed = source->edgeProbed;
    tubeWidth = source->tubeWidth;
    tubeHeight = source->tubeHeight;
    cutHeight = source->cutHeight;
    cornerRadius = source->cornerRadius;
    minX = source->minX;
    maxX = source->maxX;
    minY = source->minY;
    maxY = source->maxY;
    minZ = source->minZ;
    maxZ = source->maxZ;
    unrollRadius = source->unrollRadius;
    segments = source->segments;
    outline = source->outline;
    closed = source->closed;
    bevel = source->bevel;
    bevelAngle = source->bevelAngle;
    tubeShape = source->tubeShape;
    // The new contour gets a flat contour even if the source has none, in which case it is made
    // from a null pointer. The copy constructor leaves it null instead.
    if (withFlat)
        flatContour = std::make_unique<KContour>(source->flatContour.get());
}

// Written out because the owned flat contour needs a deep copy. A new member has to be added to
// this list by hand, or copies will silently miss it.
Kontour3d::Kontour3d(const Kontour3d &other)
    : printData(other.printData), mitterList(other.mitterList), label(other.label),
      config(other.config), centroid(other.centroid), endShift(other.endShift),
      edgeProbed(other.edgeProbed), tubeWidth(other.tubeWidth), tubeHeight(other.tubeHeight),
      cutHeight(other.cutHeight), cornerRadius(other.cornerRadius), minX(other.minX),
      maxX(other.maxX), minY(other.minY), maxY(other.maxY), minZ(other.minZ), maxZ(other.maxZ),
      unrollRadius(other.unrollRadius), surface(other.surface), reverseCount(other.reverseCount),
      segments(other.segments), cutSegments(other.cutSegments), outline(other.outline),
      flatContour(other.flatContour ? std::make_unique<KContour>(other.flatContour.get())
                                    : nullptr),
      lead(other.lead), closed(other.closed), bevel(other.bevel), bevelAngle(other.bevelAngle),
      tubeShape(other.tubeShape)
{
}

Kontour3d &Kontour3d::operator=(const Kontour3d &other)
{
    // The right side is a temporary, so this calls the move assignment and not itself. If making
    // the copy throws, this contour is unchanged.
    if (this != &other)
        *this = Kontour3d(other);
    return *this;
}

Kontour3d::Kontour3d(Kontour3d &&other) = default;
Kontour3d &Kontour3d::operator=(Kontour3d &&other) = default;
// Defaulted here, where KContour is a complete type, as the unique_ptr needs that to delete it.
Kontour3d::~Kontour3d() = default;

// False means either a null configuration, which changes nothing, or one that gives no bevel.
bool Kontour3d::setConfig(cutout_configuration_t *cfg)
{
    if (!cfg)
        return false;
    config = *cfg;
    // Only a single cutout through the top wall is bevelled. With weld preparation on and 37.5
    // degrees, depth 0 sets the bevel, while depth 1 or an array clears it.
    if (cfg->array == 0 && cfg->depth == 0 && cfg->weldPreparation != 0 && cfg->bevelAngle > 0.01) {
        bevel = true;
        bevelAngle = cfg->bevelAngle;
    } else {
        bevel = false;
        bevelAngle = 0.0;
    }
    return bevel;
}

bool Kontour3d::setBevel(double angle)
{
    // Negative angles and NaN fail the comparison and switch the bevel off. The stored
    // configuration isn't touched, and a later setConfig with a record overrides what is set here.
    bevel = angle > 0.01;
    bevelAngle = bevel ? angle : 0.0;
    return bevel;
}

void Kontour3d::initTube(double width, double height, double cutHeight, double cornerRadius)
{
    tubeWidth = width;
    tubeHeight = height;
    this->cutHeight = cutHeight;
    this->cornerRadius = cornerRadius;
    tubeShape = 1;
}

// Reversed, the segments A-B, B-C are added as C-B, B-A. Whether the ends meet isn't checked, so
// the caller has to pick the direction that joins.
void Kontour3d::append(const Kontour3d &other, bool reversed)
{
    // A copy of the list first: the other contour may be this one.
    const QVector<KSegment3d> added = other.segments;
    segments.reserve(segments.size() + added.size());
    if (reversed) {
        for (int i = added.size() - 1; i >= 0; --i)
            segments.append(reversedSegment(added.at(i)));
    } else {
        segments.append(added);
    }
}

void Kontour3d::prepend(const Kontour3d &other, bool reversed)
{
    // The joined list is built apart and assigned last, so `other` may be this contour too.
    // Prepending 3, 4 to 1, 2 gives 3, 4, 1, 2.
    QVector<KSegment3d> joined;
    joined.reserve(segments.size() + other.segments.size());
    if (reversed) {
        for (int i = other.segments.size() - 1; i >= 0; --i)
            joined.append(reversedSegment(other.segments.at(i)));
    } else {
        joined.append(other.segments);
    }
    joined.append(segments);
    segments = joined;
}

void Kontour3d::reverse()
{
    // Unlike append and prepend, this leaves the segment type alone, which suits straight
    // segments; types above 1 are logged. cutSegments keeps its direction.
    segments = reversedList(segments, true);
    ++reverseCount;
}

QVector<KSegment3d> Kontour3d::reversedList(const QVector<KSegment3d> &list, bool logArcs)
{
    QVector<KSegment3d> reversed;
    reversed.reserve(list.size());
    for (int i = list.size() - 1; i >= 0; --i) {
        KSegment3d segment = list.at(i);
        swapEnds(segment);
        if (logArcs && segment.type > 1)
            qCDebug(lcTube).noquote()
                << "ERROR::NON-LINE-SEGMENT" << segment.start.out(3) << segment.end.out(3);
        reversed.append(segment);
    }
    return reversed;
}

void Kontour3d::updateXtrema()
{
    // An empty contour keeps these values, so its minimum lies above its maximum.
    minX = minY = minZ = 1e20;
    maxX = maxY = maxZ = -1e20;
    for (const KSegment3d &segment : qAsConst(segments)) {
        widen(segment.start, *this);
        // In a closed contour each end is the start of the next segment, so the starts suffice.
        // Only end points are measured, not the bulge of an arc between them.
        if (!closed)
            widen(segment.end, *this);
    }
}

void Kontour3d::updateCentroid()
{
    updateXtrema();
    centroid = meanOfStarts(segments);
}

// Each vertex of a closed contour counts once: starts (0,0), (2,0), (2,2), (0,2) give (1,1).
// Closely spaced vertices pull the mean towards them, and the last end of an open contour isn't
// counted.
ZelXPoint Kontour3d::meanOfStarts(const QVector<KSegment3d> &list)
{
    ZelXPoint sum;
    for (const KSegment3d &segment : list) {
        for (int i = 0; i < NUM_AXES_XPOINT; ++i)
            sum.set(i, sum.get(i) + segment.start.get(i));
    }
    // An empty list has no mean: it stays at zero rather than 0 / 0.
    if (!list.isEmpty()) {
        for (int i = 0; i < NUM_AXES_XPOINT; ++i)
            sum.set(i, sum.get(i) / list.size());
    }
    return sum;
}

// Segments are compared by position, so the same closed contour begun at another vertex doesn't
// match. Types and arc centres aren't compared, and two empty contours of one surface are equal.
bool Kontour3d::compareContours(const Kontour3d &other, bool reversed) const
{
    const int n = segments.size();
    if (n != other.segments.size() || surface != other.surface)
        return false;
    for (int i = 0; i < n; ++i) {
        const KSegment3d &mine = segments.at(i);
        if (reversed) {
            // Runs the other list from its end: with four segments, 0 is compared with 3, start
            // against end.
            const KSegment3d &theirs = other.segments.at(n - 1 - i);
            if (!tubeSamePoint(mine.start, theirs.end) || !tubeSamePoint(mine.end, theirs.start))
                return false;
        } else {
            const KSegment3d &theirs = other.segments.at(i);
            if (!tubeSamePoint(mine.start, theirs.start) || !tubeSamePoint(mine.end, theirs.end))
                return false;
        }
    }
    return true;
}

double CalcAnglePlus(double dx, double dy)
{
    // Moves the negative half up by a turn, so -pi/2 becomes 3*pi/2.
    const double angle = CalcAngle(dx, dy);
    return angle < 0.0 ? angle + 2.0 * M_PI : angle;
}

// Corrects by one turn at most, so the input must lie within three half turns of 0, as a
// difference of two angles from 0 to 2*pi does. Exactly pi and -pi stay.
double tubeHalfTurn(double angle)
{
    if (angle > M_PI)
        return angle - 2.0 * M_PI;
    if (angle < -M_PI)
        return angle + 2.0 * M_PI;
    return angle;
}

double tubeFullTurn(double angle)
{
    // fmod rather than a loop of whole turns: the same value for any finite angle, and an
    // infinite one gives NaN instead of never ending.
    double a = std::fmod(angle, 2.0 * M_PI);
    if (a < 0.0)
        a += 2.0 * M_PI;
    // A tiny negative remainder plus a full turn can round to exactly 2*pi; returning 0 keeps the
    // result below a full turn.
    return a >= 2.0 * M_PI ? 0.0 : a;
}

// Moves `angle` by whole turns to within half a turn of `reference` and returns the remaining
// difference, which keeps a run of angles continuous across the seam. With angle 0.1 and reference
// 6.2 the difference is -6.1, one turn is added, and angle becomes 6.383 with 0.183 returned.
double attachAngle(double &angle, double reference)
{
    const double turn = 2.0 * M_PI;
    double d = angle - reference;
    // An infinite or NaN difference can't be brought into range by turns, so `angle` is left as it
    // is.
    if (!std::isfinite(d))
        return d;
    // Whole turns counted at once, so that a far angle costs no long loop; one turn more or
    // less where the count's rounding falls short.
    if (d > M_PI) {
        const double turns = std::ceil((d - M_PI) / turn);
        angle -= turns * turn;
        d -= turns * turn;
        while (d > M_PI) {
            angle -= turn;
            d -= turn;
        }
    } else if (d < -M_PI) {
        const double turns = std::ceil((-M_PI - d) / turn);
        angle += turns * turn;
        d += turns * turn;
        while (d < -M_PI) {
            angle += turn;
            d += turn;
        }
    }
    return d;
}

// Wraps a flat point onto a tube: the arc length at radius r gives the angle, and R is the radius
// it is placed on. With arc pi, r 2 and R 3 the angle is -pi/2, so the point is y 0, z -3: growing
// arcs run from +Y towards -Z.
ZelXPoint rollXYR(double x, double arc, double r, double R)
{
    // A contour that was never unrolled has radius 0; its arc has no angle to give.
    const double phi = std::fabs(r) > 1e-9 ? -arc / r : 0.0;
    return ZelXPoint(x, R * std::cos(phi), R * std::sin(phi));
}
