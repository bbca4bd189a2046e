// The spline of the CAM segments, K3Spline: its sample counts against the segment length
// setting, the Bezier, B-spline and rational forms, the degenerate splines a drawing may hold,
// and running it backwards.
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QPointF>
#include <QtTest>
#include <cmath>

namespace
{

// Compares each axis on its own, not the distance. A NaN coordinate fails at every tolerance, and
// tolerance 0 asks for equal values.
bool nearPoint(const cavc_point &a, const cavc_point &b, double tolerance = 1e-9)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Exact comparison without a tolerance; the sizes are compared first so that b is not indexed past
// its end.
bool samePoints(const QVector<cavc_point> &a, const QVector<cavc_point> &b)
{
    if (a.size() != b.size())
        return false;
    for (int k = 0; k < a.size(); ++k) {
        if (a[k].x != b[k].x || a[k].y != b[k].y)
            return false;
    }
    return true;
}

QString text(const cavc_point &p)
{
    // 17 significant digits tell any two different doubles apart, so a failure message shows even
    // a deviation in the last bit.
    return QString("(%1, %2)").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17);
}

// Four control points 10 apart along X: the Bezier is the straight line x = 30 s.
K3Spline straightBezier()
{
    K3Spline s;
    s.initBezier3({0, 0}, {10, 0}, {20, 0}, {30, 0});
    return s;
}

// A clamped cubic over `points` with knots 0, 0, 0, 0, the inner ones, 1, 1, 1, 1.
K3Spline clampedCubic(const QVector<cavc_point> &points, const QVector<double> &inner)
{
    // A cubic needs four more knots than control points. Eight come from the two clamped ends, so
    // inner must hold points.size() - 4 rising values between 0 and 1: none for four points, one
    // for five.
    K3Spline s;
    s.degree = 3;
    s.control_list = points;
    s.ncontrol = points.size();
    s.knots = {0, 0, 0, 0};
    s.knots += inner;
    s.knots += {1, 1, 1, 1};
    s.nknots = s.knots.size();
    s.knotmax = 1;
    s.nb = s.degree + s.ncontrol;
    return s;
}

bool logged(const char *part)
{
    // Searches all collected lines, not just the latest. A test therefore creates its
    // DebugCollector before the call whose message it expects.
    return DebugCollector::lines().join('\n').contains(QLatin1String(part));
}

} // namespace

// Tests that depend on a definite sample count set camSplineSegmentLength on a FakeCoreBase. The
// others run without a core, where the segment length is so small that the cap passed by the
// caller decides the count. Line lists hold plain pointers, which each test deletes itself.
class TstK3Spline : public QObject
{
    Q_OBJECT

private slots:
    void bezierSampleCount_data();
    void bezierSampleCount();
    void tooFewControlPoints();
    void twoControlPointsAsOneLine();
    void listOfBezierLines();
    void swapFlagReverses();
    void unitWeightsFollowTheBezier();
    void rationalQuarterCircle();
    void mismatchedWeightsCountAsNone();
    void unclampedKnotsStayOnTheCurve();
    void degenerateSplinesGiveTheControlPolygon_data();
    void degenerateSplinesGiveTheControlPolygon();
    void basisValues_data();
    void basisValues();
    void curveEnd();
    void swapRunsTheCurveBackwards();
    void fillBounds();
};

void TstK3Spline::bezierSampleCount_data()
{
    QTest::addColumn<double>("segment");
    QTest::addColumn<int>("pieces");
    // L = 30: N = min(64, max(1, int(30 / segment + 1))).
    QTest::newRow("0.01") << 0.01 << 64;
    QTest::newRow("1e-9") << 1e-9 << 64;
    // The division by zero gives infinity, and the cap must still turn that into 64 pieces; with
    // 1e-9 the quotient 3e10 is likewise beyond the range of int.
    QTest::newRow("0") << 0.0 << 64;
    QTest::newRow("10") << 10.0 << 4;
    // 30 / 7 + 1 = 5.28 is cut to 5, so the points lie 6 apart: 0, 6, 12, 18, 24, 30.
    QTest::newRow("7") << 7.0 << 5;
    QTest::newRow("1000") << 1000.0 << 1;
    // 30 / -1 + 1 = -29, which the lower limit raises to one piece.
    QTest::newRow("negative") << -1.0 << 1;
}

void TstK3Spline::bezierSampleCount()
{
    QFETCH(double, segment);
    QFETCH(int, pieces);
    FakeCoreBase core;
    core.camSplineSegmentLength = segment;
    // Declared after core and so destroyed before it, which keeps the registered pointer valid for
    // as long as it is in use.
    ScopedCoreObject scope(&core);
    const QVector<cavc_point> points = straightBezier().contourPoints(64);
    // Both ends of the curve are included, hence one point more than pieces.
    QCOMPARE(points.size(), pieces + 1);
    for (int j = 0; j <= pieces; ++j)
        QVERIFY2(nearPoint(points[j], {30.0 * j / pieces, 0}), qPrintable(text(points[j])));
}

void TstK3Spline::tooFewControlPoints()
{
    K3Spline one;
    one.degree = 3;
    one.control_list = {{1, 2}};
    one.nb = 4;
    DebugCollector log;
    QVERIFY(one.contourPoints(64).isEmpty());
    QVector<KImport2D *> list;
    one.splineToList(&list, 32);
    QVERIFY(list.isEmpty());
    // Counted before fillBounds runs: one message from contourPoints and one from splineToList.
    QCOMPARE(log.lines().count(QStringLiteral("SPLINE-ERROR:Not enough Control points: 1")), 2);
    // Starting at (5, 5) makes a change visible, since taking in the point (1, 2) would pull min
    // down to it.
    QPointF min(5, 5), max(5, 5);
    one.fillBounds(&min, &max);
    QCOMPARE(min, QPointF(5, 5));
    QCOMPARE(max, QPointF(5, 5));
}

void TstK3Spline::twoControlPointsAsOneLine()
{
    // No knots are set: with two control points the list gets the straight line between them
    // whatever the degree.
    K3Spline two;
    two.degree = 3;
    two.control_list = {{1, 2}, {7, 10}};
    QVector<KImport2D *> list;
    two.splineToList(&list, 32);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0]->action, 1);
    QCOMPARE(list[0]->start.x, 1.0);
    QCOMPARE(list[0]->end.y, 10.0);
    two.swap_flag = 1;
    two.splineToList(&list, 32);
    // splineToList appends, so the line of the first call stays at index 0 and the reversed one
    // follows at index 1.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[1]->start.x, 7.0);
    QCOMPARE(list[1]->end.x, 1.0);
    qDeleteAll(list);
}

void TstK3Spline::listOfBezierLines()
{
    // N = min(32 * 3, int(30 / 10 + 1)) = 4 lines of 7.5.
    FakeCoreBase core;
    core.camSplineSegmentLength = 10;
    ScopedCoreObject scope(&core);
    K3Spline s = straightBezier();
    // An entry already in the list must survive at index 0, which is why the checks below start at
    // 1.
    QVector<KImport2D *> list{new KImport2D(KImport2D::Rapid)};
    s.splineToList(&list, 32);
    QCOMPARE(list.size(), 5);
    for (int k = 1; k < 5; ++k) {
        QCOMPARE(list[k]->action, 1);
        QVERIFY(std::fabs(list[k]->start.x - 7.5 * (k - 1)) < 1e-9);
        QVERIFY(std::fabs(list[k]->end.x - 7.5 * k) < 1e-9);
    }
    // With the default length: min(96, 3001).
    core.camSplineSegmentLength = 0.01;
    qDeleteAll(list);
    // qDeleteAll frees the objects but leaves their pointers in the list. Without the clear, the
    // new lines would follow dangling pointers and the last qDeleteAll would free those a second
    // time.
    list.clear();
    s.splineToList(&list, 32);
    QCOMPARE(list.size(), 96);
    qDeleteAll(list);
}

void TstK3Spline::swapFlagReverses()
{
    K3Spline s;
    s.initBezier3({0, 0}, {0, 10}, {10, 10}, {10, 0});
    const QVector<cavc_point> forward = s.contourPoints(64);
    // The flag turns round the output only, unlike swap(), which turns the data of the spline
    // itself.
    s.swap_flag = 1;
    const QVector<cavc_point> backward = s.contourPoints(64);
    QCOMPARE(backward.size(), forward.size());
    // The control polygon is 30 long, so the cap of 64 pieces applies and gives 65 points.
    QCOMPARE(forward.size(), 65);
    for (int k = 0; k < forward.size(); ++k)
        QVERIFY(nearPoint(backward[k], forward[forward.size() - 1 - k], 0));
}

void TstK3Spline::unitWeightsFollowTheBezier()
{
    const QVector<cavc_point> points = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    K3Spline bezier;
    bezier.initBezier3({0, 0}, {0, 10}, {10, 10}, {10, 0});
    K3Spline rational = clampedCubic(points, {});
    // With equal weights the weighted sum is divided by a sum of basis values that is 1, so the
    // rational form must give the plain curve.
    rational.weights = {1, 1, 1, 1};
    QVERIFY(nearPoint(rational.evaluateNURBS(0), {0, 0}, 0));
    // The curve's middle: (P0 + 3 P1 + 3 P2 + P3) / 8 = (5, 7.5).
    QVERIFY(nearPoint(rational.evaluateNURBS(0.5), {5, 7.5}));
    const QVector<cavc_point> a = bezier.contourPoints(64);
    const QVector<cavc_point> b = rational.contourPoints(64);
    QCOMPARE(b.size(), a.size());
    for (int k = 0; k < a.size(); ++k)
        QVERIFY2(nearPoint(a[k], b[k]), qPrintable(text(a[k]) + text(b[k])));
    // The same without weights, through the B-spline of the knots.
    K3Spline plain = clampedCubic(points, {});
    // The ends are left out here; curveEnd covers them.
    for (int k = 1; k < 64; ++k) {
        const double s = k / 64.0;
        QVERIFY(nearPoint(plain.evaluateNURBS(s), rational.evaluateNURBS(s)));
    }
}

void TstK3Spline::rationalQuarterCircle()
{
    // The quarter of the unit circle as a rational quadratic: weights 1, sqrt(1/2), 1.
    K3Spline s;
    // Degree 2 with three control points takes six knots. The middle weight bends the curve onto
    // the circle: at s = 0.5 the weighted sum (0.6036, 0.6036) over the weight sum 0.8536 gives
    // 0.7071 on each axis, while without weights it would be (0.75, 0.75), outside the circle.
    s.degree = 2;
    s.control_list = {{1, 0}, {1, 1}, {0, 1}};
    s.weights = {1, std::sqrt(0.5), 1};
    s.knots = {0, 0, 0, 1, 1, 1};
    s.knotmax = 1;
    s.nb = 5;
    FakeCoreBase core;
    // A power of two makes 2 / 0.125 exactly 16, so rounding cannot change the count.
    core.camSplineSegmentLength = 0.125;
    ScopedCoreObject scope(&core);
    // L = 2: N = min(64 * 1, max(1, int(2 / 0.125 + 1))) = 17.
    const QVector<cavc_point> points = s.contourPoints(64);
    QCOMPARE(points.size(), 18);
    for (const cavc_point &p : points)
        QVERIFY2(std::fabs(std::hypot(p.x, p.y) - 1) < 1e-12, qPrintable(text(p)));
    DebugCollector log;
    QVector<KImport2D *> list;
    s.splineToList(&list, 32); // min(32 * 2, 17)
    QCOMPARE(list.size(), 17);
    QVERIFY(logged("WEIGHT==VERSION"));
    for (const KImport2D *line : list)
        QVERIFY(std::fabs(std::hypot(line->end.x, line->end.y) - 1) < 1e-12);
    qDeleteAll(list);
}

void TstK3Spline::mismatchedWeightsCountAsNone()
{
    const QVector<cavc_point> points = {{0, 0}, {10, 20}, {20, -20}, {30, 20}, {40, 0}};
    // Five control points and one inner knot give the nine knots a cubic needs, so the weights are
    // the only thing wrong in the copy below.
    K3Spline plain = clampedCubic(points, {0.5});
    K3Spline shortWeights = plain;
    shortWeights.weights = {1, 5, 1}; // a SPLINE with fewer weights than control points
    DebugCollector log;
    const QVector<cavc_point> a = plain.contourPoints(64);
    // Checked before the second spline is sampled, so that the message found afterwards can only
    // come from the short weights.
    QVERIFY(!logged("weights"));
    const QVector<cavc_point> b = shortWeights.contourPoints(64);
    QVERIFY(logged("weights do not match"));
    QCOMPARE(b.size(), a.size());
    for (int k = 0; k < a.size(); ++k)
        QVERIFY(nearPoint(a[k], b[k], 0));
    QVERIFY(nearPoint(shortWeights.evaluateNURBS(0.3), plain.evaluateNURBS(0.3), 0));
}

void TstK3Spline::unclampedKnotsStayOnTheCurve()
{
    // A uniform cubic over 0 .. 8 for five control points: the curve runs over [k(3), k(5)] =
    // [3, 5]. It starts at (P0 + 4 P1 + P2) / 6 and ends at (P2 + 4 P3 + P4) / 6.
    K3Spline s;
    // Outside [3, 5] fewer than four basis functions are at work and their sum falls below 1. At u
    // = 1, for instance, only P0 counts, with 1/6, which would put the point at (1.67, 1.67).
    s.degree = 3;
    s.control_list = {{10, 10}, {20, 20}, {30, 10}, {40, 20}, {50, 10}};
    s.knots = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    s.knotmax = 8;
    s.nb = 8;
    QVERIFY2(nearPoint(s.evaluateNURBS(0), {20, 100.0 / 6}), qPrintable(text(s.evaluateNURBS(0))));
    QVERIFY(nearPoint(s.evaluateNURBS(1), {40, 100.0 / 6}));
    // Half-way, at u = 4, a knot: (P1 + 4 P2 + P3) / 6.
    QVERIFY(nearPoint(s.evaluateNURBS(0.5), {30, 80.0 / 6}));
    // Every sample inside the control points' box: none falls towards the origin.
    for (const cavc_point &p : s.contourPoints(64))
        QVERIFY2(p.x >= 10 - 1e-9 && p.x <= 50 + 1e-9 && p.y >= 10 - 1e-9 && p.y <= 20 + 1e-9,
                 qPrintable(text(p)));
    QVector<KImport2D *> list;
    s.splineToList(&list, 32);
    QVERIFY(list.size() > 1);
    for (int k = 1; k < list.size(); ++k)
        QVERIFY(list[k]->start.x >= 10 - 1e-9 && list[k]->start.y >= 10 - 1e-9);
    qDeleteAll(list);
}

void TstK3Spline::degenerateSplinesGiveTheControlPolygon_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<QVector<double>>("knots");
    QTest::addColumn<QVector<double>>("weights");
    // Five knots are the right number for four control points of degree 0, so here the degree
    // alone is the reason.
    QTest::newRow("degree 0") << 0 << QVector<double>{0, 1, 2, 3, 4} << QVector<double>{};
    QTest::newRow("degree -2") << -2 << QVector<double>{0, 1, 2, 3, 4} << QVector<double>{};
    // Four control points of degree 2 need 4 + 2 + 1 = 7 knots; this row has five.
    QTest::newRow("knots too few") << 2 << QVector<double>{0, 0, 0, 1, 1} << QVector<double>{};
    QTest::newRow("no knots") << 2 << QVector<double>{} << QVector<double>{};
    // Eight knots are enough, so it is the step from 1 down to 0.5 that counts.
    QTest::newRow("knots falling") << 2 << QVector<double>{0, 0, 0, 1, 0.5, 1, 1, 1}
                                   << QVector<double>{};
    // The count of seven is right, but the curve would run from knot 2 to knot 4, both 1, an
    // interval of width 0.
    QTest::newRow("no parameter range") << 2 << QVector<double>{1, 1, 1, 1, 1, 1, 1}
                                        << QVector<double>{};
    // Comparisons with NaN are false, so a check that only looks for a knot smaller than the one
    // before would let this row through.
    QTest::newRow("NaN knot") << 2 << QVector<double>{0, 0, 0, qQNaN(), 1, 1, 1}
                              << QVector<double>{};
    // The weights match the four control points, which takes the rational form to the same
    // fallback.
    QTest::newRow("weights, knots too few") << 2 << QVector<double>{0, 0, 1}
                                            << QVector<double>{1, 2, 2, 1};
}

void TstK3Spline::degenerateSplinesGiveTheControlPolygon()
{
    QFETCH(int, degree);
    QFETCH(QVector<double>, knots);
    QFETCH(QVector<double>, weights);
    K3Spline s;
    s.degree = degree;
    s.control_list = {{0, 0}, {10, 5}, {20, -5}, {30, 0}};
    s.knots = knots;
    s.weights = weights;
    // last() must not be called on an empty vector, as in the row without knots.
    s.knotmax = knots.isEmpty() ? 0 : knots.last();
    s.nb = degree + 4;
    DebugCollector log;
    const QVector<cavc_point> points = s.contourPoints(64);
    QVERIFY(logged("the control polygon stands for the curve"));
    QVERIFY(samePoints(points, s.control_list));
    QVector<KImport2D *> list;
    s.splineToList(&list, 32);
    // Four control points make three lines; the second runs from (10, 5) to (20, -5), and its
    // middle is the (15, 0) expected at s = 0.5 below.
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[1]->start.x, 10.0);
    QCOMPARE(list[1]->end.y, -5.0);
    qDeleteAll(list);
    // Evaluated straight: a point on the control polygon, never NaN.
    QVERIFY(nearPoint(s.evaluateNURBS(0.5), {15, 0}));
}

void TstK3Spline::basisValues_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("p");
    QTest::addColumn<double>("t");
    QTest::addColumn<QVector<double>>("weights");
    QTest::addColumn<double>("value");
    // Clamped cubic knots 0 0 0 0 1 1 1 1: the Bernstein polynomials; t in interval 3.
    QTest::newRow("N(0,3) at 0.5") << 0 << 3 << 0.5 << QVector<double>{} << 0.125;
    QTest::newRow("N(1,3) at 0.5") << 1 << 3 << 0.5 << QVector<double>{} << 0.375;
    QTest::newRow("N(3,3) at 0.25") << 3 << 3 << 0.25 << QVector<double>{} << 1.0 / 64;
    QTest::newRow("N(3,0) at 0.5") << 3 << 0 << 0.5 << QVector<double>{} << 1.0;
    // Interval 2 runs from knot 0 to knot 0 and is empty, so no t lies in it.
    QTest::newRow("N(2,0) at 0.5") << 2 << 0 << 0.5 << QVector<double>{} << 0.0;
    // The degree-0 value is the weight of control point 3, carried into every degree.
    QTest::newRow("N(1,3) weighted") << 1 << 3 << 0.5 << QVector<double>{1, 1, 1, 2} << 0.75;
    QTest::newRow("t at the end") << 0 << 3 << 1.0 << QVector<double>{} << 0.0;
    // N(4,3) would need the knots 4 to 8, but the last index is 7: the result is 0 instead of a
    // read past the end.
    QTest::newRow("knots missing") << 4 << 3 << 0.5 << QVector<double>{} << 0.0;
}

void TstK3Spline::basisValues()
{
    QFETCH(int, i);
    QFETCH(int, p);
    QFETCH(double, t);
    QFETCH(QVector<double>, weights);
    QFETCH(double, value);
    const QVector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
    QVERIFY(std::fabs(K3Spline::basisNURBS(i, p, t, knots, weights) - value) < 1e-15);
}

void TstK3Spline::curveEnd()
{
    // s = 1 lies outside every half-open knot interval: the curve's end, not NaN.
    K3Spline s = clampedCubic({{0, 0}, {1, 3}, {4, 3}, {6, 1}, {8, 0}}, {0.4});
    QVERIFY(nearPoint(s.evaluateNURBS(1), {8, 0}));
    s.weights = {1, 2, 3, 2, 1};
    // At a clamped end only the last control point counts, so its weight cancels out.
    QVERIFY(nearPoint(s.evaluateNURBS(1), {8, 0}));
    QVERIFY(nearPoint(s.evaluateNURBS(0), {0, 0}));
    K3Spline none;
    QVERIFY(nearPoint(none.evaluateNURBS(0.5), {0, 0}, 0));
}

void TstK3Spline::swapRunsTheCurveBackwards()
{
    // The inner knot and the weights are not symmetric, so forgetting to turn either of them round
    // would change the curve.
    K3Spline s = clampedCubic({{0, 0}, {1, 3}, {4, 3}, {6, 1}, {8, 0}}, {0.25});
    s.weights = {1, 2, 3, 4, 5};
    s.fit_list = {{1, 1}, {2, 2}};
    s.basis = {1, 2};
    K3Spline back = s;
    back.swap();
    QCOMPARE(back.weights, QVector<double>({5, 4, 3, 2, 1}));
    // Each knot k becomes 1 - k and the order is reversed, which keeps the knots rising: 0.25
    // turns into 0.75.
    QCOMPARE(back.knots, QVector<double>({0, 0, 0, 0, 0.75, 1, 1, 1, 1}));
    QCOMPARE(back.control_list.first().x, 8.0);
    QCOMPARE(back.fit_list.first().x, 2.0);
    QVERIFY(back.basis.isEmpty());
    // The data itself now runs backwards; a set flag would reverse the output once more.
    QCOMPARE(back.swap_flag, 0);
    for (int k = 0; k <= 10; ++k) {
        const double t = k / 10.0;
        QVERIFY2(nearPoint(back.evaluateNURBS(t), s.evaluateNURBS(1 - t)),
                 qPrintable(text(back.evaluateNURBS(t)) + text(s.evaluateNURBS(1 - t))));
    }
    // A second swap restores points, weights and knots exactly; 0.25 and 0.75 have no rounding
    // error in binary.
    back.swap();
    QVERIFY(samePoints(back.control_list, s.control_list));
    QVERIFY(samePoints(back.fit_list, s.fit_list));
    QCOMPARE(back.weights, s.weights);
    QCOMPARE(back.knots, s.knots);
}

void TstK3Spline::fillBounds()
{
    // The arch over (0, 0), (0, 10), (10, 10), (10, 0) tops at y = 7.5 for s = 0.5, sample 8
    // of N = min(16, 3001) = 16.
    K3Spline s;
    s.initBezier3({0, 0}, {0, 10}, {10, 10}, {10, 0});
    // Starting with min above max lets the first sample set both corners.
    QPointF min(1e10, 1e10), max(-1e10, -1e10);
    s.fillBounds(&min, &max);
    QCOMPARE(min, QPointF(0, 0));
    // The control points reach y = 10, so 7.5 shows that the box is taken from points on the curve
    // and not from the control polygon.
    QCOMPARE(max, QPointF(10, 7.5));
}

ZEL_TEST(TstK3Spline)
#include "tst_k3spline.moc"
