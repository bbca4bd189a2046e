// The joystick channel's response: dead zone, hysteresis, alarm limits and the cubic curve.
#include <machine/adc_joystick_t.h>

#include <core/numeric.h>

#include <QDebug>
#include <algorithm>
#include <cstdlib>

static const qint64 FullScale = 32500;

bool adc_joystick_t::getValue30k(int &value, int raw, bool boardJogging, bool axisDemand)
{
    if (adc_inputs != 1)
        return false;
    const qint64 high = qint64(p5) - p4;
    const qint64 low = qint64(p3) - p2;
    if (high <= 0 || low <= 0) {
        qDebug() << "adc_joystick_t: channel" << p1 << "of axis" << axis
                 << "disabled: the range beside its dead zone is empty" << p2 << p3 << p4 << p5;
        adc_inputs = 0;
        return false;
    }
    // One percent of the positive range, at least 1 count: a range of 1500 gives 15, one of 50
    // gives 1.
    const qint64 hysteresis = std::max<qint64>(1, high / 100);
    const bool moving = std::llabs(last_deflection) > hysteresis;

    auto stopped = [&] {
        last_deflection = 0;
        value = 0;
        return true;
    };
    // At rest: a jogging board hears 0 while the axis still has a demand; a height control
    // hears one 0 after its last deflection.
    auto rest = [&] {
        if (boardJogging) {
            if (axis < 0 || !axisDemand)
                return false;
            value = 0;
            return true;
        }
        if (axis < 0 && last_deflection != 0)
            return stopped();
        return false;
    };

    // A reading beyond an enabled alarm limit is handled like one in the dead zone: one 0 if the
    // channel was moving.
    if ((ignore_min && raw < alarm_min) || (ignore_max && raw > alarm_max))
        return moving ? stopped() : rest();
    qint64 d = 0;
    if (raw < p3)
        d = std::max<qint64>(raw, p2) - p3;
    else if (raw > p4)
        d = std::min<qint64>(raw, p5) - p4;
    else
        return moving ? stopped() : rest();
    // last_deflection stays as it was here, so small steps add up until their sum passes the
    // hysteresis.
    if (std::llabs(d - last_deflection) <= hysteresis)
        return d != 0 ? false : rest();
    last_deflection = d;
    // Each side is scaled by its own range, and the cube keeps the sign. With high 2000 and d 400,
    // f is 6500, r is 0.2 and value is 0.008 * 32500 = 260.
    const qint64 f = d * FullScale / (d > 0 ? high : low);
    const double r = double(f) / double(FullScale);
    value = iround(r * r * r * double(FullScale));
    return true;
}
