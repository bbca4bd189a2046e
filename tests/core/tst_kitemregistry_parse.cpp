/*
 * Feeds profile fixtures and inline XML to the registry's parsers and checks what they leave
 * behind: item trees, flat lists of configuration items, values handed to a recording host, and
 * log lines. A test loads its fixtures into a new rig and then reads the outcome through getItem,
 * the host's records or a collector set up before the load. Order matters for links from a
 * configuration list, since the variables they name have to be loaded first. The include tests
 * point the global profile settings at a temporary directory and put them back afterwards.
 */
#include "registryfixture.h"

#include <core/kglobal.h>
#include <core/kitemregistry.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The result points into `list`, so it is good only as long as the list lives and is not changed.
// Null when no item has the name; the first one when several do.
static const KXmlItem *itemNamed(const QList<KXmlItem> &list, const QString &name)
{
    for (const KXmlItem &item : list) {
        if (item.attribute(QStringLiteral("name")) == name)
            return &item;
    }
    return nullptr;
}

// The profile parsers: documents and flat lists from the files of data/registry.
class TstKItemRegistryParse : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolElementsMoveToTheToolsDocument();
    void numbers_data();
    void numbers();
    void valuesReachTheSettingsReaders();
    void itemMadeWhileReadingGoesToTheTop();
    void textRadioButtonAppliesItsListEntry();
    void messagesAndLinks();
    void whitespaceEmptiesTheCurrentText();
    void malformedDocumentKeepsTheRegistryConsistent();
    void configList();
    void linkInConfigWaitsForTheVariables();
    void removedItemUnlinksItsMirrors_data();
    void removedItemUnlinksItsMirrors();
    void malformedConfigIsLoggedWithFileAndLine();
    void includeFilesAreReadOnce();
    void missingIncludeFile();
    void validateXml();

private:
    KXmlItem *rootOf(KXmlConfig *doc) { return doc->Root; }

    // Owns the host and the registry that the two pointers below refer to; both are valid from
    // init until cleanup.
    std::unique_ptr<RegistryRig> m_rig;
    RecordingRegistryHost *m_host = nullptr;
    KItemRegistry *m_registry = nullptr;
};

void TstKItemRegistryParse::init()
{
    m_rig.reset(new RegistryRig);
    m_host = &m_rig->host;
    m_registry = &m_rig->registry;
}

void TstKItemRegistryParse::cleanup()
{
    m_rig.reset();
}

void TstKItemRegistryParse::toolElementsMoveToTheToolsDocument()
{
    KItemRegistry &r = *m_registry;
    // The collector has to exist before the load, because the line checked next is logged during
    // parsing.
    DebugCollector log;
    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), "variables.xml"));
    QVERIFY(DebugCollector::lines().join('\n').contains("MoveToTool.XML::"));

    KXmlItem *tools = rootOf(r.toolsDocument());
    // Both offsets arrive in file order as direct children of the tools root, without the group
    // that held them in the variables file.
    QCOMPARE(tools->Children.size(), 2);
    QCOMPARE(tools->Children.at(0)->attribute("name"), QString("tool-length-offset-1-x"));
    QCOMPARE(tools->Children.at(1)->attribute("name"), QString("tool-length-offset-1-y"));
    QCOMPARE(tools->Children.at(1)->Value, 2.5);
    // What lies inside a moved element moves with it.
    QCOMPARE(tools->Children.at(1)->Messages, QStringList{"Offset Y"});
    QCOMPARE(tools->Children.at(1)->Children.size(), 1);
    QCOMPARE(r.getItem("tool-length-offset-1-x")->Value, 1.5);
    // Moving elements changes the tools document, so its delayed save is already scheduled when
    // the load returns.
    QVERIFY(r.toolsSaveTimer()->isActive());
    QCOMPARE(r.toolsSaveTimer()->interval(), 300);

    // The group stays in the variables document, emptied; its next sibling comes beside it.
    KXmlItem *variables = rootOf(r.variablesDocument());
    KXmlItem *group = variables->findByName("tool-table");
    QVERIFY(group);
    QVERIFY(group->Children.isEmpty());
    QCOMPARE(group->Parent, variables);
    KXmlItem *after = r.getItem("after-tools");
    QCOMPARE(after->Parent, variables);
    QCOMPARE(variables->Children.indexOf(after), variables->Children.indexOf(group) + 1);

    QCOMPARE(r.variablesDocument()->RootName, QString("zelcnc-variables"));
    QVERIFY(r.variablesDocument()->FileName.endsWith("variables.xml"));
    // Reading leaves Tail at the root in both documents, so the next item added goes to the top
    // level and not into the last element read.
    QCOMPARE(r.variablesDocument()->Tail, variables);
    QCOMPARE(r.toolsDocument()->Tail, tools);
    // The tools document keeps its own file name.
    QVERIFY(!r.toolsDocument()->FileName.endsWith("registry/variables.xml"));
}

// The numbers follow C notation: 010 is octal and gives 8, and 0x10 gives 16. 08 is no valid octal
// number, so it is read as a double and also gives 8.
void TstKItemRegistryParse::numbers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::newRow("010 octal") << "octal" << 8.0;
    QTest::newRow("08 as a double") << "not-octal" << 8.0;
    QTest::newRow("0x10 hexadecimal") << "hexadecimal" << 16.0;
    QTest::newRow("2.5") << "fraction" << 2.5;
}

void TstKItemRegistryParse::numbers()
{
    QFETCH(QString, name);
    KItemRegistry &r = *m_registry;
    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), "variables.xml"));
    KXmlItem *item = r.getItem(name);
    QVERIFY(item);
    // QTEST compares with the "value" column of the current row.
    QTEST(item->Value, "value");
}

void TstKItemRegistryParse::valuesReachTheSettingsReaders()
{
    KItemRegistry &r = *m_registry;
    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), "variables.xml"));
    // Both duplicates are applied in file order; lookups find the first.
    QVector<double> gvariable;
    // The host records each application in order, so the duplicates show up as 1 and then 2,
    // whereas a lookup in the tree sees just the first item.
    for (const auto &applied : m_host->appliedValues) {
        if (applied.first == QLatin1String("cnc-gvariable-5785"))
            gvariable << applied.second;
    }
    QCOMPARE(gvariable, (QVector<double>{1, 2}));
    QCOMPARE(r.getItem("cnc-gvariable-5785")->Value, 1.0);

    KXmlItem *operate = r.getItem("filename-nc-operate");
    QCOMPARE(operate->TextValue, QString("job.nc"));
    QVERIFY(m_host->appliedTexts.contains({QString("filename-nc-operate"), QString("job.nc")}));
    // Containers are no settings.
    for (const auto &applied : m_host->appliedValues)
        QVERIFY(!applied.first.isEmpty());
}

// A setting's effect may add an item while the parser is still inside an element. The new item has
// to land at the top level and must not disturb where the following elements go.
void TstKItemRegistryParse::itemMadeWhileReadingGoesToTheTop()
{
    KItemRegistry &r = *m_registry;
    // The check of the name limits the effect to one addition; the call for "second" adds nothing.
    m_host->onValue = [&r](KXmlItem *item) {
        if (item->attribute(QStringLiteral("name")) == QLatin1String("first"))
            r.addItem(QStringLiteral("made"), 5.0);
    };
    QXmlStreamReader reader(QStringLiteral("<zelcnc-variables><value name=\"first\">1</value>"
                                           "<group><value name=\"second\">2</value></group>"
                                           "</zelcnc-variables>"));
    // parseSettings expects the reader on the root element, so the test steps there first.
    reader.readNextStartElement();
    r.parseSettings(reader, r.variablesDocument(), QStringLiteral("cnc-variables.xml"), nullptr);

    const QList<KXmlItem *> &top = rootOf(r.variablesDocument())->Children;
    QCOMPARE(top.size(), 3);
    QCOMPARE(top.at(0)->attribute("name"), QString("first"));
    // "first" was the element being read when "made" was added, so it is the one that could have
    // swallowed it.
    QVERIFY(top.at(0)->Children.isEmpty());
    QCOMPARE(top.at(1)->attribute("name"), QString("made"));
    QCOMPARE(top.at(1)->Value, 5.0);
    // The group was read after the addition and therefore follows "made", with "second" still
    // inside it.
    QCOMPARE(top.at(2)->Tag, QString("group"));
    QCOMPARE(top.at(2)->Children.size(), 1);
    QCOMPARE(r.getItem("second")->Value, 2.0);
    QCOMPARE(r.variablesDocument()->Tail, rootOf(r.variablesDocument()));
}

void TstKItemRegistryParse::textRadioButtonAppliesItsListEntry()
{
    KItemRegistry &r = *m_registry;
    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), "variables.xml"));
    // For an item with such a list the host gets the chosen entry as text, here "on", and no
    // number.
    QCOMPARE(r.getItem("mode")->List, (QStringList{"off", "on"}));
    QVERIFY(m_host->appliedTexts.contains({QString("mode"), QString("on")}));
    // For "mode-beyond" nothing is handed over, neither a text here nor a number below.
    for (const auto &applied : m_host->appliedTexts)
        QVERIFY(applied.first != QLatin1String("mode-beyond"));
    for (const auto &applied : m_host->appliedValues) {
        QVERIFY(applied.first != QLatin1String("mode"));
        QVERIFY(applied.first != QLatin1String("mode-beyond"));
    }
}

void TstKItemRegistryParse::messagesAndLinks()
{
    KItemRegistry &r = *m_registry;
    // The last argument is the list that takes the copies of action items and gitems; the
    // variables document is filled as usual.
    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), "variables.xml", &r.configItems));
    KXmlItem *power = r.getItem("laser-power");
    QCOMPARE(power->Value, 100.0);
    // The texts and their languages are parallel lists: entry 0 is the "en" text and entry 1 the
    // "ru" one.
    QCOMPARE(power->Messages, (QStringList{"Power", "Moshchnost"}));
    QCOMPARE(power->MessageLanguages, (QStringList{"en", "ru"}));
    QCOMPARE(power->Parent->attribute("name"), QString("laser"));

    // Action items and gitems are copied into the list; an empty action is no action.
    QVERIFY(itemNamed(r.configItems, "hotkey-stop"));
    QVERIFY(!itemNamed(r.configItems, "hotkey-none"));
    QVERIFY(itemNamed(r.configItems, "$octal"));
    // Just the hotkey with an action and the gitem; ordinary values stay out of the list.
    QCOMPARE(r.configItems.size(), 2);
    // The "$" gitem of the document mirrors into the item it names.
    KXmlItem *link = r.getItem("$octal");
    QVERIFY(link);
    // ISlot is the address of the item in the tree and not of a copy, so it depends on that item
    // staying alive.
    QCOMPARE(link->ISlot, r.getItem("octal"));
}

void TstKItemRegistryParse::whitespaceEmptiesTheCurrentText()
{
    KItemRegistry &r = *m_registry;
    MessageCollector messages;
    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), "whitespace.xml"));
    QCOMPARE(r.getItem("first")->Value, 5.0);
    // The emptied text is no number, so the value becomes 0 and one message is given; "first"
    // before it keeps its 5.
    QCOMPARE(r.getItem("second")->Value, 0.0);
    QCOMPARE(messages.texts(), QStringList{"XML Parser: error parsing value:"});
    QCOMPARE(messages.messages().first().level, 1);
    // Still handed to the settings reader.
    QCOMPARE(m_host->appliedValues.last().first, QString("second"));
}

void TstKItemRegistryParse::malformedDocumentKeepsTheRegistryConsistent()
{
    KItemRegistry &r = *m_registry;
    DebugCollector log;
    // The load reports success even though the XML is malformed; the error is found in the log,
    // with file and line.
    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), "broken-variables.xml"));
    const QString lines = DebugCollector::lines().join('\n');
    QVERIFY2(lines.contains("(2)Xreader: error:"), qPrintable(lines));
    QVERIFY2(lines.contains("broken-variables.xml"), qPrintable(lines));
    QVERIFY2(lines.contains("line: 7"), qPrintable(lines));

    // What was read before the error stays.
    QCOMPARE(r.getItem("before")->Value, 3.0);
    QCOMPARE(r.getItem("inside")->Value, 4.0);
    // The element is kept although its end tag was never read.
    QVERIFY(r.getItem("unclosed"));
    QVERIFY(!r.getItem("after"));
    // New items go to the top level, not into the element the file broke off in.
    KXmlItem *root = rootOf(r.variablesDocument());
    QCOMPARE(r.variablesDocument()->Tail, root);
    QCOMPARE(r.addItem("later", 1.0)->Parent, root);
}

void TstKItemRegistryParse::configList()
{
    KItemRegistry &r = *m_registry;
    QList<KXmlItem> list;
    // Configuration files go into a flat list of item copies, which the caller owns.
    QVERIFY(loadRegistryConfigFixture(r, "config.xml", &list));
    QCOMPARE(list.size(), 4);
    const KXmlItem *start = itemNamed(list, "key-start");
    QVERIFY(start);
    QCOMPARE(start->Messages, (QStringList{"Start", "Starten"}));
    QCOMPARE(start->MessageLanguages, (QStringList{"en", "de"}));
    QCOMPARE(start->ConfirmMessages, (QStringList{"Start the job?", "Job starten?", "Zapustit?"}));
    QCOMPARE(start->ConfirmLanguages, (QStringList{"en", "de", "ru"}));
    // Without the flag the items carry no mark; the second load below passes true and finds "yes".
    QVERIFY(start->attribute("included123").isEmpty());

    // Numbers go to the settings reader, in C notation, and stay on the list's item, where the
    // settings readers find a setting the variables document does not hold.
    QVERIFY(m_host->appliedValues.contains({QString("config-number"), 32.0}));
    QCOMPARE(itemNamed(list, "config-number")->Value, 32.0);
    QVERIFY(m_host->appliedTexts.contains({QString("config-text"), QString("abc")}));

    QList<KXmlItem> included;
    QVERIFY(loadRegistryConfigFixture(r, "config.xml", &included, true));
    QCOMPARE(itemNamed(included, "key-start")->attribute("included123"), QString("yes"));
}

void TstKItemRegistryParse::linkInConfigWaitsForTheVariables()
{
    KItemRegistry &r = *m_registry;
    QList<KXmlItem> early;
    QVERIFY(loadRegistryConfigFixture(r, "config.xml", &early));
    // The variables document is still empty, so the link has nothing to point to. The item is
    // listed all the same, with a null ISlot.
    QVERIFY(!itemNamed(early, "$octal")->ISlot);

    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), "variables.xml"));
    QList<KXmlItem> late;
    // The same file is read again, now that "octal" exists, and this time the link is made during
    // the read.
    QVERIFY(loadRegistryConfigFixture(r, "config.xml", &late));
    QCOMPARE(itemNamed(late, "$octal")->ISlot, r.getItem("octal"));
}

// In the first row the removed item is itself a link, mirrored by a second one. In the second the
// mirrored item goes only because its section is removed, so the unlinking has to reach the items
// inside.
void TstKItemRegistryParse::removedItemUnlinksItsMirrors_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("mirror");
    QTest::newRow("the mirrored item") << "$octal"
                                       << "$$octal";
    QTest::newRow("the section holding it") << "group"
                                            << "$inner";
}

void TstKItemRegistryParse::removedItemUnlinksItsMirrors()
{
    QFETCH(QString, removed);
    QFETCH(QString, mirror);
    KItemRegistry &r = *m_registry;
    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), "mirror-chain.xml", &r.configItems));
    // Looked up before the removal. The link is not what gets removed, so the pointer stays good
    // for the rest of the test.
    KXmlItem *link = r.getItem(mirror);
    QVERIFY(link);
    // Without a link to begin with, the checks after the removal would prove nothing.
    QVERIFY(link->ISlot);

    r.removeItem(removed);
    QVERIFY(!r.getItem(removed));
    // Writes freed memory when the link was left behind (an address-sanitizer build stops here).
    r.toggleItem(link);
    // Toggling still works on the link's own value without a partner: 0 becomes 1, and the second
    // call brings it back to 0.
    QCOMPARE(link->Value, 1.0);
    r.toggleItem(link);
    QCOMPARE(link->Value, 0.0);
    QVERIFY(!link->ISlot);
}

// The error is logged twice, under "(1)" and "(1*)", and the load still reports success.
void TstKItemRegistryParse::malformedConfigIsLoggedWithFileAndLine()
{
    KItemRegistry &r = *m_registry;
    DebugCollector log;
    QList<KXmlItem> list;
    QVERIFY(loadRegistryConfigFixture(r, "broken-config.xml", &list));
    const QString lines = DebugCollector::lines().join('\n');
    QVERIFY2(lines.contains("(1)Xreader: error:"), qPrintable(lines));
    QVERIFY2(lines.contains("(1*)Xreader: error:"), qPrintable(lines));
    QVERIFY2(lines.contains("broken-config.xml"), qPrintable(lines));
    QVERIFY2(lines.contains("line: 5"), qPrintable(lines));
    // An error in the file does not discard the items already collected from it.
    QVERIFY(itemNamed(list, "kept"));
}

void TstKItemRegistryParse::includeFilesAreReadOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The whole structure is copied, so one assignment restores each setting changed below.
    const kglobal_t saved = kglobal;
    // Include files are looked up under the profiles root in the folder of the current profile, so
    // both settings and the folder have to fit together.
    kglobal.profilesRoot = dir.path();
    kglobal.currentProfile = "machine";
    QVERIFY(QDir().mkpath(dir.path() + "/machine"));
    for (const char *name : {"include-a.xml", "include-b.xml"}) {
        QVERIFY(QFile::copy(registryFixturePath(QStringLiteral("profile/") + name),
                            dir.path() + "/machine/" + name));
    }

    KItemRegistry &r = *m_registry;
    // Loaded before the include files, so that the "$octal" link in them finds its item.
    QVERIFY(loadRegistryFixture(r, r.variablesDocument(), "variables.xml"));
    DebugCollector log;
    // The start-up loop: every name of the list, also those appended while it runs. Each file
    // includes itself; the loop must still end.
    r.includeList.append("include-a.xml");
    int passes = 0;
    // The list grows during the loop, so the size is asked again on each pass and the names are
    // reached by index; an append could invalidate iterators. The limit of 100 makes an endless
    // chain of includes fail instead of hang.
    for (int i = 0; i < r.includeList.size() && passes < 100; ++i, ++passes)
        r.includeXml(r.includeList.at(i));
    // Put back before the checks, because a failing check returns from the function at once.
    kglobal = saved;

    QVERIFY(passes < 100);
    // Four names but two different files: the last two passes meet "include-a.xml" again and read
    // nothing, which the log line checked at the end confirms.
    QCOMPARE(r.includeList,
             (QStringList{"include-a.xml", "include-b.xml", "include-a.xml", "include-a.xml"}));
    // Each file was read once into the list and once for its screen layouts.
    QCOMPARE(m_host->screenLayouts, (QVector<bool>{true, true}));
    QCOMPARE(r.configItems.size(), 2);
    const KXmlItem *link = itemNamed(r.configItems, "$octal");
    QVERIFY(link);
    // Items that come through an include file carry this mark, just as those loaded with the flag
    // in the configuration test.
    QCOMPARE(link->attribute("included123"), QString("yes"));
    QCOMPARE(link->ISlot, r.getItem("octal"));
    QVERIFY(m_host->appliedValues.contains({QString("from-b"), 3.0}));
    QVERIFY(DebugCollector::lines().join('\n').contains("already included"));
}

void TstKItemRegistryParse::missingIncludeFile()
{
    QTemporaryDir dir;
    const kglobal_t saved = kglobal;
    kglobal.profilesRoot = dir.path();
    kglobal.currentProfile = "machine";
    DebugCollector log;
    // The temporary directory has no "machine" folder, so the file cannot be opened.
    m_registry->includeXml("absent.xml");
    kglobal = saved;
    const QString lines = DebugCollector::lines().join('\n');
    QVERIFY2(lines.contains("ZelCNC:Error include file:"), qPrintable(lines));
    QVERIFY(lines.contains("xml Error="));
    // The failure is logged and leaves nothing half done: no items in the list and no request for
    // screen layouts.
    QVERIFY(m_registry->configItems.isEmpty());
    QVERIFY(m_host->screenLayouts.isEmpty());
}

void TstKItemRegistryParse::validateXml()
{
    QStringList errors;
    // A static check that needs no registry; well-formed text leaves the error list as it was.
    QVERIFY(KItemRegistry::validateXml("<a><b/></a>", errors));
    QVERIFY(errors.isEmpty());

    QVERIFY(!KItemRegistry::validateXml("<a><b></a></b>", errors));
    // One failure gives three entries: the first names the kind of error and the second must hold
    // a text.
    QCOMPARE(errors.size(), 3);
    QCOMPARE(errors.first(), QString("(1)Error:"));
    QVERIFY(!errors.at(1).isEmpty());

    // Emptied so that the count of three below belongs to the next call alone.
    errors.clear();
    // Text without any element counts as a failure too, reported with a first entry of its own.
    QVERIFY(!KItemRegistry::validateXml(QString(), errors));
    QCOMPARE(errors.size(), 3);
    QCOMPARE(errors.first(), QString("(2)Error="));
}

ZEL_TEST(TstKItemRegistryParse)
#include "tst_kitemregistry_parse.moc"
