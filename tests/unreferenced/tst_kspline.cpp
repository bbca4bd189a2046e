/*
 * Checks a spline class, its band matrix and a chord-length helper by building small splines and
 * comparing their values, slopes, roots and stored coefficients with numbers worked out by hand.
 * Most tests get their spline from one helper that sets the end conditions and then the points,
 * because the conditions take effect when the points are accepted. Table-driven tests cover
 * refused input, three-point input and the checks that end the program; these last run in a child
 * process so that the test program outlives them. A long random run then mixes ordinary and
 * extreme numbers to show that input is either accepted with finite coefficients or refused.
 */
#include "childerror.h"

#include <support/debugcollector.h>
#include <support/zeltestregistry.h>
#include <unreferenced/kspline.h>
#include <unreferenced/ksplinematrix.h>

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

// Qt Test runs the private slots in the order declared here, and a slot whose name ends in _data
// fills the table for the slot with the rest of that name. Renaming one of such a pair means
// renaming the other, or the rows no longer reach their test.
class TstKSpline : public QObject
{
    Q_OBJECT

private slots:
    void refusedPointsChangeNothing_data();
    void refusedPointsChangeNothing();
    void threePointsWithoutNotAKnot_data();
    void threePointsWithoutNotAKnot();
    void secondSetPointsReplaces();
    void linearKind();
    void naturalCubicThroughFivePoints();
    void firstDerivativeEndsExtrapolateLinearly();
    void notAKnotRightKeepsLeftSlope();
    void higherDerivativesAreZero();
    void hermiteMatchesPointsAndSlopes();
    void solveAcrossSegmentsAndExtrapolation();
    void makeMonotonic();
    void splineAxis();
    void anyListsGiveASplineOrFalse();
    void fatalChecksStopTheProgram_data();
    void fatalChecksStopTheProgram();
};

using Vec = QVector<double>;

namespace {

// Points a user would give: millimetre positions, offsets not zero.
const Vec fiveX = {12.5, 20.0, 31.0, 40.0, 52.5};
// The ordinates go up and down in turn, so a level such as 7 is crossed between each pair of
// neighbours, which the root test relies on. The abscissae are unevenly spaced (steps 7.5, 11, 9
// and 12.5), so a formula that assumes equal steps shows up.
const Vec fiveY = {3.0, 7.5, 6.0, 9.0, 4.5};

// Builds a spline by value, by default a cubic through the five points above. A refusal gives just
// a warning and does not fail the test by itself, so the caller's own checks have to catch it.
KSpline builtSpline(KSpline::bd_type left, double leftValue, KSpline::bd_type right,
                    double rightValue, KSpline::kspline_type type = KSpline::kspline_cubic,
                    const Vec &x = fiveX, const Vec &y = fiveY)
{
    KSpline spline;
    // The end conditions must come before the points: setting them later leaves the values of an
    // already built spline as they were.
    spline.setBoundary(left, leftValue, right, rightValue);
    if (!spline.setPoints(x, y, type))
        qWarning("the spline was refused");
    return spline;
}

} // namespace

// Each row gives points, end conditions and kind that setPoints must refuse, and the line it
// should log; an empty text means the log is not checked. The codes are plain int columns so that
// values outside the enumerations can be given, and the casts keep each streamed value an int as
// the column declares.
void TstKSpline::refusedPointsChangeNothing_data()
{
    QTest::addColumn<Vec>("x");
    QTest::addColumn<Vec>("y");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("logged");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int cubic = KSpline::kspline_cubic;
    const int second = KSpline::bd_second_derivative;
    const int nak = KSpline::bd_not_a_knot;
    QTest::newRow("two points") << Vec{1, 2} << Vec{5, 6} << second << second << cubic << "";
    QTest::newRow("lengths differ") << Vec{1, 2, 3, 4} << Vec{5, 6, 7} << second << second
                                    << cubic << "";
    QTest::newRow("three, not-a-knot left") << Vec{1, 2, 3} << Vec{5, 6, 5} << nak << second
                                            << cubic << "";
    QTest::newRow("three, not-a-knot right") << Vec{1, 2, 3} << Vec{5, 6, 5} << second << nak
                                             << int(KSpline::kspline_hermite) << "";
    // The step between the second and third abscissa is 2 - 2 = 0, so that segment has no finite
    // slope.
    QTest::newRow("abscissa repeated") << Vec{1, 2, 2, 4} << Vec{5, 6, 7, 8} << second << second
                                       << cubic << "";
    QTest::newRow("abscissae decrease") << Vec{4, 3, 2, 1} << Vec{5, 6, 7, 8} << second << second
                                        << int(KSpline::kspline_linear) << "";
    // The abscissae are in order here, so the refusal has to come from looking at the ordinates as
    // well.
    QTest::newRow("not a number") << Vec{1, 2, 3, 4} << Vec{5, nan, 7, 8} << second << second
                                  << cubic << "";
    // Infinity is greater than 3, so a test for increasing order alone would let this list
    // through.
    QTest::newRow("infinite abscissa") << Vec{1, 2, 3, inf} << Vec{5, 6, 7, 8} << second
                                       << second << cubic << "";
    // Every number here is finite and the abscissae increase, but the first slope is 1e300 /
    // 1e-300 = 1e600, beyond the largest double (about 1.8e308). Checking the input is therefore
    // not enough; the computed slopes must be finite too.
    QTest::newRow("slopes overflow") << Vec{0, 1e-300, 1, 2} << Vec{0, 1e300, 0, 1} << second
                                     << second << int(KSpline::kspline_linear) << "";
    QTest::newRow("unknown kind") << Vec{1, 2, 3, 4} << Vec{5, 6, 7, 8} << second << second << 7
                                  << "ERROR: Unknown spline type";
    QTest::newRow("unknown left, cubic") << Vec{1, 2, 3, 4} << Vec{5, 6, 7, 8} << 0 << second
                                         << cubic << "Unknown LEFT boundary condition";
    QTest::newRow("unknown right, cubic") << Vec{1, 2, 3, 4} << Vec{5, 6, 7, 8} << second << 9
                                          << cubic << "Unknown RIGHT boundary condition";
    QTest::newRow("unknown left, hermite")
        << Vec{1, 2, 3, 4} << Vec{5, 6, 7, 8} << 4 << second << int(KSpline::kspline_hermite)
        << "HERMIT:Unknown LEFT boundary condition";
    QTest::newRow("unknown right, hermite")
        << Vec{1, 2, 3, 4} << Vec{5, 6, 7, 8} << second << -1 << int(KSpline::kspline_hermite)
        << "HERMIT:Unknown RIGHT boundary condition";
}

// Starts from a good spline, offers it a bad list, and checks that points, kind and a computed
// value are still those of the good one.
void TstKSpline::refusedPointsChangeNothing()
{
    QFETCH(Vec, x);
    QFETCH(Vec, y);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, type);
    QFETCH(QString, logged);

    KSpline spline = builtSpline(KSpline::bd_second_derivative, 0, KSpline::bd_second_derivative,
                                 0);
    const double before = spline.getPoint(25.0);
    // The new end conditions differ from those the spline was built with, so the last comparison
    // also shows that a refused call does not recompute the coefficients with them.
    spline.setBoundary(KSpline::bd_type(left), 0.5, KSpline::bd_type(right), -0.5);
    // Created after the good spline and before the refused call, so the lines it holds can only
    // come from that call.
    DebugCollector debug;
    QVERIFY(!spline.setPoints(x, y, KSpline::kspline_type(type)));
    if (!logged.isEmpty())
        QVERIFY2(debug.lines().contains(logged), qPrintable(debug.lines().join('\n')));
    QCOMPARE(spline.x_values, fiveX);
    QCOMPARE(spline.y_values, fiveY);
    // Several rows pass another kind, so this fails if the kind is stored before the points have
    // been accepted.
    QCOMPARE(spline.type, KSpline::kspline_cubic);
    QCOMPARE(spline.getPoint(25.0), before);
}

// Three points are enough for these end conditions. The 0 in the last row's type column is the
// mark by which the test picks the refusal case.
void TstKSpline::threePointsWithoutNotAKnot_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("type");
    const int first = KSpline::bd_first_derivative;
    const int second = KSpline::bd_second_derivative;
    QTest::newRow("cubic, second") << second << second << int(KSpline::kspline_cubic);
    QTest::newRow("cubic, first") << first << first << int(KSpline::kspline_cubic);
    QTest::newRow("hermite, first and second") << first << second << int(KSpline::kspline_hermite);
    QTest::newRow("linear, not-a-knot") << second << int(KSpline::bd_not_a_knot) << 0;
}

void TstKSpline::threePointsWithoutNotAKnot()
{
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, type);
    KSpline spline;
    // The same two numbers serve as slopes or as second derivatives, depending on the row's end
    // conditions.
    spline.setBoundary(KSpline::bd_type(left), 0.2, KSpline::bd_type(right), 0.1);
    const Vec x = {10.0, 15.0, 22.0};
    const Vec y = {1.0, 4.0, 2.5};
    if (type == 0) {
        // The not-a-knot refusal of three points holds for every kind.
        QVERIFY(!spline.setPoints(x, y, KSpline::kspline_linear));
        // Leaves this row only; Qt Test calls the function again for each of the other rows.
        return;
    }
    QVERIFY(spline.setPoints(x, y, KSpline::kspline_type(type)));
    for (int i = 0; i < x.size(); ++i)
        QVERIFY(std::fabs(spline.getPoint(x[i]) - y[i]) < 1e-12);
}

void TstKSpline::secondSetPointsReplaces()
{
    KSpline spline = builtSpline(KSpline::bd_second_derivative, 0, KSpline::bd_second_derivative,
                                 0);
    // Four equal ordinates with zero curvature at the ends give the constant 2 everywhere, also
    // beyond both ends. Any coefficient left from the earlier five points would bend the curve or
    // tilt its continuation.
    QVERIFY(spline.setPoints({-5.0, 0.0, 5.0, 10.0}, {2.0, 2.0, 2.0, 2.0},
                             KSpline::kspline_cubic));
    QCOMPARE(spline.x_values.size(), 4);
    for (double x : {-8.0, -5.0, 1.5, 7.25, 10.0, 30.0})
        QCOMPARE(spline.getPoint(x), 2.0);
}

void TstKSpline::linearKind()
{
    // The end slopes of 5 must have no effect on the linear kind: the checks below find slopes 1
    // and -1 outside the data, those of the first and last segment.
    KSpline spline = builtSpline(KSpline::bd_first_derivative, 5, KSpline::bd_first_derivative, 5,
                                 KSpline::kspline_linear, {0, 1, 2}, {0, 1, 0});
    // The first segment is y = x, giving 0.5; the second is y = 1 - (x - 1), giving 1.5. The
    // continuations would meet 0.5 at the same places, but these lie inside the data, so no root
    // is listed twice.
    QCOMPARE(spline.solve(0.5, false), Vec({0.5, 1.5}));
    // The first segment's root lies at its end and is not taken; the second's, at its start, is.
    QCOMPARE(spline.solve(1.0, false), Vec({1.0}));
    QCOMPARE(spline.getPoint(-2.0), -2.0);
    QCOMPARE(spline.deriv(1, -2.0), 1.0);
    // Three to the right of the last point (2, 0) with slope -1 gives 0 - 3 = -3.
    QCOMPARE(spline.getPoint(5.0), -3.0);
    QCOMPARE(spline.deriv(1, 5.0), -1.0);
    QCOMPARE(spline.getPoint(0.25), 0.25);
    QCOMPARE(spline.getPoint(2.0), 0.0);
}

void TstKSpline::naturalCubicThroughFivePoints()
{
    const KSpline spline = builtSpline(KSpline::bd_second_derivative, 0,
                                       KSpline::bd_second_derivative, 0);
    for (int i = 0; i < fiveX.size(); ++i)
        QVERIFY2(std::fabs(spline.getPoint(fiveX[i]) - fiveY[i]) < 1e-12, qPrintable(QString::number(i)));
    // The end curvatures carry rounding, hence a tolerance. Outside the data QCOMPARE is used
    // instead, and against 0.0 it accepts nothing but an exact zero, so the quadratic and cubic
    // terms must really be absent there.
    QVERIFY(std::fabs(spline.deriv(2, fiveX.first())) < 1e-12);
    QVERIFY(std::fabs(spline.deriv(2, fiveX.last())) < 1e-12);
    // Outside the data a straight line with the end slope on either side.
    for (double x : {-40.0, 0.0, 12.0, 53.0, 70.0, 300.0})
        QCOMPARE(spline.deriv(2, x), 0.0);
    const double leftSlope = spline.deriv(1, fiveX.first());
    // 2.5 lies 10 to the left of the first point, so the line gives 3 - 10 times the slope; 60
    // below lies 7.5 to the right of the last point.
    QVERIFY(std::fabs(spline.getPoint(2.5) - (fiveY.first() - 10.0 * leftSlope)) < 1e-9);
    const double rightSlope = spline.deriv(1, fiveX.last());
    QVERIFY(std::fabs(spline.getPoint(60.0) - (fiveY.last() + 7.5 * rightSlope)) < 1e-9);
    // Twice continuously differentiable at an inner point.
    const double inner = fiveX[2];
    // The two arguments fall in different segments, so this compares the pieces on either side of
    // the point. The small step itself changes the value a little, which the tolerance has to
    // allow for.
    QVERIFY(std::fabs(spline.deriv(1, inner - 1e-7) - spline.deriv(1, inner)) < 1e-6);
    QVERIFY(std::fabs(spline.deriv(2, inner - 1e-7) - spline.deriv(2, inner)) < 1e-5);
}

void TstKSpline::firstDerivativeEndsExtrapolateLinearly()
{
    const KSpline spline = builtSpline(KSpline::bd_first_derivative, 0.8,
                                       KSpline::bd_first_derivative, -0.4);
    // With given end slopes the curve may be bent right up to its ends, so the quadratic terms
    // used outside are kept apart from the inner ones and must be exactly zero for a straight
    // continuation.
    QCOMPARE(spline.c0_left, 0.0);
    QCOMPARE(spline.c_coeffs.last(), 0.0);
    QVERIFY(std::fabs(spline.deriv(1, fiveX.first()) - 0.8) < 1e-12);
    QVERIFY(std::fabs(spline.deriv(1, fiveX.last()) + 0.4) < 1e-12);
    QCOMPARE(spline.deriv(2, 0.0), 0.0);
    QCOMPARE(spline.deriv(2, 80.0), 0.0);
    // Expected values are 3 - 10 * 0.8 = -5 on the left and 4.5 - 10 * 0.4 = 0.5 on the right.
    QVERIFY(std::fabs(spline.getPoint(2.5) - (3.0 - 10.0 * 0.8)) < 1e-9);
    QVERIFY(std::fabs(spline.getPoint(62.5) - (4.5 - 10.0 * 0.4)) < 1e-9);
    for (int i = 0; i < fiveX.size(); ++i)
        QVERIFY(std::fabs(spline.getPoint(fiveX[i]) - fiveY[i]) < 1e-12);
}

// Combines not-a-knot on the right with a given slope, then a given curvature, on the left, to
// show that the right condition does not disturb the left one. The last-but-one point is 40, so 36
// and 45 lie in the two segments that meet there.
void TstKSpline::notAKnotRightKeepsLeftSlope()
{
    const KSpline withSlope = builtSpline(KSpline::bd_first_derivative, 1.25,
                                          KSpline::bd_not_a_knot, 0);
    QVERIFY(std::fabs(withSlope.deriv(1, fiveX.first()) - 1.25) < 1e-12);
    // Not-a-knot: the third derivative is the same on both sides of the last-but-one point.
    QVERIFY(std::fabs(withSlope.deriv(3, 36.0) - withSlope.deriv(3, 45.0)) < 1e-12);
    const KSpline withCurvature = builtSpline(KSpline::bd_second_derivative, -0.3,
                                              KSpline::bd_not_a_knot, 0);
    QVERIFY(std::fabs(withCurvature.deriv(2, fiveX.first()) + 0.3) < 1e-12);
    for (int i = 0; i < fiveX.size(); ++i)
        QVERIFY(std::fabs(withSlope.getPoint(fiveX[i]) - fiveY[i]) < 1e-12);
}

void TstKSpline::higherDerivativesAreZero()
{
    const KSpline spline = builtSpline(KSpline::bd_not_a_knot, 0, KSpline::bd_not_a_knot, 0);
    // Shows that the third derivative is not zero inside; without this the zeros expected outside
    // would prove little.
    QVERIFY(spline.deriv(3, 25.0) != 0.0);
    for (double x : {0.0, 12.0, 52.6, 90.0})
        QCOMPARE(spline.deriv(3, x), 0.0);
    for (double x : {0.0, 12.5, 25.0, 52.5, 90.0}) {
        // A cubic has no fourth derivative, so this holds inside, outside and at the end points
        // themselves.
        QCOMPARE(spline.deriv(4, x), 0.0);
        QCOMPARE(spline.deriv(7, x), 0.0);
    }
}

void TstKSpline::hermiteMatchesPointsAndSlopes()
{
    // On a parabola the three-point slopes are exact, so the interpolant is the parabola.
    const Vec x = {-3.0, -1.0, 0.5, 2.0, 6.0};
    Vec y;
    for (double v : x)
        y.append(0.5 * v * v - v + 2.0);
    // The end conditions must fit the parabola too: its slope is v - 1, so -4 at v = -3, and its
    // second derivative is 1 everywhere.
    const KSpline spline = builtSpline(KSpline::bd_first_derivative, -4.0,
                                       KSpline::bd_second_derivative, 1.0,
                                       KSpline::kspline_hermite, x, y);
    for (double v : {-3.0, -2.0, 0.0, 1.25, 4.0, 6.0}) {
        QVERIFY2(std::fabs(spline.getPoint(v) - (0.5 * v * v - v + 2.0)) < 1e-12,
                 qPrintable(QString::number(v)));
        QVERIFY(std::fabs(spline.deriv(1, v) - (v - 1.0)) < 1e-12);
    }
    // The coefficient is half the second derivative: 1.0 / 2 = 0.5.
    QCOMPARE(spline.c_coeffs.last(), 0.5);
}

void TstKSpline::solveAcrossSegmentsAndExtrapolation()
{
    const KSpline spline = builtSpline(KSpline::bd_second_derivative, 0,
                                       KSpline::bd_second_derivative, 0);
    // The data cross 7 on four segments.
    const Vec inside = spline.solve(7.0, true);
    // Each segment gives at least one root because its end values lie on either side of 7. The
    // strict order checked below also rules out a root reported twice where segments meet.
    QVERIFY(inside.size() >= 4);
    for (int i = 0; i < inside.size(); ++i) {
        QVERIFY(std::fabs(spline.getPoint(inside[i]) - 7.0) < 1e-9);
        if (i > 0)
            QVERIFY(inside[i] > inside[i - 1]);
    }
    const Vec atPoint = spline.solve(9.0, true);
    QVERIFY(std::any_of(atPoint.cbegin(), atPoint.cend(),
                        [](double v) { return std::fabs(v - 40.0) < 1e-9; }));
    // Ignoring extrapolation: nothing left of x[0], nothing at or right of x[n-1].
    // 4 is reached in the first segment and again right of the last point, falling on.
    const Vec ignored = spline.solve(4.0, true);
    for (double v : ignored)
        QVERIFY2(v >= 12.5 && v < 52.5, qPrintable(QString::number(v, 'g', 17)));
    const Vec extrapolated = spline.solve(4.0, false);
    // Just one root is added: the left continuation starts at 3 and falls away from 4, while the
    // right one starts at 4.5 and falls through it.
    QCOMPARE(extrapolated.size(), ignored.size() + 1);
    QVERIFY(extrapolated.last() > 52.5);
    QVERIFY(std::fabs(spline.getPoint(extrapolated.last()) - 4.0) < 1e-9);
    // With it, the straight continuations add the roots beyond both ends.
    const Vec all = spline.solve(-20.0, false);
    // A size of 2 also says that the curve does not get down to -20 between the data points.
    QCOMPARE(all.size(), 2);
    QVERIFY(all[0] < 12.5 && all[1] > 52.5);
    QVERIFY(std::fabs(spline.getPoint(all[0]) + 20.0) < 1e-9);
    QVERIFY(std::fabs(spline.getPoint(all[1]) + 20.0) < 1e-9);
}

void TstKSpline::makeMonotonic()
{
    // Flat middle: the cubic overshoots around it; both slopes of the flat segment go to 0.
    KSpline flat = builtSpline(KSpline::bd_second_derivative, 0, KSpline::bd_second_derivative, 0,
                               KSpline::kspline_cubic, {0, 10, 20, 30, 40}, {0, 5, 5, 5, 10});
    // Makes sure there is something to correct: the natural cubic has slopes 0.25, -0.125 and 0.25
    // at 10, 20 and 30, so it rises above 5 and then dips below it.
    QVERIFY(flat.b_coeffs[1] != 0.0 || flat.b_coeffs[2] != 0.0);
    QVERIFY(flat.make_monotonic());
    QVERIFY(flat.made_monotonic);
    QCOMPARE(flat.b_coeffs[1], 0.0);
    QCOMPARE(flat.b_coeffs[2], 0.0);
    QCOMPARE(flat.b_coeffs[3], 0.0);
    // The values must follow the new slopes, so changing b_coeffs alone would not pass; the higher
    // coefficients have to be recomputed from them.
    for (double x = 10.0; x <= 30.0; x += 2.5)
        QVERIFY(std::fabs(flat.getPoint(x) - 5.0) < 1e-12);
    for (double x = 0.0; x < 40.0; x += 0.5)
        QVERIFY(flat.getPoint(x + 0.5) >= flat.getPoint(x) - 1e-12);

    // Slopes 3 and 0 on a segment of slope 1: rho is exactly 3, nothing changes.
    KSpline edge = builtSpline(KSpline::bd_first_derivative, 3.0, KSpline::bd_first_derivative,
                               0.0, KSpline::kspline_hermite, {0, 2, 4}, {0, 2, 2});
    // The slopes are written by hand because the three-point slope at 2 would be (1 + 0) / 2 =
    // 0.5, and the limit case needs 0 there.
    edge.b_coeffs = {3.0, 0.0, 0.0};
    edge.setCoeffsB();
    const Vec before = edge.b_coeffs;
    QVERIFY(!edge.make_monotonic());
    QVERIFY(!edge.made_monotonic);
    QCOMPARE(edge.b_coeffs, before);
    // A slope of 4: rho 4 > 3 scales both slopes by 3/4.
    edge.b_coeffs = {4.0, 0.0, 0.0};
    // The return value tells whether any slope was changed, true here and false in the limit case
    // above.
    QVERIFY(edge.make_monotonic());
    QCOMPARE(edge.b_coeffs[0], 3.0);

    KSpline empty;
    QVERIFY(!empty.make_monotonic());
}

// The axis is the running length of the straight lines between the points, starting at 0 wherever
// the first point lies.
void TstKSpline::splineAxis()
{
    Vec t = {9.0};
    double tMin = -1.0;
    double tMax = -1.0;
    MakeSplineAxis(t, tMin, tMax, {0, 3, 3}, {0, 4, 4});
    // From (0, 0) to (3, 4) is 5, and the repeated point adds 0. The axis can thus hold equal
    // neighbours, which setPoints refuses as abscissae. The old entry 9 is replaced.
    QCOMPARE(t, Vec({0, 5, 5}));
    QCOMPARE(tMin, 0.0);
    QCOMPARE(tMax, 5.0);
    MakeSplineAxis(t, tMin, tMax, {10.0, 13.0, 13.0, 7.0}, {-2.0, 2.0, -6.0, 2.0});
    // The steps are (3, 4), (0, -8) and (-6, 8), with lengths 5, 8 and 10, so the sums are 5, 13
    // and 23.
    QCOMPARE(t, Vec({0, 5, 13, 23}));
    QCOMPARE(tMax, 23.0);

    MakeSplineAxis(t, tMin, tMax, {}, {});
    QVERIFY(t.isEmpty());
    QCOMPARE(tMin, 0.0);
    QCOMPARE(tMax, 0.0);
    // Old values are put back first, so that the checks show lists of different lengths clearing
    // the result instead of leaving it alone.
    t = {1.0};
    tMax = 4.0;
    MakeSplineAxis(t, tMin, tMax, {1, 2, 3}, {1, 2});
    QVERIFY(t.isEmpty());
    QCOMPARE(tMax, 0.0);
}

void TstKSpline::anyListsGiveASplineOrFalse()
{
    // Lists of any values: ordinary, repeated, huge, tiny, infinite and not-a-number entries,
    // any kind and end condition. Each gives a spline whose values are finite, or false with
    // the spline left as it was; none reaches a fatal check.
    std::mt19937 random(4021);
    // There must be ten entries, because the lambda below uses draws 0 to 9 as an index and 10 to
    // 13 for an ordinary number. Adding one means changing both that limit and the range of pick.
    const double specials[] = {0.0, -0.0, 1e-310, -1e-310, 1e300, -1e300, 1e308, 12.5,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    std::uniform_int_distribution<int> size(0, 7);
    std::uniform_int_distribution<int> pick(0, 13);
    // The range goes past the known end conditions on purpose: 0 and 4 are among the codes the
    // refusal table uses as unknown.
    std::uniform_int_distribution<int> code(0, 4);
    std::uniform_real_distribution<double> plain(-50.0, 50.0);
    const auto value = [&]() {
        const int which = pick(random);
        return which < 10 ? specials[which] : plain(random);
    };
    for (int round = 0; round < 3000; ++round) {
        Vec x;
        Vec y;
        const int n = size(random);
        double position = plain(random);
        for (int i = 0; i < n; ++i) {
            // Mostly increasing abscissae, so that the solver is reached as well.
            position = pick(random) < 9 ? position + std::fabs(plain(random)) : value();
            x.append(position);
            y.append(value());
        }
        if (pick(random) == 0)
            y.append(1.0);
        KSpline spline;
        // C++ does not fix the order in which these four arguments are drawn, so despite the fixed
        // seed another compiler may go through different lists.
        spline.setBoundary(KSpline::bd_type(code(random)), value(),
                           KSpline::bd_type(code(random)), value());
        const QVector<double> emptyBefore = spline.x_values;
        if (!spline.setPoints(x, y, KSpline::kspline_type(code(random)))) {
            // The spline is new in each round, so after a refusal it must still have no points.
            QCOMPARE(spline.x_values, emptyBefore);
            continue;
        }
        for (const Vec *list : {&spline.b_coeffs, &spline.c_coeffs, &spline.d_coeffs})
            for (double v : *list)
                QVERIFY(std::isfinite(v));
        // Accepted lists have at least three points and equal lengths, so y[n / 2] exists. These
        // last four results are not compared; the calls only have to return, since a fatal check
        // would end the whole test run.
        spline.solve(y[n / 2], false);
        spline.solve(plain(random), false);
        spline.make_monotonic();
        spline.getPoint(plain(random));
    }
}

// The number selects the call in the switch of the test below; the text is the condition the
// stopped program must print, so it has to match that check's wording to the character.
void TstKSpline::fatalChecksStopTheProgram_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<QByteArray>("condition");
    QTest::newRow("derivative order 0") << 0 << QByteArray("order>0");
    QTest::newRow("matrix index outside") << 1
        << QByteArray("(i>=0) && (i<dim()) && (j>=0) && (j<dim())");
    QTest::newRow("entry outside the band") << 2
        << QByteArray("(-num_lower()<=k) && (k<=num_upper())");
    QTest::newRow("vector of another length") << 3 << QByteArray("this->dim()==(int)b.size()");
    QTest::newRow("saved diagonal outside") << 4 << QByteArray("(i>=0) && (i<dim())");
}

void TstKSpline::fatalChecksStopTheProgram()
{
    QFETCH(int, call);
    QFETCH(QByteArray, condition);
    // The failing check ends the process, so each call is made in a child, which hands back its
    // exit status and output.
    const ChildError child = runInChild([call] {
        // Puts Qt's default message handler back in place of the one Qt Test installs.
        qInstallMessageHandler(nullptr);
        const KSpline spline = builtSpline(KSpline::bd_second_derivative, 0,
                                           KSpline::bd_second_derivative, 0);
        KSplineMatrix matrix(3, 1, 1);
        switch (call) {
        case 0:
            spline.deriv(0, 20.0);
            break;
        case 1:
            // Valid indices of a matrix of dimension 3 are 0 to 2. The entry would lie next to the
            // diagonal, so it is the index check that stops it and not the band check.
            matrix(3, 2) = 1.0;
            break;
        case 2:
            // Both indices are valid here, but the entry is two places from the diagonal and the
            // matrix has one band on either side.
            matrix(0, 2) = 1.0;
            break;
        case 3:
            matrix.l_solve({1.0, 2.0});
            break;
        default:
            matrix.saved_diag(-1) = 1.0;
            break;
        }
    });
    QVERIFY2(child.status != 0, child.text.constData());
    // The status alone would also accept a crash for some other reason; the text ties the stop to
    // the expected check.
    QVERIFY2(child.text.contains(condition), child.text.constData());
}

// The moc file has to be included after the class, because Q_OBJECT is used in a source file and
// the generated code needs the full definition.
ZEL_TEST(TstKSpline)
#include "tst_kspline.moc"
