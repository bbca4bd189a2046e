// The CAM page's bridges and tabs on a real core object (kerf 1, lead size 8, bridge width 2),
// the page shown at 1366 x 768: a ring bridged from outside into its hole becomes one closed
// part with cut paths, leads and its sequence; a bridge across nothing, without a project and
// while the project is busy; undo after a bridge, and after a move and a bridge; the bridge
// drawn by a drag in the bridge mode; the width fields and their rule (a width of 0 from the
// profile among them); the mode buttons and the strips' places. On the factory profile after
// an import: the road an operator takes to bridge the plate into its hole.
#include "cadcamrig.h"
#include "canvasrig.h"

#include <cam/kbridgecut.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cadcam/camarea.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <nc/kimport2d.h>
#include <screen/klabel.h>
#include <screen/kxbutton.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QMouseEvent>
#include <QtTest>

#include <cmath>
#include <memory>

namespace
{

// The ring: an outline of radius 20 about the origin with a hole of radius 10, both starting
// at their point on +X.
KImportPart *pageRing()
{
    KImportPart *outline = circleOf(0, 0, 20);
    outline->appendPart(circleOf(0, 0, 10));
    return outline;
}

// Every segment end of the parts and their holes.
QVector<QPointF> bridgeEnds(const QVector<KImportPart *> *parts)
{
    QVector<QPointF> ends;
    if (!parts)
        return ends;
    for (const KImportPart *part : KBridgeCut::partsOfTrees(*parts)) {
        for (const KImport2D *s : *part->import_2d)
            ends << QPointF(s->start.x, s->start.y) << QPointF(s->end.x, s->end.y);
    }
    return ends;
}

// Whether some segment end lies strictly inside the band |y - cy| < h, x1 < x < x2.
bool endInStrip(const QVector<KImportPart *> *parts, double x1, double x2, double cy, double h)
{
    for (const QPointF &p : bridgeEnds(parts)) {
        if (p.x() > x1 + 1e-9 && p.x() < x2 - 1e-9 && std::abs(p.y() - cy) < h - 1e-9)
            return true;
    }
    return false;
}

// Whether a line segment of the part joins the two points (either way).
bool hasLine(const KImportPart *part, QPointF a, QPointF b, double tolerance = 1e-6)
{
    const auto at = [tolerance](const X3Point &p, QPointF q) {
        return std::abs(p.x - q.x()) <= tolerance && std::abs(p.y - q.y()) <= tolerance;
    };
    for (const KImport2D *s : *part->import_2d) {
        if (s->action == KImport2D::Line &&
            ((at(s->start, a) && at(s->end, b)) || (at(s->start, b) && at(s->end, a))))
            return true;
    }
    return false;
}

void bridgeDrag(QWidget *widget, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                     Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QRect bridgeDesign(ZelItemsWidget *panel, QWidget *widget)
{
    int x = -1, y = -1, w = -1, h = -1;
    if (!panel->getFlexData(widget, x, y, w, h))
        return QRect();
    return QRect(x, y, w, h);
}

void typeWidth(KLabel *field, const QString &text)
{
    field->setText(text);
    emit field->dataChanged(text);
}

} // namespace

class TstUCAMBridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void ringBecomesOneClosedPart();
    void bridgeAcrossNothing();
    void noProjectAndBusyProject();
    void undoKeepsTheGeometry();
    void moveBridgeAndUndoTwice();
    void dragInBridgeMode();
    void widthEntries_data();
    void widthEntries();
    void zeroWidthFromTheProfile();
    void modeButtons();
    void stripPlaces();

private:
    std::unique_ptr<CanvasScope> m_scope;
    std::unique_ptr<QWidget> m_window;
    UCAM *m_page = nullptr;
};

void TstUCAMBridge::initTestCase()
{
    m_scope = std::make_unique<CanvasScope>();
    m_scope->loadPageProfile();
}

void TstUCAMBridge::init()
{
    m_scope->reset();
    // The widths the tests stored in the profile go with them.
    m_scope->core->removeItem(QStringLiteral("cnc-cfg-cam"));
    m_scope->core->setGVariable(8750, 0);
    m_scope->core->setGVariable(8751, 0);
    m_scope->core->xml_cfg.cam_bridge_width = 2.0;
    m_scope->core->xml_cfg.cam_tab_width = 0.1;
    m_window = std::make_unique<QWidget>();
    m_window->resize(1366, 768);
    m_page = new UCAM(m_window.get(), nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_page->bridgeWidth, 2.0);
}

void TstUCAMBridge::cleanup()
{
    KCamProject::clearBusy();
    m_window.reset();
    m_page = nullptr;
    clearUndoLists();
    ProjectChanged.store(false);
}

void TstUCAMBridge::cleanupTestCase()
{
    m_scope.reset();
}

// The strip from (-30, 0) to (0, 0), 2 wide: the stretches between y = -1 and 1 go, the
// edges run from the outline's crossings (-sqrt(399), +-1) to the hole's (-sqrt(99), +-1);
// one closed part at depth 0 with cut paths and leads is left, the sequence holds it. One
// empty copy record is pushed, the redo steps are gone, the working list is empty.
void TstUCAMBridge::ringBecomesOneClosedPart()
{
    UCAM &page = *m_page;
    page.addPartToProject(pageRing());
    QCOMPARE(UCAM::Parts->size(), 1);
    RedoList << new KUndoRecord;
    const int undoSteps = UndoList.size();
    page.testBridge(-30, 0, 0, 0);

    QCOMPARE(UCAM::Parts->size(), 1);
    KImportPart *part = UCAM::Parts->first();
    QVERIFY(part->closed);
    QCOMPARE(part->external_count, 0);
    QVERIFY(!part->children || part->children->isEmpty());
    const double outer = std::sqrt(399.0);
    const double inner = std::sqrt(99.0);
    QVERIFY(hasLine(part, {-outer, 1}, {-inner, 1}));
    QVERIFY(hasLine(part, {-outer, -1}, {-inner, -1}));
    QVERIFY(!endInStrip(UCAM::Parts, -30, 0, 0, 1));
    QVERIFY(!part->OutContours.isEmpty());
    QCOMPARE(part->leads.size(), part->OutContours.size() + part->OutIslands.size());
    QVERIFY(!SequenceList.isEmpty());
    for (const KSequencePart *entry : qAsConst(SequenceList))
        QCOMPARE(entry->part, part);
    QCOMPARE(UndoList.size(), undoSteps + 1);
    QCOMPARE(UndoList.last()->type, int(KUndoRecord::Copy));
    QVERIFY(UndoList.last()->parts.isEmpty());
    QVERIFY(RedoList.isEmpty());
    QVERIFY(page.bridgePieces.isEmpty());
    QVERIFY(ProjectChanged.load());
}

// Nothing crossed: the part unchanged, one empty record pushed, the redo steps gone, the
// sequence made anew.
void TstUCAMBridge::bridgeAcrossNothing()
{
    UCAM &page = *m_page;
    page.addPartToProject(squareOf(0, 0, 10, true));
    KImportPart *square = UCAM::Parts->first();
    const QVector<QPointF> before = bridgeEnds(UCAM::Parts);
    clearSequence();
    RedoList << new KUndoRecord;
    const int undoSteps = UndoList.size();
    page.testBridge(20, 0, 30, 0);
    QCOMPARE(*UCAM::Parts, QVector<KImportPart *>{square});
    QCOMPARE(bridgeEnds(UCAM::Parts), before);
    QCOMPARE(UndoList.size(), undoSteps + 1);
    QVERIFY(UndoList.last()->parts.isEmpty());
    QVERIFY(RedoList.isEmpty());
    QCOMPARE(SequenceList.size(), 1);
    QCOMPARE(SequenceList.first()->part, square);

    // A line of no length through the square's middle cuts nothing either.
    page.testBridge(5, 5, 5, 5);
    QCOMPARE(*UCAM::Parts, QVector<KImportPart *>{square});
    QCOMPARE(bridgeEnds(UCAM::Parts), before);
}

// Without a project nothing happens; while the project is busy the bridge is refused and
// says so.
void TstUCAMBridge::noProjectAndBusyProject()
{
    UCAM &page = *m_page;
    QVERIFY(!UCAM::Parts);
    page.testBridge(-30, 0, 0, 0);
    QVERIFY(!UCAM::Parts);
    QVERIFY(UndoList.isEmpty());

    page.addPartToProject(pageRing());
    const QVector<QPointF> before = bridgeEnds(UCAM::Parts);
    const int undoSteps = UndoList.size();
    KCamProject::setBusy(QStringLiteral("a test"));
    {
        DebugCollector log;
        page.testBridge(-30, 0, 0, 0);
        QVERIFY(DebugCollector::lines().join('\n').contains(
            QLatin1String("UCAM::testBridge(double, double, double, double) is not done: the "
                          "project is busy with a test")));
    }
    KCamProject::clearBusy();
    QCOMPARE(bridgeEnds(UCAM::Parts), before);
    QCOMPARE(UndoList.size(), undoSteps);
}

// Undo right after a bridge keeps the geometry and moves the record to the redo list.
void TstUCAMBridge::undoKeepsTheGeometry()
{
    UCAM &page = *m_page;
    page.addPartToProject(pageRing());
    page.testBridge(-30, 0, 0, 0);
    const QVector<QPointF> bridged = bridgeEnds(UCAM::Parts);
    KUndoRecord *record = UndoList.last();
    page.doUndo();
    QCOMPARE(bridgeEnds(UCAM::Parts), bridged);
    QCOMPARE(RedoList, QList<KUndoRecord *>{record});
}

// A move of the ring, a bridge across it, then undo twice: the move's record no longer names
// the ring the bridge took apart, so the second undo changes no part (and touches nothing
// freed).
void TstUCAMBridge::moveBridgeAndUndoTwice()
{
    UCAM &page = *m_page;
    page.addPartToProject(pageRing());
    clearUndoLists();
    KSelectedPart entry;
    entry.part = UCAM::Parts->first();
    page.camArea->selection = {entry};
    page.translateSelectedParts(5, 0);
    QCOMPARE(UndoList.size(), 1);
    QCOMPARE(UndoList.first()->parts.size(), 1);
    page.testBridge(-25, 0, 5, 0);
    QCOMPARE(UndoList.size(), 2);
    QVERIFY(UndoList.first()->parts.isEmpty());
    QVERIFY(page.camArea->selection.isEmpty());
    const QVector<QPointF> bridged = bridgeEnds(UCAM::Parts);
    page.doUndo();
    page.doUndo();
    QCOMPARE(bridgeEnds(UCAM::Parts), bridged);
    QCOMPARE(RedoList.size(), 2);
}

// In the bridge mode a drag on the canvas makes the bridge from the press to the release.
void TstUCAMBridge::dragInBridgeMode()
{
    UCAM &page = *m_page;
    page.addPartToProject(pageRing());
    page.updateView();
    pressButton(page.bridgeToolbarButton);
    pressButton(page.bridgeButton);
    CAMArea &area = *page.camArea;
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_BRIDGE));
    area.grab();
    const QPointF from = area.toPixel(-30, 0);
    const QPointF to = area.toPixel(0, 0);
    const QPoint press(qRound(from.x()), qRound(from.y()));
    const QPoint release(qRound(to.x()), qRound(to.y()));
    const QPointF a = area.toDrawing(press.x(), press.y());
    const QPointF b = area.toDrawing(release.x(), release.y());
    QCOMPARE(press.y(), release.y());
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, press);
    bridgeDrag(&area, release, Qt::LeftButton);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, release);

    QCOMPARE(UCAM::Parts->size(), 1);
    KImportPart *part = UCAM::Parts->first();
    QVERIFY(part->closed);
    QVERIFY(!endInStrip(UCAM::Parts, a.x(), b.x(), a.y(), 1));
    const double y = a.y() + 1;
    QVERIFY(hasLine(part, {-std::sqrt(400 - y * y), y}, {-std::sqrt(100 - y * y), y}));
}

void TstUCAMBridge::widthEntries_data()
{
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("stored");
    for (bool tabs : {false, true}) {
        const char *which = tabs ? "tab " : "bridge ";
        QTest::newRow(QByteArray(which).append("too small")) << tabs << "0.0005"
                                                             << "0.1" << 0.1 << "0.1";
        QTest::newRow(QByteArray(which).append("no number")) << tabs << "abc"
                                                             << "0.1" << 0.1 << "0.1";
        QTest::newRow(QByteArray(which).append("smallest")) << tabs << "0.001"
                                                            << "0.001" << 0.001 << "0.001";
        QTest::newRow(QByteArray(which).append("wide")) << tabs << " 2.5 "
                                                        << " 2.5 " << 2.5 << "2.5";
    }
}

// Each entry shows and uses its width (the rule's 0.1 for a text that is no number or below
// 0.001) and stores it in the core object and the profile item, made when missing.
void TstUCAMBridge::widthEntries()
{
    QFETCH(bool, tabs);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, width);
    QFETCH(QString, stored);
    UCAM &page = *m_page;
    ZelCNC &core = *m_scope->core;
    QVERIFY(!core.getItem(QStringLiteral("cnc-cfg-cam")));
    KLabel *field = tabs ? page.tabWidthDisplay : page.bridgeWidthDisplay;
    typeWidth(field, typed);
    QCOMPARE(field->text(), shown);
    QCOMPARE(tabs ? page.tabWidth : page.bridgeWidth, width);
    QCOMPARE(tabs ? core.xml_cfg.cam_tab_width : core.xml_cfg.cam_bridge_width, width);
    KXmlItem *item = core.getItem(QStringLiteral("cnc-cfg-cam"));
    QVERIFY(item);
    QCOMPARE(item->attribute(QLatin1String(tabs ? "tab_width" : "bridge_width")), stored);
    // The other width is left alone.
    QCOMPARE(tabs ? page.bridgeWidth : page.tabWidth, tabs ? 2.0 : 0.1);
}

// A profile whose bridge width is 0: the field shows 0.1 after init, and a bridge of the ring
// throws away the stretches between y = -0.05 and 0.05 only.
void TstUCAMBridge::zeroWidthFromTheProfile()
{
    UCAM &page = *m_page;
    ZelCNC &core = *m_scope->core;
    KXmlItem *item = core.addItem(QStringLiteral("cnc-cfg-cam"), 0);
    item->setAttribute(QStringLiteral("bridge_width"), QStringLiteral("0"));
    page.init();
    QCOMPARE(page.bridgeWidthDisplay->text(), QStringLiteral("0.1"));
    QCOMPARE(page.bridgeWidth, 0.1);
    page.addPartToProject(pageRing());
    page.testBridge(-30, 0, 0, 0);
    QCOMPARE(UCAM::Parts->size(), 1);
    KImportPart *part = UCAM::Parts->first();
    QVERIFY(part->closed);
    const double y = 0.05;
    QVERIFY(hasLine(part, {-std::sqrt(400 - y * y), y}, {-std::sqrt(100 - y * y), y}));
    QVERIFY(hasLine(part, {-std::sqrt(400 - y * y), -y}, {-std::sqrt(100 - y * y), -y}));
    QVERIFY(!endInStrip(UCAM::Parts, -30, 0, 0, y));

    // A width of 0 set on the page after init is taken the same way, and shown.
    page.bridgeWidth = 0;
    page.bridgeWidthDisplay->setText(QStringLiteral("0"));
    page.testBridge(100, 0, 120, 0);
    QCOMPARE(page.bridgeWidth, 0.1);
    QCOMPARE(page.bridgeWidthDisplay->text(), QStringLiteral("0.1"));
}

// The bridge button turns the canvas to mode 5 and itself to 1, again to 0 and 0; the tabs
// button the same with mode 9, logging its old value; hiding a strip returns the canvas to
// mode 0 and keeps the button's value.
void TstUCAMBridge::modeButtons()
{
    UCAM &page = *m_page;
    CAMArea &area = *page.camArea;
    pressButton(page.bridgeToolbarButton);
    QVERIFY(page.bridgeToolbar->isVisible());
    pressButton(page.bridgeButton);
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_BRIDGE));
    QCOMPARE(page.bridgeButton->value, 1.0);
    // The sheet stays drawn.
    QVERIFY(area.showSheet);
    pressButton(page.bridgeButton);
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_NONE));
    QCOMPARE(page.bridgeButton->value, 0.0);
    pressButton(page.bridgeButton);
    pressButton(page.bridgeToolbarButton);
    QVERIFY(page.bridgeToolbar->isHidden());
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_NONE));
    QCOMPARE(page.bridgeButton->value, 1.0);

    pressButton(page.tabsToolbarButton);
    QVERIFY(page.tabsToolbar->isVisible());
    {
        DebugCollector log;
        pressButton(page.tabsButton);
        QVERIFY(DebugCollector::lines().contains(QStringLiteral("UCAM::toggleJointMode() 0")));
    }
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_TABS));
    QCOMPARE(page.tabsButton->value, 1.0);
    {
        DebugCollector log;
        pressButton(page.tabsButton);
        QVERIFY(DebugCollector::lines().contains(QStringLiteral("UCAM::toggleJointMode() 1")));
    }
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_NONE));
    QCOMPARE(page.tabsButton->value, 0.0);
    pressButton(page.tabsButton);
    pressButton(page.tabsToolbarButton);
    QVERIFY(page.tabsToolbar->isHidden());
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_NONE));
    QCOMPARE(page.tabsButton->value, 1.0);
}

// Both strips: the button at (10, 27) 27 x 27, the field at (47, 30) 60 x 22; the field shows
// the width on show.
void TstUCAMBridge::stripPlaces()
{
    UCAM &page = *m_page;
    for (ZelItemsWidget *strip : {page.bridgeToolbar, page.tabsToolbar}) {
        const bool bridge = strip == page.bridgeToolbar;
        QCOMPARE(bridgeDesign(strip, bridge ? page.bridgeButton : page.tabsButton),
                 QRect(10, 27, 27, 27));
        QCOMPARE(bridgeDesign(strip, bridge ? page.bridgeWidthDisplay : page.tabWidthDisplay),
                 QRect(47, 30, 60, 22));
        QCOMPARE(bridgeDesign(&page, strip), QRect(413, 64, 905, 70));
        QCOMPARE(strip->baseWidth, 905);
        QCOMPARE(strip->baseHeight, 70);
    }
    QCOMPARE(page.bridgeWidthDisplay->text(), QStringLiteral("2"));
    QCOMPARE(page.tabWidthDisplay->text(), QStringLiteral("0.1"));
}

// On the factory profile, after the plate came in through the import panel: the bridge switch
// (its field at 0.2) and the strip's bridge button, then a drag from outside the plate into
// its hole: the plate is cut by a strip 0.2 wide and stays one closed part.
class TstUCAMBridgeRoad : public QObject
{
    Q_OBJECT

private slots:
    void plateBridgedIntoItsHole();
};

void TstUCAMBridgeRoad::plateBridgedIntoItsHole()
{
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    QWidget workScreen;
    UCADCAM *screen = cadCamWithPlate(rig, workScreen);
    QVERIFY(screen);
    UCAM &page = *screen->camPage;
    pressButton(page.addContourButton);
    QVERIFY(page.addContour->isHidden());
    KImportPart *plate = UCAM::Parts->first();
    QVERIFY(plate->children && plate->children->size() == 1);
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    plate->fillBound(&lo, &hi);
    const QPointF centre = (lo + hi) / 2;

    pressButton(page.bridgeToolbarButton);
    QVERIFY(page.bridgeToolbar->isVisible());
    QCOMPARE(page.bridgeWidthDisplay->text(), QStringLiteral("0.2"));
    pressButton(page.bridgeButton);
    CAMArea &area = *page.camArea;
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_BRIDGE));
    area.grab();
    const QPointF from = area.toPixel(lo.x() - 10, centre.y());
    const QPointF to = area.toPixel(centre.x(), centre.y());
    const QPoint press(qRound(from.x()), qRound(from.y()));
    const QPoint release(qRound(to.x()), qRound(to.y()));
    const QPointF a = area.toDrawing(press.x(), press.y());
    const QPointF b = area.toDrawing(release.x(), release.y());
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, press);
    bridgeDrag(&area, release, Qt::LeftButton);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, release);

    QCOMPARE(UCAM::Parts->size(), 1);
    KImportPart *part = UCAM::Parts->first();
    QVERIFY(part->closed);
    QVERIFY(!part->children || part->children->isEmpty());
    QVERIFY(!part->OutContours.isEmpty());
    QVERIFY(!endInStrip(UCAM::Parts, a.x(), b.x(), a.y(), 0.1));
    // The strip's two edges, 0.2 apart, from the plate's left side to the hole.
    int edges = 0;
    for (const KImport2D *s : *part->import_2d) {
        if (s->action == KImport2D::Line && std::abs(s->start.y - s->end.y) < 1e-9 &&
            std::abs(std::abs(s->start.y - a.y()) - 0.1) < 1e-9)
            ++edges;
    }
    QCOMPARE(edges, 2);
    QVERIFY(area.parts == UCAM::Parts);
}

ZEL_TEST(TstUCAMBridge)
ZEL_TEST(TstUCAMBridgeRoad)

#include "tst_ucam_bridge.moc"
