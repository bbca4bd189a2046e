/*
 * Keeps the rows of an editable list in step with a page's layout and button group, and removes
 * profile items from the main document. A page calls startPage() or setLayout() and setGroup()
 * before append(), since a row is placed and grouped only at that moment. The static functions
 * work on the document alone: they collect items under the document lock, release it, and then
 * remove by name through the core object.
 */
#include <settings/krowlist.h>

#include <core/kitemregistry.h>
#include <core/kmessage.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/slabel.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QMutexLocker>
#include <QPair>
#include <QWidget>

KRowList::KRowList(int closing, int bound, const QString &what)
    : m_closing(closing), m_bound(bound), m_what(what)
{
}

KRowList::~KRowList() = default;

QVBoxLayout *KRowList::startPage(QWidget *page, const QList<Title> &titles)
{
    m_layout = new QVBoxLayout(page);
    auto *header = new QHBoxLayout;
    QFont bold = page->font();
    bold.setWeight(75);
    for (const Title &title : titles) {
        auto *label = new SLabel(title.text, page);
        label->setFont(bold);
        label->setAlignment(title.alignment);
        label->setFixedWidth(title.width);
        label->setWordWrap(title.wrap);
        header->addWidget(label, 0, title.cell);
    }
    header->addStretch(1);
    m_layout->addLayout(header);
    return m_layout;
}

// Only asks and reports; append() does not check the bound, so a page calls this first.
bool KRowList::roomForRow() const
{
    if (m_rows.size() < m_bound)
        return true;
    kmessage(QCoreApplication::translate("KRowList",
                                         "The list holds %1 %2 already, the most it takes; "
                                         "remove a row before adding another.")
                 .arg(m_bound)
                 .arg(m_what),
             1);
    return false;
}

void KRowList::append(const QList<QLayout *> &lines, QAbstractButton *removeButton)
{
    Row row{lines, removeButton};
    if (m_layout) {
        for (QLayout *line : lines) {
            // The place is worked out anew for each line, which keeps the lines in order: with 5
            // entries and 2 closing ones the first line goes in at 3, then with 6 entries the
            // second at 4.
            const int at = m_layout->count() < m_closing ? 0 : m_layout->count() - m_closing;
            m_layout->insertLayout(at, line);
        }
    }
    if (m_group && removeButton)
        m_group->addButton(removeButton);
    // The row is recorded even without a layout or group, so the indexes still match the page's
    // own records.
    m_rows.append(row);
}

int KRowList::indexOf(const QAbstractButton *button) const
{
    if (!button)
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).removeButton == button)
            return i;
    return -1;
}

void KRowList::removeAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    // The row leaves the list before its widgets are deleted, so indexOf() no longer finds its
    // button.
    dropRow(m_rows.takeAt(index));
}

void KRowList::clear()
{
    while (!m_rows.isEmpty())
        dropRow(m_rows.takeFirst());
}

// Takes a row apart in a fixed order: button out of the group, widgets out of each line, line out
// of the page layout, then the line itself. The row must already be off m_rows.
void KRowList::dropRow(const Row &row)
{
    if (row.removeButton) {
        if (m_group)
            m_group->removeButton(row.removeButton);
        // Hidden at once, because the button remains a child of the page until its deferred
        // deletion.
        row.removeButton->hide();
        row.removeButton->deleteLater();
    }
    for (QLayout *line : row.lines) {
        while (QLayoutItem *entry = line->takeAt(0)) {
            QWidget *widget = entry->widget();
            // The remove button usually stands in one of the lines; it is skipped here because
            // deleteLater() already has charge of it.
            if (widget != row.removeButton)
                delete widget;
            // takeAt() hands the layout entry to the caller, so it is deleted apart from its
            // widget.
            delete entry;
        }
        // removeItem() only detaches the line; without it the page layout would be left holding a
        // deleted one.
        if (m_layout)
            m_layout->removeItem(line);
        delete line;
    }
}

QList<KXmlItem *> KRowList::itemsWithPrefix(ZelCNC &core, const QString &prefix)
{
    QList<KXmlItem *> found;
    KItemRegistry &registry = core.registry();
    // The lock covers the walk, not the use of the result: the returned pointers hold only as long
    // as the items stay in the document.
    QMutexLocker lock(registry.documentLock());
    KXmlConfig *document = registry.variablesDocument();
    if (!document || !document->Root)
        return found;
    QVector<KXmlItem *> all;
    document->Root->buildList(&all);
    for (KXmlItem *item : qAsConst(all))
        if (item->attribute(QStringLiteral("name")).contains(prefix))
            found << item;
    return found;
}

void KRowList::removeItemsWithPrefix(ZelCNC &core, const QString &prefix)
{
    removeItems(core, itemsWithPrefix(core, prefix));
}

void KRowList::removeItems(ZelCNC &core, const QList<KXmlItem *> &items)
{
    // Names read before any removal: a removal frees the item's children too.
    QStringList names;
    for (KXmlItem *item : items)
        names << item->attribute(QStringLiteral("name"));
    // One removal per item found: two items of one name both go.
    for (const QString &name : qAsConst(names))
        core.removeItem(name);
}

QList<KXmlItem *> KRowList::allItems(ZelCNC &core)
{
    QList<KXmlItem *> found;
    KItemRegistry &registry = core.registry();
    QMutexLocker lock(registry.documentLock());
    KXmlConfig *document = registry.variablesDocument();
    if (!document || !document->Root)
        return found;
    QVector<KXmlItem *> all;
    document->Root->buildList(&all);
    for (KXmlItem *item : qAsConst(all))
        found << item;
    return found;
}

void KRowList::removeListedItems(ZelCNC &core, const QList<const KXmlItem *> &listed)
{
    if (listed.isEmpty())
        return;
    // Names read before any removal: a removal frees the item's children too.
    QList<QPair<QString, const KXmlItem *>> still;
    // Only addresses are compared, so a listed pointer whose item is gone is never read; names
    // come from items the walk has just found.
    for (KXmlItem *item : allItems(core))
        if (listed.contains(item))
            still << qMakePair(item->attribute(QStringLiteral("name")), item);
    for (const auto &entry : qAsConst(still)) {
        // Removal goes by name; only the item itself may go, never another of its name.
        if (!entry.first.isEmpty() && core.getItem(entry.first) == entry.second)
            core.removeItem(entry.first);
    }
}
