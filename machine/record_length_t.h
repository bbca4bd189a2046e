#pragma once

#include <QVector>

// record_length_t: one entry of the cut-length log: the program line, the kind of move (90 a
// straight feed, 91 an arc, anything else is not cut) and the length moved.
struct record_length_t {
    int line = 0;
    int code = 0;
    double length = 0;
};

// The cut-length log: the 2D view's trace appends to it, the statistics report sums and empties
// it after each hand-over. Both run on the GUI thread only, so no lock guards it.
extern QVector<record_length_t> RecordLength;
