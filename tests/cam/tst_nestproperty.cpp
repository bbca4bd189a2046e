// The no-fit polygons against our own overlap check on random pairs: B with its first point on
// a no-fit polygon touches A, pushed a little into the forbidden side overlaps it, pulled a
// little out does not; B at any vertex of an inner fit polygon lies in the sheet and touches
// its edge.
#include "nestshapes.h"
#include "overlapcheck.h"

#include <cam/nest/nestnfp.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <random>

using namespace nestshapes;

namespace
{

overlapcheck::Shape shapeOf(const NPart &part)
{
    overlapcheck::Shape shape{loopInMm(part.points), {}};
    for (const NPart &hole : part.children)
        shape.holes.append(loopInMm(hole.points));
    return shape;
}

// B (no holes) with its first point at p, in mm.
overlapcheck::Shape placed(const NPart &b, const QPointF &p)
{
    const double dx = p.x() - double(b.points.front().X) / Mm;
    const double dy = p.y() - double(b.points.front().Y) / Mm;
    return {loopInMm(b.points, dx, dy), {}};
}

double signedArea(const overlapcheck::Loop &loop)
{
    double area = 0;
    for (int i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        area += loop[j].x() * loop[i].y() - loop[i].x() * loop[j].y();
    return area / 2;
}

// The unit vector at vertex i into the side of the loop that lies left of travel: the sum of
// the left normals of the edges before and after it. False for a vertex where the loop nearly
// turns back or an edge shorter than `shortest`.
bool leftBisector(const overlapcheck::Loop &loop, int i, double shortest, QPointF *direction)
{
    const int n = loop.size();
    const QPointF &p = loop[(i + n - 1) % n];
    const QPointF &v = loop[i];
    const QPointF &q = loop[(i + 1) % n];
    const QPointF e1 = v - p;
    const QPointF e2 = q - v;
    const double l1 = std::hypot(e1.x(), e1.y());
    const double l2 = std::hypot(e2.x(), e2.y());
    if (l1 < shortest || l2 < shortest)
        return false;
    const QPointF sum(-e1.y() / l1 - e2.y() / l2, e1.x() / l1 + e2.x() / l2);
    const double length = std::hypot(sum.x(), sum.y());
    if (length < 0.5)
        return false;
    *direction = sum / length;
    return true;
}

struct Pair
{
    NPart a;
    NPart b;
};

// Pair `seed`: A convex or star-shaped of 4 to 30 vertices about the origin, every other one
// with a star-shaped hole; B of 4 to 30 vertices somewhere else.
Pair randomPair(int seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> count(4, 30);
    std::uniform_real_distribution<double> place(-80.0, 80.0);
    const bool convexA = seed % 4 < 2;
    const bool holed = seed % 2 == 1;
    Pair pair;
    const int na = count(random);
    pair.a.points = convexA ? starPolygon(random, na, 0, 0, 40, 40)
                            : starPolygon(random, na, 0, 0, holed ? 32 : 15, 50);
    if (holed) {
        // The hole stays within 0.8 of the nearest edge's distance from the centre, so it lies
        // inside A whatever A's vertices came out as.
        double nearest = 1e300;
        const overlapcheck::Loop outline = loopInMm(pair.a.points);
        for (int i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            nearest = std::min(nearest, overlapcheck::pointSegmentDistance(QPointF(0, 0),
                                                                           outline[j], outline[i]));
        }
        const double rMax = std::min(25.0, 0.8 * nearest);
        Path64 hole = starPolygon(random, count(random), 0, 0, 0.5 * rMax, rMax);
        std::reverse(hole.begin(), hole.end());
        pair.a.children.append(partOf(hole));
    }
    const bool convexB = seed % 3 == 0;
    const double r = std::uniform_real_distribution<double>(3.0, 9.0)(random);
    pair.b.points = starPolygon(random, count(random), place(random), place(random),
                                convexB ? r : r / 3, r);
    return pair;
}

} // namespace

class TstNestProperty : public QObject
{
    Q_OBJECT

private slots:
    void outerNfpSeparatesOverlap();
    void innerNfpKeepsPartInSheet();
};

void TstNestProperty::outerNfpSeparatesOverlap()
{
    const double step = 0.01;   // mm
    const double touch = 2e-5;  // mm: the rescale's rounding of holed parts
    int checked = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        const Pair pair = randomPair(seed);
        const QByteArray where = "seed " + QByteArray::number(seed);
        QVector<place_result_t> records;
        const QVector<NPart> nfp = getOuterNfp(pair.a, pair.b, false, records);
        QVERIFY2(!nfp.isEmpty(), where.constData());
        const overlapcheck::Shape a = shapeOf(pair.a);
        for (const NPart &polygon : nfp) {
            // The forbidden side: inside the outline, outside its holes; found from the loop's
            // own orientation.
            QVector<QPair<overlapcheck::Loop, bool>> loops;
            const overlapcheck::Loop outer = loopInMm(polygon.points);
            loops.append({outer, signedArea(outer) > 0});
            for (const NPart &hole : polygon.children) {
                const overlapcheck::Loop loop = loopInMm(hole.points);
                loops.append({loop, signedArea(loop) < 0});
            }
            for (const auto &entry : loops) {
                const overlapcheck::Loop &loop = entry.first;
                const int n = loop.size();
                QVERIFY2(n >= 3, where.constData());
                // Up to eight vertices spread over the loop.
                const int stride = std::max(1, n / 8);
                for (int i = 0; i < n; i += stride) {
                    QPointF in;
                    if (!leftBisector(loop, i, 5 * step, &in))
                        continue;
                    if (!entry.second)
                        in = -in;
                    const QPointF v = loop[i];
                    const QByteArray at = where + " vertex (" + QByteArray::number(v.x()) + ", "
                        + QByteArray::number(v.y()) + ")";
                    const double d = overlapcheck::distance(a, placed(pair.b, v));
                    QVERIFY2(d <= touch, (at + " apart " + QByteArray::number(d)).constData());
                    QVERIFY2(overlapcheck::overlap(a, placed(pair.b, v + step * in), 1e-9),
                             (at + " pushed in").constData());
                    const overlapcheck::Shape out = placed(pair.b, v - step * in);
                    QVERIFY2(!overlapcheck::overlap(a, out, 1e-9), (at + " pulled out").constData());
                    QVERIFY2(overlapcheck::distance(a, out) > 0, (at + " pulled out").constData());
                    ++checked;
                }
            }
        }
    }
    // Most vertices of such polygons qualify: far more than one a pair were checked.
    QVERIFY2(checked > 1000, qPrintable(QString::number(checked)));
}

void TstNestProperty::innerNfpKeepsPartInSheet()
{
    const double touch = 2e-5; // mm
    for (int seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed + 1000);
        const double w = std::uniform_real_distribution<double>(40.0, 300.0)(random);
        const double h = std::uniform_real_distribution<double>(30.0, 150.0)(random);
        const NPart sheet = partOf({{0, 0}, {0, std::llround(h * Mm)},
                                    {std::llround(w * Mm), std::llround(h * Mm)},
                                    {std::llround(w * Mm), 0}});
        const int n = std::uniform_int_distribution<int>(4, 30)(random);
        const double r = std::uniform_real_distribution<double>(3.0, 14.0)(random);
        const NPart b = partOf(starPolygon(random, n, std::uniform_real_distribution<double>(-50, 50)(random),
                                           std::uniform_real_distribution<double>(-50, 50)(random),
                                           seed % 2 ? r : r / 3, r));
        const QByteArray where = "seed " + QByteArray::number(seed + 1000);
        QVector<place_result_t> records;
        const QVector<NPart> inner = getInnerNfp(sheet, b, records);
        QVERIFY2(!inner.isEmpty(), where.constData());
        for (const NPart &polygon : inner) {
            QVERIFY2(polygon.children.isEmpty(), where.constData());
            for (const QPointF &v : loopInMm(polygon.points)) {
                const overlapcheck::Shape at = placed(b, v);
                double nearest = 1e300;
                for (const QPointF &p : at.outer) {
                    QVERIFY2(p.x() >= -touch && p.x() <= w + touch && p.y() >= -touch
                                 && p.y() <= h + touch,
                             (where + " outside at (" + QByteArray::number(v.x()) + ", "
                              + QByteArray::number(v.y()) + ")")
                                 .constData());
                    nearest = std::min({nearest, p.x(), w - p.x(), p.y(), h - p.y()});
                }
                // A vertex of the inner fit polygon is where B meets the sheet's edge.
                QVERIFY2(std::fabs(nearest) <= touch,
                         (where + " apart " + QByteArray::number(nearest)).constData());
            }
        }
    }
}

ZEL_TEST(TstNestProperty)
#include "tst_nestproperty.moc"
