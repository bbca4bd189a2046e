#include <settings/ktreesettings.h>
#include <settings/ktreesettingsitem.h>

#include <QBoxLayout>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTreeWidget>

namespace
{

// The tree's width beside the pages, and its widest above them.
constexpr int SideTreeWidth = 300;
constexpr int TopTreeMaxWidth = 600;

} // namespace

KTreeSettings::KTreeSettings(QWidget *parent) : QWidget(parent)
{
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderLabel(tr("CNC Settings"));
    m_tree->setWordWrap(true);
    // A single click opens and closes an entry; a double click would undo it at once.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setFixedWidth(SideTreeWidth);
    // The settings tab hands its keys to the profile's hot keys; the tree keeps none.
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_stack = new QStackedWidget(this);
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->addWidget(m_tree, 0);
    m_layout->addWidget(m_stack, 1);
    connect(m_tree, &QTreeWidget::itemClicked, this, &KTreeSettings::expandItem);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &KTreeSettings::showTab);
}

KTreeSettings::~KTreeSettings()
{
    // Last first: an entry's children were made after it, and an item out of the tree takes
    // its children with it.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        KTreeSettingsItem *entry = *it;
        KTreeSettingsItem::List.removeOne(entry);
        // The tree deletes the items it holds; one listed below a parent without a tree item
        // is in no tree.
        if (entry->treeItem && !entry->treeItem->treeWidget() && !entry->treeItem->parent())
            delete entry->treeItem;
        delete entry;
    }
}

KTreeSettingsItem *KTreeSettings::addTab(QWidget *page, const QString &title,
                                         KTreeSettingsItem *parent)
{
    auto *entry = new KTreeSettingsItem(title);
    entry->page = page;
    entry->treeItem = new QTreeWidgetItem(QStringList{title});
    if (!parent)
        m_tree->addTopLevelItem(entry->treeItem);
    else if (parent->treeItem)
        parent->treeItem->addChild(entry->treeItem);
    m_entries << entry;
    KTreeSettingsItem::List << entry;
    return entry;
}

KTreeSettingsItem *KTreeSettings::addPage(QWidget *page, const QString &title,
                                          KTreeSettingsItem *parent)
{
    if (page)
        m_stack->addWidget(page);
    return addTab(page, title, parent);
}

void KTreeSettings::showTab(QTreeWidgetItem *next, QTreeWidgetItem *previous)
{
    Q_UNUSED(previous)
    if (!next)
        return;
    for (const KTreeSettingsItem *entry : qAsConst(KTreeSettingsItem::List))
        if (entry->treeItem == next && entry->page && m_stack->indexOf(entry->page) >= 0)
            m_stack->setCurrentWidget(entry->page);
}

void KTreeSettings::expandItem(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (item)
        item->setExpanded(!item->isExpanded());
}

void KTreeSettings::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    if (size.height() > size.width()) {
        m_layout->setDirection(QBoxLayout::TopToBottom);
        m_tree->setFixedWidth(qBound(0, size.width() - 10, TopTreeMaxWidth));
        m_tree->setFixedHeight(size.height() / 3);
    } else {
        m_layout->setDirection(QBoxLayout::LeftToRight);
        m_tree->setFixedWidth(SideTreeWidth);
    }
}
