#include <support/zeltestregistry.h>
#include <unreferenced/kspline.h>
#include <unreferenced/ksplinematrix.h>

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

class TstKSplineRoots : public QObject
{
    Q_OBJECT

private slots:
    void eps();
    void linearRoots_data();
    void linearRoots();
    void quadraticRoots_data();
    void quadraticRoots();
    void cubicRoots_data();
    void cubicRoots();
    void cubicZeroRootIsExact();
    void cubicOverflowingCoefficientsKeepZero();
    void bandMatrixSolves();
};

using RootList = QVector<double>;

void TstKSplineRoots::eps()
{
    QCOMPARE(get_eps(), 2.220446049250313e-16);
    QCOMPARE(get_eps(), std::ldexp(1.0, -52));
}

void TstKSplineRoots::linearRoots_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<RootList>("roots");
    QTest::newRow("every x, 0 chosen") << 0.0 << 0.0 << RootList{0.0};
    QTest::newRow("no x") << 1.0 << 0.0 << RootList{};
    QTest::newRow("one root") << -7.5 << 2.5 << RootList{3.0};
}

void TstKSplineRoots::linearRoots()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(RootList, roots);
    QCOMPARE(solve_linear(a, b), roots);
}

void TstKSplineRoots::quadraticRoots_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<RootList>("roots");
    // (x - 2)(x - 5) = 10 - 7x + x^2.
    QTest::newRow("two roots") << 10.0 << -7.0 << 1.0 << RootList{2.0, 5.0};
    QTest::newRow("none") << 4.0 << 0.0 << 1.0 << RootList{};
    QTest::newRow("linear when c is 0") << -6.0 << 3.0 << 0.0 << RootList{2.0};
    // (x - 0.1)^2: the discriminant computes to rounding noise, not 0; one root all the same.
    QTest::newRow("double root within rounding") << 0.1 * 0.1 << -0.2 << 1.0 << RootList{0.1};
    QTest::newRow("double root, millimetres") << 156.25 << -25.0 << 1.0 << RootList{12.5};
}

void TstKSplineRoots::quadraticRoots()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(RootList, roots);
    RootList found = solve_quadratic(a, b, c, 2);
    std::sort(found.begin(), found.end());
    QCOMPARE(found.size(), roots.size());
    for (int i = 0; i < roots.size(); ++i)
        QVERIFY2(std::fabs(found[i] - roots[i]) < 1e-12, qPrintable(QString::number(found[i], 'g', 17)));
}

void TstKSplineRoots::cubicRoots_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("d");
    QTest::addColumn<RootList>("roots");
    QTest::newRow("triple root (x - 1)^3") << -1.0 << 3.0 << -3.0 << 1.0 << RootList{1.0};
    // (x - 5)(x + 2)(x - 12.5) = 125 + 27.5x - 15.5x^2 + x^3, scaled by 2: sorted whatever
    // order the formula gives.
    QTest::newRow("three roots, sorted")
        << 2.0 * 125.0 << 2.0 * 27.5 << 2.0 * (-15.5) << 2.0 << RootList{-2.0, 5.0, 12.5};
    // (x - 3)^2 (x + 1) = 9 + 3x - 5x^2 + x^3.
    QTest::newRow("double root") << 9.0 << 3.0 << -5.0 << 1.0 << RootList{-1.0, 3.0};
    // (x - 4)(x^2 + 1) = -4 + x - 4x^2 + x^3.
    QTest::newRow("one real root") << -4.0 << 1.0 << -4.0 << 1.0 << RootList{4.0};
    QTest::newRow("quadratic when d is 0") << 10.0 << -7.0 << 1.0 << 0.0 << RootList{2.0, 5.0};
}

void TstKSplineRoots::cubicRoots()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, d);
    QFETCH(RootList, roots);
    const RootList found = solve_cubic(a, b, c, d, 1);
    QCOMPARE(found.size(), roots.size());
    for (int i = 0; i < roots.size(); ++i)
        QVERIFY2(std::fabs(found[i] - roots[i]) < 1e-9,
                 qPrintable(QString::number(found[i], 'g', 17)));
}

void TstKSplineRoots::cubicZeroRootIsExact()
{
    // x (x - 0.3)(x + 0.7) = -0.21x + 0.4x^2 + x^3: with a = 0 the zero root comes back exactly 0.
    const RootList found = solve_cubic(0.0, -0.21, 0.4, 1.0, 1);
    QCOMPARE(found.size(), 3);
    QVERIFY(std::fabs(found[0] + 0.7) < 1e-12);
    QCOMPARE(found[1], 0.0);
    QVERIFY(std::fabs(found[2] - 0.3) < 1e-12);
}

void TstKSplineRoots::cubicOverflowingCoefficientsKeepZero()
{
    // The discriminant overflows to not-a-number; zero is a root all the same, and the program
    // goes on.
    const RootList found = solve_cubic(0.0, 1e300, -1e300, 1e-300, 1);
    QVERIFY(found.contains(0.0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(solve_cubic(nan, 1.0, 2.0, 3.0, 1).size() <= 3);
}

void TstKSplineRoots::bandMatrixSolves()
{
    // 4 x 4 with one band above and two below:
    // [ 4 1 0 0 ]      [ 1 ]   [ 6 ]
    // [ 1 4 1 0 ]  x = [ 2 ] = [ 12 ]
    // [ 2 1 4 1 ]      [ 3 ]   [ 20 ]
    // [ 0 2 1 4 ]      [ 4 ]   [ 23 ]
    KSplineMatrix a(4, 1, 2);
    QCOMPARE(a.dim(), 4);
    QCOMPARE(a.num_upper(), 1);
    QCOMPARE(a.num_lower(), 2);
    for (int i = 0; i < 4; ++i) {
        a(i, i) = 4.0;
        if (i + 1 < 4)
            a(i, i + 1) = 1.0;
        if (i >= 1)
            a(i, i - 1) = 1.0;
    }
    a(2, 0) = 2.0;
    a(3, 1) = 2.0;
    a(3, 2) = 1.0;
    const QVector<double> x = a.lu_solve({6.0, 12.0, 20.0, 23.0}, false);
    const QVector<double> expected = {1.0, 2.0, 3.0, 4.0};
    for (int i = 0; i < 4; ++i)
        QVERIFY(std::fabs(x[i] - expected[i]) < 1e-12);
    QVERIFY(std::fabs(a.saved_diag(0) - 0.25) < 1e-15);
    // Decomposed once, it solves another right-hand side.
    const QVector<double> y = a.lu_solve({4.0, 1.0, 2.0, 0.0}, true);
    QVERIFY(std::fabs(y[0] - 1.0) < 1e-12 && std::fabs(y[1]) < 1e-12);

    KSplineMatrix singular(2, 1, 1);
    singular(0, 1) = 1.0;
    singular(1, 0) = 1.0;
    QVERIFY(!singular.lu_decompose_regular());
}

ZEL_TEST(TstKSplineRoots)
#include "tst_ksplineroots.moc"
