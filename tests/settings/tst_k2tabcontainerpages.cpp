// The two container pages: the configuration file list as wide as its page less 20 pixels (from
// 51 pixels on) and never lower than 100, and the parameter editor of the main variables
// document over the whole of its page.
#include "settingspagerig.h"

#include <core/kglobal.h>
#include <settings/k2tabbasicconfig.h>
#include <settings/k2tabconfigmanager.h>
#include <settings/kmixlist.h>
#include <settings/ksettings.h>
#include <support/zeltestregistry.h>

#include <QHBoxLayout>
#include <QtTest>

class TstK2TabContainerPages : public QObject
{
    Q_OBJECT

private slots:
    void configListFollowsThePageWidth_data();
    void configListFollowsThePageWidth();
    void basicConfigIsTheEditorAlone();
};

void TstK2TabContainerPages::configListFollowsThePageWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("listWidth");
    QTest::newRow("800 wide") << 800 << 780;
    QTest::newRow("51 wide") << 51 << 31;
    // Below 51 pixels the list keeps the width of the page's last size.
    QTest::newRow("50 wide") << 50 << 280;
}

void TstK2TabContainerPages::configListFollowsThePageWidth()
{
    QFETCH(int, width);
    QFETCH(int, listWidth);
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    // The list compares a profile's factory and working folders: both empty here.
    const kglobal_t saved = kglobal;
    kglobal.profilesRoot = rig.home.filePath(QStringLiteral("profiles"));
    kglobal.factoryProfilesFolder = rig.workingDir.filePath(QStringLiteral("profiles"));
    kglobal.currentProfile = QStringLiteral("plasma");
    QVERIFY(QDir().mkpath(kglobal.profileFolder(kglobal.currentProfile)));
    QVERIFY(QDir().mkpath(kglobal.factoryProfilesFolder + QStringLiteral("/plasma")));
    QWidget parent;
    parent.resize(1000, 700);
    auto *page = new K2TabConfigManager(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    page->resize(300, 500);
    QCOMPARE(page->list->minimumWidth(), 280);
    page->resize(width, 40);
    QCOMPARE(page->list->minimumWidth(), listWidth);
    QCOMPARE(page->list->maximumWidth(), listWidth);
    QCOMPARE(page->list->minimumHeight(), 100);
    kglobal = saved;
}

void TstK2TabContainerPages::basicConfigIsTheEditorAlone()
{
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    QWidget parent;
    parent.resize(900, 550);
    auto *page = new K2TabBasicConfig(&parent);
    page->resize(900, 550);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    KSettings *editor = page->editor();
    QVERIFY(editor);
    QCOMPARE(editor->parentWidget(), static_cast<QWidget *>(page));
    QCOMPARE(editor->widgetId(), 26);
    auto *box = qobject_cast<QHBoxLayout *>(page->layout());
    QVERIFY(box);
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->spacing(), 0);
    QCOMPARE(box->contentsMargins(), QMargins());
    QTRY_COMPARE(editor->geometry(), page->rect());
}

ZEL_TEST(TstK2TabContainerPages)
#include "tst_k2tabcontainerpages.moc"
