// The lead passes of tube parts: the flat contour of each contour and its lead by the CAM
// model, the turning direction of the cut ends, and the lead edges in tube coordinates.

#include "tubesegment.h"

#include <cam/kcontour.h>
#include <core/planegeometry.h>
#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include <QtTest>

#include <cmath>

namespace leadtests
{

// The end circle of radius r at X x + depth cos(psi): straight for depth 0, a saddle else;
// counter-clockwise in (Y, Z).
Kontour3d leadEnd(double x, double depth, double r)
{
    QVector<ZelXPoint> points;
    for (int i = 0; i < 36; ++i) {
        const double psi = 2.0 * M_PI * i / 36;
        points.append(tubeOnSkin(x + depth * std::cos(psi), psi, r));
    }
    return tubeClosedChain(0, points);
}

// A square window on the skin of radius r: X from x0 over `side`, the arc length from angle
// psi0 over `side`, each side in four lines.
Kontour3d leadWindow(int surface, double x0, double psi0, double side, double r)
{
    const double psi1 = psi0 + side / r;
    const double x1 = x0 + side;
    QVector<ZelXPoint> points;
    for (int i = 0; i < 4; ++i)
        points.append(tubeOnSkin(x0 + side * i / 4, psi0, r));
    for (int i = 0; i < 4; ++i)
        points.append(tubeOnSkin(x1, psi0 + (psi1 - psi0) * i / 4, r));
    for (int i = 0; i < 4; ++i)
        points.append(tubeOnSkin(x1 - side * i / 4, psi1, r));
    for (int i = 0; i < 4; ++i)
        points.append(tubeOnSkin(x0, psi1 - (psi1 - psi0) * i / 4, r));
    return tubeClosedChain(surface, points);
}

// A square on a beam face in the face's own plane coordinates (flat x, flat y), placed as the
// face maps them.
Kontour3d leadFaceSquare(int surface, double x0, double y0, double side)
{
    QVector<ZelXPoint> points;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 4; ++i) {
            const double *a = corners[c];
            const double *b = corners[(c + 1) % 4];
            const double u = x0 + side * (a[0] + (b[0] - a[0]) * i / 4);
            const double v = y0 + side * (a[1] + (b[1] - a[1]) * i / 4);
            points.append(surface == 4 ? ZelXPoint(u, v, 5.0)
                          : surface == 2 ? ZelXPoint(u, -5.0, v)
                                         : ZelXPoint(u, 5.0, -v));
        }
    }
    return tubeClosedChain(surface, points);
}

gp_Pnt leadEdgePoint(const TopoDS_Edge &edge, bool first)
{
    return BRep_Tool::Pnt(first ? TopExp::FirstVertex(edge) : TopExp::LastVertex(edge));
}

} // namespace leadtests

using namespace leadtests;

class TstTubeLeads : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void endLeadPlace_data();
    void endLeadPlace();
    void cutoutLeadShrinks_data();
    void cutoutLeadShrinks();
    void endDirection_data();
    void endDirection();
    void flatContourOfFaces_data();
    void flatContourOfFaces();
    void roundLeadEdgesByContourBase_data();
    void roundLeadEdgesByContourBase();
    void beamFaceLeadHeight_data();
    void beamFaceLeadHeight();
    void beamCutoutOffTheFacesIsLogged();
    void emptyFlatContourIsLogged();
    void validDistance_data();
    void validDistance();
};

void TstTubeLeads::init()
{
    cad3d_settings = cad3d_settings_t();
    StepCfg = step_cfg_t();
    LeftEndData = cutout_configuration_t();
    RightEndData = cutout_configuration_t();
}

void TstTubeLeads::endLeadPlace_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("depth");
    QTest::newRow("straight left end") << 0 << 0.0;
    QTest::newRow("straight right end") << 1 << 0.0;
    QTest::newRow("saddle left end") << 0 << 0.8;
    QTest::newRow("saddle right end") << 1 << 0.8;
}

// A straight end's vertices all share X, so its lead is at vertex 0; a saddle's goes to the
// vertex deepest into the tube: the largest X on the left, the smallest on the right.
void TstTubeLeads::endLeadPlace()
{
    QFETCH(int, side);
    QFETCH(double, depth);
    Kontour3d end = leadEnd(side == 0 ? 0.0 : 20.0, depth, 2.0);
    end.makeRoundEndLead(side);
    KContour *flat = end.flatContour.get();
    QVERIFY(flat);
    QCOMPARE(flat->vertices.size(), 36);
    QCOMPARE(end.unrollRadius, 2.0);
    double best = flat->vertices.first().x;
    for (const cavc_vertex &v : qAsConst(flat->vertices))
        best = side == 0 ? std::max(best, v.x) : std::min(best, v.x);
    if (depth == 0.0)
        QCOMPARE(end.lead.pointer, 0);
    QCOMPARE(flat->vertices.at(end.lead.pointer).x, best);
    QCOMPARE(end.lead.radius0, 0.2);
    // The flat Y of the first vertex is the arc length theta rho, theta = -position angle.
    const ZelXPoint &start = end.segments.first().start;
    QVERIFY(std::fabs(flat->vertices.first().y + 2.0 * CalcAngle(start.y, start.z)) < 1e-9);
}

void TstTubeLeads::cutoutLeadShrinks_data()
{
    QTest::addColumn<double>("side");
    QTest::addColumn<bool>("fullSize");
    QTest::addColumn<bool>("givenUp");
    QTest::newRow("room for 0.2") << 2.0 << true << false;
    QTest::newRow("too small for 0.2") << 0.3 << false << false;
    QTest::newRow("too small for any") << 0.004 << false << true;
}

// The lead length starts at 0.2 and shrinks by 0.7 a lap until it fits: 0.2, 0.14, 0.098 ...;
// at 0.005 or below it is given up and attached to vertex 0.
void TstTubeLeads::cutoutLeadShrinks()
{
    QFETCH(double, side);
    QFETCH(bool, fullSize);
    QFETCH(bool, givenUp);
    Kontour3d window = leadWindow(0, 5.0, 0.5, side, 2.0);
    window.lead.pointer = 3;
    // Counter-clockwise in the flat plane, as the lead pass gets it.
    window.checkRoundCCW();
    window.makeLContour();
    const double size = window.lead.radius0;
    if (givenUp) {
        QCOMPARE(window.lead.pointer, 0);
        QCOMPARE(size, 0.0);
        return;
    }
    if (fullSize) {
        QCOMPARE(size, 0.2);
        return;
    }
    QVERIFY(size < 0.2);
    bool onTheLadder = false;
    for (double s = 0.2; s > 0.005; s *= 0.7)
        onTheLadder = onTheLadder || std::fabs(s - size) < 1e-12;
    QVERIFY2(onTheLadder, qPrintable(QString::number(size, 'g', 17)));
}

void TstTubeLeads::endDirection_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("rectangular");
    QTest::addColumn<bool>("reversed");
    QTest::newRow("left end, round") << 1 << false << true;
    QTest::newRow("right end, round") << 0 << false << false;
    QTest::newRow("left end, rectangular outline") << 1 << true << true;
    QTest::newRow("right end, rectangular outline") << 0 << true << false;
}

// A loop counter-clockwise in (Y, Z): the left end (side 1) turns it clockwise, the right end
// (side 0) keeps it. A rectangular tube's contour turns its outline, not its segments.
void TstTubeLeads::endDirection()
{
    QFETCH(int, side);
    QFETCH(bool, rectangular);
    QFETCH(bool, reversed);
    Kontour3d end = leadEnd(0.0, 0.0, 2.0);
    if (rectangular) {
        end.initTube(4.0, 4.0, 0.1, 0.5);
        end.outline = end.segments;
    }
    const QVector<KSegment3d> before = rectangular ? end.outline : end.segments;
    end.reverseCount = 3;
    end.checkRoundEndCCW(side);
    const QVector<KSegment3d> &after = rectangular ? end.outline : end.segments;
    QCOMPARE(after.size(), before.size());
    QCOMPARE(end.reverseCount, 3);
    if (!reversed) {
        QVERIFY(tubeSamePoint(after.first().start, before.first().start));
        return;
    }
    QVERIFY(tubeSamePoint(after.first().start, before.last().end));
    QVERIFY(tubeSamePoint(after.first().end, before.last().start));
    QVERIFY(tubeSamePoint(after.last().end, before.first().start));
    if (rectangular)
        QVERIFY(tubeSamePoint(end.segments.first().start, before.first().start));
}

void TstTubeLeads::flatContourOfFaces_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<double>("flatY");
    // The square's first corner (2, 1.5) in its face's coordinates.
    QTest::newRow("face -Y: (x, z)") << 2 << 1.5;
    QTest::newRow("face +Y: (x, -z)") << 3 << 1.5;
    QTest::newRow("face +Z: (x, y)") << 4 << 1.5;
}

void TstTubeLeads::flatContourOfFaces()
{
    QFETCH(int, surface);
    QFETCH(double, flatY);
    Kontour3d square = leadFaceSquare(surface, 2.0, 1.5, 3.0);
    square.makeLContour();
    QCOMPARE(square.flatContour->vertices.size(), 16);
    QCOMPARE(square.flatContour->vertices.first().x, 2.0);
    QCOMPARE(square.flatContour->vertices.first().y, flatY);
    QCOMPARE(square.lead.radius0, 0.2);
}

void TstTubeLeads::roundLeadEdgesByContourBase_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("edges");
    QTest::newRow("outer skin, external") << 0 << 0 << 1;
    QTest::newRow("inner skin, internal") << 1 << 1 << 1;
    QTest::newRow("inner skin, external") << 1 << 0 << 0;
    QTest::newRow("outer skin, union") << 0 << 2 << 0;
}

// A round cutout gets a lead on either skin, and a display edge only on the skin its contour
// base names, from the pierce point to the contact point on the torch circle D/2 + h.
void TstTubeLeads::roundLeadEdgesByContourBase()
{
    QFETCH(int, surface);
    QFETCH(int, base);
    QFETCH(int, edges);
    cad3d_settings.cutheight = 0.1;
    KPart3d part;
    part.tubeType = 0;
    part.diameter = 4.0;
    const double r = surface == 0 ? 2.0 : 1.8;
    Kontour3d window = leadWindow(surface, 5.0, 0.5, 1.0, r);
    window.config.contourBase = base;
    part.cutoutContours.append(window);
    part.round4leads();
    const Kontour3d &placed = part.cutoutContours.first();
    QCOMPARE(placed.lead.radius0, 0.2);
    QVector<TopoDS_Edge> leadEdges;
    part.makeLeadEdges(leadEdges);
    QCOMPARE(leadEdges.size(), edges);
    if (edges == 0)
        return;
    const gp_Pnt p = leadEdgePoint(leadEdges.first(), true);
    const gp_Pnt q = leadEdgePoint(leadEdges.first(), false);
    QCOMPARE(p.X(), placed.lead.x0);
    QCOMPARE(q.X(), placed.lead.x2);
    QVERIFY(std::fabs(std::hypot(p.Y(), p.Z()) - 2.1) < 1e-9);
    // The contact point's angle is -Y / rho of its flat Y.
    const double angle = -placed.lead.y2 / placed.unrollRadius;
    QVERIFY(std::fabs(q.Y() - 2.1 * std::cos(angle)) < 1e-9);
    QVERIFY(std::fabs(q.Z() - 2.1 * std::sin(angle)) < 1e-9);
}

void TstTubeLeads::beamFaceLeadHeight_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("height");
    // H beam: half web 0.15 + cut height 0.1; channel: height 6 / 2 + 0.1.
    QTest::newRow("H beam") << 6 << 0.25;
    QTest::newRow("channel") << 3 << 3.1;
    QTest::newRow("angle") << 4 << 3.1;
}

void TstTubeLeads::beamFaceLeadHeight()
{
    QFETCH(int, kind);
    QFETCH(double, height);
    cad3d_settings.cutheight = 0.1;
    KPart3d part;
    part.tubeType = kind;
    part.height = 6.0;
    part.width = 8.0;
    part.halfWebThickness = 0.15;
    part.cutoutContours = {leadFaceSquare(4, 2.0, 0.5, 2.0), leadFaceSquare(2, 4.0, 0.5, 2.0)};
    part.h4leads();
    QVector<TopoDS_Edge> leadEdges;
    part.makeLeadEdges(leadEdges);
    QCOMPARE(leadEdges.size(), 2);
    for (bool first : {true, false})
        QCOMPARE(leadEdgePoint(leadEdges.at(0), first).Z(), height);
    // Face -Y at Y = -(W/2 + h), the flat Y as Z.
    const Kontour3d &side = part.cutoutContours.at(1);
    const gp_Pnt p = leadEdgePoint(leadEdges.at(1), true);
    QCOMPARE(p.Y(), -4.1);
    QCOMPARE(p.Z(), side.lead.y0);
}

void TstTubeLeads::beamCutoutOffTheFacesIsLogged()
{
    KPart3d part;
    part.tubeType = 6;
    Kontour3d stray = leadWindow(0, 5.0, 0.5, 1.0, 2.0);
    stray.lead.x0 = 1.0;
    stray.lead.x2 = 2.0;
    part.cutoutContours.append(stray);
    LogCapture log;
    QVector<TopoDS_Edge> leadEdges;
    part.makeLeadEdges(leadEdges);
    QVERIFY(leadEdges.isEmpty());
    QCOMPARE(log.count(QStringLiteral("UNKNOWN_HBEAM_SURFACE==")), 1);
}

void TstTubeLeads::emptyFlatContourIsLogged()
{
    Kontour3d nothing(-1);
    nothing.lead.x0 = 7.0;
    LogCapture log;
    nothing.makeLContour();
    QVERIFY(log.contains(QStringLiteral(">>>INT==LEAD==ERROR::LContour EMPTY==")));
    QVERIFY(nothing.flatContour);
    QCOMPARE(nothing.lead.x0, 7.0);
}

void TstTubeLeads::validDistance_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("valid");
    QTest::newRow("0.001") << 0.001 << false;
    QTest::newRow("0.0011") << 0.0011 << true;
    QTest::newRow("9999") << 9999.0 << true;
    QTest::newRow("10000") << 10000.0 << false;
}

void TstTubeLeads::validDistance()
{
    QFETCH(double, distance);
    QFETCH(bool, valid);
    QCOMPARE(isValidDistance(gp_Pnt(1, 2, 3), gp_Pnt(1 + distance, 2, 3)), valid);
}

ZEL_TEST(TstTubeLeads)
#include "tst_tubeleads.moc"
