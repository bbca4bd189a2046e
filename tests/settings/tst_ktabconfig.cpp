#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/messagewidget.h>
#include <screen/nwidget.h>
#include <screen/zelviewfactories.h>
#include <settings/k2asettings.h>
#include <settings/k2tabsettings.h>
#include <settings/ktabconfig.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// The core object with its action executor recorded, its hot-key table filled by the test.
class TabKeysCore : public ZelCNC
{
public:
    void applyNAction(int number, bool, const QString *parameter, bool) override
    {
        runs << QStringLiteral("%1 %2").arg(number).arg(parameter ? *parameter : QString());
    }
    QStringList runs;
};

} // namespace

// The settings tab hands its key presses to the profile's hot keys first.
class TstKTabConfig : public QObject
{
    Q_OBJECT

private slots:
    void keysReachTheHotKeys();
    void registeredPagesGetTabs();
    void saveAcceptsShownPage();
};

void TstKTabConfig::keysReachTheHotKeys()
{
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    {
        TabKeysCore cnc;
        cnc.setNotConfigured(false);
        SHotkeyItem entry;
        entry.key = Qt::Key_F5;
        entry.actionCode = 609;
        entry.parameter = QStringLiteral("M07/1");
        cnc.HotKeysList << entry;
        KTabConfig tab;
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        f5.ignore();
        QCoreApplication::sendEvent(&tab, &f5);
        QVERIFY(f5.isAccepted());
        QCOMPARE(cnc.runs, QStringList{"609 M07/1"});
        // A key no entry takes goes on to the tab widget, which leaves it.
        QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QCoreApplication::sendEvent(&tab, &f6);
        QCOMPARE(cnc.runs.size(), 1);
        QVERIFY(!f6.isAccepted());
    }
    qputenv("HOME", savedHome);
}

// The log, the camera page while its factory makes one, and the settings window; the pages the
// settings window makes get no tab of their own, however registered.
void TstKTabConfig::registeredPagesGetTabs()
{
    QCOMPARE(QString(KTabConfig::SettingsPageName), QStringLiteral("Settings"));
    QCOMPARE(QString(KTabConfig::CameraPageName), QStringLiteral("Camera"));
    const QStringList windowPages{K2TabSettings::CutchartsPageName,
                                  K2TabSettings::HyperthermComPageName,
                                  K2TabSettings::AdcJogPageName,
                                  K2TabSettings::HardPlcPageName,
                                  K2TabSettings::SoftPlcPageName,
                                  K2TabSettings::KeyPanelPageName,
                                  K2TabSettings::GamepadPageName,
                                  K2TabSettings::DxfImportSettingsPageName};
    for (const QString &name : windowPages + QStringList{KTabConfig::CameraPageName}) {
        QVERIFY(!ZelViewFactories::has(name));
        ZelViewFactories::setFactory(
            name, [name](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
                auto *page = new QWidget(parent);
                page->setObjectName(name);
                return page;
            });
    }
    {
        KTabConfig tab;
        QCOMPARE(tab.count(), 3);
        QCOMPARE(tab.widget(0), tab.logView());
        QCOMPARE(tab.tabText(1), QStringLiteral("Camera"));
        QCOMPARE(tab.widget(1)->objectName(), QStringLiteral("Camera"));
        QCOMPARE(tab.tabText(2), QStringLiteral("Settings"));
        QVERIFY(qobject_cast<K2ASettings *>(tab.widget(2)));
        tab.selectCnc();
        QCOMPARE(tab.currentIndex(), 2);
        tab.selectLog();
        QCOMPARE(tab.currentWidget(), tab.logView());
        // No PLC tab: the tab on view stays.
        tab.setCurrentIndex(1);
        tab.selectPlc();
        QCOMPARE(tab.currentIndex(), 1);
    }
    ZelViewFactories::setFactory(KTabConfig::CameraPageName, nullptr);
    {
        KTabConfig tab;
        QCOMPARE(tab.count(), 2);
        QCOMPARE(tab.tabText(1), QStringLiteral("Settings"));
    }
    for (const QString &name : windowPages)
        ZelViewFactories::setFactory(name, nullptr);
}

// The Save button in the tab bar's corner has the page shown, and that page only, write itself
// back; the log takes it without effect.
void TstKTabConfig::saveAcceptsShownPage()
{
    struct Page : NWidget {
        explicit Page(QWidget *parent) : NWidget(parent) {}
        void accept() override { ++accepts; }
        int accepts = 0;
    };
    const QString camera = KTabConfig::CameraPageName;
    ZelViewFactories::setFactory(camera,
                                 [](QWidget *parent, QXmlStreamAttributes &,
                                    KXmlItem *) -> QWidget * { return new Page(parent); });
    {
        // Log, camera, the settings window.
        KTabConfig tab;
        QCOMPARE(tab.count(), 3);
        KSvgButton *save = tab.saveButton();
        QVERIFY(save);
        QCOMPARE(tab.cornerWidget(Qt::TopRightCorner), save);
        QCOMPARE(save->getSkin(), QString("save-cfg"));
        auto *page = static_cast<Page *>(tab.widget(1));
        emit save->released();
        QCOMPARE(page->accepts, 0);
        tab.setCurrentWidget(page);
        emit save->released();
        QCOMPARE(page->accepts, 1);
        tab.setCurrentIndex(2);
        emit save->released();
        QCOMPARE(page->accepts, 1);
    }
    ZelViewFactories::setFactory(camera, nullptr);
}

ZEL_TEST(TstKTabConfig)
#include "tst_ktabconfig.moc"
