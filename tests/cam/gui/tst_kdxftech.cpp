// The technology tabs of the drawing import on a real core object and the fixture profile:
// the pages the switches build, the load on show, accept into the profile items and the lift
// G-variables, the shared two-axis switches, the lift stored on a page hide, and the
// technology record filled from the pages.
#include "techrig.h"

#include <cam/gui/kdxftech.h>
#include <cam/gui/ktabdxfknife.h>
#include <cam/gui/ktabdxflaser.h>
#include <cam/gui/ktabdxflaserpointer.h>
#include <cam/gui/ktabdxfmarker.h>
#include <cam/gui/ktabdxfmultipass.h>
#include <cam/gui/ktabdxfpen.h>
#include <cam/gui/ktabdxfplasma.h>
#include <cam/gui/ktabdxfpocket.h>
#include <cam/gui/ktabdxfroutersv.h>
#include <cam/gui/ktabdxfsinglepass.h>
#include <core/kxmlitem.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QtTest>

#include <initializer_list>
#include <memory>

namespace
{

using Widgets = std::initializer_list<QWidget *>;

const QString ImportItem = QStringLiteral("cnc-interface-hpgl-import");
// The pocket and plasma pages keep their values in items of their own, so tests name these items
// when reading attributes; the other attribute checks go to the import item.
const QString PocketItem = QStringLiteral("cnc-interface-dxf-pocket-cfg");
const QString PlasmaItem = QStringLiteral("cnc-interface-dxf-plasma-cfg");

// Supplies the profile text a TechRig is built from. The file is read again on each call, so
// changes accepted in one rig do not reach the next. ZEL_TEST_DATA has to be a string literal,
// because it is joined to the file name at compile time.
QByteArray builtinItems()
{
    return readTestFile(QStringLiteral(ZEL_TEST_DATA "/builtin-import.xml"));
}

// The tab widget as a top-level window of the settings page's size.
struct TechWindow {
    // Showing the widget is what builds and loads the pages. A test therefore sets its switches,
    // G-variables and record values on the rig before it creates a TechWindow, and declares the
    // rig first so that the core outlives the tabs.
    TechWindow()
    {
        tabs.resize(850, 300);
        tabs.show();
    }
    // Reads the titles in tab order, so a comparison checks both which pages exist and where they
    // stand.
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

// Each test builds a TechRig with a core and a profile, then a TechWindow over it, and drives the
// pages through their public widgets. Three events move data: a show loads the pages and fills the
// technology record, accept() writes the pages to the profile items, G-variables and record, and
// hiding a page stores its lift or its two-axis flag. Many tests put a contrary value in the
// record or a variable first, so that the expected result can only come from the step under test.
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
    void engraving();
    void multiPassDepth_data();
    void multiPassDepth();
    void pocketLoad();
    void pocketAccept();
    void laserPages();
    void laserPointer();
    void plasmaLoad();
    void plasmaAccept();
    void pagesWriteAtTheirPlaces();
};

// Checks the full set of tabs with its lift variables, then how a changed switch takes effect on a
// widget that already has its pages.
void TstKDxfTech::tabsFollowSwitches()
{
    TechRig rig(builtinItems());
    TechWindow all;
    QCOMPARE(all.titles(),
             QStringList({"Engraving", "Multi-Pass Cutting", "Pockets", "Pen", "Laser Pointer",
                          "Laser Cutting", "Plasma/Gas", "Knife", "Half-Knife", "Creasing Wheel",
                          "V-Knife", "S-Knife", "Kiss-Knife", "Marking", "Router-S", "Router-V"}));
    // Tab indexes start at 0, so 6 is the seventh title, Plasma/Gas.
    QCOMPARE(all.tabs.widget(6), all.tabs.plasmaTab);
    // The fifteen pages checked here have one variable each from 8650 to 8664, and the numbers do
    // not follow the tab order: Engraving stands first but uses 8661, while Knife stands eighth
    // and uses 8650.
    QCOMPARE(all.tabs.engravingTab->liftVariable, 8661);
    QCOMPARE(all.tabs.multiPassTab->liftVariable, 8662);
    QCOMPARE(all.tabs.pocketTab->liftVariable, 8663);
    QCOMPARE(all.tabs.laserPointerTab->liftVariable, 8658);
    QCOMPARE(all.tabs.laserTab->liftVariable, 8664);
    QCOMPARE(all.tabs.markingTab->liftVariable, 8657);
    // These two pages carry a variable number but no field for it, so code that walks the pages
    // has to allow for a null liftEdit.
    QVERIFY(!all.tabs.laserTab->liftEdit);
    QVERIFY(!all.tabs.markingTab->liftEdit);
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
    // Built with the knife off, so its page pointer stays null until a later show creates the
    // page.
    TechWindow later;
    QVERIFY(!later.tabs.knifeTab);
    QVERIFY(!later.titles().contains("Knife"));
    // The widget has to be hidden first, because show() on a visible widget sends no show event
    // and the changed switches would go unnoticed.
    later.tabs.hide();
    rig.core->dxf_knife = true;
    rig.core->dxf_pen = false;
    later.tabs.show();
    QCOMPARE(later.titles(),
             QStringList({"Engraving", "Multi-Pass Cutting", "Pockets", "Pen", "Laser Pointer",
                          "Laser Cutting", "Plasma/Gas", "Half-Knife", "Creasing Wheel", "V-Knife",
                          "S-Knife", "Kiss-Knife", "Marking", "Router-S", "Router-V", "Knife"}));
    QVERIFY(later.tabs.knifeTab);
    // Index 15 is the last of the sixteen tabs: the new page is appended and not put back at its
    // usual eighth place.
    QCOMPARE(later.tabs.widget(15), later.tabs.knifeTab);
}

// With no technology switched on there are no pages, yet accept() still has work to do: it creates
// the import item with nothing but its name and copies the lift variables into the profile.
void TstKDxfTech::switchesOff()
{
    TechRig rig(QByteArray(), false);
    // Given a value although there is no marking page, to show that the copy is taken from the
    // variable and not from a field.
    rig.core->setGVariable(8657, 4);
    TechWindow window;
    QCOMPARE(window.tabs.count(), 0);
    window.tabs.accept();
    QVERIFY(rig.item());
    QCOMPARE(rig.item()->Value, 0.0);
    QCOMPARE(rig.attributeNames(), QStringList({"name"}));
    QCOMPARE(rig.core->getItem("cnc-gvariable-8657")->Value, 4.0);
    QVERIFY(rig.core->getItem("cnc-gvariable-8663"));
    // The copied range ends at 8663; 8664 is left out, as acceptWrites() confirms with the pages
    // present.
    QVERIFY(!rig.core->getItem("cnc-gvariable-8664"));
    // The pockets' and the plasma's items belong to their pages.
    QVERIFY(!rig.core->getItem(PocketItem));
    QVERIFY(!rig.core->getItem(PlasmaItem));
    // Called for the sake of running with no pages built; there is no result to compare.
    window.tabs.fillDXFTechVars();
}

// Follows one show from the profile into the fields and on into the record, then checks the layout
// and that a second show discards typed text.
void TstKDxfTech::showLoads()
{
    TechRig rig(builtinItems());
    QCOMPARE(rig.core->getFVariable(8650), 10.0);
    // Differs from the fixture's 10 for the other knives, so the Half-Knife field can be seen to
    // take its lift from its own variable.
    rig.core->setGVariable(8652, 0.5);
    // The loaded profile set the router flag; the show sets both boxes from the attribute.
    rig.tech().router_no_tool_lift = 0;
    // A stale text that the load has to replace with the profile's ";HS".
    rig.tech().router_s_header = "old";
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    // Both routers follow the one two-axis flag, which hides lift, working Z and Z feed but not
    // the spindle speed. isHidden() is used because it reports a widget's own hidden state;
    // isVisible() would be false for the contents of any tab that is not in front.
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
    // Lifts come from the G-variables and not from attributes: 8650 holds 10.0 and shows as "10",
    // 8652 holds the 0.5 set above, and 8659 holds 0.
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
    tabs.setCurrentWidget(tabs.penTab);
    // Each page is brought to the front before it is measured, since a tab widget lays out only
    // its current page.
    QCOMPARE(tabs.penTab->scrollArea->geometry(), tabs.penTab->rect());
    tabs.resize(700, 420);
    QCOMPARE(tabs.penTab->scrollArea->geometry(), tabs.penTab->rect());
    // The window began 300 high, tab bar included, so a page taller than 300 must have followed
    // the resize to 420.
    QVERIFY(tabs.penTab->height() > 300);
    tabs.setCurrentWidget(tabs.plasmaTab);
    QCOMPARE(tabs.plasmaTab->scrollArea->geometry(), tabs.plasmaTab->rect());
    QVERIFY(tabs.plasmaTab->height() > 300);
    tabs.setCurrentWidget(tabs.pocketTab);
    QCOMPARE(tabs.pocketTab->scrollArea->geometry(), tabs.pocketTab->rect());

    // A show reloads what was typed and not accepted.
    tabs.routerSTab->spindleEdit->setText("9000");
    // The Knife page is not in front here and a knife page does not store its lift on hiding, so
    // 8650 keeps 10 and the next show puts that back.
    tabs.knifeTab->liftEdit->setText("3");
    tabs.hide();
    tabs.show();
    QCOMPARE(tabs.routerSTab->spindleEdit->text(), QString("4000"));
    QCOMPARE(tabs.knifeTab->liftEdit->text(), QString("10"));
}

// Without an import item there is nothing to load, so the pages keep what was typed over a hide
// and show, and accept() creates the item from them.
void TstKDxfTech::withoutItem()
{
    // The braces matter: with round brackets, TechRig rig(QByteArray()) would declare a function
    // and not an object.
    TechRig rig{QByteArray()};
    rig.core->setGVariable(8650, 10);
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    QVERIFY(!rig.item());
    // Empty although 8650 holds 10: with no import item even the lift is not loaded from its
    // variable.
    QCOMPARE(tabs.knifeTab->liftEdit->text(), QString());
    tabs.knifeTab->liftEdit->setText("12");
    tabs.knifeTab->feedEdit->setText("1500");
    // Texts that are no numbers end differently by field: this Z feed reads back empty after
    // accept(), while the height below is stored as "0.0".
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
    // The height was not typed at all and still gets "0.0", whereas the untouched feed of the same
    // page reads back empty.
    QCOMPARE(rig.attribute("router-v-height"), QString("0.0"));
    QCOMPARE(rig.attribute("pen-z"), QString("-2.5"));
    QCOMPARE(rig.attribute("pen-feed"), QString());
    QCOMPARE(rig.attribute("pen-2d"), QString("0"));
    QCOMPARE(rig.attribute("knife-vibration"), QString("no"));
    // The typed lift replaces the earlier 10 in the variable itself, and the profile's copy is
    // made from the new value.
    QCOMPARE(rig.core->getFVariable(8650), 12.0);
    QCOMPARE(rig.core->getItem("cnc-gvariable-8650")->Value, 12.0);
}

// Covers the vibration switch and its two texts, where loading and accepting treat an empty text
// differently.
void TstKDxfTech::knifeVibration()
{
    // The on-text has stray blanks at its ends and between its words, which the load reduces to
    // "M10 P1".
    TechRig rig("<value name=\"cnc-interface-hpgl-import\" knife-vibration=\"yes\" "
                "hknife-vibration=\"yes\" knife-vibration-on=\"  M10   P1 \" "
                "knife-vibration-off=\"\">0</value>");
    // Set before the show, so the record has a text for the empty attribute to leave alone.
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
    // Accepting takes the empty field as it is: the "M11" that survived the load is now replaced
    // by an empty text.
    QCOMPARE(rig.tech().knife_vibration_off, QString());
}

// Mixes good, empty and unreadable entries in one accept() and compares the attribute with the
// record for each. The two can differ, because each has its own rule for a text that does not
// read.
void TstKDxfTech::acceptWrites()
{
    TechRig rig(builtinItems());
    // Set before the window exists, so the Engraving page loads 3.5 and accept() writes the same
    // value back.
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
    // A cleared angle ends as 22.5 in both places, unlike the correction below, whose unreadable
    // "thin" becomes 0.
    QCOMPARE(rig.tech().knife45_angle, 22.5);
    QCOMPARE(rig.attribute("knife45-thickness"), QString("4"));
    QCOMPARE(rig.tech().knife45_thickness, 4.0);
    QCOMPARE(rig.attribute("knife45-width"), QString("0.0"));
    QCOMPARE(rig.tech().knife45_width, 0.0);
    QCOMPARE(rig.attribute("router-s-height"), QString("0.0"));
    QCOMPARE(rig.tech().router_s_height, 0.0);
    // The attribute keeps the fixture's 500 because "abc" is not written over it, while the record
    // is filled from the field and gets 0.
    QCOMPARE(rig.attribute("router-s-feed"), QString("500"));
    QCOMPARE(rig.tech().router_s_feed, 0.0);
    // Header texts are trimmed and their inner runs of blanks reduced to one, so "  G90   G21 " is
    // stored as "G90 G21".
    QCOMPARE(rig.attribute("router-s-header"), QString("G90 G21"));
    QCOMPARE(rig.tech().router_s_header, QString("G90 G21"));
    // The lift G-variables: a number is taken, a text that is none leaves the variable; the
    // profile holds the copies of 8650 to 8663, not 8664.
    QCOMPARE(rig.core->getFVariable(8654), 7.25);
    QCOMPARE(rig.core->getFVariable(8660), 0.0);
    // Indexed by the variable number less 8650: entry 4 is 8654 with the typed 7.25, entry 11 is
    // 8661 with the 3.5 set at the start. Entry 10 is 8660, still 0 because "none" does not read.
    const double expected[] = {10, 10, 10, 10, 7.25, 10, 10, 10, 10, 0, 0, 3.5, 0, 0};
    for (int n = 8650; n <= 8663; ++n) {
        KXmlItem *item = rig.core->getItem(QString::asprintf("cnc-gvariable-%d", n));
        QVERIFY2(item, qPrintable(QString::number(n)));
        QCOMPARE(item->Value, expected[n - 8650]);
    }
    QVERIFY(!rig.core->getItem("cnc-gvariable-8664"));
}

// Uses just the Pen and Router-S pages to keep the order of written attributes easy to follow.
void TstKDxfTech::acceptOrder()
{
    TechRig rig(builtinItems(), false);
    // Switched on again after the rig turned all technologies off, and before the window builds
    // its pages.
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
    // There is no "router-s-feed" here: "abc" is not written, so the old attribute stays at its
    // earlier place, ahead of the pen's.
    const QStringList written = {"pen-feed",        "pen-2d",          "pen-header",
                                 "pen-footer",      "router-s-height", "router-s-spindle",
                                 "router-s-feed-z", "router-s-header", "router-s-footer"};
    // Only the tail of the list is compared, which leaves the rest of the fixture's attributes and
    // their order out of the test.
    QCOMPARE(names.mid(names.size() - written.size()), written);
    QVERIFY(names.indexOf("router-s-feed") < names.indexOf("pen-feed"));
    QCOMPARE(rig.attribute("router-2d"), QString("1"));
    QVERIFY(names.indexOf("router-2d") < names.indexOf("pen-feed"));

    // From the router's own tab the flag is written too, after the router's numbers.
    tabs.setCurrentWidget(tabs.routerSTab);
    tabs.routerSTab->noLiftCheck->setChecked(false);
    tabs.accept();
    const QStringList again = rig.attributeNames();
    // One name more than before: "router-2d" now follows the Z feed and comes ahead of the header.
    const QStringList withFlag = {
        "pen-feed",         "pen-2d",          "pen-header", "pen-footer",      "router-s-height",
        "router-s-spindle", "router-s-feed-z", "router-2d",  "router-s-header", "router-s-footer"};
    QCOMPARE(again.mid(again.size() - withFlag.size()), withFlag);
    QCOMPARE(rig.attribute("router-2d"), QString("0"));
}

// The knives share one two-axis flag, but the profile and the record take it from different
// places, which this test separates.
void TstKDxfTech::knifeFlagFromCurrentTab()
{
    TechRig rig(builtinItems());
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    tabs.setCurrentWidget(tabs.kissKnifeTab);
    tabs.kissKnifeTab->noLiftCheck->setChecked(true);
    // Kiss-Knife is the current tab, so its checked box decides the attribute.
    tabs.accept();
    QCOMPARE(rig.attribute("knife-2d"), QString("1"));

    // Removed so that a write from the Half-Knife page would be seen; the attribute still reads
    // back empty after the next accept().
    rig.item()->removeAttribute("knife-2d");
    tabs.setCurrentWidget(tabs.halfKnifeTab);
    tabs.accept();
    QCOMPARE(rig.attribute("knife-2d"), QString());
    // The record takes the Knife page's box, whatever the current page shows.
    tabs.knifeTab->noLiftCheck->setChecked(false);
    QVERIFY(tabs.halfKnifeTab->noLiftCheck->isChecked());
    // The record is set to 1 and the Half-Knife box is still checked, so the 0 that follows can
    // only come from the Knife page's cleared box.
    rig.tech().knife_no_tool_lift = 1;
    tabs.fillDXFTechVars();
    QCOMPARE(rig.tech().knife_no_tool_lift, 0);
}

// Shows the flag travelling between pages through the record: a click writes it there at once, and
// another page of the same group takes it up when it comes to the front.
void TstKDxfTech::twoAxisShared()
{
    TechRig rig(builtinItems());
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    tabs.setCurrentWidget(tabs.knifeTab);
    KTabDxfKnife *half = tabs.halfKnifeTab;
    QVERIFY(!half->noLiftCheck->isChecked());
    QVERIFY(!half->liftEdit->isHidden());
    // click() acts as the user would and changes the record immediately, without an accept() or a
    // change of tab.
    tabs.knifeTab->noLiftCheck->click();
    QCOMPARE(rig.tech().knife_no_tool_lift, 1);
    QVERIFY(tabs.knifeTab->liftEdit->isHidden());
    tabs.setCurrentWidget(half);
    QVERIFY(half->noLiftCheck->isChecked());
    // In two-axis mode a knife page hides lift, Z feed and height with their labels; the plain
    // feed stays in use.
    for (QWidget *row : Widgets{half->liftEdit, half->liftLabel, half->feedZEdit, half->feedZLabel,
                                half->heightEdit, half->heightLabel})
        QVERIFY(row->isHidden());
    QVERIFY(!half->feedEdit->isHidden());

    // The V-Knife has no box: its Z rows show, and the flag stays as it was.
    KTabDxfKnife *vKnife = tabs.vKnifeTab;
    // The box pointer is null on this page, so shared knife code must test it before use.
    QVERIFY(!vKnife->noLiftCheck);
    tabs.setCurrentWidget(vKnife);
    // isVisible() serves here because the page is in front; it also proves that no parent hides
    // the rows.
    QVERIFY(vKnife->liftEdit->isVisible());
    QVERIFY(vKnife->feedZEdit->isVisible());
    QVERIFY(vKnife->heightEdit->isVisible());
    // Showing a page without a box must not reset the flag, or the choice made on the Knife page
    // would be lost on passing through.
    QCOMPARE(rig.tech().knife_no_tool_lift, 1);
    tabs.setCurrentWidget(tabs.sKnifeTab);
    QVERIFY(tabs.sKnifeTab->noLiftCheck->isChecked());
    // The box came up checked from the shared flag, so this click clears it; the 0 then holds
    // across the V-Knife page and reaches the Knife page.
    tabs.sKnifeTab->noLiftCheck->click();
    tabs.setCurrentWidget(vKnife);
    QCOMPARE(rig.tech().knife_no_tool_lift, 0);
    tabs.setCurrentWidget(tabs.knifeTab);
    QVERIFY(!tabs.knifeTab->noLiftCheck->isChecked());
    QVERIFY(!tabs.knifeTab->liftEdit->isHidden());

    // The two routers share theirs the same way.
    tabs.setCurrentWidget(tabs.routerSTab);
    // The fixture starts the routers in two-axis mode, so the first click turns the flag from 1 to
    // 0 and Router-V shows its Z rows again.
    tabs.routerSTab->noLiftCheck->click();
    QCOMPARE(rig.tech().router_no_tool_lift, 0);
    tabs.setCurrentWidget(tabs.routerVTab);
    QVERIFY(!tabs.routerVTab->noLiftCheck->isChecked());
    QVERIFY(!tabs.routerVTab->workingZEdit->isHidden());
}

// Changing tabs hides the old page, and that hide is what stores its value; accept() is not called
// anywhere in this test.
void TstKDxfTech::hideStoresLift()
{
    TechRig rig(builtinItems());
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    tabs.setCurrentWidget(tabs.penTab);
    // The blanks around the number do not stop it from being read, and 12 is stored.
    tabs.penTab->liftEdit->setText(" 12 ");
    tabs.setCurrentWidget(tabs.knifeTab);
    QCOMPARE(rig.core->getFVariable(8656), 12.0);
    KXmlItem *pen = rig.core->getItem("cnc-gvariable-8656");
    QCOMPARE(pen->Value, 12.0);
    // The hint marks an item written by a page's hide, which lets other checks tell such a write
    // from the profile's own copy.
    QCOMPARE(pen->attribute("hint"), QString("added by dxf import"));

    // A knife or router page stores only its flag.
    tabs.knifeTab->liftEdit->setText("33");
    tabs.knifeTab->noLiftCheck->setChecked(true);
    // Reset after the box is checked, so the 1 seen after the change of tab must come from hiding
    // the page.
    rig.tech().knife_no_tool_lift = 0;
    tabs.setCurrentWidget(tabs.routerSTab);
    QCOMPARE(rig.tech().knife_no_tool_lift, 1);
    QCOMPARE(rig.core->getFVariable(8650), 10.0);
    // Neither the value nor the hint has changed, so the typed 33 was not stored on the hide.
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
    // Hiding the whole widget hides the current page with it, which makes closing the window work
    // like a change of tab.
    tabs.hide();
    QCOMPARE(rig.core->getFVariable(8656), 8.0);
    QCOMPARE(rig.core->getItem("cnc-gvariable-8656")->Value, 8.0);
}

// Checks what the record receives when fields are empty, unreadable or on a page that was not
// built.
void TstKDxfTech::recordFallbacks()
{
    {
        // The inner block ends the first rig and window before the second core is created.
        TechRig rig(builtinItems());
        TechWindow window;
        KDxfTech &tabs = window.tabs;
        tabs.knifeTab->feedEdit->setText("abc");
        tabs.knifeTab->feedZEdit->setText("250");
        tabs.knifeTab->heightEdit->clear();
        tabs.sKnifeTab->correctionEdit->setText("0.3");
        tabs.penTab->feedEdit->setText("nan");
        tabs.penTab->zEdit->setText("-1.5");
        // These two start with values so that the zeros below prove an empty field overwrites the
        // record and does not leave it alone.
        rig.tech().knife_height = 5;
        rig.tech().kissknife_width = 2;
        tabs.fillDXFTechVars();
        QCOMPARE(rig.tech().knife_feed, 0.0);
        QCOMPARE(rig.tech().knife_feed_z, 250.0);
        QCOMPARE(rig.tech().knife_height, 0.0);
        // The correction field of a knife page fills the width in the record; the 0.3 typed on the
        // S-Knife page lands in sknife_width.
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
    // The two values part here: without a Knife page the height is still cleared from 5 to 0, but
    // the flag keeps its 1 because there is no box to read it from.
    QCOMPARE(rig.tech().knife_height, 0.0);
    QCOMPARE(rig.tech().knife_no_tool_lift, 1);
}

// Takes the Engraving page through the record, the lift stored on leaving the tab, accept() and a
// reload.
void TstKDxfTech::engraving()
{
    TechRig rig(builtinItems());
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    KTabDxfSinglePass *page = tabs.engravingTab;
    QCOMPARE(tabs.currentWidget(), page);
    QCOMPARE(page->liftEdit->text(), QString("0"));
    page->zEdit->setText("-0.5");
    page->feedEdit->setText("800");
    page->feedZEdit->clear();
    tabs.fillDXFTechVars();
    QCOMPARE(rig.tech().eng_z, -0.5);
    QCOMPARE(rig.tech().eng_feed, 800.0);
    // An empty Z feed takes the plain feed, here 800; once 200 is typed, that value is used.
    QCOMPARE(rig.tech().eng_feed_z, 800.0);
    page->feedZEdit->setText("200");
    tabs.fillDXFTechVars();
    QCOMPARE(rig.tech().eng_feed_z, 200.0);

    // Switching away from the tab stores its lift at once.
    page->liftEdit->setText("7");
    tabs.setCurrentWidget(tabs.penTab);
    QCOMPARE(rig.core->getFVariable(8661), 7.0);
    KXmlItem *lift = rig.core->getItem("cnc-gvariable-8661");
    QCOMPARE(lift->Value, 7.0);
    QCOMPARE(lift->attribute("hint"), QString("added by dxf import"));

    tabs.accept();
    QCOMPARE(rig.attribute("eng-z"), QString("-0.5"));
    QCOMPARE(rig.attribute("eng-feed"), QString("800"));
    QCOMPARE(rig.attribute("eng-feed-z"), QString("200"));
    // The next show loads them, the lift from its G-variable.
    page->feedEdit->setText("1");
    // The Pen page is in front, so the hide that follows does not store Engraving's 7 again, and
    // the show finds the 2 set here.
    rig.core->setGVariable(8661, 2);
    tabs.hide();
    tabs.show();
    QCOMPARE(page->feedEdit->text(), QString("800"));
    QCOMPARE(page->liftEdit->text(), QString("2"));
}

// The rows separate the text kept in the profile from the depth used in the record. A depth below
// 0.000001 counts as none and becomes 1, while 0.000001 itself is still taken; a text that is no
// number gives 1 as well, and its attribute reads back empty.
void TstKDxfTech::multiPassDepth_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("depth");
    QTest::newRow("zero") << "0"
                          << "0" << 1.0;
    QTest::newRow("negative") << "-1"
                              << "-1" << 1.0;
    QTest::newRow("below a millionth") << "0.0000001"
                                       << "0.0000001" << 1.0;
    QTest::newRow("a millionth") << "0.000001"
                                 << "0.000001" << 0.000001;
    QTest::newRow("half") << "0.5"
                          << "0.5" << 0.5;
    QTest::newRow("no number") << "deep"
                               << "" << 1.0;
}

// The depth is stored as typed even where the record replaces it: "-1" stays "-1" in the profile
// while the record works with 1.
void TstKDxfTech::multiPassDepth()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(double, depth);
    TechRig rig(builtinItems());
    TechWindow window;
    KTabDxfMultiPass *page = window.tabs.multiPassTab;
    page->cutDepthEdit->setText(typed);
    page->thicknessEdit->clear();
    page->feedEdit->setText("120");
    window.tabs.accept();
    QCOMPARE(rig.attribute("m3c-cut-depth"), stored);
    QCOMPARE(rig.tech().m3c_cut_depth, depth);
    QCOMPARE(rig.attribute("m3c-thickness"), QString());
    // An empty thickness falls back to 10 in the record only; its attribute reads back empty.
    QCOMPARE(rig.tech().m3c_thickness, 10.0);
    QCOMPARE(rig.attribute("m3c-feed"), QString("120"));
    QCOMPARE(rig.tech().m3c_feed, 120.0);
}

// Goes through three states of the pocket item: present without attributes, present with mixed
// values, and absent.
void TstKDxfTech::pocketLoad()
{
    {
        // An item without attributes shows the defaults.
        TechRig rig("<value name=\"cnc-interface-dxf-pocket-cfg\">0</value>");
        // Deliberately unlike the default: the lift field shows 10 and not 4, so this page does
        // not load its lift from the G-variable as the Engraving page does.
        rig.core->setGVariable(8663, 4);
        TechWindow window;
        KTabDxfPocket *page = window.tabs.pocketTab;
        QCOMPARE(page->feedEdit->text(), QString("1000"));
        QCOMPARE(page->cutDepthEdit->text(), QString("1"));
        QCOMPARE(page->bottomEdit->text(), QString("-5"));
        QCOMPARE(page->liftEdit->text(), QString("10"));
        QCOMPARE(page->toolDiameterEdit->text(), QString("3"));
        QCOMPARE(page->finishCutEdit->text(), QString("10"));
        QVERIFY(!page->finishingCheck->isChecked());
        QCOMPARE(rig.tech().pocket_feed, 1000.0);
        QCOMPARE(rig.tech().pocket_z, -5.0);
        QCOMPARE(rig.tech().pocket_finish_cut, 10.0);
    }
    {
        // Numbers show as stored, anything else as its default.
        TechRig rig("<value name=\"cnc-interface-dxf-pocket-cfg\" pocket-feed=\"1500.0\" "
                    "pocket-z=\"deep\" tool-lift=\"12\" pocket-tool-diameter=\"nan\" "
                    "pocket-finishing=\"yes\">0</value>");
        TechWindow window;
        KTabDxfPocket *page = window.tabs.pocketTab;
        // The text is not reformatted on its way to the field, so "1500.0" keeps its decimal.
        QCOMPARE(page->feedEdit->text(), QString("1500.0"));
        QCOMPARE(page->bottomEdit->text(), QString("-5"));
        QCOMPARE(page->liftEdit->text(), QString("12"));
        QCOMPARE(page->toolDiameterEdit->text(), QString("3"));
        QVERIFY(page->finishingCheck->isChecked());
        // The unreadable diameter was replaced by its default 3, and with a usable diameter the
        // finishing switch reaches the record.
        QVERIFY(rig.tech().pocket_finishing);
    }
    // Without the item the fields stay as they are.
    TechRig rig(builtinItems());
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    KTabDxfPocket *page = tabs.pocketTab;
    QCOMPARE(page->feedEdit->text(), QString());
    QCOMPARE(page->liftEdit->text(), QString());
    // Without the item neither defaults nor blanks are put in, so typed values outlast the next
    // show.
    page->feedEdit->setText("700");
    page->finishingCheck->setChecked(true);
    tabs.hide();
    tabs.show();
    QCOMPARE(page->feedEdit->text(), QString("700"));
    QVERIFY(page->finishingCheck->isChecked());
}

// Shows that the pocket lift depends on which tab is in front, and that finishing needs a tool
// diameter before the record accepts it.
void TstKDxfTech::pocketAccept()
{
    TechRig rig("<value name=\"cnc-interface-dxf-pocket-cfg\">0</value>");
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    KTabDxfPocket *page = tabs.pocketTab;
    QVERIFY(tabs.currentWidget() != page);
    // The cleared diameter has two effects: its attribute is not written, and the record gets 0,
    // which keeps finishing off there although the profile says "yes".
    page->toolDiameterEdit->clear();
    page->finishingCheck->setChecked(true);
    page->feedEdit->setText("abc");
    page->bottomEdit->setText("-8");
    page->liftEdit->setText("25");
    tabs.accept();
    // The numbers that read, then the switch; the lift goes to no attribute and, from a tab
    // that is not the current one, to no G-variable.
    QCOMPARE(rig.attributeNames(PocketItem),
             QStringList({"name", "pocket-cut-depth", "pocket-z", "pocket-finish-cut",
                          "pocket-finishing"}));
    QCOMPARE(rig.attribute("pocket-finishing", PocketItem), QString("yes"));
    QCOMPARE(rig.attribute("pocket-z", PocketItem), QString("-8"));
    QCOMPARE(rig.core->getFVariable(8663), 0.0);
    QCOMPARE(rig.tech().pocket_tool_diameter, 0.0);
    QVERIFY(!rig.tech().pocket_finishing);
    // "abc" gives 0 in the record and no "pocket-feed" attribute in the list above.
    QCOMPARE(rig.tech().pocket_feed, 0.0);
    QCOMPARE(rig.tech().pocket_z, -8.0);

    // With the page in front the same accept() does store the lift, 25, in the variable and its
    // profile copy.
    tabs.setCurrentWidget(page);
    page->finishingCheck->setChecked(false);
    tabs.accept();
    QCOMPARE(rig.core->getFVariable(8663), 25.0);
    QCOMPARE(rig.core->getItem("cnc-gvariable-8663")->Value, 25.0);
    QCOMPARE(rig.attribute("pocket-finishing", PocketItem), QString("no"));
    QVERIFY(!rig.attributeNames(PocketItem).contains("tool-lift"));
    // Switching away stores it as every lift.
    page->liftEdit->setText("30");
    tabs.setCurrentWidget(tabs.engravingTab);
    QCOMPARE(rig.core->getFVariable(8663), 30.0);
    QVERIFY(!rig.attributeNames(PocketItem).contains("tool-lift"));
    // A diameter that reads lets the finishing through.
    page->toolDiameterEdit->setText("6");
    // With a diameter of 6 the same checked box that was refused at 0 now sets the flag.
    page->finishingCheck->setChecked(true);
    tabs.fillDXFTechVars();
    QCOMPARE(rig.tech().pocket_tool_diameter, 6.0);
    QVERIFY(rig.tech().pocket_finishing);
}

// The laser and marking pages have no lift field, so neither changing tabs nor accept() may touch
// their variables. Their feeds differ as well: the laser's is kept in the profile, the marking's
// only in the field and the record.
void TstKDxfTech::laserPages()
{
    TechRig rig(builtinItems());
    rig.core->setGVariable(8664, 3);
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    tabs.setCurrentWidget(tabs.laserTab);
    tabs.laserTab->feedEdit->setText("1500");
    tabs.markingTab->feedEdit->setText("900");
    // Hiding either page stores nothing.
    tabs.setCurrentWidget(tabs.markingTab);
    tabs.setCurrentWidget(tabs.penTab);
    QCOMPARE(rig.core->getFVariable(8664), 3.0);
    QCOMPARE(rig.core->getFVariable(8657), 10.0);
    // The empty hint shows that the profile's item was not rewritten when the page was hidden.
    QCOMPARE(rig.core->getItem("cnc-gvariable-8657")->attribute("hint"), QString());
    QVERIFY(!rig.core->getItem("cnc-gvariable-8664"));

    tabs.accept();
    QCOMPARE(rig.attribute("laser-feed"), QString("1500"));
    QCOMPARE(rig.tech().laser_feed, 1500.0);
    QCOMPARE(rig.tech().marker_feed, 900.0);
    // The marking feed is in no attribute.
    KXmlItem *item = rig.item();
    // Looks for the value 900 under whatever name it might have been stored, and not for one
    // expected attribute.
    for (const QString &name : rig.attributeNames())
        QVERIFY2(item->attribute(name) != "900", qPrintable(name));
    tabs.laserTab->feedEdit->setText("1");
    tabs.hide();
    tabs.show();
    QCOMPARE(tabs.laserTab->feedEdit->text(), QString("1500"));
    // Nothing loads this field, so the typed 900 stays, while the laser feed goes back from the
    // typed "1" to the stored 1500.
    QCOMPARE(tabs.markingTab->feedEdit->text(), QString("900"));
    tabs.markingTab->feedEdit->setText("fast");
    tabs.fillDXFTechVars();
    QCOMPARE(rig.tech().marker_feed, 0.0);
}

// On accept() this page writes its lift twice, to variable 8658 and to "tool-lift" in the import
// item, though only the variable is read back on a show.
void TstKDxfTech::laserPointer()
{
    TechRig rig(builtinItems());
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    KTabDxfLaserPointer *page = tabs.laserPointerTab;
    QCOMPARE(page->liftEdit->text(), QString("10"));
    page->liftEdit->setText("15");
    page->feedEdit->setText("2000");
    tabs.accept();
    QCOMPARE(rig.core->getFVariable(8658), 15.0);
    QCOMPARE(rig.core->getItem("cnc-gvariable-8658")->Value, 15.0);
    QCOMPARE(rig.attribute("tool-lift"), QString("15"));
    QCOMPARE(rig.attribute("laser-pointer-feed"), QString("2000"));
    QCOMPARE(rig.tech().laser_pointer_feed, 2000.0);

    // A show loads the lift from its G-variable, not from "tool-lift".
    rig.item()->setAttribute("tool-lift", "99");
    tabs.hide();
    tabs.show();
    QCOMPARE(page->liftEdit->text(), QString("15"));
    QCOMPARE(page->feedEdit->text(), QString("2000"));
    // A lift that does not read is written nowhere.
    page->liftEdit->setText("high");
    tabs.accept();
    // Both stores keep their different values, 99 and 15: an unreadable lift is written to neither
    // of them.
    QCOMPARE(rig.attribute("tool-lift"), QString("99"));
    QCOMPARE(rig.core->getFVariable(8658), 15.0);
}

// Pairs usable and unusable values for the two ends of a cut, to show which are taken, which are
// limited and which are ignored.
void TstKDxfTech::plasmaLoad()
{
    {
        // Mode "2" selects Arc, while 7 lies beyond the four entries and leaves None. QSpinBox
        // limits 200 to 180 and 150 to 99, but "abc" and "2.5" are no whole numbers and leave
        // their boxes at 0. A centre switch is on for "1" and not for "yes".
        TechRig rig(
            "<value name=\"cnc-interface-dxf-plasma-cfg\" in-mode=\"2\" ext-mode=\"7\" "
            "in-length=\"5\" ext-length=\"abc\" in-angle=\"200\" ext-angle=\"-45\" "
            "in-arc-radius=\"150\" ext-arc-radius=\"2.5\" in-center=\"1\" ext-center=\"yes\" "
            "feed=\"3200\">0</value>");
        TechWindow window;
        KDxfTech &tabs = window.tabs;
        KTabDxfPlasma *page = tabs.plasmaTab;
        QCOMPARE(page->inModeCombo->count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(page->extModeCombo->itemText(i),
                     QStringList({"None", "Line", "Arc", "Tangent"}).at(i));
        QCOMPARE(page->inModeCombo->currentText(), QString("Arc"));
        QCOMPARE(page->extModeCombo->currentIndex(), 0);
        QCOMPARE(page->inLengthSpin->value(), 5);
        QCOMPARE(page->extLengthSpin->value(), 0);
        QCOMPARE(page->inAngleSpin->value(), 180);
        QCOMPARE(page->extAngleSpin->value(), -45);
        QCOMPARE(page->inRadiusSpin->value(), 99);
        QCOMPARE(page->extRadiusSpin->value(), 0);
        QVERIFY(page->inCenterCheck->isChecked());
        QVERIFY(!page->extCenterCheck->isChecked());
        QCOMPARE(page->feedEdit->text(), QString("3200"));
        QCOMPARE(rig.tech().plasma_feed, 3200.0);
        QCOMPARE(page->extLengthSpin->maximum(), 100);
        QCOMPARE(page->extAngleSpin->minimum(), -180);
        QCOMPARE(page->extRadiusSpin->maximum(), 99);

        // Values that do not convert leave their widgets; a missing attribute clears its box.
        page->extModeCombo->setCurrentIndex(3);
        page->extLengthSpin->setValue(7);
        page->extRadiusSpin->setValue(4);
        page->extCenterCheck->setChecked(true);
        rig.core->getItem(PlasmaItem)->removeAttribute("in-center");
        tabs.hide();
        tabs.show();
        QCOMPARE(page->extModeCombo->currentIndex(), 3);
        QCOMPARE(page->extLengthSpin->value(), 7);
        QCOMPARE(page->extRadiusSpin->value(), 4);
        QVERIFY(!page->extCenterCheck->isChecked());
        QVERIFY(!page->inCenterCheck->isChecked());
    }
    // Without the item the page stays as it is.
    TechRig bare{QByteArray()};
    TechWindow other;
    other.tabs.plasmaTab->inAngleSpin->setValue(30);
    other.tabs.plasmaTab->feedEdit->setText("800");
    other.tabs.hide();
    other.tabs.show();
    QCOMPARE(other.tabs.plasmaTab->inAngleSpin->value(), 30);
    QCOMPARE(other.tabs.plasmaTab->feedEdit->text(), QString("800"));
}

// The plasma page fills an item of its own and, unlike the other pages tested here, stores the
// feed text whatever it holds.
void TstKDxfTech::plasmaAccept()
{
    TechRig rig{QByteArray()};
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    KTabDxfPlasma *page = tabs.plasmaTab;
    page->inModeCombo->setCurrentIndex(1);
    page->extModeCombo->setCurrentIndex(3);
    page->inLengthSpin->setValue(12);
    page->extLengthSpin->setValue(100);
    page->inAngleSpin->setValue(-180);
    page->extAngleSpin->setValue(90);
    page->inRadiusSpin->setValue(4);
    page->extRadiusSpin->setValue(99);
    page->inCenterCheck->setChecked(true);
    page->extCenterCheck->setChecked(false);
    page->feedEdit->clear();
    // A leftover feed that the empty field has to bring down to 0.
    rig.tech().plasma_feed = 5;
    tabs.accept();
    QVERIFY(rig.core->getItem(PlasmaItem));
    QCOMPARE(rig.core->getItem(PlasmaItem)->Value, 0.0);
    const QStringList names = {"in-mode",   "ext-mode",   "in-length",     "ext-length",
                               "in-angle",  "ext-angle",  "in-arc-radius", "ext-arc-radius",
                               "in-center", "ext-center", "feed"};
    // All eleven attributes are expected in a new item, in this order behind "name", the empty
    // feed included.
    QCOMPARE(rig.attributeNames(PlasmaItem), QStringList("name") + names);
    // Combos are stored by index, so Line is 1 and Tangent 3, and the centre boxes as 1 or 0, the
    // form the load expects.
    const QStringList values = {"1", "3", "12", "100", "-180", "90", "4", "99", "1", "0", ""};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(rig.attribute(names[i], PlasmaItem), values[i]);
    QCOMPARE(rig.tech().plasma_feed, 0.0);

    page->feedEdit->setText("2500.5");
    tabs.accept();
    QCOMPARE(rig.attribute("feed", PlasmaItem), QString("2500.5"));
    QCOMPARE(rig.tech().plasma_feed, 2500.5);
    page->feedEdit->setText("fast");
    tabs.accept();
    // The unreadable text is kept in the profile as typed, while the record takes 0 for it.
    QCOMPARE(rig.attribute("feed", PlasmaItem), QString("fast"));
    QCOMPARE(rig.tech().plasma_feed, 0.0);
}

// Fixes the order in which accept() visits the pages, as seen from the tail of the import item's
// attributes.
void TstKDxfTech::pagesWriteAtTheirPlaces()
{
    TechRig rig(builtinItems(), false);
    // Goes through the switches by pointer to member and turns on six technologies before the
    // window is built; the others stay off.
    for (bool ZelCNC::*flag :
         {&ZelCNC::dxf_spindle_single, &ZelCNC::dxf_pen, &ZelCNC::dxf_laser_pointer,
          &ZelCNC::dxf_laser, &ZelCNC::dxf_spindle_multi, &ZelCNC::dxf_router_s})
        rig.core.get()->*flag = true;
    TechWindow window;
    KDxfTech &tabs = window.tabs;
    tabs.engravingTab->zEdit->setText("1");
    tabs.engravingTab->feedEdit->setText("2");
    tabs.engravingTab->feedZEdit->setText("3");
    tabs.penTab->feedEdit->setText("4");
    tabs.penTab->zEdit->setText("5");
    tabs.laserPointerTab->feedEdit->setText("6");
    tabs.laserTab->feedEdit->setText("8");
    tabs.multiPassTab->thicknessEdit->setText("9");
    tabs.multiPassTab->cutDepthEdit->setText("1");
    tabs.multiPassTab->feedEdit->setText("10");
    tabs.accept();
    // The order is not that of the tabs: Multi-Pass Cutting is the second tab but writes last,
    // behind the router. "router-2d" does not appear because Router-S is not the current tab.
    const QStringList written = {"eng-z",
                                 "eng-feed",
                                 "eng-feed-z",
                                 "pen-feed",
                                 "pen-z",
                                 "pen-2d",
                                 "pen-header",
                                 "pen-footer",
                                 "tool-lift",
                                 "laser-pointer-feed",
                                 "laser-feed",
                                 "router-s-height",
                                 "router-s-spindle",
                                 "router-s-feed",
                                 "router-s-feed-z",
                                 "router-s-header",
                                 "router-s-footer",
                                 "m3c-thickness",
                                 "m3c-cut-depth",
                                 "m3c-feed"};
    const QStringList names = rig.attributeNames();
    QCOMPARE(names.mid(names.size() - written.size()), written);
    // Nobody typed this lift; it was loaded from variable 8658 on the show and written out again.
    QCOMPARE(rig.attribute("tool-lift"), QString("10"));
}

ZEL_TEST(TstKDxfTech)
#include "tst_kdxftech.moc"
