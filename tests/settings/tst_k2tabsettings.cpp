#include <screen/swidget.h>
#include <screen/zelviewfactories.h>
#include <settings/k2tabsettings.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace
{

// A settings page that counts its accepts.
class CountingPage : public SWidget
{
public:
    using SWidget::SWidget;
    void accept() override { ++accepts; }
    int accepts = 0;
};

// A page of its own kind with a plain invokable accept.
class PlainPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    Q_INVOKABLE void accept() { ++accepts; }
    int accepts = 0;
};

QStringList treeTexts(QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = tree->topLevelItem(i);
        texts << group->text(0);
        for (int k = 0; k < group->childCount(); ++k)
            texts << QStringLiteral("  ") + group->child(k)->text(0);
    }
    return texts;
}

} // namespace

// The tree of the macro wizard pages: groups on top, each registered page made once under its
// group, the page shown beside the tree, and accept reaching the shown page only.
class TstK2TabSettings : public QObject
{
    Q_OBJECT

private slots:
    void registeredPagesJoinTheirGroups();
    void machinePagesStandAtTheTop_data();
    void machinePagesStandAtTheTop();
    void acceptReachesTheShownPage();
};

void TstK2TabSettings::registeredPagesJoinTheirGroups()
{
    QStringList made;
    const auto factory = [&made](const QString &name) {
        return [&made, name](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
            made << name;
            return new QWidget(parent);
        };
    };
    const QStringList names{K2TabSettings::homingPageName(0),
                            K2TabSettings::homingPageName(7),
                            "Tool Change",
                            "Probing Config",
                            "Macro List",
                            "Flatbed Correction"};
    QCOMPARE(names.mid(0, 2), (QStringList{"Homing X", "Homing V"}));
    for (const QString &name : names)
        ZelViewFactories::setFactory(name, factory(name));
    {
        K2TabSettings settings;
        QCOMPARE(made, (QStringList{"Homing X", "Homing V", "Tool Change", "Probing Config",
                                    "Macro List", "Flatbed Correction"}));
        QCOMPARE(treeTexts(settings.tree()),
                 (QStringList{"Macro Wizard", "  Homing X", "  Homing V", "  Tool Change",
                              "Probing Wizard", "  Probing Config", "Special Purpose",
                              "  Flatbed Correction", "Macro List"}));
        // Made, not shown.
        QVERIFY(!settings.currentPage());
        QVERIFY(settings.showPage("Homing V"));
        QCOMPARE(settings.currentPage(), settings.page("Homing V"));
        // An unknown name changes nothing.
        QVERIFY(!settings.showPage("Homing Y"));
        QVERIFY(!settings.page("Homing Y"));
        QCOMPARE(settings.currentPage(), settings.page("Homing V"));
        // A group has no page: the page shown stays.
        settings.tree()->setCurrentItem(settings.tree()->topLevelItem(0));
        QCOMPARE(settings.currentPage(), settings.page("Homing V"));
    }
    for (const QString &name : names)
        ZelViewFactories::setFactory(name, nullptr);
    K2TabSettings empty;
    QCOMPARE(treeTexts(empty.tree()),
             (QStringList{"Macro Wizard", "Probing Wizard", "Special Purpose"}));
}

void TstK2TabSettings::machinePagesStandAtTheTop_data()
{
    QTest::addColumn<QStringList>("registered");
    QTest::addColumn<QStringList>("tree");
    const QStringList groups{"Macro Wizard", "Probing Wizard", "Special Purpose"};
    QTest::newRow("all") << QStringList{"ATC Pots",
                                        "Tools",
                                        "Work Offsets",
                                        "Parking Coordinates",
                                        "Motion",
                                        "Limits",
                                        "Network",
                                        "Screen",
                                        "Colors",
                                        "Common",
                                        "Shape Library Settings",
                                        "Profile"}
                         << QStringList{"ATC Pots",
                                        "Tools",
                                        "Work Offsets",
                                        "Parking Coordinates",
                                        "Motion",
                                        "Limits",
                                        "Network",
                                        "Screen",
                                        "  Colors",
                                        "Preferences",
                                        "  Common",
                                        "  Shape Library Settings",
                                        "  Profile"} +
                                groups;
    // Without the screen page the colours stand at the top; without its pages no
    // "Preferences".
    QTest::newRow("colours and tools") << QStringList{"Colors", "Tools"}
                                       << QStringList{"Tools", "Colors"} + groups;
    QTest::newRow("profile only") << QStringList{"Profile"}
                                  << QStringList{"Preferences", "  Profile"} + groups;
}

void TstK2TabSettings::machinePagesStandAtTheTop()
{
    QFETCH(QStringList, registered);
    QFETCH(QStringList, tree);
    for (const QString &name : registered)
        ZelViewFactories::setFactory(name,
                                     [](QWidget *parent, QXmlStreamAttributes &,
                                        KXmlItem *) -> QWidget * { return new QWidget(parent); });
    {
        K2TabSettings settings;
        QCOMPARE(treeTexts(settings.tree()), tree);
        // Each page made once and put on the page stack.
        for (const QString &name : registered) {
            QWidget *page = settings.page(name);
            QVERIFY2(page, qPrintable(name));
            QCOMPARE(page->parentWidget(), settings.pageStack());
            QVERIFY(settings.showPage(name));
            QCOMPARE(settings.currentPage(), page);
        }
    }
    for (const QString &name : registered)
        ZelViewFactories::setFactory(name, nullptr);
}

void TstK2TabSettings::acceptReachesTheShownPage()
{
    QTemporaryDir home;
    ScopedHomeAndWorkingDir scoped(home.path(), home.path());
    CountingPage *counting = nullptr;
    PlainPage *plain = nullptr;
    ZelViewFactories::setFactory("Homing X",
                                 [&counting](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                     return counting = new CountingPage(parent);
                                 });
    ZelViewFactories::setFactory("Homing Y",
                                 [&plain](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                     return plain = new PlainPage(parent);
                                 });
    {
        K2TabSettings settings;
        QVERIFY(settings.showPage("Homing X"));
        // Hidden: nothing.
        settings.accept();
        QCOMPARE(counting->accepts, 0);
        settings.show();
        settings.accept();
        QCOMPARE(counting->accepts, 1);
        QVERIFY(settings.showPage("Homing Y"));
        settings.accept();
        QCOMPARE(plain->accepts, 1);
        QCOMPARE(counting->accepts, 1);
    }
    ZelViewFactories::setFactory("Homing X", nullptr);
    ZelViewFactories::setFactory("Homing Y", nullptr);
}

ZEL_TEST(TstK2TabSettings)
#include "tst_k2tabsettings.moc"
