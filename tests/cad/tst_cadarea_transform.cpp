/*
 * Drives a CADArea through the transforms of its selection and checks the resulting geometry, the
 * new selection and the undo step. The tests share one path: build an area, add polylines, select
 * segments, choose a sub-mode through CADdata and checkSelectionMode(), then finish with a press,
 * a key or a slot that reads the typed value from CADdata. Mirroring needs no such finish, since
 * choosing its sub-mode already carries it out. CADdata and CadUndoList are global: CADdata must
 * be filled before the call that reads it, and undo steps are counted from the size the list had
 * earlier in the same test.
 */
#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

using namespace cadsegments;
using namespace cadview;

// Move, copy, mirror, rotation, scaling and deletion of the selection, through the select
// mode's presses, the sub-mode reaction and the command bar's slots, with CADdata set as the
// command bar sets it.
class TstCADAreaTransform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void copyByTypedDistances();
    void typedXWithSecondPress();
    void mirror();
    void mirrorEmptySelection();
    void rotateByPress_data();
    void rotateByPress();
    void typedRotationAboutThePointer();
    void scale_data();
    void scale();
    void firstEqualSegmentIsTaken();
    void wholePolylineIsTransformed_data();
    void wholePolylineIsTransformed();
    void deleteHoveredThenTheRest();

private:
    // Lives as long as the test object, because kglobal.profilesRoot points into it for the whole
    // run; the folder is removed when this member is destroyed.
    QTemporaryDir m_profiles;
};

namespace
{

// The tolerance applies to each axis by itself, not to the distance. It absorbs rounding such as
// cos(90 degrees) coming out near 6e-17 instead of 0. A NaN coordinate fails, as its comparison is
// false.
bool isAt(const KPoint &p, double x, double y, double tolerance = 1e-9)
{
    return std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance;
}

// A macro rather than a function, so that a failure names the line of the calling test and returns
// from that test. P occurs three times in the expansion, so it must be an expression without side
// effects.
#define QCOMPARE_XY(P, X, Y)                                                                       \
    QVERIFY2(isAt((P), (X), (Y)), qPrintable(QStringLiteral("(%1, %2)").arg((P).x).arg((P).y)))

// The mode has to be stored first, because checkSelectionMode() gets no argument and works from
// CADdata. For 4, 5 and 14 the mirrored segments and the undo step exist when this returns; for
// the other modes used here the call only prepares the operation.
void chooseSubMode(CADArea &area, int selectMode)
{
    CADdata.select_mode = selectMode;
    area.checkSelectionMode();
}

} // namespace

// The resource collection is registered by hand, which Qt requires when it is linked in from a
// static library. The profile root is set to the temporary folder before the first test creates an
// area.
void TstCADAreaTransform::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

// Gives each test default settings, so a distance, angle or scale typed in one test does not reach
// the next. The undo list is not emptied here, which is why the tests compare it with an earlier
// size.
void TstCADAreaTransform::init()
{
    CADdata = cad_settings_t();
    CADdata.select_mode = 1;
}

// A typed move or copy waits for both axes: the X slot alone leaves the drawing and the undo list
// as they were, and the Y slot completes it.
void TstCADAreaTransform::copyByTypedDistances()
{
    CADArea area(nullptr);
    area.mode = 1;
    KEntitySegment *s = line(0, 0, 1, 0);
    addPolyline(area, {s});
    area.selectSegment(s);
    chooseSubMode(area, 3);
    const int records = CadUndoList.size();
    CADdata.select_translate_x = 5;
    area.updateSelectTranslateX();
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({s}));
    QCOMPARE(CadUndoList.size(), records);
    // Zero counts as a typed distance. The call of the slot completes the pair, not a value other
    // than 0.
    CADdata.select_translate_y = 0;
    area.updateSelectTranslateY();
    QCOMPARE(CadUndoList.size(), records + 1);
    QCOMPARE(CadUndoList.last()->action, 1);
    const QList<KEntitySegment *> all = drawnSegments(area);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.first(), s);
    QCOMPARE_XY(s->start, 0, 0);
    QCOMPARE_XY(all.last()->start, 5, 0);
    QCOMPARE_XY(all.last()->end, 6, 0);
    // The selection passes from the source to the copy, so a following operation would act on the
    // copy.
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({all.last()}));
    // Both marks are cleared once the pair is used, so the next move again needs both axes or a
    // press.
    QCOMPARE(area.translateXSet + area.translateYSet, 0);
    // One undo takes the copy alone away.
    area.doUndo();
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({s}));
}

// Mixes the two ways of giving a distance: the typed axis wins and the second press supplies the
// other one.
void TstCADAreaTransform::typedXWithSecondPress()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *s = line(0, 0, 1, 0);
    addPolyline(area, {s});
    area.selectSegment(s);
    chooseSubMode(area, 2);
    press(area, pixelOf(1, 1));
    QCOMPARE(area.moveStarted, 1);
    CADdata.select_translate_x = 3;
    area.updateSelectTranslateX();
    // The pointer travels (1, 3) from the first press at (1, 1). Had X come from it too, the line
    // would start at (1, 3) instead of (3, 3).
    move(area, pixelOf(2, 4), Qt::LeftButton);
    press(area, pixelOf(2, 4));
    // X as typed, Y from the pointer: (3, 4 - 1).
    const KEntitySegment *moved = drawnSegments(area).first();
    QCOMPARE_XY(moved->start, 3, 3);
    QCOMPARE_XY(moved->end, 4, 3);
    // A move replaces the polyline, where a copy would leave two.
    QCOMPARE(area.polylines.size(), 1);
    QCOMPARE(area.moveStarted, 0);
}

// Sub-mode 5 mirrors across the horizontal middle of the extent, 4 and 14 across the vertical one.
// The extent comes from the end points: here the line is y = 0, taking the centre from 1.5 to
// -1.5. Counting the arc's depth of 1 would put the line at y = -0.5 and the centre at -2.5.
void TstCADAreaTransform::mirror()
{
    CADArea area(nullptr);
    area.mode = 1;
    // The arc from (0, 0) to (4, 0) with bulge 0.5 about (2, 1.5); the extent (0, 0)-(4, 0).
    KEntitySegment *a = line(0, 0, 4, 0);
    a->adjustBulge(0.5);
    addPolyline(area, {a});
    area.selectSegment(a);
    chooseSubMode(area, 5);
    QCOMPARE(area.selectedList.size(), 1);
    KEntitySegment *m = area.selectedList.first();
    QVERIFY(m != a);
    QCOMPARE_XY(m->center, 2, -1.5);
    // A reflection reverses the sense of turning while start and end keep their roles, so bulge
    // and direction must change sign together. If only one did, the arc would jump to the other
    // side at the next recalculation.
    QCOMPARE(m->bulge, -0.5);
    QCOMPARE(m->direction, -a->direction);
    QCOMPARE(CadUndoList.last()->action, 1);
    // Dragging its end keeps it on the mirrored side: the centre stays below the chord.
    area.vertexState = 4;
    // State 4 drags the end point. The bulge stays and the centre follows from it: a chord of 5
    // with bulge -0.5 has depth 1.25 and radius 3.125, so the centre belongs at (2.5, -1.875).
    area.moveVertex(5, 0);
    QCOMPARE_XY(m->end, 5, 0);
    QVERIFY(m->center.y < 0);
    QCOMPARE(m->bulge, -0.5);
    // Twice across the same line gives the geometry back.
    KEntitySegment *b = line(0, 0, 4, 2);
    b->adjustBulge(0.3);
    // A copy by value, so the comparison does not depend on what the mirroring does to b.
    const KEntitySegment before(b);
    addPolyline(area, {b});
    area.selectedList.clear();
    area.selectSegment(b);
    chooseSubMode(area, 4);
    // Acts on the result of the first mirroring, which is now the selection. Its extent in x is
    // still 0 to 4, so the line is again x = 2 and the start goes 0, 4, 0.
    chooseSubMode(area, 14);
    KEntitySegment *back = area.selectedList.first();
    QCOMPARE_XY(back->start, before.start.x, before.start.y);
    QCOMPARE_XY(back->end, before.end.x, before.end.y);
    QCOMPARE_XY(back->center, before.center.x, before.center.y);
    QCOMPARE(back->bulge, before.bulge);
    QCOMPARE(back->direction, before.direction);
}

// Mirroring with nothing selected still records a step, with both lists empty, and leaves the
// drawing alone.
void TstCADAreaTransform::mirrorEmptySelection()
{
    CADArea area(nullptr);
    area.mode = 1;
    KEntitySegment *s = line(0, 0, 1, 0);
    addPolyline(area, {s});
    const int records = CadUndoList.size();
    chooseSubMode(area, 4);
    QCOMPARE(CadUndoList.size(), records + 1);
    QCOMPARE(CadUndoList.last()->action, 1);
    QVERIFY(CadUndoList.last()->addList.isEmpty());
    QVERIFY(CadUndoList.last()->delList.isEmpty());
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({s}));
    QCOMPARE_XY(s->start, 0, 0);
}

void TstCADAreaTransform::rotateByPress_data()
{
    QTest::addColumn<int>("selectMode");
    QTest::newRow("6") << 6;
    QTest::newRow("16 like 6") << 16;
}

// The first press sets the centre and the second gives the angle, measured at the centre from the
// positive X axis. The line itself runs at 45 degrees; if the angle were taken relative to it, the
// turn would be 45 degrees and the start would land on (0, 1.414).
void TstCADAreaTransform::rotateByPress()
{
    QFETCH(int, selectMode);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *s = line(1, 1, 2, 2);
    addPolyline(area, {s});
    area.selectSegment(s);
    chooseSubMode(area, selectMode);
    press(area, pixelOf(0, 0));
    QCOMPARE(area.rotateStarted, 1);
    // Within gridStep of the centre: nothing, still armed.
    press(area, pixelOf(0.1, 0));
    QCOMPARE(area.rotateStarted, 1);
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({s}));
    // Straight above the centre: +90 degrees, whatever the line's own direction.
    press(area, pixelOf(0, 3));
    QCOMPARE(area.rotateStarted, 0);
    const KEntitySegment *r = drawnSegments(area).first();
    QCOMPARE_XY(r->start, -1, 1);
    QCOMPARE_XY(r->end, -2, 2);
    QCOMPARE(area.selectedList.first(), r);
}

// Without any press, the typed angle turns about the last pointer position, so the move has to
// precede the slot. About (5, 5) the start's offset (1, 0) becomes (0, 1), giving (5, 6).
void TstCADAreaTransform::typedRotationAboutThePointer()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *s = line(6, 5, 7, 5);
    addPolyline(area, {s});
    area.selectSegment(s);
    chooseSubMode(area, 6);
    move(area, pixelOf(5, 5));
    CADdata.select_rotate_angle = 90;
    area.updateSelectionRotation();
    const KEntitySegment *r = drawnSegments(area).first();
    QCOMPARE_XY(r->start, 5, 6);
    QCOMPARE_XY(r->end, 5, 7);
    QCOMPARE(area.rotationByValue, 0);
}

void TstCADAreaTransform::scale_data()
{
    QTest::addColumn<int>("selectMode");
    QTest::newRow("7") << 7;
    QTest::newRow("17 like 7") << 17;
}

// Each coordinate becomes centre + factor * (coordinate - centre): with centre 1 and factor 2, 0
// goes to -1 and 2 goes to 3.
void TstCADAreaTransform::scale()
{
    QFETCH(int, selectMode);
    CADArea area(nullptr);
    area.mode = 1;
    // The extent (0, 0)-(2, 2), its centre (1, 1).
    addPolyline(area, {line(0, 0, 2, 0)});
    addPolyline(area, {line(0, 2, 2, 2)});
    for (KEntitySegment *s : drawnSegments(area))
        area.selectSegment(s);
    chooseSubMode(area, selectMode);
    CADdata.select_scale = 2;
    area.updateSelectionScale();
    const QList<KEntitySegment *> all = drawnSegments(area);
    QCOMPARE(all.size(), 2);
    QCOMPARE_XY(all.at(0)->start, -1, -1);
    QCOMPARE_XY(all.at(0)->end, 3, -1);
    QCOMPARE_XY(all.at(1)->start, -1, 3);
    QCOMPARE_XY(all.at(1)->end, 3, 3);
    // The selection's extent is brought up to date with the result, growing from 2 x 2 to 4 x 4.
    QCOMPARE(area.selectedRect, QRectF(-1, -1, 4, 4));
    // A circle alone scales about its centre.
    area.selectedList.clear();
    KEntitySegment *c = circle(5, 5, 1);
    addPolyline(area, {c});
    area.selectSegment(c);
    // The sub-mode and the factor 2 are still in force, so the slot alone scales the new
    // selection.
    area.updateSelectionScale();
    const KEntitySegment *scaled = drawnSegments(area).last();
    QCOMPARE(scaled->type, int(KEntitySegment::Circle));
    QCOMPARE_XY(scaled->center, 5, 5);
    QCOMPARE(scaled->radius, 2.0);
}

// The selected segment is found in the drawing by equal geometry, not by identity. Of two
// coinciding lines the earlier one is replaced, even though the later one was selected.
void TstCADAreaTransform::firstEqualSegmentIsTaken()
{
    CADArea area(nullptr);
    area.mode = 1;
    KEntitySegment *first = line(0, 0, 1, 0);
    KEntitySegment *selected = line(0, 0, 1, 0);
    addPolyline(area, {first});
    addPolyline(area, {selected});
    area.selectSegment(selected);
    CADdata.select_translate_x = 0;
    CADdata.select_translate_y = 2;
    chooseSubMode(area, 2);
    area.updateSelectTranslateX();
    area.updateSelectTranslateY();
    const QList<KEntitySegment *> all = drawnSegments(area);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.first(), selected);
    QCOMPARE_XY(selected->start, 0, 0);
    QCOMPARE_XY(all.last()->start, 0, 2);
    QCOMPARE(CadUndoList.last()->delList.first()->segments.first(), first);
}

// A 10 x 10 rectangle whose top left corner is rounded with radius 2, as one polyline of five
// segments; the operations and where they take a point, worked by hand.
void TstCADAreaTransform::wholePolylineIsTransformed_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("allSelected");
    // 2 move by (20, 0); 3 copy by (20, 0); 4 mirror across the middle of the selection's
    // extent (x = 5 for all, x = 1 for the fillet); 6 typed 90 degrees about (0, 0); 7 scale by
    // 2 about the middle of the extent ((5, 5) for all, (1, 9) for the fillet).
    for (int op : {2, 3, 4, 6, 7}) {
        QTest::addRow("%d, all selected", op) << op << true;
        // Selecting one segment still transforms its whole polyline, but the axis or centre comes
        // from the selected segment's extent, hence the different expected points.
        QTest::addRow("%d, the fillet selected", op) << op << false;
    }
}

void TstCADAreaTransform::wholePolylineIsTransformed()
{
    QFETCH(int, operation);
    QFETCH(bool, allSelected);
    CADArea area(nullptr);
    area.mode = 1;
    // A quarter circle, anticlockwise about (2, 8). Bulge is the tangent of a quarter of the swept
    // angle: tan(90 / 4 degrees), about 0.414.
    KEntitySegment *fillet = arc({2, 10}, {0, 8}, {2, 8}, 1, std::tan(M_PI / 8));
    // Listed head to tail, the last end meeting the first start. The fillet's index 3 is relied on
    // further down.
    const QList<KEntitySegment *> original = {line(0, 0, 10, 0), line(10, 0, 10, 10),
                                              line(10, 10, 2, 10), fillet, line(0, 8, 0, 0)};
    KEntityPolyline *rectangle = addPolyline(area, original);
    addPolyline(area, {line(30, 30, 40, 30)}); // not selected: stays
    if (allSelected) {
        for (KEntitySegment *s : original)
            area.selectSegment(s);
    } else {
        area.selectSegment(fillet);
    }
    QVector<KEntitySegment> before;
    for (KEntitySegment *s : original)
        before.append(KEntitySegment(s));
    const int records = CadUndoList.size();

    chooseSubMode(area, operation);
    if (operation == 2 || operation == 3) {
        // The preview while the move is placed: copies of the whole rectangle.
        QCOMPARE(area.copyList.size(), 5);
        for (int k = 0; k < 5; ++k) {
            QVERIFY(area.copyList.at(k) != original.at(k));
            QCOMPARE_XY(area.copyList.at(k)->start, before.at(k).start.x, before.at(k).start.y);
        }
    }
    // Gives the expected place of any original point, so one set of checks serves all operations.
    std::function<KPoint(KPoint)> map;
    switch (operation) {
    case 2:
    case 3:
        CADdata.select_translate_x = 20;
        CADdata.select_translate_y = 0;
        area.updateSelectTranslateX();
        area.updateSelectTranslateY();
        map = [](KPoint p) { return KPoint(p.x + 20, p.y); };
        break;
    case 4:
        // No slot is called, as the mirroring is already done. A point goes to 2 * axis - x: 10 -
        // x for the axis x = 5, 2 - x for x = 1.
        map = [allSelected](KPoint p) { return KPoint((allSelected ? 10 : 2) - p.x, p.y); };
        break;
    case 6:
        // Sets the centre of rotation directly, as no mouse event is sent in this test.
        area.moveStart = area.moveCurrent = KPoint(0, 0);
        CADdata.select_rotate_angle = 90;
        area.updateSelectionRotation();
        map = [](KPoint p) { return KPoint(-p.y, p.x); };
        break;
    case 7:
        CADdata.select_scale = 2;
        area.updateSelectionScale();
        // Doubling about a centre c gives 2 * p - c: with (5, 5) the corner (0, 0) goes to (-5,
        // -5), with (1, 9) the point (2, 10) goes to (3, 11).
        map = [allSelected](KPoint p) {
            return allSelected ? KPoint(2 * p.x - 5, 2 * p.y - 5)
                               : KPoint(2 * p.x - 1, 2 * p.y - 9);
        };
        break;
    }

    // One step holding one polyline, even with five segments selected: the polyline must not be
    // transformed once per selected segment. Only the copy deletes nothing and so ends with three
    // polylines.
    QCOMPARE(CadUndoList.size(), records + 1);
    KCadUndoRecord *record = CadUndoList.last();
    QCOMPARE(record->addList.size(), 1);
    QCOMPARE(record->delList.size(), operation == 3 ? 0 : 1);
    QCOMPARE(area.polylines.size(), operation == 3 ? 3 : 2);
    QCOMPARE(area.polylines.contains(rectangle), operation == 3);
    KEntityPolyline *moved = record->addList.first();
    QVERIFY(area.polylines.contains(moved));
    QCOMPARE(moved->segments.size(), 5);
    // All five new segments are selected, also when the fillet alone was selected before.
    QCOMPARE(area.selectedList, moved->segments);
    for (int k = 0; k < 5; ++k) {
        const KEntitySegment *s = moved->segments.at(k);
        const KPoint start = map(before.at(k).start);
        const KPoint end = map(before.at(k).end);
        QCOMPARE_XY(s->start, start.x, start.y);
        QCOMPARE_XY(s->end, end.x, end.y);
        // Still one closed contour.
        QCOMPARE_XY(s->end, moved->segments.at((k + 1) % 5)->start.x,
                    moved->segments.at((k + 1) % 5)->start.y);
    }
    const KEntitySegment *a = moved->segments.at(3);
    const KPoint centre = map(KPoint(2, 8));
    QCOMPARE_XY(a->center, centre.x, centre.y);
    QCOMPARE(a->direction, operation == 4 ? -1.0 : 1.0);
    // The fillet still bulges away from the rectangle: its middle lies outside the chord.
    const KPoint middle = map(KPoint(2 - 2 * M_SQRT1_2, 8 + 2 * M_SQRT1_2));
    const double r = std::hypot(a->start.x - a->center.x, a->start.y - a->center.y);
    QVERIFY(std::fabs(std::hypot(middle.x - a->center.x, middle.y - a->center.y) - r) < 1e-9);
    // The distance check alone would accept a point anywhere on the full circle; this one confirms
    // that the arc sweeps through the rounded corner and not the long way round.
    QVERIFY(a->isPointInsideArc(middle.x, middle.y));
    // The polyline that was not selected did not move.
    QCOMPARE_XY(area.polylines.at(operation == 3 ? 1 : 0)->segments.first()->start, 30, 30);

    // One undo gives the rectangle back as it was.
    area.doUndo();
    QCOMPARE(area.polylines.size(), 2);
    QVERIFY(area.polylines.contains(rectangle));
    // The same segment objects return, not equal ones, so pointers to them held before the
    // operation match again.
    QCOMPARE(rectangle->segments, original);
    for (int k = 0; k < 5; ++k)
        QCOMPARE_XY(original.at(k)->start, before.at(k).start.x, before.at(k).start.y);
}

// Delete takes the hovered segment alone if there is one, even when others are selected; otherwise
// it takes the selection.
void TstCADAreaTransform::deleteHoveredThenTheRest()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *a = line(0, 0, 4, 0);
    KEntitySegment *b = line(0, 2, 4, 2);
    KEntitySegment *c = line(0, 4, 4, 4);
    for (KEntitySegment *s : {a, b, c})
        addPolyline(area, {s});
    area.selectSegment(a);
    area.selectSegment(b);
    const int records = CadUndoList.size();
    move(area, pixelOf(2, 2));
    QCOMPARE(area.highlightedSegment, b);
    key(area, Qt::Key_Delete, QStringLiteral("\x7f"));
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({a, c}));
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({a}));
    // The extent shrinks with the selection: without b its height falls from 2 to 0.
    QCOMPARE(area.selectedRect, QRectF(0, 0, 4, 0));
    QCOMPARE(CadUndoList.size(), records + 1);
    QCOMPARE(CadUndoList.last()->action, 8);
    // The pointer has not moved, but b is gone from under it, so this press deletes the selected
    // a. The unselected c stays.
    key(area, Qt::Key_Delete, QStringLiteral("\x7f"));
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({c}));
    QVERIFY(area.selectedList.isEmpty());
    QCOMPARE(CadUndoList.size(), records + 2);
    QCOMPARE(CadUndoList.last()->action, 8);
}

ZEL_TEST(TstCADAreaTransform)

#undef QCOMPARE_XY

#include "tst_cadarea_transform.moc"
