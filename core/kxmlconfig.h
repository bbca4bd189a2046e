#pragma once

#include <core/kxmlitem.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>

// One profile XML document in memory: a tree of KXmlItem under `Root` (the root element's
// children; the root element itself is not an item), the file it belongs to and the name of its
// root element. The core object owns one per profile file it keeps.
//
// The loaders build the tree through the insertion point `Tail` (`append` on a start element,
// `up` on an end element); the registry adds an item by `append` followed by `up`. Items stay at
// their addresses until they are removed or the document is cleared: the registry and the
// screens keep plain pointers to them.
//
// Every item of the tree knows its document (KXmlItem::document), and the document counts the
// changes that can change which item a search by "name" or "pname" finds (`revision`), so that
// an index of the tree by those attributes knows when it no longer holds.
//
// `saveXml` runs on the configuration writer thread while the GUI thread may use the same
// document; the document has no lock of its own and `saveXml` makes no GUI call (operator
// messages go through the thread-safe kmessage).
class KXmlConfig : public QObject
{
    Q_OBJECT

public:
    explicit KXmlConfig(QObject *parent = nullptr);
    ~KXmlConfig() override;

    // Destroys every item below `Root` and empties its `Fields`; `Tail` becomes `Root`.
    // `Counter`, `FileName`, `RootName` and the root's attributes stay.
    void clear();
    // Adds a child with element name `tag` to `Tail`, makes it the new `Tail` and returns it.
    KXmlItem *append(QString tag);
    // Moves `Tail` to its parent (`Root` when it has none).
    void up();
    // Raised by every change of the tree that can change what a search by "name" or "pname"
    // finds: an item appended or destroyed, one of those attributes set to another value or
    // removed, an item cleared or assigned. Changes made to an item's `Attributes` or
    // `Children` fields directly are not seen: names change through the item's operations,
    // items come and go through the document's and the items' operations. Any thread may
    // raise it; read it under the lock that guards the tree.
    quint64 revision() const { return m_revision.load(std::memory_order_acquire); }
    void touch() { m_revision.fetch_add(1, std::memory_order_acq_rel); }
    KXmlItem *findItem(int id);
    // The value of the first item named `tag` below `Root`; 0 when there is none.
    double getValue(QString tag);
    // Makes the item named `name` the mirror of `item` (it receives every value change of
    // `item`); nothing when there is no such item.
    void connectSlot(KXmlItem *item, const QString &name);
    // Removes the item named `name` with its subtree; nothing when there is none. Mirror links
    // into or out of the removed subtree go with it.
    void remove(const QString &name);

    // Writes the document to `FileName` through `FileName` + ".create", keeping the ".sync"
    // copy, the ".reserved" copy when `Reserve` is set and the backups ".bk0" (newest) to
    // ".bk2". A failure that leaves the new content out of `FileName` is posted to the
    // operator; the previous file then stays the document. The new content is on the disk
    // before it replaces the document, and the folder is synced after the renames. A save
    // stopped at any step leaves the newest document in `FileName` or ".bk0", and the next
    // save loses no backup to the stopped one. A save whose content is byte for byte what
    // `FileName` holds writes nothing and rotates no backup (a reserved copy stays owed).
    void saveXml();

    // Make the reserved copy at the next save; cleared by the save.
    bool Reserve;
    // Owned.
    KXmlItem *Root;
    KXmlItem *Tail;
    // Id of the next appended item; never reset, so ids stay unique for the document's life.
    qint32 Counter;
    QString FileName;
    QString RootName;

protected:
    // Every file rename of a save goes through here.
    virtual bool renameFile(const QString &from, const QString &to);
    // Called before each file step of a save (a write, a removal, a rename, the folder sync)
    // with what it is about to do; a test stops a save there to see what each step leaves.
    virtual void beforeFileStep(const QString &step);

private:
    std::atomic<quint64> m_revision{0};

    bool renameLogged(const QString &from, const QString &to);
    bool removeLogged(const QString &path);
    bool makeFolder(const QString &path);
    // The document as saveXml writes it (UTF-8); empty when the writer failed.
    QByteArray renderXml() const;
    bool writeContent(const QByteArray &content, const QString &path);
    bool writeCopy(const QByteArray &content, const QString &path);
    void makeReservedCopy(const QByteArray &content);
    void rotateBackups();
    bool replaceFile(const QString &createName);
    void syncFolder();
    void reportWriteFailure();
};
