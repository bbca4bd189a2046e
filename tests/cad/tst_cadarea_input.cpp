#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace cadsegments;
using namespace cadview;

// The editor modes of the drawing area and its input: the mode slots, the press, move and
// release handlers by the mode table, the pan, the keys and the text typed in text mode, the
// Escape action, the placing of guide lines and the measuring ruler.
class TstCADAreaInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void modeSlots_data();
    void modeSlots();
    void changeModeXlineRemembersMode();
    void leftPress_data();
    void leftPress();
    void twoCornersOfRectangle();
    void circleCentreThenRadius();
    void altPressAddsNothing();
    void altDragPans();
    void moveInDotModeReportsOnly();
    void guideLinePlacing();
    void measuringRuler();
    void keysWhileHiddenOrRepeated();
    void altZeroFits();
    void undoRedoKeys();
    void letterKeysOutsideText_data();
    void letterKeysOutsideText();
    void deleteKey();
    void returnOnlyInSelectMode();
    void textEntry();
    void selectRelease_data();
    void selectRelease();
    void vertexDragRelease();
    void escapeByMode_data();
    void escapeByMode();
    void rightPressByMode_data();
    void rightPressByMode();
    void eventsInAnyOrder();

private:
    QTemporaryDir m_profiles;
};

namespace
{

// Leaves the segment panel shown with -99 in its X field, where no segment of these tests
// starts, so that panelRefreshed tells a refresh from none whatever the selection.
void markPanelStale(CADArea &area)
{
    area.propertiesPanel->show();
    area.segmentXLabel->setValue(-99);
}

// Whether the segment panel was refreshed since markPanelStale: hidden unless exactly one
// segment is selected, else shown with that segment's start x.
bool panelRefreshed(const CADArea &area)
{
    if (area.selectedList.size() != 1)
        return area.propertiesPanel->isHidden();
    return !area.propertiesPanel->isHidden() &&
           area.segmentXLabel->value == area.selectedList.first()->start.x;
}

// A polyline of the two lines (0, 0)-(1, 0) and (1, 0)-(1, 1) in the making, and a spline
// through (0, 0), (1, 1) and (2, 0): finishing either hands over two segments.
void unfinishedShapes(CADArea &area)
{
    area.currentPolyline.points = {KPoint(0, 0), KPoint(1, 0), KPoint(1, 1)};
    area.currentSpline.points = {KPoint(0, 0), KPoint(1, 1), KPoint(2, 0)};
}

} // namespace

void TstCADAreaInput::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADAreaInput::init()
{
    CADdata = cad_settings_t();
}

void TstCADAreaInput::cleanup()
{
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
}

void TstCADAreaInput::modeSlots_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("code");
    QTest::newRow("select") << "changeModeSelect" << 1;
    QTest::newRow("rectangle") << "changeModeRectangle" << 2;
    QTest::newRow("polyline") << "changeModePolyline" << 3;
    QTest::newRow("circle") << "changeModeCircle" << 4;
    QTest::newRow("dot") << "changeModeDot" << 5;
    QTest::newRow("arc") << "changeModeArc" << 6;
    QTest::newRow("tangent") << "changeModeTangent" << 7;
    QTest::newRow("face") << "changeModeFace" << 8;
    QTest::newRow("intersection") << "changeModeIntersection" << 9;
    QTest::newRow("split") << "changeModeSplit" << 10;
    QTest::newRow("cut") << "changeModeCut" << 11;
    QTest::newRow("text") << "changeModeText" << 12;
    QTest::newRow("spline") << "changeModeSpline" << 13;
    QTest::newRow("preview") << "changeModePreview" << 14;
}

void TstCADAreaInput::modeSlots()
{
    QFETCH(QString, slot);
    QFETCH(int, code);
    CADArea area(nullptr);
    area.mode = 2;
    area.drawStep = 1;
    area.tangentFirstChosen = 1;
    area.currentRect.fix_width = true;
    area.vertexState = 0x11;
    area.vertexPanel->show();
    markPanelStale(area);
    LogCapture log;
    if (code == 14)
        area.changeModePreview();
    else
        QVERIFY(QMetaObject::invokeMethod(&area, slot.toLatin1().constData()));
    QCOMPARE(area.mode, code);
    // The rectangle tool being left is reset, the edited vertex dropped with its panel, the
    // segment panel refreshed (nothing selected: hidden) and the tangent tool cleared.
    QVERIFY(!area.currentRect.fix_width);
    QCOMPARE(area.vertexState, 0);
    QVERIFY(area.vertexPanel->isHidden());
    QVERIFY(panelRefreshed(area));
    QCOMPARE(area.drawStep, 0);
    if (code == 4 || code == 6)
        QVERIFY(log.contains(QStringLiteral("CADArea::%1()").arg(slot)));
    QCOMPARE(area.tangentFirstChosen, 0);
    // The remembered modes of the ruler and the guide lines stay.
    QCOMPARE(area.xlinePrevMode, -1);
    QCOMPARE(area.rulerPrevMode, -1);
}

void TstCADAreaInput::changeModeXlineRemembersMode()
{
    CADArea area(nullptr);
    area.mode = 3;
    area.xlineStep = 1;
    // The polyline being drawn and the tool states a mode slot would tidy up.
    area.drawStep = 1;
    area.currentPolyline.points = {KPoint(1, 2)};
    area.tangentFirstChosen = 1;
    area.vertexState = 0x11;
    LogCapture log;
    area.changeModeXline();
    QCOMPARE(area.mode, 16);
    QCOMPARE(area.xlinePrevMode, 3);
    QCOMPARE(area.xlineStep, 0);
    // Unlike the mode slots it leaves the mode it interrupts as it was.
    QCOMPARE(area.drawStep, 1);
    QCOMPARE(area.currentPolyline.points.size(), 1);
    QCOMPARE(area.tangentFirstChosen, 1);
    QCOMPARE(area.vertexState, 0x11);
    // Again in mode 16: the remembered mode stays.
    area.changeModeXline();
    QCOMPARE(area.xlinePrevMode, 3);
    area.toggleXLine(0);
    QCOMPARE(area.mode, 3);
    QCOMPARE(area.xlinePrevMode, -1);
    QVERIFY(log.contains(QStringLiteral("CADArea::toggleXLine(0)")));
    // toggleXLine(1) enters it too, and toggleXLine(0) outside mode 16 changes no mode.
    area.toggleXLine(1);
    QCOMPARE(area.mode, 16);
    QCOMPARE(area.xlinePrevMode, 3);
    area.changeModeRectangle();
    area.toggleXLine(0);
    QCOMPARE(area.mode, 2);
    QCOMPARE(area.xlinePrevMode, 3);
}

void TstCADAreaInput::leftPress_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("unknown");
    // The debug line of the tool the press reached.
    QTest::addColumn<QString>("logged");
    QTest::newRow("none") << 0 << 0 << true << QString();
    QTest::newRow("select") << 1 << 0 << false << QString();
    QTest::newRow("select, Shift") << 1 << int(Qt::ShiftModifier) << false << QString();
    QTest::newRow("polyline") << 3 << 0 << false << QString();
    QTest::newRow("dot") << 5 << 0 << false << QString();
    QTest::newRow("arc") << 6 << 0 << false << QString();
    QTest::newRow("tangent, Shift")
        << 7 << int(Qt::ShiftModifier) << false << "mousePressTangentHandler() 0";
    QTest::newRow("face") << 8 << 0 << false << "CADArea::doFace() 0";
    // Nothing highlighted: the intersection does nothing (tst_cadarea_split drives it).
    QTest::newRow("intersection") << 9 << 0 << false << QString();
    QTest::newRow("split, nothing highlighted") << 10 << 0 << false << QString();
    QTest::newRow("cut, nothing highlighted or selected") << 11 << 0 << false << QString();
    QTest::newRow("spline") << 13 << 0 << false << QString();
    QTest::newRow("preview") << 14 << 0 << true << QString();
    QTest::newRow("above the table") << 17 << 0 << true << QString();
}

void TstCADAreaInput::leftPress()
{
    QFETCH(int, mode);
    QFETCH(int, modifiers);
    QFETCH(bool, unknown);
    QFETCH(QString, logged);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    // A line far from the press, neither highlighted nor selected.
    KEntitySegment *far = line(20, 20, 30, 20);
    addPolyline(area, {far});
    const KEntitySegment before(far);
    const int records = CadUndoList.size();
    area.mode = mode;
    CADdata.select_mode = 1;
    LogCapture log;
    press(area, QPointF(135.4, 180.5), Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
    // Whole pixels, halves away from zero.
    QCOMPARE(area.pressPos.x, 135.0);
    QCOMPARE(area.pressPos.y, 181.0);
    // No press of the table makes, cuts or deletes anything here.
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({far}));
    QVERIFY(far->isEqual(before));
    QCOMPARE(CadUndoList.size(), records);
    QCOMPARE(log.contains(QStringLiteral("MOUSE-PRESS::Unknown MODE:")), unknown);
    if (!logged.isEmpty())
        QVERIFY2(log.contains(logged), qPrintable(logged));
    // The drawing tools placed their first point: (135, 181) is (3.5, 1.9).
    if (mode == 3 || mode == 13) {
        const draw_polyline_t &record = mode == 3 ? area.currentPolyline : area.currentSpline;
        QCOMPARE(record.points.size(), 1);
        QVERIFY(std::fabs(record.points.first().x - 3.5) < 1e-9);
        QCOMPARE(area.drawStep, 1);
    }
    if (mode == 6) {
        QVERIFY(area.currentArc.start_set);
        QCOMPARE(area.drawStep, 1);
    }
    // The select mode starts a rubber band at the pointer, (135 / 10 - 10, 119 / 10 - 10),
    // Shift or not.
    QCOMPARE(area.selectStarted, mode == 1 ? 1 : 0);
    if (mode == 1) {
        QCOMPARE(area.selectStart.x, 3.5);
        QCOMPARE(area.selectStart.y, 1.9);
    }
}

void TstCADAreaInput::twoCornersOfRectangle()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 2;
    press(area, QPointF(120, 180));
    QCOMPARE(area.drawStep, 1);
    press(area, QPointF(150, 150));
    QCOMPARE(area.drawStep, 0);
    // (2, 2) to (5, 5): four sides.
    QCOMPARE(area.polylines.size(), 4);
    // The text tool takes the snapped point as its insertion point.
    area.mode = 12;
    press(area, QPointF(150, 150));
    QCOMPARE(area.textPos.x, 5.0);
    QCOMPARE(area.textPos.y, 5.0);
}

void TstCADAreaInput::circleCentreThenRadius()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 4;
    press(area, QPointF(150, 150));
    QCOMPARE(area.currentCircle.center_x, 5.0);
    QCOMPARE(area.currentCircle.center_y, 5.0);
    QVERIFY(area.currentCircle.fix_center_x && area.currentCircle.fix_center_y);
    QCOMPARE(area.drawStep, 1);
    QVERIFY(area.polylines.isEmpty());
    press(area, QPointF(170, 150));
    QCOMPARE(area.polylines.size(), 1);
    QCOMPARE(area.polylines.first()->segments.first()->radius, 2.0);
    QCOMPARE(area.drawStep, 0);
    // A fixed radius: one click saves.
    area.currentCircle.fix_radius = true;
    area.currentCircle.radius = 1;
    // Before the centre the circle follows the pointer.
    move(area, QPointF(110, 150));
    press(area, QPointF(110, 150));
    QCOMPARE(area.polylines.size(), 2);
    QCOMPARE(area.polylines.last()->segments.first()->center.x, 1.0);
}

void TstCADAreaInput::altPressAddsNothing()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 3;
    area.currentPolyline.fix_length = true;
    press(area, QPointF(120, 180), Qt::LeftButton, Qt::AltModifier);
    QVERIFY(area.currentPolyline.points.isEmpty());
    QCOMPARE(area.drawStep, 0);
    QVERIFY(area.currentPolyline.fix_length);
    // A plain press clears the typed values of the first segment.
    press(area, QPointF(120, 180));
    QVERIFY(!area.currentPolyline.fix_length);
    QCOMPARE(area.drawStep, 1);
}

void TstCADAreaInput::altDragPans()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 3;
    // Where the snap and the polyline tool would leave their marks.
    area.cursor = KPoint(-7, -7);
    area.currentPolyline.end_x = area.currentPolyline.end_y = -7;
    QSignalSpy viewport(&area, &CADArea::viewportChanged);
    QSignalSpy pointer(&area, &CADArea::mouseChanged);
    int polylineTold = 0;
    connect(&area, &CADArea::signalPolylineChange, this, [&polylineTold] { ++polylineTold; });
    press(area, QPointF(200, 150), Qt::LeftButton, Qt::AltModifier);
    move(area, QPointF(210, 160), Qt::LeftButton, Qt::AltModifier);
    // Ten pixels right and down at 10 pixels a unit: the centre 1 left and 1 up.
    QCOMPARE(area.viewCenter.x, 9.0);
    QCOMPARE(area.viewCenter.y, 6.0);
    QCOMPARE(viewport.count(), 1);
    QCOMPARE(pointer.count(), 0);
    QCOMPARE(area.pressPos.x, 210.0);
    // Neither the press nor the drag was snapped or reached the polyline tool.
    QCOMPARE(area.cursor.x, -7.0);
    QCOMPARE(area.cursor.y, -7.0);
    QCOMPARE(area.currentPolyline.end_x, -7.0);
    QCOMPARE(area.currentPolyline.end_y, -7.0);
    QVERIFY(area.currentPolyline.points.isEmpty());
    QCOMPARE(polylineTold, 0);
}

void TstCADAreaInput::moveInDotModeReportsOnly()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 5;
    CADdata.snap_grid = 1;
    // A line from the point the move snaps to: the highlighting modes would pick it or its
    // start.
    addPolyline(area, {line(0.375, 0.625, 3, 0.625)});
    area.currentArc.start = area.rulerEnd = area.xlineEnd = KPoint(-7, -7);
    QSignalSpy viewport(&area, &CADArea::viewportChanged);
    QSignalSpy pointer(&area, &CADArea::mouseChanged);
    // The shape tools tell the command bar of every change of their record.
    int told = 0;
    auto tell = [&told] { ++told; };
    connect(&area, &CADArea::signalRectChange, this, tell);
    connect(&area, &CADArea::signalPolylineChange, this, tell);
    connect(&area, &CADArea::signalSplineChange, this, tell);
    connect(&area, &CADArea::signalCircleChange, this, tell);
    move(area, QPointF(104.4, 193.6));
    QCOMPARE(area.mousePos.x, 104.0);
    QCOMPARE(area.mousePos.y, 194.0);
    QCOMPARE(pointer.count(), 1);
    // (0.4, 0.6) on the grid of 0.125.
    QCOMPARE(pointer.first().at(0).toDouble(), 0.375);
    QCOMPARE(pointer.first().at(1).toDouble(), 0.625);
    QCOMPARE(viewport.count(), 0);
    // No tool followed the pointer, nothing was highlighted.
    QCOMPARE(told, 0);
    QCOMPARE(area.currentArc.start.x, -7.0);
    QCOMPARE(area.rulerEnd.x, -7.0);
    QCOMPARE(area.xlineEnd.x, -7.0);
    QVERIFY(!area.highlightedSegment);
    QCOMPARE(area.vertexState, 0);
}

void TstCADAreaInput::guideLinePlacing()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 2;
    area.changeModeXline();
    // Before the first click both points follow the pointer.
    move(area, QPointF(120, 180));
    QCOMPARE(area.xlineStart.x, 2.0);
    QCOMPARE(area.xlineEnd.y, 2.0);
    press(area, QPointF(120, 180));
    release(area, QPointF(120, 180));
    QCOMPARE(area.xlineStep, 1);
    move(area, QPointF(150, 150));
    QCOMPARE(area.xlineStart.x, 2.0);
    QCOMPARE(area.xlineEnd.x, 5.0);
    press(area, QPointF(150, 150));
    QCOMPARE(area.xlineList.size(), 1);
    QCOMPARE(area.xlineList.first().start.x, 2.0);
    QCOMPARE(area.xlineList.first().start.y, 2.0);
    QCOMPARE(area.xlineList.first().end.x, 5.0);
    QCOMPARE(area.xlineList.first().end.y, 5.0);
    QCOMPARE(area.xlineStep, 0);

    // A right click abandons the line being placed.
    press(area, QPointF(130, 130));
    QCOMPARE(area.xlineStep, 1);
    press(area, QPointF(140, 140), Qt::RightButton);
    QCOMPARE(area.xlineStep, 0);
    QCOMPARE(area.xlineList.size(), 1);

    // Escape leaves the mode as it is.
    QVERIFY(key(area, Qt::Key_Escape, QStringLiteral("\x1b")));
    QCOMPARE(area.mode, 16);
    area.toggleXLine(0);
    QCOMPARE(area.mode, 2);
}

void TstCADAreaInput::measuringRuler()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 3;
    area.rulerAnchored = 1;
    area.toggleRuler(1);
    QCOMPARE(area.mode, 15);
    QCOMPARE(area.rulerPrevMode, 3);
    QCOMPARE(area.rulerAnchored, 0);
    move(area, QPointF(120, 180));
    QCOMPARE(area.rulerStart.x, 2.0);
    press(area, QPointF(120, 180));
    QCOMPARE(area.rulerAnchored, 1);
    move(area, QPointF(150, 150), Qt::LeftButton);
    QCOMPARE(area.rulerStart.x, 2.0);
    QCOMPARE(area.rulerEnd.x, 5.0);
    markPanelStale(area);
    release(area, QPointF(150, 150));
    QCOMPARE(area.rulerAnchored, 0);
    // The release in ruler mode leaves the segment panel as it was.
    QVERIFY(!panelRefreshed(area));
    // The right button frees it too.
    press(area, QPointF(150, 150));
    press(area, QPointF(150, 150), Qt::RightButton);
    QCOMPARE(area.rulerAnchored, 0);
    area.toggleRuler(0);
    QCOMPARE(area.mode, 3);
    QCOMPARE(area.rulerPrevMode, -1);
    // Outside ruler mode toggleRuler(0) only frees the anchor.
    area.rulerAnchored = 1;
    area.toggleRuler(0);
    QCOMPARE(area.mode, 3);
    QCOMPARE(area.rulerAnchored, 0);
}

void TstCADAreaInput::keysWhileHiddenOrRepeated()
{
    CADArea area(nullptr);
    area.resize(Width, Height);
    // Centre lines through the box of the highlighted line: its middle (0.5, 0.5).
    KEntitySegment *diagonal = line(0, 0, 1, 1);
    addPolyline(area, {diagonal});
    area.highlightedSegment = diagonal;
    area.addUndo(11)->addList.append(area.polylines.first());
    QVERIFY(!area.isVisible());
    QVERIFY(!key(area, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier));
    QCOMPARE(area.polylines.size(), 1);
    QVERIFY(!area.ctrlPressed);
    QVERIFY(showView(area));
    QVERIFY(key(area, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier, true));
    QCOMPARE(area.polylines.size(), 1);
    QVERIFY(area.ctrlPressed);
    QVERIFY(key(area, Qt::Key_X, QStringLiteral("x"), Qt::NoModifier, true));
    QVERIFY(area.xlineList.isEmpty());
    // The same key pressed afresh adds the two centre lines.
    QVERIFY(key(area, Qt::Key_X, QStringLiteral("x")));
    QCOMPARE(area.xlineList.size(), 2);
}

void TstCADAreaInput::altZeroFits()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    addPolyline(area, {line(0, 0, 10, 20)});
    area.zoom = 3;
    LogCapture log;
    QVERIFY(key(area, Qt::Key_0, QStringLiteral("0"), Qt::AltModifier));
    QCOMPARE(area.zoom, 0.95);
    // The extents (0, 0, 10 + 5, 20), centred.
    QCOMPARE(area.cadRect, QRectF(0, 0, 15, 20));
    QCOMPARE(area.viewCenter.x, 7.5);
    QCOMPARE(area.viewCenter.y, 10.0);
    QVERIFY(log.contains(QStringLiteral("Qt::Key_0:: fill&fitToView")));
    QVERIFY(log.contains(QStringLiteral("++CadRect::")));
    // Without Alt the key does nothing.
    area.zoom = 3;
    key(area, Qt::Key_0, QStringLiteral("0"));
    QCOMPARE(area.zoom, 3.0);
}

void TstCADAreaInput::undoRedoKeys()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    KEntityPolyline *kept = addPolyline(area, {line(5, 5, 6, 6)});
    KCadUndoRecord *step = area.addUndo(11);
    KEntityPolyline *added = addPolyline(area, {line(0, 0, 1, 0)});
    step->addList.append(added);
    LogCapture log;
    // Z alone does nothing.
    key(area, Qt::Key_Z, QStringLiteral("z"));
    QCOMPARE(area.polylines.size(), 2);
    key(area, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({kept}));
    key(area, Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({kept, added}));
    QVERIFY(!log.contains(QStringLiteral("CADArea::addCenterlines()")));
}

void TstCADAreaInput::letterKeysOutsideText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // After the key: the guide lines, the segments of the drawing and the code of the step
    // recorded (0: none).
    QTest::addColumn<int>("guides");
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("record");
    // The drawing: the highlighted line (0, 0)-(4, 4) crossing (0, 4)-(4, 0), nothing selected.
    // X adds the two centre lines of the highlighted line's box (their places are judged in
    // tst_cadarea_split).
    QTest::newRow("x") << int(Qt::Key_X) << "x" << 2 << 2 << 0;
    QTest::newRow("X") << int(Qt::Key_X) << "X" << 2 << 2 << 0;
    // V cuts both lines at their crossing (2, 2) in one intersection step.
    QTest::newRow("v") << int(Qt::Key_V) << "v" << 0 << 4 << 10;
    QTest::newRow("a") << int(Qt::Key_A) << "a" << 0 << 2 << 0;
    QTest::newRow("left arrow, no Shift") << int(Qt::Key_Left) << "" << 0 << 2 << 0;
}

void TstCADAreaInput::letterKeysOutsideText()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, guides);
    QFETCH(int, segments);
    QFETCH(int, record);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 2;
    KEntitySegment *highlighted = line(0, 0, 4, 4);
    addPolyline(area, {highlighted});
    addPolyline(area, {line(0, 4, 4, 0)});
    area.highlightedSegment = highlighted;
    const int records = CadUndoList.size();
    auto changed = [&]() {
        QCOMPARE(area.xlineList.size(), guides);
        QCOMPARE(drawnSegments(area).size(), segments);
        QCOMPARE(CadUndoList.size(), records + (record ? 1 : 0));
        if (record)
            QCOMPARE(CadUndoList.last()->action, record);
    };
    LogCapture log;
    QVERIFY(key(area, code, text));
    changed();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(area.text.isEmpty());
    QCOMPARE(log.contains(QStringLiteral("CADArea::addCenterlines()")), code == Qt::Key_X);
    // Shift with the arrows changes nothing more.
    key(area, Qt::Key_Left, QString(), Qt::ShiftModifier);
    key(area, Qt::Key_Right, QString(), Qt::ShiftModifier);
    changed();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(log.contains(QStringLiteral("CADArea::selectPrevSegment()")));
    QVERIFY(log.contains(QStringLiteral("CADArea::selectNextSegment()")));
}

void TstCADAreaInput::deleteKey()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    KEntitySegment *first = line(0, 0, 1, 0);
    KEntitySegment *second = line(1, 0, 2, 0);
    addPolyline(area, {first, second});
    area.highlightedSegment = first;
    area.selectedList = {second};
    auto drawn = [&area]() {
        QList<KEntitySegment *> all;
        for (KEntityPolyline *p : qAsConst(area.polylines))
            all += p->segments;
        return all;
    };
    const int records = CadUndoList.size();
    LogCapture log;
    // The highlighted segment first, in a step of its own.
    key(area, Qt::Key_Delete, QStringLiteral("\x7f"));
    // What is left of the polyline comes back as a polyline of its own.
    QCOMPARE(drawn().size(), 1);
    QVERIFY(drawn().first()->isEqual(*second));
    QCOMPARE(CadUndoList.size(), records + 1);
    QCOMPARE(CadUndoList.last()->action, 8);
    QVERIFY(!area.highlightedSegment);
    QVERIFY(log.contains(QStringLiteral("Qt::Key_Delete:")));
    // Then the selection.
    key(area, Qt::Key_Delete, QStringLiteral("\x7f"));
    QVERIFY(drawn().isEmpty());
    QVERIFY(area.selectedList.isEmpty());
    QCOMPARE(CadUndoList.size(), records + 2);
    // Nothing highlighted or selected: nothing, and a line drawn since stays.
    KEntitySegment *kept = line(5, 5, 6, 5);
    addPolyline(area, {kept});
    key(area, Qt::Key_Delete, QStringLiteral("\x7f"));
    QCOMPARE(CadUndoList.size(), records + 2);
    QCOMPARE(drawn(), QList<KEntitySegment *>({kept}));
}

void TstCADAreaInput::returnOnlyInSelectMode()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 2;
    LogCapture log;
    key(area, Qt::Key_Return, QStringLiteral("\r"));
    key(area, Qt::Key_Enter, QStringLiteral("\r"));
    QCOMPARE(log.count(QStringLiteral("CADArea::enterSelectEvent()")), 0);
    area.mode = 1;
    key(area, Qt::Key_Return, QStringLiteral("\r"));
    key(area, Qt::Key_Enter, QStringLiteral("\r"));
    QCOMPARE(log.count(QStringLiteral("CADArea::enterSelectEvent()")), 2);
}

void TstCADAreaInput::textEntry()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    KCadUndoRecord *step = area.addUndo(11);
    KEntityPolyline *added = addPolyline(area, {line(0, 0, 1, 0)});
    step->addList.append(added);
    area.doUndo();
    QVERIFY(area.polylines.isEmpty());
    // Outside text mode X would add centre lines through the highlighted line's box and V cut
    // it and the line it crosses.
    KEntitySegment *highlighted = line(0, 0, 4, 4);
    KEntitySegment *crossed = line(0, 4, 4, 0);
    KEntityPolyline *first = addPolyline(area, {highlighted});
    KEntityPolyline *second = addPolyline(area, {crossed});
    area.highlightedSegment = highlighted;
    const int typedFrom = CadUndoList.size();
    area.mode = 12;
    key(area, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    key(area, Qt::Key_B, QStringLiteral("b"));
    key(area, Qt::Key_Backspace, QStringLiteral("\b"));
    // X and V type in text mode: no centre lines, no cut at a stale highlighted segment.
    key(area, Qt::Key_X, QStringLiteral("x"));
    key(area, Qt::Key_V, QStringLiteral("v"));
    QCOMPARE(area.text, QStringLiteral("Axv"));
    QVERIFY(area.xlineList.isEmpty());
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({first, second}));
    QCOMPARE(drawnSegments(area), QList<KEntitySegment *>({highlighted, crossed}));
    QCOMPARE(CadUndoList.size(), typedFrom);
    // Control with X still redoes and types nothing; Escape types nothing either.
    key(area, Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({first, second, added}));
    key(area, Qt::Key_Escape, QStringLiteral("\x1b"));
    QCOMPARE(area.text, QStringLiteral("Axv"));
    const int records = CadUndoList.size();
    key(area, Qt::Key_Return, QStringLiteral("\r"));
    // Return adds the text: a new-entity step, the text emptied.
    QCOMPARE(CadUndoList.size(), records + 1);
    QCOMPARE(CadUndoList.last()->action, 11);
    QVERIFY(area.text.isEmpty());
    // Backspace on an empty text.
    area.text.clear();
    key(area, Qt::Key_Backspace, QStringLiteral("\b"));
    QVERIFY(area.text.isEmpty());
    // A right press discards the typed text.
    area.text = QStringLiteral("abc");
    press(area, QPointF(120, 120), Qt::RightButton);
    QVERIFY(area.text.isEmpty());
}

void TstCADAreaInput::selectRelease_data()
{
    QTest::addColumn<int>("selectMode");
    QTest::addColumn<QPointF>("bandEnd");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("contour");
    // The band starts at (2, 2); the grid step is 0.125. The drawing: "inner" (3, 1.5)-(4, 1.5)
    // and "outer" (4, 1.5)-(6, 3) joined to it; "outer" is selected and highlighted.
    QTest::newRow("click: the highlighted one alone")
        << 1 << QPointF(2.1, 1.9) << 0 << "outer" << false;
    QTest::newRow("click with Shift: toggled off")
        << 1 << QPointF(2.1, 2.1) << int(Qt::ShiftModifier) << "" << false;
    QTest::newRow("dragged right: window") << 1 << QPointF(5, 1) << 0 << "inner" << false;
    QTest::newRow("dragged right with Shift: added to")
        << 1 << QPointF(5, 1) << int(Qt::ShiftModifier) << "outer inner" << false;
    QTest::newRow("dragged left: contour") << 1 << QPointF(1, 5) << 0 << "" << true;
    // Only the vertical extent above a step: no click.
    QTest::newRow("dragged up") << 1 << QPointF(2.05, 3) << 0 << "" << false;
    QTest::newRow("smoothing selection") << 13 << QPointF(5, 1) << 0 << "inner" << false;
    QTest::newRow("another sub-mode") << 2 << QPointF(5, 1) << 0 << "outer" << false;
}

void TstCADAreaInput::selectRelease()
{
    QFETCH(int, selectMode);
    QFETCH(QPointF, bandEnd);
    QFETCH(int, modifiers);
    QFETCH(QString, selected);
    QFETCH(bool, contour);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    KEntitySegment *inner = line(3, 1.5, 4, 1.5);
    KEntitySegment *outer = line(4, 1.5, 6, 3);
    addPolyline(area, {inner});
    addPolyline(area, {outer});
    area.mode = 1;
    CADdata.select_mode = selectMode;
    area.selectedList = {outer};
    area.highlightedSegment = outer;
    area.selectStarted = 1;
    area.selectStart = KPoint(2, 2);
    area.selectEnd = KPoint(bandEnd.x(), bandEnd.y());
    // A chain held from before: a smoothing selection builds it anew from the new selection.
    area.smoothBackup = {outer};
    markPanelStale(area);
    LogCapture log;
    release(area, QPointF(150, 150), Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
    // Every such release ends with the segment panel refreshed for the new selection.
    QVERIFY(panelRefreshed(area));
    if (selectMode == 13)
        QCOMPARE(area.smoothBackup, QList<KEntitySegment *>({inner}));
    QStringList names;
    for (KEntitySegment *s : qAsConst(area.selectedList))
        names.append(s == inner ? QStringLiteral("inner") : QStringLiteral("outer"));
    QCOMPARE(names.join(QLatin1Char(' ')), selected);
    QCOMPARE(log.contains(QStringLiteral("::selectContourSegments(bool shift)")), contour);
    QCOMPARE(area.selectStarted, selectMode == 2 ? 1 : 0);
    QVERIFY(log.contains(QStringLiteral("MOUSE-RELEASE")));
}

void TstCADAreaInput::vertexDragRelease()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    CADdata.select_mode = 1;
    CADdata.snap_grid = 1;
    area.movingVertex = 1;
    area.selectStarted = 1;
    area.vertexState = 4;
    area.vertexPanel->show();
    KEntitySegment *selected = line(1, 1, 2, 1);
    addPolyline(area, {selected});
    area.selectedList = {selected};
    markPanelStale(area);
    LogCapture log;
    release(area, QPointF(104, 194));
    // The drag ends at the snapped release point; with a rubber band in progress the vertex
    // is dropped with its panel, and the band stays.
    QVERIFY(area.vertexPanel->isHidden());
    QCOMPARE(area.cursor.x, 0.375);
    QCOMPARE(area.cursor.y, 0.625);
    QCOMPARE(area.movingVertex, 0);
    QCOMPARE(area.vertexState, 0);
    QCOMPARE(area.selectStarted, 1);
    // The release did not go on to the segment panel.
    QCOMPARE(log.count(QStringLiteral("CADArea::updateSegmentProperties()")), 0);
    QVERIFY(!panelRefreshed(area));
    // A right release only refreshes the segment panel: no snap, no end of a drag.
    area.movingVertex = 1;
    area.selectStarted = 0;
    area.vertexState = 4;
    release(area, QPointF(150, 150), Qt::RightButton);
    QCOMPARE(log.count(QStringLiteral("CADArea::updateSegmentProperties()")), 1);
    QVERIFY(panelRefreshed(area));
    QCOMPARE(area.cursor.x, 0.375);
    QCOMPARE(area.cursor.y, 0.625);
    QCOMPARE(area.movingVertex, 1);
    QCOMPARE(area.vertexState, 4);
}

void TstCADAreaInput::escapeByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("vertexState");
    // Segments the finished polyline or spline hands over in one step (0: nothing saved).
    QTest::addColumn<int>("saved");
    QTest::addColumn<bool>("endsSelection");
    QTest::newRow("select") << 1 << 0 << 0 << true;
    QTest::newRow("select, vertex chosen") << 1 << 0x11 << 0 << false;
    QTest::newRow("rectangle") << 2 << 0 << 0 << false;
    QTest::newRow("polyline: finished") << 3 << 0 << 2 << false;
    QTest::newRow("circle") << 4 << 0 << 0 << false;
    QTest::newRow("arc") << 6 << 0 << 0 << false;
    QTest::newRow("tangent") << 7 << 0 << 0 << false;
    QTest::newRow("spline: finished") << 13 << 0 << 2 << false;
    QTest::newRow("ruler") << 15 << 0 << 0 << false;
    QTest::newRow("above the table") << 20 << 0 << 0 << false;
}

void TstCADAreaInput::escapeByMode()
{
    QFETCH(int, mode);
    QFETCH(int, vertexState);
    QFETCH(int, saved);
    QFETCH(bool, endsSelection);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = mode;
    area.vertexState = vertexState;
    area.movingVertex = 1;
    area.drawStep = 1;
    area.currentArc.start_set = true;
    area.currentRect.fix_width = true;
    area.currentCircle.fix_center_x = area.currentCircle.fix_center_y = true;
    area.tangentFirstChosen = 1;
    unfinishedShapes(area);
    area.vertexPanel->show();
    // One segment selected, off the drawing: the segment panel shows it when refreshed.
    KEntitySegment selected;
    selected.start = KPoint(3, 4);
    area.selectedList = {&selected};
    markPanelStale(area);
    const int records = CadUndoList.size();
    QSignalSpy ended(&area, &CADArea::signalEndSelection);
    LogCapture log;
    QVERIFY(key(area, Qt::Key_Escape, QStringLiteral("\x1b")));
    // Every Escape but the one ending a vertex edit refreshes the segment panel.
    QCOMPARE(log.count(QStringLiteral("CADArea::updateSegmentProperties()")),
             mode == 1 && vertexState ? 0 : 1);
    QCOMPARE(panelRefreshed(area), !(mode == 1 && vertexState));
    if (mode == 1 && vertexState) {
        QCOMPARE(area.vertexState, 0);
        QVERIFY(area.vertexPanel->isHidden());
    } else {
        QVERIFY(!area.vertexPanel->isHidden());
    }
    QCOMPARE(ended.count(), endsSelection ? 1 : 0);
    QCOMPARE(area.mode, mode);
    if (mode == 1 && vertexState)
        QCOMPARE(area.movingVertex, 0);
    // Clearing the selection resets the point counter too.
    const bool cancels = mode == 2 || mode == 3 || mode == 4 || mode == 6 || mode == 13 ||
                         (mode == 1 && !vertexState);
    QCOMPARE(area.drawStep, cancels ? 0 : 1);
    QCOMPARE(area.currentArc.start_set, mode != 6);
    QCOMPARE(area.currentRect.fix_width, mode != 2);
    QCOMPARE(area.currentCircle.fix_center_x, mode != 4);
    QCOMPARE(area.tangentFirstChosen, mode == 7 ? 0 : 1);
    // Only the polyline and the spline tools hand over their shape, as one step.
    QCOMPARE(drawnSegments(area).size(), saved);
    QCOMPARE(CadUndoList.size(), records + (saved ? 1 : 0));
    QCOMPARE(area.currentPolyline.points.size(), mode == 3 ? 0 : 3);
    QCOMPARE(area.currentSpline.points.size(), mode == 13 ? 0 : 3);
}

void TstCADAreaInput::rightPressByMode_data()
{
    QTest::addColumn<int>("mode");
    // Segments the finished polyline or spline hands over in one step (0: nothing saved).
    QTest::addColumn<int>("saved");
    QTest::newRow("select") << 1 << 0;
    QTest::newRow("polyline: finished") << 3 << 2;
    QTest::newRow("circle") << 4 << 0;
    QTest::newRow("spline: finished") << 13 << 2;
    QTest::newRow("none") << 0 << 0;
}

void TstCADAreaInput::rightPressByMode()
{
    QFETCH(int, mode);
    QFETCH(int, saved);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = mode;
    area.drawStep = 1;
    area.currentCircle.fix_center_x = area.currentCircle.fix_center_y = true;
    unfinishedShapes(area);
    const int records = CadUndoList.size();
    QSignalSpy ended(&area, &CADArea::signalEndSelection);
    press(area, QPointF(120, 120), Qt::RightButton);
    QCOMPARE(ended.count(), mode == 1 ? 1 : 0);
    QCOMPARE(area.drawStep, mode == 0 ? 1 : 0);
    QCOMPARE(area.pressPos.x, 120.0);
    // The circle tool drops its centre; the polyline and spline tools hand over their shape.
    QCOMPARE(area.currentCircle.fix_center_x, mode != 4);
    QCOMPARE(drawnSegments(area).size(), saved);
    QCOMPARE(CadUndoList.size(), records + (saved ? 1 : 0));
    QCOMPARE(area.currentPolyline.points.size(), mode == 3 ? 0 : 3);
    QCOMPARE(area.currentSpline.points.size(), mode == 13 ? 0 : 3);
}

void TstCADAreaInput::eventsInAnyOrder()
{
    // Releases without presses, moves with buttons held, keys in every mode, modes beyond the
    // table: nothing breaks and no mode changes by itself.
    CADArea area(nullptr);
    QVERIFY(showView(area));
    addPolyline(area, {line(0, 0, 1, 0)});
    for (int mode = -1; mode <= 18; ++mode) {
        area.mode = mode;
        release(area, QPointF(10, 10));
        move(area, QPointF(20, 20), Qt::LeftButton | Qt::RightButton);
        release(area, QPointF(30, 30), Qt::MiddleButton);
        press(area, QPointF(40, 40), Qt::MiddleButton);
        for (int code : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Delete)})
            key(area, code, QString());
        key(area, Qt::Key_Q, QStringLiteral("q"));
        QCOMPARE(area.mode, mode);
    }
    QCOMPARE(area.polylines.size(), 1);
}

ZEL_TEST(TstCADAreaInput)
#include "tst_cadarea_input.moc"
