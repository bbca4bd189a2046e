/*
 * Saves and loads one cad3d_settings_t record as JSON, driven by three tables that pair a file key
 * with a pointer to a member. Saving and loading loop over the same tables, so one new row makes a
 * field both written and read. Loading overwrites just the fields it finds, so the caller's record
 * supplies the defaults. Its last step copies dimensions of the selected W shape into the part,
 * using the index just read.
 */
#include <tube/cad3dsettingsfile.h>

#include <core/kglobal.h>
#include <core/numeric.h>
#include <core/tubesettings.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace
{

using S = cad3d_settings_t;

// The member pointer lets one loop reach a different field on each pass through settings.*k.field.
// The field's C++ type decides which of the three tables a setting belongs in.
struct TextKey {
    const char *key;
    QString S::*field;
};

struct NumberKey {
    const char *key;
    double S::*field;
};

// An integer field; `truncate`: toward zero, else half away from zero.
struct IntegerKey {
    const char *key;
    int S::*field;
    // Used on loading only: 2.9 becomes 2 when set and 3 when not. Saving writes the int
    // unchanged.
    bool truncate;
};

const TextKey textKeys[] = {
    {"chartthickness", &S::chartthickness},
    {"tube_shape_cutchart_thickness", &S::tube_shape_cutchart_thickness},
    {"pipe_shape_cutchart_thickness", &S::pipe_shape_cutchart_thickness},
    {"a_shape_cutchart_thickness", &S::a_shape_cutchart_thickness},
    {"c_shape_cutchart_thickness", &S::c_shape_cutchart_thickness},
    {"h_shape_cutchart_thickness", &S::h_shape_cutchart_thickness},
};

const NumberKey numberKeys[] = {
    {"cutspeed", &S::cutspeed},
    {"cutheight", &S::cutheight},
    {"a_shape_leg_long", &S::a_shape_leg_long},
    {"a_shape_leg_short", &S::a_shape_leg_short},
    {"a_shape_thickness", &S::a_shape_thickness},
    {"rect_shape_sizea", &S::rect_shape_sizea},
    {"rect_shape_sizeb", &S::rect_shape_sizeb},
    {"rect_shape_thickness", &S::rect_shape_thickness},
    {"nesting_distance", &S::nesting_distance},
    {"c_shape_size_web", &S::c_shape_size_web},
    {"c_shape_size_flange", &S::c_shape_size_flange},
    {"h_shape_size_web", &S::h_shape_size_web},
    {"h_shape_size_flange", &S::h_shape_size_flange},
    {"pierce_height", &S::pierce_height},
    {"pierce_time", &S::pierce_time},
    {"lead_size", &S::lead_size},
    {"lift_height", &S::lift_height},
    {"corner_speed", &S::corner_speed},
    {"h_web_angle", &S::h_web_angle},
    {"h_web_ramp_up", &S::h_web_ramp_up},
    {"extra_cut", &S::extra_cut},
    {"extra_cut_creep_speed", &S::extra_cut_creep_speed},
    {"probing_offset", &S::probing_offset},
    {"kerfoffset_out", &S::kerfoffset_out},
    {"kerfoffset", &S::kerfoffset},
};

// The key is the file format and may differ from the field's name, as with "piperotation" and
// "chuckposition". Changing a key makes the value in files already saved go unread.
const IntegerKey integerKeys[] = {
    {"current", &S::current, false},
    {"round_shape_sch", &S::round_shape_sch, true},
    {"round_shape_size", &S::round_shape_size, true},
    {"piperotation", &S::tube_pipe_orientation, false},
    {"chuckposition", &S::tube_chuck_position, false},
    {"c_shape_size_idx", &S::c_shape_size_idx, true},
    {"a_shape_size_idx", &S::a_shape_size_idx, true},
    {"h_shape_size_idx", &S::h_shape_size_idx, false},
    {"rect_shape_size_idx", &S::rect_shape_size_idx, false},
    {"shape_type", &S::shape_type, false},
    {"custom_mode", &S::custom_mode, false},
    {"axis_b", &S::AxisB, false},
};

// Toward zero, the int range's ends beyond it (JSON holds no NaN).
int truncatedToInt(double value)
{
    // Casting a double outside the int range is undefined in C++, so both ends are caught before
    // the cast: 3e9 gives 2147483647.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(value));
}

} // namespace

QString cad3dSettingsPath()
{
    return kglobal.profileFolder(kglobal.currentProfile) + QStringLiteral("/cad3d-settings.dat");
}

bool cad3dSaveSettings(const QString &path, const cad3d_settings_t &settings, int pipeType)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("name"), QStringLiteral("cam3d_settings"));
    for (const TextKey &k : textKeys)
        obj.insert(QLatin1String(k.key), settings.*k.field);
    for (const NumberKey &k : numberKeys)
        obj.insert(QLatin1String(k.key), settings.*k.field);
    for (const IntegerKey &k : integerKeys)
        obj.insert(QLatin1String(k.key), settings.*k.field);
    obj.insert(QStringLiteral("pipetype"), pipeType);

    // If the function returns before commit(), the QSaveFile destructor discards the temporary
    // file, which is how the failure paths keep the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCDebug(lcTube).noquote() << "Couldn't open save file::" << path;
        return false;
    }
    const QByteArray text = QJsonDocument(obj).toJson(QJsonDocument::Indented);
    // The order matters: after a short write the || stops before commit(), so incomplete text
    // cannot replace the old file.
    if (file.write(text) != text.size() || !file.commit()) {
        qCDebug(lcTube).noquote() << "Couldn't open save file::" << path << file.errorString();
        return false;
    }
    return true;
}

bool cad3dLoadSettings(const QString &path, cad3d_settings_t &settings, int *pipeType,
                       KPart3d *part)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcTube).noquote() << "Couldn't open project backup file:" << path;
        return false;
    }
    // Text that fails to parse ends up as an empty object. Each lookup below then yields an
    // undefined value, no type check passes, and the call still returns true after the W-shape
    // step.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    const QJsonObject obj = doc.isObject() ? doc.object() : QJsonObject();
    for (const TextKey &k : textKeys) {
        const QJsonValue v = obj.value(QLatin1String(k.key));
        if (v.isString())
            settings.*k.field = v.toString();
    }
    for (const NumberKey &k : numberKeys) {
        const QJsonValue v = obj.value(QLatin1String(k.key));
        if (v.isDouble())
            settings.*k.field = v.toDouble();
    }
    for (const IntegerKey &k : integerKeys) {
        // A missing key gives an undefined value, which fails isDouble() like a wrong type does.
        // Whole numbers pass, as JSON has a single number type.
        const QJsonValue v = obj.value(QLatin1String(k.key));
        if (v.isDouble())
            settings.*k.field = k.truncate ? truncatedToInt(v.toDouble()) : iround(v.toDouble());
    }
    const QJsonValue type = obj.value(QLatin1String("pipetype"));
    if (pipeType && type.isDouble())
        *pipeType = iround(type.toDouble());

    // Must come after the integer loop, which may have replaced h_shape_size_idx. The row is
    // negative for an empty table, and the test below then keeps at() from being called.
    const int row = tubeTableRow(settings.h_shape_size_idx, g_aisc_w_shapes.size());
    if (part && row >= 0) {
        const AiscW_t &shape = g_aisc_w_shapes.at(row);
        part->halfWebThickness = shape.tw * 0.5;
        part->flangeThickness = shape.tf;
        part->filletRadius = shape.k1;
    }
    return true;
}
