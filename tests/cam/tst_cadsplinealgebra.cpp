// CADSpline's tridiagonal and general solvers, divided differences and least-squares fits.
#include <cam/cadspline.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <memory>

// Checks CADSpline's linear solvers, Newton interpolation and polynomial fits on small problems
// with known answers. The solver tests start from a solution and its right side, while the
// interpolation and fitting tests first compute coefficients and then pass them to the matching
// evaluation function. Routines that return an array signal refusal by a null pointer. The fitting
// and difference routines write into the caller's arrays instead, so those arrays are filled
// beforehand with a marker value that must survive a refused call. Most refusals are also
// confirmed by the captured log.
class TstCADSplineAlgebra : public QObject
{
    Q_OBJECT

private slots:
    void tridiagonal_data();
    void tridiagonal();
    void tridiagonalZeroDiagonal();
    void tridiagonalUniform();
    void general_data();
    void general();
    void generalZeroPivot();
    void dividedDifferences();
    void dividedDifferencesEqualAbscissas();
    void leastSquares_data();
    void leastSquares();
    void leastSquaresRefused();
    void leastSquaresOld();
    void leastSquaresOldRefused_data();
    void leastSquaresOldRefused();
};

void TstCADSplineAlgebra::tridiagonal_data()
{
    // The band by columns: A(j - 1, j), A(j, j), A(j + 1, j).
    QTest::addColumn<QVector<double>>("band");
    // Three numbers per column put A(i, j) at index 3j + 1 + i - j. In the unsymmetric matrix the
    // middle column (1, 5, 1) occupies indices 3 to 5. The first and last numbers of the band lie
    // outside the matrix and are 0.
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("b");
    // (2 1 0; 1 3 1; 0 1 2) (1, 2, 3) = (4, 10, 8).
    QTest::newRow("symmetric") << QVector<double>{0, 2, 1, 1, 3, 1, 1, 2, 0}
                               << QVector<double>{1, 2, 3} << QVector<double>{4, 10, 8};
    // (4 1 0; 2 5 3; 0 1 6) (1, -1, 2) = (3, 3, 11).
    QTest::newRow("unsymmetric") << QVector<double>{0, 4, 2, 1, 5, 1, 3, 6, 0}
                                 << QVector<double>{1, -1, 2} << QVector<double>{3, 3, 11};
    // With a single unknown both neighbours of the diagonal fall outside the matrix, and the
    // solution is just 10 / 4.
    QTest::newRow("order 1") << QVector<double>{0, 4, 0} << QVector<double>{2.5}
                             << QVector<double>{10};
}

void TstCADSplineAlgebra::tridiagonal()
{
    QFETCH(QVector<double>, band);
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, b);
    const int n = x.size();
    // The product comes first because it needs the original band. The solver below gets a writable
    // pointer to the same data, so the band must not be relied on after that call.
    const std::unique_ptr<double[]> product(CADSpline::d3_mxv(n, band.constData(), x.constData()));
    QVERIFY(product);
    for (int i = 0; i < n; ++i)
        QCOMPARE(product[size_t(i)], b[i]);
    // Solving takes b from the table rather than the product just computed, so an error in the
    // multiplication cannot cancel one in the solver.
    const std::unique_ptr<double[]> solution(CADSpline::d3_np_fs(n, band.data(), b.constData()));
    QVERIFY(solution);
    for (int i = 0; i < n; ++i)
        QVERIFY2(std::fabs(solution[size_t(i)] - x[i]) < 1e-12, qPrintable(QString::number(solution[size_t(i)])));
}

void TstCADSplineAlgebra::tridiagonalZeroDiagonal()
{
    // This is the matrix (2 1 0; 1 0 1; 0 1 2). Its determinant is -4, so a solution exists, but
    // the solver still refuses a zero on the diagonal and returns null.
    double band[9] = {0, 2, 1, 1, 0, 1, 1, 2, 0};
    const double b[3] = {1, 2, 3};
    QVERIFY(!CADSpline::d3_np_fs(3, band, b));
}

void TstCADSplineAlgebra::tridiagonalUniform()
{
    // The diagonal takes the first draws of the generator: 16807 and 16807^2 = 282475249 from
    // seed 1; the band's corners outside the matrix are 0.
    int seed = 1;
    // The seed is passed by address because the generator writes its new state back, which the
    // check on seed further down relies on.
    const std::unique_ptr<double[]> band(CADSpline::d3_uniform(3, &seed));
    QVERIFY(band);
    // In the band layout the diagonal of column j sits at 3j + 1, so the first two draws are at
    // indices 1 and 4. After scaling they are about 0.0000078 and 0.1315.
    QCOMPARE(band[1], 16807 * 4.656612875e-10);
    QCOMPARE(band[4], 282475249 * 4.656612875e-10);
    QCOMPARE(band[0], 0.0);
    QCOMPARE(band[8], 0.0);
    // These are the third diagonal entry (7) and the four entries beside the diagonal. Just their
    // range is checked, with both 0 and 1 excluded.
    for (int i : {2, 3, 5, 6, 7})
        QVERIFY(band[size_t(i)] > 0 && band[size_t(i)] < 1);
    QVERIFY(seed != 1);
    // A generator that multiplies its state could never leave 0, so that seed is refused instead
    // of yielding a band of zeros.
    int zero = 0;
    LogCapture capture;
    QVERIFY(!CADSpline::d3_uniform(3, &zero));
    QVERIFY(capture.contains("  Input value of SEED = 0."));
}

void TstCADSplineAlgebra::general_data()
{
    // By columns.
    QTest::addColumn<QVector<double>>("a");
    // The matrix is stored column after column: {0, 2, 1, 1} is (0 1; 2 1), not its transpose.
    // Reading it by rows would give another system and another solution.
    QTest::addColumn<QVector<double>>("b");
    QTest::addColumn<QVector<double>>("x");
    // (0 1; 2 1) (3, 4) = (4, 10): the first pivot needs the row exchange.
    QTest::newRow("row exchange") << QVector<double>{0, 2, 1, 1} << QVector<double>{4, 10}
                                  << QVector<double>{3, 4};
    // (1 2 3; 4 5 6; 7 8 10) (1, 1, 1) = (6, 15, 25).
    QTest::newRow("order 3") << QVector<double>{1, 4, 7, 2, 5, 8, 3, 6, 10}
                             << QVector<double>{6, 15, 25} << QVector<double>{1, 1, 1};
    // (2 0 0; 0 0 3; 0 5 0) (1, 2, 3) = (2, 9, 10).
    QTest::newRow("permutation") << QVector<double>{2, 0, 0, 0, 0, 5, 0, 3, 0}
                                 << QVector<double>{2, 9, 10} << QVector<double>{1, 2, 3};
}

void TstCADSplineAlgebra::general()
{
    QFETCH(QVector<double>, a);
    QFETCH(QVector<double>, b);
    QFETCH(QVector<double>, x);
    // The solver takes the matrix through a writable pointer, so a is not used again afterwards.
    // Unlike the other routines here, r8ge_fs_new is a free function and not a member of
    // CADSpline.
    const std::unique_ptr<double[]> solution(r8ge_fs_new(x.size(), a.data(), b.constData()));
    QVERIFY(solution);
    for (int i = 0; i < x.size(); ++i)
        QVERIFY2(std::fabs(solution[size_t(i)] - x[i]) < 1e-12, qPrintable(QString::number(solution[size_t(i)])));
}

void TstCADSplineAlgebra::generalZeroPivot()
{
    // (1 2; 2 4): the second column has nothing left after the first step.
    double a[4] = {1, 2, 2, 4};
    // This right side is consistent, since the second equation is twice the first, so infinitely
    // many solutions exist. The solver has to refuse all the same, because it cannot name a unique
    // one.
    const double b[2] = {1, 2};
    LogCapture capture;
    QVERIFY(!r8ge_fs_new(2, a, b));
    QVERIFY(capture.contains("R8GE_FS_NEW - Fatal error!"));
    // The steps are counted from 1. The first column still offers a pivot; after its elimination
    // the remaining entry is exactly 0, with no rounding in these numbers.
    QVERIFY2(capture.contains("  Zero pivot on step 2"), qPrintable(capture.lines().join('|')));
}

void TstCADSplineAlgebra::dividedDifferences()
{
    // y = x^3 - 2x^2 + 3 at 0, 1, 2, 4: f[0] = 3, f[0,1] = -1, f[0,1,2] = 1, f[0,1,2,4] = 1.
    const double x[4] = {0, 1, 2, 4};
    const double y[4] = {3, 2, 3, 35};
    double table[4] = {};
    // The table ends up with the top edge of the difference scheme. The slopes are -1, 1 and 16,
    // the second differences (1 + 1) / 2 = 1 and (16 - 1) / 3 = 5, and the third (5 - 1) / 4 = 1.
    CADSpline::data_to_dif(4, x, y, table);
    const double expected[4] = {3, -1, 1, 1};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::fabs(table[i] - expected[i]) < 1e-12, qPrintable(QString::number(table[i])));
    // None of these is a data point, and -1 lies outside the data, so the polynomial itself is
    // tested. At 3 the Newton form gives 3 - 3 + 3*2 + 3*2*1 = 12, the same as 27 - 18 + 3.
    for (double xval : {3.0, -1.0, 0.5}) {
        const double exact = xval * xval * xval - 2 * xval * xval + 3;
        QVERIFY(std::fabs(CADSpline::dif_val(4, x, table, xval) - exact) < 1e-12);
    }
}

void TstCADSplineAlgebra::dividedDifferencesEqualAbscissas()
{
    const double x[3] = {0, 2, 2};
    const double y[3] = {1, 2, 3};
    // The function returns nothing, so the marker 7 shows whether it wrote. It differs from the y
    // values: copying them into the table before the check would turn table[0] into 1.
    double table[3] = {7, 7, 7};
    LogCapture capture;
    CADSpline::data_to_dif(3, x, y, table);
    QVERIFY(capture.contains("DATA_TO_DIF - Fatal error!"));
    QVERIFY(capture.contains("  Two entries of XTAB are equal!"));
    QCOMPARE(table[0], 7.0);
    QCOMPARE(table[2], 7.0);
}

void TstCADSplineAlgebra::leastSquares_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("f");
    QTest::addColumn<QVector<double>>("w");
    QTest::addColumn<int>("terms");
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("derivative");
    // Exact data of (x - 1)^2: three terms give it back, (-0.5)^2 and 2 (-0.5).
    QTest::newRow("quadratic, three terms")
        << QVector<double>{-1, 0, 1, 2, 3} << QVector<double>{4, 1, 0, 1, 4}
        << QVector<double>{1, 1, 1, 1, 1} << 3 << 0.5 << 0.25 << -1.0;
    // The data lie exactly on a parabola, so the residuals are zero and the weights cannot shift
    // the fit. At 4 it gives 3^2 = 9 with slope 6.
    QTest::newRow("quadratic, uneven weights")
        << QVector<double>{-1, 0, 1, 2, 3} << QVector<double>{4, 1, 0, 1, 4}
        << QVector<double>{0.5, 2, 1, 3, 0.25} << 3 << 4.0 << 9.0 << 6.0;
    // x^2 on -1, 0, 1 by a line: its mean 2/3, flat.
    QTest::newRow("parabola by a line") << QVector<double>{-1, 0, 1} << QVector<double>{1, 0, 1}
                                        << QVector<double>{1, 1, 1} << 2 << 5.0 << 2.0 / 3 << 0.0;
    // One term: the weighted mean (1 1 + 3 3) / 4.
    QTest::newRow("weighted mean") << QVector<double>{0, 1} << QVector<double>{1, 3}
                                   << QVector<double>{1, 3} << 1 << 7.0 << 2.5 << 0.0;
}

void TstCADSplineAlgebra::leastSquares()
{
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, f);
    QFETCH(QVector<double>, w);
    QFETCH(int, terms);
    QFETCH(double, at);
    QFETCH(double, value);
    QFETCH(double, derivative);
    // The three coefficient lists have one entry per term. They are all that the evaluation
    // functions receive, so they carry the complete fit.
    QVector<double> b(terms), c(terms), d(terms);
    CADSpline::least_set(x.size(), x.constData(), f.constData(), w.constData(), terms, b.data(),
                         c.data(), d.data());
    const double got = CADSpline::least_val(terms, b.constData(), c.constData(), d.constData(), at);
    QVERIFY2(std::fabs(got - value) < 1e-12, qPrintable(QString::number(got)));
    double got2 = 0;
    double slope = 0;
    // The second function returns the value and the slope through pointers. Its value is held
    // against the same expectation as that of least_val, so the two evaluations must agree.
    CADSpline::least_val2(terms, b.constData(), c.constData(), d.constData(), at, &got2, &slope);
    QVERIFY(std::fabs(got2 - value) < 1e-12);
    QVERIFY2(std::fabs(slope - derivative) < 1e-12, qPrintable(QString::number(slope)));
}

void TstCADSplineAlgebra::leastSquaresRefused()
{
    // Three points but two distinct abscissas, 1 and 2, which cannot determine three terms.
    const double x[3] = {1, 1, 2};
    const double f[3] = {1, 2, 3};
    const double w[3] = {1, 1, 1};
    double b[3] = {9, 9, 9};
    double c[3] = {9, 9, 9};
    double d[3] = {9, 9, 9};
    LogCapture capture;
    CADSpline::least_set(3, x, f, w, 3, b, c, d);
    QVERIFY(capture.contains("LEAST_SET - Fatal error!"));
    QVERIFY(capture.contains("  The number of distinct X values must be"));
    const double x2[3] = {0, 1, 2};
    const double w2[3] = {1, 0, 1};
    // Here the abscissas are distinct and two terms are few enough, so the zero weight in the
    // middle is the one reason left to refuse.
    CADSpline::least_set(3, x2, f, w2, 2, b, c, d);
    QVERIFY(capture.contains("  All weights W must be positive,"));
    // The same arrays went through both refused calls, so finding 9 here covers both of them.
    QCOMPARE(b[0], 9.0);
    QCOMPARE(d[0], 9.0);
}

void TstCADSplineAlgebra::leastSquaresOld()
{
    // x^2 on -1, 0, 1 by a line: 2/3 everywhere; residuals 1/3, -2/3, 1/3, RMS sqrt(2/9).
    const double x[3] = {-1, 0, 1};
    const double y[3] = {1, 0, 1};
    double fitted[3] = {};
    // For degree n the caller provides n entries in b and in c but n + 1 in d, as the arrays for
    // degree 2 below also show.
    double b[1] = {};
    double c[1] = {};
    double d[2] = {};
    // The results start at values that a successful call cannot leave, so a result that was not
    // written would fail the checks.
    double rms = -1;
    int error = -1;
    // This function takes the degree, whereas least_set takes the number of terms: degree 1 here
    // is the same line that least_set fits with two terms.
    CADSpline::least_set_old(3, x, y, 1, fitted, b, c, d, &rms, &error);
    QCOMPARE(error, 0);
    for (double v : fitted)
        QVERIFY(std::fabs(v - 2.0 / 3) < 1e-12);
    // The squares 1/9 + 4/9 + 1/9 are divided by the number of points, 3, before the root is
    // taken.
    QVERIFY2(std::fabs(rms - std::sqrt(2.0 / 9)) < 1e-12, qPrintable(QString::number(rms)));
    QVERIFY(std::fabs(CADSpline::least_val_old(4, 1, b, c, d) - 2.0 / 3) < 1e-12);
    // Degree 2 on exact data of 2x^2 - x + 5 reproduces it, RMS 0.
    const double x3[4] = {0, 1, 2, 4};
    double y3[4];
    for (int i = 0; i < 4; ++i)
        y3[i] = 2 * x3[i] * x3[i] - x3[i] + 5;
    double fitted3[4] = {};
    double b3[2] = {};
    double c3[2] = {};
    double d3[3] = {};
    CADSpline::least_set_old(4, x3, y3, 2, fitted3, b3, c3, d3, &rms, &error);
    QCOMPARE(error, 0);
    QVERIFY(rms < 1e-12);
    for (int i = 0; i < 4; ++i)
        QVERIFY(std::fabs(fitted3[i] - y3[i]) < 1e-12);
    // The point 3 is not in the data: 2*9 - 3 + 5 = 20.
    QVERIFY(std::fabs(CADSpline::least_val_old(3, 2, b3, c3, d3) - 20) < 1e-12);
}

void TstCADSplineAlgebra::leastSquaresOldRefused_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QString>("line");
    // The log line identifies the check, so a row breaks one rule and keeps the others: three
    // points suffice for degree 0, two rising points are too few for degree 2, and the falling
    // points are enough for degree 1.
    QTest::newRow("degree 0") << QVector<double>{0, 1, 2} << 0 << "  NDEG < 1.";
    QTest::newRow("too few points") << QVector<double>{0, 1} << 2 << "  NTAB <= NDEG.";
    QTest::newRow("falling abscissas") << QVector<double>{0, 2, 1} << 1
                                       << "  XTAB must be strictly increasing, but";
}

void TstCADSplineAlgebra::leastSquaresOldRefused()
{
    QFETCH(QVector<double>, x);
    QFETCH(int, degree);
    QFETCH(QString, line);
    const QVector<double> y(x.size(), 1.0);
    // The sizes cover the highest degree in the table, 2, with room to spare. The marker is 9, as
    // for rms.
    QVector<double> fitted(x.size(), 9), b(3, 9), c(3, 9), d(4, 9);
    double rms = 9;
    int error = 0;
    LogCapture capture;
    CADSpline::least_set_old(x.size(), x.constData(), y.constData(), degree, fitted.data(),
                             b.data(), c.data(), d.data(), &rms, &error);
    // The error flag starts at 0, so the 1 must have been written by the call.
    QCOMPARE(error, 1);
    QVERIFY(capture.contains("LEAST_SET_OLD - Fatal error!"));
    QVERIFY2(capture.contains(line), qPrintable(capture.lines().join('|')));
    // A refused call sets the flag but leaves the caller's results alone, including in the row
    // where the fault lies in the data.
    QCOMPARE(rms, 9.0);
    QCOMPARE(fitted[0], 9.0);
}

ZEL_TEST(TstCADSplineAlgebra)
#include "tst_cadsplinealgebra.moc"
