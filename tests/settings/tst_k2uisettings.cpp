// The interface options page "UI Settings": what its first show loads from the three items and
// the older single-value tab items into the controls and the core object's interface settings
// (missing items, sizes out of range and texts that do not read included), what accept writes
// and removes and in which order, that a reload shows it again, that a second show keeps the
// edits, the scroll area following the page's size, and accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <settings/k2uisettings.h>
#include <support/zeltestregistry.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// The row names below call these four items E, T, R and X, in this order.
const QString ExtItem = QStringLiteral("cnc-interface-ext-cfg");
const QString TabItem = QStringLiteral("cnc-interface-tab-cfg");
const QString RotationItem = QStringLiteral("cnc-interface-rotation-widget-cfg");
const QString XmlEditItem = QStringLiteral("cnc-xml-edit-cfg");

// The core object's interface setting of a name as the settings call it.
int &uiTarget(ZelCNC &c, const QString &name)
{
    // Handed out for a name the table lacks. A mistyped key then fails its comparison with -12345
    // in the message instead of using a null pointer. It is static because the caller gets a
    // reference to it.
    static int none = -12345;
    // Built anew at each call, since the pointers lead into the object passed in. The names are
    // those of the settings, not of the item attributes: "showVarsTab" here is "vars" in the item.
    const QHash<QString, int *> targets{
        {"showLibraryTab", &c.tabs_config.tab_library},
        {"showFlipTab", &c.tabs_config.tab_flip},
        {"showEditorTab", &c.tabs_config.tab_editor},
        {"showSettingsTab", &c.tabs_config.tab_settings},
        {"showDiagnoseTab", &c.tabs_config.tab_diagnose},
        {"showToolsTab", &c.tabs_config.tab_tools},
        {"showVarsTab", &c.tabs_config.tab_vars},
        {"showLogTab", &c.tabs_config.tab_log},
        {"showSupportTab", &c.tabs_config.tab_support},
        {"showStatLeftTab", &c.tabs_config.lefttab_stat},
        {"showSupportLeftTab", &c.tabs_config.lefttab_support},
        {"showSysTab", &c.show_systab},
        {"showPlcTab", &c.show_plctab},
        {"showStatTab", &c.show_stattab},
        {"showChartTab", &c.show_charttab},
        {"tabSizeX", &c.tab_width},
        {"tabSizeY", &c.tab_height},
        {"buttonSizeX", &c.button_width},
        {"buttonSizeY", &c.button_height},
        {"toolsViewPrecision", &c.tools_view_precision},
        {"toolsViewLathe", &c.tools_view_lathe},
        {"toolsViewT2Measure", &c.tools_view_t2measure},
        {"toolsViewOffsetPlusZ", &c.tools_view_offset_plus_z},
    };
    int *target = targets.value(name);
    return target ? *target : none;
}

// The profile on a core object whose interface settings all start at 0 (the flags on), so a
// value the page sets shows; the page shown in a parent of its own.
struct UiRig : SettingsPageRig {
    // The page is not made here. The settings get their known start values first, and a later
    // show() lets the page load over them.
    explicit UiRig(const QByteArray &items) : SettingsPageRig(items, RigHome::Temporary)
    {
        clearTargets();
    }
    // Also called after a reload, so that values left from the earlier page cannot pass for loaded
    // ones.
    void clearTargets()
    {
        ZelCNC &c = *core;
        // The colour starts as "red" so that a load which empties it differs from one that leaves
        // it alone.
        c.tabs_config = tabs_config_t();
        c.tabs_config.tab_bg_color = QStringLiteral("red");
        // Two settings on, which the boxes show when the profile has no tab item.
        c.tabs_config.tab_diagnose = 1;
        c.tabs_config.tab_support = 1;
        // These lie outside tabs_config, so the fresh record above does not reset them.
        for (int *flag :
             {&c.show_systab, &c.show_plctab, &c.show_stattab, &c.show_charttab, &c.tab_width,
              &c.tab_height, &c.button_width, &c.button_height, &c.tools_view_precision,
              &c.tools_view_lathe, &c.tools_view_t2measure, &c.tools_view_offset_plus_z})
            *flag = 0;
        // Both flags start on, because several rows expect a load to turn them off. Starting at
        // off would hide a load that does nothing.
        is_xml_editable = true;
        IsReloadStyle = true;
    }
    K2UISettings *show()
    {
        // Replacing the parent deletes the former one together with its page. Showing the new
        // parent shows the page in it, and this first show is what builds and loads it.
        parent = std::make_unique<QWidget>();
        parent->resize(1000, 800);
        page = new K2UISettings(parent.get(), core.get());
        page->resize(1000, 800);
        parent->show();
        return page;
    }
    // What a key names: "box A" (1 checked, 0 not), "size A" (a spin box by its attribute),
    // "image" (the checked table image, -1 none), "colour" (the line edit), "core N" (an
    // interface setting), "flag N" (is_xml_editable, IsReloadStyle), "E A", "T A", "R A" (an
    // attribute), "value N" (an item's value).
    QString observed(const QString &key) const
    {
        // Only the first blank divides the key, so "value cnc-xml-edit-cfg" gives the kind "value"
        // and the rest as the name.
        const QString kind = key.section(QLatin1Char(' '), 0, 0);
        const QString name = key.section(QLatin1Char(' '), 1);
        if (kind == "box") {
            QCheckBox *box = page->box(name);
            // The text for an unknown box equals neither "0" nor "1", so a wrong name fails the
            // comparison and shows in its message.
            return box ? QString::number(box->isChecked()) : QStringLiteral("<no box>");
        }
        if (kind == "size") {
            // A size key must use one of these five names, since the control found is read without
            // a check.
            const QHash<QString, QSpinBox *> sizes{{"tabsize-x", page->tabSizeX},
                                                   {"tabsize-y", page->tabSizeY},
                                                   {"buttonsize-x", page->buttonSizeX},
                                                   {"buttonsize-y", page->buttonSizeY},
                                                   {"precision", page->precision}};
            return QString::number(sizes.value(name)->value());
        }
        if (kind == "image")
            return QString::number(page->tableImage->checkedId());
        if (kind == "colour")
            return page->background->text();
        if (kind == "core") {
            // The colour is the one text among the core settings, so it is answered before the
            // table of numbers is asked.
            if (name == "tabBackgroundColor")
                return core->tabs_config.tab_bg_color;
            return QString::number(uiTarget(*core, name));
        }
        // Any name other than "is_xml_editable" reads IsReloadStyle.
        if (kind == "flag")
            return QString::number(name == "is_xml_editable" ? is_xml_editable : IsReloadStyle);
        if (kind == "value")
            return QString::number(value(name));
        // The kinds left over are the items' letters. An attribute that is not there compares as
        // an empty text, which "E tabsize-x=" makes use of.
        const QHash<QString, QString> items{{"E", ExtItem}, {"T", TabItem}, {"R", RotationItem}};
        return attribute(items.value(kind), name);
    }
    // Sets a control: "box A 1", "size A 150", "image 1", "colour text".
    void set(const QString &action)
    {
        const QString kind = action.section(QLatin1Char(' '), 0, 0);
        if (kind == "colour") {
            // Takes everything after the one dividing blank, so "colour  #123  456 " enters the
            // field with its extra blanks, as an operator could type it.
            page->background->setText(action.mid(kind.size() + 1));
            return;
        }
        const QString name = action.section(QLatin1Char(' '), 1, 1);
        // The number is the last word. In "image 1" that is also the second word, so the image
        // branch needs no name.
        const int number = action.section(QLatin1Char(' '), -1).toInt();
        // An action that fits none of these branches changes nothing. A test that has to set
        // another size needs a branch of its own here.
        if (kind == "box")
            page->box(name)->setChecked(number != 0);
        else if (kind == "size" && name == "tabsize-x")
            page->tabSizeX->setValue(number);
        else if (kind == "size" && name == "buttonsize-x")
            page->buttonSizeX->setValue(number);
        else if (kind == "size" && name == "precision")
            page->precision->setValue(number);
        else if (kind == "image")
            page->tableImage->button(number)->setChecked(true);
    }
    // The attribute names of an item in their order, its name left out.
    QStringList attributeOrder(const QString &item) const
    {
        QStringList names;
        // The item must exist, as the result of the lookup is used directly.
        for (const QXmlStreamAttribute &a : core->getItem(item)->Attributes) {
            if (a.name() != QLatin1String("name"))
                names << a.name().toString();
        }
        return names;
    }

    // The parent owns the page, so resetting it deletes the page, and the pointer below must not
    // be used until the next show(). Both go before the base class and its core object.
    std::unique_ptr<QWidget> parent;
    K2UISettings *page = nullptr;
};

// The attributes are pasted in as XML text, so their quotes come from the caller. The item's own
// value is 0.
QByteArray ext(const QByteArray &attributes)
{
    return "<value name=\"cnc-interface-ext-cfg\" " + attributes + ">0</value>\n";
}

QByteArray tab(const QByteArray &attributes)
{
    return "<value name=\"cnc-interface-tab-cfg\" " + attributes + ">0</value>\n";
}

// "key=value" pairs checked against the rig.
void compareObserved(const UiRig &rig, const QStringList &expected)
{
    for (const QString &pair : expected) {
        // Split at the first equals sign, so the wanted text may be empty or hold further ones.
        const int equals = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(equals);
        const QString want = pair.mid(equals + 1);
        // QFAIL leaves only this helper, at the first pair that differs. The calling test goes on
        // with its next statement.
        if (rig.observed(key) != want)
            QFAIL(qPrintable(
                QStringLiteral("%1: %2, expected %3").arg(key, rig.observed(key), want)));
    }
}

} // namespace

class TstK2UISettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row. The two flags are globals that
    // outlive the rig, so they are turned off here for whatever runs next.
    void cleanup()
    {
        is_xml_editable = false;
        IsReloadStyle = false;
    }
    void firstShowLoads_data();
    void firstShowLoads();
    void acceptWrites_data();
    void acceptWrites();
    void acceptRemovesOldItemsAndWritesInOrder();
    void acceptedChoicesComeBackAfterAReload();
    void secondShowKeepsTheEdits();
    void scrollAreaFollowsThePage();
    void hiddenAcceptWritesNothing();
};

void TstK2UISettings::firstShowLoads_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("expected");
    // Without the item the load makes it: the four sizes are read back from the item as well as
    // from the controls.
    QTest::newRow("no E: sizes 60, extra tabs on")
        << QByteArray()
        << QStringList{"size tabsize-x=60",    "size tabsize-y=60", "size buttonsize-x=60",
                       "size buttonsize-y=60", "E tabsize-x=60",    "E tabsize-y=60",
                       "E buttonsize-x=60",    "E buttonsize-y=60", "box plctab=1",
                       "box systab=1",         "box stattab=1",     "box charttab=1",
                       "core showPlcTab=1",    "core showSysTab=1", "core showStatTab=1",
                       "core showChartTab=1",  "core tabSizeX=60",  "core buttonSizeY=60"};
    // Once the item exists, a missing size reads as 80 instead of 60, and missing extra tabs are
    // off instead of on. The load does not add the missing attribute.
    QTest::newRow("E without tabsize-x: 80")
        << ext("tabsize-y=\"120\" buttonsize-x=\"64\" buttonsize-y=\"48\"")
        << QStringList{"size tabsize-x=80",
                       "size tabsize-y=120",
                       "core tabSizeX=80",
                       "core tabSizeY=120",
                       "core buttonSizeX=64",
                       "core buttonSizeY=48",
                       "E tabsize-x=",
                       "box systab=0",
                       "core showSysTab=0",
                       "box plctab=0",
                       "core showPlcTab=0",
                       "size precision=3",
                       "core toolsViewPrecision=3"};
    // Numbers are held within 10 to 300: 500 and 1000 become 300, -1 becomes 10. A text that is no
    // number counts as missing and gives 80.
    QTest::newRow("sizes out of range or unread")
        << ext("tabsize-x=\"500\" tabsize-y=\"-1\" buttonsize-x=\"x\" buttonsize-y=\"1000\"")
        << QStringList{"size tabsize-x=300",    "size tabsize-y=10",   "size buttonsize-x=80",
                       "size buttonsize-y=300", "core tabSizeX=300",   "core tabSizeY=10",
                       "core buttonSizeX=80",   "core buttonSizeY=300"};
    // Only the exact "yes" checks a box, so "Yes" leaves it unchecked. The box and its core
    // setting must agree each time.
    QTest::newRow("E's boxes and precision")
        << ext("tools-view-precision=\"5\" tools-view-lathe=\"yes\" tools-view-t2measure=\"Yes\" "
               "support=\"yes\" systab=\"yes\" charttab=\"no\" tools-view-offset-plus-z=\"yes\"")
        << QStringList{"size precision=5",
                       "core toolsViewPrecision=5",
                       "box tools-view-lathe=1",
                       "core toolsViewLathe=1",
                       "box tools-view-t2measure=0",
                       "core toolsViewT2Measure=0",
                       "box tools-view-offset-plus-z=1",
                       "core toolsViewOffsetPlusZ=1",
                       "box support=1",
                       "core showSupportTab=1",
                       "box systab=1",
                       "core showSysTab=1",
                       "box charttab=0",
                       "core showChartTab=0"};
    QTest::newRow("precision unread: 3")
        << ext("tools-view-precision=\"x\"")
        << QStringList{"size precision=3", "core toolsViewPrecision=3"};
    // The rig starts this flag at 1, so the 0 proves that the load wrote it.
    QTest::newRow("reload-style Yes: unchecked")
        << tab("reload-style=\"Yes\"") << QStringList{"box reload-style=0", "flag IsReloadStyle=0"};
    // The item has no "diagnose", and the setting the rig had turned on goes to 0. A missing
    // attribute means off once the item is there; without the item the setting would stay.
    QTest::newRow("T's boxes and colour")
        << tab("reload-style=\"yes\" vars=\"yes\" tools=\"no\" lefttab_support=\"yes\" "
               "log=\"yes\" tabBgColor=\"#203040\"")
        << QStringList{"box reload-style=1",
                       "flag IsReloadStyle=1",
                       "box vars=1",
                       "core showVarsTab=1",
                       "box tools=0",
                       "core showToolsTab=0",
                       "box lefttab_support=1",
                       "core showSupportLeftTab=1",
                       "box log=1",
                       "core showLogTab=1",
                       "box diagnose=0",
                       "core showDiagnoseTab=0",
                       "colour=#203040",
                       "core tabBackgroundColor=#203040"};
    // A text this long is dropped whole, not cut, both in the field and in the core object.
    QTest::newRow("tabBgColor of 3000 characters reads empty")
        << tab("tabBgColor=\"" + QByteArray(3000, 'a') + "\"")
        << QStringList{"colour=", "core tabBackgroundColor="};
    // The opposite of the row with the item: diagnose and support keep the 1 the rig gave them,
    // and the reload flag stays on. The colour is the exception, as "red" is emptied.
    QTest::newRow("no T: boxes show the settings, colour emptied")
        << QByteArray()
        << QStringList{
               "box vars=0", "box diagnose=1",           "core showDiagnoseTab=1", "box support=1",
               "colour=",    "core tabBackgroundColor=", "flag IsReloadStyle=1"};
    QTest::newRow("table-image 2")
        << QByteArray("<value name=\"cnc-interface-rotation-widget-cfg\" table-image=\"2\">0"
                      "</value>")
        << QStringList{"image=2"};
    // 7 is a valid number but no button has it as its id, so no image is checked. A text that is
    // no number, as in the next row, selects the first image.
    QTest::newRow("table-image 7 checks none")
        << QByteArray("<value name=\"cnc-interface-rotation-widget-cfg\" table-image=\"7\">0"
                      "</value>")
        << QStringList{"image=-1"};
    QTest::newRow("table-image unread: first")
        << QByteArray("<value name=\"cnc-interface-rotation-widget-cfg\" table-image=\"x\">0"
                      "</value>")
        << QStringList{"image=0"};
    // The load makes the missing item, with the value 0.
    QTest::newRow("no R: first, R made")
        << QByteArray() << QStringList{"image=0", "value cnc-interface-rotation-widget-cfg=0"};
    // The values are rounded, not cut: 0.5 turns the tab on and 0.4 leaves it off.
    QTest::newRow("single-value tab items, rounded")
        << QByteArray("<value name=\"tab-library\">1</value>\n<value name=\"tab-flip\">0.5"
                      "</value>\n<value name=\"tab-editor\">0.4</value>")
        << QStringList{"core showLibraryTab=1", "core showFlipTab=1", "core showEditorTab=0",
                       "box library=1",         "box flip=1",         "box editor=0"};
    // The two sources disagree on purpose, and the attribute in the tab item decides.
    QTest::newRow("T wins over tab-library")
        << QByteArray("<value name=\"tab-library\">1</value>\n" + tab("library=\"no\""))
        << QStringList{"core showLibraryTab=0", "box library=0"};
    // The stored 1 is not honoured: the load sets the item's value to 0 and leaves the editing
    // flag off.
    QTest::newRow("X present: value 0, unchecked")
        << QByteArray("<value name=\"cnc-xml-edit-cfg\">1</value>")
        << QStringList{"value cnc-xml-edit-cfg=0", "box xml-edit=0", "flag is_xml_editable=0"};
    // The rig had turned the flag on, so a load has to clear it even when there is no item.
    QTest::newRow("no X: in-place editing off")
        << QByteArray() << QStringList{"flag is_xml_editable=0", "box xml-edit=0"};
}

void TstK2UISettings::firstShowLoads()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, expected);
    UiRig rig(items);
    rig.show();
    // Building and loading hang on the first show, so the controls are read only once the window
    // is up.
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    QVERIFY(rig.page->built);
    compareObserved(rig, expected);
}

void TstK2UISettings::acceptWrites_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("expected");
    // One box goes each way, so neither a fixed "yes" nor a fixed "no" would pass.
    QTest::newRow("Tools on, Library off")
        << tab("tools=\"no\" library=\"yes\"") << QStringList{"box tools 1", "box library 0"}
        << QStringList{"core showToolsTab=1", "core showLibraryTab=0", "T tools=yes",
                       "T library=no"};
    QTest::newRow("Sys on, Stat and cutchart off")
        << ext("systab=\"no\" stattab=\"yes\" charttab=\"yes\"")
        << QStringList{"box systab 1", "box stattab 0", "box charttab 0"}
        << QStringList{"core showSysTab=1", "core showStatTab=0", "core showChartTab=0",
                       "E systab=yes",      "E stattab=no",       "E charttab=no"};
    // Outer blanks go and inner runs shrink to one, so " #123  456 " is stored as "#123 456". The
    // profile has no tab item, so accept has to make it.
    QTest::newRow("colour simplified")
        << QByteArray() << QStringList{"colour  #123  456 "}
        << QStringList{"T tabBgColor=#123 456", "core tabBackgroundColor=#123 456"};
    // The choice lasts only in the flag. The item stays at the 0 the load gave it.
    QTest::newRow("in-place editing on, X not written")
        << QByteArray("<value name=\"cnc-xml-edit-cfg\">1</value>") << QStringList{"box xml-edit 1"}
        << QStringList{"flag is_xml_editable=1", "value cnc-xml-edit-cfg=0"};
    QTest::newRow("reload style on")
        << tab("reload-style=\"no\"") << QStringList{"box reload-style 1"}
        << QStringList{"flag IsReloadStyle=1", "T reload-style=yes"};
    // The load checks no image for 7, and accept stores 0 for "none checked". The item's value 3
    // is reset to 0 as well.
    QTest::newRow("table-image 7 stores 0")
        << QByteArray("<value name=\"cnc-interface-rotation-widget-cfg\" table-image=\"7\">3"
                      "</value>")
        << QStringList()
        << QStringList{"R table-image=0", "value cnc-interface-rotation-widget-cfg=0"};
    QTest::newRow("table-image chosen")
        << QByteArray() << QStringList{"image 1"} << QStringList{"R table-image=1"};
    // The old item keeps its value, while the choice read from it moves into the tab item, which
    // wins at the next load.
    QTest::newRow("tab-library read, not written")
        << QByteArray("<value name=\"tab-library\">1</value>") << QStringList()
        << QStringList{"core showLibraryTab=1", "value tab-library=1", "T library=yes"};
    // The new tab width reaches the core object at once, 150 in both places. The button width is
    // stored as 120 while the core object keeps 80 until the profile is loaded again.
    QTest::newRow("tab and button sizes: buttons wait for the next load")
        << ext("tabsize-x=\"80\" tabsize-y=\"70\" buttonsize-x=\"80\" buttonsize-y=\"90\"")
        << QStringList{"size tabsize-x 150", "size buttonsize-x 120", "size precision 4"}
        << QStringList{"E tabsize-x=150",          "E buttonsize-x=120", "E tools-view-precision=4",
                       "core tabSizeX=150",        "core tabSizeY=70",   "core buttonSizeX=80",
                       "core toolsViewPrecision=4"};
    // Accept writes every box, not just the changed ones: "tools-view-door" was not in the item
    // and is stored as "no".
    QTest::newRow("tools widget boxes")
        << ext("tools-view-lathe=\"no\"")
        << QStringList{"box tools-view-lathe 1", "box tools-view-t2measure 1"}
        << QStringList{"E tools-view-lathe=yes", "E tools-view-t2measure=yes",
                       "core toolsViewLathe=1", "core toolsViewT2Measure=1",
                       "E tools-view-door=no"};
}

void TstK2UISettings::acceptWrites()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, expected);
    UiRig rig(items);
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    // The actions come after the show, because the controls do not exist before it.
    for (const QString &action : actions)
        rig.set(action);
    rig.page->accept();
    compareObserved(rig, expected);
    // The item may be missing, but if it is there it must hold nothing besides its name. The
    // lookup comes first because attributeOrder needs an existing item.
    QVERIFY(!rig.core->getItem(XmlEditItem) || rig.attributeOrder(XmlEditItem).isEmpty());
}

// The older tab items and T's "stl" go; E and T end with the page's attributes in its order,
// after any attribute the page does not know.
void TstK2UISettings::acceptRemovesOldItemsAndWritesInOrder()
{
    QByteArray items;
    // Not the same as "tab-library" and its like, which accept leaves alone.
    const QStringList old{"cnc-interface-tab-stl",       "cnc-interface-tab-library",
                          "cnc-interface-tab-flip",      "cnc-interface-tab-editor",
                          "cnc-interface-tab-cutcharts", "cnc-interface-tab-settings",
                          "cnc-interface-tab-diagnose"};
    for (const QString &name : old)
        items += "<value name=\"" + name.toLatin1() + "\">1</value>\n";
    // "charttab" stands first here but has to end after "stattab", so overwriting values in place
    // would not pass. The unknown "own-width" moves to the front, as the known ones are placed
    // after it.
    items += ext("charttab=\"yes\" own-width=\"7\" tabsize-x=\"90\"");
    items += tab("stl=\"yes\" own-theme=\"dark\" vars=\"yes\"");
    UiRig rig(items);
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    rig.page->accept();
    for (const QString &name : old)
        QVERIFY2(!rig.core->getItem(name), qPrintable(name));
    // "support" is stored in this item, although its core setting lies in tabs_config beside those
    // of the tab item.
    QCOMPARE(rig.attributeOrder(ExtItem), (QStringList{"own-width",
                                                       "tabsize-x",
                                                       "tabsize-y",
                                                       "buttonsize-x",
                                                       "buttonsize-y",
                                                       "tools-view-precision",
                                                       "plctab",
                                                       "systab",
                                                       "stattab",
                                                       "charttab",
                                                       "support",
                                                       "tools-view-door",
                                                       "tools-view-shoulder",
                                                       "tools-view-offset-plus-x",
                                                       "tools-view-offset-plus-z",
                                                       "tools-view-corrx",
                                                       "tools-view-offsetx",
                                                       "tools-view-offsety",
                                                       "tools-view-diameter",
                                                       "tools-view-offsetc",
                                                       "tools-view-tmeasure",
                                                       "tools-view-t2measure",
                                                       "tools-view-smeasure",
                                                       "tools-view-lathe",
                                                       "tools-view-lathe-shoulder"}));
    QCOMPARE(rig.attributeOrder(TabItem),
             (QStringList{"own-theme", "reload-style", "library", "tools", "vars", "flip", "editor",
                          "cutcharts", "settings", "diagnose", "log", "lefttab_log",
                          "lefttab_support", "lefttab_stat", "tabBgColor"}));
    // The order alone would not show a lost value: an attribute the page does not know and the
    // size it loaded both keep theirs.
    QCOMPARE(rig.attribute(ExtItem, "own-width"), QStringLiteral("7"));
    QCOMPARE(rig.attribute(ExtItem, "tabsize-x"), QStringLiteral("90"));
    QCOMPARE(rig.attribute(TabItem, "vars"), QStringLiteral("yes"));
    QCOMPARE(rig.attributeOrder(RotationItem), QStringList{"table-image"});
}

// The operator's path: Vars off, accepted, the profile saved and loaded again.
void TstK2UISettings::acceptedChoicesComeBackAfterAReload()
{
    UiRig rig(tab("vars=\"yes\"") + ext("tabsize-x=\"120\""));
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    rig.set("box vars 0");
    rig.set("size buttonsize-x 140");
    rig.page->accept();
    QCOMPARE(rig.attribute(TabItem, "vars"), QStringLiteral("no"));
    // The page has to go before the profile is read again. From here to the next show() the rig
    // has no page to use.
    rig.parent.reset();
    rig.reload();
    // Without this the old settings could satisfy the checks below. The button width gets to the
    // core object only by a load, so its 140 proves that the item was read.
    rig.clearTargets();
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    compareObserved(rig, {"box vars=0", "core showVarsTab=0", "size tabsize-x=120",
                          "size buttonsize-x=140", "core buttonSizeX=140"});
}

void TstK2UISettings::secondShowKeepsTheEdits()
{
    UiRig rig(tab("vars=\"yes\""));
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    rig.set("box vars 0");
    rig.set("colour blue");
    rig.page->hide();
    // The item and, in the next line, the core setting are changed while the page is hidden. The
    // second show must take neither into its boxes.
    rig.core->getItem(TabItem)->setAttribute(QStringLiteral("tools"), QStringLiteral("yes"));
    rig.core->tabs_config.tab_vars = 1;
    rig.page->show();
    QTRY_VERIFY(rig.page->isVisible());
    // The core setting staying at 1 also shows that the second show does not push the unchecked
    // box out to it.
    compareObserved(rig, {"box vars=0", "box tools=0", "colour=blue", "core showVarsTab=1"});
}

void TstK2UISettings::scrollAreaFollowsThePage()
{
    UiRig rig{QByteArray()};
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    // Only the page is resized, not its parent. The scroll area may follow a little later, so the
    // size is awaited.
    rig.page->resize(400, 300);
    QTRY_COMPARE(rig.page->scrollArea->size(), QSize(400, 300));
    QCOMPARE(rig.page->scrollArea->pos(), QPoint(0, 0));
    QVERIFY(rig.page->scrollArea->verticalScrollBar()->isVisible());
    // The panels are taller than 300: the bar scrolls.
    QVERIFY(rig.page->scrollArea->verticalScrollBar()->maximum() > 0);
    QCOMPARE(rig.page->scrollArea->focusPolicy(), Qt::NoFocus);
    // Growing again shows that the area follows in both directions, not only when it shrinks.
    rig.parent->resize(900, 700);
    rig.page->resize(900, 700);
    QTRY_COMPARE(rig.page->scrollArea->size(), QSize(900, 700));
}

void TstK2UISettings::hiddenAcceptWritesNothing()
{
    // This old item is a witness: an accept that ran would remove it.
    UiRig rig(QByteArray("<value name=\"cnc-interface-tab-library\">1</value>"));
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    rig.set("box vars 1");
    // The load turned the flag off, so it could be on below only if the hidden accept had taken
    // over this box.
    rig.set("box xml-edit 1");
    rig.page->hide();
    rig.page->accept();
    QVERIFY(!rig.core->getItem(TabItem));
    QVERIFY(rig.core->getItem(QStringLiteral("cnc-interface-tab-library")));
    QCOMPARE(rig.core->tabs_config.tab_vars, 0);
    QVERIFY(!is_xml_editable);
    // Never shown: nothing built, nothing written.
    K2UISettings unshown(nullptr, rig.core.get());
    // Accept has to turn back before it touches any control, since a page that was never shown has
    // none.
    unshown.accept();
    QVERIFY(!rig.core->getItem(TabItem));
}

ZEL_TEST(TstK2UISettings)
#include "tst_k2uisettings.moc"
