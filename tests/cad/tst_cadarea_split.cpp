#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cad/point_angle_t.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace cadsegments;
using namespace cadview;

// Cutting segments: the intersection mode and the V key, the split of a circle into equal
// arcs, the cut of one segment at points, and the sorts of the cut points.
class TstCADAreaSplit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void splitCircleIntoFour();
    void splitCountOneMarksTheTop();
    void splitLeavesLinesAndArcs_data();
    void splitLeavesLinesAndArcs();
    void crossingLines();
    void longCirclePieceKeepsItsSweep();
    void touchingLinesComeBackWhole();
    void crossingOnTheEdgeOfABox_data();
    void crossingOnTheEdgeOfABox();
    void crossedPolylinesComeApart();
    void lineCutAtThreePoints();
    void arcOutsideItsSweep();
    void cutMode();
    void bubbleSortIsStable();
    void centreLines();

private:
    QTemporaryDir m_profiles;
};

namespace
{

bool closeToXY(const KPoint &p, double x, double y, double tolerance = 1e-9)
{
    return std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance;
}

#define QCOMPARE_CUT(P, X, Y)                                                                       \
    QVERIFY2(closeToXY((P), (X), (Y)), qPrintable(QStringLiteral("(%1, %2)").arg((P).x).arg((P).y)))

} // namespace

void TstCADAreaSplit::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADAreaSplit::init()
{
    CADdata = cad_settings_t();
}

void TstCADAreaSplit::splitCircleIntoFour()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeSplit();
    CADdata.split_count = 4;
    KEntitySegment *c = circle(5, 5, 2);
    addPolyline(area, {c});
    move(area, pixelOf(7, 5));
    QCOMPARE(area.highlightedSegment, c);
    press(area, pixelOf(7, 5));
    QCOMPARE(CadUndoList.last()->action, 9);
    QCOMPARE(CadUndoList.last()->delList.size(), 1);
    QCOMPARE(CadUndoList.last()->addList.size(), 4);
    const QList<KEntitySegment *> arcs = drawnSegments(area);
    QCOMPARE(arcs.size(), 4);
    // Counter-clockwise quarters from the point right of the centre.
    const double expected[5][2] = {{7, 5}, {5, 7}, {3, 5}, {5, 3}, {7, 5}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(arcs.at(i)->type, int(KEntitySegment::Arc));
        QCOMPARE_CUT(arcs.at(i)->start, expected[i][0], expected[i][1]);
        QCOMPARE_CUT(arcs.at(i)->end, expected[i + 1][0], expected[i + 1][1]);
        QCOMPARE_CUT(arcs.at(i)->center, 5, 5);
        QVERIFY(arcs.at(i)->bulge > 0);
    }
}

void TstCADAreaSplit::splitCountOneMarksTheTop()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeSplit();
    CADdata.split_count = 1;
    KEntitySegment *c = circle(5, 5, 2);
    c->start = c->end = KPoint(0, 0);
    addPolyline(area, {c});
    move(area, pixelOf(7, 5));
    press(area, pixelOf(7, 5));
    QCOMPARE(drawnSegments(area).size(), 1);
    KEntitySegment *marked = drawnSegments(area).first();
    QCOMPARE(marked->type, int(KEntitySegment::Circle));
    QCOMPARE_CUT(marked->start, 5, 7);
    QCOMPARE_CUT(marked->end, 5, 7);
    QCOMPARE(marked->lineB, 1.0);
    // One point elsewhere: two arcs meeting at the mark and at the point.
    area.splitSegment(new KEntitySegment(marked), {KPoint(5, 3)}, nullptr);
    const QList<KEntitySegment *> all = drawnSegments(area);
    QCOMPARE(all.size(), 3);
    const KEntitySegment *a = all.at(1);
    const KEntitySegment *b = all.at(2);
    QCOMPARE(a->type, int(KEntitySegment::Arc));
    QCOMPARE(b->type, int(KEntitySegment::Arc));
    QCOMPARE_CUT(a->start, 5, 7);
    QCOMPARE_CUT(a->end, 5, 3);
    QCOMPARE_CUT(b->start, 5, 3);
    QCOMPARE_CUT(b->end, 5, 7);
}

void TstCADAreaSplit::splitLeavesLinesAndArcs_data()
{
    QTest::addColumn<bool>("isArc");
    QTest::newRow("line") << false;
    QTest::newRow("arc") << true;
}

void TstCADAreaSplit::splitLeavesLinesAndArcs()
{
    QFETCH(bool, isArc);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeSplit();
    CADdata.split_count = 4;
    KEntitySegment *s = line(0, 0, 4, 0);
    if (isArc)
        s->adjustBulge(0.2);
    addPolyline(area, {s});
    area.highlightedSegment = s;
    const int records = CadUndoList.size();
    press(area, pixelOf(2, 0));
    QCOMPARE(CadUndoList.size(), records);
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({s}));
}

void TstCADAreaSplit::crossingLines()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeIntersection();
    KEntitySegment *a = line(0, 0, 4, 4);
    KEntitySegment *b = line(0, 4, 4, 0);
    KEntityPolyline *pa = addPolyline(area, {a});
    KEntityPolyline *pb = addPolyline(area, {b});
    move(area, pixelOf(1, 1));
    QCOMPARE(area.highlightedSegment, a);
    press(area, pixelOf(1, 1));
    QCOMPARE(CadUndoList.last()->action, 10);
    const QList<KEntitySegment *> all = drawnSegments(area);
    QCOMPARE(all.size(), 4);
    QCOMPARE(area.polylines.size(), 4);
    for (const KEntitySegment *s : all)
        QVERIFY(closeToXY(s->start, 2, 2) || closeToXY(s->end, 2, 2));
    area.doUndo();
    QCOMPARE(area.polylines.size(), 2);
    QVERIFY(area.polylines.contains(pa) && area.polylines.contains(pb));
    QCOMPARE(drawnSegments(area).size(), 2);
    // V does the same on the highlighted segment.
    area.changeModeSelect();
    area.highlightedSegment = a;
    key(area, Qt::Key_V, QStringLiteral("v"));
    QCOMPARE(drawnSegments(area).size(), 4);
    // Again without a move: the old highlight is in no polyline, the step stays empty.
    const int records = CadUndoList.size();
    key(area, Qt::Key_V, QStringLiteral("v"));
    QCOMPARE(drawnSegments(area).size(), 4);
    QCOMPARE(CadUndoList.size(), records + 1);
    QVERIFY(CadUndoList.last()->addList.isEmpty());
    QVERIFY(CadUndoList.last()->delList.isEmpty());
}

// The circle of radius 5 about the origin cut by the line y = 4.9: the crossings
// (±sqrt(0.99), 4.9) leave a piece of 2·asin(sqrt(0.99) / 5) ≈ 22.96° above the line and one
// of ≈ 337.04° below it, both counter-clockwise. Their bulges are tan(sweep / 4): ≈ 0.1005 and
// ≈ 9.9499; dragging an end onto itself, saving and loading keep the centre at the origin.
void TstCADAreaSplit::longCirclePieceKeepsItsSweep()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    addPolyline(area, {circle(0, 0, 5)});
    KEntitySegment *cut = line(-10, 4.9, 10, 4.9);
    addPolyline(area, {cut});
    area.highlightedSegment = cut;
    area.doIntersectionSegment();
    const double shortSweep = 2 * std::asin(std::sqrt(0.99) / 5);
    const double longSweep = 2 * M_PI - shortSweep;
    KEntitySegment *longPiece = nullptr;
    int arcs = 0;
    for (KEntitySegment *s : drawnSegments(area)) {
        if (s->type != KEntitySegment::Arc)
            continue;
        ++arcs;
        QCOMPARE(s->direction, 1.0);
        QCOMPARE_CUT(s->center, 0, 0);
        if (s->start.x > 0) { // from (sqrt(0.99), 4.9) counter-clockwise over the top
            QVERIFY(std::fabs(s->bulge - std::tan(shortSweep / 4)) < 1e-9);
        } else {
            QVERIFY2(std::fabs(s->bulge - std::tan(longSweep / 4)) < 1e-7,
                     qPrintable(QString::number(s->bulge)));
            longPiece = s;
        }
    }
    QCOMPARE(arcs, 2);
    QVERIFY(longPiece);
    QVERIFY(std::fabs(longPiece->bulge - 9.9499) < 1e-4);

    // Its end dragged onto itself: the arc stays where it was.
    area.selectedList = {longPiece};
    area.vertexState = 4;
    area.moveVertex(longPiece->end.x, longPiece->end.y);
    QCOMPARE_CUT(longPiece->center, 0, 0);
    QCOMPARE(longPiece->direction, 1.0);

    // Saved and read back: the same sweep, and the same drag keeps it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("circle.json"));
    QVERIFY(area.saveJsonProject(file));
    CADArea loaded(nullptr);
    QVERIFY(loaded.loadJsonProject(file));
    KEntitySegment *back = nullptr;
    for (KEntitySegment *s : drawnSegments(loaded))
        if (s->type == KEntitySegment::Arc && s->start.x < 0)
            back = s;
    QVERIFY(back);
    QVERIFY(std::fabs(back->bulge - std::tan(longSweep / 4)) < 1e-7);
    QCOMPARE(back->direction, 1.0);
    loaded.selectedList = {back};
    loaded.vertexState = 4;
    loaded.moveVertex(back->end.x, back->end.y);
    QCOMPARE_CUT(back->center, 0, 0);
}

void TstCADAreaSplit::touchingLinesComeBackWhole()
{
    CADArea area(nullptr);
    KEntitySegment *a = line(0, 0, 2, 0);
    // Its end is not right of its start: it comes back swapped.
    KEntitySegment *b = line(2, 3, 2, 0);
    addPolyline(area, {a});
    addPolyline(area, {b});
    area.highlightedSegment = a;
    area.doIntersectionSegment();
    const QList<KEntitySegment *> all = drawnSegments(area);
    QCOMPARE(all.size(), 2);
    QCOMPARE_CUT(all.at(0)->start, 2, 0);
    QCOMPARE_CUT(all.at(0)->end, 2, 3);
    QVERIFY(all.at(0) != b);
    QCOMPARE_CUT(all.at(1)->start, 0, 0);
    QCOMPARE_CUT(all.at(1)->end, 2, 0);
}

void TstCADAreaSplit::crossingOnTheEdgeOfABox_data()
{
    // other: 0 the line (4, -2)-(4, 2) against the line (0, 0)-(4, 0), meeting at (4, 0), the
    // first line's end; 1 the circle about the origin of radius 5 and 2 the counter-clockwise
    // half from (0, -5) through (5, 0) to (0, 5), each against the line (5, 0)-(8, 3), which
    // meets them at (5, 0) only, the rightmost point of their centre +- radius box.
    QTest::addColumn<int>("other");
    QTest::addColumn<bool>("highlightOther");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("touching");
    // The crossing at the highlighted line's end: that line comes back whole, the other in
    // two.
    QTest::newRow("line at the end of a line") << 0 << false << 3 << 3;
    QTest::newRow("line highlighted, crossed at its middle") << 0 << true << 3 << 3;
    // The crossing code takes the circle 1e-9 larger: the points come out within 1e-7.
    // A circle cut at one point comes back whole with its start mark moved to that point.
    QTest::newRow("line from a circle") << 1 << false << 2 << 2;
    QTest::newRow("circle highlighted") << 1 << true << 2 << 2;
    QTest::newRow("line from an arc") << 2 << false << 3 << 3;
    QTest::newRow("arc highlighted") << 2 << true << 3 << 3;
}

void TstCADAreaSplit::crossingOnTheEdgeOfABox()
{
    QFETCH(int, other);
    QFETCH(bool, highlightOther);
    QFETCH(int, pieces);
    QFETCH(int, touching);
    CADArea area(nullptr);
    const KPoint at = other == 0 ? KPoint(4, 0) : KPoint(5, 0);
    KEntitySegment *a = other == 0 ? line(0, 0, 4, 0) : line(5, 0, 8, 3);
    KEntitySegment *b = other == 0   ? line(4, -2, 4, 2)
                        : other == 1 ? circle(0, 0, 5)
                                     : arc({0, -5}, {0, 5}, {0, 0}, 1, 1);
    addPolyline(area, {a});
    addPolyline(area, {b});
    area.highlightedSegment = highlightOther ? b : a;
    area.doIntersectionSegment();
    const QList<KEntitySegment *> all = drawnSegments(area);
    QCOMPARE(all.size(), pieces);
    QCOMPARE(area.polylines.size(), pieces);
    int ends = 0;
    for (const KEntitySegment *s : all) {
        QVERIFY(s != a && s != b);
        ends += closeToXY(s->start, at.x, at.y, 1e-7) || closeToXY(s->end, at.x, at.y, 1e-7);
    }
    QCOMPARE(ends, touching);
}

void TstCADAreaSplit::crossedPolylinesComeApart()
{
    CADArea area(nullptr);
    KEntitySegment *h = line(0, 0, 4, 0);
    KEntitySegment *crossed = line(2, -2, 2, 2);
    KEntitySegment *far = line(20, 20, 21, 21);
    KEntityPolyline *ph = addPolyline(area, {h, line(-1, 5, -1, 8)});
    KEntityPolyline *pf = addPolyline(area, {far});
    KEntityPolyline *pc = addPolyline(area, {crossed, line(2, 2, 3, 3)});
    area.highlightedSegment = h;
    area.doIntersectionSegment();
    // The far polyline stays as it was and first; then the crossed line in two (from its
    // right end, as its ends have one X), the highlighted line in two, and the other segments
    // of both polylines, each on its own.
    QCOMPARE(area.polylines.first(), pf);
    QCOMPARE(pf->segments, QList<KEntitySegment *>({far}));
    const QList<KEntitySegment *> all = drawnSegments(area);
    QCOMPARE(all.size(), 7);
    QCOMPARE(area.polylines.size(), 7);
    const double expected[6][4] = {{2, 2, 2, 0}, {2, 0, 2, -2},  {0, 0, 2, 0},
                                   {2, 0, 4, 0}, {-1, 5, -1, 8}, {2, 2, 3, 3}};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE_CUT(all.at(i + 1)->start, expected[i][0], expected[i][1]);
        QCOMPARE_CUT(all.at(i + 1)->end, expected[i][2], expected[i][3]);
    }
    area.doUndo();
    QCOMPARE(area.polylines.size(), 3);
    for (KEntityPolyline *p : {ph, pf, pc})
        QVERIFY(area.polylines.contains(p));
}

void TstCADAreaSplit::lineCutAtThreePoints()
{
    CADArea area(nullptr);
    area.splitSegment(line(0, 0, 8, 0), {KPoint(4, 0), KPoint(2, 0), KPoint(6, 0)}, nullptr);
    const QList<KEntitySegment *> all = drawnSegments(area);
    QCOMPARE(all.size(), 4);
    const double pieces[4][2] = {{0, 2}, {6, 8}, {4, 6}, {2, 4}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE_CUT(all.at(i)->start, pieces[i][0], 0);
        QCOMPARE_CUT(all.at(i)->end, pieces[i][1], 0);
    }
    // A line whose end is left of its start comes back swapped, points off it dropped.
    area.splitSegment(line(8, 1, 0, 1), {KPoint(4, 5)}, nullptr);
    QCOMPARE_CUT(drawnSegments(area).last()->start, 0, 1);
    QCOMPARE_CUT(drawnSegments(area).last()->end, 8, 1);
}

void TstCADAreaSplit::arcOutsideItsSweep()
{
    CADArea area(nullptr);
    // The counter-clockwise quarter from (10, 0) to (0, 10) about the origin.
    const double b = std::tan(M_PI / 8);
    area.splitSegment(arc({10, 0}, {0, 10}, {0, 0}, 1, b), {KPoint(-10, 0), KPoint(10, 0)},
                      nullptr);
    QCOMPARE(drawnSegments(area).size(), 1);
    QCOMPARE_CUT(drawnSegments(area).first()->end, 0, 10);
    // Inside the sweep: two pieces at 45 degrees.
    const double h = 10 * std::sqrt(0.5);
    area.splitSegment(arc({10, 0}, {0, 10}, {0, 0}, 1, b), {KPoint(h, h)}, nullptr);
    QCOMPARE(drawnSegments(area).size(), 3);
    QCOMPARE_CUT(drawnSegments(area).at(1)->end, h, h);
    QCOMPARE_CUT(drawnSegments(area).at(2)->start, h, h);
    QCOMPARE_CUT(drawnSegments(area).at(2)->end, 0, 10);
    // Clockwise, the same quarter the other way round, cut at its middle.
    area.splitSegment(arc({0, 10}, {10, 0}, {0, 0}, -1, -b), {KPoint(h, h)}, nullptr);
    QCOMPARE(drawnSegments(area).size(), 5);
    QCOMPARE_CUT(drawnSegments(area).at(3)->end, h, h);
}

void TstCADAreaSplit::cutMode()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeCut();
    KEntitySegment *first = line(0, 0, 2, 0);
    KEntitySegment *middle = line(2, 0, 2, 2);
    KEntitySegment *third = line(2, 2, 4, 2);
    auto *corner = new KEntityPolyline(QStringLiteral("corner"));
    corner->segments = {first, middle, third};
    area.polylines.append(corner);
    KEntitySegment *alone = line(0, 5, 4, 5);
    addPolyline(area, {alone});
    move(area, pixelOf(2, 1));
    QCOMPARE(area.highlightedSegment, middle);
    press(area, pixelOf(2, 1));
    QCOMPARE(CadUndoList.last()->action, 8);
    QCOMPARE(area.polylines.size(), 3);
    // The rest after the cut comes first, then the head under the old name.
    const KEntityPolyline *tail = area.polylines.at(1);
    const KEntityPolyline *head = area.polylines.at(2);
    QCOMPARE(head->name, QStringLiteral("corner"));
    QCOMPARE(head->segments.size(), 1);
    QVERIFY(head->segments.first()->isEqual(*first));
    QCOMPARE(tail->segments.size(), 1);
    QVERIFY(tail->segments.first()->isEqual(*third));
    move(area, pixelOf(2, 5));
    QCOMPARE(area.highlightedSegment, alone);
    press(area, pixelOf(2, 5));
    QCOMPARE(area.polylines.size(), 2);
    QVERIFY(!drawnSegments(area).contains(alone));
}

void TstCADAreaSplit::bubbleSortIsStable()
{
    point_angle_t a, b, c, d;
    a.point = KPoint(3, 0);
    b.point = KPoint(1, 0);
    c.point = KPoint(3, 1);
    d.point = KPoint(2, 0);
    QVector<point_angle_t *> list{&a, &b, &c, &d};
    bubbleSort(list);
    QCOMPARE(list, QVector<point_angle_t *>({&b, &d, &a, &c}));
    a.sweep = 2;
    b.sweep = 2;
    c.sweep = 1;
    list = {&a, &b, &c};
    bubbleSortA(list);
    QCOMPARE(list, QVector<point_angle_t *>({&c, &a, &b}));
}

void TstCADAreaSplit::centreLines()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeSelect();
    KEntitySegment *c = circle(3, 4, 1);
    KEntitySegment *flat = line(0, 0, 4, 0);
    KEntitySegment *slanted = line(0, 0, 4, 2);
    for (KEntitySegment *s : {c, flat, slanted})
        addPolyline(area, {s});
    // One highlighted circle, nothing selected: vertical, then horizontal through (3, 4).
    area.highlightedSegment = c;
    const int records = CadUndoList.size();
    key(area, Qt::Key_X, QStringLiteral("x"));
    QCOMPARE(area.xlineList.size(), 2);
    QCOMPARE(area.xlineList.at(0).start.x, 3.0);
    QCOMPARE(area.xlineList.at(0).start.y, 4.0);
    QCOMPARE(area.xlineList.at(0).end.x, 3.0);
    QCOMPARE(area.xlineList.at(0).end.y, 5.0);
    QCOMPARE(area.xlineList.at(1).end.x, 4.0);
    QCOMPARE(area.xlineList.at(1).end.y, 4.0);
    QCOMPARE(CadUndoList.size(), records);
    // A single selected horizontal line: its box has no height, no guide line.
    area.selectSegment(flat);
    key(area, Qt::Key_X, QStringLiteral("x"));
    QCOMPARE(area.xlineList.size(), 2);
    // A slanted one: the middle of its box (2, 1), horizontal first.
    area.selectSegment(slanted);
    key(area, Qt::Key_X, QStringLiteral("x"));
    QCOMPARE(area.xlineList.size(), 4);
    QCOMPARE(area.xlineList.at(2).start.x, 2.0);
    QCOMPARE(area.xlineList.at(2).start.y, 1.0);
    QCOMPARE(area.xlineList.at(2).end.x, 3.0);
    QCOMPARE(area.xlineList.at(2).end.y, 1.0);
    QCOMPARE(area.xlineList.at(3).end.x, 2.0);
    QCOMPARE(area.xlineList.at(3).end.y, 2.0);
}

ZEL_TEST(TstCADAreaSplit)

#undef QCOMPARE_CUT

#include "tst_cadarea_split.moc"
