#include "workviewrig.h"

#include <app/cncview.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <cam/gui/k2tabdxfsettings.h>
#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <devices/pendant/k2tabxhc.h>
#include <machine/zelcnc.h>
#include <measure/wizards/k2tabbacktopath.h>
#include <measure/wizards/k2tabflatbedcorrection.h>
#include <measure/wizards/k2tabgantryalignment.h>
#include <measure/wizards/k2tabhomingtab.h>
#include <measure/wizards/k2tabhomingxy.h>
#include <measure/wizards/k2tablistmacros.h>
#include <measure/wizards/k2tabsurfacemeasure.h>
#include <measure/wizards/k2tabtoolchange.h>
#include <measure/wizards/k2tabtoollengthmeasure.h>
#include <measure/wizards/ktabprobing2.h>
#include <measure/wizards/ktabprobingcfg.h>
#include <plc/gui/kimporthardplcwidget.h>
#include <plc/gui/ktabplcbuilder.h>
#include <process/gui/k2tabcutcharts.h>
#include <process/gui/kcutchartview.h>
#include <process/gui/ktabcutchart.h>
#include <process/gui/ktabhyperthermcom.h>
#include <process/gui/ktabhyperthermdiagnose.h>
#include <process/gui/ktorchview.h>
#include <process/gui/laserrampview.h>
#include <process/gui/srampplotview.h>
#include <screen/kdisplay.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/zelitemswidget.h>
#include <screen/zelviewfactories.h>
#include <settings/k2asettings.h>
#include <settings/k2tabadcjog.h>
#include <settings/k2tabatc.h>
#include <settings/k2tabcolors.h>
#include <settings/k2tabprofile.h>
#include <settings/k2tabgamepad.h>
#include <settings/k2tabsettings.h>
#include <settings/k2tabtools.h>
#include <settings/ktabconfig.h>
#include <settings/ktabkeypanel.h>
#include <settings/ktoolsview.h>
#include <settings/tool1view.h>
#include <support/itemattributes.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// A panel of the running work screen filled from the items of a fixture profile, on the real
// core object: its toggle switch, value display and button bound to what their items name, and
// its own tool table and laser ramp editor.
class TstWorkViewFill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controlsBoundToTheirItems();
    void cutchartViewVersions();
    void settingsTabShowsTheCutchartsPage();

private:
    static ZelCNC *core() { return dynamic_cast<ZelCNC *>(zelcnc); }

    QScopedPointer<WorkViewTestScope> m_rig;
};

void TstWorkViewFill::initTestCase()
{
    registerResources();
}

void TstWorkViewFill::init()
{
    m_rig.reset(new WorkViewTestScope);
    QVERIFY(m_rig->valid());
    setPanelViewFactories(true);

    // The factory profile's screens with the panel's items in its configuration.
    const QString folder = kglobal.profileFolder(QStringLiteral("fill"));
    QVERIFY(QDir().mkpath(folder));
    for (const char *file : {"cnc-screen.xml", "x.style"})
        QVERIFY(QFile::copy(QStringLiteral(":/profiles/default/") + QLatin1String(file),
                            folder + QLatin1Char('/') + QLatin1String(file)));
    const QByteArray config =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-config version=\"1.0\">\n"
        "<text-value name=\"cnc-interface-screen-geometry\">1024;768</text-value>\n"
        "<value name=\"torch-switch\" type=\"toggle-switch\" widget-name=\"fixture\" "
        "action=\"cnc-gvariable-7000\" height=\"30\" width=\"50\"/>\n"
        "<value name=\"display-cnc-gvariable-7001\" type=\"display\" widget-name=\"fixture\" "
        "format=\"%.1f\"/>\n"
        "<value name=\"lamp\" type=\"button\" where=\"fixture\" "
        "action=\"cnc-gvariable-toggle-7003\" image=\"x\" width=\"40\"/>\n"
        "<value name=\"tools\" type=\"toolsview\" widget-name=\"fixture\" width=\"90\"/>\n"
        "<value name=\"ramp\" type=\"laserrampview\" widget-name=\"fixture\" "
        "power=\"10;20;300;150\"/>\n"
        "<value name=\"torch\" type=\"torchview\" widget-name=\"fixture\" link=\"torch-a\"/>\n"
        "<value name=\"card\" type=\"tool1view\" widget-name=\"fixture\" pot=\"selected\" "
        "tnumber=\"0;0;30;20;12\"/>\n"
        "</zelcnc-config>\n";
    QVERIFY(writeTestFile(folder + QStringLiteral("/cnc-config.xml"), config));
    kglobal.currentProfile = QStringLiteral("fill");
}

void TstWorkViewFill::cleanup()
{
    setPanelViewFactories(false);
    m_rig.reset();
}

void TstWorkViewFill::controlsBoundToTheirItems()
{
    ZelCNCApp window{QString()};
    window.show();
    window.init();
    QTRY_VERIFY(window.mainView() && window.mainView()->isVisible());
    WorkView *page = window.mainView()->workView;
    ZelCNC *cnc = core();
    QVERIFY(page && cnc);
    // The factory work layout is up.
    QVERIFY(page->ncViewR);

    // The panel of a layout element, made by the work screen; its fill is fired here.
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("name"), QStringLiteral("fixture"));
    auto *panel = qobject_cast<ZelItemsWidget *>(page->appendView("zelitems", attributes));
    QVERIFY(panel);
    QVERIFY(panel->fillTimer() && panel->fillTimer()->isActive());
    panel->fillTimer()->stop();
    QMetaObject::invokeMethod(panel->fillTimer(), "timeout");
    panel->show();

    // The toggle switch sets G7000 to 1 when it is turned on and back to 0 when turned off.
    const QList<KSvgToggleSwitch *> switches = panel->findChildren<KSvgToggleSwitch *>();
    QCOMPARE(switches.size(), 1);
    cnc->setGVariable(7000, 0);
    switches.first()->setChecked(true);
    QCOMPARE(cnc->getFVariable(7000), 1.0);
    switches.first()->setChecked(false);
    QCOMPARE(cnc->getFVariable(7000), 0.0);

    // The display shows G7001 after the refresh of the bound displays, once the display's
    // response period has passed. The tool table's own side displays are its children.
    const QList<KDisplay *> displays =
        panel->findChildren<KDisplay *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(displays.size(), 1);
    KDisplay *display = displays.first();
    QVERIFY(display->isVisible());
    qint64 now = 0;
    display->updateTimer.clock = [&now] { return now; };
    display->updateTimer.start();
    cnc->setGVariable(7001, 2.5);
    now += cnc->display_response_period + 1;
    cnc->displayItemHandler();
    QVERIFY(display->valueLabel);
    QCOMPARE(display->valueLabel->text(), QStringLiteral("2.5"));

    // One button, whose action runs once per click: G7003 toggles on each.
    const QList<KSvgButton *> buttons =
        panel->findChildren<KSvgButton *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 1);
    KSvgButton *button = buttons.first();
    QCOMPARE(button->size(), QSize(40, 40));
    cnc->setGVariable(7003, 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(cnc->getFVariable(7003), 1.0);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(cnc->getFVariable(7003), 0.0);

    // The panel's own tool table, of the item's width, in its box layout.
    const QList<KToolsView *> tools = panel->findChildren<KToolsView *>();
    QCOMPARE(tools.size(), 1);
    QVERIFY(panel->boxLayout->indexOf(tools.first()) >= 0);
    QCOMPARE(tools.first()->width(), 90);

    // The laser ramp editor of the "laserrampview" item, with the item's power plot place.
    const QList<LaserRampView *> ramps = panel->findChildren<LaserRampView *>();
    QCOMPARE(ramps.size(), 1);
    int x = 0, y = 0, w = 0, h = 0;
    QVERIFY(ramps.first()->getFlexData(ramps.first()->powerPlot, x, y, w, h));
    QCOMPARE(QVector<int>({x, y, w, h}), QVector<int>({10, 20, 300, 150}));

    // The torch view of the "torchview" item, which keeps the item's link; the maker is gone
    // once the factories are removed.
    const QList<KTorchView *> torches = panel->findChildren<KTorchView *>();
    QCOMPARE(torches.size(), 1);
    QCOMPARE(torches.first()->link, QStringLiteral("torch-a"));
    // The tool card of the "tool1view" item, built from the item on its first show.
    const QList<Tool1View *> cards = panel->findChildren<Tool1View *>();
    QCOMPARE(cards.size(), 1);
    QVERIFY(cards.first()->following());
    QVERIFY(cards.first()->findChild<QLabel *>(QStringLiteral("tnumber")));
    QVERIFY(ZelViewFactories::has(QStringLiteral("torchview")));
    setPanelViewFactories(false);
    QVERIFY(!ZelViewFactories::has(QStringLiteral("torchview")));
    QVERIFY(!ZelViewFactories::has(QStringLiteral("tool1view")));
}

// A cut chart view item of a non-zero integer version is the cut chart list page inside the
// work screen; version 0 or a version that is no number the cut chart view.
void TstWorkViewFill::cutchartViewVersions()
{
    ZelCNCApp window{QString()};
    window.show();
    window.init();
    QTRY_VERIFY(window.mainView() && window.mainView()->isVisible());
    ZelCNC *cnc = core();
    QVERIFY(cnc);
    QWidget parent;
    const QStringList pages{"1", "2", "3"};
    for (const QString &version : pages + QStringList{"0", "x"}) {
        KXmlItem item;
        setItemAttributes(item, {"type=cutchartview", "version=" + version});
        item.parseAttributes();
        QWidget *view = cnc->appendCutchartView(&parent, &item);
        QVERIFY2(view, qPrintable(version));
        QCOMPARE(bool(qobject_cast<KTabCutchart *>(view)), pages.contains(version));
        QCOMPARE(bool(qobject_cast<KCutchartView *>(view)), !pages.contains(version));
    }
}

// The settings tab holds the settings window, whose build makes the pages of the folders above
// settings/ through the factories the start installs, each once: the cut chart settings page,
// the two power-supply pages, the PLC pages, the eight homing pages, the XY homing, gantry
// alignment, tool length measuring, tool change, surface measuring and back-to-path pages, the
// two probing pages, the macro list, the flatbed correction page, the DXF import settings
// page and the wireless pendant page; and its own pages by their constructors (the ADC jog, panel, tool changer and tool
// table pages). Without the factories the pages made by name are placeholders.
void TstWorkViewFill::settingsTabShowsTheCutchartsPage()
{
    {
        KTabConfig tab;
        while (tab.buildStep() < KTabConfig::LastStep)
            tab.initTabConfig();
        // No camera here.
        QVERIFY(!tab.cameraView());
        K2ASettings *settingsTab = tab.settingsView();
        QVERIFY(settingsTab);
        K2TabSettings *wizards = settingsTab->settings();
        while (wizards->buildStep() < K2TabSettings::LastStep)
            wizards->addTabs();
        QVERIFY(qobject_cast<K2TabADCJog *>(wizards->page("Jog through ADC inputs")));
        const QList<K2TabHomingTab *> homing = wizards->findChildren<K2TabHomingTab *>();
        QCOMPARE(homing.size(), 8);
        for (int axis = 0; axis < 8; ++axis)
            QCOMPARE(
                qobject_cast<K2TabHomingTab *>(wizards->page(K2TabSettings::homingPageName(axis)))
                    ->axis(),
                axis);
        QVERIFY(qobject_cast<K2TabATC *>(wizards->page("ATC Pots")));
        QVERIFY(qobject_cast<K2TabTools *>(wizards->page("Tools")));
        QVERIFY(qobject_cast<K2TabColors *>(wizards->page("Colors")));
        QVERIFY(qobject_cast<K2TabToolchange *>(wizards->page("Tool Change")));
        QVERIFY(qobject_cast<K2TabToolLengthMeasure *>(wizards->page("Tool Length Measure")));
        QVERIFY(qobject_cast<K2TabHomingXY *>(wizards->page("Homing XY")));
        QVERIFY(qobject_cast<K2TabGantryAlignment *>(wizards->page("Gantry Alignment")));
        QVERIFY(qobject_cast<K2TabSurfaceMeasure *>(wizards->page("Surface Measure")));
        QVERIFY(qobject_cast<K2TabXHC *>(wizards->page("Wireless Pendant/XHC")));
        QVERIFY(qobject_cast<K2TabBackToPath *>(wizards->page("Back to Path")));
        QVERIFY(qobject_cast<KTabProbingCfg *>(wizards->page("Probing Config")));
        QVERIFY(qobject_cast<KTabProbing2 *>(wizards->page("Probing Macro Wizard")));
        auto *macroList = qobject_cast<K2TabListMacros *>(wizards->page("Macro List"));
        QVERIFY(macroList);
        QCOMPARE(macroList->kind(), int(KTabPlcBuilder::MacroFiles));
        QVERIFY(qobject_cast<K2TabFlatbedCorrection *>(wizards->page("Flatbed Correction")));
        auto *hard = qobject_cast<KTabPlcBuilder *>(wizards->page("Hardware PLC"));
        QVERIFY(hard);
        QCOMPARE(hard->kind(), int(KTabPlcBuilder::HardPlc));
        auto *templates = qobject_cast<KImportHardPLCWidget *>(wizards->page("Hardware PLC Templates"));
        QVERIFY(templates);
        QCOMPARE(templates->builderPage(), hard);
        auto *xml = qobject_cast<KTabPlcBuilder *>(wizards->page("Hardware PLC: XML configs"));
        QVERIFY(xml);
        QCOMPARE(xml->kind(), int(KTabPlcBuilder::HardXml));
        auto *soft = qobject_cast<KTabPlcBuilder *>(wizards->page("Software PLC"));
        QVERIFY(soft);
        QCOMPARE(soft->kind(), int(KTabPlcBuilder::SoftPlc));
        QVERIFY(qobject_cast<KTabKeyPanel *>(wizards->page("Operator Panel")));
        QVERIFY(qobject_cast<K2TabGamepad *>(wizards->page("Gamepad")));
        QVERIFY(qobject_cast<K2TabDXFSettings *>(wizards->page("DXF import settings")));
        // The hard, XML and soft PLC pages, the macro list and the editor of the page "Profile",
        // each once.
        QCOMPARE(tab.findChildren<KTabPlcBuilder *>().size(), 5);
        auto *profile = qobject_cast<K2TabProfile *>(wizards->page("Profile"));
        QVERIFY(profile);
        auto *profileEditor = qobject_cast<KTabPlcBuilder *>(profile->editor());
        QVERIFY(profileEditor);
        QCOMPARE(profileEditor->kind(), int(KTabPlcBuilder::ProfileXml));
        auto *page = qobject_cast<K2TabCutcharts *>(wizards->page("Cutcharts"));
        QVERIFY(page);
        QVERIFY(!page->built);
        tab.show();
        QVERIFY(tab.showPage(settingsTab));
        QVERIFY(wizards->showPage("Cutcharts"));
        QTRY_VERIFY(page->built);
        auto *com = qobject_cast<KTabHyperthermCom *>(wizards->page("Hypertherm Communication"));
        QVERIFY(com);
        auto *diagnose =
            qobject_cast<KTabHyperthermDiagnose *>(wizards->page("Hypertherm Diagnostics"));
        QVERIFY(diagnose);
        QVERIFY(wizards->showPage("Hypertherm Diagnostics"));
        QTRY_VERIFY(diagnose->built);
        QVERIFY(diagnose->refreshTimer() != 0);
        QVERIFY(!com->built);
        QVERIFY(wizards->showPage("Hypertherm Communication"));
        QTRY_VERIFY(com->built);
        QCOMPARE(diagnose->refreshTimer(), 0);
    }
    setPanelViewFactories(false);
    KTabConfig bare;
    while (bare.buildStep() < KTabConfig::LastStep)
        bare.initTabConfig();
    QVERIFY(!bare.cameraView());
    K2ASettings *settingsTab = bare.settingsView();
    QVERIFY(settingsTab);
    K2TabSettings *window = settingsTab->settings();
    while (window->buildStep() < K2TabSettings::LastStep)
        window->addTabs();
    QCOMPARE(window->tree()->topLevelItemCount(), 22);
    QCOMPARE(QString::fromLatin1(window->page("Hardware PLC")->metaObject()->className()),
             QStringLiteral("NWidget"));
}

ZEL_TEST(TstWorkViewFill)
#include "tst_workview_fill.moc"
