// The interpolating spline CADSpline: its Bezier spans, the cubic spline's end conditions,
// the pentadiagonal solver, and the calls it refuses without ending the program.
#include <cam/cadspline.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <memory>

namespace
{

// Feeds CADSpline small inputs whose results can be worked out by hand and compares its output
// with them. The tests that fill a spline put points into its public lists xs and ys, call
// fillP12() and read the inner control points of the spans from p1x, p1y, p2x and p2y. Other tests
// call the static solvers directly and take over the arrays these return. Tests with a matching
// _data slot run once per row of that table, while the rest carry their numbers inline. Refusals
// are judged by a null result together with the captured log.
void fillPoints(CADSpline &s, const QVector<QPointF> &points)
{
    // Clearing first makes a refill replace the points instead of adding to them. The control
    // point lists are left alone, so after a refill they still hold the spans of the previous
    // points until fillP12() runs; repeatAndClear() depends on that.
    s.xs.clear();
    s.ys.clear();
    for (const QPointF &p : points) {
        s.xs.append(p.x());
        s.ys.append(p.y());
    }
}

// The raw pointer carries no length, so m must hold at least as many values as expected, whose
// size sets the loop. The tolerance is absolute, which suits the small numbers in the tables here.
bool sameValues(const double *m, const QVector<double> &expected)
{
    for (int i = 0; i < expected.size(); ++i) {
        if (std::fabs(m[i] - expected[i]) > 1e-12)
            return false;
    }
    return true;
}

} // namespace

// Qt Test finds the private slots by name and runs them in turn. A slot ending in _data is not a
// test of its own but supplies the rows for the slot with the same stem.
class TstCADSpline : public QObject
{
    Q_OBJECT

private slots:
    void fillP12_data();
    void fillP12();
    void repeatAndClear();
    void spansJoinSmoothly();
    void conditions_data();
    void conditions();
    void refused_data();
    void refused();
    void penta();
};

void TstCADSpline::fillP12_data()
{
    // The column names and types must match those in the QFETCH lines of fillP12(), because the
    // lookup happens by name at run time. The second column is a flat list with two control points
    // per span, the one nearer the span's start first.
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QVector<QPointF>>("controls");
    // Two points: a straight span, its control points at the thirds.
    QTest::newRow("two points") << QVector<QPointF>{{0, 0}, {3, 3}}
                                << QVector<QPointF>{{1, 1}, {2, 2}};
    // x = t and y = 2t - t^2 (both end spans parabolas, M = -2 for y).
    QTest::newRow("three points: a parabola")
        << QVector<QPointF>{{0, 0}, {1, 1}, {2, 0}}
        << QVector<QPointF>{{1.0 / 3, 2.0 / 3}, {2.0 / 3, 1}, {4.0 / 3, 1}, {5.0 / 3, 2.0 / 3}};
    // On a straight line the control points again fall on the thirds of their span: the middle
    // span runs from (1, 2) to (2, 4), so its first one is (1 + 1/3, 2 + 2/3) = (4/3, 8/3).
    QTest::newRow("points on a line") << QVector<QPointF>{{0, 0}, {1, 2}, {2, 4}, {3, 6}}
                                      << QVector<QPointF>{{1.0 / 3, 2.0 / 3}, {2.0 / 3, 4.0 / 3},
                                                          {4.0 / 3, 8.0 / 3}, {5.0 / 3, 10.0 / 3},
                                                          {7.0 / 3, 14.0 / 3}, {8.0 / 3, 16.0 / 3}};
}

void TstCADSpline::fillP12()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(QVector<QPointF>, controls);
    CADSpline s;
    fillPoints(s, points);
    s.fillP12();
    const int spans = points.size() - 1;
    // The sizes are compared before the loop indexes the lists. QCOMPARE leaves the function on a
    // mismatch, so a result that is too short fails here and is not read past its end.
    QCOMPARE(s.p1x.size(), spans);
    QCOMPARE(s.p1y.size(), spans);
    QCOMPARE(s.p2x.size(), spans);
    QCOMPARE(s.p2y.size(), spans);
    for (int i = 0; i < spans; ++i) {
        // Span i owns entries 2i and 2i + 1. For the parabola, span 1 reads entries 2 and 3, which
        // are (4/3, 1) and (5/3, 2/3).
        const QPointF p1 = controls[2 * i], p2 = controls[2 * i + 1];
        QVERIFY2(std::fabs(s.p1x[i] - p1.x()) < 1e-12 && std::fabs(s.p1y[i] - p1.y()) < 1e-12,
                 qPrintable(QString("span %1: %2 %3").arg(i).arg(s.p1x[i]).arg(s.p1y[i])));
        QVERIFY2(std::fabs(s.p2x[i] - p2.x()) < 1e-12 && std::fabs(s.p2y[i] - p2.y()) < 1e-12,
                 qPrintable(QString("span %1: %2 %3").arg(i).arg(s.p2x[i]).arg(s.p2y[i])));
    }
    // The input must come through the calculation with its number of points unchanged.
    QCOMPARE(s.xs.size(), points.size());
}

void TstCADSpline::repeatAndClear()
{
    CADSpline s;
    fillPoints(s, {{0, 0}, {2, 5}, {4, -1}, {7, 3}, {9, 9}});
    s.fillP12();
    // These are copies by value, so the second run cannot change them along with the members.
    const QVector<double> p1x = s.p1x, p1y = s.p1y, p2x = s.p2x, p2y = s.p2y;
    s.fillP12();
    // A second run on the same points has to replace the outputs. If it appended to them, the
    // lists would hold eight entries instead of four and the comparison would fail.
    QCOMPARE(s.p1x, p1x);
    QCOMPARE(s.p1y, p1y);
    QCOMPARE(s.p2x, p2x);
    QCOMPARE(s.p2y, p2y);
    // Five points make four spans. Without this check the comparisons above would also pass if
    // both runs had left the lists empty.
    QCOMPARE(s.p1x.size(), 4);

    // Too few points leave the outputs empty, not as they were.
    fillPoints(s, {{1, 1}});
    // The four spans of the earlier run are still stored at this moment, so the empty lists
    // checked next must come from this call.
    s.fillP12();
    QVERIFY(s.p1x.isEmpty() && s.p1y.isEmpty() && s.p2x.isEmpty() && s.p2y.isEmpty());
    // This gives the outputs something to lose: after the single point they were already empty,
    // and clear() could not be seen to empty them.
    fillPoints(s, {{0, 0}, {3, 3}});
    s.fillP12();
    s.clear();
    QVERIFY(s.xs.isEmpty() && s.ys.isEmpty());
    QVERIFY(s.p1x.isEmpty() && s.p1y.isEmpty() && s.p2x.isEmpty() && s.p2y.isEmpty());
    // Lists of different lengths: as many points as the shorter holds.
    s.xs = {0, 1, 2};
    // Three x values and two y values make two complete points, hence one span; the x value 2 has
    // no partner.
    s.ys = {0, 1};
    s.fillP12();
    QCOMPARE(s.p1x.size(), 1);
}

void TstCADSpline::spansJoinSmoothly()
{
    const QVector<double> xs{0, 2, 4, 7, 9}, ys{0, 5, -1, 3, 9};
    CADSpline s;
    s.xs = xs;
    s.ys = ys;
    s.fillP12();
    // The two coordinates are independent splines over the same parameter, so the same checks run
    // for x (k = 0) and then for y (k = 1).
    for (int k = 0; k < 2; ++k) {
        const QVector<double> &v = k ? ys : xs;
        const QVector<double> &p1 = k ? s.p1y : s.p1x;
        const QVector<double> &p2 = k ? s.p2y : s.p2x;
        // Four spans have three inner joints, and stopping one short keeps p1[i + 1] and p2[i + 1]
        // in range. The position needs no check, since both spans take the joint itself from v[i +
        // 1].
        for (int i = 0; i + 1 < p1.size(); ++i) {
            // The end of span i against the start of span i + 1.
            const double d1End = 3 * (v[i + 1] - p2[i]), d1Start = 3 * (p1[i + 1] - v[i + 1]);
            // A cubic Bezier with control points P0 to P3 has the second derivative 6 (P3 - 2 P2 +
            // P1) at its end and 6 (P2 - 2 P1 + P0) at its start. P0 and P3 are not stored
            // separately: they are the neighbouring data points. Comparing without a scale factor
            // presumes that the spans have equal parameter length.
            const double d2End = 6 * (v[i + 1] - 2 * p2[i] + p1[i]);
            const double d2Start = 6 * (p2[i + 1] - 2 * p1[i + 1] + v[i + 1]);
            QVERIFY2(std::fabs(d1End - d1Start) < 1e-9, qPrintable(QString::number(i)));
            QVERIFY2(std::fabs(d2End - d2Start) < 1e-9, qPrintable(QString::number(i)));
        }
    }
    // One unit of parameter per span, whatever the distance between the points. Condition 0 at
    // both ends asks that the second derivative be the same at the two outermost knots of that
    // end.
    const double t[] = {0, 1, 2, 3, 4};
    const std::unique_ptr<double[]> m(CADSpline::spline_cubic_set(5, t, ys.constData(), 0, 0, 0, 0));
    QVERIFY(m);
    QVERIFY(std::fabs(m[0] - m[1]) < 1e-12);
    QVERIFY(std::fabs(m[4] - m[3]) < 1e-12);
    // The inner values must differ, or a constant result would satisfy the two end checks as well.
    // Solving the rows by hand gives m[1] near -17.13 and m[2] near 19.67.
    QVERIFY(std::fabs(m[1] - m[2]) > 1e-3);
}

void TstCADSpline::conditions_data()
{
    // A condition code says what its value means: 0 makes the end span a parabola, 1 prescribes
    // the first derivative, 2 the second, and 3 is not-a-knot. Codes 0 and 3 are given the value
    // 0.0 here. The last column holds the expected second derivatives M at the knots.
    QTest::addColumn<QVector<double>>("t");
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<int>("startCondition");
    QTest::addColumn<double>("startValue");
    QTest::addColumn<int>("endCondition");
    QTest::addColumn<double>("endValue");
    QTest::addColumn<QVector<double>>("m");
    // Rows: M0 = M1; M0/6 + 2 M1/3 + M2/6 = -2; M1/6 + 2 M2/3 + M3/6 = 2; -M1 + 2 M2 - M3 = 0.
    QTest::newRow("parabola start, not-a-knot end")
        << QVector<double>{0, 1, 2, 3} << QVector<double>{0, 1, 0, 1} << 0 << 0.0 << 3 << 0.0
        << QVector<double>{-2.8, -2.8, 2, 6.8};
    // Its mirror: -M0 + 2 M1 - M2 = 0 at the start, M3 = M2 at the end.
    QTest::newRow("not-a-knot start, parabola end")
        << QVector<double>{0, 1, 2, 3} << QVector<double>{1, 0, 1, 0} << 3 << 0.0 << 0 << 0.0
        << QVector<double>{6.8, 2, -2.8, -2.8};
    // y = 2t - t^2: slopes 2 and -2 at the ends give M = -2 throughout.
    QTest::newRow("first derivatives at both ends")
        << QVector<double>{0, 1, 2} << QVector<double>{0, 1, 0} << 1 << 2.0 << 1 << -2.0
        << QVector<double>{-2, -2, -2};
    // M0 = 1, M2 = 3, M0/6 + 2 M1/3 + M2/6 = -2.
    QTest::newRow("second derivatives at both ends")
        << QVector<double>{0, 1, 2} << QVector<double>{0, 1, 0} << 2 << 1.0 << 2 << 3.0
        << QVector<double>{1, -4, 3};
    // With no inner knot there is no equation linking the ends, so the prescribed 1 and 3 come
    // back unchanged and the y values play no part.
    QTest::newRow("two points, second derivatives")
        << QVector<double>{0, 2} << QVector<double>{5, 1} << 2 << 1.0 << 2 << 3.0
        << QVector<double>{1, 3};
    // Here both conditions say the same thing, M0 = M1, which leaves the common value open. The
    // expected choice is 0, the straight line.
    QTest::newRow("two points, parabolas: a line") << QVector<double>{0, 2} << QVector<double>{5, 1}
                                                   << 0 << 0.0 << 0 << 0.0 << QVector<double>{0, 0};
    // Knots 0, 2, 3: rows M0 = M1; (2/6) M0 + M1 + (1/6) M2 = (1 - 4)/1 - (4 - 0)/2 = -5; M2 = M1.
    QTest::newRow("uneven knots") << QVector<double>{0, 2, 3} << QVector<double>{0, 4, 1} << 0
                                  << 0.0 << 0 << 0.0
                                  << QVector<double>{-10.0 / 3, -10.0 / 3, -10.0 / 3};
}

void TstCADSpline::conditions()
{
    QFETCH(QVector<double>, t);
    QFETCH(QVector<double>, y);
    QFETCH(int, startCondition);
    QFETCH(double, startValue);
    QFETCH(int, endCondition);
    QFETCH(double, endValue);
    QFETCH(QVector<double>, m);
    // The result is an array owned by the caller, hence the unique_ptr of array type, which also
    // frees it when a check leaves the function early.
    const std::unique_ptr<double[]> result(CADSpline::spline_cubic_set(
        t.size(), t.constData(), y.constData(), startCondition, startValue, endCondition, endValue));
    QVERIFY(result);
    // The message prints the first, second and last values, indices that exist even in the rows
    // with two points.
    QVERIFY2(sameValues(result.get(), m),
             qPrintable(QString("%1 %2 %3").arg(result[0]).arg(result[1]).arg(result[t.size() - 1])));
}

void TstCADSpline::refused_data()
{
    // There is no column for y because refused() builds it. Apart from its one offence a row is
    // valid, so the expected lines point to a particular check; the leading blanks belong to the
    // text looked for.
    QTest::addColumn<QVector<double>>("t");
    QTest::addColumn<int>("startCondition");
    QTest::addColumn<int>("endCondition");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("one point") << QVector<double>{0} << 0 << 0
                               << QStringList{"  The number of data points N must be at least 2."};
    QTest::newRow("no point") << QVector<double>{} << 0 << 0
                              << QStringList{"  The number of data points N must be at least 2."};
    QTest::newRow("a repeated knot")
        << QVector<double>{0, 1, 1, 2} << 0 << 0
        << QStringList{"  The knots must be strictly increasing, but", "  T(1) = 1", "  T(2) = 1"};
    // The log counts knots from 0: in 0, 2, 1 the offending pair is T(1) = 2 and T(2) = 1.
    QTest::newRow("falling knots") << QVector<double>{0, 2, 1} << 0 << 0
                                   << QStringList{"  The knots must be strictly increasing, but",
                                                  "  T(1) = 2", "  T(2) = 1"};
    QTest::newRow("start condition 4") << QVector<double>{0, 1, 2} << 4 << 0
                                       << QStringList{"  IBCBEG must be 0, 1, 2, or 3."};
    QTest::newRow("start condition -1") << QVector<double>{0, 1, 2} << -1 << 0
                                        << QStringList{"  IBCBEG must be 0, 1, 2, or 3."};
    QTest::newRow("end condition 4") << QVector<double>{0, 1, 2} << 0 << 4
                                     << QStringList{"  IBCEND must be 0, 1, 2, or 3."};
    // Not-a-knot reads a third knot: two points have none.
    QTest::newRow("not-a-knot on two points") << QVector<double>{0, 1} << 3 << 0
                                              << QStringList{"Not-a-knot needs at least 3"};
}

void TstCADSpline::refused()
{
    QFETCH(QVector<double>, t);
    QFETCH(int, startCondition);
    QFETCH(int, endCondition);
    QFETCH(QStringList, log);
    const QVector<double> y(t.size(), 1.0);
    // The capture must exist before the call, or the lines would be written with nothing
    // collecting them.
    LogCapture capture;
    const double *m = CADSpline::spline_cubic_set(t.size(), t.constData(), y.constData(),
                                                  startCondition, 0.0, endCondition, 0.0);
    // A refusal is a null pointer, so on the expected path there is no array to free.
    QVERIFY(!m);
    for (const QString &line : log)
        QVERIFY2(capture.contains(line), qPrintable(capture.lines().join('|')));
}

void TstCADSpline::penta()
{
    // A diagonally dominant system of order 5 with the solution 1, 2, 3, 4, 5:
    // a1 = 1, a2 = 2, a3 = 10, a4 = 3, a5 = 1 where the band reaches.
    double a1[] = {0, 0, 1, 1, 1}, a2[] = {0, 2, 2, 2, 2}, a3[] = {10, 10, 10, 10, 10};
    // In row i, a1 and a2 multiply the unknowns two and one places to the left, a3 is the
    // diagonal, and a4 and a5 reach one and two places to the right. Entries that would fall
    // outside the matrix are 0. The middle row has 10 against 1 + 2 + 3 + 1 = 7, which is the
    // dominance mentioned above.
    double a4[] = {3, 3, 3, 3, 0}, a5[] = {1, 1, 1, 0, 0};
    const double x[] = {1, 2, 3, 4, 5};
    double b[5];
    // The right side is built from the known solution. Row 0 gives 10 + 3*2 + 1*3 = 19 and row 2
    // gives 30 + 1 + 4 + 12 + 5 = 52. The conditions on i keep the index into x between 0 and 4.
    for (int i = 0; i < 5; ++i) {
        b[i] = a3[i] * x[i];
        if (i >= 2)
            b[i] += a1[i] * x[i - 2];
        if (i >= 1)
            b[i] += a2[i] * x[i - 1];
        if (i <= 3)
            b[i] += a4[i] * x[i + 1];
        if (i <= 2)
            b[i] += a5[i] * x[i + 2];
    }
    const std::unique_ptr<double[]> solution(CADSpline::penta(5, a1, a2, a3, a4, a5, b));
    QVERIFY(solution);
    // The comparison is with x, which was not handed to the solver, so it holds whatever happens
    // to the bands and b during the call.
    for (int i = 0; i < 5; ++i)
        QVERIFY2(std::fabs(solution[i] - x[i]) < 1e-12, qPrintable(QString::number(solution[i])));
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file; without it the meta-object code that makes the slots callable would be missing.
ZEL_TEST(TstCADSpline)
#include "tst_cadspline.moc"
