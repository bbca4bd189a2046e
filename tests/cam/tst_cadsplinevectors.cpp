// CADSpline's vector and scalar utilities and its self-test of the cubic spline.
#include <cam/cadspline.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

namespace
{

// What `write` puts on standard output.
template<typename Write>
QString standardOutput(Write write)
{
    std::ostringstream text;
    std::streambuf *previous = std::cout.rdbuf(text.rdbuf());
    write();
    std::cout.rdbuf(previous);
    return QString::fromStdString(text.str());
}

} // namespace

class TstCADSplineVectors : public QObject
{
    Q_OBJECT

private slots:
    void uniform();
    void uniformSeedZero();
    void even_data();
    void even();
    void indicator();
    void orderType_data();
    void orderType();
    void uniqueCount_data();
    void uniqueCount();
    void bracket_data();
    void bracket();
    void bracket3();
    void sortZeroMinMax();
    void print();
    void printTridiagonal();
    void timestamp();
    void test15();
    void test15TooFewPoints();
};

void TstCADSplineVectors::uniform()
{
    int seed = 1;
    QCOMPARE(r8_uniform_01(&seed), 16807 * 4.656612875e-10);
    QCOMPARE(seed, 16807);
    // 16807^2 = 282475249, still below 2^31 - 1.
    QCOMPARE(r8_uniform_01(&seed), 282475249 * 4.656612875e-10);
    QCOMPARE(seed, 282475249);
    // 16807 x 282475249 mod 2^31 - 1 = 1622650073, by Schrage's split without overflow.
    QCOMPARE(r8_uniform_01(&seed), 1622650073 * 4.656612875e-10);
    QCOMPARE(seed, 1622650073);
    // Schrage's split of 127773 goes below 0 (16807 x 0 - 1 x 2836) and gets 2^31 - 1 added:
    // 16807 x 127773 = 2147480811.
    seed = 127773;
    QCOMPARE(r8_uniform_01(&seed), 2147480811 * 4.656612875e-10);
    QCOMPARE(seed, 2147480811);
    int again = 1;
    const std::unique_ptr<double[]> v(CADSpline::r8vec_uniform_new(2, 10, 20, &again));
    QVERIFY(v);
    QCOMPARE(v[0], 10 + 10 * (16807 * 4.656612875e-10));
    QCOMPARE(v[1], 10 + 10 * (282475249 * 4.656612875e-10));
    QCOMPARE(again, 282475249);
}

void TstCADSplineVectors::uniformSeedZero()
{
    int seed = 0;
    LogCapture capture;
    QVERIFY(!CADSpline::r8vec_uniform_new(3, 0, 1, &seed));
    QVERIFY(capture.contains("R8VEC_UNIFORM_NEW - Fatal error!"));
    QVERIFY(capture.contains("  Input value of SEED = 0."));
    QCOMPARE(seed, 0);
}

void TstCADSplineVectors::even_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QVector<double>>("values");
    QTest::newRow("one: the midpoint") << 1 << 2.0 << 6.0 << QVector<double>{4};
    QTest::newRow("two: the ends") << 2 << 2.0 << 6.0 << QVector<double>{2, 6};
    QTest::newRow("five, falling") << 5 << 1.0 << -1.0 << QVector<double>{1, 0.5, 0, -0.5, -1};
}

void TstCADSplineVectors::even()
{
    QFETCH(int, n);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QVector<double>, values);
    const std::unique_ptr<double[]> v(CADSpline::r8vec_even_new(n, a, b));
    QVERIFY(v);
    for (int i = 0; i < n; ++i)
        QCOMPARE(v[size_t(i)], values[i]);
}

void TstCADSplineVectors::indicator()
{
    const std::unique_ptr<double[]> v(CADSpline::r8vec_indicator_new(4));
    QVERIFY(v);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(v[size_t(i)], double(i + 1));
    QVERIFY(!CADSpline::r8vec_indicator_new(0));
    QVERIFY(!CADSpline::r8vec_even_new(0, 0, 1));
}

void TstCADSplineVectors::orderType_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<int>("order");
    QTest::newRow("not monotone") << QVector<double>{1, 3, 2} << -1;
    QTest::newRow("all equal") << QVector<double>{2, 2, 2} << 0;
    QTest::newRow("ascending") << QVector<double>{1, 1, 2} << 1;
    QTest::newRow("strictly ascending") << QVector<double>{1, 2, 3} << 2;
    QTest::newRow("descending") << QVector<double>{3, 3, 1} << 3;
    QTest::newRow("strictly descending") << QVector<double>{3, 2, 1} << 4;
    QTest::newRow("ascending, a late tie") << QVector<double>{1, 2, 2} << 1;
    QTest::newRow("descending, a late tie") << QVector<double>{3, 1, 1} << 3;
    QTest::newRow("up, then back down") << QVector<double>{1, 2, 2, 1} << -1;
    QTest::newRow("down after a tie") << QVector<double>{2, 2, 3, 1} << -1;
    QTest::newRow("one entry") << QVector<double>{5} << 0;
}

void TstCADSplineVectors::orderType()
{
    QFETCH(QVector<double>, x);
    QFETCH(int, order);
    QCOMPARE(CADSpline::r8vec_order_type(x.size(), x.constData()), order);
}

void TstCADSplineVectors::uniqueCount_data()
{
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("count");
    // 1, 1.05, 2, 2.2, 1: distances 0.05 and 0.2 between neighbours of a kind.
    QTest::newRow("exact") << 0.0 << 4;
    QTest::newRow("0.1 joins 1 and 1.05") << 0.1 << 3;
    QTest::newRow("0.5 joins each pair") << 0.5 << 2;
    QTest::newRow("2 joins all") << 2.0 << 1;
}

void TstCADSplineVectors::uniqueCount()
{
    QFETCH(double, tolerance);
    QFETCH(int, count);
    const double x[5] = {1, 1.05, 2, 2.2, 1};
    QCOMPARE(CADSpline::r8vec_unique_count(5, x, tolerance), count);
}

void TstCADSplineVectors::bracket_data()
{
    QTest::addColumn<double>("xval");
    QTest::addColumn<int>("left");
    QTest::newRow("inside") << 1.5 << 2;
    QTest::newRow("at an inner knot") << 1.0 << 2;
    QTest::newRow("first knot") << 0.0 << 1;
    QTest::newRow("left of all") << -5.0 << 1;
    QTest::newRow("last knot") << 3.0 << 3;
    QTest::newRow("right of all") << 9.0 << 3;
}

void TstCADSplineVectors::bracket()
{
    QFETCH(double, xval);
    QFETCH(int, left);
    const double x[4] = {0, 1, 2, 3};
    int gotLeft = 0;
    int gotRight = 0;
    CADSpline::r8vec_bracket(4, x, xval, &gotLeft, &gotRight);
    QCOMPARE(gotLeft, left);
    QCOMPARE(gotRight, left + 1);
}

void TstCADSplineVectors::bracket3()
{
    const double x[6] = {0, 1, 2, 3, 4, 5};
    // Each search from the interval the previous one left (0-based).
    const QVector<QPair<double, int>> walk{{4.5, 4}, {0.2, 0}, {9.0, 4}, {-1.0, 0},
                                           {2.0, 2}, {2.9, 2}, {3.1, 3}, {1.0, 1}};
    int left = -7;
    for (const auto &step : walk) {
        CADSpline::r8vec_bracket3(6, x, step.first, &left);
        QCOMPARE(left, step.second);
    }
    LogCapture capture;
    left = 3;
    CADSpline::r8vec_bracket3(1, x, 0.5, &left);
    QVERIFY(capture.contains("  N must be at least 2."));
    QCOMPARE(left, 3);
}

void TstCADSplineVectors::sortZeroMinMax()
{
    double x[5] = {3, 1, 2, 1, -4};
    CADSpline::r8vec_sort_bubble_a(5, x);
    const double sorted[5] = {-4, 1, 1, 2, 3};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(x[i], sorted[i]);
    CADSpline::r8vec_zero(4, x);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(x[i], 0.0);
    QCOMPARE(x[4], 3.0);
    QCOMPARE(CADSpline::i4_max(-3, 2), 2);
    QCOMPARE(CADSpline::i4_min(-3, 2), -3);
}

void TstCADSplineVectors::print()
{
    const double x[2] = {0.5, -7};
    LogCapture capture;
    CADSpline::r8vec_print(2, x, "The values:");
    const QStringList lines = capture.lines();
    const int title = lines.indexOf("The values:");
    QVERIFY2(title >= 0 && title + 2 < lines.size(), qPrintable(lines.join('|')));
    QVERIFY2(QRegularExpression("^ +1  +0\\.5$").match(lines[title + 1]).hasMatch(),
             qPrintable(lines[title + 1]));
    QVERIFY2(QRegularExpression("^ +2  +-7$").match(lines[title + 2]).hasMatch(),
             qPrintable(lines[title + 2]));
}

void TstCADSplineVectors::printTridiagonal()
{
    // (2 1 0; 5 3 1; 0 4 6): below the diagonal from band[3j + 2], above it from band[3j].
    const double band[9] = {0, 2, 5, 1, 3, 4, 1, 6, 0};
    const QString text = standardOutput([&] { CADSpline::d3_print_some(3, band, 1, 1, 3, 3); });
    const QString blank(14, ' ');
    auto entry = [](int v) { return QString("%1  ").arg(v, 12); };
    const QString expected = "\n  Col: " + QString("%1       ").arg(1, 7) + QString("%1       ").arg(2, 7)
                             + QString("%1       ").arg(3, 7) + "\n  Row\n  ---\n"
                             + QString("%1  ").arg(1, 6) + entry(2) + entry(1) + blank + "\n"
                             + QString("%1  ").arg(2, 6) + entry(5) + entry(3) + entry(1) + "\n"
                             + QString("%1  ").arg(3, 6) + blank + entry(4) + entry(6) + "\n";
    QCOMPARE(text, expected);
    // Rows 2 to 3 of column 1: row 3 lies outside the band's rows of that column.
    const QString some = standardOutput([&] { CADSpline::d3_print_some(3, band, 2, 1, 3, 1); });
    QVERIFY2(some.endsWith("  ---\n" + QString("%1  ").arg(2, 6) + entry(5) + "\n"), qPrintable(some));
}

void TstCADSplineVectors::timestamp()
{
    const QString text = standardOutput([] { CADSpline::timestamp(); });
    QVERIFY2(QRegularExpression("^\\d\\d \\S+ \\d{4} \\d\\d:\\d\\d:\\d\\d ?\\S*\n$").match(text).hasMatch(),
             qPrintable(text));
}

void TstCADSplineVectors::test15()
{
    // The points 0, 1, 4 at the knots -1, 0, 1 with the end slopes 0 and 4 are (t + 1)^2,
    // which the cubic spline holds exactly, beyond the ends too.
    CADSpline spline;
    spline.xs = {0, 1, 4};
    LogCapture capture;
    spline.test15();
    const QStringList lines = capture.lines();
    QVERIFY2(lines.contains("test15::N== 3"), qPrintable(lines.join('|')));
    QVERIFY(lines.contains("T[i] 0 -1 0"));
    QVERIFY(lines.contains("T[i] 1 0 1"));
    QVERIFY(lines.contains("T[i] 2 1 4"));
    QVector<QPair<double, double>> shown;
    for (const QString &line : lines) {
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        if (parts.size() == 3 && parts[0] == "SPLINE:")
            shown.append({parts[1].toDouble(), parts[2].toDouble()});
    }
    const QVector<double> at{-2, -1, -0.5, 0, 0.5, 1, 2};
    QCOMPARE(shown.size(), at.size());
    for (int i = 0; i < at.size(); ++i) {
        QCOMPARE(shown[i].first, at[i]);
        const double exact = (at[i] + 1) * (at[i] + 1);
        QVERIFY2(std::fabs(shown[i].second - exact) < 1e-5,
                 qPrintable(QString("%1: %2").arg(at[i]).arg(shown[i].second)));
    }
}

void TstCADSplineVectors::test15TooFewPoints()
{
    CADSpline spline;
    spline.xs = {2};
    LogCapture capture;
    spline.test15();
    QVERIFY(capture.contains("test15::N== 1"));
    QCOMPARE(capture.count("SPLINE:"), 0);
    spline.xs.clear();
    spline.test15();
    QVERIFY(capture.contains("test15::N== 0"));
}

ZEL_TEST(TstCADSplineVectors)
#include "tst_cadsplinevectors.moc"
