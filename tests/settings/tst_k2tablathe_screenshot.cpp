/*
 * Opens one of two settings pages in a 1100 x 900 parent window and checks the table headers and
 * refresh button as they are laid out on screen. Both data rows run through the same body: the
 * lathe flag picks the page class, and the headers and the row grid are then taken from that page.
 * The lathe row also checks the tool list and one of its cells. The profile rig is built before
 * the page and outlives it.
 */
#include "settingspagerig.h"

#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/k2tablathe.h>
#include <settings/k2tabtoollimits.h>
#include <settings/ktoolrowsgrid.h>
#include <support/buttonpicture.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QtTest>

// The lathe and tool limits pages at 1100 x 900 on a real X server: the tool table's headers
// carry their texts at 100 pixels, wrapped, and the refresh button beside the tool list is
// 32 x 32 and draws its picture.
class TstK2TabLatheScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void toolTableHeaders_data();
    void toolTableHeaders();
};

void TstK2TabLatheScreenshot::toolTableHeaders_data()
{
    QTest::addColumn<bool>("lathe");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("Lathe") << true
                           << QStringList{"Tool Length X", "Tool Length Z", "Tool Compensation X",
                                          "Tool Compensation Z", "Tool Tip radius"};
    QTest::newRow("Machine Limits for Tools")
        << false << QStringList{"Min X", "Max X", "Min Y", "Max Y", "Min Z", "Max Z"};
}

void TstK2TabLatheScreenshot::toolTableHeaders()
{
    QFETCH(bool, lathe);
    QFETCH(QStringList, titles);
    SettingsPageRig rig("<value name=\"cnc-lathe-config\" tools=\"2;14\">0</value>"
                        "<text-value name=\"cnc-profile\">Lathe</text-value>",
                        RigHome::Temporary);
    QWidget parent;
    parent.resize(1100, 900);
    // The parent owns the page, so the page goes with the parent at the end of the test, before
    // the rig declared above it.
    QWidget *page = lathe ? static_cast<QWidget *>(new K2TabLathe(&parent))
                          : static_cast<QWidget *>(new K2TabToolLimits(&parent));
    page->resize(1100, 900);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // One of the two casts gives null, so below only the pointer that matches the lathe flag may
    // be followed.
    auto *lathePage = qobject_cast<K2TabLathe *>(page);
    auto *limitsPage = qobject_cast<K2TabToolLimits *>(page);
    const QList<SLabel *> headers = lathe ? lathePage->headers : limitsPage->headers;
    KToolRowsGrid *rows = lathe ? lathePage->rows : limitsPage->rows;
    QVERIFY(rows);
    QCOMPARE(headers.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(headers[i]->text(), titles[i]);
        QVERIFY(headers[i]->wordWrap());
        QTRY_COMPARE(headers[i]->width(), 100);
        QVERIFY(headers[i]->isVisible());
    }
    QCOMPARE(rows->refreshButton->size(), QSize(32, 32));
    QCOMPARE(buttonPictureFault(rows->refreshButton), QString());
    if (lathe) {
        // The numbers come from the item's tools attribute, "2;14", in the same order.
        QCOMPARE(rows->tools(), (QList<int>{2, 14}));
        QVERIFY(rows->cell(1, 4)->isVisible());
    }
}

ZEL_TEST(TstK2TabLatheScreenshot)
#include "tst_k2tablathe_screenshot.moc"
