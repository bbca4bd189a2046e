#include <core/kitemnameindex.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>

namespace
{

// Whether `item` is the item a walk of the tree below `root` meets last. Only the children
// lists are read: they hold the tree, while an item's `Parent` is a copy's once it is assigned.
bool isLastIn(const KXmlItem *item, const KXmlItem *root)
{
    const KXmlItem *last = root;
    while (!last->Children.isEmpty())
        last = last->Children.last();
    return last == item;
}

} // namespace

KItemNameIndex::KItemNameIndex(KXmlConfig *doc, const QString &attr) : m_doc(doc), m_attr(attr)
{
}

bool KItemNameIndex::holds() const
{
    return heldAt(m_doc->revision());
}

bool KItemNameIndex::heldAt(quint64 before) const
{
    return m_made && m_root == m_doc->Root && m_revision == before;
}

void KItemNameIndex::sync()
{
    if (!holds())
        rebuild();
}

void KItemNameIndex::rebuild()
{
    m_first.clear();
    m_root = m_doc->Root;
    m_revision = m_doc->revision();
    m_made = true;
    if (!m_root)
        return;
    m_root->findFirst([this](KXmlItem *item, int) {
        const QString value = item->attribute(m_attr);
        if (!value.isEmpty() && !m_first.contains(value))
            m_first.insert(value, item);
        return false;
    });
}

KXmlItem *KItemNameIndex::find(const QString &value)
{
    if (value.isEmpty())
        return nullptr;
    sync();
    KXmlItem *item = m_first.value(value);
    if (item && !item->hasAttributeValue(m_attr, value)) {
        // Renamed through its attribute list itself, which raises nothing.
        rebuild();
        item = m_first.value(value);
    }
    return item;
}

bool KItemNameIndex::offer(const QString &value, KXmlItem *item)
{
    if (item->document() != m_doc)
        return false;
    const auto it = m_first.find(value);
    if (it == m_first.end()) {
        m_first.insert(value, item);
        return true;
    }
    if (it.value() == item || isLastIn(item, m_root))
        return true;
    // Rare (an item added inside the tree, as a file is read, under a name it holds already):
    // the walk finds which of the two comes first.
    KXmlItem *const held = it.value();
    KXmlItem *first = m_root->findFirst(
        [item, held](KXmlItem *inner, int) { return inner == item || inner == held; });
    if (!first)
        return false;
    it.value() = first;
    return true;
}

void KItemNameIndex::refind(const QString &value)
{
    if (KXmlItem *item = m_root ? m_root->findAttr(m_attr, value) : nullptr)
        m_first.insert(value, item);
    else
        m_first.remove(value);
}

void KItemNameIndex::added(KXmlItem *item, quint64 before)
{
    if (!heldAt(before))
        return;
    const QString value = item->attribute(m_attr);
    if (!value.isEmpty() && !offer(value, item)) {
        m_made = false;
        return;
    }
    m_revision = m_doc->revision();
}

void KItemNameIndex::changed(KXmlItem *item, const QString &previous, quint64 before)
{
    if (!heldAt(before))
        return;
    const QString value = item->attribute(m_attr);
    if (value != previous) {
        if (!previous.isEmpty() && m_first.value(previous) == item)
            refind(previous);
        if (!value.isEmpty() && !offer(value, item)) {
            m_made = false;
            return;
        }
    }
    m_revision = m_doc->revision();
}

QStringList KItemNameIndex::firstValuesIn(KXmlItem *item)
{
    QStringList values;
    if (!holds() || !item)
        return values;
    item->findFirst([&](KXmlItem *inner, int) {
        const QString value = inner->attribute(m_attr);
        if (!value.isEmpty() && m_first.value(value) == inner)
            values.append(value);
        return false;
    });
    return values;
}

void KItemNameIndex::removed(const QStringList &values, quint64 before)
{
    if (!heldAt(before))
        return;
    for (const QString &value : values)
        refind(value);
    m_revision = m_doc->revision();
}
