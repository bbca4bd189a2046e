// The CAM page's project: given-parts runs into a new project and beside it, the wait box and
// its clock, the busy gate while a run is held in its lead search (an add press, the settings
// apply and its retry, New project and its retry), the hand-over of the parts to the canvas
// after the run's thread, one part added at once, the splitting and de-duplicating of a list,
// and the page's fill. One real core object on a fixture profile in a temporary home folder;
// the worker threads are real, held at known steps by the lead search hook.
#include "../cam/partbuilders.h"
#include "canvasrig.h"

#include <cam/camcore.h>
#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kprojectprocess.h>
#include <cam/kprojectrun.h>
#include <cam/kselectedpart.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cadcam/camarea.h>
#include <cadcam/klayersettings.h>
#include <cadcam/ucam.h>
#include <machine/zelcnc.h>
#include <screen/klabel.h>
#include <screen/kprogressbar.h>
#include <screen/ksvgdisplay.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QLabel>
#include <QPointer>
#include <QSemaphore>
#include <QTimerEvent>
#include <QtTest>

#include <atomic>
#include <memory>

namespace
{

// The lead search hook holds the worker at its first trial until the test lets it go.
QSemaphore g_arrived;
QSemaphore g_go;
std::atomic<bool> g_held{false};
std::atomic<bool> g_waiting{false};

void holdAtFirstTrial(const KContour *)
{
    if (g_held.exchange(true))
        return;
    g_waiting.store(true);
    g_arrived.release();
    g_go.acquire();
    g_waiting.store(false);
}

// A closed rectangle from (x, y), w wide and h high, counter-clockwise.
KImportPart *rectangleOf(double x, double y, double w, double h)
{
    return polygonOf({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// The box of a part's segments.
QRectF boxOf(const KImportPart *part)
{
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    part->fillBound(&lo, &hi);
    return QRectF(lo, hi);
}

// The box of a contour's vertices.
QRectF boxOf(const KContour *contour)
{
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    for (const cavc_vertex &v : contour->vertices) {
        lo = QPointF(std::min(lo.x(), v.x), std::min(lo.y(), v.y));
        hi = QPointF(std::max(hi.x(), v.x), std::max(hi.y(), v.y));
    }
    return QRectF(lo, hi);
}

bool valueNear(double a, double b, double tol = 1e-6)
{
    return std::abs(a - b) <= tol;
}

int countLines(const char *text)
{
    int n = 0;
    for (const QString &line : DebugCollector::lines())
        n += line.contains(QLatin1String(text)) ? 1 : 0;
    return n;
}

} // namespace

class TstUCAM : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void givenPartsRunsPlaceBesideTheProject();
    void waitBoxFollowsTheRun();
    void waitClockTicks();
    void busyGateDuringHeldRun();
    void newProjectWaitsForTheRun();
    void newProjectRightAfterTheStart();
    void pageClosedDuringARun();
    void canvasGetsPartsAfterTheThread();
    void addPartKeepsTheProjectKerf();
    void addNullPartDoesNothing();
    void emptyListRunAddsNothing();
    void shapeRunFreesItsList();
    void validatePartsSplitsAndDeduplicates();
    void sequenceMadeAnew();
    void pageAndLayerSettingsFill();

private:
    // Holds the next run at its first lead trial; true once the worker is there.
    bool holdNextRun();
    void release();
    // Waits for the page's current run to end.
    bool waitRunEnd(UCAM &page);

    std::unique_ptr<CanvasScope> m_scope;
    std::unique_ptr<UCAM> m_page;
};

void TstUCAM::initTestCase()
{
    m_scope = std::make_unique<CanvasScope>();
    m_scope->loadPageProfile();
}

void TstUCAM::init()
{
    QCOMPARE(m_scope->core->importKerf(), 1.0);
    QCOMPARE(m_scope->core->importLeadSize(), 8.0);
    QCOMPARE(m_scope->core->nestingDistance(), 0.2);
    QCOMPARE(m_scope->core->nestingSheetWidth(), 0.0);
    m_scope->core->setGVariable(8750, 0);
    m_scope->core->setGVariable(8751, 0);
    kproject_processing_abort_request.store(0);
    g_held.store(false);
    m_page = std::make_unique<UCAM>(nullptr, nullptr);
}

void TstUCAM::cleanup()
{
    release();
    if (m_page && m_page->projectRun)
        waitRunEnd(*m_page);
    LeadSearchTrialHook = nullptr;
    m_page.reset();
    QVERIFY(!KCamProject::projectBusy());
    QVERIFY(UndoList.isEmpty());
    QVERIFY(SequenceList.isEmpty());
    QVERIFY(!UCAM::Parts);
}

void TstUCAM::cleanupTestCase()
{
    m_scope.reset();
}

bool TstUCAM::holdNextRun()
{
    g_held.store(false);
    LeadSearchTrialHook = holdAtFirstTrial;
    return true;
}

void TstUCAM::release()
{
    // A test that failed while the worker waited lets it go.
    if (g_waiting.load() && g_go.available() == 0)
        g_go.release();
    while (g_arrived.tryAcquire()) {
    }
}

bool TstUCAM::waitRunEnd(UCAM &page)
{
    if (!page.projectRun)
        return !KCamProject::projectBusy();
    QSignalSpy ended(page.projectRun, &KProjectRun::ended);
    return ended.wait(60000) && !KCamProject::projectBusy() && !page.projectRun;
}

// A 40 x 20 rectangle into a new project lands with its lower-left corner at (0, 0); a second
// one beside it at 40 + 2 x 1 + 0.2, bottoms aligned. Each run records one undo step of kind 6
// and empties the redo list; the caller's list stays as it was; the copies are not left
// selected, and the list of copies is empty afterwards.
void TstUCAM::givenPartsRunsPlaceBesideTheProject()
{
    UCAM &page = *m_page;
    RedoList.append(new KUndoRecord);
    QVector<KImportPart *> given{rectangleOf(100, 100, 40, 20)};
    page.addToProject(&given);
    QVERIFY(page.projectRun);
    QVERIFY(KCamProject::projectBusy());
    QVERIFY(waitRunEnd(page));
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(boxOf(UCAM::Parts->at(0)), QRectF(QPointF(0, 0), QPointF(40, 20)));
    QCOMPARE(UndoList.size(), 1);
    QCOMPARE(UndoList.first()->type, 6);
    QVERIFY(RedoList.isEmpty());

    RedoList.append(new KUndoRecord);
    page.addToProject(&given);
    QVERIFY(waitRunEnd(page));
    QCOMPARE(UCAM::Parts->size(), 2);
    const QRectF second = boxOf(UCAM::Parts->at(1));
    QVERIFY(valueNear(second.left(), 42.2));
    QVERIFY(valueNear(second.bottom(), 0.0) || valueNear(second.top(), 0.0));
    QVERIFY(valueNear(std::min(second.top(), second.bottom()), 0.0));
    QCOMPARE(UndoList.size(), 2);
    QCOMPARE(UndoList.last()->type, 6);
    QCOMPARE(UndoList.last()->parts.size(), 1);
    QCOMPARE(UndoList.last()->parts.first().part, UCAM::Parts->at(1));
    QVERIFY(RedoList.isEmpty());
    QCOMPARE(page.projectMin, QPointF(0, 0));
    QVERIFY(valueNear(page.projectMax.x(), 82.2));

    QCOMPARE(given.size(), 1);
    QCOMPARE(boxOf(given.first()), QRectF(QPointF(100, 100), QPointF(140, 120)));
    QVERIFY(given.first()->OutContours.isEmpty());
    QVERIFY(page.copyParts);
    QVERIFY(page.copyParts->isEmpty());
    QVERIFY(page.camArea->selection.isEmpty());
    QCOMPARE(page.camArea->parts, UCAM::Parts);
    // Both parts cut and led, in the sequence.
    QCOMPARE(SequenceList.size(), 2);
    for (KImportPart *part : qAsConst(*UCAM::Parts)) {
        QCOMPARE(part->OutContours.size(), 1);
        QCOMPARE(part->leads.size(), 1);
    }
    qDeleteAll(given);
}

// The wait box shows from the run's start until its thread has ended, its bar (0 to 100 at
// 25, 78, 250 x 12) following the worker's progress to 100.
void TstUCAM::waitBoxFollowsTheRun()
{
    UCAM &page = *m_page;
    int x = 0, y = 0, w = 0, h = 0;
    QVERIFY(page.waitBox->getFlexData(page.waitBar, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(25, 78, 250, 12));
    QCOMPARE(page.waitBar->minimum(), 0);
    QCOMPARE(page.waitBar->maximum(), 100);
    QVERIFY(page.waitBox->isHidden());
    QCOMPARE(page.waitLabel->text(), QStringLiteral("Processing..."));

    holdNextRun();
    QVector<KImportPart *> given{rectangleOf(0, 0, 40, 20)};
    page.addToProject(&given);
    QVERIFY(!page.waitBox->isHidden());
    QVERIFY(page.waitTimerId != 0);
    QVERIFY(g_arrived.tryAcquire(1, 60000));
    // The copies and the cut paths of the one part are done: two thirds.
    QTRY_COMPARE(page.waitBar->value(), 66);
    QVERIFY(!page.waitBox->isHidden());
    g_go.release();
    QVERIFY(waitRunEnd(page));
    QVERIFY(page.waitBox->isHidden());
    QCOMPARE(page.waitTimerId, 0);
    QCOMPARE(page.waitBar->value(), 100);
    qDeleteAll(given);
}

// Each tick of the wait timer moves the clock on by a frame, 11 wrapping to 0; a second show
// starts no second timer; hiding kills it, so that its ticks move nothing.
void TstUCAM::waitClockTicks()
{
    UCAM &page = *m_page;
    page.showWaitBox();
    const int timer = page.waitTimerId;
    QVERIFY(timer != 0);
    page.showWaitBox();
    QCOMPARE(page.waitTimerId, timer);
    const bool framed = page.waitClock->frameCount() == 12;
    for (int tick = 1; tick <= 13; ++tick) {
        QTimerEvent event(timer);
        QCoreApplication::sendEvent(&page, &event);
        QCOMPARE(page.waitClockValue, tick % 12);
        if (framed)
            QCOMPARE(page.waitClock->frameIndex(), tick % 12);
    }
    page.projectLoading = true;
    page.hideWaitBox();
    QCOMPARE(page.waitTimerId, 0);
    QVERIFY(page.waitBox->isHidden());
    QVERIFY(!page.projectLoading);
    QTimerEvent late(timer);
    QCoreApplication::sendEvent(&page, &late);
    QCOMPARE(page.waitClockValue, 1);
}

// While a run is held in its lead search: an add press starts nothing and says why; a
// settings apply starts the 250 ms retry; a second apply only says the timer runs. After the
// run the next retry starts exactly one re-process run.
void TstUCAM::busyGateDuringHeldRun()
{
    UCAM &page = *m_page;
    DebugCollector log;
    holdNextRun();
    QVector<KImportPart *> given{rectangleOf(0, 0, 40, 20)};
    page.addToProject(&given);
    KProjectRun *held = page.projectRun;
    QVERIFY(held);
    QVERIFY(g_arrived.tryAcquire(1, 60000));

    page.addToProject(&given);
    QCOMPARE(page.projectRun, held);
    QVERIFY(logged("UCAM::addToProject(AddParts) is not done: the project is busy with a "
                   "project processing run"));
    QCOMPARE(countLines("(3)thread->start()"), 1);

    page.applyProjectSettings();
    QVERIFY(logged("if (kproject_processing), start the timer"));
    QVERIFY(page.ApplySettingsTimer.isActive());
    QCOMPARE(page.ApplySettingsTimer.interval(), 250);
    const int starts = countLines("if (kproject_processing), start the timer");
    page.applyProjectSettings();
    QVERIFY(logged("ApplySettingsTimer.isActive()"));
    QCOMPARE(countLines("if (kproject_processing), start the timer"), starts);
    QCOMPARE(page.projectRun, held);

    g_go.release();
    QVERIFY(waitRunEnd(page));
    QCOMPARE(UndoList.size(), 1);
    // The next retry starts the re-process run; then the timer is off.
    const int runs = kprojectprocess_id.load();
    QSignalSpy retry(&page.ApplySettingsTimer, &QTimer::timeout);
    QVERIFY(retry.wait(2000));
    QVERIFY(page.projectRun);
    QVERIFY(!page.ApplySettingsTimer.isActive());
    QVERIFY(!page.waitBox->isHidden());
    QVERIFY(waitRunEnd(page));
    // One run: the page's count and the worker's.
    QCOMPARE(kprojectprocess_id.load(), runs + 2);
    QVERIFY(!page.ApplySettingsTimer.isActive());
    QVERIFY(page.waitBox->isHidden());
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(UndoList.size(), 1);
    qDeleteAll(given);
}

// New project during a held run asks the run to stop and leaves the project as it is, its
// timer running. The run, ended early by the request, ends its thread, hides the wait box and
// clears the gate; within one retry the project is empty.
void TstUCAM::newProjectWaitsForTheRun()
{
    UCAM &page = *m_page;
    page.addedFiles << QStringLiteral("a.dxf");
    holdNextRun();
    QVector<KImportPart *> given{rectangleOf(0, 0, 40, 20), rectangleOf(50, 0, 40, 20)};
    page.addToProject(&given);
    QVERIFY(g_arrived.tryAcquire(1, 60000));
    RedoList.append(new KUndoRecord);
    page.camArea->sequenceNext = 3;

    page.slotNewProject();
    QVERIFY(page.NewProjectTimer.isActive());
    QCOMPARE(page.NewProjectTimer.interval(), 250);
    QCOMPARE(kproject_processing_abort_request.load(), 1);
    QCOMPARE(page.addedFiles, QStringList{QStringLiteral("a.dxf")});
    QCOMPARE(RedoList.size(), 1);

    QSignalSpy retry(&page.NewProjectTimer, &QTimer::timeout);
    g_go.release();
    QVERIFY(waitRunEnd(page));
    QVERIFY(page.waitBox->isHidden());
    QCOMPARE(page.waitTimerId, 0);
    QVERIFY(!KCamProject::projectBusy());
    // Ended early: the parts stay until the retry.
    QCOMPARE(UCAM::Parts->size(), 2);
    QVERIFY(retry.wait(1000));
    QVERIFY(!page.NewProjectTimer.isActive());
    QVERIFY(UCAM::Parts);
    QVERIFY(UCAM::Parts->isEmpty());
    QVERIFY(UndoList.isEmpty());
    QVERIFY(RedoList.isEmpty());
    QVERIFY(page.addedFiles.isEmpty());
    QVERIFY(SequenceList.isEmpty());
    QCOMPARE(page.projectMin, QPointF(0, 0));
    QCOMPARE(page.projectMax, QPointF(0, 0));
    QCOMPARE(page.camArea->sequenceNext, 0);
    QCOMPARE(page.camArea->parts, UCAM::Parts);
    QVERIFY(page.camArea->selection.isEmpty());
    QCOMPARE(kproject_processing_abort_request.load(), 0);
    qDeleteAll(given);
}

// New project pressed at once after a run's start, before the worker has come to its work,
// waits for the run as well: the parts it is about to copy and place stay, and the project
// empties only after the run's thread has ended.
void TstUCAM::newProjectRightAfterTheStart()
{
    UCAM &page = *m_page;
    QVector<KImportPart *> given{rectangleOf(0, 0, 40, 20)};
    page.addToProject(&given);
    page.slotNewProject();
    QVERIFY(page.NewProjectTimer.isActive());
    QVERIFY(page.projectRun);
    QVERIFY(waitRunEnd(page));
    QSignalSpy retry(&page.NewProjectTimer, &QTimer::timeout);
    QVERIFY(retry.wait(1000));
    QVERIFY(UCAM::Parts->isEmpty());
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(given.size(), 1);
    qDeleteAll(given);
}

// A page closed at once after a run's start asks the run to stop and leaves the parts to it;
// the run ends on its own and writes nothing into the page that is gone (its bounds and its
// list of copies: the address sanitizer build saw the worker write them after the page was
// freed), and the project list stays for the next page.
void TstUCAM::pageClosedDuringARun()
{
    QVector<KImportPart *> given{rectangleOf(0, 0, 40, 20), rectangleOf(50, 0, 40, 20)};
    m_page->addToProject(&given);
    QPointer<KProjectRun> run = m_page->projectRun;
    QVERIFY(run);
    m_page.reset();
    QVERIFY(UCAM::Parts);
    QSignalSpy ended(run.data(), &KProjectRun::ended);
    QVERIFY(ended.wait(60000));
    QVERIFY(!KCamProject::projectBusy());
    QVERIFY(UCAM::Parts->size() <= 2);
    qDeleteAll(*UCAM::Parts);
    delete UCAM::Parts;
    UCAM::Parts = nullptr;
    qDeleteAll(UndoList);
    UndoList.clear();
    clearSequence();
    kproject_processing_abort_request.store(0);
    qDeleteAll(given);
}

// The canvas is handed the parts only once the run's thread has ended: a slot that reads every
// lead whenever a report hands them over, and paints forced all through a 50-part run, run
// clean under the thread sanitizer; while the run works the canvas does not take its parts.
void TstUCAM::canvasGetsPartsAfterTheThread()
{
    UCAM &page = *m_page;
    page.camArea->setGeometry(0, 0, 400, 300);
    QVector<KImportPart *> given;
    for (int i = 0; i < 50; ++i)
        given.append(rectangleOf(30 * (i % 10), 30 * (i / 10), 20, 10));
    int paints = 0;
    bool drawnWhileBusy = false;
    QTimer painter;
    connect(&painter, &QTimer::timeout, this, [&] {
        // Whether the canvas would draw its parts now: handed over and bound to this count.
        if (KCamProject::projectBusy() && page.camArea->parts &&
            page.camArea->processId == static_cast<uint32_t>(kprojectprocess_id.load()))
            drawnWhileBusy = true;
        page.camArea->grab();
        ++paints;
    });
    painter.start(0);
    page.addToProject(&given);
    int handed = 0;
    double sum = 0;
    connect(page.projectRun, &KProjectRun::partsDone, this, [&] {
        QVERIFY(!KCamProject::projectBusy());
        QCOMPARE(page.camArea->parts, UCAM::Parts);
        ++handed;
        for (KImportPart *part : qAsConst(*page.camArea->parts)) {
            for (const KLead *lead : qAsConst(part->leads))
                sum += lead->x0 + lead->y0 + lead->x2 + lead->y2;
        }
    });
    QVERIFY(waitRunEnd(page));
    painter.stop();
    QVERIFY(paints > 0);
    QVERIFY(!drawnWhileBusy);
    QCOMPARE(handed, 2);
    QVERIFY(sum != 0);
    QCOMPARE(UCAM::Parts->size(), 50);
    QCOMPARE(page.camArea->processId, static_cast<uint32_t>(kprojectprocess_id.load()));
    page.camArea->grab();
    qDeleteAll(given);
}

// One part on the internal side: its cut path lies a kerf inside, and it keeps the project's
// kerf (+1), so that a lead placed by hand and locked stays through a re-process run. The
// sequence is made anew (ProjectChanged false); no undo step, the bounds unchanged.
void TstUCAM::addPartKeepsTheProjectKerf()
{
    UCAM &page = *m_page;
    m_scope->core->setGVariable(8751, 1);
    QCOMPARE(camCore().getIVariable(8751), 1);
    page.projectMin = QPointF(-5, -5);
    page.projectMax = QPointF(5, 5);
    ProjectChanged.store(true);
    KImportPart *part = rectangleOf(0, 0, 40, 20);
    page.addPartToProject(part);
    QCOMPARE(*UCAM::Parts, QVector<KImportPart *>{part});
    QCOMPARE(part->kerf, 1.0);
    QCOMPARE(part->OutContours.size(), 1);
    const QRectF cut = boxOf(part->OutContours.first());
    QVERIFY(valueNear(cut.left(), 1) && valueNear(cut.right(), 39));
    QVERIFY(valueNear(cut.top(), 1) && valueNear(cut.bottom(), 19));
    QCOMPARE(SequenceList.size(), 1);
    QCOMPARE(SequenceList.first()->part, part);
    QVERIFY(!ProjectChanged.load());
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(page.projectMin, QPointF(-5, -5));
    QCOMPARE(page.projectMax, QPointF(5, 5));
    QCOMPARE(page.camArea->parts, UCAM::Parts);

    // The operator places the lead by hand and locks it.
    QCOMPARE(part->leads.size(), 1);
    KLead *lead = part->leads.first();
    lead->updateLead(20, 1, 0);
    lead->locked = true;
    const QPointF contact(lead->x2, lead->y2);
    const QPointF pierce(lead->x0, lead->y0);
    page.doProjectSettings();
    QVERIFY(page.projectRun);
    QVERIFY(waitRunEnd(page));
    QCOMPARE(part->leads.size(), 1);
    QCOMPARE(QPointF(part->leads.first()->x2, part->leads.first()->y2), contact);
    QCOMPARE(QPointF(part->leads.first()->x0, part->leads.first()->y0), pierce);
    QVERIFY(part->leads.first()->locked);
}

void TstUCAM::addNullPartDoesNothing()
{
    UCAM &page = *m_page;
    page.addPartToProject(nullptr);
    QVERIFY(!UCAM::Parts);
    QVERIFY(SequenceList.isEmpty());
    QVERIFY(!page.camArea->parts);
}

// A null or an empty list starts a run that adds nothing and records no undo step (the worker
// stops before its work); a list of parts without segments adds nothing either, but its run
// gets as far as its (empty) undo step.
void TstUCAM::emptyListRunAddsNothing()
{
    UCAM &page = *m_page;
    page.addToProject(nullptr);
    QVERIFY(waitRunEnd(page));
    QVERIFY(UCAM::Parts);
    QVERIFY(UCAM::Parts->isEmpty());
    QVector<KImportPart *> empty;
    page.addToProject(&empty);
    QVERIFY(waitRunEnd(page));
    QVERIFY(UCAM::Parts->isEmpty());
    QVERIFY(UndoList.isEmpty());
    QVector<KImportPart *> blank{new KImportPart(1, QStringLiteral("0")),
                                 new KImportPart(2, QStringLiteral("0"))};
    page.addToProject(&blank);
    QVERIFY(waitRunEnd(page));
    QVERIFY(UCAM::Parts->isEmpty());
    QCOMPARE(UndoList.size(), 1);
    QVERIFY(UndoList.first()->parts.isEmpty());
    QVERIFY(page.waitBox->isHidden());
    QVERIFY(page.camArea->selection.isEmpty());
    QCOMPARE(page.camArea->parts, UCAM::Parts);
    qDeleteAll(blank);
}

// A shape run shows no wait box, says "(2)thread->start()", refreshes the full view on its
// reports and frees the list it was given (with its parts) at its end; nothing is selected.
void TstUCAM::shapeRunFreesItsList()
{
    UCAM &page = *m_page;
    DebugCollector log;
    auto *shapes = new QVector<KImportPart *>{rectangleOf(0, 0, 40, 20), circleOf(80, 10, 10)};
    page.camArea->hidePaths = true;
    page.startRun(UCAM::ShapeRun, 1.0, shapes, true);
    QVERIFY(logged("(2)thread->start()"));
    QVERIFY(page.waitBox->isHidden());
    QVERIFY(waitRunEnd(page));
    QCOMPARE(UCAM::Parts->size(), 2);
    QVERIFY(!page.camArea->hidePaths);
    QCOMPARE(page.camArea->parts, UCAM::Parts);
    QVERIFY(page.camArea->selection.isEmpty());
    QVERIFY(page.waitBox->isHidden());
}

// Part 5 of three segments keeps the first; the third becomes part 6, the second part 7. Of two
// duplicates the later leaves the list and is not deleted.
void TstUCAM::validatePartsSplitsAndDeduplicates()
{
    UCAM &page = *m_page;
    auto *part = new KImportPart(5, QStringLiteral("cut"));
    part->appendCmd(lineOf(0, 0, 10, 0));
    part->appendCmd(lineOf(10, 0, 10, 10));
    part->appendCmd(lineOf(10, 10, 0, 10));
    QVector<KImportPart *> list{part};
    page.validateParts(&list);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0), part);
    QCOMPARE(part->import_2d->size(), 1);
    QCOMPARE(part->import_2d->first()->end.x, 10.0);
    QCOMPARE(part->import_2d->first()->end.y, 0.0);
    QCOMPARE(list.at(1)->path_id, 6);
    QCOMPARE(list.at(1)->layer, QStringLiteral("cut"));
    QCOMPARE(list.at(1)->import_2d->first()->start.y, 10.0);
    QCOMPARE(list.at(1)->import_2d->first()->end.x, 0.0);
    QCOMPARE(list.at(2)->path_id, 7);
    QCOMPARE(list.at(2)->import_2d->first()->start.x, 10.0);
    QCOMPARE(list.at(2)->import_2d->first()->end.y, 10.0);
    qDeleteAll(list);

    KImportPart *first = squareOf(0, 0, 10, true);
    KImportPart *other = squareOf(50, 0, 10, true);
    KImportPart *twin = squareOf(0, 0, 10, true);
    // Parts of one segment each, so that only the duplicate rule acts.
    for (KImportPart *p : {first, other, twin}) {
        while (p->import_2d->size() > 1)
            delete p->import_2d->takeLast();
    }
    QVector<KImportPart *> pair{first, other, twin};
    page.validateParts(&pair);
    QCOMPARE(pair, (QVector<KImportPart *>{first, other}));
    QCOMPARE(twin->import_2d->size(), 1); // still a part: not deleted
    delete first;
    delete other;
    delete twin;

    QVector<KImportPart *> none;
    page.validateParts(&none);
    page.validateParts(nullptr);
    QVERIFY(none.isEmpty());
}

// The sequence made anew holds one entry per cut path of the project's parts in order; the
// first form clears ProjectChanged, the second leaves it; without a project both only empty
// the list. Resetting the numbering puts the canvas's next place back to the first.
void TstUCAM::sequenceMadeAnew()
{
    UCAM &page = *m_page;
    SequenceList.append(new KSequencePart);
    ProjectChanged.store(true);
    page.generateSequenceList(&SequenceList);
    QVERIFY(SequenceList.isEmpty());
    QVERIFY(ProjectChanged.load());

    UCAM::Parts = new QVector<KImportPart *>;
    for (double x : {0.0, 50.0}) {
        KImportPart *part = rectangleOf(x, 0, 40, 20);
        part->updatePaths(1.0, true);
        UCAM::Parts->append(part);
    }
    page.generateSequenceList(&SequenceList);
    QCOMPARE(SequenceList.size(), 2);
    QCOMPARE(SequenceList.at(0)->part, UCAM::Parts->at(0));
    QCOMPARE(SequenceList.at(1)->part, UCAM::Parts->at(1));
    QVERIFY(!ProjectChanged.load());

    ProjectChanged.store(true);
    std::swap((*UCAM::Parts)[0], (*UCAM::Parts)[1]);
    page.refreshSequenceList();
    QCOMPARE(SequenceList.size(), 2);
    QCOMPARE(SequenceList.at(0)->part, UCAM::Parts->at(0));
    QVERIFY(ProjectChanged.load());

    page.camArea->sequenceNext = 2;
    page.resetSequenceNumber();
    QCOMPARE(page.camArea->sequenceNext, 0);
}

// The page is the panel "UCAM-KProject": with a profile item naming it, both the page and its
// layer settings panel hold a widget after their fill.
void TstUCAM::pageAndLayerSettingsFill()
{
    m_scope->core->configItems.append(
        labelItemFor(QStringLiteral("UCAM-KProject"), QStringLiteral("Layer feed")));
    UCAM page(nullptr, nullptr);
    QCOMPARE(page.name, QStringLiteral("UCAM-KProject"));
    QCOMPARE(page.camArea->owner, &page);
    QCOMPARE(page.camArea->hRuler, page.horizontalRuler);
    QCOMPARE(page.camArea->vRuler, page.verticalRuler);
    QCOMPARE(page.rulerSize, 22);
    QCOMPARE(page.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(page.waitBox->name, QStringLiteral("UCAM-WaitBox"));
    auto filled = [](QWidget *panel) {
        for (QLabel *label : panel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            if (label->text() == QLatin1String("Layer feed"))
                return true;
        return false;
    };
    QTRY_VERIFY(filled(&page));
    QTRY_VERIFY(filled(page.layerSettings));
    m_scope->core->configItems.removeLast();
}

ZEL_TEST(TstUCAM)
#include "tst_ucam.moc"
