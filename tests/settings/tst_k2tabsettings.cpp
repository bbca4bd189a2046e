#include <screen/swidget.h>
#include <screen/zelviewfactories.h>
#include <settings/k2tabsettings.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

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
        QVERIFY(!settings.showPage("Homing Y"));
        QVERIFY(!settings.page("Homing Y"));
        // A group shows no page.
        settings.tree()->setCurrentItem(settings.tree()->topLevelItem(0));
        QVERIFY(!settings.currentPage());
    }
    for (const QString &name : names)
        ZelViewFactories::setFactory(name, nullptr);
    K2TabSettings empty;
    QCOMPARE(treeTexts(empty.tree()),
             (QStringList{"Macro Wizard", "Probing Wizard", "Special Purpose"}));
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
