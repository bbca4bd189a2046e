// The extra devices' "Inputs" tab on a real core object over a profile of its own, its units
// fake boards on 127.0.0.1: what a stored trigger or mapping shows and is stored as again,
// what the operator's choices store, the core object's alarm mappings rebuilt from them (the
// U, V and W entries raising nothing), each running unit's trigger table, and which tab a save
// of the group stores.
#include "multidevicerig.h"

#include <screen/kombobox.h>
#include <settings/k2tabmultidevinputs.h>
#include <settings/k2tabmultidevpidcfg.h>
#include <settings/k2tabmultidevtest.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace
{

// The ticked device boxes of trigger t as a mask, bit k for device k + 1.
int shownDevices(const K2TabMultidevInputs &page, int t)
{
    int mask = 0;
    for (int d = 0; d < K2TabMultidevInputs::Devices; ++d) {
        if (page.triggerDevice[size_t(t)][size_t(d)]->isChecked())
            mask |= 1 << d;
    }
    return mask;
}

// The trigger's lists as "id input edge output slot" indexes (-1 for a blank list).
QString shownTrigger(const K2TabMultidevInputs &page, int t)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(page.triggerId[size_t(t)]->currentIndex())
        .arg(page.triggerInput[size_t(t)]->currentIndex())
        .arg(page.triggerEdge[size_t(t)]->currentIndex())
        .arg(page.triggerOutput[size_t(t)]->currentIndex())
        .arg(page.triggerSlot[size_t(t)]->currentIndex());
}

// A stored trigger item as "value: id input output slot edge enabled".
QString storedTrigger(const MultiDeviceRig &rig, int t)
{
    const QString name = QString::asprintf("multidev-trigger-inputs-%d", t);
    const KXmlItem *item = rig.core->getItem(name);
    if (!item)
        return QStringLiteral("<no item>");
    QStringList parts;
    for (const char *attribute : {"id", "input", "output", "slot", "edge", "enabled"})
        parts << item->attribute(QLatin1String(attribute));
    return QString::number(item->Value) + QStringLiteral(": ") + parts.join(QLatin1Char(' '));
}

void selectText(KomboBox *box, const QString &text)
{
    const int index = box->findText(text, Qt::MatchExactly);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
}

} // namespace

class TstK2TabMultidevInputs : public QObject
{
    Q_OBJECT

private slots:
    void lists();
    void storedTriggerShowsAndStoresAgain_data();
    void storedTriggerShowsAndStoresAgain();
    void chosenTriggerIsStored();
    void mappingIsStoredAndRebuilt();
    void mappedSensorRaises_data();
    void mappedSensorRaises();
    void runningUnitsReceiveTheirTables();
    void onlyTheTabOnViewStores_data();
    void onlyTheTabOnViewStores();
};

void TstK2TabMultidevInputs::lists()
{
    MultiDeviceRig rig;
    K2TabMultidevInputs *page = rig.group->inputs;
    QVERIFY(page);
    QCOMPARE(rig.group->widget(1), static_cast<QWidget *>(page));
    QCOMPARE(rig.group->widget(2), static_cast<QWidget *>(rig.group->test));
    QCOMPARE(rig.group->widget(3), static_cast<QWidget *>(rig.group->pidConfig));
    QCOMPARE(page->triggerId[0]->itemText(3), QStringLiteral("Trigger#4"));
    QCOMPARE(page->triggerInput[0]->count(), 20);
    QCOMPARE(page->triggerInput[0]->itemText(19), QStringLiteral("Input 19"));
    QCOMPARE(page->triggerOutput[0]->count(), 17);
    QCOMPARE(page->triggerOutput[0]->itemText(15), QStringLiteral("Out 15"));
    QCOMPARE(page->triggerOutput[0]->itemText(16), QStringLiteral("Not connected"));
    QCOMPARE(page->triggerSlot[0]->count(), 1);
    QCOMPARE(page->mappingDevice[0]->itemText(2), QStringLiteral("Device 3"));
    const QStringList sensors = K2TabMultidevInputs::sensorNames();
    QCOMPARE(sensors.size(), 38);
    QCOMPARE(sensors.at(2), QStringLiteral("X:Servo driver ready"));
    QCOMPARE(sensors.at(12), QStringLiteral("W:Servo driver ready"));
    QCOMPARE(sensors.at(13), QStringLiteral("Air Pressure"));
    QCOMPARE(sensors.at(19), QStringLiteral("Spindle Driver Ready"));
    QCOMPARE(sensors.at(20), QStringLiteral("Limit switch -X"));
    QCOMPARE(sensors.at(37), QStringLiteral("Limit switch +W"));
    // A fresh profile: nothing on, the lists of unchecked rows disabled.
    QVERIFY(!page->triggerOn[0]->isChecked());
    QVERIFY(!page->triggerInput[0]->isEnabled());
    QVERIFY(!page->triggerDevice[7][7]->isEnabled());
    QVERIFY(!page->mappingSensor[11]->isEnabled());
    page->triggerOn[0]->setChecked(true);
    page->mappingOn[11]->setChecked(true);
    QVERIFY(page->triggerInput[0]->isEnabled());
    QVERIFY(page->triggerDevice[0][7]->isEnabled());
    QVERIFY(!page->triggerInput[1]->isEnabled());
    QVERIFY(page->mappingSensor[11]->isEnabled());
}

void TstK2TabMultidevInputs::storedTriggerShowsAndStoresAgain_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("devices");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // Without "enabled" the trigger shows on, and the save writes "yes".
    QTest::newRow("no enabled, not connected")
        << QByteArray("id=\"2\" input=\"7\" output=\"255\" slot=\"16\" edge=\"1\">5") << true << 5
        << "2 7 1 16 0"
        << "5: 2 7 255 16 1 yes";
    QTest::newRow("switched off, output 9")
        << QByteArray("enabled=\"no\" id=\"0\" input=\"19\" output=\"9\" slot=\"16\" "
                      "edge=\"0\">128")
        << false << 128 << "0 19 0 9 0"
        << "128: 0 19 9 16 0 no";
    // Bits above the eight devices tick no box; the save writes what the boxes show.
    QTest::newRow("bits above 7") << QByteArray("enabled=\"yes\" input=\"3\">261") << true << 5
                                  << "0 3 0 0 0"
                                  << "5: 0 3 0 16 0 yes";
    // Texts that are no integers leave the lists as they are.
    QTest::newRow("no integers") << QByteArray("enabled=\"yes\" id=\"two\" input=\"0x5\" "
                                               "output=\"1.5\" edge=\"\">2")
                                 << true << 2 << "0 0 0 0 0"
                                 << "2: 0 0 0 16 0 yes";
    // An index no entry shows leaves the list blank and is stored again as it was.
    QTest::newRow("beyond the lists")
        << QByteArray("enabled=\"yes\" id=\"7\" input=\"25\" output=\"40\" slot=\"3\" "
                      "edge=\"2\">1")
        << true << 1 << "-1 -1 -1 -1 -1"
        << "1: 7 25 40 3 2 yes";
}

void TstK2TabMultidevInputs::storedTriggerShowsAndStoresAgain()
{
    QFETCH(QByteArray, item);
    QFETCH(bool, on);
    QFETCH(int, devices);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    MultiDeviceRig rig("<value name=\"multidev-trigger-inputs-3\" " + item + "</value>");
    rig.group->setCurrentWidget(rig.group->inputs);
    const K2TabMultidevInputs &page = *rig.group->inputs;
    QCOMPARE(page.triggerOn[2]->isChecked(), on);
    QCOMPARE(shownDevices(page, 2), devices);
    QCOMPARE(shownTrigger(page, 2), shown);
    rig.group->accept();
    QCOMPARE(storedTrigger(rig, 3), stored);
    // The missing triggers are written too, off and on their first entries.
    QCOMPARE(storedTrigger(rig, 1), QStringLiteral("0: 0 0 0 16 0 no"));
}

void TstK2TabMultidevInputs::chosenTriggerIsStored()
{
    MultiDeviceRig rig;
    rig.group->setCurrentWidget(rig.group->inputs);
    K2TabMultidevInputs &page = *rig.group->inputs;
    page.triggerOn[1]->setChecked(true);
    page.triggerDevice[1][0]->setChecked(true);
    page.triggerDevice[1][2]->setChecked(true);
    selectText(page.triggerId[1], QStringLiteral("Trigger#3"));
    selectText(page.triggerInput[1], QStringLiteral("Input 12"));
    selectText(page.triggerEdge[1], QStringLiteral("Falling Edge"));
    selectText(page.triggerOutput[1], QStringLiteral("Not connected"));
    page.triggerOn[4]->setChecked(true);
    page.triggerDevice[4][7]->setChecked(true);
    selectText(page.triggerOutput[4], QStringLiteral("Out 15"));
    rig.group->accept();
    QCOMPARE(storedTrigger(rig, 2), QStringLiteral("5: 2 12 255 16 1 yes"));
    QCOMPARE(storedTrigger(rig, 5), QStringLiteral("128: 0 0 15 16 0 yes"));

    // Edits not saved are dropped at the next show; what was saved shows again.
    page.triggerOn[1]->setChecked(false);
    selectText(page.triggerOutput[1], QStringLiteral("Out 3"));
    rig.showAgain();
    QVERIFY(page.triggerOn[1]->isChecked());
    QCOMPARE(page.triggerOutput[1]->currentText(), QStringLiteral("Not connected"));
    QCOMPARE(shownDevices(page, 1), 5);
    QCOMPARE(page.triggerSlot[1]->currentText(), QStringLiteral("Stop Program"));
}

void TstK2TabMultidevInputs::mappingIsStoredAndRebuilt()
{
    MultiDeviceRig rig("<value name=\"multidev-sensors-mapping-4\" enabled=\"yes\" dev=\"0\" "
                       "input=\"9\" closed=\"0\">13</value>");
    rig.group->setCurrentWidget(rig.group->inputs);
    K2TabMultidevInputs &page = *rig.group->inputs;
    QVERIFY(page.mappingOn[3]->isChecked());
    QCOMPARE(page.mappingSensor[3]->currentText(), QStringLiteral("Air Pressure"));
    QCOMPARE(page.mappingInput[3]->currentIndex(), 9);
    page.mappingOn[0]->setChecked(true);
    selectText(page.mappingDevice[0], QStringLiteral("Device 3"));
    selectText(page.mappingInput[0], QStringLiteral("Input 17"));
    selectText(page.mappingType[0], QStringLiteral("Normally closed"));
    selectText(page.mappingSensor[0], QStringLiteral("Z:Servo driver ready"));
    // Mapping 2 is set up but not switched on: stored, not mapped.
    selectText(page.mappingSensor[1], QStringLiteral("Coolant"));
    rig.group->accept();

    QCOMPARE(rig.itemAttribute(QStringLiteral("multidev-sensors-mapping-1"), "dev"),
             QStringLiteral("2"));
    QCOMPARE(rig.itemAttribute(QStringLiteral("multidev-sensors-mapping-1"), "input"),
             QStringLiteral("17"));
    QCOMPARE(rig.itemAttribute(QStringLiteral("multidev-sensors-mapping-1"), "closed"),
             QStringLiteral("1"));
    QCOMPARE(rig.itemAttribute(QStringLiteral("multidev-sensors-mapping-1"), "enabled"),
             QStringLiteral("yes"));
    QCOMPARE(rig.core->getItem(QStringLiteral("multidev-sensors-mapping-1"))->Value, 6.0);
    QCOMPARE(rig.core->getItem(QStringLiteral("multidev-sensors-mapping-2"))->Value, 16.0);
    QCOMPARE(rig.itemAttribute(QStringLiteral("multidev-sensors-mapping-2"), "enabled"),
             QStringLiteral("no"));

    // The core object's list holds the two switched-on mappings, in item order.
    const QList<multidev_sensor_map_t> &mapped = rig.core->multidev_sensors_mapping;
    QCOMPARE(mapped.size(), 2);
    QCOMPARE(mapped[0].unit, 2);
    QCOMPARE(mapped[0].input, 17);
    QCOMPARE(mapped[0].alarm, 6);
    QCOMPARE(mapped[0].closed, 1);
    QCOMPARE(mapped[1].unit, 0);
    QCOMPARE(mapped[1].input, 9);
    QCOMPARE(mapped[1].alarm, 13);

    rig.showAgain();
    QCOMPARE(page.mappingDevice[0]->currentText(), QStringLiteral("Device 3"));
    QCOMPARE(page.mappingSensor[0]->currentText(), QStringLiteral("Z:Servo driver ready"));
}

void TstK2TabMultidevInputs::mappedSensorRaises_data()
{
    QTest::addColumn<QString>("sensor");
    QTest::addColumn<int>("code"); // the sensor alarm raised, -1 for none
    QTest::newRow("X servo ready") << "X:Servo driver ready" << 7;
    QTest::newRow("Y2 servo ready") << "Y2:Servo driver ready" << 24;
    QTest::newRow("limit -X") << "Limit switch -X" << 1;
    QTest::newRow("limit +C") << "Limit switch +C" << 29;
    QTest::newRow("U servo ready") << "U:Servo driver ready" << -1;
    QTest::newRow("W servo ready") << "W:Servo driver ready" << -1;
    QTest::newRow("limit -U") << "Limit switch -U" << -1;
    QTest::newRow("limit +W") << "Limit switch +W" << -1;
}

void TstK2TabMultidevInputs::mappedSensorRaises()
{
    QFETCH(QString, sensor);
    QFETCH(int, code);
    MultiDeviceRig rig;
    rig.group->setCurrentWidget(rig.group->inputs);
    K2TabMultidevInputs &page = *rig.group->inputs;
    page.mappingOn[5]->setChecked(true);
    selectText(page.mappingDevice[5], QStringLiteral("Device 2"));
    selectText(page.mappingInput[5], QStringLiteral("Input 4"));
    selectText(page.mappingSensor[5], sensor);
    rig.group->accept();
    QCOMPARE(rig.core->multidev_sensors_mapping.size(), 1);
    QCOMPARE(rig.core->sensorErrorMask, quint64(0));
    // Device 2's first status after the rebuild, input 4 on: normally open, so the alarm is on.
    rig.core->checkMultidevMappedInputs(1, quint64(1) << 4, 0);
    QCOMPARE(rig.core->sensorErrorMask, code < 0 ? quint64(0) : quint64(1) << code);
}

void TstK2TabMultidevInputs::runningUnitsReceiveTheirTables()
{
    MultiDeviceRig rig(ThreeUnits);
    QVERIFY(rig.startUnits());
    rig.group->setCurrentWidget(rig.group->inputs);
    K2TabMultidevInputs &page = *rig.group->inputs;
    // Trigger 1 for devices 1 and 3, trigger 2 for device 2, trigger 3 for all but off.
    page.triggerOn[0]->setChecked(true);
    page.triggerDevice[0][0]->setChecked(true);
    page.triggerDevice[0][2]->setChecked(true);
    selectText(page.triggerInput[0], QStringLiteral("Input 6"));
    selectText(page.triggerOutput[0], QStringLiteral("Out 2"));
    page.triggerOn[1]->setChecked(true);
    page.triggerDevice[1][1]->setChecked(true);
    selectText(page.triggerId[1], QStringLiteral("Trigger#2"));
    selectText(page.triggerEdge[1], QStringLiteral("Falling Edge"));
    selectText(page.triggerOutput[1], QStringLiteral("Not connected"));
    for (int d = 0; d < 3; ++d)
        page.triggerDevice[2][size_t(d)]->setChecked(true);
    rig.group->accept();

    // Table 4, the count, then per trigger 2, output, id, input, edge, slot.
    QTRY_COMPARE(boardCommands(*rig.boards[0], 120),
                 QList<QByteArray>{QByteArray::fromHex("0401"
                                                       "020200060010")});
    QTRY_COMPARE(boardCommands(*rig.boards[1], 120),
                 QList<QByteArray>{QByteArray::fromHex("0401"
                                                       "02ff01000110")});
    // Unit 3 is switched off: it receives nothing. Asked for once more, the running units'
    // second tables show that the first send is over.
    rig.core->sendMultidevTriggersCfg();
    QTRY_COMPARE(boardCommands(*rig.boards[1], 120).size(), 2);
    QTRY_COMPARE(boardCommands(*rig.boards[0], 120).size(), 2);
    QVERIFY(rig.boards[2]->datagrams().isEmpty());
}

void TstK2TabMultidevInputs::onlyTheTabOnViewStores_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("devices") << 0 << QStringList{"cnc-multidev-device-1"};
    QTest::newRow("inputs") << 1
                            << QStringList{"multidev-trigger-inputs-8",
                                           "multidev-sensors-mapping-12"};
    QTest::newRow("test") << 2 << QStringList{"cnc-multidev-test-device-10"};
    QTest::newRow("PID") << 3 << QStringList{"multidev-pid-config-6"};
}

void TstK2TabMultidevInputs::onlyTheTabOnViewStores()
{
    QFETCH(int, tab);
    QFETCH(QStringList, written);
    MultiDeviceRig rig;
    rig.group->setCurrentIndex(tab);
    rig.group->accept();
    for (const char *name :
         {"cnc-multidev-device-1", "multidev-trigger-inputs-8", "multidev-sensors-mapping-12",
          "cnc-multidev-test-device-10", "multidev-pid-config-6"}) {
        const QString item = QLatin1String(name);
        QVERIFY2(bool(rig.core->getItem(item)) == written.contains(item), name);
    }
}

ZEL_TEST(TstK2TabMultidevInputs)
#include "tst_k2tabmultidevinputs.moc"
