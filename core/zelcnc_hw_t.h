#pragma once

#include <QtGlobal>
#include <cstddef>

// The hardware status record of a board: its inputs and outputs, PWM, ADC and DAC values, the
// running PLC procedure and at most one message with its parameters. The main board and the
// external units build it from their 'H' packets; job control, the PLC, the screens and the
// process control read it. Packed, host (little-endian) order.
#pragma pack(push, 1)
struct zelcnc_hw_t {
    quint32 inputs[2];  // inputs 0 to 31 and 32 to 63
    quint64 inputs_ext; // the extended input block (firmware 17.01 and later)
    quint32 outputs[2]; // outputs 0 to 31 and 32 to 63
    quint64 inputs_hi;  // inputs 64 to 127
    quint32 inputs_top; // inputs 128 to 159
    quint16 pwm[8];
    quint16 adc[8];
    quint16 panel[7]; // the serial key panel's values; no packet carries them
    quint16 dac[2];
    quint16 plc_proc; // the running PLC procedure, 0 when none
    quint16 msg_code; // 0: no message
    quint8 msg_param[8];
};
#pragma pack(pop)

static_assert(offsetof(zelcnc_hw_t, inputs_ext) == 8, "zelcnc_hw_t layout");
static_assert(offsetof(zelcnc_hw_t, outputs) == 16, "zelcnc_hw_t layout");
static_assert(offsetof(zelcnc_hw_t, inputs_hi) == 24, "zelcnc_hw_t layout");
static_assert(offsetof(zelcnc_hw_t, inputs_top) == 32, "zelcnc_hw_t layout");
static_assert(offsetof(zelcnc_hw_t, pwm) == 36, "zelcnc_hw_t layout");
static_assert(offsetof(zelcnc_hw_t, msg_param) == 90, "zelcnc_hw_t layout");
