// The technology tabs of the drawing import on a real core object and the fixture profile:
// the pages the switches build, the load on show, accept into the profile item and the lift
// G-variables, the shared two-axis switches, the lift stored on a page hide, and the
// technology record filled from the pages.
#include "../../machine/profilerig.h"

#include <cam/gui/kdxftech.h>
#include <cam/gui/ktabdxfknife.h>
#include <cam/gui/ktabdxfpen.h>
#include <cam/gui/ktabdxfroutersv.h>
#include <core/kxmlitem.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QtTest>

#include <initializer_list>
#include <memory>

namespace
{

using Widgets = std::initializer_list<QWidget *>;

const QString ImportItem = QStringLiteral("cnc-interface-hpgl-import");

// The technology switches of the drawing-import settings.
bool ZelCNC::*const Switches[] = {&ZelCNC::dxf_spindle_single, &ZelCNC::dxf_spindle_multi,
                                  &ZelCNC::dxf_pocket,         &ZelCNC::dxf_pen,
                                  &ZelCNC::dxf_laser_pointer,  &ZelCNC::dxf_laser,
                                  &ZelCNC::dxf_plasma,         &ZelCNC::dxf_knife,
                                  &ZelCNC::dxf_hknife,         &ZelCNC::dxf_creasing,
                                  &ZelCNC::dxf_knife45,        &ZelCNC::dxf_sknife,
                                  &ZelCNC::dxf_kissknife,      &ZelCNC::dxf_marking,
                                  &ZelCNC::dxf_router_s,       &ZelCNC::dxf_router_v};

QByteArray builtinItems()
{
    return readTestFile(QStringLiteral(ZEL_TEST_DATA "/builtin-import.xml"));
}

// A core object that has loaded the fixture profile with `items` added to its variables, every
// technology switched on or off.
struct TechRig {
    explicit TechRig(const QByteArray &items, bool on = true)
    {
        QByteArray vars = ProfileRig::variables("main");
        vars.insert(vars.lastIndexOf("</"), items);
        writeTestFile(profile.path("cnc-variables.xml"), vars);
        core.reset(new TestCore);
        core->loadXMLs();
        setSwitches(on);
    }
    void setSwitches(bool on)
    {
        for (bool ZelCNC::*flag : Switches)
            core.get()->*flag = on;
    }
    KXmlItem *item() { return core->getItem(ImportItem); }
    QString attribute(const QString &name)
    {
        KXmlItem *it = item();
        return it ? it->attribute(name) : QStringLiteral("<no item>");
    }
    // The attribute names of the import item in their order.
    QStringList attributeNames()
    {
        QStringList names;
        KXmlItem *it = item();
        for (int n = 0; it && !it->attributeNameByNumber(n).isEmpty(); ++n)
            names << it->attributeNameByNumber(n);
        return names;
    }
    dxf_tech_data_t &tech() { return core->dxf_tech_data; }

    ProfileRig profile;
    std::unique_ptr<TestCore> core;
};

// The tab widget as a top-level window of the settings page's size.
struct TechWindow {
    TechWindow()
    {
        tabs.resize(850, 300);
        tabs.show();
    }
    QStringList titles() const
    {
        QStringList list;
        for (int i = 0; i < tabs.count(); ++i)
            list << tabs.tabText(i);
        return list;
    }
    KDxfTech tabs;
};

} // namespace

class TstKDxfTech : public QObject
{
    Q_OBJECT

private slots:
    void tabsFollowSwitches();
    void switchesOff();
    void showLoads();
    void withoutItem();
    void knifeVibration();
    void acceptWrites();
    void acceptOrder();
    void knifeFlagFromCurrentTab();
    void twoAxisShared();
    void hideStoresLift();
    void recordFallbacks();
};

void TstKDxfTech::tabsFollowSwitches()
{
    TechRig rig(builtinItems());
    TechWindow all;
    QCOMPARE(all.titles(), QStringList({"Pen", "Knife", "Half-Knife", "Creasing Wheel", "V-Knife",
                                        "S-Knife", "Kiss-Knife", "Router-S", "Router-V"}));
    QCOMPARE(all.tabs.knifeTab->liftVariable, 8650);
    QCOMPARE(all.tabs.creasingTab->liftVariable, 8651);
    QCOMPARE(all.tabs.halfKnifeTab->liftVariable, 8652);
    QCOMPARE(all.tabs.vKnifeTab->liftVariable, 8653);
    QCOMPARE(all.tabs.sKnifeTab->liftVariable, 8654);
    QCOMPARE(all.tabs.kissKnifeTab->liftVariable, 8655);
    QCOMPARE(all.tabs.penTab->liftVariable, 8656);
    QCOMPARE(all.tabs.routerSTab->liftVariable, 8659);
    QCOMPARE(all.tabs.routerVTab->liftVariable, 8660);

    // The knife switched on later comes behind the others at the next show; a technology
    // switched off keeps its tab.
    rig.core->dxf_knife = false;
    TechWindow later;
    QVERIFY(!later.tabs.knifeTab);
    QVERIFY(!later.titles().contains("Knife"));
    later.tabs.hide();
    rig.core->dxf_knife = true;
    rig.core->dxf_pen = false;
    later.tabs.show();
    QCOMPARE(later.titles(),
             QStringList({"Pen", "Half-Knife", "Creasing Wheel", "V-Knife", "S-Knife", "Kiss-Knife",
                          "Router-S", "Router-V", "Knife"}));
    QVERIFY(later.tabs.knifeTab);
    QCOMPARE(later.tabs.widget(8), later.tabs.knifeTab);
}

void TstKDxfTech::switchesOff()
{
    TechRig rig(QByteArray(), false);
    rig.core->setGVariable(8657, 4);
    TechWindow window;
    QCOMPARE(window.tabs.count(), 0);
    window.tabs.accept();
    QVERIFY(rig.item());
    QCOMPARE(rig.item()->Value, 0.0);
    QCOMPARE(rig.attributeNames(), QStringList({"name"}));
    QCOMPARE(rig.core->getItem("cnc-gvariable-8657")->Value, 4.0);
    QVERIFY(rig.core->getItem("cnc-gvariable-8663"));
    QVERIFY(!rig.core->getItem("cnc-gvariable-8664"));
}

void TstKDxfTech::showLoads()
{
    TechRig rig(builtinItems());
    QCOMPARE(rig.core->getFVariable(8650), 10.0);
    rig.core->setGVariable(8652, 0.5);
    // The loaded profile set the router flag; the show sets both boxes from the attribute.
    rig.tech().router_no_tool_lift = 0;
    rig.tech().router_s_header = "old";
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    for (KTabDxfRouterSV *router : {tabs.routerSTab, tabs.routerVTab}) {
        QVERIFY(router->noLiftCheck->isChecked());
        for (QWidget *row : Widgets{router->liftEdit, router->liftLabel, router->workingZEdit,
                                    router->workingZLabel, router->feedZEdit, router->feedZLabel})
            QVERIFY(row->isHidden());
        QVERIFY(!router->spindleEdit->isHidden());
    }
    QCOMPARE(rig.tech().router_no_tool_lift, 1);
    QCOMPARE(tabs.routerSTab->spindleEdit->text(), QString("4000"));
    QCOMPARE(tabs.routerSTab->feedEdit->text(), QString("500"));
    QCOMPARE(tabs.routerSTab->workingZEdit->text(), QString("-1"));
    QCOMPARE(tabs.routerSTab->headerEdit->text(), QString(";HS"));
    QCOMPARE(rig.tech().router_s_header, QString(";HS"));
    QCOMPARE(rig.tech().router_s_footer, QString(";FS"));
    // Texts that the profile does not hold are taken empty into the record.
    QCOMPARE(rig.tech().router_v_header, QString());
    QCOMPARE(tabs.knifeTab->liftEdit->text(), QString("10"));
    QCOMPARE(tabs.halfKnifeTab->liftEdit->text(), QString("0.5"));
    QCOMPARE(tabs.routerSTab->liftEdit->text(), QString("0"));
    QCOMPARE(tabs.vKnifeTab->angleEdit->text(), QString("22.5"));
    QCOMPARE(tabs.knifeTab->heightEdit->text(), QString("0.0"));
    // "pen-2d" "0": the pen's rows stay.
    QVERIFY(!tabs.penTab->noLiftCheck->isChecked());
    QVERIFY(!tabs.penTab->zEdit->isHidden());
    QCOMPARE(rig.tech().pen_no_tool_lift, 0);
    // The show ends with the record filled from the pages.
    QCOMPARE(rig.tech().router_s_spindle, 4000.0);
    QCOMPARE(rig.tech().router_s_feed, 500.0);
    QCOMPARE(rig.tech().router_s_feed_z, 1000.0);
    QCOMPARE(rig.tech().router_s_height, -1.0);
    QCOMPARE(rig.tech().knife45_angle, 22.5);

    // The scroll area fills the page, also after a resize.
    QCOMPARE(tabs.penTab->scrollArea->geometry(), tabs.penTab->rect());
    tabs.resize(700, 420);
    QCOMPARE(tabs.penTab->scrollArea->geometry(), tabs.penTab->rect());
    QVERIFY(tabs.penTab->height() > 300);

    // A show reloads what was typed and not accepted.
    tabs.routerSTab->spindleEdit->setText("9000");
    tabs.knifeTab->liftEdit->setText("3");
    tabs.hide();
    tabs.show();
    QCOMPARE(tabs.routerSTab->spindleEdit->text(), QString("4000"));
    QCOMPARE(tabs.knifeTab->liftEdit->text(), QString("10"));
}

void TstKDxfTech::withoutItem()
{
    TechRig rig{QByteArray()};
    rig.core->setGVariable(8650, 10);
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    QVERIFY(!rig.item());
    QCOMPARE(tabs.knifeTab->liftEdit->text(), QString());
    tabs.knifeTab->liftEdit->setText("12");
    tabs.knifeTab->feedEdit->setText("1500");
    tabs.knifeTab->feedZEdit->setText("fast");
    tabs.knifeTab->heightEdit->setText("high");
    tabs.routerVTab->spindleEdit->setText("12000");
    tabs.penTab->zEdit->setText("-2.5");
    // "nan" and "inf" read as doubles but are no numbers of the pages.
    tabs.penTab->feedEdit->setText("nan");
    tabs.routerVTab->feedZEdit->setText("inf");
    tabs.hide();
    tabs.show();
    QCOMPARE(tabs.knifeTab->liftEdit->text(), QString("12"));
    QCOMPARE(tabs.knifeTab->feedEdit->text(), QString("1500"));
    QCOMPARE(tabs.routerVTab->spindleEdit->text(), QString("12000"));

    tabs.accept();
    QVERIFY(rig.item());
    QCOMPARE(rig.item()->Value, 0.0);
    QCOMPARE(rig.attribute("knife-feed"), QString("1500"));
    QCOMPARE(rig.attribute("knife-feed-z"), QString());
    QCOMPARE(rig.attribute("knife-height"), QString("0.0"));
    QCOMPARE(rig.attribute("router-v-spindle"), QString("12000"));
    QCOMPARE(rig.attribute("router-v-feed"), QString());
    QCOMPARE(rig.attribute("router-v-feed-z"), QString());
    QCOMPARE(rig.attribute("router-v-height"), QString("0.0"));
    QCOMPARE(rig.attribute("pen-z"), QString("-2.5"));
    QCOMPARE(rig.attribute("pen-feed"), QString());
    QCOMPARE(rig.attribute("pen-2d"), QString("0"));
    QCOMPARE(rig.attribute("knife-vibration"), QString("no"));
    QCOMPARE(rig.core->getFVariable(8650), 12.0);
    QCOMPARE(rig.core->getItem("cnc-gvariable-8650")->Value, 12.0);
}

void TstKDxfTech::knifeVibration()
{
    TechRig rig("<value name=\"cnc-interface-hpgl-import\" knife-vibration=\"yes\" "
                "hknife-vibration=\"yes\" knife-vibration-on=\"  M10   P1 \" "
                "knife-vibration-off=\"\">0</value>");
    rig.tech().knife_vibration_off = "M11";
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    // Only the Knife page's vibration is loaded; an empty text leaves the record's.
    QVERIFY(tabs.knifeTab->vibrationCheck->isChecked());
    QVERIFY(!tabs.halfKnifeTab->vibrationCheck->isChecked());
    QCOMPARE(rig.tech().knife_vibration, 1);
    QCOMPARE(tabs.knifeTab->vibrationOnEdit->text(), QString("M10 P1"));
    QCOMPARE(rig.tech().knife_vibration_on, QString("M10 P1"));
    QCOMPARE(rig.tech().knife_vibration_off, QString("M11"));

    tabs.knifeTab->vibrationCheck->setChecked(false);
    tabs.accept();
    QCOMPARE(rig.attribute("knife-vibration"), QString("no"));
    QCOMPARE(rig.tech().knife_vibration, 0);
    QCOMPARE(rig.attribute("knife-vibration-on"), QString("M10 P1"));
    QCOMPARE(rig.attribute("knife-vibration-off"), QString());
    QCOMPARE(rig.tech().knife_vibration_off, QString());
}

void TstKDxfTech::acceptWrites()
{
    TechRig rig(builtinItems());
    rig.core->setGVariable(8661, 3.5);
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    tabs.vKnifeTab->angleEdit->clear();
    tabs.vKnifeTab->thicknessEdit->setText("4");
    tabs.vKnifeTab->correctionEdit->setText("thin");
    tabs.routerSTab->workingZEdit->setText("abc");
    tabs.routerSTab->feedEdit->setText("abc");
    tabs.routerSTab->headerEdit->setText("  G90   G21 ");
    tabs.sKnifeTab->liftEdit->setText("7.25");
    tabs.routerVTab->liftEdit->setText("none");
    tabs.accept();
    QCOMPARE(rig.attribute("knife45-anglexx"), QString("22.5"));
    QCOMPARE(rig.tech().knife45_angle, 22.5);
    QCOMPARE(rig.attribute("knife45-thickness"), QString("4"));
    QCOMPARE(rig.tech().knife45_thickness, 4.0);
    QCOMPARE(rig.attribute("knife45-width"), QString("0.0"));
    QCOMPARE(rig.tech().knife45_width, 0.0);
    QCOMPARE(rig.attribute("router-s-height"), QString("0.0"));
    QCOMPARE(rig.tech().router_s_height, 0.0);
    QCOMPARE(rig.attribute("router-s-feed"), QString("500"));
    QCOMPARE(rig.tech().router_s_feed, 0.0);
    QCOMPARE(rig.attribute("router-s-header"), QString("G90 G21"));
    QCOMPARE(rig.tech().router_s_header, QString("G90 G21"));
    // The lift G-variables: a number is taken, a text that is none leaves the variable; the
    // profile holds the copies of 8650 to 8663, not 8664.
    QCOMPARE(rig.core->getFVariable(8654), 7.25);
    QCOMPARE(rig.core->getFVariable(8660), 0.0);
    const double expected[] = {10, 10, 10, 10, 7.25, 10, 10, 10, 10, 0, 0, 3.5, 0, 0};
    for (int n = 8650; n <= 8663; ++n) {
        KXmlItem *item = rig.core->getItem(QString::asprintf("cnc-gvariable-%d", n));
        QVERIFY2(item, qPrintable(QString::number(n)));
        QCOMPARE(item->Value, expected[n - 8650]);
    }
    QVERIFY(!rig.core->getItem("cnc-gvariable-8664"));
}

void TstKDxfTech::acceptOrder()
{
    TechRig rig(builtinItems(), false);
    rig.core->dxf_pen = true;
    rig.core->dxf_router_s = true;
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    QCOMPARE(tabs.currentWidget(), tabs.penTab);
    tabs.penTab->feedEdit->setText("800");
    tabs.routerSTab->workingZEdit->setText("abc");
    tabs.routerSTab->feedEdit->setText("abc");
    tabs.accept();
    // The rewritten attributes stand last, in the order written; the Pen page is the current
    // tab, so "router-2d" keeps its place and value.
    const QStringList names = rig.attributeNames();
    const QStringList written = {"pen-feed",        "pen-2d",          "pen-header",
                                 "pen-footer",      "router-s-height", "router-s-spindle",
                                 "router-s-feed-z", "router-s-header", "router-s-footer"};
    QCOMPARE(names.mid(names.size() - written.size()), written);
    QVERIFY(names.indexOf("router-s-feed") < names.indexOf("pen-feed"));
    QCOMPARE(rig.attribute("router-2d"), QString("1"));
    QVERIFY(names.indexOf("router-2d") < names.indexOf("pen-feed"));

    // From the router's own tab the flag is written too, after the router's numbers.
    tabs.setCurrentWidget(tabs.routerSTab);
    tabs.routerSTab->noLiftCheck->setChecked(false);
    tabs.accept();
    const QStringList again = rig.attributeNames();
    const QStringList withFlag = {
        "pen-feed",         "pen-2d",          "pen-header", "pen-footer",      "router-s-height",
        "router-s-spindle", "router-s-feed-z", "router-2d",  "router-s-header", "router-s-footer"};
    QCOMPARE(again.mid(again.size() - withFlag.size()), withFlag);
    QCOMPARE(rig.attribute("router-2d"), QString("0"));
}

void TstKDxfTech::knifeFlagFromCurrentTab()
{
    TechRig rig(builtinItems());
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    tabs.setCurrentWidget(tabs.kissKnifeTab);
    tabs.kissKnifeTab->noLiftCheck->setChecked(true);
    tabs.accept();
    QCOMPARE(rig.attribute("knife-2d"), QString("1"));

    rig.item()->removeAttribute("knife-2d");
    tabs.setCurrentWidget(tabs.halfKnifeTab);
    tabs.accept();
    QCOMPARE(rig.attribute("knife-2d"), QString());
    // The record takes the Knife page's box, whatever the current page shows.
    tabs.knifeTab->noLiftCheck->setChecked(false);
    QVERIFY(tabs.halfKnifeTab->noLiftCheck->isChecked());
    rig.tech().knife_no_tool_lift = 1;
    tabs.fillDXFTechVars();
    QCOMPARE(rig.tech().knife_no_tool_lift, 0);
}

void TstKDxfTech::twoAxisShared()
{
    TechRig rig(builtinItems());
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    tabs.setCurrentWidget(tabs.knifeTab);
    KTabDxfKnife *half = tabs.halfKnifeTab;
    QVERIFY(!half->noLiftCheck->isChecked());
    QVERIFY(!half->liftEdit->isHidden());
    tabs.knifeTab->noLiftCheck->click();
    QCOMPARE(rig.tech().knife_no_tool_lift, 1);
    QVERIFY(tabs.knifeTab->liftEdit->isHidden());
    tabs.setCurrentWidget(half);
    QVERIFY(half->noLiftCheck->isChecked());
    for (QWidget *row : Widgets{half->liftEdit, half->liftLabel, half->feedZEdit, half->feedZLabel,
                                half->heightEdit, half->heightLabel})
        QVERIFY(row->isHidden());
    QVERIFY(!half->feedEdit->isHidden());

    // The V-Knife has no box: its Z rows show, and the flag stays as it was.
    KTabDxfKnife *vKnife = tabs.vKnifeTab;
    QVERIFY(!vKnife->noLiftCheck);
    tabs.setCurrentWidget(vKnife);
    QVERIFY(vKnife->liftEdit->isVisible());
    QVERIFY(vKnife->feedZEdit->isVisible());
    QVERIFY(vKnife->heightEdit->isVisible());
    QCOMPARE(rig.tech().knife_no_tool_lift, 1);
    tabs.setCurrentWidget(tabs.sKnifeTab);
    QVERIFY(tabs.sKnifeTab->noLiftCheck->isChecked());
    tabs.sKnifeTab->noLiftCheck->click();
    tabs.setCurrentWidget(vKnife);
    QCOMPARE(rig.tech().knife_no_tool_lift, 0);
    tabs.setCurrentWidget(tabs.knifeTab);
    QVERIFY(!tabs.knifeTab->noLiftCheck->isChecked());
    QVERIFY(!tabs.knifeTab->liftEdit->isHidden());

    // The two routers share theirs the same way.
    tabs.setCurrentWidget(tabs.routerSTab);
    tabs.routerSTab->noLiftCheck->click();
    QCOMPARE(rig.tech().router_no_tool_lift, 0);
    tabs.setCurrentWidget(tabs.routerVTab);
    QVERIFY(!tabs.routerVTab->noLiftCheck->isChecked());
    QVERIFY(!tabs.routerVTab->workingZEdit->isHidden());
}

void TstKDxfTech::hideStoresLift()
{
    TechRig rig(builtinItems());
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    QCOMPARE(tabs.currentWidget(), tabs.penTab);
    tabs.penTab->liftEdit->setText(" 12 ");
    tabs.setCurrentWidget(tabs.knifeTab);
    QCOMPARE(rig.core->getFVariable(8656), 12.0);
    KXmlItem *pen = rig.core->getItem("cnc-gvariable-8656");
    QCOMPARE(pen->Value, 12.0);
    QCOMPARE(pen->attribute("hint"), QString("added by dxf import"));

    // A knife or router page stores only its flag.
    tabs.knifeTab->liftEdit->setText("33");
    tabs.knifeTab->noLiftCheck->setChecked(true);
    rig.tech().knife_no_tool_lift = 0;
    tabs.setCurrentWidget(tabs.routerSTab);
    QCOMPARE(rig.tech().knife_no_tool_lift, 1);
    QCOMPARE(rig.core->getFVariable(8650), 10.0);
    QCOMPARE(rig.core->getItem("cnc-gvariable-8650")->attribute("hint"), QString());
    tabs.routerSTab->liftEdit->setText("5");
    rig.tech().router_no_tool_lift = 0;
    tabs.setCurrentWidget(tabs.penTab);
    QCOMPARE(rig.tech().router_no_tool_lift, 1);
    QCOMPARE(rig.core->getFVariable(8659), 0.0);

    // A lift that does not read stores nothing; hiding the whole widget stores the current
    // page's lift.
    tabs.penTab->liftEdit->setText("1 2");
    tabs.setCurrentWidget(tabs.knifeTab);
    QCOMPARE(rig.core->getFVariable(8656), 12.0);
    tabs.setCurrentWidget(tabs.penTab);
    tabs.penTab->liftEdit->setText("8");
    tabs.hide();
    QCOMPARE(rig.core->getFVariable(8656), 8.0);
    QCOMPARE(rig.core->getItem("cnc-gvariable-8656")->Value, 8.0);
}

void TstKDxfTech::recordFallbacks()
{
    {
        TechRig rig(builtinItems());
        TechWindow window;
        KDxfTech &tabs = window.tabs;
        tabs.knifeTab->feedEdit->setText("abc");
        tabs.knifeTab->feedZEdit->setText("250");
        tabs.knifeTab->heightEdit->clear();
        tabs.sKnifeTab->correctionEdit->setText("0.3");
        tabs.penTab->feedEdit->setText("nan");
        tabs.penTab->zEdit->setText("-1.5");
        rig.tech().knife_height = 5;
        rig.tech().kissknife_width = 2;
        tabs.fillDXFTechVars();
        QCOMPARE(rig.tech().knife_feed, 0.0);
        QCOMPARE(rig.tech().knife_feed_z, 250.0);
        QCOMPARE(rig.tech().knife_height, 0.0);
        QCOMPARE(rig.tech().sknife_width, 0.3);
        QCOMPARE(rig.tech().kissknife_width, 0.0);
        QCOMPARE(rig.tech().pen_feed, 0.0);
        QCOMPARE(rig.tech().pen_z, -1.5);
    }
    // Without the Knife page the height is 0 all the same, and the knife flag stays.
    TechRig rig(builtinItems());
    rig.core->dxf_knife = false;
    TechWindow window;
    rig.tech().knife_height = 5;
    rig.tech().knife_no_tool_lift = 1;
    window.tabs.fillDXFTechVars();
    QCOMPARE(rig.tech().knife_height, 0.0);
    QCOMPARE(rig.tech().knife_no_tool_lift, 1);
}

ZEL_TEST(TstKDxfTech)
#include "tst_kdxftech.moc"
