#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class KXmlConfig;
class KXmlItem;

// KItemNameIndex: the first item of a document, in document order, for each value of one
// attribute ("name" or "pname"): what KXmlItem::findAttr finds on the document's root, at the
// cost of a hash lookup instead of a walk of the whole tree.
//
// The index holds while the document's revision is the one it was made or kept for. A change
// the owner makes through it (`added`, `changed`, `removed`) keeps it for the new revision; any
// other change of the tree (an item destroyed or renamed by others, the document cleared or
// read again, its root replaced) is seen by the next `find`, which makes the index again from
// the tree. So it never hands out an item that is gone or no longer carries the value. Not
// synchronised: the owner calls it under the lock that guards the document.
class KItemNameIndex
{
public:
    KItemNameIndex(KXmlConfig *doc, const QString &attr);

    KXmlConfig *document() const { return m_doc; }
    const QString &attribute() const { return m_attr; }

    // The first item whose attribute is `value`; null for none and for an empty value.
    KXmlItem *find(const QString &value);
    // Makes the index again unless it holds.
    void sync();

    // The owner's changes, each given the document's revision from before the change. Each
    // keeps the index only when it held before and the change was the only one since.
    // `item` was appended (with its attribute, if any): a leaf of the tree.
    void added(KXmlItem *item, quint64 before);
    // `item`'s attribute was `previous`; its subtree is as it was.
    void changed(KXmlItem *item, const QString &previous, quint64 before);
    // The values whose first item is `item` or one of its descendants, taken before the
    // subtree leaves the document ...
    QStringList firstValuesIn(KXmlItem *item);
    // ... and, after it left, their next first items.
    void removed(const QStringList &values, quint64 before);

private:
    bool holds() const;
    bool heldAt(quint64 before) const;
    void rebuild();
    // Puts `item` for `value` unless an item before it holds the value already; false when
    // `item` is not in the tree.
    bool offer(const QString &value, KXmlItem *item);
    // Finds the first item of `value` by a walk of the tree.
    void refind(const QString &value);

    KXmlConfig *m_doc;
    QString m_attr;
    QHash<QString, KXmlItem *> m_first;
    // The root and revision the index was made or kept for; none before the first `sync`.
    KXmlItem *m_root = nullptr;
    quint64 m_revision = 0;
    bool m_made = false;
};
