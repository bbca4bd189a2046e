/*
 * Puts configuration items into a fresh core object, runs one section reader on it and compares
 * the fields, numbered variables and recorded calls that result. Every test makes its own objects
 * with ProcessReaderCore::make(), so nothing passes from one test to the next. Items and presets
 * have to be in place before the reader runs. Presets are mostly values that neither the item nor
 * a default would give, which tells a kept field from one that was read or reset. Several tests
 * change the items and run the reader again on the same object to check what a second read
 * replaces.
 */
#include "processreaderrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QtTest>

// The readers of the plasma supply, oxy-fuel cutting, the cut-chart store, the torch height
// control and the exhaust sections.
class TstZelCNCPlasmaSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these slots by name through the meta-object. A slot ending in _data is not run
    // as a test: it fills the table for the slot with the same name without the suffix, so the two
    // must be renamed together.
    void plasmaSupply();
    void plasmaSupplyFailedParses();
    void plasmaWithoutItem();
    void gasCutting_data();
    void gasCutting();
    void cutchartStore();
    void cutchartStoreWithoutItems();
    void boardVariable_data();
    void boardVariable();
    void controllers();
    void controllerCountClearsReferences_data();
    void controllerCountClearsReferences();
    void regulatorItemCreated();
    void arcVoltageScale();
    void thcEnable();
    void speedsAndLowSpeedEvent();
    void lowSpeedEventFallbacks();
    void kerfDetectionCreated();
    void kerfDetectionRead();
    void deadZone_data();
    void deadZone();
    void gains_data();
    void gains();
    void delays();
    void exhaustSections();
    void exhaustSectionTexts_data();
    void exhaustSectionTexts();
    void exhaustCounter_data();
    void exhaustCounter();
};

// Covers texts that parse and texts that are empty. An empty Modbus text gives a fixed default,
// while an unparsable one leaves the field as it was, which plasmaSupplyFailedParses checks.
void TstZelCNCPlasmaSettings::plasmaSupply()
{
    auto cnc = ProcessReaderCore::make();
    cnc->put("cnc-plasma-cutting-cfg", 0,
             {{"control", "2"},
              {"host-to-ht", "yes"},
              {"dac-ratio", "2.5"},
              {"pwm-ratio", "0.5"},
              {"modbus-ratio", ""},
              {"modbus-address", ""},
              {"modbus-register", ""},
              {"modbus-on", "x"},
              {"modbus-off", "7"},
              {"modbus-connected-to", "3"}});
    // Fractions show the rounding to whole numbers: 129.6 becomes a current of 130 and 2.6 becomes
    // algorithm 3.
    cnc->put("cnc-gvariable-7156", 129.6);
    cnc->put("cnc-trc-algorithm", 2.6);
    cnc->tabplasma_init();
    QCOMPARE(cnc->plasma_control, 2);
    QVERIFY(cnc->plasma_host_to_ht);
    QCOMPARE(cnc->plasma_dac_ratio, 2.5);
    QCOMPARE(cnc->plasma_pwm_ratio, 0.5);
    // Empty Modbus settings read as 1.0, 0x25 and 0x914.
    QCOMPARE(cnc->plasma_modbus_ratio, 1.0);
    QCOMPARE(cnc->plasma_modbus_address, 37);
    QCOMPARE(cnc->plasma_modbus_register, 2324);
    // The text "x" is no number, so the on value falls back to 1, while the off value "7" is read
    // as it stands.
    QCOMPARE(cnc->plasma_modbus_on, 1);
    QCOMPARE(cnc->plasma_modbus_off, 7);
    QCOMPARE(cnc->plasma_modbus_device, 3);
    // The current is applied before it is kept.
    QCOMPARE(cnc->calls, QStringList{"setPlasmaProcessCurrent 130"});
    QCOMPARE(cnc->plasma_process_current, 130);
    QCOMPARE(cnc->trcAlgorithm(), 3);
}

// The fields fall into two groups when their text is missing or no number. The ratios, the
// register and the device keep what they had; the control kind, the host flag and the on and off
// values are reset.
void TstZelCNCPlasmaSettings::plasmaSupplyFailedParses()
{
    auto cnc = ProcessReaderCore::make();
    // Each numeric preset is different and nonzero, so a kept value can't be mistaken for a
    // default or for a neighbour's value.
    cnc->plasma_control = 3;
    cnc->plasma_host_to_ht = true;
    cnc->plasma_dac_ratio = 4;
    cnc->plasma_pwm_ratio = 5;
    cnc->plasma_modbus_ratio = 6;
    cnc->plasma_modbus_address = 7;
    cnc->plasma_modbus_register = 8;
    cnc->plasma_modbus_device = 9;
    cnc->put("cnc-plasma-cutting-cfg", 0,
             {{"control", "two"},
              {"dac-ratio", "x"},
              {"modbus-ratio", "y"},
              {"modbus-address", "0x10"},
              {"modbus-register", "reg"},
              {"modbus-on", "on"},
              {"modbus-connected-to", "z"}});
    cnc->tabplasma_init();
    // "two" does not parse and gives 0, not the preset 3. The host flag has no attribute here and
    // becomes false in the same way.
    QCOMPARE(cnc->plasma_control, 0);
    QVERIFY(!cnc->plasma_host_to_ht);
    QCOMPARE(cnc->plasma_dac_ratio, 4.0);
    // The item has no pwm-ratio at all, and the preset stays just as it does for the unparsable
    // dac-ratio.
    QCOMPARE(cnc->plasma_pwm_ratio, 5.0);
    QCOMPARE(cnc->plasma_modbus_ratio, 6.0);
    // Addresses may be written in hexadecimal: "0x10" is read as 16, replacing the preset 7.
    QCOMPARE(cnc->plasma_modbus_address, 16);
    QCOMPARE(cnc->plasma_modbus_register, 8);
    QCOMPARE(cnc->plasma_modbus_on, 1);
    // modbus-off is absent and modbus-on is "on"; both end at 1.
    QCOMPARE(cnc->plasma_modbus_off, 1);
    QCOMPARE(cnc->plasma_modbus_device, 9);
    // No current item was put, so the reader must not apply a current to the supply.
    QVERIFY(cnc->calls.isEmpty());
}

// A missing item differs from an item with missing attributes: here even the control kind and the
// host flag stay, which the item in plasmaSupplyFailedParses resets.
void TstZelCNCPlasmaSettings::plasmaWithoutItem()
{
    auto cnc = ProcessReaderCore::make();
    cnc->plasma_control = 3;
    cnc->plasma_host_to_ht = true;
    cnc->plasma_modbus_on = 5;
    cnc->plasma_process_current = 45;
    cnc->tabplasma_init();
    QCOMPARE(cnc->plasma_control, 3);
    QVERIFY(cnc->plasma_host_to_ht);
    QCOMPARE(cnc->plasma_modbus_on, 5);
    QCOMPARE(cnc->plasma_process_current, 45);
    QVERIFY(cnc->calls.isEmpty());
}

// Valid codes run from 0 to 15, and 15 is also the fallback for whatever can't be used.
void TstZelCNCPlasmaSettings::gasCutting_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("code");
    // A missing item gives the fallback too; the field does not keep its earlier value.
    QTest::newRow("no item") << false << "" << 15;
    QTest::newRow("7") << true << "7" << 7;
    QTest::newRow("0") << true << "0" << 0;
    QTest::newRow("15") << true << "15" << 15;
    QTest::newRow("not a number") << true << "x" << 15;
    // Beyond the sixteen PLC variables: taken as a text that is no number.
    QTest::newRow("20") << true << "20" << 15;
    QTest::newRow("99") << true << "99" << 15;
    QTest::newRow("-1") << true << "-1" << 15;
}

void TstZelCNCPlasmaSettings::gasCutting()
{
    // QFETCH looks a column up by name and type, so each line must match an addColumn call in the
    // _data slot or the test aborts.
    QFETCH(bool, present);
    QFETCH(QString, attribute);
    QFETCH(int, code);
    auto cnc = ProcessReaderCore::make();
    // No row expects 99, so a reader that left the field untouched would fail in every row,
    // including the one without an item.
    cnc->xml_cfg.break_heating_var = 99;
    if (present)
        cnc->put("cnc-gas-cutting-cfg", 0)->setAttribute("var-break-heating", attribute);
    cnc->tabgascutting_init();
    QCOMPARE(cnc->xml_cfg.break_heating_var, code);
}

// Reads both cut-chart items in one run: the screen item with the file names and sizes, and the
// store item with the selected chart and its filters.
void TstZelCNCPlasmaSettings::cutchartStore()
{
    auto cnc = ProcessReaderCore::make();
    // Only the exact text "yes" switches a flag on. "Yes" with a capital reads as false, which is
    // why delete_cut_process is expected to be off.
    cnc->put("cnc-cutcharts-ui-cfg", 0,
             {{"torch_image_load", "yes"},
              {"delete_cut_process", "Yes"},
              {"db_filename", "Cutcharts/plasma.db"},
              {"import_filename", ""},
              {"csv_filename", ""},
              {"image_height", "0x40"},
              {"torch_widget_bg", "3"}});
    // The material, current and gases filters are left out on purpose: a missing filter reads as
    // off, the same as "no".
    cnc->put("cnc-cutcharts-cfg", 0,
             {{"vendor", "Acme"},
              {"process", "Mild steel"},
              {"torch", "T80"},
              {"technology", "Air"},
              {"revision", "2"},
              {"filter-process", "yes"},
              {"filter-thickness", "yes"},
              {"filter-nozzle", "no"}});
    cnc->tabcutcharts_init();
    const cutcharts_cfg_t &store = cnc->store();
    const cutcharts_ui_cfg_t &ui = cnc->uiStore();
    QVERIFY(ui.torch_image_load);
    QVERIFY(!ui.delete_cut_process);
    QCOMPARE(ui.db_filename, QString("Cutcharts/plasma.db"));
    // Only the end of the path is compared, since the part before it depends on the profile folder
    // in use.
    QVERIFY(cnc->databasePath().endsWith("/Cutcharts/plasma.db"));
    // The whole list of calls is compared, so the chart list must be loaded exactly once and
    // nothing else may be recorded.
    QCOMPARE(cnc->calls, QStringList{"loadPlasmaCutcharts"});
    QCOMPARE(ui.import_filename, QString("cc.xml"));
    QCOMPARE(ui.csv_filename, QString("cc.csv"));
    // The height accepts hexadecimal: 0x40 is 64.
    QCOMPARE(ui.image_height, 64);
    QCOMPARE(ui.torch_widget_bg, 3);
    QCOMPARE(store.vendor, QString("Acme"));
    QCOMPARE(store.process, QString("Mild steel"));
    QCOMPARE(store.torch, QString("T80"));
    QCOMPARE(store.technology, QString("Air"));
    QCOMPARE(store.revision, QString("2"));
    QVERIFY(store.filter_process);
    QVERIFY(!store.filter_material);
    QVERIFY(store.filter_thickness);
    QVERIFY(!store.filter_current);
    QVERIFY(!store.filter_gases);
    QVERIFY(!store.filter_nozzle);
}

// Runs the reader three times on one object: without items, with an empty database name, then with
// named import files and a bad height.
void TstZelCNCPlasmaSettings::cutchartStoreWithoutItems()
{
    auto cnc = ProcessReaderCore::make();
    // Both presets must survive the first run, in contrast to the file names, which are filled in
    // even without an item.
    cnc->store().vendor = "kept";
    cnc->uiStore().image_height = 9;
    cnc->tabcutcharts_init();
    // Without the screen item the store keeps its settings, but takes the default database of
    // the profile's Cutcharts folder and the default import files, and the list is loaded
    // from it.
    QCOMPARE(cnc->calls, QStringList{"loadPlasmaCutcharts"});
    QCOMPARE(cnc->uiStore().db_filename, QString("Cutcharts/cutchart.sqlite"));
    QCOMPARE(cnc->databasePath(),
             QDir(cnc->profileDir()).absoluteFilePath("Cutcharts/cutchart.sqlite"));
    QCOMPARE(cnc->uiStore().import_filename, QString("cc.xml"));
    QCOMPARE(cnc->uiStore().csv_filename, QString("cc.csv"));
    QCOMPARE(cnc->store().vendor, QString("kept"));
    QCOMPARE(cnc->uiStore().image_height, 9);
    // An empty name in the item is the default name too.
    cnc->calls.clear();
    // The calls were cleared just before, so the load expected below belongs to this second run.
    cnc->put("cnc-cutcharts-ui-cfg", 0, {{"db_filename", ""}});
    cnc->tabcutcharts_init();
    QCOMPARE(cnc->uiStore().db_filename, QString("Cutcharts/cutchart.sqlite"));
    QCOMPARE(cnc->calls, QStringList{"loadPlasmaCutcharts"});

    // A named file and an unreadable height.
    cnc->put("cnc-cutcharts-ui-cfg", 0,
             {{"import_filename", "in.xml"}, {"csv_filename", "in.csv"}, {"image_height", "h"}});
    cnc->tabcutcharts_init();
    QCOMPARE(cnc->uiStore().import_filename, QString("in.xml"));
    QCOMPARE(cnc->uiStore().csv_filename, QString("in.csv"));
    // An unreadable height becomes 150, whereas a missing item left the preset 9 alone.
    QCOMPARE(cnc->uiStore().image_height, 150);
}

// The item may carry either of two names. A value of 0 lets the control text choose the kind, 2
// for pulse-dir and 1 otherwise; 17 and 24 give kind 0 whatever the text says.
void TstZelCNCPlasmaSettings::boardVariable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("referenceApplied");
    QTest::addColumn<bool>("wrongValue");
    QTest::newRow("0 pulse-dir") << "cnc-set-variable-0xa2" << 0.0 << "pulse-dir" << 2 << true
                                 << false;
    QTest::newRow("0 dc") << "cnc-variable-0xa2" << 0.0 << "dc" << 1 << true << false;
    // The value 0.4 counts as 0, and an empty control text gives the same kind as "dc".
    QTest::newRow("0 other") << "cnc-variable-0xa2" << 0.4 << "" << 1 << true << false;
    QTest::newRow("17") << "cnc-set-variable-0xa2" << 17.0 << "pulse-dir" << 0 << false << false;
    QTest::newRow("24") << "cnc-variable-0xa2" << 24.0 << "" << 0 << false << false;
    // 30 is not an accepted value: the kind becomes 0 as for 17 and 24, but a message is logged as
    // well.
    QTest::newRow("30") << "cnc-variable-0xa2" << 30.0 << "pulse-dir" << 0 << false << true;
    // An empty name means that no item is put, so kind 7, the preset in the test, has to stay.
    QTest::newRow("none") << "" << 0.0 << "" << 7 << false << false;
}

void TstZelCNCPlasmaSettings::boardVariable()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(QString, control);
    QFETCH(int, kind);
    QFETCH(bool, referenceApplied);
    QFETCH(bool, wrongValue);
    auto cnc = ProcessReaderCore::make();
    cnc->thc_control[0] = 7;
    if (!name.isEmpty())
        cnc->put(name, value)->setAttribute("control", control);
    // The reference is present in every row, so variable 7011 shows whether the reader passed it
    // on. That happens only in the rows whose value counts as 0.
    cnc->put("thc-arc-voltage-ref", 118);
    // The capture has to exist before the reader runs, or the message about the wrong value would
    // be missed.
    LogCapture log;
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_control[0], kind);
    // No height control item is put in any row, and the count is then 1.
    QCOMPARE(cnc->thc_count, 1);
    QCOMPARE(cnc->getFVariable(7011), referenceApplied ? 118.0 : 0.0);
    QCOMPARE(log.contains("cnc-variable-0xa2: Wrong Value: 30"), wrongValue);
}

// Each of the four controllers has a channel, and the channel decides its kind: channel 0 takes
// the kind named by the item's control text, a nonzero channel such as 17 or 18 gets kind 0.
void TstZelCNCPlasmaSettings::controllers()
{
    auto cnc = ProcessReaderCore::make();
    // On its own this item would give the first controller kind 2. The item below says "dc", so
    // the expected 1 shows which of them wins.
    cnc->put("cnc-set-variable-0xa2", 0)->setAttribute("control", "pulse-dir");
    cnc->put("cnc-height-control-config", 0,
             {{"dc_control", "1"},
              {"axis-plus0", "1"},
              {"axis-plus1", "x"},
              {"thc_count", "3"},
              {"thc0", "0"},
              {"thc1", "17"},
              {"thc2", "x"},
              {"thc3", "18"},
              {"control", "dc"}});
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_dc_control, 1);
    QCOMPARE(cnc->thc_axis_plus0, 1);
    QCOMPARE(cnc->thc_axis_plus1, 0);
    // The count of 3 does not limit the channels: thc3 is still read as 18. An unparsable channel,
    // like thc2, becomes 0 and so takes the named kind.
    QCOMPARE(cnc->thc_count, 3);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(cnc->thc_channel, (std::array<int, 4>{0, 17, 0, 18}));
    // The controllers' own kinds replace what board variable 0xa2 gave the first.
    QCOMPARE(cnc->thc_control, (std::array<int, 4>{1, 0, 1, 0}));

    // Changing the items in place and reading again turns the two controllers on channel 0 from
    // kind 1 to kind 2; those on 17 and 18 stay at 0. An empty count falls back to 1.
    cnc->getItem("cnc-height-control-config")->setAttribute("control", "pulse-dir");
    cnc->getItem("cnc-height-control-config")->setAttribute("thc_count", "");
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_control, (std::array<int, 4>{2, 0, 2, 0}));
    QCOMPARE(cnc->thc_count, 1);
}

// The reader zeroes the references of the controllers beyond the count. With a count of 2 the
// first two stay at 1 and the last two become 0.
void TstZelCNCPlasmaSettings::controllerCountClearsReferences_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QList<double>>("references");
    QTest::newRow("2") << "2" << QList<double>{1, 1, 0, 0};
    QTest::newRow("4") << "4" << QList<double>{1, 1, 1, 1};
    // A count above the four controllers clears nothing.
    QTest::newRow("5") << "5" << QList<double>{1, 1, 1, 1};
    QTest::newRow("0") << "0" << QList<double>{0, 0, 0, 0};
    // An empty count acts as 1, so only the first reference stays.
    QTest::newRow("no count") << "" << QList<double>{1, 0, 0, 0};
}

void TstZelCNCPlasmaSettings::controllerCountClearsReferences()
{
    QFETCH(QString, count);
    QFETCH(QList<double>, references);
    auto cnc = ProcessReaderCore::make();
    // The core object starts them at 1.
    QCOMPARE(cnc->getFVariable(7589), 1.0);
    cnc->put("cnc-height-control-config", 0)->setAttribute("thc_count", count);
    cnc->tabthc_init();
    // The four references lie five variable numbers apart, from 7574 to 7589. The list is compared
    // exactly, which is fine for plain ones and zeros.
    const QList<double> read{cnc->getFVariable(7574), cnc->getFVariable(7579),
                             cnc->getFVariable(7584), cnc->getFVariable(7589)};
    QCOMPARE(read, references);
}

// A missing regulator item is created with a value and limits, and variable 7024 takes the value.
// An existing item keeps its value but has its limits written again.
void TstZelCNCPlasmaSettings::regulatorItemCreated()
{
    auto cnc = ProcessReaderCore::make();
    // Clears the changed state first, so that changed() below reports what the reader itself did
    // to the configuration.
    cnc->markSaved();
    cnc->tabthc_init();
    QVERIFY(cnc->changed());
    KXmlItem *item = cnc->getItem("cnc-gvariable-7024");
    QVERIFY(item);
    QCOMPARE(item->Value, 100.0);
    QCOMPARE(item->attribute("min"), QString("10"));
    QCOMPARE(item->attribute("max"), QString("1000"));
    QCOMPARE(cnc->getFVariable(7024), 100.0);
    QCOMPARE(cnc->thc_based_on, 0);

    // The item pointer is used across the second run, so that run must work on the same item and
    // not replace it. The value 250 stays, while the minimum of "1" goes back to "10".
    item->Value = 250;
    item->setAttribute("min", "1");
    item->setAttribute("based-on", "2");
    cnc->tabthc_init();
    QCOMPARE(item->attribute("min"), QString("10"));
    QCOMPARE(cnc->getFVariable(7024), 250.0);
    QCOMPARE(cnc->thc_based_on, 2);
}

// Without the item the scale returns to 0.0732 and does not keep the preset 5, so removing the
// item restores the default.
void TstZelCNCPlasmaSettings::arcVoltageScale()
{
    auto cnc = ProcessReaderCore::make();
    cnc->thc_arc_voltage_kv = 5;
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_arc_voltage_kv, 0.0732);
    cnc->put("thc-arc-voltage-Kv", 0.05);
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_arc_voltage_kv, 0.05);
}

// The enable value is rounded to a whole number, 1.2 to 1 and 2.4 to 2, so results other than 0
// and 1 are possible.
void TstZelCNCPlasmaSettings::thcEnable()
{
    auto cnc = ProcessReaderCore::make();
    cnc->put("cnc-gvariable-5702", 1.2);
    cnc->tabthc_init();
    QCOMPARE(cnc->thcEnabled(), 1);
    // Without the item the height control is off.
    cnc->removeItem("cnc-gvariable-5702");
    cnc->tabthc_init();
    QCOMPARE(cnc->thcEnabled(), 0);

    // The PLC's switch comes first.
    auto plc = ProcessReaderCore::make();
    plc->put("cnc-gvariable-5702", 1);
    // The PLC item at 0 has to beat the variable at 1: its presence decides, not its value.
    plc->addPItem("plc-var-thc-enabled", 0.0);
    plc->tabthc_init();
    QCOMPARE(plc->thcEnabled(), 0);
    plc->getPItem("plc-var-thc-enabled")->Value = 2.4;
    plc->tabthc_init();
    QCOMPARE(plc->thcEnabled(), 2);
}

// Values from the items go both into the fields and into variables 9795 to 9797, and the two must
// agree.
void TstZelCNCPlasmaSettings::speedsAndLowSpeedEvent()
{
    auto cnc = ProcessReaderCore::make();
    cnc->put("cnc-height-control-speed", 1500.6);
    cnc->put("cnc-height-control-accel-ratio", 2.5);
    cnc->put("cnc-height-control-jog-accepted", 1);
    // An empty enabled text counts as on. The port is given in hexadecimal, 0x11 for 17.
    cnc->put("thc-low-speed", 80, {{"enabled", ""}, {"port", "0x11"}, {"radius", "2.5"}});
    // A second item for the same event with another percentage and "no": the expected 80 and the
    // enabled state show that thc-low-speed takes precedence.
    cnc->put("thc-hi-lo-speed-percentage", 60, {{"enabled", "no"}});
    cnc->tabthc_init();
    // The speed is rounded before it is stored, 1500.6 to 1501, and the acceleration ratio goes
    // from 2.5 to 3.
    QCOMPARE(cnc->thc_speed, 1501.0);
    QCOMPARE(cnc->getFVariable(9797), 1501.0);
    QCOMPARE(cnc->thc_accel_ratio, 3.0);
    QCOMPARE(cnc->thc_jog_accepted, 1);
    QCOMPARE(cnc->thc_low_speed_percent, 80.0);
    QCOMPARE(cnc->getFVariable(9795), 80.0);
    QVERIFY(cnc->thc_low_speed_enabled);
    QCOMPARE(cnc->thc_low_speed_port, 17);
    QCOMPARE(cnc->thc_low_speed_radius, 2.5);
    QCOMPARE(cnc->getFVariable(9796), 2.5);
}

// Starts with none of the event's items, then puts it under a third name, which is accepted when
// the other two are absent.
void TstZelCNCPlasmaSettings::lowSpeedEventFallbacks()
{
    auto cnc = ProcessReaderCore::make();
    cnc->thc_low_speed_percent = 11;
    cnc->thc_low_speed_enabled = true;
    cnc->thc_low_speed_port = 4;
    cnc->thc_low_speed_radius = 3;
    cnc->tabthc_init();
    // Without the items the event keeps its settings.
    QCOMPARE(cnc->thc_low_speed_percent, 11.0);
    QVERIFY(cnc->thc_low_speed_enabled);
    QCOMPARE(cnc->thc_low_speed_port, 4);
    QCOMPARE(cnc->thc_low_speed_radius, 3.0);

    cnc->put("event-manager-lowspeed-percentage", 70, {{"enabled", "no"}, {"port", "p"}});
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_low_speed_percent, 70.0);
    QVERIFY(!cnc->thc_low_speed_enabled);
    // The port text "p" does not parse and the earlier 4 stays, but the radius, which has no
    // attribute here, drops from 3 to 0.
    QCOMPARE(cnc->thc_low_speed_port, 4);
    QCOMPARE(cnc->thc_low_speed_radius, 0.0);
}

// Without the item both kerf limits become 300, and an item holding them as text is added to the
// configuration with the value 0.
void TstZelCNCPlasmaSettings::kerfDetectionCreated()
{
    auto cnc = ProcessReaderCore::make();
    cnc->markSaved();
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_kerf_ref, 300.0);
    QCOMPARE(cnc->thc_kerf_diff, 300.0);
    KXmlItem *item = cnc->getItem("thc-kerf-detection");
    QVERIFY(item);
    QCOMPARE(item->Value, 0.0);
    QCOMPARE(item->attribute("ref"), QString("300"));
    QCOMPARE(item->attribute("diff"), QString("300"));
    QVERIFY(cnc->changed());
}

// The two limits are handled separately: the bad difference does not stop the reference of 250
// from reaching its variable.
void TstZelCNCPlasmaSettings::kerfDetectionRead()
{
    auto cnc = ProcessReaderCore::make();
    cnc->put("thc-kerf-detection", 0, {{"ref", "250"}, {"diff", "x"}});
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_kerf_ref, 250.0);
    QCOMPARE(cnc->getFVariable(7594), 250.0);
    // The difference does not parse: the core object's 1000 stays.
    QCOMPARE(cnc->getFVariable(7595), 1000.0);
}

// The dead zone is rounded and held between 0 and 20: 7.5 gives 8, -4 gives 0 and 25 gives 20. A
// missing item gives 3, not the preset 11.
void TstZelCNCPlasmaSettings::deadZone_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("zone");
    QTest::newRow("25") << true << 25.0 << 20;
    QTest::newRow("-4") << true << -4.0 << 0;
    QTest::newRow("7.5") << true << 7.5 << 8;
    QTest::newRow("missing") << false << 0.0 << 3;
}

void TstZelCNCPlasmaSettings::deadZone()
{
    QFETCH(bool, present);
    QFETCH(double, value);
    QFETCH(int, zone);
    auto cnc = ProcessReaderCore::make();
    cnc->thc_dead_zone = 11;
    if (present)
        cnc->put("thc-pid-dead-zone", value);
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_dead_zone, zone);
}

// The negative gains are read from their own items only when pid_sync is "0". Otherwise they copy
// the positive ones, so the negative items' 25 and 12 are ignored.
void TstZelCNCPlasmaSettings::gains_data()
{
    QTest::addColumn<QString>("sync");
    QTest::addColumn<bool>("withPos");
    QTest::addColumn<QList<int>>("gains"); // p pos, p neg, i pos, i neg
    QTest::newRow("pid_sync 0") << "0" << true << QList<int>{40, 25, 30, 12};
    QTest::newRow("no pid_sync") << "" << true << QList<int>{40, 40, 30, 30};
    QTest::newRow("pid_sync 1") << "1" << true << QList<int>{40, 40, 30, 30};
    // Without the positive proportional item its gain is 0, and the negative one follows it to 0
    // although its own item says 25. The integral gains still come from their item, 29.5 rounded
    // to 30.
    QTest::newRow("no pos item") << "" << false << QList<int>{0, 0, 30, 30};
}

void TstZelCNCPlasmaSettings::gains()
{
    QFETCH(QString, sync);
    QFETCH(bool, withPos);
    QFETCH(QList<int>, gains);
    auto cnc = ProcessReaderCore::make();
    cnc->thc_p_pos = cnc->thc_p_neg = cnc->thc_i_pos = cnc->thc_i_neg = 99;
    if (withPos) {
        // pid_sync sits on this one item but governs the integral pair as well as the proportional
        // pair.
        KXmlItem *pos = cnc->put("thc-pid-proportional-pos", 40);
        if (!sync.isEmpty())
            pos->setAttribute("pid_sync", sync);
    }
    cnc->put("thc-pid-proportional-neg", 25);
    cnc->put("thc-pid-integral-pos", 29.5);
    cnc->put("thc-pid-integral-neg", 12);
    cnc->tabthc_init();
    QCOMPARE((QList<int>{cnc->thc_p_pos, cnc->thc_p_neg, cnc->thc_i_pos, cnc->thc_i_neg}), gains);
}

// A missing item resets the turn-on and restart delays to 0, but leaves the height control's
// pre-off time at its earlier 0.7.
void TstZelCNCPlasmaSettings::delays()
{
    auto cnc = ProcessReaderCore::make();
    cnc->thc_on_delay = 5;
    cnc->thc_restart_delay = 6;
    cnc->xml_cfg.thc_time_pre_off = 0.7;
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_on_delay, 0.0);
    QCOMPARE(cnc->thc_restart_delay, 0.0);
    QCOMPARE(double(cnc->xml_cfg.thc_time_pre_off), 0.7);

    // The restart text has blanks around it, which must not stop it from being read as 0.25.
    cnc->put("thc-turn-on-delay", 0.4, {{"restart", "  0.25 "}});
    cnc->put("thc-time-pre-off", 0.3);
    cnc->put("cutting-time-pre-off", 0.2);
    cnc->tabthc_init();
    QCOMPARE(cnc->thc_on_delay, 0.4);
    QCOMPARE(cnc->thc_restart_delay, 0.25);
    QCOMPARE(double(cnc->xml_cfg.thc_time_pre_off), 0.3);
    QCOMPARE(cnc->xml_cfg.cutting_time_pre_off, 0.2);
    // The height control's own time is returned, not the cutting time of 0.2 that was read in the
    // same run.
    QCOMPARE(cnc->thcTimePreOff(), 0.3);
}

// A counter of 3 makes the reader look at sections 00 to 02. Section 01 has no item and is
// skipped, and 03 lies past the counter, so two records remain.
void TstZelCNCPlasmaSettings::exhaustSections()
{
    auto cnc = ProcessReaderCore::make();
    cnc->put("cnc-exhaust-control-sections-counter", 3, {{"enabled", "yes"}});
    cnc->put("cnc-exhaust-control-section-00", 0,
             {{"axis", "1"}, {"output", "12"}, {"min", "0"}, {"max", "500"}, {"inversion", "yes"}});
    cnc->put("cnc-exhaust-control-section-02", 0,
             {{"axis", "x"}, {"output", "13"}, {"min", "12.5"}, {"max", "1000"}});
    cnc->put("cnc-exhaust-control-section-03", 0, {{"output", "14"}});
    cnc->tabexhaustcontrol_init();
    QVERIFY(cnc->exhaust_enabled);
    QCOMPARE(cnc->exhaust_sections.size(), 2);
    const exhaustcontrol_item_t *first = cnc->exhaust_sections.at(0);
    QCOMPARE(first->section_axis, 1);
    QCOMPARE(first->section_output, 12);
    QCOMPARE(first->section_min, 0.0);
    QCOMPARE(first->section_max, 500.0);
    QCOMPARE(first->section_inversion, 1);
    // Records are packed without gaps: index 1 holds section 02, so an index in the list is not a
    // section number.
    const exhaustcontrol_item_t *second = cnc->exhaust_sections.at(1);
    // The axis text "x" is no number and gives 0; the missing inversion gives 0 too.
    QCOMPARE(second->section_axis, 0);
    QCOMPARE(second->section_output, 13);
    // The window's ends are decimal numbers.
    QCOMPARE(second->section_min, 12.5);
    QCOMPARE(second->section_max, 1000.0);
    QCOMPARE(second->section_inversion, 0);
}

// Axis numbers are held between 0 and 2, so 3 becomes 2 and -1 becomes 0. Window ends may be
// negative or fractional.
void TstZelCNCPlasmaSettings::exhaustSectionTexts_data()
{
    QTest::addColumn<QString>("axis");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<int>("recordAxis");
    QTest::addColumn<double>("recordMin");
    QTest::addColumn<double>("recordMax");
    QTest::newRow("Y, 12.5 to 1250.75") << "1" << "12.5" << "1250.75" << 1 << 12.5 << 1250.75;
    QTest::newRow("Z, below zero") << "2" << "-80.25" << "-0.5" << 2 << -80.25 << -0.5;
    QTest::newRow("axis 3 is Z") << "3" << "0" << "100" << 2 << 0.0 << 100.0;
    QTest::newRow("axis -1 is X") << "-1" << "0" << "100" << 0 << 0.0 << 100.0;
    // The decimal sign is a point: "12,5" is not a number and gives 0, like "abc".
    QTest::newRow("not numbers") << "y" << "abc" << "12,5" << 0 << 0.0 << 0.0;
}

void TstZelCNCPlasmaSettings::exhaustSectionTexts()
{
    QFETCH(QString, axis);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(int, recordAxis);
    QFETCH(double, recordMin);
    QFETCH(double, recordMax);
    auto cnc = ProcessReaderCore::make();
    cnc->put("cnc-exhaust-control-sections-counter", 1, {{"enabled", "yes"}});
    KXmlItem *item = cnc->put("cnc-exhaust-control-section-00", 0, {{"output", "3"}});
    item->setAttribute("axis", axis);
    item->setAttribute("min", min);
    item->setAttribute("max", max);
    cnc->tabexhaustcontrol_init();
    QCOMPARE(cnc->exhaust_sections.size(), 1);
    QCOMPARE(cnc->exhaust_sections.at(0)->section_axis, recordAxis);
    QCOMPARE(cnc->exhaust_sections.at(0)->section_min, recordMin);
    QCOMPARE(cnc->exhaust_sections.at(0)->section_max, recordMax);
}

// The counter is the number of sections looked at, starting from 0. Sections 0, 15, 16 and 100
// exist in every row, so the outputs show where the search stopped.
void TstZelCNCPlasmaSettings::exhaustCounter_data()
{
    QTest::addColumn<bool>("withCounter");
    QTest::addColumn<double>("counter");
    QTest::addColumn<QList<int>>("outputs");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("counter 0") << true << 0.0 << QList<int>{} << false;
    QTest::newRow("counter -2") << true << -2.0 << QList<int>{} << false;
    // 101 reaches numbers 0 to 100, so even the last section is found. This counter has no enabled
    // attribute, which switches the exhaust off.
    QTest::newRow("counter 101") << true << 101.0 << QList<int>{0, 15, 16, 100} << false;
    // Without a counter item sixteen sections are looked at: 15 is found and 16 is not. The
    // enabled flag keeps its preset.
    QTest::newRow("no counter") << false << 0.0 << QList<int>{0, 15} << true;
}

void TstZelCNCPlasmaSettings::exhaustCounter()
{
    QFETCH(bool, withCounter);
    QFETCH(double, counter);
    QFETCH(QList<int>, outputs);
    QFETCH(bool, enabled);
    auto cnc = ProcessReaderCore::make();
    cnc->exhaust_enabled = true;
    // A record left from an earlier read: the reader must empty the list before filling it, or the
    // rows with counters 0 and -2 would still find this one.
    cnc->exhaust_sections.append(new exhaustcontrol_item_t);
    if (withCounter)
        cnc->put("cnc-exhaust-control-sections-counter", counter);
    // Section numbers above 99 take three digits.
    for (int k : {0, 15, 16, 100}) {
        // The width of 2 is only a minimum: 0 is padded to "00", while 100 keeps its three digits.
        const QString name = QString("cnc-exhaust-control-section-%1").arg(k, 2, 10, QChar('0'));
        cnc->put(name, 0)->setAttribute("output", QString::number(k));
    }
    cnc->tabexhaustcontrol_init();
    QList<int> read;
    for (const exhaustcontrol_item_t *section : cnc->exhaust_sections)
        read << section->section_output;
    QCOMPARE(read, outputs);
    QCOMPARE(cnc->exhaust_enabled, enabled);
}

// The class is declared with Q_OBJECT in a source file, so the moc output has to be included after
// it; without that the meta-object code would be missing from the build.
ZEL_TEST(TstZelCNCPlasmaSettings)
#include "tst_zelcnc_plasmasettings.moc"
