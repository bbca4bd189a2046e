#include <app/cncview.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <cam/gui/kimage2laser.h>
#include <cam/gui/sflipdialog.h>
#include <cam/gui/srowcolumnnesting.h>
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <measure/centringtabroundhole.h>
#include <measure/centringwizard.h>
#include <screen/k2display.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/zeltabbar.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <nc/macrolist.h>
#include <screen/kdisplay.h>
#include <screen/klistwidget.h>
#include <screen/kruler.h>
#include <screen/ksvgbutton.h>
#include <screen/kvisualisationcolor.h>
#include <screen/messagewidget.h>
#include <screen/ncviewr.h>
#include <screen/zelitemswidget.h>
#include <screen/zelscreenengine.h>
#include <support/logcapture.h>
#include <support/paintcounter.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <tube/model/cad3dproject.h>
#include <tube/model/kpart3d.h>
#include <tube/support/tubejob.h>
#include <tube/support/tubeupdate.h>
#include <tube/view3d.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <Image_PixMap.hxx>

// The factory profile's work screen on a real X server (xvfb-run -a): where its layout puts the
// 2D view frame, the line list, the log view and the operate panel with its controls, probed on
// the grabbed window; the tube profile's job 3D view drawing a tube job's trace as it runs.
class TstWorkViewGui : public QObject
{
    Q_OBJECT

private slots:
    void factoryLayoutOnScreen();
    void panelKeysOpenTheCamTools();
    void centringKeyShowsTheWizard();
    void badScreenItemOpensTheRest_data();
    void badScreenItemOpensTheRest();
    void tubeJobOnTheSimulator();
};

// The start's surroundings for a main window on the factory profile: HOME and the working
// folder in temporary folders (the profiles folder made in HOME), the simulator on a free
// port, the screen engine and the 2D view factory installed; all put back at the end.
struct FactoryScreenScope {
    FactoryScreenScope() : scope(home.path(), work.path()), saved(kglobal)
    {
        registerResources();
        clearStartGlobals();
        checkProfilesFolder(false);
        kglobal.currentProfile = QStringLiteral("default");
        kglobal.linkMode = 0;
        setDisplayMode(QString());
        CPrivodSimulator::SimulatorPort = 0;
        CRUDP_Master::MasterPort = 0;
        previous = setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
        NCView::registerFactory();
    }
    ~FactoryScreenScope()
    {
        NCViewBase::setFactory(nullptr);
        setZelGuiNeighbours(previous);
        CPrivodSimulator::SimulatorPort = CPrivodSimulator::DefaultPort;
        kglobal = saved;
    }
    QString screenFile() const
    {
        return QDir::homePath() + QStringLiteral("/zelCNC/profiles/default/cnc-screen.xml");
    }

    QTemporaryDir home;
    QTemporaryDir work;
    ScopedHomeAndWorkingDir scope;
    const kglobal_t saved;
    ZelScreenEngine screens;
    ZelGuiNeighbours previous;
};

// The main window shown and initialised as the start does, its work page up and exposed.
static bool showWindow(ZelCNCApp &window)
{
    window.show();
    window.init();
    return QTest::qWaitFor([&] { return window.mainView() && window.mainView()->isVisible(); },
                           5000) &&
           QTest::qWaitForWindowExposed(&window);
}

// The page's operate panel: the last of that name, the one laid out (with the slower timing of
// a sanitizer build the page still holds an earlier panel of the name whose labels overlap).
static ZelItemsWidget *operatePanel(WorkView *page)
{
    ZelItemsWidget *panel = nullptr;
    for (ZelItemsWidget *p : page->findChildren<ZelItemsWidget *>()) {
        if (p->name == QLatin1String("operate"))
            panel = p;
    }
    return panel;
}

// The operate panel's key of that title, once it is shown and laid out; null before.
static KSvgButton *panelKey(WorkView *page, const QString &title)
{
    ZelItemsWidget *panel = operatePanel(page);
    if (!panel)
        return nullptr;
    for (KSvgButton *button : panel->findChildren<KSvgButton *>())
        if (button->title() == title && button->isVisible() && !button->geometry().isEmpty())
            return button;
    return nullptr;
}

void TstWorkViewGui::factoryLayoutOnScreen()
{
    FactoryScreenScope start;
    QVERIFY(start.home.isValid() && start.work.isValid());

    // What the start writes to the debug log: the factory profile names no view, picture,
    // action or panel that the program does not have.
    LogCapture startLog;
    {
        ZelCNCApp window{QString()};
        QVERIFY(showWindow(window));
        WorkView *page = window.mainView()->workView;
        auto *frame = qobject_cast<NCViewR *>(page->ncViewR.data());
        QVERIFY(frame && frame->view);
        QVERIFY(page->lineList && page->logView);
        // A paint of the 2D view that has reached the server.
        int paints = 0;
        PaintCounter counter(&paints);
        frame->view->installEventFilter(&counter);
        frame->view->update();
        QTRY_VERIFY(paints > 0);
        QImage shot;
        const auto grab = [&] {
            shot = window.windowHandle()->screen()->grabWindow(window.winId()).toImage();
            return shot;
        };

        // The frame at the page's top left; right of it the operate panel, 540 pixels wide;
        // below it the line list and the log view side by side.
        const int w = page->width();
        const QRect frameRect = frame->geometry();
        QCOMPARE(frameRect.topLeft(), QPoint(0, 0));
        ZelItemsWidget *panel = operatePanel(page);
        QVERIFY(panel);
        const QRect panelRect(panel->mapTo(page, QPoint(0, 0)), panel->size());
        QCOMPARE(panelRect.width(), 540);
        QCOMPARE(panelRect.topLeft(), QPoint(frameRect.right() + 1, 0));
        QCOMPARE(panelRect.right(), w - 1);
        const QRect list(page->lineList->mapTo(page, QPoint(0, 0)), page->lineList->size());
        const QRect log(page->logView->mapTo(page, QPoint(0, 0)), page->logView->size());
        QCOMPARE(list.topLeft(), QPoint(0, frameRect.bottom() + 1));
        QCOMPARE(log.top(), list.top());
        QCOMPARE(log.left(), list.right() + 1);
        QCOMPARE(log.right(), frameRect.right());
        // The frame takes 5 parts of the column's height, the lists 2.
        QVERIFY2(qAbs(frameRect.height() * 2 - list.height() * 5) <= 7,
                 qPrintable(QStringLiteral("%1 %2").arg(frameRect.height()).arg(list.height())));

        // The operate panel's controls as the profile writes them: every one shown, inside the
        // panel and the window, none over another.
        const QStringList titles = {"Zero X",      "Zero Y", "Zero Z",   "Zero all",  "Go to zero",
                                    "Centring",    "mm/inch", "\u2212", "+",       "Rows/Cols", "Image",
                                    "Flip/Rotate", "Align",  "3 points", "Saw",       "Saw list",
                                    "Open",        "Start",  "Pause",    "Stop",      "Step",
                                    "From line",   "MDI",    "Cont.",    "0.01",      "0.1",
                                    "1",           "10",     "CAD/CAM",  "X \u2212",  "X +",
                                    "Y \u2212",    "Y +",    "Z \u2212", "Z +"};
        const QStringList captions = {"Work",   "Machine",     "X",         "Y",
                                      "Z",      "Job",         "Line",      "Run time",
                                      "Feed F", "Spindle rpm", "Override %"};
        const auto buttons = [panel] {
            return panel->findChildren<KSvgButton *>(QString(), Qt::FindDirectChildrenOnly);
        };
        const auto buttonTitles = [&] {
            QStringList seen;
            for (KSvgButton *button : buttons())
                seen << button->title();
            return seen;
        };
        // The panel fills itself on a timer, and lays its flexible layer out after that.
        QTRY_COMPARE(buttonTitles(), titles);
        QTRY_VERIFY(!buttons().first()->geometry().isEmpty() &&
                    panel->rect().contains(buttons().last()->geometry()));
        QList<QWidget *> controls;
        for (KSvgButton *button : buttons())
            controls << button;
        QStringList seenCaptions;
        for (QLabel *label : panel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            seenCaptions << label->text();
            controls << label;
        }
        QCOMPARE(seenCaptions, captions);
        const QList<KDisplay *> displays =
            panel->findChildren<KDisplay *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(displays.size(), 12);
        for (KDisplay *display : displays)
            controls << display;
        const QRect windowRect = window.rect();
        // The first control out of place, with what is wrong with it; empty when all are shown,
        // inside the panel and the window and none over another. The panel lays its layer out
        // on a timer of its own, under load after the keys are seen: the check is waited on.
        const auto misplaced = [&]() -> QString {
            QList<QRect> places;
            for (QWidget *control : controls) {
                const QString what = control->objectName() + QLatin1Char(' ') +
                                     QString::fromLatin1(control->metaObject()->className()) +
                                     QLatin1Char(' ');
                const QRect inPanel = control->geometry();
                const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
                if (!control->isVisible())
                    return what + QLatin1String("hidden");
                if (!panel->rect().contains(inPanel) || !windowRect.contains(inWindow))
                    return what + QLatin1String("outside");
                if (inPanel.isEmpty())
                    return what + QLatin1String("empty");
                for (const QRect &other : qAsConst(places))
                    if (other.intersects(inPanel))
                        return what + QLatin1String("over another");
                places << inPanel;
            }
            return QString();
        };
        QTRY_COMPARE(misplaced(), QString());
        const int h = frameRect.height();
        for (const char *refusal :
             {"Unknown Name:", "unknown view:", "No button's image", "No button's skin",
              "Image is absent", "wrong position given", "wrong width format", "Unknown Action",
              "Unknown ToggleButton", "zelwidget is not found", "KHotDispatcher:: Unknown action",
              "Unknown hot-key"})
            QVERIFY2(!startLog.contains(QLatin1String(refusal)), refusal);
        // Nor does it lack a file that the profile load reads: the PLC message texts and the
        // PLC configuration of the plc/hard folder come with it.
        for (const char *missing :
             {"Cannot read the profile file", "No readable PLC configuration"})
            QVERIFY2(!startLog.contains(QLatin1String(missing)), missing);
        // Its machine type is one the core object's setter names.
        QVERIFY(!startLog.contains(QLatin1String("ERROR::setCncProfile")));

        const auto at = [&](int x, int y) {
            return shot.pixelColor(page->mapTo(&window, QPoint(x, y)));
        };
        // Inside the frame the 2D view's background; the rulers' frame lines on its left edge
        // and along its bottom.
        const QColor background = VisColorBg;
        const int fw = frameRect.width();
        QTRY_COMPARE((grab(), at(fw / 2, h / 3)), background);
        QCOMPARE(at(0, h / 3), RulerColor);
        QCOMPARE(at(fw / 2, h - 1), RulerColor);
        QCOMPARE(at(fw - 2, h / 3), background);
        // The rulers in the profile's colours (its rows of "id" 1001 and 1002), and the bottom
        // ruler's values: light digits in its lower half, which the ticks do not reach, over
        // many columns beside the pointer's white mark.
        QCOMPARE(RulerColor, QColor(238, 238, 236));
        QCOMPARE(RulerBgColor, QColor(46, 52, 54));
        const int t = NCViewR::RulerThickness;
        int digitColumns = 0;
        for (int x = t + 1; x < fw - 1; ++x) {
            bool lit = false;
            for (int y = h - t / 2 + 1; y < h - 2 && !lit; ++y) {
                const QColor c = at(x, y);
                lit = c != QColor(Qt::white) && c.lightness() > 150;
            }
            digitColumns += lit ? 1 : 0;
        }
        QVERIFY2(digitColumns > 30, qPrintable(QString::number(digitColumns)));
        // The machine starts at (0, 0), inside the profile's soft limits: no limit band
        // lightens the view's left or bottom edge (red 193 there before), the last row above
        // the bottom ruler and the first column right of the left ruler show the background.
        const int viewBottom = h - NCViewR::RulerThickness - 1;
        QCOMPARE(at(fw / 2, viewBottom - 1), background);
        QCOMPARE(at(NCViewR::RulerThickness + 1, h / 3), background);
        // Below the frame the lists' backgrounds: the middle of the bottom of each viewport,
        // below its lines.
        for (QWidget *viewport : {page->lineList->viewport(), page->logView->list()->viewport()}) {
            const QPoint corner =
                viewport->mapTo(page, QPoint(viewport->width() / 2, viewport->height() - 4));
            QCOMPARE(at(corner.x(), corner.y()), viewport->palette().color(QPalette::Base));
        }
        QVERIFY(list.contains(page->lineList->viewport()->mapTo(page, QPoint(0, 0))));
        QVERIFY(log.contains(page->logView->list()->viewport()->mapTo(page, QPoint(0, 0))));
    }

    RulerBgColor = QColor();
    RulerColor = QColor();
}

// A first start's factory profile: its job folder and its library folder with our shapes made,
// the library page among the tabs, and the operate panel's Rows/Cols, Flip/Rotate and Image
// keys opening, by a click each, the row and column nesting, the flip and rotate dialog and
// the raster picture import.
void TstWorkViewGui::panelKeysOpenTheCamTools()
{
    FactoryScreenScope start;
    QVERIFY(QFileInfo(QDir::homePath() + QStringLiteral("/zelCNC/dnc")).isDir());
    QCOMPARE(QDir(QDir::homePath() + QStringLiteral("/zelCNC/lib/shapes"))
                 .entryList(QStringList{QStringLiteral("*.svg")}, QDir::Files),
             QStringList({"flange.svg", "rectangle.svg"}));
    ZelCNCApp window{QString()};
    QVERIFY(showWindow(window));
    QVERIFY(window.mainView()->libView);
    WorkView *page = window.mainView()->workView;
    const auto key = [page](const QString &title) { return panelKey(page, title); };
    QTRY_VERIFY(key(QStringLiteral("Rows/Cols")));
    QTest::mouseClick(key(QStringLiteral("Rows/Cols")), Qt::LeftButton);
    QTRY_VERIFY(page->rowColumnPanel && page->rowColumnPanel->isVisible());
    page->loadRowColumn();
    QTRY_VERIFY(!page->rowColumnPanel || page->rowColumnPanel->isHidden());

    QTest::mouseClick(key(QStringLiteral("Flip/Rotate")), Qt::LeftButton);
    QTRY_VERIFY(page->flipDialog && page->flipDialog->isVisible());
    page->closeRotate();
    QTRY_VERIFY(!page->flipDialog);

    QTest::mouseClick(key(QStringLiteral("Image")), Qt::LeftButton);
    QTRY_VERIFY(page->imageDialog && page->imageDialog->isVisible());
    page->imageDialog->eventCancel();
    QTRY_VERIFY(!page->imageDialog);
}

// A first start's factory profile: the operate panel's Centring key shows the centring wizard on
// the work screen and hides it again; its surface page, chosen by its tab and run by the play
// key, asks first and then sets the probing speeds from the profile's values, all above 0,
// before the surface macro M453.
void TstWorkViewGui::centringKeyShowsTheWizard()
{
    FactoryScreenScope start;
    ZelCNCApp window{QString()};
    QVERIFY(showWindow(window));
    WorkView *page = window.mainView()->workView;
    QVERIFY(page->centringView);
    QVERIFY(page->centringView->isHidden());
    const auto key = [page](const QString &title) { return panelKey(page, title); };
    QTRY_VERIFY(key(QStringLiteral("Centring")));
    QTest::mouseClick(key(QStringLiteral("Centring")), Qt::LeftButton);
    CentringWizard *wizard = page->centringView;
    QTRY_VERIFY(wizard->isVisible() && !wizard->geometry().isEmpty());
    // The wizard lies inside the work screen, below the 2D view.
    const QRect wizardRect(wizard->mapTo(page, QPoint(0, 0)), wizard->size());
    QVERIFY2(page->rect().contains(wizardRect), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                               .arg(wizardRect.x())
                                                               .arg(wizardRect.y())
                                                               .arg(wizardRect.width())
                                                               .arg(wizardRect.height())));
    const int surface = CentringTabRoundHole::KindCount - 1;
    KSvgToggleSwitch *tab = wizard->tabBar()->button(surface);
    QVERIFY(tab);
    QTRY_VERIFY(tab->isVisible() && !tab->geometry().isEmpty());
    QTest::mouseClick(tab, Qt::LeftButton);
    QTRY_VERIFY(wizard->tabPages().at(surface)->isVisible());
    auto *surfacePage = qobject_cast<CentringTabRoundHole *>(wizard->tabPages().at(surface));
    QVERIFY(surfacePage);
    QCOMPARE(surfacePage->field(CentringTabRoundHole::SpeedXY)->text(), QString("1000"));
    surfacePage->validateData();
    QVERIFY(surfacePage->isValid());
    KSvgButton *play = wizard->playButton();
    QVERIFY(play && play->isVisible());
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    QVERIFY(cnc);
    // The profile's surface probing macro, as Generate All Probing Macros writes it.
    const QStringList m453{QStringLiteral("G4 P0")};
    cnc->macroList()->replaceMacro(QStringLiteral("M453"), &m453);
    QTest::mouseClick(play, Qt::LeftButton);
    const QStringList lines = cnc->confirmedDirectRun;
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.last(), QString("M453"));
    for (const char *feed : {"P20Q1000(", "P23Q200(", "P21Q40(", "P22Q200("})
        QVERIFY2(lines.join('|').contains(QLatin1String(feed)), qPrintable(lines.join('|')));
    QVERIFY(lines.contains(QStringLiteral("G10L80 P25Q100(Rebound)")));
    QVERIFY(lines.contains(QStringLiteral("G10L80 P52 Q2000")));

    QTest::mouseClick(key(QStringLiteral("Centring")), Qt::LeftButton);
    QTRY_VERIFY(wizard->isHidden());
}

void TstWorkViewGui::badScreenItemOpensTheRest_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("logViewShown");
    // The work layout's log view named as a view the program does not have.
    QTest::newRow("unknown widget") << "<widget stretch=\"1\">logview</widget>"
                                    << "<widget stretch=\"1\">nosuchview</widget>"
                                    << "nosuchview" << false;
    // The Start key's picture named as one no resource or folder holds.
    QTest::newRow("missing image") << "action=\"player-play\" title=\"Start\" image=\"key\""
                                   << "action=\"player-play\" title=\"Start\" image=\"nosuchimage\""
                                   << "nosuchimage" << true;
}

// A profile whose screen names an unknown view or a missing picture: the window still opens
// with the 2D view, the line list and the operate panel with all its keys, and the debug log
// names what was not found.
void TstWorkViewGui::badScreenItemOpensTheRest()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, logged);
    QFETCH(bool, logViewShown);
    FactoryScreenScope start;
    QVERIFY(start.home.isValid() && start.work.isValid());
    QFile screen(start.screenFile());
    QVERIFY(screen.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(screen.readAll());
    screen.close();
    const int at = text.indexOf(from);
    QVERIFY(at >= 0);
    text.replace(at, from.size(), to);
    screen.setPermissions(screen.permissions() | QFileDevice::WriteOwner);
    QVERIFY(screen.open(QIODevice::WriteOnly | QIODevice::Truncate));
    screen.write(text.toUtf8());
    screen.close();

    LogCapture startLog;
    ZelCNCApp window{QString()};
    QVERIFY(showWindow(window));
    WorkView *page = window.mainView()->workView;
    auto *frame = qobject_cast<NCViewR *>(page->ncViewR.data());
    QVERIFY(frame && frame->view && frame->view->isVisible());
    QVERIFY(page->lineList && page->lineList->isVisible());
    QCOMPARE(page->logView && page->logView->isVisible(), logViewShown);
    ZelItemsWidget *panel = operatePanel(page);
    QVERIFY(panel);
    const auto visibleKeys = [panel] {
        int n = 0;
        for (KSvgButton *button :
             panel->findChildren<KSvgButton *>(QString(), Qt::FindDirectChildrenOnly))
            n += button->isVisible() && !button->geometry().isEmpty() ? 1 : 0;
        return n;
    };
    // The profile's 35 keys, the one with the missing picture among them.
    QTRY_COMPARE(visibleKeys(), 35);
    QVERIFY2(startLog.contains(logged), qPrintable(logged));
}

// The tube factory profile on the simulator: a tube job of the tube job writer loaded, its trace
// drawn on the job 3D view in green on the dark grey background, and in red once the machine
// has run past the trace's first line.
void TstWorkViewGui::tubeJobOnTheSimulator()
{
    FactoryScreenScope start;
    QVERIFY(start.home.isValid() && start.work.isValid());
    kglobal.currentProfile = QStringLiteral("tube");
    ZelCNCApp window{QString()};
    QVERIFY(showWindow(window));
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    QVERIFY(cnc);
    QTRY_VERIFY(View3d && View3d->isVisible() && View3d->geometryReady);
    View3D *view = View3d;
    QVERIFY(view->initialized);

    // The job of a new project's round tube.
    cad3d_properties_t root = cad3dNewProject();
    TubeModel3D model;
    tubeUpdate(model, root);
    model.getTubePart()->round4leads();
    const QString path = start.work.filePath(QStringLiteral("tube.nc"));
    QVERIFY(writeTestFile(path, tubeJobText(*model.getTubePart()).toLatin1()));
    // The job runs above the tube's axis: the work zero of Z 100 below the home.
    cnc->setVariable(5223, -100.0);
    QVERIFY(cnc->loadFileNow(path));
    QTRY_VERIFY_WITH_TIMEOUT(!view->wireData.isEmpty(), 10000);

    const auto grab = [view] {
        Image_PixMap image;
        QImage shot;
        const int w = view->width(), h = view->height();
        if (!view->view->ToPixMap(image, w, h))
            return shot;
        shot = QImage(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Quantity_Color c = image.PixelColor(x, y, false).GetRGB();
                shot.setPixelColor(x, y, QColor::fromRgbF(c.Red(), c.Green(), c.Blue()));
            }
        return shot;
    };
    const auto near = [](const QColor &c, int r, int g, int b) {
        return qAbs(c.red() - r) <= 3 && qAbs(c.green() - g) <= 3 && qAbs(c.blue() - b) <= 3;
    };
    const auto count = [&near](const QImage &shot, int r, int g, int b) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += near(shot.pixelColor(x, y), r, g, b) ? 1 : 0;
        return n;
    };
    const QImage loaded = grab();
    QVERIFY(!loaded.isNull());
    // Colour 152 (grey 20) in the corner, the trace in colour 230 (green).
    QVERIFY2(near(loaded.pixelColor(2, loaded.height() - 3), 51, 51, 51),
             qPrintable(loaded.pixelColor(2, loaded.height() - 3).name()));
    QVERIFY(count(loaded, 0, 255, 0) > 50);
    const int redBefore = count(loaded, 255, 0, 0);

    // Run on the simulator until the machine is past the trace's first line.
    const int first = view->wireData.first().line;
    cnc->playerPlay();
    QTRY_VERIFY_WITH_TIMEOUT(cnc->currentNCLine() > first && view->lastLine > first, 30000);
    QImage running;
    QTRY_VERIFY_WITH_TIMEOUT((running = grab(), count(running, 255, 0, 0) > redBefore + 5), 10000);
    cnc->playerStop();
}

ZEL_TEST(TstWorkViewGui)
#include "tst_workview_gui.moc"
