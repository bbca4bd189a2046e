#include "startarguments.h"
#include "startscope.h"

#include <app/cncview.h>
#include <app/quitapplication.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <screen/kdisplay.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/zelitemswidget.h>
#include <screen/kvisualisationcolor.h>
#include <screen/zeltabbar.h>
#include <support/paintcounter.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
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
};

static ZelCNCApp *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<ZelCNCApp *>(widget))
            return window;
    return nullptr;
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
    const int result = zelStart(options);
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
    // The factory style: "WorkView { background-color: #2e3436; }".
    QCOMPARE(page, QColor(0x2e, 0x34, 0x36));
}

// The 2D view of the start's work page with a job of a 100 x 50 rectangle that the core object
// loads, probed on the window's grab: the view's background VisColorBg around the program (the
// factory profile sets no 2D colours: the colours of a profile without them), the feed colour
// (tool colour 1) on the rectangle's four edges at the pixels of the fitted scale, then with the
// work area shown, the "darkgray" surround and the soft-limit rectangle in VisColorBg. The factory
// machine stands at (0, 0), on its lower X and Y soft limits: until the work area's own limits
// are set, the view lightens its left and bottom 40 pixels with the limit bands.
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
    // A limit band: red (200, 0, 0) at the view's edge fading to VisColorBg 40 pixels in, taken
    // at the pixel's centre `depth` + 0.5 from the edge and laid over what is under it by keeping
    // the lighter of each channel.
    const auto bandColor = [&](int depth) {
        const double f = (depth + 0.5) / 40;
        return QColor(qRound(200 + (background.red() - 200) * f), qRound(background.green() * f),
                      qRound(background.blue() * f));
    };
    const auto lighter = [](const QColor &a, const QColor &b) {
        return QColor(qMax(a.red(), b.red()), qMax(a.green(), b.green()), qMax(a.blue(), b.blue()));
    };
    // The colour the view shows at `pixel` for `under`: with the bands, the left one over the
    // first 40 columns, the bottom one over the last 40 rows (a channel may round one off in
    // the gradient's table).
    const auto shows = [&](const QColor &seen, const QColor &under, QPoint pixel, bool bands) {
        if (!bands || (pixel.x() >= 40 && pixel.y() < viewSize.height() - 40))
            return seen == under;
        QColor want = under;
        if (pixel.x() < 40)
            want = lighter(want, bandColor(pixel.x()));
        if (pixel.y() >= viewSize.height() - 40)
            want = lighter(want, bandColor(viewSize.height() - 1 - pixel.y()));
        return qAbs(seen.red() - want.red()) <= 1 && qAbs(seen.green() - want.green()) <= 1 &&
               qAbs(seen.blue() - want.blue()) <= 1;
    };
    const auto grabView = [&](QList<Probe> &probes, bool bands) {
        ZelCNCApp *window = mainWindow();
        const QImage shot = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
        for (Probe &probe : probes) {
            const QPoint at = ncView->mapTo(window, probe.pixel);
            probe.seen = shot.pixelColor(at);
            probe.shown = false;
            const int reach = probe.edge ? 1 : 0;
            for (int dx = -reach; dx <= reach; ++dx)
                for (int dy = -reach; dy <= reach; ++dy)
                    if (shows(shot.pixelColor(at + QPoint(dx, dy)), probe.expected,
                              probe.pixel + QPoint(dx, dy), bands))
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
            ncView = view->workView->findChild<NCView *>();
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
            // The left edge falls in the left band; of the corners, the top right is clear of
            // the bands, the bottom left under both.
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
            grabView(programProbes, true);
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
            grabView(areaProbes, false);
            probe.stop();
            phase = 4;
            quitApplication();
            return;
        default:
            return;
        }
    });
    probe.start(50);
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(30000);
    const int result = zelStart(options);
    QCOMPARE(phase, 4);
    QCOMPARE(result, 0);
    QCOMPARE(shownBackground, background);
    for (const Probe &p : qAsConst(programProbes))
        QVERIFY2(p.shown, qPrintable(QStringLiteral("(%1, %2): %3 for %4 under the bands")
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
    const auto panelOf = [](WorkView *page) -> ZelItemsWidget * {
        for (ZelItemsWidget *panel : page->findChildren<ZelItemsWidget *>()) {
            if (panel->name == QLatin1String("operate"))
                return panel;
        }
        return nullptr;
    };
    const auto key = [](ZelItemsWidget *panel, const QString &title) -> KSvgButton * {
        for (KSvgButton *button : panel->findChildren<KSvgButton *>()) {
            if (button->title() == title)
                return button;
        }
        return nullptr;
    };
    const auto shown = [](ZelItemsWidget *panel, const QString &name) {
        for (KDisplay *display : panel->findChildren<KDisplay *>()) {
            if (display->item && display->item->attribute(QStringLiteral("name")) == name)
                return display->ktext().trimmed();
        }
        return QString();
    };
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
    probe.start(50);
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(30000);
    const int result = zelStart(options);
    QVERIFY2(phase == 3, qPrintable(QString::number(phase) + QLatin1String(": ") +
                                    seen.join(QLatin1String(" | "))));
    QCOMPARE(result, 0);
}

ZEL_TEST(TstZelCNCAppGui)
#include "tst_zelcncapp_gui.moc"
