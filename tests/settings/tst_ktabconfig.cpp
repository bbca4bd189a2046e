#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/messagewidget.h>
#include <screen/nwidget.h>
#include <screen/zelviewfactories.h>
#include <settings/k2asettings.h>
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

// Each settings page a later folder registers gets a tab of its name, in a fixed order after the
// log; a name nobody registered gets none.
void TstKTabConfig::registeredPagesGetTabs()
{
    const QStringList names{KTabConfig::CutchartsPageName,
                            KTabConfig::HyperthermComPageName,
                            KTabConfig::HyperthermDiagnosePageName,
                            KTabConfig::AdcJogPageName,
                            KTabConfig::HardPlcPageName,
                            KTabConfig::HardPlcTemplatesPageName,
                            KTabConfig::SoftPlcPageName,
                            KTabConfig::KeyPanelPageName,
                            KTabConfig::GamepadPageName,
                            KTabConfig::MacroWizardPageName,
                            KTabConfig::DxfImportSettingsPageName,
                            KTabConfig::CameraPageName};
    QCOMPARE(names,
             (QStringList{"Cutcharts", "Hypertherm Communication", "Hypertherm Diagnostics",
                          "Jog through ADC inputs", "Hardware PLC", "Hardware PLC Templates",
                          "Software PLC", "Operator Panel", "Gamepad", "Macro Wizard",
                          "DXF import settings", "Camera"}));
    for (const QString &name : names) {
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
        QCOMPARE(tab.count(), 1 + names.size());
        QCOMPARE(tab.widget(0), tab.logView());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(tab.tabText(1 + i), names.at(i));
            QCOMPARE(tab.widget(1 + i)->objectName(), names.at(i));
        }
        // The settings window's tab is made by the screen itself.
        QVERIFY(qobject_cast<K2ASettings *>(tab.widget(10)));
        // The PLC builder's tab is the PLC's page.
        tab.selectPlc();
        QCOMPARE(tab.currentWidget()->objectName(), QStringLiteral("Hardware PLC"));
        tab.selectLog();
        QCOMPARE(tab.currentWidget(), tab.logView());
    }
    ZelViewFactories::setFactory(names.at(1), nullptr);
    ZelViewFactories::setFactory(QStringLiteral("Hardware PLC"), nullptr);
    {
        KTabConfig tab;
        QCOMPARE(tab.count(), names.size() - 1);
        QCOMPARE(tab.tabText(2), names.at(2));
        // Without a PLC page the first tab.
        tab.setCurrentIndex(3);
        tab.selectPlc();
        QCOMPARE(tab.currentIndex(), 0);
    }
    for (const QString &name : names)
        ZelViewFactories::setFactory(name, nullptr);
}

// The Save button in the tab bar's corner has the page shown, and that page only, write itself
// back; the log and a page without a write-back take it without effect.
void TstKTabConfig::saveAcceptsShownPage()
{
    struct Page : NWidget {
        explicit Page(QWidget *parent) : NWidget(parent) {}
        void accept() override { ++accepts; }
        int accepts = 0;
    };
    const QString dxf = KTabConfig::DxfImportSettingsPageName;
    const QString cutcharts = KTabConfig::CutchartsPageName;
    const QString gamepad = KTabConfig::GamepadPageName;
    for (const QString &name : {dxf, cutcharts})
        ZelViewFactories::setFactory(name,
                                     [](QWidget *parent, QXmlStreamAttributes &,
                                        KXmlItem *) -> QWidget * { return new Page(parent); });
    ZelViewFactories::setFactory(gamepad,
                                 [](QWidget *parent, QXmlStreamAttributes &,
                                    KXmlItem *) -> QWidget * { return new QWidget(parent); });
    {
        // Log, cut charts, gamepad, the settings window, drawing import.
        KTabConfig tab;
        QCOMPARE(tab.count(), 5);
        KSvgButton *save = tab.saveButton();
        QVERIFY(save);
        QCOMPARE(tab.cornerWidget(Qt::TopRightCorner), save);
        QCOMPARE(save->getSkin(), QString("save-cfg"));
        auto *first = static_cast<Page *>(tab.widget(1));
        auto *last = static_cast<Page *>(tab.widget(4));
        QCOMPARE(tab.tabText(4), dxf);
        emit save->released();
        QCOMPARE(first->accepts + last->accepts, 0);
        tab.setCurrentWidget(last);
        emit save->released();
        QCOMPARE(last->accepts, 1);
        QCOMPARE(first->accepts, 0);
        tab.setCurrentIndex(2);
        emit save->released();
        QCOMPARE(last->accepts, 1);
        QCOMPARE(first->accepts, 0);
        tab.setCurrentIndex(3);
        emit save->released();
        QCOMPARE(last->accepts, 1);
        QCOMPARE(first->accepts, 0);
    }
    for (const QString &name : {dxf, cutcharts, gamepad})
        ZelViewFactories::setFactory(name, nullptr);
}

ZEL_TEST(TstKTabConfig)
#include "tst_ktabconfig.moc"
