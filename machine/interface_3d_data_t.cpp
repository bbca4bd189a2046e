/*
 * Finds the place of a text sub-field through two small tables, the colours first and then the
 * single numbers. The rows point into the object itself, so a match writes the member directly,
 * and floatOrZero turns each part into a finite number.
 */
#include <machine/interface_3d_data_t.h>

#include <QStringList>
#include <cmath>
#include <cstring>

namespace
{

// Blank, malformed or out-of-range text gives 0, so "0.5;;1;1" sets the second component to 0.
float floatOrZero(const QString &text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    // "nan" and "inf" read as numbers; the drawing must not get them.
    return ok && std::isfinite(value) ? value : 0.0f;
}

} // namespace

bool interface_3d_data_t::setField(const QString &subField, const QString &value)
{
    const QStringList parts = value.split(QLatin1Char(';'));
    struct Colour {
        const char *name;
        float *place;
    };
    const Colour colours[] = {{"color-background", background_color},
                              {"color-g123", path_color},
                              {"color-current-pointer", current_pointer_color},
                              {"color-program-pointer", program_pointer_color},
                              {"color-dimension", dimension_color}};
    for (const Colour &c : colours) {
        if (subField != QLatin1String(c.name))
            continue;
        if (parts.size() == 4)
            for (int i = 0; i < 4; ++i)
                c.place[i] = floatOrZero(parts.at(i));
        // The name was recognised, so "1;0;0" with its three parts still returns true although no
        // component changed.
        return true;
    }
    struct Single {
        const char *name;
        float *place;
    };
    const Single singles[] = {{"width-dimension-line", &width_dimension_line},
                              {"width-line-g0", &width_line_g0},
                              {"width-line-g123", &width_line_g123},
                              {"dimension-font-size", &dimension_font_size}};
    for (const Single &s : singles) {
        // split gives at least one part even for an empty value, so first() has an element to
        // return.
        if (subField == QLatin1String(s.name)) {
            *s.place = floatOrZero(parts.first());
            return true;
        }
    }
    return false;
}
