#include <core/kitemnameindex.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>

#include <QVarLengthArray>

namespace
{

using Chain = QVarLengthArray<KXmlItem *, 16>;

// `item` and its ancestors, the top of its tree last.
Chain chainOf(KXmlItem *item)
{
    Chain chain;
    for (KXmlItem *up = item; up; up = up->Parent)
        chain.append(up);
    return chain;
}

// Whether `a` comes before `b` in document order (as a walk of the tree meets them): 1 when it
// does, 0 when not, -1 when they are not found in one tree.
int comesBefore(KXmlItem *a, KXmlItem *b)
{
    if (a == b)
        return 0;
    const Chain ca = chainOf(a);
    const Chain cb = chainOf(b);
    if (ca.last() != cb.last())
        return -1;
    int i = ca.size() - 1;
    int j = cb.size() - 1;
    while (i >= 0 && j >= 0 && ca[i] == cb[j]) {
        --i;
        --j;
    }
    if (i < 0)
        return 1; // `a` holds `b`
    if (j < 0)
        return 0; // `b` holds `a`
    const QList<KXmlItem *> &siblings = ca[i + 1]->Children;
    const int ia = siblings.indexOf(ca[i]);
    const int ib = siblings.indexOf(cb[j]);
    if (ia < 0 || ib < 0)
        return -1;
    return ia < ib ? 1 : 0;
}

// Whether `item` is a leaf that a walk of the tree below `root` meets last.
bool isLastIn(KXmlItem *item, KXmlItem *root)
{
    if (!item->Children.isEmpty())
        return false;
    KXmlItem *up = item;
    for (; up != root && up->Parent; up = up->Parent) {
        const QList<KXmlItem *> &siblings = up->Parent->Children;
        if (siblings.isEmpty() || siblings.last() != up)
            return false;
    }
    return up == root;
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
    const int before = comesBefore(item, it.value());
    if (before < 0)
        return false;
    if (before)
        it.value() = item;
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
