/*
 * Hands small XML items to a ReaderCore, runs one of its reader methods and compares the fields it
 * wrote with what the text should give. Many fields are first set to values the reader would not
 * produce, so a field left alone can be told from one set to a default. The tests thereby fix how
 * missing items, missing attributes and unreadable text differ, which varies from reader to
 * reader. Each test builds its own ReaderCore, but the Modbus port record is a global that init()
 * resets, and the Modbus link is swapped for a counting one while a port test runs.
 */
#include "readerrig.h"

#include <machine/xmodbus_cfg_t.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelmodbusbase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace {

// A Modbus link that counts the opens of its port.
class OpenCounter : public ZelModbusBase
{
public:
    // Static because the links are made inside the factory function and the tests hold no pointer
    // to them. The count outlives a test, so OpenCounterFactory zeroes it.
    static inline int opens = 0;
    void openModbus() override { ++opens; }
    void writeRegisters(int, int, int, const unsigned short *) override {}
    void writeBits(int, int, int, int) override {}
    void readInputBits(int, int, int, int) override {}
    void readRegisters(int, int, int, int) override {}
};

// Scope guard: installs a factory that makes OpenCounter links and puts the former factories back
// on destruction. The tests declare it before their ReaderCore, so the core is destroyed while the
// counting factory is still in place.
class OpenCounterFactory
{
public:
    OpenCounterFactory()
    {
        OpenCounter::opens = 0;
        // Works on a copy of the current set, so the other factories stay as they were and just
        // the Modbus one is replaced.
        ZelHelperFactories f = zelHelperFactories();
        f.modbus = [](ZelCNC *) { return new OpenCounter; };
        // The setter returns the set it replaces, which the destructor needs for the restore.
        m_previous = setZelHelperFactories(f);
    }
    ~OpenCounterFactory() { setZelHelperFactories(m_previous); }

private:
    ZelHelperFactories m_previous;
};

} // namespace

// The controller hardware readers.
class TstZelCNCHardwareSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name. init() runs before every test and every data row, and a
    // slot ending in _data supplies the rows for the slot with the same stem, so the two must be
    // renamed together.
    void init();
    void protocol_data();
    void protocol();
    void addressAndCounters();
    void jobStartedTimeout_data();
    void jobStartedTimeout();
    void messagesPeriod_data();
    void messagesPeriod();
    void ethercat();
    void ethercatDisabled();
    void ethercatIgnoresBoardOptions();
    void boardOptions();
    void outputsMask_data();
    void outputsMask();
    void inputsMask();
    void adcMapping_data();
    void adcMapping();
    void ioMapping();
    void encoders();
    void analoguePid();
    void pulseDirPid();
    void plcPids();
    void sensorHandlers();
    void xmodbusPort();
    void xmodbusParity_data();
    void xmodbusParity();
    void debugLog();
};

void TstZelCNCHardwareSettings::init()
{
    // The record is global and keeps what the last port test read. Without this reset the first
    // checks of xmodbusPort() would depend on the order of the tests.
    xmodbus = xmodbus_cfg_t();
}

void TstZelCNCHardwareSettings::protocol_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("protocol");
    // The text need not be the bare protocol name, and "Tcp" in the next row shows that case does
    // not matter. Text that names neither gives 0.
    QTest::newRow("udp") << "udp-fast" << 2;
    QTest::newRow("tcp") << "Tcp" << 1;
    QTest::newRow("other") << "serial" << 0;
}

void TstZelCNCHardwareSettings::protocol()
{
    QFETCH(QString, text);
    QFETCH(int, protocol);
    ReaderCore cnc;
    cnc.loadItems("<text-value name=\"cnc-controller-network-protocol\">" + text +
                  "</text-value>");
    // 7 is none of the expected results, so a reader that left the field alone would fail in every
    // row, including the one that expects 0.
    cnc.controllerProtocol = 7;
    cnc.tabnetwork_init();
    QCOMPARE(cnc.controllerProtocol, protocol);
}

void TstZelCNCHardwareSettings::addressAndCounters()
{
    ReaderCore cnc;
    cnc.loadItems("<text-value name=\"cnc-controller-ip-address\">  10.0.0.5 \t x </text-value>"
                  "<value name=\"cnc-skip-burn-plc-romfs\">0.6</value>"
                  "<value name=\"cnc-controller-accept-buffer-lags\">2.4</value>"
                  "<value name=\"cnc-server-listen-port\">5000.4</value>");
    LogCapture log;
    cnc.tabnetwork_init();
    // The outer blanks go and the inner run of space, tab, space shrinks to one space, so the
    // address is cleaned but not checked to be a valid one.
    QCOMPARE(cnc.controllerAddress, QString("10.0.0.5 x"));
    QVERIFY(log.contains("XML:Network-IP-address: \"10.0.0.5 x\""));
    // Numbers round to the nearest integer: 0.6 becomes 1, 2.4 becomes 2 and 5000.4 becomes 5000.
    // Truncation would give 0 for the first.
    QCOMPARE(cnc.skip_burn_plc_romfs, 1);
    QCOMPARE(cnc.accept_buffer_lags, 2);
    QCOMPARE(cnc.serverListenPort, 5000);

    // Without the items everything stays.
    ReaderCore empty;
    empty.controllerAddress = "a";
    empty.controllerProtocol = 1;
    empty.serverListenPort = 9;
    empty.udp_messages_period = 20;
    empty.job_started_timeout = 40;
    empty.tabnetwork_init();
    QCOMPARE(empty.controllerAddress, QString("a"));
    QCOMPARE(empty.controllerProtocol, 1);
    QCOMPARE(empty.serverListenPort, 9);
    QCOMPARE(empty.udp_messages_period, 20);
    QCOMPARE(empty.job_started_timeout, 40);
    // The flag tells whether an ecat_head attribute was read. ethercatDisabled() shows that an
    // attribute which is not a number still sets it to 1.
    QCOMPARE(empty.ecat_head_valid, 0);
}

void TstZelCNCHardwareSettings::jobStartedTimeout_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("timeout");
    // Low values are not simply raised to the minimum: 5 gives 30, while 10 gives 15.
    QTest::newRow("5") << "5" << 30;
    QTest::newRow("10") << "10" << 15;
    QTest::newRow("14.6") << "14.6" << 15;
    // Rounding alone would give 14 here; the lower limit of 15 lifts it. The 14.6 row reaches 15
    // either way.
    QTest::newRow("14.4") << "14.4" << 15;
    QTest::newRow("20") << "20" << 20;
}

void TstZelCNCHardwareSettings::jobStartedTimeout()
{
    QFETCH(QString, value);
    QFETCH(int, timeout);
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-job-started-timeout\">" + value + "</value>");
    cnc.tabnetwork_init();
    QCOMPARE(cnc.job_started_timeout, timeout);
}

void TstZelCNCHardwareSettings::messagesPeriod_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("period");
    // 2 and 500 lie outside the accepted range and end at its limits, 4 and 128.
    QTest::newRow("2") << "2" << 4;
    QTest::newRow("500") << "500" << 128;
    // The fraction is cut off here, not rounded as for the listen port: rounding would give 11.
    QTest::newRow("10.9") << "10.9" << 10;
}

void TstZelCNCHardwareSettings::messagesPeriod()
{
    QFETCH(QString, value);
    QFETCH(int, period);
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-udp-messages-period\">" + value + "</value>");
    cnc.tabnetwork_init();
    QCOMPARE(cnc.udp_messages_period, period);
}

void TstZelCNCHardwareSettings::ethercat()
{
    ReaderCore cnc;
    // Both overspeed flags start set, to show that enabling EtherCAT clears them.
    cnc.xml_cfg.qx7_overspeed_g0 = true;
    cnc.xml_cfg.overspeed_2x = true;
    cnc.loadItems("<value name=\"cnc-ethercat-cfg\" enabled=\"1\" scope=\"5\" ecat_head=\"1\">"
                  "0</value>");
    LogCapture log;
    cnc.tabnetwork_init();
    QCOMPARE(cnc.ecat_enabled, 1);
    QVERIFY(!cnc.xml_cfg.qx7_overspeed_g0);
    QVERIFY(!bool(cnc.xml_cfg.overspeed_2x));
    QCOMPARE(double(cnc.interpolation_period), 0.00025);
    QCOMPARE(cnc.ecat_scope, 5);
    QCOMPARE(cnc.ecat_head, 1);
    QCOMPARE(cnc.ecat_head_valid, 1);
    // The reported slaves are checked against the configured ones at the end.
    QVERIFY(log.contains("(Slave_Num!=zelcnc->ECATSlaveInfo.size())"));
}

void TstZelCNCHardwareSettings::ethercatDisabled()
{
    ReaderCore cnc;
    // Starts from an enabled state, so the zeros expected below must come from the reader and not
    // from the initial values.
    cnc.ecat_enabled = 1;
    cnc.ecat_scope = 3;
    cnc.xml_cfg.overspeed_2x = true;
    // These attributes must be numbers. The "yes" that other items take as a switch counts as 0
    // here, and the unreadable scope gives 0 instead of keeping 3.
    cnc.loadItems("<value name=\"cnc-ethercat-cfg\" enabled=\"yes\" scope=\"x\""
                  " ecat_head=\"yes\">0</value>");
    cnc.tabnetwork_init();
    QCOMPARE(cnc.ecat_enabled, 0);
    // With EtherCAT off the reader leaves the overspeed flag alone, in contrast to ethercat().
    QVERIFY(bool(cnc.xml_cfg.overspeed_2x));
    QCOMPARE(double(cnc.interpolation_period), 0.000081);
    QCOMPARE(cnc.ecat_scope, 0);
    QCOMPARE(cnc.ecat_head, 0);
    QCOMPARE(cnc.ecat_head_valid, 1);

    // A core with no items still reaches the slave check, so the check does not hang on the
    // EtherCAT item.
    ReaderCore empty;
    LogCapture log;
    empty.tabnetwork_init();
    QVERIFY(log.contains("(Slave_Num!=zelcnc->ECATSlaveInfo.size())"));
}

void TstZelCNCHardwareSettings::ethercatIgnoresBoardOptions()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-ethercat-cfg\" enabled=\"1\">0</value>"
                  "<value name=\"cnc-qxxx-cfg\" qx7-overspeed-g0=\"yes\" overspeed-2x=\"yes\">"
                  "0</value>");
    // This call has to come first: it sets ecat_enabled, which makes tabhardwarecommon_init() pass
    // over the overspeed attributes.
    cnc.tabnetwork_init();
    // Overwrites the period the network reader has just set, so the 0.00025 expected below proves
    // that the second reader sets it too.
    cnc.interpolation_period = 0.001;
    cnc.tabhardwarecommon_init();
    QVERIFY(!cnc.xml_cfg.qx7_overspeed_g0);
    QVERIFY(!bool(cnc.xml_cfg.overspeed_2x));
    QCOMPARE(double(cnc.interpolation_period), 0.00025);
}

void TstZelCNCHardwareSettings::boardOptions()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-qxxx-cfg\" qx7-overspeed-g0=\"yes\" overspeed-2x=\"no\">"
                  "0</value><value name=\"controller-pulse-width\">2.6</value>"
                  "<text-value name=\"controller-pulse-format\">cw-ccw</text-value>");
    // Set beforehand so that "no" is seen to clear the flag, not merely to leave it off.
    cnc.xml_cfg.overspeed_2x = true;
    cnc.tabhardwarecommon_init();
    QVERIFY(cnc.xml_cfg.qx7_overspeed_g0);
    QVERIFY(!bool(cnc.xml_cfg.overspeed_2x));
    QCOMPARE(double(cnc.interpolation_period), 0.000081);
    // 2.6 rounds to 3.
    QCOMPARE(cnc.pulse_width, 3);
    QCOMPARE(cnc.pulse_format, 1);

    ReaderCore other;
    other.loadItems("<text-value name=\"controller-pulse-format\">CW-CCW</text-value>");
    // Preset to the value of the lower-case text. The 3 expected below shows that the comparison
    // is case-sensitive and that the field is written even when the text does not match.
    other.pulse_format = 1;
    other.pulse_width = 4;
    other.tabhardwarecommon_init();
    QCOMPARE(other.pulse_format, 3);
    QCOMPARE(other.pulse_width, 4);
}

void TstZelCNCHardwareSettings::outputsMask_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<quint32>("low");
    QTest::addColumn<quint32>("high");
    // The item's text is 0x10, yet the low word keeps its preset 7: both words are written
    // together, and just when hi64 is a readable number.
    QTest::newRow("no hi64") << "" << 7u << 9u;
    QTest::newRow("hi64 0") << " hi64=\"0\"" << 16u << 0u;
    // The base follows the prefix as in C, so a leading zero means octal and "010" is 8, not 10.
    QTest::newRow("hi64 octal") << " hi64=\"010\"" << 16u << 8u;
    QTest::newRow("hi64 not a number") << " hi64=\"z\"" << 7u << 9u;
}

void TstZelCNCHardwareSettings::outputsMask()
{
    QFETCH(QString, attributes);
    QFETCH(quint32, low);
    QFETCH(quint32, high);
    ReaderCore cnc;
    cnc.loadItems("<text-value name=\"controller-outputs-xor-mask\"" + attributes +
                  ">0x10</text-value>");
    // Distinct nonzero presets, so that a word left alone differs from one written as 0 and a swap
    // of the two would show.
    cnc.outputsXorMasks[0] = 7;
    cnc.outputsXorMasks[1] = 9;
    cnc.tabhardwarecommon_init();
    QCOMPARE(cnc.outputsXorMasks[0], low);
    QCOMPARE(cnc.outputsXorMasks[1], high);
}

void TstZelCNCHardwareSettings::inputsMask()
{
    ReaderCore cnc;
    cnc.loadItems("<text-value name=\"controller-inputs-xor-mask\" hi64=\"0x100\" hi96=\"x\""
                  " ifilter=\"0.5\" kfilter=\"k\">017</text-value>"
                  "<text-value name=\"controller-adc-inversion-mask\">0x3</text-value>");
    cnc.inputs_xor_mask_hi96 = 4;
    cnc.kfilter = 1;
    cnc.tabhardwarecommon_init();
    // "017" is octal: 1 * 8 + 7 = 15.
    QCOMPARE(cnc.inputs_xor_mask, 15u);
    QCOMPARE(cnc.inputs_xor_mask_hi64, 256u);
    // An unreadable hi96 keeps the preset 4, while the unreadable kfilter below falls back to 5.0
    // and loses its preset 1.
    QCOMPARE(cnc.inputs_xor_mask_hi96, 4u);
    QCOMPARE(cnc.ifilter, 0.5);
    QCOMPARE(cnc.kfilter, 5.0);
    QCOMPARE(cnc.adc_inversion_mask, 3u);

    // Both texts fail to parse: "ff" lacks the 0x prefix and "09" has a digit that octal does not
    // allow. These masks then become 0, whereas the outputs mask keeps its old value.
    ReaderCore bad;
    bad.loadItems("<text-value name=\"controller-inputs-xor-mask\">ff</text-value>"
                  "<text-value name=\"controller-adc-inversion-mask\">09</text-value>");
    bad.inputs_xor_mask = 5;
    bad.adc_inversion_mask = 6;
    bad.ifilter = 2;
    bad.tabhardwarecommon_init();
    QCOMPARE(bad.inputs_xor_mask, 0u);
    QCOMPARE(bad.adc_inversion_mask, 0u);
    // A missing ifilter attribute gives the default 0.1, not the preset 2.
    QCOMPARE(bad.ifilter, 0.1);
}

void TstZelCNCHardwareSettings::adcMapping_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("word");
    // The first two rows differ just in the destination attribute, and leaving it out adds 256 to
    // the word: 100 + 256 = 356. The last row shows that "no" yields 0 even when a source is
    // given.
    QTest::newRow("with destination")
        << " enabled=\"yes\" source=\"3\" destination=\"1\" inversion=\"yes\"" << 100;
    QTest::newRow("without destination") << " enabled=\"yes\" source=\"3\" inversion=\"yes\""
                                         << 356;
    QTest::newRow("nothing but enabled") << " enabled=\"yes\"" << 321;
    QTest::newRow("not enabled") << " enabled=\"no\" source=\"3\"" << 0;
}

void TstZelCNCHardwareSettings::adcMapping()
{
    QFETCH(QString, attributes);
    QFETCH(int, word);
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-adc-mapping-2\"" + attributes + ">0</value>"
                  "<value name=\"cnc-adc-mapping-5\" enabled=\"yes\">0</value>");
    // All four are nonzero so that clearing shows. The item numbered 5 has no slot in the array
    // and must not disturb the others.
    cnc.adc_mapping = {{1, 2, 3, 4}};
    cnc.tabadcmapping_init();
    // Item 2 is the word of channel 1; the other three have no item.
    QCOMPARE(cnc.adc_mapping, (std::array<int, 4>{{0, word, 0, 0}}));
}

void TstZelCNCHardwareSettings::ioMapping()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-iomapping-cfg-03\" device=\"1\" io-type=\"6\" source=\"x\""
                  " dest=\"4\">0</value>"
                  "<value name=\"cnc-iomapping-cfg-31\" device=\"9\">0</value>"
                  "<value name=\"cnc-iomapping-cfg-5\" device=\"9\">0</value>");
    // The presets tell three cases apart: an attribute read from the item, an attribute that keeps
    // its 5, and an entry cleared to 0. The last member is io_value.
    for (iomapping_entry &entry : cnc.iomapping)
        entry = iomapping_entry{5, 5, 5, 5, 7};
    cnc.tabiomapping_init();
    const iomapping_entry &three = cnc.iomapping[3];
    QCOMPARE(three.io_device, 1);
    QCOMPARE(three.io_type, 6);
    // Within an item that exists, an unreadable attribute keeps its old value, and so does an
    // absent one, as io_type of entry 31 shows. Clearing happens just when the whole item is
    // absent.
    QCOMPARE(three.io_source, 5);
    QCOMPARE(three.io_dest, 4);
    QCOMPARE(cnc.iomapping[31].io_device, 9);
    QCOMPARE(cnc.iomapping[31].io_type, 5);
    // Entry 05 has no item ("cnc-iomapping-cfg-5" is not its name): zeroed but its value.
    const iomapping_entry &five = cnc.iomapping[5];
    QCOMPARE(five.io_device, 0);
    QCOMPARE(five.io_type, 0);
    QCOMPARE(five.io_source, 0);
    QCOMPARE(five.io_dest, 0);
    QCOMPARE(five.io_value, 7);
}

void TstZelCNCHardwareSettings::encoders()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-qx5-encoders-config\" resolution=\"1;;2;x;3\""
                  " muls=\"4;;5;x;6;7;8;9;10;11;12;13;14;15;16;17;18;19\" divs=\"1;;300\""
                  " inversion=\"1;x;;1;1;1;1;1;1;1;1;1;1;1\" linenar-enc-ratio=\"0.5;;y\">"
                  "0</value>");
    cnc.qx5_encoder_resolution.fill(9);
    cnc.qx5_encoder_muls.fill(9);
    cnc.qx5_encoder_divs.fill(9);
    cnc.qx5_encoder_inversion.fill(9);
    cnc.qx5_linear_ratio.fill(9);
    cnc.tabqx5_init();
    // In this list an empty entry is dropped and takes no slot, while an unreadable one takes its
    // slot and leaves the 9 there. "1;;2;x;3" is thus read as 1, 2, x, 3 and gives 1, 2, 9, 3.
    QCOMPARE(cnc.qx5_encoder_resolution,
             (std::array<int, 12>{{1, 2, 9, 3, 9, 9, 9, 9, 9, 9, 9, 9}}));
    // Only the twelve channels' entries count; the record's last four keep what they had.
    QCOMPARE(cnc.qx5_encoder_muls,
             (std::array<int, 16>{{4, 9, 5, 9, 6, 7, 8, 9, 10, 11, 12, 13, 9, 9, 9, 9}}));
    // In the divisor list, as in the multiplier list, an empty entry does take its slot: "1;;300"
    // puts 300 at index 2 and leaves the 9 at index 1.
    QCOMPARE(cnc.qx5_encoder_divs[0], quint8(1));
    QCOMPARE(cnc.qx5_encoder_divs[1], quint8(9));
    // The field is one byte wide, so 300 wraps to 300 - 256 = 44.
    QCOMPARE(cnc.qx5_encoder_divs[2], quint8(300 & 0xff));
    QCOMPARE(cnc.qx5_encoder_divs[3], quint8(9));
    // Empty entries are dropped here as for the resolution, but the unreadable "x" writes 0. That
    // leaves thirteen entries for twelve slots, and the last one is ignored.
    QCOMPARE(cnc.qx5_encoder_inversion,
             (std::array<quint8, 12>{{1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}));
    QCOMPARE(cnc.qx5_linear_ratio[0], 0.5);
    // The first eight ratios are written whenever the attribute is present; an empty, unreadable
    // or absent entry becomes 0. The preset at index 8 lies past that range and survives.
    for (int i = 1; i < 8; ++i)
        QCOMPARE(cnc.qx5_linear_ratio[size_t(i)], 0.0);
    QCOMPARE(cnc.qx5_linear_ratio[8], 9.0);

    ReaderCore empty;
    empty.qx5_linear_ratio.fill(9);
    empty.tabqx5_init();
    QCOMPARE(empty.qx5_linear_ratio[0], 9.0);
}

void TstZelCNCHardwareSettings::analoguePid()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-motor-pid-03-0\" enabled=\"yes\">0</value>"
                  "<value name=\"cnc-motor-pid-04-0\" enabled=\"no\" pid-K=\"1\" pid-K0=\"2\""
                  " pid-Kp=\"3\" pid-Kd=\"4\" pid-Ki=\"5\" dead-zone=\"6\" ferror=\"7\""
                  " servo-on=\"8\" pid-summ-max=\"9\" dac-offset=\"10\" enc-channel=\"11\">"
                  "0</value>");
    // Filled into every slot so that defaults written by the reader can be told from values it
    // never touched.
    servo_pid_cfg_t filled;
    filled.pid_kp = 99;
    filled.pid_enc_channel = 3;
    for (servo_pid_cfg_t &pid : cnc.servo_pids)
        pid = filled;
    cnc.tabpidanalogue_init();
    const servo_pid_cfg_t &three = cnc.servo_pids[3];
    QCOMPARE(three.pid_analogue, 1);
    // Channel 3 has an item with no gains. Its fields take the defaults checked here, and the
    // preset 99 and encoder channel 3 are lost.
    QCOMPARE(three.pid_enabled, 1);
    QCOMPARE(three.pid_k, 0);
    QCOMPARE(three.pid_k0, 0);
    QCOMPARE(three.pid_kp, 0);
    QCOMPARE(three.pid_kd, 0);
    QCOMPARE(three.pid_ki, 0);
    QCOMPARE(three.pid_out_max, 1023);
    QCOMPARE(three.pid_dead_zone, 0);
    QCOMPARE(three.pid_ferror, 1000);
    QCOMPARE(three.pid_servo_on, 159);
    QCOMPARE(three.pid_sum_max, 0);
    QCOMPARE(int(three.pid_enc_channel), 0);
    // An item without the offset attribute writes 2047, whereas a channel without an item keeps
    // the initial 2048, as channel 2 shows below.
    QCOMPARE(int(cnc.dac_offset[3]), 2047);

    const servo_pid_cfg_t &four = cnc.servo_pids[4];
    // The attributes of a disabled channel are still read in full, as the list below checks.
    QCOMPARE(four.pid_enabled, 0);
    // The attributes carry the distinct values 1 to 11, so two fields swapped in the reader would
    // break the comparison.
    const QList<int> fields{four.pid_k,         four.pid_k0,       four.pid_kp,
                            four.pid_kd,        four.pid_ki,       four.pid_dead_zone,
                            four.pid_ferror,    four.pid_servo_on, four.pid_sum_max,
                            int(cnc.dac_offset[4]), int(four.pid_enc_channel)};
    QCOMPARE(fields, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // Channels without an item and the pulse-direction slots keep theirs.
    QCOMPARE(cnc.servo_pids[2].pid_kp, 99);
    QCOMPARE(int(cnc.dac_offset[2]), 2048);
    QCOMPARE(cnc.servo_pids[11].pid_kp, 99);
}

void TstZelCNCHardwareSettings::pulseDirPid()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-motor-pid-03-1\" enabled=\"yes\" pid-K=\"5\" pid-Kp=\"6\""
                  " dac-offset=\"100\" ferror=\"f\">0</value>");
    for (servo_pid_cfg_t &pid : cnc.servo_pids)
        pid.pid_k = 7;
    // The item name ends in 1 for pulse-direction, and those channels sit eight slots after the
    // analogue ones: channel 3 is slot 3 + 8 = 11. The flag starts at 1 to show that the reader
    // clears it.
    cnc.servo_pids[11].pid_analogue = 1;
    cnc.tabpulsedir_init();
    const servo_pid_cfg_t &pid = cnc.servo_pids[11];
    QCOMPARE(pid.pid_analogue, 0);
    QCOMPARE(pid.pid_enabled, 1);
    // The item gives pid-K as 5, but for a pulse-direction channel the reader writes 0 over the
    // preset 7 and takes no value from the attribute.
    QCOMPARE(pid.pid_k, 0);
    QCOMPARE(pid.pid_kp, 6);
    QCOMPARE(pid.pid_out_max, 1023);
    // An unreadable ferror ends at the same default as a missing one.
    QCOMPARE(pid.pid_ferror, 1000);
    QCOMPARE(pid.pid_servo_on, 159);
    QCOMPARE(cnc.servo_pids[3].pid_k, 7);
    // The item's dac-offset of 100 is not applied, so the offset of analogue channel 3 stays as it
    // started.
    QCOMPARE(int(cnc.dac_offset[3]), 2048);
}

void TstZelCNCHardwareSettings::plcPids()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"autogas-pid-config-1\" enabled=\"yes\" K0=\"1.6\" Ktask=\"2\""
                  " Kp=\"-3.5\" Ki=\"x\" Kd=\"5\" Kh=\"6\" ctlMin=\"7\" ctlMax=\"8\" sensK0=\"9\""
                  " sensK1024=\"10\">0</value>"
                  "<value name=\"autogas-pid-config-6\" enabled=\"yes\">0</value>");
    // Presets for channels with and without an item: 44 shows that an unreadable gain is kept, and
    // 9 shows whether the channel number was written.
    for (pid_channel_cfg &channel : cnc.pid_channels) {
        channel.ki = 44;
        channel.kp = 45;
        channel.pid_channel = 9;
        channel.pid_configured = 1;
    }
    cnc.tabpids_init();
    const pid_channel_cfg &one = cnc.pid_channels[1];
    QCOMPARE(one.pid_configured, 1);
    const QList<int> gains{one.k0,  one.k_task,  one.kp,      one.ki,      one.kd,
                           one.kh,  one.ctl_min, one.ctl_max, one.sens_k0, one.sens_k1024};
    // 1.6 rounds to 2 and -3.5 rounds away from zero to -4. Ki is unreadable and keeps 44.
    QCOMPARE(gains, (QList<int>{2, 2, -4, 44, 5, 6, 7, 8, 9, 10}));
    // Numbers and ranges are written for these six channels whether or not they have an item; just
    // channel 1 has one here.
    for (int i = 0; i < 6; ++i) {
        const pid_channel_cfg &c = cnc.pid_channels[size_t(i)];
        QCOMPARE(c.pid_channel, i);
        QCOMPARE(c.pid_id, i);
        QCOMPARE(c.range1_min, -3000);
        QCOMPARE(c.range1_max, 3000);
        QCOMPARE(c.range2_min, -1);
        QCOMPARE(c.range2_max, 10000);
    }
    // Channel 2 has no item: its gains and flag stay.
    QCOMPARE(cnc.pid_channels[2].kp, 45);
    QCOMPARE(cnc.pid_channels[2].pid_configured, 1);
    // Channels 6 and 7 are not read.
    QCOMPARE(cnc.pid_channels[6].pid_channel, 9);
}

void TstZelCNCHardwareSettings::sensorHandlers()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"sensor-tip-shock\" handler=\"shock\">0</value>"
                  "<value name=\"sensor-servo-alarm\" handler=\"alarm\">0</value>"
                  "<value name=\"sensor-coolant\">0</value>");
    // Every slot starts with text, so a handler that is cleared differs from one that was never
    // reached.
    for (QString &handler : cnc.sensor_handlers)
        handler = "old";
    cnc.customsensors_init();
    QCOMPARE(cnc.sensorItemNames.size(), 19);
    QCOMPARE(cnc.sensor_handlers[0], QString());
    QCOMPARE(cnc.sensor_handlers[1], QString("shock"));
    // An item without a handler attribute clears the slot. A slot's index is the position of its
    // item in sensorItemNames, so the order of that list matters.
    QCOMPARE(cnc.sensor_handlers[cnc.sensorItemNames.indexOf("sensor-coolant")], QString());
    QCOMPARE(cnc.sensor_handlers[18], QString("alarm"));
    // The names fill slots 0 to 18, so slot 19 lies past the loop and keeps its text.
    QCOMPARE(cnc.sensor_handlers[19], QString("old"));
}

void TstZelCNCHardwareSettings::xmodbusPort()
{
    OpenCounterFactory factory;
    ReaderCore cnc;
    cnc.tabxmodbus_init();
    // A missing item leaves the record as it starts.
    QCOMPARE(xmodbus.baud, 19200);
    // Without an item the port is not opened either.
    QCOMPARE(OpenCounter::opens, 0);

    cnc.loadItems("<value name=\"cnc-xmodbus-cfg\" enabled=\"yes\" baud=\"9600\""
                  " port=\"/dev/ttyS1\" timeout=\"t\" retries=\"2\" parity=\"E\" stops=\"2\""
                  " bits=\"7\">0</value>");
    cnc.tabxmodbus_init();
    QVERIFY(xmodbus.enabled);
    QCOMPARE(xmodbus.baud, 9600);
    QCOMPARE(xmodbus.port, QString("/dev/ttyS1"));
    // An unreadable timeout falls back to 50.
    QCOMPARE(xmodbus.timeout, 50);
    QCOMPARE(xmodbus.retries, 2);
    QCOMPARE(xmodbus.parity, 2);
    QCOMPARE(xmodbus.stops, 2);
    QCOMPARE(xmodbus.bits, 7);
    // The count covers both calls of the reader, so the one open belongs to the enabled item.
    QCOMPARE(OpenCounter::opens, 1);
}

void TstZelCNCHardwareSettings::xmodbusParity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("parity");
    // The letter is compared with its case: "O" gives 1 and "E" gives 2, while a small "o" falls
    // to 0 just as "N" does.
    QTest::newRow("O") << "O" << 1;
    QTest::newRow("o") << "o" << 0;
    QTest::newRow("E") << "E" << 2;
    QTest::newRow("N") << "N" << 0;
}

void TstZelCNCHardwareSettings::xmodbusParity()
{
    QFETCH(QString, text);
    QFETCH(int, parity);
    OpenCounterFactory factory;
    ReaderCore cnc;
    // Values the reader has to replace: when the item exists, missing attributes take the reader's
    // defaults, 115200 baud and 8 bits, not the old contents and not the record's initial 19200.
    xmodbus.baud = 1;
    xmodbus.bits = 1;
    cnc.loadItems("<value name=\"cnc-xmodbus-cfg\" parity=\"" + text + "\">0</value>");
    cnc.tabxmodbus_init();
    QCOMPARE(xmodbus.parity, parity);
    QCOMPARE(xmodbus.baud, 115200);
    QCOMPARE(xmodbus.bits, 8);
    QCOMPARE(xmodbus.retries, 5);
    QVERIFY(!xmodbus.enabled);
    // Reading the settings alone opens nothing; an item without the enabled attribute leaves the
    // port closed.
    QCOMPARE(OpenCounter::opens, 0);
}

void TstZelCNCHardwareSettings::debugLog()
{
    ReaderCore cnc;
    cnc.debug_log_enabled = true;
    cnc.debug_log_file = "keep";
    cnc.tabdebug_init();
    QVERIFY(cnc.debug_log_enabled);
    QCOMPARE(cnc.debug_log_file, QString("keep"));
    cnc.loadItems("<value name=\"cnc-debug-cfg\" enabled=\"Yes\" filename=\"d.log\">0</value>");
    cnc.tabdebug_init();
    // "Yes" with a capital does not count as "yes", so the flag is switched off, yet the file name
    // is still taken from the item.
    QVERIFY(!cnc.debug_log_enabled);
    QCOMPARE(cnc.debug_log_file, QString("d.log"));
    // The loader does not run it.
    QVERIFY(!cnc.readers.contains("tabdebug_init"));
}

// The test class uses Q_OBJECT inside a .cpp file, so its moc output has to be included after the
// class, as the next line does.
ZEL_TEST(TstZelCNCHardwareSettings)
#include "tst_zelcnc_hardwaresettings.moc"
