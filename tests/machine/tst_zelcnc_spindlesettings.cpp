/*
 * Checks how the core object's init readers turn profile items into fields and G-variables: torch
 * height, probes, spindle, inverters, tool numbers and tool changer pots. A test usually loads
 * items as XML text, presets the targets to values the reader would not give, runs one init method
 * and compares. The presets tell a value that was written from one that was left alone. The pot
 * tests also swap in a recording tool manager, through a factory that must be installed before the
 * core object is built.
 */
#include "quiettoolmanager.h"
#include "readerrig.h"

#include <machine/ktoolmanagerbase.h>
#include <machine/zelhelperfactories.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace {

// A pot manager that keeps what the tool changer reader hands it.
class PotRecorder : public QuietToolManager
{
public:
    int clears = 0;
    // Starts with a marker entry, so a test can tell a list that was never replaced from one set
    // to empty.
    QStringList names{"old"};
    QList<tool_pot_t> pots;

    // Counts the call as well as emptying the list, since an empty list alone would not show that
    // the reader asked for it. The names are left alone.
    void clearTools() override
    {
        ++clears;
        pots.clear();
    }
    void setToolNames(const QStringList &list) override { names = list; }
    void appendPot(const tool_pot_t &pot) override { pots.append(pot); }
};

// The core object with a pot recorder and its G-variable writes recorded.
class ToolsCore : public ReaderCore
{
public:
    // Threads are stopped in this destructor body, while gWrites and the setGVariable override
    // still exist. In a base destructor both would already be gone.
    ~ToolsCore() override { stopCoreThreads(*this); }
    ToolsCore() : ReaderCore() {}
    QList<QPair<int, double>> gWrites;
    // Records the write, then passes it on, so the base class still applies its effects and
    // getFVariable can be checked as well.
    void setGVariable(int n, double value) override
    {
        gWrites.append({n, value});
        ReaderCore::setGVariable(n, value);
    }
    // The cast is unchecked: it holds only if a PotRecorderFactory was in place when this core's
    // tool manager was made. Call it only in tests that declare the factory first.
    PotRecorder *pots() { return static_cast<PotRecorder *>(toolManager()); }
};

// Installs the pot recorder's factory for its lifetime.
class PotRecorderFactory
{
public:
    // Changes a copy of the current factories, so only the tool manager differs, and keeps the
    // replaced set for the destructor to put back. Declared before the core object in a test, it
    // is destroyed after it.
    PotRecorderFactory()
    {
        ZelHelperFactories f = zelHelperFactories();
        f.toolManager = [](ZelCNC *) { return new PotRecorder; };
        m_previous = setZelHelperFactories(f);
    }
    ~PotRecorderFactory() { setZelHelperFactories(m_previous); }

private:
    ZelHelperFactories m_previous;
};

} // namespace

// The spindle, tool table, tool changer and measuring readers.
class TstZelCNCSpindleSettings : public QObject
{
    Q_OBJECT

private slots:
    void dividerItemCreated();
    void dividerItemPresent();
    // Qt Test runs a slot whose name ends in _data first and then calls the slot of the same name
    // without the ending once per row.
    void thcTypeItem_data();
    void thcTypeItem();
    void surfaceSensor_data();
    void surfaceSensor();
    void edgeProbe();
    void dacChannel_data();
    void dacChannel();
    void spindleSpeeds();
    void spindleWithoutItems();
    void speedRatioFallback();
    void inverters();
    void parity_data();
    void parity();
    void invertersKeepWhatDoesNotConvert();
    void toolNumbers();
    void toolLengthSensor();
    void pots();
    void potNames();
    void potsWithoutItem();
    void potCountLimited();
};

void TstZelCNCSpindleSettings::dividerItemCreated()
{
    ToolsCore cnc;
    cnc.thc_arc_voltage_kv = 42.5;
    // Precondition: the item must be absent, or the test would not show that vestrum_init creates
    // it.
    QVERIFY(!cnc.getItem("cnc-gvariable-8053"));
    cnc.vestrum_init();
    const KXmlItem *item = cnc.getItem("cnc-gvariable-8053");
    QVERIFY(item);
    QCOMPARE(item->Value, 42.5);
    QCOMPARE(cnc.getFVariable(8053), 42.5);
    // Through the G-variable's effects, not a plain store.
    QVERIFY(cnc.gWrites.contains(qMakePair(8053, 42.5)));
}

// The two items are treated differently when they already exist: 8053 is overwritten from the
// field (7 becomes 3), while 8052 keeps its 5, although type 17 would give a new item the value 2.
void TstZelCNCSpindleSettings::dividerItemPresent()
{
    ToolsCore cnc;
    cnc.loadItems("<value name=\"cnc-gvariable-8053\" min=\"0\" max=\"1000\">7</value>"
                  "<value name=\"cnc-gvariable-8052\">5</value>");
    cnc.thc_arc_voltage_kv = 3;
    cnc.thc0_type = 17;
    cnc.vestrum_init();
    QCOMPARE(cnc.getItem("cnc-gvariable-8053")->Value, 3.0);
    QCOMPARE(cnc.getFVariable(8053), 3.0);
    // An existing type item stays as it is.
    QCOMPARE(cnc.getItem("cnc-gvariable-8052")->Value, 5.0);
}

void TstZelCNCSpindleSettings::thcTypeItem_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    QTest::newRow("17") << 17 << 2.0;
    QTest::newRow("16") << 16 << 0.0;
}

void TstZelCNCSpindleSettings::thcTypeItem()
{
    QFETCH(int, type);
    QFETCH(double, value);
    ToolsCore cnc;
    cnc.thc0_type = type;
    cnc.vestrum_init();
    QVERIFY(cnc.getItem("cnc-gvariable-8052"));
    QCOMPARE(cnc.getItem("cnc-gvariable-8052")->Value, value);
}

// The number is rounded and the width is not. The sensor's own items win over the G-variable
// items: 4.6 gives 5 although the 5494 item holds 9. Without them 3.4 gives 3 and the width stays
// 1.5.
void TstZelCNCSpindleSettings::surfaceSensor_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<double>("number");
    QTest::addColumn<double>("width");
    QTest::newRow("own items") << "<value name=\"cnc-surface-sensor-number\">4.6</value>"
                                  "<value name=\"cnc-surface-sensor-width\">2.5</value>"
                                  "<value name=\"cnc-gvariable-5494\">9</value>"
                               << 5.0 << 2.5;
    QTest::newRow("fallbacks") << "<value name=\"cnc-gvariable-5494\">3.4</value>"
                                  "<value name=\"cnc-gvariable-5490\">1.5</value>"
                               << 3.0 << 1.5;
    QTest::newRow("none") << "" << -1.0 << -1.0;
}

void TstZelCNCSpindleSettings::surfaceSensor()
{
    QFETCH(QString, items);
    QFETCH(double, number);
    QFETCH(double, width);
    ToolsCore cnc;
    cnc.loadItems(items);
    // With -1 preset in both, the "none" row shows that the reader leaves the variables alone when
    // no item exists.
    cnc.setVariable(5494, -1);
    cnc.setVariable(5490, -1);
    cnc.tabsurfacemeasure_init();
    QCOMPARE(cnc.getFVariable(5494), number);
    QCOMPARE(cnc.getFVariable(5490), width);
}

// Without the item all variables keep their 9. With it every direction variable is written: "x" is
// no number and gives 0 in 7503, and 7506, for which the item has no attribute, also drops from 9
// to 0.
void TstZelCNCSpindleSettings::edgeProbe()
{
    ToolsCore cnc;
    for (int n = 7501; n <= 7506; ++n)
        cnc.setVariable(n, 9);
    cnc.setVariable(7075, 9);
    cnc.tabprobingcfg_init();
    QCOMPARE(cnc.getFVariable(7075), 9.0);
    QCOMPARE(cnc.getFVariable(7501), 9.0);

    cnc.loadItems("<value name=\"cnc-edge-sensor-diameter\" x-minus=\"1.5\" x-plus=\"-2\""
                  " y-minus=\"x\" y-plus=\"4\" center-x=\"5\">6.25</value>");
    cnc.tabprobingcfg_init();
    QCOMPARE(cnc.getFVariable(7075), 6.25);
    QCOMPARE(cnc.getFVariable(7501), 1.5);
    QCOMPARE(cnc.getFVariable(7502), -2.0);
    QCOMPARE(cnc.getFVariable(7503), 0.0);
    QCOMPARE(cnc.getFVariable(7504), 4.0);
    QCOMPARE(cnc.getFVariable(7505), 5.0);
    QCOMPARE(cnc.getFVariable(7506), 0.0);
}

void TstZelCNCSpindleSettings::dacChannel_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("channel");
    QTest::newRow("missing") << "" << 7;
    QTest::newRow("3") << "<value name=\"cnc-spindle-config\" dac-channel=\"3\">0</value>" << 3;
    QTest::newRow("x") << "<value name=\"cnc-spindle-config\" dac-channel=\"x\">0</value>" << 7;
}

void TstZelCNCSpindleSettings::dacChannel()
{
    QFETCH(QString, items);
    QFETCH(int, channel);
    ToolsCore cnc;
    cnc.loadItems(items);
    // Preset to 1, a value no row expects, so the 7 for a missing item or an unreadable channel
    // must come from the reader.
    cnc.spindle_dac_channel = 1;
    cnc.tabspindle_init();
    QCOMPARE(cnc.spindle_dac_channel, channel);
}

// Encoder and maximum speed are rounded to whole numbers: 4095.5 gives 4096 and 12000.6 gives
// 12001. The default speed fills both entries, and its min attribute becomes the minimum speed.
// With both ratio items present, the voltage ratio 2.5 wins over 0.5.
void TstZelCNCSpindleSettings::spindleSpeeds()
{
    ToolsCore cnc;
    cnc.loadItems("<value name=\"spindle-max-encoder\" channel=\"2\">4095.5</value>"
                  "<value name=\"spindle-max-speed\">12000.6</value>"
                  "<value name=\"spindle-default-speed\" min=\"500\">8000</value>"
                  "<value name=\"spindle-voltage-ratio\">2.5</value>"
                  "<value name=\"spindle-speede-ratio\">0.5</value>"
                  "<value name=\"spindle-speed-offset\">0.25</value>");
    cnc.tabspindle_init();
    QCOMPARE(int(cnc.spindle_max_encoder), 4096);
    QCOMPARE(cnc.spindle_encoder_channel, 2);
    QCOMPARE(double(cnc.spindle_max_speed), 12001.0);
    QCOMPARE(double(cnc.spindle_default_speed[0]), 8000.0);
    QCOMPARE(double(cnc.spindle_default_speed[1]), 8000.0);
    QCOMPARE(cnc.spindle_min_speed, 500.0);
    QCOMPARE(cnc.spindle_speed_ratio, 2.5);
    QCOMPARE(cnc.spindle_speed_offset, 0.25);
    // Reads through the base class reference, so the accessors used by code that knows only
    // ZelCNCBase are checked against the same values.
    const ZelCNCBase &seam = cnc;
    QCOMPARE(seam.spindleDefaultSpeed(), 8000.0);
    QCOMPARE(seam.spindleMaxEncoder(), 4096);
}

// Missing items keep the preset ratio, offset and inverter address. Unreadable attributes differ:
// channel "two" keeps the 3, but min "slow" resets the minimum speed from 6 to 0.
void TstZelCNCSpindleSettings::spindleWithoutItems()
{
    ToolsCore cnc;
    cnc.spindle_max_encoder = 100;
    cnc.spindle_encoder_channel = 3;
    cnc.spindle_speed_ratio = 4;
    cnc.spindle_speed_offset = 5;
    cnc.spindle_min_speed = 6;
    cnc.inverter_address[0] = 9;
    cnc.loadItems("<value name=\"spindle-max-encoder\" channel=\"two\">50</value>"
                  "<value name=\"spindle-default-speed\" min=\"slow\">100</value>");
    cnc.tabspindle_init();
    QCOMPARE(int(cnc.spindle_max_encoder), 50);
    QCOMPARE(cnc.spindle_encoder_channel, 3);
    QCOMPARE(cnc.spindle_min_speed, 0.0);
    QCOMPARE(double(cnc.spindle_max_speed), 24000.0);
    QCOMPARE(cnc.spindle_speed_ratio, 4.0);
    QCOMPARE(cnc.spindle_speed_offset, 5.0);
    QCOMPARE(cnc.inverter_address[0], 9);
}

// The second ratio item counts when the voltage ratio item is absent.
void TstZelCNCSpindleSettings::speedRatioFallback()
{
    ToolsCore cnc;
    cnc.loadItems("<value name=\"spindle-speede-ratio\">0.5</value>");
    cnc.tabspindle_init();
    QCOMPARE(cnc.spindle_speed_ratio, 0.5);
}

void TstZelCNCSpindleSettings::inverters()
{
    ToolsCore cnc;
    // The register list has 18 entries for 16 places, so the last two are dropped. Its second
    // entry is empty and its third is no number, which are separate cases: the empty one keeps the
    // old value, "x" stores 0.
    cnc.loadItems("<value name=\"spindle-modbus-config\" inverters-selected=\"yes;no\""
                  " address0=\"1\" address1=\"x\" address3=\"4\" rs485-speed=\"3\""
                  " rs485-bits=\"7\" rs485-stops=\"1\" rs485-parity=\"O\" speed-ratio=\"1.5\""
                  " enabled=\"servo\" registers-mask=\"12\""
                  " registers-address=\"100;;x;103;4;5;6;7;8;9;10;11;12;13;14;15;16;17\">"
                  "0</value>");
    // Different presets at the empty place show that each array keeps its own value there, 77 and
    // 78, instead of one being copied from the other.
    cnc.inverter_registers[1] = 77;
    cnc.modbus_register_keys[1] = 78;
    // The reverse of the expected result: "yes;no" sets the first and clears the second, and the
    // two inverters past the end of the list are cleared too.
    cnc.inverter_selected = {{false, true, true, true}};
    cnc.tabspindle_init();
    // An address that is no number (1) or has no attribute (2) becomes -1, not the old value.
    QCOMPARE(cnc.inverter_address, (std::array<int, 4>{{1, -1, -1, 4}}));
    QCOMPARE(cnc.inverter_selected, (std::array<bool, 4>{{true, false, false, false}}));
    QCOMPARE(cnc.rs485_speed, 3);
    QVERIFY(!cnc.rs485_8bits);
    QVERIFY(!cnc.rs485_2stops);
    QCOMPARE(int(cnc.rs485_parity), 1);
    QCOMPARE(cnc.inverter_speed_ratio, 1.5);
    // "servo" sets only the servo flag; the parity test shows that "yes" sets only the enabled
    // flag.
    QVERIFY(!cnc.inverter_enabled);
    QVERIFY(cnc.inverter_servo);
    QCOMPARE(cnc.inverter_registers_mask, 12);
    const std::array<int, 16> registers{{100, 77, 0, 103, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    QCOMPARE(cnc.inverter_registers, registers);
    std::array<int, 16> keys = registers;
    keys[1] = 78;
    QCOMPARE(cnc.modbus_register_keys, keys);
}

// The match is case-sensitive: only capital N gives 0 and capital O gives 1. The other texts
// tried, including lower-case n and o, give 2.
void TstZelCNCSpindleSettings::parity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("parity");
    QTest::newRow("N") << "N" << 0;
    QTest::newRow("O") << "O" << 1;
    QTest::newRow("o") << "o" << 2;
    QTest::newRow("E") << "E" << 2;
    QTest::newRow("e") << "e" << 2;
    QTest::newRow("n") << "n" << 2;
}

void TstZelCNCSpindleSettings::parity()
{
    QFETCH(QString, text);
    QFETCH(int, parity);
    ToolsCore cnc;
    cnc.loadItems("<value name=\"spindle-modbus-config\" rs485-parity=\"" + text +
                  "\" enabled=\"yes\">0</value>");
    cnc.tabspindle_init();
    QCOMPARE(int(cnc.rs485_parity), parity);
    QVERIFY(cnc.inverter_enabled);
    QVERIFY(!cnc.inverter_servo);
    // The item names neither bits nor stops here, and the flags then stand for 8 data bits and 2
    // stop bits.
    QVERIFY(cnc.rs485_8bits);
    QVERIFY(cnc.rs485_2stops);
}

// Speed, ratio and mask keep their old values when the text is no number or is empty. The
// addresses do not follow this rule: with the item present, their missing attributes give -1.
void TstZelCNCSpindleSettings::invertersKeepWhatDoesNotConvert()
{
    ToolsCore cnc;
    cnc.rs485_speed = 5;
    cnc.inverter_speed_ratio = 2;
    cnc.inverter_registers_mask = 9;
    cnc.loadItems("<value name=\"spindle-modbus-config\" rs485-speed=\"fast\" speed-ratio=\"\""
                  " registers-mask=\"\">0</value>");
    cnc.tabspindle_init();
    QCOMPARE(cnc.rs485_speed, 5);
    QCOMPARE(cnc.inverter_speed_ratio, 2.0);
    QCOMPARE(cnc.inverter_registers_mask, 9);
    QCOMPARE(cnc.inverter_address, (std::array<int, 4>{{-1, -1, -1, -1}}));
}

// Empty and unreadable entries are skipped without leaving a gap, and the rest keep the profile's
// order, unsorted.
void TstZelCNCSpindleSettings::toolNumbers()
{
    ToolsCore cnc;
    cnc.loadItems("<value name=\"cnc-tools-config\" tools=\"3;;x;12;1\">0</value>");
    cnc.tabtools_init();
    QCOMPARE(cnc.tools_config_list, (QVector<int>{3, 12, 1}));
    QCOMPARE(static_cast<const ZelCNCBase &>(cnc).toolList(), (QVector<int>{3, 12, 1}));

    // Emptied first, also without the item.
    ToolsCore empty;
    empty.tools_config_list = {4};
    empty.tabtools_init();
    QVERIFY(empty.tools_config_list.isEmpty());
}

// The first call has no items and must keep both fields. The second rounds 12.6 to 13 and lets an
// inversion of 0 replace the 1.
void TstZelCNCSpindleSettings::toolLengthSensor()
{
    ToolsCore cnc;
    cnc.tool_sensor_number = 5;
    cnc.tool_sensor_inversion = 1;
    cnc.tabtoollengthmeasure_init();
    QCOMPARE(cnc.tool_sensor_number, 5);
    QCOMPARE(cnc.tool_sensor_inversion, 1);
    cnc.loadItems("<value name=\"cnc-tool-length-sensor-number\">12.6</value>"
                  "<value name=\"cnc-tool-length-sensor-inversion\">0</value>");
    cnc.tabtoollengthmeasure_init();
    QCOMPARE(cnc.tool_sensor_number, 13);
    QCOMPARE(cnc.tool_sensor_inversion, 0);
}

// Lists shorter than the pot count are filled per field: the third pot gets tool 1, is not broken
// and has empty texts where its list has ended. An empty entry inside a list holds its place, so
// "HSS;;VHM" gives VHM to the third pot, not the second.
void TstZelCNCSpindleSettings::pots()
{
    PotRecorderFactory factory;
    ToolsCore cnc;
    cnc.loadItems("<value name=\"cnc-atc-config\" pots=\"3\" tools=\"5;7\" broken=\"0;1\""
                  " tooltips=\"T1;T2\" tool-material=\"HSS;;VHM\" tool-id=\"a;b;c\""
                  " tool-diameter=\"6\">0</value>");
    // Each pot has a block of ten G-variables starting at 6120 + 10 x index. Pot 1 therefore reads
    // its working time from 6130 and x, y, z from 6131 to 6133.
    cnc.setVariable(6131, 10.5);
    cnc.setVariable(6132, 20.5);
    cnc.setVariable(6133, -3);
    cnc.setVariable(6130, 77.6);
    LogCapture log;
    cnc.tabatc_init();
    PotRecorder *tools = cnc.pots();
    QCOMPARE(tools->clears, 1);
    QCOMPARE(tools->names, (QStringList{"T1", "T2"}));
    QCOMPARE(tools->pots.size(), 3);
    const QList<int> numbers{tools->pots[0].tool, tools->pots[1].tool, tools->pots[2].tool};
    QCOMPARE(numbers, (QList<int>{5, 7, 1}));
    // With no max_time and no tool-tip attribute, a pot gets the time 100, an empty tip and the
    // tip index -1.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tools->pots[i].index, i);
        QCOMPARE(tools->pots[i].maxTime, 100);
        QVERIFY(tools->pots[i].tip.isEmpty());
        QCOMPARE(tools->pots[i].tipIndex, -1);
    }
    QVERIFY(!tools->pots[0].broken);
    QVERIFY(tools->pots[1].broken);
    QVERIFY(!tools->pots[2].broken);
    QCOMPARE(tools->pots[1].x, 10.5);
    QCOMPARE(tools->pots[1].y, 20.5);
    QCOMPARE(tools->pots[1].z, -3.0);
    // Read as an integer G-variable: rounded.
    QCOMPARE(tools->pots[1].workTime, 78.0);
    QCOMPARE(tools->pots[0].x, 0.0);
    QCOMPARE(tools->pots[0].material, QString("HSS"));
    QCOMPARE(tools->pots[1].material, QString());
    QCOMPARE(tools->pots[2].material, QString("VHM"));
    QCOMPARE(tools->pots[2].toolId, QString("c"));
    QCOMPARE(tools->pots[0].diameter, QString("6"));
    QCOMPARE(tools->pots[1].diameter, QString());
    QVERIFY(log.contains("loadPotsData=== 3 0"));
}

// The tip index is the tip's place in the tooltips list: T2 is at 1, and an empty tip gives -1. An
// unreadable max_time gives 0, unlike the 100 used when the attribute is missing.
void TstZelCNCSpindleSettings::potNames()
{
    PotRecorderFactory factory;
    ToolsCore cnc;
    cnc.loadItems("<value name=\"cnc-atc-config\" pots=\"2\" tooltips=\"T1;T2\" tool-tip=\";T2\""
                  " max_time=\"5;x\">0</value>");
    cnc.tabatc_init();
    const QList<tool_pot_t> &pots = cnc.pots()->pots;
    QCOMPARE(pots.size(), 2);
    QCOMPARE(pots[0].tip, QString());
    QCOMPARE(pots[0].tipIndex, -1);
    QCOMPARE(pots[1].tip, QString("T2"));
    QCOMPARE(pots[1].tipIndex, 1);
    QCOMPARE(pots[0].maxTime, 5);
    QCOMPARE(pots[1].maxTime, 0);
}

void TstZelCNCSpindleSettings::potsWithoutItem()
{
    PotRecorderFactory factory;
    ToolsCore cnc;
    // A pot put in beforehand makes the empty list below proof of clearing, not just of nothing
    // being added.
    cnc.pots()->pots.append(tool_pot_t());
    cnc.tabatc_init();
    QCOMPARE(cnc.pots()->clears, 1);
    QVERIFY(cnc.pots()->pots.isEmpty());
    // The names stay: only a present item replaces them.
    QCOMPARE(cnc.pots()->names, QStringList{"old"});

    // A pot count that is no number gives no pots, even though the tools list has two entries.
    cnc.loadItems("<value name=\"cnc-atc-config\" pots=\"many\" tools=\"1;2\">0</value>");
    cnc.tabatc_init();
    QVERIFY(cnc.pots()->pots.isEmpty());
}

void TstZelCNCSpindleSettings::potCountLimited()
{
    PotRecorderFactory factory;
    ToolsCore cnc;
    cnc.loadItems("<value name=\"cnc-atc-config\" pots=\"45\">0</value>");
    // The x variable of the last pot kept: 6120 + 10 x 39 + 1 = 6511. It shows that the block rule
    // holds up to the limit of 40 pots.
    cnc.setVariable(6511, 8);
    LogCapture log;
    cnc.tabatc_init();
    QCOMPARE(cnc.pots()->pots.size(), 40);
    QCOMPARE(cnc.pots()->pots.last().index, 39);
    QCOMPARE(cnc.pots()->pots.last().x, 8.0);
    QVERIFY(log.contains("limited to 40"));
}

ZEL_TEST(TstZelCNCSpindleSettings)
#include "tst_zelcnc_spindlesettings.moc"
