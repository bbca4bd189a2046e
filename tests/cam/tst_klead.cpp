// Leads: the lead geometry of every type and style with the overcut, the contact point on a
// segment, circle recognition and the arc from the centre, collapsing, the lock, internal
// placement on shrinking sizes, external placement against the project's parts, the abort
// flag, tube leads, the mirror, and the box test of the collision tests.
#include "partbuilders.h"

#include <cam/camsequence.h>
#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/ksequencepart.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

bool closeValue(double a, double b, double eps = 1e-9)
{
    return std::fabs(a - b) < eps;
}

bool closeXY(double x, double y, double ex, double ey, double eps = 1e-9)
{
    return closeValue(x, ex, eps) && closeValue(y, ey, eps);
}

QString pointText(double x, double y)
{
    return QStringLiteral("(%1, %2)").arg(x, 0, 'g', 12).arg(y, 0, 'g', 12);
}

// The core object of these cases: lead size 8, ratio 1, style 1, the lead type in G-variable
// 8750.
struct LeadCore {
    explicit LeadCore(int type = 0, int kerfSide = 0)
    {
        core.camImportLeadSize = 8;
        core.camImportLeadRatio = 1;
        core.camImportLeadStyle = 1;
        core.variables[8750] = type;
        core.variables[8751] = kerfSide;
        core.camInternalMode = kerfSide;
    }
    FakeCoreBase core;
    ScopedCoreObject scope{&core};
};

// The project's part list and the worker's abort flag, both left as found.
class ProjectGuard
{
public:
    ProjectGuard() : m_parts(KCamProject::Parts) { KCamProject::Parts = nullptr; }
    ~ProjectGuard()
    {
        delete KCamProject::Parts;
        KCamProject::Parts = m_parts;
        kproject_processing_abort_request.store(0);
    }
    ProjectGuard(const ProjectGuard &) = delete;
    ProjectGuard &operator=(const ProjectGuard &) = delete;

private:
    QVector<KImportPart *> *m_parts;
};

KImportPart *rectOf(double x, double y, double w, double h)
{
    return polygonOf({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// Builds the engine polyline of a contour as cut paths have it: from the loop, the start then
// listed again at the end (the rebuild alone would merge the repeat into the first vertex).
KContour *withRepeat(KContour *c)
{
    c->remake_pline();
    c->vertices.append(c->vertices.first());
    c->vertices.last().bulge = 0.0;
    return c;
}

// A closed contour through the points, the start listed again at the end, all straight.
KContour *pathOf(const QVector<QPointF> &points)
{
    auto *c = new KContour(true);
    for (const QPointF &p : points)
        c->appendVertex({p.x(), p.y(), 0.0});
    return withRepeat(c);
}

// A counter-clockwise square path from (0, 0) with side a.
KContour *squarePath(double a)
{
    return pathOf({{0, 0}, {a, 0}, {a, a}, {0, a}});
}

// A circle about (cx, cy) of radius r as four counter-clockwise quarter arcs, the start again.
KContour *circlePath(double cx, double cy, double r)
{
    auto *c = new KContour(true);
    const double b = std::tan(Pi / 8);
    for (int i = 0; i < 4; ++i)
        c->vertices.append({cx + r * std::cos(i * Pi / 2), cy + r * std::sin(i * Pi / 2), b});
    return withRepeat(c);
}

// The points of a placed lead that its cut passes through: P0, P1, Xc, P3 and points along
// the lead-in's quarter arc about Xc from P1 to C (and the lead-out's from C to P3).
std::vector<cavc_point> leadPoints(const KLead *lead, bool withLeadOut = false)
{
    std::vector<cavc_point> points{{lead->x0, lead->y0}, {lead->x1, lead->y1},
                                   {lead->xc, lead->yc}, {lead->x3, lead->y3}};
    const double r = lead->radius0;
    // The lead-in's quarter arc from P1, and the lead-out's from C.
    const double a1 = std::atan2(lead->y1 - lead->yc, lead->x1 - lead->xc);
    const double a2 = std::atan2(lead->y2 - lead->yc, lead->x2 - lead->xc);
    for (const double from : withLeadOut ? std::vector<double>{a1, a2} : std::vector<double>{a1}) {
        for (int i = 1; i < 9; ++i) {
            const double a = from + i * (Pi / 2) / 9;
            points.push_back({lead->xc + r * std::cos(a), lead->yc + r * std::sin(a)});
        }
    }
    return points;
}

// The winding number of p about the path's polyline, without the box.
bool windingInside(KContour *path, cavc_point p)
{
    return cavc_get_winding_number(path->pline.get(), p) != 0;
}

} // namespace

class TstKLead : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void overcutOnArc();
    void contactPoint_data();
    void contactPoint();
    void circleRecognition_data();
    void circleRecognition();
    void circularHole_data();
    void circularHole();
    void externalArcFromCentre();
    void finishCollapses();
    void depthAndOpenParts();
    void zeroSizeLeadsOnTheirPaths_data();
    void zeroSizeLeadsOnTheirPaths();
    void islandLeads();
    void lockedLeads();
    void leadEdits();
    void bridgeDiagnostic_data();
    void bridgeDiagnostic();
    void internalPlacement_data();
    void internalPlacement();
    void internalModeAvoidsHoles();
    void externalPlacement();
    void externalSearchAborted();
    void remakeMovedLead();
    void externalLeadStaysOnSheet();
    void trialOutlines_data();
    void trialOutlines();
    void degeneratePaths_data();
    void degeneratePaths();
    void remakeAfterMirror();
    void mirrorKeepsCorners();
    void tubeEndLead_data();
    void tubeEndLead();
    void tubeIntLead();
    void boxTestAgrees_data();
    void boxTestAgrees();
    void pickNearestLead();
    void sameVertex_data();
    void sameVertex();
};

void TstKLead::geometry_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("overcut");
    QTest::addColumn<double>("segmentEnd");
    QTest::addColumn<QPointF>("p0");
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("xc");
    QTest::addColumn<QPointF>("p3");
    // A line along +X, C = (50, 0), r = 2: f = (1, 0), l = (0, 1).
    // P0 = C + 2r l - r f, P1 = C + r l - r f, Xc = C + r l, P3 = C + r f + r l.
    QTest::newRow("in and out, line and arc") << 0 << 1 << 0 << 100.0 << QPointF(48, 4)
                                              << QPointF(48, 2) << QPointF(50, 2) << QPointF(52, 2);
    // P0 = C + 2r l, P1 = C, P3 = C + r dir(pi/4).
    QTest::newRow("in and out, line") << 0 << 2 << 0 << 100.0 << QPointF(50, 4) << QPointF(50, 0)
                                      << QPointF(50, 2)
                                      << QPointF(50 + std::sqrt(2.0), std::sqrt(2.0));
    QTest::newRow("in only, line and arc") << 1 << 1 << 0 << 100.0 << QPointF(48, 4)
                                           << QPointF(48, 2) << QPointF(50, 2) << QPointF(50, 0);
    QTest::newRow("none") << 2 << 1 << 0 << 100.0 << QPointF(50, 0) << QPointF(50, 0)
                          << QPointF(50, 0) << QPointF(50, 0);
    QTest::newRow("none, overcut on") << 2 << 1 << 1 << 100.0 << QPointF(50, 0) << QPointF(50, 0)
                                      << QPointF(50, 0) << QPointF(50, 0);
    // An arc from the centre on a segment that is no circle: the line and arc, not the origin.
    QTest::newRow("arc from centre, no circle") << 0 << 3 << 0 << 100.0 << QPointF(48, 4)
                                                << QPointF(48, 2) << QPointF(50, 2)
                                                << QPointF(52, 2);
    QTest::newRow("in only, arc from centre, no circle") << 1 << 3 << 0 << 100.0 << QPointF(48, 4)
                                                         << QPointF(48, 2) << QPointF(50, 2)
                                                         << QPointF(50, 0);
    // Overcut 100 % of 2r = 4 past C to E = (54, 0), then a quarter arc of radius 2 about
    // (54, 2) to the left, ending at E + r f + r l = (56, 2).
    QTest::newRow("overcut") << 0 << 1 << 1 << 100.0 << QPointF(48, 4) << QPointF(48, 2)
                             << QPointF(50, 2) << QPointF(56, 2);
    QTest::newRow("overcut, in only") << 1 << 1 << 1 << 100.0 << QPointF(48, 4) << QPointF(48, 2)
                                      << QPointF(50, 2) << QPointF(56, 2);
    // The segment ends 1 past C: the overcut stops there, E = (51, 0), P3 = (53, 2).
    QTest::newRow("overcut near the end") << 0 << 1 << 1 << 51.0 << QPointF(48, 4)
                                          << QPointF(48, 2) << QPointF(50, 2) << QPointF(53, 2);
}

void TstKLead::geometry()
{
    QFETCH(int, type);
    QFETCH(int, style);
    QFETCH(int, overcut);
    QFETCH(double, segmentEnd);
    QFETCH(QPointF, p0);
    QFETCH(QPointF, p1);
    QFETCH(QPointF, xc);
    QFETCH(QPointF, p3);
    LeadCore setup(type);
    KLead lead;
    QCOMPARE(lead.type, type);
    lead.style = style;
    lead.overcut = overcut;
    lead.radius0 = 2;
    lead.seg_start = {0, 0, 0};
    lead.seg_end = {segmentEnd, 0, 0};
    lead.updateLead(50, 0, 0);

    QVERIFY2(closeXY(lead.x2, lead.y2, 50, 0), qPrintable(pointText(lead.x2, lead.y2)));
    QVERIFY2(closeXY(lead.x0, lead.y0, p0.x(), p0.y()), qPrintable(pointText(lead.x0, lead.y0)));
    QVERIFY2(closeXY(lead.x1, lead.y1, p1.x(), p1.y()), qPrintable(pointText(lead.x1, lead.y1)));
    QVERIFY2(closeXY(lead.xc, lead.yc, xc.x(), xc.y()), qPrintable(pointText(lead.xc, lead.yc)));
    // The overcut's exit uses the constant of 9 decimals.
    QVERIFY2(closeXY(lead.x3, lead.y3, p3.x(), p3.y(), 1e-8), qPrintable(pointText(lead.x3, lead.y3)));
    QCOMPARE(lead.spin, 1);
    if (overcut != 0) {
        const double end = std::min(segmentEnd, 54.0);
        QVERIFY(closeXY(lead.overcut_end.x, lead.overcut_end.y, end, 0));
        QVERIFY(closeXY(lead.exit_center.x, lead.exit_center.y, end, 2));
        QCOMPARE(lead.segment_radius, 0.0);
    }
}

void TstKLead::overcutOnArc()
{
    // A counter-clockwise half circle of radius 10 about (0, 0) from (10, 0) to (-10, 0); C at
    // its start, direction pi/2. Overcut 50 % of 2r = 2 with r = 2: 2 along the arc, to the
    // angle 0.2; the exit circle of radius 2 lies inside, about 8 dir(0.2), and the exit is a
    // quarter turn on, at 8 dir(0.2) + 2 dir(0.2 + pi/2).
    LeadCore setup;
    KLead lead;
    lead.overcut = 1;
    lead.overcut_size = 50;
    lead.radius0 = 2;
    lead.seg_start = {10, 0, 1};
    lead.seg_end = {-10, 0, 0};
    lead.updateLead(10, 0, Pi / 2);
    QVERIFY(closeXY(lead.segment_center.x, lead.segment_center.y, 0, 0, 1e-9));
    QVERIFY(closeValue(lead.segment_radius, 10));
    QVERIFY(closeValue(lead.overcut_start_angle, 0));
    QVERIFY(closeValue(lead.overcut_end_angle, 0.2));
    QVERIFY(closeXY(lead.overcut_end.x, lead.overcut_end.y, 10 * std::cos(0.2), 10 * std::sin(0.2)));
    QVERIFY(closeXY(lead.exit_center.x, lead.exit_center.y, 8 * std::cos(0.2), 8 * std::sin(0.2)));
    QVERIFY(closeXY(lead.x3, lead.y3, 8 * std::cos(0.2) - 2 * std::sin(0.2),
               8 * std::sin(0.2) + 2 * std::cos(0.2)));
    // Xc = C + r l with l = (-1, 0).
    QVERIFY(closeXY(lead.xc, lead.yc, 8, 0));
}

void TstKLead::contactPoint_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("middle");
    // The limit is a quarter of r = 2: 0.5.
    QTest::newRow("shorter than r/4") << 0.4 << 1 << false;
    QTest::newRow("exactly r/4") << 0.5 << 1 << false;
    QTest::newRow("longer than r/4") << 0.6 << 1 << true;
    // An arc from the centre on a circle of radius 4: a quarter of radiusc, 1.
    QTest::newRow("arc from centre, shorter than radiusc/4") << 0.8 << 3 << false;
    QTest::newRow("arc from centre, longer than radiusc/4") << 1.2 << 3 << true;
}

void TstKLead::contactPoint()
{
    QFETCH(double, length);
    QFETCH(int, style);
    QFETCH(bool, middle);
    LeadCore setup;
    KLead lead;
    lead.radius0 = 2;
    lead.style = style;
    if (style == 3) {
        lead.radiusc = 4;
        lead.corner_lo = {-4, -4, 0};
        lead.corner_hi = {4, 4, 0};
    }
    lead.is_middle = !middle;
    const cavc_vertex a{1, 1, 0};
    const cavc_vertex b{1, 1 + length, 0};
    double x = 0, y = 0, angle = 0;
    QVERIFY(closeValue(lead.fillLeadAngle(&a, &b, x, y, angle), length));
    QCOMPARE(lead.is_middle, middle);
    QVERIFY2(closeXY(x, y, 1, middle ? 1 + length / 2 : 1 + length), qPrintable(pointText(x, y)));
    QVERIFY(closeValue(angle, Pi / 2));
    QCOMPARE(lead.seg_start.y, 1.0);
    QCOMPARE(lead.seg_end.y, 1 + length);

    // On a clockwise quarter arc of radius 3 about (0, 0) from (0, 3) to (3, 0): the middle at
    // 45 degrees heading -45 degrees when is_middle is set, else the start heading 0.
    const cavc_vertex s{0, 3, -std::tan(Pi / 8)};
    const cavc_vertex e{3, 0, 0};
    lead.is_middle = true;
    QVERIFY(closeValue(lead.fillLeadAngle(&s, &e, x, y, angle), 3 * Pi / 2));
    QVERIFY(lead.is_middle);
    QVERIFY(closeXY(x, y, 3 / std::sqrt(2.0), 3 / std::sqrt(2.0)));
    QVERIFY(closeValue(angle, -Pi / 4));
    lead.is_middle = false;
    lead.fillLeadAngle(&s, &e, x, y, angle);
    QVERIFY(!lead.is_middle);
    QVERIFY(closeXY(x, y, 0, 3));
    QVERIFY(closeValue(angle, 0));
}

void TstKLead::circleRecognition_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("circle");
    QTest::newRow("four quarter arcs") << 0 << true;
    // A circle part of radius 1 about (3, 4) cut at kerf 1 outside: radius 2.
    QTest::newRow("cut path of a circle") << 3 << true;
    QTest::newRow("rounded square") << 1 << false;
    QTest::newRow("arcs about two centres") << 2 << false;
}

void TstKLead::circleRecognition()
{
    QFETCH(int, shape);
    QFETCH(bool, circle);
    LeadCore setup;
    std::unique_ptr<KImportPart> square;
    std::unique_ptr<KContour> own;
    KContour *path = nullptr;
    if (shape == 0) {
        own.reset(circlePath(3, 4, 2));
        path = own.get();
    } else if (shape == 3) {
        square.reset(circleOf(3, 4, 1));
        square->updatePaths(1, true);
        QCOMPARE(square->OutContours.size(), 1);
        path = square->OutContours.first();
    } else if (shape == 1) {
        // A square grown by the kerf: lines and corner arcs of radius 1.
        square.reset(squareOf(0, 0, 10, true));
        square->updatePaths(1, true);
        QCOMPARE(square->OutContours.size(), 1);
        path = square->OutContours.first();
    } else {
        // Half circles about (0, 0) and about (0, 0.01), closed by a small arc.
        own.reset(new KContour(true));
        own->vertices = {{2, 0, 1}, {-2, 0, 1}, {2, 0.02, 1}, {2, 0, 0}};
        path = own.get();
    }
    KLead lead(path, true);
    QVERIFY(lead.external);
    if (circle) {
        // Lo and Hi: the bounding square of the circle about (3, 4) of radius 2.
        QVERIFY(closeValue(lead.radiusc, 2, 1e-9));
        QVERIFY(closeXY(lead.corner_lo.x, lead.corner_lo.y, 1, 2, 1e-9));
        QVERIFY(closeXY(lead.corner_hi.x, lead.corner_hi.y, 5, 6, 1e-9));
    } else {
        QCOMPARE(lead.radiusc, 0.0);
        QVERIFY(closeXY(lead.corner_lo.x, lead.corner_lo.y, 0, 0) &&
                closeXY(lead.corner_hi.x, lead.corner_hi.y, 0, 0));
    }
    // An external lead keeps its style whatever the radius.
    QCOMPARE(lead.style, 1);
    QVERIFY(!lead.arcFromCentre());
}

void TstKLead::circularHole_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("kerf");
    QTest::newRow("radius 0.8, kerf 0") << 0.8 << 0.0;
    QTest::newRow("radius 1.8, kerf 1") << 1.8 << 1.0;
}

void TstKLead::circularHole()
{
    QFETCH(double, radius);
    QFETCH(double, kerf);
    LeadCore setup(0);
    ProjectGuard project;
    std::unique_ptr<KImportPart> plate(squareOf(0, 0, 20, true));
    KImportPart *hole = circleOf(10, 10, radius);
    plate->appendPart(hole);
    plate->updatePaths(kerf, plate->external_());
    QCOMPARE(hole->OutContours.size(), 1);
    plate->updatePartLead(4, plate->external_(), true, nullptr);

    QCOMPARE(hole->leads.size(), 1);
    const KLead *lead = hole->leads.first();
    QVERIFY(!lead->external);
    QCOMPARE(lead->style, 3);
    // The cut path has radius 0.8: the pierce at the centre, the lead-in a half circle of
    // radius 0.4 about the midpoint of the centre and C, the lead-out a half circle of radius
    // 0.2 ending at that midpoint, 0.4 from C towards the centre.
    const double eps = 1e-6;
    QVERIFY2(closeXY(lead->x0, lead->y0, 10, 10, eps), qPrintable(pointText(lead->x0, lead->y0)));
    QVERIFY2(closeValue(std::hypot(lead->x2 - 10, lead->y2 - 10), 0.8, eps),
             qPrintable(pointText(lead->x2, lead->y2)));
    QVERIFY(closeValue(lead->radiusc, 0.4, eps));
    QVERIFY(closeValue(lead->radius2, 0.2, eps));
    QVERIFY(closeXY(lead->xc, lead->yc, (10 + lead->x2) / 2, (10 + lead->y2) / 2, eps));
    QVERIFY(closeXY(lead->x3, lead->y3, lead->xc, lead->yc, eps));
    QVERIFY(closeValue(std::hypot(lead->x3 - lead->x2, lead->y3 - lead->y2), 0.4, eps));
    // C lies on the circle at the path's first vertex.
    const cavc_vertex &first = hole->OutContours.first()->vertices.first();
    QVERIFY(closeXY(lead->x2, lead->y2, first.x, first.y, eps));
    // The plate's lead is external and of the line and arc style, radius 4.
    QCOMPARE(plate->leads.size(), 1);
    QVERIFY(plate->leads.first()->external);
    QCOMPARE(plate->leads.first()->radius0, 4.0);
}

void TstKLead::externalArcFromCentre()
{
    // The arc from the centre chosen in the settings, on a plate that is a circle of radius 5
    // about (20, 20): the lead is finished where the search placed it, on the circle, not about
    // the drawing's origin.
    LeadCore setup(0);
    setup.core.camImportLeadStyle = 3;
    ProjectGuard project;
    std::unique_ptr<KImportPart> disc(circleOf(20, 20, 5));
    disc->updatePaths(0, true);
    disc->updatePartLead(4, true, true, nullptr);
    QCOMPARE(disc->leads.size(), 1);
    const KLead *lead = disc->leads.first();
    QCOMPARE(lead->style, 3);
    QVERIFY(lead->arcFromCentre());
    QVERIFY2(closeValue(std::hypot(lead->x2 - 20, lead->y2 - 20), 5, 1e-6),
             qPrintable(pointText(lead->x2, lead->y2)));
    QVERIFY(closeValue(std::hypot(lead->x0 - 20, lead->y0 - 20), 5, 1e-6));
}

void TstKLead::finishCollapses()
{
    LeadCore setup;
    KLead lead;
    lead.radius0 = 0.0005;
    lead.pointer = 5;
    lead.x0 = lead.x1 = lead.x3 = lead.xc = 9;
    lead.finishLead(3, 4, 1);
    QCOMPARE(lead.radius0, 0.0);
    QCOMPARE(lead.pointer, 0);
    for (const cavc_point &p : leadPoints(&lead))
        QVERIFY2(closeXY(p.x, p.y, 3, 4), qPrintable(pointText(p.x, p.y)));

    // Just above the limit the lead is built: P0 = C + 2r l - r f with the direction 0.
    KLead built;
    built.radius0 = 0.002;
    built.pointer = 5;
    built.finishLead(3, 4, 0);
    QCOMPARE(built.pointer, 5);
    QVERIFY(closeXY(built.x0, built.y0, 2.998, 4.004, 1e-12));
    QCOMPARE(built.angle, 0.0);
}

void TstKLead::depthAndOpenParts()
{
    LeadCore setup;
    ProjectGuard project;
    // A plate, a hole in it and an island in the hole: depths 0, 1 and 2.
    std::unique_ptr<KImportPart> plate(squareOf(0, 0, 100, true));
    KImportPart *hole = squareOf(20, 20, 60, true);
    KImportPart *island = squareOf(40, 40, 20, true);
    hole->appendPart(island);
    plate->appendPart(hole);
    QCOMPARE(island->external_count, 2);
    plate->updatePaths(1, plate->external_());
    plate->updatePartLead(4, plate->external_(), true, nullptr);

    QCOMPARE(plate->leads.size(), 1);
    QCOMPARE(plate->leads.first()->radius0, 4.0);
    QCOMPARE(hole->leads.size(), 1);
    QVERIFY(hole->leads.first()->radius0 > 0);
    QVERIFY(!hole->leads.first()->external);
    QCOMPARE(island->leads.size(), 1);
    const KLead *zero = island->leads.first();
    QVERIFY(zero->external);
    QCOMPARE(zero->radius0, 0.0);
    QCOMPARE(zero->radiusc, 0.0);
    QCOMPARE(zero->pointer, 0);

    // An open stroke gets no lead at all.
    std::unique_ptr<KImportPart> open(new KImportPart(1, QStringLiteral("0")));
    open->appendCmd(lineOf(0, 0, 10, 0));
    open->appendCmd(lineOf(10, 0, 10, 10));
    open->closed = false;
    open->updatePaths(1, true);
    open->leads.append(new KLead);
    open->updatePartLead(4, true, true, nullptr);
    QVERIFY(open->leads.isEmpty());
}

void TstKLead::zeroSizeLeadsOnTheirPaths_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("island");
    QTest::addColumn<int>("zeroSize");
    // The plate's external lead of size 0 collapses where the search put it, the hole's
    // internal one finds no size at all.
    QTest::newRow("size 0") << 0 << 0.0 << false << 2;
    QTest::newRow("leads off") << 2 << 4.0 << false << 2;
    // Only the island in the hole, at depth 2.
    QTest::newRow("depth 2") << 0 << 4.0 << true << 1;
}

// A plate of 100 x 50 from (10, 10) with a round hole of radius 10 about (60, 35), and with
// a square island in the hole: every lead of size 0 lies on its cut path, all its points on
// the contact point; an internal one at the path's first vertex, where the torch pierces.
// Leads of size 0 leave the extents of the job to the plate.
void TstKLead::zeroSizeLeadsOnTheirPaths()
{
    QFETCH(int, type);
    QFETCH(double, size);
    QFETCH(bool, island);
    QFETCH(int, zeroSize);
    LeadCore setup(type);
    ProjectGuard project;
    std::unique_ptr<KImportPart> plate(rectOf(10, 10, 100, 50));
    KImportPart *hole = circleOf(60, 35, 10);
    plate->appendPart(hole);
    if (island)
        hole->appendPart(squareOf(57, 32, 6, true));
    plate->updatePaths(0, plate->external_());
    plate->updatePartLead(size, plate->external_(), true, nullptr);

    int found = 0;
    std::vector<KImportPart *> parts{plate.get()};
    while (!parts.empty()) {
        KImportPart *part = parts.back();
        parts.pop_back();
        if (part->children)
            parts.insert(parts.end(), part->children->cbegin(), part->children->cend());
        QList<KContour *> paths = part->OutContours;
        paths += part->OutIslands;
        QCOMPARE(part->leads.size(), paths.size());
        for (int i = 0; i < paths.size(); ++i) {
            const KLead *lead = part->leads.at(i);
            if (lead->radius0 != 0.0 && lead->type != 2)
                continue;
            ++found;
            KContour *path = paths.at(i);
            const QString c = pointText(lead->x2, lead->y2);
            QVERIFY2(path->distance2point(lead->x2, lead->y2) < 1e-9, qPrintable(c));
            if (!lead->external) {
                const cavc_vertex &first = path->vertices.first();
                QVERIFY2(closeXY(lead->x2, lead->y2, first.x, first.y), qPrintable(c));
            }
            for (const cavc_point &p : leadPoints(lead, true))
                QVERIFY2(closeXY(p.x, p.y, lead->x2, lead->y2), qPrintable(pointText(p.x, p.y)));
        }
    }
    QCOMPARE(found, zeroSize);

    // Without the island every lead is of size 0: the job's origin, the corner of the
    // sequence's extents, is the plate's corner, not the drawing's origin.
    if (island)
        return;
    QList<KSequencePart *> sequence;
    plate->addToSequenceList(&sequence);
    QPointF lo, hi;
    sequenceExtents(sequence, &lo, &hi);
    qDeleteAll(sequence);
    QVERIFY2(closeXY(lo.x(), lo.y(), 10, 10) && closeXY(hi.x(), hi.y(), 110, 60),
             qPrintable(pointText(lo.x(), lo.y()) + pointText(hi.x(), hi.y())));
}

void TstKLead::islandLeads()
{
    // A frame around a cavity that opens through a slot of 4: grown by the kerf 3 the slot
    // closes and the cavity comes back as an island (x 23 to 77, y 22.2 to 77), which takes an
    // internal lead after the frame's external one.
    LeadCore setup(0);
    ProjectGuard project;
    std::unique_ptr<KImportPart> frame(slotFrame());
    frame->updatePaths(3, true);
    QCOMPARE(frame->OutIslands.size(), 1);
    frame->updatePartLead(4, true, true, nullptr);
    QCOMPARE(frame->leads.size(), 2);
    const KLead *outer = frame->leads.at(0);
    const KLead *island = frame->leads.at(1);
    QVERIFY(outer->external);
    QVERIFY(island->external);
    QCOMPARE(outer->radius0, 4.0);
    QVERIFY(island->radius0 > 0);
    KContour *cavity = frame->OutIslands.first();
    for (const cavc_point &p : leadPoints(island)) {
        if (!closeXY(p.x, p.y, island->x2, island->y2, 1e-9))
            QVERIFY2(cavity->isInside(p.x, p.y), qPrintable(pointText(p.x, p.y)));
    }
    for (const cavc_point &p : leadPoints(outer))
        QVERIFY2(!windingInside(frame->OutContours.first(), p), qPrintable(pointText(p.x, p.y)));
}

void TstKLead::lockedLeads()
{
    LeadCore setup;
    ProjectGuard project;
    std::unique_ptr<KImportPart> plate(squareOf(0, 0, 100, true));
    KImportPart *hole = squareOf(20, 20, 20, true);
    plate->appendPart(hole);
    plate->updatePaths(1, true);
    plate->updatePartLead(4, true, true, nullptr);
    QCOMPARE(plate->leads.size(), 1);
    KLead *lead = plate->leads.first();
    lead->locked = true;
    lead->x2 = 7;
    lead->y2 = 8;
    KLead *holeLead = hole->leads.first();
    holeLead->x2 = 21.5;

    // Without force the part keeps its locked lead, and its hole is not visited either.
    plate->updatePartLead(4, true, false, nullptr);
    QCOMPARE(plate->leads.size(), 1);
    QCOMPARE(plate->leads.first(), lead);
    QVERIFY(closeXY(lead->x2, lead->y2, 7, 8));
    QCOMPARE(hole->leads.first(), holeLead);
    QCOMPARE(holeLead->x2, 21.5);

    {
        DebugCollector log;
        const double x0 = lead->x0;
        lead->updateLead(50, 50, 1);
        lead->updateLead(0, 0, 10, 0, true);
        QVERIFY(logged("KLead::locked"));
        QVERIFY(closeXY(lead->x2, lead->y2, 7, 8));
        QCOMPARE(lead->x0, x0);
    }

    // Forced, the part's leads are placed anew, unlocked.
    plate->updatePartLead(4, true, true, nullptr);
    QCOMPARE(plate->leads.size(), 1);
    QVERIFY(!plate->leads.first()->locked);
    QVERIFY(!closeXY(plate->leads.first()->x2, plate->leads.first()->y2, 7, 8));
    QCOMPARE(plate->leads.first()->radius0, 4.0);
}

void TstKLead::leadEdits()
{
    LeadCore setup(0);
    KLead lead;
    lead.radius0 = 1;
    // The segment (2, 2)-(6, 2): C at its middle, or at its start; the direction along it.
    lead.updateLead(2, 2, 6, 2, true);
    QVERIFY(closeXY(lead.x2, lead.y2, 4, 2));
    QCOMPARE(lead.angle, 0.0);
    QVERIFY(closeXY(lead.x0, lead.y0, 3, 4));
    lead.updateLead(2, 2, 2, 6, false);
    QVERIFY(closeXY(lead.x2, lead.y2, 2, 2));
    QVERIFY(closeValue(lead.angle, Pi / 2));

    // A lead of no radius takes the whole lead size when its style is set; nothing is
    // recomputed.
    KLead none;
    {
        DebugCollector log;
        none.setLeadStyle(2);
        QVERIFY(logged("setLeadStyle(int l)::Radius0=0;"));
    }
    QCOMPARE(none.style, 2);
    QCOMPARE(none.radius0, 8.0);
    QCOMPARE(none.x0, 0.0);
    KLead sized;
    sized.radius0 = 3;
    {
        DebugCollector log;
        sized.setLeadStyle(1);
        QVERIFY(!logged("setLeadStyle"));
    }
    QCOMPARE(sized.radius0, 3.0);
}

void TstKLead::bridgeDiagnostic_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("found");
    // The square path (0, 0)-(10, 10).
    QTest::newRow("across two sides") << QPointF(-5, 5) << QPointF(15, 5) << true;
    QTest::newRow("through one side") << QPointF(5, 5) << QPointF(15, 5) << false;
    QTest::newRow("outside") << QPointF(-5, -5) << QPointF(-5, 15) << false;
}

void TstKLead::bridgeDiagnostic()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, found);
    LeadCore setup;
    KImportPart part(1, QStringLiteral("0"));
    part.OutContours.append(squarePath(10));
    const cavc_vertex a{from.x(), from.y(), 0};
    const cavc_vertex b{to.x(), to.y(), 0};
    DebugCollector log;
    part.testBridge(&a, &b);
    QCOMPARE(logged("FOUND INTERSECT"), found);
    part.validateLeads();
    part.addTubeLead();
}

void TstKLead::internalPlacement_data()
{
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("radius");
    // The outline of radius s on the middle of an edge fits with its clearance once s is
    // below a / (2 (1 + sqrt(5) / 3)), about 0.2865 a.
    QTest::newRow("side 10: one lap shrinks 4 to 2.8") << 10.0 << 2.8;
    QTest::newRow("side 2: six laps, 4 x 0.7^6") << 2.0 << 4 * std::pow(0.7, 6);
    // 4 x 0.7^6 = 0.4706 is above 0.2865 x 1.5 = 0.43, 4 x 0.7^7 = 0.329 below.
    QTest::newRow("side 1.5: seven laps") << 1.5 << 4 * std::pow(0.7, 7);
    QTest::newRow("side 0.01: nothing fits") << 0.01 << 0.0;
}

void TstKLead::internalPlacement()
{
    QFETCH(double, side);
    QFETCH(double, radius);
    LeadCore setup(0);
    std::unique_ptr<KContour> path(squarePath(side));
    KLead lead(path.get(), false);
    lead.setPointer(0, path.get());
    path->updateIntLead(&lead, 4, nullptr);
    QVERIFY2(closeValue(lead.radius0, radius, 1e-12), qPrintable(QString::number(lead.radius0, 'g', 15)));
    if (radius == 0) {
        QCOMPARE(lead.pointer, 0);
        QCOMPARE(lead.radiusc, 0.0);
        return;
    }
    // The first edge, C at its middle, the lead inside.
    QCOMPARE(lead.pointer, 0);
    QVERIFY(lead.is_middle);
    QVERIFY(closeXY(lead.x2, lead.y2, side / 2, 0, 1e-12));
    QVERIFY(closeXY(lead.x0, lead.y0, side / 2 - radius, 2 * radius, 1e-12));
    for (const cavc_point &p : leadPoints(&lead)) {
        if (!closeXY(p.x, p.y, lead.x2, lead.y2, 1e-9))
            QVERIFY2(path->isInside(p.x, p.y), qPrintable(pointText(p.x, p.y)));
    }
}

void TstKLead::internalModeAvoidsHoles()
{
    // Kerf side 1: the plate is internal, its lead goes inside and must keep clear of the
    // hole, which lies right above the middle of the plate's first edges.
    LeadCore setup(0, 1);
    ProjectGuard project;
    std::unique_ptr<KImportPart> plate(squareOf(0, 0, 40, true));
    KImportPart *hole = squareOf(15, 2, 10, true);
    plate->appendPart(hole);
    QVERIFY(!plate->external_());
    plate->updatePaths(0, plate->external_());
    plate->updatePartLead(4, plate->external_(), true, nullptr);
    QCOMPARE(plate->leads.size(), 1);
    const KLead *lead = plate->leads.first();
    QVERIFY(lead->radius0 > 0);
    KContour *holePath = hole->OutContours.first();
    for (const cavc_point &p : leadPoints(lead)) {
        QVERIFY2(plate->OutContours.first()->isInside(p.x, p.y) ||
                     closeXY(p.x, p.y, lead->x2, lead->y2, 1e-9),
                 qPrintable(pointText(p.x, p.y)));
        QVERIFY2(!holePath->isInside(p.x, p.y), qPrintable(pointText(p.x, p.y)));
    }
    // Without the hole the first edge takes the lead at its middle, under the hole.
    std::unique_ptr<KImportPart> bare(squareOf(0, 0, 40, true));
    bare->updatePaths(0, bare->external_());
    bare->updatePartLead(4, bare->external_(), true, nullptr);
    const KLead *free = bare->leads.first();
    QVERIFY(closeValue(free->radius0, 4));
    QVERIFY(closeXY(free->x2, free->y2, 20, 0, 1e-9));
    QVERIFY(!closeXY(lead->x2, lead->y2, 20, 0, 1e-6));
}

void TstKLead::externalPlacement()
{
    LeadCore setup(0);
    ProjectGuard project;
    // The 100 x 50 plate cut at kerf 1.
    std::unique_ptr<KImportPart> plate(rectOf(0, 0, 100, 50));
    plate->updatePaths(1, true);
    QVERIFY(!KCamProject::Parts);
    KCamProject::append(plate.get());
    QVERIFY(KCamProject::Parts);
    QCOMPARE(*KCamProject::Parts, QVector<KImportPart *>{plate.get()});
    plate->updatePartLead(4, true, true, nullptr);
    QCOMPARE(plate->leads.size(), 1);
    KLead *lead = plate->leads.first();
    KContour *path = plate->OutContours.first();
    QVERIFY(lead->external);
    QCOMPARE(lead->radius0, 4.0);
    QVERIFY(lead->pointer > 0);
    for (const cavc_point &p : leadPoints(lead))
        QVERIFY2(!windingInside(path, p), qPrintable(pointText(p.x, p.y)));
    QVERIFY2(closeValue(path->distance2point(lead->x2, lead->y2), 0, 1e-9),
             qPrintable(pointText(lead->x2, lead->y2)));
    const int firstPointer = lead->pointer;

    // A second plate 2 mm beyond the cut path on the side the lead went to.
    const double px = lead->x0;
    const double py = lead->y0;
    std::unique_ptr<KImportPart> other;
    if (py < -1)
        other.reset(rectOf(0, -54, 100, 50));
    else if (py > 51)
        other.reset(rectOf(0, 54, 100, 50));
    else if (px < -1)
        other.reset(rectOf(-104, 0, 100, 50));
    else
        other.reset(rectOf(104, 0, 100, 50));
    other->updatePaths(1, true);
    KCamProject::append(other.get());
    plate->updatePartLead(4, true, true, nullptr);
    lead = plate->leads.first();
    QVERIFY(lead->radius0 > 0);
    QVERIFY(lead->pointer != firstPointer);
    KContour *otherPath = other->OutContours.first();
    for (const cavc_point &p : leadPoints(lead)) {
        QVERIFY2(!windingInside(path, p), qPrintable(pointText(p.x, p.y)));
        QVERIFY2(!windingInside(otherPath, p), qPrintable(pointText(p.x, p.y)));
    }
}

void TstKLead::externalSearchAborted()
{
    LeadCore setup(0);
    ProjectGuard project;
    std::unique_ptr<KImportPart> plate(rectOf(0, 0, 100, 50));
    plate->updatePaths(1, true);
    KCamProject::append(plate.get());
    kproject_processing_abort_request.store(1);
    KContour *path = plate->OutContours.first();
    KLead lead(path, true);
    lead.radius0 = 4;
    double x = -7, y = -7, angle = -7;
    QVERIFY(!find1OutContour(4, path, &lead, x, y, angle, nullptr));
    // Failed before any trial: the radius was not halved, nothing was given back.
    QCOMPARE(lead.radius0, 4.0);
    QVERIFY(closeXY(x, y, -7, -7));

    DebugCollector log;
    plate->updatePartLead(4, true, true, nullptr);
    QCOMPARE(plate->leads.size(), 1);
    QCOMPARE(plate->leads.first()->radius0, 0.0);
    QCOMPARE(plate->leads.first()->pointer, 0);
    QVERIFY(logged("#####ERROR:::findInPath"));
}

// Where a nesting sheet is set, the external lead search refuses trials that leave it: a
// 100 x 50 plate at (2, 2) on a 200 x 100 sheet, cut at kerf 1 (its path 1 from the sheet's
// left and lower edges), gets its lead of radius 4 (reaching 8 beyond the path) on the upper
// or right side. Moved where no side has room (a sheet of 104 x 54 around the path), the
// lead it keeps would leave the sheet and finds no new place: it shrinks to nothing.
void TstKLead::externalLeadStaysOnSheet()
{
    LeadCore setup(0);
    setup.core.nestSheetWidth = 200;
    setup.core.nestSheetHeight = 100;
    ProjectGuard project;
    std::unique_ptr<KImportPart> plate(rectOf(2, 2, 100, 50));
    plate->updatePaths(1, true);
    KCamProject::append(plate.get());
    plate->updatePartLead(4, true, true, nullptr);
    KLead *lead = plate->leads.first();
    QCOMPARE(lead->radius0, 4.0);
    for (const cavc_point &p : leadPoints(lead, true))
        QVERIFY2(p.x >= 0 && p.y >= 0 && p.x <= 200 && p.y <= 100, qPrintable(pointText(p.x, p.y)));

    setup.core.nestSheetWidth = 104;
    setup.core.nestSheetHeight = 54;
    plate->translatePart(-1, -1);
    remakeExtLead(plate->OutContours.first(), lead);
    QCOMPARE(lead->radius0, 0.0);
    QCOMPARE(lead->pointer, 0);
}

void TstKLead::remakeMovedLead()
{
    LeadCore setup(0);
    ProjectGuard project;
    std::unique_ptr<KImportPart> plate(rectOf(0, 0, 100, 50));
    plate->updatePaths(1, true);
    KCamProject::append(plate.get());
    plate->updatePartLead(4, true, true, nullptr);
    KLead *lead = plate->leads.first();
    KContour *path = plate->OutContours.first();
    const int pointer = lead->pointer;
    // A part laid over the lead: the lead is placed anew, locked or not, on another segment
    // and outside both.
    const double x = std::min(lead->x0, lead->x3) - 1;
    const double y = std::min(lead->y0, lead->y3) - 1;
    std::unique_ptr<KImportPart> cover(rectOf(x, y, 30, 30));
    cover->updatePaths(0, true);
    KCamProject::append(cover.get());
    lead->locked = true;
    remakeExtLead(path, lead);
    QVERIFY(lead->pointer != pointer);
    QCOMPARE(lead->radius0, 4.0);
    for (const cavc_point &p : leadPoints(lead)) {
        QVERIFY2(!windingInside(path, p), qPrintable(pointText(p.x, p.y)));
        QVERIFY2(!windingInside(cover->OutContours.first(), p), qPrintable(pointText(p.x, p.y)));
    }
    QVERIFY(closeValue(path->distance2point(lead->x2, lead->y2), 0, 1e-9));

    // A path of one vertex is left alone.
    KContour point(true);
    point.vertices.append({1, 1, 0});
    const double x2 = lead->x2;
    remakeExtLead(&point, lead);
    QCOMPARE(lead->x2, x2);
}

void TstKLead::trialOutlines_data()
{
    QTest::addColumn<QPointF>("corner");
    QTest::addColumn<bool>("free");
    // The trial on the segment (0, 0)-(100, 0) with r = 4: C = (50, 0), l = (0, 1). The outline
    // of 0.7 r ends at p2 = (52.8, 2.8), that of r at (54, 4), that of 2r starts at p0 =
    // (42, 16). A square of side 0.4 about each is touched by that outline alone.
    QTest::newRow("at the 0.7 r exit") << QPointF(52.6, 2.6) << false;
    QTest::newRow("at the r exit") << QPointF(53.8, 3.8) << false;
    QTest::newRow("at the 2r pierce") << QPointF(41.8, 15.8) << false;
    QTest::newRow("between the outlines") << QPointF(47.8, 1.0) << true;
    QTest::newRow("right side of the segment") << QPointF(49.8, -3) << true;
}

void TstKLead::trialOutlines()
{
    QFETCH(QPointF, corner);
    QFETCH(bool, free);
    LeadCore setup(0);
    ProjectGuard project;
    KImportPart part(1, QStringLiteral("0"));
    const double x = corner.x();
    const double y = corner.y();
    part.OutContours.append(pathOf({{x, y}, {x + 0.4, y}, {x + 0.4, y + 0.4}, {x, y + 0.4}}));
    // Far parts before and after it, which no outline reaches.
    std::unique_ptr<KImportPart> before(rectOf(500, 500, 10, 10));
    std::unique_ptr<KImportPart> after(rectOf(-500, 500, 10, 10));
    before->updatePaths(1, true);
    after->updatePaths(1, true);
    KCamProject::append(before.get());
    KCamProject::append(&part);
    KCamProject::append(after.get());
    KLead lead;
    lead.radius0 = 4;
    const cavc_vertex a{0, 0, 0};
    const cavc_vertex b{100, 0, 0};
    double cx = 0, cy = 0;
    QCOMPARE(testExtLead(&lead, &a, &b, true, cx, cy, nullptr), free);
    QVERIFY(closeXY(cx, cy, 50, 0));
    // Not at the middle: C at the start.
    testExtLead(&lead, &a, &b, false, cx, cy, nullptr);
    QVERIFY(closeXY(cx, cy, 0, 0));
}

void TstKLead::degeneratePaths_data()
{
    QTest::addColumn<int>("vertices");
    QTest::addColumn<bool>("external");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("diagnostic");
    QTest::newRow("one vertex, external") << 1 << true << 0.0 << false;
    QTest::newRow("one vertex, internal") << 1 << false << 0.0 << false;
    // Two vertices on one point: no segment to attach to, no place outside.
    QTest::newRow("zero length, external") << 2 << true << 0.0 << true;
    QTest::newRow("zero length, internal") << 2 << false << 0.0 << false;
    // A square of side 0.001: nothing fits inside; outside, the lead of radius 4 does.
    QTest::newRow("every segment too short, external") << 4 << true << 4.0 << false;
    QTest::newRow("every segment too short, internal") << 4 << false << 0.0 << false;
}

void TstKLead::degeneratePaths()
{
    QFETCH(int, vertices);
    QFETCH(bool, external);
    QFETCH(double, radius);
    QFETCH(bool, diagnostic);
    LeadCore setup(0);
    ProjectGuard project;
    KImportPart part(1, QStringLiteral("0"));
    part.closed = true;
    auto *path = new KContour(true);
    const double d = vertices == 4 ? 0.001 : 0.0;
    for (int i = 0; i < vertices; ++i)
        path->vertices.append({5 + (i == 1 || i == 2 ? d : 0), 5 + (i >= 2 ? d : 0), 0.0});
    if (!external)
        std::reverse(path->vertices.begin(), path->vertices.end());
    part.OutContours.append(path);
    KCamProject::append(&part);
    DebugCollector log;
    part.updatePartLead(4, external, true, nullptr);
    QCOMPARE(part.leads.size(), 1);
    const KLead *lead = part.leads.first();
    QCOMPARE(lead->radius0, radius);
    QCOMPARE(logged("#####ERROR:::findInPath"), diagnostic);
    if (radius == 0) {
        QCOMPARE(lead->radiusc, 0.0);
        QCOMPARE(lead->pointer, 0);
    }
    QVERIFY(std::isfinite(lead->x0) && std::isfinite(lead->y0));
}

void TstKLead::remakeAfterMirror()
{
    LeadCore setup(0);
    ProjectGuard project;
    std::unique_ptr<KImportPart> plate(rectOf(0, 0, 100, 50));
    plate->kerf = 1;
    plate->updatePaths(1, true);
    plate->updatePartLead(4, true, true, nullptr);
    plate->leads.first()->locked = true;
    plate->mirrorX();
    // Unlocked by the mirror and placed again with half the lead size 8.
    QCOMPARE(plate->leads.size(), 1);
    const KLead *lead = plate->leads.first();
    QVERIFY(!lead->locked);
    QCOMPARE(lead->radius0, 4.0);
    QVERIFY(lead->x2 <= 1e-9 && lead->x2 >= -101 - 1e-9);
    for (const cavc_point &p : leadPoints(lead))
        QVERIFY2(!windingInside(plate->OutContours.first(), p), qPrintable(pointText(p.x, p.y)));
}

void TstKLead::mirrorKeepsCorners()
{
    LeadCore setup(0);
    std::unique_ptr<KContour> path(circlePath(3, 4, 2));
    KLead lead(path.get(), true);
    lead.radius0 = 1;
    lead.setPointer(0, path.get());
    lead.updateLead(5, 4, Pi / 2);
    lead.mirrorX();
    // C to (-5, 4), direction pi - pi/2 = pi/2; the square (1, 2)-(5, 6) to (-5, 2)-(-1, 6); A
    // and B exchange their X, negated.
    QVERIFY(closeXY(lead.x2, lead.y2, -5, 4));
    QVERIFY(closeValue(lead.angle, Pi / 2));
    QVERIFY(closeXY(lead.corner_lo.x, lead.corner_lo.y, -5, 2, 1e-9));
    QVERIFY(closeXY(lead.corner_hi.x, lead.corner_hi.y, -1, 6, 1e-9));
    QVERIFY(closeValue(lead.seg_start.x, -3, 1e-9) && closeValue(lead.seg_end.x, -5, 1e-9));
    // P0 = C + 2r l - r f with f = (0, 1), l = (-1, 0).
    QVERIFY(closeXY(lead.x0, lead.y0, -7, 3, 1e-9));
    lead.mirrorY();
    QVERIFY(closeXY(lead.x2, lead.y2, -5, -4));
    QVERIFY(closeValue(lead.angle, -Pi / 2));
    QVERIFY(closeXY(lead.corner_lo.x, lead.corner_lo.y, -5, -6, 1e-9));
    QVERIFY(closeXY(lead.corner_hi.x, lead.corner_hi.y, -1, -2, 1e-9));
    lead.scale(2, 0.5);
    QVERIFY(closeXY(lead.x2, lead.y2, -10, -2));
    QVERIFY(!lead.testDistance(&lead));
}

void TstKLead::tubeEndLead_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<bool>("fromMinimum");
    QTest::addColumn<int>("pointer");
    QTest::addColumn<QPointF>("contact");
    QTest::addColumn<double>("angle");
    const QVector<QPointF> chain{{0, 0}, {10, 0}, {20, 5}};
    QTest::newRow("smallest X") << chain << true << 0 << QPointF(5, 0) << 0.0;
    // The largest X is the last vertex: its segment runs back to the first.
    QTest::newRow("largest X") << chain << false << 2 << QPointF(10, 2.5)
                               << std::atan2(-5.0, -20.0);
    // A later vertex smaller by no more than 0.001 does not win.
    QTest::newRow("near tie keeps the first")
        << QVector<QPointF>{{0, 0}, {0, 10}, {-0.0009, 20}, {5, 30}} << true << 0 << QPointF(0, 5)
        << Pi / 2;
    QTest::newRow("smaller by more wins")
        << QVector<QPointF>{{0, 0}, {0, 10}, {-0.002, 20}, {5, 30}} << true << 2
        << QPointF((5 - 0.002) / 2, 25) << std::atan2(10.0, 5.002);
}

void TstKLead::tubeEndLead()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(bool, fromMinimum);
    QFETCH(int, pointer);
    QFETCH(QPointF, contact);
    QFETCH(double, angle);
    LeadCore setup(0);
    KContour chain(false);
    for (const QPointF &p : points)
        chain.vertices.append({p.x(), p.y(), 0.0});
    KLead lead;
    chain.updateTubeEndLead(&lead, 2, fromMinimum);
    QCOMPARE(lead.pointer, pointer);
    QCOMPARE(lead.radius0, 2.0);
    QVERIFY2(closeXY(lead.x2, lead.y2, contact.x(), contact.y(), 1e-12),
             qPrintable(pointText(lead.x2, lead.y2)));
    QVERIFY(closeValue(lead.angle, angle, 1e-12));
    // The lead of radius 2 left of the segment: P0 = C + 4 l - 2 f.
    QVERIFY(closeXY(lead.x0, lead.y0, contact.x() - 4 * std::sin(angle) - 2 * std::cos(angle),
               contact.y() + 4 * std::cos(angle) - 2 * std::sin(angle), 1e-9));
}

void TstKLead::tubeIntLead()
{
    LeadCore setup(0);
    // The internal rule: the square of side 2 takes the lead once s = 4 x 0.7^6.
    std::unique_ptr<KContour> square(squarePath(2));
    KLead lead;
    lead.setPointer(0, square.get());
    square->updateTubeIntLead(&lead, 4);
    QVERIFY(closeValue(lead.radius0, 4 * std::pow(0.7, 6), 1e-12));
    QVERIFY(lead.is_middle);
    QVERIFY(closeXY(lead.x2, lead.y2, 1, 0, 1e-12));

    // A small circle recognised for an arc from the centre: no shortcut to its first vertex,
    // the search first runs its laps, then the arc from the centre at the accepted place.
    std::unique_ptr<KContour> circle(circlePath(0, 0, 0.8));
    KLead shortcut(circle.get(), false);
    QCOMPARE(shortcut.style, 3);
    shortcut.setPointer(0, circle.get());
    circle->updateIntLead(&shortcut, 4, nullptr);
    KLead tube(circle.get(), false);
    tube.setPointer(0, circle.get());
    circle->updateTubeIntLead(&tube, 4);
    // The shortcut: C at vertex 0, (0.8, 0). The tube search accepts an outline on some quarter
    // arc, with C in its middle.
    QVERIFY(closeXY(shortcut.x2, shortcut.y2, 0.8, 0, 1e-12));
    QVERIFY(closeValue(std::hypot(tube.x2, tube.y2), 0.8, 1e-9));
    QVERIFY(!closeXY(tube.x2, tube.y2, 0.8, 0, 1e-6));
    QVERIFY(closeXY(tube.x0, tube.y0, 0, 0, 1e-12));
}

void TstKLead::boxTestAgrees_data()
{
    QTest::addColumn<int>("outline");
    QTest::addColumn<QPointF>("point");
    // The 100 x 50 plate grown by 1: box (-1, -1)-(101, 51), corners arcs of radius 1.
    QTest::newRow("plate, just outside the box") << 0 << QPointF(-1.000001, 20);
    QTest::newRow("plate, in the box, outside the corner arc") << 0 << QPointF(-0.9, -0.9);
    QTest::newRow("plate, just inside the corner arc") << 0 << QPointF(-0.7, -0.7);
    QTest::newRow("plate, inside") << 0 << QPointF(50, 25);
    // The circle of radius 2 about (3, 4): box (1, 2)-(5, 6).
    QTest::newRow("circle, just outside the box") << 1 << QPointF(3, 6.000001);
    QTest::newRow("circle, in the box, outside the circle") << 1 << QPointF(1.2, 2.2);
    QTest::newRow("circle, top of the arc, inside") << 1 << QPointF(3, 5.999);
    // An L of side 10 with the notch (5, 5)-(10, 10).
    QTest::newRow("L, in the notch") << 2 << QPointF(7.5, 7.5);
    QTest::newRow("L, in the foot") << 2 << QPointF(7.5, 2.5);
    QTest::newRow("L, left of the box") << 2 << QPointF(-0.0001, 5);
}

void TstKLead::boxTestAgrees()
{
    QFETCH(int, outline);
    QFETCH(QPointF, point);
    LeadCore setup;
    std::unique_ptr<KImportPart> plate(rectOf(0, 0, 100, 50));
    KImportPart part(1, QStringLiteral("0"));
    if (outline == 0) {
        plate->updatePaths(1, true);
        part.OutContours.append(new KContour(plate->OutContours.first()));
    } else if (outline == 1) {
        part.OutContours.append(circlePath(3, 4, 2));
    } else {
        part.OutContours.append(pathOf({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}));
    }
    KContour *path = part.OutContours.first();
    path->remake_pline();
    const cavc_point p{point.x(), point.y()};
    const bool winding = windingInside(path, p);
    QCOMPARE(part.isInsideO(p.x, p.y), winding);
    QCOMPARE(path->isInside(p.x, p.y), winding);
    // An outline of no size at the point asks the same of each of its points.
    lead_points_t none;
    fillLead(p.x, p.y, 0, 0, &none, 0);
    QCOMPARE(part.leadInOPath(&none), winding);
    QCOMPARE(path->isLeadIn(&none), winding);
    // An outline of radius 0.3 there, both ways along X: the box test passes over no point the
    // winding number counts.
    for (double angle : {0.0, Pi}) {
        lead_points_t outline;
        fillLead(p.x, p.y, angle, 0.3, &outline, 0);
        cavc_point points[17];
        const int n = leadOutlinePoints(&outline, 7, Pi / 20, true, points);
        QCOMPARE(n, 17);
        bool any = false;
        for (int i = 0; i < n; ++i)
            any = any || windingInside(path, points[i]);
        QCOMPARE(part.leadInOPath(&outline), any);
    }
}

void TstKLead::pickNearestLead()
{
    LeadCore setup;
    KImportPart plate(1, QStringLiteral("0"));
    KImportPart *hole = new KImportPart(1, QStringLiteral("0"));
    plate.appendPart(hole);
    auto leadAt = [](double x, double y) {
        auto *l = new KLead;
        l->x0 = l->x1 = l->x2 = l->x3 = x;
        l->y0 = l->y1 = l->y2 = l->y3 = y;
        return l;
    };
    plate.leads = {leadAt(0, 0), leadAt(10, 0)};
    hole->leads = {leadAt(5, 5)};
    double best = 1e30;
    int index = -1;
    QCOMPARE(plate.distance2lead(9, 1, best, index), &plate);
    QCOMPARE(index, 1);
    QCOMPARE(best, 2.0);
    best = 1e30;
    QCOMPARE(plate.distance2lead(5, 4, best, index), hole);
    QCOMPARE(index, 0);
    QCOMPARE(best, 1.0);
    // Nothing nearer than the best already found.
    best = 0.5;
    index = -1;
    QCOMPARE(plate.distance2lead(5, 4, best, index), static_cast<KImportPart *>(nullptr));
    QCOMPARE(index, -1);

    // The distances of an outline to a contour, and none for type 2.
    std::unique_ptr<KContour> square(squarePath(10));
    lead_points_t outline;
    fillLead(5, 0, 0, 1, &outline, 0); // p0 (4, 2), p1 (4, 1), p2 (6, 1)
    QVERIFY(closeValue(plate.leadToContour(&outline, square.get()), 1));
    QVERIFY(closeValue(square->distance2lead(&outline), 1));
    QVERIFY(closeValue(square->distance2tlead(&outline), 2));
    QVERIFY(plate.leadInContour(&outline, square.get()));
    QVERIFY(!plate.leadOutOfContour(&outline, square.get()));
    lead_points_t none;
    fillLead(5, 0, 0, 1, &none, 2);
    QCOMPARE(plate.leadToContour(&none, square.get()), 1e21);
    QCOMPARE(square->distance2lead(&none), 1e50);
    // Outside the square, left of a clockwise edge.
    lead_points_t out;
    fillLead(5, -0.5, Pi, 1, &out, 0);
    QVERIFY(plate.leadOutOfContour(&out, square.get()));
    QVERIFY(!plate.leadInContour(&out, square.get()));
}

void TstKLead::sameVertex_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("same");
    QTest::newRow("within both") << 0.0009 << -0.0009 << true;
    QTest::newRow("x at the tolerance") << 0.001 << 0.0 << false;
    QTest::newRow("y beyond") << 0.0 << -0.0011 << false;
}

void TstKLead::sameVertex()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, same);
    const cavc_vertex a{0, 0, 0};
    const cavc_vertex b{dx, dy, 0.5};
    QCOMPARE(isSameVertex(&a, &b, 0.001), same);
}

ZEL_TEST(TstKLead)

#include "tst_klead.moc"
