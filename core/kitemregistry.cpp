/*
 * Finds, creates, changes and removes named items across several XML documents under one lock. The
 * prefix of a name picks its home document, tools or variables, while PLC items are found mainly
 * by "pname". A change stores the value, tells the host so that it can announce and redraw, and
 * then starts a timer or raises the flag for the variables. Operations that add or remove items
 * pass the document's earlier revision to its index, which spares a rebuild. Public operations
 * call each other while holding the lock, so it has to be recursive.
 */
#include <core/kdisplaybase.h>
#include <core/kitemregistry.h>
#include <core/kitemregistryhost.h>
#include <core/numeric.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

static const QString PnameAttr = QStringLiteral("pname");
static const QString PlcVarPrefix = QStringLiteral("plc-var-");

static bool isPlcVarName(const QString &name)
{
    return name.startsWith(PlcVarPrefix);
}

const QString KItemRegistry::NameAttr = QStringLiteral("name");

KItemRegistryHost::~KItemRegistryHost() = default;

KItemRegistry::KItemRegistry(KItemRegistryHost *host)
    : m_host(host), m_variables(nullptr), m_tools(nullptr), m_plc(nullptr), m_readOnly(nullptr),
      m_screen(nullptr), m_position(nullptr)
{
}

// The display bound to an item forgets it, and the item its display.
static void releaseDisplay(KXmlItem *item)
{
    if (!item->Display)
        return;
    // The display may be bound to another item by now; only a link that still points to this item
    // is cut.
    if (item->Display->item == item)
        item->Display->item = nullptr;
    item->Display = nullptr;
}

KItemRegistry::~KItemRegistry()
{
    // The screens' displays outlive the items (the core object goes before the pages it
    // filled): none may reach an item after it is gone.
    for (KXmlItem &item : configItems)
        releaseDisplay(&item);
    for (KXmlConfig *doc : {&m_variables, &m_tools, &m_plc, &m_readOnly, &m_screen, &m_position}) {
        if (!doc->Root)
            continue;
        QVector<KXmlItem *> tree;
        doc->Root->buildList(&tree);
        for (KXmlItem *item : qAsConst(tree))
            releaseDisplay(item);
    }
}

// Decides by prefix alone: "tool-5" and "cnc-tool-x" belong to the tools document, "my-tool-5" to
// the variables.
bool KItemRegistry::isToolName(const QString &name)
{
    return name.startsWith(QLatin1String("tool-")) || name.startsWith(QLatin1String("cnc-tool"));
}

KXmlConfig *KItemRegistry::homeDocument(const QString &name)
{
    return isToolName(name) ? &m_tools : &m_variables;
}

KXmlItem *KItemRegistry::root(KXmlConfig *doc)
{
    return doc->Root;
}

KItemNameIndex *KItemRegistry::indexOf(KXmlConfig *doc)
{
    if (doc == &m_variables)
        return &m_variablesIndex;
    if (doc == &m_tools)
        return &m_toolsIndex;
    if (doc == &m_readOnly)
        return &m_readOnlyIndex;
    if (doc == &m_plc)
        return &m_plcIndex;
    // The screen and position documents have no index, so lookup() walks their trees.
    return nullptr;
}

KXmlItem *KItemRegistry::lookup(KXmlConfig *doc, const QString &attr, const QString &value)
{
    if (value.isEmpty())
        return nullptr;
    KItemNameIndex *index = indexOf(doc);
    // An index answers for one attribute only. A search by another attribute takes the tree walk,
    // which gives the same first item at a higher cost.
    if (index && index->attribute() == attr)
        return index->find(value);
    return root(doc)->findAttr(attr, value);
}

void KItemRegistry::noteAdded(KXmlConfig *doc, KXmlItem *item, quint64 before)
{
    if (KItemNameIndex *index = indexOf(doc))
        index->added(item, before);
}

KXmlItem *KItemRegistry::create(const QString &name, const QString &tag)
{
    KXmlConfig *doc = homeDocument(name);
    // Read before append(), so the index can tell whether it held right up to this addition.
    const quint64 before = doc->revision();
    // At the top of the document: an item made while the document is read (a setting's
    // effect adds one) would otherwise land inside the element being read.
    KXmlItem *const tail = doc->Tail;
    doc->Tail = doc->Root;
    KXmlItem *item = doc->append(tag);
    doc->Tail = tail;
    item->setAttribute(NameAttr, name);
    noteAdded(doc, item, before);
    return item;
}

// Common steps of the changing operations.

void KItemRegistry::announce(KXmlItem *item)
{
    // The host is optional: without one, values are still stored, but nothing is announced, shown
    // or applied.
    if (m_host)
        m_host->announceItemChange(item->message());
}

void KItemRegistry::announcePlc(KXmlItem *item)
{
    if (m_host)
        m_host->announcePlcItemChange(item->message());
}

void KItemRegistry::show(KXmlItem *item)
{
    if (m_host)
        m_host->updateDisplay(item);
}

bool KItemRegistry::readCfgValue(KXmlItem *item, double value)
{
    return m_host && m_host->readCfgValue(item, value);
}

void KItemRegistry::readCfgTextValue(KXmlItem *item, const QString &text)
{
    if (m_host)
        m_host->readCfgTextValue(item, text);
}

// Offers the value to the host as a number first. Only when the host does not take it does the
// value go as text, in whole-number form, so a fraction is lost on that path.
void KItemRegistry::apply(KXmlItem *item)
{
    if (!readCfgValue(item, item->Value))
        readCfgTextValue(item, QString::asprintf("%d", iround(item->Value)));
}

void KItemRegistry::restartToolsSave(int ms)
{
    m_toolsSaveTimer.start(ms);
}

// A tool name starts the save timer, while any other name only raises the flag for the variables.
void KItemRegistry::mark(const QString &name)
{
    if (isToolName(name))
        restartToolsSave();
    else
        m_variablesChanged.store(true);
}

void KItemRegistry::pushPlc()
{
    m_plcPushTimer.start(50);
}

// Lookups.

KXmlItem *KItemRegistry::getItem(const QString &name)
{
    QMutexLocker guard(&m_lock);
    // The first hit wins: the home document, then the PLC items by "pname", then the read-only
    // items. A read-only item is therefore hidden by a variable of the same name.
    if (KXmlItem *item = lookup(homeDocument(name), NameAttr, name))
        return item;
    if (KXmlItem *item = lookup(&m_plc, PnameAttr, name))
        return item;
    return lookup(&m_readOnly, NameAttr, name);
}

KXmlItem *KItemRegistry::getScreenItem(const QString &name)
{
    QMutexLocker guard(&m_lock);
    return lookup(&m_screen, NameAttr, name);
}

KXmlItem *KItemRegistry::getPItem(const QString &pname)
{
    QMutexLocker guard(&m_lock);
    return lookup(&m_plc, PnameAttr, pname);
}

KXmlItem *KItemRegistry::getPFunc(const QString &name)
{
    QMutexLocker guard(&m_lock);
    return root(&m_plc)->getPFunc(name);
}

double KItemRegistry::getPItemValue(const QString &pname)
{
    QMutexLocker guard(&m_lock);
    const KXmlItem *item = getPItem(pname);
    // -1 stands for no item, and a stored -1 reads the same.
    return item ? item->Value : -1;
}

double KItemRegistry::getItemValue(const QString &name, bool &ok)
{
    QMutexLocker guard(&m_lock);
    const KXmlItem *item = lookup(homeDocument(name), NameAttr, name);
    // `ok` tells a missing item from a stored 0. Nothing is created here, unlike in the overload
    // without `ok`.
    ok = item != nullptr;
    return item ? item->Value : 0;
}

double KItemRegistry::getItemValue(const QString &name)
{
    QMutexLocker guard(&m_lock);
    KXmlItem *item = nullptr;
    if (isToolName(name)) {
        item = lookup(&m_tools, NameAttr, name);
    } else if (isPlcVarName(name)) {
        item = lookup(&m_plc, PnameAttr, name);
        if (!item)
            return -1;
    } else {
        item = lookup(&m_variables, NameAttr, name);
    }
    if (item)
        return item->Value;
    // Reading can change the document: a missing name with this prefix is added with 0 on its
    // first read. Other missing names give -1 and add nothing.
    if (name.startsWith(QLatin1String("cnc-gvariable-"))) {
        addItem(name, 0.0);
        return 0;
    }
    return -1;
}

// Creation.

KXmlItem *KItemRegistry::addItem(const QString &name, double value)
{
    QMutexLocker guard(&m_lock);
    KXmlItem *item = getItem(name);
    if (item) {
        // Stored as given: no clamping, no write-through, nothing shown.
        if (!item->isSame(value)) {
            item->Value = value;
            mark(name);
        }
        return item;
    }
    item = create(name, QStringLiteral("value"));
    item->Value = value;
    mark(name);
    return item;
}

KXmlItem *KItemRegistry::addItem(const QString &name, int value)
{
    QMutexLocker guard(&m_lock);
    // The cast selects the double overload; without it this method would call itself without end.
    return addItem(name, static_cast<double>(value));
}

// Finds the item or makes it, and reports which through `created`. The lock must already be held
// by the caller, as this method takes none around its changes.
KXmlItem *KItemRegistry::textItem(const QString &name, bool &created)
{
    KXmlItem *item = getItem(name);
    created = item == nullptr;
    if (created) {
        item = create(name, QStringLiteral("text-value"));
    } else if (item->attribute(NameAttr) != name) {
        // A PLC item found by its "pname" takes the name too.
        KXmlConfig *doc = item->document();
        KItemNameIndex *index = doc ? indexOf(doc) : nullptr;
        const quint64 before = doc ? doc->revision() : 0;
        // The indexed attribute is read before the rename, because changed() needs the old value
        // to find the entry that may now belong to another item.
        const QString previous = index ? item->attribute(index->attribute()) : QString();
        item->setAttribute(NameAttr, name);
        if (index)
            index->changed(item, previous, before);
    }
    return item;
}

KXmlItem *KItemRegistry::addItem(const QString &name, const QString &text)
{
    QMutexLocker guard(&m_lock);
    bool created = false;
    KXmlItem *item = textItem(name, created);
    item->TextValue = text;
    item->Tag = QStringLiteral("text-value");
    if (created && isToolName(name) && !text.isEmpty())
        restartToolsSave();
    return item;
}

KXmlItem *KItemRegistry::addItem(const QString &name, const QString &text, const QString &tag)
{
    QMutexLocker guard(&m_lock);
    bool created = false;
    KXmlItem *item = textItem(name, created);
    // A new item counts as having had empty text, so creating a tool item with empty text starts
    // no save.
    const QString previous = created ? QString() : item->TextValue;
    item->TextValue = text;
    item->Tag = tag;
    if (isToolName(name) && text != previous)
        restartToolsSave();
    return item;
}

// Appends without looking the name up first, so a name can occur more than once. The index keeps
// the first item in document order, and lookups go on returning that one.
void KItemRegistry::appendItem(const QString &name, const QString &text)
{
    QMutexLocker guard(&m_lock);
    KXmlConfig *doc = homeDocument(name);
    const quint64 before = doc->revision();
    KXmlItem *item = doc->append(QStringLiteral("text-value"));
    doc->up();
    item->setAttribute(NameAttr, name);
    noteAdded(doc, item, before);
    item->TextValue = text;
    if (isToolName(name))
        restartToolsSave();
}

KXmlItem *KItemRegistry::addPItem(const QString &pname, double value)
{
    QMutexLocker guard(&m_lock);
    KXmlItem *item = getPItem(pname);
    if (!item) {
        const quint64 before = m_plc.revision();
        item = m_plc.append(pname);
        m_plc.up();
        // Carries its key, so the PLC lookups find it again.
        item->setAttribute(PnameAttr, pname);
        noteAdded(&m_plc, item, before);
    }
    item->setValue(value);
    return item;
}

// Changes.

bool KItemRegistry::setItem(const QString &name, const QString &text)
{
    QMutexLocker guard(&m_lock);
    if (isToolName(name)) {
        KXmlItem *item = lookup(&m_tools, NameAttr, name);
        // A missing tool item is added, so a tool name gives true in every case; a missing
        // variable is left out and gives false.
        if (!item) {
            addItem(name, text);
            return true;
        }
        if (text != item->TextValue) {
            item->TextValue = text;
            restartToolsSave();
        }
        return true;
    }
    KXmlItem *item = lookup(&m_variables, NameAttr, name);
    if (!item)
        return false;
    if (text != item->TextValue) {
        item->TextValue = text;
        m_variablesChanged.store(true);
    }
    return true;
}

KXmlItem *KItemRegistry::setItem(const QString &name, double value)
{
    QMutexLocker guard(&m_lock);
    const bool tool = isToolName(name);
    KXmlItem *item = lookup(homeDocument(name), NameAttr, name);
    // An unknown tool name is added and returned, while an unknown variable gives null.
    if (!item)
        return tool ? addItem(name, value) : nullptr;
    // An equal value ends here: no announcement, no redraw and no save.
    if (item->isSame(value))
        return item;
    item->setValue(value);
    announce(item);
    if (tool)
        restartToolsSave();
    show(item);
    return item;
}

void KItemRegistry::setItem(KXmlItem *item, double value)
{
    QMutexLocker guard(&m_lock);
    if (!item)
        return;
    const QString name = item->attribute(NameAttr);
    if (!item->isSame(value)) {
        item->setValue(value);
        announce(item);
        show(item);
        if (isToolName(name)) {
            restartToolsSave();
        } else if (!name.isEmpty()) {
            m_variablesChanged.store(true);
        } else {
            // An item without a name is a PLC item.
            pushPlc();
            // The push has been started already, so the check below is skipped.
            return;
        }
    }
    // Reached for an unchanged value too, so setting a "plc-var-" item to the value it holds still
    // starts a push.
    if (isPlcVarName(item->attribute(PnameAttr)))
        pushPlc();
}

// Unlike setItem(), this stores, shows and announces the value even when it is unchanged, and it
// does not add a missing tool item. Only a real change leads to a save.
bool KItemRegistry::set123Item(const QString &name, double value)
{
    QMutexLocker guard(&m_lock);
    KXmlItem *item = lookup(homeDocument(name), NameAttr, name);
    if (!item)
        return false;
    const bool tool = isToolName(name);
    // Compared before setValue(), since afterwards the old value is gone.
    const bool changed = !item->isSame(value);
    if (!tool && changed)
        m_variablesChanged.store(true);
    item->setValue(value);
    show(item);
    announce(item);
    if (tool && changed)
        restartToolsSave();
    return true;
}

KXmlItem *KItemRegistry::setPItem(const QString &pname, double value)
{
    QMutexLocker guard(&m_lock);
    KXmlItem *item = getPItem(pname);
    if (!item) {
        qDebug().noquote() << "ZelCNC::setPItem: item not found:" << pname;
        return nullptr;
    }
    setPItem(item, value);
    return item;
}

void KItemRegistry::setPItem(KXmlItem *item, double value)
{
    QMutexLocker guard(&m_lock);
    // Differences up to 1e-6 count as no change: from 1 to 1.0000005 nothing happens, while
    // 1.00001 is stored, shown, announced and pushed.
    if (!item || std::fabs(value - item->Value) <= 1e-6)
        return;
    item->setValue(value);
    show(item);
    announcePlc(item);
    pushPlc();
}

void KItemRegistry::toggleItem(KXmlItem *item)
{
    QMutexLocker guard(&m_lock);
    if (!item)
        return;
    // A value that rounds to non-zero becomes 0, otherwise 1: 5 gives 0, and 0 gives 1.
    item->setValue(iround(item->Value) != 0 ? 0 : 1);
    show(item);
    if (!item->message().isEmpty())
        announcePlc(item);
    pushPlc();
}

double KItemRegistry::changeItem(const QString &name, double steps)
{
    QMutexLocker guard(&m_lock);
    if (KXmlItem *item = lookup(homeDocument(name), NameAttr, name)) {
        // Moves by whole or partial steps of the item: with Value 10, Step 0.5 and `steps` -2,
        // setValue() is given 9.
        item->setValue(item->Value + steps * item->Step);
        show(item);
        announce(item);
        apply(item);
        mark(name);
        // Returns what the item holds now, which can differ from the sum when setValue() limits
        // it.
        return item->Value;
    }
    // The name is not in its home document, so the PLC items are tried, by "name" and then by
    // "pname".
    KXmlItem *item = lookup(&m_plc, NameAttr, name);
    if (!item)
        item = lookup(&m_plc, PnameAttr, name);
    if (!item) {
        qDebug() << "ZelCNC::changeItem: item not found:" << name;
        return 0;
    }
    item->setValue(item->Value + steps * item->Step);
    show(item);
    announcePlc(item);
    // This one variable also goes straight to the host, as an integer with any fraction cut off,
    // besides the delayed push.
    if (name == QLatin1String("plc-var-thc-enabled") && m_host)
        m_host->setThcEnabled(static_cast<int>(item->Value));
    pushPlc();
    return item->Value;
}

void KItemRegistry::changeItem(KXmlItem *item, double steps)
{
    QMutexLocker guard(&m_lock);
    if (!item)
        return;
    item->setValue(item->Value + steps * item->Step);
    show(item);
    announce(item);
    apply(item);
    if (isPlcVarName(item->attribute(PnameAttr)))
        pushPlc();
    mark(item->attribute(NameAttr));
}

void KItemRegistry::updateItem(const QString &name, const QString &text)
{
    QMutexLocker guard(&m_lock);
    // getItem() also finds PLC and read-only items, so their text can be replaced here. The host
    // is given the text on each call, changed or not.
    KXmlItem *item = getItem(name);
    if (item)
        item->TextValue = text;
    else
        item = addItem(name, text);
    readCfgTextValue(item, text);
}

bool KItemRegistry::updateItem(const QString &name, double &value, bool display)
{
    QMutexLocker guard(&m_lock);
    KXmlItem *item = lookup(homeDocument(name), NameAttr, name);
    if (!item)
        return false;
    if (!item->isSame(value)) {
        item->setValue(value);
        // Hands the stored value back to the caller, since setValue() may have limited the one
        // given.
        value = item->Value;
        apply(item);
        if (display)
            show(item);
        mark(name);
    } else if (display) {
        // An unchanged value is neither applied nor marked for saving, but a requested redraw
        // still happens.
        show(item);
    }
    return true;
}

void KItemRegistry::removeItem(const QString &name)
{
    QMutexLocker guard(&m_lock);
    // The same home document as every other operation: a tool name is removed from the
    // tools document.
    if (name.isEmpty())
        return;
    KXmlConfig *doc = homeDocument(name);
    // Not null, because homeDocument() returns only documents that indexOf() knows.
    KItemNameIndex *index = indexOf(doc);
    // The item the document removes is the first of the name, as the lookups find it.
    KXmlItem *item = lookup(doc, NameAttr, name);
    if (!item)
        return;
    const quint64 before = doc->revision();
    // Must come before the removal: it walks the subtree of `item`, which is gone afterwards. The
    // lookup above has just brought the index up to date, which firstValuesIn() needs to return
    // anything.
    const QStringList firsts = index->firstValuesIn(item);
    doc->remove(name);
    // Each collected value now gets its next item in document order, or loses its entry. With two
    // items of one name, the second is found from here on.
    index->removed(firsts, before);
}
