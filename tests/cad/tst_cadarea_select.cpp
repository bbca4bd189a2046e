#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <screen/zelitemswidget.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace cadsegments;
using namespace cadview;

// The select mode of the drawing area driven by pointer and key events on the 10 pixels a
// unit view (drawing (x, y) at pixel (100 + 10 x, 200 - 10 y)): the highlight under the
// cursor, clicks, window and contour bands, Shift, the grey extent and the reaction to a new
// selection sub-mode.
class TstCADAreaSelect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void highlight_data();
    void highlight();
    void repaintsOnlyWhenTheHighlightChanges();
    void clickOrBand_data();
    void clickOrBand();
    void rectangleBands_data();
    void rectangleBands();
    void windowJudgesEndsAndCircleExtents();
    void contourBandAroundCircle_data();
    void contourBandAroundCircle();
    void circleNeverJoinsTheContour();
    void shiftToggles();
    void greyExtentWithTwoOrMore_data();
    void greyExtentWithTwoOrMore();
    void checkSelectionMode_data();
    void checkSelectionMode();
    void shiftArrowsChangeNothing();

private:
    QTemporaryDir m_profiles;
};

namespace
{

// A press, a move with the button held and the release, all at drawing points.
void drag(CADArea &area, KPoint from, KPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(area, pixelOf(from.x, from.y), Qt::LeftButton, modifiers);
    move(area, pixelOf(to.x, to.y), Qt::LeftButton, modifiers);
    release(area, pixelOf(to.x, to.y), Qt::LeftButton, modifiers);
}

// A hover, then a click in place.
void clickOn(CADArea &area, KPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    move(area, pixelOf(p.x, p.y));
    drag(area, p, p, modifiers);
}

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

void TstCADAreaSelect::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADAreaSelect::init()
{
    CADdata = cad_settings_t();
    CADdata.select_mode = 1;
}

void TstCADAreaSelect::highlight_data()
{
    QTest::addColumn<QList<double>>("lineHeights");
    QTest::addColumn<int>("highlighted");
    // Horizontal lines from (0, h) to (10, h); the cursor at (5, 0); the grid step 0.25.
    QTest::newRow("exactly the grid step away") << QList<double>{0.25} << 0;
    QTest::newRow("slightly farther") << QList<double>{0.2500001} << -1;
    QTest::newRow("empty drawing") << QList<double>{} << -1;
    QTest::newRow("a tie: the first in drawing order") << QList<double>{0.1, -0.1} << 0;
    QTest::newRow("a tie the other way round") << QList<double>{-0.1, 0.1} << 0;
    QTest::newRow("the nearer later one") << QList<double>{0.2, 0.1} << 1;
}

void TstCADAreaSelect::highlight()
{
    QFETCH(QList<double>, lineHeights);
    QFETCH(int, highlighted);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    area.gridStep = 0.25;
    // A lengthen and an offset distance at hand: only their own sub-modes build previews.
    CADdata.select_lengthen = 1;
    CADdata.select_offset = 1;
    CADdata.select_offset_count = 1;
    QList<KEntitySegment *> segments;
    for (double h : lineHeights) {
        segments.append(line(0, h, 10, h));
        addPolyline(area, {segments.last()});
    }
    // A highlight left from before is replaced, or dropped.
    KEntitySegment stale;
    area.highlightedSegment = &stale;
    move(area, pixelOf(5, 0));
    QCOMPARE(area.highlightedSegment, highlighted < 0 ? nullptr : segments.at(highlighted));
    // In the plain select sub-mode the highlight builds no lengthen or offset preview, and
    // with nothing selected no vertex is highlighted for editing.
    QVERIFY(!area.lengthenSegment);
    QVERIFY(area.offsetSegments.isEmpty());
    QCOMPARE(area.vertexState, 0);
}

void TstCADAreaSelect::repaintsOnlyWhenTheHighlightChanges()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *s = line(0, 0, 10, 0);
    addPolyline(area, {s});
    PaintCounter counter;
    area.installEventFilter(&counter);
    QCoreApplication::processEvents();
    // Far from everything: no highlight before or after, no repaint.
    int before = counter.paints;
    move(area, pixelOf(5, 5));
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, before);
    // Onto the line: a repaint.
    move(area, pixelOf(4, 0));
    QCOMPARE(area.highlightedSegment, s);
    QTRY_VERIFY(counter.paints > before);
    // Along the same line: the highlight stays, no repaint.
    before = counter.paints;
    move(area, pixelOf(6, 0.1));
    QCoreApplication::processEvents();
    QCOMPARE(area.highlightedSegment, s);
    QCOMPARE(counter.paints, before);
    // Away again: a repaint.
    move(area, pixelOf(6, 3));
    QVERIFY(!area.highlightedSegment);
    QTRY_VERIFY(counter.paints > before);
}

void TstCADAreaSelect::clickOrBand_data()
{
    QTest::addColumn<QPointF>("releaseAt");
    QTest::addColumn<bool>("selected");
    // The line (0, 0)-(4, 0), hovered and pressed at (2, 0); the grid step 0.125.
    QTest::newRow("0.1 in both axes: a click") << QPointF(2.1, 0.1) << true;
    QTest::newRow("0.1 back in both axes: a click") << QPointF(1.9, -0.1) << true;
    QTest::newRow("0.2 to the right: a window") << QPointF(2.2, 0) << false;
    QTest::newRow("0.2 up: a band") << QPointF(2, 0.2) << false;
    QTest::newRow("0.2 to the left: a contour band") << QPointF(1.8, 0.1) << false;
}

void TstCADAreaSelect::clickOrBand()
{
    QFETCH(QPointF, releaseAt);
    QFETCH(bool, selected);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *s = line(0, 0, 4, 0);
    addPolyline(area, {s});
    move(area, pixelOf(2, 0));
    QCOMPARE(area.highlightedSegment, s);
    drag(area, KPoint(2, 0), KPoint(releaseAt.x(), releaseAt.y()));
    QCOMPARE(area.selectedList, selected ? QList<KEntitySegment *>{s} : QList<KEntitySegment *>{});
    QCOMPARE(area.selectStarted, 0);
    if (selected) {
        // The click takes the highlight into the selection.
        QVERIFY(!area.highlightedSegment);
        QCOMPARE(area.selectedRect, QRectF(0, 0, 4, 0));
        QVERIFY(!area.propertiesPanel->isHidden());
    }
}

void TstCADAreaSelect::rectangleBands_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("count");
    QTest::newRow("right to left: the whole contour") << true << 4;
    QTest::newRow("left to right: the side alone") << false << 1;
}

void TstCADAreaSelect::rectangleBands()
{
    QFETCH(bool, rightToLeft);
    QFETCH(int, count);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *bottom = line(0, 0, 6, 0);
    addPolyline(area, {line(6, 4, 0, 4)});
    addPolyline(area, {line(6, 0, 6, 4)});
    addPolyline(area, {bottom});
    addPolyline(area, {line(0, 4, 0, 0)});
    const KPoint a(-1, -1), b(7, 1);
    if (rightToLeft)
        drag(area, b, a);
    else
        drag(area, a, b);
    QCOMPARE(area.selectedList.size(), count);
    QVERIFY(area.selectedList.contains(bottom));
    QCOMPARE(area.selectedRect, count == 4 ? QRectF(0, 0, 6, 4) : QRectF(0, 0, 6, 0));
}

void TstCADAreaSelect::windowJudgesEndsAndCircleExtents()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    // An arc from (1, 1) to (3, 1) of bulge 0.9: its middle lies 0.9 off the chord, outside
    // the band (0, 0.5)-(4, 1.5).
    KEntitySegment *arcOut = line(1, 1, 3, 1);
    arcOut->adjustBulge(0.9);
    // The circle about (2, 1) of radius 0.5 touches the band's top and bottom; radius 0.4 is
    // inside.
    KEntitySegment *touching = circle(2, 1, 0.5);
    KEntitySegment *inside = circle(2, 1, 0.4);
    addPolyline(area, {arcOut});
    addPolyline(area, {touching});
    addPolyline(area, {inside});
    drag(area, KPoint(0, 0.5), KPoint(4, 1.5));
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({arcOut, inside}));
    // The extent: the arc's ends, then the circle's box (1.6, 0.6)-(2.4, 1.4).
    QCOMPARE(area.selectedRect.left(), 1.0);
    QCOMPARE(area.selectedRect.right(), 3.0);
    QCOMPARE(area.selectedRect.top(), 0.6);
    QCOMPARE(area.selectedRect.bottom(), 1.4);
}

void TstCADAreaSelect::contourBandAroundCircle_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QPointF>("lineStart");
    QTest::addColumn<QPointF>("lineEnd");
    QTest::addColumn<bool>("lineSelected");
    // A circle of radius 2 about (10, 10) inside the band (7, 7)-(13, 13).
    QTest::newRow("unmarked: nothing grows from the origin")
        << false << QPointF(0, 0) << QPointF(-5, 0) << false;
    QTest::newRow("marked: the line on its mark joins")
        << true << QPointF(10, 12) << QPointF(10, 20) << true;
}

void TstCADAreaSelect::contourBandAroundCircle()
{
    QFETCH(bool, marked);
    QFETCH(QPointF, lineStart);
    QFETCH(QPointF, lineEnd);
    QFETCH(bool, lineSelected);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    auto *c = new KEntitySegment;
    c->type = KEntitySegment::Circle;
    c->center = KPoint(10, 10);
    c->radius = 2;
    if (marked) {
        c->start = c->end = KPoint(10, 12);
        c->lineB = 1.0;
    }
    KEntitySegment *l = line(lineStart.x(), lineStart.y(), lineEnd.x(), lineEnd.y());
    KEntitySegment *beyond = line(lineEnd.x(), lineEnd.y(), lineEnd.x() + 1, lineEnd.y() + 1);
    addPolyline(area, {c});
    addPolyline(area, {l});
    addPolyline(area, {beyond});
    drag(area, KPoint(13, 13), KPoint(7, 7));
    QList<KEntitySegment *> expected{c};
    if (lineSelected)
        expected << l << beyond;
    QCOMPARE(area.selectedList, expected);
}

void TstCADAreaSelect::circleNeverJoinsTheContour()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *seed = line(0, 0, 1, 0);
    KEntitySegment *joined = line(1, 0, 1, -3);
    // A circle about (3, 0) carrying its start mark at (1, 0), where the contour passes.
    KEntitySegment *c = circle(3, 0, 2);
    c->lineB = 1.0;
    QCOMPARE(c->start.x, 1.0);
    addPolyline(area, {c});
    addPolyline(area, {joined});
    addPolyline(area, {seed});
    drag(area, KPoint(1.5, 0.5), KPoint(-0.5, -0.5));
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({seed, joined}));
}

void TstCADAreaSelect::shiftToggles()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *a = line(0, 0, 4, 0);
    KEntitySegment *b = line(0, 2, 4, 3);
    addPolyline(area, {a});
    addPolyline(area, {b});
    QSignalSpy ended(&area, &CADArea::signalEndSelection);
    clickOn(area, KPoint(2, 0));
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({a}));
    clickOn(area, KPoint(2, 2.5), Qt::ShiftModifier);
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({a, b}));
    QCOMPARE(area.selectedRect, QRectF(0, 0, 4, 3));
    QVERIFY(area.propertiesPanel->isHidden());
    // Shift-click on a selected one takes it out; the extent is made anew.
    clickOn(area, KPoint(2, 2.5), Qt::ShiftModifier);
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({a}));
    QCOMPARE(area.selectedRect, QRectF(0, 0, 4, 0));
    QCOMPARE(area.highlightedSegment, b);
    // The last one out: the extent keeps its values. Shift never cleared the selection.
    clickOn(area, KPoint(2, 0), Qt::ShiftModifier);
    QVERIFY(area.selectedList.isEmpty());
    QCOMPARE(area.selectedRect, QRectF(0, 0, 4, 0));
    QCOMPARE(ended.count(), 1);
}

void TstCADAreaSelect::greyExtentWithTwoOrMore_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("grey");
    QTest::newRow("one") << 1 << false;
    QTest::newRow("two") << 2 << true;
}

void TstCADAreaSelect::greyExtentWithTwoOrMore()
{
    QFETCH(int, selected);
    QFETCH(bool, grey);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *a = line(0, 0, 10, 8);
    KEntitySegment *b = line(0, 6, 10, 8);
    addPolyline(area, {a});
    addPolyline(area, {b});
    area.selectSegment(a);
    if (selected == 2)
        area.selectSegment(b);
    // The extent is (0, 0)-(10, 8) with one or two. (5, 3) is off both lines, their marks and
    // arrowheads.
    const QImage image = area.grab().toImage();
    // "#aaaaaa" at alpha 100 over white: 170 * 100 / 255 + 255 * 155 / 255 = 221.7.
    const QColor c = image.pixelColor(pixelOf(5, 3).toPoint());
    const int expected = grey ? 222 : 255;
    QVERIFY2(std::abs(c.red() - expected) <= 1 && std::abs(c.green() - expected) <= 1 &&
                 std::abs(c.blue() - expected) <= 1,
             qPrintable(c.name()));
    // Outside the extent it stays white.
    QCOMPARE(image.pixelColor(pixelOf(-5, 3).toPoint()), QColor(Qt::white));
}

void TstCADAreaSelect::checkSelectionMode_data()
{
    QTest::addColumn<int>("selectMode");
    QTest::addColumn<bool>("withSelection");
    QTest::addColumn<int>("moveStarted");
    QTest::addColumn<int>("rotateStarted");
    QTest::addColumn<double>("smoothSegment");
    QTest::addColumn<int>("ends");
    QTest::addColumn<bool>("unknown");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("recordCode");
    QTest::addColumn<QPointF>("start");
    // Before: moveStarted and rotateStarted 1, smooth_segment 0.0005, the line (0, 0)-(1, 2)
    // selected (its extent (0, 0, 1, 2)). copies: the size of copyList after; recordCode: the
    // code of the step recorded, 0 for none; start: where the selected line starts after, its
    // mirror across x = 0.5 starting at (1, 0), across y = 1 at (0, 2).
    const QPointF kept(0, 0);
    QTest::newRow("1 select") << 1 << true << 0 << 1 << 0.0005 << 0 << false << 0 << 0 << kept;
    QTest::newRow("2 move: a copy to place")
        << 2 << true << 0 << 1 << 0.0005 << 0 << false << 1 << 0 << kept;
    QTest::newRow("4 mirror at once: across the vertical")
        << 4 << true << 1 << 1 << 0.0005 << 0 << false << 1 << 1 << QPointF(1, 0);
    QTest::newRow("15 mirror at once: across the horizontal")
        << 15 << true << 1 << 1 << 0.0005 << 0 << false << 1 << 1 << QPointF(0, 2);
    QTest::newRow("6 rotate") << 6 << true << 1 << 0 << 0.0005 << 0 << false << 0 << 0 << kept;
    QTest::newRow("16 rotate a copy")
        << 16 << true << 1 << 0 << 0.0005 << 0 << false << 1 << 0 << kept;
    QTest::newRow("13 smooth") << 13 << true << 1 << 0 << 0.01 << 0 << false << 0 << 0 << kept;
    // The deletion clears the selection, then the sub-mode clears it again.
    QTest::newRow("20 delete") << 20 << true << 0 << 0 << 0.0005 << 2 << false << 0 << 8 << kept;
    QTest::newRow("20 on an empty selection only clears")
        << 20 << false << 0 << 0 << 0.0005 << 1 << false << 0 << 0 << kept;
    QTest::newRow("8 unknown") << 8 << true << 1 << 1 << 0.0005 << 0 << true << 0 << 0 << kept;
}

void TstCADAreaSelect::checkSelectionMode()
{
    QFETCH(int, selectMode);
    QFETCH(bool, withSelection);
    QFETCH(int, moveStarted);
    QFETCH(int, rotateStarted);
    QFETCH(double, smoothSegment);
    QFETCH(int, ends);
    QFETCH(bool, unknown);
    QFETCH(int, copies);
    QFETCH(int, recordCode);
    QFETCH(QPointF, start);
    CADArea area(nullptr);
    area.mode = 1;
    KEntitySegment *s = line(0, 0, 1, 2);
    addPolyline(area, {s});
    if (withSelection)
        area.selectSegment(s);
    area.moveStarted = 1;
    area.rotateStarted = 1;
    area.translateXSet = area.translateYSet = 1;
    area.moveStart = KPoint(3, 4);
    area.moveCurrent = KPoint(5, 6);
    // A chain held from before, not selected: smoothing builds the chain anew from the
    // selection, the deletion clears it, every other sub-mode keeps it.
    KEntitySegment *held = line(5, 5, 6, 5);
    addPolyline(area, {held});
    area.smoothBackup = {held};
    CADdata.smooth_segment = 0.0005;
    CADdata.select_mode = selectMode;
    QSignalSpy ended(&area, &CADArea::signalEndSelection);
    LogCapture log;
    const int records = CadUndoList.size();
    area.checkSelectionMode();
    QCOMPARE(area.copyList.size(), copies);
    QCOMPARE(CadUndoList.size(), records + (recordCode ? 1 : 0));
    if (recordCode)
        QCOMPARE(CadUndoList.last()->action, recordCode);
    QCOMPARE(area.moveStarted, moveStarted);
    QCOMPARE(area.rotateStarted, rotateStarted);
    QCOMPARE(CADdata.smooth_segment, smoothSegment);
    QCOMPARE(ended.count(), ends);
    QCOMPARE(log.contains(QStringLiteral("UnknownSelectControlMode: 8")), unknown);
    QCOMPARE(area.translateXSet + area.translateYSet, 0);
    QCOMPARE(area.moveCurrent.x, 3.0);
    QCOMPARE(area.moveCurrent.y, 4.0);
    QList<KEntitySegment *> chain{held};
    if (selectMode == 20 || (selectMode == 13 && !withSelection))
        chain.clear();
    else if (selectMode == 13)
        chain = {s};
    QCOMPARE(area.smoothBackup, chain);
    QCOMPARE(area.selectedList.isEmpty(), !withSelection || selectMode == 20);
    if (!area.selectedList.isEmpty()) {
        QCOMPARE(area.selectedList.first()->start.x, start.x());
        QCOMPARE(area.selectedList.first()->start.y, start.y());
    }
}

void TstCADAreaSelect::shiftArrowsChangeNothing()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *a = line(0, 0, 4, 0);
    KEntitySegment *b = line(0, 2, 4, 2);
    addPolyline(area, {a});
    addPolyline(area, {b});
    area.selectSegment(a);
    area.highlightedSegment = b;
    key(area, Qt::Key_Left, QString(), Qt::ShiftModifier);
    key(area, Qt::Key_Right, QString(), Qt::ShiftModifier);
    QCOMPARE(area.selectedList, QList<KEntitySegment *>({a}));
    QCOMPARE(area.highlightedSegment, b);
    QCOMPARE(area.selectedRect, QRectF(0, 0, 4, 0));
}

ZEL_TEST(TstCADAreaSelect)
#include "tst_cadarea_select.moc"
