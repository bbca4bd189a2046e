// The 3-D spline interpolation: the one-dimensional spline with its end condition, evaluation
// by segment inside and outside the knots, the curve's length and samples even in its
// parameter, and the curves it refuses.
#include <cam/csplineinterpolation.h>
#include <cam/cubic_spline.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(QList<X3Point>)

namespace
{

QString text(const X3Point &p)
{
    return QStringLiteral("(%1, %2, %3)")
        .arg(p.x, 0, 'g', 10)
        .arg(p.y, 0, 'g', 10)
        .arg(p.z, 0, 'g', 10);
}

bool near(const X3Point &a, const X3Point &b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

} // namespace

class TestCSplineInterpolation : public QObject
{
    Q_OBJECT

private slots:
    void samples_data()
    {
        QTest::addColumn<QList<X3Point>>("curve");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("length");
        QTest::addColumn<QList<X3Point>>("expected");

        // 20 / 5 = 4 samples, t = 0, 1/3, 2/3, 1 on a straight line.
        QTest::newRow("straight") << QList<X3Point>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}} << 5.0
                                  << 20.0
                                  << QList<X3Point>{
                                         {0, 0, 0}, {20.0 / 3, 0, 0}, {40.0 / 3, 0, 0}, {20, 0, 0}};
        // 28.2843 / 5 rounds to 6. y over t = 0, 0.5, 1 has c = 0, -96, -96: the segment
        // ending at t = 0.5 is 10 + 4 d - 48 d^2 - 32 d^3, the one ending at t = 1 is
        // -44 d - 48 d^2 (d = t - its knot).
        const QList<X3Point> archSamples{{0, 0, 0},     {4, 5.344, 0}, {8, 9.152, 0},
                                         {12, 9.92, 0}, {16, 6.88, 0}, {20, 0, 0}};
        QTest::newRow("arch") << QList<X3Point>{{0, 0, 0}, {10, 10, 0}, {20, 0, 0}} << 5.0
                              << 2 * std::sqrt(200.0) << archSamples;
        // The same arch in z: the coordinates keep to their own splines.
        QList<X3Point> archInZ;
        for (const X3Point &p : archSamples)
            archInZ << X3Point(p.x, 0, p.y);
        QTest::newRow("arch in z") << QList<X3Point>{{0, 0, 0}, {10, 0, 10}, {20, 0, 0}} << 5.0
                                   << 2 * std::sqrt(200.0) << archInZ;
        // 3.5 rounds to 4. x over t = 0, 0.5, 1 has c = 0, 7.2, 7.2: 1.4 t + 2.4 t^3 up to
        // the middle knot, then 1 + 3.2 (t - 0.5) + 3.6 (t - 0.5)^2.
        QTest::newRow("exactly 3.5 steps")
            << QList<X3Point>{{0, 0, 0}, {1, 0, 0}, {3.5, 0, 0}} << 1.0 << 3.5
            << QList<X3Point>{{0, 0, 0}, {5.0 / 9, 0, 0}, {49.0 / 30, 0, 0}, {3.5, 0, 0}};
        // 3.4 rounds to 3: the first point, the one at t = 0.5 (the middle knot), the last.
        QTest::newRow("shorter than 3.5 steps")
            << QList<X3Point>{{0, 0, 0}, {1, 0, 0}, {3.4, 0, 0}} << 1.0 << 3.4
            << QList<X3Point>{{0, 0, 0}, {1, 0, 0}, {3.4, 0, 0}};
        QTest::newRow("a step longer than the curve")
            << QList<X3Point>{{0, 0, 0}, {1, 1, 1}, {2, 0, 2}} << 100.0 << 2 * std::sqrt(3.0)
            << QList<X3Point>{{0, 0, 0}, {1, 1, 1}, {2, 0, 2}};
    }

    void samples()
    {
        QFETCH(QList<X3Point>, curve);
        QFETCH(double, step);
        QFETCH(double, length);
        QFETCH(QList<X3Point>, expected);

        CSplineInterpolation interpolator;
        QVERIFY(interpolator.buildSpline(curve));
        QCOMPARE(interpolator.pointCount, curve.size());
        QVERIFY(std::fabs(interpolator.length - length) < 1e-9);
        // The build's arrays are gone once the splines hold their own tuples.
        QVERIFY(interpolator.params.empty());
        QVERIFY(interpolator.values.empty());

        const QList<X3Point> *samples = interpolator.getSpline(step);
        QCOMPARE(samples, &interpolator.samples);
        QCOMPARE(samples->size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(near(samples->at(i), expected.at(i), 1e-9),
                     qPrintable(QStringLiteral("sample %1 %2, expected %3")
                                    .arg(i)
                                    .arg(text(samples->at(i)), text(expected.at(i)))));
        // t = 0 and t = 1 are the curve's ends.
        QVERIFY(near(samples->first(), curve.first(), 1e-12));
        QVERIFY(near(samples->last(), curve.last(), 1e-12));

        interpolator.clear();
        QVERIFY(interpolator.samples.isEmpty());
        // The splines stay: the curve can be sampled again.
        QCOMPARE(interpolator.getSpline(step)->size(), expected.size());
    }

    void secondDerivativesOfTheArch()
    {
        CSplineInterpolation interpolator;
        QVERIFY(interpolator.buildSpline({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}));
        const cubic_spline &y = interpolator.splineY;
        QCOMPARE(y.n, size_t(3));
        QCOMPARE(y.tuples[0].c, 0.0);
        // Not 0 at the last knot: the last interior row applied once more.
        QVERIFY(std::fabs(y.tuples[1].c + 96) < 1e-9);
        QVERIFY(std::fabs(y.tuples[2].c + 96) < 1e-9);
        QVERIFY(std::fabs(y.tuples[1].b - 4) < 1e-9);
        QVERIFY(std::fabs(y.tuples[2].b + 44) < 1e-9);
    }

    void evaluation()
    {
        cubic_spline spline;
        QVERIFY(!spline.built());
        QVERIFY(std::isnan(spline.f(0.5)));

        // Seven knots of uneven spacing: the search must find each one's segment.
        const double x[] = {0, 0.1, 0.35, 0.4, 0.7, 0.95, 1};
        double y[7];
        for (int i = 0; i < 7; ++i)
            y[i] = std::sin(3 * x[i]) + x[i] * x[i];
        QVERIFY(spline.build_spline(x, y, 7));
        for (int i = 0; i < 7; ++i)
            QVERIFY2(std::fabs(spline.f(x[i]) - y[i]) < 1e-12, qPrintable(QString::number(i)));
        // Between knots the pieces join without a step.
        for (int i = 1; i < 6; ++i) {
            const double below = spline.f(x[i] - 1e-9), above = spline.f(x[i] + 1e-9);
            QVERIFY2(std::fabs(below - above) < 1e-6, qPrintable(QString::number(i)));
        }

        // Outside the knots the end segments go on: a straight line stays one.
        const double t[] = {0, 0.5, 1};
        const double v[] = {0, 10, 20};
        QVERIFY(spline.build_spline(t, v, 3));
        QCOMPARE(spline.n, size_t(3));
        QVERIFY(std::fabs(spline.f(-0.5) + 10) < 1e-12);
        QVERIFY(std::fabs(spline.f(1.5) - 30) < 1e-12);

        spline.free_mem();
        QVERIFY(std::isnan(spline.f(0.5)));
        // Two knots build nothing: the end condition would divide 0 by 0.
        QVERIFY(!spline.build_spline(t, v, 2));
        QVERIFY(std::isnan(spline.f(0.5)));
        QCOMPARE(spline.n, size_t(0));
    }

    void refusedCurves_data()
    {
        QTest::addColumn<QList<X3Point>>("curve");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("none") << QList<X3Point>{};
        QTest::newRow("one point") << QList<X3Point>{{1, 2, 0}};
        QTest::newRow("two points") << QList<X3Point>{{1, 2, 0}, {3, 4, 0}};
        QTest::newRow("not a number") << QList<X3Point>{{0, 0, 0}, {nan, 1, 0}, {2, 0, 0}};
        QTest::newRow("length beyond a double")
            << QList<X3Point>{{0, 0, 0}, {1e200, 0, 0}, {2e200, 0, 0}};
    }

    void refusedCurves()
    {
        QFETCH(QList<X3Point>, curve);
        CSplineInterpolation interpolator;
        // A good curve first: the refused one must not leave its splines behind.
        QVERIFY(interpolator.buildSpline({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}));
        QVERIFY(!interpolator.buildSpline(curve));
        QCOMPARE(interpolator.pointCount, curve.size());
        QCOMPARE(interpolator.length, 0.0);
        QVERIFY(interpolator.getSpline(5.0)->isEmpty());
        QVERIFY(!interpolator.splineX.built());
    }

    void samplesOfALongCurveAreBounded()
    {
        CSplineInterpolation interpolator;
        QVERIFY(interpolator.buildSpline({{0, 0, 0}, {1e9, 0, 0}, {2e9, 0, 0}}));
        const QList<X3Point> *samples = interpolator.getSpline(5.0);
        QCOMPARE(samples->size(), CSplineInterpolation::MaxSamples);
        QCOMPARE(samples->first().x, 0.0);
        QCOMPARE(samples->last().x, 2e9);
        // A step that is no length gives nothing rather than a division by it.
        QVERIFY(interpolator.getSpline(0.0)->isEmpty());
        QVERIFY(interpolator.getSpline(-1.0)->isEmpty());
        QVERIFY(interpolator.getSpline(std::numeric_limits<double>::quiet_NaN())->isEmpty());
    }
};

ZEL_TEST(TestCSplineInterpolation)
#include "tst_csplineinterpolation.moc"
