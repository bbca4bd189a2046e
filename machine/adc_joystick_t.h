#pragma once

#include <QtGlobal>

// adc_joystick_t: one analogue joystick channel of the core object (the joystick jog's JoyJog
// record), set from the profile's "pendant-joystick-" items and sampled by the joystick jog
// check of the main loop every 200 ms. Values are raw counts of the analogue input table.
// GUI thread.
//
// The fields as the jog reads them, in the order the item gives them:
//   kind             type        dead zone low   p3
//   axis             axis        dead zone high  p4
//   enabled          adc_inputs  maximum         p5
//   channel          p1          alarm-low check   ignore_min
//   minimum          p2          alarm-high check  ignore_max
//   alarm low, high  alarm_min, alarm_max
struct adc_joystick_t {
    // 0 off, 1 an axis, 2 the torch height control, 3 the height control of an external unit.
    int type = 0;
    // 0 to 5 for x, y, z, a, b, c; -1 for the height controls.
    int axis = 0;
    // 1 when the source is the board's ADC inputs: the channel is sampled.
    int adc_inputs = 0;
    int p1 = 0;
    int p2 = 0;
    int alarm_min = -1;
    int alarm_max = 4096;
    int p3 = 0;
    int p4 = 0;
    int p5 = 0;
    bool ignore_min = false;
    bool ignore_max = false;
    // The deflection last turned into an output: raw counts from the edge of the dead zone.
    qint64 last_deflection = 0;

    // One sample `raw` of the channel. True with `value` the new output in -32500..32500, a
    // cubic response to the deflection; false when there is nothing new to send. A deflection
    // that moves by no more than 1 % of the positive range sends nothing. `boardJogging`: the
    // board reports a jog (state 51 or 109); `axisDemand`: the channel's axis has a jog demand.
    // A channel whose range on either side of the dead zone is zero or negative is disabled,
    // with a debug line.
    bool getValue30k(int &value, int raw, bool boardJogging, bool axisDemand);
};
