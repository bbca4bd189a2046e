#include <settings/ktreesettings.h>
#include <settings/ktreesettingsitem.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace
{

// The tree item `item` clicked where the operator sees it.
void clickEntry(QTreeWidget *tree, QTreeWidgetItem *item)
{
    const QRect place = tree->visualItemRect(item);
    QVERIFY(place.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

// A window with the group "Machine" ("Motion", "Limits") and the top-level page "Network".
struct TreeRig {
    TreeRig()
    {
        tree.resize(1280, 800);
        machine = tree.addTab(nullptr, QStringLiteral("Machine"), nullptr);
        motion = tree.addPage(new QWidget, QStringLiteral("Motion"), machine);
        limits = tree.addPage(new QWidget, QStringLiteral("Limits"), machine);
        network = tree.addPage(new QWidget, QStringLiteral("Network"));
    }
    QWidget *shown() const { return tree.pageStack()->currentWidget(); }

    KTreeSettings tree;
    KTreeSettingsItem *machine = nullptr;
    KTreeSettingsItem *motion = nullptr;
    KTreeSettingsItem *limits = nullptr;
    KTreeSettingsItem *network = nullptr;
};

} // namespace

// The settings tree beside its pages: entries and their pages, clicks on pages and groups, the
// layout by the window's shape, and the shared entry list as trees come and go.
class TstKTreeSettings : public QObject
{
    Q_OBJECT

private slots:
    void entriesListTheirPages();
    void clicksShowPagesAndToggleGroups();
    void entryWithoutPageChangesNothing();
    void layoutFollowsTheShape();
    void destroyedTreeDropsItsEntries();
};

void TstKTreeSettings::entriesListTheirPages()
{
    const int before = KTreeSettingsItem::List.size();
    TreeRig rig;
    QTreeWidget *tree = rig.tree.tree();
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("CNC Settings"));
    QVERIFY(tree->wordWrap());
    QVERIFY(!tree->expandsOnDoubleClick());
    QCOMPARE(tree->minimumWidth(), 300);
    QCOMPARE(tree->maximumWidth(), 300);
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0), rig.machine->treeItem);
    QCOMPARE(tree->topLevelItem(1), rig.network->treeItem);
    QCOMPARE(rig.machine->treeItem->childCount(), 2);
    QCOMPARE(rig.machine->treeItem->child(1)->text(0), QStringLiteral("Limits"));
    QCOMPARE(rig.limits->title, QStringLiteral("Limits"));
    QVERIFY(!rig.machine->page);
    // addPage puts the page on the stack; addTab does not.
    QCOMPARE(rig.tree.pageStack()->count(), 3);
    QCOMPARE(rig.tree.pageStack()->indexOf(rig.network->page), 2);
    auto *loose = new QWidget(&rig.tree);
    KTreeSettingsItem *listed = rig.tree.addTab(loose, QStringLiteral("Loose"), rig.network);
    QCOMPARE(rig.tree.pageStack()->indexOf(loose), -1);
    QCOMPARE(rig.network->treeItem->child(0), listed->treeItem);
    // Below a parent without a tree item nothing is listed.
    KTreeSettingsItem orphan(QStringLiteral("Orphan"));
    KTreeSettingsItem *lost = rig.tree.addTab(nullptr, QStringLiteral("Lost"), &orphan);
    QVERIFY(!lost->treeItem->parent());
    QVERIFY(!lost->treeItem->treeWidget());
    // The shared list holds the window's entries in the order they were made.
    QCOMPARE(KTreeSettingsItem::List.mid(before),
             (QList<KTreeSettingsItem *>{rig.machine, rig.motion, rig.limits, rig.network, listed,
                                         lost}));
    QCOMPARE(rig.tree.entries(), KTreeSettingsItem::List.mid(before));
}

void TstKTreeSettings::clicksShowPagesAndToggleGroups()
{
    TreeRig rig;
    rig.tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.tree));
    QTreeWidget *tree = rig.tree.tree();
    QTreeWidgetItem *group = rig.machine->treeItem;
    QVERIFY(!group->isExpanded());
    clickEntry(tree, rig.network->treeItem);
    QCOMPARE(rig.shown(), rig.network->page.data());
    // A click on the group opens it and a second one closes it; the page shown stays.
    clickEntry(tree, group);
    QVERIFY(group->isExpanded());
    QCOMPARE(rig.shown(), rig.network->page.data());
    clickEntry(tree, rig.limits->treeItem);
    QCOMPARE(rig.shown(), rig.limits->page.data());
    clickEntry(tree, group);
    QVERIFY(!group->isExpanded());
    QCOMPARE(rig.shown(), rig.limits->page.data());
}

void TstKTreeSettings::entryWithoutPageChangesNothing()
{
    TreeRig rig;
    QTreeWidget *tree = rig.tree.tree();
    tree->setCurrentItem(rig.motion->treeItem);
    QCOMPARE(rig.shown(), rig.motion->page.data());
    // A tree item of no entry, and none at all.
    auto *stray = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Stray")});
    tree->setCurrentItem(stray);
    QCOMPARE(rig.shown(), rig.motion->page.data());
    rig.tree.showTab(nullptr, stray);
    QCOMPARE(rig.shown(), rig.motion->page.data());
    // A page deleted before its tree is gone from its entry too.
    delete rig.limits->page.data();
    QVERIFY(!rig.limits->page);
    tree->setCurrentItem(rig.limits->treeItem);
    QCOMPARE(rig.shown(), rig.motion->page.data());
    // Of two entries of one tree item the last listed wins.
    KTreeSettingsItem second(QStringLiteral("Network again"));
    second.treeItem = rig.motion->treeItem;
    second.page = rig.network->page;
    KTreeSettingsItem::List << &second;
    rig.tree.showTab(rig.motion->treeItem, nullptr);
    KTreeSettingsItem::List.removeOne(&second);
    QCOMPARE(rig.shown(), rig.network->page.data());
}

// Higher than wide the tree stands above the pages, min(600, width - 10) wide and a third of
// the height high; wider than high it stands beside them, 300 wide, its height as it was.
void TstKTreeSettings::layoutFollowsTheShape()
{
    struct Step {
        QSize window;
        QBoxLayout::Direction direction;
        QSize tree;
    };
    const Step steps[] = {
        {{800, 1280}, QBoxLayout::TopToBottom, {600, 426}},
        {{1280, 800}, QBoxLayout::LeftToRight, {300, 426}},
        {{480, 900}, QBoxLayout::TopToBottom, {470, 300}},
        {{1024, 1024}, QBoxLayout::LeftToRight, {300, 300}},
    };
    // Inside a screen, which sizes it below the minimum its layout would give a window.
    QWidget screen;
    screen.resize(1280, 1280);
    TreeRig rig;
    rig.tree.setParent(&screen);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    for (const Step &step : steps) {
        rig.tree.resize(step.window);
        QCOMPARE(rig.tree.size(), step.window);
        QCOMPARE(rig.tree.boxLayout()->direction(), step.direction);
        QCOMPARE(rig.tree.tree()->minimumSize(), step.tree);
        QCOMPARE(rig.tree.tree()->maximumSize(), step.tree);
    }
}

// A tree takes its entries off the shared list when it goes, so a tree item made later at a
// freed address finds no page of the tree that is gone.
void TstKTreeSettings::destroyedTreeDropsItsEntries()
{
    const int before = KTreeSettingsItem::List.size();
    auto first = std::make_unique<TreeRig>();
    TreeRig second;
    QCOMPARE(KTreeSettingsItem::List.size(), before + 8);
    first.reset();
    QCOMPARE(
        KTreeSettingsItem::List.mid(before),
        (QList<KTreeSettingsItem *>{second.machine, second.motion, second.limits, second.network}));
    // Choosing the second tree's pages still works.
    second.tree.tree()->setCurrentItem(second.limits->treeItem);
    QCOMPARE(second.shown(), second.limits->page.data());
}

ZEL_TEST(TstKTreeSettings)
#include "tst_ktreesettings.moc"
