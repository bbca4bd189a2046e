#include "startarguments.h"
#include "startscope.h"

#include <app/cncview.h>
#include <app/quitapplication.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <cam/gui/fileopendialog.h>
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <screen/kdisplay.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/kvisualisationcolor.h>
#include <screen/slabel.h>
#include <screen/statusbar.h>
#include <screen/zelitemswidget.h>
#include <screen/zeltabbar.h>
#include <support/factorytheme.h>
#include <support/logcapture.h>
#include <support/paintcounter.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QTreeWidget>
#include <QtTest>

// The program's start as main runs it (-s -p default) on a real X server of 1280 x 1024: the
// main window on the factory profile as the operator first sees it.
class TstZelCNCAppGui : public QObject
{
    Q_OBJECT

private slots:
    void startOpensTheWorkPage();
    void startShowsTheLoadedJob();
    void operatorJogsAndSetsZero();
    void operatorOpensRunsAndStopsAJob();
    void operatorSeesStepsOverridePauseAndRunsTwice();
    void operatorTypesMdiLines();
};

// How a picture stands out of its key: the contrast of the key's most frequent colour (its
// face) with the colour furthest from it. 1 for a key of one colour.
static double keyPictureContrast(const QImage &key)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < key.height(); ++y)
        for (int x = 0; x < key.width(); ++x)
            ++counts[key.pixel(x, y)];
    QRgb face = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            face = it.key();
        }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, themeContrast(QColor(face), QColor(it.key())));
    return best;
}

static ZelCNCApp *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<ZelCNCApp *>(widget))
            return window;
    return nullptr;
}

// The factory profile's operate panel of the work page, its keys by their titles and its
// displays by their item names.
// The work screen's 2D view of the loaded job; the job chooser's preview is a view of its own.
static NCView *jobView(QWidget *workView)
{
    for (NCView *candidate : workView->findChildren<NCView *>()) {
        QWidget *owner = candidate->parentWidget();
        while (owner && owner != workView && !qobject_cast<FileOpenDialog *>(owner))
            owner = owner->parentWidget();
        if (owner == workView)
            return candidate;
    }
    return nullptr;
}

static ZelItemsWidget *panelOf(WorkView *page)
{
    for (ZelItemsWidget *panel : page->findChildren<ZelItemsWidget *>()) {
        if (panel->name == QLatin1String("operate"))
            return panel;
    }
    return nullptr;
}

static KSvgButton *key(ZelItemsWidget *panel, const QString &title)
{
    for (KSvgButton *button : panel->findChildren<KSvgButton *>()) {
        if (button->title() == title)
            return button;
    }
    return nullptr;
}

static QString shown(ZelItemsWidget *panel, const QString &name)
{
    for (KDisplay *display : panel->findChildren<KDisplay *>()) {
        if (display->item && display->item->attribute(QStringLiteral("name")) == name)
            return display->ktext().trimmed();
    }
    return QString();
}

// The running start's operate panel and its core object (and its main view in `view`) once
// the board is configured and its work offsets are in; null before.
static ZelItemsWidget *readyPanel(ZelCNC *&cnc, CNCView **view = nullptr)
{
    ZelCNCApp *window = mainWindow();
    CNCView *main = window ? window->mainView() : nullptr;
    cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!main || !main->isVisible() || !cnc || cnc->notConfigured() || !cnc->workOffsetsReceived)
        return nullptr;
    if (view)
        *view = main;
    return panelOf(main->workView);
}

// The program's start while `probe` looks at it every `probeMs` milliseconds; a start still
// running after `limitMs` ends with 3.
static int startProbed(const zel_start_options_t &options, QTimer &probe, int probeMs, int limitMs)
{
    probe.start(probeMs);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(limitMs);
    return zelStart(options);
}

void TstZelCNCAppGui::startOpensTheWorkPage()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen.width() < 1280 || screen.height() < 1024)
        QSKIP("needs a screen of 1280 x 1024 (xvfb-run -a -s \"-screen 0 1280x1024x24\")");
    StartScope start;
    QVERIFY(start.valid());
    const zel_start_options_t &options = start.options;

    QString title;
    QSize windowSize;
    int barLeft = -1;
    int barSide = -1;
    QSize buttonSize;
    QImage sideTab;
    QColor page;
    bool done = false;
    // The work page's paints once the window is up: the grab waits for one, on a later tick,
    // when the painted frame has reached the server.
    int paints = 0;
    PaintCounter counter(&paints);
    bool watching = false;
    // Probed from inside the start's event loop, then quit as the operator would.
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        ZelCNCApp *window = mainWindow();
        CNCView *view = window ? window->mainView() : nullptr;
        if (!view || !view->isVisible() || window->windowTitle().isEmpty() ||
            window->size() != QSize(1280, 1024) || !window->windowHandle() ||
            !window->windowHandle()->isExposed())
            return;
        if (!watching) {
            view->workView->installEventFilter(&counter);
            view->workView->update();
            watching = true;
            return;
        }
        if (paints == 0)
            return;
        probe.stop();
        title = window->windowTitle();
        windowSize = window->size();
        ZelTabBar *bar = view->tabBar();
        barSide = view->barSide();
        barLeft = bar->mapTo(window, QPoint(0, 0)).x();
        buttonSize = bar->button(0)->size();
        // A tab not chosen, as the operator first sees it.
        for (int i = 0; bar->button(i); ++i)
            if (!bar->button(i)->isChecked()) {
                sideTab = bar->button(i)->grab().toImage().convertToFormat(QImage::Format_RGB32);
                break;
            }
        // The page's own background, under the views it holds (the 2D view fills it).
        QImage background(view->workView->size(), QImage::Format_RGB32);
        view->workView->render(&background, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        page = background.pixelColor(background.width() / 2, background.height() / 2);
        done = true;
        quitApplication();
    });
    probe.start(50);
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(20000);
    // The start's end marker in the debug log, once, with the screen container shown on the
    // exposed window.
    LogCapture startLog;
    bool exposedAtMarker = false;
    startLog.onLine = [&](const QString &line) {
        if (line == QLatin1String("ZelCNCApp: first frame shown")) {
            ZelCNCApp *window = mainWindow();
            exposedAtMarker = window && window->windowHandle() &&
                              window->windowHandle()->isExposed() && window->mainView() &&
                              window->mainView()->isVisible();
        }
    };
    const int result = zelStart(options);
    startLog.onLine = nullptr;
    QCOMPARE(startLog.count(QStringLiteral("ZelCNCApp: first frame shown")), 1);
    QVERIFY(exposedAtMarker);
    QVERIFY(done);
    QCOMPARE(result, 0);
    QCOMPARE(windowSize, QSize(1280, 1024));
    QVERIFY2(
        QRegularExpression(
            QStringLiteral(
                "^\\(\\d\\d:\\d\\d:\\d\\d\\)   zelCNC control software\\. Ver:2\\.1\\.1199-   "))
            .match(title)
            .hasMatch(),
        qPrintable(title));
    // The bar on the left edge, its work button of the tab icon size (80 in the profile).
    QCOMPARE(barSide, 2);
    QCOMPARE(barLeft, 0);
    QCOMPARE(buttonSize, QSize(80, 80));
    // A side tab not chosen shows its picture: its lines stand out of the face (3 to 1 at
    // least, as a picture a user must make out), not the face's own colour over again.
    QVERIFY(!sideTab.isNull());
    QVERIFY2(keyPictureContrast(sideTab) >= 3.0,
             qPrintable(QString::number(keyPictureContrast(sideTab))));
    // The factory style: "WorkView { background-color: #2e3436; }".
    QCOMPARE(page, QColor(0x2e, 0x34, 0x36));
}

// The 2D view of the start's work page with a job of a 100 x 50 rectangle that the core object
// loads, probed on the window's grab: the view's background VisColorBg around the program (the
// factory profile sets no 2D colours: the colours of a profile without them), the feed colour
// (tool colour 1) on the rectangle's four edges at the pixels of the fitted scale, then with the
// work area shown, the "darkgray" surround and the soft-limit rectangle in VisColorBg. The factory
// machine starts at (0, 0), inside its soft limits: no limit band lightens the view's edges.
void TstZelCNCAppGui::startShowsTheLoadedJob()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen.width() < 1280 || screen.height() < 1024)
        QSKIP("needs a screen of 1280 x 1024 (xvfb-run -a -s \"-screen 0 1280x1024x24\")");
    StartScope start;
    QVERIFY(start.valid());
    const zel_start_options_t &options = start.options;
    const QString job = start.work.filePath(QStringLiteral("rectangle.nc"));
    {
        QFile file(job);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("G0 X0 Y0\nG1 X100 F1000\nG1 Y50\nG1 X0\nG1 Y0\n");
    }

    QColor background;
    QColor feed;
    const QColor darkGray(169, 169, 169);
    // Probes of the grab: colour expected at a pixel of the view (a one-pixel line may fall
    // on either side of its pixel: the edges are looked for in the pixel's neighbours).
    struct Probe {
        QPoint pixel;
        QColor expected;
        bool edge;
        QColor seen;
        bool shown = false;
    };
    QList<Probe> programProbes;
    QList<Probe> areaProbes;
    QColor shownBackground;
    QSize viewSize;
    int phase = 0;
    int paints = 0;
    PaintCounter counter(&paints);
    NCView *ncView = nullptr;
    const auto grabView = [&](QList<Probe> &probes) {
        ZelCNCApp *window = mainWindow();
        const QImage shot = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
        for (Probe &probe : probes) {
            const QPoint at = ncView->mapTo(window, probe.pixel);
            probe.seen = shot.pixelColor(at);
            probe.shown = false;
            const int reach = probe.edge ? 1 : 0;
            for (int dx = -reach; dx <= reach; ++dx)
                for (int dy = -reach; dy <= reach; ++dy)
                    if (shot.pixelColor(at + QPoint(dx, dy)) == probe.expected)
                        probe.shown = true;
        }
    };
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        ZelCNCApp *window = mainWindow();
        CNCView *view = window ? window->mainView() : nullptr;
        auto *core = dynamic_cast<ZelCNC *>(zelcnc);
        if (!view || !core || !view->isVisible() || !window->windowHandle() ||
            !window->windowHandle()->isExposed())
            return;
        switch (phase) {
        case 0: {
            ncView = jobView(view->workView);
            if (!ncView || !ncView->isVisible())
                return;
            // The colours the view paints with, as the profile has loaded them.
            background = VisColorBg;
            double width = 1;
            feed = *getColor2D(1, width);
            shownBackground = ncView->palette().color(ncView->backgroundRole());
            // The operator's load: the core object hands the job to the work screen's views.
            core->loadJobFile(job, true, false, false);
            phase = 1;
            return;
        }
        case 1: {
            if (!ncView->programDrawn())
                return;
            // The rectangle fitted: scale = 0.95 min(H / 50, W / 100) around (50, 25), so
            // pixel x = W / 2 + (x - 50) scale and pixel y = H / 2 - (y - 25) scale.
            viewSize = ncView->size();
            const double w = viewSize.width();
            const double h = viewSize.height();
            const double s = 0.95 * qMin(h / 50, w / 100);
            const auto at = [&](double x, double y) {
                return QPoint(int(w / 2 + (x - 50) * s), int(h / 2 - (y - 25) * s));
            };
            // The four corners of the view show the background, the bottom left one too.
            programProbes = {{at(50, 0), feed, true, {}},
                             {at(100, 25), feed, true, {}},
                             {at(50, 50), feed, true, {}},
                             {at(0, 25), feed, true, {}},
                             {QPoint(int(w) - 3, 3), background, false, {}},
                             {QPoint(3, int(h) - 3), background, false, {}},
                             {QPoint(int(w) / 2, 3), background, false, {}},
                             {QPoint(int(w) - 3, int(h) - 3), background, false, {}}};
            ncView->installEventFilter(&counter);
            paints = 0;
            ncView->update();
            phase = 2;
            return;
        }
        case 2: {
            if (paints == 0)
                return;
            grabView(programProbes);
            // Soft limits X -100 to 300, Y -50 to 150, no work offset: the area fitted, scale
            // = 0.95 min(H / 200, W / 400) around (100, 50).
            core->setVariable(5421, -100);
            core->setVariable(5431, 300);
            core->setVariable(5422, -50);
            core->setVariable(5432, 150);
            const double w = viewSize.width();
            const double h = viewSize.height();
            const double s = 0.95 * qMin(h / 200, w / 400);
            const auto at = [&](double x, double y) {
                return QPoint(int(w / 2 + (x - 100) * s), int(h / 2 - (y - 50) * s));
            };
            areaProbes = {{QPoint(3, 3), darkGray, false, {}},
                          {QPoint(int(w) - 3, int(h) - 3), darkGray, false, {}},
                          {at(250, 120), background, false, {}},
                          {at(-80, -30), background, false, {}},
                          {at(50, 0), feed, true, {}}};
            ncView->toggleWorkArea();
            paints = 0;
            ncView->update();
            phase = 3;
            return;
        }
        case 3:
            if (paints == 0)
                return;
            grabView(areaProbes);
            probe.stop();
            phase = 4;
            quitApplication();
            return;
        default:
            return;
        }
    });
    const int result = startProbed(options, probe, 50, 30000);
    QCOMPARE(phase, 4);
    QCOMPARE(result, 0);
    QCOMPARE(shownBackground, background);
    for (const Probe &p : qAsConst(programProbes))
        QVERIFY2(p.shown, qPrintable(QStringLiteral("(%1, %2): %3 for %4")
                                         .arg(p.pixel.x())
                                         .arg(p.pixel.y())
                                         .arg(p.seen.name(), p.expected.name())));
    for (const Probe &p : qAsConst(areaProbes))
        QVERIFY2(p.shown, qPrintable(QStringLiteral("work area (%1, %2): %3 for %4")
                                         .arg(p.pixel.x())
                                         .arg(p.pixel.y())
                                         .arg(p.seen.name(), p.expected.name())));
}

// The factory profile's operate panel of a running start, by clicks on its keys on the
// simulator: the step of 1 mm and X + move the machine 1.000 mm in X, which the work and the
// machine positions show; Zero X then makes the work X 0.000.
void TstZelCNCAppGui::operatorJogsAndSetsZero()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen.width() < 1280 || screen.height() < 1024)
        QSKIP("needs a screen of 1280 x 1024 (xvfb-run -a -s \"-screen 0 1280x1024x24\")");
    StartScope start;
    QVERIFY(start.valid());
    const zel_start_options_t &options = start.options;

    int phase = 0;
    QStringList seen;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        ZelCNCApp *window = mainWindow();
        CNCView *view = window ? window->mainView() : nullptr;
        auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
        if (!view || !view->isVisible() || !cnc || cnc->notConfigured())
            return;
        ZelItemsWidget *panel = panelOf(view->workView);
        KSvgButton *step = panel ? key(panel, QStringLiteral("1")) : nullptr;
        KSvgButton *plus = panel ? key(panel, QStringLiteral("X +")) : nullptr;
        KSvgButton *zero = panel ? key(panel, QStringLiteral("Zero X")) : nullptr;
        if (!step || !plus || !zero || !step->isVisible())
            return;
        const QString machine = shown(panel, QStringLiteral("display-machine-pos-axis-0"));
        const QString work = shown(panel, QStringLiteral("display-work-pos-axis-0"));
        const QString now = machine + QLatin1Char(' ') + work;
        if (seen.isEmpty() || seen.last() != now)
            seen << now;
        if (phase == 0 && machine == QLatin1String("0.000") && work == QLatin1String("0.000")) {
            QTest::mouseClick(step, Qt::LeftButton);
            QTest::mouseClick(plus, Qt::LeftButton);
            phase = 1;
        } else if (phase == 1 && machine == QLatin1String("1.000") &&
                   work == QLatin1String("1.000")) {
            QTest::mouseClick(zero, Qt::LeftButton);
            phase = 2;
        } else if (phase == 2 && work == QLatin1String("0.000")) {
            phase = 3;
            probe.stop();
            quitApplication();
        }
    });
    const int result = startProbed(options, probe, 50, 30000);
    QVERIFY2(phase == 3, qPrintable(QString::number(phase) + QLatin1String(": ") +
                                    seen.join(QLatin1String(" | "))));
    QCOMPARE(result, 0);
}

// The job of a 40 x 40 square from (5, 5) to (45, 45) whose top right corner is rounded with
// radius 5 and a circle of radius 10 around (25, 25), ending at (5, 5, 0): its extent is the
// square and the start, clear of the soft limits at X 0 and Y 0.
static const char SquareAndCircle[] = "G90 G21\n"
                                      "G0 X5 Y5 Z0\n"
                                      "G1 X45 F3000\n"
                                      "G1 Y40\n"
                                      "G3 X40 Y45 R5\n"
                                      "G1 X5\n"
                                      "G1 Y5\n"
                                      "G0 X35 Y25\n"
                                      "G2 X35 Y25 I-10 J0\n"
                                      "G0 X5 Y5\n"
                                      "M30\n";

// A start on a fresh HOME, by clicks and keys on the operate panel as the operator works: Open
// and the job chosen in the chooser's list (the factory profile's job folder ~/zelCNC/dnc),
// its path in the 2D view at the fitted scale, Start on the
// simulator to the end point (5, 5, 0), a second Start stopped on the first edge, Zero X where
// it stopped. A second start on the same HOME shows the last job and the work offset kept.
void TstZelCNCAppGui::operatorOpensRunsAndStopsAJob()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen.width() < 1280 || screen.height() < 1024)
        QSKIP("needs a screen of 1280 x 1024 (xvfb-run -a -s \"-screen 0 1280x1024x24\")");
    StartScope start;
    QVERIFY(start.valid());
    // In the factory profile's job folder, where the chooser opens.
    QVERIFY(QDir(start.home.path()).mkpath(QStringLiteral("zelCNC/dnc")));
    const QString job = QDir(start.home.path()).filePath(QStringLiteral("zelCNC/dnc/square.nc"));
    {
        QFile file(job);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SquareAndCircle);
    }

    // What a probe should show: the path, the job's extent (the square, in VisColorBgHighlight)
    // or the view's background outside it.
    enum Shows { Path, Extent, Ground };
    struct Probe {
        QPointF point;
        Shows path;
        QColor seen;
        bool shown = false;
    };
    // On the path: the top and right edges, the rounded corner at 45 degrees, the circle's
    // top and left; off it (and off the grid's lines, every 10 mm): the sharp corner the
    // rounding cuts off, the circle's centre. Left of the square, between the start and X 5, the
    // background.
    const double r45 = 40 + 5 * std::sqrt(0.5);
    QList<Probe> probes{
        {{25, 45}, Path, {}},   {{45, 22.5}, Path, {}},     {{r45, r45}, Path, {}},
        {{25, 35}, Path, {}},   {{15, 25}, Path, {}},       {{44.6, 44.6}, Extent, {}},
        {{25, 25}, Extent, {}}, {{32.5, 37.5}, Extent, {}}, {{2.5, 44}, Ground, {}}};
    QColor feed;
    QColor background;
    QColor highlight;
    double fitted = 0;
    double expectedScale = 0;
    QString jobShown;
    QString endShown;
    QString stoppedLine;
    QString runLine;
    double stoppedX = 0;
    double stoppedY = 0;
    bool movedAtRest = false;
    double offsetX = 0;
    int phase = 0;
    int paints = 0;
    int restReports = 0;
    double restX = 0;
    double restY = 0;
    PaintCounter counter(&paints);
    QStringList trail;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        ZelCNCApp *window = mainWindow();
        CNCView *view = window ? window->mainView() : nullptr;
        auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
        if (!view || !view->isVisible() || !cnc || cnc->notConfigured() ||
            !window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        ZelItemsWidget *panel = panelOf(view->workView);
        auto *ncView = jobView(view->workView);
        if (!panel || !ncView || !ncView->isVisible())
            return;
        const ZelXPoint position = cnc->devDrive()->machinePosition();
        const QPointF machine(position.x, position.y);
        const auto click = [&](const char *title) {
            KSvgButton *button = key(panel, QString::fromUtf8(title));
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            return button != nullptr;
        };
        // The job chosen in the chooser's tree by a click on its row and the Return key.
        const auto choose = [](WorkView *page) {
            FileOpenDialog *chooser = nullptr;
            for (FileOpenDialog *candidate : page->findChildren<FileOpenDialog *>())
                if (candidate->isVisible() && candidate->closable())
                    chooser = candidate;
            QTreeWidget *tree = chooser ? chooser->tree() : nullptr;
            if (!tree)
                return false;
            const QList<QTreeWidgetItem *> items = tree->findItems(
                QStringLiteral("square.nc"), Qt::MatchExactly | Qt::MatchRecursive, 0);
            if (items.isEmpty())
                return false;
            tree->scrollToItem(items.first());
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(items.first()).center());
            QTest::keyClick(chooser, Qt::Key_Return);
            return true;
        };
        switch (phase) {
        case 0:
            if (!cnc->workOffsetsReceived || !click("Open"))
                return;
            connect(ncView, &NCView::scaleChanged, ncView, [&](double scale) { fitted = scale; });
            phase = 1;
            return;
        case 1:
            if (choose(view->workView))
                phase = 2;
            return;
        case 2: {
            // The program fitted: its extent runs from its start, the machine at (0, 0), to the
            // square's corner (45, 45), so scale = 0.95 min(W / 45, H / 45) around (22.5, 22.5).
            expectedScale = 0.95 * qMin(ncView->width(), ncView->height()) / 45.0;
            if (!ncView->programDrawn() || qAbs(fitted - expectedScale) > 1e-9) {
                const QString scales = QStringLiteral("scale %1 for %2 in %3 x %4")
                                           .arg(fitted)
                                           .arg(expectedScale)
                                           .arg(ncView->width())
                                           .arg(ncView->height());
                if (trail.isEmpty() || trail.last() != scales)
                    trail << scales;
                return;
            }
            background = VisColorBg;
            highlight = VisColorBgHighlight;
            double width = 1;
            feed = *getColor2D(1, width);
            ncView->installEventFilter(&counter);
            paints = 0;
            ncView->update();
            phase = 3;
            return;
        }
        case 3: {
            if (paints == 0)
                return;
            const QImage shot =
                window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
            const double w = ncView->width();
            const double h = ncView->height();
            for (Probe &p : probes) {
                const QPoint pixel(int(w / 2 + (p.point.x() - 22.5) * expectedScale),
                                   int(h / 2 - (p.point.y() - 22.5) * expectedScale));
                const QPoint at = ncView->mapTo(window, pixel);
                p.seen = shot.pixelColor(at);
                // A one-pixel line may fall on either side of its pixel.
                const int reach = p.path == Path ? 1 : 0;
                bool any = false;
                for (int dx = -reach; dx <= reach; ++dx)
                    for (int dy = -reach; dy <= reach; ++dy)
                        any = any || shot.pixelColor(at + QPoint(dx, dy)) == feed;
                p.shown = p.path == Path     ? any
                          : p.path == Extent ? p.seen == highlight
                                             : p.seen == background;
            }
            jobShown = shown(panel, QStringLiteral("display-nc-2filename"));
            if (!click("Start"))
                return;
            phase = 4;
            return;
        }
        case 4:
            if (cnc->workStatus() != 0)
                phase = 5;
            return;
        case 5: {
            if (cnc->workStatus() != 0)
                return;
            const QString end =
                shown(panel, QStringLiteral("display-work-pos-axis-0")) + QLatin1Char(' ') +
                shown(panel, QStringLiteral("display-work-pos-axis-1")) + QLatin1Char(' ') +
                shown(panel, QStringLiteral("display-work-pos-axis-2"));
            if (trail.isEmpty() || trail.last() != end)
                trail << end;
            if (end != QLatin1String("5.000 5.000 0.000"))
                return;
            endShown = end;
            // An ended job starts again from its top once opened again.
            click("Open");
            phase = 10;
            return;
        }
        case 10:
            if (choose(view->workView))
                phase = 11;
            return;
        case 11:
            if (view->workView->findChild<FileOpenDialog *>() || !ncView->programDrawn() ||
                !click("Start"))
                return;
            phase = 6;
            return;
        case 6:
            // On the first edge, from (5, 5) to (45, 5): stopped past half way.
            if (cnc->workStatus() == 0 || machine.x() < 25 || qAbs(machine.y() - 5) > 0.001)
                return;
            click("Stop");
            phase = 7;
            return;
        case 7:
            if (cnc->workStatus() != 0)
                return;
            // At rest: five position reports in a row without a change.
            if (restReports == 0 || machine.x() != restX || machine.y() != restY) {
                movedAtRest = restReports > 1;
                restX = machine.x();
                restY = machine.y();
                restReports = 1;
                return;
            }
            if (++restReports < 5)
                return;
            {
                auto *list = view->workView->findChild<NCListView *>();
                stoppedLine = list && list->currentItem() ? list->currentItem()->text() : QString();
            }
            stoppedX = machine.x();
            stoppedY = machine.y();
            click("Zero X");
            phase = 8;
            return;
        case 8:
            if (shown(panel, QStringLiteral("display-work-pos-axis-0")) != QLatin1String("0.000"))
                return;
            offsetX = cnc->getFVariable(5221);
            phase = 9;
            probe.stop();
            quitApplication();
            return;
        default:
            return;
        }
    });
    int result = startProbed(start.options, probe, 20, 60000);
    QVERIFY2(phase == 9, qPrintable(QString::number(phase) + QLatin1String(": ") +
                                    trail.join(QLatin1String(" | "))));
    QCOMPARE(result, 0);
    for (const Probe &p : qAsConst(probes))
        QVERIFY2(
            p.shown,
            qPrintable(QStringLiteral("(%1, %2): %3, the path %4, the extent %5, the ground %6")
                           .arg(p.point.x())
                           .arg(p.point.y())
                           .arg(p.seen.name(), feed.name(), highlight.name(), background.name())));
    QCOMPARE(jobShown, QStringLiteral("square.nc"));
    QCOMPARE(endShown, QStringLiteral("5.000 5.000 0.000"));
    // Stopped on the first edge, at rest: X past half way, short of the corner, Y on 5.
    QVERIFY2(stoppedX >= 25 && stoppedX < 45, qPrintable(QString::number(stoppedX)));
    QVERIFY2(qAbs(stoppedY - 5) <= 0.001, qPrintable(QString::number(stoppedY)));
    QVERIFY(!movedAtRest);
    // The list numbers the lines from 1: the job's third line.
    QCOMPARE(stoppedLine.trimmed(), QStringLiteral("3: G1 X45 F3000"));
    // Zero X where it stopped: the offset is the machine X there.
    QVERIFY2(qAbs(offsetX - stoppedX) <= 0.005,
             qPrintable(QString::number(offsetX) + QLatin1Char(' ') + QString::number(stoppedX)));

    // The second start on the same HOME.
    clearStartGlobals();
    parseStartArguments({"-s", "-p", "default"});
    start.options = applyOptions();
    QString lastJob;
    double offsetRead = 0;
    // The profile's machine values as the first start's quit left the files: 200 steps per mm
    // on X, Y and Z; X up to 1250, Y up to 2500, Z from -150 to 0.
    QVector<double> machineValues;
    QString workShown;
    QString machineShown;
    phase = 0;
    QTimer second;
    connect(&second, &QTimer::timeout, [&] {
        ZelCNC *cnc = nullptr;
        ZelItemsWidget *panel = readyPanel(cnc);
        if (!panel)
            return;
        lastJob = shown(panel, QStringLiteral("display-nc-2filename"));
        workShown = shown(panel, QStringLiteral("display-work-pos-axis-0"));
        machineShown = shown(panel, QStringLiteral("display-machine-pos-axis-0"));
        offsetRead = cnc->getFVariable(5221);
        const double machineX = cnc->devDrive()->machinePosition().x;
        if (lastJob.isEmpty() || workShown != QString::asprintf("%.3f", machineX - offsetRead))
            return;
        machineValues = {cnc->pulsesPerUnit(0), cnc->pulsesPerUnit(1), cnc->pulsesPerUnit(2),
                         cnc->softLimitMax(0),  cnc->softLimitMax(1),  cnc->softLimitMin(2),
                         cnc->softLimitMax(2)};
        phase = 1;
        second.stop();
        quitApplication();
    });
    result = startProbed(start.options, second, 50, 30000);
    QVERIFY2(phase == 1, qPrintable(lastJob + QLatin1Char(' ') + workShown + QLatin1Char(' ') +
                                    machineShown + QLatin1Char(' ') + QString::number(offsetRead)));
    QCOMPARE(result, 0);
    QCOMPARE(lastJob, QStringLiteral("square.nc"));
    QCOMPARE(machineValues, (QVector<double>{200, 200, 200, 1250, 2500, -150, 0}));
    QVERIFY2(qAbs(offsetRead - offsetX) <= 1e-6,
             qPrintable(QString::number(offsetRead) + QLatin1Char(' ') + QString::number(offsetX)));
}

// The operator's screen on the simulator, by clicks: the chosen jog step lit, two 0.01 mm steps
// of X shown digit by digit (0.010, 0.020), + and - changing the override shown and the feed
// override the board is given, a job paused (Pause lit, the status bar saying so) and played
// on, the same job ended on M30 run again by Start alone, and after it every position display
// on the machine's rest position (X 10.005, Y 5.065: changes under 0.1 mm).
void TstZelCNCAppGui::operatorSeesStepsOverridePauseAndRunsTwice()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen.width() < 1280 || screen.height() < 1024)
        QSKIP("needs a screen of 1280 x 1024 (xvfb-run -a -s \"-screen 0 1280x1024x24\")");
    StartScope start;
    QVERIFY(start.valid());
    const QString job = start.work.filePath(QStringLiteral("line.nc"));
    {
        QFile file(job);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("G90 G21\nG0 X5 Y5\nG1 X45 F1200\nG1 X10.005 Y5.065\nM30\n");
    }
    int phase = 0;
    int runs = 0;
    bool running = false;
    QStringList trail;
    QStringList steps;
    QString overrideUp, overrideDown, feedShown, pausedWord, endPositions;
    double effectiveUp = 0, effectiveDown = 0;
    bool stepLit = false, otherStepLit = true, pauseLit = false, pauseDarkAfter = false;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        ZelCNC *cnc = nullptr;
        CNCView *view = nullptr;
        ZelItemsWidget *panel = readyPanel(cnc, &view);
        if (!panel || !key(panel, QStringLiteral("0.01")) ||
            !key(panel, QStringLiteral("0.01"))->isVisible())
            return;
        const auto click = [&](const QString &title) {
            if (KSvgButton *button = key(panel, title))
                QTest::mouseClick(button, Qt::LeftButton);
        };
        const QString x = shown(panel, QStringLiteral("display-machine-pos-axis-0"));
        if (trail.isEmpty() || trail.last() != x)
            trail << x;
        const bool nowRunning = cnc->workStatus() != 0;
        if (nowRunning && !running)
            ++runs;
        running = nowRunning;
        auto *bar = view->findChild<StatusBar *>();
        switch (phase) {
        case 0:
            click(QStringLiteral("0.01"));
            phase = 1;
            return;
        case 1:
            if (!key(panel, QStringLiteral("0.01"))->isLit())
                return;
            stepLit = true;
            otherStepLit = key(panel, QStringLiteral("10"))->isLit() ||
                           key(panel, QStringLiteral("Cont."))->isLit();
            click(QStringLiteral("X +"));
            phase = 2;
            return;
        case 2:
        case 3:
            // Each step at rest before the next.
            if (x != QLatin1String(phase == 2 ? "0.010" : "0.020"))
                return;
            steps << x;
            if (phase == 2)
                click(QStringLiteral("X +"));
            phase += 1;
            if (phase == 4)
                click(QStringLiteral("+"));
            return;
        case 4:
            overrideUp = shown(panel, QStringLiteral("display-motion-overspeed"));
            if (overrideUp != QLatin1String("110"))
                return;
            effectiveUp = cnc->getFVariable(9380);
            click(QString::fromUtf8("\u2212"));
            click(QString::fromUtf8("\u2212"));
            phase = 5;
            return;
        case 5:
            overrideDown = shown(panel, QStringLiteral("display-motion-overspeed"));
            if (overrideDown != QLatin1String("90"))
                return;
            effectiveDown = cnc->getFVariable(9380);
            cnc->loadJobFile(job, true, false, false);
            phase = 6;
            return;
        case 6:
            if (!KJob || !KJob->jReady() || cnc->currentRecord() != 0)
                return;
            click(QStringLiteral("Start"));
            phase = 7;
            return;
        case 7:
            // On the first cut, past X 15: paused.
            if (!running || cnc->devDrive()->machinePosition().x < 15)
                return;
            feedShown = shown(panel, QStringLiteral("display-cnc-gvariable-7440"));
            click(QStringLiteral("Pause"));
            phase = 8;
            return;
        case 8:
            if (!key(panel, QStringLiteral("Pause"))->isLit() || !bar ||
                bar->motionValue->text() != QLatin1String("Paused"))
                return;
            pauseLit = true;
            pausedWord = bar->motionValue->text();
            click(QStringLiteral("Start"));
            phase = 9;
            return;
        case 9:
            if (running)
                return;
            pauseDarkAfter = !key(panel, QStringLiteral("Pause"))->isLit();
            phase = 10;
            return;
        case 10:
            // Rewound by its M30: Start alone runs it again.
            if (cnc->currentRecord() != 0)
                return;
            click(QStringLiteral("Start"));
            phase = 11;
            return;
        case 11: {
            if (runs < 2 || running)
                return;
            // At rest after the job: every position display shows where the machine is.
            const ZelXPoint work = cnc->devDrive()->workPosition();
            const ZelXPoint machine = cnc->devDrive()->machinePosition();
            QString want;
            QString seen;
            for (int axis = 0; axis < 3; ++axis) {
                want += QString::asprintf("%.3f %.3f ", work.get(axis), machine.get(axis));
                seen += shown(panel, QStringLiteral("display-work-pos-axis-%1").arg(axis)) +
                        QLatin1Char(' ') +
                        shown(panel, QStringLiteral("display-machine-pos-axis-%1").arg(axis)) +
                        QLatin1Char(' ');
            }
            endPositions = seen + QLatin1Char('/') + want;
            if (seen != want)
                return;
            phase = 12;
            probe.stop();
            quitApplication();
            return;
        }
        default:
            return;
        }
    });
    const int result = startProbed(start.options, probe, 20, 90000);
    QVERIFY2(phase == 12,
             qPrintable(QString::number(phase) + QLatin1String(" runs ") + QString::number(runs) +
                        QLatin1String(": ") + trail.join(QLatin1String(" | ")) +
                        QLatin1String(" end ") + endPositions));
    QCOMPARE(result, 0);
    QVERIFY(stepLit);
    QVERIFY(!otherStepLit);
    QCOMPARE(steps, (QStringList{"0.010", "0.020"}));
    QCOMPARE(overrideUp, QStringLiteral("110"));
    QCOMPARE(effectiveUp, 110.0);
    QCOMPARE(overrideDown, QStringLiteral("90"));
    QCOMPARE(effectiveDown, 90.0);
    QCOMPARE(feedShown, QStringLiteral("1200"));
    QVERIFY(pauseLit);
    QCOMPARE(pausedWord, QStringLiteral("Paused"));
    QVERIFY(pauseDarkAfter);
    QCOMPARE(runs, 2);
}

// The MDI key opens one entry line on the operate panel, below the positions and clear of the
// work and machine displays, that says what it takes; Return runs the typed line on the
// simulator and keeps the entry, empty, for the next one.
void TstZelCNCAppGui::operatorTypesMdiLines()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen.width() < 1280 || screen.height() < 1024)
        QSKIP("needs a screen of 1280 x 1024 (xvfb-run -a -s \"-screen 0 1280x1024x24\")");
    StartScope start;
    QVERIFY(start.valid());
    int phase = 0;
    QRect entry;
    QRect panelRect;
    QList<QRect> positions;
    QString placeholder;
    QString afterFirst;
    bool openAfterFirst = false;
    double x = 0;
    double y = 0;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        ZelCNC *cnc = nullptr;
        ZelItemsWidget *panel = readyPanel(cnc);
        KSvgButton *mdi = panel ? key(panel, QStringLiteral("MDI")) : nullptr;
        if (!mdi || !mdi->isVisible())
            return;
        KQwertyDialog *dialog = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *d = qobject_cast<KQwertyDialog *>(w))
                if (d->isVisible())
                    dialog = d;
        const ZelXPoint machine = cnc->devDrive()->machinePosition();
        switch (phase) {
        case 0:
            QTest::mouseClick(mdi, Qt::LeftButton);
            phase = 1;
            return;
        case 1: {
            if (!dialog)
                return;
            entry = QRect(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
            panelRect = QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
            for (KDisplay *display : panel->findChildren<KDisplay *>())
                if (display->item && display->item->attribute(QStringLiteral("name"))
                                         .contains(QLatin1String("-pos-axis-")))
                    positions << QRect(display->mapToGlobal(QPoint(0, 0)), display->size());
            placeholder = dialog->inputLine()->placeholderText();
            QTest::keyClicks(dialog, QStringLiteral("G0 X7"));
            QTest::keyClick(dialog, Qt::Key_Return);
            phase = 2;
            return;
        }
        case 2:
            if (cnc->workStatus() != 0 || std::fabs(machine.x - 7) > 0.001)
                return;
            openAfterFirst = dialog != nullptr;
            afterFirst = dialog ? dialog->inputLine()->text() : QStringLiteral("(closed)");
            if (!dialog)
                return;
            QTest::keyClicks(dialog, QStringLiteral("G0 Y3"));
            QTest::keyClick(dialog, Qt::Key_Return);
            phase = 3;
            return;
        case 3:
            if (cnc->workStatus() != 0 || std::fabs(machine.y - 3) > 0.001)
                return;
            x = machine.x;
            y = machine.y;
            if (dialog)
                QTest::keyClick(dialog, Qt::Key_Escape);
            phase = 4;
            probe.stop();
            quitApplication();
            return;
        default:
            return;
        }
    });
    const int result = startProbed(start.options, probe, 50, 30000);
    QVERIFY2(phase == 4, qPrintable(QString::number(phase)));
    QCOMPARE(result, 0);
    QVERIFY2(panelRect.contains(entry), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(entry.x())
                                                       .arg(entry.y())
                                                       .arg(entry.width())
                                                       .arg(entry.height())));
    QCOMPARE(positions.size(), 6);
    for (const QRect &position : qAsConst(positions))
        QVERIFY(!position.intersects(entry));
    QCOMPARE(placeholder, QStringLiteral("MDI: a G-code line, Return runs it"));
    QVERIFY(openAfterFirst);
    QCOMPARE(afterFirst, QString());
    QCOMPARE(x, 7.0);
    QCOMPARE(y, 3.0);
}

ZEL_TEST(TstZelCNCAppGui)
#include "tst_zelcncapp_gui.moc"
