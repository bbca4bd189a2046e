/*
 * Copies the controller hardware pages of the profile into ZelCNC's members, one reader method per
 * page. Each method opens its own ZelSettingsReader, looks up its items by name and takes over
 * their attributes; a missing item leaves the old values in some methods and clears them in
 * others. Order matters for ecat_enabled: tabnetwork_init sets it, and tabhardwarecommon_init
 * reads it to decide whether the overspeed options may come from the profile. The analogue and
 * pulse servo readers fill the two halves of one array through a shared helper. Most methods only
 * store values, but tabxmodbus_init can also open the port.
 */
#include <machine/machineshared.h>
#include <machine/qx5encodersconfig.h>
#include <machine/xmodbus_cfg_t.h>
#include <machine/xmodbus_item_t.h>
#include <machine/zelcnc.h>
#include <machine/zelmodbusbase.h>
#include <machine/zelsettingsreader.h>

#include <core/kxmlitem.h>

#include <QDebug>
#include <iterator>

// The readers of the controller hardware pages: the board link, pulse outputs, inversion
// masks, ADC and I/O mapping, encoders, the servo and PLC PID loops, the host's Modbus port,
// the handlers of the named alarm sensors and the debug log.

static void clearEcatSpeedOptions(xml_cfg_t &cfg, SharedValue<double> &period)
{
    // Both tabnetwork_init and tabhardwarecommon_init call this, so with EtherCAT enabled the
    // overspeed options end up off and the period fixed, whichever of the two ran last.
    cfg.qx7_overspeed_g0 = false;
    cfg.overspeed_2x = false;
    period = 0.00025;
}

void ZelCNC::customsensors_init()
{
    ZelSettingsReader reader(*this);
    // The shorter of the two lists sets the limit, so extra sensor names never write past the
    // handler array.
    const int count = qMin(sensorItemNames.size(), int(std::size(sensor_handlers)));
    for (int k = 0; k < count; ++k) {
        // Clearing first means a sensor whose item has gone from the profile does not keep its
        // former handler.
        sensor_handlers[k].clear();
        if (const KXmlItem *item = reader.item(sensorItemNames.at(k)))
            sensor_handlers[k] = item->attribute(QStringLiteral("handler"));
    }
}

void ZelCNC::tabpids_init()
{
    ZelSettingsReader reader(*this);
    // The names run parallel to the fields array below: position f of one belongs to position f of
    // the other, so a new attribute goes into both at the same place and the loop bound of 10
    // grows with them.
    static const char *const attributes[] = {"K0", "Ktask",  "Kp",     "Ki",    "Kd",
                                             "Kh", "ctlMin", "ctlMax", "sensK0", "sensK1024"};
    for (int i = 0; i < 6; ++i) {
        pid_channel_cfg &channel = pid_channels[size_t(i)];
        // The channel numbers and ranges are fixed values and are set before the item is looked
        // up, so they hold even for a channel without an item.
        channel.pid_channel = i;
        channel.pid_id = i;
        channel.range1_min = -3000;
        channel.range1_max = 3000;
        channel.range2_min = -1;
        channel.range2_max = 10000;
        const KXmlItem *item =
            reader.item(ZelSettingsReader::indexed(QStringLiteral("autogas-pid-config-%d"), i));
        // Without an item the channel keeps its earlier enabled flag and gains.
        if (!item)
            continue;
        channel.pid_configured =
            ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("enabled"))) ? 1 : 0;
        int *const fields[] = {&channel.k0, &channel.k_task,  &channel.kp,      &channel.ki,
                               &channel.kd, &channel.kh,      &channel.ctl_min, &channel.ctl_max,
                               &channel.sens_k0, &channel.sens_k1024};
        for (int f = 0; f < 10; ++f) {
            double x = 0;
            // An attribute that is missing or not a number leaves its field unchanged instead of
            // setting it to 0.
            if (ZelSettingsReader::real(item->attribute(QLatin1String(attributes[f])), x))
                *fields[f] = ZelSettingsReader::rounded(x);
        }
    }
}

void ZelCNC::tabqx5_init()
{
    ZelSettingsReader reader(*this);
    const KXmlItem *item = reader.item(QStringLiteral("cnc-qx5-encoders-config"));
    if (!item)
        return;
    const Qx5EncodersConfig config = Qx5EncodersConfig::read(*item);
    for (size_t i = 0; i < size_t(Qx5EncodersConfig::Channels); ++i) {
        // The configuration marks each value as present or not, and only a present one replaces
        // the current setting. An item that names a single channel leaves the others alone.
        if (config.resolution[i])
            qx5_encoder_resolution[i] = *config.resolution[i];
        if (config.muls[i])
            qx5_encoder_muls[i] = *config.muls[i];
        if (config.divs[i])
            qx5_encoder_divs[i] = quint8(*config.divs[i]);
        if (config.inversion[i])
            qx5_encoder_inversion[i] = *config.inversion[i] ? 1 : 0;
    }
    // Unlike the encoder settings above, the linear ratios are written for each channel without a
    // presence test.
    for (size_t i = 0; i < size_t(Qx5EncodersConfig::LinearChannels); ++i)
        qx5_linear_ratio[i] = config.dimension[i];
}

void ZelCNC::tabiomapping_init()
{
    ZelSettingsReader reader(*this);
    for (int i = 0; i < 32; ++i) {
        iomapping_entry &entry = iomapping[size_t(i)];
        const KXmlItem *item =
            reader.item(ZelSettingsReader::indexed(QStringLiteral("cnc-iomapping-cfg-%02d"), i));
        // A missing item zeroes the entry, so a mapping deleted from the profile does not live on.
        // An item that merely lacks an attribute keeps that field's old value, because the old
        // value is the fallback.
        if (!item) {
            entry.io_device = entry.io_type = entry.io_source = entry.io_dest = 0;
            continue;
        }
        entry.io_device = decimalOr(item, "device", entry.io_device);
        entry.io_type = decimalOr(item, "io-type", entry.io_type);
        entry.io_source = decimalOr(item, "source", entry.io_source);
        entry.io_dest = decimalOr(item, "dest", entry.io_dest);
    }
}

void ZelCNC::tabadcmapping_init()
{
    ZelSettingsReader reader(*this);
    // Item n (1 to 4) is the mapping word of ADC channel n - 1.
    for (int n = 1; n <= 4; ++n) {
        int &word = adc_mapping[size_t(n - 1)];
        const KXmlItem *item =
            reader.item(ZelSettingsReader::indexed(QStringLiteral("cnc-adc-mapping-%d"), n));
        // Word 0 stands for an unmapped channel, and a missing item and a disabled one both end up
        // there.
        if (!item || !ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("enabled")))) {
            word = 0;
            continue;
        }
        const int source = decimalOr(item, "source", 0);
        const int destination = decimalOr(item, "destination", 5);
        const bool inverted =
            ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("inversion")));
        // The low five bits hold source + 1, so a mapped source 0 differs from an unmapped word.
        // Bit 5 is the inversion and the destination starts at bit 6. Source 2, inverted, to
        // destination 5 gives 3 + 32 + 320 = 355. The source has to stay within 0 to 30, or it
        // runs into the inversion bit.
        word = (source + 1) | (inverted ? 32 : 0) | (destination << 6);
    }
}

void ZelCNC::tabnetwork_init()
{
    ZelSettingsReader reader(*this);

    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-controller-network-protocol"))) {
        const QString upper = item->TextValue.toUpper();
        // Only the start of the text counts, in either case of letters: "udp" gives 2 and "TCP/IP"
        // gives 1. Any other text, including an empty one, gives 0.
        controllerProtocol = upper.startsWith(QLatin1String("UDP"))   ? 2
                             : upper.startsWith(QLatin1String("TCP")) ? 1
                                                                      : 0;
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-controller-ip-address"))) {
        // An address given on the command line wins over the profile's.
        if (forced_lan_address.isEmpty()) {
            controllerAddress = item->TextValue.simplified();
            qDebug() << "XML:Network-IP-address:" << controllerAddress;
        }
    }
    reader.readRounded(QStringLiteral("cnc-skip-burn-plc-romfs"), skip_burn_plc_romfs);
    reader.readRounded(QStringLiteral("cnc-controller-accept-buffer-lags"), accept_buffer_lags);
    int n = 0;
    // The value 5 is turned into 30, other values up to 14 are raised to 15, and larger ones are
    // kept: 10 gives 15 and 20 stays 20. The test for 5 has to come first, or it would give 15 as
    // well.
    if (reader.readRounded(QStringLiteral("cnc-job-started-timeout"), n))
        job_started_timeout = n == 5 ? 30 : n <= 14 ? 15 : n;
    // The fraction is cut off before the limits apply: 2.9 becomes 2 and then 4, and 300 becomes
    // 128.
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-udp-messages-period")))
        udp_messages_period = qBound(4, ZelSettingsReader::truncated(item->Value), 128);
    reader.readRounded(QStringLiteral("cnc-server-listen-port"), serverListenPort);

    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-ethercat-cfg"))) {
        ecat_enabled = ZelSettingsReader::oneFlag(item->attribute(QStringLiteral("enabled")));
        if (ecat_enabled)
            clearEcatSpeedOptions(xml_cfg, interpolation_period);
        ecat_scope = decimalOr(item, "scope", 0);
        ecat_head = ZelSettingsReader::oneFlag(item->attribute(QStringLiteral("ecat_head")));
        // Set whenever the item exists, even if ecat_head itself is off, so it tells that the head
        // flag was read and not that it is on.
        ecat_head_valid = 1;
    }
    // Runs last and also without an EtherCAT item, so it comes after all the fields above have
    // their new values.
    checkECATSlavesCfg();
}

void ZelCNC::tabhardwarecommon_init()
{
    ZelSettingsReader reader(*this);

    // This uses the flag left by tabnetwork_init, which therefore has to run first. With EtherCAT
    // on, the item's overspeed attributes are not even read.
    if (ecat_enabled) {
        clearEcatSpeedOptions(xml_cfg, interpolation_period);
    } else if (const KXmlItem *item = reader.item(QStringLiteral("cnc-qxxx-cfg"))) {
        xml_cfg.qx7_overspeed_g0 =
            ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("qx7-overspeed-g0")));
        xml_cfg.overspeed_2x =
            ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("overspeed-2x")));
    }
    reader.readRounded(QStringLiteral("controller-pulse-width"), pulse_width);
    // Only the exact lower-case text "cw-ccw" selects 1; any other text selects 3. Without the
    // item the format stays as it was.
    if (const KXmlItem *item = reader.item(QStringLiteral("controller-pulse-format")))
        pulse_format = item->TextValue == QLatin1String("cw-ccw") ? 1 : 3;
    if (const KXmlItem *item = reader.item(QStringLiteral("controller-outputs-xor-mask"))) {
        quint32 low = 0;
        quint32 high = 0;
        const bool lowOk = ZelSettingsReader::cStyle(item->TextValue, low);
        // Both words are written together, and only if hi64 can be read; otherwise the old pair
        // stays, whatever the low text says. With a good hi64, an unreadable low text counts as 0.
        if (ZelSettingsReader::cStyle(item->attribute(QStringLiteral("hi64")), high)) {
            outputsXorMasks[0] = lowOk ? low : 0;
            outputsXorMasks[1] = high;
        }
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("controller-inputs-xor-mask"))) {
        quint32 mask = 0;
        ZelSettingsReader::cStyle(item->TextValue, mask);
        inputs_xor_mask = mask;
        ZelSettingsReader::cStyle(item->attribute(QStringLiteral("hi64")), inputs_xor_mask_hi64);
        ZelSettingsReader::cStyle(item->attribute(QStringLiteral("hi96")), inputs_xor_mask_hi96);
        // The defaults are put in first and a readable attribute then replaces them, so a value
        // from an earlier profile does not stay.
        ifilter = 0.1;
        ZelSettingsReader::real(item->attribute(QStringLiteral("ifilter")), ifilter);
        kfilter = 5.0;
        ZelSettingsReader::real(item->attribute(QStringLiteral("kfilter")), kfilter);
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("controller-adc-inversion-mask"))) {
        quint32 mask = 0;
        ZelSettingsReader::cStyle(item->TextValue, mask);
        adc_inversion_mask = mask;
    }
}

// The attributes both servo slots of a channel share.
static void readServoPid(const KXmlItem *item, servo_pid_cfg_t &pid)
{
    // The fallbacks here are constants and not the current values, so reading an item resets each
    // attribute it lacks: no "ferror" gives 1000, for instance. The helper leaves pid_analogue and
    // pid_k to its callers.
    pid.pid_enabled = ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("enabled")));
    pid.pid_k0 = decimalOr(item, "pid-K0", 0);
    pid.pid_kp = decimalOr(item, "pid-Kp", 0);
    pid.pid_kd = decimalOr(item, "pid-Kd", 0);
    pid.pid_ki = decimalOr(item, "pid-Ki", 0);
    // The output limit is fixed and has no attribute in the item.
    pid.pid_out_max = 1023;
    pid.pid_dead_zone = decimalOr(item, "dead-zone", 0);
    pid.pid_ferror = decimalOr(item, "ferror", 1000);
    pid.pid_servo_on = decimalOr(item, "servo-on", 159);
    pid.pid_sum_max = decimalOr(item, "pid-summ-max", 0);
    // The cast keeps the low eight bits, so a channel number has to lie within 0 to 255; 256 would
    // become 0.
    pid.pid_enc_channel = quint8(decimalOr(item, "enc-channel", 0));
}

void ZelCNC::tabpidanalogue_init()
{
    ZelSettingsReader reader(*this);
    for (int c = 0; c < 8; ++c) {
        const KXmlItem *item = reader.item(
            ZelSettingsReader::indexed(QStringLiteral("cnc-motor-pid-%02d-0"), c));
        // A channel without an item keeps its whole slot, including the enabled flag.
        if (!item)
            continue;
        // Analogue loops use slots 0 to 7, the channel number itself. The item name ends in 0 for
        // this kind and in 1 for the pulse kind.
        servo_pid_cfg_t &pid = servo_pids[size_t(c)];
        pid.pid_analogue = 1;
        readServoPid(item, pid);
        pid.pid_k = decimalOr(item, "pid-K", 0);
        // The offset has an array of its own with one entry per analogue channel; the pulse reader
        // does not touch it.
        dac_offset[size_t(c)] = qint16(decimalOr(item, "dac-offset", 2047));
    }
}

void ZelCNC::tabpulsedir_init()
{
    ZelSettingsReader reader(*this);
    for (int c = 0; c < 8; ++c) {
        const KXmlItem *item = reader.item(
            ZelSettingsReader::indexed(QStringLiteral("cnc-motor-pid-%02d-1"), c));
        if (!item)
            continue;
        // Pulse loops sit eight slots higher: channel 2 is read from "cnc-motor-pid-02-1" into
        // slot 10.
        servo_pid_cfg_t &pid = servo_pids[size_t(8 + c)];
        pid.pid_analogue = 0;
        readServoPid(item, pid);
        // The pulse items have no "pid-K" read here, so the gain is set to 0 and does not keep an
        // older value.
        pid.pid_k = 0;
    }
}

void ZelCNC::tabxmodbus_init()
{
    ZelSettingsReader reader(*this);
    const KXmlItem *item = reader.item(QStringLiteral("cnc-xmodbus-cfg"));
    if (!item)
        return;
    // The Host Modbus page reads the item the same way, but takes parity and stop bits
    // through its lists.
    const xmodbus_item_t read = xmodbus_item_t::read(*item);
    xmodbus.enabled = read.enabled;
    xmodbus.baud = read.baud;
    xmodbus.port = read.port;
    xmodbus.timeout = read.timeout;
    xmodbus.retries = read.retries;
    xmodbus.parity = read.parityByLetter();
    xmodbus.stops = read.stopsNumber();
    xmodbus.bits = read.bits;
    // The port is opened only after all the fields are set, and only if a Modbus object exists. A
    // disabled setting is just stored; nothing is closed here.
    if (xmodbus.enabled && modbus())
        modbus()->openModbus();
}

void ZelCNC::tabdebug_init()
{
    ZelSettingsReader reader(*this);
    const KXmlItem *item = reader.item(QStringLiteral("cnc-debug-cfg"));
    if (!item)
        return;
    debug_log_enabled = ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("enabled")));
    // The name is taken over even when logging is disabled, and an item without the attribute
    // empties it.
    debug_log_file = item->attribute(QStringLiteral("filename"));
}
