// The tube part's processing of its raw contours through the flat CAM model: the end contours
// of round and rectangular tubes taken out, moved by the end kerf and rebuilt on the torch
// section; the cutouts flattened, nested in their frame, offset and folded back onto the torch
// path with the configuration of their cutout; the beam faces' outlines and holes, the H beam's
// web raised along its fillets, and the split of a face outline into its end pieces. Trees of
// tests/tube/data go through one tube update as the tube CAD screen runs it.

#include "support/tubeupdate.h"
#include "tubesegment.h"

#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <core/tubesettings.h>
#include <nc/kimport2d.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/tubemodel3d.h>

#include <QtTest>

#include <cmath>

namespace flattests
{

// A straight end: the circle of radius r at X x, in 36 lines.
Kontour3d flatRing(int surface, double x, double r)
{
    QVector<ZelXPoint> points;
    for (int i = 0; i < 36; ++i)
        points.append(tubeOnSkin(x, 2.0 * M_PI * i / 36, r));
    return tubeClosedChain(surface, points);
}

// The four end circles of a round tube D 4, wall 0.2, length 20.
void flatStraightEnds(KPart3d &part)
{
    part.rawContours = {flatRing(0, 0.0, 2.0), flatRing(1, 0.0, 1.8), flatRing(0, 20.0, 2.0),
                        flatRing(1, 20.0, 1.8)};
}

// A square opening on the cylinder of radius r: X from x0 to x1, position angle from psi0 to
// psi1, each side in four lines.
Kontour3d flatWindow(int surface, double x0, double x1, double psi0, double psi1, double r)
{
    QVector<ZelXPoint> points;
    for (int i = 0; i < 4; ++i)
        points.append(tubeOnSkin(x0 + (x1 - x0) * i / 4, psi0, r));
    for (int i = 0; i < 4; ++i)
        points.append(tubeOnSkin(x1, psi0 + (psi1 - psi0) * i / 4, r));
    for (int i = 0; i < 4; ++i)
        points.append(tubeOnSkin(x1 - (x1 - x0) * i / 4, psi1, r));
    for (int i = 0; i < 4; ++i)
        points.append(tubeOnSkin(x0, psi1 - (psi1 - psi0) * i / 4, r));
    return tubeClosedChain(surface, points);
}

bool flatSame(const ZelXPoint &a, const ZelXPoint &b, double tolerance)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

// The segments of `contour` run through `expected` as one closed polygon, from any vertex, in
// either direction; segments of no length are left out.
bool flatSamePolygon(const Kontour3d &contour, const QVector<ZelXPoint> &expected)
{
    QVector<ZelXPoint> starts;
    for (const KSegment3d &s : contour.segments) {
        if (!flatSame(s.start, s.end, 1e-9))
            starts.append(s.start);
    }
    const int n = expected.size();
    if (starts.size() != n)
        return false;
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i) {
        if (flatSame(expected.at(i), starts.first(), 1e-6))
            first = i;
    }
    if (first < 0)
        return false;
    for (int step : {1, -1}) {
        bool all = true;
        for (int k = 0; k < n && all; ++k)
            all = flatSame(starts.at(k), expected.at(((first + step * k) % n + n) % n), 1e-6);
        if (all)
            return true;
    }
    return false;
}

double flatRadius(const ZelXPoint &p)
{
    return std::hypot(p.y, p.z);
}

// How far (y, z) lies off the rounded rectangle of half sizes b, c and corner radius r.
double flatOffSection(double y, double z, double b, double c, double r)
{
    const double qy = std::fabs(y) - (b - r);
    const double qz = std::fabs(z) - (c - r);
    if (qy > 0.0 && qz > 0.0)
        return std::fabs(std::hypot(qy, qz) - r);
    return std::fabs(std::max(qy, qz) - r);
}

// The cutout contour whose segments (or outline) lie around X x; null when none does.
const Kontour3d *flatCutoutAt(const KPart3d &part, double x)
{
    for (const Kontour3d &contour : part.cutoutContours) {
        const QVector<KSegment3d> &list =
            contour.segments.isEmpty() ? contour.outline : contour.segments;
        if (!list.isEmpty() && std::fabs(list.first().start.x - x) < 1.0)
            return &contour;
    }
    return nullptr;
}

QString flatData(const char *name)
{
    return QStringLiteral(ZEL_TEST_DATA "/") + QLatin1String(name);
}

} // namespace flattests

using namespace flattests;

class TstKPart3dFlat : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundEnds_data();
    void roundEnds();
    void roundFlattening();
    void roundCutPathsAtZeroKerf();
    void roundOffsetPathChords();
    void roundAcceptance_data();
    void roundAcceptance();
    void cutoutOrderAndTooFew();
    void configurationCarried_data();
    void configurationCarried();
    void matchingStartsAfresh();
    void rectEnds_data();
    void rectEnds();
    void hBeamWeb();
    void channelFaces();
    void splitEnds();
    void smallPartsDropped();

private:
    KPart3d &part() { return *model->getTubePart(); }
    TubeModel3D *model = nullptr;
};

void TstKPart3dFlat::init()
{
    TubeShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
    CutoutsData.clear();
    ChannelPlanes.clear();
    LeftEndData = cutout_configuration_t{};
    RightEndData = cutout_configuration_t{};
    model = new TubeModel3D;
    part().tubeType = 0;
    part().diameter = 4.0;
    part().thickness = 0.2;
    part().length = 20.0;
}

void TstKPart3dFlat::cleanup()
{
    delete model;
    model = nullptr;
    CutoutsData.clear();
    TubeShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
}

void TstKPart3dFlat::roundEnds_data()
{
    QTest::addColumn<double>("kerf");
    QTest::newRow("no kerf") << 0.0;
    QTest::newRow("end kerf 0.05") << 0.05;
}

void TstKPart3dFlat::roundEnds()
{
    QFETCH(double, kerf);
    cad3d_settings.kerfoffset_out = kerf;
    QVERIFY(tubeUpdateFromFile(*model, flatData("round-straight.pipe3d")));

    // The two contours of the smallest minimum X are the left end, by surface; every point
    // moved outward by the end kerf.
    struct End {
        const Kontour3d *contour;
        int surface;
        double x;
        double radius;
    };
    const End ends[] = {{&part().leftEndInner, 1, -kerf, 1.8},
                        {&part().leftEndOuter, 0, -kerf, 2.0},
                        {&part().rightEndInner, 1, 20.0 + kerf, 1.8},
                        {&part().rightEndOuter, 0, 20.0 + kerf, 2.0}};
    for (const End &end : ends) {
        QCOMPARE(end.contour->surface, end.surface);
        QVERIFY(end.contour->closed);
        QVERIFY(!end.contour->segments.isEmpty());
        for (const KSegment3d &s : end.contour->segments) {
            ZEL_COMPARE_NEAR_TOL(s.start.x, end.x, 1e-9);
            ZEL_COMPARE_NEAR_TOL(s.end.x, end.x, 1e-9);
            ZEL_COMPARE_NEAR_TOL(flatRadius(s.start), end.radius, 1e-6);
        }
    }
    // The frame stands alone: no cutout, no hole.
    QVERIFY(part().faceParts[2]);
    QVERIFY(!part().faceParts[2]->children || part().faceParts[2]->children->isEmpty());
    QVERIFY(part().faceCutouts[2].isEmpty());
    QVERIFY(part().cutoutContours.isEmpty());
    QVERIFY(part().rawContours.isEmpty());
}

void TstKPart3dFlat::roundFlattening()
{
    cad3d_settings.cutheight = 0.06;
    const double radius = 2.06;
    double minX = 1e20, minY = 1e20, maxX = -1e20, maxY = -1e20;

    // The top of the outer skin: theta = pi/2 flattens to Y = -pi/2 R.
    std::unique_ptr<KImportPart> top(part().roundContourToPart(
        flatWindow(0, 5.0, 6.0, M_PI / 2, M_PI / 2 + 0.5, 2.0), radius, minX, minY, maxX, maxY));
    QVERIFY(top);
    QVERIFY(top->closed);
    QCOMPARE(top->import_2d->size(), 16);
    const KImport2D *first = top->import_2d->first();
    ZEL_COMPARE_NEAR_TOL(first->start.x, 5.0, 1e-12);
    ZEL_COMPARE_NEAR_TOL(first->start.y, -3.23584, 1e-5);
    ZEL_COMPARE_NEAR_TOL(minX, 5.0, 1e-12);
    ZEL_COMPARE_NEAR_TOL(maxX, 6.0, 1e-12);
    ZEL_COMPARE_NEAR_TOL(maxY, -M_PI / 2 * radius, 1e-9);
    ZEL_COMPARE_NEAR_TOL(minY, -(M_PI / 2 + 0.5) * radius, 1e-9);

    // Across the -Y side (theta = +-pi) the flat Y runs on without a jump of 2 pi R; the
    // bounds keep what they held and grow.
    std::unique_ptr<KImportPart> side(part().roundContourToPart(
        flatWindow(0, 8.0, 9.0, 0.9 * M_PI, 1.1 * M_PI, 2.0), radius, minX, minY, maxX, maxY));
    QVERIFY(side);
    double low = 1e20, high = -1e20;
    for (const KImport2D *s : qAsConst(*side->import_2d)) {
        QVERIFY2(std::fabs(s->end.y - s->start.y) < 0.1 * M_PI * radius,
                 qPrintable(QString::number(s->end.y - s->start.y)));
        low = std::min(low, s->start.y);
        high = std::max(high, s->start.y);
    }
    ZEL_COMPARE_NEAR_TOL(high - low, 0.2 * M_PI * radius, 1e-9);
    ZEL_COMPARE_NEAR_TOL(maxX, 9.0, 1e-12);
    ZEL_COMPARE_NEAR_TOL(minX, 5.0, 1e-12);

    // No segments, no part.
    QVERIFY(!part().roundContourToPart(Kontour3d(0), radius, minX, minY, maxX, maxY));
}

void TstKPart3dFlat::roundCutPathsAtZeroKerf()
{
    cad3d_settings.cutheight = 0.06;
    const double radius = 2.06;
    flatStraightEnds(part());
    const Kontour3d window = flatWindow(0, 5.0, 6.0, M_PI / 2, M_PI / 2 + 0.5, 2.0);
    part().rawContours.append(window);
    part().performRound();

    QCOMPARE(part().faceCutouts[2].size(), 1);
    const Kontour3d *cut = part().faceCutouts[2].first();
    QCOMPARE(cut->surface, 0);
    // The cut path is the flattened window as it was: its corners, on the torch radius.
    QVector<ZelXPoint> expected;
    for (const KSegment3d &s : window.segments)
        expected.append(ZelXPoint(s.start.x, s.start.y * radius / 2.0, s.start.z * radius / 2.0));
    QVERIFY(flatSamePolygon(*cut, expected));
    bool top = false;
    for (const KSegment3d &s : cut->segments) {
        QCOMPARE(s.type, 1);
        ZEL_COMPARE_NEAR_TOL(flatRadius(s.start), radius, 1e-9);
        top = top || flatSame(s.start, ZelXPoint(5.0, 0.0, 2.06), 1e-6);
    }
    QVERIFY(top);
}

void TstKPart3dFlat::roundOffsetPathChords()
{
    cad3d_settings.kerfoffset = 0.05;
    const double radius = 2.0;
    flatStraightEnds(part());
    // An L on the top: its inner corner becomes an arc of the offset path.
    const double a = M_PI / 2;
    part().rawContours.append(
        tubeClosedChain(0, {tubeOnSkin(5.0, a, 2.0), tubeOnSkin(7.0, a, 2.0),
                        tubeOnSkin(7.0, a + 0.25, 2.0), tubeOnSkin(6.0, a + 0.25, 2.0),
                        tubeOnSkin(6.0, a + 0.75, 2.0), tubeOnSkin(5.0, a + 0.75, 2.0)}));
    part().performRound();

    QVERIFY(part().faceParts[2] && part().faceParts[2]->children);
    QCOMPARE(part().faceParts[2]->children->size(), 1);
    KContour *path = part().faceParts[2]->children->first()->OutContours.first();
    bool arc = false;
    for (const cavc_vertex &v : qAsConst(path->vertices))
        arc = arc || std::fabs(v.bulge) > 1e-6;
    QVERIFY(arc);
    QCOMPARE(part().faceCutouts[2].size(), 1);
    const Kontour3d *cut = part().faceCutouts[2].first();
    // One straight segment per vertex of the path: an arc is cut as its chord.
    QCOMPARE(cut->segments.size(), path->vertices.size());
    for (int i = 0; i < cut->segments.size(); ++i) {
        const KSegment3d &s = cut->segments.at(i);
        const cavc_vertex *v0 = path->at(i);
        const cavc_vertex *v1 = path->at1(i);
        QCOMPARE(s.type, 1);
        QVERIFY(flatSame(s.start,
                         ZelXPoint(v0->x, radius * std::cos(-v0->y / radius),
                                   radius * std::sin(-v0->y / radius)),
                         1e-9));
        QVERIFY(flatSame(s.end,
                         ZelXPoint(v1->x, radius * std::cos(-v1->y / radius),
                                   radius * std::sin(-v1->y / radius)),
                         1e-9));
    }
}

void TstKPart3dFlat::roundAcceptance_data()
{
    QTest::addColumn<int>("isStep");
    QTest::addColumn<int>("axisB");
    QTest::addColumn<int>("base");
    QTest::addColumn<QVector<double>>("cut");
    QTest::addColumn<int>("refused");

    // The outer-skin opening at X 8, the inner one at X 12.
    QTest::newRow("parametric, external") << 0 << 0 << 0 << QVector<double>{8.0} << 1;
    QTest::newRow("parametric, internal") << 0 << 0 << 1 << QVector<double>{12.0} << 1;
    QTest::newRow("parametric, both") << 0 << 0 << 2 << QVector<double>{} << 2;
    QTest::newRow("imported, no B axis") << 1 << 0 << 0 << QVector<double>{12.0} << 1;
    QTest::newRow("imported, B axis") << 1 << 1 << 1 << QVector<double>{8.0} << 1;
}

void TstKPart3dFlat::roundAcceptance()
{
    QFETCH(int, isStep);
    QFETCH(int, axisB);
    QFETCH(int, base);
    QFETCH(QVector<double>, cut);
    QFETCH(int, refused);
    StepCfg.IsStep = isStep;
    StepCfg.Diameter = 4.0;
    StepCfg.Thickness = 0.2;
    cad3d_settings.AxisB = axisB;
    for (double x : {8.0, 12.0}) {
        cutout_configuration_t cfg;
        cfg.positionX = x;
        cfg.contourBase = base;
        cfg.cutouts.resize(1);
        CutoutsData.append(cfg);
    }
    flatStraightEnds(part());
    part().rawContours.append(flatWindow(0, 7.5, 8.5, M_PI / 2 - 0.2, M_PI / 2 + 0.2, 2.0));
    part().rawContours.append(flatWindow(1, 11.5, 12.5, M_PI / 2 - 0.2, M_PI / 2 + 0.2, 1.8));
    LogCapture log;
    part().performRound();

    QVector<double> found;
    for (const Kontour3d *contour : qAsConst(part().faceCutouts[2])) {
        QCOMPARE(contour->config.contourBase, base);
        found.append(std::round(contour->segments.first().start.x));
    }
    QCOMPARE(found, cut);
    QCOMPARE(log.count(QStringLiteral("ROUND===UnknownSurface==")), refused);
    if (refused == 2) {
        QCOMPARE(log.count(QStringLiteral("ROUND===UnknownSurface== 0 2")), 1);
        QCOMPARE(log.count(QStringLiteral("ROUND===UnknownSurface== 1 2")), 1);
    }
}

void TstKPart3dFlat::cutoutOrderAndTooFew()
{
    QVERIFY(tubeUpdateFromFile(*model, flatData("round-three-holes.pipe3d")));
    QCOMPARE(part().cutoutContours.size(), 3);
    QVector<double> order;
    for (const Kontour3d &contour : qAsConst(part().cutoutContours)) {
        Kontour3d copy(contour);
        copy.updateCentroid();
        order.append(std::round(copy.centroid.x));
    }
    QCOMPARE(order, (QVector<double>{8.0, 5.0, 2.0}));

    // Three raw contours: nothing is taken or made.
    TstKPart3dFlat::cleanup();
    TstKPart3dFlat::init();
    part().rawContours = {flatRing(0, 0.0, 2.0), flatRing(1, 0.0, 1.8), flatRing(0, 20.0, 2.0)};
    part().performRound();
    QVERIFY(part().leftEndOuter.segments.isEmpty() && part().rightEndOuter.segments.isEmpty());
    QVERIFY(part().leftEndInner.segments.isEmpty() && part().rightEndInner.segments.isEmpty());
    QVERIFY(!part().faceParts[2]);
    QVERIFY(part().faceCutouts[2].isEmpty());
    QCOMPARE(part().rawContours.size(), 3);
}

void TstKPart3dFlat::configurationCarried_data()
{
    QTest::addColumn<QString>("tree");
    QTest::newRow("round") << "round-weld-motion.pipe3d";
    QTest::newRow("rectangular") << "rect-weld-motion.pipe3d";
}

void TstKPart3dFlat::configurationCarried()
{
    QFETCH(QString, tree);
    cad3d_settings.cutheight = 0.1;
    QVERIFY(tubeUpdateFromFile(*model, flatData(qPrintable(tree))));
    QCOMPARE(part().cutoutContours.size(), 2);

    // The weld-prepared opening at X 5 is cut with its bevel, the one at X 12 with the tube
    // held still.
    const Kontour3d *weld = flatCutoutAt(part(), 5.0);
    const Kontour3d *still = flatCutoutAt(part(), 12.0);
    QVERIFY(weld && still);
    QVERIFY(weld->bevel);
    QCOMPARE(weld->bevelAngle, 30.0);
    QCOMPARE(weld->config.weldPreparation, 1);
    QCOMPARE(weld->config.motionStrategy, 0);
    QVERIFY(!still->bevel);
    QCOMPARE(still->config.motionStrategy, 1);
    QCOMPARE(still->config.positionX, 12.0);

    if (part().tubeType == 1) {
        // A rectangular cutout is its torch path: the outline on the section one cut height
        // off the outer skin, no segments.
        for (const Kontour3d *contour : {weld, still}) {
            QVERIFY(contour->segments.isEmpty());
            QVERIFY(!contour->outline.isEmpty());
            QCOMPARE(contour->tubeShape, 1);
            QCOMPARE(contour->cutHeight, 0.1);
            for (const KSegment3d &s : contour->outline)
                QVERIFY(flatOffSection(s.start.y, s.start.z, 1.6, 1.1, 0.35) < 1e-6);
        }
    } else {
        for (const KSegment3d &s : weld->segments)
            ZEL_COMPARE_NEAR_TOL(flatRadius(s.start), 2.1, 1e-9);
    }
}

void TstKPart3dFlat::matchingStartsAfresh()
{
    cutout_configuration_t cfg;
    cfg.positionX = 10.0;
    cfg.motionStrategy = 1;
    cfg.cutouts.resize(1);
    CutoutsData = {cfg};
    flatStraightEnds(part());
    part().rawContours.append(flatWindow(0, 9.5, 10.5, M_PI / 2 - 0.2, M_PI / 2 + 0.2, 2.0));
    const QVector<Kontour3d> raw = part().rawContours;
    part().performRound();
    QCOMPARE(part().faceCutouts[2].size(), 1);
    QCOMPARE(part().faceCutouts[2].first()->config.motionStrategy, 1);

    // The same contours again, the records not parsed anew (the earlier list kept alive): the
    // opening is matched to the new contour, not left to the old one.
    QVector<Kontour3d> earlier = part().rawContours;
    part().rawContours = raw;
    part().rawContours.detach();
    part().performRound();
    QCOMPARE(part().faceCutouts[2].size(), 1);
    QCOMPARE(part().faceCutouts[2].first()->config.motionStrategy, 1);
    QVERIFY(!earlier.isEmpty());
}

void TstKPart3dFlat::rectEnds_data()
{
    QTest::addColumn<int>("axisB");
    QTest::newRow("no B axis") << 0;
    QTest::newRow("B axis") << 1;
}

void TstKPart3dFlat::rectEnds()
{
    QFETCH(int, axisB);
    cad3d_settings.cutheight = 0.1;
    cad3d_settings.kerfoffset_out = 0.05;
    cad3d_settings.AxisB = axisB;
    // 3 x 2, wall 0.125, corner 0.25; the left end cut from the inner skin.
    QVERIFY(tubeUpdateFromFile(*model, flatData("rect-inner-left-end.pipe3d")));
    const double b = 1.5, c = 1.0, r = 0.25, t = 0.125, h = 0.1;

    // Without a B axis the left end's inner outline goes out by wall + cut height, the right
    // end's outer one by the cut height; with it both outer outlines are rebuilt.
    Kontour3d &left = axisB ? part().leftEndOuter : part().leftEndInner;
    Kontour3d &right = part().rightEndOuter;
    QCOMPARE(left.tubeShape, 1);
    if (axisB) {
        QCOMPARE(left.tubeWidth, 2.0 * b);
        QCOMPARE(left.cutHeight, h);
        QVERIFY(part().leftEndInner.tubeShape != 1);
    } else {
        QCOMPARE(left.tubeWidth, 2.0 * (b - t));
        QCOMPARE(left.tubeHeight, 2.0 * (c - t));
        QCOMPARE(left.cutHeight, t + h);
        QCOMPARE(left.cornerRadius, r - t);
        QVERIFY(part().leftEndOuter.outline.isEmpty());
    }
    QCOMPARE(right.tubeShape, 1);
    QCOMPARE(right.cutHeight, h);
    for (const Kontour3d *end : {&left, &right}) {
        QVERIFY(!end->outline.isEmpty());
        const double x = end == &left ? -0.05 : 20.05;
        for (const KSegment3d &s : end->outline) {
            // Within what the move onto the section keeps of a point that lies within 0.001
            // of a face next to its corner.
            QVERIFY2(flatOffSection(s.start.y, s.start.z, b + h, c + h, r + h) < 1e-3,
                     qPrintable(s.start.out(3)));
            // A straight end: the end kerf alone moves it (the mitre of a straight end is
            // upright).
            ZEL_COMPARE_NEAR_TOL(s.start.x, x, 1e-6);
        }
    }
}

void TstKPart3dFlat::hBeamWeb()
{
    part().tubeType = 6;
    part().width = 10.0;
    part().height = 10.0;
    part().flangeThickness = 0.5;
    part().filletRadius = 0.6;
    part().halfWebThickness = 0.2;
    cad3d_settings.cutheight = 0.1;
    const double raised = 0.3 + 0.5 * (1.0 - std::cos(std::asin(0.4)));

    // The web between y -4.1 and 4.1: every corner in the fillets, raised to about 0.3417.
    part().rawContours = {tubeClosedChain(4, {ZelXPoint(0, -4.1, 0.3), ZelXPoint(20, -4.1, 0.3),
                                          ZelXPoint(20, 4.1, 0.3), ZelXPoint(0, 4.1, 0.3)})};
    part().performHBeam();
    QVERIFY(!part().faceParts[0] && !part().faceParts[1]);
    QVERIFY(part().faceParts[2]);
    QVERIFY(part().faceOutlines[2]);
    const Kontour3d *web = part().faceOutlines[2];
    QCOMPARE(web->surface, 4);
    int edges = 0;
    for (const KSegment3d &s : web->segments) {
        if (flatSame(s.start, s.end, 1e-9))
            continue;
        ++edges;
        ZEL_COMPARE_NEAR_TOL(std::fabs(s.start.y), 4.1, 1e-9);
        ZEL_COMPARE_NEAR_TOL(s.start.z, raised, 1e-9);
        ZEL_COMPARE_NEAR_TOL(s.end.z, raised, 1e-9);
    }
    QCOMPARE(edges, 4);
    ZEL_COMPARE_NEAR_TOL(raised, 0.3417, 1e-4);

    // Past y 4.2 on the right: both pairs there are dropped, the side that reaches across is
    // held at 4.2, where the torch is 0.4 high.
    part().rawContours = {
        tubeClosedChain(4, {ZelXPoint(0, -4.1, 0.3), ZelXPoint(20, -4.1, 0.3), ZelXPoint(20, 4.3, 0.3),
                        ZelXPoint(10, 4.4, 0.3), ZelXPoint(0, 4.3, 0.3)})};
    part().performHBeam();
    web = part().faceOutlines[2];
    edges = 0;
    for (const KSegment3d &s : web->segments) {
        if (flatSame(s.start, s.end, 1e-9))
            continue;
        ++edges;
        QVERIFY(s.start.y <= 4.2 + 1e-12 && s.end.y <= 4.2 + 1e-12);
        if (std::fabs(s.end.y - 4.2) < 1e-12)
            ZEL_COMPARE_NEAR_TOL(s.end.z, 0.4, 1e-9);
    }
    QCOMPARE(edges, 3);
}

void TstKPart3dFlat::channelFaces()
{
    part().tubeType = 3;
    part().width = 4.0;
    part().height = 2.0;
    cad3d_settings.cutheight = 0.1;
    // Face 2 (y = -2) from X 0 to 20 across its height, with a square hole about X 10.
    part().rawContours = {tubeClosedChain(2, {ZelXPoint(0, -2, -1), ZelXPoint(20, -2, -1),
                                          ZelXPoint(20, -2, 1), ZelXPoint(0, -2, 1)}),
                          tubeClosedChain(2, {ZelXPoint(9.5, -2, -0.25), ZelXPoint(10.5, -2, -0.25),
                                          ZelXPoint(10.5, -2, 0.25), ZelXPoint(9.5, -2, 0.25)})};
    LogCapture log;
    part().performCBeam();
    QCOMPARE(log.count(QStringLiteral("KPart3d::performCBeam()")), 1);
    QVERIFY(part().faceParts[0]);
    QVERIFY(!part().faceParts[1] && !part().faceParts[2]);

    // The long edges along the face's rims are not cut; the ends are, one cut height off the
    // face.
    const Kontour3d *outline = part().faceOutlines[0];
    QVERIFY(outline);
    QCOMPARE(outline->surface, 2);
    int ends = 0;
    for (const KSegment3d &s : outline->segments) {
        ZEL_COMPARE_NEAR(s.start.y, -2.1);
        if (flatSame(s.start, s.end, 1e-9))
            continue;
        QCOMPARE(s.start.x, s.end.x);
        ++ends;
    }
    QCOMPARE(ends, 2);

    QCOMPARE(part().faceCutouts[0].size(), 1);
    const Kontour3d *hole = part().faceCutouts[0].first();
    QCOMPARE(hole->surface, 2);
    double low = 1e20, high = -1e20;
    for (const KSegment3d &s : hole->segments) {
        ZEL_COMPARE_NEAR(s.start.y, -2.1);
        low = std::min(low, s.start.z);
        high = std::max(high, s.start.z);
    }
    ZEL_COMPARE_NEAR_TOL(low, -0.25, 1e-9);
    ZEL_COMPARE_NEAR_TOL(high, 0.25, 1e-9);
}

void TstKPart3dFlat::splitEnds()
{
    const auto along = [](double x, double z0, double z1) {
        return tubeSegment(ZelXPoint(x, 0, z0), ZelXPoint(x, 0, z1));
    };
    // The left end in three pieces A, B, C, listed C first; the right end in two; and one
    // piece at the left touching neither.
    Kontour3d source(2);
    source.segments = {along(0, 2, 3),  along(20, 1, 2), along(0, 0, 1),
                       along(20, 0, 1), along(0, 1, 2),  along(0, 5, 6)};
    Kontour3d low(2);
    Kontour3d high(2);
    part().splitHEndContours(low, high, &source);

    QCOMPARE(low.segments.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(low.segments.at(i).start.z, double(i));
        QCOMPARE(low.segments.at(i).end.z, double(i + 1));
    }
    QCOMPARE(high.segments.size(), 2);
    QCOMPARE(high.segments.first().start.z, 0.0);
    QCOMPARE(high.segments.last().end.z, 2.0);
    QCOMPARE(source.segments.size(), 1);
    QCOMPARE(source.segments.first().start.z, 5.0);

    part().splitHEndContours(low, high, nullptr);
    QCOMPARE(low.segments.size(), 3);
}

void TstKPart3dFlat::smallPartsDropped()
{
    flatStraightEnds(part());
    const ZelXPoint p = tubeOnSkin(10.0, M_PI / 2, 2.0);
    part().rawContours.append(tubeClosedChain(0, {p, p, p}));
    LogCapture log;
    part().performRound();
    QCOMPARE(log.count(QStringLiteral("sortContours()====TOO-SMALL")), 1);
    QVERIFY(part().faceParts[2]);
    QVERIFY(part().faceCutouts[2].isEmpty());
    QVERIFY(!part().leftEndOuter.segments.isEmpty());
}

ZEL_TEST(TstKPart3dFlat)
#include "tst_kpart3dflat.moc"
