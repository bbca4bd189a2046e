/*
 * Copies the settings of several machine kinds from the configuration items into the core object's
 * members. Each reader looks up its items through Reader, and a missing main item usually leaves
 * the members as they were; the gear cutter sets defaults of its own instead. The height map
 * reader also starts the gear cutter reader, so one call covers both. The printer's code lists and
 * temperature charts are kept by its reader and handed out later by printer3dMList and
 * getInterpolation, which therefore depend on that reader having run.
 */
#include <machine/heightmaplogsettings.h>
#include <machine/kflatbedcorrectionbase.h>
#include <machine/machineshared.h>
#include <machine/printer3dtext.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>

#include <core/kxmlitem.h>

#include <cmath>

// The readers of the further machine kinds and processes: tangential knife, camera, height
// map, gear cutter, lathe, flatbed correction and 3D printer; and what the NC parser reads of
// the lathe and the 3D printer.

// The knife's turn angles are set in degrees.
static double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

void ZelCNC::tabknife_init()
{
    Reader reader(*this);
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-tangent-knife-enable"))) {
        knife_enabled = Reader::flag(item->Value);
        knife_glass = Reader::oneFlag(item->attribute(QStringLiteral("glass"))) ? 1 : 0;
        knife_gcode_support = Reader::yesFlag(item->attribute(QStringLiteral("gcode-support")));
        knife_gcode_forced = Reader::yesFlag(item->attribute(QStringLiteral("gcode-forced")));
    }
    // Written even when the knife item is missing, so 7005 always agrees with the member.
    setVariable(7005, knife_enabled ? 1 : 0);
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-tangent-knife-min-angle"))) {
        // Both angles take the item's value first, so a missing or unreadable "min2" leaves them
        // equal. A value of 10 with "min2" of 20 gives about 0.1745 and 0.3491 radians.
        knife_min_angle = knife_min_angle2 = radians(item->Value);
        double min2 = 0;
        if (Reader::real(item->attribute(QStringLiteral("min2")), min2))
            knife_min_angle2 = radians(min2);
    }
    reader.readValue(QStringLiteral("cnc-gvariable-5456"), knife_home_angle);
    reader.readRounded(QStringLiteral("cnc-tangent-knife-z-programming"), knife_z_programming);
}

void ZelCNC::tabcamera_init()
{
    const KXmlItem *item = Reader(*this).item(QStringLiteral("cnc-camera-interface"));
    if (!item)
        return;
    auto attribute = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    Reader::real(attribute("pixel2len-x"), camera_settings.pixel2len_x);
    Reader::real(attribute("pixel2len-y"), camera_settings.pixel2len_y);
    Reader::decimal(attribute("min-ref"), camera_min_ref);
    // The correction of a 4:3 sensor, kept as this decimal (not exactly 4/3).
    camera_settings.sensor_correction =
        Reader::yesFlag(attribute("sensor-correction")) ? 1.33333333 : 1.0;
}

void ZelCNC::tabheightmap_init()
{
    if (const KXmlItem *item = Reader(*this).item(QStringLiteral("cnc-height-map")))
        HeightMapLogSettings::apply(HeightMapLogSettings::read(item), m_heightMap);
    // Runs whether or not there is a height map item.
    tabgearcutting_init();
}

void ZelCNC::tabgearcutting_init()
{
    const KXmlItem *item = Reader(*this).item(QStringLiteral("cnc-gear-cutter-cfg"));
    if (!item) {
        // Without the item both ratios are 0, whereas an item that merely lacks a ratio attribute
        // gets 1.0 for it below.
        gear_encoder = 7;
        gear_l_ratio = 0;
        gear_r_ratio = 0;
        gear_sync_filter = 32.0;
        return;
    }
    gear_sync_filter = Reader::decimalAttribute(item, "sync-filter", 32);
    gear_encoder = Reader::decimalAttribute(item, "encoder", 7);
    gear_l_ratio = Reader::realAttribute(item, "l-ratio", 1.0);
    gear_r_ratio = Reader::realAttribute(item, "r-ratio", 1.0);
}

void ZelCNC::tablathe_init()
{
    Reader reader(*this);
    double gearRatio = 0;
    // Read into a local first, so the factor in use changes only when the item gives a value.
    if (reader.readValue(QStringLiteral("cnc-gvariable-5716"), gearRatio))
        spindle_speed_factor = gearRatio;
    KXmlItem *item = Reader(*this).item(QStringLiteral("cnc-lathe-config"));
    if (!item)
        return;
    auto attribute = [item](const char *name) { return item->attribute(QLatin1String(name)); };

    // Parts that are not whole numbers are left out: "1", "x" and "3" give the tools 1 and 3.
    QVector<int> tools;
    for (const QString &part : Reader::keepEmptyList(attribute("tools"))) {
        int tool = 0;
        if (Reader::decimal(part, tool))
            tools.append(tool);
    }
    int multiplier = 0;
    const QString acc = attribute("thread-acc-multiplier");
    if (!acc.isEmpty() && Reader::decimal(acc, multiplier)) {
        lathe_thread_acc_multiplier = multiplier;
    } else {
        // A missing or unreadable multiplier is written back to the item as "1" and the item
        // marked as changed, so the document and the member agree on the default.
        item->setAttribute(QStringLiteral("thread-acc-multiplier"), QStringLiteral("1"));
        markItemChanged(item);
        lathe_thread_acc_multiplier = 1.0;
    }
    int n = 0;
    if (Reader::decimal(attribute("g96-max-speed"), n))
        lathe_g96_max_speed = n;
    if (Reader::decimal(attribute("g96-mode"), n))
        lathe_g96_mode = n;
    lathe_x_diameter = Reader::yesFlag(attribute("x-diameter"));
    lathe_infeed = Reader::decimalAttribute(item, "infeed", 0);
    Reader::decimal(attribute("t-format"), lathe_t_format);

    // The tool list is taken over only under a lathe profile, compared without regard to case;
    // under another profile the existing list stays, although the other lathe settings above have
    // been set.
    const KXmlItem *profile = Reader(*this).item(QStringLiteral("cnc-profile"));
    if (profile && profile->TextValue.toLower() == QLatin1String("lathe")) {
        // The NC parser reads the list on its own thread.
        QMutexLocker lock(&m_toolsConfigLock);
        tools_config_list = tools;
    }
}

void ZelCNC::tabflatbedcorrection_init()
{
    KFlatbedCorrectionBase *correction = flatbedCorrection();
    if (!correction)
        return;
    flatbed_correction_cfg_t &cfg = correction->config();
    if (const KXmlItem *item =
            Reader(*this).item(QStringLiteral("cnc-flatbed-correction-enabled"))) {
        cfg.enabled = Reader::flag(item->Value);
        cfg.reference_z = 0;
        Reader::real(item->attribute(QStringLiteral("ref-z")).simplified(), cfg.reference_z);
    }
    // Emptied first, so that reading the settings again does not add the points a second time.
    cfg.points.clear();
    // A coordinate a point does not give is taken from the point before it.
    double x = 0;
    double y = 0;
    double z = 0;
    // Numbers 0 to 299 are tried and gaps are skipped, not taken as the end. The coordinates carry
    // over: after (0, 0, 1.2), a point that gives only x = 100 becomes (100, 0, 1.2).
    for (int k = 0; k < 300; ++k) {
        const KXmlItem *item = Reader(*this).item(
            Reader::indexed(QStringLiteral("cnc-flatbed-correction-point-%02d"), k));
        if (!item)
            continue;
        Reader::real(item->attribute(QStringLiteral("x")).simplified(), x);
        Reader::real(item->attribute(QStringLiteral("y")).simplified(), y);
        Reader::real(item->attribute(QStringLiteral("z")).simplified(), z);
        cfg.points.append(X3Point(x, y, z));
    }
}

void ZelCNC::tab3dprinter_init()
{
    const KXmlItem *item = Reader(*this).item(QStringLiteral("cnc-3dprint-cfg"));
    if (!item)
        return;
    auto attribute = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    printer3d_cfg.printer_enabled = Reader::yesFlag(attribute("enabled"));
    printer3d_cfg.ntc1_table = Printer3dText::chartFromAttribute(attribute("NTC1"));
    printer3d_cfg.ntc2_table = Printer3dText::chartFromAttribute(attribute("NTC2"));
    printer3d_cfg.mlist1 = Printer3dText::mList(attribute("Mlist1"));
    printer3d_cfg.mlist2 = Printer3dText::mList(attribute("Mlist2"));
}

// Only 1 and 2 name a list; another number gives an empty one.
QVector<int> ZelCNC::printer3dMList(int which) const
{
    if (which == 1)
        return printer3d_cfg.mlist1;
    if (which == 2)
        return printer3d_cfg.mlist2;
    return QVector<int>();
}

double ZelCNC::getInterpolation(int which, double degrees) const
{
    if (which == 1)
        return getInterpolation(&printer3d_cfg.ntc1_table, degrees);
    if (which == 2)
        return getInterpolation(&printer3d_cfg.ntc2_table, degrees);
    // Another number passes no chart, which yields 0.
    return getInterpolation(nullptr, degrees);
}

// Interpolates linearly between the two points around x; the chart must be sorted by rising x.
// With the points (100, 10) and (200, 30), 150 gives 10 + 50 * 20 / 100 = 20. At or below the
// first point the result is that point's y, but beyond the last it is 0, not the last y, as it is
// for an empty chart.
double ZelCNC::getInterpolation(const QVector<point_2d_t> *chart, double x)
{
    if (!chart)
        return 0.0;
    for (int i = 0; i < chart->size(); ++i) {
        const point_2d_t &point = chart->at(i);
        if (x > point.x)
            continue;
        if (i == 0)
            return point.y;
        const point_2d_t &previous = chart->at(i - 1);
        const double dx = point.x - previous.x;
        // Here x lies above the previous point and not above this one, so dx is positive; the test
        // keeps two nearly coinciding points from dividing by a tiny number.
        if (std::fabs(dx) <= 1e-9)
            return point.y;
        return previous.y + (x - previous.x) * (point.y - previous.y) / dx;
    }
    return 0.0;
}
