// CADSpline's interpolating and approximating splines: cubic, Hermite, linear, constant,
// quadratic, B- and beta-splines, Overhauser and monotone (PCHIP) interpolation.
#include <cam/cadspline.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <memory>

class TstCADSplineInterpolation : public QObject
{
    Q_OBJECT

private slots:
    void cubicThroughPoints_data();
    void cubicThroughPoints();
    void cubicReproducesCubic_data();
    void cubicReproducesCubic();
    void cubicVal2KeepsInterval();
    void hermite();
    void linear_data();
    void linear();
    void linearIntset();
    void constant_data();
    void constant();
    void quadratic();
    void bSplineEnds();
    void overhauser_data();
    void overhauser();
    void overhauserInDimensions();
    void pchipDerivatives_data();
    void pchipDerivatives();
    void pchipNeverOvershoots();
    void chfev();
    void pchst_data();
    void pchst();
    void refused();
};

void TstCADSplineInterpolation::cubicThroughPoints_data()
{
    QTest::addColumn<int>("startCondition");
    QTest::addColumn<int>("endCondition");
    QTest::newRow("parabolic ends") << 0 << 0;
    QTest::newRow("natural") << 2 << 2;
    QTest::newRow("not-a-knot") << 3 << 3;
    QTest::newRow("clamped") << 1 << 1;
}

void TstCADSplineInterpolation::cubicThroughPoints()
{
    QFETCH(int, startCondition);
    QFETCH(int, endCondition);
    const double t[5] = {0, 1, 2.5, 3, 5};
    const double y[5] = {1, -1, 2, 0, 3};
    const std::unique_ptr<double[]> ypp(
        CADSpline::spline_cubic_set(5, t, y, startCondition, 0.5, endCondition, -0.5));
    QVERIFY(ypp);
    for (int i = 0; i < 5; ++i) {
        double yp = 0;
        double second = 0;
        const double value = CADSpline::spline_cubic_val(5, t, y, ypp.get(), t[i], &yp, &second);
        QVERIFY2(std::fabs(value - y[i]) < 1e-12, qPrintable(QString::number(value)));
        QVERIFY2(std::fabs(second - ypp[size_t(i)]) < 1e-12, qPrintable(QString::number(second)));
    }
}

void TstCADSplineInterpolation::cubicReproducesCubic_data()
{
    // y = t^3 - 2t: y' = 3t^2 - 2, y'' = 6t.
    QTest::addColumn<int>("condition");
    QTest::addColumn<double>("tval");
    QTest::newRow("not-a-knot, inside") << 3 << 1.7;
    QTest::newRow("not-a-knot, left of the knots") << 3 << -1.0;
    QTest::newRow("not-a-knot, right of the knots") << 3 << 6.0;
    QTest::newRow("clamped, inside") << 1 << 4.2;
    QTest::newRow("clamped, right of the knots") << 1 << 6.0;
    QTest::newRow("second derivatives, left of the knots") << 2 << -2.0;
}

void TstCADSplineInterpolation::cubicReproducesCubic()
{
    QFETCH(int, condition);
    QFETCH(double, tval);
    const double t[5] = {0, 1, 2.5, 3, 5};
    double y[5];
    for (int i = 0; i < 5; ++i)
        y[i] = t[i] * t[i] * t[i] - 2 * t[i];
    // The end values of each condition for this cubic.
    const double start = condition == 1 ? -2.0 : 0.0;
    const double end = condition == 1 ? 73.0 : 30.0;
    const std::unique_ptr<double[]> ypp(
        CADSpline::spline_cubic_set(5, t, y, condition, start, condition, end));
    QVERIFY(ypp);
    double yp = 0;
    double second = 0;
    const double value = CADSpline::spline_cubic_val(5, t, y, ypp.get(), tval, &yp, &second);
    QVERIFY2(std::fabs(value - (tval * tval * tval - 2 * tval)) < 1e-9, qPrintable(QString::number(value)));
    QVERIFY2(std::fabs(yp - (3 * tval * tval - 2)) < 1e-9, qPrintable(QString::number(yp)));
    QVERIFY2(std::fabs(second - 6 * tval) < 1e-9, qPrintable(QString::number(second)));
}

void TstCADSplineInterpolation::cubicVal2KeepsInterval()
{
    const double t[5] = {0, 1, 2.5, 3, 5};
    const double y[5] = {1, -1, 2, 0, 3};
    const std::unique_ptr<double[]> ypp(CADSpline::spline_cubic_set(5, t, y, 2, 0, 2, 0));
    QVERIFY(ypp);
    int left = -1;
    // Each point with the interval it lies in, found from the one before.
    const QVector<QPair<double, int>> walk{{2.7, 2}, {2.9, 2}, {0.5, 0}, {4.0, 3}, {9.0, 3},
                                           {-3.0, 0}, {2.5, 2}, {1.2, 1}};
    for (const auto &step : walk) {
        double value = 0;
        double yp = 0;
        double second = 0;
        CADSpline::spline_cubic_val2(5, t, step.first, &left, y, ypp.get(), &value, &yp, &second);
        QCOMPARE(left, step.second);
        double yp1 = 0;
        double second1 = 0;
        const double value1 = CADSpline::spline_cubic_val(5, t, y, ypp.get(), step.first, &yp1, &second1);
        QVERIFY(std::fabs(value - value1) < 1e-12);
        QVERIFY(std::fabs(yp - yp1) < 1e-12);
        QVERIFY(std::fabs(second - second1) < 1e-12);
    }
}

void TstCADSplineInterpolation::hermite()
{
    // Values and slopes of y = t^3 make the Hermite interpolant t^3 itself.
    const double t[3] = {0, 1, 3};
    const double y[3] = {0, 1, 27};
    const double yp[3] = {0, 3, 27};
    const std::unique_ptr<double[]> c(spline_hermite_set(3, t, y, yp));
    QVERIFY(c);
    // The span from 1: 1 + 3u + 3u^2 + u^3.
    QCOMPARE(c[4], 1.0);
    QCOMPARE(c[5], 3.0);
    QVERIFY(std::fabs(c[6] - 3) < 1e-12);
    QVERIFY(std::fabs(c[7] - 1) < 1e-12);
    for (double tval : {0.5, 2.0, 4.0}) {
        double value = 0;
        double slope = 0;
        CADSpline::spline_hermite_val(3, t, c.get(), tval, &value, &slope);
        QVERIFY2(std::fabs(value - tval * tval * tval) < 1e-12, qPrintable(QString::number(value)));
        QVERIFY(std::fabs(slope - 3 * tval * tval) < 1e-12);
    }
}

void TstCADSplineInterpolation::linear_data()
{
    // The broken line through (0, 0), (1, 2), (3, 0), extended along its end pieces.
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("integral");
    QTest::newRow("empty") << 1.5 << 1.5 << 0.0;
    QTest::newRow("whole") << 0.0 << 3.0 << 3.0;
    QTest::newRow("backwards") << 3.0 << 0.0 << -3.0;
    // (1 + 2) / 2 * 0.5 + (2 + 1) / 2 * 1.
    QTest::newRow("over a knot") << 0.5 << 2.0 << 2.25;
    QTest::newRow("left of the knots") << -1.0 << 0.0 << -1.0;
    QTest::newRow("right of the knots") << 3.0 << 4.0 << -0.5;
    QTest::newRow("across everything") << -1.0 << 4.0 << 1.5;
}

void TstCADSplineInterpolation::linear()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, integral);
    const double t[3] = {0, 1, 3};
    const double y[3] = {0, 2, 0};
    QVERIFY(std::fabs(CADSpline::spline_linear_int(3, t, y, a, b) - integral) < 1e-12);
    double value = 0;
    double slope = 0;
    CADSpline::spline_linear_val(3, t, y, 2, &value, &slope);
    QCOMPARE(value, 1.0);
    QCOMPARE(slope, -1.0);
}

void TstCADSplineInterpolation::linearIntset()
{
    // The integrals of f(x) = 3 - x over [0, 1], [1, 2], [2, 4]: the broken line through the
    // midpoints 0.5, 1.5, 3 is f itself.
    const double intX[4] = {0, 1, 2, 4};
    const double intV[3] = {2.5, 1.5, 0};
    double dataX[3] = {};
    double dataY[3] = {};
    CADSpline::spline_linear_intset(3, intX, intV, dataX, dataY);
    const double midpoints[3] = {0.5, 1.5, 3};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(dataX[i], midpoints[i]);
        QVERIFY2(std::fabs(dataY[i] - (3 - midpoints[i])) < 1e-12, qPrintable(QString::number(dataY[i])));
    }
    // Data off a line: the integrals come back all the same.
    const double bumpy[3] = {1, 4, -2};
    CADSpline::spline_linear_intset(3, intX, bumpy, dataX, dataY);
    for (int i = 0; i < 3; ++i) {
        const double got = CADSpline::spline_linear_int(3, dataX, dataY, intX[i], intX[i + 1]);
        QVERIFY2(std::fabs(got - bumpy[i]) < 1e-12, qPrintable(QString::number(got)));
    }
}

void TstCADSplineInterpolation::constant_data()
{
    QTest::addColumn<double>("tval");
    QTest::addColumn<double>("value");
    QTest::newRow("before") << -1.0 << 5.0;
    QTest::newRow("first knot") << 0.0 << 5.0;
    QTest::newRow("between") << 0.5 << 6.0;
    QTest::newRow("second knot") << 1.0 << 6.0;
    QTest::newRow("last span") << 2.0 << 7.0;
    QTest::newRow("after") << 9.0 << 7.0;
}

void TstCADSplineInterpolation::constant()
{
    QFETCH(double, tval);
    QFETCH(double, value);
    const double t[3] = {0, 1, 3};
    const double y[3] = {5, 6, 7};
    QCOMPARE(CADSpline::spline_constant_val(3, t, y, tval), value);
}

void TstCADSplineInterpolation::quadratic()
{
    // y = t^2 - t on the triples (0, 1, 2) and (2, 4, 5); both are that parabola.
    const double t[5] = {0, 1, 2, 4, 5};
    const double y[5] = {0, 0, 2, 12, 20};
    for (double tval : {0.5, 3.0, 6.0}) {
        double value = 0;
        double slope = 0;
        CADSpline::spline_quadratic_val(5, t, y, tval, &value, &slope);
        QVERIFY(std::fabs(value - (tval * tval - tval)) < 1e-12);
        QVERIFY(std::fabs(slope - (2 * tval - 1)) < 1e-12);
    }
    // 3 lies in the second triple (2, 2), (4, 0), (5, 5): dif1 = -1, dif2 = (1 + 1) / 1 = 2,
    // at 3: 2 + 1 (-1 + (-1) 2) = -1.
    const double other[5] = {0, 0, 2, 0, 5};
    double value = 0;
    double slope = 0;
    CADSpline::spline_quadratic_val(5, t, other, 3, &value, &slope);
    QVERIFY2(std::fabs(value + 1) < 1e-12, qPrintable(QString::number(value)));
}

void TstCADSplineInterpolation::bSplineEnds()
{
    const double t[4] = {0, 1, 2, 3};
    const double y[4] = {0, 6, 0, 6};
    // At a knot the B-spline is (y[i - 1] + 4 y[i] + y[i + 1]) / 6, with y[-1] = 2 y0 - y1 =
    // -6 and y[4] = 2 y3 - y2 = 12.
    const QVector<QPair<double, double>> points{{0, 0}, {1, 4}, {2, 2}, {3, 6}};
    for (const auto &p : points) {
        QVERIFY2(std::fabs(CADSpline::spline_b_val(4, t, y, p.first) - p.second) < 1e-12,
                 qPrintable(QString::number(CADSpline::spline_b_val(4, t, y, p.first))));
        QVERIFY(std::fabs(CADSpline::spline_beta_val(1, 0, 4, t, y, p.first) - p.second) < 1e-12);
    }
    // Any bias and tension keep a constant.
    const double flat[4] = {5, 5, 5, 5};
    QVERIFY(std::fabs(CADSpline::spline_beta_val(2, 3, 4, t, flat, 1.4) - 5) < 1e-12);
}

void TstCADSplineInterpolation::overhauser_data()
{
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<double>("tval");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("nonuniformToo");
    const QVector<double> bumpy{1, 3, 2, 5, 4};
    QTest::newRow("first point") << bumpy << 0.0 << 1.0 << true;
    QTest::newRow("second point") << bumpy << 1.0 << 3.0 << true;
    QTest::newRow("third point") << bumpy << 2.0 << 2.0 << true;
    // The nonuniform end parabola meets the inner point at its blending parameter, not at
    // the middle of the span.
    QTest::newRow("fourth point") << bumpy << 3.0 << 5.0 << false;
    QTest::newRow("last point") << bumpy << 4.0 << 4.0 << false;
    // Catmull-Rom at the middle of a span: (-y0 + 9 y1 + 9 y2 - y3) / 16.
    QTest::newRow("middle of a span") << bumpy << 1.5 << 39.0 / 16 << false;
    // Evenly spaced points on a line: every form is the line, ends included.
    const QVector<double> line{1, 3, 5, 7, 9};
    QTest::newRow("line, first span") << line << 0.3 << 1.6 << true;
    QTest::newRow("line, inner span") << line << 1.7 << 4.4 << true;
    QTest::newRow("line, last span") << line << 3.6 << 8.2 << true;
}

void TstCADSplineInterpolation::overhauser()
{
    QFETCH(QVector<double>, y);
    QFETCH(double, tval);
    QFETCH(double, value);
    QFETCH(bool, nonuniformToo);
    const double t[5] = {0, 1, 2, 3, 4};
    const double uni = CADSpline::spline_overhauser_uni_val(5, t, y.constData(), tval);
    QVERIFY2(std::fabs(uni - value) < 1e-12, qPrintable(QString::number(uni)));
    if (nonuniformToo) {
        const double nonuni = CADSpline::spline_overhauser_nonuni_val(5, t, y.constData(), tval);
        QVERIFY2(std::fabs(nonuni - value) < 1e-12, qPrintable(QString::number(nonuni)));
    }
}

void TstCADSplineInterpolation::overhauserInDimensions()
{
    // Both coordinates on parabolas (t^2 and 1 - t): each blend of two parabolas is exact.
    const double t[4] = {0, 1, 3, 4};
    double y[8];
    for (int j = 0; j < 4; ++j) {
        y[2 * j] = t[j] * t[j];
        y[2 * j + 1] = 1 - t[j];
    }
    for (double tval : {0.5, 2.0, 3.5}) {
        double value[2] = {};
        CADSpline::spline_overhauser_val(2, 4, t, y, tval, value);
        QVERIFY2(std::fabs(value[0] - tval * tval) < 1e-12, qPrintable(QString::number(value[0])));
        QVERIFY(std::fabs(value[1] - (1 - tval)) < 1e-12);
    }
    // Unlike parabolas on the two triples: at 2 the blend is the mean of the two, (4 + 6) / 2.
    // The first triple (0, 0), (1, 1), (3, 9) is t^2 (4 at 2); the second (1, 1), (3, 9), (4, 10)
    // has dif1 = 4, dif2 = (9 / 3 - 4) / 1 = -1: 1 + 1 (4 + (-1)(-1)) = 6 at 2.
    const double bent[4] = {0, 1, 9, 10};
    double value = 0;
    CADSpline::spline_overhauser_val(1, 4, t, bent, 2, &value);
    QVERIFY2(std::fabs(value - 5) < 1e-12, qPrintable(QString::number(value)));
}

void TstCADSplineInterpolation::pchipDerivatives_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("f");
    QTest::addColumn<QVector<double>>("d");
    QTest::newRow("two points: the secant") << QVector<double>{1, 3} << QVector<double>{2, 6}
                                            << QVector<double>{2, 2};
    // Slopes 1 and 2: the harmonic mean 4/3 inside; the three-point ends 1.5 - 1 and
    // -0.5 + 3.
    QTest::newRow("convex") << QVector<double>{0, 1, 2} << QVector<double>{0, 1, 3}
                            << QVector<double>{0.5, 4.0 / 3, 2.5};
    // A flat step: 0 where the slopes change sign or vanish; the ends' three-point values
    // 1.5 and -0.5 are kept, 3 x the end slope being the limit.
    QTest::newRow("plateau") << QVector<double>{0, 1, 2, 3} << QVector<double>{0, 1, 1, 0}
                             << QVector<double>{1.5, 0, 0, -1.5};
    // Slopes 1 then -1: the three-point ends 1.5 + 0.5 and -0.5 - 1.5 are within 3 x the
    // end slopes and kept; inside 0 at the sign change.
    QTest::newRow("peak") << QVector<double>{0, 1, 2} << QVector<double>{0, 1, 0}
                          << QVector<double>{2, 0, -2};
    // Slopes 1 then -10: the start's three-point value 1.5 + 5 is cut to 3 x 1.
    QTest::newRow("steep fall") << QVector<double>{0, 1, 2} << QVector<double>{0, 1, -9}
                                << QVector<double>{3, 0, -15.5};
}

void TstCADSplineInterpolation::pchipDerivatives()
{
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, f);
    QFETCH(QVector<double>, d);
    QVector<double> got(x.size(), -99);
    CADSpline::spline_pchip_set(x.size(), x.constData(), f.constData(), got.data());
    for (int i = 0; i < x.size(); ++i)
        QVERIFY2(std::fabs(got[i] - d[i]) < 1e-12, qPrintable(QString("d[%1] = %2").arg(i).arg(got[i])));
}

void TstCADSplineInterpolation::pchipNeverOvershoots()
{
    // Rising data with a steep step: between two points the curve stays between their values
    // and keeps rising.
    const double x[6] = {0, 1, 2, 3, 4, 6};
    const double f[6] = {0, 0.1, 0.2, 2, 2.1, 2.1};
    double d[6];
    CADSpline::spline_pchip_set(6, x, f, d);
    QVector<double> xe;
    for (int k = 0; k <= 120; ++k)
        xe.append(k * 0.05);
    QVector<double> fe(xe.size(), -1);
    CADSpline::spline_pchip_val(6, x, f, d, xe.size(), xe.constData(), fe.data());
    for (int k = 0; k < xe.size(); ++k) {
        int i = 0;
        while (i < 4 && xe[k] > x[i + 1])
            ++i;
        QVERIFY2(fe[k] >= f[i] - 1e-12 && fe[k] <= f[i + 1] + 1e-12,
                 qPrintable(QString("f(%1) = %2").arg(xe[k]).arg(fe[k])));
        if (k > 0)
            QVERIFY2(fe[k] >= fe[k - 1] - 1e-12, qPrintable(QString::number(xe[k])));
    }
    // The points themselves, in any order.
    const double at[3] = {3, 0, 6};
    double values[3] = {};
    CADSpline::spline_pchip_val(6, x, f, d, 3, at, values);
    QVERIFY(std::fabs(values[0] - 2) < 1e-12);
    QVERIFY(std::fabs(values[1]) < 1e-12);
    QVERIFY(std::fabs(values[2] - 2.1) < 1e-12);
}

void TstCADSplineInterpolation::chfev()
{
    // Slopes 1 at both ends of the line 1 + x: the cubic is that line.
    const double xe[3] = {-1, 1, 3};
    double fe[3] = {};
    int next[2] = {-1, -1};
    QCOMPARE(CADSpline::chfev(0, 2, 1, 3, 1, 1, 3, xe, fe, next), 0);
    QCOMPARE(fe[0], 0.0);
    QCOMPARE(fe[1], 2.0);
    QCOMPARE(fe[2], 4.0);
    QCOMPARE(next[0], 1);
    QCOMPARE(next[1], 1);
    // 0 to 1 with slopes 0: 3u^2 - 2u^3, 0.5 at the middle.
    const double middle = 0.5;
    QCOMPARE(CADSpline::chfev(0, 1, 0, 1, 0, 0, 1, &middle, fe, next), 0);
    QCOMPARE(fe[0], 0.5);
    LogCapture capture;
    fe[0] = 7;
    QCOMPARE(CADSpline::chfev(0, 2, 1, 3, 1, 1, 0, xe, fe, next), -1);
    QVERIFY(capture.contains("  Number of evaluation points is less than 1."));
    QCOMPARE(CADSpline::chfev(2, 2, 1, 3, 1, 1, 3, xe, fe, next), -2);
    QVERIFY(capture.contains("  The interval [X1,X2] is of zero length."));
    QCOMPARE(fe[0], 7.0);
}

void TstCADSplineInterpolation::pchst_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("sign");
    QTest::newRow("both positive") << 2.0 << 3.0 << 1.0;
    QTest::newRow("both negative") << -1.0 << -4.0 << 1.0;
    QTest::newRow("opposite") << -2.0 << 3.0 << -1.0;
    QTest::newRow("first zero") << 0.0 << 5.0 << 0.0;
    QTest::newRow("second zero") << -5.0 << 0.0 << 0.0;
}

void TstCADSplineInterpolation::pchst()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, sign);
    QCOMPARE(CADSpline::pchst(a, b), sign);
}

void TstCADSplineInterpolation::refused()
{
    LogCapture capture;
    const double t[4] = {0, 1, 2, 3};
    const double y[4] = {1, 2, 3, 4};
    double value = 42;
    double slope = 42;
    CADSpline::spline_quadratic_val(2, t, y, 0.5, &value, &slope);
    QVERIFY(capture.contains("  NDATA < 3."));
    CADSpline::spline_quadratic_val(4, t, y, 0.5, &value, &slope);
    QVERIFY(capture.contains("  NDATA must be odd."));
    const double bad[3] = {0, 2, 1};
    CADSpline::spline_quadratic_val(3, bad, y, 0.5, &value, &slope);
    QVERIFY(capture.contains("  T2 <= T1 or T3 <= T2."));
    QCOMPARE(value, 42.0);
    QCOMPARE(slope, 42.0);

    double d[4] = {9, 9, 9, 9};
    CADSpline::spline_pchip_set(1, t, y, d);
    QVERIFY(capture.contains("  Number of data points less than 2."));
    CADSpline::spline_pchip_set(3, bad, y, d);
    QVERIFY(capture.contains("  X array not strictly increasing."));
    QCOMPARE(d[0], 9.0);
    double fe = 5;
    CADSpline::spline_pchip_val(4, t, y, d, 0, t, &fe);
    QVERIFY(capture.contains("  Number of evaluation points less than 1."));
    const double nan = std::nan("");
    CADSpline::spline_pchip_val(4, t, y, d, 1, &nan, &fe);
    QVERIFY(capture.contains("  Could not bracket the data point."));
    QCOMPARE(fe, 5.0);

    double point[2] = {3, 3};
    const double falling[3] = {0, 1, 1};
    CADSpline::spline_overhauser_val(1, 3, falling, y, 0.5, point);
    QVERIFY(capture.contains("  The data abscissas are not strictly ascending."));
    CADSpline::spline_overhauser_val(1, 2, t, y, 0.5, point);
    QCOMPARE(capture.count("  NDATA < 3."), 2);
    QCOMPARE(point[0], 3.0);
    QCOMPARE(CADSpline::spline_overhauser_nonuni_val(2, t, y, 0.5), 0.0);
    QVERIFY(capture.contains("  Nonsensical value of LEFT = "));
    CADSpline::parabola_val2(1, 4, t, y, 0, 0.5, point);
    QVERIFY(capture.contains("  LEFT < 0."));
    CADSpline::parabola_val2(1, 4, t, y, 3, 0.5, point);
    QVERIFY(capture.contains(" NDATA-2 < LEFT."));
    CADSpline::parabola_val2(0, 4, t, y, 1, 0.5, point);
    QVERIFY(capture.contains(" NDIM < 1."));
    QCOMPARE(point[0], 3.0);

    // Repeated knots and too few points: reported, nothing divided by zero.
    const double twice[3] = {0, 0, 1};
    QVERIFY(!spline_hermite_set(3, twice, y, y));
    QCOMPARE(CADSpline::spline_b_val(3, twice, y, 0.5), 0.0);
    QCOMPARE(CADSpline::spline_linear_int(1, t, y, 0, 1), 0.0);
    QCOMPARE(CADSpline::spline_cubic_val(1, t, y, y, 0.5, &value, &slope), 0.0);
    QVERIFY(capture.contains("  The knots must be strictly increasing, but"));
}

ZEL_TEST(TstCADSplineInterpolation)
#include "tst_cadsplineinterpolation.moc"
