// The CAM canvas's mouse and keys on a real widget, offscreen: the hover and the clicks of
// mode 2, clicks told from drags, band selection, moving the selection by its handle, the part
// under a point, lead picks, sequence clicks, bridge lines and layer clicks on the CAM page, the
// ruler, the Alt pan, the right button, the keys, and what the mouse leaves alone while the
// project is busy.
#include "cadcamrig.h"
#include "canvasrig.h"

#include <cam/kprojectrun.h>
#include <cam/kundorecord.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <screen/kxbutton.h>
#include <support/debugcollector.h>
#include <support/paintcounter.h>
#include <support/zeltestregistry.h>

#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <atomic>

namespace
{

// The canvas of the tests is fitted to (0, 0)-(100, 50) at 3.6 pixels a millimetre: the
// drawing point (x, y) lies at the pixel (20 + 3.6 x, 240 - 3.6 y).
QPoint mousePixel(double x, double y)
{
    return QPoint(qRound(20 + 3.6 * x), qRound(240 - 3.6 * y));
}

// A move with buttons and modifiers, as the window system sends it while a button is held.
void mouseDrag(QWidget *widget, QPoint pos, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                     Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(widget, &move);
}

void mouseHover(QWidget *widget, QPoint pos)
{
    mouseDrag(widget, pos, Qt::NoButton);
}

// Press, release without a move between.
void mouseClickAt(QWidget *widget, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(widget, Qt::LeftButton, modifiers, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, pos);
}

// The parts of the selection in order.
QVector<KImportPart *> selectedParts(const CAMArea &area)
{
    QVector<KImportPart *> list;
    for (const KSelectedPart &entry : area.selection)
        list << entry.part;
    return list;
}

QPointF firstPoint(const KImportPart *part)
{
    const KImport2D *s = part->import_2d->first();
    return QPointF(s->start.x, s->start.y);
}

bool mouseNear(const QPointF &a, const QPointF &b, double tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// A sent key and whether the receiver accepted it.
bool keyAccepted(QWidget *widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                 bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    event.setAccepted(true);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// An open part of two lines through three points.
KImportPart *openChain(QPointF a, QPointF b, QPointF c)
{
    auto *part = new KImportPart(1, QStringLiteral("0"));
    part->appendCmd(lineOf(a.x(), a.y(), b.x(), b.y()));
    part->appendCmd(lineOf(b.x(), b.y(), c.x(), c.y()));
    part->closed = false;
    return part;
}

// The lead search hook holds a worker at its first trial until the test lets it go.
QSemaphore g_mouseArrived;
QSemaphore g_mouseGo;
std::atomic<bool> g_mouseHeld{false};

void holdMouseRun(const KContour *)
{
    if (g_mouseHeld.exchange(true))
        return;
    g_mouseArrived.release();
    g_mouseGo.acquire();
}

} // namespace

class TstCAMAreaMouse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void hoverAndClicksOfMode2();
    void clickOrDrag_data();
    void clickOrDrag();
    void bandSelectsWholeParts_data();
    void bandSelectsWholeParts();
    void bandWithASelectionIsNotDrawn();
    void moveHandle_data();
    void moveHandle();
    void dragMovesTheSelection();
    void findPartRules_data();
    void findPartRules();
    void leadPicks();
    void sequenceHover();
    void sequenceClicks();
    void bridgeAndLayerOnThePage();
    void rulerFollowsTheDrag();
    void altPans_data();
    void altPans();
    void rightButton();
    void canvasKeys_data();
    void canvasKeys();
    void otherKeysPassOn();
    void showAndHideTracking();
    void pageKeysThroughTheCanvas();
    void heldRunPicksNothing();
    void badInputChangesNothing_data();
    void pixelsRoundHalvesUp();
    void badInputChangesNothing();

private:
    // A (10, 10)-(30, 30) with a closed hole (12, 12)-(16, 16), and B (60, 10)-(80, 30); fitted
    // and painted.
    void twoParts();

    std::unique_ptr<CanvasScope> m_scope;
    std::unique_ptr<TestCanvas> m_canvas;
    std::unique_ptr<CanvasParts> m_parts;
    KImportPart *m_a = nullptr;
    KImportPart *m_hole = nullptr;
    KImportPart *m_b = nullptr;
};

void TstCAMAreaMouse::initTestCase()
{
    m_scope = std::make_unique<CanvasScope>();
    m_scope->loadPageProfile();
}

void TstCAMAreaMouse::cleanupTestCase()
{
    m_scope.reset();
}

void TstCAMAreaMouse::init()
{
    m_scope->reset();
    m_scope->core->xml_cfg.nest_sheet_x = 0;
    m_scope->core->xml_cfg.nest_sheet_y = 0;
    m_scope->core->setGVariable(8750, 0);
    m_scope->core->setGVariable(8751, 0);
    m_parts = std::make_unique<CanvasParts>();
    m_canvas = std::make_unique<TestCanvas>();
}

void TstCAMAreaMouse::cleanup()
{
    KCamProject::clearBusy();
    LeadSearchTrialHook = nullptr;
    m_canvas.reset();
    clearSequence();
    m_parts.reset();
    clearUndoLists();
}

void TstCAMAreaMouse::twoParts()
{
    m_a = canvasSquare(10, 10, 20, 0);
    m_hole = squareOf(12, 12, 4, true);
    m_a->appendPart(m_hole);
    m_a->updatePaths(0.0, true);
    m_parts->add(m_a);
    m_b = m_parts->add(canvasSquare(60, 10, 20, 0));
    m_canvas->fit(&m_parts->list);
    m_canvas->shot();
}

// The hover always holds the nearest top-level part, so a click far from every part selects
// it; a plain click on the highlighted hole takes its top-level part with the hole's contours,
// a Ctrl-click the hole alone, and Shift adds.
void TstCAMAreaMouse::hoverAndClicksOfMode2()
{
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    // (40, 45): 18 from A's corner (30, 30), 25 from B's (60, 30).
    QTest::mouseMove(&area, mousePixel(40, 45));
    mouseHover(&area, mousePixel(40, 45));
    QCOMPARE(area.highlighted, QVector<KImportPart *>{m_a});
    mouseClickAt(&area, mousePixel(40, 45));
    QCOMPARE(selectedParts(area), QVector<KImportPart *>{m_a});
    // The part's cut path and its hole's.
    QCOMPARE(area.selection.first().SelectedContours,
             QList<KContour *>({m_a->OutContours.first(), m_hole->OutContours.first()}));

    // Far right of B: B.
    mouseHover(&area, mousePixel(99, 1));
    QCOMPARE(area.highlighted, QVector<KImportPart *>{m_b});

    // A press near a selection's centre grabs it: the right button clears it first.
    QTest::mouseClick(&area, Qt::RightButton, Qt::NoModifier, mousePixel(99, 1));
    mouseHover(&area, mousePixel(14, 14));
    QCOMPARE(area.highlighted, QVector<KImportPart *>{m_hole});
    mouseClickAt(&area, mousePixel(14, 14));
    QCOMPARE(selectedParts(area), QVector<KImportPart *>{m_a});
    QCOMPARE(area.selection.first().SelectedContours.size(), 2);

    QTest::mouseClick(&area, Qt::RightButton, Qt::NoModifier, mousePixel(99, 1));
    mouseHover(&area, mousePixel(14, 14));
    mouseClickAt(&area, mousePixel(14, 14), Qt::ControlModifier);
    QCOMPARE(selectedParts(area), QVector<KImportPart *>{m_hole});
    QCOMPARE(area.selection.first().SelectedContours,
             QList<KContour *>{m_hole->OutContours.first()});

    mouseHover(&area, mousePixel(70, 20));
    QCOMPARE(area.highlighted, QVector<KImportPart *>{m_b});
    mouseClickAt(&area, mousePixel(70, 20), Qt::ShiftModifier);
    QCOMPARE(selectedParts(area), (QVector<KImportPart *>{m_hole, m_b}));
    // The selection box spans both.
    QVERIFY(mouseNear(area.selectionRect.topLeft(), QPointF(12, 10)));
    QVERIFY(mouseNear(area.selectionRect.bottomRight(), QPointF(80, 30)));
}

void TstCAMAreaMouse::clickOrDrag_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("click");
    QTest::newRow("same pixel") << QPoint(0, 0) << true;
    QTest::newRow("1 right") << QPoint(1, 0) << true;
    QTest::newRow("1 up") << QPoint(0, -1) << true;
    QTest::newRow("1 right 1 down") << QPoint(1, 1) << false;
    QTest::newRow("2 left") << QPoint(-2, 0) << false;
}

// With nothing highlighted (no move before), a click takes the top-level part under the press;
// a drag is a band too small for any part.
void TstCAMAreaMouse::clickOrDrag()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, click);
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    const QPoint press = mousePixel(25, 25);
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(area.dragState, 1);
    QCOMPARE(area.bandStart, press);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, press + offset);
    QCOMPARE(area.dragState, 0);
    QCOMPARE(selectedParts(area), click ? QVector<KImportPart *>{m_a} : QVector<KImportPart *>{});
}

void TstCAMAreaMouse::bandSelectsWholeParts_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("around A") << QPointF(5, 5) << QPointF(35, 35) << "A";
    QTest::newRow("around A, drawn backwards") << QPointF(35, 5) << QPointF(5, 35) << "A";
    QTest::newRow("through A") << QPointF(5, 5) << QPointF(25, 35) << "";
    QTest::newRow("around the hole alone") << QPointF(12, 12) << QPointF(22, 22) << "";
    QTest::newRow("around both") << QPointF(1, 1) << QPointF(99, 49) << "AB";
    QTest::newRow("empty space") << QPointF(40, 1) << QPointF(50, 49) << "";
}

void TstCAMAreaMouse::bandSelectsWholeParts()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QString, expected);
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, mousePixel(from.x(), from.y()));
    const QPoint end = mousePixel(to.x(), to.y());
    mouseDrag(&area, end, Qt::LeftButton);
    // Without a selection the band follows the mouse.
    QCOMPARE(area.bandEnd, end);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, end);
    QVector<KImportPart *> want;
    if (expected.contains('A'))
        want << m_a;
    if (expected.contains('B'))
        want << m_b;
    QCOMPARE(selectedParts(area), want);
    QCOMPARE(area.dragState, 0);
}

// A band begun while B is selected is not drawn (its end stays at the press) but takes the
// parts wholly inside it at the release, B no more.
void TstCAMAreaMouse::bandWithASelectionIsNotDrawn()
{
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    mouseHover(&area, mousePixel(70, 20));
    mouseClickAt(&area, mousePixel(70, 20));
    QCOMPARE(selectedParts(area), QVector<KImportPart *>{m_b});
    // Away from B's centre (pixel (272, 168)) by more than 50 pixels.
    const QPoint start = mousePixel(5, 45);
    mouseHover(&area, start);
    QCOMPARE(area.dragState, 0);
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, start);
    QCOMPARE(area.dragState, 1);
    const QPoint end = mousePixel(35, 5);
    mouseDrag(&area, mousePixel(20, 30), Qt::LeftButton);
    mouseDrag(&area, end, Qt::LeftButton);
    QCOMPARE(area.bandEnd, start);
    QCOMPARE(area.dragState, 1);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, end);
    QCOMPARE(selectedParts(area), QVector<KImportPart *>{m_a});
}

void TstCAMAreaMouse::moveHandle_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("state");
    QTest::newRow("on the centre") << QPoint(0, 0) << 3;
    QTest::newRow("2482 squared") << QPoint(49, 9) << 3;
    QTest::newRow("2500 squared") << QPoint(-30, 40) << 0;
    QTest::newRow("50 below") << QPoint(0, 50) << 0;
}

// Within 50 pixels of the selection centre (a squared distance of 2499 or less) the state is 3
// with the open hand; moving away returns it to 0 with the arrow.
void TstCAMAreaMouse::moveHandle()
{
    QFETCH(QPoint, offset);
    QFETCH(int, state);
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    mouseHover(&area, mousePixel(25, 25));
    mouseClickAt(&area, mousePixel(25, 25));
    QCOMPARE(selectedParts(area), QVector<KImportPart *>{m_a});
    QVERIFY(mouseNear(area.selectionCentre, QPointF(20, 20)));
    const QPoint centre = mousePixel(20, 20);
    QCOMPARE(centre, QPoint(92, 168));
    mouseHover(&area, centre + offset);
    QCOMPARE(area.dragState, state);
    QCOMPARE(area.cursor().shape(), state == 3 ? Qt::OpenHandCursor : Qt::ArrowCursor);
    mouseHover(&area, centre + QPoint(60, 0));
    QCOMPARE(area.dragState, 0);
    QCOMPARE(area.cursor().shape(), Qt::ArrowCursor);
}

// Pressed on the handle and dragged by (30, -20) pixels at 3.6 pixels a millimetre: A and its
// hole move by (30 / 3.6, 20 / 3.6), one move record stands, partsChanged comes once. Without
// a selection the same drag moves nothing.
void TstCAMAreaMouse::dragMovesTheSelection()
{
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    QVector<QVector<KSelectedPart> *> changed;
    connect(&area, &CAMArea::partsChanged, this,
            [&changed](QVector<KSelectedPart> *parts) { changed << parts; });
    const QPoint centre = mousePixel(20, 20);

    // No selection: a band from the centre, nothing moves.
    mouseHover(&area, centre);
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, centre);
    mouseDrag(&area, centre + QPoint(30, -20), Qt::LeftButton);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, centre + QPoint(30, -20));
    QVERIFY(mouseNear(firstPoint(m_a), QPointF(10, 10)));
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(changed.count(), 0);
    area.translateSelected(5, 5);
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(changed.count(), 0);

    mouseHover(&area, centre);
    mouseClickAt(&area, centre);
    QCOMPARE(selectedParts(area), QVector<KImportPart *>{m_a});
    mouseHover(&area, centre + QPoint(2, 1));
    QCOMPARE(area.dragState, 3);
    const QPoint grab = centre + QPoint(2, 1);
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, grab);
    QCOMPARE(area.dragState, 2);
    mouseDrag(&area, grab + QPoint(10, -5), Qt::LeftButton);
    QCOMPARE(area.moveOffset, QPointF(10, -5));
    mouseDrag(&area, grab + QPoint(30, -20), Qt::LeftButton);
    QCOMPARE(area.moveOffset, QPointF(30, -20));
    QVERIFY(mouseNear(firstPoint(m_a), QPointF(10, 10)));
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, grab + QPoint(30, -20));
    QCOMPARE(area.dragState, 0);
    const QPointF moved(10 + 30 / 3.6, 10 + 20 / 3.6);
    QVERIFY(mouseNear(firstPoint(m_a), moved, 1e-9));
    QVERIFY(mouseNear(firstPoint(m_hole), QPointF(12 + 30 / 3.6, 12 + 20 / 3.6), 1e-9));
    QVERIFY(mouseNear(firstPoint(m_b), QPointF(60, 10)));
    QCOMPARE(UndoList.size(), 1);
    QCOMPARE(UndoList.first()->type, int(KUndoRecord::Move));
    QVERIFY(std::abs(UndoList.first()->x - 30 / 3.6) < 1e-9);
    QVERIFY(std::abs(UndoList.first()->y - 20 / 3.6) < 1e-9);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), &area.selection);
    // The box follows the part.
    QVERIFY(mouseNear(area.selectionCentre, QPointF(20 + 30 / 3.6, 20 + 20 / 3.6), 1e-9));
}

void TstCAMAreaMouse::findPartRules_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("found");
    QTest::newRow("in the closed hole") << QPointF(7, 7) << "closed hole";
    QTest::newRow("by the open hole") << QPointF(26, 27) << "open hole";
    // 7.07 from the open hole, within its half size of 5 no more; 20 from the outline.
    QTest::newRow("open hole beyond its half size") << QPointF(20, 20) << "frame";
    // About 10.6 from the open hole, 5 from the frame's outline.
    QTest::newRow("outline nearer than the open hole") << QPointF(20, 35) << "frame";
    QTest::newRow("in no part") << QPointF(45, 45) << "";
}

// The part under a point, and the hover at the same point: a point inside the frame whose
// open hole lies farther than the frame's outline highlights the frame, as the click takes it.
void TstCAMAreaMouse::findPartRules()
{
    QFETCH(QPointF, point);
    QFETCH(QString, found);
    KImportPart *frame = canvasSquare(0, 0, 40, 0);
    KImportPart *closedHole = squareOf(5, 5, 10, true);
    KImportPart *openHole = openChain({25, 25}, {35, 25}, {35, 35});
    frame->appendPart(closedHole);
    frame->appendPart(openHole);
    frame->updatePaths(0.0, true);
    m_parts->add(frame);
    m_canvas->fit(&m_parts->list, QPointF(0, 0), QPointF(50, 50));
    m_canvas->shot();
    CAMArea &area = m_canvas->area;
    QVERIFY(!openHole->closed);
    QCOMPARE(openHole->x3pmax - openHole->x3pmin, QPointF(10, 10));

    const QHash<QString, KImportPart *> names{
        {"closed hole", closedHole}, {"open hole", openHole}, {"frame", frame}, {"", nullptr}};
    const QPointF pixel = area.toPixel(point.x(), point.y());
    QCOMPARE(area.findPart(pixel.x(), pixel.y()), names.value(found));
    area.highlight2Part(point.x(), point.y());
    // Outside every part the hover holds the nearest one.
    QCOMPARE(area.highlighted,
             QVector<KImportPart *>{found.isEmpty() ? frame : names.value(found)});
}

// Mode 3: with nothing selected a click picks the hole or part under it and announces it
// once; with a selection and no Shift the press starts a lead drag, which stays set after the
// release, and leaves the band's start at the earlier pick; Shift adds.
void TstCAMAreaMouse::leadPicks()
{
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_LEAD);
    QSignalSpy picked(&area, &CAMArea::signalLeadSelected);
    DebugCollector log;
    const QPoint inHole = mousePixel(14, 14);
    mouseHover(&area, inHole);
    QVERIFY(area.highlighted.isEmpty());
    mouseClickAt(&area, inHole);
    QCOMPARE(selectedParts(area), QVector<KImportPart *>{m_hole});
    QCOMPARE(picked.count(), 1);
    QVERIFY(logged("case CAM_SELECT_LEAD://LEAD true"));
    QVERIFY(!area.leadDrag);

    const QPoint inA = mousePixel(25, 12);
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, inA);
    QVERIFY(area.leadDrag);
    QCOMPARE(area.grabPos, QPointF(inA));
    QCOMPARE(area.bandStart, inHole);
    QVERIFY(logged("case CAM_SELECT_LEAD://LEAD false"));
    QVERIFY(logged("CAM_SELECT_LEAD://LEAD//MOCE??"));
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, inA);
    QVERIFY(area.leadDrag);
    QCOMPARE(selectedParts(area), QVector<KImportPart *>{m_hole});
    QCOMPARE(picked.count(), 1);

    mouseClickAt(&area, mousePixel(70, 20), Qt::ShiftModifier);
    QCOMPARE(selectedParts(area), (QVector<KImportPart *>{m_hole, m_b}));
    QCOMPARE(picked.count(), 2);
    // A click on nothing picks nothing and announces nothing.
    area.clearHighlight();
    mouseClickAt(&area, mousePixel(45, 45));
    QVERIFY(area.selection.isEmpty());
    QCOMPARE(picked.count(), 2);
}

// Mode 4: the hover finds the innermost entry under the mouse: the hole's inside A, A's
// between A's outline and its hole, none in empty space.
void TstCAMAreaMouse::sequenceHover()
{
    twoParts();
    makeSequence(&m_parts->list);
    QCOMPARE(SequenceList.size(), 3);
    QCOMPARE(SequenceList.at(0)->part, m_hole);
    QCOMPARE(SequenceList.at(1)->part, m_a);
    QCOMPARE(SequenceList.at(2)->part, m_b);
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_SEQUENCE);
    int paints = 0;
    PaintCounter counter(&paints);
    area.installEventFilter(&counter);
    mouseHover(&area, mousePixel(14, 14));
    QCOMPARE(area.sequenceHover, 0);
    QTRY_VERIFY(paints > 0);
    mouseHover(&area, mousePixel(25, 12));
    QCOMPARE(area.sequenceHover, 1);
    mouseHover(&area, mousePixel(70, 20));
    QCOMPARE(area.sequenceHover, 2);
    mouseHover(&area, mousePixel(45, 45));
    QCOMPARE(area.sequenceHover, -1);
    // An empty sequence: nothing under the mouse.
    clearSequence();
    mouseHover(&area, mousePixel(70, 20));
    QCOMPARE(area.sequenceHover, -1);
    mouseClickAt(&area, mousePixel(70, 20));
    QCOMPARE(area.sequenceNext, 0);
}

// A click on the entry at the next place keeps the order and advances the place; one before
// it changes nothing; a later one moves to the next place.
void TstCAMAreaMouse::sequenceClicks()
{
    twoParts();
    makeSequence(&m_parts->list);
    const QList<KSequencePart *> start = SequenceList;
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_SEQUENCE);
    QSignalSpy changed(&area, &CAMArea::sequenceChanged);

    mouseHover(&area, mousePixel(14, 14));
    mouseClickAt(&area, mousePixel(14, 14));
    QCOMPARE(SequenceList, start);
    QCOMPARE(area.sequenceNext, 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().first().toInt(), 1);

    mouseHover(&area, mousePixel(14, 14));
    mouseClickAt(&area, mousePixel(14, 14));
    QCOMPARE(SequenceList, start);
    QCOMPARE(area.sequenceNext, 1);
    QCOMPARE(changed.count(), 1);

    mouseHover(&area, mousePixel(70, 20));
    QCOMPARE(area.sequenceHover, 2);
    mouseClickAt(&area, mousePixel(70, 20));
    QCOMPARE(SequenceList, (QList<KSequencePart *>{start[0], start[2], start[1]}));
    QCOMPARE(area.sequenceNext, 2);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().first().toInt(), 2);
    // The last place filled: nothing more moves.
    mouseHover(&area, mousePixel(25, 12));
    mouseClickAt(&area, mousePixel(25, 12));
    QCOMPARE(area.sequenceNext, 3);
    mouseClickAt(&area, mousePixel(25, 12));
    QCOMPARE(area.sequenceNext, 3);
    QCOMPARE(changed.count(), 3);
}

// On the CAM page: a bridge drag of 2 pixels or more hands the drawing points of press and
// release to the page once, a shorter one nothing; a layer click gives the part under it the
// page's current layer and repaints.
void TstCAMAreaMouse::bridgeAndLayerOnThePage()
{
    QWidget window;
    window.resize(1366, 768);
    auto *page = new UCAM(&window, nullptr);
    window.show();
    CAMArea &area = *page->camArea;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KImportPart *part = m_parts->add(canvasSquare(10, 10, 20, 0));
    area.updateDxfView(&m_parts->list, QPointF(0, 0), QPointF(100, 50));
    area.grab();
    const QPointF from = area.toPixel(5, 20);
    const QPoint press(qRound(from.x()), qRound(from.y()));
    const QPointF a = area.toDrawing(press.x(), press.y());

    area.setSelectionMode(CAMArea::CAM_SELECT_BRIDGE);
    {
        DebugCollector log;
        QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, press);
        QCOMPARE(area.dragState, 100);
        mouseDrag(&area, press + QPoint(1, 0), Qt::LeftButton);
        QCOMPARE(area.bandEnd, press + QPoint(1, 0));
        QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, press + QPoint(1, 0));
        QCOMPARE(area.dragState, 0);
        QVERIFY(!logged("UCAM::testBridge"));
    }
    {
        DebugCollector log;
        const QPoint release = press + QPoint(120, 1);
        QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, press);
        mouseDrag(&area, release, Qt::LeftButton);
        QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, release);
        QCOMPARE(area.dragState, 0);
        const QPointF b = area.toDrawing(release.x(), release.y());
        const QStringList calls =
            DebugCollector::lines().filter(QStringLiteral("UCAM::testBridge"));
        QCOMPARE(calls.size(), 1);
        QStringList values = calls.first().split(' ', Qt::SkipEmptyParts);
        QVERIFY(values.size() >= 4);
        values = values.mid(values.size() - 4);
        QVERIFY(std::abs(values[0].toDouble() - a.x()) < 1e-3);
        QVERIFY(std::abs(values[1].toDouble() - a.y()) < 1e-3);
        QVERIFY(std::abs(values[2].toDouble() - b.x()) < 1e-3);
        QVERIFY(std::abs(values[3].toDouble() - b.y()) < 1e-3);
        QVERIFY(std::abs(b.x() - a.x() - 120 / area.scale) < 1e-9);
    }

    area.setSelectionMode(CAMArea::CAM_SELECT_LAYER);
    page->currentLayer = 3;
    int paints = 0;
    PaintCounter counter(&paints);
    area.installEventFilter(&counter);
    const QPointF inside = area.toPixel(20, 20);
    const QPoint at(qRound(inside.x()), qRound(inside.y()));
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(area.dragState, 50);
    paints = 0;
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(part->layer_id, 3);
    QCOMPARE(area.dragState, 0);
    QTRY_VERIFY(paints > 0);
    // A drag gives no layer.
    page->currentLayer = 5;
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, at + QPoint(2, 0));
    QCOMPARE(part->layer_id, 3);
    area.updateDxfView(nullptr, QPointF(0, 0), QPointF(100, 50));
}

// Mode 8: the press starts the ruler at its drawing point, moves stretch it, the release hides
// it.
void TstCAMAreaMouse::rulerFollowsTheDrag()
{
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    area.toggleRuler(1);
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_RULER));
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, mousePixel(10, 10));
    QCOMPARE(area.rulerVisible, 1);
    QVERIFY(mouseNear(area.rulerStart, QPointF(10, 10), 1e-9));
    QVERIFY(mouseNear(area.rulerEnd, QPointF(10, 10), 1e-9));
    mouseDrag(&area, mousePixel(40, 30), Qt::LeftButton);
    QVERIFY(mouseNear(area.rulerStart, QPointF(10, 10), 1e-9));
    QVERIFY(mouseNear(area.rulerEnd, QPointF(40, 30), 1e-9));
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, mousePixel(40, 30));
    QCOMPARE(area.rulerVisible, 0);
    // A move after the release leaves the hidden ruler's ends.
    mouseHover(&area, mousePixel(60, 40));
    QVERIFY(mouseNear(area.rulerEnd, QPointF(40, 30), 1e-9));
    QVERIFY(area.selection.isEmpty());
}

void TstCAMAreaMouse::altPans_data()
{
    QTest::addColumn<int>("mode");
    for (int mode : {0, 2, 3, 4, 5, 6, 7, 8, 9})
        QTest::newRow(qPrintable(QStringLiteral("mode %1").arg(mode))) << mode;
}

// Alt with the left button pans by exactly the mouse movement: the drawing point under the
// press stays under the mouse, step by step.
void TstCAMAreaMouse::altPans()
{
    QFETCH(int, mode);
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(mode);
    const QPoint press = mousePixel(50, 25);
    const QPointF grabbed = area.toDrawing(press.x(), press.y());
    QTest::mousePress(&area, Qt::LeftButton, Qt::AltModifier, press);
    for (const QPoint step : {QPoint(37, -21), QPoint(-80, 55), QPoint(3, 0)}) {
        const QPoint to = area.pressPos.toPoint() + step;
        mouseDrag(&area, to, Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(area.pressPos, QPointF(to));
        m_canvas->shot();
        QVERIFY2(mouseNear(area.toDrawing(to.x(), to.y()), grabbed, 1e-9),
                 qPrintable(QStringLiteral("(%1, %2)")
                                .arg(area.toDrawing(to.x(), to.y()).x())
                                .arg(area.toDrawing(to.x(), to.y()).y())));
    }
    QCOMPARE(area.zoom, 0.9);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::AltModifier, area.pressPos.toPoint());
}

// A right press clears a selection; with none it only records the press.
void TstCAMAreaMouse::rightButton()
{
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    mouseHover(&area, mousePixel(70, 20));
    mouseClickAt(&area, mousePixel(70, 20));
    QCOMPARE(area.selection.size(), 1);
    const QPoint bandStart = area.bandStart;
    QTest::mousePress(&area, Qt::RightButton, Qt::NoModifier, mousePixel(10, 40));
    QVERIFY(area.selection.isEmpty());
    QVERIFY(area.highlighted.isEmpty());
    QCOMPARE(area.pressPos, QPointF(mousePixel(10, 40)));
    QTest::mouseRelease(&area, Qt::RightButton, Qt::NoModifier, mousePixel(10, 40));

    mouseHover(&area, mousePixel(70, 20));
    QCOMPARE(area.highlighted, QVector<KImportPart *>{m_b});
    QTest::mousePress(&area, Qt::RightButton, Qt::NoModifier, mousePixel(30, 45));
    QCOMPARE(area.pressPos, QPointF(mousePixel(30, 45)));
    QCOMPARE(area.highlighted, QVector<KImportPart *>{m_b});
    QCOMPARE(area.dragState, 0);
    QCOMPARE(area.bandStart, bandStart);
    QTest::mouseRelease(&area, Qt::RightButton, Qt::NoModifier, mousePixel(30, 45));
    QVERIFY(area.selection.isEmpty());
}

void TstCAMAreaMouse::canvasKeys_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("escapeClears");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("parts") << 2 << true;
    QTest::newRow("leads") << 3 << true;
    QTest::newRow("sequence") << 4 << false;
    QTest::newRow("bridge") << 5 << false;
    QTest::newRow("layer") << 7 << false;
    QTest::newRow("ruler") << 8 << false;
}

// Delete asks for the selection's deletion in every mode, also with nothing selected; Escape
// clears it in modes 2 and 3; an auto-repeated press is taken and does nothing; both are
// accepted; a hidden canvas takes no key.
void TstCAMAreaMouse::canvasKeys()
{
    QFETCH(int, mode);
    QFETCH(bool, escapeClears);
    twoParts();
    CAMArea &area = m_canvas->area;
    area.selectionMode = mode;
    QSignalSpy deletes(&area, &CAMArea::deleteSelectedParts);
    QVERIFY(keyAccepted(&area, QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    QCOMPARE(deletes.count(), 1);

    area.appendSelectedParts(m_a, false);
    area.updateHighlight();
    QVERIFY(keyAccepted(&area, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, true));
    QVERIFY(keyAccepted(&area, QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, true));
    QCOMPARE(deletes.count(), 1);
    QCOMPARE(area.selection.size(), 1);
    QVERIFY(keyAccepted(&area, QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    QCOMPARE(deletes.count(), 2);
    QCOMPARE(area.selection.size(), 1);
    QVERIFY(keyAccepted(&area, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCOMPARE(area.selection.isEmpty(), escapeClears);
    QVERIFY(keyAccepted(&area, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));

    area.hide();
    QVERIFY(!keyAccepted(&area, QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    QVERIFY(!keyAccepted(&area, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCOMPARE(deletes.count(), 2);
}

// The keys the canvas does not handle go on unaccepted; Ctrl and Alt are recorded from every
// key event.
void TstCAMAreaMouse::otherKeysPassOn()
{
    twoParts();
    CAMArea &area = m_canvas->area;
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    QSignalSpy deletes(&area, &CAMArea::deleteSelectedParts);
    QVERIFY(!keyAccepted(&area, QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier));
    QVERIFY(area.ctrlHeld && !area.altHeld);
    QVERIFY(!keyAccepted(&area, QEvent::KeyPress, Qt::Key_R, Qt::AltModifier));
    QVERIFY(!area.ctrlHeld && area.altHeld);
    QVERIFY(!keyAccepted(&area, QEvent::KeyPress, Qt::Key_T, Qt::NoModifier));
    QVERIFY(!area.ctrlHeld && !area.altHeld);
    QVERIFY(!keyAccepted(&area, QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier));
    // The Ctrl key itself, as the window system sends it: the state before the press, and
    // before the release (the event reports the state after).
    QVERIFY(!keyAccepted(&area, QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier));
    QVERIFY(area.ctrlHeld);
    QVERIFY(!keyAccepted(&area, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier));
    QVERIFY(!area.ctrlHeld);
    QVERIFY(!keyAccepted(&area, QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, true));
    QCOMPARE(deletes.count(), 0);
}

void TstCAMAreaMouse::showAndHideTracking()
{
    CAMArea &area = m_canvas->area;
    QVERIFY(area.isVisible());
    QVERIFY(area.hasMouseTracking());
    area.hide();
    QVERIFY(!area.hasMouseTracking());
    area.show();
    QVERIFY(area.hasMouseTracking());
}

// On the shown CAM page the canvas has the focus; the keys it leaves reach the page: Ctrl+Z
// undoes, R and T turn the selection, Ctrl+S writes its line; its own Delete deletes at once.
void TstCAMAreaMouse::pageKeysThroughTheCanvas()
{
    QWidget window;
    window.resize(1366, 768);
    auto *page = new UCAM(&window, nullptr);
    UCAM::Parts = new QVector<KImportPart *>;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), page->camArea);
    CAMArea &area = *page->camArea;
    KImportPart *part = canvasSquare(0, 0, 20, 0);
    page->addPartToProject(part);
    area.selectionMode = CAMArea::CAM_SELECT_PART;
    area.appendSelectedParts(part, false);
    area.updateHighlight();
    page->translateSelectedParts(5, 0);
    QCOMPARE(UndoList.size(), 1);
    QVERIFY(mouseNear(firstPoint(part), QPointF(5, 0), 1e-9));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(UndoList.isEmpty());
    QVERIFY(mouseNear(firstPoint(part), QPointF(0, 0), 1e-9));
    area.appendSelectedParts(part, false);
    area.updateHighlight();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
    QCOMPARE(UndoList.size(), 1);
    QCOMPARE(UndoList.last()->type, int(KUndoRecord::Rotate));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T);
    QCOMPARE(UndoList.size(), 2);
    {
        DebugCollector log;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(logged("UCAD===Ctrl+S==SAVE Project"));
    }
    // The canvas's Delete: at once, without the page's arming press.
    QCOMPARE(QApplication::focusWidget(), page->camArea);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QVERIFY(UCAM::Parts->isEmpty());
    QCOMPARE(area.deletePending, 0);
    QCOMPARE(UndoList.size(), 3);
    page->doUndo();
    QCOMPARE(*UCAM::Parts, QVector<KImportPart *>{part});
    clearUndoLists();
}

// While a worker run is held, a click and a band select nothing and a drag on the handle moves
// nothing; the wheel still zooms.
void TstCAMAreaMouse::heldRunPicksNothing()
{
    QWidget window;
    window.resize(1366, 768);
    auto *page = new UCAM(&window, nullptr);
    UCAM::Parts = new QVector<KImportPart *>;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CAMArea &area = *page->camArea;
    KImportPart *part = canvasSquare(0, 0, 20, 0);
    page->addPartToProject(part);
    area.updateDxfView(UCAM::Parts, QPointF(0, 0), QPointF(100, 50));
    area.grab();
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    const QPointF c = area.toPixel(10, 10);
    const QPoint centre(qRound(c.x()), qRound(c.y()));
    mouseHover(&area, centre);
    mouseClickAt(&area, centre);
    QCOMPARE(selectedParts(area), QVector<KImportPart *>{part});
    mouseHover(&area, centre);
    QCOMPARE(area.dragState, 3);

    g_mouseHeld.store(false);
    LeadSearchTrialHook = holdMouseRun;
    QVector<KImportPart *> given{canvasSquare(0, 0, 10, 0)};
    page->addToProject(&given);
    QVERIFY(page->projectRun);
    QVERIFY(g_mouseArrived.tryAcquire(1, 60000));
    QVERIFY(KCamProject::projectBusy());

    // The drag on the handle.
    const int records = UndoList.size();
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, centre);
    mouseDrag(&area, centre + QPoint(40, 0), Qt::LeftButton);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, centre + QPoint(40, 0));
    QVERIFY(mouseNear(firstPoint(part), QPointF(0, 0), 1e-12));
    QCOMPARE(UndoList.size(), records);
    QCOMPARE(area.dragState, 0);
    // A click on the part, and a band around it, after the selection was cleared.
    area.clearHighlight();
    mouseHover(&area, centre);
    QVERIFY(area.highlighted.isEmpty());
    mouseClickAt(&area, centre);
    QVERIFY(area.selection.isEmpty());
    const QPointF lo = area.toPixel(-5, -5), hi = area.toPixel(25, 25);
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, lo.toPoint());
    mouseDrag(&area, hi.toPoint(), Qt::LeftButton);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, hi.toPoint());
    QVERIFY(area.selection.isEmpty());
    // The wheel zooms, and the cursor position is still reported.
    QSignalSpy position(&area, &CAMArea::mouseChanged);
    mouseHover(&area, centre);
    QCOMPARE(position.count(), 1);
    const double zoom = area.zoom;
    QWheelEvent wheel(QPointF(centre), area.mapToGlobal(centre), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&area, &wheel);
    QCOMPARE(area.zoom, zoom * 1.25);

    g_mouseGo.release();
    QTRY_VERIFY_WITH_TIMEOUT(!page->projectRun && !KCamProject::projectBusy(), 60000);
    LeadSearchTrialHook = nullptr;
    qDeleteAll(given);
    clearUndoLists();
}

void TstCAMAreaMouse::badInputChangesNothing_data()
{
    QTest::addColumn<int>("mode");
    for (int mode : {2, 3, 4, 5, 7, 8})
        QTest::newRow(qPrintable(QStringLiteral("mode %1").arg(mode))) << mode;
}

// No part list, then parts without segments and a one-segment part that claims to be closed:
// hovers, clicks and bands in every picking mode select, move and order nothing; the short
// part is marked open when the hover examines it.
void TstCAMAreaMouse::badInputChangesNothing()
{
    QFETCH(int, mode);
    CAMArea &area = m_canvas->area;
    m_canvas->fit(nullptr);
    m_canvas->shot();
    area.setSelectionMode(mode);
    QSignalSpy sequence(&area, &CAMArea::sequenceChanged);
    const auto play = [&area] {
        mouseHover(&area, mousePixel(20, 20));
        mouseClickAt(&area, mousePixel(20, 20));
        QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, mousePixel(1, 1));
        mouseDrag(&area, mousePixel(99, 49), Qt::LeftButton);
        QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, mousePixel(99, 49));
    };
    play();
    QVERIFY(area.selection.isEmpty() && area.highlighted.isEmpty());

    KImportPart *empty = m_parts->add(new KImportPart(1, QStringLiteral("0")));
    KImportPart *stroke = m_parts->add(new KImportPart(1, QStringLiteral("0")));
    stroke->appendCmd(lineOf(10, 10, 30, 10));
    stroke->closed = true;
    m_canvas->fit(&m_parts->list);
    m_canvas->shot();
    area.setSelectionMode(mode);
    play();
    QVERIFY(area.selection.isEmpty());
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(sequence.count(), 0);
    QCOMPARE(empty->import_2d->size(), 0);
    QCOMPARE(stroke->import_2d->size(), 1);
    if (mode == CAMArea::CAM_SELECT_PART) {
        // Examined by the hover, the stroke is open; neither part has a cut path for a band
        // or a contour that holds a click.
        QVERIFY(!stroke->closed);
        QVERIFY(area.highlighted.isEmpty() || area.highlighted == QVector<KImportPart *>{stroke});
    }
}

// Event positions become whole pixels, halves rounding up, for the press as for the move.
void TstCAMAreaMouse::pixelsRoundHalvesUp()
{
    CAMArea &area = m_canvas->area;
    m_canvas->fit(nullptr);
    const auto send = [&area](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, area.mapToGlobal(at.toPoint()), Qt::LeftButton,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&area, &event);
    };
    send(QEvent::MouseMove, QPointF(10.5, 20.49));
    QCOMPARE(area.mousePos, QPointF(11, 20));
    send(QEvent::MouseMove, QPointF(-0.5, 7.5));
    QCOMPARE(area.mousePos, QPointF(0, 8));
    area.setSelectionMode(CAMArea::CAM_SELECT_PART);
    send(QEvent::MouseButtonPress, QPointF(30.5, 40.5));
    QCOMPARE(area.bandStart, QPoint(31, 41));
    QCOMPARE(area.pressPos, QPointF(31, 41));
}

ZEL_TEST(TstCAMAreaMouse)

// The canvas on the CAD/CAM screen of the factory profile after a drawing came in through the
// import panel, as an operator meets it.
class TstCAMAreaRoad : public QObject
{
    Q_OBJECT

private slots:
    void rulerPanAndUndoAfterImport();
};

// The ruler button and a drag show the ruler from the press point, gone at the release; Alt
// with the left button pans; Ctrl+Z, with the canvas focused by the clicks, still undoes the
// import.
void TstCAMAreaRoad::rulerPanAndUndoAfterImport()
{
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    QWidget workScreen;
    UCADCAM *screen = cadCamWithPlate(rig, workScreen);
    QVERIFY(screen);
    UCAM &page = *screen->camPage;

    CAMArea &area = *page.camArea;
    QVERIFY(area.isVisible());
    QApplication::setActiveWindow(&workScreen);
    QTRY_COMPARE(QApplication::activeWindow(), &workScreen);
    area.grab();
    const int mode = area.selectionMode;
    pressButton(page.rulerButton);
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_RULER));
    const QPoint press(area.width() / 3, area.height() / 2);
    const QPointF start = area.toDrawing(press.x(), press.y());
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(QApplication::focusWidget(), &area);
    QCOMPARE(area.rulerVisible, 1);
    QVERIFY(mouseNear(area.rulerStart, start));
    const QPoint end = press + QPoint(120, -60);
    mouseDrag(&area, end, Qt::LeftButton);
    QVERIFY(mouseNear(area.rulerEnd, area.toDrawing(end.x(), end.y())));
    QVERIFY(mouseNear(area.rulerStart, start));
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, end);
    QCOMPARE(area.rulerVisible, 0);
    pressButton(page.rulerButton);
    QCOMPARE(area.selectionMode, mode);

    const QPointF grabbed = area.toDrawing(press.x(), press.y());
    QTest::mousePress(&area, Qt::LeftButton, Qt::AltModifier, press);
    mouseDrag(&area, press + QPoint(40, 25), Qt::LeftButton, Qt::AltModifier);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::AltModifier, press + QPoint(40, 25));
    area.grab();
    QVERIFY(mouseNear(area.toDrawing(press.x() + 40, press.y() + 25), grabbed, 1e-9));

    QCOMPARE(QApplication::focusWidget(), &area);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(UCAM::Parts->isEmpty());
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(RedoList.size(), 1);
    clearUndoLists();
}

ZEL_TEST(TstCAMAreaRoad)
#include "tst_camarea_mouse.moc"
