/*
 * Puts a registry of XML items through scripted, random and concurrent changes and checks that a
 * lookup by name still gives the right item afterwards. Small helpers read inline XML into one of
 * the documents and turn the item a lookup finds into its "key". The scripted rows are run line by
 * line through one interpreter, which mixes calls to the registry with edits made directly on the
 * item tree. Further tests cover the tools, PLC and read-only documents, compare the lookups with
 * a plain search of the tree, and let two threads work on the same registry.
 */
#include "registryfixture.h"

#include <core/kitemregistry.h>
#include <support/zeltestregistry.h>

#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <thread>

// The registry's lookups by name while the documents change, through the registry and behind
// its back: each item of the fixtures carries a "key" attribute, so that a lookup can say which
// of the items of a name it found.
class TstKItemRegistryIndex : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void variablesLookupsFollowChanges_data();
    void variablesLookupsFollowChanges();
    void toolItemsMovedWhileReading();
    void plcLookupsByPname();
    void readOnlyDocumentReadAgain();
    void lookupsMatchAWalkOfTheTree();
    void twoThreadsChangeAndLookUp();

private:
    // Reads `xml` into `doc` as a profile file.
    void read(KXmlConfig *doc, const QByteArray &xml);
    // The first item of `doc` with the key, or null.
    static KXmlItem *byKey(KXmlConfig *doc, const QString &key);
    // The key of the item getItem finds for `name`, "-" for none.
    QString found(const QString &name);
    // Runs one script line against the variables document. `again` is the XML that the "reload"
    // operation reads; the other operations ignore it.
    void step(const QString &line, const QByteArray &again);

    // Owns the registry and the host that the tests work on.
    std::unique_ptr<RegistryRig> m_rig;
    // Borrowed from m_rig: valid from init until cleanup destroys the rig.
    KItemRegistry *m_registry = nullptr;
};

// Qt Test calls this before each test function and before each data row, so no row sees the items
// or callbacks of the one before it.
void TstKItemRegistryIndex::init()
{
    m_rig.reset(new RegistryRig);
    m_registry = &m_rig->registry;
}

void TstKItemRegistryIndex::cleanup()
{
    // Destroyed here rather than by the reset in init, which would construct the new rig while the
    // old one was still alive.
    m_rig.reset();
}

// A failing QVERIFY in here returns from this helper alone; the calling test goes on unless it
// asks whether the test has failed.
void TstKItemRegistryIndex::read(KXmlConfig *doc, const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    // The reader has to stand on the root element before parseSettings takes it over.
    QVERIFY(reader.readNextStartElement());
    m_registry->parseSettings(reader, doc, QStringLiteral("inline.xml"), nullptr);
}

// Searches the tree with findAttr instead of asking the registry, so the item a step edits is
// chosen independently of the lookups under test.
KXmlItem *TstKItemRegistryIndex::byKey(KXmlConfig *doc, const QString &key)
{
    return doc->Root->findAttr(QStringLiteral("key"), key);
}

// An item without a key gives an empty string, which differs from the "-" of a failed lookup.
QString TstKItemRegistryIndex::found(const QString &name)
{
    const KXmlItem *item = m_registry->getItem(name);
    return item ? item->attribute(QStringLiteral("key")) : QStringLiteral("-");
}

// One line of a script: an operation, or "expect name=key ..." ("-" for no item).
void TstKItemRegistryIndex::step(const QString &line, const QByteArray &again)
{
    KItemRegistry &r = *m_registry;
    KXmlConfig *doc = r.variablesDocument();
    // The words are split at spaces, so names and keys can hold none. "rename v1 z" gives the
    // operation "rename", the key "v1" and the new name "z".
    const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString &op = w.at(0);
    // The operations dereference the result at once, so a script may only name keys that are still
    // in the variables document. The warning tells which key was wrong.
    auto item = [&](int i) {
        KXmlItem *found = byKey(doc, w.at(i));
        if (!found)
            qWarning() << "no item with the key" << w.at(i);
        return found;
    };
    if (op == "expect") {
        // "a=v3" splits into the name "a" and the key "v3", and "a=-" expects no item. The first
        // mismatch ends the step, because QFAIL returns.
        for (int i = 1; i < w.size(); ++i) {
            const QString name = w.at(i).section(QLatin1Char('='), 0, 0);
            const QString key = w.at(i).section(QLatin1Char('='), 1);
            if (found(name) != key)
                QFAIL(qPrintable(QStringLiteral("after \"%1\": %2 found %3, not %4")
                                     .arg(line, name, found(name), key)));
        }
    } else if (op == "add") {
        // A new item takes the key; an existing one keeps its own.
        KXmlItem *added = r.addItem(w.at(1), 1.0);
        // On the first document "add a k2" gets v1 back, whose key is set, so k2 is dropped and a
        // later "expect a=v1" holds.
        if (added->attribute(QStringLiteral("key")).isEmpty())
            added->setAttribute(QStringLiteral("key"), w.at(2));
    } else if (op == "text") {
        KXmlItem *added = r.addItem(w.at(1), QStringLiteral("text"));
        if (added->attribute(QStringLiteral("key")).isEmpty())
            added->setAttribute(QStringLiteral("key"), w.at(2));
    } else if (op == "append") {
        // Unlike addItem, this makes a second item when the name exists already. The new item is
        // reached as the root's last child, so it has to get its key before anything else is
        // added.
        r.appendItem(w.at(1), QStringLiteral("text"));
        doc->Root->Children.last()->setAttribute(QStringLiteral("key"), w.at(2));
    } else if (op == "remove") {
        // Takes a name, not a key: the item that goes is the first of that name, and the next
        // duplicate comes up in its place.
        r.removeItem(w.at(1));
    } else if (op == "rename") {
        // Goes through the item's own setter without a call to the registry, whose lookups must
        // notice the new name all the same.
        item(1)->setAttribute(QStringLiteral("name"), w.at(2));
    } else if (op == "unname") {
        item(1)->removeAttribute(QStringLiteral("name"));
    } else if (op == "direct") {
        // The attribute list edited in place.
        KXmlItem *edited = item(1);
        // A QXmlStreamAttribute has no setters, so the whole attribute is replaced through the
        // reference. No method of the item runs, which leaves it no chance to report the change.
        for (QXmlStreamAttribute &a : edited->Attributes) {
            if (a.qualifiedName() == QLatin1String("name"))
                a = QXmlStreamAttribute(QStringLiteral("name"), w.at(2));
        }
    } else if (op == "delete") {
        // Taken out of its parent's list before it is freed, or the parent would keep a pointer to
        // freed memory.
        KXmlItem *doomed = item(1);
        doomed->Parent->Children.removeOne(doomed);
        delete doomed;
    } else if (op == "clearitem") {
        // The item stays in the tree but loses its name and its children: after "clearitem s1"
        // neither "s" nor v2 and v3 inside it are found.
        item(1)->clear();
    } else if (op == "assign") {
        KXmlItem *target = item(1);
        *target = *item(2);
        // The assignment brings the source's key along with its name. Without its own key back,
        // the target could not be told from the source in later steps.
        target->setAttribute(QStringLiteral("key"), w.at(1));
    } else if (op == "clear") {
        doc->clear();
    } else if (op == "reload") {
        // Clearing and reading are one step, so a script cannot get a lookup in between.
        doc->clear();
        read(doc, again);
    } else if (op == "onvalue") {
        // While a file is read, the value of item w[1] adds the item w[2] with the key w[3].
        const QString trigger = w.at(1);
        const QString name = w.at(2);
        const QString key = w.at(3);
        // The callback runs in a later "reload" step, when `w` no longer exists, so it keeps
        // copies of the three words. It stays on the host until the rig is destroyed.
        m_rig->host.onValue = [this, trigger, name, key](KXmlItem *read) {
            if (read->attribute(QStringLiteral("name")) == trigger)
                m_registry->addItem(name, 1.0)->setAttribute(QStringLiteral("key"), key);
        };
    } else {
        // A misspelt operation fails its row instead of being skipped unnoticed.
        QFAIL(qPrintable(QStringLiteral("unknown step ") + line));
    }
}

// In document order: v1 "a", the section s1 "s" holding v2 "b" and v3 "a", then v4 "b".
static const char Variables[] = "<zelcnc-variables>"
                                "<value name=\"a\" key=\"v1\">1</value>"
                                "<section name=\"s\" key=\"s1\">"
                                "<value name=\"b\" key=\"v2\">2</value>"
                                "<value name=\"a\" key=\"v3\">3</value>"
                                "</section>"
                                "<value name=\"b\" key=\"v4\">4</value>"
                                "</zelcnc-variables>";

// Each row holds the document read at the start, the XML for "reload" (empty where the script
// never reloads) and the script itself.
void TstKItemRegistryIndex::variablesLookupsFollowChanges_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("again");
    QTest::addColumn<QStringList>("steps");
    const QByteArray vars(Variables);
    const QByteArray other("<zelcnc-variables><value name=\"b\" key=\"w1\">1</value>"
                           "<value name=\"c\" key=\"w2\">2</value></zelcnc-variables>");

    // Document order is depth first: v2 inside the section comes before v4 at the top level, and
    // v3 takes over "a" once v1 is gone.
    QTest::newRow("duplicates: the first in document order, then the next")
        << vars << QByteArray()
        << QStringList{"expect a=v1 b=v2 s=s1 c=-", "remove a", "expect a=v3 b=v2",
                       "remove a", "expect a=- b=v2", "remove b", "expect b=v4", "remove b",
                       "expect b=- s=s1"};
    // The appended k1 stands at the end of the document, so "a" goes from v1 to v3 and reaches k1
    // last.
    QTest::newRow("an item appended after an item of its name comes after it")
        << vars << QByteArray()
        << QStringList{"expect a=v1", "append a k1", "expect a=v1", "remove a", "expect a=v3",
                       "remove a", "expect a=k1", "append c k2", "expect c=k2"};
    QTest::newRow("added items: new names are found, an existing name keeps its item")
        << vars << QByteArray()
        << QStringList{"expect c=-", "add c k1", "expect c=k1", "add a k2", "expect a=v1",
                       "text d k3", "expect d=k3 c=k1", "remove c", "expect c=- d=k3"};
    // v2 and v3 go with their section. That leaves v4 for "b" and v1 alone for "a", so one more
    // removal empties "a".
    QTest::newRow("removing a section takes the names inside it")
        << vars << QByteArray()
        << QStringList{"expect s=s1 b=v2 a=v1", "remove s", "expect s=- b=v4 a=v1",
                       "remove a", "expect a=-"};
    // A renamed item competes by its place in the tree, not by the time of the change. v4 becomes
    // "a" but stays behind v3, whereas v2 becomes "a" and comes before it. In the end v1 and v3
    // are both "z" and v1 wins.
    QTest::newRow("renamed behind the registry's back")
        << vars << QByteArray()
        << QStringList{"expect a=v1 b=v2 z=-", "rename v1 z", "expect a=v3 z=v1",
                       "rename v4 a", "expect a=v3 b=v2", "rename v2 a", "expect a=v2 b=-",
                       "unname v2", "expect a=v3 b=-", "rename v3 z", "expect z=v1 a=v4"};
    // That "a" finds nothing after v1 is deleted shows that v3 went with the section s1.
    QTest::newRow("destroyed behind the registry's back")
        << vars << QByteArray()
        << QStringList{"expect b=v2 a=v1", "delete v2", "expect b=v4", "delete s1",
                       "expect a=v1 s=- b=v4", "delete v1", "expect a=-"};
    QTest::newRow("items cleared")
        << vars << QByteArray()
        << QStringList{"expect s=s1 b=v2 a=v1", "clearitem s1", "expect s=- b=v4 a=v1",
                       "remove a", "expect a=-", "clearitem v4", "expect b=-"};
    // v4 turns into a third "a" at the end of the order, found only after v1 and v3 are removed.
    // When v2 then takes the name from v4 it comes first, and no "b" is left.
    QTest::newRow("an item assigned another's name")
        << vars << QByteArray()
        << QStringList{"expect b=v2 a=v1", "assign v4 v1", "expect b=v2 a=v1", "remove a",
                       "expect a=v3", "remove a", "expect a=v4", "assign v2 v4",
                       "expect a=v2 b=-"};
    // The k1 added to the emptied document must not survive the reload, so "b" becomes w1. The
    // second file has no "a", so "add a k2" makes a new item.
    QTest::newRow("the document cleared and read again")
        << vars << other
        << QStringList{"expect a=v1 b=v2", "clear", "expect a=- b=- s=-", "add b k1",
                       "expect b=k1", "reload", "expect a=- b=w1 c=w2", "add a k2",
                       "expect a=k2"};
    // The first lookup is answered from the old document and the next comes after both the clear
    // and the read, so nothing from the old tree may linger.
    QTest::newRow("read again with no lookup between")
        << vars << other << QStringList{"expect a=v1", "reload", "expect a=- b=w1 c=w2 s=-"};
    QTest::newRow("the attribute list edited in place")
        << vars << QByteArray()
        << QStringList{"expect a=v1", "direct v1 z", "expect a=v3", "direct v3 y",
                       "expect a=- y=v3 z=v1"};
    // The value of "a" adds "b" at the end of the document before the file's own "b" is read:
    // the file's "b", inside the section, comes first.
    QTest::newRow("an item a setting's effect adds while the file is read")
        << QByteArray("<zelcnc-variables/>")
        << QByteArray("<zelcnc-variables><section name=\"s\" key=\"s1\">"
                      "<value name=\"a\" key=\"p1\">1</value>"
                      "<value name=\"b\" key=\"p2\">2</value>"
                      "</section></zelcnc-variables>")
        << QStringList{"expect b=-", "onvalue a b e1", "reload", "expect a=p1 b=p2",
                       "remove b", "expect b=e1"};
}

void TstKItemRegistryIndex::variablesLookupsFollowChanges()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, again);
    QFETCH(QStringList, steps);
    read(m_registry->variablesDocument(), first);
    for (const QString &line : steps) {
        step(line, again);
        // QFAIL inside step returns from step alone, so the loop has to ask for itself; otherwise
        // the later lines would run on a state that is already wrong.
        if (QTest::currentTestFailed())
            return;
    }
}

void TstKItemRegistryIndex::toolItemsMovedWhileReading()
{
    KItemRegistry &r = *m_registry;
    // The tool element inside the variables file lands in the tools document.
    read(r.variablesDocument(),
         "<zelcnc-variables><value name=\"a\" key=\"v1\">1</value>"
         "<value name=\"tool-1-length\" key=\"t1\">5</value>"
         "<value name=\"tool-1-length\" key=\"t2\">6</value></zelcnc-variables>");
    // Both duplicates moved and kept their file order, so removing t1 brings up t2.
    QCOMPARE(found("tool-1-length"), QString("t1"));
    QCOMPARE(r.getItem("tool-1-length")->document(), r.toolsDocument());
    QCOMPARE(found("a"), QString("v1"));
    r.removeItem("tool-1-length");
    QCOMPARE(found("tool-1-length"), QString("t2"));
    r.removeItem("tool-1-length");
    QCOMPARE(found("tool-1-length"), QString("-"));
    // No item of the name is left, so a new one is made, and the registry puts it into the tools
    // document though the call names none.
    KXmlItem *added = r.addItem("tool-1-length", 7.0);
    QCOMPARE(added->document(), r.toolsDocument());
    QCOMPARE(r.getItem("tool-1-length"), added);
    // Emptying one document must drop its own names and leave those of the others, such as "a", in
    // place.
    r.toolsDocument()->clear();
    QVERIFY(!r.getItem("tool-1-length"));
    QCOMPARE(found("a"), QString("v1"));
}

void TstKItemRegistryIndex::plcLookupsByPname()
{
    KItemRegistry &r = *m_registry;
    read(r.plcDocument(), "<plc-configuration>"
                          "<item pname=\"plc-var-x\" name=\"n1\" key=\"q1\"/>"
                          "<item pname=\"plc-var-x\" key=\"q2\"/>"
                          "<plc-function name=\"12\" key=\"f1\">"
                          "<item pname=\"plc-var-y\" key=\"q3\"/></plc-function>"
                          "</plc-configuration>");
    // The counterpart of found for getPItem, which searches by "pname".
    auto pkey = [&](const QString &pname) {
        const KXmlItem *item = r.getPItem(pname);
        return item ? item->attribute("key") : QStringLiteral("-");
    };
    QCOMPARE(pkey("plc-var-x"), QString("q1"));
    QCOMPARE(pkey("plc-var-y"), QString("q3"));
    // getItem's second resort, by "pname".
    QCOMPARE(found("plc-var-y"), QString("q3"));
    // Found by its "pname", the item takes the name as well; its "pname" stays.
    r.addItem("plc-var-y", QStringLiteral("text"));
    QCOMPARE(r.getPItem("plc-var-y")->attribute("name"), QString("plc-var-y"));
    QCOMPARE(pkey("plc-var-y"), QString("q3"));

    // q1 and q2 share a "pname". Changing it on q1 uncovers q2 for "plc-var-x", while "plc-var-z"
    // now leads to q1.
    byKey(r.plcDocument(), "q1")->setAttribute("pname", "plc-var-z");
    QCOMPARE(pkey("plc-var-x"), QString("q2"));
    QCOMPARE(pkey("plc-var-z"), QString("q1"));
    // "name" is not what the PLC document is searched by.
    byKey(r.plcDocument(), "q2")->setAttribute("name", "plc-var-z");
    QCOMPARE(pkey("plc-var-z"), QString("q1"));

    KXmlItem *added = r.addPItem("plc-var-w", 3.0);
    QCOMPARE(r.getPItem("plc-var-w"), added);
    // An existing "pname" gets its item back, here q2, because q1 has since become "plc-var-z".
    QCOMPARE(r.addPItem("plc-var-x", 4.0)->attribute("key"), QString("q2"));

    // q3 lies inside f1 and is destroyed with it, so "plc-var-y" must no longer be found, while q2
    // beside it must stay.
    KXmlItem *function = byKey(r.plcDocument(), "f1");
    function->Parent->Children.removeOne(function);
    delete function;
    QCOMPARE(pkey("plc-var-y"), QString("-"));
    QCOMPARE(pkey("plc-var-x"), QString("q2"));
}

void TstKItemRegistryIndex::readOnlyDocumentReadAgain()
{
    KItemRegistry &r = *m_registry;
    read(r.readOnlyDocument(),
         "<zelcnc-variables><value name=\"ro\" key=\"r1\">1</value></zelcnc-variables>");
    QCOMPARE(found("ro"), QString("r1"));
    // A variables item of the name comes first.
    r.appendItem("ro", QStringLiteral("text"));
    r.variablesDocument()->Root->Children.last()->setAttribute("key", "v1");
    QCOMPARE(found("ro"), QString("v1"));
    // Takes the variables item that came first; the read-only item behind it is left alone and is
    // found again.
    r.removeItem("ro");
    QCOMPARE(found("ro"), QString("r1"));
    // The lookup between the clear and the second read has to miss, and that miss must not stick
    // once the name is back.
    r.readOnlyDocument()->clear();
    QCOMPARE(found("ro"), QString("-"));
    read(r.readOnlyDocument(),
         "<zelcnc-variables><value name=\"ro\" key=\"r2\">1</value></zelcnc-variables>");
    QCOMPARE(found("ro"), QString("r2"));
}

// Many changes of every kind in a seeded order, the items' names drawn from a few so that most
// have duplicates: after each change every name finds what a walk of the tree finds first.
void TstKItemRegistryIndex::lookupsMatchAWalkOfTheTree()
{
    KItemRegistry &r = *m_registry;
    KXmlConfig *doc = r.variablesDocument();
    const QStringList names{"a", "b", "c", "d", "e"};
    // A fixed seed gives the same sequence on each run, so the change number in a failure message
    // can be reached again.
    QRandomGenerator random(20261219);
    auto anyName = [&] { return names.at(random.bounded(names.size())); };
    // Null for an empty tree, where there is nothing to draw from; the cases that edit an item
    // check for it.
    auto anyItem = [&]() -> KXmlItem * {
        QVector<KXmlItem *> all;
        doc->Root->buildList(&all);
        return all.isEmpty() ? nullptr : all.at(random.bounded(all.size()));
    };
    auto file = [&] {
        QByteArray xml("<zelcnc-variables>");
        // Counts down to zero inclusive, so a file has one to four top-level elements: a draw of 2
        // gives three. About a third of them are sections holding one value.
        for (int i = random.bounded(4); i >= 0; --i) {
            if (random.bounded(3) == 0)
                xml += "<section name=\"" + anyName().toLatin1() + "\"><value name=\"" +
                       anyName().toLatin1() + "\">1</value></section>";
            else
                xml += "<value name=\"" + anyName().toLatin1() + "\">2</value>";
        }
        return xml + "</zelcnc-variables>";
    };
    for (int n = 0; n < 3000; ++n) {
        const int op = random.bounded(12);
        // Drawn before the change and used only inside the switch, since the "delete" case frees
        // it.
        KXmlItem *some = anyItem();
        QString what;
        switch (op) {
        case 0:
            what = "addItem";
            r.addItem(anyName(), 1.0);
            break;
        case 1:
            what = "appendItem";
            r.appendItem(anyName(), QStringLiteral("t"));
            break;
        case 2:
        // Two of the twelve numbers lead here, so removals are twice as frequent as each other
        // kind of change.
        case 3:
            what = "removeItem";
            r.removeItem(anyName());
            break;
        case 4:
            what = "rename";
            if (some)
                some->setAttribute(QStringLiteral("name"), anyName());
            break;
        case 5:
            what = "unname";
            if (some)
                some->removeAttribute(QStringLiteral("name"));
            break;
        case 6:
            what = "delete";
            if (some) {
                // A cleared item has forgotten its parent.
                doc->Root->findFirst([some](KXmlItem *holder, int) {
                    // removeOne answers true just for the item that holds `some`, and by then has
                    // taken it out of that list.
                    return holder->Children.removeOne(some);
                });
                delete some;
            }
            break;
        case 7:
            what = "read";
            // The document is not cleared first, so the file is read on top of what the earlier
            // changes left.
            read(doc, file());
            break;
        case 8:
            what = "clear";
            // One draw in four clears, which is about one change in 48, so the tree has time to
            // grow in between.
            if (random.bounded(4) == 0)
                doc->clear();
            break;
        case 9:
            what = "clear an item";
            if (some)
                some->clear();
            break;
        case 10:
            what = "addItem text";
            r.addItem(anyName(), QStringLiteral("t"));
            break;
        default:
            what = "lookup only";
            break;
        }
        for (const QString &name : names) {
            KXmlItem *expected = doc->Root->findAttr(QStringLiteral("name"), name);
            // Pointers are compared, so another item of the same name does not pass, and two nulls
            // agree that the name is gone.
            if (r.getItem(name) != expected)
                QFAIL(qPrintable(QStringLiteral("change %1 (%2): %3").arg(n).arg(what, name)));
        }
    }
}

// Two threads add, look up and remove items of their own names, as the GUI thread and the
// configuration writer do: the lookups keep the index under the document lock.
void TstKItemRegistryIndex::twoThreadsChangeAndLookUp()
{
    KItemRegistry &r = *m_registry;
    // A const int with a constant initializer can be used inside the lambda without being
    // captured.
    const int count = 300;
    // Each thread counts into an int of its own, so the counters need no lock.
    auto work = [&r](const QString &prefix, int *misses) {
        for (int i = 0; i < count; ++i) {
            const QString name = prefix + QString::number(i);
            KXmlItem *added = r.addItem(name, double(i));
            // The two prefixes keep the names apart: the other thread never removes this item, so
            // a different answer is a failed lookup and not a race between the names.
            if (r.getItem(name) != added)
                ++*misses;
            // Odd numbers are removed again and even ones stay, which leaves 150 items for each
            // thread.
            if (i % 2)
                r.removeItem(name);
        }
    };
    int missesA = 0;
    int missesB = 0;
    std::thread other(work, QStringLiteral("a-"), &missesA);
    work(QStringLiteral("b-"), &missesB);
    // The counters are read only after the join, and the thread must have ended before they go out
    // of scope.
    other.join();
    QCOMPARE(missesA, 0);
    QCOMPARE(missesB, 0);
    for (int i = 0; i < count; ++i) {
        for (const char *prefix : {"a-", "b-"}) {
            const KXmlItem *item = r.getItem(QLatin1String(prefix) + QString::number(i));
            // "a-0" must still be there with the value 0 and "a-1" must be gone; the same holds
            // for "b-".
            QCOMPARE(item != nullptr, i % 2 == 0);
            if (item)
                QCOMPARE(item->Value, double(i));
        }
    }
}

ZEL_TEST(TstKItemRegistryIndex)
#include "tst_kitemregistry_index.moc"
