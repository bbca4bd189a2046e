/*
 * Checks the matrix functions against results worked out by hand, together with the text they
 * print. Data-driven tests pass matrices through Qt's metatype system, and COMPARE_MATRIX compares
 * shape and elements within a tolerance. Refused input is recognised by two signs, a message on
 * the standard output and an empty matrix (0 for det), so those cases run under a
 * StandardOutputCapture created before the call.
 */
#include <measure/engine/kmatrix.h>
#include <support/standardoutputcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// Lets addColumn and QFETCH carry a RealMatrix in the test tables.
Q_DECLARE_METATYPE(RealMatrix)

// The dense matrix helpers: determinants by the pre-ordered LU factors (a zero pivot gives 0
// even where pivoting would have gone on), inverses with and without the pre-ordering, rank
// and pseudo-inverses, the least-squares left division, and the messages on the standard
// output.
class TstKMatrix : public QObject
{
    Q_OBJECT

private slots:
    void determinant_data();
    void determinant();
    void inverse_data();
    void inverse();
    void productAndTranspose();
    void rankOfMatrices_data();
    void rankOfMatrices();
    void pseudoInverses();
    void leftDivisionIsLeastSquares();
    void printing_data();
    void printing();
};

namespace
{

// Seventeen significant digits tell any two different doubles apart, so a failure message cannot
// show two equal-looking matrices.
QString show(const RealMatrix &m)
{
    QStringList rows;
    for (const auto &row : m) {
        QStringList cells;
        for (double v : row)
            cells << QString::number(v, 'g', 17);
        rows << cells.join(QLatin1String(", "));
    }
    return QLatin1Char('[') + rows.join(QLatin1String("; ")) + QLatin1Char(']');
}

// Shapes must agree row by row before elements are compared. Two empty matrices are equal, which
// is how the refused cases pass.
bool nearMatrix(const RealMatrix &a, const RealMatrix &b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        // The negated <= also rejects NaN, for which a plain > test would be false and let the
        // element through. A tolerance of 0 demands equal values.
        for (size_t j = 0; j < a[i].size(); ++j)
            if (!(std::fabs(a[i][j] - b[i][j]) <= tolerance))
                return false;
    }
    return true;
}

// The arguments appear twice and may be evaluated twice, so a call whose printed text is being
// checked is stored in a variable first. A matrix literal passed directly needs its own
// parentheses, because the preprocessor splits arguments at commas inside braces.
#define COMPARE_MATRIX(actual, expected, tolerance)                                                \
    QVERIFY2(nearMatrix(actual, expected, tolerance),                                              \
             qPrintable(show(actual) + " != " + show(expected)))

RealMatrix identity(size_t n)
{
    RealMatrix m = initRealMatrix(n, n, 0.0);
    for (size_t i = 0; i < n; ++i)
        m[i][i] = 1;
    return m;
}

} // namespace

void TstKMatrix::determinant_data()
{
    QTest::addColumn<RealMatrix>("a");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("one exchange, U the identity")
        << RealMatrix{{0, 1}, {1, 0}} << -1.0 << QByteArray();
    QTest::newRow("no exchange") << RealMatrix{{2, 1}, {1, 3}} << 5.0 << QByteArray();
    QTest::newRow("dependent rows") << RealMatrix{{1, 2}, {2, 4}} << 0.0 << QByteArray();
    // The ties keep the rows in place and the second pivot is exactly 0: the elimination stops
    // although the determinant is -1.
    QTest::newRow("zero second pivot")
        << RealMatrix{{1, 1, 0}, {1, 1, 1}, {0, 1, 1}} << 0.0 << QByteArray();
    // Two exchanges bring the diagonal to 3, 4, 2; their signs cancel, leaving +24.
    QTest::newRow("rows exchanged twice")
        << RealMatrix{{0, 0, 2}, {3, 0, 0}, {0, 4, 0}} << 24.0 << QByteArray();
    QTest::newRow("1 x 1") << RealMatrix{{-2.5}} << -2.5 << QByteArray();
    // Dependent rows give 0 as well, so only the message tells this case apart.
    QTest::newRow("not square") << RealMatrix{{1, 2, 3}, {4, 5, 6}} << 0.0
                                << QByteArray("Error when using det: matrix is not square.\n");
}

void TstKMatrix::determinant()
{
    QFETCH(RealMatrix, a);
    QFETCH(double, expected);
    QFETCH(QByteArray, output);
    StandardOutputCapture capture;
    const double d = det(a);
    QCOMPARE(capture.text(), output);
    // QCOMPARE allows doubles a relative error, which shrinks to nothing at 0: the rows expecting
    // 0.0 need an exact zero.
    QCOMPARE(d, expected);
}

void TstKMatrix::inverse_data()
{
    QTest::addColumn<RealMatrix>("a");
    QTest::addColumn<bool>("pivot");
    QTest::addColumn<RealMatrix>("expected");
    QTest::addColumn<QByteArray>("output");
    const QByteArray singular("Warning when using inv: matrix is singular.\n");
    // By cofactors: the adjugate [[0, -3, 0], [-2, -3, 1], [1, 6, -2]] over the determinant -3.
    const RealMatrix a{{0, 2, 1}, {1, 0, 0}, {3, 1, 2}};
    const RealMatrix inverse{{0, 1, 0}, {2.0 / 3, 1, -1.0 / 3}, {-1.0 / 3, -2, 2.0 / 3}};
    QTest::newRow("pre-ordered") << a << true << inverse << QByteArray();
    // The same invertible matrix as above, but its top left element is 0 and no row may be moved,
    // so inv reports it as singular.
    QTest::newRow("zero first pivot without pre-ordering")
        << a << false << RealMatrix() << singular;
    QTest::newRow("zero second pivot")
        << RealMatrix{{1, 1, 0}, {1, 1, 1}, {0, 1, 1}} << true << RealMatrix() << singular;
    QTest::newRow("1 x 1") << RealMatrix{{-8}} << false << RealMatrix{{-0.125}} << QByteArray();
    QTest::newRow("1 x 1 pre-ordered")
        << RealMatrix{{4}} << true << RealMatrix{{0.25}} << QByteArray();
    // The determinant is 2 * 3 - 1 * 1 = 5 and the adjugate [[3, -1], [-1, 2]], divided by 5.
    QTest::newRow("2 x 2 without pre-ordering")
        << RealMatrix{{2, 1}, {1, 3}} << false << RealMatrix{{0.6, -0.2}, {-0.2, 0.4}}
        << QByteArray();
    QTest::newRow("not square") << RealMatrix{{1, 2}} << true << RealMatrix()
                                << QByteArray("Error when using inv: matrix is not square.\n");
}

void TstKMatrix::inverse()
{
    QFETCH(RealMatrix, a);
    QFETCH(bool, pivot);
    QFETCH(RealMatrix, expected);
    QFETCH(QByteArray, output);
    StandardOutputCapture capture;
    const RealMatrix x = inv(a, pivot);
    QCOMPARE(capture.text(), output);
    COMPARE_MATRIX(x, expected, 1e-12);
    // A second check that does not depend on the expected values; refused matrices return nothing
    // to multiply.
    if (!x.empty())
        COMPARE_MATRIX(matMul(a, x), identity(a.size()), 1e-12);
}

void TstKMatrix::productAndTranspose()
{
    const RealMatrix a{{1, 2, 3}, {4, 5, 6}};
    COMPARE_MATRIX(transpose(a), (RealMatrix{{1, 4}, {2, 5}, {3, 6}}), 0);
    // The rows' dot products: 1 + 4 + 9 = 14, 4 + 10 + 18 = 32 and 16 + 25 + 36 = 77. Small
    // integers are exact in a double, hence the tolerance of 0.
    COMPARE_MATRIX(matMul(a, transpose(a)), (RealMatrix{{14, 32}, {32, 77}}), 0);
    COMPARE_MATRIX(matMul(RealMatrix{{1, 2}, {3, 4}}, RealMatrix{{5}, {6}}),
                   (RealMatrix{{17}, {39}}), 0);
    COMPARE_MATRIX(initRealMatrix(2, 3, 1.5), (RealMatrix{{1.5, 1.5, 1.5}, {1.5, 1.5, 1.5}}), 0);
    // Without rows there is nowhere to keep the column count, so the 3 is lost.
    QVERIFY(initRealMatrix(0, 3, 1.0).empty());
    // Rows without columns transpose to nothing.
    QVERIFY(transpose(RealMatrix{{}, {}}).empty());

    StandardOutputCapture capture;
    // A 2 x 3 matrix cannot multiply another 2 x 3: three columns meet two rows.
    const RealMatrix mismatch = matMul(a, a);
    QCOMPARE(capture.text(), QByteArray("Error when using matMul: dimension not match.\n"));
    QVERIFY(mismatch.empty());
}

void TstKMatrix::rankOfMatrices_data()
{
    QTest::addColumn<RealMatrix>("a");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("3 x 2 zero") << initRealMatrix(3, 2, 0.0) << qint64(0);
    QTest::newRow("3 x 2 full column rank") << RealMatrix{{1, 0}, {1, 1}, {1, 2}} << qint64(2);
    QTest::newRow("3 x 2 of rank 1") << RealMatrix{{1, 2}, {2, 4}, {3, 6}} << qint64(1);
    // The third column is the sum of the first two, so the rank stays at 2.
    QTest::newRow("2 x 3 wide, rank 2") << RealMatrix{{1, 0, 1}, {0, 1, 1}} << qint64(2);
    QTest::newRow("identity 3") << identity(3) << qint64(3);
}

void TstKMatrix::rankOfMatrices()
{
    QFETCH(RealMatrix, a);
    QFETCH(qint64, expected);
    // The cast gives both sides of QCOMPARE the same type, as it requires.
    QCOMPARE(qint64(rank(a, 1e-9)), expected);
}

void TstKMatrix::pseudoInverses()
{
    // All pivots rejected: the transpose.
    COMPARE_MATRIX(pinv2(initRealMatrix(3, 2, 0.0), 1e-9), initRealMatrix(2, 3, 0.0), 0);
    // A row and a column: v / |v|^2, through both branches of the Gram matrix.
    COMPARE_MATRIX(pinv2(RealMatrix{{1, 2}}, 1e-9), (RealMatrix{{0.2}, {0.4}}), 1e-12);
    COMPARE_MATRIX(pinv2(RealMatrix{{1}, {2}}, 1e-9), (RealMatrix{{0.2, 0.4}}), 1e-12);
    // Rank 1: (a^T a)^+ a^T for a = u v^T is v u^T / (|u|^2 |v|^2).
    COMPARE_MATRIX(pinv2(RealMatrix{{1, 2}, {2, 4}}, 1e-9),
                   (RealMatrix{{0.04, 0.08}, {0.08, 0.16}}), 1e-12);
    COMPARE_MATRIX(pinv(RealMatrix{{1}, {2}}), (RealMatrix{{0.2, 0.4}}), 1e-12);
    // For an invertible matrix the pseudo-inverse is the ordinary inverse, the same values as in
    // inverse_data().
    COMPARE_MATRIX(pinv(RealMatrix{{2, 1}, {1, 3}}), (RealMatrix{{0.6, -0.2}, {-0.2, 0.4}}), 1e-12);

    StandardOutputCapture capture;
    // pinv2 handled this rank 1 matrix above. pinv does not: the Gram matrix [[5, 10], [10, 20]]
    // has determinant 0, and the warning comes from inv.
    const RealMatrix singular = pinv(RealMatrix{{1, 2}, {2, 4}});
    QCOMPARE(capture.text(), QByteArray("Warning when using inv: matrix is singular.\n"));
    QVERIFY(singular.empty());
}

void TstKMatrix::leftDivisionIsLeastSquares()
{
    // The line c0 + c1 t through (0, 6), (1, 0), (2, 0): the normal equations 3 c0 + 3 c1 = 6,
    // 3 c0 + 5 c1 = 0 give c0 = 5, c1 = -3.
    const RealMatrix a{{1, 0}, {1, 1}, {1, 2}};
    // The fitted values are 5, 2, -1 and the residuals 1, -2, 1, which are orthogonal to both
    // columns of a, as a least-squares solution requires.
    COMPARE_MATRIX(leftDiv(a, RealMatrix{{6}, {0}, {0}}), (RealMatrix{{5}, {-3}}), 1e-9);
    // An exact system is solved exactly.
    COMPARE_MATRIX(leftDiv(RealMatrix{{2, 1}, {1, 3}}, RealMatrix{{3, 1}, {4, 2}}),
                   (RealMatrix{{1, 0.2}, {1, 0.6}}), 1e-9);

    StandardOutputCapture capture;
    const RealMatrix mismatch = leftDiv(a, RealMatrix{{1}, {2}});
    QCOMPARE(capture.text(), QByteArray("Error when using leftDiv: row size not match.\n"));
    QVERIFY(mismatch.empty());
}

void TstKMatrix::printing_data()
{
    QTest::addColumn<RealMatrix>("m");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<QByteArray>("output");
    const RealMatrix a{{1, 2}, {3, 4}};
    // Every row ends in "; ", the last one included, and elements are separated by a comma and two
    // blanks.
    QTest::newRow("one line") << a << QByteArray("A") << true
                              << QByteArray("A = [1,  2; 3,  4; ];\n");
    QTest::newRow("rows numbered from 1")
        << a << QByteArray("A") << false
        << QByteArray("A : 2 x 2 Real Matrix:\n    row[1]: 1,  2;\n    row[2]: 3,  4;\n\n");
    // A null QByteArray stands for a missing name; printing() turns it into a null pointer.
    QTest::newRow("no name, the flag ignored")
        << a << QByteArray() << true << QByteArray("    row[1]: 1,  2;\n    row[2]: 3,  4;\n\n");
    // Six significant digits, not decimals: 1234567 is rounded to 1.23457e+06.
    QTest::newRow("general format, six digits")
        << RealMatrix{{0.5, 1234567, -1e-7, 1.0 / 3}} << QByteArray("G") << true
        << QByteArray("G = [0.5,  1.23457e+06,  -1e-07,  0.333333; ];\n");
    QTest::newRow("empty, one line")
        << RealMatrix() << QByteArray("E") << true << QByteArray("E = [];\n");
    QTest::newRow("empty with header")
        << RealMatrix() << QByteArray("E") << false << QByteArray("E : 0 x 0 Real Matrix:\n\n");
}

void TstKMatrix::printing()
{
    QFETCH(RealMatrix, m);
    QFETCH(QByteArray, name);
    QFETCH(bool, oneLine);
    QFETCH(QByteArray, output);
    StandardOutputCapture capture;
    // constData() of a null QByteArray points to an empty string, not to null, so the missing name
    // has to be passed on explicitly.
    showMatrix(m, name.isNull() ? nullptr : name.constData(), oneLine);
    QCOMPARE(capture.text(), output);
}

#undef COMPARE_MATRIX

ZEL_TEST(TstKMatrix)
#include "tst_kmatrix.moc"
