// The CAM page's edits of the selected parts on a real core object, with parts the tests build
// (kerf 1, lead size 8, kerf side 0 unless said): moving, rotating, mirroring and scaling with
// their undo and redo, the kerf the remade paths store on the inner kerf side, copies through
// a real given-parts run, deleting a hole, the undo and redo lists after edits and empty
// selections, the tool fields, the page's keys as they arrive at the focus widget, the busy
// gate, and the select toolbar's places in both orientations.
#include "../cam/partbuilders.h"
#include "canvasrig.h"

#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kprojectrun.h>
#include <cam/kselectedpart.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace
{

// Every segment end of a part and of its holes, in order.
QVector<QPointF> editPoints(const KImportPart *part)
{
    QVector<QPointF> points;
    for (const KImport2D *s : *part->import_2d)
        points << QPointF(s->start.x, s->start.y) << QPointF(s->end.x, s->end.y);
    if (part->children)
        for (const KImportPart *hole : *part->children)
            points += editPoints(hole);
    return points;
}

bool editPointsNear(const QVector<QPointF> &a, const QVector<QPointF> &b, double tol)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::abs(a[i].x() - b[i].x()) > tol || std::abs(a[i].y() - b[i].y()) > tol)
            return false;
    return true;
}

// The box of a part's segments.
QRectF editBox(const KImportPart *part)
{
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    part->fillBound(&lo, &hi);
    return QRectF(lo, hi);
}

bool editRectNear(const QRectF &a, const QRectF &b, double tol = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tol && std::abs(a.y() - b.y()) <= tol &&
           std::abs(a.width() - b.width()) <= tol && std::abs(a.height() - b.height()) <= tol;
}

QString editRectText(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The box of a contour's vertices.
QRectF editPathBox(const KContour *contour)
{
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    for (const cavc_vertex &v : contour->vertices) {
        lo = QPointF(std::min(lo.x(), v.x), std::min(lo.y(), v.y));
        hi = QPointF(std::max(hi.x(), v.x), std::max(hi.y(), v.y));
    }
    return QRectF(lo, hi);
}

KImportPart *editRectangle(double x, double y, double w, double h)
{
    return polygonOf({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// The select toolbar's button of an edit, pressed, with the tool fields at 3 (move), 30
// (rotate) and 2 (scale).
void pressEdit(UCAM &page, const QString &edit)
{
    page.moveLengthDisplay->setText(QStringLiteral("3"));
    page.rotateAngleDisplay->setText(QStringLiteral("30"));
    page.scaleDisplay->setText(QStringLiteral("2"));
    const QHash<QString, KSvgButton *> keys{
        {QStringLiteral("move"), page.moveRightButton},
        {QStringLiteral("rotate"), page.rotateLeftButton},
        {QStringLiteral("mirrorX"), page.mirrorHorizontalButton},
        {QStringLiteral("mirrorY"), page.mirrorVerticalButton},
        {QStringLiteral("scale"), page.scaleButton},
        {QStringLiteral("copy"), page.copyButton},
        {QStringLiteral("delete"), page.deleteButton},
        {QStringLiteral("undo"), page.undoButton},
        {QStringLiteral("redo"), page.redoButton},
    };
    emit static_cast<QAbstractButton *>(keys.value(edit))->pressed();
}

QRect editDesign(ZelItemsWidget *panel, QWidget *widget)
{
    int x = -1, y = -1, w = -1, h = -1;
    if (!panel->getFlexData(widget, x, y, w, h))
        return QRect();
    return QRect(x, y, w, h);
}

} // namespace

class TstUCAMEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void moveUndoRedo();
    void rotateTakenBack_data();
    void rotateTakenBack();
    void mirrorKeepsTheBox_data();
    void mirrorKeepsTheBox();
    void scaleKeepsTheTopLeft_data();
    void scaleKeepsTheTopLeft();
    void innerSideKeepsTheKerf_data();
    void innerSideKeepsTheKerf();
    void copyAddsBesideAndUndoes();
    void copyMovedAndUndoneTwice();
    void deleteHoleAndUndo();
    void newEditEmptiesRedo();
    void emptySelectionRecords_data();
    void emptySelectionRecords();
    void busyProjectRefusesEdits_data();
    void busyProjectRefusesEdits();
    void toolFields();
    void keysOfTheShownPage();
    void undoKeyTakesAddedPartsOff();
    void deleteKeyOnThePage();
    void hiddenPagePassesKeys();
    void selectToolbarPlaces_data();
    void selectToolbarPlaces();

private:
    // A part into the page's project (paths, leads, sequence), selected alone.
    KImportPart *addSelected(KImportPart *part);
    void select(const QVector<KImportPart *> &parts);
    bool waitRunEnd();
    // The page shown in a 1366 x 768 window with the keyboard focus.
    bool showPage();

    std::unique_ptr<CanvasScope> m_scope;
    std::unique_ptr<QWidget> m_window;
    UCAM *m_page = nullptr;
};

void TstUCAMEdit::initTestCase()
{
    m_scope = std::make_unique<CanvasScope>();
    m_scope->loadPageProfile();
}

void TstUCAMEdit::init()
{
    QCOMPARE(m_scope->core->importKerf(), 1.0);
    QCOMPARE(m_scope->core->importLeadSize(), 8.0);
    // The items a test added go; no nesting sheet, so that no lead is refused for leaving it.
    m_scope->reset();
    m_scope->core->xml_cfg.nest_sheet_x = 0;
    m_scope->core->xml_cfg.nest_sheet_y = 0;
    m_scope->core->setGVariable(8750, 0);
    m_scope->core->setGVariable(8751, 0);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1366, 768);
    m_page = new UCAM(m_window.get(), nullptr);
    UCAM::Parts = new QVector<KImportPart *>;
}

void TstUCAMEdit::cleanup()
{
    KCamProject::clearBusy();
    if (m_page->projectRun)
        waitRunEnd();
    m_window.reset();
    m_page = nullptr;
    QVERIFY(UndoList.isEmpty());
    QVERIFY(RedoList.isEmpty());
    QVERIFY(SequenceList.isEmpty());
    QVERIFY(!UCAM::Parts);
}

void TstUCAMEdit::cleanupTestCase()
{
    m_scope.reset();
}

KImportPart *TstUCAMEdit::addSelected(KImportPart *part)
{
    m_page->addPartToProject(part);
    select({part});
    return part;
}

void TstUCAMEdit::select(const QVector<KImportPart *> &parts)
{
    m_page->camArea->selectionMode = CAMArea::CAM_SELECT_PART;
    m_page->camArea->selection.clear();
    for (KImportPart *part : parts)
        m_page->camArea->appendSelectedParts(part, false);
    m_page->camArea->updateHighlight();
}

bool TstUCAMEdit::waitRunEnd()
{
    if (!m_page->projectRun)
        return !KCamProject::projectBusy();
    QSignalSpy ended(m_page->projectRun, &KProjectRun::ended);
    return ended.wait(60000) && !KCamProject::projectBusy() && !m_page->projectRun;
}

bool TstUCAMEdit::showPage()
{
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return false;
    return QApplication::focusWidget() != nullptr;
}

// Right by 10, up by 5, undo: the up move is taken back and stands on the redo list; redo
// takes back the right move too and discards it: the redo list still holds one record.
void TstUCAMEdit::moveUndoRedo()
{
    UCAM &page = *m_page;
    KImportPart *part = addSelected(editRectangle(0, 0, 20, 10));
    page.moveLengthDisplay->setText(QStringLiteral("10"));
    page.slotMoveRight();
    QCOMPARE(page.moveLength, 10.0);
    page.moveLengthDisplay->setText(QStringLiteral("5"));
    page.slotMoveUp();
    QVERIFY(editRectNear(editBox(part), QRectF(10, 5, 20, 10)));
    // The leads follow the part.
    QVERIFY(editRectNear(editPathBox(part->OutContours.first()), QRectF(9, 4, 22, 12), 1e-6));
    QCOMPARE(UndoList.size(), 2);

    page.doUndo();
    QVERIFY2(editRectNear(editBox(part), QRectF(10, 0, 20, 10)), qPrintable(editRectText(editBox(part))));
    QCOMPARE(UndoList.size(), 1);
    QCOMPARE(RedoList.size(), 1);
    QCOMPARE(RedoList.first()->type, int(KUndoRecord::Move));
    QCOMPARE(RedoList.first()->y, 5.0);
    QVERIFY(page.camArea->selection.isEmpty());

    page.doRedo();
    QVERIFY(editRectNear(editBox(part), QRectF(0, 0, 20, 10)));
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(RedoList.size(), 1);
    QVERIFY(ProjectChanged.load());
    // With the undo list empty the buttons change nothing but mark the project changed.
    ProjectChanged.store(false);
    page.slotRedo();
    QVERIFY(ProjectChanged.load());
    ProjectChanged.store(false);
    page.slotUndo();
    QVERIFY(ProjectChanged.load());
    QCOMPARE(RedoList.size(), 1);
    QVERIFY(editRectNear(editBox(part), QRectF(0, 0, 20, 10)));
    clearUndoLists();
}

void TstUCAMEdit::rotateTakenBack_data()
{
    QTest::addColumn<bool>("lShape");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("turnBack"); // the right button in place of undo
    QTest::newRow("L shape by 15, undone") << true << 15.0 << false;
    QTest::newRow("rectangle by 90, turned right by 90") << false << 90.0 << true;
}

// A turn left about the selection centre (x, y) is taken back by -angle about that (x, y),
// not about the centre of the box the part has afterwards; a quarter turn left and one right
// bring a rectangle back.
void TstUCAMEdit::rotateTakenBack()
{
    QFETCH(bool, lShape);
    QFETCH(double, angle);
    QFETCH(bool, turnBack);
    UCAM &page = *m_page;
    KImportPart *part = addSelected(
        lShape ? polygonOf({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 30}, {0, 30}})
               : editRectangle(10, 0, 40, 10));
    const QVector<QPointF> before = editPoints(part);
    const QPointF centre = page.camArea->selectionCentre;
    QCOMPARE(centre, lShape ? QPointF(20, 15) : QPointF(30, 5));
    page.rotateAngleDisplay->setText(QString::number(angle));
    page.slotRotateLeft();
    QCOMPARE(page.rotateAngle, angle);
    QCOMPARE(UndoList.size(), 1);
    const KUndoRecord *record = UndoList.last();
    QCOMPARE(record->type, int(KUndoRecord::Rotate));
    QVERIFY(std::abs(record->angle - angle * Pi / 180) < 1e-12);
    QCOMPARE(QPointF(record->x, record->y), centre);
    QVERIFY(!editPointsNear(editPoints(part), before, 1e-3));
    // The first point turned about the centre.
    const double a = angle * Pi / 180;
    const QPointF p0 = before.first() - centre;
    const QPointF turned(centre.x() + p0.x() * std::cos(a) - p0.y() * std::sin(a),
                         centre.y() + p0.x() * std::sin(a) + p0.y() * std::cos(a));
    QVERIFY(editPointsNear({editPoints(part).first()}, {turned}, 1e-9));
    if (lShape)
        QVERIFY(std::hypot(page.camArea->selectionCentre.x() - centre.x(),
                           page.camArea->selectionCentre.y() - centre.y()) > 1);
    if (turnBack)
        page.slotRotateRight();
    else
        page.doUndo();
    QVERIFY(editPointsNear(editPoints(part), before, 1e-9));
    QCOMPARE(part->leads.size(), 1);
}

void TstUCAMEdit::mirrorKeepsTheBox_data()
{
    QTest::addColumn<bool>("inX");
    QTest::addColumn<QVector<QPointF>>("outline");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("mirrored");
    QTest::newRow("X, 10 to 30") << true << QVector<QPointF>{{10, 0}, {30, 0}, {30, 10}, {12, 10}}
                                 << QPointF(12, 10) << QPointF(28, 10);
    QTest::newRow("Y, -5 to 5") << false << QVector<QPointF>{{0, -5}, {10, -5}, {10, 4}, {0, 5}}
                                << QPointF(10, 4) << QPointF(10, -4);
}

// A mirror turns each part over about its selection box's centre line: the box stays, a point
// goes to the other side, and the cut paths (kerf 1 outside) and the lead are remade; undo
// brings every point back.
void TstUCAMEdit::mirrorKeepsTheBox()
{
    QFETCH(bool, inX);
    QFETCH(QVector<QPointF>, outline);
    QFETCH(QPointF, point);
    QFETCH(QPointF, mirrored);
    UCAM &page = *m_page;
    KImportPart *part = addSelected(polygonOf(outline));
    const QRectF box = editBox(part);
    const QVector<QPointF> before = editPoints(part);
    QVERIFY(before.contains(point));
    if (inX)
        page.slotMirrorX();
    else
        page.slotMirrorY();
    const QVector<QPointF> after = editPoints(part);
    QVERIFY(editRectNear(editBox(part), box));
    bool found = false;
    for (const QPointF &p : after)
        found |= editPointsNear({p}, {mirrored}, 1e-9);
    QVERIFY(found);
    QCOMPARE(UndoList.size(), 1);
    const KUndoRecord *record = UndoList.last();
    QCOMPARE(record->type, int(inX ? KUndoRecord::MirrorX : KUndoRecord::MirrorY));
    QCOMPARE(record->x, inX ? 40.0 : 0.0);
    QCOMPARE(record->y, 0.0);
    // The paths of the mirrored part, the lead on its outside.
    QCOMPARE(part->OutContours.size(), 1);
    const QRectF path = editPathBox(part->OutContours.first());
    QVERIFY2(path.contains(box) && box.adjusted(-1 - 1e-6, -1 - 1e-6, 1 + 1e-6, 1 + 1e-6).contains(path),
             qPrintable(editRectText(path)));
    QCOMPARE(part->leads.size(), 1);
    const KLead *lead = part->leads.first();
    QVERIFY(!box.contains(QPointF(lead->x0, lead->y0)));
    QCOMPARE(part->kerf, 1.0);
    page.doUndo();
    QVERIFY(editPointsNear(editPoints(part), before, 1e-9));
}

void TstUCAMEdit::scaleKeepsTheTopLeft_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QRectF>("scaled");
    QTest::newRow("2") << QStringLiteral("2") << 2.0 << QRectF(10, 5, 40, 10);
    QTest::newRow("0.5") << QStringLiteral(" 0.5 ") << 0.5 << QRectF(10, 12.5, 10, 2.5);
    QTest::newRow("abc: nothing") << QStringLiteral("abc") << 0.0 << QRectF(10, 10, 20, 5);
    // A factor of no size would collapse the parts, and its undo divide by it.
    QTest::newRow("0: nothing") << QStringLiteral("0") << 0.0 << QRectF(10, 10, 20, 5);
    QTest::newRow("1e-7: nothing") << QStringLiteral("1e-7") << 1e-7 << QRectF(10, 10, 20, 5);
}

// Scaling keeps the left end of the box's top edge (x 10, y 15); undo gives the box back. A
// field that is no number, or a factor below 1e-6, scales nothing and leaves no record.
void TstUCAMEdit::scaleKeepsTheTopLeft()
{
    QFETCH(QString, field);
    QFETCH(double, factor);
    QFETCH(QRectF, scaled);
    UCAM &page = *m_page;
    KImportPart *part = addSelected(editRectangle(10, 10, 20, 5));
    page.scaleDisplay->setText(field);
    page.slotScale();
    QCOMPARE(page.scaleFactor, factor);
    QVERIFY2(editRectNear(editBox(part), scaled), qPrintable(editRectText(editBox(part))));
    const bool done = scaled != QRectF(10, 10, 20, 5);
    QCOMPARE(UndoList.size(), done ? 1 : 0);
    if (!done)
        return;
    QCOMPARE(UndoList.last()->factor, factor);
    QCOMPARE(UndoList.last()->rect, QRectF(10, 10, 20, 5));
    QVERIFY(editRectNear(editPathBox(part->OutContours.first()), scaled.adjusted(-1, -1, 1, 1),
                         1e-6));
    page.doUndo();
    QVERIFY2(editRectNear(editBox(part), QRectF(10, 10, 20, 5)),
             qPrintable(editRectText(editBox(part))));
}

void TstUCAMEdit::innerSideKeepsTheKerf_data()
{
    QTest::addColumn<bool>("undone");
    QTest::newRow("mirrored") << false;
    QTest::newRow("mirror undone") << true;
}

// On the inner kerf side a mirror remakes the leads and paths with the project's kerf as it
// is: a lead the operator then places and locks survives a re-processing run, which would make
// it anew for a stored kerf other than the project's.
void TstUCAMEdit::innerSideKeepsTheKerf()
{
    QFETCH(bool, undone);
    UCAM &page = *m_page;
    m_scope->core->setGVariable(8751, 1);
    KImportPart *part = addSelected(editRectangle(0, 0, 40, 20));
    page.slotMirrorX();
    if (undone)
        page.doUndo();
    QCOMPARE(part->kerf, 1.0);
    QCOMPARE(part->leads.size(), 1);
    KLead *lead = part->leads.first();
    QVERIFY(!lead->locked);
    const cavc_vertex v = part->OutContours.first()->vertices.at(1);
    lead->updateLead(v.x, v.y, 0.5);
    lead->locked = true;
    const QPointF placed(lead->x2, lead->y2);
    const QPointF pierce(lead->x0, lead->y0);

    page.doProjectSettings();
    QVERIFY(page.projectRun);
    QVERIFY(waitRunEnd());
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(part->kerf, 1.0);
    QCOMPARE(part->leads.size(), 1);
    lead = part->leads.first();
    QVERIFY(lead->locked);
    QCOMPARE(QPointF(lead->x2, lead->y2), placed);
    QCOMPARE(QPointF(lead->x0, lead->y0), pierce);
    // Only paths and leads remade: the steps stay.
    QCOMPARE(UndoList.size(), undone ? 0 : 1);
    QCOMPARE(RedoList.size(), undone ? 1 : 0);
    clearUndoLists();
}

// Copying two selected parts: one given-parts run adds two parts to the right of the
// project, selected after its first report and not after its end; undo deletes them and the
// record stands on the redo list.
void TstUCAMEdit::copyAddsBesideAndUndoes()
{
    UCAM &page = *m_page;
    KImportPart *a = editRectangle(0, 0, 20, 10);
    KImportPart *b = editRectangle(30, 0, 10, 10);
    page.addPartToProject(a);
    page.addPartToProject(b);
    page.projectMin = QPointF(0, 0);
    page.projectMax = QPointF(40, 10);
    select({a, b});
    const int runs = kprojectprocess_id.load();
    page.slotCopyPart();
    QVERIFY(page.projectRun);
    QVERIFY(page.camArea->selection.isEmpty());
    QVERIFY(waitRunEnd());
    // One run: the page's count and the worker's.
    QCOMPARE(kprojectprocess_id.load(), runs + 2);
    QCOMPARE(UCAM::Parts->size(), 4);
    QCOMPARE(UCAM::Parts->at(0), a);
    QCOMPARE(UCAM::Parts->at(1), b);
    for (int i = 2; i < 4; ++i)
        QVERIFY2(editBox(UCAM::Parts->at(i)).left() > 40,
                 qPrintable(editRectText(editBox(UCAM::Parts->at(i)))));
    QVERIFY(page.camArea->selection.isEmpty());
    QCOMPARE(UndoList.size(), 1);
    QCOMPARE(UndoList.first()->type, int(KUndoRecord::Copy));
    QCOMPARE(UndoList.first()->parts.size(), 2);
    QCOMPARE(SequenceList.size(), 4);

    page.doUndo();
    QCOMPARE(UCAM::Parts->size(), 2);
    QCOMPARE(UCAM::Parts->at(0), a);
    QCOMPARE(UCAM::Parts->at(1), b);
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(RedoList.size(), 1);
    QCOMPARE(RedoList.first()->type, int(KUndoRecord::Copy));
    QCOMPARE(SequenceList.size(), 2);
    QCOMPARE(page.projectMax, QPointF(40, 10));
    clearUndoLists();
}

// A copy, a move of the copy, two undos: both taken back, the redo list holds both records.
void TstUCAMEdit::copyMovedAndUndoneTwice()
{
    UCAM &page = *m_page;
    KImportPart *a = addSelected(editRectangle(0, 0, 20, 10));
    page.projectMax = QPointF(20, 10);
    page.slotCopyPart();
    QVERIFY(waitRunEnd());
    QCOMPARE(UCAM::Parts->size(), 2);
    KImportPart *copy = UCAM::Parts->at(1);
    select({copy});
    page.translateSelectedParts(0, 30);
    QCOMPARE(UndoList.size(), 2);
    page.doUndo();
    QCOMPARE(editBox(copy).top(), 0.0);
    page.doUndo();
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(UCAM::Parts->first(), a);
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(RedoList.size(), 2);
    QCOMPARE(RedoList.at(0)->type, int(KUndoRecord::Move));
    QCOMPARE(RedoList.at(1)->type, int(KUndoRecord::Copy));
    clearUndoLists();
}

// Deleting a hole takes it out of its part, which keeps its other hole; the sequence is made
// anew without it; undo brings it back as a top-level part.
void TstUCAMEdit::deleteHoleAndUndo()
{
    UCAM &page = *m_page;
    KImportPart *outer = editRectangle(0, 0, 100, 50);
    KImportPart *first = editRectangle(10, 10, 20, 20);
    KImportPart *second = editRectangle(60, 10, 20, 20);
    outer->appendPart(first);
    outer->appendPart(second);
    page.addPartToProject(outer);
    QCOMPARE(SequenceList.size(), 3);
    select({first});
    page.deleteSelectedParts();
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(*outer->children, QVector<KImportPart *>{second});
    QCOMPARE(SequenceList.size(), 2);
    for (const KSequencePart *entry : qAsConst(SequenceList))
        QVERIFY(entry->part != first);
    QVERIFY(page.camArea->selection.isEmpty());
    QCOMPARE(page.camArea->deletePending, 0);
    QCOMPARE(UndoList.size(), 1);
    QCOMPARE(UndoList.first()->type, int(KUndoRecord::Delete));

    page.doUndo();
    QCOMPARE(UCAM::Parts->size(), 2);
    QCOMPARE(UCAM::Parts->at(1), first);
    QCOMPARE(*outer->children, QVector<KImportPart *>{second});
    QCOMPARE(RedoList.size(), 1);
    clearUndoLists();
}

// Three edits, two undos, a new edit: the redo list is empty and two records stand.
void TstUCAMEdit::newEditEmptiesRedo()
{
    UCAM &page = *m_page;
    KImportPart *part = addSelected(editRectangle(0, 0, 20, 10));
    page.translateSelectedParts(1, 0);
    page.rotatePart(30);
    page.translateSelectedParts(0, 1);
    page.doUndo();
    page.doUndo();
    QCOMPARE(RedoList.size(), 2);
    select({part});
    page.slotMirrorY();
    QVERIFY(RedoList.isEmpty());
    QCOMPARE(UndoList.size(), 2);
    QCOMPARE(UndoList.at(0)->type, int(KUndoRecord::Move));
    QCOMPARE(UndoList.at(1)->type, int(KUndoRecord::MirrorY));
    clearUndoLists();
}

void TstUCAMEdit::emptySelectionRecords_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("records");
    QTest::newRow("move") << QStringLiteral("move") << 1;
    QTest::newRow("rotate") << QStringLiteral("rotate") << 0;
    QTest::newRow("mirror X") << QStringLiteral("mirrorX") << 0;
    QTest::newRow("mirror Y") << QStringLiteral("mirrorY") << 0;
    QTest::newRow("scale") << QStringLiteral("scale") << 0;
    QTest::newRow("copy") << QStringLiteral("copy") << 0;
    QTest::newRow("delete") << QStringLiteral("delete") << 0;
}

// With nothing selected a move still leaves a record without parts (so the redo list is
// emptied), and its undo changes nothing but the lists; the other edits leave none and keep
// the redo list.
void TstUCAMEdit::emptySelectionRecords()
{
    QFETCH(QString, edit);
    QFETCH(int, records);
    UCAM &page = *m_page;
    KImportPart *part = editRectangle(0, 0, 20, 10);
    page.addPartToProject(part);
    RedoList.append(new KUndoRecord);
    pressEdit(page, edit);
    QVERIFY(!page.projectRun);
    QCOMPARE(UndoList.size(), records);
    QCOMPARE(RedoList.size(), 1 - records);
    QVERIFY(editRectNear(editBox(part), QRectF(0, 0, 20, 10)));
    QCOMPARE(UCAM::Parts->size(), 1);
    if (records) {
        QVERIFY(UndoList.first()->parts.isEmpty());
        page.doUndo();
        QCOMPARE(RedoList.size(), 1);
        QVERIFY(editRectNear(editBox(part), QRectF(0, 0, 20, 10)));
    }
    clearUndoLists();
}

void TstUCAMEdit::busyProjectRefusesEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("line");
    QTest::newRow("move") << QStringLiteral("move")
                          << QStringLiteral("UCAM::translateSelectedParts(double dx, double dy)");
    QTest::newRow("rotate") << QStringLiteral("rotate") << QStringLiteral("UCAM::rotatePart(double)");
    QTest::newRow("mirror X") << QStringLiteral("mirrorX") << QStringLiteral("UCAM::slotMirrorX()");
    QTest::newRow("mirror Y") << QStringLiteral("mirrorY") << QStringLiteral("UCAM::slotMirrorY()");
    QTest::newRow("scale") << QStringLiteral("scale") << QStringLiteral("UCAM::scalePart(double)");
    QTest::newRow("copy") << QStringLiteral("copy") << QStringLiteral("UCAM::slotCopyPart()");
    QTest::newRow("delete") << QStringLiteral("delete")
                            << QStringLiteral("UCAM::deleteSelectedParts()");
    QTest::newRow("undo") << QStringLiteral("undo") << QStringLiteral("UCAM::doUndo()");
    QTest::newRow("redo") << QStringLiteral("redo") << QStringLiteral("UCAM::doRedo()");
}

// While the project is busy no edit, undo or redo touches the parts or the lists; each says
// what holds the gate.
void TstUCAMEdit::busyProjectRefusesEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, line);
    UCAM &page = *m_page;
    KImportPart *part = addSelected(editRectangle(0, 0, 20, 10));
    page.translateSelectedParts(5, 0);
    DebugCollector log;
    KCamProject::setBusy(QStringLiteral("a test"));
    pressEdit(page, edit);
    KCamProject::clearBusy();
    QVERIFY2(logged(qPrintable(line + QStringLiteral(" is not done: the project is busy with a test"))),
             qPrintable(DebugCollector::lines().join('\n')));
    QVERIFY(!page.projectRun);
    QCOMPARE(UndoList.size(), 1);
    QVERIFY(RedoList.isEmpty());
    QCOMPARE(UCAM::Parts->size(), 1);
    QVERIFY(editRectNear(editBox(part), QRectF(5, 0, 20, 10)));
    QCOMPARE(page.camArea->selection.size(), 1);
    clearUndoLists();
}

// The three fields show what the profile holds; saving reads them, a text that is no number
// stored and shown as "0".
void TstUCAMEdit::toolFields()
{
    UCAM &page = *m_page;
    KXmlItem *settings = m_scope->core->addItem(QStringLiteral("cnc-ucad-settings"), 0);
    settings->setAttribute(QStringLiteral("move-len"), QStringLiteral("2.5"));
    settings->setAttribute(QStringLiteral("rotate-angle"), QStringLiteral("x"));
    settings->setAttribute(QStringLiteral("scale"), QStringLiteral("1.5"));
    page.rotateAngleDisplay->setText(QStringLiteral("7"));
    page.init();
    QCOMPARE(page.moveLengthDisplay->text(), QStringLiteral("2.5"));
    QCOMPARE(page.rotateAngleDisplay->text(), QStringLiteral("7"));
    QCOMPARE(page.scaleDisplay->text(), QStringLiteral("1.5"));
    QCOMPARE(page.moveLength, 2.5);
    QCOMPARE(page.scaleFactor, 1.5);

    page.moveLengthDisplay->setText(QStringLiteral("abc"));
    page.scaleDisplay->setText(QStringLiteral(" 3 "));
    page.saveSettings();
    QCOMPARE(settings->attribute(QStringLiteral("move-len")), QStringLiteral("0"));
    QCOMPARE(page.moveLengthDisplay->text(), QStringLiteral("0"));
    QCOMPARE(page.moveLength, 0.0);
    QCOMPARE(settings->attribute(QStringLiteral("rotate-angle")), QStringLiteral("7"));
    QCOMPARE(page.rotateAngle, 7.0);
    QCOMPARE(settings->attribute(QStringLiteral("scale")), QStringLiteral("3"));
    QCOMPARE(page.scaleFactor, 3.0);
    // A typed value reaches the step at once.
    emit page.moveLengthDisplay->dataChanged(QStringLiteral("4"));
    QCOMPARE(page.moveLength, 4.0);
}

// Keys reach the shown page through the focus widget: Ctrl+Z undoes; R and T turn by +10 and
// -10 degrees only in mode 2 with a selection; Escape clears the selection; Ctrl+S only
// writes its debug line.
void TstUCAMEdit::keysOfTheShownPage()
{
    UCAM &page = *m_page;
    QVERIFY(showPage());
    KImportPart *part = addSelected(editRectangle(0, 0, 20, 10));
    const QVector<QPointF> start = editPoints(part);
    page.translateSelectedParts(5, 0);
    select({part});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(RedoList.size(), 1);
    QVERIFY(editPointsNear(editPoints(part), start, 1e-9));

    select({part});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
    QCOMPARE(UndoList.size(), 1);
    QVERIFY(std::abs(UndoList.last()->angle - 10 * Pi / 180) < 1e-12);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T);
    QCOMPARE(UndoList.size(), 2);
    QVERIFY(std::abs(UndoList.last()->angle + 10 * Pi / 180) < 1e-12);
    // Outside mode 2, or with nothing selected, nothing turns.
    page.camArea->selectionMode = CAMArea::CAM_SELECT_LEAD;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
    page.camArea->selectionMode = CAMArea::CAM_SELECT_PART;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(page.camArea->selection.isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T);
    QCOMPARE(UndoList.size(), 2);

    DebugCollector log;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(logged("UCAD===Ctrl+S==SAVE Project"));
    QCOMPARE(UndoList.size(), 2);
    QVERIFY(RedoList.isEmpty());
    clearUndoLists();
}

// A drawing added by a given-parts run, as the import panel adds one: Ctrl+Z takes it off the
// canvas (and out of the sequence), a second Ctrl+Z changes nothing.
void TstUCAMEdit::undoKeyTakesAddedPartsOff()
{
    UCAM &page = *m_page;
    QVERIFY(showPage());
    QVector<KImportPart *> drawing{editRectangle(0, 0, 40, 20), editRectangle(50, 0, 10, 10)};
    page.addToProject(&drawing);
    QVERIFY(waitRunEnd());
    qDeleteAll(drawing);
    QCOMPARE(UCAM::Parts->size(), 2);
    QCOMPARE(page.camArea->parts, UCAM::Parts);
    QCOMPARE(SequenceList.size(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(UCAM::Parts->isEmpty());
    QVERIFY(SequenceList.isEmpty());
    QCOMPARE(RedoList.size(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(UCAM::Parts->isEmpty());
    QCOMPARE(RedoList.size(), 1);
    clearUndoLists();
}

// Delete sent to the page in mode 2: the first arms the delete and repaints, the second
// deletes the selection and disarms; in another mode it only disarms.
void TstUCAMEdit::deleteKeyOnThePage()
{
    UCAM &page = *m_page;
    QVERIFY(showPage());
    KImportPart *a = addSelected(editRectangle(0, 0, 20, 10));
    QTest::keyClick(&page, Qt::Key_Delete);
    QCOMPARE(page.camArea->deletePending, 1);
    QCOMPARE(UCAM::Parts->size(), 1);
    QTest::keyClick(&page, Qt::Key_Delete);
    QCOMPARE(page.camArea->deletePending, 0);
    QVERIFY(UCAM::Parts->isEmpty());
    QCOMPARE(UndoList.size(), 1);
    page.doUndo();
    QCOMPARE(*UCAM::Parts, QVector<KImportPart *>{a});

    select({a});
    QTest::keyClick(&page, Qt::Key_Delete);
    QCOMPARE(page.camArea->deletePending, 1);
    page.camArea->selectionMode = CAMArea::CAM_SELECT_SEQUENCE;
    QTest::keyClick(&page, Qt::Key_Delete);
    QCOMPARE(page.camArea->deletePending, 0);
    QCOMPARE(UCAM::Parts->size(), 1);
    // The canvas's own signal deletes at once.
    select({a});
    emit page.camArea->deleteSelectedParts();
    QVERIFY(UCAM::Parts->isEmpty());
    page.doUndo();
    clearUndoLists();
}

// A hidden page takes no key: the event goes on unaccepted and nothing is undone.
void TstUCAMEdit::hiddenPagePassesKeys()
{
    UCAM &page = *m_page;
    addSelected(editRectangle(0, 0, 20, 10));
    page.translateSelectedParts(5, 0);
    select({UCAM::Parts->first()});
    QVERIFY(page.isHidden() || !page.isVisible());
    for (const auto &key : {std::make_pair(Qt::Key_Z, Qt::ControlModifier),
                            std::make_pair(Qt::Key_Escape, Qt::NoModifier),
                            std::make_pair(Qt::Key_R, Qt::NoModifier),
                            std::make_pair(Qt::Key_Delete, Qt::NoModifier)}) {
        QKeyEvent event(QEvent::KeyPress, key.first, key.second);
        event.setAccepted(true);
        QApplication::sendEvent(&page, &event);
        QVERIFY(!event.isAccepted());
    }
    QCOMPARE(UndoList.size(), 1);
    QCOMPARE(page.camArea->selection.size(), 1);
    QCOMPARE(page.camArea->deletePending, 0);
    clearUndoLists();
}

void TstUCAMEdit::selectToolbarPlaces_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QRect>("moveField");
    QTest::addColumn<QRect>("scaleKey");
    QTest::addColumn<QRect>("redoKey");
    QTest::newRow("landscape") << QSize(1366, 768) << QRect(413, 64, 905, 70)
                               << QRect(15, 29, 60, 22) << QRect(452, 27, 60, 27)
                               << QRect(837, 27, 27, 27);
    QTest::newRow("portrait") << QSize(768, 1366) << QRect(20, 47, 746, 70)
                              << QRect(15, 29, 50, 22) << QRect(385, 27, 40, 27)
                              << QRect(710, 27, 27, 27);
}

// The select toolbar's places in both orientations; in portrait the scale and vertical mirror
// keys show their narrow pictures, and keep them back in landscape.
void TstUCAMEdit::selectToolbarPlaces()
{
    QFETCH(QSize, size);
    QFETCH(QRect, panel);
    QFETCH(QRect, moveField);
    QFETCH(QRect, scaleKey);
    QFETCH(QRect, redoKey);
    UCAM &page = *m_page;
    QCOMPARE(page.scaleButton->getSkin(), QStringLiteral("ucad/scale"));
    m_window->resize(size);
    m_window->show();
    QCOMPARE(page.size(), size);
    ZelItemsWidget *strip = page.selectToolbar;
    QCOMPARE(editDesign(&page, strip), panel);
    QCOMPARE(QSize(strip->baseWidth, strip->baseHeight), panel.size());
    QCOMPARE(editDesign(strip, page.moveLengthDisplay), moveField);
    QCOMPARE(editDesign(strip, page.scaleButton), scaleKey);
    QCOMPARE(editDesign(strip, page.redoButton), redoKey);
    QCOMPARE(editDesign(strip, page.undoButton),
             redoKey.translated(size.width() > size.height() ? -32 : -30, 0));
    const bool portrait = size.height() > size.width();
    const QString scaleImage = portrait ? QStringLiteral("ucad/scale2") : QStringLiteral("ucad/scale");
    QCOMPARE(page.scaleButton->getSkin(), scaleImage);
    QCOMPARE(page.mirrorVerticalButton->getSkin(),
             portrait ? QStringLiteral("ucad/vertical2") : QStringLiteral("ucad/vertical"));
    if (!portrait)
        return;
    // The page keeps the size it took when shown; turned as the screen turns it.
    page.setFixedSize(1366, 768);
    QCOMPARE(page.size(), QSize(1366, 768));
    QCOMPARE(editDesign(&page, strip), QRect(413, 64, 905, 70));
    QCOMPARE(editDesign(strip, page.redoButton), QRect(837, 27, 27, 27));
    QCOMPARE(page.scaleButton->getSkin(), QStringLiteral("ucad/scale2"));
    QCOMPARE(page.mirrorVerticalButton->getSkin(), QStringLiteral("ucad/vertical2"));
}

ZEL_TEST(TstUCAMEdit)
#include "tst_ucam_edit.moc"
