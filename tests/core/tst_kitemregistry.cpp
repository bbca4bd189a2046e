/*
 * Drives the item registry through lookups, additions, changes and removals and checks the stored
 * items together with the side effects. init() loads four documents into a new rig before each
 * test, and settle() clears what earlier steps left pending. The effects show in the change flag
 * of the variables, the save timer of the tools, the push timer of the PLC items and the lists the
 * host records. Similar methods differ in whether they create, clamp, mark or announce, and the
 * tests set those differences against each other.
 */
#include "registryfixture.h"

#include <core/kdisplaybase.h>
#include <core/kitemregistry.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

// The item registry on a loaded profile: variables (with two tool items moved from it), tools,
// PLC configuration and read-only documents from data/registry.
class TstKItemRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lookups();
    void getItemValueCreatesOnlyGVariableItems();
    void addItemStoresWithoutClampingSetItemClamps();
    void addItemCreatesInTheHomeDocument();
    void addItemText();
    void appendItemAlwaysAppends();
    void setItemText_data();
    void setItemText();
    void setItemByNameMarksNothingForVariables();
    void setItemByPointer();
    void set123Item();
    void setPItem();
    void toggleItem_data();
    void toggleItem();
    void changeItemByName();
    void changeItemPlcItems();
    void changeItemByPointer();
    void updateItemText();
    void updateItemValue();
    void removeItemUsesTheHomeDocument();
    void addPItemCanBeFoundAgain();
    void operationsWaitForTheDocumentLock();
    void displaysForgetTheItemsOnDestruction();

private:
    KXmlItem *rootOf(KXmlConfig *doc) { return doc->Root; }
    // Nothing pending: no flag, no timer, nothing recorded.
    void settle();

    // Owns the host, the core object and the registry. The three pointers below lead into it and
    // are valid from init() until it is reset.
    std::unique_ptr<RegistryRig> m_rig;
    RecordingRegistryHost *m_host = nullptr;
    FakeCoreBase *m_core = nullptr;
    KItemRegistry *m_registry = nullptr;
};

void TstKItemRegistry::init()
{
    // A new rig for each test, so values changed by one test do not reach the next.
    m_rig.reset(new RegistryRig);
    m_host = &m_rig->host;
    m_core = &m_rig->core;
    m_registry = &m_rig->registry;
    KItemRegistry &r = *m_registry;
    QVERIFY(loadRegistryFixture(r, r.toolsDocument(), QStringLiteral("tools.xml")));
    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), QStringLiteral("variables.xml")));
    QVERIFY(loadRegistryFixture(r, r.plcDocument(), QStringLiteral("plc.xml")));
    QVERIFY(loadRegistryFixture(r, r.readOnlyDocument(), QStringLiteral("readonly.xml")));
    // Loading may itself set the flag or start a timer; without this the first check of a test
    // could see that instead of the test's own effect.
    settle();
}

void TstKItemRegistry::cleanup()
{
    m_rig.reset();
}

void TstKItemRegistry::settle()
{
    // A timer started by one step would still be active at the next check, so both are stopped by
    // hand. Item values are left alone: steps after a settle() build on the values set before it.
    m_registry->toolsSaveTimer()->stop();
    m_registry->plcPushTimer()->stop();
    m_registry->setVariablesChanged(false);
    m_host->clear();
}

void TstKItemRegistry::lookups()
{
    KItemRegistry &r = *m_registry;
    KXmlItem *octal = r.getItem("octal");
    QVERIFY(octal);
    // The document is told by the parent: plain names lie under the root of the variables, "tool-"
    // names under the root of the tools.
    QCOMPARE(octal->Parent, rootOf(r.variablesDocument()));
    KXmlItem *tool = r.getItem("tool-length-offset-1-x");
    QVERIFY(tool);
    QCOMPARE(tool->Parent, rootOf(r.toolsDocument()));

    // A "plc-var-" name that no variables item carries: the PLC item of that "pname".
    KXmlItem *speed = r.getItem("plc-var-speed");
    QVERIFY(speed);
    QCOMPARE(speed->attribute("name"), QString("plc-speed"));
    // Both lookups lead to one and the same item, although its "name" is "plc-speed" and not the
    // name asked for.
    QCOMPARE(speed, r.getPItem("plc-var-speed"));

    // The read-only document is the last resort, and never changed by name.
    KXmlItem *ro = r.getItem("ro-only");
    QVERIFY(ro);
    QCOMPARE(ro->Value, 42.0);
    // getItem() finds the read-only item but setItem() answers null for it, so a successful lookup
    // does not mean that the name can be set.
    QCOMPARE(r.setItem("ro-only", 1.0), static_cast<KXmlItem *>(nullptr));
    QCOMPARE(ro->Value, 42.0);
    QVERIFY(m_host->announced.isEmpty());

    QVERIFY(!r.getItem("missing"));
    // An empty name is no item, not the document's root.
    QVERIFY(!r.getItem(QString()));
    QVERIFY(!r.getPItem(QString()));

    QCOMPARE(r.getPItemValue("plc-var-speed"), 4.0);
    // A missing PLC item reads as -1, while getItemValue() with a flag gives 0 and clears the
    // flag. Without the flag, callers cannot tell a missing item from one that holds -1.
    QCOMPARE(r.getPItemValue("plc-var-missing"), -1.0);
    KXmlItem *function = r.getPFunc("12");
    QVERIFY(function);
    QCOMPARE(function->Tag, QString("plc-function"));
    // Functions and variables of the PLC document are looked up apart: the name of a variable
    // finds no function.
    QVERIFY(!r.getPFunc("plc-speed"));

    bool ok = false;
    QCOMPARE(r.getItemValue("fraction", ok), 2.5);
    QVERIFY(ok);
    // The home document only.
    QCOMPARE(r.getItemValue("plc-var-speed", ok), 0.0);
    QVERIFY(!ok);
    QCOMPARE(r.getItemValue("ro-only", ok), 0.0);
    QVERIFY(!ok);

    QVERIFY(!r.getScreenItem("octal"));
    QXmlStreamReader reader(QByteArray("<zelcnc-screen-custom><gitem name=\"panel\"/>"
                                       "</zelcnc-screen-custom>"));
    // parseSettings() is handed the reader already standing on the root element, so this step has
    // to come first.
    QVERIFY(reader.readNextStartElement());
    r.parseSettings(reader, r.screenDocument(), "cnc-screen-custom.xml", nullptr);
    QVERIFY(r.getScreenItem("panel"));
    // Items of the screen document are reached through getScreenItem(); getItem() does not search
    // there.
    QVERIFY(!r.getItem("panel"));
}

void TstKItemRegistry::getItemValueCreatesOnlyGVariableItems()
{
    KItemRegistry &r = *m_registry;
    // Reading a missing G-variable creates its item with the value 0 and sets the change flag, so
    // this getter is not free of side effects. Names of other kinds give -1 and create nothing, as
    // the steps after settle() show.
    QCOMPARE(r.getItemValue("cnc-gvariable-1234"), 0.0);
    KXmlItem *created = r.getItem("cnc-gvariable-1234");
    QVERIFY(created);
    QCOMPARE(created->Parent, rootOf(r.variablesDocument()));
    QCOMPARE(created->Tag, QString("value"));
    QVERIFY(r.variablesChanged());

    settle();
    QCOMPARE(r.getItemValue("plc-var-missing"), -1.0);
    QVERIFY(!r.getItem("plc-var-missing"));
    QCOMPARE(r.getItemValue("other-missing"), -1.0);
    QVERIFY(!r.getItem("other-missing"));
    QVERIFY(!r.variablesChanged());

    QCOMPARE(r.getItemValue("plc-var-speed"), 4.0);
    QCOMPARE(r.getItemValue("tool-length-offset-1-y"), 2.5);
    // The read-only document is not searched.
    QCOMPARE(r.getItemValue("ro-only"), -1.0);
}

void TstKItemRegistry::addItemStoresWithoutClampingSetItemClamps()
{
    KItemRegistry &r = *m_registry;
    KXmlItem *bound = r.getItem("cnc-gvariable-100");
    QVERIFY(bound);
    QCOMPARE(bound->Maximum, 10.0);

    // The item's maximum is 10, yet addItem() stores 20 as given: it sets the flag, but neither
    // limits the value nor passes it to the core object, the announcements or the displays.
    QCOMPARE(r.addItem("cnc-gvariable-100", 20.0), bound);
    QCOMPARE(bound->Value, 20.0);
    QCOMPARE(m_core->variables[100], 0.0); // no write-through
    QVERIFY(r.variablesChanged());
    QVERIFY(m_host->announced.isEmpty());
    QVERIFY(m_host->shown.isEmpty());

    settle();
    // Here 30 is cut to the maximum of 10, and it is the cut value that reaches G-variable 100 of
    // the core object.
    QCOMPARE(r.setItem("cnc-gvariable-100", 30.0), bound);
    QCOMPARE(bound->Value, 10.0);
    QCOMPARE(m_core->variables[100], 10.0);
    QCOMPARE(m_host->announced.size(), 1);
    QCOMPARE(m_host->shown.size(), 1);

    // The same value again changes nothing and marks nothing.
    settle();
    // The item holds 10 from the setItem() above, so this addItem() finds no change and leaves the
    // flag clear.
    QCOMPARE(r.addItem("cnc-gvariable-100", 10.0), bound);
    QVERIFY(!r.variablesChanged());
}

void TstKItemRegistry::addItemCreatesInTheHomeDocument()
{
    KItemRegistry &r = *m_registry;
    KXmlItem *tool = r.addItem("tool-diameter-1", 6.0);
    QVERIFY(tool);
    QCOMPARE(tool->Parent, rootOf(r.toolsDocument()));
    // New items go to the end of the document, so an item of the same name further up would still
    // be found first.
    QCOMPARE(rootOf(r.toolsDocument())->Children.last(), tool);
    QCOMPARE(tool->Tag, QString("value"));
    QCOMPARE(tool->Value, 6.0);
    QCOMPARE(tool->attribute("name"), QString("tool-diameter-1"));
    // Unbound until the profile is loaded again: the reset range.
    QCOMPARE(tool->Maximum, 1e20);
    // The two documents note a change differently: a tool item starts the delayed save, a variable
    // sets the flag. Each case below also checks that the other mark stays off.
    QVERIFY(r.toolsSaveTimer()->isActive());
    QCOMPARE(r.toolsSaveTimer()->interval(), 100);
    QVERIFY(!r.variablesChanged());

    settle();
    KXmlItem *variable = r.addItem("new-variable", 3);
    QCOMPARE(variable->Parent, rootOf(r.variablesDocument()));
    QCOMPARE(variable->Value, 3.0);
    QVERIFY(r.variablesChanged());
    QVERIFY(!r.toolsSaveTimer()->isActive());
}

void TstKItemRegistry::addItemText()
{
    KItemRegistry &r = *m_registry;
    KXmlItem *octal = r.getItem("octal");
    // A text turns an existing number item into a "text-value" element. The pointer stays the
    // same, and the flag is not set although the content changed.
    QCOMPARE(r.addItem("octal", QString("abc")), octal);
    QCOMPARE(octal->Tag, QString("text-value"));
    QCOMPARE(octal->TextValue, QString("abc"));
    QVERIFY(!r.variablesChanged());

    // A found tool item starts no save; a new one with a text does.
    QVERIFY(r.addItem("tool-name-2", QString("mill")));
    QVERIFY(!r.toolsSaveTimer()->isActive());
    // A new tool item with an empty text is still returned, but it starts no save; the one with
    // "x" below does.
    QVERIFY(r.addItem("tool-empty", QString()));
    QVERIFY(!r.toolsSaveTimer()->isActive());
    KXmlItem *created = r.addItem("tool-new", QString("x"));
    QCOMPARE(created->Parent, rootOf(r.toolsDocument()));
    QCOMPARE(created->Tag, QString("text-value"));
    QVERIFY(r.toolsSaveTimer()->isActive());
    QCOMPARE(r.toolsSaveTimer()->interval(), 100);

    // With an element name: the save follows a change of the text, found or created.
    settle();
    // The third argument becomes the element name even if the text stays "mill". Changing the name
    // alone starts no save; the change to "saw" does.
    KXmlItem *name = r.addItem("tool-name-2", QString("mill"), QString("gitem"));
    QCOMPARE(name->Tag, QString("gitem"));
    QVERIFY(!r.toolsSaveTimer()->isActive());
    r.addItem("tool-name-2", QString("saw"), QString("gitem"));
    QVERIFY(r.toolsSaveTimer()->isActive());
    QCOMPARE(name->TextValue, QString("saw"));
    QVERIFY(!r.variablesChanged());

    // A PLC item found by its "pname" takes the name it was asked by.
    KXmlItem *plc = r.addItem("plc-var-noname", QString("t"));
    QCOMPARE(plc->attribute("name"), QString("plc-var-noname"));
}

void TstKItemRegistry::appendItemAlwaysAppends()
{
    KItemRegistry &r = *m_registry;
    KXmlItem *root = rootOf(r.variablesDocument());
    const int before = root->Children.size();
    r.appendItem("fraction", "second");
    // appendItem() does not look for an existing item, so the document now holds two items named
    // "fraction".
    QCOMPARE(root->Children.size(), before + 1);
    KXmlItem *appended = root->Children.last();
    QCOMPARE(appended->Tag, QString("text-value"));
    QCOMPARE(appended->TextValue, QString("second"));
    // A lookup gives the first match, so the earlier item with 2.5 hides the appended one.
    QCOMPARE(r.getItem("fraction")->Value, 2.5);
    QVERIFY(!r.toolsSaveTimer()->isActive());

    r.appendItem("tool-note", "n");
    QCOMPARE(rootOf(r.toolsDocument())->Children.last()->TextValue, QString("n"));
    QVERIFY(r.toolsSaveTimer()->isActive());
}

void TstKItemRegistry::setItemText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("variablesChanged");
    QTest::addColumn<bool>("toolsSave");
    QTest::addColumn<bool>("exists");
    // The columns after the text are the returned result, the change flag, whether the tools' save
    // timer runs, and whether the item exists afterwards.
    QTest::newRow("variable, same text") << "filename-nc-operate"
                                         << "job.nc" << true << false << false << true;
    QTest::newRow("variable, new text") << "filename-nc-operate"
                                        << "other.nc" << true << true << false << true;
    QTest::newRow("missing variable") << "missing"
                                      << "x" << false << false << false << false;
    QTest::newRow("tool, same text") << "tool-name-2"
                                     << "drill" << true << false << false << true;
    QTest::newRow("tool, new text") << "tool-name-2"
                                    << "saw" << true << false << true << true;
    // A missing tool item is created from the text and counts as a success, whereas a missing
    // variable is refused with false and stays missing.
    QTest::newRow("missing tool") << "tool-name-9"
                                  << "tap" << true << false << true << true;
}

void TstKItemRegistry::setItemText()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, result);
    KItemRegistry &r = *m_registry;
    QCOMPARE(r.setItem(name, text), result);
    // QTEST compares with the column of the given name in the current row, so these expectations
    // need no QFETCH.
    QTEST(r.variablesChanged(), "variablesChanged");
    QTEST(r.toolsSaveTimer()->isActive(), "toolsSave");
    KXmlItem *item = r.getItem(name);
    QTEST(item != nullptr, "exists");
    if (item)
        QCOMPARE(item->TextValue, text);
    // Neither applied nor announced.
    QVERIFY(m_host->announced.isEmpty());
    QVERIFY(m_host->appliedTexts.isEmpty());
}

void TstKItemRegistry::setItemByNameMarksNothingForVariables()
{
    KItemRegistry &r = *m_registry;
    KXmlItem *item = r.setItem("laser-power", 50.0);
    QVERIFY(item);
    QCOMPARE(item->Value, 50.0);
    // The host records the item's message, "Power", and not its name "laser-power".
    QCOMPARE(m_host->announced, QStringList{"Power"});
    QCOMPARE(m_host->shown.size(), 1);
    // By name, a changed variable is announced and shown but leaves the flag clear;
    // setItemByPointer() checks that the pointer overload does set it.
    QVERIFY(!r.variablesChanged());

    KXmlItem *tool = r.setItem("tool-length-offset-1-x", 3.0);
    QCOMPARE(tool->Value, 3.0);
    QVERIFY(r.toolsSaveTimer()->isActive());

    // A missing tool item is created as a number; a missing variable is not.
    KXmlItem *created = r.setItem("tool-new-offset", 4.0);
    QVERIFY(created);
    QCOMPARE(created->Parent, rootOf(r.toolsDocument()));
    QVERIFY(!r.setItem("missing", 4.0));
    QVERIFY(!r.getItem("missing"));
}

void TstKItemRegistry::setItemByPointer()
{
    KItemRegistry &r = *m_registry;
    // The pointer overload has no name to search by, so it picks the mark from the item itself:
    // flag for a variable, save timer for a tool, push timer for a PLC item.
    r.setItem(r.getItem("fraction"), 3.0);
    QCOMPARE(r.getItem("fraction")->Value, 3.0);
    QCOMPARE(m_host->announced.size(), 1);
    QCOMPARE(m_host->shown.size(), 1);
    QVERIFY(r.variablesChanged());
    QVERIFY(!r.plcPushTimer()->isActive());

    settle();
    r.setItem(r.getItem("tool-length-offset-1-y"), 9.0);
    QVERIFY(r.toolsSaveTimer()->isActive());
    QVERIFY(!r.variablesChanged());

    // An item without a name is a PLC item.
    settle();
    // This item can be fetched by its "pname" alone, as it has no "name".
    KXmlItem *thc = r.getPItem("plc-var-thc-enabled");
    r.setItem(thc, 1.0);
    QCOMPARE(thc->Value, 1.0);
    QVERIFY(r.plcPushTimer()->isActive());
    QCOMPARE(r.plcPushTimer()->interval(), 50);
    QVERIFY(!r.variablesChanged());
    QVERIFY(!r.toolsSaveTimer()->isActive());

    // Unchanged, but its "pname" is a PLC variable: pushed all the same.
    settle();
    // The item already holds 4, so nothing is announced, yet the push timer starts.
    r.setItem(r.getPItem("plc-var-speed"), 4.0);
    QVERIFY(m_host->announced.isEmpty());
    QVERIFY(r.plcPushTimer()->isActive());

    settle();
    // A null item is accepted and has no effect, so the result of a failed lookup may be passed
    // straight in.
    r.setItem(static_cast<KXmlItem *>(nullptr), 1.0);
    QVERIFY(m_host->announced.isEmpty());
    QVERIFY(!r.plcPushTimer()->isActive());
}

void TstKItemRegistry::set123Item()
{
    KItemRegistry &r = *m_registry;
    // Unchanged: shown and announced, not marked.
    QVERIFY(r.set123Item("cnc-gvariable-100", 1.0));
    QCOMPARE(m_host->announced.size(), 1);
    QCOMPARE(m_host->shown.size(), 1);
    QVERIFY(!r.variablesChanged());

    // 12 exceeds the maximum and is stored as 10, which differs from the held 1 and therefore sets
    // the flag.
    QVERIFY(r.set123Item("cnc-gvariable-100", 12.0));
    QCOMPARE(r.getItem("cnc-gvariable-100")->Value, 10.0);
    QVERIFY(r.variablesChanged());
    QCOMPARE(m_host->announced.size(), 2);

    // The loaded offset is 1.5 already, so no save starts; 2.0 is a real change and starts one.
    QVERIFY(r.set123Item("tool-length-offset-1-x", 1.5));
    QVERIFY(!r.toolsSaveTimer()->isActive());
    QVERIFY(r.set123Item("tool-length-offset-1-x", 2.0));
    QVERIFY(r.toolsSaveTimer()->isActive());

    // A missing G-variable is refused and not created, in contrast to reading it through
    // getItemValue().
    QVERIFY(!r.set123Item("cnc-gvariable-999", 1.0));
    QVERIFY(!r.getItem("cnc-gvariable-999"));
}

void TstKItemRegistry::setPItem()
{
    KItemRegistry &r = *m_registry;
    {
        DebugCollector log;
        QVERIFY(!r.setPItem("plc-var-missing", 1.0));
        // The name stands bare after the text, as the line is searched for in the logs.
        QVERIFY(DebugCollector::lines().contains(
            "ZelCNC::setPItem: item not found: plc-var-missing"));
    }
    KXmlItem *speed = r.getPItem("plc-var-speed");
    // The difference of 0.0000005 is too small to count as a change: the item keeps exactly 4.0,
    // and nothing is announced or pushed.
    QCOMPARE(r.setPItem("plc-var-speed", 4.0000005), speed);
    QCOMPARE(speed->Value, 4.0);
    QVERIFY(m_host->announcedPlc.isEmpty());
    QVERIFY(!r.plcPushTimer()->isActive());

    QCOMPARE(r.setPItem("plc-var-speed", 7.0), speed);
    QCOMPARE(speed->Value, 7.0);
    // Changes made through setPItem() are recorded in a list of their own; the general one stays
    // empty.
    QCOMPARE(m_host->announcedPlc.size(), 1);
    QCOMPARE(m_host->shown.size(), 1);
    QVERIFY(m_host->announced.isEmpty());
    QVERIFY(r.plcPushTimer()->isActive());
    QCOMPARE(r.plcPushTimer()->interval(), 50);

    settle();
    r.setPItem(speed, 8.0);
    QCOMPARE(speed->Value, 8.0);
    QVERIFY(r.plcPushTimer()->isActive());
    settle();
    r.setPItem(static_cast<KXmlItem *>(nullptr), 8.0);
    QVERIFY(!r.plcPushTimer()->isActive());
}

void TstKItemRegistry::toggleItem_data()
{
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    // The value counts as on or off around one half, not by being exactly 0 or 1: 0.4 is off and
    // becomes 1, 0.6 is on and becomes 0. A negative value such as -3 counts as on.
    QTest::newRow("0.4") << 0.4 << 1.0;
    QTest::newRow("0.6") << 0.6 << 0.0;
    QTest::newRow("0") << 0.0 << 1.0;
    QTest::newRow("-3") << -3.0 << 0.0;
}

void TstKItemRegistry::toggleItem()
{
    QFETCH(double, before);
    QFETCH(double, after);
    KItemRegistry &r = *m_registry;
    KXmlItem *item = r.getItem("fraction");
    // Written straight into the field, so that no mark or record exists before the toggle.
    item->Value = before;
    r.toggleItem(item);
    QCOMPARE(item->Value, after);
    QCOMPARE(m_host->shown.size(), 1);
    // No message: not announced, but pushed all the same.
    QVERIFY(m_host->announcedPlc.isEmpty());
    QVERIFY(r.plcPushTimer()->isActive());

    r.toggleItem(r.getItem("laser-power"));
    // A toggle announces through the PLC list even for an item of the variables document.
    QCOMPARE(m_host->announcedPlc, QStringList{"Power"});
    r.toggleItem(nullptr);
    // One for each of the two real items; the null toggle adds none.
    QCOMPARE(m_host->shown.size(), 2);
}

void TstKItemRegistry::changeItemByName()
{
    KItemRegistry &r = *m_registry;
    // The second argument counts steps, not units. Two steps down give 4.0 here and one step up
    // gives 5.5 in changeItemByPointer(), which fits a start of 5.0 and a step of 0.5.
    QCOMPARE(r.changeItem("stepped", -2), 4.0);
    QCOMPARE(r.getItem("stepped")->Value, 4.0);
    // Clamped at the minimum.
    QCOMPARE(r.changeItem("limited", -2), 4.5);
    QVERIFY(r.variablesChanged());
    QCOMPARE(m_host->announced.size(), 2);
    QCOMPARE(m_host->shown.size(), 2);
    // Applied: not a numeric setting, so as a whole-number text.
    QCOMPARE(m_host->appliedValues.last().first, QString("limited"));
    QCOMPARE(m_host->appliedValues.last().second, 4.5);
    // The text is rounded to a whole number, 4.5 becoming "5", while the numeric record above
    // keeps 4.5.
    QCOMPARE(m_host->appliedTexts.last().second, QString("5"));

    settle();
    // The host now accepts the value as a numeric setting, so no text has to follow.
    m_host->numericSettings = true;
    QCOMPARE(r.changeItem("laser-power", 1), 110.0);
    QCOMPARE(m_host->announced, QStringList{"Power"});
    QVERIFY(m_host->appliedTexts.isEmpty());

    settle();
    // The loaded 1.5 plus one step of 1.
    QCOMPARE(r.changeItem("tool-length-offset-1-x", 1), 2.5);
    QVERIFY(r.toolsSaveTimer()->isActive());
    QVERIFY(!r.variablesChanged());

    settle();
    DebugCollector log;
    // A missing item yields 0.0, which an existing item could also return; the log line is what
    // tells the two apart.
    QCOMPARE(r.changeItem("missing", 1), 0.0);
    QVERIFY(DebugCollector::lines().join('\n').contains("ZelCNC::changeItem: item not found:"));
}

void TstKItemRegistry::changeItemPlcItems()
{
    KItemRegistry &r = *m_registry;
    // By "name" in the PLC document.
    QCOMPARE(r.changeItem("plc-speed", 1), 6.0);
    QCOMPARE(m_host->announcedPlc.size(), 1);
    QVERIFY(m_host->announced.isEmpty());
    QVERIFY(m_host->appliedValues.isEmpty());
    QVERIFY(r.plcPushTimer()->isActive());
    QVERIFY(!r.variablesChanged());
    QVERIFY(m_host->thcStates.isEmpty());

    // By "pname": the torch height control switch also reaches the core object.
    settle();
    QCOMPARE(r.changeItem("plc-var-thc-enabled", 1), 1.0);
    QCOMPARE(r.getPItem("plc-var-thc-enabled")->Value, 1.0);
    // Recorded as the whole number 1, and once: the change of "plc-speed" above left this list
    // empty.
    QCOMPARE(m_host->thcStates, QVector<int>{1});
    QVERIFY(r.plcPushTimer()->isActive());
}

void TstKItemRegistry::changeItemByPointer()
{
    KItemRegistry &r = *m_registry;
    r.changeItem(r.getItem("stepped"), 1);
    QCOMPARE(r.getItem("stepped")->Value, 5.5);
    QCOMPARE(m_host->announced.size(), 1);
    QCOMPARE(m_host->appliedValues.size(), 1);
    QVERIFY(r.variablesChanged());
    // A plain variable does not start the push to the PLC.
    QVERIFY(!r.plcPushTimer()->isActive());

    settle();
    // Through the pointer, a PLC item is pushed and also sets the variables' flag; by name, in
    // changeItemPlcItems(), the flag stays clear.
    r.changeItem(r.getPItem("plc-var-speed"), 1);
    QCOMPARE(r.getPItem("plc-var-speed")->Value, 6.0);
    QVERIFY(r.plcPushTimer()->isActive());
    // Marked by its "name", which is no tool name.
    QVERIFY(r.variablesChanged());

    settle();
    r.changeItem(r.getItem("tool-diameter-2"), 1);
    QVERIFY(r.toolsSaveTimer()->isActive());
    QVERIFY(!r.variablesChanged());
    r.changeItem(static_cast<KXmlItem *>(nullptr), 1);
}

void TstKItemRegistry::updateItemText()
{
    KItemRegistry &r = *m_registry;
    const int before = rootOf(r.variablesDocument())->Children.size();
    // The item does not exist yet: updateItem() with a text creates it and hands the text to the
    // host, which is why the document grows by one.
    r.updateItem("cnc-dnc-filter", QString("*.nc"));
    KXmlItem *filter = r.getItem("cnc-dnc-filter");
    QVERIFY(filter);
    QCOMPARE(filter->Tag, QString("text-value"));
    QCOMPARE(filter->TextValue, QString("*.nc"));
    QCOMPARE(rootOf(r.variablesDocument())->Children.size(), before + 1);
    QCOMPARE(m_host->appliedTexts.size(), 1);
    QCOMPARE(m_host->appliedTexts.first().first, QString("cnc-dnc-filter"));
    QCOMPARE(m_host->appliedTexts.first().second, QString("*.nc"));

    r.updateItem("filename-nc-operate", QString("b.nc"));
    QCOMPARE(r.getItem("filename-nc-operate")->TextValue, QString("b.nc"));
    QCOMPARE(m_host->appliedTexts.size(), 2);
    // Neither the creation nor the new text set the flag or caused an announcement.
    QVERIFY(!r.variablesChanged());
    QVERIFY(m_host->announced.isEmpty());
}

void TstKItemRegistry::updateItemValue()
{
    KItemRegistry &r = *m_registry;
    double value = 20;
    // The value is passed by reference and comes back limited, 20 as 10, so the caller holds what
    // was stored. The last argument decides whether the display is updated.
    QVERIFY(r.updateItem("limited", value, false));
    QCOMPARE(value, 10.0);
    QCOMPARE(r.getItem("limited")->Value, 10.0);
    QVERIFY(m_host->shown.isEmpty());
    QCOMPARE(m_host->appliedValues.size(), 1);
    QVERIFY(r.variablesChanged());

    settle();
    value = 10;
    // With true the display is refreshed even though 10 is already stored; the setting is applied
    // again and the flag set only on a change.
    QVERIFY(r.updateItem("limited", value, true));
    QCOMPARE(m_host->shown.size(), 1);
    QVERIFY(m_host->appliedValues.isEmpty());
    QVERIFY(!r.variablesChanged());

    value = 1;
    QVERIFY(r.updateItem("tool-diameter-2", value, true));
    QVERIFY(r.toolsSaveTimer()->isActive());
    QVERIFY(!r.updateItem("missing", value, true));
}

void TstKItemRegistry::removeItemUsesTheHomeDocument()
{
    KItemRegistry &r = *m_registry;
    // "cnc-toolchanger-" begins with "cnc-tool": it lives in the tools document, and is
    // removed from there.
    QVERIFY(r.getItem("cnc-toolchanger-pots"));
    r.removeItem("cnc-toolchanger-pots");
    QVERIFY(!r.getItem("cnc-toolchanger-pots"));

    r.removeItem("tool-length-offset-1-x");
    QVERIFY(!r.getItem("tool-length-offset-1-x"));
    // The name has to match in full: the item for y stays when the one for x is removed.
    QVERIFY(r.getItem("tool-length-offset-1-y"));

    // Only the first of two items of a name.
    QCOMPARE(r.getItem("cnc-gvariable-5785")->Value, 1.0);
    r.removeItem("cnc-gvariable-5785");
    QCOMPARE(r.getItem("cnc-gvariable-5785")->Value, 2.0);

    const int count = rootOf(r.variablesDocument())->Children.size();
    // An unknown name and an empty one are both ignored; the empty one must not match the root,
    // which has no name to compare.
    r.removeItem("missing");
    r.removeItem(QString());
    QCOMPARE(rootOf(r.variablesDocument())->Children.size(), count);
}

void TstKItemRegistry::addPItemCanBeFoundAgain()
{
    KItemRegistry &r = *m_registry;
    KXmlItem *created = r.addPItem("plc-var-new", 3.0);
    QVERIFY(created);
    // The new element takes the requested name as its tag, and getPItem() has to find it in that
    // form too.
    QCOMPARE(created->Tag, QString("plc-var-new"));
    QCOMPARE(created->Value, 3.0);
    QCOMPARE(created->Parent, rootOf(r.plcDocument()));
    QCOMPARE(r.getPItem("plc-var-new"), created);
    // The second call finds the item made by the first and updates it, so repeated calls do not
    // pile up duplicates.
    QCOMPARE(r.addPItem("plc-var-new", 5.0), created);
    QCOMPARE(created->Value, 5.0);
    QCOMPARE(r.getPItemValue("plc-var-new"), 5.0);

    KXmlItem *speed = r.getPItem("plc-var-speed");
    // An item loaded from the profile is found by its "pname" and changed in place.
    QCOMPARE(r.addPItem("plc-var-speed", 9.0), speed);
    QCOMPARE(speed->Value, 9.0);
}

// A second thread's lookups, changes and removals wait while another thread holds the
// document lock, and go through once it is released.
void TstKItemRegistry::operationsWaitForTheDocumentLock()
{
    KItemRegistry &r = *m_registry;
    std::atomic<bool> done{false};
    std::unique_ptr<std::thread> other;
    {
        // Taken before the thread starts, so that the other thread cannot get in first.
        QMutexLocker lock(r.documentLock());
        other.reset(new std::thread([&] {
            r.addItem(QStringLiteral("locked-new"), 2.0);
            r.removeItem(QStringLiteral("cnc-gvariable-5785"));
            // Set after the addition, the removal and the lookup, so it turns true once all three
            // have gone through.
            done = r.getItem(QStringLiteral("locked-new")) != nullptr;
        }));
        // The time is what is measured: 200 ms on, the other thread is still held.
        QTest::qWait(200);
        QVERIFY(!done.load());
        // This thread calls getItem() while holding the lock, so the lock has to admit its owner
        // again. The old values show that the other thread has changed nothing yet.
        QCOMPARE(r.getItem("cnc-gvariable-5785")->Value, 1.0);
        QVERIFY(!r.getItem("locked-new"));
    }
    // Joined after the block has released the lock; inside it, both threads would wait for each
    // other.
    other->join();
    QVERIFY(done.load());
    QCOMPARE(r.getItem("cnc-gvariable-5785")->Value, 2.0);
}

// The displays of the screens live on after the core object's items: the registry's end
// leaves none of them with a pointer to an item, and no item of another owner is touched.
void TstKItemRegistry::displaysForgetTheItemsOnDestruction()
{
    KItemRegistry &r = *m_registry;
    KDisplayBase listed;
    KDisplayBase tooled;
    KDisplayBase plc;
    KDisplayBase elsewhere;
    KXmlItem outside;
    r.configItems.append(KXmlItem());
    // The reference is taken after append(), as adding to the list may move its elements.
    KXmlItem &config = r.configItems.last();
    // The link runs both ways, from the item to its display and back, and the test has to set both
    // ends by hand.
    config.Display = &listed;
    listed.item = &config;
    KXmlItem *tool = r.getItem("tool-length-offset-1-x");
    KXmlItem *speed = r.getItem("plc-var-speed");
    QVERIFY(tool && speed);
    tool->Display = &tooled;
    tooled.item = tool;
    speed->Display = &plc;
    plc.item = speed;
    // A display that moved on to another item keeps that one.
    KXmlItem *octal = r.getItem("octal");
    QVERIFY(octal);
    // octal still names this display, but the display names another item. The registry therefore
    // has to compare the display's own pointer before clearing it.
    octal->Display = &elsewhere;
    elsewhere.item = &outside;
    outside.Display = &elsewhere;

    // Destroys the registry while the displays above are still alive. cleanup() later resets an
    // empty pointer, which does nothing.
    m_rig.reset();
    m_registry = nullptr;
    for (KDisplayBase *display : {&listed, &tooled, &plc})
        QCOMPARE(display->item, nullptr);
    // Clearing through octal's outdated link would have set this pointer to null.
    QCOMPARE(elsewhere.item, &outside);
    QCOMPARE(outside.Display, &elsewhere);
}

ZEL_TEST(TstKItemRegistry)
#include "tst_kitemregistry.moc"
