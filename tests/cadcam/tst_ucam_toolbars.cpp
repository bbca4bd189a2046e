// The CAM page's tool strips on a real core object, the page shown at 1366 x 768 with three
// squares added by a given-parts run: each switch opening and closing its strip with its
// light and the canvas mode, one strip at a time, the sheet drawn only with the nesting strip,
// the sequence made anew by the lead and sequence switches only after a change (and not while
// the project is busy), the sequence toolbar's number field and its buttons; and, on the
// factory profile after an import, the road an operator takes through the select and the
// sequence strips.
#include "cadcamrig.h"
#include "canvasrig.h"

#include <cam/kprojectrun.h>
#include <cam/kundorecord.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/kprojectsettings.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <nc/kimport2d.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/debugcollector.h>
#include <support/paintcounter.h>
#include <support/zeltestregistry.h>

#include <QFileDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace
{

// The lead search hook holds a worker at its first trial until the test lets it go.
QSemaphore g_stripArrived;
QSemaphore g_stripGo;
std::atomic<bool> g_stripHeld{false};

void holdStripRun(const KContour *)
{
    if (g_stripHeld.exchange(true))
        return;
    g_stripArrived.release();
    g_stripGo.acquire();
}

// A move with buttons, as the window system sends it while a button is held.
void stripDrag(QWidget *widget, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                     Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void stripClick(QWidget *widget, QPoint pos)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

// A text entered in a field as its keypad enters it: shown, then reported.
void typeNumber(KLabel *field, const QString &text)
{
    field->setText(text);
    emit field->dataChanged(text);
}

// The box of a part's own segments.
QRectF stripBox(const KImportPart *part)
{
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    part->fillBound(&lo, &hi);
    return QRectF(lo, hi);
}

bool stripNear(double a, double b, double tolerance = 1e-6)
{
    return std::abs(a - b) <= tolerance;
}

// The strips and their switches, by name; the project settings popup under "settings".
struct Strip {
    QWidget *panel;
    KXButton *button;
};

QHash<QString, Strip> stripsOf(UCAM &page)
{
    return {
        {QStringLiteral("select"), {page.selectToolbar, page.selectButton}},
        {QStringLiteral("nesting"), {page.nestingToolbar, page.nestingButton}},
        {QStringLiteral("lead"), {page.leadToolbar, page.leadButton}},
        {QStringLiteral("sequence"), {page.sequenceToolbar, page.sequenceButton}},
        {QStringLiteral("bridge"), {page.bridgeToolbar, page.bridgeToolbarButton}},
        {QStringLiteral("tabs"), {page.tabsToolbar, page.tabsToolbarButton}},
        {QStringLiteral("settings"), {page.projectSettings, page.settingsButton}},
    };
}

QStringList visibleStrips(UCAM &page)
{
    QStringList names;
    const QHash<QString, Strip> strips = stripsOf(page);
    for (auto it = strips.cbegin(); it != strips.cend(); ++it)
        if (it->panel->isVisible())
            names << it.key();
    return names;
}

QRect stripDesign(ZelItemsWidget *panel, QWidget *widget)
{
    int x = -1, y = -1, w = -1, h = -1;
    if (!panel->getFlexData(widget, x, y, w, h))
        return QRect();
    return QRect(x, y, w, h);
}

} // namespace

class TstUCAMToolbars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void selectOpensAndCloses();
    void bridgeOverSelectKeepsTheMode();
    void sheetDrawnWithEveryStrip_data();
    void sheetDrawnWithEveryStrip();
    void sequenceMadeAnewOnlyAfterAChange_data();
    void sequenceMadeAnewOnlyAfterAChange();
    void busyProjectOpensNoSequenceStrip_data();
    void busyProjectOpensNoSequenceStrip();
    void oneStripAtATime();
    void switchesWithoutProject();
    void sequenceToolbarPlaces_data();
    void sequenceToolbarPlaces();
    void numberSteps();
    void numberTyped_data();
    void numberTyped();
    void numberFollowsTheCanvas();
    void showingThePageShowsTheNumber();

private:
    // Three 10 x 10 squares at x = 0, 20 and 40 added by a given-parts run.
    bool addSquares();
    bool waitRunEnd();

    std::unique_ptr<CanvasScope> m_scope;
    std::unique_ptr<QWidget> m_window;
    UCAM *m_page = nullptr;
};

void TstUCAMToolbars::initTestCase()
{
    m_scope = std::make_unique<CanvasScope>();
    m_scope->loadPageProfile();
}

void TstUCAMToolbars::init()
{
    m_scope->reset();
    m_scope->core->setGVariable(8750, 0);
    m_scope->core->setGVariable(8751, 0);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1366, 768);
    m_page = new UCAM(m_window.get(), nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_page->size(), QSize(1366, 768));
}

void TstUCAMToolbars::cleanup()
{
    KCamProject::clearBusy();
    if (m_page && m_page->projectRun)
        waitRunEnd();
    LeadSearchTrialHook = nullptr;
    m_window.reset();
    m_page = nullptr;
    clearUndoLists();
    ProjectChanged.store(false);
}

void TstUCAMToolbars::cleanupTestCase()
{
    m_scope.reset();
}

bool TstUCAMToolbars::waitRunEnd()
{
    if (!m_page->projectRun)
        return !KCamProject::projectBusy();
    QSignalSpy ended(m_page->projectRun, &KProjectRun::ended);
    return ended.wait(60000) && !KCamProject::projectBusy() && !m_page->projectRun;
}

bool TstUCAMToolbars::addSquares()
{
    CanvasParts given;
    for (double x : {0.0, 20.0, 40.0})
        given.add(canvasSquare(x, 0, 10, 0));
    m_page->addToProject(&given.list);
    if (!m_page->projectRun || !waitRunEnd())
        return false;
    return UCAM::Parts && UCAM::Parts->size() == 3 && SequenceList.size() == 3;
}

// Select: the strip shown, its switch lit, the canvas picking parts; again: all undone.
void TstUCAMToolbars::selectOpensAndCloses()
{
    QVERIFY(addSquares());
    UCAM &page = *m_page;
    pressButton(page.selectButton);
    QVERIFY(page.selectToolbar->isVisible());
    QCOMPARE(page.selectButton->value, 1.0);
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_PART));
    QCOMPARE(page.currentToolbar, nullptr);
    pressButton(page.selectButton);
    QVERIFY(page.selectToolbar->isHidden());
    QCOMPARE(page.selectButton->value, 0.0);
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_NONE));
    QCOMPARE(page.currentToolbar, nullptr);

    // Closing forgets the strip that was current.
    pressButton(page.sequenceButton);
    QCOMPARE(page.currentToolbar, page.sequenceToolbar);
    pressButton(page.selectButton);
    QCOMPARE(page.currentToolbar, page.sequenceToolbar);
    pressButton(page.selectButton);
    QCOMPARE(page.currentToolbar, nullptr);
}

// The bridge switch while the select strip is open: the select strip hidden and dark, the
// bridge strip shown and lit, the canvas still picking parts; its selection cleared.
void TstUCAMToolbars::bridgeOverSelectKeepsTheMode()
{
    QVERIFY(addSquares());
    UCAM &page = *m_page;
    pressButton(page.selectButton);
    page.camArea->appendSelectedParts(UCAM::Parts->first(), false);
    page.camArea->updateHighlight();
    pressButton(page.bridgeToolbarButton);
    QVERIFY(page.selectToolbar->isHidden());
    QCOMPARE(page.selectButton->value, 0.0);
    QVERIFY(page.bridgeToolbar->isVisible());
    QCOMPARE(page.bridgeToolbarButton->value, 1.0);
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_PART));
    QVERIFY(page.camArea->selection.isEmpty());
    // The tabs strip over it the same; closing it sets mode 0.
    pressButton(page.tabsToolbarButton);
    QVERIFY(page.bridgeToolbar->isHidden());
    QCOMPARE(page.bridgeToolbarButton->value, 0.0);
    QCOMPARE(page.tabsToolbarButton->value, 1.0);
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_PART));
    pressButton(page.tabsToolbarButton);
    QVERIFY(page.tabsToolbar->isHidden());
    QCOMPARE(page.tabsToolbarButton->value, 0.0);
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_NONE));
}

void TstUCAMToolbars::sheetDrawnWithEveryStrip_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("sheetAfter");
    QTest::addColumn<int>("modeAfter");
    QTest::newRow("select") << QStringLiteral("select") << true << 2;
    QTest::newRow("lead") << QStringLiteral("lead") << true << 3;
    QTest::newRow("sequence") << QStringLiteral("sequence") << true << 4;
    QTest::newRow("bridge") << QStringLiteral("bridge") << true << 0;
    QTest::newRow("tabs") << QStringLiteral("tabs") << true << 0;
    QTest::newRow("settings popup") << QStringLiteral("settings") << true << 0;
}

// The sheet the job is cut on is drawn from the start, with the nesting strip open (mode 0)
// and closed, and with any other strip opened through its switch.
void TstUCAMToolbars::sheetDrawnWithEveryStrip()
{
    QFETCH(QString, other);
    QFETCH(bool, sheetAfter);
    QFETCH(int, modeAfter);
    QVERIFY(addSquares());
    UCAM &page = *m_page;
    QVERIFY(page.camArea->showSheet);
    page.camArea->setSelectionMode(CAMArea::CAM_SELECT_PART);
    pressButton(page.nestingButton);
    QVERIFY(page.nestingToolbar->isVisible());
    QCOMPARE(page.nestingButton->value, 1.0);
    QVERIFY(page.camArea->showSheet);
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_NONE));
    pressButton(page.nestingButton);
    QVERIFY(page.nestingToolbar->isHidden());
    QVERIFY(page.camArea->showSheet);
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_NONE));

    pressButton(page.nestingButton);
    QVERIFY(page.camArea->showSheet);
    const Strip strip = stripsOf(page).value(other);
    pressButton(strip.button);
    QVERIFY(strip.panel->isVisible());
    QVERIFY(page.nestingToolbar->isHidden());
    QCOMPARE(page.nestingButton->value, 0.0);
    QCOMPARE(page.camArea->showSheet, sheetAfter);
    QCOMPARE(page.camArea->selectionMode, modeAfter);
}

void TstUCAMToolbars::sequenceMadeAnewOnlyAfterAChange_data()
{
    QTest::addColumn<QString>("strip");
    QTest::addColumn<int>("mode");
    QTest::newRow("lead") << QStringLiteral("lead") << 3;
    QTest::newRow("sequence") << QStringLiteral("sequence") << 4;
}

// With the project changed, opening makes the sequence anew in project order and clears the
// flag; opening again without a change keeps an order and an ignore flag set by hand; after a
// change they are gone.
void TstUCAMToolbars::sequenceMadeAnewOnlyAfterAChange()
{
    QFETCH(QString, strip);
    QFETCH(int, mode);
    QVERIFY(addSquares());
    UCAM &page = *m_page;
    const Strip s = stripsOf(page).value(strip);
    const QVector<KImportPart *> parts = *UCAM::Parts;
    const auto partsInOrder = [] {
        QVector<KImportPart *> list;
        for (const KSequencePart *entry : qAsConst(SequenceList))
            list << entry->part;
        return list;
    };
    const auto ignored = [] {
        int n = 0;
        for (const KSequencePart *entry : qAsConst(SequenceList))
            n += entry->ignore ? 1 : 0;
        return n;
    };

    // Changed, and an order by hand that only a rebuild undoes.
    SequenceList.swapItemsAt(0, 1);
    SequenceList[2]->ignore = true;
    ProjectChanged.store(true);
    pressButton(s.button);
    QVERIFY(s.panel->isVisible());
    QCOMPARE(page.camArea->selectionMode, mode);
    QCOMPARE(page.currentToolbar, s.panel);
    QVERIFY(!ProjectChanged.load());
    QCOMPARE(partsInOrder(), parts);
    QCOMPARE(ignored(), 0);

    pressButton(s.button);
    QVERIFY(s.panel->isHidden());
    QCOMPARE(page.currentToolbar, nullptr);
    QCOMPARE(page.camArea->selectionMode, 0);
    SequenceList.swapItemsAt(0, 1);
    SequenceList[2]->ignore = true;
    const QVector<KImportPart *> byHand = partsInOrder();
    pressButton(s.button);
    QCOMPARE(page.camArea->selectionMode, mode);
    QCOMPARE(page.currentToolbar, s.panel);
    QCOMPARE(partsInOrder(), byHand);
    QCOMPARE(ignored(), 1);

    pressButton(s.button);
    ProjectChanged.store(true);
    pressButton(s.button);
    QCOMPARE(partsInOrder(), parts);
    QCOMPARE(ignored(), 0);
    QVERIFY(!ProjectChanged.load());
}

void TstUCAMToolbars::busyProjectOpensNoSequenceStrip_data()
{
    sequenceMadeAnewOnlyAfterAChange_data();
}

// While a run holds the project, the lead and sequence switches open nothing and say why; the
// other switches still work; after the run the switch opens its strip.
void TstUCAMToolbars::busyProjectOpensNoSequenceStrip()
{
    QFETCH(QString, strip);
    QFETCH(int, mode);
    QVERIFY(addSquares());
    UCAM &page = *m_page;
    const Strip s = stripsOf(page).value(strip);
    pressButton(page.selectButton);

    g_stripHeld.store(false);
    LeadSearchTrialHook = holdStripRun;
    CanvasParts given;
    given.add(canvasSquare(60, 0, 10, 0));
    page.addToProject(&given.list);
    QVERIFY(page.projectRun);
    QVERIFY(g_stripArrived.tryAcquire(1, 60000));
    QVERIFY(KCamProject::projectBusy());
    ProjectChanged.store(true);
    {
        DebugCollector log;
        pressButton(s.button);
        const QString expected =
            QStringLiteral("UCAM::toggleToolbar%1() is not done: the project is busy")
                .arg(strip == QLatin1String("lead") ? QStringLiteral("Lead")
                                                    : QStringLiteral("Sequence"));
        QVERIFY2(
            std::any_of(DebugCollector::lines().cbegin(), DebugCollector::lines().cend(),
                        [&expected](const QString &line) { return line.startsWith(expected); }),
            qPrintable(DebugCollector::lines().join(QLatin1Char('\n'))));
    }
    QVERIFY(s.panel->isHidden());
    QVERIFY(page.selectToolbar->isVisible());
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_PART));
    QCOMPARE(page.currentToolbar, nullptr);
    QVERIFY(ProjectChanged.load());
    pressButton(page.bridgeToolbarButton);
    QVERIFY(page.bridgeToolbar->isVisible());

    g_stripGo.release();
    QVERIFY(waitRunEnd());
    LeadSearchTrialHook = nullptr;
    ProjectChanged.store(true);
    pressButton(s.button);
    QVERIFY(s.panel->isVisible());
    QCOMPARE(page.camArea->selectionMode, mode);
    QCOMPARE(SequenceList.size(), 4);
    QVERIFY(!ProjectChanged.load());
}

// Every switch pressed after every other (and after itself): at most one strip shows, the
// one just opened, lit, the others dark.
void TstUCAMToolbars::oneStripAtATime()
{
    QVERIFY(addSquares());
    UCAM &page = *m_page;
    const QHash<QString, Strip> strips = stripsOf(page);
    const QStringList names = {QStringLiteral("select"),  QStringLiteral("nesting"),
                               QStringLiteral("lead"),    QStringLiteral("sequence"),
                               QStringLiteral("bridge"),  QStringLiteral("tabs"),
                               QStringLiteral("settings")};
    for (const QString &first : names) {
        for (const QString &second : names) {
            for (const QString &name : {first, second}) {
                const bool opening = strips.value(name).panel->isHidden();
                pressButton(strips.value(name).button);
                const QStringList shown = visibleStrips(page);
                QVERIFY2(shown.size() <= 1, qPrintable(first + " then " + second + ": " +
                                                       shown.join(QLatin1Char(','))));
                QCOMPARE(shown, opening ? QStringList{name} : QStringList{});
                // A switch never lit holds no value yet (-1).
                for (auto it = strips.cbegin(); it != strips.cend(); ++it)
                    QCOMPARE(it->button->value == 1.0, it.key() == name && opening);
            }
            // Closed again for the next pair.
            for (const QString &name : visibleStrips(page))
                pressButton(strips.value(name).button);
            QVERIFY(visibleStrips(page).isEmpty());
        }
    }
}

// Without a project every switch opens and closes its strip on the empty canvas.
void TstUCAMToolbars::switchesWithoutProject()
{
    UCAM &page = *m_page;
    QVERIFY(!UCAM::Parts);
    ProjectChanged.store(true);
    for (const Strip &strip : stripsOf(page)) {
        pressButton(strip.button);
        QVERIFY(strip.panel->isVisible());
        pressButton(strip.button);
        QVERIFY(strip.panel->isHidden());
    }
    QVERIFY(SequenceList.isEmpty());
    QCOMPARE(page.camArea->selectionMode, 0);
    QCOMPARE(page.currentToolbar, nullptr);
    // No part list: the flag stays for the first rebuild that has parts.
    QVERIFY(ProjectChanged.load());
}

void TstUCAMToolbars::sequenceToolbarPlaces_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << QSize(1366, 768);
    QTest::newRow("portrait") << QSize(768, 1366);
}

// The number field and its two buttons keep their design places in both orientations; the
// strip itself moves with the page.
void TstUCAMToolbars::sequenceToolbarPlaces()
{
    QFETCH(QSize, size);
    UCAM &page = *m_page;
    // The page takes its screen's size when it is shown.
    m_window->hide();
    m_window->resize(size);
    m_window->show();
    QTRY_COMPARE(page.size(), size);
    ZelItemsWidget *bar = page.sequenceToolbar;
    QCOMPARE(stripDesign(bar, page.sequenceNumberDisplay), QRect(8, 25, 80, 30));
    QCOMPARE(stripDesign(bar, page.sequencePreviousButton), QRect(82, 25, 28, 28));
    QCOMPARE(stripDesign(bar, page.sequenceNextButton), QRect(118, 25, 28, 28));
    QCOMPARE(stripDesign(&page, bar),
             size.width() > size.height() ? QRect(413, 64, 905, 70) : QRect(20, 48, 748, 70));
    QCOMPARE(page.sequenceNumberDisplay->kind, int(KLabel::kind_bdisplay));
    QCOMPARE(page.sequenceNumberDisplay->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
}

// Reset shows 1; next steps to the last entry and no further; previous to the first and no
// further; each step repaints.
void TstUCAMToolbars::numberSteps()
{
    QVERIFY(addSquares());
    UCAM &page = *m_page;
    KLabel *field = page.sequenceNumberDisplay;
    pressButton(page.sequenceButton);
    page.camArea->sequenceNext = 2;
    field->setText(QStringLiteral("3"));
    page.resetSequenceNumber();
    QCOMPARE(field->text(), QStringLiteral("1"));
    QCOMPARE(page.camArea->sequenceNext, 0);

    int paints = 0;
    PaintCounter counter(&paints);
    page.camArea->installEventFilter(&counter);
    pressButton(page.sequenceNextButton);
    QCOMPARE(field->text(), QStringLiteral("2"));
    QTRY_VERIFY(paints > 0);
    pressButton(page.sequenceNextButton);
    QCOMPARE(field->text(), QStringLiteral("3"));
    QCOMPARE(page.camArea->sequenceNext, 2);
    pressButton(page.sequenceNextButton);
    QCOMPARE(field->text(), QStringLiteral("3"));
    QCOMPARE(page.camArea->sequenceNext, 2);
    pressButton(page.sequencePreviousButton);
    pressButton(page.sequencePreviousButton);
    QCOMPARE(field->text(), QStringLiteral("1"));
    QCOMPARE(page.camArea->sequenceNext, 0);
    pressButton(page.sequencePreviousButton);
    QCOMPARE(field->text(), QStringLiteral("1"));
    QCOMPARE(page.camArea->sequenceNext, 0);
    page.camArea->removeEventFilter(&counter);
}

void TstUCAMToolbars::numberTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("repaint");
    // sequenceNext is 2 (the field "3") before the text is typed.
    QTest::newRow("2") << QStringLiteral("2") << 1 << QStringLiteral("2") << true;
    QTest::newRow("1") << QStringLiteral("1") << 0 << QStringLiteral("1") << true;
    QTest::newRow("0") << QStringLiteral("0") << 2 << QStringLiteral("0") << false;
    QTest::newRow("4") << QStringLiteral("4") << 2 << QStringLiteral("4") << false;
    QTest::newRow("-1") << QStringLiteral("-1") << 2 << QStringLiteral("-1") << false;
    QTest::newRow("smallest int") << QStringLiteral("-2147483648") << 2
                                  << QStringLiteral("-2147483648") << false;
    QTest::newRow("abc") << QStringLiteral("abc") << 2 << QStringLiteral("3") << false;
    QTest::newRow("2.5") << QStringLiteral("2.5") << 2 << QStringLiteral("3") << false;
    QTest::newRow("empty") << QString() << 2 << QStringLiteral("3") << false;
}

// A typed place from 1 to the sequence's length becomes the next place; another number keeps
// the typed text and the place; a text that is no number shows the place again.
void TstUCAMToolbars::numberTyped()
{
    QFETCH(QString, typed);
    QFETCH(int, next);
    QFETCH(QString, shown);
    QFETCH(bool, repaint);
    QVERIFY(addSquares());
    UCAM &page = *m_page;
    pressButton(page.sequenceButton);
    pressButton(page.sequenceNextButton);
    pressButton(page.sequenceNextButton);
    QCOMPARE(page.camArea->sequenceNext, 2);
    QCoreApplication::processEvents();
    int paints = 0;
    PaintCounter counter(&paints);
    page.camArea->installEventFilter(&counter);
    typeNumber(page.sequenceNumberDisplay, typed);
    QCOMPARE(page.camArea->sequenceNext, next);
    QCOMPARE(page.sequenceNumberDisplay->text(), shown);
    if (repaint)
        QTRY_VERIFY(paints > 0);
    page.camArea->removeEventFilter(&counter);
}

// A sequence click on the canvas shows the place after the ordered entry; a negative report
// changes nothing.
void TstUCAMToolbars::numberFollowsTheCanvas()
{
    QVERIFY(addSquares());
    UCAM &page = *m_page;
    CAMArea &area = *page.camArea;
    pressButton(page.sequenceButton);
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_SEQUENCE));
    area.grab();
    // The third square, ordered first.
    KImportPart *third = UCAM::Parts->at(2);
    const QPointF middle = stripBox(third).center();
    const QPointF c = area.toPixel(middle.x(), middle.y());
    const QPoint at(qRound(c.x()), qRound(c.y()));
    stripDrag(&area, at, Qt::NoButton);
    QCOMPARE(area.sequenceHover, 2);
    stripClick(&area, at);
    QCOMPARE(SequenceList.first()->part, third);
    QCOMPARE(area.sequenceNext, 1);
    QCOMPARE(page.sequenceNumberDisplay->text(), QStringLiteral("2"));

    page.slotSequenceChanged(-1);
    QCOMPARE(page.sequenceNumberDisplay->text(), QStringLiteral("2"));
    QCOMPARE(area.sequenceNext, 1);
    page.slotSequenceChanged(0);
    QCOMPARE(page.sequenceNumberDisplay->text(), QStringLiteral("1"));
}

// Showing the page shows the canvas's next place plus 1.
void TstUCAMToolbars::showingThePageShowsTheNumber()
{
    QVERIFY(addSquares());
    UCAM &page = *m_page;
    QCOMPARE(page.sequenceNumberDisplay->text(), QStringLiteral("1"));
    page.hide();
    page.camArea->sequenceNext = 2;
    page.show();
    QCOMPARE(page.sequenceNumberDisplay->text(), QStringLiteral("3"));
}

ZEL_TEST(TstUCAMToolbars)

// The strips on the CAD/CAM screen of the factory profile after a drawing came in through the
// import panel, as an operator meets them.
class TstUCAMToolbarsRoad : public QObject
{
    Q_OBJECT

private slots:
    void selectMoveTurnUndoAndOrder();
};

// The select switch; a click on the plate selects it and a drag moves it; R turns it by 10
// degrees about its centre; Ctrl+Z takes the turn back; the sequence switch and next step the
// number field from 1 to 2.
void TstUCAMToolbarsRoad::selectMoveTurnUndoAndOrder()
{
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    QWidget workScreen;
    UCADCAM *screen = cadCamWithPlate(rig, workScreen);
    QVERIFY(screen);
    UCAM &page = *screen->camPage;
    KImportPart *part = UCAM::Parts->first();
    const QRectF placed = stripBox(part);
    QVERIFY(stripNear(placed.width(), 100) && stripNear(placed.height(), 50));
    // The import panel out of the way, as the operator closes it.
    pressButton(page.addContourButton);
    QVERIFY(page.addContour->isHidden());

    CAMArea &area = *page.camArea;
    QApplication::setActiveWindow(&workScreen);
    QTRY_COMPARE(QApplication::activeWindow(), &workScreen);
    pressButton(page.selectButton);
    QVERIFY(page.selectToolbar->isVisible());
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_PART));
    area.grab();
    // A click inside the plate, off its hole, then a drag from its centre.
    const QPointF inside = area.toPixel(placed.left() + 10, placed.center().y());
    const QPoint click(qRound(inside.x()), qRound(inside.y()));
    stripDrag(&area, click, Qt::NoButton);
    stripClick(&area, click);
    QCOMPARE(area.selection.size(), 1);
    QCOMPARE(area.selection.first().part, part);
    const QPointF middle = area.toPixel(area.selectionCentre.x(), area.selectionCentre.y());
    const QPoint grab(qRound(middle.x()), qRound(middle.y()));
    stripDrag(&area, grab, Qt::NoButton);
    QCOMPARE(area.dragState, 3);
    const QPoint drop = grab + QPoint(40, -20);
    const QPointF from = area.toDrawing(grab.x(), grab.y());
    const QPointF to = area.toDrawing(drop.x(), drop.y());
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, grab);
    stripDrag(&area, drop, Qt::LeftButton);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, drop);
    const QRectF moved = stripBox(part);
    QVERIFY2(stripNear(moved.left() - placed.left(), to.x() - from.x(), 1e-6) &&
                 stripNear(moved.top() - placed.top(), to.y() - from.y(), 1e-6),
             qPrintable(QStringLiteral("moved by %1, %2")
                            .arg(moved.left() - placed.left())
                            .arg(moved.top() - placed.top())));
    QVERIFY(std::abs(to.x() - from.x()) > 1);

    // R: 100 x 50 turned by 10 degrees spans 100 cos 10 + 50 sin 10 = 107.1637 by
    // 100 sin 10 + 50 cos 10 = 66.6054, about the same centre.
    QCOMPARE(QApplication::focusWidget(), &area);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
    const QRectF turned = stripBox(part);
    QVERIFY2(stripNear(turned.width(), 107.1637, 1e-3) && stripNear(turned.height(), 66.6054, 1e-3),
             qPrintable(QStringLiteral("%1 x %2").arg(turned.width()).arg(turned.height())));
    QVERIFY(stripNear(turned.center().x(), moved.center().x(), 1e-6));
    QVERIFY(stripNear(turned.center().y(), moved.center().y(), 1e-6));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    const QRectF back = stripBox(part);
    QVERIFY(stripNear(back.left(), moved.left(), 1e-6) && stripNear(back.top(), moved.top(), 1e-6));
    QVERIFY(stripNear(back.width(), 100, 1e-6) && stripNear(back.height(), 50, 1e-6));

    // The plate's hole and outline: two places in the cutting order.
    pressButton(page.sequenceButton);
    QVERIFY(page.sequenceToolbar->isVisible());
    QVERIFY(page.selectToolbar->isHidden());
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_SEQUENCE));
    QCOMPARE(SequenceList.size(), 2);
    QCOMPARE(page.sequenceNumberDisplay->text(), QStringLiteral("1"));
    pressButton(page.sequenceNextButton);
    QCOMPARE(page.sequenceNumberDisplay->text(), QStringLiteral("2"));
    QCOMPARE(area.sequenceNext, 1);
    clearUndoLists();
}

ZEL_TEST(TstUCAMToolbarsRoad)
#include "tst_ucam_toolbars.moc"
