// CADSpline's basis matrices and functions, Bernstein polynomials and Bezier evaluation.
#include <cam/cadspline.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <memory>

namespace
{

// The matrix of `name`, as stored.
double *basisMatrix(const QString &name)
{
    // The names spell out the arguments, as in "overhauser_nur 0.25", and must match the table in
    // matrices_data() exactly. A string keeps the table free of pointers, so a matrix is created
    // when its row runs and the test that asked for it becomes its owner.
    if (name == "bezier")
        return CADSpline::basis_matrix_bezier();
    if (name == "b_uni")
        return CADSpline::basis_matrix_b_uni();
    if (name == "beta_uni 1 0")
        return CADSpline::basis_matrix_beta_uni(1, 0);
    if (name == "hermite")
        return CADSpline::basis_matrix_hermite();
    if (name == "overhauser_uni")
        return CADSpline::basis_matrix_overhauser_uni();
    if (name == "overhauser_nonuni 0.5 0.5")
        return CADSpline::basis_matrix_overhauser_nonuni(0.5, 0.5);
    if (name == "overhauser_uni_l")
        return CADSpline::basis_matrix_overhauser_uni_l();
    if (name == "overhauser_uni_r")
        return CADSpline::basis_matrix_overhauser_uni_r();
    if (name == "overhauser_nul 0.5")
        return CADSpline::basis_matrix_overhauser_nul(0.5);
    if (name == "overhauser_nur 0.25")
        return CADSpline::basis_matrix_overhauser_nur(0.25);
    // A misspelt name ends here and fails the null check in matrices() rather than comparing some
    // other matrix.
    return nullptr;
}

} // namespace

// The matrices are compared entry by entry and one is also applied to data. The basis functions
// and Bernstein polynomials are checked at single parameters, partly against values and partly
// against each other.
class TstCADSplineBasis : public QObject
{
    Q_OBJECT

private slots:
    void matrices_data();
    void matrices();
    void nonuniformOverhauserBlendsParabolas();
    void basisFunctions_data();
    void basisFunctions();
    void betaBasisSumsToOne();
    void bernstein_data();
    void bernstein();
    void bezier();
    void refused();
};

void TstCADSplineBasis::matrices_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("order");
    // Row by row, as written; the routines store them by columns.
    QTest::addColumn<QVector<double>>("rows");
    // The rows belong to the powers of u from the highest down to 1, the columns to the control
    // points. At u = 0 the last row alone counts, here (1, 0, 0, 0), so the curve starts at the
    // first point.
    QTest::newRow("Bezier") << "bezier" << 4
                            << QVector<double>{-1, 3, -3, 1, 3, -6, 3, 0, -3, 3, 0, 0, 1, 0, 0, 0};
    const QVector<double> bUni{-1.0 / 6, 3.0 / 6, -3.0 / 6, 1.0 / 6, 3.0 / 6, -6.0 / 6, 3.0 / 6, 0,
                               -3.0 / 6, 0,       3.0 / 6,  0,       1.0 / 6, 4.0 / 6,  1.0 / 6, 0};
    QTest::newRow("uniform B-spline") << "b_uni" << 4 << bUni;
    // Bias 1 and tension 0 make the beta-spline the B-spline.
    QTest::newRow("beta-spline, bias 1, tension 0") << "beta_uni 1 0" << 4 << bUni;
    // The columns here are not four points but the values at both ends followed by the slopes at
    // both ends. At u = 1 the first column adds up to 2 - 3 + 0 + 1 = 0 and the second to -2 + 3 =
    // 1, leaving the end value.
    QTest::newRow("Hermite") << "hermite" << 4
                             << QVector<double>{2, -2, 1, 1, -3, 3, -2, -1, 0, 0, 1, 0, 1, 0, 0, 0};
    // The last row picks the second point at u = 0, and the column sums (0, 0, 1, 0) pick the
    // third at u = 1, so the span runs between the two middle points.
    const QVector<double> catmullRom{-0.5, 1.5, -1.5, 0.5, 1, -2.5, 2, -0.5,
                                     -0.5, 0,   0.5,  0,   0, 1,    0, 0};
    QTest::newRow("uniform Overhauser") << "overhauser_uni" << 4 << catmullRom;
    // Even blending gives the uniform matrix.
    QTest::newRow("nonuniform Overhauser, even blend")
        << "overhauser_nonuni 0.5 0.5" << 4 << catmullRom;
    // With three rows the powers are u^2, u and 1. This is the parabola through three points at u
    // = 0, 0.5 and 1: at 0.5 the weights come to (0.5 - 1.5 + 1, -1 + 2, 0.5 - 0.5) = (0, 1, 0).
    // Both uniform end matrices are expected to equal it.
    const QVector<double> endParabola{2, -4, 2, -3, 4, -1, 1, 0, 0};
    QTest::newRow("uniform Overhauser, left end") << "overhauser_uni_l" << 3 << endParabola;
    QTest::newRow("uniform Overhauser, right end") << "overhauser_uni_r" << 3 << endParabola;
    // 1/a, -1/(a(1-a)), 1/(1-a); -(1+a)/a, 1/(a(1-a)), -a/(1-a); 1, 0, 0.
    QTest::newRow("nonuniform Overhauser, left end, 0.5")
        << "overhauser_nul 0.5" << 3 << endParabola;
    // The formula above with a = 0.25. The parameter is the position of the middle point: at u =
    // 0.25 the first column gives 0.25 - 1.25 + 1 = 0 and the second -1/3 + 4/3 = 1.
    QTest::newRow("nonuniform Overhauser, right end, 0.25")
        << "overhauser_nur 0.25" << 3
        << QVector<double>{4, -16.0 / 3, 4.0 / 3, -5, 16.0 / 3, -1.0 / 3, 1, 0, 0};
}

void TstCADSplineBasis::matrices()
{
    QFETCH(QString, name);
    QFETCH(int, order);
    QFETCH(QVector<double>, rows);
    const std::unique_ptr<double[]> m(basisMatrix(name));
    QVERIFY(m);
    for (int row = 0; row < order; ++row) {
        for (int column = 0; column < order; ++column) {
            // The two sides use different orders. Row 1, column 0 of a 4 by 4 matrix is m[1] but
            // rows[4]. With the same index on both sides, matrices that are not symmetric, such as
            // the Hermite one, would be compared with their transpose.
            const double got = m[size_t(row + order * column)];
            QVERIFY2(std::fabs(got - rows[row * order + column]) < 1e-12,
                     qPrintable(QString("(%1, %2) = %3").arg(row).arg(column).arg(got)));
        }
    }
}

void TstCADSplineBasis::nonuniformOverhauserBlendsParabolas()
{
    // Points 0, 1, 2, 3 at blending 0.25 and 0.75: the span runs from the second point (u = 0)
    // to the third (u = 1), the first parabola meets the first point at u = -1/3, the second
    // meets the last at u = 4/3. On the data y = u^2 both parabolas are the same, so the
    // spline is u^2 itself: weights of y(-1/3), y(0), y(1), y(4/3) give 1/9, 0, 1, 16/9.
    const std::unique_ptr<double[]> m(CADSpline::basis_matrix_overhauser_nonuni(0.25, 0.75));
    QVERIFY(m);
    const double y[4] = {1.0 / 9, 0, 1, 16.0 / 9};
    // The values include both ends of the span, where the curve must meet the second and third
    // points, 0 and 1.
    for (double u : {0.0, 0.3, 0.5, 1.0}) {
        // The powers stand in the order of the matrix rows, highest first; another order would
        // pair them with the wrong coefficients.
        const double powers[4] = {u * u * u, u * u, u, 1};
        double value = 0;
        // This is the product of the powers, the matrix and the data. At u = 0.5 it has to give
        // 0.25.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                value += powers[row] * m[size_t(row + 4 * column)] * y[column];
        }
        QVERIFY2(std::fabs(value - u * u) < 1e-12, qPrintable(QString::number(value)));
    }
}

void TstCADSplineBasis::basisFunctions_data()
{
    QTest::addColumn<double>("tval");
    QTest::addColumn<double>("value");
    // Knots 0 .. 4: 1/6 and 2/3 at the inner knots, u^3/6 rising, 0 outside.
    QTest::newRow("left end") << 0.0 << 0.0;
    // Half way up the first span the value is 0.5^3 / 6 = 1/48. The function is symmetric about
    // knot 2, so 3.5 repeats this value and 2.5 repeats the one at 1.5.
    QTest::newRow("rising") << 0.5 << 1.0 / 48;
    QTest::newRow("second knot") << 1.0 << 1.0 / 6;
    // u = 0.5 on the second span: (((-1.5 + 3) 0.5 + 3) 0.5 + 1) / 6.
    QTest::newRow("second span") << 1.5 << 2.875 / 6;
    QTest::newRow("middle knot") << 2.0 << 2.0 / 3;
    QTest::newRow("third span") << 2.5 << 2.875 / 6;
    QTest::newRow("falling") << 3.5 << 1.0 / 48;
    QTest::newRow("right end") << 4.0 << 0.0;
    // A parameter past the last knot is not an error; the function is simply 0 there.
    QTest::newRow("beyond") << 7.0 << 0.0;
}

void TstCADSplineBasis::basisFunctions()
{
    QFETCH(double, tval);
    QFETCH(double, value);
    const double knots[5] = {0, 1, 2, 3, 4};
    QVERIFY(std::fabs(CADSpline::basis_function_b_val(knots, tval) - value) < 1e-12);
    // With bias 1 and tension 0 the beta-spline function must be the B-spline function, so both
    // are held to one table.
    QVERIFY(std::fabs(CADSpline::basis_function_beta_val(1, 0, knots, tval) - value) < 1e-12);
}

void TstCADSplineBasis::betaBasisSumsToOne()
{
    // The four beta-spline functions over a point sum to 1 for any bias and tension.
    for (double tval : {0.0, 0.3, 0.75}) {
        double sum = 0;
        // A function spans four intervals, so over [0, 1) those starting at -3, -2, -1 and 0 are
        // the ones that can contribute. Leaving one out would make the sum fall short wherever
        // that function is not 0.
        for (int k = -3; k <= 0; ++k) {
            const double knots[5] = {double(k), k + 1.0, k + 2.0, k + 3.0, k + 4.0};
            sum += CADSpline::basis_function_beta_val(2, 3, knots, tval);
        }
        QVERIFY2(std::fabs(sum - 1) < 1e-12, qPrintable(QString::number(sum)));
    }
}

void TstCADSplineBasis::bernstein_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("x");
    QTest::addColumn<QVector<double>>("values");
    QTest::newRow("degree 0") << 0 << 0.0 << 1.0 << 0.3 << QVector<double>{1};
    QTest::newRow("degree 2 at 0.5") << 2 << 0.0 << 1.0 << 0.5 << QVector<double>{0.25, 0.5, 0.25};
    // (3/4)^3, 3 (1/4)(3/4)^2, 3 (1/4)^2 (3/4), (1/4)^3.
    QTest::newRow("degree 3 at 0.25") << 3 << 0.0 << 1.0 << 0.25
                                      << QVector<double>{27.0 / 64, 27.0 / 64, 9.0 / 64, 1.0 / 64};
    // The interval affects nothing but the scaled position: 3 lies half way between 2 and 4, so
    // the weights are those of degree 2 at 0.5. Likewise 2 lies a quarter of the way from 1 to 5,
    // which gives 0.75 and 0.25.
    QTest::newRow("degree 2 on [2, 4] at 3")
        << 2 << 2.0 << 4.0 << 3.0 << QVector<double>{0.25, 0.5, 0.25};
    QTest::newRow("degree 1 on [1, 5] at 2") << 1 << 1.0 << 5.0 << 2.0 << QVector<double>{0.75, 0.25};
}

void TstCADSplineBasis::bernstein()
{
    QFETCH(int, n);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, x);
    QFETCH(QVector<double>, values);
    const std::unique_ptr<double[]> ab(CADSpline::bpab(n, a, b, x));
    QVERIFY(ab);
    // bp01 takes no interval and can be compared just for the rows on [0, 1]. The exact comparison
    // is fine, since 0 and 1 come straight from the table.
    const std::unique_ptr<double[]> unit(a == 0 && b == 1 ? CADSpline::bp01(n, x) : nullptr);
    // Degree n has n + 1 polynomials, hence the inclusive bound; degree 0 still has one, the
    // constant 1.
    for (int i = 0; i <= n; ++i) {
        QVERIFY2(std::fabs(ab[size_t(i)] - values[i]) < 1e-12, qPrintable(QString::number(ab[size_t(i)])));
        if (unit)
            QVERIFY(std::fabs(unit[size_t(i)] - values[i]) < 1e-12);
    }
}

void TstCADSplineBasis::bezier()
{
    // The quadratic over (0, 0), (1, 2), (2, 0) at 0.5: 0.25 (0, 0) + 0.5 (1, 2) + 0.25 (2, 0).
    const double xc[3] = {0, 1, 2};
    const double yc[3] = {0, 2, 0};
    double x = -1;
    double y = -1;
    // The degree is passed, not the number of control points: 2 stands for three points. The
    // results come back through the pointers, over starting values of -1 that differ from the
    // expected 1.
    CADSpline::bc_val(2, 0.5, xc, yc, &x, &y);
    QCOMPARE(x, 1.0);
    QCOMPARE(y, 1.0);
    // Degree 3 on [1, 3] at 2.2 (u = 0.6): weights 0.064, 0.288, 0.432, 0.216.
    const double values[4] = {1, -2, 4, 0.5};
    // The sum is 0.064 - 0.576 + 1.728 + 0.108 = 1.324.
    const double expected = 0.064 - 2 * 0.288 + 4 * 0.432 + 0.5 * 0.216;
    // Both functions evaluate the same polynomial but order their arguments differently: bez_val
    // takes the position right after the degree, bpab_approx takes it last. All of these are
    // numbers that convert silently, so a mix-up of position and interval would still compile.
    QVERIFY(std::fabs(CADSpline::bez_val(3, 2.2, 1, 3, values) - expected) < 1e-12);
    QVERIFY(std::fabs(CADSpline::bpab_approx(3, 1, 3, values, 2.2) - expected) < 1e-12);
}

void TstCADSplineBasis::refused()
{
    // One capture serves the whole test and keeps its lines, so the texts looked for must name
    // their routine; a general phrase could be met by an earlier call.
    LogCapture capture;
    QVERIFY(!CADSpline::bpab(2, 3, 3, 1));
    QVERIFY(capture.contains("BPAB - Fatal error!"));
    QVERIFY(capture.contains("  A = B = "));
    const double values[3] = {1, 2, 3};
    // This function returns a plain number, and 0 could also be a genuine value. The log lines
    // checked next tell the refusal apart, which is why they matter more here than for the
    // routines that return null.
    QCOMPARE(CADSpline::bez_val(2, 1, 2, 2, values), 0.0);
    QVERIFY(capture.contains("BEZ_VAL - Fatal error!"));
    QVERIFY(capture.contains("  Null interval, A = B = "));
    QCOMPARE(CADSpline::bpab_approx(2, 2, 2, values, 1), 0.0);
    // A negative degree has no polynomials, whereas degree 0 is valid, as the first row of
    // bernstein_data() shows.
    QVERIFY(!CADSpline::bp01(-1, 0.5));
    // The matrix contains 1/a, which does not exist for a = 0.
    QVERIFY(!CADSpline::basis_matrix_overhauser_nul(0));
    // The second parabola meets the last point at u = 4/3 for blending 0.75, that is 1 / 0.75. At
    // blending 1 this becomes u = 1, where the third point already lies, and no parabola can pass
    // through both.
    QVERIFY(!CADSpline::basis_matrix_overhauser_nonuni(0.5, 1));
    // Bias 1, tension -12 make the beta-spline's divisor 0.
    QVERIFY(!CADSpline::basis_matrix_beta_uni(1, -12));
    const double t[3] = {0, 1, 2};
    QCOMPARE(CADSpline::basis_matrix_tmp(3, 3, values, 3, t, values, 1), 0.0);
    QVERIFY(capture.contains("BASIS_MATRIX_TMP - Fatal error!"));
}

ZEL_TEST(TstCADSplineBasis)
#include "tst_cadsplinebasis.moc"
