#include "../machine/moveends.h"
#include "modalcloser.h"

#include <app/cncview.h>
#include <cam/gui/libapp.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <cam/gui/flipwidget.h>
#include <core/fileutils.h>
#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <core/kmessage.h>
#include <machine/interface_state_t.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <motion/cmoving.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <plc/gui/ktabplcbuilder.h>
#include <process/gui/ktabcutchart.h>
#include <screen/hmistyle.h>
#include <screen/messagewidget.h>
#include <screen/zelscreenengine.h>
#include <screen/zeltabbar.h>
#include <settings/k2tabprofile.h>
#include <settings/k2tabsettings.h>
#include <settings/kprofilearcload.h>
#include <settings/kprofilearcsave.h>
#include <settings/krestartbox.h>
#include <settings/k2asettings.h>
#include <settings/ktabconfig.h>
#include <support/messagecollector.h>
#include <support/factorytheme.h>
#include <support/logcapture.h>
#include <support/profilearchivewriter.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <views/nceditor.h>

#include <QBuffer>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

// The longest a main window or its configuration screen may take to build, ms.
static const int WindowBuildMs = 30000;

// The main window on the factory profile in a fresh home, linked to the built-in simulator on
// ports the system picks: the screen container it builds, its pages and switches, the quit
// road, the style sheet and the profile change.
class TstCNCView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void initBuildsTheContainer();
    void pageSwitches();
    void quickTabs_data();
    void quickTabs();
    void linkModes_data();
    void linkModes();
    void noLinkLetterRunsTheProcessSimulator();
    void styleSheetText_data();
    void styleSheetText();
    void styleFileFaults();
    void styleFileColourLines();
    void factoryThemeDefinesTheCodes();
    void quitStopsARunningJob_data();
    void quitStopsARunningJob();
    void textEntryKeepsItsKeys_data();
    void textEntryKeepsItsKeys();
    void jogKeyAutoRepeat();
    void keyboardKeys();
    void hotKeysOfTheWindow();
    void settingsKeysShowTheSettingsTab();
    void profileChange();
    void profileChangeKeepsTheProfileForABadName_data();
    void profileChangeKeepsTheProfileForABadName();
    void profileRestore();
    void refusedRestoreKeepsTheProfile();
    void profileKeysReachTheArchive();
    void widthCutToTheScreen();
    void lastAngleTurnsTheJobOnTheRotatePage();

private:
    // The window after init, its container built.
    bool startWindow(ZelCNCApp &window);

    QScopedPointer<QTemporaryDir> m_home;
    QScopedPointer<QTemporaryDir> m_work;
    QScopedPointer<ScopedHomeAndWorkingDir> m_scope;
    QScopedPointer<ZelScreenEngine> m_screens;
    ZelGuiNeighbours m_previous;
    kglobal_t m_saved;
};

void TstCNCView::initTestCase()
{
    registerResources();
}

void TstCNCView::init()
{
    m_saved = kglobal;
    clearStartGlobals();
    m_home.reset(new QTemporaryDir);
    m_work.reset(new QTemporaryDir);
    QVERIFY(m_home->isValid() && m_work->isValid());
    m_scope.reset(new ScopedHomeAndWorkingDir(m_home->path(), m_work->path()));
    checkProfilesFolder(false);
    kglobal.currentProfile = QStringLiteral("default");
    kglobal.linkMode = 0; // -s
    setDisplayMode(QString());
    CPrivodSimulator::SimulatorPort = 0;
    CRUDP_Master::MasterPort = 0;
    m_screens.reset(new ZelScreenEngine);
    m_previous =
        setZelGuiNeighbours({nullptr, m_screens.data(), m_screens.data(), m_screens.data()});
}

void TstCNCView::cleanup()
{
    setZelGuiNeighbours(m_previous);
    m_screens.reset();
    CPrivodSimulator::SimulatorPort = CPrivodSimulator::DefaultPort;
    m_scope.reset();
    kglobal = m_saved;
    HMIStyle.clear();
    qApp->setStyleSheet(QString());
}

bool TstCNCView::startWindow(ZelCNCApp &window)
{
    window.show();
    window.init();
    // Built, and shown as the central widget. The wait ends as soon as it is; the limit leaves
    // room for a sanitized build, whose window takes several times as long.
    QTest::qWaitFor([&] { return window.mainView() && window.mainView()->isVisible(); },
                    WindowBuildMs);
    return window.mainView() && window.mainView()->isVisible();
}

void TstCNCView::initBuildsTheContainer()
{
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    CNCView *view = window.mainView();
    QCOMPARE(window.centralWidget(), view);
    QVERIFY(zelcnc);
    QCOMPARE(m_screens->container(), static_cast<CNCViewBase *>(view));
    QVERIFY(Moving);
    QCOMPARE(Moving->masterMode, 0);
    // The factory profile's pages as its "cnc-config.xml" names them: work, the program
    // editor, the shape library, the cut chart list, the settings, the diagnose page, in the
    // bar's order. The log is the configuration screen's page, not the main bar's.
    QVERIFY(view->tabBar());
    QCOMPARE(view->tabBar()->count(), 6);
    QCOMPARE(view->tabBar()->page(0), static_cast<QWidget *>(view->workView));
    QVERIFY(view->editView && view->libView && view->cutchartView && view->cfgView &&
            view->diagView);
    QCOMPARE(view->tabBar()->page(1), static_cast<QWidget *>(view->editView));
    QCOMPARE(view->tabBar()->page(2), static_cast<QWidget *>(view->libView));
    QCOMPARE(view->tabBar()->page(3), static_cast<QWidget *>(view->cutchartView));
    QCOMPARE(view->tabBar()->page(4), static_cast<QWidget *>(view->cfgView));
    QCOMPARE(view->tabBar()->page(5), static_cast<QWidget *>(view->diagView));
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->workView));
    // The bar on the left of the pages.
    QCOMPARE(view->barSide(), 2);
}

void TstCNCView::pageSwitches()
{
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    CNCView *view = window.mainView();
    // As the settings page flag gives it.
    view->addTab(view->cfgView, QStringLiteral("tabs/tools"), false, 0);
    view->go2cfg();
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->cfgView));
    // The factory profile's library page.
    view->go2lib();
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->libView));
    view->go2work();
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->workView));
    view->toggle2cfg();
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->cfgView));
    view->toggle2cfg();
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->workView));
    // The core object's page signals reach the switches.
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    QVERIFY(cnc);
    emit cnc->showCfg();
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->cfgView));
    emit cnc->showWork();
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->workView));
    // The log request shows the configuration screen and its log page once built; the page
    // sits in that screen's bar only.
    QVERIFY(QTest::qWaitFor(
        [&] { return view->cfgView->buildStep() >= KTabConfig::LastStep; }, WindowBuildMs));
    emit cnc->showLog();
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->cfgView));
    QCOMPARE(view->cfgView->currentPage(), static_cast<QWidget *>(view->cfgView->logView()));
    QCOMPARE(view->tabBar()->indexOf(view->cfgView->logView()), -1);
    emit cnc->showWork();
    emit cnc->showReport();
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->cfgView));
}

void TstCNCView::quickTabs_data()
{
    QTest::addColumn<QList<bool>>("stretches");
    QTest::newRow("none: one stretch after the last") << QList<bool>{false, false, false};
    QTest::newRow("flagged: one before each") << QList<bool>{false, true, true};
}

// The positions of the stretches among the items of the bar's first inner layout, the tab
// buttons counted as the other items.
static QString barItems(ZelTabBar *bar)
{
    QString items;
    QBoxLayout *inner = bar->innerLayouts().value(0);
    for (int i = 0; inner && i < inner->count(); ++i)
        items += inner->itemAt(i)->spacerItem() ? QLatin1Char('s') : QLatin1Char('b');
    return items;
}

void TstCNCView::quickTabs()
{
    QFETCH(QList<bool>, stretches);
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    CNCView *view = window.mainView();
    const QString before = barItems(view->tabBar());
    // The factory profile's six page tabs (its log is the configuration screen's).
    QCOMPARE(before.count(QLatin1Char('b')), 6);
    for (int i = 0; i < stretches.size(); ++i)
        view->addQuickTab(new QVBoxLayout, QStringLiteral("user%1").arg(i), QString(),
                          stretches.at(i));
    view->addQuickList();
    QString expected = before;
    bool any = false;
    for (bool stretch : stretches) {
        if (stretch) {
            expected += QLatin1Char('s');
            any = true;
        }
        expected += QLatin1Char('b');
    }
    if (!any)
        expected += QLatin1Char('s');
    QCOMPARE(barItems(view->tabBar()), expected);
    QCOMPARE(view->quickTabs().first().icon, QStringLiteral("_cancel"));

    // Every quick tab in turn: the last stays current; a name picks its own.
    view->go2user();
    QCOMPARE(view->currentPage(), view->quickTabs().at(2).page->pageWidget());
    view->go2user(QStringLiteral("user1"));
    QCOMPARE(view->currentPage(), view->quickTabs().at(1).page->pageWidget());
    view->toggleUser(QStringLiteral("user1"));
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->workView));
}

void TstCNCView::linkModes_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("mode");
    QTest::newRow("no protocol item") << 0 << 5;
    QTest::newRow("TCP") << 1 << 3;
    QTest::newRow("UDP") << 2 << 6;
    QTest::newRow("unknown") << 7 << -1;
}

void TstCNCView::linkModes()
{
    QFETCH(int, protocol);
    QFETCH(int, mode);
    QCOMPARE(CNCView::linkModeOfProtocol(protocol), mode);
}

void TstCNCView::noLinkLetterRunsTheProcessSimulator()
{
    kglobal.linkMode = -1;
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    // The factory profile names no network protocol.
    QCOMPARE(dynamic_cast<ZelCNC *>(zelcnc)->controllerProtocol, 0);
    QCOMPARE(kglobal.linkMode, 5);
    QVERIFY(Moving);
    QCOMPARE(Moving->masterMode, 5);
}

void TstCNCView::styleSheetText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("rule and comment")
        << QByteArray("a { color: red } // x\n") << QStringLiteral("a { color: red }\n");
    QTest::newRow("comment only") << QByteArray("// all of it\n") << QString();
    QTest::newRow("white space collapsed") << QByteArray("  b  {\tcolor:  blue; }  \n\n c { }")
                                           << QStringLiteral("b { color: blue; }\nc { }\n");
    QTest::newRow("Latin-1") << QByteArray("d { font: \"\xe9\" }\n")
                             << QStringLiteral("d { font: \"\u00e9\" }\n");
    // 1022 bytes make a piece: the 1023rd starts the next line.
    QTest::newRow("long line cut") << QByteArray(1022, 'x') + QByteArray("yz\n")
                                   << QString(1022, QLatin1Char('x')) + QStringLiteral("\nyz\n");
}

void TstCNCView::styleSheetText()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(readStyleSheet(buffer), text);
}

void TstCNCView::styleFileFaults()
{
    const QString path =
        kglobal.profileFolder(kglobal.currentProfile) + QLatin1Char('/') + kglobal.styleFile;
    QFile::remove(path);
    HMIStyle = QStringLiteral("kept {}\n");
    aDebug.clear();
    updateStyleSheet();
    QCOMPARE(HMIStyle, QStringLiteral("kept {}\n"));
    QVERIFY(aDebug.isEmpty());

    // A folder in the file's place.
    QVERIFY(QDir().mkpath(path));
    updateStyleSheet();
    QCOMPARE(HMIStyle, QStringLiteral("kept {}\n"));
    QCOMPARE(aDebug.size(), 1);
    QVERIFY(aDebug.first().startsWith(QStringLiteral("Error Open file:")));
    QVERIFY(aDebug.first().contains(path));
    aDebug.clear();
    QVERIFY(QDir(path).removeRecursively());

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a { color: red } // x\n");
    file.close();
    updateStyleSheet();
    QCOMPARE(HMIStyle, QStringLiteral("a { color: red }\n"));
    QCOMPARE(HMIStyleApp, HMIStyle);
}

// The theme's colour lines define the codes the profile leaves out, before the rules' codes
// are resolved; the profile's own colour stays; a wrong line is logged and goes nowhere.
void TstCNCView::styleFileColourLines()
{
    const QList<CZelcolorCode> saved = EnumeratedColors;
    EnumeratedColors = {{"##own", "#abcdef"}};
    const QString path =
        kglobal.profileFolder(kglobal.currentProfile) + QLatin1Char('/') + kglobal.styleFile;
    QVERIFY(writeTestFile(path, "EnumeratedColors;##own;#111111 // the profile's wins\n"
                                "EnumeratedColors;##new;#222222\n"
                                "EnumeratedColors;##bad\n"
                                "QLabel { color: ##new; background: ##own; }\n"));
    aDebug.clear();
    updateStyleSheet();
    const QList<CZelcolorCode> table = EnumeratedColors;
    EnumeratedColors = saved;
    QCOMPARE(HMIStyle, QStringLiteral("QLabel { color: rgb(34,34,34); background: rgb(171,205,239); }\n"));
    QCOMPARE(table.size(), 2);
    QCOMPARE(table.at(0).color, QStringLiteral("#abcdef"));
    QCOMPARE(table.at(1).code, QStringLiteral("##new"));
    QCOMPARE(table.at(1).color, QStringLiteral("#222222"));
    QCOMPARE(aDebug.size(), 1);
    QVERIFY(aDebug.first().contains(path));
    QVERIFY(aDebug.first().endsWith(QStringLiteral("EnumeratedColors;##bad")));
}

// A first start on the factory profile: the text and background codes of the CAD/CAM screens
// have the theme's colours, none a stand-in (the import panel's names were black on black).
void TstCNCView::factoryThemeDefinesTheCodes()
{
    const QList<CZelcolorCode> saved = EnumeratedColors;
    EnumeratedColors.clear();
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    QVERIFY(!HMIStyle.contains(QStringLiteral("EnumeratedColors")));
    QStringList colours;
    for (const char *code : {"##f-label", "##b-widget", "##b-main"}) {
        colours << getCodeColor(QLatin1String(code));
        const auto entry = std::find_if(EnumeratedColors.cbegin(), EnumeratedColors.cend(),
                                        [code](const CZelcolorCode &e) { return e.code == code; });
        QVERIFY(entry != EnumeratedColors.cend() && entry->defined);
    }
    EnumeratedColors = saved;
    // Captions read on both backgrounds.
    QVERIFY(themeContrast(QColor(colours.at(0)), QColor(colours.at(1))) >= 4.5);
    QVERIFY(themeContrast(QColor(colours.at(0)), QColor(colours.at(2))) >= 4.5);
}

void TstCNCView::quitStopsARunningJob_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Whether the key goes to the screen container (as from a focused page) or the window.
    QTest::addColumn<bool>("toContainer");
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+F10") << int(Qt::Key_F10) << int(Qt::AltModifier) << false;
    QTest::newRow("container Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << true;
    QTest::newRow("container Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
}

void TstCNCView::quitStopsARunningJob()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, toContainer);
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    QVERIFY(cnc);
    QPointer<ZelCNC> alive = cnc;
    const QString position =
        kglobal.profileFolder(kglobal.currentProfile) + QStringLiteral("/cnc-position.dat");
    QFile::remove(position);
    cnc->setWorkStatus(2);
    // The operator stop counts in G-variable 8011.
    const double stops = cnc->getFVariable(8011);
    double stopsAtQuit = -1;
    QTimer::singleShot(0, &window, [&] {
        QWidget *target = toContainer ? static_cast<QWidget *>(window.mainView()) : &window;
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        stopsAtQuit = cnc->getFVariable(8011);
    });
    // The quit ends the application's loop, as main runs it.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(stopsAtQuit, stops + 1);
    // No close: the core object is alive for main's save.
    QVERIFY(alive);
    QVERIFY(window.isVisible());
    cnc->saveAll();
    QVERIFY(QFileInfo(position).isFile());
}

void TstCNCView::textEntryKeepsItsKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("Up (jog)") << int(Qt::Key_Up) << QString();
    QTest::newRow("G (start)") << int(Qt::Key_G) << QStringLiteral("g");
    QTest::newRow("E (program point)") << int(Qt::Key_E) << QStringLiteral("e");
    QTest::newRow("A (reset)") << int(Qt::Key_A) << QStringLiteral("a");
}

void TstCNCView::textEntryKeepsItsKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    cnc->jog_key_up = 4; // Y+, as "cnc-jog-hotkeys" up="4" gives it
    auto *edit = new QLineEdit(window.mainView()->workView);
    edit->show();
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
    // A posts "Reset NC-pointer.", E a message of the tie; the messages are caught here.
    QStringList messages;
    KMessageSink previous =
        setKMessageSink([&](const QString &m, int, bool) { messages.append(m); });
    const int starts = cnc->jogHotStarts;
    QTest::keyClick(edit, Qt::Key(key));
    setKMessageSink(previous);
    QCOMPARE(cnc->workStatus(), 0);
    QCOMPARE(cnc->jogHotStarts, starts);
    QCOMPARE(messages, QStringList());
    QCOMPARE(edit->text(), text);
}

void TstCNCView::jogKeyAutoRepeat()
{
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    // The factory profile names no jog hot keys: Up jogs Y+ here ("cnc-jog-hotkeys" up="4").
    cnc->jog_key_up = 4;
    const int starts = cnc->jogHotStarts;
    auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Up, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&window, &event);
    };
    // Held Up: the press, then two auto-repeats (each a repeated release and press).
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 2; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    QCOMPARE(cnc->jogHotStarts, starts + 1);
    QCOMPARE(cnc->lastJogHotStop, 0);
    send(QEvent::KeyRelease, false);
    QCOMPARE(cnc->jogHotStarts, starts + 1);
    QCOMPARE(cnc->lastJogHotStop, 3);
}

void TstCNCView::keyboardKeys()
{
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    {
        // K alone: a key of the window's table, so the container never sees it.
        LogCapture log;
        QTest::keyClick(&window, Qt::Key_K);
        QVERIFY(!log.contains(QStringLiteral("CNCView::keyPressEvent()")));
        QVERIFY(!cnc->vKeyboard);
        // A key outside the table goes on to the container.
        QTest::keyClick(&window, Qt::Key_B);
        QVERIFY(log.contains(QStringLiteral("CNCView::keyPressEvent()")));
    }
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(cnc->vKeyboard);
    QVERIFY(cnc->vKeyboard->isVisible());
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(!cnc->vKeyboard || !cnc->vKeyboard->isVisible());
}

void TstCNCView::hotKeysOfTheWindow()
{
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    QVERIFY(cnc);
    // F11, and A (which the window's own keys reset the program state with), count 7001.
    for (const char *key : {"F11", "a"}) {
        KXmlItem item;
        item.setAttribute(QStringLiteral("name"), QStringLiteral("count-") + QLatin1String(key));
        item.setAttribute(QStringLiteral("hotkey"), QLatin1String(key));
        item.setAttribute(QStringLiteral("action"), QStringLiteral("cnc-gvariable-inc-7001"));
        cnc->configItems.append(item);
    }
    cnc->parseHotKeys();
    cnc->setVariable(7001, 0);
    // The hot keys wait for a configured board; the presses below run without the event loop.
    cnc->setNotConfigured(false);
    // A key handed to the main window runs its hot key once; another key runs none.
    QTest::keyClick(&window, Qt::Key_F11);
    QCOMPARE(cnc->getFVariable(7001), 1.0);
    QTest::keyClick(&window, Qt::Key_F12);
    QCOMPARE(cnc->getFVariable(7001), 1.0);
    // The same key on the work screen runs it once too: the window does not see it again.
    QWidget *work = nullptr;
    for (WorkView *page : window.mainView()->findChildren<WorkView *>())
        if (page->isVisible())
            work = page;
    QVERIFY(work);
    QTest::keyClick(work, Qt::Key_F11);
    QCOMPARE(cnc->getFVariable(7001), 2.0);
    // A key the window's own keys know goes no further once a hot key took it.
    cnc->setVariable(6063, 5);
    QTest::keyClick(&window, Qt::Key_A);
    QCOMPARE(cnc->getFVariable(7001), 3.0);
    QCOMPARE(cnc->getIVariable(6063), 5);
}

// Alt+F9 on the work screen opens the advanced settings dialog and Shift+F9 shows the settings
// tab, whose settings window the start's factories give its pages, the hard-PLC builder among
// them; the PLC selection shows the screen and keeps its tab.
void TstCNCView::settingsKeysShowTheSettingsTab()
{
    setPanelViewFactories(true);
    {
        ZelCNCApp window{QString()};
        QVERIFY(startWindow(window));
        CNCView *view = window.mainView();
        QVERIFY(view->cfgView);
        QWidget *work = nullptr;
        for (WorkView *page : view->findChildren<WorkView *>())
            if (page->isVisible())
                work = page;
        QVERIFY(work);
        QVERIFY(view->currentPage() != view->cfgView);
        // Alt+F9 opens the advanced settings dialog, modal: it is closed from the loop it turns.
        {
            ModalCloser closer;
            QTest::keyClick(work, Qt::Key_F9, Qt::AltModifier);
            QCOMPARE(closer.opened, QStringLiteral("K2Settings"));
        }
        // Shift+F9 shows the settings tab.
        QTest::keyClick(work, Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->cfgView));
        QVERIFY(QTest::qWaitFor(
            [&] { return view->cfgView->buildStep() >= KTabConfig::LastStep; }, WindowBuildMs));
        QWidget *tabShown = view->cfgView->currentPage();
        view->go2work();
        // The PLC pages are the settings window's: the screen shows, its tab stays.
        window.selectPlc();
        QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->cfgView));
        QCOMPARE(view->cfgView->currentPage(), tabShown);
        auto *settingsTab = view->cfgView->findChild<K2ASettings *>();
        QVERIFY(settingsTab);
        QTRY_VERIFY_WITH_TIMEOUT(settingsTab->settings()->page("Hardware PLC"), WindowBuildMs);
        auto *plc = qobject_cast<KTabPlcBuilder *>(settingsTab->settings()->page("Hardware PLC"));
        QVERIFY(plc);
        QCOMPARE(plc->kind(), int(KTabPlcBuilder::HardPlc));
    }
    setPanelViewFactories(false);
}

void TstCNCView::profileChange()
{
    QVERIFY(copyDir(kglobal.profileFolder(QStringLiteral("default")),
                    kglobal.profileFolder(QStringLiteral("p2")), false));
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    QPointer<ZelCNC> old = dynamic_cast<ZelCNC *>(zelcnc);
    QPointer<CNCView> oldView = window.mainView();
    oldView->go2cfg();
    kglobal.pendingProfile = QStringLiteral("p2");
    emit old->signalChangeProfile();
    QTRY_VERIFY_WITH_TIMEOUT(!old && !oldView, 2000);
    QVERIFY(!window.mainView());
    QTRY_VERIFY_WITH_TIMEOUT(window.mainView() != nullptr, 3000);
    QCOMPARE(kglobal.currentProfile, QStringLiteral("p2"));
    QVERIFY(zelcnc);
    CNCView *view = window.mainView();
    QCOMPARE(view->currentPage(), static_cast<QWidget *>(view->workView));
}

void TstCNCView::profileRestore()
{
    const QString style = QStringLiteral("a { color: red } // restored\n");
    {
        QVERIFY(QDir(m_work->path()).mkpath(QStringLiteral("db")));
        ProfileArchiveWriter writer(m_work->path() + QStringLiteral("/db/profiles.sqlite"));
        QVERIFY2(writer.isOpen(), qPrintable(writer.lastError()));
        QVERIFY(writer.addProfile(1, QStringLiteral("default")));
        QVERIFY(writer.addFile(1, QStringLiteral("/default/x.style"), style.toLatin1()));
    }
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    QPointer<ZelCNC> old = dynamic_cast<ZelCNC *>(zelcnc);
    kglobal.pendingProfile = QStringLiteral("default");
    kglobal.archiveProfileId = 1;
    emit old->signalRestoreProfile();
    QTRY_VERIFY_WITH_TIMEOUT(!old, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(window.mainView() != nullptr, 3000);
    QFile restored(kglobal.profileFolder(QStringLiteral("default")) + QStringLiteral("/x.style"));
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(restored.readAll()), style);
    // The new container read the restored style file.
    QCOMPARE(HMIStyle, QStringLiteral("a { color: red }\n"));
}

// A change to a name that is no profile folder of the profiles root, or to a folder that does
// not exist, keeps the profile that ran and tells the operator.
void TstCNCView::profileChangeKeepsTheProfileForABadName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("leading out of the profiles") << "../outside";
    QTest::newRow("no such profile") << "laser";
}

void TstCNCView::profileChangeKeepsTheProfileForABadName()
{
    QFETCH(QString, name);
    // A profile beside the profiles root, which a name leading out would reach.
    QVERIFY(copyDir(kglobal.profileFolder(QStringLiteral("default")),
                    kglobal.profilesRoot + QStringLiteral("/../outside"), false));
    MessageCollector messages;
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    QPointer<ZelCNC> old = dynamic_cast<ZelCNC *>(zelcnc);
    kglobal.pendingProfile = name;
    emit old->signalChangeProfile();
    QTRY_VERIFY_WITH_TIMEOUT(!old, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(window.mainView() != nullptr, 3000);
    QCOMPARE(kglobal.currentProfile, QStringLiteral("default"));
    QVERIFY(zelcnc);
    QVERIFY2(messages.texts().contains(QStringLiteral("There is no profile \"%1\": the profile "
                                                      "\"default\" is loaded again.")
                                           .arg(name)),
             qPrintable(messages.texts().join('\n')));
}

// A restore the archive cannot serve keeps the profile that ran: the interface never comes up
// on a folder that was not restored.
void TstCNCView::refusedRestoreKeepsTheProfile()
{
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    QPointer<ZelCNC> old = dynamic_cast<ZelCNC *>(zelcnc);
    kglobal.pendingProfile = QStringLiteral("router");
    kglobal.archiveProfileId = 1;
    emit old->signalRestoreProfile();
    QTRY_VERIFY_WITH_TIMEOUT(!old, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(window.mainView() != nullptr, 3000);
    QCOMPARE(kglobal.currentProfile, QStringLiteral("default"));
    QVERIFY(!QFileInfo::exists(kglobal.profileFolder(QStringLiteral("router"))));
    QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("db"))));
}

// The profile keys of the work screen open the restart and archive dialogs the start registers:
// Ctrl+Z stores the profile, Ctrl+L lists it and restores the chosen row, Ctrl+X asks for the
// profile to restart with; the settings window's page "Profile" edits the profile's XML files.
void TstCNCView::profileKeysReachTheArchive()
{
    setPanelViewFactories(true);
    {
        ZelCNCApp window{QString()};
        QVERIFY(startWindow(window));
        CNCView *view = window.mainView();
        // The work page shown of the current container: every profile change makes a new one.
        const auto shownWork = [&view]() -> QWidget * {
            for (WorkView *page : view->findChildren<WorkView *>())
                if (page->isVisible())
                    return page;
            return nullptr;
        };
        QWidget *work = shownWork();
        QVERIFY(work);
        QPointer<ZelCNC> cnc = dynamic_cast<ZelCNC *>(zelcnc);

        QTest::keyClick(work, Qt::Key_Z, Qt::ControlModifier);
        auto *save = qobject_cast<KProfileArcSave *>(cnc->saveProfilePopup);
        QVERIFY(save);
        QCOMPARE(save->nameEdit->text(), QStringLiteral("default"));
        save->commentEdit->setText(QStringLiteral("factory plasma table"));
        save->calendar->setSelectedDate(QDate(2024, 5, 31));
        QTest::mousePress(save->okButton, Qt::LeftButton);
        QVERIFY(QFileInfo(m_work->filePath(QStringLiteral("db/profiles.sqlite"))).isFile());

        QTest::keyClick(work, Qt::Key_L, Qt::ControlModifier);
        auto *load = qobject_cast<KProfileArcLoad *>(cnc->loadProfilePopup);
        QVERIFY(load);
        QCOMPARE(load->table->rowCount(), 1);
        QCOMPARE(load->table->item(0, 0)->text(), QStringLiteral("default"));
        QCOMPARE(load->table->item(0, 1)->text(), QStringLiteral("2024-05-31"));
        QCOMPARE(load->table->item(0, 2)->text(), QStringLiteral("factory plasma table"));
        // Restored as a new profile: the name cell edited before OK.
        load->table->item(0, 0)->setText(QStringLiteral("plasma-copy"));
        load->table->selectRow(0);
        QTest::mousePress(load->okButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!cnc, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(window.mainView() != nullptr, 3000);
        QCOMPARE(kglobal.currentProfile, QStringLiteral("plasma-copy"));
        QCOMPARE(readTestFile(kglobal.profileFolder(QStringLiteral("plasma-copy")) +
                              QStringLiteral("/cnc-screen.xml")),
                 readTestFile(kglobal.profileFolder(QStringLiteral("default")) +
                              QStringLiteral("/cnc-screen.xml")));

        view = window.mainView();
        cnc = dynamic_cast<ZelCNC *>(zelcnc);
        QTRY_VERIFY(shownWork());
        QTest::keyClick(shownWork(), Qt::Key_X, Qt::ControlModifier);
        auto *restart = qobject_cast<KRestartBox *>(cnc->reloadProfilePopup);
        QVERIFY(restart);
        QCOMPARE(restart->profileEdit->text(), QStringLiteral("plasma-copy"));
        restart->profileEdit->setText(QStringLiteral("default"));
        QSignalSpy change(cnc.data(), &ZelCNC::signalChangeProfile);
        QTest::mousePress(restart->okButton, Qt::LeftButton);
        QVERIFY(change.wait());
        QTRY_VERIFY_WITH_TIMEOUT(!cnc, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(window.mainView() != nullptr, 3000);
        QCOMPARE(kglobal.currentProfile, QStringLiteral("default"));

        // The settings window lists the page "Profile" with the editor of the XML files.
        view = window.mainView();
        view->go2cfg();
        K2TabSettings *settings = nullptr;
        QTRY_VERIFY(!view->findChildren<K2TabSettings *>().isEmpty());
        settings = view->findChildren<K2TabSettings *>().first();
        QTRY_VERIFY(settings->page(QLatin1String(K2TabSettings::ProfilePageName)));
        auto *page = qobject_cast<K2TabProfile *>(
            settings->page(QLatin1String(K2TabSettings::ProfilePageName)));
        QVERIFY(page);
        auto *editor = qobject_cast<KTabPlcBuilder *>(page->editor());
        QVERIFY(editor);
        QCOMPARE(editor->kind(), int(KTabPlcBuilder::ProfileXml));
    }
    setPanelViewFactories(false);
}

void TstCNCView::widthCutToTheScreen()
{
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    cnc->xml_cfg.screen_geometry_enabled = true;
    cnc->xml_cfg.screen_width = screen.width() + 224;
    cnc->xml_cfg.screen_height = 768;
    window.resizeScreen();
    QCOMPARE(window.width(), screen.width());
    QCOMPARE(window.height(), 768);
}

// The confirmed offer to turn the job to the last angle, on the factory profile with its
// rotate tab: the rotate page writes the job turned by 30 degrees beside it and loads it.
void TstCNCView::lastAngleTurnsTheJobOnTheRotatePage()
{
    const QString config = kglobal.profileFolder(QStringLiteral("default")) +
                           QStringLiteral("/cnc-config.xml");
    QByteArray text = readTestFile(config);
    const QByteArray tabs = "<value name=\"cnc-interface-tab-cfg\" ";
    QVERIFY(text.contains(tabs));
    text.replace(tabs, tabs + "flip=\"yes\" ");
    QVERIFY(writeTestFile(config, text));
    ZelCNCApp window{QString()};
    QVERIFY(startWindow(window));
    CNCView *view = window.mainView();
    QVERIFY(view->flipView);
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    QVERIFY(cnc && KJob);
    const QString file = m_work->filePath(QStringLiteral("part.nc"));
    QVERIFY(writeTestFile(file, "G90\nG0 X0 Y0\nG1 X100 Y0 F1000\nG1 X100 Y50\nG1 X0 Y50\n"
                                "G1 X0 Y0\nM30\n"));
    cnc->loadJobFile(file, false, false, false);
    QTRY_VERIFY(KJob->jReady());
    cnc->rotateLastAngle = 30;
    cnc->rotateNcLastConfirmed();
    const QString rotated = file + QStringLiteral("__rotated__.nc");
    // Three decimals: the writer's for a millimetre machine.
    QCOMPARE(parsedMoveEnds(rotated, 3),
             QStringList({"0.000 0.000", "86.603 50.000", "61.603 93.301", "-25.000 43.301",
                          "0.000 0.000"}));
    QCOMPARE(cnc->filenameOperate(), rotated);
}

ZEL_TEST(TstCNCView)
#include "tst_cncview.moc"
