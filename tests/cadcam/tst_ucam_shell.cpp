// The CAM page as a screen on a real core object: the layout of the canvas and its rulers in
// both orientations (the top bar hidden too), the top bar's buttons, the cursor fields and the
// rulers following the canvas, the measuring ruler switch, the tool values loaded from and
// stored into the profile, cancel and close, and accept writing the job on its worker behind
// the busy gate, then loading it as the machine's job (or nothing, without a part list or
// after a failed write).
#include <support/corethreads.h>
#include "../machine/quietdialogs.h"
#include "../machine/quietviews.h"
#include "../machine/scopedjob.h"
#include "../machine/scopedscreens.h"
#include "../cam/partbuilders.h"

#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cam/ksequencepart.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <nc/zeljob.h>
#include <screen/klabel.h>
#include <screen/kruler.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace
{

// Counts the view fits asked for, so a test can tell a loaded job (one fit in acceptLoadsTheJob)
// from a refused or failed one (none).
class CountingViews : public QuietViews
{
public:
    void fitToView() override { ++fits; }
    int fits = 0;
};

using PageScreens = ScopedScreens<QuietDialogs, CountingViews>;

// A real core whose program reset is only noted down: the override keeps each reload flag in order
// and does not call the base, so a test can check both how often a reset was asked for and with
// what flag.
class PageCore : public ZelCNC
{
public:
    // The threads are stopped here and not left to the base destructor: once this body ends,
    // resets is destroyed and a virtual call from a thread would no longer reach the override.
    ~PageCore() override { stopCoreThreads(*this); }
    void resetProgramState(bool reload) override { resets << reload; }
    QList<bool> resets;
};

// The place a widget holds in its panel's layout data, in units of the panel's base size and not
// in pixels. A widget the panel has no data for gives a null QRect, so the comparison in the test
// fails instead of reading stale numbers.
QRect designRect(ZelItemsWidget *panel, QWidget *widget)
{
    int x = -1, y = -1, w = -1, h = -1;
    if (!panel->getFlexData(widget, x, y, w, h))
        return QRect();
    return QRect(x, y, w, h);
}

} // namespace

// QtTest calls init() and cleanup() around each test function and around each row of its _data
// function, so every row starts with its own screens, job and core.
class TstUCAMShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void landscapeLayout();
    void portraitLayout_data();
    void portraitLayout();
    void buttonPlaces_data();
    void buttonPlaces();
    void cursorAndRulers();
    void rulerSwitch();
    void loadToolValues();
    void storeToolValues();
    void cancelAndClose_data();
    void cancelAndClose();
    void acceptLoadsTheJob();
    void acceptWithoutJobKeepsTheCurrentOne_data();
    void acceptWithoutJobKeepsTheCurrentOne();

private:
    // Declared in the order init() makes them. Members are destroyed in reverse, so even without
    // cleanup() the core goes first and the screens last.
    std::unique_ptr<PageScreens> m_screens;
    std::unique_ptr<ScopedJob> m_job;
    std::unique_ptr<PageCore> m_core;
};

// The screens come first because their path() gives the folder for the core's jobs.
void TstUCAMShell::init()
{
    m_screens = std::make_unique<PageScreens>();
    m_job = std::make_unique<ScopedJob>();
    m_core = std::make_unique<PageCore>();
    // The folder is only named here: accept is expected to write below it, and the failed write
    // row puts a plain file under the same name.
    m_core->xml_cfg.lib_folder = m_screens->path(QStringLiteral("jobs"));
}

// Takes the fixture down in reverse order. The gate is opened first, as a test that stopped at a
// failed check may have left the project busy, and that state is not part of the fixture and would
// reach the next test.
void TstUCAMShell::cleanup()
{
    KCamProject::clearBusy();
    m_core.reset();
    m_job.reset();
    m_screens.reset();
    // The sequence is global and holds raw pointers: the entries are deleted, then the list
    // emptied, or the next test would start with dangling entries and with a list that is not
    // empty.
    qDeleteAll(SequenceList);
    SequenceList.clear();
}

void TstUCAMShell::landscapeLayout()
{
    QWidget parent;
    parent.resize(1366, 768);
    // The page is a child of the stack widget, which deletes it. Its size is checked after show(),
    // when it takes the size of its screen.
    auto *page = new UCAM(&parent, nullptr);
    parent.show();
    QCOMPARE(page->size(), QSize(1366, 768));
    QCOMPARE(QSize(page->baseWidth, page->baseHeight), QSize(1366, 768));
    QCOMPARE(page->topBar->geometry(), QRect(0, 0, 1366, 66));
    // The canvas is what the bars and rulers leave: 22 for the vertical ruler at the left and 48
    // free at the right make 1366 - 22 - 48 = 1296; the top bar's 66 and the horizontal ruler's 22
    // make 768 - 66 - 22 = 680.
    QCOMPARE(page->camArea->geometry(), QRect(22, 66, 1296, 680));
    QCOMPARE(page->horizontalRuler->geometry(), QRect(22, 746, 1296, 22));
    QCOMPARE(page->verticalRuler->geometry(), QRect(0, 66, 22, 680));
    QCOMPARE(page->layersBar->name, QStringLiteral("UCAD-Layers-Bar"));
    QCOMPARE(designRect(page, page->xDisplay), QRect(1070, 35, 70, 22));
    QCOMPARE(designRect(page, page->waitBox), QRect(700, 300, 300, 100));
    // Every tool strip is hidden, its switch bound to it.
    for (ZelItemsWidget *strip : {page->selectToolbar, page->nestingToolbar, page->leadToolbar,
                                  page->sequenceToolbar, page->bridgeToolbar, page->tabsToolbar}) {
        QVERIFY(strip->isHidden());
        QVERIFY(strip->indicatorButton);
        // The list names what has to close when this strip opens. The strip's own name must not be
        // in it, or opening it would hide it too.
        QCOMPARE(strip->hideList.size(), 6);
        QVERIFY(!strip->hideList.contains(strip->name));
    }
    // 413 + 905 = 1318, which is also the canvas's right edge, 22 + 1296.
    QCOMPARE(designRect(page, page->nestingToolbar), QRect(413, 64, 905, 70));
    QCOMPARE(designRect(page, page->tabsToolbar), QRect(413, 64, 905, 70));
    // The top bar hidden: the canvas and the vertical ruler start at the top.
    page->topBar->hide();
    page->checkResize();
    // The bar's 66 pixels go to the canvas, 680 + 66 = 746; the horizontal ruler keeps its 22 at
    // the bottom.
    QCOMPARE(page->camArea->geometry(), QRect(22, 0, 1296, 746));
    QCOMPARE(page->verticalRuler->geometry(), QRect(0, 0, 22, 746));
}

void TstUCAMShell::portraitLayout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("768 x 1366") << QSize(768, 1366);
    // A square page counts as portrait.
    QTest::newRow("1000 x 1000") << QSize(1000, 1000);
}

// Both sizes share the design base of 768 x 1366, so the design rectangles are the same in each
// row; the pixel places are worked out from the bar heights the page really has.
void TstUCAMShell::portraitLayout()
{
    QFETCH(QSize, size);
    QWidget parent;
    parent.resize(size);
    auto *page = new UCAM(&parent, nullptr);
    // Started after the page is made and before it is shown, so the lines looked for at the end
    // must come from the layout done on showing.
    LogCapture log;
    parent.show();
    QCOMPARE(QSize(page->baseWidth, page->baseHeight), QSize(768, 1366));
    QCOMPARE(QSize(page->topBar->baseWidth, page->topBar->baseHeight), QSize(768, 48));
    QCOMPARE(designRect(page, page->topBar), QRect(0, 0, 768, 48));
    QCOMPARE(designRect(page, page->layersBar), QRect(0, 1318, 768, 48));
    QCOMPARE(designRect(page, page->leadToolbar), QRect(20, 48, 748, 70));
    QCOMPARE(designRect(page, page->tabsToolbar), QRect(413, 64, 905, 70));
    const int top = page->topBar->height();
    const int bar = page->layersBar->height();
    // In portrait the layers bar lies below the horizontal ruler and takes height, not width: for
    // 768 x 1366 that is 768 - 22 = 746 wide and 1366 - 48 - 22 - 48 = 1248 high.
    const QRect canvas(22, top, size.width() - 22, size.height() - top - 22 - bar);
    QCOMPARE(page->camArea->geometry(), canvas);
    // QRect::bottom() is the last row inside the rectangle, so the ruler starts one further down:
    // 48 + 1248 - 1 + 1 = 1296.
    QCOMPARE(page->horizontalRuler->geometry(),
             QRect(22, canvas.bottom() + 1, canvas.width(), 22));
    QCOMPARE(page->verticalRuler->geometry(), QRect(0, top, 22, canvas.height()));
    // Fixed pixel numbers hold only at the base size, where one design unit is one pixel.
    if (size == QSize(768, 1366)) {
        QCOMPARE(page->topBar->geometry(), QRect(0, 0, 768, 48));
        QCOMPARE(canvas, QRect(22, 48, 746, 1248));
        QCOMPARE(page->horizontalRuler->pos(), QPoint(22, 1296));
    }
    QVERIFY(log.contains(QStringLiteral("VERTICAL")));
    QVERIFY(log.contains(QStringLiteral("CAMView->move(")));
}

void TstUCAMShell::buttonPlaces_data()
{
    // wide picks the page size; the other columns are the expected places in the top bar's own
    // base units, not the page's.
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QRect>("accept");
    QTest::addColumn<QRect>("cancel");
    QTest::addColumn<QRect>("tab");
    QTest::addColumn<QRect>("settings");
    QTest::addColumn<QRect>("ruler");
    QTest::addColumn<QRect>("import");
    QTest::newRow("landscape") << true << QRect(1250, 8, 50, 50) << QRect(1310, 8, 50, 50)
                               << QRect(0, 0, 122, 64) << QRect(699, 20, 36, 36)
                               << QRect(837, 20, 36, 36) << QRect(219, 0, 97, 64);
    QTest::newRow("portrait") << false << QRect(674, 4, 40, 40) << QRect(722, 4, 40, 40)
                              << QRect(0, 0, 92, 48) << QRect(525, 7, 32, 32)
                              << QRect(627, 7, 32, 32) << QRect(165, 0, 73, 48);
}

// Compares the layout data of six buttons with the row, then the real geometry of two of them, so
// that a right design place that is never applied is noticed as well.
void TstUCAMShell::buttonPlaces()
{
    QFETCH(bool, wide);
    QFETCH(QRect, accept);
    QFETCH(QRect, cancel);
    QFETCH(QRect, tab);
    QFETCH(QRect, settings);
    QFETCH(QRect, ruler);
    QFETCH(QRect, import);
    QWidget parent;
    parent.resize(wide ? QSize(1366, 768) : QSize(768, 1366));
    auto *page = new UCAM(&parent, nullptr);
    parent.show();
    ZelItemsWidget *bar = page->topBar;
    QCOMPARE(designRect(bar, page->acceptButton), accept);
    QCOMPARE(designRect(bar, page->cancelButton), cancel);
    QCOMPARE(designRect(bar, page->camTabButton), tab);
    QCOMPARE(designRect(bar, page->settingsButton), settings);
    QCOMPARE(designRect(bar, page->rulerButton), ruler);
    QCOMPARE(designRect(bar, page->addContourButton), import);
    // The top bar is laid out on its own base, so a design rectangle is a pixel one here.
    QCOMPARE(page->acceptButton->geometry(), accept);
    QCOMPARE(page->settingsButton->geometry(), settings);
}

void TstUCAMShell::cursorAndRulers()
{
    QWidget parent;
    parent.resize(1366, 768);
    auto *page = new UCAM(&parent, nullptr);
    parent.show();
    // The canvas's signals are emitted by hand, which tests the page's connections without any
    // mouse or zoom handling. The fields show four decimals, the rulers get the plain numbers.
    emit page->camArea->mouseChanged(1.5, -2);
    QCOMPARE(page->xDisplay->text(), QStringLiteral("1.5000"));
    QCOMPARE(page->yDisplay->text(), QStringLiteral("-2.0000"));
    QCOMPARE(page->horizontalRuler->reference, 1.5);
    QCOMPARE(page->verticalRuler->reference, -2.0);
    // The vertical ruler chooses the step for its length, the horizontal one takes it.
    emit page->camArea->scaleChanged(3);
    QCOMPARE(page->viewScale, 3.0);
    QCOMPARE(page->verticalRuler->scale, 3.0);
    QCOMPARE(page->horizontalRuler->scale, 3.0);
    // The expected step is computed from the ruler's actual length, so this check does not depend
    // on the layout's numbers. Both rulers must agree on it, or their divisions would differ at
    // the same scale.
    QCOMPARE(page->verticalRuler->stepIndex,
             KRuler::leadingStepIndex(page->verticalRuler->length));
    QCOMPARE(page->horizontalRuler->stepIndex, page->verticalRuler->stepIndex);
    emit page->camArea->viewportChanged(10, 20, 0.5);
    QCOMPARE(QPointF(page->viewX, page->viewY), QPointF(10, 20));
    // The x of the viewport belongs to the horizontal ruler and the y to the vertical one; two
    // different values would show them swapped.
    QCOMPARE(page->verticalRuler->offset, 20.0);
    QCOMPARE(page->horizontalRuler->offset, 10.0);
    QCOMPARE(page->horizontalRuler->stepIndex, page->verticalRuler->stepIndex);
}

void TstUCAMShell::rulerSwitch()
{
    UCAM page(nullptr, nullptr);
    // A mode other than "none" to start from: the second press must bring back the mode that was
    // active before, and a switch that merely cleared the mode would pass with "none".
    page.camArea->selectionMode = CAMArea::CAM_SELECT_MOVE;
    page.slotRuler();
    QCOMPARE(page.camArea->selectionMode, 8);
    page.slotRuler();
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_MOVE));
}

// Loads twice, first with no profile items and then with partly filled ones, as the two items
// treat a missing or bad value differently.
void TstUCAMShell::loadToolValues()
{
    UCAM page(nullptr, nullptr);
    page.moveLength = 1;
    page.rotateAngle = 45;
    page.scaleFactor = 2;
    m_core->xml_cfg.cam_bridge_width = 5;
    m_core->xml_cfg.cam_tab_width = 6;
    // Missing items leave the values.
    page.init();
    QCOMPARE(page.moveLength, 1.0);
    QCOMPARE(page.rotateAngle, 45.0);
    QCOMPARE(m_core->xml_cfg.cam_bridge_width, 5.0);
    // Even without items the page takes its bridge and tab widths from the core's settings.
    QCOMPARE(page.bridgeWidth, 5.0);
    QCOMPARE(page.tabWidth, 6.0);
    KXmlItem *settings = m_core->addItem(QStringLiteral("cnc-ucad-settings"), 0);
    settings->setAttribute(QStringLiteral("move-len"), QStringLiteral("2.5"));
    // Not a number, so the angle stays at 45; the scale, which has no attribute at all, stays at 2
    // in the same way.
    settings->setAttribute(QStringLiteral("rotate-angle"), QStringLiteral("x"));
    KXmlItem *cam = m_core->addItem(QStringLiteral("cnc-cfg-cam"), 0);
    // Once the cam item exists, an empty or missing attribute gives the default and not the former
    // value: the bridge width goes from 5 to 0.2 and the joint length, never set here, becomes
    // 0.1.
    cam->setAttribute(QStringLiteral("bridge_width"), QString());
    cam->setAttribute(QStringLiteral("tab_width"), QStringLiteral("0.7"));
    page.init();
    QCOMPARE(page.moveLength, 2.5);
    QCOMPARE(page.rotateAngle, 45.0);
    QCOMPARE(page.scaleFactor, 2.0);
    QCOMPARE(m_core->xml_cfg.cam_bridge_width, 0.2);
    QCOMPARE(m_core->xml_cfg.cam_joint_length, 0.1);
    QCOMPARE(m_core->xml_cfg.cam_tab_width, 0.7);
    QCOMPARE(page.bridgeWidth, 0.2);
    QCOMPARE(page.tabWidth, 0.7);
}

void TstUCAMShell::storeToolValues()
{
    UCAM page(nullptr, nullptr);
    // Neither item exists yet, so finding them later proves that saveSettings() makes them.
    QVERIFY(!m_core->getItem(QStringLiteral("cnc-ucad-settings")));
    QVERIFY(!m_core->getItem(QStringLiteral("cnc-cfg-cam")));
    // The select toolbar's fields as the operator left them.
    page.moveLengthDisplay->setText(QStringLiteral(" 2.5 "));
    // Unlike on loading, a text that is no number does not keep the old value: it becomes 0 in the
    // profile, in the page and in the field itself.
    page.rotateAngleDisplay->setText(QStringLiteral("abc"));
    page.scaleDisplay->setText(QStringLiteral("1.25"));
    m_core->xml_cfg.cam_bridge_width = 0.25;
    // A value without a finite decimal form shows the precision stored: six significant digits,
    // 0.333333, while 2 is written without trailing zeros.
    m_core->xml_cfg.cam_tab_width = 1.0 / 3.0;
    m_core->xml_cfg.cam_joint_length = 2;
    page.saveSettings();
    KXmlItem *settings = m_core->getItem(QStringLiteral("cnc-ucad-settings"));
    KXmlItem *cam = m_core->getItem(QStringLiteral("cnc-cfg-cam"));
    QVERIFY(settings && cam);
    QCOMPARE(settings->attribute(QStringLiteral("move-len")), QStringLiteral("2.5"));
    QCOMPARE(settings->attribute(QStringLiteral("rotate-angle")), QStringLiteral("0"));
    QCOMPARE(settings->attribute(QStringLiteral("scale")), QStringLiteral("1.25"));
    QCOMPARE(page.moveLength, 2.5);
    QCOMPARE(page.rotateAngle, 0.0);
    QCOMPARE(page.rotateAngleDisplay->text(), QStringLiteral("0"));
    QCOMPARE(page.scaleFactor, 1.25);
    QCOMPARE(cam->attribute(QStringLiteral("bridge_width")), QStringLiteral("0.25"));
    QCOMPARE(cam->attribute(QStringLiteral("tab_width")), QStringLiteral("0.333333"));
    QCOMPARE(cam->attribute(QStringLiteral("joint_length")), QStringLiteral("2"));
}

void TstUCAMShell::cancelAndClose_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("cancel") << false;
    QTest::newRow("close") << true;
}

// Both ways out must do the same: store the tool values, then hide the page and the screen it
// stands on.
void TstUCAMShell::cancelAndClose()
{
    QFETCH(bool, close);
    QWidget screen;
    screen.resize(1366, 768);
    auto *page = new UCAM(&screen, nullptr);
    screen.show();
    // Put in the field alone, with saveSettings() not called by the test, so a "3" in the profile
    // can only come from leaving the page.
    page->moveLengthDisplay->setText(QStringLiteral("3"));
    if (close)
        page->close();
    else
        emit page->cancelButton->released();
    QVERIFY(page->isHidden());
    QVERIFY(screen.isHidden());
    KXmlItem *settings = m_core->getItem(QStringLiteral("cnc-ucad-settings"));
    QVERIFY(settings);
    QCOMPARE(settings->attribute(QStringLiteral("move-len")), QStringLiteral("3"));
    QVERIFY(m_core->getItem(QStringLiteral("cnc-cfg-cam")));
}

void TstUCAMShell::acceptLoadsTheJob()
{
    QWidget screen;
    screen.resize(1366, 768);
    auto *page = new UCAM(&screen, nullptr);
    screen.show();
    UCAM::Parts = new QVector<KImportPart *>;
    KImportPart *part = squareOf(0, 0, 100, true);
    // The paths are worked out before the part joins the list.
    part->updatePaths(0.0, true);
    UCAM::Parts->append(part);
    // The job takes its name from the added file: square.dxf gives the job name "square" and the
    // file jobs/square.nc.
    page->addedFiles = QStringList{QStringLiteral("square.dxf")};
    // The sequence is made by accept itself, as the project changed.
    ProjectChanged.store(true);
    QVERIFY(SequenceList.isEmpty());
    {
        // Everything in this block runs straight after the press, before the test turns the event
        // loop again; the capture covers just that stretch.
        LogCapture log;
        emit page->acceptButton->released();
        QVERIFY(!SequenceList.isEmpty());
        QVERIFY(!ProjectChanged.load());
        // While the job is written, the gated operations are refused.
        QVERIFY(KCamProject::projectBusy());
        QVERIFY(page->waitBox->isVisible());
        // A refused operation returns an empty result and logs both its own name and that of the
        // holder of the gate.
        QVERIFY(page->generatePlasmaProject().isEmpty());
        QVERIFY(log.contains(QStringLiteral(
            "UCAM::generatePlasmaProject() is not done: the project is busy with UCAM::accept()")));
    }
    // Turns the event loop while it waits, for up to five seconds by default, so the end of the
    // worker's run can be handled on this thread.
    QTRY_VERIFY(!KCamProject::projectBusy());
    const QString path = m_screens->path(QStringLiteral("jobs/square.nc"));
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(m_core->filenameOperate(), path);
    // The line count is read only after parsing has ended; before that it could still be zero.
    QVERIFY(KJob->waitForParsed());
    QVERIFY(KJob->jCountList_NS() > 0);
    // Comparing the whole list checks two things: one reset only, and that one without reload.
    QCOMPARE(m_core->resets, QList<bool>{false});
    QCOMPARE(m_screens->views.fits, 1);
    QVERIFY(page->waitBox->isHidden());
    QVERIFY(page->isHidden());
    QVERIFY(screen.isHidden());
    QCOMPARE(page->jobName, QStringLiteral("square"));
}

// parts puts one square in the list and makes its write fail; newProject leaves a list that exists
// but is empty, which accept must treat like having no list.
void TstUCAMShell::acceptWithoutJobKeepsTheCurrentOne_data()
{
    QTest::addColumn<bool>("parts");
    QTest::addColumn<bool>("newProject");
    QTest::newRow("no part list") << false << false;
    QTest::newRow("a new project, nothing in it") << false << true;
    QTest::newRow("failed write") << true << false;
}

// Loads a job of its own first, then checks that an accept which yields nothing leaves that job,
// the program state, the view and the open page as they were.
void TstUCAMShell::acceptWithoutJobKeepsTheCurrentOne()
{
    QFETCH(bool, parts);
    QFETCH(bool, newProject);
    const QString current = m_screens->path(QStringLiteral("current.nc"));
    QVERIFY(writeTestFile(current, "G1 X1 F100\n"));
    m_core->loadJobFile(current, true, false, false);
    // The current job is fully parsed before accept is pressed, so its loading cannot overlap with
    // what is tested.
    QVERIFY(KJob->waitForParsed());
    QWidget screen;
    screen.resize(1366, 768);
    auto *page = new UCAM(&screen, nullptr);
    screen.show();
    if (parts) {
        // A file stands where the job folder would be.
        QVERIFY(writeTestFile(m_screens->path(QStringLiteral("jobs")), "x"));
        UCAM::Parts = new QVector<KImportPart *>;
        KImportPart *part = squareOf(0, 0, 100, true);
        part->updatePaths(0.0, true);
        UCAM::Parts->append(part);
        // The sequence is made in advance here, where acceptLoadsTheJob() leaves it to accept.
        page->generateSequenceList(&SequenceList);
    }
    if (newProject) {
        page->slotNewProject();
        // Stops the test before the next line would follow a null list.
        QVERIFY(UCAM::Parts);
        QVERIFY(UCAM::Parts->isEmpty());
    }
    // Collecting starts before the press, since with nothing to write the message may come at
    // once, within the signal.
    MessageCollector messages;
    emit page->acceptButton->released();
    QTRY_VERIFY(!KCamProject::projectBusy());
    // Told why on the page, which stays with its screen.
    QTRY_VERIFY(!messages.messages().isEmpty());
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(page->isVisible());
    QCOMPARE(m_core->filenameOperate(), current);
    // Neither the loading of the current job above nor the accept may have asked for a reset, so
    // nothing has to be cleared in between; the same holds for the fits.
    QVERIFY(m_core->resets.isEmpty());
    QCOMPARE(m_screens->views.fits, 0);
    QVERIFY(screen.isVisible());
}

ZEL_TEST(TstUCAMShell)
#include "tst_ucam_shell.moc"
