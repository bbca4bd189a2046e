#pragma once

#include <QList>
#include <QString>
#include <Qt>

class KXmlItem;
class QAbstractButton;
class QButtonGroup;
class QLayout;
class QVBoxLayout;
class ZelCNC;

// KRowList: the rows of a settings page that edits a free list of numbered profile items (the
// extra alarm inputs, the I/O mapping rows). A row is one or more lines (horizontal layouts)
// and a remove button; its lines go into the page's vertical layout just above the entries
// that close the list (the undo and add line and the closing stretch, on some pages also a
// panel), and its remove button into the page's button group. The page keeps its own records
// in the same order and asks this list where a pressed button's row stands. Adding stops at the
// list's bound, and the operator is told why. Owns no widget beyond what it is handed. GUI
// thread.
class KRowList
{
public:
    // `closing`: how many entries of the vertical layout stay below the rows; `bound`: the
    // most rows the list takes; `what` names the rows in the refusal message ("alarm inputs").
    KRowList(int closing, int bound, const QString &what);
    ~KRowList();
    KRowList(const KRowList &) = delete;
    KRowList &operator=(const KRowList &) = delete;

    // One title of the header line above the rows: its text (already translated), width,
    // alignment in the label and in the line, and whether it wraps.
    struct Title {
        QString text;
        int width;
        Qt::Alignment alignment;
        Qt::Alignment cell;
        bool wrap;
    };
    // The page's vertical layout made on `page` (on its first show), starting with a header
    // line of the titles in bold and a stretch; the rows go into it from then on.
    QVBoxLayout *startPage(QWidget *page, const QList<Title> &titles);
    void setLayout(QVBoxLayout *layout) { m_layout = layout; }
    void setGroup(QButtonGroup *group) { m_group = group; }

    // Whether one more row fits; when not, the operator is told and false comes back.
    bool roomForRow() const;
    // The lines of a new last row placed above the closing entries (first when the layout holds
    // fewer entries), its remove button put into the group.
    void append(const QList<QLayout *> &lines, QAbstractButton *removeButton);
    // The row of the remove button `button`, -1 when none.
    int indexOf(const QAbstractButton *button) const;
    // Row `index` taken off the page: its widgets and lines deleted. Its remove button goes once
    // control is back in the event loop, since its own press may be what is being delivered.
    void removeAt(int index);
    // The row of the remove button `button` taken off the page and its record, kept by the page
    // at the same place of `records`, deleted; nothing when the button has no row.
    template <class Record>
    void removeRowOf(const QAbstractButton *button, QList<Record *> &records)
    {
        const int index = indexOf(button);
        if (index < 0)
            return;
        removeAt(index);
        delete records.takeAt(index);
    }
    void clear();
    int count() const { return m_rows.size(); }
    int bound() const { return m_bound; }

    // Every item of the core object's main document whose name contains `prefix`, in document
    // order.
    static QList<KXmlItem *> itemsWithPrefix(ZelCNC &core, const QString &prefix);
    // Every such item removed, however it is numbered: a list that was longer, or numbered
    // beyond what a save writes, must not come back from an item beyond the rows.
    static void removeItemsWithPrefix(ZelCNC &core, const QString &prefix);
    // The items of `items` (found in the main document just before) removed by their names,
    // one removal per item, so two items of one name both go.
    static void removeItems(ZelCNC &core, const QList<KXmlItem *> &items);
    // Every item of the main document, depth first in document order.
    static QList<KXmlItem *> allItems(ZelCNC &core);
    // The items of `listed` still in the main document, found again by a walk and compared by
    // address (no pointer of the list is followed: another page may have removed the item),
    // removed by their names. An item that is not the first of its name, or has none, stays.
    static void removeListedItems(ZelCNC &core, const QList<const KXmlItem *> &listed);

private:
    struct Row {
        QList<QLayout *> lines;
        QAbstractButton *removeButton = nullptr;
    };
    void dropRow(const Row &row);

    QVBoxLayout *m_layout = nullptr;
    QButtonGroup *m_group = nullptr;
    QList<Row> m_rows;
    int m_closing;
    int m_bound;
    QString m_what;
};
