// The editor polyline KEntityPolyline: the builders, the polyline of a CAM segment (lines,
// arcs, weighted splines, Bezier chains), copies, transforms and the splits of a segment.
#include <cad/draw_arc_t.h>
#include <cad/draw_circle_t.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

// Builds KEntityPolyline objects from points, arcs, circles and KImport2D segments, then copies,
// moves and cuts them, comparing the resulting segments with coordinates worked out by hand. Each
// polyline gets an OwnedSegments guard straight after it is built, which frees whatever segments
// the list holds at the end of the test. The spline tests feed controlsOf into splineOf and hand
// the result to the polyline's constructor. Where input is refused, the proof is an unchanged or
// empty segment list, in most such tests together with a message caught by LogCapture.
constexpr double PolyPi = 3.14159265358979323846;

// Deletes the segments the polyline lists (a polyline never does).
struct OwnedSegments {
    // Keeps a reference, not a copy of the list, so segments added or replaced by a later split
    // are covered too. Declare the guard after its polyline: locals are destroyed in reverse
    // order, and the destructor still reads the list.
    explicit OwnedSegments(KEntityPolyline &p) : polyline(p) {}
    // Frees the objects but leaves their pointers in the list, so nothing may use the segments
    // afterwards. Two guarded polylines must not share a segment, or it would be deleted twice.
    ~OwnedSegments() { qDeleteAll(polyline.segments); }
    KEntityPolyline &polyline;
};

// The tolerance is absolute and applies to each axis on its own, limits included. A NaN coordinate
// makes the comparison false, so it fails the check.
bool at(const KPoint &p, double x, double y, double tolerance = 1e-9)
{
    return std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance;
}

// A spline segment of the given degree over the control points (x, y pairs), with or without
// weights; clamped knots 0 .. 1 for the weighted form.
KImport2D splineOf(int degree, const QVector<cavc_point> &controls, bool weighted)
{
    KImport2D k(KImport2D::Spline);
    k.spline = new K3Spline;
    k.spline->degree = degree;
    k.spline->control_list = controls;
    k.spline->ncontrol = controls.size();
    if (weighted) {
        // With all weights equal to 1 the rational spline is the same curve as the plain one,
        // which lets the expected points come from the ordinary Bezier formula.
        k.spline->weights = QVector<double>(controls.size(), 1.0);
        // degree + 1 equal knots at each end clamp the curve to its first and last control point.
        // The total is controls + degree + 1: four points of degree 3 give 0 0 0 0 1 1 1 1, eight
        // knots with none between.
        for (int i = 0; i <= degree; ++i)
            k.spline->knots.append(0.0);
        // Interior knots are evenly spaced, and there are controls - degree - 1 of them. Six
        // points of degree 3 give 1/3 and 2/3; the cast to double keeps the division from
        // truncating to 0.
        for (int i = 1; i < controls.size() - degree; ++i)
            k.spline->knots.append(double(i) / (controls.size() - degree));
        for (int i = 0; i <= degree; ++i)
            k.spline->knots.append(1.0);
        k.spline->nknots = k.spline->knots.size();
        k.spline->knotmax = 1.0;
    }
    return k;
}

// Gives the zigzag (0,0), (1,1), (2,0), (3,1) and so on. Since x equals the index, a segment that
// picks the wrong control point shows up at once. For n = 0 the list is empty.
QVector<cavc_point> controlsOf(int n)
{
    QVector<cavc_point> c;
    for (int i = 0; i < n; ++i)
        c.append(cavc_point{double(i), double(i % 2)});
    return c;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. A new test has to be declared here to run.
class TstKEntityPolyline : public QObject
{
    Q_OBJECT

private slots:
    void addPoint();
    void addArc_data();
    void addArc();
    void addCircle();
    void fromLineAndArc();
    void bezierChain_data();
    void bezierChain();
    void weightedSpline();
    void unusableSplines_data();
    void unusableSplines();
    void copyIsDeep();
    void transforms();
    void splitLine();
    void splitArc();
    void splitCircle();
};

void TstKEntityPolyline::addPoint()
{
    KEntityPolyline p("cad");
    OwnedSegments owned(p);
    p.addPoint(0, 0);
    // The first point already creates a segment, an empty seed holding only the start. The second
    // point completes it, so three points make two segments, not three.
    QCOMPARE(p.segments.size(), 1);
    QVERIFY(p.segments[0]->isEmpty());
    p.addPoint(10, 0);
    p.addPoint(10, 5);
    QCOMPARE(p.segments.size(), 2);
    QVERIFY(at(p.segments[0]->start, 0, 0) && at(p.segments[0]->end, 10, 0));
    QVERIFY(at(p.segments[1]->start, 10, 0) && at(p.segments[1]->end, 10, 5));
    QCOMPARE(p.segments[1]->type, int(KEntitySegment::Line));
    QCOMPARE(p.name, QString("cad"));

    // A second point within 1e-4 leaves the seed empty: the third makes the line.
    KEntityPolyline q("cad");
    OwnedSegments ownedQ(q);
    q.addPoint(0, 0);
    // This point is 1e-5 from the first. The line made next must still start at (0, 0), which the
    // 1e-9 tolerance of at() can tell from (0, 0.00001).
    q.addPoint(0, 0.00001);
    q.addPoint(10, 0);
    QCOMPARE(q.segments.size(), 1);
    QVERIFY(at(q.segments[0]->start, 0, 0) && at(q.segments[0]->end, 10, 0));
}

void TstKEntityPolyline::addArc_data()
{
    QTest::addColumn<double>("direction");
    QTest::addColumn<double>("bulge");
    // From (10, 0) to (0, 10) about (0, 0): a quarter one way, three quarters the other.
    QTest::newRow("counter-clockwise") << 1.0 << std::tan(PolyPi / 8);
    // The bulge is the tangent of a quarter of the sweep, negative when clockwise. A sweep of pi/2
    // gives tan(pi/8), about 0.414; the long way round, 3pi/2, gives -tan(3pi/8), about -2.414.
    QTest::newRow("clockwise") << -1.0 << -std::tan(3 * PolyPi / 8);
}

void TstKEntityPolyline::addArc()
{
    QFETCH(double, direction);
    QFETCH(double, bulge);
    draw_arc_t arc;
    arc.start = KPoint(10, 0);
    arc.end = KPoint(0, 10);
    arc.center = KPoint(0, 0);
    arc.direction = direction;
    KEntityPolyline p("cad");
    OwnedSegments owned(p);
    p.addArc(&arc);
    QCOMPARE(p.segments.size(), 1);
    const KEntitySegment *s = p.segments[0];
    QCOMPARE(s->type, int(KEntitySegment::Arc));
    QVERIFY2(std::fabs(s->bulge - bulge) < 1e-12, qPrintable(QString::number(s->bulge)));
    QCOMPARE(s->direction, direction);
    QVERIFY(at(s->start, 10, 0) && at(s->end, 0, 10) && at(s->center, 0, 0));
}

void TstKEntityPolyline::addCircle()
{
    draw_circle_t circle;
    circle.center_x = 5;
    circle.center_y = 5;
    circle.radius = 2;
    KEntityPolyline p("cad");
    OwnedSegments owned(p);
    // Leaves an empty seed in the list, to show that the circle is appended behind it at index 1
    // and does not take its place.
    p.addPoint(1, 1);
    p.addCircle(&circle);
    QCOMPARE(p.segments.size(), 2);
    const KEntitySegment *s = p.segments[1];
    QCOMPARE(s->type, int(KEntitySegment::Circle));
    QCOMPARE(s->radius, 2.0);
    // A circle is described by centre and radius alone; its start and end stay at (0, 0) and are
    // not points on it.
    QVERIFY(at(s->center, 5, 5) && at(s->start, 0, 0) && at(s->end, 0, 0));
}

void TstKEntityPolyline::fromLineAndArc()
{
    KImport2D line;
    line.initLine(1, 2, 3, 4);
    KEntityPolyline fromLine(&line, "part 7");
    OwnedSegments ownedLine(fromLine);
    QCOMPARE(fromLine.name, QString("part 7"));
    QCOMPARE(fromLine.segments.size(), 1);
    QCOMPARE(fromLine.segments[0]->type, int(KEntitySegment::Line));
    QVERIFY(at(fromLine.segments[0]->end, 3, 4));

    // The turning sense comes from the segment type, and must arrive as direction -1. Equal rx and
    // ry make the arc circular.
    KImport2D arc(KImport2D::ArcClockwise);
    arc.start = X3Point(0, 10, 0);
    arc.end = X3Point(10, 0, 0);
    arc.rx = arc.ry = 10;
    KEntityPolyline fromArc(&arc, "part");
    OwnedSegments ownedArc(fromArc);
    QCOMPARE(fromArc.segments.size(), 1);
    QCOMPARE(fromArc.segments[0]->type, int(KEntitySegment::Arc));
    QCOMPARE(fromArc.segments[0]->direction, -1.0);
}

void TstKEntityPolyline::bezierChain_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<int>("controls");
    QTest::addColumn<int>("segments");
    // Neighbouring pieces share an end point, so s pieces need s * degree + 1 control points: 7 =
    // 2 * 3 + 1 gives two cubics, while 6 fits no whole number of them.
    QTest::newRow("cubic, 7 points") << 3 << 7 << 2;
    QTest::newRow("cubic, 4 points") << 3 << 4 << 1;
    QTest::newRow("cubic, 6 points") << 3 << 6 << 0;
    QTest::newRow("quadratic, 5 points") << 2 << 5 << 2;
    QTest::newRow("quadratic, 4 points") << 2 << 4 << 0;
    // One point satisfies the count rule with zero pieces, yet is still expected to be reported as
    // an error.
    QTest::newRow("cubic, 1 point") << 3 << 1 << 0;
    // Three points would fit degree 1, and five would fit degree 4 in the next row, but only
    // degrees 2 and 3 yield segments.
    QTest::newRow("degree 1") << 1 << 3 << 0;
    QTest::newRow("degree 4") << 4 << 5 << 0;
}

void TstKEntityPolyline::bezierChain()
{
    QFETCH(int, degree);
    QFETCH(int, controls);
    QFETCH(int, segments);
    const QVector<cavc_point> c = controlsOf(controls);
    const KImport2D k = splineOf(degree, c, false);
    // Has to exist before the polyline, because the conversion and its message happen inside the
    // constructor.
    LogCapture capture;
    KEntityPolyline p(&k, "cad");
    OwnedSegments owned(p);
    QCOMPARE(p.segments.size(), segments);
    if (segments == 0) {
        // QString::arg replaces both %1 markers in one call, so the count is expected twice, as in
        // "6 6".
        QVERIFY2(capture.contains(QString("SPLINE-ERROR::wrong Control point count:: %1 %1")
                                      .arg(controls)),
                 qPrintable(capture.lines().join('\n')));
        return;
    }
    for (int i = 0; i < segments; ++i) {
        const KEntitySegment *s = p.segments[i];
        // The last point of one piece is the first of the next. For the second cubic of seven
        // points, first is 3: start, center, knot2 and end are points 3, 4, 5 and 6.
        const int first = i * degree;
        QCOMPARE(s->type, degree == 3 ? int(KEntitySegment::CubicBezier)
                                      : int(KEntitySegment::QuadraticBezier));
        QVERIFY(at(s->start, c[first].x, c[first].y));
        QVERIFY(at(s->center, c[first + 1].x, c[first + 1].y));
        QVERIFY(at(s->end, c[first + degree].x, c[first + degree].y));
        if (degree == 3)
            QVERIFY(at(s->knot2, c[first + 2].x, c[first + 2].y));
        else
            QVERIFY(at(s->knot2, 0, 0));
        QCOMPARE(s->weights[0], 1.0);
        QCOMPARE(s->weights[1], 1.0);
        // Weights follow the order start, center, knot2, end. A quadratic has no second inner
        // control point, so slot 2 stays 0 and the end's weight is still in slot 3.
        QCOMPARE(s->weights[2], degree == 3 ? 1.0 : 0.0);
        QCOMPARE(s->weights[3], 1.0);
    }
}

void TstKEntityPolyline::weightedSpline()
{
    // Unit weights over clamped knots: the cubic Bezier over the four points.
    const QVector<cavc_point> c{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const KImport2D k = splineOf(3, c, true);
    KEntityPolyline p(&k, "cad");
    OwnedSegments owned(p);
    // The single curve comes back as five cubics, cut at t = 0.2, 0.4, 0.6 and 0.8.
    QCOMPARE(p.segments.size(), 5);
    QVector<KPoint> through{KPoint(0, 0)};
    for (int i = 1; i <= 4; ++i) {
        // The Bezier sum for these four points, with the zero terms dropped. At t = 0.2 it gives x
        // = 10 * (0.096 + 0.008) = 1.04 and y = 10 * (0.384 + 0.096) = 4.8.
        const double t = i / 5.0, u = 1 - t;
        through.append(KPoint(10 * (3 * u * t * t + t * t * t), 10 * (3 * u * u * t + 3 * u * t * t)));
    }
    through.append(KPoint(10, 0));
    for (int i = 0; i < 5; ++i) {
        const KEntitySegment *s = p.segments[i];
        QCOMPARE(s->type, int(KEntitySegment::CubicBezier));
        QVERIFY2(at(s->start, through[i].x, through[i].y, 1e-9), qPrintable(s->start.out()));
        QVERIFY2(at(s->end, through[i + 1].x, through[i + 1].y, 1e-9), qPrintable(s->end.out()));
        if (i > 0) {
            // The spans join with one tangent: end of the one before, start of this one.
            const KEntitySegment *b = p.segments[i - 1];
            // Compares the whole handle vectors, length included. They match because the cuts are
            // at equal parameter steps; uneven steps would keep the direction but change the
            // lengths.
            QVERIFY(std::fabs((b->end.x - b->knot2.x) - (s->center.x - s->start.x)) < 1e-9);
            QVERIFY(std::fabs((b->end.y - b->knot2.y) - (s->center.y - s->start.y)) < 1e-9);
        }
    }
}

void TstKEntityPolyline::unusableSplines_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<int>("controls");
    QTest::addColumn<bool>("weighted");
    QTest::addColumn<bool>("noSpline");
    QTest::newRow("no spline record") << 3 << 0 << false << true;
    QTest::newRow("weights without control points") << 3 << 0 << true << false;
    QTest::newRow("no control points") << 3 << 0 << false << false;
    // This row and the next have four usable points, so the degree alone rules them out.
    QTest::newRow("degree 0") << 0 << 4 << false << false;
    QTest::newRow("negative degree") << -2 << 4 << false << false;
}

void TstKEntityPolyline::unusableSplines()
{
    QFETCH(int, degree);
    QFETCH(int, controls);
    QFETCH(bool, weighted);
    QFETCH(bool, noSpline);
    KImport2D k = splineOf(degree, controlsOf(controls), false);
    // splineOf gives one weight per control point, which would be none here, so two weights are
    // set by hand to get weights with no points to go with them.
    if (weighted)
        k.spline->weights = {1.0, 1.0};
    if (noSpline) {
        delete k.spline;
        k.spline = nullptr;
    }
    LogCapture capture;
    KEntityPolyline p(&k, "cad");
    OwnedSegments owned(p);
    QVERIFY(p.segments.isEmpty());
    // Compares the fixed start of the message only, since the counts after it differ between rows.
    QVERIFY(capture.contains("SPLINE-ERROR::wrong Control point count::"));
}

void TstKEntityPolyline::copyIsDeep()
{
    KEntityPolyline p("outline");
    OwnedSegments owned(p);
    p.addPoint(0, 0);
    p.addPoint(10, 0);
    p.addPoint(10, 5);
    // A straight line has bulge 0, so 0.3 can only reach the copy if the field itself is carried
    // over.
    p.segments[1]->bulge = 0.3;
    KEntityPolyline copy(&p);
    // The copy has segments of its own and needs its own guard. Shared segments would be freed by
    // both.
    OwnedSegments ownedCopy(copy);
    QCOMPARE(copy.name, QString("outline"));
    QCOMPARE(copy.segments.size(), 2);
    QVERIFY(copy.segments[0] != p.segments[0]);
    QCOMPARE(copy.segments[1]->bulge, 0.3);
    copy.segments[0]->start = KPoint(-1, -1);
    QVERIFY(at(p.segments[0]->start, 0, 0));
}

void TstKEntityPolyline::transforms()
{
    KEntityPolyline p("cad");
    OwnedSegments owned(p);
    p.addPoint(1, 0);
    p.addPoint(2, 0);
    // A deliberately wrong coefficient: the check after the rotation passes only if the line
    // equation is recomputed from the turned end points.
    p.segments[0]->lineA = 99;
    draw_arc_t arc;
    arc.start = KPoint(1, 0);
    arc.end = KPoint(0, 1);
    arc.direction = -1;
    p.addArc(&arc);
    // Rotation keeps the sweep, so the bulge must come through unchanged.
    const double bulge = p.segments[1]->bulge;
    p.rotate(0, 0, PolyPi / 2);
    // This pointer and the one to the arc are used again after each later move, which relies on
    // the transforms changing segments in place instead of replacing them.
    const KEntitySegment *line = p.segments[0];
    QVERIFY(at(line->start, 0, 1) && at(line->end, 0, 2));
    // Its equation anew: A = 1 - 2, B = 0, C = 0.
    QVERIFY(std::fabs(line->lineA + 1) < 1e-12 && std::fabs(line->lineB) < 1e-12);
    QVERIFY(std::fabs(line->direction) < 1e-12);
    const KEntitySegment *a = p.segments[1];
    QVERIFY(at(a->start, 0, 1) && at(a->end, -1, 0));
    QCOMPARE(a->direction, -1.0);
    QCOMPARE(a->bulge, bulge);

    p.translate(1, 2);
    QVERIFY(at(line->start, 1, 3));
    QVERIFY(at(a->center, 1, 2));

    KEntityPolyline q("cad");
    OwnedSegments ownedQ(q);
    q.addPoint(0, 0);
    q.addPoint(1, 0);
    QVector<KEntityPolyline *> list{&p, &q};
    // Undoes the earlier move for p, taking the line's start from (1, 3) to (0, 1), and takes the
    // end of q from (1, 0) to (0, -2). The half turn below then negates both.
    translatePolylineList(&list, -1, -2);
    QVERIFY(at(line->start, 0, 1));
    QVERIFY(at(q.segments[0]->end, 0, -2));
    rotatePolylineList(&list, 0, 0, PolyPi);
    QVERIFY(at(q.segments[0]->end, 0, 2));
    QVERIFY(at(line->start, 0, -1));
}

void TstKEntityPolyline::splitLine()
{
    KEntityPolyline p("cad");
    OwnedSegments owned(p);
    p.addPoint(0, 0);
    p.addPoint(10, 0);
    p.addPoint(10, 5);
    KEntitySegment *first = p.segments[0];
    const QVector<KPoint> cuts{KPoint(3, 0), KPoint(7, 0)};
    // Two interior cuts turn one line into three, so the list grows from two segments to four, and
    // the untouched second line moves to index 3.
    p.splitSegmentLine(0, first, &cuts);
    QCOMPARE(p.segments.size(), 4);
    QVERIFY(at(p.segments[0]->start, 0, 0) && at(p.segments[0]->end, 3, 0));
    QVERIFY(at(p.segments[1]->start, 3, 0) && at(p.segments[1]->end, 7, 0));
    QVERIFY(at(p.segments[2]->start, 7, 0) && at(p.segments[2]->end, 10, 0));
    QVERIFY(at(p.segments[3]->end, 10, 5));

    // Points on the segment's ends are left out.
    KEntitySegment *last = p.segments[3];
    const QVector<KPoint> withEnds{KPoint(10, 0), KPoint(10, 2), KPoint(10, 5)};
    // Of the three points only (10, 2) cuts, so the count rises by one. Cutting at the ends as
    // well would add segments of zero length.
    p.splitSegment(last, &withEnds);
    QCOMPARE(p.segments.size(), 5);
    QVERIFY(at(p.segments[3]->end, 10, 2) && at(p.segments[4]->start, 10, 2));

    const KPoint mid(5, 0);
    // The form for a single point: the piece from 3 to 7 becomes 3 to 5 and 5 to 7.
    p.splitSegment0(p.segments[1], &mid);
    QCOMPARE(p.segments.size(), 6);
    QVERIFY(at(p.segments[1]->end, 5, 0) && at(p.segments[2]->start, 5, 0));
    QVERIFY(at(p.segments[2]->end, 7, 0));
    // A segment that is not in the list: both split calls must leave the polyline at six segments.
    KEntitySegment stranger;
    p.splitSegment0(&stranger, &mid);
    p.splitSegment(&stranger, &cuts);
    QCOMPARE(p.segments.size(), 6);
}

void TstKEntityPolyline::splitArc()
{
    draw_arc_t arc;
    arc.start = KPoint(10, 0);
    arc.end = KPoint(0, 10);
    arc.direction = 1;
    KEntityPolyline p("cad");
    OwnedSegments owned(p);
    p.addArc(&arc);
    // Points at 30 and 60 degrees on the radius of 10, about (8.66, 5) and (5, 8.66), so the cuts
    // lie on the arc and in its direction of travel.
    const KPoint p30(10 * std::cos(PolyPi / 6), 10 * std::sin(PolyPi / 6));
    const KPoint p60(10 * std::cos(PolyPi / 3), 10 * std::sin(PolyPi / 3));
    const QVector<KPoint> cuts{p30, p60};
    p.splitSegment(p.segments[0], &cuts);
    QCOMPARE(p.segments.size(), 3);
    QVERIFY(at(p.segments[0]->start, 10, 0) && at(p.segments[0]->end, p30.x, p30.y));
    QVERIFY(at(p.segments[1]->start, p30.x, p30.y) && at(p.segments[1]->end, p60.x, p60.y));
    QVERIFY(at(p.segments[2]->start, p60.x, p60.y) && at(p.segments[2]->end, 0, 10));
    // Each piece keeps the type, direction and centre of the arc it came from.
    for (const KEntitySegment *s : p.segments) {
        QCOMPARE(s->type, int(KEntitySegment::Arc));
        QCOMPARE(s->direction, 1.0);
        QVERIFY(at(s->center, 0, 0));
    }
}

void TstKEntityPolyline::splitCircle()
{
    draw_circle_t circle;
    circle.radius = 5;
    KEntityPolyline p("cad");
    OwnedSegments owned(p);
    p.addCircle(&circle);
    LogCapture capture;
    // On a closed curve a single cut would give an arc that starts and ends at the same point. The
    // circle stays whole, which is why the next split can use it again.
    const QVector<KPoint> one{KPoint(5, 0)};
    p.splitSegment(p.segments[0], &one);
    QVERIFY(capture.contains("Error: Cannot Split Circle, just one segment;"));
    QCOMPARE(p.segments.size(), 1);
    QCOMPARE(p.segments[0]->type, int(KEntitySegment::Circle));

    // Angles 0, pi/2, pi: the circle runs from pi back round to 0, then pi/2 to pi, 0 to pi/2.
    const QVector<KPoint> three{KPoint(0, 5), KPoint(-5, 0), KPoint(5, 0)};
    p.splitSegment(p.segments[0], &three);
    // A closed curve gives as many arcs as cut points, where a line gives one piece more. The
    // points were passed out of angular order, so the arcs depend on sorting by angle.
    QCOMPARE(p.segments.size(), 3);
    QVERIFY(capture.contains("Angles::"));
    QVERIFY(at(p.segments[0]->start, -5, 0) && at(p.segments[0]->end, 5, 0));
    QVERIFY(at(p.segments[1]->start, 0, 5) && at(p.segments[1]->end, -5, 0));
    QVERIFY(at(p.segments[2]->start, 5, 0) && at(p.segments[2]->end, 0, 5));
    for (const KEntitySegment *s : p.segments) {
        QCOMPARE(s->type, int(KEntitySegment::Arc));
        // All three run counter-clockwise, so the first takes the lower half from (-5, 0) to (5,
        // 0). The sweeps pi, pi/2 and pi/2 add up to the full circle.
        QCOMPARE(s->direction, 1.0);
        QVERIFY(at(s->center, 0, 0));
    }
}

ZEL_TEST(TstKEntityPolyline)
#include "tst_kentitypolyline.moc"
