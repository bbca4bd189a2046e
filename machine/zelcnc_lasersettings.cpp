/*
 * Fills the laser fields of ZelCNC from configuration items and, when a die board is set, from
 * G-variables. The presets and the die board write to modes fetched by number through
 * getOrCreateLaserMode, so whichever runs last decides the fields that both cover. Preset reading
 * goes item by item through two static helpers, one for the values of a stage and one for the
 * values of the whole mode. The controller settings come from a single item, and after them the
 * die-board block is sent variable by variable through setLaserDieBoardParameter. The marker
 * settings are passed to RimLaserReader.
 */
#include <machine/machineshared.h>
#include <machine/rimlaserreader.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>

#include <core/kxmlitem.h>

#include <QDebug>

// The readers of the laser pages: the fifteen cutting presets, the laser controller with its
// die-board modes, and the laser marker.

// The stage items of each preset of the laser page.
static const char *const LaserStages[] = {"cut", "pierce1", "pierce2", "pierce3"};

// The die-board G-variables: eight parameters of twenty modes each.
static const int DieBoardFirst = 12000;
static const int DieBoardModes = 20;
// Inclusive end of the block: 12000 + 8 * 20 - 1 = 12159.
static const int DieBoardLast = DieBoardFirst + 8 * DieBoardModes - 1;

// Reads one stage item into `stage`. The cutting stage has no time and no end focus; the
// whole numbers of the cutting and first pierce stage are truncated, those of the later pierce
// stages rounded. A number that does not parse leaves its field.
static void readLaserStage(const KXmlItem *item, int s, laser_pierce_cfg &stage)
{
    const bool cut = s == 0;
    // The stage index picks the conversion: 99.7 becomes 99 for stages 0 and 1, but 100 for stages
    // 2 and 3.
    auto whole = [s](double x) { return s < 2 ? Reader::truncated(x) : Reader::rounded(x); };
    auto number = [item](const char *name, double &x) {
        return Reader::real(item->attribute(QLatin1String(name)), x);
    };
    double x = 0;
    if (number("height", x))
        stage.height = x;
    if (number("power", x))
        stage.power = qint16(whole(x));
    if (number("freq", x))
        stage.freq = quint16(whole(x));
    if (number("duty", x))
        stage.duty = qint16(whole(x));
    if (number("gas-type", x))
        stage.gas_type = qint8(whole(x));
    if (number("gas-pressure", x))
        stage.gas_pressure = x;
    // A time on the cut item is parsed but dropped, so the cut stage keeps the value it already
    // had; end-focus below works the same way.
    if (number("time", x) && !cut)
        stage.time = x;
    if (number("focus", x))
        stage.focus = x;
    if (number("end-focus", x) && !cut)
        stage.end_focus = x;
}

// The cut item's mode fields; each is written, 0 or empty when its attribute does not parse.
static void readLaserCutItem(const KXmlItem *item, laser_cutting_mode_t &mode)
{
    auto number = [item](const QString &name) {
        return Reader::realAttribute(item, qPrintable(name), 0.0);
    };
    // These pointer tables let one loop fill four ramp arrays: in round r the digit r completes
    // the attribute name, so dyn-freq2 goes to ramp_freq[2].
    int *const freqs[] = {&mode.ramp_freq[0], &mode.ramp_freq[1], &mode.ramp_freq[2]};
    int *const duties[] = {&mode.ramp_duty[0], &mode.ramp_duty[1], &mode.ramp_duty[2]};
    int *const powers[] = {&mode.ramp_power[0], &mode.ramp_power[1], &mode.ramp_power[2]};
    int *const speeds[] = {&mode.ramp_speed[0], &mode.ramp_speed[1], &mode.ramp_speed[2]};
    for (int r = 0; r < 3; ++r) {
        const QString digit = QString::number(r);
        *freqs[r] = Reader::rounded(number(QStringLiteral("dyn-freq") + digit));
        *duties[r] = Reader::rounded(number(QStringLiteral("dyn-duty") + digit));
        *powers[r] = Reader::rounded(number(QStringLiteral("dyn-power") + digit));
        *speeds[r] = Reader::rounded(number(QStringLiteral("dyn-speed") + digit));
    }
    mode.pierce_type = Reader::rounded(number(QStringLiteral("pierce-type")));
    mode.speed = number(QStringLiteral("speed"));
    mode.speed_y = number(QStringLiteral("speed-y"));
    mode.cut_height_y = number(QStringLiteral("cut-heigth-y"));
    // The number is rounded before the test, so 0.4 leaves the ramp off and 1 turns it on.
    mode.ramp_enabled = Reader::rounded(number(QStringLiteral("ramp"))) != 0;
    mode.ModeName = item->attribute(QStringLiteral("modename"));
}

void ZelCNC::lasersettings_init()
{
    for (int i = 0; i < LaserPresets; ++i) {
        const QString prefix = Reader::indexed(QStringLiteral("cnc-preset%d-laser-"), i);
        laser_cutting_mode_t *mode = getOrCreateLaserMode(i);
        // Must stay in the order of LaserStages, because one index serves both arrays. The cut
        // takes slot 0, so the pierce stages land in pierce[1] to pierce[3] and pierce[0] is not
        // filled here.
        laser_pierce_cfg *const stages[] = {&mode->cut, &mode->pierce[1], &mode->pierce[2],
                                            &mode->pierce[3]};
        for (int s = 0; s < 4; ++s) {
            // The stage items keep their values in the attributes; the value is always 0.
            if (const KXmlItem *item = addItem(prefix + QLatin1String(LaserStages[s]), 0.0))
                readLaserStage(item, s, *stages[s]);
        }
        // The cut item is read twice: the loop took its stage values into mode->cut, and this
        // takes the values that belong to the whole mode. It follows the loop because addItem is
        // called for the cut item there.
        if (const KXmlItem *item = Reader(*this).item(prefix + QLatin1String("cut")))
            readLaserCutItem(item, *mode);
    }
}

void ZelCNC::tablaser_init()
{
    // Without this item every controller field keeps its earlier value, including laser_die_board,
    // which is still tested below.
    if (const KXmlItem *item = Reader(*this).item(QStringLiteral("cnc-laser-control-config"))) {
        auto decimal = [item](const char *name, int fallback) {
            return Reader::decimalAttribute(item, name, fallback);
        };
        // Surrounding blanks are removed before parsing, and n starts at 0 because these
        // attributes have no fallback of their own.
        auto trimmedDecimal = [item](const char *name) {
            int n = 0;
            Reader::decimal(item->attribute(QLatin1String(name)).simplified(), n);
            return n;
        };
        auto number = [item](const char *name, double fallback) {
            return Reader::realAttribute(item, name, fallback);
        };
        // Takes text with a fraction and rounds it, so 59.6 gives 60; the fallback applies only
        // when the text is not a number.
        auto rounded = [item](const char *name, int fallback) {
            double x = 0;
            return Reader::real(item->attribute(QLatin1String(name)), x) ? Reader::rounded(x)
                                                                         : fallback;
        };
        laser_speed_min = trimmedDecimal("speed-min");
        laser_cutting = Reader::yesFlag(item->attribute(QStringLiteral("laser-cutting")));
        laser_speed_max = trimmedDecimal("speed-max");
        laser_pwm_min = decimal("pwm-min", 0);
        laser_pwm_max = decimal("pwm-max", 0);
        laser_enabled = Reader::yesFlag(item->attribute(QStringLiteral("enabled")));
        laser_out_on = decimal("laser-on", 31);
        laser_out_beam = decimal("laser-beam", 30);
        // When the attributes give no number, gas1 and gas2 share 29, while air, o2 and n2 share
        // 23.
        laser_out_gas1 = decimal("laser-gas1", 29);
        laser_out_gas2 = decimal("laser-gas2", 29);
        laser_out_air = decimal("laser-air", 23);
        laser_out_o2 = decimal("laser-o2", 23);
        laser_out_n2 = decimal("laser-n2", 23);
        laser_channel_air = decimal("channel-air", 0);
        laser_channel_o2 = decimal("channel-o2", 0);
        laser_channel_n2 = decimal("channel-n2", 0);
        laser_ratio_air = number("ratio-air", 1.0);
        laser_ratio_o2 = number("ratio-o2", 1.0);
        laser_ratio_n2 = number("ratio-n2", 1.0);
        laser_pwm_channel = decimal("channel", 4);
        laser_dac_channel = decimal("channel-dac", 8);
        laser_hc_channel = decimal("hc-channel", 0);
        laser_die_board = decimal("die-board", 0);
        laser_initial_height = number("initial-height", 0.0);
        qDebug() << "###LaserCfg.InitialHeight=" << double(laser_initial_height);
        laser_initial_ref = number("initial-ref", 0.0);
        xml_cfg.laser_max_position = number("max-position", 0.0);
        xml_cfg.laser_min_position = number("min-position", 0.0);
        xml_cfg.laser_focus_speed = number("focus-speed", 1000.0);
        xml_cfg.laser_atime = number("atime", 0.02);
        double probing = 0;
        // Unlike the hc values below, the fraction is cut off here: 499.9 gives 499.
        laser_probing_speed =
            Reader::real(item->attribute(QStringLiteral("probing-speed")), probing)
                ? Reader::truncated(probing)
                : 500;
        laser_hc_kp_plus = rounded("hc-kp-plus", 60);
        laser_hc_kp_minus = rounded("hc-kp-minus", 60);
        laser_hc_ki_plus = rounded("hc-ki-plus", 30);
        laser_hc_ki_minus = rounded("hc-ki-minus", 30);
        laser_hc_speed = rounded("hc-speed", 2000);
        laser_hc_acceleration = rounded("hc-acceleration", 2000);
        laser_mode = decimal("default-die-mode", 0);
    }
    // With 0 the modes keep what the presets gave them. Otherwise the loop below overwrites the
    // shared fields, so running lasersettings_init afterwards would put preset values such as
    // speed back over the die-board ones.
    if (laser_die_board == 0)
        return;
    for (int v = DieBoardFirst; v <= DieBoardLast; ++v)
        setLaserDieBoardParameter(v, getFVariable(v));
    // Comes after the loop so that the default mode is handed on with its die-board values already
    // in place.
    cutprocessLaser2vars(getOrCreateLaserMode(laser_mode));
}

// Stores one G-variable in its mode: the block of twenty gives the parameter, the place within the
// block gives the mode. For 12045, 45 / 20 = 2 selects speed_y and 12045 % 20 = 5 selects mode 5.
void ZelCNC::setLaserDieBoardParameter(int n, double value)
{
    // Other variables are ignored. This check also protects the default branch below, where 12160
    // would otherwise end up as a pierce time.
    if (n < DieBoardFirst || n > DieBoardLast)
        return;
    // The remainder is taken from n itself, which works only while DieBoardFirst is a multiple of
    // DieBoardModes; a start at 12010 would make the first variable mode 10.
    laser_cutting_mode_t &mode = *getOrCreateLaserMode(n % DieBoardModes);
    switch ((n - DieBoardFirst) / DieBoardModes) {
    case 0:
        mode.cut.power = qint16(Reader::truncated(value));
        break;
    case 1:
        mode.speed = value;
        break;
    case 2:
        mode.speed_y = value;
        break;
    case 3:
        mode.cut.height = value;
        break;
    case 4:
        mode.cut_height_y = value;
        break;
    case 5:
        mode.cut.freq = quint16(Reader::truncated(value));
        break;
    case 6:
        mode.cut.duty = qint16(Reader::truncated(value));
        break;
    // After the range check only parameter 7 gets here, variables 12140 to 12159: the time of the
    // last pierce stage.
    default:
        mode.pierce[3].time = value;
        break;
    }
}

void ZelCNC::tabrim2laser_init()
{
    // A missing item leaves rim_laser_control as it was.
    if (const KXmlItem *item = Reader(*this).item(QStringLiteral("cnc-rimlaser-config")))
        RimLaserReader::read(item, rim_laser_control);
}
