/*
 * The tests build a CADArea, alone or inside its CADAreaR frame, fill it through the cadsegments
 * helpers, set its public fields directly and compare the resulting numbers, signals and widget
 * geometry. Most view tests rest on one relation: scale is fitScale times zoom, and a pixel is the
 * drawing value plus viewOffset, times scale, with Y counted from the bottom. Segments put into an
 * area belong to it and go with it. The global CADdata is reset before each test, while the
 * profile set in kglobal stays for the whole run.
 */
#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/cad_settings_t.h>
#include <screen/klabel.h>
#include <screen/kruler.h>
#include <screen/zelitemswidget.h>
#include <support/cadsegments.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QSvgRenderer>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

using namespace cadsegments;

// The drawing area and its frame: the frame's layout and the forwarding to the rulers, the
// area's start state, panels and value fields, the backup timers, the drawing's extents, the
// fit, the zoom clamps and the wheel zoom about the pointer, show and hide.
class TstCADArea : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void frameLayout();
    void panelsAndValueFields();
    void startState();
    void backupTimersReachSaveJBackup();
    void fillCADRect_data();
    void fillCADRect();
    void applyScaleFitsAndReports();
    void applyScaleWithoutAreaChangesNothing();
    void applyScaleKeepsFitOfPointRectangle();
    void setScaleClamps_data();
    void setScaleClamps();
    void setScaleWithinToleranceEmitsNothing();
    void wheelZoomsAboutPointer_data();
    void wheelZoomsAboutPointer();
    void wheelWithoutDeltaIgnored();
    void fitToView();
    void frameForwardsToRulers();
    void showLoadsBackupOnlyWhenEmpty();
    void showResetsTools();
    void hideSavesBackup();
    void drawingFreedOnce();
    void pixelsFiniteWithinCoordinateLimit_data();
    void pixelsFiniteWithinCoordinateLimit();

private:
    // A member, so the folder outlives the areas, which are local to the test functions and may
    // still save while they go.
    QTemporaryDir m_profiles;
};

// QTest::addColumn and QFETCH carry values in QVariant, which needs the nested list declared as a
// metatype before its first use.
Q_DECLARE_METATYPE(QList<QList<KEntitySegment *>>)

void TstCADArea::initTestCase()
{
    // Registers the resources by hand, as Qt requires when they are linked in from a static
    // library.
    Q_INIT_RESOURCE(zelcnc);
    // The backup of a hidden drawing goes into a folder of the test's own.
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADArea::init()
{
    // Runs before every test function and every data row, so a setting changed by one test cannot
    // leak into the next.
    CADdata = cad_settings_t();
}

void TstCADArea::frameLayout()
{
    CADAreaR frame(nullptr, nullptr);
    frame.resize(500, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The rulers take 22 pixels at the left and at the bottom: 500 - 22 = 478 wide and 400 - 22 =
    // 378 high remain for the area.
    QCOMPARE(frame.cadArea->geometry(), QRect(22, 0, 478, 378));
    QCOMPARE(frame.horizontalRuler->geometry(), QRect(22, 378, 478, 22));
    QCOMPARE(frame.verticalRuler->geometry(), QRect(0, 0, 22, 378));
    QCOMPARE(frame.horizontalRuler->vertical, 0);
    QCOMPARE(frame.verticalRuler->vertical, 1);
    QCOMPARE(QColor(frame.bgColor), QColor(QStringLiteral("#32a232")));
    QCOMPARE(frame.name, QStringLiteral("UCAD-AREA-WITH-RULER"));
    QCOMPARE(frame.cadArea->horizontalRuler, frame.horizontalRuler);
    QCOMPARE(frame.rulerWidth, 22);
    // The frame starts without the two bars; they are handed to it through setCommandBar and
    // setLeftBar.
    QVERIFY(!frame.commandBar);
    QVERIFY(!frame.leftBar);

    KXmlItem item;
    CADAreaR framed(nullptr, &item);
    // Compared by address: the frame keeps the pointer, so the item is declared first and outlives
    // it.
    QCOMPARE(framed.item, &item);
}

void TstCADArea::panelsAndValueFields()
{
    CADArea area(nullptr);
    area.resize(800, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QVERIFY(area.propertiesPanel->isHidden());
    QVERIFY(area.vertexPanel->isHidden());
    QCOMPARE(area.propertiesPanel->name, QStringLiteral("CAD-properties"));
    QCOMPARE(area.vertexPanel->name, QStringLiteral("CAD-VERTEX-properties"));
    // The panels stack up from the bottom right corner: 800 - 200 = 600 and 600 - 250 = 350, then
    // the vertex panel above at 350 - 150 = 200. The wait gives the event loop time to settle the
    // layout.
    QTRY_COMPARE(area.propertiesPanel->geometry(), QRect(600, 350, 200, 250));
    QCOMPARE(area.vertexPanel->geometry(), QRect(600, 200, 200, 150));
    QCOMPARE(area.propertiesPanel->baseWidth, 200);
    QCOMPARE(area.propertiesPanel->baseHeight, 250);
    QCOMPARE(area.vertexPanel->baseHeight, 150);
    // The skins are built in.
    QVERIFY(area.propertiesPanel->bgRenderer && area.propertiesPanel->bgRenderer->isValid());
    QVERIFY(area.vertexPanel->bgRenderer && area.vertexPanel->bgRenderer->isValid());

    // One expected value field: the label, the panel that must be its parent, and its place as x,
    // y, width and height inside that panel.
    struct Field {
        KLabel *label;
        ZelItemsWidget *panel;
        QRect place;
    };
    // Two columns at x 22 and 116, with rows 50 pixels apart from y 41. Both panels use the same
    // grid, so vertex and segment fields share places.
    const Field fields[] = {
        {area.vertexXLabel, area.vertexPanel, {22, 41, 77, 28}},
        {area.vertexYLabel, area.vertexPanel, {116, 41, 77, 28}},
        {area.vertexDXLabel, area.vertexPanel, {22, 91, 77, 28}},
        {area.vertexDYLabel, area.vertexPanel, {116, 91, 77, 28}},
        {area.segmentXLabel, area.propertiesPanel, {22, 41, 77, 28}},
        {area.segmentYLabel, area.propertiesPanel, {116, 41, 77, 28}},
        {area.segmentDXLabel, area.propertiesPanel, {22, 91, 77, 28}},
        {area.segmentDYLabel, area.propertiesPanel, {116, 91, 77, 28}},
        {area.segmentLengthLabel, area.propertiesPanel, {22, 141, 77, 28}},
        {area.segmentBulgeLabel, area.propertiesPanel, {116, 141, 77, 28}},
        {area.segmentAngleLabel, area.propertiesPanel, {22, 191, 77, 28}},
    };
    // Both panels start hidden, and Qt holds back resize events for hidden widgets, so they are
    // shown before the labels' geometry is checked.
    area.propertiesPanel->show();
    area.vertexPanel->show();
    // Four vertex fields and seven segment fields, the same eleven as in the table above.
    QCOMPARE(area.propertyItems.size(), 11);
    for (const Field &field : fields) {
        QVERIFY(field.label);
        QCOMPARE(field.label->parentWidget(), field.panel);
        int x = 0, y = 0, w = 0, h = 0;
        // The flex data is the place the panel was told, the geometry is where the label ended up.
        // They agree because the panels have their base size here, so nothing is stretched.
        QVERIFY(field.panel->getFlexData(field.label, x, y, w, h));
        QCOMPARE(QRect(x, y, w, h), field.place);
        QTRY_COMPARE(field.label->geometry(), field.place);
        QCOMPARE(field.label->format, QStringLiteral("%1.3f"));
        QCOMPARE(field.label->alignment(), Qt::AlignCenter);
        QCOMPARE(field.label->font().family(), QStringLiteral("Titillium Web"));
        QCOMPARE(field.label->font().pixelSize(), 16);
        // 75 is QFont::Bold on the 0 to 99 weight scale.
        QCOMPARE(field.label->font().weight(), 75);
    }
    for (KXmlItem *item : qAsConst(area.propertyItems)) {
        QCOMPARE(item->attribute(QStringLiteral("type")), QStringLiteral("kdisplay"));
        QCOMPARE(item->attribute(QStringLiteral("format")), QStringLiteral("%1.3f"));
        QCOMPARE(item->attribute(QStringLiteral("displayAlignment")), QStringLiteral("_center"));
    }
    // An accepted edit reaches the field's own slot: on the one selected line the bulge makes
    // an arc, the vertex offset moves the vertex at the panel's point.
    KEntitySegment *s = line(0, 0, 4, 0);
    addPolyline(area, {s});
    area.selectedList = {s};
    // This is the end point of the line, so the vertex edit below finds that end and leaves the
    // start alone.
    area.vertexPoint = KPoint(4, 0);
    emit area.segmentBulgeLabel->dataChanged(QStringLiteral("0.5"));
    QCOMPARE(s->type, int(KEntitySegment::Arc));
    QCOMPARE(s->bulge, 0.5);
    emit area.vertexDYLabel->dataChanged(QStringLiteral("1"));
    QCOMPARE(s->end.x, 4.0);
    // The field is an offset, not a position: 1 is added to the old Y of 0, and X stays at 4.
    QCOMPARE(s->end.y, 1.0);
}

void TstCADArea::startState()
{
    CADArea area(nullptr);
    QCOMPARE(area.mode, 0);
    QCOMPARE(area.gridStep, 0.125);
    QCOMPARE(area.zoom, 0.9);
    QCOMPARE(area.fitScale, 1.0);
    // fitScale 1 times zoom 0.9; no fit to a widget size has been made yet.
    QCOMPARE(area.scale, 0.9);
    QCOMPARE(area.cadRect, QRectF(-1, -1, 2, 2));
    QCOMPARE(area.entityName, QStringLiteral("cad"));
    // -1 means that no earlier mode is remembered; 0 would not do, as it is the mode the area
    // starts in.
    QCOMPARE(area.rulerPrevMode, -1);
    QCOMPARE(area.xlinePrevMode, -1);
    QCOMPARE(area.drawStep, 0);
    QVERIFY(area.selectedList.isEmpty());
    QVERIFY(area.copyList.isEmpty());
    QVERIFY(!area.selectedVertexFound);
    QVERIFY(area.splineHelper);
    QCOMPARE(area.focusPolicy(), Qt::StrongFocus);
    QVERIFY(area.text.isNull());
    QVERIFY(!area.backupIdleTimer.isActive());
    QVERIFY(!area.backupMaxTimer.isActive());

    // The selection cleared: the lists, the rubber band and the transform states.
    KEntitySegment *a = line(0, 0, 1, 0);
    addPolyline(area, {a});
    // The three lists and the highlight only point at the segment; the polyline in the drawing
    // holds it. Clearing them must therefore not free it.
    area.selectedList = {a};
    area.copyList = {a};
    area.smoothBackup = {a};
    area.highlightedSegment = a;
    area.selectStarted = area.moveStarted = area.rotateStarted = 1;
    area.translateXSet = area.translateYSet = 1;
    area.drawStep = 2;
    area.selectedVertexFound = true;
    // Created after the set-up, so the count covers clearSelection alone.
    QSignalSpy ended(&area, &CADArea::signalEndSelection);
    area.clearSelection();
    QCOMPARE(ended.count(), 1);
    QVERIFY(area.selectedList.isEmpty() && area.copyList.isEmpty() && area.smoothBackup.isEmpty());
    // One sum checks three flags at once, which works because each was set to 1 and none goes
    // below 0.
    QCOMPARE(area.selectStarted + area.moveStarted + area.rotateStarted, 0);
    QCOMPARE(area.translateXSet + area.translateYSet + area.drawStep, 0);
    QVERIFY(!area.selectedVertexFound);
    // The highlight is not part of the selection and survives the clearing.
    QCOMPARE(area.highlightedSegment, a);
}

void TstCADArea::backupTimersReachSaveJBackup()
{
    // saveJBackup stops both repeating timers, whichever fired.
    CADArea area(nullptr);
    // Ten minutes cannot pass during the test, while the 0 ms timer fires as soon as the event
    // loop runs. So the long timer can stop only because the short one's handler stopped it.
    area.backupMaxTimer.start(600000);
    area.backupIdleTimer.start(0);
    QTRY_VERIFY(!area.backupIdleTimer.isActive());
    QVERIFY(!area.backupMaxTimer.isActive());
    // The same with the roles swapped, so that both timers are shown to reach the save.
    area.backupIdleTimer.start(600000);
    area.backupMaxTimer.start(0);
    QTRY_VERIFY(!area.backupMaxTimer.isActive());
    QVERIFY(!area.backupIdleTimer.isActive());
}

void TstCADArea::fillCADRect_data()
{
    QTest::addColumn<QList<QList<KEntitySegment *>>>("drawing");
    QTest::addColumn<int>("inch");
    QTest::addColumn<QRectF>("expected");

    // The circle spans 90 to 110 by 40 to 60. The width gets a margin of 5 on the right, 20 + 5 =
    // 25, and the height gets none.
    QTest::newRow("circle, millimetres")
        << QList<QList<KEntitySegment *>>{{circle(100, 50, 10)}} << 0 << QRectF(90, 40, 25, 20);
    // In inches the margin is 0.2 instead of 5: 20 + 0.2 = 20.2.
    QTest::newRow("circle, inches")
        << QList<QList<KEntitySegment *>>{{circle(100, 50, 10)}} << 1 << QRectF(90, 40, 20.2, 20);
    QTest::newRow("horizontal line: no height")
        << QList<QList<KEntitySegment *>>{{line(0, 0, 100, 0)}} << 0 << QRectF(0, 0, 105, 0);
    // Control points far outside, and an arc bulging below: only the ends count.
    QTest::newRow("bezier and arc by their ends")
        << QList<QList<KEntitySegment *>>{{segment(KEntitySegment::CubicBezier, {0, 0}, {10, 2},
                                                   {-50, 80}, {60, -90})},
                                          {arc({10, 2}, {20, 2}, {15, 2}, -1, -1)}}
        << 0 << QRectF(0, 0, 25, 2);
    // The control point (40, -40) travels in the center field and is left out: the ends give 10 by
    // 10, and the margin makes the width 15.
    QTest::newRow("quadratic by its ends")
        << QList<QList<KEntitySegment *>>{{segment(KEntitySegment::QuadraticBezier, {-4, -3},
                                                   {6, 7}, {40, -40})}}
        << 0 << QRectF(-4, -3, 15, 10);
    // The corner is (1, 2), not (0, 0): an empty polyline must not pull the origin into the
    // rectangle.
    QTest::newRow("empty polylines count for nothing")
        << QList<QList<KEntitySegment *>>{{}, {line(1, 2, 3, 8)}, {}} << 0 << QRectF(1, 2, 7, 6);
    QTest::newRow("only empty polylines")
        << QList<QList<KEntitySegment *>>{{}, {}} << 0 << QRectF(0, 0, 5, 0);
    // With nothing to measure, the rectangle sits at the origin and has the margin as its width.
    QTest::newRow("empty drawing") << QList<QList<KEntitySegment *>>{} << 0 << QRectF(0, 0, 5, 0);
    QTest::newRow("empty drawing, inches")
        << QList<QList<KEntitySegment *>>{} << 1 << QRectF(0, 0, 0.2, 0);
    // Were type 7 counted, the rectangle would start at (-100, -100). The line alone gives 4 - 2 +
    // 5 = 7.
    QTest::newRow("unknown type counts for nothing")
        << QList<QList<KEntitySegment *>>{{segment(7, {-100, -100}, {100, 100})},
                                          {line(2, 3, 4, 3)}}
        << 0 << QRectF(2, 3, 7, 0);
}

void TstCADArea::fillCADRect()
{
    QFETCH(QList<QList<KEntitySegment *>>, drawing);
    QFETCH(int, inch);
    QFETCH(QRectF, expected);
    FakeCoreBase core;
    core.inch = inch;
    // The unit is read through the core object, so the fake one is installed before the area is
    // built. Being declared earlier, it is also still there when the area goes.
    ScopedCoreObject scoped(&core);
    CADArea area(nullptr);
    // The area takes over the row's segments and frees them, so a row can fill one area only; a
    // second one would free them again.
    for (const QList<KEntitySegment *> &segments : drawing)
        addPolyline(area, segments);
    area.fillCADRect();
    QCOMPARE(area.cadRect.x(), expected.x());
    QCOMPARE(area.cadRect.y(), expected.y());
    // 0.2 has no exact binary form, so the width is checked within an absolute tolerance.
    QVERIFY2(std::fabs(area.cadRect.width() - expected.width()) < 1e-12,
             qPrintable(QString::number(area.cadRect.width())));
    QCOMPARE(area.cadRect.height(), expected.height());
}

void TstCADArea::applyScaleFitsAndReports()
{
    CADArea area(nullptr);
    area.resize(400, 300);
    area.cadRect = QRectF(0, 0, 10, 5);
    QSignalSpy viewport(&area, &CADArea::viewportChanged);
    QSignalSpy scaled(&area, &CADArea::scaleChanged);
    area.applyScale();
    // 300 / 5 = 60 and 400 / 10 = 40: the width decides; 40 * 0.9 = 36.
    QCOMPARE(area.fitScale, 40.0);
    QCOMPARE(area.scale, 36.0);
    // Half the widget in drawing units less the view centre: 400 / (2 * 36) - 0, about 5.56. This
    // puts the view centre in the middle of the widget.
    QCOMPARE(area.viewOffset.x, 400.0 / 72);
    QCOMPARE(area.viewOffset.y, 300.0 / 72);
    QCOMPARE(viewport.count(), 1);
    QCOMPARE(viewport.at(0).at(0).toDouble(), 400.0 / 72);
    QCOMPARE(viewport.at(0).at(1).toDouble(), 300.0 / 72);
    QCOMPARE(viewport.at(0).at(2).toDouble(), 36.0);
    // A refit is reported through viewportChanged alone, which carries the scale as its third
    // value.
    QCOMPARE(scaled.count(), 0);

    // A line's rectangle has no height: the width alone fits it.
    addPolyline(area, {line(0, 0, 100, 0)});
    area.fillCADRect();
    area.applyScale();
    // The height of 0 sets no limit, so the width with its margin decides: 400 / 105, about 3.81.
    QCOMPARE(area.fitScale, 400.0 / 105);
    QVERIFY(std::isfinite(area.pixelY(0)));
}

void TstCADArea::applyScaleWithoutAreaChangesNothing()
{
    CADArea area(nullptr);
    area.resize(0, 300);
    area.cadRect = QRectF(0, 0, 10, 5);
    // Values no fit would give here, so an offset computed again would show up below.
    area.viewOffset = KPoint(3, 4);
    QSignalSpy viewport(&area, &CADArea::viewportChanged);
    area.applyScale();
    area.resize(400, 0);
    area.applyScale();
    QCOMPARE(viewport.count(), 0);
    QCOMPARE(area.fitScale, 1.0);
    QCOMPARE(area.scale, 0.9);
    QCOMPARE(area.viewOffset.x, 3.0);
    QCOMPARE(area.viewOffset.y, 4.0);
}

void TstCADArea::applyScaleKeepsFitOfPointRectangle()
{
    // A rectangle without width and height (a trace of an all-black picture) would give an
    // infinite fit; the last fit stays and every pixel position is finite.
    CADArea area(nullptr);
    area.resize(400, 300);
    area.cadRect = QRectF(0, 0, 10, 5);
    // This fit leaves the 40 that the degenerate rectangles below must keep.
    area.applyScale();
    area.cadRect = QRectF(3, 3, 0, 0);
    area.viewCenter = KPoint(3, 3);
    area.applyScale();
    QCOMPARE(area.fitScale, 40.0);
    QCOMPARE(area.scale, 36.0);
    QVERIFY(std::isfinite(area.viewOffset.x) && std::isfinite(area.viewOffset.y));
    // The centre of the view is the point.
    QCOMPARE(area.pixelX(3), 200.0);
    QCOMPARE(area.pixelY(3), 150.0);
    // The same for a negative extent.
    area.cadRect = QRectF(0, 0, -2, 0);
    area.applyScale();
    QCOMPARE(area.fitScale, 40.0);
}

void TstCADArea::setScaleClamps_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<double>("expected");
    // The zoom is held between 1e-6 and 1e6.
    QTest::newRow("above the top") << 5e6 << false << 1e6;
    QTest::newRow("zero") << 0.0 << false << 1e-6;
    QTest::newRow("negative") << -3.0 << false << 1e-6;
    QTest::newRow("plain") << 2.0 << false << 2.0;
    // A relative value multiplies the current zoom, which is 0.9 at the start: 2 * 0.9 = 1.8.
    QTest::newRow("relative") << 2.0 << true << 1.8;
    // 1e-10 * 0.9 is still far below the lower bound, so the result is 1e-6.
    QTest::newRow("relative, raised to 1e-10 first") << 0.0 << true << 1e-6;
    // The bound applies after the multiplication: 2e6 * 0.9 = 1.8e6, cut to 1e6.
    QTest::newRow("relative, above the top") << 2e6 << true << 1e6;
}

void TstCADArea::setScaleClamps()
{
    QFETCH(double, value);
    QFETCH(bool, relative);
    QFETCH(double, expected);
    CADArea area(nullptr);
    area.resize(400, 300);
    area.cadRect = QRectF(0, 0, 10, 5);
    QSignalSpy viewport(&area, &CADArea::viewportChanged);
    area.setScale(value, relative);
    QCOMPARE(area.zoom, expected);
    QCOMPARE(viewport.count(), 1);
    // The fit of 40 was never asked for here, so setScale has to refit by itself: 400 / 10 = 40 is
    // less than 300 / 5 = 60.
    QCOMPARE(area.scale, 40 * expected);
}

void TstCADArea::setScaleWithinToleranceEmitsNothing()
{
    CADArea area(nullptr);
    area.resize(400, 300);
    QSignalSpy viewport(&area, &CADArea::viewportChanged);
    // Differences below the tolerance count as the same zoom and return before any refit.
    area.setScale(0.9 + 5e-7, false);
    area.setScale(0.9, false);
    QCOMPARE(viewport.count(), 0);
    // A refit would have given 150 * 0.9 = 135 for the start rectangle in 400 x 300; 0.9 shows
    // that none took place.
    QCOMPARE(area.scale, 0.9);
}

void TstCADArea::wheelZoomsAboutPointer_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<double>("factor");
    // Only the sign of the delta counts, not its size. 1.25 and 0.8 are reciprocal, so one step
    // forward and one back return to the same zoom.
    QTest::newRow("one notch forward") << QPoint(0, 120) << 1.25;
    QTest::newRow("a small forward delta") << QPoint(0, 15) << 1.25;
    QTest::newRow("three notches back, one step") << QPoint(0, -360) << 0.8;
    QTest::newRow("horizontal only, forward") << QPoint(120, 0) << 1.25;
    QTest::newRow("horizontal only, back") << QPoint(-8, 0) << 0.8;
    // The two axes disagree on purpose: X alone would zoom in, and the result of 0.8 shows that Y
    // decided.
    QTest::newRow("vertical wins") << QPoint(120, -120) << 0.8;
}

void TstCADArea::wheelZoomsAboutPointer()
{
    QFETCH(QPoint, delta);
    QFETCH(double, factor);
    CADArea area(nullptr);
    area.resize(400, 300);
    area.cadRect = QRectF(0, 0, 10, 5);
    area.viewCenter = KPoint(2, 1);
    area.applyScale();
    // The zoom keeps the last known pointer position in place, so the test sets it directly
    // without sending a move event.
    area.mousePos = KPoint(100, 50);
    // The drawing point under pixel (100, 50), found by inverting the pixel formula. At scale 36
    // the X offset is 400 / 72 - 2, about 3.56, so x is 100 / 36 - 3.56, about -0.78. Y is
    // measured from the bottom edge, hence 300 - 50.
    const double x = 100 / area.scale - area.viewOffset.x;
    const double y = (300 - 50) / area.scale - area.viewOffset.y;
    // The wheel event's own position is not the zoom's centre.
    QWheelEvent event(QPointF(300, 250), QPointF(300, 250), QPoint(), delta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&area, &event);
    QCOMPARE(area.zoom, 0.9 * factor);
    // The same drawing point must be back under the pointer after the zoom, but for rounding.
    QVERIFY(std::fabs(area.pixelX(x) - 100) < 1e-9);
    QVERIFY(std::fabs(area.pixelY(y) - 50) < 1e-9);
}

void TstCADArea::wheelWithoutDeltaIgnored()
{
    CADArea area(nullptr);
    area.resize(400, 300);
    area.cadRect = QRectF(0, 0, 10, 5);
    area.applyScale();
    QSignalSpy viewport(&area, &CADArea::viewportChanged);
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(0, 0), QPoint(0, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Accepted beforehand, so the check below sees the area's own refusal and not the event's
    // initial state.
    event.accept();
    QApplication::sendEvent(&area, &event);
    QVERIFY(!event.isAccepted());
    QCOMPARE(area.zoom, 0.9);
    QCOMPARE(viewport.count(), 0);
}

void TstCADArea::fitToView()
{
    CADArea area(nullptr);
    area.resize(400, 300);
    // Before any fillCADRect: (-1, -1, 2, 2), min(300 / 2, 400 / 2) = 150.
    area.viewCenter = KPoint(7, 7);
    // The view centre was moved to (7, 7) first, so the zeros below show that the fit centres the
    // view again.
    area.fitToView();
    QCOMPARE(area.zoom, 0.95);
    QCOMPARE(area.viewCenter.x, 0.0);
    QCOMPARE(area.viewCenter.y, 0.0);
    QCOMPARE(area.fitScale, 150.0);
    // A fit leaves a small border through its zoom: 150 * 0.95 = 142.5.
    QCOMPARE(area.scale, 142.5);
    QCOMPARE(area.pixelX(0), 200.0);
    QCOMPARE(area.pixelY(0), 150.0);

    // (90, 40, 25, 20): centre (102.5, 50), min(300 / 20, 400 / 25) = 15.
    addPolyline(area, {circle(100, 50, 10)});
    area.fillCADRect();
    area.fitToView();
    // The margin at the right is part of the rectangle, so the centre is 90 + 25 / 2 = 102.5 and
    // not the circle's own 100.
    QCOMPARE(area.viewCenter.x, 102.5);
    QCOMPARE(area.viewCenter.y, 50.0);
    QCOMPARE(area.fitScale, 15.0);
    QCOMPARE(area.scale, 14.25);
    QCOMPARE(area.pixelX(102.5), 200.0);
    QCOMPARE(area.pixelY(50), 150.0);
}

void TstCADArea::frameForwardsToRulers()
{
    CADAreaR frame(nullptr, nullptr);
    frame.resize(500, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    KRuler *vertical = frame.verticalRuler;
    KRuler *horizontal = frame.horizontalRuler;

    // 378 / 10 = 37.8 visible: 5 is the first step that fits four times (index 10).
    emit frame.cadArea->viewportChanged(1.5, -2, 10);
    // The signal is emitted by hand, so these values reach the frame while the area's own fields
    // stay as they were.
    QCOMPARE(frame.viewOffsetX, 1.5);
    QCOMPARE(frame.viewOffsetY, -2.0);
    QCOMPARE(frame.viewScale, 10.0);
    QCOMPARE(vertical->scale, 10.0);
    QCOMPARE(vertical->offset, -2.0);
    QCOMPARE(vertical->stepIndex, 10);
    QCOMPARE(horizontal->scale, 10.0);
    // The horizontal ruler takes the X offset, the vertical one Y; different numbers would reveal
    // a swap.
    QCOMPARE(horizontal->offset, 1.5);
    QCOMPARE(horizontal->stepIndex, 10);

    // 378 / 20 = 18.9: step 2 (index 11), followed by the horizontal ruler.
    emit frame.cadArea->scaleChanged(20);
    QCOMPARE(frame.viewScale, 20.0);
    QCOMPARE(vertical->stepIndex, 11);
    // By its own length the horizontal ruler could use step 5, as 478 / 20 = 23.9 holds it more
    // than four times. Index 11 shows that it follows the vertical ruler, so both axes have the
    // same step.
    QCOMPARE(horizontal->stepIndex, 11);
    QCOMPARE(horizontal->scale, 20.0);

    emit frame.cadArea->mouseChanged(3, 4);
    QCOMPARE(horizontal->reference, 3.0);
    QCOMPARE(vertical->reference, 4.0);

    // The area's own view reaches the rulers.
    frame.setScale(2, false);
    QCOMPARE(frame.cadArea->zoom, 2.0);
    // Compared with the area's fields and not with fixed numbers: this time the values come from a
    // real zoom through the area's signals.
    QCOMPARE(vertical->scale, frame.cadArea->scale);
    QCOMPARE(horizontal->offset, frame.cadArea->viewOffset.x);
    QCOMPARE(frame.viewScale, frame.cadArea->scale);
}

void TstCADArea::showLoadsBackupOnlyWhenEmpty()
{
    {
        // The block ends this area, its widget included, before the second one is shown.
        CADArea area(nullptr);
        area.resize(400, 300);
        QSignalSpy viewport(&area, &CADArea::viewportChanged);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVERIFY(area.polylines.isEmpty());
        QVERIFY(area.hasMouseTracking());
        // The view is recomputed for the shown size.
        QVERIFY(viewport.count() >= 1);
        // 150 is 300 / 2 for the start rectangle, where fitScale was 1 before; the fit was really
        // computed on showing.
        QCOMPARE(area.fitScale, 150.0);
    }
    CADArea area(nullptr);
    area.resize(400, 300);
    // Put in before the show, so the area is not empty then and the drawing must stay as it is,
    // neither replaced nor added to.
    addPolyline(area, {line(0, 0, 1, 1)});
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(area.polylines.size(), 1);
}

void TstCADArea::showResetsTools()
{
    CADArea area(nullptr);
    area.resize(400, 300);
    // The second corner differs from the first on purpose: showing makes it the first corner of
    // the next rectangle, which the checks for 7 and 8 below rely on.
    area.currentRect.second_x = 7;
    area.currentRect.second_y = 8;
    area.currentRect.first_x = 1;
    area.currentRect.width = 6;
    area.currentRect.height = 2;
    area.currentRect.fix_width = area.currentRect.fix_height = true;
    area.currentRect.fix_start_x = area.currentRect.fix_start_y = true;
    area.currentArc.fix_radius = area.currentArc.start_set = area.currentArc.end_set = true;
    area.currentPolyline.points = {KPoint(1, 1), KPoint(2, 2)};
    area.currentPolyline.fix_length = true;
    area.currentCircle.fix_center_x = area.currentCircle.fix_radius = true;
    area.currentCircle.radius = 4;
    area.drawStep = 2;
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(area.currentRect.first_x, 7.0);
    QCOMPARE(area.currentRect.first_y, 8.0);
    QCOMPARE(area.currentRect.width, 0.0);
    QCOMPARE(area.currentRect.height, 0.0);
    QVERIFY(!area.currentRect.fix_width && !area.currentRect.fix_height);
    QVERIFY(!area.currentRect.fix_start_x && !area.currentRect.fix_start_y);
    QVERIFY(!area.currentArc.fix_radius && !area.currentArc.start_set && !area.currentArc.end_set);
    QCOMPARE(area.drawStep, 0);
    // The polyline and the circle cleared: with no point placed, the typed radius too.
    QVERIFY(area.currentPolyline.points.isEmpty() && !area.currentPolyline.fix_length);
    QVERIFY(!area.currentCircle.fix_center_x && !area.currentCircle.fix_radius);
    QCOMPARE(area.currentCircle.radius, 0.0);
}

void TstCADArea::hideSavesBackup()
{
    CADArea area(nullptr);
    area.resize(400, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Ten minutes each, so neither can run out by itself; that both are stopped after hide() shows
    // the path through saveJBackup.
    area.backupIdleTimer.start(600000);
    area.backupMaxTimer.start(600000);
    area.hide();
    QVERIFY(!area.backupIdleTimer.isActive());
    QVERIFY(!area.backupMaxTimer.isActive());
    // Mouse tracking belongs to the visible area: showing turns it on and hiding turns it off.
    QVERIFY(!area.hasMouseTracking());
}

void TstCADArea::drawingFreedOnce()
{
    // Run under AddressSanitizer: a double free or a leak fails it.
    auto *area = new CADArea(nullptr);
    // This segment ends up in two polylines of the drawing, in one known to the registry alone,
    // and in both lists, yet it must be freed exactly once.
    KEntitySegment *shared = line(0, 0, 1, 0);
    KEntityPolyline *first = addPolyline(*area, {shared, line(1, 0, 1, 1)});
    addPolyline(*area, {shared});
    area->selectedList = {shared};
    area->copyList = {shared};
    // A polyline kept by an undo record only, adopted with its segments.
    auto *taken = new KEntityPolyline(area->entityName);
    taken->segments = {line(5, 5, 6, 6), shared};
    // Adopting a polyline takes its segments along, including one that the drawing already holds.
    area->entities.adopt(taken);
    QVERIFY(area->entities.owns(taken));
    QVERIFY(area->entities.owns(shared));
    // A tool frees its own polyline: once released it is not freed again.
    auto *own = new KEntityPolyline(area->entityName);
    area->entities.adopt(own);
    // Releasing hands the polyline back to the caller, who must then delete it; deleting it
    // without the release would free it twice.
    area->entities.release(own);
    QVERIFY(!area->entities.owns(own));
    delete own;

    area->freeDrawing();
    QVERIFY(area->polylines.isEmpty());
    QVERIFY(area->selectedList.isEmpty());
    // The pointer dangles by now: its address may be asked about, but it must not be dereferenced.
    QVERIFY(!area->entities.owns(first));
    // A new drawing after the old one went.
    addPolyline(*area, {line(2, 2, 3, 3)});
    // Frees the second drawing, which came after freeDrawing, so the area must still be usable in
    // between.
    delete area;
}

void TstCADArea::pixelsFiniteWithinCoordinateLimit_data()
{
    QTest::addColumn<QList<QList<KEntitySegment *>>>("drawing");
    QTest::addColumn<double>("zoom");
    // The project files keep coordinates within 1e9.
    QTest::newRow("across the limit, zoomed in")
        << QList<QList<KEntitySegment *>>{{line(-1e9, -1e9, 1e9, 1e9)}, {circle(0, 0, 1e-6)}}
        << 1e6;
    QTest::newRow("across the limit, zoomed out")
        << QList<QList<KEntitySegment *>>{{line(-1e9, 1e9, 1e9, -1e9)}} << 1e-6;
    // The largest scale of these rows: the margin makes the width 5, so the fit is 478 / 5 = 95.6
    // and the scale 9.56e7. Pixel positions reach about 2e17, huge but finite.
    QTest::newRow("one point, zoomed in")
        << QList<QList<KEntitySegment *>>{{line(1e9, 1e9, 1e9, 1e9)}} << 1e6;
    // The other extreme: the same fit of 95.6 times 1e-6 gives a scale of 9.56e-5, which must stay
    // above 0.
    QTest::newRow("empty drawing, zoomed out") << QList<QList<KEntitySegment *>>{} << 1e-6;
}

void TstCADArea::pixelsFiniteWithinCoordinateLimit()
{
    QFETCH(QList<QList<KEntitySegment *>>, drawing);
    QFETCH(double, zoom);
    CADArea area(nullptr);
    area.resize(478, 378);
    for (const QList<KEntitySegment *> &segments : drawing)
        addPolyline(area, segments);
    area.fillCADRect();
    area.fitToView();
    // Comes last because fitToView sets the zoom to 0.95 and would overwrite the row's value.
    area.setScale(zoom, false);
    QVERIFY(std::isfinite(area.scale) && area.scale > 0);
    // Both ends of the coordinate range and the origin, whatever the row's drawing covers, so
    // points far outside the view are converted as well.
    for (double v : {-1e9, 0.0, 1e9}) {
        QVERIFY(std::isfinite(area.pixelX(v)));
        QVERIFY(std::isfinite(area.pixelY(v)));
    }
    // The painting of it too.
    const QImage image = area.grab().toImage();
    // grab() runs the paint code with these extreme values; the size is that of the widget at one
    // image pixel per widget pixel.
    QCOMPARE(image.size(), QSize(478, 378));
}

ZEL_TEST(TstCADArea)
#include "tst_cadarea.moc"
