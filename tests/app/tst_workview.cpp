/*
 * Builds the application window on a test profile and checks the work page through its widgets,
 * the captured log and views that record their calls. A test that needs its own layout calls
 * useLayout() first and then startWindow(), because the layout is read while the window is built.
 * Several tests instead fill a separate page by hand and connect the core object's signals to it.
 * The tests share globals with the program: the core object, the current job, the profile name,
 * the tube view, the pendant and the screenshot counter.
 */
#include "workviewrig.h"

#include <app/cncview.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <cam/gui/ksawcutting.h>
#include <cam/gui/rotationview.h>
#include <cam/gui/srowcolumnnesting.h>
#include <cadcam/ucadcam.h>
#include <tube/cad3d.h>
#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <devices/pendant/kpendantwidget.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <measure/cameraview.h>
#include <measure/centringtabroundhole.h>
#include <measure/centringwizard.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <motion/devdrive.h>
#include <nc/macrolist.h>
#include <nc/zeljob.h>
#include <screen/k2display.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/messagelabel.h>
#include <screen/messagespopup.h>
#include <screen/messagewidget.h>
#include <screen/ncviewr.h>
#include <screen/progresswidget.h>
#include <screen/timewidget.h>
#include <screen/zelitemswidget.h>
#include <screen/zelscreenengine.h>
#include <screen/zeltabbar.h>
#include <screen/zeltabwidget.h>
#include <settings/ktabconfig.h>
#include <settings/ktoolsview.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <tube/cad3d.h>
#include <tube/view3d.h>
#include <views/gmessageview.h>
#include <views/mdiview.h>
#include <views/nclistview.h>

#include <QBoxLayout>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// The work screen in the real screen container on fixture profiles whose screen layouts the
// layout parser reads into it: its views by name, the panel rules, the item factories, the
// routing of positions, the messages popup, the screenshots and the view calls of the core
// object. The 2D views of the ruler frames record what they are told.
class TstWorkView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void factoryLayout();
    void ncViewTwiceKeepsOneFrame();
    void keptViewsReplaced();
    void viewsByName_data();
    void viewsByName();
    void pendant();
    void centralPanels();
    void hidingPushesToTheBoard();
    void hidden_data();
    void hidden();
    void centringWizardRuns();
    void tabIconSize_data();
    void tabIconSize();
    void tabWithoutImageOrTitle();
    void containers();
    void panelRunState();
    void unknownNameAndNoCamera();
    void title();
    void programMessages();
    void popupPlacement_data();
    void popupPlacement();
    void resizeRule();
    void positionRouting_data();
    void positionRouting();
    void viewCalls();
    void stopPoint_data();
    void stopPoint();
    void factories();
    void screenshots();

private:
    // The window on profile `profile` after init, its container built.
    bool startWindow(ZelCNCApp &window);
    // A profile "wv" whose work layout (horizontal) holds `body`, made current.
    void useLayout(const QString &body);
    // Looks the core object up on each call, because a profile change destroys it and a stored
    // pointer would dangle. The result is null until the global holds a ZelCNC, so the tests call
    // this after startWindow().
    static ZelCNC *core() { return dynamic_cast<ZelCNC *>(zelcnc); }
    // The children of the page of type T, in creation order.
    template <typename T> static QList<T *> direct(QWidget *page)
    {
        // Views nested in a panel or tab are left out, so a count of one means one view placed on
        // the page itself.
        return page->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Held by pointer so that init() can build a new scope and cleanup() can destroy it for each
    // test and data row.
    QScopedPointer<WorkViewTestScope> m_rig;
};

void TstWorkView::initTestCase()
{
    registerResources();
}

// Runs before each test function and each data row. When the check fails, Qt Test skips that
// function.
void TstWorkView::init()
{
    m_rig.reset(new WorkViewTestScope);
    QVERIFY(m_rig->valid());
}

// The windows and pages are locals of the test function, so they are already gone when the rig is
// destroyed here.
void TstWorkView::cleanup()
{
    m_rig.reset();
}

// Returns a bool so that the caller can wrap it in QVERIFY and end the test; a QVERIFY in here
// would leave only this helper.
bool TstWorkView::startWindow(ZelCNCApp &window)
{
    window.show();
    window.init();
    // The wait runs the event loop for up to 5000 ms, so the container may also appear after
    // init() has returned. Visibility is part of the condition because the tests go on to read
    // sizes and visible states.
    return QTest::qWaitFor([&] { return window.mainView() && window.mainView()->isVisible(); },
                           5000) &&
           window.mainView() && window.mainView()->isVisible();
}

// Makes a copy of the default profile and replaces its screen layout. It must run before
// startWindow(), since the window is built from the profile named in kglobal.currentProfile.
void TstWorkView::useLayout(const QString &body)
{
    const QString folder = kglobal.profileFolder(QStringLiteral("wv"));
    QVERIFY(copyDir(kglobal.profileFolder(QStringLiteral("default")), folder, false));
    const QString screen = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                          "<zelcnc-screen version=\"1.0\"><screen><work-layouts>"
                                          "<current>work</current>"
                                          "<layout name=\"work\" orientation=\"horizontal\">%1"
                                          "</layout></work-layouts></screen></zelcnc-screen>\n")
                               .arg(body);
    // Written after the copy, so that this layout is the one left in the folder.
    QVERIFY(writeTestFile(folder + QStringLiteral("/cnc-screen.xml"), screen.toUtf8()));
    kglobal.currentProfile = QStringLiteral("wv");
}

void TstWorkView::factoryLayout()
{
    // The braces matter: ZelCNCApp window(QString()) would declare a function instead of an
    // object.
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    WorkView *page = window.mainView()->workView;
    // The frame with its 2D view, set up as the work screen's, above a row of the line list
    // and the log view, left of a column of the operate panel (540 design units wide) and the
    // preview; below them a row of the status bar and the clock.
    const QList<NCViewR *> frames = direct<NCViewR>(page);
    QCOMPARE(frames.size(), 1);
    auto *view = qobject_cast<RecordingToolpathView *>(frames.first()->view);
    QVERIFY(view);
    // The whole list is compared, so a second set-up call or a stray update during the start fails
    // here.
    QCOMPARE(view->calls, QStringList{"initWorkview"});
    QCOMPARE(page->ncViewWidget(), static_cast<QWidget *>(view));
    QCOMPARE(m_rig->screens.workView()->toolpathView(), static_cast<NCViewBase *>(view));
    QVERIFY(page->lineList);
    QVERIFY(page->logView);
    auto *top = qobject_cast<QBoxLayout *>(page->layout());
    QVERIFY(top);
    QCOMPARE(top->direction(), QBoxLayout::TopToBottom);
    // Four entries: the main row, the sheet alignment row, the saw-cutting strip and the status
    // row. The main row has stretch 1 and so takes up spare height.
    QCOMPARE(top->count(), 4);
    // itemAt() gives a null layout for an entry that is a widget, and the cast passes null on, so
    // the QVERIFY after it also checks the kind of the entry.
    auto *main = qobject_cast<QBoxLayout *>(top->itemAt(0)->layout());
    QVERIFY(main);
    QCOMPARE(top->stretch(0), 1);
    QCOMPARE(main->direction(), QBoxLayout::LeftToRight);
    auto *left = qobject_cast<QBoxLayout *>(main->itemAt(0)->layout());
    auto *right = qobject_cast<QBoxLayout *>(main->itemAt(1)->layout());
    QVERIFY(left && right);
    QCOMPARE(left->direction(), QBoxLayout::TopToBottom);
    QCOMPARE(left->itemAt(0)->widget(), static_cast<QWidget *>(frames.first()));
    // Stretch factors share out the height among the shown entries, and hidden widgets take no
    // part. With the panels hidden, the frame and the lists row stand at 5 to 2; once the wizard
    // is shown, the three stand at 5 to 3 to 2, within their size limits.
    QCOMPARE(left->stretch(0), 5);
    // Under the view the centring wizard, hidden until the operate panel's key shows it.
    QWidget *centring = left->itemAt(1)->widget();
    QVERIFY(centring);
    QVERIFY(!centring->isVisible());
    QCOMPARE(left->stretch(1), 3);
    // Then the panels of the saw's cut lists and of the three-point alignment, hidden until
    // their keys show them.
    for (int i : {2, 3}) {
        auto *hidden = qobject_cast<ZelItemsWidget *>(left->itemAt(i)->widget());
        QVERIFY(hidden);
        QCOMPARE(hidden->name, i == 2 ? QStringLiteral("saw-auto") : QStringLiteral("align-3"));
        QVERIFY(!hidden->isVisible());
        QCOMPARE(left->stretch(i), 3);
    }
    auto *lists = qobject_cast<QBoxLayout *>(left->itemAt(4)->layout());
    QVERIFY(lists);
    QCOMPARE(left->stretch(4), 2);
    QCOMPARE(lists->itemAt(0)->widget(), static_cast<QWidget *>(page->lineList.data()));
    QCOMPARE(lists->itemAt(1)->widget(), static_cast<QWidget *>(page->logView.data()));
    QCOMPARE(right->direction(), QBoxLayout::TopToBottom);
    auto *panel = qobject_cast<ZelItemsWidget *>(right->itemAt(0)->widget());
    QVERIFY(panel);
    QCOMPARE(panel->name, QStringLiteral("operate"));
    QCOMPARE(panel->baseWidth, 540);
    QCOMPARE(panel->baseHeight, 570);
    QCOMPARE(right->count(), 2);
    // Across the screen the sheet alignment row and the saw-cutting strip, each hidden until
    // its key shows it, then the status row.
    QCOMPARE(top->itemAt(1)->widget(), static_cast<QWidget *>(page->rotationView.data()));
    QCOMPARE(top->itemAt(2)->widget(), static_cast<QWidget *>(page->sawView.data()));
    QVERIFY(!page->rotationView->isVisible() && !page->sawView->isVisible());
    auto *bottom = qobject_cast<QBoxLayout *>(top->itemAt(3)->layout());
    QVERIFY(bottom);
    QCOMPARE(bottom->count(), 2);
    QVERIFY(qobject_cast<TimeWidget *>(bottom->itemAt(1)->widget()));
    // The list takes the current job and the resize gives it its narrowest width.
    QCOMPARE(page->lineList->job, KJob);
    QCOMPARE(page->lineList->minimumWidth(), 240);
    QVERIFY(page->hasMessageList());
}

// The decoder's position signal of the work screen's connection.
static void reportPosition(const ZelXPoint &p, uint32_t code, int work)
{
    // Emits the signal of the core's own DevDrive instead of calling a page, so the connection is
    // tested along with the slot.
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    emit cnc->devDrive()->positionChanged(p, code, work);
}

void TstWorkView::ncViewTwiceKeepsOneFrame()
{
    // The frame that is left and the 2D view the page refers to must belong together. A page that
    // still pointed to the view of a dropped frame would send positions to the wrong widget.
    useLayout("<widget>ncview</widget><widget>ncview</widget>");
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    WorkView *page = window.mainView()->workView;
    const QList<NCViewR *> frames = direct<NCViewR>(page);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(page->ncViewR.data(), static_cast<QWidget *>(frames.first()));
    // The 2D view is the kept frame's, and positions go to it.
    QCOMPARE(page->ncViewWidget(), frames.first()->view);
    reportPosition(ZelXPoint(1, 2, 0), 3, 4);
    auto *view = qobject_cast<RecordingToolpathView *>(frames.first()->view);
    QVERIFY(view);
    // The point (1, 2, 0), code 3 and work 4 are recorded as 1 2 3 4; the Z value is not part of
    // the text.
    QCOMPARE(view->calls, (QStringList{"initWorkview", "updatePosition 1 2 3 4"}));
}

// Where size attributes are given, they stand on the second element of a pair, so finding them on
// the view that is left proves that the later element won. The first nclist, for example, names no
// size and the second asks for 90 by 300.
void TstWorkView::keptViewsReplaced()
{
    useLayout("<widget>mdiview</widget><widget>mdiview</widget>"
              "<widget>ncprogress</widget><widget>ncprogress</widget>"
              "<widget>nclist</widget><widget height=\"90\" width=\"300\">nclist</widget>"
              "<widget>logview</widget><widget height=\"70\">msglist</widget>"
              "<widget>timewidget</widget><widget width=\"120\">timewidget</widget>");
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    WorkView *page = window.mainView()->workView;
    // One of each kept view, the second one built; time views are not kept.
    QCOMPARE(direct<MDIView>(page).size(), 1);
    QCOMPARE(direct<MDIView>(page).first(), page->mdiView.data());
    QCOMPARE(direct<ProgressWidget>(page).size(), 1);
    QCOMPARE(page->jobProgress(), static_cast<QWidget *>(direct<ProgressWidget>(page).first()));
    QCOMPARE(direct<NCListView>(page).size(), 1);
    QCOMPARE(page->lineList->height(), 90);
    QCOMPARE(page->lineList->width(), 300);
    // logview and msglist fill the same slot: the msglist element, 70 high, takes the place of the
    // logview before it.
    QCOMPARE(direct<MessageWidget>(page).size(), 1);
    QCOMPARE(page->logView->height(), 70);
    const QList<TimeWidget *> clocks = direct<TimeWidget>(page);
    // Children are listed in creation order, so index 1 is the element with width 120.
    QCOMPARE(clocks.size(), 2);
    QCOMPARE(clocks.at(1)->width(), 120);
}

// Each row pairs a layout name with the class name that the Qt meta-object reports. The pairing is
// not one to one: msglist and logview both give a MessageWidget.
void TstWorkView::viewsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("made");
    QTest::newRow("ncview") << "ncview"
                            << "NCViewR";
    QTest::newRow("ncview3d") << "ncview3d"
                              << "View3D";
    QTest::newRow("splitview") << "splitview"
                               << "SplitView";
    QTest::newRow("thcscope") << "thcscope"
                              << "THCScope";
    QTest::newRow("glview") << "glview"
                            << "ModelWidget";
    QTest::newRow("centringview") << "centringview"
                                  << "CentringWizard";
    QTest::newRow("rotationview") << "rotationview"
                                  << "RotationView";
    QTest::newRow("sawcuttingview") << "sawcuttingview"
                                    << "KSawCutting";
    QTest::newRow("nclist") << "nclist"
                            << "NCListView";
    QTest::newRow("msglist") << "msglist"
                             << "MessageWidget";
    QTest::newRow("logview") << "logview"
                             << "MessageWidget";
    QTest::newRow("ncmsgview") << "ncmsgview"
                               << "GMessageView";
    QTest::newRow("mdiview") << "mdiview"
                             << "MDIView";
    QTest::newRow("ncprogress") << "ncprogress"
                                << "ProgressWidget";
    QTest::newRow("timewidget") << "timewidget"
                                << "TimeWidget";
    QTest::newRow("cvview") << "cvview"
                            << "CVWidget";
    QTest::newRow("statusbar") << "statusbar"
                               << "StatusBar";
    QTest::newRow("pendant") << "pendant"
                             << "KPendantWidget";
    QTest::newRow("zelprobing") << "zelprobing"
                                << "ProbingWidget";
    QTest::newRow("zelscope") << "zelscope"
                              << "ZelScope";
    QTest::newRow("zelitems") << "zelitems"
                              << "ZelItemsWidget";
    QTest::newRow("zeltabwidget") << "zeltabwidget"
                                  << "ZelTabWidget";
    QTest::newRow("title") << "title"
                           << "SLabel";
}

void TstWorkView::viewsByName()
{
    QFETCH(QString, name);
    QFETCH(QString, made);
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    WorkView page;
    // The attribute list is empty, so a view in this table must be built without relying on a
    // name, a size or another attribute being given.
    QXmlStreamAttributes none;
    QWidget *view = page.appendView(name, none);
    QVERIFY(view);
    QCOMPARE(QString::fromLatin1(view->metaObject()->className()), made);
    // Both are program-wide pointers. Deleting null does nothing, so these lines suit rows that
    // made neither view. PendantWidget is then cleared by hand, while View3d becomes null by
    // itself, as factories() checks.
    delete View3d;
    delete PendantWidget;
    PendantWidget = nullptr;
}

void TstWorkView::pendant()
{
    useLayout("<widget>pendant</widget><widget>pendant</widget>");
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    CNCView *container = window.mainView();
    // One pendant, made for the screen container, off the modal stack, placed on the page by
    // the first element (the second gives the same one back).
    QVERIFY(PendantWidget);
    // findChildren() searches the whole tree here, so a second pendant at any depth under the
    // container would be counted.
    QCOMPARE(container->findChildren<KPendantWidget *>().size(), 1);
    QCOMPARE(PendantWidget->parentWidget(), static_cast<QWidget *>(container->workView));
    QVERIFY(core()->modalPopups.isEmpty());
    QVERIFY(!container->workView->pendantWidgetHidden());
    PendantWidget->hide();
    // pendantWidgetHidden() is true for a hidden pendant and, as the end of the test checks, also
    // when there is none.
    QVERIFY(container->workView->pendantWidgetHidden());
    QWidget *pendant = PendantWidget;
    QXmlStreamAttributes none;
    QCOMPARE(container->workView->appendView("pendant", none), pendant);
    delete PendantWidget;
    PendantWidget = nullptr;
    QVERIFY(container->workView->pendantWidgetHidden());
}

void TstWorkView::centralPanels()
{
    useLayout("<widget name=\"main\">zelitems</widget><widget name=\"side\">zelitems</widget>");
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    WorkView *page = window.mainView()->workView;
    ZelItemsWidget *main = findZelWidgetByName(QStringLiteral("main"));
    ZelItemsWidget *side = findZelWidgetByName(QStringLiteral("side"));
    QVERIFY(main && side);
    // The layout's last "zelitems" names the central panel; a resize gives it the page's size.
    QCOMPARE(page->centralName, QStringLiteral("side"));
    // A resize to the same size sends no resize event, so the width is changed by one to make the
    // page apply its rule.
    page->resize(page->width() + 1, page->height());
    QCOMPARE(side->size(), page->size());
    // The panel named in centralName follows hideCentral() and showCentral(); the other panel must
    // keep its state.
    page->hideCentral();
    QVERIFY(side->isHidden());
    QVERIFY(!main->isHidden());
    page->showCentral();
    QVERIFY(!side->isHidden());
}

void TstWorkView::hidingPushesToTheBoard()
{
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    CNCView *container = window.mainView();
    // Capturing starts after the window is up, so messages from the start are not counted among
    // the pushes.
    LogCapture log;
    QTimer *plcPush = core()->registry().plcPushTimer();
    // Stopped first, so that an active timer below means a new start and not one left over from
    // building the window.
    plcPush->stop();
    container->addTab(container->cfgView, QStringLiteral("tabs/tools"), false, 0);
    container->go2cfg();
    QVERIFY(container->workView->isHidden());
    // The PLC function table goes out 50 ms later.
    QVERIFY(plcPush->isActive());
    QStringList pushes;
    for (const QString &line : log.lines()) {
        if (line.contains("ZelCNC::sendHControlSpeed") || line.contains("ZelCNC::thcConfigure"))
            pushes << line;
    }
    // Comparing the lists checks three things at once: both pushes happen, each happens once, and
    // sendHControlSpeed goes before thcConfigure.
    QCOMPARE(pushes, (QStringList{"ZelCNC::sendHControlSpeed", "ZelCNC::thcConfigure"}));
}

// Of the tested values only yes and 1 hide a widget, and letter case counts: YES leaves it shown.
// The value true does not hide it either, although it reads like a yes.
void TstWorkView::hidden_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("true") << "true" << false;
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("YES") << "YES" << false;
    QTest::newRow("0") << "0" << false;
}

void TstWorkView::hidden()
{
    QFETCH(QString, value);
    QFETCH(bool, hidden);
    // One arg() call replaces each %1 in the text, so the four widgets get the same value.
    useLayout(QStringLiteral("<widget name=\"p\" hidden=\"%1\">zelitems</widget>"
                             "<widget hidden=\"%1\">centringview</widget>"
                             "<widget hidden=\"%1\">rotationview</widget>"
                             "<widget hidden=\"%1\">sawcuttingview</widget>")
                  .arg(value));
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    WorkView *page = window.mainView()->workView;
    ZelItemsWidget *panel = findZelWidgetByName(QStringLiteral("p"));
    QVERIFY(panel);
    QCOMPARE(page->centralName, QStringLiteral("p"));
    QVERIFY(page->centringView && page->rotationView && page->sawView);
    // isHidden() tells the widget's own state, while isVisible() would also depend on its parents
    // being shown.
    for (QWidget *view :
         {static_cast<QWidget *>(panel), static_cast<QWidget *>(page->centringView.data()),
          static_cast<QWidget *>(page->rotationView.data()),
          static_cast<QWidget *>(page->sawView.data())})
        QCOMPARE(view->isHidden(), hidden);
}

// The layout's centring wizard shows its 21 tabs; play on the round hole asks first.
void TstWorkView::centringWizardRuns()
{
    useLayout(QStringLiteral("<widget>centringview</widget>"));
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    CentringWizard *wizard = window.mainView()->workView->centringView;
    QVERIFY(wizard);
    QTRY_VERIFY(wizard->isVisible());
    QCOMPARE(wizard->tabBar()->count(), 21);
    auto *round = qobject_cast<CentringTabRoundHole *>(wizard->tabPages().first());
    QVERIFY(round && round->isVisible());
    // Values and fields are matched by index: SizeX 20, Gap 2, SpeedXY 1000, SpeedProbe 300,
    // SpeedSlowXY 100. Changing the order of one list means changing the other.
    const QStringList values{"20", "2", "1000", "300", "100"};
    const QList<CentringTabRoundHole::Field> fields{
        CentringTabRoundHole::SizeX, CentringTabRoundHole::Gap, CentringTabRoundHole::SpeedXY,
        CentringTabRoundHole::SpeedProbe, CentringTabRoundHole::SpeedSlowXY};
    for (int i = 0; i < fields.size(); ++i)
        round->field(fields.at(i))->qwertyAccepted(values.at(i));
    // The profile's round hole macro, as Generate All Probing Macros writes it.
    const QStringList m440{QStringLiteral("G4 P0")};
    core()->macroList()->replaceMacro(QStringLiteral("M440"), &m440);
    QVERIFY(wizard->playButton() && wizard->playButton()->isVisible());
    QTest::mousePress(wizard->playButton(), Qt::LeftButton);
    QTest::mouseRelease(wizard->playButton(), Qt::LeftButton);
    // The content object is a static member that outlives a single box. Its currentBox tells
    // whether one is open, so the wait tests that pointer before it asks for visibility.
    const KMessageBoxContent &box = KMessageBox::Content_CancelOk;
    QTRY_VERIFY(box.currentBox && box.currentBox->isVisible());
    QCOMPARE(box.label->text(),
             QStringLiteral("M440: Run Centring procedure for round hole. Are you sure?"));
    // The macro name is already noted in confirmedDirectRun while the question is still open.
    // Cancel then closes the box, so the test ends without a yes.
    QCOMPARE(core()->confirmedDirectRun.last(), QStringLiteral("M440"));
    box.cancelButton->click();
}

// An iconsize wins over width and height, and one of width and height alone gives a square: height
// 50 gives 50 by 50. A value that is not a positive number drops the whole size to 60 by 60 and
// logs an error, so width 40 with height -5 does not keep the 40. With no size attribute the
// result is also 60 by 60, but nothing is logged.
void TstWorkView::tabIconSize_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wrong");
    QTest::newRow("width 0") << "width=\"0\"" << QSize(60, 60) << true;
    QTest::newRow("width 40") << "width=\"40\"" << QSize(40, 40) << false;
    QTest::newRow("width and height") << "width=\"40\" height=\"30\"" << QSize(40, 30) << false;
    QTest::newRow("height alone") << "height=\"50\"" << QSize(50, 50) << false;
    QTest::newRow("iconsize wins") << "iconsize=\"70\" width=\"40\"" << QSize(70, 70) << false;
    QTest::newRow("iconsize not a number") << "iconsize=\"big\"" << QSize(60, 60) << true;
    QTest::newRow("negative height") << "width=\"40\" height=\"-5\"" << QSize(60, 60) << true;
    QTest::newRow("none") << "" << QSize(60, 60) << false;
}

void TstWorkView::tabIconSize()
{
    QFETCH(QString, attributes);
    QFETCH(QSize, size);
    QFETCH(bool, wrong);
    useLayout(QStringLiteral("<widget name=\"t\">zeltabwidget</widget>"
                             "<widget where=\"t\" name=\"a\" title=\"A\" %1>zeltabitems</widget>")
                  .arg(attributes));
    // Capturing has to start before the window, because the layout is read and the icon message is
    // logged during the start.
    LogCapture log;
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    WorkView *page = window.mainView()->workView;
    const QList<ZelTabWidget *> tabs = direct<ZelTabWidget>(page);
    QCOMPARE(tabs.size(), 1);
    QCOMPARE(tabs.first()->tabPages().size(), 1);
    QCOMPARE(qobject_cast<ZelItemsWidget *>(tabs.first()->tabPages().first())->name,
             QStringLiteral("a"));
    QCOMPARE(tabs.first()->tabBar()->button(0)->size(), size);
    QCOMPARE(log.contains("Error: Wrong icon size:"), wrong);
}

void TstWorkView::tabWithoutImageOrTitle()
{
    // One of image and title is enough: tab i has an image and no title. The element named bare is
    // refused, so the last element, which names it as its container, must report that it found
    // none.
    useLayout("<widget name=\"t\">zeltabwidget</widget>"
              "<widget where=\"t\" name=\"i\" image=\"tabs/operate\">zeltabitems</widget>"
              "<widget where=\"t\" name=\"bare\" children=\"yes\">zeltabitems</widget>"
              "<widget where=\"bare\">zellayoutitems</widget>");
    LogCapture log;
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    ZelTabWidget *tabs = direct<ZelTabWidget>(window.mainView()->workView).first();
    // The image tab is added; the bare one is not, and no panel of it is left to fill.
    QCOMPARE(tabs->tabPages().size(), 1);
    QCOMPARE(tabs->tabBar()->count(), 1);
    QVERIFY(log.contains("\"image\" and \"title\""));
    QVERIFY(!findZelWidgetByName(QStringLiteral("bare")));
    QVERIFY(log.contains("Layout container is not found : \"bare\""));
}

void TstWorkView::containers()
{
    // The order of the elements is what is tested. The first two name containers that come later
    // and so find nothing. The containers then appear twice under each name, and the elements
    // after them must go to the first of each pair.
    useLayout("<widget where=\"t\" title=\"early\">zeltabitems</widget>"
              "<widget where=\"c\">zellayoutitems</widget>"
              "<widget name=\"t\">zeltabwidget</widget>"
              "<widget name=\"t\">zeltabwidget</widget>"
              "<widget name=\"c\" children=\"yes\">zelitems</widget>"
              "<widget name=\"c\" children=\"yes\">zelitems</widget>"
              "<widget where=\"t\" title=\"one\" name=\"t1\">zeltabitems</widget>"
              "<widget where=\"t\" title=\"two\" name=\"t2\">zeltabitems</widget>"
              "<widget where=\"c\" name=\"l1\">zellayoutitems</widget>"
              "<widget where=\"c\" name=\"l2\">zellayoutitems</widget>"
              // A container of the other kind is refused.
              "<widget where=\"c\" title=\"x\" name=\"wrong1\">zeltabitems</widget>"
              "<widget where=\"t\" name=\"wrong2\">zellayoutitems</widget>");
    LogCapture log;
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    WorkView *page = window.mainView()->workView;
    // Before their containers the elements find nothing.
    QVERIFY(log.contains("TabWidget is not found : \"t\""));
    QVERIFY(log.contains("Layout container is not found : \"c\""));
    const QList<ZelTabWidget *> tabs = direct<ZelTabWidget>(page);
    QCOMPARE(tabs.size(), 2);
    QCOMPARE(tabs.at(0)->tabPages().size(), 2);
    QCOMPARE(tabs.at(1)->tabPages().size(), 0);
    QCOMPARE(qobject_cast<ZelItemsWidget *>(tabs.at(0)->tabPages().at(1))->name,
             QStringLiteral("t2"));
    QList<ZelItemsWidget *> panels;
    for (ZelItemsWidget *panel : direct<ZelItemsWidget>(page)) {
        if (panel->name == QLatin1String("c"))
            panels << panel;
    }
    QCOMPARE(panels.size(), 2);
    ZelItemsWidget *l1 = findZelWidgetByName(QStringLiteral("l1"));
    ZelItemsWidget *l2 = findZelWidgetByName(QStringLiteral("l2"));
    QVERIFY(l1 && l2);
    QCOMPARE(l1->parentWidget(), static_cast<QWidget *>(panels.at(0)));
    QCOMPARE(l2->parentWidget(), static_cast<QWidget *>(panels.at(0)));
    // l1 is at index 0 and l2 at index 1: the elements are added in the order of the layout.
    QCOMPARE(panels.at(0)->boxLayout->indexOf(l2), 1);
    // wrong1 is a tab page aimed at a panel and wrong2 a panel aimed at a tab widget. Neither may
    // leave a widget behind that can be found by its name.
    QVERIFY(!findZelWidgetByName(QStringLiteral("wrong1")));
    QVERIFY(!findZelWidgetByName(QStringLiteral("wrong2")));
    // Two tab widgets and two panels: a container with a repeated name is still recorded, although
    // lookups by name find the first one.
    QCOMPARE(page->containers().size(), 4);
}

void TstWorkView::panelRunState()
{
    // SHWOP -1 puts a panel among the run-only widgets and hides it at the start, and 1 puts it
    // among the idle-only ones. The value 2 puts it in neither list, so a run leaves it alone. The
    // nested panel shows that the rule also holds for an element placed inside a container.
    useLayout("<widget name=\"run\" SHWOP=\"-1\">zelitems</widget>"
              "<widget name=\"idle\" SHWOP=\"1\">zelitems</widget>"
              "<widget name=\"other\" SHWOP=\"2\">zelitems</widget>"
              "<widget name=\"c\" children=\"yes\">zelitems</widget>"
              "<widget where=\"c\" name=\"nested\" SHWOP=\"-1\">zellayoutitems</widget>");
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    ZelItemsWidget *run = findZelWidgetByName(QStringLiteral("run"));
    ZelItemsWidget *idle = findZelWidgetByName(QStringLiteral("idle"));
    ZelItemsWidget *other = findZelWidgetByName(QStringLiteral("other"));
    ZelItemsWidget *nested = findZelWidgetByName(QStringLiteral("nested"));
    QVERIFY(run && idle && other && nested);
    QVERIFY(run->isHidden());
    QVERIFY(nested->isHidden());
    QVERIFY(!idle->isHidden());
    QVERIFY(m_rig->screens.runOnlyWidgets.contains(run));
    QVERIFY(m_rig->screens.runOnlyWidgets.contains(nested));
    QVERIFY(m_rig->screens.idleOnlyWidgets.contains(idle));
    QVERIFY(!m_rig->screens.runOnlyWidgets.contains(other) &&
            !m_rig->screens.idleOnlyWidgets.contains(other));
    // A run shows the run-only panels and hides the idle-only ones.
    m_rig->screens.showRunWidgets(true);
    QVERIFY(!run->isHidden());
    QVERIFY(idle->isHidden());
    QVERIFY(!other->isHidden());
}

void TstWorkView::unknownNameAndNoCamera()
{
    useLayout("<widget>nosuchview</widget><widget>NCView</widget><widget>cameraview</widget>");
    LogCapture log;
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    WorkView *page = window.mainView()->workView;
    QVERIFY(log.contains("WorkView::appendView(): Unknown Name: \"nosuchview\""));
    // Names are compared exactly.
    QVERIFY(log.contains("WorkView::appendView(): Unknown Name: \"NCView\""));
    QVERIFY(direct<NCViewR>(page).isEmpty());
    // No camera: nothing placed, nothing said.
    QVERIFY(!log.contains("Unknown Name: \"cameraview\""));
    QVERIFY(page->findChildren<CameraView *>().isEmpty());
    // None of the three elements may leave an entry in the layout, not even an empty one that
    // would take up space.
    QCOMPARE(page->layout()->count(), 0);
}

void TstWorkView::title()
{
    useLayout("<widget fgColor=\"#ff0000\" bgColor=\"#00ff00\" fontSize=\"20\" "
              "fontFamily=\"Serif\" fontStyle=\"bold italic\" height=\"33\">title</widget>");
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    CNCView *container = window.mainView();
    SLabel *label = container->workView->titleLabel();
    QVERIFY(label);
    // The Inactive and Disabled groups are read because a colour set for the active group alone
    // would be lost when the window loses the focus or is disabled.
    QCOMPARE(label->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::Window), QColor(0, 255, 0));
    QVERIFY(label->autoFillBackground());
    // fontSize is taken in pixels, not points: 20 gives a pixelSize() of 20.
    QCOMPARE(label->font().pixelSize(), 20);
    QCOMPARE(label->font().family(), QStringLiteral("Serif"));
    // 75 is QFont::Bold on the weight scale from 0 to 99, where 50 is the normal weight.
    QCOMPARE(label->font().weight(), 75);
    QVERIFY(label->font().italic());
    QCOMPARE(label->height(), 33);
    // The title is set on the container and must reach the label that the layout placed on its
    // page.
    container->setTitle(QStringLiteral("job.nc"));
    QCOMPARE(label->text(), QStringLiteral("job.nc"));
}

void TstWorkView::programMessages()
{
    useLayout("<widget fontSize=\"12\">ncmsgview</widget><widget>ncmsgview</widget>");
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    WorkView *page = window.mainView()->workView;
    const QList<GMessageView *> views = direct<GMessageView>(page);
    QCOMPARE(views.size(), 1);
    GMessageView *view = views.first();
    QVERIFY(view->isHidden());
    // The view points at the job's own list, so the message appended below is in its data without
    // another call to the view.
    QCOMPARE(view->lines, &KJob->GMessageList);
    nc_line_t message;
    message.index = 2;
    message.text = QStringLiteral("Change plate");
    KJob->GMessageList.append(message);
    // Writing G-variable 5527 announces the program line.
    core()->setGVariable(5527, 3);
    QVERIFY(!view->isHidden());
    QCOMPARE(view->table->rowCount(), 2);
    QCOMPARE(view->table->item(1, 0)->text(), QStringLiteral("Change plate"));
}

// The popup is centred across and keeps 200 pixels free below it: 900 x 100 goes to x = (1000 -
// 900) / 2 = 50 and y = 700 - 100 - 200 = 400. A negative result means that it takes the whole
// page in that direction: height 501 gives y = -1, so y becomes 0 and the height 700. Width 1001
// still counts as fitting, because -1 / 2 is 0 in whole numbers; 1002 gives -1 and is cut to 1000.
void TstWorkView::popupPlacement_data()
{
    QTest::addColumn<QSize>("popup");
    QTest::addColumn<QRect>("placed");
    // The page is 1000 x 700.
    QTest::newRow("narrower: centred") << QSize(900, 100) << QRect(50, 400, 900, 100);
    QTest::newRow("odd margin rounds down") << QSize(899, 100) << QRect(50, 400, 899, 100);
    QTest::newRow("one pixel too wide") << QSize(1001, 100) << QRect(0, 400, 1001, 100);
    QTest::newRow("two pixels too wide") << QSize(1002, 100) << QRect(0, 400, 1000, 100);
    QTest::newRow("fits above the gap") << QSize(500, 500) << QRect(250, 0, 500, 500);
    QTest::newRow("too high") << QSize(500, 501) << QRect(250, 0, 500, 700);
}

void TstWorkView::popupPlacement()
{
    QFETCH(QSize, popup);
    QFETCH(QRect, placed);
    WorkView page;
    page.resize(1000, 700);
    page.show();
    page.appendMessagesView();
    // The resize places it 30 pixels in from each side, 200 high, 230 above the bottom.
    page.resize(1000, 701);
    // The detour over height 701 makes sure that a resize to the final size takes place after the
    // popup was made.
    page.resize(1000, 700);
    // The bottom edge is at 700 - 230 = 470 and the top 200 higher, at 270. The width is 1000 - 2
    // * 30 = 940.
    QCOMPARE(page.messagesPopup->geometry(), QRect(30, 270, 940, 200));
    // Only a shown popup is placed.
    page.messagesPopup->setFixedSize(popup);
    // The popup is still hidden, so this call must leave the position from the page's resize as it
    // was.
    page.moveMessagesView();
    QCOMPARE(page.messagesPopup->pos(), QPoint(30, 270));
    page.messagesPopup->show();
    // Placement is started through the popup's own signal, so its connection to the page is tested
    // as well.
    emit page.messagesPopup->arrangePopupMessages();
    QCOMPARE(page.messagesPopup->geometry(), placed);
}

void TstWorkView::resizeRule()
{
    QWidget window;
    WorkView page(&window);
    // The offset of 80 tells two coordinate systems apart: a child of the window must be at x 80
    // to lie over the page, a child of the page at x 0.
    page.move(80, 0);
    // The row-and-column panel the file flows open over the whole page takes its place and
    // size; the CAD/CAM screen keeps to its own parent, at (0, 0) in it.
    page.rowColumnPanel = new SRowColumnNesting(QString(), &window, nullptr);
    // The test stores this screen in no member of the page: only the parent links the two.
    // cadcamScreen is the opposite case, a member whose parent is the window.
    auto *overPage = new UCADCAM(&page, nullptr);
    page.cadcamScreen = new UCADCAM(&window, nullptr);
    page.appendNCList(&page);
    window.resize(1000, 800);
    window.show();
    page.resize(900, 700);
    QCOMPARE(page.rowColumnPanel->pos(), QPoint(80, 0));
    // Equal minimum and maximum sizes mean that the size is fixed, so a size hint of the content
    // cannot change it.
    QCOMPARE(page.rowColumnPanel->minimumSize(), QSize(900, 700));
    QCOMPARE(page.rowColumnPanel->maximumSize(), QSize(900, 700));
    QCOMPARE(overPage->pos(), QPoint(0, 0));
    QCOMPARE(overPage->minimumSize(), QSize(900, 700));
    QCOMPARE(overPage->maximumSize(), QSize(900, 700));
    // The work screen's resize leaves a screen of another parent where its own rule put it.
    QCOMPARE(page.cadcamScreen->pos(), QPoint(0, 0));
    QCOMPARE(page.cadcamScreen->size(), QSize(1000, 800));
    QCOMPARE(page.lineList->minimumWidth(), 240);
    // A screen that went is passed over.
    delete page.cadcamScreen.data();
    // The pointer to the deleted screen is null by now, so this resize has to check it and still
    // give the other two screens their new size.
    page.resize(800, 600);
    QCOMPARE(page.rowColumnPanel->size(), QSize(800, 600));
    QCOMPARE(overPage->size(), QSize(800, 600));
    // The tube CAD screen the Tube CAD key opens is the page's child: at the page's corner,
    // not 80 to the right of it, and it stays there through the page's resize.
    page.slotCad3d();
    QVERIFY(page.cad3dScreen);
    QCOMPARE(page.cad3dScreen->parentWidget(), &page);
    QCOMPARE(page.cad3dScreen->geometry(), QRect(0, 0, 800, 600));
    page.resize(900, 700);
    QCOMPARE(page.cad3dScreen->geometry(), QRect(0, 0, 900, 700));
    QCOMPARE(page.rowColumnPanel->pos(), QPoint(80, 0));
}

void TstWorkView::positionRouting_data()
{
    // told joins the names of the views that were reached, in the order 2d, tube, preview and
    // without separators, just as the test builds its own text. The row with the disabled cursor
    // has the three views present and still expects silence.
    QTest::addColumn<bool>("twoD");
    QTest::addColumn<bool>("tube");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("told");
    // Every view that draws the tool follows it.
    QTest::newRow("2D view and preview") << true << false << true << false << "2dpreview";
    QTest::newRow("all three") << true << true << true << false << "2dtubepreview";
    QTest::newRow("tube view and preview") << false << true << true << false << "tubepreview";
    QTest::newRow("preview alone") << false << false << true << false << "preview";
    QTest::newRow("cursor disabled") << true << true << true << true << "";
    QTest::newRow("no view") << false << false << false << false << "";
}

void TstWorkView::positionRouting()
{
    QFETCH(bool, twoD);
    QFETCH(bool, tube);
    QFETCH(bool, preview);
    QFETCH(bool, disabled);
    QFETCH(QString, told);
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    ZelCNC *cnc = core();
    RecordingWorkView page;
    // This page is not the one in the window, so the test connects it itself. The signal's
    // overload is named by its argument types, since its address alone may be ambiguous.
    connect(cnc->devDrive(), QOverload<ZelXPoint, uint32_t, int>::of(&DevDrive::positionChanged),
            &page, &WorkView::positionChanged);
    if (twoD)
        page.appendNCView(&page, nullptr);
    if (tube) {
        page.appendView3d(&page, nullptr);
        // The tube view draws once its scene is built.
        View3d->createGeometry();
    }
    if (preview)
        QVERIFY(page.appendGLView(&page, nullptr));
    // Set after the views are built, so the row tests the routing of positions and not the
    // building of the views.
    cnc->disable_cursor = disabled;
    // Point (5, 6, 7) with code 9 and work 1 must reach the 2D view as updatePosition 5 6 9 1 and
    // the preview as setCurrentPoint 5 6.
    reportPosition(ZelXPoint(5, 6, 7), 9, 1);

    QString reached;
    if (page.recordingView() && page.recordingView()->calls.contains("updatePosition 5 6 9 1"))
        reached += "2d";
    // The tube view has no call list to look at, so the Y value it shows is compared instead: 6
    // less the Y length of the tool and less work offset 1. The tool number comes from variable
    // 5400.
    const int tool = cnc->getIVariable(5400);
    if (View3d &&
        View3d->shownY == 6.0 - cnc->toolLengthY0(tool) - cnc->currentWorkOffset(1))
        reached += "tube";
    if (page.recordingPreview() && page.recordingPreview()->calls.contains("setCurrentPoint 5 6"))
        reached += "preview";
    QCOMPARE(reached, told);
    delete View3d;
}

void TstWorkView::viewCalls()
{
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    RecordingWorkView page;
    page.appendNCView(&page, nullptr);
    QVERIFY(page.appendGLView(&page, nullptr));
    page.appendNCList(&page);
    // The former page is put back before this one goes out of scope; otherwise the screens object
    // would be left with a pointer to a destroyed page.
    WorkViewBase *previous = m_rig->screens.workView();
    m_rig->screens.setWorkView(&page);
    ZelViewsBase *views = &m_rig->screens;
    views->resetRunDisplay();
    views->fixFirstRapid();
    views->updateCutLineNumber(12, 7);
    views->moveMarker(0, ZelXPoint(1.5, 2.5, 0));
    views->setViewWorkOffset(10, 20);
    views->WorkOffsetChanged();
    views->SetViewISO(1, 2, 3);
    m_rig->screens.setWorkView(previous);
    // The record is compared as a whole, so order and number of calls count. fixFirstRapid() also
    // has the scene made again, which gives makeScene 0. WorkOffsetChanged() shows up at the
    // preview and not here, and SetViewISO() leaves no entry with either view.
    QCOMPARE(page.recordingView()->calls,
             (QStringList{"initWorkview", "resetTrace", "fixFirstG0", "makeScene 0",
                          "updateCutLineNumber 12 7", "moveMarker 0 1.5 2.5",
                          "setViewWorkOffset 10 20"}));
    QCOMPARE(page.recordingPreview()->calls, QStringList{"WorkOffsetChanged"});
    // Without the views nothing is told and nothing fails.
    delete page.ncViewR.data();
    delete page.preview.data();
    // The pointers to the deleted views must be null, or the four calls below would work on
    // destroyed objects.
    QVERIFY(!page.ncView() && !page.modelView());
    page.resetState();
    page.fixFirstRapid();
    page.WorkOffsetChanged();
    page.slotProgramStopped();
}

// X is halved in one case alone: machine 1 with diameter programming, where 8 becomes 4 and 40
// becomes 20. Machine 2 keeps X at 8 even with the diameter flag set. The second coordinate stays
// 3 in each row.
void TstWorkView::stopPoint_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("point");
    QTest::newRow("cutting table") << 2 << true << 8.0 << "8 3";
    QTest::newRow("lathe in radius") << 1 << false << 8.0 << "8 3";
    QTest::newRow("lathe in diameter") << 1 << true << 8.0 << "4 3";
    QTest::newRow("lathe in diameter at X 40") << 1 << true << 40.0 << "20 3";
}

void TstWorkView::stopPoint()
{
    QFETCH(int, machine);
    QFETCH(bool, diameter);
    QFETCH(double, x);
    QFETCH(QString, point);
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    ZelCNC *cnc = core();
    RecordingWorkView page;
    // The page stands outside the window's container, so the signal is connected to it by hand.
    connect(cnc, &ZelCNC::programStopChanged, &page, &WorkView::slotProgramStopped);
    page.appendNCView(&page, nullptr);
    QVERIFY(page.appendGLView(&page, nullptr));
    cnc->xml_cfg.profile_type = machine;
    cnc->lathe_x_diameter = diameter;
    // Both variables must be set before the signal is sent: it carries no values, so the slot has
    // to read the point from the core object.
    cnc->setVariable(5461, x);
    cnc->setVariable(5462, 3);
    emit cnc->programStopChanged();
    // The last entry is taken because the list also holds initWorkview from the building of the
    // view.
    QCOMPARE(page.recordingView()->calls.last(), "moveMarker 0 " + point);
    QCOMPARE(page.recordingPreview()->calls.last(), "setCurrentProgramPoint " + point);
}

void TstWorkView::factories()
{
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    ZelCNC *cnc = core();
    WorkView *page = window.mainView()->workView;
    QWidget parent;

    // The log view of the layout is replaced by the one of an item.
    QPointer<MessageWidget> first = page->logView.data();
    QVERIFY(first);
    // first is a QPointer and turns null when its view is destroyed. The old log view must go even
    // though the new one gets a different parent.
    QWidget *log = cnc->appendLogView(&parent, nullptr);
    QVERIFY(!first);
    QCOMPARE(static_cast<QWidget *>(page->logView.data()), log);

    // The item's font, style and height; without a style the weight stays.
    KXmlItem clock;
    setItemAttributes(clock, {"fontSize=18", "fontStyle=italic", "fontFamily=Serif", "height=30"});
    // The attributes are given as text and parsed in this second step, which has to come before
    // the item is handed to a factory.
    clock.parseAttributes();
    QWidget *time = cnc->appendTimeView(&parent, &clock);
    QCOMPARE(time->font().pixelSize(), 18);
    // The style names italic alone, so the weight is still 50, the normal one; title() covers
    // bold, with 75.
    QCOMPARE(time->font().weight(), 50);
    QVERIFY(time->font().italic());
    QCOMPARE(time->font().family(), QStringLiteral("Serif"));
    QCOMPARE(time->height(), 30);
    QPointer<QWidget> firstTime = time;
    // A clock made for an item replaces the one before it, whereas the two timewidget elements in
    // keptViewsReplaced() stay side by side.
    cnc->appendTimeView(&parent, nullptr);
    QVERIFY(!firstTime);

    // No camera configured: no camera view.
    QCOMPARE(cnc->appendCameraView(&parent, nullptr), nullptr);

    // The tube 3D view is one for the program: a second replaces the first.
    QPointer<QWidget> tube = cnc->appendView3d(&parent, nullptr);
    QCOMPARE(static_cast<QWidget *>(View3d), tube.data());
    cnc->appendView3d(&parent, nullptr);
    QVERIFY(!tube);
    QVERIFY(View3d);
    // A page built later (a quick tab) leaves the live tube view in place.
    View3D *kept = View3d;
    {
        // Both the constructor and the destructor of the page run inside this block, so neither of
        // them may delete or clear the shared view.
        WorkView later;
    }
    QCOMPARE(View3d, kept);
    delete View3d;
    QVERIFY(!View3d);

    // Visualisation disabled: the preview goes and none is built.
    QVERIFY(cnc->appendGLView(&parent, nullptr));
    QVERIFY(page->modelView());
    cnc->disable_visualisation = true;
    QCOMPARE(page->appendGLView(&parent, nullptr), nullptr);
    QVERIFY(!page->modelView());

    // Kept views of items: a second build replaces the first.
    QPointer<QWidget> tools = cnc->appendToolsView(&parent, nullptr);
    cnc->appendToolsView(&parent, nullptr);
    QVERIFY(!tools);
    QVERIFY(page->toolsView);
    QPointer<QWidget> centring = cnc->appendCentringView(&parent, nullptr);
    // Without an item to give a size, the wizard comes out at 400 by 400.
    QCOMPARE(centring->size(), QSize(400, 400));
    cnc->appendCentringView(&parent, nullptr);
    QVERIFY(!centring);
    // Kinds of the tab factory: 0 sheet, 1 tab widget, others none.
    QVERIFY(!cnc->appendKTabView(&parent, nullptr, 2));

    // The row-and-column panel takes the item's background colour.
    KXmlItem rows;
    setItemAttributes(rows, {"bgColor=#102030"});
    rows.parseAttributes();
    QWidget *panel = cnc->appendRowColumn(&parent, &rows);
    // The colour is looked up under the panel's own background role, the one that
    // autoFillBackground paints with.
    QCOMPARE(panel->palette().color(QPalette::Active, panel->backgroundRole()),
             QColor(0x10, 0x20, 0x30));
    QVERIFY(panel->autoFillBackground());
}

void TstWorkView::screenshots()
{
    // The second profile is made before the start, so that its folder exists when the change to it
    // is signalled below.
    QVERIFY(copyDir(kglobal.profileFolder(QStringLiteral("default")),
                    kglobal.profileFolder(QStringLiteral("p2")), false));
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    const QDir folder(m_rig->work.path());
    // The counter is static and keeps its value from one test to the next, so it is set to 0 to
    // make the file names known.
    WorkView::screenshotCounter = 0;
    window.mainView()->workView->savePicture();
    window.mainView()->workView->savePicture();
    for (const char *name : {"wj-controls-screenshot-000.png", "wj-controls-screenshot-001.png"}) {
        const QImage shot(folder.filePath(QLatin1String(name)));
        // A missing or unreadable file gives an empty image, so the size check covers that too.
        // The picture has the size of the whole window, not of the page alone.
        QCOMPARE(shot.size(), window.size());
    }
    // The series goes on across a profile change.
    QPointer<ZelCNC> old = core();
    kglobal.pendingProfile = QStringLiteral("p2");
    emit old->signalChangeProfile();
    // The old core object must be gone first: until then mainView() may still return the former
    // container, and the second wait would pass too soon.
    QTRY_VERIFY_WITH_TIMEOUT(!old, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(window.mainView() != nullptr, 3000);
    window.mainView()->workView->savePicture();
    QVERIFY(folder.exists(QStringLiteral("wj-controls-screenshot-002.png")));
    // Past 999 the names grow; a save that fails is only logged, and the series goes on.
    WorkView::screenshotCounter = 1000;
    // A folder that already has the name of a picture makes that save fail, because a file cannot
    // be written in its place.
    QVERIFY(folder.mkdir(QStringLiteral("wj-controls-screenshot-1001.png")));
    LogCapture log;
    window.mainView()->workView->savePicture();
    window.mainView()->workView->savePicture();
    window.mainView()->workView->savePicture();
    QVERIFY(folder.exists(QStringLiteral("wj-controls-screenshot-1000.png")));
    QVERIFY(log.contains("cannot save \"wj-controls-screenshot-1001.png\""));
    QVERIFY(folder.exists(QStringLiteral("wj-controls-screenshot-1002.png")));
    // 1000 is saved, 1001 fails and 1002 is saved. The counter goes up for the failed one as well,
    // so 1003 is next and a name that failed does not block the series.
    QCOMPARE(WorkView::screenshotCounter, 1003);
    // The timer of Shift+F12 takes a picture every 500 ms.
    QCOMPARE(window.mainView()->workView->screenshotTimer()->interval(), 500);
}

// The test class has Q_OBJECT and is defined in a source file, so its moc file has to be included
// here, after the class.
ZEL_TEST(TstWorkView)
#include "tst_workview.moc"
