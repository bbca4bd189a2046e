#include "cavcrandom.h"

#include <cavc/closestpoint.h>
#include <cavc/intersects.h>
#include <cavc/plinesegment.h>
#include <cavc/polylinegeometry.h>
#include <cavc/polylineintersects.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

using cavc::PlineIntersect;
using cavc::PlineVertex;
using cavc::Polyline;
using cavc::SegPairIntrType;
using cavc::Vector2;
using cavctest::cavcPolyline;

namespace
{

std::vector<PlineIntersect> selfIntersectsOf(const Polyline &pline)
{
    std::vector<PlineIntersect> found;
    if (pline.size() < 2)
        return found;
    cavc::allSelfIntersects(pline, found, cavc::createApproxSpatialIndex(pline));
    return found;
}

cavc::PlineIntersectsResult crossingsOf(const Polyline &a, const Polyline &b)
{
    cavc::PlineIntersectsResult result;
    cavc::findIntersects(a, b, cavc::createApproxSpatialIndex(a), result);
    return result;
}

bool recordNear(const PlineIntersect &r, std::size_t seg1, std::size_t seg2, Vector2 p)
{
    return r.segIndex1 == seg1 && r.segIndex2 == seg2 && std::fabs(r.point.x - p.x) < 1e-12 &&
           std::fabs(r.point.y - p.y) < 1e-12;
}

QString recordsText(const std::vector<PlineIntersect> &records)
{
    QString text;
    for (const PlineIntersect &r : records)
        text += QStringLiteral("{%1, %2, (%3, %4)} ")
                    .arg(r.segIndex1)
                    .arg(r.segIndex2)
                    .arg(r.point.x, 0, 'g', 17)
                    .arg(r.point.y, 0, 'g', 17);
    return text;
}

bool samePointCoincide(Vector2 a, Vector2 b, double eps)
{
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps;
}

// Adds the points intrPlineSegs finds between segment i of a and segment h of b, less those
// within 1e-8 of either segment's start: the search rules, pair by pair, without the index.
void bruteForcePair(const Polyline &a, std::size_t i, const Polyline &b, std::size_t h,
                    std::vector<PlineIntersect> &out, bool overlapEndsAsPoints, int &overlaps)
{
    const PlineVertex &v1 = a[i];
    const PlineVertex &v2 = a[a.nextWrappingIndex(i)];
    const PlineVertex &u1 = b[h];
    const PlineVertex &u2 = b[b.nextWrappingIndex(h)];
    const cavc::SegPairIntrResult r = cavc::intrPlineSegs(v1, v2, u1, u2);
    const auto keep = [&](Vector2 p) {
        if (!samePointCoincide(p, v1.pos(), 1e-8) && !samePointCoincide(p, u1.pos(), 1e-8))
            out.emplace_back(i, h, p);
    };
    switch (r.intrType) {
    case SegPairIntrType::OnePoint:
        keep(r.point1);
        break;
    case SegPairIntrType::TwoPoints:
        keep(r.point1);
        keep(r.point2);
        break;
    case SegPairIntrType::LinesOverlap:
    case SegPairIntrType::ArcsOverlap:
        ++overlaps;
        if (overlapEndsAsPoints) {
            keep(r.point1);
            keep(r.point2);
        }
        break;
    default:
        break;
    }
}

// Whether two lists hold the same records up to the order of the two segments in a record
// and of the records, points within tolerance.
QString compareRecords(std::vector<PlineIntersect> found, std::vector<PlineIntersect> expected,
                       double tolerance)
{
    if (found.size() != expected.size())
        return QStringLiteral("%1 records, expected %2: %3 / %4")
            .arg(found.size())
            .arg(expected.size())
            .arg(recordsText(found), recordsText(expected));
    std::vector<bool> used(expected.size(), false);
    for (const PlineIntersect &f : found) {
        bool matched = false;
        for (std::size_t e = 0; e < expected.size() && !matched; ++e) {
            const PlineIntersect &x = expected[e];
            const bool samePair = (f.segIndex1 == x.segIndex1 && f.segIndex2 == x.segIndex2) ||
                                  (f.segIndex1 == x.segIndex2 && f.segIndex2 == x.segIndex1);
            if (!used[e] && samePair && std::fabs(f.point.x - x.point.x) <= tolerance &&
                std::fabs(f.point.y - x.point.y) <= tolerance) {
                used[e] = true;
                matched = true;
            }
        }
        if (!matched)
            return QStringLiteral("unexpected ") + recordsText({f});
    }
    return QString();
}

} // namespace

class TestCavcPolylineIntersects : public QObject
{
    Q_OBJECT

private slots:
    void selfIntersections();
    void twoVertexLoops_data();
    void twoVertexLoops();
    void crossingsBetweenPolylines();
    void sharedStretch();
    void randomSelfIntersectionsMatchBruteForce();
    void randomCrossingsMatchBruteForce();
    void closestPoint();
    void randomClosestPoint();
};

void TestCavcPolylineIntersects::selfIntersections()
{
    // The corners of a square are where its segments meet, not crossings.
    const Polyline square = cavcPolyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    QVERIFY2(selfIntersectsOf(square).empty(), qPrintable(recordsText(selfIntersectsOf(square))));
    // An arc square: each side bulging out.
    const Polyline round =
        cavcPolyline({{0, 0, -0.3}, {4, 0, -0.3}, {4, 4, -0.3}, {0, 4, -0.3}}, true);
    QVERIFY(selfIntersectsOf(round).empty());

    // A figure eight: segments 0 and 2 cross once, found once.
    const Polyline eight = cavcPolyline({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, true);
    std::vector<PlineIntersect> global;
    cavc::globalSelfIntersects(eight, global, cavc::createApproxSpatialIndex(eight));
    QCOMPARE(global.size(), std::size_t(1));
    QVERIFY(global[0].segIndex1 + global[0].segIndex2 == 2);
    QCOMPARE(global[0].point, Vector2(1, 1));
    std::vector<PlineIntersect> local;
    cavc::localSelfIntersects(eight, local);
    QVERIFY(local.empty());

    // Folding back: the overlap's first point, the fold vertex.
    const Polyline fold = cavcPolyline({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}, false);
    const std::vector<PlineIntersect> folded = selfIntersectsOf(fold);
    QCOMPARE(folded.size(), std::size_t(1));
    QVERIFY(recordNear(folded[0], 0, 1, Vector2(2, 0)));

    // A doubled vertex is recorded where it stands; closed, the triples wrap around.
    const Polyline doubled =
        cavcPolyline({{0, 0, 0}, {4, 0, 0}, {4, 0 + 1e-6, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    const std::vector<PlineIntersect> twice = selfIntersectsOf(doubled);
    QCOMPARE(twice.size(), std::size_t(1));
    QVERIFY(recordNear(twice[0], 1, 2, Vector2(4, 0)));

    // A spike back along the closing segment: (0,4) → (0,0) → (0,2) overlaps from vertex 0.
    const Polyline spike =
        cavcPolyline({{0, 0, 0}, {0, 2, 0}, {-3, 2, 0}, {-3, 4, 0}, {0, 4, 0}}, true);
    const std::vector<PlineIntersect> spiked = selfIntersectsOf(spike);
    QCOMPARE(spiked.size(), std::size_t(1));
    QVERIFY2(recordNear(spiked[0], 4, 0, Vector2(0, 0)), qPrintable(recordsText(spiked)));

    // An arc crossing a line of the same polyline twice: a lens cut by a chord.
    const Polyline cut =
        cavcPolyline({{0, 0, 1}, {2, 0, 0}, {2, -2, 0}, {1, -2, 0}, {1, 1, 0}}, false);
    std::vector<PlineIntersect> cutRecords = selfIntersectsOf(cut);
    QCOMPARE(cutRecords.size(), std::size_t(1));
    QVERIFY2(recordNear(cutRecords[0], 0, 3, Vector2(1, -1)) ||
                 recordNear(cutRecords[0], 3, 0, Vector2(1, -1)),
             qPrintable(recordsText(cutRecords)));
}

void TestCavcPolylineIntersects::twoVertexLoops_data()
{
    QTest::addColumn<double>("bulge0");
    QTest::addColumn<double>("bulge1");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("records");
    QTest::newRow("arc there and back") << 0.5 << -0.5 << true << 2;
    QTest::newRow("line there and back") << 0.0 << 0.0 << true << 2;
    QTest::newRow("lens") << 0.5 << 0.5 << true << 0;
    QTest::newRow("circle") << 1.0 << 1.0 << true << 0;
    QTest::newRow("open") << 0.5 << -0.5 << false << 0;
}

void TestCavcPolylineIntersects::twoVertexLoops()
{
    QFETCH(double, bulge0);
    QFETCH(double, bulge1);
    QFETCH(bool, closed);
    QFETCH(int, records);
    const Polyline pline = cavcPolyline({{1, 1, bulge0}, {3, 2, bulge1}}, closed);
    const std::vector<PlineIntersect> found = selfIntersectsOf(pline);
    QCOMPARE(int(found.size()), records);
    if (records == 2) {
        QVERIFY(recordNear(found[0], 0, 1, Vector2(3, 2)));
        QVERIFY(recordNear(found[1], 1, 0, Vector2(1, 1)));
    }
}

void TestCavcPolylineIntersects::crossingsBetweenPolylines()
{
    const Polyline a = cavcPolyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    // Overlapping squares: A's right side crosses B's bottom, A's top B's left (its closing
    // segment).
    const Polyline b = cavcPolyline({{2, 2, 0}, {6, 2, 0}, {6, 6, 0}, {2, 6, 0}}, true);
    const cavc::PlineIntersectsResult ab = crossingsOf(a, b);
    QVERIFY(ab.coincidentIntersects.empty());
    QCOMPARE(ab.intersects.size(), std::size_t(2));
    // B's closing segment is visited first.
    QVERIFY2(recordNear(ab.intersects[0], 2, 3, Vector2(2, 4)),
             qPrintable(recordsText(ab.intersects)));
    QVERIFY2(recordNear(ab.intersects[1], 1, 0, Vector2(4, 2)),
             qPrintable(recordsText(ab.intersects)));

    // Through a vertex of the second polyline: (4,2) is the end of one segment and the start
    // of the next; recorded once, from the one that ends there.
    const Polyline c = cavcPolyline({{3, 1, 0}, {4, 2, 0}, {5, 3, 0}, {5, 1, 0}}, true);
    const cavc::PlineIntersectsResult ac = crossingsOf(a, c);
    QCOMPARE(ac.intersects.size(), std::size_t(2));
    QVERIFY2(recordNear(ac.intersects[0], 1, 3, Vector2(4, 1)),
             qPrintable(recordsText(ac.intersects)));
    QVERIFY2(recordNear(ac.intersects[1], 1, 0, Vector2(4, 2)),
             qPrintable(recordsText(ac.intersects)));

    // Through a corner of the first.
    const Polyline d = cavcPolyline({{3, -1, 0}, {5, 1, 0}, {5, -1, 0}}, true);
    const cavc::PlineIntersectsResult ad = crossingsOf(a, d);
    QCOMPARE(ad.intersects.size(), std::size_t(1));
    QVERIFY2(recordNear(ad.intersects[0], 0, 0, Vector2(4, 0)),
             qPrintable(recordsText(ad.intersects)));

    // An arc through both: the circle of radius 2 about (4,4) cuts the square's right side at
    // (4,2) and its top at (2,4).
    const Polyline arc = cavcPolyline({{4, 2, std::tan(cavc::utils::pi / 8)},
                                       {6, 4, 0},
                                       {4, 6, 0},
                                       {2, 4, std::tan(cavc::utils::pi / 8)}},
                                      false);
    const cavc::PlineIntersectsResult aArc = crossingsOf(a, arc);
    QCOMPARE(aArc.intersects.size(), std::size_t(1));
    QVERIFY2(recordNear(aArc.intersects[0], 2, 2, Vector2(2, 4)),
             qPrintable(recordsText(aArc.intersects)));

    // Apart, and a second polyline of one vertex.
    QVERIFY(!crossingsOf(a, cavcPolyline({{10, 10, 0}, {12, 10, 0}, {12, 12, 0}}, true))
                 .hasIntersects());
    QVERIFY(!crossingsOf(a, cavcPolyline({{4, 2, 0}}, false)).hasIntersects());
}

void TestCavcPolylineIntersects::sharedStretch()
{
    const Polyline a = cavcPolyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    // A square to the right whose closing side runs down A's right side from (4,3) to (4,1).
    const Polyline b = cavcPolyline({{4, 1, 0}, {6, 1, 0}, {6, 3, 0}, {4, 3, 0}}, true);
    const cavc::PlineIntersectsResult ab = crossingsOf(a, b);
    QVERIFY2(ab.intersects.empty(), qPrintable(recordsText(ab.intersects)));
    QCOMPARE(ab.coincidentIntersects.size(), std::size_t(1));
    const cavc::PlineCoincidentIntersect &shared = ab.coincidentIntersects[0];
    QCOMPARE(shared.segIndex1, std::size_t(1));
    QCOMPARE(shared.segIndex2, std::size_t(3));
    QCOMPARE(shared.point1, Vector2(4, 3));
    QCOMPARE(shared.point2, Vector2(4, 1));

    // The other way round: the crossing at (4,1) of A's right side, where B's segment ends, goes.
    const cavc::PlineIntersectsResult ba = crossingsOf(b, a);
    QVERIFY2(ba.intersects.empty(), qPrintable(recordsText(ba.intersects)));
    QCOMPARE(ba.coincidentIntersects.size(), std::size_t(1));

    // Arcs on one circle: the half disc above (−1,0)–(1,0) and the quarter disc in its left
    // half share the quarter arc and the radius along the diameter; the crossing where the
    // quarter's closing radius meets the arc at (0,1) is the arc stretch's end and goes.
    const Polyline halfDisc = cavcPolyline({{1, 0, 1}, {-1, 0, 0}}, true);
    const Polyline quarter =
        cavcPolyline({{0, 1, std::tan(cavc::utils::pi / 8)}, {-1, 0, 0}, {0, 0, 0}}, true);
    const cavc::PlineIntersectsResult arcs = crossingsOf(halfDisc, quarter);
    QVERIFY2(arcs.intersects.empty(), qPrintable(recordsText(arcs.intersects)));
    QCOMPARE(arcs.coincidentIntersects.size(), std::size_t(2));
    QCOMPARE(arcs.coincidentIntersects[0].segIndex1, std::size_t(0));
    QCOMPARE(arcs.coincidentIntersects[0].segIndex2, std::size_t(0));
    QCOMPARE(arcs.coincidentIntersects[0].point1, Vector2(0, 1));
    QCOMPARE(arcs.coincidentIntersects[0].point2, Vector2(-1, 0));
    QCOMPARE(arcs.coincidentIntersects[1].segIndex1, std::size_t(1));
    QCOMPARE(arcs.coincidentIntersects[1].segIndex2, std::size_t(1));
    QCOMPARE(arcs.coincidentIntersects[1].point1, Vector2(-1, 0));
    QCOMPARE(arcs.coincidentIntersects[1].point2, Vector2(0, 0));
}

// Seeded random polylines of lines and arcs: the index-driven search finds what a walk over all
// pairs finds with the same rules.
void TestCavcPolylineIntersects::randomSelfIntersectionsMatchBruteForce()
{
    int total = 0;
    for (const quint32 seed : cavctest::cavcSeeds()) {
        QRandomGenerator random(seed);
        for (int trial = 0; trial < 60; ++trial) {
            const bool cam = trial % 2 == 1;
            const double size = cam ? 1e5 : 1.0;
            Polyline pline = cavctest::cavcRandomClosed(random, 3 + random.bounded(40), size);
            if (cam)
                cavc::translatePolyline(pline, Vector2(3e7, 3e7));
            pline.closed = trial % 3 == 0 ? 0 : 1;
            const QString where = QStringLiteral("seed %1 trial %2").arg(seed).arg(trial);

            std::vector<PlineIntersect> expected;
            // Consecutive pairs by the local rules, through a throwaway of the same polyline's
            // triples.
            cavc::localSelfIntersects(pline, expected);
            const std::size_t n = pline.size();
            const std::size_t segments = pline.isPolylineClosed() ? n : n - 1;
            int overlaps = 0;
            for (std::size_t i = 0; i < segments; ++i) {
                for (std::size_t h = i + 1; h < segments; ++h) {
                    const std::size_t j = pline.nextWrappingIndex(i);
                    const std::size_t k = pline.nextWrappingIndex(h);
                    if (h == j || k == i)
                        continue;
                    bruteForcePair(pline, i, pline, h, expected, true, overlaps);
                }
            }
            const std::vector<PlineIntersect> found = selfIntersectsOf(pline);
            total += int(found.size());
            const QString mismatch = compareRecords(found, expected, 1e-9 * (cam ? 3e7 : 1.0));
            QVERIFY2(mismatch.isEmpty(), qPrintable(where + QStringLiteral(": ") + mismatch));
        }
    }
    QVERIFY(total > 100);
}

void TestCavcPolylineIntersects::randomCrossingsMatchBruteForce()
{
    int total = 0;
    for (const quint32 seed : cavctest::cavcSeeds()) {
        QRandomGenerator random(seed);
        for (int trial = 0; trial < 60; ++trial) {
            const bool cam = trial % 2 == 1;
            const double size = cam ? 1e5 : 1.0;
            Polyline a = cavctest::cavcRandomClosed(random, 3 + random.bounded(40), size);
            Polyline b = cavctest::cavcRandomClosed(random, 2 + random.bounded(40), size);
            if (cam) {
                cavc::translatePolyline(a, Vector2(3e7, 3e7));
                cavc::translatePolyline(b, Vector2(3e7, 3e7));
            }
            a.closed = trial % 3 == 0 ? 0 : 1;
            b.closed = trial % 4 == 0 ? 0 : 1;
            const QString where = QStringLiteral("seed %1 trial %2").arg(seed).arg(trial);

            std::vector<PlineIntersect> expected;
            int overlaps = 0;
            const std::size_t segmentsA = a.isPolylineClosed() ? a.size() : a.size() - 1;
            const std::size_t segmentsB = b.isPolylineClosed() ? b.size() : b.size() - 1;
            for (std::size_t i = 0; i < segmentsA; ++i)
                for (std::size_t h = 0; h < segmentsB; ++h)
                    bruteForcePair(a, i, b, h, expected, false, overlaps);
            const cavc::PlineIntersectsResult found = crossingsOf(a, b);
            total += int(found.intersects.size());
            QCOMPARE(int(found.coincidentIntersects.size()), overlaps);
            const QString mismatch =
                compareRecords(found.intersects, expected, 1e-9 * (cam ? 3e7 : 1.0));
            QVERIFY2(mismatch.isEmpty(), qPrintable(where + QStringLiteral(": ") + mismatch));
        }
    }
    QVERIFY(total > 100);
}

void TestCavcPolylineIntersects::closestPoint()
{
    const Polyline square = cavcPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    cavc::ClosestPoint closest;
    // Nearest the corner (1,0): the segment that starts there.
    closest.compute(square, Vector2(1.5, -0.5));
    QCOMPARE(closest.index, std::size_t(1));
    QCOMPARE(closest.point, Vector2(1, 0));
    ZEL_COMPARE_NEAR(closest.distance, std::sqrt(0.5));
    // Nearest vertex 0: the closing segment ends there, segment 0 starts there.
    closest.compute(square, Vector2(-1, -1));
    QCOMPARE(closest.index, std::size_t(0));
    QCOMPARE(closest.point, Vector2(0, 0));
    // Nearest the last vertex of the closed square: the closing segment.
    closest.compute(square, Vector2(-1, 2));
    QCOMPARE(closest.index, std::size_t(3));
    // Inside, nearest the top side.
    closest.compute(square, Vector2(0.4, 0.9));
    QCOMPARE(closest.index, std::size_t(2));
    ZEL_COMPARE_NEAR(closest.point.x, 0.4);
    ZEL_COMPARE_NEAR(closest.point.y, 1);
    ZEL_COMPARE_NEAR(closest.distance, 0.1);

    // Open: the last vertex has no segment of its own.
    Polyline open = square;
    open.closed = 0;
    closest.compute(open, Vector2(-1, 2));
    QCOMPARE(closest.index, std::size_t(2));
    QCOMPARE(closest.point, Vector2(0, 1));
    ZEL_COMPARE_NEAR(closest.distance, std::sqrt(2.0));

    const Polyline single = cavcPolyline({{3, 4, 0.5}}, true);
    closest.compute(single, Vector2(0, 0));
    QCOMPARE(closest.index, std::size_t(0));
    QCOMPARE(closest.point, Vector2(3, 4));
    QCOMPARE(closest.distance, 5.0);

    // On an arc: the unit circle through (1,0) and (−1,0), from outside at (0,3).
    const Polyline circle = cavcPolyline({{1, 0, 1}, {-1, 0, 1}}, true);
    closest.compute(circle, Vector2(0, 3));
    QCOMPARE(closest.index, std::size_t(0));
    ZEL_COMPARE_NEAR(closest.point.x, 0);
    ZEL_COMPARE_NEAR(closest.point.y, 1);
    ZEL_COMPARE_NEAR(closest.distance, 2);
}

// Seeded polylines: the distance is the least over all segments and no sample of the polyline
// lies nearer.
void TestCavcPolylineIntersects::randomClosestPoint()
{
    for (const quint32 seed : cavctest::cavcSeeds()) {
        QRandomGenerator random(seed);
        for (int trial = 0; trial < 40; ++trial) {
            Polyline pline = cavctest::cavcRandomClosed(random, 2 + random.bounded(15), 10.0);
            pline.closed = trial % 2;
            const std::vector<Vector2> samples = cavctest::cavcPolygonise(pline, 200);
            for (int probe = 0; probe < 20; ++probe) {
                const Vector2 q(cavctest::cavcUniform(random, -3, 13),
                                cavctest::cavcUniform(random, -3, 13));
                cavc::ClosestPoint closest;
                closest.compute(pline, q);
                const std::size_t segments =
                    pline.isPolylineClosed() ? pline.size() : pline.size() - 1;
                double least = 1e300;
                for (std::size_t i = 0; i < segments; ++i) {
                    const Vector2 p =
                        cavc::closestPointOnSeg(pline[i], pline[pline.nextWrappingIndex(i)], q);
                    least = std::min(least, std::sqrt(cavc::distSquared(p, q)));
                }
                const QString where =
                    QStringLiteral("seed %1 trial %2 probe %3").arg(seed).arg(trial).arg(probe);
                QVERIFY2(closest.distance == least, qPrintable(where));
                QVERIFY2(closest.index < segments, qPrintable(where));
                ZEL_COMPARE_NEAR(std::sqrt(cavc::distSquared(closest.point, q)), closest.distance);
                for (const Vector2 &s : samples)
                    QVERIFY2(closest.distance <= std::sqrt(cavc::distSquared(s, q)) + 1e-12,
                             qPrintable(where));
            }
        }
    }
}

ZEL_TEST(TestCavcPolylineIntersects)
#include "tst_cavcpolylineintersects.moc"
