#pragma once

#include <cam/nest/nest_segment_t.h>

#include <QVector>

// What mergedLength measures: the summed length of the shared stretches, nesting units, and
// the stretches.
struct merged_length_t
{
    double length = 0;
    QVector<nest_segment_t> segments;
};
