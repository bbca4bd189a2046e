/*
 * Checks the CAM canvas through its public fields, its signals and the pixels it paints, and ends
 * with the panel that fills its labels from the profile. One CanvasScope serves the whole class
 * and is put back before every test, so a test may change the sheet, the profile items or the part
 * sequence freely. Tests that need a view build a TestCanvas, fit it, then grab a picture: the fit
 * sets the scale factors and the margins, but the pixel transform is taken over only by a paint. A
 * coordinate check made before that paint would read the old transform.
 */
#include "canvasrig.h"

#include <cadcam/klayersettings.h>
#include <screen/windowshot.h>
#include <support/paintcounter.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

namespace
{

// The tolerance is absolute. QCOMPARE on doubles is relative, so it would reject 1e-13 against 0,
// a difference that rounding in the transform can easily leave. A NaN on either side gives false.
bool closeTo(double a, double b, double tolerance = 1e-3)
{
    return std::abs(a - b) <= tolerance;
}

// Each axis is held to the tolerance by itself, not the distance: two points 0.0009 apart in both
// x and y still pass at 1e-3.
bool samePoint(const QPointF &a, const QPointF &b, double tolerance = 1e-3)
{
    return closeTo(a.x(), b.x(), tolerance) && closeTo(a.y(), b.y(), tolerance);
}

// A wheel turn at the canvas's last mouse position.
void turnWheel(CAMArea &area, QPoint angle)
{
    // The position comes from the canvas itself, so the wheel turns exactly where the last mouse
    // move was recorded. Only the angle is given; the pixel delta stays empty.
    QWheelEvent wheel(QPointF(area.mousePos), area.mapToGlobal(area.mousePos.toPoint()), QPoint(),
                      angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent() delivers before it returns, so the caller can check the zoom at once and the
    // event may live on the stack.
    QApplication::sendEvent(&area, &wheel);
}

} // namespace

// The CAM canvas's view: the fit to the parts' bounds, the transform both ways, the zoom by
// call and by wheel, the ruler mode, the selection state and the run counter; and the layer
// settings panel.
class TstCAMArea : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() and cleanupTestCase() once, and init() before every test
    // function and again before every data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void startState();
    void fitAndTransform();
    void onePointPart();
    void setScaleRules();
    // Qt Test pairs a _data slot with its test by name alone; rename both together, or the QFETCH
    // lines find no data.
    void wheelZoom_data();
    void wheelZoom();
    void wheelWithoutTurn();
    void mouseMoveReportsDrawingPoint();
    void toggleRuler();
    void refillSelection_data();
    void refillSelection();
    void selectionModeEmpties_data();
    void selectionModeEmpties();
    void selectionBox();
    void externalPart();
    void runCounterHidesParts();
    void layerSettingsFill();

private:
    // Made in initTestCase() and not with the test object, because its constructor already
    // redirects the home folder and creates a core.
    QScopedPointer<CanvasScope> m_scope;
};

void TstCAMArea::initTestCase()
{
    m_scope.reset(new CanvasScope);
}

void TstCAMArea::cleanupTestCase()
{
    // Destroyed here so that the saved globals and the home folder are back as soon as this
    // class's last test has run.
    m_scope.reset();
}

void TstCAMArea::init()
{
    m_scope->reset();
}

void TstCAMArea::startState()
{
    CAMArea area;
    QCOMPARE(area.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(area.zoom, 0.9);
    QCOMPARE(area.fitScale, 1.0);
    // The scale is still 1.0 although fitScale times zoom is 0.9, since nothing has been painted
    // yet.
    QCOMPARE(area.scale, 1.0);
    QCOMPARE(area.gridFine, 0.25);
    QCOMPARE(area.sequenceHover, -1);
    // Empty bounds are inverted, with the minimum above the maximum, which no real drawing can
    // have.
    QCOMPARE(area.boundsMin, QPointF(1e20, 1e20));
    QCOMPARE(area.boundsMax, QPointF(-1e20, -1e20));
    QCOMPARE(area.sizeMargin, 0);
    QVERIFY(!area.parts && !area.owner && !area.hRuler);
    QVERIFY(!area.showSheet && !area.previewMode && !area.hidePaths);
    // The eight signals in their order.
    const QMetaObject *meta = area.metaObject();
    QStringList names;
    // methodOffset() skips what is inherited from QWidget. The order is that of declaration, and
    // moc lists a signal with a default argument once more for its short form, so either kind of
    // change shows up here.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            names << meta->method(i).name();
    QCOMPARE(names, (QStringList{"partsChanged", "sequenceChanged", "signalLeadSelected",
                                 "signalLeadUpdated", "mouseChanged", "scaleChanged",
                                 "viewportChanged", "deleteSelectedParts"}));
}

void TstCAMArea::fitAndTransform()
{
    TestCanvas canvas;
    QSignalSpy viewport(&canvas.area, &CAMArea::viewportChanged);
    canvas.fit(nullptr);
    // The tighter axis wins: 400 / 100 = 4 across against 300 / 50 = 6 upwards. With the starting
    // zoom of 0.9 this gives 3.6 pixels a millimetre.
    QCOMPARE(canvas.area.fitScale, 4.0);
    QVERIFY(closeTo(canvas.area.fitScale * canvas.area.zoom, 3.6, 1e-12));
    // sceneStart is the margin in millimetres, not pixels: (400 / 3.6 - 100) / 2 = 5.5556 and (300
    // / 3.6 - 50) / 2 = 16.6667.
    QVERIFY(samePoint(canvas.area.sceneStart, QPointF(5.5556, 16.6667), 1e-4));
    QCOMPARE(viewport.count(), 1);
    QVERIFY(closeTo(viewport.at(0).at(0).toDouble(), 5.5556, 1e-4));
    QVERIFY(closeTo(viewport.at(0).at(1).toDouble(), 16.6667, 1e-4));
    QVERIFY(closeTo(viewport.at(0).at(2).toDouble(), 3.6, 1e-12));

    canvas.shot(); // a paint takes the transform
    QVERIFY(closeTo(canvas.area.scale, 3.6, 1e-12));
    // Drawing y grows upwards and pixel y downwards: 5.5556 * 3.6 = 20 from the left, and 300 -
    // 16.6667 * 3.6 = 240 from the top.
    QVERIFY(samePoint(canvas.area.toPixel(0, 0), QPointF(20, 240)));
    QVERIFY(samePoint(canvas.area.toPixel(100, 50), QPointF(380, 60)));
    QVERIFY(samePoint(canvas.area.toDrawing(20, 240), QPointF(0, 0)));
    QVERIFY(samePoint(canvas.area.toDrawing(380, 60), QPointF(100, 50)));
}

// Bounds without width or height give nothing to divide by, so the fit scale stays 1 and the point
// lands in the middle of the canvas, at (200, 150).
void TstCAMArea::onePointPart()
{
    TestCanvas canvas;
    canvas.fit(nullptr, QPointF(5, 5), QPointF(5, 5));
    QCOMPARE(canvas.area.fitScale, 1.0);
    canvas.shot();
    QVERIFY(closeTo(canvas.area.scale, 0.9, 1e-12));
    QVERIFY(samePoint(canvas.area.toPixel(5, 5), QPointF(200, 150)));
}

void TstCAMArea::setScaleRules()
{
    TestCanvas canvas;
    canvas.fit(nullptr);
    int paints = 0;
    PaintCounter counter(&paints);
    canvas.area.installEventFilter(&counter);
    canvas.area.setScale(2.0, false);
    // The repaint is only scheduled by the call, so the event loop has to run before it is
    // counted.
    QTRY_VERIFY(paints > 0);
    QCOMPARE(canvas.area.zoom, 2.0);

    // The same zoom again: back to the fitted view, without a repaint.
    canvas.area.viewCentre = QPointF(70, 10);
    // The centre was just moved away by hand so that its return to (50, 25), the middle of the
    // fitted bounds, can be seen.
    QSignalSpy viewport(&canvas.area, &CAMArea::viewportChanged);
    paints = 0;
    canvas.area.setScale(2.0 + 1e-7, false);
    // Runs any repaint that was scheduled; a count still at 0 then means that none was asked for.
    QCoreApplication::processEvents();
    QCOMPARE(paints, 0);
    QCOMPARE(canvas.area.zoom, 0.9);
    QCOMPARE(canvas.area.viewCentre, QPointF(50, 25));
    QCOMPARE(viewport.count(), 1);

    // A relative factor of 1 changes nothing at all.
    viewport.clear();
    canvas.area.setScale(1.0, true);
    QCoreApplication::processEvents();
    QCOMPARE(paints, 0);
    QCOMPARE(viewport.count(), 0);
    QCOMPARE(canvas.area.zoom, 0.9);

    // The factor is raised to 1e-10.
    canvas.area.setScale(0.0, false);
    QCOMPARE(canvas.area.zoom, 1e-10);
    canvas.area.removeEventFilter(&counter);
}

// Only the direction counts, not the amount: 1, 120 and 960 all zoom by 1.25. The factor down,
// 0.8, is its inverse, so one turn each way ends at the starting zoom.
void TstCAMArea::wheelZoom_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<double>("factor");
    QTest::newRow("one notch up") << QPoint(0, 120) << 1.25;
    QTest::newRow("a small turn up") << QPoint(0, 1) << 1.25;
    QTest::newRow("eight notches up") << QPoint(0, 960) << 1.25;
    QTest::newRow("down") << QPoint(0, -120) << 0.8;
    QTest::newRow("sideways only") << QPoint(-15, 0) << 0.8;
}

void TstCAMArea::wheelZoom()
{
    QFETCH(QPoint, angle);
    QFETCH(double, factor);
    TestCanvas canvas;
    canvas.fit(nullptr);
    canvas.shot();
    // A move to a point other than the last one first: a move to the same point is dropped.
    QTest::mouseMove(&canvas.area, QPoint(21, 239));
    QTest::mouseMove(&canvas.area, QPoint(20, 240));
    // turnWheel() reads mousePos, so the move must have arrived before the wheel is sent.
    QTRY_COMPARE(canvas.area.mousePos, QPointF(20, 240));
    turnWheel(canvas.area, angle);
    QVERIFY(closeTo(canvas.area.zoom, 0.9 * factor, 1e-12));
    // The drawing point under the mouse, (0, 0), keeps its pixel.
    QVERIFY(samePoint(canvas.area.viewCentre, QPointF(50, 25) / factor, 1e-9));
    // Upwards the scale becomes 3.6 * 1.25 = 4.5 and the centre (40, 20), so (0, 0) is at 200 - 40
    // * 4.5 = 20 and 150 + 20 * 4.5 = 240, the pixel it had before.
    canvas.shot();
    QVERIFY(samePoint(canvas.area.toPixel(0, 0), QPointF(20, 240), 1e-6));
    if (factor > 1)
        QVERIFY(samePoint(canvas.area.viewCentre, QPointF(40, 20), 1e-9));
}

void TstCAMArea::wheelWithoutTurn()
{
    TestCanvas canvas;
    canvas.fit(nullptr);
    QWheelEvent wheel(QPointF(10, 10), canvas.area.mapToGlobal(QPoint(10, 10)), QPoint(),
                      QPoint(0, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marked accepted first, so that the cleared flag below must come from the delivery and not
    // from the event's starting state.
    wheel.accept();
    QApplication::sendEvent(&canvas.area, &wheel);
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(canvas.area.zoom, 0.9);
}

void TstCAMArea::mouseMoveReportsDrawingPoint()
{
    TestCanvas canvas;
    QSignalSpy moves(&canvas.area, &CAMArea::mouseChanged);
    canvas.fit(nullptr);
    canvas.shot();
    // Without a part list the position is kept but not reported.
    QTest::mouseMove(&canvas.area, QPoint(56, 204));
    QTRY_COMPARE(canvas.area.mousePos, QPointF(56, 204));
    QCOMPARE(moves.count(), 0);

    CanvasParts parts;
    canvas.fit(&parts.list);
    canvas.shot();
    // The inverse of the fit: (380 - 20) / 3.6 = 100 and (240 - 60) / 3.6 = 50.
    QTest::mouseMove(&canvas.area, QPoint(380, 60));
    QTRY_COMPARE(moves.count(), 1);
    QVERIFY(closeTo(moves.at(0).at(0).toDouble(), 100));
    QVERIFY(closeTo(moves.at(0).at(1).toDouble(), 50));
}

void TstCAMArea::toggleRuler()
{
    TestCanvas canvas;
    canvas.fit(nullptr);
    canvas.area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    canvas.shot();
    // Lets paints still pending from the show and the mode change happen before counting starts.
    QCoreApplication::processEvents();
    int paints = 0;
    PaintCounter counter(&paints);
    canvas.area.installEventFilter(&counter);
    // Set by hand, so that the 0 checked below is the work of toggleRuler().
    canvas.area.rulerVisible = 1;
    canvas.area.toggleRuler(1);
    QCOMPARE(canvas.area.selectionMode, int(CAMArea::CAM_SELECT_RULER));
    QCOMPARE(canvas.area.savedMode, int(CAMArea::CAM_SELECT_PART));
    QCOMPARE(canvas.area.rulerVisible, 0);
    // Switched on again, the mode to return to stays.
    canvas.area.toggleRuler(1);
    QCOMPARE(canvas.area.savedMode, int(CAMArea::CAM_SELECT_PART));
    canvas.area.toggleRuler(0);
    QCOMPARE(canvas.area.selectionMode, int(CAMArea::CAM_SELECT_PART));
    // -1 stands for no mode kept.
    QCOMPARE(canvas.area.savedMode, -1);
    // Off outside the ruler mode changes no mode.
    canvas.area.toggleRuler(0);
    QCOMPARE(canvas.area.selectionMode, int(CAMArea::CAM_SELECT_PART));
    QCoreApplication::processEvents();
    QCOMPARE(paints, 0);
    canvas.area.removeEventFilter(&counter);
}

void TstCAMArea::refillSelection_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("takesLead");
    QTest::newRow("parts") << int(CAMArea::CAM_SELECT_PART) << true;
    QTest::newRow("leads") << int(CAMArea::CAM_SELECT_LEAD) << true;
    QTest::newRow("bridge") << int(CAMArea::CAM_SELECT_BRIDGE) << false;
    QTest::newRow("layer") << int(CAMArea::CAM_SELECT_LAYER) << false;
}

void TstCAMArea::refillSelection()
{
    QFETCH(int, mode);
    QFETCH(bool, takesLead);
    CanvasParts parts;
    KImportPart *outer = parts.add(canvasSquare(0, 0, 50, 1));
    outer->appendPart(squareOf(10, 10, 10, true));
    outer->appendPart(squareOf(30, 30, 10, true));
    outer->children->at(0)->appendPart(squareOf(12, 12, 2, false)); // a hole of a hole
    // canvasSquare() made the paths before the holes were there; they are made again for the whole
    // part.
    outer->updatePaths(0.0, true);
    outer->leads << canvasLead({-5, 25}, {0, 25}, {-5, 20}) << new KLead;

    TestCanvas canvas;
    canvas.fit(&parts.list, QPointF(0, 0), QPointF(50, 50));
    canvas.area.setSelectionMode(mode);
    canvas.area.appendSelectedParts(outer, false);
    canvas.area.selection.first().SelectedContours << nullptr; // replaced by the refill
    canvas.area.updateHighlight();

    const KSelectedPart &entry = canvas.area.selection.first();
    // The list comparison includes the order: the part's own contours first, then those of its
    // direct holes in child order.
    QList<KContour *> expected = outer->OutContours;
    expected << outer->children->at(0)->OutContours << outer->children->at(1)->OutContours;
    QCOMPARE(entry.SelectedContours, expected);
    QCOMPARE(entry.SelectedContours.size(), 3); // the hole of a hole is not the part's
    QCOMPARE(entry.lead, takesLead ? outer->leads.first() : nullptr);
    // The box is the part's, its centre the box's.
    QCOMPARE(canvas.area.selectionRect, QRectF(0, 0, 50, 50));
    QCOMPARE(canvas.area.selectionCentre, QPointF(25, 25));
}

void TstCAMArea::selectionModeEmpties_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("kept");
    QTest::newRow("none") << int(CAMArea::CAM_SELECT_NONE) << false;
    QTest::newRow("sequence") << int(CAMArea::CAM_SELECT_SEQUENCE) << false;
    QTest::newRow("parts") << int(CAMArea::CAM_SELECT_PART) << true;
    QTest::newRow("ruler") << int(CAMArea::CAM_SELECT_RULER) << true;
    QTest::newRow("tabs") << int(CAMArea::CAM_SELECT_TABS) << true;
}

void TstCAMArea::selectionModeEmpties()
{
    QFETCH(int, mode);
    QFETCH(bool, kept);
    CanvasParts parts;
    KImportPart *part = parts.add(canvasSquare(0, 0, 10, 0));
    TestCanvas canvas;
    canvas.fit(&parts.list);
    canvas.area.appendSelectedParts(part, true);
    canvas.area.highlighted << part;
    // These three are given values other than their resting ones. Every mode must clear them,
    // while the selection and the highlight go only in some modes.
    canvas.area.leadDrag = true;
    canvas.area.deletePending = 1;
    canvas.area.sequenceHover = 3;
    canvas.area.setSelectionMode(mode);
    QCOMPARE(canvas.area.selectionMode, mode);
    QCOMPARE(canvas.area.selection.size(), kept ? 1 : 0);
    QCOMPARE(canvas.area.highlighted.size(), kept ? 1 : 0);
    QVERIFY(!canvas.area.leadDrag);
    QCOMPARE(canvas.area.deletePending, 0);
    QCOMPARE(canvas.area.sequenceHover, -1);
}

void TstCAMArea::selectionBox()
{
    CanvasParts parts;
    KImportPart *a = parts.add(canvasSquare(10, 20, 5, 0));
    KImportPart *b = parts.add(canvasSquare(40, 0, 10, 0));
    KImportPart *empty = parts.add(new KImportPart(1, QStringLiteral("0")));
    TestCanvas canvas;
    canvas.fit(&parts.list);
    // Empty: the box at the origin.
    QCOMPARE(canvas.area.getSelectedRect(), QRectF(0, 0, 0, 0));

    canvas.area.appendSelectedParts(a, false);
    canvas.area.appendSelectedParts(b, false);
    // The squares cover (10, 20)-(15, 25) and (40, 0)-(50, 10): together x 10 to 50 and y 0 to 25,
    // with the centre at (30, 12.5).
    QCOMPARE(canvas.area.getSelectedRect(), QRectF(10, 0, 40, 25));
    QCOMPARE(canvas.area.selectionCentre, QPointF(30, 12.5));

    // A first part without segments starts the box at the origin.
    canvas.area.selection.clear();
    canvas.area.appendSelectedParts(empty, true);
    canvas.area.appendSelectedParts(b, false);
    // QRectF::united() would drop the empty first box and give (40, 0, 10, 10); here the origin
    // counts as a point of the box.
    QCOMPARE(canvas.area.getSelectedRect(), QRectF(0, 0, 50, 10));

    // With holes, an entry each; every entry empty.
    a->appendPart(squareOf(11, 21, 1, true));
    canvas.area.selection.clear();
    canvas.area.appendSelectedParts(a, true);
    QCOMPARE(canvas.area.selection.size(), 2);
    QCOMPARE(canvas.area.selection.at(1).part, a->children->first());
    for (const KSelectedPart &entry : canvas.area.selection) {
        // Appending records only the parts; contours and lead are filled in by updateHighlight(),
        // as refillSelection() checks.
        QVERIFY(entry.SelectedContours.isEmpty());
        QCOMPARE(entry.lead, nullptr);
        QCOMPARE(entry.index, 0);
    }
}

// A top-level part answers for itself and for its direct holes. Anything deeper, or outside the
// list, gives null.
void TstCAMArea::externalPart()
{
    CanvasParts parts;
    KImportPart *outer = parts.add(canvasSquare(0, 0, 50, 0));
    outer->appendPart(squareOf(10, 10, 20, true));
    KImportPart *hole = outer->children->first();
    hole->appendPart(squareOf(12, 12, 2, false));
    KImportPart *inner = hole->children->first();
    KImportPart *other = parts.add(canvasSquare(60, 0, 10, 0));
    KImportPart stray(1, QStringLiteral("0"));

    CAMArea area;
    QCOMPARE(area.isExternalPart(outer), nullptr); // no part list
    area.parts = &parts.list;
    QCOMPARE(area.isExternalPart(outer), outer);
    QCOMPARE(area.isExternalPart(hole), outer);
    QCOMPARE(area.isExternalPart(other), other);
    QCOMPARE(area.isExternalPart(inner), nullptr); // not a direct hole
    QCOMPARE(area.isExternalPart(&stray), nullptr);
}

void TstCAMArea::runCounterHidesParts()
{
    CanvasParts parts;
    parts.add(canvasSquare(15, 15, 20, 2));
    TestCanvas canvas;
    canvas.area.showSheet = true;
    canvas.fit(&parts.list);
    const QColor green("#00c600");
    // The pixel is (25, 35) in the drawing, (110 - 20) / 3.6 and (240 - 114) / 3.6, the middle of
    // the square's upper edge.
    QVERIFY(near(canvas.shot().pixelColor(110, 114), green, 2));

    // A processing run starts: background, sheet and grid only, until the next hand-over.
    ++kprojectprocess_id;
    QImage shot = canvas.shot();
    QVERIFY(near(shot.pixelColor(110, 114), QColor("white"), 2));
    // One pixel right of the sheet's edge, as x = 100 falls on pixel 380; the next check is just
    // below the origin. Both show that the canvas still paints.
    QVERIFY(near(shot.pixelColor(381, 100), QColor(255, 105, 105), 2));
    QVERIFY(near(shot.pixelColor(21, 250), QColor("red"), 0));

    // A preview canvas draws its parts regardless.
    canvas.area.previewMode = true;
    QVERIFY(near(canvas.shot().pixelColor(110, 114), green, 2));
    canvas.area.previewMode = false;

    canvas.fit(&parts.list);
    QVERIFY(near(canvas.shot().pixelColor(110, 114), green, 2));
}

void TstCAMArea::layerSettingsFill()
{
    QWidget parent;
    {
        // Declared after the parent, so it is destroyed first and leaves the parent's child list;
        // the other way round the parent would delete a stack object.
        KLayerSettings bare(&parent, nullptr);
        QCOMPARE(bare.name, QStringLiteral("UCAM-KProject"));
        QVERIFY(bare.fillTimer());
        QTRY_VERIFY(!bare.fillTimer()->isActive());
        QCOMPARE(bare.findChildren<QLabel *>().size(), 0);
    }

    // The item's widget name must equal the panel's name checked above for the label to appear.
    // CanvasScope::reset() removes the item before a following test.
    m_scope->core->configItems.append(
        labelItemFor(QStringLiteral("UCAM-KProject"), QStringLiteral("Layer feed")));
    KXmlItem own;
    KLayerSettings panel(&parent, &own);
    QCOMPARE(panel.settingsItem, &own);
    // The labels are made when the fill timer fires, not in the constructor, hence the wait.
    QTRY_COMPARE(panel.findChildren<QLabel *>().size(), 1);
    QCOMPARE(panel.findChildren<QLabel *>().first()->text(), QStringLiteral("Layer feed"));
}

ZEL_TEST(TstCAMArea)
#include "tst_camarea.moc"
