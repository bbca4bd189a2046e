/*
 * Checks a set of Bernstein polynomial, matrix and helper routines against values worked out by
 * hand, against each other and against exact printed text. Most routines return a new array, which
 * an Owned pointer takes over at once, and the matrices lie column by column, so the tests pass
 * them through bernsteinRows before comparing. A call that ends the process runs in a forked
 * child, and calls that print run under a capture of standard output. The tests share no state, so
 * each can run alone.
 */
#include "childerror.h"

#include <support/standardoutputcapture.h>
#include <support/zeltestregistry.h>
#include <unreferenced/bernstein.h>

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>

// Qt Test runs the private slots as separate tests; choose_data supplies the rows for choose.
class TstBernstein : public QObject
{
    Q_OBJECT

private slots:
    void basisValues();
    void basisMatrixOfPoints();
    void bernsteinMatrixAndInverse();
    void powerBasis();
    void legendreBasis();
    void vandermonde();
    void choose_data();
    void choose();
    void uniformFromSeed();
    void uniformSeedZeroEndsTheProgram();
    void linspace();
    void printSome();
    void referenceTable();
    void vectorAndMatrixRoutines();
};

namespace {

using Owned = std::unique_ptr<double[]>;

// Row-major text of a column-major matrix, for readable comparisons.
QVector<double> bernsteinRows(const double *a, int m, int n)
{
    // Entry (i, j) lies at i + j * m, so the array must hold m * n values. The 2 x 2 storage {0.5,
    // -0.5, 0.5, 0.5} comes out as {0.5, 0.5, -0.5, 0.5}. A plain vector is read with n = 1.
    QVector<double> rows;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            rows.append(a[i + j * m]);
    return rows;
}

} // namespace

void TstBernstein::basisValues()
{
    const Owned zero(bernstein_poly_01(0, 0.4));
    QCOMPARE(zero[0], 1.0);
    const Owned one(bernstein_poly_01(1, 0.3));
    QCOMPARE(one[0], 0.7);
    QCOMPARE(one[1], 0.3);
    // The basis polynomials of one degree add up to 1 at every x. Degree n has n + 1 of them,
    // which is why k runs up to and including n.
    for (int n = 0; n <= 6; ++n) {
        const Owned values(bernstein_poly_01(n, 0.37));
        double sum = 0.0;
        for (int k = 0; k <= n; ++k)
            sum += values[k];
        QVERIFY2(std::fabs(sum - 1.0) < 1e-14, qPrintable(QString::number(n)));
    }
    // b(3, 1)(0.25) = 3 * 0.25 * 0.75^2.
    const Owned three(bernstein_poly_01(3, 0.25));
    QCOMPARE(three[1], 0.421875);
    // A negative degree must surface as std::bad_alloc or a type derived from it, such as
    // std::bad_array_new_length.
    QVERIFY_EXCEPTION_THROWN(Owned(bernstein_poly_01(-3, 0.5)), std::bad_alloc);
}

void TstBernstein::basisMatrixOfPoints()
{
    const double x[] = {0.0, 0.25, 1.0};
    const Owned constant(bernstein_poly_01_matrix(3, 0, x));
    QCOMPARE(bernsteinRows(constant.get(), 3, 1), QVector<double>({1, 1, 1}));
    // One row per point and one column per polynomial. At 0.25 the row is 0.75^2, 2 * 0.25 * 0.75
    // and 0.25^2.
    const Owned quadratic(bernstein_poly_01_matrix(3, 2, x));
    QCOMPARE(bernsteinRows(quadratic.get(), 3, 3),
             QVector<double>({1, 0, 0, 0.5625, 0.375, 0.0625, 0, 0, 1}));
}

void TstBernstein::bernsteinMatrixAndInverse()
{
    const Owned single(bernstein_matrix(1));
    QCOMPARE(single[0], 1.0);
    // The argument is the order, not the degree: 4 gives the cubics. Row k holds the coefficients
    // of b(3, k) by rising powers, as in (1 - x)^3 = 1 - 3x + 3x^2 - x^3.
    const Owned a(bernstein_matrix(4));
    QCOMPARE(bernsteinRows(a.get(), 4, 4),
             QVector<double>({1, -3, 3, -1, 0, 3, -6, 3, 0, 0, 3, -3, 0, 0, 0, 1}));
    // The matrix is triangular, so its determinant is the diagonal product 1 * 3 * 3 * 1.
    QCOMPARE(bernstein_matrix_determinant(4), 9.0);
    for (int n : {4, 7}) {
        const Owned m(bernstein_matrix(n));
        const Owned inverse(bernstein_matrix_inverse(n));
        const Owned product(r8mat_mm_new(n, n, n, m.get(), inverse.get()));
        // The result is a deviation and not a truth value: 0 means an exact identity, so it is
        // compared with a small bound.
        QVERIFY(r8mat_is_identity(n, product.get()) < 1e-12);
    }
}

void TstBernstein::powerBasis()
{
    const Owned toPower(bernstein_to_power(2));
    QCOMPARE(bernsteinRows(toPower.get(), 3, 3),
             QVector<double>({1, -2, 1, 0, 0.5, -0.5, 0, 0, 1}));
    const Owned toBernstein(power_to_bernstein(2));
    const double xSquared[] = {0, 0, 1};
    const Owned fromSquare(r8mat_mv_new(3, 3, toBernstein.get(), xSquared));
    QCOMPARE(bernsteinRows(fromSquare.get(), 3, 1), QVector<double>({0, 0, 1}));
    // In degree 2, x is 0.5 * b(2, 1) + b(2, 2) = x(1 - x) + x^2, hence the coefficients 0, 0.5,
    // 1.
    const double x[] = {0, 1, 0};
    const Owned fromX(r8mat_mv_new(3, 3, toBernstein.get(), x));
    QCOMPARE(bernsteinRows(fromX.get(), 3, 1), QVector<double>({0, 0.5, 1}));
}

void TstBernstein::legendreBasis()
{
    // These two take the degree, so the matrices have n + 1 rows and columns.
    for (int n : {2, 5}) {
        const Owned toLegendre(bernstein_to_legendre(n));
        const Owned toBernstein(legendre_to_bernstein(n));
        const Owned product(r8mat_mm_new(n + 1, n + 1, n + 1, toLegendre.get(), toBernstein.get()));
        QVERIFY2(r8mat_is_identity(n + 1, product.get()) < 1e-12, qPrintable(QString::number(n)));
    }
    // Degree 1: 1 - x and x in Bernstein are (P0 - P1)/2 and (P0 + P1)/2 with P1 = 2x - 1.
    const Owned one(bernstein_to_legendre(1));
    QCOMPARE(bernsteinRows(one.get(), 2, 2), QVector<double>({0.5, 0.5, -0.5, 0.5}));
}

void TstBernstein::vandermonde()
{
    const Owned one(bernstein_vandermonde(1));
    QCOMPARE(one[0], 1.0);
    const Owned two(bernstein_vandermonde(2));
    QCOMPARE(bernsteinRows(two.get(), 2, 2), QVector<double>({1, 0, 0, 1}));
    // Row i holds the quadratics at the evenly spaced points 0, 0.5 and 1; the middle one gives
    // 0.25, 0.5, 0.25.
    const Owned three(bernstein_vandermonde(3));
    QCOMPARE(bernsteinRows(three.get(), 3, 3),
             QVector<double>({1, 0, 0, 0.25, 0.5, 0.25, 0, 0, 1}));
}

void TstBernstein::choose_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("value");
    QTest::newRow("5 over 2") << 5 << 2 << 10.0;
    // A k outside 0 to n is a valid question with the answer 0, on either side.
    QTest::newRow("k above n") << 3 << 5 << 0.0;
    QTest::newRow("k negative") << 3 << -1 << 0.0;
    QTest::newRow("k zero") << 4 << 0 << 1.0;
    QTest::newRow("k equals n") << 6 << 6 << 1.0;
    QTest::newRow("30 over 12") << 30 << 12 << 86493225.0;
}

void TstBernstein::choose()
{
    QFETCH(int, n);
    QFETCH(int, k);
    QFETCH(double, value);
    QCOMPARE(r8_choose(n, k), value);
}

void TstBernstein::uniformFromSeed()
{
    int seed = 1;
    QCOMPARE(r8_uniform_01(seed), 16807 * 4.656612875e-10);
    // The assignment yields seed itself, so the reference parameter binds to it and the generator
    // restarts from 1 before this call.
    QCOMPARE(r8_uniform_01(seed = 1), 7.826369259012501e-06);
    QCOMPARE(seed, 16807);
    r8_uniform_01(seed);
    QCOMPARE(seed, 282475249);
    // Schrage's step keeps 16807 * seed mod (2^31 - 1) without overflow near the top.
    seed = 2147483646;
    r8_uniform_01(seed);
    // 2147483646 is -1 modulo 2^31 - 1, so the next seed is 2147483647 - 16807 = 2147466840. The
    // expected value is formed in long long because the product does not fit an int.
    QCOMPARE(seed, int((16807LL * 2147483646LL) % 2147483647LL));
    for (int i = 0; i < 1000; ++i) {
        const double value = r8_uniform_01(seed);
        QVERIFY(value > 0.0 && value < 1.0);
    }
}

void TstBernstein::uniformSeedZeroEndsTheProgram()
{
    // The routine ends its process on a zero seed, so it runs in a child. Had it returned, the
    // status would be 0 and not 1.
    const ChildError child = runInChild([] {
        int seed = 0;
        r8_uniform_01(seed);
    });
    QCOMPARE(child.status, 1);
    QCOMPARE(child.text, QByteArray("\nR8_UNIFORM_01 - Fatal error!\n  Input value of SEED = 0.\n"));
}

void TstBernstein::linspace()
{
    // A single point cannot be both ends; it becomes their mean, (2 + 4) / 2.
    const Owned one(r8vec_linspace_new(1, 2, 4));
    QCOMPARE(one[0], 3.0);
    const Owned three(r8vec_linspace_new(3, 2, 4));
    QCOMPARE(bernsteinRows(three.get(), 3, 1), QVector<double>({2, 3, 4}));
    const Owned ends(r8vec_linspace_new(7, 0.1, 12.7));
    QCOMPARE(ends[0], 0.1);
    QCOMPARE(ends[6], 12.7);
}

void TstBernstein::printSome()
{
    {
        // The block ends this capture before the next one begins, so the two outputs stay apart.
        // With no rows there is nothing to read, and the null matrix is accepted.
        StandardOutputCapture capture;
        r8mat_print_some(0, 3, nullptr, 1, 1, 3, 3, "  Empty:");
        QCOMPARE(capture.text(), QByteArray("\n  Empty:\n\n  (None)\n"));
    }
    // 2 x 7, entry (i, j) = 10 i + j + 0.5.
    double a[14];
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 2; ++i)
            a[i + j * 2] = 10 * i + j + 0.5;
    StandardOutputCapture capture;
    // The range arguments count from 1 while the printed labels count from 0. Columns come in
    // blocks of five, so seven make a block of five and one of two.
    r8mat_print_some(2, 7, a, 1, 1, 2, 7, "  A:");
    const QByteArray expected =
        "\n  A:\n"
        "\n  Col:          0             1             2             3             4       \n"
        "  Row\n\n"
        "    0:          0.5           1.5           2.5           3.5           4.5  \n"
        "    1:         10.5          11.5          12.5          13.5          14.5  \n"
        "\n  Col:          5             6       \n"
        "  Row\n\n"
        "    0:          5.5           6.5  \n"
        "    1:         15.5          16.5  \n";
    QCOMPARE(capture.text(), expected);
}

void TstBernstein::referenceTable()
{
    // A negative cursor has to start the table from its beginning, just as 0 would.
    int cursor = -4;
    int n = -1;
    int k = -1;
    double x = -1.0;
    double b = -1.0;
    int rows = 0;
    while (true) {
        bernstein_poly_01_values(cursor, n, k, x, b);
        // A cursor of 0 after the call marks the end, and the other outputs are then zeros and not
        // a row, so this test must precede their use.
        if (cursor == 0)
            break;
        ++rows;
        QCOMPARE(x, 0.25);
        const Owned values(bernstein_poly_01(n, x));
        QCOMPARE(b, values[k]);
        // Stops the loop if the cursor never returns to 0.
        QVERIFY(rows <= 15);
    }
    QCOMPARE(rows, 15);
    QCOMPARE(n, 0);
    QCOMPARE(k, 0);
    QCOMPARE(x, 0.0);
    QCOMPARE(b, 0.0);
}

void TstBernstein::vectorAndMatrixRoutines()
{
    const double a[] = {3.0, 4.0, 0.0, 12.0};
    QCOMPARE(r8mat_norm_fro(2, 2, a), 13.0);
    QCOMPARE(r8mat_norm_fro(0, 2, a), 0.0);
    QCOMPARE(r8mat_is_identity(0, a), 0.0);
    QCOMPARE(r8vec_dot_product(2, a, a + 2), 48.0);
    QCOMPARE(r8vec_sum(4, a), 19.0);
    QCOMPARE(r8vec_sum(0, a), 0.0);
    // In C++ -3 % 2 is -1, so an odd negative exponent is a case of its own.
    QCOMPARE(r8_mop(-3), -1.0);
    QCOMPARE(r8_mop(4), 1.0);
    QCOMPARE(i4_max(-2, 5), 5);
    QCOMPARE(i4_min(-2, 5), -2);
    const Owned zeros(r8mat_zeros_new(2, 3));
    QCOMPARE(bernsteinRows(zeros.get(), 2, 3), QVector<double>(6, 0.0));
    // The time stamp: a day, a month name, a year, a 12-hour time and AM or PM.
    StandardOutputCapture capture;
    timestamp();
    // The month name and the AM or PM mark may depend on the locale, so the pattern accepts any
    // text without spaces for them.
    const QString stamp = QString::fromLocal8Bit(capture.text());
    QVERIFY2(QRegularExpression("^\\d\\d \\S+ \\d{4} \\d\\d:\\d\\d:\\d\\d \\S+\\n$")
                 .match(stamp).hasMatch(), qPrintable(stamp));
}

ZEL_TEST(TstBernstein)
#include "tst_bernstein.moc"
