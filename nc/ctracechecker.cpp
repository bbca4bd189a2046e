/*
 * Turns a chain of points into lines and arcs. SimplifyLineArc() first lets CheckLine2() thin out
 * straight runs, then CheckArcLines() moves a three-point window along the rest and checkWindow()
 * decides whether it still fits one arc. The front of points is used up as pieces go to result, so
 * the indexes restart from 0 after each piece. The centres and their sums belong to the arc being
 * built and are cleared when it ends.
 */
#include <core/planegeometry.h>
#include <nc/ctracechecker.h>

#include <QDebug>
#include <QtNumeric>
#include <algorithm>
#include <cmath>

namespace
{

constexpr double Tiny = 1e-9;
constexpr double Pi = 3.14159265358979323846;
constexpr double MaxArcStep = 0.39269908169872414; // pi / 8
constexpr double MaxRadius = 1000.0;

double planeDistance2(const ZelXNPoint &p, const ZelXNPoint &q)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    return dx * dx + dy * dy;
}

// The direction of p seen from (cx, cy) in [0, 2 pi).
double angleFrom(double cx, double cy, const ZelXNPoint &p)
{
    double a = CalcAngle(p.x - cx, p.y - cy);
    if (a < 0.0)
        a += 2.0 * Pi;
    return a;
}

} // namespace

// Straightening is ten times stricter than arc fitting: a tolerance of 0.1 gives a minStep of
// 0.01. The length limit is squared to match planeDistance2().
CTraceChecker::CTraceChecker(float tolerance, float maxLength)
    : delta(tolerance), minStep(tolerance / 10.0f), maxLength2(maxLength * maxLength)
{
    centrePoint.clear();
    centrePoint.lineIndex = -1;
}

QVector<KImport2D> CTraceChecker::SimplifyLineArc()
{
    result.clear();
    arcCount = 0;
    if (!points.isEmpty()) {
        CheckLine2();
        CheckArcLines();
    }
    // What the arc search left over becomes lines, so at most one point remains in the end.
    while (points.size() >= 2) {
        addLine(0, 1);
        points.removeFirst();
    }
    return result;
}

double CTraceChecker::Distance(const ZelXNPoint *p1, const ZelXNPoint *p2)
{
    if (!p1 || !p2)
        return 0.0;
    return std::sqrt((p2->x - p1->x) * (p2->x - p1->x) + (p2->y - p1->y) * (p2->y - p1->y) +
                     (p2->z - p1->z) * (p2->z - p1->z));
}

// Drops points that are closer than minStep to the anchor i, then looks for the next corner j and
// removes the points between them.
void CTraceChecker::CheckLine2()
{
    const double e = minStep;
    int i = 0;
    int j = 1;
    while (points.size() >= 2 && j < points.size()) {
        if (Distance(&points[i], &points[j]) < e) {
            points.remove(j);
            if (j >= points.size())
                break;
            continue;
        }
        bool corner = j == points.size() - 1;
        if (!corner) {
            const double a = Distance(&points[i], &points[j]);
            const double b = Distance(&points[j], &points[j + 1]);
            const double c = Distance(&points[i], &points[j + 1]);
            const double s = (a + b + c) / 2.0;
            // Heron's formula: the root of product is the triangle's area, and h is the height of
            // point j over the chord. Sides 5 and 5 with chord 8 give 144, area 12 and height 3.
            // For points in a line rounding can make product negative, hence the test before the
            // root.
            const double product = s * (s - a) * (s - b) * (s - c);
            const double h = product > 0.0 && c > 0.0 ? 2.0 * std::sqrt(product) / c : 0.0;
            if (h > e)
                corner = true;
            else
                ++j;
        }
        if (!corner)
            continue;
        // Every point between the anchor and the corner lay within e of its chord.
        const int count = j - i - 1;
        if (i < 0 || i + 1 + count > points.size()) {
            qDebug() << "ERROR in CHECKLINE2" << i << points.size();
        } else if (count > 0) {
            points.remove(i + 1, count);
        }
        i += 2;
        j = i + 1;
    }
}

// Compares Z of the three window points ending at k; indexes too low for a window count as flat.
bool CTraceChecker::isPlane2(int k) const
{
    if (k <= 1)
        return true;
    if (k >= points.size())
        return false;
    const double z0 = points[k - 2].z, z1 = points[k - 1].z, z2 = points[k].z;
    return std::max({z0, z1, z2}) - std::min({z0, z1, z2}) < double(delta);
}

// Checks the points from the first up to n, cut to the list's end. planeAxis changes only when the
// answer is true.
bool CTraceChecker::isPlane(int n)
{
    if (n < 0) {
        planeAxis = 0;
        return true;
    }
    if (points.isEmpty())
        return false;
    const int last = std::min(n, int(points.size()) - 1);
    double lo = points[0].z, hi = points[0].z;
    for (int i = 1; i <= last; ++i) {
        lo = std::min(lo, points[i].z);
        hi = std::max(hi, points[i].z);
    }
    if (hi - lo < double(delta)) {
        planeAxis = 0;
        return true;
    }
    return false;
}

// Keeps a centre only if it lies within three tolerances of the mean so far on both axes; the
// first one is accepted unconditionally. A rejected centre sets status to 0 and leaves the mean
// alone.
void CTraceChecker::appendCenter(X3Point centre, int &status)
{
    if (!centres.isEmpty()) {
        const double limit = 3.0f * delta;
        const double meanX = sumX / centres.size();
        const double meanY = sumY / centres.size();
        if (std::fabs(centre.x - meanX) > limit || std::fabs(centre.y - meanY) > limit) {
            status = 0;
            return;
        }
    }
    centres.append(X3Point(centre.x, centre.y, 0.0));
    sumX += centre.x;
    sumY += centre.y;
    status = 1;
}

void CTraceChecker::clearCenters()
{
    centres.clear();
    sumX = 0.0;
    sumY = 0.0;
}

X3Point CTraceChecker::getCenter() const
{
    if (centres.isEmpty())
        return X3Point();
    return X3Point(sumX / centres.size(), sumY / centres.size(), 0.0);
}

void CTraceChecker::addLine(int from, int to)
{
    result.append(KImport2D(KImport2D::Line, &points[from], &points[to], nullptr));
}

// Uses the mean centre at the height of the first point. The arc's last point stays in the list as
// the start of the next piece: last = 4 removes four points, and the fifth becomes points[0].
void CTraceChecker::closeArc(int last)
{
    const X3Point c = getCenter();
    centrePoint.clear();
    centrePoint.x = c.x;
    centrePoint.y = c.y;
    centrePoint.z = points[0].z;
    const int type = direction == 1 ? KImport2D::ArcCounterClockwise : KImport2D::ArcClockwise;
    result.append(KImport2D(type, &points[0], &points[last], &centrePoint));
    ++arcCount;
    points.remove(0, last);
    clearCenters();
}

// True if the points k - 2 to k continue the arc. The centre is compared with those of earlier
// windows, so k must grow by one from 2 without gaps.
bool CTraceChecker::checkWindow(int k, double &startAngle)
{
    if (!isPlane2(k))
        return false;
    const ZelXNPoint &a0 = points[k - 2];
    const ZelXNPoint &b0 = points[k - 1];
    const ZelXNPoint &c0 = points[k];
    // Later windows need no test of their first chord: it was the second chord of the window
    // before.
    if (k == 2 && planeDistance2(a0, b0) > double(maxLength2))
        return false;
    if (planeDistance2(b0, c0) > double(maxLength2))
        return false;

    // The slopes below need two chords that are not vertical and a second one that is not
    // horizontal: take the first rotation of the window that gives them.
    const ZelXNPoint *orders[3][3] = {{&a0, &b0, &c0}, {&b0, &c0, &a0}, {&c0, &a0, &b0}};
    const ZelXNPoint *A = nullptr, *B = nullptr, *C = nullptr;
    for (auto &o : orders) {
        if (std::fabs(o[1]->x - o[0]->x) >= Tiny && std::fabs(o[2]->x - o[1]->x) >= Tiny &&
            std::fabs(o[2]->y - o[1]->y) >= Tiny) {
            A = o[0];
            B = o[1];
            C = o[2];
            break;
        }
    }
    if (!A)
        return false;
    // The centre is where the perpendicular bisectors of the two chords meet. (5, 0), (4, 3) and
    // (3, 4) give slopes -3 and -1 and the centre (0, 0).
    const double m1 = (B->y - A->y) / (B->x - A->x);
    const double m2 = (C->y - B->y) / (C->x - B->x);
    // Equal slopes mean three points in a line, which have no circle, and m2 is a divisor below.
    if (std::fabs(m2 - m1) < Tiny || std::fabs(m2) < Tiny)
        return false;
    const double cx =
        (m1 * m2 * (A->y - C->y) + m2 * (A->x + B->x) - m1 * (B->x + C->x)) / (2.0 * (m2 - m1));
    const double cy = (B->y + C->y) / 2.0 - (cx - (B->x + C->x) / 2.0) / m2;
    if (qIsNaN(cx)) {
        qDebug() << "NAN:::APPEND-CENTER::" << cx << cy;
        return false;
    }
    int status = 0;
    appendCenter(X3Point(cx, cy, 0.0), status);
    if (!status)
        return false;

    // From here on the points are measured against the mean centre, the one closeArc() will write.
    const X3Point c = getCenter();
    const double aA = angleFrom(c.x, c.y, a0);
    const double aB = angleFrom(c.x, c.y, b0);
    const double aC = angleFrom(c.x, c.y, c0);
    int turn = 0;
    // Angles must run strictly one way. They lie in [0, 2 pi), so a window across the zero
    // direction, such as 6.1, 6.2, 0.1, fits neither case and ends the arc.
    if (aA < aB && aB < aC)
        turn = 1;
    else if (aA > aB && aB > aC)
        turn = -1;
    else
        return false;
    const double r = std::hypot(b0.x - c.x, b0.y - c.y);
    if (r > MaxRadius)
        return false;
    const double rA = std::hypot(a0.x - c.x, a0.y - c.y);
    const double rC = std::hypot(c0.x - c.x, c0.y - c.y);
    if (std::max({std::fabs(rA - rC), std::fabs(r - rC), std::fabs(r - rA)}) > double(delta))
        return false;
    // Corners of a square lie on one circle too, but 90 degrees apart; steps above 22.5 degrees
    // are left as lines.
    if (std::fabs(aB - aA) > MaxArcStep)
        return false;
    // The chord's middle is where it strays furthest from the arc. At radius 10 a step of 0.2
    // radians strays by about 0.05.
    const double mid = std::hypot((a0.x + b0.x) / 2.0 - c.x, (a0.y + b0.y) / 2.0 - c.y);
    if (std::fabs(mid - r) > double(delta))
        return false;
    // Limits an arc to half a turn, measured from its first point.
    if (k > 2 && std::fabs(aC - startAngle) > Pi)
        return false;

    // Written only after all tests passed, so that closeArc() still sees the direction of the last
    // window that fitted.
    direction = turn;
    if (k == 2)
        startAngle = aA;
    return true;
}

// Each failed window takes at least one point off the front, which is what ends the loop.
void CTraceChecker::CheckArcLines()
{
    clearCenters();
    double startAngle = 0.0;
    int k = 2;
    while (k < points.size()) {
        if (checkWindow(k, startAngle)) {
            ++k;
            continue;
        }
        if (k == 2 || centres.isEmpty()) {
            addLine(0, 1);
            points.removeFirst();
            // A first window can fail after its centre was accepted; left in, that centre would
            // distort the next arc's mean.
            clearCenters();
        } else {
            // Point k did not fit, so the arc ends at the point before it.
            closeArc(k - 1);
        }
        k = 2;
    }
    // The points ran out while the window still fitted, so all that remain form the last arc.
    if (!centres.isEmpty() && points.size() >= 2)
        closeArc(points.size() - 1);
}
