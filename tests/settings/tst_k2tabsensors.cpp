// The alarm sensors page on a real core object over a profile of its own, recording the board
// commands: the 19 rows in the core's order, the enable boxes writing G-variables 12300 + k at
// once, accept writing the sensor items, the handler table, the homing flag, the action-item
// copies and the emergency-stop event, then one event table; what a saved profile reads back;
// and the bad profile items of both input pages.
#include "sensorpagesrig.h"

#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabsensors.h>
#include <settings/k2tabsensors2.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace
{

// The position in this list is the row on the page, the index in the core's handler table and the
// offset from G-variable 12300: air pressure is entry 11 and has variable 12311. Entries must not
// be reordered, and "oxygene" is the spelling of the item's name.
const QStringList SensorNames{
    "sensor-emergency-stop",      "sensor-tip-shock",          "sensor-tip-shock2",
    "sensor-servo-not-ready-x",   "sensor-servo-not-ready-x2", "sensor-servo-not-ready-y",
    "sensor-servo-not-ready-y2",  "sensor-servo-not-ready-z",  "sensor-servo-not-ready-a",
    "sensor-servo-not-ready-b",   "sensor-servo-not-ready-c",  "sensor-air-pressure",
    "sensor-gas-pressure",        "sensor-oxygene-pressure",   "sensor-coolant",
    "sensor-safety-switch",       "sensor-motor-short-circuit", "sensor-spindle-not-ready",
    "sensor-servo-alarm"};

// The emergency button on input 3, normally opened; the collision sensor off on a symbolic
// input, normally closed, with a handler; the air pressure on input 21, normally closed, with
// an action (so the core keeps a copy of it); the servo alarm with homing; no trigger items.
const QByteArray AlarmProfile =
    "<gitem name=\"sensor-emergency-stop\" type=\"info\" address=\"inputs\" number=\"3\" "
    "inversion=\"no\" enabled=\"yes\" handler=\"\">0</gitem>\n"
    "<gitem name=\"sensor-tip-shock\" enabled=\"no\" address=\"inputs\" number=\"#TIP_IN\" "
    "inversion=\"yes\" type=\"info\" handler=\"__HANDLER_TIP\">0</gitem>\n"
    "<gitem name=\"sensor-air-pressure\" enabled=\"yes\" address=\"inputs\" number=\"21\" "
    "inversion=\"yes\" type=\"info\" handler=\"\" action=\"fake\">0</gitem>\n"
    "<gitem name=\"sensor-servo-alarm\" enabled=\"yes\" address=\"inputs\" number=\"40\" "
    "inversion=\"no\" type=\"info\" handler=\"\" homing=\"1\">0</gitem>\n";

// The alarm page shown over a profile; the collision sensor's symbolic input reads as 17.
struct AlarmRig : SensorPagesRig {
    explicit AlarmRig(const QByteArray &items = AlarmProfile) : SensorPagesRig(items) { open(); }
    // Makes a page over the core as it stands. It is called again after a reload, so the pin is
    // entered here anew and not just once in the constructor.
    void open()
    {
        // The pin must be known before the show, which turns "#TIP_IN" into 17. A name missing
        // from the table reads as 0, as one of the bad items shows.
        core->pinsTable.insert(QStringLiteral("#TIP_IN"), 17);
        page = std::make_unique<K2TabSensors>();
        page->resize(1100, 800);
        page->show();
        core->forget();
    }
    // One row as text, for example "off 17 closed __HANDLER_TIP". With no handler the text ends in
    // the blank before it, so the expected strings keep a blank at the end.
    QString row(int k) const
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(page->enabled[k]->isChecked() ? "on" : "off")
            .arg(page->input[k]->value())
            .arg(page->level[k]->currentIndex() ? "closed" : "opened")
            .arg(page->handler[k]->text());
    }
    std::unique_ptr<K2TabSensors> page;
};

} // namespace

class TstK2TabSensors : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheCoreList();
    void rowsShowTheProfile();
    void enableBoxActsAtOnce_data();
    void enableBoxActsAtOnce();
    void acceptWritesTheItems();
    void emergencyEvent_data();
    void emergencyEvent();
    void hiddenAndSecondShow();
    void savedProfileReadsBack();
    void badItems_data();
    void badItems();
};

void TstK2TabSensors::rowsFollowTheCoreList()
{
    AlarmRig rig;
    QCOMPARE(rig.core->sensorItemNames, SensorNames);
    QStringList labels;
    for (SLabel *label : rig.page->label)
        labels << label->text();
    const QString ready = QStringLiteral("Servo driver ready");
    QCOMPARE(labels, (QStringList{"Emergency Button", "Collision Sensor", "Collision(2) Sensor",
                                  "X:" + ready, "X2:" + ready, "Y:" + ready, "Y2:" + ready,
                                  "Z:" + ready, "A:" + ready, "B:" + ready, "C:" + ready,
                                  "Air Pressure", "Gas Pressure", "Oxygen Pressure", "Coolant",
                                  "Safety Switch", "Motor Short Circuit", "Spindle Driver Ready",
                                  "Servo driver(s) Alarm"}));
    // "Homing" sits on the servo-alarm row alone.
    auto *grid = rig.page->page->findChild<QGridLayout *>();
    QVERIFY(grid);
    // The -1 start values are no valid cell, so a homing box that is not in the grid cannot pass
    // for one in row 19. Row k of the sensors lies on grid row k + 1, which puts the servo alarm,
    // k = 18, on 19.
    int row = -1, column = -1, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(rig.page->homing), &row, &column, &rows, &columns);
    QCOMPARE(row, 19);
    QCOMPARE(column, 6);
    // One enable box per sensor and the homing box: 19 + 1 = 20. A second homing box on another
    // row would raise the count.
    QCOMPARE(rig.page->findChildren<QCheckBox *>().size(), K2TabSensors::Sensors + 1);
}

void TstK2TabSensors::rowsShowTheProfile()
{
    AlarmRig rig;
    QCOMPARE(rig.row(0), QStringLiteral("on 3 opened "));
    QCOMPARE(rig.row(1), QStringLiteral("off 17 closed __HANDLER_TIP"));
    QCOMPARE(rig.row(11), QStringLiteral("on 21 closed "));
    // A sensor without an item shows unwatched and normally opened.
    QCOMPARE(rig.row(14), QStringLiteral("off 0 opened "));
    QVERIFY(rig.page->homing->isChecked());
    QCOMPARE(rig.core->servo_alarm_homing, 1);
    // The profile enables only rows 0, 11 and 18. The variables of all the others must be 0, those
    // without an item too.
    for (int k = 0; k < K2TabSensors::Sensors; ++k)
        QCOMPARE(rig.core->getFVariable(12300 + k), (k == 0 || k == 11 || k == 18) ? 1.0 : 0.0);
    QVERIFY(!rig.page->input[1]->isEnabled());
    QVERIFY(!rig.page->level[1]->isEnabled());
    QVERIFY(rig.page->handler[1]->isEnabled());
}

// Each row turns its box to the state it does not have in the profile. setChecked() with the
// present state would signal nothing, and the test would check only the load.
void TstK2TabSensors::enableBoxActsAtOnce_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("tick");
    QTest::newRow("emergency button off") << 0 << false;
    QTest::newRow("collision sensor on") << 1 << true;
    QTest::newRow("coolant, no item, on") << 14 << true;
    QTest::newRow("servo alarm off") << 18 << false;
}

void TstK2TabSensors::enableBoxActsAtOnce()
{
    QFETCH(int, row);
    QFETCH(bool, tick);
    AlarmRig rig;
    // For coolant this is "<no item>", so the compare after the tick also shows that no item is
    // made before a save.
    const QString before = rig.item(SensorNames.at(row));
    rig.page->enabled[row]->setChecked(tick);
    QCOMPARE(rig.core->getFVariable(12300 + row), tick ? 1.0 : 0.0);
    QCOMPARE(rig.page->input[row]->isEnabled(), tick);
    QCOMPARE(rig.page->level[row]->isEnabled(), tick);
    QVERIFY(rig.page->handler[row]->isEnabled());
    // Nothing else moves before the save.
    QCOMPARE(rig.item(SensorNames.at(row)), before);
    QVERIFY(rig.core->commands.isEmpty());
}

void TstK2TabSensors::acceptWritesTheItems()
{
    AlarmRig rig;
    K2TabSensors &page = *rig.page;
    page.input[0]->setValue(12);
    page.level[0]->setCurrentIndex(1);
    // The blanks at the ends go and those inside shrink to one, so "__HANDLER stop" is stored.
    page.handler[0]->setText(QStringLiteral("  __HANDLER   stop  "));
    page.enabled[11]->setChecked(false);
    // The row has just been switched off and its input is locked for the operator, but setValue()
    // still works from code. The save must store 22 although the sensor is off.
    page.input[11]->setValue(22);
    page.level[11]->setCurrentIndex(0);
    page.enabled[14]->setChecked(true);
    page.input[14]->setValue(33);
    page.homing->setChecked(false);
    rig.core->forget();
    page.accept();

    QCOMPARE(rig.item("sensor-emergency-stop"),
             QStringLiteral("0|name=sensor-emergency-stop|inversion=yes|number=12|address=inputs"
                            "|type=info|handler=__HANDLER stop|enabled=yes"));
    // The symbolic input goes back as its number.
    QCOMPARE(rig.item("sensor-tip-shock"),
             QStringLiteral("0|name=sensor-tip-shock|inversion=yes|number=17|address=inputs"
                            "|type=info|handler=__HANDLER_TIP|enabled=no"));
    // A sensor without an item gets one.
    QCOMPARE(rig.item("sensor-coolant"),
             QStringLiteral("0|name=sensor-coolant|inversion=no|number=33|address=inputs"
                            "|type=info|handler=|enabled=yes"));
    // This row was not edited and had no item, yet the save writes one for it, switched off and on
    // input 0.
    QCOMPARE(rig.item("sensor-motor-short-circuit"),
             QStringLiteral("0|name=sensor-motor-short-circuit|inversion=no|number=0"
                            "|address=inputs|type=info|handler=|enabled=no"));
    QCOMPARE(rig.attribute("sensor-servo-alarm", "homing"), QStringLiteral("0"));
    QCOMPARE(rig.core->servo_alarm_homing, 0);
    QCOMPARE(rig.core->sensor_handlers[0], QStringLiteral("__HANDLER stop"));
    QCOMPARE(rig.core->sensor_handlers[1], QStringLiteral("__HANDLER_TIP"));
    // Number and Inversion are the parsed forms of the attributes. A save that changed only the
    // attributes would leave the item itself on input 3.
    KXmlItem *item = rig.core->getItem("sensor-emergency-stop");
    QCOMPARE(item->Number, 12);
    QVERIFY(item->Inversion);
    // The action="fake" in the profile makes the core hold a second item for the air pressure. The
    // pointers must differ, and the copy must take the new values too, or it would stay on input
    // 21, normally closed.
    KXmlItem *copy = rig.core->xitem("sensor-air-pressure");
    QVERIFY(copy);
    QVERIFY(copy != rig.core->getItem("sensor-air-pressure"));
    QCOMPARE(copy->attribute("enabled"), QStringLiteral("no"));
    QCOMPARE(copy->Number, 22);
    QVERIFY(!copy->Inversion);
    QCOMPARE(rig.item("event-manager-emergency-stop"),
             QStringLiteral("12;1|name=event-manager-emergency-stop|enabled=yes"));
    QCOMPARE(rig.core->getFVariable(12311), 0.0);
    QCOMPARE(rig.core->getFVariable(12314), 1.0);
    // One event table, and nothing else to the board.
    QCOMPARE(rig.core->commands.size(), 1);
    QCOMPARE(rig.core->eventTables().size(), 1);
    QVERIFY(rig.core->eventTables().at(0).startsWith("04 02 04 FF 0C 01 00 00 01 "));
}

// The item's text follows the row in both cases, "12;1" for input 12 normally closed. With the
// sensor off, the attribute says "no" and the event list is empty.
void TstK2TabSensors::emergencyEvent_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("table");
    QTest::newRow("enabled") << AlarmProfile << true
                             << "12;1|name=event-manager-emergency-stop|enabled=yes"
                             << QStringList{"4 255 12 1 0 0"}
                             << "04 02 04 FF 0C 01 00 00 01";
    // The profile had the emergency stop on input 3: the entry goes, the text is kept.
    QTest::newRow("disabled")
        << AlarmProfile +
               "<text-value name=\"event-manager-emergency-stop\" enabled=\"yes\">3;0</text-value>"
        << false << "12;1|name=event-manager-emergency-stop|enabled=no" << QStringList()
        << "04 01 01";
}

void TstK2TabSensors::emergencyEvent()
{
    QFETCH(QByteArray, profile);
    QFETCH(bool, on);
    QFETCH(QString, item);
    QFETCH(QStringList, events);
    QFETCH(QString, table);
    AlarmRig rig(profile);
    rig.page->enabled[0]->setChecked(on);
    rig.page->input[0]->setValue(12);
    rig.page->level[0]->setCurrentIndex(1);
    // However often the operator saves.
    for (int round = 0; round < 2; ++round) {
        // Commands are dropped in each round, so one table per save is expected. The second round
        // starts from the item the first one wrote and must replace its entry, not add another to
        // the list.
        rig.core->forget();
        rig.page->accept();
        QCOMPARE(rig.item("event-manager-emergency-stop"), item);
        QCOMPARE(rig.attribute("sensor-emergency-stop", "enabled"), QString(on ? "yes" : "no"));
        QCOMPARE(rig.core->events(), events);
        // The closing entry (kind 1) carries the core's low-speed watch, not the page's.
        const QStringList tables = rig.core->eventTables();
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.at(0).left(table.size()), table);
        // The compare above covers only the start of the table. Five more bytes follow, each
        // written as a blank and two digits, hence 5 * 3 characters.
        QCOMPARE(tables.at(0).size(), table.size() + 5 * 3);
    }
}

void TstK2TabSensors::hiddenAndSecondShow()
{
    AlarmRig rig;
    rig.page->input[0]->setValue(44);
    rig.page->hide();
    const QString before = rig.item("sensor-emergency-stop");
    rig.page->accept();
    QCOMPARE(rig.item("sensor-emergency-stop"), before);
    QCOMPARE(rig.item("event-manager-emergency-stop"), QStringLiteral("<no item>"));
    QVERIFY(rig.core->commands.isEmpty());
    // Showing it again keeps the edit that was not saved.
    rig.page->show();
    // The profile still says 3, so the 44 shows that a second show does not read the items again.
    QCOMPARE(rig.page->input[0]->value(), 44);
}

void TstK2TabSensors::savedProfileReadsBack()
{
    AlarmRig rig;
    rig.page->input[0]->setValue(12);
    rig.page->level[0]->setCurrentIndex(1);
    // The motor short circuit has no item in the profile. Its handler, input and state therefore
    // have to pass through an item that the save makes.
    rig.page->handler[16]->setText(QStringLiteral("__HANDLER_SHORT"));
    rig.page->enabled[16]->setChecked(true);
    rig.page->input[16]->setValue(70);
    rig.page->accept();
    QStringList handlers;
    for (int k = 0; k < K2TabSensors::Sensors; ++k)
        handlers << rig.core->sensor_handlers[k];
    const QStringList events = rig.core->events();
    QStringList rows;
    for (int k = 0; k < K2TabSensors::Sensors; ++k)
        rows << rig.row(k);

    // With the page gone, the handlers and events compared next can only come from the core's own
    // loading.
    rig.page.reset();
    rig.reload();
    QStringList readHandlers;
    for (int k = 0; k < K2TabSensors::Sensors; ++k)
        readHandlers << rig.core->sensor_handlers[k];
    QCOMPARE(readHandlers, handlers);
    QCOMPARE(rig.core->servo_alarm_homing, 1);
    QCOMPARE(rig.core->events(), events);
    // The literal value keeps two equal but empty lists from passing.
    QCOMPARE(events, QStringList{"4 255 12 1 0 0"});
    rig.open();
    // Row 1 has to show 17 again, now from the stored number and no longer from the pin's name.
    for (int k = 0; k < K2TabSensors::Sensors; ++k)
        QCOMPARE(rig.row(k), rows.at(k));
}

void TstK2TabSensors::badItems_data()
{
    // Which page (0 alarms, 1 triggers), its row, what the row shows; then, after a save, the
    // item that the save writes for that row (text and attributes) and a second item's form.
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("otherName");
    QTest::addColumn<QString>("other");
    // The number counts only with the "inputs" address, so the 7 is dropped and 0 shown. The
    // sensor stays enabled, and the save writes the address as "inputs".
    QTest::newRow("an output in place of an input")
        << QByteArray("<gitem name=\"sensor-coolant\" enabled=\"yes\" address=\"outputs\" "
                      "number=\"7\" inversion=\"no\" type=\"info\" handler=\"\">0</gitem>")
        << 0 << 14 << "on 0 opened " << "sensor-coolant"
        << "0|name=sensor-coolant|inversion=no|number=0|address=inputs|type=info|handler="
           "|enabled=yes"
        << "" << "";
    // The page shows the blanks as stored, and only the save tidies them.
    QTest::newRow("handler with blanks")
        << QByteArray("<gitem name=\"sensor-gas-pressure\" enabled=\"yes\" address=\"inputs\" "
                      "number=\"15\" inversion=\"yes\" type=\"info\" "
                      "handler=\"  __HANDLER  gas   low \">0</gitem>")
        << 0 << 12 << "on 15 closed   __HANDLER  gas   low " << "sensor-gas-pressure"
        << "0|name=sensor-gas-pressure|inversion=yes|number=15|address=inputs|type=info"
           "|handler=__HANDLER gas low|enabled=yes"
        << "" << "";
    // The save replaces the unknown name with the 0 it was read as, and adds the handler attribute
    // that the item lacks.
    QTest::newRow("a number that reads as nothing")
        << QByteArray("<gitem name=\"sensor-coolant\" enabled=\"yes\" address=\"inputs\" "
                      "number=\"#NO_SUCH_PIN\" inversion=\"no\" type=\"info\">0</gitem>")
        << 0 << 14 << "on 0 opened " << "sensor-coolant"
        << "0|name=sensor-coolant|inversion=no|number=0|address=inputs|type=info|handler="
           "|enabled=yes"
        << "" << "";
    // The text gives output 3 in its first field, input 7 in the third, the rising edge as 0 and
    // "Stop Program" as 16. The save moves it to the numbered name and removes the old item.
    QTest::newRow("older unnumbered trigger")
        << QByteArray("<text-value name=\"event-manager-watching\">3;0;7;0;16</text-value>")
        << 1 << 0 << "on 7 rising Out 3 Stop Program" << "event-manager-watching-1"
        << "3;0;7;0;16|name=event-manager-watching-1" << "event-manager-watching"
        << "<no item>";
    // A short text is refused as a whole: the 5 and the 12 are not used either, and the save
    // writes "0;0;0;0;16" over it. The trigger still counts as on.
    QTest::newRow("fewer than five fields")
        << QByteArray("<text-value name=\"event-manager-watching-2\">5;0;12</text-value>") << 1
        << 1 << "on 0 rising Out 0 Stop Program" << "event-manager-watching-2"
        << "0;0;0;0;16|name=event-manager-watching-2" << "" << "";
    // Only the bad field is replaced here. Output 20 becomes "Not connected", stored as 255, while
    // input 12, the falling edge and the slot are kept.
    QTest::newRow("output above 15")
        << QByteArray("<text-value name=\"event-manager-watching-3\">20;0;12;1;4</text-value>")
        << 1 << 2 << "on 12 falling Not connected TRIG04" << "event-manager-watching-3"
        << "255;0;12;1;4|name=event-manager-watching-3" << "" << "";
    // Input 160 falls back to 0, and the output and slot stay. The row is the number in the item's
    // name less one, so "-4" is row 3.
    QTest::newRow("input 160")
        << QByteArray("<text-value name=\"event-manager-watching-4\">2;0;160;0;1</text-value>")
        << 1 << 3 << "on 0 rising Out 2 TRIG01" << "event-manager-watching-4"
        << "2;0;0;0;1|name=event-manager-watching-4" << "" << "";
}

void TstK2TabSensors::badItems()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(QString, shows);
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QString, otherName);
    QFETCH(QString, other);
    SensorPagesRig rig(profile);
    // Declared after the rig, so the page is destroyed before the core. The base type lets both
    // kinds of page share the save and the clean-up below.
    std::unique_ptr<NWidget> shown;
    QString seen;
    if (page == 0) {
        auto *alarms = new K2TabSensors;
        shown.reset(alarms);
        alarms->show();
        seen = QStringLiteral("%1 %2 %3 %4")
                   .arg(alarms->enabled[row]->isChecked() ? "on" : "off")
                   .arg(alarms->input[row]->value())
                   .arg(alarms->level[row]->currentIndex() ? "closed" : "opened")
                   .arg(alarms->handler[row]->text());
    } else {
        auto *triggers = new K2TabSensors2;
        shown.reset(triggers);
        triggers->show();
        seen = QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(triggers->triggerEnabled[row]->isChecked() ? "on" : "off")
                   .arg(triggers->triggerInput[row]->value())
                   .arg(triggers->triggerEdge[row]->currentIndex() ? "falling" : "rising")
                   .arg(triggers->triggerOutput[row]->currentText())
                   .arg(triggers->triggerSlot[row]->currentText());
    }
    QCOMPARE(seen, shows);
    shown->accept();
    QCOMPARE(rig.item(name), written);
    if (!otherName.isEmpty())
        QCOMPARE(rig.item(otherName), other);
}

ZEL_TEST(TstK2TabSensors)
#include "tst_k2tabsensors.moc"
