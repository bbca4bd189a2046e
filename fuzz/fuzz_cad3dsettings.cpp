// Fuzz target: the tube CAD settings file ("cad3d-settings.dat", JSON) through its loader into
// a record, saved and loaded again into a fresh record: the two records must be the same on
// every saved field. The record then goes to the settings page, and every editable display is
// typed back with its value: no field may then lie outside its clamp. Whatever the bytes hold
// (no JSON, keys of the wrong type, huge numbers, NaN texts, W-shape rows past the table): no
// crash, hang or undefined behaviour.
#include "fuzzsupport.h"

#include <core/tubesettings.h>
#include <screen/klabel.h>
#include <tube/cad3dsettings.h>
#include <tube/cad3dsettingsfile.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/kpart3d.h>

#include <QApplication>
#include <QFile>

#include <cmath>
#include <cstring>

namespace
{

bool sameSavedFields(const cad3d_settings_t &a, const cad3d_settings_t &b)
{
    // Every saved field, compared bit for bit: the file holds no NaN, so equal bits are equal.
    const auto same = [](const auto &x, const auto &y) {
        return std::memcmp(&x, &y, sizeof(x)) == 0;
    };
    return a.chartthickness == b.chartthickness
           && a.tube_shape_cutchart_thickness == b.tube_shape_cutchart_thickness
           && a.pipe_shape_cutchart_thickness == b.pipe_shape_cutchart_thickness
           && a.a_shape_cutchart_thickness == b.a_shape_cutchart_thickness
           && a.c_shape_cutchart_thickness == b.c_shape_cutchart_thickness
           && a.h_shape_cutchart_thickness == b.h_shape_cutchart_thickness
           && same(a.current, b.current) && same(a.cutspeed, b.cutspeed)
           && same(a.cutheight, b.cutheight) && same(a.a_shape_leg_long, b.a_shape_leg_long)
           && same(a.a_shape_leg_short, b.a_shape_leg_short)
           && same(a.a_shape_thickness, b.a_shape_thickness)
           && same(a.round_shape_sch, b.round_shape_sch)
           && same(a.round_shape_size, b.round_shape_size)
           && same(a.rect_shape_sizea, b.rect_shape_sizea)
           && same(a.rect_shape_sizeb, b.rect_shape_sizeb)
           && same(a.rect_shape_thickness, b.rect_shape_thickness)
           && same(a.tube_pipe_orientation, b.tube_pipe_orientation)
           && same(a.tube_chuck_position, b.tube_chuck_position)
           && same(a.nesting_distance, b.nesting_distance)
           && same(a.c_shape_size_idx, b.c_shape_size_idx)
           && same(a.a_shape_size_idx, b.a_shape_size_idx)
           && same(a.h_shape_size_idx, b.h_shape_size_idx)
           && same(a.rect_shape_size_idx, b.rect_shape_size_idx)
           && same(a.c_shape_size_web, b.c_shape_size_web)
           && same(a.c_shape_size_flange, b.c_shape_size_flange)
           && same(a.h_shape_size_web, b.h_shape_size_web)
           && same(a.h_shape_size_flange, b.h_shape_size_flange)
           && same(a.pierce_height, b.pierce_height) && same(a.pierce_time, b.pierce_time)
           && same(a.shape_type, b.shape_type) && same(a.lead_size, b.lead_size)
           && same(a.lift_height, b.lift_height) && same(a.corner_speed, b.corner_speed)
           && same(a.h_web_angle, b.h_web_angle) && same(a.h_web_ramp_up, b.h_web_ramp_up)
           && same(a.extra_cut, b.extra_cut)
           && same(a.extra_cut_creep_speed, b.extra_cut_creep_speed)
           && same(a.probing_offset, b.probing_offset) && same(a.custom_mode, b.custom_mode)
           && same(a.kerfoffset_out, b.kerfoffset_out) && same(a.kerfoffset, b.kerfoffset)
           && same(a.AxisB, b.AxisB);
}

// The page shows the record and every editable display is typed back with its own value (a
// blank after it, so that the page reads it).
void typeBack(cad3d_settings_t &settings)
{
    static CAD3DSettings *page = new CAD3DSettings(nullptr);
    cad3d_settings = settings;
    page->refreshSettings();
    if (!(cad3d_settings.h_web_angle >= 35.0 && cad3d_settings.h_web_angle <= 45.0))
        zelFuzzFail("the page shows a web angle outside 35 to 45");
    for (auto it = page->displays.cbegin(); it != page->displays.cend(); ++it) {
        if (it.value()->readOnly)
            continue;
        it.value()->setText(QString::number(it.value()->value, 'g', 17) + QLatin1Char(' '));
    }
    page->settingsChanged();
    const cad3d_settings_t &s = cad3d_settings;
    if (!(s.h_web_angle >= 35.0 && s.h_web_angle <= 45.0))
        zelFuzzFail("an edit leaves the web angle outside 35 to 45");
    if (!(s.extra_cut_creep_speed >= 10.0 && s.extra_cut_creep_speed <= 100.0))
        zelFuzzFail("an edit leaves the creep speed outside 10 to 100");
    if (!(s.kerfoffset_out >= 0.0004))
        zelFuzzFail("an edit leaves the outside kerf below 0.0004");
    for (double v : {s.cutspeed, s.cutheight, s.kerfoffset, s.pierce_height, s.pierce_time,
                     s.lead_size, s.lift_height, s.corner_speed, s.extra_cut, s.h_web_ramp_up,
                     s.probing_offset})
        if (!std::isfinite(v))
            zelFuzzFail("an edit leaves a value that is not finite");
}

} // namespace

// The settings page needs a widget application, on the offscreen platform unless another is
// asked for.
ZEL_FUZZ_APPLICATION(cad3dsettings)(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

ZEL_FUZZ_TARGET(cad3dsettings)(const uint8_t *data, size_t size)
{
    // A settings file of every key is far below this.
    constexpr size_t MaxInputBytes = 16 * 1024;
    zelFuzzStart();
    if (size > MaxInputBytes)
        return 0;
    // Two W-shape rows: an index past them takes row 0.
    if (g_aisc_w_shapes.isEmpty()) {
        g_aisc_w_shapes.resize(2);
        g_aisc_w_shapes[1].tw = 0.5;
    }
    const QString path = zelFuzzFolder() + QStringLiteral("/cad3d-settings.dat");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            zelFuzzFail("the input file cannot be written");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    cad3d_settings_t settings;
    int pipeType = 100;
    KPart3d part;
    if (!cad3dLoadSettings(path, settings, &pipeType, &part))
        zelFuzzFail("a settings file that exists does not load");
    if (part.halfWebThickness != 0.0 && part.halfWebThickness != 0.25)
        zelFuzzFail("the tube part took a W-shape row the table does not hold");

    const QString again = zelFuzzFolder() + QStringLiteral("/again.dat");
    if (!cad3dSaveSettings(again, settings, pipeType))
        zelFuzzFail("the settings cannot be saved");
    cad3d_settings_t reloaded;
    int pipeTypeAgain = 0;
    if (!cad3dLoadSettings(again, reloaded, &pipeTypeAgain) || pipeTypeAgain != pipeType)
        zelFuzzFail("saved settings do not load back");
    if (!sameSavedFields(settings, reloaded))
        zelFuzzFail("saved settings load back otherwise");
    typeBack(settings);
    return 0;
}
