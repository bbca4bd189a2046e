#include "settingspagerig.h"

#include <settings/k2settings.h>
#include <settings/k2tabsettings.h>
#include <support/zeltestregistry.h>

#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

// The settings window in its dialog (900 x 550) on a real X server, its build driven to the
// end: the tree 300 pixels wide left of the pages, and each top-level title of the build table
// found as the text of the tree row drawn where the table puts it, top to bottom.
class TstK2TabSettingsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void topLevelTitlesAtTheirRows();
};

void TstK2TabSettingsScreenshot::topLevelTitlesAtTheirRows()
{
    SettingsPageRig rig;
    rig.core->passwordInit(QString());
    K2Settings dialog;
    K2TabSettings *settings = dialog.settings();
    while (settings->buildStep() < K2TabSettings::LastStep)
        settings->addTabs();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(900, 550));
    QTreeWidget *tree = settings->tree();
    QVERIFY(tree->isVisible());
    QCOMPARE(tree->width(), 300);
    const QRect treeRect(tree->mapTo(&dialog, QPoint(0, 0)), tree->size());
    const QRect stackRect(settings->pageStack()->mapTo(&dialog, QPoint(0, 0)),
                          settings->pageStack()->size());
    QVERIFY(treeRect.right() < stackRect.left());
    QVERIFY(stackRect.right() <= dialog.width());
    // Closed groups, so that the top level fits on fewer screens.
    tree->collapseAll();
    const QStringList titles{"Axes/Motors", "Inputs/Outputs/Sensors", "EtherCAT", "Network",
                             "Motion", "PLC", "G-codes settings", "DXF import settings",
                             "Macro List", "Macro Wizard", "Probing Wizard", "Preferences",
                             "Shape Library Settings", "Screen", "Work Offsets",
                             "Parking Coordinates", "Technology", "Camera", "5 axes RTCP",
                             "Panel/Pendant", "Hardware", "Advanced"};
    QCOMPARE(tree->topLevelItemCount(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        tree->scrollToItem(item);
        QApplication::processEvents();
        const QRect row = tree->visualItemRect(item);
        QVERIFY2(tree->viewport()->rect().contains(row.center()), qPrintable(titles.at(i)));
        // The row drawn at that place is the i-th of the top level and shows the title.
        QTreeWidgetItem *drawn = tree->itemAt(row.center());
        QVERIFY(drawn);
        QCOMPARE(drawn->text(0), titles.at(i));
        QCOMPARE(tree->indexAt(row.center()).row(), i);
        // The next title is drawn below this one.
        if (i + 1 < titles.size()) {
            const QRect next = tree->visualItemRect(tree->topLevelItem(i + 1));
            QVERIFY(next.top() >= row.bottom());
        }
    }
    // The first page is on view beside the tree.
    QCOMPARE(settings->currentPage(), settings->page("Axes/Motors"));
    QVERIFY(settings->currentPage()->isVisible());
}

ZEL_TEST(TstK2TabSettingsScreenshot)
#include "tst_k2tabsettings_screenshot.moc"
