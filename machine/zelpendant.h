#pragma once

#include <QtGlobal>

// ZelPendant: the state of one hand wheel (MPG). The core object holds its own wheel and the
// list of wheels on board inputs by value; a wheel's count changes become step moves of the
// core object (`zelcnc`). GUI thread.
struct ZelPendant {
    // Multiplier of raw counts.
    double count_scale = 1.0;
    int follows_jog_step = 1;
    int wheel_index = -1;
    unsigned last_count = 0;
    int axis = 0;
    int last_axis = 0;
    // 0 to 3: one count moves 0.001, 0.01, 0.1 or 1 unit while the step is negative.
    int multiplier = 0;
    // 1 to 9 the axes x to w, 32 and 33 the extra axes, 100 soft step, 101 spindle, 102 spindle
    // speed, 103 general-purpose encoder, 110 height-control Z.
    quint8 axis_selector = 100;
    // Travel per count (machine units); -1 selects the pendant's multiplier ladder.
    double step_size = -1.0;
    int counter_range = 65536;
    quint8 input_a = 0;
    quint8 input_b = 0;
    int wheel_code = 0;
    // Whether the wheel has taken a count: the first one it takes only becomes the reference,
    // so that a wheel read for the first time does not move the machine by its whole count.
    bool counted = false;

    // Stores the axis selector; the axes (1 to 9), the extra axes (32 to 35) and the codes from
    // 100 up also become the wheel's current axis.
    void setAxisType(int code);
    // The axis the wheel moves: 1 to 8 the axes x to v, 32 to 35 the extra axes; other codes
    // are not stored.
    void setAxis(int code);
    static bool isMovingAxis(int code);
    // The most counts one wheel event moves: a hand turns no further between two readings.
    static constexpr qint64 MaxCountsPerEvent = 100;
    // A change of counts as far as one event moves: beyond the bound the rest is dropped (with
    // a debug line), so that a counter that jumped (a reconnect, a lost reading) never becomes
    // one long move.
    static qint64 boundedCounts(qint64 change);

    // A count of the wheel: `axis` (as setAxis takes it) and `multiplier` (0 to 3) become the
    // wheel's, a value out of those ranges is not stored. The change from the last count,
    // taken within the counter range (the shorter way round) and bounded to the counts of one
    // event, times the travel per count is a fast step move of the axis (ZelCNC::cmdPendantMove,
    // not forced); an axis out of the range moves nothing. The count becomes the last count.
    void parseData(int axis, int multiplier, int count);
    // A new count of the wheel on its own axis and multiplier (parseData).
    void updateMPG(unsigned count);
    // The reference count from a raw count times the scale, without a move: the own wheel
    // follows a wheel of the list that moves the axis itself.
    void updateMPG2(unsigned count);
    // The travel of one count (units): the step, or the multiplier's step while the step is
    // not above 0.
    double countStep() const;
    // Steps the multiplier 0, 1, 2, 3 and back to 0; returns the new one.
    int loopMul();
};
