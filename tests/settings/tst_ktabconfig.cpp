#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/ksvgbutton.h>
#include <screen/messagewidget.h>
#include <screen/nwidget.h>
#include <screen/reportwidget.h>
#include <screen/zeltabbar.h>
#include <screen/zelviewfactories.h>
#include <settings/infowidget.h>
#include <settings/k2asettings.h>
#include <settings/ktabconfig.h>
#include <settings/ktabsupport.h>
#include <support/zeltestregistry.h>
#include <tests/machine/quietviews.h>

#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// The core object with its action executor and its saves recorded, its hot-key table and
// interface flags filled by the test.
class ConfigScreenCore : public ZelCNC
{
public:
    void applyNAction(int number, bool, const QString *parameter, bool) override
    {
        runs << QStringLiteral("%1 %2").arg(number).arg(parameter ? *parameter : QString());
    }
    QStringList runs;
};



// The views, counting the operate screen's requests.
class WorkCountingViews : public QuietViews
{
public:
    void viewCommand(ZelViewCommand command) override
    {
        if (command == ZelViewCommand::ShowWork)
            ++works;
    }
    int works = 0;
};

// A home of its own, the core object with the given interface flags, and the camera factory
// while `camera` is set.
struct ConfigRig {
    ConfigRig(bool log, bool stat, bool support, int style, bool camera)
    {
        savedHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        cnc = new ConfigScreenCore;
        cnc->setNotConfigured(false);
        cnc->tabs_config.tab_log = log;
        cnc->show_stattab = stat;
        cnc->tabs_config.tab_support = support;
        cnc->nar_style_active = style;
        cnc->tab_width = 64;
        cnc->tab_height = 56;
        if (camera)
            ZelViewFactories::setFactory(
                QLatin1String(KTabConfig::CameraPageName),
                [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
                    return new NWidget(parent);
                });
        ZelGuiNeighbours neighbours = zelGuiNeighbours();
        neighbours.views = &views;
        saved = setZelGuiNeighbours(neighbours);
    }
    ~ConfigRig()
    {
        setZelGuiNeighbours(saved);
        ZelViewFactories::setFactory(QLatin1String(KTabConfig::CameraPageName), nullptr);
        delete cnc;
        qputenv("HOME", savedHome);
    }
    QTemporaryDir home;
    QByteArray savedHome;
    ConfigScreenCore *cnc = nullptr;
    WorkCountingViews views;
    ZelGuiNeighbours saved;
};

bool built(KTabConfig &tab)
{
    return QTest::qWaitFor([&] { return tab.buildStep() >= KTabConfig::LastStep; }, 5000);
}

// The bar's pages in order, each named by the button skin its kind of page gets.
QStringList barSkins(const KTabConfig &tab)
{
    const QList<QPair<QWidget *, QString>> skinOf{
        {tab.logView(), "config/log"},         {tab.statView(), "config/stat"},
        {tab.infoView(), "config/info"},       {tab.supportView(), "config/support"},
        {tab.cameraView(), "tabs/camera-01"}, {tab.settingsView(), "config/cfg"}};
    QStringList skins;
    for (int i = 0; i < tab.tabBar()->count(); ++i) {
        QString skin = QStringLiteral("?");
        for (const auto &known : skinOf)
            if (known.first && known.first == tab.tabBar()->page(i))
                skin = known.second;
        skins << skin;
    }
    return skins;
}

} // namespace

// The configuration screen: its pages built a step at a time as the interface flags give them,
// the settings tab reached at once or by retry, the save and operate buttons, its keys.
class TstKTabConfig : public QObject
{
    Q_OBJECT

private slots:
    void flagsGiveTheTabs_data();
    void flagsGiveTheTabs();
    void selectBeforeTheSettingsTab();
    void selectLogAndPlc();
    void operateShowsTheWorkScreen();
    void keysReachTheHotKeys();
    void retryDiesWithTheScreen();
};

void TstKTabConfig::flagsGiveTheTabs_data()
{
    QTest::addColumn<bool>("log");
    QTest::addColumn<bool>("stat");
    QTest::addColumn<bool>("support");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<QStringList>("skins");
    QTest::newRow("all on") << true << true << true << 0 << true
                            << QStringList{"config/log",     "config/stat",    "config/info",
                                           "config/support", "tabs/camera-01", "config/cfg"};
    QTest::newRow("all off, no camera")
        << false << false << false << 0 << false << QStringList{"config/info", "config/cfg"};
    QTest::newRow("style 1: no support page")
        << true << true << true << 1 << false
        << QStringList{"config/log", "config/stat", "config/info", "config/cfg"};
}

void TstKTabConfig::flagsGiveTheTabs()
{
    QFETCH(bool, log);
    QFETCH(bool, stat);
    QFETCH(bool, support);
    QFETCH(int, style);
    QFETCH(bool, camera);
    QFETCH(QStringList, skins);
    ConfigRig rig(log, stat, support, style, camera);
    KTabConfig tab;
    QCOMPARE(tab.barSide(), 0);
    QCOMPARE(tab.focusPolicy(), Qt::NoFocus);
    QCOMPARE(tab.tabBar()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(tab.buildTimer()->interval(), 30);
    QVERIFY(tab.buildTimer()->isActive());
    QVERIFY(built(tab));
    QCOMPARE(tab.buildStep(), KTabConfig::LastStep);
    QVERIFY(!tab.buildTimer()->isActive());
    QCOMPARE(barSkins(tab), skins);
    QCOMPARE(tab.tabBar()->iconSize(), QSize(64, 56));
    QCOMPARE(bool(tab.logView()), log);
    QCOMPARE(bool(tab.statView()), stat);
    QCOMPARE(bool(tab.supportView()), support && style != 1);
    QCOMPARE(bool(tab.cameraView()), camera);
    QVERIFY(tab.infoView());
    QVERIFY(tab.settingsView());
    QCOMPARE(tab.settingsView()->parent(), &tab);
    // Step 16 showed the settings container.
    QCOMPARE(tab.currentPage(), static_cast<QWidget *>(tab.settingsView()));
    QVERIFY(tab.saveButton());
    QVERIFY(tab.operateButton());
    QCOMPARE(tab.saveButton()->getSkin(), QStringLiteral("save-cfg"));
    QCOMPARE(tab.operateButton()->getSkin(), QStringLiteral("menu"));
    QCOMPARE(tab.settingsView()->saveButton(), tab.saveButton());
}

// Before the settings container exists, selectCnc shows the support page if it is built, else
// it retries every 300 ms; once the container exists it is shown at once.
void TstKTabConfig::selectBeforeTheSettingsTab()
{
    ConfigRig rig(false, false, true, 0, false);
    KTabConfig tab;
    tab.buildTimer()->stop();
    tab.initTabConfig();
    QCOMPARE(tab.buildStep(), 1);
    tab.selectCnc();
    QCOMPARE(tab.retryTimer()->parent(), &tab);
    QVERIFY(tab.retryTimer()->isActive());
    QCOMPARE(tab.retryTimer()->interval(), 300);
    QCOMPARE(tab.currentPage(), static_cast<QWidget *>(nullptr));
    while (tab.buildStep() < 12)
        tab.initTabConfig();
    QVERIFY(tab.supportView());
    // The retry shows the support page step 12 built.
    QTRY_COMPARE(tab.currentPage(), static_cast<QWidget *>(tab.supportView()));
    QVERIFY(!tab.retryTimer()->isActive());
    while (tab.buildStep() < 15)
        tab.initTabConfig();
    tab.selectCnc();
    QCOMPARE(tab.currentPage(), static_cast<QWidget *>(tab.settingsView()));
    QVERIFY(!tab.retryTimer()->isActive());
}

// selectLog shows the log page, and without one leaves the page on view; selectPlc never
// changes the page.
void TstKTabConfig::selectLogAndPlc()
{
    for (bool log : {true, false}) {
        ConfigRig rig(log, true, false, 0, false);
        KTabConfig tab;
        QVERIFY(built(tab));
        tab.showPage(tab.infoView());
        tab.selectPlc();
        QCOMPARE(tab.currentPage(), static_cast<QWidget *>(tab.infoView()));
        tab.selectLog();
        QCOMPARE(tab.currentPage(), log ? static_cast<QWidget *>(tab.logView())
                                        : static_cast<QWidget *>(tab.infoView()));
        tab.showPage(tab.statView());
        tab.selectPlc();
        QCOMPARE(tab.currentPage(), static_cast<QWidget *>(tab.statView()));
    }
}

// The operate button's press asks the core object for the work screen, once.
void TstKTabConfig::operateShowsTheWorkScreen()
{
    ConfigRig rig(true, false, false, 0, false);
    KTabConfig tab;
    QVERIFY(built(tab));
    QCOMPARE(rig.views.works, 0);
    QTest::mousePress(tab.operateButton(), Qt::LeftButton);
    QCOMPARE(rig.views.works, 1);
    QTest::mouseRelease(tab.operateButton(), Qt::LeftButton);
    QCOMPARE(rig.views.works, 1);
}

// A key the profile binds runs its action and goes no further; while the screen is hidden every
// key is left unhandled.
void TstKTabConfig::keysReachTheHotKeys()
{
    ConfigRig rig(true, false, false, 0, false);
    SHotkeyItem entry;
    entry.key = Qt::Key_F5;
    entry.actionCode = 609;
    entry.parameter = QStringLiteral("M07/1");
    rig.cnc->HotKeysList << entry;
    KTabConfig tab;
    QVERIFY(built(tab));
    QKeyEvent hidden(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(&tab, &hidden);
    QVERIFY(!hidden.isAccepted());
    QVERIFY(rig.cnc->runs.isEmpty());
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    tab.selectLog();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    f5.ignore();
    QCoreApplication::sendEvent(&tab, &f5);
    QVERIFY(f5.isAccepted());
    QCOMPARE(rig.cnc->runs, QStringList{"609 M07/1"});
}

// A retry pending when the screen goes dies with it.
void TstKTabConfig::retryDiesWithTheScreen()
{
    ConfigRig rig(false, false, false, 0, false);
    auto *tab = new KTabConfig;
    tab->buildTimer()->stop();
    tab->selectCnc();
    QPointer<QTimer> retry = tab->retryTimer();
    QVERIFY(retry->isActive());
    delete tab;
    QVERIFY(retry.isNull());
    // Nothing fires after: the event loop runs past the retry's time.
    QDeadlineTimer past(KTabConfig::RetryMs * 2);
    QTest::qWaitFor([&] { return past.hasExpired(); }, 2000);
}

ZEL_TEST(TstKTabConfig)
#include "tst_ktabconfig.moc"
