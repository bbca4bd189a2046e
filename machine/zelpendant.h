#pragma once

#include <QtGlobal>

// ZelPendant: the state of one hand wheel (MPG): the axis it moves, how its raw counter is
// scaled, the last count taken and the step multiplier. Callers hand it absolute counter
// readings; it works out the signed change since the last reading across the counter's wrap,
// refuses jumps no hand can turn, and turns the change into a relative move of one axis
// (ZelCNC::cmdPendantMove of the core object `zelcnc`) or a change of the spindle speed.
//
// A plain value class: the core object holds one of its own and the list of wheels on board
// inputs and encoders by value (ZelCNC::updateWheels). GUI thread, no locking.
//
// Axis codes (`axis`, `axis_type`): 0 no axis (the count is taken); 1 to 8 the axes X, Y, Z, A,
// B, C, U, V (moved); 9 W (the count is taken); 32 to 35 the extra axes (moved); 100 "soft",
// following the pendant's axis selection (setAxis); 101 "spindle", 103 "gp-encoder" and 110
// "thc-z" (the count is taken); 102 "spindle-speed" (changes the spindle speed).
struct ZelPendant {
    // Factor applied to every raw count before use.
    double scale = 1.0;
    // 1 when the distance per count follows the step multiplier, 0 when `step` holds a fixed
    // distance; set by the wheel list.
    qint32 soft_step = 1;
    // Number of the wheel in the core object's wheel list (0 to 7); -1 for no number.
    qint32 wheel_index = -1;
    // Last scaled count taken.
    qint32 last_count = 0;
    // Axis code the wheel moves now.
    quint8 axis = 0;
    // Axis code at the time `last_count` was taken.
    quint8 prev_axis = 0;
    // Step multiplier index 0 to 3: one count moves 0.001, 0.01, 0.1 or 1 unit (mm or degrees)
    // while `step` is negative; any other index moves 0.001.
    quint8 mul = 0;
    // Configured type code (the axis codes).
    quint8 axis_type = 100;
    // A first count has been taken since construction: that one only becomes the reference.
    bool started = false;
    // Fixed distance per count (mm or degrees); a negative value selects the multiplier table.
    // On a spindle-speed wheel one count changes the speed by a quarter of it.
    double step = -1.0;
    // Modulus of the raw counter (the profile's encoder maximum for wired wheels).
    qint32 counter_range = 65536;
    // First input or encoder channel of a wired wheel.
    quint8 input_a = 0;
    // Second input channel, 255 when there is none.
    quint8 input_b = 0;
    // G-variable number fed by a special wheel: 20560 "thc-z", 20561 "spindle-speed", 20562
    // "gp-encoder", 0 otherwise; set by the wheel list.
    qint32 variable = 0;

    // Takes a new raw reading: the scaled change since the last count taken moves the wheel's
    // axis or changes the spindle speed. A jump of more than 100 counts is a bad reading: an
    // operator message, the reading becomes the reference and nothing moves. A move the core
    // object refuses still takes the count.
    void updateMPG(quint32 count);
    // A new reference from a raw reading (times `scale`) without a move, for a caller that
    // re-synchronises with a counter.
    void updateMPG2(quint32 count);
    // A reading of a pendant that reports axis, multiplier and count together (the on-screen
    // pendant, the command server); the count is taken unscaled. A change of axis, or a reading
    // while no axis is selected, only re-references the wheel.
    void parseData(quint8 axis, quint8 mul, quint32 count);
    void setAxis(quint8 code);
    void setMul(quint8 index);
    // The next multiplier index, 0 after 3; returns it.
    int loopMul();
    // `axis_type` = code; the wheel's axis as well for codes below 10, 32 to 35 and from 100.
    void setAxisType(int code);
};
