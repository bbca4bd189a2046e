#pragma once

#include <QList>
#include <QWidget>

class KTreeSettingsItem;
class QBoxLayout;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// KTreeSettings: a settings tree beside a page stack. The tree ("CNC Settings", word wrap,
// 300 px wide) lists the entries (KTreeSettingsItem) the derived window adds with addTab or
// addPage; choosing an entry with a page shows that page, choosing a group leaves the page
// shown as it is, and a single click on an entry opens or closes it. Wider than high the tree
// stands left of the pages; higher than wide it stands above them, at most 600 px wide and a
// third of the height high. The window owns its entries and takes them off
// KTreeSettingsItem::List when it is destroyed. GUI thread.
class KTreeSettings : public QWidget
{
    Q_OBJECT

public:
    explicit KTreeSettings(QWidget *parent = nullptr);
    ~KTreeSettings() override;

    QTreeWidget *tree() const { return m_tree; }
    QStackedWidget *pageStack() const { return m_stack; }
    QBoxLayout *boxLayout() const { return m_layout; }
    // This window's entries, in the order they were added.
    const QList<KTreeSettingsItem *> &entries() const { return m_entries; }

    // An entry of `title` for `page` (null for a group), listed below `parent` (nothing is
    // listed when that parent has no tree item) or at the top level without one. The page is
    // not put on the page stack: the caller does that.
    KTreeSettingsItem *addTab(QWidget *page, const QString &title, KTreeSettingsItem *parent);
    // A settings page added in one call: put on the page stack and listed as addTab lists it.
    KTreeSettingsItem *addPage(QWidget *page, const QString &title,
                               KTreeSettingsItem *parent = nullptr);

public slots:
    // The page of the entry of `next` shown; of several entries of one tree item the last
    // listed wins. A tree item with no entry, or an entry without a page, changes nothing.
    void showTab(QTreeWidgetItem *next, QTreeWidgetItem *previous);
    // `item` collapsed when it is expanded, expanded otherwise.
    void expandItem(QTreeWidgetItem *item, int column);

protected:
    void resizeEvent(QResizeEvent *event) override;

    // The derived window puts its pages here.
    QStackedWidget *m_stack = nullptr;

private:
    QTreeWidget *m_tree = nullptr;
    QBoxLayout *m_layout = nullptr;
    QList<KTreeSettingsItem *> m_entries;
};
