#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTreeWidgetItem;

// KTreeSettingsItem: one entry of a settings tree (KTreeSettings), its title, its tree item
// and the page it shows (none for a group that only holds entries below it). The entries of
// every live tree stand in List in the order the trees made them; a tree takes its own entries
// off the list and deletes them when it is destroyed, so a tree item's address, which a later
// tree may reuse, never finds the page of a tree that is gone. The tree item belongs to the
// tree widget, the page to the page stack. GUI thread.
class KTreeSettingsItem
{
public:
    explicit KTreeSettingsItem(const QString &title) : title(title) {}

    QString title;
    // Null until the tree lists the entry.
    QTreeWidgetItem *treeItem = nullptr;
    // Null for a group; cleared when the page is deleted before its tree.
    QPointer<QWidget> page;

    static QList<KTreeSettingsItem *> List;
};
