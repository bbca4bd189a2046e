/*
 * Exercises KXmlConfig both as a tree of items with an insertion point and as a saver that must
 * keep the document through failures. init() gives each test an empty temporary folder, points
 * kglobal at it and installs a fake core object; cleanup() undoes that. Save tests compare whole
 * folder contents, so an extra file shows up as surely as a missing one. A save writes a ".create"
 * file, moves the old document into the ".bk0" to ".bk2" chain and renames the new file into
 * place, with a ".sync" copy beside it. The last test kills that sequence at each step in a child
 * process.
 */
#include <core/kglobal.h>
#include <core/kxmlconfig.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/itemattributes.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// Adds a leaf below the insertion point the way the loaders do (append, then up).
static KXmlItem *addLeaf(KXmlConfig &doc, const QString &tag, const QStringList &attributes)
{
    KXmlItem *item = doc.append(tag);
    setItemAttributes(*item, attributes);
    // append() leaves the insertion point on the new item; without this step the next leaf would
    // become its child instead of its sibling.
    doc.up();
    return item;
}

// Every entry below `root` with its bytes; folders and links carry no bytes.
static QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    for (const QString &entry : listTree(root)) {
        // listTree() ends folders with "/" and links with "@". Links must not be read through: one
        // test points a link at /dev/full, which delivers zero bytes without end.
        const bool plain = !entry.endsWith(QLatin1Char('/')) && !entry.endsWith(QLatin1Char('@'));
        files.insert(entry, plain ? readTestFile(root + QLatin1Char('/') + entry) : QByteArray());
    }
    return files;
}

// A document whose temporary file cannot be renamed into the document's place (a failure no
// folder layout can bring about once the document itself has been moved away).
class DocumentWithStuckTemporaryFile : public KXmlConfig
{
protected:
    bool renameFile(const QString &from, const QString &to) override
    {
        // Only renames that start from the temporary file fail. Those that rotate the backups or
        // put the old document back still go through the real function.
        if (from.endsWith(".create"))
            return false;
        return KXmlConfig::renameFile(from, to);
    }
};

// A document whose save kills its own process before file step `stopAt` (counted from 1),
// printing the step first; as a power cut or a kill would stop it.
class DocumentKilledAtStep : public KXmlConfig
{
public:
    explicit DocumentKilledAtStep(int stopAt) : m_stopAt(stopAt) {}

protected:
    void beforeFileStep(const QString &step) override
    {
        // The counter is raised before the comparison, so the first step is 1 and a stopAt of 0
        // matches none.
        if (++m_steps != m_stopAt)
            return;
        std::fputs(step.toLocal8Bit().constData(), stdout);
        // SIGKILL gives the process no chance to empty its stdio buffers, so the step's text has
        // to be out before it. saveInChild() takes a crash without text for a failure.
        std::fflush(stdout);
        std::raise(SIGKILL);
    }

private:
    int m_stopAt;
    int m_steps = 0;
};

// Child mode: "--save-child <profiles root> <file> <version> <step>" saves a document whose
// item "version" holds `version`, killed before file step `step` of the save (0: never).
int zelTestChildMain(int argc, char **argv)
{
    // The program name, the flag and four values make an argc of 6. Any other command line gives
    // -1, a save that ran to its end gives 0.
    if (argc < 6 || std::strcmp(argv[1], "--save-child") != 0)
        return -1;
    // The child is a process of its own in which the fixture's init() has not run, so the profile
    // that saveXml() works in has to be set here.
    kglobal.profilesRoot = QString::fromLocal8Bit(argv[2]);
    kglobal.currentProfile = "P";
    DocumentKilledAtStep doc(std::atoi(argv[5]));
    doc.FileName = QString::fromLocal8Bit(argv[3]);
    addLeaf(doc, "value", {"name=version"})->Value = std::atoi(argv[4]);
    doc.saveXml();
    return 0;
}

// The version that a file saved by the child holds; 0 when the file is missing.
static int versionIn(const QString &path)
{
    // The whole element must match, so a file cut short after "<value name="version">5" also
    // counts as 0. Versions used in the tests therefore start at 1.
    static const QRegularExpression version("<value name=\"version\">(\\d+)</value>");
    const QRegularExpressionMatch match = version.match(QString::fromUtf8(readTestFile(path)));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The versions of the document and its backups, newest first, 0 for a missing file.
static QList<int> chainOf(const QString &file)
{
    QList<int> versions;
    // The empty suffix is the document itself. The order runs from newest to oldest, which
    // chainFault() and the expected lists of the tests rely on.
    for (const char *suffix : {"", ".bk0", ".bk1", ".bk2"})
        versions << versionIn(file + QLatin1String(suffix));
    return versions;
}

// Turns {6, 5, 0, 3} into "6 5 - 3" for failure texts.
static QString chainText(const QList<int> &chain)
{
    QStringList texts;
    for (int version : chain)
        texts << (version ? QString::number(version) : QStringLiteral("-"));
    return texts.join(' ');
}

// What is wrong with the document and its backups after saves that may have been killed, given
// the versions that became the document, oldest first; empty when nothing is.
static QString chainFault(const QList<int> &chain, const QList<int> &landed)
{
    // Versions are never 0 here, so a 0 in the chain can be tested as "missing".
    if (!chain.at(0) && !chain.at(1))
        return QStringLiteral("neither the document nor .bk0 is left");
    // A save stopped between moving the document away and renaming the new file leaves, say, {0,
    // 4, 3, 2}. The first copy is then ".bk0" with 4, which must be the last version that became
    // the document.
    if ((chain.at(0) ? chain.at(0) : chain.at(1)) != landed.last())
        return QStringLiteral("the first copy the loaders find is not the newest");
    int previous = INT_MAX;
    for (int version : chain) {
        // Gaps are allowed and skipped; the versions that remain must fall strictly. {5, 4, 0, 2}
        // passes, while {5, 5, 3, 2} does not, so a copy left in two places is reported too.
        if (!version)
            continue;
        if (version >= previous)
            return QStringLiteral("the copies are out of order");
        previous = version;
    }
    // The document and three backups hold four generations; a stopped rotation may have
    // dropped the oldest already, no more.
    for (int i = qMax(0, landed.size() - 3); i < landed.size(); ++i) {
        // With landed versions {1, 2, 3, 4, 5} the loop looks for 3, 4 and 5; version 2 may be
        // gone.
        if (!chain.contains(landed.at(i)))
            return QStringLiteral("version %1 is lost").arg(landed.at(i));
    }
    return QString();
}

class TstKXmlConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newDocument();
    void appendAndUp();
    void clearKeepsNamesAndCounter();
    void lookups();
    void connectSlotMakesMirror();
    void removeItems();
    void removeMovesInsertionPointOutOfRemovedSubtree();
    void removeAndClearUnlinkMirrors();
    void revisionCountsWhatLookupsSee_data();
    void revisionCountsWhatLookupsSee();

    void savedText();
    void duplicatesAndIncludedItems();
    void savesRotateBackups();
    void unchangedSaveWritesNothing();
    void emptyFileNameWritesNothing();
    void emptyBackupIsDeleted();
    void saveFillsAGapInTheBackups_data();
    void saveFillsAGapInTheBackups();
    void reservedCopy();
    void folderFailures_data();
    void folderFailures();
    void writeFailures_data();
    void writeFailures();
    void replaceFailures_data();
    void replaceFailures();
    void failedSyncCopyIsNoFailure();
    void plcBuilderRedirect();
    void plcBuilderFolderFailure();
    void savesKilledTwiceKeepTheDocumentAndItsBackups();

private:
    // Killed means that the chosen step was reached, Completed that the save ended normally
    // because the step was 0 or beyond its last one. Failed covers a timeout, a crash without a
    // step printed and a nonzero exit code.
    enum class ChildSave { Killed, Completed, Failed };
    ChildSave saveInChild(int version, int step, QString &killedAt);
    void restoreProfile(const QMap<QString, QByteArray> &files);

    // Follows the temporary folder and not kglobal, so it keeps its value when a test changes
    // kglobal.profilesRoot.
    QString profile() const { return m_dir->filePath("profiles/P"); }
    QString docFile() const { return profile() + "/doc.xml"; }

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<FakeCoreBase> m_core;
    // Declared after m_core, so that destruction in reverse order also takes the core object out
    // of use before it is freed.
    QScopedPointer<ScopedCoreObject> m_scope;
    kglobal_t m_savedGlobal;
};

// Qt Test calls this before each test function and again before each data row, so no row finds the
// files of another.
void TstKXmlConfig::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // kglobal is shared by the whole process. The complete value is kept, so cleanup() also
    // restores fields that a single test changed.
    m_savedGlobal = kglobal;
    kglobal.profilesRoot = m_dir->filePath("profiles");
    kglobal.currentProfile = "P";
    m_core.reset(new FakeCoreBase);
    m_scope.reset(new ScopedCoreObject(m_core.data()));
}

void TstKXmlConfig::cleanup()
{
    // The scope was given a pointer to the fake core object, so it has to go before the object
    // does.
    m_scope.reset();
    m_core.reset();
    kglobal = m_savedGlobal;
}

void TstKXmlConfig::newDocument()
{
    KXmlConfig doc(nullptr);
    QVERIFY(!doc.Reserve);
    QVERIFY(doc.Root);
    QCOMPARE(doc.Root->Tag, QString("root"));
    QVERIFY(!doc.Root->Parent);
    QVERIFY(doc.Root->Children.isEmpty());
    QCOMPARE(doc.Tail, doc.Root);
    QCOMPARE(doc.Counter, 0);
    QCOMPARE(doc.FileName, QString("cnc-variables.xml"));
    QCOMPARE(doc.RootName, QString("zelcnc-variables"));
}

void TstKXmlConfig::appendAndUp()
{
    KXmlConfig doc(nullptr);
    KXmlItem *section = doc.append("section");
    QCOMPARE(doc.Tail, section);
    KXmlItem *leaf = doc.append("value");
    QCOMPARE(doc.Tail, leaf);
    // An item takes the value Counter has at that moment, and Counter then moves on: the ids are 0
    // and 1, and Counter ends at 2.
    QCOMPARE(section->Id, 0);
    QCOMPARE(leaf->Id, 1);
    QCOMPARE(doc.Counter, 2);
    QCOMPARE(section->Parent, doc.Root);
    QCOMPARE(leaf->Parent, section);
    QCOMPARE(doc.Root->Children, QList<KXmlItem *>({section}));
    QCOMPARE(section->Children, QList<KXmlItem *>({leaf}));
    QCOMPARE(leaf->Tag, QString("value"));
    QCOMPARE(int(leaf->InputType), int(KXmlItem::cfg_none));

    doc.up();
    QCOMPARE(doc.Tail, section);
    doc.up();
    QCOMPARE(doc.Tail, doc.Root);
    // The root has no parent to move to, so one up() too many leaves the insertion point where it
    // is.
    doc.up();
    QCOMPARE(doc.Tail, doc.Root);

    // After a balanced load the next item goes to the top level.
    KXmlItem *next = addLeaf(doc, "value", {"name=n"});
    QCOMPARE(next->Parent, doc.Root);
    QCOMPARE(next->Id, 2);
}

void TstKXmlConfig::clearKeepsNamesAndCounter()
{
    KXmlConfig doc(nullptr);
    doc.FileName = "/x/cnc-tools.xml";
    doc.RootName = "zelcnc-tools";
    doc.Root->Attributes.append("version", "1.0");
    doc.Root->Fields.append(xml_field_t{"f", "v"});
    doc.append("section");
    KXmlItem *old = doc.append("value");
    Q_UNUSED(old);

    doc.clear();
    QVERIFY(doc.Root->Children.isEmpty());
    QVERIFY(doc.Root->Fields.isEmpty());
    // The attributes of the root survive clear(), unlike its fields and children.
    QCOMPARE(doc.Root->attribute("version"), QString("1.0"));
    // Tail stood on the "value" item that clear() removed. It has to return to the root, or the
    // next append() would attach to an item outside the tree.
    QCOMPARE(doc.Tail, doc.Root);
    QCOMPARE(doc.FileName, QString("/x/cnc-tools.xml"));
    QCOMPARE(doc.RootName, QString("zelcnc-tools"));
    // Counter is not set back, so an id held from before the clear cannot come to mean a new item:
    // the next one gets 2, not 0.
    QCOMPARE(doc.Counter, 2);
    QCOMPARE(doc.append("value")->Id, 2);
}

void TstKXmlConfig::lookups()
{
    KXmlConfig doc(nullptr);
    doc.append("section");
    KXmlItem *speed = addLeaf(doc, "speed", {"name=s"});
    speed->Value = 12.5;
    doc.up();
    addLeaf(doc, "speed", {"name=later"})->Value = 99;

    QCOMPARE(doc.findItem(speed->Id), speed);
    QVERIFY(!doc.findItem(77));
    // The search goes by tag and in document order, so the nested item with 12.5 is met before the
    // later one with 99 at the top level.
    QCOMPARE(doc.getValue("speed"), 12.5);

    DebugCollector log;
    // A missing tag reads as 0.0, the same as a stored zero; the debug line is what tells them
    // apart.
    QCOMPARE(doc.getValue("nope"), 0.0);
    QVERIFY(DebugCollector::lines().contains("KXmlConfig::getValue(nope) not found!!!"));
}

void TstKXmlConfig::connectSlotMakesMirror()
{
    KXmlConfig doc(nullptr);
    KXmlItem *source = addLeaf(doc, "value", {"name=$b"});
    doc.append("section");
    KXmlItem *target = addLeaf(doc, "value", {"name=b"});
    doc.up();

    // The name is passed without the "$" that the mirroring item carries in its own. The first
    // item found by it becomes the ISlot that setValue() writes through to.
    doc.connectSlot(source, "b");
    QCOMPARE(source->ISlot, target);
    source->setValue(3);
    QCOMPARE(target->Value, 3.0);

    KXmlItem *lonely = addLeaf(doc, "value", {"name=$missing"});
    doc.connectSlot(lonely, "missing");
    // Without an item of that name the link stays null, so the item keeps working on its own
    // value.
    QVERIFY(!lonely->ISlot);
}

void TstKXmlConfig::removeItems()
{
    KXmlConfig doc(nullptr);
    addLeaf(doc, "value", {"name=a"});
    KXmlItem *section = doc.append("section");
    setItemAttributes(*section, {"name=s"});
    addLeaf(doc, "value", {"name=s1"});
    addLeaf(doc, "value", {"name=s2"});
    doc.up();
    addLeaf(doc, "value", {"name=z"});

    // The name is searched at any depth; here the item sits inside the section.
    doc.remove("s1");
    QCOMPARE(section->Children.size(), 1);
    QCOMPARE(section->Children.at(0)->attribute("name"), QString("s2"));

    doc.remove("s");
    QCOMPARE(doc.Root->Children.size(), 2);
    // The section takes its remaining child with it, so the child can no longer be found from the
    // root.
    QVERIFY(!doc.Root->find(QString("s2")));
    QCOMPARE(doc.Root->Children.at(1)->attribute("name"), QString("z"));

    doc.remove("missing");
    QCOMPARE(doc.Root->Children.size(), 2);

    // The root carries no name: an empty name finds it, and it is never removed.
    DebugCollector log;
    doc.remove("");
    QCOMPARE(doc.Root->Children.size(), 2);
    QVERIFY(DebugCollector::lines().contains("KXmlConfig:remove: Error: id isn't found: -1"));
}

void TstKXmlConfig::removeMovesInsertionPointOutOfRemovedSubtree()
{
    KXmlConfig doc(nullptr);
    KXmlItem *section = doc.append("section");
    setItemAttributes(*section, {"name=s"});
    doc.append("value");
    // Tail stands on the value inside "s" and would leave the tree with it. The insertion point
    // moves to the parent of the removed section, so the append() below lands in the document.
    doc.remove("s");
    QCOMPARE(doc.Tail, doc.Root);
    QCOMPARE(doc.append("value")->Parent, doc.Root);
}

void TstKXmlConfig::revisionCountsWhatLookupsSee_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("raises");
    // The row name is also the key that the test compares in its chain of branches. A name changed
    // in one place only would match no branch, and a row that expects false would then still pass
    // without testing its change.
    const QList<QPair<const char *, bool>> rows = {
        {"append", true},
        {"up", false},
        {"setAttribute of another attribute", false},
        {"setAttribute name to its value", false},
        {"setAttribute name to another value", true},
        {"setAttribute pname to another value", true},
        {"removeAttribute name", true},
        {"removeAttribute name of an item without one", false},
        {"setAttributes with the same names", false},
        {"setAttributes with another name", true},
        {"value changed", false},
        {"item cleared", true},
        {"item assigned", true},
        {"child destroyed", true},
        {"remove", true},
        {"clear", true},
        {"copy of an item renamed and destroyed", false},
        {"item of no document renamed and destroyed", false},
    };
    for (const auto &row : rows)
        QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
}

// The revision tells an index of the tree by "name" or "pname" that it may no longer hold.
void TstKXmlConfig::revisionCountsWhatLookupsSee()
{
    QFETCH(QString, change);
    QFETCH(bool, raises);
    KXmlConfig doc;
    KXmlItem *a = doc.append("section");
    a->setAttribute("name", "a");
    a->setAttribute("pname", "pa");
    KXmlItem *child = doc.append("value");
    child->setAttribute("name", "c");
    // Two steps lead from the child over the section to the root, which makes `plain` a sibling of
    // `a` and not part of it.
    doc.up();
    doc.up();
    KXmlItem *plain = doc.append("value");
    doc.up();
    QCOMPARE(a->document(), &doc);
    QCOMPARE(doc.Root->document(), &doc);

    // Read after the tree is built, since the appends and names above raise the revision
    // themselves.
    const quint64 before = doc.revision();
    if (change == "append") {
        doc.append("value");
    } else if (change == "up") {
        doc.up();
    } else if (change == "setAttribute of another attribute") {
        a->setAttribute("min", "1");
    } else if (change == "setAttribute name to its value") {
        a->setAttribute("name", "a");
    } else if (change == "setAttribute name to another value") {
        a->setAttribute("name", "b");
    } else if (change == "setAttribute pname to another value") {
        a->setAttribute("pname", "pb");
    } else if (change == "removeAttribute name") {
        a->removeAttribute("name");
    } else if (change == "removeAttribute name of an item without one") {
        plain->removeAttribute("name");
    } else if (change == "setAttributes with the same names") {
        a->setAttributes(a->Attributes);
    } else if (change == "setAttributes with another name") {
        QXmlStreamAttributes attributes;
        // The new set has no "pname", so the item loses that name in the same call.
        attributes.append("name", "b");
        a->setAttributes(attributes);
    } else if (change == "value changed") {
        child->setValue(5);
    } else if (change == "item cleared") {
        a->clear();
    } else if (change == "item assigned") {
        *plain = *child;
    } else if (change == "child destroyed") {
        // Taken out first, so that the section is not left with a pointer to a deleted item.
        // Children is a plain list that reports nothing, so the rise has to come from the
        // destruction of the item.
        a->Children.removeOne(child);
        delete child;
    } else if (change == "remove") {
        doc.remove("c");
    } else if (change == "clear") {
        doc.clear();
    } else if (change == "copy of an item renamed and destroyed") {
        // The copy brings copies of the children but belongs to no document, so renaming it leaves
        // the revision alone. It is destroyed at the end of this branch, before the comparison
        // below, so its destruction is covered as well.
        std::unique_ptr<KXmlItem> copy(new KXmlItem(*a));
        QVERIFY(!copy->document());
        QVERIFY(!copy->Children.first()->document());
        copy->setAttribute("name", "b");
        copy->Children.first()->setAttribute("name", "d");
    } else if (change == "item of no document renamed and destroyed") {
        KXmlItem own;
        own.setAttribute("name", "a");
        *plain = own;
        QCOMPARE(doc.revision(), before + 1);
        own.setAttribute("name", "b");
        own.clear();
        QCOMPARE(doc.revision(), before + 1);
        // Assigning `own` into the tree raised the revision by one, which the common check below
        // would count against this row. What the row claims is that later changes to `own` add
        // nothing, and that has just been checked.
        return;
    }
    // Compares only whether the number moved, not by how much, since callers need to know no more
    // than that an index is stale.
    QCOMPARE(doc.revision() != before, raises);
}

void TstKXmlConfig::removeAndClearUnlinkMirrors()
{
    KXmlConfig doc(nullptr);
    addLeaf(doc, "value", {"name=t"});
    KXmlItem *section = doc.append("section");
    setItemAttributes(*section, {"name=s"});
    addLeaf(doc, "value", {"name=inner"});
    KXmlItem *outward = addLeaf(doc, "gitem", {"name=$t"});
    doc.up();
    KXmlItem *toInner = addLeaf(doc, "gitem", {"name=$inner"});
    KXmlItem *toTarget = addLeaf(doc, "gitem", {"name=$t"});
    // Stands outside every document, so a walk through the tree cannot find it. Unlinking it shows
    // that mirrors are also tracked from the side of their target.
    KXmlItem listed(KXmlItem::cfg_doublespinbox);
    doc.connectSlot(outward, "t");
    doc.connectSlot(toInner, "inner");
    doc.connectSlot(toTarget, "t");
    doc.connectSlot(&listed, "t");
    QVERIFY(toInner->ISlot);

    // The section takes the item that "$inner" mirrored into, and a mirror of "t" with it.
    doc.remove("s");
    QVERIFY(!toInner->ISlot);
    // With the link gone the value stays in the item itself. A stale ISlot would make this call
    // write into a removed item.
    toInner->setValue(2);
    QCOMPARE(toInner->Value, 2.0);

    // The mirror `outward` also pointed at "t" but went with the section before. Unlinking the
    // mirrors of "t" must reach the two that are left without touching the one that is gone.
    doc.remove("t");
    QVERIFY(!toTarget->ISlot);
    toTarget->setValue(3);
    QCOMPARE(toTarget->Value, 3.0);
    QVERIFY(!listed.ISlot);

    // A reload empties the document: items outside it that mirrored into it are unlinked.
    addLeaf(doc, "value", {"name=again"});
    doc.connectSlot(&listed, "again");
    QVERIFY(listed.ISlot);
    doc.clear();
    QVERIFY(!listed.ISlot);
    // Writes again after the link is gone, as proof that the item is usable without the document
    // it once mirrored into.
    listed.setValue(4);
    QCOMPARE(listed.Value, 4.0);
}

void TstKXmlConfig::savedText()
{
    KXmlConfig doc(nullptr);
    doc.FileName = docFile();
    addLeaf(doc, "value", {"name=a"})->Value = 0.1;
    // Numbers come out in the shortest form that reads back as the same double: a third takes
    // sixteen digits, while 0.1 stays "0.1" and 1e20 becomes "1e+20".
    addLeaf(doc, "value", {"name=third"})->Value = 1.0 / 3.0;
    addLeaf(doc, "value", {"name=big"})->Value = 1e20;
    doc.append("section");
    addLeaf(doc, "value", {"name=inner"})->Value = -2.5;
    // Covers escaping: "&", "<" and ">" in the text and the quotes in the attribute become
    // entities, whereas the umlaut is written as its two UTF-8 bytes.
    addLeaf(doc, "text-value", {"name=t", "note=\"q\""})->Text = QString::fromUtf8("x & y <ü>");
    doc.up();

    MessageCollector messages;
    doc.saveXml();
    // A save that succeeds posts no message.
    QVERIFY(messages.texts().isEmpty());
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE CNC>\n"
                                "<zelcnc-variables version=\"1.0\">\n"
                                "    <value name=\"a\">0.1</value>\n"
                                "    <value name=\"third\">0.3333333333333333</value>\n"
                                "    <value name=\"big\">1e+20</value>\n"
                                "    <section>\n"
                                "        <value name=\"inner\">-2.5</value>\n"
                                "        <text-value name=\"t\" note=\"&quot;q&quot;\">"
                                "x &amp; y &lt;\xc3\xbc&gt;</text-value>\n"
                                "    </section>\n"
                                "</zelcnc-variables>\n";
    QCOMPARE(readTestFile(docFile()), expected);
    QCOMPARE(readTestFile(docFile() + ".sync"), expected);
}

void TstKXmlConfig::duplicatesAndIncludedItems()
{
    KXmlConfig doc(nullptr);
    doc.FileName = docFile();
    doc.RootName = "zelcnc-screen";
    addLeaf(doc, "value", {"name=a"})->Value = 1;
    addLeaf(doc, "text-value", {"name=b"})->Text = "t";
    // Same name as the text-value and same element as the first value, but a pair of its own.
    addLeaf(doc, "value", {"name=b"})->Value = 2;
    // Repeats both the element and the name of the first item, so it is skipped on saving: the
    // value 1 stays and the 3 is not written.
    addLeaf(doc, "value", {"name=a"})->Value = 3;
    // Items without a name are not treated as duplicates of each other, so both empty sections are
    // written.
    addLeaf(doc, "section", {});
    addLeaf(doc, "section", {});
    // At the top level this attribute keeps the item out of the saved file altogether.
    addLeaf(doc, "value", {"name=inc", "included123=yes"})->Value = 4;
    doc.append("group");
    // Below the top level the same attribute does not drop the item. It is written as an empty
    // element with its attributes but without the value 5.
    addLeaf(doc, "value", {"name=nested", "included123=yes"})->Value = 5;
    doc.up();

    DebugCollector log;
    doc.saveXml();
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE CNC>\n"
                                "<zelcnc-screen version=\"1.0\">\n"
                                "    <value name=\"a\">1</value>\n"
                                "    <text-value name=\"b\">t</text-value>\n"
                                "    <value name=\"b\">2</value>\n"
                                "    <section></section>\n"
                                "    <section></section>\n"
                                "    <group>\n"
                                "        <value name=\"nested\" included123=\"yes\"/>\n"
                                "    </group>\n"
                                "</zelcnc-screen>\n";
    QCOMPARE(readTestFile(docFile()), expected);
    QVERIFY(DebugCollector::lines().contains("KXmlConfig::saveXml: duplicate skipped: <value> "
                                             "name=a in " +
                                             docFile()));
}

void TstKXmlConfig::savesRotateBackups()
{
    KXmlConfig doc(nullptr);
    doc.FileName = docFile();
    KXmlItem *counter = addLeaf(doc, "value", {"name=n"});

    QList<QByteArray> versions;
    for (int save = 1; save <= 4; ++save) {
        // The content has to differ each time, because a save of unchanged content would neither
        // write nor rotate.
        counter->Value = save;
        doc.saveXml();
        versions << readTestFile(docFile());
        QVERIFY(versions.last().contains(QByteArray("<value name=\"n\">") +
                                         QByteArray::number(save) + "</value>"));
        QCOMPARE(readTestFile(docFile() + ".sync"), versions.last());
        if (save == 1)
            QCOMPARE(listTree(profile()), QStringList({"doc.xml", "doc.xml.sync"}));
        if (save == 2) {
            QCOMPARE(listTree(profile()), QStringList({"doc.xml", "doc.xml.bk0", "doc.xml.sync"}));
            QCOMPARE(readTestFile(docFile() + ".bk0"), versions.at(0));
        }
    }
    QCOMPARE(listTree(profile()),
             QStringList({"doc.xml", "doc.xml.bk0", "doc.xml.bk1", "doc.xml.bk2", "doc.xml.sync"}));
    // The list counts from 0, so versions.at(2) is the third save. After four saves the document
    // holds 4 and the backups hold 3, 2 and 1, which fills the chain without dropping anything
    // yet.
    QCOMPARE(readTestFile(docFile() + ".bk0"), versions.at(2));
    QCOMPARE(readTestFile(docFile() + ".bk1"), versions.at(1));
    QCOMPARE(readTestFile(docFile() + ".bk2"), versions.at(0));
}

// A save of what the document already holds writes nothing and rotates nothing: the backups
// keep distinct generations, and a reserved copy asked for stays owed.
void TstKXmlConfig::unchangedSaveWritesNothing()
{
    KXmlConfig doc(nullptr);
    doc.FileName = docFile();
    KXmlItem *counter = addLeaf(doc, "value", {"name=n"});
    counter->Value = 1;
    doc.saveXml();
    counter->Value = 2;
    doc.saveXml();
    const QMap<QString, QByteArray> before = snapshot(profile());
    QCOMPARE(before.keys(), QStringList({"doc.xml", "doc.xml.bk0", "doc.xml.sync"}));

    DebugCollector log;
    // The request alone is no reason to write. Both saves below are skipped, and the flag has to
    // outlive them.
    doc.Reserve = true;
    doc.saveXml();
    doc.saveXml();
    QCOMPARE(snapshot(profile()), before);
    QVERIFY(doc.Reserve);
    QCOMPARE(m_core->clearReservedCopyCalls, 0);
    QCOMPARE(DebugCollector::lines().filter("unchanged, not written").size(), 2);

    // A change is written again, with its reserved copy, and rotates as before.
    counter->Value = 3;
    doc.saveXml();
    QVERIFY(readTestFile(docFile()).contains("<value name=\"n\">3</value>"));
    // The document of the snapshot holds 2 and its ".bk0" holds 1. Each moves on by one place,
    // just as if the skipped saves had not taken place.
    QCOMPARE(readTestFile(docFile() + ".bk0"), before.value("doc.xml"));
    QCOMPARE(readTestFile(docFile() + ".bk1"), before.value("doc.xml.bk0"));
    QCOMPARE(readTestFile(docFile() + ".reserved"), readTestFile(docFile()));
    QCOMPARE(m_core->clearReservedCopyCalls, 1);
}

void TstKXmlConfig::emptyFileNameWritesNothing()
{
    KXmlConfig doc(nullptr);
    doc.FileName.clear();
    addLeaf(doc, "value", {"name=a"});
    MessageCollector messages;
    doc.saveXml();
    // Not even the profile folder is made, although kglobal names one.
    QVERIFY(listTree(m_dir->path()).isEmpty());
    QVERIFY(messages.texts().isEmpty());
}

void TstKXmlConfig::emptyBackupIsDeleted()
{
    QVERIFY(writeTestFile(docFile(), "old document"));
    // An empty file at a backup name is no generation worth keeping, but it still occupies the
    // name when the rotation starts.
    QVERIFY(writeTestFile(docFile() + ".bk0", ""));
    QVERIFY(writeTestFile(docFile() + ".bk1", "older"));
    KXmlConfig doc(nullptr);
    doc.FileName = docFile();
    addLeaf(doc, "value", {"name=a"});

    doc.saveXml();
    // The rotation treats the empty ".bk0" as taken and moves "older" from ".bk1" to ".bk2" to
    // make room. The empty file is then deleted instead of moved, so ".bk1" stays free. With
    // ".bk0" missing from the start, ".bk1" would not have moved, as the ".bk0 missing" row below
    // shows.
    QCOMPARE(listTree(profile()),
             QStringList({"doc.xml", "doc.xml.bk0", "doc.xml.bk2", "doc.xml.sync"}));
    QCOMPARE(readTestFile(docFile() + ".bk0"), QByteArray("old document"));
    QCOMPARE(readTestFile(docFile() + ".bk2"), QByteArray("older"));
}

void TstKXmlConfig::saveFillsAGapInTheBackups_data()
{
    // The versions of the document, ".bk0", ".bk1" and ".bk2" (0: missing) before and after.
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");
    // With no gap each file moves one place and the oldest, version 1, drops out.
    QTest::newRow("all taken") << QList<int>({4, 3, 2, 1}) << QList<int>({9, 4, 3, 2});
    // There is no old document to keep, so the backups stay where they are and nothing is dropped
    // for the new file.
    QTest::newRow("document missing, .bk0 the newest")
        << QList<int>({0, 4, 3, 2}) << QList<int>({9, 4, 3, 2});
    // Only the files in front of the first gap move: 4 goes to ".bk0", while 2 and 1 keep their
    // places. Rotating the whole chain would throw away version 1 for no gain.
    QTest::newRow(".bk0 missing") << QList<int>({4, 0, 2, 1}) << QList<int>({9, 4, 2, 1});
    // Here 3 moves to ".bk1" and then 4 to ".bk0"; version 1 behind the gap is untouched.
    QTest::newRow(".bk1 missing") << QList<int>({4, 3, 0, 1}) << QList<int>({9, 4, 3, 1});
    QTest::newRow(".bk2 missing") << QList<int>({4, 3, 2, 0}) << QList<int>({9, 4, 3, 2});
    // Without a document nothing moves into the free ".bk0", so the gap remains after the save.
    QTest::newRow("only .bk1") << QList<int>({0, 0, 2, 0}) << QList<int>({9, 0, 2, 0});
}

void TstKXmlConfig::saveFillsAGapInTheBackups()
{
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    const char *const suffixes[] = {"", ".bk0", ".bk1", ".bk2"};
    for (int i = 0; i < 4; ++i) {
        if (before.at(i)) {
            const QByteArray text =
                "<value name=\"version\">" + QByteArray::number(before.at(i)) + "</value>";
            QVERIFY(writeTestFile(docFile() + suffixes[i], text));
        }
    }
    KXmlConfig doc(nullptr);
    doc.FileName = docFile();
    addLeaf(doc, "value", {"name=version"})->Value = 9;
    MessageCollector messages;
    doc.saveXml();
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(chainOf(docFile()), after);
}

void TstKXmlConfig::reservedCopy()
{
    KXmlConfig doc(nullptr);
    doc.FileName = docFile();
    KXmlItem *item = addLeaf(doc, "value", {"name=a"});

    item->Value = 1;
    doc.Reserve = true;
    doc.saveXml();
    // A save that writes uses the request up: the flag falls and the core object is told once. The
    // next reserved copy has to be asked for again.
    QVERIFY(!doc.Reserve);
    QCOMPARE(m_core->clearReservedCopyCalls, 1);
    const QByteArray first = readTestFile(docFile());
    QCOMPARE(readTestFile(docFile() + ".reserved"), first);

    // A save without the request leaves the reserved copy alone.
    item->Value = 2;
    doc.saveXml();
    QCOMPARE(readTestFile(docFile() + ".reserved"), first);
    QCOMPARE(m_core->clearReservedCopyCalls, 1);

    item->Value = 3;
    doc.Reserve = true;
    const QDateTime before = QDateTime::currentDateTime();
    doc.saveXml();
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(!doc.Reserve);
    QCOMPARE(m_core->clearReservedCopyCalls, 2);
    QCOMPARE(readTestFile(docFile() + ".reserved"), readTestFile(docFile()));

    // The earlier reserved copy is not overwritten. It is moved aside under the document's name
    // with a time stamp, and the new copy takes its place. The first request found nothing to
    // move, so just one such file exists.
    const QStringList aside = QDir(profile()).entryList({"doc.xml-*"}, QDir::Files, QDir::Name);
    QCOMPARE(aside.size(), 1);
    const QRegularExpressionMatch match =
        QRegularExpression("^doc\\.xml(-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d)$")
            .match(aside.at(0));
    QVERIFY2(match.hasMatch(), qPrintable(aside.at(0)));
    const QDateTime moved = QDateTime::fromString(match.captured(1), "-yyyy-MM-dd-HH-mm-ss");
    QVERIFY(moved.isValid());
    // The name holds whole seconds and can lie up to 999 ms before the reading in `before`.
    // Cutting that reading to its second allows for it: with 10:00:00.700 a name ending in
    // 10-00-00 still passes.
    QVERIFY(moved >= before.addMSecs(-before.time().msec()) && moved <= after);
    QCOMPARE(readTestFile(profile() + "/" + aside.at(0)), first);
}

void TstKXmlConfig::folderFailures_data()
{
    // All three columns are paths below the temporary folder: the regular file to put in the way,
    // the profiles root to set, and the folder that the message must name.
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("folder");
    QTest::newRow("profiles root under a regular file") << "file"
                                                        << "file/profiles"
                                                        << "file/profiles";
    QTest::newRow("profile folder is a regular file") << "profiles/P"
                                                      << "profiles"
                                                      << "profiles/P";
}

void TstKXmlConfig::folderFailures()
{
    QFETCH(QString, blocker);
    QFETCH(QString, root);
    QFETCH(QString, folder);
    QVERIFY(writeTestFile(m_dir->filePath(blocker), "a file"));
    kglobal.profilesRoot = m_dir->filePath(root);
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());

    KXmlConfig doc(nullptr);
    // The document lies outside the profile, yet the save gives up as soon as the profile folder
    // cannot be made. The snapshot below would also show an "elsewhere" folder created on the way.
    doc.FileName = m_dir->filePath("elsewhere/doc.xml");
    addLeaf(doc, "value", {"name=a"});
    MessageCollector messages;
    doc.saveXml();
    QCOMPARE(messages.texts(),
             QStringList({"Cannot create New Folder:" + m_dir->filePath(folder)}));
    QCOMPARE(messages.messages().at(0).level, 1);
    QCOMPARE(snapshot(m_dir->path()), before);
}

void TstKXmlConfig::writeFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("folder in place of the temporary file") << "folder";
    QTest::newRow("document folder under a regular file") << "under-file";
    QTest::newRow("writes to the temporary file fail") << "full";
    QTest::newRow("temporary file stays empty") << "empty";
}

void TstKXmlConfig::writeFailures()
{
    QFETCH(QString, fault);
    QString fileName = docFile();
    QVERIFY(writeTestFile(docFile(), "old document"));
    QVERIFY(writeTestFile(docFile() + ".bk0", "backup 0"));
    QVERIFY(writeTestFile(docFile() + ".bk1", "backup 1"));
    QVERIFY(writeTestFile(docFile() + ".sync", "old sync"));
    QVERIFY(writeTestFile(docFile() + ".reserved", "old reserved"));
    // The faults hit at different moments. A folder cannot be opened for writing, and no folder
    // can be made below a regular file, so both stop before any data. /dev/full opens but refuses
    // the data, and /dev/null accepts the data and keeps none, so only a look at the result
    // reveals it.
    if (fault == "folder")
        QVERIFY(QDir().mkpath(docFile() + ".create/inner"));
    else if (fault == "under-file")
        fileName = docFile() + "/doc.xml";
    else if (fault == "full")
        QVERIFY(QFile::link("/dev/full", docFile() + ".create"));
    else if (fault == "empty")
        QVERIFY(QFile::link("/dev/null", docFile() + ".create"));
    // Taken after the fault is set up, so the obstacle itself must also still be there after the
    // save.
    const QMap<QString, QByteArray> before = snapshot(profile());

    KXmlConfig doc(nullptr);
    doc.FileName = fileName;
    doc.Reserve = true;
    addLeaf(doc, "value", {"name=a"});
    MessageCollector messages;
    doc.saveXml();
    QCOMPARE(messages.texts(), QStringList({"Cannot write to File:" + fileName}));
    QCOMPARE(messages.messages().at(0).level, 1);
    QCOMPARE(snapshot(profile()), before);
    // The reserved copy is still owed.
    QVERIFY(doc.Reserve);
    QCOMPARE(m_core->clearReservedCopyCalls, 0);
}

void TstKXmlConfig::replaceFailures_data()
{
    // Files of the profile folder as "name=content"; a name with a "/" makes a folder.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("stuck");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The files afterwards, besides the temporary file and the sync copy.
    QTest::addColumn<QStringList>("expected");

    // A non-empty folder at ".bk2" blocks the whole rotation, so ".bk0" stays taken.
    const QStringList blocked = {"doc.xml=old document", "doc.xml.bk0=backup 0",
                                 "doc.xml.bk1=backup 1", "doc.xml.bk2/inner=x"};
    QTest::newRow("backup name taken") << blocked << false << "doc.xml"
                                       << "doc.xml.bk0" << blocked;
    // By the time the last rename fails, "backup 0" has moved to ".bk1" and the old document to
    // ".bk0". The document is moved back to its name, but ".bk1" is not, which leaves ".bk0" free.
    QTest::newRow("old document moved aside first")
        << QStringList({"doc.xml=old document", "doc.xml.bk0=backup 0"}) << true << "doc.xml.create"
        << "doc.xml" << QStringList({"doc.xml=old document", "doc.xml.bk1=backup 0"});
    QTest::newRow("first save") << QStringList() << true << "doc.xml.create"
                                << "doc.xml" << QStringList();
}

void TstKXmlConfig::replaceFailures()
{
    QFETCH(QStringList, existing);
    QFETCH(bool, stuck);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);
    for (const QString &file : existing) {
        const int equals = file.indexOf('=');
        QVERIFY(writeTestFile(profile() + "/" + file.left(equals), file.mid(equals + 1).toUtf8()));
    }
    QScopedPointer<KXmlConfig> doc(stuck ? new DocumentWithStuckTemporaryFile : new KXmlConfig);
    doc->FileName = docFile();
    addLeaf(*doc, "value", {"name=a"});

    MessageCollector messages;
    DebugCollector log;
    doc->saveXml();
    QCOMPARE(messages.texts(), QStringList({"Cannot write to File:" + docFile()}));
    // The log names the rename that failed, which tells a blocked rotation from a stuck temporary
    // file; the message is the same for both.
    QVERIFY(DebugCollector::lines().contains("Error:Rename:" + profile() + "/" + from +
                                             " to:" + profile() + "/" + to));

    // The old document stays (or is put back) where the loaders read it first; the new content
    // waits in the temporary file and the sync copy.
    QMap<QString, QByteArray> after = snapshot(profile());
    // take() removes the temporary file and then the sync copy from the map, so that what remains
    // can be compared as a whole with the list of the row.
    const QByteArray created = after.take("doc.xml.create");
    QVERIFY(created.contains("<value name=\"a\">0</value>"));
    QCOMPARE(after.take("doc.xml.sync"), created);
    QMap<QString, QByteArray> files;
    for (const QString &file : expected) {
        const int equals = file.indexOf('=');
        const QString name = file.left(equals);
        // snapshot() lists a folder as an entry of its own, so "doc.xml.bk2/inner" also needs
        // "doc.xml.bk2/" among the expected files.
        if (name.contains('/') && !name.endsWith('/'))
            files.insert(name.left(name.indexOf('/') + 1), QByteArray());
        files.insert(name, file.mid(equals + 1).toUtf8());
    }
    QCOMPARE(after, files);
}

void TstKXmlConfig::failedSyncCopyIsNoFailure()
{
    // A folder with something in it at the ".sync" name cannot be replaced by a file.
    QVERIFY(writeTestFile(docFile() + ".sync/inner", "x"));
    KXmlConfig doc(nullptr);
    doc.FileName = docFile();
    addLeaf(doc, "value", {"name=a"});

    MessageCollector messages;
    DebugCollector log;
    doc.saveXml();
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(readTestFile(docFile()).contains("<value name=\"a\">0</value>"));
    QCOMPARE(listTree(profile()), QStringList({"doc.xml", "doc.xml.sync/", "doc.xml.sync/inner"}));
    // The failed copy is reported in the debug log alone, and the document itself is saved in
    // full.
    QVERIFY(!DebugCollector::lines().filter("Error:Write:" + docFile() + ".sync").isEmpty());
}

void TstKXmlConfig::plcBuilderRedirect()
{
    const QString source = m_dir->filePath("factory/P/plc/hard/plc-config.xml");
    // With the builder mode off the document is written where FileName points, so the folder is
    // made ready outside the profile.
    QVERIFY(QDir().mkpath(m_dir->filePath("factory/P/plc/hard")));
    KXmlConfig doc(nullptr);
    doc.FileName = source;
    doc.RootName = "plc-configuration";
    addLeaf(doc, "value", {"name=a"});

    doc.saveXml();
    QVERIFY(QFile::exists(source));
    QVERIFY(!QFile::exists(profile() + "/plc/hard/plc-config.xml"));

    // Both files are removed so that a save that still went to the old place would show.
    QFile::remove(source);
    QFile::remove(source + ".sync");
    m_core->plcBuilderMode = true;
    doc.saveXml();
    const QString target = profile() + "/plc/hard/plc-config.xml";
    // In builder mode the save goes to the same subfolder below the current profile and FileName
    // is changed to match, so the caller's document has moved for good.
    QCOMPARE(doc.FileName, target);
    QVERIFY(!QFile::exists(source));
    QVERIFY(readTestFile(target).contains("<plc-configuration version=\"1.0\">"));

    // The new name stays for later saves, whatever the mode.
    m_core->plcBuilderMode = false;
    // The added item makes the content differ. Without it the save would be skipped and the ".bk0"
    // expected below would not appear.
    addLeaf(doc, "value", {"name=b"});
    doc.saveXml();
    QCOMPARE(doc.FileName, target);
    QCOMPARE(listTree(profile() + "/plc/hard"),
             QStringList({"plc-config.xml", "plc-config.xml.bk0", "plc-config.xml.sync"}));
}

void TstKXmlConfig::plcBuilderFolderFailure()
{
    // A regular file named "plc" keeps the folder below it from being made.
    QVERIFY(writeTestFile(profile() + "/plc", "a file"));
    m_core->plcBuilderMode = true;
    KXmlConfig doc(nullptr);
    const QString source = m_dir->filePath("factory/P/plc/hard/plc-config.xml");
    doc.FileName = source;
    addLeaf(doc, "value", {"name=a"});
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());

    MessageCollector messages;
    doc.saveXml();
    QCOMPARE(messages.texts(),
             QStringList({"Cannot create New Folder:" + profile() + "/plc/hard"}));
    // FileName stays as it was when the target folder cannot be made, so a failed redirect does
    // not leave the document pointing at a place that does not exist.
    QCOMPARE(doc.FileName, source);
    QCOMPARE(snapshot(m_dir->path()), before);
}

TstKXmlConfig::ChildSave TstKXmlConfig::saveInChild(int version, int step, QString &killedAt)
{
    QProcess child;
    // Starts this same executable in its child mode. SIGKILL ends a whole process, so the save
    // that is to be killed cannot run inside the test itself.
    child.start(QCoreApplication::applicationFilePath(),
                {"--save-child", kglobal.profilesRoot, docFile(), QString::number(version),
                 QString::number(step)});
    if (!child.waitForFinished(30000))
        return ChildSave::Failed;
    killedAt = QString::fromLocal8Bit(child.readAllStandardOutput());
    // A crash counts as the planned kill only if the step was printed first; any other crash falls
    // through to Failed.
    if (child.exitStatus() == QProcess::CrashExit && !killedAt.isEmpty())
        return ChildSave::Killed;
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
               ? ChildSave::Completed
               : ChildSave::Failed;
}

void TstKXmlConfig::restoreProfile(const QMap<QString, QByteArray> &files)
{
    // Starts from nothing, so that a leftover of the previous round, such as a ".create" file, is
    // present only if `files` holds it.
    QDir(profile()).removeRecursively();
    QVERIFY(QDir().mkpath(profile()));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeTestFile(profile() + "/" + it.key(), it.value()));
}

// Two saves in a row, each killed before any one of its file steps (or not at all), then one
// whole save: the loaders always find the newest document in the document or ".bk0", and no
// backup is lost to the killed saves.
void TstKXmlConfig::savesKilledTwiceKeepTheDocumentAndItsBackups()
{
    QString step;
    // Step 0 is never reached, so these four saves run to their end and fill the document and all
    // three backups.
    for (int version = 1; version <= 4; ++version)
        QVERIFY(saveInChild(version, 0, step) == ChildSave::Completed);
    QCOMPARE(chainOf(docFile()), QList<int>({4, 3, 2, 1}));
    const QMap<QString, QByteArray> start = snapshot(profile());

    int killedFirst = 0;
    // The number of steps is not fixed here. Each round kills one step later, until the chosen
    // step lies beyond the last one and the save completes, which ends the loop.
    for (int first = 1;; ++first) {
        restoreProfile(start);
        QString firstStep;
        const ChildSave firstSave = saveInChild(5, first, firstStep);
        QVERIFY(firstSave != ChildSave::Failed);
        QList<int> landedFirst = {1, 2, 3, 4};
        // Read from the file and not from the outcome: a save killed after the final rename but
        // before its last step has still put version 5 in place.
        if (versionIn(docFile()) == 5)
            landedFirst << 5;
        // Includes whatever the killed save left behind, since the second save has to cope with
        // exactly that state.
        const QMap<QString, QByteArray> afterFirst = snapshot(profile());

        // Counts anew for each state left by the first save, because the files found there can
        // change which steps the second save takes.
        for (int second = 1;; ++second) {
            restoreProfile(afterFirst);
            QString secondStep;
            const ChildSave secondSave = saveInChild(6, second, secondStep);
            QVERIFY(secondSave != ChildSave::Failed);
            QList<int> landed = landedFirst;
            // When the first save was stopped before its rename and this one got through, the
            // landed versions are {1, 2, 3, 4, 6}; version 5 was never the document and is not
            // looked for.
            if (versionIn(docFile()) == 6)
                landed << 6;
            const QList<int> chain = chainOf(docFile());
            const QString where =
                QStringLiteral("first save %1, second save %2; document and backups: %3")
                    .arg(firstSave == ChildSave::Killed ? "killed before " + firstStep : "whole",
                         secondSave == ChildSave::Killed ? "killed before " + secondStep : "whole",
                         chainText(chain));
            const QString fault = chainFault(chain, landed);
            QVERIFY2(fault.isEmpty(), qPrintable(fault + ": " + where));

            // The next whole save puts the three newest earlier documents back as backups.
            KXmlConfig doc(nullptr);
            doc.FileName = docFile();
            // Runs in the test process with a plain KXmlConfig, so no step of this save is
            // interrupted. Version 7 differs from what any earlier save wrote, so the save is not
            // skipped.
            addLeaf(doc, "value", {"name=version"})->Value = 7;
            MessageCollector messages;
            doc.saveXml();
            QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
            // The three newest landed versions follow the new one: landed {1, 2, 3, 4, 6} gives
            // {7, 6, 4, 3}. This also shows that gaps left by the killed saves cost no generation.
            QList<int> expected = {7};
            for (int i = landed.size() - 1; i >= landed.size() - 3; --i)
                expected << landed.at(i);
            QVERIFY2(
                chainOf(docFile()) == expected,
                qPrintable("after a whole save: " + chainText(chainOf(docFile())) + "; " + where));
            QCOMPARE(versionIn(docFile() + ".sync"), 7);
            // A temporary file left by a killed save must not outlast the next whole one.
            QVERIFY(!QFileInfo::exists(docFile() + ".create"));

            // Checked at the end of the round, so the combination with an uninterrupted second
            // save is tested as well before the loop stops.
            if (secondSave == ChildSave::Completed)
                break;
        }
        if (firstSave == ChildSave::Completed)
            break;
        ++killedFirst;
    }
    // Every step was reached: writes, the rotation, the two renames and the folder sync.
    QVERIFY2(killedFirst >= 8, qPrintable(QString::number(killedFirst)));
}

ZEL_TEST(TstKXmlConfig)
#include "tst_kxmlconfig.moc"
