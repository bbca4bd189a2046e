// The parking page: the edits filled from the "cnc-gvariable-%d" items on every show, and
// accept storing the current parking number (1 for one that is no integer) and the positions
// (an edit that holds no number removes its item and leaves its G-variable alone).
#include "settingspagerig.h"

#include <screen/slabel.h>
#include <settings/k2tabparking.h>
#include <settings/parking_display_t.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QtTest>

// Row 0 holds the current position and rows 1 to 10 the numbered ones. A cell's G-variable is its
// row's gvarBase plus the cell index, which is how the tests pair cells[1] of row 3 with 7822. The
// current parking number has an edit of its own, stored under 7990.
class TstK2TabParking : public QObject
{
    Q_OBJECT

private slots:
    void rows();
    void shownValues();
    void currentNumber_data();
    void currentNumber();
    void positions();
    void acceptBeforeShowDoesNothing();
};

void TstK2TabParking::rows()
{
    SettingsPageRig rig;
    K2TabParking page;
    page.show();
    QVERIFY(page.current);
    // The count comes first because a failed QCOMPARE leaves the test, so at(10) below is not
    // reached with too few rows.
    QCOMPARE(page.rows.size(), 11);
    QCOMPARE(page.rows.at(0)->title->text(), QStringLiteral("Current Parking Position"));
    QCOMPARE(page.rows.at(0)->gvarBase, 7991);
    QCOMPARE(page.rows.at(1)->title->text(), QStringLiteral("Parking #1 Position"));
    QCOMPARE(page.rows.at(1)->gvarBase, 7801);
    QCOMPARE(page.rows.at(3)->title->text(), QStringLiteral("Parking #3 Position"));
    // The bases lie ten apart: 7801 + 10 * (3 - 1) = 7821, and row 10 starts at 7801 + 90 = 7891.
    QCOMPARE(page.rows.at(3)->gvarBase, 7821);
    QCOMPARE(page.rows.at(10)->title->text(), QStringLiteral("Parking #10 Position"));
    QCOMPARE(page.rows.at(10)->gvarBase, 7891);
}

void TstK2TabParking::shownValues()
{
    SettingsPageRig rig("<value name=\"cnc-gvariable-7990\">3.6</value>\n"
                        "<value name=\"cnc-gvariable-7991\">1250.5</value>\n"
                        "<value name=\"cnc-gvariable-7822\">-12.346</value>\n"
                        "<value name=\"cnc-gvariable-7895\">90</value>");
    K2TabParking page;
    page.show();
    // The number is shown rounded to a whole one, 3.6 as 4, while positions get two decimals,
    // -12.346 as -12.35.
    QCOMPARE(page.current->text(), QStringLiteral("4"));
    QCOMPARE(page.rows.at(0)->cells[0]->text(), QStringLiteral("1250.50"));
    QCOMPARE(page.rows.at(3)->cells[1]->text(), QStringLiteral("-12.35"));
    QCOMPARE(page.rows.at(10)->cells[4]->text(), QStringLiteral("90.00"));
    // An edit without an item keeps its text over a new show; one with an item shows it again.
    page.rows.at(3)->cells[0]->setText(QStringLiteral("5"));
    page.rows.at(3)->cells[1]->setText(QStringLiteral("6"));
    // The edits are filled on show, so the page has to be hidden before a second show can fill
    // them again.
    page.hide();
    page.show();
    QCOMPARE(page.rows.at(3)->cells[0]->text(), QStringLiteral("5"));
    QCOMPARE(page.rows.at(3)->cells[1]->text(), QStringLiteral("-12.35"));
}

void TstK2TabParking::currentNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");
    QTest::newRow("4") << "4" << 4;
    QTest::newRow("10") << "10" << 10;
    QTest::newRow("letters") << "abc" << 1;
    QTest::newRow("empty") << "" << 1;
    // A typed decimal is not rounded, unlike the stored 3.6 in shownValues: it counts as no
    // integer and gives 1.
    QTest::newRow("decimal") << "2.5" << 1;
}

void TstK2TabParking::currentNumber()
{
    QFETCH(QString, text);
    QFETCH(int, stored);
    SettingsPageRig rig("<value name=\"cnc-gvariable-7990\">7</value>");
    // Item and G-variable both start at 7, a value no row expects, so neither check can pass on a
    // value left unchanged.
    rig.core->setVariable(7990, 7);
    K2TabParking page;
    page.show();
    page.current->setText(text);
    page.accept();
    QCOMPARE(rig.core->getFVariable(7990), double(stored));
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-gvariable-7990"))->Value, double(stored));
}

void TstK2TabParking::positions()
{
    // Parking #3 holds X 150.5, Y -20.25, Z 35 in items and G-variables.
    SettingsPageRig rig("<value name=\"cnc-gvariable-7821\">150.5</value>\n"
                        "<value name=\"cnc-gvariable-7822\">-20.25</value>\n"
                        "<value name=\"cnc-gvariable-7823\">35</value>");
    rig.core->setVariable(7821, 150.5);
    rig.core->setVariable(7822, -20.25);
    rig.core->setVariable(7823, 35);
    K2TabParking page;
    page.show();
    parking_display_t *third = page.rows.at(3);
    // Row 3 covers three cases at once: X stays as loaded, Y is emptied and Z gets a new number.
    // Row 0 adds a new position and a text that is no number.
    third->cells[1]->clear();
    third->cells[2]->setText(QStringLiteral("40.75"));
    page.rows.at(0)->cells[0]->setText(QStringLiteral("1200"));
    page.rows.at(0)->cells[1]->setText(QStringLiteral("x"));
    page.accept();
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-gvariable-7822")), nullptr);
    // Emptying the edit drops the item, but the machine's variable keeps its last value.
    QCOMPARE(rig.core->getFVariable(7822), -20.25);
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-gvariable-7821"))->Value, 150.5);
    QCOMPARE(rig.core->getFVariable(7821), 150.5);
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-gvariable-7823"))->Value, 40.75);
    QCOMPARE(rig.core->getFVariable(7823), 40.75);
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-gvariable-7991"))->Value, 1200.0);
    QCOMPARE(rig.core->getFVariable(7991), 1200.0);
    // The "x" neither creates an item nor stops the valid 1200 beside it from being stored.
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-gvariable-7992")), nullptr);
    // The stored positions outlive a save and a new load of the profile.
    rig.reload();
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-gvariable-7823"))->Value, 40.75);
    // The removal has to survive as well: an item still in the saved profile would come back here.
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-gvariable-7822")), nullptr);
}

// Before the first show the edits have not been filled from the profile. Were accept to go ahead,
// the empty edits would remove stored positions, and the number would be stored as 1.
void TstK2TabParking::acceptBeforeShowDoesNothing()
{
    SettingsPageRig rig("<value name=\"cnc-gvariable-7801\">12</value>");
    K2TabParking page;
    page.accept();
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-gvariable-7801"))->Value, 12.0);
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-gvariable-7990")), nullptr);
}

ZEL_TEST(TstK2TabParking)
#include "tst_k2tabparking.moc"
