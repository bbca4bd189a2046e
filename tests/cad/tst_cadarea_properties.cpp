/*
 * Builds small drawings from single segments, selects one in a CADArea, edits it and compares
 * coordinates exactly or to a small tolerance. Edits arrive either as mouse moves, presses and
 * releases on a shown view or as dataChanged signals emitted on panel labels without showing one.
 * Each segment is added as its own polyline, so neighbours share a vertex only by having equal
 * coordinates; the tests check which of them follow an edit and which stay. Global settings are
 * reset before each run, and the tables in the _data functions supply the typed text and the
 * expected points.
 */
#include <cad/cadarea.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <screen/klabel.h>
#include <screen/zelitemswidget.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace cadsegments;
using namespace cadview;

// Reshaping the one selected segment: vertex drags through pointer events on the 10 pixels a
// unit view, and the typed values of the segment and vertex panels, sent as the labels'
// dataChanged.
class TstCADAreaProperties : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these by name: initTestCase runs once before the tests, init before each test
    // function and again for each data row. A function ending in _data fills the table for the
    // test of the same name, so the two must be renamed together.
    void initTestCase();
    void init();
    void dragSharedCorner();
    void dragArcEndKeepsBulge();
    void dragCubicSecondControlPoint();
    void segmentPosition_data();
    void segmentPosition();
    void segmentAngleAndLength_data();
    void segmentAngleAndLength();
    void segmentBulge();
    void badTextRestoresLabels();
    void circleShiftsItsCentreAndMark();
    void vertexPanel_data();
    void vertexPanel();
    void severalSelectedIgnoresEdits();

private:
    // Lives as long as the test object and deletes its directory when destroyed, so the path put
    // in kglobal stays valid through the tests.
    QTemporaryDir m_profiles;
};

namespace
{

// The tolerance applies to each axis separately, not to the distance. A NaN coordinate makes the
// comparison false, so it fails the check.
bool nearPoint(const KPoint &p, double x, double y, double tolerance = 1e-12)
{
    return std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance;
}

// A macro rather than a function so that a failure is reported at the calling line and returns
// from the test itself. P appears three times in the expansion, so pass an expression without side
// effects. The 17 significant digits are enough to tell any two doubles apart in the message.
#define QCOMPARE_POINT(P, X, Y)                                                                    \
    QVERIFY2(nearPoint((P), (X), (Y)),                                                             \
             qPrintable(QStringLiteral("(%1, %2)").arg((P).x, 0, 'g', 17).arg((P).y, 0, 'g', 17)))

// The one segment selected and the segment panel filled, as a click leaves it.
void selectOnly(CADArea &area, KEntitySegment *s)
{
    // selectSegment adds to the selection, so the list is emptied first to leave s as the one
    // selected segment.
    area.selectedList.clear();
    area.selectSegment(s);
}

} // namespace

void TstCADAreaProperties::initTestCase()
{
    // Resources linked in from a static library may be dropped by the linker unless they are
    // initialised explicitly.
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADAreaProperties::init()
{
    // Starts from default settings each time, so no test sees what an earlier one changed.
    // select_mode has to be set after this assignment, which would overwrite it.
    CADdata = cad_settings_t();
    CADdata.select_mode = 1;
}

void TstCADAreaProperties::dragSharedCorner()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    // Four separate polylines form a closed rectangle; each corner is two vertices that merely
    // coincide.
    KEntitySegment *bottom = line(0, 0, 6, 0);
    KEntitySegment *right = line(6, 0, 6, 4);
    KEntitySegment *top = line(6, 4, 0, 4);
    KEntitySegment *left = line(0, 4, 0, 0);
    for (KEntitySegment *s : {bottom, right, top, left})
        addPolyline(area, {s});
    // Click the bottom side, hover its end, drag it to (7, 1).
    move(area, pixelOf(3, 0));
    // Press and release at the same pixel make a click. (3, 0) is 3 units, or 30 pixels, from
    // either end of the side, so no vertex is under the pointer.
    press(area, pixelOf(3, 0));
    release(area, pixelOf(3, 0));
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({bottom}));
    // The pointer is 0.1 unit, one pixel, off the corner; vertexPoint must still be the exact
    // vertex (6, 0).
    move(area, pixelOf(6, 0.1));
    QCOMPARE(area.vertexState, 4);
    QCOMPARE_POINT(area.vertexPoint, 6, 0);
    press(area, pixelOf(6, 0.1));
    // With a vertex hovered, the press begins a vertex move and not a selection.
    QCOMPARE(area.movingVertex, 1);
    QCOMPARE(area.selectStarted, 0);
    // The vertex goes to the pointer itself. Adding the pointer's travel from (6, 0.1) to (7, 1)
    // would give (7, 0.9) instead.
    move(area, pixelOf(7, 1), Qt::LeftButton);
    release(area, pixelOf(7, 1));
    QCOMPARE_POINT(bottom->end, 7, 1);
    // A line keeps its midpoint in center, so it has to be recomputed: (0 + 7) / 2 = 3.5 and (0 +
    // 1) / 2 = 0.5.
    QCOMPARE_POINT(bottom->center, 3.5, 0.5);
    QCOMPARE_POINT(right->start, 7, 1);
    QCOMPARE_POINT(bottom->start, 0, 0);
    QCOMPARE_POINT(right->end, 6, 4);
    QCOMPARE_POINT(top->start, 6, 4);
    QCOMPARE_POINT(top->end, 0, 4);
    QCOMPARE_POINT(left->start, 0, 4);
    QCOMPARE_POINT(left->end, 0, 0);
    // The release selects the vertex for editing; the vertex panel shows it.
    QCOMPARE(area.vertexState, 0x14);
    // The move is over, yet the state is the hover value 4 with 0x10 added, which marks the vertex
    // as held for editing.
    QCOMPARE(area.movingVertex, 0);
    QVERIFY(!area.vertexPanel->isHidden());
    QCOMPARE(area.vertexXLabel->value, 7.0);
    QCOMPARE(area.vertexYLabel->value, 1.0);
    // Now a press anywhere drags that vertex.
    press(area, pixelOf(2, 3));
    // Again the pointer's position counts, not its travel: (7, 1) plus the travel (6, -1) would be
    // (13, 0).
    move(area, pixelOf(8, 2), Qt::LeftButton);
    release(area, pixelOf(8, 2));
    QCOMPARE_POINT(bottom->end, 8, 2);
    QCOMPARE_POINT(right->start, 8, 2);
    QCOMPARE(area.selectStarted, 0);
    // The right button ends the vertex edit and keeps the selection.
    press(area, pixelOf(2, 3), Qt::RightButton);
    QCOMPARE(area.vertexState, 0);
    QVERIFY(area.vertexPanel->isHidden());
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({bottom}));
}

void TstCADAreaProperties::dragArcEndKeepsBulge()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    // From (0, 0) to (4, 0) with bulge 0.5: sweep 4 atan 0.5, radius 2 / sin(2 atan 0.5) =
    // 2 / 0.8 = 2.5, the centre 2.5 * 0.6 = 1.5 left of the chord.
    KEntitySegment *a = line(0, 0, 4, 0);
    // Turns the line into an arc and sets its centre, which the next check confirms before the
    // drag starts.
    a->adjustBulge(0.5);
    QCOMPARE_POINT(a->center, 2, 1.5);
    addPolyline(area, {a});
    selectOnly(area, a);
    move(area, pixelOf(4, 0));
    QCOMPARE(area.vertexState, 4);
    press(area, pixelOf(4, 0));
    move(area, pixelOf(4, 2), Qt::LeftButton);
    release(area, pixelOf(4, 2));
    // Chord (0, 0)-(4, 2): half 5^0.5, radius 5^0.5 / 0.8, the centre 0.6 of it left of the
    // chord's midpoint (2, 1) along (-1, 2) / 5^0.5: (2 - 0.75, 1 + 1.5).
    QCOMPARE(a->type, int(KEntitySegment::Arc));
    // The bulge depends on the sweep alone, so it survives while the chord grows from 4 to 20^0.5
    // and the radius from 2.5 to about 2.795.
    QCOMPARE(a->bulge, 0.5);
    QCOMPARE_POINT(a->start, 0, 0);
    QCOMPARE_POINT(a->end, 4, 2);
    // The expected centre comes out of irrational lengths such as 5^0.5, hence 1e-9 in place of
    // the default 1e-12.
    QVERIFY(nearPoint(a->center, 1.25, 2.5, 1e-9));
}

void TstCADAreaProperties::dragCubicSecondControlPoint()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    // In a cubic, center holds the first control point, here (1, 2), and knot2 the second, (3, 2).
    KEntitySegment *cubic = segment(KEntitySegment::CubicBezier, {0, 0}, {4, 0}, {1, 2}, {3, 2});
    KEntitySegment *onEnd = line(4, 0, 6, 0);
    // Starts exactly on the control point to show that only real end vertices pull neighbours
    // along: it must stay at (3, 2) when knot2 moves.
    KEntitySegment *onControl = line(3, 2, 3, 5);
    addPolyline(area, {cubic});
    addPolyline(area, {onEnd});
    addPolyline(area, {onControl});
    selectOnly(area, cubic);
    move(area, pixelOf(3, 2));
    // State 3 stands for the second control point, as 4 does for the end; after the release it
    // becomes 0x13 in the same way as 0x14.
    QCOMPARE(area.vertexState, 3);
    press(area, pixelOf(3, 2));
    move(area, pixelOf(3, 3), Qt::LeftButton);
    release(area, pixelOf(3, 3));
    QCOMPARE_POINT(cubic->knot2, 3, 3);
    QCOMPARE_POINT(cubic->start, 0, 0);
    QCOMPARE_POINT(cubic->center, 1, 2);
    QCOMPARE_POINT(cubic->end, 4, 0);
    QCOMPARE_POINT(onEnd->start, 4, 0);
    QCOMPARE_POINT(onControl->start, 3, 2);
    QCOMPARE(area.vertexState, 0x13);
}

void TstCADAreaProperties::segmentPosition_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    // The segment (0, 0)-(5, 0); "before" ends at (0, 0), "after" starts at (5, 0). Each
    // vertex on either end moves once.
    QTest::newRow("X 10") << "X" << "10" << QPointF(10, 0) << QPointF(15, 0);
    // The new start lands where the old end was. If starts were moved first and ends then looked
    // up by position, the end of "before" would match (5, 0) and be carried on to (10, 0).
    QTest::newRow("X 5: onto its own end") << "X" << "5" << QPointF(5, 0) << QPointF(10, 0);
    QTest::newRow("Y 2") << "Y" << "2" << QPointF(0, 2) << QPointF(5, 2);
    // The mirror case: the end lands on the old start, so moving ends first and starts afterwards
    // would shift the start of "after" a second time, to (-5, 0).
    QTest::newRow("DX -5: onto its own start")
        << "DX" << "-5" << QPointF(-5, 0) << QPointF(0, 0);
    QTest::newRow("DY 0.5") << "DY" << "0.5" << QPointF(0, 0.5) << QPointF(5, 0.5);
}

void TstCADAreaProperties::segmentPosition()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    CADArea area(nullptr);
    KEntitySegment *before = line(-3, 0, 0, 0);
    KEntitySegment *s = line(0, 0, 5, 0);
    KEntitySegment *after = line(5, 0, 5, 3);
    addPolyline(area, {before});
    addPolyline(area, {s});
    addPolyline(area, {after});
    selectOnly(area, s);
    // X and Y give the new position of the start, DX and DY a shift from where it is.
    KLabel *label = field == "X"    ? area.segmentXLabel
                    : field == "Y"  ? area.segmentYLabel
                    : field == "DX" ? area.segmentDXLabel
                                    : area.segmentDYLabel;
    // The emit stands in for typing. Slots connected directly run before it returns, so the
    // results can be checked at once.
    emit label->dataChanged(text);
    QCOMPARE_POINT(s->start, start.x(), start.y());
    QCOMPARE_POINT(s->end, end.x(), end.y());
    QCOMPARE_POINT(s->center, (start.x() + end.x()) / 2, (start.y() + end.y()) / 2);
    // Only the touching vertex of each neighbour follows; its far end stays. For "Y 2", "before"
    // becomes (-3, 0)-(0, 2).
    QCOMPARE_POINT(before->end, start.x(), start.y());
    QCOMPARE_POINT(before->start, -3, 0);
    QCOMPARE_POINT(after->start, end.x(), end.y());
    QCOMPARE_POINT(after->end, 5, 3);
    // A shift is used up once applied, so its label returns to 0.
    if (field.startsWith('D'))
        QCOMPARE(label->value, 0.0);
}

void TstCADAreaProperties::segmentAngleAndLength_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("end");
    // The start is the pivot and the length 5 is kept: 90 degrees puts the end at (0, 5), -180 at
    // (-5, 0).
    QTest::newRow("angle 90 of (3, 4)") << "angle" << "90" << QPointF(0, 0) << QPointF(3, 4)
                                        << QPointF(0, 5);
    QTest::newRow("angle -180 of (3, 4)") << "angle" << "-180" << QPointF(0, 0)
                                          << QPointF(3, 4) << QPointF(-5, 0);
    // The direction is kept: (3, 4) / 5 * 10 = (6, 8).
    QTest::newRow("length 10 of (3, 4)") << "length" << "10" << QPointF(0, 0) << QPointF(3, 4)
                                         << QPointF(6, 8);
    // A segment without length has no direction to keep, so the length 2 is laid out along +Y,
    // from (1, 1) to (1, 3).
    QTest::newRow("length of a zero-length segment: straight up")
        << "length" << "2" << QPointF(1, 1) << QPointF(1, 1) << QPointF(1, 3);
}

void TstCADAreaProperties::segmentAngleAndLength()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QPointF, end);
    CADArea area(nullptr);
    KEntitySegment *s = line(from.x(), from.y(), to.x(), to.y());
    // A segment starting where s ends follows; one ending where s starts stays.
    KEntitySegment *follower = line(to.x(), to.y(), 9, 9);
    addPolyline(area, {s});
    addPolyline(area, {follower});
    selectOnly(area, s);
    emit(field == "angle" ? area.segmentAngleLabel : area.segmentLengthLabel)->dataChanged(text);
    QCOMPARE_POINT(s->start, from.x(), from.y());
    QCOMPARE_POINT(s->end, end.x(), end.y());
    // In the zero-length row the follower begins where s both starts and ends; it still goes with
    // the end.
    QCOMPARE_POINT(follower->start, end.x(), end.y());
    QCOMPARE_POINT(follower->end, 9, 9);
}

void TstCADAreaProperties::segmentBulge()
{
    CADArea area(nullptr);
    KEntitySegment *s = line(0, 0, 4, 0);
    KEntitySegment *neighbour = line(4, 0, 4, 4);
    addPolyline(area, {s});
    addPolyline(area, {neighbour});
    selectOnly(area, s);
    // The sweep is 4 atan(bulge), so 1 would be a half circle. Larger input is limited to just
    // below that, and the label shows the limited value.
    emit area.segmentBulgeLabel->dataChanged(QStringLiteral("2"));
    QCOMPARE(s->type, int(KEntitySegment::Arc));
    QCOMPARE(s->bulge, 0.999999);
    QCOMPARE(area.segmentBulgeLabel->value, 0.999999);
    QCOMPARE_POINT(s->start, 0, 0);
    QCOMPARE_POINT(s->end, 4, 0);
    // The limit works on the magnitude and keeps the sign, which decides the side the arc bends
    // to.
    emit area.segmentBulgeLabel->dataChanged(QStringLiteral("-7"));
    QCOMPARE(s->bulge, -0.999999);
    // Zero makes the arc a line again, with center back at the midpoint, (0 + 4) / 2 = 2.
    emit area.segmentBulgeLabel->dataChanged(QStringLiteral("0"));
    QCOMPARE(s->type, int(KEntitySegment::Line));
    QCOMPARE_POINT(s->center, 2, 0);
    QCOMPARE_POINT(neighbour->start, 4, 0);
    // Not a number: nothing.
    emit area.segmentBulgeLabel->dataChanged(QStringLiteral("x"));
    QCOMPARE(s->type, int(KEntitySegment::Line));
    QCOMPARE(s->bulge, 0.0);
}

void TstCADAreaProperties::badTextRestoresLabels()
{
    CADArea area(nullptr);
    KEntitySegment *s = line(1, 2, 5, 2);
    addPolyline(area, {s});
    selectOnly(area, s);
    // Puts wrong values in the labels, so the checks below pass only if the handlers write the
    // true ones back.
    for (KLabel *l : {area.segmentXLabel, area.segmentYLabel, area.segmentDXLabel,
                      area.segmentDYLabel})
        l->setValue(99);
    for (const QString &text : {QStringLiteral("abc"), QStringLiteral("nan"), QString()}) {
        emit area.segmentXLabel->dataChanged(text);
        emit area.segmentYLabel->dataChanged(text);
        emit area.segmentDXLabel->dataChanged(text);
        emit area.segmentDYLabel->dataChanged(text);
        emit area.segmentAngleLabel->dataChanged(text);
        emit area.segmentLengthLabel->dataChanged(text);
        // The restored X and Y are those of the segment's start, (1, 2); the shifts go back to 0.
        QCOMPARE(area.segmentXLabel->value, 1.0);
        QCOMPARE(area.segmentYLabel->value, 2.0);
        QCOMPARE(area.segmentDXLabel->value, 0.0);
        QCOMPARE(area.segmentDYLabel->value, 0.0);
        QCOMPARE_POINT(s->start, 1, 2);
        QCOMPARE_POINT(s->end, 5, 2);
    }
}

void TstCADAreaProperties::circleShiftsItsCentreAndMark()
{
    CADArea area(nullptr);
    // A circle about (2, 2) of radius 1 with its start mark at (3, 2), a line leaving the
    // mark, and an unmarked circle.
    KEntitySegment *c = circle(2, 2, 1);
    // Both ends of a circle hold the start mark, so they have to move together.
    c->start = c->end = KPoint(3, 2);
    // This is the value that makes the start a real vertex; the plain circle below is left without
    // it.
    c->lineB = 1.0;
    KEntitySegment *l = line(3, 2, 5, 2);
    addPolyline(area, {c});
    addPolyline(area, {l});
    selectOnly(area, c);
    // The panel's X is the mark's: X 4 shifts by 4 - 3 = 1.
    QCOMPARE(area.segmentXLabel->value, 3.0);
    emit area.segmentXLabel->dataChanged(QStringLiteral("4"));
    QCOMPARE_POINT(c->center, 3, 2);
    QCOMPARE_POINT(c->start, 4, 2);
    QCOMPARE_POINT(c->end, 4, 2);
    QCOMPARE_POINT(l->start, 4, 2);
    QCOMPARE_POINT(l->end, 5, 2);
    // Shifts the centre from (3, 2) to (3, 3) and the mark from (4, 2) to (4, 3), and the line's
    // start follows the mark.
    emit area.segmentDYLabel->dataChanged(QStringLiteral("1"));
    QCOMPARE_POINT(c->center, 3, 3);
    QCOMPARE_POINT(l->start, 4, 3);
    // Angle, length and bulge leave a circle alone.
    emit area.segmentAngleLabel->dataChanged(QStringLiteral("45"));
    emit area.segmentLengthLabel->dataChanged(QStringLiteral("7"));
    emit area.segmentBulgeLabel->dataChanged(QStringLiteral("0.5"));
    QCOMPARE(c->type, int(KEntitySegment::Circle));
    QCOMPARE(c->radius, 1.0);
    QCOMPARE_POINT(c->center, 3, 3);
    QCOMPARE_POINT(c->start, 4, 3);
    QCOMPARE_POINT(c->end, 4, 3);
    // An unmarked circle moves its centre and no vertex.
    KEntitySegment *plain = circle(10, 10, 1);
    // The unmarked circle's start coincides with the start of atOrigin. Were it treated as a
    // vertex, the line would be dragged along.
    plain->start = plain->end = KPoint(0, 0);
    KEntitySegment *atOrigin = line(0, 0, -1, 0);
    addPolyline(area, {plain});
    addPolyline(area, {atOrigin});
    selectOnly(area, plain);
    // Its start at (0, 0): Y 2 shifts by 2.
    emit area.segmentYLabel->dataChanged(QStringLiteral("2"));
    QCOMPARE_POINT(plain->center, 10, 12);
    QCOMPARE_POINT(plain->start, 0, 0);
    QCOMPARE_POINT(atOrigin->start, 0, 0);
}

void TstCADAreaProperties::vertexPanel_data()
{
    // shownXY is what the X and Y labels hold afterwards. The test presets both to 99, so 99 here
    // means the label was not written.
    QTest::addColumn<QPointF>("vertex");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("shownXY");
    // The segment (0, 0)-(4, 0) and a neighbour from (4, 0); the panel's vertex at `vertex`.
    QTest::newRow("X at the end") << QPointF(4, 0) << "X" << "6" << QPointF(6, 0)
                                  << QPointF(99, 99);
    // Only the label of the changed axis is refreshed, so Y shows 2 while X keeps 99.
    QTest::newRow("DY at the end") << QPointF(4, 0) << "DY" << "2" << QPointF(4, 2)
                                   << QPointF(99, 2);
    // A shift this small is ignored altogether. Had it been applied, the end would be off by 5e-7,
    // well above the 1e-12 tolerance.
    QTest::newRow("DX 0.0000005 does nothing")
        << QPointF(4, 0) << "DX" << "0.0000005" << QPointF(4, 0) << QPointF(99, 99);
    // The end found within 1.0 goes to the panel's point (4.9, 1).
    QTest::newRow("within 1.0 of the end") << QPointF(4.9, 0) << "Y" << "1" << QPointF(4.9, 1)
                                           << QPointF(99, 99);
    // (2, 1.5) is (4 + 2.25)^0.5 = 2.5 from both ends, so no vertex is found and nothing moves.
    QTest::newRow("farther than 1.0 from every vertex")
        << QPointF(2, 1.5) << "X" << "3" << QPointF(4, 0) << QPointF(99, 99);
    QTest::newRow("bad X shows the vertex again")
        << QPointF(4, 0) << "X" << "four" << QPointF(4, 0) << QPointF(4, 99);
}

void TstCADAreaProperties::vertexPanel()
{
    QFETCH(QPointF, vertex);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QPointF, end);
    QFETCH(QPointF, shownXY);
    CADArea area(nullptr);
    KEntitySegment *s = line(0, 0, 4, 0);
    KEntitySegment *neighbour = line(4, 0, 4, 3);
    addPolyline(area, {s});
    addPolyline(area, {neighbour});
    selectOnly(area, s);
    // Sets by hand the state that a finished drag of the end leaves, so the panel can be tested
    // without pointer events.
    area.vertexPoint = KPoint(vertex.x(), vertex.y());
    area.vertexState = 0x14;
    area.vertexXLabel->setValue(99);
    area.vertexYLabel->setValue(99);
    KLabel *label = field == "X"    ? area.vertexXLabel
                    : field == "Y"  ? area.vertexYLabel
                    : field == "DX" ? area.vertexDXLabel
                                    : area.vertexDYLabel;
    emit label->dataChanged(text);
    QCOMPARE_POINT(s->start, 0, 0);
    QCOMPARE_POINT(s->end, end.x(), end.y());
    // The neighbour shares the row's expected end, since its start must follow s or stay with it.
    QCOMPARE_POINT(neighbour->start, end.x(), end.y());
    QCOMPARE(area.vertexXLabel->value, shownXY.x());
    QCOMPARE(area.vertexYLabel->value, shownXY.y());
}

void TstCADAreaProperties::severalSelectedIgnoresEdits()
{
    CADArea area(nullptr);
    KEntitySegment *a = line(0, 0, 4, 0);
    KEntitySegment *b = line(0, 2, 4, 2);
    addPolyline(area, {a});
    addPolyline(area, {b});
    area.selectSegment(a);
    QVERIFY(!area.propertiesPanel->isHidden());
    // The second call extends the selection, and the panel, which describes a single segment, is
    // hidden.
    area.selectSegment(b);
    QVERIFY(area.propertiesPanel->isHidden());
    // Gives the vertex labels a vertex to act on, the end of a, so that the edits are ignored
    // because of the double selection and not for want of a target.
    area.vertexPoint = KPoint(4, 0);
    area.vertexState = 4;
    // 0.5 is a valid number for each label. As a bulge it would turn a line into an arc, which is
    // why the types are compared as well as the points.
    for (KLabel *l : {area.vertexXLabel, area.vertexYLabel, area.vertexDXLabel,
                      area.vertexDYLabel, area.segmentXLabel, area.segmentYLabel,
                      area.segmentDXLabel, area.segmentDYLabel, area.segmentAngleLabel,
                      area.segmentLengthLabel, area.segmentBulgeLabel})
        emit l->dataChanged(QStringLiteral("0.5"));
    QCOMPARE_POINT(a->start, 0, 0);
    QCOMPARE_POINT(a->end, 4, 0);
    QCOMPARE_POINT(b->start, 0, 2);
    QCOMPARE_POINT(b->end, 4, 2);
    QCOMPARE(a->type, int(KEntitySegment::Line));
    QCOMPARE(b->type, int(KEntitySegment::Line));
    QCOMPARE(area.vertexState, 4);
}

ZEL_TEST(TstCADAreaProperties)

#undef QCOMPARE_POINT

#include "tst_cadarea_properties.moc"
