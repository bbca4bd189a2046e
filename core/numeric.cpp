/*
 * Provides small stateless helpers for rounding, controller scaling and number parsing. The 12-bit
 * conversions share clamp12(), and two functions read ratios from the core object, using 1.0 when
 * there is none.
 */
#include <core/numeric.h>
#include <core/zelcncbase.h>

#include <QString>

#include <climits>
#include <cmath>

int iround(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = std::round(value);
    // The ends are tested before the cast, because converting a double outside the int range is
    // undefined.
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

// `scale` must not be 0, as the result is divided by it.
double round_to(double value, double scale)
{
    // std::round takes halves away from zero.
    return std::round(value * scale) / scale;
}

int iround(float value)
{
    return iround(static_cast<double>(value));
}

int sign(double value)
{
    return value < 0 ? -1 : 1;
}

int sign(float value)
{
    return value < 0 ? -1 : 1;
}

int sign(int value)
{
    return value < 0 ? -1 : 1;
}

double sqr(double value)
{
    return value * value;
}

double sqr2(double a, double b)
{
    return a * a + b * b;
}

static int clamp12(long value)
{
    if (value < 0)
        return 0;
    if (value > 4095)
        return 4095;
    return static_cast<int>(value);
}

int percentTo12bit(short percent)
{
    if (percent > 100)
        return 4095;
    // The product is formed before the division to keep precision, and the remainder is cut off:
    // 50 percent gives 204750 / 100, thus 2047.
    return clamp12(long(percent) * 4095 / 100);
}

int powerTo12bit(short power)
{
    return clamp12(long(power) * 4095 / 3000);
}

int pressureTo12bit(double pressure, int gas)
{
    double ratio = 1.0;
    if (zelcnc) {
        if (gas == 1)
            ratio = zelcnc->airRatio();
        else if (gas == 2)
            ratio = zelcnc->nitrogenRatio();
        else
            ratio = zelcnc->oxygenRatio();
    }
    // With a ratio of 1, 2.5 bar gives 2500. iround() saturates, so a huge pressure still ends at
    // 4095.
    return clamp12(iround(pressure * 1000.0 * ratio));
}

double accelCorrectionRatio(double a, double b)
{
    if (b < 0.001)
        return 1.0;
    const double r = a / b;
    if (r > 1.0 || r < 0.0)
        return 1.0;
    const double arcOverride = zelcnc ? zelcnc->arcOverrideRatio() : 1.0;
    // With a = 2, b = 8 and an override of 0.5, the result is 0.5 rather than 0.25.
    return r > arcOverride ? r : arcOverride;
}

bool readProfileNumber(const QString &text, double &value)
{
    bool ok = false;
    const int integer = text.toInt(&ok, 0);
    if (ok) {
        value = integer;
        return true;
    }
    // "nan" and "inf" convert, but no item value may be one of them: clamping and steps
    // would carry them to the controller.
    return readFiniteNumber(text, value);
}

bool readFiniteNumber(const QString &text, double &value)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

double radiansToAngleUnit(int unit, double radians)
{
    switch (unit) {
    case 0:
        return radians * 57.29577951308232;
    case 2:
        return radians * 63.66197723675813;
    default:
        return radians;
    }
}

bool readCStyleInt(const QString &text, int &value)
{
    bool ok = false;
    const int number = text.toInt(&ok, 0);
    if (ok)
        value = number;
    return ok;
}

bool readDecimalInt(const QString &text, int &value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok)
        value = number;
    return ok;
}
