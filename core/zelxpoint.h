#pragma once

#include <QString>

class KFlipTransformation;

constexpr int NUM_AXES_XPOINT = 9;

// A machine point: one value per axis in the order x y z a b c u v w (index 0 to 8). Linear
// axes in machine units (mm, or inches on an inch machine), rotary axes in radians. A plain
// value, copied and compared field by field.
class ZelXPoint
{
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double u = 0.0;
    double v = 0.0;
    double w = 0.0;

    ZelXPoint() = default;
    ZelXPoint(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // Axis i (0..8); 0 for an index outside the range.
    double get(int i) const
    {
        return (i >= 0 && i < NUM_AXES_XPOINT) ? this->*s_axes[i] : 0.0;
    }
    // Writes axis i. A negative index is ignored; one above 8 is ignored and logged.
    void set(int i, double value)
    {
        if (i >= 0 && i < NUM_AXES_XPOINT)
            this->*s_axes[i] = value;
        else if (i >= NUM_AXES_XPOINT)
            setOutOfRange(i, value);
    }
    // Sets every axis to zero.
    void clear();

    // "(x, y, z, ...)" of the first n axes: x, y and z with six decimals, further axes with
    // three significant digits, rotary axes in degrees.
    QString out(int n) const;

    // Applies a job transform to x, y and c: mirror, swap, rotation by the sheet, general and
    // program angles, scale. The C axis turns with the part.
    void flip(const KFlipTransformation *t);

    bool operator==(const ZelXPoint &o) const;
    bool operator!=(const ZelXPoint &o) const { return !(*this == o); }

private:
    static void setOutOfRange(int i, double value);
    static constexpr double ZelXPoint::*s_axes[NUM_AXES_XPOINT] = {
        &ZelXPoint::x, &ZelXPoint::y, &ZelXPoint::z, &ZelXPoint::a, &ZelXPoint::b,
        &ZelXPoint::c, &ZelXPoint::u, &ZelXPoint::v, &ZelXPoint::w};
};
