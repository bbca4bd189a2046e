/*
 * Tests how K2TabADCJog turns its six rows into "pendant-joystick-" profile items and back. Items
 * are read into rows in axis order at the first show; accept() walks the rows, fills unusable
 * range fields with defaults, writes one item per axis in use and passes the written items to the
 * settings reader, which the rig's core records in "handed". Items that no row stands for are gone
 * after an accept. Most tests therefore build a profile, show the page, edit rows, accept, and
 * compare the remaining items with the hand-over list.
 */
#include "settingspagerig.h"

#include <screen/kombobox.h>
#include <settings/k2tabadcjog.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

// The page of the joysticks on ADC inputs: the rows loaded from the "pendant-joystick-" items
// on the first show, the items accept writes from them (defaults, C notation, several rows on
// one axis) and hands to the settings reader, and the rows' enable boxes.
class TstK2TabADCJog : public QObject
{
    Q_OBJECT

private slots:
    void freshProfile();
    void rangeFields_data();
    void rangeFields();
    void loadsAndStoresARow();
    void itemsNotShown_data();
    void itemsNotShown();
    void sixRowsAtMost();
    void devThc();
    void rowsOnOneAxis_data();
    void rowsOnOneAxis();
    void enableBoxGreysTheRow();
    void hiddenPageWritesNothing();
    void laterShowsKeepEdits();
};

namespace
{

const QString AdcPageX = QStringLiteral("pendant-joystick-x");
// The six fields of a row that holds nothing.
const QStringList AdcPageNoFields{"", "", "", "", "", ""};

// Text and attributes are inserted unescaped, so attributes must arrive as finished name="value"
// pairs. The line break lets several items be joined into one profile.
QByteArray adcPageItem(const QString &axis, const QString &text, const QString &attributes)
{
    return "<text-value name=\"pendant-joystick-" + axis.toUtf8() + "\" " + attributes.toUtf8() +
           ">" + text.toUtf8() + "</text-value>\n";
}

// The names of the joystick items the core object holds.
QStringList adcPageItems(ZelCNC &core)
{
    // Collected in the order of axisNames(), not in the order of writing. Expected lists thus
    // follow the axes, while "handed" shows the real sequence.
    QStringList names;
    for (const QString &axis : K2TabADCJog::axisNames()) {
        if (core.getItem(QStringLiteral("pendant-joystick-") + axis))
            names << axis;
    }
    return names;
}

// The order is that of the scale from low to high: lower alarm, minimum, the two dead-zone edges,
// maximum, upper alarm. Expected lists in the tests depend on it.
QStringList adcPageFields(const K2TabADCJog::Row &row)
{
    return {row.alarmMin->text(), row.rangeMin->text(), row.deadLow->text(),
            row.deadHigh->text(), row.rangeMax->text(), row.alarmMax->text()};
}

// Takes list positions, not names: axis 1 is Y, 2 is Z, 9 is THC and 10 is dev_THC, and channel 3
// is ADC3.
void adcPageSetRow(const K2TabADCJog::Row &row, bool enabled, int axis, int channel)
{
    row.enabled->setChecked(enabled);
    row.axis->setCurrentIndex(axis);
    row.channel->setCurrentIndex(channel);
}

} // namespace

// On an empty profile the six rows all stand disabled on X. Accepting still writes one disabled X
// item with the default ranges, and the five further rows on the same axis add nothing.
void TstK2TabADCJog::freshProfile()
{
    SettingsPageRig rig;
    K2TabADCJog page(nullptr, rig.core.get());
    page.show();
    QCOMPARE(page.rows.size(), 6);
    for (const K2TabADCJog::Row &row : page.rows) {
        QVERIFY(!row.enabled->isChecked());
        QCOMPARE(row.axis->currentText(), QString("X"));
        QCOMPARE(row.channel->currentText(), QString("ADC0"));
        QCOMPARE(row.channel->count(), 16);
        QCOMPARE(row.axis->count(), 11);
        QCOMPARE(adcPageFields(row), AdcPageNoFields);
    }
    LogCapture log;
    page.accept();
    QVERIFY(log.contains("void K2TabADCJog::accept()"));

    QCOMPARE(adcPageItems(*rig.core), QStringList{"x"});
    KXmlItem *item = rig.core->getItem(AdcPageX);
    QCOMPARE(item->TextValue, QString("adc-inputs;0;50;2000;2100;4050"));
    QCOMPARE(item->attribute("enabled"), QString("no"));
    QCOMPARE(item->attribute("alarm-min"), QString("-1"));
    QCOMPARE(item->attribute("alarm-max"), QString("4096"));
    QCOMPARE(item->attribute("IgnoreMin"), QString("no"));
    QCOMPARE(item->attribute("IgnoreMax"), QString("no"));
    QCOMPARE(rig.core->handed, QStringList{"pendant-joystick-x=adc-inputs;0;50;2000;2100;4050"});
    // The defaults used for the four range fields are written back into all six rows, also those
    // that stored no item. The alarm edits stay empty, although the item holds -1 and 4096 for
    // them.
    for (const K2TabADCJog::Row &row : page.rows)
        QCOMPARE(adcPageFields(row), (QStringList{"", "50", "2000", "2100", "4050", ""}));
}

// A field that is no C integer within int range is replaced by the default of its own position:
// 50, 2000, 2100 or 4050. Readable texts stay in the edit as typed, while the item gets them in
// decimal, so "0x20" is stored as 32 and "010" as 8.
void TstK2TabADCJog::rangeFields_data()
{
    QTest::addColumn<QStringList>("fields"); // min range, dead low, dead high, max range
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("dead-zone high not a number")
        << QStringList{"60", "1900", "abc", "4000"} << QStringList{"60", "1900", "2100", "4000"}
        << "adc-inputs;3;60;1900;2100;4000";
    QTest::newRow("hexadecimal min") << QStringList{"0x20", "1900", "2200", "4000"}
                                     << QStringList{"0x20", "1900", "2200", "4000"}
                                     << "adc-inputs;3;32;1900;2200;4000";
    QTest::newRow("octal min") << QStringList{"010", "1900", "2200", "4000"}
                               << QStringList{"010", "1900", "2200", "4000"}
                               << "adc-inputs;3;8;1900;2200;4000";
    // A lone blank and "4,5" are no integers either, so this row ends with the four defaults just
    // like empty edits.
    QTest::newRow("all empty") << QStringList{"", "", " ", "4,5"}
                               << QStringList{"50", "2000", "2100", "4050"}
                               << "adc-inputs;3;50;2000;2100;4050";
    // 99999999999 does not fit an int and gives way to 50. 0x7fffffff is the largest int and is
    // kept.
    QTest::newRow("beyond int") << QStringList{"99999999999", "1900", "2200", "0x7fffffff"}
                                << QStringList{"50", "1900", "2200", "0x7fffffff"}
                                << "adc-inputs;3;50;1900;2200;2147483647";
}

void TstK2TabADCJog::rangeFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, shown);
    QFETCH(QString, text);
    SettingsPageRig rig;
    K2TabADCJog page(nullptr, rig.core.get());
    page.show();
    const K2TabADCJog::Row &row = page.rows.at(0);
    adcPageSetRow(row, true, 1, 3);
    row.rangeMin->setText(fields.at(0));
    row.deadLow->setText(fields.at(1));
    row.deadHigh->setText(fields.at(2));
    row.rangeMax->setText(fields.at(3));
    page.accept();
    QCOMPARE((QStringList{row.rangeMin->text(), row.deadLow->text(), row.deadHigh->text(),
                          row.rangeMax->text()}),
             shown);
    QCOMPARE(rig.core->getItem("pendant-joystick-y")->TextValue, text);
    // The edited row is the first, so its item is handed over before the X item of the untouched
    // rows.
    QCOMPARE(rig.core->handed.first(), "pendant-joystick-y=" + text);
}

void TstK2TabADCJog::loadsAndStoresARow()
{
    SettingsPageRig rig(adcPageItem("z", "adc-inputs;5;0x20;1900;2200;4000",
                                    "enabled=\"yes\" IgnoreMin=\"yes\" IgnoreMax=\"no\" "
                                    "alarm-min=\"10\" alarm-max=\"4090\""));
    K2TabADCJog page(nullptr, rig.core.get());
    page.show();
    const K2TabADCJog::Row &row = page.rows.at(0);
    QVERIFY(row.enabled->isChecked());
    QVERIFY(row.ignoreMin->isChecked());
    QVERIFY(!row.ignoreMax->isChecked());
    QCOMPARE(row.axis->currentText(), QString("Z"));
    QCOMPARE(row.channel->currentText(), QString("ADC5"));
    QCOMPARE(adcPageFields(row), (QStringList{"10", "0x20", "1900", "2200", "4000", "4090"}));
    QVERIFY(!page.rows.at(1).enabled->isChecked());

    page.accept();
    // The "x" item comes from the five unused rows, which still stand on X.
    QCOMPARE(adcPageItems(*rig.core), (QStringList{"x", "z"}));
    KXmlItem *item = rig.core->getItem("pendant-joystick-z");
    QCOMPARE(item->TextValue, QString("adc-inputs;5;32;1900;2200;4000"));
    QCOMPARE(item->attribute("enabled"), QString("yes"));
    QCOMPARE(item->attribute("IgnoreMin"), QString("yes"));
    QCOMPARE(item->attribute("IgnoreMax"), QString("no"));
    QCOMPARE(item->attribute("alarm-min"), QString("10"));
    QCOMPARE(item->attribute("alarm-max"), QString("4090"));
    // The settings reader has made Z's joystick record of it.
    const adc_joystick_t &joystick = rig.core->adc_joysticks[2];
    // Type 1 goes with an ordinary axis. p1 is the channel, and p2 to p5 are the four range
    // numbers in the order of the text.
    QCOMPARE(joystick.type, 1);
    QCOMPARE((QList<int>{joystick.p1, joystick.p2, joystick.p3, joystick.p4, joystick.p5}),
             (QList<int>{5, 32, 1900, 2200, 4000}));
    QCOMPARE(joystick.alarm_min, 10);
    QVERIFY(joystick.ignore_min);
    QVERIFY(!joystick.ignore_max);

    // Saved and loaded into a new core object, the page shows the row again.
    rig.reload();
    K2TabADCJog again(nullptr, rig.core.get());
    again.show();
    // The first save also stored the disabled X item. X comes before Z in axis order, so the
    // joystick now appears in the second row, and its minimum reads 32 instead of 0x20.
    QCOMPARE(again.rows.at(0).axis->currentText(), QString("X"));
    QCOMPARE(again.rows.at(1).axis->currentText(), QString("Z"));
    QCOMPARE(adcPageFields(again.rows.at(1)),
             (QStringList{"10", "32", "1900", "2200", "4000", "4090"}));
    QVERIFY(again.rows.at(1).enabled->isChecked());
}

// An item is shown only if its text has exactly six parts, the numbers are integers and the
// channel lies from 0 to 15. Channels 16 and -1 test the values just outside; the valid item in
// itemsNotShown() uses 15, the last one allowed.
void TstK2TabADCJog::itemsNotShown_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("five parts") << "adc-inputs;1;50;2000;2100";
    QTest::newRow("seven parts") << "adc-inputs;1;50;2000;2100;4050;9";
    QTest::newRow("empty parts") << "adc-inputs;;;;;";
    QTest::newRow("letters") << "adc-inputs;1;50;x;2100;4050";
    QTest::newRow("channel 99") << "adc-inputs;99;1;2;3;4";
    QTest::newRow("channel 16") << "adc-inputs;16;1;2;3;4";
    QTest::newRow("channel -1") << "adc-inputs;-1;1;2;3;4";
    QTest::newRow("empty") << "";
}

void TstK2TabADCJog::itemsNotShown()
{
    QFETCH(QString, text);
    SettingsPageRig rig(adcPageItem("b", text, "enabled=\"yes\"") +
                        adcPageItem("c", "adc-inputs;15;1;2;3;4", "enabled=\"yes\""));
    K2TabADCJog page(nullptr, rig.core.get());
    page.show();
    // The good item behind takes the first row.
    QCOMPARE(page.rows.at(0).axis->currentText(), QString("C"));
    QCOMPARE(page.rows.at(0).channel->currentText(), QString("ADC15"));
    QVERIFY(!page.rows.at(1).enabled->isChecked());
    QCOMPARE(adcPageFields(page.rows.at(1)), AdcPageNoFields);
    page.accept();
    // The rejected "b" item is gone after the accept, since no row stands for it, and the empty
    // rows have added "x".
    QCOMPARE(adcPageItems(*rig.core), (QStringList{"x", "c"}));
    QCOMPARE(rig.core->getItem("pendant-joystick-c")->TextValue,
             QString("adc-inputs;15;1;2;3;4"));
}

// Every axis has a valid item, but the page has six rows, so the first six in axis order are
// shown. Accepting removes the items of the axes that found no row.
void TstK2TabADCJog::sixRowsAtMost()
{
    QByteArray items;
    for (const QString &axis : K2TabADCJog::axisNames())
        items += adcPageItem(axis, "adc-inputs;2;1;2;3;4", "enabled=\"yes\"");
    SettingsPageRig rig(items);
    K2TabADCJog page(nullptr, rig.core.get());
    page.show();
    QStringList axes;
    for (const K2TabADCJog::Row &row : page.rows)
        axes << row.axis->currentText();
    QCOMPARE(axes, (QStringList{"X", "Y", "Z", "A", "B", "C"}));
    page.accept();
    QCOMPARE(adcPageItems(*rig.core), (QStringList{"x", "y", "z", "a", "b", "c"}));
    // Each of the six rows has an axis of its own, so none is skipped and all six are handed over.
    QCOMPARE(rig.core->handed.size(), 6);
}

void TstK2TabADCJog::devThc()
{
    SettingsPageRig rig;
    K2TabADCJog page(nullptr, rig.core.get());
    page.show();
    QCOMPARE(page.rows.at(0).axis->itemText(10), QString("dev_THC"));
    QCOMPARE(page.rows.at(0).axis->itemText(9), QString("THC"));
    // The dev_THC row is placed before the THC row on purpose. Hand-over follows the rows, so
    // "thc" is read last and leaves its channel 5 and type 2 in the shared record.
    adcPageSetRow(page.rows.at(0), true, 10, 4);
    adcPageSetRow(page.rows.at(1), true, 9, 5);
    page.accept();
    QCOMPARE(adcPageItems(*rig.core), (QStringList{"x", "thc", "dev_thc"}));
    QCOMPARE(rig.core->getItem("pendant-joystick-dev_thc")->TextValue,
             QString("adc-inputs;4;50;2000;2100;4050"));
    QCOMPARE(rig.core->handed.first(),
             QString("pendant-joystick-dev_thc=adc-inputs;4;50;2000;2100;4050"));
    // The two height-control joysticks share one record: the later, "thc", holds it.
    QCOMPARE(rig.core->adc_joysticks[8].type, 2);
    QCOMPARE(rig.core->adc_joysticks[8].p1, 5);
}

// An enabled row always writes its axis, replacing an earlier one; a disabled row writes only if
// no row before it has written that axis. With channels 2 and 7, two disabled rows therefore store
// 2, and a disabled row followed by an enabled one stores 7.
void TstK2TabADCJog::rowsOnOneAxis_data()
{
    QTest::addColumn<bool>("firstEnabled");
    QTest::addColumn<bool>("secondEnabled");
    QTest::addColumn<int>("channel"); // the stored one: the first row has 2, the second 7
    QTest::addColumn<QString>("enabled");
    QTest::newRow("both enabled: the later wins") << true << true << 7 << "yes";
    QTest::newRow("disabled after enabled writes nothing") << true << false << 2 << "yes";
    QTest::newRow("enabled after disabled") << false << true << 7 << "yes";
    QTest::newRow("both disabled: the first") << false << false << 2 << "no";
}

void TstK2TabADCJog::rowsOnOneAxis()
{
    QFETCH(bool, firstEnabled);
    QFETCH(bool, secondEnabled);
    QFETCH(int, channel);
    QFETCH(QString, enabled);
    SettingsPageRig rig;
    K2TabADCJog page(nullptr, rig.core.get());
    page.show();
    adcPageSetRow(page.rows.at(2), firstEnabled, 1, 2);
    page.rows.at(2).alarmMin->setText("11");
    adcPageSetRow(page.rows.at(4), secondEnabled, 1, 7);
    page.rows.at(4).alarmMin->setText("22");
    page.accept();
    KXmlItem *item = rig.core->getItem("pendant-joystick-y");
    QCOMPARE(item->TextValue, QStringLiteral("adc-inputs;%1;50;2000;2100;4050").arg(channel));
    QCOMPARE(item->attribute("enabled"), enabled);
    // The lower alarm identifies the row as well, so an item mixed from both rows would fail.
    QCOMPARE(item->attribute("alarm-min"), QString(channel == 2 ? "11" : "22"));
    // Counts writes, not items: an enabled second row is handed over in addition to the first,
    // even when the first is disabled. A disabled second row is skipped, which leaves one.
    QCOMPARE(rig.core->handed.filter("pendant-joystick-y=").size(),
             secondEnabled ? 2 : 1);
}

// The enable box controls the ten other widgets of its row but never itself, or a disabled row
// could not be switched on again. Both a click and setChecked() must have this effect, because
// rows are also set from code.
void TstK2TabADCJog::enableBoxGreysTheRow()
{
    SettingsPageRig rig(adcPageItem("x", "adc-inputs;1;50;2000;2100;4050", "enabled=\"yes\""));
    K2TabADCJog page(nullptr, rig.core.get());
    page.show();
    const K2TabADCJog::Row &row = page.rows.at(0);
    const QList<QWidget *> controls{row.axis,     row.channel,  row.ignoreMin, row.alarmMin,
                                    row.rangeMin, row.deadLow,  row.deadHigh,  row.rangeMax,
                                    row.alarmMax, row.ignoreMax};
    for (QWidget *control : controls)
        QVERIFY(control->isEnabled());
    QVERIFY(!page.rows.at(1).rangeMin->isEnabled());
    QVERIFY(page.rows.at(1).enabled->isEnabled());

    row.enabled->click();
    QVERIFY(!row.enabled->isChecked());
    QVERIFY(row.enabled->isEnabled());
    for (QWidget *control : controls)
        QVERIFY(!control->isEnabled());
    row.enabled->setChecked(true);
    for (QWidget *control : controls)
        QVERIFY(control->isEnabled());
}

// An accept without a visible page must leave the profile alone, both before the first show and
// after hiding. The stored "b" item has too few parts to be shown, so a real accept would have
// removed it; that it is still there proves nothing was written.
void TstK2TabADCJog::hiddenPageWritesNothing()
{
    SettingsPageRig rig(adcPageItem("b", "adc-inputs;1;2;3", "enabled=\"yes\""));
    K2TabADCJog page(nullptr, rig.core.get());
    page.accept(); // never shown
    page.show();
    adcPageSetRow(page.rows.at(0), true, 2, 3);
    page.hide();
    page.accept();
    QCOMPARE(adcPageItems(*rig.core), QStringList{"b"});
    QVERIFY(rig.core->handed.isEmpty());
    // The defaults were not filled into the edit either, so accept() stopped before handling the
    // rows.
    QCOMPARE(page.rows.at(0).rangeMin->text(), QString());
}

// The profile is read at the first show alone; showing the page again must not load over unsaved
// edits.
void TstK2TabADCJog::laterShowsKeepEdits()
{
    SettingsPageRig rig(adcPageItem("a", "adc-inputs;1;50;2000;2100;4050", "enabled=\"yes\""));
    K2TabADCJog page(nullptr, rig.core.get());
    page.show();
    page.rows.at(0).deadLow->setText("1234");
    page.rows.at(0).axis->setCurrentIndex(5);
    page.hide();
    page.show();
    QCOMPARE(page.rows.at(0).deadLow->text(), QString("1234"));
    QCOMPARE(page.rows.at(0).axis->currentText(), QString("C"));
    page.accept();
    // The row was moved from A to C, so its item is now stored under "c" and the old "a" item is
    // gone. The edited dead-zone edge 1234 went with it.
    QCOMPARE(adcPageItems(*rig.core), (QStringList{"x", "c"}));
    QCOMPARE(rig.core->getItem("pendant-joystick-c")->TextValue,
             QString("adc-inputs;1;50;1234;2100;4050"));
}

ZEL_TEST(TstK2TabADCJog)
#include "tst_k2tabadcjog.moc"
