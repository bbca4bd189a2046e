#include "startarguments.h"

#include <app/cncview.h>
#include <app/quitapplication.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/zeltabbar.h>
#include <support/paintcounter.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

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
    QTemporaryDir home;
    QTemporaryDir work;
    QVERIFY(home.isValid() && work.isValid());
    ScopedHomeAndWorkingDir scope(home.path(), work.path());
    const kglobal_t saved = kglobal;
    CPrivodSimulator::SimulatorPort = 0;
    CRUDP_Master::MasterPort = 0;
    clearStartGlobals();
    parseStartArguments({"-s", "-p", "default"});
    const zel_start_options_t options = applyOptions();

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
            window->size() != QSize(1024, 768) || !window->windowHandle() ||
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
        const QImage shot = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
        // The factory layout covers the page with its views; the page shows through in the
        // corner of the 2D view frame where its two rulers meet (bottom left, 20 x 20).
        const QPoint corner =
            view->workView->mapTo(window, QPoint(10, view->workView->height() - 10));
        page = shot.pixelColor(corner);
        done = true;
        quitApplication();
    });
    probe.start(50);
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(20000);
    const int result = zelStart(options);
    kglobal = saved;
    CPrivodSimulator::SimulatorPort = CPrivodSimulator::DefaultPort;
    QVERIFY(done);
    QCOMPARE(result, 0);
    QCOMPARE(windowSize, QSize(1024, 768));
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

ZEL_TEST(TstZelCNCAppGui)
#include "tst_zelcncapp_gui.moc"
