// The CAD page on a real core object over the fixture profile (metric, and inch by its linear
// display item): the grid-step chooser and the free grid step, the drawing modes with their
// command-bar pages, the typed values, smoothing and snap toggles, the keys, both layouts, the
// host buttons inside the CAD/CAM screen and inside a tube-screen host, and the shape library.
#include "librig.h"

#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadcommandbar.h>
#include <cad/cadleftbar.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cadcam/klibwidget.h>
#include <cadcam/ucad.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <machine/cad_settings_t.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QtTest>

#include <cmath>
#include <memory>

// The tube CAD screen as the cutout editor's host sees it: the slots the page reaches by name.
class TubeCutoutHost : public QWidget
{
    Q_OBJECT

public:
    int closes = 0;
    int cutouts = 0;

public slots:
    void closeCAD() { ++closes; }
    void addCustomCutout() { ++cutouts; }
};

// Each test builds its own parent and screen. What outlives a test is the global CADdata, which
// init() copies and cleanup() puts back.
class TstUCAD : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gridStepsThroughTheMetricList();
    void inchMachineUsesTheInchList();
    void freeGridTakesAPointNumberOnly();
    void modeSlotsShowTheirCommandPage_data();
    void modeSlotsShowTheirCommandPage();
    void leftBarReachesTheModeSlots();
    void typedValuesReachTheArea();
    void smoothingAndSnaps();
    void keysOnlyWhileShown();
    void bothLayouts();
    void hostButtonsInTheCadCamScreen();
    void hostButtonsInTheTubeHost();
    void shapesPanelAddsOneUndoableStep();
    void firstViewShowsTheWholeSheet();

private:
    // The CAD/CAM screen in a shown 1366 x 768 parent, on its CAD page.
    UCAD *cadPageShown(QWidget &parent, std::unique_ptr<UCADCAM> &screen);

    // A test that needs another profile empties this before it builds the new rig, because
    // make_unique alone would construct the second core object while the first still lives.
    std::unique_ptr<ImportRig> m_rig;
    cad_settings_t m_savedCad;
};

void TstUCAD::init()
{
    // Copied before the rig is built, so that changes made to CADdata by the rig, the page or the
    // test itself are undone afterwards.
    m_savedCad = CADdata;
    m_rig = std::make_unique<ImportRig>();
}

void TstUCAD::cleanup()
{
    m_rig.reset();
    CADdata = m_savedCad;
}

// Returns null when the page does not come up, which callers check before they use it. They
// declare the parent ahead of the screen: locals are destroyed in reverse, so the screen is
// deleted before the parent it was built on.
UCAD *TstUCAD::cadPageShown(QWidget &parent, std::unique_ptr<UCADCAM> &screen)
{
    parent.resize(1366, 768);
    screen = std::make_unique<UCADCAM>(&parent, nullptr);
    // isVisible() is true only when the ancestors are shown as well, so without this the function
    // would return null.
    parent.show();
    screen->showUCAD();
    return screen->cadPage->isVisible() ? screen->cadPage : nullptr;
}

void TstUCAD::gridStepsThroughTheMetricList()
{
    QCOMPARE(m_rig->core->inchDisplay(), 0);
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    ZelCNC &core = *m_rig->core;
    // 8752 holds the chosen step and 8753 the free one. With Flex chosen, 8752 is 0 and the area
    // takes its step from 8753, so the 0.25 set here comes back in the Flex row of the walk.
    core.setGVariable(8753, 0.25);
    QCOMPARE(page->gridLabel->text(), QStringLiteral("5"));
    QCOMPARE(core.getFVariable(8752), 5.0);
    QCOMPARE(page->cadArea->gridStep, 5.0);
    QVERIFY(page->flexGridLabel->isHidden());

    // After 5 the list of a show: 10, 20, 50, Flex, then from the start 0.05, 0.1.
    const struct {
        const char *text;
        double choice;
        double step;
        bool flex;
    } walk[] = {{"10", 10, 10, false},     {"20", 20, 20, false},
                {"50", 50, 50, false},     {"Flex", 0, 0.25, true},
                {"0.05", 0.05, 0.05, false}, {"0.1", 0.1, 0.1, false}};
    for (const auto &step : walk) {
        QTest::mousePress(page->gridLabel, Qt::LeftButton);
        QCOMPARE(page->gridLabel->text(), QLatin1String(step.text));
        // An absolute tolerance, because the choice is 0 for Flex and QCOMPARE compares doubles
        // relatively, which leaves no room around zero.
        QVERIFY(std::fabs(core.getFVariable(8752) - step.choice) < 1e-9);
        QVERIFY(std::fabs(page->cadArea->gridStep - step.step) < 1e-9);
        QCOMPARE(page->flexGridLabel->isHidden(), !step.flex);
    }

    // Chosen 1, the next show brings back 5.
    while (std::fabs(core.getFVariable(8752) - 1) > 1e-9)
        QTest::mousePress(page->gridLabel, Qt::LeftButton);
    QCOMPARE(page->cadArea->gridStep, 1.0);
    // Leaving for the CAM page and returning makes the next show. The variable, the area and the
    // label are then checked separately, as each could be left at 1.
    screen->showUCAM();
    screen->showUCAD();
    QCOMPARE(core.getFVariable(8752), 5.0);
    QCOMPARE(page->cadArea->gridStep, 5.0);
    QCOMPARE(page->gridLabel->text(), QStringLiteral("5"));
}

void TstUCAD::inchMachineUsesTheInchList()
{
    m_rig.reset();
    m_rig = std::make_unique<ImportRig>(
        "<value name=\"cnc-display-dimension-linear\">1</value>\n");
    QCOMPARE(m_rig->core->inchDisplay(), 1);
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    QCOMPARE(m_rig->core->getFVariable(8752), 0.125);
    QCOMPARE(page->cadArea->gridStep, 0.125);
    QCOMPARE(page->gridLabel->text(), QStringLiteral("0.125\""));
    // Begins after the opening 0.125: up to 1 inch, then 0 for Flex, then 0.0625 and back to
    // 0.125, so six presses make one full round.
    const double walk[] = {0.25, 0.5, 1.0, 0.0, 0.0625, 0.125};
    for (double choice : walk) {
        QTest::mousePress(page->gridLabel, Qt::LeftButton);
        QVERIFY(std::fabs(m_rig->core->getFVariable(8752) - choice) < 1e-9);
    }
    QCOMPARE(page->gridLabel->text(), QStringLiteral("0.125\""));
    while (std::fabs(m_rig->core->getFVariable(8752) - 1) > 1e-9)
        QTest::mousePress(page->gridLabel, Qt::LeftButton);
    screen->showUCAM();
    screen->showUCAD();
    QCOMPARE(m_rig->core->getFVariable(8752), 0.125);
    QCOMPARE(page->cadArea->gridStep, 0.125);
}

void TstUCAD::freeGridTakesAPointNumberOnly()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    m_rig->core->setGVariable(8753, 2);
    LogCapture log;
    emit page->flexGridLabel->dataChanged(QStringLiteral("0.5"));
    QCOMPARE(m_rig->core->getFVariable(8753), 0.5);
    QCOMPARE(page->cadArea->gridStep, 0.5);
    QVERIFY(log.contains(QStringLiteral("UCAD::flexGridChanged()")));
    // A decimal comma, sent through the label, and a letter, given straight to the slot, are both
    // refused. The values stay, and so does the log count of 1: the line is written for an
    // accepted number only.
    emit page->flexGridLabel->dataChanged(QStringLiteral("0,5"));
    page->flexGridChanged(QStringLiteral("x"));
    QCOMPARE(m_rig->core->getFVariable(8753), 0.5);
    QCOMPARE(page->cadArea->gridStep, 0.5);
    QCOMPARE(log.count(QStringLiteral("UCAD::flexGridChanged()")), 1);
}

void TstUCAD::modeSlotsShowTheirCommandPage_data()
{
    // An empty shownPage means that no command page may be visible; an empty logLine means that
    // the log is not checked.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("shownPage");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("rectangle") << "changeModeRectangle" << "rectangle"
                               << "UCAD::changeModeRectangle()";
    QTest::newRow("arc") << "changeModeArc" << "arc" << QString();
    QTest::newRow("dot") << "changeModeDot" << QString() << QString();
    QTest::newRow("intersection") << "changeModeIntersection" << QString() << QString();
    QTest::newRow("cut") << "changeModeCut" << QString() << QString();
    QTest::newRow("guide lines") << "changeModeXline" << "xline" << "UCAD::changeModeXline()";
}

void TstUCAD::modeSlotsShowTheirCommandPage()
{
    QFETCH(QString, slot);
    QFETCH(QString, shownPage);
    QFETCH(QString, logLine);
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    // Each slot switches the area as the area's slot of the same name does.
    QWidget reference;
    // A second, independent area receives the same slot and gives the expected mode, so the test
    // needs no mode values of its own.
    CADAreaR referenceFrame(&reference, nullptr);
    // invokeMethod() returns false for a name that is not a slot, so a misspelt row fails here
    // instead of comparing two unchanged modes.
    QVERIFY(QMetaObject::invokeMethod(referenceFrame.cadArea, slot.toLatin1().constData()));
    // Select mode first puts one page on view. Otherwise the rows without a page could pass merely
    // because nothing had been shown yet.
    page->changeModeSelect();
    QVERIFY(page->commandBar->selectBar->isVisibleTo(page->commandBar));
    LogCapture log;
    QVERIFY(QMetaObject::invokeMethod(page, slot.toLatin1().constData()));
    QCOMPARE(page->cadArea->mode, referenceFrame.cadArea->mode);
    CADCommandBar *bar = page->commandBar;
    const QMap<QString, ZelItemsWidget *> pages = {
        {"select", bar->selectBar}, {"rectangle", bar->rectangleBar}, {"arc", bar->arcBar},
        {"xline", bar->xlineBar},   {"circle", bar->circleBar},       {"polyline", bar->polylineBar}};
    // The six pages are all checked, not just the expected one; an empty shownPage equals no key,
    // so then every page has to be hidden.
    for (auto it = pages.cbegin(); it != pages.cend(); ++it)
        QCOMPARE(it.value()->isVisibleTo(bar), it.key() == shownPage);
    if (!logLine.isEmpty())
        QVERIFY(log.contains(logLine));
}

void TstUCAD::leftBarReachesTheModeSlots()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    LogCapture log;
    // Works through the button rather than the slot, so that a lost connection between the left
    // bar and the page fails here.
    pressButton(page->leftBar->rectangleButton);
    emit static_cast<QAbstractButton *>(page->leftBar->rectangleButton)->released();
    QVERIFY(log.contains(QStringLiteral("UCAD::changeModeRectangle()")));
    QVERIFY(page->commandBar->rectangleBar->isVisibleTo(page->commandBar));
}

void TstUCAD::typedValuesReachTheArea()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    page->changeModeRectangle();
    page->changeRectWidth(QStringLiteral("12.5"));
    QCOMPARE(page->cadArea->currentRect.width, 12.5);
    QVERIFY(page->cadArea->currentRect.fix_width);
    page->changeRectHeight(QStringLiteral(" 3 "));
    QCOMPARE(page->cadArea->currentRect.height, 3.0);
    // Text that is no number keeps the last good value. "1,5" is refused whole, not read as 1, so
    // the height stays 3.
    page->changeRectWidth(QStringLiteral("abc"));
    page->changeRectHeight(QStringLiteral("1,5"));
    QCOMPARE(page->cadArea->currentRect.width, 12.5);
    QCOMPARE(page->cadArea->currentRect.height, 3.0);

    page->changeSplitCount(QStringLiteral(" 4 "));
    QCOMPARE(CADdata.split_count, 4);
    // The split count behaves differently: unreadable text sets it to 0 and does not keep the 4.
    page->changeSplitCount(QStringLiteral("x"));
    QCOMPARE(CADdata.split_count, 0);
}

void TstUCAD::smoothingAndSnaps()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    // The command bar's smoothing buttons reach the page: longer doubles, shorter halves.
    CADdata.smooth_segment = 0.5;
    // From 0.5 one press of plus gives 1, the first minus returns to 0.5 and the second reaches
    // 0.25.
    pressButton(page->commandBar->smoothPlusButton);
    QCOMPARE(CADdata.smooth_segment, 1.0);
    pressButton(page->commandBar->smoothMinusButton);
    pressButton(page->commandBar->smoothMinusButton);
    QCOMPARE(CADdata.smooth_segment, 0.25);
    LogCapture log;
    page->buttonSmooth0();
    page->buttonSmooth1();
    QVERIFY(log.contains(QStringLiteral("CADArea::buttonSmooth(int s) 0")));
    QVERIFY(log.contains(QStringLiteral("CADArea::buttonSmooth(int s) 100")));

    // Each snap button twice: on, then back off with its button.
    const struct {
        KXButton *button;
        int *flag;
    } snaps[] = {{page->snapGridButton, &CADdata.snap_grid},
                 {page->snapVertexButton, &CADdata.snap_vertex},
                 {page->snapTangentButton, &CADdata.snap_tangent},
                 {page->snapXlineButton, &CADdata.snap_xline}};
    for (const auto &snap : snaps) {
        *snap.flag = 0;
        // Flag and button are put to 0 together, since the toggles could start from whatever the
        // settings held; the pair must then change in step.
        snap.button->setValue(0, true);
        pressButton(snap.button);
        QCOMPARE(*snap.flag, 1);
        QCOMPARE(snap.button->value, 1.0);
        pressButton(snap.button);
        QCOMPARE(*snap.flag, 0);
        QCOMPARE(snap.button->value, 0.0);
    }
}

void TstUCAD::keysOnlyWhileShown()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    auto *line = new KEntityPolyline(QStringLiteral("cad"));
    line->addPoint(0, 0);
    line->addPoint(10, 0);
    page->cadArea->addSegments({line});
    // The drawing takes the segments, not the polyline.
    delete line;
    QCOMPARE(page->cadArea->polylines.size(), 1);
    LogCapture log;
    screen->showUCAM();
    QKeyEvent hidden(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    // Set to accepted, so that the ignored state found after sending comes from the handling of
    // the event and not from its starting state.
    hidden.accept();
    QCoreApplication::sendEvent(page, &hidden);
    QVERIFY(!hidden.isAccepted());
    // The handler's log line is missing, so a hidden page turns the key away before it reaches the
    // drawing.
    QVERIFY(!log.contains(QStringLiteral("UCAD::keyPressEvent(QKeyEvent* e)")));
    QCOMPARE(page->cadArea->polylines.size(), 1);

    // Shown, Ctrl+Z reaches the drawing area's own keys: the line is undone.
    screen->showUCAD();
    QKeyEvent shown(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(page, &shown);
    QVERIFY(log.contains(QStringLiteral("UCAD::keyPressEvent(QKeyEvent* e)")));
    QVERIFY(page->cadArea->polylines.isEmpty());
}

void TstUCAD::bothLayouts()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    const auto place = [](ZelItemsWidget *panel, QWidget *w) {
        // Starts at -1, a value that no expected rectangle has, so a place that is never filled in
        // cannot match.
        int x = -1, y = -1, width = -1, height = -1;
        panel->getFlexData(w, x, y, width, height);
        return QRect(x, y, width, height);
    };
    // These are design units, not pixels. The canvas ends at 66 + 604 = 670, two units above the
    // command bar at 672, and at 52 + 1312 = 1364, two short of the page's right edge.
    QCOMPARE(place(page, page->topBar), QRect(0, 0, 1366, 66));
    QCOMPARE(place(page, page->cadAreaR), QRect(52, 66, 1312, 604));
    QCOMPARE(place(page, page->commandBar), QRect(50, 672, 1316, 66));
    QCOMPARE(place(page, page->snapBar), QRect(0, 1153, 50, 225));

    parent.resize(768, 1366);
    QTRY_COMPARE(page->size(), QSize(768, 1366));
    QCOMPARE(QSize(page->baseWidth, page->baseHeight), QSize(768, 1366));
    QCOMPARE(place(page, page->topBar), QRect(0, 0, 768, 48));
    QCOMPARE(place(page, page->cadAreaR), QRect(52, 50, 716, 1250));
    QCOMPARE(place(page->topBar, page->loadButton), QRect(678, 3, 42, 42));
    QCOMPARE(place(page, page->snapBar), QRect(0, 1153, 50, 225));
    // Scaled by the page's size over its design size: the frame at its place in pixels.
    QTRY_COMPARE(page->cadAreaR->geometry(), QRect(52, 50, 716, 1250));
}

// On the factory profile the CAD page opens on its 1250 x 2500 sheet, whole and filling the
// canvas's height: a rectangle of two clicks is then of a size a plate is cut to.
void TstUCAD::firstViewShowsTheWholeSheet()
{
    m_rig.reset();
    m_rig = std::make_unique<ImportRig>(QByteArray(), QStringLiteral("default"));
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    const CADArea *area = page->cadArea;
    // Pixel positions depend on the canvas size, so nothing is measured until the layout has given
    // it a real one.
    QTRY_VERIFY(area->width() > 100 && area->height() > 100);
    QCOMPARE(area->cadRect, QRectF(0, 0, 1250, 2500));
    // Pixels count downwards while the sheet's y counts upwards: y = 0 gives the larger pixel
    // value, and bottom - top below is the positive height.
    const double left = area->pixelX(0), right = area->pixelX(1250);
    const double bottom = area->pixelY(0), top = area->pixelY(2500);
    QVERIFY2(left >= 0 && right <= area->width() && top >= 0 && bottom <= area->height(),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(left).arg(right).arg(top).arg(bottom)));
    // Not a corner of it: the sheet takes 0.9 of the canvas's height.
    QVERIFY(std::fabs((bottom - top) - 0.9 * area->height()) < 2);
}

void TstUCAD::hostButtonsInTheCadCamScreen()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    // The page button and the close button both lead to the CAM page; the screen goes back to the
    // CAD page between the presses, so that each button has something to change.
    emit page->pageButton->released();
    QVERIFY(screen->cadPage->isHidden());
    QVERIFY(!screen->camPage->isHidden());
    screen->showUCAD();
    emit page->closeButton->released();
    QVERIFY(!screen->camPage->isHidden());
    screen->showUCAD();
    emit page->imageButton->released();
    QVERIFY(!screen->imagePage->isHidden());
    QVERIFY(screen->cadPage->isHidden());
}

void TstUCAD::hostButtonsInTheTubeHost()
{
    // The item outlives the page, as the tube screen's own item does.
    KXmlItem hostItem;
    hostItem.setAttribute(QStringLiteral("bgColor"), QStringLiteral("red"));
    TubeCutoutHost host;
    host.resize(1366, 768);
    auto *page = new UCAD(&host, &hostItem, true);
    QVERIFY(page->tube);
    // The item's background colour fills the page.
    QVERIFY(page->autoFillBackground());
    QCOMPARE(page->palette().color(QPalette::Inactive, QPalette::Window), QColor(Qt::red));
    QVERIFY(page->commandBar->cutoutEditor);
    connect(page, SIGNAL(addCustomCutout()), &host, SLOT(addCustomCutout()));
    host.show();
    emit page->pageButton->released();
    emit page->closeButton->released();
    QCOMPARE(host.closes, 2);
    // No image page in the tube screen: the button does nothing.
    emit page->imageButton->released();
    QCOMPARE(host.closes, 2);
    QVERIFY(page->isVisible());
    emit page->addCustomCutout();
    QCOMPARE(host.cutouts, 1);
}

void TstUCAD::shapesPanelAddsOneUndoableStep()
{
    m_rig.reset();
    LibRig lib;
    // Written before the screen is built, so that the panel finds it. G0 only moves to the start;
    // the four G1 lines make the four sides expected below.
    LibRig::writeShape(QStringLiteral("square"), LibRig::oneVariable(100, 30),
                       "G0 X0 Y0\nG1 X#100\nG1 Y#100\nG1 X0\nG1 Y0\n");
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *page = cadPageShown(parent, screen);
    QVERIFY(page);
    QVERIFY(page->libWidget->isHidden());
    pressButton(page->shapesButton);
    QVERIFY(!page->libWidget->isHidden());
    QCOMPARE(page->libWidget->shapeName, QStringLiteral("square"));
    QVERIFY(page->cadArea->polylines.isEmpty());
    // Taken before the add, so the check holds whatever number of steps is already on the list.
    const int steps = CadUndoList.size();
    LogCapture log;
    pressButton(page->libWidget->addButton);
    QVERIFY(log.contains(QStringLiteral("KProject::addShape()")));
    // The square's four sides, each a polyline of the drawing.
    QCOMPARE(page->cadArea->polylines.size(), 4);
    // The drawing area's steps of the add (the emptied drawing, then one per polyline) undone
    // take the whole shape away again.
    QCOMPARE(CadUndoList.size(), steps + 5);
    // Each doUndo() must take a step off the list for this loop to end. It runs five rounds: the
    // four polylines, then the emptied drawing.
    while (CadUndoList.size() > steps)
        page->cadArea->doUndo();
    QVERIFY(page->cadArea->polylines.isEmpty());
    pressButton(page->shapesButton);
    QVERIFY(page->libWidget->isHidden());
    screen.reset();
}

// The moc include that follows is needed because the Q_OBJECT classes stand in this .cpp file and
// not in a header.
ZEL_TEST(TstUCAD)
#include "tst_ucad.moc"
