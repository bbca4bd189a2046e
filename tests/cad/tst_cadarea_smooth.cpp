/*
 * Runs Qt Test cases against the free functions that resample and smooth a contour, then against a
 * CADArea that uses them. The free-function cases build bare segments and compare points, while
 * the area cases put segments into polylines and follow them from selectedList to the ordered
 * chain in smoothBackup, to a preview that takes over selectedList, and on Enter into the drawing
 * with a record in CadUndoList. The step length sits in the global CADdata, which init() resets
 * before each test and data row. CadUndoList is global too but is not reset here, so the tests
 * compare its size with a count taken just before the action.
 */
#include <cad/cadarea.h>
#include <cad/cadsmooth.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QLineF>
#include <QPointF>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <random>

using namespace cadsegments;

// The contour smoothing of the drawing area: the resampling of a chain, the Bezier smoothing
// and its basis, the chain built from the selection, the four buttons, the bound on the
// preview, and Enter putting the preview into the drawing as one undoable step.
class TstCADAreaSmooth : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once and init() before each test function, again for each data
    // row. A slot ending in _data fills the table for the slot of the same name and is not run as
    // a test.
    void initTestCase();
    void init();
    void makeContourPoints_data();
    void makeContourPoints();
    void bezierSmoothing_data();
    void bezierSmoothing();
    void bernsteinBasis_data();
    void bernsteinBasis();
    void bernsteinBasisSumsToOne();
    void bernsteinApproximation();
    void chainFromSelection_data();
    void chainFromSelection();
    void reversedCurvesKeepTheirShape_data();
    void reversedCurvesKeepTheirShape();
    void buttons_data();
    void buttons();
    void backToTheChainAndBuildOnDemand();
    void previewBoundedInPoints();
    void applyReplacesTheChainAsOneStep();
    void enterWithoutPreviewChangesNothing();
    void clearingTheSelectionDropsTheChain();
    void mixedSelectionsLeaveTheDrawingUntilEnter();

private:
    // Deleted from disk with the test object, so the profile root set in initTestCase() stays
    // valid for the whole run.
    QTemporaryDir m_profiles;
};

namespace
{

// Line segments for the free functions, freed with the list.
struct Lines {
    // Fills both lists in step, so chain[i] points to the segment held by owned[i]. Growth of the
    // vector moves only the unique_ptrs, not the segments, so pointers taken earlier stay good.
    // They dangle once the struct is gone.
    explicit Lines(const QList<QLineF> &lines)
    {
        for (const QLineF &l : lines) {
            owned.emplace_back(line(l.x1(), l.y1(), l.x2(), l.y2()));
            chain.append(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<KEntitySegment>> owned;
    QList<KEntitySegment *> chain;
};

std::vector<KPoint> points(const QVector<QPointF> &list)
{
    std::vector<KPoint> out;
    for (const QPointF &p : list)
        out.push_back(KPoint(p.x(), p.y()));
    return out;
}

// Compares counts first, so the loop never indexes past the shorter list, then each coordinate
// with an absolute tolerance of 1e-9. It logs the first difference, since the QVERIFY around it
// would only report false.
bool samePoints(const std::vector<KPoint> &actual, const QVector<QPointF> &expected)
{
    if (actual.size() != size_t(expected.size())) {
        qWarning() << "point count" << actual.size() << "expected" << expected.size();
        return false;
    }
    for (int i = 0; i < expected.size(); ++i) {
        if (std::fabs(actual[i].x - expected[i].x()) > 1e-9 ||
            std::fabs(actual[i].y - expected[i].y()) > 1e-9) {
            qWarning() << "point" << i << actual[i].x << actual[i].y << "expected" << expected[i];
            return false;
        }
    }
    return true;
}

// The unit chain of selectUnitChain.
struct UnitChain {
    // Keeps plain pointers to the two segments and does not free them. Tests use them to check
    // identity: the chain must hold these very segments, not equal copies.
    explicit UnitChain(CADArea &area)
    {
        const QList<KEntitySegment *> chain = selectUnitChain(area);
        a = chain.at(0);
        b = chain.at(1);
    }
    KEntitySegment *a = nullptr;
    KEntitySegment *b = nullptr;
};

} // namespace

void TstCADAreaSmooth::initTestCase()
{
    // Qt needs this call when a resource file is linked in from a static library, as nothing else
    // would register it.
    Q_INIT_RESOURCE(zelcnc);
    // Checked before the path is used, because a directory that could not be created has an empty
    // path. A failure here makes Qt Test skip the test functions.
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADAreaSmooth::init()
{
    // Tests write smooth_segment and the buttons change it further, so without this reset the step
    // of one row would leak into the next.
    CADdata = cad_settings_t();
    // No test here changes this value. The later calls to checkSelectionMode() and
    // enterSelectEvent() depend on it, together with mode 1.
    CADdata.select_mode = 13;
}

void TstCADAreaSmooth::makeContourPoints_data()
{
    QTest::addColumn<QList<QLineF>>("lines");
    QTest::addColumn<double>("step");
    QTest::addColumn<QVector<QPointF>>("expected");
    QTest::addColumn<bool>("notClosed");
    // At 0.5 a unit line gets iround(2) = 2 inner points at thirds, then its end; the last
    // point comes twice.
    const QVector<QPointF> thirds{{0, 0},       {1.0 / 3, 0}, {2.0 / 3, 0}, {1, 0},
                                  {4.0 / 3, 0}, {5.0 / 3, 0}, {2, 0},       {2, 0}};
    QTest::newRow("two lines in a row")
        << QList<QLineF>{{0, 0, 1, 0}, {1, 0, 2, 0}} << 0.5 << thirds << false;
    // Stored from (2, 0) to (1, 0), yet the same points are expected: the walk enters a segment at
    // whichever end touches the last point.
    QTest::newRow("the second reversed")
        << QList<QLineF>{{0, 0, 1, 0}, {2, 0, 1, 0}} << 0.5 << thirds << false;
    // The segment at (5, 5) is passed over and the third one joins at (1, 0). One segment is then
    // left that connects to nothing, so the error is logged and the end (2, 0) comes once: 7
    // points instead of 8.
    QTest::newRow("the second listed first of the rest that connects")
        << QList<QLineF>{{0, 0, 1, 0}, {5, 5, 6, 5}, {1, 0, 2, 0}} << 0.5
        << QVector<QPointF>{{0, 0},       {1.0 / 3, 0}, {2.0 / 3, 0}, {1, 0},
                            {4.0 / 3, 0}, {5.0 / 3, 0}, {2, 0}}
        << true;
    // The short line gets iround(0.00002 / 0.5) = 0 inner points and adds just its end. The
    // zero-length segment after it is consumed without an error, and the end point is not doubled
    // in this case.
    QTest::newRow("a zero-length segment adds no point")
        << QList<QLineF>{{0, 0, 1, 0}, {1, 0, 1, 0.00002}, {1, 0.00002, 1, 0.00002}} << 0.5
        << QVector<QPointF>{{0, 0}, {1.0 / 3, 0}, {2.0 / 3, 0}, {1, 0}, {1, 0.00002}} << false;
    // The points gathered before the gap are returned, not thrown away: the start, two thirds and
    // the end of the first line, 4 in all, with the error logged.
    QTest::newRow("a gap: the points before it")
        << QList<QLineF>{{0, 0, 1, 0}, {3, 0, 4, 0}} << 0.5
        << QVector<QPointF>{{0, 0}, {1.0 / 3, 0}, {2.0 / 3, 0}, {1, 0}} << true;
    // 2.5 at 1 is rounded away from zero to 3 inner points at quarters.
    QTest::newRow("a half rounds up")
        << QList<QLineF>{{0, 0, 0, 2.5}} << 1.0
        << QVector<QPointF>{{0, 0}, {0, 0.625}, {0, 1.25}, {0, 1.875}, {0, 2.5}, {0, 2.5}} << false;
    QTest::newRow("no segment") << QList<QLineF>() << 0.5 << QVector<QPointF>() << false;
}

void TstCADAreaSmooth::makeContourPoints()
{
    QFETCH(QList<QLineF>, lines);
    QFETCH(double, step);
    QFETCH(QVector<QPointF>, expected);
    QFETCH(bool, notClosed);
    Lines chain(lines);
    // Must exist before makeContour() is called in order to catch its message.
    LogCapture log;
    const std::vector<KPoint> result = makeContour(chain.chain, step);
    QVERIFY(samePoints(result, expected));
    // Checked both ways: the message must appear in the rows with a gap and must be absent in the
    // others.
    QCOMPARE(log.contains(QStringLiteral("Error:makeContour():Not_Closed")), notClosed);
    // The segments themselves stay as they were.
    for (int i = 0; i < lines.size(); ++i) {
        // In the row with (2, 0)-(1, 0), turning the segment in place to follow the chain would
        // make start.x 1 instead of 2 and fail here.
        QCOMPARE(chain.chain.at(i)->start.x, lines.at(i).x1());
        QCOMPARE(chain.chain.at(i)->end.x, lines.at(i).x2());
    }
}

void TstCADAreaSmooth::bezierSmoothing_data()
{
    QTest::addColumn<QVector<QPointF>>("input");
    QTest::addColumn<QVector<QPointF>>("expected");
    // The quadratic Bezier at 1/2: (0, 0) / 4 + (1, 0) / 2 + (1, 1) / 4.
    QTest::newRow("a corner") << QVector<QPointF>{{0, 0}, {1, 0}, {1, 1}}
                              << QVector<QPointF>{{0, 0}, {0.75, 0.25}, {1, 1}};
    // On y = 2x + 1 at x = 0, 1, 3, 6; the cubic at 1/3 weighs 8, 12, 6, 1 (/27): x = 36 / 27,
    // at 2/3 1, 6, 12, 8: x = 90 / 27.
    QTest::newRow("on a line") << QVector<QPointF>{{0, 1}, {1, 3}, {3, 7}, {6, 13}}
                               << QVector<QPointF>{
                                      {0, 1}, {4.0 / 3, 11.0 / 3}, {10.0 / 3, 23.0 / 3}, {6, 13}};
    // Two points give the parameters 0 and 1, where the curve equals its end points, so the input
    // comes back as it is.
    QTest::newRow("two points") << QVector<QPointF>{{1, 2}, {3, 5}}
                                << QVector<QPointF>{{1, 2}, {3, 5}};
    // With a single point the spacing 1 / (n - 1) would divide by zero. The point itself is
    // expected.
    QTest::newRow("one point") << QVector<QPointF>{{3, 4}} << QVector<QPointF>{{3, 4}};
    QTest::newRow("none") << QVector<QPointF>() << QVector<QPointF>();
}

void TstCADAreaSmooth::bezierSmoothing()
{
    QFETCH(QVector<QPointF>, input);
    QFETCH(QVector<QPointF>, expected);
    // The n input points are the control points of one Bezier curve of degree n - 1, which is
    // evaluated at n evenly spaced parameters i / (n - 1). The result therefore has as many points
    // as the input, but just the first and last need lie on input points.
    const std::vector<KPoint> result = test12(points(input));
    QVERIFY(samePoints(result, expected));
    // front() and back() are undefined on an empty vector. For the rest, QCOMPARE is stricter than
    // samePoints(): it compares doubles with a relative tolerance, so an expected 0 must be met
    // exactly.
    if (!expected.isEmpty()) {
        QCOMPARE(result.front().x, expected.first().x());
        QCOMPARE(result.front().y, expected.first().y());
        QCOMPARE(result.back().x, expected.last().x());
        QCOMPARE(result.back().y, expected.last().y());
    }
}

// Value k of degree n is C(n, k) t^k (1 - t)^(n - k) with t = (x - a) / (b - a). On [2, 4] at 3, t
// is 0.5, which is why that row expects the same weights as the middle of [0, 1].
void TstCADAreaSmooth::bernsteinBasis_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("x");
    QTest::addColumn<QVector<double>>("expected");
    QTest::newRow("degree 0") << 0 << 0.0 << 1.0 << 0.3 << QVector<double>{1};
    QTest::newRow("degree 1") << 1 << 0.0 << 1.0 << 0.3 << QVector<double>{0.7, 0.3};
    QTest::newRow("degree 2 at the middle")
        << 2 << 0.0 << 1.0 << 0.5 << QVector<double>{0.25, 0.5, 0.25};
    QTest::newRow("degree 2 on [2, 4] at 3")
        << 2 << 2.0 << 4.0 << 3.0 << QVector<double>{0.25, 0.5, 0.25};
    // 0.75^3, 3 x 0.25 x 0.75^2, 3 x 0.25^2 x 0.75, 0.25^3.
    QTest::newRow("degree 3 at a quarter")
        << 3 << 0.0 << 1.0 << 0.25 << QVector<double>{0.421875, 0.421875, 0.140625, 0.015625};
    // At the left end t is 0, so the first weight takes everything. This is what makes a smoothed
    // curve start exactly on its first point.
    QTest::newRow("degree 3 at the start")
        << 3 << -1.0 << 1.0 << -1.0 << QVector<double>{1, 0, 0, 0};
}

void TstCADAreaSmooth::bernsteinBasis()
{
    QFETCH(int, degree);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, x);
    QFETCH(QVector<double>, expected);
    // The function returns an array from new[] that the caller must free. The array form of
    // unique_ptr uses delete[], also when a failing QVERIFY2 leaves the function early.
    const std::unique_ptr<double[]> values(bernstein_poly_ab(degree, a, b, x));
    // Degree n has n + 1 weights, hence the inclusive bound.
    for (int k = 0; k <= degree; ++k)
        QVERIFY2(std::fabs(values[k] - expected.at(k)) < 1e-12, qPrintable(QString::number(k)));
}

// Weights that sum to 1 make each curve point a weighted mean of the control points; a drift in
// the sum would pull the curve towards the origin. The check goes up to degree 50, a chain of 51
// points, and includes both ends of the interval.
void TstCADAreaSmooth::bernsteinBasisSumsToOne()
{
    for (int n = 0; n <= 50; ++n) {
        for (double x : {0.0, 0.1, 0.5, 0.77, 1.0}) {
            const std::unique_ptr<double[]> values(bernstein_poly_ab(n, 0, 1, x));
            double sum = 0;
            for (int k = 0; k <= n; ++k)
                sum += values[k];
            QVERIFY2(std::fabs(sum - 1) < 1e-12, qPrintable(QStringLiteral("%1 %2").arg(n).arg(x)));
        }
    }
}

void TstCADAreaSmooth::bernsteinApproximation()
{
    // Degree 2 on [0, 2] with values 0, 1, 4: at 1 the weights are 1/4, 1/2, 1/4, so 1.5; the
    // ends give the end values.
    double values[] = {0, 1, 4};
    double positions[] = {0, 1, 2, 0.5};
    // Takes 3 values for degree 2, spread evenly over [0, 2], and returns one result for each of
    // the 4 positions, in their order. The array is the caller's to free.
    const std::unique_ptr<double[]> result(bernstein_poly_ab_approx(2, 0, 2, values, 4, positions));
    QCOMPARE(result[0], 0.0);
    QVERIFY(std::fabs(result[1] - 1.5) < 1e-12);
    QCOMPARE(result[2], 4.0);
    // At 0.5: t = 1/4, weights 9/16, 6/16, 1/16: 6/16 + 4/16 = 0.625.
    QVERIFY(std::fabs(result[3] - 0.625) < 1e-12);
}

void TstCADAreaSmooth::chainFromSelection_data()
{
    QTest::addColumn<QList<QLineF>>("selection");
    // Indexes into the row's selection, in the order the chain should run.
    QTest::addColumn<QList<int>>("chain");
    QTest::newRow("in a row") << QList<QLineF>{{0, 0, 1, 0}, {1, 0, 2, 1}} << QList<int>{0, 1};
    QTest::newRow("the second reversed")
        << QList<QLineF>{{0, 0, 1, 0}, {2, 1, 1, 0}} << QList<int>{0, 1};
    QTest::newRow("the second before the first")
        << QList<QLineF>{{1, 0, 2, 1}, {0, 0, 1, 0}} << QList<int>{1, 0};
    QTest::newRow("the second before the first, reversed")
        << QList<QLineF>{{1, 0, 2, 1}, {1, 0, 0, 0}} << QList<int>{1, 0};
    // Starts from segment 0, (1, 0)-(2, 0). Segment 3 ends at its start and goes in front; segment
    // 2 continues from (2, 0) and segment 1 from (3, 0), which gives 3, 0, 2, 1.
    QTest::newRow("selected out of order")
        << QList<QLineF>{{1, 0, 2, 0}, {3, 0, 4, 0}, {2, 0, 3, 0}, {0, 0, 1, 0}}
        << QList<int>{3, 0, 2, 1};
    // Segment 1 touches neither end of the chain, so it stays out and the log reports one segment
    // left over.
    QTest::newRow("two chains: the first only")
        << QList<QLineF>{{0, 0, 1, 0}, {5, 5, 6, 5}, {1, 0, 2, 0}} << QList<int>{0, 2};
    QTest::newRow("a zero-length segment joins")
        << QList<QLineF>{{0, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 2, 0}} << QList<int>{0, 1, 2};
}

void TstCADAreaSmooth::chainFromSelection()
{
    QFETCH(QList<QLineF>, selection);
    QFETCH(QList<int>, chain);
    CADArea area(nullptr);
    QList<KEntitySegment *> selected;
    for (const QLineF &l : selection) {
        selected.append(line(l.x1(), l.y1(), l.x2(), l.y2()));
        // Each segment gets a polyline of its own, so the chain has to be found from the
        // coordinates and not from the structure of the drawing.
        addPolyline(area, {selected.last()});
    }
    area.selectedList = selected;
    LogCapture log;
    area.updateSmoothBackup();
    QList<KEntitySegment *> expected;
    for (int i : chain)
        expected.append(selected.at(i));
    // Compares pointers, so the chain must refer to the drawing's own segments. applySmooth()
    // later has to remove exactly these.
    QCOMPARE(area.smoothBackup, expected);
    // Expected in each row, even when the whole selection joins into one chain; the count after
    // "list:" tells the cases apart, 0 for a full chain and 1 for the row with two chains.
    QVERIFY(log.contains(QStringLiteral("End of list && not_found/// several contours")));
    QCOMPARE(log.contains(QStringLiteral("list: %1").arg(selection.size() - chain.size())), true);
    // No segment of the drawing is turned, and the selection is left as it was.
    for (int i = 0; i < selection.size(); ++i) {
        QCOMPARE(selected.at(i)->start.x, selection.at(i).x1());
        QCOMPARE(selected.at(i)->start.y, selection.at(i).y1());
        QCOMPARE(selected.at(i)->end.x, selection.at(i).x2());
        QCOMPARE(selected.at(i)->end.y, selection.at(i).y2());
    }
    QCOMPARE(area.selectedList, selected);
    // A chain already held is kept.
    area.selectedList = {selected.first()};
    // A rebuild from this one-segment selection would shrink the chain to a single entry. Since a
    // held chain wins, it must be emptied, as clearSelection() and Enter do, before another
    // selection can be smoothed.
    area.updateSmoothBackup();
    QCOMPARE(area.smoothBackup, expected);
}

void TstCADAreaSmooth::reversedCurvesKeepTheirShape_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("arc") << int(KEntitySegment::Arc);
    QTest::newRow("cubic Bezier") << int(KEntitySegment::CubicBezier);
    QTest::newRow("quadratic Bezier") << int(KEntitySegment::QuadraticBezier);
}

void TstCADAreaSmooth::reversedCurvesKeepTheirShape()
{
    QFETCH(int, type);
    CADArea area(nullptr);
    // A line (0, 0)-(1, 0), then a curve drawn from (3, 0) back to the line's end (1, 0): the
    // chain runs against the curve.
    KEntitySegment *first = line(0, 0, 1, 0);
    // The last two points become center and knot2, as the checks below show. They lie off the X
    // axis, so a resampling that followed the curve would leave the axis and fail the last loop.
    KEntitySegment *curve = segment(type, {3, 0}, {1, 0}, {2, 1}, {1.5, 1.5});
    // Reversing a curve in place would flip direction and bulge and swap the outer weights. The
    // signs are set and the weights 1 and 2 differ so that each of these changes would be noticed.
    curve->direction = 1;
    curve->bulge = 1;
    curve->weights[0] = 1;
    curve->weights[3] = 2;
    addPolyline(area, {first});
    addPolyline(area, {curve});
    area.selectedList = {first, curve};
    CADdata.smooth_segment = 0.5;
    // No chain is held yet, so this one call both builds it and makes the preview.
    area.buttonSmooth(100);
    QCOMPARE(area.smoothBackup, QList<KEntitySegment *>({first, curve}));
    QCOMPARE(curve->start.x, 3.0);
    QCOMPARE(curve->end.x, 1.0);
    QCOMPARE(curve->center.x, 2.0);
    QCOMPARE(curve->center.y, 1.0);
    QCOMPARE(curve->knot2.x, 1.5);
    QCOMPARE(curve->bulge, 1.0);
    QCOMPARE(curve->direction, 1.0);
    QCOMPARE(curve->weights[0], 1.0);
    QCOMPARE(curve->weights[3], 2.0);
    QCOMPARE(curve->type, type);
    // The resampling walks the curve's straight chord from (1, 0) to (3, 0): iround(2 / 0.5)
    // = 4 inner points, so 1 + 3 + 5 + 1 = 10 points and 9 preview segments from (0, 0) on
    // the X axis to (3, 0).
    QCOMPARE(area.selectedList.size(), 9);
    // The preview runs from 0 to 3 although the curve is stored from 3 to 1: the chain order
    // decides the direction, not the stored one.
    QCOMPARE(area.selectedList.first()->start.x, 0.0);
    QCOMPARE(area.selectedList.last()->end.x, 3.0);
    for (const KEntitySegment *s : qAsConst(area.selectedList))
        QVERIFY(std::fabs(s->end.y) < 1e-12);
}

void TstCADAreaSmooth::buttons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    QTest::addColumn<int>("previewSegments");
    // Over two unit lines: the preview has n - 1 segments for the n = 1 + 2 (k + 1) + 1
    // points, k = iround(1 / step) the inner points a line; 0 when nothing is smoothed.
    QTest::newRow("plus below 0.008") << 1 << 0.005 << 0.01 << (1 + 2 * 101 + 1 - 1);
    // The step used is the one after the change: iround(1 / 0.32) = 3 inner points a line, so 1 +
    // 2 x 4 + 1 = 10 points and 9 segments.
    QTest::newRow("plus doubles") << 1 << 0.16 << 0.32 << (1 + 2 * 4 + 1 - 1);
    QTest::newRow("plus at 0.01 doubles") << 1 << 0.01 << 0.02 << (1 + 2 * 51 + 1 - 1);
    // The minus rows mark the lower limit. 0.02 may halve to 0.01, but 0.015 would become 0.0075,
    // so the button leaves the step alone and makes no preview either.
    QTest::newRow("minus halves") << -1 << 0.02 << 0.01 << (1 + 2 * 101 + 1 - 1);
    QTest::newRow("minus at 0.01 does nothing") << -1 << 0.01 << 0.01 << 0;
    QTest::newRow("minus at 0.015 does nothing") << -1 << 0.015 << 0.015 << 0;
    QTest::newRow("build at 0.16") << 100 << 0.16 << 0.16 << (1 + 2 * 7 + 1 - 1);
    // A value with no meaning of its own acts like 100: the step stays and the preview is built,
    // iround(6.25) = 6 inner points a line.
    QTest::newRow("another value smooths") << 7 << 0.16 << 0.16 << (1 + 2 * 7 + 1 - 1);
}

void TstCADAreaSmooth::buttons()
{
    QFETCH(int, button);
    QFETCH(double, before);
    QFETCH(double, after);
    QFETCH(int, previewSegments);
    CADArea area(nullptr);
    UnitChain chain(area);
    // Here the chain is held before the button is pressed; backToTheChainAndBuildOnDemand() covers
    // a press with none held.
    area.updateSmoothBackup();
    CADdata.smooth_segment = before;
    LogCapture log;
    area.buttonSmooth(button);
    QCOMPARE(CADdata.smooth_segment, after);
    QVERIFY(log.contains(
        QStringLiteral("CADArea::buttonSmooth(int s) %1 2 2 smooth_len:").arg(button)));
    QCOMPARE(area.smoothBackup, QList<KEntitySegment *>({chain.a, chain.b}));
    // A refused button must leave the original segments selected, not an empty list or copies.
    if (!previewSegments) {
        QCOMPARE(area.selectedList, QList<KEntitySegment *>({chain.a, chain.b}));
        return;
    }
    QCOMPARE(area.selectedList.size(), previewSegments);
    // Points on a line stay on it, the ends exact; the drawing keeps its two lines.
    QCOMPARE(area.selectedList.first()->start.x, 0.0);
    QCOMPARE(area.selectedList.last()->end.x, 2.0);
    for (const KEntitySegment *s : qAsConst(area.selectedList)) {
        QVERIFY(!area.polylines.isEmpty());
        QCOMPARE(s->end.y, 0.0);
        // The x of the control points never falls along the chain, and then neither does the x of
        // their Bezier curve, so no preview segment may run backwards.
        QVERIFY(s->end.x >= s->start.x);
    }
    // The preview lives in selectedList alone; until Enter no polyline contains it.
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({chain.a, chain.b}));
}

void TstCADAreaSmooth::backToTheChainAndBuildOnDemand()
{
    CADArea area(nullptr);
    UnitChain chain(area);
    CADdata.smooth_segment = 0.16;
    // None held: 100 builds the chain, then smooths (16 points, 15 segments).
    area.buttonSmooth(100);
    // The selection now holds the preview, so smoothBackup is the one place from which the
    // original chain can be selected again.
    QCOMPARE(area.smoothBackup, QList<KEntitySegment *>({chain.a, chain.b}));
    QCOMPARE(area.selectedList.size(), 15);
    // 0 selects the unsmoothed chain again and changes nothing else.
    area.buttonSmooth(0);
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({chain.a, chain.b}));
    QCOMPARE(CADdata.smooth_segment, 0.16);
    // A new preview from the unchanged chain.
    area.buttonSmooth(1);
    // 0.16 doubles to 0.32 and gives 9 segments; halving returns to 0.16 and to 15. Smoothing the
    // previous preview instead of the held chain would not bring back the same count.
    QCOMPARE(area.selectedList.size(), 9);
    area.buttonSmooth(-1);
    QCOMPARE(area.selectedList.size(), 15);
}

void TstCADAreaSmooth::previewBoundedInPoints()
{
    CADArea area(nullptr);
    KEntitySegment *a = line(0, 0, 5, 0);
    KEntitySegment *b = line(5, 0, 10, 0);
    addPolyline(area, {a});
    addPolyline(area, {b});
    area.selectedList = {a, b};
    // iround(5 / 0.01) = 500 inner points a line: 1 + 501 + 501 + 1 = 1004 points.
    CADdata.smooth_segment = 0.01;
    LogCapture log;
    area.buttonSmooth(100);
    // The refusal concerns the preview only. The chain is built and kept, so a larger step can
    // still smooth it. The bound lies above the 204 points that buttons() gets shown and below the
    // 1004 here.
    QCOMPARE(area.smoothBackup, QList<KEntitySegment *>({a, b}));
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({a, b}));
    QVERIFY(log.contains(QStringLiteral("no preview, 1004 points")));
    // Enter with no preview shown leaves the drawing alone.
    const int records = CadUndoList.size();
    // Called directly, so mode does not matter. The selection holds the drawing's own segments,
    // and applying them as a preview would replace the chain with itself and add an empty-handed
    // undo step.
    area.applySmooth();
    QCOMPARE(CadUndoList.size(), records);
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({a, b}));
    // iround(31.25) = 31: 1 + 32 + 32 + 1 = 66 points, 65 segments.
    area.buttonSmooth(1);
    QCOMPARE(CADdata.smooth_segment, 0.02);
    // Three more presses double the step from 0.02 over 0.04 and 0.08 to 0.16.
    area.buttonSmooth(1);
    area.buttonSmooth(1);
    area.buttonSmooth(1);
    QCOMPARE(CADdata.smooth_segment, 0.16);
    QCOMPARE(area.selectedList.size(), 65);
}

void TstCADAreaSmooth::applyReplacesTheChainAsOneStep()
{
    CADArea area(nullptr);
    QVERIFY(cadview::showView(area));
    // Enter reaches applySmooth() from this mode together with the select_mode set in init().
    area.mode = 1;
    // The chain's second line shares its polyline with a line that is not selected: the
    // polyline loses the chain's line in place and stays.
    UnitChain chain(area);
    KEntitySegment *other = line(2, 0, 2, 3);
    area.polylines.last()->segments.append(other);
    KEntityPolyline *firstPolyline = area.polylines.first();
    KEntityPolyline *sharedPolyline = area.polylines.last();
    CADdata.smooth_segment = 0.16;
    area.buttonSmooth(100);
    // Copied before Enter, which empties selectedList. The same pointers are looked for in the
    // undo record and in the drawing afterwards: the preview segments themselves move in, not
    // copies.
    const QList<KEntitySegment *> preview = area.selectedList;
    QCOMPARE(preview.size(), 15);
    const int records = CadUndoList.size();
    LogCapture log;
    cadview::key(area, Qt::Key_Return);
    QVERIFY(log.contains(QStringLiteral("void CADArea::applySmooth()")));
    QCOMPARE(CadUndoList.size(), records + 1);
    KCadUndoRecord *record = CadUndoList.last();
    QCOMPARE(record->action, 11);
    QCOMPARE(record->addList.size(), 15);
    // Each smoothed segment is recorded in a polyline of its own, in curve order.
    for (int i = 0; i < 15; ++i)
        QCOMPARE(record->addList.at(i)->segments, QList<KEntitySegment *>({preview.at(i)}));
    // The removed lines are recorded one to a polyline as well, in chain order, although the
    // second one came out of a shared polyline. Undo rebuilds from this record, so the old
    // grouping does not return.
    QCOMPARE(record->delList.size(), 2);
    QCOMPARE(record->delList.at(0)->segments, QList<KEntitySegment *>({chain.a}));
    QCOMPARE(record->delList.at(1)->segments, QList<KEntitySegment *>({chain.b}));
    // Both lists must be emptied: a leftover preview could be applied twice, and a leftover chain
    // would be kept in place of the next selection's.
    QVERIFY(area.selectedList.isEmpty());
    QVERIFY(area.smoothBackup.isEmpty());
    // The emptied polyline left the drawing; the shared one keeps the other line.
    QVERIFY(!area.polylines.contains(firstPolyline));
    QVERIFY(area.polylines.contains(sharedPolyline));
    QCOMPARE(sharedPolyline->segments, QList<KEntitySegment *>({other}));
    // The shared polyline keeps its place and the new ones are appended after it, so the
    // unselected line comes first.
    QList<KEntitySegment *> expected{other};
    expected += preview;
    QCOMPARE(drawnSegments(area), expected);
    for (const KEntityPolyline *p : qAsConst(area.polylines))
        QCOMPARE(p->name, QStringLiteral("cad"));
    // Undo: the smoothed segments go, the chain comes back as one-segment polylines.
    area.doUndo();
    QList<KEntitySegment *> undone = drawnSegments(area);
    QCOMPARE(undone.size(), 3);
    // Only membership is checked, as the restored lines need not return to their former positions.
    QVERIFY(undone.contains(other));
    QVERIFY(undone.contains(chain.a));
    QVERIFY(undone.contains(chain.b));
    // Redo puts the smoothed curve back.
    area.doRedo();
    // The unselected line and the 15 smoothed segments.
    QCOMPARE(drawnSegments(area).size(), 16);
}

void TstCADAreaSmooth::enterWithoutPreviewChangesNothing()
{
    CADArea area(nullptr);
    area.mode = 1;
    UnitChain chain(area);
    CADdata.smooth_segment = 0.16;
    // A held chain alone must not count as a preview. Enter has to tell the drawing's own segments
    // in the selection from segments made by smoothing.
    area.updateSmoothBackup();
    const int records = CadUndoList.size();
    // The chain itself selected, with no preview (and again after 0 went back to it).
    area.enterSelectEvent();
    area.buttonSmooth(100);
    area.buttonSmooth(0);
    // A preview was built and then given up with 0, so Enter must not bring it in after all.
    area.enterSelectEvent();
    QCOMPARE(CadUndoList.size(), records);
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({chain.a, chain.b}));
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({chain.a, chain.b}));
}

void TstCADAreaSmooth::clearingTheSelectionDropsTheChain()
{
    CADArea area(nullptr);
    area.mode = 1;
    UnitChain chain(area);
    // Entering the sub-mode lifts a length below 0.001 and builds the chain.
    CADdata.smooth_segment = 0.0009;
    // The length is raised to 0.01, not just to the threshold of 0.001.
    area.checkSelectionMode();
    QCOMPARE(CADdata.smooth_segment, 0.01);
    QCOMPARE(area.smoothBackup, QList<KEntitySegment *>({chain.a, chain.b}));
    // updateSmoothBackup() keeps a chain it already holds, so without this drop the next selection
    // would be smoothed along the old lines.
    area.clearSelection();
    QVERIFY(area.smoothBackup.isEmpty());
    // Nothing to smooth: the buttons leave the selection empty.
    area.buttonSmooth(1);
    QVERIFY(area.selectedList.isEmpty());
}

void TstCADAreaSmooth::mixedSelectionsLeaveTheDrawingUntilEnter()
{
    // Fixed seeds: selections of lines, arcs, circles, Beziers and zero-length segments on a
    // coarse grid, so that some join, some run against each other and some stand apart.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // The engine repeats the same sequence for the same seed, so a failure reported with its
        // seed and segment number can be run again.
        std::mt19937 random(seed);
        // Whole numbers 0 to 3, just 16 grid points, so that ends often meet by chance.
        auto coordinate = [&random] { return double(random() % 4); };
        CADArea area(nullptr);
        area.mode = 1;
        QList<KEntitySegment *> drawn;
        QList<KEntitySegment> before;
        const int count = 1 + int(random() % 8);
        for (int i = 0; i < count; ++i) {
            const KPoint start(coordinate(), coordinate());
            // One segment in five gets its start as its end on purpose; others may become
            // zero-length by chance.
            const KPoint end = random() % 5 == 0 ? start : KPoint(coordinate(), coordinate());
            const int type = int(random() % 5);
            KEntitySegment *s = segment(type, start, end, {coordinate(), coordinate()},
                                        {coordinate(), coordinate()});
            s->direction = random() % 2 ? 1 : -1;
            s->bulge = 0.5 * s->direction;
            s->radius = 1;
            drawn.append(s);
            // A copy by value, taken after direction, bulge and radius are set, since the pointers
            // in drawn would show a changed segment as unchanged.
            before.append(*s);
            addPolyline(area, {s});
            // About three in four segments are selected. With few segments the selection can be
            // empty, which the buttons and Enter must also survive.
            if (random() % 4 != 0)
                area.selectedList.append(s);
        }
        CADdata.smooth_segment = 0.25;
        area.checkSelectionMode();
        // From 0.25 the step goes to 0.5, back to 0.25, and at the end to 0.125. The 0 in the
        // middle returns to the chain before a new preview is built.
        for (int button : {100, 1, -1, 0, 100, -1})
            area.buttonSmooth(button);
        // Compares order as well as identity, so a segment removed and put back elsewhere would
        // fail.
        QCOMPARE(drawnSegments(area), drawn);
        for (int i = 0; i < drawn.size(); ++i) {
            const KEntitySegment *s = drawn.at(i);
            const KEntitySegment &b = before.at(i);
            QVERIFY2(s->type == b.type && s->start.x == b.start.x && s->start.y == b.start.y &&
                         s->end.x == b.end.x && s->end.y == b.end.y && s->center.x == b.center.x &&
                         s->center.y == b.center.y && s->knot2.x == b.knot2.x &&
                         s->bulge == b.bulge && s->direction == b.direction,
                     qPrintable(QStringLiteral("seed %1, segment %2").arg(seed).arg(i)));
        }
        // Enter puts the preview in and undo takes it out again.
        const bool shown =
            !area.selectedList.isEmpty() && !drawn.contains(area.selectedList.first());
        const int records = CadUndoList.size();
        area.enterSelectEvent();
        // Preview segments are newly made, so a first selected segment that is not in drawn means
        // a preview is shown. Without one, because nothing was selected or no curve came out,
        // Enter must add no record.
        QCOMPARE(CadUndoList.size(), records + (shown ? 1 : 0));
        if (shown) {
            area.doUndo();
            // Covers the unselected segments too: neither Enter nor undo may lose them.
            for (KEntitySegment *s : qAsConst(drawn))
                QVERIFY(drawnSegments(area).contains(s));
        }
    }
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after the class
// definition.
ZEL_TEST(TstCADAreaSmooth)
#include "tst_cadarea_smooth.moc"
